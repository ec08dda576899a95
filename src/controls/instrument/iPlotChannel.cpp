#include "controls/instrument/iPlotChannel.h"

#include <algorithm>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iTypes.h"
#include "platform/core/LocalTime.h"
#include "platform/ui/Canvas.h"

const TEnumNames& OPCXValueSourceStyleNames() {
    static const TEnumNames n = {{"iopcxvsOPCServerTimeStamp", iopcxvsOPCServerTimeStamp},
                                 {"iopcxvsSystemTimeStamp", iopcxvsSystemTimeStamp},
                                 {"iopcxvsElapsedTime", iopcxvsElapsedTime},
                                 {"iopcxvsElapsedSeconds", iopcxvsElapsedSeconds},
                                 {"iopcxvsOPCItem", iopcxvsOPCItem}};
    return n;
}

TiPlotChannel::TiPlotChannel(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                             TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotChannelCustom(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                          std::move(onRename)) {
    TiPlotChannelOPC::THooks hooks;
    hooks.Designing = [this] { return Owner() && Owner()->GetDesigning(); };
    hooks.GroupUpdated = [this] { OPCGroupUpdated(); };
    hooks.NewData = [this](TiOPCItem* item) { OPCNewData(item); };
    opc_ = std::make_unique<TiPlotChannelOPC>(std::move(hooks));
}

TiPlotChannel::~TiPlotChannel() {
    AnnounceRemove();
    opc_.reset();
}

void TiPlotChannel::DoInsert() {
    TiPlotChannelCustom::DoInsert();
    if (opc_->AutoConnect()) OPCActivate();
}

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
        case iopcxvsElapsedSeconds:
            // The channel has no elapsed-time origin yet; such values wait for it.
            break;
        case iopcxvsOPCItem:
            break;
    }
}

void TiPlotChannel::OPCGroupUpdated() {
    if (opcXValueSource_ != iopcxvsOPCItem) return;
    AddXY(opc_->Item(0)->Data().AsDouble(), opc_->Item(1)->Data().AsDouble());
}

const TClassInfo& TiPlotChannel::StaticClassInfo() {
    using C = TiPlotChannel;
    static const TClassInfo info = [] {
        TClassBuilder<C> b("TiPlotChannel");
        b.Inherit<TiPlotChannelCustom>(TiPlotChannelCustom::StaticClassInfo())
            .Bool("FastDrawEnabled", &C::FastDrawEnabled, &C::SetFastDrawEnabled, true)
            .Bool("AllowOutOfOrderXValues", &C::AllowOutOfOrderXValues,
                  &C::SetAllowOutOfOrderXValues, true)
            .Bool("DrawOutOfOrderXValues", &C::DrawOutOfOrderXValues, &C::SetDrawOutOfOrderXValues,
                  false);
        AddChannelOPCProperties(b, true).Enum("OPCXValueSource", &C::OPCXValueSource,
                                              &C::SetOPCXValueSource, OPCXValueSourceStyleNames(),
                                              iopcxvsOPCServerTimeStamp);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TiPlotChannel::ClassInfo() const { return StaticClassInfo(); }

void TiPlotChannel::CheckOrder(double x) const {
    if (allowOutOfOrder_ || Count() <= 1) return;
    const double last = GetX(Count() - 1);
    if (GetX(1) >= GetX(0)) {
        if (x < last) throw EiError("New Data-Point X-Value is out of order");
    } else if (x > last) {
        throw EiError("New Data-Point X-Value is out of order.");
    }
}

int TiPlotChannel::AddXY(double x, double y) {
    CheckOrder(x);
    return AddPoint(x, y, false, false);
}

int TiPlotChannel::AddXNull(double x) {
    CheckOrder(x);
    return AddPoint(x, 0, true, false);
}

int TiPlotChannel::AddXEmpty(double x) {
    CheckOrder(x);
    return AddPoint(x, 0, false, true);
}

void TiPlotChannel::UpdateDirection() { xIncreasing_ = Count() < 3 || GetX(1) >= GetX(0); }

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

int TiPlotChannel::Clamp(int index) const { return std::clamp(index, 0, Count() - 1); }

void TiPlotChannel::CalcStartIndex() {
    TiPlotAxis* xa = XAxis();
    if (!xa || Count() == 0) return SetDrawIndexes(-1, DrawStopIndex());
    int i = 0;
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

bool TiPlotChannel::GetYInterpolated(double x, double& y) {
    if (Count() > 0) {
        if (IsValidPoint(0) && GetX(0) == x) return y = GetY(0), true;
        if (IsValidPoint(Count() - 1) && GetX(Count() - 1) == x) return y = GetY(Count() - 1), true;
    }
    y = 0;
    const int i = CalcIndex(x);
    if (i < 0) return false;
    const int p = xIncreasing_ ? i - 1 : i + 1;
    if (p < 0 || p >= Count()) return false;
    if (GetX(i) == x) return y = GetY(i), true;
    if (i < 1 || GetNull(i) || GetNull(p)) return false;
    TiPlotAxis* xa = XAxis();
    const int xp = xa->PositionToPixels(GetX(p)), xi = xa->PositionToPixels(GetX(i));
    const int xv = xa->PositionToPixels(x);
    if (xp == xi || xv == xi) return y = GetY(i), true;
    // In pixels, so the value matches the drawn line also on a log axis.
    y = GetY(i) + double(xv - xi) * (GetY(p) - GetY(i)) / (xp - xi);
    return true;
}

void TiPlotChannel::PrepareDraw(TCanvas*) {
    UpdateDirection();
    PrepareDrawIndexes();
}

void TiPlotChannel::Draw(TCanvas* canvas, TColor backGroundColor) {
    DrawClipped(canvas, backGroundColor);
}
