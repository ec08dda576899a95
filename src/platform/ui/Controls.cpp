/*
 * Connects a tree of controls to toolkit widgets. It translates keys, cursors and modifiers, and
 * routes each widget's events through a TControlFilter into the owning control's Input* and
 * message methods. Windowed controls own a widget. Graphic children have none: their windowed
 * parent's client widget hit-tests them, sends them mouse events and paints them over its own
 * surface. Property setters send CM_* messages through Perform and Dispatch, which update the
 * widget, repaint, and hand font, colour and hint changes down to children that follow their
 * parent. Realign lays children out by anchors and then by Align. Capture, fonts deferred while
 * loading, and pending repaint kinds are shared state.
 */
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QToolTip>
#include <QVariant>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <set>

#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PressCancel.h"
#include "platform/ui/SurfaceCache.h"
#include "platform/ui/TypInfo.h"
#include "platform/ui/WidgetSupport.h"

// ---- toolkit helpers --------------------------------------------------------------------------

TShiftState ShiftFromQt(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    // Builds the flag set bit by bit from the modifier and button masks; other modifiers and
    // buttons add nothing. For example, Shift held with the left button down gives ssShift plus
    // ssLeft.
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::AltModifier) s |= ssAlt;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (b & Qt::LeftButton) s |= ssLeft;
    if (b & Qt::RightButton) s |= ssRight;
    if (b & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

namespace {

// What a control's client widget has waiting to be repainted since its last paint: nothing,
// only changes lying on opaque graphic children, or other changes too.
enum TPendingRepaint { kNothingPending = 0, kOnOpaqueChild = 1, kElsewhere = 2 };

// One row of the two-way key table: a toolkit key code and the virtual key it stands for. Both
// directions search the rows in order.
struct TKeyPair {
    int Qt;
    uint16_t Vk;
};
// Backtab maps to VK_TAB and Enter maps to VK_RETURN, but the reverse lookup returns the first
// matching row, so VK_TAB gives Key_Tab and VK_RETURN gives Key_Return. Letters, digits and
// function keys are not listed because both converters handle them as ranges.
const TKeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
};

// Only right and middle are told apart; any other button, including none on a move, counts as the
// left one.
TMouseButton ButtonOf(Qt::MouseButton b) {
    if (b == Qt::RightButton) return mbRight;
    if (b == Qt::MiddleButton) return mbMiddle;
    return mbLeft;
}

}  // namespace

uint16_t VirtualKeyFromQt(int key) {
    // The toolkit's codes for A to Z and 0 to 9 run in the same order as the letters and digits,
    // so an offset gives the character: Key_C minus Key_A is 2, which yields 'C'. In the same way
    // Key_F5 yields VK_F1 + 4.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint16_t('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint16_t('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return uint16_t(VK_F1 + (key - Qt::Key_F1));
    for (const auto& k : kKeys)
        if (k.Qt == key) return k.Vk;
    // Zero means the key has no virtual key; the key handlers treat a zero key as one they do not
    // translate.
    return 0;
}

int QtKeyFromVirtualKey(uint16_t vk) {
    // Inverse of VirtualKeyFromQt. VK_F1 through VK_F1 + 23 cover F1 to F24, matching the
    // toolkit's F1 to F24 range used above.
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key_F1 + (vk - VK_F1);
    for (const auto& k : kKeys)
        if (k.Vk == vk) return k.Qt;
    return 0;
}

// Several cursors share one standard shape, for example crSizeNS and crVSplit. Any cursor not
// listed, such as crDefault, crArrow or crDrag, shows the plain arrow.
Qt::CursorShape CursorShapeOf(TCursor c) {
    switch (c) {
        case crNone:
            return Qt::BlankCursor;
        case crCross:
            return Qt::CrossCursor;
        case crIBeam:
            return Qt::IBeamCursor;
        case crSizeNESW:
            return Qt::SizeBDiagCursor;
        case crSizeNS:
        case crVSplit:
            return Qt::SizeVerCursor;
        case crSizeNWSE:
            return Qt::SizeFDiagCursor;
        case crSizeWE:
        case crHSplit:
            return Qt::SizeHorCursor;
        case crUpArrow:
            return Qt::UpArrowCursor;
        case crHourGlass:
        case crSQLWait:
            return Qt::WaitCursor;
        case crAppStart:
            return Qt::BusyCursor;
        case crNo:
        case crNoDrop:
            return Qt::ForbiddenCursor;
        case crHelp:
            return Qt::WhatsThisCursor;
        case crHandPoint:
            return Qt::PointingHandCursor;
        case crSizeAll:
            return Qt::SizeAllCursor;
        default:
            return Qt::ArrowCursor;
    }
}

namespace {

// A cursor picture together with its hot spot, in pixels from the image's top left.
struct TCursorImage {
    QImage image;
    int hotX, hotY;
};

// A function-local static, so the table exists on first use from any caller and lasts until the
// program ends.
std::map<TCursor, TCursorImage>& CursorImages() {
    static std::map<TCursor, TCursorImage> table;
    return table;
}

}  // namespace

void InstallCursorImage(TCursor cursor, const QImage& image, int hotX, int hotY) {
    // Installing an image again for the same cursor replaces the earlier image and hot spot.
    CursorImages()[cursor] = {image, hotX, hotY};
}

bool HasCursorImage(TCursor cursor) { return CursorImages().count(cursor) != 0; }

QCursor CursorOf(TCursor cursor) {
    auto it = CursorImages().find(cursor);
    // An installed picture takes precedence over the standard shape for the same cursor.
    if (it == CursorImages().end()) return QCursor(CursorShapeOf(cursor));
    return QCursor(QPixmap::fromImage(it->second.image), it->second.hotX, it->second.hotY);
}

QString AcceleratorText(const std::string& caption) {
    // The toolkit follows the same rule: "&x" marks x, "&&" is one "&".
    return QString::fromStdString(caption);
}

// Drops each single '&' and keeps one '&' for each doubled pair. For example "Save && &Exit"
// becomes "Save & Exit", and a lone '&' at the end is dropped.
std::string StripAccelerator(const std::string& caption) {
    std::string r;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                r += '&';
                ++i;
            }
            continue;
        }
        r += caption[i];
    }
    return r;
}

// Gives null for a null control as well as for a control without a widget.
QWidget* WidgetOf(const TControl* control) { return control ? control->widget_ : nullptr; }

// Reads the current application-wide modifier and button state rather than one event's, for
// callers that have no event at hand.
TShiftState KeyboardShiftState() {
    return ShiftFromQt(QApplication::keyboardModifiers(), QApplication::mouseButtons());
}

// ---- the widget of plain windowed controls -------------------------------------------------

TWinWidget::TWinWidget(TWinControl* control, QWidget* parent) : QWidget(parent), control_(control) {
    // Moves are reported even with no button down; the filter needs them to track hover over
    // graphic children and to deliver OnMouseMove.
    setMouseTracking(true);
}

void TWinWidget::paintEvent(QPaintEvent*) {
    // With no control attached nothing is drawn; otherwise the control's PaintWindow draws the
    // whole surface.
    if (!control_) return;
    QPainter p(this);
    control_->PaintWindow(p);
}

void TWinWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Only a widget that is its control's client reports new sizes. WidgetResized compares them
    // with the stored bounds and realigns the children.
    if (control_ && control_->ClientWidget() == this) control_->WidgetResized(width(), height());
}

// ---- event routing ----------------------------------------------------------------------------

bool TControlFilter::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the widget handle the event as usual, and returning true consumes it.
    // Once the control or any ancestor or owner is being destroyed, nothing is routed.
    if (!control_ || control_->InTeardown()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // Null for a control that is not windowed; the cases below that need a windowed control check
    // it.
    auto* win = dynamic_cast<TWinControl*>(control_);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return MouseEvent(widget, event);
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return KeyEvent(widget, static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            return InputMethodEvent(widget, static_cast<QInputMethodEvent*>(event));
        case QEvent::ToolTip:
            return ToolTipEvent(win, widget, static_cast<QHelpEvent*>(event));
        case QEvent::FocusIn:
            if (win) {
                // Toolkit focus moving into the widget is reported to the form, so its
                // ActiveControl follows. The event still reaches the widget.
                if (TForm* form = win->GetParentForm()) form->FocusControl(win);
            }
            return false;
        case QEvent::Show:
        case QEvent::Hide:
            // The control's own window came on screen or left it, with a parent's or alone.
            if (widget == control_->widget_)
                control_->Perform(CM_SHOWINGCHANGED, event->type() == QEvent::Show);
            return false;
        case QEvent::Enter:
            // Graphic children get their enter and leave through UpdateHover; the control itself
            // hears CM_MOUSEENTER once per entry into its widget.
            if (!control_->mouseInside_) {
                control_->mouseInside_ = true;
                control_->Perform(CM_MOUSEENTER);
            }
            return false;
        case QEvent::Leave:
            // Leaving the widget first ends hover over any graphic child, so the child's leave
            // comes before the control's own.
            if (win) UpdateHover(win, nullptr);
            if (control_->mouseInside_) {
                control_->mouseInside_ = false;
                control_->Perform(CM_MOUSELEAVE);
            }
            return false;
        case QEvent::Paint:
            if (win && widget == win->ClientWidget()) {
                // The widget paints itself first; graphic children lie on top of that surface
                // and below every child widget.
                QPointer<QWidget> guard(widget);
                // Widget coordinates of the area this paint covers; every step below is limited to
                // it.
                const QRegion exposed = static_cast<QPaintEvent*>(event)->region();
                // Opaque graphic children (curve views) set every pixel of their rectangles:
                // where the paint lies wholly under such children, the surface and the graphic
                // children below them would only be painted over, and sit the paint out.
                const auto& children = win->controls_;
                std::vector<TControl*> sittingOut;
                QRegion covered;  // by the opaque children above the one looked at
                // Walks the children from topmost to bottom. For example, with opaque child A
                // above opaque child B, A is met first and its rectangle becomes cover; B then
                // sits out if all of its exposed part lies inside A. The first visible child that
                // meets the paint never sits out, because nothing covers it yet.
                for (size_t i = children.size(); i-- > 0;) {
                    TControl* c = children[i];
                    if (c->widget_ || !c->Visible()) continue;
                    const QRect r(c->left_, c->top_, c->width_, c->height_);
                    if (!exposed.intersects(r)) continue;
                    if (!covered.isEmpty() && (exposed.intersected(r) - covered).isEmpty()) {
                        sittingOut.push_back(c);
                    } else if (c->ControlStyle() & csOpaque) {
                        // Only children that still paint add cover; a child that sits out lies
                        // wholly under cover already.
                        covered += r;
                    }
                }
                // When opaque children cover every exposed pixel, the widget's own painting (its
                // PaintWindow) is skipped for this paint.
                const bool surfaceSitsOut = !covered.isEmpty() && (exposed - covered).isEmpty();
                // Calling event directly runs the widget's own handler without passing through
                // event filters again, so this filter is not re-entered.
                if (!surfaceSitsOut) static_cast<QObject*>(widget)->event(event);
                // The widget's own paint may run handlers that destroy the widget or detach the
                // filter; graphic children are painted only if both remain.
                if (guard && control_) {
                    QPainter p(widget);
                    // Restores visible_ in its destructor, so children that sit out are visible
                    // again even if a child's paint throws. The flag is written directly, so no
                    // CM_VISIBLECHANGED, repaint or realign follows.
                    struct TSittingOut {
                        std::vector<TControl*> controls;
                        ~TSittingOut() {
                            for (TControl* c : controls) c->visible_ = true;
                        }
                    } under;
                    for (TControl* c : sittingOut) {
                        c->visible_ = false;
                        under.controls.push_back(c);
                    }
                    win->PaintGraphicChildren(p, exposed);
                }
                if (guard) {
                    // Painted: what made the widget opaque for this repaint is done, an opaque
                    // child's step or a part of a control that paints every pixel.
                    const int pending = win->pendingRepaint_;
                    if (pending == kOnOpaqueChild ||
                        (win->paintsEveryPixel_ && widget == win->widget_))
                        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
                    // Reset so the next InvalidateClient starts judging a new round of changes.
                    win->pendingRepaint_ = kNothingPending;
                }
                // Consumed: the paint has been done here, so the toolkit must not deliver it to
                // the widget again.
                return true;
            }
            return false;
        default:
            return false;
    }
}

void TControlFilter::UpdateHover(TWinControl* win, TControl* over) {
    // Nothing happens when hover stays on the same child. Otherwise the cursor follows the new
    // child first, then the old child hears its leave before the new one hears its enter; a null
    // child ends hover.
    if (win->hoverControl_ == over) return;
    TControl* old = win->hoverControl_;
    win->hoverControl_ = over;
    win->ShowCursorOver(over);
    if (old) {
        old->mouseInside_ = false;
        old->Perform(CM_MOUSELEAVE);
    }
    if (over) {
        over->mouseInside_ = true;
        over->Perform(CM_MOUSEENTER);
    }
}

bool TControlFilter::ToolTipEvent(TWinControl* win, QWidget* widget, QHelpEvent* event) {
    // Works only for a windowed control with a client widget; positions are taken in that client's
    // coordinates.
    if (!win || !win->ClientWidget()) return false;
    QWidget* client = win->ClientWidget();
    QPoint p = client->mapFromGlobal(event->globalPos());
    // FindControlAt descends into windowed children and returns the control itself when nothing
    // lies at the point, so over is never null here.
    TControl* over = win->FindControlAt({p.x(), p.y()}, true);
    std::string text = win->HintAt({p.x(), p.y()});
    // Answered here for the whole chain of parents, so the toolkit asks no parent widget again.
    event->accept();
    // No hint text hides any tip still shown and still answers the event.
    if (text.empty()) {
        QToolTip::hideText();
        return true;
    }
    // The tip goes when the mouse leaves the control it was found on.
    QRect area(0, 0, over->Width(), over->Height());
    // The area is placed in the widget's coordinates through global ones. A windowed control uses
    // its own widget's origin; a graphic one is first moved by its offset within its parent's
    // client. For example, a graphic child at (10, 20) sized 50 by 30 gives the parent-client
    // rectangle (10, 20, 50, 30) before mapping.
    QWidget* home = over->Widget() ? over->Widget()
                                   : (over->Parent() ? over->Parent()->ClientWidget() : nullptr);
    if (!over->Widget()) area.translate(over->Left(), over->Top());
    if (home) area.moveTopLeft(widget->mapFromGlobal(home->mapToGlobal(area.topLeft())));
    QToolTip::showText(event->globalPos(), QString::fromStdString(text), widget, area);
    return true;
}

bool TControlFilter::MouseEvent(QWidget* widget, QEvent* event) {
    if (forwarding_) return false;  // our own hand-over to the widget's normal handling
    TControl* c = control_;
    auto* win = dynamic_cast<TWinControl*>(c);
    if (!c->InputEnabled()) return true;  // disabled: input stops here, the look stays
    if (!NoteMouseButton(c, widget, event)) return true;  // the release of a cancelled press
    // True only for the client widget of a windowed control; only there can graphic children take
    // the mouse.
    bool onClient = win && widget == win->ClientWidget();
    // An inner part of a compound widget (a list's viewport, a combo box's edit).
    bool inner = widget != c->Widget() && !onClient;
    // Handlers run from here may delete the widget or detach the filter, so each later step checks
    // guard and control_ before touching them.
    QPointer<QWidget> guard(widget);
    // The widget's own reaction: inner parts keep the toolkit's filters on them (a scroll
    // area's viewport handling lives in one), so they get the event handed over again.
    auto react = [&](QEvent* e) {
        // sendEvent passes through event filters again, this one included; forwarding_ makes it
        // let the event through at the top of this method.
        if (inner) {
            forwarding_ = true;
            QApplication::sendEvent(widget, e);
            forwarding_ = false;
        } else {
            static_cast<QObject*>(widget)->event(e);
        }
    };

    // The menu belongs to the graphic child under the point if there is one, else to the control,
    // or to the nearest ancestor that has one. With no menu anywhere up the chain, the widget's
    // own context menu handling goes on.
    if (event->type() == QEvent::ContextMenu) {
        auto* e = static_cast<QContextMenuEvent*>(event);
        TControl* target = c;
        if (onClient) {
            TControl* g = win->ControlAtPos({e->pos().x(), e->pos().y()});
            if (g && !g->Widget()) target = g;
        }
        for (TControl* t = target; t; t = t->Parent()) {
            if (t->PopupMenu()) {
                t->PopupMenu()->Popup(e->globalPos().x(), e->globalPos().y());
                return true;
            }
        }
        return false;
    }

    if (event->type() == QEvent::Wheel) {
        auto* e = static_cast<QWheelEvent*>(event);
        // Only the vertical wheel is handled here; a purely horizontal turn gives 0 and goes to
        // the widget untouched.
        int delta = e->angleDelta().y();
        if (delta == 0) return false;
        TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
        QPoint g = e->globalPosition().toPoint();
        // InputMouseWheel runs OnMouseWheel and then the up or down handler; a true result means a
        // handler used the turn.
        if (c->InputMouseWheel(shift, delta, {g.x(), g.y()})) {
            e->accept();
            return true;  // handled: nothing scrolls, the parent hears nothing
        }
        // A graphic control's wheel is left to the toolkit.
        if (!win) return false;
        // The control's own reaction, including a scroll area between it and its client.
        QWidget* top = win->Widget();
        // Offers the event to the widget and then its toolkit parents, stopping at the first that
        // accepts it or at the control's outer widget. For example, a list's viewport may leave it
        // to the scroll area around it.
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            // Cleared before each send, so the accepted flag afterwards reflects only what that
            // one widget did with the event.
            e->setAccepted(false);
            forwarding_ = true;
            QApplication::sendEvent(w, e);
            forwarding_ = false;
            // A widget's reaction may destroy the control; then nothing more is done with it.
            if (!guard || !control_) return true;
            if (e->isAccepted() || w == top) break;
        }
        if (!e->isAccepted()) {
            // Unused here: the parent control gets it, as the original passed the wheel up.
            if (TWinControl* p = win->Parent()) {
                QWidget* target = p->ClientWidget();
                QPointF local = target->mapFromGlobal(e->globalPosition());
                // A new event in the parent's client coordinates, sent through the toolkit so that
                // widget's event filters see it and the parent's wheel handlers can run.
                QWheelEvent up(local, e->globalPosition(), e->pixelDelta(), e->angleDelta(),
                               e->buttons(), e->modifiers(), e->phase(), e->inverted());
                QApplication::sendEvent(target, &up);
            }
        }
        // Always accepted, so the toolkit does not pass the same event up its own widget chain a
        // second time.
        e->accept();
        return true;
    }

    // The remaining event types are presses, double clicks, releases and moves.
    auto* e = static_cast<QMouseEvent*>(event);
    TShiftState shift = ShiftFromQt(e->modifiers(), e->buttons());
    QPoint pos = e->position().toPoint();
    // Multi-button states are reduced to the one button that changed; a move reports none and so
    // counts as left here.
    TMouseButton button = ButtonOf(e->button());
    if (onClient) {
        // Graphic children take the mouse where they lie; a captured one keeps it.
        TControl* target = win->captureControl_;
        // A release with no capture is not given to the graphic child under the pointer; it falls
        // through to the control itself.
        if (!target && event->type() != QEvent::MouseButtonRelease) {
            TControl* g = win->ControlAtPos({pos.x(), pos.y()});
            if (g && !g->Widget()) target = g;
            if (event->type() == QEvent::MouseMove) UpdateHover(win, target);
        }
        if (target) {
            // Coordinates become local to the child: a press at (70, 45) on a child placed at (50,
            // 40) arrives as (20, 5).
            int x = pos.x() - target->Left(), y = pos.y() - target->Top();
            switch (event->type()) {
                case QEvent::MouseButtonPress:
                case QEvent::MouseButtonDblClick:
                    // A capturing child goes on receiving moves and the release even when the
                    // pointer leaves its rectangle.
                    if (target->ControlStyle() & csCaptureMouse) win->captureControl_ = target;
                    target->InputMouseDown(button, shift, x, y,
                                           event->type() == QEvent::MouseButtonDblClick);
                    break;
                case QEvent::MouseButtonRelease:
                    // buttons() gives the state after this release, so capture ends only when no
                    // button is still held.
                    if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)))
                        win->captureControl_ = nullptr;
                    target->InputMouseUp(button, shift, x, y);
                    break;
                default:
                    target->InputMouseMove(shift, x, y);
                    break;
            }
            // The event is consumed here, and the client widget's own handling does not run.
            event->accept();
            return true;
        }
    }
    // Inner parts report positions in their own coordinates; these are mapped to the control's
    // widget, so a viewport placed at (2, 2) inside a list turns (5, 5) into (7, 7).
    int x = pos.x(), y = pos.y();
    if (inner) {
        QPoint p = widget->mapTo(c->Widget(), pos);
        x = p.x();
        y = p.y();
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // The control may refuse to be activated by the press, or swallow it.
            TMouseActivate ma = maDefault;
            // The handler may change ma; afterwards the control or its widget may already be gone.
            if (c->OnMouseActivate) c->OnMouseActivate(c, button, shift, x, y, 1, ma);
            if (!guard || !control_) return true;
            // maDefault and maActivate take the focus and go on; maNoActivate goes on without the
            // focus; maActivateAndEat takes the focus and stops; maNoActivateAndEat stops without
            // it. Stopping means neither OnMouseDown nor the widget's own reaction runs.
            bool activate = ma != maNoActivate && ma != maNoActivateAndEat;
            if (ma == maActivateAndEat || ma == maNoActivateAndEat) {
                if (activate && win && win->CanFocus() && !win->Focused()) win->SetFocus();
                event->accept();
                return true;
            }
            // A click into a control that takes the focus moves it there first, so the exit
            // handler of the previous control has run when OnMouseDown sees the press.
            if (activate && win && (widget->focusPolicy() & Qt::ClickFocus) && win->CanFocus() &&
                !win->Focused())
                win->SetFocus();
            if (!guard || !control_) return true;
            // The control's press handling runs before the widget's own reaction to the press.
            c->InputMouseDown(button, shift, x, y, event->type() == QEvent::MouseButtonDblClick);
            if (!guard || !control_) return true;
            react(event);
            event->accept();  // used here: the toolkit must not pass it to the parent too
            return true;
        }
        case QEvent::MouseButtonRelease:
            // For a release the order is the reverse of a press: the widget reacts first, then
            // InputMouseUp runs OnClick and OnMouseUp.
            react(event);
            event->accept();
            if (!guard || !control_) return true;
            c->InputMouseUp(button, shift, x, y);
            return true;
        default:
            // Moves reach OnMouseMove before the widget's own reaction.
            c->InputMouseMove(shift, x, y);
            if (!guard || !control_) return true;
            react(event);
            event->accept();
            return true;
    }
}

bool TControlFilter::KeyEvent(QWidget* widget, QKeyEvent* e) {
    // Only windowed controls take keys; other controls leave them to the widget.
    auto* win = dynamic_cast<TWinControl*>(control_);
    if (!win) return false;
    if (e->type() == QEvent::ShortcutOverride) {
        // Keys a handler may cancel must reach the control before any shortcut takes them.
        return false;
    }
    // Keys to a disabled control or a blocked form are consumed without any handler.
    if (!win->InputEnabled()) return true;
    // Zero for keys not in the tables; such keys skip OnKeyDown and OnKeyUp, but their text can
    // still reach OnKeyPress.
    uint16_t key = VirtualKeyFromQt(e->key());
    // Key events carry no mouse buttons, so the application's current ones are used.
    TShiftState shift = ShiftFromQt(e->modifiers(), QApplication::mouseButtons());
    if (e->type() == QEvent::KeyRelease) {
        if (key == 0) return false;
        // True when a handler set the key to 0, which consumes the release.
        return win->InputKeyUp(key, shift);
    }
    QPointer<QWidget> guard(widget);
    // A key taken by OnKeyDown, an accelerator or dialog handling never reaches the widget and
    // produces no OnKeyPress.
    if (key != 0 && win->InputKeyDown(key, shift)) return true;
    if (!guard || !control_) return true;
    QString text = e->text();
    // Return, Escape and Backspace go to OnKeyPress as their control characters. Only a cancel
    // (the handler setting 0) matters here: it consumes the event, and otherwise the widget gets
    // the original key.
    if (text.size() == 1 && (text[0] == '\r' || text[0] == '\x1b' || text[0] == '\b')) {
        char ch = char(text[0].unicode());
        return win->InputKeyPress(ch);
    }
    // Other control characters (Ctrl with a letter) are keys only.
    if (text.isEmpty()) return false;
    // The control characters are those below 32 and those from 127 to 159.
    for (QChar ch : text)
        if (ch.unicode() < 32 || (ch.unicode() >= 127 && ch.unicode() < 160)) return false;
    QString out;
    bool changed = false;
    // False only when the control or widget went away during a handler, and then the event is
    // consumed.
    if (!PressText(win, widget, text, out, changed)) return true;
    if (!changed) return false;
    // Every character was cancelled, so the widget sees no key at all.
    if (out.isEmpty()) return true;
    // A handler replaced a character: the control receives the new text.
    QKeyEvent replaced(e->type(), e->key(), e->modifiers(), out, e->isAutoRepeat());
    static_cast<QObject*>(widget)->event(&replaced);
    return true;
}

bool TControlFilter::InputMethodEvent(QWidget* widget, QInputMethodEvent* e) {
    auto* win = dynamic_cast<TWinControl*>(control_);
    // Input method events with no committed text, such as composition updates, go to the widget
    // untouched.
    if (!win || e->commitString().isEmpty()) return false;
    if (!win->InputEnabled()) return true;
    QString out;
    bool changed = false;
    if (!PressText(win, widget, e->commitString(), out, changed)) return true;
    if (!changed) return false;
    // The composition goes on as it stood; only the committed text follows the handlers.
    QInputMethodEvent replaced(e->preeditString(), e->attributes());
    replaced.setCommitString(out, e->replacementStart(), e->replacementLength());
    static_cast<QObject*>(widget)->event(&replaced);
    return true;
}

bool TControlFilter::PressText(TWinControl* win, QWidget* widget, const QString& text, QString& out,
                               bool& changed) {
    // Turns text into bytes, offers each to OnKeyPress, and collects what survives into out;
    // changed tells the caller whether out differs from the input.
    QPointer<QWidget> guard(widget);
    changed = false;
    std::string result;
    for (char32_t cp : text.toUcs4()) {
        // Each code point is taken as its UTF-8 bytes and each byte is offered separately; for
        // example "é" gives the bytes 0xC3 and 0xA9, so its handler runs twice.
        const std::string bytes = QString::fromUcs4(&cp, 1).toStdString();
        std::string mine;
        bool dropped = false;
        for (size_t i = 0; i < bytes.size(); ++i) {
            char ch = bytes[i];
            // While a byte's handler runs, keyPressTail_ holds the bytes of the same code point
            // still to come, empty for the last; it is cleared after each handler.
            win->keyPressTail_ = bytes.substr(i + 1);
            bool cancelled = win->InputKeyPress(ch);
            // A handler may destroy the control or its widget; returning false then stops before
            // anything else is touched.
            if (!guard || !control_ || control_->InTeardown()) return false;
            win->keyPressTail_.clear();
            if (cancelled) {
                dropped = true;
                break;
            }
            mine += ch;
        }
        if (dropped) {
            changed = true;
            continue;
        }
        // A handler replaced a byte. For example, 'a' replaced by 'b' gives "b" and sets changed.
        // If the new bytes no longer survive a round trip through QString, the code point is
        // dropped.
        if (mine != bytes) {
            changed = true;
            if (QString::fromStdString(mine).toStdString() != mine) continue;  // no longer text
        }
        result += mine;
    }
    out = QString::fromStdString(result);
    return true;
}

// ---- TControl ---------------------------------------------------------------------------------

const TEnumNames& AlignNames() {
    // Name tables used by the class info below to read and write enumerated properties by name.
    static const TEnumNames n = {
        {"alNone", alNone},   {"alTop", alTop},       {"alBottom", alBottom}, {"alLeft", alLeft},
        {"alRight", alRight}, {"alClient", alClient}, {"alCustom", alCustom}};
    return n;
}
const TEnumNames& AnchorNames() {
    static const TEnumNames n = {
        {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};
    return n;
}
const TEnumNames& CursorNames() {
    static const TEnumNames n = {
        {"crDefault", crDefault},     {"crNone", crNone},           {"crArrow", crArrow},
        {"crCross", crCross},         {"crIBeam", crIBeam},         {"crSizeNESW", crSizeNESW},
        {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE},   {"crSizeWE", crSizeWE},
        {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
        {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},       {"crVSplit", crVSplit},
        {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},     {"crNo", crNo},
        {"crAppStart", crAppStart},   {"crHelp", crHelp},           {"crHandPoint", crHandPoint},
        {"crSizeAll", crSizeAll}};
    return n;
}
const TEnumNames& FontStyleNames() {
    // Listed by position 0 to 3 rather than by enumerators.
    static const TEnumNames n = {
        {"fsBold", 0}, {"fsItalic", 1}, {"fsUnderline", 2}, {"fsStrikeOut", 3}};
    return n;
}
const TEnumNames& FontPitchNames() {
    static const TEnumNames n = {
        {"fpDefault", fpDefault}, {"fpVariable", fpVariable}, {"fpFixed", fpFixed}};
    return n;
}

// Text taller than any screen is never drawn: a font read from a file stays within this many
// pixels (Height) or points (Size) either way.
constexpr int64_t kMaxFontExtent = 1024;

const TClassInfo& FontClassInfo() {
    // Property description of fonts. Range applies to the property just before it, so Height and
    // Size both stay within ±kMaxFontExtent. Size is not written, so Height alone carries the
    // font's extent in a stored description.
    static const TClassInfo info =
        TClassBuilder<TFont>("TFont")
            .Int("Charset", &TFont::Charset, [](TFont& f, int64_t v) { f.SetCharset(uint8_t(v)); })
            .Color("Color", &TFont::Color, &TFont::SetColor)
            .Int("Height", &TFont::Height, &TFont::SetHeight)
            .Range(-kMaxFontExtent, kMaxFontExtent)
            .Str("Name", &TFont::Name, &TFont::SetName)
            .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, FontPitchNames(), fpDefault)
            .Int("Size", &TFont::Size, &TFont::SetSize)
            .Range(-kMaxFontExtent, kMaxFontExtent)
            .NotStored()
            .Set(
                "Style", &TFont::Style, [](TFont& f, int64_t v) { f.SetStyle(TFontStyles(v)); },
                FontStyleNames(), 0)
            .Int("Orientation", &TFont::Orientation, &TFont::SetOrientation, 0)
            .Build();
    return info;
}

const TClassInfo& TControl::StaticClassInfo() {
    // Property description of every control. ClientWidth, ClientHeight and Text are not written.
    // Color is written only when ParentColor is off, so a control that follows its parent takes
    // the colour from it when loaded. The PopupMenu setter casts the component, so a component of
    // another class sets no menu.
    static const TClassInfo info =
        TClassBuilder<TControl>("TControl")
            .Inherit<TComponent>(TComponent::StaticClassInfo())
            .Int("Left", &TControl::Left, &TControl::SetLeft)
            .Int("Top", &TControl::Top, &TControl::SetTop)
            .Int("Width", &TControl::Width, &TControl::SetWidth)
            .Int("Height", &TControl::Height, &TControl::SetHeight)
            .Int("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth)
            .NotStored()
            .Int("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight)
            .NotStored()
            .Enum("Align", &TControl::Align, &TControl::SetAlign, AlignNames(), alNone)
            .Set(
                "Anchors", &TControl::Anchors,
                [](TControl& c, int64_t v) { c.SetAnchors(TAnchors(v)); }, AnchorNames(),
                kDefaultAnchors)
            .Bool("Visible", &TControl::Visible, &TControl::SetVisible, true)
            .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
            .Color("Color", &TControl::Color, &TControl::SetColor)
            .StoredIf([](TControl& c) { return !c.ParentColor(); })
            .Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
            .Object(
                "Font", [](TControl& c) { return c.Font(); }, FontClassInfo())
            .Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
            .Str("Caption", &TControl::Caption, &TControl::SetCaption)
            .Str("Text", &TControl::Text, &TControl::SetText)
            .NotStored()
            .Str("Hint", &TControl::Hint, &TControl::SetHint)
            .Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
            .Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
            .Enum("Cursor", &TControl::Cursor, &TControl::SetCursor, CursorNames(), crDefault)
            .Reference(
                "PopupMenu", &TControl::PopupMenu,
                [](TControl& c, TComponent* m) { c.SetPopupMenu(dynamic_cast<TPopupMenu*>(m)); },
                TPopupMenu::StaticClassInfo())
            .Event("OnClick", &TControl::OnClick)
            .Event("OnDblClick", &TControl::OnDblClick)
            .Event("OnMouseDown", &TControl::OnMouseDown)
            .Event("OnMouseUp", &TControl::OnMouseUp)
            .Event("OnMouseMove", &TControl::OnMouseMove)
            .Event("OnMouseEnter", &TControl::OnMouseEnter)
            .Event("OnMouseLeave", &TControl::OnMouseLeave)
            .Event("OnMouseWheel", &TControl::OnMouseWheel)
            .Event("OnMouseWheelUp", &TControl::OnMouseWheelUp)
            .Event("OnMouseWheelDown", &TControl::OnMouseWheelDown)
            .Event("OnMouseActivate", &TControl::OnMouseActivate)
            .Event("OnResize", &TControl::OnResize)
            .Build();
    return info;
}
const TClassInfo& TControl::ClassInfo() const { return StaticClassInfo(); }

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // Any font change not made by TakeParentFont turns ParentFont off; for example, setting the
    // Size of a child's font detaches it from its parent's font. Every change sends
    // CM_FONTCHANGED.
    font_.OnChange = [this] {
        if (!syncingFont_) parentFont_ = false;
        Perform(CM_FONTCHANGED);
    };
}

namespace {
// The windowed control that took the capture last and has not let it go.
TControl* gCaptureHolder = nullptr;
// Controls whose font changed while their description was read: a description sets a font
// one property at a time (name, height, colour, style), and the widget takes the result once,
// when the control is loaded, instead of resolving and handing down each step.
std::set<TControl*> gFontsAwaitingLoad;
}  // namespace

// Marks the control as being destroyed and blocks its widgets' signals first, so InTeardown is
// true and no signal handler runs while it is taken apart.
TControl::~TControl() {
    BeginDestroy();
    if (gCaptureHolder == this) gCaptureHolder = nullptr;
    // Clears the global references to this control, so neither later capture changes nor Loaded
    // touch it.
    gFontsAwaitingLoad.erase(this);
    font_.OnChange = nullptr;
    if (parent_) {
        TWinControl* p = parent_;
        p->RemoveControl(this);
    }
    // The filter is detached before the widget is deleted, so events sent during that deletion are
    // not routed to a half-destroyed control.
    if (filter_) filter_->Detach();
    delete widget_;  // owned; the toolkit parent link was cut with the parent
    widget_ = nullptr;
    delete filter_;
}

// By default the whole bounds rectangle counts as a hit.
bool TControl::HitTest(int, int) const { return true; }

bool TControl::InTeardown() const {
    // True if this control, any parent up the chain, or its own owner is being destroyed.
    for (const TControl* c = this; c; c = c->parent_)
        if (c->IsDestroying()) return true;
    const TComponent* owner = Owner();
    return owner && owner->IsDestroying();
}

void TControl::BeginDestroy() {
    SetState(csDestroying, true);
    if (widget_) SilenceWidgets(widget_);
}

void TControl::SilenceWidgets(QObject* root) {
    // Destroyed notices still go out: the toolkit's own destructors unblock them.
    root->blockSignals(true);
    // findChildren searches recursively, so every descendant object of the widget is silenced too.
    for (QObject* o : root->findChildren<QObject*>()) o->blockSignals(true);
}

namespace {

// The toolkit tells the application object when its palette changes (a new desktop theme, or
// the program setting one); every form then hears WM_SYSCOLORCHANGE, as on the original
// platform, and passes it on to its controls.
class TSysColorWatcher : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::ApplicationPaletteChange && Screen) {
            // The forms are collected before any message goes out, so the loop does not index
            // Screen's list while handlers run.
            std::vector<TForm*> forms;
            for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i));
            for (TForm* f : forms) f->Perform(WM_SYSCOLORCHANGE);
        }
        // Returns false so the application object still handles the palette change itself.
        return false;
    }
};

// Installed once per application object (tests make several, one after another).
void WatchSysColors() {
    // The QPointer becomes null when the application object is destroyed, so the next application
    // object gets its own watcher. The watcher is that object's child and goes with it.
    static QPointer<QCoreApplication> watched;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || watched == app) return;
    watched = app;
    app->installEventFilter(new TSysColorWatcher(app));
}

}  // namespace

void TControl::AttachWidget(QWidget* widget) {
    // Every control with a widget ensures the palette watcher exists for the current application
    // object.
    WatchSysColors();
    widget_ = widget;
    filter_ = new TControlFilter(this);
    widget_->installEventFilter(filter_);
    widget_->setMouseTracking(true);
    widget_->setAttribute(Qt::WA_Hover, false);
    widget_->hide();
    // The widget starts hidden; UpdateWidgetVisibility shows it only once it has a parent. Font
    // and colour are pushed to it at once.
    UpdateWidgetFont();
    UpdateWidgetColor();
}

void TControl::RouteWidget(QWidget* inner) {
    // An inner part of a compound widget sends its events to the same filter, which treats them as
    // coming from an inner part.
    inner->installEventFilter(filter_);
    inner->setMouseTracking(true);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Negative sizes become 0; an unchanged rectangle changes nothing and fires nothing.
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    TRect old = BoundsRect();
    bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Every change of bounds, including one made by code, becomes the new distance to the parent's
    // right and bottom edge.
    RememberAnchors();
    UpdateWidgetBounds();
    // A graphic control has the union of its old and new rectangles repainted on its parent. For
    // example, moving (0, 0, 10, 10) to (5, 0, 10, 10) repaints (0, 0, 15, 10).
    if (!widget_ && parent_) {
        QRect r(old.Left, old.Top, old.Width(), old.Height());
        parent_->InvalidateClient(r.united(QRect(left_, top_, width_, height_)));
    } else if (auto* win = widget_ ? dynamic_cast<TWinControl*>(this) : nullptr) {
        // What it kept of its parent's surface lay under its old place.
        TSurfaceCache::ChangedAll(win);
    }
    // Siblings aligned after this one must move too. The parent's align lock stops the SetBounds
    // calls made by Realign itself from starting another Realign.
    if (parent_ && align_ != alNone && !IsLoading()) parent_->Realign();
    if (resized) Resize();
}

void TControl::RememberAnchors() {
    if (!parent_) return;
    // Example: a parent client 300 wide and a child at left 200 with width 80 give anchorRight_
    // 20.
    TRect pc = parent_->ClientRect();
    anchorRight_ = pc.Width() - (left_ + width_);
    anchorBottom_ = pc.Height() - (top_ + height_);
}

void TControl::UpdateWidgetBounds() {
    if (widget_) widget_->setGeometry(left_, top_, width_, height_);
}

// Adds the difference between outer and client size: a control 100 wide with a client 96 wide gets
// width 54 from SetClientWidth(50).
void TControl::SetClientWidth(int w) { SetWidth(w + (width_ - ClientRect().Width())); }
void TControl::SetClientHeight(int h) { SetHeight(h + (height_ - ClientRect().Height())); }

TPoint TControl::ClientOrigin() const {
    // A windowed control's origin is its own widget's top left on screen, not its client widget's.
    if (widget_) {
        QPoint p = widget_->mapToGlobal(QPoint(0, 0));
        return {p.x(), p.y()};
    }
    // A graphic control adds its offset to its parent's client origin, recursively up the chain.
    if (!parent_) return {left_, top_};
    TPoint o = parent_->ClientOrigin();
    return {o.x + left_, o.y + top_};
}

TPoint TControl::ClientToScreen(const TPoint& p) const {
    TPoint o = ClientOrigin();
    return {p.x + o.x, p.y + o.y};
}

TPoint TControl::ScreenToClient(const TPoint& p) const {
    TPoint o = ClientOrigin();
    return {p.x - o.x, p.y - o.y};
}

TPoint TControl::ClientToParent(const TPoint& p, const TWinControl* parent) const {
    // Sums left and top up the parent chain until the given parent, by default the direct parent.
    // For example, (1, 1) in a control at (10, 5) inside a panel at (20, 30) within that parent
    // gives (31, 36). A parent not on the chain throws.
    TPoint r = p;
    const TControl* c = this;
    if (!parent) parent = parent_;
    while (c && c != parent) {
        r.x += c->left_;
        r.y += c->top_;
        c = c->parent_;
    }
    if (c != parent) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    return r;
}

void TControl::SetAlign(TAlign a) {
    // While loading, Align is only recorded; layout waits until after loading.
    if (a == align_) return;
    align_ = a;
    if (parent_ && !IsLoading()) parent_->Realign();
}

void TControl::SetAnchors(TAnchors a) {
    // The anchor distances are taken from the current place, not from where the control last was.
    anchors_ = a;
    RememberAnchors();
}

void TControl::SetVisible(bool v) {
    // The real work happens in VisibleChanged through CM_VISIBLECHANGED.
    if (v == visible_) return;
    visible_ = v;
    Perform(CM_VISIBLECHANGED, v);
}

void TControl::UpdateWidgetVisibility() {
    // A widget without a parent would become a window of its own.
    if (widget_) widget_->setVisible(visible_ && parent_ != nullptr);
}

bool TControl::Showing() const {
    // Visible only if the control and every ancestor up to a form are visible and that form's
    // widget is shown; a chain that reaches no form is not showing.
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
        if (auto* f = dynamic_cast<const TForm*>(c)) return f->Widget()->isVisible();
    }
    return false;
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    if (!v) {
        // While input still reaches it, so the press ends through the usual release.
        CancelPressWithin(this);
        if (!enabled_) return;  // the cancelled press's own handlers disabled it
    }
    enabled_ = v;
    Perform(CM_ENABLEDCHANGED, v);
}

// Every ancestor up to the form must be enabled and the form must not block input. Unlike Showing,
// a chain without a form counts as enabled.
bool TControl::InputEnabled() const {
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->enabled_) return false;
        if (auto* f = dynamic_cast<const TForm*>(c)) return !f->InputBlocked();
    }
    return true;
}

void TControl::SetColor(TColor c) {
    // Setting the same colour still goes through while ParentColor is on, which turns ParentColor
    // off and keeps that colour.
    if (c == color_ && !parentColor_) return;
    color_ = c;
    parentColor_ = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool v) {
    // Turning ParentColor on takes the parent's colour at once; turning it off keeps the current
    // colour.
    if (v == parentColor_) return;
    parentColor_ = v;
    if (v && parent_) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool v) {
    if (v == parentFont_) return;
    parentFont_ = v;
    if (v && parent_) TakeParentFont();
}

void TControl::TakeParentFont() {
    // If Assign reports a change, the handler set in the constructor sees syncingFont_ and leaves
    // ParentFont on; the flag is set again afterwards anyway.
    if (!parent_ || !parentFont_) return;
    syncingFont_ = true;
    font_.Assign(*parent_->Font());
    syncingFont_ = false;
    parentFont_ = true;
}

void TControl::TakeParentColor() { Perform(CM_PARENTCOLORCHANGED); }

void TControl::SetText(const std::string& s) {
    if (s == text_) return;
    text_ = s;
    Perform(CM_TEXTCHANGED);
}

// Hints are found by position when the toolkit asks for a tooltip (see the ToolTip event), so
// graphic controls, which have no widget to carry one, show theirs too.
void TControl::SetShowHint(bool v) {
    // Any explicit set, even of the value already held, stops the control following its parent's
    // ShowHint.
    parentShowHint_ = false;
    if (v == showHint_) return;
    showHint_ = v;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool v) {
    if (v == parentShowHint_) return;
    parentShowHint_ = v;
    if (v && parent_) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor c) {
    // A windowed control shows its cursor on its own widget; crDefault removes it there, so the
    // parent widget's cursor shows through.
    cursor_ = c;
    if (widget_) {
        if (c == crDefault) {
            widget_->unsetCursor();
        } else {
            widget_->setCursor(CursorOf(c));
        }
    } else if (parent_ && parent_->hoverControl_ == this) {
        parent_->ShowCursorOver(this);
    }
}

// The text before the first '|', or all of it when there is none: "Open|Opens a file" gives
// "Open".
std::string GetShortHint(const std::string& hint) { return hint.substr(0, hint.find('|')); }

void TControl::SetPopupMenu(TPopupMenu* menu) {
    // The free notification makes Notification clear the pointer when the menu is destroyed.
    if (popupMenu_) RemoveFreeNotification(popupMenu_);
    popupMenu_ = menu;
    if (menu) FreeNotification(menu);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TControl::SetParent(TWinControl* parent) {
    // Leaving the old parent before joining the new one lets RemoveControl clear capture, hover
    // and tab order; a null parent only detaches.
    if (parent == parent_) return;
    if (parent == this) throw EInvalidOperation("A control cannot be its own parent");
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetParentIntern(TWinControl* parent) {
    // Reached from InsertControl and RemoveControl, after the parent's lists have changed.
    parent_ = parent;
    if (widget_) {
        if (auto* win = dynamic_cast<TWinControl*>(this)) TSurfaceCache::ChangedAll(win);
        // Without a parent the widget has none either; UpdateWidgetVisibility then hides it so it
        // does not become a window of its own.
        widget_->setParent(parent ? parent->ClientWidget() : nullptr);
        UpdateWidgetBounds();
        UpdateWidgetVisibility();
    }
    if (parent) {
        // On joining a parent the control takes whichever of font, colour and ShowHint it follows,
        // and its anchor distances are measured against that parent.
        if (parentFont_) TakeParentFont();
        if (parentColor_) Perform(CM_PARENTCOLORCHANGED);
        if (parentShowHint_) Perform(CM_PARENTSHOWHINTCHANGED);
        RememberAnchors();
    }
}

TForm* TControl::GetParentForm() const {
    // Only the root of the parent chain is checked: it is returned if it is a form, otherwise
    // null.
    const TControl* c = this;
    while (c->parent_) c = c->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* parent) {
    auto* win = dynamic_cast<TWinControl*>(parent);
    // Only windowed controls can hold children, so any other kind of component is refused.
    if (!win)
        throw EInvalidOperation("Control '" + Name() + "' can only sit in a windowed control");
    SetParent(win);
}

void TControl::Loaded() {
    TComponent::Loaded();
    // A font set while loading reaches the widget here, once. Anchors are measured from the loaded
    // bounds.
    if (gFontsAwaitingLoad.erase(this)) UpdateWidgetFont();
    RememberAnchors();
}

void TControl::BringToFront() {
    // A control with no parent raises and activates its own window.
    if (!parent_) {
        if (widget_) {
            widget_->raise();
            widget_->activateWindow();
        }
        return;
    }
    // The end of the parent's list is the top of the z-order. Painting and ControlAtPos still keep
    // windowed children above graphic ones, so this orders the control only within its kind.
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.push_back(this);
    if (widget_) {
        widget_->raise();
    } else {
        Invalidate();
    }
}

void TControl::SendToBack() {
    if (!parent_) {
        if (widget_) widget_->lower();
        return;
    }
    auto& v = parent_->controls_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    v.insert(v.begin(), this);
    if (widget_) {
        widget_->lower();
    } else {
        Invalidate();
    }
}

void TControl::InvalidateRect(const TRect& r) {
    // Coordinates are the control's own. A windowed control also marks that area in the surface
    // cache and may tell the toolkit it paints every pixel until its next paint.
    QRect area(r.Left, r.Top, r.Width(), r.Height());
    if (widget_) {
        auto* win = dynamic_cast<TWinControl*>(this);
        if (win) win->PaintAloneUntilPainted();
        widget_->update(area);
        if (win) TSurfaceCache::Changed(win, area);
    } else if (parent_) {
        // A graphic control paints nothing outside itself: the rest of the rectangle would only
        // make its parent repaint what did not change, under it and around it.
        area &= QRect(0, 0, width_, height_);
        // Example: a rectangle (-5, -5, 20, 20) on a 10 by 10 child at (30, 40) is clipped to (0,
        // 0, 10, 10) and repainted as (30, 40, 10, 10) on the parent.
        if (!area.isEmpty()) parent_->InvalidateClient(area.translated(left_, top_));
    }
}

void TControl::Invalidate() {
    // Only widgets are repainted here; TGraphicControl has its own version.
    if (widget_) widget_->update();
}

void TControl::Update() {
    // Repaints at once rather than queuing it; a graphic control repaints its own rectangle on the
    // parent's client.
    QWidget* w = widget_ ? widget_ : (parent_ ? parent_->ClientWidget() : nullptr);
    if (w) w->repaint(widget_ ? w->rect() : QRect(left_, top_, width_, height_));
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

LRESULT TControl::Perform(uint32_t msg, WPARAM wParam, LPARAM lParam) {
    // Dispatch runs the handler synchronously; Result starts at 0 and is whatever the handler
    // leaves in it.
    TMessage m{msg, wParam, lParam, 0};
    Dispatch(m);
    return m.Result;
}

void TControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
        case CM_ENABLEDCHANGED:
            EnabledChanged();
            break;
        case CM_VISIBLECHANGED:
            VisibleChanged();
            break;
        case CM_FONTCHANGED:
            FontChanged();
            break;
        case CM_COLORCHANGED:
            ColorChanged();
            break;
        case CM_TEXTCHANGED:
            TextChanged();
            break;
        case CM_PARENTCOLORCHANGED:
            ParentColorChanged();
            break;
        case CM_PARENTFONTCHANGED:
            ParentFontChanged();
            break;
        case CM_SHOWHINTCHANGED:
            ShowHintChanged();
            break;
        case CM_PARENTSHOWHINTCHANGED:
            // Acts only for a control that follows its parent and whose value differs, then runs
            // the same handling as its own change, so the change passes further down.
            if (parentShowHint_ && parent_ && showHint_ != parent_->ShowHint()) {
                showHint_ = parent_->ShowHint();
                ShowHintChanged();
            }
            break;
        case CM_MOUSEENTER:
            MouseEnter();
            break;
        case CM_MOUSELEAVE:
            MouseLeave();
            break;
        default:
            // Any message without a case here goes to DefaultHandler, which answers 0 unless a
            // subclass changes it.
            DefaultHandler(m);
            break;
    }
}

void TControl::DefaultHandler(TMessage& m) { m.Result = 0; }

void TControl::EnabledChanged() {
    // Only controls that grey when disabled disable their widget; the others keep their look and
    // stop input through InputEnabled.
    if (widget_ && GreysWhenDisabled()) widget_->setEnabled(enabled_);
    Invalidate();
}

void TControl::VisibleChanged() {
    if (widget_) {
        UpdateWidgetVisibility();
    } else if (parent_) {
        // A graphic control repaints the rectangle it occupies, so it appears or disappears there.
        parent_->InvalidateClient(QRect(left_, top_, width_, height_));
    }
    if (parent_ && align_ != alNone && !IsLoading()) parent_->Realign();
}

void TControl::FontChanged() {
    // While loading, the widget's font is updated once in Loaded; the set holds each control at
    // most once however many font properties are read.
    if (widget_ && IsLoading()) {
        gFontsAwaitingLoad.insert(this);
    } else {
        UpdateWidgetFont();
    }
    Invalidate();
}

void TControl::ColorChanged() {
    UpdateWidgetColor();
    Invalidate();
}

void TControl::TextChanged() {
    UpdateWidgetText();
    Invalidate();
}

void TControl::ParentColorChanged() {
    if (!parentColor_ || !parent_) return;
    // Writes color_ directly rather than calling SetColor, so ParentColor stays on.
    color_ = parent_->Color();
    Perform(CM_COLORCHANGED);
}

void TControl::ParentFontChanged() { TakeParentFont(); }

void TControl::MouseEnter() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::UpdateWidgetFont() {
    if (!widget_) return;
    // The font's colour goes to the palette's text roles as well as the font itself.
    widget_->setFont(ToQFont(font_));
    const QPalette& now = widget_->palette();
    QPalette pal = now;
    QColor text = ToQColor(font_.Color());
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    // Most font changes keep the colour: a palette set again is still resolved against the
    // parent's and handed down to every child widget, for nothing.
    if (pal == now && pal.resolveMask() == now.resolveMask()) return;
    widget_->setPalette(pal);
}

void TControl::UpdateWidgetColor() {
    if (!widget_) return;
    // The control's colour becomes the background of the window, base and button roles; unlike the
    // font update this always sets the palette.
    QPalette pal = widget_->palette();
    QColor back = ToQColor(color_);
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Button, back);
    widget_->setPalette(pal);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

bool TControl::DoMouseWheel(TShiftState shift, int delta, const TPoint& pos) {
    // OnMouseWheel runs first; only if it leaves handled false does the handler for the direction
    // run. A negative delta is down, a positive one up.
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, delta, pos, handled);
    if (!handled) {
        if (delta < 0 && OnMouseWheelDown) OnMouseWheelDown(this, shift, pos, handled);
        if (delta > 0 && OnMouseWheelUp) OnMouseWheelUp(this, shift, pos, handled);
    }
    return handled;
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::InputMouseDown(TMouseButton button, TShiftState shift, int x, int y, bool dbl) {
    // A double click adds ssDouble. A left press is remembered as held and, for controls with
    // csClickEvents, as a click in progress. DblClick fires before MouseDown.
    if (dbl) shift |= ssDouble;
    if (button == mbLeft) {
        controlState_ |= csLButtonDown;
        if (controlStyle_ & csClickEvents) controlState_ |= csClicked;
    }
    if (dbl && button == mbLeft && (controlStyle_ & csDoubleClicks)) DblClick();
    MouseDown(button, shift, x, y);
}

void TControl::InputMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Click fires only for a left release that ends a remembered click and lands inside the client
    // area; a release at (-3, 5) after dragging out gives no click.
    bool clicked = button == mbLeft && (controlState_ & csClicked);
    if (button == mbLeft) controlState_ &= ~(csClicked | csLButtonDown);
    // Controls whose toolkit widget reports clicks itself take csClickEvents out.
    if (clicked && ClientRect().Contains({x, y})) Click();
    MouseUp(button, shift, x, y);
}

void TControl::InputMouseMove(TShiftState shift, int x, int y) { MouseMove(shift, x, y); }

bool TControl::InputMouseWheel(TShiftState shift, int delta, const TPoint& pos) {
    return DoMouseWheel(shift, delta, pos);
}

void TakeMouseCapture(TControl* taker) {
    // Does nothing when no one holds the capture or the taker already does. Otherwise the holder
    // loses its grab and hears WM_CAPTURECHANGED with the taker in LParam.
    TControl* holder = gCaptureHolder;
    if (!holder || holder == taker) return;
    gCaptureHolder = nullptr;
    QWidget* w = WidgetOf(holder);
    if (w && QWidget::mouseGrabber() == w) w->releaseMouse();
    // The holder is cleared before the message, so a handler that takes the capture again is not
    // released by this call.
    holder->Perform(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(taker));
}

bool TControl::MouseCapture() const {
    // A windowed control asks the toolkit's grabber; a graphic one asks whether its parent routes
    // captured mouse events to it.
    if (widget_) return QWidget::mouseGrabber() == widget_;
    return parent_ && parent_->captureControl_ == this;
}

void TControl::SetMouseCapture(bool v) {
    if (widget_) {
        // A windowed control grabs only while its widget is visible; releasing also sends
        // WM_CAPTURECHANGED with 0.
        if (v && widget_->isVisible()) {
            TakeMouseCapture(this);
            widget_->grabMouse();
            gCaptureHolder = this;
        } else if (!v && QWidget::mouseGrabber() == widget_) {
            widget_->releaseMouse();
            if (gCaptureHolder == this) gCaptureHolder = nullptr;
            Perform(WM_CAPTURECHANGED, 0, 0);
        }
        return;
    }
    if (!parent_) return;
    if (v) {
        // For a graphic control, capture is the parent's captureControl_, which MouseEvent sends
        // every mouse event to until no button is held.
        parent_->captureControl_ = this;
    } else if (parent_->captureControl_ == this) {
        parent_->captureControl_ = nullptr;
    }
}

// ---- TGraphicControl ------------------------------------------------------------------------

const TClassInfo& TGraphicControl::StaticClassInfo() {
    // Graphic controls add no stored properties of their own.
    static const TClassInfo info = TClassBuilder<TGraphicControl>("TGraphicControl")
                                       .Inherit<TControl>(TControl::StaticClassInfo())
                                       .Build();
    return info;
}
const TClassInfo& TGraphicControl::ClassInfo() const { return StaticClassInfo(); }

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Invalidate() {
    // Repaints its rectangle on the parent's client; with no parent nothing happens.
    if (Parent()) Parent()->InvalidateClient(QRect(Left(), Top(), Width(), Height()));
}

void TGraphicControl::PaintOn(QPainter& painter) {
    // The painter is saved, moved and clipped so Paint draws in the control's own coordinates and
    // cannot touch anything outside its rectangle; restoring leaves it as it was for the next
    // child.
    painter.save();
    painter.translate(Left(), Top());
    painter.setClipRect(QRect(0, 0, Width(), Height()), Qt::IntersectClip);
    canvas_->Attach(&painter);
    canvas_->SetFont(*Font());
    canvas_->Brush()->SetColor(Color());
    // If Paint throws, the canvas is detached and the painter restored before the exception goes
    // on, so the container's painting state stays intact.
    try {
        Paint();
    } catch (...) {
        canvas_->Detach();
        painter.restore();
        throw;
    }
    canvas_->Detach();
    painter.restore();
}

// ---- TWinControl --------------------------------------------------------------------------------

const TClassInfo& TWinControl::StaticClassInfo() {
    // Adds tab stop and tab order, which writes back through SetTabOrder, and the focus and key
    // events.
    static const TClassInfo info =
        TClassBuilder<TWinControl>("TWinControl")
            .Inherit<TControl>(TControl::StaticClassInfo())
            .Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
            .Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
            .Event("OnEnter", &TWinControl::OnEnter)
            .Event("OnExit", &TWinControl::OnExit)
            .Event("OnKeyDown", &TWinControl::OnKeyDown)
            .Event("OnKeyUp", &TWinControl::OnKeyUp)
            .Event("OnKeyPress", &TWinControl::OnKeyPress)
            .Build();
    return info;
}
const TClassInfo& TWinControl::ClassInfo() const { return StaticClassInfo(); }

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner) {
    // Windowed controls accept children; with no widget given, a plain TWinWidget is made and
    // owned.
    controlStyle_ |= csAcceptsControls;
    AttachWidget(widget ? widget : new TWinWidget(this));
}

TWinControl::~TWinControl() {
    // Marked as being destroyed before the children go, so their InTeardown sees it through the
    // parent chain.
    BeginDestroy();
    // Child controls go with their parent window, before it.
    while (!controls_.empty()) {
        // Each child's destructor removes it from controls_ through RemoveControl, which ends the
        // loop; the topmost goes first.
        TControl* c = controls_.back();
        delete c;
    }
    // The form drops its references to this control.
    if (TForm* f = GetParentForm()) f->ControlDestroyed(this);
    // The plain widget stops reaching the control, so late paint or resize events do nothing; the
    // widget itself is deleted in TControl's destructor.
    if (auto* w = dynamic_cast<TWinWidget*>(Widget())) w->Detach();
}

// By default the client is the control's own widget; subclasses whose client differs change what
// graphic children paint on and where children's widgets go.
QWidget* TWinControl::ClientWidget() const { return Widget(); }

TControl* TWinControl::Controls(int index) const {
    // An index outside 0 to ControlCount() - 1 throws.
    if (index < 0 || index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return controls_[index];
}

void TWinControl::InsertControl(TControl* control) {
    // Inserting a control already held here does nothing.
    if (!control || control->parent_ == this) return;
    // Graphic children never lie above a windowed one, however late they come.
    controls_.push_back(control);
    // A new windowed child goes to the end of the tab order.
    if (auto* w = dynamic_cast<TWinControl*>(control)) tabList_.push_back(w);
    control->SetParentIntern(this);
    // A new windowed child's widget goes above its siblings' widgets; a graphic child is repainted
    // where it lies.
    if (control->widget_) control->widget_->raise();
    if (!control->widget_) control->Invalidate();
    if (control->Align() != alNone && !IsLoading()) Realign();
}

void TWinControl::RemoveControl(TControl* control) {
    // The graphic child's area is repainted before it leaves, while it is still a child. Capture
    // and hover that pointed at it are dropped.
    if (!control || control->parent_ != this) return;
    if (!control->widget_) control->Invalidate();
    if (captureControl_ == control) captureControl_ = nullptr;
    if (hoverControl_ == control) hoverControl_ = nullptr;
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        // The form drops any reference to the windowed child as it leaves.
        if (TForm* f = GetParentForm()) f->ControlDestroyed(w);
    }
    control->SetParentIntern(nullptr);
}

bool TWinControl::ContainsControl(const TControl* control) const {
    // A control counts as containing itself.
    for (const TControl* c = control; c; c = c->parent_)
        if (c == this) return true;
    return false;
}

// Windowed children are searched first, then graphic ones, each from topmost down. Disabled
// graphic children are skipped unless allowDisabled, so clicks reach what lies below them;
// disabled windowed children are still found. HitTest gets coordinates local to the child.
TControl* TWinControl::ControlAtPos(const TPoint& p, bool allowDisabled) const {
    // Windowed children lie above graphic ones; within each kind the later lies above.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
            TControl* c = *it;
            bool windowed = c->widget_ != nullptr;
            if ((pass == 0) != windowed) continue;
            if (!c->Visible() || !c->BoundsRect().Contains(p)) continue;
            if (!windowed && !allowDisabled && !c->Enabled()) continue;  // clicks pass through
            if (!c->HitTest(p.x - c->Left(), p.y - c->Top())) continue;
            return c;
        }
    }
    return nullptr;
}

TControl* TWinControl::FindControlAt(const TPoint& p, bool allowDisabled) const {
    // Descends through windowed children to the deepest control at the point, and returns this
    // control when no child lies there.
    TControl* c = ControlAtPos(p, allowDisabled);
    if (!c) return const_cast<TWinControl*>(this);
    auto* win = dynamic_cast<TWinControl*>(c);
    if (!win) return c;
    // A windowed child's client may lie off its bounds (a border, a scrolled area).
    QPoint q(p.x - c->Left(), p.y - c->Top());
    if (ClientWidget() && win->ClientWidget())
        q = win->ClientWidget()->mapFrom(ClientWidget(), QPoint(p.x, p.y));
    return win->FindControlAt({q.x(), q.y()}, allowDisabled);
}

TControl* TWinControl::HintControlAt(const TPoint& p) const {
    // Walks up from the control under the point to the first that shows hints; null when none
    // does.
    TControl* c = FindControlAt(p, true);
    while (c && !c->ShowHint()) c = c->Parent();
    return c;
}

std::string TWinControl::HintAt(const TPoint& p) const {
    // No hint control means an empty hint, which shows no tip.
    TControl* c = HintControlAt(p);
    if (!c) return {};
    THintInfo info;
    info.HintControl = c;
    // The point is moved to the hint control's client coordinates through screen coordinates.
    info.CursorPos = c->ScreenToClient(ClientToScreen(p));
    info.HintStr = GetShortHint(c->Hint());
    // CM_HINTSHOW handlers may change HintStr, and an empty string means no tip.
    c->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info.HintStr;
}

TCursor TWinControl::CursorAt(const TPoint& p) const {
    // Disabled graphic children are passed over, so the cursor comes from what lies below them.
    TControl* c = ControlAtPos(p, false);
    if (auto* win = dynamic_cast<TWinControl*>(c)) {
        QPoint q(p.x - c->Left(), p.y - c->Top());
        if (ClientWidget() && win->ClientWidget())
            q = win->ClientWidget()->mapFrom(ClientWidget(), QPoint(p.x, p.y));
        return win->CursorAt({q.x(), q.y()});
    }
    // A graphic child with crDefault shows its parent's cursor.
    if (c && c->Cursor() != crDefault) return c->Cursor();
    return Cursor();
}

void TWinControl::ShowCursorOver(TControl* child) {
    // Only the standard shape is shown here, so a graphic child's cursor never uses an installed
    // picture.
    QWidget* client = ClientWidget();
    if (!client) return;
    // When the client is a separate inner widget and nothing nearer sets a cursor, the client's
    // own cursor is removed and the window's shows through.
    TCursor c = child && !child->Widget() ? child->Cursor() : crDefault;
    if (c == crDefault && client == Widget()) c = Cursor();
    if (c == crDefault) {
        client->unsetCursor();  // the client shows what its window shows
    } else {
        client->setCursor(CursorShapeOf(c));
    }
}

void TWinControl::SetTabStop(bool v) {
    tabStop_ = v;
    // Forms keep their focus policy. Turning TabStop on adds focus to a widget that took none;
    // turning it off keeps click focus. Other policies are left as they are.
    if (Widget() && !dynamic_cast<TForm*>(this)) {
        Qt::FocusPolicy p = Widget()->focusPolicy();
        if (v && p == Qt::NoFocus) Widget()->setFocusPolicy(Qt::StrongFocus);
        if (!v && (p & Qt::TabFocus)) Widget()->setFocusPolicy(Qt::ClickFocus);
    }
}

int TWinControl::TabOrder() const {
    // The index in the parent's tab list, and -1 without a parent.
    if (!Parent()) return -1;
    auto& v = Parent()->tabList_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& v = Parent()->tabList_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Clamped after removal: with three siblings, order 10 puts the control last at index 2, and a
    // negative order puts it first.
    order = std::clamp(order, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + order, this);
}

std::vector<TWinControl*> TWinControl::TabList() const { return tabList_; }

bool TWinControl::CanFocus() const {
    // Any shown, enabled windowed control may be given the focus by the program (a custom
    // control focuses itself on a press); TabStop only decides what Tab visits.
    return Widget() && Showing() && InputEnabled();
}

bool TWinControl::Focused() const {
    // Judged by the form's ActiveControl, not by the toolkit's focus.
    TForm* f = GetParentForm();
    return f && f->ActiveControl() == this;
}

void TWinControl::SetFocus() {
    // A control with no form throws rather than being focused.
    TForm* f = GetParentForm();
    if (!f) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    // A form asked to focus itself does so through its own SetFocus, whatever CanFocus says.
    if (f == this) {
        f->SetFocus();
        return;
    }
    // Hidden or disabled controls, or those under a blocked form, throw.
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    f->FocusControl(this);
    // The toolkit's focus moves only if the form made this control its active control.
    if (Widget() && f->ActiveControl() == this) Widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

bool TWinControl::WantsKey(uint16_t key, TShiftState) const {
    // Tab, Return and Escape are left to the form's dialog handling unless a subclass wants them.
    return !(key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE);
}

bool TWinControl::InputKeyDown(uint16_t& key, TShiftState shift) {
    // Order: the form's key preview, the control's OnKeyDown, Alt accelerators, then dialog keys.
    // Any step that sets the key to 0 stops the rest; true means the key was used.
    TForm* f = GetParentForm();
    if (f && f != this && f->KeyPreview()) {
        f->KeyDown(key, shift);
        // The form's own KeyDown does not preview keys aimed at the form itself.
        if (key == 0) return true;
    }
    KeyDown(key, shift);
    if (key == 0) return true;
    // Alt with a letter: a label's accelerator moves the focus to its control.
    if (f && (shift & ssAlt) && f->Perform(CM_DIALOGCHAR, key, shift)) return true;
    // Only keys the control does not want are offered to the form's dialog handling.
    if (f && !WantsKey(key, shift) && f->DialogKey(key, shift)) return true;
    return false;
}

bool TWinControl::InputKeyUp(uint16_t& key, TShiftState shift) {
    // Same preview order as key presses; true when the key was set to 0.
    TForm* f = GetParentForm();
    if (f && f != this && f->KeyPreview()) {
        f->KeyUp(key, shift);
        if (key == 0) return true;
    }
    KeyUp(key, shift);
    // A zeroed key counts as used, so the release does not reach the widget.
    return key == 0;
}

bool TWinControl::InputKeyPress(char& key) {
    // The form's preview runs first; a character set to 0 there never reaches this control's
    // handler.
    TForm* f = GetParentForm();
    if (f && f != this && f->KeyPreview()) {
        f->KeyPress(key);
        if (key == 0) return true;
    }
    KeyPress(key);
    return key == 0;
}

void TWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
        case CM_DIALOGKEY:
        case CM_DIALOGCHAR:
            // Offered to every child until one takes it.
            for (TControl* c : std::vector<TControl*>(controls_)) {
                // The list is copied so handlers may change children while it is offered;
                // invisible children never see it.
                if (!c->Visible()) continue;
                // The first child that answers nonzero takes it, and the rest are not asked.
                if (c->Perform(m.Msg, m.WParam, m.LParam)) {
                    m.Result = 1;
                    return;
                }
            }
            m.Result = 0;
            return;
        case WM_SYSCOLORCHANGE:
        case CM_SYSCOLORCHANGE:
            // Every control below hears it once, from its parent.
            for (TControl* c : std::vector<TControl*>(controls_)) c->Perform(CM_SYSCOLORCHANGE);
            // Children hear it before the container's own handling, and every windowed container
            // passes it on, so it reaches each descendant once.
            TControl::Dispatch(m);
            return;
        default:
            TControl::Dispatch(m);
    }
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // Only children that follow their parent's font take the new one.
    for (TControl* c : controls_)
        if (c->ParentFont()) c->Perform(CM_PARENTFONTCHANGED);
}

void TWinControl::ShowHintChanged() {
    // Only children that follow their parent's ShowHint are told; each compares the value in
    // Dispatch.
    for (TControl* c : controls_)
        if (c->ParentShowHint()) c->Perform(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    // A separate client widget is repainted too, as it shows the new colour.
    if (ClientWidget() && ClientWidget() != Widget()) ClientWidget()->update();
    for (TControl* c : controls_)
        if (c->ParentColor()) c->Perform(CM_PARENTCOLORCHANGED);
}

void TWinControl::UpdateWidgetBounds() { TControl::UpdateWidgetBounds(); }

void TWinControl::Invalidate() {
    // The outer widget, a separate client and the whole surface cache are refreshed.
    TControl::Invalidate();
    if (ClientWidget() && ClientWidget() != Widget()) ClientWidget()->update();
    TSurfaceCache::ChangedAll(this);
}

void TWinControl::InvalidateClient(const QRect& r) {
    // A client rectangle lying wholly inside one visible opaque graphic child counts as on an
    // opaque child; this is checked only for opaque containers.
    if (QWidget* w = ClientWidget()) {
        // A repaint lying wholly on an opaque graphic child (a curve view's step) paints that
        // child alone. While every change since the last paint is such, the toolkit is told the
        // widget sets every pixel it repaints, so the containers under it are not painted there
        // first. Only an opaque control says so, and only until its next paint.
        bool onOpaque = false;
        if ((ControlStyle() & csOpaque) && !r.isEmpty()) {
            for (const TControl* c : controls_) {
                if (c->widget_ || !c->Visible() || !(c->ControlStyle() & csOpaque)) continue;
                if (QRect(c->left_, c->top_, c->width_, c->height_).contains(r)) {
                    onOpaque = true;
                    break;
                }
            }
        }
        // kOnOpaqueChild is entered only from nothing pending and while the attribute is off, so
        // an attribute set elsewhere is not cleared at paint time. The first change that is not on
        // an opaque child turns the attribute off and stays kElsewhere until the paint. For
        // example: a step in a curve view makes the widget opaque; a later change beside it before
        // painting ends that.
        const int pending = pendingRepaint_;
        if (onOpaque && pending == kNothingPending && !w->testAttribute(Qt::WA_OpaquePaintEvent)) {
            pendingRepaint_ = kOnOpaqueChild;
            w->setAttribute(Qt::WA_OpaquePaintEvent, true);
        } else if (!onOpaque && pending != kElsewhere) {
            if (pending == kOnOpaqueChild) w->setAttribute(Qt::WA_OpaquePaintEvent, false);
            pendingRepaint_ = kElsewhere;
        }
        w->update(r);
    }
    // The surface cache learns of the change even when there is no client widget.
    TSurfaceCache::Changed(this, r);
}

void TWinControl::PaintAloneUntilPainted() {
    // Opaque to the toolkit until the control's next paint; not while hidden, when that paint
    // is a whole one and the containers' paints had better keep plain rectangles to clip to.
    if (paintsEveryPixel_ && widget_ && widget_->isVisible())
        widget_->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TWinControl::SetPaintsEveryPixel(bool on) {
    // Turning it off clears the attribute at once rather than waiting for a paint.
    paintsEveryPixel_ = on;
    if (!on && widget_) widget_->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TWinControl::PaintWindow(QPainter& painter) {
    // clNone leaves the surface unfilled.
    if (Color() != clNone) painter.fillRect(QRect(0, 0, Width(), Height()), ToQColor(Color()));
}

void TWinControl::PaintGraphicChildren(QPainter& painter, const QRegion& exposed) {
    // Only what the paint exposes: a control repainting one child's rectangle (a drag step)
    // must not pay for every other graphic control of the container.
    for (TControl* c : std::vector<TControl*>(controls_)) {
        // The list is copied so a child's Paint may change the children while they are painted.
        if (c->widget_ || !c->Visible()) continue;
        if (!exposed.intersects(QRect(c->left_, c->top_, c->width_, c->height_))) continue;
        if (auto* g = dynamic_cast<TGraphicControl*>(c)) g->PaintOn(painter);
    }
}

void TWinControl::WidgetResized(int width, int height) {
    // Only when the client is the control's own widget and the toolkit changed its size are the
    // bounds taken directly. Since this does not go through SetBounds, no geometry is sent back
    // and the anchor distances stay.
    if (ClientWidget() == Widget() && (width != Width() || height != Height())) {
        // The toolkit changed the size (a window resized by the user).
        width_ = width;
        height_ = height;
        TSurfaceCache::ChangedAll(this);
        Resize();
    }
    // Children are laid out again after any client resize, even when the bounds already matched.
    Realign();
}

void TWinControl::EnableAlign() {
    // The lock counts nested disables; the last enable lays the children out once.
    if (alignLock_ > 0 && --alignLock_ == 0) Realign();
}

void TWinControl::Realign() {
    // Skipped while locked, loading or being destroyed. The lock also keeps the SetBounds calls
    // below from starting another Realign.
    if (alignLock_ > 0 || IsLoading() || IsDestroying()) return;
    ++alignLock_;
    TRect pc = ClientRect();
    for (TControl* c : controls_) {
        // Right and bottom anchors keep their distance to the client edge.
        if (c->Align() != alNone) continue;
        // Anchors apply only to children without Align; a child held only on the left and top
        // keeps its place.
        bool l = c->Anchors() & AnchorBit(akLeft), r = c->Anchors() & AnchorBit(akRight);
        bool t = c->Anchors() & AnchorBit(akTop), b = c->Anchors() & AnchorBit(akBottom);
        int x = c->left_, y = c->top_, w = c->width_, h = c->height_;
        // With client width 300, anchorRight_ 20 and width 80, a right-only child moves to x 200;
        // a child anchored left and right at x 10 gets width 270.
        if (r) {
            if (l) {
                w = pc.Width() - c->anchorRight_ - x;
            } else {
                x = pc.Width() - c->anchorRight_ - w;
            }
        }
        if (b) {
            if (t) {
                h = pc.Height() - c->anchorBottom_ - y;
            } else {
                y = pc.Height() - c->anchorBottom_ - h;
            }
        }
        // SetBounds measures the distances again, which would change them when a size is clamped
        // to 0. For example, a client shrinking to 25 would give 25 - 10 = 15 in place of 20, so
        // the saved distances are put back and growing restores the old layout.
        if (r || b) {
            int ar = c->anchorRight_, ab = c->anchorBottom_;
            c->SetBounds(x, y, w, h);
            c->anchorRight_ = ar;
            c->anchorBottom_ = ab;
        }
    }
    // Aligned children take the whole client rectangle, independent of any anchored children.
    AlignControls(pc);
    --alignLock_;
}

void TWinControl::AlignControls(TRect& rect) {
    // Each side takes a strip off the remaining rectangle in this order, and alClient children all
    // get what is left. For example, in a 400 by 300 client, a top panel 40 high and a left panel
    // 100 wide leave (100, 40) sized 300 by 260 for the client.
    const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign a : order) {
        std::vector<TControl*> list;
        // Hidden children take no strip.
        for (TControl* c : controls_)
            if (c->Align() == a && c->Visible()) list.push_back(c);
        // Position decides the order within one side, creation order breaks ties.
        std::stable_sort(list.begin(), list.end(), [a](TControl* x, TControl* y) {
            switch (a) {
                case alTop:
                    return x->Top() < y->Top();
                case alBottom:
                    return x->Top() + x->Height() > y->Top() + y->Height();
                case alLeft:
                    return x->Left() < y->Left();
                case alRight:
                    return x->Left() + x->Width() > y->Left() + y->Width();
                default:
                    return false;
            }
        });
        // rect is the caller's, so afterwards it holds the part no aligned child took.
        for (TControl* c : list) {
            switch (a) {
                case alTop:
                    // Top and bottom children keep their height and take the full width left; left
                    // and right ones keep their width and take the full height left.
                    c->SetBounds(rect.Left, rect.Top, rect.Width(), c->Height());
                    rect.Top += c->Height();
                    break;
                case alBottom:
                    c->SetBounds(rect.Left, rect.Bottom - c->Height(), rect.Width(), c->Height());
                    rect.Bottom -= c->Height();
                    break;
                case alLeft:
                    c->SetBounds(rect.Left, rect.Top, c->Width(), rect.Height());
                    rect.Left += c->Width();
                    break;
                case alRight:
                    c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), rect.Height());
                    rect.Right -= c->Width();
                    break;
                default:
                    c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
                    break;
            }
        }
    }
}

void TWinControl::GetChildren(std::vector<TComponent*>& children, const TComponent* root) const {
    // The base class's children come first, then this control's children owned by root, in
    // z-order.
    TComponent::GetChildren(children, root);
    for (TControl* c : controls_)
        if (c->Owner() == root) children.push_back(c);
}

// ---- TCustomControl
// ------------------------------------------------------------------------------

const TClassInfo& TCustomControl::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TCustomControl>("TCustomControl")
                                       .Inherit<TWinControl>(TWinControl::StaticClassInfo())
                                       .Build();
    return info;
}
const TClassInfo& TCustomControl::ClassInfo() const { return StaticClassInfo(); }

// The canvas is owned here and attached only while the face is painted.
TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(QPainter& painter) {
    // Without a kept face, or with an empty size, the face is painted straight onto the widget
    // each time.
    if (!KeepsFace() || Width() <= 0 || Height() <= 0) {
        PaintFace(painter);
        return;
    }
    // The face is repainted only when marked stale or when the size changed; otherwise the stored
    // image is drawn.
    if (!face_) face_ = std::make_unique<QImage>();
    if (faceStale_ || face_->size() != QSize(Width(), Height())) {
        if (face_->size() != QSize(Width(), Height()))
            *face_ = QImage(Width(), Height(), QImage::Format_RGB32);
        // Cleared first: an invalidation made while painting leaves the face stale.
        faceStale_ = false;
        QPainter facePainter(face_.get());
        try {
            PaintFace(facePainter);
        } catch (...) {
            // A throwing paint leaves the face stale, so the next paint tries again instead of
            // showing a half-drawn image.
            faceStale_ = true;
            throw;
        }
    }
    // Drawn at full size, so it covers the whole widget.
    painter.drawImage(0, 0, *face_);
}

void TCustomControl::PaintFace(QPainter& painter) {
    // If Paint throws, the canvas is detached before the exception goes on.
    canvas_->Attach(&painter);
    canvas_->SetFont(*Font());
    canvas_->Brush()->SetColor(Color());
    try {
        // Unless the control paints every pixel itself or has no colour, its rectangle is filled
        // with its colour before Paint runs.
        if (!PaintsOpaque() && Color() != clNone) canvas_->FillRect(Rect(0, 0, Width(), Height()));
        Paint();
    } catch (...) {
        canvas_->Detach();
        throw;
    }
    canvas_->Detach();
}
