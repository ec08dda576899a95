// Puts the current language's texts on the main window, and the language menu that changes it.
// Fixed captions come from one table of control names and keys; the captions that follow a
// state (link, working status, mic link, toggles) are chosen by that state, which is only read.

#include <string>
#include <utility>
#include <vector>

#include "controls/framed/RzBmpBtn.h"
#include "controls/framed/VrButtons.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ToolkitLanguage.h"
#include "ui/main/Fmain.h"
#include "widgets/MyPEQGain.h"

namespace {

// A component name paired with the language key for its caption; both point at string literals, so
// the entry owns nothing.
struct TCaptionKey {
    const char* Name;
    const char* Key;
};

// Controls and menu items whose caption is the text of one key whatever the state.
std::vector<TCaptionKey> FixedCaptions() {
    // Each entry pairs the component name that SetCaptionOf looks up with the language key whose
    // text becomes its caption. Several names share one key, such as "lbMicVol" and
    // "lbMicVolExtra", which both take SID_VOL_MIC_ALL.
    std::vector<TCaptionKey> t = {
        {"File", "SID_FILE"},
        {"Open", "SID_OPEN"},
        {"Save", "SID_SAVE"},
        {"Upload", "SID_UPLOAD"},
        {"Download", "SID_DOWNLOAD"},
        {"Exit", "SID_EXIT"},
        {"Link", "SID_CONNECT"},
        {"NetworkSetup", "SID_SET_NETWORK"},
        {"ConnectHelp", "SID_CONNECT_HELP"},
        {"Action", "SID_LOCK"},
        {"LockSetup", "SID_LOCK_SETUP"},
        {"WorkingStatus", "SID_WORK_STATUS"},
        {"Memorize", "SID_MEMORIZE"},
        {"Forget", "SID_FORGET"},
        {"U01", "SID_U01"},
        {"WorkingStatusHelp", "SID_WORK_STATUS_HELP"},
        {"Template", "SID_TEMPLATE"},
        {"Effect1", "SID_MIC_EFF_EFFECT1"},
        {"Effect2", "SID_MIC_EFF_EFFECT2"},
        {"Effect3", "SID_MIC_EFF_EFFECT3"},
        {"Effect4", "SID_MIC_EFF_EFFECT4"},
        {"Effect5", "SID_MIC_EFF_EFFECT5"},
        {"Effect6", "SID_MIC_EFF_EFFECT6"},
        {"LanguageSel", "SID_LANGUAGE"},
        {"ChineseSimplified", "SID_CHINESE_SIMPLIFIED"},
        {"ChineseTraditional", "SID_CHINESE_TRODITIONAL"},
        {"English", "SID_ENGLISH"},
        {"Help", "SID_HELP"},
        {"InfraredCode", "SID_INFRARED_CODE"},
        {"Rs232Code", "SID_RS232_CODE"},
        {"FactoryDefault", "SID_RETRUN_FACTORY"},
        {"Block", "SID_BLOCK"},
        {"About", "SID_ABOUT"},
        // Page buttons.
        {"rzbMenuGain", "SID_PANEL_GAIN"},
        {"rzbMenuInA", "SID_PANEL_MIC"},
        {"rzbMenuInC", "SID_PANEL_MUSIC"},
        {"rzbMenuOut1", "SID_PANEL_MAIN"},
        {"rzbMenuOut2", "SID_PANEL_CENTER"},
        {"rzbMenuOut3", "SID_PANEL_SUBWOOF"},
        {"rzbMenuOut4", "SID_PANEL_AUX"},
        {"rzbMenuOut5", "SID_PANEL_EFFECT"},
        // Preset bar.
        {"lPstNum", "SID_PST_NUM"},
        {"lPstName", "SID_PST_NAME"},
        {"bStore", "SID_BT_STORE"},
        {"bRecall", "SID_BT_RECALL"},
        {"rzbAllMute", "SID_BT_ALL_MUTE"},
        {"lbAllMute", "SID_MIC_MUSIC"},
        // Volume page.
        {"lbFftGainInA", "SID_PANEL_MIC"},
        {"lbFftGainInC", "SID_PANEL_MUSIC"},
        {"lbMicVolExtra", "SID_VOL_MIC_ALL"},
        {"lbMicVol", "SID_VOL_MIC_ALL"},
        {"lbMicVolBackup1", "SID_OUT5_GAIN"},
        {"lbMicVolBackup2", "SID_OUT5_GAIN"},
        {"lbGainBackupInC", "SID_VOL_MUSIC"},
        {"lbGainExtraInC", "SID_VOL_MUSIC"},
        {"lbGainBackupOut1", "SID_VOL_MAIN"},
        {"lbGainBackupOut2", "SID_VOL_CENTER"},
        {"lbGainBackupOut3", "SID_VOL_SUBWOOF"},
        {"lbGainBackupOut4", "SID_VOL_AUX"},
        {"lbGainExtraOut5", "SID_VOL_EFFECT"},
        {"lbGainBackupOut5", "SID_VOL_EFFECT"},
        {"lbMicLimit", "SID_MIC_LIMIT"},
        {"lbMicLimitBackup1", "SID_MIC_LIMIT"},
        {"lbMicLimitBackup2", "SID_MIC_LIMIT"},
        {"lbLimitBackupInC", "SID_MUSIC_LIMIT"},
        {"lbLimitBackupOut5", "SID_OUT5_LIMIT"},
        {"rzbGainMuteBackupOut1", "SID_OUT1_MUTE"},
        {"rzbGainMuteBackupOut1R", "SID_OUT1R_MUTE"},
        {"rzbGainMuteBackupOut2", "SID_OUT2_MUTE"},
        {"rzbGainMuteBackupOut3", "SID_OUT3_MUTE"},
        {"rzbGainMuteBackupOut4", "SID_OUT4_MUTE"},
        {"rzbGainMuteBackupOut4R", "SID_OUT4R_MUTE"},
        {"lbBackupInSelect", "SID_MUSIC_SEL"},
        {"lbBackupInSelectDigital", "SID_MUSIC_SEL_DIGITAL"},
        {"rzbBackupIn0", "SID_MUSIC_SEL0"},
        {"rzbBackupIn3", "SID_MUSIC_SEL4"},
        {"rzbBackupIn4", "SID_MUSIC_SEL5"},
        {"vrbFftGainMicA", "SID_VOL_MICA"},
        {"vrbFftGainMicB", "SID_VOL_MICB"},
        {"vrbFftGainEcho", "SID_ECHO_CURVE"},
        {"vrbFftGainReverb", "SID_RVB_CURVE"},
        // Music page.
        {"lbKeyShiftInC", "SID_MUSIC_KEYSHIFT"},
        {"lbFftChannelInC", "SID_PANEL_MUSIC"},
        {"lbGateInC", "SID_MUSIC_GATE"},
        {"lbBBE", "SID_MUSIC_BBE"},
        {"rzsBBESetup", "SID_MUSIC_BBE_SETUP"},
        {"lbGainInC", "SID_MUSIC_LEVEL"},
        {"lbLimitInC", "SID_MUSIC_LIMIT"},
        {"lbLowCutInC", "SID_MUSIC_HPF"},
        {"lbLowCutSlopInC", "SID_MUSIC_HPSLOP"},
        {"rzbLowCutBypassInC", "SID_MUSIC_HPBYPASS"},
        {"lbEqInC", "SID_MUSIC_PEQ"},
        {"lbEqParamInC", "SID_MUSIC_PARAM"},
        {"lbEqFreqInC", "SID_MUSIC_PEQFREQ"},
        {"lbEqBwInC", "SID_MUSIC_PEQBW"},
        {"lbEqGainInC", "SID_MUSIC_PEQGAIN"},
        {"lbInSelect", "SID_MUSIC_SEL"},
        {"lbInSelectDigital", "SID_MUSIC_SEL_DIGITAL"},
        {"rzbIn0", "SID_MUSIC_SEL0"},
        {"rzbIn3", "SID_MUSIC_SEL4"},
        {"rzbIn4", "SID_MUSIC_SEL5"},
        // Subwoofer page.
        {"lbFftChannelOut3", "SID_PANEL_SUBWOOF"},
        {"lbEqOut3", "SID_OUT3_PEQ"},
        {"lbEqFreqNameOut3", "SID_OUT3_PEQFREQ"},
        {"lbEqBwNameOut3", "SID_OUT3_PEQBW"},
        {"lbEqGainNameOut3", "SID_OUT3_PEQGAIN"},
        {"lbGainOut3", "SID_VOL_SUBWOOF"},
        {"rzbGainMuteOut3", "SID_OUT3_MUTE"},
        {"lbMicBalOut3", "SID_OUT1_BAL_MIC"},
        {"lbMusicBalOut3", "SID_OUT1_BAL_MUSIC"},
        {"lbEchoBalOut3", "SID_OUT1_BAL_ECHO"},
        {"lbRvbBalOut3", "SID_OUT1_BAL_RVB"},
        {"lbDelayOut3", "SID_OUT3_DELAY"},
        {"lbCompOut3", "SID_OUT3_COMP"},
        {"rzbCompOut3", "SID_OUT3_COMP_BN"},
        {"lbAgcOut3", "SID_OUT3_AGC"},
        {"lbLowCutOut3", "SID_OUT3_HPF"},
        {"lbLowCutSlopOut3", "SID_OUT3_HPSLOP"},
        {"rzbLowCutBypassOut3", "SID_OUT3_LPBYPASS"},
        {"lbHighCutOut3", "SID_OUT3_LPF"},
        {"lbHighCutSlopOut3", "SID_OUT3_LPSLOP"},
        // Effect page.
        {"rzbEqSelEcho", "SID_ECHO_EQ"},
        {"rzbEqSelRvb", "SID_RVB_EQ"},
        {"lbFftChannelOut5", "SID_ECHO"},
        {"lbFftParamOut5", "SID_EFFECT_PARAM"},
        {"vrbEqResetOut5", "SID_RESET_EQ"},
        {"lbGainOut5", "SID_OUT5_GAIN"},
        {"lbLimitOut5", "SID_OUT5_LIMIT"},
        {"lbEchoGain", "SID_OUT5_ECHO"},
        {"lbEchoStyle", "SID_OUT5_ECHO_MODE"},
        {"rzbEchoType1", "SID_OUT5_ECHO_TYPE1"},
        {"rzbEchoType2", "SID_OUT5_ECHO_TYPE2"},
        {"rzbEchoMono", "SID_OUT5_ECHO_MONO"},
        {"rzbEchoStereo", "SID_OUT5_ECHO_STEREO"},
        {"lbEchoRepeat2", "SID_OUT5_REPEAT2"},
        {"lbEchoDelay2", "SID_OUT5_DELAY2"},
        {"lbEchoDouble", "SID_OUT5_DOUBLE"},
        {"lbEchoPreDelay", "SID_OUT5_PREDELAY"},
        {"lbRvbGain", "SID_OUT5_RVB"},
        {"lbRvbTime", "SID_OUT5_TIME"},
        {"lbRvbPreDelay", "SID_OUT5_PREDLY"},
        {"lbRvbExciter", "SID_OUT5_EXCITER"},
        {"lbRvbStereo", "SID_OUT5_STEREO"},
        {"lbRvbReflect", "SID_OUT5_REFLECT"},
        {"vrbEqShowAllOut5", "SID_SHOW_ALL_EQ"},
        {"lbFftChannelOut6", "SID_RVB"},
        {"lbFftParamOut6", "SID_EFFECT_PARAM"},
        {"vrbEqResetOut6", "SID_RESET_EQ"},
        {"vrbEqShowAllOut6", "SID_SHOW_ALL_EQ"},
        // Buttons floating over the pages.
        {"vrbMicA", "SID_VOL_MICA"},
        {"vrbMicB", "SID_VOL_MICB"},
        {"vrbMicAB", "SID_VOL_MICAB"},
        {"vrbHiModeAuto", "SID_HI_MODE_AUTO"},
        {"vrbHiModeManual", "SID_HI_MODE_MANUAL"},
        {"vrbHiModeDance", "SID_HI_MODE_DANCE"},
        {"vrbHiModeVoice", "SID_HI_MODE_VOICE"},
        {"vrbMicEqBypass", "SID_OUT_MIC_EQ_BYPASS"},
    };
    // The effect page's two band tables share their heading keys.
    static const char* const kEffectHeads[8] = {
        "lbEqOut5", "lbEqFreqNameOut5", "lbEqBwNameOut5", "lbEqGainNameOut5",
        "lbEqOut6", "lbEqFreqNameOut6", "lbEqBwNameOut6", "lbEqGainNameOut6"};
    // Only the OUT5 keys exist for these headings, so the effect table and the reverb table (Out6)
    // both read them.
    static const char* const kEffectKeys[4] = {"SID_OUT5_PEQ", "SID_OUT5_PEQFREQ", "SID_OUT5_PEQBW",
                                               "SID_OUT5_PEQGAIN"};
    // The index modulo 4 maps both groups of four headings onto the same keys; for example, i = 5
    // gives "lbEqFreqNameOut6" and kEffectKeys[1], "SID_OUT5_PEQFREQ".
    for (int i = 0; i < 8; ++i) t.push_back({kEffectHeads[i], kEffectKeys[i % 4]});
    // The vector is built anew on each call; BuiltCaptions calls it once, and ApplyLanguage keeps
    // that result in a static.
    return t;
}

// Name and key pairs built from a channel suffix or digit, kept alive for the table's pointers.
struct TBuiltCaptions {
    // The pairs own their strings, unlike TCaptionKey, because these names and keys are put
    // together at run time and have no literal to point at.
    std::vector<std::pair<std::string, std::string>> Pairs;
    // Takes its arguments by value and moves them in, so a temporary built by concatenation is not
    // copied a second time.
    void Add(std::string name, std::string key) {
        Pairs.emplace_back(std::move(name), std::move(key));
    }
};

// The generated pairs come first, in this order: the curve controls of seven pages, the two mic
// pages, mic B's extras and outputs 1, 2 and 4. The fixed table is appended last. ApplyLanguage
// walks them in this same order.
TBuiltCaptions BuiltCaptions() {
    TBuiltCaptions b;
    // The four curve-page controls of the seven channel pages.
    for (const char* x : {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4"}) {
        // For x = "Out3" this gives "lbFftParamOut3", which takes SID_PARAM; every channel shares
        // one key per control.
        b.Add(std::string("lbFftParam") + x, "SID_PARAM");
        b.Add(std::string("vrbEqReset") + x, "SID_RESET_EQ");
        b.Add(std::string("vrbEqBypass") + x, "SID_BYPASS_EQ");
        b.Add(std::string("vrbEqShowAll") + x, "SID_SHOW_ALL_EQ");
    }
    // Both microphone pages carry the same keys.
    for (const char* x : {"InA", "InB"}) {
        // The suffix is held in a std::string so that each "lb..." + s concatenation works on a
        // string and not on two raw pointers.
        const std::string s(x);
        b.Add("lbFbt" + s, "SID_MIC_FBQ");
        b.Add("lbLowCutFreq" + s, "SID_MIC_HPF");
        b.Add("lbEqParam" + s, "SID_MIC_PARAM");
        b.Add("lbEq" + s, "SID_MIC_PEQ");
        b.Add("lbLowCutSlop" + s, "SID_MIC_HPSLOP");
        b.Add("rzbLowCutBypass" + s, "SID_MIC_HPBYPASS");
        b.Add("lbEqFreq" + s, "SID_MIC_PEQFREQ");
        b.Add("lbEqBw" + s, "SID_MIC_PEQBW");
        b.Add("lbEqGain" + s, "SID_MIC_PEQGAIN");
        // Levels 0 to 6 give seven buttons per mic page; for example, "rzbFbtLevel3InB" takes
        // "SID_MIC_FBT3".
        for (int level = 0; level <= 6; ++level)
            b.Add("rzbFbtLevel" + std::to_string(level) + s, "SID_MIC_FBT" + std::to_string(level));
        b.Add("lbGate" + s, "SID_MIC_GATE");
        b.Add("lbExciter" + s, "SID_MIC_EXCITER");
        b.Add("rzsExciterSetup" + s, "SID_MIC_EXCITER_SETUP");
    }
    // Only mic B has a fixed title and level label here; mic A's two labels depend on the mic link
    // and the A/B button, so ApplyLanguage sets them.
    b.Add("lbFftChannelInB", "SID_PANEL_MICB");
    b.Add("lbGainInB", "SID_MICB_LEVEL");
    // Left/right, center and aux outputs: their own keys, but the left/right balance keys.
    struct TOut {
        // N is the output number that goes into both the control names and the keys; Title and
        // Level are that output's own panel and volume keys.
        int N;
        const char* Title;
        const char* Level;
    };
    // Output 3 is not in this list, because its captions (the subwoofer page) are in the fixed
    // table with their own delay and high-cut controls.
    for (const TOut& o :
         {TOut{1, "SID_PANEL_MAIN", "SID_VOL_MAIN"}, TOut{2, "SID_PANEL_CENTER", "SID_VOL_CENTER"},
          TOut{4, "SID_PANEL_AUX", "SID_VOL_AUX"}}) {
        const std::string n = std::to_string(o.N);
        // For N = 4, k is "SID_OUT4_", and most keys below are that prefix plus a suffix, such as
        // "SID_OUT4_PEQBW".
        const std::string k = "SID_OUT" + n + "_";
        b.Add("lbFftChannelOut" + n, o.Title);
        b.Add("lbEqOut" + n, k + "PEQ");
        b.Add("lbEqFreqOut" + n, k + "PEQFREQ");
        b.Add("lbEqBwOut" + n, k + "PEQBW");
        b.Add("lbEqParamOut" + n, k + "PARAM");
        b.Add("lbEqGainOut" + n, k + "PEQGAIN");
        b.Add("lbGainOut" + n, o.Level);
        b.Add("rzbGainMuteOut" + n, k + "MUTE");
        // The four balance labels of every output in this loop read the output 1 balance keys, not
        // keys of their own.
        b.Add("lbMicBalOut" + n, "SID_OUT1_BAL_MIC");
        b.Add("lbMusicBalOut" + n, "SID_OUT1_BAL_MUSIC");
        b.Add("lbEchoBalOut" + n, "SID_OUT1_BAL_ECHO");
        b.Add("lbRvbBalOut" + n, "SID_OUT1_BAL_RVB");
        b.Add("lbCompOut" + n, k + "COMP");
        b.Add("rzbCompOut" + n, k + "COMP_BN");
        // Output 2 (centre) has one delay and no right-hand mute, while outputs 1 and 4 have a
        // right mute and separate left and right delays.
        if (o.N == 2) {
            b.Add("lbDelayOut2", "SID_OUT2_DELAY");
        } else {
            // Dropping k's trailing underscore gives, for N = 1, "SID_OUT1" + "R_MUTE" =
            // "SID_OUT1R_MUTE" for the button "rzbGainMuteOut1R".
            b.Add("rzbGainMuteOut" + n + "R", k.substr(0, k.size() - 1) + "R_MUTE");
            b.Add("lbLDelayOut" + n, k + "L_DELAY");
            b.Add("lbRDelayOut" + n, k + "R_DELAY");
        }
    }
    // The fixed pairs are copied in as strings, so the result does not depend on the temporary
    // vector that FixedCaptions returns.
    for (const TCaptionKey& f : FixedCaptions()) b.Add(f.Name, f.Key);
    return b;
}

}  // namespace

// A name that finds no component, or finds one that is neither a menu item nor a control, is
// skipped without notice, since dynamic_cast of a null pointer gives null. Table entries for
// controls the window lacks therefore do no harm.
void TfmMain::SetCaptionOf(const std::string& name, const std::string& text) {
    TComponent* c = FindComponent(name);
    // The menu item test comes first, so a component that is a TMenuItem always takes the menu
    // item caption path.
    if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        item->SetCaption(text);
    } else if (auto* control = dynamic_cast<TControl*>(c)) {
        control->SetCaption(text);
    }
}

// The button's current Down state picks onKey or offKey; only the caption changes, never the
// state. A missing button is skipped.
void TfmMain::SetToggleCaption(const std::string& name, const char* onKey, const char* offKey) {
    auto* button = FindComponent<TRzBmpButton>(name);
    if (button) button->SetCaption(GetLanguageText(button->Down() ? onKey : offKey));
}

// Status 0, 1 and 2 map to Memorize, Forget and U01; for example, 1 gives the SID_WORK_STATUS
// text, then " : ", then the SID_FORGET text. Any other value gives an empty string, which
// ApplyLanguage treats as "leave the label as it is".
std::string TfmMain::WorkingStatusText(int status) const {
    static const char* const kKeys[3] = {"SID_MEMORIZE", "SID_FORGET", "SID_U01"};
    if (status < 0 || status > 2) return {};
    return GetLanguageText("SID_WORK_STATUS") + " : " + GetLanguageText(kKeys[status]);
}

// The toolkit language is set first, then every table caption, then the menu hints, then the
// captions that depend on a state, and finally the band tables. Every text is looked up again on
// each call, so the Language setting at the time of the call decides them all.
void TfmMain::ApplyLanguage() {
    // The toolkit's own dialogs (the file dialogs above all) speak the same language as the
    // window; any setting without a table of its own reads the Simplified one.
    SetToolkitLanguage(Language == "English" ? "" : Language == "ChineseBIG5" ? "zh_TW" : "zh_CN");

    // The pairs are built only on the first call and reused afterwards; only the texts looked up
    // from them change with the language.
    static const TBuiltCaptions kCaptions = BuiltCaptions();
    for (const auto& [name, key] : kCaptions.Pairs) SetCaptionOf(name, GetLanguageText(key));

    // Working-status hints.
    if (auto* m = FindComponent<TMenuItem>("Memorize"))
        m->SetHint(GetLanguageText("SID_MEMORY_MEG"));
    // Each hint goes only to a component found as a TMenuItem; a missing one is skipped.
    if (auto* m = FindComponent<TMenuItem>("Forget")) m->SetHint(GetLanguageText("SID_FORGET_MEG"));
    if (auto* m = FindComponent<TMenuItem>("U01")) m->SetHint(GetLanguageText("SID_U01_MEG"));

    // Captions that follow a state, which is read and left as it is.
    SetCaptionOf("Connect", GetLanguageText(Linked ? "SID_DISCONNECT" : "SID_CONNECT"));
    // The same Linked flag decides both the Connect menu caption and the link button caption, so
    // the two always agree.
    SetCaptionOf("rzbMenuLink", GetLanguageText(Linked ? "SID_LINK" : "SID_UNLINK"));
    // UnitControl is read here with no null check, so it must already exist whenever the language
    // is applied.
    const std::string status = WorkingStatusText(UnitControl->GetWorkingStatus());
    // An empty status (a value outside 0 to 2) leaves the label's old text in place.
    if (!status.empty() && lbWorkingStatus) lbWorkingStatus->SetCaption(status);
    // Any non-zero mic link word means the mics are edited together, as the refresh reads it.
    SetCaptionOf(
        "lbFftChannelInA",
        GetLanguageText(UnitControl->GetMicLink() != 0 ? "SID_PANEL_MIC" : "SID_PANEL_MICA"));
    // A missing vrbMicAB button counts as inactive, so the label falls back to mic A's own level
    // key.
    auto* micAB = FindComponent<TVrPowerButton>("vrbMicAB");
    SetCaptionOf("lbGainInA",
                 GetLanguageText(micAB && micAB->Active() ? "SID_MIC_LEVEL" : "SID_MICA_LEVEL"));
    // Each toggle keeps its pressed state; only the ON or OFF wording follows the current
    // language.
    SetToggleCaption("rzbInvInA", "SID_MIC_INV_ON", "SID_MIC_INV_OFF");
    SetToggleCaption("rzbInvInB", "SID_MIC_INV_ON", "SID_MIC_INV_OFF");
    SetToggleCaption("rzbGateInA", "SID_MIC_GATE_ON", "SID_MIC_GATE_OFF");
    SetToggleCaption("rzbGateInB", "SID_MIC_GATE_ON", "SID_MIC_GATE_OFF");
    SetToggleCaption("rzbGateInC", "SID_MUSIC_GATE_ON", "SID_MUSIC_GATE_OFF");
    // For n = 2 the button "rzbPhaseOut2" takes SID_OUT2_INV_ON or SID_OUT2_INV_OFF.
    for (int n = 1; n <= 4; ++n) {
        const std::string k = "SID_OUT" + std::to_string(n);
        // The c_str pointers come from temporaries that live until the end of the full expression,
        // which covers the whole call.
        SetToggleCaption("rzbPhaseOut" + std::to_string(n), (k + "_INV_ON").c_str(),
                         (k + "_INV_OFF").c_str());
    }
    // A missing stereo button is read as mono, so both echo labels then take their MONO keys.
    auto* stereo = FindComponent<TRzBmpButton>("rzbEchoStereo");
    const bool isStereo = stereo && stereo->Down();
    SetCaptionOf("lbEchoRepeat",
                 GetLanguageText(isStereo ? "SID_OUT5_REPEAT_STEREO" : "SID_OUT5_REPEAT_MONO"));
    SetCaptionOf("lbEchoDelay",
                 GetLanguageText(isStereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO"));

    // The band tables' type names and bypass text, all nine.
    for (const char* name : kPeqTables) {
        // Names in the list that find no TMyPEQGain are skipped.
        auto* peq = FindComponent<TMyPEQGain>(name);
        if (!peq) continue;
        // Type indexes 0 to 4 give five type names, each from SID_EQ_TYPE plus its digit.
        for (int i = 0; i <= 4; ++i)
            peq->SetEqTypeString(GetLanguageText("SID_EQ_TYPE" + std::to_string(i)), i);
        peq->SetBypassString(GetLanguageText("SID_EQ_BYPASS"));
        // ChangeLanguage runs only after all five type names and the bypass text for this table
        // are in place.
        peq->ChangeLanguage();
    }
}

// The same nine names serve ApplyLanguage, which sets their texts, and the language menu handler,
// which repaints them.
const char* const TfmMain::kPeqTables[9] = {"peqPeqInA",  "peqPeqInB",  "peqPeqInC",
                                            "peqPeqOut1", "peqPeqOut2", "peqPeqOut3",
                                            "peqPeqOut4", "peqPeqOut5", "peqPeqOut6"};

// The three language menu items share this handler, and each item's Tag selects the setting: 0 is
// ChineseGB, 1 is ChineseBIG5 and 2 is English.
void TfmMain::ChineseSimplifiedClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    static const char* const kSettings[3] = {"ChineseGB", "ChineseBIG5", "English"};
    TMenuItem* const items[3] = {ChineseSimplified, ChineseTraditional, English};
    const int tag = item->Tag();
    // A Tag outside 0 to 2 returns before Language is touched.
    if (tag < 0 || tag > 2) return;
    Language = kSettings[tag];
    // Language is already assigned at this point. A click on the item that is already checked
    // returns here without applying the texts again.
    if (items[tag] && items[tag]->Checked()) return;
    // Exactly the clicked item ends up checked and the other two are cleared; a null item is
    // skipped.
    for (int i = 0; i < 3; ++i)
        if (items[i]) items[i]->SetChecked(i == tag);
    // The check marks are set before the texts change.
    ApplyLanguage();
    // All nine band tables are repainted, so none keeps the old language on screen.
    for (const char* name : kPeqTables)
        if (auto* peq = FindComponent<TControl>(name)) peq->Invalidate();
}
