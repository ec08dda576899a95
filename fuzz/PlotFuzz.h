#pragma once
// What the plot file fuzz targets share: a stop on any difference between a file read, written
// and read again, and (for targets that make plot objects) the application they need.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

// Leak checking is off (see fuzz_formloader.cpp).
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "detect_leaks=0";
}

inline void FuzzCheck(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "round trip differs: %s\n", what);
        std::abort();
    }
}

inline void FuzzStartApplication() {
    static int argc = 1;
    static char arg0[] = "fuzz_plot_files";
    static char* argv[] = {arg0, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
}
