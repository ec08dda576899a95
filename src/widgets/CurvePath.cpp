/*
 * Trims and converts curve point lists for drawing. KeepWithin cuts pen pieces down to the runs of
 * segments that can reach a widened area. SpanNear splits an x-ascending list into a short spline
 * near the area, with straight lead and trail chords. FlattenSpline turns the spline into a float
 * polyline of roughly pixel-long steps, and Simplified thins such a polyline. The functions share
 * no state and return new vectors, except the rvalue KeepWithin, which trims and moves its input
 * pieces.
 */
#include "widgets/CurvePath.h"

#include <algorithm>
#include <cmath>

namespace {

// Both points beyond the same edge of r.
bool BeyondOneSide(const TPoint& a, const TPoint& b, const TRect& r) {
    // Right and Bottom count as outside, so a point at x == Right is beyond. A segment failing
    // this test is kept even if it passes a corner diagonally without entering.
    return (a.x < r.Left && b.x < r.Left) || (a.x >= r.Right && b.x >= r.Right) ||
           (a.y < r.Top && b.y < r.Top) || (a.y >= r.Bottom && b.y >= r.Bottom);
}

// The runs of piece's segments that reach r, as [first, last] point indices.
std::vector<std::pair<size_t, size_t>> RunsWithin(const std::vector<TPoint>& piece,
                                                  const TRect& r) {
    std::vector<std::pair<size_t, size_t>> runs;
    bool open = false;
    // Example: segments 0-1 reach, 1-2 is beyond, 2-3 and 3-4 reach, giving runs [0,1] and [2,4].
    // Runs never share a point.
    for (size_t i = 0; i + 1 < piece.size(); ++i) {
        if (BeyondOneSide(piece[i], piece[i + 1], r)) {
            open = false;
            continue;
        }
        // A new run starts with this segment; each further reaching segment moves its end.
        if (!open) runs.push_back({i, i + 1});
        runs.back().second = i + 1;
        open = true;
    }
    return runs;
}

void AppendRuns(const std::vector<TPoint>& piece,
                const std::vector<std::pair<size_t, size_t>>& runs,
                std::vector<std::vector<TPoint>>& out) {
    for (const auto& [first, last] : runs)
        out.emplace_back(piece.begin() + static_cast<std::ptrdiff_t>(first),
                         piece.begin() + static_cast<std::ptrdiff_t>(last) + 1);
}

TRect Widened(const TRect& area, int margin) {
    return Rect(area.Left - margin, area.Top - margin, area.Right + margin, area.Bottom + margin);
}

}  // namespace

std::vector<std::vector<TPoint>> KeepWithin(const std::vector<std::vector<TPoint>>& pieces,
                                            const TRect& area, int margin) {
    // Widening by the pen's reach keeps segments whose stroke spills into the area though both
    // ends lie just outside.
    const TRect r = Widened(area, margin);
    std::vector<std::vector<TPoint>> out;
    for (const std::vector<TPoint>& piece : pieces) AppendRuns(piece, RunsWithin(piece, r), out);
    return out;
}

std::vector<std::vector<TPoint>> KeepWithin(std::vector<std::vector<TPoint>>&& pieces,
                                            const TRect& area, int margin) {
    // A curve reaches its page in one run for most of its length: such a piece is cut down to
    // its run where it lies and moved, not copied point by point.
    const TRect r = Widened(area, margin);
    std::vector<std::vector<TPoint>> out;
    for (std::vector<TPoint>& piece : pieces) {
        const auto runs = RunsWithin(piece, r);
        // With zero or several runs the piece is copied run by run, as in the const overload; only
        // a single run is trimmed in place.
        if (runs.size() != 1) {
            AppendRuns(piece, runs, out);
            continue;
        }
        const auto [first, last] = runs.front();
        // The tail is erased first so that `first` still indexes the same point; erasing the head
        // first would shift `last` by `first`.
        piece.erase(piece.begin() + static_cast<std::ptrdiff_t>(last) + 1, piece.end());
        piece.erase(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(first));
        out.push_back(std::move(piece));
    }
    return out;
}

SplineSpan SpanNear(const std::vector<TPoint>& points, const TRect& area, int margin) {
    SplineSpan span;
    const int n = static_cast<int>(points.size());
    if (n == 0) return span;
    // Example: with a left bound of 100 and points at x = 0, 10, 20 and so on, first stops at 7 (x
    // = 70). That is the first index whose point three ahead (x = 100) is not left of the bound.
    int first = 0, last = n - 1;
    // Two more points each side than the area needs: a spline segment's shape depends on the
    // points before and after it.
    while (first + 3 < n && points[first + 3].x < area.Left - margin) ++first;
    while (last - 3 >= 0 && points[last - 3].x >= area.Right + margin) --last;
    // A single point gives first == last == 0; such lists stay whole as the spline, with no lead
    // or trail.
    if (first >= last) {
        span.spline = points;
        return span;
    }
    // Only the two ends go in lead: the points between them are joined by one chord.
    if (first > 0) span.lead = {points[0], points[first]};
    span.spline.assign(points.begin() + first, points.begin() + last + 1);
    if (last < n - 1) span.trail = {points[last], points[n - 1]};
    return span;
}

std::vector<CurvePointF> FlattenSpline(const std::vector<TPoint>& points) {
    std::vector<CurvePointF> out;
    const int n = static_cast<int>(points.size());
    if (n == 0) return out;
    out.reserve(points.size() + points.size() / 4);
    // Clamping makes each end point stand in for its missing neighbour: the first segment gets p0
    // = p1, the last p3 = p2.
    auto at = [&](int i) { return points[std::clamp(i, 0, n - 1)]; };
    // Each segment then adds only its end point, so joins are not doubled.
    out.push_back({static_cast<float>(points[0].x), static_cast<float>(points[0].y)});
    for (int i = 0; i + 1 < n; ++i) {
        const TPoint p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        const int dx = std::abs(p2.x - p1.x), dy = std::abs(p2.y - p1.y);
        // Example: p1 = (5,5) and p2 = (6,4) give dx = dy = 1, so only (6,4) is added.
        if (dx <= 1 && dy <= 1) {
            out.push_back({static_cast<float>(p2.x), static_cast<float>(p2.y)});
            continue;
        }
        const double c1x = p1.x + (p2.x - p0.x) / 6.0, c1y = p1.y + (p2.y - p0.y) / 6.0;
        const double c2x = p2.x - (p3.x - p1.x) / 6.0, c2y = p2.y - (p3.y - p1.y) / 6.0;
        // The control polygon's length bounds the curve's.
        const double length = std::hypot(c1x - p1.x, c1y - p1.y) +
                              std::hypot(c2x - c1x, c2y - c1y) + std::hypot(p2.x - c2x, p2.y - c2y);
        // Example: a control polygon 10.3 long gives 11 steps. A zero length still gives 1, and a
        // very long segment is capped at 256.
        const int steps = std::clamp(static_cast<int>(std::ceil(length)), 1, 256);
        for (int k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps, u = 1 - t;
            // Cubic Bézier weights; at k == steps, t is 1 and the point lands exactly on p2.
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            out.push_back({static_cast<float>(a * p1.x + b * c1x + c * c2x + d * p2.x),
                           static_cast<float>(a * p1.y + b * c1y + c * c2y + d * p2.y)});
        }
    }
    return out;
}

std::vector<CurvePointF> Simplified(const std::vector<CurvePointF>& points, double tolerance) {
    const size_t n = points.size();
    if (n < 3) return points;
    std::vector<bool> keep(n, false);
    keep[0] = keep[n - 1] = true;
    // Spans waiting to be checked, held on an explicit stack so depth does not grow with the call
    // stack.
    std::vector<std::pair<size_t, size_t>> stack = {{0, n - 1}};
    while (!stack.empty()) {
        const auto [first, last] = stack.back();
        stack.pop_back();
        const double ax = points[first].x, ay = points[first].y;
        const double dx = points[last].x - ax, dy = points[last].y - ay;
        const double len = std::hypot(dx, dy);
        double worst = -1;
        size_t at = first;
        if (len > 0) {
            // The farthest point has the largest cross product with the chord: one division for
            // the span instead of one per point, the bulk of the work on a dense curve.
            double most = -1;
            for (size_t i = first + 1; i < last; ++i) {
                const double px = points[i].x - ax, py = points[i].y - ay;
                const double cross = std::fabs(px * dy - py * dx);
                if (cross > most) {
                    most = cross;
                    at = i;
                }
            }
            // at stays first when the span has no inner point; worst then stays -1 and the span is
            // not split.
            if (at != first) worst = most / len;
        } else {
            // Coinciding ends leave no chord, so distance from the shared end decides instead.
            for (size_t i = first + 1; i < last; ++i) {
                const double d = std::hypot(points[i].x - ax, points[i].y - ay);
                if (d > worst) {
                    worst = d;
                    at = i;
                }
            }
        }
        // Both halves share `at` and are checked again; a span within tolerance keeps only its
        // ends.
        if (worst > tolerance) {
            keep[at] = true;
            stack.push_back({first, at});
            stack.push_back({at, last});
        }
    }
    std::vector<CurvePointF> out;
    // Kept points come out in their original order, whatever order the spans were checked in.
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}
