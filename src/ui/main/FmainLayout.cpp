// The main window's layout for any size. The pages are drawn for an outer size of 1118 x 712;
// a larger window grows the curve panels and views, spreads the meter scales, keeps the right
// hand controls at the right edge and centres the parameter panels. A smaller one keeps the base
// layout and scrolls. Every run computes all places from the current size alone, so growing and
// shrinking back always returns to the base layout.

#include <string>

#include "controls/framed/RzPanel.h"
#include "link/Lcomm.h"
#include "ui/main/Fmain.h"

namespace {

const char* const kScalePages[] = {"InA", "InB", "InC", "Out1", "Out2", "Out3", "Out4"};

struct TScaleMark {
    const char* Word;
    int Top;
};
const TScaleMark kScale[] = {{"lbClip", 33}, {"lb12", 56},   {"lb5", 80},
                             {"lb0", 103},   {"lbN5", 127},  {"lbN15", 151},
                             {"lbN25", 174}, {"lbN40", 198}, {"lbN60", 222}};

const char* const kCurvePanels[] = {"rzgFftGain", "rzgFftInA",  "rzgFftInB",
                                    "rzgFftInC",  "rzgFftOut1", "rzgFftOut2",
                                    "rzgFftOut3", "rzgFftOut4", "rzgFftOut5"};
const char* const kParamPanels[] = {"rzgParamGain", "rzgParamInA",  "rzgParamInB",
                                    "rzgParamInC",  "rzgParamOut1", "rzgParamOut2",
                                    "rzgParamOut3", "rzgParamOut4", "rzgParamOut5"};

// The meter scales stand between the curve view's right edge and the meter, clear of both.
constexpr int kScaleLeft = 1048;

// The volume page's three graphs, as wide as keeps each clear of the next.
constexpr int kGainViewWidth = 354;

// A value the layout leaves as it is.
constexpr int kKeep = -32768;

}  // namespace

void TfmMain::FormResize(TObject*) { LayOut(); }

void TfmMain::LayOut() {
    if (!constructed_) return;  // the description is still being read
    // A resize can keep the GUI thread long enough for the serial link to time out: let the
    // frame in flight be written again without counting as a resend.
    if (LLink* link = ComLink.load()) {
        if (auto* com = dynamic_cast<LComm*>(link)) com->SetFreeRetry(1);
        LinkCheckCount = 0;
    }
    // The pages were drawn for a client area of 1109 x 666 in a frame that made the window
    // 1118 x 712. Frames differ from desktop to desktop (a bare X server draws none), so the window
    // is counted as that client area in the design's frame: the pages then fill the client area
    // whatever the frame, instead of leaving strips of the window's background along its edges.
    const TRect client = ClientRect();
    const int w = client.Width() + kMainWindowWidth - kMainClientWidth;
    const int h = client.Height() + kMainWindowHeight - kMainClientHeight;
    SetAutoScroll(w < kMainWindowWidth || h < kMainWindowHeight);
    const int dW = w >= kMainWindowWidth ? w - kMainWindowWidth : 0;
    const int dH = h >= kMainWindowHeight ? h - kMainWindowHeight : 0;
    const int s = dH / 8;

    auto control = [this](const std::string& name) { return FindComponent<TControl>(name); };
    auto set = [&](const std::string& name, int left, int top, int width, int height) {
        if (TControl* c = control(name)) {
            if (left != kKeep) c->SetLeft(left);
            if (top != kKeep) c->SetTop(top);
            if (width != kKeep) c->SetWidth(width);
            if (height != kKeep) c->SetHeight(height);
        }
    };

    // Vertical rules. The scale labels are found by name; one missing stops the layout here.
    for (const char* page : kScalePages) {
        for (int k = 0; k < 9; ++k) {
            TControl* mark = control(std::string(kScale[k].Word) + page);
            if (!mark) return;
            mark->SetTop(kScale[k].Top + k * s);
        }
    }
    set("rzgMain", kKeep, kKeep, kKeep, 629 + dH);
    for (const char* p : kCurvePanels) set(p, kKeep, kKeep, kKeep, 260 + dH);
    for (const char* v : kPlotViews) set(v, kKeep, kKeep, kKeep, 231 + dH);
    for (const char* page : kScalePages)
        set(std::string("pbLevelBackup") + page, kKeep, kKeep, kKeep, 210 + dH);
    set("imLeftUpBase", kKeep, kKeep, kKeep, 232 + dH);
    set("imRightUpBase", kKeep, kKeep, kKeep, 232 + dH);
    set("imLeftDownBase", kKeep, 232 + dH, kKeep, kKeep);
    set("imRightDownBase", kKeep, 232 + dH, kKeep, kKeep);
    for (const char* p : kParamPanels) set(p, kKeep, 268 + dH, kKeep, kKeep);
    set("rzgPreset", kKeep, 558 + dH, kKeep, kKeep);

    // Horizontal rules.
    set("sHeadBase", kKeep, kKeep, w >= kMainWindowWidth ? w - 8 : 1110, kKeep);
    for (const char* page : kScalePages) {
        for (const TScaleMark& m : kScale) {
            TControl* mark = control(std::string(m.Word) + page);
            if (!mark) return;
            mark->SetLeft(kScaleLeft + dW);
        }
    }
    set("rzbMenuLink", 1027 + dW, kKeep, kKeep, kKeep);
    set("rzgFunction", kKeep, kKeep, 1112 + dW, kKeep);
    set("rzgMain", kKeep, kKeep, 1112 + dW, kKeep);
    for (const char* p : kCurvePanels) set(p, kKeep, kKeep, 1112 + dW, kKeep);
    for (const char* page : kScalePages) {
        const std::string sfx = page;
        set("fftDraw" + sfx, kKeep, kKeep, 1030 + dW, kKeep);
        set("pbLevelBackup" + sfx, 1070 + dW, kKeep, kKeep, kKeep);
        set("vrbEqBypass" + sfx, 772 + dW, kKeep, kKeep, kKeep);
        set("vrbEqReset" + sfx, 847 + dW, kKeep, kKeep, kKeep);
        set("vrbEqShowAll" + sfx, 923 + dW, kKeep, kKeep, kKeep);
    }
    set("vrbEqResetOut6", 906 + dW, kKeep, kKeep, kKeep);
    set("vrbEqShowAllOut6", 970 + dW, kKeep, kKeep, kKeep);
    set("imRightUpBase", 1077 + dW, kKeep, kKeep, kKeep);
    set("imRightDownBase", 1077 + dW, kKeep, kKeep, kKeep);
    set("imLeftUpBase", kKeep, kKeep, 1082 + dW, kKeep);
    set("imLeftDownBase", kKeep, kKeep, 1082 + dW, kKeep);
    set("vrbMicEqBypass", 660 + dW, kKeep, kKeep, kKeep);

    // The effect page's two half-width views.
    set("fftDrawOut5", kKeep, kKeep, 540 + dW / 2, kKeep);
    set("fftDrawOut6", 552 + dW / 2, kKeep, 540 + dW / 2, kKeep);
    set("lbFftChannelOut6", 598 + dW / 2, kKeep, kKeep, kKeep);
    set("lbFftParamOut6", 650 + dW / 2, kKeep, kKeep, kKeep);
    set("vrbEqResetOut5", 368 + dW / 2, kKeep, kKeep, kKeep);
    set("vrbEqShowAllOut5", 432 + dW / 2, kKeep, kKeep, kKeep);

    // The volume page's three views in thirds, their titles and choosers.
    const int third = dW / 3, twoThirds = 2 * dW / 3, seventh = dW / 7;
    set("fftGainInC", 23, kKeep, kGainViewWidth + third, kKeep);
    set("fftGainInA", 377 + third, kKeep, kGainViewWidth + third, kKeep);
    set("fftGainOut5", 732 + twoThirds, kKeep, kGainViewWidth + third, kKeep);
    // The slim rules under the mic and effect graphs follow them.
    set("rzgFftGainMic", 377 + third, 255 + dH, kGainViewWidth + third, kKeep);
    set("rzgFftGainEffect", 732 + twoThirds, 255 + dH, kGainViewWidth + third, kKeep);
    set("lbFftGainInC", 203 + third - seventh, kKeep, kKeep, kKeep);
    set("lbFftGainInA", 557 + twoThirds - seventh, kKeep, kKeep, kKeep);
    set("vrbFftGainMicA", 500 + twoThirds - seventh, kKeep, kKeep, kKeep);
    set("vrbFftGainMicB", 600 + twoThirds - seventh, kKeep, kKeep, kKeep);
    // The effect graph's title is centred on the same place as ever (912), between two curve
    // buttons wide enough for their texts.
    set("lbFftGainOut5", 872 + dW - seventh, kKeep, kKeep, kKeep);
    set("vrbFftGainEcho", 786 + dW - seventh, kKeep, kKeep, kKeep);
    set("vrbFftGainReverb", 956 + dW - seventh, kKeep, kKeep, kKeep);

    // Centred.
    for (const char* p : kParamPanels) set(p, 20 + dW / 2, kKeep, kKeep, kKeep);
    set("rzgPreset", 10 + dW / 2, kKeep, kKeep, kKeep);
    set("vrbHiModeAuto", 416 + dW / 2, kKeep, kKeep, kKeep);
    set("vrbHiModeManual", 476 + dW / 2, kKeep, kKeep, kKeep);
    set("vrbHiModeVoice", 536 + dW / 2, kKeep, kKeep, kKeep);
    set("vrbHiModeDance", 596 + dW / 2, kKeep, kKeep, kKeep);
    set("vrbMicA", 462 + dW / 2, kKeep, kKeep, kKeep);
    set("vrbMicB", 514 + dW / 2, kKeep, kKeep, kKeep);
    set("vrbMicAB", 567 + dW / 2, kKeep, kKeep, kKeep);
    if (w < kMainWindowWidth) {
        set("lbFftChannelOut5", 60, kKeep, kKeep, kKeep);
        set("lbFftParamOut5", 112, kKeep, kKeep, kKeep);
    }

    // Shown again whole, so the moved controls do not leave traces.
    rzgMain->SetVisible(false);
    rzgMain->SetVisible(true);
}
