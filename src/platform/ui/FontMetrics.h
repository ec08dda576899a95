#pragma once
// Vertical metrics of a font as the canvas draws it, for text that mixes sizes on one baseline.

#include "platform/ui/Graphics.h"

struct TTextMetric {
    int Ascent = 0;   // pixels above the baseline
    int Descent = 0;  // pixels below it
    int Height = 0;   // Ascent + Descent
};

TTextMetric GetTextMetrics(const TFont& font);
