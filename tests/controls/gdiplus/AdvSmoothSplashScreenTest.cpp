// The splash screen: colour styles, the progress description and control, heading and panel
// placement, list lines, and the window's life on a manual clock.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "controls/gdiplus/AdvSmoothSplashScreen.h"
#include "controls/gdiplus/GdiplusDisplayRegister.h"
#include "platform/core/Timer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/LayeredWindow.h"
#include "platform/ui/ShellIcons.h"

namespace {

// Each test gets a fresh manual timer service, installed in SetUp and removed in TearDown before
// the member is destroyed. Fades, timeouts and animations therefore move only when a test calls
// Advance. The font file is pinned once for the whole suite.
class ManualClock : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PinFontFile(DefaultTestFontFile())); }
    static void TearDownTestSuite() { UnpinFont(); }
    void SetUp() override { SetTimerService(&timers); }
    void TearDown() override { SetTimerService(nullptr); }
    TManualTimerService timers;
};

using SplashStyles = ManualClock;
using SplashProgress = ManualClock;
using SplashLayout = ManualClock;
using SplashScreen = ManualClock;

TEST_F(SplashStyles, SchemesWriteOnlyFillColours) {
    TGDIPFill fill;
    fill.SetGradientType(gtHorizontal);
    fill.SetColor(0x123456);
    // The custom scheme keeps the colour but still writes the gradient type, turning horizontal
    // into vertical.
    SetSplashFillStyle(fill, tsCustom);
    EXPECT_EQ(fill.Color(), TColor(0x123456));
    EXPECT_EQ(fill.GradientType(), gtVertical);
    SetSplashFillStyle(fill, tsOffice2007Luna);
    EXPECT_EQ(fill.Color(), TColor(0xFAF1E9));
    EXPECT_EQ(fill.ColorMirrorTo(), TColor(0xFFF2E7));
    EXPECT_EQ(fill.BorderColor(), TColor(0xE3B28D));
    EXPECT_EQ(fill.GradientMirrorType(), gtVertical);
    // Windows XP writes clBtnFace and sets the mirror colour to clNone.
    SetSplashFillStyle(fill, tsWindowsXP);
    EXPECT_EQ(fill.Color(), clBtnFace);
    EXPECT_EQ(fill.ColorMirror(), clNone);

    TGDIPSplashProgress p;
    p.ProgressFill()->SetGradientMirrorType(gtHorizontal);
    // The terminal style leaves the progress fill's mirror gradient as it was but sets the
    // background border; the Office 2010 black style overwrites both the colour and the mirror
    // gradient.
    p.SetComponentStyle(tsTerminal);
    EXPECT_EQ(p.ProgressFill()->GradientMirrorType(), gtHorizontal);
    EXPECT_EQ(p.BackGroundFill()->BorderColor(), TColor(0x808080));
    p.SetComponentStyle(tsOffice2010Black);
    EXPECT_EQ(p.ProgressFill()->Color(), TColor(0x828282));
    EXPECT_EQ(p.ProgressFill()->GradientMirrorType(), gtVertical);
}

TEST_F(SplashProgress, ValueTextFollowsTheFormatAndType) {
    TGDIPSplashProgress p;
    struct Case {
        TGDIPProgressValueType Type;
        double Min, Max, Pos;
        const char* Text;
    } cases[] = {
        {vtAbsolute, 0, 100, 42.4, "42%"},   {vtPercentage, 0, 100, 42.4, "42%"},
        {vtPercentage, 0, 200, 42.4, "21%"}, {vtPercentage, 50, 50, 50, "50%"},
        {vtAbsolute, 0, 100, 150, "100%"},
    };
    // One progress object serves every case, with only the value type changed. 42.4 of 0..200 is
    // 21.2 % and shows 21. The empty 50..50 range shows 50 %. 150 past a Max of 100 shows 100 %.
    for (const Case& c : cases) {
        p.SetValueType(c.Type);
        EXPECT_EQ(p.ValueText(c.Min, c.Max, c.Pos), c.Text) << c.Pos;
    }
    // The progress bar falls back to its plain text on a refused format; here a refused format
    // yields the empty string.
    p.SetValueFormat("%s%n");
    EXPECT_EQ(p.ValueText(0, 100, 10), "") << "a refused format shows nothing";
}

TEST_F(SplashProgress, ProgressRectangleNarrowsForTheProgressBorder) {
    TGDIPSplashProgress p;
    p.BackGroundFill()->SetBorderColor(clNone);
    p.ProgressFill()->SetBorderColor(clNone);
    // The TRect is given as edges, so the area is 101 wide. With no borders, the half-way fill is
    // 50 wide. A 2-wide progress border narrows the full fill to 98, starting at x 1.
    const TRect r{0, 0, 101, 13};
    EXPECT_FLOAT_EQ(p.CalculateProgressRectangle(r, 0, 100, 50).Width, 50);
    p.ProgressFill()->SetBorderColor(clBlack);
    p.ProgressFill()->SetBorderWidth(2);
    const TGPRectF q = p.CalculateProgressRectangle(r, 0, 100, 100);
    EXPECT_FLOAT_EQ(q.Width, 98);
    EXPECT_FLOAT_EQ(q.X, 1);
}

TEST_F(SplashProgress, PositionIsClampedAndAnimationLeavesTheShownPositionToTheTimer) {
    TAdvSplashProgressBar bar;
    // The default range caps the position at 100.
    bar.SetPosition(150);
    EXPECT_DOUBLE_EQ(bar.Position(), 100);
    bar.SetPosition(0);
    bar.SetProgressAnimation(true);
    bar.SetPosition(100);
    EXPECT_DOUBLE_EQ(bar.Position(), 0) << "no jump to the target between ticks";
    EXPECT_DOUBLE_EQ(bar.Target(), 100);
    // Each 10 ms tick moves the shown position a fifteenth of the remaining way: 0 + 100/15 ≈
    // 6.67, then 6.67 + 93.33/15 ≈ 12.89, so the animation is still running.
    timers.Advance(10);
    EXPECT_NEAR(bar.Position(), 100.0 / 15, 1e-9);
    timers.Advance(10);
    EXPECT_NEAR(bar.Position(), 100.0 / 15 + (100 - 100.0 / 15) / 15, 1e-9);
    EXPECT_TRUE(bar.AnimationInProgress());
    const double shown = bar.Position();
    bar.SetProgressAnimation(false);
    EXPECT_DOUBLE_EQ(bar.Position(), shown) << "switching the animation off keeps what shows";
    EXPECT_DOUBLE_EQ(bar.Target(), shown) << "and drops the target";
    timers.Advance(100);
    EXPECT_DOUBLE_EQ(bar.Position(), shown);
}

TEST_F(SplashLayout, PanelsSpanTheLayerAreaAndRightPanelsEndAtItsRightEdge) {
    TAdvSplashTopLayerItem panel;
    panel.SetWidth(50);
    panel.SetHeight(20);
    panel.SetLeft(10);
    panel.SetTop(20);
    // The area is X, Y, Width, Height. A docked panel keeps its own size only across the dock:
    // bottom puts y at 4 + 100 - 20 = 84 and right puts x at 3 + 200 - 50 = 153. Custom adds Left
    // and Top to the area's origin, giving (13, 24) at 50 x 20.
    const TGPRectF area{3, 4, 200, 100};
    struct Case {
        TAlign Align;
        TGPRectF Expected;
    } cases[] = {
        {alTop, {3, 4, 200, 20}},     {alBottom, {3, 84, 200, 20}}, {alLeft, {3, 4, 50, 100}},
        {alRight, {153, 4, 50, 100}}, {alClient, {3, 4, 200, 100}}, {alCustom, {13, 24, 50, 20}},
    };
    for (const Case& c : cases) {
        panel.SetAlign(c.Align);
        const TGPRectF r = panel.PanelRect(area);
        EXPECT_FLOAT_EQ(r.X, c.Expected.X) << c.Align;
        EXPECT_FLOAT_EQ(r.Y, c.Expected.Y) << c.Align;
        EXPECT_FLOAT_EQ(r.Width, c.Expected.Width) << c.Align;
        EXPECT_FLOAT_EQ(r.Height, c.Expected.Height) << c.Align;
    }
}

TEST_F(SplashLayout, HeadingsDockAndAvoidOneAnother) {
    const TRect area{5, 5, 405, 305};
    const TSize name{100, 30}, version{40, 20}, copy{80, 10}, none{0, 0};
    THeadingPlaces p =
        PlaceHeadings(area, ilTopLeft, name, {}, ilTopLeft, version, {}, ilBottomRight, copy, {});
    EXPECT_EQ(p.Name, (TPoint{5, 5}));
    EXPECT_EQ(p.Version, (TPoint{5 + 100 + 1, 5 + 5}));
    EXPECT_EQ(p.CopyRight, (TPoint{405 - 80, 305 - 10}));
    p = PlaceHeadings(area, ilTopLeft, none, {}, ilTopLeft, version, {}, ilBottomRight, none, {});
    EXPECT_EQ(p.Version, (TPoint{5, 5})) << "an empty name does not push the version";
    p = PlaceHeadings(area, ilBottomRight, name, {}, ilTopCenter, version, {}, ilBottomRight, copy,
                      {});
    EXPECT_EQ(p.Name, (TPoint{405 - 100, 305 - 30 - 13}));
    EXPECT_EQ(p.Version, (TPoint{(400 - 40) / 2 + 5, 5}));
    // Custom places take the given points as they stand, even 510, which lies right of the area's
    // 405 edge.
    p = PlaceHeadings(area, ilCustom, name, {60, 170}, ilCustom, version, {510, 180}, ilCustom,
                      copy, {340, 340});
    EXPECT_EQ(p.Name, (TPoint{60, 170}));
    EXPECT_EQ(p.Version, (TPoint{510, 180}));
}

// The program's splash, on a dark background of its own.
void Describe(TAdvSmoothSplashScreen& s) {
    // Builds the splash the tests share: a dark rounded fill at opacity 249, 622 x 352, the name
    // at (40, 140), the version at (520, 186), a 400 x 100 list area at (180, 210) with one line,
    // and a visible progress bar 300 x 12 at (160, 290) set to 60. Later pixel checks rely on
    // these places. With AutoShow off, the splash shows only when a test calls Show.
    s.SetAutoShow(false);
    TGDIPFill& f = *s.Fill();
    f.SetColor(0x5A3414);
    f.SetColorTo(0x2A1406);
    f.SetColorMirror(0x1E0E04);
    f.SetColorMirrorTo(0x3A2010);
    f.SetGradientType(gtVertical);
    f.SetGradientMirrorType(gtVertical);
    f.SetBorderColor(0xB08850);
    f.SetBorderWidth(1);
    f.SetRounding(14);
    f.SetRoundingType(rtBoth);
    // An opacity below 255 makes the fill see-through, which decides how far the window fades in.
    f.SetOpacity(249);
    f.SetOpacityTo(249);
    f.SetShadowColor(clNone);
    s.SetWidth(622);
    s.SetHeight(352);
    TSplashHeadingText& name = *s.BasicProgramInfo()->ProgramName();
    name.SetText("DUV Eridoru Rudozar Oradod");
    name.Font()->SetName("Tahoma");
    name.Font()->SetHeight(-29);
    name.Font()->SetStyle(fsBold);
    name.SetLocation(ilCustom);
    name.SetPosX(40);
    name.SetPosY(140);
    name.SetColorStart(clWhite);
    name.SetColorEnd(0xFFD8A8);
    TSplashHeadingText& version = *s.BasicProgramInfo()->ProgramVersion();
    version.SetText("V1.1");
    version.Font()->SetName("Tahoma");
    version.Font()->SetHeight(-19);
    version.SetLocation(ilCustom);
    version.SetPosX(520);
    version.SetPosY(186);
    version.SetColorStart(clWhite);
    version.SetColorEnd(clWhite);
    s.ListItemsSettings()->Rect()->Left = 180;
    s.ListItemsSettings()->Rect()->Top = 210;
    s.ListItemsSettings()->Rect()->Width = 400;
    s.ListItemsSettings()->Rect()->Height = 100;
    s.ListItemsSettings()->HTMLFont()->SetHeight(-11);
    s.AddListItem()->SetHTMLText("<FONT size=\"12\" color=\"#A8D8FF\">Loading Program....</FONT>");
    TGDIPSplashProgress& p = *s.ProgressBar();
    p.SetVisible(true);
    p.SetLeft(160);
    p.SetTop(290);
    p.SetWidth(300);
    p.SetHeight(12);
    p.BackGroundFill()->SetColor(clNone);
    p.BackGroundFill()->SetColorTo(clNone);
    p.BackGroundFill()->SetBorderColor(clGray);
    p.ProgressFill()->SetColor(clWhite);
    p.ProgressFill()->SetColorTo(0xFFCC99);
    p.ProgressFill()->SetBorderColor(clNone);
    p.SetPosition(60);
}

TEST_F(SplashScreen, ShowsFadesInAndOutOnTheClockAndDrawsItsTexts) {
    TAdvSmoothSplashScreen splash;
    Describe(splash);
    int closes = 0;
    splash.OnClose = [&](TObject*) { ++closes; };
    // The first Show makes the window; with the style Describe leaves, it starts at opacity 5 and
    // climbs 20 per 5 ms tick. That gives 25 after one tick, 245 after twelve and 255, capped,
    // after thirteen.
    splash.Show();
    splash.Show();  // a second Show changes nothing
    ASSERT_TRUE(splash.Showing());
    TSplashScreenWindow* w = splash.SplashWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->Width(), 622);
    EXPECT_EQ(w->Opacity(), 5);
    timers.Advance(5);
    EXPECT_EQ(w->Opacity(), 25);
    timers.Advance(5 * 11);
    EXPECT_EQ(w->Opacity(), 245);
    timers.Advance(5);
    EXPECT_EQ(w->Opacity(), 255);
    EXPECT_FALSE(w->Fading());

    // What shows: a dark, nearly opaque background, white name text, the filled progress.
    const TBitmap& shown = w->Window().Shown();
    const QImage& img = shown.Image();
    // (20, 60) lies on the fill inside the rounding: alpha of at least 240 fits the fill opacity
    // of 249, and a channel sum under 330 keeps it dark.
    const QRgb bg = img.pixel(20, 60);
    EXPECT_GE(qAlpha(bg), 240);
    EXPECT_LT(qRed(bg) + qGreen(bg) + qBlue(bg), 3 * 110);
    // The name is drawn at (40, 140), so white pixels are counted in a 400 x 40 band there.
    int white = 0;
    for (int y = 140; y < 180; ++y)
        for (int x = 40; x < 440; ++x) {
            const QRgb c = img.pixel(x, y);
            white += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
        }
    EXPECT_GT(white, 300) << "the program name";
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << "the rounded corner is see-through";
    // The image is saved only when the environment names a directory.
    if (const char* dir = std::getenv("RV350_SHOT_DIR"))
        img.save(QString::fromUtf8(dir) + "/splash.png");

    // Each 6 ms of the clock takes one step of 50 down toward 100: 255 to 205, then two more steps
    // to 105, then 100.
    splash.FadeOut(50, 2, 100);
    timers.Advance(6);
    EXPECT_EQ(w->Opacity(), 205);
    timers.Advance(12);
    EXPECT_EQ(w->Opacity(), 105);
    timers.Advance(6);
    EXPECT_EQ(w->Opacity(), 100) << "the last step stops at the target";
    // Fading back in from 100 reaches 255 within 6 ms.
    splash.FadeIn(100, 1, 255);
    timers.Advance(6);
    EXPECT_EQ(w->Opacity(), 255);

    // Hide drops the window at once, and a second Hide changes nothing; the close event waits for
    // the fade-out timer.
    splash.Hide();
    splash.Hide();
    EXPECT_FALSE(splash.Showing());
    EXPECT_EQ(splash.SplashWindow(), nullptr);
    EXPECT_EQ(closes, 0) << "told when the fade-out has ended";
    timers.Advance(5 * 20);  // the fade-out ends and the window goes
    EXPECT_EQ(closes, 1);
}

TEST_F(SplashScreen, OpacityAtShowFollowsTheStyleAndTheFill) {
    struct Case {
        const char* what;
        TDisplayStyle style;
        int fillOpacity;
        int first;  // the window's opacity right after Show
        int last;   // once any fade has ended
    } cases[] = {
        {"normal, opaque fill: opaque at once", dsNormal, 255, 255, 255},
        {"normal, see-through fill: full at once", dsNormal, 249, 255, 255},
        {"fading, opaque fill: up to MaxOpacity", dsFadeInOut, 255, 5, 128},
        {"fading, see-through fill: up to full", dsFadeInOut, 249, 5, 255},
    };
    // Each case uses a new splash with MaxOpacity 128. The normal style shows at 255 at once,
    // whatever the fill. The fading style starts at 5 and ends at MaxOpacity only with an opaque
    // fill; a see-through fill fades up to 255.
    for (const auto& c : cases) {
        TAdvSmoothSplashScreen splash;
        Describe(splash);
        splash.SetDisplayStyle(c.style);
        splash.SetMaxOpacity(128);
        splash.Fill()->SetOpacity(c.fillOpacity);
        splash.Fill()->SetOpacityTo(c.fillOpacity);
        splash.Show();
        TSplashScreenWindow* w = splash.SplashWindow();
        ASSERT_NE(w, nullptr) << c.what;
        EXPECT_EQ(w->Opacity(), c.first) << c.what;
        // The wrapper's opacity, the layered window's opacity and the Qt widget's windowOpacity
        // must agree; windowOpacity runs 0..1, hence last / 255.0.
        EXPECT_EQ(w->Window().Opacity(), c.first) << c.what;
        timers.Advance(500);
        EXPECT_EQ(w->Opacity(), c.last) << c.what;
        EXPECT_DOUBLE_EQ(w->Window().Widget()->windowOpacity(), c.last / 255.0) << c.what;
        // Inside the rounding, an opaque fill's pixels carry no transparency of their own.
        const QRgb inside = w->Window().Shown().Image().pixel(300, 60);
        // (300, 60) is inside the rounding, so an opaque fill gives the pixel an alpha of its own
        // of 255; see-through fills are not checked here.
        if (c.fillOpacity == 255) {
            EXPECT_EQ(qAlpha(inside), 255) << c.what;
        }
    }
}

TEST_F(SplashScreen, StayOnTopIsTakenWhenTheWindowIsMade) {
    for (const bool onTop : {true, false}) {
        TAdvSmoothSplashScreen splash;
        Describe(splash);
        splash.SetDisplayStyle(dsNormal);
        // The flag is set before Show, so the window is made with or without
        // Qt::WindowStaysOnTopHint.
        splash.SetStayOnTop(onTop);
        splash.Show();
        ASSERT_NE(splash.SplashWindow(), nullptr);
        EXPECT_EQ(splash.SplashWindow()->Window().StayOnTop(), onTop);
        EXPECT_EQ(splash.SplashWindow()->Window().Widget()->windowFlags().testFlag(
                      Qt::WindowStaysOnTopHint),
                  onTop);
        // A window already made keeps its style.
        splash.SetStayOnTop(!onTop);
        EXPECT_EQ(splash.SplashWindow()->Window().StayOnTop(), onTop);
    }
}

TEST_F(SplashScreen, CloseIsToldWhenTheWindowHasGone) {
    struct Case {
        const char* what;
        TDisplayStyle style;
        int closesAtHide;
    } cases[] = {
        {"no fade: at once", dsNormal, 1},
        {"fade: after it", dsFadeInOut, 0},
    };
    // With dsNormal the close event comes during Hide. With dsFadeInOut none comes during Hide or
    // 55 ms later, only once the fade-out is over. In both cases the handler already sees Showing
    // as false.
    for (const auto& c : cases) {
        TAdvSmoothSplashScreen splash;
        Describe(splash);
        splash.SetDisplayStyle(c.style);
        int closes = 0;
        bool windowGone = false;
        splash.OnClose = [&](TObject* sender) {
            EXPECT_EQ(sender, &splash);
            ++closes;
            windowGone = !splash.Showing();
        };
        splash.Show();
        timers.Advance(500);
        splash.Hide();
        EXPECT_EQ(closes, c.closesAtHide) << c.what;
        timers.Advance(5 * 11);
        EXPECT_EQ(closes, c.closesAtHide) << c.what << ": the fade still runs";
        timers.Advance(500);
        EXPECT_EQ(closes, 1) << c.what;
        EXPECT_TRUE(windowGone) << c.what;
    }
    // Shown again while the last window still fades: the last close is told first, once.
    TAdvSmoothSplashScreen splash;
    Describe(splash);
    int closes = 0;
    splash.OnClose = [&](TObject*) { ++closes; };
    splash.Show();
    timers.Advance(500);
    splash.Hide();
    // Showing again during the fade-out reports the old window's close at once and only once; the
    // old fade's end adds nothing, and the new window stays.
    splash.Show();
    EXPECT_EQ(closes, 1);
    timers.Advance(500);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(splash.Showing());
}

TEST_F(SplashScreen, ProgressFontChangesReachTheShowingBar) {
    struct Case {
        const char* what;
        double position;  // the value text lies over the filled part only when high enough
        bool progressFont;
    } cases[] = {
        {"the value over the empty part takes Font", 10, false},
        {"the value over the filled part takes ProgressFont", 90, true},
    };
    // The bar is moved to y 200 and made 24 high, spanning x 160..460. The value text in its
    // middle lies over the empty part at 10 %, where the fill ends near 190, and over the filled
    // part at 90 %, where it reaches about 430.
    for (const auto& c : cases) {
        TAdvSmoothSplashScreen splash;
        Describe(splash);
        splash.SetDisplayStyle(dsNormal);
        TGDIPSplashProgress& p = *splash.ProgressBar();
        p.SetTop(200);
        p.SetHeight(24);
        p.SetValueVisible(true);
        p.SetValueType(vtPercentage);
        p.SetPosition(c.position);
        for (TFont* f : {p.Font(), p.ProgressFont()}) {
            f->SetName("Tahoma");
            f->SetHeight(-16);
            f->SetStyle(fsBold);
            f->SetColor(clWhite);
        }
        splash.Show();
        TSplashScreenWindow* w = splash.SplashWindow();
        ASSERT_NE(w, nullptr);
        // Pure red pixels in the bar's middle, where the value text is drawn.
        auto reds = [&] {
            const QImage& img = w->Window().Shown().Image();
            int n = 0;
            for (int y = 200; y < 224; ++y)
                for (int x = 260; x < 360; ++x) {
                    const QRgb q = img.pixel(x, y);
                    n += qRed(q) > 200 && qGreen(q) < 60 && qBlue(q) < 60;
                }
            return n;
        };
        EXPECT_EQ(reds(), 0) << c.what;
        TFont* changed = c.progressFont ? p.ProgressFont() : p.Font();
        TFont* other = c.progressFont ? p.Font() : p.ProgressFont();
        other->SetColor(clRed);  // the font not in use changes nothing that shows
        EXPECT_EQ(reds(), 0) << c.what;
        // Only the font that draws the value turns its text red. The last check shows that the
        // showing window's bar holds the same ProgressFont colour.
        changed->SetColor(clRed);
        EXPECT_GT(reds(), 20) << c.what;
        EXPECT_EQ(w->ProgressBar()->Appearance()->ProgressFont()->Color(),
                  p.ProgressFont()->Color());
    }
}

TEST_F(SplashScreen, ClosesWhenTheMainWindowIsFirstShownAndCallsItsOwnHandlerOnce) {
    TForm mainForm;
    int shows = 0;
    mainForm.OnShow = [&](TObject*) { ++shows; };
    // The main form owns the splash. With the normal style there is no fade, so showing the form
    // closes the splash at once and still calls the form's own OnShow.
    auto* splash = new TAdvSmoothSplashScreen(&mainForm);
    Describe(*splash);
    splash->SetDisplayStyle(dsNormal);
    splash->Show();
    ASSERT_TRUE(splash->Showing());
    EXPECT_EQ(splash->SplashWindow()->Opacity(), 255) << "no fade with the normal style";
    mainForm.Show();
    EXPECT_FALSE(splash->Showing());
    EXPECT_EQ(splash->SplashWindow(), nullptr);
    EXPECT_EQ(shows, 1);
    mainForm.Hide();
    mainForm.Show();
    EXPECT_EQ(shows, 2) << "later shows call the window's own handler directly";
}

TEST_F(SplashScreen, MainWindowGoingWhileTheSplashShowsTakesTheSplashAlong) {
    auto mainForm = std::make_unique<TForm>();
    // The form owns the splash and is destroyed while the splash shows; the following 500 ms let
    // any of its timers fire, and the test passes if none touches what has gone.
    auto* splash = new TAdvSmoothSplashScreen(mainForm.get());
    Describe(*splash);
    splash->Show();
    ASSERT_TRUE(splash->Showing());
    mainForm.reset();
    timers.Advance(500);
    SUCCEED();
}

TEST_F(SplashScreen, TimeOutClosesItAndWithoutEitherCloseItStays) {
    TAdvSmoothSplashScreen splash;
    Describe(splash);
    splash.SetDisplayStyle(dsNormal);
    // With dsNormal there is no fade, so the splash closes exactly when the 100 ms timeout runs
    // out: still showing at 99 ms, gone at 100 ms.
    splash.SetCloseOnTimeout(true);
    splash.SetTimeOut(100);
    splash.Show();
    timers.Advance(99);
    EXPECT_TRUE(splash.Showing());
    timers.Advance(1);
    EXPECT_FALSE(splash.Showing());

    // With neither close rule on, nothing ends the splash, even after 5000 ms.
    splash.SetCloseOnTimeout(false);
    splash.SetCloseOnMainFormShow(false);
    splash.Show();
    timers.Advance(5000);
    EXPECT_TRUE(splash.Showing());
}

TEST_F(SplashScreen, DestroyingItWhileOpenClosesTheWindowFirst) {
    // Destroyed 20 ms into its fade-in, while its timers are still running.
    auto splash = std::make_unique<TAdvSmoothSplashScreen>();
    Describe(*splash);
    splash->Show();
    timers.Advance(20);
    splash.reset();
    timers.Advance(500);  // no timer of the gone window fires
    SUCCEED();
}

TEST_F(SplashLayout, OverflowingListLinesDropOutAtTheTop) {
    TAdvSmoothSplashScreen splash;
    Describe(splash);
    // The list area is cut to 60 high and given five lines, so only the lines that fit show; lines
    // pushed out at the top report a Top of -1.
    splash.ListItems()->Clear();
    splash.ListItemsSettings()->Rect()->Height = 60;
    for (int i = 0; i < 5; ++i) splash.AddListItem()->SetHTMLText("line");
    splash.SetDisplayStyle(dsNormal);
    splash.Show();
    auto line = [&](int i) {
        return static_cast<TSplashListItem*>(splash.ListItems()->Items(i))->DisplayRect();
    };
    const int h = line(4).Bottom - line(4).Top;
    ASSERT_GT(h, 0);
    const int space = splash.ListItemsSettings()->Space();
    const int fit = (60 + space) / (h + space);  // whole lines that fit
    for (int i = 0; i < 5 - fit; ++i) EXPECT_EQ(line(i).Top, -1) << i;
    EXPECT_EQ(line(5 - fit).Top, 210);
    EXPECT_EQ(line(4).Top, 210 + (fit - 1) * (h + space));
}

// A PNG of w x h in one colour.
std::vector<uint8_t> Png(int w, int h, TColor color) {
    TBitmap bmp(w, h);
    bmp.Canvas()->Brush()->SetColor(color);
    bmp.Canvas()->FillRect({0, 0, w, h});
    bmp.Canvas()->ReleasePainter();
    TPngImage png;
    png.Assign(bmp);
    return png.SaveToBytes();
}

TEST_F(SplashScreen, PictureFillSizesTheWindowWithItsBorder) {
    struct Case {
        int BorderWidth, Width, Height;
    } cases[] = {{1, 622, 352}, {3, 624, 354}, {0, 620, 350}};
    // A 620 x 350 picture sizes the window: border 0 gives 620 x 350, border 1 adds 2 each way and
    // border 3 adds 4.
    for (const Case& c : cases) {
        TAdvSmoothSplashScreen splash;
        splash.Fill()->Picture()->LoadFromBytes(Png(620, 350, clNavy));
        splash.Fill()->SetBorderWidth(c.BorderWidth);
        splash.SetDisplayStyle(dsNormal);
        splash.Show();
        ASSERT_NE(splash.SplashWindow(), nullptr);
        EXPECT_EQ(splash.SplashWindow()->Width(), c.Width) << c.BorderWidth;
        EXPECT_EQ(splash.SplashWindow()->Height(), c.Height) << c.BorderWidth;
    }
}

TEST_F(SplashScreen, ItemCaptionStartsAPictureGapRightOfItsPicture) {
    TAdvSmoothSplashScreen splash;
    Describe(splash);
    splash.ProgressBar()->SetVisible(false);
    splash.ListItems()->Clear();
    TSplashItem* item = splash.AddItem();
    // The 40 x 30 picture at (100, 40) covers x 100..139, so (120, 55) is red. With a gap of 10
    // the caption may start at 140 + 10 = 150, and its first white pixel must come before 160.
    item->Picture()->LoadFromBytes(Png(40, 30, clRed));
    item->SetPosX(100);
    item->SetPosY(40);
    item->SetText("caption");
    item->Font()->SetColor(clWhite);
    item->Font()->SetHeight(-20);
    splash.SetPictureGap(10);
    splash.SetDisplayStyle(dsNormal);
    splash.Show();
    const QImage& img = splash.SplashWindow()->Window().Shown().Image();
    const QRgb red = img.pixel(120, 55);
    EXPECT_GT(qRed(red), 200);
    EXPECT_LT(qGreen(red), 60);
    int whiteLeft = 999;
    for (int y = 40; y < 70; ++y)
        for (int x = 100; x < 300; ++x) {
            const QRgb c = img.pixel(x, y);
            if (qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) > 180)
                whiteLeft = std::min(whiteLeft, x);
        }
    EXPECT_GE(whiteLeft, 150) << "the caption starts after the picture and the gap";
    EXPECT_LT(whiteLeft, 160);
}

TEST_F(SplashScreen, RegisteredWithTheDescriptionLoader) {
    // Registration lets the loader make the class from its name. The dotted property paths reach
    // the nested objects, and AutoShow = False keeps the loaded splash hidden.
    RegisterGdiplusDisplayControls();
    TForm form;
    form.ReadDescriptionText(
        "object F: TForm\n  object asScreen: TAdvSmoothSplashScreen\n    AutoShow = False\n"
        "    BasicProgramInfo.ProgramName.Text = 'DUV Eridoru Rudozar Oradod'\n"
        "    BasicProgramInfo.ProgramVersion.PosX = 490\n    CloseOnTimeout = True\n"
        "    TimeOut = 100\n    DisplayStyle = dsNormal\n"
        "    ListItemsSettings.Rect.Left = 180\n  end\nend\n",
        "splash.form");
    auto* s = form.FindComponent<TAdvSmoothSplashScreen>("asScreen");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->Showing());
    EXPECT_EQ(s->BasicProgramInfo()->ProgramName()->Text(), "DUV Eridoru Rudozar Oradod");
    EXPECT_EQ(s->BasicProgramInfo()->ProgramVersion()->PosX(), 490);
    EXPECT_EQ(s->TimeOut(), 100);
    EXPECT_EQ(s->ListItemsSettings()->Rect()->Left, 180);
}

// A bitmap of w x h in one colour with a square of another in its middle.
std::unique_ptr<TBitmap> Framed(int w, int h, TColor outer, TColor inner) {
    // Integer quarters round down: for 40 x 30 the inner colour covers x 10..29 and y 7..22, and
    // the outer colour fills the corners.
    auto bmp = std::make_unique<TBitmap>(w, h);
    bmp->Canvas()->Brush()->SetColor(outer);
    bmp->Canvas()->FillRect({0, 0, w, h});
    bmp->Canvas()->Brush()->SetColor(inner);
    bmp->Canvas()->FillRect({w / 4, h / 4, w - w / 4, h - h / 4});
    bmp->Canvas()->ReleasePainter();
    return bmp;
}

// Each channel must lie within tol of the wanted colour, 40 by default, so smoothed edges still
// match.
bool IsColor(QRgb c, TColor want, int tol = 40) {
    return std::abs(qRed(c) - int(GetRValue(want))) <= tol &&
           std::abs(qGreen(c) - int(GetGValue(want))) <= tol &&
           std::abs(qBlue(c) - int(GetBValue(want))) <= tol;
}

// Pixels of the colour in [x0, x1) x [y0, y1) of the shown window.
int Count(const QImage& img, int x0, int y0, int x1, int y1, TColor want) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += IsColor(img.pixel(x, y), want);
    return n;
}

TEST_F(SplashScreen, ItemImagesComeFromTheImageListAndBitmapsLoseTheirCornerColour) {
    TImageList list;
    list.SetSize(24, 24);
    list.Add(*Framed(24, 24, clBlue, clBlue));
    TAdvSmoothSplashScreen splash;
    Describe(splash);
    splash.ProgressBar()->SetVisible(false);
    splash.ListItems()->Clear();
    // The gap of 6 means the listed item's caption may start at 100 + 24 + 6 = 130.
    splash.SetImages(&list);
    splash.SetPictureGap(6);
    TSplashItem* listed = splash.AddItem();
    listed->SetImageIndex(0);
    listed->SetPosX(100);
    listed->SetPosY(40);
    listed->SetText("listed");
    listed->Font()->SetColor(clWhite);
    listed->Font()->SetHeight(-20);
    TSplashItem* keyed = splash.AddItem();
    keyed->Picture()->LoadFromBytes(Framed(40, 30, clLime, clRed)->SaveToBytes());
    keyed->SetImageIndex(0);  // the picture wins
    keyed->SetPosX(100);
    keyed->SetPosY(100);
    TSplashItem* outside = splash.AddItem();
    outside->SetImageIndex(5);  // beyond the list: nothing drawn, the caption still moves
    outside->SetPosX(100);
    outside->SetPosY(160);
    splash.SetDisplayStyle(dsNormal);
    splash.Show();
    const QImage& img = splash.SplashWindow()->Window().Shown().Image();
    // The list's 24 x 24 blue image fills exactly x 100..123 and y 40..63, with nothing blue to
    // its right.
    EXPECT_EQ(Count(img, 100, 40, 124, 64, clBlue), 24 * 24) << "the list's image";
    EXPECT_EQ(Count(img, 124, 40, 200, 64, clBlue), 0);
    int whiteLeft = 999;
    for (int y = 40; y < 64; ++y)
        for (int x = 100; x < 300; ++x)
            if (IsColor(img.pixel(x, y), clWhite, 60)) whiteLeft = std::min(whiteLeft, x);
    EXPECT_GE(whiteLeft, 130) << "the caption starts after the image and the gap";
    EXPECT_LT(whiteLeft, 136);
    // The keyed picture at (100, 100) loses its lime outer colour. The 20 x 15 window counted next
    // lies inside its red middle, which Framed's quarters put at x 110..129 and y 107..122.
    EXPECT_EQ(Count(img, 100, 100, 140, 130, clLime), 0) << "the corner colour is see-through";
    EXPECT_EQ(Count(img, 110, 107, 130, 122, clRed), 20 * 15);
    // Index 5 is past the one-image list, so nothing blue is drawn at (100, 160).
    EXPECT_EQ(Count(img, 100, 160, 130, 190, clBlue), 0);
    if (const char* dir = std::getenv("RV350_SHOT_DIR"))
        img.save(QString::fromUtf8(dir) + "/splash_items.png");
}

TEST_F(SplashScreen, ListLinesShowImageListPictures) {
    TImageList list;
    list.SetSize(16, 16);
    list.Add(*Framed(16, 16, clYellow, clYellow));
    TAdvSmoothSplashScreen splash;
    Describe(splash);
    splash.ProgressBar()->SetVisible(false);
    splash.ListItems()->Clear();
    splash.SetImages(&list);
    // IDX:0 names the image list's first picture inside the HTML line.
    splash.AddListItem()->SetHTMLText("<IMG src=\"IDX:0\">");
    splash.SetDisplayStyle(dsNormal);
    splash.Show();
    const QImage& img = splash.SplashWindow()->Window().Shown().Image();
    // The list area starts at (180, 210); the engine starts one pixel in.
    EXPECT_EQ(Count(img, 181, 210, 197, 226, clYellow), 16 * 16);
}

TEST_F(SplashScreen, ImageListGoingClearsTheReference) {
    TAdvSmoothSplashScreen splash;
    auto list = std::make_unique<TImageList>();
    // The list is destroyed after being set, and the splash then reports no images.
    splash.SetImages(list.get());
    list.reset();
    EXPECT_EQ(splash.Images(), nullptr);
}

TEST_F(SplashScreen, ItemsReportDeletionsInOrderAndAChangeOnlyOnceEmptied) {
    TAdvSmoothSplashScreen splash;
    // Both collections must behave alike; SCOPED_TRACE names the one a failure comes from.
    for (TSplashCollection* c : {splash.Items(), splash.ListItems()}) {
        SCOPED_TRACE(c == splash.Items() ? "items" : "list lines");
        c->Clear();
        std::vector<std::string> log;
        c->OnDeleteItem = [&](TObject* sender, int index) {
            EXPECT_EQ(sender, c);
            log.push_back("delete " + std::to_string(index) + " of " + std::to_string(c->Count()));
        };
        c->OnChange = [&](TObject* sender) {
            EXPECT_EQ(sender, c);
            log.push_back("change, " + std::to_string(c->Count()) + " left");
        };
        // Count is read in the handler before the item goes. Delete(1) logs "delete 1 of 4". Clear
        // then removes the three left from last to first (2 of 3, 1 of 2, 0 of 1) and only
        // afterwards reports one change. Delete itself reports no change.
        for (int i = 0; i < 4; ++i) c->Add();
        c->Delete(1);
        c->Clear();
        c->Clear();  // already empty: nothing more
        const std::vector<std::string> want = {"delete 1 of 4", "delete 2 of 3", "delete 1 of 2",
                                               "delete 0 of 1", "change, 0 left"};
        EXPECT_EQ(log, want);
        // The handlers capture this iteration's log and collection by reference, so they are
        // cleared before both go out of scope.
        c->OnDeleteItem = nullptr;
        c->OnChange = nullptr;
    }
}

TEST_F(SplashScreen, ItemChangesShowAfterRefreshOrTheLastEndUpdate) {
    TAdvSmoothSplashScreen splash;
    Describe(splash);
    splash.ProgressBar()->SetVisible(false);
    splash.ListItems()->Clear();
    TSplashItem* item = splash.AddItem();
    item->Picture()->LoadFromBytes(Png(20, 20, clRed));
    item->SetPosX(100);
    item->SetPosY(40);
    TSplashListItem* line = splash.AddListItem();
    splash.SetDisplayStyle(dsNormal);
    splash.Show();
    // img refers to the shown image, which repaints update in place, so later counts see the new
    // drawing.
    const QImage& img = splash.SplashWindow()->Window().Shown().Image();
    ASSERT_EQ(Count(img, 100, 40, 120, 60, clRed), 400);
    // Updates nest: after two BeginUpdate calls only the second EndUpdate repaints, moving the
    // picture from x 100 to 300. A change made outside any update shows only after Refresh.
    item->BeginUpdate();
    item->BeginUpdate();
    item->SetPosX(300);
    item->EndUpdate();
    EXPECT_EQ(Count(img, 100, 40, 120, 60, clRed), 400) << "not yet";
    item->EndUpdate();
    EXPECT_EQ(Count(img, 100, 40, 120, 60, clRed), 0);
    EXPECT_EQ(Count(img, 300, 40, 320, 60, clRed), 400);
    item->EndUpdate();  // unmatched: nothing
    item->SetPosX(400);
    item->Refresh();
    EXPECT_EQ(Count(img, 400, 40, 420, 60, clRed), 400);

    // List lines behave the same way: new HTML shows only after Refresh.
    line->SetHTMLText("<FONT size=\"20\" color=\"clWhite\">Loading</FONT>");
    EXPECT_EQ(Count(img, 180, 210, 400, 260, clWhite), 0) << "not yet";
    line->Refresh();
    EXPECT_GT(Count(img, 180, 210, 400, 260, clWhite), 100);
}

TEST_F(SplashScreen, SeparateThreadChoiceStillShowsOnTheGuiThread) {
    TAdvSmoothSplashScreen splash;
    // ttMainThread is the default; choosing ttSeparateThread still gives a visible window after
    // Show and none after Hide.
    EXPECT_EQ(splash.ThreadType(), ttMainThread);
    splash.SetThreadType(ttSeparateThread);
    splash.SetDisplayStyle(dsNormal);
    splash.Show();
    ASSERT_TRUE(splash.Showing());
    EXPECT_TRUE(splash.SplashWindow()->Visible());
    splash.Hide();
    EXPECT_EQ(splash.SplashWindow(), nullptr);
}

// The program's splash with a logo, an icon from the image list and a list line with pictures,
// saved for a look.
TEST_F(SplashScreen, RendersWithItemImagesForALook) {
    // Shell icons fill the image list with a large and a small picture; only the logo is checked,
    // and the rest is there for the saved image.
    TImageList list;
    list.SetSize(32, 32);
    TBitmap folder, file;
    GetShellIcon("3", TShellIconSize::Large, folder);
    GetShellIcon("readme.txt", TShellIconSize::Small, file);
    list.Add(folder);
    list.Add(file);
    TAdvSmoothSplashScreen splash;
    Describe(splash);
    splash.SetImages(&list);
    // A logo with the magenta of its corners see-through.
    TBitmap logo(150, 56);
    TCanvas& c = *logo.Canvas();
    c.Brush()->SetColor(clFuchsia);
    c.FillRect({0, 0, 150, 56});
    c.Brush()->SetColor(0x1C7CF0);
    c.Pen()->SetColor(0xA8D8FF);
    // The rounded rectangle leaves clFuchsia in the logo's corners for the splash to drop.
    c.RoundRect(0, 0, 150, 56, 22, 22);
    TFont f;
    f.SetName("Tahoma");
    f.SetHeight(-30);
    f.SetStyle(fsBold);
    f.SetColor(clWhite);
    c.SetFont(f);
    c.SetBkMode(TRANSPARENT);
    c.TextOut(22, 10, "RV350");
    c.ReleasePainter();
    TSplashItem* badge = splash.AddItem();
    badge->Picture()->LoadFromBytes(logo.SaveToBytes());
    badge->SetPosX(40);
    badge->SetPosY(40);
    TSplashItem* presets = splash.AddItem();
    presets->SetImageIndex(0);
    presets->SetPosX(420);
    presets->SetPosY(52);
    presets->SetText("Presets");
    presets->Font()->SetName("Tahoma");
    presets->Font()->SetHeight(-16);
    presets->Font()->SetColor(clWhite);
    splash.ListItems()->Clear();
    splash.AddListItem()->SetHTMLText(
        "<IMG src=\"IDX:1\" align=\"middle\"> <FONT size=\"12\" color=\"#A8D8FF\">Reading "
        "presets</FONT>");
    splash.AddListItem()->SetHTMLText(
        "<IMG src=\"SSYS:/\" align=\"middle\"> <FONT size=\"12\" color=\"clWhite\">Loading "
        "Program....</FONT>");
    splash.SetDisplayStyle(dsNormal);
    splash.Show();
    const QImage& img = splash.SplashWindow()->Window().Shown().Image();
    // No clFuchsia survives over the logo's 150 x 56 place, and more than 2000 pixels there carry
    // its fill colour.
    EXPECT_EQ(Count(img, 40, 40, 190, 96, clFuchsia), 0);
    EXPECT_GT(Count(img, 40, 40, 190, 96, 0x1C7CF0), 2000);
    if (const char* dir = std::getenv("RV350_SHOT_DIR"))
        img.save(QString::fromUtf8(dir) + "/splash_images.png");
}

}  // namespace
