// Property text: lines written from a control's property tables and read back into them.

#include <gtest/gtest.h>

#include <optional>

#include "CommaLocale.h"
#include "InstrumentFixture.h"
#include "controls/instrument/iLedRectangle.h"
#include "controls/instrument/iPropText.h"

namespace {

std::vector<std::string> Lines(const TStrings& s) {
    std::vector<std::string> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s[i]);
    return out;
}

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
    WritePropertiesToList(&a, "Axis", lines, nullptr, true);
    EXPECT_TRUE(Has(lines, "Axis.Min = -12.5"));
    EXPECT_TRUE(Has(lines, "Axis.Span = 0"));  // floats are written even at 0
    EXPECT_TRUE(Has(lines, "Axis.TitleFont.Height = -13"));
    TTestAxis b;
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
        ReadPropertyFromText(&a, "Min", c.text, c.separator);
        EXPECT_EQ(a.Min(), 1.25) << c.text << " with '" << c.separator << "'";
    }
    TTestAxis a;
    ReadPropertyFromText(&a, "Nothing", "1", ".");  // an unknown name is passed over
    ReadPropertyFromText(&a, "Min.Sub", "1", ".");  // as is a dotted name without an object
    EXPECT_EQ(a.Min(), 0);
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
    WritePropertiesToList(&source, "", lines, nullptr, false);
    EXPECT_TRUE(Has(lines, "CenterLabelFont.Name = MS Sans Serif"));
    EXPECT_TRUE(Has(lines, "CenterLabelFont.Color = 1193046"));
    EXPECT_TRUE(Has(lines, "CenterLabelText = Comp#13#10On"));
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
    WritePropertiesToList(&led, "", lines, &skip, true);
    for (const std::string& l : Lines(lines)) {
        EXPECT_NE(l.rfind("CenterLabelEndsMargin", 0), 0u) << l;  // at its default 5
        EXPECT_NE(l.rfind("ShowReflection", 0), 0u) << l;
        EXPECT_NE(l.rfind("CenterLabelFont.Name", 0), 0u) << l;
    }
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
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[0], "centerlabelfont.Name = Other");
}

TEST_F(PropText, ValuesThatDoNotConvertRaiseAndKeepTheirLine) {
    TiLedRectangle led(nullptr);
    TStringList lines;
    lines.Add("ActiveColor = 255");
    lines.Add("CenterLabelEndsMargin = five");
    lines.Add("ShowReflection = 0");
    EXPECT_THROW(ReadPropertiesFromList(&led, "", lines), EConvertError);
    EXPECT_EQ(led.ActiveColor(), 255);
    EXPECT_EQ(lines.Count(), 2);
    EXPECT_TRUE(led.ShowReflection());
}

TEST(PropTextValues, FloatsAreWrittenWithAPointAndReadBackExactlyWhateverTheLocale) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{1.1, "1.1"},
                          {1e30, "1E30"},
                          {-2.5e-7, "-2.5E-7"},
                          {0, "0"},
                          {1e6, "1000000"},
                          {0.1 + 0.2, "0.30000000000000004"},
                          {1.0 / 3, "0.3333333333333333"},
                          {-1234.5, "-1234.5"}};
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
    for (const Case& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
    for (const char* bad : {"", "1.5x", "abc", "1..2"})
        EXPECT_THROW(StrToFloat(bad), EConvertError) << bad;
    EXPECT_EQ(StrToInt(" -16777201"), -16777201);
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_THROW(StrToInt("12a"), EConvertError);
    EXPECT_THROW(StrToInt("99999999999999999999"), EConvertError);
}

TEST(PropTextValues, SplittingNamesAndListValues) {
    std::string l, r;
    SplitAtSeparator("  Font.Color  =  255 ", "=", l, r);
    EXPECT_EQ(l, "Font.Color");
    EXPECT_EQ(r, "255");
    SplitAtSeparator("no separator", "=", l, r);
    EXPECT_EQ(l, "");
    EXPECT_EQ(r, "");
    std::string name = "Axis.Min", found;
    StripPropertyPrefix("axis", name, found);
    EXPECT_EQ(name, "Min");
    EXPECT_EQ(found, "Axis");
    name = "Legend.Visible";
    StripPropertyPrefix("Axis", name, found);
    EXPECT_EQ(name, "Legend.Visible");
    EXPECT_EQ(found, "");

    TStringList list;
    list.Add("Alpha = 1");
    list.Add("BETA = two");
    std::string value;
    EXPECT_TRUE(ExtractListValue("beta", value, list));
    EXPECT_EQ(value, "two");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(ExtractListValue("gamma", value, list));
    EXPECT_EQ(EscapeLineBreaks("a\r\nb"), "a#13#10b");
    EXPECT_EQ(UnescapeLineBreaks("a#13#10b#0D"), "a\r\nb#0D");
    // A value's ends, which the reader trims, are written as codes that read back.
    EXPECT_EQ(EscapePropertyText("\t a\tb#1 \x01"), "#9 a\tb#351 #01");
    EXPECT_EQ(UnescapePropertyText("#9 a\tb#351 #01"), "\t a\tb#1 \x01");
    EXPECT_EQ(UnescapePropertyText("#32#0D#91#3513#33"), " #0D\t1#13#33");
}

TEST_F(PropText, ObjectPropertiesInTheDescriptionForm) {
    TiLedRectangle led(nullptr);
    led.SetActiveColor(clYellow);
    led.SetCenterLabelText("On");
    std::string text = "  item\n";
    WriteObjectProperties(text, PropObjectOf(&led), "    ");
    EXPECT_EQ(text.rfind("  item\n", 0), 0u);
    EXPECT_NE(text.find("\n    ActiveColor = clYellow\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n    CenterLabelText = 'On'\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ShowReflection"), std::string::npos) << text;  // at its default
}

TEST_F(PropText, OpcStyleSetterTakesTextsByKindAndDottedNames) {
    TiLedRectangle led(nullptr);
    const TPropObject o = PropObjectOf(&led);
    OPCSetPropertyValue(o, "", "True", "Active");
    EXPECT_TRUE(led.Active());
    OPCSetPropertyValue(o, "", "0", "active");
    EXPECT_FALSE(led.Active());
    OPCSetPropertyValue(o, "", "-1", "Active");  // a two-valued property: anything but 0
    EXPECT_TRUE(led.Active());
    OPCSetPropertyValue(o, "", "255", "CenterLabelFont.Color");
    EXPECT_EQ(led.CenterLabelFont()->Color(), 255);
    EXPECT_EQ(GetPropertyTypeKind(o, "", "CenterLabelFont.Color"), tkInteger);
    EXPECT_EQ(GetPropertyTypeKind(o, "", "Active"), tkEnumeration);
    EXPECT_EQ(GetPropertyTypeKind(o, "", "CenterLabelText"), tkString);
    EXPECT_EQ(GetPropertyTypeKind(o, "", "Nothing"), tkUnknown);
    EXPECT_THROW(OPCSetPropertyValue(o, "", "x", "ActiveColor"), EConvertError);
    EXPECT_TRUE(GetObjectProperty(o, "CenterLabelFont"));
    EXPECT_FALSE(GetObjectProperty(o, "ActiveColor"));
}

}  // namespace
