#pragma once
// The loaded main window offscreen with a link that records every frame it is handed, and the
// reads the EQ-side tests share: texts of displays, the curves' values and pixels, and a user's
// presses, choices and drags.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RecordingLink.h"
#include "TestWidget.h"
#include "controls/framed/VrButtons.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"
#include "ui/main/FmainTrack.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/Plot.h"

class MainEqFixture : public ::testing::Test {
  protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override {
        main_ = std::make_unique<TfmMain>(nullptr);
        fmMain = main_.get();
        main_->DoCreate();
        main_->ComLink = &link_;
    }
    void TearDown() override {
        main_->ComLink = nullptr;
        main_.reset();
        fmMain = nullptr;
    }

    template <class T = TControl>
    T* C(const std::string& name) {
        auto* c = main_->FindComponent<T>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TTrack S(const std::string& name) {
        TTrack t = FindTrack(*main_, name);
        EXPECT_TRUE(static_cast<bool>(t)) << name;
        return t;
    }
    uint8_t A() { return main_->GetDeviceAddress(); }
    static Bytes Frame(const LCmd& cmd) { return cmd.Pack(kPackFrame); }
    void Quiet() {
        link_.frames.clear();
        link_.forced.clear();
    }
    std::string Shown(const std::string& name) {
        if (auto* l = main_->FindComponent<TLabel>(name)) return l->Caption();
        if (auto* e = main_->FindComponent<TCurvyEdit>(name)) return e->Text();
        ADD_FAILURE() << name;
        return {};
    }

    // A user's choice of an item in a list: the toolkit's activation.
    void Choose(const std::string& list, int index) {
        auto* q = static_cast<QComboBox*>(TestWidget(C(list)));
        q->setCurrentIndex(index);
        emit q->activated(index);
    }
    // A user's press of a power button: it toggles itself, then its click handler runs.
    void Toggle(const std::string& name) {
        auto* b = C<TVrPowerButton>(name);
        b->SetActive(!b->Active());
        b->OnClick(b);
    }
    // A user's press of a push button.
    void Push(const std::string& name) {
        auto* b = C(name);
        b->OnClick(b);
    }
    // The cut filters' 1 ms curve timer, run as its tick would.
    void FireHpLpTimer() {
        auto* t = C<TTimerComponent>("tmHpLpCurve");
        ASSERT_TRUE(t->Enabled());
        main_->tmHpLpCurveTimer(t);
        EXPECT_FALSE(t->Enabled());
    }
    bool HpLpTimerArmed() { return C<TTimerComponent>("tmHpLpCurve")->Enabled(); }

    // A section's (34: the total curve's) value at a frequency, in dB.
    double SectionAt(int tag, int section, double hz) {
        const int i = static_cast<int>(std::lround(PlotGridPosition(hz)));
        return main_->Plots[tag]->Section(section)->GetResponse()[i];
    }
    double TotalAt(int tag, double hz) { return SectionAt(tag, kSectionTotal, hz); }

    // View coordinates of a frequency and a gain on a curve view: the plot area's pixel, from
    // where the view lays its plot area out.
    static TPoint ViewPoint(LMyFFTDraw* v, double hz, double gainDb) {
        const TRect& plot = v->Page(LMyFFTDraw::kPagePlot).Destination();
        const double xi = PlotGridPosition(hz);
        const int x =
            plot.Left + static_cast<int>(std::lround((xi - v->XMin()) / (v->XMax() - v->XMin()) *
                                                     v->GetPlotWidth()));
        const int y =
            plot.Top + static_cast<int>(std::lround((-gainDb - v->YMin()) /
                                                    (v->YMax() - v->YMin()) * v->GetPlotHeight()));
        return {x, y};
    }
    // Whether the total curve is drawn on the view's plot page within 4 pixels (0.7 dB) of its
    // value at hz.
    bool CurveDrawnAt(LMyFFTDraw* v, int tag, double hz) {
        TColor colour = 0;
        if (!v->GetPlotColor(colour, kSectionTotal)) return false;
        const TPaintPage& page = v->Page(LMyFFTDraw::kPagePlot);
        const TCanvas* c = page.Bitmap()->Canvas();
        const int x = static_cast<int>(std::lround(v->ScreenX(PlotGridPosition(hz))));
        const int y = static_cast<int>(std::lround(v->ScreenY(TotalAt(tag, hz))));
        // The line is drawn smoothed: its pixels are the curve's colour or close to it.
        const TColor want = ColorToRGB(colour);
        auto near = [want](TColor p, int shift) {
            return std::abs(int((p >> shift) & 0xFF) - int((want >> shift) & 0xFF)) <= 0x20;
        };
        for (int py = y - 4; py <= y + 4; ++py) {
            const TColor p = ColorToRGB(c->Pixels(x, py));
            if (near(p, 0) && near(p, 8) && near(p, 16)) return true;
        }
        return false;
    }
    // The plot page's pixels, to compare a view before and after.
    static std::vector<TColor> PlotPixels(LMyFFTDraw* v) {
        const TPaintPage& page = v->Page(LMyFFTDraw::kPagePlot);
        const TCanvas* c = page.Bitmap()->Canvas();
        std::vector<TColor> out;
        for (int y = 0; y < page.Height(); ++y)
            for (int x = 0; x < page.Width(); ++x) out.push_back(c->Pixels(x, y));
        return out;
    }
    static int Differing(const std::vector<TColor>& a, const std::vector<TColor>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
        return n;
    }

    // A picture of a control, on request (RV350_EQ_SHOT_DIR names the folder), to look at.
    void Shot(const std::string& control, const std::string& file) {
        const char* dir = std::getenv("RV350_EQ_SHOT_DIR");
        if (!dir) return;
        QApplication::processEvents();
        TestWidget(C(control))->grab().save(QString::fromStdString(std::string(dir) + "/" + file));
    }

    RecordingLink link_;
    std::unique_ptr<TfmMain> main_;
};
