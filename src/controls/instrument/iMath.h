#pragma once
// Numeric routines of the instrument controls: logarithm and power in extended precision,
// spline, polynomial and rational interpolation through tabulated points, and the segment and
// rectangle crossing tests the plot clips its lines with.
//
// The interpolation routines take arrays whose points start at index 1 (element 0 unused).

#include <vector>

#include "controls/instrument/iTypes.h"
#include "platform/core/Types.h"

long double CalcLog10(long double x);
long double CalcPower(long double base, long double exponent);

// Second derivatives of the cubic spline through points 1..n. The end slopes are those of the
// first and last segments whatever yp1 and ypn say; y2 is resized to hold n + 1 elements. A
// caller that repeats it on long series may lend the working space, kept from call to call.
void SplineSecondDerivatives(const std::vector<double>& x, const std::vector<double>& y, int n,
                             double yp1, double ypn, std::vector<double>& y2,
                             std::vector<double>* work = nullptr);
// Raises "Splint Error - xa's must be distinct" when the enclosing knots share an X.
void SplineInterpolate(const std::vector<double>& xa, const std::vector<double>& ya,
                       const std::vector<double>& y2a, int n, double x, double& y);
// Neville's scheme; dy is the last correction. Raises on two equal X values.
void PolynomialInterpolate(const std::vector<double>& xa, const std::vector<double>& ya, int n,
                           double x, double& y, double& dy);
// The diagonal rational function; an X on a knot returns the knot's Y with dy 0.
void RationalInterpolate(const std::vector<double>& xa, const std::vector<double>& ya, int n,
                         double x, double& y, double& dy);

// Slope 1e30 for a vertical line.
void LineSlopeIntercept(TPoint p1, TPoint p2, double& slope, double& intercept);
// Only the X of the crossing is tested against both segments' X ranges.
bool SegmentsIntersect(TPoint a1, TPoint a2, TPoint b1, TPoint b2);
bool LineIntersectsRect(TPoint p1, TPoint p2, const TRect& rect);
