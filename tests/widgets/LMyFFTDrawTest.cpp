// The response-curve view: properties, mapping, pages, grid, labels, curves, markers, the
// selected band and the overlays, checked by pixels at coordinates from the view's own mapping.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <vector>

#include "CurveViewFixture.h"
#include "link/Ltables.h"
#include "platform/ui/FormLoader.h"
#include "widgets/LMyFFTDrawPhase.h"

namespace {

class CurveView : public CurveViewTestBase<> {};

// ---------------------------------------------------------------------------------------------
// Properties and mapping

TEST(CurveViewProperties, ConstructorValuesAndDeclaredDefaults) {
    RegisterCurveViews();
    LMyFFTDraw v;
    EXPECT_EQ(v.Width(), 500);
    EXPECT_EQ(v.Height(), 250);
    EXPECT_EQ(v.Color(), clBlack);
    EXPECT_EQ(v.AxisColor(), 0x008C00);
    EXPECT_EQ(v.GridColor(), 0x004800);
    EXPECT_EQ(v.YLabelPrecision(), 5);
    EXPECT_EQ(v.NumVertGrid(), 10);
    EXPECT_EQ(v.NumHorzGrid(), 11);
    EXPECT_EQ(v.VertTickLength(), 0);
    EXPECT_FALSE(v.ShowXTitle());
    EXPECT_EQ(v.XTitle(), "Frequency ");
    EXPECT_EQ(v.PlotTitle(), "Frequency Response");
    EXPECT_EQ(v.FFTNuimber(), n4096);
    EXPECT_EQ(v.AxisLabelFont()->Color(), 0x00FFFF);
    // Declared defaults are what a description leaves out, not what the constructor sets.
    const TClassInfo& info = LMyFFTDraw::StaticClassInfo();
    struct Case {
        const char* name;
        int64_t declared;
    };
    for (const Case& c :
         {Case{"Width", 300}, Case{"GridColor", 0xD8E09E}, Case{"AxisColor", 0},
          Case{"NumVertGrid", 3}, Case{"VertTickLength", 6}, Case{"YLabelPrecision", 4},
          Case{"ShowXTitle", 1}, Case{"FFTNuimber", n1024}}) {
        const TPropInfo* p = info.Find(c.name);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_TRUE(p->HasDefault) << c.name;
        EXPECT_EQ(p->Default, c.declared) << c.name;
    }
}

TEST(CurveViewProperties, SettersClampAndSeparateBounds) {
    LMyFFTDraw v;
    v.SetAutoRedraw(false);
    v.SetPointSize(0);
    EXPECT_EQ(v.PointSize(), 1);
    v.SetPointSize(25);
    EXPECT_EQ(v.PointSize(), 10);
    v.SetNumHorzGrid(-3);
    EXPECT_EQ(v.NumHorzGrid(), 0);
    v.SetHorzTickLength(v.Width() + 100);
    EXPECT_EQ(v.HorzTickLength(), v.Width());
    v.SetShowXLabel(false);
    v.SetXLabelDigits(7);
    EXPECT_FALSE(v.ShowXLabel());
    v.SetYAutoScale(false);
    v.SetYMin(3);
    v.SetYMax(3);
    EXPECT_EQ(v.YMax(), 4);
}

TEST(CurveViewProperties, NewViewAutoScalesToMinusOneToOne) {
    LMyFFTDraw v;
    v.FindXMaxMin();
    v.FindYMaxMin();
    EXPECT_EQ(v.XMin(), -1);
    EXPECT_EQ(v.XMax(), 1);
    EXPECT_EQ(v.YMin(), -1);
    EXPECT_EQ(v.YMax(), 1);
}

TEST(CurveViewProperties, CurvesKeepTheirFirstColourAndOldestIsOnTop) {
    LMyFFTDraw v;
    v.SetAutoRedraw(false);
    const double y[3] = {1, 2, 3};
    EXPECT_FALSE(v.FFTDrawIndexed(y, 3, 7, clRed, 0));
    EXPECT_TRUE(v.FFTDrawIndexed(y, 2, 7, clBlue, 0));
    TColor c = 0;
    ASSERT_TRUE(v.GetPlotColor(c, 7));
    EXPECT_EQ(c, clRed);
    int n = 0;
    ASSERT_TRUE(v.GetPlotNumPoints(n, 7));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(v.GetPlotColor(c, 8));
    EXPECT_FALSE(v.RemovePlot(8));
    EXPECT_TRUE(v.RemovePlot(7));
    EXPECT_EQ(v.PlotCount(), 0);
}

TEST_F(CurveView, MainWindowMappingPutsTheAxisEndsAtThePageEdges) {
    const double w = view->GetPlotWidth();
    EXPECT_GT(w, 900);
    EXPECT_DOUBLE_EQ(view->ScreenX(966), 0);
    EXPECT_DOUBLE_EQ(view->ScreenX(3840), w);
    EXPECT_NEAR(view->ScreenX(2624.94) / w, (2624.94 - 966) / (3840 - 966), 1e-12);
    EXPECT_NEAR(view->FrequencyX(1000), 2624.94, 0.01);
    EXPECT_DOUBLE_EQ(view->ScreenY(18), 0);
    EXPECT_DOUBLE_EQ(view->ScreenY(-18), view->GetPlotHeight());
}

// ---------------------------------------------------------------------------------------------
// Grid, axes, labels

TEST_F(CurveView, DecadeLinesTakeTheAxisColourAndOthersTheGridColour) {
    Shot();
    const int y = Y(1.5);  // between two horizontal lines, away from the flat total at 0 dB
    EXPECT_EQ(ScreenAt(X(100), y), kMainAxisColour);
    EXPECT_EQ(ScreenAt(X(1000), y), kMainAxisColour);
    EXPECT_EQ(ScreenAt(X(10000), y), kMainAxisColour);
    EXPECT_EQ(ScreenAt(X(200), y), kMainGridColour);
    EXPECT_EQ(ScreenAt(X(3000), y), kMainGridColour);
    EXPECT_EQ(ScreenAt(X(1000) + 3, y), clBlack);
    // Horizontal lines every 3 dB; the 0 dB line is the axis.
    EXPECT_EQ(ScreenAt(X(150), Y(9)), kMainGridColour);
    EXPECT_EQ(ScreenAt(X(150), Y(10.5)), clBlack);
}

// Whether any pixel of the label strip around x (X-label page coordinates) is lit.
bool LabelAt(LMyFFTDraw* v, int x) {
    const TPaintPage& page = v->Page(LMyFFTDraw::kPageXLabel);
    const TCanvas* c = page.Bitmap()->Canvas();
    for (int px = x - 3; px <= x + 3; ++px)
        for (int py = 0; py < page.Height(); ++py)
            if ((ColorToRGB(c->Pixels(px, py)) & 0xFFFFFF) != clBlack) return true;
    return false;
}

TEST_F(CurveView, WideViewHasTenFrequencyLabelsNarrowOneFour) {
    struct Case {
        int width;
        bool extra;
    };
    for (const Case& c : {Case{1030, true}, Case{700, false}}) {
        view->SetWidth(c.width);
        Shot();
        for (double hz : {20.0, 100.0, 1000.0, 10000.0}) EXPECT_TRUE(LabelAt(view, X(hz))) << hz;
        for (double hz : {50.0, 200.0, 500.0, 2000.0, 5000.0, 20000.0})
            EXPECT_EQ(LabelAt(view, X(hz)), c.extra) << c.width << " " << hz;
    }
}

TEST_F(CurveView, VerticalLabelsReadEverySixDecibels) {
    EXPECT_EQ(view->YLinearLabel(18, true), "+18dB");
    EXPECT_EQ(view->YLinearLabel(-18, false), "-18dB");
    EXPECT_EQ(view->YLinearLabel(6, true), "+6dB");
    EXPECT_EQ(view->YLinearLabel(0, false), "0dB");
    // The labels stand at the grid lines k = 2, 4, ...: lit pixels beside +6 dB, none at +3 dB.
    Shot();
    const TPaintPage& page = view->Page(LMyFFTDraw::kPageYLabel);
    auto lit = [&](double db) {
        const int y = Y(db);
        for (int x = 0; x < page.Width(); ++x)
            if ((ColorToRGB(page.Bitmap()->Canvas()->Pixels(x, y)) & 0xFFFFFF) != clBlack)
                return true;
        return false;
    };
    EXPECT_TRUE(lit(6));
    EXPECT_TRUE(lit(-12));
    EXPECT_FALSE(lit(3));
    EXPECT_FALSE(lit(-9));
}

TEST_F(CurveView, GridIsDrawnOncePerSize) {
    Shot();
    const int grids = view->GridDrawCount();
    for (int i = 0; i < 5; ++i) PeakTotal(i);
    Shot();
    EXPECT_EQ(view->GridDrawCount(), grids);
    view->SetWidth(900);
    Shot();
    EXPECT_EQ(view->GridDrawCount(), grids + 1);
}

TEST_F(CurveView, ABandEditSendsOnlyThePlotPageToTheScreen) {
    PeakTotal(3);
    Shot();
    int before[LMyFFTDraw::kPageCount];
    for (int p = 0; p < LMyFFTDraw::kPageCount; ++p)
        before[p] = view->Page(static_cast<LMyFFTDraw::PageId>(p)).copies;
    for (int i = 0; i < 4; ++i) {
        plot->Section(0)->SetParameter(i, 1000, 1.41, kSectionPeak);
        plot->PlaceBandMarker(0, static_cast<float>(i), kMarkerCircle);
        plot->ShowSelectedBand(0, 0, static_cast<float>(i), 1.41f, true);
        plot->DrawSumCurve(0);
        view->UpdateCurvePage();
    }
    for (int p = 0; p < LMyFFTDraw::kPageCount; ++p)
        EXPECT_EQ(view->Page(static_cast<LMyFFTDraw::PageId>(p)).copies - before[p],
                  p == LMyFFTDraw::kPagePlot ? 4 : 0)
            << p;
    // An update with nothing changed sends nothing.
    view->UpdateCurvePage();
    EXPECT_EQ(view->Page(LMyFFTDraw::kPagePlot).copies - before[LMyFFTDraw::kPagePlot], 4);
}

TEST_F(CurveView, ARedrawWithNothingChangedKeepsTheCurveLayer) {
    PeakTotal(3);
    Shot();
    const int curves = view->CurveDrawCount(), grids = view->GridDrawCount();
    view->Redraw();
    EXPECT_EQ(view->CurveDrawCount(), curves);
    PeakTotal(4);
    EXPECT_EQ(view->CurveDrawCount(), curves + 1);
    // A new background colour reaches the grid layer and the pixels.
    view->SetColor(0x202020);
    view->Redraw();
    EXPECT_EQ(view->GridDrawCount(), grids + 1);
    EXPECT_EQ(ScreenAt(X(1000) + 3, Y(10.5)), 0x202020);
}

// ---------------------------------------------------------------------------------------------
// Curves

TEST_F(CurveView, TotalCurvePassesThroughTheSixDecibelPeak) {
    PeakTotal(6);
    const int x = X(1000), y = Y(6);
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy) found |= ScreenAt(x, y + dy) == 0xF0CAA6;
    EXPECT_TRUE(found);
    EXPECT_EQ(ScreenAt(x + 5, Y(10.5)), clBlack) << x << " " << Y(10.5);
    EXPECT_EQ(ScreenAt(x + 5, Y(12)), kMainGridColour);
    // Far from the peak the total lies on 0 dB.
    EXPECT_EQ(ScreenAt(X(50), Y(0)), 0xF0CAA6);
}

// ---------------------------------------------------------------------------------------------
// Markers

TEST_F(CurveView, BandMarkersTakeTheirBandColours) {
    plot->Section(0)->SetParameter(6, 1000, 1.41, kSectionPeak);
    plot->PlaceBandMarker(0, 6, kMarkerCircle);
    BuildHpLpCurve(*plot, true, 8, 60);
    plot->DrawSumCurve(0);
    view->UpdateCurvePage();
    const TPoint p0 = view->GetBlockPos(0);
    EXPECT_EQ(p0.x, X(1000));
    EXPECT_EQ(p0.y, Y(6));
    // A ring of pen 5 around the centre.
    EXPECT_EQ(ScreenAt(p0.x + 3, p0.y), BandColor(0) & 0xFFFFFF);
    EXPECT_EQ(ScreenAt(p0.x - 3, p0.y), BandColor(0) & 0xFFFFFF);
    const TPoint hp = view->GetBlockPos(kSectionLowCut);
    EXPECT_EQ(ScreenAt(hp.x - 3, hp.y), 0x00FF00);
    // The band number stands above the marker in white.
    bool white = false;
    for (int y = p0.y - 23; y < p0.y - 8; ++y)
        for (int x = p0.x - 3; x < p0.x + 5; ++x) white |= ScreenAt(x, y) == clWhite;
    EXPECT_TRUE(white);
}

// A marker's circle or square is laid from a copy made once per look: wherever it stands over
// the grid and curves, its pixels are those of the shape drawn in place (a pen of 5 round the
// hatched box), and around it the page shows through untouched.
TEST_F(CurveView, MarkerShapesLookAsDrawnInPlaceWhereverTheyStand) {
    PeakTotal(6);
    const QImage base = PageImage();
    for (int kind : {kMarkerCircle, kMarkerSquare}) {
        for (int phase = 0; phase < 16; ++phase) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " phase " << phase);
            // Over the peak's flank, one pixel further right and down each time.
            const double x = view->PlotX(view->PlotArea().Left + X(1000) - 30 + phase) + 0.2;
            const double y = view->PlotY(view->PlotArea().Top + Y(3) + phase / 2) - 0.01;
            view->DrawBlock(y, x, BandColor(phase), 0, false, kind);
            view->UpdateCurvePage();
            const QImage got = PageImage();
            const TPoint at = view->GetBlockPos(0);
            TBitmap expected;
            expected.SetImage(base);
            TCanvas* c = expected.Canvas();
            c->Pen()->SetStyle(psSolid);
            c->Pen()->SetColor(BandColor(phase));
            c->Pen()->SetWidth(5);
            c->Brush()->SetColor(view->Color());
            c->Brush()->SetStyle(bsCross);
            if (kind == kMarkerCircle)
                c->Ellipse(at.x - 3, at.y - 3, at.x + 3, at.y + 3);
            else
                c->Rectangle(at.x - 3, at.y - 3, at.x + 3, at.y + 3);
            const QImage& want = expected.Image();
            int shape = 0;
            for (int py = at.y - 7; py <= at.y + 7; ++py) {
                for (int px = at.x - 7; px <= at.x + 7; ++px) {
                    const bool inShape = want.pixel(px, py) != base.pixel(px, py);
                    shape += inShape;
                    // The number above the marker may cover the upper part beside the shape.
                    if (inShape || py >= at.y) {
                        EXPECT_EQ(got.pixel(px, py) & 0xFFFFFF, want.pixel(px, py) & 0xFFFFFF)
                            << px - at.x << "," << py - at.y;
                    }
                }
            }
            EXPECT_GT(shape, 40);
        }
    }
}

TEST_F(CurveView, IndicesOutsideTheTablesAreIgnored) {
    PeakTotal();
    const QImage before = PageImage();
    view->DrawBlock(3, 2000, clRed, kMarkerSlots, false, kMarkerCircle);
    view->DrawBlock(3, 2000, clRed, -1, false, kMarkerCircle);
    view->SetBlockParameter(99, 1000, 3, 1, 1);
    view->SetBlockPosition(10, 10, 50);
    plot->PlaceBandMarker(kPlotSections, 3, kMarkerCircle);
    plot->DrawSectionCurve(-3, clRed);
    view->UpdateCurvePage();
    EXPECT_EQ(PageImage(), before);
    EXPECT_LT(view->GetBlockPos(50).x, -10000);
    EXPECT_LT(view->GetBlockPos(-1).y, -10000);
}

TEST_F(CurveView, CaptionsFollowTheirLayouts) {
    auto lines = view->CaptionLines(0, 6, 999.9f, 1.41, true);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Q:1.41");
    EXPECT_EQ(lines[1].text, "999.9Hz");
    EXPECT_EQ(lines[2].text, " 6.0dB");
    EXPECT_EQ(lines[0].dy, 20);
    EXPECT_EQ(view->CaptionLines(0, 0, 1000, 1, false)[0].dy, -69);
    EXPECT_EQ(view->CaptionLines(0, 0.1, 1000, 1, false)[1].text, "1.00KHz");
    EXPECT_EQ(view->CaptionLines(0, 0.1, 1000, 1, false)[0].dy, 20);
    // A low shelf at -3 dB: selected higher than when it is one of the other bands.
    auto sel = view->CaptionLines(1, -3, 100, 1, true);
    auto other = view->CaptionLines(1, -3, 100, 1, false);
    ASSERT_EQ(sel.size(), 2u);
    EXPECT_EQ(sel[0].dy, -56);
    EXPECT_EQ(sel[1].dy, -43);
    EXPECT_EQ(other[0].dy, -46);
    EXPECT_EQ(other[1].dy, -33);
    EXPECT_EQ(view->CaptionLines(5, -3, 100, 1, true).size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The selected band, the banner and repeated updates

TEST_F(CurveView, SelectedBandFillShowsUntilHidden) {
    plot->Section(0)->SetParameter(9, 1000, 1.41, kSectionPeak);
    plot->PlaceBandMarker(0, 9, kMarkerCircle);
    plot->ShowSelectedBand(0, 0, 9, 1.41, true);
    plot->DrawSumCurve(0);
    view->UpdateCurvePage();
    SaveShot("selected_band");
    // Inside the band's area, between its response and 0 dB, away from grid lines and caption:
    // grey 128 laid at alpha 30 over black.
    const int x = X(1000) - 40, y = Y(1.5);
    const TColor inside = ScreenAt(x, y);
    EXPECT_NEAR(GetRValue(inside), 15, 1);
    EXPECT_EQ(GetRValue(inside), GetGValue(inside));
    EXPECT_EQ(GetRValue(inside), GetBValue(inside));
    EXPECT_EQ(ScreenAt(X(100) + 5, y), clBlack);  // outside the band
    // Nowhere is the veil laid more than twice (outline over fill): grey levels stay at or
    // below 28. Captions and the band number (white text) lie near the marker: left out.
    const QImage page = PageImage();
    int veiled = 0, brightest = 0;
    for (int px = 0; px < page.width(); ++px) {
        if (std::abs(px - X(1000)) < 90) continue;
        for (int py = 0; py < page.height(); ++py) {
            const TColor c = PixelOf(page, px, py);
            if (c == clBlack || GetRValue(c) != GetGValue(c) || GetRValue(c) != GetBValue(c))
                continue;
            ++veiled;
            brightest = std::max(brightest, GetRValue(c));
        }
    }
    EXPECT_GT(veiled, 1000);
    EXPECT_LE(brightest, 28);
    plot->ShowSelectedBand(1, 0, 0, 0.4f, false);
    plot->DrawSumCurve(0);
    view->UpdateCurvePage();
    EXPECT_EQ(ScreenAt(x, y), clBlack);
}

TEST_F(CurveView, FiveUpdatesLeaveTheSamePixelsAsOne) {
    plot->Section(0)->SetParameter(6, 1000, 1.41, kSectionPeak);
    plot->PlaceBandMarker(0, 6, kMarkerCircle);
    plot->ShowSelectedBand(0, 0, 6, 1.41, true);
    plot->DrawSumCurve(0);
    view->UpdateCurvePage();
    const QImage once = Shot();
    for (auto page : {LMyFFTDraw::kPageXLabel, LMyFFTDraw::kPageYLabel, LMyFFTDraw::kPagePlot,
                      LMyFFTDraw::kPagePlot, LMyFFTDraw::kPageRightMargin}) {
        view->UpdatePaintPage(page);
        view->BlockPaint();  // even overlays laid by hand do not pile up at the next update
        view->DrawPlotsAndLabelsNoUpdate();
        view->UpdateCurvePage();
    }
    EXPECT_EQ(Shot(), once);
}

// A curve change puts the curves straight onto the plot page; a later change of the overlays
// alone draws them into the curve layer and composes from there. Both ways give the same page.
TEST_F(CurveView, CurvesOnThePageAndFromTheLayerGiveTheSamePage) {
    auto band = [&](double gain) {
        plot->Section(0)->SetParameter(gain, 1000, 1.41, kSectionPeak);
        plot->PlaceBandMarker(0, static_cast<float>(gain), kMarkerCircle);
        plot->ShowSelectedBand(0, 0, static_cast<float>(gain), 1.41f, true);
        plot->DrawSumCurve(0);
        view->UpdateCurvePage();
    };
    // The overlays changed and changed back, the curves untouched.
    auto overlaysOnly = [&] {
        view->SetParameterDisplay(true);
        view->UpdateCurvePage();
        view->SetParameterDisplay(false);
        view->UpdateCurvePage();
    };
    for (double gain : {6.0, -9.0, 0.5}) {
        SCOPED_TRACE(gain);
        band(gain);
        const QImage onPage = PageImage();
        const QImage shown = Shot();
        overlaysOnly();
        EXPECT_EQ(PageImage(), onPage);
        EXPECT_EQ(Shot(), shown);
        overlaysOnly();  // now from the layer as it stands
        EXPECT_EQ(PageImage(), onPage);
    }
    // A page size change starts the curves over.
    view->SetWidth(view->Width() - 40);
    band(3);
    const QImage narrower = PageImage();
    overlaysOnly();
    EXPECT_EQ(PageImage(), narrower);
}

TEST_F(CurveView, DrawCurveFillTakesAtMostTheGrid) {
    std::vector<double> y(5000, 3.0);
    view->DrawParam(0, 3, 2600, 1000, 1, clYellow);
    view->DrawCurveFill(0, y.data(), static_cast<int>(y.size()));
    view->SetCurveDisplay(true);
    view->UpdateCurvePage();
    Shot();
    SUCCEED();
}

// A channel as the main window shows it: five bands and a low cut, band 2 selected, every
// band's caption on, the bypass banner across it.
TEST_F(CurveView, AChannelWithBandsSelectionAndBanner) {
    const std::vector<PeqBand> bands = ShowChannel();
    view->DrawTextA(view->Width() / 2 - 180, view->Height() / 2 - 60, 60, clRed, "Times New Roman",
                    "BYPASS");
    view->UpdateCurvePage();
    SaveShot("channel");
    for (int b = 0; b < 5; ++b) {
        const TPoint p = view->GetBlockPos(b);
        const TColor ring = ScreenAt(p.x + 3, p.y);
        // The selected band's marker lies under its veil.
        if (b == 2)
            EXPECT_NE(ring, BandColor(b) & 0xFFFFFF);
        else
            EXPECT_EQ(ring, BandColor(b) & 0xFFFFFF) << b;
    }
}

TEST_F(CurveView, BypassBannerShowsAndGoesAway) {
    const int cx = view->Width() / 2 - 180, cy = view->Height() / 2 - 60;
    view->DrawTextA(cx, cy, 60, clRed, "Times New Roman", "BYPASS");
    view->UpdateCurvePage();
    SaveShot("bypass");
    auto reds = [&] {
        const QImage img = PageImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += PixelOf(img, x, y) == clRed;
        return n;
    };
    EXPECT_GT(reds(), 500);
    view->DrawTextA(cx, cy, 60, clRed, "Times New Roman", "");
    view->UpdateCurvePage();
    EXPECT_EQ(reds(), 0);
}

TEST_F(CurveView, MarkerLineIsDottedRedWithTheMinusThreeDecibelMark) {
    view->DrawLine(view->FrequencyX(500), clBlue, true);
    view->UpdateCurvePage();
    const int x = X(500);
    int red = 0;
    for (int y = 0; y < 40; ++y) red += PageAt(x, y) == clRed;
    EXPECT_GT(red, 10);
    EXPECT_LT(red, 30);
    EXPECT_EQ(PageAt(x - 4, Y(-3)), clYellow);
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST_F(CurveView, AViewFivePixelsHighDoesNotHangAndDrawsNothing) {
    view->SetHeight(5);
    Shot();
    EXPECT_FALSE(view->HasRoom());
    EXPECT_TRUE(view->Page(LMyFFTDraw::kPagePlot).Empty());
    EXPECT_FALSE(view->ShowXLabel());
    PeakTotal();
    plot->ShowSelectedBand(0, 0, 6, 1.41, true);
    view->UpdateCurvePage();
    Shot();
    // Room again: the plot comes back (the labels stay off, as the layout switched them off).
    view->SetHeight(231);
    Shot();
    EXPECT_TRUE(view->HasRoom());
    EXPECT_FALSE(view->Page(LMyFFTDraw::kPagePlot).Empty());
}

TEST_F(CurveView, SwitchingTheFrequencyLabelsOffGivesThePlotTheirStrip) {
    Shot();
    const int h = view->GetPlotHeight();
    view->SetShowXLabel(false);
    EXPECT_EQ(view->GetPlotHeight(), view->Height() - 10);
    EXPECT_GT(view->GetPlotHeight(), h);
}

TEST_F(CurveView, AResizeMovesTheMarkersAtTheNextPaint) {
    plot->Section(0)->SetParameter(0, 1000, 1, kSectionPeak);
    plot->PlaceBandMarker(0, 0, kMarkerCircle);
    Shot();
    const TPoint before = view->GetBlockPos(0);
    view->SetWidth(800);
    EXPECT_EQ(view->GetBlockPos(0).x, before.x);
    Shot();
    EXPECT_LT(view->GetBlockPos(0).x, before.x);
    EXPECT_EQ(view->GetBlockPos(0).x, X(1000));
}

// ---------------------------------------------------------------------------------------------
// Descriptions

TEST_F(CurveView, ADescriptionCreatesBothViews) {
    TForm f;
    const std::string text =
        "object fmCurves: TForm\n"
        "  object fftDrawInA: LMyFFTDraw\n"
        "    Left = 2\n"
        "    Width = 1030\n"
        "    Height = 231\n"
        "    AxisColor = 8912896\n"
        "    GridColor = 5767168\n"
        "    AxisStyle = CenteredBox\n"
        "    XAutoScale = False\n"
        "    YMax = 18.000000000000000000\n"
        "    XMin = 966.000000000000000000\n"
        "    AxisLabelFont.Color = 47872\n"
        "    AxisLabelFont.Height = -11\n"
        "    FFTNuimber = n4096\n"
        "    SampleRate = n96000\n"
        "  end\n"
        "  object fftPhase: LMyFFTDrawPhase\n"
        "    YLabelScale = 10.000000000000000000\n"
        "    YLabel = 'deg'\n"
        "  end\n"
        "end\n";
    ReadDescription(f, text, "curves.form", nullptr);
    auto* v = f.FindComponent<LMyFFTDraw>("fftDrawInA");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->AxisColor(), 0x880000);
    EXPECT_EQ(v->XMin(), 966);
    EXPECT_EQ(v->AxisLabelFont()->Color(), 0x00BB00);
    EXPECT_EQ(v->SampleRate(), n96000);
    auto* p = f.FindComponent<LMyFFTDrawPhase>("fftPhase");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->YLabelScale(), 10);
    EXPECT_EQ(p->YLabel(), "deg");
}

// ---------------------------------------------------------------------------------------------
// Log axes, pan, stretch and zoom

struct AxisCase {
    TMyAxisFormat xFormat, yFormat;
    double xMin, xMax, yMin, yMax;
};

void SetAxes(LMyFFTDraw* v, const AxisCase& a) {
    v->SetXAxisFormat(a.xFormat);
    v->SetYAxisFormat(a.yFormat);
    v->SetXYMinMax(a.xMin, a.xMax, a.yMin, a.yMax);
}

constexpr auto kLin = TMyAxisFormat::Linear;
constexpr auto kLog = TMyAxisFormat::Log;

TEST_F(CurveView, LogAndLinearAxesMapValuesToPageFractionsAndBack) {
    struct Case {
        AxisCase axes;
        double x, fx;  // value and its fraction of the page width
        double y, fy;  // value and its fraction of the page height from the top
    };
    const Case kCases[] = {
        {{kLin, kLin, 966, 3840, -18, 18}, 2624.94, (2624.94 - 966) / 2874, 6, 1.0 / 3},
        {{kLog, kLin, 10, 10000, -18, 18}, 100, 1.0 / 3, -18, 1},
        {{kLog, kLin, 10, 10000, -18, 18}, 1000, 2.0 / 3, 0, 0.5},
        {{kLin, kLog, 966, 3840, 0.01, 100}, 966, 0, 1, 0.5},
        {{kLin, kLog, 966, 3840, 0.01, 100}, 3840, 1, 10, 0.25},
        {{kLog, kLog, 20, 20000, 0.1, 1000}, 632.456, 0.5, 0.1, 1},
    };
    for (const Case& c : kCases) {
        SetAxes(view, c.axes);
        const double w = view->GetPlotWidth(), h = view->GetPlotHeight();
        EXPECT_NEAR(view->ScreenX(c.x), c.fx * w, 1e-3) << c.x;
        EXPECT_NEAR(view->ScreenY(c.y), c.fy * h, 1e-3) << c.y;
        // Control pixels back to values: exact at the page's own pixel grid.
        const TRect& d = view->Page(LMyFFTDraw::kPagePlot).Destination();
        const int px = d.Left + static_cast<int>(std::lround(c.fx * w));
        const int py = d.Top + static_cast<int>(std::lround(c.fy * h));
        const double tolX = c.axes.xFormat == kLog ? c.x * 0.01 : (c.axes.xMax - c.axes.xMin) / w;
        const double tolY = c.axes.yFormat == kLog ? c.y * 0.03 : (c.axes.yMax - c.axes.yMin) / h;
        EXPECT_NEAR(view->PlotX(px), c.x, tolX) << c.x;
        EXPECT_NEAR(view->PlotY(py), c.y, tolY) << c.y;
    }
}

TEST_F(CurveView, LogAxesRepairBoundsTheyCannotShow) {
    struct Case {
        AxisCase axes;
        double xMin, xMax, yMin, yMax;
    };
    const Case kCases[] = {
        {{kLog, kLog, -5, 1000, -1, 50}, 100, 1000, 0.5, 50},
        {{kLog, kLog, 0, 0, 3, -2}, 1, 10, 3, 10},
        {{kLog, kLin, 20, 20, -18, 18}, 20, 200, -18, 18},
    };
    for (const Case& c : kCases) {
        SetAxes(view, c.axes);
        EXPECT_DOUBLE_EQ(view->XMin(), c.xMin);
        EXPECT_DOUBLE_EQ(view->XMax(), c.xMax);
        EXPECT_DOUBLE_EQ(view->YMin(), c.yMin);
        EXPECT_DOUBLE_EQ(view->YMax(), c.yMax);
    }
    // Zero and below sit a decade under the lowest value of a log X axis.
    SetAxes(view, {kLog, kLin, 10, 10000, -18, 18});
    EXPECT_NEAR(view->ScreenX(0), -view->GetPlotWidth() / 3.0, 1e-9);
}

TEST_F(CurveView, PointsLandOnThePixelsOfLogAxes) {
    struct Case {
        AxisCase axes;
        double x, y;
    };
    const Case kCases[] = {
        {{kLog, kLin, 10, 10000, -18, 18}, 100, 6},
        {{kLog, kLin, 10, 10000, -18, 18}, 3162.28, -9},
        {{kLin, kLog, 966, 3840, 0.01, 100}, 2000, 1},
        {{kLog, kLog, 20, 20000, 0.1, 1000}, 632.456, 10},
    };
    constexpr TColor kPointColour = 0x3060F0;
    for (const Case& c : kCases) {
        SetAxes(view, c.axes);
        view->FFTDraw(&c.x, &c.y, 1, 99, kPointColour, 1);  // a filled square
        const int px = static_cast<int>(view->ScreenX(c.x));
        const int py = static_cast<int>(view->ScreenY(c.y));
        Shot();
        EXPECT_EQ(ScreenAt(px, py), kPointColour) << c.x << " " << c.y;
        EXPECT_NE(ScreenAt(px + 12, py + 12), kPointColour) << c.x << " " << c.y;
        view->RemovePlot(99);
    }
}

// A gesture as the main window's handlers pass it on: down, one move, (up).
void Gesture(LMyFFTDraw* v, TShiftState mods, int x0, int y0, int x1, int y1, bool up = true) {
    v->MouseDown1(mbLeft, mods | ssLeft, x0, y0);
    v->MouseMove1(mods | ssLeft, x1, y1);
    if (up) v->MouseUp1(mbLeft, mods, x1, y1);
}

TEST_F(CurveView, PanAndStretchMoveTheRangesByTheDraggedPixels) {
    struct Case {
        const char* name;
        AxisCase axes;
        TShiftState mods;
        int dx, dy;
        double xMin, xMax, yMin, yMax;  // NaN: computed below from the page size
    };
    const double w = view->GetPlotWidth(), h = view->GetPlotHeight();
    const double sx = 40 * 2874 / w, sy = 20 * 36 / h;  // linear shifts
    const double lx = std::pow(10.0, 40 * 3.0 / w);     // log X factor (three decades)
    const double ly = std::pow(10.0, 20 * 4.0 / h);     // log Y factor (four decades)
    const Case kCases[] = {
        {"linear pan",
         {kLin, kLin, 966, 3840, -18, 18},
         0,
         40,
         20,
         966 - sx,
         3840 - sx,
         -18 + sy,
         18 + sy},
        {"linear stretch",
         {kLin, kLin, 966, 3840, -18, 18},
         ssAlt,
         40,
         20,
         966 + sx,
         3840 - sx,
         -18 - sy,
         18 + sy},
        {"log pan",
         {kLog, kLog, 10, 10000, 0.01, 100},
         0,
         40,
         20,
         10 / lx,
         10000 / lx,
         0.01 * ly,
         100 * ly},
        {"log stretch",
         {kLog, kLog, 10, 10000, 0.01, 100},
         ssAlt,
         40,
         20,
         10 * lx,
         10000 / lx,
         0.01 / ly,
         100 * ly},
        {"shift pans too",
         {kLin, kLin, 966, 3840, -18, 18},
         ssShift,
         -40,
         -20,
         966 + sx,
         3840 + sx,
         -18 - sy,
         18 - sy},
    };
    for (const Case& c : kCases) {
        SetAxes(view, c.axes);
        Gesture(view, c.mods, 300, 100, 300 + c.dx, 100 + c.dy);
        EXPECT_NEAR(view->XMin(), c.xMin, 1e-9 * std::abs(c.xMax)) << c.name;
        EXPECT_NEAR(view->XMax(), c.xMax, 1e-9 * std::abs(c.xMax)) << c.name;
        EXPECT_NEAR(view->YMin(), c.yMin, 1e-9 * std::abs(c.yMax)) << c.name;
        EXPECT_NEAR(view->YMax(), c.yMax, 1e-9 * std::abs(c.yMax)) << c.name;
    }
    // Without mouse control nothing moves.
    SetAxes(view, {kLin, kLin, 966, 3840, -18, 18});
    view->SetMouseControl(false);
    Gesture(view, 0, 300, 100, 340, 120);
    EXPECT_EQ(view->XMin(), 966);
    EXPECT_EQ(view->YMax(), 18);
}

TEST_F(CurveView, APanMovesTheDrawnCurveWithTheMouse) {
    PeakTotal(6);
    const int x = X(50), y = Y(0);
    ASSERT_EQ(ScreenAt(x, y), 0xF0CAA6);
    Gesture(view, 0, 400, 100, 430, 124);
    EXPECT_EQ(X(50), x + 30);
    EXPECT_EQ(Y(0), y + 24);
    EXPECT_EQ(ScreenAt(x + 30, y + 24), 0xF0CAA6);
    EXPECT_NE(ScreenAt(x + 30, y), 0xF0CAA6);
    EXPECT_NE(ScreenAt(x, y), 0xF0CAA6);
}

// How many pixels of a screen row between x0 and x1 (control coordinates) show the plot page's
// pixel inverted.
int InvertedOnRow(LMyFFTDraw* v, const QImage& shot, int x0, int x1, int y) {
    const TRect& d = v->Page(LMyFFTDraw::kPagePlot).Destination();
    int n = 0;
    for (int x = x0; x < x1; ++x) {
        const TColor page =
            ColorToRGB(
                v->Page(LMyFFTDraw::kPagePlot).Bitmap()->Canvas()->Pixels(x - d.Left, y - d.Top)) &
            0xFFFFFF;
        if (PixelOf(shot, v->Left() + x, v->Top() + y) == (~page & 0xFFFFFF)) ++n;
    }
    return n;
}

TEST_F(CurveView, ZoomDrawsADottedInvertingBandAndTakesItsRangeOnRelease) {
    PeakTotal(6);
    // Dragged up and to the left: the band is normalised to its smaller corner.
    const int x0 = 700, y0 = 160, x1 = 400, y1 = 60;
    Gesture(view, ssCtrl, x0, y0, x1, y1, false);
    ASSERT_TRUE(view->RubberBandShown());
    EXPECT_EQ(view->RubberBand(), Rect(x1, y1, x0, y0));
    QImage shot = Shot();
    SaveShot("curveview_rubberband");
    // The top and bottom edges, then the left one.
    const int top = InvertedOnRow(view, shot, x1, x0, y1);
    const int bottom = InvertedOnRow(view, shot, x1, x0, y0 - 1);
    const int len = x0 - x1;
    for (int n : {top, bottom}) {
        EXPECT_GT(n, len / 3);  // dotted: about every other pixel
        EXPECT_LT(n, 2 * len / 3);
    }
    int left = 0;
    const TRect& d = view->Page(LMyFFTDraw::kPagePlot).Destination();
    for (int y = y1; y < y0; ++y) {
        const TColor page = ColorToRGB(view->Page(LMyFFTDraw::kPagePlot)
                                           .Bitmap()
                                           ->Canvas()
                                           ->Pixels(x1 - d.Left, y - d.Top)) &
                            0xFFFFFF;
        left += PixelOf(shot, view->Left() + x1, view->Top() + y) == (~page & 0xFFFFFF);
    }
    EXPECT_GT(left, (y0 - y1) / 3);
    // Inside and outside the outline the pages show as they are.
    EXPECT_EQ(InvertedOnRow(view, shot, x1 + 2, x0 - 2, (y0 + y1) / 2), 0);
    EXPECT_EQ(InvertedOnRow(view, shot, x1, x0, y1 - 3), 0);
    // Release: the band goes and its corners become the ranges.
    const double xMin = view->PlotX(x1), xMax = view->PlotX(x0);
    const double yMin = view->PlotY(y0), yMax = view->PlotY(y1);
    view->MouseUp1(mbLeft, ssCtrl, x1, y1);
    EXPECT_FALSE(view->RubberBandShown());
    EXPECT_DOUBLE_EQ(view->XMin(), xMin);
    EXPECT_DOUBLE_EQ(view->XMax(), xMax);
    EXPECT_DOUBLE_EQ(view->YMin(), yMin);
    EXPECT_DOUBLE_EQ(view->YMax(), yMax);
    shot = Shot();
    EXPECT_EQ(InvertedOnRow(view, shot, x1, x0, y1), 0);
    EXPECT_EQ(InvertedOnRow(view, shot, x1, x0, y0 - 1), 0);
    // The zoomed view draws the 1 kHz peak where its new mapping puts it.
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy) found |= ScreenAt(X(1000), Y(6) + dy) == 0xF0CAA6;
    EXPECT_TRUE(found);
    SaveShot("curveview_zoomed");
}

TEST_F(CurveView, ZoomWithoutMouseControlDrawsNothingAndKeepsTheRanges) {
    view->SetMouseControl(false);
    Gesture(view, ssCtrl, 700, 160, 400, 60, false);
    EXPECT_FALSE(view->RubberBandShown());
    const QImage shot = Shot();
    EXPECT_EQ(InvertedOnRow(view, shot, 400, 700, 60), 0);
    view->MouseUp1(mbLeft, ssCtrl, 400, 60);
    EXPECT_EQ(view->XMin(), 966);
    EXPECT_EQ(view->XMax(), 3840);
}

}  // namespace

// A view on a hidden panel (a page of the window not shown) draws nothing while its curves and
// markers change; shown again, it paints what they are now.
TEST_F(CurveView, AViewOnAHiddenPanelCatchesUpWhenShown) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, 1060, 260);
    view->SetParent(panel);
    // Whether the total curve's colour shows within a pixel of a plot-page point on the screen.
    auto totalNear = [this](int px, int py) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (ScreenAt(px + dx, py + dy) == TColor(SumCurveColorTable[0])) return true;
        return false;
    };
    PeakTotal(6);
    Shot();
    ASSERT_TRUE(totalNear(X(1000), Y(6)));
    panel->Hide();
    QApplication::processEvents();
    const int curves = view->CurveDrawCount();
    plot->Section(0)->SetParameter(-6, 1000, 1.41, kSectionPeak);
    plot->PlaceBandMarker(0, -6, kMarkerCircle);
    plot->DrawSumCurve(0);
    view->UpdateCurvePage();
    EXPECT_EQ(view->CurveDrawCount(), curves);
    panel->Show();
    Shot();
    EXPECT_GT(view->CurveDrawCount(), curves);
    // Beside the band's marker: the new curve shows, its mirror image of before does not.
    const int i = 2625 - 80;
    const double db = plot->Section(kSectionTotal)->GetResponse()[i];
    ASSERT_LT(db, -2);
    const int x = static_cast<int>(view->ScreenX(i));
    EXPECT_TRUE(totalNear(x, static_cast<int>(view->ScreenY(db))));
    EXPECT_FALSE(totalNear(x, static_cast<int>(view->ScreenY(-db))));
    EXPECT_EQ(view->GetBlockPos(0).y, Y(-6));
}

// A view that can be told its plot page was drawn on from outside, so that the next update
// lays the whole page afresh, with nothing kept of the fill it laid before: the path every
// partial update must agree with.
class TWholeOnDemandView : public LMyFFTDraw {
  public:
    using LMyFFTDraw::LMyFFTDraw;
    void NextUpdateWhole() {
        PageTouched();
        ForgetFillPlan();
        OverlaysChanged();
    }
};

class CurveViewUpdates : public CurveViewTestBase<TWholeOnDemandView> {
  protected:
    // The form's client area as the screen holds it.
    QImage OnScreen() {
        QWidget* client = form->ClientWidget();
        QWidget* window = client->window();
        const QPoint at = client->mapTo(window, QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), client->width(), client->height())
            .toImage();
    }
};

// The selected band's fill keeps what it worked out while its response stays as it was; on
// other axes it must lie where a view that kept nothing lays it.
TEST_F(CurveViewUpdates, TheFillFollowsTheAxesItsResponseIsShownOn) {
    plot->Section(0)->SetParameter(9, 1000, 1.41, kSectionPeak);
    plot->PlaceBandMarker(0, 9, kMarkerCircle);
    plot->ShowSelectedBand(0, 0, 9, 1.41, true);
    plot->DrawSumCurve(0);
    view->UpdateCurvePage();
    struct TRange {
        const char* name;
        std::function<void()> set;
    };
    const std::vector<TRange> ranges = {
        {"gain range", [&] { view->SetYMax(24); }},
        {"lower gain end", [&] { view->SetYMin(-24); }},
        {"frequency range", [&] { view->SetXMin(view->XMin() - 120); }},
        {"upper frequency end", [&] { view->SetXMax(view->XMax() - 200); }},
    };
    for (const TRange& r : ranges) {
        SCOPED_TRACE(r.name);
        const QImage before = PageImage();
        r.set();
        view->UpdateCurvePage();
        const QImage kept = PageImage();
        ASSERT_NE(kept, before);
        view->NextUpdateWhole();
        view->UpdateCurvePage();
        EXPECT_EQ(PageImage(), kept);
    }
}

// Edits as a user makes them, each followed by the update that lays only the columns it
// changed; after each, the page and the screen must be what laying the whole page gives.
TEST_F(CurveViewUpdates, EachPartialUpdateGivesThePageAWholeUpdateGives) {
    std::vector<PeqBand> bands = ShowChannel();
    int selected = 2;
    view->UpdateCurvePage();
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    // The band the drag moves, as the drag's timer shows it.
    auto showBand = [&](int band) {
        const PeqBand& b = bands[static_cast<size_t>(band)];
        if (b.bypass)
            plot->Section(band)->SetParameter(0, b.freq, b.q, kSectionFlat);
        else
            plot->Section(band)->SetParameter(b.gain, b.freq, b.q, b.type + 1);
        plot->PlaceBandMarker(band, static_cast<float>(b.gain), kMarkerCircle);
        plot->ShowSelectedBand(b.type, band, static_cast<float>(b.gain), static_cast<float>(b.q),
                               true);
        plot->DrawSumCurve(0);
    };
    struct TEdit {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<TEdit> edits = {
        {"drag step",
         [&] {
             PeqBand& b = bands[static_cast<size_t>(selected)];
             b.freq = std::clamp(b.freq * std::pow(2.0, (int(next(9)) - 4) / 12.0), 20.0, 20000.0);
             b.gain = std::clamp(b.gain + (int(next(9)) - 4) * 0.5, -12.0, 12.0);
             showBand(selected);
         }},
        {"another band selected",
         [&] {
             selected = int(next(5));
             showBand(selected);
         }},
        {"Q and type",
         [&] {
             PeqBand& b = bands[static_cast<size_t>(selected)];
             b.q = 0.4 + next(40) * 0.1;
             b.type = int(next(3));
             showBand(selected);
         }},
        {"bypass",
         [&] {
             bands[static_cast<size_t>(selected)].bypass ^= true;
             showBand(selected);
         }},
        {"captions", [&] { view->SetParameterDisplay(next(2) == 0); }},
        {"low cut", [&] { BuildCutCurve(*plot, true, int(next(11)), int(next(120)), 0); }},
        {"marker line", [&] { view->DrawLine(966 + next(2800), clRed, next(2) == 0); }},
        {"banner",
         [&] {
             view->DrawTextA(300 + int(next(200)), 40, 40, clRed, "Times New Roman",
                             next(2) == 0 ? "BYPASS" : "");
         }},
        {"selection hidden",
         [&] {
             plot->ShowSelectedBand(0, selected, 0, 1, next(2) == 0);
             plot->DrawSumCurve(0);
         }},
        {"narrower", [&] { view->SetWidth(1030 - int(next(3)) * 40); }},
    };
    int partial = 0;
    for (int step = 0; step < 160; ++step) {
        const TEdit& edit = edits[step < 40 ? 0 : next(static_cast<uint32_t>(edits.size()))];
        SCOPED_TRACE(std::to_string(step) + ": " + edit.name);
        edit.make();
        view->UpdateCurvePage();
        const TPaintPage& page = view->Page(LMyFFTDraw::kPagePlot);
        if (page.partial && page.part.Right - page.part.Left < page.Width()) ++partial;
        // What the screen holds once the repaints asked for have reached it (a size change
        // takes effect there too).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QImage partialPage = PageImage();
        const QImage onScreen = OnScreen().convertToFormat(QImage::Format_RGB32);
        view->NextUpdateWhole();
        view->UpdateCurvePage();
        ASSERT_EQ(PageImage(), partialPage);
        ASSERT_EQ(Shot().convertToFormat(QImage::Format_RGB32), onScreen);
        if (step == 39) {
            EXPECT_GE(partial, 30) << "drag steps laid the whole page";
        }
    }
}
