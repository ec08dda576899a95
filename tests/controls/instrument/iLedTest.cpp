// The LED indicators: the Active contract, the lit and unlit faces, the label, and creation
// from a window description.

#include <string>
#include <vector>

#include "InstrumentFixture.h"
#include "controls/instrument/iLedRectangle.h"
#include "platform/ui/FormLoader.h"

namespace {

// Every LED built through Led() is 30 by 12 by default, and the pixel positions in the tests below
// assume that size.
class LedTest : public InstrumentTestBase {
  protected:
    TiLedRectangle* Led(int w = 30, int h = 12) { return Add<TiLedRectangle>(10, 10, w, h); }
};

TEST_F(LedTest, ConstructorGivesTheDocumentedDefaults) {
    // Built without an owner, so only the constructor sets these values.
    TiLedRectangle led(nullptr);
    EXPECT_EQ(led.Width(), 20);
    EXPECT_EQ(led.Height(), 20);
    EXPECT_FALSE(led.Active());
    EXPECT_EQ(led.ActiveColor(), 0x00FF00);
    EXPECT_TRUE(led.AutoInactiveColor());
    EXPECT_EQ(led.InactiveColor(), 0x005500);
    EXPECT_EQ(led.BevelStyle(), ibsLowered);
    EXPECT_TRUE(led.ShowReflection());
    EXPECT_EQ(led.CenterLabelFontInactiveColor(), 0xFFFFFF);
    EXPECT_EQ(led.CenterLabelFontActiveColor(), 0);
    EXPECT_EQ(led.CenterLabelEndsMargin(), 5);
    EXPECT_EQ(led.CenterLabelAlignment(), iahCenter);
}

TEST_F(LedTest, StateColourFollowsActiveAndTheAutomaticRule) {
    struct Case {
        TColor active;
        bool autoInactive;
        TColor inactive;
        bool lit;
        TColor face;
    };
    // With AutoInactiveColor on, the unlit face is ActiveColor with each byte divided by three, so
    // 0xFF / 3 = 0x55 turns 0x00FFFF into 0x005555. With it off, the stored InactiveColor 0x008080
    // is shown as it is; the lit rows show ActiveColor.
    const Case cases[] = {
        {clYellow, true, clOlive, false, 0x005555},
        {clYellow, false, clOlive, false, 0x008080},
        {clYellow, true, clOlive, true, 0x00FFFF},
        {0x00FF00, true, 0x005500, false, 0x005500},
        {0x00FF00, true, 0x005500, true, 0x00FF00},
        // The bytes of a system colour are divided as they stand.
        {clBtnFace, true, 0, false, 0x000005},
    };
    for (const Case& c : cases) {
        // A fresh LED per row keeps one row's settings from reaching the next.
        TiLedRectangle led(nullptr);
        led.SetActiveColor(c.active);
        led.SetAutoInactiveColor(c.autoInactive);
        led.SetInactiveColor(c.inactive);
        led.SetActive(c.lit);
        EXPECT_EQ(led.StateColor(), c.face) << std::hex << c.active << " lit " << c.lit;
    }
}

TEST_F(LedTest, UnchangedActiveFiresNothingAndRequestsNoRepaint) {
    TiLedRectangle* led = Led();
    int changes = 0, notices = 0;
    led->OnChange = [&](TObject*) { ++changes; };
    led->OnChangeProtected = [&](TObject*, const std::string& prop) {
        EXPECT_EQ(prop, "Active");
        ++notices;
    };
    // Repaint requests are compared with this count, not zero, so only those caused by the
    // SetActive calls below are measured.
    const int before = led->InvalidateCount();
    // The LED starts unlit, so setting false is no change: no handler runs and no repaint is
    // requested.
    led->SetActive(false);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(led->InvalidateCount(), before);
    led->SetActive(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(led->InvalidateCount(), before + 1);
    // A second true is again no change.
    led->SetActive(true);
    EXPECT_EQ(changes, 1);
}

TEST_F(LedTest, EditRequestVetoLeavesTheLedUnchangedAndSilent) {
    TiLedRectangle* led = Led();
    std::vector<std::string> asked;
    bool allow = false;
    int changes = 0;
    // The handler is asked before a change is made, and setting canEdit to false stops it.
    led->OnRequestEdit = [&](TObject*, const std::string& prop, bool& canEdit) {
        asked.push_back(prop);
        canEdit = allow;
    };
    led->OnChange = [&](TObject*) { ++changes; };
    const int before = led->InvalidateCount();
    // After the veto, the value, the OnChange count and the repaint count all stay as they were.
    led->SetActive(true);
    EXPECT_FALSE(led->Active());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(led->InvalidateCount(), before);
    allow = true;
    led->SetActive(true);
    EXPECT_TRUE(led->Active());
    EXPECT_EQ(changes, 1);
    // Both attempts were put to the handler under the name Active, the refused one included.
    EXPECT_EQ(asked, (std::vector<std::string>{"Active", "Active"}));
}

TEST_F(LedTest, SetActiveNoEventSkipsOnChangeButKeepsItAttached) {
    TiLedRectangle* led = Led();
    int changes = 0, notices = 0;
    led->OnChange = [&](TObject*) { ++changes; };
    led->OnChangeProtected = [&](TObject*, const std::string&) { ++notices; };
    // Only OnChange is held back; OnChangeProtected still hears the change.
    led->SetActiveNoEvent(true);
    EXPECT_TRUE(led->Active());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(notices, 1);
    // OnChange firing here shows it is attached again after the no-event call.
    led->SetActive(false);
    EXPECT_EQ(changes, 1);
}

TEST_F(LedTest, OnChangeRaisingStillReattachesAfterNoEventCall) {
    TiLedRectangle* led = Led();
    // The protected notice throws from inside SetActiveNoEvent, and the test then checks that
    // OnChange is still attached.
    led->OnChangeProtected = [](TObject*, const std::string&) { throw EiError("refused"); };
    int changes = 0;
    led->OnChange = [&](TObject*) { ++changes; };
    EXPECT_THROW(led->SetActiveNoEvent(true), EiError);
    ASSERT_TRUE(led->OnChange);
    led->OnChangeProtected = nullptr;
    // A count of 1 shows Active had already become true before the notice threw, because setting
    // an unchanged value fires nothing.
    led->SetActive(false);
    EXPECT_EQ(changes, 1);
}

TEST_F(LedTest, LitAndUnlitPixelsOnScreen) {
    TiLedRectangle* led = Led();
    led->SetActiveColor(clYellow);
    led->SetInactiveColor(clOlive);
    // Grab renders the control at its own 30 by 12 size.
    QImage off = Grab(led);
    ASSERT_EQ(off.width(), 30);
    ASSERT_EQ(off.height(), 12);
    // Inside the sunken bevel the face is the automatic unlit colour.
    EXPECT_EQ(PixelOf(off, 15, 6), 0x005555);
    EXPECT_EQ(PixelOf(off, 27, 9), 0x005555);
    led->SetActive(true);
    QImage on = Grab(led);
    // Lit, the face is ActiveColor, which for clYellow is 0x00FFFF.
    EXPECT_EQ(PixelOf(on, 15, 6), 0x00FFFF);
    EXPECT_EQ(PixelOf(on, 27, 9), 0x00FFFF);
    // The reflection lights x 3 and 4 of row 3 only.
    EXPECT_EQ(PixelOf(on, 3, 3), 0xFFFFFF);
    EXPECT_EQ(PixelOf(on, 4, 3), 0xFFFFFF);
    // The neighbours to the right of and below the two white pixels keep the face colour, which
    // bounds the reflection.
    EXPECT_EQ(PixelOf(on, 5, 3), 0x00FFFF);
    EXPECT_EQ(PixelOf(on, 3, 4), 0x00FFFF);
    // The sunken bevel: shadow outside top-left, highlight outside bottom-right.
    EXPECT_EQ(PixelOf(on, 0, 0), ColorToRGB(clBtnShadow) & 0xFFFFFF);
    EXPECT_EQ(PixelOf(on, 29, 11), ColorToRGB(clBtnHighlight) & 0xFFFFFF);
}

TEST_F(LedTest, BevelStylesAndReflectionSwitch) {
    TiLedRectangle* led = Led();
    led->SetActive(true);
    // With no bevel and no reflection, every sampled pixel shows the default active colour
    // 0x00FF00, corners and former reflection spots included.
    led->SetBevelStyle(ibsNone);
    led->SetShowReflection(false);
    QImage img = Grab(led);
    for (auto [x, y] : {std::pair{0, 0}, {29, 11}, {3, 3}, {4, 3}, {15, 6}})
        EXPECT_EQ(PixelOf(img, x, y), 0x00FF00) << x << "," << y;
    // Raised uses a different pair of system colours, light outside top-left and dark outside
    // bottom-right, each compared as RGB with the top byte masked off.
    led->SetBevelStyle(ibsRaised);
    img = Grab(led);
    EXPECT_EQ(PixelOf(img, 0, 0), ColorToRGB(cl3DLight) & 0xFFFFFF);
    EXPECT_EQ(PixelOf(img, 29, 11), ColorToRGB(cl3DDkShadow) & 0xFFFFFF);
}

TEST_F(LedTest, LabelRectangleKeepsTheEndMargins) {
    TiLedRectangle* led = Led();
    led->SetCenterLabelText("C");
    led->SetActive(true);
    QImage img = Grab(led);
    // The label rectangle sits 7 pixels in from each side of the 30-wide LED: the left edge is 7
    // and the right edge is 30 − 7 = 23.
    EXPECT_EQ(led->LastLabelRect().Left, 7);
    EXPECT_EQ(led->LastLabelRect().Right, 23);
    // The label is drawn in its lit colour (black, smoothed) inside its rectangle.
    bool dark = false;
    // The lit face 0x00FFFF has a green byte of 0xFF, so any green below 0x60 inside the label
    // rectangle must come from the dark text.
    for (int x = 7; x < 23; ++x)
        for (int y = 0; y < 12; ++y) dark |= GetGValue(PixelOf(img, x, y)) < 0x60;
    EXPECT_TRUE(dark);
}

TEST_F(LedTest, BlankLabelDrawsNothingButALeadingSpaceCounts) {
    TiLedRectangle* led = Led();
    led->SetCenterLabelText("   ");
    Grab(led);
    // Text made only of spaces leaves LastLabelRect empty, so nothing is drawn.
    EXPECT_TRUE(led->LastLabelRect().IsEmpty());
    led->SetCenterLabelText(" C");
    Grab(led);
    // A space before a visible character is kept, giving a non-empty rectangle.
    EXPECT_FALSE(led->LastLabelRect().IsEmpty());
}

TEST_F(LedTest, DescriptionCreatesRectangularLedsWithTheirColours) {
    TForm window;
    // Properties missing from the text, such as AutoInactiveColor, keep their constructor values.
    ReadDescription(window,
                    "object fmLeds: TForm\n"
                    "  Left = 0\n"
                    "  Top = 0\n"
                    "  object ilrCompLed: TiLedRectangle\n"
                    "    Left = 4\n"
                    "    Top = 6\n"
                    "    Width = 30\n"
                    "    Height = 14\n"
                    "    ActiveColor = clYellow\n"
                    "    InactiveColor = clOlive\n"
                    "    CenterLabelFont.Charset = 1\n"
                    "    CenterLabelFont.Color = clWindowText\n"
                    "    CenterLabelFont.Height = -11\n"
                    "    CenterLabelFont.Name = 'MS Sans Serif'\n"
                    "    CenterLabelFont.Style = []\n"
                    "  end\n"
                    "end\n",
                    "leds.form", nullptr);
    auto* led = window.FindComponent<TiLedRectangle>("ilrCompLed");
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->Width(), 30);
    EXPECT_EQ(led->Height(), 14);
    EXPECT_EQ(led->ActiveColor(), clYellow);
    EXPECT_EQ(led->InactiveColor(), clOlive);
    EXPECT_TRUE(led->AutoInactiveColor());
    EXPECT_EQ(led->CenterLabelFont()->Name(), "MS Sans Serif");
    // Because AutoInactiveColor stays on, the unlit face is clYellow divided by three, 0x005555,
    // not the stored clOlive.
    EXPECT_EQ(led->StateColor(), 0x005555);
}

}  // namespace
