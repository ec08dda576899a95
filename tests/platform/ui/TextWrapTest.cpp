// Where DrawText's word break ends its lines: the lines found by searching what a line can hold
// are those of measuring every word on from the line's start, in every script and at every width.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/Graphics.h"
#include "platform/ui/TextWrap.h"

namespace {

QFont WrapFace(int pixels) {
    TFont f;
    f.SetName("Tahoma");
    f.SetHeight(-pixels);
    return ToQFont(f);
}

// The lines as measuring each word from the line's start gives them: every word that still fits
// joins the line, and the part of a word too wide for any line is broken after as many
// characters as fit, beside an ideograph.
std::vector<TLineSpan> PlainGreedy(const QFontMetrics& fm, const QString& s, int width, bool tabs) {
    const std::vector<bool> breaks = BreaksWithoutBlank(s);
    const int n = int(s.size());
    auto measure = [&](int from, int to) { return LineAdvance(fm, s.mid(from, to - from), tabs); };
    auto wordEnd = [&](int pos) {
        int end = pos;
        while (end < n && s[end] != ' ') {
            ++end;
            if (end < n && breaks[end - 1]) break;
        }
        return end;
    };
    std::vector<TLineSpan> out;
    int start = 0;
    while (start <= n) {
        int lineEnd = start, next = n + 1, pos = start;
        bool any = false;
        while (pos <= n) {
            const int end = wordEnd(pos);
            const bool fits = measure(start, end) <= width;
            if (any && !fits) {
                next = pos;
                break;
            }
            if (!any && !fits) {
                int split = end;
                for (int i = start + 1; i < end; ++i) {
                    if (!BreaksWideWordAt(s, i)) continue;
                    if (split != end && measure(start, i) > width) break;
                    split = i;
                }
                if (split < end) {
                    lineEnd = next = split;
                    break;
                }
            }
            any = true;
            lineEnd = end;
            if (end >= n) break;
            pos = end;
            while (pos < n && s[pos] == ' ') ++pos;
            if (pos >= n) break;
        }
        out.push_back({start, lineEnd});
        if (next > n) break;
        start = next;
    }
    return out;
}

// Even lines as the width search finds them with the lines above at each width it tries.
std::vector<TLineSpan> PlainParagraph(const QFontMetrics& fm, const QString& s, int width,
                                      bool tabs) {
    const std::vector<TLineSpan> lines = PlainGreedy(fm, s, width, tabs);
    if (lines.size() < 2 || s.contains(' ')) return lines;
    int lo = 1, hi = width;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (PlainGreedy(fm, s, mid, tabs).size() <= lines.size())
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo < width ? PlainGreedy(fm, s, lo, tabs) : lines;
}

std::string Shown(const QString& s, const std::vector<TLineSpan>& lines) {
    std::string out;
    for (const TLineSpan& l : lines)
        out += "[" + s.mid(l.Start, l.End - l.Start).toStdString() + "]";
    return out;
}

QString Repeat(const QString& unit, int times) {
    QString out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

TEST(TextWrap, LinesAreThoseOfMeasuringEveryWordFromTheLineStart) {
    struct Case {
        QString text;
        bool tabs;
    } const kTexts[] = {
        {"", false},
        {"  blanks before and after  ", false},
        {"Reverb Time", false},
        {"HighShelf", false},
        {QString::fromUtf8("效果，音量。"), false},
        {QString::fromUtf8("“引号”测试一下"), false},
        {QString::fromUtf8("AB（测试）CD"), false},
        {QString::fromUtf8("设置：Mic 1"), false},
        {QString::fromUtf8("音量Volume"), false},
        {QString::fromUtf8("“Quoted”“Text”"), false},
        {QString::fromUtf8("don’t say “no” twice"), false},
        {QString::fromUtf8("Echo“效果”）（音量》《1"), false},
        {QString::fromUtf8("（（效果））、。「音」『量』"), false},
        {QString::fromUtf8("한국어 텍스트와 かな カナ"), false},
        {QString::fromUtf8("𠀀效𠀀效e\u0301\u0301效👍🏽效"), false},
        {QString::fromUtf8("Tab\t效果\tEcho 1\t2"), true},
        {Repeat(QString::fromUtf8("a效"), 150), false},
        {Repeat(QString::fromUtf8("1效"), 150), false},
        {Repeat(QString::fromUtf8("效，"), 100), false},
        {Repeat("x", 120) + QString::fromUtf8("效") + Repeat("9", 60) + QString::fromUtf8("音量"),
         false},
        {Repeat(QString::fromUtf8("Mic 效果（Echo）音量 "), 12), false},
        {Repeat(QString::fromUtf8("测"), 40) + " " + Repeat("Long", 30), false},
        // One run whose lines differ much in length, so where the line before broke is a poor
        // guess for the next.
        {Repeat(QString::fromUtf8("效"), 3) + Repeat("W", 25) +
             Repeat(QString::fromUtf8("效"), 30) + Repeat("i", 50) + QString::fromUtf8("效") +
             Repeat("m", 7) + Repeat(QString::fromUtf8("1效"), 20),
         false},
    };
    const int kWidths[] = {0, 1, 6, 11, 12, 22, 30, 36, 44, 60, 97, 250, 1000};
    for (int pixels : {11, 16}) {
        const QFontMetrics fm(WrapFace(pixels));
        for (const Case& c : kTexts) {
            for (int width : kWidths) {
                const std::string what = c.text.left(40).toStdString() + " at " +
                                         std::to_string(width) + " px, " + std::to_string(pixels) +
                                         " px face";
                const auto plain = PlainGreedy(fm, c.text, width, c.tabs);
                EXPECT_EQ(Shown(c.text, WrapGreedy(fm, c.text, width, c.tabs)),
                          Shown(c.text, plain))
                    << what;
                EXPECT_EQ(Shown(c.text, WrapParagraph(fm, c.text, width, c.tabs)),
                          Shown(c.text, PlainParagraph(fm, c.text, width, c.tabs)))
                    << what;
            }
        }
    }
}

}  // namespace
