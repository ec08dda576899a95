// The live status end to end: the main window connects to the simulated unit over TCP, polls
// its levels, and the level meters that a window description placed light the segments the
// unit's levels call for.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <array>
#include <cstring>
#include <map>
#include <string>

#include "TestWidget.h"
#include "HubFixture.h"
#include "SimTransports.h"
#include "TestWidget.h"
#include "link/Ldefine.h"
#include "platform/ui/StdCtrls.h"
#include "widgets/LProgressBar.h"

namespace {

// The meters of the main window: nine segments each (ThirdNum 7), Max 10.
const char* const kMeterNames[] = {"pbLevelBackupInA",  "pbLevelBackupInB",  "pbLevelBackupInC",
                                   "pbLevelOut1",       "pbLevelOut2",       "pbLevelOut3",
                                   "pbLevelOut4",       "pbLevelBackupOut1", "pbLevelBackupOut2",
                                   "pbLevelBackupOut3", "pbLevelBackupOut4"};

std::string MeterDescription() {
    std::string text = "object fmMain: TfmMain\n";
    int left = 20;
    for (const char* name : kMeterNames) {
        text += std::string("  object ") + name + ": LProgressBar\n";
        text += "    Left = " + std::to_string(left) + "\n    Top = 120\n";
        text += "    Width = 14\n    Height = 175\n    ThirdNum = 7\n    Max = 10\n  end\n";
        left += 24;
    }
    return text + "end\n";
}

// A level as the unit sends it: the top three bytes of the float, the middle one first.
void PutLevel(std::array<uint8_t, kSimLevelBytes>& levels, int k, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const size_t at = 9 + 3 * static_cast<size_t>(k);
    levels[at] = static_cast<uint8_t>(bits >> 16);
    levels[at + 1] = static_cast<uint8_t>(bits >> 24);
    levels[at + 2] = static_cast<uint8_t>(bits >> 8);
}

class FmainMeters : public ::testing::Test {
  protected:
    void StartTcp() {
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        hub = HubForUnitAt(server.Port());
    }
    // The meters as a description places them; any the main window's own description
    // already holds give way to these.
    void PlaceMeters() {
        for (const char* name : kMeterNames) delete hub->main->FindComponent(name);
        hub->main->ReadDescriptionText(MeterDescription(), "Fmeters.form");
    }
    LProgressBar* Meter(const std::string& name) {
        return hub->main->FindComponent<LProgressBar>(name);
    }
    void TearDown() override { hub.reset(); }

    TQtTime time;
    TSimUnit unit;
    TSimTcpServer server{unit};
    std::unique_ptr<THubWindows> hub;
};

TEST_F(FmainMeters, ALevelReplyFromTheUnitLightsTheMetersOfTheDescription) {
    std::array<uint8_t, kSimLevelBytes> levels{};
    levels[9] = levels[10] = levels[11] = 0xFF;  // mic A silent
    PutLevel(levels, 1, 1.0f);                   // mic B: 0 dB
    PutLevel(levels, 2, 0.1f);                   // music: the mean of two -20 dB channels
    PutLevel(levels, 3, 0.1f);
    PutLevel(levels, 4, 4.0f);  // Out1: about +12 dB
    PutLevel(levels, 5, 4.0f);
    PutLevel(levels, 6, 0.01f);   // Out2: -40 dB
    PutLevel(levels, 7, 0.001f);  // Out3: -60 dB
    PutLevel(levels, 8, 0.3f);    // Out4: -10.5 dB
    PutLevel(levels, 9, 0.3f);
    unit.SetLevels(levels);
    StartTcp();
    PlaceMeters();
    TfmMain& m = *hub->main;
    for (const char* name : kMeterNames) {
        ASSERT_NE(Meter(name), nullptr) << name;
        ASSERT_EQ(Meter(name)->SegmentCount(), 9) << name;
    }

    m.rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(THubWindows::Pump([&] { return m.tmInLevelDet.Enabled(); }));
    // The poll runs every 300 ms; the first answer sets every meter.
    ASSERT_TRUE(THubWindows::Pump([&] { return Meter("pbLevelOut1")->Position() == 10; }));
    EXPECT_FALSE(unit.FramesWithCode(kCmdLevels).empty());

    // Segment counts from the thresholds, and the segments a count lights out of nine.
    const std::map<std::string, std::pair<int, int>> kExpected = {
        {"pbLevelBackupInA", {0, 0}},   {"pbLevelBackupInB", {9, 8}},
        {"pbLevelBackupInC", {5, 4}},   {"pbLevelOut1", {10, 9}},
        {"pbLevelBackupOut1", {10, 9}}, {"pbLevelOut2", {2, 1}},
        {"pbLevelBackupOut2", {2, 1}},  {"pbLevelOut3", {1, 0}},
        {"pbLevelBackupOut3", {1, 0}},  {"pbLevelOut4", {7, 6}},
        {"pbLevelBackupOut4", {7, 6}},
    };
    const TColor lit[] = {0x0000FF, 0x00FFFF, 0x00FF00};
    const TColor dark[] = {0x000080, 0x008080, 0x008000};
    for (const auto& [name, expected] : kExpected) {
        LProgressBar* meter = Meter(name);
        EXPECT_EQ(meter->Position(), expected.first) << name;
        EXPECT_EQ(meter->LitCount(), expected.second) << name;
        const QImage shot = TestWidget(meter)->grab().toImage();
        for (int i = 1; i <= 9; ++i) {
            const bool on = i > 9 - expected.second;
            EXPECT_EQ(meter->SegmentLit(i), on) << name << " segment " << i;
            TShape* s = meter->Segment(i);
            const QRgb p = shot.pixel(s->Width() / 2, s->Top() + s->Height() / 2);
            const TColor want = on ? lit[meter->SegmentZone(i)] : dark[meter->SegmentZone(i)];
            EXPECT_EQ(RGB(qRed(p), qGreen(p), qBlue(p)), want) << name << " segment " << i;
        }
    }
    EXPECT_EQ(m.FindComponent<TLabel>("LabelB")->Caption(), "0");
    EXPECT_EQ(m.FindComponent<TLabel>("LabelA")->Caption(), "-140");

    // Closing the link clears every meter.
    m.CloseLink();
    for (const char* name : kMeterNames) EXPECT_EQ(Meter(name)->LitCount(), 0) << name;
}

}  // namespace
