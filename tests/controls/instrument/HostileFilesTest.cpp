// Files made to hurt: sizes no screen could show, values beyond what a property holds, and
// paths that are not files at all (a FIFO that would block the open for ever, a folder, a
// device without end). Each is refused at once with an error naming the file and line, and the
// control it was meant for is left as it was.

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "InstrumentFixture.h"
#include "controls/instrument/iClasses.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataFiles.h"
#include "controls/instrument/iPropText.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/core/Files.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/ui/Imaging.h"

namespace {

class HostileFiles : public InstrumentTestBase {
  protected:
    // Everything the control would write with all its properties, position and size included.
    static std::string Snapshot(TiLedRectangle& led) {
        TStringList lines;
        WritePropertiesToList(&led, "", lines, nullptr, false);
        return lines.Text();
    }
};

TEST_F(HostileFiles, PropertyFileWithASizeNoScreenShowsIsRefusedWholeNamingTheLine) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("led.txt").toStdString();
    // A value of a megabyte in the system's code page, its 60th byte inside a character.
    std::string wide = "Width = x";
    for (int i = 0; i < (1 << 19); ++i) wide += "\xBF\xD5";
    struct Case {
        std::string line;
        std::string message;
    } const kCases[] = {
        // 8388600 x 20 pixels took seconds and most of a gigabyte per bitmap of the control.
        {"Width = 8388600", "Width: expected a number from -8192 to 8192, not 8388600"},
        {"Height = -8193", "Height: expected a number from -8192 to 8192"},
        {"Left = 100000", "Left: expected a number from -8192 to 8192"},
        {"Top = -2147483648", "Top: expected a number from -8192 to 8192"},
        {"CenterLabelFont.Size = 5000", "Size: expected a number from -1024 to 1024"},
        {"CenterLabelFont.Height = -100000", "Height: expected a number from -1024 to 1024"},
        {"CenterLabelEndsMargin = 4294967296", "expected a number from"},
        {"Width = 99999999999999999999", "is not a valid integer value"},
        {"CenterLabelAlignment = 7", "CenterLabelAlignment: expected a value from 0 to"},
        // A bad value is quoted by its start, however long, and never by half a character.
        {"Width = " + std::string(1 << 20, '7') + "x",
         ", line 5: '" + std::string(60, '7') + "...' is not a valid integer value"},
        {wide, ", line 5: 'x" +
                   [] {
                       std::string s;
                       for (int i = 0; i < 19; ++i) s += "\xE7\xA9\xBA";
                       return s;
                   }() +
                   "...' is not a valid integer value"},
    };
    auto* led = Add<TiLedRectangle>(5, 6, 30, 12);
    led->SetOptionSaveAllProperties(true);
    const std::string before = Snapshot(*led);
    for (const Case& c : kCases) {
        ASSERT_TRUE(WriteAllText(path, std::string("File Type = TiLedRectangle\r\n"
                                                   "ActiveColor = 255\r\nLeft = 0\r\nTop = 0\r\n") +
                                           c.line + "\r\nShowReflection = 0\r\n"));
        const std::string error = ErrorOf([&] { led->LoadPropertiesFromFile(path); });
        EXPECT_NE(error.find(path + ", line 5: "), std::string::npos)
            << c.line.substr(0, 80) << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.line.substr(0, 80) << ": " << error;
        EXPECT_LT(error.size(), 200u) << c.line.substr(0, 80);
        EXPECT_EQ(Snapshot(*led), before) << c.line.substr(0, 80);
        EXPECT_FALSE(led->UpdateActive());
    }
    // The largest sizes allowed still load.
    ASSERT_TRUE(WriteAllText(path,
                             "File Type = TiLedRectangle\r\nLeft = -8192\r\nTop = 8192\r\n"
                             "Width = 64\r\nHeight = 48\r\nCenterLabelFont.Size = 1024\r\n"));
    EXPECT_EQ(ErrorOf([&] { led->LoadPropertiesFromFile(path); }), "");
    EXPECT_EQ(led->Left(), -8192);
    EXPECT_EQ(led->Top(), 8192);
    EXPECT_EQ(led->Width(), 64);
    EXPECT_EQ(led->CenterLabelFont()->Size(), 1024);
}

TEST_F(HostileFiles, SchemeFileWithASizeNoScreenShowsIsRefusedWholeNamingTheLine) {
    const std::string scheme =
        "<SchemeTypes>\r\n"
        "<SchemeType>\r\n"
        "<Name>Panel</Name>\r\n"
        "<Scheme>\r\n"
        "<Name>Amber</Name>\r\n"
        "<Properties>\r\n"
        "<ActiveColor>33023</ActiveColor>\r\n"
        "</Properties>\r\n"
        "</Scheme>\r\n"
        "<Scheme>\r\n"
        "<Name>Huge</Name>\r\n"
        "<Properties>\r\n"
        "<Left>0</Left>\r\n"
        "<Width>8388600</Width>\r\n"
        "</Properties>\r\n"
        "</Scheme>\r\n"
        "</SchemeType>\r\n"
        "</SchemeTypes>\r\n";
    TiLedRectangle led(nullptr);
    TiXMLMemoryStream s(std::vector<uint8_t>(scheme.begin(), scheme.end()));
    const std::string error = ErrorOf([&] { led.LoadSchemesFromStream(s, false); });
    EXPECT_NE(error.find("Line 14: Width: expected a number from -8192 to 8192"), std::string::npos)
        << error;
    // Not even the good scheme before it joined the lists.
    EXPECT_EQ(led.GetThemeCategoryCount(), 0);
}

TEST_F(HostileFiles, EveryLoaderRefusesAFifoAFolderAndADeviceAtOnce) {
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("pipe").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.filePath("sub").toStdString();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);

    TiLedRectangle led(nullptr);
    TiXYPlot plot(nullptr);
    TiXYPlotChannel& channel = *plot.GetChannel(plot.AddChannel());
    plot.GetChannel(0)->AddXY(1, 2);
    struct Loader {
        const char* what;
        std::function<void(const std::string&)> load;
    } const kLoaders[] = {
        {"control properties", [&](const std::string& p) { led.LoadPropertiesFromFile(p); }},
        {"scheme stream", [&](const std::string& p) { TiXMLMemoryStream().LoadFromFile(p); }},
        {"plot properties", [&](const std::string& p) { plot.LoadPropertiesFromFile(p); }},
        {"plot data", [&](const std::string& p) { plot.LoadDataFromFile(p); }},
        {"annotations", [&](const std::string& p) { plot.LoadAnnotationsFromFile(p); }},
        {"translations", [&](const std::string& p) { plot.LoadTranslationsFromFile(p); }},
        {"channel properties", [&](const std::string& p) { channel.LoadPropertiesFromFile(p); }},
        {"channel data", [&](const std::string& p) { channel.LoadDataFromFile(p, true); }},
    };
    const std::string ledBefore = Snapshot(led);
    const std::vector<uint8_t> plotBefore = plot.PlotConfigBytes();
    for (const std::string& path : {fifo, folder, std::string("/dev/zero")}) {
        for (const Loader& l : kLoaders)
            EXPECT_THROW(l.load(path), std::exception) << l.what << " of " << path;
    }
    EXPECT_EQ(Snapshot(led), ledBefore);
    EXPECT_EQ(plot.PlotConfigBytes(), plotBefore);
    EXPECT_EQ(plot.GetChannel(0)->Count(), 1);
}

// The budgets of a load: the bytes a file may hold, the pixels a size read from a file may
// make, and what a plot's buffers may take. For each loader the largest file a budget allows
// loads (or is refused for another reason), and one just past it is refused at once with the
// limit named.

// A file of the given length, its bytes never written (a hole reads as zeros).
bool MakeFileOfLength(const std::string& path, size_t length) {
    if (!WriteAllText(path, "")) return false;
    return ::truncate(path.c_str(), static_cast<off_t>(length)) == 0;
}

// Budgets four times as large under AddressSanitizer, which holds freed memory back and runs
// slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSanitizerFactor = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kSanitizerFactor = 4;
#else
constexpr long kSanitizerFactor = 1;
#endif
#else
constexpr long kSanitizerFactor = 1;
#endif
// What a load may take in memory above what the process held before it, as the fuzz seeds'
// replay holds a seed.
constexpr long kLoadBudgetMb = 150 * kSanitizerFactor;

// What a save may take beside the points it writes: a piece of the file at a time.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSaveBudgetMb = 4 * 48;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kSaveBudgetMb = 4 * 48;
#else
constexpr long kSaveBudgetMb = 48;
#endif
#else
constexpr long kSaveBudgetMb = 48;
#endif

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when there is none.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    const std::string prefix = std::string(key) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// The processor time a load may take, for a file of a few kilobytes that once took seconds:
// counted for the process alone, so a machine busy with other work does not fail it; four times
// as much under AddressSanitizer.
constexpr double kLoadBudgetSeconds = kLoadBudgetMb / 150;

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct TLoadCost {
    long PeakMb = 0;     // how far the resident set's peak rose above what the process held
    long HeldMb = 0;     // what the process holds afterwards above what it held before
    double Seconds = 0;  // processor time
};

// What f costs. Memory freed before goes back to the system first, so what f takes shows even
// where the allocator would have reused it, and what f freed goes back before what it holds is
// counted. Where the kernel cannot start a new peak, the rise above the peak before it: a load
// far over budget still shows.
TLoadCost CostOf(const std::function<void()>& f) {
    ::malloc_trim(0);
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.flush();
    const long rss = StatusKb("VmRSS");
    const long before = reset ? rss : StatusKb("VmHWM");
    const double start = ProcessSeconds();
    f();
    TLoadCost cost;
    cost.Seconds = ProcessSeconds() - start;
    const long peak = StatusKb("VmHWM");
    cost.PeakMb = peak >= 0 && before >= 0 ? (peak - std::min(peak, before)) / 1024 : 0;
    ::malloc_trim(0);
    const long after = StatusKb("VmRSS");
    cost.HeldMb = after >= 0 && rss >= 0 ? (after - std::min(after, rss)) / 1024 : 0;
    return cost;
}

long PeakGrowthMb(const std::function<void()>& f) { return CostOf(f).PeakMb; }

TEST_F(HostileFiles, EachLoaderTakesTheLongestFileItsLimitAllowsAndRefusesOneByteMore) {
    QTemporaryDir dir;
    TiLedRectangle led(nullptr);
    TiXYPlot plot(nullptr);
    TiXYPlotChannel& channel = *plot.GetChannel(plot.AddChannel());
    TBitmap picture;
    struct Loader {
        const char* what;
        size_t limit;
        std::function<void(const std::string&)> load;
    } const kLoaders[] = {
        {"control properties", kMaxSettingsFileBytes,
         [&](const std::string& p) { led.LoadPropertiesFromFile(p); }},
        {"scheme stream", kMaxSettingsFileBytes,
         [&](const std::string& p) { TiXMLMemoryStream().LoadFromFile(p); }},
        {"plot properties", kMaxSettingsFileBytes,
         [&](const std::string& p) { plot.LoadPropertiesFromFile(p); }},
        {"annotations", kMaxSettingsFileBytes,
         [&](const std::string& p) { plot.LoadAnnotationsFromFile(p); }},
        {"translations", kMaxSettingsFileBytes,
         [&](const std::string& p) { plot.LoadTranslationsFromFile(p); }},
        {"channel properties", kMaxSettingsFileBytes,
         [&](const std::string& p) { channel.LoadPropertiesFromFile(p); }},
        {"plot data", kMaxDataFileBytes, [&](const std::string& p) { plot.LoadDataFromFile(p); }},
        {"channel data", kMaxDataFileBytes,
         [&](const std::string& p) { channel.LoadDataFromFile(p, true); }},
        {"picture", kMaxPictureFileBytes, [&](const std::string& p) { picture.LoadFromFile(p); }},
    };
    EXPECT_EQ(FileTooLongText(kMaxSettingsFileBytes),
              "is longer than 4 MB, the most a file may hold");
    EXPECT_EQ(FileTooLongText(kMaxDataFileBytes), "is longer than 96 MB, the most a file may hold");
    EXPECT_EQ(FileTooLongText(kMaxPictureFileBytes),
              "is longer than 81 MB, the most a file may hold");
    for (const Loader& l : kLoaders) {
        SCOPED_TRACE(l.what);
        const std::string path = dir.filePath(l.what).toStdString();
        ASSERT_TRUE(MakeFileOfLength(path, l.limit));
        const std::string atLimit = ErrorOf([&] { l.load(path); });
        EXPECT_EQ(atLimit.find("is longer than"), std::string::npos) << atLimit;
        ASSERT_TRUE(MakeFileOfLength(path, l.limit + 1));
        const std::string past = ErrorOf([&] { l.load(path); });
        EXPECT_NE(past.find(path), std::string::npos) << past;
        EXPECT_NE(past.find(FileTooLongText(l.limit)), std::string::npos) << past;
    }
    EXPECT_EQ(channel.Count(), 0);
}

TEST_F(HostileFiles, WhatThePlotAndABitmapWriteLoadsBackWhateverItsLength) {
    QTemporaryDir dir;
    const std::string saved = dir.filePath("saved").toStdString();
    const std::string logged = dir.filePath("logged").toStdString();
    constexpr int kRows = 86400;
    constexpr int kWide = 24;
    struct Case {
        const char* what;
        int channels;
        int longChannels;  // the channels that take every row; the others take the first
        int rows;
        TiPlotDataFileFormat format;
    } const kCases[] = {
        // A day sampled once a second: 1,036,800 points in twelve channels, 1,382,400 in
        // sixteen, both within a plot's budget, and each file longer than any the plot reads
        // whole.
        {"a day in twelve channels", 12, 12, kRows, ipdffText},
        {"a day in sixteen channels", 16, 16, kRows, ipdffText},
        // One channel holding the points budget beside channels of one point: every row of the
        // table carries every channel's columns, a file longer than a narrow plot's limit.
        {"one long channel of 24, text", kWide, 1, int(kMaxFilePoints) - (kWide - 1), ipdffText},
        {"one long channel of 24, Compact Interval", kWide, 1, int(kMaxFilePoints) - (kWide - 1),
         ipdffCompactInterval},
    };
    for (const Case& c : kCases) {
        const bool compact = c.format == ipdffCompactInterval;
        TiXYPlot written(nullptr);
        for (int i = 1; i < c.channels; ++i) written.AddChannel();
        written.SetDataFileFormat(c.format);
        written.SetLogFileName(logged);
        written.LogActivate(false);
        // Readings of many digits, X in days: the numbers as long as a real log's. A Compact
        // Interval file keeps singles: there X counts rows.
        auto reading = [](int ch, int i) { return std::sin(i * 1e-3 + ch) * 1000 / 3; };
        TiDataArray first{{0}, {c.channels}, {}};
        for (int ch = 0; ch < c.channels; ++ch) first.Values.push_back(reading(ch, 0));
        written.AddDataArray(0, first);
        TiDataArray rest{{0, 0}, {c.longChannels, c.rows - 1}, {}};
        for (int ch = 0; ch < c.longChannels; ++ch)
            for (int i = 1; i < c.rows; ++i) rest.Values.push_back(reading(ch, i));
        written.AddDataArray(compact ? 1.0 : 1.0 / kRows, rest);
        written.LogDeactivate();
        std::string error;
        // The table is written a piece at a time: what the save holds is not the file's text.
        EXPECT_LE(PeakGrowthMb([&] { error = ErrorOf([&] { written.SaveDataToFile(saved); }); }),
                  kSaveBudgetMb)
            << c.what;
        ASSERT_EQ(error, "") << c.what;
        for (const std::string& path : {saved, logged}) {
            SCOPED_TRACE(std::string(c.what) + ", " + path);
            EXPECT_GT(FileLength(path), int64_t(kMaxReadFileBytes));
            if (c.channels == kWide && path == saved)
                EXPECT_GT(FileLength(path), int64_t(kMaxDataFileBytes));
            TiXYPlot read(nullptr);
            for (int i = 1; i < c.channels; ++i) read.AddChannel();
            // What the load holds is the points it brings, not the file's text.
            EXPECT_LE(PeakGrowthMb([&] { error = ErrorOf([&] { read.LoadDataFromFile(path); }); }),
                      kLoadBudgetMb);
            ASSERT_EQ(error, "");
            int differ = 0;
            for (int ch = 0; ch < c.channels; ++ch) {
                const TiXYPlotChannel& a = *written.GetChannel(ch);
                const TiXYPlotChannel& b = *read.GetChannel(ch);
                ASSERT_EQ(b.Count(), a.Count());
                for (int i = 0; i < a.Count(); ++i) {
                    const double y = compact ? double(float(a.GetY(i))) : a.GetY(i);
                    differ += a.GetX(i) != b.GetX(i) || y != b.GetY(i);
                }
            }
            EXPECT_EQ(differ, 0);
        }
    }

    // A 32-bit bitmap of 2880 x 1800 pixels, some 20 MB, well within the pixel budget.
    const std::string bmp = dir.filePath("picture.bmp").toStdString();
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(2880, 1800);
    QImage& pixels = picture.Image();
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            line[x] = qRgba(x & 255, y & 255, (x ^ y) & 255, 255);
    }
    picture.SaveToFile(bmp);
    EXPECT_GT(FileLength(bmp), int64_t(kMaxReadFileBytes));
    TBitmap back;
    ASSERT_EQ(ErrorOf([&] { back.LoadFromFile(bmp); }), "");
    ASSERT_EQ(back.Image().size(), pixels.size());
    EXPECT_TRUE(back.Image().convertToFormat(QImage::Format_ARGB32) ==
                pixels.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(HostileFiles, ASizeReadFromAFileMakesNoMorePixelsThanTheAreaAllows) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("sized").toStdString();
    const std::string tooLarge =
        "makes 16,781,312 pixels, more than the 16,777,216 a control may have";
    enum TLoader { PropertyText, Scheme, PlotConfig };
    struct Case {
        const char* what;
        TLoader loader;
        const char* lines;  // "Name = value" lines; a scheme takes them as elements
        const char* error;  // "" when the file loads
        int width, height;  // the size it leaves
        int startWidth = 40, startHeight = 30;
    } const kCases[] = {
        {"the largest area", PropertyText, "Width = 4096\nHeight = 4096", "", 4096, 4096},
        {"one row past it", PropertyText, "Width = 4096\nHeight = 4097", tooLarge.c_str(), 40, 30},
        {"a side the file leaves out keeps the control's own", PropertyText,
         "Width = 4096\nHeight = 4096\nWidth = 40", "", 40, 4096},
        {"the size the lines end with counts", PropertyText,
         "Height = 8192\nWidth = 2048\nHeight = 100\nWidth = 8192\nHeight = 2048", "", 8192, 2048},
        {"each side within reach, the pair too large", PropertyText, "Width = 8192\nHeight = 8192",
         "makes 67,108,864 pixels", 40, 30},
        {"scheme: the largest area", Scheme, "Width = 4096\nHeight = 4096", "", 40, 30},
        {"scheme: one row past it", Scheme, "Width = 4096\nHeight = 4097", tooLarge.c_str(), 40,
         30},
        {"one side with the control's own", PropertyText, "Height = 4097", tooLarge.c_str(), 4096,
         30, 4096, 30},
        {"scheme: one side with the control's own", Scheme, "Height = 4097", tooLarge.c_str(), 4096,
         30, 4096, 30},
        {"plot: the largest area", PlotConfig, "Width = 4096\nHeight = 4096", "", 4096, 4096},
        {"plot: one row past it", PlotConfig, "Width = 4096\nHeight = 4097", tooLarge.c_str(), 40,
         30},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const char* at = c.lines; *at;) {
            const char* end = std::strchr(at, '\n');
            const std::string line = end ? std::string(at, end) : std::string(at);
            const size_t eq = line.find(" = ");
            pairs.emplace_back(line.substr(0, eq), line.substr(eq + 3));
            at = end ? end + 1 : at + line.size();
        }
        std::string error;
        int width = 0, height = 0;
        if (c.loader == PlotConfig) {
            TiXYPlot plot(nullptr);
            plot.SetBounds(0, 0, c.startWidth, c.startHeight);
            std::string text = "File Type = Plot Config\r\n";
            for (const auto& [name, value] : pairs) text += name + " = " + value + "\r\n";
            ASSERT_TRUE(WriteAllText(path, text));
            error = ErrorOf([&] { plot.LoadPropertiesFromFile(path); });
            width = plot.Width();
            height = plot.Height();
        } else if (c.loader == PropertyText) {
            auto* led = Add<TiLedRectangle>(0, 0, c.startWidth, c.startHeight);
            std::string text = "File Type = TiLedRectangle\r\n";
            for (const auto& [name, value] : pairs) text += name + " = " + value + "\r\n";
            ASSERT_TRUE(WriteAllText(path, text));
            error = ErrorOf([&] { led->LoadPropertiesFromFile(path); });
            width = led->Width();
            height = led->Height();
        } else {
            TiLedRectangle led(nullptr);
            led.SetBounds(0, 0, c.startWidth, c.startHeight);
            std::string text =
                "<SchemeTypes>\r\n<SchemeType>\r\n<Name>Sizes</Name>\r\n<Scheme>\r\n"
                "<Name>Big</Name>\r\n<Properties>\r\n";
            for (const auto& [name, value] : pairs)
                text += "<" + name + ">" + value + "</" + name + ">\r\n";
            text += "</Properties>\r\n</Scheme>\r\n</SchemeType>\r\n</SchemeTypes>\r\n";
            TiXMLMemoryStream s(std::vector<uint8_t>(text.begin(), text.end()));
            error = ErrorOf([&] { led.LoadSchemesFromStream(s, false); });
            EXPECT_EQ(led.GetThemeCategoryCount(), error.empty() ? 1 : 0);
            width = led.Width();
            height = led.Height();
        }
        if (*c.error == 0) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(HostileFiles, APlotsBuffersTogetherStayWithinItsBudget) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("plot").toStdString();
    // 1,398,101 points of the standard store's 24 bytes fill the 32 MB all but 8 bytes.
    constexpr int kMost = int(kMaxPlotBufferBytes / 24);
    ASSERT_EQ(kMost, 1398101);
    const std::string overBudget = "more than the 32 MB a plot's buffers may take";
    const std::string tooLong = FileTooLongText(kMaxDataFileBytes);
    auto ringsFile = [](int first, int second) {
        return "File Type = Plot Config\r\nChannelCount = 2\r\nChannel0.RingBufferSize = " +
               std::to_string(first) + "\r\nChannel1.RingBufferSize = " + std::to_string(second) +
               "\r\n";
    };
    // Points of one channel as a Compact Interval file: X on the first two rows only.
    auto compactFile = [](int points) {
        std::vector<uint8_t> out;
        const std::string head = "Compact Interval\r\n1\r\n";
        out.assign(head.begin(), head.end());
        auto single = [&](float v) {
            uint8_t b[4];
            std::memcpy(b, &v, 4);
            out.insert(out.end(), b, b + 4);
        };
        for (int i = 0; i < points; ++i) {
            if (i < 2) single(float(i));
            single(float(i % 7));
        }
        single(2e38f);
        return out;
    };
    auto channelFile = [&](TiXYPlot& p, const std::vector<std::string>& lines) {
        std::string text = "File Type = Plot Channel Config\r\n";
        for (const std::string& l : lines) text += "Channel." + l + "\r\n";
        WriteAllText(path, text);
        return ErrorOf([&] { p.GetChannel(1)->LoadPropertiesFromFile(path); });
    };
    // Lines of 64 kB in all: the compact style, then rings of 4,194,304 and 1 in turn, ending
    // with the large one. The line names carry the prefix, or none for a channel's own file,
    // which channelFile gives "Channel.".
    auto alternating = [](const std::string& prefix) {
        std::vector<std::string> lines{prefix + "DataStyle = 1"};
        size_t length = 0;
        for (int i = 0; length < (64u << 10) - 64 || i % 2 == 1; ++i) {
            lines.push_back(prefix + "RingBufferSize = " + (i % 2 ? "1" : "4194304"));
            length += lines.back().size() + 10;
        }
        lines.push_back(prefix + "RingBufferSize = 4194304");
        return lines;
    };
    // 4,194,304 places, the most a file may give a ring: 16 MB in the compact interval store,
    // 32 MB in the compact one, 96 MB in the standard one and 576 MB with every point's look.
    const std::string kRing = "RingBufferSize = 4194304";
    struct Case {
        const char* what;
        std::function<std::string(TiXYPlot&)> load;  // the load's error, "" when it loaded
        const char* error;
        int64_t points;  // the places the plot's stores hold after the load
        // The processor time it may take: a settings file a second; a data file of the most
        // points a plot may hold reads each of them, and is not what this bound is about.
        double seconds = 1;
    } const kCases[] = {
        // Lines apply one by one, but no line may make a store the budget refuses: a style the
        // lines go on to leave never holds their ring, and a ring given before its style costs
        // what it costs after it.
        {"channel settings: a ring between two styles takes the last one's size",
         [&](TiXYPlot& p) {
             return channelFile(p, {"DataStyle = 3", kRing, "DataStyle = 2"});
         },
         "", 4194304},
        {"channel settings: the style changed three times over",
         [&](TiXYPlot& p) {
             return channelFile(p, {"DataStyle = 3", kRing, "DataStyle = 2", "DataStyle = 3",
                                    "DataStyle = 2", "DataStyle = 3", "DataStyle = 2"});
         },
         "", 4194304},
        {"channel settings: a ring before the style that makes it fit",
         [&](TiXYPlot& p) {
             return channelFile(p, {kRing, "DataStyle = 1"});
         },
         "", 4194304},
        // A ring that shrinks gives its memory back; one turned off keeps its places for the
        // points to come, and they count.
        {"settings: four channels each given a ring of 1,398,000 and then none",
         [&](TiXYPlot& p) {
             std::string text = "File Type = Plot Config\r\nChannelCount = 4\r\n";
             for (int i = 0; i < 4; ++i)
                 text += "Channel" + std::to_string(i) + ".RingBufferSize = 1398000\r\nChannel" +
                         std::to_string(i) + ".RingBufferSize = 0\r\n";
             WriteAllText(path, text);
             return ErrorOf([&] { p.LoadPropertiesFromFile(path); });
         },
         "the channels' ring buffers would take 134208000 bytes", 0},
        {"channel settings: a ring of 1,398,000 and then none keeps its places",
         [&](TiXYPlot& p) {
             return channelFile(p, {"RingBufferSize = 1398000", "RingBufferSize = 0"});
         },
         "", 1398000},
        // Each line costs what it says, not the size of the ring it gives.
        {"channel settings: 64 kB of rings of 4194304 and 1 in turn, in the compact store",
         [&](TiXYPlot& p) { return channelFile(p, alternating("")); }, "", 4194304},
        {"settings: a channel's 64 kB of rings of 4194304 and 1 in turn",
         [&](TiXYPlot& p) {
             std::string text = "File Type = Plot Config\r\nChannelCount = 2\r\n";
             for (const std::string& l : alternating("Channel1.")) text += l + "\r\n";
             WriteAllText(path, text);
             return ErrorOf([&] { p.LoadPropertiesFromFile(path); });
         },
         "", 4194304},
        {"channel settings: a ring too large for the style is refused whatever follows",
         [&](TiXYPlot& p) {
             return channelFile(p, {kRing, "RingBufferSize = 1000"});
         },
         overBudget.c_str(), 0},
        {"settings: a channel's ring between two styles",
         [&](TiXYPlot& p) {
             WriteAllText(path,
                          "File Type = Plot Config\r\nChannelCount = 1\r\n"
                          "Channel0.DataStyle = 3\r\nChannel0.RingBufferSize = 4194304\r\n"
                          "Channel0.DataStyle = 2\r\n");
             return ErrorOf([&] { p.LoadPropertiesFromFile(path); });
         },
         "", 4194304},
        {"settings: a ring shrunk before the next channel's is made",
         [&](TiXYPlot& p) {
             WriteAllText(path,
                          "File Type = Plot Config\r\nChannelCount = 2\r\n"
                          "Channel0.RingBufferSize = 1000000\r\nChannel0.RingBufferSize = 10\r\n"
                          "Channel1.RingBufferSize = 1000000\r\n");
             return ErrorOf([&] { p.LoadPropertiesFromFile(path); });
         },
         "", 1000010},
        {"settings: a ring past the budget beside the one before it, though shrunk after",
         [&](TiXYPlot& p) {
             WriteAllText(path,
                          "File Type = Plot Config\r\nChannelCount = 2\r\n"
                          "Channel0.RingBufferSize = 800000\r\n"
                          "Channel1.RingBufferSize = 1000000\r\nChannel1.RingBufferSize = 10\r\n");
             return ErrorOf([&] { p.LoadPropertiesFromFile(path); });
         },
         "the channels' ring buffers would take 43200000 bytes", 0},
        {"settings: two rings filling the budget",
         [&](TiXYPlot& p) {
             WriteAllText(path, ringsFile(kMost / 2, kMost - kMost / 2));
             return ErrorOf([&] { p.LoadPropertiesFromFile(path); });
         },
         "", kMost},
        {"settings: two rings one point past it, each within its own range",
         [&](TiXYPlot& p) {
             WriteAllText(path, ringsFile(kMost / 2, kMost - kMost / 2 + 1));
             return ErrorOf([&] { p.LoadPropertiesFromFile(path); });
         },
         "the channels' ring buffers would take 33554448 bytes", 0},
        {"channel settings: a ring beside another channel's, filling the budget",
         [&](TiXYPlot& p) {
             p.GetChannel(0)->SetRingBufferSize(kMost - 1000);
             WriteAllText(path,
                          "File Type = Plot Channel Config\r\nChannel.RingBufferSize = 1000\r\n");
             return ErrorOf([&] { p.GetChannel(1)->LoadPropertiesFromFile(path); });
         },
         "", kMost},
        {"channel settings: one place past it",
         [&](TiXYPlot& p) {
             p.GetChannel(0)->SetRingBufferSize(kMost - 1000);
             WriteAllText(path,
                          "File Type = Plot Channel Config\r\nChannel.RingBufferSize = 1001\r\n");
             return ErrorOf([&] { p.GetChannel(1)->LoadPropertiesFromFile(path); });
         },
         overBudget.c_str(), kMost - 1000},
        {"data: the most points a file may bring",
         [&](TiXYPlot& p) {
             WriteAllBytes(path, compactFile(kMost));
             return ErrorOf([&] { p.LoadDataFromFile(path); });
         },
         "", kMost, 8},
        {"data: one point more",
         [&](TiXYPlot& p) {
             WriteAllBytes(path, compactFile(kMost + 1));
             return ErrorOf([&] { p.LoadDataFromFile(path); });
         },
         "holds more than 1398101 points", 0, 8},
        {"channel data: points filling what the other channel leaves",
         [&](TiXYPlot& p) {
             p.GetChannel(0)->SetRingBufferSize(kMost - 10);
             WriteAllText(path,
                          "0,1\r\n1,2\r\n2,3\r\n3,4\r\n4,5\r\n5,6\r\n6,7\r\n"
                          "7,8\r\n8,9\r\n9,0\r\n");
             return ErrorOf([&] { p.GetChannel(1)->LoadDataFromFile(path, true); });
         },
         "", kMost, 8},
        {"channel data: one point more",
         [&](TiXYPlot& p) {
             p.GetChannel(0)->SetRingBufferSize(kMost - 10);
             WriteAllText(path,
                          "0,1\r\n1,2\r\n2,3\r\n3,4\r\n4,5\r\n5,6\r\n6,7\r\n"
                          "7,8\r\n8,9\r\n9,0\r\n10,1\r\n");
             return ErrorOf([&] { p.GetChannel(1)->LoadDataFromFile(path, true); });
         },
         overBudget.c_str(), kMost - 10, 8},
        // The channels a file holds past the plot's are passed over, in the header and in a row.
        {"data: a file of four channels into a plot of two loads channels 0 and 1",
         [&](TiXYPlot& p) {
             p.DeleteChannel(2);
             WriteAllText(path,
                          "a(X)\ta(Y)\tb(X)\tb(Y)\tc(X)\tc(Y)\td(X)\td(Y)\r\n"
                          "1\t2\t3\t4\t5\t6\t7\t8\r\n9\t10\t11\t12\t13\t14\t15\t16\t17\t18\r\n");
             const std::string error = ErrorOf([&] { p.LoadDataFromFile(path); });
             const TiXYPlotChannel &a = *p.GetChannel(0), &b = *p.GetChannel(1);
             EXPECT_EQ(a.Count(), 2);
             EXPECT_EQ(b.Count(), 2);
             if (a.Count() == 2 && b.Count() == 2)
                 EXPECT_EQ(std::vector<double>({a.GetX(0), a.GetY(0), a.GetX(1), a.GetY(1),
                                                b.GetX(0), b.GetY(0), b.GetX(1), b.GetY(1)}),
                           std::vector<double>({1, 2, 9, 10, 3, 4, 11, 12}));
             return error;
         },
         "", 4},
        // How long a file may be follows the channels the plot reads, not the header's claim:
        // refused from its length, before a row is read, naming the limit.
        {"data: a header of 10,000 channels over 150 MB of rows into a plot of two",
         [&](TiXYPlot& p) {
             p.DeleteChannel(2);
             std::string head = "(X)";
             for (int i = 0; i < kMaxCompactIntervalChannels; ++i) head += "\tc(Y)";
             WriteAllText(path, head + "\r\n");
             ::truncate(path.c_str(), off_t(head.size() + (size_t(150) << 20)));
             return ErrorOf([&] { p.LoadDataFromFile(path); });
         },
         tooLong.c_str(), 0},
        {"data: a Compact Interval count of 10,000 over 150 MB of rows into a plot of two",
         [&](TiXYPlot& p) {
             p.DeleteChannel(2);
             WriteAllText(path, "Compact Interval\r\n10000\r\n");
             ::truncate(path.c_str(), off_t((size_t(150) << 20)));
             return ErrorOf([&] { p.LoadDataFromFile(path); });
         },
         tooLong.c_str(), 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TiXYPlot plot(nullptr);
        plot.AddChannel();
        plot.AddChannel();
        std::string error;
        const TLoadCost cost = CostOf([&] { error = c.load(plot); });
        EXPECT_LE(cost.PeakMb, kLoadBudgetMb);
        EXPECT_LE(cost.Seconds, c.seconds * kLoadBudgetSeconds);
        // What the plot holds after the load is within its budget, whatever the lines did on
        // the way; a few megabytes more for the text and the allocator's own.
        EXPECT_LE(cost.HeldMb, (kMaxPlotBufferBytes >> 20) * kLoadBudgetMb / 150 + 8);
        if (*c.error == 0) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_NE(error.find(path), std::string::npos) << error;
        }
        // The places every channel's store holds.
        int64_t held = 0;
        for (int i = 0; i < plot.ChannelCount(); ++i)
            held += plot.GetChannel(i)->RingShape().Capacity;
        EXPECT_EQ(held, c.points);
    }
}

// Processor time this thread has spent, in seconds: a load's own work, whatever else the
// machine is busy with.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// What a settings file of short lines may cost its loader, within its 4 MB: some eighty
// megabytes, and a second of processor time (it takes a tenth of that).
constexpr long kSettingsLoadBudgetMb = 80 * kSanitizerFactor;
constexpr double kSettingsLoadBudgetSeconds = 1.0 * kSanitizerFactor;

// A settings file as long as its limit allows, all empty lines but the last, each line ended
// by LF or by CR LF: each line is looked at once and none is held. The control's reader took
// the lines off the front of its list one by one, and each took moved every line behind it: a
// file like this ran for hours. The control's and the translations' readers then held a list of
// every line, some forty bytes a line: 200 MB and 5 to 9 s for four million LF lines.
TEST_F(HostileFiles, ASettingsFileOfEmptyLinesUpToItsLimitReadsEachLineOnce) {
    QTemporaryDir dir;
    struct Loader {
        const char* what;
        const char* last;  // the one line that is not empty
        std::function<void(const std::string&)> load;
        std::function<bool()> read;  // whether the last line took effect
        const char* error = "";      // the end of the error, when the file is refused
    };
    for (const char* end : {"\n", "\r\n"}) {
        TiLedRectangle led(nullptr);
        TiXYPlot plot(nullptr), settings(nullptr);
        TiXYPlotChannel& channel = *plot.GetChannel(plot.AddChannel());
        const Loader kLoaders[] = {
            {"control properties", "ActiveColor = 255",
             [&](const std::string& p) { led.LoadPropertiesFromFile(p); },
             [&] { return led.ActiveColor() == 255; }},
            {"plot properties", "File Type = Plot Config",
             [&](const std::string& p) { settings.LoadPropertiesFromFile(p); },
             [&] { return settings.ChannelCount() == 0; }},
            {"annotations", "AnnotationCount = 2",
             [&](const std::string& p) { plot.LoadAnnotationsFromFile(p); },
             [&] { return plot.AnnotationCount() == 2; }},
            {"channel properties", "File Type = Plot Channel Config\nChannel.TraceLineWidth = 4",
             [&](const std::string& p) { channel.LoadPropertiesFromFile(p); },
             [&] { return channel.TraceLineWidth() == 4; }},
            // Each line of a translation file holds a pair: the first empty one is refused.
            {"translations", "Old\tNew",
             [&](const std::string& p) { plot.LoadTranslationsFromFile(p); },
             [&] { return plot.TranslationCount() == 0; },
             ": line 1: Invalid Format - Tab Deliminator Missing"},
        };
        for (const Loader& l : kLoaders) {
            SCOPED_TRACE(std::string(l.what) + (end[0] == '\r' ? ", CR LF" : ", LF"));
            const std::string path = dir.filePath(l.what).toStdString();
            const std::string last = std::string(l.last) + end;
            std::string empty(
                (kMaxSettingsFileBytes - last.size()) / std::strlen(end) * std::strlen(end), '\n');
            if (end[0] == '\r')
                for (size_t i = 0; i < empty.size(); i += 2) empty[i] = '\r';
            ASSERT_TRUE(WriteAllText(path, empty + last));
            std::string error;
            const double before = ThreadCpuSeconds();
            const long mb = PeakGrowthMb([&] { error = ErrorOf([&] { l.load(path); }); });
            const double seconds = ThreadCpuSeconds() - before;
            EXPECT_LE(mb, kSettingsLoadBudgetMb);
            EXPECT_LE(seconds, kSettingsLoadBudgetSeconds);
            if (*l.error) {
                EXPECT_NE(error.find(path + l.error), std::string::npos) << error;
            } else {
                EXPECT_EQ(error, "");
            }
            EXPECT_TRUE(l.read());
        }
    }
}

}  // namespace
