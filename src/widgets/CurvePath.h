#pragma once
// Geometry of the curve views' drawing, apart from any canvas.

#include <functional>
#include <vector>

#include "platform/core/Types.h"

// The polylines that draw a curve through points (in order) with a pen that leaves out each
// piece's last point. A point for which skipped is true breaks the curve: the pen moves there
// and the next piece starts from it. Within a pixel column only the first, the lowest, the
// highest and the last point are kept (in their order), which covers the same pixels as every
// point of the column, so a 4096-point curve on a narrow view costs a few points per column.
std::vector<std::vector<TPoint>> CurvePieces(const std::vector<TPoint>& points,
                                             const std::function<bool(const TPoint&)>& skipped);
