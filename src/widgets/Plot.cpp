#include "widgets/Plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "link/Lscales.h"
#include "link/Ltables.h"

namespace {

// The grid's trigonometry, computed once for every section of every Plot. With
// c = cos(w/2), s = sin(w/2), a second-order polynomial of z^-1 = e^(-jw) satisfies
//   B(e^jw) e^jw = (b0 + b1 + b2) c^2 - (b0 - b1 + b2) s^2 + j (b0 - b2) sin w,
// so |B|^2 is a sum of two squares with no cancellation between large terms: the zeros at
// 0 Hz and at Nyquist (b0 + b1 + b2 = 0, b0 - b1 + b2 = 0) come out exact, and a boost and the
// matching cut stay mirror images even at the ends of the grid.
struct Grid {
    std::array<double, kPlotPoints> cos2;  // cos^2(w/2)
    std::array<double, kPlotPoints> sin2;  // sin^2(w/2)
    std::array<double, kPlotPoints> sinw;  // sin w

    Grid() {
        for (int i = 0; i < kPlotPoints; ++i) {
            double half = std::numbers::pi * PlotGridFrequency(i) / kPlotSampleRate;
            double c = std::cos(half);
            double s = std::sin(half);
            cos2[i] = c * c;
            sin2[i] = s * s;
            sinw[i] = 2 * s * c;
        }
    }
};

const Grid& TheGrid() {
    static const Grid grid;
    return grid;
}

// 10 log10(x) through the natural logarithm, which the C library computes faster.
constexpr double kDbPerNeper = 10.0 / std::numbers::ln10;
// Responses stay finite: far below anything a view shows, far above the smallest double.
constexpr double kMinPowerRatio = 1e-300;
constexpr double kMaxPowerRatio = 1e300;

bool IsFinite(const SectionCoefficients& k) {
    return std::isfinite(k.b0) && std::isfinite(k.b1) && std::isfinite(k.b2) &&
           std::isfinite(k.a0) && std::isfinite(k.a1) && std::isfinite(k.a2);
}

bool IsFlatFilter(const SectionCoefficients& k) {
    return k.b0 == k.a0 && k.b1 == k.a1 && k.b2 == k.a2;
}

}  // namespace

double PlotGridFrequency(int i) {
    return std::pow(10.0, std::log10(kPlotSampleRate / 2) * i / kPlotPoints);
}

double PlotGridPosition(double hz) {
    if (!(hz > 0) || !std::isfinite(hz)) return 0;
    return std::log10(hz) / std::log10(kPlotSampleRate / 2) * kPlotPoints;
}

// ---------------------------------------------------------------------------------------------
// FilterSection

FilterSection::FilterSection() = default;

bool FilterSection::Matches(double gain, double freq, double q, int type, float c1,
                            float c2) const {
    return computed_ && gain == gain_ && freq == freq_ && q == q_ && type == type_ && c1 == c1_ &&
           c2 == c2_;
}

void FilterSection::SetParameter(double gain, double freq, double q, int type) {
    SetCascadeParameter(gain, freq, q, type, c1_, c2_);
}

void FilterSection::SetCascadeParameter(double gain, double freq, double q, int type, float c1,
                                        float c2) {
    // A gain that is not a number would turn the whole curve into NaN; it acts as 0 dB.
    if (std::isnan(gain)) gain = 0;
    if (Matches(gain, freq, q, type, c1, c2)) return;
    gain_ = gain;
    freq_ = freq;
    q_ = q;
    type_ = type;
    c1_ = c1;
    c2_ = c2;
    CalcResponse();
}

FilterSection::Response& FilterSection::WritableResponse() {
    computed_ = false;
    flat_ = false;
    return response_;
}

void FilterSection::SetResponseSum(std::span<const FilterSection> parts) {
    response_.fill(0.0);
    computed_ = false;
    flat_ = true;
    // Sections known to be flat add exact zeros; skipping them leaves every sum bit for bit
    // as it would be.
    for (const FilterSection& part : parts) {
        if (part.flat_) continue;
        flat_ = false;
        for (int i = 0; i < kPlotPoints; ++i) response_[i] += part.response_[i];
    }
}

void FilterSection::SetCascadeSum(double gain, double freq, double q, int type, float c1, float c2,
                                  std::span<const FilterSection> parts) {
    gain_ = std::isnan(gain) ? 0 : gain;
    freq_ = freq;
    q_ = q;
    type_ = type;
    c1_ = c1;
    c2_ = c2;
    SetResponseSum(parts);
}

bool FilterSection::CalcCoefficients(SectionCoefficients& out) const {
    const double K = std::tan(std::numbers::pi * freq_ / kPlotSampleRate);
    const double Q = q_;
    const double c1 = c1_;
    const double c2 = c2_;
    // Boost and cut use the same V >= 1 with numerator and denominator swapped, so that a cut
    // is the exact inverse of the boost.
    const bool boost = gain_ >= 0;
    const double V = std::pow(10.0, std::fabs(gain_) / 20);
    const double rootV = std::sqrt(V);
    const double K2 = K * K;
    SectionCoefficients k;
    bool known = true;
    switch (type_) {
        case kSectionPeak:
            if (boost) {
                double D = 1 + K / Q + K2;
                k.b0 = (1 + V * K / Q + K2) / D;
                k.b1 = 2 * (K2 - 1) / D;
                k.b2 = (1 - V * K / Q + K2) / D;
                k.a1 = k.b1;
                k.a2 = (1 - K / Q + K2) / D;
            } else {
                double D = 1 + V * K / Q + K2;
                k.b0 = (1 + K / Q + K2) / D;
                k.b1 = 2 * (K2 - 1) / D;
                k.b2 = (1 - K / Q + K2) / D;
                k.a1 = k.b1;
                k.a2 = (1 - V * K / Q + K2) / D;
            }
            break;
        case kSectionLowShelf:
            if (boost) {
                double D = 1 + K / Q + K2;
                k.b0 = (1 + rootV * K / Q + V * K2) / D;
                k.b1 = 2 * (V * K2 - 1) / D;
                k.b2 = (1 - rootV * K / Q + V * K2) / D;
                k.a1 = 2 * (K2 - 1) / D;
                k.a2 = (1 - K / Q + K2) / D;
            } else {
                double D = 1 + rootV * K / Q + V * K2;
                k.b0 = (1 + K / Q + K2) / D;
                k.b1 = 2 * (K2 - 1) / D;
                k.b2 = (1 - K / Q + K2) / D;
                k.a1 = 2 * (V * K2 - 1) / D;
                k.a2 = (1 - rootV * K / Q + V * K2) / D;
            }
            break;
        case kSectionHighShelf:
            if (boost) {
                double D = 1 + K / Q + K2;
                k.b0 = (V + rootV * K / Q + K2) / D;
                k.b1 = 2 * (K2 - V) / D;
                k.b2 = (V - rootV * K / Q + K2) / D;
                k.a1 = 2 * (K2 - 1) / D;
                k.a2 = (1 - K / Q + K2) / D;
            } else {
                double D1 = V + rootV * K / Q + K2;
                double rootInvV = std::sqrt(1 / V);
                double D2 = 1 + rootInvV * K / Q + K2 / V;
                k.b0 = (1 + K / Q + K2) / D1;
                k.b1 = 2 * (K2 - 1) / D1;
                k.b2 = (1 - K / Q + K2) / D1;
                k.a1 = 2 * (K2 / V - 1) / D2;
                k.a2 = (1 - rootInvV * K / Q + K2 / V) / D2;
            }
            break;
        case kSectionHighPass2: {
            double D = 1 + K / Q + K2;
            k.b0 = 1 / D;
            k.b1 = -2 / D;
            k.b2 = 1 / D;
            k.a1 = 2 * (K2 - 1) / D;
            k.a2 = (1 - K / Q + K2) / D;
            break;
        }
        case kSectionLowPass2: {
            double D = 1 + K / Q + K2;
            k.b0 = K2 / D;
            k.b1 = 2 * K2 / D;
            k.b2 = K2 / D;
            k.a1 = 2 * (K2 - 1) / D;
            k.a2 = (1 - K / Q + K2) / D;
            break;
        }
        case kSectionBandPass: {
            double D = Q + K + Q * K2;
            k.b0 = 2 * K / D;
            k.b1 = 0;
            k.b2 = -2 * K / D;
            k.a1 = 2 * Q * (K2 - 1) / D;
            k.a2 = (Q - K + Q * K2) / D;
            break;
        }
        case kSectionAllPass1: {
            double D = 1 + K;
            k.b0 = (1 - K) / D;
            k.b1 = -1;
            k.b2 = 0;
            k.a1 = -(1 - K) / D;
            k.a2 = 0;
            break;
        }
        case kSectionLowPass1: {
            double D = 1 + K;
            k.b0 = K / D;
            k.b1 = K / D;
            k.b2 = 0;
            k.a1 = (K - 1) / D;
            k.a2 = 0;
            break;
        }
        case kSectionHighPass1: {
            double D = 1 + K;
            k.b0 = -1 / D;
            k.b1 = 1 / D;
            k.b2 = 0;
            k.a1 = (K - 1) / D;
            k.a2 = 0;
            break;
        }
        case kSectionFlat:
            break;
        case kSectionCascadeLowPass1: {
            double L = K / c1;
            double D = 1 + L;
            k.b0 = L / D;
            k.b1 = L / D;
            k.b2 = 0;
            k.a1 = (L - 1) / D;
            k.a2 = 0;
            break;
        }
        case kSectionCascadeLowPass2: {
            double D = 1 + c1 * K + K2;
            k.b0 = K2 / D;
            k.b1 = 2 * K2 / D;
            k.b2 = K2 / D;
            k.a1 = 2 * (K2 - 1) / D;
            k.a2 = (1 - c1 * K + K2) / D;
            break;
        }
        case kSectionCascadeLowPass2G: {
            double D = 1 + (c1 / c2) * K + K2 / c2;
            k.b0 = (K2 / c2) / D;
            k.b1 = (2 * K2 / c2) / D;
            k.b2 = k.b0;
            k.a1 = 2 * (K2 / c2 - 1) / D;
            k.a2 = (1 - (c1 / c2) * K + K2 / c2) / D;
            break;
        }
        case kSectionCascadeHighPass1: {
            double D = 1 + c1 * K;
            k.b0 = 1 / D;
            k.b1 = -1 / D;
            k.b2 = 0;
            k.a1 = (c1 * K - 1) / D;
            k.a2 = 0;
            break;
        }
        case kSectionCascadeHighPass2: {
            double D = 1 + c1 * K + K2;
            k.b0 = 1 / D;
            k.b1 = -2 / D;
            k.b2 = 1 / D;
            k.a1 = 2 * (K2 - 1) / D;
            k.a2 = (1 - c1 * K + K2) / D;
            break;
        }
        case kSectionCascadeHighPass2G: {
            double D = 1 + c1 * K + c2 * K2;
            k.b0 = 1 / D;
            k.b1 = -2 / D;
            k.b2 = 1 / D;
            k.a1 = 2 * (c2 * K2 - 1) / D;
            k.a2 = (1 - c1 * K + c2 * K2) / D;
            break;
        }
        case kSectionAllPass2: {
            double D = 1 + K / Q + K2;
            k.b0 = (1 - K / Q + K2) / D;
            k.b1 = 2 * (K2 - 1) / D;
            k.b2 = (1 + K / Q + K2) / D;
            k.a1 = k.b1;
            k.a2 = (1 - K / Q + K2) / D;
            break;
        }
        default:  // type 0 (a bypassed band) and anything unknown: flat
            known = false;
            break;
    }
    // Parameters outside what a filter can be (Q or a cascade coefficient of 0) give a flat
    // section rather than a curve of NaN.
    out = IsFinite(k) ? k : SectionCoefficients{};
    return known;
}

void FilterSection::CalcResponse() {
    SectionCoefficients k;
    CalcCoefficients(k);
    computed_ = true;
    flat_ = IsFlatFilter(k);
    if (flat_) {
        response_.fill(0.0);
        return;
    }
    const Grid& grid = TheGrid();
    const double bSum = k.b0 + k.b1 + k.b2, bAlt = k.b0 - k.b1 + k.b2, bDiff = k.b0 - k.b2;
    const double aSum = k.a0 + k.a1 + k.a2, aAlt = k.a0 - k.a1 + k.a2, aDiff = k.a0 - k.a2;
    for (int i = 0; i < kPlotPoints; ++i) {
        const double c2 = grid.cos2[i], s2 = grid.sin2[i], sw = grid.sinw[i];
        const double bRe = bSum * c2 - bAlt * s2, bIm = bDiff * sw;
        const double aRe = aSum * c2 - aAlt * s2, aIm = aDiff * sw;
        double ratio = (bRe * bRe + bIm * bIm) / (aRe * aRe + aIm * aIm);
        ratio = std::clamp(ratio, kMinPowerRatio, kMaxPowerRatio);
        if (std::isnan(ratio)) ratio = 1;  // 0/0: a zero and a pole at the same point
        response_[i] = kDbPerNeper * std::log(ratio);
    }
}

// ---------------------------------------------------------------------------------------------
// Plot

Plot::Plot(IPlotView* view) : view_(view), sections_(kPlotSections) {
    for (FilterSection& s : sections_) s.SetParameter(0, 1000, 0.4, kSectionHighShelf);
}

FilterSection* Plot::Section(int index) {
    if (index < 0 || index >= kPlotSections) return nullptr;
    return &sections_[static_cast<size_t>(index)];
}

const FilterSection* Plot::Section(int index) const {
    if (index < 0 || index >= kPlotSections) return nullptr;
    return &sections_[static_cast<size_t>(index)];
}

void Plot::PlaceBandMarker(int index, float gain, int kind) {
    const FilterSection* s = Section(index);
    if (!s || !view_) return;
    view_->DrawBlock(gain, PlotGridPosition(s->Freq()), BandColor(index), index, false, kind);
    view_->SetBlockParameter(index, s->Freq(), s->Gain(), s->Q(), s->Type());
}

void Plot::SumSections() {
    sections_[kSectionTotal].SetResponseSum(
        std::span<const FilterSection>(sections_).first(kSectionTotal));
}

void Plot::DrawSumCurve(int /*colourIndex*/) {
    SumSections();
    if (!view_) return;
    view_->FFTDraw(sections_[kSectionTotal].GetResponse().data(), kPlotPoints, kSectionTotal,
                   SumCurveColorTable[0], kPlotStyleLine);
}

void Plot::DrawSectionCurve(int index, int32_t colour) {
    const FilterSection* s = Section(index);
    if (!s || !view_) return;
    view_->FFTDraw(s->GetResponse().data(), kPlotPoints, index, colour, kPlotStyleLine);
}

void Plot::ShowSelectedBand(int kind, int index, float gain, float q, bool show) {
    if (!view_) return;
    if (!show) {
        view_->SetCurveDisplay(false);
        return;
    }
    if (index < 0) index = 0;
    const FilterSection* s = Section(index);
    if (!s) return;
    view_->DrawParam(kind, gain, PlotGridPosition(s->Freq()), static_cast<float>(s->Freq()), q,
                     kSelectedBandColor);
    view_->DrawCurveFill(kind, s->GetResponse().data(), kPlotPoints);
    view_->SetCurveDisplay(true);
}

// ---------------------------------------------------------------------------------------------
// Section builder of the main window's curves

void BuildPeqCurve(Plot& plot, std::span<const PeqBand> bands, int colourIndex) {
    const size_t count = std::min(bands.size(), static_cast<size_t>(kPeqSections));
    for (size_t i = 0; i < count; ++i) {
        const PeqBand& band = bands[i];
        const int index = static_cast<int>(i);
        FilterSection* s = plot.Section(index);
        // A band type the table cannot hold acts as a bypassed band.
        const bool known = band.type >= 0 && band.type <= 4;
        if (band.bypass || !known)
            s->SetParameter(0, band.freq, band.q, kSectionFlat);
        else
            s->SetParameter(band.gain, band.freq, band.q, band.type + 1);
        plot.PlaceBandMarker(index, static_cast<float>(band.gain), kMarkerCircle);
    }
    plot.DrawSumCurve(colourIndex);
}

namespace {

// The cascade sections of one filter row, in the order base + 3 .. base + 7.
struct CascadePart {
    int type = kSectionFlat;  // flat: no section
    float c1 = 0;
    float c2 = 0;
};
using Cascade = std::array<CascadePart, 5>;

Cascade CascadeOf(int row, bool lowCut) {
    const int t1 = lowCut ? kSectionCascadeHighPass1 : kSectionCascadeLowPass1;
    const int t2 = lowCut ? kSectionCascadeHighPass2 : kSectionCascadeLowPass2;
    const int t3 = lowCut ? kSectionCascadeHighPass2G : kSectionCascadeLowPass2G;
    Cascade parts;
    if (row >= kFilterRowButterworthFirst && row <= kFilterRowButterworthLast) {
        const float* p = kButterworthPrototype[row - kFilterRowButterworthFirst];
        if (p[0] == 1.0f) parts[0] = {t1, 1.0f, 0};
        for (int i = 1; i <= 4; ++i)
            if (p[i] != 0) parts[i] = {t2, p[i], 0};
    } else if (row >= kFilterRowBesselFirst && row <= kFilterRowBesselLast) {
        const float* p = kBesselPrototype[row - kFilterRowBesselFirst];
        if (p[0] != 0) parts[0] = {t1, p[0], 0};
        for (int i = 1; i <= 4; ++i)
            if (p[2 * i] != 0) parts[i] = {t3, p[2 * i], p[2 * i + 1]};
    } else if (row == kFilterRowLinkwitzRiley2) {
        parts[0] = parts[1] = {t1, 1.0f, 0};
    } else if (row == kFilterRowLinkwitzRiley4) {
        // Two second-order Butterworth sections.
        parts[0] = parts[1] = {t2, kButterworthPrototype[1][1], 0};
    }
    return parts;
}

}  // namespace

void BuildHpLpCurve(Plot& plot, bool lowCut, int slope, double hz, int base) {
    constexpr int kCascadeOffset = 3;
    constexpr int kCascadeCount = 5;
    if (base < 0 || base + kCascadeOffset + kCascadeCount > kPlotSections) return;
    constexpr double kCascadeQ = 0.05;
    const int row = SlopeFilterRow(slope);
    FilterSection& sum = *plot.Section(lowCut ? base : base + 1);
    const int marker = lowCut ? kMarkerHighPass : kMarkerLowPass;

    if (row == kFilterRowNone) {
        // No filter, but the handle stays at the filter's frequency.
        sum.SetCascadeParameter(0, hz, kCascadeQ, kSectionFlat, 0, 0);
    } else if (row == kFilterRowButterworthFirst) {
        sum.SetCascadeParameter(
            0, hz, kCascadeQ, lowCut ? kSectionCascadeHighPass1 : kSectionCascadeLowPass1, 1.0f, 0);
    } else {
        const Cascade parts = CascadeOf(row, lowCut);
        const CascadePart* last = nullptr;
        for (int i = 0; i < kCascadeCount; ++i) {
            const CascadePart& p = parts[static_cast<size_t>(i)];
            FilterSection& s = *plot.Section(base + kCascadeOffset + i);
            if (p.type == kSectionFlat) {
                s.SetCascadeParameter(0, 1000, kCascadeQ, kSectionFlat, 0, 0);
            } else {
                s.SetCascadeParameter(0, hz, kCascadeQ, p.type, p.c1, p.c2);
                last = &p;
            }
        }
        // The sum section carries the frequency (for its handle) and the last stage's type;
        // its response is the whole cascade's.
        const CascadePart stage = last ? *last : CascadePart{};
        sum.SetCascadeSum(
            0, hz, kCascadeQ, stage.type, stage.c1, stage.c2,
            std::span<const FilterSection>(plot.Section(base + kCascadeOffset), kCascadeCount));
    }
    plot.PlaceBandMarker(lowCut ? base : base + 1, 0, marker);
}

void BuildCutCurve(Plot& plot, bool lowCut, int slope, int freqStep, int colourIndex) {
    const double hz = FreqStepToValue(freqStep);
    BuildHpLpCurve(plot, lowCut, slope, hz, kSectionLowCut);
    plot.DrawSumCurve(colourIndex);
}
