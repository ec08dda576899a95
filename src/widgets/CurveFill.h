#pragma once
// The selected band's translucent fill on a curve view's plot page.

#include <vector>

#include "platform/core/Types.h"

class TBitmap;

// Fills, in translucent grey, the figure made of a smooth curve through `curve` followed by the
// straight lines `closing` (pairs of points), closed back to the curve's start; the outline is
// drawn after the curve and before the closing lines, then the whole figure is filled with the
// alternate rule. Points are plot-page pixels.
void FillBandArea(TBitmap* page, const std::vector<TPoint>& curve,
                  const std::vector<TPoint>& closing);
