/*
 * Implements the base plot object and the layout object: named, flagged items that report each
 * change, rename, insertion and removal to the handlers their creator passes in. The setters shown
 * change a field only when the value differs and then call DoChange, which fires onChange_.
 * SetName also fires onRename_, with the previous name held in nameOld_. The mouse and key entry
 * points build a TiPlotMouseData record, with the axis pixels swapped when xyAxesReversed_ is set.
 * They track mouseDown_ and mouseDownPopup_ from press to release, call the virtual Do hooks, and
 * report to the owner when the hit test passes. Layout objects add a row (ZOrder), an orientation
 * and a start-to-stop span.
 */
#include "controls/instrument/iPlotObjects.h"

#include <cmath>

#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/Menus.h"

TiPlotObject::TiPlotObject(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                           TNotifyEvent onRemove, TNotifyEvent onRename)
    : owner_(owner),
      onChange_(std::move(onChange)),
      onInsert_(std::move(onInsert)),
      onRemove_(std::move(onRemove)),
      onRename_(std::move(onRename)) {}

TiPlotObject::~TiPlotObject() { AnnounceRemove(); }

// Fires onRemove_ at most once, whether called directly before destruction or later by the
// destructor; removeAnnounced_ blocks the repeat.
void TiPlotObject::AnnounceRemove() {
    if (removeAnnounced_) return;
    removeAnnounced_ = true;
    if (onRemove_) onRemove_(this);
}

// The last argument of each entry is the property's default, so Visible, Enabled, PopupEnabled and
// CanFocus default to true and Layer to 100.
const TClassInfo& TiPlotObject::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiPlotObject>("TiPlotObject")
            .Str("Name", &TiPlotObject::Name, &TiPlotObject::SetName)
            .Bool("Visible", &TiPlotObject::Visible, &TiPlotObject::SetVisible, true)
            .Bool("Enabled", &TiPlotObject::Enabled, &TiPlotObject::SetEnabled, true)
            .Int("Layer", &TiPlotObject::Layer, &TiPlotObject::SetLayer, 100)
            .Bool("PopupEnabled", &TiPlotObject::PopupEnabled, &TiPlotObject::SetPopupEnabled, true)
            .Bool("CanFocus", &TiPlotObject::CanFocus, &TiPlotObject::SetCanFocus, true)
            .Build();
    return info;
}
const TClassInfo& TiPlotObject::ClassInfo() const { return StaticClassInfo(); }

// nameOld_ holds the previous name while onRename_ runs, and the rename notice comes before the
// change notice.
void TiPlotObject::SetName(const std::string& v) {
    if (v == name_) return;
    nameOld_ = name_;
    name_ = v;
    if (onRename_) onRename_(this);
    DoChange();
}

void TiPlotObject::SetVisible(bool v) { SetBool(v, visible_); }

// Disabling ends any press in progress and drops the user selection, which tells the owner of the
// lost focus, before the change is reported.
void TiPlotObject::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    if (!v) {
        mouseDown_ = false;
        SetUserSelected(false);
    }
    DoChange();
}

void TiPlotObject::SetLayer(int v) { SetInt(v, layer_); }

// Redraws at once; on selection OnSetFocus fires before the owner hears of the gained focus, while
// on deselection only the owner is told.
void TiPlotObject::SetUserSelected(bool v) {
    if (v == userSelected_) return;
    userSelected_ = v;
    DoInvalidateNow();
    if (v) {
        if (OnSetFocus) OnSetFocus(this);
        DoGotFocus();
    } else {
        DoLostFocus();
    }
}

void TiPlotObject::DoGotFocus() {
    if (owner_) owner_->DoObjectGotFocus(this);
}
void TiPlotObject::DoLostFocus() {
    if (owner_) owner_->DoObjectLostFocus(this);
}
void TiPlotObject::DoInvalidateNow() {
    if (OnInvalidateNow) OnInvalidateNow(this);
}
void TiPlotObject::DoEdit() {
    if (OnEdit) OnEdit(this);
}

void TiPlotObject::DoChange() {
    if (onChange_) onChange_(this);
}

void TiPlotObject::DoLayoutChange() {
    if (OnLayoutChange) OnLayoutChange(this);
    DoChange();
}

// With reversed axes the coordinates swap: (10, 40) gives x-axis pixels 40 and y-axis pixels 10.
void TiPlotObject::GetAxesPixels(int x, int y, int& xAxisPixels, int& yAxisPixels) const {
    xAxisPixels = xyAxesReversed_ ? y : x;
    yAxisPixels = xyAxesReversed_ ? x : y;
}

namespace {
TiPlotMouseData MouseData(const TiPlotObject& o, TMouseButton button, TShiftState shift, int x,
                          int y, int screenX, int screenY, bool dbl) {
    TiPlotMouseData d;
    d.X = x;
    d.Y = y;
    d.ScreenX = screenX;
    d.ScreenY = screenY;
    d.Shift = shift;
    d.Button = button;
    d.DblClickActive = dbl;
    o.GetAxesPixels(x, y, d.XAxisPixels, d.YAxisPixels);
    return d;
}
}  // namespace

// Tests with a left-button record that has no screen position.
bool TiPlotObject::HitTest(int x, int y) {
    return iMouseHitTest(MouseData(*this, mbLeft, 0, x, y, 0, 0, false));
}

void TiPlotObject::iMouseDown(TMouseButton button, TShiftState shift, int x, int y, int screenX,
                              int screenY, TPopupMenu*) {
    // Disabled objects ignore presses. A right press arms the popup only when popups are enabled;
    // other buttons set no press state but can still reach the owner.
    if (!enabled_) return;
    const TiPlotMouseData d = MouseData(*this, button, shift, x, y, screenX, screenY, false);
    mouseDownPopup_ = false;
    if (button == mbRight) {
        mouseDownPopup_ = popupEnabled_;
        mouseDown_ = true;
        DoMouseRight(d);
    } else if (button == mbLeft) {
        mouseDown_ = true;
        DoMouseLeft(d);
    }
    if (owner_ && iMouseHitTest(d)) owner_->DoObjectMouseDown(this, button, x, y, shift);
}

void TiPlotObject::iMouseMove(TiHintData& hint, TShiftState shift, int x, int y, int screenX,
                              int screenY, bool dblClickActive) {
    const TiPlotMouseData d =
        MouseData(*this, mbLeft, shift, x, y, screenX, screenY, dblClickActive);
    // While a press is held the move is passed on as a drag; otherwise it only feeds the hint.
    if (mouseDown_)
        DoMouseMove(d);
    else
        DoMouseHint(d, hint);
    if (owner_ && iMouseHitTest(d)) owner_->DoObjectMouseMove(this, shift, x, y);
}

bool TiPlotObject::iMouseUp(TMouseButton button, TShiftState shift, int x, int y, int screenX,
                            int screenY, bool dblClickActive, TPopupMenu* popupMenu) {
    const TiPlotMouseData d =
        MouseData(*this, button, shift, x, y, screenX, screenY, dblClickActive);
    bool showMenu = false;
    // The popup opens only when the right press armed it and the release lands on the object; the
    // owner may cancel it through the flag.
    if (mouseDownPopup_ && iMouseHitTest(d)) {
        bool cancel = false;
        if (owner_) owner_->DoObjectPopupMenu(this, cancel, screenX, screenY);
        showMenu = !cancel;
        if (showMenu && popupMenu) {
            AddMenuItems(popupMenu);
            popupMenu->Popup(screenX, screenY);
        }
    }
    mouseDownPopup_ = false;
    DoMouseUp(d);
    // The owner hears of a release only for a press this object took.
    if (mouseDown_) {
        mouseDown_ = false;
        if (owner_) owner_->DoObjectMouseUp(this, button, x, y, shift);
    }
    return showMenu;
}

// Clears the press state without telling the owner.
void TiPlotObject::iMouseCancel() {
    mouseDown_ = false;
    mouseDownPopup_ = false;
    DoMouseCancel();
}

// The owner is told of every wheel turn, whether or not the object handled it.
bool TiPlotObject::iMouseWheel(int wheelDelta, TShiftState shift, const TPoint& mousePos) {
    const bool handled = DoMouseWheel(wheelDelta, shift, mousePos.x, mousePos.y);
    if (owner_) owner_->DoObjectMouseWheel(this, wheelDelta, shift, mousePos.x, mousePos.y);
    return handled;
}

void TiPlotObject::iKeyDown(uint16_t& key, TShiftState shift, TPopupMenu* popupMenu) {
    constexpr uint16_t kF10 = 0x79, kMenuKey = 0x5D;
    // Shift+F10 or the menu key opens the popup from the keyboard, placed at GetPopupPoint
    // converted to screen coordinates.
    const bool menuKey = (key == kF10 && (shift & ssShift)) || key == kMenuKey;
    if (!menuKey || !popupEnabled_) return;
    bool cancel = false;
    // The owner gets 0, 0 as the screen position because the menu point is not yet known.
    if (owner_) owner_->DoObjectPopupMenu(this, cancel, 0, 0);
    if (cancel || !popupMenu) return;
    AddMenuItems(popupMenu);
    TPoint p;
    if (!GetPopupPoint(p) || !owner_) return;
    const TPoint screen = owner_->ClientToScreen(p);
    popupMenu->Popup(screen.x, screen.y);
}

// The base object claims the mouse itself and remembers that for GetMouseCursor.
TiPlotObject* TiPlotObject::GetMouseObject(int, int) {
    mouseOverObject_ = this;
    return this;
}

// With nothing remembered this object is remembered and the default cursor returned; another
// remembered object is asked for its cursor.
TCursor TiPlotObject::GetMouseCursor(int x, int y) {
    if (!mouseOverObject_) {
        mouseOverObject_ = this;
        return crDefault;
    }
    if (mouseOverObject_ != this) return mouseOverObject_->GetMouseCursor(x, y);
    return crDefault;
}

// Empties the popup menu, deleting from the end so each index stays valid while the count shrinks.
void TiPlotObject::AddMenuItems(TPopupMenu* popupMenu) {
    TMenuItem* items = popupMenu->Items();
    while (items->Count() > 0) delete items->Items(items->Count() - 1);
}

// The Edit... item is added only when the user may edit; its caption is translated and a click
// fires OnEdit through DoEdit.
void TiPlotObject::AddEditMenuItem(TPopupMenu* popupMenu) {
    if (!userCanEdit_) return;
    auto* item = new TMenuItem(popupMenu);
    item->SetCaption(TranslateString("Edit..."));
    item->OnClick = [this](TObject*) { DoEdit(); };
    popupMenu->Items()->Add(item);
}

void TiPlotObject::DoInsert() {
    if (onInsert_) onInsert_(this);
}

// Without an owner the text comes back untranslated.
std::string TiPlotObject::TranslateString(const std::string& text) const {
    return owner_ ? owner_->TranslateString(text) : text;
}

void TiPlotObject::SetBool(bool v, bool& field) {
    if (v == field) return;
    field = v;
    DoChange();
}
void TiPlotObject::SetInt(int v, int& field) {
    if (v == field) return;
    field = v;
    DoChange();
}
void TiPlotObject::SetColor(TColor v, TColor& field) {
    if (v == field) return;
    field = v;
    DoChange();
}
void TiPlotObject::SetDouble(double v, double& field) {
    // Non-finite values raise before the comparison, so NaN or infinity is never stored.
    if (!std::isfinite(v)) throw EiError("Value must be a finite number");
    if (v == field) return;
    field = v;
    DoChange();
}
void TiPlotObject::SetString(const std::string& v, std::string& field) {
    if (v == field) return;
    field = v;
    DoChange();
}

// ---- layout objects ----

TiPlotLayoutObject::TiPlotLayoutObject(TiPlotComponent* owner, TNotifyEvent onChange,
                                       TNotifyEvent onInsert, TNotifyEvent onRemove,
                                       TNotifyEvent onRename)
    : TiPlotObject(owner, onChange, onInsert, onRemove, onRename) {
    // A layout object needs an owner and all four handlers; any missing one makes construction
    // fail.
    if (!owner) throw EiError("Owner must be assigned");
    if (!onChange) throw EiError("OnChange event handler can not be null");
    if (!onInsert) throw EiError("OnInsert event handler can not be null");
    if (!onRemove) throw EiError("OnRemove event handler can not be null");
    if (!onRename) throw EiError("AOnRename event handler can not be null");
}

TiPlotLayoutObject::~TiPlotLayoutObject() = default;

const TClassInfo& TiPlotLayoutObject::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiPlotLayoutObject>("TiPlotLayoutObject")
            .Inherit<TiPlotObject>(TiPlotObject::StaticClassInfo())
            .Bool("Horizontal", &TiPlotLayoutObject::Horizontal, &TiPlotLayoutObject::SetHorizontal)
            .Int("ZOrder", &TiPlotLayoutObject::ZOrder, &TiPlotLayoutObject::SetZOrder)
            .Float("StartPercent", &TiPlotLayoutObject::StartPercent,
                   &TiPlotLayoutObject::SetStartPercent)
            .Float("StopPercent", &TiPlotLayoutObject::StopPercent,
                   &TiPlotLayoutObject::SetStopPercent)
            .Build();
    return info;
}
const TClassInfo& TiPlotLayoutObject::ClassInfo() const { return StaticClassInfo(); }

namespace {
// Clamps to 0 to 100: -5 gives 0, 130 gives 100, and NaN fails the >= test and gives 0.
double ClampPercent(double v) {
    if (!(v >= 0)) return 0;  // NaN too
    return v > 100 ? 100 : v;
}
}  // namespace

// Keeps the span at least 1 wide: with stop 50, start 70 pushes the stop to 71; start 100 would
// push it past 100, so the stop stays 100 and the start becomes 99. The stop moves without a
// notice of its own.
void TiPlotLayoutObject::SetStartPercent(double v) {
    v = ClampPercent(v);
    if (stopPercent_ - v < 1) {
        stopPercent_ = v + 1;
        if (stopPercent_ > 100) {
            stopPercent_ = 100;
            v = 99;
        }
    }
    if (v == startPercent_) return;
    startPercent_ = v;
    DoChange();
}

// Mirrors SetStartPercent: with start 50, stop 30 pulls the start to 29; stop 0 would pull it
// below 0, so the start stays 0 and the stop becomes 1.
void TiPlotLayoutObject::SetStopPercent(double v) {
    v = ClampPercent(v);
    if (v - startPercent_ < 1) {
        startPercent_ = v - 1;
        if (startPercent_ < 0) {
            startPercent_ = 0;
            v = 1;
        }
    }
    if (v == stopPercent_) return;
    stopPercent_ = v;
    DoChange();
}

// Clamps each end on its own and sets both without the 1-percent gap the single setters keep,
// reporting a change every time.
void TiPlotLayoutObject::SetStartStopPercent(double start, double stop) {
    startPercent_ = ClampPercent(start);
    stopPercent_ = ClampPercent(stop);
    DoChange();
}

void TiPlotLayoutObject::SetZOrder(int v) {
    // Rows run from 0 to kMaxZOrder; a row, orientation or stacking change goes through
    // DoLayoutChange, so OnLayoutChange fires before the change notice.
    if (v < 0 || v > kMaxZOrder) throw EiError("ZOrder must be in the range of 0-999");
    if (v == zOrder_) return;
    zOrder_ = v;
    DoLayoutChange();
}

void TiPlotLayoutObject::SetHorizontal(bool v) {
    if (v == horizontal_) return;
    horizontal_ = v;
    DoLayoutChange();
}

void TiPlotLayoutObject::SetForceStacking(bool v) {
    if (v == forceStacking_) return;
    forceStacking_ = v;
    DoLayoutChange();
}

// Changing the side is a plain change, not a layout change.
void TiPlotLayoutObject::SetReverseSide(bool v) {
    if (v == reverseSide_) return;
    reverseSide_ = v;
    DoChange();
}

// The draw rectangle is half-open: its right and bottom edges lie outside it.
bool TiPlotLayoutObject::iMouseHitTest(const TiPlotMouseData& d) {
    return d.X >= drawRect_.Left && d.X < drawRect_.Right && d.Y >= drawRect_.Top &&
           d.Y < drawRect_.Bottom;
}

bool TiPlotLayoutObject::GetPopupPoint(TPoint& p) const {
    // The centre of the draw rectangle, rounded by integer division.
    p = {(drawRect_.Left + drawRect_.Right) / 2, (drawRect_.Top + drawRect_.Bottom) / 2};
    return true;
}

// After the insert notice, OnLayoutChange fires as well; it does not fire a change notice.
void TiPlotLayoutObject::DoInsert() {
    TiPlotObject::DoInsert();
    if (OnLayoutChange) OnLayoutChange(this);
}
