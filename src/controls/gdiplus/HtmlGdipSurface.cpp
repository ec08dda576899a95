/*
 * Implements the mini-HTML surface on a GDI+ graphics object: text goes through its DrawText, and
 * lines and fills use one-pixel pens and solid brushes in opaque colours.
 */
#include "controls/gdiplus/HtmlGdipSurface.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

// Measures by asking DrawText with DT_CALCRECT on an empty rectangle, then answers the computed
// rectangle's width and height.
TSize TGPHtmlSurface::TextExtent(const TFont& font, const std::string& text) {
    TRect r{0, 0, 0, 0};
    g_->DrawText(text, -1, r, font, DT_CALCRECT, clNone);
    return {r.Right - r.Left, r.Bottom - r.Top};
}

void TGPHtmlSurface::DrawText(const TFont& font, int x, int y, const std::string& text,
                              TColor background) {
    TRect r{x, y, x, y};
    g_->DrawText(text, -1, r, font, 0, background);
}

void TGPHtmlSurface::DrawLine(int x1, int y1, int x2, int y2, TColor color) {
    // Every colour is made opaque, so nothing this surface draws is partly transparent.
    TGPPen pen(ColorToOpaqueARGB(color), 1.0f);
    g_->DrawLine(&pen, float(x1), float(y1), float(x2), float(y2));
}

void TGPHtmlSurface::FillRect(const TRect& r, TColor color) {
    TGPSolidBrush brush(ColorToOpaqueARGB(color));
    g_->FillRectangle(&brush, float(r.Left), float(r.Top), float(r.Right - r.Left),
                      float(r.Bottom - r.Top));
}

void TGPHtmlSurface::FillEllipse(const TRect& r, TColor color) {
    TGPSolidBrush brush(ColorToOpaqueARGB(color));
    g_->FillEllipse(&brush, float(r.Left), float(r.Top), float(r.Right - r.Left),
                    float(r.Bottom - r.Top));
}

void TGPHtmlSurface::DrawPicture(const TGraphic& picture, const TRect& r) {
    // The graphic is saved to its file bytes and decoded again as a GDI+ bitmap on each call, then
    // stretched into r.
    const std::vector<uint8_t> bytes = picture.SaveToBytes();
    TGPBitmap image(bytes);
    g_->DrawImage(&image, TGPRectF{float(r.Left), float(r.Top), float(r.Right - r.Left),
                                   float(r.Bottom - r.Top)});
}
