/*
 * Paints the GDI+ fill: a fill object keeps colours, gradient kinds, opacities, two pictures,
 * shadow, border, glow and focus settings, and Fill paints them into a rectangle in a fixed order.
 * That order is shadow (which shrinks the area), then one gradient area or an upper/lower mirror
 * pair, then the inside background picture, border, glow, focus outline, the outside background
 * picture and the foreground picture. The free helpers build the rounded outline, fit a picture's
 * size and fill an area with one brush. Fill stores focusRect_ just before DrawFocus reads it.
 * Setting changes reach OnChange through Changed unless an update bracket is open.
 */
#include "controls/gdiplus/GDIPFill.h"

#include <algorithm>
#include <cmath>
#include <optional>

// ---- Gradient area fill ---------------------------------------------------------------------

void FillAreaByGradient(const TGradientFillParams& p) {
    // Fills the shape the caller chose (Path when UsePath, else R) with one brush picked by
    // GradientType, then outlines it unless BorderColor is clNone. Without graphics nothing is
    // painted, not even the border.
    if (!p.Graphics) return;
    TGPGraphics& g = *p.Graphics;
    // Opacities outside 0..255 are clamped, so 300 becomes 255 and -5 becomes 0.
    auto alpha = [](int v) { return uint8_t(std::clamp(v, 0, 255)); };
    const ARGB start = ColorToAlphaARGB(alpha(p.Opacity), p.Color);
    const ARGB end = ColorToAlphaARGB(alpha(p.OpacityTo), p.ColorTo);
    auto fill = [&](const TGPBrush* b) {
        if (p.UsePath) {
            g.FillPath(b, p.Path);
        } else {
            g.FillRectangle(b, p.R);
        }
    };
    // The linear kinds lay their gradient one pixel beyond the area, so both end colours land
    // on the edges instead of fading into them.
    const TGPRectF grown{p.R.X - 1, p.R.Y - 1, p.R.Width + 2, p.R.Height + 2};
    switch (p.GradientType) {
        case gtSolid: {
            TGPSolidBrush b(start);
            fill(&b);
            break;
        }
        case gtVertical:
        case gtHorizontal:
        case gtForwardDiagonal:
        case gtBackwardDiagonal: {
            // Subtracting gtVertical maps gtVertical to the first mode and the three kinds after
            // it to the next three, so this table follows the order of those case labels.
            static const LinearGradientMode kModes[] = {
                LinearGradientModeVertical, LinearGradientModeHorizontal,
                LinearGradientModeForwardDiagonal, LinearGradientModeBackwardDiagonal};
            TGPLinearGradientBrush b(grown, start, end, kModes[p.GradientType - gtVertical]);
            b.SetGammaCorrection(true);
            fill(&b);
            // TopLine is set for the lower, mirror half, so the seam at that half's top gets a
            // crisp line in its start colour.
            if (p.TopLine) {
                TGPSolidBrush top(start);
                g.FillRectangle(&top, p.R.X, p.R.Y, p.R.Width, 1.0f);
            }
            break;
        }
        case gtAngle: {
            TGPLinearGradientBrush b(grown, start, end, float(p.Angle), true);
            b.SetGammaCorrection(true);
            fill(&b);
            break;
        }
        case gtHatch: {
            // The hatch lines take the start colour and the gaps take the end colour.
            TGPHatchBrush b(p.HatchStyle_, start, end);
            fill(&b);
            break;
        }
        case gtTexture:
            // A texture kind without a picture paints no fill, but the border below is still
            // drawn.
            if (p.Picture) {
                if (p.UsePath) {
                    p.Picture->FillPath(&g, p.Path);
                } else {
                    p.Picture->FillRect(&g, p.R);
                }
            }
            break;
        default:
            // Radial and path kinds are painted by the callers.
            break;
    }
    // The border takes the start opacity, not a separate one, and is drawn over the fill.
    if (p.BorderColor != clNone) {
        TGPPen pen(ColorToAlphaARGB(alpha(p.Opacity), p.BorderColor), float(p.BorderWidth));
        pen.SetDashStyle(p.BorderStyle);
        if (p.UsePath) {
            g.DrawPath(&pen, p.Path);
        } else {
            g.DrawRectangle(&pen, p.R);
        }
    }
}

// ---- Geometry -------------------------------------------------------------------------------

std::unique_ptr<TGPGraphicsPath> BuildRoundedPath(const TGPRectF& rc, int radius,
                                                  TFillRoundingType type) {
    // FillModeAlternate decides which parts of the figure count as inside when it is filled.
    auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    // d is the side of each corner arc's square. With radius 8 on 0,0,100,24, the top-left arc
    // lies in 0,0,16,16, starts at 180 degrees and sweeps 90 to meet the top edge at x = 8.
    const float x = rc.X, y = rc.Y, r = float(radius), d = 2.0f * r;
    const float right = x + rc.Width, bottom = y + rc.Height;
    // Each corner's arc in the d x d square of that corner; an empty arc fails silently and
    // leaves the corner point, so radius 0 gives the rectangle.
    auto tl = [&] { path->AddArc(x, y, d, d, 180, 90); };
    auto tr = [&] { path->AddArc(right - d, y, d, d, 270, 90); };
    auto br = [&] { path->AddArc(right - d, bottom - d, d, d, 0, 90); };
    auto bl = [&] { path->AddArc(x, bottom - d, d, d, 90, 90); };
    // Only the corners named by the type get arcs; where a line does not start at the previous end
    // point, the figure joins the two with a straight segment, so those corners stay square.
    switch (type) {
        case rtNone:
            path->AddLine(x, y, right, y);
            path->AddLine(right, y, right, bottom);
            path->AddLine(right, bottom, x, bottom);
            path->AddLine(x, bottom, x, y);
            break;
        case rtTop:
            tl();
            path->AddLine(x + r, y, right - r, y);
            tr();
            path->AddLine(right, y + r, right, bottom);
            path->AddLine(right, bottom, x, bottom);
            path->AddLine(x, bottom, x, y + r);
            break;
        case rtBottom:
            path->AddLine(x, y, right, y);
            path->AddLine(right, y, right, bottom - r);
            br();
            path->AddLine(right - r, bottom, x + r, bottom);
            bl();
            path->AddLine(x, bottom - r, x, y);
            break;
        case rtBoth:
            tl();
            path->AddLine(x + r, y, right - r, y);
            tr();
            path->AddLine(right, y + r, right, bottom - r);
            br();
            path->AddLine(right - r, bottom, x + r, bottom);
            bl();
            path->AddLine(x, bottom - r, x, y + r);
            break;
        case rtLeft:
            tl();
            path->AddLine(x + r, y, right - r, y);
            path->AddLine(right, y, right, bottom);
            path->AddLine(right - r, bottom, x + r, bottom);
            bl();
            path->AddLine(x, bottom - r, x, y + r);
            break;
        case rtRight:
            path->AddLine(x, y, right - r, y);
            tr();
            path->AddLine(right, y + r, right, bottom - r);
            br();
            path->AddLine(right - r, bottom, x, bottom);
            path->AddLine(x, bottom - r, x, y + r);
            break;
    }
    // Closing joins the last point back to the first; for rtRight this draws the left side's top
    // stretch up to (x, y).
    path->CloseFigure();
    return path;
}

// pw and ph are the picture's size, aw and ah the area's. A picture smaller than the area in both
// directions keeps its size only in pmNormal; otherwise it is scaled to fill one side. For 200x100
// into 50x50, 1 is not above 2, giving 50x25; for 100x200 it gives 25x50. Any non-positive size
// yields 0x0.
void FitSizeKeepingAspect(float pw, float ph, float aw, float ah, TPictureMode mode, float& w,
                          float& h) {
    w = h = 0;
    if (pw <= 0 || ph <= 0 || aw <= 0 || ah <= 0) return;
    if (pw < aw && ph < ah && mode == pmNormal) {
        w = pw;
        h = ph;
    } else if (aw / ah > pw / ph) {
        w = pw * ah / ph;
        h = ah;
    } else {
        w = aw;
        h = ph * aw / pw;
    }
}

// ---- The fill -------------------------------------------------------------------------------

TGDIPFill::TGDIPFill()
    : backGroundPicture_(std::make_unique<TAdvGDIPPicture>()),
      picture_(std::make_unique<TAdvGDIPPicture>()) {
    // Changes to either picture go through PictureChanged into Changed, so they raise the fill's
    // OnChange like a setting change does.
    backGroundPicture_->OnChange = [this](TObject* s) { PictureChanged(s); };
    picture_->OnChange = [this](TObject* s) { PictureChanged(s); };
}

TGDIPFill::~TGDIPFill() = default;

// While an update bracket is open, the notification is dropped, not queued.
void TGDIPFill::Changed() {
    if (updateCount_ > 0) return;
    if (OnChange) OnChange(this);
}

void TGDIPFill::PictureChanged(TObject*) { Changed(); }

// Closing the bracket tells nothing: whoever opened it repaints or notifies as it needs.
void TGDIPFill::EndUpdate() {
    // Extra closes are ignored, so the count never goes below zero.
    if (updateCount_ > 0) --updateCount_;
}

// A null picture or the fill's own picture copies nothing, but OnChange is still raised.
void TGDIPFill::SetBackGroundPicture(const TAdvGDIPPicture* v) {
    if (v && v != backGroundPicture_.get()) backGroundPicture_->Assign(*v);
    Changed();
}

void TGDIPFill::SetPicture(const TAdvGDIPPicture* v) {
    if (v && v != picture_.get()) picture_->Assign(*v);
    Changed();
}

// A source that is not a fill, or this fill itself, changes nothing. Otherwise the listed settings
// and both pictures' contents are copied, followed by one Changed.
void TGDIPFill::Assign(const TPersistent& source) {
    const auto* s = dynamic_cast<const TGDIPFill*>(&source);
    if (!s || s == this) return;
    pictureAspectRatio_ = s->pictureAspectRatio_;
    pictureAspectMode_ = s->pictureAspectMode_;
    bgAspectRatio_ = s->bgAspectRatio_;
    bgAspectMode_ = s->bgAspectMode_;
    color_ = s->color_;
    colorTo_ = s->colorTo_;
    colorMirror_ = s->colorMirror_;
    colorMirrorTo_ = s->colorMirrorTo_;
    gradientType_ = s->gradientType_;
    gradientMirrorType_ = s->gradientMirrorType_;
    hatchStyle_ = s->hatchStyle_;
    hatchStyleMirror_ = s->hatchStyleMirror_;
    backGroundPicture_->Assign(*s->backGroundPicture_);
    bgPosition_ = s->bgPosition_;
    bgLeft_ = s->bgLeft_;
    bgTop_ = s->bgTop_;
    picture_->Assign(*s->picture_);
    picturePosition_ = s->picturePosition_;
    pictureLeft_ = s->pictureLeft_;
    pictureTop_ = s->pictureTop_;
    pictureSize_ = s->pictureSize_;
    pictureWidth_ = s->pictureWidth_;
    pictureHeight_ = s->pictureHeight_;
    opacity_ = s->opacity_;
    opacityTo_ = s->opacityTo_;
    opacityMirror_ = s->opacityMirror_;
    opacityMirrorTo_ = s->opacityMirrorTo_;
    borderColor_ = s->borderColor_;
    borderWidth_ = s->borderWidth_;
    rounding_ = s->rounding_;
    roundingType_ = s->roundingType_;
    shadowColor_ = s->shadowColor_;
    shadowOffset_ = s->shadowOffset_;
    shadowType_ = s->shadowType_;
    angle_ = s->angle_;
    borderOpacity_ = s->borderOpacity_;
    bgMode_ = s->bgMode_;
    glowGradientColor_ = s->glowGradientColor_;
    glowRadialColor_ = s->glowRadialColor_;
    glow_ = s->glow_;
    Changed();
}

// ---- Painting -------------------------------------------------------------------------------

namespace {

// Restores the smoothing mode the graphics had when the scope began.
class SmoothingScope {
  public:
    // The old mode is read before the new one is set, so the destructor can put it back.
    SmoothingScope(TGPGraphics* g, int mode) : g_(g), old_(g->GetSmoothingMode()) {
        g_->SetSmoothingMode(mode);
    }
    ~SmoothingScope() { g_->SetSmoothingMode(old_ < 0 ? SmoothingModeDefault : old_); }

  private:
    TGPGraphics* g_;
    int old_;
};

// Gives each half of a split fill only its outer corners: for rtBoth the upper half gets rtTop and
// the lower rtBottom, and for rtTop the lower half gets rtNone. rtLeft and rtRight round corners
// in both halves, so they are kept.
TFillRoundingType HalfRounding(TFillRoundingType t, bool lower) {
    if (t == rtLeft || t == rtRight) return t;
    if (lower) return (t == rtBottom || t == rtBoth) ? rtBottom : rtNone;
    return (t == rtTop || t == rtBoth) ? rtTop : rtNone;
}

}  // namespace

// Fills the shape flat, then clips to it and overlays an elliptical path gradient. With
// topCentred, r = 0,0,100,20 gives the ellipse 0,-10,100,30 with centre (50,0) in colour B, fading
// to A. Otherwise the ellipse starts at r's top, centred at the bottom edge, fading from A to B.
void TGDIPFill::FillRadialGlow(TGPGraphics* g, const TGPRectF& r, TColor colorA, TColor colorB,
                               uint8_t alphaA, uint8_t alphaB, bool topCentred, int radius,
                               TFillRoundingType type) {
    auto shape = BuildRoundedPath(r, radius, type);
    {
        TGPSolidBrush base(topCentred ? ColorToAlphaARGB(alphaA, colorA)
                                      : ColorToAlphaARGB(alphaB, colorB));
        g->FillPath(&base, shape.get());
    }
    TGPRegion clip(shape.get());
    // Replaces any clip the caller had; ResetClip at the end leaves the graphics unclipped.
    g->SetClip(&clip, CombineModeReplace);
    TGPGraphicsPath ellipse;
    if (topCentred) {
        ellipse.AddEllipse(r.X, r.Y - r.Height / 2, r.Width, r.Height * 1.5f);
    } else {
        ellipse.AddEllipse(r.X, r.Y, r.Width, r.Height * 1.5f);
    }
    TGPPathGradientBrush brush(&ellipse);
    brush.SetCenterPoint(TGPPointF{r.X + r.Width / 2, topCentred ? r.Y : r.Y + r.Height});
    const ARGB a = ColorToAlphaARGB(alphaA, colorA), b = ColorToAlphaARGB(alphaB, colorB);
    brush.SetCenterColor(topCentred ? b : a);
    ARGB surround = topCentred ? a : b;
    int n = 1;
    brush.SetSurroundColors(&surround, n);
    g->FillRectangle(&brush, r);
    g->ResetClip();
}

// Picks the main or mirror colours, kind and opacities. A clNone start colour yields gtNone, which
// FillAreaByGradient paints nothing for, and a clNone end colour yields a solid fill. Corners are
// halved only when a mirror colour exists.
void TGDIPFill::DrawGradientBackGround(TGPGraphics* graphics, const TGPRectF& r, bool mirror,
                                       uint8_t oc, uint8_t octo, uint8_t ocmr, uint8_t ocmrto) {
    TAdvGradientType kind = mirror ? gradientMirrorType_ : gradientType_;
    const TColor from = mirror ? colorMirror_ : color_;
    const TColor to = mirror ? colorMirrorTo_ : colorTo_;
    if (from == clNone) {
        kind = gtNone;
    } else if (to == clNone) {
        kind = gtSolid;
    }
    std::unique_ptr<TGPGraphicsPath> path;
    if (rounding_ != 0) {
        const TFillRoundingType type =
            colorMirror_ == clNone ? roundingType_ : HalfRounding(roundingType_, mirror);
        path = BuildRoundedPath(r, rounding_, type);
    }
    std::optional<SmoothingScope> smooth;
    // Antialiasing is on only for rounded outlines; the scope restores the earlier mode when this
    // method returns.
    if (path) smooth.emplace(graphics, SmoothingModeAntiAlias);
    TGradientFillParams p;
    p.Graphics = graphics;
    p.Path = path.get();
    p.UsePath = path != nullptr;
    p.R = r;
    p.GradientType = kind;
    p.Color = from;
    p.ColorTo = to;
    p.Opacity = mirror ? ocmr : oc;
    p.OpacityTo = mirror ? ocmrto : octo;
    p.HatchStyle_ = mirror ? hatchStyleMirror_ : hatchStyle_;
    p.Angle = angle_;
    // Only a tiled background picture is painted as the texture; other positions are placed by
    // DrawPlacedPicture in Fill.
    p.Picture = bgPosition_ == ppTiled ? backGroundPicture_.get() : nullptr;
    // The halves get no border of their own; Fill outlines the whole area once.
    p.BorderColor = clNone;
    p.BorderWidth = 0;
    p.BorderStyle = DashStyleSolid;
    p.TopLine = mirror;
    FillAreaByGradient(p);
}

// Places a w x h picture in r by position. ppCenterCenter with r 0..100 wide and w 40 gives left
// 30. An empty picture draws nothing, and ppTiled returns because the gradient's texture already
// paints it.
void TGDIPFill::DrawPlacedPicture(TGPGraphics* g, bool aspectRatio, TPictureMode aspectMode,
                                  TAdvGDIPPicture* picture, TFillPicturePosition position, int w,
                                  int h, const TRect& r, int customX, int customY) {
    if (!picture || picture->Empty()) return;
    const int cx = r.Left + (r.Right - r.Left - w) / 2;
    const int cy = r.Top + (r.Bottom - r.Top - h) / 2;
    int left = r.Left, top = r.Top;
    switch (position) {
        case ppTopLeft:
            break;
        case ppTopCenter:
            left = cx;
            break;
        case ppTopRight:
            left = r.Right - w;
            break;
        case ppBottomLeft:
            top = r.Bottom - h;
            break;
        case ppBottomCenter:
            left = cx;
            top = r.Bottom - h;
            break;
        case ppBottomRight:
            left = r.Right - w;
            top = r.Bottom - h;
            break;
        case ppTiled:
            return;  // the texture of the gradient paints it
        case ppStretched: {
            float fw = float(r.Right - r.Left), fh = float(r.Bottom - r.Top);
            // With the aspect kept, 40x20 in 100x100 becomes 100x50, centred at top 25.
            if (aspectRatio) FitSizeKeepingAspect(float(w), float(h), fw, fh, aspectMode, fw, fh);
            const int sl = int(std::lround((r.Right - r.Left - fw) / 2 + r.Left));
            const int st = int(std::lround((r.Bottom - r.Top - fh) / 2 + r.Top));
            picture->GDIPDraw(g, Bounds(sl, st, int(std::lround(fw)), int(std::lround(fh))));
            return;
        }
        case ppCenterLeft:
            top = cy;
            break;
        case ppCenterCenter:
            left = cx;
            top = cy;
            break;
        case ppCenterRight:
            left = r.Right - w;
            top = cy;
            break;
        case ppCustom:
            left = customX;
            top = customY;
            break;
    }
    picture->GDIPDraw(g, Bounds(left, top, w, h));
}

// Paints the shadow and shrinks x, y, w, h to the space left for the fill. stBottom draws a band
// 2*o tall at the bottom and takes o from the height. The other kinds shade the whole outline from
// transparent at its edge to alpha 180 a tenth of the way in. Surround rounds its corners by o and
// insets all sides, so 100x30 with o = 3 leaves 3,3,94,24; any other kind takes o from the right
// and bottom only.
void TGDIPFill::DrawShadow(TGPGraphics* g, float& x, float& y, float& w, float& h) {
    const int o = shadowOffset_;
    if (o <= 0 || shadowColor_ == clNone) return;
    if (shadowType_ == stBottom) {
        FillRadialGlow(g, TGPRectF{x, y + h - 2 * o, w, float(2 * o)}, shadowColor_, shadowColor_,
                       0, 255, true, rounding_, rtBottom);
        h -= o;
        return;
    }
    const bool surround = shadowType_ == stSurround;
    auto path = BuildRoundedPath(TGPRectF{x, y, w, h}, surround ? o : rounding_,
                                 surround ? rtBoth : roundingType_);
    TGPPathGradientBrush brush(path.get());
    brush.SetWrapMode(WrapModeClamp);
    const ARGB shade = ColorToAlphaARGB(180, shadowColor_);
    const ARGB colors[] = {0x00000000, shade, shade};
    const float positions[] = {0.0f, 0.1f, 1.0f};
    brush.SetInterpolationColors(colors, positions, 3);
    g->FillPath(&brush, path.get());
    if (surround) {
        x += o;
        y += o;
        w -= 2 * o;
        h -= 2 * o;
    } else {
        w -= o;
        h -= o;
    }
}

// Draws a dotted one-pixel outline on focusRect_, which Fill sets just before calling. Rounding 8
// with border 2 on 96x20 gives a limit of 10 and radius 6; a border of 10 gives -2, clamped to 0.
void TGDIPFill::DrawFocus(TGPGraphics* g, uint8_t alpha) {
    if (!focus_) return;
    // Radii stay within the rectangle: a border wider than the rounding gives a square focus.
    const float limit = std::max(0.0f, std::min(focusRect_.Width, focusRect_.Height) / 2);
    const int radius = int(std::clamp(float(rounding_ - borderWidth_), 0.0f, limit));
    // Antialiasing is off for the dotted outline and restored on return.
    SmoothingScope plain(g, SmoothingModeDefault);
    TGPPen pen(ColorToAlphaARGB(alpha, focusColor_), 1);
    pen.SetDashStyle(DashStyleDot);
    auto path = BuildRoundedPath(focusRect_, radius, roundingType_);
    g->DrawPath(&pen, path.get());
}

// Everything is clipped to r and inset one pixel. The gradient kinds outline the area, then add a
// 4-pixel band at the top that fades downward from alpha 175 and a 7-pixel band at the bottom that
// rises to 220. Triangles fill the 5-pixel ends of each band. The radial kinds add an ellipse 10
// pixels in from each side, fading from the glow colour to a transparent fill colour.
void TGDIPFill::DrawGlow(TGPGraphics* graphics, const TGPRectF& r) {
    if (glow_ == gmNone || !graphics) return;
    graphics->SetClip(r, CombineModeReplace);
    const float gx = r.X + 1, gy = r.Y + 1, gw = r.Width - 2, gh = r.Height - 2;
    if (glow_ == gmGradient || glow_ == gmRadialGradient) {
        auto outline = BuildRoundedPath(TGPRectF{gx, gy, gw, gh}, rounding_, roundingType_);
        TGPPen pen(ColorToAlphaARGB(200, glowGradientColor_), 1);
        graphics->DrawPath(&pen, outline.get());
        auto band = [&](const TGPRectF& rc, uint8_t a1, uint8_t a2, const TGPPointF(&t1)[3],
                        const TGPPointF(&t2)[3]) {
            // The brush's rectangle is one pixel larger on each side, as in FillAreaByGradient, so
            // both end alphas reach the band's edges.
            TGPLinearGradientBrush b(TGPRectF{rc.X - 1, rc.Y - 1, rc.Width + 2, rc.Height + 2},
                                     ColorToAlphaARGB(a1, glowGradientColor_),
                                     ColorToAlphaARGB(a2, glowGradientColor_),
                                     LinearGradientModeVertical);
            graphics->FillRectangle(&b, rc);
            graphics->FillPolygon(&b, t1, 3);
            graphics->FillPolygon(&b, t2, 3);
        };
        const TGPPointF topLeft[3] = {{gx, gy}, {gx + 5, gy}, {gx + 5, gy + 4}};
        const TGPPointF topRight[3] = {{gx + gw, gy}, {gx + gw - 5, gy}, {gx + gw - 5, gy + 4}};
        band(TGPRectF{gx + 5, gy, gw - 10, 4}, 175, 0, topLeft, topRight);
        const TGPPointF botLeft[3] = {{gx, gy + gh}, {gx + 5, gy + gh}, {gx + 5, gy + gh - 7}};
        const TGPPointF botRight[3] = {
            {gx + gw, gy + gh}, {gx + gw - 5, gy + gh}, {gx + gw - 5, gy + gh - 7}};
        band(TGPRectF{gx + 5, gy + gh - 7, gw - 10, 7}, 0, 220, botLeft, botRight);
    }
    if (glow_ == gmRadial || glow_ == gmRadialGradient) {
        TGPGraphicsPath ellipse;
        ellipse.AddEllipse(gx + 10, gy - gh / 2, gw - 20, 3 * gh);
        TGPPathGradientBrush b(&ellipse);
        b.SetCenterColor(ColorToAlphaARGB(150, glowRadialColor_));
        ARGB surround = ColorToAlphaARGB(0, color_);
        int n = 1;
        b.SetSurroundColors(&surround, n);
        graphics->FillPath(&b, &ellipse);
    }
    graphics->ResetClip();
}

// An opacity argument of 255 means "use the fill's own setting", and any other value overrides it.
// Fill(g, r, 255, 128, ...) outlines with borderOpacity_ and starts the gradient at 128.
TGPRectF TGDIPFill::Fill(TGPGraphics* graphics, const TGPRectF& r, uint8_t borderOpacity,
                         uint8_t opacity, uint8_t opacityTo, uint8_t opacityMirror,
                         uint8_t opacityMirrorTo) {
    const uint8_t bo = borderOpacity == 255 ? borderOpacity_ : borderOpacity;
    const uint8_t oc = opacity == 255 ? opacity_ : opacity;
    const uint8_t octo = opacityTo == 255 ? opacityTo_ : opacityTo;
    const uint8_t ocmr = opacityMirror == 255 ? opacityMirror_ : opacityMirror;
    const uint8_t ocmrto = opacityMirrorTo == 255 ? opacityMirrorTo_ : opacityMirrorTo;
    float x = r.X, y = r.Y, w = r.Width, h = r.Height;
    // Without graphics, r comes back unchanged with no shadow inset.
    if (!graphics) return r;
    // An area one pixel high or wide gets only a border-coloured line from its top-left to its
    // bottom-right corner; glow, focus and pictures still follow.
    const bool thin = h == 1.0f || w == 1.0f;
    if (thin) {
        if (borderWidth_ > 0 && borderColor_ != clNone) {
            TGPPen pen(ColorToAlphaARGB(bo, borderColor_), float(borderWidth_));
            graphics->DrawLine(&pen, x, y, x + w, y + h);
        }
    } else {
        DrawShadow(graphics, x, y, w, h);
        const TGPRectF inner{x, y, w, h};
        // A fill without a mirror colour, or of hatch or texture kind, is painted as one area.
        const bool unsplit =
            gradientType_ == gtHatch || gradientType_ == gtTexture || colorMirror_ == clNone;
        // A radial fill without an end colour uses the start colour for both ends.
        const TColor to = colorTo_ == clNone ? color_ : colorTo_;
        if (unsplit) {
            if (gradientType_ == gtRadial) {
                if (color_ != clNone)
                    FillRadialGlow(graphics, inner, color_, to, oc, octo, true, rounding_,
                                   roundingType_);
            } else {
                DrawGradientBackGround(graphics, inner, false, oc, octo, ocmr, ocmrto);
            }
        } else {
            // The halves overlap by two pixels: h = 30 gives an upper half of y..y+16 and a lower
            // half starting at y+14, each 16 high.
            const float h2 = h / 2;
            const TGPRectF upper{x, y, w, h - h2 + 1};
            const TGPRectF lower{x, y + h2 - 1, w, h - h2 + 1};
            if (gradientType_ == gtRadial) {
                if (color_ != clNone)
                    FillRadialGlow(graphics, upper, color_, to, oc, octo, true, rounding_, rtTop);
            } else {
                DrawGradientBackGround(graphics, upper, false, oc, octo, ocmr, ocmrto);
            }
            // Reached only with a mirror colour set, since the unsplit case takes every fill whose
            // colorMirror_ is clNone.
            if (gradientMirrorType_ == gtRadial) {
                const TColor mto = colorMirrorTo_ == clNone ? colorMirror_ : colorMirrorTo_;
                FillRadialGlow(graphics, lower, colorMirror_, mto, ocmr, ocmrto, false, rounding_,
                               rtBottom);
            } else {
                DrawGradientBackGround(graphics, lower, true, oc, octo, ocmr, ocmrto);
            }
        }
    }
    // The picture placement below uses the rectangle left after the shadow, rounded to whole
    // pixels.
    const TRect ir =
        Bounds(int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h)));
    const int bgW = backGroundPicture_->Empty() ? 0 : backGroundPicture_->Width();
    const int bgH = backGroundPicture_->Empty() ? 0 : backGroundPicture_->Height();
    if (!thin) {
        // An inside background picture is clipped to the rounded outline and drawn before the
        // border, so the border lies over it.
        if (bgMode_ == pmInsideFill && gradientType_ == gtTexture) {
            auto clip = BuildRoundedPath(TGPRectF{x, y, w, h}, rounding_, roundingType_);
            graphics->SetClip(clip.get());
            DrawPlacedPicture(graphics, bgAspectRatio_, bgAspectMode_, backGroundPicture_.get(),
                              bgPosition_, bgW, bgH, ir, bgLeft_, bgTop_);
            graphics->ResetClip();
        }
        if (borderWidth_ > 0 && borderColor_ != clNone) {
            TGPPen pen(ColorToAlphaARGB(bo, borderColor_), float(borderWidth_));
            auto outline = BuildRoundedPath(TGPRectF{x, y, w, h}, rounding_, roundingType_);
            graphics->DrawPath(&pen, outline.get());
        }
    }
    DrawGlow(graphics, TGPRectF{x, y, w, h});
    const float b = float(borderWidth_);
    // The focus rectangle lies inside the border.
    focusRect_ = TGPRectF{x + b, y + b, w - 2 * b, h - 2 * b};
    DrawFocus(graphics, oc);
    // An outside background picture is drawn unclipped, after the border, glow and focus outline.
    if (bgMode_ == pmOutsideFill && gradientType_ == gtTexture) {
        DrawPlacedPicture(graphics, bgAspectRatio_, bgAspectMode_, backGroundPicture_.get(),
                          bgPosition_, bgW, bgH, ir, bgLeft_, bgTop_);
    }
    int pw = 0, ph = 0;
    // psCustom replaces the picture's own size with pictureWidth_ and pictureHeight_; an empty
    // picture keeps 0x0, and DrawPlacedPicture skips it.
    if (!picture_->Empty()) {
        picture_->GetImageSizes();
        pw = pictureSize_ == psCustom ? pictureWidth_ : picture_->Width();
        ph = pictureSize_ == psCustom ? pictureHeight_ : picture_->Height();
    }
    DrawPlacedPicture(graphics, pictureAspectRatio_, pictureAspectMode_, picture_.get(),
                      picturePosition_, pw, ph, ir, pictureLeft_, pictureTop_);
    // Returns the area left after the shadow inset, not the area passed in.
    return TGPRectF{x, y, w, h};
}
