// The rich-text reader: the subset the documentation windows use, and what it does with the rest.

#include <gtest/gtest.h>

#include "controls/gdiplus/RtfDocument.h"

namespace {

// The header sets code page 936 and gives a font table of f0, whose name is written as escaped
// bytes, and f1 Arial. Its colour table has an empty entry 0, then red (index 1) and 0,0,128
// (index 2). It ends with \f0\fs20, so the text after it starts in f0 at 20 half points.
const char* const kHead =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0"
    "\\blue128;}\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs20 ";

TEST(RtfDocument, FontsSizesStylesAndColoursMakeRuns) {
    // A new run starts at each format change. "\b0 " uses up its delimiting space, so the next
    // space becomes the single-space run. \cf1 gives red as 0x0000FF. In the second paragraph, \qc
    // centres it, and since no \cf is set there the colour is clWindowText.
    const TRtfDocument d = ReadRtf(std::string(kHead) +
                                   "\\'d6\\'d0\\'ce\\'c4 \\f1\\fs28\\b Bold\\b0  \\cf1\\i red"
                                   "\\cf0\\i0\\par\\pard\\qc\\ul centre\\ulnone\\par}");
    ASSERT_EQ(d.Paragraphs.size(), 2u);
    const auto& runs = d.Paragraphs[0].Runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].Text, "\xE4\xB8\xAD\xE6\x96\x87 ");  // GBK text in UTF-8
    // The font name from the table is converted through the code page like the text.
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
    // The bold of {\b b} ends with its group. \plain then resets the format before \fs40, so the
    // document has four runs.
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
    // The middle paragraph has no runs, but its Mark keeps the \fs40 set before its \par.
    const TRtfDocument d = ReadRtf("{\\rtf1 a\\par\\fs40\\par b}");
    ASSERT_EQ(d.Paragraphs.size(), 3u);
    EXPECT_TRUE(d.Paragraphs[1].Runs.empty());
    EXPECT_EQ(d.Paragraphs[1].Mark.HalfPoints, 40);
}

TEST(RtfDocument, DeepNestingAndHugeNumbersAreHarmless) {
    // 5000 open groups and a size number too big for an int still give the text "x", and the size
    // is capped at 1000 half points.
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 5000; ++i) deep += "{";
    deep += "\\fs999999999999 x";
    EXPECT_EQ(ReadRtf(deep).PlainText(), "x");
    EXPECT_EQ(ReadRtf(deep).Paragraphs[0].Runs[0].HalfPoints, 1000);
}

// Builds a run with every compared field set, so expected runs need no other defaults.
TRtfRun MakeRun(const std::string& text, const std::string& face, int halfPoints, TColor color,
                bool bold = false, bool italic = false, bool underline = false) {
    TRtfRun r;
    r.Text = text;
    r.FontName = face;
    r.HalfPoints = halfPoints;
    r.Color = color;
    r.Bold = bold;
    r.Italic = italic;
    r.Underline = underline;
    return r;
}

// A paragraph with runs takes its last run's format, with empty text, as its Mark. The expected
// Mark then matches what the reader gives back.
TRtfParagraph Para(std::vector<TRtfRun> runs, TRtfAlign align = TRtfAlign::Left, int indent = 0,
                   int before = 0, int after = 0) {
    TRtfParagraph p;
    p.Runs = std::move(runs);
    p.Align = align;
    p.LeftIndent = indent;
    p.SpaceBefore = before;
    p.SpaceAfter = after;
    if (!p.Runs.empty()) {
        p.Mark = p.Runs.back();
        p.Mark.Text.clear();
    }
    return p;
}

TEST(RtfDocument, WrittenDocumentsReadBackTheSame) {
    struct Case {
        const char* Name;
        TRtfDocument Doc;
    };
    // A paragraph with no runs but an explicit Mark of 40 half points, bold and green, so its end
    // format is kept through a write and a read.
    TRtfParagraph emptyMarked = Para({});
    emptyMarked.Mark = MakeRun("", "Arial", 40, RGB(0, 128, 0), true);
    const Case kCases[] = {
        {"two fonts and a colour",
         {{Para({MakeRun("small black ", "Tahoma", 16, clWindowText),
                 MakeRun("BIG RED", "Arial", 40, RGB(255, 0, 0), true)})}}},
        {"styles",
         {{Para({MakeRun("b", "Arial", 24, clWindowText, true),
                 MakeRun("i", "Arial", 24, clWindowText, false, true),
                 MakeRun("u", "Arial", 24, clWindowText, false, false, true),
                 MakeRun("all", "Arial", 21, RGB(0, 0, 0), true, true, true)})}}},
        {"paragraph looks",
         {{Para({MakeRun("right", "Arial", 24, clWindowText)}, TRtfAlign::Right, 720, 120, 240),
           Para({MakeRun("centre", "Arial", 24, clWindowText)}, TRtfAlign::Center),
           Para({MakeRun("justified", "Arial", 24, clWindowText)}, TRtfAlign::Justify, 0, 0, 60)}}},
        {"characters that need escapes",
         {{Para({MakeRun("a\\b{c}d\te\x01 f;", "Arial", 24, clWindowText)})}}},
        {"text beyond ASCII",
         {{Para({MakeRun("caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 \xE2\x82\xAC",
                         "Arial", 24, clWindowText)})}}},
        {"faces beyond ASCII and none",
         {{Para({MakeRun("song", "\xE5\xAE\x8B\xE4\xBD\x93", 24, clWindowText),
                 MakeRun("caf", "Caf\xC3\xA9 Sans", 24, clWindowText),
                 MakeRun("none", "", 24, clWindowText)})}}},
        {"empty paragraphs keep their end format",
         {{Para({}), emptyMarked, Para({MakeRun("last", "Arial", 24, clWindowText)})}}},
        {"empty document", {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        const std::string rtf = WriteRtf(c.Doc);
        // Every byte of the written text must be below 0x80.
        for (unsigned char b : rtf) ASSERT_LT(b, 0x80) << "the rich text is plain ASCII";
        const TRtfDocument back = ReadRtf(rtf);
        ASSERT_EQ(back.Paragraphs.size(), c.Doc.Paragraphs.size()) << rtf;
        for (size_t i = 0; i < back.Paragraphs.size(); ++i) {
            SCOPED_TRACE(i);
            const TRtfParagraph& want = c.Doc.Paragraphs[i];
            const TRtfParagraph& got = back.Paragraphs[i];
            ASSERT_EQ(got.Runs.size(), want.Runs.size()) << rtf;
            for (size_t k = 0; k < got.Runs.size(); ++k) {
                EXPECT_EQ(got.Runs[k].Text, want.Runs[k].Text);
                EXPECT_EQ(got.Runs[k].FontName, want.Runs[k].FontName);
                EXPECT_EQ(got.Runs[k], want.Runs[k]);
            }
            EXPECT_EQ(got.Mark, want.Mark);
            EXPECT_EQ(got.Align, want.Align);
            EXPECT_EQ(got.LeftIndent, want.LeftIndent);
            EXPECT_EQ(got.SpaceBefore, want.SpaceBefore);
            EXPECT_EQ(got.SpaceAfter, want.SpaceAfter);
        }
        // After the field-by-field checks, the whole documents must compare equal as well.
        EXPECT_TRUE(back == c.Doc);
    }
}

TEST(RtfDocument, ForeignRichTextSurvivesAWriteAndARead) {
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
        "{\\f1 Arial;}}{\\colortbl ;\\red0\\green0\\blue160;}"
        "\\pard\\qc\\f1\\fs32\\b\\cf1 Title\\b0\\cf0\\par"
        "\\pard\\li360\\f0 \\'d6\\'d0\\'ce\\'c4 {\\i mixed} text\\line next\\par}";
    // The two \par make two paragraphs, and the text after the last one makes an empty third.
    // Writing and reading the document back must give an equal document.
    const TRtfDocument doc = ReadRtf(rtf);
    ASSERT_EQ(doc.Paragraphs.size(), 3u);
    EXPECT_TRUE(ReadRtf(WriteRtf(doc)) == doc);
}

TEST(RtfDocument, CharactersBeyondTheFirstPlaneComeAsPairs) {
    EXPECT_EQ(ReadRtf("{\\rtf1 a\\u-10179?\\u-8704?b}").PlainText(),
              "a\xF0\x9F\x98\x80"
              "b");
    // A half without its partner is the replacement character.
    EXPECT_EQ(ReadRtf("{\\rtf1 a\\u-10179?b}").PlainText(),
              "a\xEF\xBF\xBD"
              "b");
    // A low half alone, or a high half at the end of the group, each becomes the replacement
    // character.
    EXPECT_EQ(ReadRtf("{\\rtf1 a\\u-8704?b}").PlainText(),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(ReadRtf("{\\rtf1 a\\u-10179?}").PlainText(), "a\xEF\xBF\xBD");
}

TEST(RtfDocument, BrokenUtf8IsWrittenAsReplacementCharacters) {
    // A 0xFF byte and a lead byte 0xC3 cut off at the end are not valid UTF-8, so the writer turns
    // each into a replacement character.
    TRtfDocument doc{
        {Para({MakeRun("a\xFF"
                       "b\xC3",
                       "Arial", 24, clWindowText)})}};
    EXPECT_EQ(ReadRtf(WriteRtf(doc)).PlainText(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

}  // namespace
