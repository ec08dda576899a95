// Scheme files through the scheme reader: any bytes either load or fail with the library's
// error, and never crash. Leak checking is off (see FuzzApp.h).
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

#include "FuzzApp.h"
#include "controls/instrument/iLedRectangle.h"
#include "platform/ui/Classes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartApplication<QApplication>("fuzz_scheme_file");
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
