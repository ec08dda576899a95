#include "controls/gdiplus/rtflabel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/FontMetrics.h"

namespace {

// One pixel between the label's edges and the text.
constexpr int kMargin = 1;
constexpr int kTwipsPerPixel = 1440 / kScreenPixelsPerInch;

TFont RunFont(const TRtfRun& r) {
    TFont f;
    f.SetName(r.FontName.empty() ? std::string("Times New Roman") : r.FontName);
    f.SetHeight(-int(std::lround(r.HalfPoints * double(kScreenPixelsPerInch) / 144.0)));
    TFontStyles s = 0;
    if (r.Bold) s |= fsBold;
    if (r.Italic) s |= fsItalic;
    if (r.Underline) s |= fsUnderline;
    f.SetStyle(s);
    f.SetColor(r.Color);
    return f;
}

// A piece of a run that lies on one line.
struct Piece {
    const TRtfRun* Run;
    std::string Text;
    int Width;
};

struct Line {
    std::vector<Piece> Pieces;
    int Width = 0;
};

// Splits text after each space, so lines can break between words.
std::vector<std::string> Words(const std::string& text) {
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

}  // namespace

std::string RichTextBytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = text[i];
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = n > 0 && i + n <= text.size();
        uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; ok && k < n; ++k) {
            const unsigned char cc = text[i + k];
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        out += static_cast<char>(cp & 0xFF);
        i += n;
    }
    return out;
}

const TClassInfo& TRTFLabel::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TRTFLabel>("TRTFLabel")
            .Inherit<TLabel>(TLabel::StaticClassInfo())
            .Creatable()
            .Str("RichText", &TRTFLabel::RichText, &TRTFLabel::SetRichText)
            .Bool("WordWrap", &TRTFLabel::RichWordWrap, &TRTFLabel::SetRichWordWrap, false)
            .Str("Version", &TRTFLabel::Version, &TRTFLabel::SetVersion)
            .Build();
    return info;
}
const TClassInfo& TRTFLabel::ClassInfo() const { return StaticClassInfo(); }

TRTFLabel::TRTFLabel(TComponent* owner) : TLabel(owner) {
    SetAutoSize(false);
    SetColor(clWindow);
    SetCaption("");
}

void TRTFLabel::Loaded() {
    TLabel::Loaded();
    SetCaption("");
}

void TRTFLabel::SetRichText(const std::string& text) {
    if (text == richText_) return;
    richText_ = text;
    document_ = ReadRtf(RichTextBytes(text));
    Invalidate();
}

void TRTFLabel::SetRichWordWrap(bool v) {
    if (v == richWordWrap_) return;
    richWordWrap_ = v;
    Invalidate();
}

void TRTFLabel::EndUpdate() {
    if (updateCount_ <= 0) return;
    if (--updateCount_ == 0) Repaint();
}

void TRTFLabel::Paint() {
    TCanvas* c = Canvas();
    if (!Transparent()) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(ClientRect());
    }
    if (updateCount_ > 0 || painting_) return;
    painting_ = true;
    Render(c, true);
    painting_ = false;
}

void TRTFLabel::PaintTo(TCanvas* canvas) { Render(canvas, true); }

int TRTFLabel::DocumentHeight(TCanvas* canvas) { return Render(canvas, false); }

int TRTFLabel::Render(TCanvas* canvas, bool draw) {
    const int left = kMargin;
    const int right = Width() - kMargin;
    int y = kMargin;
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBkMode(TRANSPARENT);
    for (const TRtfParagraph& para : document_.Paragraphs) {
        y += para.SpaceBefore / kTwipsPerPixel;
        const int indent = para.LeftIndent / kTwipsPerPixel;
        const int avail = std::max(1, right - left - indent);
        // Break the paragraph into lines of pieces.
        std::vector<Line> lines(1);
        for (const TRtfRun& run : para.Runs) {
            canvas->SetFont(RunFont(run));
            for (const std::string& w :
                 richWordWrap_ ? Words(run.Text) : std::vector<std::string>{run.Text}) {
                const int width = canvas->TextWidth(w);
                if (richWordWrap_ && lines.back().Width > 0 && lines.back().Width + width > avail)
                    lines.emplace_back();
                Line& line = lines.back();
                if (!line.Pieces.empty() && line.Pieces.back().Run == &run) {
                    line.Pieces.back().Text += w;
                    line.Pieces.back().Width += width;
                } else {
                    line.Pieces.push_back({&run, w, width});
                }
                line.Width += width;
            }
        }
        for (const Line& line : lines) {
            TTextMetric m{};
            if (line.Pieces.empty()) m = GetTextMetrics(RunFont(para.Mark));
            for (const Piece& p : line.Pieces) {
                const TTextMetric pm = GetTextMetrics(RunFont(*p.Run));
                m.Ascent = std::max(m.Ascent, pm.Ascent);
                m.Descent = std::max(m.Descent, pm.Descent);
            }
            int x = left + indent;
            if (para.Align == TRtfAlign::Right) x = std::max(x, right - line.Width);
            if (para.Align == TRtfAlign::Center) x += std::max(0, (avail - line.Width) / 2);
            if (draw) {
                canvas->SetTextAlign(TA_LEFT | TA_BASELINE);
                for (const Piece& p : line.Pieces) {
                    canvas->SetFont(RunFont(*p.Run));
                    canvas->TextOut(x, y + m.Ascent, p.Text);
                    x += p.Width;
                }
                canvas->SetTextAlign(TA_LEFT | TA_TOP);
            }
            y += m.Ascent + m.Descent;
        }
        y += para.SpaceAfter / kTwipsPerPixel;
    }
    return y + kMargin;
}
