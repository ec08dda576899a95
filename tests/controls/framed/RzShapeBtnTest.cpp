/*
 * Tests TRzShapeButton, a button shaped by a bitmap. MakeSquare draws a 20x20 red square on the
 * teal key colour, and Shape adds such a button at 40,40 that logs "shape" on click. The tests
 * check AutoSize, hit testing through the mask (key-colour pixels pass clicks to the control
 * below), and the up and down bitmaps built with bevel rings and a border. Clicks and screenshots
 * use form coordinates, while PtInMask and the bitmaps use the button's own coordinates.
 */
#include <gtest/gtest.h>

#include "FramedFixture.h"
#include "controls/framed/RzShapeBtn.h"

namespace {

// A 20 x 20 bitmap: a red 10 x 10 square in the middle on the teal key colour (the key is the
// bottom-left pixel).
void MakeSquare(TBitmap& b) {
    b.SetSize(20, 20);
    b.Canvas()->Brush()->SetColor(clTeal);
    b.Canvas()->FillRect(Rect(0, 0, 20, 20));
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(5, 5, 15, 15));
    // Painting on the canvas is ended before the bitmap is handed to the button.
    b.Canvas()->ReleasePainter();
}

class RzShapeBtnTest : public FramedFormTestBase {
  protected:
    TRzShapeButton* Shape() {
        auto* s = Add<TRzShapeButton>();
        TBitmap square;
        MakeSquare(square);
        s->SetBitmap(square);
        // Zero width and height leave the size to AutoSize, which derives it from the bitmap.
        s->SetBounds(40, 40, 0, 0);
        s->OnClick = [this](TObject*) { log.push_back("shape"); };
        return s;
    }
};

TEST_F(RzShapeBtnTest, AutoSizeAddsFourPixels) {
    auto* s = Add<TRzShapeButton>();
    s->SetBitmap(TBitmap(100, 40));
    // AutoSize adds 4 to each side length: 100x40 becomes 104x44.
    EXPECT_EQ(s->Width(), 104);
    EXPECT_EQ(s->Height(), 44);
    s->SetAutoSize(false);
    s->SetBounds(0, 0, 30, 30);
    // With AutoSize off, the width given to SetBounds is kept.
    EXPECT_EQ(s->Width(), 30);
}

TEST_F(RzShapeBtnTest, ClicksOnTransparentPixelsReachTheControlBelow) {
    auto* below = Add<TRzShapeButton>();
    below->SetAutoSize(false);
    below->SetBounds(30, 30, 60, 60);
    below->OnClick = [this](TObject*) { log.push_back("below"); };
    auto* s = Shape();
    EXPECT_TRUE(s->PtInMask(10, 10));
    EXPECT_FALSE(s->PtInMask(1, 1));
    // Form point 41,41 is button pixel 1,1 (key colour), so the click goes to below. Point 50,50
    // is button pixel 10,10 in the red square, so the shape takes it.
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(41, 41));
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "below");
    EXPECT_EQ(log[1], "shape");
}

TEST_F(RzShapeBtnTest, DisabledShapePassesClicksBelow) {
    auto* below = Add<TRzShapeButton>();
    below->SetAutoSize(false);
    below->SetBounds(30, 30, 60, 60);
    below->OnClick = [this](TObject*) { log.push_back("below"); };
    auto* s = Shape();
    s->SetEnabled(false);
    // Although 50,50 is over the red square, the disabled shape lets the click through to below.
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "below");
}

TEST_F(RzShapeBtnTest, BevelRingsAndBorder) {
    auto* s = Shape();
    s->SetBevelHighlightColor(clWhite);
    s->SetBevelShadowColor(clGray);
    s->SetBorderColor(clBlack);
    TBitmap* up = s->BitmapUp();
    // Masking with 0xFFFFFF drops the top byte so pixels compare with plain colours.
    auto at = [&](TBitmap* b, int x, int y) { return b->Canvas()->Pixels(x, y) & 0xFFFFFF; };
    // Raised: the first ring right/below in the shadow, left/above in the highlight; the
    // third ring is the border.
    EXPECT_EQ(at(up, 15, 10), clGray);
    EXPECT_EQ(at(up, 4, 10), clWhite);
    EXPECT_EQ(at(up, 17, 10), clBlack);
    EXPECT_EQ(at(up, 2, 10), clBlack);
    EXPECT_EQ(at(up, 1, 10), TColor(clTeal));
    // Sunken: the outer ring has no right and bottom part.
    TBitmap* down = s->BitmapDown();
    // Sunken swaps shadow and highlight, and column 17 stays key because the outer ring has no
    // right part.
    EXPECT_EQ(at(down, 15, 10), clWhite);
    EXPECT_EQ(at(down, 4, 10), clGray);
    EXPECT_EQ(at(down, 2, 10), clBlack);
    EXPECT_EQ(at(down, 17, 10), TColor(clTeal));
    // The hit area grew with the rings.
    EXPECT_TRUE(s->PtInMask(2, 10));
    // The border ring at column 2 now counts as part of the shape, but column 1 does not.
    EXPECT_FALSE(s->PtInMask(1, 10));
}

TEST_F(RzShapeBtnTest, NoBevelNoBorderKeepsTheBitmap) {
    auto* s = Shape();
    s->SetBevelWidth(3);
    // A width of 3 is read back as 2.
    EXPECT_EQ(s->BevelWidth(), 2);
    s->SetBevelWidth(0);
    s->SetBorderStyle(bsNone);
    TBitmap* up = s->BitmapUp();
    // With no bevel and no border, column 4 is still key and column 5 is still red, as in the
    // source bitmap.
    EXPECT_EQ(up->Canvas()->Pixels(4, 10) & 0xFFFFFF, TColor(clTeal));
    EXPECT_EQ(up->Canvas()->Pixels(5, 10) & 0xFFFFFF, clRed);
}

TEST_F(RzShapeBtnTest, CaptionPositionSwitchesOnlyOnChange) {
    auto* s = Shape();
    s->SetCaptionX(0);
    // CaptionX 0 leaves the caption centred; only a non-zero 5 switches it to cpXY.
    EXPECT_EQ(s->CaptionPosition(), cpCentered);
    s->SetCaptionX(5);
    EXPECT_EQ(s->CaptionPosition(), cpXY);
}

TEST_F(RzShapeBtnTest, PaintsTheShapeAndShowsTheFormAroundIt) {
    Shape();
    QImage shot = Shot();
    EXPECT_EQ(PixelOf(shot, 50, 50), clRed);
    EXPECT_EQ(PixelOf(shot, 41, 41), clWhite);
}

}  // namespace
