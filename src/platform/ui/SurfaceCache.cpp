#include "platform/ui/SurfaceCache.h"

#include <QPainter>
#include <QWidget>
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/WidgetSupport.h"

namespace {

// The window's colour fills what no container paints, as the screen's background would.
QColor TopColor(const TControl* c) {
    while (c->Parent()) c = c->Parent();
    return c->Color() == clNone ? QColor(Qt::white) : ToQColor(c->Color());
}

QSize ClientSize(const TWinControl* c) {
    QWidget* w = c->ClientWidget();
    return w ? w->size() : QSize(c->Width(), c->Height());
}

// Larger than any window: "all of it", whatever the control's coordinates.
const QRect kEverything(-(1 << 20), -(1 << 20), 1 << 21, 1 << 21);

}  // namespace

const QImage& TSurfaceCache::Surface(TWinControl* c, const QRect& r) {
    if (!c->surface_) c->surface_ = std::make_unique<TSurfaceCache>();
    TSurfaceCache& k = *c->surface_;
    const QSize size = ClientSize(c);
    if (k.image_.size() != size) {
        k.image_ = QImage(size, QImage::Format_RGB32);
        k.dirty_ = QRegion(k.image_.rect());
    }
    // Asked again while being rendered (a child painting into it): what is there already.
    if (k.rendering_) return k.image_;
    const QRegion todo = k.dirty_ & r.intersected(k.image_.rect());
    if (!todo.isEmpty()) Render(c, todo);
    return k.image_;
}

void TSurfaceCache::Render(TWinControl* c, const QRegion& area) {
    TSurfaceCache& k = *c->surface_;
    // Taken off first: a change reported while rendering stays marked.
    k.dirty_ -= area;
    k.rendering_ = true;
    PaintBelow(c, area, k.image_, QPoint(0, 0));
    if (QWidget* w = c->ClientWidget()) {
        // The container's own paint (its surface, then its graphic children), without its
        // windowed children and without the toolkit's background.
        w->render(&k.image_, area.boundingRect().topLeft(), area, QWidget::RenderFlags());
    }
    k.rendering_ = false;
}

void TSurfaceCache::PaintBelow(TWinControl* c, const QRegion& area, QImage& target, QPoint at) {
    QPainter painter(&target);
    painter.setClipRegion(area.translated(at));
    const QRect box = area.boundingRect();
    TWinControl* parent = c->Parent();
    if (!parent) {
        painter.fillRect(box.translated(at), TopColor(c));
        return;
    }
    const QPoint offset(c->Left(), c->Top());
    const QRect need = box.translated(offset);
    const QImage& below = Surface(parent, need);
    const QRect source = need.intersected(below.rect());
    if (source != need) painter.fillRect(box.translated(at), TopColor(c));
    if (!source.isEmpty()) painter.drawImage(source.topLeft() - offset + at, below, source);
}

void TSurfaceCache::Changed(TWinControl* c, const QRect& r) {
    if (r.isEmpty()) return;
    if (c->surface_) c->surface_->dirty_ += r.intersected(QRect(QPoint(0, 0), ClientSize(c)));
    if (auto* custom = dynamic_cast<TCustomControl*>(c)) custom->faceStale_ = true;
    // The surfaces of windowed children start from this one.
    for (TControl* child : c->controls_) {
        if (!child->widget_) continue;
        const QRect bounds(child->left_, child->top_, child->width_, child->height_);
        const QRect hit = r.intersected(bounds);
        if (hit.isEmpty()) continue;
        if (auto* win = dynamic_cast<TWinControl*>(child))
            Changed(win, hit.translated(-bounds.topLeft()));
    }
}

void TSurfaceCache::ChangedAll(TWinControl* c) { Changed(c, kEverything); }

QImage TSurfaceCache::Under(TControl* control) {
    TWinControl* parent = control->Parent();
    const QRect r(control->Left(), control->Top(), control->Width(), control->Height());
    QImage out(r.size(), QImage::Format_RGB32);
    if (!parent || r.isEmpty()) return out;
    if (control->widget_) {
        const QImage& surface = Surface(parent, r);
        const QRect source = r.intersected(surface.rect());
        if (source != r) out.fill(TopColor(parent));
        QPainter painter(&out);
        if (!source.isEmpty()) painter.drawImage(source.topLeft() - r.topLeft(), surface, source);
        return out;
    }
    // A graphic control lies inside its parent's kept surface, itself included: compose what
    // is below it instead, the parent's own paint and the graphic siblings under it.
    PaintBelow(parent, QRegion(r), out, -r.topLeft());
    QPainter painter(&out);
    painter.translate(-r.topLeft());
    painter.setClipRect(r);
    parent->PaintWindow(painter);
    for (TControl* sibling : std::vector<TControl*>(parent->controls_)) {
        if (sibling == control) break;
        if (sibling->widget_ || !sibling->Visible()) continue;
        if (!r.intersects(QRect(sibling->left_, sibling->top_, sibling->width_, sibling->height_)))
            continue;
        if (auto* g = dynamic_cast<TGraphicControl*>(sibling)) g->PaintOn(painter);
    }
    return out;
}
