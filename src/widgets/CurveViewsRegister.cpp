/*
 * Makes the standard classes and both FFT curve view classes known to the class registry, at most
 * once.
 */
#include "widgets/CurveViewsRegister.h"

#include "platform/ui/TypInfo.h"
#include "widgets/LMyFFTDraw.h"
#include "widgets/LMyFFTDrawPhase.h"

void RegisterCurveViews() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterStandardClasses();
    RegisterClass(LMyFFTDraw::StaticClassInfo());
    RegisterClass(LMyFFTDrawPhase::StaticClassInfo());
}
