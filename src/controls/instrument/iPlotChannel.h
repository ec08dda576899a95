#pragma once
// The strip chart's channel: points that normally arrive in X order (time, sample number),
// drawn as a straight-line, stepped, interpolated, digital, bar or high-low trace. The visible
// index range is found by halving the range, so a long history draws only what the X axis
// shows.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotChannelOPC.h"

// Where a new OPC value's X comes from.
enum TiOPCXValueSourceStyle {
    iopcxvsOPCServerTimeStamp,
    iopcxvsSystemTimeStamp,
    iopcxvsElapsedTime,
    iopcxvsElapsedSeconds,
    iopcxvsOPCItem
};
const TEnumNames& OPCXValueSourceStyleNames();

enum TiPlotInterpolationStyle {
    ipistStraightLine,
    ipistCubicSpline,
    ipistPolynomial,
    ipistRational,
    ipistDifferential,
    ipistDifferentialTerminated
};
enum TiPlotHighLowStyle { iphlsOpenClose, iphlsCandleStick };
enum TiPlotDigitalReferenceStyle { ipdrScale, ipdrPercent };
const TEnumNames& PlotInterpolationStyleNames();
const TEnumNames& PlotHighLowStyleNames();
const TEnumNames& PlotDigitalReferenceStyleNames();

// The Y an interpolated trace passed through at one X pixel; Null where it passed none.
struct TiPlotPixelPoint {
    bool Null = true;
    double YValue = 0;
    int XPixel = 0;
};

class TVariant;

class TiPlotChannel : public TiPlotChannelCustom {
  public:
    TiPlotChannel(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                  TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotChannel() override;

    // ---- OPC input: item 0 gives Y with a time stamp as X, or with iopcxvsOPCItem item 0 gives
    // X and item 1 gives Y, one point per update of their group ----
    TiPlotChannelOPC& OPC() { return *opc_; }
    const TiPlotChannelOPC& OPC() const { return *opc_; }
    TiOPCXValueSourceStyle OPCXValueSource() const { return opcXValueSource_; }
    void SetOPCXValueSource(TiOPCXValueSourceStyle v) { opcXValueSource_ = v; }
    void OPCActivate();
    void OPCActivateSuspend() { opc_->Item(0)->ActivateSuspend(); }
    void OPCDeactivate() { opc_->Item(0)->Deactivate(); }
    void OPCUpdateSuspend() { opc_->Item(0)->UpdateSuspend(); }
    void OPCUpdateResume() { opc_->Item(0)->UpdateResume(); }
    bool OPCActive() const { return opc_->Active(); }
    bool OPCQualityGood() const { return opc_->QualityGood(); }
    void DoInsert() override;

    // Raise "New Data-Point X-Value is out of order" for an X against the series' direction
    // unless AllowOutOfOrderXValues.
    int AddXY(double x, double y) override;
    // The X-order check alone, so a caller adding to several channels can ask each first.
    void CheckOrder(double x) const;
    int AddXNull(double x);
    int AddXEmpty(double x);
    // Time-stamped adds: X is the local date-time now (days), or the time since
    // ElapsedStartTime in days or in seconds. They skip the X-order check.
    int AddYNow(double y);
    int AddYElapsedTime(double y);
    int AddYElapsedSeconds(double y);
    // One point per element, the first at the last point's X (0 without points), each next one
    // xInterval further. An element that is no number raises after the earlier ones were added.
    void AddYArray(double xInterval, std::span<const TVariant> yData);
    // A point at (x, 0) carrying high, low, open and close (only the full-feature store keeps
    // them); no statistics and no log.
    int AddHighLow(double x, double high, double low, double open, double close);
    double ElapsedStartTime() const { return elapsedStartTime_; }
    void SetElapsedStartTime(double v);
    void ResetElapsedStartTime();
    bool ResetStartTimeOnFirstDataPoint() const { return resetStartTimeOnFirst_; }
    void SetResetStartTimeOnFirstDataPoint(bool v) { resetStartTimeOnFirst_ = v; }
    double GetHigh(int index) const { return Data().GetHigh(index); }
    double GetLow(int index) const { return Data().GetLow(index); }
    double GetOpen(int index) const { return Data().GetOpen(index); }
    double GetClose(int index) const { return Data().GetClose(index); }

    // The lowest and highest knot in one pixel column.
    struct ColumnSpan {
        double min = 1e301, max = -1e301;
    };
    // A curve with more knots than pixel columns is gathered into the columns and drawn once
    // per column, and a dense fill or digital trace leaves out what later drawing would cover
    // anyway (on by default); off draws every segment, the reference the shorter picture must
    // match.
    bool ReduceDenseCurves() const { return reduceDenseCurves_; }
    void SetReduceDenseCurves(bool v) { reduceDenseCurves_ = v; }
    bool FastDrawEnabled() const { return fastDrawEnabled_; }
    void SetFastDrawEnabled(bool v) { SetBool(v, fastDrawEnabled_); }
    bool AllowOutOfOrderXValues() const { return allowOutOfOrder_; }
    void SetAllowOutOfOrderXValues(bool v) { allowOutOfOrder_ = v; }
    bool DrawOutOfOrderXValues() const { return drawOutOfOrder_; }
    void SetDrawOutOfOrderXValues(bool v) { SetBool(v, drawOutOfOrder_); }
    bool XIncreasing() const { return xIncreasing_; }

    TiPlotInterpolationStyle InterpolationStyle() const { return interpolationStyle_; }
    void SetInterpolationStyle(TiPlotInterpolationStyle v);
    bool FillEnabled() const { return fillEnabled_; }
    void SetFillEnabled(bool v) { SetBool(v, fillEnabled_); }
    double FillReference() const { return fillReference_; }
    void SetFillReference(double v) { SetDouble(v, fillReference_); }
    TBrushStyle FillStyle() const { return fillStyle_; }
    void SetFillStyle(TBrushStyle v);
    TColor FillColor() const { return fillColor_; }
    void SetFillColor(TColor v) { TiPlotObject::SetColor(v, fillColor_); }
    bool FillUseChannelColor() const { return fillUseChannelColor_; }
    void SetFillUseChannelColor(bool v) { SetBool(v, fillUseChannelColor_); }

    bool DigitalEnabled() const { return digitalEnabled_; }
    void SetDigitalEnabled(bool v) { SetBool(v, digitalEnabled_); }
    TiPlotDigitalReferenceStyle DigitalReferenceStyle() const { return digitalReferenceStyle_; }
    void SetDigitalReferenceStyle(TiPlotDigitalReferenceStyle v);
    double DigitalReferenceLow() const { return digitalReferenceLow_; }
    void SetDigitalReferenceLow(double v) { SetDouble(v, digitalReferenceLow_); }
    double DigitalReferenceHigh() const { return digitalReferenceHigh_; }
    void SetDigitalReferenceHigh(double v) { SetDouble(v, digitalReferenceHigh_); }

    TiPlotHighLowStyle HighLowStyle() const { return highLowStyle_; }
    void SetHighLowStyle(TiPlotHighLowStyle v);
    bool HighLowEnabled() const { return highLowEnabled_; }
    void SetHighLowEnabled(bool v) { SetBool(v, highLowEnabled_); }
    TColor HighLowBarColor() const { return highLowBarColor_; }
    void SetHighLowBarColor(TColor v) { TiPlotObject::SetColor(v, highLowBarColor_); }
    double HighLowBarWidth() const { return highLowBarWidth_; }
    void SetHighLowBarWidth(double v) { SetDouble(v, highLowBarWidth_); }
    bool HighLowOpenShow() const { return highLowOpenShow_; }
    void SetHighLowOpenShow(bool v) { SetBool(v, highLowOpenShow_); }
    TColor HighLowOpenColor() const { return highLowOpenColor_; }
    void SetHighLowOpenColor(TColor v) { TiPlotObject::SetColor(v, highLowOpenColor_); }
    double HighLowOpenWidth() const { return highLowOpenWidth_; }
    void SetHighLowOpenWidth(double v) { SetDouble(v, highLowOpenWidth_); }
    double HighLowOpenHeight() const { return highLowOpenHeight_; }
    void SetHighLowOpenHeight(double v) { SetDouble(v, highLowOpenHeight_); }
    bool HighLowCloseShow() const { return highLowCloseShow_; }
    void SetHighLowCloseShow(bool v) { SetBool(v, highLowCloseShow_); }
    TColor HighLowCloseColor() const { return highLowCloseColor_; }
    void SetHighLowCloseColor(TColor v) { TiPlotObject::SetColor(v, highLowCloseColor_); }
    double HighLowCloseWidth() const { return highLowCloseWidth_; }
    void SetHighLowCloseWidth(double v) { SetDouble(v, highLowCloseWidth_); }
    double HighLowCloseHeight() const { return highLowCloseHeight_; }
    void SetHighLowCloseHeight(double v) { SetDouble(v, highLowCloseHeight_); }
    TColor HighLowShadowColor() const { return highLowShadowColor_; }
    void SetHighLowShadowColor(TColor v) { TiPlotObject::SetColor(v, highLowShadowColor_); }
    TColor HighLowBullishColor() const { return highLowBullishColor_; }
    void SetHighLowBullishColor(TColor v) { TiPlotObject::SetColor(v, highLowBullishColor_); }
    TColor HighLowBearishColor() const { return highLowBearishColor_; }
    void SetHighLowBearishColor(TColor v) { TiPlotObject::SetColor(v, highLowBearishColor_); }

    // Bars: the switches are the channel's, the look lives in the store's stored style.
    bool BarEnabled() const { return barEnabled_; }
    void SetBarEnabled(bool v) { SetBool(v, barEnabled_); }
    bool BarPenUseChannelColor() const { return barPenUseChannelColor_; }
    void SetBarPenUseChannelColor(bool v) { SetBool(v, barPenUseChannelColor_); }
    bool BarBrushUseChannelColor() const { return barBrushUseChannelColor_; }
    void SetBarBrushUseChannelColor(bool v) { SetBool(v, barBrushUseChannelColor_); }
    bool HasBars() const override { return barEnabled_; }
    // The rectangle the point's bar fills on the screen; false when the point draws no bar.
    bool GetBarRect(int index, TRect& rect) override;
    double BarReference() const { return Data().Stored().BarReference; }
    void SetBarReference(double v);
    double BarWidth() const { return Data().Stored().BarWidth; }
    void SetBarWidth(double v);
    TColor BarPenColor() const { return Data().Stored().BarPenColor; }
    void SetBarPenColor(TColor v);
    int BarPenWidth() const { return Data().Stored().BarPenWidth; }
    void SetBarPenWidth(int v);
    TPenStyle BarPenStyle() const { return Data().Stored().BarPenStyle; }
    void SetBarPenStyle(TPenStyle v);
    TColor BarBrushColor() const { return Data().Stored().BarBrushColor; }
    void SetBarBrushColor(TColor v);
    TBrushStyle BarBrushStyle() const { return Data().Stored().BarBrushStyle; }
    void SetBarBrushStyle(TBrushStyle v);

    // Why the last paint drew no trace; empty when it drew one.
    const std::string& TraceMessage() const { return traceMessage_; }
    // The Y an interpolated trace passed through at an X pixel of the last paint.
    int PixelListStart() const { return pixelListStart_; }
    int PixelListStop() const { return pixelListStop_; }
    const TiPlotPixelPoint* PixelPoint(int pixel) const;

    // The first point at or beyond target in the series' direction; -1 outside the series.
    int CalcIndex(double target);
    // The Y of the drawn straight line at x (interpolated in X pixels); false where there is
    // none.
    bool GetYInterpolated(double x, double& y);
    // The data cursor's Y at x by the trace style: valid, a gap (Null) or nothing (Empty).
    TiPlotDataPointStatus LookupCursorY(double x, double& y);

    // A right click within 10 pixels of the drawn line hits the channel (its popup menu).
    bool iMouseHitTest(const TiPlotMouseData& data) override;
    // Zoom-to-fit extents, markers included: X over the valid points of the whole series, Y
    // over the valid points in view only; 1e300 (minima) or -1e300 (maxima) with nothing.
    double GetZoomToFitXMax();
    double GetZoomToFitXMin();
    double GetZoomToFitYMax();
    double GetZoomToFitYMin();

    void CalcStartIndex() override;
    void CalcStopIndex() override;
    void PrepareDraw(TCanvas* canvas) override;
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
    void DrawTrace(TCanvas* canvas, bool xyAxesReversed, TColor backGroundColor) override;
    void DrawMarkers(TCanvas* canvas, bool xyAxesReversed, TColor backGroundColor) override;
    // Reads the cursor's pointers through the data view's pixels; the value styles give the
    // drawn trace's Y at pointer 1.
    void UpdateDataCursor(TiPlotDataCursor* cursor) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    std::string InverseDeltaXText(double x) override;

  private:
    void OPCNewData(TiOPCItem* item);
    void OPCGroupUpdated();
    void UpdateDirection();
    int FindIndex(double target) const;
    int Clamp(int index) const;
    void ResetStartTimeIfFirst();
    double ElapsedDays() const;

    double ZoomXExtent(bool largest, double neutral);
    double ZoomYExtent(bool largest, double neutral);

    // ---- drawing, one routine per look ----
    template <class Gap, class Point>
    void ForEachDrawnPoint(Gap gap, Point point) const;
    TColor FillBrushColor() const { return fillUseChannelColor_ ? Color() : fillColor_; }
    bool FillOn() const { return fillEnabled_ && fillStyle_ != bsClear; }
    void FillQuad(TCanvas* canvas, bool reversed, bool percentY, double x1, double y1, double x2,
                  double y2, double x3, double y3, double x4, double y4);
    // The pixels FillQuad draws the quad (x, y pairs) at; false when it draws nothing.
    bool QuadPixels(bool reversed, bool percentY, const double (&xy)[8], TPoint quad[4]);
    TRect ValueRectToPixels(double x1, double y1, double x2, double y2);
    void DrawStraightLineFill(TCanvas* canvas, bool reversed);
    void DrawBars(TCanvas* canvas, bool reversed, TColor backGroundColor);
    void DrawFastTrace(TCanvas* canvas, bool reversed);
    void DrawSteppedTrace(TCanvas* canvas, bool reversed);
    void DrawInterpolatedTrace(TCanvas* canvas, bool reversed);
    void DrawSplineTrace(TCanvas* canvas, bool reversed);
    // The knots of a curve: the X of the first and last, their number, and either the knots
    // themselves (1 to n) or their span in every pixel column of the X axis from the pixel
    // list's start.
    struct CurveKnots {
        double xFirst, xLast;
        int n;
        const std::vector<double>* kx;
        const std::vector<double>* ky;
        const std::vector<ColumnSpan>* spans;
        // Dense, each sample is kept within the height of its column's knots.
        bool keepWithinColumnKnots = false;
    };
    // The curve sampled at every pixel column from the first knot's X to the last one's;
    // curve(pixel, x) gives its value at the column's X.
    void DrawCurve(TCanvas* canvas, bool reversed, const CurveKnots& knots,
                   const std::function<double(int, double)>& curve);
    void DrawDigitalTrace(TCanvas* canvas, bool reversed);
    void DrawOpenClose(TCanvas* canvas, bool reversed, TColor backGroundColor);
    void DrawCandleSticks(TCanvas* canvas, bool reversed);
    void DrawTraceMessage(TCanvas* canvas);

    bool xIncreasing_ = true;
    bool fastDrawEnabled_ = true, allowOutOfOrder_ = true, drawOutOfOrder_ = false;
    bool resetStartTimeOnFirst_ = false;
    TiPlotInterpolationStyle interpolationStyle_ = ipistStraightLine;
    double elapsedStartTime_ = 0;
    bool fillEnabled_ = false;
    double fillReference_ = 0;
    bool fillUseChannelColor_ = true;
    TBrushStyle fillStyle_ = bsSolid;
    TColor fillColor_ = 0;
    TiPlotHighLowStyle highLowStyle_ = iphlsOpenClose;
    bool highLowEnabled_ = false;
    TColor highLowBarColor_ = 0xFFFF00;
    double highLowBarWidth_ = 0.5;
    bool highLowOpenShow_ = true;
    TColor highLowOpenColor_ = 0x00FF00;
    double highLowOpenWidth_ = 1, highLowOpenHeight_ = 1;
    bool highLowCloseShow_ = true;
    TColor highLowCloseColor_ = 0x0000FF;
    double highLowCloseWidth_ = 1, highLowCloseHeight_ = 1;
    TColor highLowShadowColor_ = 0x808080;
    TColor highLowBullishColor_ = 0xFFFFFF;
    TColor highLowBearishColor_ = 0x808080;
    bool digitalEnabled_ = false;
    double digitalReferenceLow_ = 10, digitalReferenceHigh_ = 90;
    TiPlotDigitalReferenceStyle digitalReferenceStyle_ = ipdrScale;
    bool barEnabled_ = false, barPenUseChannelColor_ = true, barBrushUseChannelColor_ = true;
    int pixelsHigh_ = 0, pixelsLow_ = 0;
    int pixelListStart_ = 0, pixelListStop_ = 0;
    std::vector<TiPlotPixelPoint> pixelList_;
    // The interpolated traces' knots and spline derivatives, kept from paint to paint.
    std::vector<double> knotX_, knotY_, knotY2_, knotWork_;
    bool reduceDenseCurves_ = true;
    std::string traceMessage_;
    TiOPCXValueSourceStyle opcXValueSource_ = iopcxvsOPCServerTimeStamp;
    std::unique_ptr<TiPlotChannelOPC> opc_;
};
