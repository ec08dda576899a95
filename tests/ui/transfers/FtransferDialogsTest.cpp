// The preset lists and name dialog, the operation-lock dialogs and the network setup dialog,
// against the simulated unit where they talk to it.

#include <QLineEdit>

#include "TransferFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "platform/ui/StdCtrls.h"

namespace {

TEST_F(TransferTest, TheFactoryRowOpensTheNameDialogReadOnlyAndRecallsPresetZero) {
    StartWindows();
    ASSERT_TRUE(Connect());
    unit.ClearFrames();
    fmRecallPreset->Show();
    bool can = true;
    fmRecallPreset->vledPresetNameSelectCell(nullptr, 1, 1, can);
    EXPECT_TRUE(fmStoreName->Visible());
    EXPECT_EQ(fmStoreName->lTitle->Caption(), "F01 : ");
    EXPECT_EQ(fmStoreName->edName->Text(), "KTV1");  // trailing blanks not shown
    fmStoreName->FormActivate(nullptr);
    EXPECT_FALSE(fmStoreName->edName->Enabled());
    fmStoreName->btnOKClick(nullptr);
    EXPECT_FALSE(fmStoreName->Visible());
    EXPECT_FALSE(fmRecallPreset->Visible());
    EXPECT_EQ(main->LinkCheckLimit, 15);
    ASSERT_TRUE(Pump([&] { return !unit.FramesWithCode(kCmdRecall).empty(); }));
    EXPECT_EQ(Payload(unit.FramesWithCode(kCmdRecall)[0]), (Bytes{0}));
    ASSERT_TRUE(Pump([&] { return main->tmInLevelDet.Enabled(); }));
}

TEST_F(TransferTest, StoringU03FromTheListWithEnterStoresTheNamePadded) {
    StartWindows();
    ASSERT_TRUE(Connect());
    unit.ClearFrames();
    fmStorePreset->Show();
    fmStorePreset->vledPresetName->SetItemIndex(2);
    fmStorePreset->vledPresetNameClick(nullptr);
    EXPECT_EQ(fmStoreName->lTitle->Caption(), "U03 : ");
    EXPECT_EQ(fmStoreName->PresetIndex, 2);
    EXPECT_EQ(fmStoreName->StoreMode, 1);
    fmStoreName->FormActivate(nullptr);
    EXPECT_TRUE(fmStoreName->edName->Enabled());
    EXPECT_EQ(fmStoreName->edName->MaxLength(), 7);  // no 8th character
    EXPECT_EQ(fmLockSetup->edName->MaxLength(), 4);
    EXPECT_EQ(fmLockPassWord->edName->MaxLength(), 4);
    EXPECT_EQ(fmLockPassWord->edName->PasswordChar(), '*');
    fmStoreName->edName->SetText("Abcde");
    uint16_t enter = 13;
    fmStoreName->edNameKeyDown(nullptr, enter, {});
    EXPECT_EQ(fmStoreName->edName->Text(), "Abcde  ");
    EXPECT_FALSE(fmStorePreset->Visible());
    ASSERT_TRUE(Pump([&] { return main->TransferState == 0 && !fmProcess->Visible(); }));
    EXPECT_EQ(Payload(unit.FramesWithCode(kCmdStore).at(0)), (Bytes{3}));
    EXPECT_EQ(fmRecallPreset->vledPresetName->Items()->Strings(3), "     U03=  Abcde  ");
    EXPECT_EQ(fmStorePreset->vledPresetName->Items()->Strings(2), "     U03=  Abcde  ");
}

TEST_F(TransferTest, StoringWithoutAUnitChangesNoRowAndCancelSendsNothing) {
    StartWindows();
    fmStorePreset->Show();
    bool can = true;
    fmStorePreset->vledPresetNameSelectCell(nullptr, 1, 5, can);
    fmStoreName->bnCancelClick(nullptr);
    EXPECT_FALSE(fmStoreName->Visible());
    EXPECT_TRUE(fmStorePreset->Visible());  // stays open for another choice
    fmStorePreset->vledPresetNameSelectCell(nullptr, 1, 5, can);
    fmStoreName->edName->SetText("Ghost");
    fmStoreName->btnOKClick(nullptr);
    EXPECT_FALSE(fmStorePreset->Visible());
    EXPECT_EQ(fmStorePreset->RowName(4), "Default");
    EXPECT_EQ(fmRecallPreset->RowName(5), "Default");
    EXPECT_EQ(main->TransferState, 0);
    EXPECT_EQ(unit.FrameCount(), 0u);
}

TEST_F(TransferTest, RowsShowAnyNameBytesWithoutDisturbingOtherRows) {
    StartWindows();
    const std::string before2 = fmRecallPreset->vledPresetName->Items()->Strings(2);
    const std::string before4 = fmRecallPreset->vledPresetName->Items()->Strings(4);
    // A control byte, a double-byte name in the code page, a carriage return.
    fmRecallPreset->SetRowName(3, std::string("\x01\xC4\xE3\xBA\xC3\r", 6) + "x");
    EXPECT_EQ(fmRecallPreset->vledPresetName->Items()->Count(), 17);
    EXPECT_EQ(fmRecallPreset->vledPresetName->Items()->Strings(3),
              "     U03=   \xE4\xBD\xA0\xE5\xA5\xBD x");
    EXPECT_EQ(fmRecallPreset->vledPresetName->Items()->Strings(2), before2);
    EXPECT_EQ(fmRecallPreset->vledPresetName->Items()->Strings(4), before4);
    // The factory row is never renamed; rows past the list are ignored.
    fmRecallPreset->SetRowName(0, "Other  ");
    fmRecallPreset->SetRowName(17, "Other  ");
    fmStorePreset->SetRowName(16, "Other  ");
    EXPECT_EQ(fmRecallPreset->vledPresetName->Items()->Strings(0), "     F01=  KTV1   ");
    EXPECT_EQ(fmStorePreset->vledPresetName->Items()->Count(), 16);
}

TEST_F(TransferTest, LockSetThenReconnectPromptsAndTheRightPasswordUnlocksTheUpload) {
    StartWindows();
    ASSERT_TRUE(Connect());
    TfmMain& m = *main;
    unit.ClearFrames();
    fmLockSetup->Show();
    EXPECT_EQ(fmLockSetup->edName->Text(), "0846");
    fmLockSetup->edName->SetText("ab12");  // lower case reads as upper case
    fmLockSetup->RzBmpButton1Click(nullptr);
    ASSERT_TRUE(Pump([&] { return !m.Connected && !fmLockSetup->Visible(); }));
    ASSERT_EQ(unit.FramesWithCode(0x2F).size(), 1u);
    EXPECT_EQ(Payload(unit.FramesWithCode(0x2F)[0]), (Bytes{'A', 'B', '1', '2'}));
    EXPECT_TRUE(unit.Locked());

    unit.ClearFrames();
    modal.clear();
    m.rzbMenuLinkClick(nullptr);
    ASSERT_TRUE(Pump([&] { return fmLockPassWord->Visible(); }));
    EXPECT_EQ(m.TransferState, 8);
    EXPECT_TRUE(unit.FramesWithCode(kCmdStartUpload).empty());
    EXPECT_EQ(fmLockPassWord->edName->Text(), "****");

    fmLockPassWord->edName->SetText("1111");
    fmLockPassWord->RzBmpButton1Click(nullptr);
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
    const std::vector<Bytes> submits = unit.FramesWithCode(0x2D);
    ASSERT_EQ(submits.size(), 2u);
    EXPECT_EQ(Payload(submits[1]), (Bytes{0, 'A', 'B', '1', '2'}));
    EXPECT_EQ(unit.FramesWithCode(kCmdStartUpload).size(), 1u);
    EXPECT_EQ(unit.FramesWithCode(kCmdReadBlock).size(), 32u);
}

TEST_F(TransferTest, ShortPasswordsAreSentAsDefinedBytesAndEmptyOnesNotAtAll) {
    StartWindows();
    ASSERT_TRUE(Connect());
    unit.ClearFrames();
    fmLockSetup->Show();
    fmLockSetup->edName->SetText("");
    fmLockSetup->RzBmpButton1Click(nullptr);
    EXPECT_FALSE(fmLockSetup->tmClose.Enabled());
    fmLockSetup->edName->SetText("7");
    fmLockSetup->RzBmpButton1Click(nullptr);
    ASSERT_TRUE(Pump([&] { return !main->Connected; }));
    ASSERT_EQ(unit.FramesWithCode(0x2F).size(), 1u);
    EXPECT_EQ(Payload(unit.FramesWithCode(0x2F)[0]), (Bytes{'7', 0, 0, 0}));
}

TEST(LockPassWordTiming, WithoutAVerdictItGivesUpOnTheThirtyFirstTick) {
    TManualTimerService manual;
    SetTimerService(&manual);
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    {
        TfmMain m(nullptr);
        fmMain = &m;
        TfmLockPassWord dialog(nullptr);
        m.ShowModalForm = [](TForm* f) { f->Show(); };
        m.ShowLockPrompt();
        ASSERT_TRUE(dialog.Visible());
        dialog.edName->SetText("1234");
        dialog.RzBmpButton1Click(nullptr);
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
        m.OnPassResult(1);
        manual.Advance(100);
        EXPECT_TRUE(dialog.tmCmd.Enabled());
        EXPECT_TRUE(dialog.Visible());
        manual.Advance(100);
        EXPECT_FALSE(dialog.Visible());
        fmMain = nullptr;
    }
    SetTimerService(nullptr);
}

TEST_F(TransferTest, NetworkSetupStoresTheAddressTheNextTcpTryUses) {
    StartWindows();
    TfmMain& m = *main;
    // No address yet: the dialog shows 0.0.0.0 and the socket has nowhere to go.
    m.SetIpAddress(0);
    m.ClientSocket.SetAddress("");
    modal.clear();
    m.NetworkSetupClick(nullptr);
    EXPECT_EQ(modal, (std::vector<std::string>{"fmNetworkSetup"}));
    EXPECT_TRUE(fmNetworkSetup->gbIpSetting->Enabled());
    EXPECT_EQ(fmNetworkSetup->edIp[0]->Text(), "0");
    EXPECT_EQ(TfmNetworkSetup::GetIpAddressText(), "0.0.0.0");

    // An octet of 256 or more becomes 255 when Enter is typed.
    fmNetworkSetup->edIp[2]->SetText("300");
    char enter = 13;
    fmNetworkSetup->edIp1KeyPress(fmNetworkSetup->edIp[2], enter);
    EXPECT_EQ(fmNetworkSetup->edIp[2]->Text(), "255");
    EXPECT_EQ(fmNetworkSetup->edIp[2]->SelText(), "255");

    // An empty octet: the conversion error, nothing changed, the dialog stays.
    fmNetworkSetup->edIp[1]->SetText("");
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
        TColor EditColour;
    } const kCases[] = {
        {"offline, manual", false, false, false, true, true, clWindow},
        {"offline, automatic", false, true, false, true, false, 0xC0C0C0},
        {"online, manual, group left off", true, false, false, false, false, 0xC0C0C0},
        {"online, manual, group left on", true, false, true, true, false, 0xC0C0C0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        m.rzbMenuLink->SetCaption(c.Online ? online : m.GetLanguageText("SID_UNLINK"));
        (c.Auto ? d.rbAutoSetting : d.rbManualSetting)->SetChecked(true);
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
        EXPECT_EQ(d.gbIpSetting->Enabled(), c.GroupAfter);
        EXPECT_EQ(d.rbManualSetting->Enabled(), c.GroupAfter);
        EXPECT_EQ(d.rbAutoSetting->Enabled(), c.GroupAfter);
        for (TEdit* e : d.edIp) {
            EXPECT_EQ(e->Enabled(), c.EditsEnabled) << e->Name();
            EXPECT_EQ(e->Color(), c.EditColour) << e->Name();
        }
        d.Close();
    }
}

TEST_F(TransferTest, TheLockSetupEditCentresThePassword) {
    StartWindows();
    const auto* edit = qobject_cast<const QLineEdit*>(fmLockSetup->edName->Widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(fmLockSetup->edName->CharCase(), ecUpperCase);
}

}  // namespace
