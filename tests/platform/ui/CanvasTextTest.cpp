/*
 * Checks text measuring and drawing by reading pixels back. Each test makes a fresh bitmap through
 * the fixture's Make, then draws or measures text. It then compares the bounding box of the ink,
 * found by InkBox, with extents from TextWidth, TextHeight and TextExtent. DrawText with
 * DT_CALCRECT acts as a measure that must draw nothing, and later drawing is checked against the
 * rectangle it returned. Most drawing tests clear the brush first, so only glyph pixels differ
 * from the white background. Rotation is set through the font's orientation in tenths of a degree.
 */
#include <gtest/gtest.h>

#include "CanvasFixture.h"

using CanvasText = CanvasTest;

namespace {
// The bounding box of every pixel that is not the background colour.
TRect InkBox(TCanvas* c, int w, int h, TColor background = clWhite) {
    // The box starts inverted (Left = w, Top = h, Right = Bottom = -1), so the first ink pixel
    // sets all four edges through min and max. With no ink it stays inverted, and callers assert
    // that IsEmpty is false before reading the edges.
    TRect box{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (c->Pixels(x, y) != background) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                // Right and Bottom are exclusive. Ink only in column 5 gives Left 5 and Right 6.
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}
}  // namespace

TEST_F(CanvasText, MeasuresWithThePinnedFont) {
    Make(10, 10);
    // A negative height sets the character size, so the cell measured for "Ag" may be taller than
    // 11. The test accepts anything from 11 to 16.
    c->Font()->SetHeight(-11);
    int h = c->TextHeight("Ag");
    EXPECT_GE(h, 11);
    EXPECT_LE(h, 16);
    EXPECT_GT(c->TextWidth("WW"), c->TextWidth("W"));
    // An empty string measures zero wide.
    EXPECT_EQ(c->TextWidth(""), 0);
    // TextExtent must agree with the separate width and height calls. The height is the same h
    // because the height does not depend on the string here.
    EXPECT_EQ(c->TextExtent("Hello"), (TSize{c->TextWidth("Hello"), h}));
    c->Font()->SetHeight(-22);
    EXPECT_GT(c->TextHeight("Ag"), h);
}

TEST_F(CanvasText, PositiveHeightIsTheWholeCell) {
    Make(10, 10);
    // A positive height is taken as the whole cell. TextHeight must come back within one pixel of
    // it, so 16 must give 15 to 17.
    for (int h : {13, 16, 20}) {
        c->Font()->SetHeight(h);
        EXPECT_NEAR(c->TextHeight("Ag"), h, 1) << h;
    }
}

TEST_F(CanvasText, TextOutDrawsInsideItsExtentAndMovesThePen) {
    Make(60, 24);
    // A clear brush leaves the text cell unfilled, so InkBox sees only glyph pixels.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clBlack);
    c->TextOut(3, 4, "Hi");
    TSize e = c->TextExtent("Hi");
    TRect ink = InkBox(c, 60, 24);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Left, 3);
    EXPECT_GE(ink.Top, 4);
    EXPECT_LE(ink.Right, 3 + e.cx);
    EXPECT_LE(ink.Bottom, 4 + e.cy);
    // After TextOut the pen moves right by the text's width on the same row. "Hi" drawn at (3,4)
    // leaves the pen at (3 + e.cx, 4).
    EXPECT_EQ(c->PenPos(), (TPoint{3 + e.cx, 4}));
}

TEST_F(CanvasText, TextOutIsOpaqueInTheBrushColourUnlessTheBrushIsClear) {
    Make(60, 24);
    c->Brush()->SetColor(clYellow);
    c->TextOut(2, 2, "Hi");
    TSize e = c->TextExtent("Hi");
    // The top-left and bottom-right pixels of the cell take the brush colour, while the first
    // column past the cell stays white. The fill therefore covers exactly the text extent across.
    EXPECT_EQ(At(2, 2), clYellow);
    EXPECT_EQ(At(2 + e.cx - 1, 2 + e.cy - 1), clYellow);
    EXPECT_EQ(At(2 + e.cx, 2), clWhite);
}

TEST_F(CanvasText, TextOutAlignmentCentreAndBaseline) {
    Make(80, 30);
    c->Brush()->SetStyle(bsClear);
    // TA_CENTER makes x the middle of the text, and TA_BASELINE makes y its baseline. "H" has no
    // descender, so its last ink row is 19 and the exclusive Bottom is 20.
    c->SetTextAlign(TA_CENTER | TA_BASELINE);
    c->TextOut(40, 20, "HHHH");
    TRect ink = InkBox(c, 80, 30);
    // Only the middle of the ink is compared, with two pixels of slack, not its edges.
    EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 40, 2);
    EXPECT_EQ(ink.Bottom, 20);  // H sits on the baseline
}

TEST_F(CanvasText, RotatedTextLandsInTheExpectedQuadrant) {
    struct Case {
        int tenths;
        bool right, below;
    } const kCases[] = {{900, true, false}, {1800, false, false}, {2700, false, true}};
    // The start point is (30,30) for every case. Each orientation names the side of that point
    // where the ink must lie: 900 right and above, 1800 left and above, 2700 left and below.
    for (auto& k : kCases) {
        Make(60, 60);
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetOrientation(k.tenths);
        c->TextOut(30, 30, "HHHH");
        TRect ink = InkBox(c, 60, 60);
        ASSERT_FALSE(ink.IsEmpty()) << k.tenths;
        if (k.right) {
            EXPECT_GE(ink.Left, 30) << k.tenths;
        } else {
            // The one pixel of slack (31 rather than 30) lets the ink touch the start column or
            // row.
            EXPECT_LE(ink.Right, 31) << k.tenths;
        }
        if (k.below) {
            EXPECT_GE(ink.Top, 30) << k.tenths;
        } else {
            EXPECT_LE(ink.Bottom, 31) << k.tenths;
        }
        // Turned a quarter, the run of text stands upright.
        if (k.tenths != 1800) {
            EXPECT_GT(ink.Height(), ink.Width()) << k.tenths;
        }
    }
}

TEST_F(CanvasText, RotatedDrawTextIsPlacedByTheRectanglesCorner) {
    // Single line without clipping into a rectangle of no size: only its corner places the
    // text, as rotated captions are drawn.
    Make(60, 60);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetOrientation(900);
    // The rectangle has no size at (30,30), and DT_NOCLIP keeps it from cutting everything away.
    // The expectations match those of TextOut at 900 above.
    TRect r{30, 30, 30, 30};
    c->DrawText("HHHH", r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
    TRect ink = InkBox(c, 60, 60);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Left, 30);
    EXPECT_LE(ink.Bottom, 31);
    EXPECT_GT(ink.Height(), ink.Width());
}

TEST_F(CanvasText, CalcRectGivesTheRectangleLaterDrawnIn) {
    Make(100, 40);
    c->Brush()->SetStyle(bsClear);
    TRect r{5, 6, 5, 6};
    // DT_CALCRECT grows r from its top-left corner to the text's size and returns that height.
    // From {5,6,5,6}, Right becomes 5 + width and Bottom becomes 6 + height.
    int h = c->DrawText("Hello", r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r, (TRect{5, 6, 5 + c->TextWidth("Hello"), 6 + c->TextHeight("Hello")}));
    EXPECT_EQ(h, c->TextHeight("Hello"));
    EXPECT_EQ(CountNot(clWhite, {0, 0, 100, 40}), 0);  // measuring draws nothing
    // Drawing into the rectangle just computed must keep all the ink inside it.
    c->DrawText("Hello", r, DT_SINGLELINE);
    TRect ink = InkBox(c, 100, 40);
    EXPECT_GE(ink.Left, r.Left);
    EXPECT_GE(ink.Top, r.Top);
    EXPECT_LE(ink.Right, r.Right);
    EXPECT_LE(ink.Bottom, r.Bottom);
}

TEST_F(CanvasText, WordBreakCalcRectCountsTheLines) {
    Make(10, 10);
    int lh = c->TextHeight("x");
    int wordWidth = c->TextWidth("aaaa bbbb");
    // The rectangle is exactly as wide as "aaaa bbbb", so the four words break into two lines of
    // two words. Bottom grows from 0 to 2 * lh.
    TRect r{0, 0, wordWidth, 0};
    int h = c->DrawText("aaaa bbbb cccc dddd", r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 2 * lh);
    EXPECT_EQ(r.Bottom, 2 * lh);
    // The measured Right does not go past the width that was given.
    EXPECT_LE(r.Right, wordWidth);
    // Line ends break too, and a word wider than the rectangle stays whole.
    TRect narrow{0, 0, 5, 0};
    // CALCRECT may widen the rectangle. Right grows from 5 to the width of the unbroken word.
    EXPECT_EQ(c->DrawText("abcdefgh\nij", narrow, DT_WORDBREAK | DT_CALCRECT), 2 * lh);
    EXPECT_EQ(narrow.Right, c->TextWidth("abcdefgh"));
    TRect lines{0, 0, 0, 0};
    // Without DT_SINGLELINE, each of \r\n, \r and \n ends a line, and \r\n counts as one break.
    // That gives four lines: a, b, c and d.
    EXPECT_EQ(c->DrawText("a\r\nb\rc\nd", lines, DT_CALCRECT), 4 * lh);
}

TEST_F(CanvasText, EndEllipsisShortensToTheWidth) {
    Make(120, 20);
    c->Brush()->SetStyle(bsClear);
    const std::string text = "A rather long caption text";
    TRect full{0, 0, 40, 0};
    // Measured without the ellipsis flag, the text is wider than 40. The test needs this for the
    // cut to matter.
    c->DrawText(text, full, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_GT(full.Width(), 40);
    TRect cut{0, 0, 40, 0};
    c->DrawText(text, cut, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(cut.Width(), 40);
    // The shortened text keeps some characters before the ellipsis, so it is wider than "..."
    // alone.
    EXPECT_GT(cut.Width(), c->TextWidth("..."));
    // Drawn without clipping, the shortened text still ends inside the width.
    TRect draw{0, 0, 40, 20};
    c->DrawText(text, draw, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    TRect ink = InkBox(c, 120, 20);
    EXPECT_LE(ink.Right, 40);
    // Ink reaching past x = 30 shows the text was shortened to fit, not left out.
    EXPECT_GT(ink.Right, 30);
}

TEST_F(CanvasText, PathEllipsisKeepsTheFileName) {
    Make(10, 10);
    const std::string path = "/home/user/music/presets/karaoke/hall.rv3";
    int nameWidth = c->TextWidth("/hall.rv3");
    // The width holds the file name plus "/ho...". The path ellipsis must shorten the middle and
    // keep "/hall.rv3" at the end, so the result falls between name + "..." and that limit.
    TRect r{0, 0, nameWidth + c->TextWidth("/ho..."), 0};
    c->DrawText(path, r, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(r.Width(), nameWidth + c->TextWidth("/ho..."));
    EXPECT_GE(r.Width(), nameWidth + c->TextWidth("..."));
}

TEST_F(CanvasText, PrefixAmpersands) {
    Make(10, 10);
    struct Case {
        const char* text;
        unsigned flags;
        const char* shown;
    } const kCases[] = {
        {"A&&B", 0, "A&B"},
        {"&Save", 0, "Save"},
        {"A&&B", DT_NOPREFIX, "A&&B"},
        {"Save &as...", 0, "Save as..."},
        {"end&", 0, "end"},
        {"&&&x", 0, "&x"},
    };
    // Each case measures with DT_CALCRECT and compares the result with the width of the plain
    // string shown. For "&&&x", the first "&&" gives one "&" and the next "&" marks x, leaving
    // "&x".
    for (auto& k : kCases) {
        TRect r{0, 0, 0, 0};
        c->DrawText(k.text, r, DT_SINGLELINE | DT_CALCRECT | k.flags);
        EXPECT_EQ(r.Width(), c->TextWidth(k.shown)) << k.text;
    }
    struct Strip {
        const char* text;
        const char* out;
        int underline;
    } const kStrip[] = {{"&File", "File", 0},
                        {"A&&B", "A&B", -1},
                        {"Sa&ve", "Save", 2},
                        {"&&&x", "&x", 1},
                        {"none", "none", -1}};
    // StripPrefix returns the visible text and writes to u the index of the marked character in
    // that text, or -1 when nothing is marked. u starts at -2 so the test can see that -1 was
    // written. In "Sa&ve" the mark falls on v, index 2 of "Save".
    for (auto& k : kStrip) {
        int u = -2;
        EXPECT_EQ(StripPrefix(k.text, &u), k.out);
        EXPECT_EQ(u, k.underline) << k.text;
    }
}

TEST_F(CanvasText, DoubleAmpersandShowsOneAmpersandAndNoUnderline) {
    Make(60, 20);
    c->Brush()->SetStyle(bsClear);
    TRect r{0, 0, 60, 20};
    c->DrawText("A&&B", r, DT_SINGLELINE);
    // copy() takes a deep copy of the pixels before Make replaces the bitmap.
    QImage withPrefix = bmp.Image().copy();
    Make(60, 20);
    c->Brush()->SetStyle(bsClear);
    c->DrawText("A&B", r, DT_SINGLELINE | DT_NOPREFIX);
    // The images must be pixel-equal: "A&&B" drawn with prefixes looks exactly like "A&B" drawn
    // with DT_NOPREFIX, with no underline added.
    EXPECT_TRUE(withPrefix == bmp.Image());

    // A single ampersand underlines the next letter: more ink below the letter.
    Make(60, 20);
    c->Brush()->SetStyle(bsClear);
    c->DrawText("&H", r, DT_SINGLELINE);
    int underlined = CountNot(clWhite, {0, 0, 60, 20});
    Make(60, 20);
    c->Brush()->SetStyle(bsClear);
    c->DrawText("H", r, DT_SINGLELINE);
    // The underline adds ink, so the underlined "H" has more non-white pixels than the plain one.
    EXPECT_GT(underlined, CountNot(clWhite, {0, 0, 60, 20}));
}

TEST_F(CanvasText, AlignmentInTheRectangle) {
    struct Case {
        unsigned flags;
    } const kCases[] = {{DT_LEFT}, {DT_RIGHT}, {DT_CENTER}};
    for (auto& k : kCases) {
        Make(100, 40);
        c->Brush()->SetStyle(bsClear);
        TRect r{10, 0, 90, 40};
        // With a text height of 16, the returned height is (40 - 16) / 2 + 16 = 28, counted from
        // the rectangle's top at 0.
        int h = c->DrawText("HH", r, DT_SINGLELINE | DT_VCENTER | k.flags);
        TRect ink = InkBox(c, 100, 40);
        if (k.flags == DT_LEFT) {
            EXPECT_NEAR(ink.Left, 10, 2);
        } else if (k.flags == DT_RIGHT) {
            EXPECT_NEAR(ink.Right, 90, 2);
        } else {
            EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 50, 2);
        }
        // The vertical centre is checked on the ink with three pixels of slack, since glyph ink
        // does not fill the whole cell.
        EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 20, 3);
        // With a vertical centre the height counts from the rectangle's top.
        EXPECT_EQ(h, (40 - c->TextHeight("HH")) / 2 + c->TextHeight("HH"));
    }
}

TEST_F(CanvasText, TextIsClippedToTheRectangleUnlessNoClip) {
    Make(60, 20);
    c->Brush()->SetStyle(bsClear);
    TRect r{0, 0, 8, 20};
    // Without DT_NOCLIP, nothing is drawn past Right = 8, even though "WWWW" is far wider.
    c->DrawText("WWWW", r, DT_SINGLELINE);
    EXPECT_LE(InkBox(c, 60, 20).Right, 8);
    Make(60, 20);
    c->Brush()->SetStyle(bsClear);
    c->DrawText("WWWW", r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(InkBox(c, 60, 20).Right, 8);
}

TEST_F(CanvasText, ExpandTabsMovesToTheNextStop) {
    Make(10, 10);
    TRect plain{0, 0, 0, 0}, tabbed{0, 0, 0, 0};
    c->DrawText("a\tb", plain, DT_SINGLELINE | DT_CALCRECT);
    // DT_EXPANDTABS moves "b" to the next tab stop, so the tabbed line measures wider than the
    // plain one.
    c->DrawText("a\tb", tabbed, DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS);
    EXPECT_GT(tabbed.Width(), plain.Width());
    // The lower bound takes a stop as eight widths of "x", less eight pixels. For example, with
    // "x" 6 wide and "b" 7 wide, tabbed must be at least 7 + 48 - 8 = 47.
    EXPECT_GE(tabbed.Width(), c->TextWidth("b") + 8 * c->TextWidth("x") - 8);
}

TEST_F(CanvasText, TextRectClipsAndFillsTheRectangle) {
    Make(60, 20);
    c->Brush()->SetColor(clYellow);
    // TextRect fills {2,2,12,18} with the brush and clips the text to it. Columns 12 to 59 stay
    // white: 48 columns by 20 rows.
    c->TextRect({2, 2, 12, 18}, 2, 2, "WWWWWW");
    EXPECT_EQ(Count(clWhite, {12, 0, 60, 20}), 48 * 20);
    // (2,17) is the last row inside the rectangle, since Bottom 18 is exclusive. Its yellow shows
    // the fill reaches all the way down.
    EXPECT_EQ(At(2, 17), clYellow);
    // At least one pixel inside is not yellow, so the text was drawn over the fill.
    EXPECT_GT(CountNot(clYellow, {2, 2, 12, 18}), 0);
}

TEST_F(CanvasText, MarlettCloseGlyphIsDrawnByHand) {
    Make(20, 20, clWhite);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetName("Marlett");
    c->Font()->SetHeight(-16);
    c->TextOut(0, 0, "r");
    TRect ink = InkBox(c, 20, 20);
    ASSERT_FALSE(ink.IsEmpty());
    // Two crossing strokes: ink at the centre of the cell and at its corners' diagonals.
    int cell = c->TextHeight("r");
    EXPECT_NE(At(cell / 2, cell / 2), clWhite);
    // The middle of the top edge stays white, as the two crossing strokes leave it empty.
    EXPECT_EQ(At(cell / 2, 1), clWhite);
}

TEST_F(CanvasText, TextRectHonoursAlignmentAndRotationLikeTextOut) {
    struct Case {
        unsigned align;
        int tenths;
    } const kCases[] = {{TA_LEFT | TA_TOP, 0},          {TA_CENTER | TA_BASELINE, 0},
                        {TA_RIGHT | TA_BOTTOM, 0},      {TA_LEFT | TA_TOP, 900},
                        {TA_CENTER | TA_BASELINE, 900}, {TA_RIGHT | TA_TOP, 2700}};
    // Each case draws once with TextOut and once with TextRect, at the same point with the same
    // alignment and orientation. The rectangle covers the whole 80 by 80 bitmap, so clipping
    // cannot cause a difference, and the ink boxes must be identical.
    for (const Case& k : kCases) {
        Make(80, 80);
        c->Brush()->SetStyle(bsClear);
        c->SetTextAlign(k.align);
        c->Font()->SetOrientation(k.tenths);
        c->TextOut(40, 40, "HHHH");
        TRect byTextOut = InkBox(c, 80, 80);
        ASSERT_FALSE(byTextOut.IsEmpty()) << k.align << " " << k.tenths;

        Make(80, 80);
        c->Brush()->SetStyle(bsClear);
        c->SetTextAlign(k.align);
        c->Font()->SetOrientation(k.tenths);
        // The pen is moved first to show that TextRect, unlike TextOut, leaves the pen where it
        // was.
        c->MoveTo(3, 4);
        c->TextRect({0, 0, 80, 80}, 40, 40, "HHHH");
        EXPECT_EQ(InkBox(c, 80, 80), byTextOut) << k.align << " " << k.tenths;
        EXPECT_EQ(c->PenPos(), (TPoint{3, 4}));
    }
}

TEST_F(CanvasText, RotatedTextRectStaysInsideTheRectangle) {
    Make(60, 60);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetOrientation(900);
    // Upright text reaching far above the rectangle is cut at its top edge.
    c->TextRect({20, 30, 40, 58}, 25, 57, "HHHHHHHHHHHH");
    TRect ink = InkBox(c, 60, 60);
    ASSERT_FALSE(ink.IsEmpty());
    // Twelve letters rotated 900 from y = 57 rise far past y = 30. The ink top therefore lands at
    // the clip edge, allowing up to three pixels for the glyph's own margin.
    EXPECT_GE(ink.Top, 30);
    EXPECT_LE(ink.Top, 33);
    EXPECT_GE(ink.Left, 20);
    EXPECT_LE(ink.Right, 40);
    // The text turned a quarter still stands taller than it is wide after clipping.
    EXPECT_GT(ink.Height(), ink.Width());
}
