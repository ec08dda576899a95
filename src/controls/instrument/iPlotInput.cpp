// The plot is one window; its objects are not. The control's press, movement, release, wheel
// and keys go to the object under the mouse and to the selected objects: a press selects what it
// lands on (Shift or Ctrl gather several axes), a drag goes to what was pressed, a release ends
// it, and the wheel and keys go to whatever is selected. Hints appear after a pause over an
// object and go again after another.

#include <exception>
#include <vector>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iGeometry.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotToolBar.h"
#include "platform/core/ErrorLog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Menus.h"

namespace {

bool IsAxis(const TiPlotObject* o) { return dynamic_cast<const TiPlotAxis*>(o) != nullptr; }
bool IsToolBar(const TiPlotObject* o) { return dynamic_cast<const TiPlotToolBar*>(o) != nullptr; }

bool IsViewOrLegend(const TiPlotObject* o) {
    return dynamic_cast<const TiPlotDataView*>(o) || dynamic_cast<const TiPlotLegend*>(o) ||
           dynamic_cast<const TiPlotDataViewLayout*>(o);
}

// The selected objects, taken before any of them runs: a handler may select or delete.
std::vector<TiPlotObject*> Selected(const TiPlotMasterManager& master) {
    std::vector<TiPlotObject*> out;
    for (TiPlotObject* o : master.AllObjects())
        if (o->UserSelected()) out.push_back(o);
    return out;
}

constexpr uint16_t kFirstArrowKey = 37, kLastArrowKey = 40;

}  // namespace

TiPlotObject* TiPlotComponent::FindMouseObject(int x, int y) {
    const std::vector<TiPlotObject*> all = master_->AllObjects();
    for (int pass = 0; pass < 3; ++pass) {
        for (TiPlotObject* o : all) {
            if (!o->Enabled() || !o->Visible()) continue;
            const bool viewOrLegend = IsViewOrLegend(o);
            if (pass < 2 && viewOrLegend) continue;
            if (pass == 2 && !viewOrLegend) continue;
            if (pass == 0 && !o->UserSelected()) continue;
            if (o->HitTest(x, y)) return o->GetMouseObject(x, y);
        }
    }
    return nullptr;
}

void TiPlotComponent::DisableAllTracking() {
    for (int i = 0; i < XAxisCount(); ++i) GetXAxis(i)->SetTrackingEnabled(false);
    for (int i = 0; i < YAxisCount(); ++i) GetYAxis(i)->SetTrackingEnabled(false);
}

void TiPlotComponent::SetShiftStates(TShiftState shift) {
    shiftState_ = shift;
    for (TiPlotObject* o : master_->AllObjects()) o->SetShiftState(shift);
}

void TiPlotComponent::iDoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    SetShiftStates(shift);
    mouseDown_ = true;
    if (GetParentForm() && CanFocus()) SetComponentFocus(this);
    HideHint();
    const TPoint screen = ClientToScreen({x, y});
    if (button == mbRight) master_->ClearAllUserSelections();
    mouseDownObject_ = FindMouseObject(x, y);
    lastClick_.Object = nullptr;
    TiPlotObject* o = mouseDownObject_;
    if (!o) {
        master_->ClearAllUserSelections();
        return;
    }
    selectingActive_ = false;
    if (shift & ssShift) {
        selectingActive_ = IsAxis(o);
        o->SetUserSelected(true);
    } else if (shift & ssCtrl) {
        if (IsAxis(o)) {
            o->SetUserSelected(!o->UserSelected());
            selectingActive_ = true;
        } else {
            o->SetUserSelected(true);
        }
    } else if (!IsToolBar(o) && o->CanFocus()) {
        o->SetUserSelected(true);
    }
    if (button == mbRight) {
        justReleasedCapture_ = false;
        SetMouseCapture(true);
    }
    // The object may have gone in a focus handler.
    if (mouseDownObject_ != o) return;
    TPopupMenu* menu = popupMenu_.get();
    if (button == mbRight || o->TakesPressAlone() || IsToolBar(o)) {
        o->iMouseDown(button, shift, x, y, screen.x, screen.y, menu);
    } else {
        for (TiPlotObject* s : Selected(*master_))
            s->iMouseDown(button, shift, x, y, screen.x, screen.y, menu);
    }
    mouseDown_ = true;
}

void TiPlotComponent::iDoMouseMove(TShiftState shift, int x, int y) {
    if (GetDesigning() || selectingActive_) return;
    // A fault in an object's drag must not leave the drag half done nor pass unseen: the drag
    // ends and the fault is written to the log.
    try {
        RouteMouseMove(shift, x, y);
    } catch (const std::exception& e) {
        CancelDrag();
        LogError("plot " + Name() + ": mouse move", e.what());
    } catch (...) {
        CancelDrag();
        LogError("plot " + Name() + ": mouse move", "unknown fault");
    }
}

void TiPlotComponent::CancelDrag() {
    for (TiPlotObject* o : std::vector<TiPlotObject*>(master_->AllObjects())) o->iMouseCancel();
    mouseDownObject_ = nullptr;
    mouseDown_ = false;
    selectingActive_ = false;
    dblClickActive_ = false;
    HideHint();
    if (MouseCapture()) SetMouseCapture(false);
    InvalidateNow();
}

void TiPlotComponent::RouteMouseMove(TShiftState shift, int x, int y) {
    const bool buttonDown = mouseDown_;
    if (!buttonDown && !ClientRect().Contains({x, y}) && MouseCapture()) SetMouseCapture(false);
    SetShiftStates(shift);
    const TPoint screen = ClientToScreen({x, y});
    TiHintData hint;
    TiPlotObject* pressed = mouseDownObject_;
    if (buttonDown && pressed) {
        if (pressed->TakesMoveAlone() || IsToolBar(pressed)) {
            pressed->iMouseMove(hint, shift, x, y, screen.x, screen.y, dblClickActive_);
        } else {
            for (TiPlotObject* s : Selected(*master_))
                s->iMouseMove(hint, shift, x, y, screen.x, screen.y, dblClickActive_);
        }
        SetCursor(crDefault);
        return;
    }
    if (pressed) {
        // The release was lost: end the press as a release here would.
        TPopupMenu* menu = popupMenu_.get();
        pressed->iMouseUp(mbLeft, shift, x, y, screen.x, screen.y, dblClickActive_, menu);
        for (TiPlotObject* s : Selected(*master_))
            s->iMouseUp(mbLeft, shift, x, y, screen.x, screen.y, dblClickActive_, menu);
        mouseDownObject_ = nullptr;
    }
    TiPlotObject* o = FindMouseObject(x, y);
    if (lastMouseOver_ && lastMouseOver_ != o) lastMouseOver_->DoMouseNotOver();
    lastMouseOver_ = nullptr;
    if (!o) {
        SetCursor(crDefault);
        return;
    }
    TCursor cursor = o->GetMouseCursor(x, y);
    DoObjectGetMouseCursor(o, cursor);
    SetCursor(cursor);
    o->iMouseMove(hint, shift, x, y, screen.x, screen.y, dblClickActive_);
    if (HintsShow()) UpdateHint(o, hint, x, y);
    lastMouseOver_ = o;
}

// A hint appears after HintsPause over the same object and goes HintsHidePause later; moving
// within a few pixels of where it appeared does not start it again.
void TiPlotComponent::UpdateHint(TiPlotObject* object, const TiHintData& hint, int x, int y) {
    hintData_.Text = hint.Text;
    hintData_.Left = hint.Left;
    hintData_.Top = hint.Top;
    hintData_.Width = hint.Width;
    hintData_.Height = hint.Height;
    const bool shown = hintData_.Visible;
    auto restart = [this](int pause) {
        iTimerStop();
        iTimerStart(0, pause);
    };
    // Point hints of a channel and the hints of toolbar buttons follow the mouse over their
    // object instead of ending at the next movement.
    const bool staysWhileMoving = lastHintObject_ && lastHintObject_->HintStaysWhileMoving();
    const bool hintIsChannel = dynamic_cast<TiPlotChannelCustom*>(lastHintObject_) != nullptr;
    if (mouseDown_) {
        HideHint();
    } else if (hint.Text.empty()) {
        HideHint();
        lastHintObject_ = nullptr;
        lastHintShowRect_ = {};
    } else if (lastHintObject_ && lastHintObject_ != object &&
               !(staysWhileMoving && !hintIsChannel)) {
        HideHint();
        lastHintObject_ = nullptr;
    } else if (iTimerRunning() && !shown) {
        restart(hintsPause_);
    } else if (iTimerRunning() && staysWhileMoving) {
        restart(hintsHidePause_);
    } else if (iTimerRunning()) {
        HideHint();
    } else {
        const TRect& r = lastHintShowRect_;
        const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        if (!inside && lastHintObject_ != object) {
            lastHintX_ = x;
            lastHintY_ = y;
            lastHintObject_ = object;
            restart(hintsPause_);
        }
    }
    if (hintData_.Visible) InvalidateNow();
}

void TiPlotComponent::HintTimer() {
    iTimerStop();
    if (hintData_.Visible) {
        HideHint();
        if (MouseCapture()) SetMouseCapture(false);
    } else {
        hintData_.Visible = true;
        lastHintShowRect_ = Rect(lastHintX_ - 3, lastHintY_ - 3, lastHintX_ + 3, lastHintY_ + 3);
        iTimerStart(0, hintsHidePause_);
        // Held so the hint goes when the mouse leaves the control.
        if (!MouseCapture()) {
            justReleasedCapture_ = false;
            SetMouseCapture(true);
        }
    }
    InvalidateNow();
}

void TiPlotComponent::HideHint() {
    iTimerStop();
    hintData_.Visible = false;
    if (hintShowing_) InvalidateNow();
}

void TiPlotComponent::iDoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (GetDesigning()) return;
    mouseDown_ = false;
    SetShiftStates(shift);
    HideHint();
    selectingActive_ = false;
    const TPoint screen = ClientToScreen({x, y});
    TPopupMenu* menu = popupMenu_.get();
    TiPlotObject* pressed = mouseDownObject_;
    if (pressed) pressed->iMouseUp(button, shift, x, y, screen.x, screen.y, dblClickActive_, menu);
    for (TiPlotObject* s : Selected(*master_))
        if (s != pressed && s != mouseDownObject_)
            s->iMouseUp(button, shift, x, y, screen.x, screen.y, dblClickActive_, menu);
    lastClick_.Object = mouseDownObject_;  // nullptr when a handler deleted it
    lastClick_.Button = button;
    lastClick_.Shift = shift;
    lastClick_.X = x;
    lastClick_.Y = y;
    lastClick_.ScreenX = screen.x;
    lastClick_.ScreenY = screen.y;
    mouseDownObject_ = nullptr;
    dblClickActive_ = false;
}

void TiPlotComponent::iDoDblClick() { dblClickActive_ = true; }

bool TiPlotComponent::iDoMouseWheel(int wheelDelta, TShiftState shift, const TPoint& mousePos) {
    SetShiftStates(shift);
    for (TiPlotObject* s : Selected(*master_)) s->iMouseWheel(wheelDelta, shift, mousePos);
    // Consumed even when nothing was selected: the wheel never scrolls the window behind.
    return true;
}

void TiPlotComponent::iDoWantSpecialKey(uint16_t& key, int& result) {
    if (key >= kFirstArrowKey && key <= kLastArrowKey) result = 1;
}

void TiPlotComponent::iDoKeyDown(uint16_t& key, TShiftState shift) {
    SetShiftStates(shift);
    for (TiPlotObject* s : Selected(*master_)) s->iKeyDown(key, shift, popupMenu_.get());
}

void TiPlotComponent::Dispatch(TMessage& message) {
    if (message.Msg != WM_CAPTURECHANGED) {
        TiCustomComponent::Dispatch(message);
        return;
    }
    if (reinterpret_cast<TControl*>(message.LParam) == this) return;
    HideHint();
    justReleasedCapture_ = true;
    if (lastMouseOver_) {
        TiPlotObject* over = lastMouseOver_;
        lastMouseOver_ = nullptr;
        over->DoMouseNotOver();
    }
}

void TiPlotComponent::DrawHint(TCanvas* canvas) {
    hintShowing_ = false;
    if (!hintData_.Visible || hintData_.Text.empty()) return;
    canvas->Font()->Assign(hintsFont_);
    canvas->Font()->SetColor(clInfoText);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clInfoBk);
    canvas->Pen()->SetStyle(psClear);
    const TRect r = Rect(hintData_.Left, hintData_.Top, hintData_.Left + hintData_.Width,
                         hintData_.Top + hintData_.Height);
    canvas->FillRect(r);
    DrawRotatedText(canvas, hintData_.Text, r, ira000, iahCenter, true, clInfoBk);
    hintShowing_ = true;
}
