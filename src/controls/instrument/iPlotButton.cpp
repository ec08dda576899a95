#include "controls/instrument/iPlotButton.h"

#include "controls/instrument/iPlotComponent.h"
#include "platform/core/Timer.h"

TiPlotButton::TiPlotButton(TiPlotComponent* owner, TNotifyEvent onChange)
    : TiPlotObject(owner, std::move(onChange), nullptr, nullptr, nullptr) {
    // A button is part of its owner: it is never selected and handles its press alone.
    SetCanFocus(false);
}

TiPlotButton::~TiPlotButton() {
    FreeTimer();
    // No manager announces a button's end, yet the plot may hold it as the pressed, hovered or
    // hinted object.
    if (Owner()) Owner()->ObjectRemoved(this);
}

void TiPlotButton::SetDown(bool v) {
    if (v == down_) return;
    down_ = v;
    DoInvalidate();
    if (OnDownChange) OnDownChange(this);
}

void TiPlotButton::SetEnabled(bool v) {
    TiPlotObject::SetEnabled(v);
    if (!Enabled()) FreeTimer();
}

bool TiPlotButton::iMouseHitTest(const TiPlotMouseData& d) {
    return d.X >= drawRect_.Left && d.X < drawRect_.Right && d.Y >= drawRect_.Top &&
           d.Y < drawRect_.Bottom;
}

void TiPlotButton::DoMouseLeft(const TiPlotMouseData&) {
    if (timerEnabled_) {
        if (!timer_) {
            timer_ = std::make_unique<TTimer>();
            timer_->SetInterval(500);
            timer_->SetEnabled(true);
            timer_->SetOnTimer([this](void*) { RepeatTimer(); });
        }
        firstTimerMessage_ = true;
    }
    DoInvalidate();
}

void TiPlotButton::RepeatTimer() {
    if (firstTimerMessage_) {
        firstTimerMessage_ = false;
        if (timer_) timer_->SetInterval(50);
    }
    if (OnClick) OnClick(this);
    DoInvalidate();
}

void TiPlotButton::DoMouseUp(const TiPlotMouseData& d) {
    if (!MouseDown()) return;
    // The press ends here, so the plot's release event of a kind never fires for a button.
    ClearMouseDown();
    FreeTimer();
    DoInvalidate();
    if (!iMouseHitTest(d)) return;
    if (groupIndex_ != 0 && OnGroupClick) OnGroupClick(this);
    if (OnClick) OnClick(this);
}

void TiPlotButton::DoInvalidate() {
    if (OnInvalidate) OnInvalidate(this);
}

void TiPlotButton::FreeTimer() { timer_.reset(); }
