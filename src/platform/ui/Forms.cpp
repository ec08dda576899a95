#include "platform/ui/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <exception>

#include "platform/ui/QtTimers.h"

TApplication* Application = nullptr;

namespace {

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

TExceptionBox& ExceptionBox() {
    static TExceptionBox box = [](const std::string& title, const std::string& text) {
        QMessageBox::critical(nullptr, QString::fromStdString(title), QString::fromStdString(text));
    };
    return box;
}

// Handlers run inside Qt's event delivery; an exception that escapes one is shown and the
// program goes on, as the message loop of the original did.
class TQtApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            if (Application) Application->ShowException(e.what());
        } catch (...) {
            if (Application) Application->ShowException("Unknown exception");
        }
        return false;
    }
};

}  // namespace

void SetExceptionBox(TExceptionBox box) { ExceptionBox() = std::move(box); }

// The toolkit window behind a form.
class TFormWindow : public QWidget {
public:
    explicit TFormWindow(TForm* form) : form_(form) {}

protected:
    bool event(QEvent* e) override {
        if (e->type() == kMessageEvent) {
            form_->DeliverMessages();
            return true;
        }
        return QWidget::event(e);
    }
    void closeEvent(QCloseEvent* e) override {
        if (form_->CloseQuery()) {
            e->accept();
        } else {
            e->ignore();
        }
    }
    void showEvent(QShowEvent* e) override {
        form_->PlaceOnShow();
        QWidget::showEvent(e);
    }

private:
    TForm* form_;
};

TForm::TForm(TApplication*) : window_(std::make_unique<TFormWindow>(this)) {
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    QWidget* w = window_.get();
    queue_ = std::make_unique<TMessageQueue>(
        [this](TMessage& m) { Dispatch(m); },
        [w] { QCoreApplication::postEvent(w, new QEvent(kMessageEvent)); });
}

TForm::~TForm() {
    // Release any worker still waiting in Send before the window goes away.
    queue_->Shutdown();
}

QWidget* TForm::Window() const { return window_.get(); }

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    window_->setWindowTitle(QString::fromStdString(caption));
}

int TForm::Width() const { return window_->frameGeometry().width(); }
int TForm::Height() const { return window_->frameGeometry().height(); }
int TForm::Left() const { return window_->frameGeometry().left(); }
int TForm::Top() const { return window_->frameGeometry().top(); }

void TForm::SetWidth(int w) {
    window_->winId();  // the frame is known only once the platform window exists
    int frame = window_->frameGeometry().width() - window_->width();
    window_->resize(std::max(0, w - frame), window_->height());
}

void TForm::SetHeight(int h) {
    window_->winId();
    int frame = window_->frameGeometry().height() - window_->height();
    window_->resize(window_->width(), std::max(0, h - frame));
}

bool TForm::Visible() const { return window_->isVisible(); }

void TForm::PlaceOnShow() {
    if (placed_ || position_ == poDesigned) return;
    placed_ = true;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area = screen->availableGeometry();
    QRect frame = window_->frameGeometry();
    window_->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2) +
                  (window_->pos() - frame.topLeft()));
}

void TForm::Show() {
    window_->show();
    window_->raise();
}

void TForm::Hide() { window_->hide(); }

void TForm::Close() { window_->close(); }

bool TForm::CloseQuery() {
    TCloseAction action = caHide;
    FormClose(action);
    if (action == caNone) return false;
    if (Application && Application->MainForm() == this) Application->Terminate();
    return true;
}

void TForm::Dispatch(TMessage& message) { message.Result = 0; }

void TForm::DeliverMessages() { queue_->Dispatch(); }

struct TApplication::Impl {
    std::unique_ptr<QApplication> ownApp;
    TQtTimerService timers;
};

TApplication::TApplication(int& argc, char** argv) : impl_(std::make_unique<Impl>()) {
    if (!QApplication::instance()) impl_->ownApp = std::make_unique<TQtApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    SetTimerService(&impl_->timers);
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    SetTimerService(nullptr);
    if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    QApplication::setApplicationDisplayName(QString::fromStdString(title));
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

int TApplication::Run() {
    if (terminated_) return 0;
    return QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::ShowException(const std::string& text) { ExceptionBox()(title_, text); }
