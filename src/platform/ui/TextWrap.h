#pragma once
// Where DrawText's word break ends the lines of a paragraph: at blanks, and where Chinese text
// breaks with no blank (between ideographs, after a closing full-width mark, before an opening
// one, between an ideograph and a Latin letter).

#include <vector>

class QFontMetrics;
class QString;

// One line of a paragraph: its characters from Start up to End.
struct TLineSpan {
    int Start = 0;
    int End = 0;
    bool operator==(const TLineSpan&) const = default;
};

// For each character but the last, whether a line may break after it though no blank follows.
std::vector<bool> BreaksWithoutBlank(const QString& text);

// Whether a part of a word too wide for its line may be broken before character i: beside an
// ideograph, never inside a character written as two code units.
bool BreaksWideWordAt(const QString& text, int i);

// Tab stops every eight average characters, as the program's tabbed texts expect.
int TabStopWidth(const QFontMetrics& fm);

// The pixels a line takes; with tabs, a tab moves to the next stop.
int LineAdvance(const QFontMetrics& fm, const QString& text, bool tabs);

// The lines of a paragraph in a box width pixels wide, as many words on each as fit; a word wider
// than the box is broken beside its ideographs, and one without any stays whole on its own line.
std::vector<TLineSpan> WrapGreedy(const QFontMetrics& fm, const QString& text, int width,
                                  bool tabs);

// The lines of a paragraph in a box width pixels wide. A run with no blank in it reads best in
// even lines ("效果" over "音量", not "效果音" over "量"): it is broken at the narrowest width that
// needs no more lines than width does.
std::vector<TLineSpan> WrapParagraph(const QFontMetrics& fm, const QString& text, int width,
                                     bool tabs);
