// The rich-text reader: the subset the documentation windows use, and what it does with the rest.

#include <gtest/gtest.h>

#include "controls/gdiplus/RtfDocument.h"

namespace {

const char* const kHead =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0"
    "\\blue128;}\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs20 ";

TEST(RtfDocument, FontsSizesStylesAndColoursMakeRuns) {
    const TRtfDocument d = ReadRtf(std::string(kHead) +
                                   "\\'d6\\'d0\\'ce\\'c4 \\f1\\fs28\\b Bold\\b0  \\cf1\\i red"
                                   "\\cf0\\i0\\par\\pard\\qc\\ul centre\\ulnone\\par}");
    ASSERT_EQ(d.Paragraphs.size(), 2u);
    const auto& runs = d.Paragraphs[0].Runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].Text, "\xE4\xB8\xAD\xE6\x96\x87 ");  // GBK text in UTF-8
    EXPECT_EQ(runs[0].FontName, "\xE5\xAE\x8B\xE4\xBD\x93");
    EXPECT_EQ(runs[0].HalfPoints, 20);
    EXPECT_EQ(runs[1].Text, "Bold");
    EXPECT_EQ(runs[1].FontName, "Arial");
    EXPECT_EQ(runs[1].HalfPoints, 28);
    EXPECT_TRUE(runs[1].Bold);
    EXPECT_EQ(runs[2].Text, " ");
    EXPECT_FALSE(runs[2].Bold);
    EXPECT_EQ(runs[3].Text, "red");
    EXPECT_TRUE(runs[3].Italic);
    EXPECT_EQ(runs[3].Color, TColor(0x0000FF));
    EXPECT_EQ(d.Paragraphs[1].Align, TRtfAlign::Center);
    ASSERT_EQ(d.Paragraphs[1].Runs.size(), 1u);
    EXPECT_TRUE(d.Paragraphs[1].Runs[0].Underline);
    EXPECT_EQ(d.Paragraphs[1].Runs[0].Color, clWindowText);
}

TEST(RtfDocument, EscapesUnicodeAndSkippedDestinations) {
    struct Case {
        const char* Rtf;
        const char* Text;
    } cases[] = {
        {"{\\rtf1 a\\{b\\}c\\\\d}", "a{b}c\\d"},
        {"{\\rtf1 x\\u8364?y}", "x\xE2\x82\xACy"},
        {"{\\rtf1\\uc2 x\\u20013\\'d6\\'d0y}", "x\xE4\xB8\xADy"},
        {"{\\rtf1 a{\\*\\generator Riched20;}b{\\pict\\pngblip 89504e47}c}", "abc"},
        {"{\\rtf1 {\\info{\\title T}}keep}", "keep"},
        {"{\\rtf1 one\\line two\\tab three}", "one\ntwo    three"},
        {"{\\rtf1 x\\~y\\-z}", "x yz"},
        {"plain text without a header", "plain text without a header"},
        {"{\\rtf1 unclosed {\\b group", "unclosed group"},
        {"}}}{\\rtf1 a}}}", "a"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadRtf(c.Rtf).PlainText(), c.Text) << c.Rtf;
}

TEST(RtfDocument, GroupsScopeTheFormat) {
    const TRtfDocument d = ReadRtf("{\\rtf1 a{\\b b}c\\plain\\fs40 d}");
    ASSERT_EQ(d.Paragraphs.size(), 1u);
    const auto& runs = d.Paragraphs[0].Runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FALSE(runs[0].Bold);
    EXPECT_TRUE(runs[1].Bold);
    EXPECT_FALSE(runs[2].Bold);
    EXPECT_EQ(runs[3].HalfPoints, 40);
}

TEST(RtfDocument, EmptyParagraphsAreKeptWithTheirFormat) {
    const TRtfDocument d = ReadRtf("{\\rtf1 a\\par\\fs40\\par b}");
    ASSERT_EQ(d.Paragraphs.size(), 3u);
    EXPECT_TRUE(d.Paragraphs[1].Runs.empty());
    EXPECT_EQ(d.Paragraphs[1].Mark.HalfPoints, 40);
}

TEST(RtfDocument, DeepNestingAndHugeNumbersAreHarmless) {
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 5000; ++i) deep += "{";
    deep += "\\fs999999999999 x";
    EXPECT_EQ(ReadRtf(deep).PlainText(), "x");
    EXPECT_EQ(ReadRtf(deep).Paragraphs[0].Runs[0].HalfPoints, 1000);
}

}  // namespace
