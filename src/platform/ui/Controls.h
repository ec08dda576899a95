#pragma once
// Controls: the visible components. Each windowed control holds a private toolkit widget; a
// graphic control has none and is painted on its parent's surface, below every windowed
// sibling. Nothing here needs toolkit headers.
//
// Rules the program relies on:
// - Enabled belongs to each control and stops only user input; a disabled container does not
//   grey or disable its children's own state.
// - User handlers run before the control reacts: OnKeyDown may cancel a key by setting it to 0;
//   a press runs OnMouseDown, a release runs Click and then OnMouseUp.
// - SetFocus runs the exit handler of the control that had the focus before it returns.
// - A disabled graphic control lets a click through to whatever lies below it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Messages.h"
#include "platform/core/Types.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/TypInfo.h"

class QWidget;
class QObject;
class QEvent;
class QImage;
class QPainter;
class QRect;
class QRegion;
class TCanvas;
class TSurfaceCache;
class TWinControl;
class TPopupMenu;
class TForm;
class TControlFilter;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = uint8_t;
constexpr TAnchors AnchorBit(TAnchorKind k) { return TAnchors(1u << k); }
constexpr TAnchors kDefaultAnchors = (1u << akLeft) | (1u << akTop);

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = uint16_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                      ssDouble = 64;

enum TMouseActivate { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };

using TCursor = int16_t;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSize = -22, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9,
                  crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14,
                  crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19,
                  crHelp = -20, crHandPoint = -21, crSizeAll = -22;

// Virtual key codes.
constexpr uint16_t VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
                   VK_MENU = 18, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34,
                   VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
                   VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112, VK_ADD = 107, VK_SUBTRACT = 109;

// Control messages, delivered through Perform.
constexpr uint32_t CM_BASE = 0xB000;
constexpr uint32_t CM_ACTIVATE = CM_BASE + 0;
constexpr uint32_t CM_DEACTIVATE = CM_BASE + 1;
constexpr uint32_t CM_ENABLEDCHANGED = CM_BASE + 3;
constexpr uint32_t CM_COLORCHANGED = CM_BASE + 4;
constexpr uint32_t CM_FONTCHANGED = CM_BASE + 5;
constexpr uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr uint32_t CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 18;
constexpr uint32_t CM_VISIBLECHANGED = CM_BASE + 22;
constexpr uint32_t CM_ENTER = CM_BASE + 10;
constexpr uint32_t CM_EXIT = CM_BASE + 11;
constexpr uint32_t CM_MOUSEENTER = CM_BASE + 19;
constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 20;
constexpr uint32_t CM_FOCUSCHANGED = CM_BASE + 7;
constexpr uint32_t CM_DIALOGKEY = CM_BASE + 12;
constexpr uint32_t CM_DIALOGCHAR = CM_BASE + 13;
constexpr uint32_t CM_BUTTONPRESSED = CM_BASE + 24;
constexpr uint32_t CM_CANCELMODE = CM_BASE + 14;
constexpr uint32_t CM_SHOWINGCHANGED = CM_BASE + 21;  // WParam 1: came on screen, 0: left it
constexpr uint32_t CM_SHOWHINTCHANGED = CM_BASE + 29;
constexpr uint32_t CM_PARENTSHOWHINTCHANGED = CM_BASE + 30;
// The system's colours or the display palette changed. A new application palette reaches
// every form as WM_SYSCOLORCHANGE; each windowed control passes CM_SYSCOLORCHANGE on to its
// children, graphic ones included.
constexpr uint32_t CM_SYSCOLORCHANGE = CM_BASE + 33;
constexpr uint32_t WM_SYSCOLORCHANGE = 0x0015;
constexpr uint32_t WM_PALETTECHANGED = 0x0311;
// Asks the control whose hint is about to show for its text: LParam points to a THintInfo.
constexpr uint32_t CM_HINTSHOW = CM_BASE + 48;

// Sent to a control that held the mouse capture when it loses it: LParam is the control that
// took it, or 0 (released, or taken by a menu or another program).
constexpr uint32_t WM_CAPTURECHANGED = 0x0215;

// Control style flags.
constexpr uint32_t csAcceptsControls = 1u << 0;
constexpr uint32_t csCaptureMouse = 1u << 1;
constexpr uint32_t csClickEvents = 1u << 3;
constexpr uint32_t csFramed = 1u << 4;
constexpr uint32_t csSetCaption = 1u << 5;
constexpr uint32_t csOpaque = 1u << 6;
constexpr uint32_t csDoubleClicks = 1u << 7;
constexpr uint32_t csFixedWidth = 1u << 8;
constexpr uint32_t csFixedHeight = 1u << 9;
constexpr uint32_t csNoStdEvents = 1u << 11;
constexpr uint32_t csParentBackground = 1u << 15;

// Control state flags.
constexpr uint32_t csLButtonDown = 1u << 0;
constexpr uint32_t csClicked = 1u << 1;
constexpr uint32_t csFocusing = 1u << 4;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
// Typed characters reach KeyPress/OnKeyPress as char, the program's text being UTF-8: an ASCII
// character is one call, any other character (such as "ö", or Chinese text from an input
// method) one call per UTF-8 byte, lead byte first, much as double-byte characters once came
// one byte at a time. Clearing any byte drops the whole character; a replaced byte changes what
// the control receives, and a character that no longer reads as UTF-8 is dropped. Return,
// Escape and Backspace come as '\r', 27 and '\b'.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TMouseActivateEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                       int HitTest, TMouseActivate& MouseActivate)>;

class TControl : public TComponent {
  public:
    explicit TControl(TComponent* owner = nullptr);
    ~TControl() override;

    // ---- bounds ----
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // A control may refuse or adjust a size (a fixed-height edit); the stored bounds are those
    // it accepted.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    virtual TRect ClientRect() const { return Rect(0, 0, width_, height_); }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    virtual void SetClientWidth(int w);
    virtual void SetClientHeight(int h);
    // The client origin in screen coordinates, and conversions.
    TPoint ClientOrigin() const;
    TPoint ClientToScreen(const TPoint& p) const;
    TPoint ScreenToClient(const TPoint& p) const;
    TPoint ClientToParent(const TPoint& p, const TWinControl* parent = nullptr) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign a);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors a);

    // ---- state ----
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every parent up to a shown form.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);
    // Whether user input reaches the control now: it and all its parents are enabled and its
    // form is not blocked by a modal window.
    bool InputEnabled() const;

    TColor Color() const { return color_; }
    void SetColor(TColor c);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    TFont* Font() { return &font_; }
    const TFont* Font() const { return &font_; }
    void SetFont(const TFont& f) { font_.Assign(f); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);

    // Caption and Text are one string.
    const std::string& Caption() const { return text_; }
    void SetCaption(const std::string& s) { SetText(s); }
    virtual std::string Text() const { return text_; }
    virtual void SetText(const std::string& s);

    // "Short|Long": the tooltip shows the part before the bar.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& s) { hint_ = s; }
    // Whether the hint shows; with ParentShowHint it follows the parent's and setting it ends
    // that.
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool v);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool v);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);
    // The form the control sits on (itself for a form), nullptr when none.
    TForm* GetParentForm() const;

    void BringToFront();
    void SendToBack();

    // ---- painting: what paints at once, and what only asks for a paint ----
    // Invalidate and InvalidateRect only mark the area; the toolkit merges every mark made
    // before the event loop next runs into one paint per frame, however many come in between.
    // Repaint and Update paint before they return, and each call costs a whole paint.
    // - Only invalidate from anything driven by the mouse, the keys or the unit's replies:
    //   track bars, value edits, curve views, meters, LEDs. A drag step sets a track bar, its
    //   value edit and one or two curves; each marks its area and one paint shows them all.
    // - Paint at once only where the screen must show a state before control returns to the
    //   loop: the transfer progress bar, whose setter repaints so each step of a transfer is
    //   seen while the transfer loop runs without yielding.
    // A repaint of one control's rectangle paints only the graphic controls that meet it, and
    // a transparent control takes what lies under it from the surfaces its containers keep
    // (rendered again only where something changed), so a paint's cost follows the area
    // painted, not the number of controls on the window.
    virtual void Invalidate();
    // Repaints only r (client coordinates) on the next paint.
    virtual void InvalidateRect(const TRect& r);
    void Update();
    void Repaint();
    void Refresh() { Repaint(); }

    // Delivers a control message synchronously to the control's message handler.
    LRESULT Perform(uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);

    uint32_t ControlStyle() const { return controlStyle_; }
    void SetControlStyle(uint32_t s) { controlStyle_ = s; }
    uint32_t ControlState() const { return controlState_; }

    // Taking the capture tells the control that held it (WM_CAPTURECHANGED); letting it go tells
    // the control itself.
    bool MouseCapture() const;
    void SetMouseCapture(bool v);

    // Does the control, or a part of it, take part in description nesting.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void Loaded() override;

    // ---- events ----
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseActivateEvent OnMouseActivate;
    TNotifyEvent OnResize;

    // Runs the click as a user's click would (OnClick, then the control's own reaction).
    virtual void Click();

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // ---- input entry points, called by the platform's event routing ----
    void InputMouseDown(TMouseButton button, TShiftState shift, int x, int y, bool dbl);
    void InputMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void InputMouseMove(TShiftState shift, int x, int y);
    // True when a handler marked the wheel handled.
    bool InputMouseWheel(TShiftState shift, int delta, const TPoint& pos);

    // Whether the mouse at (x, y) (control coordinates, inside the bounds) lands on this
    // control. A control that is not there at some of its pixels answers false for them, and
    // presses, moves and hover there go to what lies below it. Asked where the platform picks
    // among a parent's children itself (ControlAtPos: graphic children); a windowed control's
    // own widget is picked by the toolkit by its rectangle.
    virtual bool HitTest(int x, int y) const;

    // True once this control's destruction, or that of a control it lies in, has begun. No
    // event of the control fires from then on.
    bool InTeardown() const;

  protected:
    // The toolkit widget; nullptr for graphic controls. Not for the layers above: the platform
    // reaches another control's widget through WidgetOf, tests through their own accessor.
    QWidget* Widget() const { return widget_; }
    friend QWidget* WidgetOf(const TControl* control);

    // Marks the control as being destroyed and silences the toolkit under its widget, so a
    // selection or text change the toolkit reports while the window comes down (focus leaving
    // a widget that is being hidden or deleted) reaches no handler. The base destructors call
    // it; a control whose own destructor can make the toolkit report something calls it first.
    void BeginDestroy();
    // Blocks the signals of root and of every object beneath it.
    static void SilenceWidgets(QObject* root);

    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual bool DoMouseWheel(TShiftState shift, int delta, const TPoint& pos);
    virtual void Resize();

    // A popup menu the control shows may go away first.
    void Notification(TComponent* component, TOperation operation) override;
    // The control's message handler; unknown messages get the default handling.
    virtual void Dispatch(TMessage& message);
    virtual void DefaultHandler(TMessage& message);

    // Change hooks, reached through Perform.
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void TextChanged();
    virtual void ParentColorChanged();
    virtual void ParentFontChanged();
    virtual void ShowHintChanged() {}
    virtual void MouseEnter();
    virtual void MouseLeave();

    // Paints a graphic control on its parent's surface (through Canvas()).
    virtual void Paint() {}
    // Applies the stored bounds, visibility and look to the widget.
    virtual void UpdateWidgetBounds();
    void UpdateWidgetVisibility();
    virtual void UpdateWidgetFont();
    virtual void UpdateWidgetColor();
    virtual void UpdateWidgetText() {}

    // Windowed controls hand their widget over here once; the control owns it from then on.
    void AttachWidget(QWidget* widget);
    // Routes input and painting of an inner widget (a scroll area's client) to this control.
    void RouteWidget(QWidget* inner);
    // Whether the widget itself shows the disabled look (leaf controls such as a button);
    // containers never do, so their children keep their look.
    virtual bool GreysWhenDisabled() const { return false; }

    uint32_t controlStyle_ = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    uint32_t controlState_ = 0;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

  private:
    friend class TWinControl;
    friend class TControlFilter;
    friend class TForm;
    friend class TSurfaceCache;
    void TakeParentFont();
    void TakeParentColor();
    void SetParentIntern(TWinControl* parent);
    void RememberAnchors();

    QWidget* widget_ = nullptr;
    TControlFilter* filter_ = nullptr;
    TWinControl* parent_ = nullptr;
    TAlign align_ = alNone;
    TAnchors anchors_ = kDefaultAnchors;
    int anchorRight_ = 0, anchorBottom_ = 0;  // distances kept by right/bottom anchors
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    TFont font_;
    bool parentFont_ = true;
    bool syncingFont_ = false;
    std::string text_;
    std::string hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
    bool mouseInside_ = false;
};

// A control without a window: it paints on its parent's surface and takes the parent's mouse
// input where it lies.
class TGraphicControl : public TControl {
  public:
    explicit TGraphicControl(TComponent* owner = nullptr);
    ~TGraphicControl() override;
    // Valid during Paint: the parent's surface, with the origin at the control's top left and
    // drawing clipped to it.
    TCanvas* Canvas() const { return canvas_.get(); }

    void Invalidate() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    friend class TWinControl;
    friend class TSurfaceCache;
    void PaintOn(QPainter& painter);
    std::unique_ptr<TCanvas> canvas_;
};

class TWinControl : public TControl {
  public:
    // A plain container widget unless a subclass brings its own (a line edit, a list).
    explicit TWinControl(TComponent* owner = nullptr, QWidget* widget = nullptr);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    // Children in z-order, bottom first.
    TControl* Controls(int index) const;
    const std::vector<TControl*>& ControlList() const { return controls_; }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(const TControl* control) const;
    // The topmost visible child at p (client coordinates) whose HitTest takes the point;
    // disabled graphic children are looked through unless allowDisabled.
    TControl* ControlAtPos(const TPoint& p, bool allowDisabled = false) const;
    // The innermost control at p (client coordinates): this one, a child, or one inside a
    // windowed child; disabled graphic controls count only with allowDisabled.
    TControl* FindControlAt(const TPoint& p, bool allowDisabled) const;
    // The control whose hint shows with the mouse at p: the control there (disabled ones too),
    // or the nearest parent of it whose ShowHint is on; nullptr when none shows hints.
    TControl* HintControlAt(const TPoint& p) const;
    // The tooltip text at p: the short part of that control's Hint ("" for none), as the
    // control's answer to CM_HINTSHOW leaves it (a control may show a hint of its own parts).
    std::string HintAt(const TPoint& p) const;
    // The mouse cursor at p: an enabled graphic child's own cursor, else this control's (a
    // windowed child answers for itself). crDefault leaves the toolkit's normal arrow.
    TCursor CursorAt(const TPoint& p) const;

    // ---- focus ----
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);
    int TabOrder() const;
    void SetTabOrder(int order);
    // Visible and input-enabled, with every parent up to a shown form.
    virtual bool CanFocus() const;
    bool Focused() const;
    // Moves the focus here. The previous control's exit handler runs before this returns.
    virtual void SetFocus();
    // The windowed children in tab order.
    std::vector<TWinControl*> TabList() const;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // Aligned children and anchors follow a size change.
    void Realign();
    void DisableAlign() { ++alignLock_; }
    void EnableAlign();

    void GetChildren(std::vector<TComponent*>& children, const TComponent* root) const override;
    void Invalidate() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // ---- input entry points, called by the platform's event routing ----
    // Key down: the form's preview, OnKeyDown, then the control's reaction. Returns true when
    // the key was used up (cancelled or consumed by a dialog key).
    bool InputKeyDown(uint16_t& key, TShiftState shift);
    bool InputKeyUp(uint16_t& key, TShiftState shift);
    bool InputKeyPress(char& key);
    // While KeyPress handles one byte of a multi-byte character: the bytes that follow it
    // (empty for an ASCII character and for the last byte), so a control can take the whole
    // character at its lead byte.
    const std::string& KeyPressTail() const { return keyPressTail_; }
    // The widget where children's widgets live and graphic children are painted.
    virtual QWidget* ClientWidget() const;

  protected:
    friend class TForm;
    friend class TControlFilter;
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void DoEnter();
    virtual void DoExit();
    // Whether the control uses the key itself (arrows in a list, Return in a memo), so the form
    // does not treat it as a dialog key.
    virtual bool WantsKey(uint16_t key, TShiftState shift) const;
    virtual void AlignControls(TRect& rect);
    void Dispatch(TMessage& message) override;
    void FontChanged() override;
    void ColorChanged() override;
    void ShowHintChanged() override;
    void UpdateWidgetBounds() override;
    // Paints the control's own surface (background and Paint); graphic children follow.
    virtual void PaintWindow(QPainter& painter);
    // Says whether every paint of the control sets each pixel it covers, whatever lies under it
    // (the parent's surface copied first, then the face). A part of the control invalidated
    // alone (a thumb's move) is then repainted without the containers and siblings under it:
    // they would only be painted over. Whole repaints (the window's first) still paint them,
    // so the containers' own paints keep plain rectangles to clip to. Only a control that keeps
    // the promise in every state it says so in may say it.
    void SetPaintsEveryPixel(bool on);
    // For a control that says so: its next paint, of a part changed without an invalidation of
    // its own (an inner editor's new text), leaves what is under it alone too.
    void PaintAloneUntilPainted();
    // Called from the widget when the toolkit changed its size (a user resizing a window).
    void WidgetResized(int width, int height);
    // Which child receives the mouse inside the client area.
    TControl* captureControl_ = nullptr;
    TControl* hoverControl_ = nullptr;
    std::string keyPressTail_;

  private:
    friend class TControl;
    friend class TGraphicControl;
    friend class TWinWidget;
    friend class TSurfaceCache;
    // Paints the visible graphic children that meet the exposed area; the rest are left alone.
    void PaintGraphicChildren(QPainter& painter, const QRegion& exposed);
    // The client surface changed within r (client coordinates): schedules its paint and drops
    // what the kept surfaces (here and in windowed children over r) hold there.
    void InvalidateClient(const QRect& r);
    // The client surface with its graphic children, kept for transparent children; made on
    // first use.
    std::unique_ptr<TSurfaceCache> surface_;
    // The client area's cursor with the mouse over child (nullptr: over the client itself):
    // graphic children have no window of their own to carry one.
    void ShowCursorOver(TControl* child);
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
    bool paintsEveryPixel_ = false;
    // Why the client widget is to be repainted before its next paint (the paint filter's
    // states): read at every paint, so kept here rather than looked up by name on the widget.
    unsigned char pendingRepaint_ = 0;
    int alignLock_ = 0;
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
  public:
    explicit TCustomControl(TComponent* owner = nullptr);
    ~TCustomControl() override;
    // Valid during Paint.
    TCanvas* Canvas() const { return canvas_.get(); }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void PaintWindow(QPainter& painter) override;
    // True when Paint sets every pixel itself, or means to leave its parent's surface showing
    // where it paints nothing (a transparent panel): the background is then not filled with
    // Color first. By default, whether the control style holds csOpaque.
    virtual bool PaintsOpaque() const { return (ControlStyle() & csOpaque) != 0; }
    // True when Paint sets every pixel from the control's own state and what lies under it (a
    // face composed off-screen and copied out whole). The face is then kept between paints and
    // composed again only after the control was invalidated, moved or resized, or the surface
    // under it changed: a window repainting many such controls copies their faces.
    virtual bool KeepsFace() const { return false; }

  private:
    friend class TSurfaceCache;
    void PaintFace(QPainter& painter);
    std::unique_ptr<TCanvas> canvas_;
    std::unique_ptr<QImage> face_;
    bool faceStale_ = true;
};

// The enumeration names the property tables use.
const TEnumNames& AlignNames();
const TEnumNames& AnchorNames();
const TEnumNames& CursorNames();
// The part of a hint before "|" (all of it without one).
std::string GetShortHint(const std::string& hint);

// What CM_HINTSHOW hands the control: the mouse in the control's client coordinates, and the
// text to show, which the control may replace.
struct THintInfo {
    TControl* HintControl = nullptr;
    TPoint CursorPos;
    std::string HintStr;
};
const TEnumNames& FontStyleNames();
const TEnumNames& FontPitchNames();
const TClassInfo& FontClassInfo();

// Keyboard and mouse state now.
TShiftState KeyboardShiftState();
