/*
 * Three controls built on one another: a panel that paints its parent's surface and then a flat
 * rounded face with an optional top shadow; a panel that adds a collection of small image buttons
 * in four horizontal bands; and an edit that places an inner TEmptyEdit between those bands. An
 * item's change reaches the panel through TCurvyControls::Update and its OnChange, and
 * ControlsChanged then recomputes band widths, the face's indents and the layout before one
 * repaint. ScanControls walks the buttons once in collection order for both painting and
 * hit-testing. The edit re-raises its inner edit's events with itself as sender and passes most
 * properties straight to the inner edit.
 */
#include "controls/gdiplus/CurvyControls.h"

#include "controls/gdiplus/AdvGDIP.h"
#include "controls/gdiplus/GDIPFill.h"
#include "controls/gdiplus/GDIPictureProps.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EditAccess.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ParentSurface.h"

namespace {
// Fixed height of every TCurvyEdit: the inner edit, placed at y 5 with height 18, ends at 23, one
// pixel inside it.
constexpr int kEditHeight = 24;
// Placeholder text colour, passed with the hint text to the inner edit.
constexpr TColor kHintTextColor = 0x808080;
}  // namespace

// Order and values must match TControlPosition, since the class builder maps these names to them;
// cpRightInControl (1) is the stream default for Position.
const TEnumNames& ControlPositionNames() {
    static const TEnumNames n = {
        {"cpLeftInControl", 0}, {"cpRightInControl", 1}, {"cpLeft", 2}, {"cpRight", 3}};
    return n;
}

// ---- rounded panel --------------------------------------------------------------------------

TCurvyPanel::TCurvyPanel(TComponent* owner) : TCustomControl(owner) {
    // Child controls may be placed on the panel, and csOpaque marks it as covering its whole
    // rectangle.
    controlStyle_ |= csAcceptsControls | csOpaque;
    SetPaintsEveryPixel(true);  // the parent's surface, then the panel
    SetColor(clWindow);
    // Keeps the current position and sets the 200 by 100 default size.
    SetBounds(Left(), Top(), 200, 100);
}

// Equal values return early, so setting the same rounding again costs no repaint.
void TCurvyPanel::SetRounding(int v) {
    if (v == rounding_) return;
    rounding_ = v;
    Invalidate();
}

void TCurvyPanel::SetBorderColor(TColor v) {
    if (v == borderColor_) return;
    borderColor_ = v;
    Invalidate();
}

void TCurvyPanel::ColorChanged() {
    // Marked, not painted at once: the readouts change colour with the editors' state, and one
    // paint of the next frame shows them all.
    TCustomControl::ColorChanged();
    Invalidate();
}

void TCurvyPanel::Paint() {
    TCanvas* c = Canvas();
    // The parent shows behind the rounded corners.
    PaintParentSurface(this, c);
    // All four face colours are set to the same value, so the fill comes out flat rather than as a
    // gradient or mirror.
    TGDIPFill fill;
    fill.SetBorderColor(ColorToRGB(borderColor_));
    fill.SetRounding(rounding_);
    fill.SetRoundingType(rtBoth);
    const TColor face = ColorToRGB(Color());
    fill.SetColor(face);
    fill.SetColorTo(face);
    fill.SetColorMirror(face);
    fill.SetColorMirrorTo(face);
    TGPGraphics g(c);
    g.SetSmoothingMode(4);
    // The fill starts at indentLeft_, and its width leaves indentRight_ free: with Width 100,
    // indentLeft_ 10 and indentRight_ 20 it runs from x 10 with width 69, so its right edge is at
    // Width - 1 - indentRight_ = 79.
    fill.Fill(&g,
              MakeGPRectF(float(indentLeft_), 0, float(Width() - 1 - indentRight_ - indentLeft_),
                          float(Height() - 1)),
              255, 255, 255, 255, 255);
    // clNone turns the shadow off; otherwise a one-pixel line runs along y 1 between the corner
    // roundings, and a quarter arc from -90 degrees sweeping 90 traces the top-right corner.
    if (shadowColor_ == clNone) return;
    TGPPen pen(ColorToOpaqueARGB(shadowColor_), 1.0f);
    g.DrawLine(&pen, float(rounding_ + indentLeft_), 1.0f,
               float(Width() - rounding_ - indentRight_), 1.0f);
    g.DrawArc(&pen, float(Width() - rounding_ - 3 - indentRight_), 1.0f, float(rounding_),
              float(rounding_), -90.0f, 90.0f);
}

// Rounding is streamed with default 8; BorderColor is declared without a default.
const TClassInfo& TCurvyPanel::StaticClassInfo() {
    static const TClassInfo info = [] {
        using T = TCurvyPanel;
        return TClassBuilder<T>("TCurvyPanel")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Color("BorderColor", &T::BorderColor, &T::SetBorderColor)
            .Int("Rounding", &T::Rounding, &T::SetRounding, 8)
            .Build();
    }();
    return info;
}
const TClassInfo& TCurvyPanel::ClassInfo() const { return StaticClassInfo(); }

// ---- image buttons --------------------------------------------------------------------------

TCurvyControl::TCurvyControl(TCollection* collection) : TCollectionItem(collection) {
    // Each of the three pictures reports its changes through NotifyChanged, so loading or clearing
    // one reaches the panel's size update; the lambdas capture this and live in pictures the item
    // owns.
    for (auto* p : {&picture_, &pictureHover_, &pictureDown_}) {
        *p = std::make_unique<TAdvGDIPPicture>();
        (*p)->OnChange = [this](TObject*) { NotifyChanged(); };
    }
}
TCurvyControl::~TCurvyControl() = default;

// Without a collection, no one is told. Otherwise the empty BeginUpdate/EndUpdate pair is the
// item's only signal to its collection, and TCurvyControls::Update is where such a change becomes
// OnChange.
void TCurvyControl::NotifyChanged() {
    if (!Collection()) return;
    Collection()->BeginUpdate();
    Collection()->EndUpdate();
}

void TCurvyControl::SetDropDown(bool v) {
    if (v == dropDown_) return;
    dropDown_ = v;
    NotifyChanged();
}

void TCurvyControl::SetImageIndex(int v) {
    if (v == imageIndex_) return;
    imageIndex_ = v;
    NotifyChanged();
}

void TCurvyControl::SetPosition(TControlPosition v) {
    if (v == position_) return;
    position_ = v;
    NotifyChanged();
}

// Copies only the hint, the three image indexes, the position and the drop-down flag, with one
// notification at the end instead of one per field; the pictures and the popup menu stay as they
// were, and a source of another class is ignored.
void TCurvyControl::Assign(const TPersistent& source) {
    auto* s = dynamic_cast<const TCurvyControl*>(&source);
    if (!s) return;
    hint_ = s->hint_;
    imageIndex_ = s->imageIndex_;
    imageIndexDown_ = s->imageIndexDown_;
    imageIndexHover_ = s->imageIndexHover_;
    position_ = s->position_;
    dropDown_ = s->dropDown_;
    NotifyChanged();
}

const TClassInfo& TCurvyControl::StaticClassInfo() {
    static const TClassInfo info = [] {
        using T = TCurvyControl;
        TClassBuilder<T> b("TCurvyControl");
        b.Bool("DropDown", &T::DropDown, &T::SetDropDown, false)
            .Str("Hint", &T::Hint, &T::SetHint)
            .Int("ImageIndex", &T::ImageIndex, &T::SetImageIndex, -1)
            .Int("ImageIndexHover", &T::ImageIndexHover, &T::SetImageIndexHover, -1)
            .Int("ImageIndexDown", &T::ImageIndexDown, &T::SetImageIndexDown, -1);
        AddPictureProp(b, "Picture", &T::Picture);
        AddPictureProp(b, "PictureHover", &T::PictureHover);
        AddPictureProp(b, "PictureDown", &T::PictureDown);
        b.Enum("Position", &T::Position, &T::SetPosition, ControlPositionNames(), cpRightInControl);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TCurvyControl::ClassInfo() const { return StaticClassInfo(); }

TCurvyControls::TCurvyControls(TPersistent* owner)
    : TCollection(CollectionItemFactory<TCurvyControl>(), owner) {
    // An empty collection gives zero band widths except rightControlSize_, which starts at 2.
    UpdateSizes();
}

// The width adds a 2-pixel gap, plus 5 for a drop-down arrow, and a loaded normal picture wins
// over the image-list size; the hover and pressed pictures are not measured. Example: a 16 by 16
// list image on a drop-down item gives 23 by 16.
TSize TCurvyControls::GetControlSize(int index) const {
    TCurvyControl* item = Items(index);
    const int extra = item->DropDown() ? 5 : 0;
    TAdvGDIPPicture* p = item->Picture();
    if (!p->Empty()) {
        p->GetImageSizes();
        return {p->Width() + 2 + extra, p->Height()};
    }
    return {imageListImageWidth_ + 2 + extra, imageListImageHeight_};
}

// Adds each item's width to the band its Position names; rightControlSize_ starts at 2, so the
// inside-right band keeps two pixels with or without buttons.
void TCurvyControls::UpdateSizes() {
    leftSize_ = rightSize_ = leftControlSize_ = 0;
    rightControlSize_ = 2;
    for (int i = 0; i < Count(); ++i) {
        const int w = GetControlSize(i).cx;
        switch (Items(i)->Position()) {
            case cpLeftInControl:
                leftControlSize_ += w;
                break;
            case cpRightInControl:
                rightControlSize_ += w;
                break;
            case cpLeft:
                leftSize_ += w;
                break;
            case cpRight:
                rightSize_ += w;
                break;
        }
    }
}

// Runs the base handling first, then the collection's own OnChange, which the panel hooks.
void TCurvyControls::Update(TCollectionItem* item) {
    TCollection::Update(item);
    if (OnChange) OnChange(this);
}

// ---- panel with buttons ---------------------------------------------------------------------

TCurvyControlPanel::TCurvyControlPanel(TComponent* owner) : TCurvyPanel(owner) {
    controls_ = std::make_unique<TCurvyControls>(this);
    controls_->OnChange = [this](TObject*) { ControlsChanged(); };
}

// Unhooked here because controls_ is destroyed only after this body; nothing the collection does
// while going away can then reach ControlsChanged.
TCurvyControlPanel::~TCurvyControlPanel() { controls_->OnChange = nullptr; }

void TCurvyControlPanel::SetImages(TCustomImageList* images) {
    // Told when the list goes, so a freed list is never drawn from.
    if (images_ && images_ != images) images_->RemoveFreeNotification(this);
    images_ = images;
    if (images) images->FreeNotification(this);
    // The list size is what picture-less buttons are measured with; without a list they count as 0
    // by 0 plus their gaps.
    controls_->SetImageListSize(images ? images->Width() : 0, images ? images->Height() : 0);
    ControlsChanged();
}

// Order matters: band widths first, then the outside bands become the face's indents, then the
// layout and one repaint. The inside bands get no indent because they lie on the face.
void TCurvyControlPanel::ControlsChanged() {
    controls_->UpdateSizes();
    indentLeft_ = controls_->LeftSize();
    indentRight_ = controls_->RightSize();
    UpdateLayout();
    Invalidate();
}

void TCurvyControlPanel::Loaded() {
    TCurvyPanel::Loaded();
    // The end of loading counts as a change of the (possibly empty) button collection.
    ControlsChanged();
}

// A removed image list is forgotten even during destruction; items drop a removed popup menu only
// while the panel is not being destroyed.
void TCurvyControlPanel::Notification(TComponent* component, TOperation operation) {
    TCurvyPanel::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == images_) images_ = nullptr;
    if (IsDestroying()) return;
    for (int i = 0; i < controls_->Count(); ++i)
        if (controls_->Items(i)->PopupMenu() == component)
            controls_->Items(i)->SetPopupMenu(nullptr);
}

// Serves both painting and hit-testing. Each band has its own cursor, advanced by item width in
// collection order: outside-left from 0, inside-left after the outside-left band plus half the
// rounding, inside-right at Width minus both right bands and half the rounding, outside-right at
// Width - RightSize + 2. Example: Width 100, Rounding 8 and one inside-right item 18 wide give
// RightControlSize 20 and a start of 76.
int TCurvyControlPanel::ScanControls(int x, bool draw, int& hitLeft) {
    int leftIn = controls_->LeftSize() + Rounding() / 2;
    int rightIn = Width() - controls_->RightSize() - controls_->RightControlSize() - Rounding() / 2;
    int leftOut = 0;
    int rightOut = Width() - controls_->RightSize() + 2;
    int result = -1;
    for (int i = 0; i < controls_->Count(); ++i) {
        const TSize size = controls_->GetControlSize(i);
        // Centred vertically, rounding down: height 24 and an image 16 high give top 4.
        const int top = (Height() - size.cy) / 2;
        int* pos = nullptr;
        switch (controls_->Items(i)->Position()) {
            case cpLeftInControl:
                pos = &leftIn;
                break;
            case cpRightInControl:
                pos = &rightIn;
                break;
            case cpLeft:
                pos = &leftOut;
                break;
            case cpRight:
                pos = &rightOut;
                break;
        }
        if (draw) DrawControl(*pos, top, i);
        // Strict on both sides, so edge pixels miss and x -1 never hits; in the example x 77 to 93
        // hit, and where items overlap the last one scanned wins.
        if (*pos < x && x < *pos + size.cx) {
            hitLeft = *pos;
            result = i;
        }
        *pos += size.cx;
    }
    return result;
}

void TCurvyControlPanel::Dispatch(TMessage& m) {
    TCurvyPanel::Dispatch(m);
    // Acts only on hint requests that carry a hint record in LParam; the panel's own hint stays
    // unless the cursor is over a button with a non-empty hint.
    if (m.Msg != CM_HINTSHOW || !m.LParam) return;
    auto* info = reinterpret_cast<THintInfo*>(m.LParam);
    std::string hint = ControlHintAt(info->CursorPos.x);
    if (!hint.empty()) info->HintStr = std::move(hint);
}

std::string TCurvyControlPanel::ControlHintAt(int x) {
    const int i = ControlAtX(x);
    return i < 0 ? std::string() : controls_->Items(i)->Hint();
}

// Picture-less items draw from the image list by state, falling back to ImageIndex when the
// state's index is negative; with no list, w stays 0 and only the arrow, if any, is drawn at x.
// Picture items switch to the hover or pressed picture only when that one is loaded.
void TCurvyControlPanel::DrawControl(int x, int y, int index) {
    TCurvyControl* item = controls_->Items(index);
    TCanvas* c = Canvas();
    int w = 0;
    if (item->Picture()->Empty()) {
        int idx = item->ImageIndex();
        if (item->State() == csHover && item->ImageIndexHover() >= 0) idx = item->ImageIndexHover();
        if (item->State() == csDown && item->ImageIndexDown() >= 0) idx = item->ImageIndexDown();
        if (images_) {
            w = images_->Width();
            if (idx >= 0) images_->Draw(c, x, y, idx, true);
        }
    } else {
        TAdvGDIPPicture* p = item->Picture();
        if (item->State() == csHover && !item->PictureHover()->Empty()) p = item->PictureHover();
        if (item->State() == csDown && !item->PictureDown()->Empty()) p = item->PictureDown();
        TGPGraphics g(c);
        p->GetImageSizes();
        p->GDIPDraw(&g, MakeGPRectF(float(x), float(y), float(p->Width()), float(p->Height())));
        w = p->Width();
    }
    // The drop-down arrow is a black triangle 6 pixels wide and 4 high, right of the image,
    // starting at y + 5.
    if (!item->DropDown()) return;
    TGPGraphics g(c);
    g.SetSmoothingMode(2);
    TGPGraphicsPath path(FillModeAlternate);
    const TGPPointF tri[3] = {MakeGPPointF(float(x + w), float(y + 5)),
                              MakeGPPointF(float(x + w + 6), float(y + 5)),
                              MakeGPPointF(float(x + w + 3), float(y + 9))};
    path.AddPolygon(tri, 3);
    TGPSolidBrush black(ColorToOpaqueARGB(clBlack));
    g.FillPath(&black, &path);
}

void TCurvyControlPanel::Paint() {
    TCurvyPanel::Paint();
    int left = 0;
    // x -1 hits nothing, so this pass only draws and its result is ignored.
    ScanControls(-1, true, left);
}

bool TCurvyControlPanel::KeepsFace() const { return controls_->Count() == 0; }

void TCurvyControlPanel::DoControlClick(int index) {
    if (OnControlClick) OnControlClick(this, index);
}

// Any mouse button presses the hit item. The state is set and a repaint requested before the
// drop-down menu opens, at the item's left edge three pixels above the panel's bottom, converted
// to screen coordinates.
void TCurvyControlPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCurvyPanel::MouseDown(button, shift, x, y);
    int left = 0;
    const int i = ScanControls(x, false, left);
    if (i < 0) return;
    TCurvyControl* item = controls_->Items(i);
    item->SetState(csDown);
    Invalidate();
    if (item->DropDown() && item->PopupMenu()) {
        const TPoint p = ClientToScreen({left, Height() - 3});
        item->PopupMenu()->Popup(p.x, p.y);
    }
}

// Off all buttons nothing changes here; MouseLeave clears the hover. A pressed item keeps csDown,
// since only csNormal turns into csHover.
void TCurvyControlPanel::MouseMove(TShiftState shift, int x, int y) {
    TCurvyPanel::MouseMove(shift, x, y);
    const int i = ControlAtX(x);
    if (i < 0) return;
    bool changed = false;
    for (int k = 0; k < controls_->Count(); ++k) {
        TCurvyControl* item = controls_->Items(k);
        if (k != i && item->State() == csHover) {
            item->SetState(csNormal);
            changed = true;
        }
    }
    if (controls_->Items(i)->State() == csNormal) {
        controls_->Items(i)->SetState(csHover);
        changed = true;
    }
    if (changed) Invalidate();
}

void TCurvyControlPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCurvyPanel::MouseUp(button, shift, x, y);
    // Every release ends every pressed look, also one that ends outside all buttons: a button
    // must not stay drawn down after the mouse was let go elsewhere.
    bool changed = false;
    for (int k = 0; k < controls_->Count(); ++k) {
        TCurvyControl* item = controls_->Items(k);
        if (item->State() == csDown) {
            item->SetState(csNormal);
            changed = true;
        }
    }
    // The click goes to the item under the release. Afterwards that item is set to normal again
    // and changed is forced true, so each click repaints even when the loop above had already
    // reset it.
    const int i = ControlAtX(x);
    if (i >= 0) {
        DoControlClick(i);
        controls_->Items(i)->SetState(csNormal);
        changed = true;
    }
    if (changed) Invalidate();
}

// Only the hover look is cleared; a pressed item stays down until MouseUp.
void TCurvyControlPanel::MouseLeave() {
    TCurvyPanel::MouseLeave();
    bool changed = false;
    for (int k = 0; k < controls_->Count(); ++k) {
        TCurvyControl* item = controls_->Items(k);
        if (item->State() == csHover) {
            item->SetState(csNormal);
            changed = true;
        }
    }
    if (changed) Invalidate();
}

const TClassInfo& TCurvyControlPanel::StaticClassInfo() {
    static const TClassInfo info = [] {
        using T = TCurvyControlPanel;
        return TClassBuilder<T>("TCurvyControlPanel")
            .Inherit<TCurvyPanel>(TCurvyPanel::StaticClassInfo())
            .Creatable()
            .Collection("Controls", [](T& t) { return static_cast<TCollection*>(t.Controls()); })
            .Str("Version", &T::Version, &T::SetVersion)
            .Build();
    }();
    return info;
}
const TClassInfo& TCurvyControlPanel::ClassInfo() const { return StaticClassInfo(); }

// ---- the inner edit -------------------------------------------------------------------------

TEmptyEdit::TEmptyEdit(TComponent* owner) : TEdit(owner) {}

// Either setter applies the placeholder again at once.
void TEmptyEdit::SetEmptyText(const std::string& v) {
    emptyText_ = v;
    ShowHintText();
}

void TEmptyEdit::SetTextHint(const std::string& v) {
    textHint_ = v;
    ShowHintText();
}

void TEmptyEdit::ShowHintText() {
    // EmptyText wins whenever it is non-empty; otherwise TextHint shows. Both are drawn in
    // kHintTextColor.
    EditSetPlaceholder(*this, emptyText_.empty() ? textHint_ : emptyText_, kHintTextColor);
}

// ---- the rounded edit -----------------------------------------------------------------------

TCurvyEdit::TCurvyEdit(TComponent* owner) : TCurvyControlPanel(owner) {
    // Created with this panel as owner and parent; its own tab stop stays off until the TabStop
    // property sets it.
    edit_ = new TEmptyEdit(this);
    EditSetFrame(*edit_, false);
    // The readouts are narrow (44 pixels for texts such as "-14.0dB"): the text uses the inner
    // edit's whole width, as a borderless edit's did, instead of the toolkit's inner margins.
    EditSetTextMargins(*edit_, -2, -2);
    edit_->SetBounds(0, 5, 100, 18);
    edit_->SetTabStop(false);
    edit_->SetParent(this);
    // During TCurvyPanel's constructor the 200 by 100 size came from that class's code; this call
    // runs TCurvyEdit's own SetBounds and ends at 100 by 24.
    SetBounds(Left(), Top(), 100, kEditHeight);
    // Events are wired and the edit laid out only now that edit_ exists; UpdateLayout returns
    // early without it.
    WireEvents();
    UpdateLayout();
}

// edit_ is nulled after the delete, so the edit_ checks in Resize, UpdateLayout, Text and CanFocus
// do nothing for the rest of the teardown.
TCurvyEdit::~TCurvyEdit() {
    BeginDestroy();
    // The inner edit goes first; the buttons with the panel.
    delete edit_;
    edit_ = nullptr;
}

// Each inner event is raised again with the TCurvyEdit as sender. The outer handler is read when
// the event fires, so handlers assigned later still run and unset ones are skipped. Keys are
// passed by reference, so a handler's change to a key reaches the inner edit.
void TCurvyEdit::WireEvents() {
    TEmptyEdit* e = edit_;
    e->OnChange = [this](TObject*) {
        if (OnChange) OnChange(this);
    };
    e->OnClick = [this](TObject*) {
        if (OnClick) OnClick(this);
    };
    e->OnDblClick = [this](TObject*) {
        if (OnDblClick) OnDblClick(this);
    };
    e->OnEnter = [this](TObject*) {
        if (OnEnter) OnEnter(this);
    };
    e->OnExit = [this](TObject*) {
        if (OnExit) OnExit(this);
    };
    e->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) {
        if (OnKeyDown) OnKeyDown(this, key, shift);
    };
    e->OnKeyUp = [this](TObject*, uint16_t& key, TShiftState shift) {
        if (OnKeyUp) OnKeyUp(this, key, shift);
    };
    e->OnKeyPress = [this](TObject*, char& key) {
        if (OnKeyPress) OnKeyPress(this, key);
    };
    e->OnMouseEnter = [this](TObject*) {
        if (OnMouseEnter) OnMouseEnter(this);
    };
    e->OnMouseLeave = [this](TObject*) {
        if (OnMouseLeave) OnMouseLeave(this);
    };
    e->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        if (OnMouseDown) OnMouseDown(this, b, s, x, y);
    };
    e->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        if (OnMouseUp) OnMouseUp(this, b, s, x, y);
    };
    e->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) {
        if (OnMouseMove) OnMouseMove(this, s, x, y);
    };
}

// The height argument is ignored: SetBounds(10, 10, 120, 50) gives 120 by 24.
void TCurvyEdit::SetBounds(int left, int top, int width, int) {
    TCurvyControlPanel::SetBounds(left, top, width, kEditHeight);
}

void TCurvyEdit::Resize() {
    TCurvyControlPanel::Resize();
    // Without the edit, during construction or teardown, only the base resize runs.
    if (edit_) UpdateLayout();
}

// The edit fills the face between the inside bands, with one rounding of margin on each side.
// Example: Width 100, Rounding 8 and no buttons (RightControlSize 2) give left 8 and width 100 -
// 16 - 2 = 82.
void TCurvyEdit::UpdateLayout() {
    if (!edit_) return;
    const TCurvyControls* c = Controls();
    const int left = c->LeftSize() + Rounding() + c->LeftControlSize();
    const int width = Width() - 2 * Rounding() - c->RightSize() - c->RightControlSize() -
                      c->LeftSize() - c->LeftControlSize();
    edit_->SetBounds(left, 5, width, 18);
}

std::string TCurvyEdit::Text() const { return edit_ ? edit_->Text() : std::string(); }

void TCurvyEdit::SetText(const std::string& s) {
    // The inner edit reports the change (with the readout as Sender) only when the text differs.
    if (!edit_ || edit_->Text() == s) return;
    PaintAloneUntilPainted();  // the panel's kept face is all that lies under the new text
    edit_->SetText(s);
}

bool TCurvyEdit::Enabled() const { return edit_->Enabled(); }
void TCurvyEdit::SetEnabled(bool v) { edit_->SetEnabled(v); }
bool TCurvyEdit::CanFocus() const { return edit_ && edit_->CanFocus(); }
void TCurvyEdit::SetFocus() { edit_->SetFocus(); }

// alignment_ keeps the enum for the getter; the edit helper receives 2 for centre, 1 for right and
// 0 for anything else.
void TCurvyEdit::SetAlignment(TAlignment a) {
    alignment_ = a;
    EditSetAlignment(*edit_, a == taCenter ? 2 : a == taRightJustify ? 1 : 0);
}
bool TCurvyEdit::AutoSelect() const { return edit_->AutoSelect(); }
void TCurvyEdit::SetAutoSelect(bool v) { edit_->SetAutoSelect(v); }
TEditCharCase TCurvyEdit::CharCase() const { return edit_->CharCase(); }
void TCurvyEdit::SetCharCase(TEditCharCase c) { edit_->SetCharCase(c); }
const std::string& TCurvyEdit::EmptyText() const { return edit_->EmptyText(); }
void TCurvyEdit::SetEmptyText(const std::string& v) { edit_->SetEmptyText(v); }
TImeMode TCurvyEdit::ImeMode() const { return edit_->ImeMode(); }
void TCurvyEdit::SetImeMode(TImeMode m) { edit_->SetImeMode(m); }
int TCurvyEdit::MaxLength() const { return edit_->MaxLength(); }
void TCurvyEdit::SetMaxLength(int n) { edit_->SetMaxLength(n); }
bool TCurvyEdit::NumbersOnly() const { return edit_->NumbersOnly(); }
void TCurvyEdit::SetNumbersOnly(bool v) { edit_->SetNumbersOnly(v); }
char TCurvyEdit::PasswordChar() const { return edit_->PasswordChar(); }
void TCurvyEdit::SetPasswordChar(char c) { edit_->SetPasswordChar(c); }
bool TCurvyEdit::ReadOnly() const { return edit_->ReadOnly(); }
void TCurvyEdit::SetReadOnly(bool v) { edit_->SetReadOnly(v); }
int TCurvyEdit::EditTabOrder() const { return edit_->TabOrder(); }
void TCurvyEdit::SetEditTabOrder(int order) { edit_->SetTabOrder(order); }
bool TCurvyEdit::EditTabStop() const { return edit_->TabStop(); }
void TCurvyEdit::SetEditTabStop(bool v) { edit_->SetTabStop(v); }
const std::string& TCurvyEdit::TextHint() const { return edit_->TextHint(); }
void TCurvyEdit::SetTextHint(const std::string& v) { edit_->SetTextHint(v); }
TPopupMenu* TCurvyEdit::EditPopupMenu() const { return edit_->PopupMenu(); }
void TCurvyEdit::SetEditPopupMenu(TPopupMenu* m) { edit_->SetPopupMenu(m); }

// Keeps the inner edit's background equal to the panel colour; skipped while no edit exists.
void TCurvyEdit::ColorChanged() {
    TCurvyControlPanel::ColorChanged();
    if (edit_) edit_->SetColor(Color());
}

void TCurvyEdit::FontChanged() {
    TCurvyControlPanel::FontChanged();
    if (edit_) edit_->SetFont(*Font());
}

const TClassInfo& TCurvyEdit::StaticClassInfo() {
    static const TClassInfo info = [] {
        using T = TCurvyEdit;
        // PopupMenu maps to the inner edit's menu, not the panel's, and Images to the buttons'
        // list; a component of the wrong class casts to null and clears the link. TabOrder and
        // TabStop act on the inner edit, which is the control that takes focus.
        return TClassBuilder<T>("TCurvyEdit")
            .Inherit<TCurvyControlPanel>(TCurvyControlPanel::StaticClassInfo())
            .Creatable()
            .Enum("Alignment", &T::Alignment, &T::SetAlignment, AlignmentNames(), taLeftJustify)
            .Bool("AutoSelect", &T::AutoSelect, &T::SetAutoSelect, true)
            .Enum("CharCase", &T::CharCase, &T::SetCharCase, CharCaseNames(), ecNormal)
            .Str("EmptyText", &T::EmptyText, &T::SetEmptyText)
            .Bool("Enabled", &T::Enabled, &T::SetEnabled, true)
            .Bool("HideSelection", &T::HideSelection, &T::SetHideSelection, true)
            .Enum("ImeMode", &T::ImeMode, &T::SetImeMode, ImeModeNames(), imDontCare)
            .Int("MaxLength", &T::MaxLength, &T::SetMaxLength, 0)
            .Bool("NumbersOnly", &T::NumbersOnly, &T::SetNumbersOnly, false)
            .Bool("OEMConvert", &T::OEMConvert, &T::SetOEMConvert, false)
            .Int("PasswordChar", &T::PasswordChar, &T::SetPasswordChar, 0)
            .Reference(
                "PopupMenu", [](T& t) -> TComponent* { return t.EditPopupMenu(); },
                [](T& t, TComponent* c) { t.SetEditPopupMenu(dynamic_cast<TPopupMenu*>(c)); },
                TPopupMenu::StaticClassInfo())
            .Bool("ReadOnly", &T::ReadOnly, &T::SetReadOnly, false)
            .Reference(
                "Images", [](T& t) -> TComponent* { return t.Images(); },
                [](T& t, TComponent* c) { t.SetImages(dynamic_cast<TCustomImageList*>(c)); },
                TCustomImageList::StaticClassInfo())
            .Int("TabOrder", &T::EditTabOrder, &T::SetEditTabOrder)
            .Bool("TabStop", &T::EditTabStop, &T::SetEditTabStop)
            .Str("Text", &T::Text, &T::SetText)
            .Str("TextHint", &T::TextHint, &T::SetTextHint)
            .Event("OnClick", &T::OnClick)
            .Event("OnChange", &T::OnChange)
            .Event("OnDblClick", &T::OnDblClick)
            .Event("OnEnter", &T::OnEnter)
            .Event("OnExit", &T::OnExit)
            .Event("OnKeyDown", &T::OnKeyDown)
            .Event("OnKeyPress", &T::OnKeyPress)
            .Event("OnKeyUp", &T::OnKeyUp)
            .Event("OnMouseDown", &T::OnMouseDown)
            .Event("OnMouseMove", &T::OnMouseMove)
            .Event("OnMouseUp", &T::OnMouseUp)
            .Event("OnMouseEnter", &T::OnMouseEnter)
            .Event("OnMouseLeave", &T::OnMouseLeave)
            .EventFn<TControlClickEvent>(
                "OnControlClick", [](T& t, const TControlClickEvent& e) { t.OnControlClick = e; })
            .Build();
    }();
    return info;
}
const TClassInfo& TCurvyEdit::ClassInfo() const { return StaticClassInfo(); }

// The static flag makes every later call return at once; the three classes are registered base
// first.
void RegisterCurvyControls() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TCurvyPanel::StaticClassInfo());
    RegisterClass(TCurvyControlPanel::StaticClassInfo());
    RegisterClass(TCurvyEdit::StaticClassInfo());
}
