/*
 * Draws a caption, or a picture in its place, inside the rectangle the layout gives the label, and
 * reports how much room across its row it needs. Margins are stored as multiples of the size of a
 * "0" in the label's own font. Measure turns them into pixels, and both GetRequiredWidth and Draw
 * run it first, so the pixel margins follow the font in use. The class description publishes each
 * setting by name, with its default, for reading and writing.
 */
#include "controls/instrument/iPlotLabel.h"

#include <algorithm>
#include <cmath>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"

TiPlotLabel::TiPlotLabel(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                         TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, onChange, onInsert, onRemove, onRename) {
    font_.SetName("Arial");
    font_.SetSize(14);
    font_.SetStyle(fsBold);
    font_.SetColor(clWhite);
    font_.OnChange = [this] { DoChange(); };
    SetHorizontal(true);
}

// The font's change hook captures this label, so it is cleared before the font is destroyed along
// with the label.
TiPlotLabel::~TiPlotLabel() { font_.OnChange = nullptr; }

const TClassInfo& TiPlotLabel::StaticClassInfo() {
    using L = TiPlotLabel;
    static const TClassInfo info =
        TClassBuilder<L>("TiPlotLabel")
            .Inherit<TiPlotLayoutObject>(TiPlotLayoutObject::StaticClassInfo())
            .Float("MarginLeft", &L::MarginLeft, &L::SetMarginLeft)
            .Float("MarginTop", &L::MarginTop, &L::SetMarginTop)
            .Float("MarginRight", &L::MarginRight, &L::SetMarginRight)
            .Float("MarginBottom", &L::MarginBottom, &L::SetMarginBottom)
            .Str("Caption", &L::Caption, &L::SetCaption)
            .Enum("Alignment", &L::Alignment, &L::SetAlignment, AlignmentHorizontalNames(),
                  iahCenter)
            .Object(
                "Font", [](L& l) { return l.Font(); }, FontClassInfo())
            .Int("ImageListIndex", &L::ImageListIndex, &L::SetImageListIndex, -1)
            .Int("ImageIndex", &L::ImageIndex, &L::SetImageIndex, 0)
            .Build();
    return info;
}
const TClassInfo& TiPlotLabel::ClassInfo() const { return StaticClassInfo(); }

void TiPlotLabel::SetAlignment(TiAlignmentHorizontal v) {
    // An unchanged value returns early, so no change is signalled.
    if (v == alignment_) return;
    alignment_ = v;
    DoChange();
}

namespace {
// The value is clamped to plus or minus a million before the int conversion, so a huge margin
// cannot overflow. nearbyint rounds halves to even under the default rounding mode, so 2.5 gives
// 2.
int RoundPx(double v) { return static_cast<int>(std::nearbyint(std::clamp(v, -1e6, 1e6))); }
}  // namespace

void TiPlotLabel::Measure(TCanvas* canvas) {
    canvas->Font()->Assign(font_);
    const int w0 = canvas->TextWidth("0"), h0 = canvas->TextHeight("0");
    marginTopPx_ = RoundPx(h0 * marginTop_);
    marginBottomPx_ = RoundPx(h0 * marginBottom_);
    marginLeftPx_ = RoundPx(w0 * marginLeft_);
    marginRightPx_ = RoundPx(w0 * marginRight_);
    requiredWidth_ = GetTextBlockHeight(canvas, caption_) + marginTopPx_ + marginBottomPx_;
}

int TiPlotLabel::GetRequiredWidth(TCanvas* canvas) {
    Measure(canvas);
    return requiredWidth_;
}

int TiPlotLabel::PictureLeft(int width) const {
    const TRect& r = DrawRect();
    if (alignment_ == iahLeft) return r.Left + marginLeftPx_;
    if (alignment_ == iahRight) return r.Right - marginRightPx_ - width;
    return (r.Left + r.Right) / 2 - width / 2;
}

bool TiPlotLabel::DrawPicture(TCanvas* canvas) {
    const int top = DrawRect().Top + marginTopPx_;
    if (TBitmap* image = image_.Get()) {
        image->SetTransparentMode(tmAuto);
        image->SetTransparent(true);
        canvas->Draw(PictureLeft(image->Width()), top, image);
        return true;
    }
    // The plot's list is consulted only for indexes 0 to 2 and only when there is an owner. A
    // picture index the list holds no image for also returns false, so the caption is drawn
    // instead.
    if (imageListIndex_ < 0 || imageListIndex_ > 2 || !Owner()) return false;
    const TCustomImageList* list = Owner()->ImageList(imageListIndex_);
    if (!list->Image(imageIndex_)) return false;
    list->Draw(canvas, PictureLeft(list->Width()), top, imageIndex_, Enabled());
    return true;
}

void TiPlotLabel::Draw(TCanvas* canvas, TColor backGroundColor) {
    // Cleared first, so it stays empty when the label is hidden or a picture is drawn.
    lastTextRect_ = {};
    if (!Visible()) return;
    Measure(canvas);
    if (DrawPicture(canvas)) return;
    canvas->Brush()->SetStyle(bsClear);
    const TRect& r = DrawRect();
    if (IsHorz()) {
        TRect t = Rect(r.Left + marginLeftPx_, r.Top + marginTopPx_, r.Right - marginRightPx_,
                       r.Bottom - marginBottomPx_);
        TextFormatFlags flags = itfTop | itfNoClip;
        flags |= alignment_ == iahLeft ? itfLeft : alignment_ == iahRight ? itfRight : itfHCenter;
        lastTextRect_ = t;
        DrawTextWithFlags(canvas, caption_, t, flags, Enabled(), backGroundColor);
        return;
    }
    const int tw = GetMaxLineWidth(canvas, caption_);
    // Rotated text reads upwards, so Left puts it against the bottom and Right against the top.
    // With Top 0, Bottom 200, text 60 wide and a left margin of 5, the centre is 200 - 35 = 165
    // and the text spans 135 to 195.
    int centre = (r.Top + r.Bottom) / 2;
    if (alignment_ == iahLeft) centre = r.Bottom - (tw / 2 + marginLeftPx_);
    if (alignment_ == iahRight) centre = r.Top + tw / 2 + marginRightPx_;
    // Turned a quarter, the top margin insets the left edge and the bottom margin insets the right
    // edge.
    const TRect t =
        Rect(r.Left + marginTopPx_, centre - tw / 2, r.Right - marginBottomPx_, centre + tw / 2);
    lastTextRect_ =
        DrawRotatedText(canvas, caption_, t, ira090, iahCenter, Enabled(), backGroundColor);
}
