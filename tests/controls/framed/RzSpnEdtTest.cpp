/*
 * Tests TRzSpinEdit and its TRzSpinButtons pair. Spin adds an edit that records each value offered
 * to OnChanging in changing, answers with allowChange, and logs each button click as "up" or
 * "down". PressButton clicks the centre of one arrow in the pair's widget, as a user would. Other
 * tests cover stepping by key, wheel and button against Min, Max and CheckRange, the rules for
 * typed text, reformatting when focus leaves, the locale-independent
 * FormatSpinValue/ParseSpinValue, read-only mode, custom glyphs, and how a press depends on the
 * focus moving.
 */
#include <clocale>

#include "EditsFixture.h"
#include "TestWidget.h"
#include "controls/framed/RzSpnEdt.h"

namespace {

class RzSpinEditTest : public EditsFixture {
  protected:
    TRzSpinEdit* Spin(int top = 10) {
        auto* s = Add<TRzSpinEdit>(10, top);
        // OnChanging sees the proposed value before it is clamped to the range, and clearing allow
        // vetoes the step.
        s->OnChanging = [this](TObject*, double v, bool& allow) {
            changing.push_back(v);
            allow = allowChange;
        };
        s->OnButtonClick = [this](TObject*, TSpinButtonType b) {
            log.push_back(b == sbUp ? "up" : "down");
        };
        return s;
    }
    // Presses one of the arrow buttons as the user does.
    void PressButton(TRzSpinEdit* s, bool up) {
        TRzControlButton* b = up ? s->Buttons()->UpRightButton() : s->Buttons()->DownLeftButton();
        // Button coordinates are relative to the pair, so the click goes to the pair's widget at
        // the button's centre.
        QPoint p(b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
        QTest::mouseClick(TestWidget(s->Buttons()), Qt::LeftButton, Qt::NoModifier, p);
    }
    std::vector<double> changing;
    bool allowChange = true;
};

TEST_F(RzSpinEditTest, DefaultsShowZeroRightAligned) {
    auto* s = Spin();
    EXPECT_EQ(s->Text(), "0");
    EXPECT_EQ(s->Value(), 0);
    EXPECT_EQ(s->Min(), 0);
    EXPECT_EQ(s->Max(), 100);
    EXPECT_EQ(s->Increment(), 1);
    EXPECT_EQ(s->PageSize(), 10);
    EXPECT_EQ(s->Alignment(), taRightJustify);
    // The default edit is 47 pixels wide.
    EXPECT_EQ(s->Width(), 47);
    EXPECT_TRUE(s->IntegersOnly());
    // The digit sits at the right, just left of the arrow pair.
    s->SetWidth(100);
    s->SetColor(clWhite);
    QApplication::processEvents();
    QImage img = Shot();
    int right = -1, left = 10000;
    for (int y = s->Top() + 3; y < s->Top() + s->Height() - 3; ++y)
        for (int x = s->Left() + 3; x < s->Buttons()->Left() + s->Left(); ++x)
            if (At(img, x, y) != clWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    // The leftmost ink lies more than 50 pixels into a 100-wide edit, so the text is
    // right-aligned. The pair's Left is relative to the edit, hence the added s->Left().
    EXPECT_GT(left, s->Left() + 50);
    EXPECT_LE(right, s->Left() + s->Buttons()->Left());
}

TEST_F(RzSpinEditTest, ButtonPairLaysItsButtonsOutByOrientation) {
    auto* s = Spin();
    s->SetHeight(25);
    TRzSpinButtons* b = s->Buttons();
    EXPECT_EQ(b->UpRightButton()->Top(), 0);
    // Vertically, the up button takes Height/2 and the down button takes the rest, so an odd
    // height gives the extra row to the down button.
    EXPECT_EQ(b->UpRightButton()->Height(), b->Height() / 2);
    EXPECT_EQ(b->DownLeftButton()->Top(), b->Height() / 2);
    EXPECT_EQ(b->DownLeftButton()->Height(), b->Height() - b->Height() / 2);
    EXPECT_EQ(b->UpRightButton()->Style(), cbsUp);
    s->SetOrientation(orHorizontal);
    s->SetDirection(sdLeftRight);
    // Horizontally, the pair is two 17-wide buttons: down (left arrow) at 0 and up (right arrow)
    // at 17.
    EXPECT_EQ(b->Width(), 34);  // twice as wide
    EXPECT_EQ(b->DownLeftButton()->Left(), 0);
    EXPECT_EQ(b->UpRightButton()->Left(), 17);
    EXPECT_EQ(b->UpRightButton()->Style(), cbsRight);
    EXPECT_EQ(b->DownLeftButton()->Style(), cbsLeft);
}

TEST_F(RzSpinEditTest, FlatButtonsTakeTheirColourWhileHot) {
    auto* s = Spin();
    auto* other = Spin(60);
    s->SetColor(RGB(0x80, 0x80, 0xFF));
    s->SetFlatButtonColor(clYellow);
    s->SetFlatButtons(true);
    EXPECT_TRUE(s->Buttons()->Flat());
    s->SetFocus();
    // Flat buttons show FlatButtonColor only while the edit has focus; when focus moves to other,
    // they take the edit's colour again.
    EXPECT_EQ(s->Buttons()->UpRightButton()->Color(), clYellow);
    other->SetFocus();
    EXPECT_EQ(s->Buttons()->UpRightButton()->Color(), RGB(0x80, 0x80, 0xFF));
}

TEST_F(RzSpinEditTest, InputsAgainstValue) {
    enum Input { Key, Wheel, Button, Typed };
    struct Case {
        const char* what;
        double min, max;
        bool checkRange;
        double start;
        Input input;
        int key;  // Qt key, wheel delta, or 1 up / 0 down for buttons
        Qt::KeyboardModifiers mods;
        double expected;
    } cases[] = {
        {"up arrow", 0, 100, false, 5, Key, Qt::Key_Up, Qt::NoModifier, 6},
        {"down arrow", 0, 100, false, 5, Key, Qt::Key_Down, Qt::NoModifier, 4},
        {"page up", 0, 100, false, 5, Key, Qt::Key_PageUp, Qt::NoModifier, 15},
        {"page down", 0, 100, false, 15, Key, Qt::Key_PageDown, Qt::NoModifier, 5},
        {"page down clamps at Min", 0, 100, false, 5, Key, Qt::Key_PageDown, Qt::NoModifier, 0},
        {"up at Max stays", 0, 100, false, 100, Key, Qt::Key_Up, Qt::NoModifier, 100},
        {"wheel up", 0, 100, false, 5, Wheel, 120, Qt::NoModifier, 6},
        {"wheel down", 0, 100, false, 5, Wheel, -120, Qt::NoModifier, 4},
        {"ctrl wheel pages", 0, 100, false, 50, Wheel, 120, Qt::ControlModifier, 60},
        {"up button", 0, 100, false, 5, Button, 1, Qt::NoModifier, 6},
        {"down button", 0, 100, false, 5, Button, 0, Qt::NoModifier, 4},
        {"down button at Min", 0, 100, false, 0, Button, 0, Qt::NoModifier, 0},
        {"no range when Min = Max", 5, 5, false, 5, Key, Qt::Key_Up, Qt::NoModifier, 6},
        {"CheckRange pins Min = Max", 5, 5, true, 5, Key, Qt::Key_Up, Qt::NoModifier, 5},
        {"typing refused without AllowKeyEdit", 0, 100, false, 5, Typed, Qt::Key_7, Qt::NoModifier,
         5},
        {"Delete refused without AllowKeyEdit", 0, 100, false, 5, Typed, Qt::Key_Delete,
         Qt::NoModifier, 5},
        {"Backspace refused without AllowKeyEdit", 0, 100, false, 5, Typed, Qt::Key_Backspace,
         Qt::NoModifier, 5},
    };
    // A fresh edit per case keeps state from leaking between cases; it is deleted at the end of
    // each loop.
    for (const auto& c : cases) {
        auto* s = Spin();
        s->SetMin(c.min);
        s->SetMax(c.max);
        // With Min = Max and no CheckRange there is no range, so 5 steps to 6. With CheckRange
        // set, the value is pinned at 5.
        s->SetCheckRange(c.checkRange);
        s->SetValue(c.start);
        s->SetFocus();
        switch (c.input) {
            case Key:
            case Typed:
                // Typed keys use the same path as arrow keys. Without AllowKeyEdit, digits, Delete
                // and Backspace leave the value at 5.
                QTest::keyClick(TestWidget(s), Qt::Key(c.key), c.mods);
                break;
            case Wheel:
                EditsFixture::Wheel(TestWidget(s), c.key, c.mods);
                break;
            case Button:
                PressButton(s, c.key == 1);
                break;
        }
        EXPECT_EQ(s->Value(), c.expected) << c.what;
        delete s;
    }
}

TEST_F(RzSpinEditTest, TypedNumbersFollowTheRules) {
    auto* s = Spin();
    s->SetAllowKeyEdit(true);
    s->SetIntegersOnly(false);
    s->SetDecimals(2);
    s->SetMin(-50);
    s->SetFocus();
    struct Case {
        const char* start;
        int selStart, selLength;
        const char* typed;
        const char* text;
    } cases[] = {
        {"12", 2, 0, ".5", "12.5"}, {"1.5", 3, 0, ".", "1.5"},  // a second separator is refused
        {"1.5", 0, 3, ".2", ".2"},  // unless the selection holds the first
        {"12", 0, 0, "-", "-12"},   // a sign at the start
        {"12", 1, 0, "-", "12"},    // refused after the first position
        {"-12", 0, 0, "+", "-12"},  // refused when a sign is there
        {"-12", 0, 3, "+3", "+3"},  // whole text selected: anything goes
        {"12", 2, 0, "a", "12"},    // letters never
    };
    for (const auto& c : cases) {
        // Each case sets the text and selection and then types. In "1.5" with all three characters
        // selected, the only separator is replaced, so ".2" is accepted.
        s->SetText(c.start);
        s->SetSelStart(c.selStart);
        s->SetSelLength(c.selLength);
        QTest::keyClicks(TestWidget(s), c.typed);
        EXPECT_EQ(s->Text(), c.text) << c.start << " + " << c.typed;
    }
    int beeps = Beeps();
    QTest::keyClick(TestWidget(s), Qt::Key_Return);
    // Beeps counts refusals, and Return adds exactly one.
    EXPECT_EQ(Beeps(), beeps + 1);  // Enter is refused
}

TEST_F(RzSpinEditTest, LeavingReformatsAndFallsBackToMin) {
    auto* s = Spin();
    auto* other = Spin(60);
    s->SetAllowKeyEdit(true);
    s->SetMin(-20);
    s->SetFocus();
    s->SetText("-");
    other->SetFocus();
    // "-" does not parse as a number, so leaving falls back to Min -20.
    EXPECT_EQ(s->Text(), "-20");
    s->SetFocus();
    s->SetText("250");
    other->SetFocus();
    // 250 is above Max 100 and is clamped when focus leaves.
    EXPECT_EQ(s->Text(), "100");
    // A blank text may stand when blanks are allowed.
    s->SetAllowBlank(true);
    s->SetBlankValue(7);
    s->SetFocus();
    s->SetText("");
    other->SetFocus();
    EXPECT_EQ(s->Text(), "");
    // With AllowBlank, the empty text stays and Value reads the BlankValue 7.
    EXPECT_EQ(s->Value(), 7);
}

TEST_F(RzSpinEditTest, MainWindowGainSpinStepsDownwardByHalves) {
    // Range -120..100 with Increment -0.5: the up button lowers the value.
    auto* s = Spin();
    s->SetIntegersOnly(false);
    s->SetDecimals(1);
    s->SetMin(-120);
    s->SetMax(100);
    s->SetIncrement(-0.5);
    s->SetColor(RGB(0x80, 0x80, 0xFF));
    s->SetValue(0);
    EXPECT_EQ(s->Text(), "0.0");
    PressButton(s, true);
    // A negative Increment makes the up button subtract: 0 + (-0.5) = -0.5. Two down presses add
    // 0.5 each, giving 0.5.
    EXPECT_EQ(s->Value(), -0.5);
    EXPECT_EQ(s->Text(), "-0.5");
    PressButton(s, false);
    PressButton(s, false);
    EXPECT_EQ(s->Text(), "0.5");
    EXPECT_EQ(log, (std::vector<std::string>{"up", "down", "down"}));
    s->SetValue(-119.8);
    s->SetFocus();
    QTest::keyClick(TestWidget(s), Qt::Key_Up);
    // Up from -119.8 offers -119.8-0.5 = -120.3 to OnChanging, and the result is clamped to Min,
    // shown as -120.0.
    EXPECT_EQ(s->Text(), "-120.0");             // clamped at Min
    EXPECT_DOUBLE_EQ(changing.back(), -120.3);  // the veto saw the unclamped value
    QTest::keyClick(TestWidget(s), Qt::Key_Up);
    EXPECT_EQ(s->Text(), "-120.0");
    // The log ended with "down" before these keys, so an arrow key also reaches OnButtonClick.
    EXPECT_EQ(log.back(), "up");  // the click is reported even when nothing moved
}

TEST_F(RzSpinEditTest, VetoedStepChangesNothing) {
    auto* s = Spin();
    s->SetValue(5);
    allowChange = false;
    PressButton(s, true);
    // A vetoed step leaves the value at 5, logs no click, and OnChanging saw the proposed 6
    // exactly once.
    EXPECT_EQ(s->Value(), 5);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(changing.size(), 1u);
    EXPECT_EQ(changing[0], 6);
}

TEST_F(RzSpinEditTest, DecimalsAndIntegersOnly) {
    auto* s = Spin();
    s->SetIntegersOnly(false);
    s->SetDecimals(2);
    s->SetValue(1.5);
    EXPECT_EQ(s->Text(), "1.50");
    s->SetValue(2.5);
    // Switching to IntegersOnly forces Decimals to 0, and 2.5 shows as "2".
    s->SetIntegersOnly(true);  // halves go to the even neighbour
    EXPECT_EQ(s->Decimals(), 0);
    EXPECT_EQ(s->Text(), "2");
    EXPECT_EQ(s->IntValue(), 2);
}

TEST_F(RzSpinEditTest, MinAndMaxDragEachOther) {
    auto* s = Spin();
    s->SetMin(150);
    // Min 150 above Max 100 drags Max up to 150. With Min = Max and no CheckRange there is no
    // range, so Value keeps 0.
    EXPECT_EQ(s->Max(), 150);
    EXPECT_EQ(s->Value(), 0);  // Min = Max without CheckRange: no range at all
    s->SetMax(200);
    // Max 200 makes a real range 150..200, which clamps 0 up to 150.
    EXPECT_EQ(s->Value(), 150);
    s->SetMax(-10);
    EXPECT_EQ(s->Min(), -10);
    // Max -10 below Min drags Min down to -10, leaving a single number again, so 150 is not
    // clamped.
    EXPECT_EQ(s->Value(), 150);  // a single number again, so no range
}

TEST_F(RzSpinEditTest, NumbersUseAPointWhateverTheLocale) {
    // A locale with a decimal comma, if the machine has one.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // setlocale's returned string may be overwritten by the next call, so it is copied before
    // switching.
    std::string saved = old ? old : "C";
    // If the machine lacks this locale, the call fails and the checks run in the current locale.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(FormatSpinValue(-0.5, 1), "-0.5");
    // -0.04 rounded to one decimal is shown as "0.0" without a minus sign.
    EXPECT_EQ(FormatSpinValue(-0.04, 1), "0.0");
    double v = 0;
    // Parsing allows leading spaces and a plus sign, but rejects a comma, a lone sign, two signs
    // and trailing characters.
    EXPECT_TRUE(ParseSpinValue(" +2.25", v));
    EXPECT_EQ(v, 2.25);
    EXPECT_FALSE(ParseSpinValue("2,25", v));
    EXPECT_FALSE(ParseSpinValue("-", v));
    EXPECT_FALSE(ParseSpinValue("+-1", v));
    EXPECT_FALSE(ParseSpinValue("1x", v));
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(RzSpinEditTest, ReadOnlyHidesTheButtonsAndOnlyBeeps) {
    auto* s = Spin();
    s->SetValue(5);
    s->SetReadOnly(true);
    EXPECT_FALSE(s->Buttons()->Visible());
    // In read-only mode IncValue leaves the value and only beeps once.
    s->IncValue(1);
    EXPECT_EQ(s->Value(), 5);
    EXPECT_EQ(Beeps(), 1);
    s->SetReadOnly(false);
    EXPECT_TRUE(s->Buttons()->Visible());
}

// The bitmap is static, so each call resizes and repaints the same object; callers pass it on at
// once.
TBitmap* Strip(int cells) {
    static TBitmap b;
    b.SetSize(8 * cells, 8);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(0, 0, 8 * cells, 8));
    b.Canvas()->ReleasePainter();
    return &b;
}

TEST_F(RzSpinEditTest, CustomGlyphsReplaceTheArrowsUntilCleared) {
    auto* s = Spin();
    TRzSpinButtons* pair = s->Buttons();
    EXPECT_EQ(pair->UpRightButton()->Style(), cbsUp);
    EXPECT_FALSE(pair->CustomUpRightGlyph());
    // Three cells by its shape, but the pair keeps the count it was given.
    s->SetButtonUpGlyph(*Strip(3));
    EXPECT_TRUE(pair->CustomUpRightGlyph());
    EXPECT_FALSE(pair->CustomDownLeftGlyph());
    EXPECT_EQ(pair->UpRightButton()->Style(), cbsNone);
    EXPECT_EQ(pair->DownLeftButton()->Style(), cbsDown);
    EXPECT_EQ(s->ButtonUpNumGlyphs(), 2);
    s->SetButtonUpNumGlyphs(3);
    EXPECT_EQ(pair->UpRightButton()->NumGlyphs(), 3);
    s->SetButtonDownGlyph(*Strip(2));
    EXPECT_EQ(pair->DownLeftButton()->Style(), cbsNone);
    // An empty glyph brings the arrow back.
    s->SetButtonUpGlyph(TBitmap());
    EXPECT_FALSE(pair->CustomUpRightGlyph());
    EXPECT_EQ(pair->UpRightButton()->Style(), cbsUp);
    // A new direction resets both to their arrows.
    s->SetDirection(sdLeftRight);
    EXPECT_FALSE(pair->CustomDownLeftGlyph());
    EXPECT_EQ(pair->UpRightButton()->Style(), cbsRight);
    EXPECT_EQ(pair->DownLeftButton()->Style(), cbsLeft);
    EXPECT_TRUE(pair->DownLeftButton()->Glyph()->Empty());
}

TEST_F(RzSpinEditTest, PairColourAndEnabledReachBothButtons) {
    auto* s = Spin();
    TRzSpinButtons* pair = s->Buttons();
    pair->SetColor(clRed);
    EXPECT_EQ(pair->UpRightButton()->Color(), clRed);
    EXPECT_EQ(pair->DownLeftButton()->Color(), clRed);
    pair->SetEnabled(false);
    EXPECT_FALSE(pair->UpRightButton()->Enabled());
    EXPECT_FALSE(pair->DownLeftButton()->Enabled());
    pair->SetEnabled(true);
    EXPECT_TRUE(pair->UpRightButton()->Enabled());
    EXPECT_TRUE(pair->DownLeftButton()->Enabled());
}

// A control that will not take the focus (as a validating edit keeps it).
class TStubbornEdit : public TWinControl {
  public:
    using TWinControl::TWinControl;
    // An empty SetFocus means focus can never move to this control.
    void SetFocus() override {}
};

TEST_F(RzSpinEditTest, APressThatCannotMoveTheFocusIsDropped) {
    auto* s = Spin();
    auto* stubborn = new TStubbornEdit(form.get());
    stubborn->SetParent(form.get());
    stubborn->SetTabStop(true);
    s->Buttons()->SetFocusControl(stubborn);
    // The focus control refuses the focus, so the press is dropped: no step, no logged click, and
    // the button is not left pressed.
    PressButton(s, true);
    EXPECT_EQ(s->Value(), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s->Buttons()->UpRightButton()->Pressed());
    // With a focus control that takes the focus the press steps as usual.
    s->Buttons()->SetFocusControl(s);
    // With the edit itself as focus control, the press steps 0 to 1 and the edit ends up focused.
    PressButton(s, true);
    EXPECT_EQ(s->Value(), 1);
    EXPECT_TRUE(s->Focused());
}

}  // namespace
