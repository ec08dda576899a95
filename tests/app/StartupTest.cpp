#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string>

#include "ProgramFixture.h"
#include "app/Startup.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvSmoothSplashScreen.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "ui/dialogs/Fexit.h"
#include "ui/main/Fmain.h"

TEST(Startup, ShowsOneCentredMainWindowAndExitsWhenItCloses) {
    TProgramArgs args;
    TApplication app(args.argc, args.argv);
    CreateApplicationForms(app);
    ASSERT_NE(fmMain, nullptr);
    EXPECT_EQ(app.MainForm(), fmMain);
    EXPECT_EQ(app.Title(), "DUV Eridoru Rudozar Oradod");
    // The toolkit is given no display name, so it appends nothing to the windows' titles.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_FALSE(fmMain->Visible());  // created hidden
    // The start-up splash shows while the main window is made; its sister waits unused.
    auto* splash = fmMain->FindComponent<TAdvSmoothSplashScreen>("asScreen");
    auto* other = fmMain->FindComponent<TAdvSmoothSplashScreen>("asScreenTz470");
    ASSERT_TRUE(splash && other);
    EXPECT_TRUE(splash->Showing());
    EXPECT_FALSE(other->Showing());
    std::vector<QWidget*> shown;
    std::string caption;
    QRect frame;
    bool exitAsked = false;
    // No discovery dialog in this test. Run returns only because closing the main form ends
    // the loop.
    EXPECT_EQ(RunUntilClosed(
                  app,
                  [&] {
                      // The splash, frameless, has closed by now; the windows that count have
                      // frames.
                      for (QWidget* w : QApplication::topLevelWidgets())
                          if (w->isVisible() && !(w->windowFlags() & Qt::FramelessWindowHint))
                              shown.push_back(w);
                      caption = fmMain->Caption();
                      frame = fmMain->Window()->frameGeometry();
                  },
                  &exitAsked),
              0);

    EXPECT_TRUE(exitAsked);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->windowTitle().toStdString(), "RV350 Zovozor Uzuvara Redaza V1.1");
    EXPECT_EQ(caption, "RV350 Zovozor Uzuvara Redaza V1.1");
    EXPECT_EQ(frame.width(), 1118);
    EXPECT_EQ(frame.height(), 712);
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(frame.center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - area.center().y()), 1);
    EXPECT_FALSE(fmMain->Visible());
}

TEST(Startup, AFailureWhileCreatingTheWindowsIsShownAndTheProgramEndsWithAnError) {
    struct Case {
        const char* name;
        std::function<void(TForm&)> afterCreate;
        std::string shown;
    } cases[] = {
        {"broken window description",
         [](TForm& f) {
             f.ReadDescriptionText("object fmBroken: TForm\n  Colour = clRed\nend\n",
                                   "Fbroken.form");
         },
         "Fbroken.form(2)"},
        {"main window's OnShow fails",
         [](TForm& f) { f.OnShow = [](TObject*) { throw std::runtime_error("Out of memory"); }; },
         "Out of memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TProgramArgs args;
        TApplication app(args.argc, args.argv);
        TScriptedDialogs dialogs;
        TDialogProviderScope scope(&dialogs);
        // Should the loop start after all, this ends it with a code the test refuses.
        QTimer missed;
        missed.setSingleShot(true);
        QObject::connect(&missed, &QTimer::timeout, [&] { app.Terminate(); });
        missed.start(10000);
        int code = RunProgram(app, [&](TApplication& a) {
            TForm* form = nullptr;
            a.CreateForm(form);
            c.afterCreate(*form);
        });
        EXPECT_EQ(code, 1);
        ASSERT_EQ(dialogs.Calls.size(), 1u);
        EXPECT_EQ(dialogs.Calls[0].Kind, "exception");
        EXPECT_NE(dialogs.Calls[0].Text.find(c.shown), std::string::npos) << dialogs.Calls[0].Text;
        EXPECT_TRUE(missed.isActive());  // the loop never ran
    }
}
