// What plot objects report of the input they were given becomes the plot's published events,
// each with the object's index among its kind; and input one linked axis received is passed to
// the other axes of its kind.

#include "controls/instrument/iPlotEvents.h"

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"

using E = TiPlotObjectEvents;

// Slots follow the order of TiPlotEventKind, so indexing the table with a kind gives that kind's
// event member of the family. The function-local static is built once, on the first call, and
// every later call returns the same table.
const E::Table<TiPlotObjectMouseEvent>& E::MouseDownEvents() {
    static const Table<TiPlotObjectMouseEvent> t = {
        &E::OnMouseDownChannel,    &E::OnMouseDownXAxis,     &E::OnMouseDownYAxis,
        &E::OnMouseDownDataCursor, &E::OnMouseDownDataView,  &E::OnMouseDownLegend,
        &E::OnMouseDownLimit,      &E::OnMouseDownAnnotation};
    return t;
}
const E::Table<TiPlotObjectMouseMoveEvent>& E::MouseMoveEvents() {
    static const Table<TiPlotObjectMouseMoveEvent> t = {
        &E::OnMouseMoveChannel,    &E::OnMouseMoveXAxis,     &E::OnMouseMoveYAxis,
        &E::OnMouseMoveDataCursor, &E::OnMouseMoveDataView,  &E::OnMouseMoveLegend,
        &E::OnMouseMoveLimit,      &E::OnMouseMoveAnnotation};
    return t;
}
const E::Table<TiPlotObjectMouseEvent>& E::MouseUpEvents() {
    static const Table<TiPlotObjectMouseEvent> t = {
        &E::OnMouseUpChannel,  &E::OnMouseUpXAxis,  &E::OnMouseUpYAxis, &E::OnMouseUpDataCursor,
        &E::OnMouseUpDataView, &E::OnMouseUpLegend, &E::OnMouseUpLimit, &E::OnMouseUpAnnotation};
    return t;
}
const E::Table<TiPlotObjectEvent>& E::ClickEvents() {
    static const Table<TiPlotObjectEvent> t = {
        &E::OnClickChannel,  &E::OnClickXAxis,  &E::OnClickYAxis, &E::OnClickDataCursor,
        &E::OnClickDataView, &E::OnClickLegend, &E::OnClickLimit, &E::OnClickAnnotation};
    return t;
}
const E::Table<TiPlotObjectEvent>& E::DblClickEvents() {
    static const Table<TiPlotObjectEvent> t = {&E::OnDblClickChannel,  &E::OnDblClickXAxis,
                                               &E::OnDblClickYAxis,    &E::OnDblClickDataCursor,
                                               &E::OnDblClickDataView, &E::OnDblClickLegend,
                                               &E::OnDblClickLimit,    &E::OnDblClickAnnotation};
    return t;
}
const E::Table<TiPlotObjectMouseWheelEvent>& E::MouseWheelEvents() {
    static const Table<TiPlotObjectMouseWheelEvent> t = {
        &E::OnMouseWheelChannel,    &E::OnMouseWheelXAxis,     &E::OnMouseWheelYAxis,
        &E::OnMouseWheelDataCursor, &E::OnMouseWheelDataView,  &E::OnMouseWheelLegend,
        &E::OnMouseWheelLimit,      &E::OnMouseWheelAnnotation};
    return t;
}
// The eight slots stop before ipekTable, so OnGetMouseCursorTable is not in the table. FireKind
// rejects any kind at or past kPlotEventKinds, so that event is never reached through it.
const E::Table<TiPlotObjectGetMouseCursorEvent>& E::GetMouseCursorEvents() {
    static const Table<TiPlotObjectGetMouseCursorEvent> t = {
        &E::OnGetMouseCursorChannel,    &E::OnGetMouseCursorXAxis,     &E::OnGetMouseCursorYAxis,
        &E::OnGetMouseCursorDataCursor, &E::OnGetMouseCursorDataView,  &E::OnGetMouseCursorLegend,
        &E::OnGetMouseCursorLimit,      &E::OnGetMouseCursorAnnotation};
    return t;
}
// The limit slot is nullptr. FireKind checks the slot before using it, so focus changes on a limit
// fire nothing.
const E::Table<TiPlotObjectEvent>& E::GotFocusEvents() {
    static const Table<TiPlotObjectEvent> t = {&E::OnGotFocusChannel,
                                               &E::OnGotFocusXAxis,
                                               &E::OnGotFocusYAxis,
                                               &E::OnGotFocusDataCursor,
                                               &E::OnGotFocusDataView,
                                               &E::OnGotFocusLegend,
                                               nullptr,
                                               &E::OnGotFocusAnnotation};
    return t;
}
// Same layout as GotFocusEvents: nothing is fired for a limit.
const E::Table<TiPlotObjectEvent>& E::LostFocusEvents() {
    static const Table<TiPlotObjectEvent> t = {&E::OnLostFocusChannel,
                                               &E::OnLostFocusXAxis,
                                               &E::OnLostFocusYAxis,
                                               &E::OnLostFocusDataCursor,
                                               &E::OnLostFocusDataView,
                                               &E::OnLostFocusLegend,
                                               nullptr,
                                               &E::OnLostFocusAnnotation};
    return t;
}
const E::Table<TiPlotPopupMenuEvent>& E::PopupMenuEvents() {
    static const Table<TiPlotPopupMenuEvent> t = {
        &E::OnPopupMenuChannel,    &E::OnPopupMenuXAxis,     &E::OnPopupMenuYAxis,
        &E::OnPopupMenuDataCursor, &E::OnPopupMenuDataView,  &E::OnPopupMenuLegend,
        &E::OnPopupMenuLimit,      &E::OnPopupMenuAnnotation};
    return t;
}

// Asks each manager for the object's index, and the first non-negative answer decides both the
// kind and *index. Example: an object third among the Y axes gives -1 from the channel and X axis
// managers, then 2, so *index = 2 and the result is ipekYAxis. A null object or a missing master
// returns ipekNone and leaves *index unchanged. A null index returns only the kind.
TiPlotEventKind TiPlotComponent::EventKindOf(const TiPlotObject* object, int* index) const {
    if (!object || !master_) return ipekNone;
    // The kinds in the order their events are looked up.
    const std::pair<TiPlotEventKind, TiPlotObjectOwnedManager*> kinds[] = {
        {ipekChannel, &master_->ChannelManager()},
        {ipekXAxis, &master_->XAxisManager()},
        {ipekYAxis, &master_->YAxisManager()},
        {ipekDataCursor, &master_->DataCursorManager()},
        {ipekDataView, &master_->DataViewManager()},
        {ipekLegend, &master_->LegendManager()},
        {ipekLimit, &master_->LimitManager()},
        {ipekAnnotation, &master_->AnnotationManager()},
    };
    // An object found by more than one manager takes the earliest kind in the array.
    for (const auto& [kind, manager] : kinds) {
        const int i = manager->IndexOf(object);
        if (i < 0) continue;
        if (index) *index = i;
        return kind;
    }
    return ipekNone;
}

namespace {
// Fires the kind's event of a family, with the object's index first.
template <class Ev, class... A>
void FireKind(TiPlotComponent* plot, const TiPlotObjectEvents::Table<Ev>& table,
              const TiPlotObject* object, A&&... args) {
    // While loading, no object event is fired at all.
    if (plot->IsLoading()) return;
    int index = -1;
    const TiPlotEventKind kind = plot->EventKindOf(object, &index);
    // ipekTable (8) and ipekNone (9) are both at or past kPlotEventKinds, so this check keeps the
    // eight-slot array from being indexed out of range. A nullptr slot means the family has no
    // event for that kind.
    if (kind >= kPlotEventKinds || !table[kind]) return;
    // A copy: the handler may replace itself.
    const Ev handler = static_cast<TiPlotObjectEvents&>(*plot).*table[kind];
    if (handler) handler(plot, index, std::forward<A>(args)...);
}
}  // namespace

void TiPlotComponent::DoObjectMouseDown(TiPlotObject* object, TMouseButton button, int x, int y,
                                        TShiftState shift) {
    // The object reports x, y, shift, but the event's signature wants button, shift, x, y, so the
    // arguments are reordered here.
    FireKind(this, MouseDownEvents(), object, button, shift, x, y);
}
void TiPlotComponent::DoObjectMouseMove(TiPlotObject* object, TShiftState shift, int x, int y) {
    FireKind(this, MouseMoveEvents(), object, shift, x, y);
}
void TiPlotComponent::DoObjectMouseUp(TiPlotObject* object, TMouseButton button, int x, int y,
                                      TShiftState shift) {
    FireKind(this, MouseUpEvents(), object, button, shift, x, y);
}
void TiPlotComponent::DoObjectClick(TiPlotObject* object) {
    // The flag is read and cleared before firing, even while loading. A double click therefore
    // yields one DblClick event, and the next click is plain again.
    const bool dbl = dblClickActive_;
    dblClickActive_ = false;
    FireKind(this, dbl ? DblClickEvents() : ClickEvents(), object);
}
void TiPlotComponent::DoObjectMouseWheel(TiPlotObject* object, int wheelDelta, TShiftState shift,
                                         int x, int y) {
    // Of the channels only strip-chart channels report the wheel.
    if (EventKindOf(object) == ipekChannel && !dynamic_cast<TiPlotChannel*>(object)) return;
    FireKind(this, MouseWheelEvents(), object, wheelDelta, shift, x, y);
}
void TiPlotComponent::DoObjectGetMouseCursor(TiPlotObject* object, TCursor& cursor) {
    // The cursor goes by reference, so a value the handler assigns reaches this caller.
    FireKind(this, GetMouseCursorEvents(), object, cursor);
}
void TiPlotComponent::DoObjectPopupMenu(TiPlotObject* object, bool& cancel, int screenX,
                                        int screenY) {
    // Cancel goes by reference, so a handler that sets it passes that back to this caller.
    FireKind(this, PopupMenuEvents(), object, cancel, screenX, screenY);
}
void TiPlotComponent::DoObjectGotFocus(TiPlotObject* object) {
    FireKind(this, GotFocusEvents(), object);
}
void TiPlotComponent::DoObjectLostFocus(TiPlotObject* object) {
    FireKind(this, LostFocusEvents(), object);
}

namespace {
// Returns -1 when the object is null, is not a channel, or cannot be placed.
int ChannelIndex(const TiPlotComponent& plot, const TiPlotObject* channel) {
    int index = -1;
    return plot.EventKindOf(channel, &index) == ipekChannel ? index : -1;
}
}  // namespace

void TiPlotComponent::DoClickDataPoint(TiPlotObject* channel, int dataIndex) {
    if (IsLoading()) return;
    // The double-click flag only picks the event here. It is not cleared; DoObjectClick is where
    // it is cleared.
    const auto& click = dblClickActive_ ? OnDblClickDataPoint : OnClickDataPoint;
    if (click) click(this, ChannelIndex(*this, channel), dataIndex);
}
// The mouse data's fields are unpacked into the event's order: button, shift, x, y.
void TiPlotComponent::DoMouseDownDataPoint(TiPlotObject* channel, int dataIndex,
                                           const TiPlotMouseData& d) {
    if (!IsLoading() && OnMouseDownDataPoint)
        OnMouseDownDataPoint(this, ChannelIndex(*this, channel), dataIndex, d.Button, d.Shift, d.X,
                             d.Y);
}
void TiPlotComponent::DoMouseMoveDataPoint(TiPlotObject* channel, int dataIndex,
                                           const TiPlotMouseData& d) {
    if (!IsLoading() && OnMouseMoveDataPoint)
        OnMouseMoveDataPoint(this, ChannelIndex(*this, channel), dataIndex, d.Shift, d.X, d.Y);
}
void TiPlotComponent::DoMouseUpDataPoint(TiPlotObject* channel, int dataIndex,
                                         const TiPlotMouseData& d) {
    if (!IsLoading() && OnMouseUpDataPoint)
        OnMouseUpDataPoint(this, ChannelIndex(*this, channel), dataIndex, d.Button, d.Shift, d.X,
                           d.Y);
}
void TiPlotComponent::DoDataPointMoved(TiPlotObject* channel, int dataIndex, double oldX,
                                       double oldY, double newX, double newY) {
    if (!IsLoading() && OnDataPointMoved)
        OnDataPointMoved(this, ChannelIndex(*this, channel), dataIndex, oldX, oldY, newX, newY);
}
void TiPlotComponent::DoDataPointCustomizeHint(TiPlotObject* channel, int dataIndex,
                                               TiHintData& hint) {
    // Only the hint's text is handed to the handler, so edits to it change the shown hint text.
    if (!IsLoading() && OnDataPointCustomizeHint)
        OnDataPointCustomizeHint(this, ChannelIndex(*this, channel), dataIndex, hint.Text);
}

void TiPlotComponent::DoAxisMinSpanChangeFinished(TiPlotAxis* axis, double oldMin, double oldSpan,
                                                  double newMin, double newSpan) {
    if (IsLoading()) return;
    int index = -1;
    const TiPlotEventKind kind = EventKindOf(axis, &index);
    // Any kind other than X or Y axis binds the reference to an empty temporary, whose lifetime is
    // extended by the reference. Nothing fires then, for example when the axis is not found and
    // the kind is ipekNone.
    const auto& event = kind == ipekXAxis   ? OnXAxisMinSpanChangeFinished
                        : kind == ipekYAxis ? OnYAxisMinSpanChangeFinished
                                            : TiPlotAxesMinSpanChangeEvent{};
    if (event) event(this, index, oldMin, oldSpan, newMin, newSpan);
}

void TiPlotComponent::DoXAxisCustomizeHint(TiPlotObject* axis, std::string& text) {
    int index = -1;
    // The hint event fires only when the axis is found among the X axes. Index then holds its
    // position.
    if (!IsLoading() && OnXAxisCustomizeHint && EventKindOf(axis, &index) == ipekXAxis)
        OnXAxisCustomizeHint(this, index, text);
}
void TiPlotComponent::DoYAxisCustomizeHint(TiPlotObject* axis, std::string& text) {
    int index = -1;
    if (!IsLoading() && OnYAxisCustomizeHint && EventKindOf(axis, &index) == ipekYAxis)
        OnYAxisCustomizeHint(this, index, text);
}

// ---- linked axes ----

template <class F>
void TiPlotComponent::PropagateToAxes(TiPlotAxis* axis, F&& f) {
    // The axes reached here pass nothing on: each receives the input once.
    if (masterAxisBlock_) return;
    // An axis that receives the input and calls back into a Propagate method finds the flag set
    // and returns at once. This keeps the axes from passing input back and forth.
    masterAxisBlock_ = true;
    // The destructor clears the flag on every way out, including an exception thrown by f. Without
    // it, one throw would block all later propagation.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{masterAxisBlock_};
    // Any axis not found among the X axes, including one of no known kind, propagates to the Y
    // axes.
    const bool x = EventKindOf(axis) == ipekXAxis;
    // The axis that received the input is skipped, so it is not handled twice.
    for (TiPlotAxis* other : Axes(x))
        if (other != axis) f(other);
}

void TiPlotComponent::PropagateAxisMouseLeft(TiPlotAxis* axis, const TiPlotMouseData& data) {
    PropagateToAxes(axis, [&](TiPlotAxis* a) {
        // Each axis gets its own copy, because DoMouseLeft takes a non-const reference. A change
        // one axis makes does not reach the next.
        TiPlotMouseData copy = data;
        a->DoMouseLeft(copy);
    });
}
void TiPlotComponent::PropagateAxisMouseMove(TiPlotAxis* axis, const TiPlotMouseData& data) {
    PropagateToAxes(axis, [&](TiPlotAxis* a) {
        TiPlotMouseData copy = data;
        a->DoMouseMove(copy);
    });
}
void TiPlotComponent::PropagateAxisMouseUp(TiPlotAxis* axis, const TiPlotMouseData& data) {
    PropagateToAxes(axis, [&](TiPlotAxis* a) {
        TiPlotMouseData copy = data;
        a->DoMouseUp(copy);
    });
}
void TiPlotComponent::PropagateAxisMouseWheel(TiPlotAxis* axis, int wheelDelta, TShiftState shift,
                                              int x, int y) {
    PropagateToAxes(axis, [&](TiPlotAxis* a) { a->DoMouseWheel(wheelDelta, shift, x, y); });
}
void TiPlotComponent::PropagateAxisKeyDown(TiPlotAxis* axis, uint16_t& key, TShiftState shift) {
    // The key is shared by reference: a change one axis makes to it is seen by the following axes
    // and by the caller.
    PropagateToAxes(axis, [&](TiPlotAxis* a) { a->iKeyDown(key, shift, popupMenu_.get()); });
}
