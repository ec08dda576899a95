// The compressor dialog from the main window, end to end: an output's compressor button opens
// it filled with that output's values, each slider moved sends the output's compressor frame
// to the simulated unit over TCP and redraws the curve, the unit's compressor report lights
// the dialog's LED for the output it shows, and a full refresh refills it without sending.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "LinkTestSupport.h"
#include "SimTransports.h"
#include "SimUnit.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "link/Lcmd.h"
#include "model/Lunitcontrol.h"
#include "ui/dialogs/Fcomp.h"

namespace {

class FcompHub : public ::testing::Test {
  protected:
    void StartTcp() {
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        hub = HubForUnitAt(server.Port());
        comp = std::make_unique<TfmComp>(nullptr);
        fmComp = comp.get();
        comp->DoCreate();
        BindCompDialog();
    }
    bool Connect() {
        hub->main->rzbMenuLinkClick(nullptr);
        return THubWindows::Pump([&] { return hub->main->tmInLevelDet.Enabled(); });
    }
    // The payload of the last compressor frame the unit received.
    std::vector<uint8_t> LastCompPayload() {
        const auto frames = unit.FramesWithCode(CM_MCS_COMP::kCode);
        if (frames.empty()) return {};
        const auto& f = frames.back();
        if (f.size() < 8) return {};
        return std::vector<uint8_t>(f.begin() + 6, f.begin() + 6 + (f[4] - 1));
    }
    std::vector<uint8_t> Expected(int output, const CompParams& p) {
        return CM_MCS_COMP(0, output, CompRecord{p.Ratio, p.Attack, p.Release, p.Threshold})
            .GetPayload();
    }
    void TearDown() override {
        fmComp = nullptr;
        comp.reset();
        hub.reset();
    }

    TQtTime time;
    TSimUnit unit;
    TSimTcpServer server{unit};
    std::unique_ptr<THubWindows> hub;
    std::unique_ptr<TfmComp> comp;
};

TEST_F(FcompHub, TheOutputButtonOpensTheDialogAndEverySliderReachesTheUnit) {
    StartTcp();
    ASSERT_TRUE(Connect());
    TfmMain& m = *hub->main;
    m.UnitControl->SetCompParams(4, CompParams{5, 10, 200, 100});
    ASSERT_TRUE(THubWindows::Pump([&] {
        return LastCompPayload() == Expected(4, {5, 10, 200, 100});
    }));
    unit.ClearFrames();

    auto* button = m.FindComponent<TComponent>("rzbCompOut2");
    ASSERT_NE(button, nullptr);
    m.rzbCompOut1Click(button);
    ASSERT_FALSE(hub->modal.empty());
    EXPECT_EQ(hub->modal.back(), "fmComp");
    EXPECT_TRUE(comp->Visible());
    EXPECT_EQ(comp->GetChannel(), 4);
    EXPECT_EQ(comp->isThreshold->Position(), 20);
    EXPECT_EQ(comp->isAttack->Position(), 10);
    EXPECT_EQ(comp->isRelease->Position(), 200);
    EXPECT_EQ(comp->isRatio->Position(), 5);
    EXPECT_EQ(comp->cvdThreshold->Text(), " +10.0dB");
    // Opening sends nothing.
    THubWindows::Pump([] { return false; }, 200);
    EXPECT_TRUE(unit.FramesWithCode(CM_MCS_COMP::kCode).empty());

    struct Step {
        TAdvTrackBar* TfmComp::*Slider;
        int Position;
        CompParams After;
    };
    const Step kSteps[] = {
        {&TfmComp::isRatio, 9, {9, 10, 200, 100}},  {&TfmComp::isThreshold, -30, {9, 10, 200, 50}},
        {&TfmComp::isAttack, 60, {9, 60, 200, 50}}, {&TfmComp::isRelease, 700, {9, 60, 700, 50}},
        {&TfmComp::isRatio, 15, {15, 60, 700, 50}},
    };
    for (const Step& s : kSteps) {
        (comp.get()->*s.Slider)->SetPosition(s.Position);
        const auto want = Expected(4, s.After);
        EXPECT_TRUE(THubWindows::Pump([&] { return LastCompPayload() == want; })) << s.Position;
        EXPECT_EQ(m.UnitControl->GetCompParams(4), s.After);
    }
    // The main window's own threshold slider of that output followed without a frame of its
    // own, and the curve shows the last setting: limit at -15 dB.
    auto* pageSlider = m.FindComponent<TAdvTrackBar>("isCompThresholdOut2");
    ASSERT_NE(pageSlider, nullptr);
    EXPECT_EQ(pageSlider->Position(), -30);
    TiXYPlotChannel* curve = comp->ipComp->GetChannel(0);
    ASSERT_EQ(curve->Count(), 3);
    EXPECT_EQ(curve->GetY(0), -15);
    EXPECT_EQ(curve->GetX(1), -15);
    auto bmp = comp->ipComp->PaintToBitmap();
    const int x = comp->ipComp->GetXAxis(0)->PositionToPixels(10);
    const int y = comp->ipComp->GetYAxis(0)->PositionToPixels(-15);
    int white = 0;
    for (int dy = -2; dy <= 2; ++dy) white += bmp->Canvas()->Pixels(x, y + dy) == clWhite;
    EXPECT_GT(white, 0);
}

TEST_F(FcompHub, TheCompressorReportLightsTheLedOfTheOutputShown) {
    StartTcp();
    TfmMain& m = *hub->main;
    for (int ch = 3; ch <= 6; ++ch) m.UnitControl->SetCompParams(ch, CompParams{5, 0, 0, 0});
    // Before any opening the dialog stands for Out1.
    uint8_t mask = 0x01;
    m.DecodeReply(SimReplyFrame(0x41, {&mask, 1}));
    EXPECT_TRUE(comp->ilrCompLed->Active());
    m.rzbCompOut1Click(m.FindComponent<TComponent>("rzbCompOut3"));
    EXPECT_FALSE(comp->ilrCompLed->Active());  // switched off on opening
    mask = 0x04;
    m.DecodeReply(SimReplyFrame(0x41, {&mask, 1}));
    EXPECT_TRUE(comp->ilrCompLed->Active());
    mask = 0x01;
    m.DecodeReply(SimReplyFrame(0x41, {&mask, 1}));
    EXPECT_FALSE(comp->ilrCompLed->Active());
}

TEST_F(FcompHub, AFullRefreshRefillsTheDialogWithoutSending) {
    StartTcp();
    ASSERT_TRUE(Connect());
    TfmMain& m = *hub->main;
    m.rzbCompOut1Click(m.FindComponent<TComponent>("rzbCompOut4"));
    ASSERT_EQ(comp->GetChannel(), 6);
    m.UnitControl->SetCompParams(6, CompParams{12, 3, 4, 80});
    ASSERT_TRUE(THubWindows::Pump([&] {
        return LastCompPayload() == Expected(6, {12, 3, 4, 80});
    }));
    unit.ClearFrames();
    m.UpdateAllFromUnit();
    EXPECT_EQ(comp->isRatio->Position(), 12);
    EXPECT_EQ(comp->isThreshold->Position(), 0);
    EXPECT_EQ(comp->cvdRatio->Text(), "1:8.0");
    EXPECT_EQ(comp->ipComp->GetChannel(0)->GetX(1), 0);
    THubWindows::Pump([] { return false; }, 200);
    EXPECT_TRUE(unit.FramesWithCode(CM_MCS_COMP::kCode).empty());
}

}  // namespace
