// Every window of the program besides the front panel reads whole in the three languages: shown
// as the program makes them, each draws no text cut at its ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "TestWidget.h"
#include "app/Startup.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextFit.h"
#include "ui/main/Fmain.h"

namespace {

constexpr const char* kLanguages[] = {"ChineseGB", "ChineseBIG5", "English"};

void InvalidateAll(TComponent* owner) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* comp = owner->Components(i);
        if (auto* c = dynamic_cast<TControl*>(comp)) c->Invalidate();
        InvalidateAll(comp);
    }
}

TEST(DialogTextFit, EveryWindowInEveryLanguageShowsItsTextsWhole) {
    int argc = 1;
    char arg0[] = "rv350edit";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    CreateApplicationForms(app);
    ASSERT_NE(fmMain, nullptr);
    // No search for a unit: on a slow machine its modal window would open inside this test's
    // event processing and wait for an answer no one gives.
    fmMain->tmStartConnect.SetEnabled(false);

    std::vector<TForm*> windows;
    for (int i = 0; i < app.ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(app.Components(i)); form && form != fmMain)
            windows.push_back(form);
    ASSERT_FALSE(windows.empty());

    std::vector<std::string> cut;
    SetCutTextWatcher([&](const TCutText& t) {
        cut.push_back("\"" + t.Text + "\" needs " + std::to_string(t.Needed) + " px, has " +
                      std::to_string(t.Room));
    });
    for (const char* language : kLanguages) {
        fmMain->Language = language;
        fmMain->ApplyLanguage();
        for (TForm* form : windows) {
            cut.clear();
            // Shown as the program shows it: its show handler puts its texts in the language.
            form->Show();
            QApplication::processEvents();
            InvalidateAll(form);
            (void)TestWidget(form)->grab();
            form->Hide();
            QApplication::processEvents();
            for (const std::string& c : std::set<std::string>(cut.begin(), cut.end()))
                ADD_FAILURE() << language << " " << form->Name() << ": drawn cut: " << c;
        }
    }
    SetCutTextWatcher(nullptr);
}

}  // namespace
