// Every window description compiled into the program loads into its window. The list comes
// from the resources themselves, so a newly added description is covered without touching this
// test.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "app/Startup.h"
#include "controls/instrument/iEditorBasicComponents.h"
#include "controls/instrument/iOPCExplorer.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iPlotPreview.h"
#include "controls/instrument/iValueConverterEdit.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"
#include "ui/dialogs/Fcomp.h"

namespace {

// The name of a description's root object: "object fmMain: TfmMain" gives "fmMain".
std::string RootName(const std::string& text) {
    std::istringstream in(text);
    std::string word, name;
    while (in >> word) {
        if (word.rfind("//", 0) == 0) {
            std::getline(in, word);
            continue;
        }
        if (word != "object" && word != "inherited") return {};
        in >> name;
        if (!name.empty() && name.back() == ':') name.pop_back();
        return name;
    }
    return {};
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(WindowDescriptions, EveryCompiledInDescriptionLoadsIntoItsWindow) {
    int argc = 1;
    char arg0[] = "rv350edit";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);

    std::map<std::string, std::string> rootOf;  // resource path -> root object name
    QDirIterator it(":/forms", {"*.form"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        rootOf[path.toStdString()] = RootName(f.readAll().toStdString());
    }
    ASSERT_FALSE(rootOf.empty()) << "no window descriptions compiled in";

    // Creating the program's windows loads their descriptions; the first error names its file.
    try {
        CreateApplicationForms(app);
    } catch (const EFormError& e) {
        FAIL() << e.File() << " line " << e.Line() << ": " << e.Message();
    } catch (const std::exception& e) {
        FAIL() << "creating the windows: " << e.what();
    }
    // Windows the program makes only when they are asked for.
    new TiOPCExplorerForm(&app);
    new TiValueConverterEditForm(&app);
    new TiPlotPreviewForm(&app);
    new TiPlotPreviewSettingsForm(&app);
    new TiPlotEditorForm(&app);

    std::map<std::string, TForm*> windows;  // by lower-case name
    for (int i = 0; i < app.ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(app.Components(i)))
            windows[Lower(form->Name())] = form;
    for (const auto& [path, root] : rootOf) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(root.empty()) << path << " does not start with an object";
        auto w = windows.find(Lower(root));
        EXPECT_NE(w, windows.end())
            << path << ": no window of the program loads it (" << root << ")";
        // The window came out of the loader whole: its children were read in.
        if (w != windows.end()) {
            EXPECT_GT(w->second->ComponentCount(), 0) << path;
        }
    }
}

// Where two texts part: the first differing line with its number, or empty when they are equal.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = bool(std::getline(sa, la)), moreB = bool(std::getline(sb, lb));
        if (!moreA && !moreB) return {};
        if (!moreA || !moreB || la != lb)
            return "line " + std::to_string(line) + ": \"" + (moreA ? la : "<end>") + "\" then \"" +
                   (moreB ? lb : "<end>") + "\"";
    }
}

// A window written as a description reads back into copy, with as many components, and copy
// written again gives the same text.
void ExpectWrittenReadBackAndWrittenAgainTheSame(const TForm& form, TForm& copy) {
    const std::string text = WriteDescription(form);
    try {
        copy.ReadDescriptionText(text, form.Name() + ".written");
    } catch (const std::exception& e) {
        ADD_FAILURE() << "reading back: " << e.what();
        return;
    }
    EXPECT_EQ(copy.ComponentCount(), form.ComponentCount());
    const std::string again = WriteDescription(copy);
    EXPECT_EQ(again.size(), text.size());
    EXPECT_EQ(FirstDifference(text, again), "");
}

// Opens each window the program makes only when it is asked for, the way the program opens it,
// and hands it to visit while it is open: the compressor window's plot opens its editor and its
// print preview, the preview its settings, the editor's value pickers the value converter, and
// an OPC manager the OPC explorer.
void OpenEveryOnRequestWindow(TApplication& app, const std::function<void(TForm&)>& visit) {
    auto* plot = fmComp->FindComponent<TiXYPlot>("ipComp");
    ASSERT_NE(plot, nullptr);
    struct Runners {
        ~Runners() {
            PlotEditorModalRunner = nullptr;
            TiPlotPreviewForm::ShowModalRunner = nullptr;
            TiComponentEditorValueConverterPicker::ShowModalRunner = nullptr;
        }
    } runners;
    auto visitAndCancel = [&visit](TForm* form) {
        visit(*form);
        return mrCancel;
    };
    TiComponentEditorValueConverterPicker::ShowModalRunner = visitAndCancel;
    PlotEditorModalRunner = [&](TForm* form) {
        visit(*form);
        auto* picker = form->FindComponent<TiComponentEditorValueConverterPicker>(
            "XAxisMinValueConverterPicker");
        EXPECT_NE(picker, nullptr);
        if (picker) picker->Click();
        return mrCancel;
    };
    plot->SetEditorFormStyle(ipfsModal);
    EditPlotProperties(plot);
    TiPlotPreviewForm::ShowModalRunner = visitAndCancel;
    ShowPlotPreview(plot, [&](TForm* form) {
        visit(*form);
        dynamic_cast<TiPlotPreviewForm&>(*form).SettingsButtonClick(nullptr);
        return mrCancel;
    });
    // Made as an OPC manager's explorer command makes it; listing the server connections in it
    // needs the OPC client library, which adds tree lines and no component.
    TiOPCExplorerForm explorer(&app);
    visit(explorer);
}

// Every window the program can make, those it makes at start-up and those it makes only when
// asked, written as a description, read back and written again, gives the same text: nothing the
// description holds (tab order included) depends on the order the writer lists the controls in,
// and the components a window makes in code without a name (the OPC explorer's image list, the
// value converter's date and time pickers, the plot editor's layout menu items) read back as
// the writer wrote them. The main window lists its pages in front-to-back order, the page in
// front last, not in their tab order.
TEST(WindowDescriptions, EveryWindowWrittenReadBackAndWrittenAgainGivesTheSameText) {
    int argc = 1;
    char arg0[] = "rv350edit";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    CreateApplicationForms(app);

    int windows = 0;
    for (int i = 0; i < app.ComponentCount(); ++i) {
        auto* form = dynamic_cast<TForm*>(app.Components(i));
        if (!form) continue;
        SCOPED_TRACE(form->Name());
        ++windows;
        TForm copy;
        ExpectWrittenReadBackAndWrittenAgainTheSame(*form, copy);
        if (form->Name() != "fmMain") continue;
        // The pages the main window's tab order once swapped keep their places.
        for (const char* page : {"rzgFftGain", "rzgFftInA", "rzgParamGain"}) {
            auto* original = form->FindComponent<TWinControl>(page);
            auto* read = copy.FindComponent<TWinControl>(page);
            ASSERT_TRUE(original && read) << page;
            EXPECT_EQ(read->TabOrder(), original->TabOrder()) << page;
        }
        EXPECT_EQ(copy.FindComponent<TWinControl>("rzgFftInA")->TabOrder(), 19);
    }
    EXPECT_GE(windows, 30);

    std::vector<std::string> onRequest;
    OpenEveryOnRequestWindow(app, [&onRequest](TForm& form) {
        SCOPED_TRACE(form.Name());
        onRequest.push_back(form.Name());
        TForm copy;
        ExpectWrittenReadBackAndWrittenAgainTheSame(form, copy);
    });
    EXPECT_EQ(onRequest, (std::vector<std::string>{"iPlotEditorForm", "iValueConverterEditForm",
                                                   "iPlotPreviewForm", "iPlotPreviewSettingsForm",
                                                   "iOPCExplorerForm"}));
}

}  // namespace
