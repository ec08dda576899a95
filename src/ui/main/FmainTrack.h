#pragma once
// The editors' view of a track bar: its value, range and Tag. The track bar's header and the
// framed controls' header each declare a TGradientDirection of their own, so the editor units,
// which need the bitmap buttons, reach the track bars through this small handle instead.

#include <string>

class TObject;
class TComponent;
class TCustomTrackBar;

class TTrack {
  public:
    TTrack() = default;
    explicit TTrack(TCustomTrackBar* bar) : bar_(bar) {}
    explicit operator bool() const { return bar_ != nullptr; }
    bool operator==(const TTrack& other) const { return bar_ == other.bar_; }
    // Used like the pointer it wraps.
    const TTrack* operator->() const { return this; }

    int Position() const;
    int Min() const;
    int Max() const;
    // The track bar's own setter: clamps, and an effective change runs its OnChange.
    void SetPosition(int value) const;
    int Tag() const;
    TObject* Object() const;

  private:
    TCustomTrackBar* bar_ = nullptr;
};

// The track bar that sent an event, or an empty handle.
TTrack TrackOf(TObject* sender);
// A track bar of the owner by name (and class), or an empty handle.
TTrack FindTrack(const TComponent& owner, const std::string& name);
