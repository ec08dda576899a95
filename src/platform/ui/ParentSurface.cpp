#include "platform/ui/ParentSurface.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/WidgetSupport.h"

void PaintParentSurface(TControl* control, TCanvas* canvas) {
    if (!control || !canvas || control->Width() <= 0 || control->Height() <= 0) return;
    if (!control->Parent()) return;
    // Every container from the window down to the parent paints what it draws itself (its
    // surface and its graphic controls), so a container that paints nothing (a transparent
    // frame) lets the one below it show, as on the screen.
    std::vector<TWinControl*> chain;
    for (TWinControl* p = control->Parent(); p; p = p->Parent()) chain.push_back(p);
    TWinControl* top = chain.back();
    QImage image(control->Width(), control->Height(), QImage::Format_RGB32);
    image.fill(top->Color() == clNone ? QColor(Qt::white) : ToQColor(top->Color()));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        TWinControl* layer = *it;
        QWidget* surface = layer->ClientWidget();
        if (!surface) continue;
        // The control's position in this layer's client coordinates.
        int x = 0, y = 0;
        for (TControl* c = control; c && c != layer; c = c->Parent()) {
            x += c->Left();
            y += c->Top();
        }
        QRegion area(x, y, control->Width(), control->Height());
        surface->render(&image, QPoint(0, 0), area, QWidget::RenderFlags());
    }
    TBitmap bitmap;
    bitmap.SetImage(image);
    canvas->Draw(0, 0, &bitmap);
}
