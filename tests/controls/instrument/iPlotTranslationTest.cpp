// The plot's translation table: which pair wins, its file (parsed whole before it is swapped
// in, UTF-8 written oldest first, escaped texts, legacy encodings read) and its place in a
// window description.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlotFileFixture.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotTranslation.h"
#include "controls/instrument/iRegister.h"
#include "controls/instrument/iTypes.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Classes.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"

namespace {

using Pairs = std::vector<TiTranslationPair>;

TEST(PlotTranslation, TheNewestPairWinsAndLookupIsWholeAndCaseSensitive) {
    TiXYPlot plot;
    // AddTranslation puts each pair first and returns 0, so index 0 holds the newest pair and the
    // older one moves to 1.
    EXPECT_EQ(plot.AddTranslation("Null", "Gap"), 0);
    EXPECT_EQ(plot.AddTranslation("Null", "Leer"), 0);
    EXPECT_EQ(plot.TranslationCount(), 2);
    EXPECT_EQ(plot.GetTranslationReplacementString(1), "Gap");
    struct Case {
        const char* text;
        const char* shown;
    } const kCases[] = {
        {"Null", "Leer"}, {"null", "null"}, {"Null ", "Null "}, {"Edit...", "Edit..."}};
    // Lookup matches the whole text exactly: a change of case or a trailing space finds nothing,
    // and unmatched text comes back unchanged.
    for (const Case& c : kCases) EXPECT_EQ(plot.TranslateString(c.text), c.shown) << c.text;
    plot.DeleteTranslation(0);
    // Deleting the newest pair lets the older one answer again.
    EXPECT_EQ(plot.TranslateString("Null"), "Gap");
    // Index 1 no longer exists, so this throws and the count stays the same.
    EXPECT_THROW(plot.DeleteTranslation(1), EListError);
    EXPECT_EQ(plot.TranslationCount(), 1);
    plot.RemoveAllTranslations();
    EXPECT_EQ(plot.TranslationCount(), 0);
    EXPECT_EQ(plot.TranslateString("Null"), "Null");
}

TEST(PlotTranslation, ACreatedPairReadsUnknownUntilItsTextsAreSet) {
    TiPlotTranslationManager table;
    table.Add();
    // A pair made by Add reads Unknown on both sides until its texts are set.
    EXPECT_EQ(table.GetItem(0)->OriginalString(), "Unknown");
    EXPECT_EQ(table.GetItem(0)->ReplacementString(), "Unknown");
    EXPECT_THROW(table.GetItem(1), EListError);
}

TEST(PlotTranslation, TheFileParsesPairsInLineOrderOrNamesTheFirstBadLine) {
    struct Case {
        const char* name;
        std::string bytes;
        Pairs pairs;
        // errorLine counts lines from 1 and is 0 when there is no error. Any error leaves Pairs
        // empty.
        int errorLine;
    } const kCases[] = {
        {"two lines",
         "Edit...\tBearbeiten...\r\nNull\tLuecke\r\n",
         {{"Edit...", "Bearbeiten..."}, {"Null", "Luecke"}},
         0},
        {"second tab kept", "a\tb\tc\n", {{"a", "b\tc"}}, 0},
        {"empty texts", "\t\r\n", {{"", ""}}, 0},
        {"empty file", "", {}, 0},
        {"no tab on line 2", "a\tb\r\nbroken\r\nc\td\r\n", {}, 2},
        {"empty line", "a\tb\r\n\r\nc\td\r\n", {}, 2},
        {"utf-8 with a mark", "\xEF\xBB\xBFNull\t\xE7\xA9\xBA\r\n", {{"Null", "\xE7\xA9\xBA"}}, 0},
        // GBK bytes of the same character, from an older 8-bit file.
        {"legacy code page", "Null\t\xBF\xD5\r\n", {{"Null", "\xE7\xA9\xBA"}}, 0},
        {"marked, a broken byte",
         "\xEF\xBB\xBF"
         "a\xFF\tb\r\n",
         {{"a\xEF\xBF\xBD", "b"}},
         0},
        {"escapes", "a#9b#35\tc#13#10d\r\n", {{"a\tb#", "c\r\nd"}}, 0},
    };
    for (const Case& c : kCases) {
        // Each line splits at its first tab and the rest goes to the replacement. A line with no
        // tab, even an empty one, fails the whole file. With a byte-order mark the file is read as
        // UTF-8; without one, bytes that aren't valid UTF-8 are read in the legacy code page. #9,
        // #35, #13 and #10 decode to tab, '#', CR and LF.
        const TiTranslationFileContents file = ParseTranslationFile(Bytes(c.bytes));
        EXPECT_EQ(file.Pairs, c.pairs) << c.name;
        EXPECT_EQ(file.ErrorLine, c.errorLine) << c.name;
        EXPECT_EQ(file.Error.empty(), c.errorLine == 0) << c.name;
    }
}

TEST(PlotTranslation, ALoadWithALineMissingItsTabLeavesTheTableAsItWas) {
    PlotTempDir dir;
    TiXYPlot plot;
    plot.AddTranslation("Null", "Gap");
    WriteText(dir / "bad.txt", "Edit...\tBearbeiten\r\nno tab here\r\n");
    try {
        plot.LoadTranslationsFromFile(dir / "bad.txt");
        FAIL() << "loaded";
    } catch (const EiError& e) {
        // The message names the file's path and the 1-based line.
        EXPECT_EQ(std::string(e.what()), "Error Loading Data - " + (dir / "bad.txt") +
                                             ": line 2: Invalid Format - Tab Deliminator Missing");
    }
    EXPECT_EQ(plot.TranslationCount(), 1);
    EXPECT_EQ(plot.TranslateString("Null"), "Gap");
    EXPECT_EQ(plot.TranslateString("Edit..."), "Edit...");
    // A missing file throws too and changes nothing.
    EXPECT_THROW(plot.LoadTranslationsFromFile(dir / "missing.txt"), EiError);
    EXPECT_EQ(plot.TranslationCount(), 1);
}

TEST(PlotTranslation, SaveAndLoadKeepEveryPairItsOrderAndWhichWins) {
    PlotTempDir dir;
    TiXYPlot plot;
    plot.AddTranslation("Null", "old");
    plot.AddTranslation("tab\there", "");
    plot.AddTranslation("#13 literal", "line\r\nbreak");
    plot.AddTranslation("Null", "\xE7\xA9\xBA");
    // Pairs are saved oldest first, in UTF-8 with CRLF line ends, with a tab as #9 and '#' as #35
    // where a code follows it.
    plot.SaveTranslationsToFile(dir / "t.txt");
    EXPECT_EQ(
        ReadText(dir / "t.txt"),
        "Null\told\r\ntab#9here\t\r\n#3513 literal\tline#13#10break\r\nNull\t\xE7\xA9\xBA\r\n");

    TiXYPlot other;
    other.AddTranslation("stale", "gone");
    // Loading replaces the table, so stale is gone, and it restores the same indices, with the
    // newest pair at 0.
    other.LoadTranslationsFromFile(dir / "t.txt");
    ASSERT_EQ(other.TranslationCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(other.GetTranslationOriginalString(i), plot.GetTranslationOriginalString(i));
        EXPECT_EQ(other.GetTranslationReplacementString(i),
                  plot.GetTranslationReplacementString(i));
    }
    EXPECT_EQ(other.TranslateString("Null"), "\xE7\xA9\xBA");
    EXPECT_EQ(other.TranslateString("stale"), "stale");

    // A text that begins with a byte-order mark keeps it.
    const Pairs marked{{"\xEF\xBB\xBFx", "y"}};
    EXPECT_EQ(ParseTranslationFile(BuildTranslationFile(marked)).Pairs, marked);

    WriteText(dir / "empty.txt", "");
    // An empty file loads as no pairs and empties the table.
    other.LoadTranslationsFromFile(dir / "empty.txt");
    EXPECT_EQ(other.TranslationCount(), 0);
}

TEST(PlotTranslation, ADescriptionKeepsThePairsTheirOrderAndEmptyTexts) {
    RegisterInstrumentControls();
    TForm window;
    ReadDescription(window,
                    "object fm: TForm\n  object ipComp: TiXYPlot\n    TitleVisible = False\n"
                    "  end\nend\n",
                    "plot.form", nullptr);
    auto* plot = window.FindComponent<TiXYPlot>("ipComp");
    ASSERT_NE(plot, nullptr);
    // An empty table writes no TranslationManager entry.
    EXPECT_EQ(WriteDescription(window).find("TranslationManager"), std::string::npos);
    plot->AddTranslation("Null", "old");
    // An empty replacement is still a real pair, and being newer it wins over old.
    plot->AddTranslation("Null", "");
    plot->AddTranslation("Empty", "Leer");
    const std::string text = WriteDescription(window);
    ASSERT_NE(text.find("TranslationManager = <"), std::string::npos) << text;

    TForm again;
    ReadDescription(again, text, "again.form", nullptr);
    auto* read = again.FindComponent<TiXYPlot>("ipComp");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->TranslationCount(), 3);
    EXPECT_EQ(read->TranslateString("Null"), "");
    EXPECT_EQ(read->TranslateString("Empty"), "Leer");
    // Index 2 holds the oldest pair, so the description keeps the pairs in their order.
    EXPECT_EQ(read->GetTranslationReplacementString(2), "old");
}

}  // namespace
