/*
 * Checks the edge, focus-rectangle, gradient and frame-control helpers by drawing each on a fresh
 * fixture bitmap and reading pixels back. System colours are compared through ColorToRGB, since a
 * pixel reads back as its plain RGB value.
 */
#include <gtest/gtest.h>

#include "CanvasFixture.h"

using CanvasDecor = CanvasTest;

TEST_F(CanvasDecor, RaisedEdgeUsesTheClassicRings) {
    Make(8, 6, clBtnFace);
    TRect r{0, 0, 8, 6};
    // BF_ADJUST shrinks r by both rings, two pixels a side, so {0,0,8,6} becomes {2,2,6,4}, as the
    // last check expects.
    DrawEdge(c, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // Outer ring: left and top in cl3DLight, right and bottom in cl3DDkShadow, with the
    // bottom-left pixel (0,5) going to the dark side. Inner ring: clBtnHighlight and clBtnShadow.
    // (2,2) is the untouched face.
    struct Probe {
        int x, y;
        TColor color;
    } const kProbes[] = {
        {0, 0, ColorToRGB(cl3DLight)},    {0, 4, ColorToRGB(cl3DLight)},
        {7, 0, ColorToRGB(cl3DDkShadow)}, {0, 5, ColorToRGB(cl3DDkShadow)},
        {7, 5, ColorToRGB(cl3DDkShadow)}, {1, 1, ColorToRGB(clBtnHighlight)},
        {6, 1, ColorToRGB(clBtnShadow)},  {1, 4, ColorToRGB(clBtnShadow)},
        {2, 2, ColorToRGB(clBtnFace)},
    };
    for (auto& p : kProbes) EXPECT_EQ(At(p.x, p.y), p.color) << p.x << "," << p.y;
    EXPECT_EQ(r, (TRect{2, 2, 6, 4}));
}

TEST_F(CanvasDecor, SunkenEdgeAndMiddleFill) {
    Make(6, 6, clWhite);
    TRect r{0, 0, 6, 6};
    // Sunken swaps the roles. The outer ring is clBtnShadow top-left and clBtnHighlight
    // bottom-right, and the inner ring is cl3DDkShadow and cl3DLight. BF_MIDDLE paints the
    // interior clBtnFace over the white.
    DrawEdge(c, r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
    EXPECT_EQ(At(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(At(5, 5), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(At(1, 1), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(At(4, 4), ColorToRGB(cl3DLight));
    EXPECT_EQ(At(2, 2), ColorToRGB(clBtnFace));
    EXPECT_EQ(r, (TRect{0, 0, 6, 6}));  // without BF_ADJUST the rectangle stays
}

TEST_F(CanvasDecor, FocusRectInvertsEverySecondPixelAndTwiceRestores) {
    Make(6, 5);
    // Only ring pixels whose x+y is even turn from white to black: (5,1), (0,2), (5,3) and every
    // even x along the top and bottom rows.
    DrawFocusRect(c, {0, 0, 6, 5});
    EXPECT_EQ(Picture(),
              "#.#.#.\n"
              ".....#\n"
              "#.....\n"
              ".....#\n"
              "#.#.#.\n");
    // Inversion undoes itself, so the same call again returns every pixel to white.
    DrawFocusRect(c, {0, 0, 6, 5});
    EXPECT_EQ(CountNot(clWhite, {0, 0, 6, 5}), 0);
}

TEST_F(CanvasDecor, GradientFillRunsFromStartToStop) {
    Make(4, 10);
    // Ten rows run from black to RGB(90,180,255), and row 9 reaches the stop colour. Row 3 is 3/9
    // of the way: 90*3/9=30, 180*3/9=60, 255*3/9=85.
    EXPECT_TRUE(GradientFillCanvas(c, clBlack, RGB(90, 180, 255), {0, 0, 4, 10}, gdVertical));
    EXPECT_EQ(At(0, 0), clBlack);
    EXPECT_EQ(At(3, 9), RGB(90, 180, 255));
    EXPECT_EQ(At(2, 3), RGB(30, 60, 85));
    Make(10, 2);
    GradientFillCanvas(c, clWhite, clBlack, {0, 0, 10, 2}, gdHorizontal);
    EXPECT_EQ(At(0, 1), clWhite);
    EXPECT_EQ(At(9, 0), clBlack);
    // Left equals Right, so the rectangle has zero width and the call reports failure.
    EXPECT_FALSE(GradientFillCanvas(c, clWhite, clBlack, {3, 3, 3, 8}, gdHorizontal));
}

TEST_F(CanvasDecor, ComboArrowButtonInItsNonThemedLook) {
    Make(17, 20, clWhite);
    EXPECT_TRUE(DrawFrameControl(c, {0, 0, 17, 20}, DFC_SCROLL, DFCS_SCROLLCOMBOBOX));
    EXPECT_EQ(At(0, 0), ColorToRGB(cl3DLight));
    EXPECT_EQ(At(16, 19), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(At(3, 3), ColorToRGB(clBtnFace));
    // The arrow: black, widest row on top, pointing down.
    int rows[20] = {};
    // Counts black pixels per row; the first and last rows holding any are the arrow's top and
    // tip.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 17; ++x) rows[y] += At(x, y) == clBlack;
    int first = -1, last = -1;
    for (int y = 0; y < 20; ++y)
        if (rows[y]) {
            if (first < 0) first = y;
            last = y;
        }
    ASSERT_GE(first, 0);
    // A down-pointing arrow is wider at its first row and narrows to a single pixel.
    EXPECT_GT(rows[first], rows[last]);
    EXPECT_EQ(rows[last], 1);

    Make(17, 20, clWhite);
    // DFCS_INACTIVE draws no black; clBtnShadow appears inside {2,2,15,18} instead.
    DrawFrameControl(c, {0, 0, 17, 20}, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE);
    EXPECT_EQ(Count(clBlack, {0, 0, 17, 20}), 0);
    EXPECT_GT(Count(ColorToRGB(clBtnShadow), {2, 2, 15, 18}), 0);
}

TEST_F(CanvasDecor, CheckBoxGlyphShowsATickOnlyWhenChecked) {
    Make(13, 13, clWhite);
    DrawFrameControl(c, {0, 0, 13, 13}, DFC_BUTTON, DFCS_BUTTONCHECK);
    EXPECT_EQ(Count(clBlack, {2, 2, 11, 11}), 0);
    DrawFrameControl(c, {0, 0, 13, 13}, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // The tick is 21 black pixels inside the box's interior; unchecked leaves none.
    EXPECT_EQ(Count(clBlack, {2, 2, 11, 11}), 21);
}
