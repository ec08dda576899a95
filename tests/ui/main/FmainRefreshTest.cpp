// The main window as a user sees it: every control filled from the model with nothing sent but
// one keep-alive, captions in all three languages and back, the page buttons, and the menu
// commands reaching their windows and flows.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/RzPanel.h"
#include "controls/framed/VrButtons.h"
#include "controls/gdiplus/CurvyControls.h"
#include "link/LSendQueue.h"
#include "link/Lcmd.h"
#include "link/Lcomm.h"
#include "link/Llink.h"
#include "link/Lscales.h"
#include "model/Lranges.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Finformation.h"
#include "ui/dialogs/Fpresetlists.h"
#include "ui/main/Fmain.h"
#include "ui/main/FmainLevelTexts.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"
#include "widgets/Plot.h"

// FmainRefreshTrackAccess.cpp: the track bars apart from the framed buttons' header.
std::array<int, 3> TrackState(TComponent* c);
// TrackState gives position, minimum and maximum of a track bar. The tests count a true result
// from RunTrackChange as one change handler run.
bool RunTrackChange(TComponent* c);

namespace {

using Bytes = std::vector<uint8_t>;

// A link that only records the frames the window queues.
class RecordingLink : public LLink {
  public:
    // Unlike a paced link, there is no queue here: every frame lands in enqueued at once, and
    // pausing the keep-alive is ignored.
    RecordingLink() : LLink(nullptr) {}
    void Close() override {}
    void SendBytes(const uint8_t* b, size_t n) override { Enqueue(Bytes(b, b + n), false); }
    void SendVector(const Bytes& f) override { Enqueue(f, false); }
    void OnRxByte(uint8_t) override {}
    void Enqueue(Bytes frame, bool force) override {
        enqueued.push_back(frame);
        forced.push_back(force);
    }
    void SetKeepAlivePaused(bool) override {}
    std::vector<Bytes> enqueued;
    std::vector<bool> forced;
};

// Command code of a framed command (after DLE STX, address, length).
uint8_t CodeOf(const Bytes& frame) { return frame.size() > 5 ? frame[5] : 0; }

class FmainRefresh : public ::testing::Test {
  public:  // the rows of the refresh table read the window through these
    void SetUp() override {
        // The window is created here and published through the global fmMain, and DoCreate builds
        // its controls before any test looks them up by name.
        main_ = std::make_unique<TfmMain>(nullptr);
        fmMain = main_.get();
        main_->DoCreate();
        // Modal windows are recorded instead of shown, so no test blocks and tests can check which
        // window would open.
        main_->ShowModalForm = [this](TForm* f) { shown_.push_back(f); };
    }
    void TearDown() override {
        // The link pointer is cleared before the window is destroyed, so the window is torn down
        // with no link attached.
        main_->UsbLink = nullptr;
        main_.reset();
    }
    // Refresh tests detach, change the model, then attach, so only the refresh's own frames are
    // recorded.
    void Attach() { main_->UsbLink = &link_; }
    template <class T>
    T* C(const std::string& name) {
        // A missing component records a failure naming it but still returns null; the text helpers
        // below turn that into "<missing>", so the comparison fails instead of crashing.
        auto* c = main_->FindComponent<T>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    std::string Caption(const std::string& name) {
        // Menu items are tried first, so a menu name is answered without going through C and its
        // failure on an unknown control.
        if (auto* m = main_->FindComponent<TMenuItem>(name)) return m->Caption();
        auto* c = C<TControl>(name);
        return c ? c->Caption() : "<missing>";
    }
    std::string EditText(const std::string& name) {
        auto* e = C<TCurvyEdit>(name);
        return e ? e->Text() : "<missing>";
    }
    // The text of any control: a plain edit, a readout, a label.
    std::string Text(const std::string& name) {
        auto* c = C<TControl>(name);
        return c ? c->Text() : "<missing>";
    }
    // Position, minimum and maximum of a track bar ({-9999, 0, 0} when there is none).
    std::array<int, 3> Track(const std::string& name) {
        return TrackState(main_->FindComponent(name));
    }
    bool Down(const std::string& name) {
        auto* b = C<TRzBmpButton>(name);
        // A missing button reads as not down, alongside the failure C records.
        return b && b->Down();
    }
    // Every caption of the window's controls and menu items.
    std::map<std::string, std::string> Captions() {
        // Keyed by component name, with menu items tested before controls; components that are
        // neither are left out.
        std::map<std::string, std::string> all;
        for (int i = 0; i < main_->ComponentCount(); ++i) {
            TComponent* c = main_->Components(i);
            if (auto* m = dynamic_cast<TMenuItem*>(c))
                all[c->Name()] = m->Caption();
            else if (auto* k = dynamic_cast<TControl*>(c))
                all[c->Name()] = k->Caption();
        }
        return all;
    }
    void Language(int tag) {
        // Tags 0, 1 and 2 pick Simplified Chinese, Traditional Chinese and English. Clicking the
        // item takes the same handler path as a user.
        TMenuItem* items[3] = {main_->ChineseSimplified, main_->ChineseTraditional, main_->English};
        items[tag]->Click();
    }
    std::unique_ptr<TfmMain> main_;
    RecordingLink link_;
    std::vector<TForm*> shown_;
};

// Rows: one model value written before the refresh, and what the controls show after it.
TEST_F(FmainRefresh, EveryRowShowsItsValueAndOnlyTheKeepAliveIsSent) {
    // The same model is used for every row and is never reset, so each row changes only its own
    // value on top of the rows before it.
    auto& m = *main_->UnitControl;
    auto textIs = [](const char* name, const char* text) {
        // Returns a check that compares the named edit's text.
        return [=](FmainRefresh& t) { EXPECT_EQ(t.EditText(name), text) << name; };
    };
    const std::vector<
        std::pair<std::function<void(LUnitControl&, TfmMain&)>, std::function<void(FmainRefresh&)>>>
        rows = {
            {[](LUnitControl&, TfmMain& w) { w.CurrentPreset = 0; },
             [](FmainRefresh& t) { EXPECT_EQ(t.Caption("lbPstNum"), "F01"); }},
            {[](LUnitControl&, TfmMain& w) { w.CurrentPreset = 16; },
             [](FmainRefresh& t) { EXPECT_EQ(t.Caption("lbPstNum"), "U16"); }},
            {[](LUnitControl& u, TfmMain&) { u.SetPresetName("ABCDEFG"); },
             [](FmainRefresh& t) { EXPECT_EQ(t.Caption("lbPstName"), "ABCDEFG"); }},
            {[](LUnitControl& u, TfmMain&) { u.SetPresetName(std::string("AB\0CDEF", 7)); },
             [](FmainRefresh& t) { EXPECT_EQ(t.Caption("lbPstName"), "AB"); }},
            {[](LUnitControl& u, TfmMain&) { u.SetKeyShift(12); }, textIs("cvdKeyShiftInC", "#7")},
            {[](LUnitControl& u, TfmMain&) { u.SetKeyShift(0); }, textIs("cvdKeyShiftInC", "b5")},
            {[](LUnitControl& u, TfmMain&) { u.SetKeyShift(5); },
             textIs("cvdKeyShiftInC", "Normal")},
            // The AGC box is written by its up-down's handler, which the refresh runs.
            {[](LUnitControl& u, TfmMain&) { u.SetAgc(40); },
             [](FmainRefresh& t) {
                 // The up-down position is the dB value doubled: 40 gives position -40 and -20.0
                 // dB.
                 EXPECT_EQ(t.Text("edOut3Agc"), " -20.0dB");
                 EXPECT_EQ(t.C<TUpDown>("udOut3Agc")->Position(), -40);
             }},
            {[](LUnitControl& u, TfmMain&) { u.SetAgc(200); },
             [](FmainRefresh& t) {
                 // A value of 200 would need position -200; the up-down stops at -120 (-60.0 dB),
                 // and the model keeps 200 because the clamped position is not written back.
                 EXPECT_EQ(t.Text("edOut3Agc"), " -60.0dB");
                 EXPECT_EQ(t.C<TUpDown>("udOut3Agc")->Position(), -120);
                 EXPECT_EQ(t.main_->UnitControl->GetAgc(), 200);
             }},
            {[](LUnitControl& u, TfmMain&) { u.SetAgc(0); },
             [](FmainRefresh& t) { EXPECT_EQ(t.Text("edOut3Agc"), "  +0.0dB"); }},
            {[](LUnitControl& u, TfmMain&) { u.SetLimit(2, 120); }, textIs("cvdLimitInC", "120")},
            {[](LUnitControl& u, TfmMain&) { u.SetLimit(2, 7); },
             textIs("cvdLimitBackupInC", "  7")},
            {[](LUnitControl& u, TfmMain&) { u.SetFbt(0, 3); },
             [](FmainRefresh& t) {
                 // Only the button for the model's level is down; level 0's is released.
                 EXPECT_TRUE(t.Down("rzbFbtLevel3InA"));
                 EXPECT_FALSE(t.Down("rzbFbtLevel0InA"));
             }},
            {[](LUnitControl& u, TfmMain&) { u.SetInputSelect(3); },
             [](FmainRefresh& t) {
                 EXPECT_TRUE(t.Down("rzbIn3"));
                 EXPECT_TRUE(t.Down("rzbBackupIn3"));
             }},
            {[](LUnitControl& u, TfmMain&) { u.SetAutoMute(0, 1); },
             [](FmainRefresh& t) {
                 EXPECT_TRUE(t.Down("rzbGateInA"));
                 EXPECT_EQ(t.Caption("rzbGateInA"), t.main_->GetLanguageText("SID_MIC_GATE_ON"));
             }},
            {[](LUnitControl& u, TfmMain&) { u.SetAutoMute(1, 0); },
             [](FmainRefresh& t) {
                 EXPECT_EQ(t.Caption("rzbGateInB"), t.main_->GetLanguageText("SID_MIC_GATE_OFF"));
             }},
            {[](LUnitControl& u, TfmMain&) { u.SetWord(kWordWorkingStatus, 2); },
             [](FmainRefresh& t) {
                 // Status 2 shows the U01 text and ticks the U01 menu item instead of Memorize.
                 EXPECT_EQ(t.Caption("lbWorkingStatus"),
                           t.main_->GetLanguageText("SID_WORK_STATUS") + " : " +
                               t.main_->GetLanguageText("SID_U01"));
                 EXPECT_TRUE(t.C<TMenuItem>("U01")->Checked());
                 EXPECT_FALSE(t.C<TMenuItem>("Memorize")->Checked());
             }},
            {[](LUnitControl& u, TfmMain&) { u.SetMute(3, true); },
             [](FmainRefresh& t) {
                 EXPECT_TRUE(t.Down("rzbGainMuteOut1"));
                 EXPECT_TRUE(t.Down("rzbGainMuteBackupOut1"));
             }},
            {[](LUnitControl& u, TfmMain&) { u.SetPolarity(4, 1); },
             [](FmainRefresh& t) {
                 EXPECT_TRUE(t.Down("rzbPhaseOut2"));
                 EXPECT_EQ(t.Caption("rzbPhaseOut2"), t.main_->GetLanguageText("SID_OUT2_INV_ON"));
             }},
            {[](LUnitControl& u, TfmMain&) { u.SetWord(kWordMicLink, 1); },
             [](FmainRefresh& t) {
                 // A mic link of 1 puts the window into view mode 2 and gives the panel the linked
                 // title.
                 EXPECT_EQ(t.main_->MicViewMode, 2);
                 EXPECT_EQ(t.Caption("lbFftChannelInA"), t.main_->GetLanguageText("SID_PANEL_MIC"));
             }},
            {[](LUnitControl& u, TfmMain&) { u.SetWord(kWordMicLink, 0); },
             [](FmainRefresh& t) {
                 EXPECT_EQ(t.Caption("lbFftChannelInA"),
                           t.main_->GetLanguageText("SID_PANEL_MICA"));
             }},
        };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // The link is detached while the model is changed, so nothing done by the setter is
        // counted.
        main_->UsbLink = nullptr;
        rows[i].first(m, *main_);
        Attach();
        link_.enqueued.clear();
        link_.forced.clear();
        // Refreshing fires the controls' change handlers; the window must keep their sends back
        // and send only the keep-alive.
        main_->UpdateAllFromUnit();
        rows[i].second(*this);
        // Exactly one frame: the keep-alive, forced onto the queue.
        ASSERT_EQ(link_.enqueued.size(), 1u);
        EXPECT_EQ(CodeOf(link_.enqueued[0]), kCmdKeepAlive);
        EXPECT_TRUE(link_.forced[0]);
        // The refresh must release its send suppression, or every later user edit would be
        // dropped.
        EXPECT_FALSE(main_->SendSuppression.Active());
    }
}

// FBT level 7 and input 5 name no button, so those steps leave the earlier buttons down. Later
// values still show: key shift 8 reads #3 (5 is Normal), and the mute of output 12 still lands.
TEST_F(FmainRefresh, AValueThatNamesNoControlIsSkippedAndTheRefreshGoesOn) {
    auto& m = *main_->UnitControl;
    m.SetFbt(0, 2);
    m.SetInputSelect(1);
    main_->UpdateAllFromUnit();
    ASSERT_TRUE(Down("rzbFbtLevel2InA"));
    m.SetFbt(0, 7);
    m.SetInputSelect(5);
    m.SetKeyShift(8);
    m.SetMute(12, true);  // aux right: set by the last output, well after both skipped steps
    main_->UpdateAllFromUnit();
    EXPECT_TRUE(Down("rzbFbtLevel2InA"));
    EXPECT_TRUE(Down("rzbIn1"));
    EXPECT_EQ(EditText("cvdKeyShiftInC"), "#3");
    EXPECT_TRUE(Down("rzbGainMuteOut4R"));
    EXPECT_FALSE(main_->SendSuppression.Active());
}

// A value equal to where a slider already stands fires no change, yet its readout shows it.
TEST_F(FmainRefresh, AValueAtTheSlidersStartPositionStillShowsInItsReadout) {
    // Setting a slider to the position it already has fires no change, so the refresh must write
    // these readouts itself.
    auto& m = *main_->UnitControl;
    m.SetVolPercent(0, 0);
    m.SetGain(2, 0);
    main_->UpdateAllFromUnit();
    for (const char* name : {"cvdMicVol", "cvdMicVolBackup1", "cvdGainInC"})
        EXPECT_EQ(EditText(name), "0") << name;
}

// Filling a control that cannot show a value must not write its clamped position back.
TEST_F(FmainRefresh, ValuesNoControlCanShowStayInTheModel) {
    auto& m = *main_->UnitControl;
    // Raw bytes are written straight into the image at the mic A gain word and the second
    // echo-delay word, so they need not lie in any control's range.
    const int gainAt = InputRecordOffset(kChMicA) + kInGain;
    m.ParameterImage[gainAt] = 0x50;
    m.ParameterImage[gainAt + 1] = 0x6D;
    m.ParameterImage[kWordEchoDelay2] = 0xC8;
    m.ParameterImage[kWordEchoDelay2 + 1] = 0x59;
    const ParameterImageBytes before = m.ParameterImage;
    main_->UpdateAllFromUnit();
    // The comparison is byte for byte, so any clamped position written back by a handler would
    // fail it.
    EXPECT_EQ(m.ParameterImage, before);
    main_->UpdateMicInPanels();
    main_->UpdateEffectPanel();
    EXPECT_EQ(m.ParameterImage, before);
}

// Whatever refresh filled the window, every text beside a slider or an up-down already says what
// that control's own handler writes for the position it took: running all those handlers again,
// with sending off, changes no text. The model holds a different preset before each refresh, so
// a text left from the one before would show.
TEST_F(FmainRefresh, EveryTextAlreadySaysWhatItsControlsHandlerWrites) {
    auto& m = *main_->UnitControl;
    // Texts of every control by name; captions are not part of this map.
    auto texts = [this] {
        std::map<std::string, std::string> all;
        for (int i = 0; i < main_->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TControl*>(main_->Components(i))) all[c->Name()] = c->Text();
        return all;
    };
    auto expectTextsFollow = [&](const char* refresh) {
        SCOPED_TRACE(refresh);
        const auto before = texts();
        // Handlers write their positions into the model, so the image is saved here and restored
        // after they run.
        const ParameterImageBytes image = m.ParameterImage;
        int handlers = 0;
        {
            // Suppression lasts only for this block, so it ends before the image is restored and
            // the texts are compared.
            LSuppressSend quiet(main_->SendSuppression);
            for (int i = 0; i < main_->ComponentCount(); ++i) {
                TComponent* c = main_->Components(i);
                if (RunTrackChange(c)) {
                    ++handlers;
                } else if (auto* u = dynamic_cast<TUpDown*>(c); u && u->OnChangingEx) {
                    bool allow = true;
                    // Each up-down's changing handler runs as if it reported staying at its
                    // current position, with no step direction.
                    u->OnChangingEx(u, allow, static_cast<int16_t>(u->Position()), updNone);
                    ++handlers;
                }
            }
        }
        m.ParameterImage = image;
        // More than 100 handlers must have run, so the loop really reached the controls and did
        // not pass vacuously.
        EXPECT_GT(handlers, 100);
        const auto after = texts();
        for (const auto& [name, text] : before) EXPECT_EQ(after.at(name), text) << name;
    };
    // Values anywhere in their ranges, new from one refresh to the next, in the part of the image
    // the refresh shows (image offsets from..to).
    uint32_t seed = 71;
    auto loadAnyValues = [&](int from, int to) {
        std::vector<uint8_t> body(kPresetLoadSize);
        for (uint8_t& b : body) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of this kind of generator repeat with
            // short periods.
            b = static_cast<uint8_t>(seed >> 24);
        }
        // Brings every field of the random body into its legal range before it reaches the model.
        ClampPresetImage(body);
        // Body index 0 belongs at image offset 1, so body[from-1, to-1) is copied to image[from,
        // to). For example, from 1 to kPresetLoadSize+1 copies the whole body to image[1...].
        std::copy(body.begin() + from - 1, body.begin() + to - 1, m.ParameterImage.begin() + from);
        m.SetWord(kWordHiMode, 1);
    };
    // One past the body's size, so to-1 reaches the body's end.
    const int all = static_cast<int>(kPresetLoadSize) + 1;
    loadAnyValues(1, all);
    main_->UpdateAllFromUnit();
    expectTextsFollow("full");
    loadAnyValues(1, all);
    main_->UpdateAllFromUnit();
    expectTextsFollow("full, again");
    loadAnyValues(InputRecordOffset(kChMicA), InputRecordOffset(kChMusic));
    main_->UpdateMicInPanels();
    expectTextsFollow("mic panels");
    loadAnyValues(kOffEffectBlock, kOffEffectBlock + static_cast<int>(kEffectBlockSize));
    main_->UpdateEffectPanel();
    expectTextsFollow("effect panel");
    // The output scene shows both the voice and the dance records of outputs 1 to 4, so both are
    // loaded before it is drawn.
    loadAnyValues(VoiceRecordOffset(kChOut1), VoiceRecordOffset(kChOut4) + kVoiceRecordSize);
    loadAnyValues(DanceRecordOffset(kChOut1), DanceRecordOffset(kChOut4) + kDanceRecordSize);
    main_->ShowOutputScene();
    expectTextsFollow("output scene");
}

// Every EQ view draws the bands the model holds once a refresh has run.
TEST_F(FmainRefresh, TheCurvesFollowTheBandsOfTheModel) {
    auto& m = *main_->UnitControl;
    // Band 0 is raised to +6 dB with type 0 on one input, the music channel, an output and the
    // reverb, so each kind of EQ view is covered.
    for (int ch : {kChMicA, kChMusic, kChOut4, kChReverb}) {
        BandRecord band = m.GetPeqBand(ch, 0);
        band.Gain = 180;  // +6 dB
        band.Type = 0;
        m.SetPeqBand(ch, 0, band, false);
    }
    main_->UpdateAllFromUnit();
    for (int ch : {kChMicA, kChMusic, kChOut4, kChReverb}) {
        const double hz = FreqStepToValue(m.GetPeqBand(ch, 0).Freq);
        // The band's frequency in Hz is mapped to a grid position, then rounded to index the
        // response array.
        const int at = static_cast<int>(std::lround(PlotGridPosition(hz)));
        // The band's own section: a low cut also shapes the total down there.
        EXPECT_NEAR(main_->Plots[ch]->Section(0)->GetResponse()[at], 6.0, 0.5) << ch;
    }
    // Band 1 of each page shows in its sliders' readouts.
    EXPECT_EQ(EditText("cvdEqFreqOut4"),
              FormatFreqText(FreqStepToValue(m.GetPeqBand(kChOut4, 0).Freq)));
    EXPECT_EQ(EditText("cvdEqGainOut4"), "+6.0dB");
    // Drawing keeps each view's frequency window, so grid, labels and markers agree.
    const std::tuple<const char*, double, double> kWindows[] = {
        {"fftDrawInA", 966, 3840}, {"fftDrawOut3", 936, 2658}, {"fftGainInC", 1020, 3840}};
    for (const auto& [name, lo, hi] : kWindows) {
        auto* view = main_->FindComponent<LMyFFTDraw>(name);
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(view->XMin(), lo) << name;
        EXPECT_EQ(view->XMax(), hi) << name;
    }
}

// Clearing the band panels leaves no band selected and the displays at their idle values.
TEST_F(FmainRefresh, ClearedBandPanelsShowNoBand) {
    main_->UpdateAllFromUnit();
    main_->ResetPeqPanels();
    for (const char* sfx : {"InA", "InC", "Out1", "Out4"}) {
        auto* table = main_->FindComponent<TMyPEQGain>(std::string("peqPeq") + sfx);
        ASSERT_NE(table, nullptr) << sfx;
        // Index 15 is what the table reports once no band is selected; the readouts fall back to
        // 19.7 Hz and flat gain.
        EXPECT_EQ(table->GetNowIndex(), 15) << sfx;
        EXPECT_EQ(EditText(std::string("cvdEqFreq") + sfx), " 19.7Hz") << sfx;
        EXPECT_EQ(EditText(std::string("cvdEqGain") + sfx), "+0.0dB") << sfx;
    }
    EXPECT_TRUE(link_.enqueued.empty());
}

// The link is never attached here, so the check is that the refresh itself needs no link to run.
TEST_F(FmainRefresh, WithoutALinkTheRefreshSendsNothing) {
    main_->UpdateAllFromUnit();
    EXPECT_TRUE(link_.enqueued.empty());
}

TEST_F(FmainRefresh, TheThreeFormatsOfTheReadouts) {
    // Step 170 reads 1.00 kHz and step 140 reads 500 Hz: here, 30 steps apart halve the frequency.
    EXPECT_EQ(FormatFreqText(FreqStepToValue(170)), "1.00KHz");
    EXPECT_EQ(FormatFreqText(FreqStepToValue(140)), " 500.0Hz");
    // Gain steps are half-dB units, so a raw 40 reads +20.0 dB and -80 reads -40.0 dB.
    EXPECT_EQ(FormatDbText(0 * 0.5), "  +0.0dB");
    EXPECT_EQ(FormatDbText(40 * 0.5), " +20.0dB");
    EXPECT_EQ(FormatDbText(-80 * 0.5), " -40.0dB");
    EXPECT_EQ(FormatKeyShiftText(4), "b1");
    EXPECT_EQ(FormatKeyShiftText(10), "#5");
}

TEST_F(FmainRefresh, ALanguageRoundTripRestoresEveryCaption) {
    // Applies language 0 first, so the starting captions are the same form the round trips return
    // to.
    main_->ApplyLanguage();
    const auto start = Captions();
    for (int there : {2, 1}) {
        SCOPED_TRACE(there);
        Language(there);
        const auto away = Captions();
        // While away, some caption must differ, or the round trip would prove nothing.
        EXPECT_NE(away, start);
        Language(0);
        EXPECT_EQ(Captions(), start);
    }
    // English and back by way of Traditional Chinese.
    Language(2);
    const auto english = Captions();
    EXPECT_EQ(Caption("rzbMenuInA"), main_->GetLanguageText("SID_PANEL_MIC"));
    // English to Traditional and back must also land on the same captions, not just trips through
    // language 0.
    Language(1);
    Language(2);
    EXPECT_EQ(Captions(), english);
}

TEST_F(FmainRefresh, TheLanguageMenuTicksOneItemAndTheTickedItemChangesNothing) {
    Language(2);
    EXPECT_EQ(main_->Language, "English");
    EXPECT_TRUE(main_->English->Checked());
    EXPECT_FALSE(main_->ChineseSimplified->Checked());
    EXPECT_EQ(Caption("File"), main_->GetLanguageText("SID_FILE"));
    // A marker caption shows whether a second click on the already ticked item re-applies the
    // language; it survives, so it does not.
    C<TControl>("rzbMenuGain")->SetCaption("marker");
    Language(2);
    EXPECT_EQ(Caption("rzbMenuGain"), "marker");
}

TEST_F(FmainRefresh, TheGateButtonsTakeTheGateKeysInEveryLanguage) {
    main_->UnitControl->SetAutoMute(2, 1);
    main_->UpdateAllFromUnit();
    // The gate captions come from the model's state and the current language, not from the last
    // caption written.
    for (int tag : {2, 0}) {
        Language(tag);
        EXPECT_EQ(Caption("rzbGateInC"), main_->GetLanguageText("SID_MUSIC_GATE_ON"));
        EXPECT_EQ(Caption("rzbGateInA"), main_->GetLanguageText("SID_MIC_GATE_OFF"));
    }
}

// A mic link of 2 gets the same linked title as 1, both from the refresh and after a language
// change.
TEST_F(FmainRefresh, AnyNonZeroMicLinkShowsTheLinkedTitleInRefreshAndLanguage) {
    main_->UnitControl->SetWord(kWordMicLink, 2);
    main_->UpdateAllFromUnit();
    EXPECT_EQ(Caption("lbFftChannelInA"), main_->GetLanguageText("SID_PANEL_MIC"));
    Language(2);
    EXPECT_EQ(Caption("lbFftChannelInA"), main_->GetLanguageText("SID_PANEL_MIC"));
}

TEST_F(FmainRefresh, EveryPageButtonShowsItsPageAlone) {
    struct TPage {
        const char* Button;
        int Tag;
        const char* Fft;
        const char* Param;
    };
    // Tag 1 has no button here; the mic B groups are shown through the mic A page, as the next
    // test checks.
    const TPage pages[] = {{"rzbMenuInA", 0, "rzgFftInA", "rzgParamInA"},
                           {"rzbMenuInC", 2, "rzgFftInC", "rzgParamInC"},
                           {"rzbMenuOut1", 3, "rzgFftOut1", "rzgParamOut1"},
                           {"rzbMenuOut2", 4, "rzgFftOut2", "rzgParamOut2"},
                           {"rzbMenuOut3", 5, "rzgFftOut3", "rzgParamOut3"},
                           {"rzbMenuOut4", 6, "rzgFftOut4", "rzgParamOut4"},
                           {"rzbMenuOut5", 7, "rzgFftOut5", "rzgParamOut5"},
                           {"rzbMenuGain", 8, "rzgFftGain", "rzgParamGain"}};
    for (const TPage& p : pages) {
        SCOPED_TRACE(p.Button);
        C<TRzBmpButton>(p.Button)->Click();
        EXPECT_EQ(main_->CurrentPage, p.Tag);
        EXPECT_TRUE(C<TControl>(p.Fft)->Visible());
        EXPECT_TRUE(C<TControl>(p.Param)->Visible());
        for (const TPage& q : pages) {
            if (&q == &p) continue;
            EXPECT_FALSE(C<TControl>(q.Fft)->Visible()) << q.Fft;
            EXPECT_FALSE(C<TControl>(q.Param)->Visible()) << q.Param;
        }
        // The chosen page's button is marked with a lime font.
        EXPECT_EQ(C<TControl>(p.Button)->Font()->Color(), clLime);
    }
}

TEST_F(FmainRefresh, MicBStaysChosenAcrossAPageChange) {
    // The mic B groups are shown by hand with vrbMicB active, as a user choosing mic B would leave
    // them.
    C<TRzBmpButton>("rzbMenuInA")->Click();
    C<TVrPowerButton>("vrbMicAB")->SetActive(false);
    C<TVrPowerButton>("vrbMicB")->SetActive(true);
    C<TControl>("rzgFftInB")->Show();
    C<TControl>("rzgParamInB")->Show();
    C<TControl>("rzgFftInA")->Hide();
    C<TControl>("rzgParamInA")->Hide();
    C<TRzBmpButton>("rzbMenuOut1")->Click();
    EXPECT_FALSE(C<TControl>("rzgFftInB")->Visible());
    EXPECT_FALSE(C<TControl>("rzgParamInB")->Visible());
    // Returning to the mic page shows B's groups again, not A's, because the power buttons still
    // say B.
    C<TRzBmpButton>("rzbMenuInA")->Click();
    EXPECT_TRUE(C<TControl>("rzgFftInB")->Visible());
    EXPECT_TRUE(C<TControl>("rzgParamInB")->Visible());
    EXPECT_FALSE(C<TControl>("rzgFftInA")->Visible());
}

// Each item takes the same path as the unit-side status change: forced onto the queue, and the
// link given the time the unit needs to rewrite its memory before it answers.
TEST_F(FmainRefresh, WorkingStatusItemsTickOneAndTellTheUnit) {
    const char* const kItems[3] = {"Memorize", "Forget", "U01"};
    Attach();
    // The order 1, 2, 0 makes each click a change from the status before it.
    for (int status : {1, 2, 0}) {
        SCOPED_TRACE(kItems[status]);
        link_.enqueued.clear();
        link_.forced.clear();
        // Starting from the default timeout shows the item itself sets 10000.
        link_.SetTimeout(kDefaultLinkTimeoutMs);
        main_->LinkCheckLimit = 5;
        C<TMenuItem>(kItems[status])->Click();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(C<TMenuItem>(kItems[i])->Checked(), i == status);
        EXPECT_EQ(main_->UnitControl->GetWorkingStatus(), status);
        EXPECT_EQ(Caption("lbWorkingStatus"), main_->WorkingStatusText(status));
        ASSERT_EQ(link_.enqueued.size(), 1u);
        EXPECT_EQ(link_.enqueued[0], CM_MCS_CMD(static_cast<uint8_t>(main_->DeviceAddress),
                                                kCmdWorkingStatus, static_cast<uint32_t>(status))
                                         .Pack(kPackFrame));
        EXPECT_TRUE(link_.forced[0]);
        EXPECT_EQ(link_.Timeout(), 10000u);
        // The check limit goes from 5 to 15, ten more checks while the unit rewrites its memory.
        EXPECT_EQ(main_->LinkCheckLimit, 15);
    }
}

TEST_F(FmainRefresh, FactoryDefaultWhileNotConnectedAsksToConnectFirst) {
    TfmInformation info(nullptr);
    fmInformation = &info;
    bool confirmation = false;
    main_->ShowFactoryDialog = [&] { confirmation = true; };
    // English is chosen so the message can be compared with its literal text.
    Language(2);
    C<TMenuItem>("FactoryDefault")->Click();
    // While not connected, the confirmation is not asked for; the information window opens with
    // the message instead.
    EXPECT_FALSE(confirmation);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0], &info);
    EXPECT_EQ(info.lbMessage->Caption(), "You Must Connect First !!");
    // Once connected, the same item goes straight to the confirmation.
    main_->Connected = true;
    C<TMenuItem>("FactoryDefault")->Click();
    EXPECT_TRUE(confirmation);
    fmInformation = nullptr;
}

TEST_F(FmainRefresh, StoreAndRecallOpenTheirListsWithTheirTitles) {
    TfmStorePreset store(nullptr);
    TfmRecallPreset recall(nullptr);
    // The window reaches these dialogs through globals, so they are pointed at the local ones and
    // cleared before the locals go away.
    fmStorePreset = &store;
    fmRecallPreset = &recall;
    C<TControl>("bStore")->Click();
    C<TControl>("bRecall")->Click();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[0], &store);
    EXPECT_EQ(shown_[1], &recall);
    EXPECT_EQ(store.lPresetSelect->Caption(), "Store Preset");
    EXPECT_EQ(recall.lPresetSelect->Caption(), "Recall Preset");
    fmStorePreset = nullptr;
    fmRecallPreset = nullptr;
}

TEST_F(FmainRefresh, ATemplateSetsTheEffectPageAndSendsTheEffectSection) {
    Attach();
    auto* item = C<TMenuItem>("Effect3");
    // Tag 2 is checked first so the click below is known to choose that template.
    ASSERT_EQ(item->Tag(), 2);
    item->Click();
    const auto& u = *main_->UnitControl;
    const auto delay = Track("isEchoDelay");
    // Each track bar stands at the model's value clamped to its range; -9999 would mean the bar
    // was not found.
    EXPECT_EQ(delay[0], std::clamp<int>(u.GetEchoDelay(), delay[1], delay[2]));
    const auto time = Track("isRvbTime");
    EXPECT_EQ(time[0], std::clamp<int>(u.GetRvbTime(), time[1], time[2]));
    EXPECT_NE(delay[0], -9999);
    // The template's effect section is sent over the attached link.
    EXPECT_FALSE(link_.enqueued.empty());
}

TEST_F(FmainRefresh, APresetFileOpenedFromTheFileMenuShowsOnThePagesAndSavesBack) {
    const auto dir = std::filesystem::temp_directory_path() / "rv350_refresh_test";
    std::filesystem::create_directories(dir);
    const std::string in = (dir / "in.prs").string(), out = (dir / "out.prs").string();
    LUnitControl source;
    // Values chosen to show on known controls: key shift 8 reads #3, polarity 6 downs the Out4
    // phase button, and limit 33 fills both limit readouts.
    source.SetKeyShift(8);
    source.SetFbt(1, 4);
    source.SetLimit(2, 33);
    source.SetPolarity(6, 1);
    source.SetInputSelect(2);
    source.SetAgc(40);
    ASSERT_TRUE(source.SavePresetFile(in));
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    // Each queued answer is taken by the next file dialog: accepted, with this one file.
    dialogs.FileAnswers.push_back({true, {in}, 1});
    C<TMenuItem>("Open")->Click();
    EXPECT_EQ(EditText("cvdKeyShiftInC"), "#3");
    EXPECT_TRUE(Down("rzbFbtLevel4InB"));
    EXPECT_EQ(EditText("cvdLimitInC"), " 33");
    EXPECT_EQ(EditText("cvdLimitBackupInC"), " 33");
    EXPECT_TRUE(Down("rzbPhaseOut4"));
    EXPECT_TRUE(Down("rzbIn2"));
    EXPECT_TRUE(Down("rzbBackupIn2"));
    EXPECT_EQ(Text("edOut3Agc"), " -20.0dB");
    // Opening a file refreshes through the same suppressed path, which must be released
    // afterwards.
    EXPECT_FALSE(main_->SendSuppression.Active());
    dialogs.FileAnswers.push_back({true, {out}, 1});
    C<TMenuItem>("Save")->Click();
    LUnitControl back;
    EXPECT_EQ(back.LoadPresetFile(out), "");
    EXPECT_EQ(back.GetKeyShift(), 8);
    EXPECT_EQ(back.GetLimit(2), 33);
    // Removes the temporary directory with both files.
    std::filesystem::remove_all(dir);
}

// A reply handler that opened the message box modally held the link's worker until the user
// closed it: the log-out went out only then. The box now opens once the handler has returned.
TEST_F(FmainRefresh, AFailedIdentityCheckLogsOutBeforeTheMessageBoxOpens) {
    TfmInformation info(nullptr);
    fmInformation = &info;
    Attach();
    std::vector<size_t> framesWhenShown;
    main_->ShowModalForm = [&](TForm* f) {
        shown_.push_back(f);
        framesWhenShown.push_back(link_.enqueued.size());
    };
    const std::string identity = "QEXORV999 V011";
    // The handler must queue the log-out and start the disconnect timer, but must not open the box
    // while it is still running.
    main_->OnIdentityReply(1, std::vector<uint8_t>(identity.begin(), identity.end()));
    EXPECT_TRUE(shown_.empty());
    ASSERT_EQ(link_.enqueued.size(), 1u);
    EXPECT_EQ(CodeOf(link_.enqueued[0]), kCmdLogOut);
    EXPECT_TRUE(main_->tmDisconnect.Enabled());
    // Pumps events for up to 20 slices of 10 ms until the posted box opens.
    for (int i = 0; i < 20 && shown_.empty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0], &info);
    // When the box opened, the log-out frame was already queued.
    EXPECT_EQ(framesWhenShown[0], 1u);
    EXPECT_EQ(info.lbMessage->Caption(), main_->GetLanguageText("SID_INFO_ERROR_UNIT"));
    // The timer and the global are cleared so no disconnect fires after the test and no later test
    // reaches the local window.
    main_->tmDisconnect.SetEnabled(false);
    fmInformation = nullptr;
}

TEST_F(FmainRefresh, APageSwitchGivesTheSerialLinkOneFreeResendAndThePageOnViewNothing) {
    // LComm is used here because the free-resend setting is read from the serial link.
    LComm com(nullptr);  // never opened: only its resend setting is read
    main_->ComLink = &com;
    main_->LinkCheckCount = 3;
    // Clicking the page already on view gives no free resend and leaves the check count alone.
    C<TRzBmpButton>("rzbMenuGain")->Click();  // the page on view
    EXPECT_EQ(com.FreeRetries(), 0u);
    EXPECT_EQ(main_->LinkCheckCount, 3);
    // Switching to another page gives the serial link one free resend and resets the check count
    // to 0.
    C<TRzBmpButton>("rzbMenuOut3")->Click();
    EXPECT_EQ(com.FreeRetries(), 1u);
    EXPECT_EQ(main_->LinkCheckCount, 0);
    main_->ComLink = nullptr;
}

}  // namespace
