/*
 * Pins down which pixels TCanvas colours: rectangles, lines, polylines, polygons and curved
 * figures, wide, styled and moded pens, hatch and pattern brushes, clipping, saved states, the
 * viewport origin, and the raster operations of block copies. Most tests take a fresh bitmap and
 * its canvas c from the fixture's Make, draw, then compare with a Picture string or with pixel
 * counts. Later tests lend a QPainter through Attach and Detach, or paint a QWidget, to show that
 * a borrowed painter follows the same rules and is handed back as it was. The last three build
 * their own TBitmaps and compare whole images.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "CanvasFixture.h"
#include "platform/ui/Canvas.h"

using Canvas = CanvasTest;

TEST_F(Canvas, RectangleOutlinesAndFillsWithoutRightAndBottomEdges) {
    // The outline covers x 1..5 and y 1..4, and the red brush fills only the interior, x 2..4 and
    // y 2..3. The pen draws black without being set.
    Make(7, 6);
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clRed);
    c->Rectangle(1, 1, 6, 5);
    EXPECT_EQ(Picture(),
              ".......\n"
              ".#####.\n"
              ".#rrr#.\n"
              ".#rrr#.\n"
              ".#####.\n"
              ".......\n");
}

// A clear-pen rectangle fills one pixel less each way (left..right-2, top..bottom-2); FillRect
// covers left..right-1.
TEST_F(Canvas, ClearPenRectangleFillsOneLessThanFillRect) {
    Make(6, 5);
    c->Pen()->SetStyle(psClear);
    c->Brush()->SetColor(clRed);
    c->Rectangle(1, 1, 5, 4);
    c->Brush()->SetColor(clBlue);
    // The blue square starts at (4,3), so column 4 of rows 1 and 2 stays white: the red fill ended
    // at x=3, which is Right-2.
    c->FillRect({4, 3, 6, 5});
    EXPECT_EQ(Picture(),
              "......\n"
              ".rrr..\n"
              ".rrr..\n"
              "....bb\n"
              "....bb\n");
}

TEST_F(Canvas, FrameRectDrawsOneRingInTheBrushColour) {
    Make(6, 5);
    c->Brush()->SetColor(clBlack);
    // The ring runs x 1..4 and y 1..4 in the brush colour, not the pen's, and the inside stays
    // white.
    c->FrameRect({1, 1, 5, 5});
    EXPECT_EQ(Picture(),
              "......\n"
              ".####.\n"
              ".#..#.\n"
              ".#..#.\n"
              ".####.\n");
}

TEST_F(Canvas, LineToLeavesOutItsEndPoint) {
    // Each case names the last pixel drawn, one step short of the target, and the target itself,
    // which stays white. The cases cover four axis directions and a diagonal.
    struct Case {
        TPoint from, to, lastDrawn, notDrawn;
    } const kCases[] = {
        {{1, 1}, {6, 1}, {5, 1}, {6, 1}},  // right
        {{6, 2}, {1, 2}, {2, 2}, {1, 2}},  // left
        {{2, 0}, {2, 6}, {2, 5}, {2, 6}},  // down
        {{4, 6}, {4, 1}, {4, 2}, {4, 1}},  // up
        {{0, 0}, {5, 5}, {4, 4}, {5, 5}},  // diagonal
    };
    for (auto& k : kCases) {
        Make(8, 8);
        c->MoveTo(k.from.x, k.from.y);
        c->LineTo(k.to.x, k.to.y);
        // The start pixel is drawn in every case.
        EXPECT_EQ(At(k.from.x, k.from.y), clBlack);
        EXPECT_EQ(At(k.lastDrawn.x, k.lastDrawn.y), clBlack);
        EXPECT_EQ(At(k.notDrawn.x, k.notDrawn.y), clWhite);
        // PenPos moves to the target even though that pixel is not coloured.
        EXPECT_EQ(c->PenPos(), k.to);
    }
}

TEST_F(Canvas, PolylineLeavesOutOnlyItsLastPoint) {
    Make(7, 7);
    // The corner (5,1) is drawn as the second segment's start. Only the final point (5,5) is left
    // out, so row 5 stays blank.
    c->Polyline({{1, 1}, {5, 1}, {5, 5}});
    EXPECT_EQ(Picture(),
              ".......\n"
              ".#####.\n"
              ".....#.\n"
              ".....#.\n"
              ".....#.\n"
              ".......\n"
              ".......\n");
}

TEST_F(Canvas, WidePenIsCentredOnTheLine) {
    Make(10, 9);
    // A three-pixel pen on row 4 covers rows 3 to 5, one on each side, and leaves rows 2 and 6
    // white.
    c->Pen()->SetWidth(3);
    c->MoveTo(2, 4);
    c->LineTo(7, 4);
    EXPECT_EQ(At(4, 3), clBlack);
    EXPECT_EQ(At(4, 4), clBlack);
    EXPECT_EQ(At(4, 5), clBlack);
    EXPECT_EQ(At(4, 2), clWhite);
    EXPECT_EQ(At(4, 6), clWhite);
}

TEST_F(Canvas, TwoPixelPenCoversItsEndsAndStaysTwoWide) {
    Make(9, 8);
    c->Pen()->SetWidth(2);
    c->Pen()->SetColor(clRed);
    // With width 2 the extra pixel falls on the lower-coordinate side: the row-2 segment covers
    // rows 1-2, and the column-6 segment covers columns 5-6. Unlike a 1-pixel pen, the ends are
    // covered, with x running 1 to 6 and y down to 6.
    c->Polyline({{2, 2}, {6, 2}, {6, 6}});
    EXPECT_EQ(Picture(),
              ".........\n"
              ".rrrrrr..\n"
              ".rrrrrr..\n"
              ".....rr..\n"
              ".....rr..\n"
              ".....rr..\n"
              ".....rr..\n"
              ".........\n");
}

TEST_F(Canvas, InsideFramePenStaysWithinTheRectangle) {
    Make(12, 12);
    c->Pen()->SetWidth(3);
    c->Pen()->SetStyle(psInsideFrame);
    c->Brush()->SetStyle(bsClear);
    // psInsideFrame keeps the 3-pixel outline within x 1..8 and y 1..8. (1,1) and (8,8) are its
    // outer corners, (3,5) lies in its innermost column, and (4,4) is the clear interior.
    c->Rectangle(1, 1, 9, 9);
    EXPECT_EQ(At(1, 1), clBlack);
    EXPECT_EQ(At(8, 8), clBlack);
    EXPECT_EQ(At(3, 5), clBlack);
    EXPECT_EQ(At(4, 4), clWhite);
    // Row 0, columns 9 and up, and rows 9 and up must all stay white.
    EXPECT_EQ(CountNot(clWhite, {0, 0, 12, 1}), 0);
    EXPECT_EQ(CountNot(clWhite, {9, 0, 12, 12}), 0);
    EXPECT_EQ(CountNot(clWhite, {0, 9, 12, 12}), 0);
}

TEST_F(Canvas, DottedPenGapsTakeTheBackgroundUnlessTransparent) {
    Make(12, 3);
    // psDot draws runs of three pixels on and three off along the 12-pixel line.
    c->Pen()->SetStyle(psDot);
    c->Brush()->SetColor(clRed);  // a solid brush makes the background opaque in its colour
    c->MoveTo(0, 1);
    c->LineTo(12, 1);
    EXPECT_EQ(Picture(),
              "............\n"
              "###rrr###rrr\n"
              "............\n");

    Make(12, 3);
    c->Pen()->SetStyle(psDot);
    // A clear brush makes the gaps transparent, so they keep the white underneath.
    c->Brush()->SetStyle(bsClear);
    c->MoveTo(0, 1);
    c->LineTo(12, 1);
    EXPECT_EQ(Picture(),
              "............\n"
              "###...###...\n"
              "............\n");
}

TEST_F(Canvas, HatchBrushDrawsLinesAndLeavesGapsTransparentByDefault) {
    Make(16, 16, clRed);
    c->Brush()->SetColor(clBlack);
    c->Brush()->SetStyle(bsCross);
    // bsCross lays one horizontal and one vertical line every eight pixels in the brush colour.
    // The gaps keep the red background.
    c->FillRect({0, 0, 16, 16});
    int fullRows = 0, fullCols = 0;
    for (int i = 0; i < 16; ++i) {
        fullRows += Count(clBlack, {0, i, 16, i + 1}) == 16;
        fullCols += Count(clBlack, {i, 0, i + 1, 16}) == 16;
    }
    EXPECT_EQ(fullRows, 2);  // one line every eight pixels
    EXPECT_EQ(fullCols, 2);
    EXPECT_EQ(Count(clBlack, {0, 0, 16, 16}) + Count(clRed, {0, 0, 16, 16}), 256);
    // Two full rows and two full columns of 16 make 64. The 4 crossings are counted twice, so the
    // total is 60.
    EXPECT_EQ(Count(clBlack, {0, 0, 16, 16}), 2 * 16 + 2 * 16 - 4);

    // An opaque background fills the gaps in the background colour.
    Make(16, 16, clRed);
    c->Brush()->SetColor(clBlack);
    c->Brush()->SetStyle(bsHorizontal);
    // With OPAQUE and a blue background colour, the gaps become blue: 2 black rows of 16 give 32,
    // and the other 224 pixels are blue.
    c->SetBkMode(OPAQUE);
    c->SetBkColor(clBlue);
    c->FillRect({0, 0, 16, 16});
    EXPECT_EQ(Count(clBlack, {0, 0, 16, 16}), 32);
    EXPECT_EQ(Count(clBlue, {0, 0, 16, 16}), 256 - 32);
}

TEST_F(Canvas, PatternBrushTilesItsEightByEightBitmap) {
    // An 8x8 checkerboard with one red pixel at (3,5), which marks where each tile lands.
    TBitmap pattern(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.Canvas()->SetPixels(x, y, (x + y) % 2 ? clWhite : clBlack);
    pattern.Canvas()->SetPixels(3, 5, clRed);
    Make(16, 16);
    c->Brush()->SetBitmap(&pattern);
    c->FillRect({0, 0, 16, 16});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The tile repeats from the bitmap's origin, so red appears wherever x%8==3 and
            // y%8==5: at (3,5), (11,5), (3,13) and (11,13).
            TColor expected = (x % 8 == 3 && y % 8 == 5) ? clRed : (x + y) % 2 ? clWhite : clBlack;
            ASSERT_EQ(At(x, y), expected) << x << "," << y;
        }
}

TEST_F(Canvas, ExcludeClipThenDrawLeavesTheHoleAlone) {
    Make(8, 8);
    // The hole {2,2,6,6} is left out of every later drawing until ClearClip.
    c->ExcludeClipRect({2, 2, 6, 6});
    c->Brush()->SetColor(clBlue);
    c->FillRect({0, 0, 8, 8});
    // ClipRect still reports the whole bitmap's box despite the hole.
    EXPECT_EQ(c->ClipRect(), (TRect{0, 0, 8, 8}));
    EXPECT_EQ(c->Pixels(3, 3), clNone);  // a clipped-out pixel cannot be read
    c->ClearClip();
    // The 4x4 hole kept its white, and the other 48 pixels took the fill.
    EXPECT_EQ(Count(clWhite, {2, 2, 6, 6}), 16);
    EXPECT_EQ(Count(clBlue, {0, 0, 8, 8}), 64 - 16);
    c->FillRect({0, 0, 8, 8});
    EXPECT_EQ(Count(clBlue, {0, 0, 8, 8}), 64);
}

TEST_F(Canvas, SaveAndRestoreBringBackClipPenBrushAndOrigin) {
    Make(8, 8);
    c->Pen()->SetColor(clRed);
    // The first save gives level 1.
    int level = c->SaveDC();
    EXPECT_EQ(level, 1);
    c->IntersectClipRect({0, 0, 4, 4});
    c->SetViewportOrg(1, 1);
    c->Pen()->SetColor(clBlue);
    // The clip was set in device pixels 0..3 before the origin moved by (1,1). In the new logical
    // coordinates it therefore reads {-1,-1,3,3}.
    EXPECT_EQ(c->ClipRect(), (TRect{-1, -1, 3, 3}));
    c->Brush()->SetColor(clBlack);
    // The logical rectangle {-1,-1,7,7} is device {0,0,8,8}, but the clip limits the fill to 16
    // pixels. Count reads through the same origin, so both counts see 16.
    c->FillRect({-1, -1, 7, 7});
    EXPECT_EQ(Count(clBlack, {-1, -1, 3, 3}), 16);
    EXPECT_EQ(Count(clBlack, {-1, -1, 7, 7}), 16);
    // RestoreDC(-1) brings back the state saved at level 1: no clip, the red pen, origin (0,0) and
    // the white brush that Make had set.
    EXPECT_TRUE(c->RestoreDC(-1));
    EXPECT_FALSE(c->HasClip());
    EXPECT_EQ(c->Pen()->Color(), clRed);
    EXPECT_EQ(c->ViewportOrg(), (TPoint{0, 0}));
    EXPECT_EQ(c->Brush()->Color(), clWhite);
    c->Brush()->SetColor(clBlack);
    c->FillRect({0, 0, 8, 8});
    EXPECT_EQ(Count(clBlack, {0, 0, 8, 8}), 64);
    // No saved state is left, so a second restore fails.
    EXPECT_FALSE(c->RestoreDC(-1));
}

TEST_F(Canvas, ViewportOriginMovesDrawingAndPixelReads) {
    Make(8, 8);
    // Logical (0,0) now means device (2,3) for both writes and reads. After the origin is reset,
    // the same pixel reads at (2,3), and it is the only red one.
    c->SetViewportOrg(2, 3);
    c->SetPixels(0, 0, clRed);
    EXPECT_EQ(c->Pixels(0, 0), clRed);
    c->SetViewportOrg(0, 0);
    EXPECT_EQ(c->Pixels(2, 3), clRed);
    EXPECT_EQ(Count(clRed, {0, 0, 8, 8}), 1);
}

TEST_F(Canvas, PixelsReadAndWriteExactColours) {
    Make(4, 4);
    c->SetPixels(1, 2, RGB(12, 34, 56));
    // clBtnFace is stored as its plain RGB value, 0xF0F0F0, and reads back that way.
    c->SetPixels(3, 3, clBtnFace);
    EXPECT_EQ(c->Pixels(1, 2), RGB(12, 34, 56));
    EXPECT_EQ(c->Pixels(3, 3), 0xF0F0F0);
    // Reads outside the 4x4 bitmap, at x=4 or x=-1, return clNone.
    EXPECT_EQ(c->Pixels(4, 0), clNone);
    EXPECT_EQ(c->Pixels(-1, 0), clNone);
}

TEST_F(Canvas, SelectedRegionClipsToItsShape) {
    Make(10, 10);
    // A triangle whose hypotenuse runs from (10,0) to (0,10). (1,1) lies inside, and (8,8) lies
    // beyond it because 8+8 is more than 10.
    c->SelectClipRegion(TRegion::FromPolygon({{0, 0}, {10, 0}, {0, 10}}));
    c->Brush()->SetColor(clBlue);
    c->FillRect({0, 0, 10, 10});
    c->ClearClip();
    EXPECT_EQ(At(1, 1), clBlue);
    EXPECT_EQ(At(8, 8), clWhite);
    // 6x6 corners round the box, so (0,0) falls outside, yet Box still spans the full rectangle.
    TRegion round = TRegion::FromRoundRect({0, 0, 10, 10}, 6, 6);
    EXPECT_FALSE(round.Contains({0, 0}));
    EXPECT_TRUE(round.Contains({5, 5}));
    EXPECT_EQ(round.Box(), (TRect{0, 0, 10, 10}));
    TRegion u = TRegion::FromRect({0, 0, 2, 2});
    // RGN_OR joins the two squares. The union's box is {0,0,7,7}, but the gap between them at
    // (3,3) is not in the region.
    u.Combine(TRegion::FromRect({5, 5, 7, 7}), RGN_OR);
    EXPECT_EQ(u.Box(), (TRect{0, 0, 7, 7}));
    EXPECT_FALSE(u.Contains({3, 3}));
}

TEST_F(Canvas, PolygonFillRuleAlternateOrWinding) {
    // Two overlapping squares traced the same way round: the overlap is a hole only under
    // the alternate rule.
    std::vector<TPoint> twice = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0},
                                 {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
    Make(10, 10);
    c->Pen()->SetStyle(psClear);
    c->Brush()->SetColor(clRed);
    c->Polygon(twice);
    // The default fill mode is alternate. The inner square is enclosed twice, so (4,4) stays white
    // while (1,4), between the squares, is red.
    EXPECT_EQ(At(4, 4), clWhite);
    EXPECT_EQ(At(1, 4), clRed);
    // Under WINDING both squares wind the same way, giving a count of 2 at (4,4), which fills.
    c->SetPolyFillMode(WINDING);
    c->Polygon(twice);
    EXPECT_EQ(At(4, 4), clRed);
    // Filled without the right and bottom edges; a clear pen adds no outline.
    EXPECT_EQ(At(8, 4), clWhite);
    EXPECT_EQ(At(4, 8), clWhite);
}

TEST_F(Canvas, PolygonOutlineIncludesEveryVertex) {
    Make(8, 8);
    c->Brush()->SetStyle(bsClear);
    // The polygon closes itself: (3,3) lies on the closing edge from (5,5) back to (1,1). The last
    // vertex is drawn, unlike Polyline's final point.
    c->Polygon({{1, 1}, {5, 1}, {5, 5}});
    EXPECT_EQ(At(1, 1), clBlack);
    EXPECT_EQ(At(5, 1), clBlack);
    EXPECT_EQ(At(5, 5), clBlack);
    EXPECT_EQ(At(3, 3), clBlack);
}

TEST_F(Canvas, EllipseStaysInsideItsBounds) {
    Make(12, 12);
    c->Brush()->SetColor(clRed);
    // Outline and fill keep to x 2..9 and y 2..8, and the four counts check the white margins on
    // each side.
    c->Ellipse(2, 2, 10, 9);
    EXPECT_EQ(CountNot(clWhite, {0, 0, 12, 2}), 0);
    EXPECT_EQ(CountNot(clWhite, {0, 0, 2, 12}), 0);
    EXPECT_EQ(CountNot(clWhite, {10, 0, 12, 12}), 0);
    EXPECT_EQ(CountNot(clWhite, {0, 9, 12, 12}), 0);
    EXPECT_EQ(At(6, 5), clRed);
    EXPECT_EQ(At(2, 2), clWhite);  // the corner is outside the ellipse
    // (2,5) and (9,5) are the outline's leftmost and rightmost pixels at mid-height.
    EXPECT_EQ(At(2, 5), clBlack);
    EXPECT_EQ(At(9, 5), clBlack);
}

// The figure, outline and fill, lies within left..right-1 and top..bottom-1, and no brush
// pixel lies outside the outline: in its row and in its column an outline pixel lies on either
// side of it. With a clear pen the fill alone stops one pixel short of that.
TEST_F(Canvas, CurvedFiguresKeepTheirFillInsideTheirOutline) {
    enum TFigure { fEllipse, fRoundRect, fPie };
    struct Case {
        const char* name;
        TFigure figure;
        TRect bounds;
        bool pen;
    } const kCases[] = {
        {"ellipse", fEllipse, {0, 0, 12, 12}, true},
        {"odd ellipse", fEllipse, {1, 2, 11, 9}, true},
        {"round rectangle", fRoundRect, {0, 0, 12, 12}, true},
        {"odd round rectangle", fRoundRect, {1, 2, 11, 9}, true},
        {"pie, upper half", fPie, {0, 0, 12, 12}, true},
        {"clear-pen ellipse", fEllipse, {0, 0, 12, 12}, false},
        {"clear-pen round rectangle", fRoundRect, {0, 0, 12, 12}, false},
        {"clear-pen pie", fPie, {0, 0, 12, 12}, false},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.name);
        Make(12, 12);
        c->Pen()->SetColor(clBlack);
        c->Pen()->SetStyle(k.pen ? psSolid : psClear);
        c->Brush()->SetColor(clRed);
        const TRect& b = k.bounds;
        switch (k.figure) {
            case fEllipse:
                c->Ellipse(b.Left, b.Top, b.Right, b.Bottom);
                break;
            case fRoundRect:
                c->RoundRect(b.Left, b.Top, b.Right, b.Bottom, 6, 6);
                break;
            case fPie:
                // Radials from (Right,6) to (Left,6), taken counter-clockwise, give the upper
                // half, so this figure never reaches the bottom edge.
                c->Pie(b.Left, b.Top, b.Right, b.Bottom, b.Right, 6, b.Left, 6);
                break;
        }
        const std::string picture = Picture();
        // The picture goes into the trace, so a failure shows the drawn figure.
        SCOPED_TRACE("\n" + picture);
        // Where the figure may lie, and the edges it must reach.
        const int last = k.pen ? 1 : 2;
        const TRect within{b.Left, b.Top, b.Right - last + 1, b.Bottom - last + 1};
        // Every coloured pixel of the bitmap must lie inside within.
        EXPECT_EQ(CountNot(clWhite, {0, 0, 12, 12}), CountNot(clWhite, within));
        // The edge pixels are outline black with a pen and fill red without one.
        const TColor edge = k.pen ? clBlack : clRed;
        EXPECT_GT(Count(edge, {b.Left, 0, b.Left + 1, 12}), 0);
        EXPECT_GT(Count(edge, {within.Right - 1, 0, within.Right, 12}), 0);
        EXPECT_GT(Count(edge, {0, b.Top, 12, b.Top + 1}), 0);
        // The upper-half pie ends at its middle, so only the other figures must reach the bottom.
        if (k.figure != fPie) {
            EXPECT_GT(Count(edge, {0, within.Bottom - 1, 12, within.Bottom}), 0);
        }
        if (!k.pen) continue;
        // Each red pixel must have a black pixel somewhere to its left, right, above and below,
        // along its own row and column.
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                if (At(x, y) != clRed) continue;
                EXPECT_GT(Count(clBlack, {0, y, x, y + 1}), 0) << x << "," << y;
                EXPECT_GT(Count(clBlack, {x + 1, y, 12, y + 1}), 0) << x << "," << y;
                EXPECT_GT(Count(clBlack, {x, 0, x + 1, y}), 0) << x << "," << y;
                EXPECT_GT(Count(clBlack, {x, y + 1, x + 1, 12}), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(Canvas, ArcRunsCounterClockwiseBetweenItsRadials) {
    // From the radial towards the top-right to the one towards the top-left: the top quarter.
    Make(12, 12);
    // Bounds {1,1,10,10} centre the arc at (5.5,5.5). The radials toward (10,0) and (0,0) enclose
    // the top quarter, so rows 0-2 get pixels and rows 5 and down stay white.
    c->Arc(1, 1, 10, 10, 10, 0, 0, 0);
    EXPECT_GT(CountNot(clWhite, {0, 0, 12, 3}), 0);
    EXPECT_EQ(CountNot(clWhite, {0, 5, 12, 12}), 0);
    // Equal radials draw the whole ellipse, inside its bounds.
    Make(12, 12);
    // The start and end radials both point at (10,5), which gives the full ellipse. It reaches the
    // bottom rows and left columns but never x 10 or y 10.
    c->Arc(1, 1, 10, 10, 10, 5, 10, 5);
    EXPECT_GT(CountNot(clWhite, {0, 9, 12, 12}), 0);
    EXPECT_GT(CountNot(clWhite, {0, 0, 2, 12}), 0);
    EXPECT_EQ(CountNot(clWhite, {10, 0, 12, 12}), 0);
    EXPECT_EQ(CountNot(clWhite, {0, 10, 12, 12}), 0);
}

TEST_F(Canvas, NotModeInvertsAndXorTwiceRestores) {
    Make(6, 6, RGB(0x12, 0x34, 0x56));
    c->Pen()->SetMode(pmNot);
    c->MoveTo(0, 2);
    c->LineTo(6, 2);
    // pmNot turns each channel x into 255-x, so 0x12,0x34,0x56 become 0xED,0xCB,0xA9. Row 3 is
    // untouched.
    EXPECT_EQ(At(3, 2), RGB(0xED, 0xCB, 0xA9));
    EXPECT_EQ(At(3, 3), RGB(0x12, 0x34, 0x56));

    Make(6, 6, RGB(0x12, 0x34, 0x56));
    c->Pen()->SetMode(pmXor);
    c->Pen()->SetColor(RGB(0xFF, 0x00, 0x0F));
    c->MoveTo(0, 1);
    c->LineTo(6, 1);
    // Xor with 0xFF,0x00,0x0F gives 0x12^0xFF=0xED, leaves 0x34 as it is, and gives
    // 0x56^0x0F=0x59.
    EXPECT_EQ(At(2, 1), RGB(0xED, 0x34, 0x59));
    // Xor-ing the same line again restores the original colour.
    c->MoveTo(0, 1);
    c->LineTo(6, 1);
    EXPECT_EQ(At(2, 1), RGB(0x12, 0x34, 0x56));
}

TEST_F(Canvas, NotModeRectangleOutlineInvertsEachPixelOnce) {
    Make(6, 5);
    c->Pen()->SetMode(pmNot);
    c->Brush()->SetStyle(bsClear);
    // Each ring pixel, corners included, is inverted exactly once, so white turns black. A corner
    // drawn twice would have turned back to white.
    c->Rectangle(0, 0, 6, 5);
    EXPECT_EQ(Picture(),
              "######\n"
              "#....#\n"
              "#....#\n"
              "#....#\n"
              "######\n");
    // A second inversion of the same outline returns every pixel to white.
    c->Rectangle(0, 0, 6, 5);
    EXPECT_EQ(CountNot(clWhite, {0, 0, 6, 5}), 0);
}

// An outline in the fill's own colour: every pixel of the rectangle drawn exactly once in the
// pen's mode, whatever the size, and nothing outside it.
TEST_F(Canvas, ARectangleOutlinedInItsFillColourIsDrawnOncePerPixel) {
    // Two background colours alternate in a checkerboard, so each pixel's expected result depends
    // on its own underlying colour.
    const TColor a = RGB(0x12, 0x34, 0x56), b = RGB(0xA0, 0x0B, 0x77), ink = RGB(0xFF, 0x00, 0x0F);
    struct TMode {
        TPenMode mode;
        // Gives the value expected for a pixel inside the rectangle, from the colour underneath
        // and the ink, per pen mode.
        TColor (*expect)(TColor under, TColor ink);
    };
    // pmNot masks to 24 bits because ~ also sets the top byte.
    const TMode modes[] = {
        {pmCopy, [](TColor, TColor i) { return i; }},
        {pmXor, [](TColor u, TColor i) { return TColor(u ^ i); }},
        {pmNot, [](TColor u, TColor) { return TColor(~u & 0xFFFFFF); }},
    };
    // The boxes range from 1x1 and single rows or columns, where the outline covers everything,
    // through 2x2 and 3x3, to larger boxes with an interior and the whole 11x10 bitmap.
    const TRect boxes[] = {{2, 2, 3, 3}, {2, 2, 3, 8}, {2, 2, 9, 3},  {2, 2, 4, 4},
                           {2, 2, 4, 9}, {2, 2, 5, 5}, {1, 3, 10, 9}, {0, 0, 11, 10}};
    for (const TMode& m : modes)
        for (const TRect& box : boxes) {
            SCOPED_TRACE(testing::Message() << "mode " << int(m.mode) << " box " << box.Left << ","
                                            << box.Top << "-" << box.Right << "," << box.Bottom);
            Make(11, 10);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 11; ++x) c->SetPixels(x, y, (x + y) % 2 ? a : b);
            c->Pen()->SetMode(m.mode);
            c->Pen()->SetColor(ink);
            // Pen and brush share the ink, so outline and fill overlap in colour and must still
            // touch each pixel once.
            c->Brush()->SetColor(ink);
            c->Rectangle(box);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 11; ++x) {
                    const TColor under = (x + y) % 2 ? a : b;
                    // Inside is half-open: Right and Bottom are excluded.
                    const bool inside =
                        x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
                    // A pixel drawn twice under pmXor or pmNot would come back as its underlying
                    // colour and fail here.
                    ASSERT_EQ(At(x, y), inside ? m.expect(under, ink) : under) << x << "," << y;
                }
        }
}

TEST_F(Canvas, InvertRectInvertsExactlyTheRectangle) {
    Make(4, 4);
    // The 2x2 area at x 1..2, y 1..2 turns from white to black; the Right and Bottom edges at 3
    // are excluded.
    c->InvertRect({1, 1, 3, 3});
    EXPECT_EQ(Picture(),
              "....\n"
              ".##.\n"
              ".##.\n"
              "....\n");
}

TEST_F(Canvas, CopyModesGiveTheirRasterOperation) {
    // Pixel i sits at (i%2, i/2) in both source and destination.
    const TColor S[4] = {0x3C5AA5, 0xFFFFFF, 0x000000, 0x0F00F0};
    const TColor D[4] = {0x5A5A5A, 0x123456, 0xFFFFFF, 0x00FF00};
    const TColor P = 0x0FF0CC;  // the destination's brush
    struct Case {
        TCopyMode mode;
        const char* name;
        // Gives the expected result from source, destination and brush colour, bit by bit.
        uint32_t (*op)(uint32_t s, uint32_t d, uint32_t p);
    } const kCases[] = {
        {cmSrcCopy, "SrcCopy", [](uint32_t s, uint32_t, uint32_t) { return s; }},
        {cmSrcAnd, "SrcAnd", [](uint32_t s, uint32_t d, uint32_t) { return s & d; }},
        {cmSrcPaint, "SrcPaint", [](uint32_t s, uint32_t d, uint32_t) { return s | d; }},
        {cmSrcInvert, "SrcInvert", [](uint32_t s, uint32_t d, uint32_t) { return s ^ d; }},
        {cmNotSrcCopy, "NotSrcCopy", [](uint32_t s, uint32_t, uint32_t) { return ~s; }},
        {cmMergePaint, "MergePaint", [](uint32_t s, uint32_t d, uint32_t) { return ~s | d; }},
        {cmSrcErase, "SrcErase", [](uint32_t s, uint32_t d, uint32_t) { return s & ~d; }},
        {cmNotSrcErase, "NotSrcErase", [](uint32_t s, uint32_t d, uint32_t) { return ~(s | d); }},
        {cmDstInvert, "DstInvert", [](uint32_t, uint32_t d, uint32_t) { return ~d; }},
        {cmBlackness, "Blackness", [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {cmWhiteness, "Whiteness", [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFu; }},
        {cmPatCopy, "PatCopy", [](uint32_t, uint32_t, uint32_t p) { return p; }},
        {cmPatInvert, "PatInvert", [](uint32_t, uint32_t d, uint32_t p) { return p ^ d; }},
        {cmMergeCopy, "MergeCopy", [](uint32_t s, uint32_t, uint32_t p) { return s & p; }},
        {cmPatPaint, "PatPaint", [](uint32_t s, uint32_t d, uint32_t p) { return (~s | p) | d; }},
    };
    TBitmap src(2, 2);
    for (int i = 0; i < 4; ++i) src.Canvas()->SetPixels(i % 2, i / 2, S[i]);
    for (auto& k : kCases) {
        Make(2, 2);
        for (int i = 0; i < 4; ++i) c->SetPixels(i % 2, i / 2, D[i]);
        c->Brush()->SetColor(P);
        // The copy mode picks the raster operation that CopyRect applies, with the brush colour P
        // acting as the pattern.
        c->SetCopyMode(k.mode);
        c->CopyRect({0, 0, 2, 2}, src.Canvas(), {0, 0, 2, 2});
        // Each pixel is compared with the operation on S[i], D[i] and P. The result is masked to
        // 24 bits because ~ sets the unused top byte.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(uint32_t(At(i % 2, i / 2)), k.op(S[i], D[i], P) & 0xFFFFFF)
                << k.name << " pixel " << i;
    }
}

TEST_F(Canvas, DrawUsesTheCopyModeForOpaqueBitmaps) {
    TBitmap src(2, 1);
    src.Canvas()->SetPixels(0, 0, 0x0000FF);
    src.Canvas()->SetPixels(1, 0, 0x00FF00);
    Make(2, 1, 0xFF00F0);
    c->SetCopyMode(cmSrcPaint);
    // Draw of an opaque bitmap follows the copy mode. SrcPaint ORs 0x0000FF with 0xFF00F0 to get
    // 0xFF00FF, and 0x00FF00 with 0xFF00F0 to get 0xFFFFF0.
    c->Draw(0, 0, &src);
    EXPECT_EQ(At(0, 0), 0xFF00FF);
    EXPECT_EQ(At(1, 0), 0xFFFFF0);
}

TEST_F(Canvas, TransparentColourCopiesLeaveTheDestinationWhereTheKeyWas) {
    // A red source with black at (1,0) and lime at (2,1); red serves as the key.
    TBitmap src(3, 2);
    src.Canvas()->Brush()->SetColor(clRed);
    src.Canvas()->FillRect({0, 0, 3, 2});
    src.Canvas()->SetPixels(1, 0, clBlack);
    src.Canvas()->SetPixels(2, 1, clLime);

    // Key by an explicit colour through BrushCopy with a clear brush.
    Make(3, 2, clBlue);
    c->Brush()->SetStyle(bsClear);
    // With a clear brush, source pixels equal to the key leave the blue destination showing, and
    // the others copy across.
    c->BrushCopy({0, 0, 3, 2}, &src, {0, 0, 3, 2}, clRed);
    EXPECT_EQ(At(0, 0), clBlue);
    EXPECT_EQ(At(1, 0), clBlack);
    EXPECT_EQ(At(2, 1), clLime);
    EXPECT_EQ(At(0, 1), clBlue);

    // A solid brush replaces the key colour instead.
    Make(3, 2, clBlue);
    c->Brush()->SetColor(clWhite);
    // A solid white brush fills where the key was, so (0,0) turns white.
    c->BrushCopy({0, 0, 3, 2}, &src, {0, 0, 3, 2}, clRed);
    EXPECT_EQ(At(0, 0), clWhite);
    EXPECT_EQ(At(1, 0), clBlack);

    // A transparent bitmap keyed automatically by its bottom-left pixel.
    Make(3, 2, clBlue);
    src.SetTransparent(true);
    // The automatic key comes from the bottom-left pixel, (0,1), which is red.
    EXPECT_EQ(src.TransparentColor(), clRed);
    c->Draw(0, 0, &src);
    EXPECT_EQ(At(0, 0), clBlue);
    EXPECT_EQ(At(2, 0), clBlue);
    EXPECT_EQ(At(1, 0), clBlack);
    EXPECT_EQ(At(2, 1), clLime);

    // A fixed key.
    Make(3, 2, clBlue);
    // Setting a colour switches the mode to tmFixed. Black is now the key, so (1,0) stays blue and
    // the red pixels copy through.
    src.SetTransparentColor(clBlack);
    EXPECT_EQ(src.TransparentMode(), tmFixed);
    c->Draw(0, 0, &src);
    EXPECT_EQ(At(1, 0), clBlue);
    EXPECT_EQ(At(0, 0), clRed);
}

TEST_F(Canvas, MaskCopiesFollowTheBackgroundAndTextColours) {
    // The masked copy done step by step with a monochrome mask, as transparent glyphs are
    // drawn: the destination shows where the key colour was.
    TBitmap colour(3, 1);
    colour.Canvas()->SetPixels(0, 0, clRed);  // the key
    colour.Canvas()->SetPixels(1, 0, clLime);
    colour.Canvas()->SetPixels(2, 0, RGB(1, 2, 3));
    TBitmap mask(3, 1);
    mask.SetMonochrome(true);
    colour.Canvas()->SetBkColor(clRed);
    // Copying colour to monochrome gives white where a pixel matches the source's background
    // colour (red here) and black elsewhere.
    mask.Canvas()->CopyRect({0, 0, 3, 1}, colour.Canvas(), {0, 0, 3, 1});
    EXPECT_EQ(mask.Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(mask.Canvas()->Pixels(1, 0), clBlack);
    EXPECT_EQ(mask.Canvas()->Pixels(2, 0), clBlack);

    // Black the key pixels of the colour bitmap: white mask bits land as the background.
    colour.Canvas()->SetBkColor(clBlack);
    colour.Canvas()->Font()->SetColor(clWhite);
    colour.Canvas()->SetCopyMode(cmSrcAnd);
    // From monochrome to colour, white bits land as the destination's background colour (black)
    // and black bits as its font colour (white). ANDing therefore blacks out the key pixel and
    // keeps the rest.
    colour.Canvas()->CopyRect({0, 0, 3, 1}, mask.Canvas(), {0, 0, 3, 1});
    EXPECT_EQ(colour.Canvas()->Pixels(0, 0), clBlack);
    EXPECT_EQ(colour.Canvas()->Pixels(1, 0), clLime);

    Make(3, 1, clBlue);
    c->Brush()->SetColor(clWhite);
    c->Font()->SetColor(clBlack);
    c->SetCopyMode(cmSrcAnd);
    // The AND with the mask keeps blue only at the key pixel and blacks out the rest, which needs
    // white bits to land as white and black bits as black. The OR with the blacked colour bitmap
    // then adds its colours there.
    c->CopyRect({0, 0, 3, 1}, mask.Canvas(), {0, 0, 3, 1});
    c->SetCopyMode(cmSrcPaint);
    c->CopyRect({0, 0, 3, 1}, colour.Canvas(), {0, 0, 3, 1});
    EXPECT_EQ(At(0, 0), clBlue);
    EXPECT_EQ(At(1, 0), clLime);
    EXPECT_EQ(At(2, 0), RGB(1, 2, 3));
}

TEST_F(Canvas, StretchAndMirrorWithNegativeExtents) {
    TBitmap src(2, 1);
    src.Canvas()->SetPixels(0, 0, clRed);
    src.Canvas()->SetPixels(1, 0, clBlue);
    Make(4, 2);
    // Each source pixel doubles in both directions: red fills columns 0-1 and blue fills columns
    // 2-3.
    c->StretchDraw({0, 0, 4, 2}, &src);
    EXPECT_EQ(Picture(), "rrbb\nrrbb\n");
    Make(2, 1);
    // A destination whose Left is greater than its Right mirrors the copy horizontally.
    c->CopyRect({2, 0, 0, 1}, src.Canvas(), {0, 0, 2, 1});
    EXPECT_EQ(Picture(), "br\n");
}

TEST_F(Canvas, CopyRectOntoItselfUsesThePixelsBeforeTheCopy) {
    Make(4, 1);
    c->SetPixels(0, 0, clRed);
    c->SetPixels(1, 0, clBlue);
    // Source {0,0,2,1} and destination {1,0,3,1} overlap. The copy uses r,b as they were before,
    // giving rrb, whereas a left-to-right pixel-by-pixel copy would spread the red to rrr.
    c->CopyRect({1, 0, 3, 1}, c, {0, 0, 2, 1});
    EXPECT_EQ(Picture(), "rrb.\n");
}

TEST_F(Canvas, UnattachedCanvasDrawsNothingAndDoesNotFail) {
    // A canvas never attached has no handle. Drawing is skipped and reads give clNone, but the pen
    // position still follows LineTo.
    TCanvas none;
    EXPECT_FALSE(none.HandleAllocated());
    none.Rectangle(0, 0, 5, 5);
    none.LineTo(3, 3);
    TRect r{0, 0, 100, 0};
    none.DrawText("abc", r, DT_LEFT);
    EXPECT_EQ(none.Pixels(0, 0), clNone);
    EXPECT_EQ(none.PenPos(), (TPoint{3, 3}));
}

TEST_F(Canvas, LentPainterDrawsWithTheSameRulesAndIsGivenBackUnchanged) {
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.translate(1, 0);  // a control's offset within its window
    painter.setRenderHint(QPainter::Antialiasing, true);
    TCanvas canvas;
    canvas.Attach(&painter);
    EXPECT_TRUE(canvas.HandleAllocated());
    canvas.MoveTo(0, 1);
    // The line comes out aliased and shifted by the painter's translation. Logical x 0..3 lands at
    // device 1..4, and the left-out end at device 5 stays white.
    canvas.LineTo(4, 1);
    canvas.Detach();
    // After Detach the painter still has its antialiasing hint and its one-pixel translation.
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(painter.worldTransform().dx(), 1);
    painter.end();
    EXPECT_EQ(img.pixel(0, 1), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(4, 1), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(5, 1), qRgb(255, 255, 255));
}

namespace {

// A window whose paint goes through the canvas, as the controls' paint does.
class CanvasWidget : public QWidget {
  public:
    // Fills the widget with clBtnFace, then outlines {2,2,10,8} in red with a clear brush, so the
    // interior keeps the face colour.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        TCanvas canvas;
        canvas.Attach(&painter);
        canvas.Brush()->SetColor(clBtnFace);
        canvas.FillRect({0, 0, width(), height()});
        canvas.Pen()->SetColor(clRed);
        canvas.Brush()->SetStyle(bsClear);
        canvas.Rectangle(2, 2, 10, 8);
        canvas.Detach();
    }
};

}  // namespace

TEST_F(Canvas, WindowPaintThroughALentPainterShowsTheSamePixels) {
    CanvasWidget w;
    w.resize(16, 12);
    // grab renders the widget through its paintEvent; the result is converted to RGB32 for pixel
    // reads.
    QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(16, 12));
    EXPECT_EQ(shot.pixel(0, 0), qRgb(0xF0, 0xF0, 0xF0));
    // (2,2) and (9,7) are the outline's corners, (10,8) is just past Right and Bottom, and (5,5)
    // is the unfilled interior.
    EXPECT_EQ(shot.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(9, 7), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(10, 8), qRgb(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(shot.pixel(5, 5), qRgb(0xF0, 0xF0, 0xF0));
}

// A monochrome bitmap holds black or white only: whatever colour a pen, a brush or a pixel
// write uses lands as the nearer of the two by intensity.
TEST_F(Canvas, ColoursDrawnOnAMonochromeBitmapBecomeBlackOrWhite) {
    struct Case {
        const char* name;
        TColor color;
        TColor held;
    } const kCases[] = {
        {"yellow", clYellow, clWhite},
        {"light grey", RGB(0xC0, 0xC0, 0xC0), clWhite},
        {"mid grey", RGB(0x80, 0x80, 0x80), clWhite},
        {"dark grey", RGB(0x40, 0x40, 0x40), clBlack},
        {"navy", clNavy, clBlack},
        {"red", clRed, clBlack},
        {"aqua", clAqua, clWhite},
        {"window colour", clWindow, clWhite},
    };
    for (const auto& k : kCases) {
        SCOPED_TRACE(k.name);
        // Make fills with black in the current format, and then the bitmap becomes 1 bit per
        // pixel.
        Make(6, 3, clBlack);
        bmp.SetPixelFormat(pf1bit);
        // Starting from the shade opposite the expected one shows that each write actually changed
        // the pixel.
        TColor other = k.held == clWhite ? clBlack : clWhite;
        c->Brush()->SetColor(other);
        c->FillRect({0, 0, 6, 3});
        c->SetPixels(0, 0, k.color);
        c->Pen()->SetColor(k.color);
        c->MoveTo(1, 0);
        // LineTo leaves out (3,0), so the line covers (1,0) and (2,0).
        c->LineTo(3, 0);
        c->Brush()->SetColor(k.color);
        c->FillRect({3, 1, 6, 3});
        EXPECT_EQ(At(0, 0), k.held);
        EXPECT_EQ(At(1, 0), k.held);
        EXPECT_EQ(At(2, 0), k.held);
        // The 3x2 fill holds 6 pixels, all in the expected shade.
        EXPECT_EQ(Count(k.held, {3, 1, 6, 3}), 6);
        EXPECT_EQ(At(0, 2), other);  // untouched pixels keep their value
    }
    // A bitmap of colour keeps the colour.
    bmp.SetPixelFormat(pf24bit);
    Make(2, 1);
    c->SetPixels(0, 0, clRed);
    EXPECT_EQ(At(0, 0), clRed);
}

// A point repeated in a polyline adds a segment of no length, which colours nothing: the line
// with the repeats taken out (two points kept, for the end) is the same, pen by pen.
TEST(CanvasLines, RepeatedPointsAddNothingToAPolyline) {
    const std::vector<TPoint> line = {{5, 5},   {5, 5},   {9, 7},   {9, 7},   {9, 7},  {30, 18},
                                      {31, 18}, {31, 18}, {31, 40}, {12, 40}, {12, 40}};
    const std::vector<TPoint> still = {{20, 30}, {20, 30}, {20, 30}};
    // std::unique drops consecutive repeats. A line made of one repeated point keeps two copies,
    // so Polyline still gets a start and an end.
    auto unrepeated = [](std::vector<TPoint> v) {
        v.erase(std::unique(v.begin(), v.end()), v.end());
        if (v.size() == 1) v.push_back(v.front());
        return v;
    };
    // Widths 1, 2, 3 and 5 cover both odd and even pens.
    for (int width : {1, 2, 3, 5}) {
        for (const auto& points : {line, still}) {
            auto draw = [&](const std::vector<TPoint>& v) {
                // Each drawing gets its own 48x48 bitmap, filled white, with a red pen of the
                // current width.
                TBitmap b(48, 48);
                b.Canvas()->Brush()->SetColor(clWhite);
                b.Canvas()->FillRect(Rect(0, 0, 48, 48));
                b.Canvas()->Pen()->SetWidth(width);
                b.Canvas()->Pen()->SetColor(clRed);
                b.Canvas()->Polyline(v);
                // The painter is released before ToImage takes the bitmap's pixels.
                b.Canvas()->ReleasePainter();
                return b.ToImage();
            };
            // For still, three copies of (20,30) must draw the same as two.
            EXPECT_EQ(draw(points), draw(unrepeated(points))) << width;
        }
    }
}

// A canvas lent a painter for part of a window leaves out the lines and fills wholly outside
// that part; inside it every pixel comes out as when the whole is painted.
TEST(CanvasPaintPart, ShapesOutsideThePartAreLeftOutAndThePartIsAsWhenAllIsPainted) {
    // Draws the same scene through whatever canvas it is given: 60 ticks cycling pen widths 1-4,
    // copy, xor and not modes and a dot style every fifth, three zigzag polylines, twenty small
    // fills and 24 rectangles in mixed pen styles.
    auto draw = [](TCanvas* c) {
        c->Brush()->SetColor(clBlack);
        c->FillRect(Rect(0, 0, 260, 160));
        // Ticks of every pen width and mode, a polyline across, and small fills.
        const TPenMode modes[] = {pmCopy, pmXor, pmNot};
        for (int i = 0; i < 60; ++i) {
            c->Pen()->SetWidth(1 + i % 4);
            c->Pen()->SetMode(modes[i % 3]);
            c->Pen()->SetStyle(i % 5 == 0 ? psDot : psSolid);
            // 0x102030 times 1 to 7 stays below 0x1000000, so every colour fits in 24 bits.
            c->Pen()->SetColor(TColor(0x102030 * (i % 7 + 1)));
            c->MoveTo(4 * i, 5 + i % 9);
            // Tick i runs from (4i, 5+i%9) to (4i+i%5, 40+2i), so some ticks are vertical and
            // others lean; tick 59 ends at y 158.
            c->LineTo(4 * i + i % 5, 40 + 2 * i);
        }
        c->Pen()->SetMode(pmCopy);
        c->Pen()->SetStyle(psSolid);
        for (int width : {1, 2, 5}) {
            c->Pen()->SetWidth(width);
            c->Pen()->SetColor(TColor(0xFFFFFF / width));
            std::vector<TPoint> wave;
            for (int x = 0; x < 260; x += 3)
                wave.push_back({x, 100 + 8 * width + (x / 3 % 2 ? 9 : -9)});
            c->Polyline(wave);
        }
        for (int i = 0; i < 20; ++i) {
            c->Brush()->SetColor(TColor(0x00F080 + 0x0A0000 * i));
            // Heights run from 0 to 5 by i%6, so every sixth fill is empty.
            c->FillRect(Rect(13 * i, 140, 13 * i + 6, 140 + i % 6));
        }
        // Rectangles: outlined in several widths, framed inside, unframed, dotted, inverted.
        const TPenStyle styles[] = {psSolid, psInsideFrame, psClear, psDot};
        for (int i = 0; i < 24; ++i) {
            c->Pen()->SetWidth(1 + i % 3 * 2);
            c->Pen()->SetStyle(styles[i % 4]);
            c->Pen()->SetMode(i % 5 == 4 ? pmNot : pmCopy);
            c->Pen()->SetColor(TColor(0x203040 * (i % 5 + 1)));
            c->Brush()->SetColor(TColor(0x405060 + 0x030201 * i));
            // Widths 1, 3 and 5 combine with solid, inside-frame, clear and dotted pens, with
            // every fifth rectangle drawn in pmNot.
            c->Rectangle(11 * i, 55 + i % 4, 11 * i + 9 + i % 7, 70 + i % 9);
        }
    };
    // Painted as a window's paint is: through a painter with a place of its own on the device.
    const QPoint at(7, 5);
    auto paint = [&](QImage& image, const QRegion& part) {
        image.fill(Qt::magenta);
        // The system clip is set on the image's paint engine before the painter begins on it. An
        // empty region means no restriction.
        if (!part.isEmpty()) image.paintEngine()->setSystemClip(part);
        QPainter painter(&image);
        // Translating by at puts logical (0,0) at device (7,5).
        painter.translate(at);
        TCanvas canvas;
        canvas.Attach(&painter);
        draw(&canvas);
        canvas.Detach();
    };
    QImage whole(280, 180, QImage::Format_RGB32);
    // The reference image is the whole scene with no system clip.
    paint(whole, QRegion());
    struct Part {
        const char* what;
        QRegion region;  // device pixels
    } parts[] = {
        {"a thumb's move", QRegion(QRect(60, 30, 17, 13)) + QRegion(QRect(66, 34, 17, 13))},
        {"a strip across", QRegion(QRect(0, 125, 280, 6))},
        {"two corners", QRegion(QRect(0, 0, 12, 12)) + QRegion(QRect(250, 150, 30, 30))},
        {"rectangles' edges", QRegion(QRect(40, 58, 30, 4)) + QRegion(QRect(151, 62, 3, 20)) +
                                  QRegion(QRect(200, 78, 40, 2))},
        {"a wide pen's outer half", QRegion(QRect(93, 66, 2, 6))},
    };
    // Each part is repainted alone into a fresh image.
    for (const Part& p : parts) {
        QImage image(280, 180, QImage::Format_RGB32);
        paint(image, p.region);
        int differing = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The regions are in device pixels, so they test image coordinates directly.
                // Inside, a pixel must match the whole painting; outside, it must still be
                // magenta.
                if (p.region.contains(QPoint(x, y)))
                    differing += image.pixel(x, y) != whole.pixel(x, y);
                else
                    outside += image.pixel(x, y) != QColor(Qt::magenta).rgb();
            }
        EXPECT_EQ(differing, 0) << p.what;
        EXPECT_EQ(outside, 0) << p.what;
    }
}

// A two-pixel pen under a clip of several rectangles colours exactly the pixels of the unclipped
// line that lie in the clip, and nothing else.
TEST(CanvasClip, AWidePenUnderAClipRegionIsTheWholeLineCutToIt) {
    // The polyline starts left of the 120x60 bitmap at x=-5 and ends right of it at x=130.
    const std::vector<TPoint> line = {{-5, 40}, {30, 3}, {61, 58}, {90, 20}, {130, 44}};
    TBitmap whole(120, 60), clipped(120, 60);
    for (TBitmap* b : {&whole, &clipped}) {
        b->Canvas()->Brush()->SetColor(clBlack);
        b->Canvas()->FillRect(Rect(0, 0, 120, 60));
        b->Canvas()->Pen()->SetColor(clYellow);
        // Both bitmaps get the same black background and 2-pixel yellow pen, so they differ only
        // by the clip.
        b->Canvas()->Pen()->SetWidth(2);
    }
    whole.Canvas()->Polyline(line);
    TRegion region = TRegion::FromRect(Rect(8, 0, 24, 60));
    // Two separate rectangles, joined with RGN_OR, form the clip.
    region.Combine(TRegion::FromRect(Rect(56, 10, 96, 50)), RGN_OR);
    clipped.Canvas()->SelectClipRegion(region);
    clipped.Canvas()->Polyline(line);
    clipped.Canvas()->ClearClip();
    const QImage a = whole.ToImage(), b = clipped.ToImage();
    int inClip = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool in = region.Contains(TPoint{x, y});
            // Inside the region a pixel must equal the unclipped drawing; outside it, the pixel
            // must stay black.
            const QRgb want = in ? a.pixel(x, y) : qRgb(0, 0, 0);
            // The top byte of a QRgb holds alpha, so both sides are masked to their colour bits.
            ASSERT_EQ(b.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
            inClip += in && (a.pixel(x, y) & 0xFFFFFF) != 0;
        }
    // More than 40 yellow pixels inside the clip show that the line actually crosses the region.
    EXPECT_GT(inClip, 40);
}
