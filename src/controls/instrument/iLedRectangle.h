#pragma once
// The rectangular LED the windows show: the state colour over the whole face, a bevel, a small
// white reflection and an optional centred label.

#include <string>

#include "controls/instrument/iLed.h"

class TiLedRectangle : public TiLed {
  public:
    explicit TiLedRectangle(TComponent* owner = nullptr);
    ~TiLedRectangle() override;

    const std::string& CenterLabelText() const { return centerLabelText_; }
    void SetCenterLabelText(const std::string& v) { SetStringProperty(v, centerLabelText_, 1); }
    TFont* CenterLabelFont() { return &centerLabelFont_; }
    void SetCenterLabelFont(const TFont& f) { centerLabelFont_.Assign(f); }
    TColor CenterLabelFontActiveColor() const { return labelActiveColor_; }
    void SetCenterLabelFontActiveColor(TColor v) { SetColorProperty(v, labelActiveColor_, 1); }
    TColor CenterLabelFontInactiveColor() const { return labelInactiveColor_; }
    void SetCenterLabelFontInactiveColor(TColor v) { SetColorProperty(v, labelInactiveColor_, 1); }
    bool CenterLabelWordWrap() const { return labelWordWrap_; }
    void SetCenterLabelWordWrap(bool v) { SetBooleanProperty(v, labelWordWrap_, 1); }
    int CenterLabelEndsMargin() const { return labelEndsMargin_; }
    void SetCenterLabelEndsMargin(int v) { SetIntegerProperty(v, labelEndsMargin_, 1); }
    TiAlignmentHorizontal CenterLabelAlignment() const { return labelAlignment_; }
    void SetCenterLabelAlignment(TiAlignmentHorizontal v);
    bool ShowReflection() const { return showReflection_; }
    void SetShowReflection(bool v) { SetBooleanProperty(v, showReflection_, 1); }
    // Where the label is drawn, as the last paint placed it (empty when none was drawn).
    const TRect& LastLabelRect() const { return lastLabelRect_; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void iPaintToCanvas(TCanvas* canvas) override;

  private:
    std::string centerLabelText_;
    TColor labelInactiveColor_ = 0xFFFFFF;
    TColor labelActiveColor_ = 0;
    TFont centerLabelFont_;
    bool showReflection_ = true;
    bool labelWordWrap_ = false;
    int labelEndsMargin_ = 5;
    TiAlignmentHorizontal labelAlignment_ = iahCenter;
    TRect lastLabelRect_;
};
