// The refresh's track-bar step, on its own: the track bar's header and the framed buttons' header
// each name a gradient direction of their own.

#include "controls/gdiplus/AdvTrackBar.h"
#include "ui/main/Fmain.h"

int TfmMain::SetTrack(const std::string& name, int value, bool plusMin) {
    auto* t = FindComponent<TAdvTrackBar>(name);
    if (!t) return value;
    t->SetPosition(plusMin ? value + t->Min() : value);
    return t->Position();
}
