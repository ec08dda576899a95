// The developers' reverb window: each slider family's DSP word, the switches, the hall presets,
// typed readout values (refused with a message when they are not a number in the slider's range)
// and the main window's items that open it and the other developer and help windows.

#include <gtest/gtest.h>

#include <QTest>

#include "DialogsFixture.h"
#include "TestWidget.h"
#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/DialogBindings.h"
#include "ui/dialogs/Fabout.h"
#include "ui/dialogs/Fbbe.h"
#include "ui/dialogs/Fdocument.h"
#include "ui/dialogs/Fechofbeq.h"
#include "ui/dialogs/Fexciter.h"
#include "ui/dialogs/Fhiddata.h"
#include "ui/dialogs/Frvb.h"
#include "ui/dialogs/Ftest.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Command codes expected in the code field of each recorded send. kThousand goes with five-byte
// payloads that carry a percent times ten. kDirect goes with seven-byte payloads that carry the
// raw value, as the cases below show.
constexpr int kThousand = 0x17, kDirect = 0x1B;

// Fixture over the reverb window. It installs scripted dialogs for the test's lifetime so refusal
// messages are recorded rather than shown. dialogScope is declared after dialogs, so the scope is
// built on an already constructed recorder.
class RvbTest : public DialogsTest {
  protected:
    // The EXPECT records a failure naming the control but does not stop the test, so a missing
    // name still hands nullptr to the caller.
    TAdvTrackBar* Bar(const std::string& name) {
        auto* b = rvb->FindComponent<TAdvTrackBar>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    TCurvyEdit* Readout(const std::string& name) {
        auto* e = rvb->FindComponent<TCurvyEdit>(name);
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    TRzBmpButton* Button(const std::string& name) {
        auto* b = rvb->FindComponent<TRzBmpButton>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Types into the readout as a user does, replacing its text, and presses Enter.
    void TypeAndEnter(TCurvyEdit* readout, const std::string& text) {
        // Ctrl+A then Delete clears whatever the readout already shows, so the typed text becomes
        // the whole entry instead of being appended to the formatted value.
        QWidget* w = TestWidget(readout->Edit());
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Delete);
        QTest::keyClicks(w, QString::fromStdString(text));
        // Return is the commit that the refusal cases check; OnExit is the other path, tested
        // separately.
        QTest::keyClick(w, Qt::Key_Return);
    }
    // Keeps only the message-box calls, in order, so tests compare just the refusals and ignore
    // other dialog kinds.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& c : dialogs.Calls)
            if (c.Kind == "message") out.push_back(c.Text);
        return out;
    }

    TScriptedDialogs dialogs;
    TDialogProviderScope dialogScope{&dialogs};
    TWindow<TfmRvb> rvb{fmRvb};
};

// The window must open on the Hall C defaults and send nothing. ReadoutText must produce the same
// string as the live readout. Gains are padded to five characters ("  85%") and delays to four ("
// 286"). The early-reflect gain is unpadded ("80%").
TEST_F(RvbTest, OpensWithTheDescriptionsHallCSettings) {
    struct Case {
        const char* slider;
        int min, max, position;
        const char* readout;
    };
    const Case kCases[] = {
        {"isRvbEarlyReflectGain", 0, 100, 80, "80%"},
        {"isGain0", 0, 100, 85, "  85%"},
        {"isGain6", 0, 100, 85, "  85%"},
        {"isDelay0", 0, 2400, 1558, "1558"},
        {"isDelay6", 0, 2400, 286, " 286"},
        {"isApDelay3", 0, 4283, 4283, "4283"},
        {"isApGain1", 0, 100, 50, "  50%"},
        {"isTankDelay2", 0, 7182, 6801, "6801"},
        {"isLeftOutDelay2", 0, 4283, 3085, "3085"},
        {"isLeftOutDelay6", 0, 7182, 1719, "1719"},
        {"isRightOutDelay5", 0, 4283, 540, " 540"},
        {"isRightOutDelay6", 0, 7182, 195, " 195"},
    };
    for (const Case& c : kCases) {
        TAdvTrackBar* b = Bar(c.slider);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Min(), c.min) << c.slider;
        EXPECT_EQ(b->Max(), c.max) << c.slider;
        EXPECT_EQ(b->Position(), c.position) << c.slider;
        // c.slider + 2 skips the two characters of "is", so "isGain0" pairs with the readout
        // "cvdGain0".
        EXPECT_EQ(Readout("cvd" + std::string(c.slider + 2))->Text(), c.readout) << c.slider;
        EXPECT_EQ(TfmRvb::ReadoutText(c.slider, c.position), c.readout) << c.slider;
    }
    for (const char* up : {"rzbEchoInv", "rzbRvbInv", "rzbHallA", "rzbHallB"})
        EXPECT_FALSE(Button(up)->Down()) << up;
    for (const char* down :
         {"rzbExciterInv", "rzbEchoAfterExciter", "rzbReverbAfterExciter", "rzbBbeInv", "rzbHallC"})
        EXPECT_TRUE(Button(down)->Down()) << down;
    rvb->Show();
    // The early-reflect label carries the SID_BBE_HI_GAIN string, not a reverb-specific one.
    EXPECT_EQ(rvb->FindComponent<TLabel>("lbRvbEarlyReflectGain")->Caption(),
              Text("SID_BBE_HI_GAIN"));
    EXPECT_TRUE(host.Sent.empty());
}

// Each slider sends one command whose first three payload bytes are its DSP address, low byte
// first: 0xE2,0x24,0x0B for isGain0 is 0x0B24E2. Gains send the position times ten in two bytes:
// 55 → 550 = 0x0226 → 0x26,0x02. Delays send the position in four bytes: 2400 = 0x0960 →
// 0x60,0x09,0,0.
TEST_F(RvbTest, EachSliderWritesItsDspWord) {
    struct Case {
        const char* slider;
        int position;
        int code;
        Bytes payload;
        const char* readout;
    };
    const Case kCases[] = {
        {"isRvbEarlyReflectGain", 55, kThousand, {0xE3, 0x25, 0x0B, 0x26, 0x02}, "55%"},
        {"isGain0", 100, kThousand, {0xE2, 0x24, 0x0B, 0xE8, 0x03}, " 100%"},
        {"isGain3", 7, kThousand, {0xE5, 0x24, 0x0B, 0x46, 0x00}, "   7%"},
        {"isGain4", 1, kThousand, {0xEE, 0x24, 0x0B, 0x0A, 0x00}, "   1%"},
        {"isGain6", 0, kThousand, {0xF0, 0x24, 0x0B, 0x00, 0x00}, "   0%"},
        {"isDelay0", 2400, kDirect, {0xE6, 0x24, 0x0B, 0x60, 0x09, 0, 0}, "2400"},
        {"isDelay3", 12, kDirect, {0xE9, 0x24, 0x0B, 0x0C, 0, 0, 0}, "  12"},
        {"isDelay4", 600, kDirect, {0xF2, 0x24, 0x0B, 0x58, 0x02, 0, 0}, " 600"},
        {"isDelay6", 1, kDirect, {0xF4, 0x24, 0x0B, 0x01, 0, 0, 0}, "   1"},
        {"isApGain1", 33, kThousand, {0xFB, 0x24, 0x0B, 0x4A, 0x01}, "  33%"},
        {"isApDelay3", 4000, kDirect, {0x01, 0x25, 0x0B, 0xA0, 0x0F, 0, 0}, "4000"},
        {"isTankDelay2", 7182, kDirect, {0x08, 0x25, 0x0B, 0x0E, 0x1C, 0, 0}, "7182"},
        {"isLeftOutDelay6", 100, kDirect, {0x16, 0x25, 0x0B, 0x64, 0, 0, 0}, " 100"},
        {"isRightOutDelay0", 7000, kDirect, {0x1A, 0x25, 0x0B, 0x58, 0x1B, 0, 0}, "7000"},
        // A short tap stops at its own end.
        {"isRightOutDelay5", 7000, kDirect, {0x1F, 0x25, 0x0B, 0xBB, 0x10, 0, 0}, "4283"},
    };
    for (const Case& c : kCases) {
        // Cleared per case so each comparison sees exactly that slider's single send, with flag 0.
        host.Sent.clear();
        Bar(c.slider)->SetPosition(c.position);
        // For isRightOutDelay5 the requested 7000 becomes its max 4283 = 0x10BB. Both the payload
        // (0xBB,0x10) and the readout carry 4283.
        EXPECT_EQ(host.Sent, (std::vector<TSentCmd>{{c.code, c.payload, 0}})) << c.slider;
        EXPECT_EQ(Readout("cvd" + std::string(c.slider + 2))->Text(), c.readout) << c.slider;
    }
}

// Returning to the default values still sends, in the order moved: 85 → 850 = 0x0352, and 3085 =
// 0x0C0D.
TEST_F(RvbTest, BackToTheDescriptionsValuesSendsThemToo) {
    Bar("isGain5")->SetPosition(0);
    Bar("isLeftOutDelay2")->SetPosition(0);
    host.Sent.clear();
    Bar("isGain5")->SetPosition(85);
    Bar("isLeftOutDelay2")->SetPosition(3085);
    const std::vector<TSentCmd> want = {{kThousand, {0xEF, 0x24, 0x0B, 0x52, 0x03}, 0},
                                        {kDirect, {0x12, 0x25, 0x0B, 0x0D, 0x0C, 0, 0}, 0}};
    EXPECT_EQ(host.Sent, want);
}

// A click toggles each switch and sends a direct write of 1 or 0. Cases run in sequence on shared
// state, so rzbEchoInv goes down and then up again. Echo and Rvb send 1 when pressed down, and
// their caption becomes the prefix plus the on/off string. The exciter, routing and BBE switches
// start down, send 1 when released and keep their caption.
TEST_F(RvbTest, SwitchesWriteTheirRoutingAndPolarityWords) {
    struct Case {
        const char* button;
        bool down;  // after the click
        Bytes payload;
        const char* caption;  // nullptr: the description's caption stays
    };
    const std::string on = Text("SID_MIC_INV_ON"), off = Text("SID_MIC_INV_OFF");
    const Case kCases[] = {
        {"rzbEchoInv", true, {0xD5, 0x21, 0x0B, 1, 0, 0, 0}, "Echo"},
        {"rzbEchoInv", false, {0xD5, 0x21, 0x0B, 0, 0, 0, 0}, "Echo"},
        {"rzbRvbInv", true, {0xD6, 0x21, 0x0B, 1, 0, 0, 0}, "Rvb"},
        {"rzbExciterInv", false, {0x68, 0x24, 0x0B, 1, 0, 0, 0}, nullptr},
        {"rzbExciterInv", true, {0x68, 0x24, 0x0B, 0, 0, 0, 0}, nullptr},
        {"rzbEchoAfterExciter", false, {0xE1, 0x21, 0x0B, 1, 0, 0, 0}, nullptr},
        {"rzbReverbAfterExciter", false, {0xE2, 0x21, 0x0B, 1, 0, 0, 0}, nullptr},
        {"rzbBbeInv", false, {0x25, 0x24, 0x0B, 1, 0, 0, 0}, nullptr},
    };
    for (const Case& c : kCases) {
        TRzBmpButton* b = Button(c.button);
        // Captured before the click so a switch whose caption must not change can be compared with
        // itself.
        const std::string before = b->Caption();
        host.Sent.clear();
        UserClick(b);
        EXPECT_EQ(b->Down(), c.down) << c.button;
        EXPECT_EQ(host.Sent, (std::vector<TSentCmd>{{kDirect, c.payload, 0}})) << c.button;
        const std::string want = c.caption ? c.caption + (c.down ? on : off) : before;
        EXPECT_EQ(b->Caption(), want) << c.button;
    }
    // Each switch is a group of its own: none released another.
    EXPECT_TRUE(Button("rzbRvbInv")->Down());
    EXPECT_TRUE(Button("rzbExciterInv")->Down());
}

// Each hall button sets all seven diffusion delays and sends them as direct writes with the third
// field 1, in order isDelay0 to isDelay6. Clicking Hall C, already the default, still yields all
// seven sends. PresetLoading must be back at 0 afterwards.
TEST_F(RvbTest, AHallPresetMovesTheDiffusionDelaysAndSendsThemForcedInOrder) {
    struct Case {
        const char* button;
        int delays[7];
    };
    const Case kCases[] = {
        {"rzbHallA", {794, 649, 529, 437, 333, 236, 141}},
        {"rzbHallB", {1182, 989, 813, 612, 411, 286, 176}},
        {"rzbHallC", {1558, 1274, 1057, 879, 557, 387, 286}},
    };
    // isDelay0–3 sit at 0x0B24E6–E9 and isDelay4–6 at 0x0B24F2–F4, so the addresses jump between
    // the fourth and fifth delay.
    const uint8_t addresses[7] = {0xE6, 0xE7, 0xE8, 0xE9, 0xF2, 0xF3, 0xF4};
    for (const Case& c : kCases) {
        host.Sent.clear();
        UserClick(Button(c.button));
        std::vector<TSentCmd> want;
        for (int i = 0; i < 7; ++i) {
            const int d = c.delays[i];
            want.push_back(
                {kDirect, {addresses[i], 0x24, 0x0B, uint8_t(d & 0xFF), uint8_t(d >> 8), 0, 0}, 1});
            EXPECT_EQ(Bar("isDelay" + std::to_string(i))->Position(), d) << c.button;
            EXPECT_EQ(Readout("cvdDelay" + std::to_string(i))->Text(),
                      TfmRvb::ReadoutText("isDelay", d))
                << c.button;
        }
        EXPECT_EQ(host.Sent, want) << c.button;
        EXPECT_TRUE(Button(c.button)->Down());
        EXPECT_EQ(rvb->PresetLoading, 0);
    }
    // After Hall B and C were clicked, Hall A is up again: the three halls release one another,
    // unlike the switches.
    EXPECT_FALSE(Button("rzbHallA")->Down());
    // Loaded, a diffusion delay sends on its own again.
    host.Sent.clear();
    // 300 = 0x012C, sent with flag 0 as an ordinary write.
    Bar("isDelay5")->SetPosition(300);
    EXPECT_EQ(host.Sent,
              (std::vector<TSentCmd>{{kDirect, {0xF3, 0x24, 0x0B, 0x2C, 0x01, 0, 0}, 0}}));
}

// PresetLoading is set directly to reach the loading state without a preset click. While it is
// nonzero, isDelay sliders still move and update their readouts but send nothing. Other families
// such as isGain and isTankDelay send as usual.
TEST_F(RvbTest, WhileAPresetLoadsOnlyTheDiffusionDelaysHoldBack) {
    rvb->PresetLoading = 1;
    Bar("isDelay1")->SetPosition(100);
    Bar("isDelay5")->SetPosition(100);
    EXPECT_EQ(Readout("cvdDelay1")->Text(), " 100");
    EXPECT_TRUE(host.Sent.empty());
    Bar("isGain1")->SetPosition(10);
    Bar("isTankDelay0")->SetPosition(10);
    EXPECT_EQ(host.Sent.size(), 2u);
}

// Cases share one window, so cvdDelay2 keeps the accepted 1000 through every later refusal. " 40%
// " on a percent slider is accepted and sends 400 = 0x0190. "+40", equal to the current value, is
// only reformatted. Empty text silently restores the readout. Decimals, hex, a % on a delay and
// out-of-range values each produce one message naming the slider's range, and the previous text
// comes back.
TEST_F(RvbTest, ATypedValueMovesItsSliderAndBadTextIsRefusedWithAMessage) {
    struct Case {
        const char* readout;
        const char* typed;
        std::vector<TSentCmd> sent;
        const char* shown;
        const char* message;  // nullptr: none
    };
    const Case kCases[] = {
        {"cvdDelay2",
         "1000",
         {{kDirect, {0xE8, 0x24, 0x0B, 0xE8, 0x03, 0, 0}, 0}},
         "1000",
         nullptr},
        {"cvdGain1", " 40% ", {{kThousand, {0xE3, 0x24, 0x0B, 0x90, 0x01}, 0}}, "  40%", nullptr},
        {"cvdGain1", "+40", {}, "  40%", nullptr},  // the same value: nothing to write
        {"cvdRvbEarlyReflectGain", "0", {{kThousand, {0xE3, 0x25, 0x0B, 0, 0}, 0}}, "0%", nullptr},
        {"cvdDelay2", "", {}, "1000", nullptr},
        {"cvdDelay2",
         "abc",
         {},
         "1000",
         "'abc' is not a number: type a whole number from 0 to 2400."},
        {"cvdDelay2",
         "12.5",
         {},
         "1000",
         "'12.5' is not a number: type a whole number from 0 to 2400."},
        {"cvdDelay2",
         "0x10",
         {},
         "1000",
         "'0x10' is not a number: type a whole number from 0 to 2400."},
        {"cvdDelay2",
         "2401",
         {},
         "1000",
         "'2401' is out of range: type a whole number from 0 to 2400."},
        {"cvdDelay2",
         "-1",
         {},
         "1000",
         "'-1' is out of range: type a whole number from 0 to 2400."},
        // Far too long for any word: refused, never wrapped into a small value.
        {"cvdTankDelay1",
         "18446744073709551617",
         {},
         "5999",
         "'18446744073709551617' is out of range: type a whole number from 0 to 7182."},
        {"cvdDelay5",
         "50%",
         {},
         " 387",
         "'50%' is not a number: type a whole number from 0 to 2400."},
        {"cvdLeftOutDelay5",
         "5000",
         {},
         " 301",
         "'5000' is out of range: type a whole number from 0 to 4283."},
        {"cvdApGain0",
         "101%",
         {},
         "  70%",
         "'101%' is out of range: type a whole number from 0 to 100."},
    };
    for (const Case& c : kCases) {
        host.Sent.clear();
        // Cleared per case so Messages() sees only this entry's refusal.
        dialogs.Calls.clear();
        TCurvyEdit* e = Readout(c.readout);
        TypeAndEnter(e, c.typed);
        EXPECT_EQ(host.Sent, c.sent) << c.readout << " " << c.typed;
        EXPECT_EQ(e->Text(), c.shown) << c.readout << " " << c.typed;
        const std::vector<std::string> want =
            c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(Messages(), want) << c.readout << " " << c.typed;
    }
    // Refusals moved nothing: the accepted value and the untouched default still stand.
    EXPECT_EQ(Bar("isDelay2")->Position(), 1000);
    EXPECT_EQ(Bar("isTankDelay1")->Position(), 5999);
}

// OnExit commits like Return. The second exit finds "  77" equal to the position and sends nothing
// (77 = 0x4D). After the refused "x", the readout already shows the old value again. The second
// exit therefore neither messages nor sends.
TEST_F(RvbTest, LeavingAReadoutAppliesItsValueOnce) {
    TCurvyEdit* e = Readout("cvdApDelay2");
    e->SetText("77");
    e->OnExit(e);
    e->OnExit(e);
    EXPECT_EQ(host.Sent,
              (std::vector<TSentCmd>{{kDirect, {0x00, 0x25, 0x0B, 0x4D, 0x00, 0, 0}, 0}}));
    EXPECT_EQ(e->Text(), "  77");
    e->SetText("x");
    e->OnExit(e);
    e->OnExit(e);  // the refused text is gone already: one message
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(host.Sent.size(), 1u);
}

// The main window's items open the windows once the windows are bound to it.
class DialogBindingsTest : public DialogsTest {
  protected:
    // The main window must exist before binding. ShowModalForm is replaced so each modal opening
    // is recorded by form name and shown without blocking. The test can then inspect the window as
    // soon as the item's handler returns.
    void SetUp() override {
        ASSERT_TRUE(CreateMainWindow()) << failure;
        main->ShowModalForm = [this](TForm* f) {
            modal.push_back(f->Name());
            f->Show();
        };
        BindDialogWindows();
    }
    TWindow<TfmRvb> rvb{fmRvb};
    TWindow<TfmTest> test{fmTest};
    TWindow<TfmHidData> hidData{fmHidData};
    TWindow<TfmEchoFbEq> echoFbEq{fmEchoFbEq};
    TWindow<TfmAbout> about{fmAbout};
    TWindow<TfmIrCode> irCode{fmIrCode};
    TWindow<TfmIrCodeEnglish> irCodeEnglish{fmIrCodeEnglish};
    TWindow<TfmExciter> exciter{fmExciter};
    TWindow<TfmBbe> bbe{fmBbe};
    std::vector<std::string> modal;
};

// Items are called through member-function pointers with a null sender. The infrared item picks
// fmIrCodeEnglish or fmIrCode from main->Language, so Language is set before each call.
TEST_F(DialogBindingsTest, TheMenusOpenTheirWindows) {
    struct Case {
        void (TfmMain::*item)(TObject*);
        const char* language;
        const char* window;
    };
    const Case kCases[] = {
        {&TfmMain::RvbClick, "English", "fmRvb"},
        {&TfmMain::ToneClick, "English", "fmTest"},
        {&TfmMain::EchoEbEq1Click, "English", "fmEchoFbEq"},
        {&TfmMain::AboutClick, "English", "fmAbout"},
        {&TfmMain::InfraredCodeClick, "English", "fmIrCodeEnglish"},
        {&TfmMain::InfraredCodeClick, "ChineseGB", "fmIrCode"},
    };
    for (const Case& c : kCases) {
        modal.clear();
        main->Language = c.language;
        (main.get()->*c.item)(nullptr);
        // Exactly one modal opening per item, naming the expected form.
        EXPECT_EQ(modal, std::vector<std::string>{c.window}) << c.window;
    }
    // The traffic window stays beside the main window.
    modal.clear();
    // HidDataClick shows the traffic window directly, bypassing the modal hook.
    main->HidDataClick(nullptr);
    EXPECT_TRUE(modal.empty());
    EXPECT_TRUE(hidData->Visible());
}

// ShowExciterDialog fills the sliders from the model's stored crossover for channel 1 and the
// bypass switch from SetMicExciter. Loading ends at 0, and no sends or host calls occur, so
// filling does not echo values back. Low frequency 87 reads " 146.9Hz".
TEST_F(DialogBindingsTest, TheExciterButtonFillsTheDialogFromTheModelSilently) {
    main->UnitControl->StoreExciterXover(1, 3, 87, false);
    main->UnitControl->StoreExciterXover(1, 1, 258, true);
    main->UnitControl->SetMicExciter(1, 1);
    // Cleared after the model setup so only traffic caused by opening the dialog is checked.
    host.Sent.clear();
    host.Calls.clear();
    auto* button = main->FindComponent<TRzBmpButton>("rzsExciterSetupInA");
    ASSERT_NE(button, nullptr);
    main->ShowExciterDialog(1, main->UnitControl->GetExciterXover(1));
    EXPECT_EQ(modal, std::vector<std::string>{"fmExciter"});
    EXPECT_EQ(exciter->Channel, 1);
    EXPECT_EQ(exciter->Loading, 0);
    EXPECT_EQ(exciter->isExciterLowFreq->Position(), 87);
    EXPECT_EQ(exciter->isExciterLowGain->Position(), 3);
    EXPECT_EQ(exciter->isExciterHighFreq->Position(), 258);
    EXPECT_EQ(exciter->isExciterHighGain->Position(), 1);
    EXPECT_EQ(exciter->cvdExciterLowFreq->Text(), " 146.9Hz");
    EXPECT_TRUE(exciter->bnBypass->Down());
    EXPECT_EQ(exciter->bnBypass->Caption(), Text("SID_EXCITER_ON"));
    EXPECT_TRUE(host.Sent.empty());
    EXPECT_TRUE(host.Calls.empty());
    // Microphone A's button opens it for A.
    modal.clear();
    // Clicking rzsExciterSetupInA reopens the dialog with Channel 0, replacing the channel 1 set
    // above.
    button->Click();
    EXPECT_EQ(modal, std::vector<std::string>{"fmExciter"});
    EXPECT_EQ(exciter->Channel, 0);
}

// UpdateAllFromUnit refills the BBE dialog from the model on each pass without sending. Mode 2
// presses rzbMode2, and mode 0 presses rzbMode0. Mode 7 matches none of the three buttons and also
// leaves rzbMode0 down. High gain 2 reads "10".
TEST_F(DialogBindingsTest, TheFullRefreshFillsTheBbeDialogSilently) {
    struct Case {
        uint16_t mode;
        const char* down;  // the mode button down afterwards
    };
    const Case kCases[] = {{2, "rzbMode2"}, {0, "rzbMode0"}, {7, "rzbMode0"}};
    main->UnitControl->StoreBbeXover(4, 40, false);
    main->UnitControl->StoreBbeXover(2, 250, true);
    for (const Case& c : kCases) {
        main->UnitControl->SetBbeMode(c.mode);
        host.Sent.clear();
        host.Calls.clear();
        main->UpdateAllFromUnit();
        EXPECT_EQ(bbe->isBbeLowGain->Position(), 4);
        EXPECT_EQ(bbe->isBbeLowFreq->Position(), 40);
        EXPECT_EQ(bbe->isBbeHighGain->Position(), 2);
        EXPECT_EQ(bbe->isBbeHighFreq->Position(), 250);
        EXPECT_EQ(bbe->cvdBbeHighGain->Text(), "10");
        for (TRzBmpButton* b : {bbe->rzbMode0, bbe->rzbMode1, bbe->rzbMode2})
            EXPECT_EQ(b->Down(), b->Name() == c.down) << c.mode << " " << b->Name();
        EXPECT_EQ(bbe->Loading, 0);
        EXPECT_TRUE(host.Sent.empty()) << c.mode;
        EXPECT_TRUE(host.Calls.empty()) << c.mode;
    }
    // The music panel's button shows it as the refresh left it.
    main->rzsBBESetupClick(nullptr);
    EXPECT_EQ(modal, std::vector<std::string>{"fmBbe"});
}

}  // namespace
