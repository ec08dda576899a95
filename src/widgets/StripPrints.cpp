/*
 * Fingerprints drawings and keeps one fingerprint per strip of kStrip columns. TPrint folds values
 * into one 64-bit hash through Mix, and TStripPrints mixes each drawing's hash into every strip
 * its columns touch, in drawing order. Differing compares two pictures strip by strip and turns
 * unequal strips into column runs to redraw. Reset sizes the strips and must come before any Add.
 */
#include "widgets/StripPrints.h"

#include <algorithm>
#include <cstring>

namespace {

// A 64-bit mix in which every input bit reaches every output bit.
uint64_t Mix(uint64_t h, uint64_t v) {
    uint64_t x = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

}  // namespace

TPrint& TPrint::Add(uint64_t v) {
    h_ = Mix(h_, v);
    return *this;
}

TPrint& TPrint::Add(double v) {
    uint64_t bits = 0;
    // Doubles go in by bit pattern, so 0.0 and -0.0 give different prints.
    std::memcpy(&bits, &v, sizeof bits);
    return Add(bits);
}

TPrint& TPrint::Add(std::string_view text) {
    // The length goes in first, so texts that differ only by trailing zero bytes, which pad the
    // last chunk alike, still differ.
    Add(static_cast<uint64_t>(text.size()));
    for (size_t i = 0; i < text.size(); i += 8) {
        uint64_t chunk = 0;
        std::memcpy(&chunk, text.data() + i, std::min<size_t>(8, text.size() - i));
        Add(chunk);
    }
    return *this;
}

void TStripPrints::Reset(int width) {
    width_ = std::max(width, 0);
    // Rounds up: a width of 20 gives 3 strips.
    prints_.assign(static_cast<size_t>((width_ + kStrip - 1) / kStrip), 0);
}

void TStripPrints::Add(int first, int last, uint64_t print) {
    first = std::max(first, 0);
    // A range wholly outside the picture leaves first > last, so nothing is mixed. Width 20,
    // Add(5, 17) mixes into strips 0 to 2.
    last = std::min(last, width_ - 1);
    for (int s = first / kStrip; first <= last && s <= last / kStrip; ++s)
        prints_[static_cast<size_t>(s)] = Mix(prints_[static_cast<size_t>(s)], print);
}

void TStripPrints::Add(const TStripPrints& other) {
    if (other.width_ != width_) {
        // Drawings of another picture cannot be placed: this picture is no longer known.
        Reset(0);
        return;
    }
    for (size_t s = 0; s < prints_.size(); ++s) prints_[s] = Mix(prints_[s], other.prints_[s]);
}

std::vector<std::pair<int, int>> TStripPrints::Differing(const TStripPrints& other,
                                                         int align) const {
    std::vector<std::pair<int, int>> runs;
    // Both widths 0 gives no runs at all.
    if (!Known() || !other.Known() || width_ != other.width_) {
        if (std::max(width_, other.width_) > 0)
            runs.emplace_back(0, std::max(width_, other.width_));
        return runs;
    }
    // Rounded down to a multiple of kStrip, never below it: 20 becomes 16, 3 becomes 8.
    align = std::max(align / kStrip, 1) * kStrip;
    for (size_t s = 0; s < prints_.size(); ++s) {
        if (prints_[s] == other.prints_[s]) continue;
        // Strip 3 with align 16 gives [16, 32), capped at the width.
        const int left = static_cast<int>(s) * kStrip / align * align;
        const int right =
            std::min((static_cast<int>(s) * kStrip + kStrip + align - 1) / align * align, width_);
        // Strips come in rising order, so a run that reaches this one's left edge is the only one
        // to extend.
        if (!runs.empty() && runs.back().second >= left)
            runs.back().second = std::max(runs.back().second, right);
        else
            runs.emplace_back(left, right);
    }
    return runs;
}
