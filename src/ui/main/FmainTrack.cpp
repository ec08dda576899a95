/*
 * Each TTrack accessor forwards to the wrapped track bar without a null check, so callers test the
 * handle first; TrackOf and FindTrack build these handles.
 */
#include "ui/main/FmainTrack.h"

#include "controls/gdiplus/AdvTrackBar.h"

int TTrack::Position() const { return bar_->Position(); }
int TTrack::Min() const { return bar_->Min(); }
int TTrack::Max() const { return bar_->Max(); }
void TTrack::SetPosition(int value) const { bar_->SetPosition(value); }
int TTrack::Tag() const { return bar_->Tag(); }
TObject* TTrack::Object() const { return bar_; }

// A sender of any other class casts to null, giving an empty handle.
TTrack TrackOf(TObject* sender) { return TTrack(dynamic_cast<TCustomTrackBar*>(sender)); }

TTrack FindTrack(const TComponent& owner, const std::string& name) {
    return TTrack(owner.FindComponent<TCustomTrackBar>(name));
}
