/*
 * Draws plot annotations (text, lines, boxes, ellipses, polygons, pictures) and lets the user move
 * or resize them with the mouse. Each position and size coordinate is measured either in a
 * channel's axis units or in percent of the data view, chosen per coordinate by
 * ReferencePositionX/Y and ReferenceSizeX/Y or, when those are auto, by Reference; ValueToPixels
 * and PixelsToValue are the conversions everything else goes through. Draw recomputes the click
 * rectangle, the unclipped drawing rectangle and four corner handles on every paint, and the mouse
 * methods read those, so hit tests and drags follow the last paint. The plot's own side adds
 * annotations with its defaults and forwards annotation events by index.
 */
#include "controls/instrument/iPlotAnnotation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iGeometry.h"
#include "controls/instrument/iMath.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"

// Each table pairs an enumeration value with the name it is streamed under; built once, on the
// first call.
const TEnumNames& PlotAnnotationStyleNames() {
    static const TEnumNames names{
        {"ipasText", ipasText},           {"ipasLine", ipasLine},
        {"ipasLineX", ipasLineX},         {"ipasLineY", ipasLineY},
        {"ipasRectangle", ipasRectangle}, {"ipasRectangle2", ipasRectangle2},
        {"ipasEllipse", ipasEllipse},     {"ipasEllipse2", ipasEllipse2},
        {"ipasPolygon", ipasPolygon},     {"ipasTextRectangle", ipasTextRectangle},
        {"ipasTextBox", ipasTextBox},     {"ipasImage", ipasImage}};
    return names;
}
const TEnumNames& PlotReferenceTypeNames() {
    static const TEnumNames names{{"iprtDataView", iprtDataView},
                                  {"iprtChannel", iprtChannel},
                                  {"iprtXChannelYDataView", iprtXChannelYDataView},
                                  {"iprtXDataViewYChannel", iprtXDataViewYChannel}};
    return names;
}
const TEnumNames& PlotReferenceIndividualNames() {
    static const TEnumNames names{
        {"ipriDataView", ipriDataView}, {"ipriChannel", ipriChannel}, {"ipriAuto", ipriAuto}};
    return names;
}
const TEnumNames& PlotAlignmentVerticalNames() {
    static const TEnumNames names{
        {"iavCenter", iavCenter}, {"iavTop", iavTop}, {"iavBottom", iavBottom}};
    return names;
}
const TEnumNames& PlotRotationAngleNames() {
    static const TEnumNames names{
        {"ira000", ira000}, {"ira090", ira090}, {"ira180", ira180}, {"ira270", ira270}};
    return names;
}

namespace {
// NaN gives 0 and the clamp keeps the cast to int defined: 3e9 gives 10000000. In the default
// rounding mode halves go to even, so 2.5 gives 2 and 3.5 gives 4.
int RoundPx(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -1e7, 1e7)));
}
// Half-open: Rect(0, 0, 10, 10) contains (9, 9) but not (10, 5).
bool Inside(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}
// Closed: rectangles whose edges only touch count as meeting, so a shape whose Right equals the
// view's Left is still drawn.
bool Meets(const TRect& a, const TRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}
// Rect(0, 0, 10, 10) and Rect(5, 5, 20, 20) give Rect(5, 5, 10, 10); disjoint ones give the empty
// rectangle, while ones that only touch give a zero-width rectangle.
TRect Intersection(const TRect& a, const TRect& b) {
    TRect r = Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                   std::min(a.Bottom, b.Bottom));
    if (r.Right < r.Left || r.Bottom < r.Top) return {};
    return r;
}
}  // namespace

TiPlotAnnotation::TiPlotAnnotation(TiPlotComponent* owner, TNotifyEvent onChange,
                                   TNotifyEvent onInsert, TNotifyEvent onRemove,
                                   TNotifyEvent onRename)
    : TiPlotObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                   std::move(onRename)) {
    font_.SetName("Arial");
    font_.SetColor(clWhite);
    // Any change to the font is reported as a change of the annotation.
    font_.OnChange = [this] { DoChange(); };
}

TiPlotAnnotation::~TiPlotAnnotation() {
    // Announced first, while the object is still whole, so other objects drop their pointers to
    // it; the font callback is cleared so nothing from here on reaches DoChange.
    AnnounceRemove();
    font_.OnChange = nullptr;
}

const TClassInfo& TiPlotAnnotation::StaticClassInfo() {
    using A = TiPlotAnnotation;
    // Built once; enumerations, colours, integers and Booleans carry the defaults given here,
    // while the floats and strings have none.
    static const TClassInfo info =
        TClassBuilder<A>("TiPlotAnnotation")
            .Inherit<TiPlotObject>(TiPlotObject::StaticClassInfo())
            .Enum("Style", &A::Style, &A::SetStyle, PlotAnnotationStyleNames(), ipasText)
            .Enum("Reference", &A::Reference, &A::SetReference, PlotReferenceTypeNames(),
                  iprtDataView)
            .Enum("ReferencePositionX", &A::ReferencePositionX, &A::SetReferencePositionX,
                  PlotReferenceIndividualNames(), ipriAuto)
            .Enum("ReferencePositionY", &A::ReferencePositionY, &A::SetReferencePositionY,
                  PlotReferenceIndividualNames(), ipriAuto)
            .Enum("ReferenceSizeX", &A::ReferenceSizeX, &A::SetReferenceSizeX,
                  PlotReferenceIndividualNames(), ipriAuto)
            .Enum("ReferenceSizeY", &A::ReferenceSizeY, &A::SetReferenceSizeY,
                  PlotReferenceIndividualNames(), ipriAuto)
            .Float("X", &A::X, &A::SetX)
            .Float("Y", &A::Y, &A::SetY)
            .Float("X2", &A::X2, &A::SetX2)
            .Float("Y2", &A::Y2, &A::SetY2)
            .Float("Width", &A::Width, &A::SetWidth)
            .Float("Height", &A::Height, &A::SetHeight)
            .Color("PenColor", &A::PenColor, &A::SetPenColor, clWhite)
            .Enum("PenStyle", &A::PenStyle, &A::SetPenStyle, PenStyleNames(), psSolid)
            .Int("PenWidth", &A::PenWidth, &A::SetPenWidth, 1)
            .Color("BrushColor", &A::BrushColor, &A::SetBrushColor, clWhite)
            .Enum("BrushStyle", &A::BrushStyle, &A::SetBrushStyle, BrushStyleNames(), bsSolid)
            .Str("Text", &A::Text, &A::SetText)
            .Enum("TextRotation", &A::TextRotation, &A::SetTextRotation, PlotRotationAngleNames(),
                  ira000)
            .Enum("TextHorzAlignment", &A::TextHorzAlignment, &A::SetTextHorzAlignment,
                  AlignmentHorizontalNames(), iahCenter)
            .Enum("TextVertAlignment", &A::TextVertAlignment, &A::SetTextVertAlignment,
                  PlotAlignmentVerticalNames(), iavCenter)
            .Enum("TextLineAlignment", &A::TextLineAlignment, &A::SetTextLineAlignment,
                  AlignmentHorizontalNames(), iahCenter)
            .Float("TextHorzMargin", &A::TextHorzMargin, &A::SetTextHorzMargin)
            .Float("TextVertMargin", &A::TextVertMargin, &A::SetTextVertMargin)
            .Object(
                "Font", [](A& a) { return a.Font(); }, FontClassInfo())
            .Int("OuterMargin", &A::OuterMargin, &A::SetOuterMargin, 0)
            .Int("ImageListIndex", &A::ImageListIndex, &A::SetImageListIndex, 0)
            .Int("ImageIndex", &A::ImageIndex, &A::SetImageIndex, 0)
            .Str("ChannelName", &A::ChannelName, &A::SetChannelName)
            .Bool("UserCanMove", &A::UserCanMove, &A::SetUserCanMove, false)
            .Bool("UserCanSize", &A::UserCanSize, &A::SetUserCanSize, false)
            .Bool("SelectModeOnlyInteraction", &A::SelectModeOnlyInteraction,
                  &A::SetSelectModeOnlyInteraction, true)
            .Bool("ClipToAxes", &A::ClipToAxes, &A::SetClipToAxes, false)
            .Bool("ShowFocusRect", &A::ShowFocusRect, &A::SetShowFocusRect, true)
            .Build();
    return info;
}
const TClassInfo& TiPlotAnnotation::ClassInfo() const { return StaticClassInfo(); }

// ---- properties ----

void TiPlotAnnotation::SetCoordinate(double v, double& field) {
    // The finiteness check comes first: NaN never compares equal, so without it NaN would be
    // stored. An equal finite value fires no change and no coordinates event.
    if (!std::isfinite(v)) throw EiError("Value must be a finite number");
    if (v == field) return;
    field = v;
    DoChange();
    FireCoordinatesChange();
}

void TiPlotAnnotation::FireCoordinatesChange() {
    if (Owner()) Owner()->DoAnnotationEvent(this, TiPlotComponent::iaeCoordinatesChange);
}

void TiPlotAnnotation::SetChannelName(const std::string& v) {
    if (v == channelName_) return;
    channelName_ = v;
    // The cached channel is dropped, so the next Channel() looks up the new name.
    channel_ = nullptr;
    DoChange();
}

int TiPlotAnnotation::PolyPointAdd(double x, double y) {
    // Both values are checked before the push, so a throw leaves the list unchanged.
    if (!std::isfinite(x) || !std::isfinite(y)) throw EiError("Value must be a finite number");
    polyPoints_.push_back({x, y});
    return PolyPointsCount() - 1;
}

void TiPlotAnnotation::PolyPointsClear() { polyPoints_.clear(); }

const TiPlotAnnotationPoint& TiPlotAnnotation::PolyPoint(int index) const {
    if (index < 0 || index >= PolyPointsCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return polyPoints_[static_cast<size_t>(index)];
}

// ---- references ----

bool TiPlotAnnotation::PosXIsChannel() const {
    // An explicit setting wins; ipriAuto follows Reference, where X counts as a channel for
    // iprtChannel and iprtXChannelYDataView. The same rule holds for the three functions below.
    if (refPosX_ != ipriAuto) return refPosX_ == ipriChannel;
    return reference_ == iprtChannel || reference_ == iprtXChannelYDataView;
}
bool TiPlotAnnotation::PosYIsChannel() const {
    if (refPosY_ != ipriAuto) return refPosY_ == ipriChannel;
    return reference_ == iprtChannel || reference_ == iprtXDataViewYChannel;
}
bool TiPlotAnnotation::SizeXIsChannel() const {
    if (refSizeX_ != ipriAuto) return refSizeX_ == ipriChannel;
    return reference_ == iprtChannel || reference_ == iprtXChannelYDataView;
}
bool TiPlotAnnotation::SizeYIsChannel() const {
    if (refSizeY_ != ipriAuto) return refSizeY_ == ipriChannel;
    return reference_ == iprtChannel || reference_ == iprtXDataViewYChannel;
}
bool TiPlotAnnotation::AnyDataView() const {
    // With iprtXChannelYDataView and every individual setting on auto, X uses the channel and Y
    // the data view, so both AnyDataView and AnyChannel are true and Draw needs a data view as
    // well as a channel.
    return !PosXIsChannel() || !PosYIsChannel() || !SizeXIsChannel() || !SizeYIsChannel();
}
bool TiPlotAnnotation::AnyChannel() const {
    return PosXIsChannel() || PosYIsChannel() || SizeXIsChannel() || SizeYIsChannel();
}

TiPlotChannelCustom* TiPlotAnnotation::Channel() {
    // The lookup repeats on each call while nothing is cached; an empty name always gives null.
    if (!channel_ && Owner() && !channelName_.empty())
        channel_ = Owner()->GetChannelByName(channelName_);
    return channel_;
}

TiPlotAxis* TiPlotAnnotation::ChannelAxis(bool x) {
    TiPlotChannelCustom* c = Channel();
    // Both axes must exist, so a non-null ChannelAxis(true) means ChannelAxis(false) is non-null
    // too; Draw relies on this.
    if (!c || !c->XAxis() || !c->YAxis()) return nullptr;
    return x ? c->XAxis() : c->YAxis();
}

// A value along the X (or Y) axis to client pixels, in a channel's units or in percent of the
// data view; 0 when that reference is missing.
int TiPlotAnnotation::ValueToPixels(double value, bool x, bool channel) {
    if (channel) {
        TiPlotAxis* a = ChannelAxis(x);
        return a ? a->PositionToPixels(value) : 0;
    }
    if (!dataView_) return 0;
    // The data view's X conversion serves the X coordinate with unreversed axes and the Y
    // coordinate with reversed ones: x true and reversed true picks the Y conversion.
    return x != XYAxesReversed() ? dataView_->PositionPercentToPixelsX(value)
                                 : dataView_->PositionPercentToPixelsY(value);
}

double TiPlotAnnotation::PixelsToValue(int pixels, bool x, bool channel) {
    if (channel) {
        TiPlotAxis* a = ChannelAxis(x);
        return a ? a->PixelsToPosition(pixels) : 0;
    }
    if (!dataView_) return 0;
    return x != XYAxesReversed() ? dataView_->PixelsXToPositionPercent(pixels)
                                 : dataView_->PixelsYToPositionPercent(pixels);
}

int TiPlotAnnotation::PositionXToPixels(double value) {
    return ValueToPixels(value, true, PosXIsChannel());
}
int TiPlotAnnotation::PositionYToPixels(double value) {
    return ValueToPixels(value, false, PosYIsChannel());
}
double TiPlotAnnotation::PixelsXToPosition(int value) {
    return PixelsToValue(value, true, PosXIsChannel());
}
double TiPlotAnnotation::PixelsYToPosition(int value) {
    return PixelsToValue(value, false, PosYIsChannel());
}

// A width (or height) in pixels: measured from the axis minimum in a channel's units, from 0
// in percent.
int TiPlotAnnotation::SizeToPixels(double size, bool x) {
    const bool channel = x ? SizeXIsChannel() : SizeYIsChannel();
    // A channel size without a channel axis is 0 pixels.
    TiPlotAxis* a = channel ? ChannelAxis(x) : nullptr;
    if (channel && !a) return 0;
    // With an axis minimum of 100 and a size of 20, the width is the pixel distance from 100 to
    // 120; in percent it is from 0 to the size. The absolute value keeps it non-negative on
    // inverted axes.
    const double base = a ? a->Min() : 0;
    return std::abs(ValueToPixels(size + base, x, channel) - ValueToPixels(base, x, channel));
}

// A pixel along the X (or Y) axis as a value in the size reference's units.
double TiPlotAnnotation::PixelsToSize(int pixels, bool x) {
    // Returns a position, not a width: callers take the difference of two such values.
    return PixelsToValue(pixels, x, x ? SizeXIsChannel() : SizeYIsChannel());
}

bool TiPlotAnnotation::Sizable() const {
    // Only the five box styles can be resized, and only with UserCanSize set.
    if (!userCanSize_) return false;
    switch (style_) {
        case ipasRectangle:
        case ipasTextRectangle:
        case ipasEllipse:
        case ipasEllipse2:
        case ipasRectangle2:
            return true;
        default:
            return false;
    }
}

// ---- notices ----

void TiPlotAnnotation::NotificationRemove(TiPlotObject* sender) {
    if (!sender) return;
    // Cached pointers to removed objects are dropped; channelName_ stays, so Channel() can find a
    // later channel of that name.
    if (sender == static_cast<TiPlotObject*>(dataView_)) dataView_ = nullptr;
    if (sender == static_cast<TiPlotObject*>(channel_)) channel_ = nullptr;
}

void TiPlotAnnotation::NotificationRename(TiPlotObject* sender) {
    // Only channel renames matter here.
    if (!sender || !dynamic_cast<TiPlotChannelCustom*>(sender)) return;
    // It is ours when it is the cached channel or its old name equals channelName_ ignoring case,
    // so the name follows the channel.
    const bool ours = sender == static_cast<TiPlotObject*>(channel_) ||
                      (!channelName_.empty() && SameText(sender->NameOld(), channelName_));
    if (ours) channelName_ = sender->Name();
}

void TiPlotAnnotation::NotificationSetFocus(TiPlotObject* sender) {
    // Another object becoming selected deselects this one.
    if (sender != this && sender && sender->UserSelected()) SetUserSelected(false);
}

// ---- drawing ----

void TiPlotAnnotation::SetHandles(const TRect& r, const TRect& view) {
    // A 6 x 6 square around each corner, clipped to the view; a corner far outside gives an empty
    // rectangle, which Inside never hits and Draw never inverts.
    auto at = [&](int x, int y) { return Intersection(Rect(x - 3, y - 3, x + 3, y + 3), view); };
    sizeTopLeft_ = at(r.Left, r.Top);
    sizeTopRight_ = at(r.Right, r.Top);
    sizeBottomLeft_ = at(r.Left, r.Bottom);
    sizeBottomRight_ = at(r.Right, r.Bottom);
}

// Text and text-box shapes: a block of lines centred on the anchor, or set off to one side of
// it by the margins.
void TiPlotAnnotation::DrawText(TCanvas* canvas, TColor back, const TRect& view, int sx, int sy) {
    canvas->Font()->Assign(font_);
    int w = GetMaxLineWidth(canvas, text_), h = GetTextBlockHeight(canvas, text_);
    // Measured unrotated, so a quarter turn swaps width and height.
    if (textRotation_ == ira090 || textRotation_ == ira270) std::swap(w, h);
    const int m = style_ == ipasTextBox ? outerMargin_ : 0;
    w += 2 * m;
    h += 2 * m;
    // For a 40 x 12 text in a text box with OuterMargin 2 the box is 44 x 16; with left alignment,
    // TextHorzMargin 1 and "A" 8 pixels wide, dx is 8 + 22 = 30, so the box starts 8 pixels right
    // of the anchor.
    const int dx = RoundPx(canvas->TextWidth("A") * textHorzMargin_) + w / 2;
    const int dy = RoundPx(canvas->TextHeight("A") * textVertMargin_) + h / 2;
    if (textHorzAlignment_ == iahLeft) sx += dx;
    if (textHorzAlignment_ == iahRight) sx -= dx;
    if (textVertAlignment_ == iavTop) sy += dy;
    if (textVertAlignment_ == iavBottom) sy -= dy;
    const TRect box = Rect(sx - w / 2, sy - h / 2, sx - w / 2 + w, sy - h / 2 + h);
    // Off-view text draws nothing and showing_ stays false, so it cannot be clicked.
    if (!Meets(box, view)) return;
    if (style_ == ipasTextBox) canvas->Rectangle(box);
    canvas->Brush()->SetStyle(bsClear);
    const TRect inner = Rect(box.Left + m, box.Top + m, box.Right - m, box.Bottom - m);
    DrawRotatedText(canvas, text_, inner, textRotation_, textLineAlignment_, Enabled(), back);
    // Only the click rectangle is set: drawRect_ and the handles stay empty for text.
    clickRect_ = box;
    showing_ = true;
}

void TiPlotAnnotation::Draw(TCanvas* canvas, TColor back) {
    showing_ = false;
    // Cleared before any early return, so an annotation not drawn this time cannot be hit by the
    // mouse.
    clickRect_ = drawRect_ = sizeTopLeft_ = sizeTopRight_ = sizeBottomLeft_ = sizeBottomRight_ = {};
    if (!Visible()) return;
    if (AnyDataView() && !dataView_) return;
    if (AnyChannel() && !ChannelAxis(true)) return;
    const bool rev = XYAxesReversed();
    // Without a data view the owner's whole client area is the view.
    const TRect view = dataView_
                           ? dataView_->DrawRect()
                           : (Owner() ? Rect(0, 0, Owner()->Width(), Owner()->Height()) : TRect{});
    // The data view in the axes' own frame: X along the first coordinate.
    const TRect viewA = XYReverseRect(rev, view.Left, view.Top, view.Right, view.Bottom);
    const int px = PositionXToPixels(x_), py = PositionYToPixels(y_);
    const int px2 = PositionXToPixels(x2_), py2 = PositionYToPixels(y2_);
    // The halves truncate: an 11-pixel width gives a 10-pixel box.
    const int hw = SizeToPixels(width_, true) / 2, hh = SizeToPixels(height_, false) / 2;
    const TRect centred = XYReverseRect(rev, px - hw, py - hh, px + hw, py + hh);
    const TRect twoCorner = XYReverseRect(rev, px, py, px2, py2);
    const TPoint anchor = XYReversePoint(rev, px, py);

    if (clipToAxes_ || (reference_ == iprtChannel && Owner() && Owner()->ClipAnnotationsToAxes())) {
        if (AnyChannel()) {
            TiPlotAxis* xa = ChannelAxis(true);
            TiPlotAxis* ya = ChannelAxis(false);
            TRect clip = XYReverseRect(rev, xa->MinPixels(), ya->MinPixels(), xa->MaxPixels(),
                                       ya->MaxPixels());
            // One pixel added so the axes' maximum pixels stay inside the clip.
            canvas->IntersectClipRect(Rect(clip.Left, clip.Top, clip.Right + 1, clip.Bottom + 1));
        }
    }

    TPen* pen = canvas->Pen();
    pen->SetColor(penColor_);
    pen->SetWidth(penWidth_);
    pen->SetStyle(penStyle_);
    canvas->SetBkColor(back);
    TBrush* brush = canvas->Brush();
    const bool lineStyle = style_ == ipasLine || style_ == ipasLineX || style_ == ipasLineY;
    // Line styles ignore BrushColor and BrushStyle and use a solid brush of the background colour.
    brush->SetColor(lineStyle ? back : brushColor_);
    brush->SetStyle(lineStyle ? bsSolid : brushStyle_);

    auto box = [&](const TRect& r, bool ellipse) {
        if (!Meets(r, view)) return;
        if (ellipse)
            canvas->Ellipse(r);
        else
            canvas->Rectangle(r);
        // The click rectangle is clipped to the view, while drawRect_ keeps the whole shape for
        // resizing from the press.
        clickRect_ = Intersection(r, view);
        drawRect_ = r;
        SetHandles(r, view);
        showing_ = true;
    };
    auto line = [&](TPoint a, TPoint b) {
        // A line that misses the view draws nothing, and the caller learns this from the result.
        if (!LineIntersectsRect(a, b, view)) return false;
        canvas->Polyline({a, b});
        showing_ = true;
        return true;
    };

    switch (style_) {
        case ipasText:
        case ipasTextBox:
            DrawText(canvas, back, view, anchor.x, anchor.y);
            break;
        case ipasLine:
            line(anchor, XYReversePoint(rev, px2, py2));
            break;
        case ipasLineX:
            // The vertical line spans the data view in the axes' own frame at pixel px.
            if (line(XYReversePoint(rev, px, viewA.Top), XYReversePoint(rev, px, viewA.Bottom)))
                clickRect_ = XYReverseRect(rev, px - 5, viewA.Top, px + 5, viewA.Bottom);
            break;
        case ipasLineY:
            if (line(XYReversePoint(rev, viewA.Left, py), XYReversePoint(rev, viewA.Right, py)))
                clickRect_ = XYReverseRect(rev, viewA.Left, py - 5, viewA.Right, py + 5);
            break;
        case ipasRectangle:
            // Rectangle, TextRectangle and Ellipse2 are centred on (X, Y) with Width and Height;
            // Rectangle2 and Ellipse span from (X, Y) to (X2, Y2).
            box(centred, false);
            break;
        case ipasRectangle2:
            box(twoCorner, false);
            break;
        case ipasEllipse:
            box(twoCorner, true);
            break;
        case ipasEllipse2:
            box(centred, true);
            break;
        case ipasTextRectangle: {
            box(centred, false);
            // No text when the box was not drawn.
            if (!showing_) break;
            canvas->Font()->Assign(font_);
            canvas->Brush()->SetStyle(bsClear);
            int w = GetMaxLineWidth(canvas, text_), h = GetTextBlockHeight(canvas, text_);
            if (textRotation_ == ira090 || textRotation_ == ira270) std::swap(w, h);
            // The horizontal margin is measured in widths of "0" here, against "A" in DrawText.
            const int mx = RoundPx(canvas->TextWidth("0") * textHorzMargin_);
            const int my = RoundPx(canvas->TextHeight("A") * textVertMargin_);
            TRect t = centred;
            // A centred alignment keeps the whole box as the text area; left with a margin of 4
            // and text 30 wide gives the strip from Left + 4 to Left + 34.
            if (textHorzAlignment_ == iahLeft)
                t = Rect(t.Left + mx, t.Top, t.Left + mx + w, t.Bottom);
            if (textHorzAlignment_ == iahRight)
                t = Rect(t.Right - mx - w, t.Top, t.Right - mx, t.Bottom);
            if (textVertAlignment_ == iavTop) t = Rect(t.Left, t.Top + my, t.Right, t.Top + my + h);
            if (textVertAlignment_ == iavBottom)
                t = Rect(t.Left, t.Bottom - my - h, t.Right, t.Bottom - my);
            DrawRotatedText(canvas, text_, t, textRotation_, textLineAlignment_, Enabled(), back);
            break;
        }
        case ipasPolygon: {
            // A polygon needs at least two points.
            if (polyPoints_.size() < 2) break;
            std::vector<TPoint> points;
            for (const auto& p : polyPoints_)
                points.push_back(
                    XYReversePoint(rev, PositionXToPixels(p.X), PositionYToPixels(p.Y)));
            const TRect bounds = TRegion::FromPolygon(points, WINDING).Box();
            if (!Meets(bounds, view)) break;
            canvas->Polygon(points);
            clickRect_ = Intersection(bounds, view);
            drawRect_ = bounds;
            SetHandles(bounds, view);
            showing_ = true;
            break;
        }
        case ipasImage: {
            // A picture set on the annotation comes before the image lists.
            if (TBitmap* image = image_.Get()) {
                // The picture's bottom-left pixel sets its transparent colour.
                image->SetTransparentColor(image->Canvas()->Pixels(0, image->Height() - 1));
                image->SetTransparent(true);
                const TRect r = Rect(anchor.x - image->Width() / 2, anchor.y - image->Height() / 2,
                                     anchor.x - image->Width() / 2 + image->Width(),
                                     anchor.y - image->Height() / 2 + image->Height());
                if (!Meets(r, view)) break;
                canvas->Draw(r.Left, r.Top, image);
                clickRect_ = r;
                showing_ = true;
                break;
            }
            // A picture index outside the list draws nothing.
            TCustomImageList* list = Owner() ? Owner()->ImageList(imageListIndex_ == 0   ? 0
                                                                  : imageListIndex_ == 1 ? 1
                                                                                         : 2)
                                             : nullptr;
            // ImageListIndex 0 and 1 pick those lists and any other value the third; a missing
            // list or picture ends the case.
            if (!list || !list->Image(imageIndex_)) break;
            const TRect r = Rect(anchor.x - list->Width() / 2, anchor.y - list->Height() / 2,
                                 anchor.x - list->Width() / 2 + list->Width(),
                                 anchor.y - list->Height() / 2 + list->Height());
            if (!Meets(r, view)) break;
            list->Draw(canvas, r.Left, r.Top, imageIndex_, Enabled());
            clickRect_ = r;
            showing_ = true;
            break;
        }
    }

    // Only box styles and polygons set handles; the empty ones of other styles are skipped by the
    // area check.
    if (showing_ && UserSelected() && showFocusRect_) {
        for (const TRect* h : {&sizeTopLeft_, &sizeTopRight_, &sizeBottomLeft_, &sizeBottomRight_})
            if (h->Right > h->Left && h->Bottom > h->Top) canvas->InvertRect(*h);
    }
}

// ---- mouse ----

bool TiPlotAnnotation::iMouseHitTest(const TiPlotMouseData& data) {
    // With SelectModeOnlyInteraction set, the annotation ignores the mouse unless the plot is in
    // select mode.
    if (selectModeOnlyInteraction_ && !(Owner() && Owner()->GetSelectMode())) return false;
    if (!showing_) return false;
    // The handles count as hits, and they reach 3 pixels outside the shape.
    for (const TRect* r :
         {&clickRect_, &sizeTopLeft_, &sizeTopRight_, &sizeBottomLeft_, &sizeBottomRight_})
        if (Inside(*r, data.X, data.Y)) return true;
    return false;
}

void TiPlotAnnotation::DoMouseLeft(const TiPlotMouseData& data) {
    if (!showing_) return;
    selectStyle_ = ipassNone;
    if (Sizable()) {
        // Handles are tried in this order, so on a shape small enough for handles to overlap the
        // top-left one wins.
        if (Inside(sizeTopLeft_, data.X, data.Y))
            selectStyle_ = ipassSizeTopLeft;
        else if (Inside(sizeBottomRight_, data.X, data.Y))
            selectStyle_ = ipassSizeBottomRight;
        else if (Inside(sizeTopRight_, data.X, data.Y))
            selectStyle_ = ipassSizeTopRight;
        else if (Inside(sizeBottomLeft_, data.X, data.Y))
            selectStyle_ = ipassSizeBottomLeft;
    }
    // Away from the handles, a press moves the annotation only with UserCanMove; otherwise
    // selectStyle_ stays ipassNone and moves do nothing.
    if (selectStyle_ == ipassNone && userCanMove_) selectStyle_ = ipassMove;
    mouseDown_ = true;
    // Everything is recorded as at the press, so each move is computed from the press and not
    // added up step by step.
    mouseDownRect_ = drawRect_;
    rectChange_ = false;
    mouseDownXValue_ = x_;
    mouseDownYValue_ = y_;
    mouseDownX2Value_ = x2_;
    mouseDownY2Value_ = y2_;
    mouseDownWidth_ = width_;
    mouseDownHeight_ = height_;
    mouseDownX_ = data.X;
    mouseDownY_ = data.Y;
    const TPoint anchor =
        XYReversePoint(XYAxesReversed(), PositionXToPixels(x_), PositionYToPixels(y_));
    mouseDownPositionPixelsX_ = anchor.x;
    mouseDownPositionPixelsY_ = anchor.y;
}

void TiPlotAnnotation::DoMouseMove(const TiPlotMouseData& data) {
    if (!UserSelected() || !mouseDown_ || selectStyle_ == ipassNone) return;
    const bool rev = XYAxesReversed();
    const int dx = data.X - mouseDownX_, dy = data.Y - mouseDownY_;
    TiPlotComponent* plot = Owner();
    if (selectStyle_ == ipassMove) {
        // The anchor recorded at the press plus the mouse's offset: anchor (100, 50) and a drag of
        // (+10, -5) gives (110, 45).
        const int sx = mouseDownPositionPixelsX_ + dx, sy = mouseDownPositionPixelsY_ + dy;
        // With reversed axes the screen's vertical coordinate is the X position.
        const double nx = PixelsXToPosition(rev ? sy : sx);
        const double ny = PixelsYToPosition(rev ? sx : sy);
        SetX(nx);
        SetY(ny);
        // Two-corner shapes keep their span: X 10 and X2 30 moved to X 15 give X2 35.
        if (style_ == ipasEllipse || style_ == ipasRectangle2) {
            SetX2(mouseDownX2Value_ - mouseDownXValue_ + nx);
            SetY2(mouseDownY2Value_ - mouseDownYValue_ + ny);
        }
        rectChange_ = true;
        if (plot) {
            // Each SetX/SetY call above has already fired its own coordinates event; the user move
            // event comes before the final one.
            plot->DoAnnotationEvent(this, TiPlotComponent::iaeMoveUser);
            plot->DoAnnotationEvent(this, TiPlotComponent::iaeCoordinatesChange);
        }
    } else {
        // Starts from the rectangle at the press, moving only the grabbed corner's two edges.
        TRect r = mouseDownRect_;
        const bool left = selectStyle_ == ipassSizeTopLeft || selectStyle_ == ipassSizeBottomLeft;
        const bool top = selectStyle_ == ipassSizeTopLeft || selectStyle_ == ipassSizeTopRight;
        (left ? r.Left : r.Right) += dx;
        (top ? r.Top : r.Bottom) += dy;
        // The screen edges along the X axis and along the Y axis.
        const int xa = rev ? r.Top : r.Left, xb = rev ? r.Bottom : r.Right;
        const int ya = rev ? r.Left : r.Top, yb = rev ? r.Right : r.Bottom;
        if (style_ == ipasEllipse || style_ == ipasRectangle2) {
            // Fields are written directly, bypassing the finite check and per-field events; the
            // events are fired once below.
            x_ = PixelsXToPosition(xa);
            x2_ = PixelsXToPosition(xb);
            y_ = PixelsYToPosition(ya);
            y2_ = PixelsYToPosition(yb);
        } else {
            // Centred shapes get the midpoint as centre; dragging a corner past the opposite one
            // still gives a positive size through the absolute value.
            x_ = (PixelsXToPosition(xa) + PixelsXToPosition(xb)) / 2;
            y_ = (PixelsYToPosition(ya) + PixelsYToPosition(yb)) / 2;
            width_ = std::abs(PixelsToSize(xb, true) - PixelsToSize(xa, true));
            height_ = std::abs(PixelsToSize(yb, false) - PixelsToSize(ya, false));
        }
        rectChange_ = true;
        DoChange();
        if (plot) {
            plot->DoAnnotationEvent(this, TiPlotComponent::iaeCoordinatesChange);
            plot->DoAnnotationEvent(this, TiPlotComponent::iaeResizeUser);
        }
    }
    DoChange();
}

void TiPlotAnnotation::DoMouseUp(const TiPlotMouseData& data) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    TiPlotComponent* plot = Owner();
    // A click counts only when the release still hits the annotation.
    if (plot && iMouseHitTest(data)) plot->DoObjectClick(this);
    // ChangeFinished follows only a press that moved or resized something.
    if (plot && rectChange_) plot->DoAnnotationEvent(this, TiPlotComponent::iaeChangeFinished);
    selectStyle_ = ipassNone;
}

TCursor TiPlotAnnotation::GetMouseCursor(int x, int y) {
    TCursor cursor = crHandPoint;
    if (Sizable() && UserSelected()) {
        // Diagonal cursors over the handles of a selected, sizable shape; the hand everywhere
        // else.
        if (Inside(sizeTopLeft_, x, y) || Inside(sizeBottomRight_, x, y)) cursor = crSizeNWSE;
        if (Inside(sizeTopRight_, x, y) || Inside(sizeBottomLeft_, x, y)) cursor = crSizeNESW;
    }
    return cursor;
}

// ---- the plot's side ----

int TiPlotComponent::AddAnnotation() {
    // The plot's defaults are applied after creation, each through its setter.
    const int index = master_->AddAnnotation();
    TiPlotAnnotation* a = GetAnnotation(index);
    const TAnnotationDefaults& d = annotationDefaults_;
    a->SetPenColor(d.PenColor);
    a->SetPenStyle(d.PenStyle);
    a->SetPenWidth(d.PenWidth);
    a->SetBrushColor(d.BrushColor);
    a->SetBrushStyle(d.BrushStyle);
    a->SetReference(static_cast<TiPlotReferenceType>(d.Reference));
    a->SetReferencePositionX(static_cast<TiPlotReferenceIndividual>(d.ReferencePositionX));
    a->SetReferencePositionY(static_cast<TiPlotReferenceIndividual>(d.ReferencePositionY));
    a->SetReferenceSizeX(static_cast<TiPlotReferenceIndividual>(d.ReferenceSizeX));
    a->SetReferenceSizeY(static_cast<TiPlotReferenceIndividual>(d.ReferenceSizeY));
    a->Font()->Assign(d.Font);
    return index;
}

TiPlotAnnotation* TiPlotComponent::GetAnnotation(int index) const {
    // An item that is not an annotation gives null.
    return dynamic_cast<TiPlotAnnotation*>(master_->AnnotationManager().Items(index));
}

void TiPlotComponent::DoAnnotationEvent(TiPlotObject* annotation, TAnnotationEvent which) {
    // No events while loading, and none for an annotation the manager does not hold.
    if (IsLoading()) return;
    const int index = master_->AnnotationManager().IndexOf(annotation);
    if (index < 0) return;
    // Indexed by which, so this order must follow the values of TAnnotationEvent.
    const TiPlotObjectEvent* events[] = {&OnAnnotationCoordinatesChange, &OnAnnotationMoveUser,
                                         &OnAnnotationResizeUser,
                                         &OnAnnotationCoordinatesChangeFinished};
    if (*events[which]) (*events[which])(this, index);
}

int TiPlotComponent::GetAnnotationIndexByName(const std::string& name) const {
    return master_->AnnotationManager().IndexOfName(name);
}
TiPlotAnnotation* TiPlotComponent::GetAnnotationByName(const std::string& name) const {
    const int i = GetAnnotationIndexByName(name);
    // An unknown name gives index -1 and so null.
    return i < 0 ? nullptr : GetAnnotation(i);
}
