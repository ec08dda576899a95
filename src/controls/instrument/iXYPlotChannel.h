#pragma once
// The XY plot's channel: points drawn in the order they were added, whatever their X, so a
// curve may turn back or close on itself. Every point is drawn; the axes clip.

#include <memory>
#include <string>

#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotChannelOPC.h"

class TiPlotDataCursor;

class TiXYPlotChannel : public TiPlotChannelCustom {
  public:
    TiXYPlotChannel(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                    TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiXYPlotChannel() override;

    // ---- OPC input: item 0 gives X, item 1 gives Y; one point per update of their group ----
    TiPlotChannelOPC& OPC() { return *opc_; }
    const TiPlotChannelOPC& OPC() const { return *opc_; }
    void OPCActivate() { opc_->ActivatePair(this); }
    void OPCActivateSuspend();
    void OPCDeactivate() { opc_->Deactivate(); }
    void OPCUpdateSuspend() { opc_->GroupSuspend(); }
    void OPCUpdateResume() { opc_->GroupResume(); }
    bool OPCActive() const { return opc_->Active(); }
    bool OPCQualityGood() const { return opc_->QualityGood(); }
    // Connects when item 0 asks to connect automatically.
    void DoInsert() override;

    // A gap (Null) or a placeholder (Empty) at (0, 0), straight into the store: no statistics,
    // no tracking, no log.
    int AddNull();
    int AddEmpty();

    void CalcStartIndex() override;
    void CalcStopIndex() override;
    void PrepareDraw(TCanvas* canvas) override;
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
    double GetZoomToFitXMax();
    double GetZoomToFitXMin();
    double GetZoomToFitYMax();
    double GetZoomToFitYMin();
    // Reads the cursor's pointers off the axes (pointer 1 gives X, pointer 2 Y) and sets the
    // cursor's values and display text.
    void UpdateDataCursor(TiPlotDataCursor* cursor) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    template <class F>
    double ZoomExtent(double neutral, F pick);

    void OPCGroupUpdated();

    std::unique_ptr<TiPlotChannelOPC> opc_;
};
