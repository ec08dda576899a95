// The File menu's preset files in the program as main() starts it, against the simulated unit
// over TCP: what a round trip through a preset file leaves on the unit and on the screen, and the
// language the file dialog speaks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "ProgramFixture.h"
#include "TestWidget.h"
#include "link/Lcmd.h"
#include "model/Lunitcontrol.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"

namespace {

void ChooseMenu(const char* item) {
    auto* m = TProgram::Control<TMenuItem>(item);
    ASSERT_NE(m, nullptr) << item;
    m->Click();
    TProgram::Settle(20);
}

// One step of the key shift with its "+" button; waits until the unit has it.
void RaiseKeyShift(TProgram& program) {
    const size_t sent = program.Frames(CM_MCS_KEYSHIFT::kCode).size();
    TProgram::Click(TProgram::Control("rzsKeyShiftAddInC"));
    ASSERT_TRUE(program.WaitForFrame(CM_MCS_KEYSHIFT::kCode, sent + 1));
}

int UnitKeyShift(const TProgram& program) {
    LUnitControl unit;
    unit.ParameterImage = program.Unit.Image();
    return unit.GetKeyShift();
}

// What the file dialog that File > Open shows says, read while it is up; then it is cancelled.
struct TDialogTexts {
    bool Shown = false;
    std::string Title, LookIn, FileName, Cancel;
};

TDialogTexts OpenDialogTexts() {
    TDialogTexts texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        poll.stop();
        texts.Shown = true;
        texts.Title = dialog->windowTitle().toStdString();
        if (auto* l = dialog->findChild<QLabel*>("lookInLabel"))
            texts.LookIn = l->text().toStdString();
        if (auto* l = dialog->findChild<QLabel*>("fileNameLabel"))
            texts.FileName = l->text().toStdString();
        if (auto* box = dialog->findChild<QDialogButtonBox*>())
            if (QPushButton* b = box->button(QDialogButtonBox::Cancel))
                texts.Cancel = b->text().toStdString();
        dialog->reject();
    });
    poll.start(10);
    // Should the dialog never be found, it is closed all the same, so the test fails instead
    // of waiting for a hand.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    guard.start(5000);
    ChooseMenu("Open");
    return texts;
}

}  // namespace

// Saved with one key shift, raised after, the file opened again: the unit takes the file's key
// shift with the rest, so the screen and the unit agree.
TEST(ProgramFiles, APresetFileBringsItsKeyShiftToTheUnitAndTheScreen) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    ASSERT_TRUE(TProgram::ShowPage(2));
    auto* shown = TProgram::Control("cvdKeyShiftInC");
    auto* counter = TProgram::Control<TUpDown>("udKeyShiftInC");
    ASSERT_TRUE(shown && counter);
    ASSERT_EQ(shown->Text(), "Normal");

    RaiseKeyShift(program);
    ASSERT_EQ(shown->Text(), "#1");
    const std::string path = ScratchPath("keyshift.prs").toStdString();
    {
        TFileDialogAnswered dialog(path);
        ChooseMenu("Save");
    }
    RaiseKeyShift(program);
    ASSERT_EQ(shown->Text(), "#2");
    ASSERT_EQ(UnitKeyShift(program), 7);

    program.ClearFrames();
    {
        TFileDialogAnswered dialog(path);
        ChooseMenu("Open");
        // The progress window closes once the unit has taken the preset's commands.
        ASSERT_TRUE(TProgram::Pump([] { return TProgram::Connected(); }, 10000));
    }
    EXPECT_EQ(shown->Text(), "#1");
    EXPECT_EQ(counter->Position(), 6);
    EXPECT_EQ(fmMain->UnitControl->GetKeyShift(), 6);
    EXPECT_EQ(UnitKeyShift(program), 6);
    const auto sent = program.Frames(CM_MCS_KEYSHIFT::kCode);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TProgram::Payload(sent[0]), (std::vector<uint8_t>{6}));
}

// What the unit had received when the progress window went away: its hide is watched as it
// happens, so frames that arrive after it are not counted.
class TEditsAtClose : public QObject {
  public:
    TEditsAtClose(TProgram& program, TForm* form) : program_(program), widget_(TestWidget(form)) {
        if (widget_) widget_->installEventFilter(this);
    }
    ~TEditsAtClose() override {
        if (widget_) widget_->removeEventFilter(this);
    }
    bool Closed() const { return closed_; }
    size_t Edits() const { return edits_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Hide && !closed_) {
            closed_ = true;
            edits_ = program_.EditFrames().size();
        }
        return false;
    }

  private:
    TProgram& program_;
    QPointer<QWidget> widget_;
    bool closed_ = false;
    size_t edits_ = 0;
};

// The unit answers level requests late, and Open starts while the meters' request is out: that
// reply comes first, with the preset still on its way, and must not end the wait. The progress
// window goes only once the unit has every command of the preset.
TEST(ProgramFiles, TheProgressWindowAfterOpenStaysUntilTheUnitHasEveryCommand) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    const std::string path = ScratchPath("slowlevels.prs").toStdString();
    {
        TFileDialogAnswered dialog(path);
        ChooseMenu("Save");
    }
    TSimFaults slow;
    ASSERT_TRUE(slow.Apply("delay=400:0x40"));
    program.Unit.SetFaults(slow);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        program.Quiet();
        // A level request has just reached the unit: its reply is 400 ms away.
        program.ClearFrames();
        ASSERT_TRUE(program.WaitForFrame(kCmdLevels));
        program.ClearFrames();
        TEditsAtClose atClose(program, fmProcess);
        {
            TFileDialogAnswered dialog(path);
            ChooseMenu("Open");
            ASSERT_TRUE(TProgram::Pump([] { return TProgram::Connected(); }, 10000));
        }
        ASSERT_TRUE(atClose.Closed());
        program.Quiet();
        const size_t all = program.EditFrames().size();
        EXPECT_GT(all, 100u) << "the preset's commands";
        EXPECT_EQ(atClose.Edits(), all) << "the window closed before the unit had the preset";
    }
}

// The file dialog speaks the language the Language menu chose, and follows it when it changes.
TEST(ProgramFiles, TheOpenDialogSpeaksTheInterfacesLanguage) {
    TProgram program;
    ASSERT_TRUE(program.Start());
    struct Case {
        const char* Item;
        TDialogTexts Expected;
    };
    const Case kCases[] = {
        {"ChineseSimplified", {true, "打开", "查找范围：", "文件名称(&N)：", "取消"}},
        {"English", {true, "Open", "Look in:", "File &name:", "Cancel"}},
        {"ChineseSimplified", {true, "打开", "查找范围：", "文件名称(&N)：", "取消"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Item);
        ChooseMenu(c.Item);
        const TDialogTexts t = OpenDialogTexts();
        ASSERT_TRUE(t.Shown);
        EXPECT_EQ(t.Title, c.Expected.Title);
        EXPECT_EQ(t.LookIn, c.Expected.LookIn);
        EXPECT_EQ(t.FileName, c.Expected.FileName);
        EXPECT_EQ(t.Cancel, c.Expected.Cancel);
    }
}
