// The plot is one window; its objects are not. The control's press, movement and release go
// to the object under the mouse and to the selected objects: a press selects what it lands
// on (Shift or Ctrl gather several axes), a drag goes to what was pressed, a release ends it.

#include <vector>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotToolBar.h"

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
    if (o) o->iMouseMove(hint, shift, x, y, screen.x, screen.y, dblClickActive_);
}

void TiPlotComponent::iDoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    mouseDown_ = false;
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
