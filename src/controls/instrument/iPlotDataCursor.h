#pragma once
// The data cursor: one or two pointers across the data view that read values off a channel
// and show them in a hint box. Here it carries its published settings and the values a
// channel hands it; its drawing and dragging come with the plot's interaction.

#include <string>

#include "controls/instrument/iPlotDataStore.h"
#include "controls/instrument/iPlotObjects.h"

enum TiPlotDataCursorStyle {
    ipcsValueXY,
    ipcsValueX,
    ipcsValueY,
    ipcsDeltaX,
    ipcsDeltaY,
    ipcsInverseDeltaX
};
enum TiOrientationSide { iosBottomRight, iosTopLeft };

class TiPlotDataView;

class TiPlotDataCursor : public TiPlotObject {
  public:
    TiPlotDataCursor(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                     TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotDataCursor() override;

    const std::string& ChannelName() const { return channelName_; }
    void SetChannelName(const std::string& v) { SetString(v, channelName_); }
    TiPlotDataCursorStyle Style() const { return style_; }
    void SetStyle(TiPlotDataCursorStyle v);
    double Pointer1Position() const { return pointer1Position_; }
    void SetPointer1Position(double v) { SetDouble(v, pointer1Position_); }
    double Pointer2Position() const { return pointer2Position_; }
    void SetPointer2Position(double v) { SetDouble(v, pointer2Position_); }
    TiPlotDataView* DataView() const { return dataView_; }
    void SetDataView(TiPlotDataView* v) { dataView_ = v; }

    bool ChannelAllowAll = true, ChannelShowAllInLegend = true, UseChannelColor = true;
    TFont Font;
    TColor Color = 0x00FFFF;
    bool HintShow = true, HintHideOnRelease = false;
    TiOrientationSide HintOrientationSide = iosBottomRight;
    double HintPosition = 50;
    int PointerPenWidth = 1;
    bool MenuUserCanChangeOptions = true, SnapToDataPoint = false,
         UseCachedInterpolatedData = false;
    bool MenuItemVisibleValueXY = true, MenuItemVisibleValueX = true, MenuItemVisibleValueY = true,
         MenuItemVisibleDeltaX = true, MenuItemVisibleDeltaY = true,
         MenuItemVisibleInverseDeltaX = true;
    std::string MenuItemCaptionValueXY = "Value X-Y", MenuItemCaptionValueX = "Value X",
                MenuItemCaptionValueY = "Value Y", MenuItemCaptionDeltaX = "Period",
                MenuItemCaptionDeltaY = "Peak-Peak", MenuItemCaptionInverseDeltaX = "Frequency";

    // What a channel computed for the cursor.
    void SetValues(TiPlotDataPointStatus status, double y, double x);
    double ValueX() const { return valueX_; }
    double ValueY() const { return valueY_; }
    TiPlotDataPointStatus Status() const { return status_; }
    const std::string& CursorDisplayText() const { return displayText_; }
    void SetCursorDisplayText(const std::string& v) { displayText_ = v; }

    void NotificationRemove(TiPlotObject* sender) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    std::string channelName_;
    TiPlotDataCursorStyle style_ = ipcsValueXY;
    double pointer1Position_ = 50, pointer2Position_ = 60;
    TiPlotDataView* dataView_ = nullptr;
    double valueX_ = 0, valueY_ = 0;
    TiPlotDataPointStatus status_ = ipdpsValid;
    std::string displayText_;
};

const TEnumNames& PlotDataCursorStyleNames();
