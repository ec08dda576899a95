/*
 * Keeps one shared list of controls that blink together, driven by a single timer. Each tick flips
 * the state between on and off, sets the next interval, and sends the new state to each listed
 * control that answers 1 to the blink query. The first registration creates the list and its
 * timer; unregistering the last control destroys both.
 */
#include "controls/framed/RzBlinking.h"

#include <algorithm>

TRzBlinkingControlsList::TRzBlinkingControlsList() : timer_(std::make_unique<TTimer>()) {
    timer_->SetInterval(IntervalOff);
    timer_->SetOnTimer([this](void*) { TimerFired(); });
    timer_->SetEnabled(true);
}

TRzBlinkingControlsList::~TRzBlinkingControlsList() { timer_.reset(); }

void TRzBlinkingControlsList::Add(TControl* control) { controls_.push_back(control); }

void TRzBlinkingControlsList::Remove(TControl* control) {
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it != controls_.end()) controls_.erase(it);
}

void TRzBlinkingControlsList::TimerFired() {
    // The interval set is IntervalOn after switching to off and IntervalOff after switching to on.
    if (blinkState_ == bsOn) {
        blinkState_ = bsOff;
        timer_->SetInterval(IntervalOn);
    } else {
        blinkState_ = bsOn;
        timer_->SetInterval(IntervalOff);
    }
    // Walks a copy, so a control that registers or unregisters while handling the message does not
    // disturb the loop.
    for (TControl* c : std::vector<TControl*>(controls_))
        if (c->Perform(CM_BLINKQUERY) == 1) c->Perform(CM_BLINKSTATE, blinkState_, 0);
}

namespace {
std::unique_ptr<TRzBlinkingControlsList>& Shared() {
    static std::unique_ptr<TRzBlinkingControlsList> list;
    return list;
}
}  // namespace

TRzBlinkingControlsList* BlinkingControls() { return Shared().get(); }

void RegisterBlinkingControl(TControl* control) {
    // Created on first registration, so no timer runs while nothing blinks.
    if (!Shared()) Shared() = std::make_unique<TRzBlinkingControlsList>();
    Shared()->Add(control);
}

void UnregisterBlinkingControl(TControl* control) {
    if (!Shared()) return;
    Shared()->Remove(control);
    // The list and its timer are freed once the last control leaves.
    FreeBlinkingControlsIfEmpty();
}

void FreeBlinkingControlsIfEmpty() {
    if (Shared() && Shared()->Count() == 0) Shared().reset();
}
