/*
 * Colour, frame, arrow and caption helpers shared by the framed controls. Colour work goes through
 * RgbToHsl and HslToRgb on a 0–240 scale, so darkening, lightening, complementing and similarity
 * tests act on hue and lightness. The scheme helpers pick gradient and frame colours from the
 * theme scheme that InitFramedControls detects on its first call. Every frame painter draws rings
 * on a canvas and returns the rectangle left inside them, so callers chain painters from the
 * outside in: PaintPanelBorders stacks an outer style, border rings and an inner style, and
 * PaintControlFrame first clears with face-colour rings. Arrow helpers fill small polygons centred
 * in a rectangle; the rest cover parent backgrounds, invalidation, bitmap loading, fonts and '&'
 * accelerators in captions.
 */
#include "controls/framed/RzCommon.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>
#include <vector>

#include "controls/framed/RzGrafx.h"
#include "platform/core/Registry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ParentSurface.h"
#include "platform/ui/TextFit.h"

uint8_t ThemeColorScheme = 0;
bool FullColorScreen = true;

void InitFramedControls() {
    // Counts calls so that only the first one runs the detection below; later calls just bump the
    // counter.
    static int initCount = 0;
    if (initCount++ != 0) return;
    FullColorScreen = ScreenHasFullColor();
    ThemeColorScheme = DetectThemeColorScheme();
}

// Each name table is a function-local static, built on the first call and shared after that.
const TEnumNames& FrameStyleNames() {
    static const TEnumNames n = {
        {"fsNone", fsNone},     {"fsFlat", fsFlat},         {"fsGroove", fsGroove},
        {"fsBump", fsBump},     {"fsLowered", fsLowered},   {"fsButtonDown", fsButtonDown},
        {"fsRaised", fsRaised}, {"fsButtonUp", fsButtonUp}, {"fsStatus", fsStatus},
        {"fsPopup", fsPopup},   {"fsFlatBold", fsFlatBold}, {"fsFlatRounded", fsFlatRounded}};
    return n;
}
const TEnumNames& SideNames() {
    static const TEnumNames n = {
        {"sdLeft", sdLeft}, {"sdTop", sdTop}, {"sdRight", sdRight}, {"sdBottom", sdBottom}};
    return n;
}
const TEnumNames& AlignmentVerticalNames() {
    static const TEnumNames n = {{"avTop", avTop}, {"avCenter", avCenter}, {"avBottom", avBottom}};
    return n;
}
const TEnumNames& GradientColorStyleNames() {
    static const TEnumNames n = {
        {"gcsSystem", gcsSystem}, {"gcsMSOffice", gcsMSOffice}, {"gcsCustom", gcsCustom}};
    return n;
}
const TEnumNames& FramingPreferenceNames() {
    static const TEnumNames n = {{"fpCustomFraming", fpCustomFraming}, {"fpXPThemes", fpXPThemes}};
    return n;
}
const TEnumNames& GradientDirectionNames() {
    static const TEnumNames n = {
        {"gdDiagonalUp", gdDiagonalUp},         {"gdDiagonalDown", gdDiagonalDown},
        {"gdHorizontalEnd", gdHorizontalEnd},   {"gdHorizontalCenter", gdHorizontalCenter},
        {"gdHorizontalBox", gdHorizontalBox},   {"gdVerticalEnd", gdVerticalEnd},
        {"gdVerticalCenter", gdVerticalCenter}, {"gdVerticalBox", gdVerticalBox},
        {"gdSquareBox", gdSquareBox},           {"gdBigSquareBox", gdBigSquareBox}};
    return n;
}
const TEnumNames& AlignmentNamesRz() { return AlignmentNames(); }

// ---- colours -----------------------------------------------------------------------------

namespace {

// Keeps only the low three bytes of the resolved colour, so every channel read below sees plain
// red, green and blue.
TColor Rgb(TColor c) { return ColorToRGB(c) & 0xFFFFFF; }

// Turns a 0..1 fraction into the 0–240 scale, for example 0.5 becomes 120; the clamp keeps the
// cast inside the byte range.
uint8_t Round240(double v) {
    double r = std::nearbyint(v * 240.0);  // ties to even
    return static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
}

}  // namespace

// Standard RGB to HSL, with each component reported on 0–240. Pure red (255,0,0) gives mx 1, mn 0,
// L 0.5, S 1 and H 0, so h 0, s 240, l 120; any grey has mx == mn and gets hue and saturation 0.
void RgbToHsl(TColor color, uint8_t& h, uint8_t& s, uint8_t& l) {
    TColor c = Rgb(color);
    double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double L = (mx + mn) / 2, H = 0, S = 0;
    if (mx != mn) {
        double d = mx - mn;
        S = L < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        // The hue sector depends on which channel is largest: red gives (g-b)/d, blue 4+(r-g)/d,
        // green 2+(b-r)/d; the result is then brought to 0..1 and wrapped when negative.
        if (r == mx) {
            H = (g - b) / d;
        } else if (g != mx) {
            H = 4 + (r - g) / d;
        } else {
            H = 2 + (b - r) / d;
        }
        H /= 6;
        if (H < 0) H += 1;
    }
    h = Round240(H);
    s = Round240(S);
    l = Round240(L);
}

uint8_t HueOfColor(TColor color) {
    uint8_t h, s, l;
    RgbToHsl(color, h, s, l);
    return h;
}

// Back from the 0–240 scale to RGB. H=0, S=240, L=120 gives l 0.5, s 1, m2 1 and m1 0; sector t 0
// takes the default branch, so r=m2, g=rise=m1, b=m1, which is RGB(255,0,0).
TColor HslToRgb(uint8_t H, uint8_t S, uint8_t L) {
    double h = H / 239.0, s = S / 240.0, l = L / 240.0;
    double m2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    // Lightness 0 makes m2 zero, which can only be black, so the sector arithmetic is skipped.
    if (m2 <= 0) return clBlack;
    double m1 = 2 * l - m2;
    // x splits the hue circle into six sectors: t picks the sector and f is how far into it, which
    // drives the rising or falling channel.
    double x = 6 * h;
    int t = static_cast<int>(x);
    double f = x - t;
    double rise = m1 + (m2 - m1) * f, fall = m2 - (m2 - m1) * f;
    double r, g, b;
    switch (t) {
        case 1:
            r = fall, g = m2, b = m1;
            break;
        case 2:
            r = m1, g = m2, b = rise;
            break;
        case 3:
            r = m1, g = fall, b = m2;
            break;
        case 4:
            r = rise, g = m1, b = m2;
            break;
        case 5:
            r = m2, g = m1, b = fall;
            break;
        default:
            r = m2, g = rise, b = m1;
            break;
    }
    // Lightness above 240 can push a channel past 1 or m1 below 0, so each channel is clamped to
    // 0..1 before it is scaled to 0..255.
    auto ch = [](double v) {
        v = std::min(v, 1.0);
        return static_cast<int>(std::nearbyint(std::max(v, 0.0) * 255));
    };
    return RGB(ch(r), ch(g), ch(b));
}

// Lowers HSL lightness by amount, flooring at 0; hue and saturation are kept.
TColor DarkenColor(TColor color, uint8_t amount) {
    uint8_t h, s, l;
    RgbToHsl(color, h, s, l);
    return HslToRgb(h, s, uint8_t(std::max(int(l) - amount, 0)));
}

// Raises lightness by amount, capped at 255; any channel this pushes past full is clamped by
// HslToRgb.
TColor LightenColor(TColor color, uint8_t amount) {
    uint8_t h, s, l;
    RgbToHsl(color, h, s, l);
    return HslToRgb(h, s, uint8_t(std::min(int(l) + amount, 255)));
}

// The sign picks darkening or lightening and the magnitude is capped at 255, so -30 calls
// DarkenColor(color, 30); zero returns the colour untouched.
TColor ShiftColorLightness(TColor color, int adjustment) {
    if (adjustment < 0) return DarkenColor(color, uint8_t(std::min(-adjustment, 255)));
    if (adjustment > 0) return LightenColor(color, uint8_t(std::min(adjustment, 255)));
    return color;
}

// weight is the share of color1 out of 255: 255 gives color1, 0 gives color2, and white with black
// at 128 gives each channel round(255*128/255) = 128.
TColor MixColors(TColor color1, TColor color2, uint8_t weight) {
    TColor a = Rgb(color1), b = Rgb(color2);
    double w = weight / 255.0;
    auto mix = [w](int c1, int c2) { return int(std::nearbyint(c1 * w + c2 * (1 - w))); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// Only hue (within 20) and lightness (within 60) on the 0–240 scale are compared; saturation is
// ignored, and the hue difference is taken directly, without wrapping round the circle.
bool ColorsAreSimilar(TColor color1, TColor color2) {
    uint8_t h1, s1, l1, h2, s2, l2;
    RgbToHsl(color1, h1, s1, l1);
    RgbToHsl(color2, h2, s2, l2);
    return std::abs(int(h1) - int(h2)) < 20 && std::abs(int(l1) - int(l2)) < 60;
}

// Turns the hue half way round the 240-step circle (h 40 becomes 160), forces full saturation and
// takes the caller's lightness in place of the colour's own.
TColor ComplementColor(TColor color, uint8_t lightness) {
    uint8_t h, s, l;
    RgbToHsl(color, h, s, l);
    h = h < 120 ? uint8_t(h + 120) : uint8_t(h - 120);
    return HslToRgb(h, 240, lightness);
}

TColor ThemeElementColor(uint8_t kind) {
    (void)kind;
    // No platform theme: every element answers the button face.
    return clBtnFace;
}

// Reads ColorName from the ThemeManager key of the current user and compares it in upper case; any
// other name, or a missing value, read as the empty default, falls to scheme 0.
uint8_t DetectThemeColorScheme() {
    TRegistryView reg(TRegistryView::kCurrentUser, "\\Software\\Microsoft\\Windows\\CurrentVersion",
                      false);
    std::string name = UpperCase(reg.ReadString("ThemeManager", "ColorName", ""));
    if (name == "HOMESTEAD") return 1;
    if (name == "METALLIC") return 2;
    return 0;
}

namespace {
// One theme scheme: the two ends of a gradient and the colour of its frame.
struct SchemeColors {
    TColor Start, Stop, Frame;
};
// Rows are indexed by the scheme number DetectThemeColorScheme returns.
const SchemeColors kSchemes[3] = {{TColor(0xFFEFE3), TColor(0xEABB99), TColor(0xBF7F57)},
                                  {TColor(0xEDFFFF), TColor(0x92C7B8), TColor(0x77A17F)},
                                  {TColor(0xFFF9F9), TColor(0xD0BCBD), TColor(0xB19F9F)}};
// Scheme numbers outside the table fall back to the first row.
const SchemeColors& Scheme() { return kSchemes[ThemeColorScheme < 3 ? ThemeColorScheme : 0]; }
}  // namespace

// Scheme colours are used only for the gcsMSOffice style while themes are on; otherwise the
// gradient runs from the window colour to a button face darkened by 10.
void SchemeGradientColors(TRzGradientColorStyle style, TColor& start, TColor& stop) {
    if (style == gcsMSOffice && ThemesEnabled()) {
        start = Scheme().Start;
        stop = Scheme().Stop;
    } else {
        start = clWindow;
        stop = DarkenColor(clBtnFace, 10);
    }
}

TColor SchemeFrameColor(TRzGradientColorStyle style) {
    if (style == gcsMSOffice && ThemesEnabled()) return Scheme().Frame;
    return LightenColor(clBtnShadow, 30);
}

// Unlike SchemeGradientColors this takes stop before start; in the themed case the frame reuses
// the stop colour.
void SchemeBannerColors(TRzGradientColorStyle style, TColor& stop, TColor& start, TColor& frame) {
    if (style == gcsMSOffice && ThemesEnabled()) {
        start = Scheme().Start;
        stop = Scheme().Stop;
        frame = stop;
    } else {
        start = clWindow;
        stop = DarkenColor(clBtnFace, 20);
        frame = DarkenColor(clBtnFace, 40);
    }
}

bool ScreenHasFullColor() { return true; }

// ---- frames ------------------------------------------------------------------------------

namespace {

void Line(TCanvas* c, int x1, int y1, int x2, int y2) {
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
}

void Pixel(TCanvas* c, int x, int y, TColor color) { c->SetPixels(x, y, ColorToRGB(color)); }

// Moves only the listed sides inward by n, so a rectangle with just sdLeft set only gets a new
// Left.
TRect Shrink(TRect r, TSides sides, int n) {
    if (HasSide(sides, sdLeft)) r.Left += n;
    if (HasSide(sides, sdTop)) r.Top += n;
    if (HasSide(sides, sdRight)) r.Right -= n;
    if (HasSide(sides, sdBottom)) r.Bottom -= n;
    return r;
}

struct TwoColors {
    TColor UpperLeft, LowerRight;
};

// Indexed by TFrameStyle, with the two colours of a one-ring style. fsFlatRounded has no row and
// PaintFrameStyle never indexes it; clNone rows make PaintRectSides skip that pair.
const TwoColors kFrameColors[11] = {
    {clWindow, clWindow},           // fsNone
    {cl3DDkShadow, cl3DDkShadow},   // fsFlat
    {clBtnShadow, clBtnHighlight},  // fsGroove
    {clBtnHighlight, clBtnShadow},  // fsBump
    {clBtnShadow, clBtnHighlight},  // fsLowered
    {clNone, clNone},               // fsButtonDown
    {cl3DDkShadow, clBtnFace},      // fsRaised
    {clNone, clNone},               // fsButtonUp
    {clBtnShadow, clBtnHighlight},  // fsStatus
    {clBtnHighlight, clBtnShadow},  // fsPopup
    {clBtnShadow, clBtnShadow},     // fsFlatBold
};

// Draws two one-pixel rings offset by a pixel: b down and to the right, then a up and to the left
// on top. The result is an a/b pair on the left and top and a b/a pair on the right and bottom,
// and the rectangle comes back two pixels in on each listed side.
TRect Groove(TCanvas* c, TRect r, TColor a, TColor b, TSides s) {
    int L = r.Left, T = r.Top, R = r.Right, Bo = r.Bottom;
    // Single pixels fill the corners the two offset rings leave uncovered, picking a or b by which
    // neighbouring sides are drawn.
    if (HasSide(s, sdRight)) {
        Pixel(c, R - 1, T, b);
    } else if (HasSide(s, sdTop)) {
        Pixel(c, R - 1, T, a);
    }
    if (HasSide(s, sdBottom)) {
        Pixel(c, L, Bo - 1, b);
    } else if (HasSide(s, sdLeft)) {
        Pixel(c, L, Bo - 1, a);
    }
    if (HasSide(s, sdTop) && !HasSide(s, sdLeft)) Pixel(c, L, T + 1, b);
    if (HasSide(s, sdLeft) && !HasSide(s, sdTop)) Pixel(c, L + 1, T, b);
    if (HasSide(s, sdBottom) && !HasSide(s, sdRight)) Pixel(c, R - 1, Bo - 2, a);
    if (HasSide(s, sdRight) && !HasSide(s, sdBottom)) Pixel(c, R - 2, Bo - 1, a);
    PaintRectSides(c, Rect(L + 1, T + 1, R, Bo), b, b, s);
    PaintRectSides(c, Rect(L, T, R - 1, Bo - 1), a, a, s);
    return Shrink(r, s, 2);
}

// The outer ring shrinks the rectangle by one, the inner ring by one more, so the result sits two
// pixels inside on each listed side.
TRect TwoRings(TCanvas* c, TRect r, TwoColors outer, TwoColors inner, TSides s) {
    r = PaintRectSides(c, r, outer.UpperLeft, outer.LowerRight, s);
    return PaintRectSides(c, r, inner.UpperLeft, inner.LowerRight, s);
}

}  // namespace

// Left and top lines take upperLeft, right and bottom lines take lowerRight at Right-1 and
// Bottom-1; lower-right lines are drawn second, so they win at the corners the two colours share.
// clNone skips a pair, yet the rectangle still shrinks by one on each listed side.
TRect PaintRectSides(TCanvas* canvas, TRect r, TColor upperLeft, TColor lowerRight, TSides sides) {
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    if (upperLeft != clNone) {
        canvas->Pen()->SetColor(upperLeft);
        if (HasSide(sides, sdLeft)) Line(canvas, r.Left, r.Top, r.Left, r.Bottom);
        if (HasSide(sides, sdTop)) Line(canvas, r.Left, r.Top, r.Right, r.Top);
    }
    if (lowerRight != clNone) {
        canvas->Pen()->SetColor(lowerRight);
        if (HasSide(sides, sdRight)) Line(canvas, r.Right - 1, r.Top, r.Right - 1, r.Bottom);
        if (HasSide(sides, sdBottom)) Line(canvas, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
    }
    return Shrink(r, sides, 1);
}

// Draws width nested one-pixel rings, each inside the last; width 0 returns r unchanged.
TRect PaintBevelRings(TCanvas* canvas, TRect r, TColor upperLeft, TColor lowerRight, int width,
                      TSides sides) {
    canvas->Pen()->SetWidth(1);
    for (int i = 0; i < width; ++i) r = PaintRectSides(canvas, r, upperLeft, lowerRight, sides);
    return r;
}

// Lowered puts shadow on the upper left of both rings for a sunken look; raised swaps to light on
// the upper left.
TRect PaintCtl3DFrame(TCanvas* canvas, TRect r, bool lowered, TSides sides) {
    if (lowered)
        return TwoRings(canvas, r, {clBtnShadow, clBtnHighlight}, {cl3DDkShadow, cl3DLight}, sides);
    return TwoRings(canvas, r, {cl3DLight, cl3DDkShadow}, {clBtnHighlight, clBtnShadow}, sides);
}

// Pressed draws a text-coloured outer ring with a shadow ring inside; raised draws highlight and
// light on the upper left over dark shadow and shadow on the lower right.
TRect PaintButtonFrame(TCanvas* canvas, TRect r, bool lowered, TSides sides) {
    if (lowered)
        return TwoRings(canvas, r, {clBtnText, clBtnText}, {clBtnShadow, clBtnShadow}, sides);
    return TwoRings(canvas, r, {clBtnHighlight, cl3DDkShadow}, {cl3DLight, clBtnShadow}, sides);
}

// The same two-ring button, but with every colour derived from face by the given lightness steps,
// so it fits a non-standard face.
TRect PaintFaceButtonFrame(TCanvas* canvas, TRect r, TColor face, bool lowered, TSides sides) {
    if (lowered) {
        TColor d100 = DarkenColor(face, 100), d50 = DarkenColor(face, 50);
        return TwoRings(canvas, r, {d100, d100}, {d50, d50}, sides);
    }
    return TwoRings(canvas, r, {LightenColor(face, 100), DarkenColor(face, 100)},
                    {LightenColor(face, 40), DarkenColor(face, 50)}, sides);
}

// Returns the rectangle inside the frame: fsNone adds nothing, the one-ring styles take one pixel
// and the rest take two, matching BorderStyleWidth except for fsStatus and fsPopup.
TRect PaintFrameStyle(TCanvas* canvas, TRect r, TFrameStyle style, TSides sides) {
    switch (style) {
        case fsNone:
            return r;
        case fsFlat:
        case fsStatus:
        case fsPopup:
            return PaintRectSides(canvas, r, kFrameColors[style].UpperLeft,
                                  kFrameColors[style].LowerRight, sides);
        case fsGroove:
        case fsBump:
            return Groove(canvas, r, kFrameColors[style].UpperLeft, kFrameColors[style].LowerRight,
                          sides);
        case fsFlatRounded:
            // No table row: drawn as a groove in the shadow and highlight colours.
            return Groove(canvas, r, clBtnShadow, clBtnHighlight, sides);
        case fsLowered:
        case fsRaised:
            return PaintCtl3DFrame(canvas, r, style == fsLowered, sides);
        case fsButtonDown:
        case fsButtonUp:
            return PaintButtonFrame(canvas, r, style == fsButtonDown, sides);
        case fsFlatBold:
            return PaintBevelRings(canvas, r, clBtnShadow, clBtnShadow, 2, sides);
    }
    return r;
}

// The styles of PaintFrameStyle with colours taken from face: D(n) and L(n) darken or lighten it
// by n lightness steps. Here fsFlatRounded is drawn like fsBump.
TRect PaintFaceFrameStyle(TCanvas* canvas, TRect r, TColor face, TFrameStyle style, TSides sides) {
    auto D = [face](uint8_t n) { return DarkenColor(face, n); };
    auto L = [face](uint8_t n) { return LightenColor(face, n); };
    switch (style) {
        case fsNone:
            return r;
        case fsFlat:
            return PaintRectSides(canvas, r, D(50), D(50), sides);
        case fsGroove:
            return Groove(canvas, r, D(50), L(100), sides);
        case fsBump:
        case fsFlatRounded:
            return Groove(canvas, r, L(100), D(50), sides);
        case fsLowered:
            return TwoRings(canvas, r, {D(50), L(100)}, {D(100), L(50)}, sides);
        case fsRaised:
            return TwoRings(canvas, r, {L(50), D(100)}, {L(100), D(50)}, sides);
        case fsButtonDown:
        case fsButtonUp:
            return PaintFaceButtonFrame(canvas, r, face, style == fsButtonDown, sides);
        case fsStatus:
            return PaintRectSides(canvas, r, D(50), L(100), sides);
        case fsPopup:
            return PaintRectSides(canvas, r, L(100), D(50), sides);
        case fsFlatBold:
            return PaintBevelRings(canvas, r, D(50), D(50), 2, sides);
    }
    return r;
}

// Draws on all four sides whatever the caller wants, and insets the rectangle by one to match.
TRect PaintFlatFrame(TCanvas* canvas, TRect r, TColor color) {
    PaintRectSides(canvas, r, color, color, sdAllSides);
    InflateRect(r, -1, -1);
    return r;
}

// Each straight side stops two pixels short wherever a neighbouring side is drawn, and a diagonal
// pixel joins two drawn sides. For (0,0,10,10) with all sides the left line spans y 2..8, the
// corners are (1,1), (8,1), (8,8), (1,8), and (2,2,8,8) comes back.
TRect PaintRoundedFlatFrame(TCanvas* canvas, TRect r, TColor color, TSides s) {
    int L = r.Left, T = r.Top, R = r.Right, Bo = r.Bottom;
    int y0 = HasSide(s, sdTop) ? T + 2 : T, y1 = HasSide(s, sdBottom) ? Bo - 2 : Bo;
    int x0 = HasSide(s, sdLeft) ? L + 2 : L, x1 = HasSide(s, sdRight) ? R - 2 : R;
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(color);
    if (HasSide(s, sdLeft)) Line(canvas, L, y0, L, y1);
    if (HasSide(s, sdTop)) Line(canvas, x0, T, x1, T);
    if (HasSide(s, sdRight)) Line(canvas, R - 1, y0, R - 1, y1);
    if (HasSide(s, sdBottom)) Line(canvas, x0, Bo - 1, x1, Bo - 1);
    if (HasSide(s, sdLeft) && HasSide(s, sdTop)) Pixel(canvas, L + 1, T + 1, color);
    if (HasSide(s, sdTop) && HasSide(s, sdRight)) Pixel(canvas, R - 2, T + 1, color);
    if (HasSide(s, sdRight) && HasSide(s, sdBottom)) Pixel(canvas, R - 2, Bo - 2, color);
    if (HasSide(s, sdBottom) && HasSide(s, sdLeft)) Pixel(canvas, L + 1, Bo - 2, color);
    return Rect(x0, y0, x1, y1);
}

// Every other pixel, starting one in from a corner, is set black on all four sides; the rectangle
// comes back inset by one.
TRect PaintDottedFocusFrame(TCanvas* canvas, TRect r) {
    for (int y = r.Top + 1; y < r.Bottom; y += 2) {
        canvas->SetPixels(r.Left, y, clBlack);
        canvas->SetPixels(r.Right - 1, y, clBlack);
    }
    for (int x = r.Left + 1; x < r.Right; x += 2) {
        canvas->SetPixels(x, r.Top, clBlack);
        canvas->SetPixels(x, r.Bottom - 1, clBlack);
    }
    InflateRect(r, -1, -1);
    return r;
}

// Pixels one border style takes on each side, for reserving space without painting; fsFlatBold and
// fsFlatRounded fall under the default of two.
int BorderStyleWidth(TFrameStyleEx style, int bevelWidth) {
    switch (style) {
        case fsNone:
            return 0;
        case fsFlat:
            return 1;
        case fsStatus:
        case fsPopup:
            return bevelWidth;
        default:
            return 2;
    }
}

// Adds the outer and inner widths; the border rings between them are not counted. An fsRaised
// outer with an fsStatus inner at bevel width 3 takes 2+3 = 5 from each listed side.
TRect ShrinkByBorderStyles(TRect r, TFrameStyleEx outer, TFrameStyleEx inner, TSides sides,
                           int bevelWidth) {
    int w = BorderStyleWidth(outer, bevelWidth) + BorderStyleWidth(inner, bevelWidth);
    if (HasSide(sides, sdLeft)) r.Left += w;
    if (HasSide(sides, sdTop)) r.Top += w;
    if (HasSide(sides, sdRight)) r.Right -= w;
    if (HasSide(sides, sdBottom)) r.Bottom -= w;
    return r;
}

TRect PaintPanelBorders(TCanvas* canvas, TRect r, TFrameStyleEx outer, TFrameStyleEx inner,
                        int borderWidth, TSides sides, int bevelWidth, TColor borderColor,
                        TColor borderHighlight, TColor borderShadow, TColor flatColor,
                        int flatColorAdjustment, TColor color, TColor parentColor, bool transparent,
                        bool roundedInnerFlat) {
    // A single shifted colour serves every flat ring, rounded or not.
    TColor fc = ShiftColorLightness(flatColor, flatColorAdjustment);
    // The styles the outer and inner borders draw alike.
    auto plainRing = [&](TRect r, TFrameStyleEx style) {
        switch (style) {
            case fsFlat:
                return PaintRectSides(canvas, r, fc, fc, sides);
            case fsFlatBold:
                return PaintBevelRings(canvas, r, fc, fc, 2, sides);
            case fsStatus:
                return PaintBevelRings(canvas, r, borderShadow, borderHighlight, bevelWidth, sides);
            case fsPopup:
                return PaintBevelRings(canvas, r, borderHighlight, borderShadow, bevelWidth, sides);
            default:
                return PaintFrameStyle(canvas, r, style, sides);
        }
    };
    // Rounded outer frame: unless transparent, a parentColor ring goes outside, then a ring in
    // borderColor, or in the fill colour when neither border rings nor an inner style follow. The
    // rounded outline is drawn on top from the same start, so its cut corners show the colour
    // beneath.
    if (outer == fsFlatRounded) {
        TRect start = r;
        bool second = borderWidth > 0 || inner != fsNone;
        TColor ring = second ? borderColor : color;
        if (!transparent) {
            TRect in = PaintRectSides(canvas, r, parentColor, parentColor, sides);
            PaintRectSides(canvas, in, ring, ring, sides);
        } else if (second) {
            PaintRectSides(canvas, Shrink(r, sides, 1), ring, ring, sides);
        }
        PaintRoundedFlatFrame(canvas, start, fc, sides);
        // The rounded outline takes two pixels, however many of the rings above were painted.
        r = Shrink(start, sides, 2);
    } else {
        r = plainRing(r, outer);
    }
    if (borderWidth > 0)
        r = PaintBevelRings(canvas, r, borderColor, borderColor, borderWidth, sides);
    // A rounded inner flat frame is four lines that leave the four corner pixels undrawn, and
    // takes one pixel.
    if (inner == fsFlat && roundedInnerFlat) {
        canvas->Pen()->SetColor(fc);
        Line(canvas, r.Left, r.Top + 1, r.Left, r.Bottom - 1);
        Line(canvas, r.Left + 1, r.Top, r.Right - 1, r.Top);
        Line(canvas, r.Right - 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        Line(canvas, r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom - 1);
        InflateRect(r, -1, -1);
        return r;
    }
    // Rounded inner frame: a borderColor ring and a fill ring, the fill skipped when transparent,
    // then the rounded outline over the same start, for two pixels in all.
    if (inner == fsFlatRounded) {
        TRect start = r;
        r = PaintRectSides(canvas, r, borderColor, borderColor, sides);
        if (!transparent)
            r = PaintRectSides(canvas, r, color, color, sides);
        else
            r = Shrink(r, sides, 1);
        PaintRoundedFlatFrame(canvas, start, fc, sides);
        return r;
    }
    return plainRing(r, inner);
}

// The two face-colour rings wipe what was there before, and the chosen style is then painted over
// the same outer rectangle, not inside them. A window-coloured face uses the system-colour frames,
// any other face the derived ones.
void PaintControlFrame(TCanvas* canvas, int width, int height, TFrameStyle style, TColor faceColor,
                       TColor frameColor, TSides sides, bool skipFaceRing) {
    TRect r = Rect(0, 0, width, height);
    if (!skipFaceRing) PaintBevelRings(canvas, r, faceColor, faceColor, 2, sdAllSides);
    if (style == fsFlat) {
        PaintRectSides(canvas, r, frameColor, frameColor, sides);
    } else if (style == fsFlatBold) {
        PaintBevelRings(canvas, r, frameColor, frameColor, 2, sides);
    } else if (faceColor == clWindow) {
        PaintFrameStyle(canvas, r, style, sides);
    } else {
        PaintFaceFrameStyle(canvas, r, faceColor, style, sides);
    }
}

void PaintGradientRing(TCanvas* canvas, const TRect& r, TGradientDirection direction, TColor start,
                       TColor stop) {
    // Draws nothing unless the screen was found to be full colour.
    if (!FullColorScreen) return;
    canvas->SaveDC();
    TRect in = r;
    // The clip leaves only a two-pixel band round the edge, so the gradient paints just the ring;
    // RestoreDC puts the previous clip back.
    InflateRect(in, -2, -2);
    canvas->ExcludeClipRect(in);
    PaintGradientRect(canvas, r, direction, start, stop, 1);
    canvas->RestoreDC();
}

// ---- arrows ------------------------------------------------------------------------------

namespace {

// A clear pen gives the polygon no outline; the brush colour is put back after, while the pen
// style is set to solid, not to what it was before.
void FillArrow(TCanvas* canvas, const std::vector<TPoint>& pts, TColor color) {
    TColor oldBrush = canvas->Brush()->Color();
    canvas->Pen()->SetStyle(psClear);
    canvas->Brush()->SetColor(color);
    canvas->Polygon(pts);
    canvas->Brush()->SetColor(oldBrush);
    canvas->Pen()->SetStyle(psSolid);
}

// Disabled arrows use the shadow colour; on a background close to black the arrow switches to dark
// shadow, otherwise it is black.
TColor ArrowColor(TCanvas* canvas, bool enabled) {
    if (!enabled) return clBtnShadow;
    return ColorsAreSimilar(canvas->Brush()->Color(), clBlack) ? cl3DDkShadow : clBlack;
}

// Integer centre of r; for an even height it moves up one row, so a 16-pixel band from 0 gives y
// 7, not 8.
void Centre(const TRect& r, int& x, int& y) {
    x = r.Left + (r.Right - r.Left) / 2;
    y = r.Top + (r.Bottom - r.Top) / 2;
    if ((r.Bottom - r.Top) % 2 == 0) --y;
}

}  // namespace

void PaintDropDownArrow(TCanvas* canvas, const TRect& r, int arrowStyle, bool enabled) {
    // With the version check as shown this sets the style to 2, which draws the small three-point
    // triangle below.
    if (IsWindowsVersionOrLater(7)) arrowStyle = 2;
    int X, Y;
    Centre(r, X, Y);
    TColor color = ArrowColor(canvas, enabled);
    if (arrowStyle == 1) {
        FillArrow(canvas,
                  {{X, Y + 4},
                   {X - 4, Y - 1},
                   {X - 3, Y - 3},
                   {X, Y + 1},
                   {X + 3, Y - 3},
                   {X + 5, Y - 1}},
                  color);
    } else {
        // A downward triangle: the apex sits two rows below the centre and the base spans X-3 to
        // X+4, two rows above it.
        FillArrow(canvas, {{X, Y + 2}, {X - 3, Y - 2}, {X + 4, Y - 2}}, color);
    }
}

// direction 0 points up, 1 down, 2 left and any other value right; style 1 draws six-point
// chevrons, style 2 small triangles, other styles larger triangles.
void PaintArrowGlyph(TCanvas* canvas, const TRect& r, int arrowStyle, int direction, int reserved,
                     bool enabled) {
    (void)reserved;
    int X, Y;
    Centre(r, X, Y);
    TColor color = ArrowColor(canvas, enabled);
    if (arrowStyle == 1) {
        std::vector<TPoint> p;
        if (direction == 0) {
            int y = Y + 4;
            p = {{X, y - 5}, {X + 4, y}, {X + 1, y}, {X, y - 2}, {X - 1, y}, {X - 4, y}};
        } else if (direction == 1) {
            int y = Y + 2;
            p = {{X, y}, {X - 3, y - 4}, {X, y - 4}, {X, y - 3}, {X + 1, y - 4}, {X + 4, y - 4}};
        } else if (direction == 2) {
            int x = X - 1;
            p = {{x, Y},     {x + 4, Y - 4}, {x + 4, Y - 1},
                 {x + 3, Y}, {x + 4, Y + 1}, {x + 4, Y + 4}};
        } else {
            int x = X - 3;
            p = {{x + 4, Y}, {x, Y + 4}, {x, Y + 1}, {x + 1, Y}, {x, Y - 1}, {x, Y - 4}};
        }
        FillArrow(canvas, p, color);
        return;
    }
    int D = Y + 1;
    // Left and right arrows are centred on Y itself and shifted two pixels left, so they sit
    // centred across their width.
    if (direction >= 2) {
        D = Y;
        X -= 2;
    }
    std::vector<TPoint> p;
    if (arrowStyle == 2) {
        switch (direction) {
            case 0:
                p = {{X, D - 3}, {X + 3, D + 1}, {X - 3, D + 1}};
                break;
            case 1:
                p = {{X, D}, {X - 2, D - 3}, {X + 3, D - 3}};
                break;
            case 2:
                p = {{X + 1, D}, {X + 4, D - 3}, {X + 4, D + 3}};
                break;
            default:
                p = {{X + 3, D}, {X, D + 3}, {X, D - 3}};
                break;
        }
    } else {
        switch (direction) {
            case 0:
                p = {{X, D - 5}, {X + 4, D}, {X - 4, D}};
                break;
            case 1:
                p = {{X, D + 1}, {X - 3, D - 3}, {X + 4, D - 3}};
                break;
            case 2:
                p = {{X, D}, {X + 4, D - 4}, {X + 4, D + 4}};
                break;
            default:
                p = {{X + 4, D}, {X, D + 4}, {X, D - 4}};
                break;
        }
    }
    FillArrow(canvas, p, color);
}

// ---- other -------------------------------------------------------------------------------

void PaintParentBackground(TControl* control, TCanvas* canvas, bool invalidateParent) {
    (void)invalidateParent;  // the parent's surface is never stale here: nothing to invalidate
    if (!control || !control->Parent()) return;
    PaintParentSurface(control, canvas);
}

// A child is invalidated only when its class info lists a boolean Transparent property with a
// getter that reads 1; children with no such property are left alone.
void InvalidateTransparentChildren(TWinControl* panel) {
    if (!panel) return;
    for (TControl* c : panel->ControlList()) {
        const TPropInfo* p = c->ClassInfo().Find("Transparent");
        if (p && p->Kind == TPropKind::Boolean && p->GetOrd &&
            p->GetOrd(InstanceOf(c->ClassInfo(), c)) == 1)
            c->Invalidate();
    }
}

void InvalidateNonClientFrame(TWinControl* window, const TRect& r) {
    (void)r;
    // The whole window is invalidated; the rectangle is not used, and a null window does nothing.
    if (window) window->Invalidate();
}

void LoadBitmapFromStream(TBitmap& bitmap, const std::vector<uint8_t>& bytes) {
    // Empty input gives a 0x0 bitmap without trying to parse anything.
    if (bytes.empty()) {
        bitmap.SetSize(0, 0);
        return;
    }
    std::span<const uint8_t> data(bytes.data(), bytes.size());
    // Data that doesn't start with the bitmap signature but carries it at byte 4 is read as a
    // four-byte little-endian length and then the image. Leading bytes 54,1,0,0 give n = 54 + 256
    // = 310, so bytes 4..313 are parsed when that many follow; otherwise the whole buffer is
    // passed on.
    if (bytes.size() >= 6 && !(bytes[0] == 'B' && bytes[1] == 'M') && bytes[4] == 'B' &&
        bytes[5] == 'M') {
        uint32_t n = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                     uint32_t(bytes[3]) << 24;
        if (n <= bytes.size() - 4) data = data.subspan(4, n);
    }
    TPicture pic;
    pic.LoadFromBytes(data);
    bitmap.Assign(*pic.Bitmap());
}

TFont CreateRotatedFont(const TFont& font, int angleDegrees) {
    TFont f(font);
    // The orientation is given in tenths of a degree, so 90 degrees becomes 900.
    f.SetOrientation(angleDegrees * 10);
    return f;
}

bool IsTrueTypeFont(const TFont& font) { return font.IsTrueType(); }

int FontLineHeight(const TFont& font) {
    // A 1x1 bitmap supplies a canvas to measure on; "Wg" covers a tall capital and a descender,
    // and two pixels are added for spacing.
    TBitmap probe(1, 1);
    probe.Canvas()->SetFont(font);
    return probe.Canvas()->TextHeight("Wg") + 2;
}

// "&&" becomes "&" and a single '&' is dropped, but the last character is always kept: "&File &&
// Edit&" becomes "File & Edit&".
std::string StripHotkeyAmpersands(const std::string& text) {
    std::string r;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i + 1 == text.size()) {
            r += text[i];
            break;
        }
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                r += '&';
                ++i;
            }
            continue;
        }
        r += text[i];
    }
    return r;
}

// Centres the size in r by halving the leftover space: a 20x10 box in (0,0,100,50) starts at
// (40,20).
TRect RectCenteredIn(const TRect& r, int width, int height) {
    return Bounds((r.Left + r.Right - width) / 2, (r.Top + r.Bottom - height) / 2, width, height);
}

int DrawCanvasText(TCanvas* canvas, const std::string& text, TRect& r, unsigned flags) {
    return canvas->DrawText(text, r, flags);
}

void DrawCenteredText(TCanvas* canvas, const std::string& text, const TRect& r) {
    TRect c = r;
    // A caption wider than its button is condensed rather than cut at both ends.
    canvas->DrawText(text, c, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_FITWIDTH);
}

// Only kind 8 matches exactly, and OrLater holds for every kind from 0 to 8.
bool IsWindowsVersion(int kind) { return kind == 8; }
bool IsWindowsVersionOrLater(int kind) { return kind >= 0 && kind <= 8; }

// Returns the upper-cased character after the first '&' that isn't part of "&&"; a '&' in last
// place is ignored and 0 means none. "Save &As" gives 'A', "A&&B" gives 0.
char AcceleratorOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

bool IsAcceleratorPress(const TMessage& m, const std::string& caption) {
    // Only the low byte of WParam counts, upper-cased, so 'a' matches "Save &As"; a zero character
    // never matches, so a caption with no accelerator never fires.
    const char ch = char(std::toupper(int(m.WParam & 0xFF)));
    return ch && ch == AcceleratorOf(caption);
}
