#include "platform/ui/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QTransform>
#include <QVarLengthArray>
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/ui/CanvasFontCache.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/LineSteps.h"

namespace {

TColor FromQRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

TRect Normalized(const TRect& r) {
    return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::max(r.Top, r.Bottom)};
}

// A region large enough to stand for "no clip" on a painter whose device size is unknown.
const QRect kEverything(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25);

QPainter::CompositionMode PenModeComposition(TPenMode mode) {
    switch (mode) {
        case pmNot:
            return QPainter::RasterOp_NotDestination;
        case pmNotCopy:
            return QPainter::RasterOp_NotSource;
        case pmMergePenNot:
            return QPainter::RasterOp_SourceOrNotDestination;
        case pmMaskPenNot:
            return QPainter::RasterOp_SourceAndNotDestination;
        case pmMergeNotPen:
            return QPainter::RasterOp_NotSourceOrDestination;
        case pmMaskNotPen:
            return QPainter::RasterOp_NotSourceAndDestination;
        case pmMerge:
            return QPainter::RasterOp_SourceOrDestination;
        case pmNotMerge:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        case pmMask:
            return QPainter::RasterOp_SourceAndDestination;
        case pmNotMask:
            return QPainter::RasterOp_NotSourceOrNotDestination;
        case pmXor:
            return QPainter::RasterOp_SourceXorDestination;
        case pmNotXor:
            return QPainter::RasterOp_NotSourceXorDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

// The raster operation of a copy mode (0: drawn over, as a picture is).
QPainter::CompositionMode CopyModeComposition(TCopyMode mode) {
    switch (mode) {
        case 0:
            return QPainter::CompositionMode_SourceOver;
        case cmSrcAnd:
            return QPainter::RasterOp_SourceAndDestination;
        case cmSrcPaint:
        case cmPatPaint:
            return QPainter::RasterOp_SourceOrDestination;
        case cmSrcInvert:
            return QPainter::RasterOp_SourceXorDestination;
        case cmNotSrcCopy:
            return QPainter::RasterOp_NotSource;
        case cmMergePaint:
            return QPainter::RasterOp_NotSourceOrDestination;
        case cmSrcErase:
            return QPainter::RasterOp_SourceAndNotDestination;
        case cmNotSrcErase:
            return QPainter::RasterOp_NotSourceAndNotDestination;
        default:  // cmSrcCopy, cmMergeCopy and the rest copy the source as it is
            return QPainter::CompositionMode_Source;
    }
}

// Cosmetic dash patterns in pixels (on, off, ...).
QVector<qreal> DashPattern(TPenStyle style) {
    switch (style) {
        case psDash:
            return {18, 6};
        case psDot:
            return {3, 3};
        case psDashDot:
            return {9, 6, 3, 6};
        case psDashDotDot:
            return {9, 3, 3, 3, 3, 3};
        default:
            return {};
    }
}

Qt::BrushStyle HatchStyle(TBrushStyle style) {
    switch (style) {
        case bsHorizontal:
            return Qt::HorPattern;
        case bsVertical:
            return Qt::VerPattern;
        case bsFDiagonal:
            return Qt::FDiagPattern;
        case bsBDiagonal:
            return Qt::BDiagPattern;
        case bsCross:
            return Qt::CrossPattern;
        case bsDiagCross:
            return Qt::DiagCrossPattern;
        case bsClear:
            return Qt::NoBrush;
        default:
            return Qt::SolidPattern;
    }
}

// Angle in degrees (counter-clockwise, y up) of the radial from the centre through (x, y).
double RadialAngle(double cx, double cy, int x, int y) {
    double a = std::atan2(-(y - cy), x - cx) * 180.0 / M_PI;
    return a < 0 ? a + 360 : a;
}

}  // namespace

// ---- TRegion ------------------------------------------------------------------------------

TRegion::TRegion() : region_(std::make_unique<QRegion>()) {}
TRegion::~TRegion() = default;
TRegion::TRegion(const TRegion& o) : region_(std::make_unique<QRegion>(*o.region_)) {}
TRegion& TRegion::operator=(const TRegion& o) {
    *region_ = *o.region_;
    return *this;
}

TRegion TRegion::FromRect(const TRect& r) {
    TRegion g;
    *g.region_ = QRegion(ToQRect(Normalized(r)));
    return g;
}

namespace {

// The pixels a filled shape covers, as a region of horizontal runs.
template <class Paint>
QRegion ScanRegion(const TRect& r, Paint paint) {
    QImage mask(r.Width(), r.Height(), QImage::Format_ARGB32);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        paint(p);
    }
    QRegion region;
    for (int y = 0; y < mask.height(); ++y) {
        auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        int x = 0;
        while (x < mask.width()) {
            while (x < mask.width() && qAlpha(line[x]) == 0) ++x;
            int start = x;
            while (x < mask.width() && qAlpha(line[x]) != 0) ++x;
            if (x > start) region += QRect(r.Left + start, r.Top + y, x - start, 1);
        }
    }
    return region;
}

}  // namespace

TRegion TRegion::FromRoundRect(const TRect& r0, int ew, int eh) {
    TRect r = Normalized(r0);
    TRegion g;
    if (r.IsEmpty()) return g;
    *g.region_ = ScanRegion(r, [&](QPainter& p) {
        p.drawRoundedRect(QRectF(0, 0, r.Width(), r.Height()), ew / 2.0, eh / 2.0);
    });
    return g;
}

TRegion TRegion::FromEllipse(const TRect& r0) {
    TRect r = Normalized(r0);
    TRegion g;
    if (r.IsEmpty()) return g;
    *g.region_ =
        ScanRegion(r, [&](QPainter& p) { p.drawEllipse(QRectF(0, 0, r.Width(), r.Height())); });
    return g;
}

TRegion TRegion::FromPolygon(const std::vector<TPoint>& points, int fillMode) {
    QPolygon poly;
    for (auto& p : points) poly << QPoint(p.x, p.y);
    TRegion g;
    *g.region_ = QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return g;
}

void TRegion::Combine(const TRegion& o, TRegionCombine mode) {
    switch (mode) {
        case RGN_AND:
            *region_ &= *o.region_;
            break;
        case RGN_OR:
            *region_ |= *o.region_;
            break;
        case RGN_XOR:
            *region_ ^= *o.region_;
            break;
        case RGN_DIFF:
            *region_ -= *o.region_;
            break;
        case RGN_COPY:
            *region_ = *o.region_;
            break;
    }
}

bool TRegion::IsEmpty() const { return region_->isEmpty(); }
bool TRegion::Contains(const TPoint& p) const { return region_->contains(QPoint(p.x, p.y)); }
TRect TRegion::Box() const {
    QRect b = region_->boundingRect();
    if (b.isEmpty()) return {};
    return {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
}
void TRegion::Offset(int dx, int dy) { region_->translate(dx, dy); }
const QRegion& TRegion::Region() const { return *region_; }

// ---- TCanvas: targets and state -----------------------------------------------------------

struct TCanvas::Saved {
    TPen pen;
    TBrush brush;
    TFont font;
    TPoint penPos;
    TCopyMode copyMode;
    int bkMode;
    TColor bkColor;
    int polyFillMode;
    unsigned textAlign;
    TPoint origin;
    bool hasClip;
    QRegion clip;
};

const QFont& TCanvas::CurrentQFont() const {
    if (!fontCache_->valid || !(fontCache_->font == font_)) {
        fontCache_->font = font_;
        fontCache_->qfont = ToQFont(font_);
        fontCache_->valid = true;
    }
    return fontCache_->qfont;
}

TCanvas::TCanvas() : fontCache_(std::make_unique<FontCache>()) {
    // A new brush (style or colour) takes back the background the program set by hand, as a
    // device context does when a brush is selected.
    brush_.OnChange = [this] {
        bkMode_ = 0;
        bkColor_ = clNone;
    };
}

TCanvas::TCanvas(QImage* image) : TCanvas() { image_ = image; }

TCanvas::~TCanvas() {
    ReleasePainter();
    Detach();
}

void TCanvas::Attach(QPainter* painter) {
    ReleasePainter();
    lent_ = painter;
    image_ = nullptr;
    if (!lent_) return;
    lent_->save();
    // On a scaled screen a logical pixel is several device pixels: there, everything is drawn.
    lentUnscaled_ = lent_->device() && lent_->device()->devicePixelRatio() == 1.0;
    base_ = std::make_unique<QTransform>(lent_->worldTransform());
    baseClip_.reset();
    if (lent_->hasClipping()) baseClip_ = std::make_unique<QRegion>(lent_->clipRegion());
    ApplyDeviceState(*lent_);
}

void TCanvas::Detach() {
    if (lent_) lent_->restore();
    lent_ = nullptr;
    base_.reset();
    baseClip_.reset();
}

void TCanvas::AttachImage(QImage* image) {
    Detach();
    ReleasePainter();
    image_ = image;
}

bool TCanvas::HandleAllocated() const { return lent_ != nullptr || image_ != nullptr; }

void TCanvas::ReleasePainter() {
    if (own_) {
        own_->end();
        own_.reset();
    }
}

void TCanvas::BeginImagePainter() {
    if (!image_ || image_->isNull()) return;
    own_ = std::make_unique<QPainter>(image_);
    ApplyDeviceState(*own_);
}

QPainter* TCanvas::Painter() {
    if (lent_) return lent_;
    if (!own_) BeginImagePainter();
    return own_.get();
}

void TCanvas::ApplyDeviceState(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    ApplyClip(p);
}

void TCanvas::ApplyClip(QPainter& p) {
    QTransform base = base_ ? *base_ : QTransform();
    p.setWorldTransform(base);
    if (clip_ && baseClip_) {
        p.setClipRegion(*clip_ & *baseClip_);
    } else if (clip_) {
        p.setClipRegion(*clip_);
    } else if (baseClip_) {
        p.setClipRegion(*baseClip_);
    } else {
        p.setClipping(false);
    }
    p.setWorldTransform(QTransform::fromTranslate(origin_.x, origin_.y) * base);
    p.setBrushOrigin(-origin_.x, -origin_.y);
}

TSize TCanvas::TargetSize() const {
    if (image_) return {image_->width(), image_->height()};
    if (lent_ && lent_->device()) return {lent_->device()->width(), lent_->device()->height()};
    return {};
}

QRegion TCanvas::DeviceRegion() const {
    if (clip_) return *clip_;
    if (image_) return QRegion(0, 0, image_->width(), image_->height());
    return QRegion(kEverything);
}

int TCanvas::BkMode() const {
    if (bkMode_ != 0) return bkMode_;
    return brush_.Style() == bsSolid && !brush_.Bitmap() ? OPAQUE : TRANSPARENT;
}

TColor TCanvas::BkColor() const { return bkColor_ != clNone ? bkColor_ : brush_.Color(); }

void TCanvas::PrepareMode(QPainter& p) { p.setCompositionMode(PenModeComposition(pen_.Mode())); }

QColor TCanvas::DeviceColor(TColor color) const {
    return ToQColor(monochrome_ ? MonochromeColor(color) : color);
}

bool TCanvas::PreparePen(QPainter& p) {
    if (pen_.Style() == psClear || pen_.Mode() == pmNop) {
        p.setPen(Qt::NoPen);
        return false;
    }
    QColor c = pen_.Mode() == pmBlack   ? QColor(Qt::black)
               : pen_.Mode() == pmWhite ? QColor(Qt::white)
                                        : DeviceColor(pen_.Color());
    QPen qp(c);
    int w = pen_.Width();
    if (w <= 1) {
        // One device pixel; a flat cap leaves out the end point as the program expects.
        qp.setWidth(0);
        qp.setCosmetic(true);
        qp.setCapStyle(Qt::FlatCap);
        auto dashes = DashPattern(pen_.Style());
        if (!dashes.isEmpty()) qp.setDashPattern(dashes);
    } else {
        // Wide pens are always solid with round ends.
        qp.setWidth(w);
        qp.setCapStyle(Qt::RoundCap);
        qp.setJoinStyle(Qt::RoundJoin);
    }
    p.setPen(qp);
    bool opaque = BkMode() == OPAQUE;
    p.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(DeviceColor(BkColor()));
    return true;
}

void TCanvas::PrepareBrush(QPainter& p) {
    if (brush_.Bitmap() && !brush_.Bitmap()->Empty()) {
        p.setBrush(QBrush(brush_.Bitmap()->Image()));
        return;
    }
    Qt::BrushStyle style = HatchStyle(brush_.Style());
    if (style == Qt::NoBrush) {
        p.setBrush(Qt::NoBrush);
        return;
    }
    p.setBrush(QBrush(DeviceColor(brush_.Color()), style));
    p.setBackgroundMode(BkMode() == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(DeviceColor(BkColor()));
}

// ---- Lines and shapes ---------------------------------------------------------------------

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

bool TCanvas::OutsidePaint(const TRect& box, int reach) const {
    // Only a window's paint has a region of its own; an image is drawn on whole.
    if (!lent_ || !lentUnscaled_) return false;
    const QPaintEngine* engine = lent_->paintEngine();
    if (!engine) return false;
    const QRegion asked = engine->systemClip();
    if (asked.isEmpty()) return false;
    QRect device(QPoint(box.Left - reach, box.Top - reach),
                 QPoint(box.Right + reach + 1, box.Bottom + reach + 1));
    const QTransform& t = lent_->deviceTransform();
    // A window's painter is only moved to its place; anything else is mapped in full.
    if (t.type() <= QTransform::TxTranslate)
        device.translate(static_cast<int>(std::floor(t.dx())),
                         static_cast<int>(std::floor(t.dy())));
    else
        device = t.mapRect(QRectF(device)).toAlignedRect();
    device.adjust(-1, -1, 1, 1);  // a moved painter's fractions of a pixel
    return !asked.boundingRect().intersects(device) || !asked.intersects(device);
}

void TCanvas::LineTo(int x, int y) {
    TPoint pts[2] = {penPos_, {x, y}};
    const TRect box{std::min(pts[0].x, x), std::min(pts[0].y, y), std::max(pts[0].x, x),
                    std::max(pts[0].y, y)};
    if (!OutsidePaint(box, pen_.Width() + 1)) StrokeLines(pts, 2, false);
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    Polyline(points.data(), int(points.size()));
}

void TCanvas::Polyline(const TPoint* points, int count) {
    if (count < 2) return;
    if (lent_) {
        int l = points[0].x, r = l, t = points[0].y, b = t;
        for (int i = 1; i < count; ++i) {
            l = std::min(l, points[i].x);
            r = std::max(r, points[i].x);
            t = std::min(t, points[i].y);
            b = std::max(b, points[i].y);
        }
        if (OutsidePaint(TRect{l, t, r, b}, pen_.Width() + 1)) return;
    }
    StrokeLines(points, count, false);
}

// One-pixel lines are rasterised here rather than by the toolkit, whose lines run the same
// way whichever end they start from: each segment starts on its first point and stops one
// pixel short of its last, in every direction, and the dash pattern runs on across the
// segments of one call.
namespace {

// The stamps of a narrow wide pen written into the image: the same pixels as the stamped
// rectangles, without the toolkit turning each rectangle into a path; only inside `clip` (device
// pixels) when there is one. False when the image is not a plain 32-bit one of its own.
bool StampInto(QImage& image, TPoint origin, const TPoint* pts, int count, bool closed, int width,
               QRgb colour, const QRegion* clip) {
    const QImage::Format f = image.format();
    if (!image.isDetached() || (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
                                f != QImage::Format_ARGB32_Premultiplied))
        return false;
    const int w = image.width(), h = image.height();
    const qsizetype line = image.bytesPerLine();
    uchar* bits = image.bits();
    const int lo = -(width / 2);
    // The rectangles stamps may land in: the image, or each of the clip's within it.
    QVarLengthArray<QRect, 8> areas;
    if (clip) {
        for (const QRect& r : *clip) {
            const QRect in = r & QRect(0, 0, w, h);
            if (!in.isEmpty()) areas.append(in);
        }
    } else {
        areas.append(QRect(0, 0, w, h));
    }
    auto stamp = [&](int x, int y) {
        const int sx = x + lo + origin.x, sy = y + lo + origin.y;
        for (const QRect& a : areas) {
            const int left = std::max(sx, a.left()), right = std::min(sx + width, a.right() + 1);
            const int top = std::max(sy, a.top()), bottom = std::min(sy + width, a.bottom() + 1);
            for (int row = top; row < bottom; ++row) {
                auto* px = reinterpret_cast<QRgb*>(bits + row * line);
                for (int col = left; col < right; ++col) px[col] = colour;
            }
        }
    };
    const int segments = closed ? count : count - 1;
    for (int s = 0; s < segments; ++s) StepLine(pts[s], pts[(s + 1) % count], stamp);
    if (!closed) stamp(pts[count - 1].x, pts[count - 1].y);
    return true;
}

}  // namespace

void TCanvas::StrokeLines(const TPoint* pts, int count, bool closed) {
    QPainter* p = Painter();
    if (!p || !PreparePen(*p)) return;
    PrepareMode(*p);
    const int width = pen_.Width();
    const bool overwrite =
        pen_.Mode() == pmCopy || pen_.Mode() == pmBlack || pen_.Mode() == pmWhite;
    if ((width == 2 || width == 3) && overwrite) {
        // Narrow wide pens (the curves are drawn two pixels wide) are stamped along the
        // line's pixels: the toolkit's outline of a long self-crossing curve costs far more.
        const QColor colour = DeviceColor(pen_.Mode() == pmBlack   ? clBlack
                                          : pen_.Mode() == pmWhite ? clWhite
                                                                   : pen_.Color());
        // Straight into the pixels when nothing but the canvas's own clip stands between the
        // canvas and its image: no lent painter, a plain 32-bit image held by this canvas alone.
        if (!lent_ && image_ && !baseClip_ && !base_ &&
            StampInto(*image_, origin_, pts, count, closed, width, colour.rgba(), clip_.get())) {
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
            return;
        }
        QVector<QRect> stamps;
        stamps.reserve(count * 2);
        const int lo = -(width / 2);
        auto stamp = [&](int x, int y) { stamps.append(QRect(x + lo, y + lo, width, width)); };
        int segments = closed ? count : count - 1;
        for (int s = 0; s < segments; ++s) StepLine(pts[s], pts[(s + 1) % count], stamp);
        // Wide pens cover their end point.
        if (!closed) stamp(pts[count - 1].x, pts[count - 1].y);
        p->setPen(Qt::NoPen);
        p->setBrush(DeviceColor(pen_.Mode() == pmBlack   ? clBlack
                                : pen_.Mode() == pmWhite ? clWhite
                                                         : pen_.Color()));
        p->drawRects(stamps);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    if (width > 1) {
        QPolygon poly(count);
        for (int i = 0; i < count; ++i) poly.setPoint(i, pts[i].x, pts[i].y);
        p->setBrush(Qt::NoBrush);
        if (closed) {
            p->drawPolygon(poly);
        } else {
            p->drawPolyline(poly);
        }
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    const QVector<qreal> dashes = DashPattern(pen_.Style());
    int period = 0;
    for (qreal d : dashes) period += int(d);
    QPolygon on, off;
    int phase = 0;
    // A solid one-pixel segment that runs along a row or a column covers a one-pixel-wide
    // rectangle: filled as one, it costs a span per row instead of a point per pixel, which
    // is most of a dense trace's drawing. Only where a pixel here is a pixel of the device.
    const bool runs =
        period == 0 && overwrite && p->deviceTransform().type() <= QTransform::TxTranslate;
    auto fillRun = [&](TPoint a, TPoint b) {
        if (!runs || (a.x != b.x && a.y != b.y)) return false;
        if (a.x == b.x && a.y == b.y) return true;  // nothing: the end is left out
        // From a towards b, b left out.
        const int l = a.x == b.x ? a.x : (a.x < b.x ? a.x : b.x + 1);
        const int r = a.x == b.x ? a.x : (a.x < b.x ? b.x - 1 : a.x);
        const int t = a.y == b.y ? a.y : (a.y < b.y ? a.y : b.y + 1);
        const int btm = a.y == b.y ? a.y : (a.y < b.y ? b.y - 1 : a.y);
        p->fillRect(QRect(QPoint(l, t), QPoint(r, btm)), p->pen().color());
        return true;
    };
    auto plot = [&](int x, int y) {
        if (period == 0) {
            on << QPoint(x, y);
            return;
        }
        int pos = phase, i = 0;
        while (pos >= int(dashes[i])) pos -= int(dashes[i++]);
        ((i % 2) ? off : on) << QPoint(x, y);
        phase = (phase + 1) % period;
    };
    int segments = closed ? count : count - 1;
    for (int s = 0; s < segments; ++s)
        if (!fillRun(pts[s], pts[(s + 1) % count])) StepLine(pts[s], pts[(s + 1) % count], plot);
    // The gaps of a dash are drawn here, so the toolkit's opaque background has nothing to
    // add to single pixels; left on, it takes the toolkit's slow path, several times dearer
    // per pixel (a solid brush makes the background opaque).
    p->setBackgroundMode(Qt::TransparentMode);
    QPen pen = p->pen();
    if (!on.isEmpty()) p->drawPoints(on);
    if (!off.isEmpty() && BkMode() == OPAQUE) {
        pen.setColor(DeviceColor(BkColor()));
        p->setPen(pen);
        p->drawPoints(off);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    Polygon(points.data(), int(points.size()));
}

void TCanvas::Polygon(const TPoint* points, int count) {
    if (count < 2) return;
    QPainter* p = Painter();
    if (!p) return;
    QPolygon poly(count);
    for (int i = 0; i < count; ++i) poly.setPoint(i, points[i].x, points[i].y);
    Qt::FillRule rule = polyFillMode_ == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    PrepareMode(*p);
    p->setPen(Qt::NoPen);
    PrepareBrush(*p);
    if (p->brush().style() != Qt::NoBrush) p->drawPolygon(poly, rule);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The outline is closed, so every vertex is drawn.
    StrokeLines(points, count, true);
}

void TCanvas::Rectangle(int l, int t, int r, int b) {
    QPainter* p = Painter();
    if (!p) return;
    TRect n = Normalized({l, t, r, b});
    if (n.IsEmpty() || OutsidePaint(n, pen_.Width() + 1)) return;
    PrepareMode(*p);
    p->setPen(Qt::NoPen);
    PrepareBrush(*p);
    bool pen = PreparePen(*p);
    if (pen && pen_.Width() <= 1) {
        // The outline covers the outer ring of pixels; the brush fills what lies inside it.
        QPen qp = p->pen();
        // A solid outline in the brush's own colour leaves the rectangle one colour, each pixel
        // drawn once: one fill gives that (a stepped gradient draws a bar this way, step by
        // step).
        const bool oneColour = pen_.Style() == psSolid && p->brush().style() == Qt::SolidPattern &&
                               p->brush().color() == qp.color();
        if (n.Width() == 1 || n.Height() == 1 || oneColour) {
            p->setPen(Qt::NoPen);
            p->fillRect(ToQRect(n), qp.color());
        } else {
            // Fill inside the ring, then the ring itself stepped as one closed outline so a
            // dash pattern runs round it and every pixel is drawn once (for the not and xor
            // modes).
            if (p->brush().style() != Qt::NoBrush && n.Width() > 2 && n.Height() > 2) {
                p->setPen(Qt::NoPen);
                p->drawRect(QRect(n.Left + 1, n.Top + 1, n.Width() - 2, n.Height() - 2));
            }
            const TPoint ring[4] = {{n.Left, n.Top},
                                    {n.Right - 1, n.Top},
                                    {n.Right - 1, n.Bottom - 1},
                                    {n.Left, n.Bottom - 1}};
            StrokeLines(ring, 4, true);
        }
    } else if (pen) {
        int w = pen_.Width();
        if (pen_.Style() == psInsideFrame) {
            QRectF inner(n.Left + w / 2.0, n.Top + w / 2.0, n.Width() - w, n.Height() - w);
            p->drawRect(inner);
        } else {
            p->drawRect(QRectF(n.Left + 0.5, n.Top + 0.5, n.Width() - 1, n.Height() - 1));
        }
    } else if (p->brush().style() != Qt::NoBrush && pen_.Style() == psClear) {
        // With no pen the fill stops one pixel short of the right and bottom edges.
        p->drawRect(QRect(n.Left, n.Top, n.Width() - 1, n.Height() - 1));
    } else if (p->brush().style() != Qt::NoBrush) {
        p->drawRect(ToQRect(n));
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::FillRect(const TRect& r0) {
    TRect r = Normalized(r0);
    if (r.IsEmpty() || OutsidePaint(r, 1)) return;
    QPainter* p = Painter();
    if (!p) return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setPen(Qt::NoPen);
    PrepareBrush(*p);
    if (p->brush().style() != Qt::NoBrush) p->drawRect(ToQRect(r));
}

void TCanvas::FrameRect(const TRect& r0) {
    QPainter* p = Painter();
    TRect r = Normalized(r0);
    if (!p || r.IsEmpty()) return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setPen(Qt::NoPen);
    PrepareBrush(*p);
    if (p->brush().style() == Qt::NoBrush) return;
    p->drawRect(QRect(r.Left, r.Top, r.Width(), 1));
    p->drawRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1));
    p->drawRect(QRect(r.Left, r.Top, 1, r.Height()));
    p->drawRect(QRect(r.Right - 1, r.Top, 1, r.Height()));
}

// A curved figure within n as GDI draws it: the outline runs through the centres of the outer
// ring of pixels of left..right-1, top..bottom-1, and the fill takes the pixels whose centres lie
// inside that same path, so no brush pixel shows outside the outline. With no pen at all the
// fill stops one pixel shorter on the right and at the bottom.
QRectF TCanvas::FigureRect(const TRect& n) const {
    // Without a pen the path runs along pixel edges, so no pixel centre lies on it.
    double at = pen_.Style() == psClear ? 0 : 0.5;
    return QRectF(n.Left + at, n.Top + at, n.Width() - 1, n.Height() - 1);
}

void TCanvas::DrawFigure(const TRect& n,
                         const std::function<void(QPainter&, const QRectF&)>& draw) {
    QPainter* p = Painter();
    if (!p || n.IsEmpty()) return;
    QRectF f = FigureRect(n);
    if (f.width() < 0 || f.height() < 0) return;
    PrepareMode(*p);
    p->setPen(Qt::NoPen);
    PrepareBrush(*p);
    if (p->brush().style() != Qt::NoBrush) draw(*p, f);
    if (PreparePen(*p)) {
        p->setBrush(Qt::NoBrush);
        draw(*p, f);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::RoundRect(int l, int t, int r, int b, int ew, int eh) {
    DrawFigure(Normalized({l, t, r, b}),
               [&](QPainter& p, const QRectF& f) { p.drawRoundedRect(f, ew / 2.0, eh / 2.0); });
}

void TCanvas::Ellipse(int l, int t, int r, int b) {
    DrawFigure(Normalized({l, t, r, b}), [](QPainter& p, const QRectF& f) { p.drawEllipse(f); });
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QPainter* p = Painter();
    TRect n = Normalized({x1, y1, x2, y2});
    if (!p || n.IsEmpty() || !PreparePen(*p)) return;
    double cx = (n.Left + n.Right) / 2.0, cy = (n.Top + n.Bottom) / 2.0;
    double a0 = RadialAngle(cx, cy, x3, y3), a1 = RadialAngle(cx, cy, x4, y4);
    double span = a1 - a0;
    if (span <= 0) span += 360;
    PrepareMode(*p);
    p->drawArc(QRect(n.Left, n.Top, n.Width() - 1, n.Height() - 1), int(std::lround(a0 * 16)),
               int(std::lround(span * 16)));
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QPainter* p = Painter();
    TRect n = Normalized({x1, y1, x2, y2});
    if (!p || n.IsEmpty()) return;
    double cx = (n.Left + n.Right) / 2.0, cy = (n.Top + n.Bottom) / 2.0;
    double a0 = RadialAngle(cx, cy, x3, y3), a1 = RadialAngle(cx, cy, x4, y4);
    double span = a1 - a0;
    if (span <= 0) span += 360;
    int start = int(std::lround(a0 * 16)), length = int(std::lround(span * 16));
    DrawFigure(n, [&](QPainter& q, const QRectF& f) { q.drawPie(f, start, length); });
}

void TCanvas::InvertRect(const TRect& r0) {
    QPainter* p = Painter();
    TRect r = Normalized(r0);
    if (!p || r.IsEmpty()) return;
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    p->fillRect(ToQRect(r), Qt::black);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

TColor TCanvas::Pixels(int x, int y) const {
    if (!image_) return clNone;
    int dx = x + origin_.x, dy = y + origin_.y;
    if (dx < 0 || dy < 0 || dx >= image_->width() || dy >= image_->height()) return clNone;
    if (clip_ && !clip_->contains(QPoint(dx, dy))) return clNone;
    return FromQRgb(image_->pixel(dx, dy));
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    QPainter* p = Painter();
    if (!p || color == clNone) return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->fillRect(QRect(x, y, 1, 1), DeviceColor(color));
}

// ---- Clipping and saved state -------------------------------------------------------------

void TCanvas::IntersectClipRect(const TRect& r) {
    QRect dev = ToQRect(Normalized(r)).translated(origin_.x, origin_.y);
    clip_ = std::make_unique<QRegion>(DeviceRegion() & QRegion(dev));
    if (QPainter* p = lent_ ? lent_ : own_.get()) ApplyClip(*p);
}

void TCanvas::ExcludeClipRect(const TRect& r) {
    QRect dev = ToQRect(Normalized(r)).translated(origin_.x, origin_.y);
    clip_ = std::make_unique<QRegion>(DeviceRegion() - QRegion(dev));
    if (QPainter* p = lent_ ? lent_ : own_.get()) ApplyClip(*p);
}

void TCanvas::SelectClipRect(const TRect& r) {
    QRect dev = ToQRect(Normalized(r)).translated(origin_.x, origin_.y);
    clip_ = std::make_unique<QRegion>(dev);
    if (QPainter* p = lent_ ? lent_ : own_.get()) ApplyClip(*p);
}

void TCanvas::SelectClipRegion(const TRegion& region) {
    // Regions are in device coordinates, as the program's region calls expect.
    clip_ = std::make_unique<QRegion>(region.Region());
    if (QPainter* p = lent_ ? lent_ : own_.get()) ApplyClip(*p);
}

void TCanvas::ClearClip() {
    clip_.reset();
    if (QPainter* p = lent_ ? lent_ : own_.get()) ApplyClip(*p);
}

bool TCanvas::HasClip() const { return clip_ != nullptr; }

TRect TCanvas::ClipRect() const {
    QRegion region = DeviceRegion();
    if (clip_ && image_) region &= QRegion(0, 0, image_->width(), image_->height());
    QRect b = region.boundingRect();
    if (b.isEmpty()) return {};
    TRect r{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    OffsetRect(r, -origin_.x, -origin_.y);
    return r;
}

int TCanvas::SaveDC() {
    Saved s{
        pen_,     brush_,        font_,      penPos_, copyMode_,        bkMode_,
        bkColor_, polyFillMode_, textAlign_, origin_, clip_ != nullptr, clip_ ? *clip_ : QRegion()};
    saved_.push_back(std::move(s));
    return int(saved_.size());
}

bool TCanvas::RestoreDC(int level) {
    int n = int(saved_.size());
    int index = level < 0 ? n + level : level - 1;
    if (index < 0 || index >= n) return false;
    Saved s = saved_[index];
    saved_.resize(index);
    pen_.Assign(s.pen);
    brush_.Assign(s.brush);
    font_.Assign(s.font);
    penPos_ = s.penPos;
    copyMode_ = s.copyMode;
    bkMode_ = s.bkMode;
    bkColor_ = s.bkColor;
    polyFillMode_ = s.polyFillMode;
    textAlign_ = s.textAlign;
    origin_ = s.origin;
    if (s.hasClip) {
        clip_ = std::make_unique<QRegion>(s.clip);
    } else {
        clip_.reset();
    }
    if (QPainter* p = lent_ ? lent_ : own_.get()) ApplyClip(*p);
    return true;
}

TPoint TCanvas::SetViewportOrg(int x, int y) {
    TPoint old = origin_;
    origin_ = {x, y};
    if (QPainter* p = lent_ ? lent_ : own_.get()) ApplyClip(*p);
    return old;
}

// ---- Pictures and copies ------------------------------------------------------------------

void TCanvas::Draw(int x, int y, const TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    // An opaque bitmap of this canvas's depth is read where it lies: copying it first would
    // cost as much as the drawing (a view's page goes to the screen on every edit).
    const auto* plain = dynamic_cast<const TBitmap*>(graphic);
    if (plain && !plain->Transparent() && plain->Monochrome() == monochrome_ &&
        plain->Canvas() != this) {
        const QImage& img = plain->Image();
        CopyImage(r, img, {0, 0, img.width(), img.height()}, img.hasAlphaChannel() ? 0 : copyMode_);
        return;
    }
    QImage img = graphic->ToImage();
    if (auto* bitmap = dynamic_cast<const TBitmap*>(graphic))
        ConvertDepth(img, bitmap->Monochrome(), bitmap->Canvas()->BkColor());
    // A picture with see-through pixels blends; an opaque one goes through the copy mode.
    bool see = img.hasAlphaChannel();
    CopyImage(r, img, {0, 0, img.width(), img.height()}, see ? 0 : copyMode_);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect) {
    if (!source || !source->image_) return;
    QImage* src = source->image_;
    // Only the part copied is taken, before drawing: the source may be this very canvas.
    TRect s = sourceRect;
    OffsetRect(s, source->origin_.x, source->origin_.y);
    TRect sn = Normalized(s);
    QImage part = src->copy(ToQRect(sn));
    ConvertDepth(part, source->monochrome_, source->BkColor());
    TRect local{0, 0, sn.Width(), sn.Height()};
    if (s.Width() < 0) std::swap(local.Left, local.Right);
    if (s.Height() < 0) std::swap(local.Top, local.Bottom);
    CopyImage(dest, part, local, copyMode_);
}

void TCanvas::ConvertDepth(QImage& image, bool sourceMonochrome, TColor sourceBkColor) const {
    if (sourceMonochrome == monochrome_) return;
    image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb key = ToQColor(sourceBkColor).rgb() & 0xFFFFFF;
    const QRgb back = ToQColor(BkColor()).rgb(), fore = ToQColor(font_.Color()).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0, w = image.width(); x < w; ++x) {
            if (monochrome_) {
                line[x] = (line[x] & 0xFFFFFF) == key ? 0xFFFFFFFF : 0xFF000000;
            } else {
                line[x] = (line[x] & 0xFFFFFF) == 0xFFFFFF ? back : fore;
            }
        }
    }
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap* source, const TRect& sourceRect,
                        TColor transparentColor) {
    if (!source || source->Empty()) return;
    QImage img = source->Image().convertToFormat(QImage::Format_ARGB32);
    QRgb key = ToQColor(transparentColor).rgb() & 0xFFFFFF;
    bool clear = brush_.Style() == bsClear;
    QRgb fill = DeviceColor(brush_.Color()).rgb();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0, w = img.width(); x < w; ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = clear ? 0 : fill;
    }
    CopyImage(dest, img, sourceRect, 0);
}

// mode 0 blends by alpha; any other value is a raster operation.
void TCanvas::CopyImage(const TRect& dest, const QImage& image, const TRect& s, TCopyMode mode) {
    QPainter* p = Painter();
    if (!p || dest.Width() == 0 || dest.Height() == 0) return;
    TRect d = Normalized(dest);
    QRect area = ToQRect(d);
    p->setPen(Qt::NoPen);
    auto fillWith = [&](QPainter::CompositionMode m, const QBrush& b) {
        p->setCompositionMode(m);
        p->fillRect(area, b);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    };
    switch (mode) {
        case cmBlackness:
            return fillWith(QPainter::CompositionMode_Source, Qt::black);
        case cmWhiteness:
            return fillWith(QPainter::CompositionMode_Source, Qt::white);
        case cmDstInvert:
            return fillWith(QPainter::RasterOp_NotDestination, Qt::black);
        case cmPatCopy:
        case cmPatInvert: {
            PrepareBrush(*p);
            QBrush b = p->brush();
            return fillWith(mode == cmPatCopy ? QPainter::CompositionMode_Source
                                              : QPainter::RasterOp_SourceXorDestination,
                            b);
        }
        default:
            break;
    }
    TRect sn = Normalized(s);
    if (sn.IsEmpty()) return;
    const bool whole =
        sn.Left == 0 && sn.Top == 0 && sn.Width() == image.width() && sn.Height() == image.height();
    bool mirrorX = (dest.Width() < 0) != (s.Width() < 0);
    bool mirrorY = (dest.Height() < 0) != (s.Height() < 0);
    const bool asItIs = whole && !mirrorX && !mirrorY && image.size() == area.size() &&
                        (mode == 0 || image.format() == QImage::Format_RGB32) &&
                        mode != cmMergeCopy && mode != cmPatPaint;
    // Drawn as it is, the image is read in place: even a plain copy of an image that a painter
    // is drawing on duplicates every pixel.
    QImage part;
    if (!asItIs) {
        part = whole ? image : image.copy(ToQRect(sn));
        if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
        if (part.size() != area.size())
            part = part.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (mode != 0) part = part.convertToFormat(QImage::Format_RGB32);
    }
    if (mode == cmMergeCopy || mode == cmPatPaint) {
        // Operations with the brush are worked out here: the toolkit has no three-way op.
        QRgb pat = DeviceColor(brush_.Color()).rgb();
        for (int y = 0; y < part.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0, w = part.width(); x < w; ++x)
                line[x] = 0xFF000000 | (mode == cmMergeCopy ? (line[x] & pat) : (~line[x] | pat));
        }
    }
    p->setCompositionMode(CopyModeComposition(mode));
    p->drawImage(area.topLeft(), asItIs ? image : part);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}
