#pragma once
// The canvas's toolkit font, made again only when the canvas's font changes (canvas code only).

#include <QFont>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"

struct TCanvas::FontCache {
    TFont font;
    QFont qfont;
    bool valid = false;
};
