/*
 * TRzSpinButtons creates and owns two TRzControlButtons and lays them out stacked or side by side.
 * TRzSpinEdit embeds one pair as buttons_, becomes its focus control and turns the pair's two
 * click events into IncValue and DecValue. Direction, orientation and the glyph properties of the
 * edit simply forward to that pair. The edit has no value field: Value parses Text each time and
 * SetValue clamps and reformats it, so the range and format setters change the visible text at
 * once.
 */
#pragma once
// The spin edit: a framed edit whose text always shows a number with a fixed count of decimals,
// stepped by a pair of arrow buttons inside its right edge, the arrow and page keys and the wheel,
// kept inside Min..Max, with a veto before each step. Numbers are written and read with "."
// whatever the user's locale, so typed values and stored windows read the same everywhere.

#include <functional>
#include <string>

#include "controls/framed/RzButton.h"
#include "controls/framed/RzEdit.h"

// sdUpDown draws up and down arrows and sdLeftRight draws right and left arrows, on the same two
// buttons.
enum TSpinDirection : uint8_t { sdUpDown, sdLeftRight };
// orVertical stacks up-right above down-left; orHorizontal puts down-left on the left and up-right
// on the right.
enum TOrientation : uint8_t { orHorizontal, orVertical };
// Reported by OnButtonClick for button clicks and also for key and wheel steps.
enum TSpinButtonType : uint8_t { sbUp, sbDown };

using TSpinChangingEvent = std::function<void(TObject* Sender, double NewValue, bool& AllowChange)>;
using TSpinButtonEvent = std::function<void(TObject* Sender, TSpinButtonType Button)>;

// Fixed-point text of value with the given decimals, "." as separator; no "-0".
std::string FormatSpinValue(double value, int decimals);
// Reads a number written with "." (leading blanks and a sign allowed); false when the text is
// not entirely a number.
bool ParseSpinValue(const std::string& text, double& value);

// Two arrow buttons that repeat while held.
class TRzSpinButtons : public TWinControl {
  public:
    explicit TRzSpinButtons(TComponent* owner = nullptr);

    TRzControlButton* UpRightButton() const { return upRight_; }
    TRzControlButton* DownLeftButton() const { return downLeft_; }
    TSpinDirection Direction() const { return direction_; }
    virtual void SetDirection(TSpinDirection v);
    TOrientation Orientation() const { return orientation_; }
    virtual void SetOrientation(TOrientation v);
    bool Flat() const { return flat_; }
    virtual void SetFlat(bool v);
    // Read from the up-right button only; SetDelay and SetInitialDelay keep both buttons equal.
    int Delay() const { return upRight_->Delay(); }
    void SetDelay(int v);
    int InitialDelay() const { return upRight_->InitialDelay(); }
    void SetInitialDelay(int v);
    // The control that is focused when a button is pressed; the pointer is cleared when that
    // control is destroyed.
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* c);
    // The buttons' own glyphs; an empty one brings the default arrow back.
    TBitmap* GlyphUpRight() const { return upRight_->Glyph(); }
    virtual void SetGlyphUpRight(const TBitmap& b) { upRight_->SetGlyph(b); }
    TBitmap* GlyphDownLeft() const { return downLeft_->Glyph(); }
    virtual void SetGlyphDownLeft(const TBitmap& b) { downLeft_->SetGlyph(b); }
    int NumGlyphsUpRight() const { return upRight_->NumGlyphs(); }
    virtual void SetNumGlyphsUpRight(int v) { upRight_->SetNumGlyphs(v); }
    int NumGlyphsDownLeft() const { return downLeft_->NumGlyphs(); }
    virtual void SetNumGlyphsDownLeft(int v) { downLeft_->SetNumGlyphs(v); }
    // True while the button holds a non-empty glyph; decides whether the glyph and its frame count
    // are stored.
    bool CustomUpRightGlyph() const { return customUpRightGlyph_; }
    bool CustomDownLeftGlyph() const { return customDownLeftGlyph_; }

    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;

    // Fires once per click, and again on each repeat while the button is held.
    TNotifyEvent OnUpRightClick;
    TNotifyEvent OnDownLeftClick;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // Called twice by the constructor, before ResetGlyphs; the result becomes upRight_ and then
    // downLeft_.
    virtual TRzControlButton* CreateButton();
    virtual void LayoutButtons(int width, int height);
    void ButtonClick(TObject* sender);
    void ButtonMouseDown(TRzControlButton* sender, TMouseButton button);
    virtual void GlyphChanged(TObject* sender);
    void KeyDown(uint16_t& key, TShiftState shift) override;
    // Colour and enabled state go on to both buttons.
    void ColorChanged() override;
    void EnabledChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    void ResetGlyphs();
    // Null until the constructor creates them, which is why the layout, colour and enabled
    // handlers test them first.
    TRzControlButton* upRight_ = nullptr;
    TRzControlButton* downLeft_ = nullptr;
    TSpinDirection direction_ = sdUpDown;
    TOrientation orientation_ = orVertical;
    bool flat_ = false;
    TWinControl* focusControl_ = nullptr;
    bool customUpRightGlyph_ = false;
    bool customDownLeftGlyph_ = false;
};

class TRzSpinEdit : public TRzCustomEdit {
  public:
    explicit TRzSpinEdit(TComponent* owner = nullptr);

    // The embedded pair, created by the constructor and owned by the edit.
    TRzSpinButtons* Buttons() const { return buttons_; }
    // When set, an empty text reads as BlankValue and is left empty on exit.
    bool AllowBlank() const { return allowBlank_; }
    void SetAllowBlank(bool v) { allowBlank_ = v; }
    double BlankValue() const { return blankValue_; }
    void SetBlankValue(double v) { blankValue_ = v; }
    // When off, typing, Backspace, Delete, cut and paste are refused; only the buttons, arrow and
    // page keys and the wheel change the value.
    bool AllowKeyEdit() const { return allowKeyEdit_; }
    void SetAllowKeyEdit(bool v) { allowKeyEdit_ = v; }
    int ButtonWidth() const { return buttonWidth_; }
    virtual void SetButtonWidth(int v);
    // Only takes effect when Min equals Max; any other range is always enforced.
    bool CheckRange() const { return checkRange_; }
    virtual void SetCheckRange(bool v);
    // Kept in 0..255, but the text shows at most 18 decimals.
    int Decimals() const { return decimals_; }
    virtual void SetDecimals(int v);
    TSpinDirection Direction() const { return buttons_->Direction(); }
    void SetDirection(TSpinDirection v) { buttons_->SetDirection(v); }
    TOrientation Orientation() const { return buttons_->Orientation(); }
    virtual void SetOrientation(TOrientation v);
    // Step for the buttons, the arrow keys and the plain wheel.
    double Increment() const { return increment_; }
    void SetIncrement(double v) { increment_ = v; }
    bool IntegersOnly() const { return integersOnly_; }
    virtual void SetIntegersOnly(bool v);
    double Min() const { return min_; }
    virtual void SetMin(double v);
    double Max() const { return max_; }
    virtual void SetMax(double v);
    // Step for Page Up/Page Down and for the wheel with Ctrl held.
    double PageSize() const { return pageSize_; }
    void SetPageSize(double v) { pageSize_ = v; }
    TBitmap* ButtonUpGlyph() const { return buttons_->GlyphUpRight(); }
    void SetButtonUpGlyph(const TBitmap& b) { buttons_->SetGlyphUpRight(b); }
    TBitmap* ButtonDownGlyph() const { return buttons_->GlyphDownLeft(); }
    void SetButtonDownGlyph(const TBitmap& b) { buttons_->SetGlyphDownLeft(b); }
    int ButtonUpNumGlyphs() const { return buttons_->NumGlyphsUpRight(); }
    void SetButtonUpNumGlyphs(int v) { buttons_->SetNumGlyphsUpRight(v); }
    int ButtonDownNumGlyphs() const { return buttons_->NumGlyphsDownLeft(); }
    void SetButtonDownNumGlyphs(int v) { buttons_->SetNumGlyphsDownLeft(v); }
    // Read from the text every time: it is the only storage of the value.
    virtual double Value();
    virtual void SetValue(double v);
    int64_t IntValue();
    void SetIntValue(int64_t v) { SetValue(double(v)); }

    void SetFlatButtons(bool v) override;
    void SetFrameStyle(TFrameStyle v) override;
    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;

    virtual void IncValue(double amount);
    virtual void DecValue(double amount);

    // Receives the unclamped sum of the old value and the step, and may veto by clearing
    // AllowChange.
    TSpinChangingEvent OnChanging;
    TSpinButtonEvent OnButtonClick;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual void ResizeButtons();
    virtual void SetEditRect();
    virtual bool IsValidChar(char key);
    // Clamps to Min..Max unless Min equals Max and CheckRange is off.
    virtual double CheckValue(double v) const;
    virtual bool CanChange(double newValue);
    virtual void DoButtonClick(TSpinButtonType button);
    void GetTextRect(TRect& r) const override;
    void UpdateFrame(bool viaMouse, bool value) override;
    void ReadOnlyChanged() override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoEnter() override;
    void DoExit() override;
    bool DoMouseWheel(TShiftState shift, int delta, const TPoint& pos) override;
    void EnabledChanged() override;
    void ColorChanged() override;
    void FontChanged() override;

  private:
    void StepBy(double amount, TSpinButtonType button);

    TRzSpinButtons* buttons_ = nullptr;
    bool allowKeyEdit_ = false;
    bool allowBlank_ = false;
    double blankValue_ = 0;
    int buttonWidth_ = 17;
    bool checkRange_ = false;
    int decimals_ = 0;
    double increment_ = 1;
    // While true, Decimals is forced to 0 and the point key is refused.
    bool integersOnly_ = true;
    double min_ = 0;
    double max_ = 100;
    double pageSize_ = 10;
};

const TEnumNames& SpinDirectionNames();
const TEnumNames& OrientationNames();
