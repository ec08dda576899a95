#include "platform/ui/Forms.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <clocale>
#include <exception>

#include "platform/core/Heap.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PressCancel.h"
#include "platform/ui/QtTimers.h"
#include "platform/ui/WidgetSupport.h"

TApplication* Application = nullptr;

namespace {

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

TScreen gScreen;
// Message holds now alive, and the windows woken while one was.
int gMessageHolds = 0;
std::vector<QPointer<QWidget>> gHeldWakes;
// Loops of ours now running: the application's main loop, and the modal loops, innermost last.
bool gMainLoopRunning = false;
std::vector<QEventLoop*> gModalLoops;
// Counts the windows' coming to the front (shown, raised, activated), so the order in which
// they lie is known.
uint64_t gFrontCount = 0;

struct TMainLoopRunning {
    TMainLoopRunning() { gMainLoopRunning = true; }
    ~TMainLoopRunning() { gMainLoopRunning = false; }
};
struct TModalLoopRunning {
    explicit TModalLoopRunning(QEventLoop* loop) { gModalLoops.push_back(loop); }
    ~TModalLoopRunning() { gModalLoops.pop_back(); }
};

TExceptionBox& ExceptionBoxOverride() {
    static TExceptionBox box;
    return box;
}

bool DropsInput(QObject* receiver, QEvent* event);

// Handlers run inside Qt's event delivery; an exception that escapes one is shown and the
// program goes on, as the message loop of the original did.
class TQtApplication : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            // A press handed straight to a widget gets the focus before any filter sees it:
            // one meant for a window that takes no input is dropped first.
            if (DropsInput(receiver, event)) return true;
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            if (Application) Application->ShowException(e.what());
        } catch (...) {
            if (Application) Application->ShowException("");
        }
        return false;
    }
};

}  // namespace

TScreen* Screen = &gScreen;

void SetExceptionBox(TExceptionBox box) { ExceptionBoxOverride() = std::move(box); }

// The toolkit window behind a form: an optional menu bar above a scrollable client area.
class TFormWindow : public QWidget {
  public:
    TFormWindow() {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(scroll_);
    }
    // Called once the form is fully a control, so the client can paint through it.
    void SetForm(TForm* form) {
        form_ = form;
        client_ = new TWinWidget(form);
        scroll_->setWidget(client_);
    }
    void Detach() {
        form_ = nullptr;
        if (client_) client_->Detach();
    }
    TWinWidget* Client() const { return client_; }
    QScrollArea* Scroll() const { return scroll_; }
    // A window blocked by a modal one, or disabled, takes no input: as on the original
    // platform, a disabled window's menu bar, menus and shortcuts stop with its controls.
    bool InputBlocked() const { return form_ && (form_->InputBlocked() || !form_->Enabled()); }
    void SetMenuBar(QMenuBar* bar) { static_cast<QVBoxLayout*>(layout())->setMenuBar(bar); }

  protected:
    bool event(QEvent* e) override {
        if (form_) {
            if (e->type() == kMessageEvent) {
                if (gMessageHolds > 0) {
                    if (std::find(gHeldWakes.begin(), gHeldWakes.end(), this) == gHeldWakes.end())
                        gHeldWakes.emplace_back(this);
                    return true;
                }
                form_->DeliverMessages();
                return true;
            }
            if (e->type() == QEvent::WindowActivate) {
                form_->broughtForward_ = ++gFrontCount;
                form_->WindowActivated(true);
            }
            if (e->type() == QEvent::WindowDeactivate) form_->WindowActivated(false);
        }
        return QWidget::event(e);
    }
    void closeEvent(QCloseEvent* e) override {
        // The form decides and hides itself; the toolkit never closes it behind its back. A
        // window without a system menu offers no way to close it, so a window manager's
        // request (a key, a task bar) is refused too: only its owner's code removes it.
        e->ignore();
        if (!form_ || InputBlocked()) return;
        if ((form_->BorderIcons() & (1u << biSystemMenu)) == 0) return;
        form_->Close();
    }
    void showEvent(QShowEvent* e) override {
        if (form_) form_->PlaceOnShow();
        QWidget::showEvent(e);
        if (form_ && !e->spontaneous()) form_->WindowShown();
    }
    void hideEvent(QHideEvent* e) override {
        QWidget::hideEvent(e);
        if (form_ && !e->spontaneous()) form_->WindowHidden();
    }
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        if (form_) form_->WindowResized();
    }
    void moveEvent(QMoveEvent* e) override {
        QWidget::moveEvent(e);
        if (form_) form_->WindowResized();
    }

  private:
    TForm* form_ = nullptr;
    QScrollArea* scroll_;
    TWinWidget* client_ = nullptr;
};

// ---- modal input block ----------------------------------------------------------------------

namespace {

// What a user does to a window, the mouse's coming over it included; everything else (painting,
// showing, timers, messages, a close request the window decides on itself) still reaches a
// window that takes no input. The mouse's leaving passes, so a face lit before the block goes
// dark.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::ToolTip:
        case QEvent::WhatsThis:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
            return true;
        default:
            return false;
    }
}

// The input that the toolkit acts on at a window of the window system before any widget sees
// it: a press moves the focus there. The rest passes on to the widgets (and is dropped there),
// so the toolkit still follows which widget the mouse is over.
bool IsWindowLevelInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

// The toolkit's own dialogs running now (file, colour, font, print, message), in the order they
// started. They run without the toolkit's modality, which would shut out every window shown
// after them that is not their child (a discovery dialog after a lost link, a message); the
// program's blocks stop their input instead, as they stop the program's windows'.
struct TRunningDialog {
    QPointer<QWidget> window;
    int blocks = 0;  // blocks started since it came, not yet ended
};
std::vector<TRunningDialog> gRunningDialogs;

TRunningDialog* RunningDialog(const QWidget* window) {
    for (TRunningDialog& d : gRunningDialogs)
        if (d.window == window) return &d;
    return nullptr;
}

// The widget a window of the window system shows.
QWidget* WidgetOfWindow(const QObject* window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (static_cast<const QObject*>(w->windowHandle()) == window) return w;
    return nullptr;
}

// Whether an object takes its input in a window that takes none: a widget in its own window; a
// window of the window system through the widget it shows; a menu through the bar or menu that
// opens it; an action (a menu item's shortcut) through the widgets it sits in; any other object (a
// shortcut) through its owner.
bool InBlockedWindow(QObject* o, int depth = 0) {
    if (!o || depth > 16) return false;
    if (o->isWidgetType()) {
        QWidget* top = static_cast<QWidget*>(o)->window();
        if (auto* window = dynamic_cast<TFormWindow*>(top)) return window->InputBlocked();
        if (auto* menu = qobject_cast<QMenu*>(top))
            return InBlockedWindow(menu->menuAction(), depth + 1);
        if (const TRunningDialog* d = RunningDialog(top)) return d->blocks > 0;
        // A box a toolkit dialog opens itself (its overwrite question) goes with that dialog.
        if (qobject_cast<QDialog*>(top) && top->parentWidget())
            return InBlockedWindow(top->parentWidget(), depth + 1);
        return false;
    }
    if (o->isWindowType()) return InBlockedWindow(WidgetOfWindow(o), depth + 1);
    if (auto* action = qobject_cast<QAction*>(o)) {
        for (QObject* host : action->associatedObjects())
            if (InBlockedWindow(host, depth + 1)) return true;
        return false;
    }
    return InBlockedWindow(o->parent(), depth + 1);
}

// The innermost window taking input at a toolkit dialog: the box the toolkit runs modally over
// it (a window of its own whose parent chain leads to the dialog), or the dialog itself.
QWidget* InnermostOver(QWidget* dialog) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return dialog;
    for (QWidget* w = modal->parentWidget(); w; w = w->parentWidget())
        if (w->window() == dialog) return modal;
    return dialog;
}

// Sees every event of the application while a window takes no input, and drops the user's
// input to such windows wherever it was sent: by the window system, or straight to a widget.
class TModalInputFilter : public QObject {
  protected:
    bool eventFilter(QObject* o, QEvent* e) override { return DropsInput(o, e); }
};

int gInputBlocks = 0;
int gDisabledForms = 0;
QPointer<QCoreApplication> gFilteredApplication;

TModalInputFilter& InputFilter() {
    static auto* filter = new TModalInputFilter;  // lives as long as the program
    return *filter;
}

// The filter is on while any window takes no input, and off otherwise.
void UpdateInputFilter() {
    const bool wanted = gInputBlocks > 0 || gDisabledForms > 0;
    QCoreApplication* app = QCoreApplication::instance();
    if (wanted && app && gFilteredApplication != app) {
        app->installEventFilter(&InputFilter());
        gFilteredApplication = app;
    } else if (!wanted && gFilteredApplication) {
        gFilteredApplication->removeEventFilter(&InputFilter());
        gFilteredApplication = nullptr;
    }
}

bool DropsInput(QObject* o, QEvent* e) {
    if (!gFilteredApplication || !IsUserInput(e->type())) return false;
    if (o->isWindowType() && !IsWindowLevelInput(e->type())) return false;
    if (!InBlockedWindow(o)) return false;
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
        TModalInputBlock::BringForward();
    // Accepted, so a key goes no further up the window, and a shortcut override claims the key
    // for the window, which then drops it: no shortcut of a blocked window fires.
    e->accept();
    return true;
}

}  // namespace

struct TModalInputBlock::Impl {
    std::vector<TForm*> forms;
    std::vector<QPointer<QWidget>> windows;
    std::vector<QPointer<QWidget>> dialogs;
};

TModalInputBlock::TModalInputBlock(const TForm* except) : impl_(std::make_unique<Impl>()) {
    // First, while input still reaches the windows: a press held in one of them ends now.
    CancelPressOutside(except);
    // A disabled window is blocked too: enabled again while the modal window is up (a transfer
    // ending), it still waits for that window.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* f = Screen->Forms(i);
        if (f == except || !f->Visible()) continue;
        ++f->modalBlock_;
        impl_->forms.push_back(f);
        impl_->windows.emplace_back(f->Window());
    }
    for (TRunningDialog& d : gRunningDialogs) {
        if (!d.window || !d.window->isVisible()) continue;
        ++d.blocks;
        impl_->dialogs.push_back(d.window);
    }
    ++gInputBlocks;
    UpdateInputFilter();
    // A menu left open would keep the mouse to itself above the modal window.
    for (int i = 0; i < 16; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) break;
        popup->close();
    }
}

TModalInputBlock::~TModalInputBlock() {
    for (size_t i = 0; i < impl_->forms.size(); ++i) {
        if (!impl_->windows[i]) continue;  // that window went away meanwhile
        --impl_->forms[i]->modalBlock_;
    }
    // A toolkit dialog that takes input again has it back where it was, in front, with the keys.
    QWidget* resumed = nullptr;
    for (const QPointer<QWidget>& w : impl_->dialogs) {
        TRunningDialog* d = w ? RunningDialog(w) : nullptr;
        if (!d) continue;
        if (--d->blocks == 0 && w->isVisible()) resumed = w;
    }
    --gInputBlocks;
    UpdateInputFilter();
    if (!resumed) return;
    // A box the toolkit runs over that dialog by itself (a file dialog's overwrite question, its
    // "File not found.") was taking the input and lies above it: it does again, and the dialog
    // takes the input back only once the box is answered.
    resumed->raise();
    QWidget* innermost = InnermostOver(resumed);
    innermost->raise();
    innermost->activateWindow();
}

// In the order they last came to the front, so a modal window's own modeless dialog stays on
// top of it; the platform's dialog running now goes above them all.
void TModalInputBlock::BringForward() {
    std::vector<TForm*> front;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* f = Screen->Forms(i);
        if (f->Visible() && f->Enabled() && !f->InputBlocked()) front.push_back(f);
    }
    std::stable_sort(front.begin(), front.end(), [](const TForm* a, const TForm* b) {
        return a->broughtForward_ < b->broughtForward_;
    });
    QWidget* top = nullptr;
    for (TForm* f : front) {
        f->Window()->raise();
        top = f->Window();
    }
    if (QWidget* dialog = ActiveToolkitDialog()) {
        dialog->raise();
        top = dialog;
    }
    if (top) top->activateWindow();
}

QWidget* ToolkitDialogParent() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    TForm* main = Application ? Application->MainForm() : nullptr;
    return main && main->Visible() ? main->Window() : nullptr;
}

QWidget* ActiveToolkitDialog() {
    // A window the toolkit runs modally by itself (a box a toolkit dialog opens) is innermost.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && !dynamic_cast<TFormWindow*>(modal))
        return modal;
    for (auto it = gRunningDialogs.rbegin(); it != gRunningDialogs.rend(); ++it)
        if (it->window && it->window->isVisible() && it->blocks == 0) return it->window;
    return nullptr;
}

int RunToolkitDialog(QDialog& dialog) {
    // The windows behind it wait for it as for any modal window of the program's own; a window
    // shown later blocks it in turn, until that one ends.
    TModalInputBlock block;
    dialog.setWindowModality(Qt::NonModal);
    dialog.setAttribute(Qt::WA_ShowModal, false);
    gRunningDialogs.push_back({&dialog, 0});
    struct TUnregister {
        QDialog* dialog;
        ~TUnregister() {
            auto it = std::find_if(gRunningDialogs.begin(), gRunningDialogs.end(),
                                   [&](const TRunningDialog& d) { return d.window == dialog; });
            if (it != gRunningDialogs.end()) gRunningDialogs.erase(it);
        }
    } unregister{&dialog};
    QEventLoop loop;
    TModalLoopRunning running(&loop);
    QObject::connect(&dialog, &QDialog::finished, &loop, [&loop] { loop.exit(0); });
    dialog.setResult(0);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // A dialog that answered while it was shown (or whose showing failed) has nothing to wait
    // for; anything else that ends the loop is the application quitting.
    if (dialog.isVisible()) loop.exec(QEventLoop::DialogExec);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

// ---- property table -----------------------------------------------------------------------

const TEnumNames& PositionNames() {
    static const TEnumNames n = {{"poDesigned", poDesigned},
                                 {"poDefault", poDefault},
                                 {"poDefaultPosOnly", poDefaultPosOnly},
                                 {"poDefaultSizeOnly", poDefaultSizeOnly},
                                 {"poScreenCenter", poScreenCenter},
                                 {"poDesktopCenter", poDesktopCenter},
                                 {"poMainFormCenter", poMainFormCenter},
                                 {"poOwnerFormCenter", poOwnerFormCenter}};
    return n;
}
const TEnumNames& BorderStyleNames() {
    static const TEnumNames n = {
        {"bsNone", bsNone},     {"bsSingle", bsSingle},         {"bsSizeable", bsSizeable},
        {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}};
    return n;
}
const TEnumNames& BorderIconNames() {
    static const TEnumNames n = {{"biSystemMenu", biSystemMenu},
                                 {"biMinimize", biMinimize},
                                 {"biMaximize", biMaximize},
                                 {"biHelp", biHelp}};
    return n;
}
const TEnumNames& FormStyleNames() {
    static const TEnumNames n = {{"fsNormal", fsNormal},
                                 {"fsMDIChild", fsMDIChild},
                                 {"fsMDIForm", fsMDIForm},
                                 {"fsStayOnTop", fsStayOnTop}};
    return n;
}

const TClassInfo& TForm::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TForm>("TForm")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Enum("Position", &TForm::Position, &TForm::SetPosition, PositionNames(), poDesigned)
            .Enum("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle, BorderStyleNames(),
                  bsSizeable)
            .Set(
                "BorderIcons", &TForm::BorderIcons,
                [](TForm& f, int64_t v) { f.SetBorderIcons(TBorderIcons(v)); }, BorderIconNames(),
                (1 << biSystemMenu) | (1 << biMinimize) | (1 << biMaximize))
            .Enum("FormStyle", &TForm::FormStyle, &TForm::SetFormStyle, FormStyleNames(), fsNormal)
            .Bool("AutoScroll", &TForm::AutoScroll, &TForm::SetAutoScroll, false)
            .Bool("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview, false)
            // A window stores its client size; the outer size follows from it.
            .Int("Width", &TForm::Width, &TForm::SetWidth)
            .NotStored()
            .Int("Height", &TForm::Height, &TForm::SetHeight)
            .NotStored()
            .Int("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
            .Int("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
            .Reference(
                "Menu", &TForm::Menu,
                [](TForm& f, TComponent* m) { f.SetMenu(dynamic_cast<TMainMenu*>(m)); },
                TMainMenu::StaticClassInfo())
            .Reference(
                "ActiveControl", &TForm::ActiveControl,
                [](TForm& f, TComponent* c) { f.SetActiveControl(dynamic_cast<TWinControl*>(c)); },
                TWinControl::StaticClassInfo())
            .Event("OnCreate", &TForm::OnCreate)
            .Event("OnDestroy", &TForm::OnDestroy)
            .Event("OnShow", &TForm::OnShow)
            .Event("OnHide", &TForm::OnHide)
            .Event("OnActivate", &TForm::OnActivate)
            .Event("OnDeactivate", &TForm::OnDeactivate)
            .Event("OnPaint", &TForm::OnPaint)
            .Event("OnClose", &TForm::OnClose)
            .Event("OnCloseQuery", &TForm::OnCloseQuery)
            .Build();
    return info;
}
const TClassInfo& TForm::ClassInfo() const { return StaticClassInfo(); }

// ---- TMessageHold ----

TMessageHold::TMessageHold() { ++gMessageHolds; }

TMessageHold::~TMessageHold() {
    if (--gMessageHolds > 0) return;
    auto woken = std::move(gHeldWakes);
    gHeldWakes.clear();
    for (auto& w : woken)
        if (w) QCoreApplication::postEvent(w, new QEvent(kMessageEvent));
}

// ---- TForm ----------------------------------------------------------------------------------

TForm::TForm(TComponent* owner) : TWinControl(owner, new TFormWindow) {
    window_ = static_cast<TFormWindow*>(Widget());
    window_->SetForm(this);
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    RouteWidget(window_->Client());
    SetVisible(false);
    SetParentFont(false);
    QWidget* w = window_;
    queue_ = std::make_unique<TMessageQueue>(
        [this](TMessage& m) { Dispatch(m); },
        [w] { QCoreApplication::postEvent(w, new QEvent(kMessageEvent)); });
    gScreen.forms_.push_back(this);
    // Start from the window's own outer size, so Width and Height agree with it.
    window_->winId();
    QRect frame = window_->frameGeometry();
    width_ = frame.width();
    height_ = frame.height();
}

TForm::~TForm() {
    BeginDestroy();
    SilenceWidgets(window_);
    // Release any worker still waiting in Send before the window goes away.
    queue_->Shutdown();
    if (modalLoop_) modalLoop_->exit(0);
    if (countedDisabled_) {
        --gDisabledForms;
        UpdateInputFilter();
    }
    auto& forms = gScreen.forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    DestroyComponents();
    activeControl_ = nullptr;
    window_->Detach();
}

QWidget* TForm::Window() const { return window_; }
QWidget* TForm::ClientWidget() const { return window_ ? window_->Client() : nullptr; }

void TForm::SetBounds(int left, int top, int width, int height) {
    width = std::max(width, minWidth_);
    height = std::max(height, minHeight_);
    window_->winId();  // the frame is known only once the platform window exists
    QRect frame = window_->frameGeometry();
    int fw = frame.width() - window_->width(), fh = frame.height() - window_->height();
    bool resized = std::max(0, width) != width_ || std::max(0, height) != height_;
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    window_->move(left, top);
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_->resize(std::max(0, width - fw), std::max(0, height - fh));
    FixSize();
    // A hidden window hears of its new size only when shown; the program hears of it now.
    if (resized) Resize();
}

TRect TForm::ClientRect() const {
    if (window_->isVisible()) {
        QSize s = window_->Scroll()->viewport()->size();
        return Rect(0, 0, s.width(), s.height());
    }
    // A hidden window does not lay itself out; its client is the window less the menu bar.
    QWidget* bar = window_->layout()->menuBar();
    int menu = bar ? bar->sizeHint().height() : 0;
    return Rect(0, 0, window_->width(), std::max(0, window_->height() - menu));
}

void TForm::SetClientWidth(int w) {
    // While the description is read the menu may not be attached yet; Loaded applies it.
    if (IsLoading()) {
        pendingClientWidth_ = w;
        return;
    }
    SetWidth(w + (Width() - ClientRect().Width()));
}

void TForm::SetClientHeight(int h) {
    if (IsLoading()) {
        pendingClientHeight_ = h;
        return;
    }
    SetHeight(h + (Height() - ClientRect().Height()));
}

void TForm::Loaded() {
    TWinControl::Loaded();
    if (pendingClientWidth_ >= 0) SetClientWidth(pendingClientWidth_);
    if (pendingClientHeight_ >= 0) SetClientHeight(pendingClientHeight_);
    pendingClientWidth_ = pendingClientHeight_ = -1;
    if (TControl::Visible()) Show();
}

void TForm::WindowResized() {
    QRect frame = window_->frameGeometry();
    bool resized = frame.width() != width_ || frame.height() != height_;
    left_ = frame.left();
    top_ = frame.top();
    width_ = frame.width();
    height_ = frame.height();
    if (resized) Resize();
}

void TForm::SetBorderStyle(TFormBorderStyle s) {
    borderStyle_ = s;
    UpdateWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    UpdateWindowFlags();
}

void TForm::SetMinimumSize(int width, int height) {
    minWidth_ = std::max(0, width);
    minHeight_ = std::max(0, height);
    window_->winId();
    const QRect frame = window_->frameGeometry();
    const int fw = frame.width() - window_->width(), fh = frame.height() - window_->height();
    window_->setMinimumSize(std::max(0, minWidth_ - fw), std::max(0, minHeight_ - fh));
    SetBounds(left_, top_, width_, height_);
}

void TForm::SetFormStyle(TFormStyle s) {
    formStyle_ = s;
    UpdateWindowFlags();
}

void TForm::UpdateWindowFlags() {
    Qt::WindowFlags f = Qt::Window;
    switch (borderStyle_) {
        case bsNone:
            f |= Qt::FramelessWindowHint;
            break;
        case bsDialog:
            f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            break;
        case bsToolWindow:
        case bsSizeToolWin:
            f = Qt::Tool;
            break;
        default:
            f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
            break;
    }
    if (borderStyle_ != bsNone) {
        if (borderIcons_ & (1u << biSystemMenu))
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (borderStyle_ != bsDialog) {
            if (borderIcons_ & (1u << biMinimize)) f |= Qt::WindowMinimizeButtonHint;
            if (borderIcons_ & (1u << biMaximize)) f |= Qt::WindowMaximizeButtonHint;
        }
        if (borderIcons_ & (1u << biHelp)) f |= Qt::WindowContextHelpButtonHint;
    }
    if (formStyle_ == fsStayOnTop) f |= Qt::WindowStaysOnTopHint;
    bool shown = window_->isVisible();
    window_->setWindowFlags(f);
    FixSize();
    if (shown) window_->show();
}

bool TForm::FixedSize() const {
    return borderStyle_ == bsSingle || borderStyle_ == bsDialog || borderStyle_ == bsToolWindow;
}

void TForm::FixSize() {
    // The user may not resize these; the program still may (SetBounds lifts it for a moment).
    if (FixedSize()) {
        window_->setFixedSize(window_->size());
    } else {
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

TWindowState TForm::WindowState() const {
    if (window_->isMinimized()) return wsMinimized;
    if (window_->isMaximized()) return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState s) {
    Qt::WindowStates st = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (s == wsMinimized) st |= Qt::WindowMinimized;
    if (s == wsMaximized) st |= Qt::WindowMaximized;
    window_->setWindowState(st);
}

void TForm::SetAutoScroll(bool v) {
    autoScroll_ = v;
    window_->Scroll()->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    window_->Scroll()->setHorizontalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded
                                                      : Qt::ScrollBarAlwaysOff);
    UpdateScrollRange();
    if (!v) {
        // Without scrolling the client shows from its origin again.
        window_->Scroll()->verticalScrollBar()->setValue(0);
        window_->Scroll()->horizontalScrollBar()->setValue(0);
    }
}

void TForm::UpdateScrollRange() {
    // The client grows to hold every child, so the scroll area can show what lies outside.
    int w = 0, h = 0;
    if (autoScroll_) {
        for (TControl* c : ControlList()) {
            if (!c->Visible() || c->Align() != alNone) continue;
            w = std::max(w, c->Left() + c->Width());
            h = std::max(h, c->Top() + c->Height());
        }
    }
    QWidget* client = window_->Client();
    if (client->minimumSize() == QSize(w, h)) return;
    client->setMinimumSize(w, h);
    // The scroll area fits its client to the new range now: left to a later layout pass, a
    // client grown while the window was wider keeps its width after the window shrank while
    // hidden, and shows a scroll bar across for room that is no longer there.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(window_->Scroll(), &relayout);
}

int TForm::VertScrollPosition() const { return window_->Scroll()->verticalScrollBar()->value(); }

void TForm::SetVertScrollPosition(int pos) {
    UpdateScrollRange();
    window_->Scroll()->verticalScrollBar()->setValue(pos);
}

int TForm::HorzScrollPosition() const { return window_->Scroll()->horizontalScrollBar()->value(); }

void TForm::SetHorzScrollPosition(int pos) {
    UpdateScrollRange();
    window_->Scroll()->horizontalScrollBar()->setValue(pos);
}

void TForm::SetMenu(TMainMenu* menu) {
    if (menu_ == menu) return;
    if (menu_) RemoveFreeNotification(menu_);
    menu_ = menu;
    if (menu) {
        FreeNotification(menu);
        window_->SetMenuBar(menu->MenuBar());
    } else {
        window_->SetMenuBar(nullptr);
    }
}

void TForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == menu_) menu_ = nullptr;
    if (activeControl_ && component == activeControl_) activeControl_ = nullptr;
}

void TForm::AlignControls(TRect& rect) {
    TWinControl::AlignControls(rect);
    UpdateScrollRange();
}

void TForm::TextChanged() { window_->setWindowTitle(QString::fromStdString(Caption())); }

void TForm::ColorChanged() {
    TWinControl::ColorChanged();
    window_->Client()->update();
}

void TForm::PaintWindow(QPainter& painter) {
    QWidget* client = window_->Client();
    if (Color() != clNone) painter.fillRect(client->rect(), ToQColor(Color()));
    if (OnPaint) OnPaint(this);
}

bool TForm::Visible() const { return window_ && window_->isVisible(); }

void TForm::SetVisible(bool v) {
    if (!window_) {
        TControl::SetVisible(v);
        return;
    }
    if (v) {
        Show();
    } else {
        Hide();
    }
}

void TForm::VisibleChanged() {}

void TForm::EnabledChanged() {
    TWinControl::EnabledChanged();
    if (countedDisabled_ == !Enabled()) return;
    countedDisabled_ = !Enabled();
    gDisabledForms += countedDisabled_ ? 1 : -1;
    UpdateInputFilter();
}

void TForm::Show() {
    TControl::SetVisible(true);
    if (IsLoading()) return;  // shown once the description is complete
    UpdateScrollRange();
    window_->show();
    window_->raise();
    broughtForward_ = ++gFrontCount;
}

void TForm::Hide() {
    TControl::SetVisible(false);
    window_->hide();
}

void TForm::WindowShown() {
    TControl::SetVisible(true);
    if (OnShow) OnShow(this);
    if (activeControl_ && activeControl_->Widget())
        activeControl_->Widget()->setFocus(Qt::OtherFocusReason);
}

void TForm::WindowHidden() {
    TControl::SetVisible(false);
    if (OnHide) OnHide(this);
}

void TForm::WindowActivated(bool active) {
    if (active) {
        if (activeControl_ && activeControl_->Widget())
            activeControl_->Widget()->setFocus(Qt::ActiveWindowFocusReason);
        if (OnActivate) OnActivate(this);
    } else if (OnDeactivate) {
        OnDeactivate(this);
    }
}

void TForm::PlaceOnShow() {
    if (placed_) return;
    placed_ = true;
    if (position_ != poScreenCenter && position_ != poDesktopCenter &&
        position_ != poMainFormCenter && position_ != poOwnerFormCenter)
        return;
    QRect area;
    TForm* main = Application ? Application->MainForm() : nullptr;
    if ((position_ == poMainFormCenter || position_ == poOwnerFormCenter) && main && main != this &&
        main->Visible()) {
        area = main->window_->frameGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    QRect frame = window_->frameGeometry();
    window_->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2) +
                  (window_->pos() - frame.topLeft()));
}

void TForm::Close() {
    if (closing_) return;
    if (modal_) {
        // The modal loop runs the close handlers when it ends.
        SetModalResult(mrCancel);
        return;
    }
    closing_ = true;
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{closing_};
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
        case caNone:
            return;
        case caMinimize:
            SetWindowState(wsMinimized);
            return;
        default:
            // Windows live for the program's lifetime: closing only hides them.
            Hide();
            break;
    }
    if (Application && Application->MainForm() == this) Application->Terminate();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::DoClose(TCloseAction& action) {
    if (OnClose) {
        OnClose(this, action);
    } else {
        FormClose(action);
    }
}

void TForm::DoDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (OnDestroy) OnDestroy(this);
}

void TForm::DoCreate() {
    if (OnCreate) {
        OnCreate(this);
    } else {
        FormCreate();
    }
}

void TForm::SetModalResult(TModalResult r) {
    modalResult_ = r;
    if (modal_ && r != mrNone && modalLoop_) {
        endAsked_ = true;
        modalLoop_->exit(0);
    }
}

TModalResult TForm::ShowModal() {
    // A window is run modally once at a time. Asked again while its run is open (a message that
    // comes while its box is up, from a timer, a reply of the unit or a link event), it goes on
    // in that run: an end asked and not yet taken (its loop lies under a window shown above it)
    // is taken back, the window is shown again if it was hidden, and it comes to the front with
    // the keys, or stays under the windows above it that take the input until they end. The
    // call returns at once and started nothing: no answer was given to it, so it returns
    // mrNone; the answer goes to the call that opened the run. Waiting for that answer here
    // would put a loop of this call's own above the run's loop, which could then not return
    // before this call does, in whatever order the user answers.
    // A window shown without a run (the progress window a download shows while the main window
    // waits disabled) is not made modal either: it stays as its caller showed it, and comes to
    // the front. A run started on it would block windows its caller left free, and outlive the
    // caller's hiding it. Neither is an error any more: both can come from a timer or a reply,
    // and an error there would only reach the user as an error box beside the window.
    if (modal_ || Visible()) {
        if (modal_) SetModalResult(mrNone);
        if (!Visible()) Show();
        if (Visible()) SetFocus();
        return mrNone;
    }
    // Only the windows visible now are blocked; a window shown later stays usable.
    TModalInputBlock block(this);
    modalResult_ = mrNone;
    endAsked_ = false;
    QEventLoop loop;
    TModalLoopRunning running(&loop);
    QPointer<QWidget> self(window_);
    // Whatever ends the modal run, a result or an exception out of a handler (showing, closing,
    // hiding), the window is left not modal and hidden, free to be shown again or destroyed.
    auto end = [&] {
        if (!self) return;
        modalLoop_ = nullptr;
        modal_ = false;
        Hide();
    };
    // A window the toolkit runs modally by itself (a question of a toolkit dialog) would shut
    // this one out: above such a window, this one is modal in the toolkit's sense too.
    const bool toolkitModal = QGuiApplication::modalWindow() != nullptr;
    struct TToolkitModality {
        QPointer<QWidget> window;
        ~TToolkitModality() {
            if (window) window->setWindowModality(Qt::NonModal);
        }
    } modality{toolkitModal ? self : QPointer<QWidget>()};
    if (toolkitModal) window_->setWindowModality(Qt::ApplicationModal);
    try {
        modal_ = true;
        modalLoop_ = &loop;
        Show();
        window_->activateWindow();
        RunModalLoop(loop, self);
    } catch (...) {
        end();
        throw;
    }
    if (!self) return mrCancel;  // destroyed inside its own loop
    end();
    return modalResult_;
}

void TForm::RunModalLoop(QEventLoop& loop, const QPointer<QWidget>& self) {
    for (;;) {
        if (modalResult_ == mrNone) loop.exec();
        if (!self) return;
        const bool asked = endAsked_;
        endAsked_ = false;
        // A result whose end was taken back before the loop got to end: the window goes on.
        if (modalResult_ == mrNone && asked && !(Application && Application->Terminated()))
            continue;
        // Only a ModalResult ends the loop from inside; anything else that ends it is the
        // application quitting, and waiting on would keep a dead loop spinning.
        if (modalResult_ == mrNone || (Application && Application->Terminated())) {
            if (modalResult_ == mrNone) modalResult_ = mrCancel;
            return;
        }
        TCloseAction action = caHide;
        if (CloseQuery()) {
            DoClose(action);
        } else {
            action = caNone;
        }
        if (action != caNone) return;
        modalResult_ = mrNone;
    }
}

void TForm::SetFocus() {
    if (!Visible()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    window_->raise();
    window_->activateWindow();
    broughtForward_ = ++gFrontCount;
    // A modal window (or a question) came while this one was blocked: it stays in front until
    // it is answered, whatever raises this one meanwhile.
    if (InputBlocked()) TModalInputBlock::BringForward();
}

bool TForm::Active() const { return window_->isActiveWindow(); }

void TForm::SetActiveControl(TWinControl* control) {
    if (control && !ContainsControl(control))
        throw EInvalidOperation("Control is not on this window");
    if (control && Visible()) {
        control->SetFocus();
        return;
    }
    activeControl_ = control;
}

void TForm::FocusControl(TWinControl* control) {
    if (control == activeControl_ || control == this) return;
    TWinControl* old = activeControl_;
    activeControl_ = control;
    // Leave the old chain up to the common parent, then enter the new one downwards.
    std::vector<TWinControl*> oldChain, newChain;
    for (TWinControl* c = old; c && c != this; c = c->Parent()) oldChain.push_back(c);
    for (TWinControl* c = control; c && c != this; c = c->Parent()) newChain.push_back(c);
    while (!oldChain.empty() && !newChain.empty() && oldChain.back() == newChain.back()) {
        oldChain.pop_back();
        newChain.pop_back();
    }
    for (TWinControl* c : oldChain) {
        c->DoExit();
        if (activeControl_ != control) return;  // a handler moved the focus elsewhere
    }
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        (*it)->DoEnter();
        if (activeControl_ != control) return;
    }
}

void TForm::ControlDestroyed(TWinControl* control) {
    if (activeControl_ && control->ContainsControl(activeControl_)) activeControl_ = nullptr;
}

void TForm::SelectNext(TWinControl* current, bool forward) {
    std::vector<TWinControl*> chain;
    std::function<void(const TWinControl*)> visit = [&](const TWinControl* w) {
        for (TWinControl* c : w->TabList()) {
            if (!c->Visible()) continue;
            if (c->TabStop() && c->CanFocus()) chain.push_back(c);
            visit(c);
        }
    };
    visit(this);
    if (chain.empty()) return;
    auto it = std::find(chain.begin(), chain.end(), current);
    size_t next;
    if (it == chain.end()) {
        next = forward ? 0 : chain.size() - 1;
    } else {
        size_t i = it - chain.begin();
        next = forward ? (i + 1) % chain.size() : (i + chain.size() - 1) % chain.size();
    }
    chain[next]->SetFocus();
}

bool TForm::DialogKey(uint16_t key, TShiftState shift) {
    if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
        SelectNext(activeControl_, !(shift & ssShift));
        return true;
    }
    if (key == VK_RETURN || key == VK_ESCAPE) return Perform(CM_DIALOGKEY, key, shift) != 0;
    return false;
}

void TForm::Dispatch(TMessage& message) { TWinControl::Dispatch(message); }

void TForm::DeliverMessages() { queue_->Dispatch(); }

void TForm::LoadDescription(const std::string& path) { ::LoadDescription(*this, path, &handlers_); }

void TForm::ReadDescriptionText(const std::string& text, const std::string& fileName) {
    ::ReadDescription(*this, text, fileName, &handlers_);
}

// ---- TApplication ---------------------------------------------------------------------------

struct TApplication::Impl {
    std::unique_ptr<QApplication> ownApp;
    TQtTimerService timers;
};

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    GrowHeapInLargePages();
    if (!QApplication::instance()) impl_->ownApp = std::make_unique<TQtApplication>(argc, argv);
    // The toolkit takes on the machine's locale; the texts shown, typed and stored by this
    // program write decimals with "." everywhere, so the C library must too.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setQuitOnLastWindowClosed(false);
    SetTimerService(&impl_->timers);
    InitProgramResources();
    Application = this;
}

TApplication::~TApplication() {
    // OnDestroy runs while every window is still whole (a handler may use its own members);
    // then the windows go, while the toolkit still runs.
    for (TComponent* c : std::vector<TComponent*>(ComponentList()))
        if (auto* f = dynamic_cast<TForm*>(c)) f->DoDestroy();
    DestroyComponents();
    SetTimerService(nullptr);
    if (Application == this) Application = nullptr;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component == mainForm_) mainForm_ = nullptr;
}

void TApplication::SetTitle(const std::string& title) {
    // Kept here only: given to the toolkit as the display name, it would be appended to every
    // window's title, and each window's caption must stand alone.
    title_ = title;
}

int TApplication::Run() {
    if (terminated_) return 0;
    if (mainForm_ && ShowMainForm && mainForm_->TControl::Visible() && !mainForm_->Visible())
        mainForm_->Show();
    if (terminated_) return 0;
    TMainLoopRunning running;
    return QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    // The toolkit's quit ends every loop, and holds until its main loop next ends: asked while
    // only modal loops run (a program whose windows are driven from outside its main loop), it
    // would outlive this program and end every later loop at once. The modal loops are then
    // ended one by one.
    if (gMainLoopRunning) {
        QCoreApplication::exit(0);
        return;
    }
    for (QEventLoop* loop : gModalLoops) loop->exit(0);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::ShowException(const std::string& text) {
    if (ExceptionBoxOverride()) {
        ExceptionBoxOverride()(title_, text);
        return;
    }
    DialogProvider().ExceptionBox(title_, text);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    return DialogProvider().MessageBox(text, caption.empty() ? title_ : caption, flags);
}

// ---- TScreen ------------------------------------------------------------------------------

int TScreen::Width() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

TRect TScreen::WorkAreaRect() const {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {};
    QRect r = s->availableGeometry();
    return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    if (cursor_ != crDefault) QGuiApplication::restoreOverrideCursor();
    cursor_ = cursor;
    if (cursor != crDefault) QGuiApplication::setOverrideCursor(CursorOf(cursor));
}

void TScreen::SetCursors(TCursor index, const TBitmap& image, const TPoint& hotSpot) {
    QImage picture = image.ToImage().convertToFormat(QImage::Format_ARGB32);
    if (image.Transparent()) {
        const QRgb key = QRgb(ColorToRGB(image.TransparentColor())) & 0xFFFFFF;
        const QRgb keyQt = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFF;
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if ((line[x] & 0xFFFFFF) == keyQt) line[x] = 0;
        }
    }
    InstallCursorImage(index, picture, hotSpot.x, hotSpot.y);
}

bool TScreen::HasCursor(TCursor index) const { return HasCursorImage(index); }

TPoint TScreen::CursorPos() const {
    QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

TForm* TScreen::ActiveForm() const {
    QWidget* w = QApplication::activeWindow();
    for (TForm* f : forms_)
        if (f->Window() == w) return f;
    return nullptr;
}
