#pragma once
// The owner-drawn check box of the instrument controls: a sunken white box with a black tick
// and its caption, toggled by a click or the space bar.

#include "controls/instrument/iVCLComponent.h"
#include "platform/ui/StdCtrls.h"

class TiCheckBox : public TiCustomComponent {
  public:
    explicit TiCheckBox(TComponent* owner = nullptr);

    bool Checked() const { return checked_; }
    // Nothing when unchanged; OnRequestEdit ("Checked") may veto; an accepted change repaints,
    // notifies and goes out to the OPC items bound to "Checked".
    void SetChecked(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);

    TNotifyEvent OnChange;
    // Only for changes the user made.
    TNotifyEvent OnChangeUser;

    // Where the last paint put the box and the caption (for tests of the layout).
    const TRect& BoxRect() const { return boxRect_; }
    const TRect& TextRect() const { return textRect_; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual void DoChange();
    void iPaintToCanvas(TCanvas* canvas) override;
    void iDoGotFocus() override;
    void iDoLostFocus() override;
    void iDoKeyDown(uint16_t& key, TShiftState shift) override;
    void iDoKeyUp(uint16_t& key, TShiftState shift) override;
    void iDoMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void iDoMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void TextChanged() override;
    void FontChanged() override;
    void Loaded() override;

  private:
    void DoAutoSize();

    bool mouseDown_ = false;
    bool keyDown_ = false;
    bool doingAutoSize_ = false;
    bool checked_ = false;
    bool autoSize_ = true;
    TAlignment alignment_ = taRightJustify;
    TRect boxRect_, textRect_;
};
