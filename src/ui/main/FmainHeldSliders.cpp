// Sliders that send on release, and the working status.
//
// A delay slider spans thousands of steps; while a key or a mouse button is held on it, its
// change handler updates only the texts (and for the echo the model) and the release sends the
// value once. The held state belongs to each slider: a press on one slider never keeps another
// one's value off the link. A key whose release never reaches the slider (the focus moved on,
// the window lost the focus) counts as released there, so the last value still goes out.

#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"

namespace {

constexpr uint32_t kWorkingStatusTimeoutMs = 10000;
constexpr int kWorkingStatusCheckLimit = 15;

}  // namespace

bool TfmMain::SliderKeyHeld(const TObject* slider) const {
    auto it = heldSliders_.find(slider);
    return it != heldSliders_.end() && it->second.Key;
}

bool TfmMain::SliderMouseHeld(const TObject* slider) const {
    auto it = heldSliders_.find(slider);
    return it != heldSliders_.end() && it->second.Mouse;
}

bool TfmMain::SliderHeld(const TObject* slider) const {
    return SliderKeyHeld(slider) || SliderMouseHeld(slider);
}

void TfmMain::HookHeldSlider(TObject* slider, void (TfmMain::*change)(TObject*)) {
    heldChange_[slider] = change;
    if (!heldFormHooked_) {
        heldFormHooked_ = true;
        TNotifyEvent previous = OnDeactivate;
        OnDeactivate = [this, previous](TObject* sender) {
            ReleaseHeldSliderKeys();
            if (previous) previous(sender);
        };
    }
    if (!heldHooked_.insert(slider).second) return;
    auto* control = dynamic_cast<TWinControl*>(slider);
    if (!control) return;
    TNotifyEvent previous = control->OnExit;
    control->OnExit = [this, slider, previous](TObject* sender) {
        auto it = heldSliders_.find(slider);
        if (it != heldSliders_.end() && it->second.Key) {
            it->second.Key = false;
            (this->*heldChange_[slider])(slider);
        }
        if (previous) previous(sender);
    };
}

void TfmMain::SliderKeyDown(TObject* slider, void (TfmMain::*change)(TObject*)) {
    HookHeldSlider(slider, change);
    heldSliders_[slider].Key = true;
}

void TfmMain::SliderKeyUp(TObject* slider, void (TfmMain::*change)(TObject*)) {
    HookHeldSlider(slider, change);
    heldSliders_[slider].Key = false;
    (this->*change)(slider);
}

void TfmMain::SliderMouseDown(TObject* slider) { heldSliders_[slider].Mouse = true; }

void TfmMain::SliderMouseUp(TObject* slider, void (TfmMain::*change)(TObject*)) {
    heldSliders_[slider].Mouse = false;
    (this->*change)(slider);
}

void TfmMain::ReleaseHeldSliderKeys() {
    std::vector<TObject*> released;
    for (auto& [slider, held] : heldSliders_) {
        if (!held.Key && !held.Mouse) continue;
        held.Key = false;
        held.Mouse = false;
        released.push_back(const_cast<TObject*>(slider));
    }
    for (TObject* slider : released) {
        auto it = heldChange_.find(slider);
        if (it != heldChange_.end()) (this->*it->second)(slider);
    }
}

void TfmMain::SetWorkingStatus(int status) {
    std::string text = WorkingStatusText(status);
    if (text.empty()) text = GetLanguageText("SID_WORK_STATUS") + " : ";
    if (lbWorkingStatus) lbWorkingStatus->SetCaption(text);
    UnitControl->StoreWorkingStatus(static_cast<uint16_t>(status));
    // The unit rewrites its memory before it answers. The link's worker starts waiting as soon
    // as the frame is out, with the time-out it has then: the long one must be in place first.
    SetLinkTimeout(kWorkingStatusTimeoutMs);
    SetLinkCheckLimit(kWorkingStatusCheckLimit);
    SendCmd(CM_MCS_CMD(GetDeviceAddress(), kCmdWorkingStatus, static_cast<uint32_t>(status)), 1);
}
