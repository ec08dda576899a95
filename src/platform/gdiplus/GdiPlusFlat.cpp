// Graphics, pens, brushes, paths, regions and matrices of the flat drawing layer, on QPainter.

#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "platform/gdiplus/GdiPlusInternal.h"
#include "platform/ui/Canvas.h"

namespace {

// Far enough out to stand for "everywhere" in clip arithmetic.
const QRectF kInfinite(-1.0e7, -1.0e7, 2.0e7, 2.0e7);

// Combines a matrix with one operation in the caller's order. A QTransform product applies its
// left factor first, so Prepend puts op on the left. For example, with m a scale by 2 and op a
// shift by 10, Prepend maps x to 2x + 20 and Append maps it to 2x + 10.
QTransform OrderedProduct(const QTransform& m, const QTransform& op, MatrixOrder order) {
    // Prepend: the operation applies first, then the matrix.
    return order == MatrixOrderPrepend ? op * m : m * op;
}

// Joins pt to the current figure with a line when asked to and a figure is open; otherwise it
// starts a new figure at pt. Every point also goes into points, which the point count and a path
// gradient's default centre are taken from.
void AddPoint(GpPath* p, const QPointF& pt, bool lineFromLast) {
    if (lineFromLast && p->figureOpen) {
        p->path.lineTo(pt);
    } else {
        p->path.moveTo(pt);
        p->figureOpen = true;
    }
    p->points.push_back(pt);
}

// Any shape other than a first, lone ellipse clears the ellipse mark, so a path gradient on the
// path is drawn by PathRamp instead of as a radial gradient.
void NotEllipse(GpPath* p) { p->ellipse.reset(); }

// Cardinal spline through the points as cubic Béziers: control points P_i ± t/3 (P_i+1 − P_i−1).
void AddCardinal(GpPath* p, const QPointF* pts, int n, float tension) {
    NotEllipse(p);
    // The curve's first point goes through AddPoint, so it joins an open figure like a line does;
    // only that point and each segment's end are counted as points.
    AddPoint(p, pts[0], true);
    const double k = tension / 3.0;
    for (int i = 0; i + 1 < n; ++i) {
        // At the ends, the missing neighbour is the end point itself, because prev and next are
        // clamped to the array. With tension 0.5, k is 1/6 of the neighbours' difference.
        const QPointF& prev = pts[std::max(0, i - 1)];
        const QPointF& a = pts[i];
        const QPointF& b = pts[i + 1];
        const QPointF& next = pts[std::min(n - 1, i + 2)];
        p->path.cubicTo(a + (b - prev) * k, b - (next - a) * k, b);
        p->points.push_back(b);
    }
}

// An infinite first operand arrives as a flag and an empty path, and is widened to the kInfinite
// rectangle only where the mode needs its area. Replace, and Intersect with an infinite a, give b.
// Union with an infinite a stays infinite, the only case that sets resultInfinite. Xor, Exclude
// and Complement work on the rectangle.
QPainterPath Combine(const QPainterPath& a, bool aInfinite, const QPainterPath& b, CombineMode mode,
                     bool& resultInfinite) {
    QPainterPath inf;
    inf.addRect(kInfinite);
    const QPainterPath& av = aInfinite ? inf : a;
    resultInfinite = false;
    switch (mode) {
        case CombineModeReplace:
            return b;
        case CombineModeIntersect:
            return aInfinite ? b : a.intersected(b);
        case CombineModeUnion:
            if (aInfinite) {
                resultInfinite = true;
                return {};
            }
            return a.united(b);
        case CombineModeXor:
            return av.united(b).subtracted(av.intersected(b));
        case CombineModeExclude:
            return av.subtracted(b);
        case CombineModeComplement:
            return b.subtracted(av);
    }
    return b;
}

// The clip is stored after the world transform, in the coordinates of the painter's own mapping,
// so a later change of the world transform leaves an existing clip where it was. No clip at all
// counts as an infinite first operand, and an infinite new operand is put in as the kInfinite
// rectangle without mapping.
Status SetClip(GpGraphics* g, const QPainterPath& worldPath, bool infinite, CombineMode mode) {
    if (!g) return InvalidParameter;
    // While a canvas from GdipGetDC is out, the calls that check dc refuse with ObjectBusy,
    // because the canvas holds the painter until GdipReleaseDC.
    if (g->dc) return ObjectBusy;
    QPainterPath mapped = infinite ? QPainterPath() : g->world.map(worldPath);
    if (infinite) mapped.addRect(kInfinite);
    bool inf = false;
    QPainterPath r = Combine(g->clip ? *g->clip : QPainterPath(), !g->clip, mapped, mode, inf);
    // Only a union with an infinite clip clears the clip; every other result is stored, even an
    // empty one.
    if (inf) {
        g->clip.reset();
    } else {
        g->clip = r;
    }
    return Ok;
}

// DashStyleSolid, DashStyleCustom and every other value draw a solid line.
Qt::PenStyle QtDash(DashStyle s) {
    switch (s) {
        case DashStyleDash:
            return Qt::DashLine;
        case DashStyleDot:
            return Qt::DotLine;
        case DashStyleDashDot:
            return Qt::DashDotLine;
        case DashStyleDashDotDot:
            return Qt::DashDotDotLine;
        default:
            return Qt::SolidLine;
    }
}

}  // namespace

// A pen carries its own copy of a brush, so it can stroke with a hatch, a texture or a gradient as
// well as a colour.
struct GpPen {
    GpBrush brush;
    float width = 1;
    DashStyle dash = DashStyleSolid;
    LineCap endCap = LineCapFlat;
};

// Fills, clips, regions and hit tests take the path through this copy, so the fill mode chosen for
// the path always decides the inside.
QPainterPath GpPath::Filled() const {
    QPainterPath r = path;
    r.setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    return r;
}

QColor ToQColorARGB(ARGB c) {
    // QColor(QRgb) would drop the alpha: translucent fills must keep it.
    return QColor::fromRgba(qRgba(ARGBr(c), ARGBg(c), ARGBb(c), ARGBa(c)));
}

// ---- Start-up -------------------------------------------------------------------------------

Status GdiplusStartup() { return Ok; }
void GdiplusShutdown() {}

// ---- Scope ----------------------------------------------------------------------------------

GpScope::GpScope(GpGraphics* g, bool shapes) : g_(g) {
    // Each drawing call runs between save and restore on the shared painter, so the hints, clip
    // and transform set here are undone by the destructor, and the next call starts again from the
    // target's own state.
    QPainter& p = *g->painter;
    p.save();
    // The hints first: a clip path is laid with the smoothing in force, and laid again from the
    // start when the smoothing changes after it.
    p.setRenderHint(QPainter::Antialiasing, shapes && g->Smooth());
    p.setRenderHint(QPainter::SmoothPixmapTransform, g->Smooth());
    p.setRenderHint(QPainter::TextAntialiasing,
                    g->textHint != TextRenderingHintSingleBitPerPixel &&
                        g->textHint != TextRenderingHintSingleBitPerPixelGridFit);
    // The stored clip is in the coordinates of the base mapping, so it is laid under base alone.
    if (g->clip) {
        p.setWorldTransform(g->base);
        // It is cut with any clip the target's painter already has, rather than replacing that
        // clip.
        p.setClipPath(*g->clip, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    QTransform t = g->world;
    // With smoothing on, whole coordinates are pixel centres.
    if (shapes && g->Smooth()) t *= QTransform::fromTranslate(0.5, 0.5);
    // The world transform applies first, then the base mapping the painter had when the graphics
    // was made. With smoothing and an identity base, the whole point (3, 3) lands at (3.5, 3.5),
    // the centre of pixel 3, so a one-unit line fills one pixel row instead of two half rows.
    p.setWorldTransform(t * g->base);
    // Brush origin, composition and opacity are reset for every call, so whatever the canvas left
    // in them cannot leak into the drawing.
    p.setBrushOrigin(0, 0);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(1.0);
}

// Pairs with the save in the constructor; the painter goes back to the state it had before the
// call.
GpScope::~GpScope() { g_->painter->restore(); }

// ---- Graphics -------------------------------------------------------------------------------

Status GdipCreateFromCanvas(TCanvas* canvas, GpGraphics** graphics) {
    if (!graphics) return InvalidParameter;
    *graphics = nullptr;
    // *graphics was set to null first, so every failure from here on leaves the caller holding
    // null.
    if (!canvas) return InvalidParameter;
    QPainter* p = canvas->Painter();
    // A canvas whose painter is missing or not active has nothing to draw on yet, which is
    // reported as WrongState.
    if (!p || !p->isActive()) return WrongState;
    auto g = new GpGraphics;
    g->painter = p;
    // base is the painter's mapping at this moment. The world transform is laid over it on every
    // call, and GdipGraphicsClear maps back through its inverse.
    g->base = p->worldTransform();
    *graphics = g;
    return Ok;
}

Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
    if (!graphics) return InvalidParameter;
    *graphics = nullptr;
    if (!image || image->image.isNull()) return InvalidParameter;
    auto g = new GpGraphics;
    // The graphics owns this painter on the image and frees it together with itself.
    g->own = std::make_unique<QPainter>(&image->image);
    // A painter that could not begin on the image leaves nothing behind: the half-made graphics is
    // deleted and ObjectBusy returned.
    if (!g->own->isActive()) {
        delete g;
        return ObjectBusy;
    }
    g->painter = g->own.get();
    *graphics = g;
    return Ok;
}

Status GdipDeleteGraphics(GpGraphics* graphics) {
    if (!graphics) return InvalidParameter;
    delete graphics;
    return Ok;
}

Status GdipGetDC(GpGraphics* graphics, TCanvas** dc) {
    if (!graphics || !dc) return InvalidParameter;
    *dc = nullptr;
    // Only one canvas may be out at a time.
    if (graphics->dc) return ObjectBusy;
    if (!graphics->painter || !graphics->painter->isActive()) return WrongState;
    // Between calls the painter stands at the target's own mapping and clip: the canvas takes
    // those, and gives the painter back as it found it.
    graphics->dc = std::make_unique<TCanvas>();
    graphics->dc->Attach(graphics->painter);
    *dc = graphics->dc.get();
    return Ok;
}

Status GdipReleaseDC(GpGraphics* graphics, TCanvas* dc) {
    // Only the canvas this graphics handed out is accepted. It is detached before it is destroyed,
    // so it gives the painter back first.
    if (!graphics || !dc || dc != graphics->dc.get()) return InvalidParameter;
    graphics->dc->Detach();
    graphics->dc.reset();
    return Ok;
}

// Drawing goes straight to the painter, so there is nothing to flush.
Status GdipFlush(GpGraphics* graphics, FlushIntention) { return graphics ? Ok : InvalidParameter; }

Status GdipGraphicsClear(GpGraphics* g, ARGB color) {
    if (!g) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    GpScope s(g, false);
    QPainter& p = s.P();
    // Source composition replaces the pixels, alpha included, instead of blending over them, so
    // clearing with a fully transparent colour makes the area transparent.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The world transform is dropped so the fill covers the whole device. The device rectangle is
    // mapped back through the inverse of base, which the painter then maps forward onto exactly
    // the device. The stored clip, already laid by the scope, still limits the fill.
    p.setWorldTransform(g->base);
    const QRect all(0, 0, p.device()->width(), p.device()->height());
    p.fillRect(g->base.inverted().mapRect(QRectF(all)), ToQColorARGB(color));
    return Ok;
}

Status GdipSetWorldTransform(GpGraphics* g, GpMatrix* m) {
    if (!g || !m) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    // The matrix's value is taken now; later changes to the GpMatrix do not reach the graphics.
    g->world = m->m;
    return Ok;
}
Status GdipResetWorldTransform(GpGraphics* g) {
    if (!g) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    g->world = QTransform();
    return Ok;
}
Status GdipGetWorldTransform(GpGraphics* g, GpMatrix* m) {
    if (!g || !m) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    m->m = g->world;
    return Ok;
}
Status GdipSetSmoothingMode(GpGraphics* g, int mode) {
    // Modes from SmoothingModeDefault up to 5 are accepted.
    if (!g || mode < SmoothingModeDefault || mode > 5) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    g->smoothing = mode;
    return Ok;
}
Status GdipGetSmoothingMode(GpGraphics* g, int* mode) {
    if (!g || !mode) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    *mode = g->smoothing;
    return Ok;
}
Status GdipSetCompositingQuality(GpGraphics* g, int quality) {
    if (!g) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    // Any value is stored as it is.
    g->compositing = quality;
    return Ok;
}
Status GdipGetCompositingQuality(GpGraphics* g, int* quality) {
    if (!g || !quality) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    *quality = g->compositing;
    return Ok;
}
Status GdipSetTextRenderingHint(GpGraphics* g, TextRenderingHint mode) {
    // Hints from 0 up to TextRenderingHintClearTypeGridFit are accepted; the two single-bit hints
    // turn text antialiasing off in GpScope.
    if (!g || mode < 0 || mode > TextRenderingHintClearTypeGridFit) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    g->textHint = mode;
    return Ok;
}
Status GdipGetTextRenderingHint(GpGraphics* g, TextRenderingHint* mode) {
    if (!g || !mode) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    *mode = g->textHint;
    return Ok;
}

namespace {

// The pen's brush is made for the current device mapping, so a hatched pen lines up with pixels
// the way a hatch fill does. Joins are always mitred. Round and Square end caps map to Qt's caps,
// and anything else to a flat cap.
QPen MakeQPen(const GpPen& pen, const QTransform& toDevice) {
    QPen q(MakeQBrush(pen.brush, toDevice), pen.width);
    q.setStyle(QtDash(pen.dash));
    q.setCapStyle(pen.endCap == LineCapRound    ? Qt::RoundCap
                  : pen.endCap == LineCapSquare ? Qt::SquareCap
                                                : Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    return q;
}

// The common body of the stroke calls: checks, a scope for the call, the pen with no fill, then
// the caller's drawing on the prepared painter.
Status Stroke(GpGraphics* g, GpPen* pen, const std::function<void(QPainter&)>& draw) {
    if (!g || !pen) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    GpScope s(g);
    QPainter& p = s.P();
    // The brush is built from the transform the scope has just set, with the world transform, any
    // half-pixel offset and base all included.
    p.setPen(MakeQPen(*pen, p.worldTransform()));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return Ok;
}

// The brush set up on the graphics' painter, then draw(painter) to fill with it.
template <class Draw>
Status FillWith(GpGraphics* g, GpBrush* brush, const Draw& draw) {
    if (!g || !brush) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    GpScope s(g);
    QPainter& p = s.P();
    // A path gradient paints only inside its own path.
    if (brush->type == BrushTypePathGradient && brush->path)
        p.setClipPath(brush->path->Filled(), Qt::IntersectClip);
    // A clamped texture is laid once, with nothing around it.
    if (brush->type == BrushTypeTextureFill && brush->wrap == WrapModeClamp) {
        QPainterPath once;
        once.addPolygon(brush->transform.map(QPolygonF(QRectF(brush->texture.rect()))));
        p.setClipPath(once, Qt::IntersectClip);
    }
    p.setPen(Qt::NoPen);
    // Like the pen's, this brush is made against the scope's final transform, so hatches line up
    // with device pixels.
    p.setBrush(MakeQBrush(*brush, p.worldTransform()));
    draw(p);
    return Ok;
}

Status FillShape(GpGraphics* g, GpBrush* brush, const QPainterPath& shape) {
    return FillWith(g, brush, [&](QPainter& p) { p.drawPath(shape); });
}

// Serves both point forms, since each has X and Y members.
template <class P>
QPolygonF ToPolygon(const P* pts, int count) {
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i) poly.append(QPointF(pts[i].X, pts[i].Y));
    return poly;
}

// The float and the integer point forms of each call below share one body.
template <class P>
Status DrawPolyline(GpGraphics* g, GpPen* pen, const P* points, int count) {
    // A polyline needs at least two points. A null or short array fails before the graphics or the
    // pen is looked at.
    if (!points || count < 2) return InvalidParameter;
    QPolygonF poly = ToPolygon(points, count);
    return Stroke(g, pen, [&](QPainter& p) { p.drawPolyline(poly); });
}

template <class P>
Status FillPolygon(GpGraphics* g, GpBrush* brush, const P* points, int count, FillMode mode) {
    // A filled polygon needs at least three corners; fewer give InvalidParameter.
    if (!points || count < 3) return InvalidParameter;
    // Filled as a polygon: the same figure without a path built of it, corner by corner (a
    // band's area has thousands of corners and is filled at every step of a drag).
    const QPolygonF poly = ToPolygon(points, count);
    return FillWith(g, brush, [&](QPainter& p) {
        p.drawPolygon(poly, mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    });
}

}  // namespace

Status GdipDrawLine(GpGraphics* g, GpPen* pen, float x1, float y1, float x2, float y2) {
    return Stroke(g, pen, [&](QPainter& p) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); });
}

Status GdipDrawLines(GpGraphics* g, GpPen* pen, const GpPointF* points, int count) {
    return DrawPolyline(g, pen, points, count);
}

Status GdipDrawLinesI(GpGraphics* g, GpPen* pen, const GpPoint* points, int count) {
    return DrawPolyline(g, pen, points, count);
}

Status GdipDrawArc(GpGraphics* g, GpPen* pen, float x, float y, float w, float h, float start,
                   float sweep) {
    // An empty or negative box is refused before anything is drawn.
    if (w <= 0 || h <= 0) return InvalidParameter;
    QPainterPath path;
    // The flat API measures angles clockwise and QPainterPath counter-clockwise, so start and
    // sweep are negated. For example, start 90 puts the arc's first point at the bottom of the box
    // on a y-down device.
    path.arcMoveTo(QRectF(x, y, w, h), -start);
    path.arcTo(QRectF(x, y, w, h), -start, -sweep);
    return Stroke(g, pen, [&](QPainter& p) { p.drawPath(path); });
}

Status GdipDrawRectangle(GpGraphics* g, GpPen* pen, float x, float y, float w, float h) {
    return Stroke(g, pen, [&](QPainter& p) { p.drawRect(QRectF(x, y, w, h)); });
}

Status GdipDrawEllipse(GpGraphics* g, GpPen* pen, float x, float y, float w, float h) {
    return Stroke(g, pen, [&](QPainter& p) { p.drawEllipse(QRectF(x, y, w, h)); });
}

Status GdipDrawPolygon(GpGraphics* g, GpPen* pen, const GpPointF* points, int count) {
    // Two points are enough for an outline here; drawPolygon closes it back to the first point.
    if (!points || count < 2) return InvalidParameter;
    QPolygonF poly = ToPolygon(points, count);
    return Stroke(g, pen, [&](QPainter& p) { p.drawPolygon(poly); });
}

Status GdipDrawPath(GpGraphics* g, GpPen* pen, GpPath* path) {
    // The path is stroked as built. Figures closed with GdipClosePathFigure are drawn closed, and
    // open ones stay open.
    if (!path) return InvalidParameter;
    return Stroke(g, pen, [&](QPainter& p) { p.drawPath(path->path); });
}

Status GdipFillRectangle(GpGraphics* g, GpBrush* brush, float x, float y, float w, float h) {
    // Rectangles and ellipses are filled as paths through FillShape, so a path gradient's clip or
    // a clamped texture's clip applies to them as to any other shape.
    QPainterPath shape;
    shape.addRect(QRectF(x, y, w, h));
    return FillShape(g, brush, shape);
}

Status GdipFillEllipse(GpGraphics* g, GpBrush* brush, float x, float y, float w, float h) {
    QPainterPath shape;
    shape.addEllipse(QRectF(x, y, w, h));
    return FillShape(g, brush, shape);
}

Status GdipFillPolygon(GpGraphics* g, GpBrush* brush, const GpPointF* points, int count,
                       FillMode mode) {
    return FillPolygon(g, brush, points, count, mode);
}

Status GdipFillPolygonI(GpGraphics* g, GpBrush* brush, const GpPoint* points, int count,
                        FillMode mode) {
    return FillPolygon(g, brush, points, count, mode);
}

Status GdipFillPath(GpGraphics* g, GpBrush* brush, GpPath* path) {
    if (!path) return InvalidParameter;
    // Filled applies the path's fill mode, so a self-crossing figure fills by the rule the path
    // was made with.
    return FillShape(g, brush, path->Filled());
}

Status GdipFillRegion(GpGraphics* g, GpBrush* brush, GpRegion* region) {
    if (!region) return InvalidParameter;
    QPainterPath shape = region->path;
    // An infinite region is filled as the kInfinite rectangle, which the scope's clip and the
    // device then cut down to what is visible.
    if (region->infinite) {
        shape = QPainterPath();
        shape.addRect(kInfinite);
    }
    return FillShape(g, brush, shape);
}

Status GdipSetClipRect(GpGraphics* g, float x, float y, float w, float h, CombineMode mode) {
    QPainterPath r;
    r.addRect(QRectF(x, y, w, h));
    // The rectangle is in world coordinates; SetClip maps it with the current world transform
    // before storing it.
    return SetClip(g, r, false, mode);
}

Status GdipSetClipPath(GpGraphics* g, GpPath* path, CombineMode mode) {
    if (!path) return InvalidParameter;
    return SetClip(g, path->Filled(), false, mode);
}

Status GdipSetClipRegion(GpGraphics* g, GpRegion* region, CombineMode mode) {
    if (!region) return InvalidParameter;
    // A region's path is already filled, and it is handed on with its infinite flag just as it is.
    return SetClip(g, region->path, region->infinite, mode);
}

Status GdipResetClip(GpGraphics* g) {
    if (!g) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    // Having no clip is the same as having an infinite one.
    g->clip.reset();
    return Ok;
}

// ---- Pens -----------------------------------------------------------------------------------

Status GdipCreatePen1(ARGB color, float width, Unit_, GpPen** pen) {
    // The unit argument is ignored and the width is stored as given.
    if (!pen) return InvalidParameter;
    auto p = new GpPen;
    p->brush.type = BrushTypeSolidColor;
    p->brush.color = color;
    p->width = width;
    *pen = p;
    return Ok;
}

Status GdipCreatePen2(GpBrush* brush, float width, Unit_, GpPen** pen) {
    if (!pen) return InvalidParameter;
    *pen = nullptr;
    // *pen was set to null first, so a missing brush leaves the caller holding null.
    if (!brush) return InvalidParameter;
    auto p = new GpPen;
    // The brush is copied into the pen; the caller keeps its own brush and must still delete it.
    p->brush = *brush;
    p->width = width;
    *pen = p;
    return Ok;
}

Status GdipDeletePen(GpPen* pen) {
    if (!pen) return InvalidParameter;
    delete pen;
    return Ok;
}

Status GdipSetPenBrushFill(GpPen* pen, GpBrush* brush) {
    if (!pen || !brush) return InvalidParameter;
    pen->brush = *brush;
    return Ok;
}

Status GdipGetPenBrushFill(GpPen* pen, GpBrush** brush) {
    // On success the caller receives a new brush copied from the pen's, to be freed with
    // GdipDeleteBrush.
    if (!pen || !brush) return InvalidParameter;
    *brush = new GpBrush(pen->brush);
    return Ok;
}

Status GdipGetPenFillType(GpPen* pen, BrushType* type) {
    if (!pen || !type) return InvalidParameter;
    *type = pen->brush.type;
    return Ok;
}

Status GdipSetPenDashStyle(GpPen* pen, DashStyle style) {
    // Styles from DashStyleSolid to DashStyleCustom are accepted.
    if (!pen || style < DashStyleSolid || style > DashStyleCustom) return InvalidParameter;
    pen->dash = style;
    return Ok;
}

Status GdipGetPenDashStyle(GpPen* pen, DashStyle* style) {
    if (!pen || !style) return InvalidParameter;
    *style = pen->dash;
    return Ok;
}

Status GdipSetPenEndCap(GpPen* pen, LineCap cap) {
    if (!pen) return InvalidParameter;
    // Any cap value is stored; only round and square change how MakeQPen draws the ends.
    pen->endCap = cap;
    return Ok;
}

Status GdipSetPenWidth(GpPen* pen, float width) {
    if (!pen) return InvalidParameter;
    pen->width = width;
    return Ok;
}

Status GdipGetPenWidth(GpPen* pen, float* width) {
    if (!pen || !width) return InvalidParameter;
    *width = pen->width;
    return Ok;
}

// ---- Brushes --------------------------------------------------------------------------------

namespace {

// 8x8 hatch patterns, one byte per row, bit 7 the leftmost pixel.
struct HatchRows {
    uint8_t r[8];
};

// Rotates an 8-bit row right by n places, modulo 8. For example, Rotr(0x81, 1) is 0xC0. An n of 0
// or 8 gives v back, since (8 - n) & 7 is then 0 and both halves are v.
uint8_t Rotr(uint8_t v, int n) {
    n &= 7;
    return uint8_t((v >> n) | (v << ((8 - n) & 7)));
}

// Percent patterns from an ordered dither, so every density spreads evenly.
HatchRows Percent(int percent) {
    // An 8x8 ordered-dither threshold matrix that holds each of 0 to 63 exactly once; a cell is
    // set when its threshold is below the number of cells to set.
    static const int kBayer[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
        {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    HatchRows h{};
    // The percentage is rounded to the nearest 64th: 50 gives (3200 + 50) / 100 = 32 cells of 64,
    // and 5 gives 3.
    const int on = (percent * 64 + 50) / 100;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (kBayer[y][x] < on) h.r[y] |= uint8_t(0x80 >> x);
    return h;
}

HatchRows Diagonal(uint8_t seed, bool down) {
    HatchRows h{};
    // Each row is the seed rotated one place further than the row above: right when going down,
    // left when going up, because Rotr by 8 - y turns left by y. For example, Diagonal(0x80, true)
    // sets bit 7 in row 0, bit 6 in row 1, and so on.
    for (int y = 0; y < 8; ++y) h.r[y] = down ? Rotr(seed, y) : Rotr(seed, 8 - y);
    return h;
}

HatchRows Rows(std::initializer_list<uint8_t> rows) {
    HatchRows h{};
    int i = 0;
    // Values go to the rows in order. A list shorter than eight leaves the remaining rows zero,
    // and a longer one wraps round and overwrites from row 0.
    for (uint8_t v : rows) h.r[i++ % 8] = v;
    return h;
}

// Built once, on first use. GdipHatchPatternRow indexes it directly by HatchStyle value, so an
// entry's position is its style.
const std::vector<HatchRows>& HatchTable() {
    static const std::vector<HatchRows> table = [] {
        std::vector<HatchRows> t;
        t.push_back(Rows({0xFF, 0, 0, 0, 0, 0, 0, 0}));                       // Horizontal
        t.push_back(Rows({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));  // Vertical
        t.push_back(Diagonal(0x80, true));                                    // ForwardDiagonal
        t.push_back(Diagonal(0x01, false));                                   // BackwardDiagonal
        t.push_back(Rows({0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));  // Cross
        {
            HatchRows a = Diagonal(0x80, true), b = Diagonal(0x01, false);
            for (int i = 0; i < 8; ++i) a.r[i] |= b.r[i];
            t.push_back(a);  // DiagonalCross
        }
        // The twelve percent patterns sit between DiagonalCross and LightDownwardDiagonal, from 5
        // to 90 percent.
        for (int pct : {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90}) t.push_back(Percent(pct));
        t.push_back(Diagonal(0x88, true));   // LightDownwardDiagonal
        t.push_back(Diagonal(0x11, false));  // LightUpwardDiagonal
        t.push_back(Diagonal(0xCC, true));   // DarkDownwardDiagonal
        t.push_back(Diagonal(0x33, false));  // DarkUpwardDiagonal
        t.push_back(Diagonal(0xE0, true));   // WideDownwardDiagonal
        t.push_back(Diagonal(0x07, false));  // WideUpwardDiagonal
        t.push_back(Rows({0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}));  // LightVertical
        t.push_back(Rows({0xFF, 0, 0, 0, 0xFF, 0, 0, 0}));                    // LightHorizontal
        t.push_back(Rows({0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));  // NarrowVertical
        t.push_back(Rows({0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0}));              // NarrowHorizontal
        t.push_back(Rows({0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}));  // DarkVertical
        t.push_back(Rows({0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}));              // DarkHorizontal
        t.push_back(Rows({0x88, 0x44, 0x22, 0x11, 0, 0, 0, 0}));  // DashedDownwardDiagonal
        t.push_back(Rows({0x11, 0x22, 0x44, 0x88, 0, 0, 0, 0}));  // DashedUpwardDiagonal
        t.push_back(Rows({0xF0, 0, 0, 0, 0x0F, 0, 0, 0}));        // DashedHorizontal
        t.push_back(Rows({0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08}));  // DashedVertical
        t.push_back(Rows({0x80, 0x08, 0x40, 0x02, 0x10, 0x01, 0x20, 0x04}));  // SmallConfetti
        t.push_back(Rows({0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D}));  // LargeConfetti
        t.push_back(Rows({0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18}));  // ZigZag
        t.push_back(Rows({0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03}));  // Wave
        t.push_back(Rows({0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81}));  // DiagonalBrick
        t.push_back(Rows({0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08}));  // HorizontalBrick
        t.push_back(Rows({0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51}));  // Weave
        t.push_back(Rows({0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0}));  // Plaid
        t.push_back(Rows({0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01}));  // Divot
        t.push_back(Rows({0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00}));  // DottedGrid
        t.push_back(Rows({0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00}));  // DottedDiamond
        t.push_back(Rows({0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01}));  // Shingle
        t.push_back(Rows({0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99}));  // Trellis
        t.push_back(Rows({0x77, 0x98, 0xF8, 0xF8, 0x77, 0x89, 0x8F, 0x8F}));  // Sphere
        t.push_back(Rows({0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}));  // SmallGrid
        t.push_back(Rows({0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99}));  // SmallCheckerBoard
        t.push_back(Rows({0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}));  // LargeCheckerBoard
        t.push_back(Rows({0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x01}));  // OutlinedDiamond
        t.push_back(Rows({0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00}));  // SolidDiamond
        return t;
    }();
    return table;
}

// Pixels written straight into a premultiplied image must be premultiplied themselves.
QRgb Premul(ARGB c) { return qPremultiply(qRgba(ARGBr(c), ARGBg(c), ARGBb(c), ARGBa(c))); }

// Blends all four channels, alpha included, in their encoded values and rounds each one. For
// example, opaque black and opaque white at t 0.5 give 127.5 per colour channel, rounded to 128,
// so 0xFF808080.
ARGB Lerp(ARGB a, ARGB b, double t) {
    auto ch = [&](int shift) {
        const double v = ((a >> shift) & 0xFF) * (1 - t) + ((b >> shift) & 0xFF) * t;
        return ARGB(std::clamp(int(std::lround(v)), 0, 255)) << shift;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

// Gamma-corrected blending mixes the colours as light (gamma 2.2 undone), then encodes the
// mixture again; alpha mixes as it stands.
ARGB LerpLinearLight(ARGB a, ARGB b, double t) {
    // The colour channels go through pow with kGradientGamma before mixing and through its inverse
    // after, each clamped to 0..255.
    auto ch = [&](int shift) {
        const double va = std::pow(((a >> shift) & 0xFF) / 255.0, kGradientGamma);
        const double vb = std::pow(((b >> shift) & 0xFF) / 255.0, kGradientGamma);
        const double v = 255.0 * std::pow(va * (1 - t) + vb * t, 1.0 / kGradientGamma);
        return ARGB(std::clamp(int(std::lround(v)), 0, 255)) << shift;
    };
    const double alpha = ARGBa(a) * (1 - t) + ARGBa(b) * t;
    return (ARGB(std::clamp(int(std::lround(alpha)), 0, 255)) << 24) | ch(16) | ch(8) | ch(0);
}

// Colour at t along stops given as (position, colour), positions ascending.
ARGB AtStops(const std::vector<std::pair<float, ARGB>>& stops, double t, bool gamma = false) {
    // Before the first stop the first colour holds, and past the last stop the last colour.
    // Example: with stops (0, A), (0.5, B), (1, C), t 0.75 lies halfway between B and C.
    if (stops.empty()) return 0;
    if (t <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const double span = stops[i].first - stops[i - 1].first;
            // Two stops at the same position give the later colour there, since a span of 0 makes
            // u equal to 1.
            const double u = span > 0 ? (t - stops[i - 1].first) / span : 1.0;
            return gamma ? LerpLinearLight(stops[i - 1].second, stops[i].second, u)
                         : Lerp(stops[i - 1].second, stops[i].second, u);
        }
    }
    return stops.back().second;
}

// The toolkit's gradients blend stops linearly in the encoded values; for a gamma-corrected
// ramp each span is cut into short pieces whose ends carry the linear-light mixture, so the
// remaining error between two pieces stays below one step of a channel.
std::vector<std::pair<float, ARGB>> LinearLightStops(
    const std::vector<std::pair<float, ARGB>>& stops) {
    // Each span becomes kPieces stops ending at the next stop, so two stops grow to 33, and n
    // stops to 1 + 32 (n - 1).
    constexpr int kPieces = 32;
    std::vector<std::pair<float, ARGB>> out;
    if (stops.empty()) return out;
    out.push_back(stops.front());
    for (size_t i = 1; i < stops.size(); ++i) {
        const auto& [p0, c0] = stops[i - 1];
        const auto& [p1, c1] = stops[i];
        for (int k = 1; k <= kPieces; ++k) {
            const double u = double(k) / kPieces;
            out.emplace_back(float(p0 + (p1 - p0) * u), LerpLinearLight(c0, c1, u));
        }
    }
    return out;
}

QGradientStops QtStops(const std::vector<std::pair<float, ARGB>>& given, bool gamma = false) {
    // The stops are sorted by position first, stably so that equal positions keep their given
    // order, because LinearLightStops subdivides consecutive pairs.
    std::vector<std::pair<float, ARGB>> stops = given;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (gamma) stops = LinearLightStops(stops);
    QGradientStops q;
    // Positions are clamped into 0..1 here, after any subdivision.
    for (const auto& [pos, c] : stops) q.append({std::clamp<double>(pos, 0, 1), ToQColorARGB(c)});
    std::stable_sort(q.begin(), q.end(), [](const QGradientStop& a, const QGradientStop& b) {
        return a.first < b.first;
    });
    return q;
}

// Outline stops (position 0 at the outline, 1 at the centre) of a path gradient.
std::vector<std::pair<float, ARGB>> PathStops(const GpBrush& b, ARGB surround) {
    // A preset blend, when set, replaces the two-colour ramp from the surround colour at the
    // outline to the centre colour.
    if (!b.blend.empty()) return b.blend;
    return {{0.0f, surround}, {1.0f, b.centerColor}};
}

// A path gradient on any path: each pixel takes its fraction of the way from the outline to
// the centre along the ray from the centre, as the outline shrinks towards the centre.
QImage PathRamp(const GpBrush& b, QRectF& box) {
    // The ramp is drawn in path coordinates at one pixel per unit, over the path's bounds plus one
    // unit on each side, with each side cut to 1..4096 pixels. MakeQBrush then places the image at
    // the box's corner.
    const QPainterPath shape = b.path->Filled();
    box = shape.boundingRect().adjusted(-1, -1, 1, 1);
    const int w = std::clamp(int(std::ceil(box.width())), 1, 4096);
    const int h = std::clamp(int(std::ceil(box.height())), 1, 4096);
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    std::vector<QLineF> edges;
    std::vector<std::pair<ARGB, ARGB>> edgeColors;
    // With no surround colours, the outline is white.
    const ARGB first = b.surround.empty() ? 0xFFFFFFFF : b.surround.front();
    int vertex = 0;
    for (const QPolygonF& poly : shape.toSubpathPolygons()) {
        for (int i = 0; i + 1 < poly.size(); ++i, ++vertex) {
            edges.emplace_back(poly[i], poly[i + 1]);
            // Surround colours go to vertices in order across all figures. Vertices past the last
            // colour reuse it, and a single colour covers every vertex. Each edge blends the
            // colours of its two ends along u.
            auto colorOf = [&](int v) {
                return b.surround.size() > 1
                           ? b.surround[std::min<size_t>(v, b.surround.size() - 1)]
                           : first;
            };
            edgeColors.emplace_back(colorOf(vertex), colorOf(vertex + 1));
        }
    }
    const QPointF c = b.center;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QPointF p(box.left() + x + 0.5, box.top() + y + 0.5);
            const QPointF d = p - c;
            const double len = std::hypot(d.x(), d.y());
            double best = -1;
            ARGB surround = first;
            // The centre pixel has no direction, so a huge s gives it t 1, the centre colour.
            if (len < 1e-9) {
                best = 1e9;
            } else {
                for (size_t e = 0; e < edges.size(); ++e) {
                    // Solve c + s * d == a + u * (b - a) for the ray parameter s.
                    const QPointF a = edges[e].p1(), ab = edges[e].p2() - edges[e].p1();
                    const double den = d.x() * ab.y() - d.y() * ab.x();
                    if (std::abs(den) < 1e-12) continue;
                    const QPointF ca = a - c;
                    const double s = (ca.x() * ab.y() - ca.y() * ab.x()) / den;
                    const double u = (ca.x() * d.y() - ca.y() * d.x()) / den;
                    // s measures where the ray meets the edge, in units of the pixel's distance
                    // from the centre, so t = 1 - 1 / s is the pixel's share of the way in. A
                    // pixel halfway to the outline has s 2 and t 0.5; one on the outline has s 1
                    // and t 0; one outside has s below 1, which clamps to 0. The nearest crossing
                    // wins.
                    if (s > 0 && u >= 0 && u <= 1 && (best < 0 || s < best)) {
                        best = s;
                        surround = Lerp(edgeColors[e].first, edgeColors[e].second, u);
                    }
                }
            }
            // A pixel whose ray meets no edge is left transparent.
            if (best < 0) continue;
            const double t = std::clamp(1.0 - 1.0 / best, 0.0, 1.0);
            // The stops are rebuilt for each pixel because the outline colour found along its ray
            // changes from pixel to pixel.
            line[x] = Premul(AtStops(PathStops(b, surround), t, b.gamma));
        }
    }
    return img;
}

// Draws a path gradient on a lone ellipse as a radial gradient in the unit circle. The brush
// transform scales it by the radii and moves it to the ellipse's centre.
QBrush RadialOnEllipse(const GpBrush& b) {
    const QRectF e = *b.path->ellipse;
    const QPointF c = e.center();
    const double rx = e.width() / 2, ry = e.height() / 2;
    // The brush's centre becomes the focal point, measured in radii from the ellipse's centre.
    QPointF f((b.center.x() - c.x()) / rx, (b.center.y() - c.y()) / ry);
    // The focal point stays inside the ellipse, as the gradient is undefined outside it.
    const double fl = std::hypot(f.x(), f.y());
    // Example: a centre on the ellipse's right edge gives f (1, 0), which is pulled in to (0.999,
    // 0).
    if (fl > 0.999) f *= 0.999 / fl;
    QRadialGradient g(QPointF(0, 0), 1.0, f);
    QGradientStops stops;
    const ARGB surround = b.surround.empty() ? 0xFFFFFFFF : b.surround.front();
    std::vector<std::pair<float, ARGB>> given = PathStops(b, surround);
    std::stable_sort(given.begin(), given.end(),
                     [](const auto& a, const auto& c2) { return a.first < c2.first; });
    if (b.gamma) given = LinearLightStops(given);
    // Path stops run from the outline at 0 to the centre at 1, while the radial gradient runs from
    // the focal point at 0 to the circle at 1, so the positions are flipped and then sorted again.
    for (const auto& [pos, col] : given) stops.append({1.0 - pos, ToQColorARGB(col)});
    std::stable_sort(
        stops.begin(), stops.end(),
        [](const QGradientStop& a, const QGradientStop& c2) { return a.first < c2.first; });
    g.setStops(stops);
    // Pad spread keeps the outline colour beyond the circle.
    g.setSpread(QGradient::PadSpread);
    QBrush brush(g);
    // Scale first, then translate, so the unit circle becomes the ellipse.
    brush.setTransform(QTransform::fromScale(rx, ry) * QTransform::fromTranslate(c.x(), c.y()));
    return brush;
}

}  // namespace

// The row index wraps modulo 8. An unknown style gives an empty row, which draws only the
// background colour.
uint8_t GdipHatchPatternRow(HatchStyle style, int row) {
    const auto& t = HatchTable();
    if (style < 0 || style >= int(t.size())) return 0;
    return t[style].r[row & 7];
}

QBrush MakeQBrush(const GpBrush& b, const QTransform& worldToDevice) {
    switch (b.type) {
        case BrushTypeSolidColor:
            return QBrush(ToQColorARGB(b.color));
        case BrushTypeHatchFill: {
            // An 8x8 tile: set bits take the foreground colour and clear bits the background.
            QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < 8; ++y) {
                const uint8_t bits = GdipHatchPatternRow(b.hatch, y);
                for (int x = 0; x < 8; ++x)
                    tile.setPixel(x, y, Premul((bits & (0x80 >> x)) ? b.fore : b.back));
            }
            // The painter's world transform also moves a brush's pattern; the inverse set below
            // cancels it, so one tile cell is one device pixel.
            QBrush q(tile);
            // Hatches line up with the device pixels, whatever the mapping.
            q.setTransform(worldToDevice.inverted());
            return q;
        }
        case BrushTypeTextureFill: {
            // Flipping tiles are one tile of the picture beside its mirror images.
            const bool fx = b.wrap == WrapModeTileFlipX || b.wrap == WrapModeTileFlipXY;
            const bool fy = b.wrap == WrapModeTileFlipY || b.wrap == WrapModeTileFlipXY;
            QImage tile = b.texture;
            if (fx || fy) {
                const int w = b.texture.width(), h = b.texture.height();
                // Example: a 10x6 picture with WrapModeTileFlipXY becomes a 20x12 tile holding the
                // picture and its three mirror images.
                tile = QImage(w * (fx ? 2 : 1), h * (fy ? 2 : 1), b.texture.format());
                QPainter tp(&tile);
                // Source composition copies the pictures, alpha included, over whatever the new
                // image held.
                tp.setCompositionMode(QPainter::CompositionMode_Source);
                tp.drawImage(0, 0, b.texture);
                if (fx) tp.drawImage(w, 0, b.texture.mirrored(true, false));
                if (fy) tp.drawImage(0, h, b.texture.mirrored(false, true));
                if (fx && fy) tp.drawImage(w, h, b.texture.mirrored(true, true));
            }
            QBrush q(tile);
            // The texture transform is set by the texture-transform calls and starts as the
            // identity after a reset.
            q.setTransform(b.transform);
            return q;
        }
        case BrushTypeLinearGradient: {
            QLinearGradient g(b.p1, b.p2);
            // Without a preset blend, the ramp runs from color1 at p1 to color2 at p2.
            g.setStops(b.blend.empty() ? QtStops({{0.0f, b.color1}, {1.0f, b.color2}}, b.gamma)
                                       : QtStops(b.blend, b.gamma));
            // Clamp pads with the end colours; every other wrap mode repeats the ramp.
            g.setSpread(b.wrap == WrapModeClamp ? QGradient::PadSpread : QGradient::RepeatSpread);
            QBrush q(g);
            q.setTransform(b.transform);
            return q;
        }
        case BrushTypePathGradient: {
            if (!b.path) return QBrush();
            // The radial shortcut is used only for a path that is a single first ellipse with at
            // most one surround colour; anything else is rasterised by PathRamp.
            if (b.path->ellipse && b.surround.size() <= 1) return RadialOnEllipse(b);
            QRectF box;
            QImage ramp = PathRamp(b, box);
            QBrush q(ramp);
            // The ramp image was drawn with its origin at the box's top-left corner.
            q.setTransform(QTransform::fromTranslate(box.left(), box.top()));
            return q;
        }
    }
    return QBrush();
}

Status GdipDeleteBrush(GpBrush* brush) {
    if (!brush) return InvalidParameter;
    delete brush;
    return Ok;
}

Status GdipGetBrushType(GpBrush* brush, BrushType* type) {
    if (!brush || !type) return InvalidParameter;
    *type = brush->type;
    return Ok;
}

Status GdipCloneBrush(GpBrush* brush, GpBrush** clone) {
    if (!brush || !clone) return InvalidParameter;
    *clone = new GpBrush(*brush);
    return Ok;
}

Status GdipCreateSolidFill(ARGB color, GpBrush** brush) {
    if (!brush) return InvalidParameter;
    auto b = new GpBrush;
    b->type = BrushTypeSolidColor;
    b->color = color;
    *brush = b;
    return Ok;
}

Status GdipGetSolidFillColor(GpBrush* brush, ARGB* color) {
    // Colour access is refused for brushes of any other type, here and in the hatch, texture and
    // gradient accessors below.
    if (!brush || !color || brush->type != BrushTypeSolidColor) return InvalidParameter;
    *color = brush->color;
    return Ok;
}

Status GdipSetSolidFillColor(GpBrush* brush, ARGB color) {
    if (!brush || brush->type != BrushTypeSolidColor) return InvalidParameter;
    brush->color = color;
    return Ok;
}

Status GdipCreateHatchBrush(HatchStyle style, ARGB fore, ARGB back, GpBrush** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    // Styles from HatchStyleHorizontal up to, but not including, HatchStyleTotal are accepted.
    if (style < HatchStyleHorizontal || style >= HatchStyleTotal) return InvalidParameter;
    auto b = new GpBrush;
    b->type = BrushTypeHatchFill;
    b->hatch = style;
    b->fore = fore;
    b->back = back;
    *brush = b;
    return Ok;
}

Status GdipGetHatchStyle(GpBrush* brush, HatchStyle* style) {
    if (!brush || !style || brush->type != BrushTypeHatchFill) return InvalidParameter;
    *style = brush->hatch;
    return Ok;
}
Status GdipGetHatchForegroundColor(GpBrush* brush, ARGB* color) {
    if (!brush || !color || brush->type != BrushTypeHatchFill) return InvalidParameter;
    *color = brush->fore;
    return Ok;
}
Status GdipGetHatchBackgroundColor(GpBrush* brush, ARGB* color) {
    if (!brush || !color || brush->type != BrushTypeHatchFill) return InvalidParameter;
    *color = brush->back;
    return Ok;
}

Status GdipCreateTexture(GpImage* image, WrapMode wrapMode, const GpRectF* dstRect,
                         GpImageAttributes* attributes, GpBrush** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    if (!image || image->image.isNull()) return InvalidParameter;
    QImage tex = image->image;
    if (dstRect) {
        // The source rectangle is rounded to whole pixels and cut to the picture; if nothing is
        // left, the result is InvalidParameter.
        QRect part = QRectF(dstRect->X, dstRect->Y, dstRect->Width, dstRect->Height).toRect();
        part = part.intersected(tex.rect());
        if (part.isEmpty()) return InvalidParameter;
        tex = tex.copy(part);
    }
    if (attributes) {
        // Image attributes are applied once, to a premultiplied copy of the texture, when the
        // brush is made.
        tex = tex.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ApplyImageAttributes(tex, *attributes);
    }
    auto b = new GpBrush;
    b->type = BrushTypeTextureFill;
    b->texture = tex;
    b->wrap = wrapMode;
    *brush = b;
    return Ok;
}

Status GdipGetTextureImage(GpBrush* brush, GpImage** image) {
    if (!brush || !image || brush->type != BrushTypeTextureFill) return InvalidParameter;
    // The caller gets a new image of the brush's texture as it stands after any cut and
    // attributes, marked as an in-memory bitmap.
    auto img = new GpImage;
    img->image = brush->texture;
    img->format = ImageFormatMemoryBMP;
    *image = img;
    return Ok;
}

Status GdipSetTextureWrapMode(GpBrush* brush, WrapMode mode) {
    if (!brush || brush->type != BrushTypeTextureFill) return InvalidParameter;
    brush->wrap = mode;
    return Ok;
}
Status GdipGetTextureWrapMode(GpBrush* brush, WrapMode* mode) {
    if (!brush || !mode || brush->type != BrushTypeTextureFill) return InvalidParameter;
    *mode = brush->wrap;
    return Ok;
}
Status GdipResetTextureTransform(GpBrush* brush) {
    if (!brush || brush->type != BrushTypeTextureFill) return InvalidParameter;
    brush->transform = QTransform();
    return Ok;
}
Status GdipTranslateTextureTransform(GpBrush* brush, float dx, float dy, MatrixOrder order) {
    if (!brush || brush->type != BrushTypeTextureFill) return InvalidParameter;
    // The texture transform combines like a matrix: through OrderedProduct in the caller's order.
    brush->transform = OrderedProduct(brush->transform, QTransform::fromTranslate(dx, dy), order);
    return Ok;
}
Status GdipScaleTextureTransform(GpBrush* brush, float sx, float sy, MatrixOrder order) {
    if (!brush || brush->type != BrushTypeTextureFill) return InvalidParameter;
    brush->transform = OrderedProduct(brush->transform, QTransform::fromScale(sx, sy), order);
    return Ok;
}
Status GdipRotateTextureTransform(GpBrush* brush, float angle, MatrixOrder order) {
    if (!brush || brush->type != BrushTypeTextureFill) return InvalidParameter;
    brush->transform = OrderedProduct(brush->transform, QTransform().rotate(angle), order);
    return Ok;
}

namespace {

// p1, p2 and the transform are left for the caller to set.
GpBrush* NewLinear(ARGB c1, ARGB c2, WrapMode wrap) {
    auto b = new GpBrush;
    b->type = BrushTypeLinearGradient;
    b->color1 = c1;
    b->color2 = c2;
    b->wrap = wrap;
    return b;
}

// A gradient at an angle (degrees, clockwise) across rect, its ends on the corners that lie
// furthest along the direction. Scalable: the angle is taken in the unit square and stretched
// with the rectangle.
void LayAngle(GpBrush* b, const GpRectF& r, float angle, bool scalable) {
    // Example: a 100x100 rectangle at 45 degrees, not scalable, gives d (0.707, 0.707) and h about
    // 70.7, so p1 is the top-left corner and p2 the bottom-right. Scalable at 0 degrees gives p1
    // (0, 0.5) and p2 (1, 0.5) in the unit square, which the transform then stretches across the
    // rectangle.
    const double a = angle * M_PI / 180.0;
    const QPointF d(std::cos(a), std::sin(a));
    if (scalable) {
        const double h = 0.5 * (std::abs(d.x()) + std::abs(d.y()));
        b->p1 = QPointF(0.5, 0.5) - d * h;
        b->p2 = QPointF(0.5, 0.5) + d * h;
        b->transform =
            QTransform::fromScale(r.Width, r.Height) * QTransform::fromTranslate(r.X, r.Y);
    } else {
        const double h = 0.5 * (r.Width * std::abs(d.x()) + r.Height * std::abs(d.y()));
        const QPointF c(r.X + r.Width / 2.0, r.Y + r.Height / 2.0);
        b->p1 = c - d * h;
        b->p2 = c + d * h;
    }
}

}  // namespace

Status GdipCreateLineBrush(const GpPointF* p1, const GpPointF* p2, ARGB c1, ARGB c2, WrapMode wrap,
                           GpBrush** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    // Missing or coincident end points leave the ramp no direction and are reported as
    // OutOfMemory.
    if (!p1 || !p2 || (p1->X == p2->X && p1->Y == p2->Y)) return OutOfMemory;
    auto b = NewLinear(c1, c2, wrap);
    b->p1 = QPointF(p1->X, p1->Y);
    b->p2 = QPointF(p2->X, p2->Y);
    *brush = b;
    return Ok;
}

Status GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB c1, ARGB c2, LinearGradientMode mode,
                                   WrapMode wrap, GpBrush** brush) {
    // Modes 0 to 3 pick 0, 90, 45 or 135 degrees, always laid as scalable.
    static const float kAngles[] = {0, 90, 45, 135};
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    if (!rect || mode < 0 || mode > 3) return InvalidParameter;
    // A rectangle of zero width or zero height gives OutOfMemory.
    if (rect->Width == 0 || rect->Height == 0) return OutOfMemory;
    auto b = NewLinear(c1, c2, wrap);
    LayAngle(b, *rect, kAngles[mode], true);
    *brush = b;
    return Ok;
}

Status GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB c1, ARGB c2, float angle,
                                            bool scalable, WrapMode wrap, GpBrush** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    if (!rect) return InvalidParameter;
    if (rect->Width == 0 || rect->Height == 0) return OutOfMemory;
    auto b = NewLinear(c1, c2, wrap);
    LayAngle(b, *rect, angle, scalable);
    *brush = b;
    return Ok;
}

Status GdipSetLineGammaCorrection(GpBrush* brush, bool use) {
    if (!brush || brush->type != BrushTypeLinearGradient) return InvalidParameter;
    brush->gamma = use;
    return Ok;
}
Status GdipGetLineGammaCorrection(GpBrush* brush, bool* use) {
    if (!brush || !use || brush->type != BrushTypeLinearGradient) return InvalidParameter;
    *use = brush->gamma;
    return Ok;
}
Status GdipSetLinePresetBlend(GpBrush* brush, const ARGB* colors, const float* positions,
                              int count) {
    // Fewer than two stops are refused. Positions are kept as given, and QtStops sorts them when
    // the brush is built.
    if (!brush || brush->type != BrushTypeLinearGradient || !colors || !positions || count < 2)
        return InvalidParameter;
    brush->blend.clear();
    for (int i = 0; i < count; ++i) brush->blend.emplace_back(positions[i], colors[i]);
    return Ok;
}
Status GdipGetLineColors(GpBrush* brush, ARGB* colors) {
    if (!brush || !colors || brush->type != BrushTypeLinearGradient) return InvalidParameter;
    // colors must have room for two entries.
    colors[0] = brush->color1;
    colors[1] = brush->color2;
    return Ok;
}

Status GdipCreatePathGradientFromPath(GpPath* path, GpBrush** brush) {
    if (!brush) return InvalidParameter;
    *brush = nullptr;
    if (!path || path->points.empty()) return OutOfMemory;
    auto b = new GpBrush;
    b->type = BrushTypePathGradient;
    // The brush keeps its own copy of the path, so later changes to the caller's path do not reach
    // it.
    b->path = std::make_shared<GpPath>(*path);
    b->wrap = WrapModeClamp;
    // An ellipse's centre comes from its bounding box; any other path uses the mean of its
    // recorded points.
    if (path->ellipse) {
        b->center = path->ellipse->center();
    } else {
        // The centre of the path's points, as the gradient starts from it.
        QPointF sum;
        // Example: a 10x10 square at the origin records (0, 0), (10, 0), (10, 10) and (0, 10),
        // giving the centre (5, 5). Repeated points and Bézier control points are counted like any
        // others.
        for (const QPointF& p : path->points) sum += p;
        b->center = sum / double(path->points.size());
    }
    b->centerColor = 0xFFFFFFFF;
    // A new brush starts with a white centre and one white surround colour.
    b->surround = {0xFFFFFFFF};
    *brush = b;
    return Ok;
}

namespace {
bool IsPathGradient(GpBrush* b) { return b && b->type == BrushTypePathGradient; }
}  // namespace

Status GdipSetPathGradientCenterColor(GpBrush* brush, ARGB color) {
    if (!IsPathGradient(brush)) return InvalidParameter;
    brush->centerColor = color;
    return Ok;
}
Status GdipGetPathGradientCenterColor(GpBrush* brush, ARGB* color) {
    if (!IsPathGradient(brush) || !color) return InvalidParameter;
    *color = brush->centerColor;
    return Ok;
}
Status GdipGetPathGradientPointCount(GpBrush* brush, int* count) {
    if (!IsPathGradient(brush) || !count) return InvalidParameter;
    *count = int(brush->path->points.size());
    return Ok;
}
Status GdipSetPathGradientCenterPoint(GpBrush* brush, const GpPointF* point) {
    if (!IsPathGradient(brush) || !point) return InvalidParameter;
    brush->center = QPointF(point->X, point->Y);
    return Ok;
}
Status GdipGetPathGradientCenterPoint(GpBrush* brush, GpPointF* point) {
    if (!IsPathGradient(brush) || !point) return InvalidParameter;
    *point = {float(brush->center.x()), float(brush->center.y())};
    return Ok;
}
Status GdipSetPathGradientWrapMode(GpBrush* brush, WrapMode mode) {
    if (!IsPathGradient(brush)) return InvalidParameter;
    brush->wrap = mode;
    return Ok;
}
Status GdipSetPathGradientGammaCorrection(GpBrush* brush, bool use) {
    if (!IsPathGradient(brush)) return InvalidParameter;
    brush->gamma = use;
    return Ok;
}
Status GdipSetPathGradientPresetBlend(GpBrush* brush, const ARGB* colors, const float* positions,
                                      int count) {
    if (!IsPathGradient(brush) || !colors || !positions || count < 2) return InvalidParameter;
    brush->blend.clear();
    for (int i = 0; i < count; ++i) brush->blend.emplace_back(positions[i], colors[i]);
    // Sorted at once because PathRamp looks colours up in these stops through AtStops, which needs
    // them in ascending order.
    std::stable_sort(brush->blend.begin(), brush->blend.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return Ok;
}
Status GdipGetPathGradientSurroundColorCount(GpBrush* brush, int* count) {
    if (!IsPathGradient(brush) || !count) return InvalidParameter;
    *count = int(brush->surround.size());
    return Ok;
}
Status GdipGetPathGradientSurroundColorsWithCount(GpBrush* brush, ARGB* colors, int* count) {
    if (!IsPathGradient(brush) || !colors || !count) return InvalidParameter;
    const int n = int(brush->surround.size());
    // When the caller's buffer is smaller than the number of colours, nothing is copied. On
    // success, count becomes the number copied.
    if (*count < n) return InsufficientBuffer;
    std::copy(brush->surround.begin(), brush->surround.end(), colors);
    *count = n;
    return Ok;
}
Status GdipSetPathGradientSurroundColorsWithCount(GpBrush* brush, const ARGB* colors, int* count) {
    // From one colour up to one per recorded point of the path is accepted.
    if (!IsPathGradient(brush) || !colors || !count || *count <= 0 ||
        *count > int(brush->path->points.size()))
        return InvalidParameter;
    brush->surround.assign(colors, colors + *count);
    return Ok;
}

// ---- Paths ----------------------------------------------------------------------------------

Status GdipCreatePath(FillMode fillMode, GpPath** path) {
    if (!path) return InvalidParameter;
    auto p = new GpPath;
    p->fillMode = fillMode;
    *path = p;
    return Ok;
}
Status GdipClonePath(GpPath* path, GpPath** clone) {
    if (!path || !clone) return InvalidParameter;
    *clone = new GpPath(*path);
    return Ok;
}
Status GdipDeletePath(GpPath* path) {
    if (!path) return InvalidParameter;
    delete path;
    return Ok;
}
Status GdipResetPath(GpPath* path) {
    if (!path) return InvalidParameter;
    // Everything except the fill mode is reset, including the ellipse mark and the open figure.
    const FillMode mode = path->fillMode;
    *path = GpPath();
    path->fillMode = mode;
    return Ok;
}
Status GdipGetPointCount(GpPath* path, int* count) {
    if (!path || !count) return InvalidParameter;
    *count = int(path->points.size());
    return Ok;
}
Status GdipGetPathFillMode(GpPath* path, FillMode* fillMode) {
    if (!path || !fillMode) return InvalidParameter;
    *fillMode = path->fillMode;
    return Ok;
}
Status GdipSetPathFillMode(GpPath* path, FillMode fillMode) {
    if (!path) return InvalidParameter;
    path->fillMode = fillMode;
    return Ok;
}
Status GdipStartPathFigure(GpPath* path) {
    if (!path) return InvalidParameter;
    // The next point added starts a new figure instead of joining the last one.
    path->figureOpen = false;
    return Ok;
}
Status GdipClosePathFigure(GpPath* path) {
    if (!path) return InvalidParameter;
    // Closing a figure that is already closed, or was never started, does nothing.
    if (path->figureOpen) path->path.closeSubpath();
    path->figureOpen = false;
    return Ok;
}
Status GdipAddPathLine(GpPath* path, float x1, float y1, float x2, float y2) {
    if (!path) return InvalidParameter;
    NotEllipse(path);
    // Both ends go through AddPoint, so a line joins an open figure with a segment to its start,
    // and that start is counted as a point again even when it repeats the previous end.
    AddPoint(path, QPointF(x1, y1), true);
    AddPoint(path, QPointF(x2, y2), true);
    return Ok;
}
namespace {

// The float and the integer point forms of each call below share one body.
template <class P>
Status AddLines(GpPath* path, const P* points, int count) {
    // A single point is accepted; it starts or extends a figure.
    if (!path || !points || count < 1) return InvalidParameter;
    NotEllipse(path);
    // Room for the whole run at once: a curve's outline comes as thousands of points.
    path->path.reserve(path->path.elementCount() + count);
    path->points.reserve(path->points.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) AddPoint(path, QPointF(points[i].X, points[i].Y), true);
    return Ok;
}

template <class P>
Status AddCurve(GpPath* path, const P* points, int count, float tension) {
    // A curve needs at least two points.
    if (!path || !points || count < 2) return InvalidParameter;
    std::vector<QPointF> pts(count);
    for (int i = 0; i < count; ++i) pts[i] = QPointF(points[i].X, points[i].Y);
    AddCardinal(path, pts.data(), count, tension);
    return Ok;
}

template <class P>
Status AddPolygon(GpPath* path, const P* points, int count) {
    if (!path || !points || count < 3) return InvalidParameter;
    NotEllipse(path);
    QPolygonF poly = ToPolygon(points, count);
    // A polygon is always a closed figure of its own; the next point added starts a new figure.
    path->path.addPolygon(poly);
    path->path.closeSubpath();
    path->points.insert(path->points.end(), poly.begin(), poly.end());
    path->figureOpen = false;
    return Ok;
}

}  // namespace

Status GdipAddPathLine2(GpPath* path, const GpPointF* points, int count) {
    return AddLines(path, points, count);
}
Status GdipAddPathLine2I(GpPath* path, const GpPoint* points, int count) {
    return AddLines(path, points, count);
}
Status GdipAddPathArc(GpPath* path, float x, float y, float w, float h, float start, float sweep) {
    if (!path || w <= 0 || h <= 0) return InvalidParameter;
    NotEllipse(path);
    const QRectF r(x, y, w, h);
    // The arc's start is found on a scratch path, so that AddPoint can join it to the open figure,
    // or start one there, before the arc is drawn.
    QPainterPath probe;
    probe.arcMoveTo(r, -start);
    AddPoint(path, probe.currentPosition(), true);
    path->path.arcTo(r, -start, -sweep);
    // Only the arc's two ends are counted as points.
    path->points.push_back(path->path.currentPosition());
    return Ok;
}
Status GdipAddPathBezier(GpPath* path, float x1, float y1, float x2, float y2, float x3, float y3,
                         float x4, float y4) {
    if (!path) return InvalidParameter;
    NotEllipse(path);
    // The start goes through AddPoint, and the two control points and the end are counted too, so
    // each Bézier records four points.
    AddPoint(path, QPointF(x1, y1), true);
    path->path.cubicTo(QPointF(x2, y2), QPointF(x3, y3), QPointF(x4, y4));
    path->points.insert(path->points.end(), {QPointF(x2, y2), QPointF(x3, y3), QPointF(x4, y4)});
    return Ok;
}
Status GdipAddPathCurve2(GpPath* path, const GpPointF* points, int count, float tension) {
    return AddCurve(path, points, count, tension);
}
Status GdipAddPathCurve(GpPath* path, const GpPointF* points, int count) {
    return GdipAddPathCurve2(path, points, count, 0.5f);
}
Status GdipAddPathCurve2I(GpPath* path, const GpPoint* points, int count, float tension) {
    return AddCurve(path, points, count, tension);
}
Status GdipAddPathCurveI(GpPath* path, const GpPoint* points, int count) {
    return GdipAddPathCurve2I(path, points, count, 0.5f);
}
Status GdipAddPathRectangle(GpPath* path, float x, float y, float w, float h) {
    if (!path) return InvalidParameter;
    NotEllipse(path);
    // The corners go in drawing order and the figure is closed at once.
    const QPointF pts[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    path->path.addPolygon(QPolygonF({pts[0], pts[1], pts[2], pts[3]}));
    path->path.closeSubpath();
    path->points.insert(path->points.end(), std::begin(pts), std::end(pts));
    path->figureOpen = false;
    return Ok;
}
Status GdipAddPathEllipse(GpPath* path, float x, float y, float w, float h) {
    if (!path) return InvalidParameter;
    // Only an ellipse added to an empty path marks the path as an ellipse; an ellipse added after
    // other shapes clears the mark. Its four bounding corners are counted as points, so their mean
    // is the ellipse's centre.
    const bool first = path->path.isEmpty();
    const QRectF r(x, y, w, h);
    path->path.addEllipse(r);
    path->points.insert(path->points.end(),
                        {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()});
    path->figureOpen = false;
    if (first) {
        path->ellipse = r;
    } else {
        NotEllipse(path);
    }
    return Ok;
}
Status GdipAddPathPie(GpPath* path, float x, float y, float w, float h, float start, float sweep) {
    if (!path || w <= 0 || h <= 0) return InvalidParameter;
    NotEllipse(path);
    const QRectF r(x, y, w, h);
    // A pie is a closed figure from the centre along the arc and back again; only the centre is
    // counted as a point.
    path->path.moveTo(r.center());
    path->path.arcTo(r, -start, -sweep);
    path->path.closeSubpath();
    path->points.push_back(r.center());
    path->figureOpen = false;
    return Ok;
}
Status GdipAddPathPolygon(GpPath* path, const GpPointF* points, int count) {
    return AddPolygon(path, points, count);
}
Status GdipAddPathPolygonI(GpPath* path, const GpPoint* points, int count) {
    return AddPolygon(path, points, count);
}
Status GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds) {
    if (!path || !bounds) return InvalidParameter;
    const QRectF r = path->path.boundingRect();
    *bounds = {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
    return Ok;
}
Status GdipIsVisiblePathPoint(GpPath* path, float x, float y, bool* result) {
    // Hit testing uses the path's fill mode.
    if (!path || !result) return InvalidParameter;
    *result = path->Filled().contains(QPointF(x, y));
    return Ok;
}

// ---- Regions --------------------------------------------------------------------------------

Status GdipCreateRegion(GpRegion** region) {
    if (!region) return InvalidParameter;
    auto r = new GpRegion;
    // A new region covers everything.
    r->infinite = true;
    *region = r;
    return Ok;
}
Status GdipCreateRegionRect(const GpRectF* rect, GpRegion** region) {
    if (!region) return InvalidParameter;
    *region = nullptr;
    if (!rect) return InvalidParameter;
    auto r = new GpRegion;
    r->path.addRect(QRectF(rect->X, rect->Y, rect->Width, rect->Height));
    *region = r;
    return Ok;
}
Status GdipCreateRegionPath(GpPath* path, GpRegion** region) {
    if (!region) return InvalidParameter;
    *region = nullptr;
    if (!path) return InvalidParameter;
    auto r = new GpRegion;
    // The path's fill mode is baked into the region here.
    r->path = path->Filled();
    *region = r;
    return Ok;
}
Status GdipCloneRegion(GpRegion* region, GpRegion** clone) {
    if (!region || !clone) return InvalidParameter;
    *clone = new GpRegion(*region);
    return Ok;
}
Status GdipDeleteRegion(GpRegion* region) {
    if (!region) return InvalidParameter;
    delete region;
    return Ok;
}
namespace {
Status CombineRegion(GpRegion* region, const QPainterPath& other, bool otherInfinite,
                     CombineMode mode) {
    if (!region) return InvalidParameter;
    QPainterPath o = other;
    // An infinite operand enters as the kInfinite rectangle, since Combine takes a flag only for
    // its first operand.
    if (otherInfinite) o.addRect(kInfinite);
    bool inf = false;
    region->path = Combine(region->path, region->infinite, o, mode, inf);
    // The region takes over the combination's flag, so only a union with an infinite region stays
    // infinite; any other mode leaves a finite path.
    region->infinite = inf;
    return Ok;
}
}  // namespace
Status GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode mode) {
    if (!rect) return InvalidParameter;
    QPainterPath r;
    r.addRect(QRectF(rect->X, rect->Y, rect->Width, rect->Height));
    return CombineRegion(region, r, false, mode);
}
Status GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode) {
    if (!path) return InvalidParameter;
    return CombineRegion(region, path->Filled(), false, mode);
}
Status GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode) {
    if (!other) return InvalidParameter;
    return CombineRegion(region, other->path, other->infinite, mode);
}
Status GdipIsVisibleRegionPoint(GpRegion* region, float x, float y, bool* result) {
    // An infinite region contains every point.
    if (!region || !result) return InvalidParameter;
    *result = region->infinite || region->path.contains(QPointF(x, y));
    return Ok;
}

// ---- Matrices -------------------------------------------------------------------------------

Status GdipCreateMatrix(GpMatrix** matrix) {
    if (!matrix) return InvalidParameter;
    *matrix = new GpMatrix;
    return Ok;
}
Status GdipCreateMatrix2(float m11, float m12, float m21, float m22, float dx, float dy,
                         GpMatrix** matrix) {
    if (!matrix) return InvalidParameter;
    *matrix = new GpMatrix{QTransform(m11, m12, m21, m22, dx, dy)};
    return Ok;
}
Status GdipCreateMatrix3(const GpRectF* rect, const GpPointF* dstplg, GpMatrix** matrix) {
    if (!matrix) return InvalidParameter;
    *matrix = nullptr;
    // A rectangle of zero width or zero height cannot be mapped to the unit square, so it is
    // refused.
    if (!rect || !dstplg || rect->Width == 0 || rect->Height == 0) return InvalidParameter;
    // Example: for rect (0, 0, 10, 10) and points (0, 0), (20, 0), (0, 5), the corner (10, 0) goes
    // to (1, 0) in the unit square and on to (20, 0). dstplg[0], dstplg[1] and dstplg[2] receive
    // the top-left, top-right and bottom-left corners.
    const double sx = 1.0 / rect->Width, sy = 1.0 / rect->Height;
    // Unit square to the parallelogram, after the rectangle to the unit square.
    const QTransform toUnit =
        QTransform::fromTranslate(-rect->X, -rect->Y) * QTransform::fromScale(sx, sy);
    // Sends the unit square's (1, 0) and (0, 1) to the edge vectors from dstplg[0], and its origin
    // to dstplg[0].
    const QTransform toPlg(dstplg[1].X - dstplg[0].X, dstplg[1].Y - dstplg[0].Y,
                           dstplg[2].X - dstplg[0].X, dstplg[2].Y - dstplg[0].Y, dstplg[0].X,
                           dstplg[0].Y);
    *matrix = new GpMatrix{toUnit * toPlg};
    return Ok;
}
Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone) {
    if (!matrix || !clone) return InvalidParameter;
    *clone = new GpMatrix(*matrix);
    return Ok;
}
Status GdipDeleteMatrix(GpMatrix* matrix) {
    if (!matrix) return InvalidParameter;
    delete matrix;
    return Ok;
}
Status GdipSetMatrixElements(GpMatrix* matrix, float m11, float m12, float m21, float m22, float dx,
                             float dy) {
    if (!matrix) return InvalidParameter;
    matrix->m = QTransform(m11, m12, m21, m22, dx, dy);
    return Ok;
}
Status GdipGetMatrixElements(GpMatrix* matrix, float* e) {
    if (!matrix || !e) return InvalidParameter;
    const QTransform& m = matrix->m;
    // Elements come out in the order m11, m12, m21, m22, dx, dy, so e needs room for six.
    e[0] = float(m.m11());
    e[1] = float(m.m12());
    e[2] = float(m.m21());
    e[3] = float(m.m22());
    e[4] = float(m.dx());
    e[5] = float(m.dy());
    return Ok;
}
Status GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order) {
    if (!matrix || !other) return InvalidParameter;
    matrix->m = OrderedProduct(matrix->m, other->m, order);
    return Ok;
}
Status GdipTranslateMatrix(GpMatrix* matrix, float x, float y, MatrixOrder order) {
    if (!matrix) return InvalidParameter;
    matrix->m = OrderedProduct(matrix->m, QTransform::fromTranslate(x, y), order);
    return Ok;
}
Status GdipScaleMatrix(GpMatrix* matrix, float sx, float sy, MatrixOrder order) {
    if (!matrix) return InvalidParameter;
    matrix->m = OrderedProduct(matrix->m, QTransform::fromScale(sx, sy), order);
    return Ok;
}
Status GdipRotateMatrix(GpMatrix* matrix, float angle, MatrixOrder order) {
    if (!matrix) return InvalidParameter;
    matrix->m = OrderedProduct(matrix->m, QTransform().rotate(angle), order);
    return Ok;
}
Status GdipShearMatrix(GpMatrix* matrix, float shx, float shy, MatrixOrder order) {
    if (!matrix) return InvalidParameter;
    // x becomes x + shx * y and y becomes shy * x + y; for example, shx 1 moves (0, 2) to (2, 2).
    matrix->m = OrderedProduct(matrix->m, QTransform(1, shy, shx, 1, 0, 0), order);
    return Ok;
}
Status GdipInvertMatrix(GpMatrix* matrix) {
    if (!matrix) return InvalidParameter;
    bool ok = false;
    QTransform inv = matrix->m.inverted(&ok);
    // A singular matrix is left unchanged and reported as InvalidParameter.
    if (!ok) return InvalidParameter;
    matrix->m = inv;
    return Ok;
}
Status GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, int count) {
    if (!matrix || !pts || count <= 0) return InvalidParameter;
    for (int i = 0; i < count; ++i) {
        const QPointF p = matrix->m.map(QPointF(pts[i].X, pts[i].Y));
        pts[i] = {float(p.x()), float(p.y())};
    }
    return Ok;
}
Status GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, int count) {
    if (!matrix || !pts || count <= 0) return InvalidParameter;
    for (int i = 0; i < count; ++i) {
        const QPointF p = matrix->m.map(QPointF(pts[i].X, pts[i].Y));
        // Results are rounded to the nearest whole number, with halves going away from zero.
        pts[i] = {int(std::lround(p.x())), int(std::lround(p.y()))};
    }
    return Ok;
}
Status GdipVectorTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, int count) {
    if (!matrix || !pts || count <= 0) return InvalidParameter;
    const QTransform& m = matrix->m;
    for (int i = 0; i < count; ++i) {
        const float x = pts[i].X, y = pts[i].Y;
        // Directions rather than positions: the translation dx, dy is left out.
        pts[i] = {float(x * m.m11() + y * m.m21()), float(x * m.m12() + y * m.m22())};
    }
    return Ok;
}
Status GdipVectorTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, int count) {
    if (!matrix || !pts || count <= 0) return InvalidParameter;
    const QTransform& m = matrix->m;
    for (int i = 0; i < count; ++i) {
        const double x = pts[i].X, y = pts[i].Y;
        pts[i] = {int(std::lround(x * m.m11() + y * m.m21())),
                  int(std::lround(x * m.m12() + y * m.m22()))};
    }
    return Ok;
}
Status GdipIsMatrixInvertible(GpMatrix* matrix, bool* result) {
    if (!matrix || !result) return InvalidParameter;
    *result = matrix->m.isInvertible();
    return Ok;
}
Status GdipIsMatrixIdentity(GpMatrix* matrix, bool* result) {
    if (!matrix || !result) return InvalidParameter;
    *result = matrix->m.isIdentity();
    return Ok;
}
