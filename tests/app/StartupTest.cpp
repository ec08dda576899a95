#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "app/Startup.h"
#include "platform/ui/Forms.h"
#include "ui/main/Fmain.h"

TEST(Startup, ShowsOneCentredMainWindowAndExitsWhenItCloses) {
    int argc = 1;
    char arg0[] = "rv350edit";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    CreateApplicationForms(app);
    ASSERT_NE(fmMain, nullptr);
    EXPECT_EQ(app.MainForm(), fmMain);
    EXPECT_EQ(QApplication::applicationDisplayName().toStdString(), "DUV Eridoru Rudozar Oradod");
    EXPECT_FALSE(fmMain->Visible());  // created hidden
    fmMain->Show();

    std::vector<QWidget*> shown;
    std::string caption;
    QRect frame;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown.push_back(w);
        caption = fmMain->Caption();
        frame = fmMain->Window()->frameGeometry();
        fmMain->Close();
    });
    // Run returns only because closing the main form ends the loop.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(app.Run(), 0);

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
