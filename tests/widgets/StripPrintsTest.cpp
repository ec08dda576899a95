// Fingerprints of a picture's column strips, and the runs of columns two pictures differ in.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "widgets/StripPrints.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;

TEST(StripPrints, RunsCoverTheStripsWhereDrawingsDifferAndNoOthers) {
    const uint64_t line = TPrint().Add(1).Add(2.5).Value();
    const uint64_t text = TPrint().Add("1.00KHz").Value();
    auto picture = [&](int textAt) {
        TStripPrints p;
        p.Reset(100);
        p.AddEverywhere(7);
        p.Add(3, 60, line);
        p.Add(textAt, textAt + 12, text);
        return p;
    };
    const TStripPrints before = picture(20);
    struct Case {
        const char* what;
        TStripPrints after;
        int align;
        Runs runs;
    };
    TStripPrints reordered;
    reordered.Reset(100);
    reordered.AddEverywhere(7);
    reordered.Add(20, 32, text);
    reordered.Add(3, 60, line);
    TStripPrints narrower;
    narrower.Reset(96);
    const std::vector<Case> cases = {
        {"the same drawings", picture(20), 8, {}},
        {"the text moved right", picture(41), 8, {{16, 40}, {40, 56}}},
        {"aligned to 64 columns", picture(41), 64, {{0, 64}}},
        {"the same drawings in another order", reordered, 8, {{16, 40}}},
        {"another width", narrower, 8, {{0, 100}}},
        {"an unknown picture", TStripPrints(), 8, {{0, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runs runs = c.after.Differing(before, c.align);
        // Touching runs may come merged or apart: compare the columns they cover.
        std::vector<bool> got(100), want(100);
        for (const auto& [l, r] : runs)
            for (int x = l; x < r; ++x) got[static_cast<size_t>(x)] = true;
        for (const auto& [l, r] : c.runs)
            for (int x = l; x < r; ++x) want[static_cast<size_t>(x)] = true;
        EXPECT_EQ(got, want);
    }
    // The last strip of a width that is no multiple of the strip ends at the width.
    TStripPrints odd = picture(20), oddAfter = picture(20);
    odd.Reset(99);
    oddAfter.Reset(99);
    oddAfter.Add(98, 98, line);
    EXPECT_EQ(oddAfter.Differing(odd, 64), (Runs{{64, 99}}));
}

// A picture's drawings kept apart and laid over another's as one drawing per strip: the strips
// differ where the kept drawings differ; a picture of another width makes the whole unknown.
TEST(StripPrints, DrawingsKeptApartAreAddedStripByStrip) {
    auto kept = [](int at) {
        TStripPrints p;
        p.Reset(64);
        p.Add(at, at + 3, TPrint().Add(9).Value());
        return p;
    };
    auto base = [] {
        TStripPrints p;
        p.Reset(64);
        p.AddEverywhere(1);
        return p;
    };
    TStripPrints a = base(), b = base(), c = base();
    a.Add(kept(10));
    b.Add(kept(10));
    c.Add(kept(40));
    EXPECT_TRUE(a.Differing(b).empty());
    EXPECT_EQ(a.Differing(c), (Runs{{8, 16}, {40, 48}}));
    TStripPrints other;
    other.Reset(32);
    a.Add(other);
    EXPECT_FALSE(a.Known());
}

TEST(StripPrints, PrintsTellApartWhatDecidesTheirPixels) {
    EXPECT_NE(TPrint().Add(1).Add(2).Value(), TPrint().Add(2).Add(1).Value());
    EXPECT_NE(TPrint().Add("ab").Add("c").Value(), TPrint().Add("a").Add("bc").Value());
    EXPECT_NE(TPrint().Add(0.0).Value(), TPrint().Add(-0.0).Value());
    EXPECT_NE(TPrint().Add(-1).Value(), TPrint().Add(0xFFFFFFFFu).Value());
    EXPECT_EQ(TPrint(TPrint().Add(5).Value()).Add(6).Value(), TPrint().Add(5).Add(6).Value());
}

}  // namespace
