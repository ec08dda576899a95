#pragma once
// The state of an LED indicator: lit or not, the colours of both states and a bevel. The face
// belongs to the shapes that derive from it.

#include "controls/instrument/iVCLComponent.h"

class TiLed : public TiCustomComponent {
  public:
    explicit TiLed(TComponent* owner = nullptr);

    bool Active() const { return active_; }
    // An unchanged value does nothing. OnRequestEdit may veto the change; an accepted one
    // repaints, then tells OnChangeProtected and OnChange.
    void SetActive(bool value);
    // The same without OnChange (the veto and the protected notice still run).
    void SetActiveNoEvent(bool value);
    TColor ActiveColor() const { return activeColor_; }
    void SetActiveColor(TColor v);
    bool AutoInactiveColor() const { return autoInactiveColor_; }
    void SetAutoInactiveColor(bool v);
    TColor InactiveColor() const { return inactiveColor_; }
    void SetInactiveColor(TColor v);
    TiBevelStyle BevelStyle() const { return bevelStyle_; }
    void SetBevelStyle(TiBevelStyle v);
    // The colour the face shows now.
    TColor StateColor() const;

    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void DoChange();

  private:
    bool active_ = false;
    TiBevelStyle bevelStyle_ = ibsLowered;
    TColor activeColor_ = 0x00FF00;
    bool autoInactiveColor_ = true;
    TColor inactiveColor_ = 0x005500;
};
