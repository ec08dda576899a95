#pragma once

#include <functional>
#include <string>

class TApplication;

inline constexpr const char* kApplicationTitle = "DUV Eridoru Rudozar Oradod";

// Sets the application up and creates every window, hidden, the main window first.
void CreateApplicationForms(TApplication& app);
// Creates the windows with create, shows the main window and runs the message loop. An
// exception while creating (a broken window description) or one that escapes the loop is shown
// in the exception box and the program ends cleanly with exit code 1.
int RunProgram(TApplication& app, const std::function<void(TApplication&)>& create);
// The key of the single-instance lock, which holds per user and display session:
// RV350_INSTANCE_KEY when set (so tests that start the program side by side do not meet each
// other), else "rv350edit".
std::string InstanceKey();
// The whole program: set-up, a second start handing over to the first, the windows, the
// message loop. Returns the exit code.
int ProgramMain(int argc, char** argv);
