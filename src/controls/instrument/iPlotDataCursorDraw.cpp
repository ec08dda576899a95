// The data cursor on screen: its pointer lines, the hint box beside them, and the mouse that
// drags either.

#include <algorithm>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataView.h"
#include "platform/ui/Canvas.h"

namespace {
// The test is half-open: Left and Top count as inside, Right and Bottom do not. A rectangle reset
// to TRect{} therefore contains no point, which is how a hidden pointer or hint drops out of the
// hit tests.
bool Inside(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}
// These styles read a difference between the two pointers, so DrawHintBox centres the box between
// them and joins them with a dotted line.
bool IsDelta(TiPlotDataCursorStyle s) {
    return s == ipcsDeltaX || s == ipcsDeltaY || s == ipcsInverseDeltaX;
}
}  // namespace

// Channel() yields none for "<All>" or an unknown name, so the cursor's own Color is used then,
// even with UseChannelColor set.
TColor TiPlotDataCursor::PointerColor() {
    TiPlotChannelCustom* channel = Channel();
    return UseChannelColor && channel ? channel->Color() : Color;
}

// The band is 11 pixels thick, x-5 up to but not including x+6, and spans the whole data view the
// other way. For a position at pixel 100 it runs from 95 to 106, and its middle, (95+106)/2, gives
// back 100.
TRect TiPlotDataCursor::PointerRect(TiOrientation orientation, double position) const {
    const TRect& d = dataView_->DrawRect();
    if (orientation == ioVertical) {
        const int x = dataView_->PositionPercentToPixelsX(position);
        return Rect(x - 5, d.Top, x + 6, d.Bottom);
    }
    const int y = dataView_->PositionPercentToPixelsY(position);
    return Rect(d.Left, y - 5, d.Right, y + 6);
}

void TiPlotDataCursor::DrawPointer(TCanvas* canvas, TiOrientation orientation, double position,
                                   TRect& rect) {
    const TRect& d = dataView_->DrawRect();
    // The rectangle is written into the member passed by Draw, so the hit tests and DrawHintBox
    // use the place just drawn. The line is drawn through its middle, which is the pointer's own
    // pixel.
    rect = PointerRect(orientation, position);
    if (orientation == ioVertical) {
        const int x = (rect.Left + rect.Right) / 2;
        canvas->MoveTo(x, d.Top);
        canvas->LineTo(x, d.Bottom);
    } else {
        const int y = (rect.Top + rect.Bottom) / 2;
        canvas->MoveTo(d.Left, y);
        canvas->LineTo(d.Right, y);
    }
}

void TiPlotDataCursor::Draw(TCanvas* canvas, TColor) {
    if (!dataView_ || !Visible()) return;
    // Values are recomputed before drawing so that the hint text matches the current pointer
    // positions.
    UpdateValues();
    const TColor color = PointerColor();
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(color);
    // Both rectangles are cleared on every frame so a hidden pointer leaves no stale hit area
    // behind.
    pointer1Rect_ = pointer2Rect_ = TRect{};
    if (pointer1Show_) {
        canvas->Pen()->SetWidth(mouseDownPointer1_ ? 0 : PointerPenWidth);
        DrawPointer(canvas, pointer1Orientation_, pointer1Position_, pointer1Rect_);
    }
    if (pointer2Show_) {
        canvas->Pen()->SetWidth(mouseDownPointer2_ ? 0 : PointerPenWidth);
        DrawPointer(canvas, pointer2Orientation_, pointer2Position_, pointer2Rect_);
    }
    const bool dragging = mouseDownPointer1_ || mouseDownPointer2_;
    // With HintHideOnRelease the box shows only while a pointer is dragged; dragging the hint
    // itself does not count. "<All>" never gets a box.
    hintShowing_ = HintShow && !AllChannels() && !(HintHideOnRelease && !dragging);
    if (hintShowing_)
        DrawHintBox(canvas, color);
    else
        hintRect_ = TRect{};
}

// The box slides along the pointers (HintPosition) on the side HintOrientationSide names,
// flipping to the other side where it would leave the data view; delta styles centre it
// between the two pointers.
void TiPlotDataCursor::DrawHintBox(TCanvas* canvas, TColor pointerColor) {
    TiPlotChannelCustom* channel = Channel();
    // The plot may rewrite the text before it is measured, so the box fits the customised text.
    std::string text = channel ? CursorDisplayText() : TranslateString("No Channel");
    if (Owner()) Owner()->DoDataCursorCustomizeHint(this, text);
    canvas->Font()->Assign(Font);
    const int w = GetMaxLineWidth(canvas, text), h = GetTextBlockHeight(canvas, text);
    const int a = canvas->TextWidth("A");
    // The width of "A" pads the text: 80 by 30 pixels of text with an "A" 8 wide gives a box 88
    // wide and 34 high.
    hintHeight_ = a / 2 + h;
    hintWidth_ = w + a;

    // Worked out across the pointers (X for vertical ones) and along the sliding direction.
    const TRect& d = dataView_->DrawRect();
    const bool delta = IsDelta(style_);
    const bool vertical = hintOrientation_ == ioVertical;
    auto middle = [vertical](const TRect& r) {
        return vertical ? (r.Left + r.Right) / 2 : (r.Top + r.Bottom) / 2;
    };
    auto point = [vertical](int across, int along) {
        return vertical ? TPoint{across, along} : TPoint{along, across};
    };
    const int acrossSize = vertical ? hintWidth_ : hintHeight_;
    const int alongSize = vertical ? hintHeight_ : hintWidth_;
    const int low = vertical ? d.Left : d.Top, high = vertical ? d.Right : d.Bottom;
    // The reference is pointer 1's middle, or pointer 2's when pointer 1 is hidden; Draw set both
    // rectangles just before this call.
    const int r = middle(pointer1Show_ ? pointer1Rect_ : pointer2Rect_);
    TiOrientationSide side = HintOrientationSide;
    // The low-edge check runs second, so it wins when the box fits on neither side. With a view
    // from 0 to 200, r 180 and a box 40 across, 180+45 exceeds 200, so the box goes to the
    // top/left at 180-5-40 = 135.
    if (r + acrossSize + 5 > high) side = iosTopLeft;
    if (r - acrossSize - 5 < low) side = iosBottomRight;
    int across = side == iosBottomRight ? r + 5 : r - 5 - acrossSize;
    // Delta styles ignore the side: with pointer middles at 60 and 140 and a box 40 across, it
    // starts at 100-20 = 80.
    if (delta) across = (middle(pointer1Rect_) + middle(pointer2Rect_)) / 2 - acrossSize / 2;
    // HintPosition is a percent along the pointers; the box is centred on the pixel it maps to.
    const int along = (vertical ? dataView_->PositionPercentToPixelsY(HintPosition)
                                : dataView_->PositionPercentToPixelsX(HintPosition)) -
                      alongSize / 2;
    const TPoint topLeft = point(across, along);
    TRect box = Rect(topLeft.x, topLeft.y, topLeft.x + hintWidth_, topLeft.y + hintHeight_);
    // Moved, not shrunk, into the data view.
    auto shift = [&box](int dx, int dy) {
        box.Left += dx;
        box.Right += dx;
        box.Top += dy;
        box.Bottom += dy;
    };
    // On each axis the far-edge check runs second, so a box larger than the view ends flush with
    // the right or bottom edge.
    if (box.Left < d.Left) shift(d.Left - box.Left, 0);
    if (box.Right > d.Right) shift(d.Right - box.Right, 0);
    if (box.Top < d.Top) shift(0, d.Top - box.Top);
    if (box.Bottom > d.Bottom) shift(0, d.Bottom - box.Bottom);
    hintRect_ = box;

    if (delta) {
        canvas->Pen()->SetColor(pointerColor);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetStyle(psDot);
        // The dotted connector runs across the pointers through the middle of the box.
        const int through = vertical ? (box.Top + box.Bottom) / 2 : (box.Left + box.Right) / 2;
        const TPoint from = point(middle(pointer1Rect_), through);
        const TPoint to = point(middle(pointer2Rect_), through);
        canvas->MoveTo(from.x, from.y);
        canvas->LineTo(to.x, to.y);
    }
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(UseChannelColor && channel ? channel->Color() : clBlack);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clInfoBk);
    canvas->Rectangle(box);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clInfoText);
    TRect textRect = Rect(box.Left + 2, box.Top + 1, box.Right, box.Bottom);
    DrawTextWithFlags(canvas, text, textRect, itfLeft | itfTop | itfNoClip, true, clInfoBk);
    // The second outline, drawn with a clear brush, goes back over whatever the unclipped text
    // drew on the border.
    canvas->Rectangle(box);
    if (UserSelected()) {
        canvas->Font()->SetColor(clWhite);
        // The focus frame sits 2 pixels outside the box.
        DrawFocusRectangle(canvas, Rect(box.Left - 2, box.Top - 2, box.Right + 2, box.Bottom + 2));
    }
}

bool TiPlotDataCursor::iMouseHitTest(const TiPlotMouseData& data) {
    if (!dataView_) return false;
    // This uses the rectangles from the last Draw, or the ones DoMouseMove updates while dragging.
    return (pointer1Show_ && Inside(pointer1Rect_, data.X, data.Y)) ||
           (pointer2Show_ && Inside(pointer2Rect_, data.X, data.Y)) ||
           (hintShowing_ && Inside(hintRect_, data.X, data.Y));
}

// The hint box lies over the pointers, so a press on it drags the box.
void TiPlotDataCursor::DoMouseLeft(const TiPlotMouseData& data) {
    // The press point is kept for DoMouseMove, which adds the mouse's offset from it to the
    // grabbed object's pixel.
    mouseDownX_ = data.X;
    mouseDownY_ = data.Y;
    if (!dataView_) return;
    auto start = [&](bool& flag, double position) {
        flag = true;
        // Both pixels are recorded because DoMouseMove uses X or Y depending on the orientation of
        // what was grabbed.
        mouseDownXPixels_ = dataView_->PositionPercentToPixelsX(position);
        mouseDownYPixels_ = dataView_->PositionPercentToPixelsY(position);
    };
    // The order decides overlaps: first the hint, then pointer 1, then pointer 2.
    if (hintShowing_ && Inside(hintRect_, data.X, data.Y)) {
        start(mouseDownHint_, HintPosition);
    } else if (pointer1Show_ && Inside(pointer1Rect_, data.X, data.Y)) {
        start(mouseDownPointer1_, pointer1Position_);
        UpdateValues();
    } else if (pointer2Show_ && Inside(pointer2Rect_, data.X, data.Y)) {
        start(mouseDownPointer2_, pointer2Position_);
        UpdateValues();
    } else {
        return;
    }
    InvalidateNowSelf();
}

void TiPlotDataCursor::DoMouseMove(const TiPlotMouseData& data) {
    if (!dataView_) return;
    // Along X for a vertical pointer or a box sliding sideways, along Y otherwise.
    auto follow = [&](bool alongX) {
        // The grab offset is kept, so the object does not jump to the mouse. A pointer at pixel
        // 100 pressed at 103 with the mouse now at 120 goes to pixel 117, converted to percent and
        // clamped.
        return ClampPercent(
            alongX ? dataView_->PixelsXToPositionPercent(data.X + mouseDownXPixels_ - mouseDownX_)
                   : dataView_->PixelsYToPositionPercent(data.Y + mouseDownYPixels_ - mouseDownY_));
    };
    if (mouseDownHint_) {
        HintPosition = follow(hintOrientation_ == ioHorizontal);
    } else if (mouseDownPointer1_) {
        // The hit rectangle follows at once, so the release finds the pointer where it is.
        SetPointer1Position(follow(pointer1Orientation_ == ioVertical));
        pointer1Rect_ = PointerRect(pointer1Orientation_, pointer1Position_);
    } else if (mouseDownPointer2_) {
        SetPointer2Position(follow(pointer2Orientation_ == ioVertical));
        pointer2Rect_ = PointerRect(pointer2Orientation_, pointer2Position_);
    } else {
        return;
    }
    UpdateValues();
    InvalidateNowSelf();
}

void TiPlotDataCursor::DoMouseUp(const TiPlotMouseData& data) {
    // A release with nothing of this cursor held does nothing, not even the click report.
    if (!mouseDownHint_ && !mouseDownPointer1_ && !mouseDownPointer2_) return;
    // Snapping happens only on release, so the pointer moves freely while it is dragged.
    if (mouseDownPointer1_) SnapPointer(1);
    if (mouseDownPointer2_) SnapPointer(2);
    mouseDownHint_ = mouseDownPointer1_ = mouseDownPointer2_ = false;
    InvalidateNowSelf();
    // The click is reported only when the release lands on a pointer or the hint where they now
    // are.
    if (MouseDown() && iMouseHitTest(data) && Owner()) Owner()->DoObjectClick(this);
}
