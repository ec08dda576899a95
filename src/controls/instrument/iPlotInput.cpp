// The plot is one window; its objects are not. The control's press, movement and release go
// to the object under the mouse and to the selected objects: a press selects what it lands
// on (Shift or Ctrl gather several axes), a drag goes to what was pressed, a release ends it.

#include <vector>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotToolBar.h"
#include "platform/ui/Canvas.h"

namespace {

bool IsAxis(const TiPlotObject* o) { return dynamic_cast<const TiPlotAxis*>(o) != nullptr; }

bool IsViewOrLegend(const TiPlotObject* o) {
    return dynamic_cast<const TiPlotDataView*>(o) || dynamic_cast<const TiPlotLegend*>(o) ||
           dynamic_cast<const TiPlotDataViewLayout*>(o);
}

// Toolbars and objects that take no focus handle their own input alone.
bool TakesInputAlone(const TiPlotObject* o) {
    return dynamic_cast<const TiPlotToolBar*>(o) || !o->CanFocus();
}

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
            if (o->HitTest(x, y)) return o;
        }
    }
    return nullptr;
}

void TiPlotComponent::DisableAllTracking() {
    for (int i = 0; i < XAxisCount(); ++i) GetXAxis(i)->SetTrackingEnabled(false);
    for (int i = 0; i < YAxisCount(); ++i) GetYAxis(i)->SetTrackingEnabled(false);
}

void TiPlotComponent::iDoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    mouseDown_ = true;
    HideHint();
    if (button == mbRight) master_->ClearAllUserSelections();
    mouseDownObject_ = FindMouseObject(x, y);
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
    } else if (!dynamic_cast<TiPlotToolBar*>(o) && o->CanFocus()) {
        o->SetUserSelected(true);
    }
    const TPoint screen = ClientToScreen({x, y});
    if (button == mbRight || TakesInputAlone(o)) {
        o->iMouseDown(button, shift, x, y, screen.x, screen.y);
    } else {
        for (TiPlotObject* s : std::vector<TiPlotObject*>(master_->AllObjects()))
            if (s->UserSelected()) s->iMouseDown(button, shift, x, y, screen.x, screen.y);
    }
}

void TiPlotComponent::iDoMouseMove(TShiftState shift, int x, int y) {
    if (selectingActive_) return;
    const TPoint screen = ClientToScreen({x, y});
    TiHintData hint;
    if (mouseDown_ && mouseDownObject_) {
        if (TakesInputAlone(mouseDownObject_)) {
            mouseDownObject_->iMouseMove(hint, shift, x, y, screen.x, screen.y, dblClickActive_);
        } else {
            for (TiPlotObject* s : std::vector<TiPlotObject*>(master_->AllObjects()))
                if (s->UserSelected())
                    s->iMouseMove(hint, shift, x, y, screen.x, screen.y, dblClickActive_);
        }
        return;
    }
    TiPlotObject* o = FindMouseObject(x, y);
    lastMouseOver_ = o;
    if (!o) return;
    o->iMouseMove(hint, shift, x, y, screen.x, screen.y, dblClickActive_);
    if (HintsShow()) UpdateHint(o, hint, x, y);
}

// A hint appears after HintsPause over the same object and goes HintsHidePause later; moving
// within a few pixels of where it appeared does not start it again.
void TiPlotComponent::UpdateHint(TiPlotObject* object, const TiHintData& hint, int x, int y) {
    const bool shown = hintData_.Visible;
    hintData_.Text = hint.Text;
    hintData_.Left = hint.Left;
    hintData_.Top = hint.Top;
    hintData_.Width = hint.Width;
    hintData_.Height = hint.Height;
    auto restart = [this](int pause) {
        iTimerStop();
        iTimerStart(0, pause);
    };
    if (mouseDown_) {
        HideHint();
    } else if (hint.Text.empty()) {
        HideHint();
        lastHintObject_ = nullptr;
        lastHintShowRect_ = {};
    } else if (lastHintObject_ && lastHintObject_ != object) {
        HideHint();
        lastHintObject_ = nullptr;
    } else if (iTimerRunning() && !shown) {
        restart(hintsPause_);
    } else if (iTimerRunning() && dynamic_cast<TiPlotChannelCustom*>(lastHintObject_)) {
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
        return;
    }
    hintData_.Visible = true;
    lastHintShowRect_ = Rect(lastHintX_ - 3, lastHintY_ - 3, lastHintX_ + 3, lastHintY_ + 3);
    iTimerStart(0, hintsHidePause_);
    InvalidateNow();
}

void TiPlotComponent::HideHint() {
    iTimerStop();
    hintData_.Visible = false;
    if (hintShowing_) InvalidateNow();
}

void TiPlotComponent::iDoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    mouseDown_ = false;
    HideHint();
    selectingActive_ = false;
    const TPoint screen = ClientToScreen({x, y});
    TiPlotObject* pressed = mouseDownObject_;
    if (pressed) pressed->iMouseUp(button, shift, x, y, screen.x, screen.y, dblClickActive_);
    for (TiPlotObject* s : std::vector<TiPlotObject*>(master_->AllObjects()))
        if (s != pressed && s->UserSelected())
            s->iMouseUp(button, shift, x, y, screen.x, screen.y, dblClickActive_);
    mouseDownObject_ = nullptr;
    dblClickActive_ = false;
}

void TiPlotComponent::iDoDblClick() { dblClickActive_ = true; }

void TiPlotComponent::iDoKeyDown(uint16_t& key, TShiftState) {
    // Escape ends a zoom box being dragged without zooming.
    if (key != 27) return;
    for (int i = 0; i < DataViewCount(); ++i) GetDataView(i)->CancelZoomBox();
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
