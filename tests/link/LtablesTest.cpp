#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "link/Ltables.h"

TEST(Ltables, QTableRunsFromPointFourTo128AndRises) {
    EXPECT_EQ(QTable.front(), 0.4);
    EXPECT_EQ(QTable[16], 1.0);
    EXPECT_EQ(QTable[20], 1.26);
    EXPECT_EQ(QTable[21], 1.3);
    EXPECT_EQ(QTable.back(), 128.0);
    for (size_t i = 1; i < QTable.size(); ++i) EXPECT_LT(QTable[i - 1], QTable[i]) << i;
}

TEST(Ltables, SlopeIndexSelectsFilterRow) {
    struct Case {
        int slope;
        int row;
    };
    const Case kCases[] = {{0, 0},
                           {1, 1},
                           {2, 9},
                           {3, 2},
                           {4, 10},
                           {5, 17},
                           {6, 3},
                           {7, 11},
                           {8, 4},
                           {9, 12},
                           {10, 18},
                           // Outside the table: no filter rather than a read past its end.
                           {11, 0},
                           {-1, 0},
                           {255, 0},
                           {1000, 0}};
    for (const Case& c : kCases) EXPECT_EQ(SlopeFilterRow(c.slope), c.row) << c.slope;
}

TEST(Ltables, ButterworthRowsAreTheClassicPoleAngles) {
    for (int n = 1; n <= 8; ++n) {
        const float* row = kButterworthPrototype[n - 1];
        EXPECT_EQ(row[0], n % 2 == 1 ? 1.0f : 0.0f) << n;
        for (int i = 1; i <= 4; ++i) {
            double expected = 0;
            if (i <= n / 2) {
                double a = 2 * std::sin((2 * i - 1) * std::numbers::pi / (2 * n));
                expected = std::round(a * 10000) / 10000;
            }
            EXPECT_FLOAT_EQ(row[i], static_cast<float>(expected)) << "order " << n << " i " << i;
        }
    }
    EXPECT_EQ(kButterworthPrototype[1][1], 1.4142f);
    EXPECT_EQ(kButterworthPrototype[3][2], 1.8478f);
}

TEST(Ltables, BesselRowsHoldFirstOrderAndPairs) {
    EXPECT_EQ(kBesselPrototype[0][0], 1.0f);
    EXPECT_EQ(kBesselPrototype[1][0], 0.0f);
    EXPECT_EQ(kBesselPrototype[1][2], 1.3617f);
    EXPECT_EQ(kBesselPrototype[1][3], 0.618f);
    EXPECT_EQ(kBesselPrototype[2][0], 0.756f);
    EXPECT_EQ(kBesselPrototype[3][4], 0.7743f);
    EXPECT_EQ(kBesselPrototype[3][5], 0.389f);
    EXPECT_EQ(kBesselPrototype[7][8], 0.3728f);
    EXPECT_EQ(kBesselPrototype[7][9], 0.2087f);
    // The second value of every first-order pair is unused and zero; odd orders carry a
    // first-order section, even ones none; order n has n / 2 second-order pairs.
    for (int n = 1; n <= 8; ++n) {
        const float* row = kBesselPrototype[n - 1];
        EXPECT_EQ(row[1], 0.0f);
        EXPECT_EQ(row[0] != 0.0f, n % 2 == 1) << n;
        int pairs = 0;
        for (int p = 1; p <= 4; ++p) pairs += row[2 * p] != 0.0f;
        EXPECT_EQ(pairs, n / 2) << n;
    }
}

TEST(Ltables, BandColoursRepeatFourteenColours) {
    EXPECT_EQ(BandColorTable[0], 0x0000FF);
    EXPECT_EQ(BandColorTable[13], 0x800000);
    for (size_t i = 14; i < BandColorTable.size(); ++i)
        EXPECT_EQ(BandColorTable[i], BandColorTable[i - 14]);
    // The low-cut and high-cut handles.
    EXPECT_EQ(BandColor(32), 0x00FF00);
    EXPECT_EQ(BandColor(33), 0xFF0000);
    // Sections 42..48 have no entry of their own: the pattern goes on instead of reading past
    // the table.
    EXPECT_EQ(BandColor(42), 0x0000FF);
    EXPECT_EQ(BandColor(48), BandColor(6));
    EXPECT_EQ(BandColor(-3), 0x0000FF);
}

TEST(Ltables, SumCurveColoursAreAllTheSame) {
    for (int32_t c : SumCurveColorTable) EXPECT_EQ(c, 0xF0CAA6);
}
