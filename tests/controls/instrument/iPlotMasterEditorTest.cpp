#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "InstrumentFixture.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iPlotLimit.h"
#include "controls/instrument/iPlotManagers.h"
#include "controls/instrument/iPlotPreview.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Menus.h"

namespace {
// Records the editor's two events and what the modal runner saw.
struct EditorEvents {
    std::vector<TObject*> opened, closed;
    void Hook(TiPlotComponent& plot) {
        plot.OnAfterOpenEditor = [this](TObject* s) { opened.push_back(s); };
        plot.OnAfterCloseEditor = [this](TObject* s) { closed.push_back(s); };
    }
};

class PlotMasterEditor : public InstrumentTestBase {
  protected:
    void TearDown() override {
        PlotEditorModalRunner = nullptr;
        TiPlotPreviewForm::ShowModalRunner = nullptr;
        InstrumentTestBase::TearDown();
    }
    // Before the plot: the plot's end closes its editor, which reports to them.
    EditorEvents events;
    TiXYPlot plot;
};
}  // namespace

// A modal editor is built for each opening and freed when it closes: the open event comes from
// the master, the close event from the window, and the page in use is kept for the next one.
TEST_F(PlotMasterEditor, ModalEditorLivesForOneOpening) {
    events.Hook(plot);
    std::vector<TiPlotEditorForm*> shown;
    PlotEditorModalRunner = [&](TForm* f) {
        auto* form = dynamic_cast<TiPlotEditorForm*>(f);
        shown.push_back(form);
        EXPECT_EQ(PlotEditorOf(&plot), form);
        EXPECT_EQ(events.opened.size(), shown.size());
        EXPECT_TRUE(events.closed.size() + 1 == shown.size());
        if (shown.size() == 1) form->PageControl()->SetActivePageIndex(7);
        EXPECT_EQ(form->PageControl()->ActivePageIndex(), 7);
        // Closing the window leaves its closing flag down: the master handles the close.
        form->Close();
        EXPECT_FALSE(form->IsClosing());
        return mrOk;
    };
    plot.EditProperties();
    plot.EditProperties();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(PlotEditorOf(&plot), nullptr);
    ASSERT_EQ(events.opened.size(), 2u);
    EXPECT_EQ(events.opened[0], &plot.Master());
    ASSERT_EQ(events.closed.size(), 2u);
    EXPECT_EQ(events.closed[0], shown[0]);
    EXPECT_EQ(events.closed[1], shown[1]);
}

// An exception inside the modal opening still frees the window.
TEST_F(PlotMasterEditor, AModalOpeningThatFailsStillFreesTheWindow) {
    events.Hook(plot);
    PlotEditorModalRunner = [](TForm*) -> TModalResult { throw std::runtime_error("gone"); };
    EXPECT_THROW(plot.EditProperties(), std::runtime_error);
    EXPECT_EQ(PlotEditorOf(&plot), nullptr);
    EXPECT_EQ(events.closed.size(), 1u);
}

// A stay-on-top editor is built once and reused; closing it releases it once the close is done,
// and the next opening builds a new one on the page the user left.
TEST_F(PlotMasterEditor, StayOnTopEditorIsReusedAndReleasedAfterItsClose) {
    events.Hook(plot);
    plot.SetEditorFormStyle(ipfsStayOnTop);
    plot.EditProperties();
    TiPlotEditorForm* form = PlotEditorOf(&plot);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FormStyle(), fsStayOnTop);
    EXPECT_TRUE(form->Visible());
    plot.EditProperties();
    EXPECT_EQ(PlotEditorOf(&plot), form);
    EXPECT_EQ(events.opened.size(), 2u);

    form->PageControl()->SetActivePageIndex(4);
    form->Close();
    EXPECT_FALSE(form->IsClosing());
    EXPECT_EQ(PlotEditorOf(&plot), nullptr);
    EXPECT_TRUE(events.closed.empty());  // still inside its close
    // Objects removed meanwhile are forgotten by the closed window too.
    plot.DeleteXAxis(0);
    QApplication::processEvents();
    ASSERT_EQ(events.closed.size(), 1u);
    EXPECT_EQ(events.closed[0], form);

    plot.EditProperties();
    TiPlotEditorForm* again = PlotEditorOf(&plot);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->PageControl()->ActivePageIndex(), 4);
    EXPECT_EQ(again->ListOf("XAxis")->Count(), 0);
}

// The plot may go while its closed editor waits to be freed.
TEST_F(PlotMasterEditor, APlotFreedBeforeItsClosedEditorIsSafe) {
    int closed = 0;
    {
        TiXYPlot local;
        local.OnAfterCloseEditor = [&](TObject*) { ++closed; };
        local.SetEditorFormStyle(ipfsStayOnTop);
        local.EditProperties();
        PlotEditorOf(&local)->Close();
    }
    EXPECT_EQ(closed, 1);
    QApplication::processEvents();
    EXPECT_EQ(closed, 1);
}

// A window built without the master keeps its own close handler, which raises its flag.
TEST_F(PlotMasterEditor, AnEditorBuiltElsewhereRaisesItsClosingFlag) {
    TiPlotEditorForm form;
    form.SetPlot(&plot);
    form.Show();
    EXPECT_FALSE(form.IsClosing());
    form.Close();
    EXPECT_TRUE(form.IsClosing());
}

// Each activation of a stay-on-top editor reloads its pages from the plot.
TEST_F(PlotMasterEditor, ActivatingAStayOnTopEditorReloadsItsPages) {
    plot.SetEditorFormStyle(ipfsStayOnTop);
    TiPlotEditorForm* form = EditPlotProperties(&plot);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    TForm other;
    other.SetBounds(0, 0, 200, 100);
    other.Show();
    other.SetFocus();
    if (!QTest::qWaitForWindowActive(other.Window())) GTEST_SKIP() << "no window activation";
    auto* min = form->Widget<TiComponentEditorEdit>("XAxisMinEdit");
    plot.GetXAxis(0)->SetMin(42);
    EXPECT_NE(min->AsString(), "42");
    form->SetFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
    EXPECT_EQ(min->AsString(), "42");
    // A modal editor is not reloaded by its activation.
    form->SetFormStyle(fsNormal);
    plot.GetXAxis(0)->SetMin(7);
    other.SetFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.Window()));
    form->SetFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
    EXPECT_EQ(min->AsString(), "42");
}

// The Control page is written into the plot through the master, one control at a time; the
// opening loads it from the plot with the plot's folders and log state.
TEST_F(PlotMasterEditor, TheControlPageGoesThroughTheMaster) {
    plot.SetEditorFormStyle(ipfsStayOnTop);
    plot.SetDefaultPropertyDirectory("/tmp/props");
    plot.SetDefaultDataDirectory("/tmp/data");
    plot.SetDefaultAnnotationDirectory("/tmp/notes");
    plot.SetUpdateFrameRate(25);
    TiPlotEditorForm* form = EditPlotProperties(&plot);
    ASSERT_NE(form, nullptr);
    auto* rate = form->Widget<TiComponentEditorEdit>("UpdateFrameRateEdit");
    EXPECT_EQ(rate->AsString(), "25");
    struct Picker {
        const char* name;
        const char* dir;
    } const kPickers[] = {{"ControlPropertiesOpenPicker", "/tmp/props"},
                          {"ControlDataOpenPicker", "/tmp/data"},
                          {"ControlAnnotationOpenPicker", "/tmp/notes"}};
    for (const auto& p : kPickers)
        EXPECT_EQ(form->Widget<TiComponentEditorOpenPicker>(p.name)->DefaultDir, p.dir) << p.name;
    EXPECT_EQ(form->Widget<TiComponentEditorSavePicker>("ControlDataSavePicker")->DefaultDir,
              "/tmp/data");
    rate->SetStringWithEvent("30");
    EXPECT_EQ(plot.UpdateFrameRate(), 30);
    rate->SetStringWithEvent("3O");
    EXPECT_EQ(plot.UpdateFrameRate(), 30);
    EXPECT_EQ(rate->AsString(), "30");
    EXPECT_EQ(form->LastError(), "'3O' is not a valid integer value");
    // Without an editor nothing is written.
    form->Close();
    rate->SetAsString("99");
    plot.Master().BasicPropertyChanged(rate);
    EXPECT_EQ(plot.UpdateFrameRate(), 30);
}

// The channel page offers Add and Remove only when the plot lets the user add channels.
TEST_F(PlotMasterEditor, ChannelAddAndRemoveFollowThePlot) {
    plot.SetEditorFormStyle(ipfsStayOnTop);
    for (bool allowed : {false, true}) {
        plot.SetUserCanAddRemoveChannels(allowed);
        TiPlotEditorForm* form = EditPlotProperties(&plot);
        for (const char* name : {"iChannelAddButton", "ChannelRemoveButton"})
            EXPECT_EQ(form->Widget<TControl>(name)->Visible(), allowed) << name;
        plot.Master().EditorForm.reset();
    }
}

// The toolbar's Edit button and an object's "Edit..." open the editor as the plot says.
TEST_F(PlotMasterEditor, ToolbarAndObjectEditOpenTheEditor) {
    std::vector<int> pages;
    PlotEditorModalRunner = [&](TForm* f) {
        pages.push_back(dynamic_cast<TiPlotEditorForm*>(f)->PageControl()->ActivePageIndex());
        return mrOk;
    };
    plot.GetToolBar(0)->DoButtonClickEdit();
    plot.GetYAxis(0)->DoEdit();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], 7);  // Y axes
    plot.SetEditorFormStyle(ipfsStayOnTop);
    plot.GetXAxis(0)->DoEdit();
    EXPECT_EQ(pages.size(), 2u);
    ASSERT_NE(PlotEditorOf(&plot), nullptr);
    EXPECT_EQ(PlotEditorOf(&plot)->PageControl()->ActivePageIndex(), 6);
}

// The style is one of the plot's stored settings: in its window description and its file.
TEST_F(PlotMasterEditor, EditorFormStyleIsStoredAndReadBack) {
    TForm window;
    ReadDescription(window,
                    "object window: TForm\n"
                    "  object p: TiXYPlot\n"
                    "    UserCanAddRemoveChannels = True\n"
                    "    EditorFormStyle = ipfsStayOnTop\n"
                    "    DefaultDataDirectory = '/tmp/data'\n"
                    "  end\n"
                    "end\n",
                    "style.form", nullptr);
    auto* p = window.FindComponent<TiXYPlot>("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->EditorFormStyle(), ipfsStayOnTop);
    const std::string text = WriteDescription(window);
    EXPECT_NE(text.find("EditorFormStyle = ipfsStayOnTop"), std::string::npos) << text;
    TForm again;
    ReadDescription(again, text, "again.form", nullptr);
    auto* copy = again.FindComponent<TiXYPlot>("p");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->EditorFormStyle(), ipfsStayOnTop);
    EXPECT_TRUE(copy->UserCanAddRemoveChannels());
    EXPECT_EQ(copy->DefaultDataDirectory(), "/tmp/data");

    const std::string file = ::testing::TempDir() + "rv350_editor_style.cfg";
    p->SavePropertiesToFile(file);
    TiXYPlot loaded;
    EXPECT_EQ(loaded.EditorFormStyle(), ipfsModal);
    loaded.LoadPropertiesFromFile(file);
    EXPECT_EQ(loaded.EditorFormStyle(), ipfsStayOnTop);
    std::remove(file.c_str());
}

// The translation table reaches the editor's caption, tab captions, choice items, radio items,
// check box captions and popup items, and the name pickers' "<None>" entry.
TEST_F(PlotMasterEditor, TranslateFormTranslatesTheEditor) {
    struct Pair {
        const char *from, *to;
    } const kPairs[] = {{"Plot", "Diagramm"},          {"Limits", "Grenzen"},
                        {"Line X", "Linie X"},         {"Log10", "Log 10"},
                        {"Reverse Scale", "Umkehren"}, {"Add Label", "Text hinzufuegen"},
                        {"<None>", "<Keine>"}};
    for (const auto& p : kPairs) plot.AddTranslation(p.from, p.to);
    plot.SetEditorFormStyle(ipfsStayOnTop);
    TiPlotEditorForm* form = EditPlotProperties(&plot);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), "Diagramm");
    EXPECT_EQ(form->PageOf("Limit")->Caption(), "Grenzen");
    EXPECT_EQ(form->Widget<TiComponentEditorComboBox>("LimitStyleComboBox")->Items()->Get(0),
              "Linie X");
    EXPECT_EQ(
        form->Widget<TiComponentEditorRadioGroup>("XAxisScaleTypeRadioGroup")->Items()->Get(1),
        "Log 10");
    EXPECT_EQ(form->Widget<TiComponentEditorCheckBox>("XAxisReverseScaleCheckBox")->Caption(),
              "Umkehren");
    EXPECT_NE(form->LayoutMenuItem("Text hinzufuegen"), nullptr);
    // Values are not translated, and a translated "<None>" still means no axis.
    plot.GetXAxis(0)->SetName("Plot");
    form->UpdateAll();
    EXPECT_EQ(form->Widget<TiComponentEditorEdit>("XAxisNameEdit")->AsString(), "Plot");
    auto* picker = form->Widget<TiComponentEditorComboBox>("ChannelXAxisNameComboBox");
    EXPECT_EQ(picker->Items()->Get(0), "<Keine>");
    picker->SetAsInteger(0);
    picker->OnChange(picker);
    EXPECT_EQ(plot.GetChannel(0)->XAxisName(), "");
}

// The preview and its settings dialog are translated the same way.
TEST_F(PlotMasterEditor, ThePreviewAndItsSettingsAreTranslated) {
    plot.SetPrintDocumentName("Report");
    plot.AddTranslation("Report (Preview)", "Bericht (Vorschau)");
    plot.AddTranslation("Settings", "Einstellungen");
    plot.AddTranslation("Landscape", "Quer");
    plot.AddTranslation("A4", "DIN A4");
    plot.AddTranslation("Cancel", "Abbrechen");
    std::string caption, settingsCaption, landscape, a4, cancel;
    TiPlotPreviewForm::ShowModalRunner = [&](TForm* f) {
        auto* s = dynamic_cast<TiPlotPreviewSettingsForm*>(f);
        settingsCaption = s->Caption();
        landscape = s->PrintOrientationRadioGroup->Items()->Get(1);
        a4 = s->PrintPaperSizeComboBox->Items()->Get(3);
        cancel = s->Button2->Caption();
        return mrCancel;
    };
    ShowPlotPreview(&plot, [&](TForm* f) {
        auto* preview = dynamic_cast<TiPlotPreviewForm*>(f);
        caption = preview->Caption();
        preview->SettingsButton->Click();
        return mrOk;
    });
    EXPECT_EQ(caption, "Bericht (Vorschau)");
    EXPECT_EQ(settingsCaption, "Einstellungen");
    EXPECT_EQ(landscape, "Quer");
    EXPECT_EQ(a4, "DIN A4");
    EXPECT_EQ(cancel, "Abbrechen");
}

TEST_F(PlotMasterEditor, RendersTheTranslatedEditorToPng) {
    plot.AddTranslation("Limits", "Grenzen");
    plot.AddTranslation("Line X", "Linie X");
    plot.AddTranslation("Visible", "Sichtbar");
    plot.AddLimit();
    plot.SetEditorFormStyle(ipfsStayOnTop);
    TiPlotEditorForm* form = EditPlotProperties(&plot);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    form->PageControl()->SetActivePage(form->PageOf("Limit"));
    QApplication::processEvents();
    const QImage img = Grab(form);
    ASSERT_FALSE(img.isNull());
    img.save("plot_editor_limits_translated.png");
    EXPECT_GT(img.width(), 500);
}

// Renaming an object elsewhere while the editor is open renames its list entry and the pickers
// that showed it; a picker showing another name keeps it.
TEST_F(PlotMasterEditor, ARenameReachesTheOpenEditorsListsAndPickers) {
    plot.SetEditorFormStyle(ipfsStayOnTop);
    plot.AddXAxis();
    plot.AddLimit();
    plot.GetLimit(0)->SetXAxisName("X-Axis 2");
    plot.AddDataCursor();
    TiPlotEditorForm* form = EditPlotProperties(&plot);
    ASSERT_NE(form, nullptr);
    auto* channelX = form->Widget<TiComponentEditorComboBox>("ChannelXAxisNameComboBox");
    auto* limitX = form->Widget<TiComponentEditorComboBox>("LimitXAxisNameComboBox");
    auto* cursorChannel = form->Widget<TiComponentEditorComboBox>("DataCursorChannelNameComboBox");
    ASSERT_EQ(channelX->AsString(), "X-Axis 1");
    ASSERT_EQ(limitX->AsString(), "X-Axis 2");
    ASSERT_EQ(cursorChannel->AsString(), "Channel 1");
    plot.GetXAxis(0)->SetName("Time");
    plot.GetChannel(0)->SetName("Pressure");
    EXPECT_EQ(form->ListOf("XAxis")->Items()->Get(0), "Time");
    EXPECT_EQ(channelX->AsString(), "Time");
    EXPECT_EQ(channelX->Items()->Get(1), "Time");
    EXPECT_EQ(limitX->AsString(), "X-Axis 2");
    EXPECT_EQ(form->ListOf("Channel")->Items()->Get(0), "Pressure");
    EXPECT_EQ(cursorChannel->AsString(), "Pressure");
}

// The editor hands the plot's translation to its value converter pickers, which translate the
// windows they open with it.
TEST_F(PlotMasterEditor, TheEditorsTranslationMethodTranslatesOtherWindows) {
    plot.AddTranslation("Value Converter", "Umrechner");
    plot.SetEditorFormStyle(ipfsStayOnTop);
    TiPlotEditorForm* form = EditPlotProperties(&plot);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->FormTranslationMethod());
    auto* picker = new TiComponentEditorValueConverterPicker(form);
    form->SetFormTranslationMethod(form->FormTranslationMethod());
    ASSERT_TRUE(picker->TranslationMethod);
    TForm window;
    window.SetCaption("Value Converter");
    picker->TranslationMethod(&window);
    EXPECT_EQ(window.Caption(), "Umrechner");
}
