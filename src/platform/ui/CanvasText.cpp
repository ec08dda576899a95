// Text on the canvas: TextOut, TextRect, measuring and DrawText with its options.
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasFontCache.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/TextWrap.h"

namespace {

// A short text laid out once in one font: its advance and its glyphs. Views that lay the same
// labels on every step of a drag (marker numbers, captions, slider readouts) shaped each text
// twice per step, once to measure it and once to draw it; a laid-out text draws the very same
// pixels in a small share of the time.
struct TLaidOutText {
    QStaticText glyphs;
    int advance = 0;
};

class TLaidOutTexts {
  public:
    const TLaidOutText& Get(const QFont& font, const QString& text) {
        auto& texts = byFont_[font];
        auto it = texts.find(text);
        if (it != texts.end()) return *it;
        // Numbers that change at every step (a frequency being dragged) would fill it for good.
        if (++count_ > kMostTexts) {
            byFont_.clear();
            count_ = 1;
            return Get(font, text);
        }
        TLaidOutText laid;
        laid.glyphs = QStaticText(text);
        laid.glyphs.setTextFormat(Qt::PlainText);
        laid.glyphs.setPerformanceHint(QStaticText::AggressiveCaching);
        laid.glyphs.prepare(QTransform(), font);
        laid.advance = QFontMetrics(font).horizontalAdvance(text);
        return *texts.insert(text, std::move(laid));
    }

  private:
    // Only short texts come here (Cacheable), and one laid out takes some 1.5 KB whatever the
    // font's size: the texts hold a few megabytes at most.
    static constexpr int kMostTexts = 4096;
    QHash<QFont, QHash<QString, TLaidOutText>> byFont_;
    int count_ = 0;
};

// Per thread: a picture may be drawn off the interface thread.
TLaidOutTexts& LaidOutTexts() {
    static thread_local TLaidOutTexts texts;
    return texts;
}

// Plain single-line text in a font without lines, under a painter that at most moves it: what
// the cache serves.
bool Cacheable(const QPainter& p, const QFont& font, const QString& text) {
    return text.size() <= 64 && !text.contains('\t') && !font.underline() && !font.strikeOut() &&
           !font.overline() && p.transform().type() <= QTransform::TxTranslate;
}

struct Line {
    QString text;
    int underline = -1;
};

int MeasureLine(const QFontMetrics& fm, const QString& text, bool tabs) {
    return LineAdvance(fm, text, tabs);
}

// Tells a watcher of the lines that lose their ends or their lower part to the clip; a single
// line may dip into the box's edge by a little of its own leading without losing ink.
void ReportCutLines(const std::vector<Line>& lines, const QFontMetrics& fm, const TRect& rect,
                    int total, bool tabs) {
    for (const Line& line : lines) {
        const int w = MeasureLine(fm, line.text, tabs);
        if (w > rect.Width()) ReportCutText(line.text, w, rect.Width());
    }
    const int slack = lines.size() == 1 ? fm.height() / 4 : 0;
    if (!lines.empty() && total > rect.Height() + slack)
        ReportCutText(lines.back().text, total, rect.Height());
}

// "&x" underlines x, "&&" shows one "&", a lone "&" at the end shows nothing.
Line ProcessPrefix(const QString& text, bool hide) {
    Line line;
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == '&') {
            if (i + 1 >= text.size()) break;
            if (text[i + 1] == '&') {
                line.text += '&';
                ++i;
                continue;
            }
            if (!hide && line.underline < 0) line.underline = int(line.text.size());
            continue;
        }
        line.text += c;
    }
    return line;
}

// Shortens a line to fit width with "..." by the ellipsis option in flags.
void Ellipsize(const QFontMetrics& fm, Line& line, int width, unsigned flags, bool tabs) {
    if (MeasureLine(fm, line.text, tabs) <= width) return;
    const QString dots = "...";
    QString t = line.text;
    if (flags & DT_PATH_ELLIPSIS) {
        int sep = int(std::max(t.lastIndexOf('\\'), t.lastIndexOf('/')));
        if (sep > 0) {
            QString tail = t.mid(sep);
            QString head = t.left(sep);
            while (!head.isEmpty() && MeasureLine(fm, head + dots + tail, tabs) > width)
                head.chop(1);
            line.text = head + dots + tail;
            if (line.underline >= head.size()) line.underline = -1;
            return;
        }
    }
    if (flags & DT_WORD_ELLIPSIS) {
        while (t.contains(' ') && MeasureLine(fm, t + dots, tabs) > width)
            t = t.left(t.lastIndexOf(' '));
        if (MeasureLine(fm, t + dots, tabs) <= width) {
            line.text = t + dots;
            if (line.underline >= t.size()) line.underline = -1;
            return;
        }
        t = line.text;
    }
    while (!t.isEmpty() && MeasureLine(fm, t + dots, tabs) > width) t.chop(1);
    line.text = t + dots;
    if (line.underline >= t.size()) line.underline = -1;
}

// Breaks one paragraph so each line fits width; the underlined character keeps its mark on the
// line it lands on.
std::vector<Line> WrapParagraph(const QFontMetrics& fm, const Line& para, int width, bool tabs) {
    std::vector<Line> out;
    for (const TLineSpan& span : ::WrapParagraph(fm, para.text, width, tabs)) {
        Line line{para.text.mid(span.Start, span.End - span.Start), -1};
        if (para.underline >= span.Start && para.underline < span.End)
            line.underline = para.underline - span.Start;
        out.push_back(std::move(line));
    }
    return out;
}

// A paragraph with no blank that wraps between its ideographs into lines that each fit the box,
// all of them within its height.
bool WrapsWithin(const QFontMetrics& fm, const Line& para, const TRect& rect, bool tabs) {
    if (para.text.contains(' ')) return false;
    const std::vector<Line> lines = WrapParagraph(fm, para, rect.Width(), tabs);
    if (lines.size() < 2 || fm.height() * int(lines.size()) > rect.Height()) return false;
    for (const Line& line : lines)
        if (MeasureLine(fm, line.text, tabs) > rect.Width()) return false;
    return true;
}

// Hand-drawn glyphs of the symbol face the layer does not have.
void DrawMarlettGlyph(QPainter& p, const QRect& box, QChar ch, const QColor& color) {
    p.save();
    p.setPen(QPen(color, 0));
    p.setBrush(color);
    int s = std::min(box.width(), box.height());
    int cx = box.left() + box.width() / 2, cy = box.top() + box.height() / 2;
    int h = std::max(2, s / 4);
    switch (ch.unicode()) {
        case 'r': {  // close cross: two lines
            QPen pen(color, std::max(1, s / 8));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(cx - h, cy - h, cx + h, cy + h);
            p.drawLine(cx - h, cy + h, cx + h, cy - h);
            break;
        }
        case 'a': {  // check mark
            QPen pen(color, std::max(1, s / 8));
            p.setPen(pen);
            p.drawLine(cx - h, cy, cx - h / 2, cy + h / 2);
            p.drawLine(cx - h / 2, cy + h / 2, cx + h, cy - h);
            break;
        }
        case '3':
        case '4':
        case '5':
        case '6': {  // arrows left, right, up, down
            QPolygon t;
            if (ch == '3')
                t << QPoint(cx - h / 2, cy) << QPoint(cx + h / 2, cy - h)
                  << QPoint(cx + h / 2, cy + h);
            if (ch == '4')
                t << QPoint(cx + h / 2, cy) << QPoint(cx - h / 2, cy - h)
                  << QPoint(cx - h / 2, cy + h);
            if (ch == '5')
                t << QPoint(cx, cy - h / 2) << QPoint(cx - h, cy + h / 2)
                  << QPoint(cx + h, cy + h / 2);
            if (ch == '6')
                t << QPoint(cx, cy + h / 2) << QPoint(cx - h, cy - h / 2)
                  << QPoint(cx + h, cy - h / 2);
            p.drawPolygon(t);
            break;
        }
        default:
            break;
    }
    p.restore();
}

}  // namespace

int TCanvas::TextWidth(const std::string& text) const {
    QFontMetrics fm(CurrentQFont());
    return fm.horizontalAdvance(QString::fromStdString(text));
}

int TCanvas::TextHeight(const std::string& text) const {
    (void)text;
    QFontMetrics fm(CurrentQFont());
    return fm.height();
}

TSize TCanvas::TextExtent(const std::string& text) const {
    return {TextWidth(text), TextHeight(text)};
}

void TCanvas::DrawTextRun(QPainter& p, int x, int y, const QString& text, int underline,
                          bool opaque) {
    const QFont& qf = CurrentQFont();
    QFontMetrics fm(qf);
    bool tabs = text.contains('\t');
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Measuring lays the text out once more: only an opaque background needs the width.
    if (opaque)
        p.fillRect(QRect(x, y, MeasureLine(fm, text, tabs), fm.height()), DeviceColor(BkColor()));
    QColor color = DeviceColor(font_.Color());
    if (IsHandDrawnSymbolFace(font_.Name())) {
        int cell = fm.height();
        for (int i = 0; i < text.size(); ++i)
            DrawMarlettGlyph(p, QRect(x + i * cell, y, cell, cell), text[i], color);
        return;
    }
    p.setFont(qf);
    p.setPen(color);
    p.setBackgroundMode(Qt::TransparentMode);
    // Asked only where used: a laid-out text is placed by its top, and the font's ascent is a
    // look-up through its engines at every call.
    const bool laidOut = !tabs && Cacheable(p, qf, text);
    const int baseline = laidOut && underline < 0 ? y : y + fm.ascent();
    if (laidOut) {
        p.drawStaticText(QPoint(x, y), LaidOutTexts().Get(qf, text).glyphs);
    } else if (!tabs) {
        p.drawText(QPoint(x, baseline), text);
    } else {
        int tab = TabStopWidth(fm), cx = 0;
        const auto parts = text.split('\t');
        for (int i = 0; i < parts.size(); ++i) {
            p.drawText(QPoint(x + cx, baseline), parts[i]);
            cx += fm.horizontalAdvance(parts[i]);
            if (i + 1 < parts.size()) cx = (cx / tab + 1) * tab;
        }
    }
    if (underline >= 0 && underline < text.size()) {
        int ux = x + MeasureLine(fm, text.left(underline), tabs);
        int uw = std::max(1, fm.horizontalAdvance(text.mid(underline, 1)));
        p.fillRect(QRect(ux, baseline + std::max(1, fm.underlinePos()), uw, 1), color);
    }
}

int TCanvas::DrawAlignedText(QPainter& p, int x, int y, const QString& s, bool opaque) {
    const QFont& qf = CurrentQFont();
    QFontMetrics fm(qf);
    const int w = font_.Orientation() == 0 && Cacheable(p, qf, s)
                      ? LaidOutTexts().Get(qf, s).advance
                      : fm.horizontalAdvance(s);
    int dx = 0, dy = 0;
    if ((textAlign_ & TA_CENTER) == TA_CENTER) {
        dx = -w / 2;
    } else if (textAlign_ & TA_RIGHT) {
        dx = -w;
    }
    if ((textAlign_ & TA_BASELINE) == TA_BASELINE) {
        dy = -fm.ascent();
    } else if (textAlign_ & TA_BOTTOM) {
        dy = -fm.height();
    }
    if (font_.Orientation() != 0) {
        // Alignment applies along the rotated baseline, about the reference point.
        p.save();
        p.translate(x, y);
        p.rotate(-font_.Orientation() / 10.0);
        DrawTextRun(p, dx, dy, s, -1, opaque);
        p.restore();
    } else {
        DrawTextRun(p, x + dx, y + dy, s, -1, opaque);
    }
    return w;
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    QString s = QString::fromStdString(text);
    QPainter* p = Painter();
    int w = p ? DrawAlignedText(*p, x, y, s, BkMode() == OPAQUE)
              : QFontMetrics(CurrentQFont()).horizontalAdvance(s);
    penPos_ = {x + w, y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    QPainter* p = Painter();
    if (!p) return;
    p->save();
    p->setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()), Qt::IntersectClip);
    if (brush_.Style() != bsClear)
        p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), DeviceColor(brush_.Color()));
    DrawAlignedText(*p, x, y, QString::fromStdString(text), false);
    p->restore();
}

int TCanvas::DrawText(const std::string& text, TRect& rect, unsigned flags) {
    QFontMetrics fm(CurrentQFont());
    const bool tabs = flags & DT_EXPANDTABS;
    const bool single = flags & DT_SINGLELINE;
    QString s = QString::fromStdString(text);

    std::vector<Line> paragraphs;
    if (single) {
        s.replace("\r\n", " ");
        s.replace('\r', ' ');
        s.replace('\n', ' ');
        paragraphs.push_back({s, -1});
    } else {
        s.replace("\r\n", "\n");
        s.replace('\r', '\n');
        for (const QString& part : s.split('\n')) paragraphs.push_back({part, -1});
    }
    if (!(flags & DT_NOPREFIX))
        for (auto& para : paragraphs) para = ProcessPrefix(para.text, flags & DT_HIDEPREFIX);
    if (!tabs)
        for (auto& para : paragraphs) para.text.replace('\t', ' ');

    int width = rect.Width();
    // A line too wide for its box, with no space to wrap at, is drawn condensed; the cached
    // font is swapped for this call only, so the canvas's own font stays as the caller set it.
    // Ideographs wrap instead when a box of fixed size holds their lines (a two-line title); a
    // text measured for its box first (a button's caption) stays on one line.
    std::optional<QFont> restore;
    const bool wraps = (flags & DT_FITWIDTH) && (flags & DT_WORDBREAK) && !single &&
                       !(flags & DT_CALCRECT) && paragraphs.size() == 1 &&
                       WrapsWithin(fm, paragraphs.front(), rect, tabs);
    if ((flags & DT_FITWIDTH) && paragraphs.size() == 1 && width > 0 && font_.Orientation() == 0 &&
        !wraps && (single || !(flags & DT_WORDBREAK) || !paragraphs.front().text.contains(' ')) &&
        MeasureLine(fm, paragraphs.front().text, tabs) > width) {
        restore = CurrentQFont();
        fontCache_->qfont = FontFittingWidth(*restore, paragraphs.front().text, width);
        fm = QFontMetrics(fontCache_->qfont);
    }
    std::vector<Line> lines;
    for (auto& para : paragraphs) {
        // A condensed line is the one-line fit: it is not broken again.
        if ((flags & DT_WORDBREAK) && !single && !restore) {
            auto wrapped = WrapParagraph(fm, para, std::max(0, width), tabs);
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        } else {
            lines.push_back(para);
        }
    }
    const int lineHeight = fm.height();
    const int total = lineHeight * int(lines.size());
    if (!(flags & (DT_CALCRECT | DT_NOCLIP)) && font_.Orientation() == 0)
        ReportCutLines(lines, fm, rect, total, tabs);
    if (flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
        for (auto& line : lines) Ellipsize(fm, line, std::max(0, width), flags, tabs);

    int widest = 0;
    for (auto& line : lines) widest = std::max(widest, MeasureLine(fm, line.text, tabs));

    if (flags & DT_CALCRECT) {
        if (restore) fontCache_->qfont = *restore;
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + total;
        return total;
    }

    int top = rect.Top;
    if (single && (flags & DT_VCENTER)) {
        top = (rect.Top + rect.Bottom - total) / 2;
    } else if (single && (flags & DT_BOTTOM)) {
        top = rect.Bottom - total;
    }
    QPainter* p = Painter();
    if (p) {
        p->save();
        if (!(flags & DT_NOCLIP))
            p->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()),
                           Qt::IntersectClip);
        bool opaque = BkMode() == OPAQUE;
        int y = top;
        for (auto& line : lines) {
            int w = MeasureLine(fm, line.text, tabs);
            int x = rect.Left;
            if (flags & DT_CENTER) {
                x = (rect.Left + rect.Right - w) / 2;
            } else if (flags & DT_RIGHT) {
                x = rect.Right - w;
            }
            if (font_.Orientation() != 0) {
                p->save();
                p->translate(x, y);
                p->rotate(-font_.Orientation() / 10.0);
                DrawTextRun(*p, 0, 0, line.text, line.underline, opaque);
                p->restore();
            } else {
                DrawTextRun(*p, x, y, line.text, line.underline, opaque);
            }
            y += lineHeight;
        }
        p->restore();
    }
    if (restore) fontCache_->qfont = *restore;
    return top - rect.Top + total;
}

std::string StripPrefix(const std::string& text, int* underlineIndex) {
    Line line = ProcessPrefix(QString::fromStdString(text), false);
    if (underlineIndex) *underlineIndex = line.underline;
    return line.text.toStdString();
}
