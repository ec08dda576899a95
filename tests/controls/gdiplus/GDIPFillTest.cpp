/*
 * Checks what FillAreaByGradient and TGDIPFill paint, by reading pixels from the GdipTest fixture:
 * Make gives a fresh surface, and any pixel left unpainted reads back as opaque white. Further
 * groups check the fill's defaults, shadow, focus and picture placement, then its change
 * notification and update bracket, Assign and FitSizeKeepingAspect. A showcase at the end paints
 * panel pieces on a dark bitmap, can write them to a PNG, and probes a few pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "GdipFixture.h"
#include "controls/gdiplus/GDIPFill.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

namespace {

// Opaque colours to compare against the pixels that At returns.
constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;

using GradientFill = GdipTest;

// Red to blue of the given kind; every other parameter keeps its default.
TGradientFillParams Params(TGPGraphics* g, TAdvGradientType kind, TGPRectF r) {
    TGradientFillParams p;
    p.Graphics = g;
    p.R = r;
    p.GradientType = kind;
    p.Color = clRed;
    p.ColorTo = clBlue;
    return p;
}

TEST_F(GradientFill, VerticalRunsOverTheGrownRectangle) {
    Make(120, 40);
    // The area covers rows 10 to 29. The brush covers rows 9 to 31, yet rows 9 and 30 stay
    // unpainted.
    FillAreaByGradient(Params(g.get(), gtVertical, TGPRectF{10, 10, 100, 20}));
    // The brush spans y 9..31: the top row is almost red, the bottom row almost blue.
    EXPECT_GT(ARGBRed(At(50, 10)), 210);
    EXPECT_GT(ARGBBlue(At(50, 29)), 210);
    EXPECT_EQ(At(50, 9), kWhite);
    EXPECT_EQ(At(50, 30), kWhite);
    Make(120, 40);
    auto p = Params(g.get(), gtVertical, TGPRectF{10, 10, 100, 20});
    // With TopLine set, the top row is exactly the start colour all along; it is probed every 7
    // pixels.
    p.TopLine = true;
    FillAreaByGradient(p);
    for (int x = 10; x < 110; x += 7) EXPECT_EQ(At(x, 10), kRed) << x;
}

TEST_F(GradientFill, HorizontalFromTransparentToOpaque) {
    Make(120, 10);
    auto p = Params(g.get(), gtHorizontal, TGPRectF{10, 0, 100, 10});
    // Opacity 0 affects only the start: the left edge is almost invisible, while the right edge is
    // nearly opaque.
    p.Opacity = 0;
    FillAreaByGradient(p);
    EXPECT_ARGB_NEAR(At(10, 5), kWhite, 8);  // nearly transparent red over white
    // Nearly opaque blue; mixed as light, the red keeps a trace this close to the end.
    const ARGB end = At(109, 5);
    EXPECT_GT(ARGBBlue(end), 245);
    EXPECT_LT(ARGBRed(end), 40);
    EXPECT_LT(ARGBGreen(end), 8);
}

TEST_F(GradientFill, LinearKindsMixTheirMidToneAsLight) {
    // The brush spans the area grown by one pixel on each side; pixel x is sampled at x + 0.5.
    auto mix = [](int a, int b, double t) {
        const double la = std::pow(a / 255.0, 2.2), lb = std::pow(b / 255.0, 2.2);
        return int(std::lround(255 * std::pow(la * (1 - t) + lb * t, 1 / 2.2)));
    };
    // Because the brush starts at -1 and is 102 long, a probe at x = 50 lies at t = (50.5 + 1) /
    // 102, about 0.505.
    struct Case {
        TAdvGradientType kind;
        int x, y;  // the probe
        double t;  // its place along the brush
    } cases[] = {
        {gtHorizontal, 50, 2, (50.5 + 1) / 102},
        {gtVertical, 2, 50, (50.5 + 1) / 102},
        {gtHorizontal, 25, 2, (25.5 + 1) / 102},
    };
    for (const auto& c : cases) {
        Make(100, 100);
        FillAreaByGradient(Params(g.get(), c.kind, TGPRectF{0, 0, 100, 100}));
        // Red falls from 255 to 0 while blue rises from 0 to 255; each channel may be off by 2.
        const ARGB want = ComposeARGB(255, uint8_t(mix(255, 0, c.t)), 0, uint8_t(mix(0, 255, c.t)));
        EXPECT_ARGB_NEAR(At(c.x, c.y), want, 2) << c.kind << " at t=" << c.t;
    }
    // Half way the channels are far brighter than a plain mix would give (128).
    Make(100, 100);
    FillAreaByGradient(Params(g.get(), gtHorizontal, TGPRectF{0, 0, 100, 100}));
    EXPECT_GT(ARGBRed(At(49, 2)), 180);
    EXPECT_GT(ARGBBlue(At(49, 2)), 180);
}

TEST_F(GradientFill, KindsWithoutAFillOfTheirOwn) {
    // With the parameters' defaults, none of these kinds paints anything inside the area.
    for (TAdvGradientType kind : {gtRadial, gtPath, gtNone, gtTexture}) {
        Make(20, 20);
        auto p = Params(g.get(), kind, TGPRectF{2, 2, 16, 16});
        FillAreaByGradient(p);
        EXPECT_EQ(At(10, 10), kWhite) << kind;
    }
    // A texture without a picture still gets its outline.
    Make(20, 20);
    auto p = Params(g.get(), gtTexture, TGPRectF{2, 2, 16, 16});
    p.BorderColor = clBlack;
    p.BorderWidth = 1;
    p.Opacity = 128;
    FillAreaByGradient(p);
    EXPECT_EQ(At(10, 10), kWhite);
    // The border at x = 2 is black at opacity 128 over white, which gives about 0x7F in each
    // channel.
    EXPECT_ARGB_NEAR(At(2, 10), 0xFF7F7F7F, 2);  // half-transparent black on white
}

TEST_F(GradientFill, SolidAndHatch) {
    Make(16, 16);
    FillAreaByGradient(Params(g.get(), gtSolid, TGPRectF{0, 0, 16, 16}));
    EXPECT_EQ(At(8, 8), kRed);
    auto p = Params(g.get(), gtHatch, TGPRectF{0, 0, 16, 16});
    // Hatch lines take the foreground Color (red) and the gaps take ColorTo (blue), so rows 0 and
    // 1 differ.
    p.HatchStyle_ = HatchStyleHorizontal;
    FillAreaByGradient(p);
    EXPECT_EQ(At(3, 0), kRed);   // the hatch row in the foreground
    EXPECT_EQ(At(3, 1), kBlue);  // the rest in the background
}

using FillTest = GdipTest;

TEST_F(FillTest, DefaultsAndOneGradientWithoutMirror) {
    TGDIPFill f;
    // The defaults of a new fill, including no mirror colour.
    EXPECT_EQ(f.Color(), 0xC0C0C0);
    EXPECT_EQ(f.ColorTo(), 0x808080);
    EXPECT_EQ(f.ColorMirror(), clNone);
    EXPECT_EQ(f.GradientType(), gtVertical);
    EXPECT_EQ(f.PictureWidth(), 50);
    EXPECT_EQ(f.BorderWidth(), 1);
    EXPECT_EQ(f.RoundingType(), rtBoth);
    Make(40, 40);
    f.SetColor(clRed);
    f.SetColorTo(clBlue);
    f.Fill(g.get(), TGPRectF{0, 0, 40, 40});
    // With no mirror colour, a single red-to-blue gradient spans the full 40-pixel height.
    EXPECT_GT(ARGBRed(At(20, 1)), 200);
    EXPECT_GT(ARGBBlue(At(20, 38)), 200);
}

TEST_F(FillTest, MirrorSplitsIntoHalves) {
    Make(40, 40);
    TGDIPFill f;
    f.SetColor(clRed);
    f.SetColorTo(clRed);
    f.SetColorMirror(clBlue);
    // The upper half runs red to red; the lower half runs from blue to clNone, which makes it
    // solid blue.
    f.SetColorMirrorTo(clNone);  // the lower half solid
    f.Fill(g.get(), TGPRectF{0, 0, 40, 40});
    EXPECT_EQ(At(20, 5), kRed);
    EXPECT_EQ(At(20, 35), kBlue);
    // The lower half starts at h / 2 - 1 with its top line in its own start colour.
    EXPECT_EQ(At(20, 19), kBlue);
}

TEST_F(FillTest, ColourNoneRules) {
    Make(20, 20);
    TGDIPFill f;
    f.SetColor(clRed);
    f.SetColorTo(clNone);  // solid
    f.Fill(g.get(), TGPRectF{0, 0, 20, 20});
    EXPECT_EQ(At(10, 2), kRed);
    EXPECT_EQ(At(10, 17), kRed);
    Make(20, 20);
    TGDIPFill none;
    // With Color set to clNone the inside is not painted, but the border still is.
    none.SetColor(clNone);
    none.SetBorderColor(clBlack);
    none.Fill(g.get(), TGPRectF{2, 2, 16, 16});
    EXPECT_EQ(At(10, 10), kWhite);
    EXPECT_EQ(At(2, 10), 0xFF000000u);  // the border is still drawn
}

TEST_F(FillTest, ShadowShrinksTheContentRectangle) {
    // With offset 4 on (10, 10, 80, 40): stRightBottom takes 4 off the width and the height;
    // stSurround moves every side in by 4; stBottom takes 4 off the height only.
    struct Case {
        TShadowType type;
        TGPRectF want;
    } cases[] = {
        {stRightBottom, {10, 10, 76, 36}},
        {stSurround, {14, 14, 72, 32}},
        {stBottom, {10, 10, 80, 36}},
    };
    for (const auto& c : cases) {
        Make(100, 60);
        TGDIPFill f;
        f.SetShadowOffset(4);
        f.SetShadowType(c.type);
        const TGPRectF r = f.Fill(g.get(), TGPRectF{10, 10, 80, 40});
        EXPECT_FLOAT_EQ(r.X, c.want.X) << c.type;
        EXPECT_FLOAT_EQ(r.Y, c.want.Y) << c.type;
        EXPECT_FLOAT_EQ(r.Width, c.want.Width) << c.type;
        EXPECT_FLOAT_EQ(r.Height, c.want.Height) << c.type;
    }
    TGDIPFill f;
    const TGPRectF r{1, 2, 3, 4};
    // With no graphics, the returned rectangle still has the given width of 3.
    const TGPRectF same = f.Fill(nullptr, r);
    EXPECT_FLOAT_EQ(same.Width, 3);
}

TEST_F(FillTest, ShadowOfRightBottomIsPaintedInTheShadowColour) {
    Make(100, 60);
    TGDIPFill f;
    f.SetColor(clWhite);
    f.SetColorTo(clWhite);
    f.SetShadowOffset(6);
    f.SetShadowColor(clBlack);
    f.Fill(g.get(), TGPRectF{10, 10, 80, 40});
    // Below the filled area, inside the shadow band: darkened.
    EXPECT_LT(ARGBRed(At(50, 47)), 200);
}

TEST_F(FillTest, ThinRectangleDrawsOnlyTheBorderLine) {
    Make(20, 10);
    TGDIPFill f;
    f.SetColor(clRed);
    f.SetBorderColor(clBlue);
    // A rectangle 1 pixel high gets only the border line on row 4, in the border colour; row 6
    // stays white.
    f.Fill(g.get(), TGPRectF{2, 4, 12, 1});
    EXPECT_EQ(At(8, 4), kBlue);
    EXPECT_EQ(At(8, 6), kWhite);
}

TEST_F(FillTest, RoundedFillLeavesTheCornerOut) {
    Make(40, 40);
    TGDIPFill f;
    f.SetColor(clRed);
    f.SetColorTo(clRed);
    // Rounding 10 leaves the corner pixels (0, 0) and (39, 39) unpainted.
    f.SetRounding(10);
    f.Fill(g.get(), TGPRectF{0, 0, 40, 40});
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(39, 39), kWhite);
}

TEST_F(FillTest, FocusRadiusNeverGoesNegative) {
    Make(40, 40);
    TGDIPFill f;
    f.SetColor(clNone);
    f.SetRounding(0);
    f.SetBorderWidth(4);
    // Rounding 0 with a 4-pixel border: the focus rectangle is inset by the border width, so 40 -
    // 2 * 4 = 32 wide.
    f.SetFocus(true);
    f.SetFocusColor(clBlack);
    f.Fill(g.get(), TGPRectF{0, 0, 40, 40});
    const TGPRectF fr = f.FocusRect();
    EXPECT_FLOAT_EQ(fr.X, 4);
    EXPECT_FLOAT_EQ(fr.Width, 32);
    // The dotted outline lies on the focus rectangle's top edge, square at its corner.
    int ink = 0;
    // The outline is dotted, so only more than 8 of its 32 pixels need ink.
    for (int x = 4; x < 36; ++x) ink += At(x, 4) != kWhite;
    EXPECT_GT(ink, 8);
    int left = 0;
    for (int y = 4; y < 36; ++y) left += At(4, y) != kWhite;
    EXPECT_GT(left, 8);
    EXPECT_EQ(At(2, 20), kWhite);  // nothing outside it
}

TEST_F(FillTest, PicturesArePlacedByPosition) {
    TBitmap pic(4, 4);
    pic.Canvas()->Brush()->SetColor(clRed);
    pic.Canvas()->FillRect({0, 0, 4, 4});
    struct Case {
        TFillPicturePosition pos;
        // In a 20 x 20 area, a 4 x 4 picture sits at 20 - 4 = 16 on the right or bottom and at 8
        // when centred. Only ppCustom uses Left 3 and Top 5.
        int x, y;  // where the picture's top-left lands in a 20 x 20 rectangle at (0, 0)
    } cases[] = {{ppTopLeft, 0, 0},
                 {ppTopRight, 16, 0},
                 {ppCenterCenter, 8, 8},
                 {ppBottomCenter, 8, 16},
                 {ppCustom, 3, 5}};
    for (const auto& c : cases) {
        Make(20, 20);
        TGDIPFill f;
        f.SetColor(clNone);
        f.Picture()->AssignGraphic(&pic);
        f.SetPicturePosition(c.pos);
        f.SetPictureLeft(3);
        f.SetPictureTop(5);
        f.Fill(g.get(), TGPRectF{0, 0, 20, 20});
        EXPECT_EQ(At(c.x, c.y), kRed) << c.pos;
        EXPECT_EQ(At(c.x + 3, c.y + 3), kRed) << c.pos;
        // The pixel just left of the picture must stay white, so the picture cannot start earlier
        // than expected.
        if (c.x > 0) {
            EXPECT_EQ(At(c.x - 1, c.y), kWhite) << c.pos;
        }
    }
}

TEST(FillNotify, SettersEndUpdateAndOutOfRangeValues) {
    TGDIPFill f;
    int changes = 0;
    f.OnChange = [&](TObject* s) {
        EXPECT_EQ(s, &f);
        ++changes;
    };
    // Setting the same value again raises no change.
    f.SetColor(f.Color());
    EXPECT_EQ(changes, 0);
    f.SetColor(clRed);
    EXPECT_EQ(changes, 1);
    // A value outside the enum is ignored and raises no change.
    f.SetGradientType(TAdvGradientType(42));
    EXPECT_EQ(f.GradientType(), gtVertical);
    EXPECT_EQ(changes, 1);
    TBitmap pic(2, 2);
    f.Picture()->AssignGraphic(&pic);
    EXPECT_EQ(changes, 2);  // a picture change is the fill's change
}

TEST(FillNotify, UpdateBracketStoresSilentlyAndEndUpdateNeverNotifies) {
    // The "opens" BeginUpdate calls are made, then the changes in "inside", then the "closes"
    // EndUpdate calls. EndUpdate never raises OnChange, and extra closes do not leave the fill
    // stuck in an update.
    struct Case {
        const char* what;
        int opens;
        std::function<void(TGDIPFill&)> inside;
        int closes;
    } cases[] = {
        {"one bracket, one change", 1, [](TGDIPFill& f) { f.SetRounding(4); }, 1},
        {"nested, two changes", 2,
         [](TGDIPFill& f) {
             f.SetRounding(4);
             f.SetAngle(30);
         },
         2},
        {"a picture changed inside", 1,
         [](TGDIPFill& f) {
             TBitmap pic(2, 2);
             f.Picture()->AssignGraphic(&pic);
         },
         1},
        {"nothing changed", 1, [](TGDIPFill&) {}, 1},
        {"more closes than opens", 1, [](TGDIPFill& f) { f.SetColor(clRed); }, 3},
    };
    for (const auto& c : cases) {
        TGDIPFill f;
        int changes = 0;
        f.OnChange = [&](TObject*) { ++changes; };
        for (int i = 0; i < c.opens; ++i) f.BeginUpdate();
        c.inside(f);
        for (int i = 0; i < c.closes; ++i) f.EndUpdate();
        EXPECT_EQ(changes, 0) << c.what;
        // The bracket is closed again: the next change is told at once.
        f.SetBorderWidth(f.BorderWidth() + 1);
        EXPECT_EQ(changes, 1) << c.what;
    }
    TGDIPFill f;
    f.SetRounding(4);
    f.BeginUpdate();
    f.SetRounding(9);
    f.EndUpdate();
    EXPECT_EQ(f.Rounding(), 9);  // stored, only not told
}

TEST(FillNotify, AssignCopiesPublishedValuesNotFocus) {
    TGDIPFill a, b;
    a.SetColor(clRed);
    a.SetRounding(7);
    a.SetShadowType(stSurround);
    a.SetGlow(gmRadial);
    a.SetFocus(true);
    b.Assign(a);
    EXPECT_EQ(b.Color(), clRed);
    EXPECT_EQ(b.Rounding(), 7);
    EXPECT_EQ(b.ShadowType(), stSurround);
    EXPECT_EQ(b.Glow(), gmRadial);
    // Focus is not copied, and an Assign from a class that is not a fill is ignored without
    // throwing.
    EXPECT_FALSE(b.Focus());
    TGDIPPicture notAFill;
    b.Assign(notAFill);  // ignored silently
    EXPECT_EQ(b.Color(), clRed);
}

TEST(FillGeometry, FitSizeKeepingAspect) {
    // In pmNormal the picture keeps its own size. In pmStretch it is scaled by the smaller of the
    // two ratios: 10 x 20 in 100 x 100 scales by 5 to 50 x 100, and 40 x 10 scales by 2.5 to 100 x
    // 25. A zero picture side or a negative area gives 0 x 0.
    struct Case {
        float pw, ph, aw, ah;
        TPictureMode mode;
        float w, h;
    } cases[] = {
        {10, 20, 100, 100, pmNormal, 10, 20},   {10, 20, 100, 100, pmStretch, 50, 100},
        {40, 10, 100, 100, pmStretch, 100, 25}, {0, 10, 100, 100, pmStretch, 0, 0},
        {10, 10, 100, -1, pmNormal, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that every case writes both outputs.
        float w = -1, h = -1;
        FitSizeKeepingAspect(c.pw, c.ph, c.aw, c.ah, c.mode, w, h);
        EXPECT_FLOAT_EQ(w, c.w);
        EXPECT_FLOAT_EQ(h, c.h);
    }
}

}  // namespace

namespace {

// A strip of hardware-panel pieces: a glossy mirrored button, a rounded value box with its
// text, a radial glow, a hatch and the curve view's translucent band fill. Written as a PNG
// for a look (RV350_SHOT_DIR), and probed.
TEST(FillShowcase, PanelPiecesPaintAsAPanel) {
    // Pins a known font file so the text is drawn with it; UnpinFont at the end releases it.
    ASSERT_TRUE(PinFontFile(DefaultTestFontFile()));
    TBitmap bmp(420, 120);
    TCanvas* c = bmp.Canvas();
    c->Brush()->SetColor(0x202020);
    c->FillRect({0, 0, 420, 120});
    {
        // The graphics lives in its own block, so it is destroyed before the bitmap is saved or
        // probed.
        TGPGraphics g(c);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        TGDIPFill button;
        button.SetColor(0xF0D0A0);
        button.SetColorTo(0xC08040);
        button.SetColorMirror(0x804000);
        button.SetColorMirrorTo(0xB06010);
        button.SetGradientMirrorType(gtVertical);
        button.SetBorderColor(0x402000);
        button.SetRounding(8);
        button.SetShadowOffset(3);
        button.SetShadowColor(clBlack);
        button.SetGlow(gmGradient);
        button.Fill(&g, TGPRectF{10, 10, 120, 44});
        TGDIPFill box;
        box.SetColor(0x303030);
        box.SetColorTo(0x101010);
        box.SetBorderColor(0x909090);
        box.SetRounding(6);
        box.Fill(&g, TGPRectF{150, 10, 120, 44});
        TFont f;
        f.SetName("Tahoma");
        f.SetSize(14);
        f.SetColor(0x40FF40);
        TRect tr{170, 20, 270, 50};
        g.DrawText("-12.5dB", -1, tr, f, 0, clNone);
        TGDIPFill glow;
        glow.SetGradientType(gtRadial);
        glow.SetColor(0x0000C0);
        glow.SetColorTo(0x8080FF);
        glow.SetRounding(10);
        glow.Fill(&g, TGPRectF{290, 10, 120, 44});
        TGDIPFill hatch;
        hatch.SetGradientType(gtHatch);
        hatch.SetHatchStyle(HatchStyleSmallCheckerBoard);
        hatch.SetColor(0x606060);
        hatch.SetColorTo(0x404040);
        hatch.Fill(&g, TGPRectF{10, 70, 120, 40});
        // The selected-band fill of a curve view: a translucent grey area under a spline.
        std::vector<TGPPoint> pts;
        for (int i = 0; i <= 40; ++i)
            pts.push_back({150 + i * 6, int(100 - 25 * std::exp(-(i - 20) * (i - 20) / 40.0))});
        TGPGraphicsPath band;
        band.AddCurve(pts.data(), int(pts.size()));
        // This line runs back along the baseline and closes the band under the curve.
        band.AddLine(390.0f, 100.0f, 150.0f, 100.0f);
        TGPSolidBrush fill(ComposeARGB(90, 128, 128, 128));
        TGPPen pen(ComposeARGB(255, 255, 200, 0), 1.5f);
        g.FillPath(&fill, &band);
        g.DrawPath(&pen, &band);
    }
    // The PNG is written only when the variable is set; the probes below run either way.
    if (const char* dir = std::getenv("RV350_SHOT_DIR")) {
        TPngImage png;
        png.Assign(bmp);
        png.SaveToFile(std::string(dir) + "/gdip_panel.png");
    }
    EXPECT_NE(c->Pixels(70, 20), 0x202020);   // the button's upper half
    EXPECT_NE(c->Pixels(210, 50), 0x202020);  // the value box
    EXPECT_EQ(c->Pixels(0, 0), 0x202020);
    UnpinFont();
}

}  // namespace
