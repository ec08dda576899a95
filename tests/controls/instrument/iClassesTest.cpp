// Plot data classes, the scheme-file streams, and schemes applied to a control.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "InstrumentFixture.h"
#include "controls/instrument/iClasses.h"
#include "controls/instrument/iLedRectangle.h"
#include "platform/core/Files.h"
#include "platform/core/Registry.h"

namespace {

// One byte per character each way, so the text of a stream can be compared directly with a string.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// Only the first AddData sets XPixels, XValue and YFirst, so 8, 9, 1.6 and 1.7 are ignored for
// those fields. YLast takes the latest value, and YMin and YMax track the extremes: for 3, -2 and
// 5 they are -2 and 5. After Clear, YMax is back at -1e301, and adding that very value leaves both
// extremes at it.
TEST(iClasses, MinMaxPointKeepsFirstLastAndExtremes) {
    TiPlotMinMaxPoint p;
    EXPECT_TRUE(p.Empty);
    p.AddData(1.5, 3, 7);
    p.AddData(1.6, -2, 8);
    p.AddData(1.7, 5, 9);
    EXPECT_FALSE(p.Empty);
    EXPECT_EQ(p.XPixels, 7);
    EXPECT_EQ(p.XValue, 1.5);
    EXPECT_EQ(p.YFirst, 3);
    EXPECT_EQ(p.YLast, 5);
    EXPECT_EQ(p.YMin, -2);
    EXPECT_EQ(p.YMax, 5);
    TiPlotMinMaxPoint q;
    q.AssignDown(p);
    EXPECT_EQ(q.YMin, -2);
    EXPECT_EQ(q.XPixels, 7);
    p.Clear();
    EXPECT_TRUE(p.Empty);
    EXPECT_EQ(p.YMax, -1e301);
    p.AddData(0, -1e301, 0);
    EXPECT_EQ(p.YMax, -1e301);
    EXPECT_EQ(p.YMin, -1e301);
}

// The recorded capacities fit this rule: grow by 4 up to 8, then by 16 while at most 64, then by a
// quarter (76 + 19 = 95). Indices -1 and 95, which equals Count, are both out of range. An
// oversized capacity throws and keeps the items, while a smaller one drops items past it. Clear
// empties both count and capacity. TDigitalSequenceData::Clear resets only its three flags.
TEST(iClasses, LimitListGrowsInTheDocumentedSteps) {
    TiLimitDataList list;
    std::vector<int> capacities;
    for (int i = 0; i < 95; ++i) {
        EXPECT_EQ(list.Add(i, i + 0.5, i - 0.5), i);
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95}));
    EXPECT_EQ(list.GetElementPosition(10), 10);
    EXPECT_EQ(list.GetElementUpperLimit(10), 10.5);
    EXPECT_EQ(list.GetElementLowerLimit(10), 9.5);
    for (int bad : {-1, 95}) {
        try {
            list.GetElementPosition(bad);
            FAIL() << bad;
        } catch (const EiError& e) {
            EXPECT_STREQ(e.what(), "Index out of Bounds");
        }
    }
    EXPECT_THROW(list.SetCapacity(134217728), EiError);
    EXPECT_EQ(list.Count(), 95);
    list.SetCapacity(2);
    EXPECT_EQ(list.Count(), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    TDigitalSequenceData d;
    d.StartSet = d.StopSet = d.TransitionSet = true;
    d.StartXValue = 4;
    d.Clear();
    EXPECT_FALSE(d.StartSet || d.StopSet || d.TransitionSet);
    EXPECT_EQ(d.StartXValue, 4);
}

// Each byte comes back in order, and only the third read, with nothing left, raises "EOF".
TEST(iClasses, ReadCharReturnsEveryByteAndFailsOnlyPastTheEnd) {
    TiMemoryStream s(Bytes("ab"));
    EXPECT_EQ(s.ReadChar(), 'a');
    EXPECT_EQ(s.ReadChar(), 'b');
    try {
        s.ReadChar();
        FAIL() << "read past the end";
    } catch (const EiError& e) {
        EXPECT_STREQ(e.what(), "EOF");
    }
}

// Every tag goes on its own line ending in CR LF. "<Name>" plus 250 characters plus "</Name>"
// makes 263 characters, over the 255 limit, so it throws and the unchanged Size shows nothing was
// partly written.
TEST(iClasses, WritingLinesKeepsTheLineLimit) {
    TiXMLMemoryStream s;
    s.StartElement("SchemeTypes");
    s.WriteElement("Name", "Dark");
    s.EndElement("SchemeTypes");
    EXPECT_EQ(Text(s.Bytes()), "<SchemeTypes>\r\n<Name>Dark</Name>\r\n</SchemeTypes>\r\n");
    const int64_t size = s.Size();
    try {
        s.WriteElement("Name", std::string(250, 'v'));
        FAIL() << "no error";
    } catch (const EiError& e) {
        EXPECT_STREQ(e.what(), "String Exceeds 255 Characters");
    }
    EXPECT_EQ(s.Size(), size);
}

// The leading line end is skipped. A closing tag keeps its slash, and text between tags is a piece
// of its own, read up to but not including the next '<'. PeekNextPiece does not consume.
// GetNameElementStart passes over the closing tag "</skip>" and drops the attribute from the name.
TEST(iClasses, PiecesAndNames) {
    TiXMLMemoryStream s(Bytes("\r\n<Scheme>\r\n</Properties>abc<x>"));
    EXPECT_EQ(s.PeekNextPiece(), "Scheme");
    EXPECT_EQ(s.GetNextPiece(), "Scheme");
    EXPECT_EQ(s.GetNextPiece(), "/Properties");
    EXPECT_EQ(s.GetNextPiece(), "abc");
    EXPECT_EQ(s.ReadChar(), '<');
    TiXMLMemoryStream t(Bytes("</skip><Name attr=\"1\">v</Name>"));
    EXPECT_EQ(t.GetNameElementStart(), "Name");
    EXPECT_EQ(t.GetElementValue(), "v");
    EXPECT_EQ(t.GetNameElementStop(), "Name");
    TiXMLMemoryStream bad(Bytes("x/"));
    EXPECT_THROW(bad.GetNameElementStop(), EiError);
}

// Holds one category, "Panel", with one scheme, "Amber", whose colour values are written as
// decimal numbers; the text before the first tag must be skipped.
const char* kScheme =
    "junk before the body\r\n"
    "<SchemeTypes>\r\n"
    "<SchemeType>\r\n"
    "<Name>Panel</Name>\r\n"
    "<Scheme>\r\n"
    "<Name>Amber</Name>\r\n"
    "<Properties>\r\n"
    "<ActiveColor>33023</ActiveColor>\r\n"
    "<CenterLabelFont.Color>255</CenterLabelFont.Color>\r\n"
    "<Active>True</Active>\r\n"
    "</Properties>\r\n"
    "</Scheme>\r\n"
    "</SchemeType>\r\n"
    "</SchemeTypes>";  // no line end after the last tag: it still loads

// Uses the shared suite setup, so the pinned font and the registered controls are in place for
// TiLedRectangle.
class Schemes : public InstrumentTestBase {};

// Loaded with false, the scheme is not a user scheme. ApplyScheme sets a dotted name on the font's
// sub-property, and scheme index 1 is past the only scheme.
TEST_F(Schemes, SchemeFileRoundTripAppliesToTheControl) {
    TiLedRectangle led(nullptr);
    TiXMLMemoryStream s(Bytes(kScheme));
    led.LoadSchemesFromStream(s, false);
    ASSERT_EQ(led.GetThemeCategoryCount(), 1);
    EXPECT_EQ(led.GetThemeCategoryName(0), "Panel");
    ASSERT_EQ(led.GetThemeCategorySchemeCount(0), 1);
    EXPECT_EQ(led.GetThemeCategorySchemeName(0, 0), "Amber");
    EXPECT_FALSE(led.GetThemeCategorySchemeIsUser(0, 0));
    led.ApplyScheme(0, 0);
    EXPECT_EQ(led.ActiveColor(), 33023);
    EXPECT_EQ(led.CenterLabelFont()->Color(), 255);
    EXPECT_TRUE(led.Active());
    EXPECT_THROW(led.ApplyScheme(0, 1), EStringListError);

    // Written back line by line, it reads the same.
    TiXMLMemoryStream out;
    out.StartElement("SchemeTypes");
    out.StartElement("SchemeType");
    out.WriteElement("Name", "Panel");
    out.StartElement("Scheme");
    out.WriteElement("Name", "Amber");
    out.StartElement("Properties");
    out.WriteElement("ActiveColor", "33023");
    out.WriteElement("CenterLabelFont.Color", "255");
    out.WriteElement("Active", "True");
    out.EndElement("Properties");
    out.EndElement("Scheme");
    out.EndElement("SchemeType");
    out.EndElement("SchemeTypes");
    // Dropping the first 22 characters removes "junk before the body" and its CR LF; the added CR
    // LF is there because the writer ends every line, the last one included.
    EXPECT_EQ(Text(out.Bytes()), std::string(kScheme).substr(22) + "\r\n");
}

TEST_F(Schemes, MalformedFilesKeepWhatWasReadAndSayWhy) {
    TiLedRectangle led(nullptr);
    std::string text = kScheme;
    // "</Scheme>" is 9 characters, so exactly the closing tag is replaced.
    text.replace(text.find("</Scheme>"), 9, "</Schema>");
    TiXMLMemoryStream s(Bytes(text));
    try {
        led.LoadSchemesFromStream(s, true);
        FAIL() << "no error";
    } catch (const EiError& e) {
        EXPECT_STREQ(e.what(), "Error Loading Scheme. XML File Malformed");
    }
    // The category read before the failure stays, and its scheme is marked as a user scheme
    // because true was passed.
    ASSERT_EQ(led.GetThemeCategoryCount(), 1);
    EXPECT_TRUE(led.GetThemeCategorySchemeIsUser(0, 0));
    TiXMLMemoryStream cut(Bytes(std::string(kScheme).substr(0, 120)));
    EXPECT_THROW(led.LoadSchemesFromStream(cut, false), EiError);
}

TEST_F(Schemes, ThemesLoadFromBothFoldersAndMergeCategories) {
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    // Points the registry views at a folder inside the temporary directory, so the test's keys do
    // not reach the real ones.
    setenv("RV350_REGISTRY_ROOT", (root + "/registry").c_str(), 1);
    {
        TRegistryView machine(TRegistryView::kLocalMachine, "SOFTWARE\\rv350edit\\Instruments");
        machine.Ini().WriteString("Themes", "Predefined Theme Path", root + "/pre");
        machine.Ini().WriteString("Themes", "User Defined Theme Path", root + "/wrong");
        TRegistryView user(TRegistryView::kCurrentUser, "SOFTWARE\\rv350edit\\Instruments");
        // The current user's path, given with spaces around it, wins over the machine's "wrong"
        // one and comes back trimmed; a path without a trailing slash gets one.
        user.Ini().WriteString("Themes", "User Defined Theme Path", " " + root + "/user/ ");
    }
    std::string pre, usr;
    TiVCLComponent::GetThemePaths(pre, usr);
    EXPECT_EQ(pre, root + "/pre/");
    EXPECT_EQ(usr, root + "/user/");
    std::string user = kScheme;
    // "PANEL" differs from "Panel" only in case, yet it merges into the same category: one
    // category holding two schemes, with the user file's scheme second.
    user.replace(user.find("Panel"), 5, "PANEL");
    user.replace(user.find("Amber"), 5, "Mine");
    std::filesystem::create_directories(root + "/pre");
    std::filesystem::create_directories(root + "/user");
    ASSERT_TRUE(WriteAllText(root + "/pre/TiLedRectangle.xml", kScheme));
    ASSERT_TRUE(WriteAllText(root + "/user/TiLedRectangleUser.xml", user));
    TiLedRectangle led(nullptr);
    led.LoadThemes();
    unsetenv("RV350_REGISTRY_ROOT");
    ASSERT_EQ(led.GetThemeCategoryCount(), 1);
    ASSERT_EQ(led.GetThemeCategorySchemeCount(0), 2);
    EXPECT_EQ(led.GetThemeCategorySchemeName(0, 1), "Mine");
    EXPECT_TRUE(led.GetThemeCategorySchemeIsUser(0, 1));
    std::string name, value;
    // Spaces on both sides of '=' are dropped from the name and the value.
    TiVCLComponent::SplitSchemeLine("Color = 255", name, value);
    EXPECT_EQ(name, "Color");
    EXPECT_EQ(value, "255");
    TiVCLComponent::SplitSchemeLine("Color =255", name, value);
    EXPECT_EQ(value, "55");
}

}  // namespace
