/*
 * Formats and parses the spin edit's numbers, wires up the button pair and builds the edit around
 * it. TRzSpinButtons creates two repeat-click buttons, lays them out and forwards their clicks to
 * OnUpRightClick and OnDownLeftClick. TRzSpinEdit hooks those events to IncValue and DecValue, and
 * its keys and the wheel call the same pair. Every step goes through StepBy: read Value() from the
 * text, ask OnChanging, then SetValue, which clamps with CheckValue and writes the text back with
 * FormatSpinValue. The range and format setters rewrite the text through the same
 * SetValue(Value()) round trip, and each class ends with a StaticClassInfo table of its stored
 * properties.
 */
#include "controls/framed/RzSpnEdt.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "controls/framed/RzCommon.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditAccess.h"

// ---- numbers ----------------------------------------------------------------------------------

std::string FormatSpinValue(double value, int decimals) {
    // NaN and infinities are written as 0, so the text stays a number that ParseSpinValue reads
    // back.
    if (!std::isfinite(value)) value = 0;
    // 400 chars covers the widest finite double in fixed form: about 309 integer digits, a sign, a
    // point and at most 18 decimals. If to_chars still fails, the string comes out empty.
    char buf[400];
    // Precision is clamped to 0..18 here even though Decimals accepts up to 255, so a Decimals of
    // 20 shows 18 places.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                           std::clamp(decimals, 0, 18));
    std::string s(buf, r.ec == std::errc() ? r.ptr : buf);
    // A value that rounds to zero shows no sign.
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

namespace {

// General form with 15 significant digits, used only by Value() to refill an empty text with Min;
// 0 gives "0" and 2.5 gives "2.5".
std::string FormatGeneral(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return std::string(buf, r.ptr);
}

// Halves go to the even neighbour.
double RoundHalfEven(double v) { return std::nearbyint(v); }

}  // namespace

// Worked cases: " +12.5" gives 12.5; "12 " fails because the trailing blank is left over; "1e3"
// fails because fixed form stops at 'e'; "+-3" fails. On failure value is left untouched.
bool ParseSpinValue(const std::string& text, double& value) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // from_chars refuses a leading '+', so it is stepped over here; a '-' right after it is
    // rejected so "+-3" cannot pass as negative.
    bool plus = *first == '+';
    if (plus) ++first;
    if (first == last || (plus && *first == '-')) return false;
    double v = 0;
    auto r = std::from_chars(first, last, v, std::chars_format::fixed);
    // The whole rest of the text must be consumed; a result out of double's range also fails.
    if (r.ec != std::errc() || r.ptr != last) return false;
    value = v;
    return true;
}

namespace {

// An empty glyph is stored as no bytes at all.
std::vector<uint8_t> GlyphBytes(const TBitmap* b) {
    return b->Empty() ? std::vector<uint8_t>() : b->SaveToBytes();
}

// Rebuilds a bitmap from stored bytes in a temporary and hands it to use; the bitmap lives only
// for that call.
template <class F>
void WithGlyph(const std::vector<uint8_t>& bytes, F use) {
    TBitmap b;
    LoadBitmapFromStream(b, bytes);
    use(b);
}

}  // namespace

// ---- button pair ------------------------------------------------------------------------------

const TEnumNames& SpinDirectionNames() {
    // Built once on the first call; each string is the stored spelling of its value.
    static const TEnumNames n = {{"sdUpDown", sdUpDown}, {"sdLeftRight", sdLeftRight}};
    return n;
}
const TEnumNames& OrientationNames() {
    static const TEnumNames n = {{"orHorizontal", orHorizontal}, {"orVertical", orVertical}};
    return n;
}

TRzSpinButtons::TRzSpinButtons(TComponent* owner) : TWinControl(owner) {
    // The pair neither hosts child controls dropped on it nor takes a caption.
    controlStyle_ &= ~(csAcceptsControls | csSetCaption);
    // Up-right is created first; ResetGlyphs then runs with both buttons in place so each gets its
    // default arrow. The default 16 x 25 size gives buttons 12 and 13 pixels high in the vertical
    // layout.
    upRight_ = CreateButton();
    downLeft_ = CreateButton();
    ResetGlyphs();
    SetBounds(Left(), Top(), 16, 25);
}

TRzControlButton* TRzSpinButtons::CreateButton() {
    // Each button is owned by and drawn inside the pair; its click, press and glyph-change events
    // come back here with the button as sender.
    auto* b = new TRzControlButton(this);
    b->SetParent(this);
    b->OnClick = [this](TObject* sender) { ButtonClick(sender); };
    b->OnMouseDown = [this, b](TObject*, TMouseButton button, TShiftState, int, int) {
        ButtonMouseDown(b, button);
    };
    // While held, the button keeps clicking, so each repeat steps the value again; each image
    // holds two glyph frames.
    b->SetRepeatClicks(true);
    b->OnGlyphChange = [this](TObject* sender) { GlyphChanged(sender); };
    b->SetNumGlyphs(2);
    return b;
}

void TRzSpinButtons::ResetGlyphs() {
    // Empty glyphs let GlyphChanged, hooked to OnGlyphChange, fall back to the arrow styles that
    // match direction_.
    upRight_->SetGlyph(TBitmap());
    downLeft_->SetGlyph(TBitmap());
}

void TRzSpinButtons::GlyphChanged(TObject* sender) {
    // Any sender other than upRight_ is treated as the down-left button.
    bool up = sender == upRight_;
    TRzControlButton* b = up ? upRight_ : downLeft_;
    if (!b) return;  // the first button's glyph reset runs before the second exists
    // A custom glyph turns off the drawn arrow (cbsNone); otherwise the arrow follows direction_:
    // up/down for sdUpDown, right/left for sdLeftRight. The stored flag decides whether the glyph
    // is written to the description.
    bool custom = !b->Glyph()->Empty();
    if (custom)
        b->SetStyle(cbsNone);
    else if (up)
        b->SetStyle(direction_ == sdUpDown ? cbsUp : cbsRight);
    else
        b->SetStyle(direction_ == sdUpDown ? cbsDown : cbsLeft);
    (up ? customUpRightGlyph_ : customDownLeftGlyph_) = custom;
    b->Invalidate();
}

void TRzSpinButtons::LayoutButtons(int w, int h) {
    // Skipped while loading, because Loaded lays out once with the final size, and skipped until
    // both buttons exist.
    if (IsLoading() || !upRight_ || !downLeft_) return;
    if (orientation_ == orVertical) {
        // Odd sizes give the extra pixel to the second part: height 25 gives 12 for up and 13 for
        // down; horizontally, width 33 gives 16 for down-left and 17 for up-right.
        upRight_->SetBounds(0, 0, w, h / 2);
        downLeft_->SetBounds(0, h / 2, w, h - h / 2);
    } else {
        downLeft_->SetBounds(0, 0, w / 2, h);
        upRight_->SetBounds(w / 2, 0, w - w / 2, h);
    }
}

void TRzSpinButtons::SetBounds(int left, int top, int width, int height) {
    // The buttons are laid out for the new size before the base class applies it.
    LayoutButtons(width, height);
    TWinControl::SetBounds(left, top, width, height);
}

void TRzSpinButtons::Loaded() {
    TWinControl::Loaded();
    LayoutButtons(Width(), Height());
}

void TRzSpinButtons::SetDirection(TSpinDirection v) {
    if (v == direction_) return;
    direction_ = v;
    // Clears both glyphs, custom ones included, so the arrows are picked again for the new
    // direction.
    ResetGlyphs();
    Invalidate();
}

void TRzSpinButtons::SetOrientation(TOrientation v) {
    if (v == orientation_) return;
    orientation_ = v;
    // Outside loading each button keeps its width: going vertical halves the pair (32 → 16) and
    // going horizontal doubles it (16 → 32); an odd width loses a pixel when halved. While
    // loading, the width is taken as stored.
    if (!IsLoading()) SetWidth(v == orVertical ? Width() / 2 : Width() * 2);
    LayoutButtons(Width(), Height());
    Invalidate();
}

void TRzSpinButtons::SetFlat(bool v) {
    if (v == flat_) return;
    flat_ = v;
    upRight_->SetFlat(v);
    downLeft_->SetFlat(v);
}

// Both buttons repeat at the same rate; Delay() reads it back from up-right only.
void TRzSpinButtons::SetDelay(int v) {
    upRight_->SetDelay(v);
    downLeft_->SetDelay(v);
}

void TRzSpinButtons::SetInitialDelay(int v) {
    upRight_->SetInitialDelay(v);
    downLeft_->SetInitialDelay(v);
}

void TRzSpinButtons::SetFocusControl(TWinControl* c) {
    // The free notification lets Notification clear focusControl_ when that control is destroyed;
    // the old control's notification is dropped first.
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = c;
    if (c) c->FreeNotification(this);
}

void TRzSpinButtons::ColorChanged() {
    TWinControl::ColorChanged();
    // Guarded for calls made before both buttons exist.
    if (!upRight_ || !downLeft_) return;
    upRight_->SetColor(Color());
    downLeft_->SetColor(Color());
}

void TRzSpinButtons::EnabledChanged() {
    TWinControl::EnabledChanged();
    if (!upRight_ || !downLeft_) return;
    upRight_->SetEnabled(Enabled());
    downLeft_->SetEnabled(Enabled());
}

void TRzSpinButtons::ButtonClick(TObject* sender) {
    if (sender == upRight_) {
        if (OnUpRightClick) OnUpRightClick(this);
    } else if (OnDownLeftClick) {
        OnDownLeftClick(this);
    }
}

void TRzSpinButtons::ButtonMouseDown(TRzControlButton* sender, TMouseButton button) {
    // Only the left mouse button counts as a press.
    if (button != mbLeft) return;
    // A press that cannot bring the focus along (a validating control kept it) is no press:
    // stepping the value behind the user's back would defeat that validation.
    auto bringFocus = [sender](TWinControl* c) {
        c->SetFocus();
        if (!c->Focused()) sender->AbortPress();
    };
    // A focus control that is not a tab stop, cannot take focus or already has it is left alone,
    // and the press goes ahead. Without a focus control, the pair itself takes focus under the
    // same tests.
    if (focusControl_) {
        if (focusControl_->TabStop() && focusControl_->CanFocus() && !focusControl_->Focused())
            bringFocus(focusControl_);
    } else if (TabStop() && !Focused() && CanFocus()) {
        bringFocus(this);
    }
}

void TRzSpinButtons::KeyDown(uint16_t& key, TShiftState shift) {
    // Up and Down click the matching button; the key is not consumed and still reaches the base
    // handler. Left and Right are not handled, whatever the direction.
    if (key == VK_UP) upRight_->Click();
    if (key == VK_DOWN) downLeft_->Click();
    TWinControl::KeyDown(key, shift);
}

void TRzSpinButtons::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // Clearing the pointer keeps ButtonMouseDown from reaching a destroyed control.
    if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

const TClassInfo& TRzSpinButtons::StaticClassInfo() {
    using B = TRzSpinButtons;
    // Built once. Glyphs and their frame counts are stored only when custom glyphs are set, so
    // default arrows leave nothing in the description; the Picture entries move glyphs as bytes
    // through GlyphBytes and WithGlyph.
    static const TClassInfo info =
        TClassBuilder<B>("TRzSpinButtons")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Int("Delay", &B::Delay, &B::SetDelay, 100)
            .Int("InitialDelay", &B::InitialDelay, &B::SetInitialDelay, 400)
            .Enum("Direction", &B::Direction, &B::SetDirection, SpinDirectionNames(), sdUpDown)
            .Bool("Flat", &B::Flat, &B::SetFlat, false)
            .Enum("Orientation", &B::Orientation, &B::SetOrientation, OrientationNames(),
                  orVertical)
            .Picture(
                "GlyphUpRight", [](B& b) { return GlyphBytes(b.GlyphUpRight()); },
                [](B& b, const std::vector<uint8_t>& v) {
                    WithGlyph(v, [&](const TBitmap& g) { b.SetGlyphUpRight(g); });
                })
            .StoredIf([](B& b) { return b.CustomUpRightGlyph(); })
            .Picture(
                "GlyphDownLeft", [](B& b) { return GlyphBytes(b.GlyphDownLeft()); },
                [](B& b, const std::vector<uint8_t>& v) {
                    WithGlyph(v, [&](const TBitmap& g) { b.SetGlyphDownLeft(g); });
                })
            .StoredIf([](B& b) { return b.CustomDownLeftGlyph(); })
            .Int("NumGlyphsUpRight", &B::NumGlyphsUpRight, &B::SetNumGlyphsUpRight, 2)
            .StoredIf([](B& b) { return b.CustomUpRightGlyph(); })
            .Int("NumGlyphsDownLeft", &B::NumGlyphsDownLeft, &B::SetNumGlyphsDownLeft, 2)
            .StoredIf([](B& b) { return b.CustomDownLeftGlyph(); })
            .Event("OnUpRightClick", &B::OnUpRightClick)
            .Event("OnDownLeftClick", &B::OnDownLeftClick)
            .Build();
    return info;
}
const TClassInfo& TRzSpinButtons::ClassInfo() const { return StaticClassInfo(); }

// ---- spin edit --------------------------------------------------------------------------------

TRzSpinEdit::TRzSpinEdit(TComponent* owner) : TRzCustomEdit(owner) {
    // The buttons live inside the edit, which is their focus control, so pressing one focuses the
    // edit first. They are created before SetWidth so the resize that follows can place them.
    buttons_ = new TRzSpinButtons(this);
    buttons_->SetParent(this);
    buttons_->SetBounds(0, 0, 17, 17);
    buttons_->SetFocusControl(this);
    buttons_->OnUpRightClick = [this](TObject*) { IncValue(increment_); };
    buttons_->OnDownLeftClick = [this](TObject*) { DecValue(increment_); };
    controlStyle_ &= ~csSetCaption;
    SetAlignment(taRightJustify);
    SetWidth(47);
    // Writes "0" into the text, which is the only place the value is kept.
    SetValue(0);
}

void TRzSpinEdit::SetBounds(int left, int top, int width, int height) {
    TRzCustomEdit::SetBounds(left, top, width, height);
    // The guard covers calls made before the constructor creates buttons_.
    if (buttons_) ResizeButtons();
}

void TRzSpinEdit::Loaded() {
    TRzCustomEdit::Loaded();
    ResizeButtons();
}

void TRzSpinEdit::ResizeButtons() {
    // Skipped while loading; Loaded calls this again once the final size is known.
    if (IsLoading() || !buttons_) return;
    int line = FontLineHeight(*Font());
    // An edit shorter than one text line is grown to that height. SetHeight comes back here
    // through SetBounds and places the buttons on that pass, so this pass stops.
    if (Height() < line) {
        SetHeight(line);  // comes back here
        return;
    }
    int w = buttons_->Width();
    // Inside the edit's two-pixel border, at its right edge.
    buttons_->SetBounds(Width() - w - 2, 2, w, Height() - 4);
    SetEditRect();
}

void TRzSpinEdit::SetEditRect() {
    // Read-only hides the buttons (see ReadOnlyChanged), so the text gets the full width.
    // Otherwise the right margin reserves the buttons plus 2 pixels, the same amount GetTextRect
    // takes off.
    if (IsReadOnly()) {
        EditSetTextMargins(*this, 0, 0);
        return;
    }
    if (IsLoading() || !buttons_) return;
    EditSetTextMargins(*this, 0, buttons_->Width() + 2);
}

void TRzSpinEdit::GetTextRect(TRect& r) const {
    r = ClientRect();
    if (!IsReadOnly()) r.Right -= buttons_->Width() + 2;
}

void TRzSpinEdit::SetButtonWidth(int v) {
    if (v == buttonWidth_) return;
    // Negative widths become 0. Horizontally the pair holds two buttons side by side, so it is
    // twice as wide.
    buttonWidth_ = std::max(0, v);
    buttons_->SetWidth(Orientation() == orVertical ? buttonWidth_ : 2 * buttonWidth_);
    ResizeButtons();
    Invalidate();
}

void TRzSpinEdit::SetOrientation(TOrientation v) {
    // No equality test here: TRzSpinButtons::SetOrientation ignores an unchanged value, and
    // ResizeButtons then puts the pair back at the right edge.
    buttons_->SetOrientation(v);
    ResizeButtons();
    Invalidate();
}

void TRzSpinEdit::SetFlatButtons(bool v) {
    TRzCustomEdit::SetFlatButtons(v);
    buttons_->SetFlat(v);
    ResizeButtons();
}

void TRzSpinEdit::SetFrameStyle(TFrameStyle v) {
    TRzCustomEdit::SetFrameStyle(v);
    ResizeButtons();
}

void TRzSpinEdit::SetCheckRange(bool v) {
    if (v == checkRange_) return;
    checkRange_ = v;
    // Rewrites the text through CheckValue so the new rule shows at once.
    SetValue(Value());
}

void TRzSpinEdit::SetDecimals(int v) {
    v = std::clamp(v, 0, 255);
    if (v == decimals_) return;
    decimals_ = v;
    // Reformats the text with the new count of decimals.
    SetValue(Value());
}

void TRzSpinEdit::SetIntegersOnly(bool v) {
    if (v == integersOnly_) return;
    integersOnly_ = v;
    if (v) {
        decimals_ = 0;
        // Turning this on drops the decimals and rounds halves to even: 2.5 becomes 2 and 3.5
        // becomes 4. Turning it off leaves the text as it is.
        SetValue(RoundHalfEven(Value()));
    }
}

void TRzSpinEdit::SetMin(double v) {
    if (v == min_) return;
    min_ = v;
    // Keeps min <= max by raising max: setting min to 150 with max 100 makes both 150.
    if (v > max_) max_ = v;
    SetValue(Value());
    Invalidate();
}

void TRzSpinEdit::SetMax(double v) {
    if (v == max_) return;
    max_ = v;
    // Lowers min along with max: setting max to -5 with min 0 makes both -5. The negated test is
    // also true for NaN.
    if (!(v >= min_)) min_ = v;
    SetValue(Value());
    Invalidate();
}

double TRzSpinEdit::CheckValue(double v) const {
    // A range is enforced whenever Min and Max differ, whatever CheckRange says; CheckRange
    // matters only when they are equal. With Min = Max = 0, CheckRange off lets any value through,
    // and CheckRange on turns every value into 0.
    if (max_ != min_ || checkRange_) {
        if (v < min_) return min_;
        if (v > max_) return max_;
    }
    return v;
}

double TRzSpinEdit::Value() {
    std::string text = Text();
    // Reading can change the text: unless blanks are allowed, an empty text is refilled with Min
    // in general form, bypassing CheckValue and Decimals.
    if (text.empty()) {
        if (allowBlank_) return blankValue_;
        text = FormatGeneral(min_);
        TEdit::SetText(text);
    }
    double v;
    // Text that is not entirely a number, such as "12a" or "1e3", reads as Min.
    return ParseSpinValue(text, v) ? v : min_;
}

void TRzSpinEdit::SetValue(double v) {
    // The selection and caret are read before the text is replaced.
    bool noSelection = SelLength() == 0;
    int caret = SelStart();
    size_t oldLength = Text().size();
    // Whatever is set here is clamped and formatted; 150 with Max 100 and 1 decimal becomes
    // "100.0".
    TEdit::SetText(FormatSpinValue(CheckValue(v), decimals_));
    // With a selected range, or with no parent, the caret is left wherever the text change put it.
    if (!noSelection || !Parent()) return;
    size_t newLength = Text().size();
    // The caret keeps its place among the digits as the text grows or shrinks by one.
    if (newLength > oldLength) ++caret;
    if (newLength < oldLength) --caret;
    // With the caret after "99" (position 2), stepping to 100 moves it to 3. Any growth or
    // shrinkage moves the caret by exactly one, and the result is clamped to the text.
    SetSelStart(std::clamp(caret, 0, int(newLength)));
}

// Halves round to even, so 2.5 gives 2.
int64_t TRzSpinEdit::IntValue() { return int64_t(RoundHalfEven(Value())); }

bool TRzSpinEdit::CanChange(double newValue) {
    bool allow = true;
    // A handler may clear allow to veto the change; with no handler every change goes through.
    if (OnChanging) OnChanging(this, newValue, allow);
    return allow;
}

void TRzSpinEdit::DoButtonClick(TSpinButtonType button) {
    if (OnButtonClick) OnButtonClick(this, button);
}

void TRzSpinEdit::StepBy(double amount, TSpinButtonType button) {
    // Read-only refuses the step with a beep before OnChanging is asked; buttons, keys and the
    // wheel all come through here.
    if (IsReadOnly()) {
        InvalidKeyBeep();
        return;
    }
    // The sum is not clamped yet: stepping by 1 at Max 100 asks OnChanging about 101, and SetValue
    // then keeps 100.
    double n = Value() + amount;
    if (!CanChange(n)) return;
    SetValue(n);
    // OnButtonClick fires after the text changes, even when clamping kept the same value, and also
    // for key and wheel steps. A vetoed step fires nothing.
    DoButtonClick(button);
}

void TRzSpinEdit::IncValue(double amount) { StepBy(amount, sbUp); }
void TRzSpinEdit::DecValue(double amount) { StepBy(-amount, sbDown); }

bool TRzSpinEdit::IsValidChar(char key) {
    unsigned char k = static_cast<unsigned char>(key);
    std::string text = Text();
    bool isDecimal = key == '.' && !integersOnly_;
    // Accepted here: digits, signs, the point unless IntegersOnly is set, and control characters
    // other than Enter, so editing keys pass.
    bool valid = (key >= '0' && key <= '9') || key == '+' || key == '-' || isDecimal ||
                 (k < 32 && key != '\r');
    if (key == '.' && integersOnly_) valid = false;
    // A second point is refused unless the selection about to be replaced contains the first one.
    if (isDecimal) {
        valid = text.find('.') == std::string::npos ||
                (SelLength() > 0 && SelText().find('.') != std::string::npos);
    }
    // A sign may go only at the start of a text that has no sign, or replace the whole text; an
    // empty text counts as wholly selected.
    if (key == '+' || key == '-') {
        bool noSign = text.find_first_of("+-") == std::string::npos;
        valid = (SelStart() == 0 && noSign) || SelLength() == int(text.size());
    }
    // Without key editing, only control characters other than Backspace pass, such as Ctrl+C;
    // bytes from 128 up count as printable and are refused.
    if (!allowKeyEdit_ && (key == '\b' || k >= 32)) valid = false;
    return valid;
}

void TRzSpinEdit::KeyPress(char& key) {
    // The base handler runs first and may already have swallowed the key by setting it to 0.
    TRzCustomEdit::KeyPress(key);
    if (key != 0 && !IsValidChar(key)) {
        key = 0;
        InvalidKeyBeep();
    }
}

void TRzSpinEdit::KeyDown(uint16_t& key, TShiftState shift) {
    TRzCustomEdit::KeyDown(key, shift);
    // Ctrl+X, Ctrl+V, Shift+Delete and Shift+Insert are cut and paste; they are dropped silently
    // when the text may not be edited.
    bool cutOrPaste = ((shift & ssCtrl) && (key == 'X' || key == 'V')) ||
                      ((shift & ssShift) && (key == VK_INSERT || key == VK_DELETE));
    if (cutOrPaste && (!allowKeyEdit_ || IsReadOnly())) {
        key = 0;
        return;
    }
    // A plain Delete is refused with a beep; its key becomes 0 and falls to the default case
    // below.
    if (!allowKeyEdit_ && key == VK_DELETE) {
        key = 0;
        InvalidKeyBeep();
    }
    // Page keys step by PageSize and the arrows by Increment. Handled keys are consumed so the
    // caret does not move; other keys pass through untouched.
    switch (key) {
        case VK_PRIOR:
            IncValue(pageSize_);
            break;
        case VK_NEXT:
            DecValue(pageSize_);
            break;
        case VK_UP:
            IncValue(increment_);
            break;
        case VK_DOWN:
            DecValue(increment_);
            break;
        default:
            return;
    }
    key = 0;
}

bool TRzSpinEdit::DoMouseWheel(TShiftState shift, int delta, const TPoint& pos) {
    bool handled = false;
    // A handler that sets handled takes over the wheel completely.
    if (OnMouseWheel) OnMouseWheel(this, shift, delta, pos, handled);
    if (handled) return true;
    if (delta < 0 && OnMouseWheelDown) OnMouseWheelDown(this, shift, pos, handled);
    if (delta > 0 && OnMouseWheelUp) OnMouseWheelUp(this, shift, pos, handled);
    // Ctrl makes the wheel step by a page; a zero delta steps nothing. The wheel is reported as
    // handled in every case.
    double step = (shift & ssCtrl) ? pageSize_ : increment_;
    if (delta > 0) IncValue(step);
    if (delta < 0) DecValue(step);
    return true;
}

void TRzSpinEdit::DoEnter() {
    TRzCustomEdit::DoEnter();
    // The margins are reapplied when focus arrives and when it leaves.
    SetEditRect();
}

void TRzSpinEdit::DoExit() {
    TRzCustomEdit::DoExit();
    SetEditRect();
    // With AllowBlank an empty text stays empty. Anything else is normalised: "  +7" becomes "7",
    // "3.14159" with 2 decimals becomes "3.14", and unreadable or empty text becomes Min.
    if (allowBlank_ && Text().empty()) return;
    double v;
    SetValue(ParseSpinValue(Text(), v) ? v : min_);
}

void TRzSpinEdit::UpdateFrame(bool viaMouse, bool value) {
    TRzCustomEdit::UpdateFrame(viaMouse, value);
    if (!FlatButtons() || !buttons_) return;
    // Flat buttons take FlatButtonColor while hot (value is true or the pointer is inside), and
    // the edit's colour otherwise.
    bool hot = value || look_.InControl;
    buttons_->SetColor(hot ? look_.FlatButtonColor : Color());
}

void TRzSpinEdit::ReadOnlyChanged() {
    TRzCustomEdit::ReadOnlyChanged();
    // Read-only hides the buttons and gives their space back to the text.
    buttons_->SetVisible(!IsReadOnly());
    SetEditRect();
    ResizeButtons();
}

void TRzSpinEdit::EnabledChanged() {
    TRzCustomEdit::EnabledChanged();
    SetEditRect();
    buttons_->SetEnabled(Enabled());
    // Flat buttons go back to the edit's colour, dropping any hot colour.
    if (FlatButtons()) buttons_->SetColor(Color());
}

void TRzSpinEdit::ColorChanged() {
    TRzCustomEdit::ColorChanged();
    if (buttons_) buttons_->SetColor(Color());
}

void TRzSpinEdit::FontChanged() {
    TRzCustomEdit::FontChanged();
    if (!buttons_) return;
    // The margins are reapplied for the new font.
    SetEditRect();
    buttons_->SetEnabled(Enabled());
}

const TClassInfo& TRzSpinEdit::StaticClassInfo() {
    using S = TRzSpinEdit;
    // Float entries carry no default here, so Increment and PageSize are stored only when they
    // differ from 1 and 10. The glyph entries are stored only for custom glyphs, as reported by
    // the embedded button pair.
    static const TClassInfo info =
        TClassBuilder<S>("TRzSpinEdit")
            .Inherit<TRzCustomEdit>(TRzCustomEdit::StaticClassInfo())
            .Creatable()
            .Enum("Alignment", &S::Alignment, &S::SetAlignment, AlignmentNames(), taRightJustify)
            .Bool("AllowBlank", &S::AllowBlank, &S::SetAllowBlank, false)
            .Float("BlankValue", &S::BlankValue, &S::SetBlankValue)
            .Bool("AllowKeyEdit", &S::AllowKeyEdit, &S::SetAllowKeyEdit, false)
            .Int("ButtonWidth", &S::ButtonWidth, &S::SetButtonWidth, 17)
            .Bool("CheckRange", &S::CheckRange, &S::SetCheckRange, false)
            .Int("Decimals", &S::Decimals, &S::SetDecimals, 0)
            .Enum("Direction", &S::Direction, &S::SetDirection, SpinDirectionNames(), sdUpDown)
            .Color("FlatButtonColor", &S::FlatButtonColor, &S::SetFlatButtonColor, clBtnFace)
            .Float("Increment", &S::Increment, &S::SetIncrement)
            .StoredIf([](S& s) { return s.Increment() != 1; })
            .Bool("IntegersOnly", &S::IntegersOnly, &S::SetIntegersOnly, true)
            .Float("Max", &S::Max, &S::SetMax)
            .Float("Min", &S::Min, &S::SetMin)
            .Enum("Orientation", &S::Orientation, &S::SetOrientation, OrientationNames(),
                  orVertical)
            .Float("PageSize", &S::PageSize, &S::SetPageSize)
            .StoredIf([](S& s) { return s.PageSize() != 10; })
            .Float("Value", &S::Value, &S::SetValue)
            .Picture(
                "ButtonUpGlyph", [](S& s) { return GlyphBytes(s.ButtonUpGlyph()); },
                [](S& s, const std::vector<uint8_t>& v) {
                    WithGlyph(v, [&](const TBitmap& g) { s.SetButtonUpGlyph(g); });
                })
            .StoredIf([](S& s) { return s.Buttons()->CustomUpRightGlyph(); })
            .Picture(
                "ButtonDownGlyph", [](S& s) { return GlyphBytes(s.ButtonDownGlyph()); },
                [](S& s, const std::vector<uint8_t>& v) {
                    WithGlyph(v, [&](const TBitmap& g) { s.SetButtonDownGlyph(g); });
                })
            .StoredIf([](S& s) { return s.Buttons()->CustomDownLeftGlyph(); })
            .Int("ButtonUpNumGlyphs", &S::ButtonUpNumGlyphs, &S::SetButtonUpNumGlyphs, 2)
            .StoredIf([](S& s) { return s.Buttons()->CustomUpRightGlyph(); })
            .Int("ButtonDownNumGlyphs", &S::ButtonDownNumGlyphs, &S::SetButtonDownNumGlyphs, 2)
            .StoredIf([](S& s) { return s.Buttons()->CustomDownLeftGlyph(); })
            .Event("OnChanging", &S::OnChanging)
            .Event("OnButtonClick", &S::OnButtonClick)
            // Read from older descriptions and dropped.
            .Bool(
                "FlatButtonParentColor", [](S&) { return false; }, [](S&, bool) {})
            .NotStored()
            .Build();
    return info;
}
const TClassInfo& TRzSpinEdit::ClassInfo() const { return StaticClassInfo(); }
