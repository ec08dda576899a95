/*
 * Numeric helpers: a base-10 logarithm and a power built from log2, exp and log; a cubic spline
 * split into a second-derivative pass and a bracketed evaluation; polynomial and diagonal rational
 * interpolation that share one correction-picking step; and line tests that work on slope and
 * intercept. The interpolation arrays are read from index 1 to n, and CheckPoints requires each
 * array to reach index n. SplineInterpolate needs the y2 that SplineSecondDerivatives filled for
 * the same x, y and n. Failures raise EiError.
 */
#include "controls/instrument/iMath.h"

#include <algorithm>
#include <cmath>

namespace {
// log10(2) to long double precision, so log10 x = log10(2) · log2 x.
constexpr long double kLog10Of2 = 0.301029995663981195213738894724493027L;

// n must be at least 1 and the vector must reach index n. For example, n = 4 needs a size of at
// least 5, because element 0 is unused.
void CheckPoints(const std::vector<double>& a, int n) {
    if (n < 1 || static_cast<int>(a.size()) < n + 1)
        throw EiError("Interpolation Error - too few points");
}
}  // namespace

// For example, x = 1000 gives log2 ≈ 9.9658, and times 0.30103 that is ≈ 3. Zero and negative x
// follow log2, giving -inf and NaN.
long double CalcLog10(long double x) { return kLog10Of2 * std::log2(x); }

long double CalcPower(long double base, long double exponent) {
    // base^exponent as exp(exponent · ln base). It follows std::log for the base: a base of 0 with
    // a positive exponent gives exp(-inf) = 0, and a negative base gives NaN.
    return std::exp(exponent * std::log(base));
}

void SplineSecondDerivatives(const std::vector<double>& x, const std::vector<double>& y, int n,
                             double, double, std::vector<double>& y2, std::vector<double>* work) {
    CheckPoints(x, n);
    CheckPoints(y, n);
    // The end slopes below read index 2 and index n - 1, so at least two points are needed.
    if (n < 2) throw EiError("Interpolation Error - too few points");
    // y2 is only ever grown; a longer y2 keeps its elements past n.
    if (static_cast<int>(y2.size()) < n + 1) y2.resize(n + 1);
    // The end slopes are always those of the end segments.
    const double yp1 = (y[2] - y[1]) / (x[2] - x[1]);
    // The slope of the last segment, x[n-1] to x[n].
    const double ypn = (y[n] - y[n - 1]) / (x[n] - x[n - 1]);
    // Every element read below is written first, so a lent space needs no clearing.
    std::vector<double> own;
    // A lent vector is grown to n + 1 when short and keeps that size for the next call.
    std::vector<double>& uv = work ? *work : own;
    if (static_cast<int>(uv.size()) < n + 1) uv.resize(size_t(n) + 1);
    // The rows are solved in the textbook's operations and order, to the same bits. Each row
    // waits on the last one's multiply, subtract and divide, so that chain sets the pace over a
    // long series: the knots, the segments' slopes (each found once, for the row on either
    // side) and the row before are carried in registers, so that nothing on it waits on a store
    // just made.
    const double* xs = x.data();
    const double* ys = y.data();
    double* d2 = y2.data();
    double* u = uv.data();
    // yp1 is the first segment's own slope, so the natural end (second derivative 0) is taken only
    // when that slope exceeds 0.99e30. Otherwise the clamped row is used, and its u[1] works out
    // to 0 because the two slopes it subtracts are the same expression.
    if (yp1 > 0.99e30) {
        d2[1] = 0;
        u[1] = 0;
    } else {
        d2[1] = -0.5;
        u[1] = (3 / (xs[2] - xs[1])) * ((ys[2] - ys[1]) / (xs[2] - xs[1]) - yp1);
    }
    // c and w carry the previous row's reduced diagonal ratio and right-hand side through the
    // loop.
    double c = d2[1], w = u[1];
    double left = yp1;  // the slope of the segment before the row's knot
    double x0 = xs[1], x1 = xs[2], y1 = ys[2];
    for (int i = 2; i <= n - 1; ++i) {
        const double x2 = xs[i + 1], y2i = ys[i + 1];
        const double span = x2 - x0;
        // sig is where the row's knot lies within the span. For example, x0 = 0, x1 = 1, x2 = 3
        // gives sig = 1/3 and p = c/3 + 2.
        const double sig = (x1 - x0) / span;
        const double p = sig * c + 2;
        c = (sig - 1) / p;
        d2[i] = c;
        const double right = (y2i - y1) / (x2 - x1);
        // 6 · (slope difference) / span is the row's right-hand side, reduced by the previous row.
        // For example, slopes 1 and 3 over a span of 3 give 6 · 2 / 3 = 4 before the reduction.
        w = (6 * (right - left) / span - sig * w) / p;
        u[i] = w;
        // Shifts the three-knot window one knot right for the next row.
        left = right;
        x0 = x1;
        x1 = x2;
        y1 = y2i;
    }
    double qn = 0, un = 0;
    // As at the start, ypn is the last segment's slope, so the clamped row applies unless that
    // slope exceeds 0.99e30, and un then comes out 0.
    if (ypn <= 0.99e30) {
        qn = 0.5;
        un = (3 / (xs[n] - xs[n - 1])) * (ypn - (ys[n] - ys[n - 1]) / (xs[n] - xs[n - 1]));
    }
    // Solves the last row. The loop below back-substitutes downward, because d2[k] still holds row
    // k's ratio until it is overwritten.
    double next = (un - qn * u[n - 1]) / (qn * d2[n - 1] + 1);
    d2[n] = next;
    for (int k = n - 1; k >= 1; --k) {
        next = d2[k] * next + u[k];
        d2[k] = next;
    }
}

void SplineInterpolate(const std::vector<double>& xa, const std::vector<double>& ya,
                       const std::vector<double>& y2a, int n, double x, double& y) {
    CheckPoints(xa, n);
    CheckPoints(ya, n);
    CheckPoints(y2a, n);
    // Bisection keeps xa[klo] ≤ x < xa[khi] for ascending knots, and outside the table it ends on
    // the first or last segment. For example, with n = 5 and x between xa[3] and xa[4]: k = 3
    // gives klo = 3, then k = 4 gives khi = 4.
    int klo = 1, khi = n;
    while (khi - klo > 1) {
        const int k = (khi + klo) / 2;
        if (x < xa[k])
            khi = k;
        else
            klo = k;
    }
    const double h = xa[khi] - xa[klo];
    if (h == 0) throw EiError("Splint Error - xa's must be distinct");
    // a and b are weights that sum to 1. At x = xa[klo], a = 1 and b = 0, both cubic terms vanish,
    // and y = ya[klo].
    const double a = (xa[khi] - x) / h;
    const double b = (x - xa[klo]) / h;
    y = a * ya[klo] + b * ya[khi] +
        ((a * a * a - a) * y2a[klo] + (b * b * b - b) * y2a[khi]) * (h * h) / 6;
}

namespace {
// The tableau walk shared by both schemes: the correction taken is the one that keeps the
// path nearest to the middle of the tableau.
double TakeCorrection(const std::vector<double>& c, const std::vector<double>& d, int& ns, int n,
                      int m) {
    // ns marks the path's place in column m. While 2·ns < n − m the path takes the c correction
    // below it; otherwise it takes the d correction and steps ns back. For example, n = 4, m = 1,
    // ns = 1 gives 2 < 3, so c[2] is taken.
    if (2 * ns < n - m) return c[ns + 1];
    return d[ns--];
}
}  // namespace

void PolynomialInterpolate(const std::vector<double>& xa, const std::vector<double>& ya, int n,
                           double x, double& y, double& dy) {
    CheckPoints(xa, n);
    CheckPoints(ya, n);
    std::vector<double> c(n + 1), d(n + 1);
    // The path starts at the knot nearest x; on a tie the strict < keeps the earlier knot.
    int ns = 1;
    double dif = std::fabs(x - xa[1]);
    for (int i = 1; i <= n; ++i) {
        const double dift = std::fabs(x - xa[i]);
        if (dift < dif) {
            ns = i;
            dif = dift;
        }
        c[i] = ya[i];
        d[i] = ya[i];
    }
    // The first estimate is the nearest tabulated y. ns is lowered because the corrections are
    // indexed from the position just above.
    double result = ya[ns--];
    double lastDy = 0;
    // Column m combines knots m apart, so after n − 1 columns result is the degree n − 1
    // polynomial at x, and dy is the last correction added.
    for (int m = 1; m <= n - 1; ++m) {
        for (int i = 1; i <= n - m; ++i) {
            const double ho = xa[i] - x;
            const double hp = xa[i + m] - x;
            const double w = c[i + 1] - d[i];
            double den = ho - hp;
            // den equals xa[i] − xa[i+m], so it is zero only when two knots share an X.
            if (den == 0) throw EiError("Polynomial Interpolation Error - Pause in Routine Data");
            den = w / den;
            d[i] = hp * den;
            c[i] = ho * den;
        }
        lastDy = TakeCorrection(c, d, ns, n, m);
        result += lastDy;
    }
    y = result;
    dy = lastDy;
}

void RationalInterpolate(const std::vector<double>& xa, const std::vector<double>& ya, int n,
                         double x, double& y, double& dy) {
    CheckPoints(xa, n);
    CheckPoints(ya, n);
    // kTiny is added to every d so that, for example, all-zero y values do not give dd = 0 in the
    // first column.
    constexpr double kTiny = 1e-25;
    std::vector<double> c(n + 1), d(n + 1);
    int ns = 1;
    double hh = std::fabs(x - xa[1]);
    for (int i = 1; i <= n; ++i) {
        const double h = std::fabs(x - xa[i]);
        if (h == 0) {
            y = ya[i];
            dy = 0;
            return;
        }
        if (h < hh) {
            ns = i;
            hh = h;
        }
        c[i] = ya[i];
        d[i] = ya[i] + kTiny;
    }
    double result = ya[ns--];
    double lastDy = 0;
    for (int m = 1; m <= n - 1; ++m) {
        for (int i = 1; i <= n - m; ++i) {
            const double w = c[i + 1] - d[i];
            const double h = xa[i + m] - x;
            const double t = (xa[i] - x) * d[i] / h;
            double dd = t - c[i + 1];
            // A zero dd means the rational function has a pole at x.
            if (dd == 0) throw EiError("Rational Interpolation Error - Pause in Routine Data");
            dd = w / dd;
            d[i] = c[i + 1] * dd;
            c[i] = t * dd;
        }
        lastDy = TakeCorrection(c, d, ns, n, m);
        result += lastDy;
    }
    y = result;
    dy = lastDy;
}

// The points are converted to double. A vertical line gets slope 1e30, and its intercept then
// becomes p1.y − p1.x · 1e30.
void LineSlopeIntercept(TPoint p1, TPoint p2, double& slope, double& intercept) {
    if (p2.x == p1.x)
        slope = 1e30;
    else
        slope = double(p2.y - p1.y) / double(p2.x - p1.x);
    intercept = p1.y - p1.x * slope;
}

// Equal slopes (parallel lines, including two vertical ones) return false. The crossing's X is
// rounded to the nearest whole number before the range tests.
bool SegmentsIntersect(TPoint a1, TPoint a2, TPoint b1, TPoint b2) {
    double slopeA, interceptA, slopeB, interceptB;
    LineSlopeIntercept(a1, a2, slopeA, interceptA);
    LineSlopeIntercept(b1, b2, slopeB, interceptB);
    if (slopeA == slopeB) return false;
    // For example, (0,0)–(4,4) gives y = x, and (0,4)–(4,0) gives y = −x + 4; then (4 − 0) / (1 −
    // (−1)) = 2.
    const double crossing = std::nearbyint((interceptB - interceptA) / (slopeA - slopeB));
    auto within = [crossing](TPoint p, TPoint q) {
        return crossing >= std::min(p.x, q.x) && crossing <= std::max(p.x, q.x);
    };
    return within(a1, a2) && within(b1, b2);
}

bool LineIntersectsRect(TPoint p1, TPoint p2, const TRect& r) {
    // The four edges are tested left, top, right and bottom. A segment lying wholly inside crosses
    // none of them, so its end points are tested after.
    const TPoint tl{r.Left, r.Top}, tr{r.Right, r.Top}, br{r.Right, r.Bottom}, bl{r.Left, r.Bottom};
    if (SegmentsIntersect(p1, p2, tl, bl) || SegmentsIntersect(p1, p2, tl, tr) ||
        SegmentsIntersect(p1, p2, tr, br) || SegmentsIntersect(p1, p2, br, bl))
        return true;
    auto inside = [&r](TPoint p) {
        // Assumes Left ≤ Right and Top ≤ Bottom, with the edges counted as inside.
        return r.Left <= p.x && p.x <= r.Right && r.Top <= p.y && p.y <= r.Bottom;
    };
    return inside(p1) || inside(p2);
}
