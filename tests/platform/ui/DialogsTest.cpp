/*
 * Tests that dialog requests go through a replaceable provider. TDialogProviderScope installs a
 * TScriptedDialogs, which records each request in Calls and answers it from the FileAnswers and
 * BoxAnswers queues. The save, open and message-box tests check those records against what
 * Execute, FileName and the message calls return. One test installs no provider and drives the
 * real Qt dialogs with a timer, acting as a user would.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace {

TEST(Dialogs, ScriptedSaveDialogRecordsTheRequestAndAddsTheDefaultExtension) {
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    TSaveDialog save;
    save.SetFilter("*.prs|*.prs");
    save.SetDefaultExt("prs");
    save.SetOptions(save.Options() | OpenOption(ofOverwritePrompt));
    save.SetFileName("U01");
    // Each case runs one Execute on the same dialog, so a case starts from the file name the
    // previous case left behind.
    struct Case {
        std::vector<std::string> answer;
        bool accepted;
        std::string fileName;
    } cases[] = {
        {{"/tmp/presets/vocal"}, true, "/tmp/presets/vocal.prs"},
        {{"/tmp/presets/vocal.prs"}, true, "/tmp/presets/vocal.prs"},
        {{"/tmp/v1.2/name"}, true, "/tmp/v1.2/name.prs"},
        {{}, false, "/tmp/v1.2/name.prs"},  // cancelled: the old name stays
    };
    for (const auto& c : cases) {
        // Only accepted cases queue an answer. The cancelled case relies on an empty queue making
        // Execute return false.
        if (c.accepted) dialogs.FileAnswers.push_back({true, c.answer, 1});
        EXPECT_EQ(save.Execute(), c.accepted);
        EXPECT_EQ(save.FileName(), c.fileName);
    }
    // The cancelled Execute is recorded too, which gives four calls for four cases.
    ASSERT_EQ(dialogs.Calls.size(), 4u);
    const auto& first = dialogs.Calls[0];
    EXPECT_EQ(first.Kind, "save");
    EXPECT_EQ(first.File.Filter, "*.prs|*.prs");
    EXPECT_EQ(first.File.DefaultExt, "prs");
    EXPECT_EQ(first.File.FileName, "U01");
    EXPECT_TRUE(first.File.Options & OpenOption(ofOverwritePrompt));
    // The second request carries the completed name from the first, so FileName persists between
    // executions.
    EXPECT_EQ(dialogs.Calls[1].File.FileName, "/tmp/presets/vocal.prs");
}

// A folder that holds vocal.prs, removed afterwards.
class TPresetFolder {
  public:
    TPresetFolder() {
        // mkdtemp replaces the XXXXXX in place, so the pattern must be a writable array rather
        // than a string literal.
        char pattern[] = "/tmp/rv350dlgXXXXXX";
        path = mkdtemp(pattern);
        // Only the file's existence matters: it is what makes the overwrite prompt appear.
        std::ofstream(path + "/vocal.prs") << "old";
    }
    ~TPresetFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

TEST(Dialogs, ScriptedSaveDialogAsksBeforeOverwritingTheCompletedName) {
    TPresetFolder folder;
    const std::string vocal = folder.path + "/vocal.prs";
    const std::string prompt = "vocal.prs already exists.\nDo you want to replace it?";
    struct Case {
        const char* name;
        bool overwritePrompt;
        // Refusing the prompt makes the same Execute take the next queued answer. When the answers
        // run out, the dialog is cancelled and "U01" stays.
        std::vector<std::string> typed;  // what the user chooses, in order, in one dialog
        std::deque<int> boxAnswers;
        bool accepted;
        std::string fileName;
        int prompts;
    } cases[] = {
        {"typed without extension, replace", true, {"vocal"}, {IDYES}, true, vocal, 1},
        {"typed with extension, replace", true, {"vocal.prs"}, {IDYES}, true, vocal, 1},
        {"refused, then a new name", true, {"vocal", "fresh"}, {IDNO}, true, "fresh", 1},
        {"refused, nothing else chosen", true, {"vocal"}, {IDNO}, false, "U01", 1},
        {"refused twice", true, {"vocal", "vocal", "fresh"}, {IDNO, IDNO}, true, "fresh", 2},
        {"no prompt asked for", false, {"vocal"}, {}, true, vocal, 0},
        {"a name that does not exist", true, {"fresh"}, {}, true, "fresh", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedDialogs dialogs;
        TDialogProviderScope scope(&dialogs);
        TSaveDialog save;
        save.SetTitle("Save preset");
        save.SetDefaultExt("prs");
        save.SetFileName("U01");
        if (c.overwritePrompt) save.SetOptions(save.Options() | OpenOption(ofOverwritePrompt));
        for (const auto& t : c.typed)
            dialogs.FileAnswers.push_back({true, {folder.path + "/" + t}, 1});
        dialogs.BoxAnswers = c.boxAnswers;
        EXPECT_EQ(save.Execute(), c.accepted);
        std::string expected = c.fileName;
        // "fresh" is expanded here because the folder path is only known at run time. The expected
        // name also gains the default extension.
        if (expected == "fresh") expected = folder.path + "/fresh.prs";
        EXPECT_EQ(save.FileName(), expected);
        int prompts = 0;
        for (const auto& call : dialogs.Calls) {
            if (call.Kind != "message") continue;
            ++prompts;
            EXPECT_EQ(call.Text, prompt);
            // The prompt's caption comes from SetTitle.
            EXPECT_EQ(call.Caption, "Save preset");
            EXPECT_EQ(call.Flags, MB_YESNO | MB_ICONWARNING);
        }
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_TRUE(dialogs.BoxAnswers.empty());
    }
}

// The toolkit's own dialog, driven as a user would: it completes "vocal" to "vocal.prs" before
// its overwrite prompt, so refusing keeps it open and the next name is taken.
TEST(Dialogs, ToolkitSaveDialogPromptsForTheNameWithTheDefaultExtension) {
    TPresetFolder folder;
    // No provider scope is installed, so Execute opens the toolkit's own file dialog.
    TSaveDialog save;
    save.SetInitialDir(folder.path);
    save.SetFilter("*.prs|*.prs");
    save.SetDefaultExt("prs");
    save.SetOptions(save.Options() | OpenOption(ofOverwritePrompt));
    std::vector<std::string> prompts;
    // step 0 types "vocal", step 1 answers the prompt with No, and step 2 types "fresh". ticks
    // counts timer firings.
    int step = 0, ticks = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = ActiveToolkitDialog();
        // At 10 ms per tick, 500 ticks is about five seconds.
        if (++ticks > 500 && modal) {  // something went astray: end rather than hang
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            return;
        }
        auto* dlg = qobject_cast<QFileDialog*>(modal);
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (dlg && (step == 0 || step == 2)) {
            auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
            if (!edit) return;
            // Typing into a focused name field drops the list's selection; offscreen the
            // field has no focus, so drop it here as the typing would.
            if (auto* list = dlg->findChild<QListView*>("listView")) list->clearSelection();
            edit->setText(step == 0 ? "vocal" : "fresh");
            ++step;
            // Queued, so accept runs from the dialog's own event loop after this timer slot
            // returns, not inside it.
            QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
        } else if (box && step == 1) {
            prompts.push_back(box->text().toStdString());
            ++step;
            // Refusing returns control to the still-open file dialog, where step 2 types the new
            // name.
            box->button(QMessageBox::No)->click();
        }
    });
    driver.start(10);
    // Execute blocks in the modal loop while the timer drives it to completion.
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), folder.path + "/fresh.prs");
    EXPECT_EQ(prompts,
              std::vector<std::string>{"vocal.prs already exists.\nDo you want to replace it?"});
}

TEST(Dialogs, ScriptedOpenDialogReturnsEveryChosenFile) {
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    TOpenDialog open;
    open.SetFilter("Units|*.unt|All|*.*");
    open.SetFilterIndex(2);
    open.SetOptions(OpenOption(ofAllowMultiSelect));
    dialogs.FileAnswers.push_back({true, {"/a/one.unt", "/a/two.unt"}, 1});
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.Files()->CommaText(), "/a/one.unt,/a/two.unt");
    // With several files chosen, FileName holds the first one.
    EXPECT_EQ(open.FileName(), "/a/one.unt");
    // The answer's third field, 1, replaces the FilterIndex of 2 that was passed in the request.
    EXPECT_EQ(open.FilterIndex(), 1);
    EXPECT_EQ(dialogs.Calls[0].Kind, "open");
    EXPECT_EQ(dialogs.Calls[0].File.FilterIndex, 2);
    // Unscripted: cancelled, nothing blocks.
    EXPECT_FALSE(open.Execute());
}

TEST(Dialogs, MessageBoxesAndBeepAreRecordedAndAnswered) {
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    dialogs.BoxAnswers.push_back(IDNO);
    EXPECT_EQ(DialogProvider().MessageBox("Overwrite?", "Save", MB_YESNO | MB_ICONQUESTION), IDNO);
    // No answer is queued for this box, and it returns IDRETRY.
    EXPECT_EQ(DialogProvider().MessageBox("Retry?", "Link", MB_RETRYCANCEL), IDRETRY);
    ShowMessage("Done");
    Beep();
    // Four calls are recorded: two boxes, ShowMessage as a "message" with MB_OK, and Beep as a
    // "beep".
    ASSERT_EQ(dialogs.Calls.size(), 4u);
    EXPECT_EQ(dialogs.Calls[0].Text, "Overwrite?");
    EXPECT_EQ(dialogs.Calls[0].Caption, "Save");
    EXPECT_EQ(dialogs.Calls[0].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(dialogs.Calls[2].Kind, "message");
    EXPECT_EQ(dialogs.Calls[2].Text, "Done");
    EXPECT_EQ(dialogs.Calls[2].Flags, MB_OK);
    EXPECT_EQ(dialogs.Calls[3].Kind, "beep");
}

TEST(Dialogs, ScopeRestoresThePreviousProvider) {
    TScriptedDialogs outer, inner;
    TDialogProviderScope a(&outer);
    {
        // Scopes nest. Leaving this block reinstalls outer, so each provider sees exactly one
        // Beep.
        TDialogProviderScope b(&inner);
        Beep();
    }
    Beep();
    EXPECT_EQ(inner.Calls.size(), 1u);
    EXPECT_EQ(outer.Calls.size(), 1u);
}

}  // namespace
