/*
 * Tests the framed button controls on a test form: repeat clicking on a manual clock, how a flat
 * button's hot state is set on release, how a glyph is split into cells, push-button groups with
 * AllowAllUp, the Default and Cancel dialog keys, and how raised caption text is painted. The
 * fixture puts a manual timer service in place for each test, so Advance alone moves time and each
 * logged click carries the clock's reading. Log() returns what was logged and then clears it, so
 * each check sees only the events since the previous read.
 */
#include <gtest/gtest.h>

#include "FramedFixture.h"
#include "TestWidget.h"
#include "controls/framed/RzButton.h"
#include "platform/core/Timer.h"

namespace {

// Text is smoothed: its copies are found by their hue, not by exact pixels.
bool IsBlue(TColor c) { return GetBValue(c) > 160 && GetRValue(c) < 90 && GetGValue(c) < 90; }
// A hue band rather than one exact colour: red and green over 200 with blue under 90, so the
// softened edges of the yellow copy still count.
bool IsYellow(TColor c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) < 90; }

// Test fixture with a framed form and a manual timer service; each click handler writes into the
// fixture's log.
class RzButtonTest : public FramedFormTestBase {
  protected:
    // The base class is set up first so the form exists, and the manual service is put in place
    // before any test creates a button.
    void SetUp() override {
        FramedFormTestBase::SetUp();
        SetTimerService(&timers);
    }
    // The form and its buttons are torn down while the manual service is still in place; the
    // service is removed only after that.
    void TearDown() override {
        FramedFormTestBase::TearDown();
        SetTimerService(nullptr);
    }
    // The button covers x 20..36 and y 20..40 of the client area. A press at (25,25) lands inside
    // it, while y 41 (20 + 21) is the first row below it. Each click records "click@" and the
    // manual clock in milliseconds.
    TRzControlButton* Control(bool repeat) {
        auto* b = Add<TRzControlButton>();
        b->SetBounds(20, 20, 17, 21);
        b->SetRepeatClicks(repeat);
        b->OnClick = [this](TObject*) { log.push_back("click@" + std::to_string(timers.NowMs())); };
        return b;
    }
    // Each entry is followed by a space, so an empty log gives "" and two clicks give "click@500
    // click@600 ".
    std::string Log() {
        std::string s;
        for (auto& e : log) s += e + " ";
        log.clear();
        return s;
    }
    TManualTimerService timers;
};

TEST_F(RzButtonTest, ControlButtonRepeatsAfterTheInitialDelay) {
    auto* b = Control(true);
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    EXPECT_TRUE(b->Pressed());
    // At 399 ms the initial delay has not run out yet.
    timers.Advance(399);
    EXPECT_EQ(Log(), "");
    // The first repeat fires at exactly 400 ms.
    timers.Advance(1);
    EXPECT_EQ(Log(), "click@400 ");
    // From 400 to 650 ms, repeats fall at 500 and 600. The one at 700 is still 50 ms away, so the
    // repeats run every 100 ms.
    timers.Advance(250);
    EXPECT_EQ(Log(), "click@500 click@600 ");
    // Dragging off does not stop the repeat; the release off the button adds no click.
    QTest::mouseMove(Client(), QPoint(100, 100));
    timers.Advance(100);
    EXPECT_EQ(Log(), "click@700 ");
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(Log(), "");
    // Releasing the button turns the repeat timer off, so a further second of clock time adds no
    // clicks.
    EXPECT_FALSE(b->RepeatTimer()->Enabled());
    timers.Advance(1000);
    EXPECT_EQ(Log(), "");
}

// A 300 ms hold is shorter than the 400 ms delay, so in both modes the only click comes from the
// release. It is stamped with NowMs() because the clock keeps running across loop turns: the
// second release is at 1600 ms.
TEST_F(RzButtonTest, ShortPressClicksOnceOnRelease) {
    for (bool repeat : {false, true}) {
        TRzControlButton* b = Control(repeat);
        QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
        timers.Advance(300);
        EXPECT_EQ(Log(), "") << repeat;
        QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
        EXPECT_EQ(Log(), "click@" + std::to_string(timers.NowMs()) + " ") << repeat;
        timers.Advance(1000);
        EXPECT_EQ(Log(), "") << repeat;
        // The button is deleted so that the next turn's button, which has the same bounds, is the
        // only one under the mouse.
        delete b;
    }
}

// The clock is never advanced here, so a click is logged as "click@0". Each case presses at
// (25,30) and moves to the release point. The log is then cleared, so only the events raised by
// the release are compared.
TEST_F(RzButtonTest, FlatControlButtonReEvaluatesHotAfterARelease) {
    auto* b = Control(false);
    b->SetFlat(true);
    b->OnMouseEnter = [this](TObject*) { log.push_back("enter"); };
    b->OnMouseLeave = [this](TObject*) { log.push_back("leave"); };
    struct Case {
        QPoint release;
        const char* events;
        bool hot;
    };
    const Case kCases[] = {
        {QPoint(25, 30), "click@0 enter ", true},  // released over the button
        {QPoint(200, 30), "leave ", false},        // dragged off and released elsewhere
        {QPoint(27, 41), "leave ", false},         // on the bottom edge: outside, no click
    };
    for (const Case& c : kCases) {
        QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 30));
        QTest::mouseMove(Client(), c.release);
        log.clear();
        QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, c.release);
        EXPECT_EQ(Log(), c.events) << c.release.x() << "," << c.release.y();
        EXPECT_EQ(b->Hot(), c.hot);
        EXPECT_FALSE(b->Pressed());
    }
    // A button that is not flat keeps its look and raises nothing on release.
    b->SetFlat(false);
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 30));
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(25, 30));
    EXPECT_FALSE(b->Hot());
}

// A right press starts the repeat timer but does not set Pressed. A full second of repeats then
// logs nothing, and releasing the right button stops the timer.
TEST_F(RzButtonTest, RightButtonStartsTheTimerButNeverClicks) {
    auto* b = Control(true);
    QTest::mousePress(Client(), Qt::RightButton, Qt::NoModifier, QPoint(25, 25));
    EXPECT_FALSE(b->Pressed());
    ASSERT_NE(b->RepeatTimer(), nullptr);
    EXPECT_TRUE(b->RepeatTimer()->Enabled());
    timers.Advance(1000);
    EXPECT_EQ(Log(), "");
    QTest::mouseRelease(Client(), Qt::RightButton, Qt::NoModifier, QPoint(25, 25));
    EXPECT_FALSE(b->RepeatTimer()->Enabled());
    EXPECT_EQ(Log(), "");
}

// A 48 x 16 bitmap is split into three cells. An 80 x 16 one stays a single cell the size of the
// whole bitmap.
TEST_F(RzButtonTest, GlyphCellsFollowTheGlyphShape) {
    auto* b = Control(false);
    b->SetGlyph(TBitmap(48, 16));
    EXPECT_EQ(b->NumGlyphs(), 3);
    b->SetGlyph(TBitmap(80, 16));
    EXPECT_EQ(b->NumGlyphs(), 1);
    EXPECT_EQ(b->GetGlyphCellSize(), (TPoint{80, 16}));
}

// Clicks are sent to each button's own widget at (5,5). OnClick fires on every click, including
// the second one on a, which changes nothing: hence "a a b ".
TEST_F(RzButtonTest, PushButtonGroupsAndDefaultKeys) {
    auto* a = Add<TRzButton>();
    auto* b = Add<TRzButton>();
    a->SetBounds(10, 10, 75, 25);
    b->SetBounds(100, 10, 75, 25);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->OnClick = [this](TObject*) { log.push_back("a"); };
    b->OnClick = [this](TObject*) { log.push_back("b"); };
    QTest::mouseClick(TestWidget(a), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(a->Down());
    QTest::mouseClick(TestWidget(a), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(a->Down());  // no AllowAllUp: a click cannot release it
    QTest::mouseClick(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(Log(), "a a b ");
    // A press released exactly on the bottom edge keeps the look while moving but does not click.
    QTest::mousePress(TestWidget(a), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // y 25 equals the button height, so this release lands on the first row outside the button.
    QTest::mouseRelease(TestWidget(a), Qt::LeftButton, Qt::NoModifier, QPoint(5, 25));
    EXPECT_EQ(Log(), "");
    // A bitmap button of the same group index and parent is not part of the group.
    auto* bmp = Add<TRzBmpButton>();
    bmp->SetGroupIndex(1);
    bmp->SetDown(true);
    EXPECT_TRUE(b->Down());
}

// SetAllowAllUp on a is copied only to b, which shares group index 1. The button in group 2 keeps
// false. Pressing a then puts b back to bsUp.
TEST_F(RzButtonTest, PushButtonAllowAllUpIsCopiedToTheGroup) {
    auto* a = Add<TRzButton>();
    auto* b = Add<TRzButton>();
    auto* other = Add<TRzButton>();
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    other->SetGroupIndex(2);
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp());
    EXPECT_FALSE(other->AllowAllUp());
    b->SetDown(true);
    EXPECT_EQ(b->State(), bsExclusive);
    a->SetDown(true);
    EXPECT_FALSE(b->Down());
    EXPECT_EQ(b->State(), bsUp);
    // With AllowAllUp the last one down may come up as well.
    a->SetDown(false);
    EXPECT_FALSE(a->Down());
}

// CM_DIALOGKEY returns 1 when a button answers the key, and the button's modal result is written
// to the form. Return with Ctrl held is not answered, so it returns 0.
TEST_F(RzButtonTest, DefaultAndCancelAnswerReturnAndEscape) {
    auto* ok = Add<TRzButton>();
    auto* cancel = Add<TRzButton>();
    cancel->SetBounds(100, 0, 75, 25);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    ok->SetModalResult(mrOk);
    cancel->SetModalResult(mrCancel);
    EXPECT_TRUE(ok->Active());
    EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_RETURN, 0), 1);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_ESCAPE, 0), 1);
    EXPECT_EQ(form->ModalResult(), mrCancel);
    EXPECT_EQ(form->Perform(CM_DIALOGKEY, VK_RETURN, ssCtrl), 0);
    // Another push button taking the focus takes the default look.
    cancel->SetFocus();
    EXPECT_FALSE(ok->Active());
    EXPECT_TRUE(cancel->Active());
}

// With theme drawing off, tsRaised paints a yellow highlight copy and a blue shadow copy of the
// caption. Each check scans the whole 75 x 25 button.
TEST_F(RzButtonTest, StyledCaptionRaisedAndDisabled) {
    auto* b = Add<TRzButton>();
    b->SetBounds(0, 0, 75, 25);
    b->SetThemeAware(false);
    b->SetCaption("MMMM");
    b->SetTextStyle(tsRaised);
    b->SetTextHighlightColor(clYellow);
    b->SetTextShadowColor(clBlue);
    QImage s = Shot();
    bool yellow = false, blue = false;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 75; ++x) {
            yellow |= IsYellow(PixelOf(s, x, y));
            blue |= IsBlue(PixelOf(s, x, y));
        }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(blue);
    // blue is reset before this scan, so it holds only what this shot contains.
    b->SetLightTextStyle(true);  // only the highlight copy
    s = Shot();
    blue = false;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 75; ++x) blue |= IsBlue(PixelOf(s, x, y));
    EXPECT_FALSE(blue);
    // Disabling removes the highlight copy as well, so no yellow is left.
    b->SetEnabled(false);  // no 3D copies
    s = Shot();
    yellow = false;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 75; ++x) yellow |= IsYellow(PixelOf(s, x, y));
    EXPECT_FALSE(yellow);
}

}  // namespace
