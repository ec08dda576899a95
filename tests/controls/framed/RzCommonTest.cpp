/*
 * Tests the shared helpers of the framed controls: colour arithmetic on an HSL scale running to
 * 240, colour schemes, and reading the theme scheme through a file-backed registry view that an
 * environment variable selects. It also covers hotkey text and centring helpers, and the frame,
 * border and arrow painters. The painter tests draw on a fresh 20 x 12 bitmap filled with kFill
 * and sample pixels on the outer ring, on the ring one pixel in, and at the centre. A pixel still
 * equal to kFill was not painted. Each painter returns the rectangle left inside its frame, and
 * the tests check it against the sides that were drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FramedFixture.h"
#include "controls/framed/RzCommon.h"
#include "platform/ui/Imaging.h"

namespace {

// Each case is computed when the table is built and then compared in the loop, labelled by its
// text.
TEST(RzColours, ArithmeticTable) {
    struct Case {
        const char* what;
        TColor got;
        TColor want;
    } cases[] = {
        {"darken black stays black", DarkenColor(clBlack, 50), clBlack},
        {"lighten white stays white", LightenColor(clWhite, 100), clWhite},
        // The lightness ceiling is 255, not 240: a light grey saturates to white.
        {"lighten past the scale", LightenColor(RGB(200, 200, 200), 100), clWhite},
        {"shift 0 keeps a system colour", ShiftColorLightness(clBtnFace, 0), clBtnFace},
        {"shift -n darkens", ShiftColorLightness(clGray, -10), DarkenColor(clGray, 10)},
        {"shift +n lightens", ShiftColorLightness(clGray, 10), LightenColor(clGray, 10)},
        {"mix full weight", MixColors(clWhite, clBlack, 255), clWhite},
        {"mix no weight", MixColors(clRed, clBlue, 0), clBlue},
        {"mix half", MixColors(clWhite, clBlack, 128), RGB(128, 128, 128)},
        {"red round trip", DarkenColor(clRed, 0), clRed},
        // The hue scale is read back over 239 steps: pure blue comes back with some red.
        {"blue quirk", DarkenColor(clBlue, 0), RGB(4, 0, 255)},
        {"complement of red", ComplementColor(clRed, 120), RGB(0, 252, 255)},
        {"darken grey", DarkenColor(RGB(128, 128, 128), 20), RGB(106, 106, 106)},
        {"system colours resolve first", DarkenColor(clBtnFace, 0), Sys(clBtnFace)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Mid grey gives lightness 120 with no saturation, and pure red gives saturation 240. Lime's hue
// is 80 and blue's is 160, a third and two thirds of 240.
TEST(RzColours, HslOfGreysAndPrimaries) {
    uint8_t h, s, l;
    RgbToHsl(RGB(128, 128, 128), h, s, l);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(l, 120);
    RgbToHsl(clRed, h, s, l);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s, 240);
    EXPECT_EQ(l, 120);
    EXPECT_EQ(HueOfColor(clLime), 80);
    EXPECT_EQ(HueOfColor(clBlue), 160);
    EXPECT_EQ(HslToRgb(0, 0, 0), clBlack);
}

// clBtnFace is compared as a system colour and still counts as similar to clSilver.
TEST(RzColours, Similarity) {
    EXPECT_TRUE(ColorsAreSimilar(clBtnFace, clSilver));
    EXPECT_FALSE(ColorsAreSimilar(clBlack, clWhite));
    EXPECT_FALSE(ColorsAreSimilar(clRed, clLime));
}

// For each of the three styles, the scheme helpers return the same system-based colours, derived
// from clWindow, clBtnFace and clBtnShadow.
TEST(RzColours, SchemesWithoutThemesAreTheSystemOnes) {
    TColor s, e, f;
    for (TRzGradientColorStyle st : {gcsSystem, gcsMSOffice, gcsCustom}) {
        SchemeGradientColors(st, s, e);
        EXPECT_EQ(s, clWindow);
        EXPECT_EQ(e, DarkenColor(clBtnFace, 10));
        EXPECT_EQ(SchemeFrameColor(st), LightenColor(clBtnShadow, 30));
        SchemeBannerColors(st, e, s, f);
        EXPECT_EQ(s, clWindow);
        EXPECT_EQ(e, DarkenColor(clBtnFace, 20));
        EXPECT_EQ(f, DarkenColor(clBtnFace, 40));
    }
    EXPECT_EQ(ThemeElementColor(6), clBtnFace);
}

// RV350_REGISTRY_ROOT points registry reads at a directory named after the process id. It is
// removed first so that the first check sees no stored value.
TEST(RzColours, ThemeSchemeComesFromTheRegistryView) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("rzreg_" + std::to_string(::getpid()));
    fs::remove_all(root);
    setenv("RV350_REGISTRY_ROOT", root.c_str(), 1);
    EXPECT_EQ(DetectThemeColorScheme(), 0);  // nothing stored: the default scheme
    // The key path becomes a folder path ending in an .ini file, and the value sits under the
    // [ThemeManager] section.
    fs::path file = root / "HKEY_CURRENT_USER/Software/Microsoft/Windows/CurrentVersion.ini";
    fs::create_directories(file.parent_path());
    struct Case {
        const char* value;
        uint8_t scheme;
    } cases[] = {{"homestead", 1}, {"Metallic", 2}, {"NormalColor", 0}, {"", 0}};
    // Each case rewrites the file before the check, so a detection sees only that case's
    // ColorName. Unknown and empty names give scheme 0.
    for (const Case& c : cases) {
        std::ofstream(file) << "[ThemeManager]\r\nColorName=" << c.value << "\r\n";
        EXPECT_EQ(DetectThemeColorScheme(), c.scheme) << c.value;
    }
    // The variable is unset and the folder removed so that later tests read without the redirect.
    unsetenv("RV350_REGISTRY_ROOT");
    fs::remove_all(root);
}

// A single & is dropped, "&&" becomes "&", and a trailing & is kept. AcceleratorOf returns the
// character after a single & and 0 when there is none.
TEST(RzText, StripHotkeyAmpersands) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"&File", "File"}, {"A&&B", "A&B"}, {"End&", "End&"},
                 {"&&", "&"},       {"", ""},        {"a&b&c", "abc"}};
    for (const Case& c : cases) EXPECT_EQ(StripHotkeyAmpersands(c.in), c.out) << c.in;
    EXPECT_EQ(AcceleratorOf("&Reset"), 'R');
    EXPECT_EQ(AcceleratorOf("A&&B"), 0);
    // Centring 6 x 4 in 20 x 12 gives a left edge of (20 - 6) / 2 = 7 and a top edge of (12 - 4) /
    // 2 = 4.
    EXPECT_EQ(RectCenteredIn(Rect(0, 0, 20, 12), 6, 4), Rect(7, 4, 13, 8));
}

// ---- frame styles on a 20 x 12 fixture --------------------------------------------------

constexpr TColor kFill = RGB(255, 0, 255);

// Each instance starts from a bitmap filled entirely with kFill.
struct Fixture {
    TBitmap bmp{20, 12};
    Fixture() {
        bmp.Canvas()->Brush()->SetColor(kFill);
        bmp.Canvas()->FillRect(Rect(0, 0, 20, 12));
    }
    // The mask keeps only the low 24 bits, so pixels compare with plain RGB values.
    TColor At(int x, int y) { return bmp.Canvas()->Pixels(x, y) & 0xFFFFFF; }
};

// The samples are taken at the middle of each side: (0,5), (9,0), (19,5) and (9,11) for the outer
// ring, and one pixel further in for the inner ring. The centre (9,5) must stay unpainted. The
// returned rectangle is inset by 0, 1 or 2 pixels on every side. S resolves system colours to RGB.
TEST(RzFrames, EachStyleAtTheDocumentedPositions) {
    struct Case {
        TFrameStyle style;
        // outer left, top, right, bottom; inner left, top, right, bottom
        TColor outer[4];
        TColor inner[4];
        int inset;
    };
    auto S = Sys;
    TColor sh = S(clBtnShadow), hi = S(clBtnHighlight), dk = S(cl3DDkShadow), lt = S(cl3DLight);
    TColor tx = S(clBtnText);
    const Case cases[] = {
        {fsNone, {kFill, kFill, kFill, kFill}, {kFill, kFill, kFill, kFill}, 0},
        {fsFlat, {dk, dk, dk, dk}, {kFill, kFill, kFill, kFill}, 1},
        {fsGroove, {sh, sh, hi, hi}, {hi, hi, sh, sh}, 2},
        {fsBump, {hi, hi, sh, sh}, {sh, sh, hi, hi}, 2},
        {fsLowered, {sh, sh, hi, hi}, {dk, dk, lt, lt}, 2},
        {fsButtonDown, {tx, tx, tx, tx}, {sh, sh, sh, sh}, 2},
        {fsRaised, {lt, lt, dk, dk}, {hi, hi, sh, sh}, 2},
        {fsButtonUp, {hi, hi, dk, dk}, {lt, lt, sh, sh}, 2},
        {fsStatus, {sh, sh, hi, hi}, {kFill, kFill, kFill, kFill}, 1},
        {fsPopup, {hi, hi, sh, sh}, {kFill, kFill, kFill, kFill}, 1},
        {fsFlatBold, {sh, sh, sh, sh}, {sh, sh, sh, sh}, 2},
        {fsFlatRounded, {sh, sh, hi, hi}, {hi, hi, sh, sh}, 2},
    };
    for (const Case& c : cases) {
        Fixture f;
        TRect r = PaintFrameStyle(f.bmp.Canvas(), Rect(0, 0, 20, 12), c.style);
        EXPECT_EQ(r, Rect(c.inset, c.inset, 20 - c.inset, 12 - c.inset)) << int(c.style);
        TColor got[8] = {f.At(0, 5), f.At(9, 0), f.At(19, 5), f.At(9, 11),
                         f.At(1, 5), f.At(9, 1), f.At(18, 5), f.At(9, 10)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(got[i], c.outer[i]) << "style " << int(c.style) << " outer side " << i;
            EXPECT_EQ(got[4 + i], c.inner[i]) << "style " << int(c.style) << " inner side " << i;
        }
        EXPECT_EQ(f.At(9, 5), kFill) << int(c.style);
    }
}

// Lowered with a face colour: the outer ring is the face darkened by 50 and lightened by 100, and
// the inner ring the face darkened by 100 and lightened by 50. The inset is 2.
TEST(RzFrames, FaceStylesFollowTheFaceColour) {
    Fixture f;
    TColor face = RGB(0, 128, 192);
    TRect r = PaintFaceFrameStyle(f.bmp.Canvas(), Rect(0, 0, 20, 12), face, fsLowered);
    EXPECT_EQ(r, Rect(2, 2, 18, 10));
    EXPECT_EQ(f.At(0, 5), DarkenColor(face, 50));
    EXPECT_EQ(f.At(19, 5), LightenColor(face, 100));
    EXPECT_EQ(f.At(1, 5), DarkenColor(face, 100));
    EXPECT_EQ(f.At(18, 5), LightenColor(face, 50));
}

// clNone leaves left and top unpainted, yet the result is still shrunk by one pixel on all four
// sides.
TEST(RzFrames, ClearUpperLeftDrawsOnlyLowerRightButMovesAllSides) {
    Fixture f;
    TRect r = PaintRectSides(f.bmp.Canvas(), Rect(0, 0, 20, 12), clNone, clRed, sdAllSides);
    EXPECT_EQ(r, Rect(1, 1, 19, 11));
    EXPECT_EQ(f.At(0, 5), kFill);
    EXPECT_EQ(f.At(9, 0), kFill);
    EXPECT_EQ(f.At(19, 5), clRed);
    EXPECT_EQ(f.At(9, 11), clRed);
}

// With only left and bottom drawn, only those sides move: left goes to 1 and bottom to 11.
TEST(RzFrames, SidesSubsetAndDottedFocus) {
    Fixture f;
    TRect r = PaintRectSides(f.bmp.Canvas(), Rect(0, 0, 20, 12), clBlue, clRed,
                             SideBit(sdLeft) | SideBit(sdBottom));
    EXPECT_EQ(r, Rect(1, 0, 20, 11));
    EXPECT_EQ(f.At(0, 5), clBlue);
    EXPECT_EQ(f.At(9, 0), kFill);
    EXPECT_EQ(f.At(19, 5), kFill);
    EXPECT_EQ(f.At(9, 11), clRed);

    Fixture g;
    // The dots alternate starting one pixel from the corner, so (0,0) and (0,2) stay unpainted
    // while (0,1) and (1,0) are black.
    PaintDottedFocusFrame(g.bmp.Canvas(), Rect(0, 0, 20, 12));
    EXPECT_EQ(g.At(0, 0), kFill);
    EXPECT_EQ(g.At(0, 1), clBlack);
    EXPECT_EQ(g.At(0, 2), kFill);
    EXPECT_EQ(g.At(1, 0), clBlack);
    EXPECT_EQ(g.At(2, 0), kFill);
    EXPECT_EQ(g.At(19, 1), clBlack);
    EXPECT_EQ(g.At(1, 11), clBlack);
}

// The corner pixels (0,0) and (0,10) are left out, while the diagonal (1,1) is painted. The result
// is inset by 2.
TEST(RzFrames, RoundedFlatFrameLeavesTheCornersOut) {
    Fixture f;
    TRect r = PaintRoundedFlatFrame(f.bmp.Canvas(), Rect(0, 0, 20, 12), clRed, sdAllSides);
    EXPECT_EQ(r, Rect(2, 2, 18, 10));
    EXPECT_EQ(f.At(0, 0), kFill);
    EXPECT_EQ(f.At(1, 1), clRed);
    EXPECT_EQ(f.At(0, 2), clRed);
    EXPECT_EQ(f.At(0, 9), clRed);
    EXPECT_EQ(f.At(0, 10), kFill);
    EXPECT_EQ(f.At(18, 10), clRed);
}

// fsStatus takes the bevel width of 3, so the rectangle is inset by 3. Black is at x 2 and white
// at x 17, just inside the left and right insets, and (3,5) is unpainted.
TEST(RzFrames, PanelBordersStatusTakesTheBevelWidth) {
    Fixture f;
    TRect r = PaintPanelBorders(f.bmp.Canvas(), Rect(0, 0, 20, 12), fsStatus, fsNone, 0, sdAllSides,
                                3, clBtnFace, clWhite, clBlack, clBtnShadow, 0, clBtnFace,
                                clBtnFace, false, false);
    EXPECT_EQ(r, Rect(3, 3, 17, 9));
    EXPECT_EQ(f.At(2, 5), clBlack);
    EXPECT_EQ(f.At(17, 5), clWhite);
    EXPECT_EQ(f.At(3, 5), kFill);
    // A border ring in BorderColor between the outer and inner styles.
    Fixture g;
    r = PaintPanelBorders(g.bmp.Canvas(), Rect(0, 0, 20, 12), fsFlat, fsFlat, 1, sdAllSides, 1,
                          clRed, clWhite, clBlack, clBlue, 0, clBtnFace, clBtnFace, false, false);
    EXPECT_EQ(r, Rect(3, 3, 17, 9));
    EXPECT_EQ(g.At(0, 5), clBlue);
    EXPECT_EQ(g.At(1, 5), clRed);
    EXPECT_EQ(g.At(2, 5), clBlue);
}

// With a bevel width of 3, fsStatus and fsPopup take that width, while the other styles have fixed
// widths.
TEST(RzFrames, BorderStyleWidthsAndTheShrinkOnTheDrawnSides) {
    struct Case {
        TFrameStyleEx style;
        int want;
    } cases[] = {{fsNone, 0},     {fsFlat, 1},    {fsStatus, 3},     {fsPopup, 3},
                 {fsFlatBold, 2}, {fsLowered, 2}, {fsFlatRounded, 2}};
    for (const Case& c : cases) EXPECT_EQ(BorderStyleWidth(c.style, 3), c.want) << int(c.style);
    // Outer and inner add up, and only the drawn sides move.
    EXPECT_EQ(ShrinkByBorderStyles(Rect(0, 0, 20, 12), fsFlat, fsPopup, sdAllSides, 2),
              Rect(3, 3, 17, 9));
    EXPECT_EQ(ShrinkByBorderStyles(Rect(0, 0, 20, 12), fsFlat, fsPopup,
                                   TSides(SideBit(sdLeft) | SideBit(sdBottom)), 2),
              Rect(3, 0, 20, 9));
    EXPECT_EQ(ShrinkByBorderStyles(Rect(0, 0, 20, 12), fsNone, fsNone, sdAllSides, 2),
              Rect(0, 0, 20, 12));
}

// Each style gives the same rectangle and the same pixels whether it is the outer or the inner
// style. ASSERT stops a style's scan at the first pixel that differs.
TEST(RzFrames, PanelBordersPaintTheCommonStylesAlikeOutsideAndInside) {
    for (TFrameStyleEx style : {fsFlat, fsFlatBold, fsStatus, fsPopup, fsLowered}) {
        Fixture outer, inner;
        TRect a = PaintPanelBorders(outer.bmp.Canvas(), Rect(0, 0, 20, 12), style, fsNone, 0,
                                    sdAllSides, 2, clBtnFace, clWhite, clBlack, clBlue, 0,
                                    clBtnFace, clBtnFace, false, false);
        TRect b = PaintPanelBorders(inner.bmp.Canvas(), Rect(0, 0, 20, 12), fsNone, style, 0,
                                    sdAllSides, 2, clBtnFace, clWhite, clBlack, clBlue, 0,
                                    clBtnFace, clBtnFace, false, false);
        EXPECT_EQ(a, b) << int(style);
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 12; ++y)
                ASSERT_EQ(outer.At(x, y), inner.At(x, y)) << int(style) << " at " << x << "," << y;
    }
}

// The brush is set to white beforehand and checked afterwards, showing that the painter puts the
// brush back. With the last argument false, the same pixel is painted in the button shadow colour
// instead of black.
TEST(RzArrows, ClassicDownArrowIsFilledBelowTheCentre) {
    Fixture f;
    f.bmp.Canvas()->Brush()->SetColor(clWhite);
    PaintArrowGlyph(f.bmp.Canvas(), Rect(0, 0, 20, 12), 0, 1, 0, true);
    // Centre (10, 5); the down triangle spans rows 3..6 and is black in its middle.
    EXPECT_EQ(f.At(10, 4), clBlack);
    EXPECT_EQ(f.At(10, 0), kFill);
    EXPECT_EQ(f.bmp.Canvas()->Brush()->Color(), clWhite);  // brush restored
    Fixture g;
    PaintArrowGlyph(g.bmp.Canvas(), Rect(0, 0, 20, 12), 0, 1, 0, false);
    EXPECT_EQ(g.At(10, 4), Sys(clBtnShadow));
}

}  // namespace
