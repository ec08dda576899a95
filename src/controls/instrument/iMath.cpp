#include "controls/instrument/iMath.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr long double kLog10Of2 = 0.301029995663981195213738894724493027L;

void CheckPoints(const std::vector<double>& a, int n) {
    if (n < 1 || static_cast<int>(a.size()) < n + 1)
        throw EiError("Interpolation Error - too few points");
}
}  // namespace

long double CalcLog10(long double x) { return kLog10Of2 * std::log2(x); }

long double CalcPower(long double base, long double exponent) {
    return std::exp(exponent * std::log(base));
}

void SplineSecondDerivatives(const std::vector<double>& x, const std::vector<double>& y, int n,
                             double, double, std::vector<double>& y2, std::vector<double>* work) {
    CheckPoints(x, n);
    CheckPoints(y, n);
    if (n < 2) throw EiError("Interpolation Error - too few points");
    if (static_cast<int>(y2.size()) < n + 1) y2.resize(n + 1);
    // The end slopes are always those of the end segments.
    const double yp1 = (y[2] - y[1]) / (x[2] - x[1]);
    const double ypn = (y[n] - y[n - 1]) / (x[n] - x[n - 1]);
    // Every element read below is written first, so a lent space needs no clearing.
    std::vector<double> own;
    std::vector<double>& u = work ? *work : own;
    if (static_cast<int>(u.size()) < n + 1) u.resize(size_t(n) + 1);
    if (yp1 > 0.99e30) {
        y2[1] = 0;
        u[1] = 0;
    } else {
        y2[1] = -0.5;
        u[1] = (3 / (x[2] - x[1])) * ((y[2] - y[1]) / (x[2] - x[1]) - yp1);
    }
    for (int i = 2; i <= n - 1; ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2;
        y2[i] = (sig - 1) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0, un = 0;
    if (ypn <= 0.99e30) {
        qn = 0.5;
        un = (3 / (x[n] - x[n - 1])) * (ypn - (y[n] - y[n - 1]) / (x[n] - x[n - 1]));
    }
    y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1);
    for (int k = n - 1; k >= 1; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

void SplineInterpolate(const std::vector<double>& xa, const std::vector<double>& ya,
                       const std::vector<double>& y2a, int n, double x, double& y) {
    CheckPoints(xa, n);
    CheckPoints(ya, n);
    CheckPoints(y2a, n);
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
    if (2 * ns < n - m) return c[ns + 1];
    return d[ns--];
}
}  // namespace

void PolynomialInterpolate(const std::vector<double>& xa, const std::vector<double>& ya, int n,
                           double x, double& y, double& dy) {
    CheckPoints(xa, n);
    CheckPoints(ya, n);
    std::vector<double> c(n + 1), d(n + 1);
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
    double result = ya[ns--];
    double lastDy = 0;
    for (int m = 1; m <= n - 1; ++m) {
        for (int i = 1; i <= n - m; ++i) {
            const double ho = xa[i] - x;
            const double hp = xa[i + m] - x;
            const double w = c[i + 1] - d[i];
            double den = ho - hp;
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

void LineSlopeIntercept(TPoint p1, TPoint p2, double& slope, double& intercept) {
    if (p2.x == p1.x)
        slope = 1e30;
    else
        slope = double(p2.y - p1.y) / double(p2.x - p1.x);
    intercept = p1.y - p1.x * slope;
}

bool SegmentsIntersect(TPoint a1, TPoint a2, TPoint b1, TPoint b2) {
    double slopeA, interceptA, slopeB, interceptB;
    LineSlopeIntercept(a1, a2, slopeA, interceptA);
    LineSlopeIntercept(b1, b2, slopeB, interceptB);
    if (slopeA == slopeB) return false;
    const double crossing = std::nearbyint((interceptB - interceptA) / (slopeA - slopeB));
    auto within = [crossing](TPoint p, TPoint q) {
        return crossing >= std::min(p.x, q.x) && crossing <= std::max(p.x, q.x);
    };
    return within(a1, a2) && within(b1, b2);
}

bool LineIntersectsRect(TPoint p1, TPoint p2, const TRect& r) {
    const TPoint tl{r.Left, r.Top}, tr{r.Right, r.Top}, br{r.Right, r.Bottom}, bl{r.Left, r.Bottom};
    if (SegmentsIntersect(p1, p2, tl, bl) || SegmentsIntersect(p1, p2, tl, tr) ||
        SegmentsIntersect(p1, p2, tr, br) || SegmentsIntersect(p1, p2, br, bl))
        return true;
    auto inside = [&r](TPoint p) {
        return r.Left <= p.x && p.x <= r.Right && r.Top <= p.y && p.y <= r.Bottom;
    };
    return inside(p1) || inside(p2);
}
