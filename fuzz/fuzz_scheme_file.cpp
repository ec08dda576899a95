// Scheme files through the scheme reader: any bytes either load or fail with the library's
// error, and never crash. Leak checking is off (see fuzz_formloader.cpp).
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "controls/instrument/iLedRectangle.h"
#include "platform/ui/Classes.h"

namespace {
int argc = 1;
char arg0[] = "fuzz_scheme_file";
char* argv[] = {arg0, nullptr};
}  // namespace

extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TiLedRectangle led(nullptr);
    TiXMLMemoryStream stream(std::vector<uint8_t>(data, data + size));
    try {
        led.LoadSchemesFromStream(stream, size % 2 == 0);
    } catch (const EiError&) {
        return 0;
    } catch (const std::exception&) {
        std::abort();  // every fault of the file is reported as the library's error
    }
    // What was read applies, or a value is refused with an error.
    for (int c = 0; c < led.GetThemeCategoryCount(); ++c) {
        for (int s = 0; s < led.GetThemeCategorySchemeCount(c); ++s) {
            try {
                led.ApplyScheme(c, s);
            } catch (const std::exception&) {
            }
        }
    }
    return 0;
}
