#pragma once
// A 32-bit ARGB bitmap with graphics on it, and readers of its pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/gdiplus/AdvGDIP.h"
#include "platform/ui/Graphics.h"

class GdipTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PinFontFile(DefaultTestFontFile())); }
    static void TearDownTestSuite() { UnpinFont(); }

    // An opaque bitmap of the background colour, with graphics on it.
    void Make(int w, int h, ARGB background = 0xFFFFFFFF) {
        g.reset();
        bmp = std::make_unique<TGPBitmap>(w, h);
        g = std::make_unique<TGPGraphics>(bmp.get());
        ASSERT_EQ(g->LastResult(), Ok);
        g->Clear(background);
    }
    // Ends drawing so the pixels can be read as a whole.
    ARGB At(int x, int y) {
        ARGB c = 0;
        EXPECT_EQ(bmp->GetPixel(x, y, c), Ok) << "pixel " << x << "," << y;
        return c;
    }
    static bool Near(ARGB a, ARGB b, int tol = 3) {
        for (int s = 0; s < 32; s += 8) {
            if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tol) return false;
        }
        return true;
    }
    static std::string Hex(ARGB c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08X", unsigned(c));
        return buf;
    }

    std::unique_ptr<TGPBitmap> bmp;
    std::unique_ptr<TGPGraphics> g;
};

#define EXPECT_ARGB_NEAR(actual, expected, tol)              \
    EXPECT_TRUE(GdipTest::Near((actual), (expected), (tol))) \
        << "got " << GdipTest::Hex(actual) << " want " << GdipTest::Hex(expected)
