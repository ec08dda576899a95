/*
 * Moves and presses the mouse through XTest on a connection of its own, flushing each event at
 * once, while WaitForToolkitRequests makes a round trip on the toolkit's xcb connection.
 */
#include "XInput.h"

#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

struct TXInput::Impl {
    Display* display = nullptr;
};

TXInput::TXInput() : impl_(std::make_unique<Impl>()) { impl_->display = XOpenDisplay(nullptr); }

TXInput::~TXInput() {
    if (impl_->display) XCloseDisplay(impl_->display);
}

bool TXInput::Connected() const {
    int event = 0, error = 0, major = 0, minor = 0;
    // False when XOpenDisplay failed and left the display null.
    return impl_->display &&
           XTestQueryExtension(impl_->display, &event, &error, &major, &minor) == True;
}

void TXInput::MoveTo(int x, int y) {
    XTestFakeMotionEvent(impl_->display, -1, x, y, CurrentTime);
    XFlush(impl_->display);
}

void TXInput::LeftButton(bool down) {
    XTestFakeButtonEvent(impl_->display, 1, down ? True : False, CurrentTime);
    XFlush(impl_->display);
}

void WaitForToolkitRequests() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // On a platform other than X11 there is no connection to wait on.
    if (!x11) return;
    xcb_connection_t* c = x11->connection();
    // The reply comes only after every earlier request is done; its content is thrown away.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
