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

// Appends one column's run of points: all of them when few, else first, extremes, last.
void AppendColumnRun(std::vector<TPoint>& piece, const std::vector<TPoint>& run);

// The pieces without the segments that lie wholly beyond one side of `area` (widened by
// `margin`, the reach of the pen): they colour no pixel inside it.
std::vector<std::vector<TPoint>> KeepWithin(const std::vector<std::vector<TPoint>>& pieces,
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

template <class Skipped>
std::vector<std::vector<TPoint>> CurvePieces(const std::vector<TPoint>& points,
                                             const Skipped& skipped) {
    // The test runs once per point of every curve drawn: a template, so that it is inlined.
    std::vector<std::vector<TPoint>> pieces;
    std::vector<TPoint> piece, run;
    auto endRun = [&] {
        AppendColumnRun(piece, run);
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
