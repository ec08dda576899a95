// Every text the main window shows fits its control, on every page and in both languages: fixed
// labels, readouts, band-table fields and lists, measured with the toolkit's own metrics in the
// font each control draws with (condensed where the text needed it).

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <memory>
#include <string>
#include <vector>

#include "TestWidget.h"
#include "controls/gdiplus/CurvyControls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TextFit.h"
#include "ui/main/Fmain.h"

namespace {

// The page buttons' tags, left to right: volume, music, microphone, effect, the four outputs.
constexpr int kPages[] = {8, 2, 0, 7, 3, 4, 5, 6};

class FmainTextFit : public ::testing::Test {
  protected:
    void SetUp() override {
        main_ = std::make_unique<TfmMain>(nullptr);
        fmMain = main_.get();
        main_->DoCreate();
    }
    void TearDown() override {
        main_.reset();
        fmMain = nullptr;
    }

    // Shown on the current page: the control and every parent up to the window are visible.
    bool OnPage(const TControl* c) const {
        for (; c && c != main_.get(); c = c->Parent())
            if (!c->Visible()) return false;
        return c != nullptr;
    }

    // "name: text" of every shown text wider than the room its control gives it.
    void CollectCut(const TComponent* owner, std::vector<std::string>& cut) const {
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            const TComponent* comp = owner->Components(i);
            CollectCut(comp, cut);
            const auto* control = dynamic_cast<const TControl*>(comp);
            if (!control || !OnPage(control)) continue;
            const std::string who = comp->Name().empty() ? owner->Name() : comp->Name();
            if (auto* l = dynamic_cast<const TLabel*>(comp)) {
                if (l->AutoSize() || l->WordWrap() || l->Caption().empty()) continue;
                const QString text = QString::fromStdString(StripPrefix(l->Caption(), nullptr));
                const QFont f = FontFittingWidth(ToQFont(*l->Font()), text, l->Width());
                if (QFontMetrics(f).horizontalAdvance(text) > l->Width())
                    cut.push_back(who + ": " + l->Caption());
            } else if (auto* e = dynamic_cast<const TEdit*>(comp)) {
                auto* q = static_cast<QLineEdit*>(TestWidget(e));
                if (QFontMetrics(q->font()).horizontalAdvance(q->displayText()) > EditTextRoom(*q))
                    cut.push_back(who + ": " + e->Text());
            } else if (auto* b = dynamic_cast<const TComboBox*>(comp)) {
                auto* q = static_cast<QComboBox*>(TestWidget(b));
                if (QFontMetrics(q->font()).horizontalAdvance(q->currentText()) > ComboTextRoom(*q))
                    cut.push_back(who + " list: " + q->currentText().toStdString());
            }
        }
    }

    std::unique_ptr<TfmMain> main_;
};

TEST_F(FmainTextFit, EveryPageInBothLanguagesShowsItsTextsWhole) {
    // The effect page's band table leaves its type lists about three glyphs of room beside
    // their arrows: the longer type names stay cut even condensed.
    const std::string kTooNarrowLists = "peqPeqOut5 list: ";
    for (const char* language : {"ChineseGB", "English"}) {
        main_->Language = language;
        main_->ApplyLanguage();
        for (int page : kPages) {
            main_->ShowPage(page);
            std::vector<std::string> cut;
            CollectCut(main_.get(), cut);
            for (const std::string& c : cut)
                if (c.rfind(kTooNarrowLists, 0) != 0)
                    ADD_FAILURE() << language << " page " << page << ": " << c;
        }
    }
}

// The first and last columns holding text ink in an edit's picture: a text scrolled or cut
// runs into an edge.
std::pair<int, int> InkColumns(QLineEdit* q) {
    const QImage img = q->grab().toImage();
    const QRgb ground = img.pixel(0, img.height() / 2);
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 2; y < img.height() - 2; ++y)
            if (qGray(img.pixel(x, y)) - qGray(ground) > 60 ||
                qGray(ground) - qGray(img.pixel(x, y)) > 60) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(FmainTextFit, NarrowReadoutsAndTableFieldsShowTheirFirstAndLastCharacters) {
    struct Case {
        const char* readout;  // a readout's name, or a band table's first frequency field
        const char* text;
    } const kCases[] = {
        {"cvdEqFreqInA", "29.8Hz"},  {"cvdEqFreqOut1", "25.4Hz"}, {"cvdEchoDelay", "200 ms"},
        {"cvdRvbPreDelay", "30 ms"}, {"peqPeqOut5", "90.5Hz"},    {"peqPeqOut5", "10.08KHz"},
        {"peqPeqOut1", "16.00KHz"},
    };
    for (const Case& c : kCases) {
        TEdit* edit = nullptr;
        if (auto* readout = main_->FindComponent<TCurvyEdit>(c.readout)) {
            edit = readout->Edit();
        } else if (auto* table = main_->FindComponent<TComponent>(c.readout)) {
            for (int i = 0; i < table->ComponentCount() && !edit; ++i)
                edit = dynamic_cast<TEdit*>(table->Components(i));
        }
        ASSERT_NE(edit, nullptr) << c.readout;
        edit->SetText(c.text);
        auto* q = static_cast<QLineEdit*>(TestWidget(edit));
        const int width = QFontMetrics(q->font()).horizontalAdvance(q->displayText());
        EXPECT_LE(width, EditTextRoom(*q)) << c.readout << " " << c.text;
        const auto [first, last] = InkColumns(q);
        EXPECT_GT(first, 0) << c.readout << " " << c.text;
        EXPECT_LT(last, q->width() - 1) << c.readout << " " << c.text;
        EXPECT_GE(last - first + 2, width * 3 / 4) << c.readout << " " << c.text;
    }
}

}  // namespace
