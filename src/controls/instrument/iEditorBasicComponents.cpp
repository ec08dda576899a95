/*
 * Implements the editor widgets and their registration with the window-description loader. Values
 * set from code go through SetBlocked, which takes the widget's events off and raises blocking_
 * for the assignment. User actions reach the owning editor window through EditorUserChange and
 * then fire the widget's own event. The edit keeps a committed text that Enter and leaving the
 * field compare against, and the up-down and value converter picker attach to such an edit through
 * SitBeside and free notifications. RegisterEditorControls registers every class once, and the
 * last two functions answer the dialog's keyboard-navigation queries.
 */
#include "controls/instrument/iEditorBasicComponents.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "controls/instrument/iCommonDialogs.h"
#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotText.h"
#include "controls/instrument/iRegister.h"
#include "controls/instrument/iValueConverterEdit.h"
#include "platform/core/FloatText.h"
#include "platform/ui/Canvas.h"

void EditorUserChange(TComponent* widget) {
    // A null widget or an owner that is not a TiCustomEditorForm makes the cast yield null, so
    // nothing is reported.
    if (auto* form = dynamic_cast<TiCustomEditorForm*>(widget ? widget->Owner() : nullptr))
        form->UserChange();
}

namespace {
// The edit a widget sits beside, as the window description names it.
template <class W>
void AddAssociate(TClassBuilder<W>& b) {
    // The setter goes through dynamic_cast, so a referenced component that is not an edit clears
    // the association instead of storing a wrong type.
    b.Reference(
        "Associate", &W::Associate,
        [](W& w, TComponent* c) { w.SetAssociate(dynamic_cast<TiComponentEditorEdit*>(c)); },
        TiComponentEditorEdit::StaticClassInfo());
}

// Puts the widget directly right of the edit, as high as it; the widget hears when the edit
// goes.
void SitBeside(TControl* widget, TiComponentEditorEdit*& slot, TiComponentEditorEdit* edit) {
    // The old edit stops notifying before the slot is replaced, so a later free of the old edit
    // cannot reach this widget; a null edit just clears the slot and leaves the widget where it
    // is.
    if (slot) slot->RemoveFreeNotification(widget);
    slot = edit;
    if (!edit) return;
    edit->FreeNotification(widget);
    // Example: an edit at Left 10, Width 100, Top 5, Height 21 puts the widget at Left 110, Top 5,
    // Height 21, with its own width kept.
    widget->SetBounds(edit->Left() + edit->Width(), edit->Top(), widget->Width(), edit->Height());
}

std::string Trimmed(const std::string& s) {
    // Every character at or below the space code counts as blank, so tabs and line breaks go too;
    // an all-blank text gives an empty string.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

template <class T>
T ParseOrZero(const std::string& text) {
    const std::string t = Trimmed(text);
    const char* b = t.data();
    // std::from_chars takes no leading plus sign, so it is stepped over by hand.
    if (!t.empty() && *b == '+') ++b;
    T v{};
    auto r = std::from_chars(b, t.data() + t.size(), v);
    // The whole trimmed text must be a number: " +7 " gives 7, while "12abc", an empty text or a
    // value out of range for T gives 0.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return T{};
    return v;
}
}  // namespace

// ---- edit ----

const TClassInfo& TiComponentEditorEdit::StaticClassInfo() {
    return BuildClassInfo("TiComponentEditorEdit", [](TClassBuilder<TiComponentEditorEdit>& b) {
        b.Event("OnUpdate", &TiComponentEditorEdit::OnUpdate);
    });
}

TiComponentEditorEdit::TiComponentEditorEdit(TComponent* owner) : TiEditorWidget(owner) {
    // Only the height is forced to 21; position and width keep what the base control set.
    SetBounds(Left(), Top(), Width(), 21);
}

int TiComponentEditorEdit::AsInteger() const { return ParseOrZero<int>(Text()); }
double TiComponentEditorEdit::AsFloat() const { return ParseOrZero<double>(Text()); }

void TiComponentEditorEdit::SetAsString(const std::string& v) {
    // OnUpdate and OnChange are off while the text is set, and the committed text moves with it,
    // so a later Commit or leaving the field finds nothing new and Escape returns to this value.
    SetBlocked(
        blocking_,
        [&] {
            SetText(v);
            originalText_ = v;
        },
        OnUpdate, OnChange);
}

void TiComponentEditorEdit::SetAsInteger(int v) { SetAsString(std::to_string(v)); }
// Fifteen significant digits in general format, so 0.1 comes back as "0.1" rather than its full
// binary expansion.
void TiComponentEditorEdit::SetAsFloat(double v) { SetAsString(FloatToStrF(v, ffGeneral, 15, 0)); }

namespace {
// Reads "a<sep>b[<sep>c[.frac]]" as up to three numbers; false on anything else.
bool ReadParts(const std::string& s, char sep, int parts[3], int& count, int* millis) {
    // Each part may have at most five digits (values above 99999 fail), must start with a digit,
    // so signs and blanks are rejected, and may not be empty; a separator at the end also fails.
    count = 0;
    size_t i = 0;
    while (i < s.size() && count < 3) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        long v = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            v = v * 10 + (s[i] - '0');
            if (v > 99999) return false;
            ++i;
        }
        parts[count++] = static_cast<int>(v);
        if (i == s.size()) break;
        // A fraction is read only after the third part and only when the caller asked for
        // milliseconds; one to three digits are padded to milliseconds, so ".5" gives 500 and
        // ".05" gives 50, and a fourth digit leaves text unread and fails.
        if (millis && count == 3 && s[i] == '.') {
            ++i;
            int ms = 0, digits = 0;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && digits < 3) {
                ms = ms * 10 + (s[i++] - '0');
                ++digits;
            }
            while (digits++ < 3) ms *= 10;
            *millis = ms;
            return i == s.size();
        }
        // After the third part only a fraction is allowed: another separator ends the loop with
        // text left and the final check fails.
        if (s[i] != sep) return false;
        ++i;
        if (i == s.size()) return false;
    }
    // Fewer than two parts, such as a lone "12", fails.
    return i == s.size() && count >= 2;
}
}  // namespace

double TiComponentEditorEdit::AsDateTime() const {
    std::string t = Text();
    // Only spaces and tabs are trimmed here, unlike Trimmed, which strips every control character.
    const size_t b = t.find_first_not_of(" \t");
    const size_t e = t.find_last_not_of(" \t");
    t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    // The message quotes the trimmed text, which the lambda reads by reference at the time it
    // throws.
    const auto bad = [&t] { return EConvertError("'" + t + "' is not a valid date and time"); };
    std::string datePart, timePart;
    const size_t space = t.find(' ');
    if (space != std::string::npos) {
        datePart = t.substr(0, space);
        // The text is trimmed, so a non-space follows the first space, and runs of spaces between
        // date and time are skipped.
        timePart = t.substr(t.find_first_not_of(' ', space));
    } else if (t.find('/') != std::string::npos) {
        datePart = t;
    } else {
        timePart = t;
    }
    if (datePart.empty() && timePart.empty()) throw bad();
    double value = 0;
    if (!datePart.empty()) {
        int p[3] = {0, 0, 0}, n = 0;
        // A date needs exactly three parts in month/day/year order, so "3/4" fails even though
        // ReadParts accepts two parts.
        if (!ReadParts(datePart, '/', p, n, nullptr) || n != 3) throw bad();
        try {
            // EncodeDate takes year, month, day, so the parts are passed in reverse of how they
            // are typed.
            value = EncodeDate(p[2], p[0], p[1]);
        } catch (const std::exception&) {
            throw bad();
        }
        // A date alone must name a real day: EncodeDate clamps nothing it is given.
        int y = 0, m = 0, d = 0;
        DecodeDate(value, y, m, d);
        if (y != p[2] || m != p[0] || d != p[1]) throw bad();
    }
    if (!timePart.empty()) {
        int p[3] = {0, 0, 0}, n = 0, ms = 0;
        // The time accepts h:nn or h:nn:ss with an optional .zzz; with two parts the seconds stay
        // 0, and hours above 23 or minutes and seconds above 59 fail.
        if (!ReadParts(timePart, ':', p, n, &ms) || p[0] > 23 || p[1] > 59 || p[2] > 59)
            throw bad();
        // Example: 12:30:00 gives (43200000 + 1800000) / 86400000 = 0.5208333 of a day; a time
        // alone adds this to 0.
        const double frac = (p[0] * 3600000.0 + p[1] * 60000.0 + p[2] * 1000.0 + ms) / 86400000.0;
        // Before 1899-12-30 the day counts down while the time of day still counts up.
        value = value < 0 ? value - frac : value + frac;
    }
    return value;
}

void TiComponentEditorEdit::SetAsDateTime(double v) {
    // The format has no fraction of a second, so milliseconds read by AsDateTime do not survive a
    // round trip through the text.
    SetAsString(FormatDateTimeText("m/d/yyyy h:nn:ss", v));
}

void TiComponentEditorEdit::SetStringWithEvent(const std::string& v) {
    // The text is set without blocking; UserChange is called even when the text is unchanged, and
    // Commit then fires OnUpdate and calls UserChange again only if the text differs from the
    // committed one.
    SetText(v);
    EditorUserChange(this);
    Commit();
}
void TiComponentEditorEdit::SetIntegerWithEvent(int v) { SetStringWithEvent(std::to_string(v)); }
void TiComponentEditorEdit::SetDoubleWithEvent(double v) {
    SetStringWithEvent(FloatToStrF(v, ffGeneral, 15, 0));
}

void TiComponentEditorEdit::Commit() {
    // An unchanged text does nothing, so repeated commits from Enter and from leaving the field
    // fire OnUpdate only once.
    if (Text() == originalText_) return;
    // The committed text is updated before OnUpdate, so a handler reading OriginalText sees the
    // new value, and a Commit made from inside the handler returns at once.
    originalText_ = Text();
    if (OnUpdate) OnUpdate(this);
    if (!blocking_) EditorUserChange(this);
}

void TiComponentEditorEdit::Disable() {
    SetBlocked(
        blocking_,
        [&] {
            // Clearing both the text and the committed text means leaving the disabled field
            // commits nothing; the whole step is blocked, so neither OnUpdate nor OnChange fires.
            TEdit::SetEnabled(false);
            SetText("");
            originalText_.clear();
            SetColor(clBtnFace);
        },
        OnUpdate, OnChange);
}

void TiComponentEditorEdit::DisableNoClear() {
    SetBlocked(
        blocking_,
        [&] {
            // Text and committed text are kept, so enabling again shows the old value without a
            // change.
            TEdit::SetEnabled(false);
            SetColor(clBtnFace);
        },
        OnUpdate, OnChange);
}

void TiComponentEditorEdit::Enable() { SetEnabled(true); }

void TiComponentEditorEdit::SetEnabled(bool v) {
    TEdit::SetEnabled(v);
    // The background follows the state: window colour when enabled, button face when disabled.
    SetColor(v ? clWindow : clBtnFace);
}

void TiComponentEditorEdit::KeyDown(uint16_t& key, TShiftState shift) {
    if (key == VK_RETURN) {
        // Zeroing the key keeps the base edit from handling Enter as well.
        key = 0;
        Commit();
        SelectAll();
        return;
    }
    if (key == VK_ESCAPE) {
        key = 0;
        // Escape returns to the last committed text without committing, so no event fires.
        SetText(originalText_);
        SelectAll();
        return;
    }
    TEdit::KeyDown(key, shift);
}

void TiComponentEditorEdit::KeyPress(char& key) {
    // Enter can also arrive as a character; if both paths run, the second Commit finds the text
    // already committed and does nothing.
    if (key == 13) {
        key = 0;
        Commit();
        SelectAll();
        return;
    }
    // Line feed and escape characters are swallowed so the base edit never receives them.
    if (key == 10 || key == 27) {
        key = 0;
        return;
    }
    TEdit::KeyPress(key);
}

void TiComponentEditorEdit::DoExit() {
    // Committing first makes OnUpdate and UserChange run before the base's exit handling.
    Commit();
    TEdit::DoExit();
}

// ---- up-down ----

const TClassInfo& TiUpDown::StaticClassInfo() {
    return BuildClassInfo("TiUpDown", [](TClassBuilder<TiUpDown>& b) {
        AddAssociate(b);
        // The defaults given here match the field initialisers in the class: 0, 100 and 1.
        b.Int("Min", &TiUpDown::Min, &TiUpDown::SetMin, 0)
            .Int("Max", &TiUpDown::Max, &TiUpDown::SetMax, 100)
            .Int("Increment", &TiUpDown::Increment, &TiUpDown::SetIncrement, 1);
    });
}

TiUpDown::TiUpDown(TComponent* owner)
    : TiEditorWidget(owner), timer_(std::make_unique<TTimerComponent>(nullptr)) {
    SetBounds(Left(), Top(), 15, 21);
    // The timer stays off until a left press starts the repeat.
    timer_->SetEnabled(false);
    timer_->SetOnTimerEvent([this](TObject*) { TimerTick(); });
}

// The timer is stopped before the unique_ptr frees it.
TiUpDown::~TiUpDown() { timer_->SetEnabled(false); }

void TiUpDown::SetAssociate(TiComponentEditorEdit* edit) { SitBeside(this, associate_, edit); }

void TiUpDown::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Relies on the free notification SitBeside registers, so a freed edit is never used again.
    if (operation == opRemove && component == associate_) associate_ = nullptr;
}

int TiUpDown::AsInteger() const { return associate_ ? associate_->AsInteger() : 0; }

void TiUpDown::SetAsInteger(int v) {
    // Without an edit the value has nowhere to go and is dropped.
    if (!associate_) return;
    // Min and Max both 0 means no limit; otherwise, e.g. Min 0 and Max 100, a step up from 100
    // stays at 100.
    if (min_ != 0 || max_ != 0) v = std::clamp(v, min_, max_);
    // During a step made by the user the edit receives the value as typed and committed; from code
    // it is set silently.
    if (userGenerated_)
        associate_->SetIntegerWithEvent(v);
    else
        associate_->SetAsInteger(v);
}

void TiUpDown::Disable() {
    SetEnabled(false);
    // The attached edit follows the up-down's state; Invalidate repaints the arrows black or gray.
    if (associate_) associate_->Disable();
    Invalidate();
}

void TiUpDown::Enable() {
    SetEnabled(true);
    if (associate_) associate_->Enable();
    Invalidate();
}

TRect TiUpDown::UpButtonRect() const {
    // Example: Height 21 gives h = 10, so the up button covers rows 0 to 9 and the down button
    // rows 11 to 20, leaving row 10 between them.
    const int h = (Height() - 1) / 2;
    return Rect(0, 0, Width(), h);
}

TRect TiUpDown::DownButtonRect() const {
    const int h = (Height() - 1) / 2;
    return Rect(0, Height() - h, Width(), Height());
}

namespace {
bool Inside(const TRect& r, const TPoint& p) {
    // Right and bottom edges are exclusive, matching how the button rectangles are built.
    return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom;
}
}  // namespace

void TiUpDown::Paint() {
    TCanvas* c = Canvas();
    const TRect buttons[2] = {UpButtonRect(), DownButtonRect()};
    // A button looks pressed only while the mouse is held and the pointer is over it, so dragging
    // off it raises it again.
    const bool pressed[2] = {mouseDown_ && Inside(buttons[0], mouse_),
                             mouseDown_ && Inside(buttons[1], mouse_)};
    // Example: Height 21, Width 15 gives min(10, 15) / 7 = 1, so each arrow is 4 pixels wide and 2
    // high.
    const int s = std::min(Height() / 2, Width()) / 7;
    for (int i = 0; i < 2; ++i) {
        const TRect& r = buttons[i];
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(r);
        DrawBevelFrame(c, r, pressed[i] ? 0 : 1);
        const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
        const TColor arrow = Enabled() ? clBlack : clGray;
        c->Brush()->SetColor(arrow);
        c->Pen()->SetColor(arrow);
        if (i == 0)
            c->Polygon({{cx - 2 * s, cy + s}, {cx, cy - s}, {cx + 2 * s, cy + s}});
        else
            c->Polygon({{cx - 2 * s, cy - s}, {cx + 2 * s, cy - s}, {cx, cy + s}});
    }
}

void TiUpDown::StepOnce() {
    // The flag makes SetAsInteger pass the new value to the edit as a user change; it is reset on
    // both the normal and the throwing path.
    userGenerated_ = true;
    try {
        // The value is read back from the edit each time, so a text that is not a number counts as
        // 0 and a step up gives 1; the direction stays the one picked at the press.
        SetAsInteger(upPressed_ ? AsInteger() + increment_ : AsInteger() - increment_);
    } catch (...) {
        userGenerated_ = false;
        throw;
    }
    userGenerated_ = false;
    Invalidate();
}

void TiUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    // The base handling runs first; only the left button on an enabled control starts stepping.
    if (button != mbLeft || !Enabled()) return;
    mouseDown_ = true;
    mouse_ = {x, y};
    upPressed_ = Inside(UpButtonRect(), mouse_);
    downPressed_ = Inside(DownButtonRect(), mouse_);
    firstTimerMessage_ = true;
    // The first repeat comes after 500 ms; TimerTick shortens the interval once it has fired.
    timer_->SetInterval(500);
    timer_->SetEnabled(true);
    // The press itself makes the first step, before any tick.
    StepOnce();
}

void TiUpDown::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!mouseDown_) return;
    // Only the drawing follows the pointer; the stepping direction is not changed by moving.
    mouse_ = {x, y};
    Invalidate();
}

void TiUpDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    // Any button released stops the repeat.
    timer_->SetEnabled(false);
    mouseDown_ = false;
    Invalidate();
}

void TiUpDown::TimerTick() {
    // The first tick marks the end of the initial delay; every later one comes 50 ms apart.
    if (firstTimerMessage_) {
        firstTimerMessage_ = false;
        timer_->SetInterval(50);
    }
    StepOnce();
}

// ---- page control, button, group box ----

const TClassInfo& TiComponentEditorPageControl::StaticClassInfo() {
    return BuildClassInfo("TiComponentEditorPageControl");
}

const TClassInfo& TiComponentEditorButton::StaticClassInfo() {
    return BuildClassInfo("TiComponentEditorButton");
}

const TClassInfo& TiComponentEditorGroupBox::StaticClassInfo() {
    return BuildClassInfo("TiComponentEditorGroupBox");
}

// ---- check box, radio group, combo box ----

const TClassInfo& TiComponentEditorCheckBox::StaticClassInfo() {
    return BuildClassInfo("TiComponentEditorCheckBox");
}

TiComponentEditorCheckBox::TiComponentEditorCheckBox(TComponent* owner) : TiEditorWidget(owner) {
    // OnClick follows every change of Checked, so the plain mouse click must not fire it too.
    SetControlStyle(ControlStyle() & ~csClickEvents);
}

void TiComponentEditorCheckBox::SetAsBoolean(bool v) {
    // OnClick is off during the change, and blocking_ keeps DoChange from reporting it as a user
    // change.
    SetBlocked(
        blocking_, [&] { SetChecked(v); }, OnClick);
}

void TiComponentEditorCheckBox::DoChange() {
    TiCheckBox::DoChange();
    // The window hears first, then OnClick; when blocked, OnClick is already empty and UserChange
    // is skipped, so nothing fires.
    if (!blocking_) EditorUserChange(this);
    if (OnClick) OnClick(this);
}

void TiComponentEditorCheckBox::Disable() {
    SetBlocked(
        blocking_,
        [&] {
            SetEnabled(false);
            SetChecked(false);
        },
        OnClick);
}

const TClassInfo& TiComponentEditorRadioGroup::StaticClassInfo() {
    return BuildClassInfo("TiComponentEditorRadioGroup");
}

void TiComponentEditorRadioGroup::SetAsInteger(int v) {
    // Both OnClick and OnChange are off, and DoChange returns early while blocking_ is set.
    SetBlocked(
        blocking_, [&] { SetItemIndex(v); }, OnClick, OnChange);
}

TiComponentEditorRadioGroup::TiComponentEditorRadioGroup(TComponent* owner)
    : TiEditorWidget(owner) {
    // The click is the pick of an item by the mouse, reported once the item is selected.
    SetControlStyle(ControlStyle() & ~csClickEvents);
}

void TiComponentEditorRadioGroup::DoChange() {
    TiRadioGroup::DoChange();
    // Only a pick the base marks as user-generated counts; note the order here is OnClick first,
    // then the window's UserChange.
    if (blocking_ || !UserGenerated()) return;
    if (OnClick) OnClick(this);
    EditorUserChange(this);
}

void TiComponentEditorRadioGroup::Disable() {
    SetBlocked(
        blocking_,
        [&] {
            SetEnabled(false);
            // An index of -1 leaves no item selected.
            SetItemIndex(-1);
        },
        OnClick, OnChange);
}

const TClassInfo& TiComponentEditorComboBox::StaticClassInfo() {
    return BuildClassInfo("TiComponentEditorComboBox");
}

TiComponentEditorComboBox::TiComponentEditorComboBox(TComponent* owner) : TiEditorWidget(owner) {
    // A selection by the user is a user change; its OnChange follows.
    OnSelect = [this](TObject*) {
        // OnSelect is not taken off by SetBlocked, so the blocking flag alone keeps code-set
        // values from counting as the user's.
        if (!blocking_) EditorUserChange(this);
    };
}

void TiComponentEditorComboBox::SetAsInteger(int v) {
    SetBlocked(
        blocking_, [&] { SetItemIndex(v); }, OnChange);
}

void TiComponentEditorComboBox::SetAsString(const std::string& v) {
    SetBlocked(
        blocking_, [&] { SetText(v); }, OnChange);
}

void TiComponentEditorComboBox::Disable() {
    SetBlocked(
        blocking_,
        [&] {
            SetEnabled(false);
            SetColor(clBtnFace);
            // Both index and text are cleared, since the text of a combo box can hold a value that
            // is not in the list.
            SetItemIndex(-1);
            SetText("");
        },
        OnChange);
}

void TiComponentEditorComboBox::Enable() {
    SetEnabled(true);
    SetColor(clWindow);
}

// ---- list box ----

const TClassInfo& TiComponentEditorListBox::StaticClassInfo() {
    return BuildClassInfo("TiComponentEditorListBox",
                          [](TClassBuilder<TiComponentEditorListBox>& b) {
                              b.Event("OnItemMove", &TiComponentEditorListBox::OnItemMove);
                          });
}

TiComponentEditorListBox::TiComponentEditorListBox(TComponent* owner) : TiEditorWidget(owner) {
    // The base draws each line through DrawLine at itemHeight_, 16 pixels by default.
    SetOwnerDraw([this](TCanvas* c, int index, const TRect& r,
                        bool selected) { DrawLine(c, index, r, selected); },
                 itemHeight_);
    SetInternalDrag(true);
    OnDropAt = [this](int y) { DropSelectedAt(y); };
}

void TiComponentEditorListBox::SetItemHeight(int v) {
    // Heights below 1 become 1, which also keeps the division in DropSelectedAt from being by
    // zero; the drawing is installed again so the new height takes effect.
    itemHeight_ = std::max(1, v);
    SetOwnerDraw([this](TCanvas* c, int index, const TRect& r,
                        bool selected) { DrawLine(c, index, r, selected); },
                 itemHeight_);
}

void TiComponentEditorListBox::DrawLine(TCanvas* canvas, int index, const TRect& r, bool selected) {
    // A set OnDrawItem replaces all of the drawing below.
    if (OnDrawItem) return OnDrawItem(canvas, index, r, selected);
    bool box = true;
    // Defaults are a colour box, the line's own text (empty past the last line) and colour 255;
    // OnGetData may change any of them.
    std::string text = index < Count() ? Items()->Get(index) : std::string();
    TColor color = 255;
    if (OnGetData) OnGetData(this, index, box, text, color);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(selected ? clTeal : clWindow);
    canvas->FillRect(r);
    canvas->SetFont(*Font());
    canvas->Font()->SetColor(selected ? clWhite : clBlack);
    canvas->Brush()->SetStyle(bsClear);
    // With a box the text starts 22 pixels in, past the 16-pixel box drawn 2 pixels from the left;
    // without one it starts 2 pixels in.
    const int textLeft = r.Left + (box ? 22 : 2);
    // The text is centred vertically: a 16-pixel line and a 13-pixel text height give an offset of
    // 1.
    canvas->TextOut(textLeft, r.Top + (r.Bottom - r.Top - canvas->TextHeight("Ag")) / 2, text);
    if (box) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(color);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetColor(clBlack);
        canvas->Pen()->SetWidth(1);
        canvas->Rectangle(r.Left + 2, r.Top + 1, r.Left + 18, r.Bottom - 1);
    }
}

// On an empty list this selects index -1, that is nothing.
void TiComponentEditorListBox::SelectLast() { SetItemIndex(Count() - 1); }

void TiComponentEditorListBox::DeleteSelectedObject() {
    if (Count() == 0) return;
    const int index = ItemIndex();
    if (index < 0) return;
    // The object is fetched before the line goes and freed after, so the list never holds a freed
    // pointer.
    TObject* object = Items()->GetObject(index);
    Items()->Delete(index);
    delete object;
    // Example: deleting index 2 of three lines selects index 1; deleting the only line selects -1.
    SetItemIndex(std::min(index, Count() - 1));
}

void TiComponentEditorListBox::DeleteObjectIndex(TObject* object) {
    // Only the first line carrying the object is removed.
    for (int i = 0; i < Count(); ++i) {
        if (Items()->GetObject(i) != object) continue;
        const int selected = ItemIndex();
        Items()->Delete(i);
        // The selection keeps the same index number, clamped to the new last line, so removing an
        // earlier line moves it onto the line that followed; an emptied list is left as it is.
        if (Count() > 0) SetItemIndex(std::min(selected, Count() - 1));
        return;
    }
}

void TiComponentEditorListBox::DropSelectedAt(int y) {
    const int from = ItemIndex();
    if (from < 0 || Count() == 0) return;
    // Example: ItemHeight 16, y 40 and TopIndex 3 give 40 / 16 + 3 = 5; a drop below the last line
    // lands on the last line.
    const int target = std::min(y / itemHeight_ + TopIndex(), Count() - 1);
    if (target == from) return;
    const std::string text = Items()->Get(from);
    TObject* object = Items()->GetObject(from);
    // Removing first and inserting at target puts the line at index target of the new list
    // whichever way it moves.
    Items()->Delete(from);
    Items()->InsertObject(target, text, object);
    SetItemIndex(target);
    // OnItemMove fires only when a line actually moved.
    if (OnItemMove) OnItemMove(this);
}

// ---- file and font pickers, as window descriptions name them ----

const TClassInfo& TiComponentEditorFontPicker::StaticClassInfo() {
    return BuildClassInfo("TiComponentEditorFontPicker",
                          [](TClassBuilder<TiComponentEditorFontPicker>& b) {
                              b.Event("OnChange", &TiComponentEditorFontPicker::OnChange);
                          });
}

namespace {
// The settings both file pickers keep, and their change event.
template <class P>
void AddFileFields(TClassBuilder<P>& b) {
    // The four string settings share one getter and setter shape, told apart by member pointer;
    // the name is picked by comparing the pointer.
    for (auto field : {&P::FileName, &P::Filter, &P::DefaultExt, &P::DefaultDir}) {
        const char* name = field == &P::FileName     ? "FileName"
                           : field == &P::Filter     ? "Filter"
                           : field == &P::DefaultExt ? "DefaultExt"
                                                     : "DefaultDir";
        b.Str(
            name, [field](P& p) { return p.*field; },
            [field](P& p, const std::string& v) { p.*field = v; });
    }
    // Both file pickers also publish OnChange under the same name.
    b.Event("OnChange", &P::OnChange);
}

template <class P>
void AddFlag(TClassBuilder<P>& b, const char* name, bool P::*field) {
    // Publishes a bool field as a property read and written directly through the member pointer.
    b.Bool(
        name, [field](P& p) { return p.*field; }, [field](P& p, bool v) { p.*field = v; });
}

}  // namespace

const TClassInfo& TiComponentEditorOpenPicker::StaticClassInfo() {
    using P = TiComponentEditorOpenPicker;
    return BuildClassInfo("TiComponentEditorOpenPicker", [](TClassBuilder<P>& b) {
        AddFileFields(b);
        // Only the open picker has these two flags; the save picker publishes FilterIndex instead.
        AddFlag(b, "FileMustExist", &P::FileMustExist);
        AddFlag(b, "AllowMultiSelect", &P::AllowMultiSelect);
    });
}

const TClassInfo& TiComponentEditorSavePicker::StaticClassInfo() {
    using P = TiComponentEditorSavePicker;
    return BuildClassInfo("TiComponentEditorSavePicker", [](TClassBuilder<P>& b) {
        AddFileFields(b);
        // DefaultDirUsed is not published, so every window loaded from a description starts with
        // it false.
        b.Int(
            "FilterIndex", [](P& p) { return p.FilterIndex; },
            [](P& p, int v) { p.FilterIndex = v; });
    });
}

// ---- colour picker ----

const TClassInfo& TiComponentEditorColorPicker::StaticClassInfo() {
    return BuildClassInfo("TiComponentEditorColorPicker",
                          [](TClassBuilder<TiComponentEditorColorPicker>& b) {
                              b.Event("OnChange", &TiComponentEditorColorPicker::OnChange);
                          });
}

TiComponentEditorColorPicker::TiComponentEditorColorPicker(TComponent* owner)
    : TiEditorWidget(owner), button_(new TButton(this)) {
    // The style is replaced outright, not added to, so the control paints opaquely and receives
    // clicks and double clicks.
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks | csOpaque);
    SetBounds(Left(), Top(), 47, 21);
    button_->SetParent(this);
    button_->SetCaption("...");
    button_->Font()->SetStyle(fsBold);
    button_->OnClick = [this](TObject*) { Pick(); };
    // Resize places the button at once, since the size was set before the button existed.
    Resize();
}

void TiComponentEditorColorPicker::SetPickedColor(TColor v) {
    // A colour set from code only repaints, and only when it differs; no event fires.
    if (v == color_) return;
    color_ = v;
    Invalidate();
}

void TiComponentEditorColorPicker::Pick() {
    TiColorDialog dialog(this);
    dialog.SetColor(color_);
    // A cancelled dialog changes nothing.
    if (!dialog.Execute()) return;
    // A confirmed colour counts as a user change even when it equals the old one.
    color_ = dialog.Color();
    EditorUserChange(this);
    Invalidate();
    if (OnChange) OnChange(this);
}

void TiComponentEditorColorPicker::DblClick() {
    TCustomControl::DblClick();
    // A double click on the colour box opens the same dialog as the button.
    Pick();
}

void TiComponentEditorColorPicker::Resize() {
    TCustomControl::Resize();
    // The button is a 21-pixel square column at the right edge, as tall as the picker.
    button_->SetBounds(Width() - 21, 0, 21, Height());
}

void TiComponentEditorColorPicker::Disable() {
    SetEnabled(false);
    button_->SetEnabled(false);
    Invalidate();
}

void TiComponentEditorColorPicker::Enable() {
    SetEnabled(true);
    button_->SetEnabled(true);
    Invalidate();
}

void TiComponentEditorColorPicker::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, Width(), Height()));
    // A disabled picker hides its colour behind the button face colour.
    c->Brush()->SetColor(Enabled() ? color_ : clBtnFace);
    c->Pen()->SetColor(clBlack);
    // Example: width 47 with a 21-pixel button leaves the colour box from 0 to 25.
    c->Rectangle(0, 0, Width() - button_->Width() - 1, Height());
}

// ---- font, open, save pickers ----

TiComponentEditorFontPicker::TiComponentEditorFontPicker(TComponent* owner)
    : TiEditorWidget(owner) {
    SetBounds(Left(), Top(), 75, 25);
    SetCaption("Font");
}

void TiComponentEditorFontPicker::Click() {
    // The base click runs first, so OnClick handlers run before the dialog opens.
    TiComponentEditorButton::Click();
    TiFontDialog dialog(this);
    dialog.SetFont(font_);
    if (!dialog.Execute()) return;
    // The font is copied, so the dialog's font can go with the dialog.
    font_.Assign(*dialog.Font());
    EditorUserChange(this);
    Invalidate();
    if (OnChange) OnChange(this);
}

TiComponentEditorOpenPicker::TiComponentEditorOpenPicker(TComponent* owner)
    : TiEditorWidget(owner) {
    SetBounds(Left(), Top(), 75, 25);
    SetCaption("Open");
    SetTabStop(true);
}

namespace {
// A folder alone is offered with the name Untitled.
std::string OfferedName(const std::string& name) {
    // Example: "C:\data\" is offered as "C:\data\Untitled"; an empty name stays empty.
    if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return name + "Untitled";
    return name;
}
}  // namespace

void TiComponentEditorOpenPicker::Click() {
    TiComponentEditorButton::Click();
    TiOpenDialog dialog(this);
    // The offered name goes only to the dialog; FileName keeps its value until a name is
    // confirmed.
    dialog.FileName = OfferedName(FileName);
    dialog.Filter = Filter;
    dialog.DefaultExt = DefaultExt;
    dialog.DefaultDir = DefaultDir;
    dialog.FileMustExist = FileMustExist;
    dialog.AllowMultiSelect = AllowMultiSelect;
    if (!dialog.Execute()) return;
    FileName = dialog.FileName;
    // The full selection is copied, which matters when AllowMultiSelect lets the dialog return
    // several names.
    files_.Assign(*dialog.Files());
    EditorUserChange(this);
    Invalidate();
    if (OnChange) OnChange(this);
}

TiComponentEditorSavePicker::TiComponentEditorSavePicker(TComponent* owner)
    : TiEditorWidget(owner) {
    SetBounds(Left(), Top(), 75, 25);
    SetCaption("Save");
    SetTabStop(true);
}

bool TiComponentEditorSavePicker::Execute() {
    TiSaveDialog dialog(this);
    dialog.FileName = OfferedName(FileName);
    dialog.Filter = Filter;
    dialog.FilterIndex = FilterIndex;
    dialog.DefaultExt = DefaultExt;
    // The default folder only the first time; later the dialog starts where the name points.
    if (!DefaultDirUsed) {
        dialog.DefaultDir = DefaultDir;
        DefaultDirUsed = true;
    }
    if (!dialog.Execute()) return false;
    FileName = dialog.FileName;
    // The chosen filter is kept so the next Execute starts with it.
    FilterIndex = dialog.FilterIndex;
    EditorUserChange(this);
    Invalidate();
    if (OnChange) OnChange(this);
    return true;
}

// ---- value converter picker ----

const TClassInfo& TiComponentEditorValueConverterPicker::StaticClassInfo() {
    using P = TiComponentEditorValueConverterPicker;
    return BuildClassInfo("TiComponentEditorValueConverterPicker", [](TClassBuilder<P>& b) {
        // The loader reads and writes DefaultPage by these names; ivcptInterval is the default.
        static const TEnumNames kPages = {{"ivcptInterval", ivcptInterval},
                                          {"ivcptDateTime", ivcptDateTime},
                                          {"ivcptPrice32nd", ivcptPrice32nd}};
        AddAssociate(b);
        b.Enum(
            "DefaultPage", [](P& p) { return static_cast<int64_t>(p.DefaultPage); },
            [](P& p, int64_t v) { p.DefaultPage = static_cast<TiValueConverterPageType>(v); },
            kPages, ivcptInterval);
        b.Event("OnChange", &P::OnChange);
    });
}

TiComponentEditorValueConverterPicker::TiComponentEditorValueConverterPicker(TComponent* owner)
    : TiEditorWidget(owner) {
    SetBounds(Left(), Top(), 21, 21);
    SetCaption("...");
    SetTabStop(true);
}

TiComponentEditorValueConverterPicker::~TiComponentEditorValueConverterPicker() {
    // The edit stops notifying this picker before the picker is freed.
    if (associate_) associate_->RemoveFreeNotification(this);
}

void TiComponentEditorValueConverterPicker::SetAssociate(TiComponentEditorEdit* edit) {
    SitBeside(this, associate_, edit);
}

void TiComponentEditorValueConverterPicker::Notification(TComponent* component,
                                                         TOperation operation) {
    TiComponentEditorButton::Notification(component, operation);
    if (operation == opRemove && component == associate_) associate_ = nullptr;
}

void TiComponentEditorValueConverterPicker::Click() {
    TiComponentEditorButton::Click();
    // The unique_ptr frees the window on every return, cancelled or not.
    auto form = std::make_unique<TiValueConverterEditForm>(this);
    form->SelectPage(DefaultPage);
    // The translation runs before the window shows, so it can change texts the window displays.
    if (TranslationMethod) TranslationMethod(form.get());
    // With an edit the window starts from the edit's number (0 for text that is not a number);
    // without one it starts from the stored DateTime.
    form->SetValue(associate_ ? associate_->AsFloat() : DateTime);
    const TModalResult result = ShowModalRunner ? ShowModalRunner(form.get()) : form->ShowModal();
    // Anything but OK leaves DateTime and the edit unchanged.
    if (result != mrOk) return;
    DateTime = form->Value();
    // Through the edit the value is reported as typed and committed; without an edit the window's
    // UserChange is not called at all and only OnChange fires.
    if (associate_) associate_->SetDoubleWithEvent(DateTime);
    if (OnChange) OnChange(this);
}

// ---- paint box ----

const TClassInfo& TiPaintBox::StaticClassInfo() {
    return BuildClassInfo("TiPaintBox", [](TClassBuilder<TiPaintBox>& b) {
        b.Event("OnPaint", &TiPaintBox::OnPaint);
    });
}

TiPaintBox::TiPaintBox(TComponent* owner) : TiEditorWidget(owner) {
    // Opaque is added to the base style, not replacing it.
    SetControlStyle(ControlStyle() | csOpaque);
}

void TiPaintBox::Paint() {
    // The dashed frame shows only while designing, so an empty box can still be found; OnPaint
    // does all run-time drawing.
    if (ComponentState() & csDesigning) {
        Canvas()->Pen()->SetStyle(psDash);
        Canvas()->Brush()->SetStyle(bsClear);
        Canvas()->Rectangle(0, 0, Width(), Height());
    }
    if (OnPaint) OnPaint(this);
}

void RegisterEditorControls() {
    // The flag turns every call after the first into a no-op.
    static bool done = false;
    if (done) return;
    done = true;
    // The instrument controls are registered first, before the editor classes listed below.
    RegisterInstrumentControls();
    for (const TClassInfo* c :
         {&TiComponentEditorEdit::StaticClassInfo(), &TiUpDown::StaticClassInfo(),
          &TiComponentEditorPageControl::StaticClassInfo(),
          &TiComponentEditorButton::StaticClassInfo(),
          &TiComponentEditorCheckBox::StaticClassInfo(),
          &TiComponentEditorRadioGroup::StaticClassInfo(),
          &TiComponentEditorComboBox::StaticClassInfo(),
          &TiComponentEditorListBox::StaticClassInfo(),
          &TiComponentEditorColorPicker::StaticClassInfo(),
          &TiComponentEditorFontPicker::StaticClassInfo(),
          &TiComponentEditorOpenPicker::StaticClassInfo(),
          &TiComponentEditorSavePicker::StaticClassInfo(),
          &TiComponentEditorValueConverterPicker::StaticClassInfo(),
          &TiComponentEditorGroupBox::StaticClassInfo(), &TiPaintBox::StaticClassInfo()})
        RegisterClass(*c);
}

int EditorDialogCode(const TComponent* widget, int classAnswer) {
    // Edits and combo boxes OR 3 into their class's answer, and the page control ORs 6.
    if (dynamic_cast<const TiComponentEditorEdit*>(widget) ||
        dynamic_cast<const TiComponentEditorComboBox*>(widget))
        return classAnswer | 3;
    if (dynamic_cast<const TiComponentEditorPageControl*>(widget)) return classAnswer | 6;
    // The pickers, check box, list box and colour picker replace their class's answer with 6
    // outright; plain buttons, radio groups, group boxes, up-downs and paint boxes keep theirs.
    if (dynamic_cast<const TiComponentEditorFontPicker*>(widget) ||
        dynamic_cast<const TiComponentEditorOpenPicker*>(widget) ||
        dynamic_cast<const TiComponentEditorSavePicker*>(widget) ||
        dynamic_cast<const TiComponentEditorValueConverterPicker*>(widget) ||
        dynamic_cast<const TiComponentEditorCheckBox*>(widget) ||
        dynamic_cast<const TiComponentEditorListBox*>(widget) ||
        dynamic_cast<const TiComponentEditorColorPicker*>(widget))
        return 6;
    return classAnswer;
}

bool EditorWantsSpecialKey(const TComponent* widget, uint16_t key) {
    const bool own = dynamic_cast<const TiComponentEditorEdit*>(widget) ||
                     dynamic_cast<const TiComponentEditorComboBox*>(widget);
    // Only Left and Right are kept; Up and Down and every key from any other widget return false.
    return own && (key == 37 || key == 39);
}
