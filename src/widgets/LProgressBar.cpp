/*
 * Builds the meter from TShape children owned by the panel, kept top first in segments_, with the
 * zone sizes in zones_, so zone z occupies indices ZoneStart(z) up to the next zone's start.
 * SetPosition turns the stored value into a count of lit bottom segments and repaints only the
 * ones that change. The colour setters repaint a zone. A zone size change inserts or deletes
 * shapes at the zone's bottom, then renames, lays out and darkens every segment.
 */
#include "widgets/LProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/TypInfo.h"

namespace {
constexpr int kWidth = 14;
constexpr int kHeight = 132;
}  // namespace

const TClassInfo& LProgressBar::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<LProgressBar>("LProgressBar")
            .Inherit<TPanel>(TPanel::StaticClassInfo())
            .Creatable()
            .Color("FirstColor", &LProgressBar::FirstColor, &LProgressBar::SetFirstColor, 0x000080)
            .Color("SecondColor", &LProgressBar::SecondColor, &LProgressBar::SetSecondColor,
                   0x008080)
            .Color("ThirdColor", &LProgressBar::ThirdColor, &LProgressBar::SetThirdColor, 0x008000)
            .Int("FirstNum", &LProgressBar::FirstNum, &LProgressBar::SetFirstNum, 1)
            .Int("SecondNum", &LProgressBar::SecondNum, &LProgressBar::SetSecondNum, 1)
            .Int("ThirdNum", &LProgressBar::ThirdNum, &LProgressBar::SetThirdNum, 3)
            .Int("Position", &LProgressBar::Position, &LProgressBar::SetPosition, 0)
            // Declared 0 although a new meter starts at 100: a stored meter whose Max is 0
            // says so, and one that stores nothing keeps 100.
            .Int("Max", &LProgressBar::Max, &LProgressBar::SetMax, 0)
            .Int("Min", &LProgressBar::Min, &LProgressBar::SetMin, 0)
            .Color("LFirstColor", &LProgressBar::LFirstColor, &LProgressBar::SetLFirstColor,
                   0x0000FF)
            .Color("LSecondColor", &LProgressBar::LSecondColor, &LProgressBar::SetLSecondColor,
                   0x00FFFF)
            .Color("LThirdColor", &LProgressBar::LThirdColor, &LProgressBar::SetLThirdColor,
                   0x00FF00)
            .Build();
    return info;
}
const TClassInfo& LProgressBar::ClassInfo() const { return StaticClassInfo(); }

LProgressBar::LProgressBar(TComponent* owner) : TPanel(owner) {
    SetBevelInner(bvLowered);
    SetBevelOuter(bvLowered);
    SetBounds(Left(), Top(), kWidth, kHeight);
    SetColor(clBlack);
    SetCaption("");
    // Recording the constructed size lets the first Resize at 14 x 132 skip a second layout.
    laidOutWidth_ = kWidth;
    laidOutHeight_ = kHeight;
    // With the default zones 1, 1 and 3 this makes five dark segments.
    for (int zone = 0; zone < 3; ++zone) {
        for (int i = 0; i < zones_[zone]; ++i) {
            segments_.push_back({NewSegment(), false});
            PaintSegment(segments_.back(), zone);
        }
    }
    NameSegments();
    LayoutSegments();
}

TShape* LProgressBar::NewSegment() {
    auto* shape = new TShape(this);
    shape->SetShape(stRectangle);
    shape->SetParent(this);
    return shape;
}

void LProgressBar::NameSegments() {
    // Two passes: a segment may take the number another one is giving up.
    for (TSegment& s : segments_) s.Shape->SetName("");
    for (size_t i = 0; i < segments_.size(); ++i)
        segments_[i].Shape->SetName("shape" + std::to_string(i + 1));
}

void LProgressBar::LayoutSegments() {
    const int w = Width(), h = Height();
    const int n = SegmentCount();
    if (n == 0) return;
    // Neighbours overlap by their borders, so the column reads as one ladder of cells.
    const int segmentHeight = h / n + 2;
    for (int i = 0; i < n; ++i) {
        const int top = static_cast<int>(static_cast<double>(h) / n * i) - 1;
        segments_[static_cast<size_t>(i)].Shape->SetBounds(0, top, w, segmentHeight);
    }
}

void LProgressBar::Resize() {
    TPanel::Resize();
    // Layout runs only when the size differs from the last one laid out.
    if (Width() == laidOutWidth_ && Height() == laidOutHeight_) return;
    laidOutWidth_ = Width();
    laidOutHeight_ = Height();
    LayoutSegments();
}

int LProgressBar::ZoneStart(int zone) const {
    int start = 0;
    for (int z = 0; z < zone; ++z) start += zones_[z];
    return start;
}

int LProgressBar::SegmentZone(int number) const {
    const int i = number - 1;
    // Numbers are 1-based and unchecked: with zones 1, 1, 3, number 1 is zone 0, number 2 is zone
    // 1, and 3 or any larger number is zone 2.
    if (i < zones_[0]) return 0;
    if (i < zones_[0] + zones_[1]) return 1;
    return 2;
}

TShape* LProgressBar::Segment(int number) const {
    if (number < 1 || number > SegmentCount()) return nullptr;
    return segments_[static_cast<size_t>(number - 1)].Shape;
}

bool LProgressBar::SegmentLit(int number) const {
    if (number < 1 || number > SegmentCount()) return false;
    return segments_[static_cast<size_t>(number - 1)].Lit;
}

int LProgressBar::LitCount() const {
    return static_cast<int>(
        std::count_if(segments_.begin(), segments_.end(), [](const TSegment& s) { return s.Lit; }));
}

void LProgressBar::PaintSegment(TSegment& s, int zone) {
    s.Shape->Brush()->SetColor(s.Lit ? lit_[zone] : unlit_[zone]);
}

void LProgressBar::SetPosition(int p) {
    // The stored position is clamped, so an unchanged out-of-range p, such as 150 with Max 100,
    // still passes this test and recomputes.
    if (p == position_) return;
    position_ = p > max_ ? max_ : (p < min_ ? min_ : p);
    const int n = SegmentCount();
    // The value of one segment, in single precision: with Max 10 over nine segments a
    // position of 10 falls just short of nine, which the step below makes up for.
    const float v = static_cast<float>(static_cast<double>(max_) / n);
    int lit = 0;
    // With Max 100 over five segments, v is 20 and position 50 gives 2.5, truncated to two lit. A
    // Max of 0 or below leaves the count at 0, so only the step below can light a segment.
    if (v > 0 && std::isfinite(v)) {
        const double count = position_ / static_cast<double>(v);
        lit = static_cast<int>(std::clamp(std::trunc(count), 0.0, static_cast<double>(n)));
    }
    if (p >= max_ && lit < n) ++lit;
    for (int i = 0; i < n; ++i) {
        TSegment& s = segments_[static_cast<size_t>(i)];
        // Lit segments are the last lit entries of the top-first list, so two lit of five means
        // indices 3 and 4.
        const bool on = i >= n - lit;
        if (s.Lit == on) continue;
        s.Lit = on;
        PaintSegment(s, SegmentZone(i + 1));
    }
}

void LProgressBar::SetUnlitColor(int zone, TColor c) {
    // Clearing the flags means the zone stays dark until SetPosition receives a value other than
    // the stored one.
    if (c == unlit_[zone]) return;
    unlit_[zone] = c;
    // The whole zone takes the new dark colour, lit segments as well.
    const int start = ZoneStart(zone);
    for (int i = start; i < start + zones_[zone]; ++i) {
        TSegment& s = segments_[static_cast<size_t>(i)];
        s.Lit = false;
        PaintSegment(s, zone);
    }
}

void LProgressBar::SetLitColor(int zone, TColor c) {
    // Only lit segments change; the dark ones keep their unlit colour.
    if (c == lit_[zone]) return;
    lit_[zone] = c;
    const int start = ZoneStart(zone);
    for (int i = start; i < start + zones_[zone]; ++i) {
        TSegment& s = segments_[static_cast<size_t>(i)];
        if (s.Lit) PaintSegment(s, zone);
    }
}

void LProgressBar::SetZoneSize(int zone, int n) {
    n = std::max(0, n);
    // Layout and Position divide by the segment count: the meter never runs out of segments.
    if (ZoneStart(3) - zones_[zone] == 0) n = std::max(1, n);
    if (n == zones_[zone]) return;
    // end points one past the zone's last segment, so new shapes join the bottom of the zone, and
    // shrinking deletes the zone's bottom shapes before erasing their entries.
    const auto end = segments_.begin() + ZoneStart(zone) + zones_[zone];
    if (n > zones_[zone]) {
        std::vector<TSegment> added;
        for (int i = zones_[zone]; i < n; ++i) added.push_back({NewSegment(), false});
        segments_.insert(end, added.begin(), added.end());
    } else {
        const auto first = end - (zones_[zone] - n);
        for (auto it = first; it != end; ++it) delete it->Shape;
        segments_.erase(first, end);
    }
    zones_[zone] = n;
    // Indices after the zone have moved, so names and bounds are redone for every segment.
    NameSegments();
    LayoutSegments();
    // Every segment goes dark; Position keeps its value, so the same position set again shows
    // nothing until it changes.
    for (int i = 0; i < SegmentCount(); ++i) {
        TSegment& s = segments_[static_cast<size_t>(i)];
        s.Lit = false;
        PaintSegment(s, SegmentZone(i + 1));
    }
}
