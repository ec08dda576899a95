#pragma once
// Inside the platform layer only: the toolkit side of controls. Every windowed control's widget
// carries one event filter that turns toolkit input into the program's event order, and plain
// containers use TWinWidget, which paints through its control.

#include <QCursor>
#include <QImage>
#include <QObject>
#include <QWidget>

#include "platform/ui/Controls.h"

class QColor;
class QHelpEvent;
class QInputMethodEvent;
class QKeyEvent;

// Routes input, focus and painting of one control's widget (and of its client widget).
class TControlFilter : public QObject {
  public:
    explicit TControlFilter(TControl* control) : control_(control) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Stops routing: the control is going away.
    void Detach() { control_ = nullptr; }

  private:
    bool MouseEvent(QWidget* widget, QEvent* event);
    bool KeyEvent(QWidget* widget, QKeyEvent* event);
    bool InputMethodEvent(QWidget* widget, QInputMethodEvent* event);
    // Shows the hint of the control under the mouse, graphic children included.
    bool ToolTipEvent(TWinControl* win, QWidget* widget, QHelpEvent* event);
    // The key-press step for typed text (see TKeyPressEvent). out receives what the control is
    // to insert and changed whether a handler cleared or replaced anything; false when the
    // control went away in a handler.
    bool PressText(TWinControl* win, QWidget* widget, const QString& text, QString& out,
                   bool& changed);
    void UpdateHover(TWinControl* win, TControl* over);
    TControl* control_;
    bool forwarding_ = false;
};

// The widget of a plain windowed control: paints the control's surface.
class TWinWidget : public QWidget {
  public:
    explicit TWinWidget(TWinControl* control, QWidget* parent = nullptr);
    void Detach() { control_ = nullptr; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    TWinControl* control_;
};

// Takes the mouse capture from the windowed control holding it, telling it (WM_CAPTURECHANGED
// with taker); nothing when taker holds it. Called before anything else grabs the mouse.
void TakeMouseCapture(TControl* taker);

// The toolkit widget of a control (nullptr for a graphic control).
QWidget* WidgetOf(const TControl* control);

TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
uint16_t VirtualKeyFromQt(int key);
int QtKeyFromVirtualKey(uint16_t vk);
Qt::CursorShape CursorShapeOf(TCursor cursor);
// The toolkit cursor for a cursor number: an installed picture (TScreen::SetCursors) first,
// else the standard shape.
QCursor CursorOf(TCursor cursor);
void InstallCursorImage(TCursor cursor, const QImage& image, int hotX, int hotY);
bool HasCursorImage(TCursor cursor);
// Text with the "&" accelerator rule turned into the toolkit's own ("&&" stays one "&").
QString AcceleratorText(const std::string& caption);
// The caption with "&" markers removed and "&&" shown as "&".
std::string StripAccelerator(const std::string& caption);
