// The maths routines as tables of cases.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "controls/instrument/iMath.h"

namespace {

// The unused first element puts knot i at index i, the layout the routines read from index 1 to n.
std::vector<double> Knots(std::initializer_list<double> v) {
    std::vector<double> out{0.0};  // element 0 is not used
    out.insert(out.end(), v);
    return out;
}

TEST(iMath, LogAndPowerInExtendedPrecision) {
    // The arguments are long double; the results are narrowed to double for the comparison.
    EXPECT_NEAR(static_cast<double>(CalcLog10(1000.0L)), 3.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(CalcLog10(0.001L)), -3.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(CalcPower(2.0L, 10.0L)), 1024.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(CalcPower(10.0L, -2.0L)), 0.01, 1e-17);
}

TEST(iMath, SplineThroughSquaresHitsKnotsAndInterpolatesBetween) {
    const auto x = Knots({0, 1, 2, 3}), y = Knots({0, 1, 4, 9});
    std::vector<double> y2;
    SplineSecondDerivatives(x, y, 4, 1e30, 1e30, y2);
    // y2 is indexed 1 to 4 like the knots, so it needs at least five elements.
    ASSERT_GE(y2.size(), 5u);
    struct Case {
        double at, expected, tolerance;
    };
    const Case cases[] = {{0, 0, 1e-12},
                          {1, 1, 1e-12},
                          {3, 9, 1e-12},
                          {1.5, 2.25, 0.1},
                          // The clamped ends pull the curve off x squared near the end.
                          {2.5, 6.416666666666667, 1e-12}};
    for (const Case& c : cases) {
        double v = -1;
        SplineInterpolate(x, y, y2, 4, c.at, v);
        // Knot values are met to 1e-12; between knots the curve may leave x squared, so 1.5 gets a
        // loose 0.1.
        EXPECT_NEAR(v, c.expected, c.tolerance) << c.at;
    }
}

// The natural cubic spline's second derivatives as the textbook solves the tridiagonal system,
// one row at a time through memory, with the end slopes of the end segments.
std::vector<double> TextbookSplineSecondDerivatives(const std::vector<double>& x,
                                                    const std::vector<double>& y, int n) {
    std::vector<double> y2(size_t(n) + 1), u(size_t(n) + 1);
    // Both end slopes come from the end segments. yp1 exceeds 0.99e30 only for a near-vertical
    // first segment: with x[2] − x[1] = 1e-300 and a rise of about 1e10, the slope overflows to
    // infinity.
    const double yp1 = (y[2] - y[1]) / (x[2] - x[1]);
    const double ypn = (y[n] - y[n - 1]) / (x[n] - x[n - 1]);
    // The first row either frees the end with zero, or ties it to yp1; since yp1 is the first
    // segment's own slope, u[1] then works out to 3/h × 0 = 0.
    if (yp1 > 0.99e30) {
        y2[1] = u[1] = 0;
    } else {
        y2[1] = -0.5;
        u[1] = (3 / (x[2] - x[1])) * ((y[2] - y[1]) / (x[2] - x[1]) - yp1);
    }
    // The forward sweep removes each row's sub-diagonal using the row before, keeping the reduced
    // coefficient in y2[i] and the right side in u[i]. For n = 2 it runs zero times.
    for (int i = 2; i <= n - 1; ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2;
        y2[i] = (sig - 1) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0, un = 0;
    // At the far end, un is likewise 0 because ypn is the last segment's own slope, leaving qn =
    // 0.5.
    if (ypn <= 0.99e30) {
        qn = 0.5;
        un = (3 / (x[n] - x[n - 1])) * (ypn - (y[n] - y[n - 1]) / (x[n] - x[n - 1]));
    }
    y2[n] = (un - qn * u[n - 1]) / (qn * y2[n - 1] + 1);
    // Back substitution turns the stored coefficients into second derivatives, from n − 1 down to
    // 1.
    for (int k = n - 1; k >= 1; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
    return y2;
}

TEST(iMath, SplineDerivativesAreTheTextbookOnesToTheBit) {
    // The picture of a long spline trace depends on every bit of them.
    struct Case {
        const char* Name;
        int N;
        std::function<double(int)> X, Y;
    };
    // The rows range from two knots, where the sweep is empty, to 100000 knots and spacing of
    // 1e-9. In the last row x[19] = x[20] = 19, so the zero-width segment yields non-finite values
    // that still have to match.
    const Case kCases[] = {
        {"two knots", 2, [](int i) { return i * 0.5; }, [](int i) { return 3.0 - i; }},
        {"three knots", 3, [](int i) { return i * i; }, [](int i) { return std::sin(i); }},
        {"rising", 5000, [](int i) { return i; }, [](int i) { return 0.25 * i + 7; }},
        {"oscillating", 100000, [](int i) { return i; },
         [](int i) { return std::sin(i * 0.01) + 0.3 * std::sin(i * 1.7); }},
        {"uneven spacing", 20000, [](int i) { return i + 0.7 * std::sin(i * 0.37); },
         [](int i) { return std::cos(i * 0.05) * 40; }},
        {"tiny steps", 10000, [](int i) { return 1e-9 * i; },
         [](int i) { return i % 7 == 0 ? 1.0 : -1.0; }},
        {"a vertical first segment", 50,
         [](int i) { return i == 1 ? 0.0 : 1e-300 * (i - 1) + (i > 2 ? i : 0); },
         [](int i) { return i == 2 ? 1e10 : i; }},
        {"two knots on one X", 40, [](int i) { return i == 20 ? 19.0 : double(i); },
         [](int i) { return i * 0.5; }},
    };
    for (const Case& k : kCases) {
        // Index 0 stays 0 and is never read.
        std::vector<double> x(size_t(k.N) + 1), y(size_t(k.N) + 1);
        for (int i = 1; i <= k.N; ++i) {
            x[size_t(i)] = k.X(i);
            y[size_t(i)] = k.Y(i);
        }
        const std::vector<double> expected = TextbookSplineSecondDerivatives(x, y, k.N);
        // A lent working space may hold anything from an earlier call.
        std::vector<double> y2, work(size_t(k.N) + 5, 12345.0);
        // Both end slopes are passed as 0, while the expected values were solved with the
        // end-segment slopes; the bit comparison requires the two to agree.
        SplineSecondDerivatives(x, y, k.N, 0, 0, y2, &work);
        ASSERT_GE(y2.size(), size_t(k.N) + 1) << k.Name;
        int differ = 0;
        // Comparing bit patterns catches a difference in the last bit or in the sign of zero, and
        // treats matching NaNs as equal, which == would not.
        for (int i = 1; i <= k.N; ++i)
            differ += std::bit_cast<uint64_t>(y2[size_t(i)]) !=
                      std::bit_cast<uint64_t>(expected[size_t(i)]);
        EXPECT_EQ(differ, 0) << k.Name;
    }
}

TEST(iMath, SplineOverKnotsWithEqualXRaises) {
    // Beyond the last knot the bisection lands on the last interval, whose ends coincide.
    const auto x = Knots({0, 1, 1}), y = Knots({0, 1, 2});
    const std::vector<double> y2(4, 0.0);
    double v = 0;
    try {
        SplineInterpolate(x, y, y2, 3, 5.0, v);
        FAIL() << "no error";
    } catch (const EiError& e) {
        // The message text is compared exactly, so rewording it breaks this test.
        EXPECT_STREQ(e.what(), "Splint Error - xa's must be distinct");
    }
}

TEST(iMath, PolynomialThroughAParabolaIsExact) {
    const auto x = Knots({-1, 0, 2}), y = Knots({1, 0, 4});
    // Three knots fix a quadratic, so x squared is reproduced everywhere, including outside [-1,
    // 2].
    for (double at : {-3.0, -0.5, 0.0, 0.7, 1.5, 5.0}) {
        double v = 0, dy = 0;
        PolynomialInterpolate(x, y, 3, at, v, dy);
        EXPECT_NEAR(v, at * at, 1e-12) << at;
    }
}

TEST(iMath, PolynomialWithEqualXRaises) {
    // Knots 1 and 2 share X = 1.
    const auto x = Knots({1, 1, 2}), y = Knots({1, 2, 4});
    double v = 0, dy = 0;
    try {
        PolynomialInterpolate(x, y, 3, 0.5, v, dy);
        FAIL() << "no error";
    } catch (const EiError& e) {
        EXPECT_STREQ(e.what(), "Polynomial Interpolation Error - Pause in Routine Data");
    }
}

TEST(iMath, RationalReturnsAKnotExactlyAndFitsARationalFunction) {
    const auto x = Knots({1, 2, 3, 4}), y = Knots({1, 0.5, 1.0 / 3, 0.25});
    // dy starts at 7 so the later check for zero shows that the call wrote it.
    double v = 0, dy = 7;
    // At a knot the stored value is returned and the error estimate is exactly 0.
    RationalInterpolate(x, y, 4, 2, v, dy);
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(dy, 0);
    RationalInterpolate(x, y, 4, 2.5, v, dy);
    // The data are y = 1/x, which a rational function fits, so 2.5 gives 1/2.5 = 0.4.
    EXPECT_NEAR(v, 0.4, 1e-9);
}

TEST(iMath, SlopeInterceptAndSegmentCrossings) {
    double slope = 0, intercept = 0;
    // A vertical line has no finite slope, so 1e30 is returned in its place; the intercept is not
    // checked.
    LineSlopeIntercept({2, 3}, {2, 9}, slope, intercept);
    EXPECT_EQ(slope, 1e30);
    // From (0,1) to (2,5) the slope is (5 − 1)/(2 − 0) = 2 and the intercept is 1 − 2·0 = 1.
    LineSlopeIntercept({0, 1}, {2, 5}, slope, intercept);
    EXPECT_EQ(slope, 2);
    EXPECT_EQ(intercept, 1);

    struct Case {
        TPoint a1, a2, b1, b2;
        bool crosses;
    };
    // In the last row, the lines y = x and y = 6 − x meet at (3,3), outside the second segment's X
    // range of 6 to 10, so there is no crossing.
    const Case cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false},  // parallel
        // Only X is tested: the vertical segment "reaches" the horizontal line far below it.
        {{5, 0}, {5, 10}, {0, 20}, {10, 20}, true},
        {{0, 0}, {4, 4}, {6, 0}, {10, -4}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentsIntersect(c.a1, c.a2, c.b1, c.b2), c.crosses)
            << c.a1.x << "," << c.a1.y << " " << c.b1.x << "," << c.b1.y;
}

TEST(iMath, LineAgainstRectangle) {
    const TRect r = Rect(10, 10, 20, 20);
    struct Case {
        TPoint p1, p2;
        bool touches;
    };
    // A segment starting on the corner (20,20) counts as touching, so the rectangle's edges are
    // included.
    const Case cases[] = {
        {{12, 12}, {18, 18}, true},  // inside
        {{0, 15}, {30, 16}, true},   // across
        {{0, 0}, {5, 2}, false},     // outside, same side
        {{20, 20}, {25, 30}, true},  // starts on the corner
        {{30, 0}, {40, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineIntersectsRect(c.p1, c.p2, r), c.touches) << c.p1.x << "," << c.p1.y;
}

}  // namespace
