#pragma once
// A response-curve view set up as the main window sets up its views (1030 x 231, -18..+18 dB,
// index axis 966..3840, dark grid), shown on a form, with its calculator; pixel reads at
// plot-page coordinates taken from the view's own mapping.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "link/Ltables.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"
#include "widgets/CurveViewsRegister.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/Plot.h"

inline constexpr TColor kMainAxisColour = 0x880000;
inline constexpr TColor kMainGridColour = 0x580000;
inline constexpr TColor kMainLabelColour = 0x00BB00;

// The main window's settings of a curve view.
inline void SetUpLikeMainWindow(LMyFFTDraw* v, int width = 1030, int height = 231) {
    v->SetAutoRedraw(false);
    v->SetBounds(4, 6, width, height);
    v->SetColor(clBlack);
    v->SetAxisColor(kMainAxisColour);
    v->SetGridColor(kMainGridColour);
    v->SetXAutoScale(false);
    v->SetYAutoScale(false);
    v->SetYMax(18);
    v->SetYMin(-18);
    v->SetXMin(966);
    v->SetXMax(3840);
    v->SetVertTickLength(0);
    v->SetHorzTickLength(0);
    v->SetNumVertGrid(10);
    v->SetNumHorzGrid(11);
    v->SetShowXTitle(false);
    v->SetShowYTitle(false);
    v->SetShowPlotTitle(false);
    v->SetFFTNuimber(n4096);
    v->SetSampleRate(n96000);
    TFont f;
    f.SetName("Tahoma");
    f.SetHeight(-11);
    f.SetColor(0x00FF00);
    v->SetPlotTitleFont(f);
    v->SetAxisTitleFont(f);
    v->SetMouseCoordFont(f);
    f.SetColor(kMainLabelColour);
    v->SetAxisLabelFont(f);
    v->SetAutoRedraw(true);
}

inline TColor PixelOf(const QImage& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return clNone;
    QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

template <class View = LMyFFTDraw>
class CurveViewTestBase : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(PinFontFile(DefaultTestFontFile()));
        RegisterCurveViews();
    }
    static void TearDownTestSuite() { UnpinFont(); }
    void SetUp() override {
        form = std::make_unique<TForm>();
        form->SetBounds(20, 20, 1060, 260);
        form->SetColor(clWhite);
        view = new View(form.get());
        view->SetParent(form.get());
        SetUpLikeMainWindow(view);
        plot = std::make_unique<Plot>(view);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    }
    void TearDown() override {
        plot.reset();
        form.reset();
    }

    // What the screen shows, read from the form.
    QImage Shot() {
        form->ClientWidget()->repaint();
        return form->ClientWidget()->grab().toImage();
    }
    // A plot-page point on the screen.
    TColor ScreenAt(int px, int py) {
        const TRect& d = view->Page(LMyFFTDraw::kPagePlot).Destination();
        return PixelOf(Shot(), view->Left() + d.Left + px, view->Top() + d.Top + py);
    }
    // A plot-page pixel.
    TColor PageAt(int px, int py) {
        return ColorToRGB(view->Page(LMyFFTDraw::kPagePlot).Bitmap()->Canvas()->Pixels(px, py)) &
               0xFFFFFF;
    }
    int X(double hz) { return static_cast<int>(view->ScreenX(view->FrequencyX(hz))); }
    int Y(double db) { return static_cast<int>(view->ScreenY(db)); }
    // The plot page as an image of its own.
    QImage PageImage() { return view->Page(LMyFFTDraw::kPagePlot).Bitmap()->ToImage().copy(); }

    // A peak at 1 kHz drawn as the total, without its marker.
    void PeakTotal(double gain = 6) {
        plot->Section(0)->SetParameter(gain, 1000, 1.41, kSectionPeak);
        plot->DrawSumCurve(0);
        view->UpdateCurvePage();
    }

    // A channel as the main window shows it: five bands and a low cut, band 2 selected, every
    // band's caption on; its bands.
    std::vector<PeqBand> ShowChannel() {
        std::vector<PeqBand> bands = {{60, 4, 0.7, 1, false},
                                      {250, -5, 1.4, 0, false},
                                      {1000, 6, 1.41, 0, false},
                                      {4000, -3, 2.0, 0, false},
                                      {12000, 5, 0.7, 2, false}};
        BuildPeqCurve(*plot, bands, 0);
        BuildCutCurve(*plot, true, 8, 40, 0);
        view->SetParameterDisplay(true);
        plot->ShowSelectedBand(0, 2, 6, 1.41f, true);
        plot->DrawSumCurve(0);
        return bands;
    }

    // Writes the screen to $RV350_SHOT_DIR/name.png when the variable is set.
    void SaveShot(const std::string& name) {
        if (const char* dir = std::getenv("RV350_SHOT_DIR"))
            Shot().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }

    std::unique_ptr<TForm> form;
    View* view = nullptr;
    std::unique_ptr<Plot> plot;
};
