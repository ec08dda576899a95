/*
 * Declares the framed label control, three enums for its layout options with their name tables,
 * and the class's property surface. TRzLabel is a TLabel that also implements
 * IFrameControllerClient. That interface's ApplyFrameControllerSettings forwards to the protected
 * virtual ApplyFrameController, so a subclass changes how controller settings land by overriding
 * that one method. Getters are inline, and most setters are virtual with their bodies defined
 * elsewhere. Painting goes through the protected Paint override, with private helpers declared for
 * laying out the text rect, producing the style copies, and drawing the caption normally, flat or
 * along a curve.
 */
#pragma once
// The framed label: a caption that can be rotated by any angle or laid along an arc, drawn
// raised, recessed or with a shadow, inside the framed panels' border set, condensed with an
// ellipsis when it does not fit, blinking through the shared blink timer, and taking a fly-by
// colour while the mouse is over it.

#include <functional>

#include "controls/framed/RzBlinking.h"
#include "controls/framed/RzButton.h"
#include "controls/framed/RzCommon.h"
#include "controls/framed/RzFrameController.h"
#include "platform/ui/StdCtrls.h"

// Nine anchor points in three rows of three, listed top row first and left to right within each
// row; cpCenter is the default held in centerPoint_.
enum TCenterPoint : uint8_t {
    cpUpperLeft,
    cpUpperCenter,
    cpUpperRight,
    cpLeftCenter,
    cpCenter,
    cpRightCenter,
    cpLowerLeft,
    cpLowerCenter,
    cpLowerRight
};
// roNone is the default held in rotation_, and ccNone on the next line is the default held in
// condenseCaption_.
enum TRotation : uint8_t { roNone, roFlat, roCurve };
enum TRzCondenseCaption : uint8_t { ccNone, ccAtEnd, ccWithinPath };

// Each returns a table pairing enumerator names with their values, the kind of table the class
// builders take when they register an enum property.
const TEnumNames& CenterPointNames();
const TEnumNames& RotationNames();
const TEnumNames& CondenseCaptionNames();

// Besides being a label, the class is a frame-controller client: it keeps the controller pointer
// in frameController_ and takes its settings through ApplyFrameControllerSettings.
class TRzLabel : public TLabel, public IFrameControllerClient {
  public:
    explicit TRzLabel(TComponent* owner = nullptr);
    ~TRzLabel() override;

    int Angle() const { return angle_; }
    virtual void SetAngle(int v);
    TRotation Rotation() const { return rotation_; }
    virtual void SetRotation(TRotation v);
    TCenterPoint CenterPoint() const { return centerPoint_; }
    virtual void SetCenterPoint(TCenterPoint v);

    bool Blinking() const { return blinking_; }
    virtual void SetBlinking(bool v);
    TColor BlinkColor() const { return blinkColor_; }
    virtual void SetBlinkColor(TColor v);
    // Read-only from outside; there is no public setter, so only the class itself moves the blink
    // phase.
    TBlinkState BlinkState() const { return blinkState_; }
    // Shared by every blinking control.
    int BlinkIntervalOff() const;
    void SetBlinkIntervalOff(int v);
    int BlinkIntervalOn() const;
    void SetBlinkIntervalOn(int v);
    // The colour the caption is drawn in now.
    TColor CurrentColor() const { return currentColor_; }

    int BevelWidth() const { return bevelWidth_; }
    virtual void SetBevelWidth(int v);
    TFrameStyleEx BorderInner() const { return borderInner_; }
    virtual void SetBorderInner(TFrameStyleEx v);
    TFrameStyleEx BorderOuter() const { return borderOuter_; }
    virtual void SetBorderOuter(TFrameStyleEx v);
    TSides BorderSides() const { return borderSides_; }
    virtual void SetBorderSides(TSides v);
    int BorderWidth() const { return borderWidth_; }
    virtual void SetBorderWidth(int v);
    TColor BorderColor() const { return borderColor_; }
    virtual void SetBorderColor(TColor v);
    TColor BorderHighlight() const { return borderHighlight_; }
    virtual void SetBorderHighlight(TColor v);
    TColor BorderShadow() const { return borderShadow_; }
    virtual void SetBorderShadow(TColor v);
    TRzCondenseCaption CondenseCaption() const { return condenseCaption_; }
    virtual void SetCondenseCaption(TRzCondenseCaption v);
    TColor FlatColor() const { return flatColor_; }
    virtual void SetFlatColor(TColor v);
    int FlatColorAdjustment() const { return flatColorAdjustment_; }
    virtual void SetFlatColorAdjustment(int v);
    TRzFrameController* FrameController() const { return frameController_; }
    virtual void SetFrameController(TRzFrameController* v);
    TRzFrameControllerNotifications FrameControllerNotifications() const { return notifications_; }
    // Only stores the bit set and triggers nothing, so properties already copied from the
    // controller stay as they are until ApplyFrameController runs again.
    void SetFrameControllerNotifications(TRzFrameControllerNotifications v) { notifications_ = v; }
    TColor FlyByColor() const { return flyByColor_; }
    virtual void SetFlyByColor(TColor v);
    bool FlyByEnabled() const { return flyByEnabled_; }
    virtual void SetFlyByEnabled(bool v);
    bool LightTextStyle() const { return lightTextStyle_; }
    virtual void SetLightTextStyle(bool v);
    TTextStyle TextStyle() const { return textStyle_; }
    virtual void SetTextStyle(TTextStyle v);
    TColor HighlightColor() const { return highlightColor_; }
    virtual void SetHighlightColor(TColor v);
    TColor ShadowColor() const { return shadowColor_; }
    virtual void SetShadowColor(TColor v);
    int ShadowDepth() const { return shadowDepth_; }
    virtual void SetShadowDepth(int v);
    int TextMargin() const { return textMargin_; }
    virtual void SetTextMargin(int v);
    // Fits the bounds to the caption, its borders and margins.
    void SetAutoSize(bool v);

    void Loaded() override;
    // Forwards the interface callback to the protected virtual method, so subclasses override
    // ApplyFrameController instead of this.
    void ApplyFrameControllerSettings() override { ApplyFrameController(); }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual void ApplyFrameController();
    virtual void ApplyBlinkState(bool on);
    // GrowForBorders and ShrinkByBorders change a rect in place in opposite directions;
    // includeBorderWidth chooses whether the plain border width is removed along with the frame
    // styles.
    virtual void GrowForBorders(TRect& r) const;
    virtual void ShrinkByBorders(TRect& r, bool includeBorderWidth) const;
    void AdjustBounds();
    void Paint() override;
    void Dispatch(TMessage& message) override;
    void FontChanged() override;
    void TextChanged() override;
    void ParentColorChanged() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    // Pixel thickness of a single frame style, used by the border arithmetic.
    int FrameWidth(TFrameStyleEx style) const;
    unsigned CondenseFlag() const;
    unsigned TextFlags() const;
    TPoint RotationCenter() const;
    TPoint CurveRadii() const;
    void LayoutTextRect(TCanvas* canvas, unsigned flags, TRect& r) const;
    // The copies the text style lays under the text (raised, recessed, shadowed); pass draws
    // one copy offset by (dx, dy) in a colour.
    void PaintStyleCopies(const std::function<void(int dx, int dy, TColor color)>& pass,
                          int shadowDepth) const;
    void DrawNormalText(TCanvas* canvas);
    void DrawCurvedText(TCanvas* canvas);
    void DrawFlatText(TCanvas* canvas, const TRect& r);

    int angle_ = 0;
    TColor blinkColor_ = clHighlight;
    TBlinkState blinkState_ = bsOff;
    bool blinking_ = false;
    int bevelWidth_ = 1;
    TFrameStyleEx borderInner_ = fsNone;
    TFrameStyleEx borderOuter_ = fsNone;
    TSides borderSides_ = sdAllSides;
    TColor borderColor_ = clBtnFace;
    TColor borderHighlight_ = clBtnHighlight;
    TColor borderShadow_ = clBtnShadow;
    int borderWidth_ = 0;
    TColor flatColor_ = clBtnShadow;
    // clBtnShadow with adjustment 30 are the same defaults the panel registers for its FlatColor
    // and FlatColorAdjustment properties.
    int flatColorAdjustment_ = 30;
    TColor fontColor_ = clWindowText;
    TRzFrameController* frameController_ = nullptr;
    // Starts at fcpAllConnections, the same default the panel's property table uses.
    TRzFrameControllerNotifications notifications_ = fcpAllConnections;
    TCenterPoint centerPoint_ = cpCenter;
    TColor origColor_ = 0;
    bool initColor_ = false;
    bool flyByEnabled_ = false;
    TColor flyByColor_ = clHighlight;
    bool lightTextStyle_ = false;
    TTextStyle textStyle_ = tsNormal;
    TRotation rotation_ = roNone;
    TColor highlightColor_ = clBtnHighlight;
    TColor shadowColor_ = clBtnShadow;
    int shadowDepth_ = 2;
    int textMargin_ = 0;
    TRzCondenseCaption condenseCaption_ = ccNone;
    // Starts at clWindowText, the same value as the default in fontColor_.
    TColor currentColor_ = clWindowText;
};
