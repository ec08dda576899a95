// The program's own loop, not the test harness's: an exception that escapes a handler is shown
// in the exception box and the program goes on.

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Timer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

TEST(ExceptionBox, AnExceptionFromAHandlerIsShownAndTheLoopGoesOn) {
    int argc = 1;
    char arg0[] = "rv350edit";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    app.SetTitle("DUV Eridoru Rudozar Oradod");
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);

    TTimer thrower;
    thrower.SetEnabled(false);
    thrower.SetInterval(1);
    thrower.SetOnTimer([&](void*) {
        thrower.SetEnabled(false);
        throw std::runtime_error("List index out of bounds (3)");
    });
    int laterTicks = 0;
    TTimer later;
    later.SetEnabled(false);
    later.SetInterval(50);
    later.SetOnTimer([&](void*) {
        ++laterTicks;
        later.SetEnabled(false);
        app.Terminate();
    });
    TTimer watchdog;  // ends a loop that would otherwise hang the suite
    watchdog.SetInterval(10000);
    watchdog.SetOnTimer([&](void*) { app.Terminate(); });
    thrower.SetEnabled(true);
    later.SetEnabled(true);

    app.Run();

    ASSERT_EQ(dialogs.Calls.size(), 1u);
    EXPECT_EQ(dialogs.Calls[0].Kind, "exception");
    EXPECT_EQ(dialogs.Calls[0].Text, "List index out of bounds (3)");
    EXPECT_EQ(laterTicks, 1);  // the loop went on after the box
}

namespace {

// A form whose message dispatch fails on one message, as a faulty reply handler would.
class TThrowingForm : public TForm {
  public:
    using TForm::TForm;
    std::vector<uint32_t> handled;

  protected:
    void Dispatch(TMessage& m) override {
        handled.push_back(m.Msg);
        if (m.Msg == WM_USER + 1) throw std::runtime_error("Access violation in reply");
        m.Result = 7;
    }
};

}  // namespace

TEST(ExceptionBox, AWorkerSendingToAThrowingHandlerIsReleasedAndTheLoopGoesOn) {
    int argc = 1;
    char arg0[] = "rv350edit";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    TThrowingForm form(&app);

    TSendChannel channel;
    bool firstSent = false, secondSent = false;
    LRESULT secondResult = 0;
    std::thread worker([&] {
        firstSent = form.MessageTarget().Send(WM_USER + 1, 0, 0, &channel);
        secondSent = form.MessageTarget().Send(WM_USER + 2, 0, 0, &channel, &secondResult);
        form.MessageTarget().Post(WM_USER + 3, 0, 0);
    });
    TTimer done;  // ends the loop once the worker's last message is in
    done.SetInterval(5);
    done.SetOnTimer([&](void*) {
        if (form.handled.size() == 3) app.Terminate();
    });
    TTimer watchdog;  // a sender left blocked is cancelled, so the test fails instead of hanging
    watchdog.SetInterval(10000);
    watchdog.SetOnTimer([&](void*) {
        form.MessageTarget().CancelSends(channel);
        app.Terminate();
    });

    app.Run();
    worker.join();

    EXPECT_TRUE(firstSent);
    EXPECT_TRUE(secondSent);
    EXPECT_EQ(secondResult, 7);
    EXPECT_EQ(form.handled, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    ASSERT_EQ(dialogs.Calls.size(), 1u);
    EXPECT_EQ(dialogs.Calls[0].Kind, "exception");
    EXPECT_EQ(dialogs.Calls[0].Text, "Access violation in reply");
}
