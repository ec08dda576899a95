/*
 * Adds the class info of the rich-text label, rich edit, office image, splash progress bar and
 * splash screen to the class registry.
 */
#include "controls/gdiplus/GdiplusDisplayRegister.h"

#include "controls/gdiplus/AdvOfficeImage.h"
#include "controls/gdiplus/AdvSmoothSplashScreen.h"
#include "controls/gdiplus/RichEdit.h"
#include "controls/gdiplus/rtflabel.h"
#include "platform/ui/TypInfo.h"

void RegisterGdiplusDisplayControls() {
    // A static flag makes every later call return at once, so each class is registered a single
    // time.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TRTFLabel::StaticClassInfo());
    RegisterClass(TRichEdit::StaticClassInfo());
    RegisterClass(TAdvOfficeImage::StaticClassInfo());
    RegisterClass(TAdvSplashProgressBar::StaticClassInfo());
    RegisterClass(TAdvSmoothSplashScreen::StaticClassInfo());
}
