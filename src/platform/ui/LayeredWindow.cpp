/*
 * Shows a frameless, always-on-top window that takes no focus and paints a 32-bit picture with
 * per-pixel alpha at a window-wide opacity, reporting left clicks through OnClick. TLayeredWindow
 * owns a TLayeredWidget and passes bounds, visibility, stacking, mask and picture on to it. Update
 * keeps the picture twice: once in shown_, read back through Shown, and once premultiplied in the
 * widget, which paintEvent draws. Show waits up to half a second for the window system to expose
 * the window and then paints it at once.
 */
#include "platform/ui/LayeredWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"

class TLayeredWidget : public QWidget {
  public:
    TLayeredWidget()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                               Qt::WindowDoesNotAcceptFocus) {
        // A translucent background lets per-pixel alpha show the desktop through the window.
        // Showing without activating leaves focus where it was.
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QImage image;
    std::function<void()> clicked;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The whole window is cleared to transparent with Source composition first, so pixels from
        // the previous paint cannot show through. Then the picture is blended in at the top-left,
        // unscaled.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (!image.isNull()) p.drawImage(0, 0, image);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && clicked) clicked();
    }
};

TLayeredWindow::TLayeredWindow()
    : widget_(std::make_unique<TLayeredWidget>()), shown_(std::make_unique<TBitmap>()) {
    shown_->SetPixelFormat(pf32bit);
    // OnClick is looked up at each click, so it may be set or changed after construction.
    widget_->clicked = [this] {
        if (OnClick) OnClick();
    };
}

TLayeredWindow::~TLayeredWindow() { widget_->hide(); }

void TLayeredWindow::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, width, height);
}

TRect TLayeredWindow::BoundsRect() const {
    const QRect g = widget_->geometry();
    // Right and bottom are one past the last pixel: a window 100 wide at left 10 has right 110.
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void TLayeredWindow::CenterOnScreen() {
    // Centres the window in the primary screen's available area, using the current size, so call
    // it after SetBounds. Without a screen it does nothing.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize s = widget_->size();
    widget_->move(area.left() + (area.width() - s.width()) / 2,
                  area.top() + (area.height() - s.height()) / 2);
}

void TLayeredWindow::Show() {
    widget_->show();
    // A splash shows while the program is still busy making its windows, before any loop runs.
    // So that it is seen at all, wait until the window system exposes the window, handling only
    // the window system's own events (no input, no sockets, no timers, and none of the
    // windows' posted messages, whose senders expect them once the program's loop runs), then
    // paint it at once.
    QWindow* window = widget_->windowHandle();
    TMessageHold hold;
    constexpr auto kFlags = QEventLoop::ExcludeUserInputEvents |
                            QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    QElapsedTimer waited;
    waited.start();
    // The 500 ms limit stops Show from hanging if the window is never exposed. The window then
    // paints whenever events are next handled.
    while (window && !window->isExposed() && waited.elapsed() < 500)
        QCoreApplication::processEvents(kFlags);
    if (window && window->isExposed()) widget_->repaint();
}
void TLayeredWindow::Hide() { widget_->hide(); }
bool TLayeredWindow::Visible() const { return widget_->isVisible(); }

void TLayeredWindow::SetStayOnTop(bool stayOnTop) {
    widget_->setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
}
bool TLayeredWindow::StayOnTop() const {
    return widget_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TLayeredWindow::Update(const TBitmap& image, int opacity) {
    // Opacity is clamped to 0..255 and mapped to 0..1, so 128 gives about 0.5. setWindowOpacity is
    // called only on the first Update or when the value changes.
    const int o = std::clamp(opacity, 0, 255);
    shown_->SetImage(image.Image());
    widget_->image = image.Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (o != opacity_ || !opacitySet_) widget_->setWindowOpacity(o / 255.0);
    opacity_ = o;
    opacitySet_ = true;
    // update schedules a paint instead of painting now.
    widget_->update();
}

void TLayeredWindow::SetRegion(const TRegion& region) {
    // An empty region removes the mask, so the whole rectangle belongs to the window again.
    if (region.IsEmpty())
        widget_->clearMask();
    else
        widget_->setMask(region.Region());
}

const TBitmap& TLayeredWindow::Shown() const { return *shown_; }

QWidget* TLayeredWindow::Widget() const { return widget_.get(); }
