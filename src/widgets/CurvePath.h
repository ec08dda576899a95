#pragma once
// Geometry of the curve views' drawing, apart from any canvas.

#include <vector>

#include "platform/core/Types.h"

// The polylines that draw a curve through points (in order) with a pen that leaves out each
// piece's last point. A point for which skipped is true breaks the curve: the pen moves there
// and the next piece starts from it. Within a pixel column only the first, the lowest, the
// highest and the last point are kept (in their order), which covers the same pixels as every
// point of the column, so a 4096-point curve on a narrow view costs a few points per column.
template <class Skipped>
std::vector<std::vector<TPoint>> CurvePieces(const std::vector<TPoint>& points,
                                             const Skipped& skipped);

// The pieces without the segments that lie wholly beyond one side of `area` (widened by
// `margin`, the reach of the pen): they colour no pixel inside it.
std::vector<std::vector<TPoint>> KeepWithin(const std::vector<std::vector<TPoint>>& pieces,
                                            const TRect& area, int margin);
std::vector<std::vector<TPoint>> KeepWithin(std::vector<std::vector<TPoint>>&& pieces,
                                            const TRect& area, int margin);

// A smooth curve through x-ascending points, split so that only the part near `area` (x within
// it, widened by `margin`) is drawn as a spline: the points before and after it are joined by
// straight lines, which stay beyond the area's left and right edges as the spline would, so
// every pixel inside it comes out as for the whole spline. `lead` and `trail` get the first
// and last point of the straight parts (empty when none).
struct SplineSpan {
    std::vector<TPoint> lead;    // from the first point to the spline's first point
    std::vector<TPoint> spline;  // drawn as a cardinal spline
    std::vector<TPoint> trail;   // from the spline's last point to the last point
};
SplineSpan SpanNear(const std::vector<TPoint>& points, const TRect& area, int margin);

struct CurvePointF {
    float x = 0;
    float y = 0;
};
// The cardinal spline (tension 0.5) through points as a polyline: each segment is the cubic
// with control points P[i] + (P[i+1] - P[i-1]) / 6 and P[i+1] - (P[i+2] - P[i]) / 6 (the end
// points standing in for their missing neighbours), cut into pieces no longer than about a
// pixel; a segment between points a pixel or less apart is taken as its chord. The spline of a
// dense curve is mostly such segments, and a polyline fills far faster than 4000 cubics.
std::vector<CurvePointF> FlattenSpline(const std::vector<TPoint>& points);

// The polyline with every point left out that lies within `tolerance` of the chord replacing it
// (Douglas-Peucker): a pixel-dense curve keeps its pixels with a small share of its points.
std::vector<CurvePointF> Simplified(const std::vector<CurvePointF>& points, double tolerance);

// One pixel column's run of points as it comes, keeping what covers the same pixels: all of
// them when four or fewer, else the first, the lowest, the highest and the last.
class TColumnRun {
  public:
    bool Empty() const { return count_ == 0; }
    int X() const { return last_.x; }
    void Add(const TPoint& p) {
        if (count_ < 4) head_[count_] = p;
        if (count_ == 0) {
            lo_ = hi_ = p;
            loAt_ = hiAt_ = 0;
        } else {
            if (p.y < lo_.y) lo_ = p, loAt_ = count_;
            if (p.y > hi_.y) hi_ = p, hiAt_ = count_;
        }
        last_ = p;
        ++count_;
    }
    // Appends the kept points to piece and starts a new run.
    void MoveTo(std::vector<TPoint>& piece) {
        if (count_ <= 4) {
            piece.insert(piece.end(), head_, head_ + count_);
        } else {
            // The first, the two extremes in the order they came, the last; each once.
            const bool loFirst = loAt_ < hiAt_;
            const size_t at[4] = {0, loFirst ? loAt_ : hiAt_, loFirst ? hiAt_ : loAt_, count_ - 1};
            const TPoint* pick[4] = {&head_[0], loFirst ? &lo_ : &hi_, loFirst ? &hi_ : &lo_,
                                     &last_};
            for (size_t k = 0; k < 4; ++k)
                if (k == 0 || at[k] != at[k - 1]) piece.push_back(*pick[k]);
        }
        count_ = 0;
    }

  private:
    TPoint head_[4];
    TPoint lo_, hi_, last_;
    size_t loAt_ = 0, hiAt_ = 0, count_ = 0;
};

template <class Skipped>
std::vector<std::vector<TPoint>> CurvePieces(const std::vector<TPoint>& points,
                                             const Skipped& skipped) {
    // Runs once per point of every curve drawn: a template, so that the test is inlined, and
    // each column's run is kept as it comes rather than gathered first.
    std::vector<std::vector<TPoint>> pieces;
    std::vector<TPoint> piece;
    piece.reserve(points.size());  // most curves are one piece: it grows once
    TColumnRun run;
    auto endPiece = [&] {
        run.MoveTo(piece);
        if (piece.size() >= 2) pieces.push_back(std::move(piece));
        piece.clear();
    };
    for (const TPoint& p : points) {
        if (skipped(p)) {
            // The pen moves to the skipped point; what follows is drawn from there.
            endPiece();
            run.Add(p);
            continue;
        }
        if (!run.Empty() && run.X() != p.x) run.MoveTo(piece);
        run.Add(p);
    }
    endPiece();
    return pieces;
}
