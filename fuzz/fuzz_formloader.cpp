// Window descriptions through the strict loader: any text either loads or fails with an
// error naming a line, and never crashes. Leak checking is off by default (see
// __asan_default_options): the toolkit's font caches outlive the process's own objects and read
// as leaks at exit.
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"

namespace {
int argc = 1;
char arg0[] = "fuzz_formloader";
char* argv[] = {arg0, nullptr};
}  // namespace

// The sanitizer reads this before main; ASAN_OPTIONS given at run time still adds to it.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    TForm form;
    try {
        form.ReadDescriptionText(text, "fuzz.form");
    } catch (const EFormError& e) {
        if (e.Line() < 0) std::abort();
    } catch (const std::exception&) {
        std::abort();  // every failure is reported as a description error
    }
    return 0;
}
