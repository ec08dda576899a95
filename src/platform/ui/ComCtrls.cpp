/*
 * Implements the up-down, the status bar and the progress bar. TUpDown and TStatusBar paint on
 * their canvas and handle their own input, while TProgressBar forwards its range, position and
 * orientation to a QProgressBar it creates. Each class builds a property table of its published
 * properties, defaults and events once, on first use. The up-down clamps its position only while
 * it is visible and not loading, and writes the position as text into an associated control. It
 * drops that link when the control is destroyed.
 */
#include "platform/ui/ComCtrls.h"

#include <QProgressBar>
#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/WidgetSupport.h"

// Name-to-value tables that the property tables use for the two Orientation enumerations.
static const TEnumNames& UDOrientationNames() {
    static const TEnumNames n = {{"udHorizontal", udHorizontal}, {"udVertical", udVertical}};
    return n;
}
static const TEnumNames& PBOrientationNames() {
    static const TEnumNames n = {{"pbHorizontal", pbHorizontal}, {"pbVertical", pbVertical}};
    return n;
}

// ---- TUpDown ------------------------------------------------------------------------------

const TClassInfo& TUpDown::StaticClassInfo() {
    // Built once on the first call, with defaults that match the field initializers. Associate
    // only keeps TWinControl descendants: for any other component the setter's dynamic_cast passes
    // nullptr.
    static const TClassInfo info =
        TClassBuilder<TUpDown>("TUpDown")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Int("Min", &TUpDown::Min, &TUpDown::SetMin, 0)
            .Int("Max", &TUpDown::Max, &TUpDown::SetMax, 100)
            .Int("Position", &TUpDown::Position, &TUpDown::SetPosition, 0)
            .Int("Increment", &TUpDown::Increment, &TUpDown::SetIncrement, 1)
            .Bool("Wrap", &TUpDown::Wrap, &TUpDown::SetWrap, false)
            .Bool("ArrowKeys", &TUpDown::ArrowKeys, &TUpDown::SetArrowKeys, true)
            .Bool("Thousands", &TUpDown::Thousands, &TUpDown::SetThousands, true)
            .Enum("Orientation", &TUpDown::Orientation, &TUpDown::SetOrientation,
                  UDOrientationNames(), udVertical)
            .Reference(
                "Associate", &TUpDown::Associate,
                [](TUpDown& u, TComponent* c) { u.SetAssociate(dynamic_cast<TWinControl*>(c)); },
                TWinControl::StaticClassInfo())
            .Event("OnClick", &TUpDown::OnClick)
            .Event("OnChanging", &TUpDown::OnChanging)
            .Event("OnChangingEx", &TUpDown::OnChangingEx)
            .Build();
    return info;
}
const TClassInfo& TUpDown::ClassInfo() const { return StaticClassInfo(); }

TUpDown::TUpDown(TComponent* owner) : TCustomControl(owner) {
    // Clears the csClickEvents style flag; presses reach OnClick only through Step, together with
    // the button that was pressed.
    controlStyle_ &= ~csClickEvents;
    SetBounds(0, 0, 17, 25);
}

// Clamps into the range whichever way round Min and Max are given: with Min 10 and Max 0, values
// are clamped to 0..10.
int TUpDown::Clamp(int v) const {
    return std::clamp(v, std::min(min_, max_), std::max(min_, max_));
}

void TUpDown::SetMin(int v) {
    min_ = v;
    // Re-applies the current position so that it moves into the new range; while hidden or loading
    // the position stays as it is.
    if (Visible() && !IsLoading()) SetPosition(position_);
}

void TUpDown::SetMax(int v) {
    max_ = v;
    if (Visible() && !IsLoading()) SetPosition(position_);
}

void TUpDown::SetPosition(int v) {
    // A hidden up-down is a plain counter: no clamping.
    if (Visible() && !IsLoading()) v = Clamp(v);
    // An unchanged value neither rewrites the associate's text nor repaints.
    if (v == position_) return;
    position_ = v;
    UpdateAssociate();
    Invalidate();
}

void TUpDown::SetOrientation(TUDOrientation o) {
    orientation_ = o;
    Invalidate();
}

void TUpDown::SetAssociate(TWinControl* c) {
    // The old link is dropped first, so a control that is no longer associated is not watched. The
    // new control is watched so that Notification can clear associate_ when it is destroyed.
    if (associate_) RemoveFreeNotification(associate_);
    associate_ = c;
    if (c) {
        FreeNotification(c);
        UpdateAssociate();
    }
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
    // The base class is told first; afterwards a destroyed associate is forgotten, so
    // UpdateAssociate never writes to it.
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == associate_) associate_ = nullptr;
}

void TUpDown::UpdateAssociate() {
    if (!associate_ || IsLoading()) return;
    std::string digits = std::to_string(std::abs(position_));
    if (thousands_) {
        // Digits are grouped in threes from the right: 1234567 gives "1,234,567", and -1234 gives
        // "-1,234" because the sign is added after grouping.
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, ",");
    }
    associate_->SetText((position_ < 0 ? "-" : "") + digits);
}

void TUpDown::VisibleChanged() {
    TCustomControl::VisibleChanged();
    Invalidate();
}

void TUpDown::Step(TUDBtnType button) {
    // Steps from the current position even if it lies outside the range. A step past either end
    // goes to the other end with Wrap, and stays at the end without it. With Min 0, Max 100,
    // Position 100 and Increment 1, btNext gives 0 with Wrap. Without Wrap it gives 100, so
    // nothing happens and no event fires.
    int v = position_ + (button == btNext ? increment_ : -increment_);
    int lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (v > hi) v = wrap_ ? lo : hi;
    if (v < lo) v = wrap_ ? hi : lo;
    if (v == position_) return;
    // OnChanging is asked first, and OnChangingEx only when OnChanging has not refused;
    // OnChangingEx gets the new value as int16_t and the direction.
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (allow && OnChangingEx)
        OnChangingEx(this, allow, int16_t(v), button == btNext ? updUp : updDown);
    if (!allow) return;
    position_ = v;
    UpdateAssociate();
    Invalidate();
    // OnClick fires last, after the associate's text and the painting are updated.
    if (OnClick) OnClick(this, button);
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    // The upper (or right) half steps up.
    bool next = orientation_ == udVertical ? y < Height() / 2 : x >= Width() / 2;
    Step(next ? btNext : btPrev);
}

void TUpDown::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    // A key already set to 0 takes no step. Up and Right step up, and Down and Left step down,
    // whatever the orientation.
    if (!arrowKeys_ || key == 0) return;
    if (key == VK_UP || key == VK_RIGHT) Step(btNext);
    if (key == VK_DOWN || key == VK_LEFT) Step(btPrev);
}

void TUpDown::Paint() {
    TCanvas* c = Canvas();
    TRect a, b;
    if (orientation_ == udVertical) {
        a = Rect(0, 0, Width(), Height() / 2);
        b = Rect(0, Height() / 2, Width(), Height());
    } else {
        a = Rect(0, 0, Width() / 2, Height());
        b = Rect(Width() / 2, 0, Width(), Height());
    }
    // Both arrows are drawn inactive unless input is enabled and the control itself is enabled.
    unsigned state = InputEnabled() && Enabled() ? 0u : DFCS_INACTIVE;
    bool v = orientation_ == udVertical;
    DrawFrameControl(c, a, DFC_SCROLL, (v ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | state);
    DrawFrameControl(c, b, DFC_SCROLL, (v ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | state);
}

// ---- TStatusBar ---------------------------------------------------------------------------

const TClassInfo& TStatusBar::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TStatusBar>("TStatusBar")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Bool("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel, true)
            .Str("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText)
            .Build();
    return info;
}
const TClassInfo& TStatusBar::ClassInfo() const { return StaticClassInfo(); }

TStatusBar::TStatusBar(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 19);
    SetAlign(alBottom);
}

void TStatusBar::SetSimplePanel(bool v) {
    simplePanel_ = v;
    Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& s) {
    simpleText_ = s;
    Invalidate();
}

void TStatusBar::Paint() {
    TCanvas* c = Canvas();
    TRect r = Rect(0, 0, Width(), Height());
    // The background is filled before the sunken edge is drawn. BF_ADJUST shrinks edge to the area
    // inside the border, and the clear brush lets the text draw without its own background.
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    TRect edge = r;
    DrawEdge(c, edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    c->Brush()->SetStyle(bsClear);
    c->SetFont(*Font());
    // Text starts 2 pixels inside the border, on one vertically centred line, with an ellipsis
    // when it is too long; it shows SimpleText when SimplePanel is set, else the Caption.
    edge.Left += 2;
    c->DrawText(simplePanel_ ? simpleText_ : Caption(), edge,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// ---- TProgressBar -------------------------------------------------------------------------

const TClassInfo& TProgressBar::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TProgressBar>("TProgressBar")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Int("Min", &TProgressBar::Min, &TProgressBar::SetMin, 0)
            .Int("Max", &TProgressBar::Max, &TProgressBar::SetMax, 100)
            .Int("Position", &TProgressBar::Position, &TProgressBar::SetPosition, 0)
            .Int("Step", &TProgressBar::Step, &TProgressBar::SetStep, 10)
            .Bool("Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth, false)
            .Enum("Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation,
                  PBOrientationNames(), pbHorizontal)
            .Build();
    return info;
}
const TClassInfo& TProgressBar::ClassInfo() const { return StaticClassInfo(); }

TProgressBar::TProgressBar(TComponent* owner)
    : TWinControl(owner, new QProgressBar), bar_(static_cast<QProgressBar*>(Widget())) {
    bar_->setTextVisible(false);
    SetBounds(0, 0, 150, 16);
    Apply();
}

void TProgressBar::Apply() {
    // A Max below Min collapses the range to Min alone: Min 50 and Max 20 give 50..50.
    bar_->setRange(min_, std::max(min_, max_));
    bar_->setValue(std::clamp(position_, min_, std::max(min_, max_)));
    bar_->setOrientation(orientation_ == pbVertical ? Qt::Vertical : Qt::Horizontal);
}

void TProgressBar::SetMin(int v) {
    min_ = v;
    // These setters keep Position between Min and the larger of Min and Max, so Position() matches
    // the value the bar shows.
    position_ = std::max(position_, min_);
    Apply();
}

void TProgressBar::SetMax(int v) {
    max_ = v;
    position_ = std::min(position_, std::max(min_, max_));
    Apply();
}

void TProgressBar::SetPosition(int v) {
    position_ = std::clamp(v, min_, std::max(min_, max_));
    Apply();
}

void TProgressBar::StepIt() {
    // Stepping past the end starts again from Min, as the common control does.
    int v = position_ + step_;
    if (v > max_) v = min_ + (v - max_) % std::max(1, max_ - min_);
    SetPosition(v);
}

// Clamped at the ends; unlike StepIt, this never wraps.
void TProgressBar::StepBy(int delta) { SetPosition(position_ + delta); }

void TProgressBar::SetOrientation(TProgressBarOrientation o) {
    orientation_ = o;
    Apply();
}
