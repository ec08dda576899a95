#include <gtest/gtest.h>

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
        if (c.accepted) dialogs.FileAnswers.push_back({true, c.answer, 1});
        EXPECT_EQ(save.Execute(), c.accepted);
        EXPECT_EQ(save.FileName(), c.fileName);
    }
    ASSERT_EQ(dialogs.Calls.size(), 4u);
    const auto& first = dialogs.Calls[0];
    EXPECT_EQ(first.Kind, "save");
    EXPECT_EQ(first.File.Filter, "*.prs|*.prs");
    EXPECT_EQ(first.File.DefaultExt, "prs");
    EXPECT_EQ(first.File.FileName, "U01");
    EXPECT_TRUE(first.File.Options & OpenOption(ofOverwritePrompt));
    EXPECT_EQ(dialogs.Calls[1].File.FileName, "/tmp/presets/vocal.prs");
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
    EXPECT_EQ(open.FileName(), "/a/one.unt");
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
    EXPECT_EQ(DialogProvider().MessageBox("Retry?", "Link", MB_RETRYCANCEL), IDRETRY);
    ShowMessage("Done");
    Beep();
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
        TDialogProviderScope b(&inner);
        Beep();
    }
    Beep();
    EXPECT_EQ(inner.Calls.size(), 1u);
    EXPECT_EQ(outer.Calls.size(), 1u);
}

}  // namespace
