#pragma once
// For one test: every face draws with the installed test font, so sizes that follow text widths
// are the same whatever the machine's font table maps a face to.

#include <gtest/gtest.h>

#include "platform/ui/Graphics.h"

struct TPinnedTestFont {
    TPinnedTestFont() { EXPECT_TRUE(PinFontFile(DefaultTestFontFile())); }
    ~TPinnedTestFont() { UnpinFont(); }
    TPinnedTestFont(const TPinnedTestFont&) = delete;
    TPinnedTestFont& operator=(const TPinnedTestFont&) = delete;
};
