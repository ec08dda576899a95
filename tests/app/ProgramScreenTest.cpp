// The main window shows its present state only: in the program started as main() starts it and
// connected to the simulated unit over TCP, the screen holds exactly what a whole repaint of the
// window draws, after start-up, after a change of language, after a label's text changes, and a
// click on a disabled page opens nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "ScreenCheck.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/VrButtons.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

void ChooseLanguage(const char* item) {
    TProgram::Control<TMenuItem>(item)->Click();
    TProgram::Settle(5);
}

// The meters move with every poll of the unit; a test comparing two moments holds them still.
void HoldMeters() {
    fmMain->tmInLevelDet.SetEnabled(false);
    TProgram::Settle(30);
}

// A control's box in its window's coordinates, with a margin, inside the window.
QRect BoxInWindow(const TControl* c, int margin) {
    QWidget* window = TProgram::Window();
    const TPoint g = c->ClientToScreen({0, 0});
    const QPoint at = window->mapFromGlobal(QPoint(g.x, g.y));
    return QRect(at, QSize(c->Width(), c->Height()))
        .adjusted(-margin, -margin, margin, margin)
        .intersected(window->rect());
}

// The pixels of a part of the window the screen shows differently from a fresh paint of it.
TScreenDiff StaleIn(const QRect& r) {
    QWidget* window = TProgram::Window();
    FlushRepaints();
    const QImage shown = window->screen()
                             ->grabWindow(window->winId(), r.x(), r.y(), r.width(), r.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // The whole window is painted: a control cut by the part's edge composes its face from what
    // lies under it, which a paint of the part alone would not hold.
    const QImage fresh = PaintedWhole(window, QImage::Format_RGB32).copy(r);
    TScreenDiff d = Compare(shown, fresh);
    d.Box.translate(r.topLeft());
    return d;
}

// Every label of the main window, of any kind.
std::vector<TLabel*> Labels() {
    std::vector<TLabel*> out;
    for (int i = 0; i < fmMain->ComponentCount(); ++i)
        if (auto* l = dynamic_cast<TLabel*>(fmMain->Components(i))) out.push_back(l);
    return out;
}

// Records and closes every modal box that opens while it lives: an exception box is one.
class TModalWatch {
  public:
    TModalWatch() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* w = ActiveToolkitDialog();
            if (!w) return;
            std::string seen = w->windowTitle().toStdString();
            if (auto* box = qobject_cast<QMessageBox*>(w)) seen += ": " + box->text().toStdString();
            Seen.push_back(seen);
            w->close();
        });
        poll_.start(5);
    }
    std::vector<std::string> Seen;

  private:
    QTimer poll_;
};

// At start-up, the preset bar and every page's readouts show the unit's values alone.
TEST(ProgramScreen, TheWindowAtStartUpIsAsAWholeRepaint) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    HoldMeters();
    const TScreenDiff stale = StaleOnScreen(TProgram::Window());
    EXPECT_EQ(stale.Pixels, 0) << stale.Describe();
}

// Chinese, English and Chinese again: each step's screen is a whole repaint of it, and the
// round trip leaves every pixel as it was.
TEST(ProgramScreen, ALanguageRoundTripLeavesEveryPixel) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    HoldMeters();
    for (const auto& [button, page] :
         {std::pair{"rzbMenuOut5", 7}, std::pair{"rzbMenuGain", 8}, std::pair{"rzbMenuInA", 0}}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(TProgram::ShowPage(page));
        FlushRepaints();
        const QImage before = OnScreen(TProgram::Window()).convertToFormat(QImage::Format_RGB32);
        for (const char* language : {"English", "ChineseSimplified"}) {
            SCOPED_TRACE(language);
            ChooseLanguage(language);
            const TScreenDiff stale = StaleOnScreen(TProgram::Window());
            EXPECT_EQ(stale.Pixels, 0) << stale.Describe();
        }
        const TScreenDiff moved =
            Compare(before, OnScreen(TProgram::Window()).convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(moved.Pixels, 0) << moved.Describe();
    }
}

// Every label a page shows, in both languages: a long text and then a short one leave on screen
// what a fresh paint of the short one draws, whatever the label's kind (transparent over a
// picture, framed, filled, auto-sized or fixed).
TEST(ProgramScreen, ALabelsNewTextLeavesNothingOfTheOld) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    HoldMeters();
    int checked = 0;
    for (const char* language : {"ChineseSimplified", "English"}) {
        ChooseLanguage(language);
        for (const auto& [button, page] : TProgram::kPageButtons) {
            ASSERT_TRUE(TProgram::ShowPage(page));
            for (TLabel* label : Labels()) {
                if (!label->Showing()) continue;
                SCOPED_TRACE(std::string(language) + " " + button + " " + label->Name());
                const std::string was = label->Caption();
                label->SetCaption("工作状态：记忆 Working 8888.88Hz");
                FlushRepaints();
                const QRect wide = BoxInWindow(label, 2);
                label->SetCaption("1");
                const TScreenDiff stale = StaleIn(wide | BoxInWindow(label, 2));
                EXPECT_EQ(stale.Pixels, 0) << stale.Describe();
                label->SetCaption(was);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
}

// The labels the program itself rewrites, through its own paths: the preset number and name, the
// working status, and a band's readouts on the pages that show them as labels.
TEST(ProgramScreen, ReadoutsTheProgramRewritesLeaveNothingOfTheOld) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    HoldMeters();
    for (const char* name : {"lbPstNum", "lbPstName", "lbWorkingStatus"}) {
        SCOPED_TRACE(name);
        auto* label = TProgram::Control<TLabel>(name);
        ASSERT_NE(label, nullptr);
        for (const char* text : {"U01", "F01", "Working Status : Memorize", "工作状态：记忆"}) {
            label->SetCaption(text);
            const TScreenDiff stale = StaleOnScreen(TProgram::Window());
            EXPECT_EQ(stale.Pixels, 0) << text << ": " << stale.Describe();
        }
    }
    // The subwoofer's and the two effect EQs' band readouts follow a band slider.
    const struct {
        int Page;
        const char* Select;  // the effect page's table chooser, if any
        const char* Suffix;
    } kBandPages[] = {
        {5, nullptr, "Out3"}, {7, "rzbEqSelEcho", "Out5"}, {7, "rzbEqSelRvb", "Out6"}};
    for (const auto& p : kBandPages) {
        SCOPED_TRACE(p.Suffix);
        ASSERT_TRUE(TProgram::ShowPage(p.Page));
        if (p.Select && !TProgram::Control<TRzBmpButton>(p.Select)->Down())
            TProgram::Click(TProgram::Control(p.Select));
        for (const char* slider : {"isEqFreq", "isEqBw", "isEqGain"}) {
            auto* s = TProgram::Control<TAdvTrackBar>(slider + std::string(p.Suffix));
            ASSERT_NE(s, nullptr);
            for (int step = 0; step < 3; ++step) {
                const int pos = s->Position() + (s->Position() < s->Max() ? 1 : -1) * (step + 1);
                s->SetPosition(pos);
                const TScreenDiff stale = StaleOnScreen(TProgram::Window());
                EXPECT_EQ(stale.Pixels, 0)
                    << slider << " step " << step << ": " << stale.Describe();
            }
        }
    }
}

// In the mono echo layout the repeat and delay columns each take two stereo columns: their
// backing, title strip included, spans the whole column, so the title sits on the strip.
TEST(ProgramScreen, TheMonoEchoColumnsBackingSpansEachColumn) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(TProgram::ShowPage(7));
    auto* mono = TProgram::Control<TRzBmpButton>("rzbEchoMono");
    if (!mono->Down()) TProgram::Click(mono);
    ASSERT_FALSE(TProgram::Control("rzgEchoRepeat2")->Visible());
    const QImage window = PaintedWhole(TProgram::Window(), QImage::Format_RGB32);
    for (const char* column : {"rzgEchoRepeat", "rzgEchoDelay"}) {
        SCOPED_TRACE(column);
        const QRect box = BoxInWindow(TProgram::Control(column), 0);
        ASSERT_GT(box.width(), 60);
        // The strip near both sides, clear of the title: its top edge and a row inside it.
        auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
                   std::abs(qBlue(a) - qBlue(b)) <= 4;
        };
        for (int y : {box.top() + 1, box.top() + 10}) {
            const QRgb left = window.pixel(box.left() + 6, y),
                       right = window.pixel(box.right() - 6, y);
            EXPECT_TRUE(near(left, right))
                << "row " << y - box.top() << ": " << std::hex << left << " and " << right;
        }
    }
}

// In scene Auto the output pages cannot be edited: their band buttons choose nothing, send
// nothing and raise nothing.
TEST(ProgramScreen, ABandButtonOnADisabledPageOpensNoWindow) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    // The scene buttons show on the output pages; Auto is chosen from Manual.
    ASSERT_TRUE(TProgram::ShowPage(3));
    if (!TProgram::Control<TVrPowerButton>("vrbHiModeManual")->Active())
        TProgram::Click(TProgram::Control("vrbHiModeManual"));
    TProgram::Click(TProgram::Control("vrbHiModeAuto"));
    ASSERT_TRUE(TProgram::Control<TVrPowerButton>("vrbHiModeAuto")->Active());
    program.Quiet();
    TModalWatch boxes;
    for (const auto& [page, suffix] :
         {std::pair{3, "Out1"}, std::pair{4, "Out2"}, std::pair{5, "Out3"}, std::pair{6, "Out4"}}) {
        SCOPED_TRACE(suffix);
        ASSERT_TRUE(TProgram::ShowPage(page));
        program.Quiet();
        program.ClearFrames();
        for (int band : {2, 1, 3}) {
            TControl* button = TProgram::Control("rzbEq" + std::to_string(band) + suffix);
            ASSERT_NE(button, nullptr);
            TProgram::Click(button);
            TProgram::Settle(20);
        }
        program.Quiet();
        EXPECT_TRUE(program.EditFrames().empty());
    }
    // The page buttons still answer at once.
    ASSERT_TRUE(TProgram::ShowPage(0));
    EXPECT_TRUE(boxes.Seen.empty()) << boxes.Seen.front();
}

}  // namespace
