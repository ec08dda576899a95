#pragma once
// What a picture drew over each strip of its columns, as a fingerprint: every drawing that can
// colour a pixel of a strip mixes its own fingerprint into the strip's, in the order drawn. Two
// pictures of one size whose fingerprints agree on a strip have the same pixels there, so a
// picture drawn again after a small change needs drawing again only over the strips whose
// fingerprints differ.
//
// A drawing's fingerprint must hold everything its pixels depend on (where it lies, its colours,
// its text, its pen), and the columns it is given must cover every pixel it can colour. The
// fingerprints are 64-bit hashes: two different drawings share one with a chance of one in 2^64.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// Builds one drawing's fingerprint from what decides its pixels.
class TPrint {
  public:
    TPrint() = default;
    // Goes on from another print's value.
    explicit TPrint(uint64_t start) : h_(start) {}
    TPrint& Add(uint64_t v);
    TPrint& Add(int v) { return Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    TPrint& Add(unsigned v) { return Add(static_cast<uint64_t>(v)); }
    TPrint& Add(bool v) { return Add(static_cast<uint64_t>(v)); }
    TPrint& Add(double v);
    TPrint& Add(float v) { return Add(static_cast<double>(v)); }
    TPrint& Add(std::string_view text);
    // Not taken as a bool.
    TPrint& Add(const char* text) { return Add(std::string_view(text)); }
    uint64_t Value() const { return h_; }

  private:
    uint64_t h_ = 0x6A09E667F3BCC908ull;
};

class TStripPrints {
  public:
    // Columns per strip.
    static constexpr int kStrip = 8;

    // A picture of `width` columns on which nothing is drawn yet; a width of 0 stands for a
    // picture that is not known, which differs from every other everywhere.
    void Reset(int width);
    int Width() const { return width_; }
    bool Known() const { return width_ > 0; }
    // A drawing that can colour columns first..last (inclusive; the picture's columns only
    // count) and whose pixels `print` decides.
    void Add(int first, int last, uint64_t print);
    void Add(int first, int last, const TPrint& print) { Add(first, last, print.Value()); }
    // A drawing over every column.
    void AddEverywhere(uint64_t print) { Add(0, width_ - 1, print); }
    // The drawings of `other` (a picture of the same width), each strip's as one drawing after
    // those already here.
    void Add(const TStripPrints& other);

    // The runs of columns [left, right) over which the two pictures may differ: every column
    // when either is unknown or their widths differ. Runs are whole strips, widened outwards
    // to multiples of `align` columns (a multiple of kStrip) and merged where they meet.
    std::vector<std::pair<int, int>> Differing(const TStripPrints& other, int align = kStrip) const;

  private:
    int width_ = 0;
    std::vector<uint64_t> prints_;
};
