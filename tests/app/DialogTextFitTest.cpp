// Every window of the program besides the front panel reads whole in the three languages: shown
// as the program makes them, each draws no text cut at its ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "TestWidget.h"
#include "app/Startup.h"
#include "controls/instrument/iOPCExplorer.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iPlotPreview.h"
#include "controls/instrument/iValueConverterEdit.h"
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

// Not a check: draws every page of the main window and every other window the program makes, in
// each language, into PNGs for a person to compare between two builds (a change of how text is
// laid out must leave every picture it has no reason to change as it was). Run with
// --gtest_also_run_disabled_tests; the pictures go to $RV350_SHOT_DIR (or the temporary folder).
TEST(DialogTextFit, DISABLED_ShootEveryPageAndWindowInEveryLanguage) {
    int argc = 1;
    char arg0[] = "rv350edit";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    CreateApplicationForms(app);
    ASSERT_NE(fmMain, nullptr);
    fmMain->tmStartConnect.SetEnabled(false);
    // Windows the program makes only when they are asked for.
    new TiOPCExplorerForm(&app);
    new TiValueConverterEditForm(&app);
    new TiPlotPreviewForm(&app);
    new TiPlotPreviewSettingsForm(&app);
    new TiPlotEditorForm(&app);
    std::vector<TForm*> windows;
    for (int i = 0; i < app.ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(app.Components(i)); form && form != fmMain)
            windows.push_back(form);

    const char* dir = std::getenv("RV350_SHOT_DIR");
    const QDir into(dir ? dir : QDir::tempPath());
    auto shoot = [&](TForm* form, const std::string& file) {
        QApplication::processEvents();
        InvalidateAll(form);
        const QImage shot = TestWidget(form)->grab().toImage();
        EXPECT_TRUE(shot.save(into.filePath(QString::fromStdString(file + ".png")))) << file;
    };
    // The page buttons' tags, left to right; the effect page (7) has a stereo echo layout too.
    constexpr int kPages[] = {8, 2, 0, 7, 3, 4, 5, 6};
    for (const char* language : kLanguages) {
        fmMain->Language = language;
        fmMain->ApplyLanguage();
        fmMain->Show();
        for (int page : kPages) {
            fmMain->ShowPage(page);
            const std::string name = std::string(language) + "-fmMain-page" + std::to_string(page);
            shoot(fmMain, name);
            if (page != 7) continue;
            fmMain->ApplyEchoLayout(1);
            shoot(fmMain, name + "-stereo");
            fmMain->ApplyEchoLayout(0);
        }
        fmMain->Hide();
        for (TForm* form : windows) {
            form->Show();
            shoot(form, std::string(language) + "-" + form->Name());
            form->Hide();
            QApplication::processEvents();
        }
    }
}

}  // namespace
