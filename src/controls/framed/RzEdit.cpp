/*
 * Extends the standard edit with a framed look, an optional drop button, Enter-to-tab and
 * validation errors. Focus, mouse hover, enabled, read-only and colour changes go through
 * UpdateFrame or UpdateColors into look_, which chooses the state colour. RepaintFrame then
 * invalidates the control, and the overlay calls PaintOverlay to draw the frame and button over
 * the edit. dropButtonVisible_ holds the requested button setting, while showDropButton_ is the
 * effective one: requested and not read-only. droppedDown_ is set for the whole drop-down, so
 * mouse-up events cannot raise the button while a list is open.
 */
#include "controls/framed/RzEdit.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EditAccess.h"
#include "platform/ui/Forms.h"

namespace {
// Width of the drop button's column (a vertical scroll bar's width).
constexpr int kButtonColumn = 17;
}  // namespace

TRzCustomEdit::TRzCustomEdit(TComponent* owner) : TEdit(owner) {
    controlStyle_ |= csCaptureMouse;
    controlStyle_ &= ~csSetCaption;
    // The overlay draws over the edit's own painting, so the frame and drop button sit on top of
    // the text area; NormalColor records the colour in effect at construction.
    overlay_ = new TRzFrameOverlay(this, [this](TCanvas* c) { PaintOverlay(c); });
    look_.NormalColor = Color();
}

TRzCustomEdit::~TRzCustomEdit() {
    // Unregisters from the shared frame controller so it never keeps a pointer to a destroyed
    // edit.
    if (look_.FrameController) look_.FrameController->RemoveControl(this);
}

void TRzCustomEdit::SetBounds(int left, int top, int width, int height) {
    TEdit::SetBounds(left, top, width, height);
    // Fit keeps the overlay's size matched to the edit's new bounds.
    if (overlay_) overlay_->Fit();
}

void TRzCustomEdit::Loaded() {
    TEdit::Loaded();
    UpdateColors();
    UpdateFrame(false, false);
}

void TRzCustomEdit::SetAlignment(TAlignment v) {
    if (v == alignment_) return;
    alignment_ = v;
    EditSetAlignment(*this, int(v));
}

void TRzCustomEdit::SetReadOnly(bool v) {
    if (v == ReadOnly()) return;
    TEdit::SetReadOnly(v);
    ReadOnlyChanged();
}

// Going read-only hides the button but leaves dropButtonVisible_ set, so clearing read-only brings
// the button back without the caller asking again.
void TRzCustomEdit::ReadOnlyChanged() {
    if (IsReadOnly()) {
        if (dropButtonVisible_) SetShowDropButton(false);
    } else if (dropButtonVisible_) {
        SetShowDropButton(true);
    }
    UpdateColors();
    RepaintFrame();
}

void TRzCustomEdit::UpdateColors() { look_.ApplyStateColor(*this, look_.InControl, IsReadOnly()); }

// With a drop button, the frame is repainted only when flat buttons or hot tracking can change its
// look, and never while the button is held down, so a pressed button is not redrawn mid-press.
void TRzCustomEdit::UpdateFrame(bool viaMouse, bool value) {
    look_.SetHot(viaMouse, value);
    if (showDropButton_) {
        if ((look_.FlatButtons || look_.FrameHotTrack) && buttonState_ != bsDown) RepaintFrame();
    } else if (look_.FrameHotTrack) {
        RepaintFrame();
    }
    UpdateColors();
}

void TRzCustomEdit::RepaintFrame() { Invalidate(); }

void TRzCustomEdit::PaintOverlay(TCanvas* canvas) {
    PaintFramedLook(canvas, look_, Width(), Height(), Color());
    if (showDropButton_) DrawDropButton(canvas, DropButtonRect());
}

// For an edit 120 by 21 this gives (101, 2, 118, 19): a 17-pixel column touching the inner edge of
// the right border.
TRect TRzCustomEdit::DropButtonRect() const {
    if (!showDropButton_) return Rect(0, 0, 0, 0);
    // Inside the two-pixel border of the edit.
    return Rect(Width() - 2 - kButtonColumn, 2, Width() - 2, Height() - 2);
}

void TRzCustomEdit::DrawDropButton(TCanvas* canvas, TRect r) {
    bool down = buttonState_ == bsDown;
    // The classic button is redrawn down as a single shadow ring with its arrow nudged one pixel
    // right and down, which makes it look pressed.
    if (!look_.FlatButtons) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(r);
        TRect in = down ? PaintRectSides(canvas, r, clBtnShadow, clBtnShadow, sdAllSides)
                        : PaintButtonFrame(canvas, r, false);
        if (down) OffsetRect(in, 1, 1);
        PaintDropDownArrow(canvas, in, 0, Enabled());
        return;
    }
    PaintFlatDropButton(canvas, look_, r, down,
                        look_.StateColor(Enabled(), look_.InControl, IsReadOnly()), Enabled());
}

void TRzCustomEdit::SetDropButtonVisible(bool v) {
    if (v == dropButtonVisible_) return;
    dropButtonVisible_ = v;
    SetShowDropButton(v && !IsReadOnly());
}

// The right text margin reserves the button column, and it is reset to 0 when the button is
// hidden.
void TRzCustomEdit::SetShowDropButton(bool v) {
    if (v == showDropButton_) return;
    showDropButton_ = v;
    // Text must not run under the button.
    EditSetTextMargins(*this, 0, v ? kButtonColumn : 0);
    Invalidate();
}

void TRzCustomEdit::SetButtonState(TButtonState s) {
    if (!showDropButton_ || s == buttonState_) return;
    buttonState_ = s;
    Invalidate();
}

void TRzCustomEdit::DoDropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TRzCustomEdit::DoCloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

// droppedDown_ stays true while the handlers run and is cleared both on normal return and before
// an exception is rethrown.
void TRzCustomEdit::DropButtonClick() {
    if (!showDropButton_) return;
    droppedDown_ = true;
    try {
        SetButtonState(bsDown);
        // A drop-down handler shows its list and returns when the list closes.
        DoDropDown();
        DoCloseUp();
        SetButtonState(bsUp);
    } catch (...) {
        droppedDown_ = false;
        throw;
    }
    droppedDown_ = false;
}

void TRzCustomEdit::InvalidKeyBeep() const {
    if (beepOnInvalidKey_) Beep();
}

// Always throws: a non-empty message from the handler is used as is, otherwise it beeps and raises
// the default message.
void TRzCustomEdit::ValidateError() {
    if (OnValidateError) {
        std::string message;
        OnValidateError(this, message);
        if (!message.empty()) throw EDBEditError(message);
    }
    Beep();
    throw EDBEditError("Invalid input value");
}

void TRzCustomEdit::KeyDown(uint16_t& key, TShiftState shift) {
    TEdit::KeyDown(key, shift);
    if (!showDropButton_ || key == 0) return;
    // Alt+Down or an unshifted F4 (three keys after F1) opens the drop-down; zeroing key stops the
    // base edit from acting on it too.
    if ((key == VK_DOWN && shift == ssAlt) || (key == VK_F1 + 3 && shift == 0)) {
        DropButtonClick();
        key = 0;
    }
}

bool TRzCustomEdit::WantsKey(uint16_t key, TShiftState shift) const {
    // Enter is ours when it moves the focus on.
    if (key == VK_RETURN && tabOnEnter_) return true;
    return TEdit::WantsKey(key, shift);
}

void TRzCustomEdit::KeyPress(char& key) {
    // Enter moves focus to the next control in tab order, and zeroing key stops the edit from
    // handling it as typed input.
    if (tabOnEnter_ && key == '\r') {
        key = 0;
        if (TForm* f = GetParentForm()) f->SelectNext(this, true);
        return;
    }
    TEdit::KeyPress(key);
}

void TRzCustomEdit::DoEnter() {
    // Gaining focus counts as a non-mouse hot state, and the colours are updated before the base
    // enter handling runs; DoExit clears that state after the base exit handling.
    UpdateFrame(false, true);
    TEdit::DoEnter();
}

void TRzCustomEdit::DoExit() {
    TEdit::DoExit();
    UpdateFrame(false, false);
}

void TRzCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Any click inside the button column is consumed here, so the edit never moves the caret or
    // starts a selection there; only the left button focuses the edit and drops down.
    if (showDropButton_ && DropButtonRect().Contains({x, y})) {
        if (button == mbLeft) {
            if (!Focused() && CanFocus()) SetFocus();
            DropButtonClick();
        }
        return;
    }
    TEdit::MouseDown(button, shift, x, y);
}

void TRzCustomEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // While a drop-down is open, releasing the mouse must not raise the button.
    if (!droppedDown_) SetButtonState(bsUp);
    TEdit::MouseUp(button, shift, x, y);
}

void TRzCustomEdit::MouseEnter() {
    TEdit::MouseEnter();
    UpdateFrame(true, true);
}

void TRzCustomEdit::MouseLeave() {
    TEdit::MouseLeave();
    UpdateFrame(true, false);
}

void TRzCustomEdit::EnabledChanged() {
    TEdit::EnabledChanged();
    UpdateColors();
    RepaintFrame();
}

void TRzCustomEdit::ColorChanged() {
    TEdit::ColorChanged();
    look_.ColorSet(Color());
    // ColorSet records the new base colour, and the frame is repainted only when custom framing is
    // visible and themes are not in use.
    if (look_.FrameVisible && !UseThemes()) RepaintFrame();
}

void TRzCustomEdit::ParentColorChanged() {
    TEdit::ParentColorChanged();
    // A parent colour change matters only when this edit follows its parent's colour.
    if (!ParentColor()) return;
    look_.ColorSet(Color());
    if (look_.FrameVisible && !UseThemes()) RepaintFrame();
}

void TRzCustomEdit::Notification(TComponent* component, TOperation operation) {
    TEdit::Notification(component, operation);
    look_.ComponentRemoved(component, operation);
}

// ---- settings -------------------------------------------------------------------------------

void TRzCustomEdit::SetDisabledColor(TColor v) {
    // Each colour setter refreshes only when that colour is the one currently shown, e.g. the
    // disabled colour only while disabled.
    look_.DisabledColor = v;
    if (!Enabled()) UpdateColors();
}

void TRzCustomEdit::SetFocusColor(TColor v) {
    look_.FocusColor = v;
    if (look_.InControl) UpdateColors();
}

void TRzCustomEdit::SetReadOnlyColor(TColor v) {
    look_.ReadOnlyColor = v;
    if (IsReadOnly()) UpdateColors();
}

void TRzCustomEdit::SetFlatButtons(bool v) {
    if (v == look_.FlatButtons) return;
    look_.FlatButtons = v;
    RepaintFrame();
}

// Generates setters that ignore unchanged values and otherwise store into look_ and repaint the
// frame.
#define RZ_FRAME_SETTER(Name, Type, Field)  \
    void TRzCustomEdit::Set##Name(Type v) { \
        if (v == look_.Field) return;       \
        look_.Field = v;                    \
        RepaintFrame();                     \
    }
RZ_FRAME_SETTER(FrameColor, TColor, FrameColor)
RZ_FRAME_SETTER(FrameHotColor, TColor, FrameHotColor)
RZ_FRAME_SETTER(FrameHotStyle, TFrameStyle, FrameHotStyle)
RZ_FRAME_SETTER(FrameSides, TSides, FrameSides)
RZ_FRAME_SETTER(FrameStyle, TFrameStyle, FrameStyle)
#undef RZ_FRAME_SETTER

void TRzCustomEdit::SetFrameHotTrack(bool v) {
    if (v == look_.FrameHotTrack) return;
    look_.FrameHotTrack = v;
    if (v) {
        SetFrameVisible(true);
        // Turning hot tracking on forces a visible frame on all sides, except while loading, so
        // sides read from a stored description are kept.
        if (!IsLoading()) look_.FrameSides = sdAllSides;
    }
    RepaintFrame();
}

void TRzCustomEdit::SetFrameVisible(bool v) {
    if (v == look_.FrameVisible) return;
    look_.FrameVisible = v;
    RepaintFrame();
}

void TRzCustomEdit::SetFramingPreference(TFramingPreference v) {
    if (v == look_.FramingPreference) return;
    look_.FramingPreference = v;
    // Only custom framing needs a repaint, since the themed path draws nothing on this platform.
    if (v == fpCustomFraming) RepaintFrame();
}

void TRzCustomEdit::SetFrameController(TRzFrameController* v) {
    LinkFrameController(this, look_.FrameController, v);
}

// ---- property table -------------------------------------------------------------------------

const TClassInfo& TRzCustomEdit::StaticClassInfo() {
    using E = TRzCustomEdit;
    // Built once, on first use, as a function-local static; the inherited edit properties come
    // first, then this class's properties and defaults, then the framed-look properties.
    static const TClassInfo info = [] {
        TClassBuilder<E> b("TRzCustomEdit");
        b.Inherit<TEdit>(TEdit::StaticClassInfo());
        b.Enum("Alignment", &E::Alignment, &E::SetAlignment, AlignmentNames(), taLeftJustify)
            .Bool("BeepOnInvalidKey", &E::BeepOnInvalidKey, &E::SetBeepOnInvalidKey, true)
            .Bool("ReadOnly", &E::ReadOnly, &E::SetReadOnly, false)
            .Bool("TabOnEnter", &E::TabOnEnter, &E::SetTabOnEnter, false)
            .Bool("TextHintVisibleOnFocus", &E::TextHintVisibleOnFocus,
                  &E::SetTextHintVisibleOnFocus, false)
            .Event("OnValidateError", &E::OnValidateError);
        FramedLookProps<E>(b);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TRzCustomEdit::ClassInfo() const { return StaticClassInfo(); }
