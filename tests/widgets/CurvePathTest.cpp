// The polylines a curve view draws a curve with.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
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

TEST(CurvePieces, ASkippedPointBreaksTheCurveAndTheNextPieceStartsThere) {
    std::vector<TPoint> pts = {{0, 0}, {1, 1}, {5000, 5}, {2, 2}, {3, 3}};
    auto pieces = CurvePieces(pts, [](const TPoint& p) { return p.x > 1000; });
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 2u);
    EXPECT_EQ(pieces[1].front().x, 5000);
    EXPECT_EQ(pieces[1].back().x, 3);
}

}  // namespace
