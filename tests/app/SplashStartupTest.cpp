// What the program shows and switches while it starts: the splash as its window describes it,
// and the drawing layer's start-up effects on the program's own menu animation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "app/Startup.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvGDIP.h"
#include "controls/gdiplus/AdvSmoothSplashScreen.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/LayeredWindow.h"
#include "platform/ui/UIEffects.h"
#include "ui/dialogs/Fexit.h"
#include "ui/main/Fmain.h"

namespace {

struct Box {
    int left, top, right, bottom;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// Where a heading's text lies on the splash, as the window measures it.
Box HeadingBox(TSplashHeadingText& heading, int hint) {
    TGPBitmap surface(8, 8);
    TGPGraphics g(&surface);
    const TSize s =
        DrawSplashText(&g, heading.Text(), 0, 0, *heading.Font(), heading.Style(hint), true);
    return {heading.PosX(), heading.PosY(), heading.PosX() + s.cx, heading.PosY() + s.cy};
}

TEST(StartupSplash, ShowsAsItsWindowDescribesIt) {
    TProgramArgs args;
    TApplication app(args.argc, args.argv);
    // The program's own fonts, as a user's machine has them: the names must fit with these.
    CreateApplicationForms(app);
    auto* splash = fmMain->FindComponent<TAdvSmoothSplashScreen>("asScreen");
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->Showing());
    TSplashScreenWindow* w = splash->SplashWindow();
    ASSERT_NE(w, nullptr);

    // No fade: shown at full opacity at once, and nothing fading.
    EXPECT_EQ(splash->DisplayStyle(), dsNormal);
    EXPECT_EQ(w->Opacity(), 255);
    EXPECT_FALSE(w->Fading());
    // The picture decides the size: 620 x 350 plus the border.
    EXPECT_EQ(w->Width(), 622);
    EXPECT_EQ(w->Height(), 352);
    // The bar is described but not shown, as nothing drives it while the window is made.
    EXPECT_FALSE(splash->ProgressBar()->Visible());
    EXPECT_FALSE(w->ProgressBar()->Visible());

    const QImage& img = w->Window().Shown().Image();
    // The item's picture, the program's logo, at (200, 60): the cone's bright centre and the
    // amber rim of its badge.
    ASSERT_EQ(splash->Items()->Count(), 1);
    const QRgb centre = img.pixel(200 + 35, 60 + 35);
    EXPECT_GT(qRed(centre), 220);
    EXPECT_GT(qGreen(centre), 150);
    EXPECT_LT(qBlue(centre), 140);
    const QRgb rim = img.pixel(200 + 100, 60 + 1);
    EXPECT_GT(qRed(rim), 180);
    EXPECT_LT(qBlue(rim), 80);
    // Where the bar would be (160, 220, 300 x 12): no grey border line of a bar.
    int grey = 0;
    for (int x = 170; x < 450; ++x) {
        const QRgb c = img.pixel(x, 220);
        grey += std::abs(qRed(c) - 128) < 8 && std::abs(qGreen(c) - 128) < 8 &&
                std::abs(qBlue(c) - 128) < 8;
    }
    EXPECT_LT(grey, 20);

    // The program name and the version each have their own room, on both splashes.
    for (const char* which : {"asScreen", "asScreenTz470"}) {
        auto* s = fmMain->FindComponent<TAdvSmoothSplashScreen>(which);
        ASSERT_NE(s, nullptr);
        TBasicProgramInfo& info = *s->BasicProgramInfo();
        const int hint = s->TextRendering();
        const Box name = HeadingBox(*info.ProgramName(), hint);
        const Box version = HeadingBox(*info.ProgramVersion(), hint);
        EXPECT_FALSE(name.Overlaps(version))
            << which << ": name " << name.left << "," << name.top << ".." << name.right << ","
            << name.bottom << " version " << version.left << "," << version.top << ".."
            << version.right << "," << version.bottom;
        EXPECT_LE(version.right, w->Width() - 4) << which << ": the version fits the window";
        EXPECT_LE(name.right, w->Width() - 4) << which << ": the name fits the window";
    }
    if (const char* dir = std::getenv("RV350_SHOT_DIR"))
        img.save(QString::fromUtf8(dir) + "/startup-splash.png");

    // Showing the main window closes the splash at once: there is no fade-out.
    int closes = 0;
    splash->OnClose = [&](TObject*) { ++closes; };
    fmMain->tmStartConnect.SetEnabled(false);
    fmMain->Show();
    EXPECT_FALSE(splash->Showing());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(RunUntilClosed(app), 0);
}

TEST(StartupEffects, MenuAnimationIsOffWhileTheLayerRunsAndRestoredAfter) {
    TProgramArgs args;
    TApplication app(args.argc, args.argv);
    // The toolkit's master switch on, so each effect answers for itself.
    SetUIEffectEnabled(TUIEffect::General, true);
    for (const bool before : {true, false}) {
        SetUIEffectEnabled(TUIEffect::FadeMenu, true);
        SetUIEffectEnabled(TUIEffect::AnimateMenu, before);
        GdiplusLayerStartup();
        EXPECT_FALSE(UIEffectEnabled(TUIEffect::AnimateMenu)) << "was " << before;
        EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
        EXPECT_TRUE(UIEffectEnabled(TUIEffect::FadeMenu)) << "other effects stay";
        GdiplusLayerStartup();  // once per run: a second call saves nothing new
        GdiplusLayerShutdown();
        EXPECT_EQ(UIEffectEnabled(TUIEffect::AnimateMenu), before);
        GdiplusLayerShutdown();  // nothing more to put back
        EXPECT_EQ(UIEffectEnabled(TUIEffect::AnimateMenu), before);
    }
}

}  // namespace
