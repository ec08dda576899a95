// Window descriptions through the strict loader, with the program's classes and handlers
// registered as the program registers them: every window is created once, as at start-up, and
// each input is read into a fresh window that takes the handlers of the window its root object
// names, so the controls of a real description are reached and their properties set. Any text
// either loads or fails with an error naming a line, and never crashes. Leak checking is off
// (see FuzzApp.h).
#include <QApplication>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <map>
#include <sstream>
#include <string>

#include "FuzzApp.h"
#include "app/Startup.h"
#include "controls/instrument/iOPCExplorer.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iPlotPreview.h"
#include "controls/instrument/iValueConverterEdit.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The handlers of every window of the program, by the lower-case name of its root object.
std::map<std::string, THandlerTable>& WindowHandlers() {
    static std::map<std::string, THandlerTable> handlers;
    return handlers;
}

// "object fmAbout: TfmAbout" names the window fmAbout; comment lines may come first.
std::string RootName(const std::string& text) {
    std::istringstream in(text);
    std::string word, name;
    while (in >> word && word.rfind("//", 0) == 0) std::getline(in, name);
    if ((word != "object" && word != "inherited") || !(in >> name)) return {};
    if (!name.empty() && name.back() == ':') name.pop_back();
    return Lower(name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    setenv("RV350_SERIAL_PORTS", "", 1);
    setenv("RV350_LOOPBACK_ONLY", "1", 1);
    FuzzStartApplication<TApplication>("fuzz_formloader");
    // The windows are made as at start-up, the on-demand ones too; no message loop ever runs,
    // so none of their timers fires and no link starts.
    TApplication& app = *Application;
    CreateApplicationForms(app);
    new TiOPCExplorerForm(&app);
    new TiValueConverterEditForm(&app);
    new TiPlotPreviewForm(&app);
    new TiPlotPreviewSettingsForm(&app);
    new TiPlotEditorForm(&app);
    for (int i = 0; i < app.ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(app.Components(i)))
            WindowHandlers()[Lower(form->Name())] = form->Handlers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const auto window = WindowHandlers().find(RootName(text));
    const THandlerTable* handlers = window == WindowHandlers().end() ? nullptr : &window->second;
    TForm form;
    try {
        ReadDescription(form, text, "fuzz.form", handlers);
    } catch (const EFormError& e) {
        if (e.Line() < 0) std::abort();
    } catch (const std::exception&) {
        std::abort();  // every failure is reported as a description error
    }
    return 0;
}
