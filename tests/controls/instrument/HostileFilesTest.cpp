// Files made to hurt: sizes no screen could show, values beyond what a property holds, and
// paths that are not files at all (a FIFO that would block the open for ever, a folder, a
// device without end). Each is refused at once with an error naming the file and line, and the
// control it was meant for is left as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <functional>
#include <string>

#include "InstrumentFixture.h"
#include "controls/instrument/iClasses.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPropText.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/core/Files.h"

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
    struct Case {
        const char* line;
        const char* message;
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
    };
    auto* led = Add<TiLedRectangle>(5, 6, 30, 12);
    led->SetOptionSaveAllProperties(true);
    const std::string before = Snapshot(*led);
    for (const Case& c : kCases) {
        ASSERT_TRUE(WriteAllText(path, std::string("File Type = TiLedRectangle\r\n"
                                                   "ActiveColor = 255\r\nLeft = 0\r\nTop = 0\r\n") +
                                           c.line + "\r\nShowReflection = 0\r\n"));
        const std::string error = ErrorOf([&] { led->LoadPropertiesFromFile(path); });
        EXPECT_NE(error.find(path + ", line 5: "), std::string::npos) << c.line << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << ": " << error;
        EXPECT_EQ(Snapshot(*led), before) << c.line;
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

}  // namespace
