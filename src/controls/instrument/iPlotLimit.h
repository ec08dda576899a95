#pragma once
// A limit: a threshold drawn across the data view, as one line at a value of an axis, a band
// between two values, or a poly band whose upper and lower edges change along the other axis.
// Lines and band edges may be dragged by the user.

#include <string>

#include "controls/instrument/iClasses.h"
#include "controls/instrument/iPlotObjects.h"
#include "platform/ui/TypInfo.h"

class TiPlotAxis;

enum TiPlotLimitStyle { iplsLineX, iplsLineY, iplsBandX, iplsBandY, iplsPolyBandX, iplsPolyBandY };
const TEnumNames& PlotLimitStyleNames();

class TiPlotLimit : public TiPlotObject {
  public:
    TiPlotLimit(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotLimit() override;

    TColor Color() const { return color_; }
    void SetColor(TColor v) { TiPlotObject::SetColor(v, color_); }
    TPenStyle LineStyle() const { return lineStyle_; }
    void SetLineStyle(TPenStyle v);
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int v) { SetInt(v, lineWidth_); }
    TBrushStyle FillStyle() const { return fillStyle_; }
    void SetFillStyle(TBrushStyle v);
    const std::string& XAxisName() const { return xAxisName_; }
    void SetXAxisName(const std::string& v);
    const std::string& YAxisName() const { return yAxisName_; }
    void SetYAxisName(const std::string& v);
    TiPlotLimitStyle Style() const { return style_; }
    void SetStyle(TiPlotLimitStyle v);
    // A change tells the plot the old and the new position.
    double Line1Position() const { return line1Position_; }
    void SetLine1Position(double v) { SetLinePosition(1, v); }
    double Line2Position() const { return line2Position_; }
    void SetLine2Position(double v) { SetLinePosition(2, v); }
    bool UserCanMove() const { return userCanMove_; }
    void SetUserCanMove(bool v) { SetBool(v, userCanMove_); }
    bool SelectModeOnlyInteraction() const { return selectModeOnlyInteraction_; }
    void SetSelectModeOnlyInteraction(bool v) { SetBool(v, selectModeOnlyInteraction_); }
    bool ClipToAxes() const { return clipToAxes_; }
    void SetClipToAxes(bool v) { SetBool(v, clipToAxes_); }

    // Raises when the lower limit lies above the upper one; nothing is added then.
    void AddBandElement(double position, double upperLimit, double lowerLimit);
    void ClearAllElements();
    const TiLimitDataList& Elements() const { return pointList_; }

    // Poly bands, and bands with a fill, lie under the data view's grid.
    bool IsFilledBand() const;
    bool IsXOriented() const;
    bool Line1Show() const { return line1Show_; }
    bool Line2Show() const { return line2Show_; }
    const TRect& Line1ClickRect() const { return line1ClickRect_; }
    const TRect& Line2ClickRect() const { return line2ClickRect_; }
    // The cached axes; weak, dropped when the axis goes or the name changes.
    TiPlotAxis* XAxis();
    TiPlotAxis* YAxis();

    void NotificationRemove(TiPlotObject* sender) override;
    void NotificationRename(TiPlotObject* sender) override;
    void NotificationSetFocus(TiPlotObject* sender) override;
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
    bool iMouseHitTest(const TiPlotMouseData& data) override;
    void DoMouseLeft(const TiPlotMouseData& data) override;
    void DoMouseMove(const TiPlotMouseData& data) override;
    void DoMouseUp(const TiPlotMouseData& data) override;
    // The plot's cursor event may change it afterwards.
    TCursor GetMouseCursor(int x, int y) override;
    // A press drags the limit alone, whatever else is selected.
    bool TakesPressAlone() const override { return true; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    void SetLinePosition(int line, double v);
    void DrawPolyBand(TCanvas* canvas);

    TiLimitDataList pointList_;
    bool mouseDownLine1_ = false, mouseDownLine2_ = false;
    TiPlotAxis* xAxis_ = nullptr;  // weak
    TiPlotAxis* yAxis_ = nullptr;  // weak
    std::string yAxisName_, xAxisName_;
    TiPlotLimitStyle style_ = iplsLineY;
    TColor color_ = clRed;
    int lineWidth_ = 0;
    TPenStyle lineStyle_ = psSolid;
    TBrushStyle fillStyle_ = bsSolid;
    bool line1Show_ = false, line2Show_ = false;
    double line1Position_ = 50, line2Position_ = 50;
    TRect line1ClickRect_{}, line2ClickRect_{};
    bool userCanMove_ = false, selectModeOnlyInteraction_ = true, clipToAxes_ = false;
};
