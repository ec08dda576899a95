/*
 * Holds a table of EQ bands whose values live in TRow fields (step positions, texts, type, bypass
 * flag, pending colours), while each row's controls are made only when needed: by Row() on demand,
 * or by the layout for rows within the band count once the table has come on screen. LayoutRows
 * places the titles and every row, hiding rows past ChannelNumber. The Set* methods store a value,
 * update any built editor and then call Change, which recolours bypass buttons and fires OnChange.
 * Typed text is parsed on Enter or exit, snapped to a step, shown from that step, and the row
 * becomes the current one.
 */
#include "widgets/MyPEQTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "link/Ldefine.h"
#include "link/Lscales.h"
#include "link/Ltables.h"
#include "platform/ui/EditAccess.h"
#include "platform/ui/TypInfo.h"

namespace {

constexpr int kWidth = 490;
constexpr int kHeight = 420;
constexpr int kEditMaxLength = 7;
constexpr int kNumberWidth = 20;
constexpr int kNumberFontSize = 12;
constexpr int kTitleHeight = 13;
// The parts of hidden rows are also moved this far down, out of the box.
constexpr int kHiddenTop = 10000;
constexpr double kQMin = 0.4;
constexpr double kQMax = 128.0;
// This limit applies only to typed gains.
constexpr double kGainLimitDb = 12.0;
constexpr const char* kTitleCaptions[6] = {"EQ", "Frequency", "Q", "Gain", "Type", "Bypass"};

// A number as the tables read typed text: "." as the decimal point whatever the locale, the
// whole text consumed.
bool ParseNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, value);
    return res.ec == std::errc() && res.ptr == end;
}

// Not empty, not a lone point, digits and at most one point.
bool IsUnsignedNumberText(const std::string& t) {
    // So "12." and ".5" pass, while "1.2.3", "-1" and "1e3" are refused.
    if (t.empty() || t == ".") return false;
    if (std::count(t.begin(), t.end(), '.') > 1) return false;
    return std::all_of(t.begin(), t.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// Drops the last `count` characters when the text contains any of the suffixes.
void DropSuffix(std::string& t, std::initializer_list<const char*> suffixes, size_t count,
                bool* found = nullptr) {
    // The suffix may sit anywhere, but the drop is always from the end: "1k5" loses its 5 and then
    // fails the number check.
    for (const char* s : suffixes) {
        if (t.find(s) == std::string::npos) continue;
        t.erase(t.size() >= count ? t.size() - count : 0);
        if (found) *found = true;
    }
}

// A typed gain: an optional leading minus, digits, at most one point with at least one
// character after it. Only the first decimal counts; the rest is dropped without rounding.
bool ReadGainText(std::string t, double& value) {
    // Example: "-3.47dB" loses its unit, is cut to "-3.4" and reads -3.4; "5." and "3-" are
    // refused.
    DropSuffix(t, {"DB", "Db", "dB", "db"}, 2);
    if (t.empty() || t == "-" || t == ".") return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
    if (std::count(t.begin(), t.end(), '.') > 1 || std::count(t.begin(), t.end(), '-') > 1)
        return false;
    const size_t minus = t.find('-');
    if (minus != std::string::npos && minus != 0) return false;
    const size_t point = t.find('.');
    if (point != std::string::npos) {
        if (point + 1 >= t.size()) return false;
        t.erase(point + 2);
    }
    return ParseNumber(t, value);
}

void CaretToEnd(TEdit* edit) { edit->SetSelStart(static_cast<int>(edit->Text().size())); }

}  // namespace

// Unlike the kinds built on it, this class is not registered as Creatable.
const TClassInfo& TMyPEQTable::StaticClassInfo() {
    using T = TMyPEQTable;
    static const TClassInfo info =
        TClassBuilder<T>("TMyPEQTable")
            .Inherit<TRzGroupBox>(TRzGroupBox::StaticClassInfo())
            .Event("OnChange", &T::OnChange)
            // Declared True although a new table starts with False.
            .Bool("UpdownVisable", &T::UpdownVisable, &T::SetUpdownVisable, true)
            .Bool("TitleVisable", &T::TitleVisable, &T::SetTitleVisable, false)
            .Int("TopBottomSpace", &T::TopBottomSpace, &T::SetTopBottomSpace, 15)
            .Int("ChannelNumber", &T::ChannelNumber, &T::SetChannelNumber, 50)
            .Color("LabelColor", &T::LabelColor, &T::SetLabelColor, 0)
            // Both declared clWindow although a new table holds black (0) and applies
            // neither until they are set: stored tables set both.
            .Color("EditBackColor", &T::EditBackColor, &T::SetEditBackColor, clWindow)
            .Color("BypassBackColor", &T::BypassBackColor, &T::SetBypassBackColor, clWindow)
            .Event("OnEditMouseDown", &T::OnEditMouseDown)
            .Event("OnPeqTypeMouseWheel", &T::OnPeqTypeMouseWheel)
            .Build();
    return info;
}
const TClassInfo& TMyPEQTable::ClassInfo() const { return StaticClassInfo(); }

TMyPEQTable::TMyPEQTable(TComponent* owner, const TPeqTableKind& kind)
    : TRzGroupBox(owner), kind_(kind), channelNumber_(kind.Rows) {
    SetCaption("");
    SetBounds(Left(), Top(), kWidth, kHeight);
    laidOutWidth_ = kWidth;
    laidOutHeight_ = kHeight;
    for (int i = 0; i < 6; ++i) {
        auto* title = new TRzLabel(this);
        title->SetAutoSize(false);
        title->SetAlignment(taCenter);
        title->SetTransparent(true);
        title->SetCaption(kTitleCaptions[i]);
        title->SetVisible(false);
        title->SetParent(this);
        titles_[static_cast<size_t>(i)] = title;
    }
    // EqTypeNames holds the type names followed by the bypass caption at index kTypeCount.
    for (size_t i = 0; i < typeNames_.size(); ++i) typeNames_[i] = std::string(EqTypeNames[i]);
    bypassText_ = std::string(EqTypeNames[kTypeCount]);
    // Only the row records exist here; no row controls are made yet.
    rows_.resize(static_cast<size_t>(kind_.Rows));
    for (int row = 0; row < kind_.Rows; ++row) {
        TRow& r = rows_[static_cast<size_t>(row)];
        r.FreqText = kind_.FreqTextIsOneKHz ? FormatBandFreqText(1000.0) : std::to_string(row);
        r.QText = FormatQText(0);
        r.GainText = FormatBandGainText(0);
    }
    // LayoutRows and BuildShownRows return while built_ is false, so any resize during SetBounds
    // above lays nothing out.
    built_ = true;
    // A table read from a description is laid out once the description has set its band
    // count: only then is it known which rows show.
    if (!(owner && owner->IsLoading())) LayoutRows(true);
    // ChangeLanguage skips unbuilt rows, so here it affects only rows the layout has already made.
    CreateWnd();
}

TMyPEQTable::~TMyPEQTable() {
    // The rows' handlers call back into the table; no entry may run while it comes down.
    BeginDestroy();
}

// Every edit carries its row in Tag and takes the edit back colour only once one has been set. On
// a mouse press it makes its row the current one, keeping the previous row in prevIndex_, before
// forwarding to OnEditMouseDown.
TEdit* TMyPEQTable::NewEdit(int row, const std::string& text) const {
    auto* self = const_cast<TMyPEQTable*>(this);
    auto* edit = new TEdit(self);
    edit->SetTag(row);
    edit->SetMaxLength(kEditMaxLength);
    EditSetAlignment(*edit, taCenter);
    edit->SetText(text);
    edit->SetParent(self);
    if (editBackApplied_) edit->SetColor(editBackColor_);
    edit->OnMouseDown = [self, row](TObject*, TMouseButton button, TShiftState shift, int x,
                                    int y) {
        self->prevIndex_ = self->nowIndex_;
        self->nowIndex_ = row;
        if (self->OnEditMouseDown) self->OnEditMouseDown(self, button, shift, x, y);
    };
    return edit;
}

TMyPEQTable::TRow& TMyPEQTable::Row(int row) const {
    // at() throws for a row outside the records; a built row is recognised by its number label.
    TRow& r = rows_.at(static_cast<size_t>(row));
    if (r.Number) return r;
    BuildRow(row);
    // A shown row made outside the layout takes its place at once.
    if (row < channelNumber_ && !layingOut_ && !IsLoading()) {
        auto* self = const_cast<TMyPEQTable*>(this);
        const int titleSpace = titleVisable_ ? kTitleHeight : 0;
        self->PlaceRow(row, (Width() - 68) / 5,
                       (Height() - topBottomSpace_ - titleSpace - 16) / channelNumber_, titleSpace);
    }
    return r;
}

void TMyPEQTable::BuildRow(int row) const {
    auto* self = const_cast<TMyPEQTable*>(this);
    TRow& r = rows_[static_cast<size_t>(row)];
    r.Number = new TRzLabel(self);
    r.Number->SetAutoSize(false);
    r.Number->SetAlignment(taCenter);
    r.Number->SetTransparent(true);
    r.Number->Font()->SetSize(kNumberFontSize);
    // Rows beyond the kind's colour table take BandColor.
    const int32_t colour = row < static_cast<int>(kind_.BandColors.size())
                               ? kind_.BandColors[static_cast<size_t>(row)]
                               : BandColor(row);
    r.Number->Font()->SetColor(colour);
    r.Number->SetCaption(std::to_string(row + 1));
    r.Number->SetParent(self);

    r.Freq = NewEdit(row, r.FreqText);
    r.Q = NewEdit(row, r.QText);
    r.Gain = NewEdit(row, r.GainText);
    // TextColor is the text colour PaintRowText recorded while the row was unbuilt.
    if (r.TextColor) {
        r.Gain->Font()->SetColor(*r.TextColor);
        r.Q->Font()->SetColor(*r.TextColor);
        r.Freq->Font()->SetColor(*r.TextColor);
    }
    // Each edit commits through the same member on exit and on Enter; the exit handler reads the
    // row from the edit's Tag when it fires.
    auto entered = [self](TEdit* edit, void (TMyPEQTable::*step)(int)) {
        edit->OnExit = [self, edit, step](TObject*) { (self->*step)(edit->Tag()); };
        edit->OnKeyDown = [self, step](TObject* sender, uint16_t& key, TShiftState) {
            self->EditKeyDown(sender, key, step);
        };
    };
    entered(r.Freq, &TMyPEQTable::FreqEntered);
    entered(r.Q, &TMyPEQTable::QEntered);
    entered(r.Gain, &TMyPEQTable::GainEntered);

    r.Type = new TRzComboBox(self);
    r.Type->SetTag(row);
    r.Type->SetStyle(csDropDownList);
    r.Type->SetParent(self);
    if (editBackApplied_) r.Type->SetColor(editBackColor_);
    FillTypeList(r);
    // The combo starts on the type stored while the row had no controls.
    r.Type->SetItemIndex(r.TypeIndex);
    r.Type->OnChange = [self, row](TObject*) { self->TypeChanged(row); };
    r.Type->OnMouseWheel = [self](TObject* sender, TShiftState shift, int delta, TPoint pos,
                                  bool& handled) {
        if (self->OnPeqTypeMouseWheel)
            self->OnPeqTypeMouseWheel(sender, shift, delta, pos, handled);
    };

    r.Bypass = new TRzButton(self);
    r.Bypass->SetTag(row);
    r.Bypass->SetThemeAware(false);
    r.Bypass->SetParent(self);
    r.Bypass->SetCaption(bypassText_);
    if (bypassBackApplied_) r.Bypass->SetColor(bypassBackColor_);
    // A pending per-row bypass colour, recorded by Change, is applied after the table's colour so
    // that it wins.
    if (r.BypassColor) r.Bypass->SetColor(*r.BypassColor);
    r.Bypass->OnClick = [self, row](TObject*) { self->BypassClicked(row); };

    // Hidden until the layout places it; a row past the band count stays out of the way.
    TControl* parts[] = {r.Number, r.Freq, r.Q, r.Gain, r.Type, r.Bypass};
    for (TControl* c : parts) {
        c->SetVisible(false);
        c->SetTop(kHiddenTop);
    }
}

void TMyPEQTable::EditKeyDown(TObject* sender, uint16_t& key, void (TMyPEQTable::*entered)(int)) {
    // Only Enter commits; the row comes from the sender's Tag.
    if (key != VK_RETURN) return;
    (this->*entered)(static_cast<TComponent*>(sender)->Tag());
}

void TMyPEQTable::CreateWnd() { ChangeLanguage(); }

void TMyPEQTable::FillTypeList(TRow& r) const {
    // Exactly the five names, whatever the list held; the row keeps its type.
    int type = r.Type->ItemIndex();
    // An empty selection (-1) is kept as the first type.
    if (type < 0) type = 0;
    TStrings* items = r.Type->Items();
    items->Clear();
    for (const std::string& name : typeNames_) items->Add(name);
    r.Type->SetItemIndex(type);
}

void TMyPEQTable::ChangeLanguage() {
    // SetEqTypeString and SetBypassString only store text; this method is what puts that text on
    // built rows, so it has to run after them.
    for (TRow& r : rows_) {
        if (!r.Number) continue;  // takes the texts when it is made
        FillTypeList(r);
        r.Bypass->SetCaption(bypassText_);
    }
}

void TMyPEQTable::SetEqTypeString(const std::string& text, int index) {
    if (index < 0 || index >= kTypeCount) return;
    typeNames_[static_cast<size_t>(index)] = text;
}

void TMyPEQTable::SetBypassString(const std::string& text) { bypassText_ = text; }

// ---- layout ----

void TMyPEQTable::Resize() {
    TRzGroupBox::Resize();
    LayoutRows();
}

void TMyPEQTable::Loaded() {
    TRzGroupBox::Loaded();
    LayoutRows(true);
}

void TMyPEQTable::Dispatch(TMessage& m) {
    // The first time the table becomes visible, every row within the band count is built and
    // placed; before that, PlaceRow leaves unbuilt rows alone.
    if (m.Msg == CM_SHOWINGCHANGED && m.WParam && !cameOnScreen_) {
        cameOnScreen_ = true;
        BuildShownRows();
    }
    TRzGroupBox::Dispatch(m);
}

TMyPEQTable::TRowGeometry TMyPEQTable::RowGeometry() const {
    const int titleSpace = titleVisable_ ? kTitleHeight : 0;
    // Example with the default 490 x 420, TopBottomSpace 15, no titles and 50 bands: unit is (490
    // - 68) / 5 = 84 and row height is (420 - 15 - 0 - 16) / 50 = 7. ChannelNumber is at least 1,
    // so the division is defined.
    return {(Width() - 68) / 5, (Height() - topBottomSpace_ - titleSpace - 16) / channelNumber_,
            titleSpace};
}

void TMyPEQTable::BuildShownRows() {
    if (!built_ || IsLoading()) return;
    const TRowGeometry g = RowGeometry();
    // layingOut_ stops Row() from placing each row a second time while PlaceRow builds it.
    layingOut_ = true;
    for (int row = 0; row < channelNumber_; ++row)
        if (!RowBuilt(row)) PlaceRow(row, g.Unit, g.RowHeight, g.TitleSpace);
    layingOut_ = false;
}

void TMyPEQTable::LayoutRows(bool force) {
    if (!built_ || IsLoading()) return;  // placed once the rows exist and the description is read
    // Without force, an unchanged size does nothing.
    if (!force && Width() == laidOutWidth_ && Height() == laidOutHeight_) return;
    laidOutWidth_ = Width();
    laidOutHeight_ = Height();
    layingOut_ = true;
    // The normal text colour is whatever the owner left on row 0, unless row 0 is the one
    // shown green just now. Row 0 not made yet would take the owner's colour, else the table's.
    if (highlighted_ != 0) {
        const TRow& first = rows_.front();
        normalColor_ =
            first.Freq ? first.Freq->Font()->Color() : first.TextColor.value_or(Font()->Color());
    }
    const TRowGeometry g = RowGeometry();
    PlaceTitles(g.Unit, g.RowHeight);
    // All rows, not only the shown ones, so built rows past the band count are hidden and parked.
    for (int row = 0; row < kind_.Rows; ++row) PlaceRow(row, g.Unit, g.RowHeight, g.TitleSpace);
    layingOut_ = false;
}

void TMyPEQTable::PlaceTitles(int unit, int rowHeight) {
    // Title columns sit one pixel right of the row columns: with unit 84 the Frequency title
    // starts at 41 and is 69 wide, while the frequency edit starts at 40.
    titles_[0]->SetBounds(12, topBottomSpace_, kNumberWidth, rowHeight);
    for (int i = 1; i < 6; ++i)
        titles_[static_cast<size_t>(i)]->SetBounds(8 * i + (i - 1) * unit + 33, topBottomSpace_,
                                                   unit - 15, rowHeight);
    for (TRzLabel* t : titles_) t->SetVisible(titleVisable_);
}

void TMyPEQTable::PlaceRow(int row, int unit, int rowHeight, int titleSpace) {
    const bool shown = row < channelNumber_;
    // A row without controls is made only when it shows and the table has been on screen;
    // otherwise it stays unbuilt.
    if (!RowBuilt(row) && !(shown && cameOnScreen_)) return;
    TRow& r = Row(row);
    TControl* parts[] = {r.Number, r.Freq, r.Q, r.Gain, r.Type, r.Bypass};
    for (TControl* c : parts) c->SetVisible(shown);
    if (!shown) {
        for (TControl* c : parts) c->SetTop(kHiddenTop);
        return;
    }
    // Example: TopBottomSpace 15, no titles, row height 7, row 2 puts the label at 37 and the
    // edits at 36.
    const int labelTop = topBottomSpace_ + titleSpace + rowHeight * row + 8;
    const int top = labelTop - 1;
    // With up-down space on, each edit gives up 20 pixels of its column.
    const int editWidth = updownVisable_ ? unit - 20 : unit;
    r.Number->SetBounds(12, labelTop, kNumberWidth, r.Number->Height());
    r.Freq->SetBounds(40, top, editWidth, r.Freq->Height());
    r.Q->SetBounds(48 + unit, top, editWidth, r.Q->Height());
    r.Gain->SetBounds(56 + 2 * unit, top, editWidth, r.Gain->Height());
    r.Type->SetBounds(64 + 3 * unit, top, unit + 8, rowHeight);
    r.Bypass->SetBounds(78 + 4 * unit, top, unit - 14, r.Gain->Height());
    r.Number->SetCaption(std::to_string(row + 1));
}

// ---- values ----

int TMyPEQTable::GainToPos(double dB) const {
    // Tenth-decibel tables use the shared conversion. Others multiply and truncate toward zero, so
    // with 2 steps per dB, -3.7 dB gives -7.4 and is stored as -7. NaN becomes 0, and the clamp
    // keeps the cast in range.
    if (kind_.GainStepsPerDb == 10) return GainToPosition(dB);
    if (std::isnan(dB)) return 0;
    return static_cast<int>(std::clamp(dB * kind_.GainStepsPerDb, -1e9, 1e9));
}

double TMyPEQTable::PosToGain(int position) const {
    if (kind_.GainStepsPerDb == 10) return PositionToGain(position);
    // Position -7 at 2 steps per dB reads back as -3.5 dB.
    return static_cast<double>(position) / kind_.GainStepsPerDb;
}

void TMyPEQTable::StoreFreq(int band, double hz) {
    TRow& r = rows_[static_cast<size_t>(band)];
    // The text is rebuilt from the stored step, so it shows the snapped frequency rather than the
    // one given; unbuilt rows keep it in FreqText.
    r.FreqPos = FreqToPosition(hz);
    r.FreqText = FormatBandFreqText(PositionToFreq(r.FreqPos));
    if (r.Freq) r.Freq->SetText(r.FreqText);
}

void TMyPEQTable::StoreGain(int band, int position, const std::string& text) {
    TRow& r = rows_[static_cast<size_t>(band)];
    r.GainPos = position;
    r.GainText = text;
    if (r.Gain) r.Gain->SetText(text);
}

void TMyPEQTable::StoreQ(int band, double qStep) {
    TRow& r = rows_[static_cast<size_t>(band)];
    // The Q step is truncated toward zero. The clamp only guards the cast, so out-of-range steps
    // from code are kept, while typed ones are limited.
    r.QPos = static_cast<int>(std::clamp(std::isnan(qStep) ? 0.0 : qStep, -1e9, 1e9));
    r.QText = FormatQText(r.QPos);
    if (r.Q) r.Q->SetText(r.QText);
}

void TMyPEQTable::StoreType(int band, int type) {
    // A type outside the list leaves the row as it was.
    if (type < 0 || type >= kTypeCount) return;
    TRow& r = rows_[static_cast<size_t>(band)];
    r.TypeIndex = type;
    if (r.Type) r.Type->SetItemIndex(type);
}

void TMyPEQTable::StoreRow(int band, double freqHz, double qStep, int gainPosition,
                           const std::string& gainText, int type, bool bypass) {
    StoreFreq(band, freqHz);
    StoreGain(band, gainPosition, gainText);
    StoreType(band, type);
    rows_[static_cast<size_t>(band)].Bypassed = bypass;
    StoreQ(band, qStep);
}

void TMyPEQTable::SetEqParamValue(int band, double freqHz, double qStep, double gainDb, int type,
                                  bool bypass) {
    // Each setter ignores a band that IsRow rejects, stores the value, then calls Change once.
    if (!IsRow(band)) return;
    StoreRow(band, freqHz, qStep, GainToPos(gainDb), FormatBandGainText(gainDb), type, bypass);
    Change();
}

void TMyPEQTable::SetFreqValue(int band, double hz) {
    if (!IsRow(band)) return;
    StoreFreq(band, hz);
    Change();
}

void TMyPEQTable::SetGainValue(int band, double dB) {
    if (!IsRow(band)) return;
    StoreGain(band, GainToPos(dB), FormatBandGainText(dB));
    Change();
}

void TMyPEQTable::SetQValue(int band, double qStep) {
    if (!IsRow(band)) return;
    StoreQ(band, qStep);
    Change();
}

void TMyPEQTable::SetTypeValue(int band, int type) {
    if (!IsRow(band)) return;
    StoreType(band, type);
    Change();
}

void TMyPEQTable::SetBypassValue(int band, bool bypass) {
    if (!IsRow(band)) return;
    rows_[static_cast<size_t>(band)].Bypassed = bypass;
    Change();
}

double TMyPEQTable::GetFreqValue(int band) const {
    return IsRow(band) ? PositionToFreq(rows_[static_cast<size_t>(band)].FreqPos) : 0.0;
}

double TMyPEQTable::GetGainValue(int band) const {
    return IsRow(band) ? PosToGain(rows_[static_cast<size_t>(band)].GainPos) : 0.0;
}

double TMyPEQTable::GetQValue(int band) const {
    if (!IsRow(band)) return 0.0;
    const double q = QStepToValue(rows_[static_cast<size_t>(band)].QPos);
    // Single-precision tables round the Q to the nearest float before widening it back.
    return kind_.SingleQ ? static_cast<double>(static_cast<float>(q)) : q;
}

int TMyPEQTable::GetTypeValue(int band) const {
    if (!IsRow(band)) return 0;
    const TRow& r = rows_[static_cast<size_t>(band)];
    // A built row answers from its combo, an unbuilt one from the stored type.
    return r.Type ? r.Type->ItemIndex() : r.TypeIndex;
}

bool TMyPEQTable::GetBypassValue(int band) const {
    return IsRow(band) && rows_[static_cast<size_t>(band)].Bypassed;
}

// ---- events ----

void TMyPEQTable::Change() {
    // A description being read may bind the handler before it sets the band count; the
    // owner's window is not there to hear it yet.
    if (!OnChange || IsLoading()) return;
    // Before notifying, each row within the band count gets its bypass colour from its flag: built
    // rows at once, unbuilt ones as a pending colour.
    for (int row = 0; row < channelNumber_; ++row) {
        TRow& r = rows_[static_cast<size_t>(row)];
        const TColor colour = r.Bypassed ? kBypassedColor : bypassBackColor_;
        if (RowBuilt(row)) {
            r.Bypass->SetColor(colour);
        } else {
            r.BypassColor = colour;
        }
    }
    OnChange(this);
}

void TMyPEQTable::TakeRow(int row) {
    // Makes the row current, remembering the old one for SetNowIndex, then notifies.
    prevIndex_ = nowIndex_;
    nowIndex_ = row;
    Change();
}

void TMyPEQTable::FreqEntered(int row) {
    TRow& r = Row(row);
    std::string t = r.Freq->Text();
    DropSuffix(t, {"HZ", "Hz", "hZ", "hz"}, 2);
    // Units are stripped in order, Hz first and then k, which marks kHz, so "1.5kHz" becomes 1.5
    // in kHz.
    bool kHz = false;
    DropSuffix(t, {"k", "K"}, 1, &kHz);
    double value = 0;
    if (IsUnsignedNumberText(t) && ParseNumber(t, value) && value != 0) {
        const int step = FreqValueToStep(value, kHz ? 1 : 0);
        // The position is counted from the 1 kHz step, and the text shows the snapped frequency.
        r.FreqPos = step - kFreqStepOneKHz;
        r.Freq->SetText(FormatBandFreqText(FreqStepToValue(step)));
    } else {
        // Refused text, including 0, brings back the stored frequency.
        r.Freq->SetText(FormatBandFreqText(PositionToFreq(r.FreqPos)));
        CaretToEnd(r.Freq);
    }
    TakeRow(row);
}

void TMyPEQTable::QEntered(int row) {
    TRow& r = Row(row);
    const std::string t = r.Q->Text();
    double value = 0;
    // Only the text "0" is refused; any other way of writing nothing takes the lowest Q.
    if (IsUnsignedNumberText(t) && t != "0" && ParseNumber(t, value)) {
        // 200 becomes 128 and 0.1 becomes 0.4 before snapping to a Q step.
        value = value > kQMax ? kQMax : (value <= kQMin ? kQMin : value);
        r.QPos = std::clamp(QToStep(value), kQStepMin, kQStepMax);
        r.Q->SetText(FormatQText(r.QPos));
    } else {
        r.Q->SetText(FormatQText(r.QPos));
        CaretToEnd(r.Q);
    }
    TakeRow(row);
}

void TMyPEQTable::GainEntered(int row) {
    TRow& r = Row(row);
    double value = 0;
    if (ReadGainText(r.Gain->Text(), value)) {
        // A typed 15 becomes 12. The text is rebuilt from the stored position, so with 2 steps per
        // dB a typed 3.7 shows 3.5.
        value = std::clamp(value, -kGainLimitDb, kGainLimitDb);
        const int position = GainToPos(value);
        StoreGain(row, position, FormatBandGainText(PosToGain(position)));
    } else {
        r.Gain->SetText(FormatBandGainText(PosToGain(r.GainPos)));
        CaretToEnd(r.Gain);
    }
    TakeRow(row);
}

void TMyPEQTable::TypeChanged(int row) {
    TRow& r = Row(row);
    // An empty selection keeps the stored type.
    if (r.Type->ItemIndex() >= 0) r.TypeIndex = r.Type->ItemIndex();
    TakeRow(row);
}

void TMyPEQTable::BypassClicked(int row) {
    TRow& r = Row(row);
    // The row becomes current here directly, not through TakeRow; Change afterwards paints the
    // button again from the new flag.
    prevIndex_ = nowIndex_;
    nowIndex_ = row;
    r.Bypassed = !r.Bypassed;
    r.Bypass->SetColor(r.Bypassed ? kBypassedColor : bypassBackColor_);
    Change();
}

// ---- the current row ----

void TMyPEQTable::PaintRowText(int row, TColor colour) {
    // Rows past the band count are ignored.
    if (row < 0 || row >= channelNumber_) return;
    TRow& r = rows_[static_cast<size_t>(row)];
    if (RowBuilt(row)) {
        r.Gain->Font()->SetColor(colour);
        r.Q->Font()->SetColor(colour);
        r.Freq->Font()->SetColor(colour);
    } else {
        r.TextColor = colour;
    }
    // highlighted_ follows which row carries the current-row colour; LayoutRows reads it to decide
    // whether row 0 shows the normal colour.
    if (colour == kCurrentRowColor) {
        highlighted_ = row;
    } else if (highlighted_ == row) {
        highlighted_ = -1;
    }
}

void TMyPEQTable::SetColor(int band, TColor colour) { PaintRowText(band, colour); }

void TMyPEQTable::SetNowIndex(int index) {
    // -1 returns the current row to the normal colour while nowIndex_ keeps its value.
    if (index == -1) {
        PaintRowText(nowIndex_, normalColor_);
        return;
    }
    // For an index a click has already made current, prevIndex_ still names the old row, which
    // goes back to normal. prevIndex_ is then caught up, so a repeat call does nothing.
    if (index == nowIndex_) {
        if (prevIndex_ == nowIndex_) return;
        PaintRowText(prevIndex_, normalColor_);
        prevIndex_ = nowIndex_;
        PaintRowText(nowIndex_, kCurrentRowColor);
        return;
    }
    // A new index repaints the old row in the normal colour and the new one in the current-row
    // colour, leaving prevIndex_ untouched.
    PaintRowText(nowIndex_, normalColor_);
    nowIndex_ = index;
    PaintRowText(nowIndex_, kCurrentRowColor);
}

// ---- properties ----

void TMyPEQTable::SetUpdownVisable(bool v) {
    if (v == updownVisable_) return;
    updownVisable_ = v;
    LayoutRows(true);
}

void TMyPEQTable::SetTitleVisable(bool v) {
    if (v == titleVisable_) return;
    titleVisable_ = v;
    LayoutRows(true);
}

void TMyPEQTable::SetTopBottomSpace(int v) {
    // Only the low 8 bits are kept: 300 becomes 44 and -1 becomes 255.
    topBottomSpace_ = v & 0xFF;
    LayoutRows(true);
}

void TMyPEQTable::SetChannelNumber(int n) {
    // The layout divides by it, and there are only so many rows.
    n = std::clamp(n, 1, kind_.Rows);
    if (n == channelNumber_) return;
    channelNumber_ = n;
    LayoutRows(true);
    // Derived kinds react after the new layout: the gain table notifies its owner, while the
    // cut-filter table only repaints.
    ChannelNumberChanged();
}

void TMyPEQTable::SetLabelColor(TColor c) {
    if (c == labelColor_) return;
    labelColor_ = c;
    // Only the column titles use this colour.
    for (TRzLabel* t : titles_) t->Font()->SetColor(c);
}

void TMyPEQTable::SetEditBackColor(TColor c) {
    if (c == editBackColor_) return;
    editBackColor_ = c;
    // From now on, rows made later take this background in NewEdit and BuildRow.
    editBackApplied_ = true;
    for (TRow& r : rows_) {
        if (!r.Number) continue;  // takes the colour when it is made
        r.Gain->SetColor(c);
        r.Q->SetColor(c);
        r.Freq->SetColor(c);
        r.Type->SetColor(c);
    }
}

void TMyPEQTable::SetBypassBackColor(TColor c) {
    if (c == bypassBackColor_) return;
    bypassBackColor_ = c;
    // Built bypass buttons take the new colour even when bypassed, until the next Change repaints
    // them from their flags.
    bypassBackApplied_ = true;
    for (TRow& r : rows_) {
        if (r.Bypass) {
            r.Bypass->SetColor(c);
        } else {
            r.BypassColor.reset();  // takes the table's colour when it is made
        }
    }
}
