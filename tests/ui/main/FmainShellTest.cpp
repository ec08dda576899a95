// The main window as the description builds it: what creation leaves (caption, size, the page
// in front, timers, menus, calculators), the exit handshake, and where the layout puts its
// controls at the base size and after growing and shrinking the window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "FmainTimers.h"
#include "controls/framed/RzPanel.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"

namespace {

class FmainShell : public ::testing::Test {
  protected:
    void SetUp() override {
        main_ = std::make_unique<TfmMain>(nullptr);
        fmMain = main_.get();
        main_->DoCreate();
    }
    void TearDown() override { main_.reset(); }
    TControl* C(const std::string& name) {
        auto* c = main_->FindComponent<TControl>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A window of w x h in the frame the pages were drawn for: the layout reads the client area.
    void Resize(int w, int h) {
        main_->SetClientWidth(w - (kMainWindowWidth - kMainClientWidth));
        main_->SetClientHeight(h - (kMainWindowHeight - kMainClientHeight));
        main_->LayOut();
    }
    std::unique_ptr<TfmMain> main_;
};

TEST_F(FmainShell, CreationLeavesTheVolumePageInFrontAndTheWindowAtItsSize) {
    EXPECT_EQ(main_->Caption(), "RV350 Zovozor Uzuvara Redaza V1.1");
    EXPECT_EQ(main_->Hint(), "RV350 Zovozor Uzuvara Redaza");
    EXPECT_EQ(main_->Width(), 1118);
    EXPECT_EQ(main_->Height(), 712);
    EXPECT_EQ(main_->CurrentPage, 8);
    EXPECT_EQ(main_->PickedBand, -1);
    EXPECT_EQ(main_->LastDraggedBand, -1);
    EXPECT_EQ(main_->MicViewMode, 2);
    EXPECT_EQ(main_->LinkCheckLimit, 5);
    EXPECT_EQ(main_->Language, "ChineseGB");
    EXPECT_TRUE(main_->Pages[0].Fft->Visible());
    EXPECT_TRUE(main_->Pages[0].Param->Visible());
    for (size_t i = 1; i < main_->Pages.size(); ++i) {
        EXPECT_FALSE(main_->Pages[i].Fft->Visible()) << i;
        EXPECT_FALSE(main_->Pages[i].Param->Visible()) << i;
    }
    // The preset bar closes the client area at its foot, whatever frame the window has.
    EXPECT_EQ(C("rzgPreset")->Top() + C("rzgPreset")->Height(),
              558 + 64 + std::max(0, main_->ClientRect().Height() - kMainClientHeight));
    EXPECT_TRUE(main_->ChineseSimplified->Checked());
    EXPECT_FALSE(main_->ChineseTraditional->Checked());
    EXPECT_FALSE(main_->English->Checked());
    EXPECT_TRUE(main_->NetworkSetup->Visible());
    EXPECT_EQ(main_->lbPstNum->Caption(), "F01");
    // Each calculator draws on its own view.
    for (int i = 0; i < TfmMain::kPlotCount; ++i) {
        ASSERT_NE(main_->Plots[i], nullptr) << i;
        EXPECT_EQ(dynamic_cast<TControl*>(main_->Plots[i]->View()), C(TfmMain::kPlotViews[i])) << i;
    }
    // Nothing reaches a unit, and the language file is only named, never written.
    EXPECT_EQ(main_->ComLink.load(), nullptr);
    EXPECT_EQ(main_->UsbLink.load(), nullptr);
    EXPECT_EQ(main_->NetLink.load(), nullptr);
    EXPECT_TRUE(main_->LastTcpFrame().empty());
    EXPECT_EQ(QFileInfo(QString::fromStdString(main_->LanguageIniPath)).fileName(), "Language.ini");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(main_->LanguageIniPath)));
}

// The volume page's graphs copy the total curves of music, mic A or B and echo or reverb.
TEST_F(FmainShell, TheGainViewsCopyTheTotalCurvesTheyFollow) {
    struct Case {
        bool MicB, Reverb;
        int Mic, Effect;
    };
    const Case kCases[] = {{false, false, 0, 7}, {true, true, 1, 8}};
    // A different peak on each source view, so that each copy is told apart.
    for (int i : {0, 1, 2, 7, 8}) {
        main_->Plots[i]->Section(0)->SetParameter(3.0 + i, 200.0 * (i + 1), 2.0, kSectionPeak);
        main_->Plots[i]->SumSections();
    }
    for (const Case& c : kCases) {
        main_->GainViewShowsMicB = c.MicB;
        main_->GainViewShowsReverb = c.Reverb;
        main_->RefreshGainViews();
        auto total = [&](int i) { return main_->Plots[i]->Section(kSectionTotal)->GetResponse(); };
        EXPECT_EQ(main_->Plots[10]->Section(0)->GetResponse(), total(2));
        EXPECT_EQ(main_->Plots[9]->Section(0)->GetResponse(), total(c.Mic)) << c.Mic;
        EXPECT_EQ(main_->Plots[11]->Section(0)->GetResponse(), total(c.Effect)) << c.Effect;
        // The mic and music graphs draw their sum, which equals the copy.
        EXPECT_EQ(main_->Plots[9]->Section(kSectionTotal)->GetResponse(), total(c.Mic));
    }
}

// The loaded window holds what its description names, each of the class it names.
TEST_F(FmainShell, TheLoadedWindowHoldsEveryComponentOfItsClass) {
    const std::map<std::string, int> kClasses = {{"TLabel", 297},
                                                 {"TRzGroupBox", 177},
                                                 {"TRzBmpButton", 176},
                                                 {"TImage", 149},
                                                 {"TCurvyEdit", 106},
                                                 {"TAdvTrackBar", 101},
                                                 {"TVrPowerButton", 21},
                                                 {"TVrDemoButton", 16},
                                                 {"LMyFFTDraw", 12},
                                                 {"TMyPEQGain", 9},
                                                 {"LProgressBar", 11},
                                                 {"TiLedRectangle", 4},
                                                 {"TTimer", 19},
                                                 {"TMenuItem", 48},
                                                 {"TRzShapeButton", 9},
                                                 {"TUpDown", 9},
                                                 {"TAdvSmoothSplashScreen", 2}};
    std::map<std::string, int> got;
    int total = 0;
    std::function<void(TComponent*)> count = [&](TComponent* c) {
        for (int i = 0; i < c->ComponentCount(); ++i) {
            TComponent* k = c->Components(i);
            ++got[k->ClassInfo().Name];
            ++total;
        }
    };
    count(main_.get());
    for (auto& [cls, n] : kClasses) EXPECT_EQ(got[cls], n) << cls;
    EXPECT_EQ(total, 1195);
}

TEST_F(FmainShell, TimersStartWithTheirIntervalsAndOnlyTheWatchdogAndTheConnectTimerRun) {
    int timers = 0;
    for (int i = 0; i < main_->ComponentCount(); ++i)
        timers += dynamic_cast<TTimerComponent*>(main_->Components(i)) != nullptr;
    EXPECT_EQ(timers, int(std::size(kMainTimers)));
    for (const TMainTimer& c : kMainTimers) {
        auto* t = main_->FindComponent<TTimerComponent>(c.Name);
        ASSERT_NE(t, nullptr) << c.Name;
        EXPECT_EQ(int(t->Interval()), c.Interval) << c.Name;
        // Creation arms the start-connect timer.
        EXPECT_EQ(t->Enabled(), c.On || std::string(c.Name) == "tmStartConnect") << c.Name;
    }
}

TEST_F(FmainShell, TheExitDialogIsShownOnlyUntilTheUserConfirms) {
    int shown = 0;
    main_->ShowExitDialog = [&] { ++shown; };
    main_->Show();
    main_->Close();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(main_->Visible());  // stays open
    main_->Close();
    EXPECT_EQ(shown, 2);  // asked again: not confirmed yet
    EXPECT_TRUE(main_->Visible());
    main_->SetExitConfirmed(true);  // the dialog's OK
    main_->Close();
    EXPECT_EQ(shown, 2);  // not shown once more
    EXPECT_FALSE(main_->Visible());
}

// Where the layout puts its controls, for a window of dW wider and dH higher than the base.
struct TPlace {
    const char* Name;
    int Left, Top, Width, Height;  // -1: not laid out
};
std::vector<TPlace> Expected(int dW, int dH) {
    const int s = dH / 8;
    return {
        {"rzgMain", -1, -1, 1112 + dW, 629 + dH},
        {"rzgFunction", -1, -1, 1112 + dW, -1},
        {"sHeadBase", -1, -1, 1110 + dW, -1},
        {"rzbMenuLink", 1027 + dW, -1, -1, -1},
        {"rzgFftInC", -1, -1, 1112 + dW, 260 + dH},
        {"fftDrawInC", -1, -1, 1030 + dW, 231 + dH},
        {"fftGainOut5", 732 + 2 * dW / 3, -1, 354 + dW / 3, 231 + dH},
        {"fftGainInA", 377 + dW / 3, -1, 354 + dW / 3, -1},
        {"fftGainInC", 23, -1, 354 + dW / 3, -1},
        {"lbFftGainOut5", 872 + dW - dW / 7, -1, -1, -1},
        {"fftDrawOut6", 552 + dW / 2, -1, 540 + dW / 2, 231 + dH},
        {"vrbEqResetOut6", 906 + dW, -1, -1, -1},
        {"vrbEqShowAllOut6", 970 + dW, -1, -1, -1},
        {"pbLevelBackupOut2", 1070 + dW, -1, -1, 210 + dH},
        {"vrbEqBypassInB", 772 + dW, -1, -1, -1},
        {"rzgParamInA", 20 + dW / 2, 268 + dH, -1, -1},
        {"rzgParamGain", 20 + dW / 2, 268 + dH, -1, -1},
        {"rzgPreset", 10 + dW / 2, 558 + dH, -1, -1},
        {"vrbHiModeAuto", 416 + dW / 2, -1, -1, -1},
        {"vrbMicAB", 567 + dW / 2, -1, -1, -1},
        {"imLeftUpBase", -1, -1, 1082 + dW, 232 + dH},
        {"imRightDownBase", 1077 + dW, 232 + dH, -1, -1},
        {"lbClipInA", 1048 + dW, 33, -1, -1},
        {"lb12InA", 1048 + dW, 56 + s, -1, -1},
        {"lbN60Out4", 1048 + dW, 222 + 8 * s, -1, -1},
    };
}

void CheckPlaces(TfmMain& m, int dW, int dH, const std::string& when) {
    for (const TPlace& p : Expected(dW, dH)) {
        auto* c = m.FindComponent<TControl>(p.Name);
        ASSERT_NE(c, nullptr) << p.Name;
        if (p.Left >= 0) {
            EXPECT_EQ(c->Left(), p.Left) << p.Name << " left " << when;
        }
        if (p.Top >= 0) {
            EXPECT_EQ(c->Top(), p.Top) << p.Name << " top " << when;
        }
        if (p.Width >= 0) {
            EXPECT_EQ(c->Width(), p.Width) << p.Name << " width " << when;
        }
        if (p.Height >= 0) {
            EXPECT_EQ(c->Height(), p.Height) << p.Name << " height " << when;
        }
    }
}

TEST_F(FmainShell, LayoutAtTheBaseSizeAndForAnyLargerOne) {
    struct Case {
        int W, H;
    };
    const Case kSizes[] = {{1118, 712}, {1125, 712}, {1118, 727}, {1600, 900}, {1333, 777}};
    for (const Case& c : kSizes) {
        Resize(c.W, c.H);
        CheckPlaces(*main_, c.W - 1118, c.H - 712, std::to_string(c.W) + "x" + std::to_string(c.H));
        EXPECT_FALSE(main_->AutoScroll());
    }
    // The worked examples: 7 wider moves the effect graph's title by 7 - 1 and the mic graph by 2;
    // 15 higher spreads the scale by 1 per mark.
    Resize(1125, 712);
    EXPECT_EQ(C("lbFftGainOut5")->Left(), 878);
    EXPECT_EQ(C("fftGainInA")->Left(), 379);
    EXPECT_EQ(C("rzgParamInA")->Left(), 23);
    Resize(1118, 727);
    EXPECT_EQ(C("lb12InA")->Top(), 57);
    EXPECT_EQ(C("lbN60InA")->Top(), 230);
    EXPECT_EQ(C("fftDrawInA")->Height(), 246);
}

TEST_F(FmainShell, ASmallerWindowKeepsTheBaseLayoutAndScrolls) {
    Resize(1600, 900);
    Resize(1000, 600);
    CheckPlaces(*main_, 0, 0, "after 1600x900 then 1000x600");
    EXPECT_TRUE(main_->AutoScroll());
    // Below the base width the effect page's title and help go back to their places.
    EXPECT_EQ(C("lbFftChannelOut5")->Left(), 60);
    EXPECT_EQ(C("lbFftParamOut5")->Left(), 112);
    Resize(1117, 712);
    EXPECT_TRUE(main_->AutoScroll());
    CheckPlaces(*main_, 0, 0, "1117x712");
    Resize(1118, 711);
    EXPECT_TRUE(main_->AutoScroll());
    Resize(1118, 712);
    EXPECT_FALSE(main_->AutoScroll());
    EXPECT_EQ(C("sHeadBase")->Width(), 1110);
}

}  // namespace
