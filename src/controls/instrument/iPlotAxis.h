#pragma once
// A plot axis: one numeric scale (linear or base-10 log, optionally reversed) beside the data
// view. It maps values to pixels for every other plot object, rebuilds its tick list before
// each paint and draws its line, ticks, labels and title.

#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iPlotObjects.h"
#include "controls/instrument/iPlotText.h"

enum TiPlotScaleType { ipstLinear, ipstLog10 };
enum TiPlotTickType { ipttMajor, ipttMinor };
enum TiPlotGridLineStyle { ipglsSolid, ipglsDash, ipglsDot };
enum TiQuadSide { iqsLeft, iqsTop, iqsRight, iqsBottom };
enum TiPlotCartesianStyle { ipcsNone, ipcsMaster, ipcsChild };
enum TiPlotTrackingStyle {
    iptsScaleMinMax,
    iptsScaleMax,
    iptsScaleMin,
    iptsScrollSmooth,
    iptsScrollPage,
    iptsExpandCollapse,
    iptsExpandCollapseFast,
    iptsExpandMinMax
};
enum TiPlotTrackingIncrementStyle { iptisMinimum, iptisMajor, iptisMinor };
enum TiPlotAlignFirstStyle { ipafsMin, ipafsMax, ipafsAuto, ipafsNone };
enum TiPlotAxisMode { ipamScroll, ipamZoom };

struct TiPlotTickObject {
    TiPlotTickType TickType = ipttMajor;
    double Position = 0;
    int PositionPixels = 0;
    std::string Text;
    bool Show = false;
};

class TiPlotAxis : public TiPlotLayoutObject {
  public:
    TiPlotAxis(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
               TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotAxis() override;

    // ---- scale ----
    double Min() const { return min_; }
    void SetMin(double v);
    double Span() const { return span_; }
    void SetSpan(double v);
    double Max() const { return min_ + span_; }
    void SetMinSpan(double newMin, double newSpan);
    // While blocked, Min and Span changes fire no change events.
    bool MinSpanEventsBlocked() const { return blockMinSpanEvents_; }
    void SetMinSpanEventsBlocked(bool v) { blockMinSpanEvents_ = v; }
    double DesiredStart() const { return desiredStart_; }
    void SetDesiredStart(double v) { SetDouble(v, desiredStart_); }
    double DesiredIncrement() const { return desiredIncrement_; }
    void SetDesiredIncrement(double v);
    bool ReverseScale() const { return reverseScale_; }
    void SetReverseScale(bool v) { SetBool(v, reverseScale_); }
    TiPlotScaleType ScaleType() const { return scaleType_; }
    void SetScaleType(TiPlotScaleType v);

    // ---- look ----
    int InnerMargin() const { return innerMargin_; }
    void SetInnerMargin(int v) { SetInt(v, innerMargin_); }
    int OuterMargin() const { return outerMargin_; }
    void SetOuterMargin(int v) { SetInt(v, outerMargin_); }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& v) { SetString(v, title_); }
    double TitleMargin() const { return titleMargin_; }
    void SetTitleMargin(double v) { SetDouble(v, titleMargin_); }
    TFont* TitleFont() { return &titleFont_; }
    bool TitleShow() const { return titleShow_; }
    void SetTitleShow(bool v) { SetBool(v, titleShow_); }
    bool TitleRotated() const { return titleRotated_; }
    void SetTitleRotated(bool v) { SetBool(v, titleRotated_); }
    int MajorLength() const { return majorLength_; }
    void SetMajorLength(int v) { SetInt(v, majorLength_); }
    int MinorLength() const { return minorLength_; }
    void SetMinorLength(int v) { SetInt(v, minorLength_); }
    int MinorCount() const { return minorCount_; }
    void SetMinorCount(int v) { SetInt(std::max(v, 0), minorCount_); }
    bool LabelsVisible() const { return labelsVisible_; }
    void SetLabelsVisible(bool v) { SetBool(v, labelsVisible_); }
    double LabelsMargin() const { return labelsMargin_; }
    void SetLabelsMargin(double v) { SetDouble(v, labelsMargin_); }
    TFont* LabelsFont() { return &labelsFont_; }
    double LabelSeparation() const { return labelSeparation_; }
    void SetLabelSeparation(double v) { SetDouble(v, labelSeparation_); }
    TiRotationAngle LabelsRotation() const { return labelsRotation_; }
    void SetLabelsRotation(TiRotationAngle v) { SetEnum(v, labelsRotation_); }
    int LabelsPrecision() const { return labelsPrecision_; }
    void SetLabelsPrecision(int v) { SetInt(ClampPrecision(v), labelsPrecision_); }
    TiPrecisionStyle LabelsPrecisionStyle() const { return labelsPrecisionStyle_; }
    void SetLabelsPrecisionStyle(TiPrecisionStyle v) { SetEnum(v, labelsPrecisionStyle_); }
    TiPlotTextFormat LabelsFormatStyle() const { return labelsFormatStyle_; }
    void SetLabelsFormatStyle(TiPlotTextFormat v) { SetEnum(v, labelsFormatStyle_); }
    const std::string& DateTimeFormat() const { return dateTimeFormat_; }
    void SetDateTimeFormat(const std::string& v) { SetString(v, dateTimeFormat_); }
    double LabelsMinLength() const { return labelsMinLength_; }
    void SetLabelsMinLength(double v) { SetDouble(v, labelsMinLength_); }
    bool LabelsMinLengthAutoAdjust() const { return labelsMinLengthAutoAdjust_; }
    void SetLabelsMinLengthAutoAdjust(bool v) { SetBool(v, labelsMinLengthAutoAdjust_); }
    bool ScaleLineShow() const { return scaleLineShow_; }
    void SetScaleLineShow(bool v) { SetBool(v, scaleLineShow_); }
    bool ScaleLinesShow() const { return scaleLinesShow_; }
    void SetScaleLinesShow(bool v) { SetBool(v, scaleLinesShow_); }
    TColor ScaleLinesColor() const { return scaleLinesColor_; }
    void SetScaleLinesColor(TColor v) { SetColor(v, scaleLinesColor_); }
    double StackingEndsMargin() const { return stackingEndsMargin_; }
    void SetStackingEndsMargin(double v) { SetDouble(v, stackingEndsMargin_); }
    // ---- tracking: the scale follows the values channels add ----
    // Told of every value a channel adds along this axis.
    virtual void NewTrackingData(double value);
    void ResetFirstAlign() { firstAlignDone_ = false; }
    // Remembers the scale that switching tracking on again brings back.
    void UpdateResumeValues();
    bool TrackingEnabled() const { return trackingEnabled_; }
    void SetTrackingEnabled(bool v);
    TiPlotTrackingStyle TrackingStyle() const { return trackingStyle_; }
    void SetTrackingStyle(TiPlotTrackingStyle v) { SetEnum(v, trackingStyle_); }
    TiPlotTrackingIncrementStyle TrackingIncrementStyle() const { return trackingIncrement_; }
    void SetTrackingIncrementStyle(TiPlotTrackingIncrementStyle v) {
        SetEnum(v, trackingIncrement_);
    }
    TiPlotAlignFirstStyle TrackingAlignFirstStyle() const { return trackingAlignFirst_; }
    void SetTrackingAlignFirstStyle(TiPlotAlignFirstStyle v) { SetEnum(v, trackingAlignFirst_); }
    double TrackingScrollCompressMax() const { return trackingScrollCompressMax_; }
    void SetTrackingScrollCompressMax(double v) { SetDouble(v, trackingScrollCompressMax_); }
    double TrackingSpanMinimum() const { return trackingSpanMinimum_; }
    void SetTrackingSpanMinimum(double v) { SetDouble(v, trackingSpanMinimum_); }
    double TrackingMaxMargin() const { return trackingMaxMargin_; }
    void SetTrackingMaxMargin(double v) { SetDouble(v, trackingMaxMargin_); }
    double TrackingMinMargin() const { return trackingMinMargin_; }
    void SetTrackingMinMargin(double v) { SetDouble(v, trackingMinMargin_); }
    bool RestoreValuesOnResume() const { return restoreValuesOnResume_; }
    void SetRestoreValuesOnResume(bool v) { SetBool(v, restoreValuesOnResume_); }
    double Mid() const { return span_ / 2 + min_; }

    // ---- zoom and scroll ----
    // Linear: the span times factor (above 0) about the middle; log: factor in decades.
    void Zoom(double factor);
    // Fits the scale to the data of the channels bound to this axis; unchanged without data or
    // when all of it lies on one value. The fast form uses the channels' running extremes.
    void ZoomToFit();
    void ZoomToFitFast();
    // Positive f zooms in by 10^f about the middle.
    void ZoomBy(double f);
    // Moves the scale by f spans (linear) or f of its decades (log), kept within ScrollMin and
    // ScrollMax when ScrollMinMaxEnabled.
    void ScrollBy(double f);
    bool ScrollMinMaxEnabled() const { return scrollMinMaxEnabled_; }
    void SetScrollMinMaxEnabled(bool v) { SetBool(v, scrollMinMaxEnabled_); }
    double ScrollMin() const { return scrollMin_; }
    void SetScrollMin(double v) { SetDouble(v, scrollMin_); }
    double ScrollMax() const { return scrollMax_; }
    void SetScrollMax(double v) { SetDouble(v, scrollMax_); }
    // Input this axis receives goes to every other axis of its kind as well.
    bool MasterUIInput() const { return masterUIInput_; }
    void SetMasterUIInput(bool v) { SetBool(v, masterUIInput_); }
    // What a drag, the wheel and the keys do; Ctrl inverts it for drags and the wheel.
    TiPlotAxisMode Mode() const { return mode_; }
    void SetMode(TiPlotAxisMode v) { mode_ = v; }

    // ---- the user's drag, wheel and keys ----
    void DoMouseLeft(const TiPlotMouseData& data) override;
    void DoMouseMove(const TiPlotMouseData& data) override;
    void DoMouseUp(const TiPlotMouseData& data) override;
    void DoMouseCancel() override { axisMouseDown_ = false; }
    bool DoMouseWheel(int wheelDelta, TShiftState shift, int x, int y) override;
    void iKeyDown(uint16_t& key, TShiftState shift, TPopupMenu* popupMenu) override;
    void DoMouseHint(const TiPlotMouseData& data, TiHintData& hint) override;
    TCursor GetMouseCursor(int x, int y) override;
    // The axis' focus rectangle, right and bottom edges excluded.
    bool iMouseHitTest(const TiPlotMouseData& data) override;
    // Another object took the focus: Shift or Ctrl keep several axes selected.
    void NotificationSetFocus(TiPlotObject* sender) override;
    void AddMenuItems(TPopupMenu* popupMenu) override;
    // Whether the axis is being dragged.
    bool AxisMouseDown() const { return axisMouseDown_; }

    // A cartesian axis runs through the data view instead of beside it.
    TiPlotCartesianStyle CartesianStyle() const { return cartesianStyle_; }
    void SetCartesianStyle(TiPlotCartesianStyle v) { SetEnum(v, cartesianStyle_); }
    bool IsCartesian() const { return cartesianStyle_ != ipcsNone; }
    const std::string& CartesianChildRefAxisName() const { return cartesianRefName_; }
    void SetCartesianChildRefAxisName(const std::string& v);
    double CartesianChildRefValue() const { return cartesianRefValue_; }
    void SetCartesianChildRefValue(double v) { SetDouble(v, cartesianRefValue_); }
    const std::string& AlignRefAxisName() const { return alignRefName_; }
    void SetAlignRefAxisName(const std::string& v);
    // The axes the two names stand for (of the other kind, and of this kind), or nullptr.
    TiPlotAxis* GetCartesianRefAxis();
    TiPlotAxis* GetAlignRefAxis();
    void NotificationRemove(TiPlotObject* sender) override;
    void NotificationRename(TiPlotObject* sender) override;
    void PrepareDraw(TCanvas* canvas) override;
    bool GridLinesVisible() const { return gridLinesVisible_; }
    void SetGridLinesVisible(bool v) { SetBool(v, gridLinesVisible_); }

    // ---- mapping ----
    // PositionToPixels for long runs of values: on a linear scale one multiply and an inline
    // rounding, with exactly PositionToPixels' result; other scales ask the axis.
    class TPixelMap {
      public:
        explicit TPixelMap(const TiPlotAxis& axis);
        int operator()(double value) const {
            if (!linear_) return axis_->PositionToPixels(value);
            if (value != value) value = min_;  // NaN
            double v = start_ - (value - min_) * scale_;
            v = v < -32000 ? -32000 : (v > 32000 ? 32000 : v);
            // Rounds half to even, as nearbyint does in the default rounding mode, without a
            // call: adding and taking away 1.5 x 2^52 drops the fraction.
            constexpr double kRound = 6755399441055744.0;
            return static_cast<int>((v + kRound) - kRound);
        }

      private:
        const TiPlotAxis* axis_;
        bool linear_;
        double start_, min_, scale_;
    };
    int PositionToPixels(double value) const;
    double PixelsToPosition(int pixels) const;
    int WidthToPixels(double value) const;
    double PositionToPercent(double value) const;
    double PercentToPosition(double value) const;
    bool PointOnScale(double value) const;
    bool ValueOnScale(double value) const { return PointOnScale(value); }
    int MinPixels() const { return PositionToPixels(min_); }
    int MaxPixels() const { return PositionToPixels(Max()); }
    const TRect& ScaleRect() const { return scaleRect_; }
    TiQuadSide QuadSide() const { return quadSide_; }

    // ---- ticks ----
    bool TickListCustom() const { return tickListCustom_; }
    void SetTickListCustom(bool v) { tickListCustom_ = v; }
    int TickListCount() const { return static_cast<int>(ticks_.size()); }
    const TiPlotTickObject& Tick(int i) const { return ticks_.at(static_cast<size_t>(i)); }
    void TickListClear();
    int TickListAdd(double position, const std::string& label, TiPlotTickType style);
    double MajorIncrement() const { return majorIncrement_; }
    double MinorIncrement() const { return minorIncrement_; }
    bool MonthModeEnabled() const { return monthMode_; }
    bool YearModeEnabled() const { return yearMode_; }
    void CalcScaleRect(TCanvas* canvas);
    void UpdateTicks(TCanvas* canvas);

    // ---- the cursor's and the legend's own text settings ----
    bool CursorUseDefaultFormat() const { return cursorUseDefault_; }
    void SetCursorUseDefaultFormat(bool v) { SetBool(v, cursorUseDefault_); }
    TiPlotTextFormat CursorFormatStyle() const { return cursor_.Format; }
    void SetCursorFormatStyle(TiPlotTextFormat v) { SetEnum(v, cursor_.Format); }
    // Factor of the data cursor's delta texts.
    double CursorScaler() const { return cursorScaler_; }
    void SetCursorScaler(double v) { SetDouble(v, cursorScaler_); }
    int CursorPrecision() const { return cursor_.Precision; }
    void SetCursorPrecision(int v) { SetInt(ClampPrecision(v), cursor_.Precision); }
    TiPrecisionStyle CursorPrecisionStyle() const { return cursor_.PrecisionStyle; }
    void SetCursorPrecisionStyle(TiPrecisionStyle v) { SetEnum(v, cursor_.PrecisionStyle); }
    const std::string& CursorDateTimeFormat() const { return cursor_.DateTimeFormat; }
    void SetCursorDateTimeFormat(const std::string& v) { SetString(v, cursor_.DateTimeFormat); }
    double CursorMinLength() const { return cursorMinLength_; }
    void SetCursorMinLength(double v) { SetDouble(v, cursorMinLength_); }
    bool CursorMinLengthAutoAdjust() const { return cursor_.AutoAdjust; }
    void SetCursorMinLengthAutoAdjust(bool v) { SetBool(v, cursor_.AutoAdjust); }
    bool LegendUseDefaultFormat() const { return legendUseDefault_; }
    void SetLegendUseDefaultFormat(bool v) { SetBool(v, legendUseDefault_); }
    TiPlotTextFormat LegendFormatStyle() const { return legend_.Format; }
    void SetLegendFormatStyle(TiPlotTextFormat v) { SetEnum(v, legend_.Format); }
    int LegendPrecision() const { return legend_.Precision; }
    void SetLegendPrecision(int v) { SetInt(ClampPrecision(v), legend_.Precision); }
    TiPrecisionStyle LegendPrecisionStyle() const { return legend_.PrecisionStyle; }
    void SetLegendPrecisionStyle(TiPrecisionStyle v) { SetEnum(v, legend_.PrecisionStyle); }
    const std::string& LegendDateTimeFormat() const { return legend_.DateTimeFormat; }
    void SetLegendDateTimeFormat(const std::string& v) { SetString(v, legend_.DateTimeFormat); }
    double LegendMinLength() const { return legendMinLength_; }
    void SetLegendMinLength(double v) { SetDouble(v, legendMinLength_); }
    bool LegendMinLengthAutoAdjust() const { return legend_.AutoAdjust; }
    void SetLegendMinLengthAutoAdjust(bool v) { SetBool(v, legend_.AutoAdjust); }

    // ---- texts and sizes ----
    std::string GetLabelText(double value);
    // One line each: line breaks become blanks.
    std::string GetCursorText(double value);
    std::string GetCursorValueText(double value);
    std::string GetLegendText(double value);
    // The least width of a legend or cursor value column: the minimum length of the format
    // in use, in widths of "0" of font.
    int GetLegendMinWidth(TCanvas* canvas, const TFont& font);
    int GetCursorMinWidth(TCanvas* canvas, const TFont& font);
    // A customize-label handler may set this instead of changing its text argument.
    const std::string& CustomizeLabelEventText() const { return customizeText_; }
    void SetCustomizeLabelEventText(const std::string& v);
    int GetMaxLabelWidth(TCanvas* canvas, TFont* font);
    int GetRequiredWidth(TCanvas* canvas) override;
    int GetRequiredLengthMargin(TCanvas* canvas) override;

    // ---- drawing ----
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
    void DrawGridLines(TCanvas* canvas, const TRect& rect, int minorWidth, int majorWidth,
                       TColor minorColor, TColor majorColor, TiPlotGridLineStyle minorStyle,
                       TiPlotGridLineStyle majorStyle, bool showMinor, bool showMajor);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // The kind's name for events: "X" or "Y".
    virtual bool IsXAxis() const = 0;

  private:
    // Keeps the tracked scale aside while a load adds points, to put it back when that fails.
    friend class TiPlotDataSnapshot;
    bool Horizontal() const { return IsHorz(); }
    // Moves Min down and Max up to whole multiples of the last tick build's increment.
    void AlignToIncrement();
    void TrackFirstValue(double value);
    void TrackValue(double value);
    void ZoomToFitFrom(bool running);
    TiPlotAxisMode EffectiveMode(TShiftState shift) const;
    void FireChangeFinished();
    TiPlotTextSetting LabelSetting();
    std::string GetValueText(const TiPlotTextSetting& setting, double value);
    // Index of this axis in its manager (-1 while unlisted).
    int IndexInManager() const;
    void FireMinSpanEvents(double oldMin, double oldSpan, bool minChanged, bool spanChanged);
    int LabelHeightOfMin(TCanvas* canvas);
    // Tick ladders: each sets majorIncrement_ and returns the number of intervals.
    int CalcLinearIncrement(double span, int count);
    int CalcDateTimeIncrement(double span, int count);
    int CalcPrice32ndsIncrement(double span, int count);
    void AddLogTicks(int count);
    void AddTick(double position, TiPlotTickType type);
    void DrawScale(TCanvas* canvas);
    void DrawTickLabel(TCanvas* canvas, const TiPlotTickObject& tick);
    void DrawTitle(TCanvas* canvas);
    // Stores a changed enumeration value and repaints.
    template <class E>
    void SetEnum(E v, E& field) {
        if (v == field) return;
        field = v;
        DoChange();
    }

    double min_ = 0, span_ = 100, desiredStart_ = 0, desiredIncrement_ = 0;
    bool reverseScale_ = false;
    int innerMargin_ = 5, outerMargin_ = 5;
    std::string title_;
    double titleMargin_ = 0.25;
    TFont titleFont_, labelsFont_;
    bool titleShow_ = false, titleRotated_ = false;
    int majorLength_ = 7, minorLength_ = 3, minorCount_ = 1;
    bool labelsVisible_ = true;
    double labelsMargin_ = 0.25, labelSeparation_ = 2;
    TiRotationAngle labelsRotation_ = ira000;
    int labelsPrecision_ = 3;
    TiPrecisionStyle labelsPrecisionStyle_ = ipsSignificantDigits;
    TiPlotTextFormat labelsFormatStyle_ = iptfValue;
    std::string dateTimeFormat_ = "hh:nn:ss";
    double labelsMinLength_ = 5;
    bool labelsMinLengthAutoAdjust_ = false;
    bool scaleLineShow_ = true, scaleLinesShow_ = true;
    TColor scaleLinesColor_ = 0xFFFFFF;
    double stackingEndsMargin_ = 0.5;
    TiPlotScaleType scaleType_ = ipstLinear;
    bool trackingEnabled_ = true, gridLinesVisible_ = true;
    TiPlotTrackingStyle trackingStyle_ = iptsScaleMinMax;
    TiPlotTrackingIncrementStyle trackingIncrement_ = iptisMinimum;
    TiPlotAlignFirstStyle trackingAlignFirst_ = ipafsMin;
    double trackingScrollCompressMax_ = 0, trackingSpanMinimum_ = 0;
    double trackingMaxMargin_ = 0, trackingMinMargin_ = 0;
    bool restoreValuesOnResume_ = true;
    bool scrollMinMaxEnabled_ = false;
    double scrollMin_ = 0, scrollMax_ = 100;
    bool masterUIInput_ = false;
    TiPlotAxisMode mode_ = ipamScroll;
    bool firstAlignDone_ = false;
    double previousMin_ = 0, previousSpan_ = 100, previousLabelsMinLength_ = 0;
    bool axisMouseDown_ = false;
    int mouseDownX_ = 0, mouseDownY_ = 0;
    double mouseDownMin_ = 0, mouseDownSpan_ = 0;

    int actualStart_ = 0, actualStop_ = 0;
    double pixelsPerSpanUnit_ = 0;
    std::vector<TiPlotTickObject> ticks_;
    bool tickListCustom_ = false;
    TiQuadSide quadSide_ = iqsBottom;
    TRect scaleRect_{}, focusRect_{};
    int requiredWidth_ = 0;
    bool allowLabelMinAdjust_ = false;
    bool monthMode_ = false, yearMode_ = false;
    double majorIncrement_ = 0, minorIncrement_ = 0;
    bool cursorUseDefault_ = true, legendUseDefault_ = true;
    double cursorScaler_ = 1;
    double cursorMinLength_ = 5, legendMinLength_ = 5;
    TiPlotTextSetting cursor_, legend_;
    std::string customizeText_;
    bool customizeModified_ = false;
    bool blockMinSpanEvents_ = false;
    TiPlotCartesianStyle cartesianStyle_ = ipcsNone;
    std::string cartesianRefName_ = "<None>", alignRefName_ = "<None>";
    double cartesianRefValue_ = 0;
    TiPlotAxis* cartesianRef_ = nullptr;
    TiPlotAxis* alignRef_ = nullptr;
};

class TiPlotXAxis : public TiPlotAxis {
  public:
    // Scrolls with the data in a strip chart, widens to it in an XY plot.
    TiPlotXAxis(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                TNotifyEvent onRemove, TNotifyEvent onRename);
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    bool IsXAxis() const override { return true; }
};

class TiPlotYAxis : public TiPlotAxis {
  public:
    TiPlotYAxis(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                TNotifyEvent onRemove, TNotifyEvent onRename);
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    bool IsXAxis() const override { return false; }
};

const TEnumNames& PlotScaleTypeNames();
const TEnumNames& PlotCartesianStyleNames();
const TEnumNames& PlotTrackingStyleNames();
const TEnumNames& PlotTrackingIncrementStyleNames();
const TEnumNames& PlotAlignFirstStyleNames();
const TEnumNames& PlotPrecisionStyleNames();
