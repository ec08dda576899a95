#pragma once
// The whole program as main() starts it, for end-to-end tests: the same start-up routine creates
// every window (so the program's own dialog host, modal loops and bindings are in place), the
// main window is shown and finds a simulated unit of the test's own over TCP on 127.0.0.1 at an
// ephemeral port, with nothing recording above the link. What the unit received is read from
// the simulated unit itself.
//
// On request (TTime::Manual) the program reads the time from a clock of the test's own, which
// moves on only while no frame awaits the unit's reply (so no reply is ever late, unless the
// unit's faults make it give answers late: time then runs on to the next of them), and then
// no faster than the machine's time, or
// regardless once the test lets it run, so that the link's waits of many seconds cost none. Only
// what measures time on that clock runs on it: the link's waits for a reply and its time-outs (and
// the instrument controls' repaint spacing). The program's timers do not: TApplication puts the
// toolkit's timer service in place as it is made, after the test's, so every timer of the windows
// (the level polling, the discovery dialog's tries and their watchdog, the progress window's
// delayed showing, a held button's repeat) and the link's keep-alive run on the machine's time in
// this mode too; a test that needs one of them to have fired waits for what it does.
//
// The single-instance lock is not taken here: it belongs to main()'s own tests, and each test
// process starts one program at a time.
//
// Use:
//     TProgram program;
//     ASSERT_TRUE(program.Start());
//     program.Click(program.Control("vrbMicB"));
//     EXPECT_TRUE(program.WaitForFrame(kCmdMicLink));

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LinkTestSupport.h"
#include "SimTransports.h"
#include "SimUnit.h"
#include "TestWidget.h"
#include "app/Startup.h"
#include "controls/framed/RzBmpBtn.h"
#include "link/Lcmd.h"
#include "link/Lcomm.h"
#include "link/Lnet.h"
#include "model/Lunitcontrol.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "ui/dialogs/Fexit.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"

// The command line main() is given: the program's name alone.
struct TProgramArgs {
    int argc = 1;
    char arg0[10] = "rv350edit";
    char* argv[2] = {arg0, nullptr};
};

// Shows the main window of windows made as main() makes them, without the search for a unit,
// and runs the loop until the user closes it and confirms the exit; meanwhile runs first, from
// the loop, and *asked tells whether the close asked first. The loop's result, or 1 should it
// not end within ten seconds.
inline int RunUntilClosed(TApplication& app, const std::function<void()>& meanwhile = {},
                          bool* asked = nullptr) {
    fmMain->tmStartConnect.SetEnabled(false);
    fmMain->Show();
    // Both timers end with this run: the toolkit's application outlives it (every test of the
    // process shares one), and a quit left pending would end a later test's loops at once.
    QObject run;
    QTimer::singleShot(0, &run, [meanwhile, asked] {
        if (meanwhile) meanwhile();
        fmMain->Close();
        // The close asks first; its OK ends the program.
        const bool asking = fmExit && fmExit->Visible();
        if (asked) *asked = asking;
        if (asking) fmExit->btnOK->Click();
    });
    QTimer::singleShot(10000, &run, [] { QCoreApplication::exit(1); });
    return app.Run();
}

// A folder for a test's files, removed when the test process ends.
inline QString ScratchPath(const QString& name) {
    static QTemporaryDir dir;
    return QDir(dir.path()).filePath(name);
}

// A unit file in the scratch folder with one stored preset (U01, the factory image), for the
// transfers that send a unit file.
inline std::string UnitFileWithOnePreset(const QString& name) {
    const std::string path = ScratchPath(name).toStdString();
    LUnitControl model;
    model.SlotStatus[0] = 1;
    UnitFileRecord& r = model.SlotImages[1];
    r[0] = 1;
    r[1] = 0xFF;
    std::copy(DefaultUnitImage.begin() + 1, DefaultUnitImage.begin() + 1566, r.begin() + 2);
    EXPECT_TRUE(model.SaveUnitFile(path));
    return path;
}

// The three volumes an image holds, each before its limiter: the microphones', the music's and
// the effect's.
inline std::vector<int> VolumesAndLimiters(const ParameterImageBytes& image) {
    LUnitControl m;
    m.ParameterImage = image;
    return {m.GetVolPercent(0), m.GetLimit(0),      m.GetGain(2),
            m.GetLimit(2),      m.GetVolPercent(7), m.GetLimit(7)};
}

// The file dialogs the program opens while this lives are answered with one file.
class TFileDialogAnswered {
  public:
    explicit TFileDialogAnswered(const std::string& path) {
        TFileDialogAnswer answer;
        answer.Accepted = true;
        answer.Files = {path};
        dialogs_.FileAnswers.push_back(answer);
    }

  private:
    TScriptedDialogs dialogs_;
    TDialogProviderScope scope_{&dialogs_};
};

class TProgram {
  public:
    using Bytes = std::vector<uint8_t>;

    // How the program's time moves: with the machine's clock, or on the test's own clock.
    enum class TTime { Real, Manual };
    // How the unit is reached: over TCP, or as the only serial port, a pseudo-terminal (the
    // program then has no network address to try).
    enum class TLine { Tcp, Pty };
    explicit TProgram(TTime time = TTime::Real, TLine line = TLine::Tcp) : line_(line) {
        if (time == TTime::Manual) manual_ = std::make_unique<TManualTime>();
    }
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;
    ~TProgram() { Stop(); }

    // The simulated unit the program talks to; set its image or faults before Start.
    TSimUnit Unit;
    TSimTcpServer Server{Unit};
    TSimPty Pty{Unit};
    // Serial ports listed before the unit's own line (TLine::Pty), in order: devices that cannot
    // be opened, or lines that never answer. Set before Launch. The test's clock waits for no
    // reply on them.
    std::vector<std::string> LinesBefore;
    // With TLine::Pty, the port on 127.0.0.1 of a server the program holds as its network
    // address, tried before the serial lines in every scan (0: the program holds no address).
    // Set before Launch. While the last port named is the unit's, the test's clock waits for the
    // reply of a TCP try too: such a try lasts the dialog's time for it.
    int AddressPortBefore = 0;
    // While this holds, the program's time stands still on the test's clock (asked before each
    // step of it).
    std::function<bool()> ClockHeld;

    // Starts the unit and the program, and returns as soon as the program's windows are up: the
    // program then looks for the unit on its own, as it does when a user starts it.
    ::testing::AssertionResult Launch() {
        std::string error;
        std::string address = "127.0.0.1:1";  // nothing listens there
        if (line_ == TLine::Tcp) {
            if (!Server.Start("127.0.0.1", 0, &error))
                return ::testing::AssertionFailure() << "server: " << error;
            address = "127.0.0.1:" + std::to_string(Server.Port());
        } else {
            if (!Pty.Start(&error)) return ::testing::AssertionFailure() << "pty: " << error;
            std::string ports;
            for (const std::string& path : LinesBefore) ports += path + ":";
            setenv("RV350_SERIAL_PORTS", (ports + Pty.SlavePath()).c_str(), 1);
            if (AddressPortBefore) address = "127.0.0.1:" + std::to_string(AddressPortBefore);
            // The ports are numbered in the order listed.
            unitPort_ = "COM" + std::to_string(LinesBefore.size() + 1);
        }
        run_ = std::make_unique<QObject>();
        RunScope() = run_.get();
        if (manual_) {
            // A driver on every loop, the modal ones included.
            driver_.setInterval(1);
            QObject::connect(&driver_, &QTimer::timeout, [this] { Drive(); });
            driver_.start();
        }
        // The address is read once, when the main window is made.
        setenv("RV350_UNIT_ADDRESS", address.c_str(), 1);
        app_ = std::make_unique<TApplication>(args_.argc, args_.argv);
        CreateApplicationForms(*app_);
        setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
        if (!fmMain) return ::testing::AssertionFailure() << "no main window";
        // No stored address: the serial ports are the only candidates.
        if (line_ == TLine::Pty && !AddressPortBefore) fmMain->IpAddress = 0;
        // As the program's own start does once the windows are made.
        if (TForm* main = app_->MainForm()) main->Show();
        Activate(Window());
        return ::testing::AssertionSuccess();
    }

    // Starts the unit and the program, and waits until the program has found the unit and read
    // its parameters (discovery and progress windows closed, level polling running). A failure
    // says why, when that did not happen within the time.
    ::testing::AssertionResult Start(int ms = 20000) {
        if (auto launched = Launch(); !launched) return launched;
        // Discovery and the parameter read run modally; should they never end, they are ended
        // here so the test fails instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { CancelModals(); });
        guard.start(ms);
        const bool up = Pump([] { return Connected(); }, ms + 1000);
        guard.stop();
        if (!up)
            return ::testing::AssertionFailure()
                   << "the program did not connect to the simulated unit";
        // Let the level polling's first round trip settle so a test starts from a quiet link.
        Settle(50);
        return ::testing::AssertionSuccess();
    }

    // Closes the program through its own exit handshake and lets every window go.
    void Stop() {
        driver_.stop();
        if (!app_) return;
        CancelModals();
        if (fmMain) {
            fmMain->SetExitConfirmed(true);
            fmMain->Close();
        }
        Settle(20);
        app_.reset();
        // Whatever still waits for a window of this run (a modal that never came) goes with it.
        RunScope() = nullptr;
        run_.reset();
        setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
        setenv("RV350_SERIAL_PORTS", "", 1);
    }

    // The unit goes away (over TCP its connection closes and its port refuses; over the
    // pseudo-terminal it falls silent), and comes back.
    void DropUnit() {
        if (line_ == TLine::Tcp)
            Server.Drop();
        else
            Pty.Drop();
    }
    bool BringUnitBack() {
        if (line_ == TLine::Pty) {
            Pty.Restart();
            return true;
        }
        return Server.Restart();
    }
    // The open link of the program, whichever it is.
    static LLink* OpenLink() {
        if (!fmMain) return nullptr;
        if (LLink* l = fmMain->ComLink.load()) return l;
        if (LLink* l = fmMain->UsbLink.load()) return l;
        return fmMain->NetLink.load();
    }

    // ---- the test's own clock ----

    // Lets the program's time run on regardless of replies (true), or only between them.
    void RunClock(bool on) { running_ = on; }
    // The program's time that passed on the test's clock, in ms.
    int64_t ClockMs() const { return manual_ ? manual_->Clock().NowMs() : 0; }
    // Moves the program's time on by ms in small steps, letting the link and the windows act.
    void Advance(int64_t ms) {
        for (int64_t done = 0; done < ms; done += 100) {
            stepping_ = true;
            manual_->Timers().Advance(std::min<int64_t>(100, ms - done));
            stepping_ = false;
            Settle(3);
        }
    }
    // A frame is out and unanswered on the open link. A reply the link holds back while it tells
    // whether it was owed for an earlier frame has come: its grace runs on the program's time.
    static bool AwaitingReply() {
        if (!fmMain) return false;
        const LSendQueue* queue = nullptr;
        if (auto* net = dynamic_cast<LNetProc*>(fmMain->NetLink.load())) queue = &net->Queue();
        if (auto* com = dynamic_cast<LCommProc*>(fmMain->ComLink.load())) queue = &com->Queue();
        return queue && queue->Busy() && !queue->Holding();
    }

    TApplication& App() { return *app_; }
    TfmMain& Main() { return *fmMain; }

    // Linked to the unit, its parameters read, no discovery or progress window open.
    static bool Connected() {
        return fmMain && fmMain->Linked && fmMain->tmInLevelDet.Enabled() &&
               !(fmProcess && fmProcess->Visible()) && !(fmNetwork && fmNetwork->Visible());
    }

    // Runs the GUI thread until done() holds or ms passed.
    static bool Pump(const std::function<bool()>& done, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        for (;;) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (done()) return true;
            if (t.elapsed() > ms) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static void Settle(int ms) {
        Pump([] { return false; }, ms);
    }

    // A component of the main window by name, of class T.
    template <class T = TControl>
    static T* Control(const std::string& name) {
        return fmMain ? fmMain->FindComponent<T>(name) : nullptr;
    }

    // ---- what reached the unit ----

    // Forgets what the unit received so far, so a step's frames stand alone.
    void ClearFrames() { Unit.ClearFrames(); }
    // The frames received with this command code, in order.
    std::vector<Bytes> Frames(uint8_t code) { return Unit.FramesWithCode(code); }
    // Waits for count frames of the code (the link paces frames one at a time).
    bool WaitForFrame(uint8_t code, size_t count = 1, int ms = 3000) {
        return Pump([&] { return Unit.FramesWithCode(code).size() >= count; }, ms);
    }
    // Lets the link drain: nothing queued, nothing awaiting its reply.
    void Drain(int ms = 300) { Settle(ms); }
    // The frames that only keep the link and the meters going.
    static bool Background(uint8_t code) {
        return code == kCmdLevels || code == kCmdPoll || code == kCmdKeepAlive ||
               code == kCmdStatus;
    }
    // The frames received that carry an edit or a request of the user's.
    std::vector<Bytes> EditFrames() {
        std::vector<Bytes> out;
        for (const Bytes& f : Unit.Frames())
            if (!Background(f[5])) out.push_back(f);
        return out;
    }
    // Waits until the unit has received no edit for quietMs (at most ms in all).
    void Quiet(int quietMs = 40, int ms = 5000) {
        size_t seen = EditFrames().size();
        QElapsedTimer still;
        still.start();
        Pump(
            [&] {
                if (const size_t now = EditFrames().size(); now != seen) {
                    seen = now;
                    still.restart();
                }
                // On a loaded machine the next frame of an edit may come later than the
                // quiet spell: the link must also have nothing out or queued.
                return still.elapsed() >= quietMs && LinkIdle();
            },
            ms);
    }
    // Every edit handed to the program's network link has been answered by the unit: none is
    // queued and none is out awaiting its reply (the meters' and the link's own frames may be).
    static bool LinkIdle() {
        auto* net = fmMain ? dynamic_cast<LNetProc*>(fmMain->NetLink.load()) : nullptr;
        if (!net) return true;
        // The queue first: a frame leaves it for the transmit buffer, never the other way.
        for (const Bytes& f : net->Queue().Frames())
            if (f.size() > 5 && !Background(f[5])) return false;
        const Bytes out = net->TransmitBuffer();
        return !(net->Queue().Busy() && out.size() > 5 && !Background(out[5]));
    }
    // The payload of a frame: the bytes after its code, before the end marker.
    static Bytes Payload(const Bytes& frame) {
        if (frame.size() < 9) return {};
        return Bytes(frame.begin() + 6, frame.end() - 3);
    }

    // ---- a user's hand ----

    // The main window's toolkit window.
    static QWidget* Window() { return TestWidget(fmMain)->window(); }

    // The window a control lies in (the main window's or a dialog's).
    static QWidget* WindowOf(const TControl* c) {
        const TControl* top = c;
        while (top->Parent()) top = top->Parent();
        if (QWidget* w = TestWidget(top)) return w->window();
        return Window();
    }

    // The widget a user's mouse meets at a point of a control (whatever lies on top there), and
    // that point in the widget's coordinates.
    static QWidget* WidgetAt(const TControl* c, const TPoint& at, QPoint& local) {
        QWidget* win = WindowOf(c);
        const TPoint g = c->ClientToScreen(at);
        const QPoint inWin = win->mapFromGlobal(QPoint(g.x, g.y));
        QWidget* w = win->childAt(inWin);
        if (!w) w = win;
        local = w->mapFrom(win, inWin);
        return w;
    }
    static TPoint Centre(const TControl* c) { return {c->Width() / 2, c->Height() / 2}; }

    // True when a click at the control's centre would reach the control itself: it is showing
    // and nothing covers that point.
    static bool OnTop(const TControl* c) {
        if (!c || !c->Showing()) return false;
        QPoint local;
        QWidget* w = WidgetAt(c, Centre(c), local);
        if (QWidget* own = TestWidget(c)) return w == own || own->isAncestorOf(w);
        // A graphic control is found by its windowed parent at that point.
        const TWinControl* parent = c->Parent();
        if (!parent || w != TestWidget(parent)) return false;
        const TPoint p = c->ClientToParent(Centre(c), parent);
        return parent->ControlAtPos(p, true) == c;
    }

    // A left click where the control's point lies on the screen (its centre by default).
    static void Click(const TControl* c) { Click(c, Centre(c)); }
    static void Click(const TControl* c, const TPoint& at) {
        QPoint local;
        QWidget* w = WidgetAt(c, at, local);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, local);
        Settle(5);
    }
    // A click, and then the window's thread held for holdMs doing nothing, as a loaded machine
    // may hold it: the click is made the moment a level request has been handed to the network
    // link and the unit has had none since the link was idle, so the window has neither written
    // the request nor read its answer when it stalls. False when no request came in time.
    bool ClickAsTheWindowStalls(const TControl* c, int holdMs) {
        auto* net = dynamic_cast<LNetProc*>(fmMain->NetLink.load());
        if (!net || !Pump([&] { return !net->Queue().Busy(); })) return false;
        const size_t answered = Unit.FramesWithCode(kCmdLevels).size();
        QElapsedTimer t;
        t.start();
        // One pass of the loop at a time, so nothing runs between the sight and the click.
        for (;;) {
            QApplication::processEvents();
            const Bytes out = net->TransmitBuffer();
            if (net->Queue().Busy() && out.size() > 5 && out[5] == kCmdLevels &&
                Unit.FramesWithCode(kCmdLevels).size() == answered)
                break;
            if (t.elapsed() > 5000) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        QPoint local;
        QWidget* w = WidgetAt(c, Centre(c), local);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, local);
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        return true;
    }
    // A drag with the left button from one point of the control to another.
    static void Drag(const TControl* c, const TPoint& from, const TPoint& to, int steps = 4) {
        QPoint local;
        QWidget* w = WidgetAt(c, from, local);
        const QPoint end = local + QPoint(to.x - from.x, to.y - from.y);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, local);
        for (int i = 1; i <= steps; ++i) {
            const QPoint p = local + (end - local) * i / steps;
            QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(w, &move);
            Settle(3);
        }
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, end);
        Settle(5);
    }
    // Turns the mouse wheel one notch (delta 120 up, -120 down) over a point of a control.
    static void Wheel(const TControl* c, const TPoint& at, int delta) {
        QPoint local;
        QWidget* w = WidgetAt(c, at, local);
        QWheelEvent wheel(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        Settle(3);
    }
    // The top bar's page buttons, with the tag of the page each shows.
    static constexpr std::pair<const char*, int> kPageButtons[] = {
        {"rzbMenuGain", 8}, {"rzbMenuInA", 0},  {"rzbMenuInC", 2},  {"rzbMenuOut1", 3},
        {"rzbMenuOut2", 4}, {"rzbMenuOut3", 5}, {"rzbMenuOut4", 6}, {"rzbMenuOut5", 7}};
    // Clicks the button of a page not on view; true once the page is on view.
    static bool ShowPage(int tag) {
        for (const auto& [name, t] : kPageButtons)
            if (t == tag && fmMain->CurrentPage != tag) Click(Control(name));
        return fmMain->CurrentPage == tag;
    }
    // Makes a window the active one, as the user's click on it would.
    static void Activate(QWidget* window) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        Settle(5);
    }
    // A key pressed and released where the keyboard focus is.
    static void Key(Qt::Key key) {
        if (!QApplication::activeWindow()) Activate(Window());
        QWidget* target = QApplication::focusWidget();
        if (!target) target = Window();
        QTest::keyClick(target, key);
        Settle(5);
    }

    // ---- modal windows ----

    // Arranges for act to run once form shows modally; the step that opens it then returns
    // when act has ended the window.
    static void WhenModal(TForm* form, std::function<void()> act, int ms = 5000) {
        auto* poll = new QTimer(RunScope());
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(poll, &QTimer::timeout, [poll, form, act, started, ms] {
            if (form && form->Visible() && form->Modal()) {
                poll->stop();
                poll->deleteLater();
                act();
            } else if (started->elapsed() > ms) {
                poll->stop();
                poll->deleteLater();
            }
        });
        poll->start(10);
    }
    // The window showing modally now, if any.
    static TForm* AnyModal() {
        for (TComponent* c : std::vector<TComponent*>(Application->ComponentList()))
            if (auto* f = dynamic_cast<TForm*>(c); f && f->Visible() && f->Modal()) return f;
        return nullptr;
    }
    // Arranges for act to run on the first window that shows modally within ms.
    static void WhenAnyModal(std::function<void(TForm*)> act, int ms = 5000) {
        auto* poll = new QTimer(RunScope());
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(poll, &QTimer::timeout, [poll, act, started, ms] {
            TForm* modal = AnyModal();
            if (modal || started->elapsed() > ms) {
                poll->stop();
                poll->deleteLater();
            }
            if (modal) act(modal);
        });
        poll->start(10);
    }
    // A window of the program's own (but except) has its modal run open, shown or hidden: until
    // the run's loop has returned, even once its end was asked, the windows it blocked as it
    // started take no input.
    static bool RunOpen(const TForm* except = nullptr) {
        if (!Application) return false;
        for (TComponent* c : std::vector<TComponent*>(Application->ComponentList()))
            if (auto* f = dynamic_cast<TForm*>(c); f && f != except && f->Modal()) return true;
        return false;
    }
    // Ends every modal window open now.
    static void CancelModals() {
        if (!Application) return;
        for (TComponent* c : std::vector<TComponent*>(Application->ComponentList()))
            if (auto* f = dynamic_cast<TForm*>(c); f && f->Modal()) f->SetModalResult(mrCancel);
    }

  private:
    // The program run now going: the owner of what waits on its windows, gone when it stops.
    static QObject*& RunScope() {
        static QObject* scope = nullptr;
        return scope;
    }

    void Drive() {
        if (stepping_ || (ClockHeld && ClockHeld())) return;
        stepping_ = true;
        const bool idle = !running_ && OnUnitLine() && !AwaitingReply();
        if (!idle) idleFromMs_ = -1;
        if (running_)
            manual_->Timers().Advance(100);
        else if (!OnUnitLine())
            manual_->Timers().Advance(10);
        else if (idle) {
            if (IdleMayStep()) manual_->Timers().Advance(10);
        } else if (const int64_t step = LateStepMs(); step > 0)
            manual_->Timers().Advance(step);
        stepping_ = false;
    }
    // While nothing awaits the unit's reply, the link counts silence on this clock (a wait that
    // ends with nothing heard counts as a resend, and enough of them as no reply), and what
    // ends a silence runs on the machine's time (the level polls, the keep-alive): the clock
    // runs no faster than the machine's then, or on a busy machine the link would count a
    // silence the program never left it in, and give the unit up.
    bool IdleMayStep() {
        if (idleFromMs_ < 0) {
            idleFromMs_ = ClockMs();
            idleReal_.start();
        }
        return ClockMs() + 10 - idleFromMs_ <= idleReal_.elapsed();
    }
    // The unit owes answers it gives late: time runs on to the next of them, or to the end of
    // the link's wait if that comes first, at most 100 ms a step. It stands still while the
    // link's worker acts (it is not in a wait) or has yet to act on the end of its wait, and
    // while an answer that fell due is still on its way: so the link and the unit see their
    // times come in the order they come, however busy the machine.
    int64_t LateStepMs() const {
        int64_t until = Unit.NextLateMs();
        if (until < 0) return 0;
        const LWorkerThread* worker = nullptr;
        if (auto* net = dynamic_cast<LNetProc*>(fmMain->NetLink.load())) worker = &net->Worker();
        if (auto* com = dynamic_cast<LCommProc*>(fmMain->ComLink.load())) worker = &com->Worker();
        if (worker) {
            if (!worker->Waiting()) return 0;
            until = std::min(until, worker->WaitUntilMs());
        }
        return std::min<int64_t>(until - ClockMs(), 100);
    }
    // The open link is the unit's: over TCP always, over serial lines only the unit's own.
    bool OnUnitLine() const {
        return line_ == TLine::Tcp || (fmMain && fmMain->ComPortName == unitPort_);
    }

    TProgramArgs args_;
    TLine line_;
    std::string unitPort_ = "COM1";  // the name the program gives the unit's serial line
    // The test's clock, in force from before the program is made until after it is gone, so
    // the link measures all its time on it. Its timer service holds none of the program's
    // timers: TApplication replaces it before the windows are made.
    std::unique_ptr<TManualTime> manual_;
    QTimer driver_;
    bool running_ = false;
    bool stepping_ = false;
    int64_t idleFromMs_ = -1;  // the clock's time as the link last fell idle, -1 while busy
    QElapsedTimer idleReal_;   // the machine's time since then
    std::unique_ptr<TApplication> app_;
    std::unique_ptr<QObject> run_;
};
