// Reads a track bar for the refresh tests, in a file of its own: the track bar's header and the
// framed buttons' header each name a gradient direction of their own.

#include <array>

#include "controls/gdiplus/AdvTrackBar.h"

std::array<int, 3> TrackState(TComponent* c) {
    auto* t = dynamic_cast<TAdvTrackBar*>(c);
    if (!t) return {-9999, 0, 0};
    return {t->Position(), t->Min(), t->Max()};
}

// Runs a track bar's change handler as a change of its position would; false for anything else.
bool RunTrackChange(TComponent* c) {
    auto* t = dynamic_cast<TAdvTrackBar*>(c);
    if (!t || !t->OnChange) return false;
    t->OnChange(t);
    return true;
}
