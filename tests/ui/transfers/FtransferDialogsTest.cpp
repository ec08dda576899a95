// The preset lists and name dialog, the operation-lock dialogs and the network setup dialog,
// against the simulated unit where they talk to it.

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "TestWidget.h"
#include "TransferFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Reaches the Qt table behind a list's name grid through TestWidget, so the helpers can click
// cells and read headers as a user sees them; the static_cast relies on that control being backed
// by a QTableWidget.
QTableWidget* PresetGrid(TfmPresetList* list) {
    return static_cast<QTableWidget*>(TestWidget(list->vledPresetName));
}

// A left click in the middle of a cell of a list's grid (grid row 0 is the title row),
// scrolled into view first, as the user picks a preset.
void ClickPresetCell(TfmPresetList* list, int col, int gridRow) {
    QTableWidget* q = PresetGrid(list);
    // The Qt model holds only the data rows, with the title row shown as the horizontal header, so
    // grid row N is model row N-1; for example grid row 3 becomes model row 2, the third preset
    // line.
    QModelIndex cell = q->model()->index(gridRow - 1, col);
    // The grid is scrolled and events are processed before visualRect is read, so that a row below
    // the visible area, such as grid row 17, has a real on-screen rectangle to click.
    q->scrollTo(cell);
    QApplication::processEvents();
    QTest::mouseClick(q->viewport(), Qt::LeftButton, Qt::NoModifier, q->visualRect(cell).center());
}

// Recall list, factory row F01: the name dialog opens with the name locked, and OK closes both
// windows and sends a recall for preset 0.
TEST_F(TransferTest, TheFactoryRowOpensTheNameDialogReadOnlyAndRecallsPresetZero) {
    StartWindows();
    ASSERT_TRUE(Connect());
    // Frames from connecting are dropped here, so only frames caused by the click are counted
    // below.
    unit.ClearFrames();
    fmRecallPreset->Show();
    ClickPresetCell(fmRecallPreset, 0, 1);
    EXPECT_TRUE(fmStoreName->Visible());
    EXPECT_EQ(fmStoreName->lTitle->Caption(), "F01 : ");
    EXPECT_EQ(fmStoreName->edName->Text(), "KTV1");  // trailing blanks not shown
    // The edit's enabled state is read only after FormActivate runs; for a recall of the factory
    // row it stays disabled.
    fmStoreName->FormActivate(nullptr);
    EXPECT_FALSE(fmStoreName->edName->Enabled());
    fmStoreName->btnOKClick(nullptr);
    EXPECT_FALSE(fmStoreName->Visible());
    EXPECT_FALSE(fmRecallPreset->Visible());
    EXPECT_EQ(main->LinkCheckLimit, 15);
    // Pump keeps running the event loop until the condition holds, because the recall frame is
    // sent after the dialogs close rather than inside btnOKClick.
    ASSERT_TRUE(Pump([&] { return !unit.FramesWithCode(kCmdRecall).empty(); }));
    // The payload is the unit's preset number, and F01 is number 0.
    EXPECT_EQ(Payload(unit.FramesWithCode(kCmdRecall)[0]), (Bytes{0}));
    // The test finishes only after the input level timer is enabled, which happens once the recall
    // has completed.
    ASSERT_TRUE(Pump([&] { return main->tmInLevelDet.Enabled(); }));
}

// Store list, row U03: grid row 3 gives PresetIndex 2 in store mode 1, but the store frame carries
// 3, because the store list starts at U01 while the unit counts F01 as 0.
TEST_F(TransferTest, StoringU03FromTheListWithEnterStoresTheNamePadded) {
    StartWindows();
    ASSERT_TRUE(Connect());
    unit.ClearFrames();
    fmStorePreset->Show();
    ClickPresetCell(fmStorePreset, 1, 3);
    EXPECT_EQ(fmStoreName->lTitle->Caption(), "U03 : ");
    EXPECT_EQ(fmStoreName->PresetIndex, 2);
    EXPECT_EQ(fmStoreName->StoreMode, 1);
    fmStoreName->FormActivate(nullptr);
    EXPECT_TRUE(fmStoreName->edName->Enabled());
    // The preset name field takes 7 characters; both lock dialogs take 4, and the password field
    // masks each one with '*'.
    EXPECT_EQ(fmStoreName->edName->MaxLength(), 7);  // no 8th character
    EXPECT_EQ(fmLockSetup->edName->MaxLength(), 4);
    EXPECT_EQ(fmLockPassWord->edName->MaxLength(), 4);
    EXPECT_EQ(fmLockPassWord->edName->PasswordChar(), '*');
    fmStoreName->edName->SetText("Abcde");
    uint16_t enter = 13;
    // Enter is passed as key code 13 through a modifiable uint16_t, which is the signature
    // edNameKeyDown takes.
    fmStoreName->edNameKeyDown(nullptr, enter, {});
    // The name is padded with blanks to the full 7 characters: "Abcde" is 5 characters plus 2
    // blanks.
    EXPECT_EQ(fmStoreName->edName->Text(), "Abcde  ");
    EXPECT_FALSE(fmStorePreset->Visible());
    // The store is finished once TransferState is back at 0 and the process window has closed.
    ASSERT_TRUE(Pump([&] { return main->TransferState == 0 && !fmProcess->Visible(); }));
    EXPECT_EQ(Payload(unit.FramesWithCode(kCmdStore).at(0)), (Bytes{3}));
    EXPECT_EQ(fmRecallPreset->vledPresetName->Strings()->Strings(3), "     U03=  Abcde  ");
    EXPECT_EQ(fmStorePreset->vledPresetName->Strings()->Strings(2), "     U03=  Abcde  ");
}

// With no unit connected, Cancel leaves the store list open. OK closes it but renames no row,
// sends no frame and leaves TransferState at 0.
TEST_F(TransferTest, StoringWithoutAUnitChangesNoRowAndCancelSendsNothing) {
    StartWindows();
    fmStorePreset->Show();
    ClickPresetCell(fmStorePreset, 1, 5);
    EXPECT_TRUE(fmStoreName->Visible());
    fmStoreName->bnCancelClick(nullptr);
    EXPECT_FALSE(fmStoreName->Visible());
    EXPECT_TRUE(fmStorePreset->Visible());  // stays open for another choice
    // The same row, already the current one, picks again.
    ClickPresetCell(fmStorePreset, 1, 5);
    ASSERT_TRUE(fmStoreName->Visible());
    // Store grid row 5 is U05, preset index 4.
    EXPECT_EQ(fmStoreName->PresetIndex, 4);
    fmStoreName->edName->SetText("Ghost");
    fmStoreName->btnOKClick(nullptr);
    EXPECT_FALSE(fmStorePreset->Visible());
    // U05 is row 4 of the store list and row 5 of the recall list, and both still read "Default".
    EXPECT_EQ(fmStorePreset->RowName(4), "Default");
    EXPECT_EQ(fmRecallPreset->RowName(5), "Default");
    EXPECT_EQ(main->TransferState, 0);
    EXPECT_EQ(unit.FrameCount(), 0u);
}

TEST_F(TransferTest, ClickingEitherCellOfARowOpensTheNameDialogForThatPreset) {
    StartWindows();
    // The names the lists show come from the last upload at every showing.
    main->PresetRowNames[4] = "Vocal  ";
    // PresetRowNames counts from U01, so index 4 is U05 and index 15 is U16.
    main->PresetRowNames[15] = "Last 16";
    // recall chooses the list; col and gridRow are the clicked cell; index and mode are the
    // expected PresetIndex and StoreMode (0 for recall, 1 for store); title and name are what the
    // dialog should show.
    struct Case {
        bool recall;
        int col, gridRow;
        int index, mode;
        const char *title, *name;
    } cases[] = {
        {true, 0, 1, 0, 0, "F01 : ", "KTV1"},       {true, 1, 6, 5, 0, "U05 : ", "Vocal"},
        {true, 0, 17, 16, 0, "U16 : ", "Last 16"},  {false, 1, 1, 0, 1, "U01 : ", "Default"},
        {false, 0, 16, 15, 1, "U16 : ", "Last 16"},
    };
    for (const auto& c : cases) {
        TfmPresetList* list = c.recall ? static_cast<TfmPresetList*>(fmRecallPreset)
                                       : static_cast<TfmPresetList*>(fmStorePreset);
        list->Show();
        fmStoreName->Hide();
        // Hiding the dialog and resetting the index to -1 makes each case show that its own click
        // set the preset, not a value left over from the case before.
        fmStoreName->SetPresetIndex(-1);
        ClickPresetCell(list, c.col, c.gridRow);
        EXPECT_TRUE(fmStoreName->Visible()) << c.title;
        EXPECT_EQ(fmStoreName->PresetIndex, c.index) << c.title;
        EXPECT_EQ(fmStoreName->StoreMode, c.mode) << c.title;
        EXPECT_EQ(fmStoreName->lTitle->Caption(), c.title);
        // Trailing blanks are trimmed in the edit, so "Vocal  " appears as "Vocal".
        EXPECT_EQ(fmStoreName->edName->Text(), c.name) << c.title;
        // Row() counts the title row as 0, the same as the clicked grid row.
        EXPECT_EQ(list->vledPresetName->Row(), c.gridRow) << c.title;
        list->Hide();
    }
    // No unit is connected, so opening the name dialog from either list sends nothing.
    EXPECT_EQ(unit.FrameCount(), 0u);
}

TEST_F(TransferTest, ListsTitleTheirColumnsInTheLanguageAtEveryShowing) {
    StartWindows();
    struct Case {
        const char* language;
        const char *number, *name;
    } cases[] = {
        {"English", "No.", "Name"}, {"ChineseGB", "编号", "名称"}, {"ChineseBIG5", "編號", "名稱"}};
    for (const auto& c : cases) {
        main->Language = c.language;
        for (TfmPresetList* list : {static_cast<TfmPresetList*>(fmRecallPreset),
                                    static_cast<TfmPresetList*>(fmStorePreset)}) {
            list->Show();
            EXPECT_EQ(main->GetLanguageText("SID_NUMBER"), c.number);
            EXPECT_EQ(main->GetLanguageText("SID_NAME"), c.name);
            // Row 0 of the grid is the title row: cell 0 holds the number title and cell 1 the
            // name title.
            EXPECT_EQ(list->vledPresetName->Cells(0, 0), c.number) << c.language;
            EXPECT_EQ(list->vledPresetName->Cells(1, 0), c.name) << c.language;
            QTableWidget* q = PresetGrid(list);
            EXPECT_EQ(q->horizontalHeaderItem(0)->text().toStdString(), c.number);
            EXPECT_EQ(q->horizontalHeaderItem(1)->text().toStdString(), c.name);
            // The header must be visible, with only vertical scrolling, so no horizontal bar
            // appears.
            EXPECT_TRUE(q->horizontalHeader()->isVisible());
            EXPECT_EQ(list->vledPresetName->ScrollBars(), ssVertical);
            EXPECT_FALSE(q->horizontalScrollBar()->isVisible());
            // The rows stay key and value of the 18-character lines.
            const bool recall = list == fmRecallPreset;
            // Each 18-character line is split at '=': "     F01" is the 8-character key, and the
            // 9-character value is the two blanks plus the padded name.
            EXPECT_EQ(list->vledPresetName->Cells(0, 1), recall ? "     F01" : "     U01");
            EXPECT_EQ(list->vledPresetName->Cells(1, 1), recall ? "  KTV1   " : "  Default");
            list->Hide();
        }
    }
    // The windows' own texts are in the tables too, not the lookup's fallback line.
    EXPECT_EQ(fmRecallPreset->Caption(), "調用預設");
    EXPECT_EQ(fmStorePreset->lPresetSelect->Caption(), "存儲預設");
    EXPECT_EQ(fmStorePreset->bnCancel->Caption(), "取消");
}

TEST_F(TransferTest, EveryTextTheWindowsLookUpHasItsOwnLineInTheChoosableLanguages) {
    // A key a table lacks yields the fallback line "SID_DISCONNECT": a dialog would then say
    // "Disconnect" where it means "File Error !!" or "Cancel".
    StartWindows();
    const char* keys[] = {"SID_SET_NETWORK",
                          "SID_MANU_NETWORK",
                          "SID_AUTO_NETWORK",
                          "SID_IP_ADDRESS",
                          "SID_SET",
                          "SID_PST_NAME",
                          "SID_EXIT_OK",
                          "SID_EXIT_CANCEL",
                          "SID_LOCK_TITLE",
                          "SID_LOCK_PASSWORD",
                          "SID_UNLOCK_TITLE",
                          "SID_UNLOCK_PASSWORD",
                          "SID_INFO_TITLE",
                          "SID_INFO_CON_FIRST",
                          "SID_INFO_NO_SAVE_EXIST",
                          "SID_INFO_ERROR_CMD",
                          "SID_INFO_ERROR_FILE",
                          "SID_INFO_ERROR_UNIT",
                          "SID_INFO_ERROR_VERSION",
                          "SID_INFO_ERROR_DOWNLAOD",
                          "SID_INFO_DAMAGED_FILE",
                          "SID_INFO_DAMAGED_FILE_ONE",
                          "SID_PROCESS",
                          "SID_UPLOAD_PARAMETER",
                          "SID_UPLOAD_PRESET",
                          "SID_DOWNLOAD_PRESET",
                          "SID_STORE_PRESET",
                          "SID_LOAD_PRESET",
                          "SID_RECALL_PRESET",
                          "SID_SAVE_PRESET",
                          "SID_CANCEL",
                          "SID_NUMBER",
                          "SID_NAME"};
    // For each language, the fallback is whatever SID_DISCONNECT returns. Every key must give text
    // that is not empty and differs from that fallback.
    for (const char* language : {"English", "ChineseGB", "ChineseBIG5"}) {
        main->Language = language;
        const std::string fallback = main->GetLanguageText("SID_DISCONNECT");
        for (const char* key : keys) {
            const std::string text = main->GetLanguageText(key);
            EXPECT_NE(text, fallback) << language << " " << key;
            EXPECT_FALSE(text.empty()) << language << " " << key;
        }
    }
    // Back in English, the name dialog's own captions come from the table as well.
    main->Language = "English";
    fmStoreName->Show();
    EXPECT_EQ(fmStoreName->bnCancel->Caption(), "Cancel");
    EXPECT_EQ(fmStoreName->Caption(), "Preset Name");
    fmStoreName->Hide();
}

TEST_F(TransferTest, RowsShowAnyNameBytesWithoutDisturbingOtherRows) {
    StartWindows();
    const std::string before2 = fmRecallPreset->vledPresetName->Strings()->Strings(2);
    const std::string before4 = fmRecallPreset->vledPresetName->Strings()->Strings(4);
    // A control byte, a double-byte name in the code page, a carriage return.
    fmRecallPreset->SetRowName(3, std::string("\x01\xC4\xE3\xBA\xC3\r", 6) + "x");
    // Renaming never changes the line count: the recall list keeps its 17 lines, F01 plus U01 to
    // U16.
    EXPECT_EQ(fmRecallPreset->vledPresetName->Strings()->Count(), 17);
    // The control byte and the carriage return each show as a blank, so the line keeps its key,
    // '=' and padding layout.
    EXPECT_EQ(fmRecallPreset->vledPresetName->Strings()->Strings(3),
              "     U03=   \xE4\xBD\xA0\xE5\xA5\xBD x");
    EXPECT_EQ(fmRecallPreset->vledPresetName->Strings()->Strings(2), before2);
    EXPECT_EQ(fmRecallPreset->vledPresetName->Strings()->Strings(4), before4);
    // The factory row is never renamed; rows past the list are ignored.
    fmRecallPreset->SetRowName(0, "Other  ");
    fmRecallPreset->SetRowName(17, "Other  ");
    fmStorePreset->SetRowName(16, "Other  ");
    EXPECT_EQ(fmRecallPreset->vledPresetName->Strings()->Strings(0), "     F01=  KTV1   ");
    EXPECT_EQ(fmStorePreset->vledPresetName->Strings()->Count(), 16);
}

TEST_F(TransferTest, LockSetThenReconnectPromptsAndTheRightPasswordUnlocksTheUpload) {
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    unit.ClearFrames();
    fmLockSetup->Show();
    // The lock dialog opens with "0846" already in the edit.
    EXPECT_EQ(fmLockSetup->edName->Text(), "0846");
    fmLockSetup->edName->SetText("ab12");  // lower case reads as upper case
    fmLockSetup->RzBmpButton1Click(nullptr);
    // Setting the lock disconnects the link and closes the setup dialog; the test waits for both.
    ASSERT_TRUE(Pump([&] { return !m.Connected && !fmLockSetup->Visible(); }));
    ASSERT_EQ(unit.FramesWithCode(0x2F).size(), 1u);
    // The lock frame 0x2F carries the four password characters in upper case.
    EXPECT_EQ(Payload(unit.FramesWithCode(0x2F)[0]), (Bytes{'A', 'B', '1', '2'}));
    EXPECT_TRUE(unit.Locked());

    unit.ClearFrames();
    modal.clear();
    // Linking to a locked unit shows the password prompt instead of starting an upload, with
    // TransferState at 8.
    m.rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(Pump([&] { return fmLockPassWord->Visible(); }));
    EXPECT_EQ(m.TransferState, 8);
    EXPECT_TRUE(unit.FramesWithCode(kCmdStartUpload).empty());
    // The prompt's edit starts out holding four mask characters.
    EXPECT_EQ(fmLockPassWord->edName->Text(), "****");

    fmLockPassWord->edName->SetText("1111");
    fmLockPassWord->RzBmpButton1Click(nullptr);
    // A wrong password brings an information box, resets the edit to "****" and keeps the prompt
    // open; no upload starts.
    ASSERT_TRUE(Pump(
        [&] { return !dialogs.Calls.empty() && dialogs.Calls.back().Text == "Password Error!!"; }));
    EXPECT_EQ(dialogs.Calls.back().Flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(fmLockPassWord->edName->Text(), "****");
    EXPECT_TRUE(fmLockPassWord->Visible());
    EXPECT_TRUE(unit.FramesWithCode(kCmdStartUpload).empty());

    fmLockPassWord->edName->SetText("AB12");
    uint16_t enter = 13;
    fmLockPassWord->edNameKeyDown(nullptr, enter, {});
    ASSERT_TRUE(Pump([&] { return m.tmInLevelDet.Enabled(); }));
    EXPECT_FALSE(fmLockPassWord->Visible());
    EXPECT_FALSE(unit.Locked());
    // Two 0x2D frames were sent, one for the wrong attempt and one for the right one. The second
    // carries a 0 byte followed by the four password characters.
    const std::vector<Bytes> submits = unit.FramesWithCode(0x2D);
    ASSERT_EQ(submits.size(), 2u);
    EXPECT_EQ(Payload(submits[1]), (Bytes{0, 'A', 'B', '1', '2'}));
    EXPECT_EQ(unit.FramesWithCode(kCmdStartUpload).size(), 1u);
    // After unlocking, the upload starts once and reads 32 blocks.
    EXPECT_EQ(unit.FramesWithCode(kCmdReadBlock).size(), 32u);
}

TEST_F(TransferTest, ShortPasswordsAreSentAsDefinedBytesAndEmptyOnesNotAtAll) {
    StartWindows();
    ASSERT_TRUE(Connect());
    unit.ClearFrames();
    fmLockSetup->Show();
    // An empty password sends nothing, and the close timer is not started.
    fmLockSetup->edName->SetText("");
    fmLockSetup->RzBmpButton1Click(nullptr);
    EXPECT_FALSE(fmLockSetup->tmClose.Enabled());
    fmLockSetup->edName->SetText("7");
    fmLockSetup->RzBmpButton1Click(nullptr);
    ASSERT_TRUE(Pump([&] { return !main->Connected; }));
    ASSERT_EQ(unit.FramesWithCode(0x2F).size(), 1u);
    // A one-character password is padded with zero bytes to the 4 the frame holds.
    EXPECT_EQ(Payload(unit.FramesWithCode(0x2F)[0]), (Bytes{'7', 0, 0, 0}));
}

// A manual timer service drives the dialog's 100 ms ticks. With no verdict from the unit, the 31st
// tick (3100 ms) shows a time-out message and closes the prompt.
TEST(LockPassWordTiming, WithoutAVerdictItGivesUpOnTheThirtyFirstTick) {
    TManualTimerService manual;
    SetTimerService(&manual);
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    {
        TfmMain m(nullptr);
        fmMain = &m;
        TfmLockPassWord dialog(nullptr);
        // ShowModalForm is replaced with a plain Show, so the test keeps running instead of
        // entering a modal loop.
        m.ShowModalForm = [](TForm* f) { f->Show(); };
        m.ShowLockPrompt();
        ASSERT_TRUE(dialog.Visible());
        dialog.edName->SetText("1234");
        dialog.RzBmpButton1Click(nullptr);
        // Right after the click, with no verdict yet, PassResult reads 255.
        EXPECT_EQ(dialog.PassResult, 255);
        manual.Advance(3000);  // 30 ticks
        EXPECT_TRUE(dialogs.Calls.empty());
        EXPECT_TRUE(dialog.Visible());
        manual.Advance(100);
        ASSERT_EQ(dialogs.Calls.size(), 1u);
        EXPECT_EQ(dialogs.Calls[0].Text, "Check Time Out!");
        EXPECT_FALSE(dialog.Visible());
        EXPECT_EQ(dialog.CheckCount, 31);

        // A verdict before the first tick starts the upload 100 ms after that tick.
        dialog.Show();
        dialog.RzBmpButton1Click(nullptr);
        // The verdict arrives before any tick has run.
        m.OnPassResult(1);
        manual.Advance(100);
        // The first tick after the verdict enables tmCmd while the prompt stays open; the next
        // tick, 100 ms later, closes it.
        EXPECT_TRUE(dialog.tmCmd.Enabled());
        EXPECT_TRUE(dialog.Visible());
        manual.Advance(100);
        EXPECT_FALSE(dialog.Visible());
        // fmMain is cleared while m still exists, so it never refers to a destroyed window.
        fmMain = nullptr;
    }
    // The timer service is reset so later tests do not use the manual one.
    SetTimerService(nullptr);
}

TEST_F(TransferTest, NetworkSetupStoresTheAddressTheNextTcpTryUses) {
    StartWindows();
    TfmMain& m = *main;
    // No address yet: the dialog shows 0.0.0.0 and the socket has nowhere to go.
    m.SetIpAddress(0);
    m.ClientSocket.SetAddress("");
    modal.clear();
    // NetworkSetupClick opens the dialog through the modal path, which records it under its name.
    m.NetworkSetupClick(nullptr);
    EXPECT_EQ(modal, (std::vector<std::string>{"fmNetworkSetup"}));
    EXPECT_TRUE(fmNetworkSetup->gbIpSetting->Enabled());
    EXPECT_EQ(fmNetworkSetup->edIp[0]->Text(), "0");
    EXPECT_EQ(TfmNetworkSetup::GetIpAddressText(), "0.0.0.0");

    // An octet of 256 or more becomes 255 when Enter is typed.
    fmNetworkSetup->edIp[2]->SetText("300");
    char enter = 13;
    // Enter on an octet clamps it and selects the result, so 300 becomes 255 and is shown
    // selected.
    fmNetworkSetup->edIp1KeyPress(fmNetworkSetup->edIp[2], enter);
    EXPECT_EQ(fmNetworkSetup->edIp[2]->Text(), "255");
    EXPECT_EQ(fmNetworkSetup->edIp[2]->SelText(), "255");

    // An empty octet: the conversion error, nothing changed, the dialog stays.
    fmNetworkSetup->edIp[1]->SetText("");
    // An empty octet fails to convert. The error is reported as an exception dialog, the address
    // stays 0 and the dialog stays open.
    fmNetworkSetup->btnOKClick(nullptr);
    EXPECT_EQ(dialogs.Calls.back().Kind, "exception");
    EXPECT_EQ(m.GetIpAddress(), 0u);
    EXPECT_TRUE(fmNetworkSetup->Visible());

    const char* octets[] = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i) fmNetworkSetup->edIp[i]->SetText(octets[i]);
    fmNetworkSetup->btnOKClick(nullptr);
    EXPECT_FALSE(fmNetworkSetup->Visible());
    EXPECT_EQ(m.GetIpAddress(), 0x7F000001u);
    EXPECT_EQ(m.AutoIp, 0);
    EXPECT_EQ(m.ClientSocket.Address(), "127.0.0.1");
    EXPECT_EQ(TfmNetworkSetup::GetIpAddressText(), "127.0.0.1");

    // The socket is deactivated so the next Connect uses the new address, which then appears in
    // the main window's caption.
    m.ClientSocket.SetActive(false);
    ASSERT_TRUE(Connect());
    EXPECT_NE(m.Caption().find("IP : 127.0.0.1"), std::string::npos);

    // While connected OK changes neither the socket nor the stored address.
    m.NetworkSetupClick(nullptr);
    for (int i = 0; i < 4; ++i) fmNetworkSetup->edIp[i]->SetText(i == 0 ? "127" : "9");
    fmNetworkSetup->btnOKClick(nullptr);
    EXPECT_EQ(m.GetIpAddress(), 0x7F000001u);
    EXPECT_EQ(m.ClientSocket.Address(), "127.0.0.1");
}

// OK on its own clamps every octet to 0..255, without the Enter check: 300 becomes 255, -4 becomes
// 0 and 256 becomes 255.
TEST_F(TransferTest, NetworkSetupOkKeepsOctetsInRangeWithoutTheExitCheck) {
    StartWindows();
    TfmMain& m = *main;
    m.SetIpAddress(0);
    m.NetworkSetupClick(nullptr);
    struct Case {
        const char* typed[4];
        uint32_t address;
        const char* shown[4];
    };
    // Every address stays on loopback: OK points the socket at it.
    const Case kCases[] = {
        {{"127", "0", "0", "300"}, 0x7F0000FFu, {"127", "0", "0", "255"}},
        {{"127", "-4", "256", "1"}, 0x7F00FF01u, {"127", "0", "255", "1"}},
        {{"127", "0", "0", "1"}, 0x7F000001u, {"127", "0", "0", "1"}},
    };
    for (const Case& c : kCases) {
        // The dialog is reopened for each case, because OK closed it in the case before.
        m.NetworkSetupClick(nullptr);
        for (int i = 0; i < 4; ++i) fmNetworkSetup->edIp[i]->SetText(c.typed[i]);
        fmNetworkSetup->btnOKClick(nullptr);
        EXPECT_EQ(m.GetIpAddress(), c.address) << c.typed[0];
        // The edits show the clamped octets, not what was typed.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(fmNetworkSetup->edIp[i]->Text(), c.shown[i]);
    }
    // The socket made active by OK is turned off again before the test ends.
    m.ClientSocket.SetActive(false);
}

TEST_F(TransferTest, NetworkSetupOffersTheAddressOnlyOfflineAndInManualMode) {
    StartWindows();
    TfmMain& m = *main;
    TfmNetworkSetup& d = *fmNetworkSetup;
    const std::string online = m.GetLanguageText("SID_ONLINE");
    struct Case {
        const char* Name;
        bool Online;
        bool Auto;
        bool GroupBefore;  // enabled state of the group and radio buttons before the click
        bool GroupAfter;
        bool EditsEnabled;
        // The expected colour of the edits: clWindow when they can be typed into, 0xC0C0C0
        // otherwise.
        TColor EditColour;
    } const kCases[] = {
        {"offline, manual", false, false, false, true, true, clWindow},
        {"offline, automatic", false, true, false, true, false, 0xC0C0C0},
        {"online, manual, group left off", true, false, false, false, false, 0xC0C0C0},
        {"online, manual, group left on", true, false, true, true, false, 0xC0C0C0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        // The link button's caption decides the state: the SID_ONLINE text counts as online, the
        // SID_UNLINK text as offline.
        m.rzbMenuLink->SetCaption(c.Online ? online : m.GetLanguageText("SID_UNLINK"));
        (c.Auto ? d.rbAutoSetting : d.rbManualSetting)->SetChecked(true);
        // Each case sets the opposite of what it expects, so NetworkSetupClick must set every
        // value itself.
        for (TControl* g :
             std::initializer_list<TControl*>{d.gbIpSetting, d.rbManualSetting, d.rbAutoSetting})
            g->SetEnabled(c.GroupBefore);
        for (TEdit* e : d.edIp) {
            e->SetEnabled(!c.EditsEnabled);
            e->SetColor(c.EditsEnabled ? 0x123456 : clWindow);
        }
        modal.clear();
        m.NetworkSetupClick(nullptr);
        EXPECT_EQ(modal, (std::vector<std::string>{"fmNetworkSetup"}));
        // Offline, the group and both radio buttons are enabled; online, they keep whatever state
        // they had before the click.
        EXPECT_EQ(d.gbIpSetting->Enabled(), c.GroupAfter);
        EXPECT_EQ(d.rbManualSetting->Enabled(), c.GroupAfter);
        EXPECT_EQ(d.rbAutoSetting->Enabled(), c.GroupAfter);
        // The four edits are enabled and white only when offline and in manual mode; in every
        // other case they are disabled and grey.
        for (TEdit* e : d.edIp) {
            EXPECT_EQ(e->Enabled(), c.EditsEnabled) << e->Name();
            EXPECT_EQ(e->Color(), c.EditColour) << e->Name();
        }
        // The dialog is closed so the next case opens it afresh.
        d.Close();
    }
}

TEST_F(TransferTest, TheLockSetupEditCentresThePasswordAndTakesNoInputMethod) {
    StartWindows();
    // The cast checks that the password control is backed by a QLineEdit before its alignment and
    // attributes are read.
    const auto* edit = qobject_cast<const QLineEdit*>(TestWidget(fmLockSetup->edName));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);
    // Characters typed into the edit read as upper case, matching the upper-case bytes the lock
    // frame carries.
    EXPECT_EQ(fmLockSetup->edName->CharCase(), ecUpperCase);
    // A composing input method would put characters in that the unit's password cannot hold.
    EXPECT_EQ(fmLockSetup->edName->ImeMode(), imDisable);
    // Input methods are turned off on both sides: the control's ImeMode property and the Qt widget
    // attribute.
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
}

}  // namespace
