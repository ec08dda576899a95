#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "FramedFixture.h"
#include "controls/framed/RzGrafx.h"

namespace {

constexpr TColor kBack = RGB(255, 0, 255);

struct Surface {
    TBitmap bmp;
    Surface(int w, int h) : bmp(w, h) {
        bmp.Canvas()->Brush()->SetColor(kBack);
        bmp.Canvas()->FillRect(Rect(0, 0, w, h));
    }
    TColor At(int x, int y) { return bmp.Canvas()->Pixels(x, y) & 0xFFFFFF; }
};

int Distance(TColor a, TColor b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

TEST(RzGradients, EmptyRectanglesPaintNothing) {
    for (TGradientDirection d : {gdDiagonalUp, gdHorizontalEnd, gdVerticalCenter, gdSquareBox}) {
        Surface s(16, 16);
        PaintGradientRect(s.bmp.Canvas(), Rect(4, 4, 4, 12), d, clRed, clBlue, 1);
        PaintGradientRect(s.bmp.Canvas(), Rect(4, 4, 12, 4), d, clRed, clBlue, 1);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(s.At(x, y), kBack) << int(d);
    }
}

TEST(RzGradients, EqualDiagonalColoursFillPlainly) {
    for (TGradientDirection d : {gdDiagonalUp, gdDiagonalDown}) {
        Surface s(16, 12);
        PaintGradientRect(s.bmp.Canvas(), Rect(2, 2, 14, 10), d, clLime, clLime, 1);
        EXPECT_EQ(s.At(2, 2), clLime);
        EXPECT_EQ(s.At(13, 9), clLime);
        EXPECT_EQ(s.At(1, 1), kBack);
        EXPECT_EQ(s.At(14, 10), kBack);
    }
}

TEST(RzGradients, DiagonalUpRunsFromBottomLeftToTopRight) {
    Surface s(20, 20);
    PaintGradientRect(s.bmp.Canvas(), Rect(0, 0, 20, 20), gdDiagonalUp, clBlack, clWhite, 1);
    EXPECT_LT(Distance(s.At(0, 19), clBlack), 40);
    EXPECT_LT(Distance(s.At(19, 0), clWhite), 40);
    // Bands run parallel to the top-left to bottom-right diagonal.
    EXPECT_EQ(s.At(0, 0), s.At(19, 19));
}

TEST(RzGradients, NarrowBoxIsTheStartColour) {
    Surface s(16, 16);
    PaintGradientRect(s.bmp.Canvas(), Rect(0, 0, 4, 16), gdSquareBox, clRed, clBlue, 1);
    EXPECT_EQ(s.At(0, 0), clRed);
    EXPECT_EQ(s.At(3, 15), clRed);
    EXPECT_EQ(s.At(4, 0), kBack);
    Surface t(16, 16);
    PaintGradientRect(t.bmp.Canvas(), Rect(0, 0, 16, 4), gdBigSquareBox, clRed, clBlue, 1);
    EXPECT_EQ(t.At(8, 2), clRed);
}

TEST(RzGradients, BoxHasTheEndColourInTheMiddleAndTheStartAtTheEdges) {
    Surface s(21, 21);
    PaintGradientRect(s.bmp.Canvas(), Rect(0, 0, 21, 21), gdSquareBox, clBlack, clWhite, 1);
    EXPECT_EQ(s.At(10, 10), clWhite);
    EXPECT_LT(Distance(s.At(0, 0), clBlack), 40);
    EXPECT_LT(Distance(s.At(20, 20), clBlack), 40);
    EXPECT_LT(Distance(s.At(20, 0), clBlack), 40);
    // Mirrored: the picture is symmetric about both axes.
    EXPECT_EQ(s.At(3, 5), s.At(17, 5));
    EXPECT_EQ(s.At(3, 5), s.At(3, 15));
}

TEST(RzGradients, CentreDirectionsPeakInTheMiddle) {
    Surface s(10, 21);
    PaintGradientRect(s.bmp.Canvas(), Rect(0, 0, 10, 21), gdHorizontalCenter, clBlack, clWhite, 1);
    EXPECT_EQ(s.At(5, 10), clWhite);
    // The first half walks over span + 1 steps and stops one step short of the start colour;
    // the second half starts with it at the far edge.
    EXPECT_LE(Distance(s.At(5, 0), clBlack), 3 * (255 / 11 + 1));
    EXPECT_EQ(s.At(5, 20), clBlack);
    EXPECT_LT(Distance(s.At(5, 1), clBlack), Distance(s.At(5, 2), clBlack));
    EXPECT_EQ(s.At(0, 7), s.At(9, 7));  // one colour across each row
    Surface t(21, 10);
    PaintGradientRect(t.bmp.Canvas(), Rect(0, 0, 21, 10), gdVerticalCenter, clBlack, clWhite, 1);
    EXPECT_EQ(t.At(10, 5), clWhite);
    EXPECT_EQ(t.At(20, 5), clBlack);
    EXPECT_LT(Distance(t.At(0, 5), clBlack), Distance(t.At(5, 5), clBlack));
}

TEST(RzGradients, EndDirectionsAreLinearFills) {
    Surface s(8, 32);
    PaintGradientRect(s.bmp.Canvas(), Rect(0, 0, 8, 32), gdHorizontalEnd, clBlack, clWhite, 1);
    EXPECT_LT(Distance(s.At(4, 0), clBlack), 30);
    EXPECT_LT(Distance(s.At(4, 31), clWhite), 30);
    Surface t(32, 8);
    PaintGradientRect(t.bmp.Canvas(), Rect(0, 0, 32, 8), gdVerticalEnd, clBlack, clWhite, 1);
    EXPECT_LT(Distance(t.At(0, 4), clBlack), 30);
    EXPECT_LT(Distance(t.At(31, 4), clWhite), 30);
}

int Grey(TColor c) { return GetRValue(c); }

TEST(RzGradients, BoxBandsAreLShapedRingsMirroredIntoTheOtherQuarters) {
    Surface s(9, 9);
    PaintGradientRect(s.bmp.Canvas(), Rect(0, 0, 9, 9), gdSquareBox, clBlack, clWhite, 1);
    // In the painted quarter a pixel's band is set by its distance to the nearer edge.
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x <= 4; ++x) {
            int ring = std::min(x, y);
            EXPECT_EQ(s.At(x, y), s.At(ring, ring)) << x << "," << y;
        }
    for (int k = 0; k < 4; ++k) EXPECT_LT(Grey(s.At(k, k)), Grey(s.At(k + 1, k + 1))) << k;
    EXPECT_EQ(s.At(4, 4), clWhite);
    EXPECT_LE(Grey(s.At(0, 0)), 1);
    // The left half is copied flipped into the right half, the top half into the bottom.
    for (int y = 0; y <= 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.At(8 - x, y), s.At(x, y)) << x << "," << y;
    for (int y = 0; y < 4; ++y) EXPECT_EQ(s.At(0, 8 - y), s.At(0, y)) << y;
}

TEST(RzGradients, GroupingJoinsColourStepsIntoWiderBands) {
    auto distinct = [](Surface& s, bool row) {
        std::vector<TColor> seen;
        for (int i = 0; i <= 10; ++i) {
            TColor c = row ? s.At(i, 10) : s.At(i, 20 - i);
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
        return int(seen.size());
    };
    Surface one(21, 21), four(21, 21);
    PaintGradientRect(one.bmp.Canvas(), Rect(0, 0, 21, 21), gdSquareBox, clBlack, clWhite, 1);
    PaintGradientRect(four.bmp.Canvas(), Rect(0, 0, 21, 21), gdSquareBox, clBlack, clWhite, 4);
    EXPECT_EQ(distinct(one, true), 11);  // one band per colour step, one step per pixel
    EXPECT_LE(distinct(four, true), 4);  // 11 steps in bands of at least 4
    EXPECT_GE(distinct(four, true), 3);
    Surface d1(21, 21), d4(21, 21);
    PaintGradientRect(d1.bmp.Canvas(), Rect(0, 0, 21, 21), gdDiagonalUp, clBlack, clWhite, 1);
    PaintGradientRect(d4.bmp.Canvas(), Rect(0, 0, 21, 21), gdDiagonalUp, clBlack, clWhite, 4);
    EXPECT_GT(distinct(d1, false), 2 * distinct(d4, false) - 1);
}

TEST(RzGradients, DiagonalBandsRunAcrossTheWalk) {
    // 12 x 6: a band's edge moves one row per two columns, down to the right when the walk runs
    // from the bottom-left (up) and down to the left when it runs from the top-left (down).
    for (TGradientDirection d : {gdDiagonalUp, gdDiagonalDown}) {
        Surface s(12, 6);
        PaintGradientRect(s.bmp.Canvas(), Rect(0, 0, 12, 6), d, clBlack, clWhite, 1);
        // Within two colour steps of the walk (a band is narrower than a pixel here).
        const int near = 2 * 3 * (255 / 14 + 1);
        for (int y = 0; y + 1 < 6; ++y)
            for (int x = 0; x + 2 < 12; ++x) {
                TColor a = d == gdDiagonalUp ? s.At(x, y) : s.At(x + 2, y);
                TColor b = d == gdDiagonalUp ? s.At(x + 2, y + 1) : s.At(x, y + 1);
                EXPECT_LE(Distance(a, b), near) << int(d) << " " << x << "," << y;
            }
        // Across the bands the colour walks from the start corner to the far one.
        if (d == gdDiagonalUp) {
            EXPECT_LE(Grey(s.At(0, 5)), 40);
            EXPECT_GE(Grey(s.At(11, 0)), 215);
            for (int x = 0; x + 1 < 12; ++x) EXPECT_LE(Grey(s.At(x, 5)), Grey(s.At(x + 1, 5)));
            for (int y = 0; y + 1 < 6; ++y) EXPECT_GE(Grey(s.At(0, y)), Grey(s.At(0, y + 1)));
        } else {
            EXPECT_LE(Grey(s.At(0, 0)), 40);
            EXPECT_GE(Grey(s.At(11, 5)), 215);
            for (int x = 0; x + 1 < 12; ++x) EXPECT_LE(Grey(s.At(x, 0)), Grey(s.At(x + 1, 0)));
            for (int y = 0; y + 1 < 6; ++y) EXPECT_LE(Grey(s.At(0, y)), Grey(s.At(0, y + 1)));
        }
    }
}

void MakeTile(TBitmap& b) {
    b.SetSize(16, 16);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(0, 0, 16, 16));
    b.Canvas()->SetPixels(0, 0, clTeal);  // the key colour at the tile's top-left
    b.Canvas()->ReleasePainter();
}

TEST(RzBitmaps, TilingCutsTheLastRowAndColumn) {
    Surface s(50, 30);
    TBitmap tile;
    MakeTile(tile);
    TileTransparentBitmap(s.bmp.Canvas(), &tile, Rect(0, 0, 40, 20), clTeal);
    EXPECT_EQ(s.At(39, 19), clRed);
    EXPECT_EQ(s.At(40, 19), kBack);
    EXPECT_EQ(s.At(39, 20), kBack);
    // Three columns (16, 16, 8) and two rows (16, 4): the key pixel of each whole tile shows
    // the background.
    EXPECT_EQ(s.At(0, 0), kBack);
    EXPECT_EQ(s.At(16, 0), kBack);
    EXPECT_EQ(s.At(32, 0), kBack);
    EXPECT_EQ(s.At(32, 16), kBack);
    EXPECT_EQ(s.At(1, 0), clRed);
}

TEST(RzBitmaps, KeyedAndStretchedDraws) {
    TBitmap tile;
    MakeTile(tile);
    Surface s(40, 40);
    DrawTransparentBitmap(s.bmp.Canvas(), &tile, Rect(0, 0, 32, 32), clTeal);
    EXPECT_EQ(s.At(0, 0), kBack);
    EXPECT_EQ(s.At(1, 1), kBack);  // the key pixel stretched to 2 x 2
    EXPECT_EQ(s.At(2, 2), clRed);
    EXPECT_EQ(s.At(31, 31), clRed);
    EXPECT_EQ(s.At(32, 32), kBack);
    // A black key leaves black pixels out and paints the rest the same way.
    TBitmap b(4, 4);
    b.Canvas()->Brush()->SetColor(clBlack);
    b.Canvas()->FillRect(Rect(0, 0, 4, 4));
    b.Canvas()->SetPixels(1, 1, clBlue);
    b.Canvas()->ReleasePainter();
    Surface t(8, 8);
    StretchTransparentBitmap(t.bmp.Canvas(), &b, Rect(2, 2, 6, 6), Rect(0, 0, 4, 4), clBlack);
    EXPECT_EQ(t.At(2, 2), kBack);
    EXPECT_EQ(t.At(3, 3), clBlue);
}

}  // namespace
