/*
 * An owner-drawn group of exclusive choices. It keeps a string list of items and one selected
 * index, and each paint lays the items out in columns before drawing the etched frame, the
 * caption, a round button and label per item, and the focus rectangle. iPaintToCanvas calls
 * CalcLayout first, and ItemCenter and ItemAt read the spacings it stores, so hit tests use the
 * geometry of the latest paint. Mouse clicks and arrow keys end in SetItemIndex, which clamps the
 * index and fires the change events through DoChange. mouseDown_, keyDown_ and mouseDownIndex_
 * carry the pressed state that draws a button as held between press and release.
 */
#include "controls/instrument/iRadioGroup.h"

#include <algorithm>
#include <cmath>

#include "controls/instrument/iDraw.h"
#include "platform/ui/Canvas.h"

const TClassInfo& TiRadioGroup::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiRadioGroup>("TiRadioGroup")
            .Inherit<TiCustomComponent>(TiCustomComponent::StaticClassInfo())
            .Creatable()
            .Strings("Items", &TiRadioGroup::Items)
            .Int("ItemIndex", &TiRadioGroup::ItemIndex, &TiRadioGroup::SetItemIndex, -1)
            .Int("Columns", &TiRadioGroup::Columns, &TiRadioGroup::SetColumns, 1)
            .Event("OnChange", &TiRadioGroup::OnChange)
            .Event("OnChangeUser", &TiRadioGroup::OnChangeUser)
            .Build();
    return info;
}
const TClassInfo& TiRadioGroup::ClassInfo() const { return StaticClassInfo(); }

TiRadioGroup::TiRadioGroup(TComponent* owner) : TiCustomComponent(owner) {
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
    SetCaption("Radio Group");
    items_.OnChange = [this](TObject*) { ItemsChanged(); };
}

// Drops the callback before the member list is destroyed, so the list cannot reach ItemsChanged on
// a group whose destructor has run.
TiRadioGroup::~TiRadioGroup() { items_.OnChange = nullptr; }

void TiRadioGroup::SetItemIndex(int v) {
    // With 3 items, 7 becomes 2 and -5 becomes -1; with no items every value becomes -1.
    v = std::clamp(v, -1, items_.Count() - 1);
    if (v == itemIndex_) return;
    itemIndex_ = v;
    // The press index follows the selection, so while an arrow key is held the newly selected
    // button draws as held.
    mouseDownIndex_ = v;
    InvalidateChange();
    DoChange();
}

// Nothing fires while loading. OnChangeProtected gets the property name, OnChange fires on every
// change, and OnChangeUser fires only when the change is marked as made by the user.
void TiRadioGroup::DoChange() {
    if (IsLoading()) return;
    if (OnChangeProtected) OnChangeProtected(this, "ItemIndex");
    if (OnChange) OnChange(this);
    if (UserGenerated() && OnChangeUser) OnChangeUser(this);
}

void TiRadioGroup::SetColumns(int v) {
    if (v <= 0 || v == columns_) return;
    columns_ = v;
    InvalidateChange();
}

// Fewer items than the selected index: the selection follows without a change event.
void TiRadioGroup::ItemsChanged() {
    itemIndex_ = std::clamp(itemIndex_, -1, items_.Count() - 1);
    InvalidateChange();
}

void TiRadioGroup::TextChanged() {
    TiCustomComponent::TextChanged();
    InvalidateChange();
}

void TiRadioGroup::FontChanged() {
    TiCustomComponent::FontChanged();
    ItemsChanged();
}

namespace {
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

void TiRadioGroup::CalcLayout(TCanvas* canvas) {
    canvas->Font()->Assign(*Font());
    const int h = canvas->TextHeight("ABC");
    const int n = items_.Count();
    // Rows per column, rounded up: 5 items in 2 columns give 5 / 2 + 1 = 3 rows.
    maxRows_ = n / columns_ + (n % columns_ != 0 ? 1 : 0);
    // A group without items, or too small for its rows, still gets spacings of at least one
    // pixel, so the hit test never divides by zero.
    rowSpacing_ = maxRows_ > 0 ? std::max(1, (Height() - h - h / 4) / maxRows_) : 1;
    // Worked case: text height 13, Height 120 and 3 rows give a spacing of (120 - 13 - 3) / 3 = 34
    // by integer division, so the first row centre is at 13 + 17 = 30.
    rowStart_ = RoundEven(h + rowSpacing_ / 2);
    colStart_ = 14;
    colSpacing_ = std::max(1, (Width() - 14) / columns_);
}

TPoint TiRadioGroup::ItemCenter(int index) const {
    const int rows = std::max(1, maxRows_);
    // A column fills top to bottom before the next one starts. With 3 rows, 34-pixel rows and
    // 93-pixel columns, item 3 is row 0 of column 1, centred at (93 + 14, 30) = (107, 30).
    const int row = index % rows, column = index / rows;
    return {RoundEven(column * colSpacing_) + colStart_, RoundEven(row * rowSpacing_) + rowStart_};
}

int TiRadioGroup::ItemAt(int x, int y) const {
    // Picks the nearest row centre: y = 50 gives (50 - 30) / 34 ≈ 0.59, which is row 1.
    const int row = RoundEven((y - rowStart_) / rowSpacing_);
    if (columns_ == 1) return row;
    // The six pixels move each column boundary left of the button centres. x = 107 gives
    // trunc((107 - 14 + 6) / 93) = 1, so row 1 there is item 1 * 3 + 1 = 4.
    return static_cast<int>(std::trunc((x - colStart_ + 6) / colSpacing_)) * maxRows_ + row;
}

void TiRadioGroup::DrawButton(TCanvas* canvas, int x, int y, bool held, bool selected) {
    // A round button twelve pixels across, centred one pixel right of (x, y): shadows on the
    // upper left, light on the lower right, as the platform's own buttons.
    const int cx = x + 1;
    const TRect outer = Rect(cx - 6, y - 6, cx + 6, y + 6);
    const TRect inner = Rect(cx - 5, y - 5, cx + 5, y + 5);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(held ? clBtnFace : clWhite);
    canvas->Pen()->SetColor(held ? clBtnFace : clWhite);
    canvas->Ellipse(x - 3, y - 4, x + 5, y + 4);
    canvas->Brush()->SetStyle(bsClear);
    auto arcs = [&](const TRect& r, TColor upperLeft, TColor lowerRight) {
        canvas->Pen()->SetColor(upperLeft);
        canvas->Arc(r.Left, r.Top, r.Right, r.Bottom, r.Right, r.Top, r.Left, r.Bottom);
        canvas->Pen()->SetColor(lowerRight);
        canvas->Arc(r.Left, r.Top, r.Right, r.Bottom, r.Left, r.Bottom, r.Right, r.Top);
    };
    arcs(outer, clBtnShadow, clBtnHighlight);
    arcs(inner, cl3DDkShadow, clBtnFace);
    if (selected) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clBlack);
        canvas->Pen()->SetColor(clBlack);
        canvas->Ellipse(x - 1, y - 2, x + 3, y + 2);
    }
}

void TiRadioGroup::iPaintToCanvas(TCanvas* canvas) {
    if (!Transparent()) SetTransparent(true);
    iDrawBackGround(canvas, BackGroundColor());
    CalcLayout(canvas);
    const int h = canvas->TextHeight("ABC");
    const int w = Width(), ht = Height();
    // The etched frame of a group box, its top edge through the middle of the caption.
    const int top = h / 2;
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(clBtnShadow);
    canvas->Rectangle(0, top, w - 1, ht - 1);
    canvas->Pen()->SetColor(clBtnHighlight);
    // Highlight lines one pixel inside the top-left edges and along the outer bottom-right edges
    // pair with the shadow rectangle to give the etched look.
    canvas->Polyline({{1, ht - 3}, {1, top + 1}, {w - 3, top + 1}});
    canvas->Polyline({{0, ht - 1}, {w - 1, ht - 1}, {w - 1, top - 1}});
    // The caption on its own strip of background.
    const int ax = canvas->TextWidth("A");
    const TSize cap = canvas->TextExtent(Caption());
    // The strip starts one "A" width in and is two pixels wider than the caption. Filling it with
    // the background cuts the frame's top edge behind the text.
    TRect capRect = Rect(ax, 0, ax + cap.cx + 2, cap.cy);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(BackGroundColor());
    canvas->FillRect(capRect);
    canvas->Brush()->SetStyle(bsClear);
    capRect.Left += 1;
    DrawTextWithFlags(canvas, Caption(), capRect, itfLeft | itfVCenter, Enabled(),
                      BackGroundColor());
    for (int i = 0; i < items_.Count(); ++i) {
        const TPoint p = ItemCenter(i);
        const bool held = (mouseDown_ || keyDown_) && mouseDownIndex_ == i;
        DrawButton(canvas, p.x, p.y, held, i == itemIndex_);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->Assign(*Font());
        const TSize t = canvas->TextExtent(items_.Get(i));
        TRect r = Rect(p.x + 12, p.y - t.cy / 2, p.x + 12 + t.cx, p.y - t.cy / 2 + t.cy);
        DrawTextWithFlags(canvas, items_.Get(i), r, itfLeft | itfVCenter | itfNoClip, Enabled(),
                          BackGroundColor());
        // While the mouse is down, the focus rectangle follows the pressed item; otherwise it
        // follows the selected one.
        const int marked = mouseDown_ ? mouseDownIndex_ : itemIndex_;
        if (HasFocus() && marked == i)
            DrawFocusRectangle(canvas, Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 3));
    }
}

void TiRadioGroup::iDoGotFocus() {
    TiCustomComponent::iDoGotFocus();
    InvalidateNow();
}

void TiRadioGroup::iDoLostFocus() {
    TiCustomComponent::iDoLostFocus();
    mouseDown_ = keyDown_ = false;
    InvalidateChange();
}

void TiRadioGroup::iDoWantSpecialKey(uint16_t& charCode, int& result) {
    if (charCode >= VK_LEFT && charCode <= VK_DOWN) result = 1;
}

void TiRadioGroup::iDoKeyDown(uint16_t& key, TShiftState) {
    keyDown_ = true;
    const int n = items_.Count();
    int next = itemIndex_;
    // Right and Down wrap from the last item to 0, and Left and Up wrap from 0 to the last: with 3
    // items, 2 goes to 0 and 0 goes to 2. With no selection, Right picks item 0 and Left keeps -1;
    // with no items the clamp in SetItemIndex keeps -1.
    if (key == VK_RIGHT || key == VK_DOWN)
        next = itemIndex_ + 1 >= n ? 0 : itemIndex_ + 1;
    else if (key == VK_LEFT || key == VK_UP)
        next = itemIndex_ < 0 ? -1 : (itemIndex_ == 0 ? n - 1 : itemIndex_ - 1);
    else {
        InvalidateChange();
        return;
    }
    key = 0;
    // Arrow keys move the selection as a program change, not as the user's pick.
    SetUserGenerated(false);
    SetItemIndex(next);
}

void TiRadioGroup::iDoKeyUp(uint16_t&, TShiftState) {
    keyDown_ = false;
    InvalidateChange();
}

void TiRadioGroup::iDoMouseDown(TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    if (CanFocus()) SetFocus();
    mouseDown_ = true;
    mouseDownIndex_ = ItemAt(x, y);
    InvalidateChange();
}

void TiRadioGroup::iDoMouseMove(TShiftState, int x, int y) {
    if (!mouseDown_) return;
    mouseDownIndex_ = ItemAt(x, y);
    InvalidateChange();
}

void TiRadioGroup::iDoMouseUp(TMouseButton, TShiftState, int x, int y) {
    if (!mouseDown_) return;
    InvalidateChange();
    mouseDown_ = false;
    // The release selects the tracked item only when it lies in 0..Count - 1 and the pointer is
    // still over it; releasing anywhere else selects nothing.
    if (mouseDownIndex_ >= 0 && mouseDownIndex_ < items_.Count() && ItemAt(x, y) == mouseDownIndex_)
        SetItemIndex(mouseDownIndex_);
}
