#pragma once
// A curve view for curves whose vertical unit is not the decibel, such as phase: its vertical
// labels scale their numbers and take their unit from a property, and every caption takes the
// layout of the selected band's kind. Otherwise it is the response-curve view unchanged.

#include <string>

#include "widgets/LMyFFTDraw.h"

class LMyFFTDrawPhase : public LMyFFTDraw {
  public:
    explicit LMyFFTDrawPhase(TComponent* owner = nullptr);

    double YLabelScale() const { return yLabelScale_; }
    void SetYLabelScale(double v);
    const std::string& YLabel() const { return yLabel_; }
    void SetYLabel(const std::string& v);

    void AssignPlotProperties(const LMyFFTDraw& other) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // Labels scaled and with the unit of YLabel; captions in the selected band's layout.
    std::string YLinearLabel(double v, bool plus) const override;
    std::string YLogLabel(int decade) const override;
    std::vector<CaptionLine> CaptionLines(int kind, double gain, float freq, double q,
                                          bool selectedLayout) const override;

  private:
    double yLabelScale_ = 1.0;
    std::string yLabel_ = "dB";
};
