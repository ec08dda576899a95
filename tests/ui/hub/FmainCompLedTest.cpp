// The compressor LEDs of the main window as the reply decoder drives them: rectangular LEDs
// of the main window's description light and dim with the unit's compressor replies.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "TestWidget.h"
#include "HubFixture.h"
#include "LinkTestSupport.h"
#include "SimUnit.h"
#include "TestWidget.h"
#include "controls/instrument/iLedRectangle.h"

namespace {

TColor Face(TiLedRectangle* led) {
    const QImage img = TestWidget(led)->grab().toImage();
    const QRgb p = img.pixel(15, 6);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

class FmainCompLed : public ::testing::Test {
  protected:
    void SetUp() override {
        // The LEDs of the main window's description, which the decoder finds by name.
        for (int i = 1; i <= 4; ++i) {
            auto* led =
                hub.main->FindComponent<TiLedRectangle>("ilrCompLedOut" + std::to_string(i));
            ASSERT_NE(led, nullptr);
            leds.push_back(led);
        }
        LUnitControl& model = *hub.main->UnitControl;
        for (int ch = 3; ch <= 6; ++ch) {
            CompParams p = model.GetCompParams(ch);
            p.Ratio = 5;
            model.SetCompParams(ch, p);
        }
    }
    void CompReply(uint8_t mask) { hub.main->DecodeReply(SimReplyFrame(0x41, {&mask, 1})); }

    TManualTime time;
    THubWindows hub;
    std::vector<TiLedRectangle*> leds;
};

TEST_F(FmainCompLed, CompressorReplyLightsAndDimsTheDescribedLeds) {
    for (TiLedRectangle* led : leds) EXPECT_EQ(Face(led), 0x005555) << led->Name();
    CompReply(0x05);
    const bool lit[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(leds[i]->Active(), lit[i]) << i;
        EXPECT_EQ(Face(leds[i]), lit[i] ? 0x00FFFF : 0x005555) << i;
    }
    CompReply(0x02);
    EXPECT_FALSE(leds[0]->Active());
    EXPECT_TRUE(leds[1]->Active());
    EXPECT_EQ(Face(leds[0]), 0x005555);
    EXPECT_EQ(Face(leds[1]), 0x00FFFF);
}

TEST_F(FmainCompLed, ClearingTheMetersDimsEveryLed) {
    CompReply(0x0F);
    for (TiLedRectangle* led : leds) EXPECT_TRUE(led->Active());
    hub.main->ClearLevelMeters();
    for (TiLedRectangle* led : leds) {
        EXPECT_FALSE(led->Active());
        EXPECT_EQ(Face(led), 0x005555);
    }
}

}  // namespace
