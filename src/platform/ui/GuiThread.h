#pragma once
// Work handed to the GUI thread from code that may run elsewhere (a library's callback), and
// the exception box for errors that have no caller left to receive them.

#include <functional>
#include <string>

// True on the thread that runs the windows.
bool IsGuiThread();
// Runs work at once on the GUI thread, else queues it there and returns. An exception that
// work raises is shown in the exception box; it never reaches the caller.
void RunOnGuiThread(std::function<void()> work);
// Queues work for the GUI thread even when called on it: it runs once the event being handled
// now is done (a window can so be freed after its own close handler returned). Without an
// application it runs at once. Exceptions are handled as in RunOnGuiThread.
void RunOnGuiThreadLater(std::function<void()> work);
// Shows text in the application's exception box (the dialog provider's when there is no
// application object).
void ShowExceptionText(const std::string& text);
