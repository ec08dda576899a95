#pragma once
// Colour arithmetic, frame styles, bevels, focus frames, arrow glyphs and text helpers shared by
// every framed control. The routines keep no state of their own; the theme colour scheme and the
// full-colour flag are the only globals, detected once at start-up.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TypInfo.h"

class TControl;
class TWinControl;
class TBitmap;

enum TFrameStyle : uint8_t {
    fsNone,
    fsFlat,
    fsGroove,
    fsBump,
    fsLowered,
    fsButtonDown,
    fsRaised,
    fsButtonUp,
    fsStatus,
    fsPopup,
    fsFlatBold,
    fsFlatRounded
};
using TFrameStyleEx = TFrameStyle;

enum TSide : uint8_t { sdLeft, sdTop, sdRight, sdBottom };
using TSides = uint8_t;  // bit n: TSide n
constexpr TSides SideBit(TSide s) { return TSides(1u << s); }
constexpr TSides sdAllSides = 0x0F;
constexpr bool HasSide(TSides sides, TSide s) { return (sides & SideBit(s)) != 0; }

enum TAlignmentVertical : uint8_t { avTop, avCenter, avBottom };
enum TRzGradientColorStyle : uint8_t { gcsSystem, gcsMSOffice, gcsCustom };
enum TFramingPreference : uint8_t { fpCustomFraming, fpXPThemes };
enum TGradientDirection : uint8_t {
    gdDiagonalUp,
    gdDiagonalDown,
    gdHorizontalEnd,
    gdHorizontalCenter,
    gdHorizontalBox,
    gdVerticalEnd,
    gdVerticalCenter,
    gdVerticalBox,
    gdSquareBox,
    gdBigSquareBox
};

// Names for the property tables.
const TEnumNames& FrameStyleNames();
const TEnumNames& SideNames();
const TEnumNames& AlignmentVerticalNames();
const TEnumNames& GradientColorStyleNames();
const TEnumNames& FramingPreferenceNames();
const TEnumNames& GradientDirectionNames();
// The framework's alignment names (taLeftJustify, taRightJustify, taCenter).
const TEnumNames& AlignmentNamesRz();

// ---- global state ----
// 0 blue, 1 olive, 2 silver.
extern uint8_t ThemeColorScheme;
extern bool FullColorScreen;
// Runs once: detects the screen depth and the theme scheme. Later calls do nothing.
void InitFramedControls();
// The platform never themes: every "themes enabled?" question answers no.
inline bool ThemesEnabled() { return false; }

// ---- colours (HSL scale 0..240) ----
void RgbToHsl(TColor color, uint8_t& h, uint8_t& s, uint8_t& l);
uint8_t HueOfColor(TColor color);
TColor HslToRgb(uint8_t h, uint8_t s, uint8_t l);
TColor DarkenColor(TColor color, uint8_t amount);
TColor LightenColor(TColor color, uint8_t amount);
TColor ShiftColorLightness(TColor color, int adjustment);
TColor MixColors(TColor color1, TColor color2, uint8_t weight);
bool ColorsAreSimilar(TColor color1, TColor color2);
TColor ComplementColor(TColor color, uint8_t lightness);

TColor ThemeElementColor(uint8_t kind);
uint8_t DetectThemeColorScheme();
void SchemeGradientColors(TRzGradientColorStyle style, TColor& start, TColor& stop);
TColor SchemeFrameColor(TRzGradientColorStyle style);
void SchemeBannerColors(TRzGradientColorStyle style, TColor& stop, TColor& start, TColor& frame);
bool ScreenHasFullColor();

// How far in a border of the given style reaches (a bevel style as far as its bevel width).
int BorderStyleWidth(TFrameStyleEx style, int bevelWidth);
// r less the outer and inner borders on the sides they are drawn on.
TRect ShrinkByBorderStyles(TRect r, TFrameStyleEx outer, TFrameStyleEx inner, TSides sides,
                           int bevelWidth);

// ---- frames: each returns the rectangle left inside what it drew ----
TRect PaintRectSides(TCanvas* canvas, TRect r, TColor upperLeft, TColor lowerRight, TSides sides);
TRect PaintBevelRings(TCanvas* canvas, TRect r, TColor upperLeft, TColor lowerRight, int width,
                      TSides sides);
TRect PaintCtl3DFrame(TCanvas* canvas, TRect r, bool lowered, TSides sides = sdAllSides);
TRect PaintButtonFrame(TCanvas* canvas, TRect r, bool lowered, TSides sides = sdAllSides);
TRect PaintFaceButtonFrame(TCanvas* canvas, TRect r, TColor face, bool lowered,
                           TSides sides = sdAllSides);
TRect PaintFrameStyle(TCanvas* canvas, TRect r, TFrameStyle style, TSides sides = sdAllSides);
TRect PaintFaceFrameStyle(TCanvas* canvas, TRect r, TColor face, TFrameStyle style,
                          TSides sides = sdAllSides);
TRect PaintFlatFrame(TCanvas* canvas, TRect r, TColor color);
TRect PaintRoundedFlatFrame(TCanvas* canvas, TRect r, TColor color, TSides sides);
TRect PaintDottedFocusFrame(TCanvas* canvas, TRect r);
TRect PaintPanelBorders(TCanvas* canvas, TRect r, TFrameStyleEx outer, TFrameStyleEx inner,
                        int borderWidth, TSides sides, int bevelWidth, TColor borderColor,
                        TColor borderHighlight, TColor borderShadow, TColor flatColor,
                        int flatColorAdjustment, TColor color, TColor parentColor, bool transparent,
                        bool roundedInnerFlat);
void PaintControlFrame(TCanvas* canvas, int width, int height, TFrameStyle style, TColor faceColor,
                       TColor frameColor, TSides sides, bool skipFaceRing);
void PaintGradientRing(TCanvas* canvas, const TRect& r, TGradientDirection direction, TColor start,
                       TColor stop);

// ArrowStyle: 0 classic, 1 themed combo, 2 themed spin. Direction: 0 up, 1 down, 2 left, 3 right.
void PaintDropDownArrow(TCanvas* canvas, const TRect& r, int arrowStyle, bool enabled);
void PaintArrowGlyph(TCanvas* canvas, const TRect& r, int arrowStyle, int direction, int reserved,
                     bool enabled);

// ---- other ----
// Paints the parent's surface under the control into canvas (whose origin is the control's top
// left). Nothing without a parent.
void PaintParentBackground(TControl* control, TCanvas* canvas, bool invalidateParent);
void InvalidateTransparentChildren(TWinControl* panel);
// Repaints the frame an edit-like control draws around its client area.
void InvalidateNonClientFrame(TWinControl* window, const TRect& r);

// Image bytes as window descriptions store a bitmap: a BMP, PNG or JPEG file, possibly behind a
// 32-bit little-endian length (the framework's bitmap stream). Raises EInvalidGraphic on bad data.
void LoadBitmapFromStream(TBitmap& bitmap, const std::vector<uint8_t>& bytes);

TFont CreateRotatedFont(const TFont& font, int angleDegrees);
bool IsTrueTypeFont(const TFont& font);
int FontLineHeight(const TFont& font);
std::string StripHotkeyAmpersands(const std::string& text);
TRect RectCenteredIn(const TRect& r, int width, int height);
int DrawCanvasText(TCanvas* canvas, const std::string& text, TRect& r, unsigned flags);
void DrawCenteredText(TCanvas* canvas, const std::string& text, const TRect& r);

// Kind 0 Windows 95 ... 7 Vista, 8 Windows 7. The platform answers as the newest kind.
bool IsWindowsVersion(int kind);
bool IsWindowsVersionOrLater(int kind);

// The character an "&" marks in text (0 when none), upper-cased.
char AcceleratorOf(const std::string& text);
// Whether a dialog character message carries the character an "&" marks in caption.
bool IsAcceleratorPress(const TMessage& m, const std::string& caption);
