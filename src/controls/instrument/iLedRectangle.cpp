/*
 * Paints the rectangular LED. It fills the client rectangle with StateColor, adds a raised or
 * lowered bevel and an optional white reflection, then draws the centre label when its text has a
 * visible character. The label is first measured with itfCalcRect inside the margins, then drawn
 * in a band of that height centred on iGetCenterPoint, and the band is kept in lastLabelRect_.
 * Font changes repaint through the font's OnChange hook, which the destructor clears.
 */
#include "controls/instrument/iLedRectangle.h"

#include "controls/instrument/iDraw.h"
#include "platform/ui/Canvas.h"

const TClassInfo& TiLedRectangle::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiLedRectangle>("TiLedRectangle")
            .Inherit<TiLed>(TiLed::StaticClassInfo())
            .Creatable()
            .Str("CenterLabelText", &TiLedRectangle::CenterLabelText,
                 &TiLedRectangle::SetCenterLabelText)
            .Object(
                "CenterLabelFont", [](TiLedRectangle& c) { return c.CenterLabelFont(); },
                FontClassInfo())
            .Color("CenterLabelFontActiveColor", &TiLedRectangle::CenterLabelFontActiveColor,
                   &TiLedRectangle::SetCenterLabelFontActiveColor, 0)
            .Color("CenterLabelFontInactiveColor", &TiLedRectangle::CenterLabelFontInactiveColor,
                   &TiLedRectangle::SetCenterLabelFontInactiveColor, 0xFFFFFF)
            .Bool("CenterLabelWordWrap", &TiLedRectangle::CenterLabelWordWrap,
                  &TiLedRectangle::SetCenterLabelWordWrap, false)
            .Int("CenterLabelEndsMargin", &TiLedRectangle::CenterLabelEndsMargin,
                 &TiLedRectangle::SetCenterLabelEndsMargin, 5)
            .Enum("CenterLabelAlignment", &TiLedRectangle::CenterLabelAlignment,
                  &TiLedRectangle::SetCenterLabelAlignment, AlignmentHorizontalNames(), iahCenter)
            .Bool("ShowReflection", &TiLedRectangle::ShowReflection,
                  &TiLedRectangle::SetShowReflection, true)
            .Build();
    return info;
}
const TClassInfo& TiLedRectangle::ClassInfo() const { return StaticClassInfo(); }

TiLedRectangle::TiLedRectangle(TComponent* owner) : TiLed(owner) {
    // Any change to the label font repaints through BackGroundChange; the lambda captures this.
    centerLabelFont_.OnChange = [this] { BackGroundChange(); };
}

// The callback is dropped so the font holds no hook into this object while the rest of it is torn
// down.
TiLedRectangle::~TiLedRectangle() { centerLabelFont_.OnChange = nullptr; }

void TiLedRectangle::SetCenterLabelAlignment(TiAlignmentHorizontal v) {
    if (v == labelAlignment_) return;
    labelAlignment_ = v;
    BackGroundChange();
}

namespace {
// Only bytes above space count as visible, so a text of spaces, tabs or line breaks draws no
// label. Bytes of 0x80 and above count as visible through the unsigned cast.
bool Blank(const std::string& s) {
    for (char ch : s)
        if (static_cast<unsigned char>(ch) > ' ') return false;
    return true;
}
}  // namespace

void TiLedRectangle::iPaintToCanvas(TCanvas* canvas) {
    const TRect r = Rect(0, 0, Width(), Height());
    const TColor state = StateColor();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(state);
    canvas->Pen()->SetColor(state);
    // A solid brush of the state colour fills the whole client rectangle.
    canvas->FillRect(r);
    // Only raised and lowered draw a frame, with 1 for raised and 0 for lowered; any other style
    // leaves the face unframed.
    if (BevelStyle() == ibsRaised) DrawBevelFrame(canvas, r, 1);
    if (BevelStyle() == ibsLowered) DrawBevelFrame(canvas, r, 0);
    if (showReflection_) {
        canvas->Pen()->SetColor(clWhite);
        // The reflection is a short line from (3,3) to (5,3) in the top-left corner.
        canvas->Polyline({{r.Left + 3, r.Top + 3}, {r.Left + 5, r.Top + 3}});
    }
    // Reset before the blank check, so a paint without a label leaves LastLabelRect empty.
    lastLabelRect_ = {};
    if (Blank(centerLabelText_)) return;
    // A clear brush keeps the text from painting a background box over the face.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->Assign(centerLabelFont_);
    canvas->Font()->SetColor(Active() ? labelActiveColor_ : labelInactiveColor_);
    const TPoint c = iGetCenterPoint(canvas);
    // itfNoClip lets text past the rectangle still show; word wrap is added only when
    // labelWordWrap_ is set.
    TextFormatFlags flags = itfVCenter | itfNoClip;
    if (labelWordWrap_) flags |= itfWordBreak;
    flags |= labelAlignment_ == iahCenter ? itfHCenter
             : labelAlignment_ == iahLeft ? itfLeft
                                          : itfRight;
    const int m = labelEndsMargin_;
    // The measuring rectangle is inset by the margin plus 2 on each side and by 2 at top and
    // bottom. For example, width 100 with margin 5 spans x from 7 to 93.
    TRect t = Rect(r.Left + m + 2, r.Top + 2, r.Right - m - 2, r.Bottom - 2);
    // With itfCalcRect this call returns the text height h for the band below.
    const int h = DrawTextWithFlags(canvas, centerLabelText_, t, flags | itfCalcRect, true,
                                    BackGroundColor());
    // The band is centred on c.y. An odd h loses a pixel to integer halving: h = 15 gives c.y - 7
    // to c.y + 7.
    t = Rect(r.Left + m + 2, c.y - h / 2, r.Right - m - 2, c.y + h / 2);
    lastLabelRect_ = t;
    DrawTextWithFlags(canvas, centerLabelText_, t, flags, true, BackGroundColor());
}
