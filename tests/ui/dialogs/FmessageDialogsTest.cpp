// The confirmation boxes, the About box and the message list: their texts in the language and
// what OK and Cancel do.

#include <gtest/gtest.h>

#include "DialogsFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fabout.h"
#include "ui/dialogs/Fexit.h"
#include "ui/dialogs/Ffactory.h"
#include "ui/dialogs/Fmemo.h"
#include "ui/dialogs/Fmicabselect.h"
#include "ui/dialogs/Fpeqrst.h"

namespace {

// Each box is its own window, so every test starts from the description's texts.
class MessageBoxes : public DialogsTest {
  protected:
    TWindow<TfmAbout> about{fmAbout};
    TWindow<TfmPeqRst> peqRst{fmPeqRst};
    TWindow<TfmMicABSelect> micAB{fmMicABSelect};
    TWindow<TfmExit> exitBox{fmExit};
    TWindow<TfmFactory> factory{fmFactory};
    TWindow<TfmMemo> memo{fmMemo};
};

// Before any showing, the texts are the English ones written in each window's description.
TEST_F(MessageBoxes, TheDescriptionsTextsBeforeTheFirstShowing) {
    EXPECT_EQ(peqRst->lbReset->Caption(), "Are you sure to RESET EQ ?");
    EXPECT_EQ(micAB->lbMessage->Caption(), "Are you Sure to Copy A+B to A and B?");
    EXPECT_EQ(exitBox->lbExit->Caption(), "Are you sure to quit ?");
    EXPECT_EQ(factory->lbMessage->Caption(), "Are you Sure to Return Factory Default?");
    EXPECT_EQ(about->Caption(), "About");
    EXPECT_EQ(about->Version->Caption(), "Version : V1.1");
    EXPECT_EQ(memo->Caption(), "Message List");
    EXPECT_EQ(memo->Memo->Lines()->Strings(0), "Memo");
}

TEST_F(MessageBoxes, EachShowingTakesItsTextsFromTheLanguage) {
    struct Case {
        TForm* form;
        TLabel* message;
        const char* caption;
        const char* text;
    };
    const Case kCases[] = {
        {peqRst.window.get(), peqRst->lbReset, "SID_PEQRST", "SID_PEQRST_RESET"},
        {exitBox.window.get(), exitBox->lbExit, "SID_EXIT", "SID_EXIT_QUIT"},
        {factory.window.get(), factory->lbMessage, "SID_INFO_TITLE", "SID_FACTORY_DEFAULT"},
    };
    // Text resolves a key in host.Language, so each box must take its texts again on every showing
    // to match the language in force.
    for (const char* language : {"English", "ChineseGB"}) {
        host.Language = language;
        for (const Case& c : kCases) {
            c.form->Show();
            EXPECT_EQ(c.form->Caption(), Text(c.caption)) << language;
            EXPECT_EQ(c.message->Caption(), Text(c.text)) << language;
            c.form->Close();
        }
    }
    // Reset to English so the button and product-name checks below use the English texts.
    host.Language = "English";
    peqRst->Show();
    EXPECT_EQ(peqRst->btnOK->Caption(), Text("SID_PEQRST_OK"));
    EXPECT_EQ(peqRst->btnCancel->Caption(), Text("SID_PEQRST_CANCEL"));
    about->Show();
    EXPECT_EQ(about->ProductName->Caption(),
              "Product Name :              RV350 Zovozor Uzuvara Redaza");
}

TEST_F(MessageBoxes, TheMicrophoneBoxNamesTheCopyBySelectionAndPanel) {
    struct Case {
        int selection, panel;
        const char* text;
    };
    const Case kCases[] = {
        {2, 1, "SID_COPY_B_TO_A"},
        {2, 0, "SID_COPY_A_TO_B"},
        {0, 1, nullptr},
        {1, 0, nullptr},
    };
    // Each box is closed between cases, so each Show chooses the message again from the new
    // selection and panel.
    for (const Case& c : kCases) {
        micAB->SetSelection(c.selection);
        micAB->SetCurrentPanel(c.panel);
        micAB->Show();
        const std::string want = Text(c.text ? c.text : "SID_COPY_A_ADD_B_TO_AB");
        EXPECT_EQ(micAB->lbMessage->Caption(), want) << c.selection << c.panel;
        micAB->Close();
    }
    micAB->SetSelection(7);  // no text of its own: the message stays
    micAB->Show();
    EXPECT_EQ(micAB->lbMessage->Caption(), Text("SID_COPY_A_ADD_B_TO_AB"));
}

TEST_F(MessageBoxes, OkActsAndClosesCancelOnlyCloses) {
    struct Case {
        TForm* form;
        TRzBmpButton* button;
        std::vector<std::string> calls;
    };
    peqRst->SetChannel(5);
    micAB->SetSelection(2);
    // OK records its action and closes the box; Cancel only closes it, except on the exit box,
    // where Cancel still reports "quit 0". The reset uses channel 5 and the copy uses selection 2,
    // both set above.
    const Case kCases[] = {
        {peqRst.window.get(), peqRst->btnOK, {"reset 5"}},
        {peqRst.window.get(), peqRst->btnCancel, {}},
        {micAB.window.get(), micAB->btnOK, {"mic panel 2 1"}},
        {micAB.window.get(), micAB->bnCancel, {}},
        {factory.window.get(), factory->btnOK, {"factory"}},
        {factory.window.get(), factory->bnCancel, {}},
        {exitBox.window.get(), exitBox->btnOK, {"quit 1", "close main"}},
        {exitBox.window.get(), exitBox->btnCancel, {"quit 0"}},
        {about.window.get(), about->btnOK, {}},
    };
    for (const Case& c : kCases) {
        host.Calls.clear();
        c.form->Show();
        c.button->Click();
        EXPECT_FALSE(c.form->Visible()) << c.form->Name();
        EXPECT_EQ(host.Calls, c.calls) << c.form->Name();
    }
    // None of these buttons sends a command to the unit.
    EXPECT_TRUE(host.Sent.empty());
}

TEST_F(MessageBoxes, TheMainWindowsCloseAsksUntilTheExitBoxConfirms) {
    if (!CreateMainWindow()) GTEST_SKIP() << "the main window does not load: " << failure;
    SetDialogHost(nullptr);
    // The exit box is shown non-modally here, so the test can click its buttons while the main
    // window waits.
    main->ShowExitDialog = [] { fmExit->Show(); };
    main->Show();
    // Closing the main window only opens the exit box; the main window stays visible until OK
    // confirms.
    main->Close();
    EXPECT_TRUE(main->Visible());
    ASSERT_TRUE(exitBox->Visible());
    exitBox->btnCancel->Click();
    EXPECT_FALSE(main->IsExitConfirmed());
    EXPECT_TRUE(main->Visible());
    main->Close();  // asks again
    ASSERT_TRUE(exitBox->Visible());
    exitBox->btnOK->Click();
    EXPECT_TRUE(main->IsExitConfirmed());
    EXPECT_FALSE(main->Visible());
    SetDialogHost(&host);
}

TEST_F(MessageBoxes, TheMessageListClears) {
    memo->Memo->Lines()->Add("one");
    // The clear button empties the list, leaving no line behind.
    memo->bnClearMemo->Click();
    EXPECT_EQ(memo->Memo->Lines()->Count(), 0);
}

}  // namespace
