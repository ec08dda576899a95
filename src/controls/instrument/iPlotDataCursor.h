#pragma once
// The data cursor: one or two pointers across the data view that read values off a channel
// and show them in a hint box beside them. The pointers are dragged with the mouse or stepped
// with the keys; on a strip chart they can snap to data points. The channel computes the
// values from the pointer positions; the cursor places, draws and reports.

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
enum TiOrientation { ioVertical, ioHorizontal };

class TiPlotChannelCustom;
class TiPlotDataView;
class TPopupMenu;

class TiPlotDataCursor : public TiPlotObject {
  public:
    TiPlotDataCursor(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                     TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotDataCursor() override;

    // "<All>": every channel reads the cursor, and no hint box is drawn.
    static constexpr const char* kAllChannels = "<All>";

    const std::string& ChannelName() const { return channelName_; }
    void SetChannelName(const std::string& v);
    bool AllChannels() const { return channelName_ == kAllChannels; }
    TiPlotDataCursorStyle Style() const { return style_; }
    void SetStyle(TiPlotDataCursorStyle v);
    // Percent of the data view, kept within 0..100 (a value that is no number becomes 0).
    double Pointer1Position() const { return pointer1Position_; }
    void SetPointer1Position(double v);
    double Pointer2Position() const { return pointer2Position_; }
    void SetPointer2Position(double v);
    TiPlotDataView* DataView() const { return dataView_; }
    void SetDataView(TiPlotDataView* v) { dataView_ = v; }
    void SetVisible(bool v) override;
    void SetXYAxesReversed(bool v) override;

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

    // The channel named by ChannelName (none for "<All>" or an unknown name), cached.
    TiPlotChannelCustom* Channel();

    // ---- pointers and hint as configured by the style and the axes swap ----
    bool Pointer1Show() const { return pointer1Show_; }
    bool Pointer2Show() const { return pointer2Show_; }
    TiOrientation Pointer1Orientation() const { return pointer1Orientation_; }
    TiOrientation Pointer2Orientation() const { return pointer2Orientation_; }
    TiOrientation HintOrientation() const { return hintOrientation_; }
    const TRect& Pointer1Rect() const { return pointer1Rect_; }
    const TRect& Pointer2Rect() const { return pointer2Rect_; }
    const TRect& HintRect() const { return hintRect_; }
    bool HintShowing() const { return hintShowing_; }
    int HintWidth() const { return hintWidth_; }
    int HintHeight() const { return hintHeight_; }
    bool DraggingHint() const { return mouseDownHint_; }
    bool DraggingPointer1() const { return mouseDownPointer1_; }
    bool DraggingPointer2() const { return mouseDownPointer2_; }

    // Asks the channel (or every channel with "<All>") to recompute the values and the hint
    // text from the pointer positions.
    void UpdateValues();
    void Draw(TCanvas* canvas, TColor backGroundColor) override;

    // ---- mouse and keys ----
    bool iMouseHitTest(const TiPlotMouseData& data) override;
    void DoMouseLeft(const TiPlotMouseData& data) override;
    void DoMouseMove(const TiPlotMouseData& data) override;
    void DoMouseUp(const TiPlotMouseData& data) override;
    // The hand over the cursor, unless the plot's handler picks another.
    TCursor GetMouseCursor(int x, int y) override;
    // Keys given to the selected cursor: the arrows, Page Up/Down, Home and End move the
    // pointers and the hint (Ctrl for pointer 2), or step through points when snapping.
    void iKeyDown(uint16_t& key, TShiftState shift, TPopupMenu* popupMenu = nullptr) override;
    void KeyDown(uint16_t key, TShiftState shift);
    // Selecting the cursor selects the channel it reads.
    void DoGotFocus() override;

    // The popup items: "Channel", "Style", "Options", on a strip chart "Snap to Data-Point",
    // and "Edit...".
    void AddMenuItems(TPopupMenu* popupMenu) override;

    // ---- snapping (strip charts) ----
    // Snaps pointer 1, then pointer 2, onto the nearest data points.
    void DoSnapToDataPoint();
    int SnapToIndexChannel() const { return snapToIndexChannel_; }
    int SnapToIndexData() const { return snapToIndexData_; }

    // The Y a strip-chart channel shows at XValue, read through the cursor (the cursor's and
    // the X axis' settings are restored afterwards); ipdpsNull and 0 for anything else.
    TiPlotDataPointStatus GetInterpolatedYValue(const std::string& channelName, double xValue,
                                                double& yValue);

    void NotificationRemove(TiPlotObject* sender) override;
    void NotificationRename(TiPlotObject* sender) override;
    void NotificationSetFocus(TiPlotObject* sender) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    void UpdatePointerConfig();
    // Percent kept within 0..100; a value that is no number becomes 0.
    static double ClampPercent(double v);
    bool SnapApplies() const;
    void SnapPointer(int pointer);
    // Moves pointer to the point step points from index on channel (clamped), scrolling the
    // channel's X axis when the point lies outside it.
    void PlacePointer(int pointer, TiPlotChannelCustom* channel, int index, int step);
    void SetPointerPosition(int pointer, double v);
    double PointerPosition(int pointer) const;
    void KeyMove(uint16_t key, bool ctrl);
    void KeySnapStep(uint16_t key, bool ctrl);
    void MoveHint(double step);
    void InvalidateNowSelf();
    TColor PointerColor();
    TRect PointerRect(TiOrientation orientation, double position) const;
    void DrawPointer(TCanvas* canvas, TiOrientation orientation, double position, TRect& rect);
    void DrawHintBox(TCanvas* canvas, TColor pointerColor);
    bool IsXYPlot() const;

    int mouseDownXPixels_ = 0, mouseDownYPixels_ = 0, mouseDownX_ = 0, mouseDownY_ = 0;
    bool mouseDownHint_ = false, mouseDownPointer1_ = false, mouseDownPointer2_ = false;
    TRect pointer1Rect_{}, pointer2Rect_{}, hintRect_{};
    bool pointer1Show_ = true, pointer2Show_ = true;
    TiOrientation pointer1Orientation_ = ioVertical, pointer2Orientation_ = ioHorizontal;
    TiOrientation hintOrientation_ = ioVertical;
    bool hintShowing_ = false;
    int hintWidth_ = 0, hintHeight_ = 0;
    TiPlotChannelCustom* channel_ = nullptr;
    int snapToIndexChannel_ = 0, snapToIndexData_ = 0;
    std::string channelName_;
    TiPlotDataCursorStyle style_ = ipcsValueXY;
    double pointer1Position_ = 50, pointer2Position_ = 60;
    TiPlotDataView* dataView_ = nullptr;
    double valueX_ = 0, valueY_ = 0;
    TiPlotDataPointStatus status_ = ipdpsValid;
    std::string displayText_;
};

const TEnumNames& PlotDataCursorStyleNames();
