/*
 * Keeps one plot channel's points and adds them by several routes: explicit X and Y, null or empty
 * markers, the clock, time since a start moment, evenly spaced arrays, high-low bars, and OPC item
 * values passed in through hooks on a helper object. Adds with an explicit X go through an order
 * check that follows the direction of the first two points, while clock, elapsed and array adds
 * skip it. The X direction held in xIncreasing_ and refreshed by UpdateDirection steers the binary
 * search behind the draw range and interpolated Y values, so it must match the data before those
 * run. Properties stream through a class-info table built once.
 */
#include "controls/instrument/iPlotChannel.h"

#include <algorithm>
#include <cmath>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iTypes.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Variants.h"

// Stream names for where an OPC channel's X values come from; the table is built on first call.
const TEnumNames& OPCXValueSourceStyleNames() {
    static const TEnumNames n = {{"iopcxvsOPCServerTimeStamp", iopcxvsOPCServerTimeStamp},
                                 {"iopcxvsSystemTimeStamp", iopcxvsSystemTimeStamp},
                                 {"iopcxvsElapsedTime", iopcxvsElapsedTime},
                                 {"iopcxvsElapsedSeconds", iopcxvsElapsedSeconds},
                                 {"iopcxvsOPCItem", iopcxvsOPCItem}};
    return n;
}

const TEnumNames& PlotInterpolationStyleNames() {
    static const TEnumNames n = {{"ipistStraightLine", ipistStraightLine},
                                 {"ipistCubicSpline", ipistCubicSpline},
                                 {"ipistPolynomial", ipistPolynomial},
                                 {"ipistRational", ipistRational},
                                 {"ipistDifferential", ipistDifferential},
                                 {"ipistDifferentialTerminated", ipistDifferentialTerminated}};
    return n;
}

const TEnumNames& PlotHighLowStyleNames() {
    static const TEnumNames n = {{"iphlsOpenClose", iphlsOpenClose},
                                 {"iphlsCandleStick", iphlsCandleStick}};
    return n;
}

const TEnumNames& PlotDigitalReferenceStyleNames() {
    static const TEnumNames n = {{"ipdrScale", ipdrScale}, {"ipdrPercent", ipdrPercent}};
    return n;
}

TiPlotChannel::TiPlotChannel(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                             TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotChannelCustom(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                          std::move(onRename)) {
    // The hooks let the OPC helper ask whether the plot is being designed, and hand back group
    // updates and new item data to this channel.
    TiPlotChannelOPC::THooks hooks;
    hooks.Designing = [this] { return Owner() && Owner()->GetDesigning(); };
    hooks.GroupUpdated = [this] { OPCGroupUpdated(); };
    hooks.NewData = [this](TiOPCItem* item) { OPCNewData(item); };
    opc_ = std::make_unique<TiPlotChannelOPC>(std::move(hooks));
    // Elapsed-time adds count from construction until ResetElapsedStartTime or the first-point
    // reset moves the start.
    elapsedStartTime_ = LocalNowDateTime();
    SetBarWidth(5);
    SetBarPenColor(clRed);
    SetBarBrushColor(clRed);
}

// Removal is announced while the OPC helper still exists, and the helper is then freed explicitly.
TiPlotChannel::~TiPlotChannel() {
    AnnounceRemove();
    opc_.reset();
}

// Auto-connect starts only after the base insert has run.
void TiPlotChannel::DoInsert() {
    TiPlotChannelCustom::DoInsert();
    if (opc_->AutoConnect()) OPCActivate();
}

// An OPC-item X source reads X and Y from a pair of items, and every other source needs a single Y
// item.
void TiPlotChannel::OPCActivate() {
    if (opcXValueSource_ == iopcxvsOPCItem)
        opc_->ActivatePairIfServer(this);
    else
        opc_->ActivateSingle();
}

// Time-stamped values skip the X-order check: the stamps are the server's or the clock's.
void TiPlotChannel::OPCNewData(TiOPCItem* item) {
    switch (opcXValueSource_) {
        case iopcxvsOPCServerTimeStamp:
            AddPoint(item->TimeStamp(), item->Data().AsDouble(), false, false);
            break;
        case iopcxvsSystemTimeStamp:
            AddPoint(LocalNowDateTime(), item->Data().AsDouble(), false, false);
            break;
        case iopcxvsElapsedTime:
            AddYElapsedTime(item->Data().AsDouble());
            break;
        case iopcxvsElapsedSeconds:
            AddYElapsedSeconds(item->Data().AsDouble());
            break;
        // An OPC-item X source adds nothing per item; its points come from OPCGroupUpdated.
        case iopcxvsOPCItem:
            break;
    }
}

// Item 0 gives X and item 1 gives Y. Because they go through AddXY, the pair is order-checked and
// may throw.
void TiPlotChannel::OPCGroupUpdated() {
    if (opcXValueSource_ != iopcxvsOPCItem) return;
    AddXY(opc_->Item(0)->Data().AsDouble(), opc_->Item(1)->Data().AsDouble());
}

// Built once on first use. It inherits the custom channel's properties, adds this class's with
// their stream defaults, then appends the OPC properties and the X source.
const TClassInfo& TiPlotChannel::StaticClassInfo() {
    using C = TiPlotChannel;
    static const TClassInfo info = [] {
        TClassBuilder<C> b("TiPlotChannel");
        b.Inherit<TiPlotChannelCustom>(TiPlotChannelCustom::StaticClassInfo())
            .Bool("FastDrawEnabled", &C::FastDrawEnabled, &C::SetFastDrawEnabled, true)
            .Bool("AllowOutOfOrderXValues", &C::AllowOutOfOrderXValues,
                  &C::SetAllowOutOfOrderXValues, true)
            .Bool("DrawOutOfOrderXValues", &C::DrawOutOfOrderXValues, &C::SetDrawOutOfOrderXValues,
                  false)
            .Bool("ResetStartTimeOnFirstDataPoint", &C::ResetStartTimeOnFirstDataPoint,
                  &C::SetResetStartTimeOnFirstDataPoint, false)
            .Enum("InterpolationStyle", &C::InterpolationStyle, &C::SetInterpolationStyle,
                  PlotInterpolationStyleNames(), ipistStraightLine)
            .Bool("FillEnabled", &C::FillEnabled, &C::SetFillEnabled, false)
            .Float("FillReference", &C::FillReference, &C::SetFillReference)
            .Enum("FillStyle", &C::FillStyle, &C::SetFillStyle, BrushStyleNames(), bsSolid)
            .Color("FillColor", &C::FillColor, &C::SetFillColor, 0)
            .Bool("FillUseChannelColor", &C::FillUseChannelColor, &C::SetFillUseChannelColor, true)
            .Bool("DigitalEnabled", &C::DigitalEnabled, &C::SetDigitalEnabled, false)
            .Enum("DigitalReferenceStyle", &C::DigitalReferenceStyle, &C::SetDigitalReferenceStyle,
                  PlotDigitalReferenceStyleNames(), ipdrScale)
            .Float("DigitalReferenceLow", &C::DigitalReferenceLow, &C::SetDigitalReferenceLow)
            .Float("DigitalReferenceHigh", &C::DigitalReferenceHigh, &C::SetDigitalReferenceHigh)
            .Enum("HighLowStyle", &C::HighLowStyle, &C::SetHighLowStyle, PlotHighLowStyleNames(),
                  iphlsOpenClose)
            .Bool("HighLowEnabled", &C::HighLowEnabled, &C::SetHighLowEnabled, false)
            // The stream defaults are the colours a new channel starts with, so a channel
            // saved with its own colours reads back with them.
            .Color("HighLowBarColor", &C::HighLowBarColor, &C::SetHighLowBarColor, 0xFFFF00)
            .Float("HighLowBarWidth", &C::HighLowBarWidth, &C::SetHighLowBarWidth)
            .Bool("HighLowOpenShow", &C::HighLowOpenShow, &C::SetHighLowOpenShow, true)
            .Color("HighLowOpenColor", &C::HighLowOpenColor, &C::SetHighLowOpenColor, 0x00FF00)
            .Float("HighLowOpenWidth", &C::HighLowOpenWidth, &C::SetHighLowOpenWidth)
            .Float("HighLowOpenHeight", &C::HighLowOpenHeight, &C::SetHighLowOpenHeight)
            .Bool("HighLowCloseShow", &C::HighLowCloseShow, &C::SetHighLowCloseShow, true)
            .Color("HighLowCloseColor", &C::HighLowCloseColor, &C::SetHighLowCloseColor, clRed)
            .Float("HighLowCloseWidth", &C::HighLowCloseWidth, &C::SetHighLowCloseWidth)
            .Float("HighLowCloseHeight", &C::HighLowCloseHeight, &C::SetHighLowCloseHeight)
            .Color("HighLowShadowColor", &C::HighLowShadowColor, &C::SetHighLowShadowColor, clGray)
            .Color("HighLowBullishColor", &C::HighLowBullishColor, &C::SetHighLowBullishColor,
                   clWhite)
            .Color("HighLowBearishColor", &C::HighLowBearishColor, &C::SetHighLowBearishColor,
                   clGray)
            .Bool("BarEnabled", &C::BarEnabled, &C::SetBarEnabled, false)
            .Bool("BarPenUseChannelColor", &C::BarPenUseChannelColor, &C::SetBarPenUseChannelColor,
                  true)
            .Bool("BarBrushUseChannelColor", &C::BarBrushUseChannelColor,
                  &C::SetBarBrushUseChannelColor, true)
            .Float("BarReference", &C::BarReference, &C::SetBarReference)
            .Float("BarWidth", &C::BarWidth, &C::SetBarWidth)
            .Color("BarPenColor", &C::BarPenColor, &C::SetBarPenColor, clRed)
            .Int("BarPenWidth", &C::BarPenWidth, &C::SetBarPenWidth, 0)
            .Enum("BarPenStyle", &C::BarPenStyle, &C::SetBarPenStyle, PenStyleNames(), psSolid)
            .Color("BarBrushColor", &C::BarBrushColor, &C::SetBarBrushColor, clRed)
            .Enum("BarBrushStyle", &C::BarBrushStyle, &C::SetBarBrushStyle, BrushStyleNames(),
                  bsSolid);
        AddChannelOPCProperties(b, true).Enum("OPCXValueSource", &C::OPCXValueSource,
                                              &C::SetOPCXValueSource, OPCXValueSourceStyleNames(),
                                              iopcxvsOPCServerTimeStamp);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TiPlotChannel::ClassInfo() const { return StaticClassInfo(); }

// Direction comes from the first two points: rising or level means each new X must be at least the
// last, falling means at most. An equal X passes either way, and with fewer than two points any X
// is accepted. Points 1, 2, 5 reject 4.
void TiPlotChannel::CheckOrder(double x) const {
    if (allowOutOfOrder_ || Count() <= 1) return;
    const double last = GetX(Count() - 1);
    if (GetX(1) >= GetX(0)) {
        if (x < last) throw EiError("New Data-Point X-Value is out of order");
    } else if (x > last) {
        throw EiError("New Data-Point X-Value is out of order.");
    }
}

// The reset, then the check, then the add: the reset acts only on an empty channel, where the
// check always passes.
int TiPlotChannel::AddXY(double x, double y) {
    ResetStartTimeIfFirst();
    CheckOrder(x);
    return AddPoint(x, y, false, false);
}

int TiPlotChannel::AddXNull(double x) {
    ResetStartTimeIfFirst();
    CheckOrder(x);
    return AddPoint(x, 0, true, false);
}

int TiPlotChannel::AddXEmpty(double x) {
    ResetStartTimeIfFirst();
    CheckOrder(x);
    return AddPoint(x, 0, false, true);
}

// Restarts the elapsed clock only for the first point, and only with
// ResetStartTimeOnFirstDataPoint on.
void TiPlotChannel::ResetStartTimeIfFirst() {
    if (resetStartTimeOnFirst_ && Count() == 0) ResetElapsedStartTime();
}

void TiPlotChannel::ResetElapsedStartTime() { elapsedStartTime_ = LocalNowDateTime(); }

void TiPlotChannel::SetElapsedStartTime(double v) {
    if (!std::isfinite(v)) throw EiError("Value must be a finite number");
    elapsedStartTime_ = v;
}

// Measured in days, like the date-time values, which is why AddYElapsedSeconds scales by 86400.
double TiPlotChannel::ElapsedDays() const { return LocalNowDateTime() - elapsedStartTime_; }

// The clock-based adds skip CheckOrder, since their X comes from the time.
int TiPlotChannel::AddYNow(double y) {
    ResetStartTimeIfFirst();
    return AddPoint(LocalNowDateTime(), y, false, false);
}

int TiPlotChannel::AddYElapsedTime(double y) {
    ResetStartTimeIfFirst();
    return AddPoint(ElapsedDays(), y, false, false);
}

int TiPlotChannel::AddYElapsedSeconds(double y) {
    ResetStartTimeIfFirst();
    return AddPoint(ElapsedDays() * 86400.0, y, false, false);
}

// X continues from the last point's X, so the first array value shares that X and later ones step
// by xInterval; an empty channel starts at 0. No order check is made, so a negative interval adds
// falling X.
void TiPlotChannel::AddYArray(double xInterval, std::span<const TVariant> yData) {
    if (!std::isfinite(xInterval)) throw EiError("Value must be a finite number");
    ResetStartTimeIfFirst();
    const double x0 = Count() ? GetX(Count() - 1) : 0;
    for (size_t i = 0; i < yData.size(); ++i)
        AddPoint(x0 + double(i) * xInterval, yData[i].AsDouble(), false, false);
}

// The point is stored with Y 0 and then given its four prices. The Y axis tracks all four so its
// scale covers the whole bar, the X axis only x, and a single DoChange follows.
int TiPlotChannel::AddHighLow(double x, double high, double low, double open, double close) {
    ResetStartTimeIfFirst();
    CheckOrder(x);
    const int index = AddToStore(x, 0, false, false);
    Store().SetHigh(index, high);
    Store().SetLow(index, low);
    Store().SetOpen(index, open);
    Store().SetClose(index, close);
    if (XAxisTrackingEnabled() && XAxis()) XAxis()->NewTrackingData(x);
    if (YAxisTrackingEnabled() && YAxis())
        for (double v : {high, low, open, close}) YAxis()->NewTrackingData(v);
    DoChange();
    return index;
}

// The range is checked before equality, so an out-of-range value throws even if nothing would
// change.
void TiPlotChannel::SetInterpolationStyle(TiPlotInterpolationStyle v) {
    if (v < ipistStraightLine || v > ipistDifferentialTerminated)
        throw EiError("Interpolation Style out of range");
    if (v == interpolationStyle_) return;
    interpolationStyle_ = v;
    DoChange();
}

void TiPlotChannel::SetFillStyle(TBrushStyle v) {
    if (v == fillStyle_) return;
    fillStyle_ = v;
    DoChange();
}

void TiPlotChannel::SetDigitalReferenceStyle(TiPlotDigitalReferenceStyle v) {
    if (v != ipdrScale && v != ipdrPercent) throw EiError("Digital Reference Style out of range");
    if (v == digitalReferenceStyle_) return;
    digitalReferenceStyle_ = v;
    DoChange();
}

void TiPlotChannel::SetHighLowStyle(TiPlotHighLowStyle v) {
    if (v != iphlsOpenClose && v != iphlsCandleStick) throw EiError("High Low Style out of range");
    if (v == highLowStyle_) return;
    highLowStyle_ = v;
    DoChange();
}

// The bar look is kept in the store, so it stays with the points' own look.
#define PLOT_BAR_SETTER(Setter, Type, Field) \
    void TiPlotChannel::Setter(Type v) {     \
        Store().Stored().Field = v;          \
        DoChange();                          \
    }
// These setters write straight into the store and raise a change on every call, even when the
// value is the same.
PLOT_BAR_SETTER(SetBarPenColor, TColor, BarPenColor)
PLOT_BAR_SETTER(SetBarPenWidth, int, BarPenWidth)
PLOT_BAR_SETTER(SetBarPenStyle, TPenStyle, BarPenStyle)
PLOT_BAR_SETTER(SetBarBrushColor, TColor, BarBrushColor)
PLOT_BAR_SETTER(SetBarBrushStyle, TBrushStyle, BarBrushStyle)
#undef PLOT_BAR_SETTER

void TiPlotChannel::SetBarReference(double v) {
    if (!std::isfinite(v)) throw EiError("Value must be a finite number");
    Store().Stored().BarReference = v;
    DoChange();
}

// The constructor's SetBarWidth(5) passes through here too.
void TiPlotChannel::SetBarWidth(double v) {
    if (!std::isfinite(v)) throw EiError("Value must be a finite number");
    Store().Stored().BarWidth = v;
    DoChange();
}

// With fewer than three points the data counts as increasing; from three points on, the first two
// decide.
void TiPlotChannel::UpdateDirection() { xIncreasing_ = Count() < 3 || GetX(1) >= GetX(0); }

// Returns an exact match's index or, if there is none, the last midpoint tried, which lies next to
// where the target belongs on either side, so callers adjust by one. X 0, 10, 20, 30 with target
// 15 ends at index 2 (X 20). An empty channel gives -1.
int TiPlotChannel::FindIndex(double target) const {
    int low = 0, high = Count() - 1, result = -1;
    while (high >= low) {
        const int mid = (low + high) / 2;
        result = mid;
        const double x = GetX(mid);
        if (x == target) break;
        const bool below = xIncreasing_ ? target < x : target > x;
        if (below)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return result;
}

// Callers reach this only with points present, and it turns an index of -1 or Count() into an end
// index.
int TiPlotChannel::Clamp(int index) const { return std::clamp(index, 0, Count() - 1); }

// Drawing starts one point before the first point on scale, so the line enters from off scale. X
// 0, 10, 20, 30 with min 15 finds index 2, which lies above min, and steps back to 1. Falling X
// searches for max instead. With no axis or no points the start is -1.
void TiPlotChannel::CalcStartIndex() {
    TiPlotAxis* xa = XAxis();
    if (!xa || Count() == 0) return SetDrawIndexes(-1, DrawStopIndex());
    int i = 0;
    // Data out of order cannot be searched, so every point is tested, the lowest on-scale index is
    // kept, and it is stepped back one.
    if (drawOutOfOrder_) {
        i = Count() - 1;
        for (int k = Count() - 1; k >= 0; --k)
            if (xa->PointOnScale(GetX(k))) i = k;
        --i;
    } else if (xIncreasing_) {
        i = FindIndex(xa->Min());
        if (i >= 0 && GetX(i) > xa->Min()) --i;
    } else {
        i = FindIndex(xa->Max());
        if (i >= 0 && GetX(i) < xa->Max()) --i;
    }
    SetDrawIndexes(Clamp(i), DrawStopIndex());
}

// Mirrors CalcStartIndex: drawing runs through one point past the last point on scale.
void TiPlotChannel::CalcStopIndex() {
    TiPlotAxis* xa = XAxis();
    if (!xa || Count() == 0) return SetDrawIndexes(DrawStartIndex(), -1);
    int i = 0;
    if (drawOutOfOrder_) {
        i = 0;
        for (int k = 0; k < Count(); ++k)
            if (xa->PointOnScale(GetX(k))) i = k;
        ++i;
    } else if (xIncreasing_) {
        i = FindIndex(xa->Max());
        if (i >= 0 && GetX(i) < xa->Max()) ++i;
    } else {
        i = FindIndex(xa->Min());
        if (i >= 0 && GetX(i) > xa->Min()) ++i;
    }
    SetDrawIndexes(DrawStartIndex(), Clamp(i));
}

// Returns -1 when the target lies outside the data's X range; otherwise it returns the point at or
// just past the target in rising X. X 0, 10, 20, 30 with target 25 gives index 3. Falling X 30,
// 20, 10, 0 with target 15 ends the search at index 2 (X 10) and steps back to 1 (X 20).
int TiPlotChannel::CalcIndex(double target) {
    if (!XAxis() || Count() == 0) return -1;
    const double first = GetX(0), last = GetX(Count() - 1);
    int i = 0;
    if (xIncreasing_) {
        if (target < first || target > last) return -1;
        i = FindIndex(target);
        if (GetX(i) < target) ++i;
    } else {
        if (target > first || target < last) return -1;
        i = FindIndex(target);
        if (GetX(i) < target) --i;
    }
    return Clamp(i);
}

// End points that match exactly answer at once. Otherwise CalcIndex gives the point i at or past
// x, and p is its neighbour on the lower-X side, so the two bracket x.
bool TiPlotChannel::GetYInterpolated(double x, double& y) {
    if (Count() > 0) {
        if (IsValidPoint(0) && GetX(0) == x) return y = GetY(0), true;
        if (IsValidPoint(Count() - 1) && GetX(Count() - 1) == x) return y = GetY(Count() - 1), true;
    }
    y = 0;
    const int i = CalcIndex(x);
    if (i < 0) return false;
    const int p = xIncreasing_ ? i - 1 : i + 1;
    // Either neighbour outside the points means there is no segment here.
    if (p < 0 || p >= Count()) return false;
    // A digital trace holds the previous point's level until the next point.
    if (digitalEnabled_) return y = GetY(p), true;
    if (GetX(i) == x) return y = GetY(i), true;
    // A point that is not valid at either end of the segment gives no value.
    if (!IsValidPoint(i) || !IsValidPoint(p)) return false;
    TiPlotAxis* xa = XAxis();
    const int xp = xa->PositionToPixels(GetX(p)), xi = xa->PositionToPixels(GetX(i));
    const int xv = xa->PositionToPixels(x);
    // Two points on the same pixel would divide by zero, so i's Y is used, as it is when x falls
    // on i's pixel. Otherwise, xp 100, xi 200, x at 150 with Y 4 at p and 8 at i gives 8 +
    // (-50)(-4)/(-100) = 6.
    if (xp == xi || xv == xi) return y = GetY(i), true;
    // In pixels, so the value matches the drawn line also on a log axis.
    y = GetY(i) + double(xv - xi) * (GetY(p) - GetY(i)) / (xp - xi);
    return true;
}
