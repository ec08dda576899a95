// The program as it starts: its start-connect timer opens discovery (modal, as the user sees
// it), which finds the simulated unit over TCP, or, with no unit anywhere, offers demo mode.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "SimTransports.h"
#include "app/Startup.h"
#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/Forms.h"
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

}  // namespace
