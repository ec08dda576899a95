// The program as it starts: its start-connect timer opens discovery (modal, as the user sees
// it), which finds the simulated unit over TCP, or, with no unit anywhere, offers demo mode, on
// its own picture with its buttons' faces.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "ScreenCheck.h"
#include "SimTransports.h"
#include "TestWidget.h"
#include "app/Startup.h"
#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fexit.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"

namespace {

// Closes the main window and confirms the exit it asks for, which ends the program.
void CloseProgram() {
    fmMain->Close();
    if (fmExit && fmExit->Visible()) fmExit->btnOK->Click();
}

// Runs the application's loop (and every modal loop inside it) until step returns true or
// twenty seconds passed; then closes the main window.
bool RunUntil(TApplication& app, const std::function<bool()>& step) {
    bool done = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done || !step()) return;
        done = true;
        poll.stop();
        // Leave any modal loop first; the main window's close then ends the program.
        QTimer::singleShot(0, [] { CloseProgram(); });
    });
    poll.start();
    // Should the step never come, every modal loop is ended and the program closed.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        poll.stop();
        for (TForm* f : {static_cast<TForm*>(fmProcess), static_cast<TForm*>(fmNetwork)})
            if (f && f->Modal()) f->SetModalResult(mrCancel);
        QTimer::singleShot(0, [] { CloseProgram(); });
    });
    giveUp.start(20000);
    app.Run();
    return done;
}

TEST(StartupHub, FindsTheSimulatedUnitOverTcpAndUploadsItsParameters) {
    TSimUnit unit;
    TSimTcpServer server{unit};
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    const std::string address = "127.0.0.1:" + std::to_string(server.Port());
    setenv("RV350_UNIT_ADDRESS", address.c_str(), 1);
    int argc = 1;
    char arg0[] = "rv350edit";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    CreateApplicationForms(app);
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    ASSERT_NE(fmNetwork, nullptr);
    EXPECT_FALSE(fmNetwork->Visible());
    EXPECT_TRUE(fmMain->tmStartConnect.Enabled());
    fmMain->Show();
    bool sawDiscovery = false;
    EXPECT_TRUE(RunUntil(app, [&] {
        sawDiscovery = sawDiscovery || fmNetwork->Visible();
        if (getenv("HUB_DEBUG"))
            fprintf(stderr, "net %d m%d r%d proc %d m%d r%d lvl %d linked %d frames %zu ts %d\n",
                    fmNetwork->Visible(), fmNetwork->Modal(), fmNetwork->ModalResult(),
                    fmProcess->Visible(), fmProcess->Modal(), fmProcess->ModalResult(),
                    fmMain->tmInLevelDet.Enabled(), fmMain->Linked, unit.FrameCount(),
                    fmMain->TransferState);
        return fmMain->tmInLevelDet.Enabled() && !fmProcess->Visible() && !fmNetwork->Visible();
    }));
    EXPECT_TRUE(sawDiscovery);
    EXPECT_TRUE(fmMain->Linked);
    EXPECT_EQ(unit.FramesWithCode(kCmdReadBlock).size(), 32u);
    EXPECT_EQ(fmMain->rzbMenuLink->Caption(), fmMain->GetLanguageText("SID_LINK"));
}

TEST(StartupHub, WithNoUnitDiscoveryOffersDemoMode) {
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1:1", 1);  // nothing listens there
    int argc = 1;
    char arg0[] = "rv350edit";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    CreateApplicationForms(app);
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    fmMain->Show();
    bool demo = false;
    EXPECT_TRUE(RunUntil(app, [&] {
        if (!demo && fmNetwork->Visible() && fmNetwork->btnExit->Enabled() &&
            fmNetwork->lblScan->Caption() == fmMain->GetLanguageText("SID_NO_DEVICE")) {
            fmNetwork->btnExit->Click();
            demo = true;
            return false;
        }
        return demo && !fmNetwork->Visible();
    }));
    EXPECT_TRUE(demo);
    EXPECT_FALSE(fmMain->Connected);
    EXPECT_TRUE(fmMain->rzbMenuLink->Enabled());
    EXPECT_TRUE(fmMain->Connect->Enabled());
}

// A control's box on the screen, in the coordinates of the window it shows in.
QRect BoxOnScreen(const TControl* c, QWidget* window) {
    const TPoint g = c->ClientToScreen({0, 0});
    return QRect(window->mapFromGlobal(QPoint(g.x, g.y)), QSize(c->Width(), c->Height()));
}

// One of the program's pictures, as its artwork file holds it.
QImage Artwork(const char* name) {
    return QImage(QString(":/artwork/main/") + name).convertToFormat(QImage::Format_RGB32);
}

// The pixels of `shown` inside `box` where `test` holds for the (x, y) of the box that differ
// from `picture`, which is the box's size.
int Differing(const QImage& shown, const QRect& box, const QImage& picture,
              const std::function<bool(int, int)>& test) {
    int differ = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (test(x, y) && (shown.pixel(box.x() + x, box.y() + y) & 0xFFFFFF) !=
                                  (picture.pixel(x, y) & 0xFFFFFF))
                ++differ;
    return differ;
}

// The dialog as the program shows it with no unit anywhere: its picture lies under its texts,
// where one colour, the window's own, covered nearly all of it before; both buttons show the
// face of their state, disabled while a scan runs, up once it ended and down while pressed, with
// the caption of the language over it.
TEST(StartupHub, DiscoveryShowsItsPictureAndEachButtonsFaceInEveryState) {
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1:1", 1);  // nothing listens there
    int argc = 1;
    char arg0[] = "rv350edit";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    CreateApplicationForms(app);
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    fmMain->Show();

    const QImage base = Artwork("plate_359x150.png");
    ASSERT_EQ(base.size(), QSize(359, 150));
    const std::map<std::string, QImage> faces = {{"up", Artwork("btnup_100x30.png")},
                                                 {"down", Artwork("btndown_100x30.png")},
                                                 {"disabled", Artwork("btnoff_100x30.png")}};
    for (const auto& [state, face] : faces) ASSERT_EQ(face.size(), QSize(100, 30)) << state;

    auto screen = [] {
        FlushRepaints();
        QWidget* window = TestWidget(fmNetwork)->window();
        return OnScreen(window).convertToFormat(QImage::Format_RGB32);
    };
    auto checkBackground = [&](const QImage& shown) {
        QWidget* window = TestWidget(fmNetwork)->window();
        const QRect client(BoxOnScreen(fmNetwork, window).topLeft(), base.size());
        // Everywhere no control lies, the picture shows.
        std::vector<QRect> covered;
        for (int i = 0; i < fmNetwork->ControlCount(); ++i) {
            const TControl* c = fmNetwork->Controls(i);
            if (c->Visible() && c->ClassName() != "TImage")
                covered.push_back(BoxOnScreen(c, window).translated(-client.topLeft()));
        }
        auto bare = [&](int x, int y) {
            for (const QRect& r : covered)
                if (r.contains(x, y)) return false;
            return true;
        };
        EXPECT_EQ(Differing(shown, client, base, bare), 0) << "the dialog's picture";
        std::map<QRgb, int> colours;
        for (int y = 0; y < client.height(); ++y)
            for (int x = 0; x < client.width(); ++x)
                ++colours[shown.pixel(client.x() + x, client.y() + y) & 0xFFFFFF];
        int most = 0;
        for (const auto& [colour, n] : colours) most = std::max(most, n);
        EXPECT_LT(most, client.width() * client.height() / 4) << "one colour covers the dialog";
        const QRgb form = ToQColor(fmNetwork->Color()).rgb() & 0xFFFFFF;
        EXPECT_LT(colours[form], client.width() * client.height() / 20) << "the window's colour";
    };
    // The face's columns left and right of the caption and its focus frame.
    auto checkFace = [&](const QImage& shown, TRzBmpButton* b, const char* state) {
        const QRect box = BoxOnScreen(b, TestWidget(fmNetwork)->window());
        auto beside = [](int x, int) { return x < 12 || x >= 88; };
        EXPECT_EQ(Differing(shown, box, faces.at(state), beside), 0) << b->Name() << " " << state;
    };

    // The scan at start-up ends with no device; the user presses Scan, lets go off the button,
    // clicks it, and once that scan has ended too, clicks Demo.
    enum { kFirstScan, kSecondScan, kDemo } step = kFirstScan;
    int faces_checked = 0;
    EXPECT_TRUE(RunUntil(app, [&] {
        if (!fmNetwork->Visible()) return step == kDemo;
        const bool ended =
            fmNetwork->btnExit->Enabled() &&
            fmNetwork->lblScan->Caption() == fmMain->GetLanguageText("SID_NO_DEVICE");
        if (!ended || step == kDemo) return false;
        if (step == kSecondScan) {
            step = kDemo;
            fmNetwork->btnExit->Click();
            return false;
        }
        QImage shown = screen();
        checkBackground(shown);
        checkFace(shown, fmNetwork->btnOK, "up");
        checkFace(shown, fmNetwork->btnExit, "up");
        EXPECT_EQ(fmNetwork->btnOK->Caption(), fmMain->GetLanguageText("SID_START_SCAN"));
        EXPECT_EQ(fmNetwork->btnExit->Caption(), fmMain->GetLanguageText("SID_DEMO"));
        QWidget* w = TestWidget(fmNetwork->btnOK);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
        checkFace(screen(), fmNetwork->btnOK, "down");
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
        checkFace(screen(), fmNetwork->btnOK, "up");
        EXPECT_TRUE(fmNetwork->btnOK->Enabled()) << "a release off the button scanned";
        // A new scan: both buttons wait, disabled, until it ends.
        fmNetwork->btnOK->Click();
        shown = screen();
        checkBackground(shown);
        checkFace(shown, fmNetwork->btnOK, "disabled");
        checkFace(shown, fmNetwork->btnExit, "disabled");
        faces_checked = 3;
        step = kSecondScan;
        return false;
    }));
    EXPECT_EQ(faces_checked, 3) << "the scan did not end with no device";
    EXPECT_EQ(step, kDemo);
}

}  // namespace
