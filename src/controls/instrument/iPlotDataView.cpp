/*
 * Ties a plot's data view to its settings, its drawing and the mouse. Its class info publishes the
 * view's settings and reads and writes them through the setters below. The view maps pixels to
 * percent positions inside its draw rectangle, paints the background, the grid lines of its named
 * axes and a frame, and turns presses, drags and the wheel into a zoom box or into axis moves. The
 * mouse state (press flags, press and move points, zoomBoxActive_, the direction lock) is set by a
 * press, updated by moves and cleared by DoMouseUp, DoMouseCancel or CancelZoomBox. The grid axes
 * are looked up by name on demand and cached in xAxis_ and yAxis_.
 */
#include "controls/instrument/iPlotDataView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotToolBar.h"
#include "platform/ui/Canvas.h"

TiPlotDataView::TiPlotDataView(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                               TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, onChange, onInsert, onRemove, onRename) {}

namespace {
// Built once on first call and shared by the mouse and wheel style settings, so every lookup
// returns the same table.
const TEnumNames& AxesControlStyleNames() {
    static const TEnumNames names{{"ipacsXAxis", ipacsXAxis},
                                  {"ipacsYAxis", ipacsYAxis},
                                  {"ipacsBoth", ipacsBoth},
                                  {"ipacsNone", ipacsNone}};
    return names;
}
const TEnumNames& GridLineStyleNames() {
    static const TEnumNames names{
        {"ipglsSolid", ipglsSolid}, {"ipglsDash", ipglsDash}, {"ipglsDot", ipglsDot}};
    return names;
}
// Publishes one grid's own four settings, named GridLine<kind>Custom, ...Color, ...Width and
// ...Style.
void AddGridSettingProps(TClassBuilder<TiPlotDataView>& b, int which, const std::string& kind) {
    using D = TiPlotDataView;
    using S = TiPlotGridLineSetting;
    // Reads the whole setting, edits one field and writes it back, so SetGridSetting compares the
    // full value and raises one change, only when something differs.
    auto change = [which](D& d, auto edit) {
        S v = d.GridSetting(which);
        edit(v);
        d.SetGridSetting(which, v);
    };
    const std::string name = "GridLine" + kind;
    // The Bool setter takes an int64_t, and any nonzero value counts as true.
    b.Bool((name + "Custom").c_str(), [which](D& d) { return d.GridSetting(which).Custom; },
           [change](D& d, int64_t v) { change(d, [v](S& s) { s.Custom = v != 0; }); }, false)
        .Color((name + "Color").c_str(), [which](D& d) { return d.GridSetting(which).Color; },
               [change](D& d, int64_t v) {
                   change(d, [v](S& s) { s.Color = static_cast<TColor>(v); });
               },
               32768)
        .Int((name + "Width").c_str(), [which](D& d) { return d.GridSetting(which).Width; },
             [change](D& d, int64_t v) { change(d, [v](S& s) { s.Width = static_cast<int>(v); }); },
             0)
        .Enum((name + "Style").c_str(), [which](D& d) { return d.GridSetting(which).Style; },
              [change](D& d, int64_t v) {
                  change(d, [v](S& s) { s.Style = static_cast<TiPlotGridLineStyle>(v); });
              },
              GridLineStyleNames(), ipglsSolid);
}
}  // namespace

// The table is built once by the lambda in the static initializer; the later calls only return it.
const TClassInfo& TiPlotDataView::StaticClassInfo() {
    using D = TiPlotDataView;
    static const TClassInfo info = [] {
        TClassBuilder<D> b("TiPlotDataView");
        b.Inherit<TiPlotLayoutObject>(TiPlotLayoutObject::StaticClassInfo())
            .Str("Title", &D::Title, &D::SetTitle)
            .Bool("BackgroundTransparent", &D::BackgroundTransparent, &D::SetBackgroundTransparent,
                  true)
            .Color("BackgroundColor", &D::BackgroundColor, &D::SetBackgroundColor, 8421376)
            .Str("GridXAxisName", &D::GridXAxisName, &D::SetGridXAxisName)
            .Str("GridYAxisName", &D::GridYAxisName, &D::SetGridYAxisName)
            .Bool("GridShow", &D::GridShow, &D::SetGridShow, true)
            .Color("GridLineColor", &D::GridLineColor, &D::SetGridLineColor, 32768)
            .Bool("GridLineShowLeft", &D::GridLineShowLeft, &D::SetGridLineShowLeft, true)
            .Bool("GridLineShowRight", &D::GridLineShowRight, &D::SetGridLineShowRight, true)
            .Bool("GridLineShowTop", &D::GridLineShowTop, &D::SetGridLineShowTop, true)
            .Bool("GridLineShowBottom", &D::GridLineShowBottom, &D::SetGridLineShowBottom, true)
            .Bool("GridLineShowXMajors", &D::GridLineShowXMajors, &D::SetGridLineShowXMajors, true)
            .Bool("GridLineShowXMinors", &D::GridLineShowXMinors, &D::SetGridLineShowXMinors, false)
            .Bool("GridLineShowYMajors", &D::GridLineShowYMajors, &D::SetGridLineShowYMajors, true)
            .Bool("GridLineShowYMinors", &D::GridLineShowYMinors, &D::SetGridLineShowYMinors, false)
            .Enum("GridLineMajorStyle", &D::GridLineMajorStyle, &D::SetGridLineMajorStyle,
                  GridLineStyleNames(), ipglsSolid)
            .Enum("GridLineMinorStyle", &D::GridLineMinorStyle, &D::SetGridLineMinorStyle,
                  GridLineStyleNames(), ipglsSolid);
        // The order fixes the index each grid uses: 0 X major, 1 X minor, 2 Y major, 3 Y minor, as
        // DrawAxisGrid reads grid_.
        const char* kinds[] = {"XMajor", "XMinor", "YMajor", "YMinor"};
        for (int which = 0; which < 4; ++which) AddGridSettingProps(b, which, kinds[which]);
        b.Bool("AxesControlEnabled", &D::AxesControlEnabled, &D::SetAxesControlEnabled)
            .Enum("AxesControlMouseStyle", &D::AxesControlMouseStyle, &D::SetAxesControlMouseStyle,
                  AxesControlStyleNames())
            .Enum("AxesControlWheelStyle", &D::AxesControlWheelStyle, &D::SetAxesControlWheelStyle,
                  AxesControlStyleNames())
            .Bool("AxesControlAllowInSelectMode", &D::AxesControlAllowInSelectMode,
                  &D::SetAxesControlAllowInSelectMode, false);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TiPlotDataView::ClassInfo() const { return StaticClassInfo(); }

// A new name drops the cached axis, so the next draw looks it up by that name; the same name
// returns without a change notice.
void TiPlotDataView::SetGridXAxisName(const std::string& v) {
    if (v == gridXAxisName_) return;
    gridXAxisName_ = v;
    xAxis_ = nullptr;
    DoChange();
}

void TiPlotDataView::SetGridYAxisName(const std::string& v) {
    if (v == gridYAxisName_) return;
    gridYAxisName_ = v;
    yAxis_ = nullptr;
    DoChange();
}

// The index is masked into 0..3, so any int lands in the array: 5 writes grid_[1].
void TiPlotDataView::SetGridSetting(int which, const TiPlotGridLineSetting& v) {
    TiPlotGridLineSetting& g = grid_[which & 3];
    if (g == v) return;
    g = v;
    DoChange();
}

void TiPlotDataView::SetGridLineMajorStyle(TiPlotGridLineStyle v) {
    if (v == majorStyle_) return;
    majorStyle_ = v;
    DoChange();
}
void TiPlotDataView::SetGridLineMinorStyle(TiPlotGridLineStyle v) {
    if (v == minorStyle_) return;
    minorStyle_ = v;
    DoChange();
}

// Percent of the width from the left edge: with Left 100 and width 200, pixel 150 gives 25. A view
// with no width gives 0 instead of dividing by zero.
double TiPlotDataView::PixelsXToPositionPercent(int value) const {
    const int w = Width();
    if (w <= 0) return 0;
    return static_cast<double>(value - DrawRect().Left) / w * 100;
}

// Y runs upward, so the top edge is 100 and the bottom 0: with Top 50 and height 100, pixel 75
// gives (1 - 25/100) * 100 = 75.
double TiPlotDataView::PixelsYToPositionPercent(int value) const {
    const int h = Height();
    if (h <= 0) return 0;
    return (1 - static_cast<double>(value - DrawRect().Top) / h) * 100;
}

namespace {
// NaN becomes 0, and the clamp keeps infinities and huge values inside the int range before
// rounding to nearest.
int RoundPixel(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -32000.0, 32000.0)));
}
}  // namespace

// The inverse of PixelsXToPositionPercent: with Left 100 and width 200, 25 gives 100 + 50 = 150. A
// view with no width answers its left edge.
int TiPlotDataView::PositionPercentToPixelsX(double value) const {
    if (Width() <= 0) return DrawRect().Left;
    return RoundPixel(Width() * value / 100 + DrawRect().Left);
}

// With Top 50 and height 100, 75 gives 100 * 25 / 100 + 50 = 75, the inverse of the Y conversion
// above.
int TiPlotDataView::PositionPercentToPixelsY(double value) const {
    if (Height() <= 0) return DrawRect().Top;
    return RoundPixel(Height() * (100 - value) / 100 + DrawRect().Top);
}

// A transparent view or one with no area paints nothing and leaves what is behind it.
void TiPlotDataView::DrawBackground(TCanvas* canvas) {
    if (backgroundTransparent_ || Width() <= 0 || Height() <= 0) return;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(backgroundColor_);
    canvas->FillRect(DrawRect());
}

// A grid with Custom set uses its own color, width and style. Otherwise it takes the shared line
// color, width 0 and the shared major or minor style.
void TiPlotDataView::DrawAxisGrid(TCanvas* canvas, bool xAxes) {
    const TiPlotGridLineSetting& major = grid_[xAxes ? 0 : 2];
    const TiPlotGridLineSetting& minor = grid_[xAxes ? 1 : 3];
    const TColor majorColor = major.Custom ? major.Color : gridLineColor_;
    const int majorWidth = major.Custom ? major.Width : 0;
    const TiPlotGridLineStyle majorStyle = major.Custom ? major.Style : majorStyle_;
    const TColor minorColor = minor.Custom ? minor.Color : gridLineColor_;
    const int minorWidth = minor.Custom ? minor.Width : 0;
    const TiPlotGridLineStyle minorStyle = minor.Custom ? minor.Style : minorStyle_;
    const bool showMajor = xAxes ? showXMajors_ : showYMajors_;
    const bool showMinor = xAxes ? showXMinors_ : showYMinors_;
    const std::string& name = xAxes ? gridXAxisName_ : gridYAxisName_;
    TiPlotComponent* plot = Owner();
    // An upper-case copy lets "<all>" match in any case, while the lookup by name below uses the
    // name as it was given.
    std::string upper = name;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto draw = [&](TiPlotAxis* axis) {
        axis->DrawGridLines(canvas, DrawRect(), minorWidth, majorWidth, minorColor, majorColor,
                            minorStyle, majorStyle, showMinor, showMajor);
    };
    // Every axis of the kind gets this view's grid lines, and the cache is neither read nor set.
    if (upper == "<ALL>") {
        const int n = xAxes ? plot->XAxisCount() : plot->YAxisCount();
        for (int i = 0; i < n; ++i) draw(xAxes ? plot->GetXAxis(i) : plot->GetYAxis(i));
        return;
    }
    // A reference to the member, so a successful lookup is kept. A failed one leaves it null and
    // is tried again on the next draw.
    TiPlotAxis*& cached = xAxes ? xAxis_ : yAxis_;
    if (!cached) cached = xAxes ? plot->GetXAxisByName(name) : plot->GetYAxisByName(name);
    if (cached) draw(cached);
}

void TiPlotDataView::Draw(TCanvas* canvas, TColor backGroundColor) {
    // A view squeezed to nothing (no axis of a kind) has nothing to show.
    if (!gridShow_ || Width() <= 0 || Height() <= 0) return;
    canvas->Brush()->SetColor(backGroundColor);
    // The grid lines are drawn before the frame, so the frame lies on top of them.
    DrawAxisGrid(canvas, true);
    DrawAxisGrid(canvas, false);
    const TRect& r = DrawRect();
    canvas->Pen()->SetColor(gridLineColor_);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    auto line = [&](int x1, int y1, int x2, int y2) {
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    if (showLeft_) line(r.Left, r.Top, r.Left, r.Bottom);
    if (showRight_) line(r.Right, r.Top, r.Right, r.Bottom);
    if (showTop_) line(r.Left, r.Top, r.Right, r.Top);
    // The bottom line ends one pixel further right, so it reaches the column of the right-hand
    // line.
    if (showBottom_) line(r.Left, r.Bottom, r.Right + 1, r.Bottom);
    if (UserSelected()) {
        canvas->Font()->SetColor(clWhite);
        // One is added to Right and Bottom so the focus rectangle takes in the frame's edge
        // pixels.
        DrawFocusRectangle(canvas, Rect(r.Left, r.Top, r.Right + 1, r.Bottom + 1));
    }
}

// Clearing the cache keeps no pointer to a removed axis. The name stays, so a later axis with that
// name is found again.
void TiPlotDataView::NotificationRemove(TiPlotObject* sender) {
    if (static_cast<TiPlotObject*>(xAxis_) == sender) xAxis_ = nullptr;
    if (static_cast<TiPlotObject*>(yAxis_) == sender) yAxis_ = nullptr;
}

// The stored name follows a rename of the cached axis, so the link survives the rename without a
// change notice.
void TiPlotDataView::NotificationRename(TiPlotObject* sender) {
    if (xAxis_ && static_cast<TiPlotObject*>(xAxis_) == sender) gridXAxisName_ = sender->Name();
    if (yAxis_ && static_cast<TiPlotObject*>(yAxis_) == sender) gridYAxisName_ = sender->Name();
}

// ---- mouse ----

TiPlotDataView::TMouseMode TiPlotDataView::MouseMode() const {
    // Order decides: an active select button on the first toolbar wins unless
    // AxesControlAllowInSelectMode is set, then the zoom box button, then axes control; without a
    // toolbar only the last two steps apply.
    TiPlotComponent* plot = Owner();
    TiPlotToolBar* bar = plot && plot->ToolBarCount() > 0 ? plot->GetToolBar(0) : nullptr;
    if (bar && bar->SelectActive() && !allowInSelectMode_) return mmSelect;
    if (bar && bar->ZoomBoxActive()) return mmZoomBox;
    if (axesControlEnabled_) return mmAxesControl;
    return mmNone;
}

// The X axes are visited first, then the Y axes. Without an owner nothing is visited.
void TiPlotDataView::ForAxes(bool x, bool y, const std::function<void(TiPlotAxis*)>& f) {
    TiPlotComponent* plot = Owner();
    if (!plot) return;
    if (x)
        for (int i = 0; i < plot->XAxisCount(); ++i) f(plot->GetXAxis(i));
    if (y)
        for (int i = 0; i < plot->YAxisCount(); ++i) f(plot->GetYAxis(i));
}

// The kinds of axis a drag or the wheel moves: the style's own kind, the other one while Shift
// is held; both, or none.
void TiPlotDataView::AxisKinds(TiPlotAxesControlStyle style, bool shift, bool& x, bool& y) {
    // ipacsXAxis moves the X axes, and with Shift the Y axes instead. ipacsNone gives neither.
    x = style == ipacsBoth || (style == ipacsXAxis && !shift) || (style == ipacsYAxis && shift);
    y = style == ipacsBoth || (style == ipacsYAxis && !shift) || (style == ipacsXAxis && shift);
}

// Normalised, so the box is the same whichever way the drag went.
TRect TiPlotDataView::ZoomBoxRect() const {
    return Rect(std::min(mouseDownX_, mouseMoveX_), std::min(mouseDownY_, mouseMoveY_),
                std::max(mouseDownX_, mouseMoveX_), std::max(mouseDownY_, mouseMoveY_));
}

// Each left press starts over: the direction lock is released and the press point becomes the move
// point too. In axes control every axis gets the press, and the move decides which of them follow.
void TiPlotDataView::DoMouseLeft(const TiPlotMouseData& d) {
    directionLock_ = false;
    mouseDownLeft_ = true;
    mouseDownX_ = mouseMoveX_ = d.X;
    mouseDownY_ = mouseMoveY_ = d.Y;
    switch (MouseMode()) {
        case mmZoomBox:
            if (Owner()) Owner()->DisableAllTracking();
            zoomBoxActive_ = true;
            if (OnInvalidateNow) OnInvalidateNow(this);
            break;
        case mmAxesControl:
            ForAxes(true, true, [&](TiPlotAxis* a) { a->DoMouseLeft(d); });
            break;
        default:
            break;
    }
}

// A right press is kept only in axes control mode; in any other mode a right drag does nothing
// here.
void TiPlotDataView::DoMouseRight(const TiPlotMouseData& d) {
    if (MouseMode() != mmAxesControl) return;
    mouseDownRight_ = true;
    mouseDownX_ = mouseMoveX_ = d.X;
    mouseDownY_ = mouseMoveY_ = d.Y;
}

void TiPlotDataView::DoMouseMove(const TiPlotMouseData& d) {
    if (!mouseDownLeft_ && !mouseDownRight_) return;
    // During a zoom box a move only stretches the box; a move of a double click leaves it as it
    // is.
    if (zoomBoxActive_) {
        if (d.DblClickActive) return;
        mouseMoveX_ = d.X;
        mouseMoveY_ = d.Y;
        if (OnInvalidateNow) OnInvalidateNow(this);
        return;
    }
    if (mouseDownLeft_ && MouseMode() == mmAxesControl) {
        const bool shift = d.Shift & ssShift;
        bool x = false, y = false;
        AxisKinds(mouseStyle_, shift, x, y);
        if (mouseStyle_ == ipacsBoth) {
            // With ipacsBoth and Shift held, the first move beyond 3 pixels from the press fixes
            // the direction for the rest of the drag. For dx 10 and dy 2 only the X axes follow;
            // when both pass 3, vertical wins.
            if (shift && !directionLock_) {
                const bool horz = std::abs(d.X - mouseDownX_) > 3;
                const bool vert = std::abs(d.Y - mouseDownY_) > 3;
                if (horz || vert) {
                    directionLock_ = true;
                    lockX_ = !vert;
                }
            }
            if (directionLock_) {
                x = lockX_;
                y = !lockX_;
            }
        }
        // Two passes send the move to the X axes first and then to the Y axes, each pass only when
        // its kind is chosen.
        ForAxes(x, false, [&](TiPlotAxis* a) { a->DoMouseMove(d); });
        ForAxes(false, y, [&](TiPlotAxis* a) { a->DoMouseMove(d); });
        return;
    }
    // The drag must go more than 5 pixels on either axis from the press point before it counts.
    if (mouseDownRight_ && (std::abs(d.X - mouseDownX_) > 5 || std::abs(d.Y - mouseDownY_) > 5)) {
        // A right drag that leaves the press point becomes a zoom box, not a menu.
        mouseMoveX_ = d.X;
        mouseMoveY_ = d.Y;
        zoomBoxActive_ = true;
        CancelMouseDownPopup();
        if (Owner()) Owner()->DisableAllTracking();
        if (OnInvalidateNow) OnInvalidateNow(this);
    }
}

void TiPlotDataView::DoMouseUp(const TiPlotMouseData& d) {
    if (!mouseDownLeft_ && !mouseDownRight_) return;
    if (zoomBoxActive_) {
        // Only a box dragged right and down zooms.
        if (!d.DblClickActive && mouseDownX_ < mouseMoveX_ && mouseDownY_ < mouseMoveY_)
            ZoomToRect(ZoomBoxRect());
    } else if (MouseMode() == mmAxesControl) {
        ForAxes(true, true, [&](TiPlotAxis* a) { a->DoMouseUp(d); });
    }
    // The click is reported whether or not a zoom happened, as long as the release hits the view.
    if (Owner() && iMouseHitTest(d)) Owner()->DoObjectClick(this);
    // All press and box state is reset and the view repainted, so no box stays drawn after the
    // release.
    mouseDownLeft_ = mouseDownRight_ = zoomBoxActive_ = false;
    if (OnInvalidateNow) OnInvalidateNow(this);
}

void TiPlotDataView::DoMouseCancel() {
    const bool wasDown = mouseDownLeft_ || mouseDownRight_;
    mouseDownLeft_ = mouseDownRight_ = zoomBoxActive_ = false;
    // The axes hear of the cancel only if a press was under way. The view is not repainted here.
    if (wasDown) ForAxes(true, true, [](TiPlotAxis* a) { a->DoMouseCancel(); });
}

bool TiPlotDataView::DoMouseWheel(int wheelDelta, TShiftState shift, int x, int y) {
    // False tells the caller the wheel was not used here: the mode is not axes control, or the
    // wheel style is ipacsNone.
    if (MouseMode() != mmAxesControl || wheelStyle_ == ipacsNone) return false;
    bool xs = false, ys = false;
    AxisKinds(wheelStyle_, shift & ssShift, xs, ys);
    ForAxes(xs, false, [&](TiPlotAxis* a) { a->DoMouseWheel(wheelDelta, shift, x, y); });
    ForAxes(false, ys, [&](TiPlotAxis* a) { a->DoMouseWheel(wheelDelta, shift, x, y); });
    return true;
}

void TiPlotDataView::iKeyDown(uint16_t& key, TShiftState shift, TPopupMenu* popupMenu) {
    TiPlotLayoutObject::iKeyDown(key, shift, popupMenu);
    // The base class handles the key first; Escape then also drops a zoom box in progress.
    if (key == VK_ESCAPE) CancelZoomBox();
}

TCursor TiPlotDataView::GetMouseCursor(int x, int y) {
    TCursor cursor = TiPlotLayoutObject::GetMouseCursor(x, y);
    // Over any other object the base class's cursor stands.
    if (MouseOverObject() != this) return cursor;
    switch (MouseMode()) {
        case mmZoomBox:
            return crDrag;
        case mmAxesControl:
            return crHandPoint;
        default:
            return crDefault;
    }
}

void TiPlotDataView::AddMenuItems(TPopupMenu* popupMenu) {
    TiPlotLayoutObject::AddMenuItems(popupMenu);
    AddEditMenuItem(popupMenu);
}

void TiPlotDataView::CancelZoomBox() {
    // The press flags are cleared too, so the moves that follow do not restart the box.
    if (!zoomBoxActive_) return;
    zoomBoxActive_ = false;
    mouseDownLeft_ = mouseDownRight_ = false;
    if (OnInvalidateNow) OnInvalidateNow(this);
}

void TiPlotDataView::ZoomToRect(TRect rect) {
    TiPlotComponent* plot = Owner();
    if (!plot) return;
    bool cancel = false;
    // The handler gets the view's index in the plot's data view list and may cancel the zoom.
    if (plot->OnBeforeZoomBox)
        plot->OnBeforeZoomBox(plot, plot->Master().DataViewManager().IndexOf(this), rect, cancel);
    // A box with no width or height is dropped, whether or not the handler cancelled.
    if (cancel || rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
    ForAxes(true, true, [&](TiPlotAxis* a) {
        // Pixel Y grows downward, so a vertical axis takes Bottom as its first edge and Top as its
        // second. A reversed scale swaps them, and the span is the position of the second edge
        // minus that of the first.
        int first = a->IsHorz() ? rect.Left : rect.Bottom;
        int second = a->IsHorz() ? rect.Right : rect.Top;
        if (a->ReverseScale()) std::swap(first, second);
        const double lo = a->PixelsToPosition(first);
        a->SetMinSpan(lo, a->PixelsToPosition(second) - lo);
    });
}

void TiPlotDataView::DrawZoomBox(TCanvas* canvas) {
    // The box is drawn only while a drag is stretching it, as a focus rectangle on its normalised
    // corners.
    if (!zoomBoxActive_) return;
    canvas->Font()->SetColor(clWhite);
    DrawFocusRectangle(canvas, ZoomBoxRect());
}
