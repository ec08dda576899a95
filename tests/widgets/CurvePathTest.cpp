// The polylines a curve view draws a curve with.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <random>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "widgets/CurvePath.h"

namespace {

TEST(CurvePieces, FewPointsPerColumnGiveTheSamePixelsAsEveryPoint) {
    // A wiggly curve of 4096 points squeezed into 120 columns.
    std::vector<TPoint> pts;
    for (int i = 0; i < 4096; ++i)
        pts.push_back({i * 120 / 4096,
                       50 + static_cast<int>(40 * std::sin(i * 0.05) + 9 * std::sin(i * 0.9))});
    auto never = [](const TPoint&) { return false; };
    auto pieces = CurvePieces(pts, never);
    size_t kept = 0;
    for (auto& p : pieces) kept += p.size();
    EXPECT_LE(kept, 4u * 121);
    TBitmap full(130, 110), fewer(130, 110);
    for (TBitmap* b : {&full, &fewer}) {
        b->Canvas()->Brush()->SetColor(clBlack);
        b->Canvas()->FillRect(Rect(0, 0, 130, 110));
        b->Canvas()->Pen()->SetColor(clWhite);
        b->Canvas()->Pen()->SetWidth(2);
    }
    full.Canvas()->Polyline(pts);
    for (auto& p : pieces) fewer.Canvas()->Polyline(p);
    EXPECT_EQ(full.ToImage(), fewer.ToImage());
}

// The pieces made the plain way: each column's run gathered whole, then its first, lowest,
// highest and last kept (the first of equal extremes, each point once, in their order).
template <class Skipped>
std::vector<std::vector<TPoint>> GatheredPieces(const std::vector<TPoint>& points,
                                                const Skipped& skipped) {
    std::vector<std::vector<TPoint>> pieces;
    std::vector<TPoint> piece, run;
    auto endRun = [&] {
        if (run.size() <= 4) {
            piece.insert(piece.end(), run.begin(), run.end());
        } else {
            size_t lo = 0, hi = 0;
            for (size_t i = 1; i < run.size(); ++i) {
                if (run[i].y < run[lo].y) lo = i;
                if (run[i].y > run[hi].y) hi = i;
            }
            std::vector<size_t> keep = {0, std::min(lo, hi), std::max(lo, hi), run.size() - 1};
            keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
            for (size_t k : keep) piece.push_back(run[k]);
        }
        run.clear();
    };
    auto endPiece = [&] {
        endRun();
        if (piece.size() >= 2) pieces.push_back(piece);
        piece.clear();
    };
    for (const TPoint& p : points) {
        if (skipped(p)) {
            endPiece();
            run.push_back(p);
            continue;
        }
        if (!run.empty() && run.back().x != p.x) endRun();
        run.push_back(p);
    }
    endPiece();
    return pieces;
}

TEST(CurvePieces, KeepWhatGatheringEachColumnWholeKeeps) {
    auto far = [](const TPoint& p) { return p.x > 1000; };
    // Columns of one to a dozen points, extremes repeated, first and last at the extremes,
    // skipped points alone, in a row and inside a column.
    const std::vector<std::vector<TPoint>> cases = {
        {},
        {{0, 0}},
        {{0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}},
        {{0, 9}, {0, 1}, {0, 7}, {0, 1}, {0, 9}, {0, 3}, {1, 4}},
        {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {1, 8}, {1, 0}, {1, 8}, {1, 8}},
        {{0, 0}, {2000, 1}, {2000, 2}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 1}},
        {{3, 3}, {3, 4}, {3000, 4}, {3, 9}, {3, 0}, {3, 2}, {3, 1}, {4, 4}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(CurvePieces(cases[i], far), GatheredPieces(cases[i], far)) << "case " << i;
    // And dense curves of random runs, with some points off the page.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<TPoint> pts;
        int x = 0;
        while (pts.size() < 300) {
            const int n = int(random() % 12) + 1;
            for (int k = 0; k < n; ++k)
                pts.push_back({random() % 40 == 0 ? 5000 : x, int(random() % 9)});
            x += int(random() % 3);
        }
        ASSERT_EQ(CurvePieces(pts, far), GatheredPieces(pts, far)) << "round " << round;
    }
}

TEST(CurvePieces, ASkippedPointBreaksTheCurveAndTheNextPieceStartsThere) {
    std::vector<TPoint> pts = {{0, 0}, {1, 1}, {5000, 5}, {2, 2}, {3, 3}};
    auto pieces = CurvePieces(pts, [](const TPoint& p) { return p.x > 1000; });
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 2u);
    EXPECT_EQ(pieces[1].front().x, 5000);
    EXPECT_EQ(pieces[1].back().x, 3);
}

// Pieces handed over to be kept within an area come back as pieces kept from a copy: those
// wholly within it are moved whole, the others broken where they leave it.
TEST(KeepWithin, PiecesHandedOverComeBackAsKeptFromACopy) {
    const TRect area = Rect(0, 0, 100, 50);
    struct TCase {
        const char* name;
        std::vector<std::vector<TPoint>> pieces;
        size_t kept;
    };
    const std::vector<TCase> cases = {
        {"wholly within", {{{0, 0}, {10, 10}, {99, 49}}}, 1},
        {"leaving and coming back", {{{10, 10}, {200, 10}, {300, 10}, {20, 20}, {30, 20}}}, 2},
        {"wholly beyond one side", {{{-50, 10}, {-40, 20}}}, 0},
        {"crossing the area between two points beyond it", {{{-50, 10}, {150, 10}}}, 1},
        {"a lone point and an empty piece", {{{5, 5}}, {}}, 0},
        {"several, some beyond the margin's reach",
         {{{0, 0}, {1, 1}}, {{-3, 5}, {-4, 6}}, {{-2, 5}, {-3, 6}}, {{50, 60}, {60, 52}}, {{50, 60}, {60, 51}}},
         3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fromCopy = KeepWithin(c.pieces, area, 2);
        auto handed = c.pieces;
        EXPECT_EQ(KeepWithin(std::move(handed), area, 2), fromCopy);
        EXPECT_EQ(fromCopy.size(), c.kept);
    }
}

}  // namespace
