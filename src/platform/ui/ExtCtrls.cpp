/*
 * Implements panels, images, shapes, paint boxes, scroll boxes and the timer component on top of
 * Qt. Every class registers its published properties through a TClassBuilder chain kept in a
 * function-local static, so each table is built once, on first use. Setters store the new value
 * and then call Realign, Invalidate or both, so layout and repainting follow. TScrollBox wraps a
 * QScrollArea whose inner client widget holds the children. Its two TControlScrollBar objects call
 * back into the box through onRange_ so that the client is resized whenever a range or position
 * changes.
 */
#include "platform/ui/ExtCtrls.h"

#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <span>

#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/WidgetSupport.h"

// Name tables pair the stored name of each enum value with the value itself; any property that
// names the same enum shares the table.
const TEnumNames& BevelCutNames() {
    static const TEnumNames n = {
        {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};
    return n;
}
static const TEnumNames& ShapeTypeNames() {
    static const TEnumNames n = {{"stRectangle", stRectangle}, {"stSquare", stSquare},
                                 {"stRoundRect", stRoundRect}, {"stRoundSquare", stRoundSquare},
                                 {"stEllipse", stEllipse},     {"stCircle", stCircle}};
    return n;
}
const TEnumNames& PenStyleNames() {
    static const TEnumNames n = {{"psSolid", psSolid},
                                 {"psDash", psDash},
                                 {"psDot", psDot},
                                 {"psDashDot", psDashDot},
                                 {"psDashDotDot", psDashDotDot},
                                 {"psClear", psClear},
                                 {"psInsideFrame", psInsideFrame}};
    return n;
}
const TEnumNames& BrushStyleNames() {
    static const TEnumNames n = {{"bsSolid", bsSolid},           {"bsClear", bsClear},
                                 {"bsHorizontal", bsHorizontal}, {"bsVertical", bsVertical},
                                 {"bsFDiagonal", bsFDiagonal},   {"bsBDiagonal", bsBDiagonal},
                                 {"bsCross", bsCross},           {"bsDiagCross", bsDiagCross}};
    return n;
}

// Property table for a pen, given below as the nested object type of TShape's Pen; the last
// argument of each entry is the default value recorded for that property.
const TClassInfo& PenClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TPen>("TPen")
            .Color("Color", &TPen::Color, &TPen::SetColor, clBlack)
            .Enum("Style", &TPen::Style, &TPen::SetStyle, PenStyleNames(), psSolid)
            .Int("Width", &TPen::Width, &TPen::SetWidth, 1)
            .Build();
    return info;
}

const TClassInfo& BrushClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TBrush>("TBrush")
            .Color("Color", &TBrush::Color, &TBrush::SetColor, clWhite)
            .Enum("Style", &TBrush::Style, &TBrush::SetStyle, BrushStyleNames(), bsSolid)
            .Build();
    return info;
}

// ---- TPanel -------------------------------------------------------------------------------

const TClassInfo& TPanel::StaticClassInfo() {
    // The defaults here (raised outer bevel, width 1, no border, centred caption) match the field
    // initialisers in the header, and the two must be changed together.
    static const TClassInfo info =
        TClassBuilder<TPanel>("TPanel")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Enum("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, BevelCutNames(),
                  bvNone)
            .Enum("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, BevelCutNames(),
                  bvRaised)
            .Int("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1)
            .Int("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, 0)
            .Enum("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, AlignmentNames(),
                  taCenter)
            .Build();
    return info;
}
const TClassInfo& TPanel::ClassInfo() const { return StaticClassInfo(); }

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 41); }

// The bevel and border setters call Realign because ClientRect depends on them and aligned
// children must move; SetAlignment only repaints, since it affects nothing but the caption.
void TPanel::SetBevelInner(TBevelCut b) {
    bevelInner_ = b;
    Realign();
    Invalidate();
}
void TPanel::SetBevelOuter(TBevelCut b) {
    bevelOuter_ = b;
    Realign();
    Invalidate();
}
void TPanel::SetBevelWidth(int w) {
    // A bevel width is at least 1 and a border width at least 0, so the insets in ClientRect and
    // Paint never grow the rectangle.
    bevelWidth_ = std::max(1, w);
    Realign();
    Invalidate();
}
void TPanel::SetBorderWidth(int w) {
    borderWidth_ = std::max(0, w);
    Realign();
    Invalidate();
}
void TPanel::SetAlignment(TAlignment a) {
    alignment_ = a;
    Invalidate();
}

// Example: border 2 with both bevels on at width 1 gives an inset of 4, so a 185x41 panel has the
// client rectangle (4,4)-(181,37).
TRect TPanel::ClientRect() const {
    // Aligned children stay inside the bevels and the border.
    int inset = borderWidth_;
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
    TRect r = Rect(0, 0, Width(), Height());
    InflateRect(r, -inset, -inset);
    return r;
}

// Draws from the outside in (outer bevel, border gap, inner bevel), shrinking r at each step, then
// fills whatever remains with Color and writes the caption inside it.
void TPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = Rect(0, 0, Width(), Height());
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        // Each pass draws one nested one-pixel edge, and BF_ADJUST hands back the rectangle shrunk
        // by what was drawn; bvSpace shrinks by one pixel without drawing anything.
        for (int i = 0; i < bevelWidth_; ++i) {
            if (cut == bvSpace) {
                InflateRect(r, -1, -1);
                continue;
            }
            TRect edge = r;
            DrawEdge(c, edge, cut == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
                     BF_RECT | BF_ADJUST);
            r = edge;
        }
    };
    bevel(bevelOuter_);
    // The border only moves r inward; nothing is drawn in the gap at this step.
    InflateRect(r, -borderWidth_, -borderWidth_);
    bevel(bevelInner_);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (Caption().empty()) return;
    // The brush is switched to clear so the text goes over the fill without a background box of
    // its own.
    c->Brush()->SetStyle(bsClear);
    c->SetFont(*Font());
    unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
    // Left alignment adds no flag and relies on the default left placement of DrawText.
    if (alignment_ == taCenter) flags |= DT_CENTER;
    if (alignment_ == taRightJustify) flags |= DT_RIGHT;
    c->DrawText(Caption(), r, flags);
}

// ---- TImage -------------------------------------------------------------------------------

const TClassInfo& TImage::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TImage>("TImage")
            .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
            .Creatable()
            .Bool("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false)
            .Bool("Center", &TImage::Center, &TImage::SetCenter, false)
            .Picture("Picture", &TImage::PictureBytes, &TImage::LoadPictureBytes)
            .Bool("Proportional", &TImage::Proportional, &TImage::SetProportional, false)
            .Bool("Stretch", &TImage::Stretch, &TImage::SetStretch, false)
            .Bool("Transparent", &TImage::Transparent, &TImage::SetTransparent, false)
            .Build();
    return info;
}
const TClassInfo& TImage::ClassInfo() const { return StaticClassInfo(); }

// The picture object exists from construction onward, so Picture() and every picture_-> use in
// this class can assume it is there.
TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

// The loaded graphic takes this control's Transparent setting before any resize or repaint, and
// AutoSize resizes the control only when the new picture is not empty.
void TImage::LoadPictureBytes(const std::vector<uint8_t>& bytes) {
    picture_->LoadFromBytes(std::span<const uint8_t>(bytes.data(), bytes.size()));
    if (picture_->Graphic()) picture_->Graphic()->SetTransparent(transparent_);
    if (autoSize_ && !picture_->Empty())
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    Invalidate();
}

// With no graphic, or an empty one, the stored picture property is an empty byte vector.
std::vector<uint8_t> TImage::PictureBytes() const {
    if (!picture_->Graphic() || picture_->Empty()) return {};
    return picture_->Graphic()->SaveToBytes();
}

void TImage::SetStretch(bool v) {
    stretch_ = v;
    Invalidate();
}
void TImage::SetCenter(bool v) {
    center_ = v;
    Invalidate();
}
void TImage::SetProportional(bool v) {
    proportional_ = v;
    Invalidate();
}
void TImage::SetTransparent(bool v) {
    transparent_ = v;
    if (picture_->Graphic()) picture_->Graphic()->SetTransparent(v);
    Invalidate();
}
// Turning AutoSize off keeps the current size, and this setter does not invalidate the control.
void TImage::SetAutoSize(bool v) {
    autoSize_ = v;
    if (v && !picture_->Empty()) SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
}

// Proportional on its own only shrinks: a 200x100 picture in a 100x100 control gives s = min(0.5,
// 1) = 0.5, so 100x50, while a 50x20 picture stays 50x20. With Stretch set as well it also
// enlarges: 50x20 becomes 100x40 (s = 2). Stretch without Proportional fills the control exactly.
TRect TImage::DestRect() const {
    int w = picture_->Width(), h = picture_->Height();
    int cw = Width(), ch = Height();
    if (stretch_ || (proportional_ && (w > cw || h > ch))) {
        if (proportional_ && w > 0 && h > 0) {
            double s = std::min(double(cw) / w, double(ch) / h);
            w = int(w * s);
            h = int(h * s);
        } else {
            w = cw;
            h = ch;
        }
    }
    int x = 0, y = 0;
    if (center_) {
        // Offsets can be negative. An unscaled 200x100 picture centred in a 100x100 control gets x
        // = -50, which shows its middle.
        x = (cw - w) / 2;
        y = (ch - h) / 2;
    }
    return Bounds(x, y, w, h);
}

void TImage::Paint() {
    if (picture_->Empty()) return;
    TRect r = DestRect();
    // When the size is unchanged the picture is drawn as it is rather than stretched.
    if (r.Width() == picture_->Width() && r.Height() == picture_->Height()) {
        Canvas()->Draw(r.Left, r.Top, picture_->Graphic());
    } else {
        Canvas()->StretchDraw(r, picture_->Graphic());
    }
}

// Looks only at components the form owns directly. For each image it walks up the parent chain,
// stopping at the first hidden control or at the form, whose own visibility is not checked. Images
// without a graphic are skipped.
void DecodeShownImagesInBackground(const TComponent& form) {
    std::vector<const TGraphic*> shown;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* image = dynamic_cast<const TImage*>(form.Components(i));
        if (!image || !image->Picture()->Graphic()) continue;
        bool visible = true;
        for (const TControl* c = image; c && c != &form && visible; c = c->Parent())
            visible = c->Visible();
        if (visible) shown.push_back(image->Picture()->Graphic());
    }
    DecodeInBackground(shown);
}

// ---- TShape -------------------------------------------------------------------------------

const TClassInfo& TShape::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TShape>("TShape")
            .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
            .Creatable()
            .Object(
                "Brush", [](TShape& s) { return s.Brush(); }, BrushClassInfo())
            .Object(
                "Pen", [](TShape& s) { return s.Pen(); }, PenClassInfo())
            .Enum("Shape", &TShape::Shape, &TShape::SetShape, ShapeTypeNames(), stRectangle)
            .Build();
    return info;
}
const TClassInfo& TShape::ClassInfo() const { return StaticClassInfo(); }

// The pen and brush report their changes so that setting Shape's Pen or Brush properties repaints
// the shape.
TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 65);
    pen_.OnChange = [this] { Invalidate(); };
    brush_.OnChange = [this] { Invalidate(); };
}

void TShape::SetShape(TShapeType s) {
    shape_ = s;
    Invalidate();
}

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->SetPen(pen_);
    c->SetBrush(brush_);
    // The rectangle is inset by half the pen width so a wide stroke stays inside the control.
    // Example: a 65x65 shape with pen width 3 gives x = y = 1 and w = h = 63, so the corners are
    // (1,1)-(64,64). Width 0 uses the full size.
    int pw = pen_.Width();
    int x = pw / 2, y = pw / 2;
    int w = Width() - pw + 1, h = Height() - pw + 1;
    if (pw == 0) {
        w = Width();
        h = Height();
    }
    // Square and circle use the shorter side, centred on the longer one. Example: 65x40 with pen
    // width 1 gives a side of 40 and x = 12.
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        int side = std::min(w, h);
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = h = side;
    }
    switch (shape_) {
        case stRectangle:
        case stSquare:
            c->Rectangle(x, y, x + w, y + h);
            break;
        case stRoundRect:
        case stRoundSquare: {
            // The corner radius is a quarter of the shorter side.
            int s = std::min(w, h) / 4;
            c->RoundRect(x, y, x + w, y + h, s, s);
            break;
        }
        case stEllipse:
        case stCircle:
            c->Ellipse(x, y, x + w, y + h);
            break;
    }
}

// ---- TPaintBox ----------------------------------------------------------------------------

const TClassInfo& TPaintBox::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TPaintBox>("TPaintBox")
                                       .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
                                       .Creatable()
                                       .Event("OnPaint", &TPaintBox::OnPaint)
                                       .Build();
    return info;
}
const TClassInfo& TPaintBox::ClassInfo() const { return StaticClassInfo(); }

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

// Everything drawn comes from OnPaint; with no handler the box paints nothing.
void TPaintBox::Paint() {
    if (OnPaint) OnPaint(this);
}

// ---- TScrollBox ---------------------------------------------------------------------------

const TClassInfo& ControlScrollBarClassInfo() {
    // The defaults listed here match the field initialisers of TControlScrollBar.
    static const TClassInfo info =
        TClassBuilder<TControlScrollBar>("TControlScrollBar")
            .Int("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement, 8)
            .Int("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition, 0)
            .Int("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange, 0)
            .Bool("Smooth", &TControlScrollBar::Smooth, &TControlScrollBar::SetSmooth, false)
            .Bool("Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking, false)
            .Bool("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible, true)
            .Build();
    return info;
}

static QScrollBar* BarOf(QScrollArea* a, bool vertical) {
    return vertical ? a->verticalScrollBar() : a->horizontalScrollBar();
}

// The position is not stored here; it is read from the Qt scroll bar each time.
int TControlScrollBar::Position() const { return BarOf(area_, vertical_)->value(); }
void TControlScrollBar::SetPosition(int p) {
    // The client is resized to the current range before the value is set, because the Qt bar
    // clamps the value to its own range.
    if (onRange_) onRange_();
    BarOf(area_, vertical_)->setValue(p);
}
void TControlScrollBar::SetRange(int r) {
    // Negative ranges become 0, which means the size follows the children.
    range_ = std::max(0, r);
    if (onRange_) onRange_();
}
void TControlScrollBar::SetIncrement(int i) {
    // The increment is at least 1 and is passed on as the Qt bar's single step.
    increment_ = std::max(1, i);
    BarOf(area_, vertical_)->setSingleStep(increment_);
}
void TControlScrollBar::SetVisible(bool v) {
    visible_ = v;
    Apply();
}
void TControlScrollBar::SetTracking(bool v) {
    tracking_ = v;
    BarOf(area_, vertical_)->setTracking(v);
}
void TControlScrollBar::Apply() {
    // Visible means "as needed", so a visible bar still appears only when the content overflows;
    // invisible forces it off.
    Qt::ScrollBarPolicy p = visible_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (vertical_) {
        area_->setVerticalScrollBarPolicy(p);
    } else {
        area_->setHorizontalScrollBarPolicy(p);
    }
}

const TClassInfo& TScrollBox::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TScrollBox>("TScrollBox")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Object(
                "HorzScrollBar", [](TScrollBox& s) { return s.HorzScrollBar(); },
                ControlScrollBarClassInfo())
            .Object(
                "VertScrollBar", [](TScrollBox& s) { return s.VertScrollBar(); },
                ControlScrollBarClassInfo())
            .Build();
    return info;
}
const TClassInfo& TScrollBox::ClassInfo() const { return StaticClassInfo(); }

TScrollBox::TScrollBox(TComponent* owner)
    : TWinControl(owner, new QScrollArea),
      area_(static_cast<QScrollArea*>(Widget())),
      client_(new TWinWidget(this)) {
    // The client grows with the viewport, and the minimum size set by UpdateRange is what makes
    // the area scroll.
    area_->setWidgetResizable(true);
    // No frame: the whole box shows its content, so a 480-pixel client in a 240-pixel box
    // scrolls exactly 240 pixels.
    area_->setFrameShape(QFrame::NoFrame);
    area_->setFocusPolicy(Qt::NoFocus);  // a click into a scroll box does not focus it
    // Children are placed on client_, which ClientWidget returns, not on the scroll area itself.
    area_->setWidget(client_);
    RouteWidget(client_);
    vert_ = std::make_unique<TControlScrollBar>(area_, true);
    horz_ = std::make_unique<TControlScrollBar>(area_, false);
    // The callbacks are set before Apply and before any range is changed, so every later SetRange
    // or SetPosition resizes the client.
    vert_->onRange_ = [this] { UpdateRange(); };
    horz_->onRange_ = [this] { UpdateRange(); };
    vert_->Apply();
    horz_->Apply();
    SetBounds(0, 0, 185, 41);
}

// The client is detached before the scroll area and its widgets are destroyed.
TScrollBox::~TScrollBox() { static_cast<TWinWidget*>(client_)->Detach(); }

QWidget* TScrollBox::ClientWidget() const { return client_; }

// Reports the larger of the viewport and the client. Example: a 240x100 viewport with a 480-wide
// client gives 480x100.
TRect TScrollBox::ClientRect() const {
    QSize s = area_->viewport()->size();
    return Rect(0, 0, std::max(s.width(), client_->width()),
                std::max(s.height(), client_->height()));
}

// A non-zero range fixes that axis. A zero range takes the far right or bottom edge of the
// visible, unaligned children (for example 480 for children ending at 300 and 480). Aligned
// children are left out because they follow the client's size.
void TScrollBox::UpdateRange() {
    // The client is as large as the range (or the children when no range is set).
    int w = horz_->range_, h = vert_->range_;
    for (TControl* c : ControlList()) {
        if (!c->Visible() || c->Align() != alNone) continue;
        if (!horz_->range_) w = std::max(w, c->Left() + c->Width());
        if (!vert_->range_) h = std::max(h, c->Top() + c->Height());
    }
    client_->setMinimumSize(w, h);
}

void TScrollBox::AlignControls(TRect& rect) {
    // The client size is brought up to date before the base alignment runs, so it lays children
    // out against the new ClientRect.
    UpdateRange();
    TWinControl::AlignControls(rect);
}

void TScrollBox::ScrollInView(TControl* control) {
    // Only direct children are handled. The centre point with half-size margins brings the whole
    // control into view when it fits.
    if (!control || control->Parent() != this) return;
    UpdateRange();
    area_->ensureVisible(control->Left() + control->Width() / 2,
                         control->Top() + control->Height() / 2, control->Width() / 2,
                         control->Height() / 2);
}

// ---- TTimerComponent ----------------------------------------------------------------------

const TClassInfo& TTimerComponent::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TTimerComponent>("TTimer")
            .Inherit<TComponent>(TComponent::StaticClassInfo())
            .Creatable()
            .Bool("Enabled", &TTimerComponent::Enabled, &TTimerComponent::SetEnabled, true)
            .Int(
                "Interval", &TTimerComponent::Interval,
                [](TTimerComponent& t, int64_t v) {
                    // Negative intervals become 0. The class is registered under the name TTimer,
                    // with Enabled true and a 1000 interval by default.
                    t.SetInterval(uint32_t(std::max<int64_t>(0, v)));
                },
                1000)
            .EventFn<::TNotifyEvent>("OnTimer", &TTimerComponent::SetOnTimerEvent)
            .Build();
    return info;
}
const TClassInfo& TTimerComponent::ClassInfo() const { return StaticClassInfo(); }

TTimerComponent::TTimerComponent(TComponent* owner) : TComponent(owner) {
    // The component itself is what timer callbacks receive as their sender.
    Sender = static_cast<TObject*>(this);
}

void TTimerComponent::SetOnTimerEvent(const ::TNotifyEvent& handler) {
    // An empty handler clears the callback; otherwise it is wrapped so the void* sender set in the
    // constructor is cast back to TObject*.
    if (!handler) {
        SetOnTimer(nullptr);
        return;
    }
    SetOnTimer([handler](void* sender) { handler(static_cast<TObject*>(sender)); });
}
