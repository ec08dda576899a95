/*
 * A graphic control that paints a GDI+ picture either stretched over its client area or at natural
 * size, placed top-left or centred. The picture, centre and stretch setters and the picture's own
 * change callback all call Invalidate, so Paint redraws through PaintPicture with the current
 * state. The class info publishes these together with the hint object and version string, and it
 * stores the picture as bytes, or as nothing when the picture is empty.
 */
#include "controls/gdiplus/AdvOfficeImage.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/TypInfo.h"

const TClassInfo& TAdvOfficeImage::StaticClassInfo() {
    using I = TAdvOfficeImage;
    static const TClassInfo info =
        TClassBuilder<I>("TAdvOfficeImage")
            .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
            .Creatable()
            .Bool("Center", &I::Center, &I::SetCenter, true)
            .Picture(
                "Picture",
                [](I& i) {
                    return i.Picture()->Empty() ? std::vector<uint8_t>() : i.Picture()->WriteData();
                },
                [](I& i, const std::vector<uint8_t>& v) { i.Picture()->ReadData(v); })
            .Bool("Stretch", &I::Stretch, &I::SetStretch, false)
            .Object("OfficeHint", &I::OfficeHint, TAdvHintInfo::StaticClassInfo())
            .Str("Version", &I::Version, &I::SetVersion)
            .Build();
    return info;
}
const TClassInfo& TAdvOfficeImage::ClassInfo() const { return StaticClassInfo(); }

TAdvOfficeImage::TAdvOfficeImage(TComponent* owner)
    : TGraphicControl(owner),
      officeHint_(std::make_unique<TAdvHintInfo>()),
      picture_(std::make_unique<TGDIPPicture>()) {
    controlStyle_ = csCaptureMouse | csClickEvents | csDoubleClicks;
    SetShowHint(false);
    SetBounds(0, 0, 128, 128);
    picture_->OnChange = [this](TObject*) { Invalidate(); };
}

// Clears the callback that captured this before the members are destroyed.
TAdvOfficeImage::~TAdvOfficeImage() { picture_->OnChange = nullptr; }

void TAdvOfficeImage::SetPicture(const TGDIPPicture& picture) {
    picture_->Assign(picture);
    Invalidate();
}

void TAdvOfficeImage::SetCenter(bool v) {
    // An unchanged value returns early, so there is no needless repaint.
    if (v == center_) return;
    center_ = v;
    Invalidate();
}

void TAdvOfficeImage::SetStretch(bool v) {
    if (v == stretch_) return;
    stretch_ = v;
    Invalidate();
}

void TAdvOfficeImage::Paint() { PaintPicture(Canvas()); }

void TAdvOfficeImage::PaintPicture(TCanvas* canvas) {
    if (picture_->Empty()) return;  // nothing shows for an empty image at run time
    picture_->GetImageSizes();
    if (stretch_) {
        picture_->Draw(canvas, ClientRect());
        return;
    }
    const int w = picture_->Width(), h = picture_->Height();
    int x = 0, y = 0;
    if (center_) {
        // A picture larger than the control starts at a negative offset.
        x = (Width() - w) / 2;
        y = (Height() - h) / 2;
    }
    picture_->Draw(canvas, Rect(x, y, x + w, y + h));
}

// The handlers see the state already changed.
void TAdvOfficeImage::MouseEnter() {
    mouseInControl_ = true;
    TGraphicControl::MouseEnter();
}

void TAdvOfficeImage::MouseLeave() {
    mouseInControl_ = false;
    TGraphicControl::MouseLeave();
}
