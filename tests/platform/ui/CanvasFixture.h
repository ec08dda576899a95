#pragma once
// Small bitmaps to draw on and a picture of them for failure messages.

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

// A white bitmap of the given size with the pinned test font.
class CanvasTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PinFontFile(DefaultTestFontFile())); }
    static void TearDownTestSuite() { UnpinFont(); }

    void Make(int w, int h, TColor background = clWhite) {
        bmp.SetSize(w, h);
        c = bmp.Canvas();
        c->Brush()->SetColor(background);
        c->Brush()->SetStyle(bsSolid);
        c->FillRect({0, 0, w, h});
    }
    TColor At(int x, int y) { return c->Pixels(x, y); }
    // One character per pixel: '.' background, '#' black, 'r' red, 'b' blue, '?' other.
    std::string Picture(TColor background = clWhite) {
        std::string s;
        for (int y = 0; y < bmp.Height(); ++y) {
            for (int x = 0; x < bmp.Width(); ++x) {
                TColor p = At(x, y);
                s += p == background ? '.'
                     : p == clBlack  ? '#'
                     : p == clRed    ? 'r'
                     : p == clBlue   ? 'b'
                                     : '?';
            }
            s += '\n';
        }
        return s;
    }
    int Count(TColor color, TRect area) {
        int n = 0;
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x) n += At(x, y) == color;
        return n;
    }
    int CountNot(TColor color, TRect area) {
        return area.Width() * area.Height() - Count(color, area);
    }

    TBitmap bmp;
    TCanvas* c = nullptr;
};
