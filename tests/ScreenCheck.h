#pragma once
// What the screen holds of a window against a fresh paint of the whole window in the same state.
// A change may repaint less than the window, but the screen must never keep a pixel of an earlier
// state: text drawn over old text, a readout over its last value.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <string>

struct TScreenDiff {
    int Pixels = 0;  // how many differ
    QRect Box;       // where they lie, in window coordinates
    std::string Describe() const {
        if (!Pixels) return "none";
        return std::to_string(Pixels) + " pixels in " + std::to_string(Box.width()) + "x" +
               std::to_string(Box.height()) + " at (" + std::to_string(Box.x()) + "," +
               std::to_string(Box.y()) + ")";
    }
};

// Every repaint asked for so far reaches the screen first: what is compared is what the user sees
// once the program is idle.
inline void FlushRepaints() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    QCoreApplication::sendPostedEvents();
}

// The window as the screen holds it.
inline QImage OnScreen(QWidget* window) {
    return window->screen()->grabWindow(window->winId()).toImage();
}

// The window painted whole, now.
inline QImage PaintedWhole(QWidget* window, QImage::Format like) {
    return window->grab().toImage().convertToFormat(like);
}

inline TScreenDiff Compare(const QImage& a, const QImage& b) {
    TScreenDiff d;
    if (a.size() != b.size()) {
        d.Pixels = -1;
        return d;
    }
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if ((ra[x] & 0xFFFFFF) == (rb[x] & 0xFFFFFF)) continue;
            ++d.Pixels;
            d.Box |= QRect(x, y, 1, 1);
        }
    }
    return d;
}

// Counts the paints a widget is sent.
class TPaintCounter : public QObject {
  public:
    explicit TPaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

// The pixels the screen shows differently from a whole repaint of the window.
inline TScreenDiff StaleOnScreen(QWidget* window) {
    FlushRepaints();
    const QImage shown = OnScreen(window).convertToFormat(QImage::Format_RGB32);
    const QImage fresh = PaintedWhole(window, QImage::Format_RGB32);
    return Compare(shown, fresh);
}
