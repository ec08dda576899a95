#pragma once
// The selected band's translucent fill on a curve view's plot page.

#include <utility>
#include <vector>

#include "platform/core/Types.h"
#include "widgets/CurvePath.h"

class TBitmap;
class TStripPrints;

// Columns per strip of the fill's outline: each strip's outline is simplified and stroked on
// its own, so a strip's pixels depend only on the curve over it.
inline constexpr int kBandFillStrip = 64;

// The fill worked out for a page, ready to be drawn.
struct TBandFill {
    std::vector<CurvePointF> figure;  // the corners, in order; closed back to the first
    // The figure as it is filled: the same pixels from far fewer corners. Its edges can reach
    // far beyond a change of the curve, so what decides each column is told from `figure`.
    std::vector<CurvePointF> filled;
    struct OutlineStrip {
        int left = 0;  // the strip's first column
        std::vector<CurvePointF> points;
    };
    std::vector<OutlineStrip> outline;
    int width = 0, height = 0;
};

// The figure made of the curve (its straight lead, its spline, its straight trail) followed by
// the straight lines `closing` (pairs of points), closed back to the curve's start, and its
// outline along the spline. Points are plot-page pixels.
TBandFill PlanBandFill(const SplineSpan& curve, const std::vector<TPoint>& closing, int width,
                       int height);
// Into prints, every column the fill can colour with what decides it there.
void AddBandFillPrints(const TBandFill& fill, TStripPrints& prints);
// Column runs [left, right) of a page.
using TColumnRuns = std::vector<std::pair<int, int>>;
// Fills in translucent grey: the outline first, then the whole figure with the alternate rule.
// With runs given, only the columns in them need come out right, and they hold what lies under
// the fill there; outline strips wholly outside them are left out, and those partly inside are
// drawn on `scratch` (a bitmap of the page's size) and copied over the runs.
void DrawBandFill(TBitmap* page, const TBandFill& fill, const TColumnRuns& runs = {},
                  TBitmap* scratch = nullptr);
// Plans and draws the fill over the whole page.
void FillBandArea(TBitmap* page, const SplineSpan& curve, const std::vector<TPoint>& closing);
