#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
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

TEST(Ltables, QTableHoldsEveryHandRoundedValue) {
    // Typed in rows of ten steps, independently of the table in the program: the values are
    // rounded by hand (step 21 is 1.3, between 1.26 and 1.4), so no formula can check them.
    const double kExpected[] = {
        0.4,   0.42, 0.45, 0.47, 0.5,  0.53, 0.56,  0.59,  0.63,  0.67,   // 0-9
        0.71,  0.75, 0.79, 0.84, 0.89, 0.94, 1.0,   1.06,  1.12,  1.19,   // 10-19
        1.26,  1.3,  1.4,  1.5,  1.6,  1.7,  1.8,   1.9,   2.0,   2.1,    // 20-29
        2.2,   2.4,  2.5,  2.7,  2.8,  3.0,  3.2,   3.4,   3.6,   3.8,    // 30-39
        4.0,   4.2,  4.5,  4.8,  5.0,  5.3,  5.7,   6.0,   6.3,   6.7,    // 40-49
        7.1,   7.6,  8.0,  8.5,  9.0,  9.5,  10.1,  10.7,  11.3,  12.0,   // 50-59
        12.7,  13.5, 14.0, 15.0, 16.0, 17.0, 18.0,  19.0,  20.0,  21.0,   // 60-69
        23.0,  24.0, 25.0, 27.0, 29.0, 30.0, 32.0,  34.0,  36.0,  38.0,   // 70-79
        40.0,  43.0, 45.0, 48.0, 51.0, 54.0, 57.0,  60.0,  64.0,  68.0,   // 80-89
        72.0,  76.0, 81.0, 85.0, 91.0, 96.0, 102.0, 108.0, 114.0, 121.0,  // 90-99
        128.0,                                                            // 100
    };
    static_assert(std::size(kExpected) == 101);
    ASSERT_EQ(QTable.size(), std::size(kExpected));
    for (size_t i = 0; i < QTable.size(); ++i) EXPECT_EQ(QTable[i], kExpected[i]) << "step " << i;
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
