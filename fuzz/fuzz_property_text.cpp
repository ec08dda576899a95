// Property text through the control's own property load, as a file of it is read: any lines
// either apply or fail with an error (a conversion error, or a setter refusing its value), and
// never crash; a text read writes out in a form that reads back as it was. Leak checking is off
// (see FuzzApp.h).
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <span>

#include "FuzzApp.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPropText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartApplication<QApplication>("fuzz_property_text");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TiLedRectangle led(nullptr);
    try {
        led.LoadPropertiesFromBytes(std::span<const uint8_t>(data, size), "fuzz");
    } catch (const std::exception&) {
    }
    // Whatever was read writes out again, and a text written reads back exactly.
    TStringList out;
    WritePropertiesToList(&led, "", out, nullptr, true);
    const std::string text = led.CenterLabelText();
    if (UnescapePropertyText(EscapePropertyText(text)) != text) std::abort();
    return 0;
}
