#pragma once
// An annotation: a free drawing over the data view (text, lines, boxes, ellipses, polygons,
// pictures), placed in a channel's units so it moves with the data, or in percent of the data
// view so it stays put on the screen. The user may move and size it with the mouse.

#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iPlotObjects.h"
#include "controls/instrument/iPlotOwnedBitmap.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/TypInfo.h"

class TBitmap;
class TiPlotAxis;
class TiPlotChannelCustom;
class TiPlotDataView;

enum TiPlotAnnotationStyle {
    ipasText,
    ipasLine,
    ipasLineX,
    ipasLineY,
    ipasRectangle,
    ipasRectangle2,
    ipasEllipse,
    ipasEllipse2,
    ipasPolygon,
    ipasTextRectangle,
    ipasTextBox,
    ipasImage
};
enum TiPlotReferenceType {
    iprtDataView,
    iprtChannel,
    iprtXChannelYDataView,
    iprtXDataViewYChannel
};
enum TiPlotReferenceIndividual { ipriDataView, ipriChannel, ipriAuto };
enum TiPlotAnnotationSelectStyle {
    ipassNone,
    ipassMove,
    ipassSizeTopLeft,
    ipassSizeTopRight,
    ipassSizeBottomLeft,
    ipassSizeBottomRight
};
enum TiAlignmentVertical { iavCenter, iavTop, iavBottom };

const TEnumNames& PlotAnnotationStyleNames();
const TEnumNames& PlotReferenceTypeNames();
const TEnumNames& PlotReferenceIndividualNames();
const TEnumNames& PlotAlignmentVerticalNames();
const TEnumNames& PlotRotationAngleNames();

// One polygon corner, in the annotation's position units.
struct TiPlotAnnotationPoint {
    double X = 0, Y = 0;
};

class TiPlotAnnotation : public TiPlotObject {
  public:
    TiPlotAnnotation(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                     TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotAnnotation() override;

    // ---- published ----
    TiPlotAnnotationStyle Style() const { return style_; }
    void SetStyle(TiPlotAnnotationStyle v) { SetEnum(v, style_); }
    TiPlotReferenceType Reference() const { return reference_; }
    void SetReference(TiPlotReferenceType v) { SetEnum(v, reference_); }
    TiPlotReferenceIndividual ReferencePositionX() const { return refPosX_; }
    void SetReferencePositionX(TiPlotReferenceIndividual v) { SetEnum(v, refPosX_); }
    TiPlotReferenceIndividual ReferencePositionY() const { return refPosY_; }
    void SetReferencePositionY(TiPlotReferenceIndividual v) { SetEnum(v, refPosY_); }
    TiPlotReferenceIndividual ReferenceSizeX() const { return refSizeX_; }
    void SetReferenceSizeX(TiPlotReferenceIndividual v) { SetEnum(v, refSizeX_); }
    TiPlotReferenceIndividual ReferenceSizeY() const { return refSizeY_; }
    void SetReferenceSizeY(TiPlotReferenceIndividual v) { SetEnum(v, refSizeY_); }
    // The six coordinates tell the plot when they change.
    double X() const { return x_; }
    void SetX(double v) { SetCoordinate(v, x_); }
    double Y() const { return y_; }
    void SetY(double v) { SetCoordinate(v, y_); }
    double X2() const { return x2_; }
    void SetX2(double v) { SetCoordinate(v, x2_); }
    double Y2() const { return y2_; }
    void SetY2(double v) { SetCoordinate(v, y2_); }
    double Width() const { return width_; }
    void SetWidth(double v) { SetCoordinate(v, width_); }
    double Height() const { return height_; }
    void SetHeight(double v) { SetCoordinate(v, height_); }
    TColor PenColor() const { return penColor_; }
    void SetPenColor(TColor v) { SetColor(v, penColor_); }
    TPenStyle PenStyle() const { return penStyle_; }
    void SetPenStyle(TPenStyle v) { SetEnum(v, penStyle_); }
    int PenWidth() const { return penWidth_; }
    void SetPenWidth(int v) { SetInt(v, penWidth_); }
    TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor v) { SetColor(v, brushColor_); }
    TBrushStyle BrushStyle() const { return brushStyle_; }
    void SetBrushStyle(TBrushStyle v) { SetEnum(v, brushStyle_); }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& v) { SetString(v, text_); }
    TiRotationAngle TextRotation() const { return textRotation_; }
    void SetTextRotation(TiRotationAngle v) { SetEnum(v, textRotation_); }
    TiAlignmentHorizontal TextHorzAlignment() const { return textHorzAlignment_; }
    void SetTextHorzAlignment(TiAlignmentHorizontal v) { SetEnum(v, textHorzAlignment_); }
    TiAlignmentVertical TextVertAlignment() const { return textVertAlignment_; }
    void SetTextVertAlignment(TiAlignmentVertical v) { SetEnum(v, textVertAlignment_); }
    TiAlignmentHorizontal TextLineAlignment() const { return textLineAlignment_; }
    void SetTextLineAlignment(TiAlignmentHorizontal v) { SetEnum(v, textLineAlignment_); }
    double TextHorzMargin() const { return textHorzMargin_; }
    void SetTextHorzMargin(double v) { SetDouble(v, textHorzMargin_); }
    double TextVertMargin() const { return textVertMargin_; }
    void SetTextVertMargin(double v) { SetDouble(v, textVertMargin_); }
    TFont* Font() { return &font_; }
    int OuterMargin() const { return outerMargin_; }
    void SetOuterMargin(int v) { SetInt(v, outerMargin_); }
    int ImageListIndex() const { return imageListIndex_; }
    void SetImageListIndex(int v) { SetInt(v, imageListIndex_); }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { SetInt(v, imageIndex_); }
    const std::string& ChannelName() const { return channelName_; }
    // Forgets the channel found for the old name; the new one is looked up when next needed.
    void SetChannelName(const std::string& v);
    bool UserCanMove() const { return userCanMove_; }
    void SetUserCanMove(bool v) { SetBool(v, userCanMove_); }
    bool UserCanSize() const { return userCanSize_; }
    void SetUserCanSize(bool v) { SetBool(v, userCanSize_); }
    bool SelectModeOnlyInteraction() const { return selectModeOnlyInteraction_; }
    void SetSelectModeOnlyInteraction(bool v) { SetBool(v, selectModeOnlyInteraction_); }
    bool ClipToAxes() const { return clipToAxes_; }
    void SetClipToAxes(bool v) { SetBool(v, clipToAxes_); }
    bool ShowFocusRect() const { return showFocusRect_; }
    void SetShowFocusRect(bool v) { SetBool(v, showFocusRect_); }

    // ---- public ----
    // A copy of the bitmap, or none; drawn in place of the image lists' picture.
    const TBitmap* Image() const { return image_.Get(); }
    void SetImage(const TBitmap* v) { image_.Set(v); }
    void ImageClear() { image_.Clear(); }
    // Raises the bitmap loader's error for a missing or unreadable file.
    void ImageLoadFromFile(const std::string& fileName) { image_.LoadFromFile(fileName); }
    int PolyPointAdd(double x, double y);
    void PolyPointsClear();
    int PolyPointsCount() const { return static_cast<int>(polyPoints_.size()); }
    const TiPlotAnnotationPoint& PolyPoint(int index) const;
    // Where the annotation was last hit-testable; empty for a line.
    const TRect& ClickRect() const { return clickRect_; }
    // Drawn in the last paint.
    bool Showing() const { return showing_; }
    TiPlotAnnotationSelectStyle SelectStyle() const { return selectStyle_; }

    TiPlotDataView* DataView() const { return dataView_; }
    // Set by the plot before each paint; weak, cleared when the data view goes.
    void SetDataView(TiPlotDataView* v) { dataView_ = v; }
    // The channel named by ChannelName, or nullptr; weak, cleared when the channel goes.
    TiPlotChannelCustom* Channel();

    // Client pixels of a position (0 when the reference object is missing), and back.
    int PositionXToPixels(double value);
    int PositionYToPixels(double value);
    double PixelsXToPosition(int value);
    double PixelsYToPosition(int value);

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
    // Its drag moves it alone, whatever else is selected.
    bool TakesPressAlone() const override { return true; }
    bool TakesMoveAlone() const override { return true; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    template <class E>
    void SetEnum(E v, E& field) {
        if (v == field) return;
        field = v;
        DoChange();
    }
    void SetCoordinate(double v, double& field);
    bool PosXIsChannel() const;
    bool PosYIsChannel() const;
    bool SizeXIsChannel() const;
    bool SizeYIsChannel() const;
    bool AnyDataView() const;
    bool AnyChannel() const;
    // The axis that shows the X (or Y) values of the channel; nullptr when missing.
    TiPlotAxis* ChannelAxis(bool x);
    int ValueToPixels(double value, bool x, bool channel);
    double PixelsToValue(int pixels, bool x, bool channel);
    int SizeToPixels(double size, bool x);
    double PixelsToSize(int pixels, bool x);
    bool Sizable() const;
    void SetHandles(const TRect& r, const TRect& view);
    void DrawText(TCanvas* canvas, TColor back, const TRect& viewRect, int px, int py);
    void FireCoordinatesChange();

    TiPlotAnnotationStyle style_ = ipasText;
    TiPlotReferenceType reference_ = iprtDataView;
    TiPlotReferenceIndividual refPosX_ = ipriAuto, refPosY_ = ipriAuto, refSizeX_ = ipriAuto,
                              refSizeY_ = ipriAuto;
    TiPlotAnnotationSelectStyle selectStyle_ = ipassNone;
    TRect sizeTopLeft_{}, sizeTopRight_{}, sizeBottomLeft_{}, sizeBottomRight_{};
    std::vector<TiPlotAnnotationPoint> polyPoints_;
    double x_ = 0, y_ = 0, y2_ = 0, x2_ = 0, width_ = 0, height_ = 0;
    TColor penColor_ = clWhite;
    int penWidth_ = 0;
    TPenStyle penStyle_ = psSolid;
    TColor brushColor_ = clWhite;
    TBrushStyle brushStyle_ = bsSolid;
    std::string text_;
    TFont font_;
    std::string channelName_;
    TiPlotDataView* dataView_ = nullptr;      // weak
    TiPlotChannelCustom* channel_ = nullptr;  // weak
    TiRotationAngle textRotation_ = ira000;
    bool showing_ = false;
    TRect drawRect_{}, clickRect_{};
    bool rectChange_ = false;
    bool userCanMove_ = false, userCanSize_ = false, selectModeOnlyInteraction_ = true,
         clipToAxes_ = false;
    bool mouseDown_ = false;
    int mouseDownX_ = 0, mouseDownY_ = 0;
    double mouseDownWidth_ = 0, mouseDownHeight_ = 0;
    int mouseDownPositionPixelsX_ = 0, mouseDownPositionPixelsY_ = 0;
    TRect mouseDownRect_{};
    TiPlotOwnedBitmap image_{[this] { DoChange(); }};
    int imageListIndex_ = 0, imageIndex_ = 0;
    TiAlignmentHorizontal textHorzAlignment_ = iahCenter;
    TiAlignmentVertical textVertAlignment_ = iavCenter;
    TiAlignmentHorizontal textLineAlignment_ = iahCenter;
    double textHorzMargin_ = 1.0, textVertMargin_ = 1.0;
    bool showFocusRect_ = true;
    double mouseDownXValue_ = 0, mouseDownYValue_ = 0, mouseDownX2Value_ = 0, mouseDownY2Value_ = 0;
    int outerMargin_ = 0;
};
