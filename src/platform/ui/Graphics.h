#pragma once
// Colours, fonts, pens and brushes: the drawing objects a canvas takes its state from. Colours
// are 0x00BBGGRR; a top byte of 0xFF names a system colour by the index in the low byte, which
// resolves through one fixed table so every machine draws the same pixels.

#include <cstdint>
#include <functional>
#include <string>

class QColor;
class QFont;
class TBitmap;

using TColor = int32_t;

constexpr TColor TColorOf(uint32_t value) { return static_cast<TColor>(value); }

// The program's named colours.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours: 0xFF000000 plus the index.
constexpr TColor clSystemColor = TColorOf(0xFF000000);
constexpr TColor clScrollBar = TColorOf(0xFF000000);
constexpr TColor clBackground = TColorOf(0xFF000001);
constexpr TColor clActiveCaption = TColorOf(0xFF000002);
constexpr TColor clInactiveCaption = TColorOf(0xFF000003);
constexpr TColor clMenu = TColorOf(0xFF000004);
constexpr TColor clWindow = TColorOf(0xFF000005);
constexpr TColor clWindowFrame = TColorOf(0xFF000006);
constexpr TColor clMenuText = TColorOf(0xFF000007);
constexpr TColor clWindowText = TColorOf(0xFF000008);
constexpr TColor clCaptionText = TColorOf(0xFF000009);
constexpr TColor clActiveBorder = TColorOf(0xFF00000A);
constexpr TColor clInactiveBorder = TColorOf(0xFF00000B);
constexpr TColor clAppWorkSpace = TColorOf(0xFF00000C);
constexpr TColor clHighlight = TColorOf(0xFF00000D);
constexpr TColor clHighlightText = TColorOf(0xFF00000E);
constexpr TColor clBtnFace = TColorOf(0xFF00000F);
constexpr TColor clBtnShadow = TColorOf(0xFF000010);
constexpr TColor clGrayText = TColorOf(0xFF000011);
constexpr TColor clBtnText = TColorOf(0xFF000012);
constexpr TColor clInactiveCaptionText = TColorOf(0xFF000013);
constexpr TColor clBtnHighlight = TColorOf(0xFF000014);
constexpr TColor cl3DDkShadow = TColorOf(0xFF000015);
constexpr TColor cl3DLight = TColorOf(0xFF000016);
constexpr TColor clInfoText = TColorOf(0xFF000017);
constexpr TColor clInfoBk = TColorOf(0xFF000018);
constexpr TColor clHotLight = TColorOf(0xFF00001A);
constexpr TColor clGradientActiveCaption = TColorOf(0xFF00001B);
constexpr TColor clGradientInactiveCaption = TColorOf(0xFF00001C);
constexpr TColor clMenuHighlight = TColorOf(0xFF00001D);
constexpr TColor clMenuBar = TColorOf(0xFF00001E);

constexpr TColor RGB(int r, int g, int b) {
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

// The fixed classic colour of a system colour index (0x00BBGGRR); black for unknown indexes.
TColor GetSysColor(int index);
// System colours resolve through the fixed table; other values keep their low three bytes.
// clNone and clDefault are not colours: callers test for them before converting.
TColor ColorToRGB(TColor color);

// ---- Fonts --------------------------------------------------------------------------------

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t GB2312_CHARSET = 134;

// Screen resolution the font sizes are computed at.
constexpr int kScreenPixelsPerInch = 96;

class TFont {
  public:
    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);  // Assign without taking OnChange

    // Copies every attribute (not OnChange) and reports one change.
    void Assign(const TFont& source);

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // Negative: character height in pixels; positive: cell height in pixels.
    int Height() const { return height_; }
    void SetHeight(int height);
    // Points at 96 dpi: a height of -11 is 8 pt, -13 is 10 pt.
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    uint8_t Charset() const { return charset_; }
    void SetCharset(uint8_t charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);
    // Escapement in tenths of a degree, counter-clockwise.
    int Orientation() const { return orientation_; }
    void SetOrientation(int tenths);

    // Any face counts as scalable: the mapped families are outline fonts.
    bool IsTrueType() const { return true; }

    bool operator==(const TFont& other) const;

    std::function<void()> OnChange;

  private:
    void Changed();

    std::string name_ = "Tahoma";
    int height_ = -11;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
    uint8_t charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
    int orientation_ = 0;
};

// The installed family a face name draws with. Unknown faces take the configured sans family.
std::string MapFontName(const std::string& faceName);
// Whether the face is one the font table or the system knows (else MapFontName falls back).
bool FontFaceKnown(const std::string& faceName);
// The family unknown faces take ("DejaVu Sans" unless set).
void SetDefaultFontFamily(const std::string& family);
// Replaces (or adds) one entry of the face table.
void SetFontMapping(const std::string& faceName, const std::string& family);
// Registers one font file and maps every face to it, so metrics are the same on every machine.
// False when the file cannot be loaded. UnpinFont returns to the table.
bool PinFontFile(const std::string& path);
void UnpinFont();
// The font file tests pin: an installed Latin face.
std::string DefaultTestFontFile();
// Whether the face is a symbol face whose glyphs the layer draws by hand (Marlett).
bool IsHandDrawnSymbolFace(const std::string& faceName);

// The toolkit font for a TFont and the toolkit colour for a TColor, system colours resolved
// and clNone/clDefault taken as black (platform layer only).
QFont ToQFont(const TFont& font);
QColor ToQColor(TColor color);
// The colour a monochrome bitmap holds for color: black or white, whichever is nearer by
// intensity, as GDI maps a colour onto a one-bit surface.
TColor MonochromeColor(TColor color);

// ---- Pens ---------------------------------------------------------------------------------

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

class TPen {
  public:
    TPen() = default;
    TPen(const TPen& other);
    TPen& operator=(const TPen& other);
    void Assign(const TPen& source);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);

    std::function<void()> OnChange;

  private:
    void Changed();
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

// ---- Brushes ------------------------------------------------------------------------------

enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBrush {
  public:
    TBrush() = default;
    TBrush(const TBrush& other);
    TBrush& operator=(const TBrush& other);
    void Assign(const TBrush& source);

    TColor Color() const { return color_; }
    // Setting a colour makes a clear brush solid again, as the program expects.
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    // An 8x8 (or larger) pattern that replaces colour and style while set; not owned.
    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* bitmap);

    std::function<void()> OnChange;

  private:
    void Changed();
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    TBitmap* bitmap_ = nullptr;
};
