/*
 * Paints a TiXYPlot into an offscreen bitmap and checks colours at the pixels that its axes and
 * data view report. The tests cover the grid and border colour, scale lines and labels, where the
 * title sits, cartesian axes that cross the view, and painting that survives extreme or odd
 * scales. MakeCompressorStyle gives a shared layout that most of the tests start from, and Pixel
 * reads one colour from the bitmap. Rectangles and axis pixel mappings are read after
 * PaintToBitmap or ReCalcLayout, because they are compared with the image just painted. Two tests
 * build a plot from form description text, and check that it is read in or refused.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>

#include "PinnedTestFont.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iRegister.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"

namespace {

constexpr TColor kGridBlue = 10485760;  // blue 160

// The compressor dialog's plot: both axes -40..20 dB, grid every 10, title hidden.
void MakeCompressorStyle(TiXYPlot& plot) {
    // The 460 x 380 size is what the huge-scale test later expects as the bitmap width, and what
    // puts the centre probe of the no-Y-axis test at 230, 190.
    plot.SetBounds(0, 0, 460, 380);
    for (TiPlotAxis* a : {plot.GetXAxis(0), plot.GetYAxis(0)}) {
        a->SetMin(-40);
        // Min -40 with span 60 gives the range -40..20, so the major ticks tested below fall at
        // -30, -20, -10, 0 and 10.
        a->SetSpan(60);
        a->SetDesiredStart(10);
        a->SetDesiredIncrement(1);
        a->SetTrackingEnabled(false);
        a->SetLabelsPrecision(2);
    }
    // Grid lines and the view's border are both expected in this one colour.
    plot.GetDataView(0)->SetGridLineColor(kGridBlue);
    plot.SetTitleVisible(false);
    // The dialog hides its legend and toolbar.
    plot.GetLegend(0)->SetVisible(false);
    plot.GetToolBar(0)->SetVisible(false);
}

// Returns the canvas colour as stored, without ColorToRGB, so it is compared directly with
// clBlack, clWhite and kGridBlue.
TColor Pixel(TBitmap& b, int x, int y) { return b.Canvas()->Pixels(x, y); }

TEST(PlotPaint, EmptyCompressorPlotPaintsAxesAndGrid) {
    // Where the data view lies depends on the label widths: measure with one known face.
    const TPinnedTestFont font;
    TiXYPlot plot;
    MakeCompressorStyle(plot);
    auto bmp = plot.PaintToBitmap();
    TiPlotAxis* x = plot.GetXAxis(0);
    TiPlotAxis* y = plot.GetYAxis(0);
    const TRect d = plot.GetDataView(0)->DrawRect();
    ASSERT_GT(d.Right - d.Left, 100);
    ASSERT_GT(d.Bottom - d.Top, 100);
    // Grid lines at every major tick, black in between.
    const int midY = (d.Top + d.Bottom) / 2 + 3;
    for (double v : {-30.0, -20.0, -10.0, 0.0, 10.0}) {
        EXPECT_EQ(Pixel(*bmp, x->PositionToPixels(v), midY), kGridBlue) << v;
        EXPECT_EQ(Pixel(*bmp, (d.Left + d.Right) / 2 + 3, y->PositionToPixels(v)), kGridBlue) << v;
    }
    // -25 lies halfway between the grid lines at -30 and -20, so both probes land on the black
    // background.
    EXPECT_EQ(Pixel(*bmp, x->PositionToPixels(-25), y->PositionToPixels(-25)), clBlack);
    // Border on all four sides.
    EXPECT_EQ(Pixel(*bmp, d.Left, midY), kGridBlue);
    EXPECT_EQ(Pixel(*bmp, d.Right, midY), kGridBlue);
    EXPECT_EQ(Pixel(*bmp, x->PositionToPixels(-25), d.Top), kGridBlue);
    EXPECT_EQ(Pixel(*bmp, x->PositionToPixels(-25), d.Bottom), kGridBlue);
    // White scale lines beside the data view, major tick marks pointing away from it.
    EXPECT_EQ(Pixel(*bmp, x->PositionToPixels(-25), x->DrawRect().Top + 5), clWhite);
    EXPECT_EQ(Pixel(*bmp, x->PositionToPixels(0), x->DrawRect().Top + 10), clWhite);
    EXPECT_EQ(Pixel(*bmp, y->DrawRect().Right - 5, y->PositionToPixels(-25)), clWhite);
    EXPECT_EQ(Pixel(*bmp, y->DrawRect().Right - 10, y->PositionToPixels(0)), clWhite);
    // Labels: white text somewhere under the tick of -40 and left of the tick of 20.
    auto anyWhite = [&](TRect r) {
        for (int yy = r.Top; yy < r.Bottom; ++yy)
            for (int xx = r.Left; xx < r.Right; ++xx)
                if (Pixel(*bmp, xx, yy) == clWhite) return true;
        return false;
    };
    // The label probe is a 20-pixel-wide box centred on the -40 tick. It skips the first 14 rows
    // of the axis band, where the scale line and tick marks lie, so that only label text can be
    // white there.
    const int px = x->PositionToPixels(-40);
    EXPECT_TRUE(anyWhite(Rect(px - 10, x->DrawRect().Top + 14, px + 10, x->DrawRect().Bottom)));
    const int py = y->PositionToPixels(20);
    EXPECT_TRUE(anyWhite(Rect(y->DrawRect().Left, py - 5, y->DrawRect().Right - 14, py + 5)));
    EXPECT_EQ(x->Tick(0).Text, "-40");
    EXPECT_DOUBLE_EQ(x->MajorIncrement(), 10);
    EXPECT_DOUBLE_EQ(y->MajorIncrement(), 10);
}

TEST(PlotPaint, HugeAndOddScalesNeverBreakThePaint) {
    // Each case sets extreme, tiny, log-scale or reversed min/span values on both axes, and
    // expects a full-width paint with at most 5001 ticks listed.
    struct Case {
        double min, span;
        TiPlotScaleType type;
    } const kCases[] = {{-1e300, 1e300, ipstLinear}, {1e300, 1e300, ipstLinear},
                        {0, 1e-300, ipstLinear},     {1, 1e300, ipstLog10},
                        {1e-300, 1e-300, ipstLog10}, {-5, 3, ipstLinear}};
    for (const auto& c : kCases) {
        TiXYPlot plot;
        MakeCompressorStyle(plot);
        for (TiPlotAxis* a : {plot.GetXAxis(0), plot.GetYAxis(0)}) {
            a->SetScaleType(c.type);
            // SetMinSpan sets both values in one call, so no range in between is laid out.
            a->SetMinSpan(c.min, c.span);
            a->SetLabelsFormatStyle(iptfPrefix);
        }
        auto bmp = plot.PaintToBitmap();
        EXPECT_EQ(bmp->Width(), 460) << c.min;
        EXPECT_LE(plot.GetXAxis(0)->TickListCount(), 5001);
    }
    // Each label format is used once on a range spanning 1e300; the only requirement is that
    // painting does not throw.
    for (auto f : {iptfValue, iptfExponent, iptfDateTime, iptfPrice32nds, iptfThousands}) {
        TiXYPlot plot;
        MakeCompressorStyle(plot);
        plot.GetXAxis(0)->SetLabelsFormatStyle(f);
        plot.GetXAxis(0)->SetMinSpan(-1e300, 1e300);
        EXPECT_NO_THROW(plot.PaintToBitmap()) << f;
    }
}

TEST(PlotPaint, PlotWithoutYAxisDrawsNoGrid) {
    TiXYPlot plot;
    MakeCompressorStyle(plot);
    // With the only Y axis gone, the view gets no height. A Y percent conversion then yields 0,
    // and the plot's centre stays black.
    plot.DeleteYAxis(0);
    auto bmp = plot.PaintToBitmap();
    const TRect d = plot.GetDataView(0)->DrawRect();
    EXPECT_LE(d.Bottom - d.Top, 0);
    EXPECT_EQ(plot.GetDataView(0)->PixelsYToPositionPercent(10), 0);
    // 230, 190 is the centre of the 460 x 380 bounds.
    EXPECT_EQ(Pixel(*bmp, 230, 190), clBlack);
}

TEST(PlotPaint, TitleLabelSitsAboveTheDataView) {
    // Uses the default plot rather than the compressor style, so the title, both axes and the view
    // take their own places.
    TiXYPlot plot;
    plot.SetBounds(0, 0, 300, 220);
    plot.SetTitleText("Transfer");
    auto bmp = plot.PaintToBitmap();
    TiPlotLabel* title = plot.GetLabel(0);
    const TRect t = title->LastTextRect();
    EXPECT_FALSE(t.IsEmpty());
    // The layout stacks the title above the view, the X axis below it, and the Y axis to its left.
    EXPECT_LE(title->DrawRect().Bottom, plot.GetDataView(0)->DrawRect().Top);
    EXPECT_LT(plot.GetXAxis(0)->DrawRect().Top, 220);
    EXPECT_GE(plot.GetXAxis(0)->DrawRect().Top, plot.GetDataView(0)->DrawRect().Bottom);
    EXPECT_LE(plot.GetYAxis(0)->DrawRect().Right, plot.GetDataView(0)->DrawRect().Left);
    // The flag stops the outer loop once a white pixel has been found inside the title's last text
    // rectangle.
    bool white = false;
    for (int yy = t.Top; yy < t.Bottom && !white; ++yy)
        for (int xx = t.Left; xx < t.Right; ++xx)
            if (Pixel(*bmp, xx, yy) == clWhite) white = true;
    EXPECT_TRUE(white);
}

TEST(PlotPaint, DescriptionCreatesAnXYPlot) {
    // Registers the instrument controls before the description is read, so that its TiXYPlot
    // object can be created by class name.
    RegisterInstrumentControls();
    TForm window;
    ReadDescription(window,
                    "object fmComp: TForm\n"
                    "  Left = 0\n"
                    "  Top = 0\n"
                    "  object ixyCurve: TiXYPlot\n"
                    "    Left = 8\n"
                    "    Top = 8\n"
                    "    Width = 240\n"
                    "    Height = 220\n"
                    "    TitleVisible = False\n"
                    "    OuterMarginLeft = 3\n"
                    "  end\n"
                    "end\n",
                    "comp.form", nullptr);
    auto* plot = window.FindComponent<TiXYPlot>("ixyCurve");
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->Width(), 240);
    EXPECT_FALSE(plot->TitleVisible());
    EXPECT_EQ(plot->OuterMarginLeft(), 3);
    // A plot created from a description still carries its single default X axis.
    EXPECT_EQ(plot->XAxisCount(), 1);
}

TEST(PlotPaint, RendersToPng) {
    TiXYPlot plot;
    MakeCompressorStyle(plot);
    plot.SetTitleVisible(true);
    plot.SetTitleText("Compressor");
    plot.GetXAxis(0)->SetTitleShow(true);
    plot.GetXAxis(0)->SetTitle("Input (dB)");
    plot.GetYAxis(0)->SetTitleShow(true);
    plot.GetYAxis(0)->SetTitle("Output (dB)");
    plot.SetBounds(0, 0, 320, 300);
    // The PNG signature's second byte is the letter P, so a valid encoding is more than 8 bytes
    // long with P at index 1.
    const std::vector<uint8_t> png = plot.GetBytesPNG(6);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // The saved images go to the test temp directory and are not checked; the second one shows
    // both axes in cartesian style.
    plot.SaveImageToPNG(::testing::TempDir() + "rv350_xyplot.png", 6);
    plot.GetXAxis(0)->SetCartesianStyle(ipcsMaster);
    plot.GetYAxis(0)->SetCartesianStyle(ipcsMaster);
    plot.SaveImageToPNG(::testing::TempDir() + "rv350_xyplot_cartesian.png", 6);
}

}  // namespace

namespace {

TEST(PlotPaint, CartesianAxesCrossTheDataViewAndTakeNoRoom) {
    TiXYPlot plot;
    MakeCompressorStyle(plot);
    // Lays the plot out in the normal style first, so the view's rectangle with axis bands beside
    // it can be compared afterwards.
    plot.ReCalcLayout();
    const TRect beside = plot.GetDataView(0)->DrawRect();
    TiPlotAxis* x = plot.GetXAxis(0);
    TiPlotAxis* y = plot.GetYAxis(0);
    x->SetCartesianStyle(ipcsMaster);
    y->SetCartesianStyle(ipcsChild);
    // The child Y axis is tied to the X axis by that axis's name and sits at X value 0.
    y->SetCartesianChildRefAxisName("X-Axis 1");
    y->SetCartesianChildRefValue(0);
    auto bmp = plot.PaintToBitmap();
    const TRect d = plot.GetDataView(0)->DrawRect();
    EXPECT_LT(d.Left, beside.Left);      // the left band is gone
    EXPECT_GT(d.Bottom, beside.Bottom);  // and so is the bottom one
    // The master X axis crosses the vertical middle of the view, and the child Y axis sits at the
    // X axis's pixel for 0.
    EXPECT_EQ(x->DrawRect().Top, (d.Top + d.Bottom) / 2);
    EXPECT_EQ(y->DrawRect().Left, x->PositionToPixels(0));
    // The lines run through the data view in the scale colour.
    EXPECT_EQ(Pixel(*bmp, x->PositionToPixels(-25), x->DrawRect().Top), clWhite);
    EXPECT_EQ(Pixel(*bmp, y->DrawRect().Left, y->PositionToPixels(-25)), clWhite);
    plot.DeleteXAxis(0);  // the child loses its reference: it is placed nowhere
    EXPECT_NO_THROW(plot.PaintToBitmap());
    // A child whose reference axis is gone gets a zero rectangle rather than a stale one.
    EXPECT_EQ(y->DrawRect().Left, 0);
    EXPECT_EQ(y->DrawRect().Bottom, 0);
}

}  // namespace

namespace {

TEST(PlotPaint, DescriptionWithABadRowIsRefused) {
    RegisterInstrumentControls();
    // DataViewZHorz values of -1 and 1000 must each make ReadDescription throw rather than load.
    for (const char* value : {"-1", "1000"}) {
        TForm window;
        EXPECT_ANY_THROW(ReadDescription(window,
                                         std::string("object fmComp: TForm\n"
                                                     "  object ixyCurve: TiXYPlot\n"
                                                     "    DataViewZHorz = ") +
                                             value + "\n  end\nend\n",
                                         "comp.form", nullptr))
            << value;
    }
}

}  // namespace
