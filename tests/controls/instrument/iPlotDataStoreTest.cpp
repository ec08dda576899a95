// The point stores: growth steps, the ring, index mapping, the four record layouts and the
// sizes they refuse.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iPlotDataStore.h"
#include "controls/instrument/iTypes.h"

namespace {

// Xs reads X in index order through GetX, so ring positions come out oldest first.
std::vector<double> Xs(const TiPlotDataCustomList& s) {
    std::vector<double> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s.GetX(i));
    return out;
}

// The list of capacities shows how the store grows. It steps by 4 up to 12, then by 16 up to 76,
// then by a quarter: 76 + 19 = 95, then 95 + 23 = 118.
TEST(PlotDataStore, GrowsInFourSixteenAndQuarterSteps) {
    // Capacity after each add that found the store full.
    const std::vector<int> kCapacities = {4, 8, 12, 28, 44, 60, 76, 95, 118};
    for (TiPlotDataStyle style :
         {ipdsStandard, ipdsCompact, ipdsCompactInterval, ipdsFullFeature}) {
        auto s = NewPlotDataList(style);
        std::vector<int> seen;
        for (int i = 0; i < 118; ++i) {
            const int before = s->Capacity();
            // Add returns the new point's index. For a growing store this is the count before the
            // add.
            EXPECT_EQ(s->Add(i, i * 2, false, false), i);
            if (s->Capacity() != before) seen.push_back(s->Capacity());
        }
        EXPECT_EQ(seen, kCapacities) << style;
        EXPECT_EQ(s->Count(), 118);
        EXPECT_EQ(s->GetY(117), 234);
    }
}

// Size is bytes per point and Max is the largest point count. In each layout Size × Max stays
// below 2^31, for example 24 × 89478485 = 2147483640.
TEST(PlotDataStore, SizesAndLimitsPerLayout) {
    struct Case {
        TiPlotDataStyle Style;
        int Size, Max;
    };
    for (const Case& c :
         {Case{ipdsStandard, 24, 89478485}, Case{ipdsCompact, 8, 268435455},
          Case{ipdsCompactInterval, 4, 536870911}, Case{ipdsFullFeature, 144, 14913080}}) {
        auto s = NewPlotDataList(c.Style);
        EXPECT_EQ(s->DataPointSize(), c.Size);
        EXPECT_EQ(s->MaxDataPoints(), c.Max);
        for (int i = 0; i < 6; ++i) s->Add(i, i, false, false);
        // Memory is counted by capacity, not by count. Six points sit in a capacity of 8, so
        // Standard uses 24 × 8 bytes.
        EXPECT_EQ(s->MemoryUsed(), int64_t(c.Size) * 8);
        EXPECT_THROW(s->SetCapacity(c.Max + 1), EiError);
        // A refused capacity leaves the existing array of 8 in place.
        EXPECT_EQ(s->Capacity(), 8);
    }
}

// Clear releases the array of a growing store. A ring keeps its fixed capacity and its size.
TEST(PlotDataStore, ClearFreesAGrowingStoreButKeepsARing) {
    TiPlotDataNullList s;
    for (int i = 0; i < 6; ++i) s.Add(i, i, false, false);
    EXPECT_EQ(s.Capacity(), 8);
    s.Clear();
    EXPECT_EQ(s.Capacity(), 0);
    s.SetRingBufferSize(5);
    s.Add(1, 1, false, false);
    s.Clear();
    EXPECT_EQ(s.Capacity(), 5);
    EXPECT_EQ(s.RingBufferSize(), 5);
}

// LastIndex is the index Add returns. Once the ring is full it stays at Ring − 1, because the
// newest point is always last in index order.
TEST(PlotDataStore, RingKeepsTheNewestPoints) {
    struct Case {
        int Ring;
        std::vector<double> Adds;
        std::vector<double> Held;
        int LastIndex;
    };
    const Case kCases[] = {
        {3, {1, 2, 3, 4, 5}, {3, 4, 5}, 2},
        {3, {1, 2, 3, 4, 5, 6}, {4, 5, 6}, 2},
        {3, {1, 2}, {1, 2}, 1},
        {1, {7, 8, 9}, {9}, 0},
        {4, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {6, 7, 8, 9}, 3},
    };
    for (const Case& c : kCases) {
        TiPlotDataNullList s;
        s.SetRingBufferSize(c.Ring);
        int last = -1;
        for (double x : c.Adds) last = s.Add(x, -x, false, false);
        EXPECT_EQ(Xs(s), c.Held) << c.Ring << " " << c.Adds.size();
        EXPECT_EQ(last, c.LastIndex);
        EXPECT_EQ(s.Capacity(), c.Ring);
        EXPECT_EQ(s.GetY(s.Count() - 1), -c.Adds.back());
    }
}

TEST(PlotDataStore, RingSizeChanges) {
    struct Case {
        int Adds;     // X 1..Adds before the change
        int Ring;     // ring size set first (0: none)
        int NewRing;  // the change
        std::vector<double> Held;
    };
    const Case kCases[] = {
        {5, 0, 2, {4, 5}},  // unwrapped: the newest two stay, in order
        {5, 0, 8, {1, 2, 3, 4, 5}},
        {5, 3, 4, {}},      // a wrapped ring is cleared first
        {2, 3, 5, {1, 2}},  // not wrapped: kept
        {5, 3, 0, {}},      // the ring goes off: a wrapped one is cleared
        {2, 3, 0, {1, 2}},
    };
    for (const Case& c : kCases) {
        TiPlotDataNullList s;
        if (c.Ring) s.SetRingBufferSize(c.Ring);
        for (int i = 1; i <= c.Adds; ++i) s.Add(i, i, false, false);
        s.SetRingBufferSize(c.NewRing);
        EXPECT_EQ(Xs(s), c.Held) << c.Adds << " " << c.Ring << " " << c.NewRing;
        EXPECT_EQ(s.RingBufferSize(), c.NewRing);
    }
}

// Everything a store shows of itself and its points, the compact interval store's X and
// interval included.
std::string StateOf(const TiPlotDataCustomList& s) {
    // Count/capacity, ring size, wrap state, bytes and every point are packed into one string. Two
    // stores compare equal only when all of these match.
    std::string out = std::to_string(s.Count()) + "/" + std::to_string(s.Capacity()) + " ring " +
                      std::to_string(s.RingBufferSize()) + (s.RingWrapped() ? " wrapped" : "") +
                      " bytes " + std::to_string(s.MemoryUsed());
    if (auto* ci = dynamic_cast<const TiPlotDataCompactIntervalList*>(&s))
        out += " interval " + std::to_string(ci->Interval()) + " first " +
               std::to_string(ci->FirstX());
    for (int i = 0; i < s.Count(); ++i) {
        double x = 0, y = 0;
        bool empty = false, isNull = false;
        s.GetXYEmptyNull(i, x, y, empty, isNull);
        out += " (" + std::to_string(x) + "," + std::to_string(y) + (isNull ? ",N" : "") +
               (empty ? ",E" : "") + ")";
    }
    return out;
}

// SetRingBufferSizes applied to a whole list must leave exactly what calling SetRingBufferSize
// once per value leaves.
TEST(PlotDataStore, ARunOfRingSizesLeavesWhatEachSizeInTurnLeaves) {
    struct Case {
        int Ring;  // ring size before the points (0: none)
        int Adds;  // points with X 1.5, 3, 4.5, ...
        std::vector<int> Run;
    };
    const Case kCases[] = {
        {0, 0, {40000, 1, 40000, 1}},
        {0, 9, {20, 5, 0, 3, 0}},     // a growing store: the newest stay
        {0, 9, {7, 6, 5, 8, 4, 30}},  // each smaller size drops the oldest again
        {4, 7, {4, 4, 9}},            // wrapped: its own size changes nothing, another clears
        {4, 7, {4, 0}},               // wrapped and turned off: cleared, the array goes
        {4, 7, {0, 10, 2}},
        {5, 3, {5, 0, 5, 0}},  // not wrapped: off and on keeps the points and the capacity
        {5, 3, {2, 0, 1}},
        {3, 3, {}},
    };
    for (TiPlotDataStyle style :
         {ipdsStandard, ipdsCompact, ipdsCompactInterval, ipdsFullFeature}) {
        for (const Case& c : kCases) {
            auto fill = [&](TiPlotDataCustomList& s) {
                if (c.Ring) s.SetRingBufferSize(c.Ring);
                // Every third point is null and every fourth is empty, so flag handling is
                // exercised too. The compact layouts read these back as false.
                for (int i = 1; i <= c.Adds; ++i) s.Add(i * 1.5, i * 0.1, i % 3 == 0, i % 4 == 0);
            };
            auto run = NewPlotDataList(style), each = NewPlotDataList(style);
            fill(*run);
            fill(*each);
            run->SetRingBufferSizes(c.Run);
            for (int v : c.Run) each->SetRingBufferSize(v);
            std::string sizes;
            for (int v : c.Run) sizes += " " + std::to_string(v);
            SCOPED_TRACE("style " + std::to_string(style) + ", ring " + std::to_string(c.Ring) +
                         ", " + std::to_string(c.Adds) + " points, sizes" + sizes);
            EXPECT_EQ(StateOf(*run), StateOf(*each));
            // And they go on alike: the next points land and overwrite in the same places.
            for (int i = 0; i < 6; ++i) {
                // Both stores must return the same index for each new point, so the ring's write
                // position matches as well as its contents.
                EXPECT_EQ(run->Add(100 + i, i, false, false), each->Add(100 + i, i, false, false));
                EXPECT_EQ(StateOf(*run), StateOf(*each));
            }
        }
    }
}

// One bad size anywhere in the run refuses the whole run. Even the valid leading 3 or 2 is not
// applied.
TEST(PlotDataStore, ARunOfRingSizesWithABadSizeChangesNothing) {
    TiPlotDataCompactList s;
    for (int i = 0; i < 5; ++i) s.Add(i, i, false, false);
    const std::string before = StateOf(s);
    EXPECT_THROW(s.SetRingBufferSizes(std::vector<int>{3, -1}), EiError);
    EXPECT_THROW(s.SetRingBufferSizes(std::vector<int>{2, s.MaxDataPoints() + 1}), EiError);
    EXPECT_EQ(StateOf(s), before);
}

TEST(PlotDataStore, NegativeSizesAreRefusedAndChangeNothing) {
    TiPlotDataNullList s;
    for (int i = 0; i < 5; ++i) s.Add(i, i, false, false);
    EXPECT_THROW(s.SetRingBufferSize(-1), EiError);
    EXPECT_THROW(s.SetCapacity(-3), EiError);
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(s.Capacity(), 8);
    EXPECT_EQ(s.RingBufferSize(), 0);
}

// With the ring wrapped and holding X 3 to 6, capacity 2 keeps the two oldest, 3 and 4. The next
// add then pushes out 3.
TEST(PlotDataStore, ResizingAWrappedRingKeepsIndexOrder) {
    // Capacity set directly (the channel's Count), on a ring that has wrapped.
    TiPlotDataNullList s;
    s.SetRingBufferSize(4);
    for (int i = 1; i <= 6; ++i) s.Add(i, i * 10, false, false);
    ASSERT_TRUE(s.RingWrapped());
    ASSERT_EQ(Xs(s), (std::vector<double>{3, 4, 5, 6}));
    s.SetCapacity(2);
    EXPECT_EQ(Xs(s), (std::vector<double>{3, 4}));
    EXPECT_EQ(s.GetY(1), 40);
    s.Add(7, 70, false, false);
    EXPECT_EQ(Xs(s), (std::vector<double>{4, 7}));
    s.SetCapacity(5);
    s.Add(8, 80, false, false);
    // With capacity raised to 5, the add appends after the points already held instead of
    // overwriting one.
    EXPECT_EQ(Xs(s), (std::vector<double>{4, 7, 8}));
}

// DeletePoints(n) drops the n oldest points and works on a wrapped ring. n must lie between 0 and
// Count − 1.
TEST(PlotDataStore, DeletePointsRemovesTheOldest) {
    TiPlotDataNullList s;
    s.SetRingBufferSize(4);
    for (int i = 1; i <= 6; ++i) s.Add(i, i, false, false);  // wrapped: 3 4 5 6
    s.DeletePoints(0);
    EXPECT_EQ(Xs(s), (std::vector<double>{3, 4, 5, 6}));
    s.DeletePoints(1);
    EXPECT_EQ(Xs(s), (std::vector<double>{4, 5, 6}));
    s.Add(7, 7, false, false);
    s.Add(8, 8, false, false);
    EXPECT_EQ(Xs(s), (std::vector<double>{5, 6, 7, 8}));
    EXPECT_THROW(s.DeletePoints(-1), EiError);
    // With 4 points, deleting 4 is refused, so a store can never be emptied this way.
    EXPECT_THROW(s.DeletePoints(4), EiError);
    TiPlotDataFullList full;
    full.Add(1, 1, false, false);
    try {
        full.DeletePoints(1);
        FAIL();
    } catch (const EiError& e) {
        EXPECT_STREQ(e.what(), "Delete Size Out Of Range");
    }
}

// An index must lie in 0..Count−1 for every layout. This holds for reads and writes alike.
TEST(PlotDataStore, IndexesOutsideTheCountAreRefused) {
    for (TiPlotDataStyle style :
         {ipdsStandard, ipdsCompact, ipdsCompactInterval, ipdsFullFeature}) {
        auto s = NewPlotDataList(style);
        s->Add(1, 1, false, false);
        s->Add(2, 2, false, false);
        for (int bad : {-1, 2, 100}) {
            EXPECT_THROW(s->GetX(bad), EiError) << style << " " << bad;
            EXPECT_THROW(s->GetY(bad), EiError);
            EXPECT_THROW(s->GetNull(bad), EiError);
            EXPECT_THROW(s->SetY(bad, 0), EiError);
        }
    }
}

// The interval comes from the first two X values, 10 and 12, so the third point's X is 14 whatever
// X was passed in (99 here).
TEST(PlotDataStore, CompactIntervalImpliesX) {
    TiPlotDataCompactIntervalList s;
    s.Add(10, 1, false, false);
    s.Add(12, 2, false, false);
    s.Add(99, 3, false, false);
    EXPECT_EQ(s.Interval(), 2);
    EXPECT_EQ(Xs(s), (std::vector<double>{10, 12, 14}));
    s.DeletePoints(1);
    EXPECT_EQ(Xs(s), (std::vector<double>{12, 14}));
    // Only index 0 accepts SetX, and setting it moves every X. With an interval of 2 and first X
    // 0, the second point becomes X 2.
    EXPECT_THROW(s.SetX(1, 0), EiError);
    s.SetX(0, 0);
    EXPECT_EQ(Xs(s), (std::vector<double>{0, 2}));
    s.Clear();
    // Clear resets the interval to −1. After that SetX(0) is refused, because the store holds no
    // point.
    EXPECT_EQ(s.Interval(), -1);
    EXPECT_THROW(s.SetX(0, 5), EiError);

    TiPlotDataCompactIntervalList ring;
    ring.SetRingBufferSize(3);
    for (int x = 0; x <= 3; ++x) ring.Add(x, x, false, false);
    EXPECT_EQ(Xs(ring), (std::vector<double>{1, 2, 3}));
}

// Compact stores hold X and Y as float. Reading back gives the float-rounded value, and the null
// and empty flags are dropped.
TEST(PlotDataStore, CompactStoresKeepSinglePrecisionAndNoFlags) {
    TiPlotDataCompactList s;
    s.Add(0.1, 0.2, true, true);
    EXPECT_EQ(s.GetX(0), double(0.1f));
    EXPECT_EQ(s.GetY(0), double(0.2f));
    EXPECT_FALSE(s.GetNull(0));
    EXPECT_FALSE(s.GetEmpty(0));
}

// Null, empty, marker style and marker visibility share one flag word. Setting or clearing one of
// them must leave the others as they were.
TEST(PlotDataStore, StandardFlagWordKeepsEachBit) {
    TiPlotDataNullList s;
    s.Stored().MarkerStyle = ipmsCharacter;
    s.Stored().MarkerVisible = true;
    s.Add(1, 1, false, true);
    EXPECT_EQ(s.GetPointStyle(0).MarkerStyle, ipmsCharacter);
    s.SetNull(0, true);
    EXPECT_TRUE(s.GetNull(0));
    EXPECT_TRUE(s.GetEmpty(0));
    EXPECT_TRUE(s.GetPointStyle(0).MarkerVisible);
    EXPECT_EQ(s.GetPointStyle(0).MarkerStyle, ipmsCharacter);
    s.SetEmpty(0, false);
    EXPECT_TRUE(s.GetNull(0));
    EXPECT_FALSE(s.GetEmpty(0));
}

// The stored style is copied into the point when it is added. Changing it afterwards does not
// alter points already in the store.
TEST(PlotDataStore, FullStoreCopiesTheStoredStyleIntoEachPoint) {
    TiPlotDataFullList s;
    s.Stored().TraceLineColor = 0x123456;
    s.Stored().MarkerCharacter = u'x';
    s.Add(1, 2, true, false);
    s.Stored().TraceLineColor = 0x654321;
    EXPECT_EQ(s.GetPointStyle(0).TraceLineColor, 0x123456);
    EXPECT_EQ(s.GetPointStyle(0).MarkerCharacter, 0);
    EXPECT_TRUE(s.GetNull(0));
    s.SetHigh(0, 5);
    EXPECT_EQ(s.GetHigh(0), 5);
}

}  // namespace
