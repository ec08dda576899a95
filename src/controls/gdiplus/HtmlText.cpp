/*
 * Lays out and draws a small HTML-like mark-up on an IHtmlSurface, one line at a time. Engine::Run
 * prepares the text and runs Pass on each line. A measuring pass consumes the line's text and
 * tags, picks the line break, and records the line's width, height and its sub/superscript and
 * picture offsets. Unless only measuring, a second pass then replays the same mark-up from the
 * same starting State. Tags are told apart by their first letters and handled in OpeningTag and
 * ClosingTag, with pictures and list items apart. State carries fonts, colours, links and lists
 * from line to line, and THtmlResult collects plain text, size, link counts, hover rectangle and
 * hit.
 */
#include "controls/gdiplus/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ShellIcons.h"

// ---- Text helpers ---------------------------------------------------------------------------

namespace {

// Converts through unsigned char so bytes above 127 reach toupper as valid values; every
// case-insensitive match in this file goes through it.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Answers 0 past the end, so a short tag such as "<B>" gives '>' at index 2 and 0 at index 3, and
// 0 matches no case in the tag switches.
char UpperAt(const std::string& s, size_t i) {
    return i < s.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s[i]))) : 0;
}

// Both strings are uppercased byte by byte, which keeps lengths, so the answer is also a position
// in the original text.
size_t FindNoCase(const std::string& text, const std::string& what, size_t from = 0) {
    const std::string u = Upper(text);
    return u.find(Upper(what), from);
}

// The text between the first pair of double quotes after name in tag; empty when there is none.
bool AttrValue(const std::string& tag, const std::string& name, std::string& value) {
    // Matching is case-insensitive, and value is left as it was when any of the three searches
    // fails.
    const size_t at = FindNoCase(tag, name);
    if (at == std::string::npos) return false;
    const size_t q1 = tag.find('"', at + name.size());
    if (q1 == std::string::npos) return false;
    const size_t q2 = tag.find('"', q1 + 1);
    if (q2 == std::string::npos) return false;
    value = tag.substr(q1 + 1, q2 - q1 - 1);
    return true;
}

// The value of the leading digits (with an optional sign); 0 when there are none.
int LeadingInt(const std::string& s) {
    // Leading spaces are skipped: " 12px" gives 12, "-7" gives -7, "px" gives 0.
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > 100000) v = 100000;  // sizes and offsets beyond this are nonsense
    }
    return static_cast<int>(negative ? -v : v);
}

// Accepts an optional sign, at least one digit and nothing else, in at most eight characters: "+5"
// and "-120" pass, while "12px", "-" and "123456789" fail.
bool IsValidInt(const std::string& s) {
    if (s.empty()) return false;
    size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (i >= s.size()) return false;
    for (; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return s.size() < 9;
}

// A lowercase colour name and its value; HtmlColor compares a lowercased copy of the value against
// Name.
struct NamedColor {
    const char* Name;
    uint32_t Value;
};
// Searched by exact match, so only full names with their "cl" prefix are known.
constexpr NamedColor kColorNames[] = {
    {"clred", 0x0000FF},
    {"clblack", 0},
    {"clblue", 0xFF0000},
    {"clgreen", 0x008000},
    {"claqua", 0xFFFF00},
    {"clyellow", 0x00FFFF},
    {"clfuchsia", 0xFF00FF},
    {"clwhite", 0xFFFFFF},
    {"cllime", 0x00FF00},
    {"clsilver", 0xC0C0C0},
    {"clgray", 0x808080},
    {"clolive", 0x008080},
    {"clnavy", 0x800000},
    {"clpurple", 0x800080},
    {"clteal", 0x808000},
    {"clmaroon", 0x000080},
    {"clbackground", 0xFF000001},
    {"clactivecaption", 0xFF000002},
    {"clinactivecaption", 0xFF000003},
    {"clmenu", 0xFF000004},
    {"clwindow", 0xFF000005},
    {"clwindowframe", 0xFF000006},
    {"clmenutext", 0xFF000007},
    {"clwindowtext", 0xFF000008},
    {"clcaptiontext", 0xFF000009},
    {"clactiveborder", 0xFF00000A},
    {"clinactiveborder", 0xFF00000B},
    {"clappworkspace", 0xFF00000C},
    {"clhighlight", 0xFF00000D},
    {"clhighlighttext", 0xFF00000E},
    {"clbtnface", 0xFF00000F},
    {"clbtnshadow", 0xFF000010},
    {"clgraytext", 0xFF000011},
    {"clbtntext", 0xFF000012},
    {"clinactivecaptiontext", 0xFF000013},
    {"clbtnhighlight", 0xFF000014},
    {"cl3ddkshadow", 0xFF000015},
    {"cl3dlight", 0xFF000016},
    {"clinfotext", 0xFF000017},
    {"clinfobk", 0xFF000018},
};

// Expects uppercase input, which HtmlColor provides; any other character counts as 0.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// With "#FF8000", at 1 this reads "FF" = 255, at 3 "80" = 128 and at 5 "00" = 0.
int HexPair(const std::string& s, size_t at) {
    if (at + 2 > s.size()) return 0;  // a short group counts 0
    return HexDigit(s[at]) * 16 + HexDigit(s[at + 1]);
}

// An entity as written, with its leading '&' and closing ';', and the text that replaces it.
struct Entity {
    const char* Name;
    const char* Text;
};
// DecodeHtmlEntities tries these in order and takes the first that matches.
constexpr Entity kEntities[] = {
    {"&amp;", "&"},
    {"&quot;", "\""},
    {"&sect;", "\xC2\xA7"},
    {"&permil;", "\xE2\x80\xB0"},
    {"&reg;", "\xC2\xAE"},
    {"&copy;", "\xC2\xA9"},
    {"&para;", "\xC2\xB6"},
    {"&trade;", "\xE2\x84\xA2"},
    {"&euro;", "\xE2\x82\xAC"},
    {"&nbsp;", " "},
    {"&lt;", "<"},
    {"&gt;", ">"},
};

// The bullet of a list level: a round bullet on odd levels, a ring on even ones.
const char* BulletOf(int level) { return (level % 2) ? "\xE2\x80\xA2" : "o"; }

}  // namespace

// A '#' value is read as red, green and blue hex pairs, packed with red lowest: "#FF8000" gives
// 255 + 256 * 128 + 65536 * 0 = 33023. Lowercase digits work because the value is uppercased
// first.
TColor HtmlColor(const std::string& value) {
    if (!value.empty() && value[0] == '#') {
        const std::string u = Upper(value);
        const int r = HexPair(u, 1), g = HexPair(u, 3), b = HexPair(u, 5);
        return TColor(r + 256 * g + 65536 * b);
    }
    // Names match case-insensitively; an unknown name or an empty value gives clBlack.
    std::string lower = value;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedColor& n : kColorNames)
        if (lower == n.Name) return TColorOf(n.Value);
    return clBlack;
}

// Scans once. At each '&' the entities are compared case-insensitively with the text that follows,
// and a match is replaced and skipped. An '&' that starts no known entity, such as "&foo;", is
// copied as it stands and scanning goes on with the next character.
std::string DecodeHtmlEntities(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&') {
            bool done = false;
            for (const Entity& e : kEntities) {
                const size_t n = std::char_traits<char>::length(e.Name);
                // The length check comes first so substr never runs past the end of text.
                if (text.size() - i >= n && Upper(text.substr(i, n)) == Upper(e.Name)) {
                    out += e.Text;
                    i += n;
                    done = true;
                    break;
                }
            }
            if (done) continue;
        }
        out += text[i++];
    }
    return out;
}

// ---- The engine -----------------------------------------------------------------------------

namespace {

// The working state of one call, carried from line to line.
struct State {
    // A copy of the caller's font that the tags change; closing tags restore parts of it from
    // p_.Font.
    TFont Font;
    TColor Background = clNone;  // the text background; clNone = transparent
    // The background before a FONT or BODY-style BGCOLOR, put back by the closing font tag.
    TColor SavedBackground = clNone;
    // Colour and background from before <HI>, put back by its closing tag.
    TColor HiSavedColor = clNone, HiSavedBackground = clNone;
    // Colour and background from before a styled link, put back by </A>.
    TColor LinkSavedColor = clNone, LinkSavedBackground = clNone;
    bool InLink = false, Hidden = false, Shadow = false, Sub = false, Sup = false, Wavy = false;
    // Set when the measuring pass finds the mouse over link text; </A> then fills HoverRect and
    // clears it. Run carries it into the second pass.
    bool HoverPending = false;
    std::string LinkValue;
    // Links opened so far, counted from 1; compared with HoverLink and FocusLink and reported as
    // LinkCount.
    int LinkCount = 0;
    int PictureCount = 0;
    // The number, counted from 1, of the picture found under the mouse inside a link, whose ALT
    // then replaces its SRC; -1 when there is none.
    int HoverPicture = -1;
    int ListLevel = 0;
    // The left start of text set by an "<OF" tag; it lasts across lines until the closing tag.
    int XOffset = 0;
    int Align = 0;  // 0 left, 1 right, 2 centre
    int Indent = 0;
    // Where the open link began: the width already used, the line's top and the line index, used
    // to build HoverRect.
    int LinkStartWidth = 0, LinkStartTop = 0, LinkStartLine = -1;
};

// One line's measurements, filled by the measuring pass and reused by the drawing pass; the line's
// full height is Height + S + R.
struct LineMetrics {
    int Width = 0;
    int Height = 0;
    int S = 0;        // subscript drop
    int R = 0;        // superscript rise
    int Q = 0;        // picture offset
    int Spacing = 0;  // line spacing included in Height
};

// Runs one DrawHtmlText call. The surface, parameters and result are borrowed references, so they
// must live until Run returns.
class Engine {
  public:
    Engine(IHtmlSurface& surface, const THtmlParams& p, THtmlResult& out)
        : g_(surface), p_(p), out_(out) {
        st_.Font = *p.Font;
        // Clearing the copy's change handler stops tag-driven font changes from calling any
        // handler the caller's font had.
        st_.Font.OnChange = nullptr;
    }

    bool Run();

  private:
    // The height of "gh" in a font sets the height of an empty line and the vertical band used by
    // the hit tests.
    int GhHeight(const TFont& f) { return g_.TextExtent(f, "gh").cy; }
    // One pass over a line. Consumes the line's mark-up from text and returns it.
    std::string Pass(std::string& text, bool drawing, const TRect& line, LineMetrics& m);
    // Handles the tag at the start of text; true when the line ends before it.
    bool Tag(const std::string& tag, bool drawing, const TRect& line, LineMetrics& m, int& x,
             bool& lineEnded, bool& listItemSeen);
    void OpeningTag(const std::string& tag, bool drawing, const TRect& line, LineMetrics& m, int& x,
                    bool& lineEnded, bool& listItemSeen, bool& endsBefore);
    void ClosingTag(const std::string& tag, bool drawing, const TRect& line, LineMetrics& m,
                    bool& lineEnded);
    void Segment(const std::string& raw, bool drawing, const TRect& line, LineMetrics& m, int& x,
                 std::string& lineText, std::string& text, std::string& markup, bool& lineEnded);
    void Picture(const std::string& tag, bool drawing, const TRect& line, LineMetrics& m, int& x,
                 bool& endsBefore);
    void ListItem(const std::string& tag, bool drawing, const TRect& line, LineMetrics& m, int& x,
                  bool& listItemSeen, bool& endsBefore);
    void WavyLine(int left, int right, int bottom);

    IHtmlSurface& g_;
    const THtmlParams& p_;
    THtmlResult& out_;
    State st_;
    // Set by a non-drawing pass when link text lies under the mouse. Run resets it before the
    // second pass, so the hit depends on that pass, which measures instead of drawing only when
    // HitTestOnly is set.
    bool textHit_ = false;
    // Set by Picture when a picture inside a link lies under the mouse, in either pass.
    bool pictureHit_ = false;
    // True during the measuring pass: PlainText is collected only then, and HoverRect waits until
    // the line's place is known.
    bool firstPass_ = true;
    // The index of the line being laid out, counted from 0.
    int lineIndex_ = 0;
};

bool Engine::Run() {
    // Every result field is reset, so one result object can be reused between calls.
    out_.PlainText.clear();
    out_.FocusAnchor.clear();
    out_.Width = 0;
    out_.Height = 0;
    out_.LinkCount = 0;
    out_.MouseLink = -1;
    out_.Hit = false;

    // Prepare: a "<#name>" marker shows as plain "#name"; carriage returns become breaks.
    std::string text = p_.Text;
    // Only the first "<#" is handled: its '<' and the next '>' after it are removed, leaving the
    // rest as plain text.
    const size_t marker = text.find("<#");
    if (marker != std::string::npos) {
        text.erase(marker, 1);
        const size_t gt = text.find('>', marker);
        if (gt != std::string::npos) text.erase(gt, 1);
    }
    std::string prepared;
    prepared.reserve(text.size());
    // A '\r' becomes a <BR> tag and '\n' is dropped, so "a\r\nb" turns into "a<BR>b" and breaks
    // once.
    for (char c : text) {
        if (c == '\r')
            prepared += "<BR>";
        else if (c != '\n')
            prepared += c;
    }
    text.swap(prepared);

    bool result = false;
    // running is the space still free; its Top moves down by each line's height, and Left starts
    // one pixel in.
    TRect running = p_.Bounds;
    running.Left += 1;
    // -1 until a line is measured, so empty text reports width 0 instead of 2.
    int maxWidth = -1;
    while (!text.empty()) {
        const int h0 = GhHeight(st_.Font);
        // Saved so the drawing pass can replay the line from the same starting state.
        const State before = st_;
        LineMetrics m;
        m.Height = h0;
        firstPass_ = true;
        // The measuring pass removes the line's text and tags from text; markup is exactly what it
        // consumed, for the second pass.
        std::string markup = Pass(text, false, running, m);
        // Spacing is added below every line except the last.
        if (!text.empty()) {
            m.Height += p_.LineSpacing;
            m.Spacing = p_.LineSpacing;
        }

        TRect line;
        line.Left = running.Left;
        line.Right = running.Right;
        // Right alignment applies only when the line is narrower than the space. Centring adds
        // half the slack: 200 pixels free and an 80-pixel line start 60 pixels in. Align and
        // Indent are read after the line's tags, so a <P> anywhere on the line places the whole
        // line.
        if (st_.Align == 1 && running.Right - m.Width > line.Left)
            line.Left = running.Right - m.Width;
        if (st_.Align == 2 && running.Right - running.Left - m.Width > 0)
            line.Left += (running.Right - running.Left - m.Width) / 2;
        line.Left += st_.Indent;
        line.Top = running.Top;
        line.Bottom = line.Top + m.Height + m.S + m.R;
        maxWidth = std::max(maxWidth, m.Width);

        if (!p_.MeasureOnly) {
            // The second pass starts from the state the measuring pass started from and
            // consumes the same mark-up, so both end in the same state.
            const int xOffset = st_.XOffset;
            const bool hoverPending = st_.HoverPending;
            st_ = before;
            st_.XOffset = xOffset;
            st_.HoverPending = hoverPending;
            firstPass_ = false;
            textHit_ = pictureHit_ = false;
            LineMetrics m2 = m;
            const int gh = GhHeight(st_.Font);
            // With HitTestOnly the second pass draws nothing but still runs the hit tests.
            Pass(markup, !p_.HitTestOnly, line, m2);
            // A text hit counts only when the mouse is in the band one "gh" high above the line's
            // bottom, raised by the picture offset Q; a picture hit always counts.
            if ((textHit_ && line.Bottom - m.Q - gh < p_.MouseY && p_.MouseY < line.Bottom - m.Q) ||
                pictureHit_)
                result = true;
        }
        running.Top += m.Height + m.S + m.R;
        out_.Height += m.Height + m.S + m.R;
        ++lineIndex_;
        // Drawing stops once a next line of at least one "gh" would reach past the bounds' bottom;
        // measuring goes on to the end of the text.
        if (!p_.MeasureOnly && running.Top + h0 > p_.Bounds.Bottom) break;
    }
    // With no lines measured, the height is one line of the caller's font; two pixels are then
    // added to both height and width.
    if (out_.Height == 0) out_.Height = GhHeight(*p_.Font);
    out_.Height += 2;
    out_.Width = maxWidth >= 0 ? maxWidth + 2 : 0;
    out_.LinkCount = st_.LinkCount;
    out_.Hit = result;
    return result;
}

// Consumes text until the line ends: at a break tag, a word that does not fit, a tag that must
// start the next line, or the end. Text runs are cut at the next '<', and with word wrap just
// after the first space, so "ab cd<B>" gives the runs "ab " and "cd".
std::string Engine::Pass(std::string& text, bool drawing, const TRect& lineIn, LineMetrics& m) {
    TRect line = lineIn;
    // The drawing pass lifts the bottom by the subscript drop, which Segment adds back for
    // subscript runs.
    if (!firstPass_) line.Bottom -= m.S;
    m.Width = 0;
    // Only the drawing pass starts x at the offset; in measuring, the offset enters through
    // m.Width when the offset tag sets it.
    int x = line.Left + (drawing ? st_.XOffset : 0);
    bool lineEnded = false;
    bool listItemSeen = false;
    std::string lineText;
    std::string markup;
    while (!text.empty() && !lineEnded) {
        if (text[0] != '<') {
            size_t lt = text.find('<');
            size_t end = lt == std::string::npos ? text.size() : lt;
            if (p_.WordWrap) {
                const size_t sp = text.find(' ');
                if (sp != std::string::npos && sp < end) end = sp + 1;
            }
            Segment(text.substr(0, end), drawing, line, m, x, lineText, text, markup, lineEnded);
            continue;
        }
        // A '<' with fewer than two characters after it, or with no '>' at all, ends the whole
        // text.
        if (text.size() < 3) {
            text.clear();
            break;
        }
        const size_t gt = text.find('>');
        if (gt == std::string::npos) {
            text.clear();
            break;
        }
        const std::string tag = text.substr(0, gt + 1);
        // A tag that ends the line before itself is not consumed, so the next line's pass meets it
        // first.
        if (Tag(tag, drawing, line, m, x, lineEnded, listItemSeen)) {
            lineEnded = true;  // the tag stays for the next line
            break;
        }
        markup += tag;
        text.erase(0, gt + 1);
    }
    return markup;
}

// Measures or draws one run and decides whether it stays on this line. The run is decoded first,
// so "&amp;" is measured as one character.
void Engine::Segment(const std::string& raw, bool drawing, const TRect& line, LineMetrics& m,
                     int& x, std::string& lineText, std::string& text, std::string& markup,
                     bool& lineEnded) {
    const std::string seg = DecodeHtmlEntities(raw);
    const TSize ext = g_.TextExtent(st_.Font, seg);
    const int th = ext.cy;
    // Sub- and superscript set the drop or rise to half the run's height: with text 16 high S
    // becomes 8, and a later run changes it only while S is below a quarter of its own height.
    if (st_.Sub && m.S < th / 4) m.S = th / 2;
    if (st_.Sup && m.R < th / 4) m.R = th / 2;
    m.Height = std::max(m.Height, th);
    // Hidden runs still go into PlainText.
    if (firstPass_) out_.PlainText += seg;
    // Hidden runs are removed from text but not added to markup, so the drawing pass never sees
    // them and they take no width.
    if (st_.Hidden) {
        text.erase(0, raw.size());
        return;
    }
    const int segWidth = ext.cx;
    if (!drawing) {
        m.Width += segWidth;
        // The link test is relative to line.Left and spans this run: after 50 pixels of text, a
        // 30-pixel link run is hit for mouse x from 50 to 80 pixels in.
        if (st_.InLink && p_.MouseX - line.Left >= m.Width - segWidth &&
            p_.MouseX - line.Left <= m.Width) {
            textHit_ = true;
            const int gh = GhHeight(st_.Font);
            // The anchor value is taken only when the mouse is also within one "gh" below the
            // line's top.
            if (line.Top < p_.MouseY && p_.MouseY < line.Top + gh) {
                out_.AnchorValue = st_.LinkValue;
                st_.HoverPending = true;
            }
        }
    } else {
        // Superscript moves the rectangle up by R/2 and takes R off its bottom; subscript moves it
        // down by S/2 and adds S; Q then lifts the bottom for pictures.
        TRect r{x, line.Top, line.Right, line.Bottom};
        if (st_.Sup) {
            r.Bottom -= m.R;
            r.Top -= m.R / 2;
        }
        if (st_.Sub) {
            r.Bottom += m.S;
            r.Top += m.S / 2;
        }
        r.Bottom -= m.Q;
        // Text sits on the line's bottom edge, so mixed sizes share one baseline.
        const int y = std::max(r.Top, r.Bottom - m.Spacing - th);
        if (st_.Shadow) {
            TFont shadow = st_.Font;
            shadow.SetColor(p_.ShadowColor);
            g_.DrawText(shadow, x + p_.ShadowOffset, y + p_.ShadowOffset, seg, st_.Background);
        }
        g_.DrawText(st_.Font, x, y, seg, st_.Background);
        // FocusLink counts from 0 while LinkCount counts from 1, so FocusLink 0 picks the first
        // link.
        if (st_.LinkCount == p_.FocusLink + 1 && st_.InLink) out_.FocusAnchor = st_.LinkValue;
        if (st_.Wavy) WavyLine(x, x + segWidth, line.Bottom);
        x += segWidth;
        m.Width += segWidth;
    }
    // The fit check runs in both passes, but only a measuring pass with word wrap can end the line
    // here.
    const int available = line.Right - line.Left - st_.XOffset;
    const bool glued = !lineText.empty() && lineText.back() != ' ';
    // A run fits when the line has room, when it alone is too wide for an empty line (so an
    // over-long word still gets a line), or when it continues the previous run without a space.
    // With 100 available, 70 used and a 40-pixel word after "foo ", 110 > 100 ends the line and
    // m.Width drops back to 70.
    const bool fits = m.Width <= available || (segWidth >= available && lineText.empty()) || glued;
    lineText += seg;
    if (fits || !p_.WordWrap || drawing) {
        markup += raw;
        text.erase(0, raw.size());
    } else {
        // The run stays in text and starts the next line.
        lineEnded = true;
        m.Width -= segWidth;
    }
}

// Draws a red zigzag from left to right in 2-pixel steps between bottom - 4 and bottom - 2. x is
// rounded down to even, and the starting phase comes from x mod 4, so the wave depends only on
// absolute x and adjacent runs join up. Each step flips the phase between 0 and 2: phase 0 goes
// from (x, bottom - 4) down to (x + 2, bottom - 2), phase 2 goes up. One more step is drawn after
// the loop.
void Engine::WavyLine(int left, int right, int bottom) {
    int x = left & ~1;
    int phase = (x % 4 == 0) ? 2 : 0;
    const TColor red = clRed;
    while (x < right) {
        phase = 2 - phase;
        g_.DrawLine(x, bottom - 4 + phase, x + 2, bottom - 2 - phase, red);
        x += 2;
    }
    phase = 2 - phase;
    g_.DrawLine(x, bottom - 4 + phase, x + 2, bottom - 2 - phase, red);
}

// Answers endsBefore, which only picture and list-item tags set; other line ends come through
// lineEnded after the tag is consumed. Closing tags shorter than four characters, such as "</>",
// are ignored.
bool Engine::Tag(const std::string& tag, bool drawing, const TRect& line, LineMetrics& m, int& x,
                 bool& lineEnded, bool& listItemSeen) {
    bool endsBefore = false;
    if (tag.size() > 1 && tag[1] == '/') {
        if (tag.size() > 3) ClosingTag(tag, drawing, line, m, lineEnded);
    } else {
        OpeningTag(tag, drawing, line, m, x, lineEnded, listItemSeen, endsBefore);
    }
    return endsBefore;
}

// Tags are told apart only by the first one or two letters after '<', in any case, so every tag
// with those letters acts the same: "<BR>" and "<BRX>" both break.
void Engine::OpeningTag(const std::string& tag, bool drawing, const TRect& line, LineMetrics& m,
                        int& x, bool& lineEnded, bool& listItemSeen, bool& endsBefore) {
    const char c1 = UpperAt(tag, 1), c2 = UpperAt(tag, 2);
    std::string v;
    TFontStyles style = st_.Font.Style();
    switch (c1) {
        case 'A': {
            // Links are counted in both passes, so the replayed drawing pass reaches the same
            // numbers.
            ++st_.LinkCount;
            // With HoverOnly, only the link numbered HoverLink gets the underline and hover
            // colours; otherwise every link does.
            const bool styled = !p_.HoverOnly || st_.LinkCount == p_.HoverLink;
            if (styled && drawing) {
                st_.Font.SetStyle(st_.Font.Style() | fsUnderline);
                if (p_.HoverColor != clNone) {
                    st_.LinkSavedBackground = st_.Background;
                    st_.Background = p_.HoverColor;
                }
                if (p_.HoverTextColor != clNone) {
                    st_.LinkSavedColor = st_.Font.Color();
                    st_.Font.SetColor(p_.HoverTextColor);
                }
            }
            if (!p_.Selected &&
                !(p_.HoverTextColor != clNone && p_.HoverOnly && st_.LinkCount == p_.HoverLink))
                st_.Font.SetColor(p_.LinkColor);
            // The link value is the text between the tag's first two double quotes, or empty when
            // there are not two.
            const size_t q1 = tag.find('"');
            const size_t q2 = q1 == std::string::npos ? q1 : tag.find('"', q1 + 1);
            st_.LinkValue = q2 == std::string::npos ? "" : tag.substr(q1 + 1, q2 - q1 - 1);
            st_.InLink = true;
            st_.LinkStartWidth = m.Width;
            st_.LinkStartTop = line.Top;
            st_.LinkStartLine = lineIndex_;
            return;
        }
        case 'B':
            if (c2 == '>') {
                st_.Font.SetStyle(style | fsBold);
            } else if (c2 == 'L') {
                // While BlinkVisible is false, the blinking text is drawn in white.
                if (!p_.BlinkVisible) st_.Font.SetColor(clWhite);
            } else if (c2 == 'O') {
                if (AttrValue(tag, "BGCOLOR", v) && drawing && !p_.Selected) {
                    std::string to;
                    // With BGCOLORTO also given, the text background becomes transparent; a plain
                    // BGCOLOR saves the old background and sets the new one.
                    if (AttrValue(tag, "BGCOLORTO", to)) {
                        st_.Background = clNone;
                    } else {
                        st_.SavedBackground = st_.Background;
                        st_.Background = HtmlColor(v);
                    }
                }
            } else if (c2 == 'R') {
                // A break ends the line after the tag and adds '\r' to PlainText during the
                // measuring pass only.
                lineEnded = true;
                if (firstPass_) out_.PlainText += '\r';
            }
            return;
        case 'E':
            // The wavy flag is only set while drawing; Segment then draws the zigzag under each
            // run.
            if (drawing) st_.Wavy = true;
            return;
        case 'F': {
            if (AttrValue(tag, "FACE", v)) st_.Font.SetName(v);
            // The leading space stops a BGCOLOR attribute from matching, since names are found
            // anywhere in the tag.
            if (AttrValue(tag, " COLOR", v) && !p_.Selected) st_.Font.SetColor(HtmlColor(v));
            if (AttrValue(tag, "BGCOLOR", v) && drawing && !p_.Selected) {
                st_.SavedBackground = st_.Background;
                st_.Background = HtmlColor(v);
            }
            if (AttrValue(tag, "SIZE", v)) {
                // SIZE 1 to 5 picks from this table, and any other number is taken as points,
                // clamped to 1..400: "3" gives 12, "20" gives 20, "0" gives 1.
                static constexpr int kSizes[] = {8, 10, 12, 14, 16};
                const int n = LeadingInt(v);
                const int points = (n >= 1 && n <= 5) ? kSizes[n - 1] : n;
                st_.Font.SetSize(std::clamp(points, 1, 400));
            }
            return;
        }
        case 'H':
            if (c2 == 'I') {
                if (drawing) {
                    st_.HiSavedColor = st_.Font.Color();
                    st_.HiSavedBackground = st_.Background;
                    // <HI> switches to the system highlight colours and saves the previous ones
                    // for its closing tag.
                    st_.Background = clHighlight;
                    st_.Font.SetColor(clHighlightText);
                }
            } else if (c2 == 'R') {
                lineEnded = true;
                if (drawing) {
                    // <HR> ends the line and draws a black rule one pixel above its bottom, raised
                    // by Q.
                    const int y = line.Bottom - m.Q - 1;
                    g_.DrawLine(line.Left, y, line.Right, y, clBlack);
                }
            }
            return;
        case 'I':
            if (c2 == '>') {
                st_.Font.SetStyle(style | fsItalic);
            } else if (c2 == 'N') {
                // A tag starting "<IN" with a valid X moves the text to X pixels from the line's
                // left, and only forward: a value below the width already used does nothing.
                if (AttrValue(tag, "X", v) && IsValidInt(v)) {
                    const int n = LeadingInt(v);
                    if (m.Width < n) {
                        m.Width = n;
                        x = line.Left + n;
                    }
                }
            } else if (c2 == 'M') {
                Picture(tag, drawing, line, m, x, endsBefore);
            }
            return;
        case 'L':
            ListItem(tag, drawing, line, m, x, listItemSeen, endsBefore);
            return;
        case 'O':
            // A tag starting "<OF" with X sets the offset and restarts this line's width and x at
            // it.
            if (c2 == 'F' && AttrValue(tag, "X", v)) {
                st_.XOffset = LeadingInt(v);
                x = line.Left + st_.XOffset;
                m.Width = st_.XOffset;
            }
            return;
        case 'P': {
            // The checks run in the order RIGHT, LEFT, CENTER, so a value holding several of them
            // ends with the last one matched.
            if (AttrValue(tag, "ALIGN", v)) {
                const std::string u = Upper(v);
                if (u.find("RIGHT") != std::string::npos) st_.Align = 1;
                if (u.find("LEFT") != std::string::npos) st_.Align = 0;
                if (u.find("CENTER") != std::string::npos) st_.Align = 2;
            }
            if (AttrValue(tag, "INDENT", v)) st_.Indent = LeadingInt(v);
            std::string to;
            if (drawing && AttrValue(tag, "BGCOLOR", v) && AttrValue(tag, "BGCOLORTO", to))
                st_.Background = clNone;
            return;
        }
        case 'S':
            if (c2 == '>') {
                st_.Font.SetStyle(style | fsStrikeOut);
            } else if (c2 == 'H') {
                st_.Shadow = true;
            } else if (Upper(tag) == "<SUB>") {
                st_.Sub = true;
            } else if (Upper(tag) == "<SUP>") {
                st_.Sup = true;
            }
            return;
        case 'U':
            if (c2 == '>') {
                st_.Font.SetStyle(style | fsUnderline);
            } else {
                // Any other tag starting with U, such as <UL>, raises the list level and ends the
                // line.
                ++st_.ListLevel;
                lineEnded = true;
            }
            return;
        case 'Z':
            // Hidden runs are still collected into PlainText but are neither drawn nor given
            // width.
            st_.Hidden = true;
            return;
        default:
            return;
    }
}

// Reads the letters after "</". Many closing tags restore from the caller's font, not from what
// their opening tag replaced.
void Engine::ClosingTag(const std::string& tag, bool drawing, const TRect& line, LineMetrics& m,
                        bool& lineEnded) {
    const char c1 = UpperAt(tag, 2), c2 = UpperAt(tag, 3);
    const TFontStyles style = st_.Font.Style();
    const TFont& base = *p_.Font;
    switch (c1) {
        case 'A': {
            const bool styled = !p_.HoverOnly || st_.LinkCount == p_.HoverLink;
            if (styled && drawing) {
                st_.Font.SetStyle(st_.Font.Style() & ~fsUnderline);
                if (p_.HoverColor != clNone) st_.Background = st_.LinkSavedBackground;
                if (p_.HoverTextColor != clNone) st_.Font.SetColor(st_.LinkSavedColor);
            }
            // The colour goes back to the caller's font colour, not to the colour from before the
            // link.
            if (!p_.Selected) st_.Font.SetColor(base.Color());
            st_.InLink = false;
            // The measuring pass does not know where the line will sit yet.
            if (st_.HoverPending && (!firstPass_ || p_.MeasureOnly)) {
                // When the link began on this line, the rectangle starts at its start width and
                // top; a link spanning lines starts at this line's left. It ends at the width
                // reached now.
                const bool sameLine = st_.LinkStartLine == lineIndex_;
                out_.HoverRect =
                    TRect{line.Left + (sameLine ? st_.LinkStartWidth : 0),
                          sameLine ? st_.LinkStartTop : line.Top, line.Left + m.Width, line.Bottom};
                out_.MouseLink = st_.LinkCount;
                st_.HoverPending = false;
            }
            return;
        }
        case 'B':
            // Any other "</B" tag resets the font colour to the caller's.
            if (c2 == '>')
                st_.Font.SetStyle(style & ~fsBold);
            else
                st_.Font.SetColor(base.Color());
            return;
        case 'E':
            if (drawing) st_.Wavy = false;
            return;
        case 'F':
            // Name and height always go back to the caller's font, so nested font tags do not
            // restore the outer ones.
            st_.Font.SetName(base.Name());
            st_.Font.SetHeight(base.Height());
            if (drawing && !p_.Selected) {
                st_.Font.SetColor(base.Color());
                st_.Background = st_.SavedBackground;
            }
            return;
        case 'H':
            if (drawing) {
                st_.Font.SetColor(st_.HiSavedColor);
                st_.Background = st_.HiSavedBackground;
            }
            return;
        case 'I':
            st_.Font.SetStyle(style & ~fsItalic);
            return;
        case 'L':
            lineEnded = true;
            return;
        case 'O':
            st_.XOffset = 0;
            return;
        case 'P':
            lineEnded = true;
            if (drawing) st_.Background = clNone;
            return;
        case 'S':
            // Both closing tags clear sub- and superscript together.
            if (c2 == 'U') {
                st_.Sub = st_.Sup = false;
            } else if (c2 == 'H') {
                st_.Shadow = false;
            } else {
                st_.Font.SetStyle(style & ~fsStrikeOut);
            }
            return;
        case 'U':
            if (c2 == '>') {
                st_.Font.SetStyle(style & ~fsUnderline);
            } else if (st_.ListLevel > 0) {
                --st_.ListLevel;
            } else {
                st_.Font.SetStyle(style & ~fsUnderline);
            }
            return;
        case 'Z':
            st_.Hidden = false;
            return;
        default:
            return;
    }
}

// Handles an image tag. SRC chooses the source: "IDX:n" is an image-list image, "SSYS:" or "LSYS:"
// a small or large shell icon named by the rest, and a name without ':' a picture from the
// Pictures callback. Any other source takes no room.
void Engine::Picture(const std::string& tag, bool drawing, const TRect& line, LineMetrics& m,
                     int& x, bool& endsBefore) {
    ++st_.PictureCount;
    std::string src, v;
    AttrValue(tag, "SRC", src);
    // The picture found under the mouse inside a link uses its ALT value, uppercased, as its
    // source.
    if (AttrValue(tag, "ALT", v) && st_.PictureCount == st_.HoverPicture) src = Upper(v);
    const int w = AttrValue(tag, "WIDTH", v) ? LeadingInt(v) : 0;
    const int h = AttrValue(tag, "HEIGHT", v) ? LeadingInt(v) : 0;
    int pw = 0, ph = 0;
    const TGraphic* pic = nullptr;
    TBitmap icon;          // an image-list image or a shell icon
    double iconScale = 1;  // shell icons are stretched when printing
    const std::string usrc = Upper(src);
    if (usrc.rfind("IDX:", 0) == 0) {
        // Room is kept only for an index inside the image list.
        const int index = LeadingInt(src.substr(4));
        if (p_.Images && index >= 0 && index < p_.Images->Count()) {
            pw = p_.Images->Width();
            ph = p_.Images->Height();
            // A printed page leaves image-list images out but keeps their room.
            if (drawing && !p_.Printing && p_.Images->GetBitmap(index, icon)) pic = &icon;
        }
    } else if (usrc.rfind("SSYS:", 0) == 0 || usrc.rfind("LSYS:", 0) == 0) {
        // The ShellIcon callback, when set, supplies the icon; the size always comes from
        // ShellIconPixels.
        const TShellIconSize size = usrc[0] == 'L' ? TShellIconSize::Large : TShellIconSize::Small;
        if (drawing && p_.ShellIcon)
            p_.ShellIcon(src.substr(5), size == TShellIconSize::Large, icon);
        else if (drawing)
            GetShellIcon(src.substr(5), size, icon);
        pw = ph = ShellIconPixels(size);
        pic = &icon;
        if (p_.Printing) iconScale = p_.PrintScale;
    } else if (src.find(':') == std::string::npos && p_.Pictures) {
        pic = p_.Pictures(src);
        if (pic && !pic->Empty()) {
            // WIDTH and HEIGHT are used only when both are at least 1; otherwise the picture's own
            // size is.
            pw = (w >= 1 && h >= 1) ? w : pic->Width();
            ph = (w >= 1 && h >= 1) ? h : pic->Height();
        }
    }
    const int mx = p_.MouseX - line.Left;
    // Tests the picture's room on this line, with strict bounds, and only inside a link.
    if (mx > m.Width && mx < m.Width + pw && p_.MouseY > line.Top && p_.MouseY < line.Top + ph &&
        st_.InLink) {
        pictureHit_ = true;
        out_.AnchorValue = st_.LinkValue;
        st_.HoverPicture = st_.PictureCount;
    }
    // Measuring only: a picture that would overflow the line but fits a line of its own moves to
    // the next line, and its count is undone so that line counts it again. Width 200, 150 used and
    // a 60-wide picture end the line; a 250-wide picture stays, as no line fits it.
    if (!drawing && line.Right - line.Left < m.Width + pw && pw < line.Right - line.Left) {
        endsBefore = true;
        --st_.PictureCount;
        return;
    }
    if (drawing && pic && pw > 0 && !pic->Empty()) {
        // Image-list images and icons keep their own size; named pictures take WIDTH/HEIGHT.
        const int dw = int(std::lround(pw * iconScale)), dh = int(std::lround(ph * iconScale));
        g_.DrawPicture(*pic, TRect{x, line.Top, x + dw, line.Top + dh});
    }
    // Layout advances by the unscaled width, so the print scale changes only how large the icon is
    // drawn.
    m.Width += pw;
    x += pw;
    m.Height = std::max(m.Height, ph);
    const int gh = GhHeight(st_.Font);
    // ALIGN with "TOP or "MIDDLE (quote included) lifts the text by Q: with a 40-high picture and
    // gh 16, TOP gives 24 and MIDDLE 12.
    if (FindNoCase(tag, "ALIGN") != std::string::npos) {
        if (FindNoCase(tag, "\"TOP") != std::string::npos) m.Q = m.Height - gh;
        if (FindNoCase(tag, "\"MIDDLE") != std::string::npos) m.Q = (m.Height - gh) / 2;
    }
    // WRAP keeps the line at text height, so a tall picture adds no line height.
    if (FindNoCase(tag, "WRAP") != std::string::npos) {
        m.Height = gh;
        m.Q = 0;
    }
}

// Handles a list item: a bullet indented by the list level. A second list item on the same line
// ends the line before it.
void Engine::ListItem(const std::string& tag, bool drawing, const TRect& line, LineMetrics& m,
                      int& x, bool& listItemSeen, bool& endsBefore) {
    TColor bulletColor = clNone;
    std::string type, name, v;
    AttrValue(tag, "TYPE", type);
    if (AttrValue(tag, "COLOR", v)) bulletColor = HtmlColor(v);
    AttrValue(tag, "NAME", name);
    if (listItemSeen) {
        endsBefore = true;
        return;
    }
    listItemSeen = true;
    // Width grows by 12 per level, the bullet is drawn 12 pixels short of that, and x ends 12 per
    // level further on: at level 2 the bullet starts 12 pixels in and the text 24.
    m.Width += st_.ListLevel * 12;
    x += st_.ListLevel * 12 - 12;
    if (drawing && !st_.Hidden) {
        const std::string t = Upper(type);
        // Square and circle bullets are white without COLOR; the text bullet keeps the font colour
        // unless COLOR is given.
        const TColor c = bulletColor == clNone ? clWhite : bulletColor;
        const TRect box{x, line.Top + 2, x + 8, line.Top + 10};
        if (t == "SQUARE") {
            g_.FillRect(box, c);
        } else if (t == "CIRCLE") {
            g_.FillEllipse(box, c);
        } else if (t == "IMAGE") {
            const TGraphic* pic = p_.Pictures && !name.empty() ? p_.Pictures(name) : nullptr;
            if (pic && !pic->Empty()) {
                g_.DrawPicture(
                    *pic, TRect{x, line.Top + 2, x + pic->Width(), line.Top + 2 + pic->Height()});
                // An image bullet wider than 12 pixels pushes the text on by the extra width, and
                // only while drawing.
                if (pic->Width() > 12) x += pic->Width() - 12;
            }
        } else if (t.empty()) {
            TFont bullet = st_.Font;
            if (bulletColor != clNone) bullet.SetColor(bulletColor);
            g_.DrawText(bullet, x, line.Top, BulletOf(st_.ListLevel), clNone);
        }
    }
    x += 12;
}

}  // namespace

// Copies the parameters so a missing font can be replaced by a default that lives until Run
// returns; answers whether the mouse hit a link.
bool DrawHtmlText(IHtmlSurface& surface, const THtmlParams& params, THtmlResult& result) {
    TFont fallback;
    THtmlParams p = params;
    if (!p.Font) p.Font = &fallback;
    Engine engine(surface, p, result);
    return engine.Run();
}
