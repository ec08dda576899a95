// Editing on the response-curve views with the mouse: a left press on a band marker picks the
// band, moves drag it (left and right the frequency on the view's logarithmic axis, up and down
// the gain) and a release lets go. Each move stores and sends the band at once; the curve is
// redrawn by the 1 ms timer, once per tick however many moves arrive.

#include <cmath>
#include <cstdlib>
#include <string>

#include "controls/framed/RzBmpBtn.h"
#include "link/Lscales.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "ui/main/Fmain.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/MyPEQGain.h"

namespace {

// How close a press must come to a marker: pixels across, dB up and down.
constexpr int kHitPixels = 4;
constexpr double kHitDb = 2.0;
constexpr int kHoverPixels = 4;
// The hover test counts pixels half as large again at the screen's 96 pixels per inch, so the
// cross shows only within 3 pixels of a marker while a press still picks within 4.
constexpr double kHoverScale = kScreenPixelsPerInch == 96 ? 1.5 : 1.0;
constexpr double kGainLimitDb = 12.0;
constexpr double kLowestHz = 19.7, kHighestHz = 20160.0;
constexpr double kSubwooferTopHz = 300.8;
constexpr int kSubwooferTag = 5;
// Band rows of the microphone and music pages' scroll boxes.
constexpr int kRowHeight = 24, kRowsShown = 240;

int lastMouseX = 0, lastMouseY = 0;

struct TViewGeometry {
    double xMin, xMax, yMin, yMax;
    int w, h;
    int left, top;  // the plot area's origin in the view
};

// The plot area's origin comes from the view's own layout (its label strips decide it), so the
// pointer lands where the markers are drawn.
TViewGeometry GeometryOf(const LMyFFTDraw& v) {
    const TRect& plot = v.Page(LMyFFTDraw::kPagePlot).Destination();
    return {v.XMin(),
            v.XMax(),
            v.YMin(),
            v.YMax(),
            std::max(1, v.GetPlotWidth()),
            std::max(1, v.GetPlotHeight()),
            plot.Left,
            plot.Top};
}

// The grid index under the pointer and its pixel in the plot.
double PointerIndex(const TViewGeometry& g, int x) {
    return g.xMin + double(x - g.left) / g.w * (g.xMax - g.xMin);
}
double PointerPixel(const TViewGeometry& g, double xi) {
    return g.w * (xi - g.xMin) / (g.xMax - g.xMin);
}
// The level under the pointer on the view's downward-counting scale: the negated gain of the
// marker drawn at that height, so a marker's own pixel reads exactly its gain, on either side of
// 0 dB.
double PointerLevel(const TViewGeometry& g, int y) {
    return g.yMin + double(y - g.top) / g.h * (g.yMax - g.yMin);
}

}  // namespace

int TfmMain::MarkerAt(TObject* view, int x, int y, int pixels, double db, double scale) {
    auto* draw = dynamic_cast<LMyFFTDraw*>(view);
    if (!draw) return -1;
    const int tag = draw->Tag();
    if (tag < 0 || tag > 8) return -1;
    // Only the channel's own view carries its markers; the volume page's gain views carry none.
    if (!Plots[tag] || Plots[tag]->View() != static_cast<IPlotView*>(draw)) return -1;
    auto* table = Partner<TMyPEQGain>("peqPeq" + ChannelSuffix(tag));
    if (!table) return -1;
    const TViewGeometry g = GeometryOf(*draw);
    const int xp = static_cast<int>(PointerPixel(g, PointerIndex(g, x)) * scale);
    const double level = PointerLevel(g, y);
    // Real markers only: the bands of this page, the low-cut handle where the page has a low
    // cut, the high-cut handle on the subwoofer page. A cut handle wins over every band (the
    // handles sit on the 0 dB line, where flat bands would otherwise bury them), the high cut
    // over the low cut, and among bands the lowest index.
    auto hits = [&](int m, double gain) {
        const int marker = static_cast<int>(draw->GetBlockPos(m).x * scale);
        return std::abs(xp - marker) <= pixels && std::abs(level + gain) < db;
    };
    const bool hasLowCut = tag <= 2 || tag == kSubwooferTag;
    if (tag == kSubwooferTag && hits(kSectionHighCut, 0)) return kSectionHighCut;
    if (hasLowCut && hits(kSectionLowCut, 0)) return kSectionLowCut;
    for (int m = 0; m < table->ChannelNumber(); ++m)
        if (hits(m, table->GetGainValue(m))) return m;
    return -1;
}

void TfmMain::fftDrawInAMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    PickedBand = -1;
    const int tag = TagOf(Sender);
    if (tag < 0 || tag > 8 || !Partner<TMyPEQGain>("peqPeq" + ChannelSuffix(tag))) return;
    if (Button == mbLeft) PickMarker(Sender, tag, X, Y);
    // Any press on an effect EQ view, on a marker or not, makes it the effect page's selection.
    FollowEffectEqView(tag);
}

void TfmMain::PickMarker(TObject* Sender, int tag, int X, int Y) {
    const int m = MarkerAt(Sender, X, Y, kHitPixels, kHitDb);
    if (m < 0) return;
    const std::string sfx = ChannelSuffix(tag);
    PickedBand = m;
    auto* button = Partner<TRzBmpButton>("rzbEq" + std::to_string(m + 1) + sfx);
    if (!button) return;  // a cut handle
    button->SetDown(true);
    rzbEq1InAClick(button);
    if (tag <= 2) {
        if (auto* box = Partner<TScrollBox>("scbPeq" + sfx)) {
            const int pos = box->VertScrollBar()->Position();
            if (m * kRowHeight < pos || m * kRowHeight >= pos + kRowsShown)
                box->VertScrollBar()->SetPosition(m * kRowHeight);
        }
    }
}

void TfmMain::FollowEffectEqView(int tag) {
    const char* select = tag == 7 ? "rzbEqSelEcho" : tag == 8 ? "rzbEqSelRvb" : nullptr;
    if (!select) return;
    if (auto* b = Partner<TRzBmpButton>(select); b && !b->Down()) {
        b->SetDown(true);
        b->Click();
    }
}

void TfmMain::fftDrawInAMouseMove(TObject* Sender, TShiftState, int X, int Y) {
    if (X == lastMouseX && Y == lastMouseY) return;
    lastMouseX = X;
    lastMouseY = Y;
    auto* view = dynamic_cast<LMyFFTDraw*>(Sender);
    if (!view) return;
    const int tag = view->Tag();
    if (tag < 0 || tag > 8) return;
    const std::string sfx = ChannelSuffix(tag);
    auto* table = Partner<TMyPEQGain>("peqPeq" + sfx);
    if (!table) return;
    if (PickedBand == -1) {
        view->SetCursor(MarkerAt(Sender, X, Y, kHoverPixels, kHitDb, kHoverScale) >= 0 ? crCross
                                                                                       : crDefault);
        return;
    }
    const TViewGeometry g = GeometryOf(*view);
    double level = PointerLevel(g, Y);
    level = std::min(kGainLimitDb, std::max(-kGainLimitDb, level));
    const double gainDb = std::trunc(-level * 10) * 0.1;
    double hz = std::pow(10.0, std::log10(48000.0) * PointerIndex(g, X) / 4096);
    hz = FreqStepToValue(FreqToStep(hz));
    hz = std::min(kHighestHz, std::max(hz < 19.6 ? kLowestHz : hz, kLowestHz));
    if (PickedBand >= kSectionLowCut) {
        DragCutHandle(tag, PickedBand, hz);
        return;
    }

    const int band = PickedBand;
    auto* button = Partner<TRzBmpButton>("rzbEq" + std::to_string(band + 1) + sfx);
    if (!button || !Partner<TLabel>("lbFftParam" + sfx)) return;
    if (tag == kSubwooferTag && hz > kSubwooferTopHz) hz = kSubwooferTopHz;
    const double q = table->GetQValue(band);
    const int type = table->GetTypeValue(band);
    table->SetFreqValue(band, hz);  // the band handler ignores these while the pick lasts
    table->SetGainValue(band, gainDb);
    button->SetDown(true);
    const bool bypass = table->GetBypassValue(band);
    PendingCurveEdit.tag = tag;
    PendingCurveEdit.hz = static_cast<float>(hz);
    PendingCurveEdit.gainDb = gainDb;
    PendingCurveEdit.q = static_cast<float>(q);
    PendingCurveEdit.type = type;
    PendingCurveEdit.band = band;
    PendingCurveEdit.bypass = bypass ? 1 : 0;
    EnableCurveTimer("tmMouseEqCurve");
    BandRecord rec;
    rec.Freq = static_cast<uint16_t>(std::min(300, FreqToStep(hz)));
    rec.Gain = static_cast<uint16_t>(GainToStep(gainDb));
    rec.Q = static_cast<uint8_t>(QToStep(q));
    rec.Type = static_cast<uint8_t>(type);
    table->SetNowIndex(band);
    UnitControl->SetPeqBand(tag, band, rec, bypass);
}

void TfmMain::fftDrawInAMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    EndCutHandleDrag();
    PickedBand = -1;
}

void TfmMain::tmMouseEqCurveTimer(TObject*) {
    if (auto* own = FindComponent<TTimerComponent>("tmMouseEqCurve")) own->SetEnabled(false);
    const TPendingCurveEdit e = PendingCurveEdit;
    if (e.tag < 0 || e.tag > 8 || !Plots[e.tag]) return;
    ShowPeqBand(e.tag, 0, e.q, e.gainDb, e.hz);
    FocusFreqEdit(e.tag);
    Plot& plot = *Plots[e.tag];
    if (e.bypass)
        plot.Section(e.band)->SetParameter(0, e.hz, e.q, kSectionFlat);
    else
        plot.Section(e.band)->SetParameter(e.gainDb, e.hz, e.q, e.type + 1);
    plot.PlaceBandMarker(e.band, static_cast<float>(e.gainDb), kMarkerCircle);
    plot.ShowSelectedBand(e.type, e.band, static_cast<float>(e.gainDb), e.q, true);
    plot.DrawSumCurve(e.tag);
    const std::string sfx = ChannelSuffix(e.tag);
    auto* hint = Partner<TLabel>("lbFftParam" + sfx);
    auto* view = Partner<LMyFFTDraw>("fftDraw" + sfx);
    if (!hint || !view) return;
    hint->SetVisible(true);
    view->UpdateCurvePage();
}
