/*
 * Implements the check box's behaviour on top of the instrument base control. Property setters
 * store a value and request a repaint. SetChecked also passes an accepted change through
 * OnRequestEdit, the change events and OPC output. iPaintToCanvas lays out and draws the box,
 * caption, tick and focus frame, and records where it put them. The key and mouse handlers set a
 * pressed flag on the way down, and only the release toggles Checked. DoAutoSize measures the
 * caption on a scratch bitmap and resizes the control; it does nothing while loading, and Loaded
 * runs it once afterwards.
 */
#include "controls/instrument/iCheckBox.h"

#include "controls/instrument/iDraw.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

// Registers the published properties and events. The defaults given here match the fields' initial
// values: Checked false, right-justified alignment and AutoSize true.
const TClassInfo& TiCheckBox::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiCheckBox>("TiCheckBox")
            .Inherit<TiCustomComponent>(TiCustomComponent::StaticClassInfo())
            .Creatable()
            .Bool("Checked", &TiCheckBox::Checked, &TiCheckBox::SetChecked, false)
            .Enum("Alignment", &TiCheckBox::Alignment, &TiCheckBox::SetAlignment, AlignmentNames(),
                  taRightJustify)
            .Bool("AutoSize", &TiCheckBox::AutoSize, &TiCheckBox::SetAutoSize, true)
            .Event("OnChange", &TiCheckBox::OnChange)
            .Event("OnChangeUser", &TiCheckBox::OnChangeUser)
            .Build();
    return info;
}
const TClassInfo& TiCheckBox::ClassInfo() const { return StaticClassInfo(); }

// The control starts at 97 by 17 pixels at its current position. With AutoSize on, DoAutoSize
// replaces that size whenever it runs outside loading.
TiCheckBox::TiCheckBox(TComponent* owner) : TiCustomComponent(owner) {
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
    SetCaption("Caption");
}

// An unchanged value returns before the veto hook, so OnRequestEdit is asked only about real
// changes. After a veto nothing is stored, repainted or sent. An accepted change goes through
// these steps in order: field, repaint request, events, then OPC output of the text True or False.
void TiCheckBox::SetChecked(bool v) {
    if (v == checked_) return;
    bool allow = true;
    if (OnRequestEdit) OnRequestEdit(this, "Checked", allow);
    if (!allow) return;
    checked_ = v;
    InvalidateChange();
    DoChange();
    OPCOutputData("Checked", v ? "True" : "False");
}

// Returns at once while IsLoading is true, so values read from a file raise no events.
// OnChangeUser fires only when UserGenerated() reports user input, as it does for the toggles made
// in the key-up and mouse-up handlers below.
void TiCheckBox::DoChange() {
    if (IsLoading()) return;
    if (OnChangeProtected) OnChangeProtected(this, "Checked");
    if (OnChange) OnChange(this);
    if (UserGenerated() && OnChangeUser) OnChangeUser(this);
}

void TiCheckBox::SetAlignment(TAlignment v) {
    if (v == alignment_) return;
    alignment_ = v;
    InvalidateChange();
}

// Turning AutoSize on resizes the control at once. Turning it off keeps the current size, because
// DoAutoSize returns when autoSize_ is false.
void TiCheckBox::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    DoAutoSize();
    InvalidateChange();
}

void TiCheckBox::TextChanged() {
    TiCustomComponent::TextChanged();
    DoAutoSize();
    InvalidateChange();
}

void TiCheckBox::FontChanged() {
    TiCustomComponent::FontChanged();
    DoAutoSize();
    InvalidateChange();
}

// DoAutoSize skips itself while IsLoading is true. This call after the base Loaded sets the size
// that the loaded caption and font need.
void TiCheckBox::Loaded() {
    TiCustomComponent::Loaded();
    DoAutoSize();
}

// doingAutoSize_ guards against re-entry while SetBounds runs. The width is the caption width plus
// 20 pixels, enough for the 13-pixel box and the gap before the text at x = 18. The height is the
// text height plus 4. Example: a caption 60 by 13 pixels gives 80 by 17. Centred alignment keeps
// the width and changes only the height.
void TiCheckBox::DoAutoSize() {
    if (!autoSize_ || IsLoading() || doingAutoSize_) return;
    doingAutoSize_ = true;
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font()->Assign(*Font());
    const TSize size = scratch.Canvas()->TextExtent(Caption());
    int left = Left(), width = Width();
    if (alignment_ != taCenter) {
        const int newWidth = size.cx + 20;
        // A box on the right keeps its place: the control grows to the left.
        if (alignment_ == taLeftJustify) left -= newWidth - width;
        width = newWidth;
    }
    // Example for a left-justified box: a width of 97 growing to 110 moves Left by 13, so the
    // right edge stays where it was.
    SetBounds(left, Top(), width, size.cy + 4);
    doingAutoSize_ = false;
}

// The layout is computed again at each paint from the current size. The 13-pixel box runs from c-7
// to c+6 around c = Height/2. It sits at the left edge with the caption from x = 18, or, when
// left-justified, at the right edge with the caption from x = 1.
void TiCheckBox::iPaintToCanvas(TCanvas* canvas) {
    if (!Transparent()) SetTransparent(true);
    iDrawBackGround(canvas, BackGroundColor());
    canvas->Font()->Assign(*Font());
    const TSize text = canvas->TextExtent(Caption());
    const int c = Height() / 2;
    const int textTop = c - text.cy / 2 - 1;
    if (alignment_ == taLeftJustify) {
        boxRect_ = Rect(Width() - 13, c - 7, Width(), c + 6);
        textRect_ = Rect(1, textTop, 1 + text.cx, textTop + text.cy);
    } else {
        boxRect_ = Rect(0, c - 7, 13, c + 6);
        textRect_ = Rect(18, textTop, 18 + text.cx, textTop + text.cy);
    }
    // While pressed by the mouse or the space bar, or while disabled, the box is filled with the
    // background colour instead of white.
    const bool held = mouseDown_ || keyDown_ || !Enabled();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(held ? BackGroundColor() : clWhite);
    canvas->FillRect(boxRect_);
    DrawBevelFrame(canvas, boxRect_, 0);
    canvas->Brush()->SetStyle(bsClear);
    TRect t = textRect_;
    DrawTextWithFlags(canvas, Caption(), t, itfLeft | itfVCenter, Enabled(), BackGroundColor());
    // The tick is three one-pixel polylines, each one pixel lower than the last. Together they
    // make a stroke three pixels thick from (x+3, c) down to (x+5, c+2) and up to (x+10, c-3).
    if (checked_) {
        canvas->Pen()->SetColor(clBlack);
        canvas->Pen()->SetWidth(1);
        const int x = boxRect_.Left;
        for (int dy = 0; dy < 3; ++dy)
            canvas->Polyline({{x + 3, c + dy}, {x + 5, c + 2 + dy}, {x + 10, c - 3 + dy}});
    }
    // The focus frame lies one pixel around the caption, two below it. It is clamped to the
    // control so that a caption wider than the control still gets a visible frame.
    if (HasFocus()) {
        TRect f =
            Rect(textRect_.Left - 1, textRect_.Top - 1, textRect_.Right + 1, textRect_.Bottom + 2);
        f.Left = std::max(f.Left, 0);
        f.Top = std::max(f.Top, 0);
        f.Right = std::min(f.Right, Width());
        f.Bottom = std::min(f.Bottom, Height());
        DrawFocusRectangle(canvas, f);
    }
}

void TiCheckBox::iDoGotFocus() {
    TiCustomComponent::iDoGotFocus();
    InvalidateNow();
}

void TiCheckBox::iDoLostFocus() {
    TiCustomComponent::iDoLostFocus();
    mouseDown_ = keyDown_ = false;
    InvalidateChange();
}

// Only the space bar presses the box. A key press cancels any pending mouse press, so that a mouse
// release alone cannot toggle afterwards.
void TiCheckBox::iDoKeyDown(uint16_t& key, TShiftState) {
    if (key != VK_SPACE) return;
    keyDown_ = true;
    mouseDown_ = false;
    InvalidateChange();
}

// Any released key clears the flag. Only a space whose press was seen by iDoKeyDown toggles, so a
// space that went down before the control had focus does nothing.
void TiCheckBox::iDoKeyUp(uint16_t& key, TShiftState) {
    const bool wasDown = keyDown_;
    keyDown_ = false;
    if (key == VK_SPACE && wasDown) {
        InvalidateChange();
        SetChecked(!checked_);
    }
}

// Only the left button presses the box. The control takes focus first when it can, so the focus
// frame follows a click.
void TiCheckBox::iDoMouseDown(TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft) return;
    if (CanFocus()) SetFocus();
    mouseDown_ = true;
    InvalidateChange();
}

// The release of any button ends a press. The toggle happens only when the release point lies
// inside 0..Width-1 by 0..Height-1, so dragging off the control before releasing cancels the
// click.
void TiCheckBox::iDoMouseUp(TMouseButton, TShiftState, int x, int y) {
    if (!mouseDown_) return;
    InvalidateChange();
    mouseDown_ = false;
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) SetChecked(!checked_);
}
