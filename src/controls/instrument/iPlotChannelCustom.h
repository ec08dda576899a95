#pragma once
// A channel: one data series of a plot. It owns its point store, binds to one X and one Y axis
// by name, keeps running statistics of what was added, draws its trace and markers clipped to
// the axes, and lets the mouse hit, hint and drag its points. The channel-wide look lives in
// the store's stored style, so a store that keeps a look per point copies it into each point.

#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/instrument/iPlotDataFiles.h"
#include "controls/instrument/iPlotDataStore.h"
#include "controls/instrument/iPlotManagers.h"
#include "controls/instrument/iPlotObjects.h"
#include "platform/ui/Variants.h"

class TiPlotAxis;
struct TiDataArray;
class TiPlotDataCursor;
class TiPlotDataView;

// A trace segment in axis units.
struct TiPlotSegment {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool operator==(const TiPlotSegment&) const = default;
};
// The part of a segment a trace draws: ordered by X, cut at the X range and, with clipY, at
// the Y range, both on the straight line through the ends. Empty when nothing of it lies in
// the X range (or, with clipY, the Y range). Whether each end then lies on the scales is the
// caller's pixel test.
std::optional<TiPlotSegment> ClipPlotSegment(TiPlotSegment s, double xMin, double xMax, double yMin,
                                             double yMax, bool clipY);

enum TiPlotChannelDataPointMoveStyle { ipcdpmsXandY, ipcdpmsXOnly, ipcdpmsYOnly };

const TEnumNames& PlotChannelDataPointMoveStyleNames();

class TiPlotChannelCustom : public TiPlotObject, public IiPlotChannelDefaults {
  public:
    TiPlotChannelCustom(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                        TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotChannelCustom() override;

    // ---- points ----
    virtual int AddXY(double x, double y);
    // Adds (x[i], y[i]) for every i; the lengths are checked before anything is added.
    void AddXYArrays(std::span<const double> x, std::span<const double> y);
    // A two-dimensional array whose first dimension holds X and Y: adds (Data[low, j],
    // Data[high, j]) for every j of the second. A wrong shape is refused before anything is
    // added.
    void AddXYArray(const TiDataArray& data);
    // A value kept for the program; the channel never reads it.
    const TVariant& Tag() const { return tag_; }
    void SetTag(const TVariant& v) { tag_ = v; }
    // A valid, Null or Empty point at (x, y) through the common add: statistics, tracking and
    // the log see it as they see any other.
    int AddStatusPoint(double x, double y, TiPlotDataPointStatus status) {
        return AddPoint(x, y, status == ipdpsNull, status == ipdpsEmpty);
    }
    void Clear();
    // Removes the size oldest points; the whole count clears the channel.
    void DeletePoints(int size);
    int Count() const { return data_->Count(); }
    // Drops the newest points beyond v and only reserves room above Count; refuses v < 0.
    void SetCount(int v);
    int Capacity() const { return data_->Capacity(); }
    // Room for more points in one block, so a file's points do not grow the store step by
    // step (each step copies all it holds); a ring keeps its size.
    void ReservePoints(int64_t more);
    int DataPointSize() const { return data_->DataPointSize(); }
    int MaxDataPoints() const { return data_->MaxDataPoints(); }
    int64_t MemoryUsed() const { return data_->MemoryUsed(); }
    double GetX(int index) const { return data_->GetX(index); }
    double GetY(int index) const { return data_->GetY(index); }
    bool GetNull(int index) const { return data_->GetNull(index); }
    bool GetEmpty(int index) const { return data_->GetEmpty(index); }
    void SetX(int index, double v);
    void SetY(int index, double v);
    void SetNull(int index, bool v);
    void SetEmpty(int index, bool v);
    void GetXYEmptyNull(int index, double& x, double& y, bool& empty, bool& isNull) const {
        data_->GetXYEmptyNull(index, x, y, empty, isNull);
    }
    bool IsValidPoint(int index) const { return !GetNull(index) && !GetEmpty(index); }
    // A point whose X or Y is not a finite number has no place on the axes: the traces take it
    // for a gap, as a Null point, and it has no marker.
    static bool HasPlace(double x, double y) { return std::isfinite(x) && std::isfinite(y); }
    // A point with a value and a place: what the statistics and the extents to zoom to count.
    bool IsPlacedPoint(int index) const {
        return IsValidPoint(index) && HasPlace(GetX(index), GetY(index));
    }
    double XFirst() const { return Count() ? GetX(0) : -1; }
    double XLast() const { return Count() ? GetX(Count() - 1) : -1; }
    double YFirst() const { return Count() ? GetY(0) : -1; }
    double YLast() const { return Count() ? GetY(Count() - 1) : -1; }
    int IndexFirst() const { return Count() ? 0 : -1; }
    int IndexLast() const { return Count() - 1; }
    const TiPlotDataCustomList& Data() const { return *data_; }

    // ---- statistics ----
    double RunningXMin() const { return runningXMin_; }
    double RunningXMax() const { return runningXMax_; }
    double RunningXMean() const { return runningXMean_; }
    double RunningYMin() const { return runningYMin_; }
    double RunningYMax() const { return runningYMax_; }
    double RunningYMean() const { return runningYMean_; }
    int RunningCount() const { return runningCount_; }
    double GetXMin();
    double GetXMax();
    double GetXMean();
    double GetYMin();
    double GetYMax();
    double GetYMean();
    void ReCalcRunningMinMaxMean();

    // ---- axes ----
    TiPlotAxis* XAxis();
    TiPlotAxis* YAxis();
    bool AxesAssigned() { return XAxis() && YAxis(); }
    const std::string& XAxisName() const { return xAxisName_; }
    void SetXAxisName(const std::string& v) override;
    const std::string& YAxisName() const { return yAxisName_; }
    void SetYAxisName(const std::string& v) override;
    std::string GetXValueText(double value);
    std::string GetYValueText(double value);
    // The value widened by the marker's span on its axis (the plain value without markers).
    double GetXPlusMarker(int index);
    double GetXMinusMarker(int index);
    double GetYPlusMarker(int index);
    double GetYMinusMarker(int index);

    // ---- published ----
    const std::string& TitleText() const { return titleText_; }
    void SetTitleText(const std::string& v) override { SetString(v, titleText_); }
    bool VisibleInLegend() const { return visibleInLegend_; }
    void SetVisibleInLegend(bool v) { SetBool(v, visibleInLegend_); }
    bool ClipToAxes() const { return clipToAxes_; }
    void SetClipToAxes(bool v) { SetBool(v, clipToAxes_); }
    bool ShowDataPointHints() const { return showDataPointHints_; }
    void SetShowDataPointHints(bool v) { showDataPointHints_ = v; }
    bool UserCanMoveDataPoints() const { return userCanMoveDataPoints_; }
    void SetUserCanMoveDataPoints(bool v) { userCanMoveDataPoints_ = v; }
    TiPlotChannelDataPointMoveStyle UserCanMoveDataPointsStyle() const { return moveStyle_; }
    void SetUserCanMoveDataPointsStyle(TiPlotChannelDataPointMoveStyle v) { moveStyle_ = v; }
    int RingBufferSize() const { return data_->RingBufferSize(); }
    void SetRingBufferSize(int v);
    // The ring sizes in turn, as SetRingBufferSize of each would leave the channel, the store
    // resized once (the store's SetRingBufferSizes).
    void SetRingBufferSizes(std::span<const int> sizes);
    // What the store is now: ring, capacity, points held.
    TiPlotRingShape RingShape() const { return data_->RingShape(); }
    bool TraceVisible() const { return traceVisible_; }
    void SetTraceVisible(bool v) { SetBool(v, traceVisible_); }
    TColor Color() const { return data_->Stored().TraceLineColor; }
    void SetColor(TColor v);
    TiPlotLineStyle TraceLineStyle() const { return data_->Stored().TraceLineStyle; }
    void SetTraceLineStyle(TiPlotLineStyle v);
    int TraceLineWidth() const { return data_->Stored().TraceLineWidth; }
    void SetTraceLineWidth(int v);
    bool MarkersAllowIndividual() const { return markersAllowIndividual_; }
    void SetMarkersAllowIndividual(bool v) { SetBool(v, markersAllowIndividual_); }
    bool MarkersPenUseChannelColor() const { return markersPenUseChannelColor_; }
    void SetMarkersPenUseChannelColor(bool v) { SetBool(v, markersPenUseChannelColor_); }
    bool MarkersBrushUseChannelColor() const { return markersBrushUseChannelColor_; }
    void SetMarkersBrushUseChannelColor(bool v) { SetBool(v, markersBrushUseChannelColor_); }
    int MarkersTurnOffLimit() const { return markersTurnOffLimit_; }
    void SetMarkersTurnOffLimit(int v) { SetInt(v, markersTurnOffLimit_); }
    bool MarkersVisible() const { return data_->Stored().MarkerVisible; }
    void SetMarkersVisible(bool v);
    int MarkersSize() const { return data_->Stored().MarkerSize; }
    void SetMarkersSize(int v);
    TiPlotMarkerStyle MarkersStyle() const { return data_->Stored().MarkerStyle; }
    void SetMarkersStyle(TiPlotMarkerStyle v);
    TColor MarkersPenColor() const { return data_->Stored().MarkerPenColor; }
    void SetMarkersPenColor(TColor v);
    TPenStyle MarkersPenStyle() const { return data_->Stored().MarkerPenStyle; }
    void SetMarkersPenStyle(TPenStyle v);
    int MarkersPenWidth() const { return data_->Stored().MarkerPenWidth; }
    void SetMarkersPenWidth(int v);
    TColor MarkersBrushColor() const { return data_->Stored().MarkerBrushColor; }
    void SetMarkersBrushColor(TColor v);
    TBrushStyle MarkersBrushStyle() const { return data_->Stored().MarkerBrushStyle; }
    void SetMarkersBrushStyle(TBrushStyle v);
    char16_t MarkersCharacter() const { return data_->Stored().MarkerCharacter; }
    void SetMarkersCharacter(char16_t v);
    TFont* MarkersFont() { return &markersFont_; }
    bool XAxisTrackingEnabled() const { return xTracking_; }
    void SetXAxisTrackingEnabled(bool v) { SetBool(v, xTracking_); }
    bool YAxisTrackingEnabled() const { return yTracking_; }
    void SetYAxisTrackingEnabled(bool v) { SetBool(v, yTracking_); }
    const std::string& LogFileName() const { return logFileName_; }
    // Refused while logging runs.
    void SetLogFileName(const std::string& v);
    int LogBufferSize() const { return logBufferSize_; }
    void SetLogBufferSize(int v) { logBufferSize_ = v; }
    bool LoggingActive() const { return loggingActive_; }
    int LogBufferCount() const { return static_cast<int>(logBuffer_.size()); }

    // ---- files ----
    // Settings ("Plot Channel Config") and points ("X<sep>Y" lines). A load that fails leaves
    // the channel as it was; errors name the file and the line.
    void SavePropertiesToFile(const std::string& fileName);
    void LoadPropertiesFromFile(const std::string& fileName);
    // The settings file's bytes, and a load from bytes; fileName only names them in errors.
    std::vector<uint8_t> PropertiesBytes();
    void LoadPropertiesFromBytes(std::span<const uint8_t> bytes, const std::string& fileName);
    void SaveDataToFile(const std::string& fileName);
    void LoadDataFromFile(const std::string& fileName, bool clearPreviousData);
    // Without append the file starts anew, unless the plot's OnConfirmLogOverwrite answers no
    // for a file that holds anything (the call then raises).
    void LogActivate(bool append);
    void LogDeactivate();
    TiPlotDataStyle DataStyle() const { return dataStyle_; }
    // Replaces the store (its points go), keeping the look and the ring size.
    void SetDataStyle(TiPlotDataStyle v);
    // Replaces the store by an empty one of the style, keeping the look, that then takes the
    // ring sizes in turn: what a settings file's style and ring lines make together, so a ring
    // never takes the size of a style the lines go on to leave.
    void RemakeStore(TiPlotDataStyle style, std::span<const int> rings);

    // The channel manager's defaults.
    TColor ChannelColor() const override { return Color(); }
    void SetChannelColor(TColor color) override { SetColor(color); }

    // ---- drawing ----
    int DrawStartIndex() const { return startIndex_; }
    int DrawStopIndex() const { return stopIndex_; }
    // The channel's extent for an axis' ZoomToFit, markers included: over every valid point;
    // -1e300 for a maximum and 1e300 for a minimum without both axes, when hidden or with nothing
    // to draw.
    virtual double GetZoomToFitXMax();
    virtual double GetZoomToFitXMin();
    virtual double GetZoomToFitYMax();
    virtual double GetZoomToFitYMin();
    virtual void CalcStartIndex() = 0;
    virtual void CalcStopIndex() = 0;
    virtual void DrawTrace(TCanvas* canvas, bool xyAxesReversed, TColor backGroundColor);
    virtual void DrawMarkers(TCanvas* canvas, bool xyAxesReversed, TColor backGroundColor);
    // One marker at centre; index -1 draws the legend's sample of the channel.
    void DrawMarker(TCanvas* canvas, int index, TColor backGroundColor, TPoint centre);
    TPoint GetPointPixels(int index);
    bool CanDrawMarker(int index);
    TRect GetMarkerRect(int index);
    // Whether the point draws a bar, and where; a kind without bars has none.
    virtual bool HasBars() const { return false; }
    virtual bool GetBarRect(int /*index*/, TRect& /*rect*/) { return false; }
    // One trace segment in axis units, clipped to the X axis (and, with ClipToAxes, the Y
    // axis); with percentY the Y values are percent of the first data view.
    void DrawLineClipped(TCanvas* canvas, bool xyAxesReversed, bool percentY, double x1, double y1,
                         double x2, double y2);
    // The device pixels DrawLineClipped would join, or false when it would draw nothing.
    bool ClippedLinePixels(bool xyAxesReversed, bool percentY, double x1, double y1, double x2,
                           double y2, TPoint line[2]);
    static double LineYAtX(double x, double x1, double y1, double x2, double y2);
    static double LineXAtY(double y, double x1, double y1, double x2, double y2);

    // ---- mouse ----
    bool iMouseHitTest(const TiPlotMouseData& data) override;
    void DoMouseHint(const TiPlotMouseData& data, TiHintData& hint) override;
    void DoMouseLeft(const TiPlotMouseData& data) override;
    void DoMouseMove(const TiPlotMouseData& data) override;
    void DoMouseUp(const TiPlotMouseData& data) override;
    int SelectDataIndex() const { return selectDataIndex_; }
    bool SelectMouseDown() const { return selectMouseDown_; }
    const TRect& LegendRect() const { return legendRect_; }
    // A menu opened from the keyboard appears over the channel's legend entry.
    bool GetPopupPoint(TPoint& p) const override;
    void SetLegendRect(const TRect& r) { legendRect_ = r; }

    // ---- data cursor ----
    // Computes the cursor's values and display text from its pointer positions; a kind that
    // reads no cursor leaves it as it is.
    virtual void UpdateDataCursor(TiPlotDataCursor*) {}
    // The texts, values and status of the last cursor update.
    const std::string& DataCursorXText() const { return cursorXText_; }
    const std::string& DataCursorYText() const { return cursorYText_; }
    double DataCursorXValue() const { return cursorXValue_; }
    double DataCursorYValue() const { return cursorYValue_; }
    TiPlotDataPointStatus DataCursorStatus() const { return cursorStatus_; }

    void NotificationRemove(TiPlotObject* sender) override;
    void NotificationRename(TiPlotObject* sender) override;
    void NotificationSetFocus(TiPlotObject* sender) override;
    bool HintStaysWhileMoving() const override { return true; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // Stores the values of a cursor update and builds its texts; the result is the hint text.
    std::string SetDataCursorTexts(int style, TiPlotDataPointStatus status, double x, double y);
    // The X text of the inverse-delta style (x is infinite when the pointers coincide).
    virtual std::string InverseDeltaXText(double x);
    // The common add every add of the channel kinds goes through.
    int AddPoint(double x, double y, bool isNull, bool empty);
    // Adds straight to the store: no statistics, tracking or log.
    int AddToStore(double x, double y, bool isNull, bool empty);
    int IndexInManager() const;
    // The store itself, for channel kinds that keep more per point than X and Y or keep more
    // of the channel-wide look in its stored style.
    TiPlotDataCustomList& Store() { return *data_; }
    // Before a paint: the draw indexes, and whether there is anything to draw (both axes,
    // visible, points).
    void PrepareDrawIndexes();
    // The channel's paint: the trace and the markers, clipped to the axes with ClipToAxes.
    void DrawClipped(TCanvas* canvas, TColor backGroundColor);
    // With ClipToAxes, narrows the canvas' clip to the axes' pixel rectangle.
    void ClipToAxesRect(TCanvas* canvas);
    // The channel-wide or a point's trace pen.
    void ApplyTracePen(TCanvas* canvas, const TiPlotPointStyle& style) const;
    void SetDrawIndexes(int start, int stop) {
        startIndex_ = start;
        stopIndex_ = stop;
    }
    void StyleChanged() { DoChange(); }

  private:
    // Keeps the points aside while a load adds more, to put them back when that fails.
    friend class TiPlotDataSnapshot;
    void ResetRunning();
    void FlushLogBuffer();
    // Each logged point, copied when it was added: a ring may drop it before the flush.
    std::vector<TiFilePoint> logBuffer_;
    // The separator the log's rows are written with, chosen when it started: a log keeps one,
    // however the plot's changes while it runs.
    char logSeparator_ = '\t';
    void CancelDrag() { selectMouseDown_ = false; }
    double MarkerSpan(TiPlotAxis* axis) const;

    std::unique_ptr<TiPlotDataCustomList> data_;
    TVariant tag_;
    TiPlotAxis* xAxis_ = nullptr;
    TiPlotAxis* yAxis_ = nullptr;
    int selectDataIndex_ = 0;
    TRect selectHitTestRect_{};
    bool selectMouseDown_ = false;
    int selectMouseDownIndex_ = 0;
    int mouseDownDataIndex_ = 0;
    TRect selectDownRect_{};
    double mouseDownValueX_ = 0, mouseDownValueY_ = 0;
    int mouseDownPixelX_ = 0, mouseDownPixelY_ = 0;
    int startIndex_ = 0, stopIndex_ = 0;
    std::string titleText_, xAxisName_, yAxisName_;
    bool xTracking_ = true, yTracking_ = true;
    bool loggingActive_ = false;
    bool markersAllowIndividual_ = false;
    int markersTurnOffLimit_ = 0;
    TRect legendRect_{};
    bool visibleInLegend_ = true, clipToAxes_ = false, showDataPointHints_ = false;
    bool userCanMoveDataPoints_ = false;
    TiPlotChannelDataPointMoveStyle moveStyle_ = ipcdpmsXandY;
    bool markersBrushUseChannelColor_ = true, markersPenUseChannelColor_ = true;
    bool traceVisible_ = true;
    int logBufferSize_ = 0;
    std::string logFileName_;
    int runningCount_ = 0;
    double runningXMin_ = 1e300, runningXMax_ = -1e300, runningXMean_ = 0;
    long double runningXTotal_ = 0;
    double runningYMin_ = 1e300, runningYMax_ = -1e300, runningYMean_ = 0;
    long double runningYTotal_ = 0;
    TiPlotDataStyle dataStyle_ = ipdsStandard;
    TFont markersFont_;
    std::string cursorXText_, cursorYText_;
    double cursorXValue_ = 0, cursorYValue_ = 0;
    TiPlotDataPointStatus cursorStatus_ = ipdpsValid;
};
