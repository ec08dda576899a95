// The File menu's preset files in the program as main() starts it, against the simulated unit
// over TCP: what a round trip through a preset file leaves on the unit and on the screen, and the
// language the file dialog speaks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "ProgramFixture.h"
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
