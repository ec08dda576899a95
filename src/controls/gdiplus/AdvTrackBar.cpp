/*
 * Paints and drives a track bar whose value runs from Min to Max. The value can be set by dragging
 * the thumb, clicking the track, pressing the step buttons, using keys or the wheel, or, when both
 * rating pictures are set, clicking a row of rating items. Every rectangle is computed on demand
 * from the inner rect: the track shrinks from it, then tick rows, slider and thumb are placed
 * against the track and each other, so most geometry getters call several others. SetPosition
 * funnels every value change: it clamps, repaints only what moved and fires OnChange. Press and
 * hot flags are shared by the mouse handlers and the repeat timer, which replays page or button
 * steps while the capture holds.
 */
#include "controls/gdiplus/AdvTrackBar.h"

#include <cmath>
#include <cstdlib>

#include "controls/gdiplus/GDIPictureProps.h"
#include "platform/core/SafeFormat.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ImgList.h"

namespace {

// Marks an absent part for every optional rect; callers test it with == and !=, so a real rect
// with exactly these corners would read as absent.
const TRect kEmpty = {-1, -1, -1, -1};

// Nearest integer, halves to even, as the pixel arithmetic of the bar rounds.
int Nearest(long double x) { return static_cast<int>(std::nearbyintl(x)); }

// Expands every side by d. A value of 1 makes thumb repaints cover its outline, and 4 gives track
// clicks some slack around the track.
TRect Grown(TRect r, int d) { return {r.Left - d, r.Top - d, r.Right + d, r.Bottom + d}; }

}  // namespace

// ---- creation -------------------------------------------------------------------------------

TCustomTrackBar::TCustomTrackBar(TComponent* owner) : TCustomControl(owner) {
    // Keeps the current origin and applies the horizontal default size; SetOrientation later swaps
    // width and height.
    SetBounds(Left(), Top(), 150, 26);
    SetTabStop(true);
    // The bar paints every pixel itself (the parent's surface first when transparent), and a
    // quick second press arrives as another press.
    controlStyle_ = (controlStyle_ | csOpaque) & ~csDoubleClicks;
    SetColor(clNone);
    // Uses the in-class initial value of transparent_; SetTransparent keeps the two in step from
    // then on.
    SetPaintsEveryPixel(transparent_);
    // Part changes go through PartChanged, so a tick-mark change also re-measures tick text;
    // picture changes only repaint.
    auto changed = [this](TObject* s) { PartChanged(s); };
    auto repaint = [this](TObject*) { Invalidate(); };
    backGround_ = std::make_unique<TGDIPPicture>();
    backGroundDisabled_ = std::make_unique<TGDIPPicture>();
    rateActive_ = std::make_unique<TGDIPPicture>();
    rateInActive_ = std::make_unique<TGDIPPicture>();
    for (auto* p :
         {backGround_.get(), backGroundDisabled_.get(), rateActive_.get(), rateInActive_.get()})
        p->OnChange = repaint;
    thumb_ = std::make_unique<TTrackBarThumb>();
    thumb_->AdvTrackBar = this;
    thumb_->OnChange = changed;
    // CreateSlider is the factory overrides can replace; slider_ takes ownership of the returned
    // pointer, so it must be a fresh heap object.
    slider_.reset(CreateSlider());
    slider_->AdvTrackBar = this;
    slider_->OnChange = changed;
    tickMark_ = std::make_unique<TTrackBarTick>();
    tickMark_->OnChange = changed;
    buttons_ = std::make_unique<TTrackBarButtons>();
    buttons_->AdvTrackBar = this;
    buttons_->OnChange = changed;
    trackLabel_ = std::make_unique<TTrackBarLabel>();
    trackLabel_->OnChange = changed;
    trackHint_ = ShowHint();
}

// Created on first use, which is ShowDragHint; MouseUp touches trackHintWnd_ directly only after
// ShowDragHint has set trackHintShow_.
TTrackHintWindow* TCustomTrackBar::TrackHintWindow() {
    if (!trackHintWnd_) trackHintWnd_ = std::make_unique<TTrackHintWindow>();
    return trackHintWnd_.get();
}

// BeginDestroy comes first so that Notification, which checks IsDestroying, ignores removals
// during teardown. The timer, whose callback captures this, is released before the hint window.
TCustomTrackBar::~TCustomTrackBar() {
    BeginDestroy();
    repeatTimer_.reset();
    trackHintWnd_.reset();
}

TTrackBarSlider* TCustomTrackBar::CreateSlider() { return new TTrackBarSlider(); }

// Only the tick mark affects textHeight_, so only its changes pay for a re-measure.
void TCustomTrackBar::PartChanged(TObject* sender) {
    if (sender == tickMark_.get()) MeasureTickText();
    Invalidate();
}

// Measures "gh" to get both ascender and descender height for tick text, then pads it on both
// sides; for example a height of 13 with an offset of 2 gives 17. The 1×1 bitmap only supplies a
// canvas to measure on.
void TCustomTrackBar::MeasureTickText() {
    TBitmap scratch(1, 1);
    int w = 0, h = 0;
    MeasureText(scratch.Canvas(), *tickMark_->Font(), "gh", w, h);
    textHeight_ = h + 2 * tickTextOffset_;
}

// Sizes that depend on fonts and pictures read during streaming are derived once loading has
// finished.
void TCustomTrackBar::Loaded() {
    TCustomControl::Loaded();
    MeasureTickText();
    buttons_->UpdateSizeFromPicture();
    thumb_->UpdateSizeFromPicture();
}

// ---- properties -----------------------------------------------------------------------------

void TCustomTrackBar::SetMin(int v) {
    // Max is left alone here; any clamping of the position against both bounds happens inside
    // SetPosition.
    if (v == min_) return;
    min_ = v;
    if (position_ < min_) SetPosition(min_);
    Invalidate();
}

void TCustomTrackBar::SetMax(int v) {
    if (v == max_) return;
    max_ = v;
    if (max_ < position_) SetPosition(max_);
    Invalidate();
}

void TCustomTrackBar::SetOrientation(TTrackBarOrientation v) {
    if (v == orientation_) return;
    orientation_ = v;
    // Swapping width and height turns the bar while keeping its footprint. During loading the
    // stored bounds already match the stored orientation, so they are not swapped.
    if (!IsLoading()) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

// Registers for a free notification so that Notification can drop the pointer if the image list is
// destroyed first.
void TCustomTrackBar::SetTickImages(TImageList* list) {
    if (list == tickImages_) return;
    if (tickImages_) tickImages_->RemoveFreeNotification(this);
    tickImages_ = list;
    if (list) list->FreeNotification(this);
    Invalidate();
}

void TCustomTrackBar::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    // Clears only this bar's own list and skips the work while the bar itself is being torn down.
    if (operation == opRemove && component == tickImages_ && !IsDestroying()) {
        tickImages_ = nullptr;
        Invalidate();
    }
}

void TCustomTrackBar::SetBackGroundStretched(bool v) {
    if (v == backGroundStretched_) return;
    backGroundStretched_ = v;
    Invalidate();
}
void TCustomTrackBar::SetColorTo(TColor v) {
    if (v == colorTo_) return;
    colorTo_ = v;
    Invalidate();
}
void TCustomTrackBar::SetBorderColor(TColor v) {
    if (v == borderColor_) return;
    borderColor_ = v;
    Invalidate();
}
void TCustomTrackBar::SetDirection(TTrackGradientDirection v) {
    if (v == direction_) return;
    direction_ = v;
    Invalidate();
}
void TCustomTrackBar::SetTransparent(bool v) {
    if (v == transparent_) return;
    transparent_ = v;
    // Kept in step with the flag, exactly as the constructor sets it.
    SetPaintsEveryPixel(v);
    Invalidate();
}

// ---- geometry -------------------------------------------------------------------------------

TRect TCustomTrackBar::GetInnerRect() const {
    // Insets every side by border plus offset; for example a 150×26 bar with border 1 and offset 2
    // gives {3,3,147,23}.
    const int d = borderWidth_ + offset_;
    return {d, d, Width() - d, Height() - d};
}

TRect TCustomTrackBar::GetTrackRect() const {
    TRect r = GetInnerRect();
    const bool vertical = orientation_ == trVertical;
    (vertical ? r.Left : r.Top) += slider_->Offset();
    // Only label positions up to lpTopRight sit before the track, and they take the label's
    // thickness plus one pixel.
    if (trackLabel_->Visible() && trackLabel_->Position() <= lpTopRight) {
        TRect l = GetTrackLabelRect(false);
        if (vertical) {
            r.Left += l.Width() + 1;
        } else {
            r.Top += l.Height() + 1;
        }
    }
    // The buttons shorten the track along its axis. Min sits at the bottom or left and Max at the
    // top or right, with Spacing between each button and the track.
    if (buttons_->Visible()) {
        TRect mn = GetMinButtonRect(), mx = GetMaxButtonRect();
        const int s = buttons_->Spacing();
        if (vertical) {
            r.Bottom = mn.Top - s;
            r.Top = mx.Bottom + s;
        } else {
            r.Left = mn.Right + s;
            r.Right = mx.Left - s;
        }
    }
    return r;
}

// Spans the whole cross extent of the inner rect and is Size long at the Min end: the bottom for
// vertical bars, the left for horizontal ones.
TRect TCustomTrackBar::GetMinButtonRect() const {
    TRect r = GetInnerRect();
    if (orientation_ == trVertical) {
        r.Top = r.Bottom - buttons_->Size();
    } else {
        r.Right = r.Left + buttons_->Size();
    }
    return r;
}

// Mirror of GetMinButtonRect, placed at the Max end.
TRect TCustomTrackBar::GetMaxButtonRect() const {
    TRect r = GetInnerRect();
    if (orientation_ == trVertical) {
        r.Bottom = r.Top + buttons_->Size();
    } else {
        r.Left = r.Right - buttons_->Size();
    }
    return r;
}

TRect TCustomTrackBar::TickRowAt(int start) const {
    // A row runs along the track, short of the pointer offset at both ends.
    const TRect t = GetTrackRect();
    const int a = GetPointerOffset();
    // Row thickness is the tick text height (zero when text is hidden) plus the tick size.
    const int end = start + TickTextHeight() + tickMark_->Size();
    if (orientation_ == trVertical) return {start, t.Top + a, end, t.Bottom - a};
    return {t.Left + a, start, t.Right - a, end};
}

void TCustomTrackBar::GetTopLeftTickRect(TRect& r) const {
    // No top-left row when ticks are off or drawn only on the bottom/right.
    if (tickMark_->Style() == tsNone || tickMark_->Position() == tmBottomRight) {
        r = kEmpty;
        return;
    }
    const TRect t = GetTrackRect();
    // The top-left row starts at the track's near edge.
    r = TickRowAt(orientation_ == trVertical ? t.Left : t.Top);
}

void TCustomTrackBar::GetBottomRightTickRect(TRect& r) const {
    if (tickMark_->Style() == tsNone || tickMark_->Position() == tmTopLeft) {
        r = kEmpty;
        return;
    }
    const TRect t = GetTrackRect();
    const TRect s = GetSliderRect();
    TRect tl;
    GetTopLeftTickRect(tl);
    const bool vertical = orientation_ == trVertical;
    const int spacing = tickMark_->Spacing();
    int start;
    // The row goes after the slider if there is one, otherwise after the top-left row with double
    // spacing, otherwise at the track edge. A 3D slider border pulls it back by one pixel.
    if (s != kEmpty) {
        start = (vertical ? s.Right : s.Bottom) - (slider_->Border3D() ? 1 : 0) + spacing;
    } else if (tl != kEmpty) {
        start = (vertical ? tl.Right : tl.Bottom) + 2 * spacing;
    } else {
        start = vertical ? t.Left : t.Top;
    }
    r = TickRowAt(start);
}

TRect TCustomTrackBar::GetSliderRect() const {
    // A hidden or zero-sized slider has no rect. The thumb and the bottom-right row then fall back
    // to their other placements.
    if (!slider_->Visible() || slider_->Size() <= 0) return kEmpty;
    TRect t = GetTrackRect();
    TRect tl;
    GetTopLeftTickRect(tl);
    const int spacing = tickMark_->Spacing();
    if (orientation_ == trVertical) {
        // The slider follows the top-left tick row plus spacing, or starts at the track edge when
        // there is no such row.
        t.Left = tl != kEmpty ? tl.Right + spacing : t.Left;
        t.Right = t.Left + slider_->Size();
    } else {
        t.Top = tl != kEmpty ? tl.Bottom + spacing : t.Top;
        t.Bottom = t.Top + slider_->Size();
    }
    return t;
}

int TCustomTrackBar::TickTextHeight() const { return tickMark_->ShowText() ? textHeight_ : 0; }

// Distance from the thumb's leading edge to its pointer. For a width of 11: left gives 0, right
// gives 11, and any other pointer gives 5.
int TCustomTrackBar::GetPointerOffset() const {
    const int w = thumb_->Width();
    if (w <= 0) return 0;
    switch (thumb_->ThumbPointer()) {
        case tpLeft:
            return 0;
        case tpRight:
            return w;
        default:
            return w / 2;
    }
}

int TCustomTrackBar::TrackLength() const {
    const TRect t = GetTrackRect();
    return orientation_ == trVertical ? t.Height() : t.Width();
}

// The bool parameter is unused. Along the axis, the thumb travels the track length minus
// GetThumbLength, in proportion to the position.
void TCustomTrackBar::GetThumbRect(bool, TRect& r) const {
    const TRect t = GetTrackRect();
    const int len = TrackLength() - GetThumbLength();
    // An empty range pins the thumb at the start and avoids dividing by zero. For example, a
    // travel of 90 with Min 0, Max 10 and Position 3 gives d = 27.
    const int d = max_ == min_ ? 0
                               : Nearest(static_cast<long double>(len) * (position_ - min_) /
                                         static_cast<long double>(max_ - min_));
    const bool vertical = orientation_ == trVertical;
    // Vertical bars measure from the bottom, so Min sits at the bottom and higher values rise.
    if (vertical) {
        r.Bottom = t.Bottom - d;
        r.Top = r.Bottom - thumb_->Width();
    } else {
        r.Left = t.Left + d;
        r.Right = r.Left + thumb_->Width();
    }
    // Across the track.
    const int size = thumb_->Size();
    const TRect s = GetSliderRect();
    TRect tl, br;
    GetTopLeftTickRect(tl);
    GetBottomRightTickRect(br);
    int start;
    if (s != kEmpty) {
        const int sStart = vertical ? s.Left : s.Top;
        const int sExtent = vertical ? s.Width() : s.Height();
        // Centres the thumb on the slider. For a slider at 10 with thickness 6 and a thumb size of
        // 12, start = 10 + 3 − 6 = 7.
        start = sStart + sExtent / 2 - size / 2;
    } else if (tl == kEmpty && br == kEmpty) {
        start = vertical ? t.Left : t.Top;
    } else if (tl == kEmpty) {
        // With only the bottom-right row, the thumb starts at that row's near edge.
        start = vertical ? br.Left : br.Top;
    } else {
        // With only a top-left row, the thumb's centre sits Spacing past that row's start.
        start = (vertical ? tl.Left : tl.Top) + tickMark_->Spacing() - size / 2;
    }
    int end = start + size;
    // A line-shaped thumb with no picture spans the whole cross extent, from the inner edge to
    // just inside the border.
    if (thumb_->Shape() == tsLine && thumb_->Picture()->Empty()) {
        const TRect in = GetInnerRect();
        start = vertical ? in.Left : in.Top;
        end = (vertical ? Width() : Height()) - borderWidth_;
    }
    if (vertical) {
        r.Left = start;
        r.Right = end;
    } else {
        r.Top = start;
        r.Bottom = end;
    }
}

// With narrow false, the rect spans the full length of the inner rect. With narrow true, it is cut
// to the measured text width plus 5.
TRect TCustomTrackBar::GetTrackLabelRect(bool narrow) const {
    if (!trackLabel_->Visible()) return kEmpty;
    std::string text;
    GetTrackLabelText(text);
    // A handler may supply text even when the format yields none; the placeholder still gives the
    // label a measurable thickness.
    if (text.empty() && HasTrackLabelHandler()) text = "Pos";
    TBitmap scratch(1, 1);
    int tw = 0, th = 0;
    MeasureText(scratch.Canvas(), *trackLabel_->Font(), text, tw, th);
    TRect r = GetInnerRect();
    const bool vertical = orientation_ == trVertical;
    const TLabelPosition pos = trackLabel_->Position();
    const int spacing = trackLabel_->Spacing();
    // Bottom positions sit just past the bottom-right tick row. If that row is absent, its far
    // edge is −1 and the label starts at 0.
    if (pos >= lpBottomCenter) {
        TRect br;
        GetBottomRightTickRect(br);
        if (vertical) {
            r.Left = br.Right + 1;
            r.Right = r.Left + th + spacing;
        } else {
            r.Top = br.Bottom + 1;
            r.Bottom = r.Top + th + spacing;
        }
    } else if (vertical) {
        r.Left = r.Left + slider_->Offset();
        r.Right = r.Left + th + spacing;
    } else {
        r.Top = r.Top + slider_->Offset();
        r.Bottom = r.Top + th + spacing;
    }
    if (!narrow) return r;
    // Positions that are neither left nor right are treated as centred.
    const bool left = pos == lpTopLeft || pos == lpBottomLeft;
    const bool right = pos == lpTopRight || pos == lpBottomRight;
    if (!vertical) {
        if (left) {
            r.Right = r.Left + tw + 5;
        } else if (right) {
            r.Left = r.Right - tw - 5;
        } else {
            r.Left = r.Left + (r.Width() - tw) / 2;
            r.Right = r.Left + tw + 5;
        }
    } else if (left) {
        r.Top = r.Bottom;
        r.Bottom = r.Bottom - tw - 5;
    } else if (right) {
        r.Bottom = r.Top;
        r.Top = r.Top + tw + 5;
    } else {
        const int c = r.Top + (r.Height() - tw) / 2;
        r.Bottom = c;
        r.Top = c + tw + 5;
    }
    return r;
}

void TCustomTrackBar::GetTrackLabelText(std::string& text) const {
    // The format may come from a window description a user edited: anything but the expected
    // conversions is refused by the formatter, and the label then stays empty.
    const FormatArg args[] = {FormatArg(position_)};
    // The text starts empty so that a refused format leaves nothing behind.
    text.clear();
    if (!FormatSafe(text, trackLabel_->Format(), args)) text.clear();
    // The handler receives the formatted text and may replace it.
    if (OnGetTrackLabelText)
        OnGetTrackLabelText(const_cast<TCustomTrackBar*>(this), position_, text);
}

// ---- rating mode ----------------------------------------------------------------------------

bool TCustomTrackBar::IsRatingMode() const {
    // Rating mode needs both pictures; with either one empty the bar behaves as a normal slider.
    return !rateActive_->Empty() && !rateInActive_->Empty();
}

TSize TCustomTrackBar::GetRatingItemSize() const {
    // Refreshes each picture's stored size before reading it. The cell is the larger of the two in
    // each dimension so both states fit the same slot.
    rateActive_->GetImageSizes();
    rateInActive_->GetImageSizes();
    return {std::max(rateActive_->Width(), rateInActive_->Width()),
            std::max(rateActive_->Height(), rateInActive_->Height())};
}

// Items are numbered Min+1 to Max and wrap onto a new row when the next item would cross the right
// edge. For example, with a track from 0 to 100 and 30-wide items, items 1 to 3 sit at 0, 30 and
// 60, and item 4 wraps to x 0 on the next row.
TRect TCustomTrackBar::GetRatingItemRect(int i) const {
    const TSize s = GetRatingItemSize();
    const TRect t = GetTrackRect();
    if (s.cx <= 0 || s.cy <= 0 || i <= min_ || i > max_) return kEmpty;
    int x = t.Left, y = t.Top;
    for (int k = min_ + 1; k < i; ++k) {
        x += s.cx;
        if (x + s.cx > t.Right) {
            x = t.Left;
            y += s.cy;
        }
    }
    // Only items starting below the track are dropped; one that starts inside but overruns the
    // bottom is still returned.
    if (y > t.Bottom) return kEmpty;
    return Bounds(x, y, s.cx, s.cy);
}

int TCustomTrackBar::RatingItemAt(int x, int y) const {
    // Stops at the first missing item because every later item lies further down. A miss returns
    // Min−1, which callers read as "no item".
    for (int i = min_ + 1; i <= max_; ++i) {
        TRect r = GetRatingItemRect(i);
        if (r == kEmpty) break;
        if (r.Contains({x, y})) return i;
    }
    return min_ - 1;
}

// ---- position -------------------------------------------------------------------------------

void TCustomTrackBar::SetPosition(int value) {
    if (value == position_) return;
    if (value < min_) {
        value = min_;
    } else if (value > max_) {
        value = max_;
    }
    // A value clamped onto the current one is no change either.
    if (value == position_) return;
    // Thumb rects are captured before and after the change so both the old and new spots get
    // repainted.
    const TRect oldThumb = ThumbRect();
    const int oldPosition = position_;
    position_ = value;
    const TRect newThumb = ThumbRect();
    if (IsRatingMode()) {
        // Repaints every item between the old and new values inclusive. Index Min has no item,
        // returns kEmpty and is skipped.
        const int lo = std::min(oldPosition, position_), hi = std::max(oldPosition, position_);
        for (int i = lo; i <= hi; ++i) {
            TRect r = GetRatingItemRect(i);
            if (r != kEmpty) InvalidateRect(r);
        }
    } else {
        InvalidateRect(Grown(oldThumb, 1));
        InvalidateRect(Grown(newThumb, 1));
        // The completed part of the slider changes with the position whenever it has a colour or
        // picture, so the whole slider is repainted.
        if (slider_->ColorCompleted() != clNone || !slider_->PictureCompleted()->Empty())
            InvalidateRect(GetSliderRect());
        // When tick images are shown only at the thumb, strips across the whole track at the old
        // and new thumb spans are repainted.
        if (tickMark_->ShowImageAtThumbOnly()) {
            const TRect t = GetTrackRect();
            for (const TRect& th : {oldThumb, newThumb}) {
                InvalidateRect(orientation_ == trVertical
                                   ? Rect(t.Left, th.Top, t.Right, th.Bottom)
                                   : Rect(th.Left, t.Top, th.Right, t.Bottom));
            }
        }
        InvalidateTrackLabel();
    }
    Change();
}

void TCustomTrackBar::InvalidateTrackLabel() {
    if (!trackLabel_->Visible()) return;
    // Uses the full-length rect when a handler supplies the text, and the narrow one otherwise.
    TRect r = GetTrackLabelRect(!HasTrackLabelHandler());
    if (r == kEmpty) return;
    if (orientation_ == trVertical) {
        // For a narrow rotated rect, whose Top lies below Bottom, these steps widen it by 10 at
        // each end before it is normalized.
        r.Top += 10;
        r.Bottom -= 10;
        // The narrow rectangle of a rotated label runs upward: Top lies below Bottom.
        r = {r.Left, std::min(r.Top, r.Bottom), r.Right, std::max(r.Top, r.Bottom)};
    } else {
        r.Left -= 5;
        r.Right += 5;
    }
    InvalidateRect(r);
}

void TCustomTrackBar::Change() {
    if (OnChange) OnChange(this);
}

void TCustomTrackBar::StepDown() {
    // The guard checks only that Position is above Min; an overshoot is clamped by SetPosition.
    // For example, Step 3 from 1 with Min 0 lands on 0.
    if (position_ > min_) SetPosition(position_ - buttons_->Step());
}

void TCustomTrackBar::StepUp() {
    if (position_ < max_) SetPosition(position_ + buttons_->Step());
}

// ---- pointer to position --------------------------------------------------------------------

int TCustomTrackBar::ClampPosition(int value) const {
    // The upper bound is never below Min, so an inverted range collapses to Min; std::clamp needs
    // its low bound not above its high one.
    return std::clamp(value, min_, std::max(min_, max_));
}

// Maps a click to a value. Horizontally, the pointer offset is subtracted so the clicked point
// lands under the thumb's pointer. For example, track left 10, travel 90, offset 5, x 60 gives
// 45/90×10 = 5 on a 0 to 10 range.
int TCustomTrackBar::JumpPosition(int x, int y) const {
    const TRect t = GetTrackRect();
    const int len = TrackLength() - thumb_->Width();
    // A track no longer than the thumb leaves no room to move: the bar sits at Min.
    if (len <= 0) return min_;
    const long double range = max_ - min_;
    // Vertically, the distance is measured up from the bottom, less the thumb width.
    const long double px = orientation_ == trVertical
                               ? static_cast<long double>(t.Bottom - thumb_->Width() - y)
                               : static_cast<long double>(x - t.Left - GetPointerOffset());
    return Nearest(px / len * range + min_);
}

// Uses the grab offset recorded at the press, so the thumb keeps its place under the pointer
// instead of jumping its centre to it.
int TCustomTrackBar::DragPosition(int x, int y) const {
    const TRect t = GetTrackRect();
    const int w = thumb_->Width();
    const int len = TrackLength() - w;
    if (len <= 0) return min_;
    const long double range = max_ - min_;
    const long double px =
        orientation_ == trVertical
            ? static_cast<long double>(len - y + t.Top + thumbCenterOffsetY_ + w / 2)
            : static_cast<long double>(x - t.Left - thumbCenterOffsetX_ - w / 2);
    return Nearest(px / len * range + min_);
}

void TCustomTrackBar::SetPositionFromPointer(int value) {
    // Clamps like ClampPosition. A value that IsValidPosition rejects leaves the position
    // unchanged.
    value = std::clamp(value, min_, max_ < min_ ? min_ : max_);
    if (!IsValidPosition(value)) return;
    SetPosition(value);
}

// ---- repeat timer ---------------------------------------------------------------------------

void TCustomTrackBar::StartRepeatTimer() {
    // The timer is created once and kept disabled until its first interval is set; later starts
    // only reset the interval and enable it.
    if (!repeatTimer_) {
        repeatTimer_ = std::make_unique<TTimer>();
        repeatTimer_->SetEnabled(false);
        repeatTimer_->SetOnTimer([this](void*) { RepeatTimerTick(); });
    }
    // The first tick waits InitRepeatPause, never less than 1.
    repeatTimer_->SetInterval(static_cast<uint32_t>(std::max(1, buttons_->InitRepeatPause())));
    repeatTimer_->SetEnabled(true);
}

void TCustomTrackBar::StopRepeatTimer() {
    if (repeatTimer_) repeatTimer_->SetEnabled(false);
}

// Clears every press flag and repaints only if a button had been shown pressed.
void TCustomTrackBar::ReleasePresses() {
    StopRepeatTimer();
    sliderButtonDown_ = false;
    pressDirection_ = 0;
    if (minButtonDown_ || maxButtonDown_) {
        minButtonDown_ = maxButtonDown_ = false;
        Invalidate();
    }
}

void TCustomTrackBar::RepeatTimerTick() {
    // After the first tick, the interval switches to the steady RepeatPause.
    repeatTimer_->SetInterval(static_cast<uint32_t>(std::max(1, buttons_->RepeatPause())));
    // The press that started the repeat is over when the capture went elsewhere (a window
    // came up, the bar was hidden): stepping on would send commands nobody asked for.
    if (!MouseCapture()) {
        ReleasePresses();
        return;
    }
    // A failing step, for example from an OnChange handler, stops the timer so it does not refire
    // into the same failure, then the error is passed on.
    try {
        if (sliderButtonDown_) {
            PageTowardsPress();
        } else if (minButtonDown_) {
            StepDown();
        } else if (maxButtonDown_) {
            StepUp();
        } else {
            StopRepeatTimer();
        }
    } catch (...) {
        StopRepeatTimer();
        throw;
    }
}

void TCustomTrackBar::PageTowardsPress() {
    // Steps a page toward the pressed point while the point still lies beyond the thumb in the
    // direction of the first step; once the thumb covers or passes it the repeat stops, so a
    // held press never walks the thumb back and forth (each step is a command to the unit).
    const TRect th = ThumbRect();
    const TPoint p = sliderDownPt_;
    int direction = 0;
    if (orientation_ == trVertical) {
        // Vertical values grow upward, so a press above the thumb steps up and a press below steps
        // down.
        if (p.y < th.Top) direction = 1;
        if (p.y >= th.Bottom) direction = -1;
    } else {
        if (p.x < th.Left) direction = -1;
        if (p.x >= th.Right) direction = 1;
    }
    // The first call fixes the direction, and each later tick must match it.
    if (pressDirection_ == 0) pressDirection_ = direction;
    if (direction == 0 || direction != pressDirection_) {
        StopRepeatTimer();
        return;
    }
    // An overshoot past Min or Max is clamped by SetPosition.
    SetPosition(position_ + direction * pageSize_);
}

// ---- mouse ----------------------------------------------------------------------------------

void TCustomTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    // Focus is taken on any press so the keys work afterwards.
    if (!Focused() && CanFocus()) SetFocus();
    const TPoint p{x, y};
    const bool onMin = buttons_->Visible() && GetMinButtonRect().Contains(p);
    const bool onMax = buttons_->Visible() && GetMaxButtonRect().Contains(p);
    const bool rating = IsRatingMode();
    const TRect th = ThumbRect();
    // Capture is taken for every left press and released in MouseUp; RepeatTimerTick treats a lost
    // capture as the end of the press.
    if (button == mbLeft) SetMouseCapture(true);
    // A click off the thumb and off both buttons jumps to the clicked value, unless MoveOnClick is
    // mcStep or the bar is in rating mode.
    if (!rating && !th.Contains(p) && button == mbLeft && moveOnClick_ != mcStep && !onMin &&
        !onMax) {
        SetPositionFromPointer(JumpPosition(x, y));
        // In mcMoveSlide the jump turns into a drag, with the grab offset measured against the
        // thumb's new rect.
        if (moveOnClick_ == mcMoveSlide) {
            thumbDown_ = true;
            sliding_ = true;
            const TRect n = ThumbRect();
            thumbCenterOffsetX_ = x - n.Left - n.Width() / 2;
            thumbCenterOffsetY_ = y - n.Top - n.Height() / 2;
            InvalidateThumb();
        }
        return;
    }
    // Rating clicks are handled in MouseUp, and only the left button drives the rest.
    if (button != mbLeft || rating) return;
    if (th.Contains(p) && CanDragThumb()) {
        sliding_ = true;
        thumbDown_ = true;
        InvalidateThumb();
        thumbCenterOffsetX_ = x - th.Left - th.Width() / 2;
        thumbCenterOffsetY_ = y - th.Top - th.Height() / 2;
        return;
    }
    // A click within 4 pixels of the track pages once at once. The repeat starts only if that
    // first step found a direction, so a press on the thumb's span never repeats.
    if (Grown(GetTrackRect(), 4).Contains(p) && CanClickSlider()) {
        sliderButtonDown_ = true;
        sliderDownPt_ = p;
        pressDirection_ = 0;
        PageTowardsPress();
        if (pressDirection_ != 0) StartRepeatTimer();
        return;
    }
    if (!buttons_->Visible()) return;
    // Both branches can run if the two button rects overlap; each starts the repeat only when
    // RepeatClick is set.
    if (onMin && !minButtonDown_) {
        minButtonDown_ = true;
        InvalidateRect(GetMinButtonRect());
        if (buttons_->RepeatClick()) StartRepeatTimer();
    }
    if (onMax && !maxButtonDown_) {
        maxButtonDown_ = true;
        InvalidateRect(GetMaxButtonRect());
        if (buttons_->RepeatClick()) StartRepeatTimer();
    }
}

void TCustomTrackBar::InvalidateThumb() { InvalidateRect(Grown(ThumbRect(), 1)); }

void TCustomTrackBar::ShowDragHint(int value) {
    // Remembering the shown value lets MouseMove skip re-showing the same hint on every move.
    hintTickIndex_ = value;
    std::string text = std::to_string(value);
    if (OnGetTrackHint) OnGetTrackHint(this, value, text);
    TTrackHintWindow* hint = TrackHintWindow();
    hint->SetCaption(text);
    TRect r = hint->CalcHintRect(100, text);
    hint->SetColor(clInfoBk);
    const TPoint c = Screen->CursorPos();
    // Offsets the measured rect to 10 pixels right of the cursor.
    r = {r.Left + c.x + 10, r.Top + c.y, r.Right + c.x + 10, r.Bottom + c.y};
    hint->ActivateHint(r, text);
    trackHintShow_ = true;
}

void TCustomTrackBar::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (IsRatingMode()) return;
    const TPoint p{x, y};
    if (sliding_) {
        // Clamped like ClampPosition; a value that IsValidPosition rejects keeps the current
        // position.
        int value = std::clamp(DragPosition(x, y), min_, max_ < min_ ? min_ : max_);
        if (!IsValidPosition(value)) value = position_;
        if (value != position_ && trackHint_ && value != hintTickIndex_) ShowDragHint(value);
        // A drag cancels any pending slider press.
        sliderButtonDown_ = false;
        SetPosition(value);
        return;
    }
    if (buttons_->Visible()) {
        // The fields are references, so the loop writes straight into the member flags even though
        // each Btn is a copy.
        struct Btn {
            TRect r;
            bool& hot;
            bool& down;
        };
        for (Btn b : {Btn{GetMinButtonRect(), minButtonHot_, minButtonDown_},
                      Btn{GetMaxButtonRect(), maxButtonHot_, maxButtonDown_}}) {
            if (b.r.Contains(p) && !b.hot) {
                b.hot = true;
                InvalidateRect(b.r);
            } else if (!b.r.Contains(p) && b.hot) {
                b.hot = false;
                // Leaving a button also drops its pressed state, so releasing outside it does not
                // step.
                b.down = false;
                InvalidateRect(b.r);
            }
        }
    }
    if (ThumbRect().Contains(p) && CanDragThumb()) {
        if (!thumbHot_) {
            thumbHot_ = true;
            InvalidateThumb();
        }
    } else if (thumbHot_) {
        thumbHot_ = false;
        thumbDown_ = false;
        InvalidateThumb();
    }
}

void TCustomTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    StopRepeatTimer();
    sliderButtonDown_ = false;
    pressDirection_ = 0;
    const TPoint p{x, y};
    if (button == mbLeft && IsRatingMode()) {
        int item = RatingItemAt(x, y);
        // A hit on an item selects it. A left-button release within 4 pixels left of the first
        // item, and within its height, sets Min, which clears the rating.
        if (item >= min_ + 1) {
            SetPosition(item);
        } else {
            TRect first = GetRatingItemRect(min_ + 1);
            if (first != kEmpty && x >= first.Left - 4 && x < first.Left && y >= first.Top &&
                y < first.Bottom)
                SetPosition(min_);
        }
    } else if (button == mbLeft) {
        if (trackHintShow_) {
            // The hint window exists here because trackHintShow_ is set only after ShowDragHint
            // created it.
            trackHintWnd_->ReleaseHandle();
            trackHintShow_ = false;
        }
        sliding_ = false;
        if (thumbDown_) {
            thumbDown_ = false;
            if (!ThumbRect().Contains(p)) thumbHot_ = false;
            InvalidateThumb();
        }
        if (buttons_->Visible()) {
            // Steps only when released over the same button that was pressed, on top of any steps
            // the timer already made.
            if (minButtonDown_ && GetMinButtonRect().Contains(p)) {
                minButtonDown_ = false;
                InvalidateRect(GetMinButtonRect());
                StepDown();
            }
            if (maxButtonDown_ && GetMaxButtonRect().Contains(p)) {
                maxButtonDown_ = false;
                InvalidateRect(GetMaxButtonRect());
                StepUp();
            }
        }
    }
    // Releases the capture taken in MouseDown before the base class sees the release.
    if (button == mbLeft) SetMouseCapture(false);
    TCustomControl::MouseUp(button, shift, x, y);
}

void TCustomTrackBar::MouseLeave() {
    TCustomControl::MouseLeave();
    if (minButtonHot_ || minButtonDown_) {
        minButtonHot_ = minButtonDown_ = false;
        InvalidateRect(GetMinButtonRect());
    }
    if (maxButtonHot_ || maxButtonDown_) {
        maxButtonHot_ = maxButtonDown_ = false;
        InvalidateRect(GetMaxButtonRect());
    }
    // While sliding, the thumb keeps its pressed look so a drag can continue after the pointer
    // leaves the bar.
    if ((thumbHot_ || thumbDown_) && !sliding_) {
        thumbHot_ = thumbDown_ = false;
        InvalidateThumb();
    }
}

// ---- keys, wheel, focus ---------------------------------------------------------------------

void TCustomTrackBar::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // Shifted keys are left to the base class alone.
    if (shift & ssShift) return;
    const bool vertical = orientation_ == trVertical;
    switch (key) {
        // PageUp raises and PageDown lowers the value by PageSize. End and Home are swapped for
        // vertical bars, where higher values sit at the top.
        case VK_PRIOR:
            SetPosition(position_ + pageSize_);
            break;
        case VK_NEXT:
            SetPosition(position_ - pageSize_);
            break;
        case VK_END:
            SetPosition(vertical ? GetMinPosition() : GetMaxPosition());
            break;
        case VK_HOME:
            SetPosition(vertical ? GetMaxPosition() : GetMinPosition());
            break;
        case VK_LEFT:
        case VK_DOWN:
            if (position_ > min_) SetPosition(position_ - 1);
            break;
        case VK_UP:
        case VK_RIGHT:
            if (position_ < max_) SetPosition(position_ + 1);
            break;
        default:
            break;
    }
}

bool TCustomTrackBar::WantsKey(uint16_t key, TShiftState shift) const {
    // The bar claims the arrow keys; any other key is decided by the base class.
    switch (key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return true;
        default:
            return TCustomControl::WantsKey(key, shift);
    }
}

bool TCustomTrackBar::DoMouseWheel(TShiftState shift, int delta, const TPoint& pos) {
    if (TCustomControl::DoMouseWheel(shift, delta, pos)) return true;
    // One step per notch; a partial notch still counts as one.
    const int notches = std::max(1, std::abs(delta) / 120);
    for (int i = 0; i < notches; ++i) {
        if (delta < 0) {
            DoMouseWheelDown(shift, pos);
        } else {
            DoMouseWheelUp(shift, pos);
        }
    }
    return true;
}

bool TCustomTrackBar::DoMouseWheelDown(TShiftState, const TPoint&) {
    if (position_ > min_) SetPosition(position_ - 1);
    return true;
}

bool TCustomTrackBar::DoMouseWheelUp(TShiftState, const TPoint&) {
    if (position_ < max_) SetPosition(position_ + 1);
    return true;
}

// The focus rectangle comes and goes with the focus; as every change driven by the user, it is
// marked for the next paint rather than painted at once.
void TCustomTrackBar::DoEnter() {
    TCustomControl::DoEnter();
    Invalidate();
}

void TCustomTrackBar::DoExit() {
    TCustomControl::DoExit();
    Invalidate();
}

void TCustomTrackBar::EnabledChanged() {
    TCustomControl::EnabledChanged();
    Invalidate();
}

// ---- colour schemes -------------------------------------------------------------------------

namespace {

// A scheme holds one style's colours: Normal, Hot and Down faces shared by the thumb and buttons,
// an optional override for the buttons' normal border, and the slider border.
struct TScheme {
    TVoskStyle Style;
    TFaceColors Normal, Hot, Down;  // the thumb's, and the buttons' too
    TColor ButtonBorder;            // the buttons' normal border where it differs, else clNone
    TColor SliderBorder;
};

// Border, Color, ColorTo, ColorMirror, ColorMirrorTo of each state.
constexpr TFaceColors kOfficeHot = {0x99CEDB, 0xCCF4FF, 0xACECFF, 0x59DAFF, 0x91D0FF};
constexpr TFaceColors k2007Hot = {0x99CEDB, 0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF};
constexpr TFaceColors kOfficeDown = {0x45667B, 0x76AFF1, 0x4190F3, 0x0E72F1, 0x4C9FFD};
constexpr TFaceColors k2010Hot = {0x34C2F0, 0xDFF7FD, 0x79DFFB, 0x79DFFB, 0xDFF7FD};
constexpr TFaceColors k2010Down = {0x2C78C2, 0x65C7F5, 0x8AE4FF, 0x8AE4FF, 0x65C7F5};
constexpr TFaceColors kPlainHot = {0xB17F3C, 0xFBEDD3, 0xF6E0B8, clNone, clNone};
constexpr TFaceColors kPlainDown = {0x8B622C, 0xF1E1C4, 0xE5C895, clNone, clNone};
constexpr TFaceColors kXPHot = {clHighlight, 0xEFD3C6, 0xEFD3C6, 0xEFD3C6, 0xEFD3C6};
constexpr TFaceColors kXPDown = {clHighlight, 0xB59284, 0xB59284, 0xB59284, 0xB59284};

// clang-format off
const TScheme kSchemes[] = {
    {tsOffice2003Blue,     {0xE0B99B, 0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0}, kOfficeHot, kOfficeDown, 0x8D572F, 0xC29674},
    {tsOffice2003Silver,   {0x947C7C, 0xE6E9E2, 0xE6E9E2, 0xE6E9E2, 0xDEDEDE}, kOfficeHot, kOfficeDown, clNone, 0x947C7C},
    {tsOffice2003Olive,    {0x8CC0B1, 0xCFF0EA, 0xCFF0EA, 0xCFF0EA, 0x8CC0B1}, kOfficeHot, kOfficeDown, clNone, 0x8CC0B1},
    {tsOffice2003Classic,  {0x808080, 0xFFFFFF, 0xC9D1D5, 0xC9D1D5, 0xC9D1D5}, k2007Hot, kOfficeDown, clNone, 0x808080},
    {tsOffice2007Luna,     {0xE0B99B, 0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0}, k2007Hot, kOfficeDown, clNone, 0xC29674},
    {tsOffice2007Obsidian, {0x5C534C, 0xDFDED6, 0xDFDED6, 0xC8C7BD, 0xE6E5DF}, k2007Hot, kOfficeDown, clNone, 0x5C534C},
    {tsWindowsXP,          {0xB9D8DC, 0xFFFFFF, 0xB9D8DC, 0xB9D8DC, 0xB9D8DC}, kXPHot, kXPDown, clNone, 0x927476},
    {tsWhidbey,            {0x962D00, 0xF5F9FA, 0xF5F9FA, 0xF5F9FA, 0xA8C0C0}, kOfficeHot, kOfficeDown, clNone, 0x962D00},
    {tsOffice2007Silver,   {0x74706F, 0xF9F9F9, 0xE4E2E1, 0xE4E2E1, 0xF2F1F0}, k2007Hot, kOfficeDown, clNone, 0x74706F},
    {tsWindowsVista,       {0xD6CEC3, 0xFDF8F1, 0xFCEFD5, clNone, clNone},     kPlainHot, kPlainDown, clNone, 0xD6CEC3},
    {tsWindows7,           {0xCEA27D, 0xFCEBDC, 0xFCDBC1, clNone, clNone},     kPlainHot, kPlainDown, clNone, 0xCEA27D},
    {tsTerminal,           {0, clBtnFace, clBtnFace, clNone, clNone},          {0, 0xC0C0C0, 0xC0C0C0, clNone, clNone},
                           {0, clHighlight, clHighlight, clNone, clNone},      clNone, 0},
    {tsOffice2010Blue,     {0xC7B29F, 0xFDF6EF, 0xF0DAC7, 0xF0DAC7, 0xFDF6EF}, k2010Hot, k2010Down, clNone, 0xC7B29F},
    {tsOffice2010Silver,   {0xD2CDC8, 0xFFFFFF, 0xEDE5E0, 0xEDE5E0, 0xFFFFFF}, k2010Hot, k2010Down, clNone, 0xD2CDC8},
    {tsOffice2010Black,    {0x6D6D6D, 0xBFBFBF, 0x919191, 0x919191, 0xBFBFBF}, k2010Hot, k2010Down, clNone, 0x6D6D6D},
};
// clang-format on

}  // namespace

void TCustomTrackBar::SetComponentStyle(TVoskStyle style) {
    // These resets apply to every style, tsCustom included: pictures are cleared and the layout
    // returns to its scheme defaults before colours are chosen.
    slider_->SetOffset(10);
    for (auto* p : {slider_->Picture(), slider_->PictureDisabled(), slider_->PictureCompleted(),
                    slider_->PictureCompletedDisabled(), tickMark_->Picture(),
                    tickMark_->PictureDisabled(), thumb_->Picture(), thumb_->PictureHot(),
                    thumb_->PictureDown(), thumb_->PictureDisabled()})
        if (!p->Empty()) p->Clear();
    slider_->SetPictureStretched(false);
    tickMark_->SetPosition(tmBottomRight);
    thumb_->SetShape(tsPointer);
    buttons_->SetSpacing(2);
    // tsCustom keeps every colour.
    for (const TScheme& scheme : kSchemes) {
        if (scheme.Style != style) continue;
        // Buttons use the normal face with their own border only when the scheme gives one.
        TFaceColors buttonNormal = scheme.Normal;
        if (scheme.ButtonBorder != clNone) buttonNormal.Border = scheme.ButtonBorder;
        for (TTrackBarFace* face : {static_cast<TTrackBarFace*>(thumb_.get()),
                                    static_cast<TTrackBarFace*>(buttons_.get())}) {
            face->SetNormal(face == buttons_.get() ? buttonNormal : scheme.Normal);
            face->SetHot(scheme.Hot);
            face->SetDown(scheme.Down);
            face->SetGradient(ggVertical);
            face->SetGradientMirror(ggVertical);
        }
        slider_->SetBorderColor(scheme.SliderBorder);
        // Tick marks take the slider border colour just set.
        tickMark_->SetColor(slider_->BorderColor());
    }
    Invalidate();
}

// ---- hint window ----------------------------------------------------------------------------

TTrackHintWindow::TTrackHintWindow(TComponent* owner) : THintWindow(owner) {}

// Measures the caption with the window's font on a scratch canvas; CalcHintRect and ActivateHint
// both rely on it being current.
void TTrackHintWindow::Measure() {
    TBitmap scratch(1, 1);
    MeasureText(scratch.Canvas(), *Font(), Caption(), textWidth_, textHeight_);
}

// Fills the window, then draws light lines on the top and left and dark lines on the bottom and
// right for a raised frame, and centres the caption on one line.
void TTrackHintWindow::Paint() {
    TCanvas* c = Canvas();
    const TRect r = Rect(0, 0, Width(), Height());
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    c->Pen()->SetColor(cl3DLight);
    c->Polyline({{r.Left, r.Bottom - 2}, {r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right, r.Top}});
    c->Pen()->SetColor(cl3DDkShadow);
    c->Polyline({{r.Left, r.Bottom - 1},
                 {r.Right - 1, r.Bottom - 1},
                 {r.Right - 1, r.Top - 1},
                 {r.Right - 1, r.Top - 2}});
    c->Brush()->SetStyle(bsClear);
    TRect text = r;
    c->DrawText(Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Both arguments are ignored; the size comes only from the measured caption.
TRect TTrackHintWindow::CalcHintRect(int, const std::string&) {
    Measure();
    return Rect(0, 0, textWidth_, textHeight_);
}

void TTrackHintWindow::ActivateHint(const TRect& rect, const std::string& hint) {
    SetCaption(hint);
    Measure();
    // The window is 16 wider and 4 taller than the text.
    TRect r = {rect.Left, rect.Top, rect.Left + textWidth_ + 16, rect.Top + textHeight_ + 4};
    const TRect m = MonitorWorkAreaAt(r.TopLeft());
    // A window that would cross the right or bottom edge of the work area is pulled back inside
    // with a 2-pixel margin; the left and top edges are not checked.
    if (m.Width() < r.Right - m.Left) {
        r.Left = m.Left + m.Width() - r.Width() - 2;
        r.Right = r.Left + textWidth_ + 16;
    }
    if (m.Height() < r.Bottom - m.Top) {
        r.Bottom = m.Top + m.Height() - 2;
        r.Top = r.Bottom - textHeight_ - 4;
    }
    ShowAt(r);
}

// ---- class table and registration -----------------------------------------------------------

const TClassInfo& TCustomTrackBar::StaticClassInfo() {
    // The base class is registered without properties of its own; TAdvTrackBar publishes them.
    static const TClassInfo info = TClassBuilder<TCustomTrackBar>("TCustomTrackBar")
                                       .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
                                       .Build();
    return info;
}
const TClassInfo& TCustomTrackBar::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TAdvTrackBar::StaticClassInfo() {
    // Each entry binds a published name to its getter and setter (or field for events), which is
    // how streamed forms read and write the bar.
    static const TClassInfo info = [] {
        using T = TAdvTrackBar;
        TClassBuilder<T> b("TAdvTrackBar");
        b.Inherit<TCustomTrackBar>(TCustomTrackBar::StaticClassInfo())
            .Creatable()
            .Int("Min", &T::Min, &T::SetMin, 0)
            .Int("Max", &T::Max, &T::SetMax, 10)
            .Int("Position", &T::Position, &T::SetPosition, 0)
            .Int("PageSize", &T::PageSize, &T::SetPageSize, 1)
            .Enum("Orientation", &T::Orientation, &T::SetOrientation, TrackBarOrientationNames(),
                  trHorizontal)
            .Enum("MoveOnClick", &T::MoveOnClick, &T::SetMoveOnClick, MoveOnClickNames(), mcStep)
            .Object("Thumb", &T::Thumb, TTrackBarThumb::StaticClassInfo())
            .Object("Slider", &T::Slider, TTrackBarSlider::StaticClassInfo())
            .Object("TickMark", &T::TickMark, TTrackBarTick::StaticClassInfo())
            .Object("Buttons", &T::Buttons, TTrackBarButtons::StaticClassInfo())
            .Object("TrackLabel", &T::TrackLabel, TTrackBarLabel::StaticClassInfo());
        // Picture properties go through AddPictureProp rather than the builder chain.
        AddPictureProp(b, "BackGround", &T::BackGround);
        AddPictureProp(b, "BackGroundDisabled", &T::BackGroundDisabled);
        AddPictureProp(b, "RateActive", &T::RateActive);
        AddPictureProp(b, "RateInActive", &T::RateInActive);
        b.Bool("BackGroundStretched", &T::BackGroundStretched, &T::SetBackGroundStretched, false)
            .Color("ColorTo", &T::ColorTo, &T::SetColorTo)
            .Color("ColorDisabled", &T::ColorDisabled, &T::SetColorDisabled)
            .Color("ColorDisabledTo", &T::ColorDisabledTo, &T::SetColorDisabledTo)
            .Color("BorderColor", &T::BorderColor, &T::SetBorderColor)
            .Color("BorderColorDisabled", &T::BorderColorDisabled, &T::SetBorderColorDisabled)
            .Enum("Direction", &T::Direction, &T::SetDirection, TrackGradientDirectionNames(), 0)
            .Bool("Transparent", &T::Transparent, &T::SetTransparent, true)
            .Bool("ShowFocus", &T::ShowFocus, &T::SetShowFocus, false)
            .Bool("TrackHint", &T::TrackHint, &T::SetTrackHint, false)
            .Str("Version", &T::Version, &T::SetVersion)
            .EventFn<TNotifyEvent>("OnChange", [](T& t, const TNotifyEvent& e) { t.OnChange = e; })
            .EventFn<TDrawTickEvent>("OnDrawTick",
                                     [](T& t, const TDrawTickEvent& e) { t.OnDrawTick = e; })
            .EventFn<TGetTrackHintEvent>(
                "OnGetTrackHint", [](T& t, const TGetTrackHintEvent& e) { t.OnGetTrackHint = e; })
            .EventFn<TGetTrackLabelEvent>(
                "OnGetTrackLabelText",
                [](T& t, const TGetTrackLabelEvent& e) { t.OnGetTrackLabelText = e; })
            .EventFn<TGetTickMarkTextEvent>(
                "OnGetTickMarkText",
                [](T& t, const TGetTickMarkTextEvent& e) { t.OnGetTickMarkText = e; });
        return b.Build();
    }();
    return info;
}
const TClassInfo& TAdvTrackBar::ClassInfo() const { return StaticClassInfo(); }

void RegisterTrackBarControls() {
    // Later calls return at once, so the class is registered only once.
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TAdvTrackBar::StaticClassInfo());
}
