/*
 * Lays out the rich edit's document, which is paragraphs of formatted runs, and draws it on the
 * screen or the printer. It also gives those paragraphs a string-list view. LayoutRtf measures
 * every word with its run's font, wraps the words into lines and fixes each piece's x and each
 * line's top and ascent. DrawRtfLines then draws any range of those lines, and Paint and Print
 * both go through this pair. TRichEditStrings changes the document through its edit and calls
 * DocumentChanged after every change. Text attributes keep the font size in half points.
 */
#include "controls/gdiplus/RichEdit.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Printers.h"
#include "platform/ui/TypInfo.h"

// ---- Layout and drawing ---------------------------------------------------------------------

namespace {

// Splits text after each space, so lines can break between words.
std::vector<std::string> Words(const std::string& text) {
    // The space stays on the end of the word before it, so "ab cd" gives "ab " and "cd". Joining
    // the words gives back the text, and empty text gives no words.
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        size_t sp = text.find(' ', start);
        size_t end = sp == std::string::npos ? text.size() : sp + 1;
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

// Converts twips at 1440 per inch and truncates. The product is 64-bit so large twips at a high
// ppi do not overflow; for example, 720 twips at 96 ppi is 48 pixels.
int TwipsToPixels(int twips, int ppi) { return int(int64_t(twips) * ppi / 1440); }

}  // namespace

TFont RtfRunFont(const TRtfRun& r, int pixelsPerInch) {
    TFont f;
    // A run with no font name is drawn in Times New Roman.
    f.SetName(r.FontName.empty() ? std::string("Times New Roman") : r.FontName);
    // Half points divided by 144 and multiplied by ppi gives pixels: 24 half points at 96 ppi is
    // 16. The height is negative so the font is chosen by character height.
    f.SetHeight(-int(std::lround(r.HalfPoints * double(pixelsPerInch) / 144.0)));
    TFontStyles s = 0;
    if (r.Bold) s |= fsBold;
    if (r.Italic) s |= fsItalic;
    if (r.Underline) s |= fsUnderline;
    f.SetStyle(s);
    f.SetColor(r.Color);
    return f;
}

std::vector<TRtfLine> LayoutRtf(TCanvas* canvas, const TRtfDocument& doc, int width, bool wordWrap,
                                int ppi) {
    std::vector<TRtfLine> out;
    int y = 0;
    for (const TRtfParagraph& para : doc.Paragraphs) {
        y += TwipsToPixels(para.SpaceBefore, ppi);
        const int indent = TwipsToPixels(para.LeftIndent, ppi);
        // Kept at least 1 so that an indent wider than the page still leaves a positive width to
        // wrap in.
        const int avail = std::max(1, width - indent);
        struct Piece {
            const TRtfRun* Run;
            std::string Text;
            int Width;
        };
        struct Line {
            std::vector<Piece> Pieces;
            int Width = 0;
        };
        // Starts with one empty line, so a paragraph with no runs still yields a line, sized by
        // its mark.
        std::vector<Line> lines(1);
        for (const TRtfRun& run : para.Runs) {
            canvas->SetFont(RtfRunFont(run, ppi));
            for (const std::string& w :
                 wordWrap ? Words(run.Text) : std::vector<std::string>{run.Text}) {
                const int tw = canvas->TextWidth(w);
                // A break happens only once the line has some width, so a word wider than avail
                // sits alone on its line. With avail 100, a line of 80 and a word of 30, the word
                // starts a new line.
                if (wordWrap && lines.back().Width > 0 && lines.back().Width + tw > avail)
                    lines.emplace_back();
                Line& line = lines.back();
                // Words from the same run on the same line join into one piece, so each piece
                // needs only one font switch and one TextOut.
                if (!line.Pieces.empty() && line.Pieces.back().Run == &run) {
                    line.Pieces.back().Text += w;
                    line.Pieces.back().Width += tw;
                } else {
                    line.Pieces.push_back({&run, w, tw});
                }
                line.Width += tw;
            }
        }
        for (const Line& line : lines) {
            TTextMetric m{};
            // An empty line takes its height from the paragraph mark's font, so blank paragraphs
            // keep their height.
            if (line.Pieces.empty()) m = GetTextMetrics(RtfRunFont(para.Mark, ppi));
            for (const Piece& p : line.Pieces) {
                const TTextMetric pm = GetTextMetrics(RtfRunFont(*p.Run, ppi));
                m.Ascent = std::max(m.Ascent, pm.Ascent);
                m.Descent = std::max(m.Descent, pm.Descent);
            }
            int x = indent;
            // Right alignment measures from the full width but never goes left of the indent.
            if (para.Align == TRtfAlign::Right) x = std::max(x, width - line.Width);
            // Centres within avail after the indent: with indent 10, avail 90 and a line of 50, x
            // is 30.
            if (para.Align == TRtfAlign::Center) x += std::max(0, (avail - line.Width) / 2);
            // The line's height is the largest ascent plus the largest descent of its pieces, and
            // its top is the running y.
            TRtfLine l{{}, y, m.Ascent, m.Ascent + m.Descent};
            for (const Piece& p : line.Pieces) {
                l.Pieces.push_back({p.Run, p.Text, x});
                x += p.Width;
            }
            out.push_back(std::move(l));
            y += m.Ascent + m.Descent;
        }
        // The space after a paragraph belongs to its last line.
        const int after = TwipsToPixels(para.SpaceAfter, ppi);
        // out is not empty here, because every paragraph pushes at least one line.
        out.back().Height += after;
        y += after;
    }
    return out;
}

int RtfLinesHeight(const std::vector<TRtfLine>& lines) {
    // The lines are in order of increasing Top, so the last line's bottom is the height of the
    // whole document.
    return lines.empty() ? 0 : lines.back().Top + lines.back().Height;
}

void DrawRtfLines(TCanvas* canvas, const std::vector<TRtfLine>& lines, size_t first, size_t last,
                  int left, int top, int ppi) {
    // Baseline alignment lets pieces in different fonts share one baseline at Top plus Ascent, and
    // the clear brush leaves the background undrawn.
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBkMode(TRANSPARENT);
    canvas->SetTextAlign(TA_LEFT | TA_BASELINE);
    // last is clamped to the line count, so a range that runs past the end is cut short.
    for (size_t i = first; i < last && i < lines.size(); ++i) {
        const TRtfLine& line = lines[i];
        for (const TRtfLinePiece& p : line.Pieces) {
            canvas->SetFont(RtfRunFont(*p.Run, ppi));
            canvas->TextOut(left + p.X, top + line.Top + line.Ascent, p.Text);
        }
    }
    // Puts back top alignment for later drawing on the same canvas.
    canvas->SetTextAlign(TA_LEFT | TA_TOP);
}

// ---- Text attributes ------------------------------------------------------------------------

void TTextAttributes::SetSize(double points) {
    // Rounds to half points and clamps the size to 1 through 500 points, so 10.5 points is stored
    // as 21.
    format_.HalfPoints = std::clamp(int(std::lround(points * 2)), 2, 1000);
}

TFontStyles TTextAttributes::Style() const {
    TFontStyles s = 0;
    if (format_.Bold) s |= fsBold;
    if (format_.Italic) s |= fsItalic;
    if (format_.Underline) s |= fsUnderline;
    return s;
}

void TTextAttributes::SetStyle(TFontStyles v) {
    format_.Bold = (v & fsBold) != 0;
    format_.Italic = (v & fsItalic) != 0;
    format_.Underline = (v & fsUnderline) != 0;
}

void TTextAttributes::Assign(const TPersistent& source) {
    const auto* o = dynamic_cast<const TTextAttributes*>(&source);
    // Sources that are not text attributes fall back to the base class's Assign.
    if (!o) return TPersistent::Assign(source);
    format_ = o->format_;
}

// ---- Lines ----------------------------------------------------------------------------------

int TRichEditStrings::Count() const { return int(edit_->Document().Paragraphs.size()); }

std::string TRichEditStrings::Strings(int index) const {
    const auto& paras = edit_->Document().Paragraphs;
    // An out-of-range index gives an empty string.
    if (index < 0 || index >= int(paras.size())) return {};
    std::string s;
    for (const TRtfRun& r : paras[index].Runs) s += r.Text;
    return s;
}

namespace {

// The lines of text: CR LF, CR and LF each end one.
std::vector<std::string> SplitLines(const std::string& text) {
    // Starts with one empty line, so empty text gives [""] and "a\n" gives ["a", ""].
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is taken as a single break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

void AddParagraphs(TRtfDocument& doc, const std::string& text, const TRtfRun& format,
                   bool dropLastEmpty) {
    std::vector<std::string> lines = SplitLines(text);
    // Drops the empty line left after a final line break, so that a loaded file ending in a
    // newline gets no extra blank paragraph.
    if (dropLastEmpty && lines.size() > 1 && lines.back().empty()) lines.pop_back();
    for (const std::string& l : lines) {
        TRtfParagraph p;
        p.Mark = format;
        // An empty line gets no run, but its mark still carries the format.
        if (!l.empty()) {
            p.Runs.push_back(format);
            p.Runs.back().Text = l;
        }
        doc.Paragraphs.push_back(std::move(p));
    }
}

}  // namespace

void TRichEditStrings::Add(const std::string& text) {
    // New paragraphs take the selection's format. Its text is cleared so that only the formatting
    // is copied.
    TRtfRun format = edit_->SelAttributes()->Format();
    format.Text.clear();
    AddParagraphs(edit_->Document(), text, format, false);
    edit_->DocumentChanged();
}

void TRichEditStrings::Clear() {
    edit_->Document().Paragraphs.clear();
    edit_->DocumentChanged();
}

std::string TRichEditStrings::Text() const {
    std::string s;
    // Every paragraph ends with CR LF, the last one included.
    for (int i = 0; i < Count(); ++i) s += Strings(i) + "\r\n";
    return s;
}

void TRichEditStrings::LoadFromStream(const std::vector<uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    // rfind at position 0 tests for the "{\rtf" prefix. Plain-text mode always loads the bytes as
    // text.
    if (!edit_->PlainText() && text.rfind("{\\rtf", 0) == 0) {
        edit_->Document() = ReadRtf(text);
    } else {
        edit_->Document() = TRtfDocument{};
        TRtfRun format = edit_->DefAttributes()->Format();
        format.Text.clear();
        // Empty text leaves a document with no paragraphs.
        if (!text.empty()) AddParagraphs(edit_->Document(), text, format, true);
    }
    edit_->DocumentChanged();
}

void TRichEditStrings::SaveToStream(std::vector<uint8_t>& bytes) const {
    const std::string s = edit_->PlainText() ? Text() : WriteRtf(edit_->Document());
    bytes.assign(s.begin(), s.end());
}

// ---- The rich edit --------------------------------------------------------------------------

const TClassInfo& TRichEdit::StaticClassInfo() {
    // Built once and registers the PlainText property (default false) and the WordWrap property
    // (default true) on top of TCustomControl.
    static const TClassInfo info =
        TClassBuilder<TRichEdit>("TRichEdit")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Bool("PlainText", &TRichEdit::PlainText, &TRichEdit::SetPlainText, false)
            .Bool("WordWrap", &TRichEdit::WordWrap, &TRichEdit::SetWordWrap, true)
            .Build();
    return info;
}
const TClassInfo& TRichEdit::ClassInfo() const { return StaticClassInfo(); }

TRichEdit::TRichEdit(TComponent* owner) : TCustomControl(owner) {
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
}

TRichEdit::~TRichEdit() = default;

void TRichEdit::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    Invalidate();
}

void TRichEdit::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(ClientRect());
    const int ppi = kScreenPixelsPerInch;
    // Lays out 2 pixels narrower than the control and draws at (1, 1), leaving a one-pixel margin
    // on each side.
    const auto lines = LayoutRtf(c, document_, std::max(1, Width() - 2), wordWrap_, ppi);
    DrawRtfLines(c, lines, 0, lines.size(), 1, 1, ppi);
}

void TRichEdit::Print(const std::string& caption) {
    TPrinter& printer = Printer();
    printer.SetTitle(caption);
    printer.BeginDoc();
    try {
        TCanvas* c = printer.Canvas();
        const int ppi = printer.PixelsPerInch();
        const int pageHeight = printer.PageHeight();
        // Printing always wraps, at the printer's page width.
        const auto lines = LayoutRtf(c, document_, printer.PageWidth(), true, ppi);
        // Whole lines per page: a line that would cross the bottom starts the next page.
        size_t first = 0;
        while (first < lines.size()) {
            // Drawing with a top of minus pageTop puts the page's first line at y 0.
            const int pageTop = lines[first].Top;
            // last starts after first, so a line taller than a page is still printed on its own
            // page and the loop always moves forward.
            size_t last = first + 1;
            while (last < lines.size() &&
                   lines[last].Top + lines[last].Height - pageTop <= pageHeight)
                ++last;
            DrawRtfLines(c, lines, first, last, 0, -pageTop, ppi);
            first = last;
            // A new page is started only when lines remain.
            if (first < lines.size()) printer.NewPage();
        }
        printer.EndDoc();
    } catch (...) {
        printer.Abort();
        throw;
    }
}
