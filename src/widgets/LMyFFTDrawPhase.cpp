/*
 * Adapts the response-curve view to curves in another unit. Vertical labels multiply their value
 * by YLabelScale and append YLabel, and both are registered for streaming on top of the base
 * view's properties. Each setter updates its field and redraws when AutoRedraw is on. A copy from
 * another view takes the two fields only when that view is of this type.
 */
#include "widgets/LMyFFTDrawPhase.h"

#include <cmath>

#include "platform/ui/TypInfo.h"

const TClassInfo& LMyFFTDrawPhase::StaticClassInfo() {
    using V = LMyFFTDrawPhase;
    static const TClassInfo info = TClassBuilder<V>("LMyFFTDrawPhase")
                                       .Inherit<LMyFFTDraw>(LMyFFTDraw::StaticClassInfo())
                                       .Creatable()
                                       .Float("YLabelScale", &V::YLabelScale, &V::SetYLabelScale)
                                       .Str("YLabel", &V::YLabel, &V::SetYLabel)
                                       .Build();
    return info;
}
const TClassInfo& LMyFFTDrawPhase::ClassInfo() const { return StaticClassInfo(); }

LMyFFTDrawPhase::LMyFFTDrawPhase(TComponent* owner) : LMyFFTDraw(owner) {}

void LMyFFTDrawPhase::SetYLabelScale(double v) {
    yLabelScale_ = v;
    if (AutoRedraw()) DrawPlotsAndLabels();
}

void LMyFFTDrawPhase::SetYLabel(const std::string& v) {
    yLabel_ = v;
    ResizePaintPage();
    if (AutoRedraw()) DrawPlotsAndLabels();
}

void LMyFFTDrawPhase::AssignPlotProperties(const LMyFFTDraw& other) {
    if (auto* phase = dynamic_cast<const LMyFFTDrawPhase*>(&other)) {
        yLabelScale_ = phase->yLabelScale_;
        yLabel_ = phase->yLabel_;
    }
    LMyFFTDraw::AssignPlotProperties(other);
}

std::string LMyFFTDrawPhase::YLinearLabel(double v, bool plus) const {
    // The "+" follows the unscaled value: a negative scale still marks the upper half.
    return (plus ? "+" : "") + FormatY(v * yLabelScale_) + yLabel_;
}

// The scale applies to the exponent: decade 2 gives 100 with scale 1 and 10 with scale 0.5.
std::string LMyFFTDrawPhase::YLogLabel(int decade) const {
    return FormatY(std::pow(10.0, decade * yLabelScale_)) + yLabel_;
}

std::vector<LMyFFTDraw::CaptionLine> LMyFFTDrawPhase::CaptionLines(int /*kind*/, double gain,
                                                                   float freq, double q,
                                                                   bool /*selectedLayout*/) const {
    // Every caption takes the selected band's layout, whatever band it belongs to.
    auto formatted = [](const char* format, double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, format, v);
        return std::string(buf);
    };
    // Below 1000 Hz the value shows in Hz with one decimal, and from 1000 up in kHz with two, so
    // 1500 reads 1.50KHz.
    const std::string f =
        freq < 1000 ? formatted("%4.1fHz", freq) : formatted("%4.2fKHz", freq * 0.001);
    const std::string g = formatted("%4.1fdB", gain);
    const std::string qText = formatted("Q:%4.2f", q);
    // A gain at or below zero puts the lines above the point, at negative offsets 13 apart, and a
    // positive gain puts them below it.
    const bool above = gain <= 0;
    const int kind = Selected().kind;
    // Kinds up to 2 show Q, frequency and gain; the low cut shows only the frequency; the rest
    // show Q and frequency.
    if (kind <= 2) {
        if (above) return {{qText, -69}, {f, -56}, {g, -43}};
        return {{qText, 20}, {f, 33}, {g, 46}};
    }
    if (kind == kSelectedLowCut) {
        if (above) return {{f, -43}};
        return {{f, 20}};
    }
    if (above) return {{qText, -69}, {f, -56}};
    return {{qText, 20}, {f, 33}};
}
