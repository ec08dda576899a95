#pragma once
// The selected band's translucent fill on a curve view's plot page.

#include <vector>

#include "platform/core/Types.h"
#include "widgets/CurvePath.h"

class TBitmap;

// Fills, in translucent grey, the figure made of the curve (its straight lead, its spline, its
// straight trail) followed by the straight lines `closing` (pairs of points), closed back to the
// curve's start; the outline is drawn after the curve and before the closing lines, then the
// whole figure is filled with the alternate rule. Points are plot-page pixels.
void FillBandArea(TBitmap* page, const SplineSpan& curve, const std::vector<TPoint>& closing);
