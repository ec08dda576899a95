#include "platform/ui/ParentSurface.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/WidgetSupport.h"

void PaintParentSurface(TControl* control, TCanvas* canvas) {
    if (!control || !canvas || control->Width() <= 0 || control->Height() <= 0) return;
    TWinControl* parent = control->Parent();
    if (!parent) return;
    QImage image(control->Width(), control->Height(), QImage::Format_RGB32);
    image.fill(parent->Color() == clNone ? QColor(Qt::white) : ToQColor(parent->Color()));
    QWidget* surface = parent->ClientWidget();
    if (surface) {
        QRegion area(control->Left(), control->Top(), control->Width(), control->Height());
        surface->render(&image, QPoint(0, 0), area, QWidget::DrawWindowBackground);
    }
    TBitmap bitmap;
    bitmap.SetImage(image);
    canvas->Draw(0, 0, &bitmap);
}
