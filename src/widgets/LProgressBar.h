#pragma once
// The level meter: a vertical column of rectangular segments in three colour zones (top, middle,
// bottom), dark when unlit and bright when lit, filled from the bottom. The reply decoder sets
// Position to a count of 0..Max every time the unit reports its levels.
//
// Each segment keeps its own lit flag: the state is never read back from the colours, so zones
// that share a colour, or a lit colour equal to an unlit one, still light the right segments.

#include <vector>

#include "platform/ui/ExtCtrls.h"

class LProgressBar : public TPanel {
  public:
    explicit LProgressBar(TComponent* owner = nullptr);

    TColor FirstColor() const { return unlit_[0]; }
    void SetFirstColor(TColor c) { SetUnlitColor(0, c); }
    TColor SecondColor() const { return unlit_[1]; }
    void SetSecondColor(TColor c) { SetUnlitColor(1, c); }
    TColor ThirdColor() const { return unlit_[2]; }
    void SetThirdColor(TColor c) { SetUnlitColor(2, c); }
    TColor LFirstColor() const { return lit_[0]; }
    void SetLFirstColor(TColor c) { SetLitColor(0, c); }
    TColor LSecondColor() const { return lit_[1]; }
    void SetLSecondColor(TColor c) { SetLitColor(1, c); }
    TColor LThirdColor() const { return lit_[2]; }
    void SetLThirdColor(TColor c) { SetLitColor(2, c); }

    // Segments per zone. Never below 0, and the meter always keeps at least one segment: a
    // value that would leave none is raised to 1.
    int FirstNum() const { return zones_[0]; }
    void SetFirstNum(int n) { SetZoneSize(0, n); }
    int SecondNum() const { return zones_[1]; }
    void SetSecondNum(int n) { SetZoneSize(1, n); }
    int ThirdNum() const { return zones_[2]; }
    void SetThirdNum(int n) { SetZoneSize(2, n); }

    // Only stored; they count from the next change of Position.
    int Min() const { return min_; }
    void SetMin(int v) { min_ = v; }
    int Max() const { return max_; }
    void SetMax(int v) { max_ = v; }
    int Position() const { return position_; }
    // Stores p limited to Min..Max and lights the bottom Position / (Max / N) segments; a p at
    // or above Max lights them all.
    void SetPosition(int p);

    // ---- what the meter shows ----
    int SegmentCount() const { return static_cast<int>(segments_.size()); }
    // Segment number 1 is the top one, SegmentCount() the bottom one.
    TShape* Segment(int number) const;
    bool SegmentLit(int number) const;
    // The zone (0 top, 1 middle, 2 bottom) of a segment.
    int SegmentZone(int number) const;
    int LitCount() const;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Resize() override;

  private:
    struct TSegment {
        TShape* Shape = nullptr;
        bool Lit = false;
    };
    TShape* NewSegment();
    void NameSegments();
    void LayoutSegments();
    void PaintSegment(TSegment& s, int zone);
    void SetUnlitColor(int zone, TColor c);
    void SetLitColor(int zone, TColor c);
    void SetZoneSize(int zone, int n);
    // Index of the first segment of a zone.
    int ZoneStart(int zone) const;

    int zones_[3] = {1, 1, 3};
    TColor unlit_[3] = {0x000080, 0x008080, 0x008000};
    TColor lit_[3] = {0x0000FF, 0x00FFFF, 0x00FF00};
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
    std::vector<TSegment> segments_;  // top first
};
