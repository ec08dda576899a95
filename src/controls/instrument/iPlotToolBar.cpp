/*
 * Builds the toolbar's buttons once, in display order, and binds each button's click to a member
 * action; spacers are buttons of spacer style that only take up width. Every action runs through
 * RunAction, which lets the plot cancel it, runs it on the plot, and then announces it. Each paint
 * lays the visible buttons out from left to right, after UpdateSpacersAndTracking hides the
 * spacers of empty groups and enables resume and pause from the axes' tracking states. Pictures
 * load on first paint into an image list owned by the toolbar and shared by all buttons. The
 * plot-side event functions stay silent while the plot is loading.
 */
#include "controls/instrument/iPlotToolBar.h"

#include <cmath>
#include <cstdio>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"

namespace {
// The pictures' key colour: teal pixels are not drawn.
constexpr TColor kPictureKey = 0x808000;
constexpr TColor kPressedFace = 0xEFEFEF;
constexpr int kSpacerWidth = 10;
constexpr int kEdge = 3;

// The toolbar's width is a button plus kEdge on each side: 22 + 2*3 = 28 for small buttons and 30
// + 2*3 = 36 for large ones, as GetRequiredWidth returns.
int ButtonSize(bool small) { return small ? 22 : 30; }
int PictureSize(bool small) { return small ? 16 : 24; }
// For example, the name "SMALLZOOM" gives ":/artwork/plot/SMALLZOOM.bmp".
std::string PicturePath(const std::string& name) { return ":/artwork/plot/" + name + ".bmp"; }
}  // namespace

// ---- buttons ----

TiPlotToolBarButton::TiPlotToolBarButton(TiPlotComponent* owner, TiPlotToolBar* toolBar,
                                         TiPlotToolBarButtonStyle style)
    : TiPlotButton(owner, style == iptbbsButton
                              ? TNotifyEvent([toolBar](TObject*) { toolBar->DoChange(); })
                              : TNotifyEvent()),
      toolBar_(toolBar),
      style_(style) {}

// Runs only while the index is -1. A loaded picture has an index of 0 or more, and -2 marks a
// failed load, so a missing picture is not retried on every paint. Only EInvalidGraphic is caught;
// any other exception passes to the caller.
void TiPlotToolBarButton::LoadImage() {
    if (imageIndex_ != -1 || imageName_.empty() || !imageList_) return;
    TBitmap picture;
    try {
        picture.LoadFromFile(PicturePath(imageName_));
    } catch (const EInvalidGraphic& e) {
        // A picture the program lacks leaves the button blank rather than stopping the paint.
        std::fprintf(stderr, "toolbar picture %s: %s\n", imageName_.c_str(), e.what());
        imageIndex_ = -2;
        return;
    }
    picture.SetTransparentMode(tmFixed);
    picture.SetTransparentColor(kPictureKey);
    picture.SetTransparent(true);
    imageIndex_ = imageList_->Add(picture);
}

namespace {
// Draws a one-pixel frame inside r: the left and top edges in the first colour, the right and
// bottom edges in the second. Right - 1 and Bottom - 1 keep the last pixel inside the rectangle.
void DrawEdgeLines(TCanvas* canvas, const TRect& r, TColor topLeft, TColor bottomRight) {
    const int l = r.Left, t = r.Top, rt = r.Right - 1, b = r.Bottom - 1;
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(topLeft);
    canvas->MoveTo(l, b);
    canvas->LineTo(l, t);
    canvas->LineTo(rt, t);
    canvas->Pen()->SetColor(bottomRight);
    canvas->LineTo(rt, b);
    canvas->LineTo(l, b);
}
}  // namespace

void TiPlotToolBarButton::Draw(TCanvas* canvas, TColor) {
    if (style_ == iptbbsSpacer) return;
    LoadImage();
    const TRect r = DrawRect();
    const int size = imageList_ ? imageList_->Width() : 0;
    // Centres the picture. For a 30-wide button with 24-pixel pictures, x = Left + 15 - 12 = Left
    // + 3.
    int x = r.Left + Width() / 2 - size / 2;
    int y = r.Top + Height() / 2 - size / 2;
    // A button counts as pressed while the mouse holds it or while it is latched down.
    const bool pressed = MouseDown() || Down();
    canvas->Brush()->SetStyle(bsSolid);
    // Flat buttons have no frame at rest. A pressed button the mouse is not over gets the grey
    // fill. Edges show only on enabled buttons: sunken (shadow at top left) when pressed, raised
    // while hovered. A pressed picture shifts one pixel down and right.
    if (flat_) {
        if (pressed && !mouseOver_) {
            canvas->Brush()->SetColor(kPressedFace);
            canvas->FillRect(r);
        }
        if (Enabled()) {
            if (pressed) {
                DrawEdgeLines(canvas, r, clBtnShadow, clBtnHighlight);
                ++x;
                ++y;
            } else if (mouseOver_) {
                DrawEdgeLines(canvas, r, clBtnHighlight, clBtnShadow);
            }
        }
    } else if (pressed) {
        canvas->Brush()->SetColor(kPressedFace);
        canvas->FillRect(r);
        DrawBevelFrame(canvas, r, 0);
        ++x;
        ++y;
    } else {
        DrawBevelFrame(canvas, r, 1);
    }
    // A negative index draws no picture: -1 when there is no name or list, -2 after a failed load.
    if (imageList_ && imageIndex_ >= 0) imageList_->Draw(canvas, x, y, imageIndex_, Enabled());
}

// Only flat buttons repaint when the mouse enters, because only flat drawing reads mouseOver_.
// Leaving repaints either style.
void TiPlotToolBarButton::MarkMouseOver() {
    if (mouseOver_) return;
    mouseOver_ = true;
    if (flat_) DoInvalidate();
}

void TiPlotToolBarButton::DoMouseMove(const TiPlotMouseData&) { MarkMouseOver(); }

void TiPlotToolBarButton::DoMouseNotOver() {
    if (!mouseOver_) return;
    mouseOver_ = false;
    DoInvalidate();
}

// Hover is marked before the spacer check, so spacers track the mouse too, but they never fill a
// hint. The hint box sits 3 pixels below the button, and its size is the text's size in the hints
// font plus 4. The plot's event may still rewrite the text after the size is set.
void TiPlotToolBarButton::DoMouseHint(const TiPlotMouseData&, TiHintData& hint) {
    MarkMouseOver();
    if (style_ == iptbbsSpacer || !Owner()) return;
    hint.Text = TranslateString(hint_);
    TCanvas* canvas = Owner()->MeasureCanvas();
    canvas->Font()->Assign(*Owner()->HintsFont());
    hint.Left = Left();
    hint.Top = Bottom() + 3;
    hint.Width = canvas->TextWidth(hint.Text) + 4;
    hint.Height = canvas->TextHeight(hint.Text) + 4;
    Owner()->DoToolBarCustomizeHint(toolBar_, hint.Text);
}

// ---- the toolbar ----

TiPlotToolBar::TiPlotToolBar(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                             TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, onChange, onInsert, onRemove, onRename) {
    SetHorizontal(true);
    imageList_ = std::make_unique<TCustomImageList>();
    // 24×24 matches the large pictures, which smallButtons_ starts with.
    imageList_->SetSize(24, 24);
    using B = TiPlotToolBar;
    resume_ = AddButton(iptbbtResume, "Resume All (Tracking)", "AUTO", 0, &B::DoButtonClickResume);
    pause_ = AddButton(iptbbtPause, "Pause All (Tracking)", "PAUSE", 0, &B::DoButtonClickPause);
    resumePauseSpacer_ = AddSpacer();
    // The scroll-mode and zoom-mode buttons share group 2, so a group click on one raises the
    // other through GroupRelease. Select and zoom box share -1, and cursor alone has -2.
    scrollMode_ = AddButton(iptbbtScrollAxesMode, "Scroll (Axes)", "SCROLL", 2,
                            &B::DoButtonClickScrollAxesMode);
    zoomMode_ =
        AddButton(iptbbtZoomAxesMode, "Zoom (Axes)", "ZOOM", 2, &B::DoButtonClickZoomAxesMode);
    axesModeSpacer_ = AddSpacer();
    zoomOut_ =
        AddButton(iptbbtZoomOut, "Zoom Out All Axes", "ZOOMOUT", 0, &B::DoButtonClickZoomOut);
    zoomIn_ = AddButton(iptbbtZoomIn, "Zoom In All Axes", "ZOOMIN", 0, &B::DoButtonClickZoomIn);
    zoomSpacer_ = AddSpacer();
    select_ = AddButton(iptbbtSelect, "Select", "SELECT", -1, &B::DoButtonClickSelect);
    zoomBox_ = AddButton(iptbbtZoomBox, "Zoom Box", "SCROLLBOX", -1, &B::DoButtonClickZoomBox);
    cursor_ = AddButton(iptbbtCursor, "Cursor", "CURSOR", -2, &B::DoButtonClickCursor);
    zoomBoxCursorSpacer_ = AddSpacer();
    edit_ = AddButton(iptbbtEdit, "Properties", "PROPERTIES", 0, &B::DoButtonClickEdit);
    editSpacer_ = AddSpacer();
    copy_ = AddButton(iptbbtCopy, "Copy to Clipboard", "COPY", 0, &B::DoButtonClickCopy);
    save_ = AddButton(iptbbtSave, "Save to File", "SAVE", 0, &B::DoButtonClickSave);
    print_ = AddButton(iptbbtPrint, "Print", "PRINTER", 0, &B::DoButtonClickPrint);
    preview_ = AddButton(iptbbtPreview, "Preview", "PREVIEW", 0, &B::DoButtonClickPreview);
    // Scroll is the starting axes mode. Select and preview start hidden, matching their published
    // defaults of false.
    scrollMode_->SetDown(true);
    select_->SetVisible(false);
    preview_->SetVisible(false);

    // Each data cursor's visibility follows the cursor button's down state. Putting the button
    // down also stops tracking on every axis and user-selects the first data cursor, if there is
    // one.
    cursor_->OnDownChange = [this](TObject*) {
        TiPlotComponent* plot = Owner();
        const bool down = cursor_->Down();
        for (int i = 0; i < plot->DataCursorCount(); ++i) plot->GetDataCursor(i)->SetVisible(down);
        if (!down) return;
        plot->DisableAllTracking();
        if (plot->DataCursorCount() > 0) plot->GetDataCursor(0)->SetUserSelected(true);
    };
    // Putting select down stops tracking. The plot's select mode follows the button both on and
    // off.
    select_->OnDownChange = [this](TObject*) {
        const bool down = select_->Down();
        if (down) Owner()->DisableAllTracking();
        Owner()->SetSelectMode(down);
    };
}

// Members are destroyed in reverse declaration order, which would remove imageList_ before
// buttons_. The explicit clear destroys the buttons first.
TiPlotToolBar::~TiPlotToolBar() {
    AnnounceRemove();
    // The buttons go before the picture list they draw from.
    buttons_.clear();
}

TiPlotToolBarButton* TiPlotToolBar::AddButton(TiPlotToolBarButtonType type, const std::string& hint,
                                              const std::string& image, int group,
                                              void (TiPlotToolBar::*action)()) {
    // The button's own constructor adds a notify that calls the toolbar's DoChange.
    auto b = std::make_unique<TiPlotToolBarButton>(Owner(), this, iptbbsButton);
    b->SetButtonType(type);
    b->SetHint(hint);
    b->SetImageName(image);
    b->SetImageList(imageList_.get());
    b->SetGroupIndex(group);
    // The click runs the given member action. A group click raises the rest of the group, and an
    // invalidate repaints the whole toolbar at once. The returned pointer stays valid while
    // buttons_ owns the object.
    b->OnClick = [this, action](TObject*) { (this->*action)(); };
    b->OnGroupClick = [this](TObject* s) { GroupRelease(static_cast<TiPlotToolBarButton*>(s)); };
    b->OnInvalidate = [this](TObject*) { DoInvalidateNow(); };
    buttons_.push_back(std::move(b));
    return buttons_.back().get();
}

// A spacer gets no click, group, hint or picture wiring.
TiPlotToolBarButton* TiPlotToolBar::AddSpacer() {
    buttons_.push_back(std::make_unique<TiPlotToolBarButton>(Owner(), this, iptbbsSpacer));
    return buttons_.back().get();
}

// A linear search that skips spacers. It returns null if no button has the type; the constructor
// adds each type once.
TiPlotToolBarButton* TiPlotToolBar::Button(TiPlotToolBarButtonType type) const {
    for (const auto& b : buttons_)
        if (b->Style() == iptbbsButton && b->ButtonType() == type) return b.get();
    return nullptr;
}

// Raises every other entry whose group index equals the sender's, spacers included.
void TiPlotToolBar::GroupRelease(TiPlotToolBarButton* sender) {
    for (const auto& b : buttons_)
        if (b.get() != sender && b->GroupIndex() == sender->GroupIndex()) b->SetDown(false);
}

// ---- published ----

void TiPlotToolBar::SetShowAxesModeButtons(bool v) {
    // Both mode buttons hide or show together; the getter reads only scrollMode_.
    scrollMode_->SetVisible(v);
    zoomMode_->SetVisible(v);
    DoChange();
}

void TiPlotToolBar::SetShowZoomInOutButtons(bool v) {
    zoomIn_->SetVisible(v);
    zoomOut_->SetVisible(v);
    DoChange();
}

void TiPlotToolBar::SetZoomInOutFactor(double v) {
    // !(v >= 1) catches NaN as well as values below 1, and +inf is caught separately. For example,
    // 0.5, NaN and inf all become 1.
    if (!(v >= 1) || std::isinf(v)) v = 1;
    if (v == zoomInOutFactor_) return;
    zoomInOutFactor_ = v;
    DoChange();
}

void TiPlotToolBar::SetFlatButtons(bool v) {
    if (v == flatButtons_) return;
    flatButtons_ = v;
    for (const auto& b : buttons_) b->SetFlat(v);
    DoChange();
}

void TiPlotToolBar::SetSmallButtons(bool v) {
    if (v == smallButtons_) return;
    smallButtons_ = v;
    for (const auto& b : buttons_) {
        if (b->Style() == iptbbsSpacer) continue;
        std::string name = b->ImageName();
        // The equality check above keeps repeated calls from adding "SMALL" twice. For example,
        // "ZOOM" becomes "SMALLZOOM" and back again; rfind(..., 0) == 0 tests for the prefix.
        if (v)
            name = "SMALL" + name;
        else if (name.rfind("SMALL", 0) == 0)
            name.erase(0, 5);
        b->SetImageName(name);
        // Resetting to -1, and clearing and resizing the list, makes the next paint reload every
        // picture at the new size, including ones marked -2.
        b->SetImageIndex(-1);
    }
    imageList_->Clear();
    imageList_->SetSize(PictureSize(v), PictureSize(v));
    DoChange();
}

// ---- actions ----

template <class F>
void TiPlotToolBar::RunAction(TiPlotToolBarButtonType type, F action, bool announceAfter) {
    // cancel starts false and only the before handler can set it. Edit passes announceAfter false,
    // so it has no after event.
    TiPlotComponent* plot = Owner();
    bool cancel = false;
    plot->DoBeforeToolBarButtonClick(this, type, cancel);
    if (cancel) return;
    action(*plot);
    if (announceAfter) plot->DoToolBarButtonClick(this, type);
}

namespace {
template <class F>
void ForEachAxis(TiPlotComponent& plot, F f) {
    // X axes come first, then Y axes.
    for (int i = 0; i < plot.XAxisCount(); ++i) f(*plot.GetXAxis(i));
    for (int i = 0; i < plot.YAxisCount(); ++i) f(*plot.GetYAxis(i));
}
}  // namespace

void TiPlotToolBar::DoButtonClickResume() {
    // Turns off the cursor and select modes through their own click actions, each with its own
    // before and after events. It then clears user selections and turns tracking on for every
    // axis.
    RunAction(iptbbtResume, [this](TiPlotComponent& plot) {
        if (CursorActive()) DoButtonClickCursor();
        if (SelectActive()) DoButtonClickSelect();
        plot.Master().ClearAllUserSelections();
        plot.EnableAllTracking();
    });
}

void TiPlotToolBar::DoButtonClickPause() {
    RunAction(iptbbtPause, [](TiPlotComponent& plot) { plot.DisableAllTracking(); });
}

void TiPlotToolBar::DoButtonClickScrollAxesMode() {
    RunAction(iptbbtScrollAxesMode, [this](TiPlotComponent& plot) {
        scrollMode_->SetDown(true);
        zoomMode_->SetDown(false);
        ForEachAxis(plot, [](TiPlotAxis& a) { a.SetMode(ipamScroll); });
    });
}

void TiPlotToolBar::DoButtonClickZoomAxesMode() {
    RunAction(iptbbtZoomAxesMode, [this](TiPlotComponent& plot) {
        zoomMode_->SetDown(true);
        scrollMode_->SetDown(false);
        ForEachAxis(plot, [](TiPlotAxis& a) { a.SetMode(ipamZoom); });
    });
}

void TiPlotToolBar::DoButtonClickZoomOut() {
    RunAction(iptbbtZoomOut, [this](TiPlotComponent& plot) {
        // Pauses tracking first through the pause action, events included. Linear axes zoom by the
        // factor, and other scale types pass 1.
        DoButtonClickPause();
        ForEachAxis(plot, [this](TiPlotAxis& a) {
            a.Zoom(a.ScaleType() == ipstLinear ? zoomInOutFactor_ : 1);
        });
    });
}

void TiPlotToolBar::DoButtonClickZoomIn() {
    RunAction(iptbbtZoomIn, [this](TiPlotComponent& plot) {
        DoButtonClickPause();
        ForEachAxis(plot, [this](TiPlotAxis& a) {
            // With a factor of 2, linear axes get Zoom(0.5); other scale types pass -1.
            a.Zoom(a.ScaleType() == ipstLinear ? 1 / zoomInOutFactor_ : -1);
        });
    });
}

void TiPlotToolBar::DoButtonClickSelect() {
    RunAction(iptbbtSelect, [this](TiPlotComponent&) {
        // Select and zoom box exclude each other: each toggles itself and raises the other.
        select_->SetDown(!select_->Down());
        zoomBox_->SetDown(false);
    });
}

void TiPlotToolBar::DoButtonClickZoomBox() {
    RunAction(iptbbtZoomBox, [this](TiPlotComponent&) {
        select_->SetDown(false);
        zoomBox_->SetDown(!zoomBox_->Down());
    });
}

void TiPlotToolBar::DoButtonClickCursor() {
    // Only toggles; the data-cursor reactions live in cursor_'s OnDownChange.
    RunAction(iptbbtCursor, [this](TiPlotComponent&) { cursor_->SetDown(!cursor_->Down()); });
}

// Opens the plot's run-time editor, modal or stay-on-top as the plot says.
void TiPlotToolBar::DoButtonClickEdit() {
    RunAction(
        iptbbtEdit, [](TiPlotComponent& plot) { plot.EditProperties(); }, false);
}
void TiPlotToolBar::DoButtonClickCopy() {
    RunAction(iptbbtCopy, [](TiPlotComponent& plot) { plot.CopyToClipBoard(); });
}
void TiPlotToolBar::DoButtonClickSave() {
    RunAction(iptbbtSave, [](TiPlotComponent& plot) { plot.Save(); });
}
void TiPlotToolBar::DoButtonClickPrint() {
    RunAction(iptbbtPrint, [](TiPlotComponent& plot) { plot.PrintChart(); });
}
void TiPlotToolBar::DoButtonClickPreview() {
    RunAction(iptbbtPreview, [](TiPlotComponent& plot) { plot.PreviewChart(); });
}

// ---- layout and paint ----

int TiPlotToolBar::GetRequiredWidth(TCanvas*) { return smallButtons_ ? 28 : 36; }

void TiPlotToolBar::UpdateSpacersAndTracking() {
    // A spacer shows only when a button of its group is visible; hiding both zoom in and zoom out
    // hides zoomSpacer_.
    resumePauseSpacer_->SetVisible(resume_->Visible() || pause_->Visible());
    axesModeSpacer_->SetVisible(scrollMode_->Visible() || zoomMode_->Visible());
    zoomSpacer_->SetVisible(zoomIn_->Visible() || zoomOut_->Visible());
    zoomBoxCursorSpacer_->SetVisible(zoomBox_->Visible() || cursor_->Visible());
    editSpacer_->SetVisible(edit_->Visible());
    bool anyOff = false, anyOn = false;
    ForEachAxis(*Owner(), [&](TiPlotAxis& a) {
        anyOn |= a.TrackingEnabled();
        anyOff |= !a.TrackingEnabled();
    });
    // Resume is enabled when any axis has tracking off, and pause when any axis has it on. With no
    // axes, both are disabled.
    resume_->SetEnabled(anyOff);
    pause_->SetEnabled(anyOn);
}

void TiPlotToolBar::Draw(TCanvas* canvas, TColor) {
    if (!Visible()) return;
    UpdateSpacersAndTracking();
    TRect strip = DrawRect();
    // Widens the filled strip by one pixel on the right.
    strip.Right += 1;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(strip);
    if (!flatBorder_) DrawBevelFrame(canvas, strip, 1);
    const int size = ButtonSize(smallButtons_);
    int x = DrawRect().Left + kEdge;
    const int top = DrawRect().Top + kEdge;
    // Button rectangles are set here on each paint, so hit testing uses the last painted layout.
    // For small buttons: resume at Left+3..Left+25, pause from Left+25, then a 10-pixel spacer.
    for (const auto& b : buttons_) {
        if (!b->Visible()) continue;
        const int w = b->Style() == iptbbsSpacer ? kSpacerWidth : size;
        b->SetDrawRect(Rect(x, top, x + w, top + size));
        x += w;
        b->Draw(canvas, clBtnFace);
    }
}

TiPlotObject* TiPlotToolBar::GetMouseObject(int x, int y) {
    // A visible, non-spacer button under the point takes priority over the base result.
    TiPlotObject* self = TiPlotLayoutObject::GetMouseObject(x, y);
    for (const auto& b : buttons_)
        if (b->Visible() && b->Style() == iptbbsButton && b->HitTest(x, y)) return b.get();
    return self;
}

void TiPlotToolBar::AddMenuItems(TPopupMenu* popupMenu) {
    TiPlotLayoutObject::AddMenuItems(popupMenu);
    AddEditMenuItem(popupMenu);
}

void TiPlotToolBar::NotificationSetFocus(TiPlotObject* sender) {
    // The toolbar drops its own user selection when another object becomes selected.
    if (sender != this && sender->UserSelected()) SetUserSelected(false);
}

// ---- the plot's side ----

void TiPlotComponent::EnableAllTracking() {
    // Turns tracking on for every X axis, then every Y axis.
    for (int i = 0; i < XAxisCount(); ++i) GetXAxis(i)->SetTrackingEnabled(true);
    for (int i = 0; i < YAxisCount(); ++i) GetYAxis(i)->SetTrackingEnabled(true);
}

void TiPlotComponent::DoBeforeToolBarButtonClick(TiPlotToolBar* toolBar,
                                                 TiPlotToolBarButtonType type, bool& cancel) {
    // The handler is skipped when none is set or while the plot is loading. The toolbar is
    // identified by its index in the master's toolbar manager.
    if (!OnBeforeToolBarButtonClick || IsLoading()) return;
    OnBeforeToolBarButtonClick(this, master_->ToolBarManager().IndexOf(toolBar), type, cancel);
}

void TiPlotComponent::DoToolBarCustomizeHint(TiPlotToolBar* toolBar, std::string& text) {
    if (!OnToolBarCustomizeHint || IsLoading()) return;
    OnToolBarCustomizeHint(this, master_->ToolBarManager().IndexOf(toolBar), text);
}

void TiPlotComponent::DoToolBarButtonClick(TiPlotToolBar* toolBar, TiPlotToolBarButtonType type) {
    if (!OnToolBarButtonClick || IsLoading()) return;
    OnToolBarButtonClick(this, master_->ToolBarManager().IndexOf(toolBar), type);
}

const TClassInfo& TiPlotToolBar::StaticClassInfo() {
    using B = TiPlotToolBar;
    // Built once on first call. Its defaults match the visibility the constructor gives each
    // button; ZoomInOutFactor is listed without a default.
    static const TClassInfo info =
        TClassBuilder<B>("TiPlotToolBar")
            .Inherit<TiPlotLayoutObject>(TiPlotLayoutObject::StaticClassInfo())
            .Bool("ShowResumeButton", &B::ShowResumeButton, &B::SetShowResumeButton, true)
            .Bool("ShowPauseButton", &B::ShowPauseButton, &B::SetShowPauseButton, true)
            .Bool("ShowAxesModeButtons", &B::ShowAxesModeButtons, &B::SetShowAxesModeButtons, true)
            .Bool("ShowZoomInOutButtons", &B::ShowZoomInOutButtons, &B::SetShowZoomInOutButtons,
                  true)
            .Bool("ShowSelectButton", &B::ShowSelectButton, &B::SetShowSelectButton, false)
            .Bool("ShowZoomBoxButton", &B::ShowZoomBoxButton, &B::SetShowZoomBoxButton, true)
            .Bool("ShowCursorButton", &B::ShowCursorButton, &B::SetShowCursorButton, true)
            .Bool("ShowEditButton", &B::ShowEditButton, &B::SetShowEditButton, true)
            .Bool("ShowCopyButton", &B::ShowCopyButton, &B::SetShowCopyButton, true)
            .Bool("ShowSaveButton", &B::ShowSaveButton, &B::SetShowSaveButton, true)
            .Bool("ShowPrintButton", &B::ShowPrintButton, &B::SetShowPrintButton, true)
            .Bool("ShowPreviewButton", &B::ShowPreviewButton, &B::SetShowPreviewButton, false)
            .Float("ZoomInOutFactor", &B::ZoomInOutFactor, &B::SetZoomInOutFactor)
            .Bool("FlatBorder", &B::FlatBorder, &B::SetFlatBorder, false)
            .Bool("FlatButtons", &B::FlatButtons, &B::SetFlatButtons, false)
            .Bool("SmallButtons", &B::SmallButtons, &B::SetSmallButtons, false)
            .Build();
    return info;
}
const TClassInfo& TiPlotToolBar::ClassInfo() const { return StaticClassInfo(); }
