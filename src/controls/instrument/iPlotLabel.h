#pragma once
// A caption beside the data view; the plot's first label is its title.

#include <string>

#include "controls/instrument/iPlotObjects.h"
#include "controls/instrument/iPlotOwnedBitmap.h"
#include "controls/instrument/iTypes.h"

// Shows, in this order of preference: its own bitmap, picture ImageIndex of the plot's image
// list ImageListIndex (0 to 2; another list index or a picture index outside the list shows
// no picture), or its caption.
class TiPlotLabel : public TiPlotLayoutObject {
  public:
    TiPlotLabel(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotLabel() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v) { SetString(v, caption_); }
    double MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(double v) { SetDouble(v, marginLeft_); }
    double MarginRight() const { return marginRight_; }
    void SetMarginRight(double v) { SetDouble(v, marginRight_); }
    double MarginTop() const { return marginTop_; }
    void SetMarginTop(double v) { SetDouble(v, marginTop_); }
    double MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(double v) { SetDouble(v, marginBottom_); }
    TFont* Font() { return &font_; }
    TiAlignmentHorizontal Alignment() const { return alignment_; }
    void SetAlignment(TiAlignmentHorizontal v);
    int ImageListIndex() const { return imageListIndex_; }
    void SetImageListIndex(int v) { SetInt(v, imageListIndex_); }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { SetInt(v, imageIndex_); }
    // The label's own copy of the bitmap, or nullptr; nullptr removes it.
    const TBitmap* Image() const { return image_.Get(); }
    void SetImage(const TBitmap* v) { image_.Set(v); }
    void ImageClear() { image_.Clear(); }
    // Keeps the previous bitmap when the file cannot be read (the platform's error passes on).
    void ImageLoadFromFile(const std::string& fileName) { image_.LoadFromFile(fileName); }

    int GetRequiredWidth(TCanvas* canvas) override;
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
    // Where the caption went at the last paint (empty when none was drawn).
    const TRect& LastTextRect() const { return lastTextRect_; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    void Measure(TCanvas* canvas);
    // Left edge of a picture of the given width, after Alignment.
    int PictureLeft(int width) const;
    bool DrawPicture(TCanvas* canvas);

    std::string caption_;
    double marginLeft_ = 0, marginRight_ = 0, marginBottom_ = 0, marginTop_ = 0;
    TFont font_;
    TiAlignmentHorizontal alignment_ = iahCenter;
    int requiredWidth_ = 0;
    int marginTopPx_ = 0, marginBottomPx_ = 0, marginLeftPx_ = 0, marginRightPx_ = 0;
    TRect lastTextRect_{};
    TiPlotOwnedBitmap image_{[this] { DoChange(); }};
    int imageListIndex_ = -1;
    int imageIndex_ = 0;
};
