#pragma once

class TApplication;

inline constexpr const char* kApplicationTitle = "DUV Eridoru Rudozar Oradod";

// Sets the application up and creates every window, hidden, the main window first.
void CreateApplicationForms(TApplication& app);
// The whole program: set-up, the windows, the message loop. Returns the exit code.
int ProgramMain(int argc, char** argv);
