// Moving the data cursor from the keyboard, and snapping its pointers onto data points on a
// strip chart.

#include <algorithm>
#include <cmath>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataView.h"

namespace {

// These codes are compared against the key passed to KeyMove and KeySnapStep.
constexpr uint16_t kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kLeft = 37, kUp = 38,
                   kRight = 39, kDown = 40;

struct Nearest {
    // An Index of -1 means no point was found; callers test Index before using Distance.
    int Index = -1;
    double Distance = 1e300;
};

// The point of a channel nearest to target in X. The points are taken to run in X order,
// rising or falling, whichever the ends show; neighbours are looked at only inside the series.
Nearest NearestPoint(const TiPlotChannelCustom& c, double target) {
    const int n = c.Count();
    if (n == 0) return {};
    // The direction is taken from the two ends only, so a series that is not in X order gives
    // unreliable results.
    const bool rising = c.GetX(n - 1) >= c.GetX(0);
    const int high = rising ? n - 1 : 0, low = rising ? 0 : n - 1;
    auto at = [&](int i) { return Nearest{i, std::fabs(target - c.GetX(i))}; };
    // A target that is not a number matches no point.
    if (std::isnan(target)) return {};
    // A target beyond either end snaps to that end, for example 12 on a rising series from 0 to 10
    // gives the last point.
    if (target >= c.GetX(high)) return at(high);
    if (target <= c.GetX(low)) return at(low);
    // The first point at or beyond target in the series' direction.
    int first = 0, count = n;
    // This is a lower-bound search in the series' direction. For X values 0, 2, 4, 6 and a target
    // of 3 it stops at index 2 (X 4).
    while (count > 0) {
        const int step = count / 2, mid = first + step;
        const bool before = rising ? c.GetX(mid) < target : c.GetX(mid) > target;
        if (before) {
            first = mid + 1;
            count -= step + 1;
        } else {
            count = step;
        }
    }
    Nearest best = at(std::min(first, n - 1));
    // Only the two neighbours are compared, and only a strictly smaller distance replaces the
    // result. For a target of 3, index 1 (X 2) is just as near but does not replace index 2.
    for (int i : {best.Index - 1, best.Index + 1})
        if (i >= 0 && i < n && at(i).Distance < best.Distance) best = at(i);
    return best;
}

}  // namespace

bool TiPlotDataCursor::SnapApplies() const {
    // Snapping is off for XY plots and for the DeltaY style, and it needs an owning plot.
    return SnapToDataPoint && Owner() && !IsXYPlot() && style_ != ipcsDeltaY;
}

void TiPlotDataCursor::DoSnapToDataPoint() {
    SnapPointer(1);
    SnapPointer(2);
}

void TiPlotDataCursor::SnapPointer(int pointer) {
    if (!SnapApplies()) return;
    TiPlotComponent* plot = Owner();
    // The pointer percent becomes a fraction and is then mapped through each channel's own X axis
    // to an X value.
    const double percent = PointerPosition(pointer) / 100;
    auto nearestOf = [&](TiPlotChannelCustom* c) {
        TiPlotAxis* xa = c ? c->XAxis() : nullptr;
        return xa ? NearestPoint(*c, xa->PercentToPosition(percent)) : Nearest{};
    };
    TiPlotChannelCustom* chosen = nullptr;
    Nearest best;
    if (AllChannels()) {
        int bestChannel = -1;
        for (int i = 0; i < plot->ChannelCount(); ++i) {
            TiPlotChannelCustom* c = plot->GetChannelCustom(i);
            const Nearest n = nearestOf(c);
            // With "<All>" the channel with the nearest point in X wins, and on a tie the earlier
            // channel stays. snapToIndexChannel_ stays -1 if no channel has a point.
            if (n.Index >= 0 && (bestChannel < 0 || n.Distance < best.Distance)) {
                best = n;
                bestChannel = i;
                chosen = c;
            }
        }
        snapToIndexChannel_ = bestChannel;
    } else {
        chosen = Channel();
        best = nearestOf(chosen);
        snapToIndexChannel_ = plot->GetChannelIndexByName(channelName_);
    }
    // snapToIndexData_ is -1 when no point was found. KeySnapStep then refuses to step.
    snapToIndexData_ = best.Index;
    if (chosen && best.Index >= 0) PlacePointer(pointer, chosen, best.Index, 0);
}

void TiPlotDataCursor::PlacePointer(int pointer, TiPlotChannelCustom* channel, int index,
                                    int step) {
    TiPlotAxis* xa = channel->XAxis();
    if (!xa || channel->Count() == 0) return;
    // The step is negated on a reversed axis so that a key moves the pointer the same way on
    // screen. It is then clamped: index 3 plus 5 on a channel of 6 points ends at 5.
    index += xa->ReverseScale() ? -step : step;
    index = std::clamp(index, 0, channel->Count() - 1);
    snapToIndexData_ = index;
    const double x = channel->GetX(index);
    // A point outside the axis scrolls it into view, a fortieth of the span from the edge.
    if (x > xa->Max())
        xa->SetMin(x - xa->Span() + xa->Span() / 40);
    else if (x < xa->Min())
        xa->SetMin(x - xa->Span() / 40);
    // The axis gives a fraction, and the pointer is stored as a percent.
    SetPointerPosition(pointer, xa->PositionToPercent(x) * 100);
}

void TiPlotDataCursor::MoveHint(double step) { HintPosition = ClampPercent(HintPosition + step); }

void TiPlotDataCursor::KeyDown(uint16_t key, TShiftState shift) {
    if (!dataView_) return;
    const bool ctrl = (shift & ssCtrl) != 0;
    // Snapping decides whether the keys step through points or move by pixels. The values and the
    // repaint follow either way.
    if (SnapApplies())
        KeySnapStep(key, ctrl);
    else
        KeyMove(key, ctrl);
    UpdateValues();
    InvalidateNowSelf();
}

// One pixel of the data view in percent, across and up.
void TiPlotDataCursor::KeyMove(uint16_t key, bool ctrl) {
    // px is the percent that one pixel moves along X. py is the percent for one pixel along Y,
    // subtracted the other way round; Up adds it and Down takes it away.
    const double px =
        dataView_->PixelsXToPositionPercent(1) - dataView_->PixelsXToPositionPercent(0);
    const double py =
        dataView_->PixelsYToPositionPercent(0) - dataView_->PixelsYToPositionPercent(1);
    const int pointer = ctrl ? 2 : 1;
    // Ctrl with pointer 2 hidden ignores the key.
    if (ctrl && !pointer2Show_) return;
    const bool shown = pointer == 1 ? pointer1Show_ : pointer2Show_;
    const TiOrientation o = pointer == 1 ? pointer1Orientation_ : pointer2Orientation_;
    // A page is five pixels in the direction the pointer moves.
    const double page = 5 * (o == ioVertical ? px : py);
    const double at = PointerPosition(pointer);
    switch (key) {
        case kPageUp:
            return SetPointerPosition(pointer, at + page);
        case kPageDown:
            return SetPointerPosition(pointer, at - page);
        case kEnd:
            return SetPointerPosition(pointer, 100);
        case kHome:
            return SetPointerPosition(pointer, 0);
        case kLeft:
        case kRight: {
            const double step = key == kLeft ? -px : px;
            // One arrow may move both things: the hint when it slides that way and Ctrl is up, and
            // the pointer when it is shown and lies across that direction.
            if (!ctrl && HintShow && hintOrientation_ == ioHorizontal) MoveHint(step);
            if (shown && o == ioVertical) SetPointerPosition(pointer, at + step);
            return;
        }
        case kUp:
        case kDown: {
            const double step = key == kUp ? py : -py;
            if (!ctrl && HintShow && hintOrientation_ == ioVertical) MoveHint(step);
            if (shown && o == ioHorizontal) SetPointerPosition(pointer, at + step);
            return;
        }
        default:
            return;
    }
}

// With snapping the keys step through the points of the cursor's channel; the other pair of
// arrows moves the hint.
void TiPlotDataCursor::KeySnapStep(uint16_t key, bool ctrl) {
    // Unlike KeyMove, Ctrl falls back to pointer 1 when pointer 2 is hidden. Snapping first
    // re-anchors the index, so steps count from where the pointer now sits.
    const int pointer = ctrl && pointer2Show_ ? 2 : 1;
    SnapPointer(pointer);
    const bool swapped = XYAxesReversed();
    // With the axes swapped, Up and Down step through points and Left and Right move the hint.
    const uint16_t forward = swapped ? kUp : kRight, back = swapped ? kDown : kLeft;
    const bool hintKey = swapped ? (key == kLeft || key == kRight) : (key == kUp || key == kDown);
    if (hintKey) {
        const double px =
            dataView_->PixelsXToPositionPercent(1) - dataView_->PixelsXToPositionPercent(0);
        const double py =
            dataView_->PixelsYToPositionPercent(0) - dataView_->PixelsYToPositionPercent(1);
        const bool plus = key == kUp || key == kRight;
        const double step = hintOrientation_ == ioVertical ? py : px;
        return MoveHint(plus ? step : -step);
    }
    TiPlotComponent* plot = Owner();
    // The index came from SnapPointer and may be -1 or out of range, so it is checked against the
    // channel count.
    TiPlotChannelCustom* c = snapToIndexChannel_ >= 0 && snapToIndexChannel_ < plot->ChannelCount()
                                 ? plot->GetChannelCustom(snapToIndexChannel_)
                                 : nullptr;
    if (!c || c->Count() == 0 || snapToIndexData_ < 0) return;
    const int index = snapToIndexData_;
    if (key == kPageUp) PlacePointer(pointer, c, index, 5);
    if (key == kPageDown) PlacePointer(pointer, c, index, -5);
    // End and Home jump straight to the last and first points with no step, so axis reversal does
    // not apply to them.
    if (key == kEnd) PlacePointer(pointer, c, c->Count() - 1, 0);
    if (key == kHome) PlacePointer(pointer, c, 0, 0);
    if (key == forward) PlacePointer(pointer, c, index, 1);
    if (key == back) PlacePointer(pointer, c, index, -1);
}
