// Drawing and text routines: colour arithmetic, decimal places, stepped gradients and text.

#include <gtest/gtest.h>

#include <QImage>

#include "InstrumentFixture.h"
#include "controls/instrument/iDraw.h"
#include "platform/ui/Canvas.h"

namespace {

// The canvas painter is released first, so that everything drawn so far is in the image before the
// pixel is read.
TColor At(TBitmap& b, int x, int y) {
    b.Canvas()->ReleasePainter();
    return PixelOf(b.Image(), x, y);
}

TEST(iDraw, DivideAndAdjustColourBytes) {
    struct Case {
        TColor color;
        int factor;
        TColor expected;
    };
    // Each byte is divided by the factor, so 0xFF/3 = 0x55, and a factor of 0 gives black. A
    // negative factor multiplies instead, capped at 0xFF: 0x80*2 = 0x100 becomes 0xFF, and 0x10*2
    // = 0x20. The tiny clBtnFace result shows that the constant is divided as a raw number, not as
    // its resolved RGB.
    const Case cases[] = {{0x00FFFF, 3, 0x005555},  {0x00FF00, 3, 0x005500},
                          {0x123456, 0, 0x000000},  {0x808080, -2, 0xFFFFFF},
                          {0x102030, -2, 0x204060}, {clBtnFace, 3, 0x000005}};
    for (const Case& c : cases)
        EXPECT_EQ(DivideColorBytes(c.color, c.factor), c.expected) << std::hex << c.color;
    // AdjustColorBrightness works on the resolved system colour and clamps each byte: brightening
    // by 64 saturates to white, and darkening by 32 gives 0xD0 in every byte.
    EXPECT_EQ(AdjustColorBrightness(clBtnFace, 64, true), 0xFFFFFF);
    EXPECT_EQ(AdjustColorBrightness(clBtnFace, 32, false), 0xD0D0D0);
    // Per byte, 0x10-0x20 and 0x20-0x20 both clamp to 0, while 0x30-0x20 = 0x10.
    EXPECT_EQ(AdjustColorBrightness(0x102030, 0x20, false), 0x000010);
}

TEST(iDraw, DecimalPointsBySignificantDigitsAndFixed) {
    struct Case {
        int precision;
        TiPrecisionStyle style;
        double span;
        int expected;
    };
    // With significant digits, the result is the precision minus the span's integer digits. A span
    // of 250 has 3 digits, giving 4-3 = 1, and a span of 5 gives 3. Spans below 1 add places: 0.5
    // gives 4 and 0.05 gives 5. Results below zero become 0, as for the 6-digit 200000. A
    // precision of zero or less gives 0, a zero span gives 1, and the fixed style returns the
    // precision whatever the span.
    const Case cases[] = {
        {4, ipsSignificantDigits, 250, 1}, {4, ipsSignificantDigits, 5, 3},
        {4, ipsSignificantDigits, 0.5, 4}, {4, ipsSignificantDigits, 0.05, 5},
        {4, ipsSignificantDigits, 0, 1},   {4, ipsSignificantDigits, 200000, 0},
        {0, ipsSignificantDigits, 5, 0},   {3, ipsFixedDecimalPoints, 1e9, 3},
        {-2, ipsSignificantDigits, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDecimalPoints(c.precision, c.style, 10, 10 + c.span), c.expected) << c.span;
}

TEST(iDraw, FlagWordMapsToDrawTextOptions) {
    // A zero flag word maps to DT_NOPREFIX alone, and itfShowPrefix removes that bit.
    EXPECT_EQ(TextFormatToDrawText(0), DT_NOPREFIX);
    EXPECT_EQ(TextFormatToDrawText(itfShowPrefix), 0u);
    EXPECT_EQ(TextFormatToDrawText(528), DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
    EXPECT_EQ(TextFormatToDrawText(73), DT_WORDBREAK | DT_NOPREFIX);
    EXPECT_EQ(TextFormatToDrawText(2560), DT_NOCLIP | DT_CALCRECT | DT_NOPREFIX);
}

TEST(iDraw, NextTextLineEndsAtCrLfCrOrLf) {
    // Only CR LF counts as one break. LF followed by CR is two breaks, which gives the empty line
    // between D and E.
    const std::string text = "A\r\nBB\rC\nD\n\rE";
    size_t pos = 0;
    std::vector<std::string> lines;
    while (pos < text.size()) lines.push_back(NextTextLine(text, pos));
    EXPECT_EQ(lines, (std::vector<std::string>{"A", "BB", "C", "D", "", "E"}));
}

class iDrawCanvas : public InstrumentTestBase {};

TEST_F(iDrawCanvas, GradientTopBottomDrawsOneLinePerRow) {
    TBitmap b(12, 10);
    // TColor keeps red in the low byte, so 0x0000FF is red. Ten rows make nine steps from black,
    // so row 3 gets 255*3/9 = 85 red, and each row is one colour across all 12 columns.
    DrawGradient(b.Canvas(), Rect(0, 0, 12, 10), ifdTopBottom, 0x000000, 0x0000FF);
    EXPECT_EQ(At(b, 0, 0), 0x000000);
    EXPECT_EQ(At(b, 11, 0), 0x000000);
    EXPECT_EQ(At(b, 5, 9), 0x0000FF);
    EXPECT_EQ(At(b, 5, 3), RGB(85, 0, 0));  // 3/9 of the way
    TBitmap up(4, 10);
    // Bottom-top swaps the ends, putting the end colour at row 0.
    DrawGradient(up.Canvas(), Rect(0, 0, 4, 10), ifdBottomTop, 0x000000, 0x0000FF);
    EXPECT_EQ(At(up, 1, 0), 0x0000FF);
    EXPECT_EQ(At(up, 1, 9), 0x000000);
}

TEST_F(iDrawCanvas, GradientLeftRightAndRectangleCentre) {
    TBitmap b(11, 4);
    DrawGradient(b.Canvas(), Rect(0, 0, 11, 4), ifdLeftRight, 0xFF0000, 0x00FF00);
    EXPECT_EQ(At(b, 0, 2), 0xFF0000);
    EXPECT_EQ(At(b, 10, 2), 0x00FF00);
    TBitmap r(20, 20);
    // An inward rectangle gradient reaches the second colour at the centre, while an outward one
    // puts the first colour there.
    DrawGradient(r.Canvas(), Rect(0, 0, 20, 20), ifdRectangleIn, 0x000000, 0xFFFFFF);
    EXPECT_EQ(At(r, 9, 9), 0xFFFFFF);
    DrawGradient(r.Canvas(), Rect(0, 0, 20, 20), ifdRectangleOut, 0x0000FF, 0xFFFFFF);
    EXPECT_EQ(At(r, 9, 9), 0x0000FF);
}

TEST_F(iDrawCanvas, GradientOfZeroStepsIsOneStepInTheFirstColour) {
    TBitmap b(6, 1);
    // A height of 1 leaves zero steps, which is drawn as a single step in the first colour across
    // the whole row.
    DrawGradient(b.Canvas(), Rect(0, 0, 6, 1), ifdTopBottom, 0x00FF00, 0x0000FF);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(b, x, 0), 0x00FF00) << x;
    TBitmap c(3, 3);
    c.Canvas()->Brush()->SetColor(clWhite);
    // The bitmap is filled white first, so any pixel the gradient skipped would show.
    c.Canvas()->FillRect(Rect(0, 0, 3, 3));
    DrawGradient(c.Canvas(), Rect(0, 0, 3, 3), ifdRectangleIn, 0x000000, 0x0000FF);
    EXPECT_EQ(At(c, 0, 0), 0x0000FF);  // first colour of an inward gradient: the stop colour
}

TEST_F(iDrawCanvas, BevelStyles) {
    TBitmap b(10, 10);
    b.Canvas()->Brush()->SetColor(clWhite);
    // The brush colour fills the inside, as 5,5 shows, and style 2 draws shadow on both the
    // top-left and the bottom-right edges.
    DrawBevelFrame(b.Canvas(), Rect(0, 0, 10, 10), 2);
    EXPECT_EQ(At(b, 0, 0), ColorToRGB(clBtnShadow) & 0xFFFFFF);
    EXPECT_EQ(At(b, 9, 9), ColorToRGB(clBtnShadow) & 0xFFFFFF);
    EXPECT_EQ(At(b, 5, 5), 0xFFFFFF);
    TBitmap s(10, 10);
    // Style 0 draws shadow on the top-left and highlight on the bottom-right.
    DrawBevelFrame(s.Canvas(), Rect(0, 0, 10, 10), 0);
    EXPECT_EQ(At(s, 0, 0), ColorToRGB(clBtnShadow) & 0xFFFFFF);
    EXPECT_EQ(At(s, 9, 9), ColorToRGB(clBtnHighlight) & 0xFFFFFF);
}

TEST_F(iDrawCanvas, TextMeasuresAndDisabledTextIsEtched) {
    TBitmap b(120, 40);
    TCanvas* c = b.Canvas();
    // An empty string measures 0 wide. With several lines the widest one counts, and the block
    // height is the line count times the height of one line.
    EXPECT_EQ(GetMaxLineWidth(c, ""), 0);
    EXPECT_EQ(GetMaxLineWidth(c, "A\r\nBBB"), c->TextWidth("BBB"));
    EXPECT_EQ(GetTextBlockHeight(c, "A\r\nB"), 2 * c->TextHeight("A"));
    // The words wrapped at 30 pixels take more than one line.
    EXPECT_GT(GetWrappedTextHeight(c, "one two three four", 30), c->TextHeight("A"));

    // Disabled on a light background: two passes, light then dark, one pixel apart.
    c->Brush()->SetColor(clBlack);
    c->FillRect(Rect(0, 0, 120, 40));
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clRed);
    TRect r = Rect(2, 2, 118, 38);
    DrawTextWithFlags(c, "IIII", r, itfLeft | itfTop, false, clBtnFace);
    // Text is smoothed, so the passes show as greys: only the light pass can be brighter
    // than 0xD0, and no pixel takes the font's own colour.
    bool light = false, dark = false, red = false;
    b.Canvas()->ReleasePainter();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const TColor p = PixelOf(b.Image(), x, y);
            const int r = GetRValue(p), g = GetGValue(p), bl = GetBValue(p);
            red |= r != g || g != bl;
            light |= r > 0xD8;
            dark |= r >= 0xB0 && r <= 0xD0;
        }
    EXPECT_TRUE(light);
    EXPECT_TRUE(dark);
    EXPECT_FALSE(red);
    EXPECT_EQ(c->Font()->Color(), clRed);  // the font colour comes back
}

TEST_F(iDrawCanvas, RotatedTextReturnsTheCentredRectangle) {
    TBitmap b(100, 100);
    TCanvas* c = b.Canvas();
    const int tw = c->TextWidth("Hello"), th = c->TextHeight("Hello");
    const TRect area = Rect(0, 0, 100, 100);
    // The returned rectangle is centred in the area whatever the horizontal alignment, and at 90
    // degrees its width and height swap. The halves use integer division: a width of 25 would span
    // 50-12 to 50+12.
    EXPECT_EQ(DrawRotatedText(c, "Hello", area, ira000, iahLeft, true, clBtnFace),
              Rect(50 - tw / 2, 50 - th / 2, 50 + tw / 2, 50 + th / 2));
    EXPECT_EQ(DrawRotatedText(c, "Hello", area, ira090, iahCenter, true, clBtnFace),
              Rect(50 - th / 2, 50 - tw / 2, 50 + th / 2, 50 + tw / 2));
    // The font's orientation is set back to 0 after rotated drawing.
    EXPECT_EQ(c->Font()->Orientation(), 0);
}

}  // namespace
