// Property text through the property reader: any lines either apply or fail with an error (a
// conversion error, or a setter refusing its value), and never crash. Leak checking is off (see
// FuzzApp.h).
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "FuzzApp.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPropText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartApplication<QApplication>("fuzz_property_text");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TiLedRectangle led(nullptr);
    TStringList lines;
    lines.SetText(std::string(reinterpret_cast<const char*>(data), size));
    // The first line picks a prefix, as the plot reads its sub-objects' lines.
    const std::string prefix = size > 0 && data[0] % 3 == 0 ? "CenterLabelFont" : "";
    while (lines.Count() > 0) {
        const int before = lines.Count();
        try {
            if (prefix.empty())
                ReadPropertiesFromList(&led, "", lines);
            else
                ReadPropertiesFromList(GetObjectProperty(PropObjectOf(&led), prefix), prefix,
                                       lines);
        } catch (const std::exception&) {
        }
        if (lines.Count() == before) lines.Delete(0);
    }
    // Whatever was read writes out again.
    TStringList out;
    WritePropertiesToList(&led, "", out, nullptr, true);
    return 0;
}
