/*
 * Checks that the shared definitions keep their fixed values: the ratio table, the EQ type names,
 * the delay step sizes, decibel stripping, band counts, meter thresholds, the title and the EQ
 * tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "link/Ldefine.h"

namespace {

TEST(Ldefine, RatioTableEndsWithLimit) {
    ASSERT_EQ(RatioTable.size(), 16u);
    EXPECT_EQ(RatioTable[0].Text, "1.0");
    EXPECT_DOUBLE_EQ(RatioTable[0].Value, 1.0);
    EXPECT_EQ(RatioTable[7].Text, "3.0");
    EXPECT_EQ(RatioTable[14].Text, "20.0");
    EXPECT_EQ(RatioTable[15].Text, "Limit");
    EXPECT_DOUBLE_EQ(RatioTable[15].Value, 20.1);
    // Runs i from 0 to 13, so entries 0 to 13 must parse to their own Value and the values must
    // rise strictly through index 14; "Limit" at index 15 is left out.
    for (size_t i = 0; i + 1 < 15; ++i) {
        EXPECT_DOUBLE_EQ(std::stod(std::string(RatioTable[i].Text)), RatioTable[i].Value) << i;
        EXPECT_LT(RatioTable[i].Value, RatioTable[i + 1].Value) << i;
    }
}

TEST(Ldefine, EveryEqTypeNameIsTwelveCharacters) {
    const char* expected[] = {" Peak       ", " Low Shelf  ", " High Shelf ",
                              " Low Cut    ", " High Cut   ", "   BYPASS   "};
    ASSERT_EQ(EqTypeNames.size(), 6u);
    for (size_t i = 0; i < EqTypeNames.size(); ++i) {
        EXPECT_EQ(EqTypeNames[i], expected[i]);
        // Every name is padded to the same width.
        EXPECT_EQ(EqTypeNames[i].size(), kEqTypeNameLength);
    }
}

TEST(Ldefine, DelayOf480StepsIsTenMsAndThreePoint44Metres) {
    // 480 steps making 10 ms gives 1/48 ms per step; 3.44 m over 480 steps gives about 0.0071667 m
    // per step.
    EXPECT_NEAR(480 * kDelayStepMs, 10.0, 1e-12);
    EXPECT_NEAR(480 * kDelayStepMetres, 3.44, 1e-12);
    EXPECT_NEAR(kDelayStepMetres, 0.0071666666, 1e-9);
}

TEST(Ldefine, DecibelUnitIsDroppedFromTypedAgcText) {
    struct Case {
        const char* typed;
        const char* number;
    };
    const Case cases[] = {
        {"+3.0dB", "+3.0"}, {"+3.0db", "+3.0"}, {"+3.0DB", "+3.0"}, {"-1.5Db", "-1.5"},
        {"+3.0", "+3.0"},   {"", ""},           {"dB", ""},         {"d", "d"},
    };
    // Any letter case of "dB" is dropped, "dB" alone leaves an empty string, and a lone "d" stays
    // as it is.
    for (const auto& c : cases) EXPECT_EQ(DropDecibelUnit(c.typed), c.number) << c.typed;
}

TEST(Ldefine, BandCountsAndMeterThresholds) {
    EXPECT_EQ(PeqBandCount, (std::array<int, 9>{20, 20, 10, 9, 6, 5, 6, 5, 5}));
    EXPECT_EQ(LevelMeterThresholds,
              (std::array<float, 10>{-60, -40, -25, -15, -10, -5, 0, 5, 9, 12}));
}

// The default unit address is deliberately not named here: tests never mention an address
// other than loopback.
TEST(Ldefine, TitleAndVersion) {
    EXPECT_EQ(std::string(kProgramTitle) + " " + std::string(kVersionText),
              "RV350 Zovozor Uzuvara Redaza V1.1");
}

TEST(Ldefine, CarriesTheEqTablesToo) {
    // One include gives every module the whole set of shared tables.
    EXPECT_EQ(SlopeTable[0], 0);
    EXPECT_DOUBLE_EQ(QTable[0], 0.4);
    EXPECT_DOUBLE_EQ(QTable[100], 128.0);
    // Thirty steps of this ratio double the frequency.
    EXPECT_NEAR(kFreqStepRatio, std::pow(2.0, 1.0 / 30), 1e-15);
}

}  // namespace
