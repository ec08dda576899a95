/*
 * A plot data cursor: it reads a channel's value at one or two pointers and reports the values
 * through the owning plot's events. The style and whether the axes are reversed decide which
 * pointers show and how they lie, and UpdatePointerConfig recomputes this after each change to
 * either. The channel is named by text and resolved lazily into a cached pointer, which rename and
 * removal notifications keep in step. The channel computes the values through UpdateDataCursor and
 * hands them back with SetValues. GetInterpolatedYValue borrows the cursor and the X axis for one
 * reading and puts them back in a scope guard.
 */
#include "controls/instrument/iPlotDataCursor.h"

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "platform/ui/Controls.h"

const TEnumNames& PlotDataCursorStyleNames() {
    static const TEnumNames names{
        {"ipcsValueXY", ipcsValueXY}, {"ipcsValueX", ipcsValueX},
        {"ipcsValueY", ipcsValueY},   {"ipcsDeltaX", ipcsDeltaX},
        {"ipcsDeltaY", ipcsDeltaY},   {"ipcsInverseDeltaX", ipcsInverseDeltaX}};
    return names;
}

namespace {
const TEnumNames& OrientationSideNames() {
    static const TEnumNames names{{"iosBottomRight", iosBottomRight}, {"iosTopLeft", iosTopLeft}};
    return names;
}
}  // namespace

TiPlotDataCursor::TiPlotDataCursor(TiPlotComponent* owner, TNotifyEvent onChange,
                                   TNotifyEvent onInsert, TNotifyEvent onRemove,
                                   TNotifyEvent onRename)
    : TiPlotObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                   std::move(onRename)) {
    // Calls the base setter so that hiding at construction does not run this class's SetVisible;
    // this matches the "Visible" default of false in the property table.
    TiPlotObject::SetVisible(false);
    // Font edits raise the cursor's own change notification; the destructor clears this callback.
    Font.OnChange = [this] { DoChange(); };
    // Sets the pointer fields for the initial style before anything reads them.
    UpdatePointerConfig();
}

TiPlotDataCursor::~TiPlotDataCursor() {
    AnnounceRemove();
    Font.OnChange = nullptr;
}

bool TiPlotDataCursor::IsXYPlot() const { return dynamic_cast<TiXYPlot*>(Owner()) != nullptr; }

void TiPlotDataCursor::SetStyle(TiPlotDataCursorStyle v) {
    if (v == style_) return;
    style_ = v;
    UpdatePointerConfig();
    DoChange();
}

// Reversed axes swap every orientation, so the pointer setup must be redone after the base records
// the flag.
void TiPlotDataCursor::SetXYAxesReversed(bool v) {
    TiPlotObject::SetXYAxesReversed(v);
    UpdatePointerConfig();
}

// Which pointers the style shows and which way they lie; a vertical pointer marks an X
// position. A strip chart reads every value style at one vertical pointer.
void TiPlotDataCursor::UpdatePointerConfig() {
    const bool xy = IsXYPlot();
    auto set = [this](bool show1, TiOrientation o1, bool show2, TiOrientation o2, TiOrientation h) {
        pointer1Show_ = show1;
        pointer2Show_ = show2;
        pointer1Orientation_ = o1;
        pointer2Orientation_ = o2;
        hintOrientation_ = h;
    };
    switch (style_) {
        case ipcsValueXY:
            // On an XY plot both pointers show, vertical for X and horizontal for Y; a strip chart
            // shows only the vertical one.
            xy ? set(true, ioVertical, true, ioHorizontal, ioVertical)
               : set(true, ioVertical, false, ioHorizontal, ioVertical);
            break;
        case ipcsValueX:
            set(true, ioVertical, false, ioHorizontal, ioVertical);
            break;
        case ipcsValueY:
            // On an XY plot ValueY shows only pointer 2, horizontal, and the hint lies
            // horizontally too.
            xy ? set(false, ioVertical, true, ioHorizontal, ioHorizontal)
               : set(true, ioVertical, false, ioHorizontal, ioVertical);
            break;
        case ipcsDeltaY:
            set(true, ioHorizontal, true, ioHorizontal, ioHorizontal);
            break;
        case ipcsDeltaX:
        case ipcsInverseDeltaX:
            set(true, ioVertical, true, ioVertical, ioVertical);
            break;
    }
    // For example, ValueX with reversed axes leaves pointer 1 horizontal and the hint horizontal.
    if (XYAxesReversed()) {
        auto flip = [](TiOrientation& o) { o = o == ioVertical ? ioHorizontal : ioVertical; };
        flip(pointer1Orientation_);
        flip(pointer2Orientation_);
        flip(hintOrientation_);
    }
}

void TiPlotDataCursor::SetChannelName(const std::string& v) {
    if (v == channelName_) return;
    channelName_ = v;
    // Drops the cached channel so that Channel() looks up the new name on its next call.
    channel_ = nullptr;
    DoChange();
}

void TiPlotDataCursor::SetPointer1Position(double v) {
    v = ClampPercent(v);
    if (v == pointer1Position_) return;
    pointer1Position_ = v;
    DoChange();
}

void TiPlotDataCursor::SetPointer2Position(double v) {
    v = ClampPercent(v);
    if (v == pointer2Position_) return;
    pointer2Position_ = v;
    DoChange();
}

// -5 gives 0, 150 gives 100 and NaN gives 0, since every comparison with NaN is false.
double TiPlotDataCursor::ClampPercent(double v) {
    if (!(v >= 0)) return 0;  // NaN too
    return v > 100 ? 100 : v;
}

double TiPlotDataCursor::PointerPosition(int pointer) const {
    // Any pointer number other than 1 reads pointer 2; SetPointerPosition maps numbers the same
    // way.
    return pointer == 1 ? pointer1Position_ : pointer2Position_;
}

void TiPlotDataCursor::SetPointerPosition(int pointer, double v) {
    pointer == 1 ? SetPointer1Position(v) : SetPointer2Position(v);
}

void TiPlotDataCursor::SetVisible(bool v) {
    const bool was = Visible();
    TiPlotObject::SetVisible(v);
    // Values are recomputed only on a hidden-to-shown change, not when a visible cursor is shown
    // again.
    if (v && !was) UpdateValues();
}

TiPlotChannelCustom* TiPlotDataCursor::Channel() {
    // Looked up only when nothing is cached, the cursor is not in all-channels mode and it has an
    // owner; a name with no match stays null and is searched again next time.
    if (!channel_ && !AllChannels() && Owner()) channel_ = Owner()->GetChannelByName(channelName_);
    return channel_;
}

void TiPlotDataCursor::UpdateValues() {
    TiPlotComponent* plot = Owner();
    if (!plot) return;
    // The before-update event fires even when there is no channel to update.
    plot->DoBeforeDataCursorUpdate(this);
    if (AllChannels()) {
        for (int i = 0; i < plot->ChannelCount(); ++i)
            if (TiPlotChannelCustom* c = plot->GetChannelCustom(i)) c->UpdateDataCursor(this);
    } else if (TiPlotChannelCustom* c = Channel()) {
        c->UpdateDataCursor(this);
    }
}

void TiPlotDataCursor::SetValues(TiPlotDataPointStatus status, double y, double x) {
    // An unchanged reading raises no event, so repeated updates with the same values stay silent.
    if (status == status_ && y == valueY_ && x == valueX_) return;
    status_ = status;
    valueY_ = y;
    valueX_ = x;
    if (Owner()) Owner()->DoDataCursorChange(this);
}

void TiPlotDataCursor::InvalidateNowSelf() { DoInvalidateNow(); }

void TiPlotDataCursor::DoGotFocus() {
    TiPlotObject::DoGotFocus();
    // Focusing the cursor also selects its channel, if it has one.
    if (TiPlotChannelCustom* c = Channel()) c->SetUserSelected(true);
}

TCursor TiPlotDataCursor::GetMouseCursor(int, int) {
    TCursor cursor = crHandPoint;
    // The plot's handler may swap the hand cursor through the reference.
    if (Owner()) Owner()->DoObjectGetMouseCursor(this, cursor);
    return cursor;
}

void TiPlotDataCursor::iKeyDown(uint16_t& key, TShiftState shift, TPopupMenu* popupMenu) {
    TiPlotObject::iKeyDown(key, shift, popupMenu);
    KeyDown(key, shift);
}

void TiPlotDataCursor::NotificationRemove(TiPlotObject* sender) {
    if (!sender) return;
    // Clears any cached pointer to the removed object; channel_ is found again by name on the next
    // Channel() call.
    if (sender == static_cast<TiPlotObject*>(dataView_)) dataView_ = nullptr;
    if (sender == static_cast<TiPlotObject*>(channel_)) channel_ = nullptr;
}

void TiPlotDataCursor::NotificationRename(TiPlotObject* sender) {
    auto* channel = dynamic_cast<TiPlotChannelCustom*>(sender);
    if (!channel || AllChannels()) return;
    // Follows a rename of the cached channel, or of a channel whose old name is the one stored, so
    // the cursor keeps tracking it.
    if (channel == channel_ || SameText(channel->NameOld(), channelName_)) {
        channelName_ = channel->Name();
        channel_ = channel;
    }
}

// Selecting another channel while the cursor is selected moves the cursor onto it; any other
// selection takes the cursor's away, except its own channel's.
void TiPlotDataCursor::NotificationSetFocus(TiPlotObject* sender) {
    if (!sender || sender == this || !sender->UserSelected()) return;
    auto* channel = dynamic_cast<TiPlotChannelCustom*>(sender);
    if (channel && channel == Channel()) return;
    if (channel && UserSelected()) {
        SetChannelName(channel->Name());
        return;
    }
    SetUserSelected(false);
}

// Reads the value through a paint that moves the X axis so that pointer 1 sits on xValue; what
// it moves is put back however the paint ends.
TiPlotDataPointStatus TiPlotDataCursor::GetInterpolatedYValue(const std::string& channelName,
                                                              double xValue, double& yValue) {
    yValue = 0;
    TiPlotComponent* plot = Owner();
    auto* channel =
        plot ? dynamic_cast<TiPlotChannel*>(plot->GetChannelByName(channelName)) : nullptr;
    TiPlotAxis* xa = channel ? channel->XAxis() : nullptr;
    if (!xa) return ipdpsNull;
    // The members are initialised in declaration order from the current state before anything
    // below changes it. The destructor writes style_ and pointer1Position_ directly and calls the
    // base SetVisible, which skips the events and the value update their setters would raise.
    struct Restore {
        TiPlotDataCursor& c;
        TiPlotAxis& axis;
        bool visible = c.Visible(), blocked = axis.MinSpanEventsBlocked();
        TiPlotDataCursorStyle style = c.Style();
        std::string name = c.ChannelName();
        double pointer1 = c.Pointer1Position(), min = axis.Min();
        ~Restore() {
            axis.SetMin(min);
            axis.SetMinSpanEventsBlocked(blocked);
            c.style_ = style;
            c.UpdatePointerConfig();
            c.SetChannelName(name);
            c.pointer1Position_ = pointer1;
            c.TiPlotObject::SetVisible(visible);
        }
    } restore{*this, *xa};
    // Blocks the axis's min-span events while its minimum is moved; the guard puts the old blocked
    // state back.
    xa->SetMinSpanEventsBlocked(true);
    TiPlotObject::SetVisible(true);
    SetStyle(ipcsValueXY);
    SetChannelName(channelName);
    if (UseCachedInterpolatedData) {
        // The cached path places pointer 1 at xValue's position on the axis, scaled by 100 and
        // clamped to 0 to 100, and reads the values there.
        SetPointer1Position(xa->PositionToPercent(xValue) * 100);
        UpdateValues();
    } else {
        // Otherwise pointer 1 goes to the axis start and the axis minimum moves to xValue, so the
        // relayout computes the value at xValue.
        SetPointer1Position(0);
        xa->SetMin(xValue);
        plot->ReCalcLayout();
    }
    yValue = ValueY();
    return Status();
}

// ---- the plot's side ----

namespace {
// The event index is the cursor's place in the master plot's data cursor manager.
int CursorIndex(TiPlotComponent& plot, TiPlotDataCursor* cursor) {
    return plot.Master().DataCursorManager().IndexOf(cursor);
}
}  // namespace

void TiPlotComponent::DoBeforeDataCursorUpdate(TiPlotDataCursor* cursor) {
    // While the plot is loading, the before-update and hint events are suppressed, but
    // DoDataCursorChange still fires.
    if (OnBeforeDataCursorUpdate && !IsLoading())
        OnBeforeDataCursorUpdate(this, CursorIndex(*this, cursor));
}

void TiPlotComponent::DoDataCursorChange(TiPlotDataCursor* cursor) {
    if (OnDataCursorChange) OnDataCursorChange(this, CursorIndex(*this, cursor));
}

void TiPlotComponent::DoDataCursorCustomizeHint(TiPlotDataCursor* cursor, std::string& text) {
    if (OnDataCursorCustomizeHint && !IsLoading())
        OnDataCursorCustomizeHint(this, CursorIndex(*this, cursor), text);
}

const TClassInfo& TiPlotDataCursor::StaticClassInfo() {
    using D = TiPlotDataCursor;
    // Built once, on the first call. Properties with side effects bind to their setters, such as
    // SetChannelName, SetStyle and the clamping pointer setters; the rest use plain field access.
    static const TClassInfo info =
        TClassBuilder<D>("TiPlotDataCursor")
            .Inherit<TiPlotObject>(TiPlotObject::StaticClassInfo())
            .InheritedDefault("Visible", false)
            .Str("ChannelName", &D::ChannelName, &D::SetChannelName)
            .Bool("ChannelAllowAll", PlotFieldGet(&D::ChannelAllowAll),
                  PlotFieldSet(&D::ChannelAllowAll))
            .Bool("ChannelShowAllInLegend", PlotFieldGet(&D::ChannelShowAllInLegend),
                  PlotFieldSet(&D::ChannelShowAllInLegend))
            .Enum("Style", &D::Style, &D::SetStyle, PlotDataCursorStyleNames())
            .Object(
                "Font", [](D& d) { return &d.Font; }, FontClassInfo())
            .Color("Color", PlotFieldGet(&D::Color), PlotFieldSet(&D::Color))
            .Bool("UseChannelColor", PlotFieldGet(&D::UseChannelColor),
                  PlotFieldSet(&D::UseChannelColor))
            .Bool("HintShow", PlotFieldGet(&D::HintShow), PlotFieldSet(&D::HintShow))
            .Bool("HintHideOnRelease", PlotFieldGet(&D::HintHideOnRelease),
                  PlotFieldSet(&D::HintHideOnRelease))
            .Enum("HintOrientationSide", PlotFieldGet(&D::HintOrientationSide),
                  PlotFieldSet(&D::HintOrientationSide), OrientationSideNames())
            .Float("HintPosition", PlotFieldGet(&D::HintPosition), PlotFieldSet(&D::HintPosition))
            .Float("Pointer1Position", &D::Pointer1Position, &D::SetPointer1Position)
            .Float("Pointer2Position", &D::Pointer2Position, &D::SetPointer2Position)
            .Int("PointerPenWidth", PlotFieldGet(&D::PointerPenWidth),
                 PlotFieldSet(&D::PointerPenWidth))
            .Bool("MenuUserCanChangeOptions", PlotFieldGet(&D::MenuUserCanChangeOptions),
                  PlotFieldSet(&D::MenuUserCanChangeOptions), true)
            .Bool("SnapToDataPoint", PlotFieldGet(&D::SnapToDataPoint),
                  PlotFieldSet(&D::SnapToDataPoint), false)
            .Bool("UseCachedInterpolatedData", PlotFieldGet(&D::UseCachedInterpolatedData),
                  PlotFieldSet(&D::UseCachedInterpolatedData), false)
            .Bool("MenuItemVisibleValueXY", PlotFieldGet(&D::MenuItemVisibleValueXY),
                  PlotFieldSet(&D::MenuItemVisibleValueXY))
            .Bool("MenuItemVisibleValueX", PlotFieldGet(&D::MenuItemVisibleValueX),
                  PlotFieldSet(&D::MenuItemVisibleValueX))
            .Bool("MenuItemVisibleValueY", PlotFieldGet(&D::MenuItemVisibleValueY),
                  PlotFieldSet(&D::MenuItemVisibleValueY))
            .Bool("MenuItemVisibleDeltaX", PlotFieldGet(&D::MenuItemVisibleDeltaX),
                  PlotFieldSet(&D::MenuItemVisibleDeltaX))
            .Bool("MenuItemVisibleDeltaY", PlotFieldGet(&D::MenuItemVisibleDeltaY),
                  PlotFieldSet(&D::MenuItemVisibleDeltaY))
            .Bool("MenuItemVisibleInverseDeltaX", PlotFieldGet(&D::MenuItemVisibleInverseDeltaX),
                  PlotFieldSet(&D::MenuItemVisibleInverseDeltaX))
            .Str("MenuItemCaptionValueXY", PlotFieldGet(&D::MenuItemCaptionValueXY),
                 PlotFieldSet(&D::MenuItemCaptionValueXY))
            .Str("MenuItemCaptionValueX", PlotFieldGet(&D::MenuItemCaptionValueX),
                 PlotFieldSet(&D::MenuItemCaptionValueX))
            .Str("MenuItemCaptionValueY", PlotFieldGet(&D::MenuItemCaptionValueY),
                 PlotFieldSet(&D::MenuItemCaptionValueY))
            .Str("MenuItemCaptionDeltaX", PlotFieldGet(&D::MenuItemCaptionDeltaX),
                 PlotFieldSet(&D::MenuItemCaptionDeltaX))
            .Str("MenuItemCaptionDeltaY", PlotFieldGet(&D::MenuItemCaptionDeltaY),
                 PlotFieldSet(&D::MenuItemCaptionDeltaY))
            .Str("MenuItemCaptionInverseDeltaX", PlotFieldGet(&D::MenuItemCaptionInverseDeltaX),
                 PlotFieldSet(&D::MenuItemCaptionInverseDeltaX))
            .Build();
    return info;
}
const TClassInfo& TiPlotDataCursor::ClassInfo() const { return StaticClassInfo(); }
