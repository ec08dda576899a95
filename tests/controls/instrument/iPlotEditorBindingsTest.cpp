// The editor's widgets against the objects they edit: every widget names a property its object
// has, every choice list matches its enumeration, and what an object refuses shows on the page.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "InstrumentFixture.h"
#include "controls/instrument/iEditorMemo.h"
#include "controls/instrument/iPlotAnnotation.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotManagers.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace {
struct TRow {
    const char* Widget;
    const char* Prefix;
    const char* Property;
    char Kind;
};
// The array takes its size from the included rows, so each loop below covers every row without a
// count kept by hand.
const TRow kRows[] = {
#include "controls/instrument/iPlotEditorBindings.inc"
};

class PlotEditorBindingsTest : public InstrumentTestBase {
  protected:
    // The base setup runs first so the fixture is ready before the plot's managers are touched.
    void SetUp() override {
        InstrumentTestBase::SetUp();
        auto& m = plot.Master();
        // One object of every kind, so every page has something to load.
        const std::pair<TiPlotObjectOwnedManager*, int (TiPlotMasterManager::*)()> kinds[] = {
            {&m.ToolBarManager(), &TiPlotMasterManager::AddToolBar},
            {&m.LegendManager(), &TiPlotMasterManager::AddLegend},
            {&m.XAxisManager(), &TiPlotMasterManager::AddXAxis},
            {&m.YAxisManager(), &TiPlotMasterManager::AddYAxis},
            {&m.ChannelManager(), &TiPlotMasterManager::AddChannel},
            {&m.DataViewManager(), &TiPlotMasterManager::AddDataView},
            {&m.DataCursorManager(), &TiPlotMasterManager::AddDataCursor},
            {&m.LimitManager(), &TiPlotMasterManager::AddLimit},
            {&m.LabelManager(), &TiPlotMasterManager::AddLabel},
            {&m.TableManager(), &TiPlotMasterManager::AddTable},
        };
        // An object is added only to a list that is still empty. Kinds a fresh plot already has
        // are not doubled, and Target's Items(0) finds an object for every manager prefix.
        for (const auto& [manager, add] : kinds)
            if (manager->Count() == 0) (m.*add)();
        // With the stay-on-top style, EditPlotProperties hands back the open form, which every
        // test here drives. The assertion below stops the test when no form comes back.
        plot.SetEditorFormStyle(ipfsStayOnTop);
        editor = EditPlotProperties(&plot);
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override {
        // Files made by TempFile are removed before the base teardown, whether the test passed or
        // not.
        for (const auto& f : files) std::filesystem::remove(f);
        InstrumentTestBase::TearDown();
    }

    // Maps a table prefix to the object its page edits. The Control and Title pages edit the plot
    // itself, each other known prefix edits the first object of its kind, and an unknown prefix
    // gives nullptr, which the first test reports together with the prefix.
    TPersistent* Target(const std::string& prefix) {
        if (prefix == "Control" || prefix == "Title") return &plot;
        auto& m = plot.Master();
        const std::pair<const char*, TiPlotObjectOwnedManager*> managers[] = {
            {"ToolBar", &m.ToolBarManager()},       {"Legend", &m.LegendManager()},
            {"XAxis", &m.XAxisManager()},           {"YAxis", &m.YAxisManager()},
            {"Channel", &m.ChannelManager()},       {"DataView", &m.DataViewManager()},
            {"DataCursor", &m.DataCursorManager()}, {"Limit", &m.LimitManager()},
            {"Label", &m.LabelManager()},           {"Table", &m.TableManager()},
        };
        for (const auto& [name, manager] : managers)
            if (prefix == name) return manager->Items(0);
        return nullptr;
    }
    std::string TempFile(const char* name, const std::string& content) {
        // The process id in the name keeps two test processes that run at the same time from
        // writing the same file.
        const auto path =
            std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
        // The temporary stream is destroyed at the end of this statement, which closes it, so the
        // file is complete before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        files.push_back(path);
        return path.string();
    }

    TiXYPlot plot;
    TiPlotEditorForm* editor = nullptr;
    std::vector<std::filesystem::path> files;
};
}  // namespace

TEST_F(PlotEditorBindingsTest, EveryWidgetEditsAPropertyItsObjectHas) {
    for (const TRow& row : kRows) {
        SCOPED_TRACE(row.Widget);
        // Every listed widget must exist on the form, whatever its kind.
        EXPECT_NE(editor->Widget<TComponent>(row.Widget), nullptr);
        TPersistent* target = Target(row.Prefix);
        ASSERT_NE(target, nullptr) << row.Prefix;
        // The channel page serves both kinds of channel: a strip chart's own settings stay off
        // for an XY channel.
        const bool found = target->ClassInfo().Find(row.Property) ||
                           (std::string(row.Prefix) == "Channel" &&
                            TiPlotChannel::StaticClassInfo().Find(row.Property));
        // Find gives null when the class has no such property, so the check reads it as a flag. On
        // failure the message names the class that was searched.
        EXPECT_TRUE(found) << target->ClassInfo().Name << " has no " << row.Property;
    }
}

TEST_F(PlotEditorBindingsTest, EveryChoiceListHasOneItemPerValueInOrder) {
    int checked = 0;
    for (const TRow& row : kRows) {
        // Only rows of these two kinds are compared as choice lists.
        if (row.Kind != 'O' && row.Kind != 'R') continue;
        SCOPED_TRACE(row.Widget);
        const TPropInfo* pi = Target(row.Prefix)->ClassInfo().Find(row.Property);
        if (!pi && std::string(row.Prefix) == "Channel")
            pi = TiPlotChannel::StaticClassInfo().Find(row.Property);
        if (!pi) continue;  // reported by the test above
        // Only properties whose values are all named are compared. A property without names, or
        // one that also takes free values, has no fixed item list to match.
        if (!pi->Names || !pi->NamedValuesOnly) continue;
        // Starting at -1 means a widget that is neither a combo box nor a radio group fails the
        // count check, since a size is never negative.
        int items = -1;
        if (auto* x = editor->Widget<TiComponentEditorComboBox>(row.Widget))
            items = x->Items()->Count();
        if (auto* r = editor->Widget<TiComponentEditorRadioGroup>(row.Widget))
            items = r->Items()->Count();
        EXPECT_EQ(items, static_cast<int>(pi->Names->size()));
        // The item index is what gets stored: the values run 0, 1, 2 ... in list order.
        for (size_t i = 0; i < pi->Names->size(); ++i)
            EXPECT_EQ((*pi->Names)[i].second, static_cast<int>(i)) << (*pi->Names)[i].first;
        ++checked;
    }
    // The lower bound keeps the test from passing when the filters above skip every row.
    EXPECT_GT(checked, 20);
}

TEST_F(PlotEditorBindingsTest, ControlChoicesStoreWhatTheyShow) {
    // The pages load the plot's current values before any item is picked.
    editor->UpdateAll();
    struct Case {
        const char* widget;
        const char* item;
        const char* property;
        int stored;
    } const kCases[] = {
        {"CopyToClipBoardFormatComboBox", "Bitmap", "CopyToClipBoardFormat", ipefBitmap},
        {"CopyToClipBoardFormatComboBox", "JPEG", "CopyToClipBoardFormat", ipefJPEG},
        {"FileColumnSeparatorComboBox", "Comma", "DataFileColumnSeparator", ipdfcsComma},
        {"BackGroundGradientDirectionComboBox", "Left-Right", "BackGroundGradientDirection",
         ifdLeftRight},
        {"BackGroundGradientDirectionComboBox", "Circle In", "BackGroundGradientDirection",
         ifdCircleIn},
        {"AnnotationDefaultPenStyleComboBox", "Dot", "AnnotationDefaultPenStlye", psDot},
        {"AnnotationDefaultBrushStyleComboBox", "Cross", "AnnotationDefaultBrushStlye", bsCross},
        {"AnnotationDefaultReferenceComboBox", "Channel", "AnnotationDefaultReference",
         iprtChannel},
        {"AnnotationDefaultReferenceSizeYComboBox", "Auto", "AnnotationDefaultReferenceSizeY",
         ipriAuto},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.widget) + " " + c.item);
        auto* x = editor->Widget<TiComponentEditorComboBox>(c.widget);
        ASSERT_NE(x, nullptr);
        // The item is found by its shown text, so the case fails if the list's text and the
        // expected value drift apart. A result of -1 means the text is missing.
        const int index = x->Items()->IndexOf(c.item);
        ASSERT_GE(index, 0);
        // The change handler is called directly after the index is set, as a user's pick would run
        // it.
        x->SetAsInteger(index);
        x->OnChange(x);
        EXPECT_EQ(editor->LastError(), "");
        const TPropInfo* pi = plot.ClassInfo().Find(c.property);
        // The stored ordinal is read through the class info, so the raw enumeration value is
        // compared with the constant the item should mean.
        EXPECT_EQ(pi->GetOrd(plot.ClassInfo().Cast(&plot)), c.stored);
    }
}

TEST_F(PlotEditorBindingsTest, TheGradientRunsTheWayTheControlPageSays) {
    // A second plot, 120 by 80 at 0,0, is added through the fixture so it can be drawn and
    // grabbed. It gets its own editor, opened below.
    auto* shown = Add<TiXYPlot>(0, 0, 120, 80);
    shown->SetBackGroundGradientEnabled(true);
    shown->SetBackGroundGradientStartColor(clRed);
    shown->SetBackGroundGradientStopColor(clBlue);
    // Hiding every label leaves only the background at the sampled pixels.
    for (int i = 0; i < shown->LabelCount(); ++i) shown->GetLabel(i)->SetVisible(false);
    shown->SetEditorFormStyle(ipfsStayOnTop);
    TiPlotEditorForm* its = EditPlotProperties(shown);
    ASSERT_NE(its, nullptr);
    auto* direction = its->Widget<TiComponentEditorComboBox>("BackGroundGradientDirectionComboBox");
    direction->SetAsInteger(direction->Items()->IndexOf("Left-Right"));
    direction->OnChange(direction);
    // The direction is checked on the plot before any drawing, so a failure here points at the
    // combo box rather than at painting.
    ASSERT_EQ(shown->BackGroundGradientDirection(), ifdLeftRight);
    // Columns 2 and 117 sit just inside the 120-pixel width. The bounds of 200 and 60 allow for
    // blending near the edges instead of demanding pure red and blue.
    const QImage img = Grab(shown);
    // Below the toolbar: red at the left edge, blue at the right, the same down each side.
    EXPECT_GT(qRed(img.pixel(2, 45)), 200);
    EXPECT_LT(qBlue(img.pixel(2, 45)), 60);
    EXPECT_GT(qBlue(img.pixel(117, 45)), 200);
    EXPECT_LT(qRed(img.pixel(117, 45)), 60);
    // Rows 45 and 77 giving the same colour in each column shows that the colour changes only
    // across, not down.
    EXPECT_EQ(img.pixel(2, 45), img.pixel(2, 77));
    EXPECT_EQ(img.pixel(117, 45), img.pixel(117, 77));
}

TEST_F(PlotEditorBindingsTest, AValueTheObjectRefusesShowsItsFaultAndTheOldTextComesBack) {
    // A ring buffer size of 10 gives the refused entry a value to fall back to that differs from
    // the log buffer's 0.
    plot.GetChannel(0)->SetRingBufferSize(10);
    editor->UpdateAll();
    struct Case {
        const char* widget;
        const char* entry;
        const char* shown;
    } const kCases[] = {
        {"ControlLogBufferSizeEdit", "-1", "0"},
        {"ChannelRingBufferSizeEdit", "-5", "10"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.widget);
        auto* edit = editor->Widget<TiComponentEditorEdit>(c.widget);
        ASSERT_NE(edit, nullptr);
        // The entry goes through the change event, as typing would, so the object's refusal
        // reaches the editor.
        edit->SetStringWithEvent(c.entry);
        EXPECT_NE(editor->LastError(), "");
        // Both the shown text and the text the edit keeps as its original go back to the object's
        // value.
        EXPECT_EQ(edit->AsString(), c.shown);
        EXPECT_EQ(edit->OriginalText(), c.shown);
    }
    // The objects themselves kept their values.
    EXPECT_EQ(plot.LogBufferSize(), 0);
    EXPECT_EQ(plot.GetChannel(0)->RingBufferSize(), 10);
}

TEST_F(PlotEditorBindingsTest, GridAxisPickersListNoneTheAxesAndAll) {
    // An empty grid axis name must load as the first item.
    plot.GetDataView(0)->SetGridXAxisName("");
    editor->UpdateAll();
    auto* picker = editor->Widget<TiComponentEditorComboBox>("DataViewGridXAxisNameComboBox");
    ASSERT_NE(picker, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < picker->Items()->Count(); ++i) items.push_back(picker->Items()->Get(i));
    // At least the none item, one X axis and the all item.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items.front(), "<None>");
    EXPECT_EQ(items[1], plot.GetXAxis(0)->Name());
    EXPECT_EQ(items.back(), "<All>");
    // Index 0, the none item, is what an empty name loads as.
    EXPECT_EQ(picker->AsInteger(), 0);
}

TEST_F(PlotEditorBindingsTest, ATranslatedNoneStillMeansNoObject) {
    // Only the shown text of the none item is translated.
    plot.Master().TranslationManager().SetPairs({{"<None>", "<Keine>"}});
    editor->UpdateAll();
    auto* picker = editor->Widget<TiComponentEditorComboBox>("ChannelXAxisNameComboBox");
    ASSERT_EQ(picker->Items()->Get(0), "<Keine>");
    // Picking index 0 stores an empty name, not the translated text. Reloading maps that empty
    // name back to index 0.
    picker->SetAsInteger(0);
    picker->OnChange(picker);
    EXPECT_EQ(plot.GetChannel(0)->XAxisName(), "");
    editor->UpdateAll();
    EXPECT_EQ(picker->AsInteger(), 0);
}

TEST_F(PlotEditorBindingsTest, TheToolBarPageNamesItsToolBar) {
    editor->UpdateAll();
    auto* name = editor->Widget<TiComponentEditorEdit>("ToolBarNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->AsString(), plot.GetToolBar(0)->Name());
    // A rename writes the toolbar's name and also refreshes its line in the page's list.
    name->SetStringWithEvent("Tools");
    EXPECT_EQ(plot.GetToolBar(0)->Name(), "Tools");
    EXPECT_EQ(editor->ListOf("ToolBar")->Items()->Get(0), "Tools");
}

TEST_F(PlotEditorBindingsTest, ALabelCaptionKeepsItsLines) {
    // The caption uses CRLF line breaks. The memo shows each part as its own line and gives the
    // same text back.
    plot.GetLabel(0)->SetCaption("First\r\nSecond");
    editor->UpdateAll();
    auto* memo = editor->Widget<TiComponentEditorMemo>("LabelCaptionMemo");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->AsString(), "First\r\nSecond");
    memo->SetText("One\r\nTwo\r\nThree");
    memo->Commit();
    EXPECT_EQ(plot.GetLabel(0)->Caption(), "One\r\nTwo\r\nThree");
    // Unchanged text is not written again.
    plot.GetLabel(0)->SetCaption("Set elsewhere");
    // The memo still holds the text it last committed, so this Commit finds no edit and leaves
    // alone the caption that was set outside the editor.
    memo->Commit();
    EXPECT_EQ(plot.GetLabel(0)->Caption(), "Set elsewhere");
}

TEST_F(PlotEditorBindingsTest, ActivatingALogOverAnOldOneAsksFirst) {
    // An existing log file with content, so activating logging meets an old file it would
    // overwrite.
    const std::string log = TempFile("old.log", "old rows\r\n");
    plot.SetLogFileName(log);
    // The scripted dialogs record each call and return the queued answers. The scope installs them
    // for the rest of the test.
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    editor->UpdateAll();
    auto* activate = editor->Widget<TButton>("ControlLogActivateButton");
    ASSERT_NE(activate, nullptr);

    // Answering No: one message naming the log file appears, logging stays off, and the old rows
    // are untouched.
    dialogs.BoxAnswers = {IDNO};
    activate->Click();
    ASSERT_EQ(dialogs.Calls.size(), 1u);
    EXPECT_EQ(dialogs.Calls[0].Kind, "message");
    EXPECT_NE(dialogs.Calls[0].Text.find(log), std::string::npos);
    EXPECT_FALSE(plot.LoggingActive());
    EXPECT_NE(editor->LastError(), "");  // the refusal shows on the page
    std::ifstream kept(log, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old rows\r\n");

    // Answering Yes: the same press now activates logging and clears the message.
    dialogs.BoxAnswers = {IDYES};
    activate->Click();
    EXPECT_TRUE(plot.LoggingActive());
    EXPECT_EQ(editor->LastError(), "");
    EXPECT_FALSE(plot.OnConfirmLogOverwrite);  // the question was the editor's, for one press
    // Logging is stopped before TearDown removes the temporary file.
    plot.LogDeactivate();
}
