/*
 * Wraps the toolkit's standard widgets as controls with named properties, each registered through
 * a class builder: a label drawn on the control's own canvas, a line edit, a plain text edit, a
 * list, a combo box, push, check and radio buttons, a group box and a two-column key/value table.
 * Each windowed control creates its widget in its constructor and hands it to the base class. It
 * keeps a typed pointer to that widget and turns the widget's signals into Click, OnChange or
 * OnSelect calls. The memo, list box, combo box and value list editor keep their text in a string
 * list, copy it into the widget from the list's OnChange handler, and clear that handler in their
 * destructors. Most controls set a syncing_ flag around changes the program makes to a widget, so
 * the widget's own signal is not taken as a user action.
 */
#include "platform/ui/StdCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <cctype>

#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/WidgetSupport.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Lines of a string list as one text with the toolkit's line breaks.
QString JoinLines(const TStrings& lines) {
    // An empty list gives an empty text, and no break follows the last line, so three lines give
    // two breaks.
    QStringList l;
    for (int i = 0; i < lines.Count(); ++i) l << Q(lines.Get(i));
    return l.join('\n');
}

// What the user may type or paste into an edit: at most MaxLength characters, digits only when
// asked. Text the program sets is never checked or cut, as with the system's edit, whose limit
// holds the keyboard only (a band table shows "20.16KHz" in an edit that takes 7 typed
// characters).
class TEditInputRule : public QValidator {
  public:
    // Parented to the edit it checks, so it goes with the edit; ApplyInputRule also deletes the
    // rule it replaces.
    explicit TEditInputRule(QObject* parent) : QValidator(parent) {}
    // 0 means no limit; the minus sign counts toward the limit, so with MaxLength 3 "-12" passes
    // and "-123" does not.
    int MaxLength = 0;
    bool DigitsOnly = false;
    State validate(QString& input, int&) const override {
        // Invalid makes the edit refuse the whole keystroke or paste, so a 10-character paste into
        // a field limited to 7 is dropped rather than cut to 7.
        if (MaxLength > 0 && input.size() > MaxLength) return Invalid;
        // A number field takes one leading minus sign besides its digits: dropped silently,
        // "-5" would read as 5, where the program clamps what is below the range to its end.
        const auto digits = input.startsWith(u'-') ? input.begin() + 1 : input.begin();
        // Only the first character may be a minus: "-12" passes, while "1-2" and "--1" fail. A
        // lone "-" is Acceptable too, so the field can hold just the sign while the number is
        // typed.
        if (DigitsOnly &&
            std::any_of(digits, input.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
            return Invalid;
        return Acceptable;
    }
};

}  // namespace

// The name tables map property values to the names used when properties are written and read by
// name; each is built once, on its first call.
const TEnumNames& AlignmentNames() {
    static const TEnumNames n = {{"taLeftJustify", taLeftJustify},
                                 {"taRightJustify", taRightJustify},
                                 {"taCenter", taCenter}};
    return n;
}
const TEnumNames& TextLayoutNames() {
    static const TEnumNames n = {{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}};
    return n;
}
const TEnumNames& CharCaseNames() {
    static const TEnumNames n = {
        {"ecNormal", ecNormal}, {"ecUpperCase", ecUpperCase}, {"ecLowerCase", ecLowerCase}};
    return n;
}
const TEnumNames& ImeModeNames() {
    static const TEnumNames n = {
        {"imDisable", imDisable},   {"imClose", imClose},       {"imOpen", imOpen},
        {"imDontCare", imDontCare}, {"imSAlpha", imSAlpha},     {"imAlpha", imAlpha},
        {"imHira", imHira},         {"imSKata", imSKata},       {"imKata", imKata},
        {"imChinese", imChinese},   {"imSHanguel", imSHanguel}, {"imHanguel", imHanguel}};
    return n;
}
// File-local tables, used only by the class infos below.
static const TEnumNames& ScrollStyleNames() {
    static const TEnumNames n = {{"ssNone", ssNone},
                                 {"ssHorizontal", ssHorizontal},
                                 {"ssVertical", ssVertical},
                                 {"ssBoth", ssBoth}};
    return n;
}
static const TEnumNames& ComboStyleNames() {
    static const TEnumNames n = {{"csDropDown", csDropDown},
                                 {"csSimple", csSimple},
                                 {"csDropDownList", csDropDownList},
                                 {"csOwnerDrawFixed", csOwnerDrawFixed},
                                 {"csOwnerDrawVariable", csOwnerDrawVariable}};
    return n;
}
static const TEnumNames& CheckStateNames() {
    static const TEnumNames n = {
        {"cbUnchecked", cbUnchecked}, {"cbChecked", cbChecked}, {"cbGrayed", cbGrayed}};
    return n;
}

// ---- TLabel -------------------------------------------------------------------------------

const TClassInfo& TLabel::StaticClassInfo() {
    // FocusControl takes any component, but a component that is not a windowed control fails the
    // dynamic_cast and is set as null.
    static const TClassInfo info =
        TClassBuilder<TLabel>("TLabel")
            .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
            .Creatable()
            .Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
            .Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, AlignmentNames(),
                  taLeftJustify)
            .Enum("Layout", &TLabel::Layout, &TLabel::SetLayout, TextLayoutNames(), tlTop)
            .Bool("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false)
            .Bool("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
            .Bool("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
            .Reference(
                "FocusControl", &TLabel::FocusControl,
                [](TLabel& l, TComponent* c) { l.SetFocusControl(dynamic_cast<TWinControl*>(c)); },
                TWinControl::StaticClassInfo())
            .Build();
    return info;
}
const TClassInfo& TLabel::ClassInfo() const { return StaticClassInfo(); }

// 65 x 17 is only the starting size; with AutoSize on, AdjustBounds replaces it once the label is
// loaded and again whenever its text or font changes. UpdateOpaque sets csOpaque to match the
// starting colour.
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
    UpdateOpaque();
}

void TLabel::UpdateOpaque() {
    // A repaint lying on an opaque control skips what lies under it; a transparent label (or
    // one without a colour) draws only its text, and what it showed before must be painted over
    // by its parent's surface.
    if (!transparent_ && Color() != clNone)
        controlStyle_ |= csOpaque;
    else
        controlStyle_ &= ~csOpaque;
}

// Opacity is updated before the base reacts, so anything the base does on a colour change already
// sees the new flag.
void TLabel::ColorChanged() {
    UpdateOpaque();
    TGraphicControl::ColorChanged();
}

// Turning AutoSize on resizes at once; turning it off keeps the current bounds, because
// AdjustBounds then returns early.
void TLabel::SetAutoSize(bool v) {
    autoSize_ = v;
    AdjustBounds();
}
void TLabel::SetAlignment(TAlignment a) {
    alignment_ = a;
    Invalidate();
}
void TLabel::SetLayout(TTextLayout l) {
    layout_ = l;
    Invalidate();
}
// Wrapping changes the measured height, because AdjustBounds measures a wrapping label against its
// current width.
void TLabel::SetWordWrap(bool v) {
    wordWrap_ = v;
    AdjustBounds();
    Invalidate();
}
void TLabel::SetTransparent(bool v) {
    transparent_ = v;
    UpdateOpaque();
    Invalidate();
}
// Whether "&" is drawn or taken as an underline changes the measured width, so the size is
// recomputed as well.
void TLabel::SetShowAccelChar(bool v) {
    showAccelChar_ = v;
    AdjustBounds();
    Invalidate();
}

// AdjustBounds does nothing while loading, so the size is measured once here, with every stored
// property in place.
void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::TextChanged() {
    TGraphicControl::TextChanged();
    AdjustBounds();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TLabel::Dispatch(TMessage& m) {
    if (m.Msg == CM_DIALOGCHAR) {
        // Alt plus the accelerator letter focuses the control the label names.
        std::string text = Caption();
        // The first single "&" marks the accelerator letter.
        size_t amp = text.find('&');
        // "&&" is a literal ampersand, so the search skips past it. In "Save && &Quit" the first
        // find lands on the pair, the next search starts after it, and the mark found is the one
        // before Q.
        while (amp != std::string::npos && amp + 1 < text.size() && text[amp + 1] == '&')
            amp = text.find('&', amp + 2);
        // Only the caption's letter is upper-cased before it is compared with WParam, so "&quit"
        // and "&Quit" match the same value. A lone "&" at the end has no letter and matches
        // nothing.
        if (showAccelChar_ && focusControl_ && amp != std::string::npos && amp + 1 < text.size() &&
            std::toupper(static_cast<unsigned char>(text[amp + 1])) == int(m.WParam) &&
            focusControl_->CanFocus()) {
            focusControl_->SetFocus();
            m.Result = 1;
        }
        // Every dialog-char message ends here, matched or not, and never reaches the base; Result
        // is set only when the focus actually moved.
        return;
    }
    TGraphicControl::Dispatch(m);
}

// Shared by Paint and AdjustBounds, so measuring and drawing treat wrapping, tabs and the
// accelerator mark alike.
unsigned TLabel::DrawTextFlags() const {
    unsigned flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0u);
    if (alignment_ == taRightJustify) flags |= DT_RIGHT;
    if (alignment_ == taCenter) flags |= DT_CENTER;
    if (!showAccelChar_) flags |= DT_NOPREFIX;
    // A caption in a fixed box shows whole, condensed, rather than losing its ends; so does a
    // wrapping caption with no blank to wrap at.
    if (!autoSize_) flags |= DT_FITWIDTH;
    return flags;
}

void TLabel::AdjustBounds() {
    if (!autoSize_ || IsLoading() || IsDestroying()) return;
    // The text is measured on a 1 x 1 scratch image, so the label needs no painting surface of its
    // own; only the font and DT_CALCRECT matter.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    canvas.SetFont(*Font());
    std::string text = Caption();
    // An empty caption (or a lone accelerator mark) still takes one line.
    if (text.empty() || (showAccelChar_ && text == "&")) text += " ";
    // With wrapping, the width is kept and only the height is found. Without it, a zero width lets
    // the measurement report the full width of the lines.
    TRect r = Rect(0, 0, wordWrap_ ? Width() : 0, 0);
    // Alignment flags are left out because only the size is wanted. autoSize_ is on here, so
    // DT_FITWIDTH is never among these flags and the text is measured at its natural width.
    canvas.DrawText(text, r, (DrawTextFlags() & ~(DT_RIGHT | DT_CENTER)) | DT_CALCRECT);
    int x = Left();
    // A right-justified label keeps its right edge: with Left 100, Width 80 and text measured 50
    // wide, x becomes 130 and the right edge stays at 180.
    if (alignment_ == taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TLabel::Paint() {
    TCanvas* c = Canvas();
    if (!transparent_) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(ClientRect());
    }
    c->Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    unsigned flags = DrawTextFlags();
    // A top layout draws from the client rect's top. The other layouts measure the text first and
    // move the rect down: with Height 40 and text 16 high, the offset is 24 for bottom and 12 for
    // center.
    if (layout_ != tlTop) {
        TRect calc = r;
        // An empty caption is measured as one blank, so it still has a line's height to place.
        std::string text = Caption().empty() ? " " : Caption();
        c->DrawText(text, calc, flags | DT_CALCRECT);
        int dy = layout_ == tlBottom ? Height() - calc.Bottom : (Height() - calc.Bottom) / 2;
        OffsetRect(r, 0, dy);
    }
    c->SetFont(*Font());
    if (!Enabled()) {
        // The etched look of disabled text.
        OffsetRect(r, 1, 1);
        // The highlight copy is drawn one pixel down and to the right, and the final draw below
        // paints the text in the shadow colour over it.
        c->Font()->SetColor(clBtnHighlight);
        c->DrawText(Caption(), r, flags);
        OffsetRect(r, -1, -1);
        c->Font()->SetColor(clBtnShadow);
    }
    c->DrawText(Caption(), r, flags);
}

// ---- TEdit --------------------------------------------------------------------------------

const TClassInfo& TEdit::StaticClassInfo() {
    // PasswordChar is stored as an integer and narrowed to a char when set; Caption is published,
    // and NotStored follows its entry.
    static const TClassInfo info =
        TClassBuilder<TEdit>("TEdit")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Str("Text", &TEdit::Text, &TEdit::SetText)
            .Str("Caption", &TEdit::Caption, &TEdit::SetCaption)
            .NotStored()
            .Int("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, 0)
            .Bool("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, false)
            .Int(
                "PasswordChar", &TEdit::PasswordChar,
                [](TEdit& e, int64_t v) { e.SetPasswordChar(char(v)); }, 0)
            .Enum("CharCase", &TEdit::CharCase, &TEdit::SetCharCase, CharCaseNames(), ecNormal)
            .Bool("NumbersOnly", &TEdit::NumbersOnly, &TEdit::SetNumbersOnly, false)
            .Bool("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect, true)
            .Enum("ImeMode", &TEdit::ImeMode, &TEdit::SetImeMode, ImeModeNames(), imDontCare)
            .Event("OnChange", &TEdit::OnChange)
            .Build();
    return info;
}
const TClassInfo& TEdit::ClassInfo() const { return StaticClassInfo(); }

// The line edit is made here and handed to the base, which exposes it as Widget(); edit_ is that
// same widget, seen as a line edit.
TEdit::TEdit(TComponent* owner)
    : TWinControl(owner, new QLineEdit), edit_(static_cast<QLineEdit*>(Widget())) {
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
    // textChanged fires for the program's changes and the user's alike, so SetText also reaches
    // OnChange unless the form is loading. textEdited fires only for typing, so modified_ marks
    // user edits alone.
    QObject::connect(edit_, &QLineEdit::textChanged, [this](const QString&) { Change(); });
    QObject::connect(edit_, &QLineEdit::textEdited, [this](const QString&) { modified_ = true; });
    // A value wider than a narrow readout shows whole, condensed, instead of scrolled to its end.
    KeepTextFitted(*edit_);
}

std::string TEdit::Text() const { return edit_->text().toStdString(); }

void TEdit::SetText(const std::string& s) {
    const QString text = Q(s);
    // Setting the same text is skipped, so no change event fires for it.
    if (edit_->text() == text) return;
    edit_->setText(text);
}

void TEdit::Change() {
    if (OnChange && !IsLoading()) OnChange(this);
}

// Negative lengths count as 0, which means no limit.
void TEdit::SetMaxLength(int n) {
    maxLength_ = std::max(0, n);
    ApplyInputRule();
}

// Each change of either setting builds a new rule; with no limit and no digit rule, the edit gets
// none. The old rule is deleted only after setValidator, so the edit never points at a freed rule.
void TEdit::ApplyInputRule() {
    const QValidator* old = edit_->validator();
    TEditInputRule* rule = nullptr;
    if (maxLength_ > 0 || numbersOnly_) {
        rule = new TEditInputRule(edit_);
        rule->MaxLength = maxLength_;
        rule->DigitsOnly = numbersOnly_;
    }
    edit_->setValidator(rule);
    delete old;
}

bool TEdit::ReadOnly() const { return edit_->isReadOnly(); }
void TEdit::SetReadOnly(bool v) {
    edit_->setReadOnly(v);
    ApplyImeMode();
}

void TEdit::SetPasswordChar(char c) {
    passwordChar_ = c;
    // Only whether c is zero reaches the widget; the mask shown is the toolkit's own.
    edit_->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
    ApplyImeMode();
}

void TEdit::SetImeMode(TImeMode m) {
    imeMode_ = m;
    // Back from disabled: what the line edit itself would choose.
    if (m != imDisable)
        edit_->setAttribute(Qt::WA_InputMethodEnabled,
                            !edit_->isReadOnly() && edit_->echoMode() == QLineEdit::Normal);
    ApplyImeMode();
}

void TEdit::ApplyImeMode() {
    // The line edit turns the input method back on whenever its echo mode or read-only state
    // changes, so a disabled one is disabled again after each of them.
    if (imeMode_ == imDisable) edit_->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TEdit::SetCharCase(TEditCharCase c) {
    charCase_ = c;
    // Switching to a case rewrites the current text once, and textChanged then fires as it does
    // for SetText. Switching back to ecNormal leaves the text as it is.
    if (c == ecUpperCase) edit_->setText(edit_->text().toUpper());
    if (c == ecLowerCase) edit_->setText(edit_->text().toLower());
}

void TEdit::SetNumbersOnly(bool v) {
    numbersOnly_ = v;
    ApplyInputRule();
}

// The base sees the key as typed; the case change afterwards alters only what the edit receives.
void TEdit::KeyPress(char& key) {
    TWinControl::KeyPress(key);
    if (charCase_ == ecUpperCase) key = char(std::toupper(static_cast<unsigned char>(key)));
    if (charCase_ == ecLowerCase) key = char(std::tolower(static_cast<unsigned char>(key)));
}

void TEdit::DoEnter() {
    TWinControl::DoEnter();
    if (!autoSelect_) return;
    // The click that brought the focus would clear a selection made now; select a turn later.
    QPointer<QLineEdit> e(edit_);
    // The QPointer drops the selection if the edit is gone before the zero-delay timer fires.
    QTimer::singleShot(0, edit_, [e] {
        if (e) e->selectAll();
    });
}

void TEdit::SelectAll() { edit_->selectAll(); }
// Without a selection, the caret stands in for the start, so a caret at 3 gives SelStart 3 and
// SelLength 0.
int TEdit::SelStart() const {
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}
void TEdit::SetSelStart(int pos) { edit_->setCursorPosition(pos); }
int TEdit::SelLength() const { return static_cast<int>(edit_->selectedText().size()); }
// The length counts from SelStart: with the caret at 3 and nothing selected, SetSelLength(2)
// selects the characters at 3 and 4.
void TEdit::SetSelLength(int n) { edit_->setSelection(SelStart(), n); }
std::string TEdit::SelText() const { return edit_->selectedText().toStdString(); }

// ---- TMemo --------------------------------------------------------------------------------

const TClassInfo& TMemo::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TMemo>("TMemo")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Str("Caption", &TMemo::Caption, &TMemo::SetCaption)
            .NotStored()
            .Strings("Lines", [](TMemo& m) { return m.Lines(); })
            .Bool("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, false)
            .Bool("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true)
            .Enum("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars, ScrollStyleNames(),
                  ssNone)
            .Bool("WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns, true)
            .Bool("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, false)
            .Int("MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength, 0)
            .Event("OnChange", &TMemo::OnChange)
            .Build();
    return info;
}
const TClassInfo& TMemo::ClassInfo() const { return StaticClassInfo(); }

TMemo::TMemo(TComponent* owner)
    : TWinControl(owner, new QPlainTextEdit),
      edit_(static_cast<QPlainTextEdit*>(Widget())),
      lines_(std::make_unique<TStringList>()) {
    SetBounds(0, 0, 185, 89);
    SetTabStop(true);
    SetColor(clWindow);
    // Applied at once, so the widget's default as-needed bars never show before a style is set.
    SetScrollBars(ssNone);
    // lines_ holds the memo's text; the widget shows the lines joined.
    lines_->OnChange = [this](TObject*) { LinesChanged(); };
    RouteWidget(edit_->viewport());
    QObject::connect(edit_, &QPlainTextEdit::textChanged, [this] { WidgetChanged(); });
}

// The handler captures this; clearing it means nothing that changes lines_ from here on calls back
// into the memo.
TMemo::~TMemo() { lines_->OnChange = nullptr; }

void TMemo::LinesChanged() {
    // syncing_ stops the echo: setPlainText fires textChanged, and WidgetChanged returns at once
    // while the flag is set, so each change reaches OnChange once.
    if (syncing_) return;
    syncing_ = true;
    edit_->setPlainText(JoinLines(*lines_));
    syncing_ = false;
    if (OnChange && !IsLoading()) OnChange(this);
}

void TMemo::WidgetChanged() {
    if (syncing_) return;
    syncing_ = true;
    // The typed text is split back into lines_; the list's change handler then finds syncing_ set
    // and does not write the text back into the widget.
    lines_->SetText(edit_->toPlainText().toStdString());
    syncing_ = false;
    if (OnChange && !IsLoading()) OnChange(this);
}

// Text is read from lines_, not from the widget; after each sync the two agree.
std::string TMemo::Text() const { return lines_->Text(); }
void TMemo::SetText(const std::string& s) { lines_->SetText(s); }
bool TMemo::ReadOnly() const { return edit_->isReadOnly(); }
void TMemo::SetReadOnly(bool v) { edit_->setReadOnly(v); }

void TMemo::SetWordWrap(bool v) {
    wordWrap_ = v;
    edit_->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle s) {
    scrollBars_ = s;
    // Bars are always on or always off, never as-needed: ssVertical shows a vertical bar even for
    // a one-line text.
    bool h = s == ssHorizontal || s == ssBoth, v = s == ssVertical || s == ssBoth;
    edit_->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit_->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TMemo::WantsKey(uint16_t key, TShiftState shift) const {
    // Return and Tab are decided here alone: when not wanted, the memo leaves them to whatever
    // handles keys a control does not take.
    if (key == VK_RETURN) return wantReturns_;
    if (key == VK_TAB) return wantTabs_;
    return TWinControl::WantsKey(key, shift);
}

// ---- TListBox -----------------------------------------------------------------------------

const TClassInfo& TListBox::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TListBox>("TListBox")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Str("Caption", &TListBox::Caption, &TListBox::SetCaption)
            .NotStored()
            .Strings("Items", [](TListBox& l) { return l.Items(); })
            .Int("ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex, -1)
            .Bool("Sorted", &TListBox::Sorted, &TListBox::SetSorted, false)
            .Build();
    return info;
}
const TClassInfo& TListBox::ClassInfo() const { return StaticClassInfo(); }

TListBox::TListBox(TComponent* owner)
    : TWinControl(owner, new QListWidget),
      list_(static_cast<QListWidget*>(Widget())),
      items_(std::make_unique<TStringList>()) {
    // Clicks come from the list's own selection, once per change.
    controlStyle_ &= ~csClickEvents;
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    items_->OnChange = [this](TObject*) { ItemsChanged(); };
    RouteWidget(list_->viewport());
    // currentRowChanged fires for program changes too; ItemsChanged and SetItemIndex set syncing_,
    // so only the user's moves reach Click.
    QObject::connect(list_, &QListWidget::currentRowChanged, [this](int) {
        if (!syncing_) Click();
    });
}

TListBox::~TListBox() { items_->OnChange = nullptr; }

// The list is rebuilt whole on every change, keeping the old row while it still exists: row 5
// becomes -1, no selection, once the list shrinks to 3 items.
void TListBox::ItemsChanged() {
    syncing_ = true;
    int index = list_->currentRow();
    list_->clear();
    for (int i = 0; i < items_->Count(); ++i) list_->addItem(Q(items_->Get(i)));
    list_->setCurrentRow(index < items_->Count() ? index : -1);
    syncing_ = false;
}

int TListBox::ItemIndex() const { return list_->currentRow(); }

void TListBox::SetItemIndex(int index) {
    // Indexes below -1 or at or past Count clear the selection instead of failing.
    if (index < -1 || index >= items_->Count()) index = -1;
    syncing_ = true;
    list_->setCurrentRow(index);
    syncing_ = false;
}

void TListBox::SetSorted(bool v) { items_->SetSorted(v); }
int TListBox::TopIndex() const { return list_->verticalScrollBar()->value(); }
void TListBox::SetTopIndex(int index) { list_->verticalScrollBar()->setValue(index); }

// ---- TComboBox ----------------------------------------------------------------------------

const TClassInfo& TComboBox::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TComboBox>("TComboBox")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Str("Caption", &TComboBox::Caption, &TComboBox::SetCaption)
            .NotStored()
            .Enum("Style", &TComboBox::Style, &TComboBox::SetStyle, ComboStyleNames(), csDropDown)
            .Int("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount, 8)
            .Bool("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted, false)
            .Strings("Items", [](TComboBox& c) { return c.Items(); })
            .Int("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex, -1)
            .Str("Text", &TComboBox::Text, &TComboBox::SetText)
            .Event("OnChange", &TComboBox::OnChange)
            .Event("OnSelect", &TComboBox::OnSelect)
            .Build();
    return info;
}
const TClassInfo& TComboBox::ClassInfo() const { return StaticClassInfo(); }

TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner, new QComboBox),
      combo_(static_cast<QComboBox*>(Widget())),
      items_(std::make_unique<TStringList>()) {
    // Clicks come from a choice made in the list, not from mouse presses.
    controlStyle_ &= ~csClickEvents;
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
    // The combo widget starts out not editable, so this call makes it editable and wires up its
    // line edit; setting style_ alone would do neither.
    SetStyle(csDropDown);
    items_->OnChange = [this](TObject*) { ItemsChanged(); };
    // activated fires only for the user's choice, not for setCurrentIndex; UserSelected still
    // checks syncing_ and teardown.
    QObject::connect(combo_, &QComboBox::activated, [this](int index) { UserSelected(index); });
    KeepTextFitted(*combo_);
}

TComboBox::~TComboBox() {
    // Focus leaving the edit while the window comes down makes the toolkit report the typed
    // text as a choice; nothing of that may reach the handlers.
    BeginDestroy();
    items_->OnChange = nullptr;
}

// The old index is kept if it still exists, and in an editable combo with nothing chosen, the
// typed text survives the rebuild that clear() would otherwise wipe.
void TComboBox::ItemsChanged() {
    syncing_ = true;
    QString text = combo_->currentText();
    int index = combo_->currentIndex();
    combo_->clear();
    for (int i = 0; i < items_->Count(); ++i) combo_->addItem(Q(items_->Get(i)));
    combo_->setCurrentIndex(index < items_->Count() ? index : -1);
    if (combo_->isEditable() && index < 0) combo_->setEditText(text);
    syncing_ = false;
}

// OnSelect takes precedence; OnChange runs for a choice only when no OnSelect is set, so one
// handler fires per choice, after Click.
void TComboBox::UserSelected(int) {
    if (syncing_ || InTeardown()) return;
    Click();
    if (OnSelect) {
        OnSelect(this);
    } else if (OnChange) {
        OnChange(this);
    }
}

int TComboBox::ItemIndex() const { return combo_->currentIndex(); }

void TComboBox::SetItemIndex(int index) {
    // The same clamp as the list box: any out-of-range index clears the choice.
    if (index < -1 || index >= items_->Count()) index = -1;
    syncing_ = true;
    combo_->setCurrentIndex(index);
    syncing_ = false;
}

// For an editable combo this is the typed text; otherwise it is the chosen item's text.
std::string TComboBox::Text() const { return combo_->currentText().toStdString(); }

void TComboBox::SetText(const std::string& s) {
    syncing_ = true;
    if (combo_->isEditable()) {
        combo_->setEditText(Q(s));
    } else {
        // A non-editable combo can show only its items, so it takes the text by choosing the index
        // IndexOf finds for it.
        combo_->setCurrentIndex(items_->IndexOf(s));
    }
    syncing_ = false;
}

void TComboBox::SetStyle(TComboBoxStyle s) {
    style_ = s;
    // The owner-draw styles count as csDropDownList here: not editable. Only the editable state
    // reaches the widget.
    bool editable = s == csDropDown || s == csSimple;
    // Nothing is done when editability is unchanged, so each line edit the combo creates is routed
    // and connected once.
    if (combo_->isEditable() == editable) return;
    combo_->setEditable(editable);
    if (editable && combo_->lineEdit()) {
        RouteWidget(combo_->lineEdit());
        // Typing is a user change too.
        QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, [this](const QString&) {
            // textEdited fires for typing only, so SetText's setEditText never reaches OnChange.
            if (!syncing_ && !InTeardown() && OnChange) OnChange(this);
        });
    }
}

void TComboBox::SetDropDownCount(int n) {
    dropDownCount_ = n;
    // At least one item shows in the open list, even for a count of 0 or below; the value is still
    // stored exactly as given.
    combo_->setMaxVisibleItems(std::max(1, n));
}

void TComboBox::SetSorted(bool v) { items_->SetSorted(v); }

bool TComboBox::WantsKey(uint16_t key, TShiftState shift) const {
    return TWinControl::WantsKey(key, shift);
}

// ---- TButton ------------------------------------------------------------------------------

const TClassInfo& TButton::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TButton>("TButton")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Bool("Default", &TButton::Default, &TButton::SetDefault, false)
            .Bool("Cancel", &TButton::Cancel, &TButton::SetCancel, false)
            .Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0)
            .Build();
    return info;
}
const TClassInfo& TButton::ClassInfo() const { return StaticClassInfo(); }

TButton::TButton(TComponent* owner)
    : TWinControl(owner, new QPushButton), button_(static_cast<QPushButton*>(Widget())) {
    controlStyle_ &= ~csClickEvents;  // the button reports its own clicks
    // With auto-default off, only a button made Default acts as the default; Dispatch below
    // decides which button takes Return.
    button_->setAutoDefault(false);
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    QObject::connect(button_, &QPushButton::clicked, [this] { Click(); });
}

void TButton::SetDefault(bool v) {
    default_ = v;
    button_->setDefault(v);
}

void TButton::Click() {
    // The form learns the result first, so OnClick may still change it.
    if (TForm* f = GetParentForm()) f->SetModalResult(modalResult_);
    TWinControl::Click();
}

void TButton::UpdateWidgetText() { button_->setText(AcceleratorText(Caption())); }

bool TButton::WantsKey(uint16_t key, TShiftState shift) const {
    return TWinControl::WantsKey(key, shift);
}

void TButton::Dispatch(TMessage& m) {
    if (m.Msg == CM_DIALOGKEY) {
        uint16_t key = uint16_t(m.WParam);
        TForm* f = GetParentForm();
        TWinControl* focused = f ? f->ActiveControl() : nullptr;
        bool focusedIsButton = dynamic_cast<TButton*>(focused) != nullptr;
        // Return goes to the focused button, or to the default button when the focus is on
        // something that is not a button. With an edit focused, Return clicks the default; with
        // another button focused, that button clicks instead. Escape goes to any cancel button.
        bool take = (key == VK_RETURN && (focused == this || (default_ && !focusedIsButton))) ||
                    (key == VK_ESCAPE && cancel_);
        m.Result = 0;
        // A hidden or disabled button leaves the key to others with Result 0; every dialog-key
        // message ends here without reaching the base.
        if (take && Showing() && InputEnabled()) {
            Click();
            m.Result = 1;
        }
        return;
    }
    TWinControl::Dispatch(m);
}

// ---- TCheckBox ----------------------------------------------------------------------------

const TClassInfo& TCheckBox::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TCheckBox>("TCheckBox")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Bool("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false)
            .Bool("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked, false)
            .Enum("State", &TCheckBox::State, &TCheckBox::SetState, CheckStateNames(), cbUnchecked)
            .Enum("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment, AlignmentNames(),
                  taRightJustify)
            .Build();
    return info;
}
const TClassInfo& TCheckBox::ClassInfo() const { return StaticClassInfo(); }

TCheckBox::TCheckBox(TComponent* owner)
    : TWinControl(owner, new QCheckBox), box_(static_cast<QCheckBox*>(Widget())) {
    controlStyle_ &= ~csClickEvents;
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
    // stateChanged fires for setCheckState too; SetState sets syncing_ and then calls Click
    // itself, so each change clicks exactly once.
    QObject::connect(box_, &QCheckBox::stateChanged, [this](int s) {
        if (syncing_) return;
        state_ = s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
        Click();
    });
}

// Setting the current state does nothing, not even a Click, and while loading the state is set
// without a click.
void TCheckBox::SetState(TCheckBoxState s) {
    if (s == state_) return;
    state_ = s;
    syncing_ = true;
    box_->setCheckState(s == cbChecked  ? Qt::Checked
                        : s == cbGrayed ? Qt::PartiallyChecked
                                        : Qt::Unchecked);
    syncing_ = false;
    if (!IsLoading()) Click();
}

void TCheckBox::SetAllowGrayed(bool v) {
    allowGrayed_ = v;
    // Tristate lets the user's clicks cycle through the grayed state as well.
    box_->setTristate(v);
}

void TCheckBox::SetAlignment(TAlignment a) {
    alignment_ = a;
    // The check box is laid out right to left for taLeftJustify, which places the text to the left
    // of the box.
    box_->setLayoutDirection(a == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::UpdateWidgetText() { box_->setText(AcceleratorText(Caption())); }

// ---- TRadioButton -------------------------------------------------------------------------

const TClassInfo& TRadioButton::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TRadioButton>("TRadioButton")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Bool("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked, false)
            .Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment,
                  AlignmentNames(), taRightJustify)
            .Build();
    return info;
}
const TClassInfo& TRadioButton::ClassInfo() const { return StaticClassInfo(); }

TRadioButton::TRadioButton(TComponent* owner)
    : TWinControl(owner, new QRadioButton), radio_(static_cast<QRadioButton*>(Widget())) {
    controlStyle_ &= ~csClickEvents;
    SetBounds(0, 0, 113, 17);
    // toggled also fires when this button loses its check; checked_ follows both directions, but
    // only turning on clicks.
    QObject::connect(radio_, &QRadioButton::toggled, [this](bool on) {
        if (syncing_) return;
        checked_ = on;
        if (on) Click();
    });
}

void TRadioButton::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    syncing_ = true;
    // The siblings' toggled handlers run with their own syncing_ clear, so their checked_ drops to
    // false, and they do not click because their state is off.
    if (v) {
        radio_->setChecked(true);  // the siblings uncheck themselves
    } else {
        // An exclusive button refuses to uncheck itself.
        radio_->setAutoExclusive(false);
        radio_->setChecked(false);
        radio_->setAutoExclusive(true);
    }
    syncing_ = false;
    // Only checking clicks, and loading sets the state silently.
    if (v && !IsLoading()) Click();
}

void TRadioButton::UpdateWidgetText() { radio_->setText(AcceleratorText(Caption())); }

// ---- TGroupBox ----------------------------------------------------------------------------

const TClassInfo& TGroupBox::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TGroupBox>("TGroupBox")
                                       .Inherit<TWinControl>(TWinControl::StaticClassInfo())
                                       .Creatable()
                                       .Build();
    return info;
}
const TClassInfo& TGroupBox::ClassInfo() const { return StaticClassInfo(); }

TGroupBox::TGroupBox(TComponent* owner)
    : TWinControl(owner, new QGroupBox), group_(static_cast<QGroupBox*>(Widget())) {
    // The box paints its own background beneath the controls placed on it.
    group_->setAutoFillBackground(true);
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::UpdateWidgetText() { group_->setTitle(AcceleratorText(Caption())); }

// ---- TValueListEditor ---------------------------------------------------------------------

// The table's own handling of presses and cursor moves asks the control first; the control
// decides whether the current cell moves.
class TValueListWidget : public QTableWidget {
  public:
    // control_ is cleared by the editor's destructor through Detach, after which every press and
    // cursor move is handled as having no control.
    explicit TValueListWidget(TValueListEditor* control) : control_(control) {}
    void Detach() { control_ = nullptr; }

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Only the left button picks a cell; nothing else moves the current row.
        if (!control_ || e->button() != Qt::LeftButton) return;
        QModelIndex index = indexAt(e->position().toPoint());
        if (!index.isValid()) return;
        // OnSelectCell may destroy the table or detach it; the guard and the control_ check stop
        // the move in either case. Rows are passed 1-based, since the control counts the title
        // line as row 0.
        QPointer<TValueListWidget> guard(this);
        if (!control_->SelectCell(index.column(), index.row() + 1) || !guard || !control_) return;
        MoveTo(index);
    }
    // A double click is the control's DblClick only; dragging selects no range.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    // A move with a button held would drag out a selection; only hover moves pass on.
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() == Qt::NoButton) QTableWidget::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent*) override {}
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        // For keyboard moves, the toolkit's target is put to OnSelectCell: a refusal keeps the
        // current cell, and an invalid index, returned when the table went away, cancels the move.
        QModelIndex to = QTableWidget::moveCursor(action, modifiers);
        QModelIndex from = currentIndex();
        if (!control_ || !to.isValid() || to == from) return to;
        QPointer<TValueListWidget> guard(this);
        bool can = control_->SelectCell(to.column(), to.row() + 1);
        if (!guard || !control_) return QModelIndex();
        return can ? to : from;
    }

  private:
    void MoveTo(const QModelIndex& index) {
        // The whole row is selected and made current in one step.
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    TValueListEditor* control_;
};

const TClassInfo& TValueListEditor::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TValueListEditor>("TValueListEditor")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Str("Caption", &TValueListEditor::Caption, &TValueListEditor::SetCaption)
            .NotStored()
            .Strings("Strings", [](TValueListEditor& v) { return v.Strings(); })
            .Strings("TitleCaptions", [](TValueListEditor& v) { return v.TitleCaptions(); })
            .Enum("ScrollBars", &TValueListEditor::ScrollBars, &TValueListEditor::SetScrollBars,
                  ScrollStyleNames(), ssBoth)
            .Int("DefaultRowHeight", &TValueListEditor::DefaultRowHeight,
                 &TValueListEditor::SetDefaultRowHeight, 18)
            .Event("OnSelectCell", &TValueListEditor::OnSelectCell)
            .Build();
    return info;
}
const TClassInfo& TValueListEditor::ClassInfo() const { return StaticClassInfo(); }

TValueListEditor::TValueListEditor(TComponent* owner)
    : TWinControl(owner, new TValueListWidget(this)),
      table_(static_cast<QTableWidget*>(Widget())),
      strings_(std::make_unique<TStringList>()),
      titles_(std::make_unique<TStringList>()) {
    controlStyle_ &= ~csClickEvents;
    SetBounds(0, 0, 306, 300);
    SetTabStop(true);
    SetColor(clWindow);
    // Two columns, key and value, with the vertical header hidden so no row numbers show.
    table_->setColumnCount(2);
    table_->verticalHeader()->hide();
    // Cells cannot be edited in place; the table only shows strings_.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table instead of stepping between cells.
    table_->setTabKeyNavigation(false);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Stretch);
    // The field defaults are pushed into the table so that widget and fields agree from the start.
    SetDefaultRowHeight(defaultRowHeight_);
    SetScrollBars(scrollBars_);
    // The handlers are set before the titles are added, so the header shows "Key" and "Value" at
    // once.
    titles_->OnChange = [this](TObject*) { TitlesChanged(); };
    strings_->OnChange = [this](TObject*) { StringsChanged(); };
    titles_->Add("Key");
    titles_->Add("Value");
    RouteWidget(table_->viewport());
}

TValueListEditor::~TValueListEditor() {
    // Detach comes first, so events reaching the table from here on no longer call into this
    // control.
    static_cast<TValueListWidget*>(table_)->Detach();
    strings_->OnChange = nullptr;
    titles_->OnChange = nullptr;
}

// Teardown refuses every move. can starts true, so without a handler any cell is allowed; col is 0
// or 1, and row counts the title as 0.
bool TValueListEditor::SelectCell(int col, int row) {
    if (InTeardown()) return false;
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, col, row, can);
    return can;
}

void TValueListEditor::StringsChanged() {
    // Signals are blocked while the rows are rebuilt, so the rebuild and the row selection below
    // raise no selection events and ask OnSelectCell nothing.
    QSignalBlocker block(table_);
    int current = table_->currentRow();
    const int lines = strings_->Count();
    table_->setRowCount(lines);
    for (int i = 0; i < lines; ++i) {
        const std::string key = strings_->Names(i), value = strings_->ValueFromIndex(i);
        for (int col = 0; col < 2; ++col) {
            auto* item = new QTableWidgetItem(Q(col == 0 ? key : value));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            table_->setItem(i, col, item);
        }
    }
    // A grid always has a current row while it has lines; it starts on the first.
    if (current < 0 || current >= lines) current = lines > 0 ? 0 : -1;
    // A current row that still exists is kept; if it is gone, the grid falls back to the first
    // row.
    if (current >= 0) table_->selectRow(current);
}

void TValueListEditor::TitlesChanged() {
    QStringList labels;
    for (int col = 0; col < 2; ++col)
        labels << (col < titles_->Count() ? Q(titles_->Get(col)) : QString());
    table_->setHorizontalHeaderLabels(labels);
}

// Table row 0 is Row 1, and with no current row the answer is 0, the title line.
int TValueListEditor::Row() const {
    int current = table_->currentRow();
    return current < 0 ? 0 : current + 1;
}

// Only rows 1 to RowCount()-1 are taken. A move OnSelectCell refuses is dropped, and signals are
// blocked so the move is not put to the handler a second time.
void TValueListEditor::SetRow(int row) {
    if (row < 1 || row >= RowCount()) return;
    int col = std::max(0, table_->currentColumn());
    if (!SelectCell(col, row)) return;
    QSignalBlocker block(table_);
    table_->setCurrentCell(row - 1, col);
}

// Row 0 reads the titles, and each later row reads the key or value of line row-1; anything out of
// range is empty.
std::string TValueListEditor::Cells(int col, int row) const {
    if (col < 0 || col > 1 || row < 0 || row >= RowCount()) return {};
    if (row == 0) return col < titles_->Count() ? titles_->Get(col) : std::string();
    return col == 0 ? strings_->Names(row - 1) : strings_->ValueFromIndex(row - 1);
}

void TValueListEditor::SetScrollBars(TScrollStyle s) {
    scrollBars_ = s;
    bool h = s == ssHorizontal || s == ssBoth, v = s == ssVertical || s == ssBoth;
    // Unlike the memo, this table shows its allowed bars only as needed.
    table_->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TValueListEditor::SetDefaultRowHeight(int h) {
    // Heights below 1 become 1. Fixed mode stops rows from being resized, and the minimum of 1
    // lets small heights take effect.
    defaultRowHeight_ = std::max(1, h);
    QHeaderView* rows = table_->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(defaultRowHeight_);
}
