/*
 * Tests for the TAdvTrackBar track bar control, run on a framed test form. Each test builds a bar,
 * drives it through its setters, its direct key and wheel handlers, Qt mouse events or a manual
 * timer service, and then checks its position, its recorded change events, its geometry, the
 * rectangles it invalidates or the pixels of a grabbed widget image. Most tests share the main
 * window's vertical bar from MainWindowBar, whose 116-pixel slider and 16-pixel thumb leave
 * exactly one pixel per position from 0 to 100. The file ends with the colour routines, the label
 * formatter and the form description loader.
 */
#include <gtest/gtest.h>

#include <QWheelEvent>
#include <functional>

#include "GdiplusFixture.h"
#include "ScreenCheck.h"
#include "TestWidget.h"
#include "controls/gdiplus/CurvyControls.h"
#include "platform/core/Timer.h"
#include "platform/ui/FormLoader.h"

namespace {

// Fixture shared by every test here: it owns the form, the event log and the helpers that turn the
// bar's change events into log entries.
class AdvTrackBarTest : public FramedFormTestBase {
  protected:
    // Registers the control classes before any test creates a bar or loads a description that
    // names one.
    void SetUp() override {
        FramedFormTestBase::SetUp();
        RegisterGdiplusControls();
        // Every pixel check that expects 0x402010 is looking at this form colour showing through
        // the bar.
        form->SetColor(0x402010);
    }
    // The manual clocks installed by the repeat tests live on their test's stack, so the timer
    // service is cleared once the base teardown has run and no later test can reach a clock that
    // no longer exists.
    void TearDown() override {
        FramedFormTestBase::TearDown();
        SetTimerService(nullptr);
    }
    // A bar whose every change lands in the log as "c<position>".
    template <class Bar = TAdvTrackBar>
    Bar* Logged(Bar* bar) {
        // Each change appends "c" and the position read at the moment of the event, so the log
        // shows the value the handler saw. The check on the sender catches a change reported for a
        // different object.
        bar->OnChange = [this, bar](TObject* s) {
            EXPECT_EQ(s, bar);
            log.push_back("c" + std::to_string(bar->Position()));
        };
        return bar;
    }
    // Shorthand for the Qt widget behind a control, which is what the QTest mouse calls and grab()
    // need.
    QWidget* W(TControl* c) { return TestWidget(c); }
};

// ---- the position contract ------------------------------------------------------------------

struct ContractCase {
    const char* what;
    TTrackBarOrientation orientation;
    // Range, starting position and page size are all applied before the change handler is
    // attached, so none of this setup shows up in the logged events.
    int min, max, position, pageSize;
    // The single action under test. It may also set handlers or state on the bar before it acts.
    std::function<void(TAdvTrackBar&)> act;
    int expected;
    // The expected joined log, where each change is followed by one space and an empty string
    // means no change fired.
    const char* events;
};

// Calls the bar's key handler directly instead of sending a Qt key event, so no focus is needed.
void Key(TAdvTrackBar& b, uint16_t key, TShiftState shift = 0) { b.InputKeyDown(key, shift); }
// A delta of 120 is one wheel notch. The table expects one single-step change per notch, so 240
// moves two positions and fires two events.
void Wheel(TAdvTrackBar& b, int delta) { b.InputMouseWheel(0, delta, {0, 0}); }

TEST_F(AdvTrackBarTest, PositionContractTable) {
    // Each row checks one rule of the position contract. Clamps happen on every path: 95 plus a
    // page of 10 stops at 100, and 1 minus three notches stops at 0. A value that does not change
    // fires no event. Home and End run in opposite directions on the two orientations, and Shift
    // turns off the arrow and page keys.
    const ContractCase cases[] = {
        {"set beyond Max clamps", trHorizontal, 0, 10, 0, 1,
         [](TAdvTrackBar& b) { b.SetPosition(12); }, 10, "c10 "},
        {"set beyond Max while at Max: no event", trHorizontal, 0, 10, 10, 1,
         [](TAdvTrackBar& b) { b.SetPosition(12); }, 10, ""},
        {"set below Min clamps", trVertical, -80, 40, 0, 1,
         [](TAdvTrackBar& b) { b.SetPosition(-200); }, -80, "c-80 "},
        {"set the same value", trVertical, 0, 100, 50, 1,
         [](TAdvTrackBar& b) { b.SetPosition(50); }, 50, ""},
        {"lower Max below Position", trVertical, 0, 100, 80, 1,
         [](TAdvTrackBar& b) { b.SetMax(60); }, 60, "c60 "},
        {"lower Min never moves Position", trVertical, 0, 100, 30, 1,
         [](TAdvTrackBar& b) { b.SetMin(-20); }, 30, ""},
        {"raise Min above Position", trVertical, 0, 100, 30, 1,
         [](TAdvTrackBar& b) { b.SetMin(40); }, 40, "c40 "},
        {"Home on a vertical bar goes to Max", trVertical, 0, 100, 30, 1,
         [](TAdvTrackBar& b) { Key(b, VK_HOME); }, 100, "c100 "},
        {"Home on a horizontal bar goes to Min", trHorizontal, 0, 100, 30, 1,
         [](TAdvTrackBar& b) { Key(b, VK_HOME); }, 0, "c0 "},
        {"End on a vertical bar goes to Min", trVertical, 0, 100, 30, 1,
         [](TAdvTrackBar& b) { Key(b, VK_END); }, 0, "c0 "},
        {"End on a horizontal bar goes to Max", trHorizontal, 0, 100, 30, 1,
         [](TAdvTrackBar& b) { Key(b, VK_END); }, 100, "c100 "},
        {"PgUp adds a page", trVertical, 0, 100, 30, 10, [](TAdvTrackBar& b) { Key(b, VK_PRIOR); },
         40, "c40 "},
        {"PgUp 5 below Max with page 10 stops at Max", trHorizontal, 0, 100, 95, 10,
         [](TAdvTrackBar& b) { Key(b, VK_PRIOR); }, 100, "c100 "},
        {"PgDn takes a page", trHorizontal, 0, 100, 30, 10,
         [](TAdvTrackBar& b) { Key(b, VK_NEXT); }, 20, "c20 "},
        {"Up arrow on a vertical bar", trVertical, 0, 100, 30, 10,
         [](TAdvTrackBar& b) { Key(b, VK_UP); }, 31, "c31 "},
        {"Down arrow on a vertical bar", trVertical, 0, 100, 30, 10,
         [](TAdvTrackBar& b) { Key(b, VK_DOWN); }, 29, "c29 "},
        {"Right arrow on a horizontal bar", trHorizontal, 0, 100, 30, 10,
         [](TAdvTrackBar& b) { Key(b, VK_RIGHT); }, 31, "c31 "},
        {"Left arrow on a horizontal bar", trHorizontal, 0, 100, 30, 10,
         [](TAdvTrackBar& b) { Key(b, VK_LEFT); }, 29, "c29 "},
        {"Up arrow at Max does nothing", trVertical, 0, 100, 100, 10,
         [](TAdvTrackBar& b) { Key(b, VK_UP); }, 100, ""},
        {"Shift+Up does nothing", trVertical, 0, 100, 30, 10,
         [](TAdvTrackBar& b) { Key(b, VK_UP, ssShift); }, 30, ""},
        {"Shift+PgUp does nothing", trHorizontal, 0, 100, 30, 10,
         [](TAdvTrackBar& b) { Key(b, VK_PRIOR, ssShift); }, 30, ""},
        {"wheel down at Min does nothing", trVertical, 0, 100, 0, 10,
         [](TAdvTrackBar& b) { Wheel(b, -120); }, 0, ""},
        {"wheel up one notch", trVertical, 0, 100, 5, 10, [](TAdvTrackBar& b) { Wheel(b, 120); }, 6,
         "c6 "},
        {"wheel up two notches: one event each", trVertical, 0, 100, 5, 10,
         [](TAdvTrackBar& b) { Wheel(b, 240); }, 7, "c6 c7 "},
        {"wheel down at Min+1 stops at Min", trHorizontal, 0, 100, 1, 10,
         [](TAdvTrackBar& b) { Wheel(b, -360); }, 0, "c0 "},
        {"key cancelled in the user's handler", trVertical, 0, 100, 30, 10,
         [](TAdvTrackBar& b) {
             // Setting the key to zero inside the user's OnKeyDown handler stops the bar from
             // acting on PgUp, so the position stays at 30.
             b.OnKeyDown = [](TObject*, uint16_t& key, TShiftState) { key = 0; };
             Key(b, VK_PRIOR);
         },
         30, ""},
        {"disabled bar still takes Position from code", trVertical, 0, 100, 30, 10,
         [](TAdvTrackBar& b) {
             // Enabled only gates user input. A setter call on a disabled bar still moves the
             // position and fires the change event.
             b.SetEnabled(false);
             b.SetPosition(44);
         },
         44, "c44 "},
    };
    // A fresh bar for each row keeps one case's range, orientation or handlers from leaking into
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* bar = new TAdvTrackBar(form.get());
        bar->SetParent(form.get());
        bar->SetOrientation(c.orientation);
        bar->SetMin(c.min);
        bar->SetMax(c.max);
        bar->SetPosition(c.position);
        bar->SetPageSize(c.pageSize);
        // Clears entries left by the previous row. The handler is attached only after this, so the
        // logged events belong to the action alone.
        log.clear();
        Logged(bar);
        c.act(*bar);
        EXPECT_EQ(bar->Position(), c.expected);
        EXPECT_EQ(Joined(log), c.events);
        // The form was given as owner, so deleting here must also remove the bar from the form
        // before the next row.
        delete bar;
    }
}

TEST_F(AdvTrackBarTest, ChangeFiresInsideTheSetterBeforeItReturns) {
    auto* bar = new TAdvTrackBar(form.get());
    bar->SetParent(form.get());
    bar->SetMax(100);
    int seen = -1;
    // The handler reads Position from inside the event. Seeing 37 shows the new value is stored
    // before OnChange runs, not after the setter returns.
    bar->OnChange = [&](TObject*) { seen = bar->Position(); };
    bar->SetPosition(37);
    EXPECT_EQ(seen, 37);
}

// An inverted range is kept exactly as set rather than swapped. Position is then checked against
// Min first and Max second: 3 is below Min, so it becomes 10, and 50 is not below Min but is above
// Max, so it becomes 5.
TEST_F(AdvTrackBarTest, MaxBelowMinGivesMinBelowAndMaxAbove) {
    auto* bar = new TAdvTrackBar(form.get());
    bar->SetMin(10);
    bar->SetMax(5);
    EXPECT_EQ(bar->Min(), 10);
    EXPECT_EQ(bar->Max(), 5);
    bar->SetPosition(3);
    EXPECT_EQ(bar->Position(), 10);
    bar->SetPosition(50);
    EXPECT_EQ(bar->Position(), 5);
}

// ---- geometry and pixels of the main window's vertical bar ----------------------------------

TEST_F(AdvTrackBarTest, MainWindowBarGeometry) {
    // The inner rect leaves a 3-pixel border. The track starts at column 13, and the slider is the
    // 3 columns from 13 to 16, running the full 116-pixel height.
    auto* bar = MainWindowBar(form.get(), form.get());
    EXPECT_EQ(bar->Thumb()->Width(), 16);
    EXPECT_EQ(bar->Thumb()->Size(), 29);
    EXPECT_EQ(bar->GetInnerRect(), Rect(3, 3, 24, 119));
    EXPECT_EQ(bar->GetTrackRect(), Rect(13, 3, 24, 119));
    EXPECT_EQ(bar->GetSliderRect(), Rect(13, 3, 16, 119));
    struct Case {
        int position;
        TRect thumb;
    };
    // On a vertical bar, Max is at the top. The thumb's Top is 103 minus the position: 0 gives
    // 103, 1 gives 102, 50 gives 53 and 100 gives 3, always 16 rows tall and 29 wide.
    for (const Case& c : {Case{0, {0, 103, 29, 119}}, Case{1, {0, 102, 29, 118}},
                          Case{50, {0, 53, 29, 69}}, Case{100, {0, 3, 29, 19}}}) {
        bar->SetPosition(c.position);
        EXPECT_EQ(bar->ThumbRect(), c.thumb) << c.position;
    }
}

TEST_F(AdvTrackBarTest, MainWindowBarPixels) {
    auto* bar = MainWindowBar(form.get(), form.get());
    // 103 - 40 = 63, so the thumb spans rows 63 to 78.
    bar->SetPosition(40);  // thumb rows 63..78
    QImage img = W(bar)->grab().toImage();
    auto at = [&](int x, int y) { return PixelOf(img, x, y); };
    // A blend of 10 percent grey with white. The slider's two inner columns use this value, and
    // its first column uses the grey itself.
    const TColor light = BlendColor(clMedGray, clWhite, 10);
    EXPECT_EQ(light, TColor(0xF6F6F6));
    // The slider: its left column in the border colour, the other two in the light blend.
    EXPECT_EQ(at(13, 30), clMedGray);
    EXPECT_EQ(at(14, 30), light);
    EXPECT_EQ(at(15, 30), light);
    EXPECT_EQ(at(13, 100), clMedGray);
    // Beside the slider the parent shows through.
    EXPECT_EQ(at(5, 30), TColor(0x402010));
    EXPECT_EQ(at(20, 100), TColor(0x402010));
    // The thumb: body and stripe where the picture puts them, its keyed rim see-through.
    EXPECT_EQ(at(3, 65), kThumbBody);
    EXPECT_EQ(at(25, 76), kThumbBody);
    EXPECT_EQ(at(14, 70), kThumbStripe);
    // The picture's keyed corners are drawn transparent, so the form shows through at the thumb's
    // left and bottom rim.
    EXPECT_EQ(at(0, 63), TColor(0x402010));
    EXPECT_EQ(at(10, 78), TColor(0x402010));
    // The cap reaches 2 pixels past the bar's right edge and is cut there.
    EXPECT_EQ(img.width(), 27);
    EXPECT_EQ(at(26, 70), kThumbStripe);
    EXPECT_EQ(at(26, 65), kThumbBody);
    // Nothing of the thumb outside its rows.
    EXPECT_EQ(at(3, 61), TColor(0x402010));
    EXPECT_EQ(at(3, 80), TColor(0x402010));
}

TEST_F(AdvTrackBarTest, PositionChangeInvalidatesOnlyTheTwoThumbAreas) {
    // The recording subclass keeps every rectangle passed to invalidation and counts invalidations
    // of the whole control in whole.
    auto* bar = MainWindowBar<TRecordingTrackBar>(form.get(), form.get());
    bar->SetPosition(40);
    bar->rects.clear();
    bar->whole = 0;
    bar->SetPosition(41);
    ASSERT_EQ(bar->rects.size(), 2u);
    // The old thumb at 40 is (0,63,29,79), grown by one pixel on every side. The next rect is the
    // thumb at 41, (0,62,29,78), grown the same way.
    EXPECT_EQ(bar->rects[0], Rect(-1, 62, 30, 80));
    EXPECT_EQ(bar->rects[1], Rect(-1, 61, 30, 79));
    EXPECT_EQ(bar->whole, 0);
    // A completed slider part changes length: the slider joins in.
    bar->Slider()->SetColorCompleted(clRed);
    bar->rects.clear();
    bar->SetPosition(42);
    // With a completed colour, the filled part of the slider grows with the position, so the
    // slider rect is added after the two thumb rects.
    ASSERT_EQ(bar->rects.size(), 3u);
    EXPECT_EQ(bar->rects[2], bar->GetSliderRect());
}

// A transparent bar copies its parent's surface before anything else, so a thumb's move repaints
// the bar alone: the panel under it is not painted there first. Whatever the bar is, the window
// then shows what a whole repaint of it shows.
TEST_F(AdvTrackBarTest, ThumbMovesRepaintATransparentBarAloneAndTheScreenMatchesAWholeRepaint) {
    // The curved panel is the bar's parent. Its paint count shows whether a thumb move made the
    // panel paint under the bar.
    auto* panel = Add<TCurvyPanel>();
    panel->SetBounds(10, 10, 200, 200);
    panel->SetRounding(12);
    panel->SetColor(0x305070);
    // The slider's gradient steps along the bar, or across it, where many fall on one row.
    for (auto [orientation, direction] :
         {std::pair{trVertical, gdVertical}, std::pair{trHorizontal, gdHorizontal},
          std::pair{trVertical, gdHorizontal}, std::pair{trHorizontal, gdVertical}}) {
        const bool vertical = orientation == trVertical;
        auto* bar = new TAdvTrackBar(form.get());
        bar->SetParent(panel);
        bar->SetComponentStyle(tsOffice2003Olive);  // a mirrored thumb, a gradient slider, ticks
        bar->SetOrientation(orientation);
        if (vertical)
            bar->SetBounds(30, 8, 40, 180);
        else
            bar->SetBounds(8, 30, 183, 40);
        bar->SetMax(100);
        bar->Thumb()->SetShape(tsPointer);
        bar->Slider()->SetSize(6);  // a gradient in steps along the bar
        bar->Slider()->SetColor(clWhite);
        bar->Slider()->SetColorTo(clBlack);
        bar->Slider()->SetDirection(direction);
        // Paints everything queued by the setup, so the counters below start from a settled
        // window.
        FlushRepaints();
        // Each counter counts paint events received by its widget. They are reset to zero before
        // every move.
        TPaintCounter panelPaints(TestWidget(panel)), barPaints(TestWidget(bar));
        for (bool transparent : {true, false}) {
            bar->SetTransparent(transparent);
            for (int position : {10, 11, 13, 60, 100, 99, 0}) {
                SCOPED_TRACE(testing::Message()
                             << (vertical ? "vertical, " : "horizontal, ") << "gradient "
                             << direction << (transparent ? ", transparent, " : ", opaque, ")
                             << position);
                // Both counters go back to zero here, so each position is judged only on the
                // paints its own move caused.
                panelPaints.paints = barPaints.paints = 0;
                bar->SetPosition(position);
                FlushRepaints();
                EXPECT_GT(barPaints.paints, 0);
                // A transparent bar copies its parent's surface itself, so the panel must not
                // paint. An opaque bar leaves the background to the normal Qt repaint, so the
                // panel must paint.
                if (transparent) EXPECT_EQ(panelPaints.paints, 0);
                if (!transparent) EXPECT_GT(panelPaints.paints, 0);
                // StaleOnScreen compares the window's pixels with a whole repaint of it and
                // describes any region that differs.
                EXPECT_EQ(StaleOnScreen(form->Window()).Describe(), "none");
                // Only until the bar's paint: a whole repaint paints the panel, clipped plainly.
                EXPECT_FALSE(TestWidget(bar)->testAttribute(Qt::WA_OpaquePaintEvent));
            }
        }
        // Moved while hidden, the bar's next paint is a whole one: nothing is left out under it.
        bar->SetTransparent(true);
        bar->Hide();
        // The move happens while the bar is hidden. The check below shows the opaque-paint
        // attribute is still off, so the next paint covers the whole bar.
        bar->SetPosition(40);
        EXPECT_FALSE(TestWidget(bar)->testAttribute(Qt::WA_OpaquePaintEvent));
        delete bar;
    }
}

TEST_F(AdvTrackBarTest, ThumbStatePicturesAndHiddenAtMinMax) {
    auto* bar = MainWindowBar(form.get(), form.get());
    bar->SetPosition(40);
    // Inside the thumb's rows 63 to 78 and over the slider column, so the move makes the thumb hot
    // and the press lands on it.
    QPoint onThumb(14, 66);
    QTest::mouseMove(W(bar), onThumb);
    EXPECT_TRUE(bar->ThumbHot());
    EXPECT_EQ(PixelOf(W(bar)->grab().toImage(), 3, 65), TColor(0x505050));
    QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, onThumb);
    EXPECT_TRUE(bar->ThumbDown());
    EXPECT_EQ(PixelOf(W(bar)->grab().toImage(), 3, 65), TColor(0x707070));
    QTest::mouseRelease(W(bar), Qt::LeftButton, Qt::NoModifier, onThumb);
    EXPECT_FALSE(bar->ThumbDown());
    EXPECT_EQ(bar->Position(), 40);  // a press on the thumb moves nothing
    // With ShowAtMinMax off, no thumb is drawn at Min. The grab at row 110, inside the thumb's
    // rows at position 0, shows the form colour.
    bar->Thumb()->SetShowAtMinMax(false);
    bar->SetPosition(0);
    EXPECT_EQ(PixelOf(W(bar)->grab().toImage(), 3, 110), TColor(0x402010));
}

TEST_F(AdvTrackBarTest, FocusRectangleOnlyWhileFocused) {
    auto* bar = MainWindowBar(form.get(), form.get());
    bar->SetPosition(40);
    // Without focus, the corner pixel is the form colour. Once focused, row 0 alternates black and
    // form colour, a dotted focus rectangle.
    EXPECT_EQ(PixelOf(W(bar)->grab().toImage(), 0, 0), TColor(0x402010));
    bar->SetFocus();
    QImage img = W(bar)->grab().toImage();
    EXPECT_EQ(PixelOf(img, 0, 0), clBlack);
    EXPECT_EQ(PixelOf(img, 1, 0), TColor(0x402010));
    EXPECT_EQ(PixelOf(img, 2, 0), clBlack);
}

// ---- dragging -------------------------------------------------------------------------------

TEST_F(AdvTrackBarTest, DragFiresOneChangePerNewPositionSynchronously) {
    // Position 40 puts the thumb on rows 63 to 78, so the press at row 70 grabs it. At one pixel
    // per position, each row moved changes the position by one.
    auto* bar = Logged(MainWindowBar(form.get(), form.get()));
    bar->SetPosition(40);
    log.clear();
    bar->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        log.push_back("down");
    };
    bar->OnMouseUp = [this, bar](TObject*, TMouseButton, TShiftState, int, int) {
        log.push_back("up" + std::to_string(bar->Position()));
    };
    // The press fires OnMouseDown but no change, since it lands on the thumb.
    QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, 70));
    EXPECT_EQ(Joined(log), "down ");
    // One pixel per position: up 3, up 3 again, the same row, then down 1.
    for (int y : {67, 64, 64, 65}) {
        size_t before = log.size();
        QTest::mouseMove(W(bar), QPoint(14, y));
        EXPECT_LE(log.size(), before + 1);
    }
    QTest::mouseRelease(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, 65));
    // Up 3 rows from 70 to 67 gives 43, and up 3 more to 64 gives 46. A second move to 64 logs
    // nothing, and down one to 65 gives 45. The release reports 45 and fires no further change.
    EXPECT_EQ(Joined(log), "down c43 c46 c45 up45 ");
}

TEST_F(AdvTrackBarTest, DragBeyondTheEndsClamps) {
    auto* bar = Logged(MainWindowBar(form.get(), form.get()));
    bar->SetPosition(95);
    log.clear();
    // Position 95 puts the thumb's top at row 8, so row 10 is on the thumb. Both moves go far
    // above the track, and only the first, which reaches 100, fires a change.
    QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, 10));
    QTest::mouseMove(W(bar), QPoint(14, -40));
    QTest::mouseMove(W(bar), QPoint(14, -60));
    QTest::mouseRelease(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, -60));
    EXPECT_EQ(Joined(log), "c100 ");
}

TEST_F(AdvTrackBarTest, DragHintShowsThePositionAndGoesOnRelease) {
    auto* bar = MainWindowBar(form.get(), form.get());
    bar->SetTrackHint(true);
    // The hint window shows whatever text this handler writes for the position being dragged to.
    bar->OnGetTrackHint = [](TObject*, int pos, std::string& hint) {
        hint = std::to_string(pos) + " dB";
    };
    bar->SetPosition(40);
    QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, 70));
    QTest::mouseMove(W(bar), QPoint(14, 60));
    EXPECT_TRUE(bar->TrackHintShowing());
    EXPECT_EQ(bar->TrackHintWindow()->Caption(), "50 dB");
    EXPECT_TRUE(bar->TrackHintWindow()->Showing());
    // The hint window is 16 pixels wider than its text.
    EXPECT_EQ(bar->TrackHintWindow()->Width(), bar->TrackHintWindow()->TextWidth() + 16);
    QTest::mouseRelease(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, 60));
    EXPECT_FALSE(bar->TrackHintShowing());
    EXPECT_FALSE(bar->TrackHintWindow()->Showing());
}

// ---- a held press beside the thumb ----------------------------------------------------------

TEST_F(AdvTrackBarTest, HeldPressStepsUntilTheThumbCoversThePressPoint) {
    // The manual clock fires timers only on Advance, so the test decides exactly when each repeat
    // step happens.
    TManualTimerService clock;
    SetTimerService(&clock);
    auto* bar = Logged(MainWindowBar(form.get(), form.get()));
    bar->SetPosition(0);  // thumb rows 103..118
    log.clear();
    bar->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    // A press above a thumb sitting on rows 103 to 118 steps one page at once. Then it waits 400
    // ms for the first repeat, and after that repeats every 100 ms.
    QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, 70));
    EXPECT_EQ(Joined(log), "c10 ");  // at once
    clock.Advance(399);
    EXPECT_EQ(Joined(log), "c10 ");
    clock.Advance(1);
    EXPECT_EQ(Joined(log), "c10 c20 ");  // after 400 ms
    clock.Advance(100);
    EXPECT_EQ(Joined(log), "c10 c20 c30 ");  // then every 100 ms
    clock.Advance(100);
    EXPECT_EQ(Joined(log), "c10 c20 c30 c40 ");  // rows 63..78 now cover row 70
    clock.Advance(1000);
    EXPECT_EQ(Joined(log), "c10 c20 c30 c40 ");  // no walking back and forth
    // Once the thumb covers the press point, the timer is switched off rather than left running
    // with nothing to do.
    EXPECT_FALSE(bar->RepeatTimer()->Enabled());
    QTest::mouseRelease(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, 70));
    EXPECT_EQ(Joined(log), "c10 c20 c30 c40 up ");
}

TEST_F(AdvTrackBarTest, HeldPressBelowTheThumbStepsDownOnAHorizontalBarToo) {
    TManualTimerService clock;
    SetTimerService(&clock);
    auto* bar = Logged(new TAdvTrackBar(form.get()));
    bar->SetParent(form.get());
    bar->SetBounds(10, 10, 150, 26);
    bar->SetMax(100);
    bar->SetPageSize(25);
    bar->SetPosition(100);
    log.clear();
    // With page size 25 and the thumb at the right end, a press at x 20 lies on the Min side. The
    // press steps to 75, the 400 ms advance steps to 50, and the next two 100 ms advances step to
    // 25 and 0. The last advance finds the bar at Min and stops the timer.
    QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    clock.Advance(400);
    clock.Advance(100);
    clock.Advance(100);
    clock.Advance(100);
    EXPECT_EQ(Joined(log), "c75 c50 c25 c0 ");
    EXPECT_FALSE(bar->RepeatTimer()->Enabled());
    QTest::mouseRelease(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
}

TEST_F(AdvTrackBarTest, LostCaptureStopsTheRepeatAndClearsThePress) {
    TManualTimerService clock;
    SetTimerService(&clock);
    auto* bar = Logged(MainWindowBar(form.get(), form.get()));
    bar->SetPosition(0);
    log.clear();
    QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, 20));
    EXPECT_TRUE(bar->SliderButtonDown());
    EXPECT_TRUE(bar->MouseCapture());
    bar->SetMouseCapture(false);  // another window took the mouse
    clock.Advance(400);
    clock.Advance(1000);
    // Only the immediate step from the press is logged. After the capture is lost, no repeat
    // fires, and the press state is cleared.
    EXPECT_EQ(Joined(log), "c10 ");
    EXPECT_FALSE(bar->SliderButtonDown());
    EXPECT_FALSE(bar->RepeatTimer()->Enabled());
}

// ---- pixel to position without room ---------------------------------------------------------

TEST_F(AdvTrackBarTest, TrackNoLongerThanTheThumbGivesMin) {
    for (int height : {22, 18, 8}) {
        SCOPED_TRACE(height);
        auto* bar = new TAdvTrackBar(form.get());
        bar->SetParent(form.get());
        bar->SetOrientation(trVertical);
        // Heights of 22, 18 and 8 leave a track of 16 pixels or less, no longer than the 16-pixel
        // thumb, so there is no room for the thumb to travel.
        bar->SetBounds(10, 10, 40, height);
        bar->Thumb()->SetWidth(16);
        bar->SetMin(5);
        bar->SetMax(50);
        bar->SetPosition(30);
        bar->SetMoveOnClick(mcMoveSlide);
        // Beside the thumb across the track, so the press jumps.
        QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(38, height / 2));
        EXPECT_EQ(bar->Position(), 5);
        QTest::mouseMove(W(bar), QPoint(38, 0));
        EXPECT_EQ(bar->Position(), 5);
        QTest::mouseRelease(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(38, 0));
        delete bar;
    }
}

TEST_F(AdvTrackBarTest, MoveOnClickJumpPutsTheThumbAtThePress) {
    auto* bar = MainWindowBar(form.get(), form.get());
    bar->SetMoveOnClick(mcMove);
    QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, 33));
    QTest::mouseRelease(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(14, 33));
    EXPECT_EQ(bar->ThumbRect().Top, 33);  // a vertical bar: the thumb's top edge
    auto* h = new TAdvTrackBar(form.get());
    h->SetParent(form.get());
    h->SetBounds(10, 150, 150, 26);
    h->SetMax(134);  // one pixel per position
    h->SetMoveOnClick(mcMove);
    QTest::mousePress(W(h), Qt::LeftButton, Qt::NoModifier, QPoint(100, 15));
    TRect th = h->ThumbRect();
    EXPECT_EQ(th.Left + th.Width() / 2, 100);  // tpCenter: the thumb's centre
    QTest::mouseRelease(W(h), Qt::LeftButton, Qt::NoModifier, QPoint(100, 15));
}

// ---- min/max buttons ------------------------------------------------------------------------

TEST_F(AdvTrackBarTest, MinButtonStepsOnReleaseAndRepeatsWhileHeld) {
    TManualTimerService clock;
    SetTimerService(&clock);
    auto* bar = Logged(new TAdvTrackBar(form.get()));
    bar->SetParent(form.get());
    bar->SetBounds(10, 10, 150, 30);
    bar->SetMax(20);
    bar->SetPosition(10);
    bar->Buttons()->SetVisible(true);
    const TRect mn = bar->GetMinButtonRect();
    // The Min button takes the inner height, from row 3 to row 27, and is 20 wide. The track
    // starts two pixels after it, at column 25.
    EXPECT_EQ(mn, Rect(3, 3, 23, 27));
    EXPECT_EQ(bar->GetTrackRect().Left, 25);
    log.clear();
    QPoint p(mn.Left + 5, mn.Top + 5);
    QTest::mouseMove(W(bar), p);
    EXPECT_TRUE(bar->MinButtonHot());
    QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_TRUE(bar->MinButtonDown());
    EXPECT_EQ(Joined(log), "");  // no step on the press itself
    clock.Advance(400);
    clock.Advance(100);
    // The press alone does nothing. The 400 ms delay steps to 9, and the next 100 ms steps to 8.
    EXPECT_EQ(Joined(log), "c9 c8 ");
    QTest::mouseRelease(W(bar), Qt::LeftButton, Qt::NoModifier, p);
    // The release adds one more step of its own, to 7.
    EXPECT_EQ(Joined(log), "c9 c8 c7 ");
    EXPECT_FALSE(bar->MinButtonDown());
    // Leaving a pressed button ends its press; the timer then has nothing to step.
    log.clear();
    QTest::mousePress(W(bar), Qt::LeftButton, Qt::NoModifier, p);
    // Moving off the button while it is pressed ends the press. The timer that fires afterwards
    // finds no pressed button, so no change is logged.
    QTest::mouseMove(W(bar), QPoint(80, 15));
    EXPECT_FALSE(bar->MinButtonDown());
    clock.Advance(400);
    EXPECT_EQ(Joined(log), "");
    QTest::mouseRelease(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(80, 15));
}

// ---- label format ---------------------------------------------------------------------------

TEST_F(AdvTrackBarTest, LabelFormatGoesThroughTheSafeFormatter) {
    auto* bar = new TAdvTrackBar(form.get());
    bar->SetParent(form.get());
    bar->SetBounds(10, 10, 150, 50);
    bar->SetMax(100);
    bar->SetPosition(40);
    bar->TrackLabel()->SetVisible(true);
    struct Case {
        const char* format;
        const char* text;
    };
    // Formats with one %d, an escaped percent sign or a width and flag produce text. Formats with
    // a string specifier, two integers, %n or a lone percent sign are refused and give an empty
    // string.
    for (const Case& c : {Case{"Pos: %d", "Pos: 40"}, Case{"%d%%", "40%"}, Case{"%+4d", " +40"},
                          Case{"%s", ""}, Case{"%d %d", ""}, Case{"%n", ""}, Case{"%", ""}}) {
        SCOPED_TRACE(c.format);
        bar->TrackLabel()->SetFormat(c.format);
        std::string text;
        // Fills text from the label format and the current position, 40.
        bar->GetTrackLabelText(text);
        EXPECT_EQ(text, c.text);
        // A paint with a refused format draws the rest of the bar.
        EXPECT_NO_THROW(W(bar)->grab());
    }
}

// ---- appearance objects ---------------------------------------------------------------------

TEST_F(AdvTrackBarTest, ThumbPictureDecidesItsSize) {
    auto* bar = new TAdvTrackBar(form.get());
    bar->SetOrientation(trVertical);
    bar->Thumb()->SetWidth(30);
    // Loading a picture makes its dimensions the thumb's Width and Size, replacing the 30 set just
    // before.
    bar->Thumb()->Picture()->LoadFromBytes(ThumbBmp(29, 16));
    EXPECT_EQ(bar->Thumb()->Width(), 16);
    EXPECT_EQ(bar->Thumb()->Size(), 29);
    bar->Thumb()->SetWidth(30);  // ignored while the picture is set
    EXPECT_EQ(bar->Thumb()->Width(), 16);
    bar->Thumb()->Picture()->Clear();  // the old values do not come back
    EXPECT_EQ(bar->Thumb()->Width(), 16);
}

TEST_F(AdvTrackBarTest, AppearanceSettersAndAssign) {
    auto* bar = new TRecordingTrackBar(form.get());
    bar->whole = 0;
    bar->Thumb()->SetColorMirrorHot(clRed);  // plain: no repaint
    EXPECT_EQ(bar->whole, 0);
    bar->Thumb()->SetColorHot(clRed);
    EXPECT_EQ(bar->whole, 1);
    bar->Thumb()->SetColorHot(clRed);  // the same value
    EXPECT_EQ(bar->whole, 1);

    // Loading a slider picture clears the slider's border colour. On a horizontal bar, the
    // slider's Size becomes the picture's height.
    bar->Slider()->Picture()->LoadFromBytes(ThumbBmp(5, 40));
    EXPECT_EQ(bar->Slider()->BorderColor(), clNone);
    EXPECT_EQ(bar->Slider()->Size(), 40);  // horizontal: the picture's height

    TTrackBarLabel label;
    label.SetSpacing(9);
    label.SetFormat("%d dB");
    // Assign copies the label's format but keeps the target's own spacing of 4 instead of the 9
    // set on the source.
    bar->TrackLabel()->Assign(label);
    EXPECT_EQ(bar->TrackLabel()->Format(), "%d dB");
    EXPECT_EQ(bar->TrackLabel()->Spacing(), 4);  // not copied

    TTrackBarSlider slider;
    // A thumb given a slider to copy ignores it without throwing. A slider given a label throws
    // EConvertError.
    EXPECT_NO_THROW(bar->Thumb()->Assign(slider));  // a thumb ignores others
    EXPECT_THROW(bar->Slider()->Assign(label), EConvertError);

    TAdvTrackBar other(nullptr);
    other.SetOrientation(trVertical);
    other.Thumb()->Picture()->LoadFromBytes(ThumbBmp(29, 16));
    auto* vbar = new TAdvTrackBar(form.get());
    vbar->SetOrientation(trVertical);
    // Copying a thumb also copies its picture dimensions, so the receiving bar's thumb becomes 16
    // by 29.
    vbar->Thumb()->Assign(*other.Thumb());
    EXPECT_EQ(vbar->Thumb()->Width(), 16);
    EXPECT_EQ(vbar->Thumb()->Size(), 29);
}

TEST_F(AdvTrackBarTest, ColourSchemes) {
    auto* bar = new TAdvTrackBar(form.get());
    bar->Thumb()->Picture()->LoadFromBytes(ThumbBmp(16, 29));
    bar->Thumb()->SetShape(tsRound);
    bar->Slider()->SetOffset(3);
    bar->Buttons()->SetSpacing(7);
    bar->Thumb()->SetColor(clRed);
    // The custom style clears the thumb picture, sets the pointer shape, a slider offset of 10 and
    // button spacing of 2, and leaves colours as they were.
    bar->SetComponentStyle(tsCustom);
    EXPECT_TRUE(bar->Thumb()->Picture()->Empty());
    EXPECT_EQ(bar->Thumb()->Shape(), tsPointer);
    EXPECT_EQ(bar->Slider()->Offset(), 10);
    EXPECT_EQ(bar->Buttons()->Spacing(), 2);
    EXPECT_EQ(bar->Thumb()->Color(), clRed);  // tsCustom sets no colour

    // Each named style fills in thumb, slider, tick and button colours. The values checked are the
    // ones these styles set.
    bar->SetComponentStyle(tsOffice2003Olive);
    EXPECT_EQ(bar->Thumb()->Color(), TColor(0xCFF0EA));
    EXPECT_EQ(bar->Thumb()->ColorMirrorTo(), TColor(0x8CC0B1));
    EXPECT_EQ(bar->Thumb()->ColorHot(), TColor(0xCCF4FF));
    EXPECT_EQ(bar->Slider()->BorderColor(), TColor(0x8CC0B1));
    EXPECT_EQ(bar->TickMark()->Color(), TColor(0x8CC0B1));
    bar->SetComponentStyle(tsOffice2010Black);
    EXPECT_EQ(bar->Buttons()->BorderColorDown(), TColor(0x2C78C2));
    EXPECT_EQ(bar->Thumb()->ColorMirrorHot(), TColor(0x79DFFB));
    bar->SetComponentStyle(tsWindowsXP);
    EXPECT_EQ(bar->Thumb()->BorderColorHot(), clHighlight);
    EXPECT_EQ(bar->Slider()->BorderColor(), TColor(0x927476));
}

// ---- routines -------------------------------------------------------------------------------

TEST_F(AdvTrackBarTest, GradientsResolveSystemColoursFirst) {
    TBitmap b(40, 4);
    // Four vertical-band steps across 40 pixels, from the button-face colour to black, so each
    // step is 10 pixels wide.
    DrawStepGradient(b.Canvas(), clBtnFace, clBlack, 4, Rect(0, 0, 40, 4), true);
    b.Canvas()->ReleasePainter();
    // The system colour is resolved to 0xF0F0F0 before stepping. The four steps are 240, 180, 120
    // and 60, so the last step stops one step short of black.
    EXPECT_EQ(b.Canvas()->Pixels(2, 1), TColor(0xF0F0F0));
    EXPECT_EQ(b.Canvas()->Pixels(35, 1), RGB(60, 60, 60));
    // The percent is the share of the first colour: 50 gives (240 + 0) / 2 = 120 per channel, 100
    // gives the first colour unchanged and 0 gives the second.
    EXPECT_EQ(BlendColor(clBtnFace, clBlack, 50), RGB(120, 120, 120));
    EXPECT_EQ(BlendColor(clWindow, clBlack, 100), clWindow);
    EXPECT_EQ(BlendColor(clRed, clBlue, 0), clBlue);
}

// A step gradient is its steps drawn one over the other. Drawn in the inverting copy mode, each
// step still covers the ones before it but nothing is left out, so the plain copy must come out
// as its inverse wherever a step lies.
TEST_F(AdvTrackBarTest, StepGradientsShowEveryStepsLastCover) {
    struct TCase {
        TRect r;
        int steps;
        bool horizontal;
    };
    const TCase cases[] = {
        {Rect(2, 3, 42, 9), 64, false}, {Rect(3, 2, 9, 42), 64, true},   // across a thin bar
        {Rect(2, 3, 42, 9), 64, true},  {Rect(3, 2, 9, 42), 64, false},  // along it
        {Rect(1, 1, 44, 44), 7, true},  {Rect(1, 1, 44, 44), 20, false},
        {Rect(5, 5, 6, 40), 3, false},  {Rect(0, 0, 45, 45), 1, true},
    };
    const TColor background = RGB(0x10, 0x80, 0x30);
    for (const TCase& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.r.Left << "," << k.r.Top << "-" << k.r.Right << "," << k.r.Bottom
                     << " steps " << k.steps << (k.horizontal ? " horizontal" : " vertical"));
        TBitmap plain(45, 45), inverted(45, 45);
        for (TBitmap* b : {&plain, &inverted}) {
            b->Canvas()->Brush()->SetColor(background);
            b->Canvas()->FillRect(Rect(0, 0, 45, 45));
        }
        // In pmNotCopy mode, each fill writes the inverse of its colour, so the inverted bitmap
        // holds each step's colour inverted.
        inverted.Canvas()->Pen()->SetMode(pmNotCopy);
        for (TBitmap* b : {&plain, &inverted}) {
            DrawStepGradient(b->Canvas(), RGB(250, 10, 90), RGB(5, 200, 40), k.steps, k.r,
                             k.horizontal);
            b->Canvas()->ReleasePainter();
        }
        int stepped = 0;
        for (int y = 0; y < 45; ++y)
            for (int x = 0; x < 45; ++x) {
                // A pixel that is background in both bitmaps was not touched by any step and is
                // skipped.
                const TColor a = plain.Canvas()->Pixels(x, y), b = inverted.Canvas()->Pixels(x, y);
                if (a == background && b == background) continue;
                ++stepped;
                // Any other pixel must be the exact 24-bit inverse in the other bitmap, which
                // holds only if the last step drawn there was the same in both.
                ASSERT_EQ(a, TColor(~b & 0xFFFFFF)) << x << "," << y;
            }
        EXPECT_GT(stepped, 0);
    }
}

TEST_F(AdvTrackBarTest, ShapeThumbsAndTicksPaint) {
    auto* bar = new TAdvTrackBar(form.get());
    bar->SetParent(form.get());
    bar->SetBounds(10, 10, 200, 40);
    bar->SetMax(20);
    bar->SetPosition(10);
    bar->Thumb()->SetBorderColor(clBlack);
    // Every shape must paint more than 10 pixels inside the thumb rect that differ from the form
    // colour.
    for (TThumbShape s : {tsPointer, tsRectangle, tsRoundRect, tsRound, tsLine, tsPointerLeftUp,
                          tsPointerRightUp, tsTriangle, tsTriangleLeft, tsTriangleRight}) {
        bar->Thumb()->SetShape(s);
        QImage img = W(bar)->grab().toImage();
        const TRect th = bar->ThumbRect();
        int painted = 0;
        for (int y = th.Top; y < th.Bottom; ++y)
            for (int x = th.Left; x < th.Right; ++x)
                if (PixelOf(img, x, y) != TColor(0x402010)) ++painted;
        EXPECT_GT(painted, 10) << s;
    }
    // Ticks below the slider: 21 positions on 175 pixels, every one drawn.
    bar->Thumb()->SetShape(tsPointer);
    QImage img = W(bar)->grab().toImage();
    TRect br;
    bar->GetBottomRightTickRect(br);
    // The bottom-right tick rect's last row at its left edge must hold a black tick mark.
    EXPECT_EQ(PixelOf(img, br.Left, br.Bottom - 1), clBlack);
}

TEST_F(AdvTrackBarTest, DisabledBarShowsItsDisabledPictureAndCompletedPart) {
    auto* bar = MainWindowBar(form.get(), form.get());
    bar->SetPosition(40);
    bar->Slider()->SetBorderColor(clNone);
    bar->Slider()->SetColorCompleted(clRed);
    QImage img = W(bar)->grab().toImage();
    EXPECT_EQ(PixelOf(img, 14, 100), clRed);  // from the thumb centre down to Min
    EXPECT_NE(PixelOf(img, 14, 30), clRed);
    bar->SetPosition(100);
    EXPECT_EQ(PixelOf(W(bar)->grab().toImage(), 14, 30), clRed);  // all of it at Max
    // A green disabled picture replaces the thumb while the bar is disabled. At position 100 the
    // thumb spans rows 3 to 18, so (3,5) lies inside it.
    bar->Thumb()->PictureDisabled()->LoadFromBytes(ThumbBmp(29, 16, 0x00A000));
    bar->SetEnabled(false);
    EXPECT_EQ(PixelOf(W(bar)->grab().toImage(), 3, 5), TColor(0x00A000));
}

TEST_F(AdvTrackBarTest, AutoTicksAreCappedAndNeverCloserThanTwoPixels) {
    auto* bar = new TAdvTrackBar(form.get());
    bar->SetParent(form.get());
    bar->SetBounds(10, 10, 150, 40);
    bar->SetMax(1000);
    TRect br;
    bar->GetBottomRightTickRect(br);
    // Ticks run from column 8 to 142 in rows 22 to 25, under the slider of a 40-pixel-high bar.
    EXPECT_EQ(br, Rect(8, 22, 142, 26));
    QImage img = W(bar)->grab().toImage();
    std::vector<int> xs;
    for (int x = 0; x < 150; ++x)
        if (PixelOf(img, x, 25) == clBlack) xs.push_back(x);
    // (150 - 2 x 8) div 2 + 1 ticks, two pixels apart.
    ASSERT_EQ(xs.size(), 68u);
    // With 1000 positions on 134 pixels, the spacing is held at two pixels, so ticks sit at 8, 10
    // and so on up to 8 + 2 x 67 = 142.
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], 8 + 2 * int(i));
}

TEST_F(AdvTrackBarTest, RatingModeSelectsTheReleasedItem) {
    auto* bar = Logged(new TAdvTrackBar(form.get()));
    bar->SetParent(form.get());
    bar->SetBounds(10, 10, 150, 26);
    bar->SetMax(5);
    bar->RateActive()->LoadFromBytes(ThumbBmp(10, 10, clYellow));
    bar->RateInActive()->LoadFromBytes(ThumbBmp(10, 10, clGray));
    ASSERT_TRUE(bar->IsRatingMode());
    // Rating items are 10 pixels wide and placed side by side from column 3, so item n starts at 3
    // + 10 x (n - 1). Item 3 starts at 23.
    EXPECT_EQ(bar->GetRatingItemRect(1), Rect(3, 13, 13, 23));
    EXPECT_EQ(bar->GetRatingItemRect(3), Rect(23, 13, 33, 23));
    log.clear();
    // Column 28 falls in item 3, so releasing there sets position 3. Items up to 3 use the active
    // picture and later ones use the inactive picture.
    QTest::mouseClick(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(28, 18));
    EXPECT_EQ(bar->Position(), 3);
    QImage img = W(bar)->grab().toImage();
    EXPECT_EQ(PixelOf(img, 25, 16), clYellow);
    EXPECT_EQ(PixelOf(img, 35, 16), clGray);
    // Just left of the first item: back to Min.
    QTest::mouseClick(W(bar), Qt::LeftButton, Qt::NoModifier, QPoint(1, 18));
    EXPECT_EQ(Joined(log), "c3 c0 ");
}

TEST_F(AdvTrackBarTest, LabelStripIsRepaintedWithThePosition) {
    auto* bar = new TRecordingTrackBar(form.get());
    bar->SetParent(form.get());
    bar->SetBounds(10, 10, 150, 50);
    bar->SetMax(100);
    bar->TrackLabel()->SetVisible(true);
    bar->rects.clear();
    bar->SetPosition(10);
    // A move invalidates the old thumb, the new thumb and then the label strip.
    ASSERT_EQ(bar->rects.size(), 3u);
    TRect label = bar->GetTrackLabelRect(true);
    // The label strip is invalidated 5 pixels wider on each side than the label rect itself.
    EXPECT_EQ(bar->rects[2], Rect(label.Left - 5, label.Top, label.Right + 5, label.Bottom));
    // The track moved down below the label.
    EXPECT_EQ(bar->GetTrackRect().Top, 13 + bar->GetTrackLabelRect(false).Height() + 1);
}

// ---- the loader -----------------------------------------------------------------------------

TEST_F(AdvTrackBarTest, DescriptionLoadsAVerticalBar) {
    std::vector<uint8_t> bmp = ThumbBmp(29, 16);
    // The picture bytes go into the description as upper-case hex inside braces, the form a binary
    // Picture.Data property takes in the text.
    std::string hex = QByteArray(reinterpret_cast<const char*>(bmp.data()), int(bmp.size()))
                          .toHex()
                          .toUpper()
                          .toStdString();
    std::string text =
        "object fmBars: TForm\n"
        "  object isMicVol: TAdvTrackBar\n"
        "    Left = 10\n"
        "    Top = 10\n"
        "    Width = 27\n"
        "    Height = 122\n"
        "    Max = 100\n"
        "    Orientation = trVertical\n"
        "    PageSize = 10\n"
        "    Position = 60\n"
        "    ShowFocus = True\n"
        "    Slider.BorderColor = clMedGray\n"
        "    Slider.Color = clWhite\n"
        "    Slider.ColorTo = clBlack\n"
        "    Slider.ColorCompleted = clNone\n"
        "    Slider.Size = 3\n"
        "    Thumb.Picture.Data = {" +
        hex +
        "}\n"
        "    Thumb.Shape = tsPointer\n"
        "    Thumb.Width = 40\n"
        "    TickMark.Style = tsNone\n"
        "    TrackHint = False\n"
        "    Color = clNone\n"
        "    Tag = 3\n"
        "  end\n"
        "end\n";
    TForm f;
    // Builds the form's components from the text. The last two arguments are a file name used for
    // this source and a null extra argument.
    ReadDescription(f, text, "bars.form", nullptr);
    auto* bar = f.FindComponent<TAdvTrackBar>("isMicVol");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Width(), 27);  // no swap while loading
    EXPECT_EQ(bar->Height(), 122);
    EXPECT_EQ(bar->Position(), 60);
    EXPECT_EQ(bar->Thumb()->Width(), 16);  // from the picture, whatever the text says
    EXPECT_EQ(bar->Thumb()->Size(), 29);
    EXPECT_EQ(bar->Tag(), 3);
    // The inner rect is again 3 to 119 on this 122-high bar, so position 60 puts the thumb's Top
    // at 103 - 60 = 43.
    EXPECT_EQ(bar->ThumbRect(), Rect(0, 43, 29, 59));
}

TEST_F(AdvTrackBarTest, OrientationSwapsTheSizeAtRunTime) {
    auto* bar = new TAdvTrackBar(form.get());
    bar->SetBounds(0, 0, 150, 26);
    // Changing orientation at run time swaps width and height, so 150 x 26 becomes 26 x 150.
    bar->SetOrientation(trVertical);
    EXPECT_EQ(bar->Width(), 26);
    EXPECT_EQ(bar->Height(), 150);
}

}  // namespace
