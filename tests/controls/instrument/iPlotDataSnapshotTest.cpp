// Loading points is all or nothing: a point refused part-way through a load (an X out of a
// strip chart's order, a log that cannot be written, the program's own handler) leaves the plot
// or channel exactly as it was, its points, statistics, scales, logs and update state; the
// editor's Load keeps the old data in memory, whatever file format the plot saves in.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "InstrumentFixture.h"
#include "PlotFileFixture.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataFiles.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iTypes.h"
#include "controls/instrument/iXYPlotChannel.h"

// Points print as numbers and their status, not as bytes.
void PrintTo(const TiFilePoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y
        << (p.Status == ipdpsNull    ? ", Null"
            : p.Status == ipdpsEmpty ? ", Empty"
                                     : "")
        << ")";
}

namespace {

// Null is tested before Empty, so a point flagged as both reports Empty. Any other point reports
// Valid.
std::vector<TiFilePoint> PointsOf(const TiPlotChannelCustom& c) {
    std::vector<TiFilePoint> out;
    for (int i = 0; i < c.Count(); ++i) {
        TiFilePoint p{c.GetX(i), c.GetY(i), ipdpsValid};
        if (c.GetNull(i)) p.Status = ipdpsNull;
        if (c.GetEmpty(i)) p.Status = ipdpsEmpty;
        out.push_back(p);
    }
    return out;
}

// The defaulted == compares every field, doubles exactly. One changed statistic, log count or
// start time is enough to fail a test.
struct ChannelState {
    std::vector<TiFilePoint> Points;
    int RunningCount;
    double XMin, XMax, YMin, YMax, YMean;
    bool Logging;
    int LogBufferCount;
    double ElapsedStartTime;
    bool operator==(const ChannelState&) const = default;
};

// The start time is read only from a strip chart, found by the dynamic_cast. Every other channel
// type records 0, so that field never differs for them.
ChannelState StateOf(const TiPlotChannelCustom& c) {
    const auto* strip = dynamic_cast<const TiPlotChannel*>(&c);
    return {PointsOf(c),        c.RunningCount(),
            c.RunningXMin(),    c.RunningXMax(),
            c.RunningYMin(),    c.RunningYMax(),
            c.RunningYMean(),   c.LoggingActive(),
            c.LogBufferCount(), strip ? strip->ElapsedStartTime() : 0};
}

// What a load must leave as it found it.
struct PlotState {
    // Channels are kept in index order, so a before/after comparison matches each channel with
    // itself.
    std::vector<ChannelState> Channels;
    std::vector<double> Scales;  // min and span of every X axis, then every Y axis
    bool Update, Logging;
    int LogBufferCount;
    std::string LastDataFileName;
    bool operator==(const PlotState&) const = default;
};

// X axes are pushed before Y axes, two values each. Two X and one Y axis give six Scales entries
// in a fixed order.
PlotState StateOf(const TiPlotComponent& plot) {
    PlotState s;
    for (int i = 0; i < plot.ChannelCount(); ++i)
        s.Channels.push_back(StateOf(*plot.GetChannelCustom(i)));
    for (int i = 0; i < plot.XAxisCount(); ++i)
        s.Scales.insert(s.Scales.end(), {plot.GetXAxis(i)->Min(), plot.GetXAxis(i)->Span()});
    for (int i = 0; i < plot.YAxisCount(); ++i)
        s.Scales.insert(s.Scales.end(), {plot.GetYAxis(i)->Min(), plot.GetYAxis(i)->Span()});
    s.Update = plot.UpdateActive();
    s.Logging = plot.LoggingActive();
    s.LogBufferCount = plot.LogBufferCount();
    s.LastDataFileName = plot.LastDataFileName();
    return s;
}

// Rows whose X goes back: a strip chart that keeps its points in order refuses the second.
constexpr char kBackwards[] = "(X)\tA(Y)\tB(Y)\r\n5\t10\t20\r\n4\t11\t21\r\n";

}  // namespace

// ---- the plot's data file ----

TEST(PlotDataLoad, APointRefusedPartWayLeavesThePlotAsItWas) {
    // Make builds a fresh plot inside the case's temporary directory. Error is a fragment expected
    // somewhere after the fixed "Error Loading Data - " prefix.
    struct Case {
        const char* Name;
        std::function<std::unique_ptr<TiPlotComponent>(const PlotTempDir&)> Make;
        const char* Error;
    };
    const Case cases[] = {
        {"a strip chart refuses an X out of order in the second channel",
         [](const PlotTempDir&) {
             auto plot = std::make_unique<TiPlot>();
             plot->AddChannel();
             // The first channel's start time is reset by its first point, and must come back.
             plot->GetChannel(0)->SetResetStartTimeOnFirstDataPoint(true);
             plot->GetChannel(0)->SetElapsedStartTime(2);
             // This channel holds X 0 and 1 and refuses any X that goes back. The file's second
             // row goes from X 5 to X 4, so the load fails part-way.
             TiPlotChannel& ordered = *plot->GetChannel(1);
             ordered.SetAllowOutOfOrderXValues(false);
             ordered.AddXY(0, 1);
             ordered.AddXY(1, 2);
             return std::unique_ptr<TiPlotComponent>(std::move(plot));
         },
         "New Data-Point X-Value is out of order"},
        {"the second channel's log can no longer be written",
         [](const PlotTempDir& dir) {
             auto plot = std::make_unique<TiXYPlot>();
             plot->AddChannel();
             plot->GetChannel(0)->AddXY(0, 1);
             // The log file is placed in a directory that is deleted before the load. Opening and
             // activating the log succeed, but any later write cannot reach the file.
             std::filesystem::create_directories(dir / "gone");
             TiXYPlotChannel& logged = *plot->GetChannel(1);
             logged.SetLogFileName(dir / "gone/b.log");
             logged.LogActivate(false);
             std::filesystem::remove_all(dir / "gone");
             return std::unique_ptr<TiPlotComponent>(std::move(plot));
         },
         "cannot be written"},
    };
    // Inside a caller's update bracket the plot stays in it; outside, it is left.
    for (const Case& c : cases)
        for (bool inUpdate : {false, true}) {
            // Each case runs twice, once outside and once inside a BeginUpdate bracket. The update
            // state then has to come back in both cases.
            SCOPED_TRACE(std::string(c.Name) + (inUpdate ? ", in an update bracket" : ""));
            PlotTempDir dir;
            WriteText(dir / "d.txt", kBackwards);
            std::unique_ptr<TiPlotComponent> plot = c.Make(dir);
            if (inUpdate) plot->BeginUpdate();
            int loaded = 0;
            // The after-load event is counted so the test can show it never fires for a refused
            // load.
            plot->OnAfterLoadData = [&](TObject*) { ++loaded; };
            // The snapshot is taken after the update bracket has been entered. The bracket is
            // therefore part of what must survive.
            const PlotState before = StateOf(*plot);
            const std::string error = ErrorOf([&] { plot->LoadDataFromFile(dir / "d.txt"); });
            // rfind starting at 0 returns 0 only when the message starts with the prefix.
            EXPECT_EQ(error.rfind("Error Loading Data - ", 0), 0u) << error;
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
            EXPECT_TRUE(StateOf(*plot) == before);
            // The points are compared again on their own. EXPECT_EQ on vectors prints each point
            // through PrintTo, which the bare == above does not.
            EXPECT_EQ(PointsOf(*plot->GetChannelCustom(0)), before.Channels[0].Points);
            EXPECT_EQ(loaded, 0);
        }
}

// Channel 0 logs each added point at once. When the load fails on channel 1, the row the load
// wrote to channel 0's log must be removed from the file.
TEST(PlotDataLoad, WhatAFailedLoadWroteToAChannelLogIsTakenBack) {
    PlotTempDir dir;
    TiPlot plot;
    plot.AddChannel();
    TiPlotChannel& logged = *plot.GetChannel(0);
    logged.SetLogFileName(dir / "a.log");
    logged.LogActivate(false);
    logged.AddXY(0, 1);
    // The log already holds one row before the load. This is what the file has to look like
    // afterwards.
    ASSERT_EQ(ReadText(dir / "a.log"), "0\t1\r\n");
    // Channel 1 refuses the file's backward second row, which makes the whole load fail.
    plot.GetChannel(1)->SetAllowOutOfOrderXValues(false);
    plot.GetChannel(1)->AddXY(0, 1);
    plot.GetChannel(1)->AddXY(1, 2);
    WriteText(dir / "d.txt", kBackwards);

    EXPECT_NE(ErrorOf([&] { plot.LoadDataFromFile(dir / "d.txt"); }), "");
    EXPECT_EQ(ReadText(dir / "a.log"), "0\t1\r\n");
    // The log must still be active and must append after the old row, not start over.
    ASSERT_TRUE(logged.LoggingActive());
    logged.AddXY(6, 7);
    EXPECT_EQ(ReadText(dir / "a.log"), "0\t1\r\n6\t7\r\n");
}

// A strip chart adds loaded and arrayed points as its own adds do: the order check and the
// start-time reset apply, and gaps keep their X.
TEST(PlotDataLoad, AStripChartAddsLoadedPointsThroughItsOwnAdds) {
    PlotTempDir dir;
    TiPlot plot;
    TiPlotChannel& c = *plot.GetChannel(0);
    c.SetAllowOutOfOrderXValues(false);
    c.SetResetStartTimeOnFirstDataPoint(true);
    c.SetElapsedStartTime(2);
    // The words Null and Empty in the Y column become status points with Y 0. Each keeps its own
    // X, 2 and 3.
    WriteText(dir / "d.txt", "A(X)\tA(Y)\r\n1\t2\r\n2\tNull\r\n3\tEmpty\r\n");
    plot.LoadDataFromFile(dir / "d.txt");
    EXPECT_EQ(PointsOf(c),
              (std::vector<TiFilePoint>{{1, 2}, {2, 0, ipdpsNull}, {3, 0, ipdpsEmpty}}));
    // The first loaded point resets the start time. It moves away from 2 just as a plain AddXY
    // would make it.
    EXPECT_NE(c.ElapsedStartTime(), 2);
    EXPECT_EQ(plot.LastDataFileName(), dir / "d.txt");
}

// Channel 1 holds X 0 and 3. Any array at X 2 goes back, so it must be refused before channel 0,
// which comes first, takes a value.
TEST(PlotDataLoad, AStripChartRefusesAnArrayOutOfOrderBeforeAnyChannelTakesIt) {
    TiPlot plot;
    plot.AddChannel();
    TiPlotChannel& ordered = *plot.GetChannel(1);
    ordered.SetAllowOutOfOrderXValues(false);
    ordered.AddXY(0, 1);
    ordered.AddXY(3, 2);
    struct Case {
        const char* Name;
        double X;
        TiDataArray Data;
    };
    const Case refused[] = {
        {"one value per channel", 2, {{0}, {2}, {7, 8}}},
        {"a gap", 2, {{0}, {2}, {7, 1.5e-301}}},
        {"samples per channel", -1, {{0, 0}, {2, 2}, {7, 8, 9, 10}}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ErrorOf([&] { plot.AddDataArray(c.X, c.Data); }),
                  "New Data-Point X-Value is out of order");
        // Channel 0 still has no points, so nothing was added before the refusal.
        EXPECT_EQ(plot.GetChannel(0)->Count(), 0);
        EXPECT_EQ(ordered.Count(), 2);
    }
    // X 4 is accepted. Channel 0 gets 7, and the ordered channel's value is stored as a null point
    // at X 4.
    plot.AddDataArray(4, {{0}, {2}, {7, 1.5e-301}});
    EXPECT_EQ(PointsOf(ordered), (std::vector<TiFilePoint>{{0, 1}, {3, 2}, {4, 0, ipdpsNull}}));
    EXPECT_EQ(PointsOf(*plot.GetChannel(0)), (std::vector<TiFilePoint>{{4, 7}}));
}

// ---- a channel's data file ----

TEST(PlotChannelDataLoad, AFailedLoadGivesTheChannelBackItsPointsAndItsLog) {
    // Arrange adds the condition that makes the load fail. Error is a fragment the message must
    // contain.
    struct Case {
        const char* Name;
        std::function<void(TiXYPlot&, const PlotTempDir&)> Arrange;
        const char* Error;
    };
    const Case cases[] = {
        {"the program refuses a point after the old ones were cleared",
         [](TiXYPlot& plot, const PlotTempDir&) {
             // The file's second row, Y 5000, stretches the Y span past 1000. The handler then
             // throws while the load is still running.
             plot.OnYAxisSpanChange = [](TObject*, int, double, double span) {
                 if (span > 1000) throw EiError("span refused");
             };
         },
         "span refused"},
        {"the buffered points can not be written to the log",
         [](TiXYPlot& plot, const PlotTempDir& dir) {
             std::filesystem::create_directories(dir / "gone");
             // AddXY(3, 4) stays in the log buffer. Once the directory is removed, flushing that
             // buffer during the load fails.
             StartBufferedLog(*plot.GetChannel(0), dir / "gone/c.log");
             plot.GetChannel(0)->AddXY(3, 4);
             std::filesystem::remove_all(dir / "gone");
         },
         "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlotTempDir dir;
        TiXYPlot plot;
        TiXYPlotChannel& channel = *plot.GetChannel(0);
        // One valid point and one null point give the restore a status flag to bring back, not
        // just values.
        channel.AddXY(1, 2);
        channel.AddStatusPoint(2, 0, ipdpsNull);
        c.Arrange(plot, dir);
        WriteText(dir / "c.txt", "1\t5\r\n2\t5000\r\n");
        const PlotState before = StateOf(plot);
        const std::string error = ErrorOf([&] { channel.LoadDataFromFile(dir / "c.txt", true); });
        EXPECT_NE(error.find(c.Error), std::string::npos) << error;
        EXPECT_TRUE(StateOf(plot) == before);
        EXPECT_EQ(PointsOf(channel), before.Channels[0].Points);
        // Logging is checked again on its own. A buffered log that could not flush must still be
        // in its old active state.
        EXPECT_EQ(channel.LoggingActive(), before.Channels[0].Logging);
    }
}

// Each store layout, growing or as a ring the load went round, comes back whole: its points,
// and for Compact Interval the interval the next point's X follows.
TEST(PlotChannelDataLoad, EveryStoreLayoutComesBackWhole) {
    PlotTempDir dir;
    // The third row, Y 5000, is refused after two rows have already replaced the old points.
    WriteText(dir / "c.txt", "4\t5\r\n6\t7\r\n8\t5000\r\n");
    for (TiPlotDataStyle style : {ipdsStandard, ipdsCompact, ipdsCompactInterval, ipdsFullFeature})
        for (int ring : {0, 2}) {
            SCOPED_TRACE(std::to_string(style) + " ring " + std::to_string(ring));
            TiXYPlot plot;
            TiXYPlotChannel& c = *plot.GetChannel(0);
            // Style and ring size are set before any point is added, so the store is built with
            // that layout from the start.
            c.SetDataStyle(style);
            c.SetRingBufferSize(ring);
            c.AddXY(0, 1);
            c.AddXY(2, 3);
            plot.OnYAxisSpanChange = [](TObject*, int, double, double span) {
                if (span > 1000) throw EiError("span refused");
            };
            const std::vector<TiFilePoint> before = PointsOf(c);
            EXPECT_EQ(ErrorOf([&] { c.LoadDataFromFile(dir / "c.txt", false); }), "span refused");
            EXPECT_EQ(PointsOf(c), before);
            EXPECT_EQ(c.DataStyle(), style);
            EXPECT_EQ(c.RingBufferSize(), ring);
            // The old points were X 0 and 2. A Compact Interval store works out the next X from
            // its interval, so X 4 at the end shows the interval of 2 was restored.
            c.AddXY(4, 5);
            EXPECT_EQ(c.GetX(c.Count() - 1), 4);
        }
}

// ---- the editor's Load ----

namespace {
// Load sets the named picker's file name and fires its OnChange, just as choosing a file in the
// editor does.
class PlotEditorDataLoadTest : public InstrumentTestBase {
  protected:
    void Load(const std::string& fileName, const char* pickerName = "ControlDataOpenPicker") {
        auto* picker = editor->Widget<TiComponentEditorOpenPicker>(pickerName);
        // ASSERT in a void helper only returns from Load. The calling test keeps running.
        ASSERT_NE(picker, nullptr);
        picker->FileName = fileName;
        picker->OnChange(picker);
    }
    TiXYPlot plot;
    TiPlotEditorForm* editor = nullptr;
};
}  // namespace

// A plot saving in Compact Interval cannot write a gap or 0.1 exactly: its data is kept aside
// as it is, not through a file, and the file events and names stay the loaded file's.
TEST_F(PlotEditorDataLoadTest, LoadReplacesTheDataOrPutsItBackExactly) {
    // Compact Interval is the plot's save format, yet a failed Load must still bring back 0.1 and
    // the null point exactly.
    PlotTempDir dir;
    plot.SetDataFileFormat(ipdffCompactInterval);
    TiXYPlotChannel& c = *plot.GetChannel(0);
    c.AddXY(0, 0.1);
    c.AddStatusPoint(1, 0, ipdpsNull);
    plot.SetLogFileName(dir / "plot.log");
    plot.SetLogBufferSize(10);
    plot.LogActivate(false);
    // With a buffer of 10, the array's row stays in memory. logHeader, read next, does not contain
    // it.
    plot.AddDataArray(3, {{0}, {1}, {4}});
    const std::string logHeader = ReadText(dir / "plot.log");
    int saved = 0, loaded = 0;
    plot.OnAfterSaveData = [&](TObject*) { ++saved; };
    plot.OnAfterLoadData = [&](TObject*) { ++loaded; };
    plot.SetEditorFormStyle(ipfsStayOnTop);
    editor = EditPlotProperties(&plot);
    ASSERT_NE(editor, nullptr);

    // "x" is not a number, so this file fails while it is being read. refused.txt fails later,
    // when its Y of 5000 meets the span handler.
    WriteText(dir / "bad.txt", "A(X)\tA(Y)\r\n1\tx\r\n");
    WriteText(dir / "refused.txt", "A(X)\tA(Y)\r\n1\t2\r\n2\t5000\r\n");
    plot.OnYAxisSpanChange = [](TObject*, int, double, double span) {
        if (span > 1000) throw EiError("span refused");
    };
    const PlotState before = StateOf(plot);
    for (const char* file : {"bad.txt", "refused.txt"}) {
        SCOPED_TRACE(file);
        Load(dir / file);
        EXPECT_NE(editor->LastError(), "");
        EXPECT_TRUE(StateOf(plot) == before);
        EXPECT_EQ(PointsOf(c), before.Channels[0].Points);
        // The log file is unchanged, so the buffered row was neither flushed nor lost by a refused
        // load.
        EXPECT_EQ(ReadText(dir / "plot.log"), logHeader);
    }
    // No save or load event fired. The old data was kept aside without ever being written to a
    // file.
    EXPECT_EQ(saved + loaded, 0);

    WriteText(dir / "good.txt", "A(X)\tA(Y)\r\n5\t6\r\n");
    Load(dir / "good.txt");
    EXPECT_EQ(editor->LastError(), "");
    EXPECT_EQ(PointsOf(c), (std::vector<TiFilePoint>{{5, 6}}));
    EXPECT_EQ(plot.LastDataFileName(), dir / "good.txt");
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(loaded, 1);
    // Clearing the data stopped the log, which took the row it still held.
    EXPECT_FALSE(plot.LoggingActive());
    // The file grew, so the buffered row was written when logging stopped.
    EXPECT_GT(ReadText(dir / "plot.log").size(), logHeader.size());
}

// The Channels page loads into the selected channel in place of its points.
TEST_F(PlotEditorDataLoadTest, TheChannelPagesLoadKeepsThePointsWhenOneIsRefused) {
    PlotTempDir dir;
    TiXYPlotChannel& c = *plot.GetChannel(0);
    c.AddXY(0, 0.1);
    c.AddStatusPoint(1, 0, ipdpsNull);
    plot.SetEditorFormStyle(ipfsStayOnTop);
    editor = EditPlotProperties(&plot);
    ASSERT_NE(editor, nullptr);
    plot.OnYAxisSpanChange = [](TObject*, int, double, double span) {
        if (span > 1000) throw EiError("span refused");
    };
    // A channel file has no header row: each line is just X and Y.
    WriteText(dir / "refused.txt", "1\t2\r\n2\t5000\r\n");
    const PlotState before = StateOf(plot);
    Load(dir / "refused.txt", "ChannelDataOpenPicker");
    // The handler's own message reaches the editor unchanged, with no prefix.
    EXPECT_EQ(editor->LastError(), "span refused");
    EXPECT_TRUE(StateOf(plot) == before);
    EXPECT_EQ(PointsOf(c), before.Channels[0].Points);

    WriteText(dir / "good.txt", "1\t2\r\n2\tNull\r\n");
    Load(dir / "good.txt", "ChannelDataOpenPicker");
    EXPECT_EQ(editor->LastError(), "");
    EXPECT_EQ(PointsOf(c), (std::vector<TiFilePoint>{{1, 2}, {2, 0, ipdpsNull}}));
}
