#include "widgets/Plot.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif
#include <numbers>

#include "link/Lscales.h"
#include "link/Ltables.h"
#include "widgets/PlotVectorPaths.h"

namespace {

// Every section type is the prewarped bilinear transform of an analog prototype
//   H(s) = (n2 s^2 + n1 s + n0) / (d2 s^2 + d1 s + d0),   K = tan(pi f / 96000),
// normalised to the section's frequency. On the unit circle, with C = cos(w/2), S = sin(w/2),
// each polynomial's squared magnitude is proportional to
//   (n0 K^2 C^2 - n2 S^2)^2 + (n1 K)^2 C^2 S^2,
// a sum of two squares formed straight from the design values. Nothing cancels but what is
// zero in the filter itself, so a narrow band at 20 Hz keeps its accuracy, the zeros at 0 Hz
// and at Nyquist come out exact, and a cut (numerator and denominator swapped) mirrors the
// matching boost to the last bits at every point.
struct Prototype {
    double n2 = 0, n1 = 0, n0 = 1;
    double d2 = 0, d1 = 0, d0 = 1;

    bool IsFlat() const { return n2 == d2 && n1 == d1 && n0 == d0; }
    bool IsFinite() const {
        return std::isfinite(n2) && std::isfinite(n1) && std::isfinite(n0) && std::isfinite(d2) &&
               std::isfinite(d1) && std::isfinite(d0);
    }
    Prototype Inverse() const { return {d2, d1, d0, n2, n1, n0}; }
};

// The grid's trigonometry, computed once for every section of every Plot.
struct Grid {
    std::array<double, kPlotPoints> cos2;      // cos^2(w/2)
    std::array<double, kPlotPoints> sin2;      // sin^2(w/2)
    std::array<double, kPlotPoints> cos2sin2;  // cos^2(w/2) sin^2(w/2)

    Grid() {
        for (int i = 0; i < kPlotPoints; ++i) Set(i, PlotGridFrequency(i));
    }
    void Set(int i, double hz) {
        const double half = std::numbers::pi * hz / kPlotSampleRate;
        const double c = std::cos(half);
        const double s = std::sin(half);
        cos2[i] = c * c;
        sin2[i] = s * s;
        cos2sin2[i] = cos2[i] * sin2[i];
    }
};

const Grid& TheGrid() {
    static const Grid grid;
    return grid;
}

// 10 log10(x) through the natural logarithm.
constexpr double kDbPerNeper = 10.0 / std::numbers::ln10;

// Responses stay finite: far below anything a view shows, far above the smallest double.
constexpr double kMinPowerRatio = 1e-300;
constexpr double kMaxPowerRatio = 1e300;

// The design values of one section, as the squared magnitude ratio |B|^2 / |A|^2 reads them.
struct RatioTerms {
    double nLow, nHigh, nMid, dLow, dHigh, dMid;
};

// The squared magnitude ratio at one grid point; 0/0 (a zero and a pole at the same point)
// reads 1.
inline double PowerRatio(const RatioTerms& t, double c2, double s2, double cs) {
    const double nRe = t.nLow * c2 - t.nHigh * s2;
    const double dRe = t.dLow * c2 - t.dHigh * s2;
    double ratio = (nRe * nRe + t.nMid * cs) / (dRe * dRe + t.dMid * cs);
    ratio = std::clamp(ratio, kMinPowerRatio, kMaxPowerRatio);
    return std::isnan(ratio) ? 1.0 : ratio;
}

// 10 log10 of the ratio at every grid point. The C library's log takes one value at a time;
// here two or four go through at once: x = m 2^e with m in [sqrt(1/2), sqrt(2)), and
// ln(m) = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172, summed to s^15, which leaves a
// relative error near 1e-15, far below the 1e-6 dB the curves are held to. Both widths do the
// same operations in the same order, so the curves come out bit for bit alike on any machine.
void SectionDecibelsBasic(double* out, const Grid& g, const RatioTerms& t) {
    int i = 0;
#if defined(__SSE2__)
    const __m128d one = _mm_set1_pd(1.0), half = _mm_set1_pd(0.5);
    const __m128d rootTwo = _mm_set1_pd(std::numbers::sqrt2);
    const __m128i mantissaMask = _mm_set1_epi64x(0x000FFFFFFFFFFFFFll);
    const __m128i exponentOne = _mm_set1_epi64x(0x3FF0000000000000ll);
    const __m128i bias = _mm_set1_epi32(1023);
    for (; i + 2 <= kPlotPoints; i += 2) {
        const __m128d v =
            _mm_setr_pd(PowerRatio(t, g.cos2[i], g.sin2[i], g.cos2sin2[i]),
                        PowerRatio(t, g.cos2[i + 1], g.sin2[i + 1], g.cos2sin2[i + 1]));
        const __m128i bits = _mm_castpd_si128(v);
        // The two exponents, as 32-bit integers in the low lanes.
        const __m128i exps = _mm_shuffle_epi32(_mm_srli_epi64(bits, 52), _MM_SHUFFLE(3, 1, 2, 0));
        __m128d e = _mm_cvtepi32_pd(_mm_sub_epi32(exps, bias));
        __m128d m = _mm_castsi128_pd(_mm_or_si128(_mm_and_si128(bits, mantissaMask), exponentOne));
        const __m128d high = _mm_cmpgt_pd(m, rootTwo);
        m = _mm_or_pd(_mm_and_pd(high, _mm_mul_pd(m, half)), _mm_andnot_pd(high, m));
        e = _mm_add_pd(e, _mm_and_pd(high, one));
        const __m128d s = _mm_div_pd(_mm_sub_pd(m, one), _mm_add_pd(m, one));
        const __m128d s2 = _mm_mul_pd(s, s);
        __m128d series = _mm_set1_pd(1.0 / 15);
        for (double c : {1.0 / 13, 1.0 / 11, 1.0 / 9, 1.0 / 7, 1.0 / 5, 1.0 / 3, 1.0})
            series = _mm_add_pd(_mm_mul_pd(series, s2), _mm_set1_pd(c));
        const __m128d ln = _mm_add_pd(_mm_mul_pd(e, _mm_set1_pd(std::numbers::ln2)),
                                      _mm_mul_pd(_mm_add_pd(s, s), series));
        _mm_storeu_pd(out + i, _mm_mul_pd(ln, _mm_set1_pd(kDbPerNeper)));
    }
#endif
    for (; i < kPlotPoints; ++i)
        out[i] = kDbPerNeper * std::log(PowerRatio(t, g.cos2[i], g.sin2[i], g.cos2sin2[i]));
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The same four points at a time, where the processor has the wider vectors. No fused
// multiply-add: each product is rounded as on the narrower path.
__attribute__((target("avx2"))) void SectionDecibelsWide(double* out, const Grid& g,
                                                         const RatioTerms& t) {
    const __m256d nLow = _mm256_set1_pd(t.nLow), nHigh = _mm256_set1_pd(t.nHigh);
    const __m256d nMid = _mm256_set1_pd(t.nMid), dLow = _mm256_set1_pd(t.dLow);
    const __m256d dHigh = _mm256_set1_pd(t.dHigh), dMid = _mm256_set1_pd(t.dMid);
    const __m256d lo = _mm256_set1_pd(kMinPowerRatio), hi = _mm256_set1_pd(kMaxPowerRatio);
    const __m256d one = _mm256_set1_pd(1.0), half = _mm256_set1_pd(0.5);
    const __m256d rootTwo = _mm256_set1_pd(std::numbers::sqrt2);
    const __m256i mantissaMask = _mm256_set1_epi64x(0x000FFFFFFFFFFFFFll);
    const __m256i exponentOne = _mm256_set1_epi64x(0x3FF0000000000000ll);
    const __m128i bias = _mm_set1_epi32(1023);
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0);
    for (int i = 0; i < kPlotPoints; i += 4) {
        const __m256d c2 = _mm256_loadu_pd(g.cos2.data() + i);
        const __m256d s2 = _mm256_loadu_pd(g.sin2.data() + i);
        const __m256d cs = _mm256_loadu_pd(g.cos2sin2.data() + i);
        const __m256d nRe = _mm256_sub_pd(_mm256_mul_pd(nLow, c2), _mm256_mul_pd(nHigh, s2));
        const __m256d dRe = _mm256_sub_pd(_mm256_mul_pd(dLow, c2), _mm256_mul_pd(dHigh, s2));
        __m256d r = _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(nRe, nRe), _mm256_mul_pd(nMid, cs)),
                                  _mm256_add_pd(_mm256_mul_pd(dRe, dRe), _mm256_mul_pd(dMid, cs)));
        // The clamp lets a NaN through, which then reads 1.
        r = _mm256_blendv_pd(r, lo, _mm256_cmp_pd(r, lo, _CMP_LT_OQ));
        r = _mm256_blendv_pd(r, hi, _mm256_cmp_pd(hi, r, _CMP_LT_OQ));
        r = _mm256_blendv_pd(r, one, _mm256_cmp_pd(r, r, _CMP_UNORD_Q));
        const __m256i bits = _mm256_castpd_si256(r);
        const __m128i exps = _mm256_castsi256_si128(
            _mm256_permutevar8x32_epi32(_mm256_srli_epi64(bits, 52), lowHalves));
        __m256d e = _mm256_cvtepi32_pd(_mm_sub_epi32(exps, bias));
        __m256d m =
            _mm256_castsi256_pd(_mm256_or_si256(_mm256_and_si256(bits, mantissaMask), exponentOne));
        const __m256d high = _mm256_cmp_pd(m, rootTwo, _CMP_GT_OQ);
        m = _mm256_or_pd(_mm256_and_pd(high, _mm256_mul_pd(m, half)), _mm256_andnot_pd(high, m));
        e = _mm256_add_pd(e, _mm256_and_pd(high, one));
        const __m256d s = _mm256_div_pd(_mm256_sub_pd(m, one), _mm256_add_pd(m, one));
        const __m256d sq = _mm256_mul_pd(s, s);
        __m256d series = _mm256_set1_pd(1.0 / 15);
        for (double c : {1.0 / 13, 1.0 / 11, 1.0 / 9, 1.0 / 7, 1.0 / 5, 1.0 / 3, 1.0})
            series = _mm256_add_pd(_mm256_mul_pd(series, sq), _mm256_set1_pd(c));
        const __m256d ln = _mm256_add_pd(_mm256_mul_pd(e, _mm256_set1_pd(std::numbers::ln2)),
                                         _mm256_mul_pd(_mm256_add_pd(s, s), series));
        _mm256_storeu_pd(out + i, _mm256_mul_pd(ln, _mm256_set1_pd(kDbPerNeper)));
    }
}

// Eight points at a time on processors with the widest vectors; again the same operations in
// the same order, so every path gives the same bits.
__attribute__((target("avx512f"))) void SectionDecibelsWidest(double* out, const Grid& g,
                                                              const RatioTerms& t) {
    const __m512d nLow = _mm512_set1_pd(t.nLow), nHigh = _mm512_set1_pd(t.nHigh);
    const __m512d nMid = _mm512_set1_pd(t.nMid), dLow = _mm512_set1_pd(t.dLow);
    const __m512d dHigh = _mm512_set1_pd(t.dHigh), dMid = _mm512_set1_pd(t.dMid);
    const __m512d lo = _mm512_set1_pd(kMinPowerRatio), hi = _mm512_set1_pd(kMaxPowerRatio);
    const __m512d one = _mm512_set1_pd(1.0), half = _mm512_set1_pd(0.5);
    const __m512d rootTwo = _mm512_set1_pd(std::numbers::sqrt2);
    const __m512i mantissaMask = _mm512_set1_epi64(0x000FFFFFFFFFFFFFll);
    const __m512i exponentOne = _mm512_set1_epi64(0x3FF0000000000000ll);
    const __m256i bias = _mm256_set1_epi32(1023);
    for (int i = 0; i < kPlotPoints; i += 8) {
        const __m512d c2 = _mm512_loadu_pd(g.cos2.data() + i);
        const __m512d s2 = _mm512_loadu_pd(g.sin2.data() + i);
        const __m512d cs = _mm512_loadu_pd(g.cos2sin2.data() + i);
        const __m512d nRe = _mm512_sub_pd(_mm512_mul_pd(nLow, c2), _mm512_mul_pd(nHigh, s2));
        const __m512d dRe = _mm512_sub_pd(_mm512_mul_pd(dLow, c2), _mm512_mul_pd(dHigh, s2));
        __m512d r = _mm512_div_pd(_mm512_add_pd(_mm512_mul_pd(nRe, nRe), _mm512_mul_pd(nMid, cs)),
                                  _mm512_add_pd(_mm512_mul_pd(dRe, dRe), _mm512_mul_pd(dMid, cs)));
        // The clamp lets a NaN through, which then reads 1.
        r = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(r, lo, _CMP_LT_OQ), r, lo);
        r = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(hi, r, _CMP_LT_OQ), r, hi);
        r = _mm512_mask_blend_pd(_mm512_cmp_pd_mask(r, r, _CMP_UNORD_Q), r, one);
        const __m512i bits = _mm512_castpd_si512(r);
        const __m256i exps = _mm512_cvtepi64_epi32(_mm512_srli_epi64(bits, 52));
        __m512d e = _mm512_cvtepi32_pd(_mm256_sub_epi32(exps, bias));
        __m512d m =
            _mm512_castsi512_pd(_mm512_or_si512(_mm512_and_si512(bits, mantissaMask), exponentOne));
        const __mmask8 high = _mm512_cmp_pd_mask(m, rootTwo, _CMP_GT_OQ);
        m = _mm512_mask_mul_pd(m, high, m, half);
        e = _mm512_mask_add_pd(e, high, e, one);
        const __m512d s = _mm512_div_pd(_mm512_sub_pd(m, one), _mm512_add_pd(m, one));
        const __m512d sq = _mm512_mul_pd(s, s);
        __m512d series = _mm512_set1_pd(1.0 / 15);
        for (double c : {1.0 / 13, 1.0 / 11, 1.0 / 9, 1.0 / 7, 1.0 / 5, 1.0 / 3, 1.0})
            series = _mm512_add_pd(_mm512_mul_pd(series, sq), _mm512_set1_pd(c));
        const __m512d ln = _mm512_add_pd(_mm512_mul_pd(e, _mm512_set1_pd(std::numbers::ln2)),
                                         _mm512_mul_pd(_mm512_add_pd(s, s), series));
        _mm512_storeu_pd(out + i, _mm512_mul_pd(ln, _mm512_set1_pd(kDbPerNeper)));
    }
}

bool HasWideVectors() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

bool HasWidestVectors() {
    static const bool widest = __builtin_cpu_supports("avx512f");
    return widest;
}
#endif

void SectionDecibels(double* out, const Grid& g, const RatioTerms& t) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (HasWidestVectors()) return SectionDecibelsWidest(out, g, t);
    if (HasWideVectors()) return SectionDecibelsWide(out, g, t);
#endif
    SectionDecibelsBasic(out, g, t);
}

bool PathAvailable(plot_detail::SectionPath path) {
    switch (path) {
        case plot_detail::SectionPath::Basic:
            return true;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        case plot_detail::SectionPath::Wide:
            return HasWideVectors();
        case plot_detail::SectionPath::Widest:
            return HasWidestVectors();
#endif
        default:
            return false;
    }
}

void SectionDecibelsBy(plot_detail::SectionPath path, double* out, const Grid& g,
                       const RatioTerms& t) {
    switch (path) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        case plot_detail::SectionPath::Wide:
            return SectionDecibelsWide(out, g, t);
        case plot_detail::SectionPath::Widest:
            return SectionDecibelsWidest(out, g, t);
#endif
        default:
            return SectionDecibelsBasic(out, g, t);
    }
}

double PrewarpedK(double freq) { return std::tan(std::numbers::pi * freq / kPlotSampleRate); }

// The analog prototype of a section; `known` is false for type 0 and unknown types (flat).
Prototype PrototypeOf(int type, double gain, double q, double c1, double c2, bool& known) {
    // Boost and cut use the same V >= 1 with numerator and denominator swapped.
    const bool boost = gain >= 0;
    const double V = std::pow(10.0, std::fabs(gain) / 20);
    const double rootV = std::sqrt(V);
    const double Q = q;
    known = true;
    // A Q that is not positive makes no filter: flat.
    const bool usesQ =
        (type >= kSectionPeak && type <= kSectionBandPass) || type == kSectionAllPass2;
    if (usesQ && !(Q > 0)) return {};
    switch (type) {
        case kSectionPeak: {
            Prototype b{1, V / Q, 1, 1, 1 / Q, 1};
            return boost ? b : b.Inverse();
        }
        case kSectionLowShelf: {
            Prototype b{1, rootV / Q, V, 1, 1 / Q, 1};
            return boost ? b : b.Inverse();
        }
        case kSectionHighShelf: {
            Prototype b{V, rootV / Q, 1, 1, 1 / Q, 1};
            return boost ? b : b.Inverse();
        }
        case kSectionHighPass2:
            return {1, 0, 0, 1, 1 / Q, 1};
        case kSectionLowPass2:
            return {0, 0, 1, 1, 1 / Q, 1};
        case kSectionBandPass:
            return {0, 2, 0, Q, 1, Q};
        case kSectionAllPass1:
            return {0, 1, -1, 0, 1, 1};
        case kSectionLowPass1:
            return {0, 0, 1, 0, 1, 1};
        case kSectionHighPass1:
            return {0, -1, 0, 0, 1, 1};
        case kSectionFlat:
            return {};
        case kSectionCascadeLowPass1:
            return {0, 0, 1, 0, c1, 1};
        case kSectionCascadeLowPass2:
            return {0, 0, 1, 1, c1, 1};
        case kSectionCascadeLowPass2G:
            return {0, 0, 1, c2, c1, 1};
        case kSectionCascadeHighPass1:
            return {0, 1, 0, 0, 1, c1};
        case kSectionCascadeHighPass2:
            return {1, 0, 0, 1, c1, 1};
        case kSectionCascadeHighPass2G:
            return {1, 0, 0, 1, c1, c2};
        case kSectionAllPass2:
            return {1, -1 / Q, 1, 1, 1 / Q, 1};
        default:  // type 0 (a bypassed band) and anything unknown
            known = false;
            return {};
    }
}

// Bilinear transform of one polynomial; first order when both polynomials are.
void Bilinear(double p2, double p1, double p0, double K, bool firstOrder, double out[3]) {
    if (firstOrder) {
        out[0] = p1 + p0 * K;
        out[1] = p0 * K - p1;
        out[2] = 0;
    } else {
        out[0] = p2 + p1 * K + p0 * K * K;
        out[1] = 2 * (p0 * K * K - p2);
        out[2] = p2 - p1 * K + p0 * K * K;
    }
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

const FilterSection::Response& FilterSection::GetResponse() const {
    static const Response zero{};
    return flat_ ? zero : *response_;
}

FilterSection::Response& FilterSection::Storage() {
    if (!response_) response_ = std::make_unique_for_overwrite<Response>();
    return *response_;
}

void FilterSection::Changed(bool keepsPrevious) {
    ++generation_;
    previousValid_ = keepsPrevious;
}

bool FilterSection::ResponseBefore(uint64_t since, const Response*& before) const {
    if (!previousValid_ || generation_ != since + 1) return false;
    before = previousFlat_ ? nullptr : previous_.get();
    return true;
}

void FilterSection::KeepAsPrevious() {
    // The response so far becomes the previous one (buffers swapped, nothing copied), so that a
    // total can take the change in by difference whatever kind of change it was.
    std::swap(response_, previous_);
    previousFlat_ = flat_;
    Changed(true);
}

FilterSection::Response& FilterSection::WritableResponse() {
    KeepAsPrevious();
    Response& r = Storage();
    if (previousFlat_)
        r.fill(0.0);
    else
        r = *previous_;
    flat_ = false;
    computed_ = false;
    return r;
}

FilterSection::Response& FilterSection::AdjustResponse() {
    Response& r = Storage();
    if (flat_) r.fill(0.0);
    flat_ = false;
    computed_ = false;
    Changed(false);
    return r;
}

void FilterSection::SetResponseSum(std::span<const FilterSection> parts) {
    computed_ = false;
    KeepAsPrevious();
    // Sections known to be flat add exact zeros; leaving them out keeps every sum bit for bit
    // as it would be.
    flat_ = std::all_of(parts.begin(), parts.end(), [](const FilterSection& p) { return p.flat_; });
    if (flat_) return;
    // Block by block, so that the running total stays in the first-level cache while every
    // section streams past it once. Each point still adds the sections in their order from 0.
    constexpr int kBlock = 256;
    Response& out = Storage();
    for (int start = 0; start < kPlotPoints; start += kBlock) {
        double total[kBlock] = {};
        for (const FilterSection& part : parts) {
            if (part.flat_) continue;
            const double* src = part.response_->data() + start;
            for (int i = 0; i < kBlock; ++i) total[i] += src[i];
        }
        std::copy(total, total + kBlock, out.data() + start);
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
    bool known = false;
    const Prototype h = PrototypeOf(type_, gain_, q_, c1_, c2_, known);
    const double K = PrewarpedK(freq_);
    out = SectionCoefficients{};
    if (!h.IsFinite() || !std::isfinite(K) || h.IsFlat()) return known;
    const bool firstOrder = h.n2 == 0 && h.d2 == 0;
    double b[3], a[3];
    Bilinear(h.n2, h.n1, h.n0, K, firstOrder, b);
    Bilinear(h.d2, h.d1, h.d0, K, firstOrder, a);
    SectionCoefficients k{b[0] / a[0], b[1] / a[0], b[2] / a[0], 1, a[1] / a[0], a[2] / a[0]};
    // A frequency at which the transform has no finite coefficients reads flat.
    if (std::isfinite(k.b0) && std::isfinite(k.b1) && std::isfinite(k.b2) && std::isfinite(k.a1) &&
        std::isfinite(k.a2))
        out = k;
    return known;
}

namespace {

// The terms of a section's squared magnitude ratio; false when the parameters make no filter
// (a frequency that is not a number, an infinite gain), which reads flat rather than as a
// curve of NaN.
bool SectionTerms(int type, double gain, double freq, double q, double c1, double c2,
                  RatioTerms& out) {
    bool known = false;
    const Prototype h = PrototypeOf(type, gain, q, c1, c2, known);
    const double K = PrewarpedK(freq);
    if (h.IsFlat() || !h.IsFinite() || !std::isfinite(K)) return false;
    const double K2 = K * K;
    out = {h.n0 * K2, h.n2, (h.n1 * K) * (h.n1 * K), h.d0 * K2, h.d2, (h.d1 * K) * (h.d1 * K)};
    return true;
}

}  // namespace

void FilterSection::CalcResponse() {
    computed_ = true;
    KeepAsPrevious();
    RatioTerms terms{};
    flat_ = !SectionTerms(type_, gain_, freq_, q_, c1_, c2_, terms);
    if (flat_) return;
    SectionDecibels(Storage().data(), TheGrid(), terms);
}

namespace plot_detail {

bool SectionPathAvailable(SectionPath path) { return PathAvailable(path); }

std::vector<double> SectionResponseByPath(SectionPath path, const FilterSection& section,
                                          std::span<const double> hz) {
    std::vector<double> out(hz.size(), 0.0);
    RatioTerms terms{};
    if (hz.empty() || !PathAvailable(path) ||
        !SectionTerms(section.Type(), section.Gain(), section.Freq(), section.Q(), section.C1(),
                      section.C2(), terms))
        return out;
    // The paths work on whole grids: the given frequencies a grid at a time, the rest of the
    // last one filled with its last frequency.
    auto grid = std::make_unique<Grid>();
    auto response = std::make_unique<FilterSection::Response>();
    for (size_t start = 0; start < hz.size(); start += kPlotPoints) {
        const size_t n = std::min(hz.size() - start, size_t(kPlotPoints));
        for (int i = 0; i < kPlotPoints; ++i) grid->Set(i, hz[start + std::min(size_t(i), n - 1)]);
        SectionDecibelsBy(path, response->data(), *grid, terms);
        std::copy_n(response->data(), n, out.data() + start);
    }
    return out;
}

}  // namespace plot_detail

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

bool Plot::UpdateTotalInPlace() {
    // A few steps at a time only: rounding of the running differences stays far below what a
    // view shows, and a full sum now and then starts it afresh.
    constexpr int kMaxInPlaceUpdates = 64;
    constexpr size_t kMaxChangedSections = 2;
    FilterSection& total = sections_[kSectionTotal];
    if (totalGeneration_ == 0 || total.Generation() != totalGeneration_ ||
        inPlaceUpdates_ >= kMaxInPlaceUpdates)
        return false;
    struct Change {
        const FilterSection::Response* before;
        const FilterSection* section;
    };
    std::array<Change, kMaxChangedSections> changes;
    size_t changed = 0;
    for (int j = 0; j < kSectionTotal; ++j) {
        const FilterSection& s = sections_[static_cast<size_t>(j)];
        if (s.Generation() == summed_[static_cast<size_t>(j)]) continue;
        const FilterSection::Response* before = nullptr;
        if (!s.ResponseBefore(summed_[static_cast<size_t>(j)], before)) return false;
        if (changed == kMaxChangedSections) return false;
        changes[changed++] = {before, &s};
    }
    if (changed == 0) return true;
    FilterSection::Response& out = total.AdjustResponse();
    for (size_t k = 0; k < changed; ++k) {
        const Change& c = changes[k];
        const FilterSection::Response& after = c.section->GetResponse();
        if (c.before) {
            const double* b = c.before->data();
            for (int i = 0; i < kPlotPoints; ++i) out[i] += after[i] - b[i];
        } else {
            for (int i = 0; i < kPlotPoints; ++i) out[i] += after[i];
        }
        summed_[static_cast<size_t>(c.section - sections_.data())] = c.section->Generation();
    }
    totalGeneration_ = total.Generation();
    ++inPlaceUpdates_;
    return true;
}

void Plot::SumSections() {
    // With one or two curves in the channel a fresh sum costs no more than the difference, and
    // it is exact: a view showing another's total copied in shows it bit for bit.
    int curves = 0;
    for (int j = 0; j < kSectionTotal; ++j)
        curves += sections_[static_cast<size_t>(j)].IsFlat() ? 0 : 1;
    if (curves > 2 && UpdateTotalInPlace()) return;
    FilterSection& total = sections_[kSectionTotal];
    total.SetResponseSum(std::span<const FilterSection>(sections_).first(kSectionTotal));
    for (int j = 0; j < kSectionTotal; ++j)
        summed_[static_cast<size_t>(j)] = sections_[static_cast<size_t>(j)].Generation();
    totalGeneration_ = total.Generation();
    inPlaceUpdates_ = 0;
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
