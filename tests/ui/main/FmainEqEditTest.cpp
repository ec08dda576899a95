// The EQ editors of the main window as the description binds them, driven through the real
// controls offscreen with a link that records the frames it is handed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EqTestSliders.h"
#include "TestWidget.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "link/Lscales.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WidgetSupport.h"
#include "ui/main/Fmain.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"
#include "widgets/Plot.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A link that only records: nothing leaves the process.
class RecordingLink : public LLink {
  public:
    RecordingLink() : LLink(nullptr) {}
    void Close() override {}
    void SendBytes(const uint8_t* b, size_t n) override { Enqueue(Bytes(b, b + n), false); }
    void SendVector(const Bytes& f) override { Enqueue(f, false); }
    void OnRxByte(uint8_t) override {}
    void Enqueue(Bytes frame, bool force) override {
        frames.push_back(std::move(frame));
        forced.push_back(force);
    }
    std::vector<Bytes> frames;
    std::vector<bool> forced;
};

class FmainEqEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        main_ = std::make_unique<TfmMain>(nullptr);
        fmMain = main_.get();
        main_->DoCreate();
        main_->ComLink = &link_;
    }
    void TearDown() override {
        main_->ComLink = nullptr;
        main_.reset();
    }
    template <class T>
    T* C(const std::string& name) {
        auto* c = main_->FindComponent<T>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    Bytes PeqFrame(int ch, int band, int gain, int freq, int q, int type) {
        return CM_MCS_PEQ(static_cast<uint8_t>(main_->DeviceAddress), ch, band, gain, freq, q, type)
            .Pack(kPackFrame);
    }
    // The total curve of a channel at a frequency, in dB.
    double TotalAt(int tag, double hz) {
        const int i = static_cast<int>(std::lround(PlotGridPosition(hz)));
        return main_->Plots[tag]->Section(kSectionTotal)->GetResponse()[i];
    }
    // One section's curve of a channel at a frequency, in dB.
    double SectionAt(int tag, int section, double hz) {
        const int i = static_cast<int>(std::lround(PlotGridPosition(hz)));
        return main_->Plots[tag]->Section(section)->GetResponse()[i];
    }
    std::string Shown(const std::string& name) {
        if (auto* l = main_->FindComponent<TLabel>(name)) return l->Caption();
        if (auto* e = main_->FindComponent<TCurvyEdit>(name)) return e->Text();
        ADD_FAILURE() << name;
        return {};
    }
    void SelectBand(int tag, int band) {
        auto* b = C<TControl>("rzbEq" + std::to_string(band + 1) + TfmMain::ChannelSuffix(tag));
        main_->rzbEq1InAClick(b);
    }
    void FireEqTimer() {
        auto* t = C<TTimerComponent>("tmEqCurve");
        ASSERT_TRUE(t->Enabled());
        main_->tmEqCurveTimer(t);
        EXPECT_FALSE(t->Enabled());
    }
    RecordingLink link_;
    std::unique_ptr<TfmMain> main_;
};

TEST(FmainEqNames, ChannelSuffixOfEveryTag) {
    const char* const expected[9] = {"InA",  "InB",  "InC",  "Out1", "Out2",
                                     "Out3", "Out4", "Out5", "Out6"};
    for (int tag = 0; tag < 9; ++tag) EXPECT_EQ(TfmMain::ChannelSuffix(tag), expected[tag]) << tag;
}

TEST_F(FmainEqEdit, BandGainFromTheTableIsSentStoredShownAndDrawn) {
    SelectBand(0, 2);
    auto* table = C<TMyPEQGain>("peqPeqInA");
    const double hz = table->GetFreqValue(2);
    const int freqStep = FreqToStep(hz), qStep = QToStep(table->GetQValue(2));
    link_.frames.clear();
    table->SetGainValue(2, 6.0);
    const BandRecord after = main_->UnitControl->GetPeqBand(0, 2);
    EXPECT_EQ(after.Gain, 180);
    EXPECT_EQ(after.Freq, freqStep);
    EXPECT_EQ(after.Q, qStep);
    ASSERT_EQ(link_.frames.size(), 1u);
    EXPECT_EQ(link_.frames[0], PeqFrame(0, 2, 180, freqStep, qStep, table->GetTypeValue(2)));
    EXPECT_FALSE(link_.forced[0]);
    EXPECT_EQ(Shown("cvdEqGainInA"), "+6.0dB");
    EXPECT_EQ(SliderPosition(C<TControl>("isEqGainInA")), 180);
    EXPECT_EQ(Shown("cvdEqFreqInA"), FormatFreqText(hz));
    // The band's own section: mic A's low cut also shapes the total down there.
    EXPECT_NEAR(SectionAt(0, 2, hz), 6.0, 0.5);
}

// The three band sliders: the display at once, the table, model and unit at the timer.
TEST_F(FmainEqEdit, BandSlidersUpdateTheTableOnceAtTheTimer) {
    struct Case {
        const char* slider;
        int position;
        const char* display;
        std::string shown;
    };
    const Case cases[] = {
        {"isEqGainInB", 90, "cvdEqGainInB", "-3.0dB"},
        {"isEqFreqInB", 140, "cvdEqFreqInB", " 500.0Hz"},
        {"isEqBwInB", 35, "cvdEqBwInB", "3.00"},
    };
    for (const Case& c : cases) {
        SelectBand(1, 4);
        link_.frames.clear();
        SetSliderPosition(C<TControl>(c.slider), c.position);
        EXPECT_EQ(Shown(c.display), c.shown) << c.slider;
        EXPECT_TRUE(link_.frames.empty()) << "a slider sends nothing itself";
        FireEqTimer();
        const BandRecord r = main_->UnitControl->GetPeqBand(1, 4);
        const int stored = c.slider[4] == 'G' ? r.Gain : c.slider[4] == 'F' ? r.Freq : r.Q;
        EXPECT_EQ(stored, c.position) << c.slider;
        ASSERT_EQ(link_.frames.size(), 1u) << c.slider;
        EXPECT_EQ(link_.frames[0], PeqFrame(1, 4, r.Gain, r.Freq, r.Q, r.Type)) << c.slider;
    }
    EXPECT_NEAR(TotalAt(1, 500.0), -3.0, 0.6);
}

TEST_F(FmainEqEdit, ADragThroughFiftyPositionsSendsTheLastValueLast) {
    SelectBand(0, 0);
    auto* gain = C<TControl>("isEqGainInA");
    auto* timer = C<TTimerComponent>("tmEqCurve");
    link_.frames.clear();
    for (int i = 0; i < 50; ++i) {
        SetSliderPosition(gain, 70 + 2 * i);
        if (i % 7 == 6) main_->tmEqCurveTimer(timer);
    }
    if (timer->Enabled()) main_->tmEqCurveTimer(timer);
    ASSERT_FALSE(link_.frames.empty());
    EXPECT_LE(link_.frames.size(), 50u);
    const BandRecord r = main_->UnitControl->GetPeqBand(0, 0);
    EXPECT_EQ(r.Gain, 168);
    EXPECT_EQ(link_.frames.back(), PeqFrame(0, 0, 168, r.Freq, r.Q, r.Type));
    EXPECT_EQ(Shown("cvdEqGainInA"), "+4.8dB");
}

TEST_F(FmainEqEdit, TypeChangesCorrectTheQ) {
    SelectBand(2, 1);
    auto* table = C<TMyPEQGain>("peqPeqInC");
    const int defaultQ = main_->UnitControl->GetDefaultPeqBand(2, 1).Q;
    link_.frames.clear();
    table->SetTypeValue(1, 1);  // Peak to Low Shelf: Q 0.71
    BandRecord r = main_->UnitControl->GetPeqBand(2, 1);
    EXPECT_EQ(r.Type, 1);
    EXPECT_EQ(r.Q, 10);
    EXPECT_EQ(link_.frames.back(), PeqFrame(2, 1, r.Gain, r.Freq, 10, 1));
    EXPECT_EQ(Shown("cvdEqBwInC"), "0.71");
    // The shelf's Q slider stops at 3.0.
    SetSliderPosition(C<TControl>("isEqBwInC"), 60);
    EXPECT_EQ(SliderPosition(C<TControl>("isEqBwInC")), 35);
    FireEqTimer();
    EXPECT_EQ(main_->UnitControl->GetPeqBand(2, 1).Q, 35);
    table->SetTypeValue(1, 0);  // back to Peak: the band's default Q
    r = main_->UnitControl->GetPeqBand(2, 1);
    EXPECT_EQ(r.Type, 0);
    EXPECT_EQ(r.Q, defaultQ);
    EXPECT_EQ(link_.frames.back(), PeqFrame(2, 1, r.Gain, r.Freq, defaultQ, 0));
}

TEST_F(FmainEqEdit, BypassIsSentForcedFlatAndDrawsFlat) {
    SelectBand(3, 0);
    auto* table = C<TMyPEQGain>("peqPeqOut1");
    table->SetGainValue(0, 9.0);
    const double hz = table->GetFreqValue(0);
    EXPECT_GT(TotalAt(3, hz), 5.0);
    link_.frames.clear();
    table->SetBypassValue(0, true);
    ASSERT_FALSE(link_.frames.empty());
    EXPECT_TRUE(link_.forced.back());
    const BandRecord r = main_->UnitControl->GetPeqBand(3, 0);
    EXPECT_EQ(main_->UnitControl->GetPeqBypass(3, 0), 1);
    EXPECT_EQ(r.Gain, 210);  // the image keeps the gain for when the bypass is cleared
    EXPECT_EQ(link_.frames.back(), PeqFrame(3, 0, 120, r.Freq, r.Q, 0));
    EXPECT_NEAR(TotalAt(3, hz), 0.0, 0.5);
}

TEST_F(FmainEqEdit, SubwooferBandsStopAt300Hz) {
    SelectBand(5, 0);
    auto* table = C<TMyPEQGain>("peqPeqOut3");
    link_.frames.clear();
    table->SetFreqValue(0, 1000.0);
    EXPECT_EQ(main_->UnitControl->GetPeqBand(5, 0).Freq, 118);
    ASSERT_EQ(link_.frames.size(), 1u);
    EXPECT_EQ(link_.frames.back()[0], PeqFrame(5, 0, 0, 0, 0, 0)[0]);
    const BandRecord r = main_->UnitControl->GetPeqBand(5, 0);
    EXPECT_EQ(link_.frames.back(), PeqFrame(5, 0, r.Gain, 118, r.Q, r.Type));
    // The subwoofer page shows its band in labels, the frequency at its top.
    EXPECT_EQ(Shown("lbEqFreqOut3"), FormatFreqText(FreqStepToValue(118)));
    EXPECT_EQ(Shown("lbEqGainOut3"), FormatGainText(r.Gain));
}

TEST_F(FmainEqEdit, NothingIsSentOrStoredWhileARefreshFillsTheTables) {
    auto* table = C<TMyPEQGain>("peqPeqInA");
    std::vector<BandRecord> before;
    for (int b = 0; b < 20; ++b) before.push_back(main_->UnitControl->GetPeqBand(0, b));
    link_.frames.clear();
    {
        LSuppressSend quiet(main_->SendSuppression);
        for (int b = 0; b < 20; ++b) {
            table->SetNowIndex(b);
            table->SetGainValue(b, -7.5);
        }
        main_->ShowPeqBand(0, 0, 1.0, 5.0, 1000.0);
    }
    EXPECT_TRUE(link_.frames.empty());
    for (int b = 0; b < 20; ++b) EXPECT_EQ(main_->UnitControl->GetPeqBand(0, b), before[b]) << b;
    // The band display still shows what it was given: a refresh ends by showing band 1.
    EXPECT_EQ(Shown("cvdEqGainInA"), "+5.0dB");
}

TEST_F(FmainEqEdit, KeysOnTheFrequencyDisplayMoveTheirOwnPagesSliders) {
    struct Case {
        uint16_t key;
        const char* slider;
        int delta;
    };
    const Case cases[] = {{37, "isEqFreq", -1}, {39, "isEqFreq", 1},  {107, "isEqBw", 1},
                          {187, "isEqBw", 1},   {109, "isEqBw", -1},  {189, "isEqBw", -1},
                          {38, "isEqGain", 1},  {40, "isEqGain", -1}, {16, "isEqGain", 0}};
    SelectBand(5, 1);
    SelectBand(4, 1);
    for (const char* s : {"isEqFreqOut3", "isEqBwOut3", "isEqGainOut3"})
        SetSliderPosition(C<TControl>(s), 20);
    for (const Case& c : cases) {
        auto* sub = C<TControl>(std::string(c.slider) + "Out3");
        auto* center = C<TControl>(std::string(c.slider) + "Out2");
        const int was = SliderPosition(sub), centerWas = SliderPosition(center);
        uint16_t key = c.key;
        main_->cvdEqFreqInAKeyDown(C<TCurvyEdit>("cvdEqFreqOut3"), key, TShiftState{});
        EXPECT_EQ(SliderPosition(sub), was + c.delta) << c.key;
        EXPECT_EQ(SliderPosition(center), centerWas) << c.key;
        if (main_->FindComponent<TTimerComponent>("tmEqCurve")->Enabled()) FireEqTimer();
    }
}

// View coordinates of a frequency and gain on a curve view.
TPoint ViewPoint(LMyFFTDraw* v, double hz, double gainDb) {
    const TRect& plot = v->Page(LMyFFTDraw::kPagePlot).Destination();
    const double xi = PlotGridPosition(hz);
    const int x = plot.Left + static_cast<int>(std::lround(
                                  (xi - v->XMin()) / (v->XMax() - v->XMin()) * v->GetPlotWidth()));
    const int y =
        plot.Top + static_cast<int>(std::lround((-gainDb - v->YMin()) / (v->YMax() - v->YMin()) *
                                                v->GetPlotHeight()));
    return {x, y};
}

// Where the plot area starts inside a view.
TPoint PlotOrigin(LMyFFTDraw* v) {
    const TRect& plot = v->Page(LMyFFTDraw::kPagePlot).Destination();
    return {plot.Left, plot.Top};
}

TEST_F(FmainEqEdit, DraggingABandMarkerSendsEveryStepAndRedrawsAtTheTimer) {
    auto* view = C<LMyFFTDraw>("fftDrawInA");
    auto* table = C<TMyPEQGain>("peqPeqInA");
    table->SetNowIndex(3);
    table->SetFreqValue(3, 500.0);
    table->SetGainValue(3, -3.0);
    main_->CalcPeqCurve(view);
    SelectBand(0, 3);
    const TPoint at = ViewPoint(view, 500.0, -3.0);
    main_->fftDrawInAMouseDown(view, mbLeft, TShiftState{}, at.x, at.y);
    ASSERT_EQ(main_->PickedBand, 3);
    link_.frames.clear();
    // 50 positions towards 2 kHz, +6 dB; the last one lands there.
    for (int i = 1; i <= 50; ++i) {
        const TPoint p = ViewPoint(view, 500.0 * std::pow(4.0, i / 50.0), -3.0 + 9.0 * i / 50);
        main_->fftDrawInAMouseMove(view, TShiftState{}, p.x, p.y);
        if (i % 10 == 0) main_->tmMouseEqCurveTimer(nullptr);
    }
    main_->fftDrawInAMouseUp(view, mbLeft, TShiftState{}, 0, 0);
    EXPECT_EQ(main_->PickedBand, -1);
    ASSERT_FALSE(link_.frames.empty());
    EXPECT_LE(link_.frames.size(), 50u);
    const BandRecord r = main_->UnitControl->GetPeqBand(0, 3);
    EXPECT_NEAR(r.Freq, FreqToStep(2000.0), 1);
    EXPECT_NEAR(r.Gain, 180, 2);
    EXPECT_EQ(link_.frames.back(), PeqFrame(0, 3, r.Gain, r.Freq, r.Q, r.Type));
    EXPECT_EQ(Shown("cvdEqGainInA"), FormatGainText(r.Gain));
    EXPECT_EQ(Shown("cvdEqFreqInA"), FormatFreqText(FreqStepToValue(r.Freq)));
    EXPECT_NEAR(TotalAt(0, FreqStepToValue(r.Freq)), StepToGain(r.Gain), 0.5);
    // A picture of the dragged view, on request, to look at.
    if (const char* dir = std::getenv("RV350_EQ_SHOT_DIR")) {
        QApplication::processEvents();
        TestWidget(main_->FindComponent<TControl>("rzgFftInA"))
            ->grab()
            .save(QString::fromStdString(std::string(dir) + "/eq_drag.png"));
    }
}

// A marker read exactly where it is drawn gives its own gain on both sides of 0 dB: no jump of
// 1 dB as a band crosses 0 dB.
TEST_F(FmainEqEdit, AMarkerKeepsItsGainWhenPressedAndMovedInPlace) {
    auto* view = C<LMyFFTDraw>("fftDrawInB");
    auto* table = C<TMyPEQGain>("peqPeqInB");
    for (double gain : {-6.0, -0.5, 0.5, 6.0}) {
        table->SetNowIndex(0);
        table->SetFreqValue(0, 1000.0);
        table->SetGainValue(0, gain);
        main_->CalcPeqCurve(view);
        SelectBand(1, 0);
        const TPoint at = ViewPoint(view, 1000.0, gain);
        main_->fftDrawInAMouseDown(view, mbLeft, TShiftState{}, at.x, at.y);
        ASSERT_EQ(main_->PickedBand, 0) << gain;
        main_->fftDrawInAMouseMove(view, TShiftState{}, at.x + 1, at.y);
        main_->fftDrawInAMouseUp(view, mbLeft, TShiftState{}, 0, 0);
        const double shown = StepToGain(main_->UnitControl->GetPeqBand(1, 0).Gain);
        EXPECT_NEAR(shown, gain, 0.25) << gain;
    }
}

TEST_F(FmainEqEdit, OnlyRealMarkersArePicked) {
    auto* view = C<LMyFFTDraw>("fftDrawInA");
    auto* table = C<TMyPEQGain>("peqPeqInA");
    table->SetNowIndex(0);
    table->SetFreqValue(0, 1000.0);
    table->SetGainValue(0, 0.0);
    main_->CalcPeqCurve(view);
    const TPoint at = ViewPoint(view, 1000.0, 0.0);
    const TPoint markerPx = view->GetBlockPos(0);
    struct Case {
        TObject* view;
        TMouseButton button;
        int dx;
        int expected;
    };
    const Case cases[] = {
        {view, mbLeft, 0, 0},
        {view, mbLeft, 4, 0},
        {view, mbLeft, 6, -1},
        {view, mbRight, 0, -1},
        // The volume page's gain view carries Tag 0 but no markers of its own.
        {C<LMyFFTDraw>("fftGainInA"), mbLeft, 0, -1},
    };
    for (const Case& c : cases) {
        main_->fftDrawInAMouseDown(c.view, c.button, TShiftState{},
                                   PlotOrigin(view).x + markerPx.x + c.dx, at.y);
        EXPECT_EQ(main_->PickedBand, c.expected) << c.dx;
        main_->fftDrawInAMouseUp(c.view, c.button, TShiftState{}, 0, 0);
    }
    // The idle sections 20..31, the total curve and the scratch sections are no markers: a
    // press where an unplaced marker would sit picks nothing.
    main_->fftDrawInAMouseDown(view, mbLeft, TShiftState{}, PlotOrigin(view).x,
                               PlotOrigin(view).y + view->GetPlotHeight() / 2);
    EXPECT_EQ(main_->PickedBand, -1);
}

// The hover counts pixels half as large again at 96 pixels per inch: the cross shows 2 pixels
// beside a marker but not 4, where a press still picks.
TEST_F(FmainEqEdit, TheCrossShowsCloserToAMarkerThanAPressPicks) {
    auto* view = C<LMyFFTDraw>("fftDrawInA");
    auto* table = C<TMyPEQGain>("peqPeqInA");
    table->SetFreqValue(0, 1000.0);
    table->SetGainValue(0, 0.0);
    main_->CalcPeqCurve(view);
    const int x = PlotOrigin(view).x + view->GetBlockPos(0).x;
    const int y = ViewPoint(view, 1000.0, 0.0).y;
    const struct {
        int dx;
        TCursor cursor;
    } cases[] = {{0, crCross},   {2, crCross},    {-2, crCross},
                 {4, crDefault}, {-4, crDefault}, {40, crDefault}};
    for (const auto& c : cases) {
        main_->fftDrawInAMouseMove(view, TShiftState{}, x + c.dx, y);
        EXPECT_EQ(view->Cursor(), c.cursor) << c.dx;
    }
    main_->fftDrawInAMouseDown(view, mbLeft, TShiftState{}, x + 4, y);
    EXPECT_EQ(main_->PickedBand, 0);
    main_->fftDrawInAMouseUp(view, mbLeft, TShiftState{}, 0, 0);
}

// A press anywhere on an effect EQ view, with either button, selects that EQ on the effect page.
TEST_F(FmainEqEdit, APressAwayFromTheMarkersSelectsTheEffectEqOfTheView) {
    struct {
        const char* view;
        TMouseButton button;
        const char* selected;
        const char* other;
    } const cases[] = {{"fftDrawOut5", mbLeft, "rzbEqSelEcho", "rzbEqSelRvb"},
                       {"fftDrawOut6", mbLeft, "rzbEqSelRvb", "rzbEqSelEcho"},
                       {"fftDrawOut5", mbRight, "rzbEqSelEcho", "rzbEqSelRvb"}};
    for (const auto& c : cases) {
        auto* other = C<TRzBmpButton>(c.other);
        other->SetDown(true);
        other->Click();
        ASSERT_FALSE(C<TRzBmpButton>(c.selected)->Down());
        auto* view = C<LMyFFTDraw>(c.view);
        main_->fftDrawInAMouseDown(view, c.button, TShiftState{}, PlotOrigin(view).x + 3,
                                   PlotOrigin(view).y + 2);
        EXPECT_EQ(main_->PickedBand, -1) << c.view;
        EXPECT_TRUE(C<TRzBmpButton>(c.selected)->Down()) << c.view;
        EXPECT_FALSE(other->Down()) << c.view;
        main_->fftDrawInAMouseUp(view, c.button, TShiftState{}, 0, 0);
    }
}

TEST_F(FmainEqEdit, ADragStopsAtTwelveDecibelsAndTheSubwooferTop) {
    auto* view = C<LMyFFTDraw>("fftDrawOut3");
    auto* table = C<TMyPEQGain>("peqPeqOut3");
    table->SetNowIndex(0);
    // Clear of the low-pass handle near 100 Hz, which a press there picks first.
    table->SetFreqValue(0, 60.0);
    table->SetGainValue(0, 0.0);
    main_->CalcPeqCurve(view);
    const TPoint at = ViewPoint(view, 60.0, 0.0);
    main_->fftDrawInAMouseDown(view, mbLeft, TShiftState{}, at.x, at.y);
    ASSERT_EQ(main_->PickedBand, 0);
    main_->fftDrawInAMouseMove(view, TShiftState{}, at.x + 2000, -50);
    main_->fftDrawInAMouseUp(view, mbLeft, TShiftState{}, 0, 0);
    const BandRecord r = main_->UnitControl->GetPeqBand(5, 0);
    EXPECT_EQ(r.Gain, 240);
    EXPECT_EQ(r.Freq, 118);
}

TEST_F(FmainEqEdit, TheWheelNeverChangesABandType) {
    bool handled = false;
    main_->peqPeqInAPeqTypeMouseWheel(C<TMyPEQGain>("peqPeqInA"), TShiftState{}, -120, TPoint{},
                                      handled);
    EXPECT_TRUE(handled);
}

}  // namespace

// The wheel over a band table's box moves it a row at a time and stops at its last row; the
// music table, whose rows all show, never moves.
TEST_F(FmainEqEdit, TheWheelScrollsATableRowByRowToItsEnd) {
    auto* mic = C<TScrollBox>("scbPeqInA");
    auto* music = C<TScrollBox>("scbPeqInC");
    ASSERT_TRUE(mic && music);
    // The boxes know how far they scroll once they are laid out on the screen.
    main_->Show();
    main_->ShowPage(2);
    mic->SetVisible(true);
    music->SetVisible(true);
    QCoreApplication::processEvents();
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
        bool handled = false;
        main_->scbPeqInAMouseWheelDown(mic, TShiftState{}, TPoint{0, 0}, handled);
        EXPECT_TRUE(handled);
        seen.push_back(mic->VertScrollBar()->Position());
    }
    EXPECT_EQ(seen, (std::vector<int>{24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 240, 240}));
    bool handled = false;
    main_->scbPeqInAMouseWheelUp(mic, TShiftState{}, TPoint{0, 0}, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(mic->VertScrollBar()->Position(), 216);
    main_->scbPeqInAMouseWheelDown(music, TShiftState{}, TPoint{0, 0}, handled);
    EXPECT_EQ(music->VertScrollBar()->Position(), 0);
}

// What the screen holds of the window after each step of a drag, painted only where the step
// invalidated, against the same state painted whole: a step may repaint less than the window,
// but never leave a pixel of an earlier step behind (on the view, its panel or the controls
// the drag moves).
TEST_F(FmainEqEdit, EveryDragStepLeavesTheScreenAsAWholeRepaintWould) {
    main_->Show();
    main_->ShowPage(0);
    QCoreApplication::processEvents();
    QWidget* window = main_->Window();
    auto* view = C<LMyFFTDraw>("fftDrawInA");
    QWidget* box = WidgetOf(C<TControl>("rzgFftInA"));
    ASSERT_TRUE(window && view && box && view->Showing());
    QScreen* screen = window->screen();
    auto send = [&](QEvent::Type type, QPoint p) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(p), QPointF(box->mapToGlobal(p)), button, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    };
    // The window's pixels as the screen holds them, and as a fresh paint of all of it draws them.
    auto onScreen = [&] { return screen->grabWindow(window->winId()).toImage(); };
    auto whole = [&](const QImage& like) {
        return window->grab().toImage().convertToFormat(like.format());
    };
    struct Case {
        const char* what;
        int marker;
        void (TfmMain::*timer)(TObject*);
    };
    const Case cases[] = {{"band 8", 7, &TfmMain::tmMouseEqCurveTimer},
                          {"low-cut handle", kSectionLowCut, &TfmMain::tmHpLpCurveTimer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.marker < kSectionLowCut) SelectBand(0, c.marker);
        QCoreApplication::processEvents();
        const TRect& plot = view->Page(LMyFFTDraw::kPagePlot).Destination();
        const TPoint m = view->GetBlockPos(c.marker);
        const QPoint at(view->Left() + plot.Left + m.x, view->Top() + plot.Top + m.y);
        send(QEvent::MouseButtonPress, at);
        ASSERT_EQ(main_->PickedBand, c.marker);
        // Across the view and back, up and down: markers, captions, the fill and the curves
        // all move over what they covered a step before.
        for (int step = 1; step <= 16; ++step) {
            const int dx = (step <= 8 ? step : 16 - step) * 55;
            const int dy = (step % 6 - 3) * 9;
            send(QEvent::MouseMove, at + QPoint(dx, dy));
            (main_.get()->*c.timer)(nullptr);
            QCoreApplication::processEvents();
            const QImage shown = onScreen();
            const QImage fresh = whole(shown);
            ASSERT_EQ(shown.size(), fresh.size());
            if (shown == fresh) continue;
            int stale = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    stale += shown.pixel(x, y) != fresh.pixel(x, y);
            ADD_FAILURE() << "step " << step << ": " << stale << " stale pixels";
        }
        send(QEvent::MouseButtonRelease, at);
    }
}
