/*
 * Checks the colour, font, pen and brush helpers of the graphics layer. System colours resolve to
 * fixed RGB values with red in the low byte. Font height and point size convert both ways at 96
 * DPI. Setters fire OnChange only when a value really changes. Face names map to installed
 * families, and a pinned font file overrides every mapping.
 */
#include <gtest/gtest.h>

#include "platform/ui/Graphics.h"

TEST(Colors, SystemColoursResolveThroughTheFixedTable) {
    struct Case {
        // RGB packs red into the low byte, so RGB(1, 2, 3) reads 0x030201 and clRed is 0x0000FF; a
        // system colour keeps its table index under the 0xFF top byte.
        TColor in, out;
    } const kCases[] = {
        {clBtnFace, 0xF0F0F0},     {clWindow, 0xFFFFFF},       {clWindowText, 0x000000},
        {clBtnShadow, 0xA0A0A0},   {clBtnHighlight, 0xFFFFFF}, {cl3DDkShadow, 0x696969},
        {cl3DLight, 0xE3E3E3},     {clHighlight, 0xFF9933},    {clGrayText, 0x6D6D6D},
        {clInfoBk, 0xE1FFFF},      {clRed, 0x0000FF},          {RGB(1, 2, 3), 0x030201},
        {TColorOf(0xFF0000FF), 0},  // an index past the table is black
        {0x02345678, 0x345678},     // a palette-relative value keeps its colour bytes
    };
    for (auto& c : kCases) EXPECT_EQ(ColorToRGB(c.in), c.out) << std::hex << c.in;
}

TEST(Colors, SystemColoursAreMarkedByTheTopByteAndNoneIsNoColour) {
    EXPECT_EQ(uint32_t(clBtnFace), 0xFF00000Fu);
    // The 0xFF top byte makes every system colour negative as a signed TColor.
    EXPECT_LT(clBtnFace, 0);
    EXPECT_EQ(clNone, 0x1FFFFFFF);
    EXPECT_EQ(GetRValue(RGB(10, 20, 30)), 10);
    EXPECT_EQ(GetGValue(RGB(10, 20, 30)), 20);
    EXPECT_EQ(GetBValue(RGB(10, 20, 30)), 30);
}

TEST(Fonts, HeightAndSizeConvertAt96Dpi) {
    struct Case {
        int height, size;
    } const kCases[] = {{-11, 8}, {-13, 10}, {-12, 9}, {-16, 12}, {-15, 11}, {-32, 24}};
    for (auto& c : kCases) {
        TFont f;
        f.SetHeight(c.height);
        EXPECT_EQ(f.Size(), c.size) << c.height;
    }
    struct Back {
        int size, height;
    } const kBack[] = {{8, -11}, {10, -13}, {9, -12}, {12, -16}, {14, -19}};
    for (auto& c : kBack) {
        TFont f;
        f.SetSize(c.size);
        EXPECT_EQ(f.Height(), c.height) << c.size;
    }
}

TEST(Fonts, ChangeIsReportedOncePerRealChangeAndAssignCopiesAll) {
    TFont f;
    int changes = 0;
    f.OnChange = [&] { ++changes; };
    f.SetName("Verdana");
    f.SetName("Verdana");
    f.SetStyle(fsBold | fsItalic);
    f.SetColor(clRed);
    f.SetOrientation(900);
    // The repeated name is no change, so four distinct setters count four.
    EXPECT_EQ(changes, 4);

    TFont other;
    other.SetName("Arial");
    other.SetHeight(-13);
    other.SetStyle(fsUnderline);
    other.SetCharset(GB2312_CHARSET);
    other.SetPitch(fpFixed);
    // Assign copies every field at once and reports a single change, not one per field.
    f.Assign(other);
    EXPECT_EQ(changes, 5);
    EXPECT_TRUE(f == other);
    EXPECT_EQ(f.Name(), "Arial");
    EXPECT_EQ(f.Size(), 10);
    // Assign never takes the other's listener.
    other.SetName("Tahoma");
    EXPECT_EQ(changes, 5);
}

TEST(Fonts, FaceNamesMapToInstalledFamilies) {
    // Unpins first, so a font file pinned by another test cannot take over every lookup.
    UnpinFont();
    struct Case {
        const char* face;
        const char* family;
    } const kCases[] = {
        // Tahoma and Arial take a face as narrow as theirs, so laid-out texts still fit.
        {"Tahoma", "DejaVu Sans Condensed"}, {"Verdana", "DejaVu Sans"},
        {"Arial", "DejaVu Sans Condensed"},  {"MS Sans Serif", "DejaVu Sans Condensed"},
        {"Times New Roman", "DejaVu Serif"}, {"Symbol", "DejaVu Sans"},
        {"Marlett", "DejaVu Sans"},          {"tahoma", "DejaVu Sans Condensed"},
        {"No Such Face 123", "DejaVu Sans"}, {"SimSun", "WenQuanYi Micro Hei"},
    };
    // Lookups ignore case ("tahoma"), and an unknown face falls back to the default family.
    for (auto& c : kCases) EXPECT_EQ(MapFontName(c.face), c.family) << c.face;
    SetDefaultFontFamily("DejaVu Serif");
    EXPECT_EQ(MapFontName("No Such Face 123"), "DejaVu Serif");
    EXPECT_EQ(MapFontName("Tahoma"), "DejaVu Sans Condensed");
    // Restores the default family, so later tests see the usual fallback.
    SetDefaultFontFamily("DejaVu Sans");
    EXPECT_TRUE(IsHandDrawnSymbolFace("Marlett"));
    EXPECT_FALSE(IsHandDrawnSymbolFace("Tahoma"));
}

TEST(Fonts, PinnedFileTakesEveryFace) {
    ASSERT_TRUE(PinFontFile(DefaultTestFontFile()));
    // While the test font file is pinned, even a serif face maps to DejaVu Sans.
    EXPECT_EQ(MapFontName("Times New Roman"), "DejaVu Sans");
    EXPECT_EQ(MapFontName("Anything"), "DejaVu Sans");
    UnpinFont();
    EXPECT_EQ(MapFontName("Times New Roman"), "DejaVu Serif");
    // A path that cannot be opened is refused.
    EXPECT_FALSE(PinFontFile("/nonexistent/font.ttf"));
}

TEST(PensAndBrushes, AssignAndChangeNotification) {
    TPen pen;
    int changes = 0;
    pen.OnChange = [&] { ++changes; };
    pen.SetColor(clRed);
    pen.SetWidth(3);
    pen.SetWidth(3);
    pen.SetStyle(psDot);
    pen.SetMode(pmXor);
    // The repeated width is no change, so four setters count four.
    EXPECT_EQ(changes, 4);
    TPen copy;
    copy.Assign(pen);
    EXPECT_EQ(copy.Color(), clRed);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Style(), psDot);
    EXPECT_EQ(copy.Mode(), pmXor);

    TBrush brush;
    brush.SetStyle(bsClear);
    int brushChanges = 0;
    brush.OnChange = [&] { ++brushChanges; };
    // Giving a clear brush a colour makes it solid again.
    brush.SetColor(clBlue);
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(brush.Color(), clBlue);
    // One notification, although both the colour and the style changed.
    EXPECT_EQ(brushChanges, 1);
}
