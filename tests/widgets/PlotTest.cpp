/*
 * Checks the response-curve calculator in three layers: FilterSection turns a section's type,
 * gain, frequency, Q and cascade coefficients into a dB curve over a logarithmic grid, and each
 * type is compared with a long double biquad reference built here. The vector paths of that
 * computation must match the basic path bit for bit. Plot owns the sections plus a total that sums
 * sections 0 to 33. It passes curves, markers and captions to an IPlotView, here a RecordingView
 * that logs each call so that arguments and call order can be checked. The builders BuildPeqCurve,
 * BuildHpLpCurve and BuildCutCurve fill the sections, and the kept total is compared with a fresh
 * in-order sum after many edits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "link/Lscales.h"
#include "link/Ltables.h"
#include "widgets/Plot.h"
#include "widgets/PlotVectorPaths.h"

namespace {

using LD = long double;
using CLD = std::complex<LD>;
// Long double pi, so the reference keeps more precision than the double results it checks.
constexpr LD kPi = std::numbers::pi_v<LD>;

// ---------------------------------------------------------------------------------------------
// Reference responses, computed apart from the calculator: the classic biquad formulas of each
// section type (bilinear transform with K = tan(pi f / 96000)), in long double, evaluated at
// e^(jw) with complex arithmetic. As a check of the reference itself, each type's analog
// prototype is also evaluated on the analog axis.

struct Params {
    // Section type number as passed to SetCascadeParameter. Types 0 and 10 are flat in the
    // reference.
    int type;
    // Gain in dB. Its sign picks the boost or cut branch of the gain types.
    double gain;
    double freq;
    double q;
    // Cascade coefficients. Only types 11 to 16 read them in the reference.
    float c1 = 0;
    float c2 = 0;
};

// Biquad coefficients. The defaults (b0 = a0 = 1, the rest 0) are the identity, which is what flat
// types return.
struct Biquad {
    LD b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
};

// Builds the bilinear-transform biquad of a section with a0 normalised to 1. A cut is the boost's
// transfer function turned upside down, so boost and cut curves mirror in dB. For example a -6 dB
// peak uses V ≈ 1.995 in its denominator where a +6 dB peak has it in its numerator.
Biquad CookbookBiquad(const Params& p) {
    const LD K = std::tan(kPi * static_cast<LD>(p.freq) / 96000);
    const LD K2 = K * K;
    const LD Q = p.q, c1 = p.c1, c2 = p.c2;
    const bool boost = p.gain >= 0;
    // Linear amplitude of |gain|, always at least 1. The sign is carried by the boost flag
    // instead.
    const LD V = std::pow(10.0L, std::fabs(static_cast<LD>(p.gain)) / 20);
    const LD rV = std::sqrt(V);
    Biquad k;
    switch (p.type) {
        // Peak: the V*K/Q term sits in the numerator for a boost and in the denominator for a cut.
        case 1:
            if (boost) {
                LD D = 1 + K / Q + K2;
                k = {(1 + V * K / Q + K2) / D, 2 * (K2 - 1) / D,    (1 - V * K / Q + K2) / D, 1,
                     2 * (K2 - 1) / D,         (1 - K / Q + K2) / D};
            } else {
                LD D = 1 + V * K / Q + K2;
                k = {(1 + K / Q + K2) / D, 2 * (K2 - 1) / D,        (1 - K / Q + K2) / D, 1,
                     2 * (K2 - 1) / D,     (1 - V * K / Q + K2) / D};
            }
            break;
        // Prototype (s² + rV s/Q + V)/(s² + s/Q + 1): the gain V at s = 0 and 1 at high frequency
        // make this the low shelf.
        case 2:
            if (boost) {
                LD D = 1 + K / Q + K2;
                k = {(1 + rV * K / Q + V * K2) / D,
                     2 * (V * K2 - 1) / D,
                     (1 - rV * K / Q + V * K2) / D,
                     1,
                     2 * (K2 - 1) / D,
                     (1 - K / Q + K2) / D};
            } else {
                LD D = 1 + rV * K / Q + V * K2;
                k = {(1 + K / Q + K2) / D, 2 * (K2 - 1) / D,
                     (1 - K / Q + K2) / D, 1,
                     2 * (V * K2 - 1) / D, (1 - rV * K / Q + V * K2) / D};
            }
            break;
        // Prototype (V s² + rV s/Q + 1)/(s² + s/Q + 1): the shelf gain is at high frequency.
        case 3:
            if (boost) {
                LD D = 1 + K / Q + K2;
                k = {(V + rV * K / Q + K2) / D, 2 * (K2 - V) / D,    (V - rV * K / Q + K2) / D, 1,
                     2 * (K2 - 1) / D,          (1 - K / Q + K2) / D};
            } else {
                // The cut's denominator is written divided by V. D2 equals D1/V, so a1 and a2
                // equal the direct denominator divided by D1, with a0 still 1.
                LD D1 = V + rV * K / Q + K2;
                LD rI = std::sqrt(1 / V);
                LD D2 = 1 + rI * K / Q + K2 / V;
                k = {(1 + K / Q + K2) / D1, 2 * (K2 - 1) / D1,
                     (1 - K / Q + K2) / D1, 1,
                     2 * (K2 / V - 1) / D2, (1 - rI * K / Q + K2 / V) / D2};
            }
            break;
        // Second-order high pass, s²/(s² + s/Q + 1), with zeros at z = 1.
        case 4: {
            LD D = 1 + K / Q + K2;
            k = {1 / D, -2 / D, 1 / D, 1, 2 * (K2 - 1) / D, (1 - K / Q + K2) / D};
            break;
        }
        // Second-order low pass, 1/(s² + s/Q + 1).
        case 5: {
            LD D = 1 + K / Q + K2;
            k = {K2 / D, 2 * K2 / D, K2 / D, 1, 2 * (K2 - 1) / D, (1 - K / Q + K2) / D};
            break;
        }
        // Band pass 2s/(Q s² + s + Q), which reads 2 (+6.02 dB) at its centre whatever Q is.
        case 6: {
            LD D = Q + K + Q * K2;
            k = {2 * K / D, 0, -2 * K / D, 1, 2 * Q * (K2 - 1) / D, (Q - K + Q * K2) / D};
            break;
        }
        // Types 7, 8 and 9 are first order, so b2 and a2 stay 0. Type 7 is (s-1)/(s+1), an
        // all-pass.
        case 7:
            k = {(1 - K) / (1 + K), -1, 0, 1, -(1 - K) / (1 + K), 0};
            break;
        case 8:
            k = {K / (1 + K), K / (1 + K), 0, 1, (K - 1) / (1 + K), 0};
            break;
        // A first-order high pass with the sign of its numerator flipped, which changes no
        // magnitude.
        case 9:
            k = {-1 / (1 + K), 1 / (1 + K), 0, 1, (K - 1) / (1 + K), 0};
            break;
        // Cascade stages 11 to 13 are low passes whose denominators come from c1 and c2 instead of
        // Q: 1/(c1 s + 1), 1/(s² + c1 s + 1) and 1/(c2 s² + c1 s + 1).
        case 11: {
            LD L = K / c1, D = 1 + L;
            k = {L / D, L / D, 0, 1, (L - 1) / D, 0};
            break;
        }
        case 12: {
            LD D = 1 + c1 * K + K2;
            k = {K2 / D, 2 * K2 / D, K2 / D, 1, 2 * (K2 - 1) / D, (1 - c1 * K + K2) / D};
            break;
        }
        case 13: {
            LD D = 1 + (c1 / c2) * K + K2 / c2;
            k = {(K2 / c2) / D,         (2 * K2 / c2) / D,
                 (K2 / c2) / D,         1,
                 2 * (K2 / c2 - 1) / D, (1 - (c1 / c2) * K + K2 / c2) / D};
            break;
        }
        // Cascade stages 14 to 16 are the high-pass counterparts: s/(s + c1), s²/(s² + c1 s + 1)
        // and s²/(s² + c1 s + c2).
        case 14: {
            LD D = 1 + c1 * K;
            k = {1 / D, -1 / D, 0, 1, (c1 * K - 1) / D, 0};
            break;
        }
        case 15: {
            LD D = 1 + c1 * K + K2;
            k = {1 / D, -2 / D, 1 / D, 1, 2 * (K2 - 1) / D, (1 - c1 * K + K2) / D};
            break;
        }
        case 16: {
            LD D = 1 + c1 * K + c2 * K2;
            k = {1 / D, -2 / D, 1 / D, 1, 2 * (c2 * K2 - 1) / D, (1 - c1 * K + c2 * K2) / D};
            break;
        }
        // Second-order all-pass: the numerator is the denominator with the sign of s flipped, so
        // the magnitude is 1 at every frequency.
        case 17: {
            LD D = 1 + K / Q + K2;
            k = {(1 - K / Q + K2) / D, 2 * (K2 - 1) / D,    (1 + K / Q + K2) / D, 1,
                 2 * (K2 - 1) / D,     (1 - K / Q + K2) / D};
            break;
        }
        default:
            break;  // 0 and 10: flat
    }
    return k;
}

// Grid frequency of point i in long double: 1 Hz at i = 0, rising by a factor of 48000 over 4096
// steps, so point 4095 is about 47874 Hz.
LD GridFrequencyL(int i) { return std::pow(10.0L, std::log10(48000.0L) * i / 4096); }

// Evaluates the biquad at e^(jw), with w = pi f / 48000 placing 48 kHz at Nyquist. The result is
// 20 log10 |B/A|. a0 is included, so no normalisation is assumed.
LD ReferenceDb(const Params& p, int i) {
    const Biquad k = CookbookBiquad(p);
    const LD w = kPi * GridFrequencyL(i) / 48000;
    const CLD z1 = std::polar(1.0L, -w);  // e^(-jw)
    const CLD B = k.b0 + k.b1 * z1 + k.b2 * z1 * z1;
    const CLD A = k.a0 + k.a1 * z1 + k.a2 * z1 * z1;
    return 20 * std::log10(std::abs(B) / std::abs(A));
}

// Analog prototypes (n2 s^2 + n1 s + n0) / (d2 s^2 + d1 s + d0) of the types.
struct Prototype {
    // Analog transfer function normalised to a corner at s = j.
    LD n2, n1, n0;
    LD d2, d1, d0;
};

Prototype PrototypeOf(const Params& p) {
    const LD Q = p.q, c1 = p.c1, c2 = p.c2;
    const LD V = std::pow(10.0L, std::fabs(static_cast<LD>(p.gain)) / 20);
    const LD rV = std::sqrt(V);
    const bool boost = p.gain >= 0;
    // Swaps numerator and denominator, so a cut's dB curve is exactly the negative of the boost's.
    auto inverse = [](Prototype x) { return Prototype{x.d2, x.d1, x.d0, x.n2, x.n1, x.n0}; };
    switch (p.type) {
        case 1:
            return boost ? Prototype{1, V / Q, 1, 1, 1 / Q, 1}
                         : inverse({1, V / Q, 1, 1, 1 / Q, 1});
        case 2:
            return boost ? Prototype{1, rV / Q, V, 1, 1 / Q, 1}
                         : inverse({1, rV / Q, V, 1, 1 / Q, 1});
        case 3:
            return boost ? Prototype{V, rV / Q, 1, 1, 1 / Q, 1}
                         : inverse({V, rV / Q, 1, 1, 1 / Q, 1});
        case 4:
            return {1, 0, 0, 1, 1 / Q, 1};
        case 5:
            return {0, 0, 1, 1, 1 / Q, 1};
        case 6:
            return {0, 2, 0, Q, 1, Q};
        case 7:
            return {0, 1, -1, 0, 1, 1};
        case 8:
            return {0, 0, 1, 0, 1, 1};
        case 9:
            return {0, 1, 0, 0, 1, 1};
        case 11:
            return {0, 0, 1, 0, c1, 1};
        case 12:
            return {0, 0, 1, 1, c1, 1};
        case 13:
            return {0, 0, 1, c2, c1, 1};
        case 14:
            return {0, 1, 0, 0, 1, c1};
        case 15:
            return {1, 0, 0, 1, c1, 1};
        case 16:
            return {1, 0, 0, 1, c1, c2};
        case 17:
            return {1, -1 / Q, 1, 1, 1 / Q, 1};
        default:
            // Types 0 and 10, and any unknown type, give 1/1, which is 0 dB.
            return {0, 0, 1, 0, 0, 1};
    }
}

// The same prototype evaluated directly on the analog axis, s = j tan(w/2) / K.
LD AnalogDb(const Params& p, int i) {
    // Uses the warped frequency tan(w/2)/K, which the bilinear transform maps exactly, so analog
    // and digital curves may differ only by rounding.
    const Prototype h = PrototypeOf(p);
    const LD K = std::tan(kPi * static_cast<LD>(p.freq) / 96000);
    const CLD s(0, std::tan(kPi * GridFrequencyL(i) / 96000) / K);
    return 20 * std::log10(std::abs(h.n2 * s * s + h.n1 * s + h.n0) /
                           std::abs(h.d2 * s * s + h.d1 * s + h.d0));
}

void Set(FilterSection& s, const Params& p) {
    // Goes through SetCascadeParameter for every type so that c1 and c2 always reach the section,
    // even for types that ignore them.
    s.SetCascadeParameter(p.gain, p.freq, p.q, p.type, p.c1, p.c2);
}

std::string Describe(const Params& p) {
    return "type " + std::to_string(p.type) + " gain " + std::to_string(p.gain) + " freq " +
           std::to_string(p.freq) + " q " + std::to_string(p.q) + " c1 " + std::to_string(p.c1) +
           " c2 " + std::to_string(p.c2);
}

// Agreement with the reference at every grid point: 1e-9 dB, plus 1e-11 of the value far down a
// filter's skirt.
void ExpectCurveMatchesReference(const FilterSection& s, const Params& p) {
    // Each point's error is divided by its own tolerance, so a worst value of at most 1 means
    // every point passed. For example, at -300 dB the allowed error is 1e-9 + 3e-9 = 4e-9 dB.
    double worst = 0;
    int worstAt = 0;
    for (int i = 0; i < kPlotPoints; ++i) {
        LD ref = ReferenceDb(p, i);
        double err = std::fabs(static_cast<double>(s.GetResponse()[i] - ref)) /
                     (1e-9 + 1e-11 * std::fabs(static_cast<double>(ref)));
        if (err > worst) worst = err, worstAt = i;
    }
    EXPECT_LE(worst, 1.0) << Describe(p) << " worst at point " << worstAt << ": "
                          << s.GetResponse()[worstAt] << " vs " << ReferenceDb(p, worstAt);
}

// ---------------------------------------------------------------------------------------------
// A view that records what the calculator hands it.

struct ViewCall {
    // The method name, so the order of calls can be compared through Ops().
    std::string op = {};
    // The kind field holds the style of FFTDraw and the marker or caption kind of the other calls.
    int id = 0;  // curve id, marker index or kind
    int kind = 0;
    int type = 0;
    int32_t colour = 0;
    double x = 0, y = 0, freq = 0, gain = 0, q = 0;
    bool flag = false;
    std::vector<double> points = {};
};

class RecordingView : public IPlotView {
  public:
    std::vector<ViewCall> calls;

    // Copies all n points, so later changes to a section cannot change what was recorded as drawn.
    void FFTDraw(const double* y, int n, int id, int32_t colour, int style) override {
        ViewCall c{.op = "FFTDraw", .id = id, .kind = style, .colour = colour};
        c.points.assign(y, y + n);
        calls.push_back(c);
    }
    void DrawBlock(double y, double x, int32_t colour, int index, bool hidden, int kind) override {
        calls.push_back(ViewCall{.op = "DrawBlock",
                                 .id = index,
                                 .kind = kind,
                                 .colour = colour,
                                 .x = x,
                                 .y = y,
                                 .flag = hidden});
    }
    void SetBlockParameter(int index, double freq, double gain, double q, int type) override {
        calls.push_back(ViewCall{.op = "SetBlockParameter",
                                 .id = index,
                                 .type = type,
                                 .freq = freq,
                                 .gain = gain,
                                 .q = q});
    }
    void DrawParam(int kind, double gain, double x, float freq, double q, int32_t colour) override {
        calls.push_back(ViewCall{.op = "DrawParam",
                                 .kind = kind,
                                 .colour = colour,
                                 .x = x,
                                 .freq = freq,
                                 .gain = gain,
                                 .q = q});
    }
    void DrawCurveFill(int kind, const double* y, int n) override {
        ViewCall c{.op = "DrawCurveFill", .kind = kind};
        c.points.assign(y, y + n);
        calls.push_back(c);
    }
    void SetCurveDisplay(bool show) override {
        calls.push_back(ViewCall{.op = "SetCurveDisplay", .flag = show});
    }

    // The method names in call order, for assertions on the exact call sequence.
    std::vector<std::string> Ops() const {
        std::vector<std::string> ops;
        for (const ViewCall& c : calls) ops.push_back(c.op);
        return ops;
    }
};

class PlotTest : public ::testing::Test {
  protected:
    // Declared before plot, so the view is built first and destroyed last, outliving the Plot that
    // holds its pointer.
    RecordingView view;
    Plot plot{&view};

    // Plot::Section returns nullptr outside 0..48, so these helpers are only for valid indices.
    FilterSection& S(int i) { return *plot.Section(i); }
    const FilterSection::Response& R(int i) { return plot.Section(i)->GetResponse(); }
};

// The default tolerance of 0 demands exact zeros, as flat sections are expected to give.
void ExpectAllZero(const FilterSection::Response& r, double tolerance = 0) {
    for (int i = 0; i < kPlotPoints; ++i) ASSERT_LE(std::fabs(r[i]), tolerance) << "point " << i;
}

double GridFreq(int i) { return PlotGridFrequency(i); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Grid

TEST(PlotGrid, RunsLogarithmicallyFromOneHertzToNyquist) {
    // Point 2625 is about 1 kHz and 3763 about 20 kHz. PlotGridPosition is the fractional inverse,
    // and it maps 0 Hz and NaN to position 0 instead of minus infinity or NaN.
    EXPECT_DOUBLE_EQ(PlotGridFrequency(0), 1.0);
    EXPECT_NEAR(PlotGridFrequency(2625), 1000.0, 1.0);
    EXPECT_NEAR(PlotGridFrequency(3763), 20000.0, 20.0);
    EXPECT_NEAR(PlotGridFrequency(4095), 47874.0, 1.0);
    EXPECT_NEAR(PlotGridPosition(1000), 2624.94, 0.005);
    EXPECT_NEAR(PlotGridPosition(20), 1138.38, 0.005);
    EXPECT_NEAR(PlotGridPosition(PlotGridFrequency(1234)), 1234.0, 1e-9);
    EXPECT_EQ(PlotGridPosition(0), 0.0);
    EXPECT_EQ(PlotGridPosition(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Section responses against the independent reference

TEST(FilterSectionResponse, ReferenceItselfAgreesWithTheAnalogPrototype) {
    // Two gain types and two cascade types, checked at the grid ends and at 1 kHz and 20 kHz, are
    // enough to show the digital reference is the bilinear image of its prototype.
    const Params kChecks[] = {{1, 6, 1000, 1.41},
                              {3, -9, 5000, 0.7},
                              {13, 0, 300, 0.05, 1.3617f, 0.618f},
                              {14, 0, 80, 0.05, 1.0f}};
    for (const Params& p : kChecks)
        for (int i : {0, 1000, 2625, 3763, 4095})
            EXPECT_NEAR(static_cast<double>(ReferenceDb(p, i)), static_cast<double>(AnalogDb(p, i)),
                        1e-9)
                << Describe(p) << " at " << i;
}

TEST(FilterSectionResponse, EveryTypeMatchesTheReferenceAtSpotPoints) {
    struct Case {
        Params p;
        int index;
    };
    // Each case pairs a section with a grid point in its active region. The 19.686 Hz, Q 128 peak
    // sits next to point 1130, where its narrow top is sensitive to rounding.
    const Case kCases[] = {
        {{0, 0, 1000, 1}, 2625},
        {{1, 6, 1000, 1.41}, 2625},
        {{1, -6, 1000, 1.41}, 2625},
        {{1, 12, 19.686, 128}, 1130},
        {{2, 6, 200, 0.71}, 100},
        {{2, -12, 200, 0.71}, 2000},
        {{3, 6, 8000, 0.71}, 4000},
        {{3, -4.5, 8000, 2.0}, 3300},
        {{4, 0, 100, 0.7071}, 1000},
        {{5, 0, 5000, 0.7071}, 3500},
        {{6, 0, 1000, 2}, 2625},
        {{7, 0, 1000, 1}, 2000},
        {{8, 0, 1000, 1}, 3000},
        {{9, 0, 1000, 1}, 2000},
        {{10, 0, 1000, 1}, 0},
        {{11, 0, 2000, 0.05, 0.756f}, 3000},
        {{12, 0, 2000, 0.05, 1.4142f}, 3000},
        {{13, 0, 2000, 0.05, 1.3617f, 0.618f}, 3000},
        {{14, 0, 120, 0.05, 1.0f}, 1500},
        {{15, 0, 120, 0.05, 0.7654f}, 1500},
        {{16, 0, 120, 0.05, 0.9996f, 0.4772f}, 1500},
        {{17, 0, 1000, 3}, 2625},
    };
    // One section is reused, so each Set must replace all earlier state, including the cascade
    // coefficients.
    FilterSection s;
    for (const Case& c : kCases) {
        Set(s, c.p);
        double expected = static_cast<double>(ReferenceDb(c.p, c.index));
        EXPECT_NEAR(s.GetResponse()[c.index], expected, 1e-9) << Describe(c.p);
        ExpectCurveMatchesReference(s, c.p);
    }
}

TEST(FilterSectionResponse, WholeCurvesMatchTheReferenceAcrossTheRange) {
    FilterSection s;
    // Sweeps every non-flat type at the low end, the middle and the top of the range, with extreme
    // Qs and both gain signs.
    for (int type = 1; type <= 17; ++type)
        for (double freq : {19.686, 1000.0, 20158.7})
            for (double q : {0.4, 1.41, 128.0}) {
                for (double gain : {-12.0, 12.0}) {
                    Params p{type, gain, freq, q, 0.7654f, 0.389f};
                    // The first-order cascade stages read only c1, so they get their own value.
                    if (type == 11 || type == 14) p.c1 = 0.6656f;
                    Set(s, p);
                    ExpectCurveMatchesReference(s, p);
                }
            }
}

// Because a cut is the inverse of the boost, the two curves must add to 0 within 1e-9 dB at every
// point, even at 40 kHz near Nyquist and at Q 128.
TEST(FilterSectionResponse, BoostAndCutMirrorEachOtherEverywhere) {
    FilterSection boost, cut;
    for (int type : {1, 2, 3})
        for (double gain : {0.1, 3.0, 6.0, 12.0, 24.0})
            for (double freq : {19.686, 100.0, 1000.0, 20158.7, 40000.0})
                for (double q : {0.4, 1.41, 128.0}) {
                    boost.SetParameter(gain, freq, q, type);
                    cut.SetParameter(-gain, freq, q, type);
                    for (int i = 0; i < kPlotPoints; ++i)
                        ASSERT_LE(std::fabs(boost.GetResponse()[i] + cut.GetResponse()[i]), 1e-9)
                            << "type " << type << " gain " << gain << " freq " << freq << " q " << q
                            << " point " << i;
                }
}

TEST(FilterSectionResponse, PeakReadsItsGainAtItsCentre) {
    FilterSection s;
    for (double gain : {-12.0, -6.0, 3.5, 12.0}) {
        // Putting the centre exactly on grid point 2625 means that point reads the full gain. The
        // grid ends lie far enough away to read nearly 0 dB.
        s.SetParameter(gain, GridFreq(2625), 1.41, kSectionPeak);
        EXPECT_NEAR(s.GetResponse()[2625], gain, 1e-9);
        EXPECT_NEAR(s.GetResponse()[0], 0.0, 1e-4);
        EXPECT_NEAR(s.GetResponse()[4095], 0.0, 1e-2);
    }
    // At 1000 Hz itself (grid point 2625 is 1000.01 Hz): +6 dB within a hair.
    s.SetParameter(6, 1000, 1.41, kSectionPeak);
    EXPECT_NEAR(s.GetResponse()[2625], 6.0, 1e-4);
}

TEST(FilterSectionResponse, ShelvesMoveTheirSideOfTheCorner) {
    FilterSection s;
    s.SetParameter(6, 1000, 0.71, kSectionLowShelf);
    EXPECT_NEAR(s.GetResponse()[0], 6.0, 1e-4);
    EXPECT_NEAR(s.GetResponse()[4095], 0.0, 1e-3);
    s.SetParameter(-6, 1000, 0.71, kSectionLowShelf);
    EXPECT_NEAR(s.GetResponse()[0], -6.0, 1e-4);
    s.SetParameter(6, 1000, 0.71, kSectionHighShelf);
    EXPECT_NEAR(s.GetResponse()[0], 0.0, 1e-4);
    EXPECT_NEAR(s.GetResponse()[4095], 6.0, 1e-3);
    s.SetParameter(-6, 1000, 0.71, kSectionHighShelf);
    EXPECT_NEAR(s.GetResponse()[4095], -6.0, 1e-3);
}

// With Q = √2/2 the second-order cut is Butterworth, reading -10 log10 2 ≈ -3.0103 dB at its
// corner. The cascade stage uses the rounded 1.4142, so it only reaches -3.01 within 1e-3.
TEST(FilterSectionResponse, SecondOrderButterworthCutReadsMinusThreeAtItsCorner) {
    FilterSection s;
    const double corner = GridFreq(1500);
    const double minus3 = -10 * std::log10(2.0);
    s.SetParameter(0, corner, std::numbers::sqrt2 / 2, kSectionHighPass2);
    EXPECT_NEAR(s.GetResponse()[1500], minus3, 1e-9);
    s.SetParameter(0, corner, std::numbers::sqrt2 / 2, kSectionLowPass2);
    EXPECT_NEAR(s.GetResponse()[1500], minus3, 1e-9);
    // The cascade stage with the table's rounded coefficient 1.4142.
    s.SetCascadeParameter(0, corner, 0.05, kSectionCascadeHighPass2, 1.4142f, 0);
    EXPECT_NEAR(s.GetResponse()[1500], -3.01, 1e-3);
    s.SetCascadeParameter(0, corner, 0.05, kSectionCascadeLowPass2, 1.4142f, 0);
    EXPECT_NEAR(s.GetResponse()[1500], -3.01, 1e-3);
}

TEST(FilterSectionResponse, BandPassGainsSixDecibelsAtItsCentre) {
    FilterSection s;
    // The band-pass prototype gives 2j/j = 2 at its centre, which is +6.02 dB whatever Q is.
    s.SetParameter(0, GridFreq(2625), 3, kSectionBandPass);
    EXPECT_NEAR(s.GetResponse()[2625], 20 * std::log10(2.0), 1e-9);
}

TEST(FilterSectionResponse, AllPassesAndFlatSectionsReadZeroEverywhere) {
    FilterSection s;
    // All-passes read 0 dB everywhere but do not count as flat. Bypassed and flat sections, and
    // zero gain on the gain types, are exactly flat.
    for (int type : {kSectionAllPass1, kSectionAllPass2}) {
        s.SetParameter(0, 1000, 2, type);
        ExpectAllZero(s.GetResponse(), 1e-9);
        EXPECT_FALSE(s.IsFlat());
    }
    for (int type : {kSectionBypassed, kSectionFlat}) {
        // A 9 dB peak is set first so that the flat type must actually clear an active curve.
        s.SetParameter(9, 1000, 2, kSectionPeak);
        s.SetParameter(9, 1000, 2, type);
        ExpectAllZero(s.GetResponse());
        EXPECT_TRUE(s.IsFlat());
    }
    // Gain 0 on the gain types is flat too, exactly.
    for (int type : {kSectionPeak, kSectionLowShelf, kSectionHighShelf}) {
        s.SetParameter(0, 3000, 0.7, type);
        ExpectAllZero(s.GetResponse());
        EXPECT_TRUE(s.IsFlat());
    }
}

// Compares the coefficients themselves with the reference, to about 1e-14 relative. Types 0 and 10
// must give the identity.
TEST(FilterSectionResponse, CoefficientsAreTheClassicBiquads) {
    FilterSection s;
    for (int type = 0; type <= 17; ++type)
        for (double gain : {-9.0, 4.0})
            for (double freq : {25.0, 1000.0, 18000.0}) {
                Params p{type, gain, freq, 1.7, 0.7743f, 0.389f};
                Set(s, p);
                SectionCoefficients k;
                s.CalcCoefficients(k);
                const Biquad want = CookbookBiquad(p);
                const double got[] = {k.b0, k.b1, k.b2, k.a0, k.a1, k.a2};
                const LD expected[] = {want.b0, want.b1, want.b2, want.a0, want.a1, want.a2};
                for (int n = 0; n < 6; ++n)
                    EXPECT_NEAR(got[n], static_cast<double>(expected[n]),
                                1e-14 * (1 + std::fabs(static_cast<double>(expected[n]))))
                        << Describe(p) << " coefficient " << n;
            }
}

TEST(FilterSectionResponse, CoefficientsReportTheKnownTypes) {
    FilterSection s;
    SectionCoefficients k;
    // A bypassed section reports no filter and leaves identity coefficients, with b0 of 1.
    s.SetParameter(0, 1000, 1, kSectionBypassed);
    EXPECT_FALSE(s.CalcCoefficients(k));
    EXPECT_EQ(k.b0, 1.0);
    for (int type = 1; type <= 17; ++type) {
        s.SetCascadeParameter(3, 1000, 1, type, 1.0f, 0.5f);
        EXPECT_TRUE(s.CalcCoefficients(k)) << type;
        EXPECT_EQ(k.a0, 1.0);
    }
    // Type 18 is outside the known types: CalcCoefficients returns false and the response is flat.
    s.SetParameter(3, 1000, 1, 18);
    EXPECT_FALSE(s.CalcCoefficients(k));
    ExpectAllZero(s.GetResponse());
}

TEST(FilterSectionResponse, ParametersAreStoredAndCascadeCoefficientsKept) {
    FilterSection s;
    // Sets cascade coefficients first to show that a later SetParameter keeps C1 and C2 while it
    // replaces the rest.
    s.SetCascadeParameter(0, 500, 0.05, kSectionCascadeLowPass2G, 1.3617f, 0.618f);
    s.SetParameter(3, 700, 2, kSectionPeak);
    EXPECT_EQ(s.Gain(), 3.0);
    EXPECT_EQ(s.Freq(), 700.0);
    EXPECT_EQ(s.Q(), 2.0);
    EXPECT_EQ(s.Type(), kSectionPeak);
    EXPECT_EQ(s.C1(), 1.3617f);
    EXPECT_EQ(s.C2(), 0.618f);
}

TEST(FilterSectionResponse, AResponseWrittenByACallerIsRecomputedOnTheNextSet) {
    FilterSection s;
    s.SetParameter(6, 1000, 1.41, kSectionPeak);
    const FilterSection::Response before = s.GetResponse();
    // A caller can overwrite the response. After that, IsFlat is false, and setting the same
    // parameters again still recomputes instead of treating the call as unchanged.
    s.WritableResponse().fill(42.0);
    EXPECT_FALSE(s.IsFlat());
    s.SetParameter(6, 1000, 1.41, kSectionPeak);  // the same values as before
    EXPECT_EQ(s.GetResponse(), before);
    s.WritableResponse().fill(0.0);
    s.CalcResponse();
    EXPECT_EQ(s.GetResponse(), before);
}

// A gain that is not a number acts as 0 dB instead of spreading NaN over the curve.
TEST(FilterSectionResponse, NaNGainActsAsZeroDecibels) {
    FilterSection s;
    for (int type : {kSectionPeak, kSectionLowShelf, kSectionHighShelf}) {
        s.SetParameter(std::numeric_limits<double>::quiet_NaN(), 1000, 1.41, type);
        EXPECT_EQ(s.Gain(), 0.0);
        ExpectAllZero(s.GetResponse());
    }
    // The cascade path also stores a NaN gain as 0.
    s.SetCascadeParameter(std::numeric_limits<double>::quiet_NaN(), 1000, 0.05, 12, 1.0f, 0);
    EXPECT_EQ(s.Gain(), 0.0);
}

TEST(FilterSectionResponse, ParametersOutsideTheFilterLimitsGiveAFiniteCurve) {
    // Zero or minus-zero Q, zero c1 or c2, NaN frequency and infinite Q must not produce inf or
    // NaN anywhere on the curve.
    const Params kCases[] = {
        {kSectionPeak, 6, 1000, 0},                             // Q of zero
        {kSectionLowPass2, 0, 1000, -0.0},                      // Q of minus zero
        {kSectionCascadeLowPass1, 0, 1000, 0.05, 0.0f},         // c1 of zero
        {kSectionCascadeLowPass2G, 0, 1000, 0.05, 1.0f, 0.0f},  // c2 of zero
        {kSectionPeak, 6, std::numeric_limits<double>::quiet_NaN(), 1},
        {kSectionHighShelf, 6, 1000, std::numeric_limits<double>::infinity()},
    };
    FilterSection s;
    for (const Params& p : kCases) {
        Set(s, p);
        for (int i = 0; i < kPlotPoints; ++i)
            ASSERT_TRUE(std::isfinite(s.GetResponse()[i])) << Describe(p) << " point " << i;
    }
    // No filter at all: flat.
    s.SetParameter(6, 1000, 0, kSectionPeak);
    ExpectAllZero(s.GetResponse());
    s.SetParameter(6, std::numeric_limits<double>::quiet_NaN(), 1, kSectionPeak);
    ExpectAllZero(s.GetResponse());
}

// ---------------------------------------------------------------------------------------------
// The vector paths of the section response: each width must give the basic path's curve, so a
// machine that picks another path shows the same curves.

namespace {

// The plot grid as frequencies in Hz, for calling the path functions directly.
std::vector<double> ViewGrid() {
    std::vector<double> hz(kPlotPoints);
    for (int i = 0; i < kPlotPoints; ++i) hz[size_t(i)] = PlotGridFrequency(i);
    return hz;
}

// Crowded at both ends of the band, where the trigonometry degenerates, plus an even sweep.
std::vector<double> EdgeGrid() {
    // Points at and next to 0 Hz and 48 kHz, plus 1001 evenly spaced points from 0 to 48000 Hz.
    std::vector<double> hz{0,     1e-9,  1e-6,    1e-3,  0.01,    0.5,     1,
                           2,     47000, 47900,   47990, 47999,   47999.9, 47999.999,
                           48000, 24000, 12345.6, 1000,  999.999, 20,      19.686};
    for (int i = 0; i <= 1000; ++i) hz.push_back(48000.0 * i / 1000);
    return hz;
}

// Sections that stress each path: gain and Q extremes up to ±60 dB and Q from 0.01 to 1000, every
// cut type, and section frequencies at the edges of the band.
const Params kPathSections[] = {
    // Peaks and shelves, boost and cut, at the edges of gain and Q.
    {kSectionPeak, 12, 1000, 1.41},
    {kSectionPeak, -12, 1000, 1.41},
    {kSectionPeak, 24, 19.686, 128},
    {kSectionPeak, -24, 20158.7, 0.4},
    {kSectionPeak, 60, 1000, 0.01},
    {kSectionPeak, -60, 1000, 1000},
    {kSectionPeak, 0.01, 1000, 1},
    {kSectionLowShelf, 12, 200, 0.71},
    {kSectionLowShelf, -24, 20, 0.4},
    {kSectionHighShelf, 12, 8000, 0.71},
    {kSectionHighShelf, -24, 20000, 2},
    // Cuts, plain and as cascade stages.
    {kSectionHighPass2, 0, 20, 0.7071},
    {kSectionLowPass2, 0, 20000, 0.7071},
    {kSectionHighPass1, 0, 100, 1},
    {kSectionLowPass1, 0, 10000, 1},
    {kSectionCascadeLowPass1, 0, 2000, 0.05, 0.756f},
    {kSectionCascadeLowPass2, 0, 2000, 0.05, 1.4142f},
    {kSectionCascadeLowPass2G, 0, 2000, 0.05, 1.3617f, 0.618f},
    {kSectionCascadeHighPass1, 0, 120, 0.05, 1.0f},
    {kSectionCascadeHighPass2, 0, 120, 0.05, 0.7654f},
    {kSectionCascadeHighPass2G, 0, 120, 0.05, 0.9996f, 0.4772f},
    {kSectionBandPass, 0, 1000, 2},
    {kSectionAllPass1, 0, 1000, 1},
    {kSectionAllPass2, 0, 1000, 3},
    // Section frequencies near 0 Hz and near Nyquist.
    {kSectionPeak, 6, 0.01, 1},
    {kSectionLowPass2, 0, 1e-3, 0.7},
    {kSectionHighPass2, 0, 0.5, 10},
    {kSectionPeak, 6, 47999, 1},
    {kSectionHighShelf, 12, 48000, 0.7},
    {kSectionHighPass2, 0, 47990, 0.5},
    {kSectionCascadeLowPass2G, 0, 47999.9, 0.05, 1.3617f, 0.618f},
};

// The wider paths do the basic path's operations in the same order without fused
// multiply-adds, so they must give the same bits; a fused multiply-add shows as a difference in
// the last bit or two.
void ExpectPathMatchesBasic(plot_detail::SectionPath path) {
    using plot_detail::SectionResponseByPath;
    FilterSection s;
    for (const std::vector<double>& hz : {ViewGrid(), EdgeGrid()})
        for (const Params& p : kPathSections) {
            Set(s, p);
            const std::vector<double> basic =
                SectionResponseByPath(plot_detail::SectionPath::Basic, s, hz);
            const std::vector<double> wide = SectionResponseByPath(path, s, hz);
            ASSERT_EQ(wide.size(), hz.size());
            double worst = 0;
            size_t at = 0;
            for (size_t i = 0; i < hz.size(); ++i) {
                ASSERT_TRUE(std::isfinite(wide[i])) << Describe(p) << " at " << hz[i] << " Hz";
                // The difference is relative for curves above 1 dB and absolute below, but the
                // required worst value is exactly 0. The loop only finds where to report a
                // mismatch.
                const double diff =
                    std::fabs(wide[i] - basic[i]) / std::max(1.0, std::fabs(basic[i]));
                if (diff > worst) worst = diff, at = i;
            }
            EXPECT_EQ(worst, 0.0) << Describe(p) << ": " << wide[at] << " dB against " << basic[at]
                                  << " dB at " << hz[at] << " Hz (" << hz.size() << "-point grid)";
        }
}

}  // namespace

TEST(FilterSectionPaths, TheFourWidePathGivesTheBasicCurve) {
    // Each wide path needs the matching processor extension, so the test is skipped where it
    // cannot run.
    if (!plot_detail::SectionPathAvailable(plot_detail::SectionPath::Wide))
        GTEST_SKIP() << "this processor has no AVX2: the four-wide path cannot run here";
    ExpectPathMatchesBasic(plot_detail::SectionPath::Wide);
}

TEST(FilterSectionPaths, TheEightWidePathGivesTheBasicCurve) {
    if (!plot_detail::SectionPathAvailable(plot_detail::SectionPath::Widest))
        GTEST_SKIP() << "this processor has no AVX-512: the eight-wide path cannot run here";
    ExpectPathMatchesBasic(plot_detail::SectionPath::Widest);
}

TEST(FilterSectionPaths, ASectionComputesWithTheWidestPathAvailable) {
    using plot_detail::SectionPath;
    // Chooses the widest available path, the one a section is expected to use, and requires its
    // curve to equal GetResponse bit for bit.
    SectionPath widest = SectionPath::Basic;
    for (SectionPath p : {SectionPath::Wide, SectionPath::Widest})
        if (plot_detail::SectionPathAvailable(p)) widest = p;
    const std::vector<double> hz = ViewGrid();
    FilterSection s;
    for (const Params& p : kPathSections) {
        Set(s, p);
        const std::vector<double> byPath = plot_detail::SectionResponseByPath(widest, s, hz);
        for (int i = 0; i < kPlotPoints; ++i)
            ASSERT_EQ(byPath[size_t(i)], s.GetResponse()[i]) << Describe(p) << " point " << i;
    }
    // Parameters that make no filter give zeros on every path.
    s.SetParameter(6, 1000, 0, kSectionPeak);
    for (SectionPath p : {SectionPath::Basic, SectionPath::Wide, SectionPath::Widest})
        for (double v : plot_detail::SectionResponseByPath(p, s, hz)) ASSERT_EQ(v, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Plot

TEST_F(PlotTest, StartsWithEverySectionAndTheTotalFlat) {
    // 49 sections, numbered 0 to 48. Each starts as a 1 kHz high shelf with Q 0.4 and a flat
    // curve.
    EXPECT_EQ(plot.Count(), 49);
    for (int j = 0; j < kPlotSections; ++j) {
        EXPECT_EQ(S(j).Type(), kSectionHighShelf);
        EXPECT_EQ(S(j).Freq(), 1000.0);
        EXPECT_EQ(S(j).Q(), 0.4);
        ExpectAllZero(R(j));
    }
    plot.DrawSumCurve(0);
    ExpectAllZero(R(kSectionTotal));
    // Drawing the total makes exactly one view call, an FFTDraw.
    EXPECT_TRUE(view.calls.size() == 1 && view.calls[0].op == "FFTDraw");
}

// The total is the sum of sections 0 to 33 only. Section 25 counts though unused, and section 40
// does not. Equality is exact, so the total must equal an in-order sum from 0.
TEST_F(PlotTest, TotalIsThePointByPointSumOfSectionsZeroTo33) {
    S(0).SetParameter(6, 200, 1.41, kSectionPeak);
    S(5).SetParameter(-4, 3000, 0.7, kSectionHighShelf);
    S(19).SetParameter(3, 90, 0.7, kSectionLowShelf);
    S(25).SetParameter(0, 5000, 0.7, kSectionLowPass2);  // idle range, still part of the total
    S(32).SetCascadeParameter(0, 80, 0.05, kSectionCascadeHighPass2, 1.4142f, 0);
    S(33).SetCascadeParameter(0, 12000, 0.05, kSectionCascadeLowPass1, 1.0f, 0);
    S(40).SetParameter(12, 1000, 1, kSectionPeak);  // beyond the total
    plot.DrawSumCurve(3);
    for (int i = 0; i < kPlotPoints; ++i) {
        double total = 0;
        for (int j = 0; j < kSectionTotal; ++j) total += R(j)[i];
        ASSERT_EQ(R(kSectionTotal)[i], total) << i;
    }
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].id, kSectionTotal);
    EXPECT_EQ(view.calls[0].points.size(), static_cast<size_t>(kPlotPoints));
    EXPECT_EQ(view.calls[0].points[1234], R(kSectionTotal)[1234]);
    // The total is drawn under its own id with the line style, and it passes the whole curve.
    EXPECT_EQ(view.calls[0].kind, kPlotStyleLine);
}

TEST_F(PlotTest, TwoEqualPeaksShowTwiceOneBand) {
    S(0).SetParameter(5, 700, 2, kSectionPeak);
    S(1).SetParameter(5, 700, 2, kSectionPeak);
    plot.DrawSumCurve(0);
    // Identical sections must add to exactly twice one curve.
    for (int i = 0; i < kPlotPoints; ++i) ASSERT_EQ(R(kSectionTotal)[i], 2 * R(0)[i]);
}

TEST_F(PlotTest, ACopiedTotalTakesPartInAnotherViewsTotal) {
    // A Plot without a view still computes its total, so a copied total can take part in another
    // plot's sum.
    Plot other(nullptr);
    S(0).SetParameter(5, 700, 2, kSectionPeak);
    plot.DrawSumCurve(0);
    other.Section(0)->WritableResponse() = R(kSectionTotal);
    other.DrawSumCurve(0);  // no view: computes, draws nothing
    EXPECT_EQ(other.Section(kSectionTotal)->GetResponse(), R(kSectionTotal));
}

// The total curve's colour comes from the first entry whatever index the caller passes (the
// callers pass channel tags and band indices alike).
TEST_F(PlotTest, TotalCurveAlwaysTakesTheFirstColour) {
    // Covers the channel tags and band indices that callers pass, plus -1 and 1000; none of them
    // selects another colour.
    for (int colourIndex : {0, 10, 11, 19, -1, 1000}) {
        view.calls.clear();
        plot.DrawSumCurve(colourIndex);
        ASSERT_EQ(view.calls.size(), 1u);
        EXPECT_EQ(view.calls[0].colour, SumCurveColorTable[0]) << colourIndex;
    }
}

TEST_F(PlotTest, SectionCurveIsDrawnWithItsOwnId) {
    S(7).SetParameter(3, 500, 1, kSectionPeak);
    // A section curve is drawn under its section index with the colour the caller gives.
    plot.DrawSectionCurve(7, 0x123456);
    ASSERT_EQ(view.calls.size(), 1u);
    EXPECT_EQ(view.calls[0].op, "FFTDraw");
    EXPECT_EQ(view.calls[0].id, 7);
    EXPECT_EQ(view.calls[0].colour, 0x123456);
    EXPECT_EQ(view.calls[0].points[2000], R(7)[2000]);
}

TEST_F(PlotTest, BandMarkerSitsAtTheSectionFrequencyWithTheGivenHeight) {
    S(3).SetParameter(0, 1000, 1.26, kSectionFlat);  // a bypassed band
    // The marker's x is the grid position of the section frequency, and its height is the one
    // passed in. The caption that follows takes the section's own gain, which is 0 for this flat
    // band.
    plot.PlaceBandMarker(3, -4.5f, kMarkerCircle);
    ASSERT_EQ(view.Ops(), (std::vector<std::string>{"DrawBlock", "SetBlockParameter"}));
    const ViewCall& block = view.calls[0];
    EXPECT_EQ(block.id, 3);
    EXPECT_NEAR(block.x, 2624.94, 0.005);
    EXPECT_EQ(block.y, -4.5);
    EXPECT_EQ(block.colour, BandColorTable[3]);
    EXPECT_FALSE(block.flag);
    EXPECT_EQ(block.kind, kMarkerCircle);
    const ViewCall& caption = view.calls[1];
    EXPECT_EQ(caption.id, 3);
    EXPECT_EQ(caption.freq, 1000.0);
    EXPECT_EQ(caption.gain, 0.0);  // the section's own gain
    EXPECT_EQ(caption.q, 1.26);
    EXPECT_EQ(caption.type, kSectionFlat);

    view.calls.clear();
    // Section 32's marker sits at 20 Hz, grid position 1138.38, and takes that section's entry in
    // the colour table.
    S(32).SetParameter(0, 20, 0.05, kSectionFlat);
    plot.PlaceBandMarker(32, 0, kMarkerHighPass);
    EXPECT_NEAR(view.calls[0].x, 1138.38, 0.005);
    EXPECT_EQ(view.calls[0].colour, 0x00FF00);
}

TEST_F(PlotTest, OutOfRangeSectionIndicesAreIgnored) {
    EXPECT_EQ(plot.Section(-1), nullptr);
    EXPECT_EQ(plot.Section(49), nullptr);
    EXPECT_NE(plot.Section(48), nullptr);
    // Indices outside 0 to 48 are ignored by each drawing call. For -1 the selected band passes as
    // 49, so neither call draws.
    for (int index : {-1, 49, 50, 1000}) {
        plot.PlaceBandMarker(index, 1, kMarkerCircle);
        plot.DrawSectionCurve(index, 0xFF);
        plot.ShowSelectedBand(0, index > 0 ? index : 49, 1, 1, true);
    }
    EXPECT_TRUE(view.calls.empty());
    // Sections past the colour table continue its pattern.
    plot.PlaceBandMarker(45, 0, kMarkerSquare);
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls[0].colour, BandColorTable[3]);
}

// Showing a selected band makes three calls in order: a caption with the given gain, frequency and
// Q at the band's grid position, a fill with the band's own curve, and the display switched on.
TEST_F(PlotTest, SelectedBandShowsCaptionThenFillThenDisplay) {
    S(4).SetParameter(6, 1000, 1.41, kSectionPeak);
    plot.ShowSelectedBand(0, 4, 6, 1.41f, true);
    ASSERT_EQ(view.Ops(),
              (std::vector<std::string>{"DrawParam", "DrawCurveFill", "SetCurveDisplay"}));
    EXPECT_EQ(view.calls[0].kind, 0);
    EXPECT_EQ(view.calls[0].gain, 6.0);
    EXPECT_NEAR(view.calls[0].x, 2624.94, 0.005);
    EXPECT_EQ(view.calls[0].freq, 1000.0);
    EXPECT_NEAR(view.calls[0].q, 1.41, 1e-6);
    EXPECT_EQ(view.calls[0].colour, 0x00FFFF);
    EXPECT_EQ(view.calls[1].points.size(), static_cast<size_t>(kPlotPoints));
    EXPECT_EQ(view.calls[1].points[2625], R(4)[2625]);
    EXPECT_TRUE(view.calls[2].flag);
}

// Hiding skips the caption and the fill and only turns the display off.
TEST_F(PlotTest, HidingTheSelectedBandOnlySwitchesTheDisplayOff) {
    plot.ShowSelectedBand(1, 0, 0, 0.4f, false);
    ASSERT_EQ(view.Ops(), std::vector<std::string>{"SetCurveDisplay"});
    EXPECT_FALSE(view.calls[0].flag);
}

// Clearing a channel: the selected band's display goes off, then the total is drawn again.
TEST_F(PlotTest, ClearingAChannelHidesTheSelectionThenDrawsTheTotal) {
    S(0).SetParameter(2, 500, 1, kSectionPeak);
    plot.ShowSelectedBand(1, 0, 0, 0.4f, false);
    plot.DrawSumCurve(4);
    ASSERT_EQ(view.Ops(), (std::vector<std::string>{"SetCurveDisplay", "FFTDraw"}));
    EXPECT_FALSE(view.calls[0].flag);
    EXPECT_EQ(view.calls[1].id, kSectionTotal);
    EXPECT_EQ(view.calls[1].points, std::vector<double>(R(0).begin(), R(0).end()));
}

// A band index of -7 is read as band 0, so the caption shows band 0's 250 Hz.
TEST_F(PlotTest, NegativeSelectedBandIndexMeansBandZero) {
    S(0).SetParameter(0, 250, 1, kSectionFlat);
    plot.ShowSelectedBand(2, -7, 0, 1, true);
    ASSERT_EQ(view.calls.size(), 3u);
    EXPECT_EQ(view.calls[0].freq, 250.0);
}

TEST(PlotWithoutView, ComputesButDrawsNothing) {
    // Without a view, each call still updates the computed curves, and the total equals the only
    // non-flat section.
    Plot plot(nullptr);
    plot.Section(0)->SetParameter(3, 1000, 1, kSectionPeak);
    plot.PlaceBandMarker(0, 3, kMarkerCircle);
    plot.ShowSelectedBand(0, 0, 3, 1, true);
    plot.DrawSectionCurve(0, 0);
    plot.DrawSumCurve(0);
    EXPECT_EQ(plot.Section(kSectionTotal)->GetResponse(), plot.Section(0)->GetResponse());
}

// ---------------------------------------------------------------------------------------------
// Section builder

TEST_F(PlotTest, PeqCurveSetsBandsPlacesMarkersThenDrawsTheTotal) {
    // PeqBand holds frequency, gain, Q, table type and bypass flag. Table types 0 to 4 become
    // peak, low shelf, high shelf, second-order high pass and second-order low pass, and a
    // bypassed band becomes flat with gain 0.
    std::vector<PeqBand> bands = {
        {100, 4, 1.41, 0, false},  // peak
        {60, -3, 0.71, 1, false},  // low shelf
        {9000, 5, 0.71, 2, true},  // bypassed high shelf
        {40, 0, 0.71, 3, false},   // low cut
        {15000, 0, 0.71, 4, false},
    };
    BuildPeqCurve(plot, bands, 2);
    const std::vector<int> types = {kSectionPeak, kSectionLowShelf, kSectionFlat, kSectionHighPass2,
                                    kSectionLowPass2};
    for (size_t n = 0; n < bands.size(); ++n) {
        EXPECT_EQ(S(static_cast<int>(n)).Type(), types[n]) << n;
        EXPECT_EQ(S(static_cast<int>(n)).Freq(), bands[n].freq);
        EXPECT_EQ(S(static_cast<int>(n)).Q(), bands[n].q);
    }
    EXPECT_EQ(S(2).Gain(), 0.0);
    ExpectAllZero(R(2));

    // Each band gives a marker and a caption in band order, and the total is drawn once at the
    // end.
    std::vector<std::string> ops;
    for (size_t n = 0; n < bands.size(); ++n) {
        ops.push_back("DrawBlock");
        ops.push_back("SetBlockParameter");
    }
    ops.push_back("FFTDraw");
    ASSERT_EQ(view.Ops(), ops);
    for (size_t n = 0; n < bands.size(); ++n) {
        EXPECT_EQ(view.calls[2 * n].id, static_cast<int>(n));
        EXPECT_EQ(view.calls[2 * n].kind, kMarkerCircle);
        // Marker height is the table gain: band 2 is bypassed and flat, yet its marker sits at 5
        // dB.
        EXPECT_EQ(view.calls[2 * n].y, bands[n].gain);  // the table gain, also when bypassed
    }
    EXPECT_EQ(view.calls.back().id, kSectionTotal);
    for (int i = 0; i < kPlotPoints; i += 97) {
        double total = 0;
        for (int j = 0; j < kSectionTotal; ++j) total += R(j)[i];
        EXPECT_EQ(R(kSectionTotal)[i], total);
    }
}

TEST_F(PlotTest, BypassedBandIsFlatWhateverBandPrecedesIt) {
    // The second band copies the first except for its bypass flag, so a flat result shows the flag
    // alone decides.
    std::vector<PeqBand> bands = {{1000, 12, 128, 0, false}, {1000, 12, 128, 0, true}};
    BuildPeqCurve(plot, bands, 0);
    ExpectAllZero(R(1));
    EXPECT_EQ(R(kSectionTotal), R(0));
}

TEST_F(PlotTest, PeqCurveTakesAtMostTwentyBandsAndFlattensUnknownTypes) {
    // Only the first 20 bands become sections and markers. Table type 7 and -1 become flat, and
    // sections 20 onward keep their start values.
    std::vector<PeqBand> bands(25, PeqBand{500, 3, 1, 0, false});
    bands[4].type = 7;
    bands[5].type = -1;
    BuildPeqCurve(plot, bands, 0);
    EXPECT_EQ(S(4).Type(), kSectionFlat);
    EXPECT_EQ(S(5).Type(), kSectionFlat);
    for (int j = 20; j < kPlotSections; ++j) EXPECT_EQ(S(j).Type(), kSectionHighShelf) << j;
    int markers = 0;
    for (const ViewCall& c : view.calls) markers += c.op == "DrawBlock";
    EXPECT_EQ(markers, 20);
}

namespace {

struct CutCase {
    // Slope number as passed to the cut builders.
    int slope;
    // A flat first stage means the slope has no first-order stage. Any stage past the list must be
    // flat at 1 kHz with Q 0.05.
    std::vector<Params> stages;  // sections 35.. in order (flat ones omitted at the end)
};

// Expected cascades of a low cut at `hz` (types 14..16; a high cut uses 11..13).
std::vector<CutCase> LowCutCases(double hz) {
    // Builders for the expected low-cut stages at the cut frequency. Every stage uses Q 0.05, and
    // only c1 and c2 change.
    auto s1 = [&](float c1) { return Params{14, 0, hz, 0.05, c1}; };
    auto s2 = [&](float c1) { return Params{15, 0, hz, 0.05, c1}; };
    auto s3 = [&](float c1, float c2) { return Params{16, 0, hz, 0.05, c1, c2}; };
    Params flat{10, 0, 1000, 0.05};
    return {
        {2, {s1(1.0f)}},                                         // Bessel -6
        {3, {flat, s2(1.4142f)}},                                // Butterworth -12
        {4, {flat, s3(1.3617f, 0.618f)}},                        // Bessel -12
        {5, {s1(1.0f), s1(1.0f)}},                               // Linkwitz-Riley -12
        {6, {s1(1.0f), s2(1.0f)}},                               // Butterworth -18
        {7, {s1(0.756f), s3(0.9996f, 0.4772f)}},                 // Bessel -18
        {8, {flat, s2(0.7654f), s2(1.8478f)}},                   // Butterworth -24
        {9, {flat, s3(1.3397f, 0.4889f), s3(0.7743f, 0.389f)}},  // Bessel -24
        {10, {s2(1.4142f), s2(1.4142f)}},                        // Linkwitz-Riley -24
    };
}

}  // namespace

// For each slope, the stages land in sections 35 to 39. Section 32 takes the last stage's type and
// c1 at the cut frequency, and its curve is the exact sum of the five stages, within tolerance of
// the reference cascade.
TEST_F(PlotTest, CutFilterCascadesFollowTheSlopeTable) {
    const double hz = 120;
    for (const CutCase& c : LowCutCases(hz)) {
        BuildHpLpCurve(plot, true, c.slope, hz);
        for (int n = 0; n < 5; ++n) {
            Params want = n < static_cast<int>(c.stages.size()) ? c.stages[static_cast<size_t>(n)]
                                                                : Params{10, 0, 1000, 0.05};
            const FilterSection& s = S(35 + n);
            EXPECT_EQ(s.Type(), want.type) << "slope " << c.slope << " section " << 35 + n;
            EXPECT_EQ(s.Freq(), want.freq) << "slope " << c.slope << " section " << 35 + n;
            EXPECT_EQ(s.Q(), 0.05);
            EXPECT_EQ(s.C1(), want.c1) << "slope " << c.slope << " section " << 35 + n;
            EXPECT_EQ(s.C2(), want.c2) << "slope " << c.slope << " section " << 35 + n;
        }
        // The sum section: at the filter frequency with the last stage's type; its response is
        // the cascade's sum, which matches the reference cascade.
        const Params& last = c.stages.back();
        EXPECT_EQ(S(32).Type(), last.type) << c.slope;
        EXPECT_EQ(S(32).Freq(), hz);
        EXPECT_EQ(S(32).C1(), last.c1);
        for (int i = 0; i < kPlotPoints; ++i) {
            double sum = 0;
            for (int n = 0; n < 5; ++n) sum += R(35 + n)[i];
            ASSERT_EQ(R(32)[i], sum) << "slope " << c.slope << " point " << i;
            LD ref = 0;
            for (const Params& p : c.stages) ref += ReferenceDb(p, i);
            ASSERT_NEAR(R(32)[i], static_cast<double>(ref), 1e-9 + 1e-11 * std::fabs(R(32)[i]))
                << "slope " << c.slope << " point " << i;
        }
    }
}

TEST_F(PlotTest, HighCutUsesSection33AndTheLowPassStages) {
    // A high cut fills the same stage sections with low-pass types and sums them in section 33,
    // leaving section 32 flat. Building draws only the marker, with no total.
    BuildHpLpCurve(plot, false, 9, 8000);  // Bessel -24
    EXPECT_EQ(S(35).Type(), kSectionFlat);
    EXPECT_EQ(S(36).Type(), kSectionCascadeLowPass2G);
    EXPECT_EQ(S(37).Type(), kSectionCascadeLowPass2G);
    EXPECT_EQ(S(37).C2(), 0.389f);
    EXPECT_EQ(S(33).Type(), kSectionCascadeLowPass2G);
    EXPECT_EQ(S(33).Freq(), 8000.0);
    ExpectAllZero(R(32));  // the low cut is untouched
    for (int i = 0; i < kPlotPoints; i += 13) EXPECT_EQ(R(33)[i], R(36)[i] + R(37)[i]);
    ASSERT_EQ(view.Ops(), (std::vector<std::string>{"DrawBlock", "SetBlockParameter"}));
    EXPECT_EQ(view.calls[0].id, 33);
    EXPECT_EQ(view.calls[0].kind, kMarkerLowPass);
    EXPECT_EQ(view.calls[0].y, 0.0);
    EXPECT_EQ(view.calls[0].colour, 0xFF0000);
}

TEST_F(PlotTest, ButterworthFourthOrderCutReadsMinusThreeAtItsCorner) {
    // Fourth-order Butterworth reads -3.01 dB at its corner for both cuts. The Linkwitz-Riley
    // slope is the square of a second-order Butterworth, so it reads -6.02 dB.
    BuildHpLpCurve(plot, true, 8, GridFreq(1700));
    EXPECT_NEAR(R(32)[1700], -3.01, 0.01);
    BuildHpLpCurve(plot, false, 8, GridFreq(3300));
    EXPECT_NEAR(R(33)[3300], -3.01, 0.01);
    // Linkwitz-Riley: -6 dB at the corner.
    BuildHpLpCurve(plot, true, 10, GridFreq(1700));
    EXPECT_NEAR(R(32)[1700], -6.02, 0.01);
}

TEST_F(PlotTest, SlopeZeroLeavesAFlatSectionWithTheHandleAtTheFrequency) {
    // A 200 Hz cut is built first so that slope 0 must clear it: section 32 becomes flat at 150
    // Hz, and the marker is still drawn there.
    BuildHpLpCurve(plot, true, 6, 200);
    view.calls.clear();
    BuildHpLpCurve(plot, true, 0, 150);
    EXPECT_EQ(S(32).Type(), kSectionFlat);
    EXPECT_EQ(S(32).Freq(), 150.0);
    ExpectAllZero(R(32));
    ASSERT_EQ(view.calls.size(), 2u);
    EXPECT_EQ(view.calls[0].id, 32);
    EXPECT_EQ(view.calls[0].kind, kMarkerHighPass);
    EXPECT_NEAR(view.calls[0].x, PlotGridPosition(150), 1e-9);
}

TEST_F(PlotTest, ButterworthFirstOrderIsSetOnTheSumSectionDirectly) {
    // Slope 1 sets section 32 to a single first-order stage and leaves sections 35 to 39 at their
    // start values.
    BuildHpLpCurve(plot, true, 1, 90);
    EXPECT_EQ(S(32).Type(), kSectionCascadeHighPass1);
    EXPECT_EQ(S(32).C1(), 1.0f);
    ExpectCurveMatchesReference(S(32), Params{14, 0, 90, 0.05, 1.0f});
    for (int j = 35; j < 40; ++j) EXPECT_EQ(S(j).Type(), kSectionHighShelf) << j;  // untouched
}

TEST_F(PlotTest, SlopeOutsideTheTableIsNoFilterAndABadBaseIsIgnored) {
    // Slopes 11 and -2 are outside the table: the section becomes flat at the new frequency.
    BuildHpLpCurve(plot, true, 11, 300);
    EXPECT_EQ(S(32).Type(), kSectionFlat);
    EXPECT_EQ(S(32).Freq(), 300.0);
    BuildHpLpCurve(plot, true, -2, 400);
    EXPECT_EQ(S(32).Freq(), 400.0);
    view.calls.clear();
    // These base sections are rejected without drawing anything or touching a section.
    for (int base : {-1, 42, 48, 100}) BuildHpLpCurve(plot, true, 3, 500, base);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(S(41).Type(), kSectionHighShelf);
}

TEST_F(PlotTest, CutCurveFromTheModelRecordDrawsTheTotal) {
    // BuildCutCurve takes the frequency as a step, converted by FreqStepToValue, and draws the
    // total after the marker. Only section 32 is non-flat, so the total equals it.
    BuildCutCurve(plot, true, 3, 80, 1);
    EXPECT_EQ(S(32).Freq(), static_cast<double>(FreqStepToValue(80)));
    ASSERT_EQ(view.Ops(), (std::vector<std::string>{"DrawBlock", "SetBlockParameter", "FFTDraw"}));
    EXPECT_EQ(view.calls[2].id, kSectionTotal);
    EXPECT_EQ(R(kSectionTotal), R(32));
}

// The calling order of an edited band, as the main window runs it.
TEST_F(PlotTest, EditedBandReachesTheViewInOrder) {
    // The order in which an edit runs: section values, marker, caption, fill, display, then total.
    // The fill and the total both carry the band's curve.
    S(2).SetParameter(4.5, 2000, 2, kSectionPeak);
    plot.PlaceBandMarker(2, 4.5f, kMarkerCircle);
    plot.ShowSelectedBand(0, 2, 4.5f, 2, true);
    plot.DrawSumCurve(0);
    EXPECT_EQ(view.Ops(),
              (std::vector<std::string>{"DrawBlock", "SetBlockParameter", "DrawParam",
                                        "DrawCurveFill", "SetCurveDisplay", "FFTDraw"}));
    EXPECT_EQ(view.calls[3].points, std::vector<double>(R(2).begin(), R(2).end()));
    EXPECT_EQ(view.calls[5].points, std::vector<double>(R(2).begin(), R(2).end()));
}

// ---------------------------------------------------------------------------------------------
// The total after many edits

namespace {

// The point-by-point sum of sections 0..33, added from 0 in order.
std::vector<double> FullSum(const Plot& plot) {
    // Sums in index order from zero, as a total recomputed from scratch would.
    std::vector<double> total(kPlotPoints, 0.0);
    for (int j = 0; j < kSectionTotal; ++j)
        for (int i = 0; i < kPlotPoints; ++i) total[i] += plot.Section(j)->GetResponse()[i];
    return total;
}

// Largest absolute gap, in dB, between the kept total and a fresh sum.
double WorstDifference(const Plot& plot) {
    const std::vector<double> want = FullSum(plot);
    double worst = 0;
    for (int i = 0; i < kPlotPoints; ++i)
        worst = std::max(worst, std::fabs(plot.Section(kSectionTotal)->GetResponse()[i] - want[i]));
    return worst;
}

}  // namespace

TEST_F(PlotTest, TotalFollowsEveryKindOfEditToTheLastMicroDecibel) {
    // Twenty peaks alternating -4.5 and +3 dB from 40 to 800 Hz, plus a fourth-order low cut at 60
    // Hz, give the kept total a busy start.
    for (int n = 0; n < 20; ++n) S(n).SetParameter(n % 2 ? 3 : -4.5, 40.0 * (n + 1), 1.2, 1);
    BuildHpLpCurve(plot, true, 8, 60);
    plot.DrawSumCurve(0);
    // A long slider drag on one band, two bands changed at once, three at once, a bypass, a
    // response written by hand and a cut filter: each kind of change the editors make.
    for (int step = 0; step < 300; ++step) {
        // Band 7 is dragged from -12 dB up by 0.08 dB a step, to 11.92 dB at step 299.
        S(7).SetParameter(-12 + 0.08 * step, 1200, 2, kSectionPeak);
        if (step % 50 == 10) {
            S(3).SetParameter(2, 300, 1, kSectionLowShelf);
            S(4).SetParameter(0, 300, 1, kSectionBypassed);
        }
        if (step % 70 == 20) {
            S(1).SetParameter(5, 90, 3, kSectionPeak);
            S(2).SetParameter(-5, 190, 3, kSectionPeak);
            S(5).SetParameter(1, 900, 3, kSectionPeak);
        }
        if (step == 120) S(25).WritableResponse().fill(1.5);
        if (step == 200) BuildHpLpCurve(plot, false, 6, 15000);
        plot.DrawSumCurve(0);
        // After each edit the total may drift at most a micro-decibel from a fresh sum, and by the
        // end at most 1e-9 dB.
        ASSERT_LT(WorstDifference(plot), 1e-6) << step;
    }
    EXPECT_LT(WorstDifference(plot), 1e-9);
}

TEST_F(PlotTest, AnUnchangedChannelKeepsItsTotal) {
    S(0).SetParameter(6, 1000, 1, kSectionPeak);
    plot.DrawSumCurve(0);
    const FilterSection::Response before = R(kSectionTotal);
    plot.DrawSumCurve(0);
    // Setting the same values again must leave the total bit-identical.
    S(0).SetParameter(6, 1000, 1, kSectionPeak);  // the same values: nothing recomputed
    plot.DrawSumCurve(0);
    EXPECT_EQ(R(kSectionTotal), before);
}

TEST_F(PlotTest, ATotalWrittenByHandIsSummedAfresh) {
    S(0).SetParameter(6, 1000, 1, kSectionPeak);
    plot.DrawSumCurve(0);
    // After the total is overwritten by hand, the next draw must sum afresh instead of adjusting
    // the garbage. With only section 0 active, it equals that section exactly.
    S(kSectionTotal).WritableResponse().fill(99);
    S(0).SetParameter(3, 1000, 1, kSectionPeak);
    plot.DrawSumCurve(0);
    EXPECT_EQ(R(kSectionTotal), R(0));
}

// Each kind of change the editors make keeps the response before it, so that a total takes it in
// by difference: a recomputed band, a cut filter's cascade sum and a response copied in by hand.
TEST_F(PlotTest, EveryKindOfChangeKeepsTheResponseBeforeIt) {
    struct Case {
        const char* name;
        int section;
        void (*change)(Plot&);
    };
    const Case cases[] = {
        {"band", 3, [](Plot& p) { p.Section(3)->SetParameter(4, 700, 2, kSectionPeak); }},
        {"cut filter", kSectionLowCut, [](Plot& p) { BuildHpLpCurve(p, true, 8, 95); }},
        {"copied response", 0, [](Plot& p) { p.Section(0)->WritableResponse().fill(2.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same known state, so the response kept before the change is
        // predictable.
        S(3).SetParameter(-2, 300, 1, kSectionPeak);
        BuildHpLpCurve(plot, true, 8, 60);
        S(0).WritableResponse().fill(-1.0);
        const FilterSection::Response was = R(c.section);
        // The generation taken before the change lets ResponseBefore hand back the response as it
        // was then, which a total needs to take the change in by difference.
        const uint64_t since = S(c.section).Generation();
        c.change(plot);
        const FilterSection::Response* before = nullptr;
        ASSERT_TRUE(S(c.section).ResponseBefore(since, before));
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(*before, was);
        EXPECT_NE(R(c.section), was);
        plot.DrawSumCurve(0);
        EXPECT_LT(WorstDifference(plot), 1e-9);
    }
}

// A cut filter moved step by step keeps the total exact, also across a slope change that adds
// and removes cascade sections and a switch to no filter at all.
TEST_F(PlotTest, TotalFollowsACutFilterDragStepByStep) {
    for (int n = 0; n < 10; ++n) S(n).SetParameter(n % 2 ? 2 : -3, 50.0 * (n + 1), 1.5, 1);
    plot.DrawSumCurve(0);
    for (int step = 0; step < 200; ++step) {
        // The slope runs 8, 5, 9, then 0 from steps 80, 150 and 180, adding and removing cascade
        // stages, while the frequency step cycles through 40 to 129.
        const int slope = step < 80 ? 8 : step < 150 ? 5 : step < 180 ? 9 : 0;
        BuildCutCurve(plot, true, slope, 40 + step % 90, 0);
        ASSERT_LT(WorstDifference(plot), 1e-6) << step;
    }
}
