// The plot's and its channels' files and logs: each format's exact bytes, round trips, the
// checks that refuse a bad file whole (leaving the plot or channel as it was), and logs that
// write what was added even after a ring dropped it.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "CommaLocale.h"
#include "FileSizeLimit.h"
#include "InstrumentFixture.h"
#include "MemoryMaps.h"
#include "PlotFileFixture.h"
#include "controls/instrument/iPlotAnnotation.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataFiles.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotPropertyFiles.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iPropText.h"
#include "controls/instrument/iTypes.h"
#include "controls/instrument/iXYPlotChannel.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

std::string Singles(std::initializer_list<float> values) {
    std::string out;
    for (float f : values) out.append(reinterpret_cast<const char*>(&f), 4);
    return out;
}

std::vector<TiFilePoint> PointsOf(TiPlotChannelCustom& c) {
    std::vector<TiFilePoint> out;
    for (int i = 0; i < c.Count(); ++i) {
        TiFilePoint p{c.GetX(i), c.GetY(i), ipdpsValid};
        // A gap or a placeholder carries no value.
        if (c.GetNull(i)) p = {p.X, 0, ipdpsNull};
        if (c.GetEmpty(i)) p = {p.X, 0, ipdpsEmpty};
        out.push_back(p);
    }
    return out;
}

// ---- a channel's files ----

TEST(PlotChannelFiles, DataFileWritesNullAndLeavesEmptyOutAndReadsBack) {
    PlotTempDir dir;
    TiXYPlot plot;
    TiXYPlotChannel& c = *plot.GetChannel(0);
    c.AddXY(1, 2);
    c.AddStatusPoint(3, 0, ipdpsNull);
    c.AddStatusPoint(4, 0, ipdpsEmpty);
    c.AddXY(5, 6.5);
    c.SaveDataToFile(dir / "c.txt");
    EXPECT_EQ(ReadText(dir / "c.txt"), "1\t2\r\n3\tNull\r\n5\t6.5\r\n");
    TiXYPlotChannel& d = *plot.GetChannel(plot.AddChannel());
    d.LoadDataFromFile(dir / "c.txt", true);
    const std::vector<TiFilePoint> want{
        {1, 2, ipdpsValid}, {3, 0, ipdpsNull}, {5, 6.5, ipdpsValid}};
    EXPECT_EQ(PointsOf(d), want);

    WriteText(dir / "bad.txt", "1\t2\r\n2\tabc\r\n");
    EXPECT_EQ(ErrorOf([&] { d.LoadDataFromFile(dir / "bad.txt", true); }),
              (dir / "bad.txt") + ": line 2: expected a number or \"Null\" for Y, not \"abc\"");
    EXPECT_EQ(PointsOf(d), want);
    // A field of a megabyte is quoted by its start.
    WriteText(dir / "bad.txt", "1\t2\r\n2\t" + std::string(1 << 20, '7') + "x\r\n");
    EXPECT_EQ(ErrorOf([&] { d.LoadDataFromFile(dir / "bad.txt", true); }),
              (dir / "bad.txt") + ": line 2: expected a number or \"Null\" for Y, not \"" +
                  std::string(60, '7') + "...\"");
    EXPECT_EQ(PointsOf(d), want);
}

// A channel's log a crash cut off inside its last line: a last line without its line end that
// does not read as a row is passed over, and the whole rows before it load. One that reads
// loads (a reader cannot tell a cut value); a bad line anywhere else, or one with its line end
// (a CR alone ends a line), refuses the file and leaves the channel as it was.
TEST(PlotChannelFiles, ALastLineCutOffWithoutItsLineEndIsPassedOver) {
    const std::string rows = "1\t2\r\n5\t6.5\r\n";
    const std::vector<TiFilePoint> whole{{1, 2}, {5, 6.5}};
    struct Case {
        const char* name;
        std::string text;
        std::vector<TiFilePoint> points;  // when it loads
        int errorLine = 0;
        std::string error = "";
    } const kCases[] = {
        {"cut after X and its separator", rows + "13\t", whole},
        {"cut after X", rows + "13", whole},
        {"cut inside X", rows + "1", whole},
        {"cut inside Null", rows + "13\tNu", whole},
        {"cut after X, comma separated", "1,2\r\n5,6.5\r\n13,", whole},
        {"cut inside the only line", "13\t", {}},
        {"a last line that reads", rows + "13\t3.1", {{1, 2}, {5, 6.5}, {13, 3.1}}},
        // A value that is no finite number reads back as its word was written.
        {"values that are no finite number",
         "1\tINF\r\n2\t-INF\r\n3\tNAN\r\nINF\t4\r\nNAN\tNull\r\n-INF\t-INF",
         {{1, kInf}, {2, -kInf}, {3, kNan}, {kInf, 4}, {kNan, 0, ipdpsNull}, {-kInf, -kInf}}},
        {"cut inside -INF", rows + "13\t-IN", whole},
        {"infinity spelled otherwise than written",
         rows + "13\tinf\r\n",
         {},
         3,
         "expected a number or \"Null\" for Y, not \"inf\""},
        {"no number spelled otherwise than written",
         "1\t2\r\nNaN\t2\r\n",
         {},
         2,
         "expected a number for X, not \"NaN\""},
        {"a plus before INF",
         rows + "1\t+INF\r\n",
         {},
         3,
         "expected a number or \"Null\" for Y, not \"+INF\""},
        {"a bad line before the last",
         "1\t2\r\n13\t\r\n5\t6.5",
         {},
         2,
         "expected a number or \"Null\" for Y, not \"\""},
        {"a bad X before the last",
         "1\t2\r\n1x\t2\r\n5\t6.5",
         {},
         2,
         "expected a number for X, not \"1x\""},
        {"a bad last line with its line end",
         rows + "13\t\r\n",
         {},
         3,
         "expected a number or \"Null\" for Y, not \"\""},
        {"a bad last line ended by a CR",
         rows + "13\tNu\r",
         {},
         3,
         "expected a number or \"Null\" for Y, not \"Nu\""},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        PlotTempDir dir;
        TiXYPlot plot;
        TiXYPlotChannel& c = *plot.GetChannel(0);
        c.AddXY(-1, -2);
        const std::vector<TiFilePoint> before = PointsOf(c);
        WriteText(dir / "log.txt", k.text);
        const std::string error = ErrorOf([&] { c.LoadDataFromFile(dir / "log.txt", true); });
        if (k.errorLine == 0) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(PointsOf(c), k.points);
        } else {
            EXPECT_EQ(error,
                      (dir / "log.txt") + ": line " + std::to_string(k.errorLine) + ": " + k.error);
            EXPECT_EQ(PointsOf(c), before);
        }
        // Bytes held whole read as a file read a piece at a time does.
        const TiDataFileContents f = ParseChannelDataFile(Bytes(k.text));
        EXPECT_EQ(f.Line, k.errorLine);
        EXPECT_EQ(f.Error, k.error);
        if (k.errorLine == 0) EXPECT_EQ(f.Channels, std::vector<TiFileChannel>{k.points});
    }
    // A torn line past the most points a file may hold adds no point, so it is not one too many.
    const TiDataFileContents full = ParseChannelDataFile(Bytes(rows + "13\t"), 2);
    EXPECT_EQ(full.Error, "");
    EXPECT_EQ(full.Channels, std::vector<TiFileChannel>{whole});
    EXPECT_EQ(ParseChannelDataFile(Bytes(rows + "13\t3.1"), 2).Error, TooManyPointsText(2));
}

TEST(PlotChannelFiles, SettingsRoundTripAndABadValueChangesNothing) {
    PlotTempDir dir;
    TiXYPlot plot;
    TiXYPlotChannel& c = *plot.GetChannel(0);
    c.SetTitleText("Knee #13 one\r\ntwo");
    c.SetColor(0x123456);
    c.SetTraceLineWidth(3);
    c.SetDataStyle(ipdsCompact);
    c.SavePropertiesToFile(dir / "c.cfg");
    const std::string text = ReadText(dir / "c.cfg");
    EXPECT_EQ(text.rfind("File Type = Plot Channel Config\r\n", 0), 0u);
    EXPECT_NE(text.find("Channel.TitleText = Knee #3513 one#13#10two\r\n"), std::string::npos);

    TiXYPlotChannel& d = *plot.GetChannel(plot.AddChannel());
    d.LoadPropertiesFromFile(dir / "c.cfg");
    EXPECT_EQ(d.TitleText(), c.TitleText());
    EXPECT_EQ(d.Color(), 0x123456);
    EXPECT_EQ(d.TraceLineWidth(), 3);
    EXPECT_EQ(d.DataStyle(), ipdsCompact);

    struct Case {
        const char* name;
        std::string file;
        std::string error;
    } const kCases[] = {
        {"style out of range",
         "File Type = Plot Channel Config\r\nChannel.Color = 255\r\nChannel.DataStyle = 9\r\n",
         "line 3: DataStyle: expected a value from 0 to 3"},
        {"boolean", "File Type = Plot Channel Config\r\nChannel.TraceVisible = 2\r\n",
         "line 2: TraceVisible: expected 0 or 1"},
        {"unknown key", "File Type = Plot Channel Config\r\nChannel.Colour = 1\r\n",
         "line 2: unknown property \"Colour\""},
        {"no file type", "Channel.Color = 1\r\n",
         "Incompatible Plot Channel Configuration File Type"},
        {"float", "File Type = plot channel config\r\nChannel.TraceLineWidth = 1.5\r\n",
         "line 2: TraceLineWidth: expected a whole number, not \"1.5\""},
    };
    for (const Case& k : kCases) {
        WriteText(dir / "bad.cfg", k.file);
        EXPECT_EQ(ErrorOf([&] { d.LoadPropertiesFromFile(dir / "bad.cfg"); }),
                  "Error Loading Properties - " + (dir / "bad.cfg") + ": " + k.error)
            << k.name;
        EXPECT_EQ(d.Color(), 0x123456) << k.name;
        EXPECT_EQ(d.DataStyle(), ipdsCompact) << k.name;
        d.AddXY(1, 1);  // the store is still there
    }
}

// What a channel shows of its store: style, ring, capacity and every point as it reads.
std::string StoreStateOf(TiPlotChannelCustom& c) {
    std::string out = "style " + std::to_string(c.DataStyle()) + " ring " +
                      std::to_string(c.RingBufferSize()) + " bytes " +
                      std::to_string(c.MemoryUsed()) + (c.RingShape().Wrapped ? " wrapped" : "");
    for (const TiFilePoint& p : PointsOf(c))
        out += " (" + std::to_string(p.X) + "," + std::to_string(p.Y) + "," +
               std::to_string(p.Status) + ")";
    return out;
}

// A settings file's ring and style lines make the store once and resize it once; the channel
// ends as applying the lines one at a time leaves it, whatever it held before, and goes on
// alike when points come.
TEST(PlotChannelFiles, RingAndStyleLinesLeaveTheChannelAsOneLineAtATime) {
    struct Start {
        const char* what;
        TiPlotDataStyle style;
        int ring, adds;
    } const kStarts[] = {
        {"new", ipdsStandard, 0, 0},
        {"growing, with gaps", ipdsStandard, 0, 9},
        {"wrapped compact interval ring", ipdsCompactInterval, 4, 7},
        {"full ring not yet full", ipdsFullFeature, 6, 3},
    };
    const std::vector<std::vector<std::string>> kFiles = {
        // The ring the style change keeps is the one the lines left: off, so none.
        {"RingBufferSize = 5", "RingBufferSize = 0", "DataStyle = 1"},
        {"DataStyle = 1", "RingBufferSize = 100000", "RingBufferSize = 1",
         "RingBufferSize = 100000", "RingBufferSize = 1"},
        {"RingBufferSize = 3", "Color = 255", "RingBufferSize = 2", "RingBufferSize = 0"},
        {"RingBufferSize = 8", "DataStyle = 3", "RingBufferSize = 2", "DataStyle = 2",
         "RingBufferSize = 6"},
        {"RingBufferSize = 8", "DataStyle = 2", "DataStyle = 0"},
        {"DataStyle = 2", "RingBufferSize = 4", "DataStyle = 2", "RingBufferSize = 2"},
        {"RingBufferSize = 0"},
        {"RingBufferSize = 2", "RingBufferSize = 12", "TraceLineWidth = 3"},
        {"RingBufferSize = 7", "RingBufferSize = 5", "RingBufferSize = 9", "RingBufferSize = 4"},
    };
    for (const Start& start : kStarts) {
        for (const auto& file : kFiles) {
            std::string text = "File Type = Plot Channel Config\r\n";
            std::vector<TiPropertyLine> lines;
            for (const std::string& l : file) {
                text += "Channel." + l + "\r\n";
                const size_t eq = l.find(" = ");
                lines.push_back({int(lines.size()) + 2, l.substr(0, eq), l.substr(eq + 3)});
            }
            SCOPED_TRACE(std::string(start.what) + ": " + text);
            TiXYPlot plot;
            TiXYPlotChannel& loaded = *plot.GetChannel(0);
            TiXYPlotChannel& each = *plot.GetChannel(plot.AddChannel());
            for (TiXYPlotChannel* c : {&loaded, &each}) {
                c->SetColor(0x808080);
                c->SetDataStyle(start.style);
                c->SetRingBufferSize(start.ring);
                for (int i = 1; i <= start.adds; ++i) {
                    c->AddXY(i * 2.5, i * 0.25);
                    if (i % 4 == 0) c->AddNull();
                }
            }
            const std::vector<uint8_t> bytes(text.begin(), text.end());
            loaded.LoadPropertiesFromBytes(bytes, "file");
            for (const TiPropertyLine& l : lines) ApplyPropertyLines(PropObjectOf(&each), {l});
            EXPECT_EQ(StoreStateOf(loaded), StoreStateOf(each));
            EXPECT_EQ(loaded.Color(), each.Color());
            EXPECT_EQ(loaded.TraceLineWidth(), each.TraceLineWidth());
            for (int i = 0; i < 5; ++i) {
                loaded.AddXY(50 + i * 2.5, i);
                each.AddXY(50 + i * 2.5, i);
            }
            EXPECT_EQ(StoreStateOf(loaded), StoreStateOf(each));
        }
    }
}

TEST(PlotChannelFiles, ARingOfThreeWithALogBufferOfTenLogsEveryAddedValue) {
    PlotTempDir dir;
    TiXYPlot plot;
    TiXYPlotChannel& c = *plot.GetChannel(0);
    c.SetRingBufferSize(3);
    c.SetLogBufferSize(10);
    c.SetLogFileName(dir / "log.txt");
    c.LogActivate(false);
    std::string want;
    for (int i = 0; i < 9; ++i) {
        c.AddXY(i, i * 10);
        want += std::to_string(i) + "\t" + std::to_string(i * 10) + "\r\n";
    }
    EXPECT_EQ(ReadText(dir / "log.txt"), "");
    c.AddStatusPoint(9, 0, ipdpsNull);
    want += "9\tNull\r\n";
    EXPECT_EQ(ReadText(dir / "log.txt"), want);
    c.AddXY(10, 1);
    c.LogDeactivate();
    EXPECT_EQ(ReadText(dir / "log.txt"), want + "10\t1\r\n");
    EXPECT_EQ(ErrorOf([&] { c.LogDeactivate(); }), "Logging not Active");
}

TEST(PlotChannelFiles, AppendingKeepsWhatTheLogHeld) {
    PlotTempDir dir;
    TiXYPlot plot;
    TiXYPlotChannel& c = *plot.GetChannel(0);
    EXPECT_EQ(ErrorOf([&] { c.LogActivate(false); }), "Log File Name not Defined");
    c.SetLogFileName(dir / "log.txt");
    WriteText(dir / "log.txt", "1\t2\r\n");
    c.LogActivate(true);
    EXPECT_EQ(ErrorOf([&] { c.LogActivate(true); }), "Logging Already Active");
    c.AddXY(3, 4);
    c.LogDeactivate();
    EXPECT_EQ(ReadText(dir / "log.txt"), "1\t2\r\n3\t4\r\n");
}

// A channel's log a crash cut short, then appended to: every whole row loads, and every row
// appended after it. A row has only X and Y, so a last row that lost any of its text goes
// whole; one that lost only its LF still ends at its CR and stays. A log holding only part of
// its first row starts afresh. A channel's log has no header, so only what can be the start of
// a row the channel wrote goes: after a whole row or as all the file holds, no longer than a
// row, and of the characters a row is written with. A file is a channel log only when its first
// line is a row too: any other file named as the log is refused and keeps every byte, whatever
// its end. A log goes on in the separator its rows hold, whatever the plot's was set to between
// its runs or while it runs, so every row loads.
TEST(PlotChannelFiles, ALogCutShortTakesAppendsAndLoadsItsWholeRows) {
    // The start and end of a PNG picture: its last line is binary, with no line end.
    using namespace std::string_literals;
    const std::string png =
        "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10IDAT\x78\x9c\0\0\0\0IEND\xae\x42`\x82"s;
    const std::string note = "Mic 1 notes\r\nGain 12 dB, keep this line";
    const std::string table = "Time,Value\r\n0,1.5\r\n1,2.5";
    const char* notEnd = "does not end as a channel log";
    const char* notStart = "does not start as a channel log";
    // When the plot's separator changes: before the log goes on, or once it has.
    enum Switch { kNever, kBetweenRuns, kWhileLogging };
    struct Case {
        const char* name;
        int rows;  // rows logged before the cut
        int lost;  // bytes the log loses from its end
        bool comma = false;
        std::optional<std::string> file = std::nullopt;  // named as the log instead of rows
        size_t keeps = 0;               // the file's bytes before the rows appended to it
        const char* refusal = nullptr;  // why the file is no channel log to append to
        Switch switches = kNever;       // the plot's separator changes
        const char* appends = "\t";     // the separator of the rows appended to the file
    } const kCases[] = {
        {"nothing lost", 4, 0},
        {"the LF lost", 4, 1},
        {"the line end lost", 4, 2},
        {"cut inside the last row's Y", 4, 4},
        {"cut after the last row's separator", 4, 7},
        {"cut just before the last row's separator", 4, 8},
        {"cut inside the last row's X", 4, 9},
        {"cut inside the last row's Y, comma separated", 4, 4, true},
        {"cut inside the only row's Y", 1, 4},
        {"cut inside the only row's X", 1, 9},
        {"an empty file", 0, 0, false, "", 0},
        {"a file of a torn row only", 0, 0, false, "13\t4.1", 0},
        {"a torn Null after a whole row", 0, 0, false, "1\t2.5E-7\r\n-3\tNu", 10},
        {"a picture", 0, 0, false, png, 0, notEnd},
        {"a note whose last line has no line end", 0, 0, false, note, 0, notEnd},
        {"a file with no line break", 0, 0, false, "Gain 12 dB", 0, notEnd},
        {"a number after a line that is no row", 0, 0, false, "Mic 1 notes\r\n12", 0, notEnd},
        {"a number longer than a row after a row", 0, 0, false, "1\t2\r\n" + std::string(50, '7'),
         0, notEnd},
        {"a torn row after a blank line", 0, 0, false, "1\t2\r\n\r\n13\t4", 0, notEnd},
        // Its last lines read as rows, its first does not.
        {"a headed table", 0, 0, false, table, 0, notStart},
        {"a headed table that ends with its line end", 0, 0, false, table + "\r\n", 0, notStart},
        {"a headed table torn in its last row", 0, 0, false, table.substr(0, 20), 0, notStart},
        // Its first line reads as a row, its last does not: a file ending with a line end is
        // known by its last line too.
        {"rows, then a total", 0, 0, false, "0,1.5\r\n1,2.5\r\nTotal,4 kg\r\n", 0, notEnd},
        {"rows, then a note that lost its LF", 0, 0, false, "0,1.5\r\n1,2.5\r\nMic 1\r", 0, notEnd},
        {"rows, then a blank line", 0, 0, false, "0,1.5\r\n1,2.5\r\n\r\n", 0, notEnd},
        {"a note whose last line is whole", 0, 0, false, "Mic 1 notes\r\n", 0, notEnd},
        {"a first line longer than a row", 0, 0, false, std::string(50, '7') + "\t2\r\n1\t2\r\n", 0,
         notStart},
        {"a blank first line", 0, 0, false, "\r\n1\t2\r\n", 0, notStart},
        // A log goes on in its own separator, the plot's set to the other.
        {"a comma log, the plot on tabs", 0, 0, false, "1,2.5\r\n3,Null", 7, nullptr, kNever, ","},
        {"a tab log, the plot on commas", 0, 0, true, "1\t2.5\r\n", 7, nullptr, kNever, "\t"},
        {"tabs, then commas", 4, 0, false, std::nullopt, 0, nullptr, kBetweenRuns},
        {"commas, then tabs", 4, 0, true, std::nullopt, 0, nullptr, kBetweenRuns},
        {"tabs cut inside the last row's Y, then commas", 4, 4, false, std::nullopt, 0, nullptr,
         kBetweenRuns},
        {"commas cut inside the last row's Y, then tabs", 4, 4, true, std::nullopt, 0, nullptr,
         kBetweenRuns},
        {"tabs, the plot on commas while it runs", 4, 0, false, std::nullopt, 0, nullptr,
         kWhileLogging},
        {"commas, the plot on tabs while it runs", 4, 0, true, std::nullopt, 0, nullptr,
         kWhileLogging},
        {"a torn first row, then commas", 1, 4, false, std::nullopt, 0, nullptr, kBetweenRuns},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        PlotTempDir dir;
        TiXYPlot plot;
        if (k.comma) plot.SetDataFileColumnSeparator(ipdfcsComma);
        TiXYPlotChannel& c = *plot.GetChannel(0);
        c.SetLogFileName(dir / "log.txt");
        if (k.file) {
            WriteText(dir / "log.txt", *k.file);
            const std::string error = ErrorOf([&] { c.LogActivate(true); });
            if (k.refusal) {
                EXPECT_EQ(error, (dir / "log.txt") + ": " + k.refusal + "; not appended to");
                EXPECT_FALSE(c.LoggingActive());
                EXPECT_EQ(ReadText(dir / "log.txt"), *k.file);
                continue;
            }
            ASSERT_EQ(error, "");
            c.AddXY(10, 0.125);
            c.AddXY(11, 1.125);
            c.LogDeactivate();
            EXPECT_EQ(ReadText(dir / "log.txt"), k.file->substr(0, k.keeps) + "10" + k.appends +
                                                     "0.125\r\n11" + k.appends + "1.125\r\n");
            continue;
        }
        auto switchSeparator = [&] {
            plot.SetDataFileColumnSeparator(k.comma ? ipdfcsTab : ipdfcsComma);
        };
        c.LogActivate(false);
        // Rows of the same length: "13\t3.125\r\n".
        for (int r = 0; r < k.rows; ++r) c.AddXY(10 + r, r + 0.125);
        c.LogDeactivate();
        const std::string log = ReadText(dir / "log.txt");
        WriteText(dir / "log.txt", log.substr(0, log.size() - size_t(k.lost)));
        if (k.switches == kBetweenRuns) switchSeparator();
        c.LogActivate(true);
        if (k.switches == kWhileLogging) switchSeparator();
        for (int r = k.rows; r < k.rows + 3; ++r) c.AddXY(10 + r, r + 0.125);
        c.LogDeactivate();
        std::vector<TiFilePoint> want = PointsOf(c);
        if (k.lost > 1) want.erase(want.begin() + (k.rows - 1));
        TiXYPlot back;
        TiXYPlotChannel& loaded = *back.GetChannel(0);
        EXPECT_EQ(ErrorOf([&] { loaded.LoadDataFromFile(dir / "log.txt", true); }), "");
        EXPECT_EQ(PointsOf(loaded), want);
    }
}

// A log the channel wrote, cut at any byte and gone on with after the plot's separator changed:
// every row whose bytes were all written loads (one that lost only its LF still ends at its CR),
// then every row logged after, in one separator.
TEST(PlotChannelFiles, ALogCutAtAnyByteGoesOnInItsOwnSeparator) {
    PlotTempDir dir;
    const std::vector<TiFilePoint> logged = {
        {1, 2.5}, {-3, 0, ipdpsNull}, {1.5e-7, -1e20}, {1e6, 0.125}};
    const std::vector<TiFilePoint> after = {{7, 8.5}, {9, 0, ipdpsNull}};
    for (const bool comma : {false, true}) {
        TiXYPlot plot;
        TiXYPlotChannel& c = *plot.GetChannel(0);
        c.SetLogFileName(dir / "log.txt");
        auto log = [&](const std::vector<TiFilePoint>& points) {
            for (const TiFilePoint& p : points) c.AddStatusPoint(p.X, p.Y, p.Status);
        };
        plot.SetDataFileColumnSeparator(comma ? ipdfcsComma : ipdfcsTab);
        c.LogActivate(false);
        log(logged);
        c.LogDeactivate();
        const std::string full = ReadText(dir / "log.txt");
        plot.SetDataFileColumnSeparator(comma ? ipdfcsTab : ipdfcsComma);
        for (size_t length = 0; length <= full.size(); ++length) {
            SCOPED_TRACE((comma ? "commas, cut to " : "tabs, cut to ") + std::to_string(length));
            WriteText(dir / "log.txt", full.substr(0, length));
            ASSERT_EQ(ErrorOf([&] { c.LogActivate(true); }), "");
            log(after);
            c.LogDeactivate();
            std::vector<TiFilePoint> want;
            for (size_t at = 0, k = 0; (at = full.find('\r', at)) < length; ++at, ++k)
                want.push_back(logged[k]);
            want.insert(want.end(), after.begin(), after.end());
            TiXYPlot back;
            TiXYPlotChannel& loaded = *back.GetChannel(0);
            ASSERT_EQ(ErrorOf([&] { loaded.LoadDataFromFile(dir / "log.txt", true); }), "");
            EXPECT_EQ(PointsOf(loaded), want);
        }
    }
}

// Restarting a log at the same path: the rows of the last run are in the file when it stops;
// the new run empties it, unless a handler the program set answers no, which keeps the file
// and says so. The plot's log and a channel's log follow the same rule.
TEST(PlotDataLog, RestartingEmptiesTheLogUnlessAHandlerAnswersNo) {
    enum Handler { kNone, kYes, kNo };
    struct Case {
        bool channel;
        Handler handler;
        bool emptied;
    } const kCases[] = {{false, kNone, true}, {false, kYes, true}, {false, kNo, false},
                        {true, kNone, true},  {true, kYes, true},  {true, kNo, false}};
    for (const Case& k : kCases) {
        SCOPED_TRACE(std::string(k.channel ? "channel" : "plot") + " handler " +
                     std::to_string(k.handler));
        PlotTempDir dir;
        TiXYPlot plot;
        plot.GetChannel(0)->SetTitleText("A");
        const std::string file = dir / "log.txt";
        auto activate = [&] {
            if (k.channel)
                plot.GetChannel(0)->LogActivate(false);
            else
                plot.LogActivate(false);
        };
        auto deactivate = [&] {
            if (k.channel)
                plot.GetChannel(0)->LogDeactivate();
            else
                plot.LogDeactivate();
        };
        auto add = [&](double x, double y) {
            if (k.channel)
                plot.GetChannel(0)->AddXY(x, y);
            else
                plot.AddDataArray(x, {{0}, {1}, {y}});
        };
        if (k.channel) {
            plot.GetChannel(0)->SetLogFileName(file);
            plot.GetChannel(0)->SetLogBufferSize(10);
        } else {
            plot.SetLogFileName(file);
            plot.SetLogBufferSize(10);
        }
        const std::string header = k.channel ? "" : "(X)\tA(Y)\r\n";
        activate();
        add(1, 2);
        deactivate();  // the buffered row goes to the file here
        const std::string firstRun = header + "1\t2\r\n";
        ASSERT_EQ(ReadText(file), firstRun);

        std::string asked;
        if (k.handler != kNone)
            plot.OnConfirmLogOverwrite = [&](TObject*, const std::string& f) {
                asked = f;
                return k.handler == kYes;
            };
        const std::string error = ErrorOf(activate);
        EXPECT_EQ(asked, k.handler == kNone ? "" : file);
        if (k.emptied) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(ReadText(file), header);
            add(3, 4);
            deactivate();
            EXPECT_EQ(ReadText(file), header + "3\t4\r\n");
        } else {
            EXPECT_EQ(error, file + ": already holds a log; not emptied");
            EXPECT_EQ(ReadText(file), firstRun);
            EXPECT_FALSE(k.channel ? plot.GetChannel(0)->LoggingActive() : plot.LoggingActive());
        }
    }
}

// ---- the plot's data files ----

TEST(PlotDataFiles, TextFileHasAHeaderAndARowPerPointIndex) {
    PlotTempDir dir;
    TiXYPlot plot;
    plot.AddChannel();
    plot.GetChannel(0)->SetTitleText("A");
    plot.GetChannel(1)->SetTitleText("B\t(X)");
    for (int i = 0; i < 3; ++i) plot.GetChannel(0)->AddXY(i, i + 0.5);
    for (int i = 0; i < 5; ++i) plot.GetChannel(1)->AddXY(i, -i);
    plot.GetChannel(1)->SetNull(1, true);
    plot.SaveDataToFile(dir / "d.txt");
    EXPECT_EQ(ReadText(dir / "d.txt"),
              "A(X)\tA(Y)\tB ( )(X)\tB ( )(Y)\r\n"
              "0\t0.5\t0\t0\r\n1\t1.5\t1\tNull\r\n2\t2.5\t2\t-2\r\n\t\t3\t-3\r\n\t\t4\t-4\r\n");
    TiXYPlot back;
    back.AddChannel();
    back.LoadDataFromFile(dir / "d.txt");
    EXPECT_EQ(PointsOf(*back.GetChannel(0)), PointsOf(*plot.GetChannel(0)));
    EXPECT_EQ(PointsOf(*back.GetChannel(1)), PointsOf(*plot.GetChannel(1)));
    EXPECT_EQ(back.LastDataFileName(), dir / "d.txt");
}

TEST(PlotDataFiles, TextParserTellsLayoutsApartByTheHeaderAndNamesBadLines) {
    // A header of column pairs for n channels.
    const auto pairs = [](int n) {
        std::string h;
        for (int i = 0; i < n; ++i) h += std::string(i ? "\t" : "") + "(X)\t(Y)";
        return h + "\r\n";
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<TiFileChannel> channels;
        int errorLine;
    } const kCases[] = {
        {"paired, comma", "a(X),a(Y)\r\n1,2\r\n3,null\r\n", {{{1, 2}, {3, 0, ipdpsNull}}}, 0},
        {"shared X",
         "(X)\tP(Y)\tQ(Y)\r\n1\t2\tEmpty\r\n2\t\t5\r\n",
         {{{1, 2}}, {{1, 0, ipdpsEmpty}, {2, 5}}},
         0},
        // Empty titles: "(X)" alone in the first column, yet pairs.
        {"untitled pairs", "(X)\t(Y)\t(X)\t(Y)\r\n1\t2\t3\t4\r\n", {{{1, 2}}, {{3, 4}}}, 0},
        {"neither layout", "(X)\ta(Y)\tb(X)\r\n", {}, 1},
        {"odd columns", "a(X)\ta(Y)\tb(X)\r\n", {}, 1},
        {"bad X", "a(X)\ta(Y)\r\n1\t2\r\nx\t3\r\n", {}, 3},
        // The words the writers give a value that is no finite number, as they write them.
        {"paired, values that are no finite number",
         "a(X)\ta(Y)\tb(X)\tb(Y)\r\n0\tINF\tNAN\t-INF\r\nINF\tNAN\t1\t2\r\n",
         {{{0, kInf}, {kInf, kNan}}, {{kNan, -kInf}, {1, 2}}},
         0},
        {"shared X, values that are no finite number",
         "(X),a(Y),b(Y)\r\nNAN,INF,-INF\r\n-INF,Empty,NAN\r\n",
         {{{kNan, kInf}, {-kInf, 0, ipdpsEmpty}}, {{kNan, -kInf}, {-kInf, kNan}}},
         0},
        {"infinite Y spelled otherwise than written", "a(X)\ta(Y)\r\n1\tinf\r\n", {}, 2},
        {"no number spelled otherwise than written", "(X)\ta(Y)\r\nnan\t1\r\n", {}, 2},
        {"infinity spelled in full", "(X)\ta(Y)\r\n1\tInfinity\r\n", {}, 2},
        // The columns past the header's, or the plot's, are passed over.
        {"a row of more columns than the header", "a(X)\ta(Y)\r\n1\t2\t3\r\n", {{{1, 2}}}, 0},
        // A last row a crash cut inside a field, without its line end, is passed over whole.
        {"a torn last row", "(X)\ta(Y)\tb(Y)\r\n1\t2\t3\r\n4\t5\tNu", {{{1, 2}}, {{1, 3}}}, 0},
        {"a bad last row with its line end", "(X)\ta(Y)\r\n1\t2\r\n4\tNu\r\n", {}, 3},
        {"empty", "", {}, 1},
        {"the most channels a header may name", pairs(kMaxCompactIntervalChannels),
         std::vector<TiFileChannel>(kMaxCompactIntervalChannels), 0},
        {"one channel more", pairs(kMaxCompactIntervalChannels + 1), {}, 1},
        // A bad field is quoted by its start, however long.
        {"an X of a megabyte",
         "a(X)\ta(Y)\r\n1\t2\r\n" + std::string(1 << 20, '1') + "x\t3\r\n",
         {},
         3},
        {"a Y of a megabyte", "(X)\ta(Y)\r\n1\t" + std::string(1 << 20, '2') + "y\r\n", {}, 2},
    };
    for (const Case& c : kCases) {
        const TiDataFileContents f = ParseTextDataFile(Bytes(c.text));
        EXPECT_EQ(f.Line, c.errorLine) << c.name << ": " << f.Error;
        EXPECT_LT(f.Error.size(), 200u) << c.name;
        if (c.errorLine == 0) {
            EXPECT_EQ(f.Channels, c.channels) << c.name;
        }
    }
}

TEST(PlotDataFiles, CompactIntervalBytesOfOneChannel) {
    const TiCompactIntervalBytes f = BuildCompactIntervalFile({{{0, 1}, {1, 2}, {2, 3}}});
    ASSERT_EQ(f.Error, "");
    const std::string want = "Compact Interval\r\n1\r\n" + Singles({0, 1, 1, 2, 3, 2e38f});
    EXPECT_EQ(std::string(f.Bytes.begin(), f.Bytes.end()), want);
    const TiDataFileContents back = ParseCompactIntervalFile(f.Bytes);
    EXPECT_EQ(back.Error, "");
    EXPECT_EQ(back.Channels, (std::vector<TiFileChannel>{{{0, 1}, {1, 2}, {2, 3}}}));
}

TEST(PlotDataFiles, CompactIntervalReaderChecksCountAndRows) {
    const std::string head = "Compact Interval\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
        int64_t offset;
        size_t points;
    } const kCases[] = {
        {"count 0", head + "0\r\n" + Singles({1, 2, 3}), "expected a channel count from 1 to 10000",
         18, 0},
        {"count too big", head + "100000\r\n", "expected a channel count from 1 to 10000", 18, 0},
        {"count not a number", head + "x\r\n", "expected a channel count from 1 to 10000", 18, 0},
        // A file cut inside a row, as a crash leaves a log: the values before the cut load.
        {"cut inside a single", head + "1\r\n" + Singles({0, 1}) + "ab", "", -1, 1},
        {"cut after an X", head + "2\r\n" + Singles({0, 1, 0, 2, 1, 3, 1}), "", -1, 3},
        {"end of file after a row", head + "1\r\n" + Singles({0, 1, 1, 2, 3}), "", -1, 3},
        {"two channels, one short",
         head + "2\r\n" + Singles({0, 1, 1e38f, 1e38f, 1, 2, 5, 6, 3, 1e38f, 2e38f}), "", -1, 4},
        {"no magic", "Compact\r\n1\r\n", "expected \"Compact Interval\" on the first line", 0, 0},
    };
    for (const Case& c : kCases) {
        const TiDataFileContents f = ParseCompactIntervalFile(Bytes(c.bytes));
        EXPECT_EQ(f.Error, c.error) << c.name;
        EXPECT_EQ(f.Offset, c.offset) << c.name;
        size_t points = 0;
        for (const auto& ch : f.Channels) points += ch.size();
        EXPECT_EQ(points, c.points) << c.name;
    }
}

TEST(PlotDataFiles, CompactIntervalWriterRefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* name;
        std::vector<TiFileChannel> channels;
        std::string error;
    } const kCases[] = {
        {"null",
         {{{0, 1}, {1, 0, ipdpsNull}}},
         "channel 0, point 1: Compact Interval files cannot hold Null or Empty points"},
        {"uneven X",
         {{{0, 1}, {1, 2}, {5, 3}}},
         "channel 0, point 2: X does not follow the interval of the first two points"},
        {"too large",
         {{{0, 1e39}}},
         "channel 0, point 0: value outside the range a Compact Interval file holds"},
        {"no channel", {}, "Compact Interval files need at least one channel"},
        // The reader gives point 3 three times the single nearest 3E37, past what it keeps,
        // though the plot's X fits: the file goes whole or not at all. Three points go whole.
        {"an X the first two's singles carry past what is kept",
         {{{0, 1}, {3e37, 2}, {6e37, 3}, {9e37, 4}}},
         "channel 0, point 3: value outside the range a Compact Interval file holds"},
        {"the same X short of it", {{{0, 1}, {3e37, 2}, {6e37, 3}}}, ""},
    };
    for (const Case& c : kCases) {
        const TiCompactIntervalBytes f = BuildCompactIntervalFile(c.channels);
        EXPECT_EQ(f.Error, c.error) << c.name;
        EXPECT_EQ(f.Bytes.empty(), !c.error.empty()) << c.name;
        if (f.Bytes.empty()) continue;
        // What is written loads back whole: every point of every channel.
        const TiDataFileContents back = ParseCompactIntervalFile(f.Bytes);
        ASSERT_EQ(back.Channels.size(), c.channels.size()) << c.name;
        for (size_t ch = 0; ch < c.channels.size(); ++ch)
            EXPECT_EQ(back.Channels[ch].size(), c.channels[ch].size()) << c.name;
    }
    PlotTempDir dir;
    TiXYPlot plot;
    plot.SetDataFileFormat(ipdffCompactInterval);
    plot.GetChannel(0)->AddStatusPoint(0, 0, ipdpsEmpty);
    EXPECT_NE(ErrorOf([&] { plot.SaveDataToFile(dir / "d.ci"); }).find("Error Saving Data - "),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "d.ci"));
}

// A writer holds the file it writes up to a piece of about a megabyte: a small file, as most
// saves are, costs what it is, and a long one a piece at a time, never two.
TEST(PlotDataFiles, AWriterHoldsWhatItsFileNeedsUpToAPiece) {
    constexpr long long kPiece = 1 << 20;
    const auto channels = [](int rows) {
        std::vector<TiFileChannel> out(3);
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < rows; ++i) out[size_t(c)].push_back({double(i), (i + c) / 3.0});
        return out;
    };
    const std::vector<std::string> titles = {"a", "b", "c"};
    struct Case {
        const char* name;
        std::vector<TiFileChannel> channels;
        bool compact;
        long long mostHeld;  // what the writer may hold when it hands a piece on
    } const kCases[] = {
        {"a row of three points, text", channels(1), false, kPiece / 16},
        {"a row of three points, Compact Interval", channels(1), true, kPiece / 16},
        {"a file of several pieces, text", channels(40000), false, kPiece + kPiece / 4},
        {"a file of several pieces, Compact Interval", channels(120000), true, kPiece + kPiece / 4},
    };
    for (const Case& c : kCases) {
        const TiFileChannelsSource source(c.channels);
        const std::vector<uint8_t> whole = c.compact ? BuildCompactIntervalFile(c.channels).Bytes
                                                     : BuildTextDataFile(titles, c.channels, '\t');
        std::string written;
        written.reserve(whole.size());
        long long held = 0;
        size_t largest = 0;
        long long before = 0;
        const TFilePieceSink sink = [&](std::string_view piece) {
            held = std::max(held, HeapInUseBytes() - before);
            largest = std::max(largest, piece.size());
            written += piece;
        };
        before = HeapInUseBytes();
        if (c.compact)
            EXPECT_EQ(WriteCompactIntervalFile(source, sink), "") << c.name;
        else
            WriteTextDataFile(titles, source, '\t', sink);
        EXPECT_LE(held, c.mostHeld) << c.name;
        EXPECT_LE(largest, size_t(kPiece)) << c.name;
        EXPECT_EQ(written, std::string(whole.begin(), whole.end())) << c.name;
    }
}

// ---- the plot's log and AddDataArray ----

TEST(PlotDataLog, AddDataArrayChecksChannelsAndHonoursTheLowBound) {
    TiXYPlot plot;
    plot.AddChannel();
    plot.AddDataArray(7, {{5}, {2}, {1.5, 1.5e-301}});
    EXPECT_EQ(PointsOf(*plot.GetChannel(0)), (std::vector<TiFilePoint>{{7, 1.5}}));
    EXPECT_EQ(PointsOf(*plot.GetChannel(1)), (std::vector<TiFilePoint>{{7, 0, ipdpsNull}}));
    EXPECT_EQ(ErrorOf([&] {
                  plot.AddDataArray(1, {{0}, {3}, {1, 2, 3}});
              }),
              "Data Array has 3 channels; the plot has 2");
    EXPECT_EQ(ErrorOf([&] {
                  plot.AddDataArray(1, {{0, 0, 0}, {1, 1, 1}, {1}});
              }),
              "Data Array must be 1 or 2 Dimensions");
    EXPECT_EQ(plot.GetChannel(0)->Count(), 1);
}

TEST(PlotDataLog, ATwoByTenArrayWithABufferOfTenFlushesTenLinesAtOnce) {
    PlotTempDir dir;
    TiXYPlot plot;
    plot.AddChannel();
    plot.GetChannel(0)->SetTitleText("L");
    plot.GetChannel(1)->SetTitleText("R");
    plot.SetLogFileName(dir / "log.txt");
    plot.SetLogBufferSize(10);
    plot.LogActivate(false);
    EXPECT_EQ(ReadText(dir / "log.txt"), "(X)\tL(Y)\tR(Y)\r\n");
    TiDataArray a{{0, 0}, {2, 10}, {}};
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 10; ++s) a.Values.push_back(c * 100 + s);
    plot.AddDataArray(0.5, a);
    const std::string text = ReadText(dir / "log.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
    EXPECT_NE(text.find("\r\n0\t0\t100\r\n0.5\t1\t101\r\n"), std::string::npos) << text;
    plot.LogDeactivate();

    // The log reads back as a data file.
    TiXYPlot back;
    back.AddChannel();
    back.LoadDataFromFile(dir / "log.txt");
    EXPECT_EQ(PointsOf(*back.GetChannel(1)), PointsOf(*plot.GetChannel(1)));

    // Appending needs this plot's layout.
    plot.GetChannel(1)->SetTitleText("Other");
    EXPECT_EQ(ErrorOf([&] { plot.LogActivate(true); }),
              (dir / "log.txt") + ": line 1: the log's header does not match this plot");
    EXPECT_FALSE(plot.LoggingActive());
    // Holding no row, or only part of its header, another plot's log is still not this one's.
    for (const std::string other : {"(X)\tL(Y)\tR(Y)\r\n", "(X)\tL(Y)\tR(Y"}) {
        WriteText(dir / "log.txt", other);
        EXPECT_EQ(ErrorOf([&] { plot.LogActivate(true); }),
                  (dir / "log.txt") + ": line 1: the log's header does not match this plot");
        EXPECT_FALSE(plot.LoggingActive());
        EXPECT_EQ(ReadText(dir / "log.txt"), other);
    }
}

// Rows 0 and 1 of a Compact Interval log carry the X every later row follows: an array whose X
// a single cannot hold there is refused whole, as the data file refuses it, and the log loads
// every row it took. (An X of NAN or INF there used to go in as "no value", and the log then
// loaded its first point of each channel only.) A later row stores no X: the reader works it out
// from the first two rows' and drops a point whose X the step carries past what it keeps, so
// such a row is refused as well. (It used to go in, and the log loaded the rows before it only.)
TEST(PlotDataLog, ACompactIntervalLogReadsBackAsTheFile) {
    struct TAdd {
        double x;
        TiDataArray data;
        std::string error;
        bool reopen = false;  // the log stops, then goes on appended to
    };
    auto one = [](double x, double y, std::string error = "") {
        return TAdd{x, {{0}, {1}, {y}}, std::move(error)};
    };
    const TAdd reopen{0, {}, "", true};
    const std::string range = ": value outside the range a Compact Interval file holds";
    // 4.25E37: a single holds its multiples exactly, and three of them are past what is kept.
    constexpr double kX = 0x1p125;
    struct Case {
        const char* name;
        std::vector<TAdd> adds;
        std::vector<TiFilePoint> logged;
    } const kCases[] = {
        {"X a row apart", {one(0, 1), one(1, 2), one(2, 3)}, {{0, 1}, {1, 2}, {2, 3}}},
        {"row 0's X NAN, then row 1's X INF",
         {one(kNan, 7, "channel 0, point 0" + range), one(0, 1),
          one(kInf, 7, "channel 0, point 1" + range), one(-kInf, 7, "channel 0, point 1" + range),
          one(1e300, 7, "channel 0, point 1" + range), one(1, 2), one(2, 3), one(3, 4), one(4, 5)},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        // Samples of the second form step on from the channel's last X: the first takes row 0,
        // the second's X is past what a single holds, and the second alone is refused.
        {"a step past a single in the second form",
         {{1e300, {{0, 0}, {1, 2}, {1, 2}}, "channel 0, point 1" + range}, one(5, 2), one(10, 3)},
         {{0, 1}, {5, 2}, {10, 3}}},
        {"a step that carries row 2's X past what is kept",
         {one(kX, 1), one(2 * kX, 2), one(3 * kX, 3, "channel 0, point 2" + range),
          one(3 * kX, 4, "channel 0, point 2" + range)},
         {{kX, 1}, {2 * kX, 2}}},
        // The first two rows are in the file by then: the log takes their X from there.
        {"a step down that carries row 5's X past what is kept, appended to",
         {one(2 * kX, 1), one(kX, 2), reopen, one(0, 3), one(-kX, 4), one(-2 * kX, 5),
          one(-3 * kX, 6, "channel 0, point 5" + range)},
         {{2 * kX, 1}, {kX, 2}, {0, 3}, {-kX, 4}, {-2 * kX, 5}}},
        {"a step past what is kept in the second form",
         {one(kX, 1), {kX, {{0, 0}, {1, 3}, {2, 3, 4}}, "channel 0, point 2" + range}},
         {{kX, 1}, {2 * kX, 2}}},
        // A Y a single cannot carry, in any row, is refused as the data file refuses it: it
        // used to go in as "no value", and its point did not load. In the second form the
        // samples before it stay.
        {"a Y past what is kept",
         {one(0, kNan, "channel 0, point 0" + range),
          one(0, 1),
          one(1, -kInf, "channel 0, point 1" + range),
          one(1, 2),
          {1, {{0, 0}, {1, 3}, {3, 1e38, 5}}, "channel 0, point 3" + range},
          one(3, 4),
          one(4, -9.5e37, "channel 0, point 4" + range)},
         {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        PlotTempDir dir;
        TiXYPlot plot;
        plot.SetDataFileFormat(ipdffCompactInterval);
        plot.SetLogFileName(dir / "log.ci");
        plot.SetLogBufferSize(2);
        plot.LogActivate(false);
        for (const TAdd& a : c.adds) {
            if (a.reopen) {
                plot.LogDeactivate();
                plot.LogActivate(true);
                continue;
            }
            EXPECT_EQ(ErrorOf([&] { plot.AddDataArray(a.x, a.data); }), a.error) << a.x;
        }
        plot.LogDeactivate();
        EXPECT_EQ(PointsOf(*plot.GetChannel(0)), c.logged);
        plot.SaveDataToFile(dir / "d.ci");
        const std::string log = ReadText(dir / "log.ci");
        EXPECT_EQ(log + Singles({2e38f}), ReadText(dir / "d.ci"));
        TiXYPlot back;
        EXPECT_EQ(ErrorOf([&] { back.LoadDataFromFile(dir / "log.ci"); }), "");
        EXPECT_EQ(PointsOf(*back.GetChannel(0)), c.logged);
        EXPECT_EQ(ErrorOf([&] { plot.SetDataFileFormat(ipdffText); }), "");
    }
}

// Every row of the log holds every channel its header names, whatever the array gave: a
// channel left out has no value there (an empty column, or the Compact Interval "no value").
// Without a row end in the Compact Interval format, a short row shifted every value after it.
// A channel deleted while logging keeps its column, which a plot of the channels left passes
// over; one added has none, and its points reach the plot alone. A log a crash cut short (the
// file losing its last bytes) loads its whole rows, and rows appended to it load after them.
// A row cut inside a field keeps the fields before it once the log goes on, and nothing of the
// field the cut fell in: "18." of "18.75" loads as no value. In the first two Compact Interval
// rows, which carry X, a row cut inside its X goes, and so does row 0 cut before its last
// channel's X; the next row logged takes its place. A log cut inside its header starts afresh. A
// text log goes on in the separator of its header, the plot's set to the other before it goes on,
// so every row loads.
TEST(PlotDataLog, ALogReadsBackAsThePointsLoggedWhateverChannelsEachArrayGives) {
    PlotTempDir dir;
    constexpr int kCutAt = 10;
    struct Case {
        const char* name;
        int rows;
        int lateChannel;  // the row from which the array gives the second channel too
        int channels = 2;
        bool all = false;    // every array gives every channel the plot has
        int deletedAt = -1;  // the row at which the last channel is deleted
        int addedAt = -1;    // the row at which a channel is added
        int cutBytes = 0;    // bytes the log loses at row cutAt, before the log goes on
        int cutAt = kCutAt;  // the rows logged before the cut
        // Or the cut falls cutInto bytes into this field of the last row (its singles in the
        // Compact Interval form), counted from the row's end when negative.
        std::optional<int> cutField = std::nullopt;
        int cutInto = 0;
        bool comma = false;     // the log starts with the comma separator
        bool switches = false;  // the plot's separator is the other when the log goes on
    };
    std::vector<Case> cases = {
        {"one of two channels, 10 rows", 10, -1},
        {"one of two channels, 11 rows", 11, -1},
        {"one of two channels, 1000 rows", 1000, -1},
        {"the second channel joins at row 5", 20, 5},
        {"the second channel joins at row 1", 20, 1},
        {"the last of three channels deleted at row 5", 20, -1, 3, true, 5},
        {"a channel added at row 5", 20, -1, 2, true, -1, 5},
        {"a channel added at row 1", 20, -1, 2, true, -1, 1},
        {"a header cut 3 bytes short, then appended to", 3, -1, 3, true, -1, -1, 3, 0},
    };
    for (int cut = 1; cut <= 9; ++cut)
        cases.push_back({"a log cut short, then appended to", 20, -1, 3, true, -1, -1, cut});
    // Rows 0 and 1 carry X in the Compact Interval form, later rows do not. Field 0 is the X
    // (the first channel's Y in later Compact Interval rows), -1 the last channel's Y.
    for (const int at : {1, 2, kCutAt})
        for (const auto& [field, into] : {std::pair{0, 1}, {1, 2}, {2, 3}, {-1, 3}})
            cases.push_back({"a row cut inside a field, then appended to", 20, -1, 3, true, -1, -1,
                             0, at, field, into});
    for (const bool comma : {false, true}) {
        cases.push_back({"the line end lost, then appended to with the other separator", 20, -1, 3,
                         true, -1, -1, 2, kCutAt, std::nullopt, 0, comma, true});
        cases.push_back({"a row cut inside a Y, then appended to with the other separator", 20, -1,
                         3, true, -1, -1, 0, kCutAt, 1, 2, comma, true});
    }
    for (const TiPlotDataFileFormat format : {ipdffText, ipdffCompactInterval}) {
        const bool compact = format == ipdffCompactInterval;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (compact ? ", compact" : ", text") + ", cut " +
                         std::to_string(c.cutBytes) + " at " + std::to_string(c.cutAt) +
                         ", field " + std::to_string(c.cutField.value_or(99)) + " + " +
                         std::to_string(c.cutInto) + (c.comma ? ", commas" : ", tabs") +
                         (c.switches ? " then the other" : ""));
            TiXYPlot plot;
            for (int i = 1; i < c.channels; ++i) plot.AddChannel();
            plot.SetDataFileFormat(format);
            if (c.comma) plot.SetDataFileColumnSeparator(ipdfcsComma);
            const char separator = c.comma ? ',' : '\t';
            plot.SetLogFileName(dir / "log");
            plot.SetLogBufferSize(7);
            plot.LogActivate(false);
            const bool cuts = c.cutBytes || c.cutField;
            const int tornRow = c.cutAt - 1;
            const bool carriesX = compact && tornRow < 2;
            // The rows a cut reaches (a Compact Interval row of three channels takes 12 bytes
            // after the second row, a text row more) are not whole.
            const int torn = !cuts || c.cutAt == 0   ? 0
                             : compact && c.cutBytes ? (c.cutBytes + 11) / 12
                                                     : 1;
            int tornField = 0;  // the field cut into, counted from the row's start
            // A channel of the row cut inside a field loads once the log goes on when its Y
            // field was whole.
            // A Compact Interval row cut inside its X goes, and so does row 0 cut before every
            // channel's X: the rows after it move up one, and X past the second row follow the
            // interval of the first two. Row 1 borrows a channel's X from channel 0, as every
            // array here gives every channel the same X.
            auto rowGone = [&] {
                return carriesX && c.cutField &&
                       (tornField == 0 || (tornRow == 0 && tornField <= 2 * (c.channels - 1)));
            };
            auto loadsWhole = [&](int ch) {
                const int yField = !compact ? ch + 1 : carriesX ? 2 * ch + 1 : ch;
                return yField < tornField && !rowGone();
            };
            auto loadedX = [&](double x) {
                const int gone = rowGone() ? tornRow : -1;
                if (gone < 0) return x;
                auto rowX = [&](int k) { return double(k >= gone ? k + 1 : k); };
                const int k = x > gone ? int(x) - 1 : int(x);
                return k < 2 ? rowX(k) : rowX(0) + k * (rowX(1) - rowX(0));
            };
            // Where the test cannot say what loads, neither side is compared: the rows a cut
            // reached, unless the log went on after a cut inside a field.
            auto unsure = [&](double x, bool appended) {
                return x >= c.cutAt - torn && x < c.cutAt && !(appended && c.cutField);
            };
            auto loadsAsLogged = [&](int upTo, bool appended) {
                TiXYPlot back;
                for (int i = 1; i < plot.ChannelCount(); ++i) back.AddChannel();
                ASSERT_EQ(ErrorOf([&] { back.LoadDataFromFile(dir / "log"); }), "");
                // The log's columns are the channels it started with.
                const int logged = c.channels;
                for (int ch = 0; ch < plot.ChannelCount(); ++ch) {
                    std::vector<TiFilePoint> loaded = PointsOf(*back.GetChannel(ch)), want;
                    std::erase_if(loaded,
                                  [&](const TiFilePoint& p) { return unsure(p.X, appended); });
                    if (ch < logged)
                        for (TiFilePoint p : PointsOf(*plot.GetChannel(ch))) {
                            if (unsure(p.X, appended) || p.X >= upTo) continue;
                            if (c.cutField && p.X == tornRow && !loadsWhole(ch)) continue;
                            p.X = loadedX(p.X);
                            want.push_back(p);
                        }
                    EXPECT_EQ(loaded, want) << "channel " << ch;
                }
            };
            // Values a single holds exactly, X a row apart: the Compact Interval form keeps them.
            for (int r = 0; r < c.rows; ++r) {
                if (r == c.deletedAt) plot.DeleteChannel(plot.ChannelCount() - 1);
                if (r == c.addedAt) plot.AddChannel();
                if (cuts && r == c.cutAt) {
                    plot.LogDeactivate();
                    const std::string log = ReadText(dir / "log");
                    size_t lost = size_t(c.cutBytes);
                    if (c.cutField) {
                        const size_t n = size_t(c.channels);
                        const size_t rowStart = compact ? log.size() - (carriesX ? 8 * n : 4 * n)
                                                        : log.rfind('\n', log.size() - 2) + 1;
                        const std::string row = log.substr(rowStart);
                        std::vector<size_t> starts{0};  // where each field of the row starts
                        for (size_t i = 0; i < row.size(); ++i)
                            if (compact ? i % 4 == 3 && i + 1 < row.size() : row[i] == separator)
                                starts.push_back(i + 1);
                        tornField =
                            *c.cutField < 0 ? int(starts.size()) + *c.cutField : *c.cutField;
                        lost = row.size() - starts[size_t(tornField)] - size_t(c.cutInto);
                    }
                    WriteText(dir / "log", log.substr(0, log.size() - lost));
                    // A log cut inside its header holds no row, and is no data file.
                    if (c.cutAt > 0) loadsAsLogged(c.cutAt, false);
                    if (c.switches)
                        plot.SetDataFileColumnSeparator(c.comma ? ipdfcsTab : ipdfcsComma);
                    plot.LogActivate(true);
                }
                const bool both = c.lateChannel >= 0 && r >= c.lateChannel;
                const int given = c.all ? plot.ChannelCount() : both ? 2 : 1;
                TiDataArray a{{0}, {given}, {}};
                for (int ch = 0; ch < given; ++ch)
                    a.Values.push_back(ch == 0 ? r + 0.5 : ch == 1 ? -r - 0.25 : 2 * r + 0.75);
                // A torn row whose last field is "Null": cut inside it, it cannot be read.
                if (c.cutBytes && r == tornRow) a.Values.back() = 1.5e-301;
                plot.AddDataArray(r, a);
            }
            plot.LogDeactivate();
            loadsAsLogged(c.rows, true);
            if (c.addedAt >= 0) EXPECT_EQ(plot.GetChannel(2)->Count(), c.rows - c.addedAt);
        }
    }
}

// Cut at every byte of its header and rows, then gone on with: every row whose bytes were all
// written loads, the rows logged after load, and no value loads that was never logged.
TEST(PlotDataLog, ALogCutAtAnyByteLosesNoWholeRowAndGainsNoValue) {
    PlotTempDir dir;
    auto value = [](int r, int ch) { return ch == 0 ? r + 0.5 : -r - 0.25; };
    for (const TiPlotDataFileFormat format : {ipdffText, ipdffCompactInterval}) {
        const bool compact = format == ipdffCompactInterval;
        TiXYPlot plot;
        plot.AddChannel();
        plot.SetDataFileFormat(format);
        plot.SetLogFileName(dir / "log");
        auto logRows = [&](int from, int to) {
            for (int r = from; r < to; ++r)
                plot.AddDataArray(r, TiDataArray{{0}, {2}, {value(r, 0), value(r, 1)}});
        };
        plot.LogActivate(false);
        const size_t header = ReadText(dir / "log").size();
        logRows(0, 4);
        plot.LogDeactivate();
        const std::string full = ReadText(dir / "log");
        // Where each row's bytes end.
        std::vector<size_t> rowEnds;
        for (size_t at = header, k = 0; at < full.size(); ++k) {
            at = compact ? at + (k < 2 ? 16 : 8) : full.find('\n', at) + 1;
            rowEnds.push_back(at);
        }
        ASSERT_EQ(rowEnds.size(), 4u);
        for (size_t length = 0; length < full.size(); ++length) {
            SCOPED_TRACE((compact ? "compact, cut to " : "text, cut to ") + std::to_string(length));
            WriteText(dir / "log", full.substr(0, length));
            plot.LogActivate(true);
            logRows(4, 6);
            plot.LogDeactivate();
            TiXYPlot back;
            back.AddChannel();
            ASSERT_EQ(ErrorOf([&] { back.LoadDataFromFile(dir / "log"); }), "");
            const int whole = int(std::count_if(rowEnds.begin(), rowEnds.end(),
                                                [&](size_t end) { return end <= length; }));
            for (int ch = 0; ch < 2; ++ch) {
                std::vector<double> ys;
                for (const TiFilePoint& p : PointsOf(*back.GetChannel(ch)))
                    if (p.Status == ipdpsValid) ys.push_back(p.Y);
                for (double y : ys)
                    EXPECT_TRUE(std::ranges::any_of(std::views::iota(0, 6),
                                                    [&](int r) { return value(r, ch) == y; }))
                        << "channel " << ch << " loaded " << y << ", never logged";
                for (int r = 0; r < whole; ++r)
                    EXPECT_EQ(std::ranges::count(ys, value(r, ch)), 1) << "row " << r << " lost";
                for (int r = 4; r < 6; ++r)
                    EXPECT_EQ(std::ranges::count(ys, value(r, ch)), 1) << "row " << r << " lost";
            }
        }
    }
}

// The log's rows must keep matching its header: what shapes them is refused while it runs,
// each with its own text, and the value stays.
TEST(PlotDataLog, WhatShapesTheLogIsRefusedWhileLogging) {
    PlotTempDir dir;
    TiXYPlot plot;
    plot.SetLogFileName(dir / "log.txt");
    plot.LogActivate(false);
    struct Case {
        std::function<void()> Change;
        std::function<bool()> Unchanged;
        const char* Refusal;
    };
    const Case cases[] = {
        {[&] { plot.SetDataFileColumnSeparator(ipdfcsComma); },
         [&] { return plot.DataFileColumnSeparator() == ipdfcsTab; },
         "Data File Column Seperator can not be changed while logging active"},
        {[&] { plot.SetDataFileFormat(ipdffCompactInterval); },
         [&] { return plot.DataFileFormat() == ipdffText; },
         "Data File Format can not be changed while logging active"},
        {[&] { plot.SetLogFileName(dir / "other.txt"); },
         [&] { return plot.LogFileName() == dir / "log.txt"; },
         "Log File Name can not be changed while logging is active."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Refusal);
        EXPECT_EQ(ErrorOf(c.Change), c.Refusal);
        EXPECT_TRUE(c.Unchanged());
    }
    plot.LogDeactivate();
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf(c.Change), "");
        EXPECT_FALSE(c.Unchanged());
    }
}

TEST(PlotDataLog, ClearAllDataStopsLoggingAndWritesTheRowsItHeld) {
    PlotTempDir dir;
    TiXYPlot plot;
    plot.GetChannel(0)->SetTitleText("L");
    plot.SetLogFileName(dir / "log.txt");
    plot.SetLogBufferSize(10);
    plot.LogActivate(false);
    plot.AddDataArray(1, {{0}, {1}, {2}});
    plot.AddDataArray(2, {{0}, {1}, {3}});
    EXPECT_EQ(ReadText(dir / "log.txt"), "(X)\tL(Y)\r\n");
    plot.ClearAllData();
    EXPECT_FALSE(plot.LoggingActive());
    EXPECT_EQ(plot.GetChannel(0)->Count(), 0);
    EXPECT_EQ(ReadText(dir / "log.txt"), "(X)\tL(Y)\r\n1\t2\r\n2\t3\r\n");
    // Stopped, not failed: clearing again needs no log.
    EXPECT_EQ(ErrorOf([&] { plot.ClearAllData(); }), "");
}

// A log whose file cannot take the rows it holds keeps them and stays on, so stopping it
// again once the file can be written loses nothing.
TEST(PlotDataLog, ALogThatCannotBeWrittenKeepsItsRowsAndStaysOn) {
    PlotTempDir dir;
    std::filesystem::create_directories(dir / "gone");
    TiXYPlot plot;
    plot.SetLogFileName(dir / "gone/plot.log");
    plot.SetLogBufferSize(10);
    plot.LogActivate(false);
    plot.AddDataArray(1, {{0}, {1}, {2}});
    TiXYPlotChannel& c = *plot.GetChannel(0);
    StartBufferedLog(c, dir / "gone/c.log");
    c.AddXY(5, 6);
    std::filesystem::remove_all(dir / "gone");
    struct Case {
        const char* Name;
        std::function<void()> Stop;
        std::function<bool()> Logging;
        std::function<int()> Held;
        const char* File;
        const char* Rows;
    };
    // The channel's first: clearing the plot's data stops the channel's log too.
    const Case cases[] = {
        {"a channel's log", [&] { c.LogDeactivate(); }, [&] { return c.LoggingActive(); },
         [&] { return c.LogBufferCount(); }, "gone/c.log", "5\t6\r\n"},
        {"the plot's log, stopped by clearing the data", [&] { plot.ClearAllData(); },
         [&] { return plot.LoggingActive(); }, [&] { return plot.LogBufferCount(); },
         "gone/plot.log", "1\t2\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_NE(ErrorOf(k.Stop).find("cannot be written"), std::string::npos);
        EXPECT_TRUE(k.Logging());
        EXPECT_EQ(k.Held(), 1);
    }
    EXPECT_EQ(c.Count(), 2);
    std::filesystem::create_directories(dir / "gone");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_EQ(ErrorOf(k.Stop), "");
        EXPECT_FALSE(k.Logging());
        EXPECT_EQ(ReadText(dir / k.File), k.Rows);
    }
    EXPECT_EQ(c.Count(), 0);
}

// A row the disk takes only part of: the log says it cannot be written, the file keeps no byte
// of it, and the row is held; once the disk takes writes again, the held row and the rows after
// it go, and the log loads every row once, with its own X. The refused row is one of the two
// Compact Interval rows that carry X, or a later one.
TEST(PlotDataLog, ARowTheDiskTakesOnlyPartOfIsHeldAndWrittenWholeOnceItCan) {
    PlotTempDir dir;
    using TLoaded = std::vector<std::vector<TiFilePoint>>;
    struct Log {
        const char* name;
        std::function<void(TiXYPlot&)> start;
        std::function<void(TiXYPlot&, int row)> add;
        std::function<void(TiXYPlot&)> stop;
        std::function<int(TiXYPlot&)> held;
        // The points each channel loads from the log.
        std::function<TLoaded()> load;
        int channels;  // channels the log holds
    };
    const std::string file = dir / "log";
    auto plotLog = [&](TiPlotDataFileFormat format) {
        return Log{format == ipdffText ? "the plot's text log" : "the plot's Compact Interval log",
                   [=](TiXYPlot& plot) {
                       plot.AddChannel();
                       plot.SetDataFileFormat(format);
                       plot.SetLogFileName(file);
                       plot.SetLogBufferSize(1);
                       plot.LogActivate(false);
                   },
                   [](TiXYPlot& plot, int r) {
                       plot.AddDataArray(r, TiDataArray{{0}, {2}, {r + 0.5, -r - 0.25}});
                   },
                   [](TiXYPlot& plot) { plot.LogDeactivate(); },
                   [](TiXYPlot& plot) { return plot.LogBufferCount(); },
                   [=] {
                       TiXYPlot back;
                       back.AddChannel();
                       EXPECT_EQ(ErrorOf([&] { back.LoadDataFromFile(file); }), "");
                       return TLoaded{PointsOf(*back.GetChannel(0)), PointsOf(*back.GetChannel(1))};
                   },
                   2};
    };
    const Log logs[] = {
        plotLog(ipdffText),
        plotLog(ipdffCompactInterval),
        {"a channel's log",
         [=](TiXYPlot& plot) {
             TiXYPlotChannel& c = *plot.GetChannel(0);
             c.SetLogFileName(file);
             c.SetLogBufferSize(1);
             c.LogActivate(false);
         },
         [](TiXYPlot& plot, int r) { plot.GetChannel(0)->AddXY(r, r + 0.5); },
         [](TiXYPlot& plot) { plot.GetChannel(0)->LogDeactivate(); },
         [](TiXYPlot& plot) { return plot.GetChannel(0)->LogBufferCount(); },
         [=] {
             TiXYPlot back;
             EXPECT_EQ(ErrorOf([&] { back.GetChannel(0)->LoadDataFromFile(file, true); }), "");
             return TLoaded{PointsOf(*back.GetChannel(0))};
         },
         1},
    };
    for (const Log& log : logs)
        for (const int refused : {1, 3}) {
            // Every room short of the whole row, from none: the first that takes it ends.
            bool tookWhole = false;
            for (int64_t room = 0; !tookWhole && room < 64; ++room) {
                SCOPED_TRACE(std::string(log.name) + ", row " + std::to_string(refused) + ", " +
                             std::to_string(room) + " bytes of room");
                TiXYPlot plot;
                log.start(plot);
                for (int r = 0; r < refused; ++r) log.add(plot, r);
                const std::string before = ReadText(file);
                std::string error;
                {
                    FileSizeLimit full(int64_t(before.size()) + room);
                    error = ErrorOf([&] { log.add(plot, refused); });
                }
                tookWhole = error.empty();
                if (!tookWhole) {
                    EXPECT_EQ(error, file + ": cannot be written");
                    EXPECT_EQ(ReadText(file), before);
                    EXPECT_EQ(log.held(plot), 1);
                }
                log.add(plot, refused + 1);
                log.add(plot, refused + 2);
                EXPECT_EQ(log.held(plot), 0);
                log.stop(plot);
                const auto loaded = log.load();
                ASSERT_EQ(int(loaded.size()), log.channels);
                for (int ch = 0; ch < log.channels; ++ch)
                    EXPECT_EQ(loaded[size_t(ch)], PointsOf(*plot.GetChannel(ch)))
                        << "channel " << ch;
            }
            EXPECT_TRUE(tookWhole) << log.name;
        }
}

// A Compact Interval log cut at any byte of its first two rows, which carry each channel's X,
// then gone on with: every channel loads each row at its own X. A channel's X the cut took is
// channel 0's when the arrays give every channel the same X, as row 0 shows; arrays of two
// dimensions step each channel on from its own last X, and a row that lost a channel's X goes.
TEST(PlotDataLog, ACompactLogTornWhereRowsCarryXLoadsEachChannelAtItsOwnX) {
    PlotTempDir dir;
    constexpr int kChannels = 3, kRows = 5, kRowsBeforeCut = 2;
    auto y = [](int r, int c) { return r + 0.5 + 10 * c; };
    for (const bool twoDimensions : {false, true}) {
        // The rows as logged: each channel's X and Y.
        std::vector<std::vector<TiFilePoint>> logged;
        std::string full;
        size_t header = 0;
        for (int64_t length = -1;; ++length) {
            SCOPED_TRACE((twoDimensions ? "two dimensions, cut to " : "one, cut to ") +
                         std::to_string(length));
            TiXYPlot plot;
            for (int c = 1; c < kChannels; ++c) {
                plot.AddChannel();
                // Channels 1 and 2 start at 100 and 200: a two-dimensional array steps each
                // on from there.
                plot.GetChannel(c)->AddXY(100 * c, 0);
            }
            plot.SetDataFileFormat(ipdffCompactInterval);
            plot.SetLogFileName(dir / "log");
            plot.LogActivate(false);
            auto logRow = [&](int r) {
                TiDataArray a = twoDimensions ? TiDataArray{{0, 0}, {kChannels, 1}, {}}
                                              : TiDataArray{{0}, {kChannels}, {}};
                for (int c = 0; c < kChannels; ++c) a.Values.push_back(y(r, c));
                plot.AddDataArray(twoDimensions ? 1 : r, a);
            };
            for (int r = 0; r < kRowsBeforeCut; ++r) logRow(r);
            plot.LogDeactivate();
            if (length < 0) {
                // The first run only learns the log's bytes.
                full = ReadText(dir / "log");
                header = full.size() - kRowsBeforeCut * kChannels * 8;
                length = int64_t(header);
                continue;
            }
            if (length >= int64_t(full.size())) break;
            WriteText(dir / "log", full.substr(0, size_t(length)));
            plot.LogActivate(true);
            for (int r = kRowsBeforeCut; r < kRows; ++r) logRow(r);
            plot.LogDeactivate();
            if (logged.empty())
                for (int c = 0; c < kChannels; ++c) {
                    std::vector<TiFilePoint> points = PointsOf(*plot.GetChannel(c));
                    if (c > 0) points.erase(points.begin());
                    logged.push_back(points);
                }
            // Which logged rows the file holds, in order, and how much of the torn one.
            const int64_t body = length - int64_t(header);
            const int64_t rowBytes = kChannels * 8;
            const int wholeRows = int(body / rowBytes);
            const int64_t singles = (body % rowBytes) / 4;  // of the torn row
            const bool sharedX = !twoDimensions;
            const bool tornKept = body % rowBytes != 0 && singles > 0 &&
                                  (singles > 2 * (kChannels - 1) || (wholeRows == 1 && sharedX));
            std::vector<int> rows;  // logged row of each file row
            for (int r = 0; r < wholeRows + (tornKept ? 1 : 0); ++r) rows.push_back(r);
            for (int r = kRowsBeforeCut; r < kRows; ++r) rows.push_back(r);
            TiXYPlot back;
            for (int c = 1; c < kChannels; ++c) back.AddChannel();
            ASSERT_EQ(ErrorOf([&] { back.LoadDataFromFile(dir / "log"); }), "");
            for (int c = 0; c < kChannels; ++c) {
                std::vector<TiFilePoint> want;
                const double x0 = logged[size_t(c)][size_t(rows[0])].X;
                const double x1 = logged[size_t(c)][size_t(rows[1])].X;
                for (size_t k = 0; k < rows.size(); ++k) {
                    const int r = rows[k];
                    // The torn row keeps a Y only whole.
                    if (tornKept && r == wholeRows && 2 * c + 1 >= singles) continue;
                    want.push_back(
                        {k < 2 ? logged[size_t(c)][size_t(r)].X : x0 + double(k) * (x1 - x0),
                         y(r, c), ipdpsValid});
                }
                EXPECT_EQ(PointsOf(*back.GetChannel(c)), want) << "channel " << c;
            }
        }
    }
}

// ---- the settings file ----

TEST(PlotConfigFile, SaveAndLoadGiveTheSameSettings) {
    PlotTempDir dir;
    TiXYPlot plot;
    plot.AddChannel();
    plot.AddLegend();
    plot.GetChannel(1)->SetTitleText("#13 stays");
    plot.GetChannel(1)->SetColor(0x00FF00);
    // Long texts are not cut, and UTF-8 stays UTF-8.
    const std::string longTitle = std::string(300, 'w') + "\xE7\xA9\xBA";
    plot.GetChannel(0)->SetTitleText(longTitle);
    plot.GetXAxis(0)->SetMin(-40);
    plot.SetTitleText("Knee");
    plot.SetDataFileColumnSeparator(ipdfcsComma);
    plot.SavePropertiesToFile(dir / "p.cfg");
    const std::string saved = ReadText(dir / "p.cfg");
    EXPECT_EQ(saved.rfind("File Type = Plot Config\r\nChannelCount = 2\r\n", 0), 0u);

    TiXYPlot back;
    back.LoadPropertiesFromFile(dir / "p.cfg");
    EXPECT_EQ(back.ChannelCount(), 2);
    EXPECT_EQ(back.LegendCount(), plot.LegendCount());
    EXPECT_EQ(back.GetChannel(1)->TitleText(), "#13 stays");
    EXPECT_EQ(back.GetChannel(0)->TitleText(), longTitle);
    EXPECT_EQ(back.GetChannel(1)->Color(), 0x00FF00);
    EXPECT_EQ(back.GetXAxis(0)->Min(), -40);
    EXPECT_EQ(back.TitleText(), "Knee");
    EXPECT_EQ(back.DataFileColumnSeparator(), ipdfcsComma);
    EXPECT_EQ(back.LastPropertiesFileName(), dir / "p.cfg");
    back.SavePropertiesToFile(dir / "again.cfg");
    EXPECT_EQ(ReadText(dir / "again.cfg"), saved);
}

TEST(PlotConfigFile, ABadFileIsRefusedWholeAndThePlotStaysAsItWas) {
    PlotTempDir dir;
    const std::string head = "File Type = Plot Config\r\nChannelCount = 1\r\n";
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    } const kCases[] = {
        {"data style 9", head + "Channel0.Color = 255\r\nChannel0.DataStyle = 9\r\n",
         "line 4: Channel0.DataStyle: expected a value from 0 to 3"},
        {"legend count", head + "LegendCount = 100000000\r\n",
         "line 3: LegendCount: expected a count from 0 to 1000"},
        {"group beyond count", head + "Channel1.Color = 1\r\n",
         "line 3: Channel1.Color: ChannelCount is 1"},
        {"unknown key", head + "Colour = 1\r\n", "line 3: unknown property \"Colour\""},
        {"no type", "ChannelCount = 1\r\n", "Incompatible Plot Configuration File Type"},
        {"tables", head + "TableCount = 1001\r\n",
         "line 3: TableCount: expected a count from 0 to 1000"},
        {"no equals", head + "Channel0.Color\r\n", "line 3: expected \"Name = value\""},
        {"a value of a megabyte", head + "Channel0.Color = " + std::string(1 << 20, '9') + "x\r\n",
         "line 3: Channel0.Color: expected a whole number, not \"" + std::string(60, '9') +
             "...\""},
        {"a name of a megabyte", head + std::string(1 << 20, 'N') + " = 1\r\n",
         "line 3: unknown property \"" + std::string(60, 'N') + "...\""},
    };
    TiXYPlot plot;
    plot.GetChannel(0)->SetColor(0x0000FF);
    plot.GetChannel(0)->AddXY(1, 2);
    for (const Case& c : kCases) {
        WriteText(dir / "bad.cfg", c.text);
        EXPECT_EQ(ErrorOf([&] { plot.LoadPropertiesFromFile(dir / "bad.cfg"); }),
                  "Error Loading Properties - " + (dir / "bad.cfg") + ": " + c.error)
            << c.name;
        ASSERT_EQ(plot.ChannelCount(), 1) << c.name;
        EXPECT_EQ(plot.GetChannel(0)->Count(), 1) << c.name;
        EXPECT_TRUE(plot.Master().LayoutManager().Enabled()) << c.name;
        EXPECT_FALSE(plot.UpdateActive()) << c.name;
    }
}

TEST(PlotConfigFile, GroupsReadInAnyOrderAndEachToolBarGetsItsOwn) {
    PlotTempDir dir;
    WriteText(dir / "p.cfg",
              "ToolBar1.Visible = 0\r\nchannel1.TitleText = second\r\nfile type = plot config\r\n"
              "ChannelCount = 2\r\nToolBarCount = 2\r\nChannel0.TitleText = first\r\n");
    TiXYPlot plot;
    plot.LoadPropertiesFromFile(dir / "p.cfg");
    ASSERT_EQ(plot.ChannelCount(), 2);
    EXPECT_EQ(plot.GetChannel(0)->TitleText(), "first");
    EXPECT_EQ(plot.GetChannel(1)->TitleText(), "second");
    EXPECT_EQ(plot.GetChannel(0)->Color(), clRed);
    ASSERT_EQ(plot.ToolBarCount(), 2);
    EXPECT_TRUE(plot.GetToolBar(0)->Visible());
    EXPECT_FALSE(plot.GetToolBar(1)->Visible());
}

}  // namespace

namespace {

TEST(PlotConfigFile, ADifferentialSaveLoadsBackToTheSameSettings) {
    PlotTempDir dir;
    TiXYPlot plot;
    plot.AddChannel();
    plot.AddLegend();
    plot.AddDataCursor();
    plot.GetChannel(1)->SetColor(0x00FF00);
    plot.SetDifferentialPropertySave(true);
    plot.SavePropertiesToFile(dir / "p.cfg");
    TiXYPlot back;
    back.LoadPropertiesFromFile(dir / "p.cfg");
    plot.SetDifferentialPropertySave(false);
    back.SetDifferentialPropertySave(false);
    const std::vector<uint8_t> a = plot.PlotConfigBytes(), b = back.PlotConfigBytes();
    const std::string sa(a.begin(), a.end()), sb(b.begin(), b.end());
    EXPECT_EQ(sb, sa);
}

}  // namespace

namespace {

TEST(PlotAnnotationFile, SaveAndLoadGiveTheSameAnnotations) {
    PlotTempDir dir;
    TiXYPlot plot;
    // Each text an annotation's, and what reads back: '#' and the line breaks are written as
    // codes, everything else as it is, and a value's ends are trimmed.
    const std::pair<std::string, std::string> kTexts[] = {{"first", "first"},
                                                          {"second #10", "second #10"},
                                                          {"\tboth ends\t", "both ends"},
                                                          {"  spaced  ", "spaced"},
                                                          {" ", ""},
                                                          {"\x01"
                                                           "control\x1F",
                                                           "control"},
                                                          {"inner\tkept", "inner\tkept"},
                                                          {"#9 #32 as typed", "#9 #32 as typed"},
                                                          {"line\r\n", "line\r\n"}};
    for (int i = 0; i < int(std::size(kTexts)); ++i) {
        TiPlotAnnotation* a = plot.GetAnnotation(plot.AddAnnotation());
        a->SetText(kTexts[i].first);
        a->SetX(i * 2.5);
        a->SetY(-1);
    }
    plot.SaveAnnotationsToFile(dir / "a.txt");
    const std::string saved = ReadText(dir / "a.txt");
    EXPECT_EQ(saved.rfind("AnnotationCount = " + std::to_string(std::size(kTexts)) + "\r\n", 0),
              0u);
    EXPECT_NE(saved.find("Annotation2.Text = \tboth ends\t\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Annotation7.Text = #9 #32 as typed\r\n"), std::string::npos) << saved;
    TiXYPlot back;
    back.AddAnnotation();
    back.LoadAnnotationsFromFile(dir / "a.txt");
    ASSERT_EQ(back.AnnotationCount(), int(std::size(kTexts)));
    for (int i = 0; i < int(std::size(kTexts)); ++i)
        EXPECT_EQ(back.GetAnnotation(i)->Text(), kTexts[i].second) << i;
    EXPECT_EQ(back.GetAnnotation(1)->X(), 2.5);
    EXPECT_EQ(back.GetAnnotation(0)->Y(), -1);
    // What was read saves as it reads, and reads the same again.
    back.SaveAnnotationsToFile(dir / "again.txt");
    TiXYPlot again;
    again.LoadAnnotationsFromFile(dir / "again.txt");
    again.SaveAnnotationsToFile(dir / "third.txt");
    EXPECT_EQ(ReadText(dir / "third.txt"), ReadText(dir / "again.txt"));
}

TEST(PlotAnnotationFile, ABadFileLeavesTheAnnotationsAsTheyWere) {
    PlotTempDir dir;
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    } const kCases[] = {
        {"no count", "Annotation0.X = 1\r\n", "expected an \"AnnotationCount\" line"},
        {"huge count", "AnnotationCount = 100000000\r\n",
         "line 1: AnnotationCount: expected one count from 0 to 1000"},
        {"beyond count", "AnnotationCount = 1\r\nAnnotation1.X = 1\r\n",
         "line 2: Annotation1.X: AnnotationCount is 1"},
        {"style", "AnnotationCount = 1\r\nAnnotation0.Style = 99\r\n",
         "line 2: Annotation0.Style: expected a value from 0 to "},
        {"not finite", "AnnotationCount = 1\r\nAnnotation0.X = nan\r\n",
         "line 2: Annotation0.X: expected a finite number, not \"nan\""},
        {"stray key", "AnnotationCount = 1\r\nChannel0.X = 1\r\n",
         "line 2: unknown key \"Channel0.X\""},
    };
    TiXYPlot plot;
    plot.GetAnnotation(plot.AddAnnotation())->SetText("kept");
    for (const Case& c : kCases) {
        WriteText(dir / "bad.txt", c.text);
        const std::string error = ErrorOf([&] { plot.LoadAnnotationsFromFile(dir / "bad.txt"); });
        EXPECT_EQ(
            error.rfind("Error Loading Annotations - " + (dir / "bad.txt") + ": " + c.error, 0), 0u)
            << c.name << ": " << error;
        ASSERT_EQ(plot.AnnotationCount(), 1) << c.name;
        EXPECT_EQ(plot.GetAnnotation(0)->Text(), "kept") << c.name;
    }
}

}  // namespace

namespace {

// A differential save leaves out values equal to their declared default, so a new object must
// start with exactly those values or a save and load would change it.
TEST(PlotConfigFile, EveryNewObjectStartsAtItsDeclaredDefaults) {
    TiXYPlot plot;
    plot.AddLimit();
    plot.AddTable();
    plot.AddAnnotation();
    std::vector<std::pair<std::string, TPersistent*>> objects{{"plot", &plot}};
    TiPlotMasterManager& m = plot.Master();
    for (TiPlotObjectOwnedManager* k :
         {&m.ChannelManager(), &m.XAxisManager(), &m.YAxisManager(), &m.ToolBarManager(),
          &m.LegendManager(), &m.TableManager(), &m.LabelManager(), &m.DataViewManager(),
          &m.DataCursorManager(), &m.LimitManager(), &m.AnnotationManager()}) {
        if (k->Count() > 0) objects.push_back({k->GetDefaultName(), k->Items(k->Count() - 1)});
    }
    for (const auto& [kind, object] : objects) {
        const TPropObject o = PropObjectOf(object);
        for (const TPropInfo& p : o.Info->Props) {
            if (!p.HasDefault || !p.GetOrd || !p.HasSetter() || !p.IsStored(o.Instance)) continue;
            EXPECT_EQ(p.GetOrd(o.Instance), p.Default) << kind << "." << p.Name;
        }
    }
}

}  // namespace

namespace {

// ---- values that are no finite number ----

// A value that is no finite number (a silent input's level in dB is -INF) is written as the word
// FloatToStr gives it, in X as in Y, and every text file and log of the plot or a channel loads
// back whole: the plot that loads holds what the one that wrote held and draws it as the same
// gap. The running statistics and the axes, tracked or zoomed to fit, stay the finite ones of
// the points with a place, whether the points were added or loaded.
TEST(PlotDataFiles, EveryTextFileAndLogLoadsBackAValueThatIsNoFiniteNumber) {
    // Finite points in pairs: the trace joins each pair, and the gaps show between them.
    const std::vector<TiFilePoint> added = {{0, 1},        {0.5, 2}, {1, kInf}, {2, -kInf},
                                            {3, kNan},     {4, 5},   {4.5, 4},  {kInf, 3},
                                            {kNan, -kInf}, {5, 6},   {6, 2}};
    enum Writer { kChannelFile, kChannelLog, kPlotFile, kPlotLog };
    const std::string channelRows =
        "1\tINF\r\n2\t-INF\r\n3\tNAN\r\n4\t5\r\n4.5\t4\r\nINF\t3\r\nNAN\t-INF\r\n";
    struct Case {
        const char* name;
        Writer writer;
        std::string rows;  // as the file holds them, with a tab between the columns
    } const kCases[] = {
        {"a channel's data file", kChannelFile, channelRows},
        {"a channel's log", kChannelLog, channelRows},
        // The plot's second channel is given the first one's Y negated.
        {"the plot's text file", kPlotFile,
         "1\tINF\t1\t-INF\r\n2\t-INF\t2\tINF\r\n3\tNAN\t3\tNAN\r\n4\t5\t4\t-5\r\n"
         "4.5\t4\t4.5\t-4\r\nINF\t3\tINF\t-3\r\nNAN\t-INF\tNAN\tINF\r\n"},
        {"the plot's text log", kPlotLog,
         "1\tINF\t-INF\r\n2\t-INF\tINF\r\n3\tNAN\tNAN\r\n4\t5\t-5\r\n4.5\t4\t-4\r\n"
         "INF\t3\t-3\r\nNAN\t-INF\tINF\r\n"},
    };
    // Two channels, drawn on a canvas of their own.
    auto makePlot = [](TiXYPlot& p, bool comma) {
        p.SetBounds(0, 0, 420, 320);
        p.AddChannel();
        if (comma) p.SetDataFileColumnSeparator(ipdfcsComma);
    };
    // What a channel's statistics must say: those of its points with a value and a place.
    auto expectFiniteStatistics = [](TiPlotChannelCustom& c, const std::string& what) {
        double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300, xSum = 0, ySum = 0;
        int n = 0;
        for (const TiFilePoint& p : PointsOf(c)) {
            if (p.Status != ipdpsValid || !std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
            xMin = std::min(xMin, p.X), xMax = std::max(xMax, p.X);
            yMin = std::min(yMin, p.Y), yMax = std::max(yMax, p.Y);
            xSum += p.X, ySum += p.Y, ++n;
        }
        ASSERT_GT(n, 0) << what;
        EXPECT_EQ(c.RunningCount(), n) << what;
        EXPECT_EQ(c.RunningXMin(), xMin) << what;
        EXPECT_EQ(c.RunningXMax(), xMax) << what;
        EXPECT_EQ(c.RunningYMin(), yMin) << what;
        EXPECT_EQ(c.RunningYMax(), yMax) << what;
        EXPECT_DOUBLE_EQ(c.RunningXMean(), xSum / n) << what;
        EXPECT_DOUBLE_EQ(c.RunningYMean(), ySum / n) << what;
        EXPECT_EQ(c.GetXMin(), xMin) << what;
        EXPECT_EQ(c.GetYMax(), yMax) << what;
        EXPECT_DOUBLE_EQ(c.GetYMean(), ySum / n) << what;
        EXPECT_EQ(c.GetZoomToFitXMin(), xMin) << what;
        EXPECT_EQ(c.GetZoomToFitYMax(), yMax) << what;
    };
    auto expectFiniteScale = [](TiPlotAxis* a, const std::string& what) {
        EXPECT_TRUE(std::isfinite(a->Min()) && std::isfinite(a->Span()) && a->Span() > 0)
            << what << ": " << a->Min() << " + " << a->Span();
    };
    for (const bool comma : {false, true})
        for (const Case& k : kCases) {
            SCOPED_TRACE(std::string(k.name) + (comma ? ", comma separated" : ", tab separated"));
            PlotTempDir dir;
            const std::string file = dir / "points.txt";
            const bool byPlot = k.writer == kPlotFile || k.writer == kPlotLog;
            TiXYPlot plot, back;
            makePlot(plot, comma);
            makePlot(back, comma);
            TiXYPlotChannel& c = *plot.GetChannel(0);
            if (k.writer == kChannelLog) StartBufferedLog(c, file);
            if (k.writer == kPlotLog) {
                plot.SetLogFileName(file);
                plot.LogActivate(false);
            }
            for (const TiFilePoint& p : added) {
                if (byPlot)
                    plot.AddDataArray(p.X, {{0}, {2}, {p.Y, -p.Y}});
                else
                    c.AddXY(p.X, p.Y);
            }
            if (k.writer == kChannelFile) c.SaveDataToFile(file);
            if (k.writer == kChannelLog) c.LogDeactivate();
            if (k.writer == kPlotFile) plot.SaveDataToFile(file);
            if (k.writer == kPlotLog) plot.LogDeactivate();
            std::string rows = k.rows;
            if (comma) std::ranges::replace(rows, '\t', ',');
            EXPECT_NE(ReadText(file).find(rows), std::string::npos) << ReadText(file);

            if (byPlot)
                EXPECT_EQ(ErrorOf([&] { back.LoadDataFromFile(file); }), "");
            else
                EXPECT_EQ(ErrorOf([&] { back.GetChannel(0)->LoadDataFromFile(file, true); }), "");
            EXPECT_EQ(PointsOf(*back.GetChannel(0)), added);
            EXPECT_EQ(PointsOf(*back.GetChannel(1)), PointsOf(*plot.GetChannel(1)));
            EXPECT_EQ(back.GetChannel(1)->Count(), byPlot ? int(added.size()) : 0);

            // Each plot as added and as loaded; and the same points with a gap (Null) where a
            // value is no finite number, and with only the points that have a place.
            TiXYPlot gaps, joined;
            makePlot(gaps, comma);
            makePlot(joined, comma);
            for (int ch = 0; ch < 2; ++ch)
                for (const TiFilePoint& p : PointsOf(*plot.GetChannel(ch))) {
                    const bool placed = std::isfinite(p.X) && std::isfinite(p.Y);
                    gaps.GetChannel(ch)->AddStatusPoint(p.X, placed ? p.Y : 0,
                                                        placed ? ipdpsValid : ipdpsNull);
                    if (placed) joined.GetChannel(ch)->AddXY(p.X, p.Y);
                }
            for (TiXYPlot* p : {&plot, &back}) {
                const std::string what = p == &plot ? "as added" : "as loaded";
                for (int ch = 0; ch < (byPlot ? 2 : 1); ++ch)
                    expectFiniteStatistics(*p->GetChannel(ch), what);
                expectFiniteScale(p->GetXAxis(0), what + ", tracked X");
                expectFiniteScale(p->GetYAxis(0), what + ", tracked Y");
            }
            std::vector<QImage> pictures;
            for (TiXYPlot* p : {&plot, &back, &gaps, &joined}) {
                p->GetXAxis(0)->ZoomToFitFast();
                p->GetYAxis(0)->ZoomToFitFast();
                expectFiniteScale(p->GetXAxis(0), "zoomed to the running extents, X");
                expectFiniteScale(p->GetYAxis(0), "zoomed to the running extents, Y");
                p->GetXAxis(0)->ZoomToFit();
                p->GetYAxis(0)->ZoomToFit();
                expectFiniteScale(p->GetXAxis(0), "zoomed to fit, X");
                expectFiniteScale(p->GetYAxis(0), "zoomed to fit, Y");
                EXPECT_EQ(p->GetXAxis(0)->Min(), 0);
                EXPECT_EQ(p->GetXAxis(0)->Max(), 6);
                pictures.push_back(p->PaintToBitmap()->ToImage());
            }
            EXPECT_TRUE(pictures[1] == pictures[0]) << "the loaded plot draws as the one written";
            EXPECT_TRUE(pictures[2] == pictures[0]) << "a value that is no finite number is a gap";
            EXPECT_FALSE(pictures[3] == pictures[0]) << "the gaps show";
        }
}

// ---- numbers whatever the process locale ----

// A value that needs all 17 digits to read back, one with a fraction and one with an exponent.
const double kThird = 0.1 + 0.2;

TEST(PlotFilesLocale, EveryFileWritesAPointUnderACommaLocaleAndReadsBackExactly) {
    PlotTempDir dir;
    ScopedCommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "the build makes de_DE.UTF-8 under " RV350_TEST_LOCALE_DIR;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");

    TiPlot plot;
    TiPlotChannel& c = *plot.GetChannel(0);
    c.SetBarWidth(2.5e-7);
    c.AddXY(0.5, kThird);
    c.AddXY(1.5, -2.5e30);
    // A strip chart's values that are no finite number, as words whatever the locale.
    c.AddXY(2.5, kInf);
    c.AddXY(3.5, kNan);
    c.AddXY(4.5, -kInf);
    plot.GetXAxis(0)->SetTrackingEnabled(false);
    plot.GetXAxis(0)->SetMin(-1.25);
    plot.GetXAxis(0)->SetSpan(kThird);
    TiPlotAnnotation* a = plot.GetAnnotation(plot.AddAnnotation());
    a->SetX(0.75);

    struct Case {
        const char* file;
        std::function<void(const std::string&)> save;
        std::vector<std::string> lines;  // must appear in the file as they stand
    } const kCases[] = {
        {"plot.cfg",
         [&](const std::string& f) { plot.SavePropertiesToFile(f); },
         {"XAxis0.Min = -1.25\r\n", "XAxis0.Span = 0.30000000000000004\r\n",
          "Channel0.BarWidth = 2.5E-7\r\n"}},
        {"channel.cfg",
         [&](const std::string& f) { c.SavePropertiesToFile(f); },
         {"Channel.BarWidth = 2.5E-7\r\n"}},
        {"annotations.txt",
         [&](const std::string& f) { plot.SaveAnnotationsToFile(f); },
         {"Annotation0.X = 0.75\r\n"}},
        {"plot.txt",
         [&](const std::string& f) { plot.SaveDataToFile(f); },
         {"0.5\t0.30000000000000004\r\n", "1.5\t-2.5E30\r\n2.5\tINF\r\n3.5\tNAN\r\n"}},
        {"channel.txt",
         [&](const std::string& f) { c.SaveDataToFile(f); },
         {"0.5\t0.30000000000000004\r\n1.5\t-2.5E30\r\n2.5\tINF\r\n3.5\tNAN\r\n4.5\t-INF\r\n"}},
    };
    for (const Case& k : kCases) {
        k.save(dir / k.file);
        const std::string text = ReadText(dir / k.file);
        for (const std::string& line : k.lines)
            EXPECT_NE(text.find(line), std::string::npos) << k.file << " lacks " << line << text;
    }

    TiPlot back;
    back.LoadPropertiesFromFile(dir / "plot.cfg");
    back.LoadAnnotationsFromFile(dir / "annotations.txt");
    back.LoadDataFromFile(dir / "plot.txt");
    EXPECT_EQ(back.GetXAxis(0)->Min(), -1.25);
    EXPECT_EQ(back.GetXAxis(0)->Span(), kThird);
    EXPECT_EQ(back.GetAnnotation(0)->X(), 0.75);
    EXPECT_EQ(PointsOf(*back.GetChannel(0)), PointsOf(c));
    TiPlotChannel& d = *back.GetChannel(back.AddChannel());
    d.LoadPropertiesFromFile(dir / "channel.cfg");
    d.LoadDataFromFile(dir / "channel.txt", true);
    EXPECT_EQ(d.BarWidth(), 2.5e-7);
    EXPECT_EQ(PointsOf(d), PointsOf(c));
}

TEST(PlotFilesLocale, LogsWriteAPointUnderACommaLocale) {
    PlotTempDir dir;
    ScopedCommaLocale comma;
    ASSERT_TRUE(comma.Active());
    TiXYPlot plot;
    TiXYPlotChannel& c = *plot.GetChannel(0);
    c.SetLogFileName(dir / "channel.log");
    c.LogActivate(false);
    plot.SetLogFileName(dir / "plot.log");
    plot.LogActivate(false);
    plot.AddDataArray(0.5, {{0}, {1}, {-1.25}});
    c.AddXY(2.5, kThird);
    c.LogDeactivate();
    plot.LogDeactivate();
    EXPECT_EQ(ReadText(dir / "channel.log"), "0.5\t-1.25\r\n2.5\t0.30000000000000004\r\n");
    EXPECT_EQ(ReadText(dir / "plot.log"), "(X)\tChannel 1(Y)\r\n0.5\t-1.25\r\n");
}

TEST(PlotFilesLocale, XAndYReadWithEitherPointWhateverTheLocale) {
    PlotTempDir dir;
    WriteText(dir / "c.txt", "1,5\t2.25\r\n-0.5\t-3,125\r\n");
    WriteText(dir / "p.cfg",
              "File Type = Plot Config\r\nChannelCount = 1\r\nXAxisCount = 1\r\n"
              "XAxis0.Min = -1,25\r\n"
              "XAxis0.Span = 2.5\r\n");
    const std::vector<TiFilePoint> want{{1.5, 2.25}, {-0.5, -3.125}};
    for (bool useComma : {false, true}) {
        std::optional<ScopedCommaLocale> comma;
        if (useComma) {
            comma.emplace();
            ASSERT_TRUE(comma->Active());
        }
        TiXYPlot plot;
        plot.GetChannel(0)->LoadDataFromFile(dir / "c.txt", true);
        EXPECT_EQ(PointsOf(*plot.GetChannel(0)), want) << useComma;
        plot.LoadPropertiesFromFile(dir / "p.cfg");
        EXPECT_EQ(plot.GetXAxis(0)->Min(), -1.25) << useComma;
        EXPECT_EQ(plot.GetXAxis(0)->Span(), 2.5) << useComma;
    }
}

}  // namespace
