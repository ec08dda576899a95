// The program's own loop, not the test harness's: an exception that escapes a handler is shown
// in the exception box and the program goes on.

#include <gtest/gtest.h>

#include <stdexcept>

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
