#pragma once
// Drawing and text routines of the instrument controls: colour arithmetic, text in the
// library's flag word with an etched look for disabled text, rotated text, measuring, bevels,
// focus rectangles, stepped gradients and the decimal places of a value text. They keep no
// state.

#include <string>

#include "controls/instrument/iTypes.h"
#include "platform/core/Types.h"
#include "platform/ui/Graphics.h"

class TCanvas;

// Each of red, green and blue divided by factor (1 or more) or multiplied by -factor (0 or
// less), clamped to 0..255. The stored bytes are used as they are, system colours too.
TColor DivideColorBytes(TColor color, int factor);
// System colours resolved first; amount added (lighter) or taken (darker), clamped.
TColor AdjustColorBrightness(TColor color, uint8_t amount, bool lighter);
// The DrawText options the flag word stands for.
unsigned TextFormatToDrawText(TextFormatFlags flags);

// Draws (or with itfCalcRect measures into rect) and returns the text height. Disabled text on
// a background that is not black is drawn etched.
int DrawTextWithFlags(TCanvas* canvas, const std::string& text, TRect& rect, TextFormatFlags flags,
                      bool enabled, TColor backColor);
// Draws text centred on rect's centre, turned by angle; returns the rectangle the text covers.
TRect DrawRotatedText(TCanvas* canvas, const std::string& text, const TRect& rect,
                      TiRotationAngle angle, TiAlignmentHorizontal alignment, bool enabled,
                      TColor backColor);
// The next line of text from pos: up to CR, LF or the end; one CR and then one LF are consumed.
std::string NextTextLine(const std::string& text, size_t& pos);
int GetMaxLineWidth(TCanvas* canvas, const std::string& text);
int GetTextBlockHeight(TCanvas* canvas, const std::string& text);
int GetWrappedTextHeight(TCanvas* canvas, const std::string& text, int width);
void DrawFocusRectangle(TCanvas* canvas, const TRect& rect);
// Style 0 sunken, 1 raised, 2 a one-pixel outline in the button shadow colour.
void DrawBevelFrame(TCanvas* canvas, const TRect& rect, uint8_t style);
void DrawGradient(TCanvas* canvas, const TRect& rect, TiFillDirection direction, TColor startColor,
                  TColor stopColor);
int GetDecimalPoints(int precision, TiPrecisionStyle style, double a, double b);
