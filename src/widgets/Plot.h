#pragma once
// The filter response calculator behind each response-curve view. A Plot holds 49 filter
// sections, each a first- or second-order digital filter designed by the bilinear transform at
// 96000 Hz with its magnitude response in dB on a fixed 4096-point logarithmic grid; sections
// combine by adding their dB responses. It draws nothing itself: curves, band markers and the
// selected band go to the view through IPlotView. No GUI types here.
//
// Section roles:  0..19 PEQ bands (band n is section n) | 20..31 idle, flat
//                 32 low cut (sum of its cascade) | 33 high cut | 34 total of 0..33
//                 35..48 free; the cut filters use 35..39 for their cascade

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

inline constexpr int kPlotPoints = 4096;
inline constexpr int kPlotSections = 49;
inline constexpr double kPlotSampleRate = 96000.0;
inline constexpr int kPeqSections = 20;
inline constexpr int kSectionLowCut = 32;
inline constexpr int kSectionHighCut = 33;
inline constexpr int kSectionTotal = 34;

// Section types.
enum FilterSectionType {
    kSectionBypassed = 0,  // flat, as kSectionFlat
    kSectionPeak = 1,
    kSectionLowShelf = 2,
    kSectionHighShelf = 3,
    kSectionHighPass2 = 4,
    kSectionLowPass2 = 5,
    kSectionBandPass = 6,  // +6.02 dB at the centre
    kSectionAllPass1 = 7,
    kSectionLowPass1 = 8,
    kSectionHighPass1 = 9,
    kSectionFlat = 10,
    kSectionCascadeLowPass1 = 11,   // 1 / (1 + c1 s)
    kSectionCascadeLowPass2 = 12,   // 1 / (1 + c1 s + s^2)
    kSectionCascadeLowPass2G = 13,  // 1 / (1 + c1 s + c2 s^2)
    kSectionCascadeHighPass1 = 14,  // the high-pass duals (s -> 1/s) of 11..13
    kSectionCascadeHighPass2 = 15,
    kSectionCascadeHighPass2G = 16,
    kSectionAllPass2 = 17,
};

// Marker kinds of the view.
enum PlotMarkerKind {
    kMarkerSquare = 0,
    kMarkerCircle = 1,   // numbered circle: PEQ bands
    kMarkerLowPass = 2,  // "LPF": the high-cut handle
    kMarkerHighPass = 3  // "HPF": the low-cut handle
};

// Kinds of the selected-band display: the PEQ table types 0..4 and the two cut handles.
inline constexpr int kSelectedLowCut = 5;
inline constexpr int kSelectedHighCut = 6;

inline constexpr int kPlotStyleLine = 0;
inline constexpr int32_t kSelectedBandColor = 0x00FFFF;

// Frequency in Hz of grid point i: 10^(log10(48000) x i / 4096), 1 Hz at 0, ~47874 Hz at 4095.
double PlotGridFrequency(int i);
// Grid position (not rounded) of a frequency: log10(hz) / log10(48000) x 4096; 0 for a frequency
// that is not a positive finite number.
double PlotGridPosition(double hz);

// What the calculator needs of its curve view; the response-curve view implements it.
class IPlotView {
  public:
    virtual ~IPlotView() = default;
    // Adds or replaces curve `id` with the points (i, y[i]), i = 0..n-1.
    virtual void FFTDraw(const double* y, int n, int id, int32_t colour, int style) = 0;
    // Places band marker `index` at grid position x and height y (dB).
    virtual void DrawBlock(double y, double x, int32_t colour, int index, bool hidden,
                           int kind) = 0;
    // The values the caption of marker `index` shows.
    virtual void SetBlockParameter(int index, double freq, double gain, double q, int type) = 0;
    // The selected band's caption.
    virtual void DrawParam(int kind, double gain, double x, float freq, double q,
                           int32_t colour) = 0;
    // The selected band's filled curve.
    virtual void DrawCurveFill(int kind, const double* y, int n) = 0;
    // Shows or hides the selected band's caption and fill.
    virtual void SetCurveDisplay(bool show) = 0;
};

// Normalised digital filter coefficients; a0 is always 1.
struct SectionCoefficients {
    double b0 = 1, b1 = 0, b2 = 0;
    double a0 = 1, a1 = 0, a2 = 0;
};

class FilterSection {
  public:
    using Response = std::array<double, kPlotPoints>;

    FilterSection();

    // Stores the parameters and recomputes the response. The cascade coefficients keep their
    // values. Setting the values the response was last computed from costs nothing.
    void SetParameter(double gain, double freq, double q, int type);
    // The same with the two cascade coefficients (types 11..16).
    void SetCascadeParameter(double gain, double freq, double q, int type, float c1, float c2);

    // Recomputes the response from the stored parameters.
    void CalcResponse();
    // The coefficients of the stored parameters: true for types 1..17; false (and flat) for
    // type 0 and unknown types. Parameters that give no finite filter also read flat.
    bool CalcCoefficients(SectionCoefficients& out) const;

    int Type() const { return type_; }
    double Freq() const { return freq_; }
    double Gain() const { return gain_; }
    double Q() const { return q_; }
    float C1() const { return c1_; }
    float C2() const { return c2_; }

    const Response& GetResponse() const;
    // For callers that write a response of their own (a copy of another view's total), holding
    // the response so far; the next Set... recomputes.
    Response& WritableResponse();
    // The response to be changed where it stands (a total taking in its parts' changes); no
    // previous response is kept.
    Response& AdjustResponse();
    // Response := the point-by-point sum of the parts' responses (each point summed from 0 in
    // their order); the parameters stay. The next Set... recomputes.
    void SetResponseSum(std::span<const FilterSection> parts);
    // Stores the parameters without computing their response and takes the parts' sum as the
    // response: a cut filter's sum section carries its frequency and last stage, and the curve
    // of its whole cascade.
    void SetCascadeSum(double gain, double freq, double q, int type, float c1, float c2,
                       std::span<const FilterSection> parts);
    // True while the response is known to be 0 dB at every point.
    bool IsFlat() const { return flat_; }

    // Counts the changes of the response: equal numbers, equal responses.
    uint64_t Generation() const { return generation_; }
    // When the response changed exactly once since generation `since` by a recomputation, the
    // response before it (nullptr for 0 dB everywhere) in `before`; false otherwise.
    bool ResponseBefore(uint64_t since, const Response*& before) const;

  private:
    bool Matches(double gain, double freq, double q, int type, float c1, float c2) const;

    float c1_ = 0;
    float c2_ = 0;
    int type_ = kSectionBypassed;
    double freq_ = 1000;
    double gain_ = 0;
    double q_ = 0.4;
    Response& Storage();

    void Changed(bool keepsPrevious);
    void KeepAsPrevious();

    bool computed_ = false;  // the response is that of the stored parameters
    uint64_t generation_ = 0;
    // The response before the last recomputation, kept so that a total can take in one band's
    // change without adding every section again.
    std::unique_ptr<Response> previous_;
    bool previousFlat_ = true;
    bool previousValid_ = false;  // previous_ is the response of generation_ - 1
    bool flat_ = true;            // 0 dB everywhere; response_ is then unused (maybe absent)
    // Held only once the section is not flat: most of a view's 49 sections never are.
    std::unique_ptr<Response> response_;
};

class Plot {
  public:
    // Every section starts as a 0 dB high shelf at 1000 Hz, so all curves are flat.
    explicit Plot(IPlotView* view);
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    int Count() const { return kPlotSections; }
    IPlotView* View() const { return view_; }
    // Section `index`, or nullptr outside 0..48.
    FilterSection* Section(int index);
    const FilterSection* Section(int index) const;

    // Places the marker of section `index` at its frequency, `gain` high (the band table's gain,
    // so that a bypassed band's marker stays where it would act).
    void PlaceBandMarker(int index, float gain, int kind);
    // Section 34 := the point-by-point sum of sections 0..33, drawn as curve 34. The total
    // always takes the first total-curve colour, whatever index is passed.
    void DrawSumCurve(int colourIndex);
    // Recomputes section 34 without drawing.
    void SumSections();
    // Draws section `index`'s response as curve `index`.
    void DrawSectionCurve(int index, int32_t colour);
    // Shows (caption and filled response of section `index`) or hides the selected band; a
    // negative index is taken as 0.
    void ShowSelectedBand(int kind, int index, float gain, float q, bool show);

  private:
    // Takes the sections that changed by one recomputation since the last sum into the total
    // (total += new - old); false when a full sum is due.
    bool UpdateTotalInPlace();

    IPlotView* view_;
    std::vector<FilterSection> sections_;
    // The generations of sections 0..33 and of the total at the last sum; 0 for none yet.
    std::array<uint64_t, kSectionTotal> summed_{};
    uint64_t totalGeneration_ = 0;
    int inPlaceUpdates_ = 0;  // since the last full sum
};

// One row of a channel's PEQ band table, as the curve needs it.
struct PeqBand {
    double freq = 1000;  // Hz
    double gain = 0;     // dB
    double q = 0.4;
    int type = 0;  // table type: 0 peak, 1 low shelf, 2 high shelf, 3 low cut, 4 high cut
    bool bypass = false;
};

// The PEQ curve of a channel: band n goes to section n (at most 20 bands), a bypassed band as a
// flat section; each band's marker is placed at its table gain; then the total is recomputed and
// drawn. Does not repaint the view.
void BuildPeqCurve(Plot& plot, std::span<const PeqBand> bands, int colourIndex);

// One cut filter for slope index 0..10 at `hz`: a low cut sums its cascade into section `base`
// (always 32), a high cut into base + 1, using base + 3 .. base + 7 as the cascade, and places
// the "HPF" or "LPF" handle at `hz`. A slope outside the table counts as no filter; a base
// that leaves no room for the cascade is ignored.
void BuildHpLpCurve(Plot& plot, bool lowCut, int slope, double hz, int base = kSectionLowCut);

// A channel's low-cut or high-cut filter from the model's record (frequency step and slope
// index), then the total. Does not repaint the view.
void BuildCutCurve(Plot& plot, bool lowCut, int slope, int freqStep, int colourIndex);
