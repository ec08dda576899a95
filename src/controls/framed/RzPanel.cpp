/*
 * Implements the framed panel and group box, the dock manager that draws grabbers for a docking
 * panel, and the property tables that make both controls streamable. TRzCustomPanel setters store
 * a value only when it differs. Colour-type changes then just repaint, while border shape or width
 * changes also realign the children, because ClientRect, AdjustClientRect and AlignControls all
 * take the frame off through ShrinkByBorders. Paint runs in a fixed order: borders, then client
 * fill, grid, caption, and finally the OnPaint handler. Disabling the panel records each child's
 * enabled state so that enabling it again restores that state. TRzCustomGroupBox keeps a caption
 * font that follows the control font until it is changed on its own, reserves header space in the
 * client rect for each group style, and draws its own frame unless the style is gsCustom.
 */
#include "controls/framed/RzPanel.h"

#include <algorithm>

#include "controls/framed/RzGrafx.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"

// Each table is built once on first call as a function-local static and returned by reference
// afterwards.
const TEnumNames& VisualStyleNames() {
    static const TEnumNames n = {
        {"vsClassic", vsClassic}, {"vsWinXP", vsWinXP}, {"vsGradient", vsGradient}};
    return n;
}
const TEnumNames& GridStyleNames() {
    static const TEnumNames n = {
        {"gsDots", gsDots}, {"gsDottedLines", gsDottedLines}, {"gsSolidLines", gsSolidLines}};
    return n;
}
const TEnumNames& GroupBoxStyleNames() {
    static const TEnumNames n = {{"gsStandard", gsStandard}, {"gsCustom", gsCustom},
                                 {"gsTopLine", gsTopLine},   {"gsFlat", gsFlat},
                                 {"gsBanner", gsBanner},     {"gsUnderline", gsUnderline}};
    return n;
}

// ---- dock manager -------------------------------------------------------------------------

TRzPanelDockManager::TRzPanelDockManager(TRzCustomPanel* panel) : panel_(panel) {
    // One font is used for the grabber caption and a separate one for the close glyph; both start
    // at size 8.
    font_.SetName("Verdana");
    font_.SetSize(8);
    closeFont_.SetName("Marlett");
    closeFont_.SetSize(8);
}

TRzPanelDockManager::~TRzPanelDockManager() = default;

// A panel aligned to the top or bottom gets its grabber strip down the left side; any other
// alignment puts the strip across the top.
static bool GrabberOnLeft(const TRzCustomPanel* panel) {
    return panel->Align() == alTop || panel->Align() == alBottom;
}

// Reserves the same kGrabberSize strip, on the same side, that PaintDockFrame draws into, so a
// docked client never covers its grabber.
void TRzPanelDockManager::AdjustDockRect(TControl*, TRect& r) const {
    if (GrabberOnLeft(panel_))
        r.Left += kGrabberSize;
    else
        r.Top += kGrabberSize;
}

// Called from Dispatch for every message before normal handling; two message ids cause the whole
// panel to repaint.
void TRzPanelDockManager::SiteMessage(uint32_t msg) {
    if (msg == 0x111 || msg == 0x21) panel_->Invalidate();
}

// With ShowDockClientCaptions off, only a button-face frame is drawn. Otherwise the caption
// colours follow focus. A top grabber draws the caption 2 px in from the left and the close glyph
// in a 13x11 box ending 2 px from the right edge. A left grabber draws the caption with a font
// rotated by 90 and baseline alignment, starting at the strip's bottom so it reads upward. The old
// text alignment is put back before the glyph is drawn.
void TRzPanelDockManager::PaintDockFrame(TCanvas* canvas, TControl* control, const TRect& r) {
    if (!panel_->ShowDockClientCaptions()) {
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FrameRect(r);
        return;
    }
    std::string text = control ? control->Caption() : std::string();
    canvas->SetFont(font_);
    auto* win = dynamic_cast<TWinControl*>(control);
    // A control that is not a window control cannot report focus, so it is always drawn with the
    // active caption colours.
    bool active = !win || win->Focused();
    canvas->Brush()->SetColor(active ? clActiveCaption : clInactiveCaption);
    canvas->Font()->SetColor(active ? clCaptionText : clInactiveCaptionText);
    if (!GrabberOnLeft(panel_)) {
        TRect g = Rect(r.Left, r.Top, r.Right, r.Top + kGrabberSize);
        canvas->TextRect(g, g.Left + 2, g.Top, text);
        canvas->Font()->SetName(closeFont_.Name());
        TRect c = Rect(r.Right - 15, r.Top + 1, r.Right - 2, r.Top + 12);
        canvas->TextRect(c, c.Left, c.Top, "r");
    } else {
        TRect g = Rect(r.Left, r.Top, r.Left + kGrabberSize, r.Bottom);
        unsigned old = canvas->TextAlign();
        canvas->SetTextAlign(TA_BASELINE);
        canvas->SetFont(CreateRotatedFont(font_, 90));
        canvas->Font()->SetColor(clCaptionText);
        canvas->TextRect(g, g.Right - 2, g.Bottom - 3, text);
        canvas->SetTextAlign(old);
        canvas->SetFont(closeFont_);
        TRect c = Rect(r.Left + 1, r.Top + 1, r.Left + 12, r.Top + 12);
        canvas->TextRect(c, c.Left, c.Top, "r");
    }
}

// ---- TRzCustomPanel -----------------------------------------------------------------------

TRzCustomPanel::TRzCustomPanel(TComponent* owner)
    : TCustomControl(owner), enabledList_(std::make_unique<TStringList>()) {
    InitFramedControls();
    // Panels hold child controls and paint their whole area, so csOpaque is set; csSetCaption and
    // csParentBackground are removed.
    controlStyle_ =
        (controlStyle_ | csAcceptsControls | csOpaque) & ~(csSetCaption | csParentBackground);
    // Default size is 185 by 41 pixels.
    SetBounds(0, 0, 185, 41);
}

TRzCustomPanel::~TRzCustomPanel() {
    // Unregisters from the controller. Notification nulls the pointer if the controller goes
    // first, so no call is made on a freed controller.
    if (frameController_) frameController_->RemoveControl(this);
}

// Realign comes before Invalidate so the children are already at their new positions when the
// panel repaints.
void TRzCustomPanel::ChangedRealign() {
    Realign();
    Invalidate();
}

// Equal values return early with no repaint. after is Changed for colour and layout flags, and
// ChangedRealign for anything that changes the frame thickness and so the client rect.
#define RZ_PANEL_SETTER(Name, Type, field, after) \
    void TRzCustomPanel::Set##Name(Type v) {      \
        if (v == field) return;                   \
        field = v;                                \
        after();                                  \
    }

RZ_PANEL_SETTER(AlignmentVertical, TAlignmentVertical, alignmentVertical_, Changed)
RZ_PANEL_SETTER(BorderColor, TColor, borderColor_, Changed)
RZ_PANEL_SETTER(BorderInner, TFrameStyleEx, borderInner_, ChangedRealign)
RZ_PANEL_SETTER(BorderOuter, TFrameStyleEx, borderOuter_, ChangedRealign)
RZ_PANEL_SETTER(BorderSides, TSides, borderSides_, ChangedRealign)
RZ_PANEL_SETTER(BorderHighlight, TColor, borderHighlight_, Changed)
RZ_PANEL_SETTER(BorderShadow, TColor, borderShadow_, Changed)
RZ_PANEL_SETTER(FlatColor, TColor, flatColor_, Changed)
RZ_PANEL_SETTER(FlatColorAdjustment, int, flatColorAdjustment_, Changed)
RZ_PANEL_SETTER(GradientColorStyle, TRzGradientColorStyle, gradientColorStyle_, Changed)
RZ_PANEL_SETTER(GridColor, TColor, gridColor_, Changed)
RZ_PANEL_SETTER(GridStyle, TRzGridStyle, gridStyle_, Changed)
RZ_PANEL_SETTER(PaintClientArea, bool, paintClientArea_, Changed)
RZ_PANEL_SETTER(ShowGrid, bool, showGrid_, Changed)
RZ_PANEL_SETTER(TextMargin, int, textMargin_, Changed)
RZ_PANEL_SETTER(TextMarginVertical, int, textMarginVertical_, Changed)
RZ_PANEL_SETTER(WordWrap, bool, wordWrap_, Changed)
RZ_PANEL_SETTER(VisualStyle, TRzVisualStyle, visualStyle_, Changed)
RZ_PANEL_SETTER(Alignment, TAlignment, alignment_, Changed)
RZ_PANEL_SETTER(BevelWidth, int, bevelWidth_, ChangedRealign)
RZ_PANEL_SETTER(BorderWidth, int, borderWidth_, ChangedRealign)
#undef RZ_PANEL_SETTER

void TRzCustomPanel::SetShowDockClientCaptions(bool v) {
    if (v == showDockClientCaptions_) return;
    showDockClientCaptions_ = v;
    Invalidate();
}

// The size is stored as uint16_t and compared after the cast. Setting 65544 while the size is 8
// therefore does nothing (65544 minus 65536 is 8), and setting -1 stores 65535.
void TRzCustomPanel::SetGridXSize(int v) {
    if (uint16_t(v) == gridXSize_) return;
    gridXSize_ = uint16_t(v);
    Invalidate();
}
void TRzCustomPanel::SetGridYSize(int v) {
    if (uint16_t(v) == gridYSize_) return;
    gridYSize_ = uint16_t(v);
    Invalidate();
}

// Transparent children show the panel's background through them, so they are invalidated along
// with the panel whenever the gradient changes.
void TRzCustomPanel::SetGradientColorStart(TColor v) {
    if (v == gradientColorStart_) return;
    gradientColorStart_ = v;
    Invalidate();
    InvalidateTransparentChildren(this);
}
void TRzCustomPanel::SetGradientColorStop(TColor v) {
    if (v == gradientColorStop_) return;
    gradientColorStop_ = v;
    Invalidate();
    InvalidateTransparentChildren(this);
}
void TRzCustomPanel::SetGradientDirection(TGradientDirection v) {
    if (v == gradientDirection_) return;
    gradientDirection_ = v;
    Invalidate();
    InvalidateTransparentChildren(this);
}

// A transparent panel drops csOpaque so what lies behind it is painted first. Each direct child is
// repainted too, since its background may come from the panel.
void TRzCustomPanel::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    if (v)
        controlStyle_ &= ~csOpaque;
    else
        controlStyle_ |= csOpaque;
    Invalidate();
    for (TControl* c : ControlList()) c->Invalidate();
}

// ClientRect and AdjustClientRect take the frame off at different stages depending on dockSite_,
// so switching it realigns the children. A manager is created only when turning the flag on.
void TRzCustomPanel::SetDockSite(bool v) {
    if (v == dockSite_) return;
    dockSite_ = v;
    if (v) CreateDockManager();
    ChangedRealign();
}

// Enabling only creates a manager if the panel is already a dock site; disabling leaves any
// existing manager in place.
void TRzCustomPanel::SetUseDockManager(bool v) {
    useDockManager_ = v;
    if (v && dockSite_) CreateDockManager();
}

// Creates the manager at most once, and only when dockSite_ and useDockManager_ are both true.
// Whenever a manager exists, double buffering is forced on. Returns null if there is no manager.
TRzPanelDockManager* TRzCustomPanel::CreateDockManager() {
    if (!dockManager_ && dockSite_ && useDockManager_)
        dockManager_ = std::make_unique<TRzPanelDockManager>(this);
    if (dockManager_) doubleBuffered_ = true;
    return dockManager_.get();
}

void TRzCustomPanel::SetFrameController(TRzFrameController* v) {
    LinkFrameController(this, frameController_, v);
}

void TRzCustomPanel::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    // Clearing the pointer here is what keeps the destructor and ApplyFrameController from using a
    // controller that has been removed.
    if (operation == opRemove && component == frameController_) frameController_ = nullptr;
}

// Does nothing without a controller or while its frame is hidden. Each property is copied only if
// its notification bit is set. Frame fields are written directly, bypassing setters, so nothing is
// realigned and one Invalidate ends the call. A controller frame colour comes with adjustment 0.
void TRzCustomPanel::ApplyFrameController() {
    if (!frameController_ || !frameController_->FrameVisible()) return;
    auto has = [this](TRzFrameControllerProperty p) { return HasConnection(notifications_, p); };
    if (has(fcpFrameStyle)) borderOuter_ = frameController_->FrameStyle();
    if (has(fcpFrameSides)) borderSides_ = frameController_->FrameSides();
    if (has(fcpFrameColor)) {
        flatColor_ = frameController_->FrameColor();
        flatColorAdjustment_ = 0;
    }
    if (has(fcpColor)) SetColor(frameController_->Color());
    if (has(fcpParentColor)) SetParentColor(frameController_->ParentColor());
    // Checked a second time so the highlight and shadow are derived after SetColor and
    // SetParentColor have run, from the colour the panel actually ends up with: lightened by 100
    // and darkened by 50.
    if (has(fcpColor)) {
        borderHighlight_ = LightenColor(Color(), 100);
        borderShadow_ = DarkenColor(Color(), 50);
    }
    Invalidate();
}

// The plain border width comes off all four sides first, then the outer and inner frame styles on
// the chosen sides.
TRect TRzCustomPanel::ShrinkByBorders(TRect r, bool includeBorderWidth) const {
    if (includeBorderWidth) InflateRect(r, -borderWidth_, -borderWidth_);
    return ShrinkByBorderStyles(r, borderOuter_, borderInner_, borderSides_, bevelWidth_);
}

// A normal panel takes its frames off here, and a dock site takes them off in AdjustClientRect.
// AlignRect therefore loses the border width and the frames exactly once in either case.
TRect TRzCustomPanel::ClientRect() const {
    TRect r = Rect(0, 0, Width(), Height());
    if (!dockSite_) r = ShrinkByBorders(r, false);
    return r;
}

// Runs on every call to AlignRect and AlignControls, so the border width inset is applied to the
// rect the children are laid out in.
void TRzCustomPanel::AdjustClientRect(TRect& r) const {
    // The framework panel removes its border width (its own bevels are off).
    InflateRect(r, -borderWidth_, -borderWidth_);
    if (dockSite_) r = ShrinkByBorders(r, false);
}

TRect TRzCustomPanel::AlignRect() const {
    TRect r = ClientRect();
    AdjustClientRect(r);
    return r;
}

// The rect is narrowed before the base class lays the children out in it.
void TRzCustomPanel::AlignControls(TRect& rect) {
    AdjustClientRect(rect);
    TCustomControl::AlignControls(rect);
}

// Keeps the anchored edge fixed. For a bottom-aligned panel with Top 100 and Height 41 resized to
// 60, top becomes 81 and the bottom edge stays at 141. A right-aligned panel's left edge is
// adjusted the same way.
void TRzCustomPanel::SetBounds(int left, int top, int width, int height) {
    if (Align() == alBottom && height != Height()) top = Top() + Height() - height;
    if (Align() == alRight && width != Width()) left = Left() + Width() - width;
    if (width != Width() || height != Height()) {
        // Measured on the old size, before it changes: the frames that move are the ones
        // drawn there now.
        bool whole = false;
        std::vector<TRect> strips = ResizeRepaintStrips(width, height, whole);
        if (whole)
            Invalidate();
        else
            for (const TRect& strip : strips) InvalidateRect(strip);
    }
    TCustomControl::SetBounds(left, top, width, height);
}

// A caption, or FullRepaint, forces a repaint of the whole old rect, because the caption's
// position depends on the size. Otherwise only the strips holding the right and bottom frames are
// returned: from the inner edge minus the repaint margin out to the old outer edge, across the
// full old extent.
std::vector<TRect> TRzCustomPanel::ResizeRepaintStrips(int newWidth, int newHeight,
                                                       bool& whole) const {
    whole = fullRepaint_ || !Caption().empty();
    TRect r = Rect(0, 0, Width(), Height());
    if (whole) return {r};
    TRect in = ShrinkByBorders(r, true);
    TPoint m = GetResizeRepaintMargin();
    std::vector<TRect> strips;
    if (newWidth != Width()) strips.push_back(Rect(in.Right - m.x, 0, r.Right, r.Bottom));
    if (newHeight != Height()) strips.push_back(Rect(0, in.Bottom - m.y, r.Right, r.Bottom));
    return strips;
}

// gcsCustom uses the panel's own start and stop colours; any other style takes both colours from
// its scheme.
void TRzCustomPanel::GetGradientColors(TColor& start, TColor& stop) const {
    if (gradientColorStyle_ == gcsCustom) {
        start = gradientColorStart_;
        stop = gradientColorStop_;
    } else {
        SchemeGradientColors(gradientColorStyle_, start, stop);
    }
}

// Only a gradient-style panel with a non-custom scheme takes the frame colour from the scheme,
// with adjustment 0; every other case uses FlatColor and FlatColorAdjustment.
void TRzCustomPanel::GetFrameFlatColor(TColor& color, int& adjustment) const {
    if (visualStyle_ != vsGradient || gradientColorStyle_ == gcsCustom) {
        color = flatColor_;
        adjustment = flatColorAdjustment_;
    } else {
        color = SchemeFrameColor(gradientColorStyle_);
        adjustment = 0;
    }
}

void TRzCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = GetPaintRect();
    TColor fc;
    int fa;
    GetFrameFlatColor(fc, fa);
    // Without a parent, button face stands in as the colour behind the panel.
    TColor parentColor = Parent() ? Parent()->Color() : clBtnFace;
    // Returns the rect left inside the borders; the grid and caption are drawn inside it.
    r = PaintPanelBorders(c, r, borderOuter_, borderInner_, borderWidth_, borderSides_, bevelWidth_,
                          borderColor_, borderHighlight_, borderShadow_, fc, fa, Color(),
                          parentColor, transparent_, false);
    if (!transparent_ && paintClientArea_) {
        // A rounded flat frame is in play when it is the only frame (no inner style, no border
        // width) or when it is the inner frame.
        bool rounded =
            (borderOuter_ == fsFlatRounded && borderInner_ == fsNone && borderWidth_ == 0) ||
            borderInner_ == fsFlatRounded;
        // The fill grows one pixel into the frame on each bordered side. Each corner where two
        // bordered sides meet then gets one pixel in the frame colour.
        TRect f = r;
        if (rounded) {
            if (HasSide(borderSides_, sdLeft)) --f.Left;
            if (HasSide(borderSides_, sdTop)) --f.Top;
            if (HasSide(borderSides_, sdRight)) ++f.Right;
            if (HasSide(borderSides_, sdBottom)) ++f.Bottom;
        }
        if (visualStyle_ == vsGradient) {
            TColor s, e;
            GetGradientColors(s, e);
            PaintGradientRect(c, f, gradientDirection_, s, e, 1);
        } else {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(Color());
            c->FillRect(f);
        }
        if (rounded) {
            TColor corner = ShiftColorLightness(fc, fa);
            bool l = HasSide(borderSides_, sdLeft), t = HasSide(borderSides_, sdTop);
            bool rt = HasSide(borderSides_, sdRight), b = HasSide(borderSides_, sdBottom);
            if (l && t) c->SetPixels(f.Left, f.Top, ColorToRGB(corner));
            if (t && rt) c->SetPixels(f.Right - 1, f.Top, ColorToRGB(corner));
            if (rt && b) c->SetPixels(f.Right - 1, f.Bottom - 1, ColorToRGB(corner));
            if (b && l) c->SetPixels(f.Left, f.Bottom - 1, ColorToRGB(corner));
        }
    }
    // Grid and caption come after the fill so they sit on top of it, and OnPaint runs last so a
    // handler can draw over everything.
    if (showGrid_) DrawGridLines(r);
    c->Brush()->SetStyle(bsClear);
    DrawCaptionText(r);
    c->Brush()->SetStyle(bsSolid);
    if (OnPaint) OnPaint(this);
}

// The caption is measured on a copy of the rect with DT_CALCRECT, and the height is then used to
// place the text. For a rect from 0 to 41 with height 13, avCenter gives Top 14 and Bottom 27, and
// avBottom gives Top 27.
void TRzCustomPanel::DrawCaptionText(TRect r) {
    if (Caption().empty()) return;
    TCanvas* c = Canvas();
    c->SetFont(*Font());
    TRect t = r;
    InflateRect(t, -textMargin_, -textMarginVertical_);
    unsigned flags = alignment_ == taLeftJustify    ? DT_LEFT
                     : alignment_ == taRightJustify ? DT_RIGHT
                                                    : DT_CENTER;
    if (wordWrap_) flags |= DT_WORDBREAK;
    flags |= DT_EXPANDTABS | DT_VCENTER;
    TRect m = t;
    int h = c->DrawText(Caption(), m, flags | DT_CALCRECT);
    switch (alignmentVertical_) {
        case avTop:
            t.Bottom = std::min(t.Bottom, t.Top + h);
            break;
        case avCenter:
            t.Top = (t.Top + t.Bottom - h) / 2;
            t.Bottom = std::min(t.Bottom, t.Top + h);
            break;
        case avBottom:
            t.Top = std::max(t.Top, t.Bottom - h - 1);
            break;
    }
    c->Brush()->SetStyle(bsClear);
    // A disabled panel draws its caption in gray text, whatever the font colour is.
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    c->DrawText(Caption(), t, flags);
}

// A size of 0 gives no lines and avoids dividing by zero. Lines sit at Left plus i times the size
// minus 1. With width 100 and size 8, twelve columns are drawn at offsets 7, 15, and so on up to
// 95.
void TRzCustomPanel::DrawGridLines(const TRect& r) {
    TCanvas* c = Canvas();
    int nx = gridXSize_ ? r.Width() / gridXSize_ : 0;
    int ny = gridYSize_ ? r.Height() / gridYSize_ : 0;
    c->Pen()->SetColor(gridColor_);
    c->Pen()->SetStyle(psSolid);
    TColor g = ColorToRGB(gridColor_);
    auto colX = [&](int i) { return r.Left + i * gridXSize_ - 1; };
    auto rowY = [&](int j) { return r.Top + j * gridYSize_ - 1; };
    switch (gridStyle_) {
        case gsDots:
            for (int i = 1; i <= nx; ++i)
                for (int j = 1; j <= ny; ++j) c->SetPixels(colX(i), rowY(j), g);
            break;
        case gsSolidLines:
            for (int i = 1; i <= nx; ++i) {
                c->MoveTo(colX(i), r.Top);
                c->LineTo(colX(i), r.Bottom);
            }
            for (int j = 1; j <= ny; ++j) {
                c->MoveTo(r.Left, rowY(j));
                c->LineTo(r.Right, rowY(j));
            }
            break;
        case gsDottedLines:
            for (int i = 1; i <= nx; ++i)
                for (int y = r.Top + 1; y < r.Bottom; y += 2) c->SetPixels(colX(i), y, g);
            for (int j = 1; j <= ny; ++j)
                for (int x = r.Left + 1; x < r.Right; x += 2) c->SetPixels(x, rowY(j), g);
            break;
    }
}

// Disabling records each child as "1" or "0" and then disables them all. Enabling turns on every
// child recorded as "1" and any child not in the list, so a child that was disabled before the
// panel was stays disabled.
void TRzCustomPanel::EnabledChanged() {
    TCustomControl::EnabledChanged();
    Repaint();
    if (!Enabled()) {
        enabledList_->Clear();
        for (TControl* ch : ControlList()) {
            enabledList_->AddObject(ch->Enabled() ? "1" : "0", ch);
            ch->SetEnabled(false);
        }
    } else {
        for (TControl* ch : ControlList()) {
            int i = enabledList_->IndexOfObject(ch);
            if (i < 0 || enabledList_->Get(i) == "1") ch->SetEnabled(true);
        }
    }
}

void TRzCustomPanel::Dispatch(TMessage& m) {
    if (dockManager_) dockManager_->SiteMessage(m.Msg);
    // Mouse-enter messages are dropped at design time. The dock manager still sees them because it
    // runs first.
    if (m.Msg == CM_MOUSEENTER && (ComponentState() & csDesigning)) return;
    TCustomControl::Dispatch(m);
}

// ---- TRzCustomGroupBox --------------------------------------------------------------------

TRzCustomGroupBox::TRzCustomGroupBox(TComponent* owner) : TRzCustomPanel(owner) {
    // Group boxes default to no outer or inner frame, a top-left caption and a height of 105.
    controlStyle_ |= csSetCaption | csDoubleClicks;
    SetBorderOuter(fsNone);
    SetBorderInner(fsNone);
    SetAlignment(taLeftJustify);
    SetAlignmentVertical(avTop);
    SetHeight(105);
    // The caption font starts as a copy of the control font. Its change handler marks it as
    // changed on its own only for changes that do not come from the sync in FontChanged, which
    // sets syncingCaptionFont_ around the copy.
    captionFont_.Assign(*Font());
    captionFontChanged_ = false;
    captionFont_.OnChange = [this] {
        if (syncingCaptionFont_) return;
        captionFontChanged_ = true;
        Invalidate();
    };
}

// Detaches the handler, which captures this, so no font change during destruction can run it.
TRzCustomGroupBox::~TRzCustomGroupBox() { captionFont_.OnChange = nullptr; }

void TRzCustomGroupBox::SetGroupStyle(TRzGroupBoxStyle v) {
    if (v == groupStyle_) return;
    groupStyle_ = v;
    ChangedRealign();
}

void TRzCustomGroupBox::SetBannerHeight(int v) {
    if (v == bannerHeight_) return;
    bannerHeight_ = v;
    ChangedRealign();
}

// The caption font follows the control font only until it has been changed on its own; after that
// it keeps its own settings.
void TRzCustomGroupBox::FontChanged() {
    TRzCustomPanel::FontChanged();
    if (!captionFontChanged_) {
        syncingCaptionFont_ = true;
        captionFont_.Assign(*Font());
        syncingCaptionFont_ = false;
    }
    Invalidate();
}

// Only a caption font that is independent of the control font needs scaling, since a following one
// is re-copied in FontChanged. The result rounds to nearest: size 9 with m 144 and d 96 gives
// (1296 + 48) / 96 = 14.
void TRzCustomGroupBox::ChangeScale(int m, int d) {
    if (!captionFontChanged_ || d == 0) return;
    syncingCaptionFont_ = true;
    captionFont_.SetSize(int((int64_t(captionFont_.Size()) * m + d / 2) / d));
    syncingCaptionFont_ = false;
}

// Measures the control font, not the caption font, on a scratch 1x1 bitmap.
void TRzCustomGroupBox::AdjustClientRect(TRect& r) const {
    TRzCustomPanel::AdjustClientRect(r);
    TBitmap probe(1, 1);
    probe.Canvas()->SetFont(*Font());
    int h = probe.Canvas()->TextHeight("Yy");
    switch (groupStyle_) {
        case gsCustom:
            if (!Caption().empty()) r.Top += h;
            InflateRect(r, -2, -2);
            break;
        case gsTopLine:
            r.Top += h;
            break;
        case gsBanner:
            r.Top += bannerHeight_ ? bannerHeight_ : h + 8;
            break;
        case gsUnderline:
            r.Top += h + 4;
            break;
        case gsStandard:
        // For text height 13 and BorderWidth 0, a is 5 and the top moves down by 13; with
        // BorderWidth 8, a is below it and the top moves by 5. The sides then come in by 2 for
        // gsStandard and by 1 for gsFlat.
        case gsFlat: {
            int a = h / 2 - 1;
            r.Top += a < BorderWidth() ? a : h - BorderWidth();
            InflateRect(r, groupStyle_ == gsStandard ? -2 : -1,
                        groupStyle_ == gsStandard ? -2 : -1);
            break;
        }
    }
}

// Only gsCustom paints through the panel's border code, so no other group style takes controller
// settings.
void TRzCustomGroupBox::ApplyFrameController() {
    if (groupStyle_ == gsCustom) TRzCustomPanel::ApplyFrameController();
}

// A matching accelerator focuses the first control in tab order that can take focus. The message
// is marked handled even if no child could be focused.
void TRzCustomGroupBox::Dispatch(TMessage& m) {
    if (m.Msg == CM_DIALOGCHAR) {
        if (IsAcceleratorPress(m, Caption()) && CanFocus()) {
            for (TWinControl* w : TabList()) {
                if (w->CanFocus()) {
                    w->SetFocus();
                    break;
                }
            }
            m.Result = 1;
            return;
        }
    }
    TRzCustomPanel::Dispatch(m);
}

// gsCustom measures nothing and hands painting to the panel with the control font. The other
// styles draw their own frame, starting y0 (half the caption height minus one) below the top, so
// the top line runs through the caption's middle.
void TRzCustomGroupBox::Paint() {
    TCanvas* c = Canvas();
    c->SetFont(captionFont_);
    int H = c->TextHeight("Pp");
    int y0 = H / 2 - 1;
    TRect cr{};
    bool hasCaption = !Caption().empty() && groupStyle_ != gsCustom;
    if (hasCaption) {
        TSize sz = c->TextExtent(StripHotkeyAmpersands(Caption()));
        switch (groupStyle_) {
            case gsStandard:
            case gsFlat:
                // The caption sits 8 px in from the left, on top of the frame line.
                cr = Rect(8, 0, 8 + sz.cx, sz.cy);
                break;
            case gsTopLine:
                cr = Rect(0, 0, sz.cx + 4, sz.cy);
                break;
            case gsBanner:
                cr = Rect(0, 0, Width(), BannerHeight() ? BannerHeight() : sz.cy + 6);
                break;
            case gsUnderline:
                cr = Rect(0, 0, Width(), sz.cy + 2);
                break;
            default:
                break;
        }
    }
    if (groupStyle_ == gsCustom) {
        c->SetFont(*Font());
        TRzCustomPanel::Paint();
        return;
    }
    // SaveDC and RestoreDC bracket the clip change below, so the clip is gone once painting ends.
    c->SaveDC();
    if (!Transparent()) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(Rect(0, 0, Width(), Height()));
    } else if (groupStyle_ != gsBanner && !cr.IsEmpty()) {
        c->ExcludeClipRect(cr);
    }
    TRect f = Rect(0, y0, Width(), Height());
    TColor fl = ShiftColorLightness(FlatColor(), FlatColorAdjustment());
    auto line = [c](int x1, int y1, int x2, int y2) {
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    switch (groupStyle_) {
        case gsStandard:
        case gsTopLine: {
            // gsTopLine draws only the top side, or flat lines when the outer style is flat.
            TSides sides = groupStyle_ == gsStandard ? sdAllSides : SideBit(sdTop);
            if (groupStyle_ == gsTopLine &&
                (BorderOuter() == fsFlat || BorderOuter() == fsFlatBold)) {
                c->Pen()->SetColor(fl);
                line(f.Left + 2, f.Top, f.Right - 2, f.Top);
                if (BorderOuter() == fsFlatBold)
                    line(f.Left + 2, f.Top + 1, f.Right - 2, f.Top + 1);
            } else if (BorderOuter() == fsNone) {
                PaintFrameStyle(c, f, fsGroove, sides);
            } else if (BorderOuter() == fsFlat) {
                PaintFlatFrame(c, f, fl);
            } else if (BorderOuter() == fsFlatBold) {
                PaintBevelRings(c, f, fl, fl, 2, sdAllSides);
            } else {
                PaintFrameStyle(c, f, BorderOuter(), sides);
            }
            break;
        }
        // The lines stop two pixels short of each corner, and one pixel is set diagonally inside
        // each corner, which rounds them.
        case gsFlat:
            c->Pen()->SetColor(fl);
            line(f.Left, f.Top + 2, f.Left, f.Bottom - 2);
            line(f.Left + 2, f.Top, f.Right - 2, f.Top);
            line(f.Right - 1, f.Top + 2, f.Right - 1, f.Bottom - 2);
            line(f.Left + 2, f.Bottom - 1, f.Right - 2, f.Bottom - 1);
            for (TPoint p : {TPoint{f.Left + 1, f.Top + 1}, TPoint{f.Right - 2, f.Top + 1},
                             TPoint{f.Right - 2, f.Bottom - 2}, TPoint{f.Left + 1, f.Bottom - 2}})
                c->SetPixels(p.x, p.y, ColorToRGB(fl));
            break;
        case gsBanner: {
            TColor s, e, o;
            if (GradientColorStyle() == gcsCustom) {
                s = GradientColorStart();
                e = GradientColorStop();
                o = fl;
            } else {
                SchemeBannerColors(GradientColorStyle(), e, s, o);
            }
            if (!cr.IsEmpty()) {
                c->Pen()->SetColor(o);
                line(cr.Left, cr.Top + 1, cr.Left, cr.Bottom - 1);
                line(cr.Left + 1, cr.Top, cr.Right - 1, cr.Top);
                line(cr.Right - 1, cr.Top + 1, cr.Right - 1, cr.Bottom - 1);
                line(cr.Left + 1, cr.Bottom - 1, cr.Right - 1, cr.Bottom - 1);
                TRect in = cr;
                InflateRect(in, -1, -1);
                PaintGradientRect(c, in, gdHorizontalEnd, s, e, 1);
            }
            break;
        }
        case gsUnderline:
            c->Pen()->SetColor(fl);
            line(cr.Left, cr.Bottom, cr.Right, cr.Bottom);
            break;
        default:
            break;
    }
    if (hasCaption) {
        // An opaque box refills the caption rect so the frame line under the caption is covered
        // before the text is drawn.
        if (!Transparent() && groupStyle_ != gsBanner) {
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(Color());
            c->FillRect(cr);
        }
        // The banner text is inset from the outline and gradient, 4 px at the sides and 1 px at
        // top and bottom.
        if (groupStyle_ == gsBanner) InflateRect(cr, -4, -1);
        c->Brush()->SetStyle(bsClear);
        c->SetFont(captionFont_);
        if (!Enabled()) c->Font()->SetColor(clGrayText);
        // The clip is cleared so text can reach the area cut out above.
        c->ClearClip();
        unsigned flags = Alignment() == taLeftJustify    ? DT_LEFT
                         : Alignment() == taRightJustify ? DT_RIGHT
                                                         : DT_CENTER;
        c->DrawText(Caption(), cr, flags | DT_SINGLELINE | DT_VCENTER);
    }
    c->RestoreDC();
    // Leaves the canvas with the control font again, since the caption font was selected last.
    c->SetFont(*Font());
}

// ---- property tables ----------------------------------------------------------------------

namespace {

// Registers the properties shared by panel and group box. panel picks defaults that differ (centre
// versus left alignment, raised versus no outer frame) and adds the panel-only properties.
// NotStored pairs are read from old streams and never written.
template <class C>
TClassBuilder<C>& PanelProps(TClassBuilder<C>& b, bool panel) {
    using P = TRzCustomPanel;
    b.Enum("Alignment", &P::Alignment, &P::SetAlignment, AlignmentNamesRz(),
           panel ? taCenter : taLeftJustify)
        .Int("BevelWidth", &P::BevelWidth, &P::SetBevelWidth, 1)
        .Int("BorderWidth", &P::BorderWidth, &P::SetBorderWidth, 0)
        .Bool("DockSite", &P::DockSite, &P::SetDockSite, false)
        .Bool("Ctl3D", &P::Ctl3D, &P::SetCtl3D)
        .Bool(
            "ParentCtl3D", [](P&) { return true; }, [](P&, bool) {})
        .NotStored()
        .Bool("DoubleBuffered", &P::DoubleBuffered, &P::SetDoubleBuffered)
        .Bool(
            "ParentDoubleBuffered", [](P&) { return true; }, [](P&, bool) {})
        .NotStored()
        .Enum("BorderInner", &P::BorderInner, &P::SetBorderInner, FrameStyleNames(), fsNone)
        .Enum("BorderOuter", &P::BorderOuter, &P::SetBorderOuter, FrameStyleNames(),
              panel ? fsRaised : fsNone)
        .Set("BorderSides", &P::BorderSides, &P::SetBorderSides, SideNames(), sdAllSides)
        .Color("BorderColor", &P::BorderColor, &P::SetBorderColor, clBtnFace)
        .Color("FlatColor", &P::FlatColor, &P::SetFlatColor, clBtnShadow)
        .Int("FlatColorAdjustment", &P::FlatColorAdjustment, &P::SetFlatColorAdjustment, 30)
        .Reference(
            "FrameController", &P::FrameController,
            [](P& p, TComponent* c) { p.SetFrameController(dynamic_cast<TRzFrameController*>(c)); },
            TRzFrameController::StaticClassInfo())
        .Set("FrameControllerNotifications", &P::FrameControllerNotifications,
             &P::SetFrameControllerNotifications, FrameControllerNotificationNames(),
             fcpAllConnections)
        .Enum("GradientColorStyle", &P::GradientColorStyle, &P::SetGradientColorStyle,
              GradientColorStyleNames(), gcsSystem)
        .Color("GradientColorStart", &P::GradientColorStart, &P::SetGradientColorStart, clWhite)
        .Color("GradientColorStop", &P::GradientColorStop, &P::SetGradientColorStop, clBtnFace)
        .Enum("GradientDirection", &P::GradientDirection, &P::SetGradientDirection,
              GradientDirectionNames(), gdHorizontalEnd)
        .Bool("Transparent", &P::Transparent, &P::SetTransparent, false)
        .Enum("VisualStyle", &P::VisualStyle, &P::SetVisualStyle, VisualStyleNames(), vsWinXP)
        .Bool("ShowDockClientCaptions", &P::ShowDockClientCaptions, &P::SetShowDockClientCaptions,
              true)
        // Values older descriptions stored: read and dropped, or turned into today's.
        .Set(
            "FrameSides", [](P&) { return 0; }, [](P&, int64_t) {}, SideNames())
        .NotStored()
        .Bool(
            "ThemeAware", [](P&) { return true; }, [](P&, bool) {})
        .NotStored()
        .Bool(
            "UseGradients", [](P&) { return false; },
            [](P& p, bool v) {
                if (v) p.SetVisualStyle(vsGradient);
            })
        .NotStored();
    if (panel) {
        b.Enum("AlignmentVertical", &P::AlignmentVertical, &P::SetAlignmentVertical,
               AlignmentVerticalNames(), avCenter)
            .Color("BorderHighlight", &P::BorderHighlight, &P::SetBorderHighlight, clBtnHighlight)
            .Color("BorderShadow", &P::BorderShadow, &P::SetBorderShadow, clBtnShadow)
            .Color("GridColor", &P::GridColor, &P::SetGridColor, clBtnShadow)
            .Enum("GridStyle", &P::GridStyle, &P::SetGridStyle, GridStyleNames(), gsDots)
            .Int("GridXSize", &P::GridXSize, &P::SetGridXSize, 8)
            .Int("GridYSize", &P::GridYSize, &P::SetGridYSize, 8)
            .Bool("PaintClientArea", &P::PaintClientArea, &P::SetPaintClientArea, true)
            .Bool("ShowGrid", &P::ShowGrid, &P::SetShowGrid, false)
            .Int("TextMargin", &P::TextMargin, &P::SetTextMargin, 0)
            .Int("TextMarginVertical", &P::TextMarginVertical, &P::SetTextMarginVertical, 0)
            .Bool("WordWrap", &P::WordWrap, &P::SetWordWrap, true)
            .Bool("AutoSize", &P::AutoSize, &P::SetAutoSize, false)
            .Bool("FullRepaint", &P::FullRepaint, &P::SetFullRepaint, true)
            .Bool("Locked", &P::Locked, &P::SetLocked, false)
            .Bool("UseDockManager", &P::UseDockManager, &P::SetUseDockManager, true);
    }
    return b;
}

}  // namespace

// Adds only the OnPaint event to what it inherits and is not creatable; the concrete classes
// register their properties.
const TClassInfo& TRzCustomPanel::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TRzCustomPanel>("TRzCustomPanel")
                                       .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
                                       .Event("OnPaint", &TRzCustomPanel::OnPaint)
                                       .Build();
    return info;
}
const TClassInfo& TRzCustomPanel::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TRzPanel::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassBuilder<TRzPanel> b("TRzPanel");
        b.Inherit<TRzCustomPanel>(TRzCustomPanel::StaticClassInfo()).Creatable();
        PanelProps(b, true);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TRzPanel::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TRzCustomGroupBox::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TRzCustomGroupBox>("TRzCustomGroupBox")
                                       .Inherit<TRzCustomPanel>(TRzCustomPanel::StaticClassInfo())
                                       .Build();
    return info;
}
const TClassInfo& TRzCustomGroupBox::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TRzGroupBox::StaticClassInfo() {
    using G = TRzCustomGroupBox;
    static const TClassInfo info = [] {
        TClassBuilder<TRzGroupBox> b("TRzGroupBox");
        b.Inherit<TRzCustomGroupBox>(TRzCustomGroupBox::StaticClassInfo()).Creatable();
        PanelProps(b, false);
        // CaptionFont is written only once it has changed on its own. The Height default of 105
        // matches the constructor, so an unchanged height is not stored.
        b.Enum("GroupStyle", &G::GroupStyle, &G::SetGroupStyle, GroupBoxStyleNames(), gsFlat)
            .Int("BannerHeight", &G::BannerHeight, &G::SetBannerHeight, 0)
            .Object("CaptionFont", &G::CaptionFont, FontClassInfo())
            .StoredIf([](G& g) { return g.CaptionFontChanged(); })
            .Int(
                "Height", [](G& g) { return g.Height(); }, [](G& g, int v) { g.SetHeight(v); },
                105);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TRzGroupBox::ClassInfo() const { return StaticClassInfo(); }
