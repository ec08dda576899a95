#pragma once
// The strip chart's channel: points that normally arrive in X order (time, sample number),
// drawn as a straight-line trace. The visible index range is found by halving the range, so a
// long history draws only what the X axis shows.

#include "controls/instrument/iPlotChannelCustom.h"

class TiPlotChannel : public TiPlotChannelCustom {
  public:
    using TiPlotChannelCustom::TiPlotChannelCustom;
    ~TiPlotChannel() override;

    // Raise "New Data-Point X-Value is out of order" for an X against the series' direction
    // unless AllowOutOfOrderXValues.
    int AddXY(double x, double y) override;
    int AddXNull(double x);
    int AddXEmpty(double x);

    bool FastDrawEnabled() const { return fastDrawEnabled_; }
    void SetFastDrawEnabled(bool v) { SetBool(v, fastDrawEnabled_); }
    bool AllowOutOfOrderXValues() const { return allowOutOfOrder_; }
    void SetAllowOutOfOrderXValues(bool v) { allowOutOfOrder_ = v; }
    bool DrawOutOfOrderXValues() const { return drawOutOfOrder_; }
    void SetDrawOutOfOrderXValues(bool v) { SetBool(v, drawOutOfOrder_); }
    bool XIncreasing() const { return xIncreasing_; }

    // The first point at or beyond target in the series' direction; -1 outside the series.
    int CalcIndex(double target);
    // The Y of the drawn straight line at x (interpolated in X pixels); false where there is
    // none.
    bool GetYInterpolated(double x, double& y);

    void CalcStartIndex() override;
    void CalcStopIndex() override;
    void PrepareDraw(TCanvas* canvas) override;
    void Draw(TCanvas* canvas, TColor backGroundColor) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    void CheckOrder(double x) const;
    void UpdateDirection();
    int FindIndex(double target) const;
    int Clamp(int index) const;

    bool xIncreasing_ = true;
    bool fastDrawEnabled_ = true, allowOutOfOrder_ = true, drawOutOfOrder_ = false;
};
