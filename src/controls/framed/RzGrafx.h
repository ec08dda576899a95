#pragma once
// Two-colour gradients in ten directions and bitmaps drawn with one colour left out, stretched,
// clipped or tiled. Every routine composes off-screen and reaches the target in one copy.

#include <cstdint>

#include "controls/framed/RzCommon.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

// Grouping: how many colour steps may share one painted band (every caller passes 1).
void PaintGradientRect(TCanvas* canvas, const TRect& r, TGradientDirection direction, TColor start,
                       TColor stop, uint8_t grouping);
void PaintGradientBands(TCanvas* canvas, const TRect& r, TGradientDirection direction, TColor start,
                        TColor stop, uint8_t grouping);

void StretchTransparentBitmap(TCanvas* canvas, const TBitmap* bitmap, const TRect& dest,
                              const TRect& source, TColor transparentColor);
void DrawTransparentBitmapRect(TCanvas* canvas, const TBitmap* bitmap, const TRect& dest,
                               const TRect& source, TColor transparentColor);
void DrawTransparentBitmap(TCanvas* canvas, const TBitmap* bitmap, const TRect& r,
                           TColor transparentColor);
void TileTransparentBitmap(TCanvas* canvas, const TBitmap* bitmap, const TRect& r,
                           TColor transparentColor);
