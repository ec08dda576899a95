#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CommaLocale.h"
#include "MemoryMaps.h"
#include "TestWidget.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/QtTimers.h"
#include "platform/ui/StdCtrls.h"

namespace {

// A form that logs the messages it is sent or posted.
class TLogForm : public TForm {
  public:
    using TForm::TForm;
    std::vector<std::string>* log = nullptr;

  protected:
    void Dispatch(TMessage& m) override {
        if (m.Msg >= WM_USER && m.Msg < CM_BASE && log)
            log->push_back("message " + std::to_string(m.Msg - WM_USER));
        TForm::Dispatch(m);
    }
};

void Wait(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TButton* AddButton(TForm* form, int top, const std::string& name) {
    auto* b = new TButton(form);
    b->SetName(name);
    b->SetParent(form);
    b->SetBounds(10, top, 80, 25);
    return b;
}

// A point of the screen outside every window the tests below show (the file dialog, the largest,
// lies at the top left).
constexpr QPoint kAwayFromTheWindows(799, 599);

class FormsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Real toolkit timers: these tests run the loops themselves.
        SetTimerService(&timers);
        // The toolkit's cursor lies away from every window these tests show, wherever a test
        // before left it. The tests' mouse goes to the windows straight and never moves it; and
        // the offscreen screen enters a window shown under it without leaving the window below,
        // as no window system does, so a control there would stay entered and take no hover.
        QCursor::setPos(kAwayFromTheWindows);
        main = std::make_unique<TLogForm>();
        main->log = &log;
        main->SetBounds(0, 0, 300, 200);
        main->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main->Window()));
    }
    void TearDown() override {
        modal.reset();
        main.reset();
        SetTimerService(nullptr);
    }
    TQtTimerService timers;
    std::unique_ptr<TLogForm> main;
    std::unique_ptr<TLogForm> modal;
    std::vector<std::string> log;
};

TEST_F(FormsTest, ShowModalEndsCancelledWhenTheApplicationQuits) {
    modal = std::make_unique<TLogForm>();
    // The quit arrives as in the program: the main loop runs, a modal window is open on top of
    // it. Quitting with no main loop would leave the toolkit's quit flag set for later tests;
    // here the main loop clears it as it returns.
    modal->OnShow = [](TObject*) { QTimer::singleShot(0, [] { QCoreApplication::exit(0); }); };
    TModalResult result = -1;
    bool visibleAfter = true;
    // Should the quit be missed, this ends the loop with a result the test refuses; it is a
    // local so it can never fire into a later test.
    QTimer missed;
    missed.setSingleShot(true);
    QObject::connect(&missed, &QTimer::timeout, [&] {
        modal->SetModalResult(mrOk);
        QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
    });
    QTimer::singleShot(0, [&] {
        missed.start(3000);
        result = modal->ShowModal();
        visibleAfter = modal->Visible();
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(visibleAfter);
    // The quit ended with the main loop: a later modal loop runs normally.
    modal->OnShow = nullptr;
    QTimer::singleShot(0, [&] { modal->SetModalResult(mrOk); });
    EXPECT_EQ(modal->ShowModal(), mrOk);
}

TEST_F(FormsTest, ShowModalFromATimerKeepsTimersPostsAndSendsAlive) {
    modal = std::make_unique<TLogForm>();
    modal->log = &log;
    modal->SetBounds(20, 20, 200, 100);
    auto* starter = new TTimerComponent(main.get());
    auto* inner = new TTimerComponent(modal.get());
    inner->SetEnabled(false);
    inner->SetInterval(5);
    int ticks = 0;
    std::thread worker;
    std::atomic<bool> sendDone{false};
    inner->SetOnTimerEvent([&](TObject*) {
        ++ticks;
        log.push_back("inner tick");
        if (ticks == 1) {
            // A link reply arriving from a worker while the modal window is open.
            worker = std::thread([&] {
                bool ok = main->MessageTarget().Send(WM_USER + 2, 0, 0);
                sendDone = ok;
            });
        }
        if (ticks >= 3 && sendDone) {
            inner->SetEnabled(false);
            modal->SetModalResult(mrOk);
        }
    });
    TModalResult result = -1;
    bool modalWhileOpen = false;
    starter->SetInterval(1);
    starter->SetOnTimerEvent([&](TObject*) {
        starter->SetEnabled(false);  // one-shot use, as the program's timers do
        main->MessageTarget().Post(WM_USER + 1, 0, 0);
        inner->SetEnabled(true);
        modal->OnShow = [&](TObject*) {
            modalWhileOpen = modal->Modal();
            log.push_back("shown");
        };
        result = modal->ShowModal();
        log.push_back("returned");
    });
    Wait([&] { return result != -1; });
    if (worker.joinable()) worker.join();
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(modal->Visible());
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log.front(), "shown");
    EXPECT_EQ(log.back(), "returned");
    // The posted and the sent message were both handled inside the nested loop.
    auto at = [&](const std::string& s) {
        return std::find(log.begin(), log.end(), s) - log.begin();
    };
    EXPECT_LT(at("message 1"), at("returned"));
    EXPECT_LT(at("message 2"), at("returned"));
    EXPECT_GE(ticks, 3);
}

// A press the user began before a modal window came up (or before the window was disabled)
// ends there, as a press let go away from the control: its OnMouseUp runs, it does not click,
// its pressed look goes and it holds the mouse no longer. The user's own release, under the
// modal window or once it has gone, changes nothing more, and the next click is an ordinary one.
TEST_F(FormsTest, APressThatAModalWindowInterruptsEndsWithoutAClick) {
    auto* button = AddButton(main.get(), 10, "bPressed");
    auto* box = new TPaintBox(main.get());
    box->SetParent(main.get());
    box->SetBounds(100, 10, 40, 30);
    auto* panel = new TPanel(main.get());
    panel->SetParent(main.get());
    panel->SetBounds(150, 10, 60, 40);
    // A windowed control that takes the mouse to itself when pressed, and keeps it.
    panel->OnMouseDown = [panel](TObject*, TMouseButton, TShiftState, int, int) {
        panel->SetMouseCapture(true);
    };
    struct Target {
        const char* name;
        TControl* control;
        QWidget* widget;  // where the user's press lands
        QPoint at;
    } targets[] = {
        {"toolkit button", button, TestWidget(button), QPoint(5, 5)},
        {"graphic control", box, main->ClientWidget(), QPoint(110, 20)},
        {"panel holding the mouse", panel, TestWidget(panel), QPoint(5, 5)},
    };
    // How the press is interrupted: during() runs while it is; the user lets go of the button
    // then, or only once the window takes input again.
    struct Interrupt {
        const char* name;
        bool releaseAfter;
        std::function<void(const std::function<void()>& during)> run;
    } interrupts[] = {
        {"modal form", false,
         [&](const std::function<void()>& during) {
             modal = std::make_unique<TLogForm>();
             QTimer::singleShot(0, [&, during] {
                 during();
                 modal->SetModalResult(mrCancel);
             });
             modal->ShowModal();
         }},
        {"message box", false,
         [](const std::function<void()>& during) {
             QTimer poll;
             QObject::connect(&poll, &QTimer::timeout, [&] {
                 auto* box = qobject_cast<QMessageBox*>(ActiveToolkitDialog());
                 if (!box) return;
                 poll.stop();
                 during();
                 box->reject();
             });
             poll.start(5);
             DialogProvider().MessageBox("text", "caption", MB_OK);
         }},
        {"disabled window", true,
         [&](const std::function<void()>& during) {
             main->SetEnabled(false);
             during();
             main->SetEnabled(true);
         }},
    };
    for (const Target& t : targets) {
        int ups = 0, clicks = 0;
        t.control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
        t.control->OnClick = [&](TObject*) { ++clicks; };
        for (const Interrupt& in : interrupts) {
            SCOPED_TRACE(std::string(t.name) + ", " + in.name);
            ups = clicks = 0;
            QTest::mousePress(t.widget, Qt::LeftButton, Qt::NoModifier, t.at);
            ASSERT_EQ(ups, 0);
            int upsDuring = -1, clicksDuring = -1;
            bool heldDuring = true, downDuring = true;
            in.run([&] {
                upsDuring = ups;
                clicksDuring = clicks;
                heldDuring = t.control->MouseCapture() || QWidget::mouseGrabber() != nullptr;
                auto* pushed = qobject_cast<QAbstractButton*>(TestWidget(t.control));
                downDuring = pushed && pushed->isDown();
                if (!in.releaseAfter)
                    QTest::mouseRelease(t.widget, Qt::LeftButton, Qt::NoModifier, t.at);
            });
            if (in.releaseAfter)
                QTest::mouseRelease(t.widget, Qt::LeftButton, Qt::NoModifier, t.at);
            QTest::qWait(10);
            EXPECT_EQ(upsDuring, 1);
            EXPECT_EQ(clicksDuring, 0);
            EXPECT_FALSE(heldDuring);
            EXPECT_FALSE(downDuring);
            EXPECT_EQ(ups, 1) << "the user's own release ran OnMouseUp again";
            EXPECT_EQ(clicks, 0);
            QTest::mouseClick(t.widget, Qt::LeftButton, Qt::NoModifier, t.at);
            EXPECT_EQ(clicks, 1) << "the next click did not click";
            EXPECT_EQ(ups, 2);
            if (t.control->MouseCapture()) t.control->SetMouseCapture(false);  // the panel's
        }
    }
}

TEST_F(FormsTest, ModelessWindowAboveAModalOneStaysUsable) {
    modal = std::make_unique<TLogForm>();
    TLogForm later;
    later.SetBounds(60, 60, 200, 100);
    auto* mainButton = AddButton(main.get(), 10, "bMain");
    auto* laterButton = AddButton(&later, 10, "bLater");
    auto* close = AddButton(modal.get(), 10, "bClose");
    close->SetModalResult(mrCancel);
    mainButton->OnClick = [&](TObject*) { log.push_back("main clicked"); };
    laterButton->OnClick = [&](TObject*) { log.push_back("later clicked"); };
    bool mainBlocked = false, laterBlocked = true;
    QTimer::singleShot(0, [&] {
        // Inside the modal loop: a window shown now is not blocked.
        later.Show();
        mainBlocked = main->InputBlocked();
        laterBlocked = later.InputBlocked();
        QTest::mouseClick(TestWidget(mainButton), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(TestWidget(laterButton), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(TestWidget(close), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    });
    EXPECT_EQ(modal->ShowModal(), mrCancel);
    EXPECT_TRUE(mainBlocked);
    EXPECT_FALSE(laterBlocked);
    EXPECT_EQ(log, (std::vector<std::string>{"later clicked"}));
    EXPECT_FALSE(main->InputBlocked());
    QTest::mouseClick(TestWidget(mainButton), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(log.back(), "main clicked");
}

// The main window with a menu (File > Open, Alt+F and Ctrl+O) and two buttons: what a user can
// reach on it is counted.
struct TReachable {
    TMainMenu* menu;
    TMenuItem* open;
    TButton* button;
    TButton* other;
    int opened = 0, clicked = 0, entered = 0;
    explicit TReachable(TForm* form) {
        menu = new TMainMenu(form);
        auto* file = new TMenuItem(form);
        file->SetCaption("&File");
        menu->Items()->Add(file);
        open = new TMenuItem(form);
        open->SetCaption("&Open");
        open->Action()->setShortcut(QKeySequence("Ctrl+O"));
        file->Add(open);
        form->SetMenu(menu);
        open->OnClick = [this](TObject*) { ++opened; };
        button = AddButton(form, 10, "bMain");
        button->OnClick = [this](TObject*) { ++clicked; };
        button->OnMouseEnter = [this](TObject*) { ++entered; };
        other = AddButton(form, 60, "bOther");
    }
    // Tries every way in, as the window system delivers a user's input and straight to the
    // widgets; says which worked.
    std::vector<std::string> Try(TForm* form) {
        std::vector<std::string> worked;
        QMenuBar* bar = menu->MenuBar();
        QWindow* window = form->Window()->windowHandle();
        const QPoint file = bar->actionGeometry(bar->actions().value(0)).center();
        auto popupOpened = [&](const char* how) {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                worked.push_back(how);
                popup->close();
            }
        };
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, bar->mapTo(form->Window(), file));
        popupOpened("click on the menu bar");
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, file);
        popupOpened("click handed to the menu bar");
        // The user has brought the window to the front, as a window manager lets them.
        form->Window()->activateWindow();
        QApplication::setActiveWindow(form->Window());
        QTest::qWait(5);
        QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
        popupOpened("Alt+F");
        const int before = opened;
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(TestWidget(button), Qt::Key_O, Qt::ControlModifier);
        if (opened != before) worked.push_back("Ctrl+O");
        const int clicks = clicked;
        QTest::mouseClick(TestWidget(button), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        if (clicked != clicks) worked.push_back("button");
        // The mouse comes over the button from elsewhere in the window...
        const int entries = entered;
        const QPoint onButton = TestWidget(button)->mapTo(form->Window(), QPoint(5, 5));
        QTest::mouseMove(window, QPoint(onButton.x(), 150));
        QTest::mouseMove(window, onButton);
        QApplication::processEvents();
        if (entered != entries) worked.push_back("hover");
        // ...and a click there, as the window system delivers it, takes the keyboard focus
        // from the other button.
        TestWidget(other)->setFocus();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onButton);
        if (form->Window()->focusWidget() == TestWidget(button)) worked.push_back("focus");
        return worked;
    }
};

// While a modal window runs, and while the platform's own message box or file dialog does, the
// windows behind take no input at all: not their menus, menu keys or shortcuts, nor the mouse's
// hover, and a click there moves no focus. A disabled window takes none either. Once the
// modal window has gone, or the window is enabled, all of it works again.
TEST_F(FormsTest, AWindowBehindAModalOneTakesNoInputAtAll) {
    TReachable reach(main.get());
    QTest::qWait(20);  // the menu bar shows from the loop
    modal = std::make_unique<TLogForm>();
    modal->SetBounds(400, 300, 200, 100);  // away from the main window, as the mouse goes
    const std::vector<std::string> all = {"click on the menu bar",
                                          "click handed to the menu bar",
                                          "Alt+F",
                                          "Ctrl+O",
                                          "button",
                                          "hover",
                                          "focus"};
    ASSERT_EQ(reach.Try(main.get()), all) << "the main window is not reachable to begin with";
    struct Case {
        const char* name;
        std::function<bool()> up;
        std::function<void()> show;
    } cases[] = {
        {"modal form", [&] { return modal->Modal(); }, [&] { modal->ShowModal(); }},
        {"message box", [] { return qobject_cast<QMessageBox*>(ActiveToolkitDialog()) != nullptr; },
         [] { DialogProvider().MessageBox("text", "caption", MB_OK); }},
        {"file dialog", [] { return qobject_cast<QFileDialog*>(ActiveToolkitDialog()) != nullptr; },
         [] {
             TOpenDialog open;
             open.Execute();
         }},
        {"disabled window", [&] { return !main->Enabled(); },
         [&] {
             main->SetEnabled(false);
             Wait([&] { return main->Enabled(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> worked = {"never up"};
        bool blocked = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!c.up()) return;
            poll.stop();
            blocked = main->InputBlocked() || !main->Enabled();
            worked = reach.Try(main.get());
            if (auto* d = qobject_cast<QDialog*>(ActiveToolkitDialog())) d->reject();
            if (modal->Modal()) modal->SetModalResult(mrCancel);
            main->SetEnabled(true);
        });
        poll.start(5);
        c.show();
        poll.stop();
        QTest::qWait(20);  // the window behind is active again
        EXPECT_TRUE(blocked);
        EXPECT_EQ(worked, std::vector<std::string>{});
        EXPECT_FALSE(main->InputBlocked());
        EXPECT_EQ(reach.Try(main.get()), all);
    }
}

// Records the order in which windows are raised: the last one raised lies on top.
class TRaiseLog : public QObject {
  public:
    std::vector<QObject*> raised;
    void Watch(TForm& form) { form.Window()->installEventFilter(this); }
    bool Above(TForm& upper, TForm& lower) const {
        auto at = [&](TForm& f) {
            return std::find(raised.rbegin(), raised.rend(), f.Window()) - raised.rbegin();
        };
        return at(upper) < at(lower);  // counted from the last raised
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange) raised.push_back(o);
        return false;
    }
};

// A click on a window behind a modal one brings forward the windows that take input in their
// order: the modeless window shown above the modal one stays above it and is the active one.
TEST_F(FormsTest, AClickBehindAModalWindowKeepsItsOwnDialogOnTop) {
    modal = std::make_unique<TLogForm>();
    TLogForm dialog;
    modal->SetBounds(300, 0, 200, 100);
    dialog.SetBounds(300, 150, 200, 100);
    TRaiseLog log;
    for (TForm* f : {static_cast<TForm*>(main.get()), static_cast<TForm*>(modal.get()),
                     static_cast<TForm*>(&dialog)})
        log.Watch(*f);
    bool dialogAbove = false;
    QWidget* active = nullptr;
    QTimer::singleShot(0, [&] {
        dialog.Show();
        dialog.Window()->activateWindow();
        QTest::qWait(5);
        log.raised.clear();
        QTest::mouseClick(main->Window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, 20));
        QTest::qWait(20);
        dialogAbove = log.Above(dialog, *modal) && log.Above(*modal, *main);
        active = QApplication::activeWindow();
        modal->SetModalResult(mrCancel);
    });
    modal->ShowModal();
    EXPECT_TRUE(dialogAbove);
    EXPECT_EQ(active, dialog.Window());
}

// A modal window that came while a window was disabled (a question during a transfer) stays in
// front of it when that window is enabled again and given the focus; the window still waits.
TEST_F(FormsTest, AWindowEnabledUnderAModalOneStaysBlockedAndBehindIt) {
    modal = std::make_unique<TLogForm>();
    modal->SetBounds(300, 0, 200, 100);
    TRaiseLog log;
    log.Watch(*main);
    log.Watch(*modal);
    auto* button = AddButton(main.get(), 10, "bMain");
    int clicked = 0;
    button->OnClick = [&](TObject*) { ++clicked; };
    main->SetEnabled(false);
    bool blocked = false, modalAbove = false;
    QWidget* active = nullptr;
    QTimer::singleShot(0, [&] {
        log.raised.clear();
        main->SetEnabled(true);
        main->SetFocus();
        QTest::qWait(20);
        blocked = main->InputBlocked();
        modalAbove = log.Above(*modal, *main);
        active = QApplication::activeWindow();
        QTest::mouseClick(TestWidget(button), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        modal->SetModalResult(mrCancel);
    });
    modal->ShowModal();
    EXPECT_TRUE(blocked);
    EXPECT_TRUE(modalAbove);
    EXPECT_EQ(active, modal->Window());
    EXPECT_EQ(clicked, 0);
    EXPECT_FALSE(main->InputBlocked());
}

// Whatever ends a modal run, a result or an exception out of a close handler, the window is
// left not modal and hidden, the windows behind take input again, and it shows modally again
// and goes away cleanly.
TEST_F(FormsTest, ShowModalUnwindsAnExceptionOutOfItsHandlers) {
    struct Case {
        const char* name;
        std::function<void(TForm&)> arm;
    } cases[] = {
        {"OnCloseQuery throws",
         [](TForm& f) {
             f.OnCloseQuery = [](TObject*, bool&) { throw std::runtime_error("query"); };
         }},
        {"OnClose throws",
         [](TForm& f) {
             f.OnClose = [](TObject*, TCloseAction&) { throw std::runtime_error("close"); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modal = std::make_unique<TLogForm>();
        c.arm(*modal);
        QTimer::singleShot(0, [&] { modal->SetModalResult(mrOk); });
        EXPECT_THROW(modal->ShowModal(), std::runtime_error);
        EXPECT_FALSE(modal->Modal());
        EXPECT_FALSE(modal->Visible());
        EXPECT_FALSE(main->InputBlocked());
        modal->OnCloseQuery = nullptr;
        modal->OnClose = nullptr;
        QTimer::singleShot(0, [&] { modal->SetModalResult(mrYes); });
        EXPECT_EQ(modal->ShowModal(), mrYes);
        EXPECT_FALSE(main->InputBlocked());
        modal->Show();
        modal.reset();  // destroyed while shown, after the failed run
        QTest::qWait(5);
    }
}

TEST_F(FormsTest, ModalWindowsNest) {
    modal = std::make_unique<TLogForm>();
    TLogForm progress;
    std::vector<TModalResult> results;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { progress.SetModalResult(mrAbort); });
        results.push_back(progress.ShowModal());
        EXPECT_TRUE(modal->Modal());
        modal->Close();
    });
    results.push_back(modal->ShowModal());
    EXPECT_EQ(results, (std::vector<TModalResult>{mrAbort, mrCancel}));
    // A window up without a run is not made modal: it stays as it is and comes to the front;
    // the call has no answer to give.
    main->Show();
    EXPECT_EQ(main->ShowModal(), mrNone);
    EXPECT_FALSE(main->Modal());
    EXPECT_TRUE(main->Visible());
}

TEST_F(FormsTest, OnCloseActionDecidesWhetherTheWindowCloses) {
    struct Case {
        TCloseAction action;
        bool visibleAfter;
    } cases[] = {{caNone, true}, {caHide, false}, {caFree, false}};
    for (const auto& c : cases) {
        TForm f;
        f.Show();
        int calls = 0;
        f.OnClose = [&](TObject* sender, TCloseAction& action) {
            EXPECT_EQ(sender, &f);
            EXPECT_EQ(action, caHide);
            action = c.action;
            ++calls;
        };
        f.Close();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(f.Visible(), c.visibleAfter) << int(c.action);
    }
    // A refused close query stops before OnClose.
    TForm f;
    f.Show();
    f.OnCloseQuery = [](TObject*, bool& can) { can = false; };
    bool closed = false;
    f.OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    f.Close();
    EXPECT_FALSE(closed);
    EXPECT_TRUE(f.Visible());
}

TEST_F(FormsTest, ModalCloseRefusedByOnCloseKeepsTheLoopRunning) {
    modal = std::make_unique<TLogForm>();
    int attempts = 0;
    modal->OnClose = [&](TObject*, TCloseAction& action) {
        if (++attempts == 1) action = caNone;
    };
    QTimer::singleShot(0, [&] {
        modal->SetModalResult(mrOk);
        QTimer::singleShot(0, [&] { modal->SetModalResult(mrYes); });
    });
    EXPECT_EQ(modal->ShowModal(), mrYes);
    EXPECT_EQ(attempts, 2);
}

// An end asked of a modal window and taken back before its loop got to return (a window shown
// above it had the loop, or the same pass took it back): the window stays up in the same run,
// its close handlers not run, until a later result ends it.
TEST_F(FormsTest, AModalEndTakenBackBeforeItsLoopReturnsKeepsTheWindowUp) {
    modal = std::make_unique<TLogForm>();
    TLogForm above;
    int closes = 0;
    bool upAfter = false, modalAfter = false;
    modal->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            modal->SetModalResult(mrCancel);
            modal->SetModalResult(mrNone);
            above.SetModalResult(mrOk);
        });
        above.ShowModal();
        QTimer::singleShot(20, [&] {
            upAfter = modal->Visible();
            modalAfter = modal->Modal();
            modal->SetModalResult(mrYes);
        });
    });
    EXPECT_EQ(modal->ShowModal(), mrYes);
    EXPECT_TRUE(upAfter);
    EXPECT_TRUE(modalAfter);
    EXPECT_EQ(closes, 1);
}

// A window asked to run modally while its run is open, from a timer inside that run: by a
// window up above it, while its end is asked and not yet taken, while it is hidden, or while it
// is up in front. The call throws nothing and returns mrNone at once; there is one run, and the
// window goes on in it, shown, in front of the windows behind and under the ones above, until
// a later answer ends it, which the call that opened the run gets.
TEST_F(FormsTest, AWindowAskedToRunWhileItsRunIsOpenGoesOnInThatRun) {
    struct Case {
        const char* name;
        bool above, ending, hidden;
    } cases[] = {
        {"in front", false, false, false},
        {"under a window above it", true, false, false},
        {"ending under a window above it", true, true, false},
        {"hidden under a window above it", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modal = std::make_unique<TLogForm>();
        modal->SetBounds(300, 0, 200, 100);
        TLogForm above;
        above.SetBounds(300, 150, 200, 100);
        int closes = 0;
        modal->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
        struct {
            bool threw = true, up = false, modal = false, blocksMain = false, inFront = false;
            TModalResult nested = -1;
        } seen;
        const auto again = [&] {
            try {
                seen.nested = modal->ShowModal();
                seen.threw = false;
            } catch (...) {
            }
            seen.up = modal->Visible();
            seen.modal = modal->Modal();
        };
        QTimer::singleShot(0, [&] {
            if (!c.above) {
                again();
                QTest::qWait(20);
                seen.blocksMain = main->InputBlocked();
                seen.inFront = QApplication::activeWindow() == modal->Window();
                modal->SetModalResult(mrYes);
                return;
            }
            QTimer::singleShot(0, [&] {
                if (c.ending) modal->SetModalResult(mrOk);
                if (c.hidden) modal->Hide();
                again();
                above.SetModalResult(mrCancel);
            });
            above.ShowModal();
            QTimer::singleShot(20, [&] {
                seen.blocksMain = main->InputBlocked();
                seen.inFront = modal->Visible() && !modal->InputBlocked();
                modal->SetModalResult(mrYes);
            });
        });
        EXPECT_EQ(modal->ShowModal(), mrYes);
        EXPECT_FALSE(seen.threw);
        EXPECT_EQ(seen.nested, mrNone);
        EXPECT_TRUE(seen.up);
        EXPECT_TRUE(seen.modal);
        EXPECT_TRUE(seen.blocksMain);
        EXPECT_TRUE(seen.inFront);
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(modal->Modal());
        EXPECT_FALSE(modal->Visible());
        EXPECT_FALSE(main->InputBlocked());
        modal.reset();
    }
}

TEST_F(FormsTest, ReturnAndEscapeClickTheDefaultAndCancelButtons) {
    modal = std::make_unique<TLogForm>();
    auto* edit = new TEdit(modal.get());
    edit->SetParent(modal.get());
    edit->SetBounds(10, 50, 100, 21);
    auto* ok = AddButton(modal.get(), 10, "bOk");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = AddButton(modal.get(), 80, "bCancel");
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    for (auto [key, expected] : {std::pair{Qt::Key_Return, mrOk}, {Qt::Key_Escape, mrCancel}}) {
        QTimer::singleShot(0, [&, key = key] {
            edit->SetFocus();
            QTest::keyClick(TestWidget(edit), key);
        });
        EXPECT_EQ(modal->ShowModal(), expected);
    }
}

TEST_F(FormsTest, ButtonPassesItsModalResultBeforeOnClick) {
    modal = std::make_unique<TLogForm>();
    auto* b = AddButton(modal.get(), 10, "bYes");
    b->SetModalResult(mrYes);
    TModalResult seen = -1;
    b->OnClick = [&](TObject*) { seen = modal->ModalResult(); };
    QTimer::singleShot(0, [&] { b->Click(); });
    EXPECT_EQ(modal->ShowModal(), mrYes);
    EXPECT_EQ(seen, mrYes);
}

TEST_F(FormsTest, ClientSizeAndCentredPosition) {
    TForm f;
    f.SetClientWidth(250);
    f.SetClientHeight(120);
    EXPECT_EQ(f.ClientWidth(), 250);
    EXPECT_EQ(f.ClientHeight(), 120);
    f.SetPosition(poScreenCenter);
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.Window()));
    TRect area = Screen->WorkAreaRect();
    QRect frame = f.Window()->frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - (area.Left + area.Right - 1) / 2), 1);
    EXPECT_LE(std::abs(frame.center().y() - (area.Top + area.Bottom - 1) / 2), 1);
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_GT(Screen->Height(), 0);
}

TEST_F(FormsTest, ScreenCursorOverridesAndRestores) {
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(FormsTest, StayOnTopAndBorderStyleSetTheWindowKind) {
    TForm f;
    f.SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(f.Window()->windowFlags() & Qt::WindowStaysOnTopHint);
    f.SetBorderStyle(bsNone);
    EXPECT_TRUE(f.Window()->windowFlags() & Qt::FramelessWindowHint);
    f.SetBorderStyle(bsDialog);
    f.SetBorderIcons(0);
    EXPECT_FALSE(f.Window()->windowFlags() & Qt::WindowCloseButtonHint);
    // A dialog border stops the user, not the program, from resizing.
    f.SetClientWidth(222);
    f.SetClientHeight(111);
    EXPECT_EQ(f.ClientWidth(), 222);
    EXPECT_EQ(f.ClientHeight(), 111);
    EXPECT_EQ(f.Window()->minimumSize(), f.Window()->maximumSize());
}

TEST(Application, DecimalsUseADotWhateverTheMachinesLocale) {
    const ScopedCommaLocale comma;  // as the toolkit leaves it on such a machine
    ASSERT_TRUE(comma.Active());
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", -12.5);
    EXPECT_STREQ(text, "-12.5");
    EXPECT_DOUBLE_EQ(std::strtod("0.25", nullptr), 0.25);
}

// The program's start in a process where nothing ran before it: blocks are made until one comes
// from the stretch the start grew, and the process ends with 0 when that stretch is under
// large-page advice.
[[noreturn]] void StartAndExitWithTheHeapsAdvice() {
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    // Blocks come first from room freed earlier in this process (by the toolkit's own start),
    // then from what is left at the heap's old end; the stretch the start grew comes after
    // both. So blocks are made until one comes from there, however much room lay before it.
    const char* const untouched = static_cast<char*>(sbrk(0)) - mallinfo2().keepcost;
    std::vector<std::unique_ptr<char[]>> blocks;
    bool advised = false;
    for (int i = 1; i <= 64 * 1024 && !advised; ++i) {
        blocks.push_back(std::make_unique<char[]>(2000));
        blocks.back()[0] = char(i);
        if (i % 256 == 0 && blocks.back().get() >= untouched)
            advised = FlagsOfMappingHolding(blocks.back().get()).find(" hg ") != std::string::npos;
    }
    if (!advised)
        std::fprintf(stderr, "not advised: %s\n", FlagsOfMappingHolding(blocks.back().get()).c_str());
    std::fflush(stderr);
    std::_Exit(advised ? 0 : 1);
}

// Start-up makes tens of megabytes of small blocks; the application's start has the heap take
// them from one stretch under large-page advice, not a page fault at a time.
TEST(Application, ItsStartHasTheHeapGrowUnderLargePageAdvice) {
    if (const std::string why = HeapNotWatchable(); !why.empty()) GTEST_SKIP() << why;
    // The heap grows so once in a process, at its first start: where tests ran before this one
    // in the same process, that stretch was taken and used up by them, as far as the order they
    // ran in had it. So the start is watched in a process of its own, as the program has it:
    // this test program run anew, with this test alone.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartAndExitWithTheHeapsAdvice(), ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(Application, TerminateDuringCreationEndsRunBeforeAnythingIsShown) {
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    struct TfmFirst : public TForm {
        using TForm::TForm;
        void FormCreate() override { Application->Terminate(); }
    };
    TfmFirst* first = nullptr;
    app.CreateForm(first);
    first->TControl::SetVisible(true);
    EXPECT_EQ(app.MainForm(), first);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(first->Visible());
}

// A program whose windows are driven from outside its main loop (as the program's own tests
// drive it) may end while only a modal window runs; the next program's modal windows must still
// wait for their result, not return at once.
TEST(Application, AProgramEndedFromAModalWindowLeavesNoQuitBehind) {
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    {
        TApplication app(argc, argv);
        TForm dialog;
        QTimer quit;
        quit.setSingleShot(true);
        QObject::connect(&quit, &QTimer::timeout, [] { Application->Terminate(); });
        quit.start(0);
        EXPECT_EQ(dialog.ShowModal(), mrCancel);
        EXPECT_TRUE(app.Terminated());
    }
    TApplication next(argc, argv);
    TForm dialog;
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&] { dialog.SetModalResult(mrOk); });
    answer.start(20);
    EXPECT_EQ(dialog.ShowModal(), mrOk);
}

TEST(Application, OnDestroyRunsWhileTheWindowIsWhole) {
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    std::vector<std::string> log;
    {
        TApplication app(argc, argv);
        struct TfmOwn : public TForm {
            using TForm::TForm;
            std::string member = "still here";
        };
        TfmOwn* f = nullptr;
        app.CreateForm(f);
        f->OnDestroy = [&log, f](TObject*) { log.push_back(f->member); };
    }
    EXPECT_EQ(log, (std::vector<std::string>{"still here"}));
}

TEST_F(FormsTest, ResizeShowAndHideEvents) {
    main->OnResize = [&](TObject*) { log.push_back("resize"); };
    main->OnHide = [&](TObject*) { log.push_back("hide"); };
    main->OnShow = [&](TObject*) { log.push_back("show"); };
    main->SetBounds(0, 0, 310, 220);
    QApplication::processEvents();
    EXPECT_EQ(main->Width(), 310);
    main->Hide();
    main->Show();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "resize");
    EXPECT_EQ(log[log.size() - 2], "hide");
    EXPECT_EQ(log.back(), "show");
}

TEST(Application, ExceptionBoxGoesThroughTheDialogProvider) {
    int argc = 1;
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    TApplication app(argc, argv);
    app.SetTitle("DUV Eridoru Rudozar Oradod");
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    app.ShowException("List index out of bounds (3)");
    EXPECT_EQ(app.MessageBox("Sure?", "", MB_YESNO), IDYES);
    ASSERT_EQ(dialogs.Calls.size(), 2u);
    EXPECT_EQ(dialogs.Calls[0].Kind, "exception");
    EXPECT_EQ(dialogs.Calls[0].Text, "List index out of bounds (3)");
    EXPECT_EQ(dialogs.Calls[0].Caption, "DUV Eridoru Rudozar Oradod");
    EXPECT_EQ(dialogs.Calls[1].Caption, "DUV Eridoru Rudozar Oradod");
}

}  // namespace
