/*
 * Adapts IHtmlSurface to a TGPGraphics so DrawHtmlText can draw through GDI+. Every call forwards
 * to the graphics object given at construction, which the surface only points to and which must
 * outlive it.
 */
#pragma once
// The mini-HTML engine's surface on an antialiased graphics object.

#include "controls/gdiplus/AdvGDIP.h"
#include "controls/gdiplus/HtmlText.h"

class TGPHtmlSurface : public IHtmlSurface {
  public:
    explicit TGPHtmlSurface(TGPGraphics* graphics) : g_(graphics) {}
    TSize TextExtent(const TFont& font, const std::string& text) override;
    void DrawText(const TFont& font, int x, int y, const std::string& text,
                  TColor background) override;
    void DrawLine(int x1, int y1, int x2, int y2, TColor color) override;
    void FillRect(const TRect& r, TColor color) override;
    void FillEllipse(const TRect& r, TColor color) override;
    void DrawPicture(const TGraphic& picture, const TRect& r) override;

  private:
    TGPGraphics* g_;
};
