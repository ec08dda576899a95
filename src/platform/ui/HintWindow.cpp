/*
 * A borderless, always-on-top hint popup that never takes focus. CalcHintRect measures the text
 * with the window's font on a throwaway 1x1 image canvas. ActivateHint stores the text as the
 * caption and ShowAt places and shows the widget. Paint then fills the info background and centres
 * the caption on one line. ReleaseHandle only hides the window.
 */
#include "platform/ui/HintWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/ui/Canvas.h"

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
    QWidget* w = Widget();
    w->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setFocusPolicy(Qt::NoFocus);
    SetColor(clInfoBk);
    SetVisible(false);
}

THintWindow::~THintWindow() = default;

TRect THintWindow::CalcHintRect(int, const std::string& hint) {
    TCanvas c;
    QImage img(1, 1, QImage::Format_RGB32);
    c.AttachImage(&img);
    c.SetFont(*Font());
    TSize s = c.TextExtent(hint);
    // The rectangle is 6 pixels wider and 2 taller than the text: text of 40x13 gives (0,0,46,15).
    // The caller moves it into place.
    return Rect(0, 0, s.cx + 6, s.cy + 2);
}

void THintWindow::ActivateHint(const TRect& rect, const std::string& hint) {
    SetCaption(hint);
    ShowAt(rect);
}

void THintWindow::ShowAt(const TRect& rect) {
    SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    QWidget* w = Widget();
    // The widget geometry is set directly as well as through SetBounds. The repaint call then
    // draws at once instead of waiting for a later paint event.
    w->setGeometry(rect.Left, rect.Top, rect.Width(), rect.Height());
    SetVisible(true);
    w->show();
    w->raise();
    w->repaint();
}

void THintWindow::ReleaseHandle() {
    SetVisible(false);
    Widget()->hide();
}

bool THintWindow::Showing() const { return Widget()->isVisible(); }

void THintWindow::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    TRect r = Rect(0, 0, Width(), Height());
    c->FillRect(r);
    // The clear brush keeps the text from painting its own background over the fill.
    c->Brush()->SetStyle(bsClear);
    c->DrawText(Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

TRect MonitorWorkAreaAt(const TPoint& p) {
    QScreen* s = QGuiApplication::screenAt(QPoint(p.x, p.y));
    if (!s) s = QGuiApplication::primaryScreen();
    // When no screen exists at all, a fixed 1024x768 area is returned.
    if (!s) return Rect(0, 0, 1024, 768);
    QRect a = s->availableGeometry();
    return Rect(a.left(), a.top(), a.left() + a.width(), a.top() + a.height());
}
