/*
 * Tests the framed combo box through its QComboBox: mouse-wheel stepping, completion of typed, set
 * or pasted text against the items, incremental search that restarts after a pause, values paired
 * with items, and the colours for the read-only, focus and disabled states. It also checks the
 * drop-down width rule, the painted flat frame and the events raised when the open list closes.
 * Combo() logs "change" and "click" for every box, and other tests add their own handlers. Every
 * key goes to the line edit when one exists and to the combo otherwise. The fixture's manual clock
 * drives the search pause and any work done later, after paste or Escape.
 */
#include <QClipboard>

#include "EditsFixture.h"
#include "TestWidget.h"
#include "controls/framed/RzCmboBx.h"
#include "platform/ui/EditAccess.h"

namespace {

class RzComboBoxTest : public EditsFixture {
  protected:
    // Adds the items in the order given, so item indexes follow the vector. Handlers are attached
    // after the items, so filling the box logs nothing.
    TRzComboBox* Combo(TComboBoxStyle style, std::vector<std::string> items) {
        auto* c = Add<TRzComboBox>();
        c->SetStyle(style);
        for (const auto& s : items) c->Add(s);
        c->OnChange = Note("change");
        c->OnClick = Note("click");
        return c;
    }
    // Reaches the QComboBox behind the control, where wheel and key events are sent.
    static QComboBox* Q(TRzCustomComboBox* c) { return static_cast<QComboBox*>(TestWidget(c)); }
    // Keys go where the user's keys go: the edit field, or the list box itself.
    static QWidget* KeyTarget(TRzCustomComboBox* c) {
        // csDropDown has a line edit and csDropDownList has none; the list style takes keys on the
        // combo itself.
        return Q(c)->lineEdit() ? static_cast<QWidget*>(Q(c)->lineEdit()) : Q(c);
    }
    // keyClicks sends one press and release for each character of text.
    void Type(TRzCustomComboBox* c, const char* text) { QTest::keyClicks(KeyTarget(c), text); }
    // One typed character that is not ASCII (UTF-8 text).
    void TypeChar(TRzCustomComboBox* c, const char* utf8) {
        // Key_unknown with only text set means the character arrives as text alone, not as a key
        // code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(utf8));
        QApplication::sendEvent(KeyTarget(c), &press);
    }
    // Dereferences lineEdit(), so it can only be used on styles that have one, such as csDropDown.
    static std::string Selected(TRzCustomComboBox* c) {
        return Q(c)->lineEdit()->selectedText().toStdString();
    }
};

// A delta of -120 moves one item down and +120 one item up. Each real move raises click and then
// change. At either end the index stays put and nothing is raised. Text always equals the selected
// item.
TEST_F(RzComboBoxTest, WheelStepsAndStopsAtBothEnds) {
    auto* c = Combo(csDropDown, {"Peak", "Low shelf", "High shelf"});
    c->SetAllowEdit(false);
    struct Step {
        int delta;
        int index;
        std::vector<std::string> events;
    } steps[] = {
        {-120, 0, {"click", "change"}},  // no selection: the first item
        {-120, 1, {"click", "change"}},
        {-120, 2, {"click", "change"}},
        {-120, 2, {}},  // the last item stays and nothing claims a change
        {-120, 2, {}},
        {120, 1, {"click", "change"}},
        {120, 0, {"click", "change"}},
        {120, 0, {}},  // the first item stays, as before
    };
    for (const auto& s : steps) {
        log.clear();
        Wheel(Q(c), s.delta);
        EXPECT_EQ(c->ItemIndex(), s.index) << s.delta;
        EXPECT_EQ(c->Text(), c->Items()->Get(s.index));
        EXPECT_EQ(log, s.events) << "at index " << s.index;
    }
    // No selection and wheel up: the first item, silently.
    c->SetItemIndex(-1);
    log.clear();
    Wheel(Q(c), 120);
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_TRUE(log.empty());
}

// ReadOnly blocks the wheel. Once ReadOnly is off, an OnMouseWheel handler that sets handled
// blocks it too. take is captured by reference, so clearing it lets the third wheel move to item
// 1. The exact log check shows that only that move raised events.
TEST_F(RzComboBoxTest, WheelLeavesReadOnlyAndHandledBoxesAlone) {
    auto* c = Combo(csDropDownList, {"a", "b"});
    c->SetItemIndex(0);
    c->SetReadOnly(true);
    Wheel(Q(c), -120);
    EXPECT_EQ(c->ItemIndex(), 0);
    c->SetReadOnly(false);
    bool take = true;
    c->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) { handled = take; };
    Wheel(Q(c), -120);
    EXPECT_EQ(c->ItemIndex(), 0);
    take = false;
    Wheel(Q(c), -120);
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_TRUE(log == std::vector<std::string>({"click", "change"}));
}

// In both AutoComplete states, ForceText places "App" as it stands, with no item chosen, and
// AutoComplete keeps its prior value.
TEST_F(RzComboBoxTest, ForceTextKeepsCompletionAsItWas) {
    for (bool before : {false, true}) {
        auto* c = Combo(csDropDown, {"Apple", "Banana"});
        c->SetAutoComplete(before);
        c->ForceText("App");
        // The text stands as given: no item was completed into it.
        EXPECT_EQ(c->Text(), "App");
        EXPECT_EQ(c->ItemIndex(), -1);
        EXPECT_EQ(c->AutoComplete(), before);
    }
}

// Text set from code completes without regard to case: "ban" becomes "Banana", and the three
// characters after the typed part are left selected.
TEST_F(RzComboBoxTest, TextFromCodeSelectsTheClosestItem) {
    auto* c = Combo(csDropDown, {"Apple", "Banana"});
    c->SetText("ban");
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(c->Text(), "Banana");
    EXPECT_EQ(Selected(c), "ana");
}

// width() measures text with the combo's own font on a 1 x 1 bitmap, matching how the list
// measures it. The list is opened before each reading and closed after it.
TEST_F(RzComboBoxTest, DropDownWidthFitsTheWidestItem) {
    auto* c = Combo(csDropDownList, {"x"});
    c->SetWidth(60);
    auto width = [&](const std::string& s) {
        TBitmap b;
        b.SetSize(1, 1);
        b.Canvas()->SetFont(*c->Font());
        return b.Canvas()->TextWidth(s);
    };
    c->SetDroppedDown(true);
    // The only item is narrower than 60, so the box width is the floor.
    EXPECT_EQ(c->ActualDropDownWidth(), 60);  // never narrower than the box
    c->SetDroppedDown(false);

    const std::string wide = "A much wider item than the box";
    c->Add(wide);
    c->SetDroppedDown(true);
    // The widest item plus 8.
    EXPECT_EQ(c->ActualDropDownWidth(), width(wide) + 8);
    c->SetDroppedDown(false);

    // More items than the list shows: room for its scroll bar.
    c->SetDropDownCount(2);
    c->Add("third");
    c->SetDroppedDown(true);
    // Three items with DropDownCount 2 add 17 to the same width.
    EXPECT_EQ(c->ActualDropDownWidth(), width(wide) + 8 + 17);
    c->SetDroppedDown(false);

    c->SetDropDownWidth(300);
    c->SetDroppedDown(true);
    // An explicit DropDownWidth replaces the measured width.
    EXPECT_EQ(c->ActualDropDownWidth(), 300);
    c->SetDroppedDown(false);
}

// The three items carry the values "2", "", and "4". With no selection, Value is "".
TEST_F(RzComboBoxTest, ValuesPairWithItems) {
    auto* c = Combo(csDropDownList, {});
    c->AddItemValue("12 dB/oct", "2");
    c->AddItemValue("18 dB/oct", "");
    c->AddItemValue("24 dB/oct", "4");
    EXPECT_EQ(c->Value(), "");
    c->SetValue("4");
    EXPECT_EQ(c->ItemIndex(), 2);
    EXPECT_EQ(c->Value(), "4");
    EXPECT_TRUE(log.empty());  // selection from code raises nothing
    // An empty value pairs the item with its own text.
    c->SetValue("18 dB/oct");
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(c->Value(), "18 dB/oct");
    c->SetValue("nothing");
    EXPECT_EQ(c->ItemIndex(), -1);
    // Values compare exactly.
    c->SetValue("18 DB/OCT");
    EXPECT_EQ(c->ItemIndex(), -1);
    // A user step follows the pairing.
    Wheel(Q(c), -120);
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_EQ(c->Value(), "2");
    // Deleting removes the item and its value together, so both counts drop from 3 to 2; clearing
    // empties both.
    c->DeleteItemValue(0);
    EXPECT_EQ(c->Count(), 2);
    EXPECT_EQ(c->Values()->Count(), 2);
    c->ClearItemsValues();
    EXPECT_EQ(c->Count(), 0);
    EXPECT_EQ(c->Values()->Count(), 0);
}

// Only the value "1" is added, paired by position with "one". Free text has no item, so Value
// gives the text itself.
TEST_F(RzComboBoxTest, ValueOfTextThatIsNoItemIsTheText) {
    auto* c = Combo(csDropDown, {"one"});
    c->Values()->Add("1");
    c->ForceText("free text");
    EXPECT_EQ(c->Value(), "free text");
    // Unlike SetValue, the text's search for an item ignores case, so "ONE" reports the value "1".
    c->ForceText("ONE");  // the text finds its item without regard to case
    EXPECT_EQ(c->Value(), "1");
}

// "l" completes to the first item that starts with it, "Low shelf", not "Low pass". It also raises
// OnMatch.
TEST_F(RzComboBoxTest, TypingCompletesFromTheClosestItem) {
    auto* c = Combo(csDropDown, {"Peak", "Low shelf", "Low pass", "High shelf"});
    c->OnMatch = Note("match");
    c->SetFocus();
    Type(c, "l");
    EXPECT_EQ(c->Text(), "Low shelf");
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(Selected(c), "ow shelf");  // the completed tail stays selected
    EXPECT_EQ(c->SearchString(), "l");
    EXPECT_NE(std::find(log.begin(), log.end(), "match"), log.end());
    // The search becomes "low p", which only "Low pass" starts with, so the selection moves to
    // index 2 and the tail "ass" is selected.
    Type(c, "ow p");
    EXPECT_EQ(c->Text(), "Low pass");
    EXPECT_EQ(Selected(c), "ass");
    EXPECT_EQ(c->ItemIndex(), 2);
}

TEST_F(RzComboBoxTest, TypedCharactersBeyondAsciiCompleteAndSearchWhole) {
    auto* c = Combo(csDropDown, {"Peak", "öffnen", "Low"});
    std::string seen;
    c->OnKeyPress = [&seen](TObject*, char& key) { seen += key; };
    c->SetFocus();
    // The character is two bytes in UTF-8. OnKeyPress receives only the first byte.
    TypeChar(c, "ö");
    // The lead byte completed the whole character, so the rest of it is used up unseen.
    EXPECT_EQ(seen, "\xc3");
    EXPECT_EQ(c->Text(), "öffnen");
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_EQ(c->SearchString(), "ö");
    EXPECT_EQ(Selected(c), "ffnen");

    // Free text keeps the character whole, in the edit and in the search.
    auto* free = Combo(csDropDown, {"Peak"});
    free->SetFocus();
    Type(free, "x");
    TypeChar(free, "中");
    Type(free, "y");
    EXPECT_EQ(free->Text(), "x中y");
    EXPECT_EQ(free->SearchString(), "x中y");
    EXPECT_EQ(Beeps(), 0);

    // The list styles search by whole characters too.
    auto* list = Combo(csDropDownList, {"Bass", "über", "Tone"});
    list->SetFocus();
    TypeChar(list, "ü");
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->SearchString(), "ü");
}

// "l" completes to "Low shelf" with its tail selected, and "x" replaces that selection. AllowEdit
// lets the text "lx", which matches no item, stand without a beep.
TEST_F(RzComboBoxTest, TypingWithAllowEditKeepsFreeText) {
    auto* c = Combo(csDropDown, {"Peak", "Low shelf"});
    c->SetFocus();
    Type(c, "lx");
    EXPECT_EQ(c->Text(), "lx");
    EXPECT_EQ(c->SearchString(), "lx");
    EXPECT_EQ(Beeps(), 0);
}

// With AllowEdit off, a key that would start no item is refused with a beep. After "p" completes
// "Peak", "z" is refused as well: the text and the search "p" are kept, and the beep count reaches
// 2.
TEST_F(RzComboBoxTest, TypingWithoutAllowEditRefusesWhatStartsNoItem) {
    auto* c = Combo(csDropDown, {"Peak", "Low shelf"});
    c->SetAllowEdit(false);
    c->SetFocus();
    Type(c, "x");
    EXPECT_EQ(c->Text(), "");
    EXPECT_EQ(Beeps(), 1);
    Type(c, "p");
    EXPECT_EQ(c->Text(), "Peak");
    EXPECT_EQ(Selected(c), "eak");
    Type(c, "z");
    EXPECT_EQ(c->Text(), "Peak");
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(c->SearchString(), "p");
}

// With KeepSearchCase, the typed letters stay as typed and only the rest of the item is added
// after them.
TEST_F(RzComboBoxTest, KeepSearchCaseKeepsTheTypedLetters) {
    auto* c = Combo(csDropDown, {"Peak"});
    c->SetKeepSearchCase(true);
    c->SetFocus();
    Type(c, "pE");
    EXPECT_EQ(c->Text(), "pEak");
    EXPECT_EQ(Selected(c), "ak");
}

// The first backspace shortens the search to "l", which still matches "Low shelf", and reselects
// the tail. The second empties the search, which clears the selection and raises click and then
// change as the last two events.
TEST_F(RzComboBoxTest, BackspaceThatEmptiesTheSearchClearsTheSelection) {
    auto* c = Combo(csDropDown, {"Peak", "Low shelf"});
    c->SetFocus();
    Type(c, "lo");
    EXPECT_EQ(c->ItemIndex(), 1);
    QTest::keyClick(KeyTarget(c), Qt::Key_Backspace);
    EXPECT_EQ(c->SearchString(), "l");
    EXPECT_EQ(c->Text(), "Low shelf");
    EXPECT_EQ(Selected(c), "ow shelf");
    log.clear();
    QTest::keyClick(KeyTarget(c), Qt::Key_Backspace);
    EXPECT_EQ(c->SearchString(), "");
    EXPECT_EQ(c->ItemIndex(), -1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "click");
    EXPECT_EQ(log.back(), "change");
}

// In csDropDownList each key extends the search if it comes within 1500 ms of the previous key.
// "as" comes 1000 ms after "b", so the search is "bas" and selects "Bass".
TEST_F(RzComboBoxTest, IncrementalSearchRestartsAfterThePause) {
    auto* c = Combo(csDropDownList, {"Band", "Bass", "Treble", "Tone"});
    c->SetFocus();
    Type(c, "b");
    EXPECT_EQ(c->ItemIndex(), 0);
    timers.Advance(1000);
    Type(c, "as");
    EXPECT_EQ(c->ItemIndex(), 1);  // "bas" within the pause
    EXPECT_EQ(c->SearchString(), "bas");
    // 1499 ms after the last key the search is still there. At 1500 ms it is cleared.
    timers.Advance(1499);
    EXPECT_EQ(c->SearchString(), "bas");
    timers.Advance(1);
    EXPECT_EQ(c->SearchString(), "");
    // "t" selects "Treble", the first item that starts with it, and "o" moves the selection on to
    // "Tone".
    Type(c, "t");  // a new search
    EXPECT_EQ(c->ItemIndex(), 2);
    Type(c, "o");
    EXPECT_EQ(c->ItemIndex(), 3);
    // A key that finds nothing beeps and keeps the search.
    Type(c, "x");
    EXPECT_EQ(c->ItemIndex(), 3);
    EXPECT_EQ(c->SearchString(), "to");
    EXPECT_EQ(Beeps(), 1);
    // Backspace to empty selects the first item.
    QTest::keyClick(KeyTarget(c), Qt::Key_Backspace);
    EXPECT_EQ(c->ItemIndex(), 2);
    QTest::keyClick(KeyTarget(c), Qt::Key_Backspace);
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_EQ(c->SearchString(), "");
}

// The second box is there only to take the focus. Leaving with "zz", which matches no item, raises
// OnNotInList. "PEAK" matches "Peak" without regard to case, so the second leave raises nothing.
TEST_F(RzComboBoxTest, LeavingWithTextThatIsNoItemRaisesNotInList) {
    auto* c = Combo(csDropDown, {"Peak"});
    auto* other = Add<TRzComboBox>(10, 60);
    c->OnNotInList = Note("not in list");
    c->SetFocus();
    Type(c, "zz");
    other->SetFocus();
    EXPECT_NE(std::find(log.begin(), log.end(), "not in list"), log.end());
    log.clear();
    c->SetFocus();
    c->ForceText("PEAK");  // an item, whatever the case
    other->SetFocus();
    EXPECT_EQ(std::find(log.begin(), log.end(), "not in list"), log.end());
}

// ReadOnlyColor is shown while ReadOnly is set. The box still has the focus when ReadOnly is
// cleared, so its colour becomes FocusColor.
TEST_F(RzComboBoxTest, ReadOnlyRefusesTypingAndShowsItsColour) {
    auto* c = Combo(csDropDown, {"Peak"});
    c->SetReadOnlyColor(clYellow);
    c->SetReadOnly(true);
    EXPECT_EQ(c->Color(), clYellow);
    c->SetFocus();
    Type(c, "p");
    EXPECT_EQ(c->Text(), "");
    c->SetReadOnly(false);
    EXPECT_EQ(c->Color(), c->FocusColor());
}

// Setting Color also set FocusColor to the same value, as checked next. Each later state change
// (focus, leaving focus, disabling, enabling) sets the colour from FocusColor, the base colour or
// DisabledColor.
TEST_F(RzComboBoxTest, StateColoursFollowFocusAndEnabled) {
    auto* c = Combo(csDropDown, {"Peak"});
    auto* other = Add<TRzComboBox>(10, 60);
    c->SetColor(RGB(0xDF, 0xFF, 0xFF));
    EXPECT_EQ(c->FocusColor(), RGB(0xDF, 0xFF, 0xFF));  // it followed the colour
    c->SetFocusColor(clAqua);
    c->SetFocus();
    EXPECT_EQ(c->Color(), clAqua);
    other->SetFocus();
    EXPECT_EQ(c->Color(), RGB(0xDF, 0xFF, 0xFF));
    c->SetDisabledColor(clSilver);
    c->SetEnabled(false);
    EXPECT_EQ(c->Color(), clSilver);
    c->SetEnabled(true);
    EXPECT_EQ(c->Color(), RGB(0xDF, 0xFF, 0xFF));
}

// The box spans x 10..129 and y 10..31. processEvents lets queued events run before the
// screenshot.
TEST_F(RzComboBoxTest, FlatButtonAndFramePaintOverTheBox) {
    auto* c = Combo(csDropDown, {"Peak"});
    c->SetBounds(10, 10, 120, 22);
    c->SetColor(RGB(0xDF, 0xFF, 0xFF));
    c->SetFlatButtons(true);
    c->SetFrameVisible(true);
    c->SetFrameColor(clRed);
    QApplication::processEvents();
    QImage img = Shot();
    // fsFlat: a one-pixel frame in the frame colour on every side.
    EXPECT_EQ(At(img, 10, 20), clRed);
    EXPECT_EQ(At(img, 129, 20), clRed);
    EXPECT_EQ(At(img, 60, 10), clRed);
    EXPECT_EQ(At(img, 60, 31), clRed);
    // The flat, cold button shows the background around its arrow.
    EXPECT_EQ(At(img, 130 - 2 - 15, 14), RGB(0xDF, 0xFF, 0xFF));
}

// "p" completes to "Peak". Delete on the selection set at (1, 1) is refused. The selection set at
// (0, 4) spans all four characters of "Peak", so Delete clears the text.
TEST_F(RzComboBoxTest, DeleteWithoutAllowEditNeedsTheWholeText) {
    auto* c = Combo(csDropDown, {"Peak"});
    c->SetAllowEdit(false);
    c->SetFocus();
    Type(c, "p");
    ASSERT_EQ(c->Text(), "Peak");
    ComboSetSelection(*c, 1, 1);
    QTest::keyClick(KeyTarget(c), Qt::Key_Delete);
    EXPECT_EQ(c->Text(), "Peak");
    ComboSetSelection(*c, 0, 4);
    QTest::keyClick(KeyTarget(c), Qt::Key_Delete);
    EXPECT_EQ(c->Text(), "");
}

// Backspace, Delete, Down, a letter and Ctrl+X each leave both the text and the selected index
// unchanged.
TEST_F(RzComboBoxTest, ReadOnlyKeepsTheTextAgainstEveryKey) {
    auto* c = Combo(csDropDown, {"Peak", "Low shelf"});
    c->SetItemIndex(0);
    c->SetReadOnly(true);
    c->SetFocus();
    for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Down, Qt::Key_L}) {
        QTest::keyClick(KeyTarget(c), k);
        EXPECT_EQ(c->Text(), "Peak") << k;
        EXPECT_EQ(c->ItemIndex(), 0);
    }
    QTest::keyClick(KeyTarget(c), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(c->Text(), "Peak");
}

// "grö" completes to "Größe", leaving the two-character tail "ße" selected even though ö and ß
// each take two bytes. A backspace then removes ö as one character.
TEST_F(RzComboBoxTest, CompletionCountsCharactersNotBytes) {
    auto* c = Combo(csDropDown, {"Größe", "Grün"});
    c->SetFocus();
    // The key routing hands only plain characters to the control; text set from code takes
    // the same completion.
    c->SetText("grö");
    EXPECT_EQ(c->Text(), "Größe");
    EXPECT_EQ(Selected(c), "ße");
    EXPECT_EQ(c->SearchString(), "grö");
    QTest::keyClick(KeyTarget(c), Qt::Key_Backspace);
    EXPECT_EQ(c->SearchString(), "gr");
    EXPECT_EQ(c->Text(), "Größe");
    EXPECT_EQ(Selected(c), "öße");
}

// In the open list, Down and then Return choose "Low shelf", close the list and raise OnSelEndOk.
TEST_F(RzComboBoxTest, ChoosingFromTheOpenListEndsTheSelection) {
    auto* c = Combo(csDropDownList, {"Peak", "Low shelf"});
    c->OnSelEndOk = Note("sel end ok");
    c->OnSelEndCancel = Note("sel end cancel");
    c->SetItemIndex(0);
    c->SetFocus();
    c->SetDroppedDown(true);
    ASSERT_TRUE(c->DroppedDown());
    QWidget* list = Q(c)->view();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "sel end ok"), log.end());
    log.clear();
    c->SetDroppedDown(true);
    // Escape keeps the index. OnSelEndCancel is not raised during the key press but only after the
    // clock advances by 1 ms.
    QTest::keyClick(Q(c)->view(), Qt::Key_Escape);
    EXPECT_EQ(c->ItemIndex(), 1);
    EXPECT_TRUE(log.empty());
    timers.Advance(1);
    EXPECT_NE(std::find(log.begin(), log.end(), "sel end cancel"), log.end());
}

// The test is skipped when the platform clipboard does not keep the text.
TEST_F(RzComboBoxTest, PastedTextIsCompletedAfterwards) {
    auto* c = Combo(csDropDown, {"Peak", "Low shelf"});
    QApplication::clipboard()->setText("low");
    if (QApplication::clipboard()->text() != "low") GTEST_SKIP() << "no clipboard here";
    c->SetFocus();
    QTest::keyClick(KeyTarget(c), Qt::Key_V, Qt::ControlModifier);
    // The pasted text first stands as "low". Completion to "Low shelf" runs only after the clock
    // advances, leaving the tail after the three pasted characters selected.
    EXPECT_EQ(c->Text(), "low");
    timers.Advance(1);
    EXPECT_EQ(c->Text(), "Low shelf");
    EXPECT_EQ(Selected(c), " shelf");
    // Without AllowEdit nothing is pasted.
    c->ForceText("");
    c->SetAllowEdit(false);
    QTest::keyClick(KeyTarget(c), Qt::Key_V, Qt::ControlModifier);
    timers.Advance(1);
    EXPECT_EQ(c->Text(), "");
}

// With TabOnEnter, Return moves the focus on to the next control, here the second box.
TEST_F(RzComboBoxTest, EnterWithTabOnEnterMovesTheFocus) {
    auto* c = Combo(csDropDown, {"Peak"});
    auto* other = Add<TRzComboBox>(10, 60);
    c->SetTabOnEnter(true);
    c->SetFocus();
    QTest::keyClick(KeyTarget(c), Qt::Key_Return);
    EXPECT_TRUE(other->Focused());
}

}  // namespace
