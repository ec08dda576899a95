/*
 * Implements the XY plot channel, which stores points through its base and draws them clipped. It
 * owns an OPC helper whose hooks report design mode and add one point per group update, taking X
 * from item 0 and Y from item 1. The zoom-to-fit queries scan every placed point including its
 * markers. UpdateDataCursor turns the cursor's pointer percentages into axis positions and
 * publishes them by cursor style.
 */
#include "controls/instrument/iXYPlotChannel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataView.h"
#include "platform/ui/Canvas.h"

TiXYPlotChannel::TiXYPlotChannel(TiPlotComponent* owner, TNotifyEvent onChange,
                                 TNotifyEvent onInsert, TNotifyEvent onRemove,
                                 TNotifyEvent onRename)
    : TiPlotChannelCustom(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                          std::move(onRename)) {
    TiPlotChannelOPC::THooks hooks;
    hooks.Designing = [this] { return Owner() && Owner()->GetDesigning(); };
    hooks.GroupUpdated = [this] { OPCGroupUpdated(); };
    opc_ = std::make_unique<TiPlotChannelOPC>(std::move(hooks));
}

TiXYPlotChannel::~TiXYPlotChannel() {
    // Removal is announced while the OPC helper still exists; the helper is destroyed after that.
    AnnounceRemove();
    opc_.reset();
}

void TiXYPlotChannel::DoInsert() {
    TiPlotChannelCustom::DoInsert();
    // The base insert runs first; then the channel connects if the helper asks for automatic
    // connection.
    if (opc_->AutoConnect()) OPCActivate();
}

void TiXYPlotChannel::OPCActivateSuspend() {
    OPCActivate();
    OPCUpdateSuspend();
}

// The items have applied their own factors and terms already.
void TiXYPlotChannel::OPCGroupUpdated() {
    AddXY(opc_->Item(0)->Data().AsDouble(), opc_->Item(1)->Data().AsDouble());
}

const TClassInfo& TiXYPlotChannel::StaticClassInfo() {
    // Built once on first call, then the same info is returned.
    static const TClassInfo info = [] {
        TClassBuilder<TiXYPlotChannel> b("TiXYPlotChannel");
        b.Inherit<TiPlotChannelCustom>(TiPlotChannelCustom::StaticClassInfo());
        return AddChannelOPCProperties(b, false).Build();
    }();
    return info;
}
const TClassInfo& TiXYPlotChannel::ClassInfo() const { return StaticClassInfo(); }

int TiXYPlotChannel::AddNull() {
    // Bypasses AddXY and stores a null point at (0, 0), then signals the change itself.
    const int index = AddToStore(0, 0, true, false);
    DoChange();
    return index;
}

int TiXYPlotChannel::AddEmpty() {
    const int index = AddToStore(0, 0, false, true);
    DoChange();
    return index;
}

// The start index is 0 when points exist, or -1 when the channel is empty; the stop index is
// Count()-1, which is also -1 when empty.
void TiXYPlotChannel::CalcStartIndex() { SetDrawIndexes(Count() > 0 ? 0 : -1, DrawStopIndex()); }
void TiXYPlotChannel::CalcStopIndex() { SetDrawIndexes(DrawStartIndex(), Count() - 1); }

void TiXYPlotChannel::PrepareDraw(TCanvas*) { PrepareDrawIndexes(); }

void TiXYPlotChannel::Draw(TCanvas* canvas, TColor backGroundColor) {
    DrawClipped(canvas, backGroundColor);
}

template <class F>
double TiXYPlotChannel::ZoomExtent(double neutral, F pick) {
    CalcStartIndex();
    CalcStopIndex();
    if (!XAxis() || !YAxis() || !Visible() || DrawStartIndex() == -1 || DrawStopIndex() == -1)
        return neutral;
    double result = neutral;
    for (int i = 0; i < Count(); ++i)
        if (IsPlacedPoint(i)) result = pick(result, i);
    return result;
}

double TiXYPlotChannel::GetZoomToFitXMax() {
    // The extents include each point's marker size. For example, plus-marker X values 2, 5 and 3
    // give 5.
    return ZoomExtent(-1e300, [this](double m, int i) { return std::max(m, GetXPlusMarker(i)); });
}
double TiXYPlotChannel::GetZoomToFitXMin() {
    return ZoomExtent(1e300, [this](double m, int i) { return std::min(m, GetXMinusMarker(i)); });
}
double TiXYPlotChannel::GetZoomToFitYMax() {
    return ZoomExtent(-1e300, [this](double m, int i) { return std::max(m, GetYPlusMarker(i)); });
}
double TiXYPlotChannel::GetZoomToFitYMin() {
    return ZoomExtent(1e300, [this](double m, int i) { return std::min(m, GetYMinusMarker(i)); });
}

void TiXYPlotChannel::UpdateDataCursor(TiPlotDataCursor* cursor) {
    if (!cursor) return;
    double x = 0, y = 0;
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    if (xa && ya) {
        const double p1 = cursor->Pointer1Position(), p2 = cursor->Pointer2Position();
        // Pointer positions are percentages and are divided by 100 before the axis maps them.
        double x1 = xa->PercentToPosition(p1 / 100), x2 = xa->PercentToPosition(p2 / 100);
        double y1 = ya->PercentToPosition(p1 / 100), y2 = ya->PercentToPosition(p2 / 100);
        if (TiPlotDataView* view = cursor->DataView()) {
            // An axis that spans only part of the view reads the pointers through its pixels.
            if (xa->StartPercent() != 0 || xa->StopPercent() != 100) {
                x1 = xa->PixelsToPosition(view->PositionPercentToPixelsX(p1));
                x2 = xa->PixelsToPosition(view->PositionPercentToPixelsX(p2));
            }
            if (ya->StartPercent() != 0 || ya->StopPercent() != 100) {
                y1 = ya->PixelsToPosition(view->PositionPercentToPixelsY(p1));
                y2 = ya->PixelsToPosition(view->PositionPercentToPixelsY(p2));
            }
        }
        // X comes from pointer 1 and Y from pointer 2; the delta styles compare the two. Any other
        // style leaves both values at 0.
        switch (cursor->Style()) {
            case ipcsValueXY:
                x = x1;
                y = y2;
                break;
            case ipcsValueX:
                x = x1;
                break;
            case ipcsValueY:
                y = y2;
                break;
            case ipcsDeltaX:
                x = std::fabs(x1 - x2);
                break;
            case ipcsDeltaY:
                y = std::fabs(y1 - y2);
                break;
            case ipcsInverseDeltaX: {
                const double scaler = xa->CursorScaler();
                // Equal pointers or a zero scaler give infinity. For example, a scaler of 1 with
                // x1-x2 = 0.002 gives 500.
                x = (x1 == x2 || scaler == 0) ? std::numeric_limits<double>::infinity()
                                              : std::fabs(1 / (scaler * (x1 - x2)));
                break;
            }
        }
    }
    // The status is always valid, and X and Y stay 0 when an axis is missing. The setter takes Y
    // before X.
    cursor->SetValues(ipdpsValid, y, x);
    cursor->SetCursorDisplayText(SetDataCursorTexts(cursor->Style(), ipdpsValid, x, y));
}
