// How a channel turns its points into pixels: clipped trace segments, the twelve marker
// shapes, and the base trace and marker passes the XY channel draws with.

#include <algorithm>
#include <cmath>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "platform/ui/Canvas.h"

namespace {

// The table is indexed by the enum value itself, so the five styles map in order. Any value
// outside the range draws solid.
TPenStyle PenStyleOf(TiPlotLineStyle s) {
    static constexpr TPenStyle kStyles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
    return s >= iplsSolid && s <= iplsDashDotDot ? kStyles[s] : psSolid;
}

// A width of 1 is drawn with the thinnest pen, as 0 is.
int PenWidthOf(int width) { return width == 1 ? 0 : width; }

// Encodes one UTF-16 unit as one to three UTF-8 bytes. For example, 0xE9 gives the bytes 0xC3
// 0xA9.
std::string Utf8Of(char16_t ch) {
    std::string s;
    if (ch < 0x80) {
        s += static_cast<char>(ch);
    } else if (ch < 0x800) {
        s += static_cast<char>(0xC0 | (ch >> 6));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (ch >> 12));
        s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return s;
}

// Both bounds count as inside.
bool InClosed(double v, double lo, double hi) { return v >= lo && v <= hi; }

}  // namespace

// Linear interpolation. For example, x = 5 on the line from (0, 0) to (10, 20) gives 10. A
// vertical line gives 0.
double TiPlotChannelCustom::LineYAtX(double x, double x1, double y1, double x2, double y2) {
    if (x1 == x2) return 0;
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

// The inverse of LineYAtX. Both a vertical and a horizontal line give x1.
double TiPlotChannelCustom::LineXAtY(double y, double x1, double y1, double x2, double y2) {
    if (x1 == x2) return x1;
    const double slope = (y2 - y1) / (x2 - x1);
    if (slope == 0) return x1;
    return x1 + (y - y1) / slope;
}

// Orders the ends by x and rejects a segment that lies wholly outside the X range or, when clipY
// is set, the Y range. It then cuts the segment to the X bounds and after that to the Y bounds.
// Example: (0, 0)-(10, 20) with X in [2, 8] becomes (2, 4)-(8, 16). With Y in [0, 10] the second
// end becomes (5, 10). The ends may come back swapped.
std::optional<TiPlotSegment> ClipPlotSegment(TiPlotSegment s, double xMin, double xMax, double yMin,
                                             double yMax, bool clipY) {
    double x1 = s.X1, y1 = s.Y1, x2 = s.X2, y2 = s.Y2;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // A segment with both ends outside still passes when it crosses the whole X range.
    const bool spansX = x1 < xMin && x2 > xMax;
    if (!spansX && !InClosed(x1, xMin, xMax) && !InClosed(x2, xMin, xMax)) return std::nullopt;
    if (clipY) {
        // Y is checked in both directions, because the ends are ordered by x only.
        const bool spansY = (y1 < yMin && y2 > yMax) || (y1 > yMax && y2 < yMin);
        if (!spansY && !InClosed(y1, yMin, yMax) && !InClosed(y2, yMin, yMax)) return std::nullopt;
    }
    // Both X cuts use the original ends, so the second cut stays on the original line after the
    // first end has moved.
    const double ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
    if (x1 < xMin) {
        y1 = TiPlotChannelCustom::LineYAtX(xMin, ox1, oy1, ox2, oy2);
        x1 = xMin;
    }
    if (x2 > xMax) {
        y2 = TiPlotChannelCustom::LineYAtX(xMax, ox1, oy1, ox2, oy2);
        x2 = xMax;
    }
    if (clipY) {
        // The Y cuts use the X-clipped ends, which lie on the same line.
        const double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
        auto clip = [&](double& x, double& y) {
            if (y > yMax) {
                x = TiPlotChannelCustom::LineXAtY(yMax, cx1, cy1, cx2, cy2);
                y = yMax;
            } else if (y < yMin) {
                x = TiPlotChannelCustom::LineXAtY(yMin, cx1, cy1, cx2, cy2);
                y = yMin;
            }
        };
        clip(x1, y1);
        clip(x2, y2);
    }
    return TiPlotSegment{x1, y1, x2, y2};
}

// With percentY, y1 and y2 are percentages of the first data view rather than Y-axis values, so no
// Y axis is needed. The method returns false and leaves line unset when nothing is to be drawn.
bool TiPlotChannelCustom::ClippedLinePixels(bool xyAxesReversed, bool percentY, double x1,
                                            double y1, double x2, double y2, TPoint line[2]) {
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    if (!xa || (!ya && !percentY)) return false;
    // An end with no place on the axes would land on an axis' edge.
    if (!HasPlace(x1, y1) || !HasPlace(x2, y2)) return false;
    // Y is clipped only for Y-axis values, and only when the channel clips to its axes. Otherwise
    // the zero Y bounds passed below are ignored.
    const bool clipY = !percentY && clipToAxes_;
    const auto cut = ClipPlotSegment({x1, y1, x2, y2}, xa->Min(), xa->Max(), clipY ? ya->Min() : 0,
                                     clipY ? ya->Max() : 0, clipY);
    if (!cut) return false;
    x1 = cut->X1;
    y1 = cut->Y1;
    x2 = cut->X2;
    y2 = cut->Y2;
    // Without Y clipping every end counts as on the scales; with it, the pixel test decides.
    if (clipY && !(xa->ValueOnScale(x1) && ya->ValueOnScale(y1) && xa->ValueOnScale(x2) &&
                   ya->ValueOnScale(y2)))
        return false;
    // In percent mode, clipping still requires both ends to be on the X scale.
    if (percentY && clipToAxes_ && !(xa->ValueOnScale(x1) && xa->ValueOnScale(x2))) return false;
    const int px1 = xa->PositionToPixels(x1), px2 = xa->PositionToPixels(x2);
    int py1 = 0, py2 = 0;
    if (percentY) {
        TiPlotDataView* view =
            Owner() && Owner()->DataViewCount() ? Owner()->GetDataView(0) : nullptr;
        if (!view) return false;
        py1 = xyAxesReversed ? view->PositionPercentToPixelsX(y1)
                             : view->PositionPercentToPixelsY(y1);
        py2 = xyAxesReversed ? view->PositionPercentToPixelsX(y2)
                             : view->PositionPercentToPixelsY(y2);
    } else {
        py1 = ya->PositionToPixels(y1);
        py2 = ya->PositionToPixels(y2);
    }
    // With swapped axes the X value becomes the vertical pixel coordinate.
    line[0] = xyAxesReversed ? TPoint{py1, px1} : TPoint{px1, py1};
    line[1] = xyAxesReversed ? TPoint{py2, px2} : TPoint{px2, py2};
    return true;
}

void TiPlotChannelCustom::DrawLineClipped(TCanvas* canvas, bool xyAxesReversed, bool percentY,
                                          double x1, double y1, double x2, double y2) {
    TPoint line[2];
    if (ClippedLinePixels(xyAxesReversed, percentY, x1, y1, x2, y2, line))
        canvas->Polyline(line, 2);
}

void TiPlotChannelCustom::ApplyTracePen(TCanvas* canvas, const TiPlotPointStyle& style) const {
    canvas->Pen()->SetColor(style.TraceLineColor);
    canvas->Pen()->SetStyle(PenStyleOf(style.TraceLineStyle));
    canvas->Pen()->SetWidth(PenWidthOf(style.TraceLineWidth));
}

// Joins consecutive points of the start..stop window. An empty point is skipped without breaking
// the line. A null point, or one with no place on the axes, ends the current piece, so the next
// point starts a new one.
void TiPlotChannelCustom::DrawTrace(TCanvas* canvas, bool xyAxesReversed, TColor backGroundColor) {
    if (!traceVisible_) return;
    // The pen is set from the channel's stored style even when nothing is drawn. Each segment then
    // sets its own pen.
    ApplyTracePen(canvas, data_->Stored());
    canvas->Brush()->SetStyle(bsClear);
    // A window of one point has no segment to draw.
    if (stopIndex_ <= startIndex_) return;
    bool piece = false;
    double px = 0, py = 0;
    // The window is clamped to the stored points at both ends.
    const int stop = std::min(stopIndex_, Count() - 1);
    for (int i = std::max(startIndex_, 0); i <= stop; ++i) {
        double x = 0, y = 0;
        bool empty = false, isNull = false;
        data_->GetXYEmptyNull(i, x, y, empty, isNull);
        if (empty) continue;
        if (isNull || !HasPlace(x, y)) {
            piece = false;
            continue;
        }
        if (piece) {
            // Each segment carries the look of its end point.
            ApplyTracePen(canvas, data_->GetPointStyle(i));
            canvas->SetBkColor(backGroundColor);
            DrawLineClipped(canvas, xyAxesReversed, false, px, py, x, y);
        }
        px = x;
        py = y;
        piece = true;
    }
}

// Gives (0, 0) when either axis is missing. Swapped axes exchange the coordinates.
TPoint TiPlotChannelCustom::GetPointPixels(int index) {
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    if (!xa || !ya) return {0, 0};
    const int px = xa->PositionToPixels(GetX(index));
    const int py = ya->PositionToPixels(GetY(index));
    return XYAxesReversed() ? TPoint{py, px} : TPoint{px, py};
}

// A marker needs visible markers, a valid point with a place on the axes, both axes and, with
// individual styles, the point's own MarkerVisible. With clipping on, both values must also be on
// their scales.
bool TiPlotChannelCustom::CanDrawMarker(int index) {
    if (!MarkersVisible() || !IsValidPoint(index) || !HasPlace(GetX(index), GetY(index)))
        return false;
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    if (!xa || !ya) return false;
    if (markersAllowIndividual_ && !data_->GetPointStyle(index).MarkerVisible) return false;
    if (clipToAxes_ && !(xa->ValueOnScale(GetX(index)) && ya->ValueOnScale(GetY(index))))
        return false;
    return true;
}

TRect TiPlotChannelCustom::GetMarkerRect(int index) {
    const TPoint c = GetPointPixels(index);
    // The radius is half the side, so the rectangle is a 2r square around the point's pixel.
    const int r = markersAllowIndividual_ ? data_->GetPointStyle(index).MarkerSize : MarkersSize();
    return Rect(c.x - r, c.y - r, c.x + r, c.y + r);
}

// The font is assigned before the turn-off check. With a limit of 1000 and a window of 0..1500, no
// marker is drawn at all.
void TiPlotChannelCustom::DrawMarkers(TCanvas* canvas, bool, TColor backGroundColor) {
    if (!MarkersVisible()) return;
    canvas->Font()->Assign(markersFont_);
    if (markersTurnOffLimit_ > 0 && std::abs(stopIndex_ - startIndex_) > markersTurnOffLimit_)
        return;
    const int stop = std::min(stopIndex_, Count() - 1);
    for (int i = std::max(startIndex_, 0); i <= stop; ++i)
        if (CanDrawMarker(i)) DrawMarker(canvas, i, backGroundColor, GetPointPixels(i));
}

// Index -1 uses the channel's stored style with a radius of at most 6. A real index uses the
// point's own style only when individual markers are allowed.
void TiPlotChannelCustom::DrawMarker(TCanvas* canvas, int index, TColor backGroundColor,
                                     TPoint centre) {
    if (!MarkersVisible()) return;
    const TiPlotPointStyle& channel = data_->Stored();
    TiPlotPointStyle s = channel;
    int r = MarkersSize();
    if (index == -1) {
        r = std::min(r, 6);
    } else if (markersAllowIndividual_) {
        s = data_->GetPointStyle(index);
        r = s.MarkerSize;
    }
    canvas->Pen()->SetWidth(s.MarkerPenWidth);
    canvas->Pen()->SetStyle(s.MarkerPenStyle);
    // The channel colour, when chosen, overrides the style's pen and brush colours.
    canvas->Pen()->SetColor(markersPenUseChannelColor_ ? Color() : s.MarkerPenColor);
    canvas->Brush()->SetColor(markersBrushUseChannelColor_ ? Color() : s.MarkerBrushColor);
    canvas->Brush()->SetStyle(s.MarkerBrushStyle);
    const int cx = centre.x, cy = centre.y;
    auto line = [&](int ax, int ay, int bx, int by) {
        const TPoint p[2] = {{ax, ay}, {bx, by}};
        canvas->Polyline(p, 2);
    };
    switch (s.MarkerStyle) {
        case ipmsCircle:
            canvas->Ellipse(cx - r, cy - r, cx + r, cy + r);
            break;
        case ipmsSquare:
            canvas->Rectangle(cx - r, cy - r, cx + r, cy + r);
            break;
        case ipmsDiamond:
            canvas->Polygon(
                std::vector<TPoint>{{cx + r, cy}, {cx, cy + r}, {cx - r, cy}, {cx, cy - r}});
            break;
        case ipmsCross:
            line(cx + r, cy + r, cx - r, cy - r);
            line(cx + r, cy - r, cx - r, cy + r);
            break;
        case ipmsPlus:
            line(cx, cy + r, cx, cy - r);
            line(cx + r, cy, cx - r, cy);
            break;
        // Each triangle has its tip at the centre and its base r pixels away.
        case ipmsTriangleUp:
            canvas->Polygon(std::vector<TPoint>{{cx - r, cy + r}, {cx, cy}, {cx + r, cy + r}});
            break;
        case ipmsTriangleDown:
            canvas->Polygon(std::vector<TPoint>{{cx - r, cy - r}, {cx, cy}, {cx + r, cy - r}});
            break;
        case ipmsTriangleLeft:
            canvas->Polygon(std::vector<TPoint>{{cx + r, cy - r}, {cx, cy}, {cx + r, cy + r}});
            break;
        case ipmsTriangleRight:
            canvas->Polygon(std::vector<TPoint>{{cx - r, cy - r}, {cx, cy}, {cx - r, cy + r}});
            break;
        case ipmsVerticalLine:
            line(cx, cy - r, cx, cy + r);
            break;
        case ipmsHorizontalLine:
            line(cx - r, cy, cx + r, cy);
            break;
        case ipmsCharacter: {
            // Index -1 takes the stored character. A zero character draws nothing.
            const char16_t ch = index == -1 ? channel.MarkerCharacter : s.MarkerCharacter;
            if (ch == 0) break;
            canvas->Brush()->SetStyle(bsClear);
            canvas->SetBkColor(backGroundColor);
            // The character is centred on one line in a 200-pixel box around the point and is not
            // clipped to it.
            TRect rect = Rect(cx - 100, cy - 100, cx + 100, cy + 100);
            DrawTextWithFlags(canvas, Utf8Of(ch), rect,
                              itfHCenter | itfVCenter | itfSingleLine | itfNoClip, true,
                              backGroundColor);
            break;
        }
    }
}

// canDraw_ is true only when both axes exist, the channel is visible, it holds points, and both
// the start and stop indexes are found.
void TiPlotChannelCustom::PrepareDrawIndexes() {
    canDraw_ = false;
    if (!XAxis() || !YAxis() || !Visible() || Count() == 0) return;
    CalcStartIndex();
    CalcStopIndex();
    canDraw_ = startIndex_ != -1 && stopIndex_ != -1;
}

// The clip region is narrowed before anything is drawn, and the markers are drawn after the trace,
// so they lie over it.
void TiPlotChannelCustom::DrawClipped(TCanvas* canvas, TColor backGroundColor) {
    if (!XAxis() || !YAxis()) return;
    ClipToAxesRect(canvas);
    DrawTrace(canvas, XYAxesReversed(), backGroundColor);
    DrawMarkers(canvas, XYAxesReversed(), backGroundColor);
}

// The axis pixel bounds are ordered with min and max because either axis may run in reverse. The
// +1 keeps the far edge inside. IntersectClipRect can only narrow the region already set.
void TiPlotChannelCustom::ClipToAxesRect(TCanvas* canvas) {
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    if (!xa || !ya) return;
    if (clipToAxes_) {
        int x1 = xa->MinPixels(), x2 = xa->MaxPixels();
        int y1 = ya->MinPixels(), y2 = ya->MaxPixels();
        if (XYAxesReversed()) {
            std::swap(x1, y1);
            std::swap(x2, y2);
        }
        canvas->IntersectClipRect(
            Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1));
    }
}
