// Texts condensed into boxes too narrow for them: the fitting font, DrawText's fit option, and
// edits and lists that keep their texts fitted as texts, sizes and fonts change.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CanvasFixture.h"
#include "TestWidget.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TextFit.h"

namespace {

// Builds the test face through the app's own font type. Its height is negative, and the tests
// below expect a font built from `Face(11)` to report a pixel size of 11.
QFont Face(int pixels) {
    TFont f;
    f.SetName("Tahoma");
    f.SetHeight(-pixels);
    return ToQFont(f);
}

// The width Qt lays the text out at in this font. Every check below of whether a text fits in its
// room uses this measure.
int Advance(const QFont& f, const QString& s) { return QFontMetrics(f).horizontalAdvance(s); }

// If the natural width is 40 pixels, the widths tried are 50, 40, 39, 35, 13 and 0. At 50 and 40
// the text is left as it is. At 39 and 35 it is condensed and fits. At 13 it is condensed only
// down to the floor and still overhangs. At 0 it is left unstretched.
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
        // A font counts as condensed only when a stretch is set and it is below 100. An
        // unstretched font or a stretch of 100 both count as normal width.
        EXPECT_EQ(fit.stretch() != QFont::Unstretched && fit.stretch() < 100, c.condensed)
            << c.width;
        EXPECT_EQ(Advance(fit, text) <= c.width, c.fits) << c.width;
        // Condensing never goes below the floor. Uncondensed cases are held only to a bound of
        // zero, so any stretch passes them.
        EXPECT_GE(fit.stretch(), c.condensed ? kMinFitStretch : 0) << c.width;
        // Fitting changes only the stretch; the pixel size stays what the caller gave.
        EXPECT_EQ(fit.pixelSize(), 11) << c.width;
    }
    // A third of the natural width is below what the floor can reach, so the fit stops exactly at
    // the floor.
    EXPECT_EQ(FontFittingWidth(f, text, natural / 3).stretch(), kMinFitStretch);
}

// The first and last columns with ink darker than the white ground, or -1.
std::pair<int, int> Ink(TCanvas* c, int w, int h) {
    // The scan goes column by column from the left. Within a column it stops at the first pixel
    // whose grey level is below 128, because one dark pixel is enough to mark that column.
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
    // The box starts at x = 20 and is three quarters of the natural width. With a natural width of
    // 48 it spans 20 to 56, so a centred plain line overhangs about 6 pixels on each side.
    const TRect box{20, 2, 20 + natural * 3 / 4, 18};
    // Unclipped, the plain line runs past both sides of its box: a clip would cut its ends.
    TRect r = box;
    // `DT_NOCLIP` lets the overhang reach the canvas, so `Ink` can see it outside the box.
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
    // The ink must still span three quarters of the box. This rules out a line shrunk to a sliver
    // instead of condensed to the box.
    EXPECT_GE(last - first, box.Width() * 3 / 4);
    // The fitted font is used only for that one drawing. Afterwards the canvas font measures the
    // text at its natural width again.
    EXPECT_EQ(c->TextWidth(text), natural);
}

TEST_F(CanvasTest, DrawTextFitOptionStillWrapsATextWithASpaceButNotOneWithout) {
    Make(60, 60);
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-11);
    // The height of one line of this font. It is used to count the lines `DT_CALCRECT` reports.
    const int line = c->TextHeight("Ag");
    struct Case {
        const char* text;
        int lines;
    } const kCases[] = {{"Reverb Time", 2}, {"\xe6\x97\x81\xe8\xb7\xaf\xe6\x97\x81", 1}};
    for (const Case& k : kCases) {
        // Height 0, because `DT_CALCRECT` only measures and sets the bottom edge itself. The width
        // is four fifths of the text's own width, so neither text fits on one plain line.
        TRect r{0, 0, c->TextWidth(k.text) * 4 / 5, 0};
        c->DrawText(k.text, r, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_FITWIDTH);
        // The text with a space is broken at the space instead of being condensed onto one line.
        // The text without a space has no place to break, so it stays one line.
        EXPECT_EQ(r.Height(), k.lines * line) << k.text;
    }
}

TEST_F(CanvasTest, ALineDrawnCutEvenCondensedIsReportedToTheWatcher) {
    constexpr int kW = 200, kH = 120;
    Make(kW, kH);
    c->Font()->SetName("Tahoma");
    c->Font()->SetHeight(-11);
    const std::string word = "HighShelf";
    const int natural = c->TextWidth(word);
    const int line = c->TextHeight("Ag");
    // Chinese text broken in narrow boxes: after a closing mark, before an opening one, between
    // ideographs and where they meet Latin letters; a part too wide for its box is broken between
    // its characters. Latin text breaks only at its blanks, curly quotes or not.
    const std::string effect =
        "\xe6\x95\x88\xe6\x9e\x9c\xef\xbc\x8c\xe9\x9f\xb3"
        "\xe9\x87\x8f\xe3\x80\x82";  // 效果，音量。
    const std::string quoted =
        "\xe2\x80\x9c\xe5\xbc\x95\xe5\x8f\xb7\xe2\x80\x9d"
        "\xe6\xb5\x8b\xe8\xaf\x95\xe4\xb8\x80\xe4\xb8\x8b";          // “引号”测试一下
    // These widths serve as box widths. Each makes the narrowest box in which the named character
    // or pair still fits on a line of its own.
    const int han = c->TextWidth("\xe6\x95\x88");                    // 效
    const int twoHan = c->TextWidth("\xe6\xb5\x8b\xe8\xaf\x95");     // 测试
    const int withComma = c->TextWidth("\xe6\x9e\x9c\xef\xbc\x8c");  // 果，
    // The wider of the two quote-and-ideograph pairs. Each pair then gets a line of its own, with
    // no room for a third character beside it.
    const int quoteUnit = std::max(c->TextWidth("\xe2\x80\x9c\xe5\xbc\x95"),   // “引
                                   c->TextWidth("\xe5\x8f\xb7\xe2\x80\x9d"));  // 号”
    std::vector<TCutText> heard;
    // Each report the watcher gets is kept here. A case counts as cut when at least one report
    // arrives while it is drawn.
    SetCutTextWatcher([&](const TCutText& t) { heard.push_back(t); });
    struct Case {
        const char* what;
        std::string text;
        TRect box;
        unsigned flags;
        bool cut;
        std::vector<std::string> lines;  // when given: the lines drawn, each whole, top down
    } const kCases[] = {
        {"roomy", word, {0, 0, natural + 4, 20}, DT_SINGLELINE, false, {}},
        {"condensed to fit",
         word,
         {0, 0, natural * 7 / 8, 20},
         DT_SINGLELINE | DT_FITWIDTH,
         false,
         {}},
        {"too narrow to condense",
         word,
         {0, 0, natural / 2, 20},
         DT_SINGLELINE | DT_FITWIDTH,
         true,
         {}},
        {"plain and narrow", word, {0, 0, natural - 4, 20}, DT_SINGLELINE, true, {}},
        {"unclipped", word, {0, 0, natural / 2, 20}, DT_SINGLELINE | DT_NOCLIP, false, {}},
        {"measured only", word, {0, 0, natural / 2, 20}, DT_SINGLELINE | DT_CALCRECT, false, {}},
        {"wrapped into two lines",
         "Reverb Time",
         {0, 0, natural, 2 * line},
         DT_WORDBREAK,
         false,
         {"Reverb", "Time"}},
        {"wrapped below the box", "Reverb Time", {0, 0, natural, line}, DT_WORDBREAK, true, {}},
        {"a comma stays with the ideograph before it",
         effect,
         {0, 0, withComma, 4 * line},
         DT_WORDBREAK,
         false,
         {"\xe6\x95\x88", "\xe6\x9e\x9c\xef\xbc\x8c", "\xe9\x9f\xb3", "\xe9\x87\x8f\xe3\x80\x82"}},
        {"quotes stay with the ideographs they enclose",
         quoted,
         {0, 0, quoteUnit, 6 * line},
         DT_WORDBREAK,
         false,
         {"\xe2\x80\x9c\xe5\xbc\x95", "\xe5\x8f\xb7\xe2\x80\x9d", "\xe6\xb5\x8b", "\xe8\xaf\x95",
          "\xe4\xb8\x80", "\xe4\xb8\x8b"}},
        {"quotes and their ideographs wider than the box are broken between them",
         quoted,
         {0, 0, han, 8 * line},
         DT_WORDBREAK,
         false,
         {"\xe2\x80\x9c", "\xe5\xbc\x95", "\xe5\x8f\xb7", "\xe2\x80\x9d", "\xe6\xb5\x8b",
          "\xe8\xaf\x95", "\xe4\xb8\x80", "\xe4\xb8\x8b"}},
        {"a mark and its ideograph wider than the box are broken between them",
         effect,
         {0, 0, han, 6 * line},
         DT_WORDBREAK,
         false,
         {"\xe6\x95\x88", "\xe6\x9e\x9c", "\xef\xbc\x8c", "\xe9\x9f\xb3", "\xe9\x87\x8f",
          "\xe3\x80\x82"}},
        {"brackets open and close lines, whatever their neighbours",
         "AB\xef\xbc\x88\xe6\xb5\x8b\xe8\xaf\x95\xef\xbc\x89"
         "CD",  // AB（测试）CD
         {0, 0, twoHan, 4 * line},
         DT_WORDBREAK,
         false,
         {"AB", "\xef\xbc\x88\xe6\xb5\x8b", "\xe8\xaf\x95\xef\xbc\x89", "CD"}},
        {"a colon ends a line before Latin text",
         "\xe8\xae\xbe\xe7\xbd\xae\xef\xbc\x9aMic 1",  // 设置：Mic 1
         {0, 0, 36, 2 * line},
         DT_WORDBREAK,
         false,
         {"\xe8\xae\xbe\xe7\xbd\xae\xef\xbc\x9a", "Mic 1"}},
        {"ideographs and a Latin word break where they meet",
         "\xe9\x9f\xb3\xe9\x87\x8fVolume",  // 音量Volume
         {0, 0, 44, 2 * line},
         DT_WORDBREAK,
         false,
         {"\xe9\x9f\xb3\xe9\x87\x8f", "Volume"}},
        {"curly quotes in Latin text keep their word whole",
         "\xe2\x80\x9cQuoted\xe2\x80\x9d\xe2\x80\x9cText\xe2\x80\x9d",  // “Quoted”“Text”
         {0, 0, c->TextWidth("\xe2\x80\x9cQuoted\xe2\x80\x9d"), 2 * line},
         DT_WORDBREAK | DT_NOCLIP,
         false,
         {"\xe2\x80\x9cQuoted\xe2\x80\x9d\xe2\x80\x9cText\xe2\x80\x9d"}},
    };
    // Every pixel of the canvas, to compare a drawing with another.
    auto pixels = [&] {
        // Row by row, so two drawings compare equal only if every pixel matches at the same place.
        std::vector<TColor> all;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) all.push_back(c->Pixels(x, y));
        return all;
    };
    for (const Case& k : kCases) {
        heard.clear();
        // A fresh canvas and font for each case, so no case sees what an earlier one drew.
        Make(kW, kH);
        c->Font()->SetName("Tahoma");
        c->Font()->SetHeight(-11);
        TRect r = k.box;
        c->DrawText(k.text, r, k.flags);
        EXPECT_EQ(!heard.empty(), k.cut) << k.what;
        // Cases without expected lines check only whether a cut was reported.
        if (k.lines.empty()) continue;
        // The same pixels as the expected lines written one under the other.
        const std::vector<TColor> drawn = pixels();
        Make(kW, kH);
        c->Font()->SetName("Tahoma");
        c->Font()->SetHeight(-11);
        // Without `DT_CENTER` the lines sit at the box's left edge. Writing each expected line
        // with `TextOut`, one line height lower each time, should therefore reproduce the drawing
        // exactly.
        int y = k.box.Top;
        for (const std::string& l : k.lines) {
            // Under clipping each expected line must fit the box, or it could not have been drawn
            // whole.
            if (!(k.flags & DT_NOCLIP))
                EXPECT_LE(c->TextWidth(l), k.box.Width()) << k.what << ": " << l;
            c->TextOut(k.box.Left, y, l);
            y += line;
        }
        EXPECT_TRUE(pixels() == drawn) << k.what;
    }
    // The canvas left by the last case is reused here. Only the report's contents matter, not the
    // pixels.
    heard.clear();
    TRect r{0, 0, natural / 2, 20};
    c->DrawText(word, r, DT_SINGLELINE | DT_FITWIDTH);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].Text, word);
    // The report gives the box width as the room. It gives as needed the width in the narrowest
    // face the fit allows, which is less than the natural width and still more than the room.
    EXPECT_EQ(heard[0].Room, natural / 2);
    EXPECT_GT(heard[0].Needed, natural / 2);
    EXPECT_LT(heard[0].Needed, natural);  // measured in the narrowest face allowed
    // With no watcher set, a line drawn cut produces no report at all.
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
    // `TestWidget` gives the Qt widget behind the control, which for an edit is a `QLineEdit`.
    auto* q = static_cast<QLineEdit*>(TestWidget(&edit));
    q->show();  // a hidden widget hears of its new size only when shown
    // The room is what the edit leaves for text inside its frame and margins, not the widget's
    // width.
    auto fits = [&] { return Advance(q->font(), q->displayText()) <= EditTextRoom(*q); };
    auto condensed = [&] { return q->font().stretch() > 0 && q->font().stretch() < 100; };
    // At 52 pixels wide this text needs condensing, while "1.0" fits at normal width and returns
    // the font to it.
    edit.SetText("16.00KHz");
    EXPECT_TRUE(fits());
    EXPECT_TRUE(condensed());
    edit.SetText("1.0");
    EXPECT_TRUE(fits());
    EXPECT_FALSE(condensed());
    edit.SetText("16.00KHz");
    // Widened to 200 the text fits again, so the condensing is undone without any new text being
    // set.
    edit.SetBounds(0, 0, 200, 20);
    EXPECT_FALSE(condensed());
    edit.SetBounds(0, 0, 52, 20);
    // A new height with the old narrow bounds is fitted again from that height. The pixel size
    // follows the new height, and only the stretch is condensed.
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
    // At 72 pixels "Low Shelf" is condensed to the combo's text room. "Peak" then brings the font
    // back to normal width, shown as a stretch of either 0 or 100.
    combo.SetItemIndex(1);
    EXPECT_LE(Advance(q->font(), q->currentText()), ComboTextRoom(*q));
    EXPECT_LT(q->font().stretch(), 100);
    combo.SetItemIndex(0);
    EXPECT_TRUE(q->font().stretch() == 0 || q->font().stretch() == 100);
}

// An edit frame that grows with the states and the font the style is shown: a room kept from
// before one of them changed would be the wrong room.
class TStateFrameStyle : public QProxyStyle {
  public:
    TStateFrameStyle() : QProxyStyle("Fusion") {}
    // The frame width grows with each state the style is asked about: 1 for each step of `wider`,
    // 1 for a font taller than 14 pixels, 3 when disabled, 2 when focused and 1 for a yellow base.
    // Each of these changes the room an edit has for its text.
    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
        int v = QProxyStyle::pixelMetric(m, opt, w);
        // Other metrics, and calls with no option to read state from, are passed on untouched.
        if (m != PM_DefaultFrameWidth || !opt) return v;
        v += wider;
        if (opt->fontMetrics.height() > 14) v += 1;
        if (!(opt->state & State_Enabled)) v += 3;
        if (opt->state & State_HasFocus) v += 2;
        if (opt->palette.color(QPalette::Base) == Qt::yellow) v += 1;
        return v;
    }
    // Can be raised while the style is in use, so one style object can draw a different frame.
    int wider = 1;
};

// The fitting as it is without remembering anything: every text measured and the room asked of
// the style each time. What the kept widgets show must always be what this shows.
class TPlainFitKeeper : public QObject {
  public:
    // The keeper is a child of the widget, so it is deleted with it. The widget's font at this
    // point is the first base that fitting starts from.
    TPlainFitKeeper(QWidget* w, std::function<QString()> text, std::function<int()> room)
        : QObject(w), widget_(w), text_(std::move(text)), room_(std::move(room)) {
        base_ = w->font();
        w->installEventFilter(this);
    }
    void Refit() {
        // Setting the font below sends a font change back through the event filter. This guard
        // stops that change from starting a second `Refit` inside the first.
        if (busy_) return;
        const QFont shown = widget_->font();
        // A shown font other than the one last applied was set from outside, so it becomes the new
        // base. Otherwise the base stays as it was, so a condensed font is never condensed again.
        if (!(shown == applied_)) base_ = shown;
        // The text and the room are asked for afresh on every call. Nothing measured earlier is
        // reused.
        const QFont fit = FontFittingWidth(base_, text_(), room_());
        applied_ = fit;
        // An unchanged fit sets no font, so no further font change event is sent.
        if (fit == shown) return;
        busy_ = true;
        widget_->setFont(fit);
        busy_ = false;
    }
    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type t = e->type();
        // Showing, resizing, font and style changes are the events that refit. Other changes reach
        // the keeper only through a change of text.
        if (t == QEvent::Show || t == QEvent::Resize || t == QEvent::FontChange ||
            t == QEvent::StyleChange)
            Refit();
        // Returning false lets the widget still handle every event it was sent.
        return false;
    }

  private:
    QWidget* widget_;
    std::function<QString()> text_;
    std::function<int()> room_;
    QFont base_, applied_;
    bool busy_ = false;
};

void KeepTextFittedPlainly(QLineEdit& e) {
    // The keeper is the context of the connection, so text changes stop reaching it once it is
    // deleted.
    auto* k = new TPlainFitKeeper(
        &e, [&e] { return e.displayText(); }, [&e] { return EditTextRoom(e); });
    QObject::connect(&e, &QLineEdit::textChanged, k, [k] { k->Refit(); });
}

void KeepTextFittedPlainly(QComboBox& c) {
    auto* k = new TPlainFitKeeper(
        &c, [&c] { return c.currentText(); }, [&c] { return ComboTextRoom(c); });
    QObject::connect(&c, &QComboBox::currentTextChanged, k, [k] { k->Refit(); });
}

// One record per step. `operator==` lets `EXPECT_EQ` compare the two runs, and `PrintTo` shows a
// mismatch as the step's name, its font and its stretch.
struct TFitSeen {
    std::string step;
    QFont font;
    int stretch;
    bool operator==(const TFitSeen& o) const {
        return step == o.step && font == o.font && stretch == o.stretch;
    }
    friend void PrintTo(const TFitSeen& s, std::ostream* os) {
        *os << s.step << ": " << s.font.toString().toStdString() << " at " << s.stretch << "%";
    }
};

bool Condensed(const QFont& f) { return f.stretch() > 0 && f.stretch() < 100; }

// Takes an edit through texts, sizes, faces, frames, margins, states and styles, each change
// followed by a text set, and tells the font shown after each.
std::vector<TFitSeen> FitsThroughEditChanges(bool plain) {
    // The style is declared before the window, so it is destroyed after the window and the edit
    // that uses it.
    TStateFrameStyle stateStyle;
    QWidget window;
    window.resize(400, 40);
    auto* q = new QLineEdit(&window);
    q->setStyle(&stateStyle);
    if (plain)
        KeepTextFittedPlainly(*q);
    else
        KeepTextFitted(*q);
    const QFont small = Face(11), large = Face(13);
    QFont other("Nimbus Sans");
    other.setPixelSize(12);
    other.setBold(true);
    q->setFont(small);
    q->setGeometry(0, 0, 80, 22);
    window.show();
    // An active window lets the focus step really give the edit focus. The focus then changes the
    // frame the style draws.
    QApplication::setActiveWindow(&window);
    const QPalette usual = q->palette();
    QPalette yellow = usual;
    yellow.setColor(QPalette::Base, Qt::yellow);
    // Sizes the edit so that its room is the text's natural advance in a face and delta pixels
    // more.
    auto setRoomIn = [&](const QFont& f, const QString& text, int delta) {
        // The natural width is taken in the font the fit returns given huge room (1 << 20 pixels),
        // where the first test shows no condensing happens. The edit is then resized by the gap
        // between that width and its present room. For example, a width of 80 with a room of 72, a
        // natural width of 50 and a delta of -1 gives a width of 57 and a room of 49.
        const int natural = Advance(FontFittingWidth(f, text, 1 << 20), text);
        q->resize(q->width() + natural + delta - EditTextRoom(*q), q->height());
    };
    auto setRoom = [&](const QString& text, int delta) { setRoomIn(q->font(), text, delta); };
    struct Step {
        const char* what;
        QString text;
        std::function<void(const QString&)> change;
        bool condensed;
    } const kSteps[] = {
        {"fits exactly", "16.00KHz", [&](const QString& t) { setRoom(t, 0); }, false},
        {"a pixel short", "16.00KHz", [&](const QString& t) { setRoom(t, -1); }, true},
        {"made a pixel wider", "16.00KHz",
         [&](const QString&) { q->resize(q->width() + 1, q->height()); }, false},
        {"a larger face in the same room", "16.00KHz", [&](const QString&) { q->setFont(large); },
         true},
        {"the first face again", "16.00KHz", [&](const QString&) { q->setFont(small); }, false},
        {"a larger face with a wider frame", "16.00KHz",
         [&](const QString& t) {
             // The room is one pixel more than the text needs in the larger face before that face
             // is set. The taller face makes the style widen the frame, which takes that pixel and
             // more, so the text is condensed.
             setRoomIn(large, t, 1);
             q->setFont(large);
         },
         true},
        {"the first face once more", "16.00KHz", [&](const QString&) { q->setFont(small); }, false},
        {"another text a pixel short", "-12.5dB", [&](const QString& t) { setRoom(t, -1); }, true},
        {"another family", "Low Shelf",
         [&](const QString& t) {
             setRoom(t, 0);
             q->setFont(other);
         },
         true},
        {"back to the first family", "Low Shelf", [&](const QString&) { q->setFont(small); },
         false},
        {"the frame taken off", "998Hz",
         [&](const QString& t) {
             // One pixel short with the frame; taking the frame off gives back more than that.
             // Putting the frame back makes the text a pixel short again.
             setRoom(t, -1);
             q->setFrame(false);
         },
         false},
        {"the frame put back", "998Hz", [&](const QString&) { q->setFrame(true); }, true},
        {"text margins", "998Hz",
         [&](const QString& t) {
             setRoom(t, 0);
             // A one-pixel left margin makes an exact room one pixel short.
             q->setTextMargins(1, 0, 0, 0);
         },
         true},
        {"no text margins", "998Hz", [&](const QString&) { q->setTextMargins(0, 0, 0, 0); }, false},
        {"disabled", "998Hz", [&](const QString&) { q->setEnabled(false); }, true},
        {"enabled", "998Hz", [&](const QString&) { q->setEnabled(true); }, false},
        {"another palette", "998Hz",
         [&](const QString& t) {
             setRoom(t, 0);
             q->setPalette(yellow);
         },
         true},
        {"the usual palette", "998Hz", [&](const QString&) { q->setPalette(usual); }, false},
        {"focused", "998Hz",
         [&](const QString& t) {
             setRoom(t, 0);
             q->setFocus();
         },
         true},
        {"unfocused", "998Hz", [&](const QString&) { q->clearFocus(); }, false},
        {"a narrower frame's style", "16.00KHz",
         [&](const QString& t) {
             // With the default style's narrower frame, a room one pixel short of the state
             // style's gains enough to fit.
             setRoom(t, -1);
             q->setStyle(nullptr);
         },
         false},
        {"the state style again", "16.00KHz", [&](const QString&) { q->setStyle(&stateStyle); },
         true},
        {"the same style drawing wider frames", "16.00KHz",
         [&](const QString& t) {
             setRoom(t, 0);
             // The same style object now draws a wider frame. It is set on the edit again so the
             // edit measures its room anew.
             stateStyle.wider = 2;
             q->setStyle(&stateStyle);
         },
         true},
    };
    std::vector<TFitSeen> seen;
    for (const Step& s : kSteps) {
        // Each change is made first, and the text is set after it.
        s.change(s.text);
        // Whatever the change, the next text set is measured in the room the edit has then.
        q->clear();
        q->setText(s.text);
        seen.push_back({s.what, q->font(), q->font().stretch()});
        // Both runs check the expected condensing at each step. The test then compares the two
        // runs step by step.
        EXPECT_EQ(Condensed(q->font()), s.condensed) << s.what;
    }
    q->setStyle(nullptr);
    return seen;
}

TEST_F(CanvasTest, KeptEditShowsWhatMeasuringEverythingAfreshShowsThroughEveryChange) {
    const std::vector<TFitSeen> plain = FitsThroughEditChanges(true);
    const std::vector<TFitSeen> kept = FitsThroughEditChanges(false);
    // Both runs go through the same step list, so records with the same index belong to the same
    // step.
    ASSERT_EQ(kept.size(), plain.size());
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], plain[i]) << plain[i].step;
}

std::vector<TFitSeen> FitsThroughListChanges(bool plain) {
    QWidget window;
    auto* q = new QComboBox(&window);
    if (plain)
        KeepTextFittedPlainly(*q);
    else
        KeepTextFitted(*q);
    q->setFont(Face(11));
    q->addItems({"Peak", "Low Shelf", "High Shelf", "Notch"});
    q->setGeometry(0, 0, 72, 21);
    window.show();
    struct Step {
        const char* what;
        std::function<void()> change;
        int item;
    } const kSteps[] = {
        {"a long item", [] {}, 2},
        {"editable", [&] { q->setEditable(true); }, 1},
        {"not editable", [&] { q->setEditable(false); }, 1},
        {"without its frame", [&] { q->setFrame(false); }, 2},
        {"narrower", [&] { q->resize(q->width() - 8, q->height()); }, 1},
        {"a larger face", [&] { q->setFont(Face(13)); }, 3},
        {"disabled", [&] { q->setEnabled(false); }, 2},
    };
    std::vector<TFitSeen> seen;
    for (const Step& s : kSteps) {
        s.change();
        // Going through item 0 makes choosing an item that was already current a change of text.
        // Steps two and three both pick item 1, so this matters.
        q->setCurrentIndex(0);
        q->setCurrentIndex(s.item);
        // Each step's font is recorded after the change and the choice of item, when any refit has
        // already happened.
        seen.push_back({s.what, q->font(), q->font().stretch()});
    }
    return seen;
}

TEST_F(CanvasTest, KeptListShowsWhatMeasuringEverythingAfreshShowsThroughEveryChange) {
    const std::vector<TFitSeen> plain = FitsThroughListChanges(true);
    const std::vector<TFitSeen> kept = FitsThroughListChanges(false);
    ASSERT_EQ(kept.size(), plain.size());
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], plain[i]) << plain[i].step;
}

}  // namespace
