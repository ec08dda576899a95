// The plot's object lists through its public calls: every way an object goes fires the kind's
// event and takes it off the screen; look-ups by name, the layout switch, the defaults, the
// channel's two-dimensional add and Tag, and strip-chart bars picked in select mode.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "PlotObjectsFixture.h"
#include "TestWidget.h"
#include "controls/instrument/iPlotAnnotation.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotLimit.h"
#include "controls/instrument/iPlotTable.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/StdCtrls.h"

namespace {

using M = TiPlotMasterManager;
using P = TiPlotComponent;

// One kind of object: how the plot adds one that shows, its events, its Delete call, its
// RemoveAll call and the editor page that lists it (none for kinds without a page).
struct Kind {
    // The name labels each trace and picks the special cases: "label" keeps index 0 on a full
    // clear, and "data view" skips the comparison with the picture taken before the add.
    const char* name;
    // Adds an object that draws something and returns the index to remove.
    std::function<int(TObjectsPlot&)> add;
    // This is a pointer to the member of the master manager that returns this kind's list. The
    // test reads Count from it and calls Delete and Clear on it directly.
    TiPlotObjectOwnedManager& (M::*manager)();
    // This is a pointer to the plot's add event for the kind. It is null for the toolbar and the
    // label, and then no handlers are set and no events are checked.
    TiPlotObjectEvent P::*onAdd;
    TiPlotObjectEvent P::*onRemove;
    // Removes one object by index through the plot's own per-kind Delete method.
    std::function<void(TObjectsPlot&, int)> deleteCall;
    // Removes every object of the kind through the plot's per-kind RemoveAll method.
    std::function<void(TObjectsPlot&)> removeAll;
    // This name is passed to the editor's ListOf and prefixed to "RemoveButton", giving names such
    // as "ChannelRemoveButton". It is null when the editor has no page for the kind, and the
    // editor path is then skipped.
    const char* editorPage;
};

// The table is built once on first use and returned by reference. Its order is the order in which
// the test runs through the kinds.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"channel",
         [](TObjectsPlot& p) {
             const int i = p.AddChannel();
             // The channel gets two points so that a trace is drawn between them, and removing the
             // channel changes the screen.
             p.GetChannel(i)->AddXY(-30, -30);
             p.GetChannel(i)->AddXY(10, 10);
             return i;
         },
         &M::ChannelManager, &P::OnAddChannel, &P::OnRemoveChannel,
         [](TObjectsPlot& p, int i) { p.DeleteChannel(i); },
         [](TObjectsPlot& p) { p.RemoveAllChannels(); }, "Channel"},
        {"X axis", [](TObjectsPlot& p) { return p.AddXAxis(); }, &M::XAxisManager, &P::OnAddXAxis,
         &P::OnRemoveXAxis, [](TObjectsPlot& p, int i) { p.DeleteXAxis(i); },
         [](TObjectsPlot& p) { p.RemoveAllXAxes(); }, "XAxis"},
        {"Y axis", [](TObjectsPlot& p) { return p.AddYAxis(); }, &M::YAxisManager, &P::OnAddYAxis,
         &P::OnRemoveYAxis, [](TObjectsPlot& p, int i) { p.DeleteYAxis(i); },
         [](TObjectsPlot& p) { p.RemoveAllYAxes(); }, "YAxis"},
        {"data cursor",
         [](TObjectsPlot& p) {
             const int i = p.AddDataCursor();
             // The cursor is made visible and its pointer is moved to 30 so that it draws.
             p.GetDataCursor(i)->SetVisible(true);
             p.GetDataCursor(i)->SetPointer1Position(30);
             return i;
         },
         &M::DataCursorManager, &P::OnAddDataCursor, &P::OnRemoveDataCursor,
         [](TObjectsPlot& p, int i) { p.DeleteDataCursor(i); },
         [](TObjectsPlot& p) { p.RemoveAllDataCursors(); }, "DataCursor"},
        // A second data view draws nothing; the first, coloured, is the one that goes.
        {"data view",
         [](TObjectsPlot& p) {
             // The existing first view is given an opaque colour so that it shows. The function
             // returns 0, the coloured view, not the index of the view it adds.
             p.GetDataView(0)->SetBackgroundTransparent(false);
             p.GetDataView(0)->SetBackgroundColor(0x803000);
             p.AddDataView();
             return 0;
         },
         &M::DataViewManager, &P::OnAddDataView, &P::OnRemoveDataView,
         [](TObjectsPlot& p, int i) { p.DeleteDataView(i); },
         [](TObjectsPlot& p) { p.RemoveAllDataViews(); }, nullptr},
        {"legend", [](TObjectsPlot& p) { return p.AddLegend(); }, &M::LegendManager,
         &P::OnAddLegend, &P::OnRemoveLegend, [](TObjectsPlot& p, int i) { p.DeleteLegend(i); },
         [](TObjectsPlot& p) { p.RemoveAllLegends(); }, nullptr},
        {"limit",
         [](TObjectsPlot& p) {
             const int i = p.AddLimit();
             // The limit is a yellow band between -30 and -10 on Y, which gives it an area of
             // colour that shows.
             p.GetLimit(i)->SetStyle(iplsBandY);
             p.GetLimit(i)->SetLine1Position(-30);
             p.GetLimit(i)->SetLine2Position(-10);
             p.GetLimit(i)->SetColor(clYellow);
             return i;
         },
         &M::LimitManager, &P::OnAddLimit, &P::OnRemoveLimit,
         [](TObjectsPlot& p, int i) { p.DeleteLimit(i); },
         [](TObjectsPlot& p) { p.RemoveAllLimits(); }, "Limit"},
        {"table",
         [](TObjectsPlot& p) {
             const int i = p.AddTable();
             // The table gets one column, one row and one cell of text so that it has content to
             // draw.
             p.GetTable(i)->AddColumn("Band");
             p.GetTable(i)->AddRow();
             p.GetTable(i)->SetCellText(0, 0, "1");
             return i;
         },
         &M::TableManager, &P::OnAddTable, &P::OnRemoveTable,
         [](TObjectsPlot& p, int i) { p.DeleteTable(i); },
         [](TObjectsPlot& p) { p.RemoveAllTables(); }, "Table"},
        {"annotation",
         [](TObjectsPlot& p) {
             const int i = p.AddAnnotation();
             // The annotation is a 30 by 30 red rectangle at 50,50.
             p.GetAnnotation(i)->SetStyle(ipasRectangle);
             p.GetAnnotation(i)->SetBrushColor(clRed);
             p.GetAnnotation(i)->SetX(50);
             p.GetAnnotation(i)->SetY(50);
             p.GetAnnotation(i)->SetWidth(30);
             p.GetAnnotation(i)->SetHeight(30);
             return i;
         },
         &M::AnnotationManager, &P::OnAddAnnotation, &P::OnRemoveAnnotation,
         [](TObjectsPlot& p, int i) { p.DeleteAnnotation(i); },
         [](TObjectsPlot& p) { p.RemoveAllAnnotations(); }, nullptr},
        {"toolbar", [](TObjectsPlot& p) { return p.AddToolBar(); }, &M::ToolBarManager, nullptr,
         nullptr, [](TObjectsPlot& p, int i) { p.DeleteToolBar(i); },
         [](TObjectsPlot& p) { p.RemoveAllToolBars(); }, nullptr},
        {"label",
         [](TObjectsPlot& p) {
             const int i = p.AddLabel();
             // The new label gets a caption so that it draws text beside the title label.
             p.GetLabel(i)->SetCaption("Second");
             return i;
         },
         &M::LabelManager, nullptr, nullptr, [](TObjectsPlot& p, int i) { p.DeleteLabel(i); },
         [](TObjectsPlot& p) { p.RemoveAllLabels(); }, "Label"},
    };
    return kinds;
}

// The ways an object goes.
enum Path { kDelete, kManagerDelete, kManagerClear, kRemoveAll, kEditorRemove };
// Looks up the name by the enum's value, so the order of this array must match the order of Path.
const char* PathName(Path p) {
    static const char* names[] = {"Delete call", "manager's delete", "manager's clear",
                                  "RemoveAll call", "editor's Remove"};
    return names[p];
}

class PlotObjectLists : public PlotObjectsTest {
  protected:
    // What the screen shows of the plot now, after the paints asked for have run: the
    // window's backing store, not a fresh paint.
    QImage Screen() {
        // Three passes of the event loop let queued paints run before the grab. The grab copies
        // the top window at the plot's offset and size.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        QWidget* top = TestWidget(form.get())->window();
        const QPoint at = TestWidget(plot)->mapTo(top, QPoint(0, 0));
        return top->screen()
            ->grabWindow(top->winId(), at.x(), at.y(), plot->Width(), plot->Height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage Painted() {
        // Forces a paint now, so the picture shows the plot's current state rather than a pending
        // one.
        plot->InvalidateNow();
        return Screen();
    }
};

TEST_F(PlotObjectLists, EveryWayAnObjectGoesFiresItsEventAndLeavesTheScreen) {
    const Path kPaths[] = {kDelete, kManagerDelete, kManagerClear, kRemoveAll, kEditorRemove};
    for (const Kind& kind : Kinds()) {
        for (const Path path : kPaths) {
            if (path == kEditorRemove && !kind.editorPage) continue;
            SCOPED_TRACE(std::string(kind.name) + ", " + PathName(path));
            // Each kind and path pair starts from a new fixture, so counts, handlers and screen
            // state from one pair do not carry into the next.
            TearDown();
            SetUp();
            // Calls the kind's manager getter through the member pointer on the plot's master.
            TiPlotObjectOwnedManager& manager = (plot->Master().*kind.manager)();
            std::vector<int> added, removed;
            if (kind.onAdd) {
                // The handlers check that the plot is the sender and record each index in the
                // order the events fire.
                plot->*kind.onAdd = [&](TObject* s, int i) {
                    EXPECT_EQ(s, plot);
                    added.push_back(i);
                };
                plot->*kind.onRemove = [&](TObject* s, int i) {
                    EXPECT_EQ(s, plot);
                    removed.push_back(i);
                };
            }
            const QImage before = Painted();
            const int countBefore = manager.Count();
            const int index = kind.add(*plot);
            if (kind.onAdd) {
                // Adding fires the add event exactly once, with the index of the new last entry.
                EXPECT_EQ(added, std::vector<int>{manager.Count() - 1});
            }
            const QImage shown = Painted();
            // If the object changed nothing on the screen, the later check that it leaves the
            // screen would prove nothing, so this stops the pair.
            ASSERT_NE(shown, before) << "the object draws nothing to take away";
            const int countShown = manager.Count();

            // A repaint asked for through the frame-rate limit may run at once.
            clock.Advance(1000);
            // A single removal is expected to fire one event for the index that was added.
            std::vector<int> expectRemoved{index};
            switch (path) {
                case kDelete:
                    kind.deleteCall(*plot, index);
                    break;
                case kManagerDelete:
                    manager.Delete(index);
                    break;
                case kManagerClear:
                case kRemoveAll:
                    // Each goes last first, so each is still the last of its kind.
                    expectRemoved.clear();
                    // Lists the expected indices from last to first. The bound is 1 for the label,
                    // from the bool, so the title at 0 is kept, and 0 for other kinds. With the
                    // title plus one added label, countShown is 2 and the list is {1}.
                    for (int i = countShown - 1; i >= (kind.name == std::string("label")); --i)
                        expectRemoved.push_back(i);
                    // For the label, clearing is done by deleting from the end down to one entry,
                    // because DeleteLabel refuses index 0, as the title test below shows.
                    if (path == kRemoveAll)
                        kind.removeAll(*plot);
                    else if (kind.name == std::string("label"))
                        while (manager.Count() > 1) manager.Delete(manager.Count() - 1);
                    else
                        manager.Clear();
                    break;
                case kEditorRemove: {
                    // The editor is set to stay on top, and adding and removing objects is
                    // allowed, before the editor opens.
                    plot->SetEditorFormStyle(ipfsStayOnTop);
                    plot->SetUserCanAddRemoveChannels(true);
                    TiPlotEditorForm* editor = EditPlotProperties(plot);
                    ASSERT_NE(editor, nullptr);
                    TiComponentEditorListBox* list = editor->ListOf(kind.editorPage);
                    ASSERT_NE(list, nullptr);
                    // Selects the added object's row on the kind's page, then clicks that page's
                    // remove button.
                    list->SetItemIndex(index);
                    editor->Widget<TButton>(std::string(kind.editorPage) + "RemoveButton")->Click();
                    // Pictures of the editor, the plot after removal and the plot before removal
                    // are saved only when RV350_SHOTS names a directory.
                    if (const char* shots = std::getenv("RV350_SHOTS")) {
                        const std::string stem =
                            std::string(shots) + "/plot_remove_" + kind.editorPage;
                        TestWidget(editor)->window()->grab().save(
                            QString::fromStdString(stem + "_editor.png"));
                        Screen().save(QString::fromStdString(stem + "_plot.png"));
                        shown.save(QString::fromStdString(stem + "_before.png"));
                    }
                    break;
                }
            }
            if (kind.onAdd) {
                // The remove events must match the expected indices in order, for example highest
                // first on a clear.
                EXPECT_EQ(removed, expectRemoved);
            }
            const QImage after = Screen();
            // On every path the picture must differ from the one that showed the object.
            EXPECT_NE(after, shown);
            if (path == kDelete || path == kManagerDelete || path == kEditorRemove) {
                // The count must drop by exactly one from the count shown, since the expression
                // reduces to countShown - 1.
                EXPECT_EQ(manager.Count(), countBefore + (countShown - countBefore) - 1);
                // Removing view 0 leaves the added view, so for the data view the screen need not
                // match the picture taken before the add.
                if (kind.name != std::string("data view")) {
                    EXPECT_EQ(after, before);
                }
            }
            // What the screen shows is what a fresh paint draws.
            EXPECT_EQ(after, Painted());
        }
    }
}

TEST_F(PlotObjectLists, TheTitleLabelIsNeverDeleted) {
    // With a second label added, only index 0 is refused. The error text is compared exactly,
    // spelling included, and the count stays at 2.
    plot->AddLabel();
    EXPECT_EQ(ErrorOf([&] { plot->DeleteLabel(0); }),
              "Label Index 0 can not be Deleted (Resevered for Title)");
    EXPECT_EQ(plot->LabelCount(), 2);
    plot->SetTitleText("Still here");
    EXPECT_EQ(plot->TitleText(), "Still here");
    plot->AddLabel();
    // RemoveAllLabels keeps the title label, and with it the caption set through SetTitleText.
    plot->RemoveAllLabels();
    ASSERT_EQ(plot->LabelCount(), 1);
    EXPECT_EQ(plot->GetLabel(0)->Caption(), "Still here");
}

TEST_F(PlotObjectLists, ObjectsAreFoundByNameWithoutCaseOfAToZ) {
    plot->AddDataView();
    plot->AddDataCursor();
    plot->AddLegend();
    plot->AddToolBar();
    plot->AddLabel();
    // The second label is named "Notes" explicitly. The other kinds use the names their second
    // objects get when added.
    plot->GetLabel(1)->SetName("Notes");
    struct Case {
        const char* name;
        std::function<int(const std::string&)> index;
        std::function<TiPlotObject*(const std::string&)> object;
        std::function<TiPlotObject*(int)> at;
        const char* second;  // the second object's name, written in other case
    };
    TObjectsPlot& p = *plot;
    const Case kCases[] = {
        {"data view", [&](auto& n) { return p.GetDataViewIndexByName(n); },
         [&](auto& n) { return p.GetDataViewByName(n); }, [&](int i) { return p.GetDataView(i); },
         "DATA VIEW 2"},
        {"data cursor", [&](auto& n) { return p.GetDataCursorIndexByName(n); },
         [&](auto& n) { return p.GetDataCursorByName(n); },
         [&](int i) { return p.GetDataCursor(i); }, "cursor 2"},
        {"legend", [&](auto& n) { return p.GetLegendIndexByName(n); },
         [&](auto& n) { return p.GetLegendByName(n); }, [&](int i) { return p.GetLegend(i); },
         "LEGEND 2"},
        {"toolbar", [&](auto& n) { return p.GetToolBarIndexByName(n); },
         [&](auto& n) { return p.GetToolBarByName(n); }, [&](int i) { return p.GetToolBar(i); },
         "toolbar 2"},
        {"label", [&](auto& n) { return p.GetLabelIndexByName(n); },
         [&](auto& n) { return p.GetLabelByName(n); }, [&](int i) { return p.GetLabel(i); },
         "NOTES"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each look-up by a name in different case must find index 1, the same object that index
        // access returns. An unknown name gives -1 and a null pointer.
        EXPECT_EQ(c.index(c.second), 1);
        EXPECT_EQ(c.object(c.second), c.at(1));
        EXPECT_EQ(c.index("Nothing"), -1);
        EXPECT_EQ(c.object("Nothing"), nullptr);
    }
    // Only a to z fold: "Ä" and "ä" stay apart.
    plot->GetLabel(1)->SetName("Ärger");
    // "ÄRGER" is found because its only change from "Ärger" is in the letters a to z. "ärger"
    // changes the case of Ä, which is not folded, so it is not found.
    EXPECT_EQ(plot->GetLabelIndexByName("ärger"), -1);
    EXPECT_EQ(plot->GetLabelIndexByName("ÄRGER"), 1);
}

TEST_F(PlotObjectLists, AnObjectAddedWhileTheLayoutIsOffIsPlacedWhenItComesOn) {
    plot->DisableLayoutManager();
    const int i = plot->AddLabel();
    TiPlotLabel* label = plot->GetLabel(i);
    label->SetCaption("Late");
    const auto& sides = plot->Master().LayoutManager();
    // Searches all four side lists of the layout manager for the label's pointer.
    auto listed = [&] {
        for (auto* list :
             {&sides.TopList(), &sides.BottomList(), &sides.LeftList(), &sides.RightList()})
            for (auto* o : *list)
                if (o == label) return true;
        return false;
    };
    // While the layout manager is disabled, the new label is placed on no side.
    EXPECT_FALSE(listed());
    plot->EnableLayoutManager();
    EXPECT_TRUE(listed());
    // A refresh leaves the sides as they are.
    const auto top = sides.TopList();
    plot->RefreshLayoutManager();
    EXPECT_EQ(sides.TopList(), top);
    EXPECT_TRUE(sides.Enabled());
}

TEST_F(PlotObjectLists, GetNowIsTheLocalDateTime) {
    // Reading the local time before and after brackets GetNow, which must fall between the two
    // readings.
    const double before = LocalNowDateTime();
    const double now = TiPlotComponent::GetNow();
    const double after = LocalNowDateTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_GT(now, 45000);  // after 2023
}

TEST_F(PlotObjectLists, AnnotationsOnAChannelAreClippedToItsAxesFromTheStart) {
    // Clipping annotations is on both for the fixture's plot and for a plot built fresh.
    EXPECT_TRUE(plot->ClipAnnotationsToAxes());
    TiXYPlot fresh;
    EXPECT_TRUE(fresh.ClipAnnotationsToAxes());
    // The channel's X axis covers the left half of the data view (a second X axis keeps the
    // view whole); an annotation on the channel's axes reaching past its end stops there.
    TiPlotAxis* full = plot->GetXAxis(plot->AddXAxis());
    full->SetMinSpan(-40, 60);
    full->SetTrackingEnabled(false);
    X()->SetStopPercent(50);
    TiPlotAnnotation* a = plot->GetAnnotation(plot->AddAnnotation());
    a->SetStyle(ipasRectangle);
    // The annotation is placed on the channel's axes. Its rectangle starts at 10 and is 40 wide,
    // so it runs to 50, past the point at 20 that the test checks.
    a->SetReference(iprtChannel);
    a->SetChannelName(plot->GetChannel(0)->Name());
    a->SetX(10);
    a->SetY(-10);
    a->SetWidth(40);
    a->SetHeight(20);
    a->SetBrushColor(clRed);
    a->SetPenColor(clRed);
    Shot();
    const int y = Y()->PositionToPixels(-10);
    // A point at 15 lies inside both the rectangle and the channel's axis, so it is red. Five
    // pixels past 20, the test expects no red while clipping is on.
    EXPECT_EQ(Px(X()->PositionToPixels(15), y), clRed);
    EXPECT_NE(Px(X()->PositionToPixels(20) + 5, y), clRed);
    plot->SetClipAnnotationsToAxes(false);
    Shot();
    // With clipping off, the same pixel shows the rectangle.
    EXPECT_EQ(Px(X()->PositionToPixels(20) + 5, y), clRed);
}

TEST_F(PlotObjectLists, SwappingTheAxesRepaintsAtOnce) {
    Shot();
    const int before = plot->InvalidateCount();
    // Within the frame-rate limit's spacing: a throttled request would wait.
    plot->SetXYAxesReverse(true);
    // Swapping the axes invalidates exactly once, straight away, and what is on screen already
    // equals a fresh paint.
    EXPECT_EQ(plot->InvalidateCount(), before + 1);
    EXPECT_EQ(Screen(), Painted());
}

TEST(PlotChannelArrays, ATwoRowArrayAddsItsColumnsAsPoints) {
    TiXYPlot plot;
    TiXYPlotChannel& c = *plot.GetChannel(0);
    // Low bounds 1 and 5: the first row is X, the second Y, whatever the bounds.
    c.AddXYArray({{1, 5}, {2, 3}, {1, 2, 3, 10, 20, 30}});
    ASSERT_EQ(c.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.GetX(i), i + 1);
        EXPECT_EQ(c.GetY(i), 10 * (i + 1));
    }
    struct Case {
        TiDataArray data;
        const char* error;
    } const kCases[] = {
        {{{0}, {4}, {1, 2, 3, 4}}, "Array Must Be 2 Dimensional"},
        {{{0, 0}, {3, 2}, {1, 2, 3, 4, 5, 6}}, "Array First Dimension Must Be 2 Elements"},
        {{{0, 0}, {2, 3}, {1, 2, 3}}, "Array holds the wrong number of values"},
    };
    // The cases are: one dimension, a first dimension of 3, and a 2 by 3 shape holding only three
    // values. Each raises its message and adds no points, so the count stays at 3.
    for (const Case& k : kCases) {
        EXPECT_EQ(ErrorOf([&] { c.AddXYArray(k.data); }), k.error);
        EXPECT_EQ(c.Count(), 3);
    }
}

TEST(PlotChannelTag, KeepsWhatTheProgramPutsThere) {
    TiXYPlot plot;
    TiXYPlotChannel& c = *plot.GetChannel(0);
    EXPECT_TRUE(c.Tag().IsEmpty());
    // Each SetTag replaces the previous value. The tag then reads back as text, and later as an
    // integer.
    c.SetTag(TVariant::Text("left speaker"));
    EXPECT_EQ(c.Tag().AsString(), "left speaker");
    c.SetTag(TVariant(42));
    EXPECT_EQ(c.Tag().IntegerValue(), 42);
}

// A strip chart whose points draw bars and no markers: in select mode a click on a bar picks
// its point.
class StripChartBars : public InstrumentTestBase {
  protected:
    // Strip makes the protected MouseDown and MouseUp callable from the test and keeps TiPlot's
    // constructors.
    struct Strip : TiPlot {
        using TiComponent::MouseDown;
        using TiComponent::MouseUp;
        using TiPlot::TiPlot;
    };
    void SetUp() override {
        InstrumentTestBase::SetUp();
        form->SetBounds(40, 40, 460, 380);
        plot = Add<Strip>(0, 0, 440, 340);
        // Both axes are fixed at 0 to 10 with tracking off, so the pixel positions computed from
        // values hold.
        for (TiPlotAxis* a : {plot->GetXAxis(0), plot->GetYAxis(0)}) {
            a->SetMinSpan(0, 10);
            a->SetTrackingEnabled(false);
        }
        channel = plot->GetChannel(0);
        channel->SetBarEnabled(true);
        channel->SetBarWidth(1);
        channel->SetMarkersVisible(false);
        channel->SetTraceVisible(false);
        // The three points are (2.5,2), (5,4) and (7.5,6), each drawn as a bar one unit wide.
        for (int i = 1; i <= 3; ++i) channel->AddXY(2.5 * i, 2 * i);
        plot->InvalidateNow();
        Grab(plot);
    }
    Strip* plot = nullptr;
    TiPlotChannel* channel = nullptr;
};

TEST_F(StripChartBars, ABarIsPickedInSelectModeOnly) {
    std::vector<int> picked;
    // The handler records channel times 100 plus the index, and ignores negative indices, which
    // mean no point was hit.
    plot->OnMouseDownDataPoint = [&](TObject*, int ch, int index, TMouseButton, TShiftState, int,
                                     int) {
        if (index >= 0) picked.push_back(ch * 100 + index);
    };
    // Inside the second bar, below its top: no marker is there.
    const int x = plot->GetXAxis(0)->PositionToPixels(5);
    const int y = plot->GetYAxis(0)->PositionToPixels(1);
    TRect bar{};
    ASSERT_TRUE(channel->GetBarRect(1, bar));
    // The assertion confirms the point is inside the bar's rectangle, with the right and bottom
    // edges excluded.
    ASSERT_TRUE(x >= bar.Left && x < bar.Right && y >= bar.Top && y < bar.Bottom);
    plot->MouseDown(mbLeft, 0, x, y);
    plot->MouseUp(mbLeft, 0, x, y);
    // Outside select mode, a click on the bar picks nothing.
    EXPECT_TRUE(picked.empty());
    plot->SetSelectMode(true);
    plot->MouseDown(mbLeft, 0, x, y);
    plot->MouseUp(mbLeft, 0, x, y);
    EXPECT_EQ(picked, std::vector<int>{1});
    EXPECT_EQ(channel->SelectDataIndex(), 1);
    // Between bars nothing is picked.
    const int gap = plot->GetXAxis(0)->PositionToPixels(6.25);
    plot->MouseDown(mbLeft, 0, gap, y);
    plot->MouseUp(mbLeft, 0, gap, y);
    EXPECT_EQ(picked, std::vector<int>{1});
}

}  // namespace
