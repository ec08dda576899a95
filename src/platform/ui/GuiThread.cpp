/*
 * Routes work to the GUI thread. RunOnGuiThread and RunOnGuiThreadLater both go through
 * RunNowOrQueued, which either runs the work inline or posts it to the application object as a
 * queued call. Every path runs the work inside RunGuarded, so an exception ends in
 * ShowExceptionText and never reaches the caller.
 */
#include "platform/ui/GuiThread.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

bool IsGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

namespace {
void RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        ShowExceptionText(e.what());
    } catch (...) {
        ShowExceptionText("Unknown exception");
    }
}

// Runs work now when there is no application or now is allowed, else queues it to the
// application's event loop.
void RunNowOrQueued(std::function<void()> work, bool now) {
    if (!work) return;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application there is no event loop to post to, so the work runs on the calling
    // thread.
    if (!app || now) {
        RunGuarded(work);
        return;
    }
    // A queued call on the application object runs from its thread's event loop after the current
    // event has finished.
    QMetaObject::invokeMethod(
        app, [w = std::move(work)] { RunGuarded(w); }, Qt::QueuedConnection);
}
}  // namespace

void RunOnGuiThread(std::function<void()> work) { RunNowOrQueued(std::move(work), IsGuiThread()); }

void RunOnGuiThreadLater(std::function<void()> work) { RunNowOrQueued(std::move(work), false); }

void ShowExceptionText(const std::string& text) {
    if (Application)
        Application->ShowException(text);
    else
        DialogProvider().ExceptionBox("", text);
}
