#include "platform/ui/Graphics.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/ui/FontFamilies.h"

namespace {

// The classic desktop palette, indexed by system colour number (0x00BBGGRR).
constexpr TColor kSysColors[] = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 desktop
    0xD1B499,  // 2 active caption
    0xDBCDBF,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xFCF7F4,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0xFF9933,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 grey text
    0x000000,  // 18 button text
    0x544E43,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 info text
    0xE1FFFF,  // 24 info background
    0x000000,  // 25 unused
    0xCC6600,  // 26 hot light
    0xEAD1B9,  // 27 gradient active caption
    0xF2E4D7,  // 28 gradient inactive caption
    0xFF9933,  // 29 menu highlight
    0xF0F0F0,  // 30 menu bar
};

struct FontTable {
    std::mutex lock;
    std::map<std::string, std::string> faces;  // key: lower-case face name
    std::string pinned;                        // family every face maps to, when pinned
    std::string sans = "DejaVu Sans";          // family of faces the table does not know
};

std::string Lower(const std::string& s) {
    std::string r = s;
    for (auto& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

FontTable& Fonts() {
    static FontTable table;
    static std::once_flag filled;
    std::call_once(filled, [] {
        FontTable& t = table;
        const std::pair<const char*, const char*> kFaces[] = {
            // The windows were laid out for faces about as narrow as Tahoma and Arial: the wide
            // DejaVu Sans cuts the first digits off the narrow readouts. The condensed cut keeps
            // its line height, so nothing moves vertically.
            {"tahoma", "DejaVu Sans Condensed"},
            {"verdana", "DejaVu Sans"},
            {"arial", "DejaVu Sans Condensed"},
            {"helvetica", "DejaVu Sans Condensed"},
            {"ms sans serif", "DejaVu Sans Condensed"},
            {"microsoft sans serif", "DejaVu Sans Condensed"},
            {"segoe ui", "DejaVu Sans Condensed"},
            {"ms shell dlg", "DejaVu Sans Condensed"},
            {"ms shell dlg 2", "DejaVu Sans Condensed"},
            {"times new roman", "DejaVu Serif"},
            {"courier new", "DejaVu Sans Mono"},
            {"courier", "DejaVu Sans Mono"},
            {"symbol", "DejaVu Sans"},
            {"marlett", "DejaVu Sans"},
            {"simsun", "WenQuanYi Micro Hei"},
            {"\xe5\xae\x8b\xe4\xbd\x93", "WenQuanYi Micro Hei"},  // SimSun in Chinese
            {"nsimsun", "WenQuanYi Micro Hei"},
            {"simhei", "WenQuanYi Micro Hei"},
            {"microsoft yahei", "WenQuanYi Micro Hei"},
        };
        for (auto& [face, family] : kFaces) t.faces[face] = family;
    });
    return table;
}

const QString kCjkFamily = QStringLiteral("WenQuanYi Micro Hei");

}  // namespace

TColor GetSysColor(int index) {
    if (index < 0 || index >= int(std::size(kSysColors))) return clBlack;
    return kSysColors[index];
}

TColor ColorToRGB(TColor color) {
    if ((uint32_t(color) & 0xFF000000u) == 0xFF000000u) return GetSysColor(color & 0xFF);
    return color & 0x00FFFFFF;
}

// ---- TFont --------------------------------------------------------------------------------

TFont::TFont() = default;

TFont::TFont(const TFont& other)
    : name_(other.name_),
      height_(other.height_),
      style_(other.style_),
      color_(other.color_),
      charset_(other.charset_),
      pitch_(other.pitch_),
      orientation_(other.orientation_) {}

TFont& TFont::operator=(const TFont& other) {
    Assign(other);
    return *this;
}

void TFont::Assign(const TFont& source) {
    if (this == &source) return;
    name_ = source.name_;
    height_ = source.height_;
    style_ = source.style_;
    color_ = source.color_;
    charset_ = source.charset_;
    pitch_ = source.pitch_;
    orientation_ = source.orientation_;
    Changed();
}

bool TFont::operator==(const TFont& o) const {
    return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ && color_ == o.color_ &&
           charset_ == o.charset_ && pitch_ == o.pitch_ && orientation_ == o.orientation_;
}

void TFont::Changed() {
    if (OnChange) OnChange();
}

void TFont::SetName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}

int TFont::Size() const {
    return int(std::lround(std::abs(height_) * 72.0 / kScreenPixelsPerInch)) *
           (height_ > 0 ? -1 : 1);
}

void TFont::SetSize(int points) {
    SetHeight(-int(std::lround(points * double(kScreenPixelsPerInch) / 72.0)));
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetCharset(uint8_t charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    Changed();
}

void TFont::SetOrientation(int tenths) {
    if (tenths == orientation_) return;
    orientation_ = tenths;
    Changed();
}

// ---- Font table ---------------------------------------------------------------------------

std::string MapFontName(const std::string& faceName) {
    auto& t = Fonts();
    std::lock_guard<std::mutex> g(t.lock);
    if (!t.pinned.empty()) return t.pinned;
    auto it = t.faces.find(Lower(faceName));
    if (it != t.faces.end()) return it->second;
    // A face the system has keeps its own family; any other takes the sans family.
    if (!faceName.empty() && QFontDatabase::hasFamily(QString::fromStdString(faceName)))
        return faceName;
    return t.sans;
}

bool FontFaceKnown(const std::string& faceName) {
    if (faceName.empty()) return false;
    {
        auto& t = Fonts();
        std::lock_guard<std::mutex> g(t.lock);
        if (t.faces.count(Lower(faceName))) return true;
    }
    return QFontDatabase::hasFamily(QString::fromStdString(faceName));
}

void SetDefaultFontFamily(const std::string& family) {
    auto& t = Fonts();
    std::lock_guard<std::mutex> g(t.lock);
    t.sans = family;
}

void SetFontMapping(const std::string& faceName, const std::string& family) {
    auto& t = Fonts();
    std::lock_guard<std::mutex> g(t.lock);
    t.faces[Lower(faceName)] = family;
}

bool PinFontFile(const std::string& path) {
    int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    if (id < 0) return false;
    QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return false;
    auto& t = Fonts();
    std::lock_guard<std::mutex> g(t.lock);
    t.pinned = families.front().toStdString();
    return true;
}

void UnpinFont() {
    auto& t = Fonts();
    std::lock_guard<std::mutex> g(t.lock);
    t.pinned.clear();
}

std::string DefaultTestFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

bool IsHandDrawnSymbolFace(const std::string& faceName) { return Lower(faceName) == "marlett"; }

TColor MonochromeColor(TColor color) {
    QColor c = ToQColor(color);
    return qGray(c.rgb()) >= 128 ? clWhite : clBlack;
}

QColor ToQColor(TColor color) {
    TColor rgb = (color == clNone || color == clDefault) ? clBlack : ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QFont FamilyQFont(const std::string& family) {
    const QString name = QString::fromStdString(family);
    QFont f(name);
    // Chinese texts take the CJK face the program ships with, whatever face the Latin letters
    // use, instead of whichever fallback the font configuration happens to offer.
    if (name != kCjkFamily) f.setFamilies({name, kCjkFamily});
    return f;
}

QFont ToQFont(const TFont& font) {
    QFont f = FamilyQFont(MapFontName(font.Name()));
    int h = font.Height();
    if (h == 0) h = -11;
    if (h < 0) {
        f.setPixelSize(-h);
    } else {
        // A positive height is the whole cell, internal leading included: shrink the em so the
        // font's ascent plus descent comes out at that height.
        f.setPixelSize(std::max(1, h));
        QFontMetrics m(f);
        int cell = m.ascent() + m.descent();
        if (cell > 0) f.setPixelSize(std::max(1, int(std::lround(double(h) * h / cell))));
    }
    f.setBold(font.Style() & fsBold);
    f.setItalic(font.Style() & fsItalic);
    f.setUnderline(font.Style() & fsUnderline);
    f.setStrikeOut(font.Style() & fsStrikeOut);
    if (font.Pitch() == fpFixed) f.setFixedPitch(true);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// ---- TPen / TBrush ------------------------------------------------------------------------

TPen::TPen(const TPen& o) : color_(o.color_), width_(o.width_), style_(o.style_), mode_(o.mode_) {}

TPen& TPen::operator=(const TPen& o) {
    Assign(o);
    return *this;
}

void TPen::Assign(const TPen& s) {
    if (this == &s) return;
    color_ = s.color_;
    width_ = s.width_;
    style_ = s.style_;
    mode_ = s.mode_;
    Changed();
}

void TPen::Changed() {
    if (OnChange) OnChange();
}

void TPen::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TPen::SetWidth(int width) {
    if (width < 0) width = 0;
    if (width == width_) return;
    width_ = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TPen::SetMode(TPenMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Changed();
}

TBrush::TBrush(const TBrush& o) : color_(o.color_), style_(o.style_), bitmap_(o.bitmap_) {}

TBrush& TBrush::operator=(const TBrush& o) {
    Assign(o);
    return *this;
}

void TBrush::Assign(const TBrush& s) {
    if (this == &s) return;
    color_ = s.color_;
    style_ = s.style_;
    bitmap_ = s.bitmap_;
    Changed();
}

void TBrush::Changed() {
    if (OnChange) OnChange();
}

void TBrush::SetColor(TColor color) {
    if (color == color_ && style_ != bsClear) return;
    color_ = color;
    if (style_ == bsClear) style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TBrush::SetBitmap(TBitmap* bitmap) {
    if (bitmap == bitmap_) return;
    bitmap_ = bitmap;
    Changed();
}
