/*
 * Checks the shared blink list against a manual timer: each registered control is asked through
 * CM_BLINKQUERY whether it blinks, and those that answer 1 receive CM_BLINKSTATE with the new
 * phase on each 500 ms tick. The list exists while any control is registered and is freed when the
 * last one leaves.
 */
#include <gtest/gtest.h>

#include "FramedFixture.h"
#include "controls/framed/RzBlinking.h"
#include "platform/core/Timer.h"

namespace {

// Answers the query from its flag and records each state it is sent; every other message goes to
// the base control.
class TBlinker : public TGraphicControl {
  public:
    explicit TBlinker(bool blinking) : blinking_(blinking) {}
    std::vector<int> states;

  protected:
    void Dispatch(TMessage& m) override {
        if (m.Msg == CM_BLINKQUERY) {
            m.Result = blinking_ ? 1 : 0;
            return;
        }
        if (m.Msg == CM_BLINKSTATE) {
            states.push_back(int(m.WParam));
            return;
        }
        TGraphicControl::Dispatch(m);
    }

  private:
    bool blinking_;
};

TEST(RzBlinking, AlternatesAndAsksFirst) {
    TManualTimerService timers;
    SetTimerService(&timers);
    TBlinker on(true), off(false);
    RegisterBlinkingControl(&on);
    RegisterBlinkingControl(&off);
    ASSERT_NE(BlinkingControls(), nullptr);
    // Nothing at 499 ms; the tick at 500 sends bsOn, and each further 500 ms alternates.
    timers.Advance(499);
    EXPECT_TRUE(on.states.empty());
    timers.Advance(1);
    timers.Advance(500);
    timers.Advance(500);
    EXPECT_EQ(on.states, (std::vector<int>{bsOn, bsOff, bsOn}));
    // off answered 0 to the query, so it never receives a state.
    EXPECT_TRUE(off.states.empty());
    // Removing a control that is not registered is ignored.
    TBlinker stranger(true);
    BlinkingControls()->Remove(&stranger);
    EXPECT_EQ(BlinkingControls()->Count(), 2);
    UnregisterBlinkingControl(&on);
    EXPECT_NE(BlinkingControls(), nullptr);
    UnregisterBlinkingControl(&off);
    EXPECT_EQ(BlinkingControls(), nullptr);  // freed once empty
    UnregisterBlinkingControl(&off);         // nothing to do
    SetTimerService(nullptr);
}

}  // namespace
