/*
 * Reads rich text into a TRtfDocument in one pass and writes a document back as rich text in two
 * passes. The reader keeps a stack of groups, each with a character format and a destination, and
 * control words change the top group. Its 8-bit text gathers in a pending buffer, which is
 * converted and flushed into a run whenever the format, destination or paragraph may change, and
 * "\par" closes the paragraph. The writer first collects every font face and colour into tables so
 * their indexes are fixed, then writes the tables and each paragraph, with each run in a group of
 * its own. It uses only the words and escapes the reader handles.
 */
#include "controls/gdiplus/RtfDocument.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>

#include "platform/core/CodePage.h"
#include "platform/core/Utf8.h"

// Run texts are concatenated with one line feed between paragraphs and none after the last, so an
// empty document gives an empty string.
std::string TRtfDocument::PlainText() const {
    std::string s;
    for (size_t i = 0; i < Paragraphs.size(); ++i) {
        if (i) s += '\n';
        for (const TRtfRun& r : Paragraphs[i].Runs) s += r.Text;
    }
    return s;
}

namespace {

// Groups nest this deep at most; deeper ones are read as if flat, so hostile input cannot
// grow the stack without bound.
constexpr size_t kMaxDepth = 200;

// Where plain bytes go: into runs, into font names in the font table, into colour entries (only
// ';' counts there), or nowhere for a skipped group.
enum class Dest { Text, FontTable, ColorTable, Skip };

struct CharFormat {
    int Font = -1;
    int HalfPoints = 24;
    bool Bold = false, Italic = false, Underline = false;
    int Color = 0;  // index into the colour table; 0 = automatic
    int SkipAfterUnicode = 1;
};

// Each '{' copies the top group, so a nested group inherits its format and destination, and the
// '}' that pops it restores the outer ones.
struct Group {
    CharFormat Format;
    Dest Destination = Dest::Text;
};

struct FontEntry {
    std::string Name;  // code-page bytes until converted
    int Charset = 0;
};

bool IsChineseCharset(int charset) { return charset == 134 || charset == 136; }

// Each byte becomes the code point of the same value, so the byte 0xE9 becomes U+00E9, written as
// two UTF-8 bytes.
std::string Latin1ToUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) AppendUtf8(out, c);
    return out;
}

// Holds a reference to the input string, so that string must outlive Read; Read moves the document
// out, so one Reader serves one Read.
class Reader {
  public:
    explicit Reader(const std::string& rtf) : s_(rtf) {}
    TRtfDocument Read();

  private:
    void ControlWord();
    void Word(const std::string& word, bool hasParam, int param);
    void Byte(char c);
    void Unicode(int value);
    void FlushBytes();
    void DropHighHalf();
    void EndParagraph();
    CharFormat& Format() { return stack_.back().Format; }
    Dest Destination() const { return stack_.back().Destination; }
    bool Chinese() const;
    TRtfRun CurrentRun() const;
    void AddText(const std::string& utf8);

    const std::string& s_;
    size_t i_ = 0;
    std::vector<Group> stack_;
    size_t ignoredDepth_ = 0;  // groups beyond kMaxDepth
    std::map<int, FontEntry> fonts_;
    int currentFontEntry_ = -1;
    std::vector<TColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
    int defaultFont_ = 0;
    bool chineseCodePage_ = false;
    std::string pending_;    // 8-bit text not yet converted
    int skipChars_ = 0;      // characters still to skip after a "\u"
    uint32_t highHalf_ = 0;  // the first half of a character beyond the first plane
    bool starNext_ = false;
    TRtfDocument doc_;
    TRtfParagraph para_;
};

// Picks how 8-bit text is converted: a font whose charset is neither 0 nor 1 decides by itself,
// and otherwise the document's "\ansicpg" decides.
bool Reader::Chinese() const {
    auto it =
        fonts_.find(stack_.back().Format.Font >= 0 ? stack_.back().Format.Font : defaultFont_);
    if (it != fonts_.end() && it->second.Charset != 0 && it->second.Charset != 1)
        return IsChineseCharset(it->second.Charset);
    return chineseCodePage_;
}

// A missing font leaves FontName empty, and colour index 0, an index outside the table or an entry
// without components leaves the run's automatic colour. Font names are converted as Chinese when
// either the font's charset or the document's code page is Chinese.
TRtfRun Reader::CurrentRun() const {
    const CharFormat& f = stack_.back().Format;
    TRtfRun r;
    auto it = fonts_.find(f.Font >= 0 ? f.Font : defaultFont_);
    if (it != fonts_.end()) {
        r.FontName = IsChineseCharset(it->second.Charset) || chineseCodePage_
                         ? AnsiToUtf8(it->second.Name)
                         : Latin1ToUtf8(it->second.Name);
    }
    r.HalfPoints = f.HalfPoints;
    r.Bold = f.Bold;
    r.Italic = f.Italic;
    r.Underline = f.Underline;
    if (f.Color > 0 && f.Color < static_cast<int>(colors_.size()) && colors_[f.Color] != clNone)
        r.Color = colors_[f.Color];
    return r;
}

// Appends to the last run when every field but Text matches, so text in one format stays one run
// however many flushes split it; empty text adds nothing, so no empty runs are made.
void Reader::AddText(const std::string& utf8) {
    if (utf8.empty()) return;
    TRtfRun r = CurrentRun();
    if (!para_.Runs.empty()) {
        TRtfRun& last = para_.Runs.back();
        TRtfRun probe = last;
        // The probe takes r's empty Text, so the comparison ignores the text.
        probe.Text = r.Text;
        if (probe == r) {
            last.Text += utf8;
            return;
        }
    }
    r.Text = utf8;
    para_.Runs.push_back(std::move(r));
}

// Callers flush before anything that changes the format, destination or paragraph, so the bytes
// land in the run they were read under. A waiting high half is dropped first so that its
// replacement comes before this text, in reading order.
void Reader::FlushBytes() {
    if (pending_.empty()) return;
    if (Destination() == Dest::Text) DropHighHalf();
    std::string bytes;
    // The swap empties pending_ before AddText runs.
    bytes.swap(pending_);
    if (Destination() == Dest::Text) AddText(Chinese() ? AnsiToUtf8(bytes) : Latin1ToUtf8(bytes));
}

// The mark takes the format current at "\par", which gives an empty paragraph its height. para_
// keeps its alignment, indent and spacing for the next paragraph until "\pard" resets them.
void Reader::EndParagraph() {
    FlushBytes();
    DropHighHalf();
    para_.Mark = CurrentRun();
    doc_.Paragraphs.push_back(para_);
    para_.Runs.clear();
}

void Reader::Byte(char c) {
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    switch (Destination()) {
        case Dest::Text:
            pending_ += c;
            return;
        case Dest::FontTable:
            // ';' closes the current entry; name bytes before any "\f" number are dropped.
            if (c == ';') {
                currentFontEntry_ = -1;
            } else if (currentFontEntry_ >= 0) {
                fonts_[currentFontEntry_].Name += c;
            }
            return;
        case Dest::ColorTable:
            if (c == ';') {
                // An entry with no component becomes clNone, which CurrentRun reads as automatic;
                // "\colortbl ;" therefore gives entry 0 as automatic.
                colors_.push_back(colorSet_ ? RGB(red_, green_, blue_) : clNone);
                red_ = green_ = blue_ = 0;
                colorSet_ = false;
            }
            return;
        case Dest::Skip:
            return;
    }
}

void Reader::Unicode(int value) {
    if (Destination() != Dest::Text) return;
    FlushBytes();
    skipChars_ = Format().SkipAfterUnicode;
    uint32_t cp = static_cast<uint32_t>(value < 0 ? value + 65536 : value);
    // Characters beyond the first plane come as a pair of halves.
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        DropHighHalf();
        highHalf_ = cp;
        return;
    }
    // Example: the halves 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (cp >= 0xDC00 && cp <= 0xDFFF && highHalf_) {
        cp = 0x10000 + ((highHalf_ - 0xD800) << 10) + (cp - 0xDC00);
        highHalf_ = 0;
    } else {
        DropHighHalf();
    }
    // A lone low half, or a parameter above the Unicode range (it can reach 1000000000), becomes
    // U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    std::string u;
    AppendUtf8(u, cp);
    AddText(u);
}

// A high half waits for its partner; a flush, a paragraph end, another high half or the end of
// input puts the fixed replacement text in its place instead.
void Reader::DropHighHalf() {
    if (!highHalf_) return;
    highHalf_ = 0;
    AddText("\xEF\xBF\xBD");  // a half without its partner
}

void Reader::Word(const std::string& w, bool hasParam, int param) {
    // Text so far belongs to the format and destination before this word.
    FlushBytes();
    CharFormat& f = Format();
    // A flag word is on when it has no parameter or a nonzero one: "\b" and "\b1" set bold, "\b0"
    // clears it.
    const bool on = !hasParam || param != 0;
    // Destinations first: their group is read differently or not at all.
    if (w == "fonttbl") {
        stack_.back().Destination = Dest::FontTable;
    } else if (w == "colortbl") {
        stack_.back().Destination = Dest::ColorTable;
    } else if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "footer" ||
               w == "object" || w == "field" || w == "fldinst" || w == "listtable" ||
               w == "listoverridetable" || w == "themedata" || w == "colorschememapping" ||
               w == "latentstyles" || w == "datastore" || w == "xmlnstbl" || w == "rsidtbl" ||
               w == "generator" || w == "filetbl" || w == "revtbl" || w == "pntext" ||
               w == "pntxta" || w == "pntxtb" || (starNext_ && Destination() == Dest::Text)) {
        // Known destinations that are not shown, and any unknown starred one in text, skip their
        // whole group; nested groups inherit the Skip.
        stack_.back().Destination = Dest::Skip;
    } else if (Destination() == Dest::FontTable) {
        // In the font table "\f" starts a fresh entry, replacing any earlier entry with that
        // number.
        if (w == "f") {
            FlushBytes();
            currentFontEntry_ = param;
            fonts_[param] = FontEntry{};
        } else if (w == "fcharset" && currentFontEntry_ >= 0) {
            fonts_[currentFontEntry_].Charset = param;
        }
    } else if (Destination() == Dest::ColorTable) {
        // Components are clamped to 0..255, and a component word marks the entry as set even when
        // it is 0.
        const int v = std::clamp(param, 0, 255);
        if (w == "red") red_ = v, colorSet_ = true;
        if (w == "green") green_ = v, colorSet_ = true;
        if (w == "blue") blue_ = v, colorSet_ = true;
    } else if (Destination() == Dest::Text) {
        if (w == "par") {
            EndParagraph();
        } else if (w == "line") {
            EndParagraph();
            // A line break keeps the paragraph's own look for the next line.
            const TRtfParagraph& prev = doc_.Paragraphs.back();
            para_.Align = prev.Align;
            para_.LeftIndent = prev.LeftIndent;
        } else if (w == "tab") {
            FlushBytes();
            AddText("    ");
        } else if (w == "pard") {
            para_.Align = TRtfAlign::Left;
            para_.LeftIndent = para_.SpaceBefore = para_.SpaceAfter = 0;
        } else if (w == "ql" || w == "qr" || w == "qc" || w == "qj") {
            para_.Align = w == "qr"   ? TRtfAlign::Right
                          : w == "qc" ? TRtfAlign::Center
                          : w == "qj" ? TRtfAlign::Justify
                                      : TRtfAlign::Left;
        } else if (w == "li") {
            // Indent and spacing are clamped to 0..20000 twips.
            para_.LeftIndent = std::clamp(param, 0, 20000);
        } else if (w == "sb") {
            para_.SpaceBefore = std::clamp(param, 0, 20000);
        } else if (w == "sa") {
            para_.SpaceAfter = std::clamp(param, 0, 20000);
        } else if (w == "emdash" || w == "endash" || w == "bullet" || w == "lquote" ||
                   w == "rquote" || w == "ldblquote" || w == "rdblquote") {
            // Flushing first puts the symbol after the text read before it.
            FlushBytes();
            static const std::map<std::string, const char*> kSymbols = {
                {"emdash", "\xE2\x80\x94"},   {"endash", "\xE2\x80\x93"},
                {"bullet", "\xE2\x80\xA2"},   {"lquote", "\xE2\x80\x98"},
                {"rquote", "\xE2\x80\x99"},   {"ldblquote", "\xE2\x80\x9C"},
                {"rdblquote", "\xE2\x80\x9D"}};
            AddText(kSymbols.at(w));
        }
    }
    // These two words are taken in any destination; only the two Chinese code pages turn on
    // Chinese conversion.
    if (w == "ansicpg") chineseCodePage_ = param == 936 || param == 950;
    if (w == "deff") defaultFont_ = param;
    // Character formatting applies in every destination (it is scoped by the groups).
    if (w == "plain") {
        const int skip = f.SkipAfterUnicode;
        f = CharFormat{};
        f.SkipAfterUnicode = skip;
    } else if (w == "f" && Destination() == Dest::Text) {
        f.Font = param;
    } else if (w == "fs") {
        // "\fs" alone means 24; any value is clamped to 2..1000 half points.
        f.HalfPoints = std::clamp(hasParam ? param : 24, 2, 1000);
    } else if (w == "b") {
        f.Bold = on;
    } else if (w == "i") {
        f.Italic = on;
    } else if (w == "ul") {
        f.Underline = on;
    } else if (w == "ulnone") {
        f.Underline = false;
    } else if (w == "cf") {
        // A negative index becomes 0, the automatic colour; an index too large is ignored later,
        // in CurrentRun.
        f.Color = std::max(0, param);
    } else if (w == "uc") {
        f.SkipAfterUnicode = std::clamp(param, 0, 10);
    } else if (w == "u") {
        Unicode(param);
    }
}

void Reader::ControlWord() {
    // At s_[i_] == '\\'.
    ++i_;
    if (i_ >= s_.size()) return;
    const char c = s_[i_];
    // A control symbol is a backslash and one non-letter.
    if (!std::isalpha(static_cast<unsigned char>(c))) {
        ++i_;
        switch (c) {
            case '\'': {
                auto hex = [](char h) {
                    if (h >= '0' && h <= '9') return h - '0';
                    h = static_cast<char>(std::tolower(static_cast<unsigned char>(h)));
                    if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                    return -1;
                };
                // "\'hh" needs two hex digits; otherwise only the backslash and quote are
                // consumed, and what follows is read as text.
                if (i_ + 2 <= s_.size() && hex(s_[i_]) >= 0 && hex(s_[i_ + 1]) >= 0) {
                    Byte(static_cast<char>(hex(s_[i_]) * 16 + hex(s_[i_ + 1])));
                    i_ += 2;
                }
                return;
            }
            case '*':
                // "\*" marks the next control word as a destination to skip if unknown; until that
                // word, Read drops plain bytes.
                starNext_ = true;
                return;
            case '~':
                Byte(' ');
                return;
            case '\\':
            case '{':
            case '}':
                Byte(c);
                return;
            // A backslash before a raw line end ends the paragraph, while Read ignores a bare line
            // end.
            case '\r':
            case '\n':
                if (Destination() == Dest::Text) EndParagraph();
                return;
            default:  // "\-", "\_" and the like: nothing to show
                return;
        }
    }
    std::string word;
    // Names stop at 32 letters; any further letters are then read as plain text.
    while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_])) && word.size() < 32)
        word += s_[i_++];
    bool hasParam = false;
    bool negative = false;
    int64_t param = 0;
    if (i_ < s_.size() && s_[i_] == '-') {
        negative = true;
        ++i_;
    }
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
        hasParam = true;
        // Digits add up with a cap of 1000000000 before the sign is applied, so "\fs99999999999"
        // reads as 1000000000 and \fs then clamps it to 1000; the 64-bit sum cannot overflow
        // before the cap.
        param = std::min<int64_t>(param * 10 + (s_[i_++] - '0'), 1'000'000'000);
    }
    if (negative) param = -param;
    if (i_ < s_.size() && s_[i_] == ' ') ++i_;  // the delimiting space belongs to the word
    Word(word, hasParam, static_cast<int>(param));
    // A "\*" mark lasts for exactly one control word.
    starNext_ = false;
}

TRtfDocument Reader::Read() {
    // The base group is never popped, so stack_.back() is always valid and unmatched '}'
    // characters do nothing.
    stack_.push_back(Group{});
    while (i_ < s_.size()) {
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            FlushBytes();
            // A group boundary cancels any fallback characters still waiting to be skipped.
            skipChars_ = 0;
            // Beyond kMaxDepth the braces are only counted, so their '}' pops nothing and the
            // deepest kept group goes on applying.
            if (stack_.size() < kMaxDepth)
                stack_.push_back(stack_.back());
            else
                ++ignoredDepth_;
        } else if (c == '}') {
            ++i_;
            FlushBytes();
            skipChars_ = 0;
            if (ignoredDepth_ > 0)
                --ignoredDepth_;
            else if (stack_.size() > 1)
                stack_.pop_back();
            starNext_ = false;
        } else if (c == '\\') {
            ControlWord();
        } else if (c == '\r' || c == '\n') {
            ++i_;
        } else {
            ++i_;
            // Bytes between "\*" and its control word are dropped.
            if (starNext_) continue;
            Byte(c);
        }
    }
    FlushBytes();
    DropHighHalf();
    // Text after the last "\par" becomes a final paragraph; input that ends with "\par" gets no
    // empty one added.
    if (!para_.Runs.empty()) {
        para_.Mark = CurrentRun();
        doc_.Paragraphs.push_back(para_);
    }
    return std::move(doc_);
}

}  // namespace

TRtfDocument ReadRtf(const std::string& rtf) { return Reader(rtf).Read(); }

// ---- Writing --------------------------------------------------------------------------------

namespace {

// The code points of UTF-8 text; a byte that starts no character counts as U+FFFD.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    uint32_t cp = 0;
    while (i < s.size()) out.push_back(NextUtf8(s, i, cp) ? cp : 0xFFFD);
    return out;
}

// Writes "\'hh" with lowercase digits, high nibble first: 0xE9 gives "\'e9".
void PutHex(std::string& out, unsigned char b) {
    static const char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

// A byte as the reader takes it back: escapes for the group and control characters.
void PutByte(std::string& out, unsigned char b) {
    if (b == '\\' || b == '{' || b == '}') {
        out += '\\';
        out += static_cast<char>(b);
    } else if (b < 0x20 || b >= 0x7F) {
        PutHex(out, b);
    } else {
        out += static_cast<char>(b);
    }
}

// "\uN?" with N as a signed 16-bit number; characters beyond the first plane as a pair.
void PutUnicode(std::string& out, uint32_t cp) {
    auto one = [&out](uint32_t u) {
        out += "\\u" + std::to_string(u >= 0x8000 ? int(u) - 65536 : int(u)) + "?";
    };
    if (cp < 0x10000) {
        one(cp);
    } else {
        cp -= 0x10000;
        one(0xD800 + (cp >> 10));
        one(0xDC00 + (cp & 0x3FF));
    }
}

void PutText(std::string& out, const std::string& utf8) {
    for (uint32_t cp : CodePoints(utf8)) {
        if (cp < 0x80)
            PutByte(out, static_cast<unsigned char>(cp));
        else
            PutUnicode(out, cp);
    }
}

// The tables grow in order of first appearance, so a face's or colour's number is its position in
// the order Write meets them.
class Writer {
  public:
    explicit Writer(const TRtfDocument& doc) : doc_(doc) {}
    std::string Write();

  private:
    int FontIndex(const std::string& name);
    int ColorIndex(TColor c);
    void Collect(const TRtfRun& r);
    void PutFormat(std::string& out, const TRtfRun& r);
    void PutFontTable(std::string& out) const;

    const TRtfDocument& doc_;
    std::vector<std::string> fonts_;
    std::vector<TColor> colors_;  // RGB, from table index 1
};

int Writer::FontIndex(const std::string& name) {
    // A run without a face names a font the table does not hold, which reads back faceless.
    if (name.empty()) return -1;
    auto it = std::find(fonts_.begin(), fonts_.end(), name);
    if (it != fonts_.end()) return int(it - fonts_.begin());
    fonts_.push_back(name);
    return int(fonts_.size()) - 1;
}

// Index 0 is the automatic colour, written as the empty first entry of "\colortbl", so table
// numbers are vector positions plus one. Colours are reduced through ColorToRGB to 24 bits, so two
// values with the same result share one entry.
int Writer::ColorIndex(TColor c) {
    if (c == clWindowText || c == clNone) return 0;  // the automatic colour
    const TColor rgb = ColorToRGB(c) & 0xFFFFFF;
    auto it = std::find(colors_.begin(), colors_.end(), rgb);
    if (it != colors_.end()) return int(it - colors_.begin()) + 1;
    colors_.push_back(rgb);
    return int(colors_.size());
}

void Writer::Collect(const TRtfRun& r) {
    FontIndex(r.FontName);
    ColorIndex(r.Color);
}

// Starts with "\plain" so nothing carries over from the mark or an earlier run; a run without a
// face gets "\f" with fonts_.size(), a number no entry holds. Size 24 and unset styles are left
// out because "\plain" already gives them, and the trailing space ends the last control word
// before the text.
void Writer::PutFormat(std::string& out, const TRtfRun& r) {
    const int f = FontIndex(r.FontName);
    out += "\\plain\\f" + std::to_string(f < 0 ? int(fonts_.size()) : f);
    if (r.HalfPoints != 24) out += "\\fs" + std::to_string(r.HalfPoints);
    if (r.Bold) out += "\\b";
    if (r.Italic) out += "\\i";
    if (r.Underline) out += "\\ul";
    if (const int c = ColorIndex(r.Color); c > 0) out += "\\cf" + std::to_string(c);
    out += ' ';
}

void Writer::PutFontTable(std::string& out) const {
    out += "{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) {
        const std::vector<uint32_t> cps = CodePoints(fonts_[i]);
        // Each entry is written with its vector index as its "\f" number, matching the positions
        // FontIndex returns.
        const bool latin = std::all_of(cps.begin(), cps.end(), [](uint32_t c) { return c < 256; });
        // Names beyond Latin-1 are written in the Chinese code page and marked so.
        out += "{\\f" + std::to_string(i) + (latin ? "\\fcharset0 " : "\\fcharset134 ");
        if (latin) {
            // ';' is dropped from names because the reader ends an entry at it.
            for (uint32_t c : cps)
                if (c != ';') PutByte(out, static_cast<unsigned char>(c));
        } else {
            for (char b : Utf8ToAnsi(fonts_[i]))
                if (b != ';') PutByte(out, static_cast<unsigned char>(b));
        }
        out += ";}";
    }
    out += "}";
}

std::string Writer::Write() {
    // The first pass fills both tables so they can be written before any text; the lookups in
    // PutFormat then only find existing entries.
    for (const TRtfParagraph& p : doc_.Paragraphs) {
        Collect(p.Mark);
        for (const TRtfRun& r : p.Runs) Collect(r);
    }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    PutFontTable(out);
    if (!colors_.empty()) {
        // The leading ';' is the empty entry 0 that stands for the automatic colour.
        out += "\n{\\colortbl ;";
        for (TColor c : colors_) {
            out += "\\red" + std::to_string(GetRValue(c)) + "\\green" +
                   std::to_string(GetGValue(c)) + "\\blue" + std::to_string(GetBValue(c)) + ";";
        }
        out += "}";
    }
    out += "\n";
    for (const TRtfParagraph& p : doc_.Paragraphs) {
        out += "\\pard";
        // Indexed in the enum's order: Left, Right, Center, Justify.
        static const char* const kAlign[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
        out += kAlign[static_cast<int>(p.Align)];
        if (p.LeftIndent) out += "\\li" + std::to_string(p.LeftIndent);
        if (p.SpaceBefore) out += "\\sb" + std::to_string(p.SpaceBefore);
        if (p.SpaceAfter) out += "\\sa" + std::to_string(p.SpaceAfter);
        // The end format sits outside the runs' groups, so the paragraph mark takes it.
        PutFormat(out, p.Mark);
        for (const TRtfRun& r : p.Runs) {
            // Empty runs are left out, since the reader never makes them.
            if (r.Text.empty()) continue;
            // Each run sits in its own group, so its format ends at '}' and the next run starts
            // from the paragraph's mark format.
            out += '{';
            PutFormat(out, r);
            PutText(out, r.Text);
            out += '}';
        }
        out += "\\par\n";
    }
    out += "}";
    return out;
}

}  // namespace

std::string WriteRtf(const TRtfDocument& doc) { return Writer(doc).Write(); }
