// The EQ editors of the main window as the description binds them, driven through the real
// controls offscreen with a link that records the frames it is handed.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EqTestSliders.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "link/Lscales.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"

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
    EXPECT_NEAR(TotalAt(0, hz), 6.0, 0.5);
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
    // The subwoofer page shows its values in labels.
    EXPECT_EQ(Shown("lbEqFreqOut3"), " 300.8Hz");
}

TEST_F(FmainEqEdit, NothingIsSentOrStoredWhileARefreshFillsTheTables) {
    auto* table = C<TMyPEQGain>("peqPeqInA");
    std::vector<BandRecord> before;
    for (int b = 0; b < 20; ++b) before.push_back(main_->UnitControl->GetPeqBand(0, b));
    const std::string shown = Shown("cvdEqGainInA");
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
    EXPECT_EQ(Shown("cvdEqGainInA"), shown);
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

TEST_F(FmainEqEdit, TheWheelNeverChangesABandType) {
    bool handled = false;
    main_->peqPeqInAPeqTypeMouseWheel(C<TMyPEQGain>("peqPeqInA"), TShiftState{}, -120, TPoint{},
                                      handled);
    EXPECT_TRUE(handled);
}

}  // namespace
