#include "platform/ui/ParentSurface.h"

#include <QImage>

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/SurfaceCache.h"

void PaintParentSurface(TControl* control, TCanvas* canvas) {
    if (!control || !canvas || control->Width() <= 0 || control->Height() <= 0) return;
    if (!control->Parent()) return;
    // Copied out of the surfaces the containers keep, which render again only what changed.
    TBitmap bitmap;
    bitmap.SetImage(TSurfaceCache::Under(control));
    canvas->Draw(0, 0, &bitmap);
}
