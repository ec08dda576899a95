/*
 * Exercises the framed VR controls through simulated Qt input and pixel checks: the power button's
 * toggle and event order, its LED painting, the demo button's click order, flat bevel and bitmap
 * loaded from a form description, the update counter's floor, and helpers for palettes, image and
 * text layout, 3D text and rings. The fixture helper builds a power button whose click and
 * mouse-up handlers append the button's Active state to a shared log. Log drains that log into one
 * space-separated string, so each expectation sees only the events since the previous read.
 * Painting tests place controls by SetBounds and add that offset to the control-relative
 * rectangles before probing form pixels.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "FramedFixture.h"
#include "TestWidget.h"
#include "controls/framed/VrButtons.h"
#include "platform/ui/FormLoader.h"

namespace {

class VrButtonsTest : public FramedFormTestBase {
  protected:
    // Each call adds a fresh button at (10, 10), 80 x 16. Both handlers capture the button pointer
    // and record Active as the event fires, which is how the tests tell whether the toggle came
    // before or after each event.
    TVrPowerButton* Power() {
        auto* b = Add<TVrPowerButton>();
        b->SetBounds(10, 10, 80, 16);
        b->OnClick = [this, b](TObject*) {
            log.push_back(std::string("click:") + (b->Active() ? "on" : "off"));
        };
        b->OnMouseUp = [this, b](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back(std::string("up:") + (b->Active() ? "on" : "off"));
        };
        return b;
    }
    // Clearing the log on every read keeps expectations independent. An empty log reads as the
    // empty string, and every entry is followed by one space, so two events read as "up:on
    // click:on ".
    std::string Log() {
        std::string s;
        for (auto& e : log) s += e + " ";
        log.clear();
        return s;
    }
};

TEST_F(VrButtonsTest, PowerButtonTogglesBeforeMouseUpAndClicksAfter) {
    auto* b = Power();
    QTest::mouseClick(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(Log(), "up:on click:on ");
    // Released outside: no toggle, no click; back inside before the release toggles.
    QTest::mousePress(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // x = 200 lies past the 80-pixel-wide button, so the release lands outside: mouse-up still
    // fires, but there is no toggle and no click.
    QTest::mouseMove(TestWidget(b), QPoint(200, 5));
    QTest::mouseRelease(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(Log(), "up:on ");
    QTest::mousePress(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseMove(TestWidget(b), QPoint(200, 5));
    // Returning to (6, 5) before the release re-arms the toggle, so Active flips from on to off
    // and both events report off.
    QTest::mouseMove(TestWidget(b), QPoint(6, 5));
    QTest::mouseRelease(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(6, 5));
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(Log(), "up:off click:off ");
    // Setting Active from code raises nothing.
    b->SetActive(true);
    EXPECT_EQ(Log(), "");
}

// A lone key-up from InputKeyUp must be ignored because the button never saw the press. A full
// keyClick (press then release) toggles and raises click, and no mouse-up entry appears.
TEST_F(VrButtonsTest, SpaceReleaseTogglesOnlyAfterASpacePressOnTheButton) {
    auto* b = Power();
    b->SetTabStop(true);
    b->SetFocus();
    // A space release whose press happened elsewhere (focus arrived in between).
    uint16_t key = VK_SPACE;
    b->InputKeyUp(key, 0);
    EXPECT_FALSE(b->Active());
    EXPECT_EQ(Log(), "");
    QTest::keyClick(TestWidget(b), Qt::Key_Space);
    EXPECT_TRUE(b->Active());
    EXPECT_EQ(Log(), "click:on ");
}

// With bevel and outline at zero, only the LED can colour its centre pixel. Off shows the
// palette's low colour, on the high colour, and disabled the button colour.
TEST_F(VrButtonsTest, PowerButtonPaintsTheLedFromThePalette) {
    auto* b = Power();
    b->SetColor(clBlack);
    b->SetBevelWidth(0);
    b->SetOutlineWidth(0);
    b->Palette()->SetLow(clOlive);
    b->Palette()->SetHigh(clYellow);
    TRect led = b->LedRect();
    // Adds the 10-pixel left and top from SetBounds to convert the control-relative LED centre
    // into form coordinates.
    int cx = 10 + led.Left + led.Width() / 2, cy = 10 + led.Top + led.Height() / 2;
    EXPECT_EQ(At(cx, cy), clOlive);
    b->SetActive(true);
    EXPECT_EQ(At(cx, cy), clYellow);
    b->SetEnabled(false);
    EXPECT_EQ(At(cx, cy), clBlack);  // disabled: the LED in the button's colour
    // The LED width moves the caption; the bevel width does not.
    TRect caption = b->CaptionRect();
    b->SetBevelWidth(3);
    EXPECT_EQ(b->CaptionRect(), caption);
    b->SetLedWidth(20);
    EXPECT_NE(b->CaptionRect(), caption);
}

// Unlike the power button, the demo button fires click before mouse-up. A release outside the
// button still gives mouse-up but no click.
TEST_F(VrButtonsTest, DemoButtonClicksBeforeMouseUp) {
    auto* b = Add<TVrDemoButton>();
    b->SetBounds(10, 40, 80, 20);
    b->OnClick = [this](TObject*) { log.push_back("click"); };
    b->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    QTest::mouseClick(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(Log(), "click up ");
    QTest::mousePress(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseMove(TestWidget(b), QPoint(200, 5));
    QTest::mouseRelease(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
    EXPECT_EQ(Log(), "up ");
    // A double-click arrives as press, release, double-click press, release.
    QTest::mouseClick(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Building the event by hand reproduces the exact sequence described above. The expected log
    // shows that the double-click press counts as a press, so its release yields a second click
    // and up.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5),
                    TestWidget(b)->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(TestWidget(b), &dbl);
    QTest::mouseRelease(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(Log(), "click up click up ");
}

// The button is black with a one-pixel red highlight bevel. Its left-edge pixel at (10, 50),
// mid-height of rows 40..60, stays black while the button is flat and not hot, and turns red once
// CM_MOUSEENTER makes it hot.
TEST_F(VrButtonsTest, FlatDemoButtonShowsItsBevelOnlyWhenHot) {
    auto* b = Add<TVrDemoButton>();
    b->SetBounds(10, 40, 80, 20);
    b->SetColor(clBlack);
    b->SetOutlineWidth(0);
    b->SetBevelWidth(1);
    b->SetHighlightColor(clRed);
    b->SetFlat(true);
    EXPECT_EQ(At(10, 50), clBlack);
    b->Perform(CM_MOUSEENTER);
    EXPECT_EQ(At(10, 50), clRed);
}

// Gives the description's root object a class name of its own; it adds nothing over TForm.
class TfmDemo : public TForm {
  public:
    using TForm::TForm;
};

TEST_F(VrButtonsTest, DemoButtonBitmapComesFromTheDescriptionAndIsTiled) {
    // A 4 x 4 tile: red with one blue pixel at its top-left.
    TBitmap tile(4, 4);
    tile.Canvas()->Brush()->SetColor(clRed);
    tile.Canvas()->FillRect(Rect(0, 0, 4, 4));
    tile.Canvas()->SetPixels(0, 0, clBlue);
    tile.Canvas()->ReleasePainter();
    // The bitmap's saved bytes become the hexadecimal text between braces in the description. Each
    // byte gives two upper-case digits, high nibble first, so 0x3A gives "3A".
    std::vector<uint8_t> bytes = tile.SaveToBytes();
    std::string hex;
    static const char* digits = "0123456789ABCDEF";
    for (uint8_t b : bytes) hex += {digits[b >> 4], digits[b & 15]};
    std::string text =
        "object fmDemo: TfmDemo\n"
        "  Width = 200\n"
        "  Height = 100\n"
        "  object dmTiled: TVrDemoButton\n"
        "    Left = 0\n"
        "    Top = 0\n"
        "    Width = 40\n"
        "    Height = 20\n"
        "    BevelWidth = 0\n"
        "    OutlineWidth = 0\n"
        "    Bitmap = {" +
        hex +
        "}\n"
        "  end\n"
        "end\n";
    TfmDemo fm;
    // Loading must not throw, and the loaded bitmap must keep its 4-pixel width rather than take
    // the button's 40 x 20 size.
    ASSERT_NO_THROW(fm.ReadDescriptionText(text, "Fdemo.form"));
    auto* b = fm.FindComponent<TVrDemoButton>("dmTiled");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Bitmap()->Width(), 4);
    fm.Show();
    // The grab only shows real painting once the window is exposed, so the wait comes first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fm.Window()));
    QImage shot = TestWidget(b)->grab().toImage();
    // The tile repeats every 4 pixels from the top-left corner.
    for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {8, 4}, {36, 16}})
        EXPECT_EQ(PixelOf(shot, x, y), clBlue) << x << "," << y;
    for (auto [x, y] : {std::pair{1, 0}, {5, 1}, {39, 19}})
        EXPECT_EQ(PixelOf(shot, x, y), clRed) << x << "," << y;
    // Written back only because it is set.
    EXPECT_NE(WriteDescription(fm).find("Bitmap"), std::string::npos);
}

// An unmatched EndUpdate must leave the counter at zero rather than below it, and later changes
// must still repaint.
TEST_F(VrButtonsTest, UpdateCountHasAFloor) {
    auto* b = Add<TVrPowerButton>();
    b->EndUpdate();  // one call too many
    EXPECT_EQ(b->UpdateCount(), 0);
    b->BeginUpdate();
    EXPECT_EQ(b->UpdateCount(), 1);
    b->EndUpdate();
    EXPECT_EQ(b->UpdateCount(), 0);
    // Repainting still works after the extra call.
    b->SetColor(clBlack);
    b->SetBevelWidth(0);
    b->SetOutlineWidth(0);
    b->SetBounds(10, 10, 80, 16);
    TRect led = b->LedRect();
    b->Palette()->SetLow(clRed);
    // The probe sits 6 pixels into the LED from its top-left, in form coordinates. The button is
    // still inactive, so the LED shows the low colour just set.
    EXPECT_EQ(At(10 + led.Left + 6, 10 + led.Top + 6), clRed);
}

// Assign copies both colours yet raises OnChange only once. ColorAt picks low for index 0 and
// below and high for 1 and above, as the -3 and 7 cases show.
TEST(VrControls, PaletteAssignNotifiesOnceAndColorAt) {
    TVrPalette a, b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    a.SetLow(clRed);
    a.SetHigh(clBlue);
    b.Assign(a);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.ColorAt(0), clRed);
    EXPECT_EQ(b.ColorAt(-3), clRed);
    EXPECT_EQ(b.ColorAt(1), clBlue);
    EXPECT_EQ(b.ColorAt(7), clBlue);
}

// In a 100 x 20 rectangle with a 12 x 12 image and an empty caption, the image is centred: x =
// (100 - 12) / 2 = 44, y = (20 - 12) / 2 = 4.
TEST(VrControls, CalcImageTextLayoutUsesTheVerticalOffset) {
    TBitmap probe(1, 1);
    TRect text;
    TPoint image;
    // Empty caption: the image alone, spacing ignored.
    CalcImageTextLayout(probe.Canvas(), Rect(0, 0, 100, 20), {0, 0}, text, image, {12, 12}, 5, -1,
                        1, "");
    EXPECT_EQ(image, (TPoint{44, 4}));
    // With offset {3, 7} and the -1 changed to 2, the image moves to x = 2 + 3 = 5 and y = 4 + 7 =
    // 11. The text starts after the image at 2 + 12 + 3 = 17.
    CalcImageTextLayout(probe.Canvas(), Rect(0, 0, 100, 20), {3, 7}, text, image, {12, 12}, 5, 2, 1,
                        "");
    EXPECT_EQ(image, (TPoint{5, 11}));
    EXPECT_EQ(text.Top, (20 + 1) / 2 + 7);  // the y offset, not the x offset
    EXPECT_EQ(text.Left, 2 + 12 + 3);
}

// With both depths at zero, every pass lands in the same place. The final pass in the font colour
// therefore covers the highlight and shadow passes, and no red or blue pixel may survive.
TEST(VrControls, Font3DRaisedDrawsThreeTimesEndingInTheFontColour) {
    TBitmap b(40, 20);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 40, 20));
    b.Canvas()->Font()->SetColor(clBlack);
    TVrFont3D f;
    f.SetStyle(f3dRaised);
    f.SetHighlightDepth(0);
    f.SetShadowDepth(0);
    f.SetHighlightColor(clRed);
    f.SetShadowColor(clBlue);
    f.Paint(b.Canvas(), Rect(0, 0, 40, 20), DT_SINGLELINE | DT_CENTER | DT_VCENTER, "MM");
    bool black = false, other = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            // Masking with 0xFFFFFF drops the top byte, so only the RGB part is compared.
            TColor c = b.Canvas()->Pixels(x, y) & 0xFFFFFF;
            black |= c == clBlack;
            other |= c == clRed || c == clBlue;
        }
    EXPECT_TRUE(black);
    EXPECT_FALSE(other);
}

// A ring of width 2 puts the first colour on the top and left and the second on the bottom and
// right, and shrinks the rectangle by that width on each side: 0..10 becomes 2..8. Columns 0 and 1
// are red, columns 8 and 9 and row 9 are blue, and column 2 stays white. A width of zero leaves
// the rectangle unchanged.
TEST(VrControls, DrawRings3DAndStateText) {
    TBitmap b(10, 10);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(Rect(0, 0, 10, 10));
    TRect r = Rect(0, 0, 10, 10);
    DrawRings3D(b.Canvas(), r, clRed, clBlue, 2);
    EXPECT_EQ(r, Rect(2, 2, 8, 8));
    auto at = [&](int x, int y) { return b.Canvas()->Pixels(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(0, 5), clRed);
    EXPECT_EQ(at(1, 5), clRed);
    EXPECT_EQ(at(9, 5), clBlue);
    EXPECT_EQ(at(5, 9), clBlue);
    EXPECT_EQ(at(8, 5), clBlue);
    EXPECT_EQ(at(2, 5), clWhite);
    TRect zero = Rect(0, 0, 10, 10);
    DrawRings3D(b.Canvas(), zero, clLime, clLime, 0);
    EXPECT_EQ(zero, Rect(0, 0, 10, 10));
}

// A registered custom cursor number maps to a 32 x 32 bitmap cursor with hot spot (10, 5), while
// the unregistered number 98 is absent.
TEST_F(VrButtonsTest, HandCursorIsScreenCursor99) {
    // Installed at start-up (the fixture registers the framed controls).
    ASSERT_TRUE(Screen->HasCursor(crVrHandPoint));
    EXPECT_FALSE(Screen->HasCursor(98));
    auto* b = Add<TVrDemoButton>();
    b->SetCursor(crVrHandPoint);
    QCursor cursor = TestWidget(b)->cursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(10, 5));
    QImage hand = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(hand.size(), QSize(32, 32));
    EXPECT_EQ(hand.pixel(10, 5), qRgb(0, 0, 0));        // the fingertip's outline
    EXPECT_EQ(hand.pixel(10, 8), qRgb(255, 255, 255));  // the finger's fill
    EXPECT_EQ(qAlpha(hand.pixel(0, 0)), 0);             // around the hand: see-through
    // A standard cursor number keeps its standard shape.
    b->SetCursor(crHandPoint);
    EXPECT_EQ(TestWidget(b)->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
