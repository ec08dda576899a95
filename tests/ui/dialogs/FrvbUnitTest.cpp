// The reverb window end to end: its DSP writes reach the simulated unit through the main
// window's link as whole frames, and refused typed values reach it not at all.

#include <gtest/gtest.h>

#include "TransferFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/Lcmd.h"
#include "ui/dialogs/Frvb.h"

namespace {

class RvbUnit : public TransferTest {
  protected:
    void SetUp() override {
        StartWindows();
        rvb = std::make_unique<TfmRvb>(nullptr);
        fmRvb = rvb.get();
        ASSERT_TRUE(Connect());
        unit.ClearFrames();
    }
    void TearDown() override {
        rvb.reset();
        fmRvb = nullptr;
    }
    // The DSP writes the unit received, in order.
    std::vector<Bytes> DspFrames() const {
        std::vector<Bytes> out;
        for (const Bytes& f : TransferFrames(unit))
            if (f[5] == CM_MCS_DSP_THOUSAND::kCode || f[5] == CM_MCS_WRITE_DSP_DIR::kCode)
                out.push_back(f);
        return out;
    }
    bool WaitForDspFrames(size_t n) {
        return Pump([&] { return DspFrames().size() >= n; });
    }
    template <class T>
    T* C(const char* name) {
        return rvb->FindComponent<T>(name);
    }
    std::unique_ptr<TfmRvb> rvb;
};

TEST_F(RvbUnit, SlidersSwitchesAndHallsReachTheUnitAsWholeFrames) {
    const uint8_t a = main->GetDeviceAddress();
    C<TAdvTrackBar>("isGain5")->SetPosition(40);
    C<TAdvTrackBar>("isLeftOutDelay2")->SetPosition(1000);
    auto* echo = C<TRzBmpButton>("rzbEchoInv");
    echo->SetDown(true);
    echo->Click();
    C<TRzBmpButton>("rzbHallA")->SetDown(true);
    C<TRzBmpButton>("rzbHallA")->Click();
    std::vector<Bytes> want = {CM_MCS_DSP_THOUSAND(a, 0xB24EF, 400).Pack(kPackFrame),
                               CM_MCS_WRITE_DSP_DIR(a, 0xB2512, 1000).Pack(kPackFrame),
                               CM_MCS_WRITE_DSP_DIR(a, 0xB21D5, 1).Pack(kPackFrame)};
    const int hallA[7] = {794, 649, 529, 437, 333, 236, 141};
    for (int i = 0; i < 7; ++i)
        want.push_back(CM_MCS_WRITE_DSP_DIR(a, i < 4 ? 0xB24E6 + i : 0xB24F2 + (i - 4), hallA[i])
                           .Pack(kPackFrame));
    ASSERT_TRUE(WaitForDspFrames(want.size())) << DspFrames().size();
    EXPECT_EQ(DspFrames(), want);
    // The first one, byte by byte: start, direction, address, length, code, payload, end, sum.
    EXPECT_EQ(want[0], (Bytes{0x10, 0x02, 0x00, a, 0x06, 0x17, 0xEF, 0x24, 0x0B, 0x90, 0x01, 0x10,
                              0x03, want[0].back()}));
}

TEST_F(RvbUnit, RefusedTypedValuesSendNothing) {
    const uint8_t a = main->GetDeviceAddress();
    for (const char* bad : {"abc", "99999", "-3", "1e3"}) {
        auto* e = C<TCurvyEdit>("cvdTankDelay3");
        e->SetText(bad);
        e->OnExit(e);
        EXPECT_EQ(e->Text(), "5101") << bad;
    }
    EXPECT_EQ(C<TAdvTrackBar>("isTankDelay3")->Position(), 5101);
    // A good value afterwards is the only DSP write the unit sees.
    auto* e = C<TCurvyEdit>("cvdTankDelay3");
    e->SetText("7000");
    e->OnExit(e);
    ASSERT_TRUE(WaitForDspFrames(1));
    EXPECT_EQ(DspFrames(),
              std::vector<Bytes>{CM_MCS_WRITE_DSP_DIR(a, 0xB2509, 7000).Pack(kPackFrame)});
    EXPECT_EQ(dialogs.Calls.size(), 4u);
}

}  // namespace
