#pragma once
// A graphic button whose shape is the set of opaque pixels of a bitmap: pixels of the bitmap's
// transparent colour show what lies behind, and clicks on them pass through to the control
// below. It can carry a raised or sunken bevel and a border traced around that shape; the
// raised and sunken images are kept with the window description ("BitmapUp", "BitmapDown").

#include <cstdint>
#include <vector>

#include "controls/framed/RzCommon.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"

enum TRzCaptionPosition : uint8_t { cpCentered, cpXY };

class TRzShapeButton : public TGraphicControl {
  public:
    explicit TRzShapeButton(TComponent* owner = nullptr);
    ~TRzShapeButton() override;

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    int BevelWidth() const { return bevelWidth_; }
    virtual void SetBevelWidth(int v);
    TColor BevelHighlightColor() const { return bevelHighlightColor_; }
    virtual void SetBevelHighlightColor(TColor v);
    TColor BevelShadowColor() const { return bevelShadowColor_; }
    virtual void SetBevelShadowColor(TColor v);
    TBitmap* Bitmap() { return &bitmap_; }
    virtual void SetBitmap(const TBitmap& b);
    TBitmap* BitmapUp() { return &bitmapUp_; }
    virtual void SetBitmapUp(const TBitmap& b);
    TBitmap* BitmapDown() { return &bitmapDown_; }
    virtual void SetBitmapDown(const TBitmap& b);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    virtual void SetBorderStyle(TFormBorderStyle v);
    TColor BorderColor() const { return borderColor_; }
    virtual void SetBorderColor(TColor v);
    bool PreciseClick() const { return preciseClick_; }
    void SetPreciseClick(bool v) { preciseClick_ = v; }
    bool PreciseShowHint() const { return preciseShowHint_; }
    void SetPreciseShowHint(bool v) { preciseShowHint_ = v; }
    TRzCaptionPosition CaptionPosition() const { return captionPosition_; }
    virtual void SetCaptionPosition(TRzCaptionPosition v);
    int CaptionX() const { return captionX_; }
    void SetCaptionX(int v) { SetCaptionXY(v, captionY_); }
    int CaptionY() const { return captionY_; }
    void SetCaptionY(int v) { SetCaptionXY(captionX_, v); }
    virtual void SetCaptionXY(int x, int y);

    // True without a hit mask, else whether the mask marks (x, y) as part of the button.
    virtual bool PtInMask(int x, int y) const;
    bool HasHitMask() const { return !hitMask_.empty(); }
    // With PreciseClick the button is there only where its mask is: presses and moves on the
    // other pixels go to what lies below it.
    bool HitTest(int x, int y) const override;
    int State() const { return state_; }

    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void FontChanged() override;
    void TextChanged() override;
    void Dispatch(TMessage& message) override;
    virtual void DrawShapeCaption(TCanvas* canvas, const std::string& text, int state,
                                  const TRect& r);
    virtual void GetShapeCaptionRect(TCanvas* canvas, const std::string& text, TRect& r);

  private:
    void BitmapChanged();
    void BuildBevelImage(TBitmap& target, bool raised);
    // Black (true) where the image is not the key colour.
    static std::vector<bool> OpaqueMask(const TBitmap& image, TColor key);
    TColor KeyColor() const;

    bool autoSize_ = true;
    int bevelWidth_ = 2;
    TColor bevelHighlightColor_ = clBtnHighlight, bevelShadowColor_ = clBtnShadow;
    TBitmap bitmap_, bitmapUp_, bitmapDown_;
    TFormBorderStyle borderStyle_ = bsSingle;
    TColor borderColor_ = cl3DDkShadow;
    bool pressing_ = false;
    std::vector<bool> hitMask_;
    int maskWidth_ = 0, maskHeight_ = 0;
    TCursor savedCursor_ = crDefault;
    bool cursorSaved_ = false;
    bool savedShowHint_ = false, savedParentShowHint_ = true, hintSaved_ = false;
    bool preciseClick_ = true, preciseShowHint_ = true;
    TRzCaptionPosition captionPosition_ = cpCentered;
    int captionX_ = 0, captionY_ = 0;
    int state_ = 0;
};

const TEnumNames& CaptionPositionNames();
