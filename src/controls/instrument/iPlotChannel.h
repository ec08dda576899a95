#pragma once
// The strip chart's channel: points that normally arrive in X order (time, sample number),
// drawn as a straight-line trace. The visible index range is found by halving the range, so a
// long history draws only what the X axis shows.

#include <memory>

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
    // The data cursor's Y at x by the trace style: valid, a gap (Null) or nothing (Empty).
    TiPlotDataPointStatus LookupCursorY(double x, double& y);

    void CalcStartIndex() override;
    void CalcStopIndex() override;
    void PrepareDraw(TCanvas* canvas) override;
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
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
    void CheckOrder(double x) const;
    void UpdateDirection();
    int FindIndex(double target) const;
    int Clamp(int index) const;

    bool xIncreasing_ = true;
    bool fastDrawEnabled_ = true, allowOutOfOrder_ = true, drawOutOfOrder_ = false;
    TiOPCXValueSourceStyle opcXValueSource_ = iopcxvsOPCServerTimeStamp;
    std::unique_ptr<TiPlotChannelOPC> opc_;
};
