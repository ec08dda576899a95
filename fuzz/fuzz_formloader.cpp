// Window descriptions through the strict loader: any text either loads or fails with an
// error naming a line, and never crashes. Leak checking is off (see FuzzApp.h).
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "FuzzApp.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartApplication<QApplication>("fuzz_formloader");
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
