/*
 * Holds the lit state, colours and bevel of an LED; painting is left to derived shapes that read
 * StateColor. Every setter ignores an unchanged value and calls BackGroundChange to repaint.
 * SetActive first asks OnRequestEdit, which can veto by clearing canEdit, then repaints and
 * notifies through DoChange. SetActiveNoEvent detaches OnChange around SetActive and puts it back
 * even when SetActive throws.
 */
#include "controls/instrument/iLed.h"

#include "controls/instrument/iDraw.h"

const TClassInfo& TiLed::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiLed>("TiLed")
            .Inherit<TiVCLComponent>(TiVCLComponent::StaticClassInfo())
            .Bool("Active", &TiLed::Active, &TiLed::SetActive, false)
            .Color("ActiveColor", &TiLed::ActiveColor, &TiLed::SetActiveColor, 0x00FF00)
            .Bool("AutoInactiveColor", &TiLed::AutoInactiveColor, &TiLed::SetAutoInactiveColor,
                  true)
            .Color("InactiveColor", &TiLed::InactiveColor, &TiLed::SetInactiveColor, 0x005500)
            .Enum("BevelStyle", &TiLed::BevelStyle, &TiLed::SetBevelStyle, BevelStyleNames(),
                  ibsLowered)
            .Event("OnChange", &TiLed::OnChange)
            .Build();
    return info;
}
const TClassInfo& TiLed::ClassInfo() const { return StaticClassInfo(); }

// The default size is 20 x 20 at the current position.
TiLed::TiLed(TComponent* owner) : TiCustomComponent(owner) { SetBounds(Left(), Top(), 20, 20); }

void TiLed::SetActive(bool value) {
    if (value == active_) return;
    // canEdit starts true, so without a handler the change is accepted.
    bool canEdit = true;
    if (OnRequestEdit) OnRequestEdit(this, "Active", canEdit);
    if (!canEdit) return;
    active_ = value;
    BackGroundChange();
    DoChange();
}

void TiLed::SetActiveNoEvent(bool value) {
    // OnChange is moved out and nulled so DoChange skips it; it is restored on both the normal and
    // the exception path.
    TNotifyEvent kept = std::move(OnChange);
    OnChange = nullptr;
    try {
        SetActive(value);
    } catch (...) {
        OnChange = std::move(kept);
        throw;
    }
    OnChange = std::move(kept);
}

void TiLed::DoChange() {
    // OnChangeProtected hears of the change before the public OnChange.
    if (OnChangeProtected) OnChangeProtected(this, "Active");
    if (OnChange) OnChange(this);
}

void TiLed::SetActiveColor(TColor v) {
    if (v == activeColor_) return;
    activeColor_ = v;
    BackGroundChange();
}

void TiLed::SetAutoInactiveColor(bool v) {
    if (v == autoInactiveColor_) return;
    autoInactiveColor_ = v;
    BackGroundChange();
}

void TiLed::SetInactiveColor(TColor v) {
    if (v == inactiveColor_) return;
    inactiveColor_ = v;
    BackGroundChange();
}

void TiLed::SetBevelStyle(TiBevelStyle v) {
    if (v == bevelStyle_) return;
    bevelStyle_ = v;
    BackGroundChange();
}

// With the default active colour 0x00FF00, dividing by 3 gives 0x005500, the default
// InactiveColor, so turning AutoInactiveColor off alone leaves the look unchanged.
TColor TiLed::StateColor() const {
    if (active_) return activeColor_;
    // The automatic unlit colour divides the stored bytes as they are, a system colour too.
    return autoInactiveColor_ ? DivideColorBytes(activeColor_, 3) : inactiveColor_;
}
