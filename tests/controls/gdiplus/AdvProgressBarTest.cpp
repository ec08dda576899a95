// The transfer window's progress bar: which writes paint, what the bar shows, how it looks.

#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/gdiplus/AdvProgressBar.h"
#include "platform/core/Timer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

namespace {

// The suite pins one font file for its whole run, so measured and drawn text does not depend on
// the installed fonts; the pin is dropped after the last test.
class AdvProgressBar : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PinFontFile(DefaultTestFontFile())); }
    static void TearDownTestSuite() { UnpinFont(); }
};

// Each write, in order, with whether it paints and what the bar then holds and shows.
struct Write {
    // Value is what is written; Paints says whether exactly one repaint follows; Position and
    // Percent are what the bar holds and shows after clamping.
    int Value;
    bool Paints;
    int Position;
    int Percent;
};

void RunWrites(TAdvProgressBar& bar, const std::vector<Write>& writes, const char* name) {
    for (size_t i = 0; i < writes.size(); ++i) {
        const Write& w = writes[i];
        const int before = bar.RepaintCount();
        bar.SetPosition(w.Value);
        // Repaints are counted as a difference from the count before the write, so earlier paints
        // never count.
        EXPECT_EQ(bar.RepaintCount() - before, w.Paints ? 1 : 0)
            << name << " write #" << i << " of " << w.Value;
        EXPECT_EQ(bar.Position(), w.Position) << name << " write #" << i;
        EXPECT_EQ(bar.Percent(), w.Percent) << name << " write #" << i;
    }
}

TEST_F(AdvProgressBar, RepaintRuleForWritesOfPosition) {
    {
        // Max 1000: blocks of 10; a write paints when it lands on a block boundary, enters a
        // new block or changes the whole percentage.
        TAdvProgressBar bar;
        // Position is set before Max, so the writes start from 0 in a 0..1000 range.
        bar.SetPosition(0);
        bar.SetMax(1000);
        // Halves round to the even percentage: 15 is 1.5 % and shows 2, which paints because the
        // shown value moves from 1; 25 is 2.5 % and also shows 2. The write of -1 after 1000
        // paints because the clamped position drops to Min.
        RunWrites(bar,
                  {
                      {3, false, 3, 0},
                      {10, true, 10, 1},
                      {14, false, 14, 1},
                      {15, true, 15, 2},  // 1.5 % shows as 2 %
                      {16, false, 16, 2},
                      {20, true, 20, 2},   // a whole block
                      {25, false, 25, 2},  // 2.5 % stays 2 % within block 2
                      {999, true, 999, 100},
                      {1005, true, 1000, 100},  // clamped to Max and shown
                      {1000, true, 1000, 100},
                      {-1, true, 0, 0},  // clamped to Min and shown
                      {7, true, 7, 1},
                      {8, false, 8, 1},
                  },
                  "Max 1000");
    }
    {
        // Max 16: no block size, so every in-range write paints.
        TAdvProgressBar bar;
        bar.SetPosition(0);
        bar.SetMax(16);
        // Percent rounds the same way here: 1/16 = 6.25 % shows 6, 2/16 = 12.5 % shows 12 and 6/16
        // = 37.5 % shows 38. The repeated 6 still paints.
        RunWrites(bar,
                  {
                      {1, true, 1, 6},
                      {2, true, 2, 12},
                      {6, true, 6, 38},
                      {6, true, 6, 38},
                      {16, true, 16, 100},
                      {17, true, 16, 100},
                      {-5, true, 0, 0},
                  },
                  "Max 16");
    }
}

TEST_F(AdvProgressBar, PercentageCountsFromMinAndBothEndsReclamp) {
    TAdvProgressBar bar;
    // Raising Min to 100 pulls the position up to it.
    bar.SetMin(100);
    EXPECT_EQ(bar.Position(), 100);
    bar.SetMax(300);
    bar.SetPosition(150);
    // The percentage counts from Min: (150 - 100) / (300 - 100) = 25 %.
    EXPECT_EQ(bar.Percent(), 25);
    bar.SetMax(120);
    EXPECT_EQ(bar.Position(), 120);
    EXPECT_EQ(bar.Percent(), 100);
    // Min is raised above Max here; the position follows Min to 130, and setting Max to 130 then
    // leaves an empty range.
    bar.SetMin(130);
    EXPECT_EQ(bar.Position(), 130);
    bar.SetMax(130);
    EXPECT_EQ(bar.Percent(), 0) << "an empty range shows nothing, without dividing by zero";
}

TEST_F(AdvProgressBar, LevelColoursFollowThePercentage) {
    TAdvProgressBar bar;
    struct Case {
        int Position;
        TColor Color;
    } cases[] = {{0, bar.Level0Color()},  {69, bar.Level0Color()}, {70, bar.Level1Color()},
                 {89, bar.Level1Color()}, {90, bar.Level2Color()}, {99, bar.Level2Color()},
                 {100, bar.Level3Color()}};
    // Each boundary is checked on both sides: 69/70, 89/90 and 99/100 each change the colour, and
    // only 100 reaches level 3.
    for (const Case& c : cases) {
        bar.SetPosition(c.Position);
        EXPECT_EQ(bar.BarColor(), c.Color) << c.Position;
    }
}

TEST_F(AdvProgressBar, DrawsBlocksInTheLevelColourWithKeyedCornersAndTheText) {
    TAdvProgressBar bar;
    bar.SetBounds(0, 0, 200, 20);
    bar.SetShowGradient(false);
    bar.SetPosition(50);
    TBitmap bmp;
    bar.PaintTo(bmp);
    TCanvas* c = bmp.Canvas();
    // The 200 x 20 bar at 50 %: the corner pixel takes the key colour and the top edge the border
    // colour. Filled blocks are separated by background, so x 4 and 12 are fill and x 9 is a gap.
    EXPECT_EQ(c->Pixels(0, 0), TColor(0xFF00FF)) << "rounded corner keyed";
    EXPECT_EQ(c->Pixels(100, 0), bar.BorderColor());
    EXPECT_EQ(c->Pixels(4, 4), bar.Level0Color()) << "first block";
    EXPECT_EQ(c->Pixels(9, 4), bar.BackgroundColor()) << "gap after the 7-pixel first block";
    EXPECT_EQ(c->Pixels(12, 4), bar.Level0Color()) << "second block";
    EXPECT_EQ(c->Pixels(180, 4), bar.BackgroundColor()) << "unfilled half";
    // Counts pixels in the middle band that are neither fill nor background, which can only come
    // from the text.
    int ink = 0;
    for (int x = 80; x < 120; ++x)
        for (int y = 4; y < 16; ++y) {
            const TColor p = c->Pixels(x, y);
            ink += p != bar.Level0Color() && p != bar.BackgroundColor();
        }
    EXPECT_GT(ink, 20) << "the percentage text in the middle";

    // Full, smooth and without text, the middle pixel is the plain level-3 colour.
    bar.SetPosition(100);
    bar.SetShowPosition(false);
    bar.SetCompletionSmooth(true);
    bar.PaintTo(bmp);
    EXPECT_EQ(bmp.Canvas()->Pixels(100, 10), bar.Level3Color());
}

TEST_F(AdvProgressBar, GradientPutsTheColourInTheMiddleAndItsPartnerAtTheEdges) {
    TAdvProgressBar bar;
    bar.SetBounds(0, 0, 200, 40);
    bar.SetShowPosition(false);
    bar.SetCompletionSmooth(true);
    bar.SetPosition(100);
    TBitmap bmp;
    bar.PaintTo(bmp);
    // With the gradient left on, the row near the top edge takes Level3ColorTo, while the middle
    // row keeps Level3Color's red channel and a green below 0x30.
    EXPECT_EQ(bmp.Canvas()->Pixels(100, 2), bar.Level3ColorTo());
    const TColor mid = bmp.Canvas()->Pixels(100, 20);
    EXPECT_EQ(GetRValue(mid), GetRValue(bar.Level3Color()));
    EXPECT_LT(GetGValue(mid), 0x30);
}

TEST_F(AdvProgressBar, TextIsThePercentageOrTheFormattedPositionAndMaximum) {
    TAdvProgressBar bar;
    bar.SetMax(16);
    bar.SetPosition(3);
    EXPECT_EQ(bar.ShownText(), "19%");
    bar.SetShowPercentage(false);
    EXPECT_EQ(bar.ShownText(), "3");
    bar.SetFormat("%d of %d");
    EXPECT_EQ(bar.ShownText(), "3 of 16");
    bar.SetFormat("%s%n");  // refused: the plain text shows instead
    EXPECT_EQ(bar.ShownText(), "3");
}

TEST_F(AdvProgressBar, RendersLikeTheTransferWindowsBar) {
    TBitmap sheet(460, 150);
    sheet.Canvas()->Brush()->SetColor(clBtnFace);
    sheet.Canvas()->FillRect({0, 0, 460, 150});
    struct Look {
        int Position;
        bool Smooth;
        int Y;
    } looks[] = {{35, false, 10}, {78, false, 45}, {95, true, 80}, {100, false, 115}};
    // Each bar is drawn onto a clBtnFace sheet with its key colour transparent, so the corner
    // pixel at the bar's origin must show the sheet. Positions 35, 78, 95 and 100 give one bar at
    // each level colour.
    for (const Look& l : looks) {
        TAdvProgressBar bar;
        bar.SetBounds(0, 0, 431, 24);
        bar.Font()->SetHeight(-13);
        bar.SetCompletionSmooth(l.Smooth);
        bar.SetPosition(l.Position);
        TBitmap one;
        bar.PaintTo(one);
        one.SetTransparent(true);
        sheet.Canvas()->Draw(14, l.Y, &one);
        EXPECT_EQ(sheet.Canvas()->Pixels(14, l.Y), ColorToRGB(clBtnFace)) << "keyed corner";
    }
    sheet.Canvas()->ReleasePainter();
    // The picture is only written when the environment names a directory; otherwise the test draws
    // and checks without output.
    if (const char* dir = std::getenv("RV350_SHOT_DIR")) {
        TPngImage png;
        png.Assign(sheet);
        png.SaveToFile(std::string(dir) + "/progress.png");
    }
}

TEST_F(AdvProgressBar, EndlessMarkerRunsOnItsTimerOnlyWhenAnimated) {
    TManualTimerService timers;
    // The manual service replaces real timers, so time moves only through Advance; it is reset to
    // null before the local service goes out of scope.
    SetTimerService(&timers);
    {
        TAdvProgressBar bar;
        bar.SetInfinite(true);
        timers.Advance(200);
        // Infinite alone does not start the marker; the timer runs only once Animated is set too.
        EXPECT_EQ(bar.InfinitePos(), 0);
        bar.SetAnimated(true);
        timers.Advance(50 * 3);  // at 0 it turns first, then climbs 4 a tick
        EXPECT_EQ(bar.InfinitePos(), 8);
        // Leaving infinite mode stops the timer, so the marker keeps 8.
        bar.SetInfinite(false);
        timers.Advance(500);
        EXPECT_EQ(bar.InfinitePos(), 8);
    }
    SetTimerService(nullptr);
}

}  // namespace
