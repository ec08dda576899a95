/*
 * Implements the drawing routines with no state beyond a constant flag table. Text drawing funnels
 * into DrawTextWithFlags, which turns the library flag word into DrawText options through
 * TextFormatToDrawText. The rotated, measuring and wrapped-height routines all call it. A gradient
 * is drawn by DrawGradient: PlanGradient gives it a step count, the end colour to start from and a
 * pen width, then each step gets a blended pen colour and DrawGradientStep strokes one line,
 * rectangle or ellipse for it.
 */
#include "controls/instrument/iDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/instrument/iMath.h"
#include "platform/ui/Canvas.h"

namespace {
int ClampByte(int v) { return std::clamp(v, 0, 255); }
// nearbyint follows the current rounding mode, which by default sends ties to the even neighbour:
// 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

struct TFlagMap {
    TextFormatFlags Flag;
    unsigned DrawTextFlag;
};
// Any library flag found in the word adds its DrawText bit. Flags missing from this table add
// nothing, and itfShowPrefix is handled on its own in TextFormatToDrawText.
constexpr TFlagMap kFlagMap[] = {
    {itfHCenter, DT_CENTER},
    {itfRight, DT_RIGHT},
    {itfVCenter, DT_VCENTER},
    {itfBottom, DT_BOTTOM},
    {itfWordBreak, DT_WORDBREAK},
    {itfSingleLine, DT_SINGLELINE},
    {itfExpandTabs, DT_EXPANDTABS},
    {itfNoClip, DT_NOCLIP},
    {itfCalcRect, DT_CALCRECT},
    {itfEndEllipsis, DT_END_ELLIPSIS},
    {itfPathEllipsis, DT_PATH_ELLIPSIS},
    {itfWordEllipsis, DT_WORD_ELLIPSIS},
    {itfModifyString, DT_MODIFYSTRING},
};

// How each fill direction steps: the number of steps, whether it starts from the stop colour,
// and the pen width of its strokes.
struct TGradientPlan {
    int Steps;
    bool FromStop;
    int PenWidth;
};

// Returns false for a direction it does not list, and DrawGradient then draws nothing. For a rect
// (0,0,100,50), m is 100, the larger of the right and bottom edges rather than of width and
// height. That gives ifdTopBottom 49 steps (50 lines), the diagonals 198 steps, the rectangles
// (99)/3 = 33 steps at pen 2, and the circles 99/8 = 12 steps at pen 16.
bool PlanGradient(TiFillDirection d, const TRect& r, TGradientPlan& plan) {
    const int w = r.Width(), h = r.Height(), m = std::max(r.Right, r.Bottom);
    switch (d) {
        case ifdTopBottom:
            plan = {h - 1, false, 1};
            return true;
        case ifdBottomTop:
            plan = {h - 1, true, 1};
            return true;
        case ifdLeftRight:
            plan = {w - 1, false, 1};
            return true;
        case ifdRightLeft:
            plan = {w - 1, true, 1};
            return true;
        case ifdTopLeftBottomRight:
            plan = {2 * (m - 1), false, 1};
            return true;
        case ifdBottomRightTopLeft:
            plan = {2 * (m - 1), true, 1};
            return true;
        case ifdBottomLeftTopRight:
            plan = {2 * (m - 1), false, 1};
            return true;
        case ifdTopRightBottomLeft:
            plan = {2 * (m - 1), true, 1};
            return true;
        case ifdRectangleOut:
            plan = {(m - 1) / 3, false, 2};
            return true;
        case ifdRectangleIn:
            plan = {(m - 1) / 3, true, 2};
            return true;
        case ifdCircleOut:
            plan = {(m - 1) / 8, false, 16};
            return true;
        case ifdCircleIn:
            plan = {(m - 1) / 8, true, 16};
            return true;
    }
    return false;
}

// Step i of n sits at fraction t = i/n. The diagonals run to twice the size so the last stroke
// clears the far corner. Rectangles and ellipses grow about the centre, and the ellipses are
// scaled by 1.414 so the last one reaches past the corners.
void DrawGradientStep(TCanvas* c, const TRect& r, TiFillDirection d, int i, int n) {
    // A gradient of a single step (n == 0) is drawn as that one step in the first colour.
    const double t = n > 0 ? double(i) / n : 0.0;
    const double cx = (r.Right - 1) / 2.0, cy = (r.Bottom - 1) / 2.0;
    switch (d) {
        case ifdTopBottom:
        case ifdBottomTop:
            c->MoveTo(r.Left, r.Top + i);
            c->LineTo(r.Right, r.Top + i);
            break;
        case ifdLeftRight:
        case ifdRightLeft:
            c->MoveTo(r.Left + i, r.Top);
            c->LineTo(r.Left + i, r.Bottom);
            break;
        case ifdTopLeftBottomRight:
        case ifdBottomRightTopLeft:
            // Example: Right 100, Bottom 50, t 0.5 strokes from (98,0) to (-1,49).
            c->MoveTo(RoundEven(2 * t * (r.Right - 1)) - 1, 0);
            c->LineTo(-1, RoundEven(2 * t * (r.Bottom - 1)));
            break;
        case ifdBottomLeftTopRight:
        case ifdTopRightBottomLeft:
            c->MoveTo(0, (r.Bottom - 1) - RoundEven(2 * t * (r.Bottom - 1)));
            c->LineTo(RoundEven(2 * t * (r.Right - 1)), r.Bottom - 1);
            break;
        case ifdRectangleOut:
        case ifdRectangleIn: {
            const double hx = t * (r.Right - 1) / 2, hy = t * (r.Bottom - 1) / 2;
            c->Rectangle(RoundEven(cx - hx), RoundEven(cy - hy), RoundEven(cx + hx),
                         RoundEven(cy + hy));
            break;
        }
        case ifdCircleOut:
        case ifdCircleIn: {
            const double hx = 1.414 * t * (r.Right - 1) / 2, hy = 1.414 * t * (r.Bottom - 1) / 2;
            c->Ellipse(RoundEven(cx - hx), RoundEven(cy - hy), RoundEven(cx + hx),
                       RoundEven(cy + hy));
            break;
        }
    }
}
}  // namespace

// Factor 2 turns a byte of 200 into 100, and factor -2 turns it into 400, clamped to 255. Factor 0
// multiplies by zero, so the result is black.
TColor DivideColorBytes(TColor color, int factor) {
    auto scale = [factor](int byte) {
        return ClampByte(factor >= 1 ? byte / factor : byte * -factor);
    };
    return RGB(scale(GetRValue(color)), scale(GetGValue(color)), scale(GetBValue(color)));
}

// Example: (250,10,128) lightened by 20 gives (255,30,148).
TColor AdjustColorBrightness(TColor color, uint8_t amount, bool lighter) {
    const TColor c = ColorToRGB(color);
    const int delta = lighter ? amount : -int(amount);
    return RGB(ClampByte(GetRValue(c) + delta), ClampByte(GetGValue(c) + delta),
               ClampByte(GetBValue(c) + delta));
}

unsigned TextFormatToDrawText(TextFormatFlags flags) {
    // DT_NOPREFIX is set unless itfShowPrefix is given, so by default an ampersand in the text
    // prints as itself.
    unsigned out = (flags & itfShowPrefix) ? 0 : DT_NOPREFIX;
    for (const TFlagMap& m : kFlagMap)
        if (flags & m.Flag) out |= m.DrawTextFlag;
    return out;
}

int DrawTextWithFlags(TCanvas* canvas, const std::string& text, TRect& rect, TextFormatFlags flags,
                      bool enabled, TColor backColor) {
    const unsigned format = TextFormatToDrawText(flags);
    // Plain drawing is used when enabled, when only measuring (so rect receives the measured
    // size), or when the resolved background is black.
    if (enabled || (flags & itfCalcRect) || ColorToRGB(backColor) == 0)
        return canvas->DrawText(text, rect, format);
    const TColor kept = canvas->Font()->Color();
    // Etched look: a lighter copy is drawn one pixel down and right, then a darker one at the true
    // place. Both colours come from clBtnFace rather than the font colour, which is put back
    // afterwards. The height returned is that of the second draw.
    TRect r = rect;
    OffsetRect(r, 1, 1);
    canvas->Font()->SetColor(AdjustColorBrightness(clBtnFace, 64, true));
    canvas->DrawText(text, r, format);
    r = rect;
    canvas->Font()->SetColor(AdjustColorBrightness(clBtnFace, 32, false));
    const int height = canvas->DrawText(text, r, format);
    canvas->Font()->SetColor(kept);
    return height;
}

TRect DrawRotatedText(TCanvas* canvas, const std::string& text, const TRect& rect,
                      TiRotationAngle angle, TiAlignmentHorizontal alignment, bool enabled,
                      TColor backColor) {
    const TPoint c{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    const int tw = canvas->TextWidth(text), th = canvas->TextHeight(text);
    if (angle == ira000) {
        TextFormatFlags flags = itfVCenter | itfNoClip;
        flags |= alignment == iahCenter ? itfHCenter : alignment == iahLeft ? itfLeft : itfRight;
        if (text.find('\r') == std::string::npos) flags |= itfSingleLine;
        TRect r = rect;
        DrawTextWithFlags(canvas, text, r, flags, enabled, backColor);
    } else {
        TRect r;
        int escapement = 0;
        // The rect has no extent and itfNoClip lets the text spill out, so only its corner
        // matters: the start point of the turned text. With tw 40, th 10 and centre (50,50), the
        // start is (45,70) for 90, (70,55) for 180 and (55,30) for 270. The escapements 900, 1800
        // and 2700 stand for those angles.
        if (angle == ira090) {
            escapement = 900;
            r = Rect(c.x - th / 2, c.y + tw / 2, c.x + th / 2, c.y + tw / 2);
        } else if (angle == ira180) {
            escapement = 1800;
            r = Rect(c.x + tw / 2, c.y + th / 2, c.x + tw / 2, c.y + th / 2);
        } else {
            escapement = 2700;
            r = Rect(c.x + th - th / 2, c.y - tw / 2, c.x + th + th / 2, c.y - tw / 2);
        }
        const int kept = canvas->Font()->Orientation();
        canvas->Font()->SetOrientation(escapement);
        // Restores the orientation before rethrowing, so a failed draw does not leave the caller's
        // font turned.
        try {
            DrawTextWithFlags(canvas, text, r, itfLeft | itfTop | itfSingleLine | itfNoClip,
                              enabled, backColor);
        } catch (...) {
            canvas->Font()->SetOrientation(kept);
            throw;
        }
        canvas->Font()->SetOrientation(kept);
    }
    // Width and height swap for the upright angles. With the numbers above this gives
    // (30,45,70,55) for 0 and 180 and (45,30,55,70) for 90 and 270, whatever the alignment.
    if (angle == ira000 || angle == ira180)
        return Rect(c.x - tw / 2, c.y - th / 2, c.x + tw / 2, c.y + th / 2);
    return Rect(c.x - th / 2, c.y - tw / 2, c.x + th / 2, c.y + tw / 2);
}

// "ab\r\ncd" returns "ab" with pos moved to 4. "\n\r" ends the line at the LF, so the CR then
// yields an empty line.
std::string NextTextLine(const std::string& text, size_t& pos) {
    const size_t start = pos;
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
    std::string line = text.substr(start, pos - start);
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    return line;
}

int GetMaxLineWidth(TCanvas* canvas, const std::string& text) {
    int widest = 0;
    size_t pos = 0;
    while (pos < text.size()) widest = std::max(widest, canvas->TextWidth(NextTextLine(text, pos)));
    return widest;
}

int GetTextBlockHeight(TCanvas* canvas, const std::string& text) {
    TRect r = Rect(0, 0, 0, 0);
    // itfCalcRect makes DrawText size the empty rect to the text instead of drawing, and the
    // return value is that height.
    return DrawTextWithFlags(canvas, text, r, itfNoClip | itfCalcRect, true, clBtnFace);
}

int GetWrappedTextHeight(TCanvas* canvas, const std::string& text, int width) {
    // Drawn above the visible canvas: only the height is wanted.
    TRect r = Rect(0, -800, width, -100);
    return DrawTextWithFlags(canvas, text, r, itfLeft | itfTop | itfWordBreak, true, clBtnFace);
}

void DrawFocusRectangle(TCanvas* canvas, const TRect& rect) { DrawFocusRect(canvas, rect); }

void DrawBevelFrame(TCanvas* canvas, const TRect& rect, uint8_t style) {
    TRect r = rect;
    switch (style) {
        // Styles above 2 draw nothing.
        case 0:
            DrawEdge(canvas, r, EDGE_SUNKEN, BF_RECT);
            break;
        case 1:
            DrawEdge(canvas, r, EDGE_RAISED, BF_RECT);
            break;
        case 2:
            canvas->Pen()->SetColor(clBtnShadow);
            canvas->Pen()->SetStyle(psSolid);
            canvas->Polygon({{r.Left, r.Top},
                             {r.Right - 1, r.Top},
                             {r.Right - 1, r.Bottom - 1},
                             {r.Left, r.Bottom - 1}});
            break;
        default:
            break;
    }
}

void DrawGradient(TCanvas* canvas, const TRect& rect, TiFillDirection direction, TColor startColor,
                  TColor stopColor) {
    TGradientPlan plan;
    if (!PlanGradient(direction, rect, plan)) return;
    // A clear brush makes each rectangle or ellipse an outline ring that leaves earlier steps
    // visible. The wide pens close the gaps between rings.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetWidth(plan.PenWidth);
    // FromStop swaps the ends. Steps always go from index 0 (top, left or centre) outward, so for
    // example ifdBottomTop paints the top line in stopColor.
    const TColor first = ColorToRGB(plan.FromStop ? stopColor : startColor);
    const TColor last = ColorToRGB(plan.FromStop ? startColor : stopColor);
    const int n = plan.Steps;
    for (int i = 0; i <= n; ++i) {
        const double f = n > 0 ? double(i) / n : 0.0;
        // Example: red running from 0 to 255 over n 49 gives, at i 24, f ≈ 0.49 and a value of
        // 125.
        auto mix = [f](int a, int b) { return RoundEven(f * b + (1 - f) * a); };
        canvas->Pen()->SetColor(RGB(mix(GetRValue(first), GetRValue(last)),
                                    mix(GetGValue(first), GetGValue(last)),
                                    mix(GetBValue(first), GetBValue(last))));
        DrawGradientStep(canvas, rect, direction, i, n);
    }
    const TPoint centre{rect.Left + rect.Width() / 2 - 1, rect.Top + rect.Height() / 2 - 1};
    // The centre pixel gets the colour of the innermost step, since the rectangle drawn at t 0 has
    // no size.
    if (direction == ifdRectangleOut) canvas->SetPixels(centre.x, centre.y, startColor);
    if (direction == ifdRectangleIn) canvas->SetPixels(centre.x, centre.y, stopColor);
}

int GetDecimalPoints(int precision, TiPrecisionStyle style, double a, double b) {
    if (style == ipsFixedDecimalPoints) return precision;
    if (style != ipsSignificantDigits || precision <= 0) return 0;
    const double span = std::fabs(b - a);
    int count = 0;
    // count is precision minus one more than the truncated CalcLog10 of the span. If CalcLog10
    // returns 2.4, precision 3 gives 0. A span of 0 skips this step, leaving 0, and then the
    // span-below-1 rule makes it 1. Negative counts are raised to 0.
    if (span != 0) count = precision - (static_cast<int>(std::trunc(CalcLog10(span))) + 1);
    if (span < 1) ++count;
    return std::max(count, 0);
}
