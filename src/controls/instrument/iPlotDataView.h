#pragma once
// The data view: the rectangle in the middle of the plot inside which channels are drawn. It
// paints its background, the grid of the axes it is bound to and a border, and converts
// between pixels and percentages of its rectangle.

#include <functional>
#include <string>

#include "controls/instrument/iPlotAxis.h"

enum TiPlotAxesControlStyle { ipacsXAxis, ipacsYAxis, ipacsBoth, ipacsNone };

// One grid's own settings, used instead of the common ones when Custom is set.
struct TiPlotGridLineSetting {
    bool Custom = false;
    TColor Color = 32768;
    int Width = 0;
    TiPlotGridLineStyle Style = ipglsSolid;
    bool operator==(const TiPlotGridLineSetting&) const = default;
};

class TiPlotDataView : public TiPlotLayoutObject {
  public:
    TiPlotDataView(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                   TNotifyEvent onRemove, TNotifyEvent onRename);

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& v) { SetString(v, title_); }
    bool BackgroundTransparent() const { return backgroundTransparent_; }
    void SetBackgroundTransparent(bool v) { SetBool(v, backgroundTransparent_); }
    TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(TColor v) { SetColor(v, backgroundColor_); }
    bool GridShow() const { return gridShow_; }
    void SetGridShow(bool v) { SetBool(v, gridShow_); }
    const std::string& GridXAxisName() const { return gridXAxisName_; }
    void SetGridXAxisName(const std::string& v);
    const std::string& GridYAxisName() const { return gridYAxisName_; }
    void SetGridYAxisName(const std::string& v);
    TColor GridLineColor() const { return gridLineColor_; }
    void SetGridLineColor(TColor v) { SetColor(v, gridLineColor_); }
    bool GridLineShowLeft() const { return showLeft_; }
    void SetGridLineShowLeft(bool v) { SetBool(v, showLeft_); }
    bool GridLineShowTop() const { return showTop_; }
    void SetGridLineShowTop(bool v) { SetBool(v, showTop_); }
    bool GridLineShowRight() const { return showRight_; }
    void SetGridLineShowRight(bool v) { SetBool(v, showRight_); }
    bool GridLineShowBottom() const { return showBottom_; }
    void SetGridLineShowBottom(bool v) { SetBool(v, showBottom_); }
    bool GridLineShowXMajors() const { return showXMajors_; }
    void SetGridLineShowXMajors(bool v) { SetBool(v, showXMajors_); }
    bool GridLineShowXMinors() const { return showXMinors_; }
    void SetGridLineShowXMinors(bool v) { SetBool(v, showXMinors_); }
    bool GridLineShowYMajors() const { return showYMajors_; }
    void SetGridLineShowYMajors(bool v) { SetBool(v, showYMajors_); }
    bool GridLineShowYMinors() const { return showYMinors_; }
    void SetGridLineShowYMinors(bool v) { SetBool(v, showYMinors_); }
    TiPlotGridLineStyle GridLineMajorStyle() const { return majorStyle_; }
    void SetGridLineMajorStyle(TiPlotGridLineStyle v);
    TiPlotGridLineStyle GridLineMinorStyle() const { return minorStyle_; }
    void SetGridLineMinorStyle(TiPlotGridLineStyle v);
    // 0 X major, 1 X minor, 2 Y major, 3 Y minor.
    const TiPlotGridLineSetting& GridSetting(int which) const { return grid_[which & 3]; }
    // Repaints when the setting changed.
    void SetGridSetting(int which, const TiPlotGridLineSetting& v);
    bool AxesControlEnabled() const { return axesControlEnabled_; }
    void SetAxesControlEnabled(bool v) { axesControlEnabled_ = v; }
    TiPlotAxesControlStyle AxesControlMouseStyle() const { return mouseStyle_; }
    void SetAxesControlMouseStyle(TiPlotAxesControlStyle v) { mouseStyle_ = v; }
    TiPlotAxesControlStyle AxesControlWheelStyle() const { return wheelStyle_; }
    void SetAxesControlWheelStyle(TiPlotAxesControlStyle v) { wheelStyle_ = v; }
    bool AxesControlAllowInSelectMode() const { return allowInSelectMode_; }
    void SetAxesControlAllowInSelectMode(bool v) { SetBool(v, allowInSelectMode_); }

    // ---- mouse: a zoom box, or dragging the axes ----
    enum TMouseMode { mmNone, mmSelect, mmZoomBox, mmAxesControl };
    TMouseMode MouseMode() const;
    bool ZoomBoxActive() const { return zoomBoxActive_; }
    TRect ZoomBoxRect() const;
    // Zooms every axis to a pixel rectangle (the plot's OnBeforeZoomBox may change or cancel).
    void ZoomToRect(TRect rect);
    // Ends a zoom box being dragged without zooming.
    void CancelZoomBox();
    void DrawZoomBox(TCanvas* canvas);
    void DoMouseLeft(const TiPlotMouseData& data) override;
    void DoMouseRight(const TiPlotMouseData& data) override;
    void DoMouseMove(const TiPlotMouseData& data) override;
    void DoMouseUp(const TiPlotMouseData& data) override;
    void DoMouseCancel() override;
    // In axes-control mode the wheel scrolls or zooms the axes AxesControlWheelStyle names.
    bool DoMouseWheel(int wheelDelta, TShiftState shift, int x, int y) override;
    // Escape ends a zoom box being dragged without zooming.
    void iKeyDown(uint16_t& key, TShiftState shift, TPopupMenu* popupMenu) override;
    TCursor GetMouseCursor(int x, int y) override;
    void AddMenuItems(TPopupMenu* popupMenu) override;

    // A rectangle of no width or height converts every pixel to 0 percent.
    double PixelsXToPositionPercent(int value) const;
    double PixelsYToPositionPercent(int value) const;
    int PositionPercentToPixelsX(double value) const;
    int PositionPercentToPixelsY(double value) const;

    void DrawBackground(TCanvas* canvas);
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
    void NotificationRemove(TiPlotObject* sender) override;
    void NotificationRename(TiPlotObject* sender) override;
    // Another object took the focus.
    void NotificationSetFocus(TiPlotObject*) override { SetUserSelected(false); }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    void DrawAxisGrid(TCanvas* canvas, bool xAxes);
    static void AxisKinds(TiPlotAxesControlStyle style, bool shift, bool& x, bool& y);

    std::string title_;
    bool backgroundTransparent_ = true;
    TColor backgroundColor_ = 8421376;
    bool gridShow_ = true;
    std::string gridXAxisName_, gridYAxisName_;
    TColor gridLineColor_ = 32768;
    bool showLeft_ = true, showTop_ = true, showRight_ = true, showBottom_ = true;
    bool showXMajors_ = true, showXMinors_ = false, showYMajors_ = true, showYMinors_ = false;
    TiPlotGridLineStyle majorStyle_ = ipglsSolid, minorStyle_ = ipglsSolid;
    TiPlotGridLineSetting grid_[4];
    bool axesControlEnabled_ = false;
    TiPlotAxesControlStyle mouseStyle_ = ipacsBoth, wheelStyle_ = ipacsXAxis;
    bool allowInSelectMode_ = false;
    bool mouseDownLeft_ = false, mouseDownRight_ = false, zoomBoxActive_ = false;
    bool directionLock_ = false, lockX_ = false;
    int mouseDownX_ = 0, mouseDownY_ = 0, mouseMoveX_ = 0, mouseMoveY_ = 0;
    void ForAxes(bool x, bool y, const std::function<void(TiPlotAxis*)>& f);
    // Looked up by name when first needed; cleared when the axis goes or the name changes.
    TiPlotAxis* xAxis_ = nullptr;
    TiPlotAxis* yAxis_ = nullptr;
};
