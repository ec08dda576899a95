#pragma once
// What the fuzz targets that make toolkit objects share: leak checking off, and the offscreen
// application those objects need, started once before the first input.
#include <cstdlib>
#include <string>

// The sanitizer reads this before main; ASAN_OPTIONS given at run time still adds to it. The
// toolkit's font caches outlive the process's own objects and read as leaks at exit.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "detect_leaks=0";
}

// App is QGuiApplication for targets that only paint, QApplication for those that make widgets.
// The application is never destroyed: as a static it would go after the instrument controls'
// shared update object (made later, so destroyed first), and the windows it owns would then
// unregister from an object already gone. The program's own application is a local of main.
template <class App>
void FuzzStartApplication(const char* name) {
    static std::string arg0 = name;
    static int argc = 1;
    static char* argv[] = {arg0.data(), nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static App* app = new App(argc, argv);
    (void)app;
}
