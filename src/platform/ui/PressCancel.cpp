#include "platform/ui/PressCancel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSupport.h"

namespace {

// The press in progress. The one mouse has one at a time, held by the widget that took it: the
// toolkit sends that widget the moves and the release.
struct TPressInProgress {
    TControl* owner = nullptr;  // the windowed control whose widget took it
    QPointer<QWidget> widget;   // gone with the owner
    Qt::MouseButtons buttons;
};

TPressInProgress gPressInProgress;
// Buttons whose press was cancelled and whose release has not come yet.
Qt::MouseButtons gCancelledButtons;
// The releases the cancel itself sends are on their way.
bool gSendingCancel = false;

constexpr Qt::MouseButton kTrackedButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};

bool Tracked(Qt::MouseButton b) {
    return b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton;
}

bool Alive(const TPressInProgress& p) {
    return p.widget && p.owner && p.buttons != Qt::NoButton && !p.owner->InTeardown();
}

// The control the press went to: a graphic child holding its parent's capture, else the owner.
TControl* PressedControl(const TPressInProgress& p) {
    auto* win = dynamic_cast<TWinControl*>(p.owner);
    if (win && p.widget == win->ClientWidget())
        for (TControl* c : win->ControlList())
            if (!WidgetOf(c) && c->MouseCapture()) return c;
    return p.owner;
}

bool Within(const TControl* c, const TControl* root) {
    for (; c; c = c->Parent())
        if (c == root) return true;
    return false;
}

// Lets go of whatever holds the mouse, telling the control that took it.
void ReleaseGrab(QWidget* grabber) {
    TakeMouseCapture(nullptr);
    if (QWidget::mouseGrabber() == grabber) grabber->releaseMouse();
}

// Ends the press as a release away from the pressed control: the point (-1, -1) in its
// coordinates, through the routing a user's release takes, one button at a time.
void Cancel() {
    const TPressInProgress press = gPressInProgress;
    gPressInProgress = {};
    TControl* pressed = PressedControl(press);
    QWidget* w = press.widget;
    QWidget* own = WidgetOf(press.owner);
    auto* win = dynamic_cast<TWinControl*>(press.owner);
    const bool onClient = win && w == win->ClientWidget();
    QPoint at(-1, -1);
    if (pressed != press.owner) {
        at = QPoint(pressed->Left() - 1, pressed->Top() - 1);  // its parent's client
    } else if (!onClient && w != own && own && own->isAncestorOf(w)) {
        at = w->mapFrom(own, at);  // an inner part of a compound widget
    }
    QPointer<QWidget> guard(w);
    Qt::MouseButtons held = press.buttons;
    gSendingCancel = true;
    for (Qt::MouseButton b : kTrackedButtons) {
        if (!(held & b) || !guard) continue;
        held &= ~b;
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), b, held,
                            QApplication::keyboardModifiers());
        QApplication::sendEvent(w, &release);
    }
    gSendingCancel = false;
    gCancelledButtons |= press.buttons;
    // A control that kept its capture past the release lets it go now.
    if (guard && !WidgetOf(pressed) && pressed->MouseCapture()) pressed->SetMouseCapture(false);
}

}  // namespace

bool NoteMouseButton(TControl* owner, QWidget* widget, QEvent* event) {
    if (gSendingCancel) return true;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return true;
    const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
    if (!Tracked(b)) return true;
    if (type == QEvent::MouseButtonRelease) {
        if (gCancelledButtons & b) {
            gCancelledButtons &= ~b;
            return false;
        }
        gPressInProgress.buttons &= ~b;
        if (gPressInProgress.buttons == Qt::NoButton) gPressInProgress = {};
        return true;
    }
    gCancelledButtons &= ~b;  // a new press: its release is its own
    if (gPressInProgress.widget != widget || gPressInProgress.owner != owner)
        gPressInProgress = {owner, widget, Qt::NoButton};
    gPressInProgress.buttons |= b;
    return true;
}

void CancelPressWithin(const TControl* root) {
    if (Alive(gPressInProgress) && Within(PressedControl(gPressInProgress), root)) Cancel();
    QWidget* top = WidgetOf(root);
    QWidget* grabber = QWidget::mouseGrabber();
    if (top && grabber && (grabber == top || top->isAncestorOf(grabber))) ReleaseGrab(grabber);
}

void CancelPressOutside(const TForm* except) {
    if (Alive(gPressInProgress)) {
        const TControl* pressed = PressedControl(gPressInProgress);
        if (!except || pressed->GetParentForm() != except) Cancel();
    }
    // A window that stops taking input keeps no hold on the mouse either (a plot holds it while
    // its hint shows); menus hold theirs until the block closes them.
    QWidget* grabber = QWidget::mouseGrabber();
    if (!grabber || grabber->windowType() == Qt::Popup) return;
    if (except && except->Window() == grabber->window()) return;
    ReleaseGrab(grabber);
}
