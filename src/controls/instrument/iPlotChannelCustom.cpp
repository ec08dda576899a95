/*
 * Keeps a channel's points in a replaceable data store and does the shared work around it. Each
 * add goes through AddPoint, which writes the store, then the log buffer, the running statistics
 * and axis tracking, and ends with DoChange. Axes are looked up by name when first needed, cached,
 * and dropped again on rename or remove notices. A mouse hit test records selectDataIndex_ and
 * selectHitTestRect_, and the hint, mouse-down, move and mouse-up handlers read them to show
 * hints, drag a point and report clicks and moves. Zoom-to-fit scans every placed point, with the
 * markers' extent added.
 */
#include "controls/instrument/iPlotChannelCustom.h"

#include <algorithm>
#include <cmath>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"

// Maps the published names of the drag styles to their values; the class info uses this table for
// UserCanMoveDataPointsStyle.
const TEnumNames& PlotChannelDataPointMoveStyleNames() {
    static const TEnumNames names{{"ipcdpmsXandY", ipcdpmsXandY},
                                  {"ipcdpmsXOnly", ipcdpmsXOnly},
                                  {"ipcdpmsYOnly", ipcdpmsYOnly}};
    return names;
}

// The setters below write into the store's stored style, so data_ must already exist when they
// run. That is why the store is made in the initializer list.
TiPlotChannelCustom::TiPlotChannelCustom(TiPlotComponent* owner, TNotifyEvent onChange,
                                         TNotifyEvent onInsert, TNotifyEvent onRemove,
                                         TNotifyEvent onRename)
    : TiPlotObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                   std::move(onRename)),
      data_(NewPlotDataList(ipdsStandard)) {
    SetColor(clRed);
    SetTraceLineWidth(1);
    SetTraceLineStyle(iplsSolid);
    SetMarkersSize(3);
    SetMarkersPenColor(clRed);
    SetMarkersBrushColor(clRed);
    markersFont_.SetColor(0xFFFFFF);
    markersFont_.SetStyle(fsBold);
    // The handler captures this, so the destructor clears it again.
    markersFont_.OnChange = [this] { DoChange(); };
}

TiPlotChannelCustom::~TiPlotChannelCustom() {
    // The remove notice goes out while the channel is still whole.
    AnnounceRemove();
    // Once cleared, a font change during teardown no longer calls DoChange on a channel that is
    // being destroyed.
    markersFont_.OnChange = nullptr;
}

const TClassInfo& TiPlotChannelCustom::StaticClassInfo() {
    using C = TiPlotChannelCustom;
    // Lists the published properties with their defaults. Each Range call limits the Int that
    // comes just before it. The defaults here match what the constructor sets: red, width 1, solid
    // line, marker size 3.
    static const TClassInfo info =
        TClassBuilder<C>("TiPlotChannelCustom")
            .Inherit<TiPlotObject>(TiPlotObject::StaticClassInfo())
            .Str("TitleText", &C::TitleText, &C::SetTitleText)
            .Bool("VisibleInLegend", &C::VisibleInLegend, &C::SetVisibleInLegend, true)
            .Bool("ClipToAxes", &C::ClipToAxes, &C::SetClipToAxes, false)
            .Bool("ShowDataPointHints", &C::ShowDataPointHints, &C::SetShowDataPointHints, false)
            .Bool("UserCanMoveDataPoints", &C::UserCanMoveDataPoints, &C::SetUserCanMoveDataPoints,
                  false)
            .Enum("UserCanMoveDataPointsStyle", &C::UserCanMoveDataPointsStyle,
                  &C::SetUserCanMoveDataPointsStyle, PlotChannelDataPointMoveStyleNames(),
                  ipcdpmsXandY)
            .Int("RingBufferSize", &C::RingBufferSize, &C::SetRingBufferSize, 0)
            .Range(0, kMaxBufferedPoints)
            .Bool("TraceVisible", &C::TraceVisible, &C::SetTraceVisible, true)
            .Color("Color", &C::Color, &C::SetColor, clRed)
            .Enum("TraceLineStyle", &C::TraceLineStyle, &C::SetTraceLineStyle, PlotLineStyleNames(),
                  iplsSolid)
            .Int("TraceLineWidth", &C::TraceLineWidth, &C::SetTraceLineWidth, 1)
            .Bool("MarkersAllowIndividual", &C::MarkersAllowIndividual,
                  &C::SetMarkersAllowIndividual, false)
            .Bool("MarkersPenUseChannelColor", &C::MarkersPenUseChannelColor,
                  &C::SetMarkersPenUseChannelColor, true)
            .Bool("MarkersBrushUseChannelColor", &C::MarkersBrushUseChannelColor,
                  &C::SetMarkersBrushUseChannelColor, true)
            .Int("MarkersTurnOffLimit", &C::MarkersTurnOffLimit, &C::SetMarkersTurnOffLimit)
            .Bool("MarkersVisible", &C::MarkersVisible, &C::SetMarkersVisible, false)
            .Int("MarkersSize", &C::MarkersSize, &C::SetMarkersSize, 3)
            .Enum("MarkersStyle", &C::MarkersStyle, &C::SetMarkersStyle, PlotMarkerStyleNames(),
                  ipmsCircle)
            .Color("MarkersPenColor", &C::MarkersPenColor, &C::SetMarkersPenColor, clRed)
            .Enum("MarkersPenStyle", &C::MarkersPenStyle, &C::SetMarkersPenStyle, PenStyleNames(),
                  psSolid)
            .Int("MarkersPenWidth", &C::MarkersPenWidth, &C::SetMarkersPenWidth, 0)
            .Color("MarkersBrushColor", &C::MarkersBrushColor, &C::SetMarkersBrushColor, clRed)
            .Enum("MarkersBrushStyle", &C::MarkersBrushStyle, &C::SetMarkersBrushStyle,
                  BrushStyleNames(), bsSolid)
            .Object(
                "MarkersFont", [](C& c) { return c.MarkersFont(); }, FontClassInfo())
            .Str("XAxisName", &C::XAxisName, &C::SetXAxisName)
            .Str("YAxisName", &C::YAxisName, &C::SetYAxisName)
            .Bool("XAxisTrackingEnabled", &C::XAxisTrackingEnabled, &C::SetXAxisTrackingEnabled,
                  true)
            .Bool("YAxisTrackingEnabled", &C::YAxisTrackingEnabled, &C::SetYAxisTrackingEnabled,
                  true)
            .Str("LogFileName", &C::LogFileName, &C::SetLogFileName)
            .Int("LogBufferSize", &C::LogBufferSize, &C::SetLogBufferSize, 0)
            .Range(0, kMaxBufferedPoints)
            .Enum("DataStyle", &C::DataStyle, &C::SetDataStyle, PlotDataStyleNames())
            .Build();
    return info;
}
const TClassInfo& TiPlotChannelCustom::ClassInfo() const { return StaticClassInfo(); }

// ---- points ----

int TiPlotChannelCustom::AddToStore(double x, double y, bool isNull, bool empty) {
    // A full ring overwrites the oldest point, which may be the one being dragged.
    if (data_->RingBufferSize() > 0 && data_->Count() == data_->Capacity()) CancelDrag();
    // Returns the index the store gives the new point.
    return data_->Add(x, y, isNull, empty);
}

// The order is store, log, statistics, tracking, notice. Tracking reads the point back by index,
// so the store write has to come first.
int TiPlotChannelCustom::AddPoint(double x, double y, bool isNull, bool empty) {
    const int index = AddToStore(x, y, isNull, empty);
    if (loggingActive_) {
        // When a point is both null and empty, null wins.
        logBuffer_.push_back({x, y, isNull ? ipdpsNull : empty ? ipdpsEmpty : ipdpsValid});
        // A buffer size under 2 writes every point at once. Otherwise the buffer fills up first:
        // with a size of 100, the 100th buffered point triggers the flush.
        if (logBufferSize_ < 2 || LogBufferCount() >= logBufferSize_) FlushLogBuffer();
    }
    // Gaps and placeholders carry no value, and a point without a place is drawn as a gap:
    // they stay out of the running statistics, which stay finite numbers.
    if (!isNull && !empty && HasPlace(x, y)) {
        runningXMax_ = std::max(runningXMax_, x);
        runningXMin_ = std::min(runningXMin_, x);
        runningYMax_ = std::max(runningYMax_, y);
        runningYMin_ = std::min(runningYMin_, y);
        ++runningCount_;
        runningXTotal_ += x;
        runningYTotal_ += y;
        // The means come from the running totals. Example: Y values 2 and 4 give a total of 6 over
        // 2 points, so the mean is 3.
        runningXMean_ = static_cast<double>(runningXTotal_ / runningCount_);
        runningYMean_ = static_cast<double>(runningYTotal_ / runningCount_);
    }
    if (xTracking_ || yTracking_) {
        TiPlotAxis* xa = XAxis();
        TiPlotAxis* ya = YAxis();
        // The tracking below reads the last index through the marker getters.
        const int last = Count() - 1;
        // With markers on, the axes get both marker edges so the whole marker fits. The null check
        // comes first because the marker getters throw on a null point.
        if (MarkersVisible()) {
            if (!GetNull(last)) {
                if (xTracking_ && xa) {
                    xa->NewTrackingData(GetXPlusMarker(last));
                    xa->NewTrackingData(GetXMinusMarker(last));
                }
                if (yTracking_ && ya) {
                    ya->NewTrackingData(GetYPlusMarker(last));
                    ya->NewTrackingData(GetYMinusMarker(last));
                }
            }
        } else {
            // Without markers, X is tracked even for gaps and placeholders; Y is tracked only for
            // valid points.
            if (xTracking_ && xa) xa->NewTrackingData(x);
            if (yTracking_ && ya && !isNull && !empty) ya->NewTrackingData(y);
        }
    }
    DoChange();
    return index;
}

int TiPlotChannelCustom::AddXY(double x, double y) { return AddPoint(x, y, false, false); }

void TiPlotChannelCustom::AddXYArrays(std::span<const double> x, std::span<const double> y) {
    // If the sizes differ, nothing is added.
    if (x.size() != y.size()) throw EiError("X-Data and Y-Data high bound dimension must match");
    for (size_t i = 0; i < x.size(); ++i) AddXY(x[i], y[i]);
}

// Expects a 2 by n array in row-major order. Example with n = 3: Values is x0,x1,x2,y0,y1,y2, so
// point 1 takes Values[1] and Values[4].
void TiPlotChannelCustom::AddXYArray(const TiDataArray& data) {
    if (data.Counts.size() != 2 || data.LowBounds.size() != 2)
        throw EiError("Array Must Be 2 Dimensional");
    if (data.Counts[0] != 2) throw EiError("Array First Dimension Must Be 2 Elements");
    const int n = data.Counts[1];
    // Rejects a negative n, or a value count that is not exactly 2n.
    if (n < 0 || data.Values.size() != size_t(2) * size_t(n))
        throw EiError("Array holds the wrong number of values");
    // Row-major: the X row first, then the Y row.
    for (int j = 0; j < n; ++j) AddXY(data.Values[size_t(j)], data.Values[size_t(n + j)]);
}

// Maxima start at -1e300 and minima at 1e300, so the first valid point replaces both.
void TiPlotChannelCustom::ResetRunning() {
    runningXMax_ = runningYMax_ = -1e300;
    runningXMin_ = runningYMin_ = 1e300;
    runningXMean_ = runningYMean_ = 0;
    runningCount_ = 0;
    runningXTotal_ = runningYTotal_ = 0;
}

// Logging stops before the points go. A start and stop index of -1 marks that there is no visible
// range.
void TiPlotChannelCustom::Clear() {
    if (loggingActive_) LogDeactivate();
    ResetRunning();
    startIndex_ = stopIndex_ = -1;
    CancelDrag();
    data_->Clear();
    DoChange();
}

void TiPlotChannelCustom::DeletePoints(int size) {
    // Deleting every point turns into Clear, which also resets the statistics and stops logging.
    if (size == Count()) return Clear();
    data_->DeletePoints(size);
    CancelDrag();
    DoChange();
}

// Grows capacity ahead of time, only for a store without a ring, and never past MaxDataPoints or
// below the current capacity. The 64-bit sum keeps Count() + more from overflowing. Example: Count
// 10, more 5, capacity 12 gives capacity 15.
void TiPlotChannelCustom::ReservePoints(int64_t more) {
    if (data_->RingBufferSize() > 0 || more <= 0) return;
    const int64_t want = int64_t(data_->Count()) + more;
    if (want > data_->Capacity() && want <= data_->MaxDataPoints())
        data_->SetCapacity(static_cast<int>(want));
}

void TiPlotChannelCustom::SetCount(int v) {
    if (v < 0) throw EiError("Count can not be negative");
    // The store keeps a wrapped ring in index order across the resize.
    data_->SetCapacity(v);
    // A drag on an index that no longer exists is cancelled.
    if (selectMouseDownIndex_ >= Count()) CancelDrag();
    DoChange();
}

// Single-point edits go straight to the store and notify; the running statistics are not adjusted.
void TiPlotChannelCustom::SetX(int index, double v) {
    data_->SetX(index, v);
    DoChange();
}
void TiPlotChannelCustom::SetY(int index, double v) {
    data_->SetY(index, v);
    DoChange();
}
void TiPlotChannelCustom::SetNull(int index, bool v) {
    data_->SetNull(index, v);
    DoChange();
}
void TiPlotChannelCustom::SetEmpty(int index, bool v) {
    data_->SetEmpty(index, v);
    DoChange();
}

// ---- statistics ----

namespace {
// Visits the points in index order, skipping empty, null and unplaceable points, which are the
// same points AddPoint leaves out of the statistics.
template <class F>
void ForValid(const TiPlotChannelCustom& c, F f) {
    for (int i = 0; i < c.Count(); ++i) {
        double x = 0, y = 0;
        bool empty = false, isNull = false;
        c.GetXYEmptyNull(i, x, y, empty, isNull);
        if (!empty && !isNull && TiPlotChannelCustom::HasPlace(x, y)) f(x, y);
    }
}
}  // namespace

// Each min or max does a full scan and writes its result back into the running field. With no
// valid points, the result is the neutral 1e300 or -1e300.
double TiPlotChannelCustom::GetXMax() {
    double m = -1e300;
    ForValid(*this, [&](double x, double) { m = std::max(m, x); });
    return runningXMax_ = m;
}
double TiPlotChannelCustom::GetXMin() {
    double m = 1e300;
    ForValid(*this, [&](double x, double) { m = std::min(m, x); });
    return runningXMin_ = m;
}
double TiPlotChannelCustom::GetYMax() {
    double m = -1e300;
    ForValid(*this, [&](double, double y) { m = std::max(m, y); });
    return runningYMax_ = m;
}
double TiPlotChannelCustom::GetYMin() {
    double m = 1e300;
    ForValid(*this, [&](double, double y) { m = std::min(m, y); });
    return runningYMin_ = m;
}
// runningCount_ is shared with the Y mean. Both scans count the same points, so they leave the
// same count behind.
double TiPlotChannelCustom::GetXMean() {
    runningCount_ = 0;
    runningXTotal_ = 0;
    ForValid(*this, [&](double x, double) {
        ++runningCount_;
        runningXTotal_ += x;
    });
    // With no valid points the mean is 0, and no division happens.
    runningXMean_ = runningCount_ ? static_cast<double>(runningXTotal_ / runningCount_) : 0;
    return runningXMean_;
}
double TiPlotChannelCustom::GetYMean() {
    runningCount_ = 0;
    runningYTotal_ = 0;
    ForValid(*this, [&](double, double y) {
        ++runningCount_;
        runningYTotal_ += y;
    });
    runningYMean_ = runningCount_ ? static_cast<double>(runningYTotal_ / runningCount_) : 0;
    return runningYMean_;
}

// Rebuilds every running value in one pass. The means stay 0 when nothing counts.
void TiPlotChannelCustom::ReCalcRunningMinMaxMean() {
    ResetRunning();
    ForValid(*this, [&](double x, double y) {
        ++runningCount_;
        runningXMax_ = std::max(runningXMax_, x);
        runningXMin_ = std::min(runningXMin_, x);
        runningYMax_ = std::max(runningYMax_, y);
        runningYMin_ = std::min(runningYMin_, y);
        runningXTotal_ += x;
        runningYTotal_ += y;
    });
    if (runningCount_) {
        runningXMean_ = static_cast<double>(runningXTotal_ / runningCount_);
        runningYMean_ = static_cast<double>(runningYTotal_ / runningCount_);
    }
}

// ---- axes ----

TiPlotAxis* TiPlotChannelCustom::XAxis() {
    // Looks the axis up by name on first use and caches it. With no owner or no match it returns
    // null, and the lookup is tried again on the next call.
    if (!xAxis_ && Owner()) xAxis_ = Owner()->GetXAxisByName(xAxisName_);
    return xAxis_;
}
TiPlotAxis* TiPlotChannelCustom::YAxis() {
    if (!yAxis_ && Owner()) yAxis_ = Owner()->GetYAxisByName(yAxisName_);
    return yAxis_;
}

// A new name drops the cached axis, so the next XAxis() call looks it up again.
void TiPlotChannelCustom::SetXAxisName(const std::string& v) {
    if (v == xAxisName_) return;
    xAxisName_ = v;
    xAxis_ = nullptr;
    DoChange();
}
void TiPlotChannelCustom::SetYAxisName(const std::string& v) {
    if (v == yAxisName_) return;
    yAxisName_ = v;
    yAxis_ = nullptr;
    DoChange();
}

std::string TiPlotChannelCustom::GetXValueText(double value) {
    TiPlotAxis* a = XAxis();
    // Formats with the axis's cursor text, or gives a translated placeholder when there is no
    // axis.
    return a ? a->GetCursorText(value) : TranslateString("No X-Axis");
}
std::string TiPlotChannelCustom::GetYValueText(double value) {
    TiPlotAxis* a = YAxis();
    return a ? a->GetCursorText(value) : TranslateString("No Y-Axis");
}

// The axis-value width of MarkersSize pixels, measured from the axis minimum. fabs keeps it
// positive on reversed axes. Example: 0..100 mapped linearly onto 200 pixels, with marker size 3,
// gives 1.5.
double TiPlotChannelCustom::MarkerSpan(TiPlotAxis* axis) const {
    return std::fabs(axis->PixelsToPosition(axis->MinPixels() + MarkersSize()) - axis->Min());
}

double TiPlotChannelCustom::GetXPlusMarker(int index) {
    // Throws on a null point or a missing axis. With markers hidden it returns the plain
    // coordinate.
    if (GetNull(index)) throw EiError("Data Point Null");
    TiPlotAxis* a = XAxis();
    if (!a) throw EiError("X-Axis not assigned");
    return MarkersVisible() ? GetX(index) + MarkerSpan(a) : GetX(index);
}
double TiPlotChannelCustom::GetXMinusMarker(int index) {
    if (GetNull(index)) throw EiError("Data Point Null");
    TiPlotAxis* a = XAxis();
    if (!a) throw EiError("X-Axis not assigned");
    return MarkersVisible() ? GetX(index) - MarkerSpan(a) : GetX(index);
}
double TiPlotChannelCustom::GetYPlusMarker(int index) {
    if (GetNull(index)) throw EiError("Data Point Null");
    TiPlotAxis* a = YAxis();
    if (!a) throw EiError("Y-Axis not assigned");
    return MarkersVisible() ? GetY(index) + MarkerSpan(a) : GetY(index);
}
double TiPlotChannelCustom::GetYMinusMarker(int index) {
    if (GetNull(index)) throw EiError("Data Point Null");
    TiPlotAxis* a = YAxis();
    if (!a) throw EiError("Y-Axis not assigned");
    return MarkersVisible() ? GetY(index) - MarkerSpan(a) : GetY(index);
}

// Dropping the pointer avoids keeping a removed axis. The name stays, so a later axis with that
// name is found again by the lazy lookup.
void TiPlotChannelCustom::NotificationRemove(TiPlotObject* sender) {
    if (sender == xAxis_) xAxis_ = nullptr;
    if (sender == yAxis_) yAxis_ = nullptr;
}

// Keeps the stored name in step with the cached axis, so a later lookup by name still finds it.
void TiPlotChannelCustom::NotificationRename(TiPlotObject* sender) {
    if (sender && sender == xAxis_) xAxisName_ = sender->Name();
    if (sender && sender == yAxis_) yAxisName_ = sender->Name();
}

// When another object takes the user selection, this channel is deselected, unless the owner
// treats that object as this channel's legend or cursor.
void TiPlotChannelCustom::NotificationSetFocus(TiPlotObject* sender) {
    if (!sender || sender == this || !sender->UserSelected()) return;
    if (Owner() && Owner()->IsLegendOrCursorOf(sender, this)) return;
    SetUserSelected(false);
}

// ---- published look: kept in the store ----

void TiPlotChannelCustom::SetRingBufferSize(int v) {
    // The value is checked before the drag is cancelled. Resizing the ring can drop or move
    // points.
    if (v < 0) throw EiError("Ring Buffer Size can not be negative");
    CancelDrag();
    data_->SetRingBufferSize(v);
    DoChange();
}

void TiPlotChannelCustom::SetRingBufferSizes(std::span<const int> sizes) {
    // An empty list changes nothing. Every size is checked before anything is touched.
    if (sizes.empty()) return;
    for (int v : sizes)
        if (v < 0) throw EiError("Ring Buffer Size can not be negative");
    CancelDrag();
    data_->SetRingBufferSizes(sizes);
    DoChange();
}

// Look setters write the store's stored style, which RemakeStore carries over to a new store.
// There is no equality check, so every call notifies.
#define PLOT_STORED_SETTER(Setter, Type, Field) \
    void TiPlotChannelCustom::Setter(Type v) {  \
        data_->Stored().Field = v;              \
        DoChange();                             \
    }
PLOT_STORED_SETTER(SetColor, TColor, TraceLineColor)
PLOT_STORED_SETTER(SetTraceLineStyle, TiPlotLineStyle, TraceLineStyle)
PLOT_STORED_SETTER(SetTraceLineWidth, int, TraceLineWidth)
PLOT_STORED_SETTER(SetMarkersVisible, bool, MarkerVisible)
PLOT_STORED_SETTER(SetMarkersSize, int, MarkerSize)
PLOT_STORED_SETTER(SetMarkersStyle, TiPlotMarkerStyle, MarkerStyle)
PLOT_STORED_SETTER(SetMarkersPenColor, TColor, MarkerPenColor)
PLOT_STORED_SETTER(SetMarkersPenStyle, TPenStyle, MarkerPenStyle)
PLOT_STORED_SETTER(SetMarkersPenWidth, int, MarkerPenWidth)
PLOT_STORED_SETTER(SetMarkersBrushColor, TColor, MarkerBrushColor)
PLOT_STORED_SETTER(SetMarkersBrushStyle, TBrushStyle, MarkerBrushStyle)
PLOT_STORED_SETTER(SetMarkersCharacter, char16_t, MarkerCharacter)
#undef PLOT_STORED_SETTER

void TiPlotChannelCustom::SetLogFileName(const std::string& v) {
    // Setting the same name again is allowed while logging.
    if (loggingActive_ && v != logFileName_)
        throw EiError(TranslateString("Log File Name can not be changed while logging is active."));
    logFileName_ = v;
}

// Switching the data style rebuilds the store and keeps its single ring size. The same style is a
// no-op.
void TiPlotChannelCustom::SetDataStyle(TiPlotDataStyle v) {
    if (v == dataStyle_) return;
    const int ring = data_->RingBufferSize();
    RemakeStore(v, std::span<const int>(&ring, 1));
}

void TiPlotChannelCustom::RemakeStore(TiPlotDataStyle style, std::span<const int> rings) {
    // All ring sizes are checked before anything changes.
    for (int v : rings)
        if (v < 0) throw EiError("Ring Buffer Size can not be negative");
    dataStyle_ = style;
    // The stored style is copied before the old store is released. Only the style is carried over;
    // the new store starts without points.
    const TiPlotPointStyle kept = data_->Stored();
    CancelDrag();
    // The old store and its points go before the new ring is made.
    data_ = NewPlotDataList(style);
    data_->Stored() = kept;
    data_->SetRingBufferSizes(rings);
    DoChange();
}

// ---- mouse ----

int TiPlotChannelCustom::IndexInManager() const {
    // Returns -1 when there is no owner.
    return Owner() ? Owner()->Master().ChannelManager().IndexOf(this) : -1;
}

namespace {
// The rectangle is half-open: it includes Left and Top but excludes Right and Bottom.
bool InRect(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}
}  // namespace

// The legend rect is tested first and needs no select mode. Point hits need select mode, scan only
// the visible index range, and the lowest hit index wins.
bool TiPlotChannelCustom::iMouseHitTest(const TiPlotMouseData& d) {
    if (visibleInLegend_ && InRect(legendRect_, d.X, d.Y)) return true;
    if (!Owner() || !Owner()->GetSelectMode()) return false;
    // Reset first, so a miss leaves no stale index for the hint and mouse-down handlers.
    selectDataIndex_ = -1;
    const bool bars = HasBars();
    // With neither bars nor markers there is nothing to hit.
    if ((!bars && !MarkersVisible()) || Count() == 0) return false;
    CalcStartIndex();
    CalcStopIndex();
    if (startIndex_ < 0 || stopIndex_ < 0) return false;
    for (int i = startIndex_; i <= stopIndex_ && i < Count(); ++i) {
        if (!IsValidPoint(i)) continue;
        // A point's bar is what the user sees of it, so the bar is what a click picks.
        TRect r{};
        if (bars && GetBarRect(i, r))
            selectHitTestRect_ = r;
        else if (MarkersVisible() && CanDrawMarker(i))
            selectHitTestRect_ = GetMarkerRect(i);
        else
            continue;
        if (InRect(selectHitTestRect_, d.X, d.Y)) {
            selectDataIndex_ = i;
            return true;
        }
    }
    return false;
}

// The move event fires even when no point is hit, in which case the index may be -1. The hint
// shows only while the mouse stays inside the last hit rectangle.
void TiPlotChannelCustom::DoMouseHint(const TiPlotMouseData& d, TiHintData& hint) {
    TiPlotComponent* plot = Owner();
    if (!plot) return;
    const int channel = IndexInManager();
    if (plot->OnMouseMoveDataPoint)
        plot->OnMouseMoveDataPoint(plot, channel, selectDataIndex_, d.Shift, d.X, d.Y);
    if (!showDataPointHints_ || selectDataIndex_ < 0 || selectDataIndex_ >= Count() ||
        !InRect(selectHitTestRect_, d.X, d.Y))
        return;
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    if (!xa || !ya) return;
    std::string text =
        xa->GetLabelText(GetX(selectDataIndex_)) + ", " + ya->GetLabelText(GetY(selectDataIndex_));
    if (plot->OnDataPointCustomizeHint)
        plot->OnDataPointCustomizeHint(plot, channel, selectDataIndex_, text);
    TCanvas* canvas = plot->MeasureCanvas();
    canvas->Font()->Assign(*plot->HintsFont());
    // Width and height get 4 pixels of padding around the text.
    const int w = GetMaxLineWidth(canvas, text) + 4;
    const int h = GetTextBlockHeight(canvas, text) + 4;
    const int t = GetTextBlockHeight(canvas, text);
    const int m = MarkersSize() / 2;
    // Placement is limited by the first data view's rectangle, or an empty one when there is no
    // view.
    const TRect r = plot->DataViewCount() > 0 ? plot->GetDataView(0)->DrawRect() : TRect{};
    hint.Text = text;
    hint.Width = w;
    hint.Height = h;
    hint.Visible = true;
    // The hint starts centred above the point. Example: Y 50, text height 14, marker half-size 1
    // gives Top 27.
    hint.Top = d.Y - (t + m + 8);
    hint.Left = d.X - w / 2;
    // If that would pass the view's top, it flips below the point.
    if (r.Top >= hint.Top) hint.Top = d.Y + t + m + 8;
    // If it would pass the left edge it moves to the right of the point; past the right edge it
    // moves to the left. Either way it is centred vertically.
    if (r.Left >= hint.Left) {
        hint.Left = d.X + m + 8;
        hint.Top = d.Y - h / 2;
    } else if (hint.Left + w >= r.Right) {
        hint.Left = d.X - m - w - 4;
        hint.Top = d.Y - h / 2;
    }
    // Finally it is clamped to the bottom edge, then to the top edge, so the top wins when both
    // apply.
    if (hint.Top + h >= r.Bottom) hint.Top = r.Bottom - h;
    if (r.Top >= hint.Top) hint.Top = r.Top;
}

void TiPlotChannelCustom::DoMouseLeft(const TiPlotMouseData& d) {
    TiPlotComponent* plot = Owner();
    if (plot && plot->OnMouseDownDataPoint)
        plot->OnMouseDownDataPoint(plot, IndexInManager(), selectDataIndex_, d.Button, d.Shift, d.X,
                                   d.Y);
    // Kept even when it is -1, so the move and up events report the index that was pressed.
    mouseDownDataIndex_ = selectDataIndex_;
    // A drag starts only when the press falls inside the rectangle from the last hit test.
    if (selectDataIndex_ < 0 || selectDataIndex_ >= Count() ||
        !InRect(selectHitTestRect_, d.X, d.Y))
        return;
    selectMouseDown_ = true;
    selectMouseDownIndex_ = selectDataIndex_;
    selectDownRect_ = selectHitTestRect_;
    mouseDownValueX_ = GetX(selectDataIndex_);
    mouseDownValueY_ = GetY(selectDataIndex_);
    mouseDownPixelX_ = d.XAxisPixels;
    mouseDownPixelY_ = d.YAxisPixels;
}

// The offset comes from the axis pixels recorded at mouse-down, so the point keeps its grab offset
// and does not drift. Example: positions 10 at press and 12 now give dx = -2, and X becomes the
// original value + 2.
void TiPlotChannelCustom::DoMouseMove(const TiPlotMouseData& d) {
    TiPlotComponent* plot = Owner();
    if (!selectMouseDown_) return;
    if (plot && plot->OnMouseMoveDataPoint)
        plot->OnMouseMoveDataPoint(plot, IndexInManager(), mouseDownDataIndex_, d.Shift, d.X, d.Y);
    // The move event fires even when the user may not move points.
    if (!userCanMoveDataPoints_ || selectMouseDownIndex_ >= Count()) return;
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    if (!xa || !ya) return;
    // Only the coordinates the move style lets the mouse change are written: a store that
    // implies X (compact interval) takes no X for any point but the first.
    if (moveStyle_ != ipcdpmsYOnly) {
        const double dx =
            xa->PixelsToPosition(mouseDownPixelX_) - xa->PixelsToPosition(d.XAxisPixels);
        SetX(selectMouseDownIndex_, mouseDownValueX_ - dx);
    }
    if (moveStyle_ != ipcdpmsXOnly) {
        const double dy =
            ya->PixelsToPosition(mouseDownPixelY_) - ya->PixelsToPosition(d.YAxisPixels);
        SetY(selectMouseDownIndex_, mouseDownValueY_ - dy);
    }
}

// The owner is always told of the release, before any click or move is checked.
void TiPlotChannelCustom::DoMouseUp(const TiPlotMouseData& d) {
    TiPlotComponent* plot = Owner();
    if (plot) plot->DoMouseUpDataPoint(this, mouseDownDataIndex_, d);
    if (!MouseDown() && !selectMouseDown_) return;
    if (selectMouseDown_) {
        selectMouseDown_ = false;
        if (!plot || selectMouseDownIndex_ >= Count()) return;
        // It counts as a click only when the release falls inside the rectangle recorded at
        // mouse-down.
        if (InRect(selectDownRect_, d.X, d.Y)) plot->DoClickDataPoint(this, selectMouseDownIndex_);
        const double x = GetX(selectMouseDownIndex_), y = GetY(selectMouseDownIndex_);
        // The moved event fires only when the point's values actually changed during the drag.
        if (x != mouseDownValueX_ || y != mouseDownValueY_)
            plot->DoDataPointMoved(this, selectMouseDownIndex_, mouseDownValueX_, mouseDownValueY_,
                                   x, y);
    } else if (plot && InRect(legendRect_, d.X, d.Y)) {
        plot->DoObjectClick(this);
    }
}

// The popup appears at the centre of the legend rect.
bool TiPlotChannelCustom::GetPopupPoint(TPoint& p) const {
    p = {(legendRect_.Left + legendRect_.Right) / 2, (legendRect_.Top + legendRect_.Bottom) / 2};
    return true;
}

// ---- zoom to fit ----

namespace {
enum class Extent { XMax, XMin, YMax, YMin };
}  // namespace

// Returns the neutral value when the axes are unassigned, the channel is invisible or there is no
// visible range. Otherwise it scans every placed point of the whole series, marker span included.
static double ZoomToFitExtent(TiPlotChannelCustom& c, Extent which) {
    const bool max = which == Extent::XMax || which == Extent::YMax;
    const double neutral = max ? -1e300 : 1e300;
    if (!c.AxesAssigned() || !c.Visible()) return neutral;
    c.CalcStartIndex();
    c.CalcStopIndex();
    // The visible range only decides whether to scan at all; the loop below covers the whole
    // series.
    if (c.DrawStartIndex() < 0 || c.DrawStopIndex() < 0) return neutral;
    double result = neutral;
    for (int i = 0; i < c.Count(); ++i) {
        if (!c.IsPlacedPoint(i)) continue;
        switch (which) {
            case Extent::XMax:
                result = std::max(result, c.GetXPlusMarker(i));
                break;
            case Extent::XMin:
                result = std::min(result, c.GetXMinusMarker(i));
                break;
            case Extent::YMax:
                result = std::max(result, c.GetYPlusMarker(i));
                break;
            case Extent::YMin:
                result = std::min(result, c.GetYMinusMarker(i));
                break;
        }
    }
    return result;
}

// Each extent is a thin wrapper over the shared scan.
double TiPlotChannelCustom::GetZoomToFitXMax() { return ZoomToFitExtent(*this, Extent::XMax); }
double TiPlotChannelCustom::GetZoomToFitXMin() { return ZoomToFitExtent(*this, Extent::XMin); }
double TiPlotChannelCustom::GetZoomToFitYMax() { return ZoomToFitExtent(*this, Extent::YMax); }
double TiPlotChannelCustom::GetZoomToFitYMin() { return ZoomToFitExtent(*this, Extent::YMin); }
