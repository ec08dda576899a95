#include "controls/gdiplus/AdvSmoothSplashScreen.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "controls/gdiplus/GDIPPictureContainer.h"
#include "controls/gdiplus/HtmlGdipSurface.h"
#include "platform/core/SafeFormat.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/LayeredWindow.h"
#include "platform/ui/TypInfo.h"

// ---- Colour styles --------------------------------------------------------------------------

namespace {

// Short names for the table rows: N leaves a colour empty and F follows the button face.
constexpr TColor N = clNone;
constexpr TColor F = clBtnFace;

// MirrorVertical marks the rows whose mirror gradient type is set to vertical.
struct FillScheme {
    TTMSStyle Style;
    TColor Color, ColorTo, Mirror, MirrorTo, Border;
    bool MirrorVertical;
};
// Rows are looked up by Style, and a style with no row leaves the fill's colours as they were.
constexpr FillScheme kFillSchemes[] = {
    {tsOffice2003Blue, 0xFDEADA, 0xE4AE88, N, N, 0xDFD2C5, false},
    {tsOffice2003Silver, 0xF7F3F3, 0xE6D8D8, N, N, 0x927476, false},
    {tsOffice2003Olive, 0xCFF0EA, 0x8CC0B1, N, N, 0x6B7760, false},
    {tsOffice2003Classic, 0xFFFFFF, 0xC9D1D5, N, N, 0x808080, false},
    {tsOffice2007Luna, 0xFAF1E9, 0xEDD8C7, 0xEDD8C7, 0xFFF2E7, 0xE3B28D, true},
    {tsOffice2007Obsidian, 0xCFC6C1, 0xC5BBB4, 0xC5BBB4, 0xECECE5, 0x000000, true},
    {tsWindowsXP, F, F, N, N, 0x000000, false},
    {tsWhidbey, 0xFFFFFF, 0xD9E9EC, N, N, 0x828F92, false},
    {tsOffice2007Silver, 0xF6F1EE, 0xE7DCD5, 0xE7DCD5, 0xF4F4EE, 0x74706F, true},
    {tsWindowsVista, 0xFDF8F1, 0xFCEFD5, N, N, 0xFDDE99, false},
    {tsWindows7, 0xFCEBDC, 0xFCDBC1, N, N, 0xCEA27D, false},
    {tsTerminal, F, F, N, N, 0x808080, false},
    {tsOffice2010Blue, 0xFDF6EF, 0xF0DAC7, N, N, 0xC7B29F, false},
    {tsOffice2010Silver, 0xFFFFFF, 0xEDE5E0, N, N, 0xD2CDC8, false},
    {tsOffice2010Black, 0xBFBFBF, 0x919191, N, N, 0x6D6D6D, false},
};

// The Back colours go to the bar's background fill and the rest to the progress fill.
struct ProgressScheme {
    TTMSStyle Style;
    TColor BackColor, BackColorTo, BackBorder;
    TColor Color, ColorTo, Mirror, MirrorTo, Border;
};
constexpr ProgressScheme kProgressSchemes[] = {
    {tsOffice2003Blue, 0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xFCE1CB, 0xE0A57D, N, N, 0x962D00},
    {tsOffice2003Silver, 0xE6D8D8, 0xE6D8D8, 0xC0C0C0, 0xECE2E1, 0xB39698, N, N, 0x947C7C},
    {tsOffice2003Olive, 0xCFF0EA, 0xCFF0EA, 0xC0C0C0, 0xCFF0EA, 0x8CC0B1, N, N, 0x588060},
    {tsOffice2003Classic, 0xF2F2F2, 0xF2F2F2, 0xC0C0C0, 0xFFFFFF, 0xC9D1D5, N, N, 0x808080},
    {tsOffice2007Luna, 0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xFFEFE3, 0xFFDDC4, 0xFFD1AD, 0xFFDBC0,
     0xFFD1AD},
    {tsOffice2007Obsidian, 0x5C534C, 0x5C534C, 0xC0C0C0, 0xF9F8F8, 0xE4E2DF, 0xD1CBC7, 0xE2DEDB,
     0x000000},
    {tsWindowsXP, 0xB6B6B6, 0xB6B6B6, 0xC0C0C0, 0xFFFFFF, F, N, N, 0x000000},
    {tsWhidbey, 0xF5F9FA, 0xF5F9FA, 0xC0C0C0, 0xF5F9FA, 0xA8C0C0, N, N, 0x962D00},
    {tsOffice2007Silver, 0xCAC1BA, 0xCAC1BA, 0xC0C0C0, 0xFAEEEB, 0xE5DBD7, 0xE2D8D4, 0xD1C7C5,
     0x000000},
    {tsWindowsVista, 0xFDF8F1, 0xFDF8F1, 0xFDDE99, 0xFEF9F0, 0xFDF0D7, N, N, 0xFEDF9A},
    {tsWindows7, 0xFDF8F1, 0xFDF8F1, 0xFDDE99, 0xFCEBDC, 0xFCDBC1, N, N, 0xCEA27D},
    {tsTerminal, F, F, 0x808080, 0xFFFFFF, 0xFFFFFF, N, N, 0x808080},
    {tsOffice2010Blue, 0xFDF6EF, 0xF0DAC7, 0xC7B29F, 0xEDDBCD, N, N, N, 0x5B391E},
    {tsOffice2010Silver, 0xFFD2AF, 0xFFD2AF, 0xC0C0C0, 0xEDE9E5, N, N, N, 0x7C6D66},
    {tsOffice2010Black, 0xBFBFBF, 0x919191, 0xD7D7D6, 0x828282, N, N, N, 0x6D6D6D},
};

// The half border of a fill: 1 for a 1-pixel border, else half of it rounded up.
int HalfBorder(const TGDIPFill& fill) {
    // Example: widths 1 and 2 give 1, and widths 3 and 4 give 2.
    return fill.BorderWidth() == 1 ? 1 : (fill.BorderWidth() + 1) / 2;
}

const TEnumNames& LocationNames() {
    static const TEnumNames n = {{"ilTopLeft", ilTopLeft},
                                 {"ilTopCenter", ilTopCenter},
                                 {"ilTopRight", ilTopRight},
                                 {"ilBottomLeft", ilBottomLeft},
                                 {"ilBottomCenter", ilBottomCenter},
                                 {"ilBottomRight", ilBottomRight},
                                 {"ilCustom", ilCustom}};
    return n;
}

// The fill's own names of the gradient kinds.
const TEnumNames& GradientNames() {
    // Reuses the names the fill registers for its GradientType property, so a heading stores
    // gradient kinds under the same names a fill uses. The lookup result is dereferenced directly,
    // so that property must be registered.
    return *TGDIPFill::StaticClassInfo().Find("GradientType")->Names;
}

}  // namespace

// The gradient type is set to vertical first, so it is vertical even for a style with no row.
void SetSplashFillStyle(TGDIPFill& fill, TTMSStyle style) {
    fill.SetGradientType(gtVertical);
    for (const FillScheme& s : kFillSchemes) {
        if (s.Style != style) continue;
        // For these two styles the border colour is set before the fill colours; for every other
        // style it is set after them.
        const bool borderFirst = style == tsOffice2007Luna || style == tsOffice2007Silver;
        if (borderFirst) fill.SetBorderColor(s.Border);
        fill.SetColor(s.Color);
        fill.SetColorTo(s.ColorTo);
        fill.SetColorMirror(s.Mirror);
        fill.SetColorMirrorTo(s.MirrorTo);
        if (!borderFirst) fill.SetBorderColor(s.Border);
        // Rows without MirrorVertical leave the mirror gradient type as it was.
        if (s.MirrorVertical) fill.SetGradientMirrorType(gtVertical);
        if (style == tsOffice2007Luna) fill.SetGradientType(gtVertical);
    }
}

// Sets both fills from the row for style; a style with no row changes nothing.
void TGDIPSplashProgress::SetComponentStyle(TTMSStyle style) {
    for (const ProgressScheme& s : kProgressSchemes) {
        if (s.Style != style) continue;
        backFill_->SetColor(s.BackColor);
        backFill_->SetColorTo(s.BackColorTo);
        backFill_->SetBorderColor(s.BackBorder);
        progressFill_->SetColor(s.Color);
        progressFill_->SetColorTo(s.ColorTo);
        progressFill_->SetColorMirror(s.Mirror);
        progressFill_->SetColorMirrorTo(s.MirrorTo);
        progressFill_->SetBorderColor(s.Border);
        // Every style except the terminal one gets a vertical mirror gradient on the progress
        // fill.
        if (style != tsTerminal) progressFill_->SetGradientMirrorType(gtVertical);
    }
}

// ---- Text drawing ---------------------------------------------------------------------------

TSize DrawSplashText(TGPGraphics* g, const std::string& text, int x, int y, const TFont& font,
                     const TSplashTextStyle& style, bool measureOnly) {
    // Empty text or a missing graphics object measures as zero and draws nothing.
    if (text.empty() || !g) return {0, 0};
    static constexpr TextRenderingHint kHints[] = {TextRenderingHintAntiAlias,
                                                   TextRenderingHintAntiAliasGridFit,
                                                   TextRenderingHintClearTypeGridFit};
    // A rendering hint outside 0..2 is clamped onto one of the three table entries.
    g->SetTextRenderingHint(kHints[std::clamp(style.RenderingHint, 0, 2)]);
    std::unique_ptr<TGPFont> gpFont(g->MakeFont(font));
    TGPStringFormat format;
    TGPRectF box;
    // The text is measured inside a 1500 by 500 box at the given point, and callers lay out with
    // the rounded width and height.
    g->MeasureString(text, -1, gpFont.get(), TGPRectF{float(x), float(y), 1500, 500}, &format, box);
    const TSize size{int(std::lround(box.Width)), int(std::lround(box.Height))};
    // measureOnly lets a caller size and place text before drawing it, as the progress value does.
    if (measureOnly) return size;

    const ARGB start = ColorToAlphaARGB(style.OpacityStart, style.ColorStart);
    // With no end colour both ends take the start colour, and every gradient kind other than
    // texture or none is drawn solid instead.
    const ARGB end =
        style.ColorEnd == clNone ? start : ColorToAlphaARGB(style.OpacityEnd, style.ColorEnd);
    TAdvGradientType type = style.GradientType;
    if (style.ColorEnd == clNone && type != gtTexture && type != gtNone) type = gtSolid;
    const float w = box.Width, h = box.Height, fx = float(x), fy = float(y);
    std::unique_ptr<TGPBrush> brush;
    std::unique_ptr<TGPImage> image;
    switch (type) {
        case gtSolid:
            brush = std::make_unique<TGPSolidBrush>(start);
            break;
        case gtVertical:
            brush = std::make_unique<TGPLinearGradientBrush>(TGPPointF{fx, fy},
                                                             TGPPointF{fx, fy + h}, start, end);
            break;
        case gtHorizontal:
            brush = std::make_unique<TGPLinearGradientBrush>(TGPPointF{fx, fy},
                                                             TGPPointF{fx + w, fy}, start, end);
            break;
        case gtForwardDiagonal:
            brush = std::make_unique<TGPLinearGradientBrush>(TGPPointF{fx, fy},
                                                             TGPPointF{fx + w, fy + h}, start, end);
            break;
        case gtBackwardDiagonal:
            // The backward diagonal runs from bottom-left to top-right with the colours swapped,
            // so the end colour sits at the bottom-left corner.
            brush = std::make_unique<TGPLinearGradientBrush>(TGPPointF{fx, fy + h},
                                                             TGPPointF{fx + w, fy}, end, start);
            break;
        case gtAngle:
            brush = std::make_unique<TGPLinearGradientBrush>(
                TGPRectF{fx, fy, std::round(w + 10), h + 10}, start, end, float(style.Angle), true);
            break;
        case gtHatch:
            brush = std::make_unique<TGPHatchBrush>(style.Hatch, start, end);
            break;
        case gtTexture:
            // A texture needs a picture that is not empty and decodes. Otherwise no brush is made
            // and nothing is drawn, though the measured size is still returned.
            if (style.Picture && !style.Picture->Empty()) {
                image.reset(style.Picture->Decode());
                if (image) brush = std::make_unique<TGPTextureBrush>(image.get());
            }
            break;
        default:
            break;  // radial, path and none: the text takes its place but shows nothing
    }
    if (brush)
        g->DrawString(text, -1, gpFont.get(), TGPRectF{fx, fy, std::round(w + 10), h + 10}, &format,
                      brush.get());
    return size;
}

// ---- Headings -------------------------------------------------------------------------------

TSplashHeadingText::TSplashHeadingText() : picture_(std::make_unique<TAdvGDIPPicture>()) {
    font_.SetName("Tahoma");
}
TSplashHeadingText::~TSplashHeadingText() = default;

// Notifies only on a real change, passing the heading itself.
void TSplashHeadingText::SetText(const std::string& v) {
    if (v == text_) return;
    text_ = v;
    if (OnChange) OnChange(this);
}

// The picture pointer is borrowed from the heading, so the style must not outlive it.
TSplashTextStyle TSplashHeadingText::Style(int renderingHint) const {
    TSplashTextStyle s;
    s.GradientType = gradientType_;
    s.Picture = picture_.get();
    s.Hatch = hatch_;
    s.OpacityStart = opacityStart_;
    s.OpacityEnd = opacityEnd_;
    s.ColorStart = colorStart_;
    s.ColorEnd = colorEnd_;
    s.Angle = angle_;
    s.RenderingHint = renderingHint;
    return s;
}

// Copies every persisted field, and the picture's contents are assigned rather than its pointer
// shared. OnChange is neither copied nor fired. A source of any other type goes to the base
// Assign.
void TSplashHeadingText::Assign(const TPersistent& source) {
    const auto* o = dynamic_cast<const TSplashHeadingText*>(&source);
    if (!o) return TPersistent::Assign(source);
    angle_ = o->angle_;
    text_ = o->text_;
    font_.Assign(o->font_);
    location_ = o->location_;
    posX_ = o->posX_;
    posY_ = o->posY_;
    hatch_ = o->hatch_;
    picture_->Assign(*o->picture_);
    colorStart_ = o->colorStart_;
    colorEnd_ = o->colorEnd_;
    opacityStart_ = o->opacityStart_;
    opacityEnd_ = o->opacityEnd_;
    gradientType_ = o->gradientType_;
}

const TClassInfo& TSplashHeadingText::StaticClassInfo() {
    using H = TSplashHeadingText;
    static const TClassInfo info =
        TClassBuilder<H>("TSplashHeadingText")
            .Int("Angle", &H::Angle, &H::SetAngle, 0)
            .Str("Text", &H::Text, &H::SetText)
            .Object("Font", &H::Font, FontClassInfo())
            .Enum("Location", &H::Location, &H::SetLocation, LocationNames(), ilTopLeft)
            .Int("PosX", &H::PosX, &H::SetPosX, 10)
            .Int("PosY", &H::PosY, &H::SetPosY, 100)
            .Int(
                "HatchStyle", [](H& h) { return int(h.HatchStyle()); },
                [](H& h, int64_t v) {
                    // The stored integer is clamped into 0..52 before it becomes a hatch style.
                    h.SetHatchStyle(::HatchStyle(std::clamp<int64_t>(v, 0, 52)));
                })
            .Color("ColorStart", &H::ColorStart, &H::SetColorStart, clBlack)
            .Color("ColorEnd", &H::ColorEnd, &H::SetColorEnd, clNone)
            .Int("OpacityStart", &H::OpacityStart, &H::SetOpacityStart, 255)
            .Int("OpacityEnd", &H::OpacityEnd, &H::SetOpacityEnd, 255)
            .Enum("GradientType", &H::GradientType, &H::SetGradientType, GradientNames(),
                  gtVertical)
            .Build();
    return info;
}
const TClassInfo& TSplashHeadingText::ClassInfo() const { return StaticClassInfo(); }

// The name gets a bold 14-point font, and the version gets a 14-point font placed at 80, 100. A
// change to either heading is reported as a change of the program info itself.
TBasicProgramInfo::TBasicProgramInfo()
    : name_(std::make_unique<TSplashHeadingText>()),
      version_(std::make_unique<TSplashHeadingText>()) {
    name_->Font()->SetSize(14);
    name_->Font()->SetStyle(fsBold);
    version_->Font()->SetSize(14);
    version_->SetPosX(80);
    version_->SetPosY(100);
    auto report = [this](TObject*) {
        if (OnChange) OnChange(this);
    };
    name_->OnChange = report;
    version_->OnChange = report;
}
TBasicProgramInfo::~TBasicProgramInfo() = default;

// The headings are assigned into rather than replaced, so the report hooks installed by the
// constructor stay attached.
void TBasicProgramInfo::Assign(const TPersistent& source) {
    const auto* o = dynamic_cast<const TBasicProgramInfo*>(&source);
    if (!o) return TPersistent::Assign(source);
    autoLoad_ = o->autoLoad_;
    name_->Assign(*o->name_);
    version_->Assign(*o->version_);
    copyRight_ = o->copyRight_;
    copyRightFont_.Assign(o->copyRightFont_);
    copyRightLocation_ = o->copyRightLocation_;
    copyRightPosX_ = o->copyRightPosX_;
    copyRightPosY_ = o->copyRightPosY_;
}

const TClassInfo& TBasicProgramInfo::StaticClassInfo() {
    using P = TBasicProgramInfo;
    static const TClassInfo info =
        TClassBuilder<P>("TBasicProgramInfo")
            .Bool("AutoLoad", &P::AutoLoad, &P::SetAutoLoad, true)
            .Object("ProgramName", &P::ProgramName, TSplashHeadingText::StaticClassInfo())
            .Object("ProgramVersion", &P::ProgramVersion, TSplashHeadingText::StaticClassInfo())
            .Str("CopyRight", &P::CopyRight, &P::SetCopyRight)
            .Object("CopyRightFont", &P::CopyRightFont, FontClassInfo())
            .Enum("CopyRightLocation", &P::CopyRightLocation, &P::SetCopyRightLocation,
                  LocationNames(), ilTopLeft)
            .Int("CopyRightPosX", &P::CopyRightPosX, &P::SetCopyRightPosX, 10)
            .Int("CopyRightPosY", &P::CopyRightPosY, &P::SetCopyRightPosY, 130)
            .Build();
    return info;
}
const TClassInfo& TBasicProgramInfo::ClassInfo() const { return StaticClassInfo(); }

THeadingPlaces PlaceHeadings(const TRect& a, TItemLocation nl, TSize n, TPoint np, TItemLocation vl,
                             TSize v, TPoint vp, TItemLocation cl, TSize c, TPoint cp) {
    const int L = a.Left, T = a.Top, R = a.Right, B = a.Bottom, g = 1, gap = 3;
    THeadingPlaces p;
    switch (nl) {
        case ilTopLeft:
            p.Name = {L, T};
            break;
        case ilTopCenter:
            p.Name = {(R - L - n.cx) / 2 + L, T};
            break;
        case ilTopRight:
            p.Name = {R - n.cx - (vl == ilTopRight && v.cx > 0 ? v.cx + g : 0), T};
            break;
        case ilBottomLeft:
            p.Name = {L, B - n.cy - (cl == ilBottomLeft && c.cy > 0 ? c.cy + gap : 0)};
            break;
        case ilBottomCenter:
            p.Name = {(R - L - n.cx) / 2 + L,
                      B - n.cy - (cl == ilBottomCenter ? c.cy + gap + v.cy : 0)};
            break;
        case ilBottomRight:
            p.Name = {R - n.cx - (vl == ilBottomRight && v.cx > 0 ? v.cx + g : 0),
                      B - n.cy - (cl == ilBottomRight && c.cy > 0 ? c.cy + gap : 0)};
            break;
        case ilCustom:
            p.Name = np;
            break;
    }
    auto bottomVersion = [&](TItemLocation loc) {
        int y = (nl == loc && n.cy > 0) ? B - n.cy : B - v.cy;
        if (cl == loc && c.cy > 0) y -= c.cy + gap;
        return y;
    };
    switch (vl) {
        case ilTopLeft:
            // Beside a top-left name, the version follows it after g and is centred on the name's
            // height. Example: a 24-tall name and a 16-tall version give T + 4.
            p.Version = nl == ilTopLeft && n.cx > 0 ? TPoint{L + n.cx + g, T + (n.cy - v.cy) / 2}
                                                    : TPoint{L, T};
            break;
        case ilTopCenter:
            p.Version = {(R - L - v.cx) / 2 + L, T + (nl == ilTopCenter ? n.cy + gap : 0)};
            break;
        case ilTopRight:
            p.Version = {R - v.cx, T};
            break;
        case ilBottomLeft:
            p.Version = {nl == ilBottomLeft && n.cx > 0 ? L + n.cx + g : L,
                         bottomVersion(ilBottomLeft)};
            break;
        case ilBottomCenter:
            p.Version = {(R - L - v.cx) / 2 + L, bottomVersion(ilBottomCenter)};
            break;
        case ilBottomRight:
            p.Version = {R - v.cx, bottomVersion(ilBottomRight)};
            break;
        case ilCustom:
            p.Version = vp;
            break;
    }
    auto topCopy = [&](TItemLocation loc) {
        if (nl == loc && n.cy > 0) return T + n.cy + gap;
        if (vl == loc && v.cy > 0) return T + v.cy + gap;
        return T;
    };
    switch (cl) {
        case ilTopLeft:
            p.CopyRight = {L, topCopy(ilTopLeft)};
            break;
        case ilTopCenter:
            p.CopyRight = {(R - L - c.cx) / 2 + L, topCopy(ilTopCenter)};
            break;
        case ilTopRight:
            p.CopyRight = {R - c.cx, topCopy(ilTopRight)};
            break;
        case ilBottomLeft:
            p.CopyRight = {L, B - c.cy};
            break;
        case ilBottomCenter:
            p.CopyRight = {(R - L - c.cx) / 2 + L, B - c.cy};
            break;
        case ilBottomRight:
            p.CopyRight = {R - c.cx, B - c.cy};
            break;
        case ilCustom:
            p.CopyRight = cp;
            break;
    }
    return p;
}

// ---- Progress bar ---------------------------------------------------------------------------

TGDIPSplashProgress::TGDIPSplashProgress()
    : backFill_(std::make_unique<TGDIPFill>()), progressFill_(std::make_unique<TGDIPFill>()) {
    // Edits inside either fill are funnelled into Changed as well.
    auto changed = [this](TObject*) { Changed(); };
    backFill_->OnChange = changed;
    progressFill_->OnChange = changed;
    // A font changed in place is a change of the description too, so it reaches a showing bar.
    font_.OnChange = [this] { Changed(); };
    progressFont_.OnChange = [this] { Changed(); };
}
// The hooks capture this, so they are cleared before the fills and fonts are destroyed and none of
// them can call back into the half-destroyed object.
TGDIPSplashProgress::~TGDIPSplashProgress() {
    backFill_->OnChange = nullptr;
    progressFill_->OnChange = nullptr;
    font_.OnChange = nullptr;
    progressFont_.OnChange = nullptr;
}

// A source of any other type is ignored. OnChange is cleared while the fields are copied, so the
// hooks fired by each fill and font assignment do not pass on a half-copied look. It is restored
// before a single closing Changed.
void TGDIPSplashProgress::Assign(const TPersistent& source) {
    const auto* o = dynamic_cast<const TGDIPSplashProgress*>(&source);
    if (!o) return;
    const TNotifyEvent keep = OnChange;
    OnChange = nullptr;
    backFill_->Assign(*o->backFill_);
    progressFill_->Assign(*o->progressFill_);
    font_.Assign(o->font_);
    progressFont_.Assign(o->progressFont_);
    valueFormat_ = o->valueFormat_;
    valueType_ = o->valueType_;
    valuePosition_ = o->valuePosition_;
    valueLeft_ = o->valueLeft_;
    valueTop_ = o->valueTop_;
    valueVisible_ = o->valueVisible_;
    visible_ = o->visible_;
    left_ = o->left_, top_ = o->top_, width_ = o->width_, height_ = o->height_;
    step_ = o->step_, minimum_ = o->minimum_, maximum_ = o->maximum_, position_ = o->position_;
    progressAnimation_ = o->progressAnimation_;
    glowAnimation_ = o->glowAnimation_;
    OnChange = keep;
    Changed();
}

// Drops the last column and row, matching the background fill drawn one pixel short, then insets
// by the back fill's half border when it has a border colour. Example: 0, 0, 300, 17 with a
// 1-pixel border gives 1, 1, 298, 15.
TRect TGDIPSplashProgress::InnerRect(const TRect& r) const {
    TRect i{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
    if (backFill_->BorderColor() != clNone) {
        const int h = HalfBorder(*backFill_);
        i = {i.Left + h, i.Top + h, i.Right - h, i.Bottom - h};
    }
    return i;
}

TGPRectF TGDIPSplashProgress::GetInsideRectF(const TRect& r) const {
    const TRect i = InnerRect(r);
    return {float(i.Left), float(i.Top), float(i.Right - i.Left), float(i.Bottom - i.Top)};
}

// The filled width is the position's share of the inner width less the progress border. It is
// capped at that full width and is 0 when Max is not above Min. The border also offsets the
// rectangle by half its width. Example: an inner area from 1 to 298 without a border, a range of 0
// to 100 and position 40 give a width of 0.4 * 297 = 118.8. A position below the minimum gives a
// negative width, which Draw skips.
TGPRectF TGDIPSplashProgress::CalculateProgressRectangle(const TRect& r, double min, double max,
                                                         double pos) const {
    const TRect i = InnerRect(r);
    const bool border = progressFill_->BorderColor() != clNone && progressFill_->BorderWidth() != 0;
    const double b = border ? progressFill_->BorderWidth() : 0;
    const double full = i.Right - b - i.Left;
    const double w = max - min > 0 ? std::min((pos - min) / (max - min) * full, full) : 0;
    return {float(i.Left + b / 2), float(i.Top + b / 2), float(w), float(i.Bottom - b - i.Top)};
}

// The position is clamped into the range first. vtPercentage gives the percentage of the range, or
// Max itself when Max is not above Min; vtAbsolute gives the position. The value is the one double
// argument of ValueFormat, and a format the formatter refuses yields empty text, which draws
// nothing.
std::string TGDIPSplashProgress::ValueText(double min, double max, double pos) const {
    pos = std::clamp(pos, std::min(min, max), std::max(min, max));
    const double value =
        valueType_ == vtPercentage ? (max > min ? (pos - min) / (max - min) * 100 : max) : pos;
    std::string out;
    const FormatArg args[] = {FormatArg(value)};
    if (!FormatSafe(out, valueFormat_, args)) return {};
    return out;
}

namespace {

// The brush's rectangle reaches one pixel past the filled rectangle on every side, so the filled
// area lies wholly inside the gradient's span.
void FillGradientRect(TGPGraphics* g, const TGPRectF& r, ARGB a, ARGB b, LinearGradientMode mode) {
    TGPLinearGradientBrush brush(TGPRectF{r.X - 1, r.Y - 1, r.Width + 2, r.Height + 2}, a, b, mode);
    g->FillRectangle(&brush, r);
}

// Darkens 10 pixels at each end of the rectangle, from alpha 30 at the edge to nothing inward.
void EdgeShading(TGPGraphics* g, const TGPRectF& r) {
    FillGradientRect(g, {r.X, r.Y, 10, r.Height}, ComposeARGB(30, 0, 0, 0), ComposeARGB(0, 0, 0, 0),
                     LinearGradientModeHorizontal);
    FillGradientRect(g, {r.X + r.Width - 10, r.Y, 10, r.Height}, ComposeARGB(0, 0, 0, 0),
                     ComposeARGB(30, 0, 0, 0), LinearGradientModeHorizontal);
}

}  // namespace

// Drawing order is the background fill, the progress fill with its edge shading, shading over the
// whole inner area, and the value text. A white gloss over the top 40 percent and a fade to white
// over the bottom fifth go on last.
void TGDIPSplashProgress::Draw(TGPGraphics* g, const TRect& r, double min, double max, double pos) {
    backFill_->Fill(g, TGPRectF{float(r.Left), float(r.Top), float(r.Right - r.Left - 1),
                                float(r.Bottom - r.Top - 1)});
    const TGPRectF p = CalculateProgressRectangle(r, min, max, pos);
    if (p.Width > 0) {
        progressFill_->Fill(g, p);
        EdgeShading(g, p);
    }
    const TGPRectF in = GetInsideRectF(r);
    EdgeShading(g, in);
    if (valueVisible_) {
        const std::string text = ValueText(min, max, pos);
        TSplashTextStyle style;
        // The text is measured with a default style first, so that it can be placed.
        const TSize ts = DrawSplashText(g, text, 0, 0, font_, style, true);
        // x and y start centred in the inner area. y is relative, and r.Top is added when drawing.
        float x = r.Left + (in.Width - ts.cx) / 2, y = (in.Height - ts.cy) / 2;
        switch (valuePosition_) {
            case vpProgressCenter:
                // The text is centred on, or right-aligned to, the filled part when it fits inside
                // it; otherwise it goes at the inner left edge.
                x = p.Width >= ts.cx ? in.X + (p.Width - ts.cx) / 2 : in.X;
                break;
            case vpProgressRight:
                x = p.Width >= ts.cx ? in.X + p.Width - ts.cx : in.X;
                break;
            case vpCenter:
                break;
            case vpLeft:
                x = in.X;
                break;
            case vpRight:
                x = r.Left + in.Width - ts.cx;
                break;
            case vpCustom:
                // Custom offsets are measured from the control's left and top.
                x = float(r.Left + valueLeft_);
                y = float(valueTop_);
                break;
        }
        // The progress font is used once the filled part's right edge passes the text's centre.
        // Example: a fill ending at 119.8 and a 40-wide text at x 130 (centre 150) keep the normal
        // font.
        const TFont& f = p.X + p.Width > x + ts.cx / 2.0f ? progressFont_ : font_;
        style.ColorStart = f.Color();
        DrawSplashText(g, text, int(x), int(r.Top + y), f, style, false);
    }
    FillGradientRect(g, {in.X, in.Y, in.Width, in.Height / 2.5f}, ComposeARGB(180, 255, 255, 255),
                     ComposeARGB(0, 255, 255, 255), LinearGradientModeVertical);
    FillGradientRect(g, {in.X, in.Y + in.Height - in.Height / 5, in.Width, in.Height / 5},
                     ComposeARGB(0, 255, 255, 255), ComposeARGB(255, 255, 255, 255),
                     LinearGradientModeVertical);
}

const TClassInfo& TGDIPSplashProgress::StaticClassInfo() {
    using P = TGDIPSplashProgress;
    static const TEnumNames types = {{"vtPercentage", vtPercentage}, {"vtAbsolute", vtAbsolute}};
    static const TEnumNames places = {{"vpProgressCenter", vpProgressCenter},
                                      {"vpProgressRight", vpProgressRight},
                                      {"vpCenter", vpCenter},
                                      {"vpLeft", vpLeft},
                                      {"vpRight", vpRight},
                                      {"vpCustom", vpCustom}};
    static const TClassInfo info =
        TClassBuilder<P>("TGDIPSplashProgress")
            .Object("BackGroundFill", &P::BackGroundFill, TGDIPFill::StaticClassInfo())
            .Object("ProgressFill", &P::ProgressFill, TGDIPFill::StaticClassInfo())
            .Object("Font", &P::Font, FontClassInfo())
            .Object("ProgressFont", &P::ProgressFont, FontClassInfo())
            .Str("ValueFormat", &P::ValueFormat, &P::SetValueFormat)
            .Enum("ValueType", &P::ValueType, &P::SetValueType, types, vtAbsolute)
            .Enum("ValuePosition", &P::ValuePosition, &P::SetValuePosition, places, vpCenter)
            .Int("ValuePositionLeft", &P::ValuePositionLeft, &P::SetValuePositionLeft, 0)
            .Int("ValuePositionTop", &P::ValuePositionTop, &P::SetValuePositionTop, 0)
            .Bool("ValueVisible", &P::ValueVisible, &P::SetValueVisible, false)
            .Bool("Visible", &P::Visible, &P::SetVisible, false)
            .Int("Left", &P::Left, &P::SetLeft, 50)
            .Int("Top", &P::Top, &P::SetTop, 100)
            .Int("Width", &P::Width, &P::SetWidth, 300)
            .Int("Height", &P::Height, &P::SetHeight, 17)
            .Float("Step", &P::Step, &P::SetStep)
            .Float("Minimum", &P::Minimum, &P::SetMinimum)
            .Float("Maximum", &P::Maximum, &P::SetMaximum)
            .Float("Position", &P::Position, &P::SetPosition)
            .Bool("ProgressAnimation", &P::ProgressAnimation, &P::SetProgressAnimation, false)
            .Bool("GlowAnimation", &P::GlowAnimation, &P::SetGlowAnimation, false)
            .Build();
    return info;
}
const TClassInfo& TGDIPSplashProgress::ClassInfo() const { return StaticClassInfo(); }

// The appearance's OnChange copies its geometry and values into the control. The 10 ms timer runs
// for the control's whole life and drives both the progress animation and the glow.
TAdvSplashProgressBar::TAdvSplashProgressBar(TComponent* owner)
    : TGraphicControl(owner), appearance_(std::make_unique<TGDIPSplashProgress>()) {
    SetBounds(0, 0, 150, 17);
    appearance_->OnChange = [this](TObject*) { TakeAppearance(); };
    timer_ = std::make_unique<TTimer>();
    timer_->SetInterval(10);
    timer_->SetOnTimer([this](void*) { AnimationTick(); });
    timer_->SetEnabled(true);
}

// Stops the timer and unhooks the appearance before the members are destroyed, so neither callback
// reaches a half-destroyed control.
TAdvSplashProgressBar::~TAdvSplashProgressBar() {
    timer_->SetEnabled(false);
    appearance_->OnChange = nullptr;
}

// Minimum and Maximum are applied before Position, so the position is clamped into the new range.
// Position is set while the control's old ProgressAnimation value is still in force, because that
// flag is copied after it.
void TAdvSplashProgressBar::TakeAppearance() {
    const TGDIPSplashProgress& a = *appearance_;
    SetBounds(a.Left(), a.Top(), a.Width(), a.Height());
    SetVisible(a.Visible());
    SetStep(a.Step());
    SetMinimum(a.Minimum());
    SetMaximum(a.Maximum());
    SetPosition(a.Position());
    SetGlowAnimation(a.GlowAnimation());
    SetProgressAnimation(a.ProgressAnimation());
    Invalidate();
}

void TAdvSplashProgressBar::SetStep(double v) {
    if (v == step_) return;
    step_ = v;
    Invalidate();
}

void TAdvSplashProgressBar::SetMinimum(double v) {
    if (v == minimum_) return;
    minimum_ = v;
    // A new minimum above the position moves the target up to it. Without animation the shown
    // position jumps there; with animation the timer carries it there. No OnPositionChanged is
    // fired here.
    if (minimum_ > position_) {
        positionTo_ = minimum_;
        if (!progressAnimation_) position_ = positionTemp_ = minimum_;
    }
    Invalidate();
}

void TAdvSplashProgressBar::SetMaximum(double v) {
    if (v == maximum_) return;
    maximum_ = v;
    // Mirror of SetMinimum, for a new maximum below the position.
    if (maximum_ < position_) {
        positionTo_ = maximum_;
        if (!progressAnimation_) position_ = positionTemp_ = maximum_;
    }
    Invalidate();
}

void TAdvSplashProgressBar::SetPosition(double v) {
    // The clamp bounds are ordered, so a minimum above the maximum still gives a valid clamp.
    v = std::clamp(v, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
    if (progressAnimation_) {
        // The timer moves the shown position toward the target; it does not jump there.
        positionTo_ = v;
        return;
    }
    // Without animation the shown, target and in-between positions all become equal, and the
    // change is reported at once.
    position_ = positionTo_ = positionTemp_ = v;
    if (OnPositionChanged) OnPositionChanged(this, v);
    Invalidate();
}

void TAdvSplashProgressBar::SetProgressAnimation(bool v) {
    if (v == progressAnimation_) return;
    progressAnimation_ = v;
    Invalidate();
    // The bar stops where it shows now; the target it was moving to is dropped.
    if (!v) SetPosition(position_);
}

void TAdvSplashProgressBar::SetGlowAnimation(bool v) {
    if (v == glowAnimation_) return;
    glowAnimation_ = v;
    Invalidate();
}

bool TAdvSplashProgressBar::AnimationInProgress() const {
    // Counts as running only while animation is on and the shown position is at least 0.001 away
    // from the target.
    return progressAnimation_ && std::abs(positionTemp_ - positionTo_) >= 0.001;
}

// Each tick moves the shown position a fifteenth of the remaining distance, never past the target,
// so the motion slows as it nears the target; within 0.000001 it snaps there. Example: moving from
// 0 to 100 reaches 6.67 on the first tick and about 12.89 on the second. OnPositionChanged fires
// on every tick while animation is on, even at rest.
void TAdvSplashProgressBar::AnimationTick() {
    if (progressAnimation_) {
        const double diff = positionTo_ - positionTemp_;
        if (std::abs(diff) <= 0.000001) {
            position_ = positionTemp_ = positionTo_;
        } else {
            const double step = std::max(std::abs(diff) / 15, 0.000001);
            positionTemp_ += diff > 0 ? std::min(step, diff) : std::max(-step, diff);
            position_ = positionTemp_;
            Invalidate();
        }
        if (OnPositionChanged) OnPositionChanged(this, position_);
    }
    // glowCount_ grows by 10 per tick while glowPos_ is within the filled width. Once the count
    // reaches 1500, which takes 150 such ticks, the glow also moves 3 pixels per tick. When it
    // passes the filled width it returns to -60 with a zero count, so each sweep starts after a
    // pause. The width is computed from rect_ as saved by the last Paint.
    if (position_ > minimum_ && glowAnimation_) {
        if (glowCount_ >= 1500) glowPos_ += 3;
        const TGPRectF p =
            appearance_->CalculateProgressRectangle(rect_, minimum_, maximum_, position_);
        if (p.Width >= glowPos_) {
            glowCount_ += 10;
        } else {
            glowCount_ = 0;
            glowPos_ = -60;
        }
        Invalidate();
    }
}

void TAdvSplashProgressBar::Paint() {
    TGPGraphics g(Canvas());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // Saved for AnimationTick, which measures the filled width with it.
    rect_ = {0, 0, Width(), Height()};
    appearance_->Draw(&g, rect_, minimum_, maximum_, position_);
    // The glow is two 30-pixel bands that rise to alpha 120 at glowPos_ and fall away after it.
    // They are clipped to the filled part, so the glow never shows over the empty background.
    if (glowAnimation_ && position_ > 0) {
        const TGPRectF p =
            appearance_->CalculateProgressRectangle(rect_, minimum_, maximum_, position_);
        const TGPRectF in = appearance_->GetInsideRectF(rect_);
        g.SetClip(p);
        FillGradientRect(&g, {float(glowPos_ - 30), in.Y, 30, in.Height},
                         ComposeARGB(0, 255, 255, 255), ComposeARGB(120, 255, 255, 255),
                         LinearGradientModeHorizontal);
        FillGradientRect(&g, {float(glowPos_), in.Y, 30, in.Height},
                         ComposeARGB(120, 255, 255, 255), ComposeARGB(0, 255, 255, 255),
                         LinearGradientModeHorizontal);
        g.ResetClip();
    }
}

const TClassInfo& TAdvSplashProgressBar::StaticClassInfo() {
    using B = TAdvSplashProgressBar;
    static const TClassInfo info =
        TClassBuilder<B>("TAdvSplashProgressBar")
            .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
            .Creatable()
            .Float("Step", &B::Step, &B::SetStep)
            .Float("Minimum", &B::Minimum, &B::SetMinimum)
            .Float("Maximum", &B::Maximum, &B::SetMaximum)
            .Float("Position", &B::Position, &B::SetPosition)
            .Bool("GlowAnimation", &B::GlowAnimation, &B::SetGlowAnimation, false)
            .Bool("ProgressAnimation", &B::ProgressAnimation, &B::SetProgressAnimation, false)
            .Object("Appearance", &B::Appearance, TGDIPSplashProgress::StaticClassInfo())
            .Str("Version", &B::Version, &B::SetVersion)
            .Event("OnChange", &B::OnChange)
            .Build();
    return info;
}
const TClassInfo& TAdvSplashProgressBar::ClassInfo() const { return StaticClassInfo(); }
