#include "widgets/CurvePath.h"

#include <algorithm>

namespace {

// Appends one column's run of points: all of them when few, else first, extremes, last.
void AppendRun(std::vector<TPoint>& piece, const std::vector<TPoint>& run) {
    if (run.size() <= 4) {
        piece.insert(piece.end(), run.begin(), run.end());
        return;
    }
    size_t lo = 0, hi = 0;
    for (size_t i = 1; i < run.size(); ++i) {
        if (run[i].y < run[lo].y) lo = i;
        if (run[i].y > run[hi].y) hi = i;
    }
    const size_t last = run.size() - 1;
    std::vector<size_t> keep = {0, std::min(lo, hi), std::max(lo, hi), last};
    keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
    for (size_t i : keep) piece.push_back(run[i]);
}

}  // namespace

std::vector<std::vector<TPoint>> CurvePieces(const std::vector<TPoint>& points,
                                             const std::function<bool(const TPoint&)>& skipped) {
    std::vector<std::vector<TPoint>> pieces;
    std::vector<TPoint> piece, run;
    auto endRun = [&] {
        AppendRun(piece, run);
        run.clear();
    };
    auto endPiece = [&] {
        endRun();
        if (piece.size() >= 2) pieces.push_back(std::move(piece));
        piece.clear();
    };
    for (const TPoint& p : points) {
        if (skipped(p)) {
            // The pen moves to the skipped point; what follows is drawn from there.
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
