/*
 * Declares the framed edit's interface: plain behaviour flags, and framing and colour properties
 * whose values all sit in one TRzFramedLook record. The getters read look_ directly. Most framing
 * setters are virtual so descendants can react, while three of them store straight into look_
 * inline. The class exposes its property table through ClassInfo/StaticClassInfo, and state
 * changes arrive through the keyboard, mouse, focus and notification overrides. EDBEditError
 * carries a validation handler's message as an exception.
 */
#pragma once
// The framed single-line edit: the standard edit with a custom frame painted over its border,
// background colours by state (focused, disabled, read-only), Enter acting as Tab, an optional
// drop button at its right edge, and a link to a frame controller. The spin edit is the one
// descendant the windows place.

#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzEditFrame.h"
#include "platform/ui/StdCtrls.h"

using TRzValidateErrorEvent = std::function<void(TObject* Sender, std::string& ErrorMsg)>;

class TRzCustomEdit : public TEdit {
  public:
    explicit TRzCustomEdit(TComponent* owner = nullptr);
    ~TRzCustomEdit() override;

    // This is the read-only view of the shared record: the storage tests in FramedLookProps call
    // Look().Owned through it, and the paint helpers take the whole record.
    const TRzFramedLook& Look() const { return look_; }

    TAlignment Alignment() const { return alignment_; }
    virtual void SetAlignment(TAlignment v);
    bool BeepOnInvalidKey() const { return beepOnInvalidKey_; }
    void SetBeepOnInvalidKey(bool v) { beepOnInvalidKey_ = v; }
    bool TabOnEnter() const { return tabOnEnter_; }
    void SetTabOnEnter(bool v) { tabOnEnter_ = v; }
    bool TextHintVisibleOnFocus() const { return textHintVisibleOnFocus_; }
    void SetTextHintVisibleOnFocus(bool v) { textHintVisibleOnFocus_ = v; }

    // Read-only hides the drop button and shows the read-only colour.
    void SetReadOnly(bool v);
    virtual bool IsReadOnly() const { return ReadOnly(); }

    TColor DisabledColor() const { return look_.DisabledColor; }
    virtual void SetDisabledColor(TColor v);
    TColor FocusColor() const { return look_.FocusColor; }
    virtual void SetFocusColor(TColor v);
    TColor ReadOnlyColor() const { return look_.ReadOnlyColor; }
    virtual void SetReadOnlyColor(TColor v);
    // This only matters while the edit is focused: TRzFramedLook::StateColor then shows
    // ReadOnlyColor instead of FocusColor for a read-only edit.
    bool ReadOnlyColorOnFocus() const { return look_.ReadOnlyColorOnFocus; }
    void SetReadOnlyColorOnFocus(bool v) { look_.ReadOnlyColorOnFocus = v; }
    bool FlatButtons() const { return look_.FlatButtons; }
    virtual void SetFlatButtons(bool v);
    TColor FlatButtonColor() const { return look_.FlatButtonColor; }
    void SetFlatButtonColor(TColor v) { look_.FlatButtonColor = v; }
    TColor FrameColor() const { return look_.FrameColor; }
    virtual void SetFrameColor(TColor v);
    TColor FrameHotColor() const { return look_.FrameHotColor; }
    virtual void SetFrameHotColor(TColor v);
    TFrameStyle FrameHotStyle() const { return look_.FrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle v);
    TSides FrameSides() const { return look_.FrameSides; }
    virtual void SetFrameSides(TSides v);
    TFrameStyle FrameStyle() const { return look_.FrameStyle; }
    virtual void SetFrameStyle(TFrameStyle v);
    bool FrameHotTrack() const { return look_.FrameHotTrack; }
    virtual void SetFrameHotTrack(bool v);
    bool FrameVisible() const { return look_.FrameVisible; }
    virtual void SetFrameVisible(bool v);
    TFramingPreference FramingPreference() const { return look_.FramingPreference; }
    virtual void SetFramingPreference(TFramingPreference v);
    TRzFrameController* FrameController() const { return look_.FrameController; }
    virtual void SetFrameController(TRzFrameController* v);
    // TRzFrameController::ApplyToControl looks this set up under the property name
    // FrameControllerNotifications and writes only the settings whose bit is set, and Look().Owned
    // tests the same set.
    TRzFrameControllerNotifications FrameControllerNotifications() const {
        return look_.Notifications;
    }
    void SetFrameControllerNotifications(TRzFrameControllerNotifications v) {
        look_.Notifications = v;
    }
    // This is true only for fpXPThemes with themes enabled, and PaintFramedLook then draws no
    // custom frame.
    bool UseThemes() const { return look_.UseThemes(); }

    // The drop button: wanted, and shown (not while read-only).
    bool DropButtonVisible() const { return dropButtonVisible_; }
    virtual void SetDropButtonVisible(bool v);
    bool ShowDropButton() const { return showDropButton_; }
    TButtonState ButtonState() const { return buttonState_; }
    bool DroppedDown() const { return droppedDown_; }

    // Raises the validation handler's message; an empty message is the standard error.
    virtual void ValidateError();

    // The handler gets the message by reference, so it can change the text before it is raised.
    TRzValidateErrorEvent OnValidateError;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual void UpdateColors();
    virtual void UpdateFrame(bool viaMouse, bool value);
    virtual void RepaintFrame();
    // The default is the whole client rectangle; because it is virtual, a descendant can return a
    // smaller one.
    virtual void GetTextRect(TRect& r) const { r = ClientRect(); }
    virtual void DrawDropButton(TCanvas* canvas, TRect r);
    virtual void ReadOnlyChanged();
    virtual void SetButtonState(TButtonState s);
    virtual void SetShowDropButton(bool v);
    virtual void DoDropDown();
    virtual void DoCloseUp();
    virtual void PaintOverlay(TCanvas* canvas);
    void InvalidKeyBeep() const;
    // The drop button's column (empty when it is not shown).
    TRect DropButtonRect() const;
    void DropButtonClick();

    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoEnter() override;
    void DoExit() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void EnabledChanged() override;
    void ColorChanged() override;
    void ParentColorChanged() override;
    void Notification(TComponent* component, TOperation operation) override;
    bool WantsKey(uint16_t key, TShiftState shift) const override;

    // Holds every frame and colour setting, plus InControl and OverControl; either one being true
    // makes Hot() true, which drives hot tracking and the flat button.
    TRzFramedLook look_;
    // Starts null.
    TRzFrameOverlay* overlay_ = nullptr;

  private:
    TAlignment alignment_ = taLeftJustify;
    // Enter-as-Tab starts off, while the invalid-key beep below starts on.
    bool tabOnEnter_ = false;
    bool beepOnInvalidKey_ = true;
    bool textHintVisibleOnFocus_ = false;
    bool dropButtonVisible_ = false;
    bool showDropButton_ = false;
    bool droppedDown_ = false;
    TButtonState buttonState_ = bsUp;
};

// Thrown with a validation handler's message.
class EDBEditError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
