// The main window reads whole on every page and in the three languages: no text loses its ends
// (labels, buttons, readouts, band-table fields and lists, measured in the font each control draws
// with, condensed no further than the fit allows), no visible control covers a sibling's text or
// active part, a slider's thumb can be grabbed at both ends of its range, and the pages cover the
// whole client area with no strip of the window's own background.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QRegion>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestWidget.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TextFit.h"
#include "ui/main/Fmain.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQTable.h"

namespace {

// The page buttons' tags, left to right: volume, music, microphone, effect, the four outputs.
constexpr int kPages[] = {8, 2, 0, 7, 3, 4, 5, 6};
constexpr const char* kLanguages[] = {"ChineseGB", "ChineseBIG5", "English"};
constexpr int kEffectPage = 7;

bool Intersect(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

TRect Moved(TRect r, int dx, int dy) {
    OffsetRect(r, dx, dy);
    return r;
}

std::string Describe(const TRect& r) {
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + " " +
           std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + ")";
}

// Pictures, shapes and the inactive picture buttons are backdrops: drawn under the controls of
// their group, never in their way.
bool IsBackdrop(const TControl* c) {
    const std::string k = c->ClassName();
    return k == "TImage" || k == "TShape" || (k == "TRzShapeButton" && !c->Enabled());
}

// Frames whose bare face may carry a floating control, as long as none of their contents is
// under it.
bool IsContainer(const TControl* c) {
    const std::string k = c->ClassName();
    return k == "TRzGroupBox" || k == "TRzPanel" || k == "TScrollBox";
}

std::vector<TControl*> ShownChildren(const TWinControl* parent) {
    std::vector<TControl*> out;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c->Visible() && !IsBackdrop(c)) out.push_back(c);
    }
    return out;
}

// Windowed controls always lie above graphic ones; among their own kind the later is above.
bool Above(const TControl* a, const TControl* b) {
    const bool aw = dynamic_cast<const TWinControl*>(a) != nullptr;
    const bool bw = dynamic_cast<const TWinControl*>(b) != nullptr;
    if (aw != bw) return aw;
    const TWinControl* p = a->Parent();
    int ia = -1, ib = -1;
    for (int i = 0; i < p->ControlCount(); ++i) {
        if (p->Controls(i) == a) ia = i;
        if (p->Controls(i) == b) ib = i;
    }
    return ia > ib;
}

// The part of a control that nothing may lie over, in its parent's coordinates: a curve view's
// plot, not the bare margin above it.
TRect ActivePart(const TControl* c) {
    if (auto* view = dynamic_cast<const LMyFFTDraw*>(c))
        return Moved(view->PlotArea(), c->Left(), c->Top());
    return c->BoundsRect();
}

// The first shown control of a frame (at any depth) whose active part is within r, given in the
// frame's coordinates.
const TControl* ContentWithin(const TControl* frame, const TRect& r) {
    const auto* holder = dynamic_cast<const TWinControl*>(frame);
    if (!holder) return nullptr;
    for (const TControl* c : ShownChildren(holder)) {
        if (!Intersect(ActivePart(c), r)) continue;
        if (!IsContainer(c)) return c;
        if (const TControl* inner = ContentWithin(c, Moved(r, -c->Left(), -c->Top()))) return inner;
    }
    return nullptr;
}

// What of its sibling `other` the area r of control `c` (in their parent's coordinates) hides or
// is hidden by: nothing when other is a frame below c whose contents are clear of r.
std::string Clash(const TControl* c, const TRect& r, const TControl* other) {
    if (!Intersect(r, other->BoundsRect())) return {};
    if (IsContainer(other) && Above(c, other)) {
        const TControl* inner = ContentWithin(other, Moved(r, -other->Left(), -other->Top()));
        if (!inner) return {};
        return inner->Name() + " " + Describe(ActivePart(inner)) + " in " + other->Name();
    }
    if (!Intersect(r, ActivePart(other))) return {};
    return other->Name();
}

class FmainTextFit : public ::testing::Test {
  protected:
    void SetUp() override {
        main_ = std::make_unique<TfmMain>(nullptr);
        fmMain = main_.get();
        main_->DoCreate();
    }
    void TearDown() override {
        SetCutTextWatcher(nullptr);
        main_.reset();
        fmMain = nullptr;
    }

    // Runs check on every page in every language; `where` names the language and the page.
    template <typename Check>
    void Walk(Check check) {
        for (const char* language : kLanguages) {
            main_->Language = language;
            main_->ApplyLanguage();
            for (int page : kPages) {
                main_->ShowPage(page);
                const std::string where = std::string(language) + " page " + std::to_string(page);
                check(where + ": ");
                if (page != kEffectPage) continue;
                // The echo's stereo layout has columns of its own.
                main_->ApplyEchoLayout(1);
                check(where + " stereo: ");
                main_->ApplyEchoLayout(0);
            }
        }
    }

    // Runs check with every shown slider of the page at its minimum, then its maximum; each
    // slider is put back after.
    template <typename Check>
    void AtBothEnds(Check check) {
        for (const TWinControl* holder : ShownHolders()) {
            for (TControl* c : ShownChildren(holder)) {
                auto* bar = dynamic_cast<TAdvTrackBar*>(c);
                if (!bar) continue;
                const int kept = bar->Position();
                for (int end : {bar->Min(), bar->Max()}) {
                    bar->SetPosition(end);
                    check(bar, holder, end);
                }
                bar->SetPosition(kept);
            }
        }
    }

    // Shown on the current page: the control and every parent up to the window are visible.
    bool OnPage(const TControl* c) const {
        for (; c && c != main_.get(); c = c->Parent())
            if (!c->Visible()) return false;
        return c != nullptr;
    }

    std::vector<const TWinControl*> ShownHolders() const {
        std::vector<const TWinControl*> out;
        CollectHolders(main_.get(), out);
        return out;
    }
    void CollectHolders(const TWinControl* holder, std::vector<const TWinControl*>& out) const {
        out.push_back(holder);
        for (const TControl* c : ShownChildren(holder))
            if (auto* w = dynamic_cast<const TWinControl*>(c)) CollectHolders(w, out);
    }

    // "name: text" of every shown edit or list whose text is wider than its room in the font
    // it shows it in (already condensed as far as the fit goes).
    void CollectCutFields(const TComponent* owner, std::vector<std::string>& cut) const {
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            const TComponent* comp = owner->Components(i);
            CollectCutFields(comp, cut);
            const auto* control = dynamic_cast<const TControl*>(comp);
            if (!control || !OnPage(control)) continue;
            const std::string who = comp->Name().empty() ? owner->Name() : comp->Name();
            if (auto* e = dynamic_cast<const TEdit*>(comp)) {
                auto* q = static_cast<QLineEdit*>(TestWidget(e));
                const int needed = QFontMetrics(q->font()).horizontalAdvance(q->displayText());
                if (needed > EditTextRoom(*q))
                    cut.push_back(who + ": " + e->Text() + " needs " + std::to_string(needed) +
                                  " px in " + q->font().family().toStdString() + ", has " +
                                  std::to_string(EditTextRoom(*q)));
            } else if (auto* b = dynamic_cast<const TComboBox*>(comp)) {
                auto* q = static_cast<QComboBox*>(TestWidget(b));
                // Every item, as each shows in the field once chosen.
                const int room = ComboTextRoom(*q);
                for (int k = 0; k < q->count(); ++k) {
                    const QFont f = FontFittingWidth(q->font(), q->itemText(k), room);
                    const int needed = QFontMetrics(f).horizontalAdvance(q->itemText(k));
                    if (needed > room)
                        cut.push_back(who + " list: " + q->itemText(k).toStdString() + " needs " +
                                      std::to_string(needed) + " px, has " + std::to_string(room));
                }
            }
        }
    }

    // Every control painted afresh, so each draws its texts in the current language now.
    void Repaint() {
        InvalidateAll(main_.get());
        (void)TestWidget(main_.get())->grab();
    }
    void InvalidateAll(const TComponent* owner) {
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            TComponent* comp = owner->Components(i);
            if (auto* c = dynamic_cast<TControl*>(comp)) c->Invalidate();
            InvalidateAll(comp);
        }
    }

    std::unique_ptr<TfmMain> main_;
};

TEST_F(FmainTextFit, EveryPageInEveryLanguageShowsItsTextsWhole) {
    std::vector<std::string> drawnCut;
    SetCutTextWatcher([&](const TCutText& t) {
        drawnCut.push_back("\"" + t.Text + "\" needs " + std::to_string(t.Needed) + " px, has " +
                           std::to_string(t.Room));
    });
    main_->Show();
    Walk([&](const std::string& where) {
        std::vector<std::string> cut;
        CollectCutFields(main_.get(), cut);
        for (const std::string& c : cut) ADD_FAILURE() << where << c;
        drawnCut.clear();
        Repaint();
        std::set<std::string> once(drawnCut.begin(), drawnCut.end());
        for (const std::string& c : once) ADD_FAILURE() << where << "drawn cut: " << c;
    });
}

TEST_F(FmainTextFit, NoShownControlCoversOrIsCoveredByASibling) {
    Walk([&](const std::string& where) {
        std::set<std::string> seen;
        for (const TWinControl* holder : ShownHolders()) {
            const std::vector<TControl*> kids = ShownChildren(holder);
            // Inside its holder, or its edges are cut; the window's own children reach past the
            // client edges on purpose, and a scroll box scrolls what it holds.
            if (holder != main_.get() && holder->ClassName() != "TScrollBox") {
                const TRect room = holder->ClientRect();
                for (const TControl* c : kids) {
                    const TRect r = c->BoundsRect();
                    if (r.Left < room.Left || r.Top < room.Top || r.Right > room.Right ||
                        r.Bottom > room.Bottom)
                        ADD_FAILURE()
                            << where << c->Name() << " " << Describe(r) << " reaches out of "
                            << holder->Name() << " " << Describe(room);
                }
            }
            for (size_t i = 0; i < kids.size(); ++i) {
                for (size_t j = i + 1; j < kids.size(); ++j) {
                    const TControl* a = kids[i];
                    const TControl* b = kids[j];
                    // Frames stacked exactly on one another are pages: the front one hides the
                    // other whole.
                    if (IsContainer(a) && IsContainer(b) && a->BoundsRect() == b->BoundsRect())
                        continue;
                    // Only the lower of the two may be a frame the upper floats on.
                    const TControl* upper = Above(a, b) ? a : b;
                    const TControl* lower = upper == a ? b : a;
                    const std::string clash = Clash(upper, upper->BoundsRect(), lower);
                    if (clash.empty()) continue;
                    const std::string what = a->Name() + " " + Describe(a->BoundsRect()) + " and " +
                                             b->Name() + " " + Describe(b->BoundsRect()) + " (" +
                                             clash + ")";
                    if (seen.insert(what).second) ADD_FAILURE() << where << what;
                }
            }
        }
    });
}

// A readout is as wide as its slider's widest value: each slider is moved to both ends of its
// range, and every field on the page must still show its text whole.
TEST_F(FmainTextFit, EveryReadoutShowsItsSlidersValuesAtBothEndsWhole) {
    main_->Show();  // a shown readout fits its text to a new width at once
    Walk([&](const std::string& where) {
        std::set<std::string> seen;
        AtBothEnds([&](TAdvTrackBar* bar, const TWinControl*, int end) {
            std::vector<std::string> cut;
            CollectCutFields(main_.get(), cut);
            for (const std::string& field : cut)
                if (seen.insert(field).second)
                    ADD_FAILURE() << where << bar->Name() << " at " << end << ": " << field;
        });
    });
}

TEST_F(FmainTextFit, EverySliderThumbCanBeGrabbedAtBothEndsOfItsRange) {
    Walk([&](const std::string& where) {
        AtBothEnds([&](TAdvTrackBar* bar, const TWinControl* holder, int end) {
            const TRect thumb = Moved(bar->ThumbRect(), bar->Left(), bar->Top());
            for (const TControl* other : ShownChildren(holder)) {
                if (other == bar) continue;
                const std::string clash = Clash(bar, thumb, other);
                if (!clash.empty())
                    ADD_FAILURE() << where << bar->Name() << " at " << end << ": thumb "
                                  << Describe(thumb) << " under " << clash;
            }
        });
    });
}

TEST_F(FmainTextFit, ThePagesCoverTheWholeClientAreaAtTheDesignSize) {
    ASSERT_EQ(main_->Width(), kMainWindowWidth);
    ASSERT_EQ(main_->Height(), kMainWindowHeight);
    for (int page : kPages) {
        main_->ShowPage(page);
        const TRect client = main_->ClientRect();
        QRegion bare(client.Left, client.Top, client.Width(), client.Height());
        for (int i = 0; i < main_->ControlCount(); ++i) {
            const TControl* c = main_->Controls(i);
            if (c->Visible()) bare -= QRect(c->Left(), c->Top(), c->Width(), c->Height());
        }
        for (const QRect& r : bare)
            ADD_FAILURE() << "page " << page << ": the window's background shows at (" << r.x()
                          << "," << r.y() << " " << r.width() << "x" << r.height()
                          << ") of a client area " << Describe(client);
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
        const char*
            readout;  // a readout's or an edit's name, or a band table's first frequency field
        const char* text;
    } const kCases[] = {
        {"cvdEqFreqInA", "29.8Hz"},  {"cvdEqFreqOut1", "25.4Hz"}, {"cvdEchoDelay", "200 ms"},
        {"cvdRvbPreDelay", "30 ms"}, {"peqPeqOut5", "90.5Hz"},    {"peqPeqOut5", "10.08KHz"},
        {"peqPeqOut1", "16.00KHz"},  {"edOut3Agc", "-12.0dB"},
    };
    for (const Case& c : kCases) {
        TEdit* edit = nullptr;
        if (auto* readout = main_->FindComponent<TCurvyEdit>(c.readout)) {
            edit = readout->Edit();
        } else if (auto* plain = main_->FindComponent<TEdit>(c.readout)) {
            edit = plain;
        } else if (auto* table = main_->FindComponent<TMyPEQTable>(c.readout)) {
            edit = table->FreqEdit(0);  // made when asked for: the table's page is not open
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

// A narrow strip's title in every language: its text is drawn whole with a clear column on each
// side inside its box, so no glyph runs into the strip's frame. Four ideographs in 36 pixels
// filled the box edge to edge, condensed; they take two lines, as the English titles do.
TEST_F(FmainTextFit, NarrowStripsTitlesKeepAClearColumnOnEachSideInEveryLanguage) {
    const char* const kTitles[] = {
        "lbGainOut5", "lbLimitOut5",  // "效果音量", "效果限幅"
        "lbEchoGain", "lbEchoDouble", "lbRvbGain", "lbRvbTime",
    };
    main_->Show();
    for (const char* language : kLanguages) {
        main_->Language = language;
        main_->ApplyLanguage();
        main_->ShowPage(kEffectPage);
        for (const char* name : kTitles) {
            auto* title = main_->FindComponent<TLabel>(name);
            ASSERT_NE(title, nullptr) << name;
            const QImage strip = TestWidget(title->Parent())->grab().toImage();
            int first = -1, last = -1;
            for (int x = title->Left(); x < title->Left() + title->Width(); ++x)
                for (int y = title->Top(); y < title->Top() + title->Height(); ++y)
                    if (qGray(strip.pixel(x, y)) > 120) {
                        if (first < 0) first = x;
                        last = x;
                        break;
                    }
            const std::string what = std::string(language) + " " + name + " \"" + title->Caption() +
                                     "\" in " + Describe(title->BoundsRect());
            ASSERT_GE(first, 0) << what << ": no text drawn";
            EXPECT_GT(first, title->Left()) << what;
            EXPECT_LT(last, title->Left() + title->Width() - 1) << what;
        }
    }
}

}  // namespace
