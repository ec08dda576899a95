// The main window's effect page: the echo (whose commands the window builds from the model),
// the reverb, the stereo and mono layouts, and which EQ table comes forward.

#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "controls/gdiplus/AdvTrackBar.h"
#include "platform/ui/ExtCtrls.h"
#include "ui/main/Fmain.h"
#include "ui/main/FmainLevelTexts.h"
#include "ui/main/FmainTrack.h"

void TfmMain::SendEcho() {
    SendCmd(CM_MCS_ECHO(GetDeviceAddress(), UnitControl->GetEchoPreDelay(),
                        UnitControl->GetEchoDelay(), UnitControl->GetEchoRepeat(),
                        UnitControl->GetEchoGain(), UnitControl->GetEchoDouble()),
            0);
}

void TfmMain::SendEcho2() {
    SendCmd(CM_MCS_ECHO2(GetDeviceAddress(), UnitControl->GetEchoDelay2(),
                         UnitControl->GetEchoRepeat2(), UnitControl->GetEchoStereo()),
            0);
}

void TfmMain::isEchoGainChange(TObject* Sender) {
    auto s = TrackOf(Sender);
    if (!s) return;
    struct TEchoValue {
        const char* Display;
        void (LUnitControl::*Store)(uint16_t);
        std::string (*Text)(int);
    };
    static const TEchoValue kValues[4] = {
        {"cvdEchoRepeat", &LUnitControl::StoreEchoRepeat, FormatPercentText},
        {"cvdEchoDouble", &LUnitControl::StoreEchoDouble, FormatPercentText},
        {"cvdEchoGain", &LUnitControl::StoreEchoGain, FormatLimitText},
        {"cvdEchoRepeat2", &LUnitControl::StoreEchoRepeat2, FormatPercentText},
    };
    const int tag = s->Tag();
    if (tag < 0 || tag > 3) return;
    auto* d = FindComponent<TControl>(kValues[tag].Display);
    if (!d) return;
    (UnitControl.get()->*kValues[tag].Store)(static_cast<uint16_t>(s->Position()));
    d->SetText(kValues[tag].Text(s->Position()));
    if (IsSendSuppressed()) return;
    if (tag == 3)
        SendEcho2();
    else
        SendEcho();
}

void TfmMain::isEchoDelayChange(TObject* Sender) {
    auto s = TrackOf(Sender);
    if (!s) return;
    const bool second = s->Tag() == 1;
    auto* d = FindComponent<TControl>(second ? "cvdEchoDelay2" : "cvdEchoDelay");
    if (!d) return;
    const auto p = static_cast<uint16_t>(s->Position());
    if (second)
        UnitControl->StoreEchoDelay2(p);
    else
        UnitControl->StoreEchoDelay(p);
    d->SetText(FormatMsText(p));
    // The model follows a held slider; the unit gets the value on release.
    if (IsSendSuppressed() || SliderHeld(Sender)) return;
    if (second)
        SendEcho2();
    else
        SendEcho();
}

void TfmMain::isEchoPreDelayChange(TObject* Sender) {
    auto s = TrackOf(Sender);
    if (!s) return;
    auto* d = FindComponent<TControl>("cvdEchoPreDelay");
    if (!d) return;
    UnitControl->StoreEchoPreDelay(static_cast<uint16_t>(s->Position()));
    d->SetText(FormatMsText(s->Position()));
    if (IsSendSuppressed() || SliderHeld(Sender)) return;
    SendEcho();
}

namespace {

// A slider group laid over the given columns: its backing fills it, the slider stays centred and
// the title and readout keep their margins from the group's sides.
void FitEchoColumn(TControl* group, int left, int width) {
    auto* box = dynamic_cast<TWinControl*>(group);
    if (!box) return;
    const int was = box->Width();
    box->SetBounds(left, box->Top(), width, box->Height());
    for (int i = 0; i < box->ControlCount(); ++i) {
        TControl* c = box->Controls(i);
        if (dynamic_cast<TAdvTrackBar*>(c)) {
            c->SetLeft((width - c->Width()) / 2);
        } else if (auto* backing = dynamic_cast<TImage*>(c)) {
            // The backing's picture is made for the stereo column; drawn at its own size in a
            // wider column, its title strip would end halfway under the title.
            backing->SetStretch(true);
            backing->SetWidth(width);
        } else {
            const int margin = c->Left();
            const int right = was - c->Left() - c->Width();
            c->SetWidth(width - margin - right);
        }
    }
}

}  // namespace

void TfmMain::ApplyEchoLayout(int stereo) {
    // The four columns of the two delay lines, as the window description lays them out for
    // stereo: repeat, delay, right repeat, right delay, side by side on the page's grid.
    static const char* const kColumns[4] = {"rzgEchoRepeat", "rzgEchoDelay", "rzgEchoRepeat2",
                                            "rzgEchoDelay2"};
    TControl* cols[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!(cols[i] = FindComponent<TControl>(kColumns[i]))) return;
    if (!echoColumnsKnown_) {
        for (int i = 0; i < 4; ++i) echoColumns_[i] = {cols[i]->Left(), cols[i]->Width()};
        echoColumnsKnown_ = true;
    }
    auto caption = [this](const char* name, const char* key) {
        if (auto* c = FindComponent<TControl>(name)) c->SetText(GetLanguageText(key));
    };
    caption("lbEchoDelay", stereo ? "SID_OUT5_DELAY_STEREO" : "SID_OUT5_DELAY_MONO");
    caption("lbEchoRepeat", stereo ? "SID_OUT5_REPEAT_STEREO" : "SID_OUT5_REPEAT_MONO");
    if (stereo) {
        for (int i = 0; i < 4; ++i) {
            FitEchoColumn(cols[i], echoColumns_[i].first, echoColumns_[i].second);
            cols[i]->SetVisible(true);
        }
        return;
    }
    // Mono has one delay line: its repeat and delay each take two of the four columns, so the
    // row keeps its grid with neither a hole nor a column over another.
    cols[2]->SetVisible(false);
    cols[3]->SetVisible(false);
    for (int i = 0; i < 2; ++i) {
        const int left = echoColumns_[2 * i].first;
        const int right = echoColumns_[2 * i + 1].first + echoColumns_[2 * i + 1].second;
        FitEchoColumn(cols[i], left, right - left);
        cols[i]->SetVisible(true);
    }
}

void TfmMain::rzbEchoStereoClick(TObject* Sender) {
    auto* b = dynamic_cast<TComponent*>(Sender);
    if (!b) return;
    const int t = b->Tag();
    UnitControl->StoreEchoStereo(static_cast<uint16_t>(t));
    {
        // The sliders start over from the mode's defaults; only the mode itself is sent.
        LSuppressSend quiet(SendSuppression);
        const int delay = t ? 178 : 200;
        const std::pair<const char*, int> kReset[] = {{"isEchoRepeat", 60},
                                                      {"isEchoRepeat2", 60},
                                                      {"isEchoDelay", delay},
                                                      {"isEchoDelay2", delay}};
        for (const auto& [name, value] : kReset)
            if (auto s = FindTrack(*this, name)) s->SetPosition(value);
        ApplyEchoLayout(t);
    }
    SendCmd(CM_MCS_CMD(GetDeviceAddress(), kCmdEchoStereo, static_cast<uint32_t>(t)), 1);
}

void TfmMain::rzbEchoType1Click(TObject* Sender) {
    auto* b = dynamic_cast<TComponent*>(Sender);
    if (!b) return;
    UnitControl->StoreEchoType(static_cast<uint16_t>(b->Tag()));
    SendCmd(CM_MCS_CMD(GetDeviceAddress(), kCmdEchoType, static_cast<uint32_t>(b->Tag())), 1);
}

void TfmMain::isRvbPreDelayChange(TObject* Sender) {
    auto s = TrackOf(Sender);
    if (!s) return;
    const int p = s->Position();
    switch (s->Tag()) {
        case 0: {
            auto* d = FindComponent<TControl>("cvdRvbPreDelay");
            if (!d) return;
            d->SetText(FormatMsText(p));
            if (SliderHeld(Sender)) return;
            UnitControl->SetRvbPreDelay(static_cast<uint16_t>(p));
            break;
        }
        case 1: {
            auto* d = FindComponent<TControl>("cvdRvbTime");
            if (!d) return;
            UnitControl->SetRvbTime(static_cast<uint16_t>(p));
            d->SetText(FormatReverbTimeText(p));
            break;
        }
        case 2:
            EffectVolumeChange(Sender);
            break;
        case 5: {
            auto* d = FindComponent<TControl>("cvdRvbGain");
            if (!d) return;
            UnitControl->SetRvbGain(static_cast<uint16_t>(p));
            char text[16];
            std::snprintf(text, sizeof text, "%2d", p);
            d->SetText(text);
            break;
        }
        default:
            break;
    }
}

void TfmMain::isRvbStereoChange(TObject* Sender) {
    auto s = TrackOf(Sender);
    if (!s) return;
    const auto p = static_cast<uint16_t>(s->Position());
    switch (s->Tag()) {
        case 0:
            if (auto* d = FindComponent<TControl>("cvdRvbExciter")) {
                UnitControl->SetRvbExciter(p);
                d->SetText(FormatLimitText(p));
            }
            break;
        case 1:
            if (auto* d = FindComponent<TControl>("cvdRvbReflect")) {
                UnitControl->SetRvbReflect(p);
                d->SetText(FormatLimitText(p));
            }
            break;
        case 2:
            if (auto* d = FindComponent<TControl>("cvdRvbStereo")) {
                UnitControl->SetRvbStereo(p);
                d->SetText(FormatLimitText(p) + " ms");
            }
            break;
        default:
            break;
    }
}

void TfmMain::ShowEffectEqPage(int page) {
    auto* echo = FindComponent<TRzBmpButton>("rzbEqSelEcho");
    auto* rvb = FindComponent<TRzBmpButton>("rzbEqSelRvb");
    if (!echo || !rvb) return;
    auto front = [this](const char* name) {
        if (auto* c = FindComponent<TControl>(name)) c->BringToFront();
    };
    if (page == 0 && !echo->Down()) {
        echo->SetDown(true);
        front("rzgEqOut5");
    } else if (page == 1 && !rvb->Down()) {
        rvb->SetDown(true);
        front("rzgEqOut6");
    } else {
        return;
    }
    rvb->BringToFront();
    echo->BringToFront();
}

void TfmMain::rzbEqSelEchoClick(TObject* Sender) {
    auto* b = dynamic_cast<TRzBmpButton*>(Sender);
    if (!b) return;
    // The pair may all be up, yet one of the two tables always shows: a click on the lit
    // button keeps it lit, so the selector always names the table in front.
    if (!b->Down()) b->SetDown(true);
    if (auto* g = FindComponent<TControl>(b->Tag() == 0 ? "rzgEqOut5" : "rzgEqOut6"))
        g->BringToFront();
    for (const char* name : {"rzbEqSelEcho", "rzbEqSelRvb"})
        if (auto* c = FindComponent<TControl>(name)) c->BringToFront();
    if (b->CanFocus()) b->SetFocus();
}

void TfmMain::isEchoGainEnter(TObject*) { ShowEffectEqPage(0); }
void TfmMain::isRvbGainEnter(TObject*) { ShowEffectEqPage(1); }

// ---- the sliders that send on release ----

void TfmMain::isEchoDelayKeyDown(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyDown(Sender, &TfmMain::isEchoDelayChange);
}
void TfmMain::isEchoDelayKeyUp(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyUp(Sender, &TfmMain::isEchoDelayChange);
}
void TfmMain::isEchoDelayMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseDown(Sender);
}
void TfmMain::isEchoDelayMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseUp(Sender, &TfmMain::isEchoDelayChange);
}
void TfmMain::isEchoPreDelayKeyDown(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyDown(Sender, &TfmMain::isEchoPreDelayChange);
}
void TfmMain::isEchoPreDelayKeyUp(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyUp(Sender, &TfmMain::isEchoPreDelayChange);
}
void TfmMain::isEchoPreDelayMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseDown(Sender);
}
void TfmMain::isEchoPreDelayMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseUp(Sender, &TfmMain::isEchoPreDelayChange);
}
void TfmMain::isRvbPreDelayKeyDown(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyDown(Sender, &TfmMain::isRvbPreDelayChange);
}
void TfmMain::isRvbPreDelayKeyUp(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyUp(Sender, &TfmMain::isRvbPreDelayChange);
}
void TfmMain::isRvbPreDelayMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseDown(Sender);
}
void TfmMain::isRvbPreDelayMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseUp(Sender, &TfmMain::isRvbPreDelayChange);
}
// The exciter sends every step anyway; its release sends the last value once more.
void TfmMain::isRvbExciterKeyDown(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyDown(Sender, &TfmMain::isRvbStereoChange);
}
void TfmMain::isRvbExciterKeyUp(TObject* Sender, uint16_t&, TShiftState) {
    SliderKeyUp(Sender, &TfmMain::isRvbStereoChange);
}
void TfmMain::isRvbExciterMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseDown(Sender);
}
void TfmMain::isRvbExciterMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) {
    SliderMouseUp(Sender, &TfmMain::isRvbStereoChange);
}
