/*
 * Drives the plot editor form against a plot through its widgets, buttons, popup menu and mouse,
 * and checks both what each action writes to the plot and what the pages show back. Snapshot turns
 * an object's published properties into text, and Changed lists the names that differ between two
 * snapshots. A test can therefore take a snapshot before and after an action and require that only
 * the intended property moved. The fixture opens the editor with the stay-on-top style to get a
 * live form; W looks a widget up by name, and Select picks a list line and reloads that page.
 * Tests that replace a modal runner set it back to nullptr once they are done.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "InstrumentFixture.h"
#include "controls/instrument/iEditorMemo.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotLimit.h"
#include "controls/instrument/iPlotManagers.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iValueConverterEdit.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Menus.h"

namespace {
// Every published number, flag and text of an object, as text, to see what a write changed.
std::map<std::string, std::string> Snapshot(TPersistent* o) {
    // Getters are tried in order: a float getter first, then text, then an ordinal. A property
    // with none of these is left out, and event properties are kept out of the ordinal branch.
    std::map<std::string, std::string> out;
    const TClassInfo& ci = o->ClassInfo();
    // Cast turns the object into the instance pointer that the class's getters expect.
    void* inst = ci.Cast(o);
    for (const TPropInfo& p : ci.Props) {
        if (p.GetFloat) {
            char buf[40];
            // Seventeen significant digits read back as the same double, so a change in the last
            // bit shows as a different string; 0.1 + 0.2 prints as 0.30000000000000004. The
            // 40-byte buffer holds any such output.
            std::snprintf(buf, sizeof buf, "%.17g", p.GetFloat(inst));
            out[p.Name] = buf;
        } else if (p.GetStr) {
            out[p.Name] = p.GetStr(inst);
        } else if (p.GetOrd && p.Kind != TPropKind::Event) {
            out[p.Name] = std::to_string(p.GetOrd(inst));
        }
    }
    return out;
}

std::vector<std::string> Changed(const std::map<std::string, std::string>& a,
                                 const std::map<std::string, std::string>& b) {
    std::vector<std::string> names;
    // Only the first map's keys are walked, and at throws if the second map lacks one, so both
    // maps must come from the same object.
    for (const auto& [k, v] : a)
        if (b.at(k) != v) names.push_back(k);
    return names;
}

// A page's Add and Remove buttons and the master's list of its kind.
struct PageButtons {
    // Prefix for ListOf and for the page's widget names, such as XAxis in XAxisNameEdit.
    const char* prefix;
    const char* add;
    const char* remove;
    // The list that the Add and Remove buttons change. Its count is compared with the page's list.
    TiPlotObjectOwnedManager* manager;
};

class PlotEditorTest : public InstrumentTestBase {
  protected:
    void SetUp() override {
        InstrumentTestBase::SetUp();
        // Stay-on-top makes EditPlotProperties return the open form instead of running it modally.
        plot.SetEditorFormStyle(ipfsStayOnTop);
        plot.SetUserCanAddRemoveChannels(true);
        editor = EditPlotProperties(&plot);
        ASSERT_NE(editor, nullptr);
    }
    // A missing widget records a failure naming it, but the test goes on with the nullptr
    // returned.
    template <class T>
    T* W(const std::string& name) {
        T* w = editor->Widget<T>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // UpdatePage after the index change loads the chosen object into the page's fields, which the
    // tests then read or write.
    void Select(const std::string& prefix, int index) {
        TiComponentEditorListBox* list = editor->ListOf(prefix);
        list->SetItemIndex(index);
        editor->UpdatePage(prefix);
    }

    TiXYPlot plot;
    TiPlotEditorForm* editor = nullptr;
};
}  // namespace

TEST_F(PlotEditorTest, HasTwelvePagesInOrder) {
    const char* const kCaptions[] = {"Control", "Layout", "Channels", "Cursors",
                                     "Limits",  "Labels", "X-Axes",   "Y-Axes",
                                     "Legend",  "Tables", "ToolBar",  "Data View"};
    TPageControl* pc = editor->PageControl();
    // Twelve pages in the order of kCaptions. Index 6 is X-Axes, which later tests rely on.
    ASSERT_EQ(pc->PageCount(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(pc->Pages(i)->Caption(), kCaptions[i]) << i;
    EXPECT_EQ(editor->Caption(), "Plot");
    // PlotEditorOf finds the editor that is already open for this plot.
    EXPECT_EQ(PlotEditorOf(&plot), editor);
    // A second call reuses the open editor.
    EXPECT_EQ(EditPlotProperties(&plot), editor);
}

TEST_F(PlotEditorTest, APageLoadsTheSelectedObjectAndWritesBackOnlyTheChangedProperty) {
    TiPlotAxis* axis = plot.GetXAxis(0);
    axis->SetMin(0.1 + 0.2);  // 0.30000000000000004: 15 digits would not read back
    axis->SetSpan(1.0 / 3.0);
    editor->UpdateAll();
    // UpdateAll reloads every page, so the edits show the values set on the axis above.
    EXPECT_EQ(W<TiComponentEditorEdit>("XAxisNameEdit")->AsString(), "X-Axis 1");
    // Edits show the shortest text that reads back as the same double: 17 digits for this min and
    // 16 for a third. Snapshot, by contrast, always uses 17.
    EXPECT_EQ(W<TiComponentEditorEdit>("XAxisMinEdit")->AsString(), "0.30000000000000004");
    EXPECT_EQ(W<TiComponentEditorEdit>("XAxisSpanEdit")->AsString(), "0.3333333333333333");

    // The MinorCount case enters " 4 " and stores 4, so blanks around a number are accepted.
    struct Case {
        const char* widget;
        const char* text;
        const char* property;
        const char* stored;
    } const kCases[] = {
        {"XAxisSpanEdit", "50", "Span", "50"},
        {"XAxisTitleTextEdit", "Time", "Title", "Time"},
        {"XAxisMinorCountEdit", " 4 ", "MinorCount", "4"},
        {"XAxisDesiredIncrementEdit", "2.5", "DesiredIncrement", "2.5"},
        {"XAxisNameEdit", "Seconds", "Name", "Seconds"},
    };
    // For each case, the snapshots before and after the entry must differ in this one property
    // only. The stored text is the value as Snapshot prints it.
    for (const auto& c : kCases) {
        const auto before = Snapshot(axis);
        W<TiComponentEditorEdit>(c.widget)->SetStringWithEvent(c.text);
        const auto after = Snapshot(axis);
        EXPECT_EQ(after.at(c.property), c.stored) << c.widget;
        auto changed = Changed(before, after);
        EXPECT_EQ(changed, std::vector<std::string>{c.property}) << c.widget;
        EXPECT_EQ(editor->LastError(), "");
    }
    EXPECT_EQ(axis->Min(), 0.1 + 0.2);  // never re-rounded
    // Renaming the axis also updates its line in the page's list.
    EXPECT_EQ(editor->ListOf("XAxis")->Items()->Get(0), "Seconds");

    // A choice box with no selection writes nothing (never the ordinal -1).
    auto* style = W<TiComponentEditorComboBox>("XAxisCartesianStyleComboBox");
    auto none = Snapshot(axis);
    style->SetAsInteger(-1);
    style->OnChange(style);
    EXPECT_TRUE(Changed(none, Snapshot(axis)).empty());
    // Item 1 stores ordinal 1, ipcsMaster, and only CartesianStyle changes.
    style->SetAsInteger(1);
    style->OnChange(style);
    EXPECT_EQ(Changed(none, Snapshot(axis)), std::vector<std::string>{"CartesianStyle"});
    EXPECT_EQ(axis->CartesianStyle(), ipcsMaster);

    // A check box and a choice box write their one property too.
    auto before = Snapshot(axis);
    // SetChecked writes at once; a check box needs no separate change call.
    W<TiComponentEditorCheckBox>("XAxisReverseScaleCheckBox")->SetChecked(true);
    EXPECT_EQ(Changed(before, Snapshot(axis)), std::vector<std::string>{"ReverseScale"});
    EXPECT_TRUE(axis->ReverseScale());
}

TEST_F(PlotEditorTest, ATypoIsRefusedAndTheOldValueStays) {
    TiPlotAxis* axis = plot.GetXAxis(0);
    axis->SetMin(-2.5);
    axis->SetMinorCount(3);
    editor->UpdateAll();
    // An empty entry and nan are refused as floats. A decimal and 99999999999, which is larger
    // than 2147483647, are refused as integers.
    struct Case {
        const char* widget;
        const char* typo;
        const char* shown;
        const char* error;
    } const kCases[] = {
        {"XAxisMinEdit", "1,5x", "-2.5", "'1,5x' is not a valid floating point value"},
        {"XAxisMinEdit", "", "-2.5", "'' is not a valid floating point value"},
        {"XAxisMinEdit", "nan", "-2.5", "'nan' is not a valid floating point value"},
        {"XAxisMinorCountEdit", "abc", "3", "'abc' is not a valid integer value"},
        {"XAxisMinorCountEdit", "2.5", "3", "'2.5' is not a valid integer value"},
        {"XAxisMinorCountEdit", "99999999999", "3", "'99999999999' is not a valid integer value"},
    };
    // Each typo sets an error that quotes the entry, puts the old value back both in the edit and
    // in its kept original, and changes no property.
    for (const auto& c : kCases) {
        const auto before = Snapshot(axis);
        auto* edit = W<TiComponentEditorEdit>(c.widget);
        edit->SetStringWithEvent(c.typo);
        EXPECT_EQ(editor->LastError(), c.error) << c.widget << " " << c.typo;
        EXPECT_EQ(edit->AsString(), c.shown) << c.typo;
        EXPECT_EQ(edit->OriginalText(), c.shown) << c.typo;
        EXPECT_TRUE(Changed(before, Snapshot(axis)).empty()) << c.typo;
    }
    EXPECT_EQ(axis->Min(), -2.5);
    // The next good entry clears the message.
    W<TiComponentEditorEdit>("XAxisMinEdit")->SetStringWithEvent("1");
    EXPECT_EQ(editor->LastError(), "");
    EXPECT_EQ(axis->Min(), 1);
}

TEST_F(PlotEditorTest, AddAndRemoveOnEachPage) {
    auto& m = plot.Master();
    const PageButtons kCases[] = {
        {"XAxis", "XAxesAddButton", "XAxisRemoveButton", &m.XAxisManager()},
        {"YAxis", "YAxesAddButton", "YAxisRemoveButton", &m.YAxisManager()},
        {"Channel", "iChannelAddButton", "ChannelRemoveButton", &m.ChannelManager()},
        {"DataCursor", "iDataCursorAddButton", "DataCursorRemoveButton", &m.DataCursorManager()},
        {"Label", "iLabelAddButton", "LabelRemoveButton", &m.LabelManager()},
        {"Limit", "iLimitAddButton", "LimitRemoveButton", &m.LimitManager()},
        {"Table", "iTableAddButton", "TableRemoveButton", &m.TableManager()},
    };
    for (const auto& c : kCases) {
        // The count is read per page, since each kind starts with its own number of objects.
        const int count = c.manager->Count();
        TiComponentEditorListBox* list = editor->ListOf(c.prefix);
        ASSERT_EQ(list->Count(), count) << c.prefix;
        // Add appends an object and selects it, at the old count as its index, and loads it, so
        // the name edit shows the new object's name.
        W<TButton>(c.add)->Click();
        ASSERT_EQ(c.manager->Count(), count + 1) << c.prefix;
        EXPECT_EQ(list->Count(), count + 1) << c.prefix;
        EXPECT_EQ(list->ItemIndex(), count) << c.prefix;
        TiPlotObject* added = c.manager->Items(count);
        // The list line carries the object itself, not only its name.
        EXPECT_EQ(list->Items()->GetObject(count), added);
        EXPECT_EQ(W<TiComponentEditorEdit>(std::string(c.prefix) + "NameEdit")->AsString(),
                  added->Name())
            << c.prefix;
        // Remove deletes the selected new object, and the selection moves to the previous last
        // line.
        W<TButton>(c.remove)->Click();
        EXPECT_EQ(c.manager->Count(), count) << c.prefix;
        EXPECT_EQ(list->Count(), count) << c.prefix;
        EXPECT_EQ(c.manager->IndexOf(added), -1);
        EXPECT_EQ(list->ItemIndex(), count - 1) << c.prefix;
    }
    // Removing every channel leaves the page off and empty, its Add button on.
    while (m.ChannelManager().Count() > 0) {
        // Each pass selects the first remaining channel, so Remove always has an object selected.
        Select("Channel", 0);
        W<TButton>("ChannelRemoveButton")->Click();
    }
    EXPECT_FALSE(W<TiComponentEditorEdit>("ChannelNameEdit")->Enabled());
    EXPECT_EQ(W<TiComponentEditorEdit>("ChannelNameEdit")->AsString(), "");
    EXPECT_FALSE(W<TButton>("ChannelRemoveButton")->Enabled());
    EXPECT_TRUE(W<TButton>("iChannelAddButton")->Enabled());
    // The plot's title is not removed from here.
    Select("Label", 0);
    EXPECT_FALSE(W<TButton>("LabelRemoveButton")->Enabled());
}

// A plot starts without limits and tables: their pages are off and empty until Add makes one;
// a change writes that one property (the second line and the stop percent are written alone,
// never dragging the first along), and Remove leaves the page off again.
TEST_F(PlotEditorTest, LimitsAndTablesPagesStartEmptyAddWriteAndRemove) {
    auto& m = plot.Master();
    // Case extends PageButtons, so each entry starts with the page's button names and manager in
    // nested braces.
    struct Case : PageButtons {
        const char* name;
        const char* widget;
        const char* text;
        const char* property;
        bool colorBox;
    } const kCases[] = {
        {{"Limit", "iLimitAddButton", "LimitRemoveButton", &m.LimitManager()},
         "Limit 1",
         "LimitLine2PositionEdit",
         "7.25",
         "Line2Position",
         true},
        {{"Table", "iTableAddButton", "TableRemoveButton", &m.TableManager()},
         "Table 1",
         "TableStopPercentEdit",
         "80",
         "StopPercent",
         false},
    };
    for (const auto& c : kCases) {
        const std::string prefix = c.prefix;
        // The plot starts with no limit and no table, so both pages begin with empty lists.
        ASSERT_EQ(c.manager->Count(), 0) << prefix;
        TiComponentEditorListBox* list = editor->ListOf(prefix);
        auto* nameEdit = W<TiComponentEditorEdit>(prefix + "NameEdit");
        auto* edit = W<TiComponentEditorEdit>(c.widget);
        EXPECT_EQ(list->Count(), 0) << prefix;
        EXPECT_FALSE(list->Enabled()) << prefix;
        EXPECT_FALSE(nameEdit->Enabled()) << prefix;
        EXPECT_EQ(nameEdit->AsString(), "") << prefix;
        EXPECT_FALSE(edit->Enabled()) << prefix;
        EXPECT_FALSE(W<TButton>(c.remove)->Enabled()) << prefix;
        EXPECT_TRUE(W<TButton>(c.add)->Enabled()) << prefix;

        // Add creates Limit 1 or Table 1, selects it and turns the page's controls on.
        W<TButton>(c.add)->Click();
        ASSERT_EQ(c.manager->Count(), 1) << prefix;
        TiPlotObject* added = c.manager->Items(0);
        EXPECT_EQ(list->ItemIndex(), 0) << prefix;
        EXPECT_TRUE(nameEdit->Enabled()) << prefix;
        EXPECT_EQ(nameEdit->AsString(), c.name) << prefix;
        EXPECT_TRUE(W<TButton>(c.remove)->Enabled()) << prefix;

        const auto before = Snapshot(added);
        edit->SetStringWithEvent(c.text);
        EXPECT_EQ(editor->LastError(), "") << prefix;
        const auto after = Snapshot(added);
        EXPECT_EQ(Changed(before, after), std::vector<std::string>{c.property}) << prefix;
        // The stored text equals the entry because 7.25 and 80 print unchanged with 17 digits.
        EXPECT_EQ(after.at(c.property), c.text) << prefix;

        // Limits show their colour in the list; tables show none.
        bool box = !c.colorBox;
        std::string text;
        TColor color = clNone;
        // box starts at the opposite of the expected answer, so the check afterwards proves that
        // OnGetData set it.
        list->OnGetData(list, 0, box, text, color);
        EXPECT_EQ(text, c.name) << prefix;
        EXPECT_EQ(box, c.colorBox) << prefix;
        if (c.colorBox) {
            // Only a limit has a colour, so the cast is made only in the limit case.
            EXPECT_EQ(color, dynamic_cast<TiPlotLimit*>(added)->Color());
        }

        // Removing the only object turns the page off again and clears the name, while Add stays
        // on.
        W<TButton>(c.remove)->Click();
        EXPECT_EQ(c.manager->Count(), 0) << prefix;
        EXPECT_EQ(list->Count(), 0) << prefix;
        EXPECT_FALSE(nameEdit->Enabled()) << prefix;
        EXPECT_EQ(nameEdit->AsString(), "") << prefix;
        EXPECT_TRUE(W<TButton>(c.add)->Enabled()) << prefix;
    }
}

// Every property of a limit and of a table has its widget on the page.
TEST_F(PlotEditorTest, LimitsAndTablesPagesHaveAWidgetPerProperty) {
    const char* const kWidgets[] = {"LimitNameEdit",
                                    "LimitVisibleCheckBox",
                                    "LimitUserCanMoveCheckBox",
                                    "LimitPopUpEnabledCheckBox",
                                    "LimitClipToAxesCheckBox",
                                    "LimitLayerEdit",
                                    "LimitStyleComboBox",
                                    "LimitLine1PositionEdit",
                                    "LimitLine2PositionEdit",
                                    "LimitFillStyleCombobox",
                                    "LimitLineStyleComboBox",
                                    "LimitLineWidthEdit",
                                    "LimitColorPicker",
                                    "LimitXAxisNameComboBox",
                                    "LimitYAxisNameComboBox",
                                    "TableNameEdit",
                                    "TableVisibleCheckbox",
                                    "TableEnabledCheckbox",
                                    "TablePopupEnabledCheckbox",
                                    "TableTopMarginEdit",
                                    "TableLeftMarginEdit",
                                    "TableRightMarginEdit",
                                    "TableBottomMarginEdit",
                                    "TableColumnSpacingEdit",
                                    "TableRowSpacingEdit",
                                    "TableRowsMaxEdit",
                                    "TableColumnTitlesVisibleCheckBox",
                                    "TableDataFontPicker",
                                    "TableColumnTitlesFontPicker",
                                    "TableGridLinesShowCheckBox",
                                    "TableGridLinesColorPicker",
                                    "TableGridBackGroundTransparentCheckBox",
                                    "TableGridBackgroundColorPicker",
                                    "TableStartPercentEdit",
                                    "TableStopPercentEdit",
                                    "LimitListBox",
                                    "TableListBox"};
    // Widget<TComponent> accepts any kind of widget, so only the name is checked here.
    for (const char* name : kWidgets) EXPECT_NE(editor->Widget<TComponent>(name), nullptr) << name;
    // The choices list the limit's styles in their order.
    const char* const kStyles[] = {"Line X", "Line Y",      "Band X",
                                   "Band Y", "Poly Band X", "Poly Band Y"};
    TStrings* styles = W<TiComponentEditorComboBox>("LimitStyleComboBox")->Items();
    ASSERT_EQ(styles->Count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(styles->Get(i), kStyles[i]);
    // Item 6, the seventh, of the line-style list.
    EXPECT_EQ(W<TiComponentEditorComboBox>("LimitLineStyleComboBox")->Items()->Get(6),
              "Inside Frame");
}

TEST_F(PlotEditorTest, NamePickersListTheAxesAndKeepAnUnknownName) {
    auto* ch = dynamic_cast<TiPlotChannelCustom*>(plot.Master().ChannelManager().Items(0));
    // A second X axis, so the picker lists more than one.
    plot.AddXAxis();
    // A name that no axis has.
    ch->SetYAxisName("Nowhere");
    Select("Channel", 0);
    auto* xPicker = W<TiComponentEditorComboBox>("ChannelXAxisNameComboBox");
    // Three items: the none item and the two X axes. Unlike the data view's grid picker, there is
    // no all item.
    ASSERT_EQ(xPicker->Items()->Count(), 3);
    EXPECT_EQ(xPicker->Items()->Get(0), "<None>");
    EXPECT_EQ(xPicker->Items()->Get(1), "X-Axis 1");
    EXPECT_EQ(xPicker->Items()->Get(2), "X-Axis 2");
    // The channel starts on the first X axis.
    EXPECT_EQ(xPicker->AsString(), "X-Axis 1");
    auto* yPicker = W<TiComponentEditorComboBox>("ChannelYAxisNameComboBox");
    // An unknown name is kept as the picker's text instead of being replaced by an item.
    EXPECT_EQ(yPicker->AsString(), "Nowhere");
    // Another change on the page leaves the unknown name alone.
    W<TiComponentEditorEdit>("ChannelTitleEdit")->SetStringWithEvent("Pressure");
    EXPECT_EQ(ch->YAxisName(), "Nowhere");
    // The child-reference pickers list the other direction's axes.
    EXPECT_EQ(
        W<TiComponentEditorComboBox>("XAxisCartesianChildRefAxisNameComboBox")->Items()->Get(1),
        "Y-Axis 1");
    EXPECT_EQ(
        W<TiComponentEditorComboBox>("YAxisCartesianChildRefAxisNameComboBox")->Items()->Get(1),
        "X-Axis 1");
    // The data view's grid pickers end with <All>.
    auto* grid = W<TiComponentEditorComboBox>("DataViewGridXAxisNameComboBox");
    EXPECT_EQ(grid->Items()->Get(grid->Items()->Count() - 1), "<All>");
    // On an XY plot the strip-chart tabs are gone.
    for (const char* tab : {"ChannelFillTabSheet", "ChannelDigitalTabSheet",
                            "ChannelHighLowTabSheet", "ChannelBarTabSheet"})
        EXPECT_FALSE(W<TTabSheet>(tab)->TabVisible()) << tab;
    // The fast-draw box is hidden as well.
    EXPECT_FALSE(W<TControl>("ChannelFastDrawCheckBox")->Visible());
}

TEST_F(PlotEditorTest, CopyDefaultCopiesTheLabelFormatIntoTheCursorGroup) {
    TiPlotAxis* axis = plot.GetXAxis(0);
    axis->SetLabelsFormatStyle(static_cast<TiPlotTextFormat>(2));
    axis->SetLabelsPrecision(3);
    editor->UpdateAll();
    // The button copies the labels' style 2 and precision 3 into the cursor settings on the axis
    // and reloads the page, so both cursor widgets show the copied values.
    W<TButton>("XAxisCursorCopyDefaultButton")->Click();
    EXPECT_EQ(static_cast<int>(axis->CursorFormatStyle()), 2);
    EXPECT_EQ(axis->CursorPrecision(), 3);
    EXPECT_EQ(W<TiComponentEditorComboBox>("XAxisCursorFormatStyleComboBox")->AsInteger(), 2);
    EXPECT_EQ(W<TiComponentEditorEdit>("XAxisCursorPrecisionEdit")->AsString(), "3");
}

TEST_F(PlotEditorTest, TheFirstLabelIsTheTitleTab) {
    // Label 0 and the Title tab edit the same text. A caption committed on the label page shows in
    // the title edit, and a title entry shows back in the memo.
    Select("Label", 0);
    auto* caption = W<TiComponentEditorMemo>("LabelCaptionMemo");
    caption->SetText("Pressure log");
    caption->Commit();
    EXPECT_EQ(plot.GetLabel(0)->Caption(), "Pressure log");
    EXPECT_EQ(W<TiComponentEditorEdit>("TitleTextEdit")->AsString(), "Pressure log");
    W<TiComponentEditorEdit>("TitleTextEdit")->SetStringWithEvent("Flow");
    EXPECT_EQ(plot.TitleText(), "Flow");
    EXPECT_EQ(caption->AsString(), "Flow");
}

TEST_F(PlotEditorTest, LayoutPopupFollowsTheObjectUnderThePress) {
    auto* del = editor->LayoutMenuItem("Delete");
    auto* visible = editor->LayoutMenuItem("Visible");
    auto* edit = editor->LayoutMenuItem("Edit");
    // All three menu items must exist before their states are compared.
    ASSERT_TRUE(del && visible && edit);
    // The states per object: with nothing under the press all three are off; a data view can only
    // be edited; the title, legend and toolbar can be edited and hidden but not deleted; an X axis
    // allows all three.
    struct Case {
        const char* what;
        TiPlotObject* object;
        bool del, visible, edit;
    } const kCases[] = {
        {"nothing", nullptr, false, false, false},
        {"data view", plot.GetDataView(0), false, false, true},
        {"title", plot.GetLabel(0), false, true, true},
        {"legend", plot.GetLegend(0), false, true, true},
        {"toolbar", plot.GetToolBar(0), false, true, true},
        {"x axis", plot.GetXAxis(0), true, true, true},
    };
    for (const auto& c : kCases) {
        editor->SetRightClickObject(c.object);
        // PrepareLayoutPopup sets the items from the object stored just before, so it must follow
        // SetRightClickObject.
        editor->PrepareLayoutPopup();
        EXPECT_EQ(del->Enabled(), c.del) << c.what;
        EXPECT_EQ(visible->Enabled(), c.visible) << c.what;
        EXPECT_EQ(edit->Enabled(), c.edit) << c.what;
    }
    // "Edit" shows the object's page; "Visible" toggles it; "Delete" frees it.
    TiPlotAxis* y2 = plot.GetYAxis(plot.AddYAxis());
    // y2 is the second Y axis, so Edit selects item 1 of the Y-axis list.
    editor->SetRightClickObject(y2);
    edit->Click();
    EXPECT_EQ(editor->PageControl()->ActivePage(), editor->PageOf("YAxis"));
    EXPECT_EQ(editor->ListOf("YAxis")->ItemIndex(), 1);
    visible->Click();
    EXPECT_FALSE(y2->Visible());
    // Delete leaves one Y axis and clears the stored object; y2 is not used after this.
    del->Click();
    EXPECT_EQ(plot.YAxisCount(), 1);
    EXPECT_EQ(editor->RightClickObject(), nullptr);
    EXPECT_EQ(editor->ListOf("YAxis")->Count(), 1);
    // A removal elsewhere clears the popup's object too.
    TiPlotAxis* x2 = plot.GetXAxis(plot.AddXAxis());
    editor->SetRightClickObject(x2);
    // x2 is removed through the plot rather than through the popup.
    plot.DeleteXAxis(1);
    EXPECT_EQ(editor->RightClickObject(), nullptr);
    EXPECT_EQ(editor->ListOf("XAxis")->Count(), 1);
    // "XY-Axes Reverse" swaps the axes' sides.
    editor->LayoutMenuItem("XY-Axes Reverse")->Click();
    EXPECT_FALSE(plot.GetXAxis(0)->IsHorz());
    // Preparing the popup again sets the item's check mark from the plot's state.
    editor->PrepareLayoutPopup();
    EXPECT_TRUE(editor->LayoutMenuItem("XY-Axes Reverse")->Checked());
}

TEST_F(PlotEditorTest, FileButtonsCallThePlotOrSayTheyAreNotAvailable) {
    auto* open = W<TiComponentEditorOpenPicker>("ControlPropertiesOpenPicker");
    // Pipe-separated pairs of description and pattern.
    EXPECT_EQ(open->Filter, "Config (*.cfg)|*.cfg|All Files (*.*)|*.*");
    EXPECT_EQ(W<TiComponentEditorOpenPicker>("ControlAnnotationOpenPicker")->DefaultExt, "ano");
    EXPECT_EQ(W<TiComponentEditorSavePicker>("ControlAnnotationSavePicker")->DefaultExt, "ano");
    // With no load action, the picker reports kEditorNotAvailable instead of loading.
    editor->FileActions.LoadProperties = nullptr;
    // OnChange is called directly, as a file choice would call it, and the picker passes its
    // FileName to the action.
    open->FileName = "/tmp/p.cfg";
    open->OnChange(open);
    EXPECT_EQ(editor->LastError(), kEditorNotAvailable);
    std::string loaded;
    editor->FileActions.LoadProperties = [&](const std::string& f) { loaded = f; };
    open->OnChange(open);
    EXPECT_EQ(loaded, "/tmp/p.cfg");
    EXPECT_EQ(editor->LastError(), "");
    // Logging: the buttons follow the plot's state.
    bool logging = false;
    // The logging actions work on a local flag. The buttons' enabled states are read from
    // LoggingActive after the press.
    editor->FileActions.LoggingActive = [&] { return logging; };
    editor->FileActions.LogActivate = [&] { logging = true; };
    W<TButton>("ControlLogActivateButton")->Click();
    EXPECT_TRUE(logging);
    // While logging is on, Activate and the file name edit are off and Deactivate is on.
    EXPECT_FALSE(W<TButton>("ControlLogActivateButton")->Enabled());
    EXPECT_TRUE(W<TButton>("ControlLogDeactivateButton")->Enabled());
    EXPECT_FALSE(W<TiComponentEditorEdit>("ControlLogFileNameEdit")->Enabled());
}

// The Control page reaches the plot's own files: settings saved and loaded back, and a data
// file that cannot be read leaves the plot's points as they were.
TEST_F(PlotEditorTest, FileButtonsReachThePlotsFilesAndAFailedLoadKeepsTheData) {
    const std::string dir = ::testing::TempDir();
    // Both files sit in the gtest temporary directory and are removed at the end.
    const std::string cfg = dir + "rv350_editor_plot.cfg", bad = dir + "rv350_editor_bad.dat";
    plot.GetXAxis(0)->SetTitle("Input");
    auto* save = W<TiComponentEditorSavePicker>("ControlPropertiesSavePicker");
    save->FileName = cfg;
    // Saving records the title Input. After the title is changed, loading the file brings Input
    // back.
    save->OnChange(save);
    ASSERT_EQ(editor->LastError(), "");
    plot.GetXAxis(0)->SetTitle("Changed");
    auto* open = W<TiComponentEditorOpenPicker>("ControlPropertiesOpenPicker");
    open->FileName = cfg;
    open->OnChange(open);
    EXPECT_EQ(editor->LastError(), "");
    EXPECT_EQ(plot.GetXAxis(0)->Title(), "Input");

    plot.GetChannel(0)->AddXY(1, 2);
    plot.GetChannel(0)->AddXY(2, 3);
    {
        FILE* f = std::fopen(bad.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // A header line and a row whose values are not numbers, so the load cannot read the file.
        std::fputs("(X)\tChannel 1\nnot a number\tx\n", f);
        std::fclose(f);
    }
    auto* data = W<TiComponentEditorOpenPicker>("ControlDataOpenPicker");
    data->FileName = bad;
    data->OnChange(data);
    EXPECT_NE(editor->LastError(), "");
    // The two points added before the load are still there, the second with Y 3.
    ASSERT_EQ(plot.GetChannel(0)->Count(), 2);
    EXPECT_EQ(plot.GetChannel(0)->GetY(1), 3);
    std::remove(cfg.c_str());
    std::remove(bad.c_str());
}

TEST_F(PlotEditorTest, TheLayoutPageRearrangesThePlot) {
    editor->PageControl()->SetActivePage(editor->PageOf("XAxis"));
    // Page index 1 is the Layout page, whose viewer shows the plot's layout manager.
    editor->PageControl()->SetActivePageIndex(1);
    TiPlotLayoutViewer* viewer = editor->LayoutViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->LayoutManager, &plot.Master().LayoutManager());
    // The viewer's geometry is updated before the axis and data-view rectangles are read.
    viewer->UpdateGeometry();
    TiPlotAxis* axis = plot.GetXAxis(0);
    const TRect r = axis->DrawRect();
    // The press lands one pixel inside the axis's left edge, on its vertical middle.
    const int y = (r.Top + r.Bottom) / 2;
    const int w = viewer->DataViewRect().Right - viewer->DataViewRect().Left;
    viewer->MouseMoveAt(0, r.Left + 1, y);
    viewer->MouseDownAt(mbLeft, ssLeft, r.Left + 1, y);
    // A drag of half the data view's width moves the axis's start to 50 percent. For example, a
    // 400-pixel data view gives a 200-pixel drag.
    viewer->MouseMoveAt(ssLeft, r.Left + 1 + w / 2, y);
    viewer->MouseUpAt(mbLeft, 0, r.Left + 1 + w / 2, y);
    EXPECT_DOUBLE_EQ(axis->StartPercent(), 50);
    // The editor reloaded its pages.
    EXPECT_EQ(W<TiComponentEditorEdit>("XAxisStartPercentEdit")->AsString(), "50");
}

TEST_F(PlotEditorTest, ModalOpeningsRememberThePage) {
    int shown = 0;
    // The runner takes the place of the modal run. On the first opening it turns to page 6; on the
    // second it expects that page to be active already.
    PlotEditorModalRunner = [&](TForm* f) {
        auto* e = dynamic_cast<TiPlotEditorForm*>(f);
        if (shown++ == 0)
            e->PageControl()->SetActivePageIndex(6);
        else
            EXPECT_EQ(e->PageControl()->ActivePageIndex(), 6);
        return mrOk;
    };
    // A plot without the stay-on-top style opens modally, so EditPlotProperties returns nullptr
    // after the runner returns.
    TiXYPlot other;
    EXPECT_EQ(EditPlotProperties(&other), nullptr);
    EditPlotProperties(&other);
    // Both openings reached the runner.
    EXPECT_EQ(shown, 2);
    PlotEditorModalRunner = nullptr;
}

// The plot's own ways in: an object's "Edit..." opens the editor on its kind's page with the
// object selected; a label has no page of its own.
TEST(PlotEditorOpening, AnObjectsEditOpensTheEditorOnItsPage) {
    TiXYPlot plot;
    std::vector<int> pages;
    // The runner records the page each opening starts on.
    PlotEditorModalRunner = [&](TForm* f) {
        pages.push_back(dynamic_cast<TiPlotEditorForm*>(f)->PageControl()->ActivePageIndex());
        return mrOk;
    };
    // DoEdit opens the editor through the same runner, since this plot keeps its default style.
    plot.GetXAxis(0)->DoEdit();
    plot.GetLabel(0)->DoEdit();
    PlotEditorModalRunner = nullptr;
    ASSERT_EQ(pages.size(), 2u);
    // The label's opening is counted, but its page is not checked.
    EXPECT_EQ(pages[0], 6);  // X axes
}

// An up-down beside a whole-number field steps it as the user would: the field changes and only
// its property is written; at its limit the step changes nothing.
TEST_F(PlotEditorTest, AnUpDownStepWritesOnlyItsFieldsProperty) {
    TiPlotAxis* axis = plot.GetXAxis(0);
    // A layer of 100 and a precision of 3 leave room to step in both directions.
    axis->SetLayer(100);
    axis->SetLabelsPrecision(3);
    editor->UpdateAll();
    struct Case {
        const char* upDown;
        const char* edit;
        bool up;
        TPersistent* object;
        const char* property;
        const char* stored;  // nullptr: nothing written
    } const kCases[] = {
        {"XAxisLayerUpDown", "XAxisLayerEdit", true, axis, "Layer", "101"},
        {"XAxisLabelPrecisionUpDown", "XAxisLabelPrecisionEdit", false, axis, "LabelsPrecision",
         "2"},
        {"ChannelTraceLineWidthUpDown", "ChannelTraceLineWidthEdit", true, plot.GetChannel(0),
         "TraceLineWidth", "2"},
    };
    for (const auto& c : kCases) {
        auto* upDown = W<TiUpDown>(c.upDown);
        // The up-down must be tied to the edit it steps.
        ASSERT_EQ(upDown->Associate(), W<TiComponentEditorEdit>(c.edit)) << c.upDown;
        // Its tab shows, as the user would see it.
        for (TWinControl* p = upDown->Parent(); p; p = p->Parent())
            if (auto* sheet = dynamic_cast<TTabSheet*>(p))
                sheet->PageControl()->SetActivePage(sheet);
        const auto before = Snapshot(c.object);
        // A point 7 pixels in from the left and 3 from the top hits the up arrow, and 3 from the
        // bottom hits the down arrow. The point is in the parent's coordinates, so press and
        // release go to the parent's client widget.
        const QPoint at(upDown->Left() + 7,
                        c.up ? upDown->Top() + 3 : upDown->Top() + upDown->Height() - 3);
        QTest::mousePress(upDown->Parent()->ClientWidget(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(upDown->Parent()->ClientWidget(), Qt::LeftButton, {}, at);
        const auto after = Snapshot(c.object);
        // One step moves the field by one: 100 becomes 101, 3 becomes 2, and the trace width ends
        // at 2.
        EXPECT_EQ(W<TiComponentEditorEdit>(c.edit)->AsString(), c.stored) << c.upDown;
        EXPECT_EQ(Changed(before, after), std::vector<std::string>{c.property}) << c.upDown;
        EXPECT_EQ(after.at(c.property), c.stored) << c.upDown;
    }
    // At its top the precision's up-down leaves the field and the axis alone.
    axis->SetLabelsPrecision(15);
    editor->UpdateAll();
    auto* precision = W<TiUpDown>("XAxisLabelPrecisionUpDown");
    const auto before = Snapshot(axis);
    const QPoint up(precision->Left() + 7, precision->Top() + 3);
    QTest::mousePress(precision->Parent()->ClientWidget(), Qt::LeftButton, {}, up);
    QTest::mouseRelease(precision->Parent()->ClientWidget(), Qt::LeftButton, {}, up);
    EXPECT_TRUE(Changed(before, Snapshot(axis)).empty());
    // A page without an object greys its up-downs and converter buttons with its fields.
    for (const char* name : {"LimitLayerUpDown", "LimitLine1PositionValueConverterPicker"})
        EXPECT_FALSE(W<TControl>(name)->Enabled()) << name;
}

// The "..." beside an axis value opens the value converter on the field's value and page; OK
// writes the converted value into that one property, Cancel writes nothing.
TEST_F(PlotEditorTest, TheValueConverterButtonEditsItsFieldsValue) {
    TiPlotAxis* axis = plot.GetXAxis(0);
    axis->SetSpan(100);
    axis->SetMin(36526);  // 1/1/2000
    editor->UpdateAll();
    // The Span case offers 100 on a page other than date-time, and Min offers 36526 on the
    // date-time page. The third case finds the span at 1.5 from the first case, and its Cancel
    // leaves it there.
    struct Case {
        const char* picker;
        const char* property;
        double offered;
        bool dateTimePage;
        TModalResult answer;
        const char* stored;
    } const kCases[] = {
        {"XAxisSpanValueConverterPicker", "Span", 100, false, mrOk, "1.5"},
        {"XAxisMinValueConverterPicker", "Min", 36526, true, mrOk, "1.5"},
        {"XAxisSpanValueConverterPicker", "Span", 1.5, false, mrCancel, nullptr},
    };
    for (const auto& c : kCases) {
        auto* picker = W<TiComponentEditorValueConverterPicker>(c.picker);
        std::vector<std::string> translated;
        picker->SetTranslationMethod([&](TForm* f) { translated.push_back(f->Caption()); });
        double offered = -1;
        bool dateTimePage = false;
        // The runner reads the value the converter was opened with and whether its date-time page
        // is active, then sets 1.5 and answers with the case's result.
        TiComponentEditorValueConverterPicker::ShowModalRunner = [&](TForm* f) {
            auto* vc = dynamic_cast<TiValueConverterEditForm*>(f);
            offered = vc->Value();
            dateTimePage = vc->PageControl->ActivePage() == vc->DateTimeTabSheet;
            vc->SetValue(1.5);
            return c.answer;
        };
        const auto before = Snapshot(axis);
        picker->Click();
        // The runner is cleared right after the click, before any check of this pass.
        TiComponentEditorValueConverterPicker::ShowModalRunner = nullptr;
        EXPECT_EQ(offered, c.offered) << c.picker;
        EXPECT_EQ(dateTimePage, c.dateTimePage) << c.picker;
        // The translation method is called once per opening, with the converter form's caption.
        EXPECT_EQ(translated, std::vector<std::string>{"Value Converter"}) << c.picker;
        const auto changed = Changed(before, Snapshot(axis));
        if (!c.stored) {
            EXPECT_TRUE(changed.empty()) << c.picker;
            continue;
        }
        EXPECT_EQ(changed, std::vector<std::string>{c.property}) << c.picker;
        EXPECT_EQ(Snapshot(axis).at(c.property), c.stored) << c.picker;
    }
}

// The Stats tab shows a channel's figures only on Refresh; choosing, adding or removing a
// channel puts every display back to "Click Refresh" (empty with no channel left).
TEST_F(PlotEditorTest, ChannelStatisticsShowOnRefreshAndResetOnAnotherChoice) {
    TiPlotChannelCustom* ch = plot.GetChannel(0);
    // Three points: X values 1, 2 and 6 give a mean of 3; Y values 10, 20 and 60 give a mean of
    // 30.
    for (auto [x, y] : {std::pair{1.0, 10.0}, {2.0, 20.0}, {6.0, 60.0}}) ch->AddXY(x, y);
    plot.GetYAxis(0)->SetLabelsPrecision(3);  // the Y figures are the Y axis's label texts
    Select("Channel", 0);
    editor->PageControl()->SetActivePage(editor->PageOf("Channel"));
    const char* const kDisplays[] = {"PointCount",    "PointCapacity", "Memory", "DataPointSize",
                                     "MaxDataPoints", "XMin",          "XMax",   "XMean",
                                     "YMin",          "YMax",          "YMean"};
    auto shown = [&] {
        std::vector<std::string> texts;
        for (const char* d : kDisplays)
            texts.push_back(
                W<TiComponentEditorEdit>(std::string("ChannelStats") + d + "Display")->AsString());
        return texts;
    };
    // Until Refresh, each of the eleven displays asks for it.
    const std::vector<std::string> waiting(11, "Click Refresh");
    EXPECT_EQ(shown(), waiting);

    W<TButton>("ChannelStatsRefreshButton")->Click();
    // The size and memory displays end in " Bytes"; counts are plain numbers.
    const std::string bytes = std::to_string(ch->DataPointSize()) + " Bytes";
    const std::vector<std::string> figures = {"3",
                                              std::to_string(ch->Capacity()),
                                              std::to_string(ch->MemoryUsed()) + " Bytes",
                                              bytes,
                                              std::to_string(ch->MaxDataPoints()),
                                              "1",
                                              "6",
                                              "3",
                                              "10",
                                              "60",
                                              "30"};
    EXPECT_EQ(shown(), figures);
    // The memory used covers at least the size of the three points.
    EXPECT_GE(ch->MemoryUsed(), 3 * ch->DataPointSize());

    // A click on another line of the list, with the mouse.
    W<TButton>("iChannelAddButton")->Click();
    // Adding a channel selects the new one and sets every display back to waiting. Its Refresh
    // then shows 0 points.
    EXPECT_EQ(shown(), waiting);
    W<TButton>("ChannelStatsRefreshButton")->Click();
    EXPECT_EQ(shown()[0], "0");
    TiComponentEditorListBox* list = editor->ListOf("Channel");
    // TestWidget gives the widget behind the list, and the click goes to the scroll area's
    // viewport, where the lines are drawn.
    QWidget* view = static_cast<QAbstractScrollArea*>(TestWidget(list))->viewport();
    // A click 40 pixels in, at half the first line's height, selects channel 0 as a mouse would,
    // and that choice also resets the displays.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, list->ItemHeight() / 2));
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(shown(), waiting);
    W<TButton>("ChannelStatsRefreshButton")->Click();
    EXPECT_EQ(shown(), figures);

    // Removing the selected first channel leaves the new, empty one, so the displays wait.
    // Removing that one leaves none, and every display is empty, even after Refresh.
    W<TButton>("ChannelRemoveButton")->Click();
    EXPECT_EQ(shown(), waiting);
    W<TButton>("ChannelRemoveButton")->Click();
    EXPECT_EQ(shown(), std::vector<std::string>(11, ""));
    W<TButton>("ChannelStatsRefreshButton")->Click();
    EXPECT_EQ(shown(), std::vector<std::string>(11, ""));
}

// Every tab of every page: the controls stay inside their tab and do not lie over one another,
// and a label's or check box's text fits the room it has.
TEST_F(PlotEditorTest, NoControlOverlapsAnotherOrLeavesItsTab) {
    // A 1-by-1 bitmap gives a canvas for measuring text in each control's font.
    TBitmap scratch(1, 1);
    auto textWidth = [&](TControl* c) {
        scratch.Canvas()->Font()->Assign(*c->Font());
        return scratch.Canvas()->TextWidth(c->Caption());
    };
    std::vector<std::string> faults;
    // The strip chart's own tabs show only for a strip chart.
    TiPlot stripChart;
    stripChart.SetEditorFormStyle(ipfsStayOnTop);
    // Both the XY plot's editor and a strip chart's editor are checked, so tabs hidden in one are
    // checked in the other.
    for (TiPlotEditorForm* e : {editor, EditPlotProperties(&stripChart)})
        for (int i = 0; i < e->ComponentCount(); ++i) {
            auto* sheet = dynamic_cast<TTabSheet*>(e->Components(i));
            // Only visible tab sheets and visible controls are counted.
            if (!sheet || !sheet->TabVisible()) continue;
            std::vector<TControl*> controls;
            for (int k = 0; k < sheet->ControlCount(); ++k)
                if (sheet->Controls(k)->Visible()) controls.push_back(sheet->Controls(k));
            // The room starts at 0,0 because the controls' bounds are taken relative to the sheet.
            const TRect room = Rect(0, 0, sheet->Width(), sheet->Height());
            for (TControl* c : controls) {
                TRect r = c->BoundsRect();
                // What the control shows: a label its text, a check box its box and text.
                if (dynamic_cast<TLabel*>(c)) r.Right = r.Left + textWidth(c);
                // A check box keeps its bounds if they are wider, otherwise 18 pixels for the box
                // plus its text width. A label's right edge is set by its text, whether narrower
                // or wider than its bounds.
                if (dynamic_cast<TiCheckBox*>(c))
                    r.Right = std::max(r.Right, r.Left + 18 + textWidth(c));
                if (r.Left < room.Left || r.Top < room.Top || r.Right > room.Right ||
                    r.Bottom > room.Bottom)
                    faults.push_back(sheet->Name() + ": " + c->Name() + " leaves its tab");
                for (TControl* d : controls) {
                    // Nested page controls are still kept inside the tab but are not tested for
                    // overlap.
                    if (d == c || dynamic_cast<TPageControl*>(d) || dynamic_cast<TPageControl*>(c))
                        continue;
                    const TRect o = d->BoundsRect();
                    // The comparisons are strict, so controls that only share an edge do not count
                    // as overlapping.
                    if (r.Left < o.Right && o.Left < r.Right && r.Top < o.Bottom &&
                        o.Top < r.Bottom)
                        faults.push_back(sheet->Name() + ": " + c->Name() + " over " + d->Name());
                }
            }
        }
    // Faults are gathered and compared once, so a failing run lists every control at fault
    // together.
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(PlotEditorTest, RendersToPng) {
    editor->Show();
    // The window must be exposed before a grab gives a real image.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->Window()));
    for (int page = 0; page < editor->PageControl()->PageCount(); ++page) {
        editor->PageControl()->SetActivePageIndex(page);
        // Processing events lets the newly chosen page paint before the grab.
        QApplication::processEvents();
        const QImage img = Grab(editor);
        ASSERT_FALSE(img.isNull());
        std::string file = "plot_editor_" + editor->PageControl()->Pages(page)->Caption() + ".png";
        // Spaces become underscores, so Data View is saved as plot_editor_Data_View.png in the
        // working directory.
        std::replace(file.begin(), file.end(), ' ', '_');
        img.save(QString::fromStdString(file));
        // The grab spans the form's client width.
        EXPECT_EQ(img.width(), editor->ClientWidth());
    }
}
