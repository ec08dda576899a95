/*
 * Implements TRzLabel, a label that adds borders, raised, recessed or shadowed text, rotation
 * (flat at an angle or curved along an arc), blinking, a hover colour and a frame controller link.
 * Setters that change geometry call AdjustBounds. AdjustBounds measures the caption on a scratch
 * bitmap, then GrowForBorders adds the frame, the margins and the rotated extent. Paint draws the
 * borders and the background, then hands off to one of three text painters, which all draw through
 * PaintStyleCopies. fontColor_ keeps the font's colour and currentColor_ is the colour the text is
 * drawn in; Dispatch switches between them when blinking messages arrive.
 */
#include "controls/framed/RzLabel.h"

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Halves go to the even neighbour.
int Nearest(double v) { return int(std::nearbyint(v)); }

}  // namespace

// Name tables used by the property table to stream enum values. Each is built once, on its first
// call.
const TEnumNames& CenterPointNames() {
    static const TEnumNames n = {{"cpUpperLeft", cpUpperLeft},   {"cpUpperCenter", cpUpperCenter},
                                 {"cpUpperRight", cpUpperRight}, {"cpLeftCenter", cpLeftCenter},
                                 {"cpCenter", cpCenter},         {"cpRightCenter", cpRightCenter},
                                 {"cpLowerLeft", cpLowerLeft},   {"cpLowerCenter", cpLowerCenter},
                                 {"cpLowerRight", cpLowerRight}};
    return n;
}
const TEnumNames& RotationNames() {
    static const TEnumNames n = {{"roNone", roNone}, {"roFlat", roFlat}, {"roCurve", roCurve}};
    return n;
}
const TEnumNames& CondenseCaptionNames() {
    static const TEnumNames n = {
        {"ccNone", ccNone}, {"ccAtEnd", ccAtEnd}, {"ccWithinPath", ccWithinPath}};
    return n;
}

TRzLabel::TRzLabel(TComponent* owner) : TLabel(owner) {
    InitFramedControls();
    controlStyle_ |= csOpaque;
    SetLayout(tlTop);
    // Joins the blinking list so the label receives CM_BLINKQUERY and CM_BLINKSTATE; the
    // destructor leaves it.
    RegisterBlinkingControl(this);
    // Both colours start from the font, so a label that is not blinking draws in its font colour.
    fontColor_ = currentColor_ = Font()->Color();
    SetColor(clBtnFace);
    // The parent-colour notice this causes belongs to construction, not to the user.
    initColor_ = true;
    SetParentColor(true);
    initColor_ = false;
}

TRzLabel::~TRzLabel() {
    // Takes the label off the controller's list, so the list no longer holds a pointer to it.
    if (frameController_) frameController_->RemoveControl(this);
    UnregisterBlinkingControl(this);
}

void TRzLabel::Loaded() {
    TLabel::Loaded();
    // A streamed angle with no streamed rotation still turns on flat rotation.
    if (rotation_ == roNone && angle_ != 0) rotation_ = roFlat;
    // Rotated output asks for a TrueType font; any other font is swapped for Verdana once loading
    // has finished.
    if (rotation_ != roNone && !IsTrueTypeFont(*Font())) Font()->SetName("Verdana");
    // FontChanged skips its work while loading, so the streamed font colour is first picked up
    // here.
    fontColor_ = currentColor_ = Font()->Color();
    // AdjustBounds returns early while loading, so the first fit to the caption happens here.
    AdjustBounds();
}

// ---- rotation ---------------------------------------------------------------------------------

void TRzLabel::SetAngle(int v) {
    if (v == angle_) return;
    // Folds the angle into 0..359. For example -30 gives 360 + (-30) = 330, and 725 gives 5; -360
    // gives 360, which the next line turns into 0.
    angle_ = v < 0 ? 360 + v % 360 : v % 360;
    if (angle_ == 360) angle_ = 0;
    // While loading, Loaded makes this font swap instead.
    if (!IsLoading() && angle_ != 0 && !IsTrueTypeFont(*Font())) Font()->SetName("Verdana");
    if (angle_ != 0 && rotation_ == roNone) rotation_ = roFlat;
    AdjustBounds();
    Repaint();
}

void TRzLabel::SetRotation(TRotation v) {
    if (v == rotation_) return;
    if (!IsLoading() && v != roNone && !IsTrueTypeFont(*Font())) Font()->SetName("Verdana");
    rotation_ = v;
    // Leaving rotation resets the angle. Choosing flat also resets the angle and centres the
    // pivot, so the angle has to be set after the rotation.
    if (v == roNone) angle_ = 0;
    if (v == roFlat) {
        angle_ = 0;
        centerPoint_ = cpCenter;
    }
    Invalidate();
}

void TRzLabel::SetCenterPoint(TCenterPoint v) {
    if (v == centerPoint_) return;
    centerPoint_ = v;
    Invalidate();
}

// ---- blinking ---------------------------------------------------------------------------------

void TRzLabel::SetBlinking(bool v) {
    if (v == blinking_) return;
    blinking_ = v;
    // Turning blinking off restores the font colour at once. Turning it on changes nothing until
    // the next CM_BLINKSTATE arrives.
    if (!v) {
        blinkState_ = bsOff;
        currentColor_ = fontColor_;
        Repaint();
    }
}

void TRzLabel::SetBlinkColor(TColor v) {
    if (v == blinkColor_) return;
    blinkColor_ = v;
    Invalidate();
}

int TRzLabel::BlinkIntervalOff() const {
    // The intervals are stored in the object BlinkingControls returns, not in the label. Without
    // that object, 500 is reported and new values are dropped.
    return BlinkingControls() ? BlinkingControls()->IntervalOff : 500;
}
void TRzLabel::SetBlinkIntervalOff(int v) {
    // Narrowed to 16 bits: 70000 is stored as 4464 and -1 as 65535.
    if (BlinkingControls()) BlinkingControls()->IntervalOff = uint16_t(v);
}
int TRzLabel::BlinkIntervalOn() const {
    return BlinkingControls() ? BlinkingControls()->IntervalOn : 500;
}
void TRzLabel::SetBlinkIntervalOn(int v) {
    if (BlinkingControls()) BlinkingControls()->IntervalOn = uint16_t(v);
}

void TRzLabel::ApplyBlinkState(bool on) {
    blinkState_ = on ? bsOn : bsOff;
    // On means the blink colour; off means the font colour.
    currentColor_ = on ? blinkColor_ : fontColor_;
    Refresh();
}

void TRzLabel::Dispatch(TMessage& m) {
    if (m.Msg == CM_BLINKQUERY) {
        // Tells the blinking list whether this label is currently blinking.
        m.Result = blinking_ ? 1 : 0;
        return;
    }
    if (m.Msg == CM_BLINKSTATE) {
        // The list's "off" is this label's own "on" phase.
        if (blinking_) ApplyBlinkState(m.WParam != 0);
        // A label that is not blinking ignores the state but still answers the message.
        m.Result = 0;
        return;
    }
    TLabel::Dispatch(m);
}

// ---- change hooks -----------------------------------------------------------------------------

void TRzLabel::FontChanged() {
    TLabel::FontChanged();
    if (IsLoading()) return;
    // While blinking, currentColor_ belongs to the blink cycle, so neither stored colour follows
    // the font.
    if (!blinking_) fontColor_ = currentColor_ = Font()->Color();
    // A non-TrueType font cannot be rotated, so the angle drops to 0; rotation_ is left as it is.
    if (angle_ != 0 && !IsTrueTypeFont(*Font())) angle_ = 0;
    AdjustBounds();
}

void TRzLabel::TextChanged() {
    TLabel::TextChanged();
    AdjustBounds();
    Repaint();
}

void TRzLabel::ParentColorChanged() {
    // Suppresses the notice that SetParentColor raises in the constructor.
    if (initColor_) return;
    TLabel::ParentColorChanged();
}

void TRzLabel::MouseEnter() {
    if (flyByEnabled_) {
        // Keeps the colour that MouseLeave and SetFlyByEnabled(false) put back.
        origColor_ = Font()->Color();
        Font()->SetColor(flyByColor_);
    }
    TLabel::MouseEnter();
}

void TRzLabel::MouseLeave() {
    if (flyByEnabled_) Font()->SetColor(origColor_);
    TLabel::MouseLeave();
}

void TRzLabel::Notification(TComponent* component, TOperation operation) {
    TLabel::Notification(component, operation);
    // Drops the link when the controller is destroyed, so the label never calls a controller that
    // no longer exists.
    if (operation == opRemove && component == frameController_) frameController_ = nullptr;
}

void TRzLabel::ApplyFrameController() {
    TRzFrameController* fc = frameController_;
    // Nothing is applied while the controller's frame is hidden. Each setting is applied only when
    // its bit is set in notifications_.
    if (!fc || !fc->FrameVisible()) return;
    if (HasConnection(notifications_, fcpFrameStyle)) borderOuter_ = fc->FrameStyle();
    if (HasConnection(notifications_, fcpFrameSides)) borderSides_ = fc->FrameSides();
    if (HasConnection(notifications_, fcpFrameColor)) {
        flatColor_ = fc->FrameColor();
        // The controller's frame colour is used exactly, with no adjustment on top.
        flatColorAdjustment_ = 0;
    }
    if (HasConnection(notifications_, fcpColor)) SetColor(fc->Color());
    if (HasConnection(notifications_, fcpParentColor)) SetParentColor(fc->ParentColor());
    // Runs after colour and parent colour are applied, so the bevel colours come from the colour
    // the label finally has. Fields are written directly, so a single Invalidate covers every
    // change.
    if (HasConnection(notifications_, fcpColor)) {
        borderHighlight_ = LightenColor(Color(), 100);
        borderShadow_ = DarkenColor(Color(), 50);
    }
    Invalidate();
}

void TRzLabel::SetFrameController(TRzFrameController* v) {
    // Unlinks from the old controller and links to the new one, as LinkFrameController describes.
    LinkFrameController(this, frameController_, v);
}

// ---- settings ---------------------------------------------------------------------------------

#define RZ_SETTER(Name, Type, field, after) \
    void TRzLabel::Set##Name(Type v) {      \
        if (v == field) return;             \
        field = v;                          \
        after;                              \
    }
// Each setter ignores a value equal to the current one. Sizes and border styles refit the label;
// colours and text styles only repaint.
RZ_SETTER(BevelWidth, int, bevelWidth_, AdjustBounds())
RZ_SETTER(BorderInner, TFrameStyleEx, borderInner_, AdjustBounds())
RZ_SETTER(BorderOuter, TFrameStyleEx, borderOuter_, AdjustBounds())
RZ_SETTER(BorderSides, TSides, borderSides_, AdjustBounds())
RZ_SETTER(BorderWidth, int, borderWidth_, AdjustBounds())
RZ_SETTER(BorderColor, TColor, borderColor_, Invalidate())
RZ_SETTER(BorderHighlight, TColor, borderHighlight_, Invalidate())
RZ_SETTER(BorderShadow, TColor, borderShadow_, Invalidate())
RZ_SETTER(FlatColor, TColor, flatColor_, Invalidate())
RZ_SETTER(FlatColorAdjustment, int, flatColorAdjustment_, Invalidate())
RZ_SETTER(FlyByColor, TColor, flyByColor_, Invalidate())
RZ_SETTER(LightTextStyle, bool, lightTextStyle_, Invalidate())
RZ_SETTER(TextStyle, TTextStyle, textStyle_, Invalidate())
RZ_SETTER(HighlightColor, TColor, highlightColor_, Invalidate())
RZ_SETTER(ShadowColor, TColor, shadowColor_, Invalidate())
RZ_SETTER(ShadowDepth, int, shadowDepth_, Invalidate())
RZ_SETTER(TextMargin, int, textMargin_, Invalidate())
#undef RZ_SETTER

void TRzLabel::SetCondenseCaption(TRzCondenseCaption v) {
    if (v == condenseCaption_) return;
    condenseCaption_ = v;
    // A condensed caption turns auto-size off, after which AdjustBounds returns without resizing.
    if (v != ccNone) SetAutoSize(false);
    Invalidate();
}

void TRzLabel::SetFlyByEnabled(bool v) {
    if (v == flyByEnabled_) return;
    flyByEnabled_ = v;
    if (!v) Font()->SetColor(origColor_);
    Invalidate();
}

void TRzLabel::SetAutoSize(bool v) {
    // Turning auto-size on fits the label to its caption at once.
    TLabel::SetAutoSize(v);
    AdjustBounds();
}

// ---- geometry ---------------------------------------------------------------------------------

int TRzLabel::FrameWidth(TFrameStyleEx style) const { return BorderStyleWidth(style, bevelWidth_); }

void TRzLabel::ShrinkByBorders(TRect& r, bool includeBorderWidth) const {
    if (includeBorderWidth) InflateRect(r, -borderWidth_, -borderWidth_);
    r = ShrinkByBorderStyles(r, borderOuter_, borderInner_, borderSides_, bevelWidth_);
}

void TRzLabel::GrowForBorders(TRect& r) const {
    // Every frame layer is counted once per side that is present: a border on both left and right
    // adds the width twice to Right.
    int w = FrameWidth(borderOuter_) + borderWidth_ + FrameWidth(borderInner_);
    for (TSide s : {sdLeft, sdRight})
        if (HasSide(borderSides_, s)) r.Right += w;
    for (TSide s : {sdTop, sdBottom})
        if (HasSide(borderSides_, s)) r.Bottom += w;
    r.Right += 2 * textMargin_;
    r.Bottom += 2 * textMargin_;
    // The shadow adds its full depth only when the text is not rotated; flat rotation adds half
    // the depth below.
    if (rotation_ == roNone && textStyle_ == tsShadow) {
        r.Right += shadowDepth_;
        r.Bottom += shadowDepth_;
    }
    // At 0 and 180 degrees the unrotated box is kept.
    if (rotation_ == roFlat && angle_ != 0 && angle_ != 180) {
        if (textStyle_ == tsShadow) {
            r.Right += shadowDepth_ / 2;
            r.Bottom += shadowDepth_ / 2;
        }
        double W = r.Width(), H = r.Height();
        double d = (angle_ % 90) * kPi / 180;
        if (angle_ == 90 || angle_ == 270) d += kPi / 2;
        // Replaces the box with its rotated extent. For W=100, H=20 at 30 degrees: width 86.6+10
        // rounds to 97 and height 17.3+50 rounds to 67. At 90 degrees, d becomes pi/2 and the two
        // sides swap.
        r.Right = r.Left + Nearest(W * std::cos(d) + H * std::sin(d));
        r.Bottom = r.Top + Nearest(H * std::cos(d) + W * std::sin(d));
    }
}

unsigned TRzLabel::CondenseFlag() const {
    return condenseCaption_ == ccAtEnd        ? DT_END_ELLIPSIS
           : condenseCaption_ == ccWithinPath ? DT_PATH_ELLIPSIS
                                              : 0;
}

unsigned TRzLabel::TextFlags() const {
    unsigned flags = DT_EXPANDTABS;
    // Builds the DrawText flags for alignment, word wrap and the accelerator prefix; callers add
    // the condense flag on their own.
    flags |= Alignment() == taRightJustify ? DT_RIGHT : Alignment() == taCenter ? DT_CENTER : 0;
    if (WordWrap()) flags |= DT_WORDBREAK;
    if (!ShowAccelChar()) flags |= DT_NOPREFIX;
    return flags;
}

void TRzLabel::AdjustBounds() {
    // AdjustBounds does nothing without auto-size, while loading or while being destroyed.
    if (!AutoSize() || IsLoading() || IsDestroying()) return;
    TRect r = ClientRect();
    ShrinkByBorders(r, true);
    // The client area inside the borders, moved to the origin, gives DrawText the width to wrap
    // within. DT_CALCRECT then shrinks or grows the rectangle to fit the text.
    r = Rect(0, 0, std::max(0, r.Width()), std::max(0, r.Height()));
    TBitmap scratch(1, 1);
    TCanvas* c = scratch.Canvas();
    c->SetFont(*Font());
    // An empty caption is measured as one space, so the label keeps the height of one line.
    std::string text = Caption().empty() ? " " : Caption();
    unsigned flags = DT_CALCRECT | DT_EXPANDTABS | CondenseFlag();
    if (WordWrap()) flags |= DT_WORDBREAK;
    if (!ShowAccelChar()) flags |= DT_NOPREFIX;
    c->DrawText(text, r, flags);
    GrowForBorders(r);
    int x = Left();
    // A right-justified label keeps its right edge: with Left 10 and Width 100, a new width of 80
    // moves the label to x=30.
    if (Alignment() == taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

TPoint TRzLabel::RotationCenter() const {
    int b = borderWidth_, w = Width(), h = Height();
    // Flat rotation always pivots on the middle. A curve pivots on the chosen point, inset by the
    // border width.
    if (rotation_ == roFlat) return {w / 2, h / 2};
    switch (centerPoint_) {
        case cpUpperLeft:
            return {b, b};
        case cpUpperCenter:
            return {w / 2, b};
        case cpUpperRight:
            return {w - b, b};
        case cpLeftCenter:
            return {b, h / 2};
        case cpRightCenter:
            return {w - b, h / 2};
        case cpLowerLeft:
            return {b, h - b};
        case cpLowerCenter:
            return {w / 2, h - b};
        case cpLowerRight:
            return {w - b, h - b};
        default:
            return {w / 2, h / 2};
    }
}

TPoint TRzLabel::CurveRadii() const {
    // Radii of the arc that curved text follows, less twice the border width. With w=200, h=100,
    // border 5 and cpCenter, the radii are {90, 40}. A pivot on an edge's midpoint halves the span
    // along that edge.
    int a = 2 * borderWidth_, w = Width(), h = Height();
    switch (centerPoint_) {
        case cpUpperCenter:
        case cpLowerCenter:
            return {w / 2 - a, h - a};
        case cpLeftCenter:
        case cpRightCenter:
            return {w - a, h / 2 - a};
        case cpCenter:
            return {w / 2 - a, h / 2 - a};
        default:
            return {w - a, h - a};
    }
}

// ---- painting ---------------------------------------------------------------------------------

void TRzLabel::Paint() {
    TCanvas* c = Canvas();
    // Without a parent, the button face colour stands in as the parent colour.
    TColor parentColor = Parent() ? Parent()->Color() : clBtnFace;
    // Paints the frame and returns the area inside it.
    TRect r = PaintPanelBorders(c, Rect(0, 0, Width(), Height()), borderOuter_, borderInner_,
                                borderWidth_, borderSides_, bevelWidth_, borderColor_,
                                borderHighlight_, borderShadow_, flatColor_, flatColorAdjustment_,
                                Color(), parentColor, Transparent(), false);
    if (!Transparent()) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    // A clear brush keeps the text calls from filling boxes behind each glyph.
    c->Brush()->SetStyle(bsClear);
    if (rotation_ == roCurve) {
        DrawCurvedText(c);
    } else {
        DrawNormalText(c);
    }
}

void TRzLabel::LayoutTextRect(TCanvas* canvas, unsigned flags, TRect& r) const {
    // Measures the caption and moves the rectangle down to the layout. With height 40 and text 16,
    // the free space is 24: bottom layout moves down 24 and centre layout moves down 12.
    if (Layout() != tlTop) {
        TRect m = r;
        canvas->DrawText(Caption(), m, flags | CondenseFlag() | DT_CALCRECT);
        int free = r.Height() - m.Height();
        OffsetRect(r, 0, Layout() == tlBottom ? free : free / 2);
    }
    // The shadow copy is drawn shadowDepth further right and down, so right-aligned and
    // bottom-laid text is pulled back to keep that copy inside.
    if (textStyle_ == tsShadow) {
        if (flags & DT_RIGHT) OffsetRect(r, -shadowDepth_, 0);
        if (Layout() == tlBottom) OffsetRect(r, 0, -shadowDepth_);
    }
}

void TRzLabel::PaintStyleCopies(const std::function<void(int, int, TColor)>& pass,
                                int shadowDepth) const {
    // Draws only the decorative copies; each caller draws the main text afterwards so it lands on
    // top. lightTextStyle_ leaves out the dark copy.
    switch (textStyle_) {
        case tsRaised:
            if (!lightTextStyle_) pass(1, 1, shadowColor_);
            pass(-1, -1, highlightColor_);
            break;
        case tsRecessed:
            pass(1, 1, highlightColor_);
            if (!lightTextStyle_) pass(-1, -1, shadowColor_);
            break;
        case tsShadow:
            pass(shadowDepth, shadowDepth, shadowColor_);
            break;
        default:
            break;
    }
}

void TRzLabel::DrawNormalText(TCanvas* canvas) {
    TRect r = ClientRect();
    ShrinkByBorders(r, true);
    InflateRect(r, -textMargin_, -textMargin_);
    if (rotation_ == roFlat) {
        DrawFlatText(canvas, r);
        return;
    }
    unsigned flags = TextFlags() | CondenseFlag();
    auto pass = [&](int dx, int dy, TColor color) {
        TRect t = r;
        OffsetRect(t, dx, dy);
        LayoutTextRect(canvas, flags, t);
        canvas->Font()->SetColor(color);
        DrawCanvasText(canvas, Caption(), t, flags);
    };
    // A disabled label gets one grey pass and no style copies.
    if (!Enabled()) {
        pass(0, 0, clGrayText);
        return;
    }
    PaintStyleCopies(pass, shadowDepth_);
    pass(0, 0, currentColor_);
}

void TRzLabel::DrawFlatText(TCanvas* canvas, const TRect& r) {
    const std::string text = Caption();
    // With rotation the shadow is split: the copy goes e down and right, and the text e up and
    // left. A depth of 4 gives e=2, so the two stay 4 apart.
    int e = textStyle_ == tsShadow ? shadowDepth_ / 2 : 0;
    // A quarter of the text height is used to move the anchor sideways across the rotated line, so
    // the centred text sits on its baseline.
    double q = canvas->TextHeight("Pp") / 4.0;
    int wt = canvas->TextWidth(text) + e;
    int ht = canvas->TextHeight("Pp") + e;
    double t = angle_ * kPi / 180 + kPi / 2;
    TPoint c = RotationCenter();
    int x = c.x;
    int y = c.y;
    unsigned align = TA_BASELINE;
    TAlignment a = Alignment();
    // At 0 and at right angles the text is anchored to the rectangle's edges by alignment. Any
    // other angle is centred on the pivot.
    switch (angle_) {
        case 0:
            align = TA_TOP;
            if (a == taCenter) {
                align |= TA_CENTER;
            } else {
                x = a == taRightJustify ? r.Right - wt - e : r.Left + e;
            }
            y -= ht / 2;
            break;
        case 90:
            x -= Nearest(std::cos(t) * q);
            y = a == taCenter         ? r.Bottom - (r.Bottom - wt) / 2
                : a == taRightJustify ? r.Top + wt + e
                                      : r.Bottom - e;
            break;
        case 180:
            x = a == taCenter         ? r.Right - (r.Right - wt) / 2
                : a == taRightJustify ? r.Left + wt
                                      : r.Right - e;
            y -= ht / 4;
            break;
        case 270:
            x -= Nearest(std::cos(t) * q);
            y = a == taCenter         ? (r.Bottom - wt) / 2
                : a == taRightJustify ? r.Bottom - wt - e
                                      : r.Top + e;
            break;
        default:
            x -= Nearest(std::cos(t) * q);
            y += Nearest(std::sin(t) * q);
            align |= TA_CENTER;
            break;
    }
    // The rotated font and the alignment are set only for this paint; the last two lines restore
    // both.
    canvas->SetFont(CreateRotatedFont(*Font(), angle_));
    canvas->SetTextAlign(align);
    auto pass = [&](int dx, int dy, TColor color) {
        TRect t2 = r;
        OffsetRect(t2, dx, dy);
        canvas->Font()->SetColor(color);
        // Clipped output that keeps the text alignment and the font's rotation.
        canvas->SaveDC();
        canvas->IntersectClipRect(t2);
        canvas->TextOut(x + dx, y + dy, text);
        canvas->RestoreDC();
    };
    if (!Enabled()) {
        pass(0, 0, clGrayText);
    } else {
        PaintStyleCopies(pass, e);
        pass(-e, -e, currentColor_);
    }
    canvas->SetTextAlign(TA_LEFT | TA_TOP);
    canvas->SetFont(*Font());
}

void TRzLabel::DrawCurvedText(TCanvas* canvas) {
    const std::string text = Caption();
    if (text.empty()) return;
    TPoint p = RotationCenter();
    TPoint radii = CurveRadii();
    // Without a positive horizontal radius nothing is drawn; that radius is also the divisor in
    // the step below.
    if (radii.x <= 0) return;
    canvas->SetTextAlign(TA_CENTER | TA_BASELINE);
    double a = angle_ * kPi / 180;
    for (char ch : text) {
        // Restored for each character because the rotated font set below replaces it.
        canvas->SetFont(*Font());
        int h = canvas->TextHeight("Yy");
        // Places the character on an ellipse around the pivot, pulled in by one line height so the
        // glyph stays inside.
        int x = p.x - Nearest((radii.x - h) * std::sin(a));
        int y = p.y - Nearest((radii.y - h) * std::cos(a));
        canvas->SetFont(CreateRotatedFont(*Font(), 0));
        // The orientation is in tenths of a degree: a radians times 1800/pi.
        canvas->Font()->SetOrientation(Nearest(a * 1800 / kPi));
        std::string s(1, ch);
        auto pass = [&](int dx, int dy, TColor color) {
            canvas->Font()->SetColor(color);
            canvas->TextOut(x + dx, y + dy, s);
        };
        PaintStyleCopies(pass, shadowDepth_);
        TColor color = currentColor_;
        // Unlike the other painters, a disabled curve still draws the style copies and then
        // embosses the main text.
        if (!Enabled()) {
            // Embossed: a light copy below right, then the shadow colour.
            pass(1, 1, clBtnHighlight);
            color = clBtnShadow;
        }
        pass(0, 0, color);
        // Moves clockwise by one "w" width plus 2 pixels along the arc. For width 8 and radius 90
        // that is 10/90, about 0.11 radian per character.
        a -= (canvas->TextWidth("w") + 2) / double(radii.x);
    }
    canvas->SetTextAlign(TA_LEFT | TA_TOP);
    canvas->SetFont(*Font());
}

// ---- property table ---------------------------------------------------------------------------

const TClassInfo& TRzLabel::StaticClassInfo() {
    using L = TRzLabel;
    // Built once. Each entry names a streamed property with its getter, setter and default value.
    static const TClassInfo info =
        TClassBuilder<L>("TRzLabel")
            .Inherit<TLabel>(TLabel::StaticClassInfo())
            .Creatable()
            .Bool("AutoSize", &L::AutoSize, &L::SetAutoSize, true)
            .Int("Angle", &L::Angle, &L::SetAngle, 0)
            .Bool("Blinking", &L::Blinking, &L::SetBlinking, false)
            .Color("BlinkColor", &L::BlinkColor, &L::SetBlinkColor, clHighlight)
            .Int("BlinkIntervalOff", &L::BlinkIntervalOff, &L::SetBlinkIntervalOff, 500)
            .Int("BlinkIntervalOn", &L::BlinkIntervalOn, &L::SetBlinkIntervalOn, 500)
            .Int("BevelWidth", &L::BevelWidth, &L::SetBevelWidth, 1)
            .Enum("BorderInner", &L::BorderInner, &L::SetBorderInner, FrameStyleNames(), fsNone)
            .Enum("BorderOuter", &L::BorderOuter, &L::SetBorderOuter, FrameStyleNames(), fsNone)
            .Set("BorderSides", &L::BorderSides, &L::SetBorderSides, SideNames(), sdAllSides)
            .Int("BorderWidth", &L::BorderWidth, &L::SetBorderWidth, 0)
            .Color("BorderColor", &L::BorderColor, &L::SetBorderColor, clBtnFace)
            .Color("BorderHighlight", &L::BorderHighlight, &L::SetBorderHighlight, clBtnHighlight)
            .Color("BorderShadow", &L::BorderShadow, &L::SetBorderShadow, clBtnShadow)
            .Enum("CondenseCaption", &L::CondenseCaption, &L::SetCondenseCaption,
                  CondenseCaptionNames(), ccNone)
            .Color("FlatColor", &L::FlatColor, &L::SetFlatColor, clBtnShadow)
            .Int("FlatColorAdjustment", &L::FlatColorAdjustment, &L::SetFlatColorAdjustment, 30)
            .Reference(
                "FrameController", &L::FrameController,
                [](L& l, TComponent* c) {
                    // A component that is not a frame controller is passed on as null.
                    l.SetFrameController(dynamic_cast<TRzFrameController*>(c));
                },
                TRzFrameController::StaticClassInfo())
            .Set("FrameControllerNotifications", &L::FrameControllerNotifications,
                 &L::SetFrameControllerNotifications, FrameControllerNotificationNames(),
                 fcpAllConnections)
            .Enum("CenterPoint", &L::CenterPoint, &L::SetCenterPoint, CenterPointNames(), cpCenter)
            .Color("FlyByColor", &L::FlyByColor, &L::SetFlyByColor, clHighlight)
            .Bool("FlyByEnabled", &L::FlyByEnabled, &L::SetFlyByEnabled, false)
            .Bool("LightTextStyle", &L::LightTextStyle, &L::SetLightTextStyle, false)
            .Enum("Rotation", &L::Rotation, &L::SetRotation, RotationNames(), roNone)
            .Color("HighlightColor", &L::HighlightColor, &L::SetHighlightColor, clBtnHighlight)
            .Color("ShadowColor", &L::ShadowColor, &L::SetShadowColor, clBtnShadow)
            .Int("ShadowDepth", &L::ShadowDepth, &L::SetShadowDepth, 2)
            .Int("TextMargin", &L::TextMargin, &L::SetTextMargin, 0)
            .Enum("TextStyle", &L::TextStyle, &L::SetTextStyle, TextStyleNames(), tsNormal)
            // Read from older descriptions and dropped.
            .Set(
                "FrameSides", [](L&) { return 0; }, [](L&, int64_t) {}, SideNames())
            .NotStored()
            .Build();
    return info;
}
const TClassInfo& TRzLabel::ClassInfo() const { return StaticClassInfo(); }
