// The refresh's track-bar step, on its own: the track bar's header and the framed buttons' header
// each name a gradient direction of their own.

#include "controls/gdiplus/AdvTrackBar.h"
#include "ui/main/Fmain.h"

int TfmMain::SetTrack(const std::string& name, int value, bool plusMin) {
    auto* t = FindComponent<TAdvTrackBar>(name);
    if (!t) return value;
    const int before = t->Position();
    t->SetPosition(plusMin ? value + t->Min() : value);
    // The readout beside a slider is written by its change handler; a value equal to the
    // slider's start position fires none, and the readout would stay blank.
    if (t->Position() == before && t->OnChange) t->OnChange(t);
    return t->Position();
}
