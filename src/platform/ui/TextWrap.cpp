// Line breaking for DrawText's word break: where a paragraph may break, and its lines at a width.
#include "platform/ui/TextWrap.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

// Characters written with no blank between them, any two of which a line may break between,
// as the Chinese texts are: the CJK ideographs, kana and Hangul syllables.
bool IsIdeograph(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) ||
           (u >= 0xF900 && u <= 0xFAFF);
}

// Marks a line may not begin with: they stay with the character before them.
bool IsClosingMark(QChar c) {
    static const QString kMarks = QStringLiteral(u"，。、；：？！）」』”’】》〉〕〗］｝");
    return kMarks.contains(c);
}

// Marks a line may not end with: they stay with the character after them.
bool IsOpeningMark(QChar c) {
    static const QString kMarks = QStringLiteral(u"（「『“‘【《〈〔〖［｛");
    return kMarks.contains(c);
}

bool IsCurlyQuote(QChar c) {
    const char16_t u = c.unicode();
    return u == 0x2018 || u == 0x2019 || u == 0x201C || u == 0x201D;
}

enum class TBreakClass : unsigned char { Other, Ideograph, Latin, Opening, Closing };

TBreakClass ClassOf(QChar c) {
    if (IsIdeograph(c)) return TBreakClass::Ideograph;
    if (c.isLetter() && c.script() == QChar::Script_Latin) return TBreakClass::Latin;
    if (IsOpeningMark(c)) return TBreakClass::Opening;
    if (IsClosingMark(c)) return TBreakClass::Closing;
    return TBreakClass::Other;
}

// How each character of a text takes part in breaking. Curly quotes serve Latin text too
// ("“Quoted”“Text”", "don’t"): there they belong to their word as they always did, and they are
// marks only beside an ideograph.
std::vector<TBreakClass> BreakClasses(const QString& s) {
    const int n = int(s.size());
    std::vector<TBreakClass> out(n);
    for (int i = 0; i < n; ++i) out[i] = ClassOf(s[i]);
    for (int i = 0; i < n; ++i) {
        if (!IsCurlyQuote(s[i])) continue;
        const bool besideIdeograph = (i > 0 && out[i - 1] == TBreakClass::Ideograph) ||
                                     (i + 1 < n && out[i + 1] == TBreakClass::Ideograph);
        if (!besideIdeograph) out[i] = TBreakClass::Other;
    }
    return out;
}

// Whether a line may break between a and b with no blank there, as Chinese text is broken: an
// opening mark never ends a line and a closing one never starts one (so two marks of one side
// stay together), a line may break after a closing mark and before an opening one whatever is
// beside them, between two ideographs, and where ideographs meet Latin letters ("音量" over
// "Volume").
bool BreaksBetween(TBreakClass a, TBreakClass b) {
    using C = TBreakClass;
    if (b == C::Closing || a == C::Opening) return false;
    if (a == C::Closing || b == C::Opening) return true;
    if (a == C::Ideograph) return b == C::Ideograph || b == C::Latin;
    return a == C::Latin && b == C::Ideograph;
}

// Whether a text may be cut before character i to measure what comes before: not inside a
// character written as two code units, nor before a mark that combines with the one before it or
// beside a joiner, where the part would be shaped otherwise than it is in the whole.
bool CutsCleanlyAt(const QString& s, int i) {
    constexpr char16_t kJoiner = 0x200D;
    const QChar c = s[i];
    return !c.isLowSurrogate() && !c.isMark() && c.unicode() != kJoiner &&
           s[i - 1].unicode() != kJoiner;
}

// The largest index in [lo, hi) at which holds(index) is true, given that it holds at lo
// (which is not asked; lo may stand for "none") and, past lo, for a leading part of the range
// only. The search starts at
// guess and widens from there, so where lines come out alike it asks about two indices a line.
template <typename Holds>
int LastHolding(int lo, int hi, int guess, Holds holds) {
    int good = lo, bad = hi;
    const int g = std::clamp(guess, lo, hi - 1);
    if (g > lo && !holds(g)) {
        bad = g;
        for (int step = 1;; step *= 2) {
            const int probe = bad - step;
            if (probe <= lo) break;
            if (holds(probe)) {
                good = probe;
                break;
            }
            bad = probe;
        }
    } else {
        good = g;
        for (int step = 1;; step *= 2) {
            const int probe = good + step;
            if (probe >= hi) break;
            if (!holds(probe)) {
                bad = probe;
                break;
            }
            good = probe;
        }
    }
    while (bad - good > 1) {
        const int mid = good + (bad - good) / 2;
        (holds(mid) ? good : bad) = mid;
    }
    return good;
}

// A paragraph prepared for breaking at any width: its words found once. Lines are measured
// as wholes, as they are drawn, but only as far as a line can reach: a text never narrows as
// characters are added to it, so once a part is too wide so is all that holds it, and a line's
// end is found by searching the words or characters it may end at rather than measuring each.
// The lines are those that measuring every word on from a line's start gives, in time that
// follows the text, not the text times its lines.
class TParagraphWrap {
  public:
    TParagraphWrap(const QFontMetrics& fm, const QString& text, bool tabs)
        : fm_(fm), s_(text), tabs_(tabs), n_(int(text.size())) {
        const std::vector<bool> breaks = BreaksWithoutBlank(text);
        // Words as a line reads them from its start: a run of blanks at the paragraph's start
        // belongs to its first line, so it is an empty word there.
        for (int pos = 0;;) {
            int end = pos;
            while (end < n_ && s_[end] != ' ') {
                ++end;
                if (end < n_ && breaks[end - 1]) break;
            }
            words_.push_back({pos, end});
            if (end >= n_) break;
            pos = end;
            while (pos < n_ && s_[pos] == ' ') ++pos;
            if (pos >= n_) break;
        }
    }

    // The lines at width, as many words on each as fit; stops once it has more than `most`.
    std::vector<TLineSpan> Greedy(int width, size_t most) const {
        std::vector<TLineSpan> lines;
        const int words = int(words_.size());
        int k = 0, start = 0;
        // What the line before took: where to look first.
        int moreWords = 0, splitPlace = 0, splitLength = 0;
        while (lines.size() <= most) {
            const int end = words_[k].End;
            int last = k;
            if (end - start > kFirstPrefix) {
                // Where a long word would be broken tells whether it fits at all.
                const TSplit split = SplitLongWord(start, end, width, splitPlace, splitLength);
                if (split.At < end) {
                    lines.push_back({start, split.At});
                    start = split.At;
                    continue;
                }
                if (split.Fits) last = MoreWords(k, start, width, k + moreWords);
            } else {
                // Searched with the first word: the words that fit tell that it does.
                last = MoreWords(k - 1, start, width, k + moreWords);
                if (last < k) {
                    const int split = SplitWideWord(start, end, width);
                    if (split < end) {
                        lines.push_back({start, split});
                        start = split;
                        continue;
                    }
                    last = k;
                }
            }
            moreWords = last - k;
            lines.push_back({start, words_[last].End});
            if (last + 1 >= words) break;
            k = last + 1;
            start = words_[k].Begin;
        }
        return lines;
    }

  private:
    struct Word {
        int Begin;
        int End;
    };

    // Parts up to this many characters are measured whole at once.
    static constexpr int kFirstPrefix = 16;

    // Searches at several widths measure many of the same parts, so each is measured once.
    int Measure(int start, int end) const {
        const auto key = (uint64_t(uint32_t(start)) << 32) | uint32_t(end);
        const auto it = measured_.find(key);
        if (it != measured_.end()) return it->second;
        const int w = LineAdvance(fm_, s_.mid(start, end - start), tabs_);
        measured_.emplace(key, w);
        return w;
    }

    // The end of a part of start..end already wider than width, trying parts that double in
    // length; end when no shorter part is.
    int FirstWidePrefix(int start, int end, int width) const {
        for (int length = kFirstPrefix; length < end - start; length *= 2) {
            int cut = start + length;
            while (cut < end && !CutsCleanlyAt(s_, cut)) ++cut;
            if (cut >= end) break;
            if (Measure(start, cut) > width) return cut;
        }
        return end;
    }

    bool Fits(int start, int end, int width) const {
        return FirstWidePrefix(start, end, width) == end && Measure(start, end) <= width;
    }

    // The last word from `fits` on that fits on a line from start, all before it fitting too;
    // `fits` itself when none after it does.
    int MoreWords(int fits, int start, int width, int guess) const {
        return LastHolding(fits, int(words_.size()), guess,
                           [&](int j) { return Fits(start, words_[j].End, width); });
    }

    // Where the part of a word too wide for its line, from start to end, is broken: after as
    // many characters as fit, at least one, and only beside an ideograph ("果，" in a box one
    // glyph wide shows "果" over "，" rather than losing "，" to the clip); end when the word has
    // no such place ("HighShelf", "don’t").
    int SplitWideWord(int start, int end, int width) const {
        std::vector<int> places;
        for (int i = start + 1; i < end; ++i)
            if (BreaksWideWordAt(s_, i)) places.push_back(i);
        if (places.empty()) return end;
        return places[LastHolding(0, int(places.size()), 0,
                                  [&](int j) { return Measure(start, places[j]) <= width; })];
    }

    struct TSplit {
        int At;     // where the word is broken; its end when it is not
        bool Fits;  // when not: whether it fits whole
    };

    // A word longer than a line is likely to be, broken as SplitWideWord breaks it, looking at
    // its places only as far as a line reaches: first twice as far as the line before (guess
    // and reach say where it was broken), then twice as far again until a place is too wide or
    // the word ends.
    TSplit SplitLongWord(int start, int end, int width, int& guess, int& reach) const {
        std::vector<int> places;
        auto fits = [&](int j) { return Measure(start, places[j]) <= width; };
        int scanned = start + 1;
        int bound = std::min(end, start + std::max(kFirstPrefix, 2 * reach));
        int at = 0, from = guess;
        for (;;) {
            for (; scanned < bound; ++scanned)
                if (BreaksWideWordAt(s_, scanned)) places.push_back(scanned);
            if (places.size() >= 2) {
                at = LastHolding(0, int(places.size()), from, fits);
                // A place past it is too wide, so the whole word is.
                if (at + 1 < int(places.size())) break;
                from = at;
            }
            if (bound >= end) {
                if (Measure(start, end) <= width) return {end, true};
                if (places.empty()) return {end, false};
                break;
            }
            bound = std::min(end, start + 2 * (bound - start));
        }
        guess = at;
        reach = places[at] - start;
        return {places[at], false};
    }

    const QFontMetrics& fm_;
    const QString& s_;
    const bool tabs_;
    const int n_;
    std::vector<Word> words_;
    mutable std::unordered_map<uint64_t, int> measured_;
};

}  // namespace

std::vector<bool> BreaksWithoutBlank(const QString& text) {
    const std::vector<TBreakClass> classes = BreakClasses(text);
    std::vector<bool> out(classes.size(), false);
    for (size_t i = 0; i + 1 < classes.size(); ++i)
        out[i] = BreaksBetween(classes[i], classes[i + 1]);
    return out;
}

bool BreaksWideWordAt(const QString& text, int i) {
    if (i <= 0 || i >= text.size() || text[i].isLowSurrogate()) return false;
    return IsIdeograph(text[i - 1]) || IsIdeograph(text[i]);
}

int TabStopWidth(const QFontMetrics& fm) { return std::max(1, 8 * fm.averageCharWidth()); }

int LineAdvance(const QFontMetrics& fm, const QString& text, bool tabs) {
    if (!tabs || !text.contains('\t')) return fm.horizontalAdvance(text);
    int x = 0;
    const int tab = TabStopWidth(fm);
    const auto parts = text.split('\t');
    for (int i = 0; i < parts.size(); ++i) {
        x += fm.horizontalAdvance(parts[i]);
        if (i + 1 < parts.size()) x = (x / tab + 1) * tab;
    }
    return x;
}

std::vector<TLineSpan> WrapGreedy(const QFontMetrics& fm, const QString& text, int width,
                                  bool tabs) {
    return TParagraphWrap(fm, text, tabs).Greedy(width, std::numeric_limits<size_t>::max());
}

std::vector<TLineSpan> WrapParagraph(const QFontMetrics& fm, const QString& text, int width,
                                     bool tabs) {
    const TParagraphWrap wrap(fm, text, tabs);
    std::vector<TLineSpan> lines = wrap.Greedy(width, std::numeric_limits<size_t>::max());
    if (lines.size() < 2 || text.contains(' ')) return lines;
    // A width that needs more lines is left as soon as it does.
    int lo = 1, hi = width;
    std::vector<TLineSpan> narrowest;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        std::vector<TLineSpan> tried = wrap.Greedy(mid, lines.size());
        if (tried.size() <= lines.size()) {
            hi = mid;
            narrowest = std::move(tried);
        } else {
            lo = mid + 1;
        }
    }
    return lo < width ? narrowest : lines;
}
