// Texts condensed into boxes too narrow for them: the fitting font, DrawText's fit option, and
// edits and lists that keep their texts fitted as texts, sizes and fonts change.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "TestWidget.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TextFit.h"

namespace {

QFont Face(int pixels) {
    TFont f;
    f.SetName("Tahoma");
    f.SetHeight(-pixels);
    return ToQFont(f);
}

int Advance(const QFont& f, const QString& s) { return QFontMetrics(f).horizontalAdvance(s); }

TEST_F(CanvasTest, FittingFontKeepsFittingTextsAndCondensesTheOthersDownToTheFloor) {
    const QFont f = Face(11);
    const QString text = "29.8Hz";
    const int natural = Advance(f, text);
    struct Case {
        int width;
        bool condensed;  // drawn narrower than normal
        bool fits;       // within the width once fitted
    } const kCases[] = {
        {natural + 10, false, true},   {natural, false, true},     {natural - 1, true, true},
        {natural * 7 / 8, true, true}, {natural / 3, true, false}, {0, false, false},
    };
    for (const Case& c : kCases) {
        const QFont fit = FontFittingWidth(f, text, c.width);
        EXPECT_EQ(fit.stretch() != QFont::Unstretched && fit.stretch() < 100, c.condensed)
            << c.width;
        EXPECT_EQ(Advance(fit, text) <= c.width, c.fits) << c.width;
        EXPECT_GE(fit.stretch(), c.condensed ? kMinFitStretch : 0) << c.width;
        EXPECT_EQ(fit.pixelSize(), 11) << c.width;
    }
    EXPECT_EQ(FontFittingWidth(f, text, natural / 3).stretch(), kMinFitStretch);
}

// The first and last columns with ink darker than the white ground, or -1.
std::pair<int, int> Ink(TCanvas* c, int w, int h) {
    int first = -1, last = -1;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (qGray(ToQColor(c->Pixels(x, y)).rgb()) < 128) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(CanvasTest, DrawTextFitOptionCondensesALineIntoItsBoxAndLeavesTheCanvasFont) {
    Make(80, 20);
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-11);
    const std::string text = "10.08KHz";
    const int natural = c->TextWidth(text);
    const TRect box{20, 2, 20 + natural * 3 / 4, 18};
    // Unclipped, the plain line runs past both sides of its box: a clip would cut its ends.
    TRect r = box;
    c->DrawText(text, r, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
    auto [first, last] = Ink(c, 80, 20);
    EXPECT_LT(first, box.Left);
    EXPECT_GE(last, box.Right);
    // With the option the whole line sits inside the box, ink filling most of it.
    Make(80, 20);
    r = box;
    c->DrawText(text, r, DT_SINGLELINE | DT_CENTER | DT_NOCLIP | DT_FITWIDTH);
    std::tie(first, last) = Ink(c, 80, 20);
    EXPECT_GE(first, box.Left);
    EXPECT_LT(last, box.Right);
    EXPECT_GE(last - first, box.Width() * 3 / 4);
    EXPECT_EQ(c->TextWidth(text), natural);
}

TEST_F(CanvasTest, DrawTextFitOptionStillWrapsATextWithASpaceButNotOneWithout) {
    Make(60, 60);
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-11);
    const int line = c->TextHeight("Ag");
    struct Case {
        const char* text;
        int lines;
    } const kCases[] = {{"Reverb Time", 2}, {"\xe6\x97\x81\xe8\xb7\xaf\xe6\x97\x81", 1}};
    for (const Case& k : kCases) {
        TRect r{0, 0, c->TextWidth(k.text) * 4 / 5, 0};
        c->DrawText(k.text, r, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_FITWIDTH);
        EXPECT_EQ(r.Height(), k.lines * line) << k.text;
    }
}

TEST_F(CanvasTest, ALineDrawnCutEvenCondensedIsReportedToTheWatcher) {
    Make(200, 60);
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-11);
    const std::string word = "HighShelf";
    const int natural = c->TextWidth(word);
    const int line = c->TextHeight("Ag");
    std::vector<TCutText> heard;
    SetCutTextWatcher([&](const TCutText& t) { heard.push_back(t); });
    struct Case {
        const char* what;
        std::string text;
        TRect box;
        unsigned flags;
        bool cut;
    } const kCases[] = {
        {"roomy", word, {0, 0, natural + 4, 20}, DT_SINGLELINE, false},
        {"condensed to fit", word, {0, 0, natural * 7 / 8, 20}, DT_SINGLELINE | DT_FITWIDTH, false},
        {"too narrow to condense",
         word,
         {0, 0, natural / 2, 20},
         DT_SINGLELINE | DT_FITWIDTH,
         true},
        {"plain and narrow", word, {0, 0, natural - 4, 20}, DT_SINGLELINE, true},
        {"unclipped", word, {0, 0, natural / 2, 20}, DT_SINGLELINE | DT_NOCLIP, false},
        {"measured only", word, {0, 0, natural / 2, 20}, DT_SINGLELINE | DT_CALCRECT, false},
        {"wrapped into two lines", "Reverb Time", {0, 0, natural, 2 * line}, DT_WORDBREAK, false},
        {"wrapped below the box", "Reverb Time", {0, 0, natural, line}, DT_WORDBREAK, true},
    };
    for (const Case& k : kCases) {
        heard.clear();
        TRect r = k.box;
        c->DrawText(k.text, r, k.flags);
        EXPECT_EQ(!heard.empty(), k.cut) << k.what;
    }
    heard.clear();
    TRect r{0, 0, natural / 2, 20};
    c->DrawText(word, r, DT_SINGLELINE | DT_FITWIDTH);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Text, word);
    EXPECT_EQ(heard[0].Room, natural / 2);
    EXPECT_GT(heard[0].Needed, natural / 2);
    EXPECT_LT(heard[0].Needed, natural);  // measured in the narrowest face allowed
    SetCutTextWatcher(nullptr);
    heard.clear();
    c->DrawText(word, r, DT_SINGLELINE);
    EXPECT_TRUE(heard.empty());
}

TEST_F(CanvasTest, EditKeepsItsTextFittedAsTextSizeAndFontChange) {
    TEdit edit;
    edit.Font()->SetName("Tahoma");
    edit.Font()->SetHeight(-11);
    edit.SetBounds(0, 0, 52, 20);
    auto* q = static_cast<QLineEdit*>(TestWidget(&edit));
    q->show();  // a hidden widget hears of its new size only when shown
    auto fits = [&] { return Advance(q->font(), q->displayText()) <= EditTextRoom(*q); };
    auto condensed = [&] { return q->font().stretch() > 0 && q->font().stretch() < 100; };
    edit.SetText("16.00KHz");
    EXPECT_TRUE(fits());
    EXPECT_TRUE(condensed());
    edit.SetText("1.0");
    EXPECT_TRUE(fits());
    EXPECT_FALSE(condensed());
    edit.SetText("16.00KHz");
    edit.SetBounds(0, 0, 200, 20);
    EXPECT_FALSE(condensed());
    edit.SetBounds(0, 0, 52, 20);
    edit.Font()->SetHeight(-13);
    EXPECT_TRUE(fits());
    EXPECT_EQ(q->font().pixelSize(), 13);
}

TEST_F(CanvasTest, ListKeepsItsChosenTextFitted) {
    TComboBox combo;
    combo.SetStyle(csDropDownList);
    combo.Font()->SetName("Tahoma");
    combo.Font()->SetHeight(-11);
    combo.SetBounds(0, 0, 72, 21);
    combo.Items()->Add("Peak");
    combo.Items()->Add("Low Shelf");
    auto* q = static_cast<QComboBox*>(TestWidget(&combo));
    combo.SetItemIndex(1);
    EXPECT_LE(Advance(q->font(), q->currentText()), ComboTextRoom(*q));
    EXPECT_LT(q->font().stretch(), 100);
    combo.SetItemIndex(0);
    EXPECT_TRUE(q->font().stretch() == 0 || q->font().stretch() == 100);
}

}  // namespace
