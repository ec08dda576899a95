#pragma once
// Inside the platform layer only: the surfaces containers keep for their transparent children.
//
// A transparent control composing its face off-screen needs what its parent shows under it: the
// surfaces of every container from the window down to the parent, with their graphic controls
// but without their windowed children. Rendering that chain again on every paint made each
// control's paint cost grow with its depth and with every graphic control of every ancestor, so
// each container keeps its client surface (the one below it, then its own painting and its
// graphic children) in an image and renders again only what changed since: the parts its own
// invalidations and its graphic children's marked, and the parts its parent's surface changed
// under it.

#include <QImage>
#include <QRect>
#include <QRegion>

class TControl;
class TWinControl;

class TSurfaceCache {
  public:
    // The kept client surface of c, brought up to date within r (client coordinates).
    static const QImage& Surface(TWinControl* c, const QRect& r);
    // r (client coordinates of c) changed: c's surface and that of its windowed children over r
    // are rendered again there when next asked for.
    static void Changed(TWinControl* c, const QRect& r);
    // Everything changed: c moved, or came under another parent.
    static void ChangedAll(TWinControl* c);
    // What shows under control (origin at its top left): for a windowed control its parent's
    // kept surface; for a graphic control its parent's surface with the graphic siblings below
    // it (never itself, nor those above it).
    static QImage Under(TControl* control);

  private:
    static void Render(TWinControl* c, const QRegion& area);
    static void PaintBelow(TWinControl* c, const QRegion& area, QImage& target, QPoint at);
    QImage image_;
    QRegion dirty_;
    bool rendering_ = false;
};
