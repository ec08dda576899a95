/*
 * Draws a reference mark on a plot's axes: one line across an axis, a band between two line
 * positions, or a polygon band built from a list of (position, upper limit, lower limit) elements.
 * The two axes are found by name on first use and cached; changing a name or removing an axis
 * clears the cache, and axis renames rewrite the stored names. Each Draw records which lines are
 * shown and their click rectangles, and the mouse methods rely on those for hit tests, dragging,
 * and the cursor shape. Moving a line notifies the owning plot, which raises a per-line event
 * carrying the limit's index unless the plot is loading.
 */
#include "controls/instrument/iPlotLimit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/instrument/iGeometry.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"

// Built once on first call and used by the "Style" property below to convert between style names
// and values.
const TEnumNames& PlotLimitStyleNames() {
    static const TEnumNames names{
        {"iplsLineX", iplsLineX},         {"iplsLineY", iplsLineY},
        {"iplsBandX", iplsBandX},         {"iplsBandY", iplsBandY},
        {"iplsPolyBandX", iplsPolyBandX}, {"iplsPolyBandY", iplsPolyBandY}};
    return names;
}

namespace {
// Left and top are inclusive, right and bottom exclusive, so a click rectangle from p-5 to p+5
// accepts pixels p-5 through p+4.
bool Inside(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}
}  // namespace

TiPlotLimit::TiPlotLimit(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                         TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                   std::move(onRename)) {}

TiPlotLimit::~TiPlotLimit() { AnnounceRemove(); }

const TClassInfo& TiPlotLimit::StaticClassInfo() {
    using L = TiPlotLimit;
    // Built once; each entry pairs a property name with its getter and setter, after the
    // properties inherited from TiPlotObject.
    static const TClassInfo info =
        TClassBuilder<L>("TiPlotLimit")
            .Inherit<TiPlotObject>(TiPlotObject::StaticClassInfo())
            .Color("Color", &L::Color, &L::SetColor)
            .Enum("LineStyle", &L::LineStyle, &L::SetLineStyle, PenStyleNames())
            .Int("LineWidth", &L::LineWidth, &L::SetLineWidth)
            .Enum("FillStyle", &L::FillStyle, &L::SetFillStyle, BrushStyleNames())
            .Str("XAxisName", &L::XAxisName, &L::SetXAxisName)
            .Str("YAxisName", &L::YAxisName, &L::SetYAxisName)
            .Enum("Style", &L::Style, &L::SetStyle, PlotLimitStyleNames())
            .Float("Line1Position", &L::Line1Position, &L::SetLine1Position)
            .Float("Line2Position", &L::Line2Position, &L::SetLine2Position)
            .Bool("UserCanMove", &L::UserCanMove, &L::SetUserCanMove)
            .Bool("SelectModeOnlyInteraction", &L::SelectModeOnlyInteraction,
                  &L::SetSelectModeOnlyInteraction)
            .Bool("ClipToAxes", &L::ClipToAxes, &L::SetClipToAxes)
            .Build();
    return info;
}
const TClassInfo& TiPlotLimit::ClassInfo() const { return StaticClassInfo(); }

// ---- properties ----

void TiPlotLimit::SetLineStyle(TPenStyle v) {
    if (v == lineStyle_) return;
    lineStyle_ = v;
    DoChange();
}
void TiPlotLimit::SetFillStyle(TBrushStyle v) {
    if (v == fillStyle_) return;
    fillStyle_ = v;
    DoChange();
}
void TiPlotLimit::SetStyle(TiPlotLimitStyle v) {
    if (v == style_) return;
    style_ = v;
    DoChange();
}
// Clearing the cached axis makes XAxis() search again under the new name on its next call.
void TiPlotLimit::SetXAxisName(const std::string& v) {
    if (v == xAxisName_) return;
    xAxisName_ = v;
    xAxis_ = nullptr;
    DoChange();
}
void TiPlotLimit::SetYAxisName(const std::string& v) {
    if (v == yAxisName_) return;
    yAxisName_ = v;
    yAxis_ = nullptr;
    DoChange();
}

void TiPlotLimit::SetLinePosition(int line, double v) {
    if (!std::isfinite(v)) throw EiError("Value must be a finite number");
    double& field = line == 1 ? line1Position_ : line2Position_;
    if (v == field) return;
    const double old = field;
    field = v;
    DoChange();
    if (Owner()) Owner()->DoLimitLinePositionChange(this, line, old, v);
}

void TiPlotLimit::AddBandElement(double position, double upperLimit, double lowerLimit) {
    if (!std::isfinite(position) || !std::isfinite(upperLimit) || !std::isfinite(lowerLimit))
        throw EiError("Value must be a finite number");
    if (lowerLimit > upperLimit)
        throw EiError("the Upper Limit must be greater than or equal to the Lower Limit");
    // Elements are appended in call order and never sorted, while DrawPolyBand reads them as
    // ascending positions.
    pointList_.Add(position, upperLimit, lowerLimit);
    DoChange();
}

void TiPlotLimit::ClearAllElements() {
    pointList_.Clear();
    DoChange();
}

// Poly bands always count as filled; plain bands only when their brush is not clear; line styles
// never.
bool TiPlotLimit::IsFilledBand() const {
    if (style_ == iplsPolyBandX || style_ == iplsPolyBandY) return true;
    return (style_ == iplsBandX || style_ == iplsBandY) && fillStyle_ != bsClear;
}

bool TiPlotLimit::IsXOriented() const {
    return style_ == iplsLineX || style_ == iplsBandX || style_ == iplsPolyBandX;
}

// If there is no owner or the lookup finds nothing, the cache stays null and the next call tries
// again.
TiPlotAxis* TiPlotLimit::XAxis() {
    if (!xAxis_ && Owner()) xAxis_ = Owner()->GetXAxisByName(xAxisName_);
    return xAxis_;
}
TiPlotAxis* TiPlotLimit::YAxis() {
    if (!yAxis_ && Owner()) yAxis_ = Owner()->GetYAxisByName(yAxisName_);
    return yAxis_;
}

// ---- notices ----

void TiPlotLimit::NotificationRemove(TiPlotObject* sender) {
    // Only the cached pointers are dropped; the names are kept, so a later axis with the same name
    // is picked up again.
    if (!sender) return;
    if (sender == static_cast<TiPlotObject*>(xAxis_)) xAxis_ = nullptr;
    if (sender == static_cast<TiPlotObject*>(yAxis_)) yAxis_ = nullptr;
}

// The stored name follows an axis of the matching type when it is the cached one or its old name
// equals the stored name under SameText, keeping name and cache in agreement.
void TiPlotLimit::NotificationRename(TiPlotObject* sender) {
    if (!sender) return;
    if (dynamic_cast<TiPlotXAxis*>(sender) &&
        (sender == static_cast<TiPlotObject*>(xAxis_) || SameText(sender->NameOld(), xAxisName_)))
        xAxisName_ = sender->Name();
    if (dynamic_cast<TiPlotYAxis*>(sender) &&
        (sender == static_cast<TiPlotObject*>(yAxis_) || SameText(sender->NameOld(), yAxisName_)))
        yAxisName_ = sender->Name();
}

// Another object taking the user selection deselects this one.
void TiPlotLimit::NotificationSetFocus(TiPlotObject* sender) {
    if (sender != this && sender && sender->UserSelected()) SetUserSelected(false);
}

// ---- drawing ----

void TiPlotLimit::Draw(TCanvas* canvas, TColor back) {
    // Reset on every paint so that a hidden limit, or one without both axes, keeps no clickable
    // lines from an earlier paint.
    line1Show_ = line2Show_ = false;
    line1ClickRect_ = line2ClickRect_ = {};
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    if (!Visible() || !xa || !ya) return;
    const bool rev = XYAxesReversed();
    const int xMin = xa->MinPixels(), xMax = xa->MaxPixels();
    const int yMin = ya->MinPixels(), yMax = ya->MaxPixels();
    if (clipToAxes_) {
        const TRect r = XYReverseRect(rev, xMin, yMin, xMax, yMax);
        // One pixel is added because the clip rectangle leaves out its right and bottom edges, and
        // the axes' end pixels must stay drawable.
        canvas->IntersectClipRect(Rect(r.Left, r.Top, r.Right + 1, r.Bottom + 1));
    }
    TPen* pen = canvas->Pen();
    TBrush* brush = canvas->Brush();
    pen->SetColor(color_);
    canvas->SetBkColor(back);
    // Pixels in the axes' frame: the first along the X axis, the second along the Y axis.
    auto pt = [rev](int a, int b) { return XYReversePoint(rev, a, b); };
    auto lineAt = [&](int a1, int b1, int a2, int b2) {
        canvas->Polyline({pt(a1, b1), pt(a2, b2)});
    };

    switch (style_) {
        case iplsLineX:
        case iplsLineY: {
            const bool x = style_ == iplsLineX;
            TiPlotAxis* along = x ? xa : ya;
            // Outside the axis range nothing is drawn and line1Show_ stays false, so the line
            // cannot be hit or dragged.
            if (line1Position_ < along->Min() || line1Position_ > along->Max()) return;
            pen->SetWidth(lineWidth_);
            pen->SetStyle(lineStyle_);
            brush->SetStyle(bsSolid);
            brush->SetColor(back);
            const int p = along->PositionToPixels(line1Position_);
            if (x) {
                lineAt(p, yMin, p, yMax);
                // The click area spans five pixels on each side: a line at pixel 100 accepts 95 to
                // 104 along the axis.
                line1ClickRect_ = XYReverseRect(rev, p - 5, yMin, p + 5, yMax);
            } else {
                lineAt(xMin, p, xMax, p);
                line1ClickRect_ = XYReverseRect(rev, xMin, p - 5, xMax, p + 5);
            }
            line1Show_ = true;
            return;
        }
        case iplsBandX:
        case iplsBandY: {
            const bool x = style_ == iplsBandX;
            TiPlotAxis* along = x ? xa : ya;
            const int p1 = along->PositionToPixels(line1Position_);
            const int p2 = along->PositionToPixels(line2Position_);
            const int c1 = x ? yMin : xMin, c2 = x ? yMax : xMax;  // the extent across
            // For Y bands the pairs are swapped, so a1 and a2 always run along the band's axis and
            // b1, b2 across it.
            auto axesRect = [&](int a1, int b1, int a2, int b2) {
                return x ? XYReverseRect(rev, a1, b1, a2, b2) : XYReverseRect(rev, b1, a1, b2, a2);
            };
            auto bandLine = [&](int p) {
                if (x)
                    lineAt(p, c1, p, c2);
                else
                    lineAt(c1, p, c2, p);
            };
            line1ClickRect_ = axesRect(p1 - 5, c1, p1 + 5, c2);
            line2ClickRect_ = axesRect(p2 - 5, c1, p2 + 5, c2);
            line1Show_ = line2Show_ = true;
            brush->SetColor(color_);
            brush->SetStyle(fillStyle_);
            // The band reaches both lines: the rectangle call leaves out its right and bottom.
            TRect band = axesRect(p1, c1, p2, c2);
            band.Right += 1;
            band.Bottom += 1;
            // A solid band is a single outlined rectangle whose pen width is 1 whatever LineWidth
            // says.
            if (fillStyle_ == bsSolid) {
                pen->SetStyle(lineStyle_);
                pen->SetWidth(1);
                canvas->Rectangle(band);
                return;
            }
            // Hatched fills are painted without an outline; the two lines are then drawn over
            // them, and only a clear band uses LineWidth for those lines.
            if (fillStyle_ != bsClear) {
                pen->SetStyle(psClear);
                canvas->Rectangle(band);
            }
            pen->SetStyle(lineStyle_);
            pen->SetWidth(fillStyle_ == bsClear ? lineWidth_ : 1);
            // A clear brush keeps the line calls from filling anything.
            brush->SetStyle(bsClear);
            bandLine(p1);
            bandLine(p2);
            return;
        }
        case iplsPolyBandX:
        case iplsPolyBandY:
            DrawPolyBand(canvas);
            return;
    }
}

// Elements run in ascending position: pairs wholly below the axis are skipped and the first
// pair that starts beyond it ends the band.
void TiPlotLimit::DrawPolyBand(TCanvas* canvas) {
    const int n = pointList_.Count();
    // A quadrilateral needs two consecutive elements, so fewer than two draws nothing.
    if (n < 2) return;
    const bool x = style_ == iplsPolyBandX;  // positions along the Y axis, limits on X
    TiPlotAxis* posAxis = x ? YAxis() : XAxis();
    TiPlotAxis* limAxis = x ? XAxis() : YAxis();
    const bool rev = XYAxesReversed();
    TPen* pen = canvas->Pen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    canvas->Brush()->SetColor(color_);
    canvas->Brush()->SetStyle(fillStyle_);
    // For X-oriented bands positions run along the Y axis, so the limit pixel becomes the first
    // coordinate.
    auto pt = [&](double position, double limit) {
        const int p = posAxis->PositionToPixels(position), l = limAxis->PositionToPixels(limit);
        return x ? XYReversePoint(rev, l, p) : XYReversePoint(rev, p, l);
    };
    for (int i = 1; i < n; ++i) {
        const double p0 = pointList_.GetElementPosition(i - 1);
        const double p1 = pointList_.GetElementPosition(i);
        // A pair is skipped only when both positions are below the axis minimum; a pair straddling
        // it is drawn.
        if (p0 < posAxis->Min() && p1 < posAxis->Min()) continue;
        if (p0 > posAxis->Max()) break;
        // The order upper-left, upper-right, lower-right, lower-left walks the outline without
        // crossing itself.
        const TPoint u0 = pt(p0, pointList_.GetElementUpperLimit(i - 1));
        const TPoint u1 = pt(p1, pointList_.GetElementUpperLimit(i));
        const TPoint l1 = pt(p1, pointList_.GetElementLowerLimit(i));
        const TPoint l0 = pt(p0, pointList_.GetElementLowerLimit(i - 1));
        if (fillStyle_ == bsSolid) {
            pen->SetStyle(psSolid);
            canvas->Polygon({u0, u1, l1, l0});
            continue;
        }
        // Non-solid fills draw only the upper and lower edges, leaving the ends between segments
        // unoutlined.
        pen->SetStyle(psClear);
        canvas->Brush()->SetStyle(fillStyle_);
        canvas->Polygon({u0, u1, l1, l0});
        pen->SetStyle(psSolid);
        canvas->Polyline({u0, u1});
        canvas->Polyline({l0, l1});
    }
}

// ---- mouse ----

bool TiPlotLimit::iMouseHitTest(const TiPlotMouseData& data) {
    // Uses the rectangles from the last Draw; in select-mode-only mode nothing is hit unless the
    // owner is in select mode.
    if (selectModeOnlyInteraction_ && !(Owner() && Owner()->GetSelectMode())) return false;
    return (line1Show_ && Inside(line1ClickRect_, data.X, data.Y)) ||
           (line2Show_ && Inside(line2ClickRect_, data.X, data.Y));
}

void TiPlotLimit::DoMouseLeft(const TiPlotMouseData& data) {
    // Flags are cleared first so a press that misses both lines ends any earlier drag.
    mouseDownLine1_ = mouseDownLine2_ = false;
    if (!userCanMove_ || !iMouseHitTest(data)) return;
    if (line1Show_ && Inside(line1ClickRect_, data.X, data.Y))
        mouseDownLine1_ = true;
    else if (line2Show_ && Inside(line2ClickRect_, data.X, data.Y))
        mouseDownLine2_ = true;
    if (OnInvalidateNow) OnInvalidateNow(this);
}

void TiPlotLimit::DoMouseMove(const TiPlotMouseData& data) {
    if (!mouseDownLine1_ && !mouseDownLine2_) return;
    TiPlotAxis* axis = IsXOriented() ? XAxis() : YAxis();
    if (!axis) return;
    // The mouse's pixel along the moving axis is turned back into a position; a non-finite result
    // is dropped because the setter would throw on it.
    const double v = axis->PixelsToPosition(IsXOriented() ? data.XAxisPixels : data.YAxisPixels);
    if (!std::isfinite(v)) return;
    // Each move goes through the setter, so every step raises DoChange and the owner's position
    // event.
    if (mouseDownLine1_)
        SetLine1Position(v);
    else
        SetLine2Position(v);
}

void TiPlotLimit::DoMouseUp(const TiPlotMouseData& data) {
    mouseDownLine1_ = mouseDownLine2_ = false;
    // The click is reported only if the release is still over a shown line.
    if (Owner() && iMouseHitTest(data)) Owner()->DoObjectClick(this);
}

TCursor TiPlotLimit::GetMouseCursor(int, int) {
    if (!userCanMove_) return crDefault;
    // A hand appears when fewer than two lines are shown; bands show a resize arrow instead.
    if (!line1Show_ || !line2Show_) return crHandPoint;
    // An X-oriented line runs across the screen horizontally once the axes are reversed, hence the
    // north-south arrow in that case.
    return IsXOriented() != XYAxesReversed() ? crSizeWE : crSizeNS;
}

// ---- the plot's side ----

TiPlotLimit* TiPlotComponent::GetLimit(int index) const {
    // The cast yields null when the managed item at that index is not a limit.
    return dynamic_cast<TiPlotLimit*>(master_->LimitManager().Items(index));
}

void TiPlotComponent::DoLimitLinePositionChange(TiPlotObject* limit, int line, double oldValue,
                                                double newValue) {
    // No events while loading, and a limit not found in the manager (index -1) raises none either.
    if (IsLoading()) return;
    const int index = master_->LimitManager().IndexOf(limit);
    const auto& event = line == 1 ? OnLimitLine1PositionChange : OnLimitLine2PositionChange;
    if (index >= 0 && event) event(this, index, oldValue, newValue);
}
