/*
 * Measures a font's ascent and descent through the toolkit and sums them into the height.
 */
#include "platform/ui/FontMetrics.h"

#include <QFontMetrics>

TTextMetric GetTextMetrics(const TFont& font) {
    const QFontMetrics m(ToQFont(font));
    TTextMetric t;
    t.Ascent = m.ascent();
    t.Descent = m.descent();
    t.Height = t.Ascent + t.Descent;
    return t;
}
