// Property text: lines written from a control's property tables and read back into them.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "CommaLocale.h"
#include "InstrumentFixture.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPlotAnnotation.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPropText.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/core/CodePage.h"
#include "platform/core/Files.h"

namespace {

// Copies the lines so that a range-for can walk them.
std::vector<std::string> Lines(const TStrings& s) {
    std::vector<std::string> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s[i]);
    return out;
}

// True only when a whole line matches.
bool Has(const TStrings& s, const std::string& line) { return s.IndexOf(line) >= 0; }

// An object with float and string properties and a font, as the plot's axes are.
class TTestAxis : public TPersistent {
  public:
    double Min() const { return min_; }
    void SetMin(double v) { min_ = v; }
    double Span() const { return span_; }
    void SetSpan(double v) { span_ = v; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& v) { title_ = v; }
    TFont* TitleFont() { return &font_; }
    // The property writer and reader walk ClassInfo. Its table lists the two floats, the string
    // and the font, whose fields are written under dotted TitleFont names.
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TTestAxis>("TTestAxis")
                .Float("Min", &TTestAxis::Min, &TTestAxis::SetMin)
                .Float("Span", &TTestAxis::Span, &TTestAxis::SetSpan)
                .Str("Title", &TTestAxis::Title, &TTestAxis::SetTitle)
                .Object(
                    "TitleFont", [](TTestAxis& a) { return a.TitleFont(); }, FontClassInfo())
                .Build();
        return info;
    }

  private:
    double min_ = 0, span_ = 0;
    std::string title_;
    TFont font_;
};

TEST(PropTextFloats, FloatsRoundTripAndAreWrittenEvenAtZero) {
    TTestAxis a;
    a.SetMin(-12.5);
    a.SetTitle("dB");
    a.TitleFont()->SetHeight(-13);
    TStringList lines;
    // The prefix Axis is joined to each name with a dot. The true argument asks for non-default
    // values only, yet floats are written even at 0.
    WritePropertiesToList(&a, "Axis", lines, nullptr, true);
    EXPECT_TRUE(Has(lines, "Axis.Min = -12.5"));
    EXPECT_TRUE(Has(lines, "Axis.Span = 0"));  // floats are written even at 0
    EXPECT_TRUE(Has(lines, "Axis.TitleFont.Height = -13"));
    TTestAxis b;
    // Reading removes each line it uses, so an empty list means every line was taken.
    ReadPropertiesFromList(&b, "Axis", lines);
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(b.Min(), -12.5);
    EXPECT_EQ(b.Title(), "dB");
    EXPECT_EQ(b.TitleFont()->Height(), -13);
}

TEST(PropTextFloats, AnyDecimalSeparatorOfTheWriterReadsBack) {
    // A file written where "," was the separator, read with ".", with ",", or with a
    // separator that is neither: the value is the same.
    struct Case {
        const char* text;
        const char* separator;
    };
    const Case cases[] = {{"1,25", "."}, {"1.25", "."}, {"1,25", ","},
                          {"1.25", ","}, {"1,25", "'"}, {"1.25", ""}};
    for (const Case& c : cases) {
        TTestAxis a;
        // Both ',' and '.' read as the decimal separator whatever separator is passed, even one
        // that is neither or is empty.
        ReadPropertyFromText(&a, "Min", c.text, c.separator);
        EXPECT_EQ(a.Min(), 1.25) << c.text << " with '" << c.separator << "'";
    }
    TTestAxis a;
    ReadPropertyFromText(&a, "Nothing", "1", ".");  // an unknown name is passed over
    ReadPropertyFromText(&a, "Min.Sub", "1", ".");  // as is a dotted name without an object
    EXPECT_EQ(a.Min(), 0);
    // A character that is not a separator makes the text fail to convert.
    EXPECT_THROW(ReadPropertyFromText(&a, "Span", "1;5", "."), EConvertError);
}

class PropText : public InstrumentTestBase {};

TEST_F(PropText, RoundTripOfALedWithItsFonts) {
    TiLedRectangle source(nullptr);
    source.SetActiveColor(clYellow);
    source.SetBevelStyle(ibsRaised);
    source.SetCenterLabelText("Comp\r\nOn");
    source.CenterLabelFont()->SetName("MS Sans Serif");
    source.CenterLabelFont()->SetColor(0x123456);
    source.CenterLabelFont()->SetStyle(fsBold | fsItalic);
    source.SetCenterLabelEndsMargin(3);
    source.SetUpdateFrameRate(25);
    TStringList lines;
    // An empty prefix writes bare names, and false writes every stored property, defaults
    // included.
    WritePropertiesToList(&source, "", lines, nullptr, false);
    EXPECT_TRUE(Has(lines, "CenterLabelFont.Name = MS Sans Serif"));
    // Colours are written as decimal integers: 0x123456 is 1193046.
    EXPECT_TRUE(Has(lines, "CenterLabelFont.Color = 1193046"));
    // A CR LF inside a text is written as #13#10, so the value stays on one line.
    EXPECT_TRUE(Has(lines, "CenterLabelText = Comp#13#10On"));
    // Enumerations are written as their ordinal.
    EXPECT_TRUE(Has(lines, "BevelStyle = 1"));
    EXPECT_TRUE(Has(lines, "ActiveColor = 65535"));
    // Events and not-stored properties are not written.
    for (const std::string& l : Lines(lines)) {
        EXPECT_EQ(l.find("OnChange"), std::string::npos) << l;
        EXPECT_EQ(l.find("ClientWidth"), std::string::npos) << l;
    }

    TiLedRectangle target(nullptr);
    ReadPropertiesFromList(&target, "", lines);
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(target.ActiveColor(), clYellow);
    EXPECT_EQ(target.BevelStyle(), ibsRaised);
    EXPECT_EQ(target.CenterLabelText(), "Comp\r\nOn");
    EXPECT_EQ(target.CenterLabelFont()->Name(), "MS Sans Serif");
    EXPECT_EQ(target.CenterLabelFont()->Color(), 0x123456);
    EXPECT_EQ(target.CenterLabelFont()->Style(), fsBold | fsItalic);
    EXPECT_EQ(target.CenterLabelEndsMargin(), 3);
    EXPECT_EQ(target.UpdateFrameRate(), 25);
}

TEST_F(PropText, OnlyNonDefaultLeavesDefaultOrdinalsOutAndSkipListNames) {
    TiLedRectangle led(nullptr);
    TStringList skip;
    skip.Add("ShowReflection");
    skip.Add("centerlabelfont.name");
    TStringList lines;
    // The skip list matches names regardless of case, and a dotted entry skips just that font
    // field.
    WritePropertiesToList(&led, "", lines, &skip, true);
    for (const std::string& l : Lines(lines)) {
        // rfind(x, 0) == 0 tests whether the line starts with x.
        EXPECT_NE(l.rfind("CenterLabelEndsMargin", 0), 0u) << l;  // at its default 5
        EXPECT_NE(l.rfind("ShowReflection", 0), 0u) << l;
        EXPECT_NE(l.rfind("CenterLabelFont.Name", 0), 0u) << l;
    }
    // Once it is off its default of 5, the margin is written.
    led.SetCenterLabelEndsMargin(6);
    lines.Clear();
    WritePropertiesToList(&led, "", lines, &skip, true);
    EXPECT_TRUE(Has(lines, "CenterLabelEndsMargin = 6"));
}

TEST_F(PropText, LongStringsAreWrittenWhole) {
    TiLedRectangle led(nullptr);
    const std::string text(400, 'x');
    led.SetCenterLabelText(text);
    TStringList lines;
    WritePropertiesToList(&led, "", lines, nullptr, false);
    // Nothing is wrapped or cut: all 400 characters sit on one line.
    ASSERT_TRUE(Has(lines, "CenterLabelText = " + text));
    TiLedRectangle back(nullptr);
    ReadPropertiesFromList(&back, "", lines);
    EXPECT_EQ(back.CenterLabelText(), text);
}

TEST_F(PropText, PrefixedReadStopsAtTheFirstForeignLine) {
    TiLedRectangle led(nullptr);
    TStringList lines;
    lines.Add("CenterLabelFont.Color = 255");
    lines.Add("CenterLabelFont.Height = -13");
    lines.Add("centerlabelfont.Name = Other");
    lines.Add("ActiveColor = 0");
    // The font is read through its own table with the prefix stripped.
    const TPropObject font = GetObjectProperty(PropObjectOf(&led), "CenterLabelFont");
    ASSERT_TRUE(font);
    ReadPropertiesFromList(font, "CenterLabelFont", lines);
    EXPECT_EQ(led.CenterLabelFont()->Color(), 255);
    EXPECT_EQ(led.CenterLabelFont()->Height(), -13);
    // Reading stops at the third line and leaves it, along with ActiveColor, in the list.
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[0], "centerlabelfont.Name = Other");
}

TEST_F(PropText, ValuesThatDoNotConvertRaiseAndKeepTheirLine) {
    TiLedRectangle led(nullptr);
    TStringList lines;
    lines.Add("ActiveColor = 255");
    lines.Add("CenterLabelEndsMargin = five");
    lines.Add("ShowReflection = 0");
    // five does not convert, so the read throws at that line.
    EXPECT_THROW(ReadPropertiesFromList(&led, "", lines), EConvertError);
    // Lines before the failure are applied and removed. The failing line and those after it stay,
    // so ShowReflection keeps its default.
    EXPECT_EQ(led.ActiveColor(), 255);
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_TRUE(led.ShowReflection());
}

TEST(PropTextValues, FloatsAreWrittenWithAPointAndReadBackExactlyWhateverTheLocale) {
    struct Case {
        double value;
        const char* text;
    };
    // Each value is written as the shortest text that reads back to the same double, using a point
    // and an E exponent with no plus sign or padding.
    const Case cases[] = {{1.1, "1.1"},
                          {1e30, "1E30"},
                          {-2.5e-7, "-2.5E-7"},
                          {0, "0"},
                          {1e6, "1000000"},
                          {0.1 + 0.2, "0.30000000000000004"},
                          {1.0 / 3, "0.3333333333333333"},
                          {-1234.5, "-1234.5"}};
    // Runs once in the normal locale and once in a comma locale; neither direction may change.
    for (bool useComma : {false, true}) {
        std::optional<ScopedCommaLocale> comma;
        if (useComma) {
            comma.emplace();
            ASSERT_TRUE(comma->Active());
        }
        for (const Case& c : cases) {
            EXPECT_EQ(FloatToStr(c.value), c.text) << useComma;
            EXPECT_EQ(StrToFloat(c.text), c.value) << useComma;
        }
        // A comma is accepted when reading, in either locale.
        EXPECT_EQ(StrToFloat("-1234,5"), -1234.5) << useComma;
    }
}

TEST(PropTextValues, NumbersReadTheSameWhateverTheSeparator) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"1.5", 1.5},   {"1,5", 1.5}, {" -2.25 ", -2.25},
                          {"1E30", 1e30}, {"3", 3},     {"+0,125", 0.125}};
    // Blanks at the ends and a leading plus are accepted.
    for (const Case& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
    // Empty text, trailing letters and a second point all throw EConvertError.
    for (const char* bad : {"", "1.5x", "abc", "1..2"})
        EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
    EXPECT_EQ(StrToInt(" -16777201"), -16777201);
    // A leading $ reads as hexadecimal.
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_THROW(StrToInt("12a"), EConvertError);
    // A value beyond the integer range throws instead of wrapping.
    EXPECT_THROW(StrToInt("99999999999999999999"), EConvertError);
}

TEST(PropTextValues, SplittingNamesAndListValues) {
    std::string l, r;
    // Both sides are trimmed.
    SplitAtSeparator("  Font.Color  =  255 ", "=", l, r);
    EXPECT_EQ(l, "Font.Color");
    EXPECT_EQ(r, "255");
    // With no separator, both sides come back empty.
    SplitAtSeparator("no separator", "=", l, r);
    EXPECT_EQ(l, "");
    EXPECT_EQ(r, "");
    std::string name = "Axis.Min", found;
    // The prefix matches regardless of case. found receives it as spelled in the name, and name
    // keeps what follows the dot.
    StripPropertyPrefix("axis", name, found);
    EXPECT_EQ(name, "Min");
    EXPECT_EQ(found, "Axis");
    name = "Legend.Visible";
    // A name with a different prefix is left whole, and found is empty.
    StripPropertyPrefix("Axis", name, found);
    EXPECT_EQ(name, "Legend.Visible");
    EXPECT_EQ(found, "");

    TStringList list;
    list.Add("Alpha = 1");
    list.Add("BETA = two");
    std::string value;
    // The name matches regardless of case, and the matched line is removed from the list.
    EXPECT_TRUE(ExtractListValue("beta", value, list));
    EXPECT_EQ(value, "two");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(ExtractListValue("gamma", value, list));
    EXPECT_EQ(EscapeLineBreaks("a\r\nb"), "a#13#10b");
    // Only the decimal codes #13 and #10 are decoded; #0D stays as written.
    EXPECT_EQ(UnescapeLineBreaks("a#13#10b#0D"), "a\r\nb#0D");
    // The translation file's own codes take a tab as #9 too.
    EXPECT_EQ(EscapeLineBreaks("\t1#", true), "#91#35");
    EXPECT_EQ(UnescapeLineBreaks("#91#3513"), "\t1#13");
    // A property text's: CR, LF, and '#' only before a code.
    EXPECT_EQ(EscapePropertyText("\t a\tb#1 \x01\r\n"), "\t a\tb#1 \x01#13#10");
    // A '#' before 10, 13 or 35 becomes #35; the trailing '#', with no digits after it, stays.
    EXPECT_EQ(EscapePropertyText("#10#13#35#"), "#3510#3513#3535#");
    // Only #13, #10 and #35 decode. #9, the #1 after #35 and #32 stay as text, and #3513 gives
    // #13.
    EXPECT_EQ(UnescapePropertyText("#9 a\tb#351#32#0D#3513#10"), "#9 a\tb#1#32#0D#13\n");
}

// The strings of a file written by the format's rules (CR as #13, LF as #10, everything else
// as it is), read through each loader of property text: only #13 and #10 are codes, and the
// value's ends are trimmed, as that format reads them.
TEST_F(PropText, AFileWrittenByTheFormatsRulesReadsAsThatFormatReadsIt) {
    // Each row is a value as a file holds it, paired with what the format makes of it.
    struct Case {
        const char* written;  // the value on its line
        // The codes are only #13 and #10, read left to right: #1013 #1 gives LF followed by 13 #1,
        // and ##13 gives # followed by CR.
        std::string read;
    } const kCases[] = {
        {"Track #12", "Track #12"},
        {"#20 dB", "#20 dB"},
        {"Ch#05 gain", "Ch#05 gain"},
        {"#00", "#00"},
        {"Bus #32", "Bus #32"},
        {"Room #9", "Room #9"},
        {"Take #91", "Take #91"},
        {"#13#10", "\r\n"},
        {"Knee#13#10two #1 #", "Knee\r\ntwo #1 #"},
        {"#1013 #1", "\n13 #1"},
        {"##13", "#\r"},
        {"a\tb\x01-c", "a\tb\x01-c"},
        {" \t padded \x1F", "padded"},
        // The one exception: this program reads #35 back as '#', as its earlier versions wrote
        // every '#'.
        {"#35 left", "# left"},
        {"#3513", "#13"},
    };
    struct Loader {
        const char* what;
        const char* head;  // the lines before the text's
        const char* name;  // the text's property
        // Each loader reads a file made of the head lines and the text's line, through its own
        // load path.
        std::function<std::string(const std::string& path)> load;
    } const kLoaders[] = {
        {"control", "File Type = TiLedRectangle", "CenterLabelText",
         [](const std::string& p) {
             TiLedRectangle led(nullptr);
             led.LoadPropertiesFromFile(p);
             return led.CenterLabelText();
         }},
        {"plot", "File Type = Plot Config\r\nChannelCount = 1", "Channel0.TitleText",
         [](const std::string& p) {
             TiXYPlot plot(nullptr);
             plot.LoadPropertiesFromFile(p);
             return plot.GetChannel(0)->TitleText();
         }},
        {"channel", "File Type = Plot Channel Config", "Channel.TitleText",
         [](const std::string& p) {
             TiXYPlot plot(nullptr);
             TiXYPlotChannel& channel = *plot.GetChannel(plot.AddChannel());
             channel.LoadPropertiesFromFile(p);
             return channel.TitleText();
         }},
        {"annotations", "AnnotationCount = 1", "Annotation0.Text",
         [](const std::string& p) {
             TiXYPlot plot(nullptr);
             plot.LoadAnnotationsFromFile(p);
             return plot.GetAnnotation(0)->Text();
         }},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("written.txt").toStdString();
    for (const Loader& l : kLoaders)
        for (const Case& c : kCases) {
            // The file is rebuilt for each case, with CRLF line ends.
            ASSERT_TRUE(WriteAllText(
                path, std::string(l.head) + "\r\n" + l.name + " = " + c.written + "\r\n"));
            std::string read;
            // ErrorOf must give empty text: the load may not fail on any row.
            EXPECT_EQ(ErrorOf([&] { read = l.load(path); }), "") << l.what << ": " << c.written;
            EXPECT_EQ(read, c.read) << l.what << ": " << c.written;
        }
}

// What this program writes reads back as it was, whatever the text holds: '#' and the codes
// themselves, tabs, line breaks, control characters; through each writer of property text. A
// '#' is written as #35 only where a code follows it, else as typed. Only the ends are trimmed,
// as the format reads them. The same text as the earlier versions wrote it (every '#' as #35)
// reads back the same.
TEST_F(PropText, EveryTextTheProgramWritesReadsBack) {
    struct Case {
        std::string text;
        // A '#' becomes #35 only before 13, 10 or 35, so Track #12 stays as is but Track #10 is
        // written Track #3510.
        std::string written;                                 // the value on its line
        // The ends are trimmed on the escaped line before decoding: " \r\n " is written " #13#10
        // ", which trims to #13#10 and so keeps its line break.
        std::optional<std::string> read = std::nullopt;      // what reads back, when not the text
        // This is the old form with every '#' as #35, given only where it differs from written.
        std::optional<std::string> previous = std::nullopt;  // earlier versions' line, when not
    } const kCases[] = {
        {"Mic #1", "Mic #1", {}, "Mic #351"},
        {"C# minor", "C# minor", {}, "C#35 minor"},
        {"Track #12", "Track #12", {}, "Track #3512"},
        {"A#13B", "A#3513B"},
        {"x#10", "x#3510"},
        {"#35", "#3535"},
        {"Track #10", "Track #3510"},
        {"#13 literal", "#3513 literal"},
        {"#", "#", {}, "#35"},
        {"##", "##", {}, "#35#35"},
        {"##13", "##3513", {}, "#35#3513"},
        {"#3513", "#353513"},
        {"#1#0", "#1#0", {}, "#351#350"},
        {"#1\r3", "#1#133", {}, "#351#133"},
        {"Bus #32", "Bus #32", {}, "Bus #3532"},
        {"Room #9", "Room #9", {}, "Room #359"},
        {"a#\r\nb", "a##13#10b", {}, "a#35#13#10b"},
        {"\r\nhead", "#13#10head"},
        {"tail\n\r", "tail#10#13"},
        {"inner\ttab", "inner\ttab"},
        {"a\x01\x1F\x7F!", "a\x01\x1F\x7F!"},
        {"key = value", "key = value"},
        // Written in the control's file in the system's code page, and read back from it.
        {"\xE7\xA9\xBA #1", "\xE7\xA9\xBA #1", {}, "\xE7\xA9\xBA #351"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        // The ends are trimmed, as the format reads them.
        {"  spaced  ", "  spaced  ", "spaced"},
        {"\tboth\t", "\tboth\t", "both"},
        {" ", " ", ""},
        {"\x01x\x1F", "\x01x\x1F", "x"},
        {" \r\n ", " #13#10 ", "\r\n"},
    };
    struct Writer {
        const char* what;
        const char* name;  // the text's property, as its line names it
        bool codePage;     // the file is in the system's code page, not UTF-8
        std::function<void(const std::string& text, const std::string& path)> save;
        std::function<std::string(const std::string& path)> load;
    } const kWriters[] = {
        {"control", "CenterLabelText", true,
         [](const std::string& text, const std::string& p) {
             TiLedRectangle led(nullptr);
             led.SetCenterLabelText(text);
             led.SavePropertiesToFile(p);
         },
         [](const std::string& p) {
             TiLedRectangle led(nullptr);
             led.LoadPropertiesFromFile(p);
             return led.CenterLabelText();
         }},
        {"plot", "Channel0.TitleText", false,
         [](const std::string& text, const std::string& p) {
             TiXYPlot plot(nullptr);
             plot.GetChannel(0)->SetTitleText(text);
             plot.SavePropertiesToFile(p);
         },
         [](const std::string& p) {
             TiXYPlot plot(nullptr);
             plot.LoadPropertiesFromFile(p);
             return plot.GetChannel(0)->TitleText();
         }},
        {"channel", "Channel.TitleText", false,
         [](const std::string& text, const std::string& p) {
             TiXYPlot plot(nullptr);
             plot.GetChannel(0)->SetTitleText(text);
             plot.GetChannel(0)->SavePropertiesToFile(p);
         },
         [](const std::string& p) {
             TiXYPlot plot(nullptr);
             TiXYPlotChannel& channel = *plot.GetChannel(plot.AddChannel());
             channel.LoadPropertiesFromFile(p);
             return channel.TitleText();
         }},
        {"annotations", "Annotation0.Text", false,
         [](const std::string& text, const std::string& p) {
             TiXYPlot plot(nullptr);
             // AddAnnotation returns the new annotation's index.
             plot.GetAnnotation(plot.AddAnnotation())->SetText(text);
             plot.SaveAnnotationsToFile(p);
         },
         [](const std::string& p) {
             TiXYPlot plot(nullptr);
             plot.LoadAnnotationsFromFile(p);
             return plot.GetAnnotation(0)->Text();
         }},
    };
    QTemporaryDir dir;
    const std::string path = dir.filePath("written.txt").toStdString();
    for (const Writer& w : kWriters)
        for (const Case& c : kCases) {
            // A failure names the writer and the text.
            SCOPED_TRACE(std::string(w.what) + ": " + testing::PrintToString(c.text));
            ASSERT_EQ(ErrorOf([&] { w.save(c.text, path); }), "");
            const auto bytes = ReadAllBytes(path);
            ASSERT_TRUE(bytes);
            std::string saved(bytes->begin(), bytes->end());
            // The line must sit between CRLFs so that it is a whole line and not the tail of
            // another. For the control's file the value is converted to the code page first.
            const auto lineOf = [&](const std::string& value) {
                return "\r\n" + std::string(w.name) + " = " +
                       (w.codePage ? Utf8ToAnsi(value) : value) + "\r\n";
            };
            const std::string line = lineOf(c.written);
            const size_t at = saved.find(line);
            ASSERT_NE(at, std::string::npos) << testing::PrintToString(saved);
            std::string read;
            EXPECT_EQ(ErrorOf([&] { read = w.load(path); }), "");
            // Unless read is given, the text must come back exactly.
            EXPECT_EQ(read, c.read.value_or(c.text));
            // The line as the earlier versions wrote it.
            if (!c.previous) continue;
            // The line is replaced by its older spelling in place and the file is rewritten, so
            // nothing else in it changes.
            saved.replace(at, line.size(), lineOf(*c.previous));
            ASSERT_TRUE(WriteAllText(path, saved));
            EXPECT_EQ(ErrorOf([&] { read = w.load(path); }), "");
            EXPECT_EQ(read, c.read.value_or(c.text)) << "as written before";
        }
}

TEST_F(PropText, ObjectPropertiesInTheDescriptionForm) {
    TiLedRectangle led(nullptr);
    led.SetActiveColor(clYellow);
    led.SetCenterLabelText("On");
    std::string text = "  item\n";
    // Lines are appended to text, each indented by the given string.
    WriteObjectProperties(text, PropObjectOf(&led), "    ");
    EXPECT_EQ(text.rfind("  item\n", 0), 0u);
    // The description form writes colours by name, such as clYellow, and quotes strings.
    EXPECT_NE(text.find("\n    ActiveColor = clYellow\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n    CenterLabelText = 'On'\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ShowReflection"), std::string::npos) << text;  // at its default
}

TEST_F(PropText, OpcStyleSetterTakesTextsByKindAndDottedNames) {
    TiLedRectangle led(nullptr);
    const TPropObject o = PropObjectOf(&led);
    // The last argument is the property's name, and names match regardless of case.
    OPCSetPropertyValue(o, "", "True", "Active");
    EXPECT_TRUE(led.Active());
    OPCSetPropertyValue(o, "", "0", "active");
    EXPECT_FALSE(led.Active());
    OPCSetPropertyValue(o, "", "-1", "Active");  // a two-valued property: anything but 0
    EXPECT_TRUE(led.Active());
    // A dotted name reaches into the font.
    OPCSetPropertyValue(o, "", "255", "CenterLabelFont.Color");
    EXPECT_EQ(led.CenterLabelFont()->Color(), 255);
    EXPECT_EQ(GetPropertyTypeKind(o, "", "CenterLabelFont.Color"), tkInteger);
    EXPECT_EQ(GetPropertyTypeKind(o, "", "Active"), tkEnumeration);
    EXPECT_EQ(GetPropertyTypeKind(o, "", "CenterLabelText"), tkString);
    // An unknown name reports tkUnknown rather than throwing.
    EXPECT_EQ(GetPropertyTypeKind(o, "", "Nothing"), tkUnknown);
    // For an integer property, text that is not a number throws.
    EXPECT_THROW(OPCSetPropertyValue(o, "", "x", "ActiveColor"), EConvertError);
    EXPECT_TRUE(GetObjectProperty(o, "CenterLabelFont"));
    // GetObjectProperty gives a value only for object properties, and ActiveColor is a number.
    EXPECT_FALSE(GetObjectProperty(o, "ActiveColor"));
}

}  // namespace
