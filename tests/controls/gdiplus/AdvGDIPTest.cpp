/*
 * Tests the GDI+-style wrapper layer: colour conversions, per-object status reporting, matrices,
 * brushes of each kind, paths, clipping, decoded images, fonts, string measurement and formatting,
 * texture brushes, and the lending of a device context. Most tests draw into a fresh target of the
 * stated size and compare individual pixels against exact colours or small tolerances. Objects
 * keep the status of their last call: GetLastStatus reports a failure once and then reads Ok,
 * which several tests rely on by checking the status twice. Canvas tests build a graphics on an
 * offset and clipped canvas and check that the canvas's origin and clip survive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "GdipFixture.h"
#include "controls/gdiplus/AdvGDIP.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

namespace {

// Colours are 32-bit ARGB with alpha in the top byte, so a leading 0xFF means fully opaque.
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;
constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kBlack = 0xFF000000;

// TColor keeps red in the low byte while ARGB keeps blue lowest, so conversion swaps the outer
// colour bytes: 0x00FFFFDF becomes 0xFFDFFFFF. The alpha argument goes into the top byte, so 128
// gives 0x80.
TEST(GdipColors, ConvertFrameworkColours) {
    struct Case {
        uint8_t alpha;
        TColor color;
        ARGB want;
    } cases[] = {
        {255, 0x00FFFFDF, 0xFFDFFFFF},  // light yellow
        {255, clNone, 0xFFFFFFFF},      // why callers test for clNone first
        {128, 0x000000FF, 0x80FF0000},  // half-transparent red
        {255, clBtnFace, 0xFFF0F0F0},   // system colours resolve first
    };
    for (const auto& c : cases) EXPECT_EQ(ColorToAlphaARGB(c.alpha, c.color), c.want);
    EXPECT_EQ(ColorToOpaqueARGB(0x00FFFFDF), 0xFFDFFFFFu);
    EXPECT_EQ(ComposeOpaqueARGB(1, 2, 3), 0xFF010203u);
    EXPECT_EQ(ARGBRed(0x80112233), 0x11);
    EXPECT_EQ(ARGBGreen(0x80112233), 0x22);
    EXPECT_EQ(ARGBBlue(0x80112233), 0x33);
}

// The identity matrix inverts fine, but an all-zero matrix is singular, so Invert reports
// InvalidParameter. That failure can be read once through GetLastStatus before it resets to Ok.
TEST(GdipStatus, LastStatusAnswersOnceThenOk) {
    TGPMatrix m;
    EXPECT_EQ(m.Invert(), Ok);
    TGPMatrix singular(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(singular.Invert(), InvalidParameter);
    EXPECT_EQ(singular.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(singular.GetLastStatus(), Ok);
    // A failed matrix answers no clone.
    singular.Invert();
    EXPECT_EQ(singular.Clone(), nullptr);
}

// A default-constructed base brush has no native object and reports NotImplemented.
TEST(GdipStatus, EmptyBrushIsNotImplemented) {
    TGPBrush b;
    EXPECT_EQ(b.Native(), nullptr);
    EXPECT_EQ(b.LastResult(), NotImplemented);
}

// GetBrush returns a new object of the pen's brush kind, owned here through unique_ptr. A solid
// pen yields a solid brush in the pen's colour; a gradient pen yields a linear gradient brush
// whose result is NotImplemented.
TEST(GdipStatus, PenHandsOutItsBrushByKind) {
    TGPPen solid(kRed, 2);
    std::unique_ptr<TGPBrush> b(solid.GetBrush());
    ASSERT_NE(b, nullptr);
    EXPECT_NE(dynamic_cast<TGPSolidBrush*>(b.get()), nullptr);
    ARGB c = 0;
    EXPECT_EQ(static_cast<TGPSolidBrush*>(b.get())->GetColor(c), Ok);
    EXPECT_EQ(c, kRed);
    TGPLinearGradientBrush lg(TGPPointF{0, 0}, TGPPointF{10, 0}, kRed, kBlue);
    TGPPen gradient(&lg, 1);
    std::unique_ptr<TGPBrush> g(gradient.GetBrush());
    ASSERT_NE(dynamic_cast<TGPLinearGradientBrush*>(g.get()), nullptr);
    EXPECT_EQ(g->LastResult(), NotImplemented);
}

// Translate then Reset returns to identity. Rotating by 90 degrees about (10, 10) takes the
// relative vector (10, 0) of point (20, 10) to (0, 10), giving (10, 20) with y pointing down. The
// append form gives the same point because it starts from identity.
TEST(GdipMatrix, ElementsRotateAtAndPoints) {
    TGPMatrix m;
    m.Translate(10, 5);
    EXPECT_FLOAT_EQ(m.OffsetX(), 10);
    EXPECT_FLOAT_EQ(m.OffsetY(), 5);
    m.Reset();
    EXPECT_FLOAT_EQ(m.OffsetX(), 0);
    EXPECT_TRUE(m.IsIdentity());
    // A quarter turn about (10, 10) takes (20, 10) to (10, 20) in y-down coordinates.
    m.RotateAt(90, TGPPointF{10, 10});
    TGPPointF p{20, 10};
    ASSERT_EQ(m.TransformPoints(&p), Ok);
    EXPECT_NEAR(p.X, 10, 1e-4);
    EXPECT_NEAR(p.Y, 20, 1e-4);
    TGPMatrix append;
    append.RotateAt(90, TGPPointF{10, 10}, MatrixOrderAppend);
    TGPPointF q{20, 10};
    append.TransformPoints(&q);
    EXPECT_NEAR(q.X, 10, 1e-4);
    EXPECT_NEAR(q.Y, 20, 1e-4);
    // Prepend applies the operation first: scale then translate.
    TGPMatrix order;
    order.Translate(5, 0);
    order.Scale(2, 2);
    TGPPointF r{1, 1};
    // The default order is prepend, so the scale runs before the translate: (1, 1) scales to (2,
    // 2), then shifts to (7, 2). Appending would instead give (6, 1) and then (12, 2).
    order.TransformPoints(&r);
    EXPECT_FLOAT_EQ(r.X, 7);
    EXPECT_FLOAT_EQ(r.Y, 2);
}

using GdipDraw = GdipTest;

// Without smoothing, a rectangle spanning 2 to 6 covers exactly pixels 2 to 5, so pixels 6 and 1
// stay white.
TEST_F(GdipDraw, SolidRectangleCoversItsPixelsWithoutSmoothing) {
    Make(10, 10);
    TGPSolidBrush b(kRed);
    ASSERT_EQ(g->FillRectangle(&b, 2.0f, 2.0f, 4.0f, 4.0f), Ok);
    EXPECT_EQ(At(2, 2), kRed);
    EXPECT_EQ(At(5, 5), kRed);
    EXPECT_EQ(At(6, 5), kWhite);
    EXPECT_EQ(At(1, 2), kWhite);
}

TEST_F(GdipDraw, SmoothedLineLightsTheRowItsCoordinateNames) {
    // With smoothing on, whole coordinates are pixel centres: y = 3 is row 3, not a seam.
    Make(12, 8);
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    TGPPen pen(kBlack, 1);
    g->DrawLine(&pen, 1, 3, 10, 3);
    // A tolerance of 2 allows slight blending on the lit row, while the rows above and below must
    // stay untouched.
    EXPECT_ARGB_NEAR(At(5, 3), kBlack, 2);
    EXPECT_EQ(At(5, 2), kWhite);
    EXPECT_EQ(At(5, 4), kWhite);
    EXPECT_EQ(g->GetSmoothingMode(), SmoothingModeAntiAlias);
}

TEST_F(GdipDraw, AntialiasedEdgeLiesBetweenTheColours) {
    Make(12, 6);
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    TGPSolidBrush b(kBlack);
    // x from 2.0 to 6.5: pixel 2 is half covered (its centre is on the edge), 3..6 fully.
    g->FillRectangle(&b, 2.0f, 0.0f, 4.5f, 6.0f);
    const ARGB edge = At(2, 3);
    // A red channel between 60 and 200 shows a mix of black and white rather than either extreme.
    EXPECT_GT(ARGBRed(edge), 60);
    EXPECT_LT(ARGBRed(edge), 200);
    EXPECT_EQ(At(4, 3), kBlack);
    EXPECT_EQ(At(8, 3), kWhite);
}

// For each mode, the probe near the brush's start must be within 16 per channel of red and the
// probe near its end within 16 of blue. The backward diagonal starts at the top right, hence
// probes (98, 1) then (1, 98).
TEST_F(GdipDraw, LinearGradientRunsFromFirstToSecondColour) {
    struct Case {
        LinearGradientMode mode;
        int x1, y1, x2, y2;  // probes near the start and the end
    } cases[] = {
        {LinearGradientModeHorizontal, 1, 50, 98, 50},
        {LinearGradientModeVertical, 50, 1, 50, 98},
        {LinearGradientModeForwardDiagonal, 1, 1, 98, 98},
        {LinearGradientModeBackwardDiagonal, 98, 1, 1, 98},
    };
    for (const auto& c : cases) {
        Make(100, 100);
        TGPLinearGradientBrush b(TGPRectF{0, 0, 100, 100}, kRed, kBlue, c.mode);
        ASSERT_EQ(g->FillRectangle(&b, TGPRectF{0, 0, 100, 100}), Ok);
        EXPECT_ARGB_NEAR(At(c.x1, c.y1), kRed, 16) << "mode " << c.mode;
        EXPECT_ARGB_NEAR(At(c.x2, c.y2), kBlue, 16) << "mode " << c.mode;
    }
}

// A stop count of zero is refused. Three stops at 0, 0.5 and 1 put white at x = 50. The 90-degree
// angle constructor runs the gradient downwards: red on the top rows, blue on the bottom.
TEST_F(GdipDraw, LinearGradientPresetBlendsAndAngle) {
    Make(100, 10);
    TGPLinearGradientBrush b(TGPPointF{0, 0}, TGPPointF{100, 0}, kRed, kBlue);
    const ARGB colors[] = {kRed, kWhite, kBlue};
    const float positions[] = {0.0f, 0.5f, 1.0f};
    EXPECT_EQ(b.SetInterpolationColors(colors, positions, 0), InvalidParameter);
    ASSERT_EQ(b.SetInterpolationColors(colors, positions, 3), Ok);
    g->FillRectangle(&b, 0.0f, 0.0f, 100.0f, 10.0f);
    EXPECT_ARGB_NEAR(At(50, 5), kWhite, 8);
    Make(100, 100);
    TGPLinearGradientBrush down(TGPRectF{0, 0, 100, 100}, kRed, kBlue, 90.0f, false);
    g->FillRectangle(&down, 0.0f, 0.0f, 100.0f, 100.0f);
    EXPECT_ARGB_NEAR(At(50, 1), kRed, 8);
    EXPECT_ARGB_NEAR(At(50, 98), kBlue, 8);
}

// One surround colour for the whole outline is accepted. GetSurroundColors, given room for 2,
// lowers room to the 1 colour actually stored.
TEST_F(GdipDraw, PathGradientOnEllipseHasItsCentreColourAtTheCentre) {
    Make(60, 40);
    TGPGraphicsPath path;
    path.AddEllipse(0.0f, 0.0f, 60.0f, 40.0f);
    TGPPathGradientBrush b(&path);
    ASSERT_EQ(b.LastResult(), Ok);
    b.SetCenterColor(kRed);
    int n = 1;
    const ARGB surround[] = {kBlue};
    ASSERT_EQ(b.SetSurroundColors(surround, n), Ok);
    g->FillRectangle(&b, 0.0f, 0.0f, 60.0f, 40.0f);
    EXPECT_ARGB_NEAR(At(30, 20), kRed, 16);
    // Near the outline the surround colour dominates; outside the ellipse nothing is painted.
    EXPECT_GT(ARGBBlue(At(2, 20)), 180);
    EXPECT_EQ(At(1, 1), kWhite);
    ARGB got[2] = {};
    int room = 2;
    EXPECT_EQ(b.GetSurroundColors(got, room), Ok);
    EXPECT_EQ(room, 1);
    EXPECT_EQ(got[0], kBlue);
}

// For a triangle, the centre point is moved to (20, 27) and must show red there. Blue dominates
// just inside the base at y = 38, and (2, 2) lies outside the triangle and stays white.
TEST_F(GdipDraw, PathGradientOnAnyPathRampsFromOutlineToCentre) {
    Make(40, 40);
    TGPGraphicsPath path;
    const TGPPointF tri[] = {{20, 0}, {40, 40}, {0, 40}};
    path.AddPolygon(tri, 3);
    TGPPathGradientBrush b(&path);
    b.SetCenterColor(kRed);
    b.SetCenterPoint(TGPPointF{20, 27});
    int n = 1;
    const ARGB surround[] = {kBlue};
    b.SetSurroundColors(surround, n);
    g->FillPath(&b, &path);
    EXPECT_ARGB_NEAR(At(20, 27), kRed, 30);
    EXPECT_GT(ARGBBlue(At(20, 38)), 150);
    EXPECT_EQ(At(2, 2), kWhite);
}

// Each style row is one byte covering eight pixels with the most significant bit leftmost,
// repeating every 8 pixels on both axes. Pixel x tests bit 0x80 >> (x % 8), so x = 9 tests 0x40.
// For the cross style, row 0 is fully set and row 3 sets only the leftmost bit.
TEST_F(GdipDraw, HatchFollowsItsEightByEightPattern) {
    Make(16, 16);
    TGPHatchBrush b(HatchStyleCross, kBlack, kWhite);
    EXPECT_EQ(b.GetHatchStyle(), HatchStyleCross);
    g->FillRectangle(&b, 0.0f, 0.0f, 16.0f, 16.0f);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool fore = (GdipHatchPatternRow(HatchStyleCross, y) & (0x80 >> (x % 8))) != 0;
            ASSERT_EQ(At(x, y), fore ? kBlack : kWhite) << x << "," << y;
        }
    }
    EXPECT_EQ(GdipHatchPatternRow(HatchStyleCross, 0), 0xFF);
    EXPECT_EQ(GdipHatchPatternRow(HatchStyleCross, 3), 0x80);
    // Every style has a pattern and none is blank.
    for (int s = 0; s < HatchStyleTotal; ++s) {
        // Set bits over eight rows of eight range from 0 to 64, so the strict bounds reject both
        // blank and solid patterns.
        int bits = 0;
        for (int r = 0; r < 8; ++r)
            bits += __builtin_popcount(GdipHatchPatternRow(HatchStyle(s), r));
        EXPECT_GT(bits, 0) << "style " << s;
        EXPECT_LT(bits, 64) << "style " << s;
    }
}

// The circle clip keeps the corner white. After ResetClip, a full-size region minus the inner 20 x
// 20 square lets blue cover the border but not the earlier red at the centre.
TEST_F(GdipDraw, ClipByPathAndRegionKeepsPaintInside) {
    Make(40, 40);
    TGPGraphicsPath circle;
    circle.AddEllipse(0.0f, 0.0f, 40.0f, 40.0f);
    g->SetClip(&circle);
    TGPSolidBrush b(kRed);
    g->FillRectangle(&b, 0.0f, 0.0f, 40.0f, 40.0f);
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(At(1, 1), kWhite);
    g->ResetClip();
    TGPRegion region(TGPRectF{0, 0, 40, 40});
    TGPGraphicsPath hole;
    hole.AddRectangle(TGPRectF{10, 10, 20, 20});
    region.Exclude(&hole);
    g->SetClip(&region);
    TGPSolidBrush blue(kBlue);
    g->FillRectangle(&blue, 0.0f, 0.0f, 40.0f, 40.0f);
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(At(1, 1), kBlue);
}

// A polygon is filled as the closed path of its corners, whatever the corners, the fill mode,
// the smoothing, the brush and the clip.
TEST_F(GdipDraw, APolygonFillsAsThePathOfItsCorners) {
    // The fixed seed makes the polygons the same on every run. Coordinates step by 1/8 from -2 up
    // to range - 2.125, so some corners fall outside the 50 x 42 bitmaps.
    std::mt19937 random(11);
    auto coordinate = [&](int range) { return float(random() % (range * 8)) / 8.0f - 2.0f; };
    std::vector<std::vector<TGPPointF>> polygons;
    for (int count : {3, 4, 7, 12, 40}) {
        std::vector<TGPPointF> p;
        for (int i = 0; i < count; ++i) p.push_back({coordinate(52), coordinate(44)});
        polygons.push_back(p);
    }
    // A band's area: a dense curve with repeated corners, closed along the bottom.
    std::vector<TGPPointF> band;
    // 3001 samples over x from 0 to 48 trace a dip that bottoms at y = 8.5 for x = 20. Rounding to
    // whole rows plus 0.5 makes many neighbouring corners share one y, and the last two points
    // close the shape along y = 40.
    for (int i = 0; i <= 3000; ++i) {
        const float x = i * 48.0f / 3000;
        band.push_back({x, std::round(30 - 22 * std::exp(-(x - 20) * (x - 20) / 60)) + 0.5f});
    }
    band.push_back({48, 40});
    band.push_back({0, 40});
    polygons.push_back(band);
    TGPSolidBrush veil(0x1E808080);
    TGPLinearGradientBrush ramp(TGPRectF{0, 0, 48, 40}, 0xFF2040F0, 0x80F04020,
                                LinearGradientModeForwardDiagonal);
    TGPGraphicsPath lens;
    lens.AddEllipse(4.0f, 2.0f, 40.0f, 34.0f);
    // Each of the 6 polygons is drawn under 2 fill modes, 2 smoothing modes, 2 brushes and clip
    // off or on, 96 cases in all. Every case is drawn once by FillPolygon and once by FillPath on
    // a path with the same fill mode, and the two bitmaps must match pixel for pixel.
    for (size_t k = 0; k < polygons.size(); ++k)
        for (FillMode mode : {FillModeAlternate, FillModeWinding})
            for (int smoothing : {SmoothingModeNone, SmoothingModeAntiAlias})
                for (const TGPBrush* brush :
                     {static_cast<const TGPBrush*>(&veil), static_cast<const TGPBrush*>(&ramp)})
                    for (bool clipped : {false, true}) {
                        SCOPED_TRACE(testing::Message()
                                     << "polygon " << k << " mode " << mode << " smoothing "
                                     << smoothing << (brush == &veil ? " veil" : " ramp")
                                     << (clipped ? " clipped" : ""));
                        std::vector<TGPPointF>& corners = polygons[k];
                        TGPBitmap asPolygon(50, 42), asPath(50, 42);
                        for (TGPBitmap* b : {&asPolygon, &asPath}) {
                            // Both bitmaps get the same background, smoothing and clip, so only
                            // the fill call differs between them.
                            TGPGraphics graphics(b);
                            graphics.Clear(0xFF30A060);
                            graphics.SetSmoothingMode(smoothing);
                            if (clipped) graphics.SetClip(&lens);
                            if (b == &asPolygon) {
                                ASSERT_EQ(graphics.FillPolygon(brush, corners.data(),
                                                               int(corners.size()), mode),
                                          Ok);
                            } else {
                                TGPGraphicsPath path(mode);
                                path.AddPolygon(corners.data(), int(corners.size()));
                                ASSERT_EQ(graphics.FillPath(brush, &path), Ok);
                            }
                        }
                        for (int y = 0; y < 42; ++y)
                            for (int x = 0; x < 50; ++x) {
                                ARGB a = 0, b = 0;
                                asPolygon.GetPixel(x, y, a);
                                asPath.GetPixel(x, y, b);
                                ASSERT_EQ(Hex(a), Hex(b)) << x << "," << y;
                            }
                    }
}

// A clip path's edge is smoothed as the graphics smooths its drawing, and hard when it does not.
TEST_F(GdipDraw, AClipPathsEdgeFollowsTheSmoothing) {
    // Smoothing is set after the clip, yet the clip's edge still follows it. With antialiasing,
    // more than 20 pixels mix red and white; without it, every pixel is pure red or pure white.
    for (int smoothing : {SmoothingModeNone, SmoothingModeAntiAlias}) {
        SCOPED_TRACE(testing::Message() << "smoothing " << smoothing);
        Make(40, 40);
        TGPGraphicsPath circle;
        circle.AddEllipse(3.0f, 3.0f, 33.0f, 33.0f);
        g->SetClip(&circle);
        g->SetSmoothingMode(smoothing);
        TGPSolidBrush red(kRed);
        g->FillRectangle(&red, 0.0f, 0.0f, 40.0f, 40.0f);
        int blended = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (At(x, y) != kRed && At(x, y) != kWhite) ++blended;
        if (smoothing == SmoothingModeAntiAlias)
            EXPECT_GT(blended, 20);
        else
            EXPECT_EQ(blended, 0);
        EXPECT_EQ(At(20, 20), kRed);
        EXPECT_EQ(At(4, 4), kWhite);
    }
}

// Four quarter arcs of radius 5 in the corners of a 40 x 30 box are joined by the path's
// connecting lines and then closed, giving a rounded rectangle.
TEST_F(GdipDraw, RoundedPathOfArcsAndLinesFills) {
    Make(40, 30);
    TGPGraphicsPath path;
    path.AddArc(0.0f, 0.0f, 10.0f, 10.0f, 180, 90);
    path.AddArc(30.0f, 0.0f, 10.0f, 10.0f, 270, 90);
    path.AddArc(30.0f, 20.0f, 10.0f, 10.0f, 0, 90);
    path.AddArc(0.0f, 20.0f, 10.0f, 10.0f, 90, 90);
    path.CloseFigure();
    TGPSolidBrush b(kBlack);
    g->FillPath(&b, &path);
    EXPECT_EQ(At(20, 15), kBlack);
    EXPECT_EQ(At(20, 1), kBlack);
    EXPECT_EQ(At(0, 0), kWhite);  // the rounded corner leaves the corner pixel out
    // A zero-sized arc adds nothing and records its failure.
    const int before = path.GetPointCount();
    EXPECT_EQ(path.AddArc(0.0f, 0.0f, 0.0f, 10.0f, 0, 90), InvalidParameter);
    EXPECT_EQ(path.GetPointCount(), before);
}

// A cardinal curve through three points stores exactly those 3 points. Its stroke darkens the apex
// (20, 5), while (20, 20) below it stays white.
TEST_F(GdipDraw, CardinalCurvePassesThroughItsPoints) {
    Make(40, 40);
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    TGPGraphicsPath path;
    const TGPPoint pts[] = {{2, 30}, {20, 5}, {38, 30}};
    ASSERT_EQ(path.AddCurve(pts, 3), Ok);
    EXPECT_EQ(path.GetPointCount(), 3);
    TGPPen pen(kBlack, 1);
    g->DrawPath(&pen, &path);
    EXPECT_LT(ARGBRed(At(20, 5)), 100);
    EXPECT_EQ(At(20, 20), kWhite);
}

// With the same low and high colour, the key covers only pure white. The picture's white border
// therefore leaves the blue target showing, and the red centre lands at (1, 1).
TEST_F(GdipDraw, ColourKeyLeavesKeyedPixelsOut) {
    // A 4x4 picture: white with a red centre, keyed on white, over blue.
    TGPBitmap pic(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pic.SetPixel(x, y, (x == 1 || x == 2) && y == 1 ? kRed : kWhite);
    Make(8, 8, kBlue);
    TGPImageAttributes attr;
    attr.SetColorKey(kWhite, kWhite);
    ASSERT_EQ(g->DrawImage(&pic, TGPRectF{0, 0, 4, 4}, 0, 0, 4, 4, UnitPixel, &attr), Ok);
    EXPECT_EQ(At(1, 1), kRed);
    EXPECT_EQ(At(0, 0), kBlue);
    EXPECT_EQ(At(3, 3), kBlue);
    // Without the key the white lands.
    g->DrawImage(&pic, TGPRectF{4, 4, 4, 4}, 0, 0, 4, 4, UnitPixel, nullptr);
    EXPECT_EQ(At(4, 4), kWhite);
}

// No sample is a complete picture. Each must leave no native image, zero width and an undefined
// format, and the checks after the loop pin the exact status for empty and for unrecognised input.
TEST(GdipImage, MalformedBytesAreRefusedWithAClearStatus) {
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {'B', 'M', 1, 2, 3},
        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0},
        {0xFF, 0xD8, 0xFF},
        {'G', 'I', 'F', '8', '9', 'a'},
    };
    for (const auto& bytes : bad) {
        TGPImage img(bytes);
        EXPECT_NE(img.LastResult(), Ok);
        EXPECT_EQ(img.Native(), nullptr);
        EXPECT_EQ(img.GetWidth(), 0u);
        EXPECT_EQ(img.GetFormat(), ifUndefined);
    }
    TGPImage empty(std::span<const uint8_t>{});
    EXPECT_EQ(empty.LastResult(), InvalidParameter);
    TGPImage junk(std::vector<uint8_t>{'x', 'y', 'z'});
    EXPECT_EQ(junk.LastResult(), UnknownImageFormat);
}

// A 3 x 2 bitmap, saved and decoded again, reads back as a 24-bit BMP without alpha, with the red
// pixel at (0, 1) as opaque red. A pixel outside the picture gives InvalidParameter.
TEST(GdipImage, DecodedBitmapReportsFormatSizeAndPixels) {
    TBitmap b(3, 2);
    b.Canvas()->SetPixels(0, 1, clRed);
    const std::vector<uint8_t> bytes = b.SaveToBytes();
    TGPBitmap img(bytes);
    ASSERT_EQ(img.LastResult(), Ok);
    EXPECT_EQ(img.GetFormat(), ifBMP);
    EXPECT_EQ(img.GetWidth(), 3u);
    EXPECT_EQ(img.GetHeight(), 2u);
    EXPECT_EQ(img.GetPixelDepth(), 24);
    EXPECT_FALSE(img.HasAlphaChannel());
    ARGB c = 0;
    EXPECT_EQ(img.GetPixel(0, 1, c), Ok);
    EXPECT_EQ(c, kRed);
    EXPECT_EQ(img.GetPixel(5, 5, c), InvalidParameter);
}

using GdipText = GdipTest;

// A missing family reports FontFamilyNotFound, yet a font made from that name still succeeds and
// keeps its size. GenericSansSerif compares equal across calls.
TEST_F(GdipText, MissingFamilyIsNotFoundAndFontsFallBack) {
    TGPFontFamily missing("No Such Face 4711");
    EXPECT_EQ(missing.LastResult(), FontFamilyNotFound);
    EXPECT_FALSE(missing.IsAvailable());
    TGPFont font("No Such Face 4711", 10);
    EXPECT_EQ(font.LastResult(), Ok);
    EXPECT_FLOAT_EQ(font.GetSize(), 10);
    TGPFontFamily tahoma("Tahoma");
    EXPECT_EQ(tahoma.LastResult(), Ok);
    EXPECT_EQ(TGPFontFamily::GenericSansSerif(), TGPFontFamily::GenericSansSerif());
}

// An unknown face name still yields a font with status Ok, size 14 and style value 7 from the four
// style flags set.
TEST_F(GdipText, MakeFontCarriesStyleAndSizeAndFallsBackToArial) {
    Make(10, 10);
    TFont f;
    f.SetName("No Such Face 4711");
    f.SetSize(14);
    f.SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
    std::unique_ptr<TGPFont> gp(g->MakeFont(f));
    EXPECT_EQ(gp->LastResult(), Ok);
    EXPECT_EQ(gp->GetStyle(), 7);
    EXPECT_FLOAT_EQ(gp->GetSize(), 14);
}

// Two W's minus one W leaves one advance, and one W minus that advance leaves only the box
// padding. That padding must equal 2 x 12 x kStringPadEm for the 12-pixel font. A length of 1000
// is clamped to the 2 characters, and a length of 1 measures just "W".
TEST_F(GdipText, MeasuredBoxCarriesTheDocumentedPadding) {
    Make(200, 40);
    TGPFont font("Tahoma", 12, 0, UnitPixel);
    TGPRectF one, two, whole, clamped;
    ASSERT_EQ(g->MeasureString(u"W", -1, &font, TGPRectF{}, one), Ok);
    g->MeasureString(u"WW", -1, &font, TGPRectF{}, two);
    // The padding is on the box, not on each character: one more W adds one advance.
    const float advance = two.Width - one.Width;
    EXPECT_NEAR(one.Width - advance, 2 * 12 * kStringPadEm, 0.01);
    // A length beyond the text takes the whole text; a shorter one a part of it.
    g->MeasureString(u"WW", 1000, &font, TGPRectF{}, clamped);
    EXPECT_FLOAT_EQ(clamped.Width, two.Width);
    g->MeasureString(u"WW", 1, &font, TGPRectF{}, whole);
    EXPECT_FLOAT_EQ(whole.Width, one.Width);
}

// Every dark pixel of the drawn text must fall inside the box that MeasureString gave for the same
// origin (10, 5). Column 10, the box's left edge, must stay white in every row.
TEST_F(GdipText, DrawnGlyphsStayInsideTheMeasuredBox) {
    Make(120, 30);
    TGPFont font("Tahoma", 14, 0, UnitPixel);
    TGPSolidBrush black(kBlack);
    TGPRectF box;
    g->MeasureString(u"Hello", -1, &font, TGPRectF{10, 5, 0, 0}, box);
    ASSERT_EQ(g->DrawString(u"Hello", -1, &font, TGPPointF{10, 5}, &black), Ok);
    int inside = 0, outside = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            const bool ink = ARGBRed(At(x, y)) < 128;
            const bool in =
                x >= box.X && x < box.X + box.Width && y >= box.Y && y < box.Y + box.Height;
            (in ? inside : outside) += ink;
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    // The padding is blank on the left: no ink in the first pad of the box.
    for (int y = 0; y < 30; ++y) EXPECT_EQ(At(10, y), kWhite);
}

// The DT_CALCRECT call only measures: it sets r.Right to the width of "Gaini" less 6, rounded to
// nearest, and returns the height it also stores in r.Bottom.
TEST_F(GdipText, DrawTextMeasuresWithTheShrinkAndTheTrailingSpace) {
    Make(200, 40);
    TFont f;
    f.SetName("Tahoma");
    f.SetSize(14);
    TGPFont gp("Tahoma", 14);
    TGPRectF box;
    // The trailing space is measured as an "i" in its place.
    g->MeasureString(u"Gaini", -1, &gp, TGPRectF{0, 0, 1000, 20}, box);
    TRect r{0, 0, 0, 20};
    const int h = g->DrawText("Gain ", -1, r, f, DT_CALCRECT, clNone);
    EXPECT_EQ(r.Right, int(std::nearbyint(box.Width - 6)));
    EXPECT_EQ(h, r.Bottom);
    // Nothing was drawn while measuring.
    for (int x = 0; x < 200; x += 3) EXPECT_EQ(At(x, 10), kWhite);
    // Drawing leaves the rectangle and answers its height.
    TRect d{2, 2, 150, 30};
    // Without DT_CALCRECT, the rectangle keeps its right edge at 150 and the call returns 28 as
    // the height.
    EXPECT_EQ(g->DrawText("Gain", -1, d, f, 0, clNone), 28);
    EXPECT_EQ(d.Right, 150);
}

// TextWidth and TextHeight equal the box measured with the same font, rounded to nearest, in a
// layout large enough that nothing wraps.
TEST_F(GdipText, TextWidthAndHeightRoundTheMeasuredBox) {
    Make(10, 10);
    TFont f;
    f.SetName("Tahoma");
    std::unique_ptr<TGPFont> gp(g->MakeFont(f));
    TGPRectF box;
    g->MeasureString(u"Level", -1, gp.get(), TGPRectF{0, 0, 10000, 10000}, box);
    EXPECT_EQ(g->TextWidth("Level", f), int(std::nearbyint(box.Width)));
    EXPECT_EQ(g->TextHeight("Level", f), int(std::nearbyint(box.Height)));
}

// A white 20 x 20 canvas whose origin is moved to (5, 5) and whose drawing is clipped to the
// 10 x 10 square there.
TCanvas* OffsetAndClipped(TBitmap& bmp) {
    TCanvas* c = bmp.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect({0, 0, 20, 20});
    // The origin moves before the clip is set, so the clip rectangle {0, 0, 10, 10} covers device
    // pixels 5..14 on each axis.
    c->SetViewportOrg(5, 5);
    c->IntersectClipRect({0, 0, 10, 10});
    return c;
}

// The graphics is destroyed at the end of the block, and its 20 x 20 fill must land only on device
// pixels 5..14 because the canvas's origin and clip are honoured.
TEST(GdipCanvas, GraphicsOnACanvasKeepsItsOriginAndClip) {
    TBitmap bmp(20, 20);
    TCanvas* c = OffsetAndClipped(bmp);
    {
        TGPGraphics g(c);
        ASSERT_EQ(g.LastResult(), Ok);
        TGPSolidBrush b(kRed);
        g.FillRectangle(&b, 0.0f, 0.0f, 20.0f, 20.0f);
    }
    // Origin and clip are reset so that Pixels reads in device coordinates across the whole
    // bitmap.
    c->SetViewportOrg(0, 0);
    c->ClearClip();
    EXPECT_EQ(c->Pixels(4, 4), clWhite);
    EXPECT_EQ(c->Pixels(5, 5), clRed);
    EXPECT_EQ(c->Pixels(14, 14), clRed);
    EXPECT_EQ(c->Pixels(15, 15), clWhite);
}

}  // namespace

namespace {

// An out-of-range alignment is refused with InvalidParameter, readable once through GetLastStatus.
// Centre and far alignment in a 100 x 40 layout put the text at x = (100 - w) / 2 and y = 40 - h,
// where w and h come from an unformatted measurement, and the width is unchanged. A copy keeps the
// line alignment, while copying from null leaves no native object and a non-Ok status.
TEST_F(GdipText, StringFormatAlignsInTheLayoutAndKeepsItsStatus) {
    Make(100, 40);
    TGPFont font("Tahoma", 12, 0, UnitPixel);
    TGPStringFormat format;
    EXPECT_EQ(format.SetAlignment(StringAlignmentCenter), Ok);
    format.SetLineAlignment(StringAlignmentFar);
    EXPECT_EQ(format.GetAlignment(), StringAlignmentCenter);
    EXPECT_EQ(format.SetAlignment(StringAlignment(7)), InvalidParameter);
    EXPECT_EQ(format.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(format.GetLastStatus(), Ok);
    TGPRectF free, placed;
    g->MeasureString(u"ab", -1, &font, TGPRectF{}, nullptr, free);
    g->MeasureString(u"ab", -1, &font, TGPRectF{0, 0, 100, 40}, &format, placed);
    EXPECT_NEAR(placed.X, (100 - free.Width) / 2, 0.01);
    EXPECT_NEAR(placed.Y, 40 - free.Height, 0.01);
    EXPECT_FLOAT_EQ(placed.Width, free.Width);
    TGPStringFormat copy(&format);
    EXPECT_EQ(copy.GetLineAlignment(), StringAlignmentFar);
    TGPStringFormat none(static_cast<const TGPStringFormat*>(nullptr));
    EXPECT_EQ(none.Native(), nullptr);
    EXPECT_NE(none.GetLastStatus(), Ok);
}

// With HotkeyPrefixShow the ampersand is not measured, so "&Gain" is exactly as wide as "Gain".
TEST_F(GdipText, HotkeyPrefixHidesTheAmpersand) {
    Make(100, 40);
    TGPFont font("Tahoma", 12, 0, UnitPixel);
    TGPStringFormat shown;
    shown.SetHotkeyPrefix(HotkeyPrefixShow);
    TGPRectF withPrefix, plain;
    g->MeasureString(u"&Gain", -1, &font, TGPRectF{}, &shown, withPrefix);
    g->MeasureString(u"Gain", -1, &font, TGPRectF{}, nullptr, plain);
    EXPECT_FLOAT_EQ(withPrefix.Width, plain.Width);
}

}  // namespace

namespace {

// A 2-pixel red-blue picture is filled over 8 pixels. Tiling repeats red, blue. Flipping in x
// mirrors every other tile, so x = 2 reads blue and x = 6 blue again. Clamping paints the picture
// once and leaves the rest of the white target alone.
TEST_F(GdipDraw, TextureWrapModesTileFlipOrClamp) {
    // A 2 x 1 picture: red then blue.
    TGPBitmap pic(2, 1);
    pic.SetPixel(0, 0, kRed);
    pic.SetPixel(1, 0, kBlue);
    struct Case {
        WrapMode mode;
        ARGB at2, at3, at6;  // pixels of row 0 at x = 2, 3 and 6
    } cases[] = {
        {WrapModeTile, kRed, kBlue, kRed},
        {WrapModeTileFlipX, kBlue, kRed, kBlue},
        {WrapModeClamp, kWhite, kWhite, kWhite},
    };
    for (const auto& c : cases) {
        Make(8, 2);
        TGPTextureBrush b(&pic, c.mode);
        g->FillRectangle(&b, 0.0f, 0.0f, 8.0f, 2.0f);
        EXPECT_EQ(At(0, 0), kRed) << c.mode;
        EXPECT_EQ(At(2, 0), c.at2) << c.mode;
        EXPECT_EQ(At(3, 0), c.at3) << c.mode;
        EXPECT_EQ(At(6, 0), c.at6) << c.mode;
    }
}

}  // namespace

namespace {

// Each constructor form is given the sub-rectangle starting at x = 1 with width 2, so it tiles
// green then blue across six pixels: even x green, odd x blue. The forms given attributes instead
// of a mode must still report the tile wrap mode.
TEST_F(GdipDraw, EveryTextureFormTilesThePartOfThePictureItNames) {
    // A 4 x 1 picture: red, green, blue, black; each form takes its middle two pixels.
    constexpr ARGB kGreen = 0xFF00FF00;
    TGPBitmap pic(4, 1);
    const ARGB row[] = {kRed, kGreen, kBlue, kBlack};
    for (int x = 0; x < 4; ++x) pic.SetPixel(x, 0, row[x]);
    TGPImageAttributes none;
    const struct Case {
        const char* form;
        std::function<std::unique_ptr<TGPTextureBrush>()> make;
    } cases[] = {
        {"float rectangle",
         [&] {
             return std::make_unique<TGPTextureBrush>(&pic, WrapModeTile, TGPRectF{1, 0, 2, 1});
         }},
        {"four floats",
         [&] {
             return std::make_unique<TGPTextureBrush>(&pic, WrapModeTile, 1.0f, 0.0f, 2.0f, 1.0f);
         }},
        {"integer rectangle",
         [&] {
             return std::make_unique<TGPTextureBrush>(&pic, WrapModeTile, TGPRect{1, 0, 2, 1});
         }},
        {"four integers",
         [&] { return std::make_unique<TGPTextureBrush>(&pic, WrapModeTile, 1, 0, 2, 1); }},
        {"float rectangle with attributes",
         [&] {
             return std::make_unique<TGPTextureBrush>(&pic, TGPRectF{1, 0, 2, 1}, &none);
         }},
        {"integer rectangle with attributes",
         [&] {
             return std::make_unique<TGPTextureBrush>(&pic, TGPRect{1, 0, 2, 1}, &none);
         }},
        {"integer rectangle without attributes",
         [&] {
             return std::make_unique<TGPTextureBrush>(&pic, TGPRect{1, 0, 2, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Make(6, 1);
        const auto brush = c.make();
        ASSERT_EQ(brush->LastResult(), Ok);
        EXPECT_EQ(brush->GetWrapMode(), WrapModeTile);
        g->FillRectangle(brush.get(), 0, 0, 6, 1);
        for (int x = 0; x < 6; ++x) EXPECT_EQ(Hex(At(x, 0)), Hex(x % 2 ? kBlue : kGreen)) << x;
    }
}

// The remap table turns red into blue in the brush's picture, so the 2-pixel tile repeats as blue,
// white over the black target.
TEST_F(GdipDraw, TextureWithAttributesOnAnIntegerRectangleTakesTheAdjustedColours) {
    TGPBitmap pic(2, 1);
    pic.SetPixel(0, 0, kRed);
    pic.SetPixel(1, 0, kWhite);
    TGPImageAttributes a;
    const ColorMap redToBlue{kRed, kBlue};
    a.SetRemapTable(1, &redToBlue);
    Make(4, 1, kBlack);
    TGPTextureBrush brush(&pic, TGPRect{0, 0, 2, 1}, &a);
    ASSERT_EQ(brush.LastResult(), Ok);
    g->FillRectangle(&brush, 0, 0, 4, 1);
    EXPECT_EQ(Hex(At(0, 0)), Hex(kBlue));
    EXPECT_EQ(Hex(At(1, 0)), Hex(kWhite));
    EXPECT_EQ(Hex(At(2, 0)), Hex(kBlue));
}

}  // namespace

namespace {

// Drawing through the device context lands where the graphics draws, in the target's own
// coordinates whatever the graphics' transform; while it is out the graphics is busy.
TEST_F(GdipDraw, DeviceContextDrawsOnTheImageAndHoldsTheGraphicsUntilReleased) {
    // While a context is lent, a second GetHDC and any drawing on the graphics answer ObjectBusy,
    // and only the lent context can be released. The context ignores the (5, 5) translation, so
    // its blue fill lands at the origin, while the later red fill is shifted to pixels 5 and 6.
    Make(10, 10);
    TGPMatrix shift;
    shift.Translate(5, 5);
    ASSERT_EQ(g->SetTransform(&shift), Ok);
    TCanvas* dc = nullptr;
    ASSERT_EQ(g->GetHDC(dc), Ok);
    ASSERT_NE(dc, nullptr);
    TCanvas* second = nullptr;
    EXPECT_EQ(g->GetHDC(second), ObjectBusy) << "one context at a time";
    EXPECT_EQ(second, nullptr);
    TGPSolidBrush red(kRed);
    EXPECT_EQ(g->FillRectangle(&red, 0.0f, 0.0f, 2.0f, 2.0f), ObjectBusy);
    dc->Brush()->SetColor(clBlue);
    dc->FillRect({0, 0, 2, 2});
    TCanvas other;
    EXPECT_EQ(g->ReleaseHDC(&other), InvalidParameter) << "only the context lent";
    EXPECT_EQ(g->ReleaseHDC(dc), Ok);
    // The graphics draws again, with its own transform.
    EXPECT_EQ(g->FillRectangle(&red, 0.0f, 0.0f, 2.0f, 2.0f), Ok);
    EXPECT_EQ(Hex(At(0, 0)), Hex(kBlue));
    EXPECT_EQ(Hex(At(1, 1)), Hex(kBlue));
    EXPECT_EQ(Hex(At(2, 2)), Hex(kWhite));
    EXPECT_EQ(Hex(At(5, 5)), Hex(kRed));
    EXPECT_EQ(Hex(At(6, 6)), Hex(kRed));
}

// Even with a 3x scale on the graphics, the lent context draws in the canvas's own space. Its lime
// fill is neither scaled nor allowed past the canvas clip, so it covers device pixels 5..14 only.
TEST(GdipCanvas, DeviceContextOfACanvasGraphicsKeepsTheCanvasOriginAndClip) {
    TBitmap bmp(20, 20);
    TCanvas* c = OffsetAndClipped(bmp);
    {
        TGPGraphics g(c);
        ASSERT_EQ(g.LastResult(), Ok);
        TGPMatrix grow;
        grow.Scale(3, 3);
        ASSERT_EQ(g.SetTransform(&grow), Ok);
        TCanvas* dc = nullptr;
        ASSERT_EQ(g.GetHDC(dc), Ok);
        dc->Brush()->SetColor(clLime);
        dc->FillRect({0, 0, 20, 20});
        EXPECT_EQ(g.ReleaseHDC(dc), Ok);
    }
    c->SetViewportOrg(0, 0);
    c->ClearClip();
    EXPECT_EQ(c->Pixels(4, 4), clWhite);
    EXPECT_EQ(c->Pixels(5, 5), clLime);
    EXPECT_EQ(c->Pixels(14, 14), clLime);
    EXPECT_EQ(c->Pixels(15, 15), clWhite);
}

}  // namespace
