/*
 * Implements a combo box with incremental search and auto-completion, a read-only mode, and a
 * framed look with hot tracking, plus a variant that pairs each item with a stored value. Keys
 * pass first through KeyDown, which resets or reloads searchString_ and filters keys when
 * read-only or when edits are not allowed. They then reach KeyPress, which hands editable boxes to
 * EditKeyPress and list-only boxes to ListKeyPress; both extend searchString_ and select through
 * FindClosest. timer_ clears a list search after SearchTimeout, while settleTimer_ finishes a
 * paste or a list close-up one timer turn later. TRzComboBox keeps values_ parallel to Items and
 * recomputes value_ on Change, Click and any edit of values_.
 */
#include "controls/framed/RzCmboBx.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/Dialogs.h"
#include "platform/ui/EditAccess.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"

// Read when a box is built and again each time ListKeyPress restarts its search timer, so a change
// reaches existing boxes at their next search keystroke.
int SearchTimeout = 1500;

namespace {

// Width of the drop button's column and of a list's scroll bar.
constexpr int kButtonColumn = 17;
// Rows the open list scrolls per DoMouseWheel call, in either direction.
constexpr int kWheelScrollLines = 3;

// Folds case byte by byte with tolower, so only single-byte letters compare case-insensitively;
// bytes of multi-byte characters must match exactly. For example, "Apple" starts with "aP".
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Drops the last character, with the continuation bytes of a multi-byte one.
void DropLastChar(std::string& s) {
    // Pops bytes until it has popped one that is not a 10xxxxxx continuation byte. For a two-byte
    // character, the trailing byte is popped and the loop goes on; then the lead byte is popped
    // and the loop stops.
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

TRzCustomComboBox::TRzCustomComboBox(TComponent* owner) : TComboBox(owner) {
    controlStyle_ &= ~csSetCaption;
    timer_ = std::make_unique<TTimer>();
    // The search timer starts idle; ListKeyPress starts it after each searched key.
    timer_->SetEnabled(false);
    timer_->SetInterval(uint32_t(SearchTimeout));
    timer_->SetOnTimer([this](void*) { SearchTimerExpired(); });
    settleTimer_ = std::make_unique<TTimer>();
    settleTimer_->SetEnabled(false);
    // An interval of 1 makes Settle run on a following timer turn, after the current message has
    // been fully handled.
    settleTimer_->SetInterval(1);
    settleTimer_->SetOnTimer([this](void*) { Settle(); });
    // The overlay draws the drop button and frame over the box through PaintOverlay.
    overlay_ = new TRzFrameOverlay(this, [this](TCanvas* c) { PaintOverlay(c); });
    // The colour the box has now becomes the look's normal, unfocused colour.
    look_.NormalColor = Color();
    // Opening and closing the list are routed to DropDown and CloseUp, which run the width sizing
    // and the deferred cancel logic.
    ComboWatchDropDown(*this, [this](bool opened) {
        if (opened) {
            DropDown();
        } else {
            CloseUp();
        }
    });
}

TRzCustomComboBox::~TRzCustomComboBox() {
    // The toolkit's box may still report a selection while its window goes (the focus leaving
    // its edit field); nobody must hear of it any more.
    OnChange = nullptr;
    OnSelect = nullptr;
    OnClick = nullptr;
    // Dropping both timers first means no later tick can call Settle or SearchTimerExpired on this
    // box.
    timer_.reset();
    settleTimer_.reset();
    // Detaches from a shared frame controller so it keeps no reference to this box.
    if (look_.FrameController) look_.FrameController->RemoveControl(this);
}

void TRzCustomComboBox::SetBounds(int left, int top, int width, int height) {
    TComboBox::SetBounds(left, top, width, height);
    // overlay_ is checked because bounds can be set while it is still unset; otherwise the overlay
    // is refitted to the new size.
    if (overlay_) overlay_->Fit();
}

void TRzCustomComboBox::Loaded() {
    TComboBox::Loaded();
    // Colours and the non-hot frame are applied once, after all streamed properties are in place.
    UpdateColors();
    UpdateFrame(false, false);
}

// ---- colours and frame ----------------------------------------------------------------------

void TRzCustomComboBox::UpdateColors() { look_.ApplyStateColor(*this, isFocused_, readOnly_); }

// viaMouse tells the look whether hovering or focus changed the hot state. A repaint is needed
// only for flat buttons or a hot-tracked frame, and is skipped while the list is open; colours are
// always refreshed.
void TRzCustomComboBox::UpdateFrame(bool viaMouse, bool value) {
    look_.SetHot(viaMouse, value);
    if ((look_.FlatButtons || look_.FrameHotTrack) && !DroppedDown()) Invalidate();
    UpdateColors();
}

void TRzCustomComboBox::PaintOverlay(TCanvas* canvas) {
    // The button column, inset 2 from the right, top and bottom. For example, a box 121 wide and
    // 21 high gives Rect(102, 2, 119, 19).
    TRect br = Rect(Width() - kButtonColumn - 2, 2, Width() - 2, Height() - 2);
    if (readOnly_) {
        // The button is hidden: its place shows the background.
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(br);
    } else if (look_.FlatButtons) {
        PaintFlatDropButton(canvas, look_, br, DroppedDown(), Color(), Enabled());
    }
    // The frame is drawn last so it lies over the button area.
    PaintFramedLook(canvas, look_, Width(), Height(), Color());
}

void TRzCustomComboBox::EnabledChanged() {
    TComboBox::EnabledChanged();
    UpdateColors();
}

void TRzCustomComboBox::ColorChanged() {
    TComboBox::ColorChanged();
    look_.ColorSet(Color());
}

void TRzCustomComboBox::ParentColorChanged() {
    TComboBox::ParentColorChanged();
    // The new colour is recorded only while the box inherits its parent's colour.
    if (ParentColor()) look_.ColorSet(Color());
}

void TRzCustomComboBox::MouseEnter() {
    TComboBox::MouseEnter();
    UpdateFrame(true, true);
}

void TRzCustomComboBox::MouseLeave() {
    TComboBox::MouseLeave();
    UpdateFrame(true, false);
}

void TRzCustomComboBox::DoEnter() {
    TComboBox::DoEnter();
    isFocused_ = true;
    UpdateFrame(false, true);
}

void TRzCustomComboBox::DoExit() {
    TComboBox::DoExit();
    isFocused_ = false;
    UpdateFrame(false, false);
    // Leaving the box ends any search. In csDropDown style, text that names no item raises
    // OnNotInList.
    searchString_.clear();
    if (Style() == csDropDown && !Text().empty() && Items()->IndexOf(Text()) == -1) DoNotInList();
}

void TRzCustomComboBox::Notification(TComponent* component, TOperation operation) {
    TComboBox::Notification(component, operation);
    // Lets the look drop its reference to a component being removed.
    look_.ComponentRemoved(component, operation);
}

// ---- settings -------------------------------------------------------------------------------

void TRzCustomComboBox::SetReadOnly(bool v) {
    if (v == readOnly_) return;
    readOnly_ = v;
    // The read-only state is passed to the toolkit box before colours and painting follow.
    ComboSetReadOnly(*this, v);
    UpdateColors();
    Invalidate();
}

void TRzCustomComboBox::SetDisabledColor(TColor v) {
    look_.DisabledColor = v;
    // Refreshed only if this colour is the one on show; the same holds for the focus and read-only
    // setters below.
    if (!Enabled()) UpdateColors();
}

void TRzCustomComboBox::SetFocusColor(TColor v) {
    look_.FocusColor = v;
    if (isFocused_) UpdateColors();
}

void TRzCustomComboBox::SetReadOnlyColor(TColor v) {
    look_.ReadOnlyColor = v;
    if (readOnly_) UpdateColors();
}

// Each generated setter ignores an unchanged value, stores it in look_ and repaints.
#define RZ_FRAME_SETTER(Name, Type, Field)      \
    void TRzCustomComboBox::Set##Name(Type v) { \
        if (v == look_.Field) return;           \
        look_.Field = v;                        \
        Invalidate();                           \
    }
RZ_FRAME_SETTER(FlatButtons, bool, FlatButtons)
RZ_FRAME_SETTER(FlatButtonColor, TColor, FlatButtonColor)
RZ_FRAME_SETTER(FrameColor, TColor, FrameColor)
RZ_FRAME_SETTER(FrameHotColor, TColor, FrameHotColor)
RZ_FRAME_SETTER(FrameHotStyle, TFrameStyle, FrameHotStyle)
RZ_FRAME_SETTER(FrameSides, TSides, FrameSides)
RZ_FRAME_SETTER(FrameStyle, TFrameStyle, FrameStyle)
RZ_FRAME_SETTER(FrameVisible, bool, FrameVisible)
#undef RZ_FRAME_SETTER

void TRzCustomComboBox::SetFrameHotTrack(bool v) {
    if (v == look_.FrameHotTrack) return;
    look_.FrameHotTrack = v;
    // Turning hot tracking on forces a visible frame and all four sides. The sides are left alone
    // while loading, so stored sides survive streaming.
    if (v) {
        look_.FrameVisible = true;
        if (!IsLoading()) look_.FrameSides = sdAllSides;
    }
    Invalidate();
}

void TRzCustomComboBox::SetFramingPreference(TFramingPreference v) {
    if (v == look_.FramingPreference) return;
    look_.FramingPreference = v;
    // Only the custom framing choice needs a repaint here.
    if (v == fpCustomFraming) Invalidate();
}

void TRzCustomComboBox::SetFrameController(TRzFrameController* v) {
    LinkFrameController(this, look_.FrameController, v);
}

// ---- items ----------------------------------------------------------------------------------

int TRzCustomComboBox::IndexOf(const std::string& s) {
    // Exact, case-sensitive match; the first equal item wins, and -1 means none.
    for (int i = 0; i < Items()->Count(); ++i)
        if (Items()->Get(i) == s) return i;
    return -1;
}

// The selection changes only when an item is found; the result reports whether it was.
bool TRzCustomComboBox::FindItem(const std::string& s) {
    int i = IndexOf(s);
    if (i >= 0) SetItemIndex(i);
    return i >= 0;
}

bool TRzCustomComboBox::FindClosestItem(const std::string& s) {
    int i = FindClosest(s);
    if (i >= 0) SetItemIndex(i);
    return i >= 0;
}

// Returns the first item, in list order, whose start matches case-insensitively. With items
// "Banana" and "band", "BAN" gives 0.
int TRzCustomComboBox::FindClosest(const std::string& text) {
    // No text names no item: an emptied search leaves the box empty.
    if (text.empty()) return -1;
    for (int i = 0; i < Items()->Count(); ++i)
        if (StartsWithNoCase(Items()->Get(i), text)) return i;
    return -1;
}

// Sets text with auto-completion off so SetText does not re-select a completed item, and restores
// the flag even when SetText throws.
void TRzCustomComboBox::ForceText(const std::string& value) {
    if (Text() == value) return;
    bool old = autoComplete_;
    autoComplete_ = false;
    try {
        SetText(value);
    } catch (...) {
        autoComplete_ = old;
        throw;
    }
    autoComplete_ = old;
}

bool TRzCustomComboBox::DroppedDown() const { return ComboDroppedDown(*this); }

void TRzCustomComboBox::SetDroppedDown(bool v) { ComboSetDroppedDown(*this, v); }

// typing_ is a one-shot flag: callers set it before SetText to skip the sync, and it is cleared
// after every call, thrown or not.
void TRzCustomComboBox::SetText(const std::string& s) {
    try {
        TComboBox::SetText(s);
        if (autoComplete_ && !typing_ && !DroppedDown()) SyncItemToText();
    } catch (...) {
        typing_ = false;
        throw;
    }
    typing_ = false;
}

// After Enter, enterPressed_ keeps the earlier searchString_ instead of taking the full text. The
// completed tail is then selected: search "ap" with item "Apple" selects from 2 for 3 bytes.
void TRzCustomComboBox::SyncItemToText() {
    if (Style() != csDropDown) return;
    if (enterPressed_) {
        enterPressed_ = false;
    } else {
        searchString_ = Text();
    }
    int i = FindClosest(searchString_);
    if (i < 0) return;
    SetItemIndex(i);
    int start = int(searchString_.size());
    ComboSetSelection(*this, start, int(Items()->Get(i).size()) - start);
}

// ---- events ---------------------------------------------------------------------------------

void TRzCustomComboBox::Change() {
    // Nothing is reported while the form is still loading.
    if (OnChange && !IsLoading()) OnChange(this);
}

void TRzCustomComboBox::DoMatch() {
    if (OnMatch) OnMatch(this);
}
void TRzCustomComboBox::DoNotInList() {
    if (OnNotInList) OnNotInList(this);
}
void TRzCustomComboBox::DoSelEndCancel() {
    if (OnSelEndCancel) OnSelEndCancel(this);
}
void TRzCustomComboBox::DoSelEndOk() {
    if (OnSelEndOk) OnSelEndOk(this);
}

void TRzCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
    // A width of 0 or less means automatic sizing: widest item plus 8, plus 17 when the list will
    // need a scroll bar, but never narrower than the box. For example, widest 150 with 12 items
    // and DropDownCount 8 gives 150 + 17 + 8 = 175.
    int width = dropDownWidth_;
    if (width <= 0) {
        TBitmap scratch;
        scratch.SetSize(1, 1);
        TCanvas* c = scratch.Canvas();
        c->SetFont(*Font());
        int widest = 0;
        for (int i = 0; i < Items()->Count(); ++i)
            widest = std::max(widest, c->TextWidth(Items()->Get(i)));
        if (Items()->Count() > DropDownCount()) widest += kButtonColumn;
        width = std::max(widest + 8, Width());
    }
    actualDropDownWidth_ = width;
    ComboSetDroppedWidth(*this, width);
}

void TRzCustomComboBox::CloseUp() {
    // A choice that closed the list reaches Click at once; a list closed without one hears of it
    // a turn of the loop later.
    closeUpPending_ = true;
    // Disabling then enabling restarts the settle timer from zero.
    settleTimer_->SetEnabled(false);
    settleTimer_->SetEnabled(true);
    if (OnCloseUp) OnCloseUp(this);
    Invalidate();
}

void TRzCustomComboBox::Click() {
    // A Click while a close-up is pending means an item was chosen. It reports OnSelEndOk and
    // stops the timer so Settle cannot also report a cancel.
    if (closeUpPending_) {
        closeUpPending_ = false;
        settleTimer_->SetEnabled(false);
        DoSelEndOk();
    }
    TComboBox::Click();
}

void TRzCustomComboBox::PasteSeen() {
    // The edit field takes the pasted text after this key; complete what it then holds.
    pastePending_ = true;
    settleTimer_->SetEnabled(false);
    settleTimer_->SetEnabled(true);
}

// Finishes deferred work: a paste completes against whatever the edit now holds, and a close-up
// that no Click claimed becomes OnSelEndCancel.
void TRzCustomComboBox::Settle() {
    if (pastePending_) {
        pastePending_ = false;
        searchString_ = Text();
        AutoCompleteMatch(searchString_);
    }
    settleTimer_->SetEnabled(false);
    if (!closeUpPending_) return;
    closeUpPending_ = false;
    DoSelEndCancel();
}

// ---- wheel ----------------------------------------------------------------------------------

bool TRzCustomComboBox::DoMouseWheel(TShiftState shift, int delta, const TPoint& pos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, delta, pos, handled);
    // A handler may claim the wheel. Read-only boxes and zero deltas do nothing, yet the event
    // still counts as handled.
    if (handled || readOnly_ || delta == 0) return true;
    if (DroppedDown()) {
        int top = ComboTopIndex(*this);
        // Scrolling down is not bounded here; scrolling up stops at the top, so a top index of 1
        // goes to 0.
        ComboSetTopIndex(
            *this, delta < 0 ? top + kWheelScrollLines : std::max(0, top - kWheelScrollLines));
        return true;
    }
    int index = ItemIndex();
    if (delta < 0) {
        // The last item is as far as the wheel goes, as the first is upward: nothing changes
        // there and no event claims that something did.
        if (index + 1 >= Items()->Count()) return true;
        SetItemIndex(index + 1);
    } else {
        // index < 1 also covers no selection. Either way item 0 is selected upward without Click
        // or Change.
        if (index < 1) {
            SetItemIndex(0);
            return true;
        }
        SetItemIndex(index - 1);
    }
    Click();
    Change();
    return true;
}

// ---- keys -----------------------------------------------------------------------------------

void TRzCustomComboBox::InvalidKeyBeep() const {
    if (beepOnInvalidKey_) Beep();
}

// True for a UTF-8 continuation byte (10xxxxxx).
bool TRzCustomComboBox::IsTrailByte(char key) {
    return (static_cast<unsigned char>(key) & 0xC0) == 0x80;
}

// Joins the lead byte with KeyPressTail() so a search step uses a whole character.
std::string TRzCustomComboBox::WholeChar(char key) const { return key + KeyPressTail(); }

void TRzCustomComboBox::RaiseKeyPress(char key) {
    // Handlers see a copy: the key already did its work.
    if (OnKeyPress) OnKeyPress(this, key);
}

bool TRzCustomComboBox::WantsKey(uint16_t key, TShiftState shift) const {
    // With tabOnEnter_, Enter is claimed so it reaches KeyPress, which moves the focus.
    if (key == VK_RETURN && tabOnEnter_) return true;
    return TComboBox::WantsKey(key, shift);
}

void TRzCustomComboBox::KeyDown(uint16_t& key, TShiftState shift) {
    TComboBox::KeyDown(key, shift);
    // The base may have used up the key.
    if (key == 0) return;
    // This range covers Page Up, Page Down, End, Home and the four arrows. End, Home, Left and
    // Right are cleared here and then reloaded from the text in the switch.
    bool navigation = key >= VK_PRIOR && key <= VK_DOWN;
    if (key == VK_ESCAPE || navigation) searchString_.clear();
    if (readOnly_) {
        // Copying is all a read-only box allows, and F4 still opens nothing.
        bool copy = (shift & ssCtrl) && (key == 'C' || key == VK_INSERT);
        // Only Ctrl+C and Ctrl+Insert survive in a read-only box.
        if (!copy) key = 0;
        return;
    }
    if (!Editable() || !autoComplete_) return;
    switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_UP:
        case VK_DOWN:
            // Paging and arrows move the selection; typing_ stops the resulting SetText from
            // re-syncing the item.
            typing_ = true;
            searchString_.clear();
            break;
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_RIGHT:
            searchString_ = Text();
            break;
        case VK_INSERT:
            if (shift & ssShift) {
                if (allowEdit_) {
                    // Shift+Insert pastes, so completion is deferred to Settle; without AllowEdit
                    // the key is swallowed.
                    PasteSeen();
                } else {
                    key = 0;
                }
            }
            break;
        case VK_DELETE: {
            std::string s = Text();
            int start = ComboSelStart(*this);
            int length = ComboSelLength(*this);
            // Deletion is rehearsed on a copy: the selection goes, or one byte at the caret when
            // nothing is selected. "Apple" with the caret at 1 and no selection gives "Aple".
            // Without AllowEdit, the key is dropped unless the whole text is selected.
            if (start < int(s.size())) s.erase(size_t(start), size_t(std::max(length, 1)));
            searchString_ = s;
            if (!allowEdit_ && length < int(Text().size())) key = 0;
            break;
        }
        default:
            // Cut is treated like paste: the edit's new text is completed in Settle.
            if ((shift & ssCtrl) && (key == 'V' || key == 'X')) {
                if (allowEdit_) {
                    PasteSeen();
                } else {
                    key = 0;
                }
            }
            break;
    }
}

// Returns true when the key is fully handled and must be swallowed. keyPressRaised tells KeyPress
// that OnKeyPress has already run.
bool TRzCustomComboBox::EditKeyPress(char& key, bool& keyPressRaised) {
    std::string s = searchString_;
    int selStart = ComboSelStart(*this);
    int selLength = ComboSelLength(*this);
    if (key == '\b') {
        if (s.empty()) {
            InvalidKeyBeep();
        } else {
            // With the caret at or past the end of the search, the last character goes. Otherwise
            // a selection is erased (clearing the item), or the byte before the caret, each only
            // when edits are allowed.
            if (selStart >= int(s.size())) {
                DropLastChar(s);
            } else if (selLength > 0 && allowEdit_) {
                s.erase(size_t(selStart), size_t(selLength));
                SetItemIndex(-1);
                ComboSetSelection(*this, selStart, 0);
            } else if (allowEdit_ && selStart > 0) {
                s.erase(size_t(selStart - 1), 1);
            }
            Change();
            // An emptied search clears the selection, reports the change and raises OnKeyPress
            // itself.
            if (s.empty()) {
                SetItemIndex(-1);
                if (keepSearchCase_) {
                    typing_ = true;
                    SetText("");
                }
                searchString_.clear();
                Click();
                Change();
                RaiseKeyPress(key);
                keyPressRaised = true;
            }
        }
        searchString_ = s;
        if (AutoCompleteMatch(searchString_)) return true;
        return false;
    }
    if (key == '\r') {
        // Enter confirms an open list. enterPressed_ makes the next SyncItemToText keep the typed
        // search.
        if (DroppedDown()) DoSelEndOk();
        enterPressed_ = true;
        return false;
    }
    if (key == 27) {
        searchString_.clear();
        // Escape is swallowed while the list is closed; while it is open, Escape passes on so the
        // list can close.
        if (!DroppedDown()) return true;
        return false;
    }
    // Other control keys pass through untouched.
    if (static_cast<unsigned char>(key) < 32) return false;

    TWinControl::KeyPress(key);  // the handler may change or clear the key
    keyPressRaised = true;
    if (key == 0) return true;
    // The handler may have turned the key into a control key.
    if (static_cast<unsigned char>(key) < 32) return false;
    // The rest of a character was taken with its lead byte; the edit inserts it as it comes.
    if (IsTrailByte(key)) return false;
    // The new search replaces the selection and inserts the whole character at the caret, clamped
    // into range. With search "ap" and "ple" selected from 2, nothing is erased, since the
    // selection starts at the search's end, and the result is "apl".
    if (selLength > 0 && selStart < int(s.size())) s.erase(size_t(selStart), size_t(selLength));
    std::string p = s;
    s.insert(std::min(size_t(std::max(selStart, 0)), s.size()), WholeChar(key));
    searchString_ = s;
    if (AutoCompleteMatch(searchString_)) return true;
    // No item matches and edits are allowed: the text reverts to the typed part and the key goes
    // on to the edit.
    if (allowEdit_) {
        // The edit inserts the key into what was typed, not into the completed tail.
        typing_ = true;
        SetText(p);
        ComboSetSelection(*this, selStart, 0);
        return false;
    }
    // No match and no edits allowed: beep, keep the old search and swallow the key.
    InvalidKeyBeep();
    searchString_ = p;
    return true;
}

bool TRzCustomComboBox::AutoCompleteMatch(const std::string& text) {
    int old = ItemIndex();
    int i = FindClosest(text);
    if (i < 0) return false;
    std::string item = Items()->Get(i);
    // The typed letters keep their case and the item supplies the rest: "ap" against "Apple" gives
    // "apple". The item is then selected only if the text equals it exactly.
    if (keepSearchCase_) {
        typing_ = true;
        SetText(text + item.substr(text.size()));
        // The list follows the text without replacing the typed letters.
        if (ItemIndex() != i && Text() == item) SetItemIndex(i);
    } else {
        SetItemIndex(-1);
        SetItemIndex(i);
    }
    Click();
    Change();
    int start = int(text.size());
    ComboSetSelection(*this, start, int(item.size()) - start);
    // OnMatch fires only when the selection actually moved.
    if (ItemIndex() != old) DoMatch();
    return true;
}

bool TRzCustomComboBox::ListKeyPress(char& key) {
    std::string s = searchString_;
    // Backspace on an empty search beeps; a shortened search reselects; a search emptied by
    // backspace selects the first item.
    if (key == '\b') {
        if (s.empty()) {
            InvalidKeyBeep();
            SelectMatch(s);
            return true;
        }
        DropLastChar(s);
        if (!s.empty()) {
            SelectMatch(s);
            return true;
        }
        SetItemIndex(0);
        Click();
        Change();
        searchString_.clear();
        RaiseKeyPress(key);
        return true;
    }
    if (static_cast<unsigned char>(key) < 32) return false;
    // keyCount_ stays 1 during the search, so a timer tick arriving meanwhile leaves searchString_
    // alone.
    keyCount_ = 1;
    // The whole character is searched at its lead byte (the rest is then used up with it).
    SelectMatch(s + WholeChar(key));
    // Each searched key restarts the timeout, so a pause longer than SearchTimeout starts a fresh
    // search.
    timer_->SetEnabled(false);
    timer_->SetInterval(uint32_t(SearchTimeout));
    timer_->SetEnabled(true);
    keyCount_ = 0;
    return true;
}

void TRzCustomComboBox::SelectMatch(const std::string& text) {
    int i = FindClosest(text);
    // On a miss the search string is not extended: after "ba", an "x" matching nothing leaves
    // "ba".
    if (i < 0) {
        InvalidKeyBeep();
        return;
    }
    SetItemIndex(i);
    searchString_ = text;
    Click();
    Change();
}

void TRzCustomComboBox::SearchTimerExpired() {
    // Ticks that arrive mid-search are ignored.
    if (keyCount_ != 0) return;
    timer_->SetEnabled(false);
    searchString_.clear();
}

void TRzCustomComboBox::KeyPress(char& key) {
    // A read-only box swallows every key. Enter still moves to the next control when tabOnEnter_
    // is set and the list is closed.
    if (readOnly_) {
        if (key == '\r' && tabOnEnter_ && !DroppedDown()) {
            if (TForm* f = GetParentForm()) f->SelectNext(this, true);
        }
        key = 0;
        return;
    }
    bool keyPressRaised = false;
    if (Editable()) {
        if (autoComplete_ && EditKeyPress(key, keyPressRaised)) {
            key = 0;
            return;
        }
    } else if (ListKeyPress(key)) {
        key = 0;
        return;
    }
    // Enter with tabOnEnter_ moves the focus instead of reaching the edit.
    if (tabOnEnter_ && key == '\r' && !DroppedDown()) {
        key = 0;
        if (TForm* f = GetParentForm()) f->SelectNext(this, true);
        return;
    }
    if (Style() == csDropDown && static_cast<unsigned char>(key) >= 32) {
        int max = ComboMaxLength(*this);
        // At MaxLength with nothing selected, a printable key is refused: max 5 with "apple"
        // beeps.
        if (max > 0 && int(Text().size()) >= max && ComboSelLength(*this) == 0) {
            InvalidKeyBeep();
            key = 0;
        }
    }
    // OnKeyPress runs here only if the edit path has not already raised it.
    if (!keyPressRaised) TComboBox::KeyPress(key);
}

// ---- TRzComboBox ----------------------------------------------------------------------------

TRzComboBox::TRzComboBox(TComponent* owner)
    : TRzCustomComboBox(owner), values_(std::make_unique<TStringList>()) {
    // Any edit of values_ refreshes value_ through ValuesChanged.
    values_->OnChange = [this](TObject*) { ValuesChanged(); };
}

// The handler is cleared so destroying values_ does not call back into this box.
TRzComboBox::~TRzComboBox() { values_->OnChange = nullptr; }

// Uses the stored value when it is non-empty, otherwise the item text, and "" out of range. Values
// {"", "x"} with items {"A", "B"} give "A" for 0 and "x" for 1.
std::string TRzComboBox::GetItemValue(int index) {
    if (index >= 0 && index < values_->Count() && !values_->Get(index).empty())
        return values_->Get(index);
    if (index >= 0 && index < Items()->Count()) return Items()->Get(index);
    return "";
}

std::string TRzComboBox::Value() {
    int index;
    // List styles above csSimple use the selection; csSimple looks the text up exactly. With no
    // non-empty value, the text itself is returned.
    if (Style() > csSimple) {
        index = ItemIndex();
    } else {
        index = Text().empty() ? -1 : Items()->IndexOf(Text());
    }
    if (index >= 0 && index < values_->Count() && !values_->Get(index).empty())
        return values_->Get(index);
    return Text();
}

void TRzComboBox::SetValue(const std::string& v) {
    // An unchanged value is ignored unless a refresh is forced. The first item whose value matches
    // is selected, or none (-1). inSetValue_ keeps Change and Click from re-entering.
    if (v == value_ && !forceSetValue_) return;
    inSetValue_ = true;
    try {
        int found = -1;
        for (int i = 0; i < Items()->Count() && found < 0; ++i)
            if (GetItemValue(i) == v) found = i;
        SetItemIndex(found);
        value_ = v;
    } catch (...) {
        inSetValue_ = false;
        throw;
    }
    inSetValue_ = false;
}

void TRzComboBox::Change() {
    // Quiet while SetValue or a forced refresh is running, so selecting an item does not echo
    // back.
    if (inSetValue_ || forceSetValue_) return;
    TRzCustomComboBox::Change();
    if (ItemIndex() >= 0) SetValue(GetItemValue(ItemIndex()));
}

void TRzComboBox::Click() {
    if (inSetValue_) return;
    TRzCustomComboBox::Click();
    if (ItemIndex() >= 0) SetValue(GetItemValue(ItemIndex()));
}

void TRzComboBox::ValuesChanged() {
    // Forces SetValue to run even when Value() equals value_, so value_ follows the edited values
    // list.
    forceSetValue_ = true;
    try {
        SetValue(Value());
    } catch (...) {
        forceSetValue_ = false;
        throw;
    }
    forceSetValue_ = false;
}

void TRzComboBox::ClearItemsValues() {
    // Items and values_ are changed together so an index names the same pair in both.
    Items()->Clear();
    values_->Clear();
}

void TRzComboBox::AddItemValue(const std::string& item, const std::string& value) {
    Items()->Add(item);
    values_->Add(value);
}

void TRzComboBox::InsertItemValue(int index, const std::string& item, const std::string& value) {
    Items()->Insert(index, item);
    values_->Insert(index, value);
}

void TRzComboBox::DeleteItemValue(int index) {
    Items()->Delete(index);
    values_->Delete(index);
}

// ---- property tables ------------------------------------------------------------------------

const TClassInfo& TRzCustomComboBox::StaticClassInfo() {
    using C = TRzCustomComboBox;
    // Built once, on the first call.
    static const TClassInfo info = [] {
        TClassBuilder<C> b("TRzCustomComboBox");
        b.Inherit<TComboBox>(TComboBox::StaticClassInfo());
        b.Bool("AllowEdit", &C::AllowEdit, &C::SetAllowEdit, true)
            .Bool("AutoComplete", &C::AutoComplete, &C::SetAutoComplete, true)
            .Bool("BeepOnInvalidKey", &C::BeepOnInvalidKey, &C::SetBeepOnInvalidKey, true)
            .Bool("KeepSearchCase", &C::KeepSearchCase, &C::SetKeepSearchCase, false)
            .Bool("TabOnEnter", &C::TabOnEnter, &C::SetTabOnEnter, false)
            .Int("DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth, 0)
            .Bool("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false)
            .Color("FlatButtonColor", &C::FlatButtonColor, &C::SetFlatButtonColor, clBtnFace)
            .StoredIf([](C& c) { return !c.Look().Owned(fcpFlatButtonColor); })
            .Event("OnDeleteItem", &C::OnDeleteItem)
            .Event("OnMatch", &C::OnMatch)
            .Event("OnNotInList", &C::OnNotInList)
            .Event("OnSelEndCancel", &C::OnSelEndCancel)
            .Event("OnSelEndOk", &C::OnSelEndOk)
            .Event("OnDropDown", &C::OnDropDown)
            .Event("OnCloseUp", &C::OnCloseUp);
        FramedLookProps<C>(b);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TRzCustomComboBox::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TRzComboBox::StaticClassInfo() {
    // The only creatable class here; it adds the Values list to the inherited table.
    static const TClassInfo info =
        TClassBuilder<TRzComboBox>("TRzComboBox")
            .Inherit<TRzCustomComboBox>(TRzCustomComboBox::StaticClassInfo())
            .Creatable()
            .Strings("Values", [](TRzComboBox& c) { return c.Values(); })
            .Build();
    return info;
}
const TClassInfo& TRzComboBox::ClassInfo() const { return StaticClassInfo(); }
