// The program as main() starts it lets go of the unit cleanly and finds it again, over TCP and
// over a pseudo-terminal: every log-out it sends on its way out of a connection reaches the
// unit (a wrong unit at start-up, the connect button, closing the window), and after a lost
// link one click on Scan reconnects once the unit is back, on a connection of its own (as does
// a Scan after a try that found no unit). The program runs on the test's own clock, so the
// waits for a silent unit cost no real time; each case is repeated because what it guards
// against was lost only now and then.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ProgramFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "link/Lcmd.h"
#include "link/Ldefine.h"
#include "model/Lunitcontrol.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "ui/dialogs/Fabout.h"
#include "ui/dialogs/Fexit.h"
#include "ui/dialogs/Finformation.h"

namespace {

using TLine = TProgram::TLine;
using Bytes = std::vector<uint8_t>;

// The addresses of the log-outs the unit received, in order.
std::vector<int> LogOuts(TProgram& program) {
    std::vector<int> out;
    for (const Bytes& f : program.Frames(kCmdLogOut)) out.push_back(f[3]);
    return out;
}

// Waits for the unit to have received exactly these log-outs. The program may close its end a
// moment before the unit has read the last frame; nothing further arrives later. Once the
// program has ended, the wait runs none of its events: what reaches the unit then was on its
// way before the program let go.
::testing::AssertionResult UnitLoggedOut(TProgram& program, const std::vector<int>& expected,
                                         bool programRuns = true) {
    const auto wait = [&](const std::function<bool()>& done, int ms) {
        if (programRuns) return TProgram::Pump(done, ms);
        for (int waited = 0; waited < ms && !done(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };
    wait([&] { return LogOuts(program).size() >= expected.size(); }, 3000);
    wait([] { return false; }, 20);
    const std::vector<int> got = LogOuts(program);
    if (got == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "log-outs to " << ::testing::PrintToString(got)
                                         << ", wanted " << ::testing::PrintToString(expected);
}

// Runs step, which may open modal windows whose loops it returns from only when they close,
// and then waits until done holds. Modal windows still open after ms are ended, so a failure
// ends the test instead of hanging it.
bool RunUntil(const std::function<void()>& step, const std::function<bool()>& done,
              int ms = 30000) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { TProgram::CancelModals(); });
    guard.start(ms);
    bool stepped = false;
    QTimer::singleShot(0, [&] {
        step();
        stepped = true;
    });
    const bool ok = TProgram::Pump([&] { return stepped && done(); }, ms + 1000);
    guard.stop();
    if (!ok) TProgram::CancelModals();
    return ok;
}

std::string LineName(const ::testing::TestParamInfo<TLine>& info) {
    return info.param == TLine::Tcp ? "Tcp" : "Pty";
}

class ProgramConnect : public ::testing::TestWithParam<TLine> {};

// A unit that answers the identity request as another model: the box says so and the unit is
// logged out, to every address, before the link goes; then, as every close of an identified
// unit does, to address 1. Twenty starts, every one of them.
TEST_P(ProgramConnect, AWrongUnitIsLoggedOutAtEveryStart) {
    for (int start = 1; start <= 20; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        TProgram program(TProgram::TTime::Manual, GetParam());
        program.Unit.SetIdentity("QEXORV351 V011");
        ASSERT_TRUE(program.Launch());
        struct {
            bool box = false;
            std::string text;
        } seen;
        // The box runs a loop of its own; it is read, and closed once the link has gone, from a
        // watch that runs in every loop.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen.box || !(fmInformation->Visible() && fmInformation->Modal())) return;
            if (TProgram::OpenLink()) return;  // the disconnect follows the box
            seen.box = true;
            seen.text = fmInformation->lbMessage->Caption();
            TProgram::Click(fmInformation->btnOK);
        });
        watch.start(1);
        const bool done = RunUntil([] {}, [&] { return seen.box && !TProgram::AnyModal(); });
        watch.stop();
        ASSERT_TRUE(done) << "the box did not show, or the link did not go";
        EXPECT_EQ(seen.text, fmMain->GetLanguageText("SID_INFO_ERROR_UNIT"));
        EXPECT_TRUE(UnitLoggedOut(program, {255, 1}));
        EXPECT_TRUE(program.Frames(kCmdStatus).empty());
        EXPECT_FALSE(fmMain->Linked);
        // The hidden discovery dialog's run has ended: the window takes input, and a later
        // connect can run the dialog again.
        EXPECT_FALSE(fmNetwork->Modal());
        EXPECT_FALSE(fmMain->InputBlocked());
        program.Stop();
    }
}

// The connect button disconnects a linked unit and connects it again, ten times: each
// disconnect logs the unit out once, and the unit then hears nothing more from that link.
TEST_P(ProgramConnect, TheConnectButtonLogsTheUnitOutEveryTime) {
    TProgram program(TProgram::TTime::Manual, GetParam());
    ASSERT_TRUE(program.Start());
    auto* button = TProgram::Control<TRzBmpButton>("rzbMenuLink");
    ASSERT_NE(button, nullptr);
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        program.Quiet();
        program.ClearFrames();
        ASSERT_TRUE(RunUntil([&] { TProgram::Click(button); },
                             [] { return !TProgram::OpenLink() && !fmMain->Linked; }));
        EXPECT_TRUE(UnitLoggedOut(program, {1}));
        const size_t heard = program.Unit.FrameCount();
        EXPECT_EQ(program.Unit.Frames().back()[5], kCmdLogOut);
        EXPECT_EQ(button->Caption(), fmMain->GetLanguageText("SID_UNLINK"));
        EXPECT_TRUE(button->Enabled());
        // Connecting again: the discovery dialog closes once the unit has answered.
        ASSERT_TRUE(
            RunUntil([&] { TProgram::Click(button); }, [] { return TProgram::Connected(); }));
        EXPECT_GT(program.Unit.FrameCount(), heard);
    }
}

// The user closes the window of a linked program and confirms: the unit is logged out before
// the link goes, and before the program's loop ends. Ten starts, every one of them.
TEST_P(ProgramConnect, ClosingTheWindowLogsTheUnitOutEveryTime) {
    for (int start = 1; start <= 10; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        TProgram program(TProgram::TTime::Manual, GetParam());
        ASSERT_TRUE(program.Start());
        program.Quiet();
        program.ClearFrames();
        // In the program's own loop, as a user's close ends it: the close box asks first, and
        // its OK closes the window for good.
        bool asked = false;
        bool quietBeforeOk = false;
        QTimer::singleShot(0, [&] {
            TProgram::Window()->close();
            asked = fmExit->Visible();
            quietBeforeOk = program.Frames(kCmdLogOut).empty();
            if (asked) TProgram::Click(fmExit->btnOK);
        });
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stuck.start(10000);
        EXPECT_EQ(program.App().Run(), 0);
        stuck.stop();
        ASSERT_TRUE(asked);
        EXPECT_TRUE(quietBeforeOk);
        EXPECT_FALSE(TProgram::OpenLink());
        EXPECT_TRUE(UnitLoggedOut(program, {1}, false));
        program.Stop();
    }
}

// What the discovery dialog's labels say when its window is shown, before its first paint.
class TShownTexts : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            scan = fmNetwork->lblScan->Caption();
            counter = fmNetwork->lblDeviceID->Caption();
        }
        return false;
    }
    void Reset() {
        shown = false;
        scan.clear();
        counter.clear();
    }
    bool shown = false;
    std::string scan, counter;
};

// The unit goes away a second after the scan that found it (the one at start, then each Scan),
// while linked; the discovery dialog says the link broke from its first paint, and 8 s later
// still says so, with no timer of that scan's try left to end it: nothing but the user changes
// it. (The windows' timers run on the machine's time here, the link on the test's clock; the
// 8 s pass on that clock, and the try's timers are looked at directly.) The unit comes back and
// the user clicks Scan once: the program is linked again, on a connection of its own (over TCP
// the unit sees exactly one new one). Ten times in a row.
TEST_P(ProgramConnect, OneScanReconnectsOnceTheUnitIsBack) {
    TProgram program(TProgram::TTime::Manual, GetParam());
    // When the unit last answered a scan, on the program's clock.
    int64_t answeredAt = -1;
    bool answered = false;
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [&] {
        const bool now = fmNetwork && fmNetwork->ScanResult == 1;
        if (now && !answered) answeredAt = program.ClockMs();
        answered = now;
    });
    answers.start(1);
    ASSERT_TRUE(program.Start());
    TShownTexts shown;
    TestWidget(fmNetwork)->window()->installEventFilter(&shown);
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        program.Quiet();
        ASSERT_GE(answeredAt, 0);
        // The clock moves on between replies only, as the program's own time would.
        TProgram::Pump([&] { return program.ClockMs() >= answeredAt + 1000; }, 10000);
        shown.Reset();
        struct {
            bool clicked = false;
            int64_t brokenAt = -1;
            std::string brokenText, laterText, laterCounter, afterText;
            bool laterButtons = false, tryLeft = true;
            int connections = 0;
        } seen;
        // The dialog runs a loop of its own: the unit is brought back and Scan clicked from a
        // watch that runs in every loop, 8 s after the dialog has said the link broke.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen.clicked) {
                if (fmNetwork->Visible()) seen.afterText = fmNetwork->lblScan->Caption();
                return;
            }
            if (!(fmNetwork->Visible() && fmNetwork->Modal() && fmNetwork->btnOK->Enabled()))
                return;
            if (seen.brokenAt < 0) {
                seen.brokenAt = program.ClockMs();
                seen.brokenText = fmNetwork->lblScan->Caption();
                return;
            }
            if (program.ClockMs() - seen.brokenAt < 8000) return;
            seen.clicked = true;
            program.RunClock(false);
            seen.laterText = fmNetwork->lblScan->Caption();
            seen.laterCounter = fmNetwork->lblDeviceID->Caption();
            seen.laterButtons = fmNetwork->btnOK->Enabled() && fmNetwork->btnExit->Enabled();
            seen.tryLeft = fmNetwork->tmWatchDog.Enabled() || fmNetwork->tmConnect.Enabled();
            ASSERT_TRUE(program.BringUnitBack());
            seen.connections = program.Server.Connections();
            TProgram::Click(fmNetwork->btnOK);
        });
        watch.start(1);
        const bool up = RunUntil(
            [&] {
                program.DropUnit();
                // The link's wait for the silent unit, and the 8 s after, run on regardless of
                // replies.
                program.RunClock(true);
            },
            [&] { return seen.clicked && TProgram::Connected(); }, 60000);
        watch.stop();
        program.RunClock(false);
        ASSERT_TRUE(seen.clicked) << "the dialog never said the link broke, or not for 8 s";
        const std::string broken = fmMain->GetLanguageText("SID_LINK_BROKEN");
        EXPECT_TRUE(shown.shown);
        EXPECT_EQ(shown.scan, broken) << "the dialog's first paint";
        EXPECT_EQ(shown.counter, "") << "the dialog's first paint";
        EXPECT_EQ(seen.brokenText, broken);
        EXPECT_EQ(seen.laterText, broken) << "8 s after the dialog said the link broke";
        EXPECT_EQ(seen.laterCounter, "");
        EXPECT_TRUE(seen.laterButtons);
        EXPECT_FALSE(seen.tryLeft) << "a try's timer still runs under the broken link";
        ASSERT_TRUE(up) << "one Scan did not reconnect; the dialog said: " << seen.afterText;
        if (GetParam() == TLine::Tcp) {
            EXPECT_EQ(program.Server.Connections(), seen.connections + 1);
        }
    }
    TestWidget(fmNetwork)->window()->removeEventFilter(&shown);
}

// A try that found no unit leaves nothing behind: a unit that answered the scan with the wrong
// direction byte ends the try ("No Device found."), and the Scan after it starts on a
// connection of its own instead of the one that try was left with.
TEST(ProgramScan, AScanAfterAFailedTryStartsOnAConnectionOfItsOwn) {
    TProgram program(TProgram::TTime::Manual);
    TSimFaults confused;
    confused.WrongDirection = true;
    program.Unit.SetFaults(confused);
    ASSERT_TRUE(program.Launch());
    struct {
        bool clicked = false;
        std::string failedText;
        int connections = 0;
    } seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.clicked ||
            !(fmNetwork->Visible() && fmNetwork->Modal() && fmNetwork->btnOK->Enabled()))
            return;
        seen.clicked = true;
        seen.failedText = fmNetwork->lblScan->Caption();
        seen.connections = program.Server.Connections();
        program.Unit.SetFaults(TSimFaults{});
        TProgram::Click(fmNetwork->btnOK);
    });
    watch.start(1);
    const bool up = RunUntil([] {}, [&] { return seen.clicked && TProgram::Connected(); }, 60000);
    watch.stop();
    ASSERT_TRUE(seen.clicked) << "the failed try never ended";
    EXPECT_EQ(seen.failedText, fmMain->GetLanguageText("SID_NO_DEVICE"));
    EXPECT_EQ(seen.connections, 1);
    ASSERT_TRUE(up) << "the Scan after the failed try did not connect";
    EXPECT_EQ(program.Server.Connections(), 2);
}

INSTANTIATE_TEST_SUITE_P(Lines, ProgramConnect, ::testing::Values(TLine::Tcp, TLine::Pty),
                         LineName);

// ---- demo mode or a new scan during a try ----

// The request codes a unit received, in order.
std::vector<int> Codes(const TSimUnit& unit) {
    std::vector<int> out;
    for (const Bytes& f : unit.Frames()) out.push_back(f[5]);
    return out;
}

// The button of the discovery dialog the user clicks during COM2's try.
enum class TLeave { Demo, ScanAgain };

struct TDemoCase {
    const char* Name;
    TLeave Click;
    // COM2 is a line that never answers and the unit is on COM3; else the unit is on COM2 and
    // answers the scan late.
    bool SilentLineBetween = false;
    // The user connects afterwards through the Connect menu item, else the link button.
    bool ByMenu = false;
    // The program holds a network address, tried first in every scan, whose server accepts the
    // connection and never answers.
    bool DeafAddress = false;
    // After Demo the window says it is linked with no link under it, as an earlier fault left
    // it, and the user presses the link button.
    bool SaysLinked = false;
};

void PrintTo(const TDemoCase& c, std::ostream* os) { *os << c.Name; }

class ProgramDemo : public ::testing::TestWithParam<TDemoCase> {};

// The discovery dialog's timers run on the machine's time. COM1 could not be opened: once the
// dialog says the link broke, with both buttons enabled, the rest of that try's ten seconds is
// over at once.
void EndABrokenPortsTry() {
    if (fmMain->ComPortName == "COM1" && fmNetwork->btnExit->Enabled() &&
        fmNetwork->tmWatchDog.Enabled())
        fmNetwork->tmWatchDogTimer(nullptr);
}

// The links the program holds open now, of every kind.
int OpenLinks() {
    return (fmMain->ComLink.load() ? 1 : 0) + (fmMain->UsbLink.load() ? 1 : 0) +
           (fmMain->NetLink.load() ? 1 : 0);
}

std::string UnlinkedCaption() {
    return std::string(kProgramTitle) + " " + std::string(kVersionText);
}

// No unit linked, and the window says so: the link button and Connect enabled, with their
// unlinked captions.
bool ShowsUnlinked() {
    auto* button = TProgram::Control<TRzBmpButton>("rzbMenuLink");
    return !fmMain->Linked && !TProgram::OpenLink() && !TProgram::AnyModal() && button->Enabled() &&
           !button->Down() && button->Caption() == fmMain->GetLanguageText("SID_UNLINK") &&
           fmMain->Connect->Enabled() &&
           fmMain->Connect->Caption() == fmMain->GetLanguageText("SID_CONNECT") &&
           fmMain->Caption() == UnlinkedCaption();
}

// COM1 cannot be opened: the dialog says the link broke, and COM2's try follows with both
// buttons still enabled. The user clicks Demo or Scan while that try's port is open and its
// scan unanswered: the try in flight ends with the scan. At no moment are two links open.
// After Demo, neither the late answer nor the try's failure links anything or opens another
// port (15 s on, the unit has heard nothing but that one scan); the program runs without a
// unit, its connect controls enabled, and the user's connect then finds the unit. After Scan,
// the new scan goes its own way to the unit on COM2 and links it; the link button then ends
// that link, the unit logged out, and links again.
TEST_P(ProgramDemo, DemoOrScanAgainEndsTheSerialTryInFlight) {
    const TDemoCase& c = GetParam();
    const bool demo = c.Click == TLeave::Demo;
    struct {
        bool clicked = false, buttons = false, tryOpen = false;
        std::string brokenText, scanText;
        int64_t demoAt = 0;
        int mostLinks = 0;
    } seen;
    TProgram program(TProgram::TTime::Manual, TLine::Pty);
    TSimUnit quiet;
    TSimFaults deaf;
    for (int code = 0; code < 256; ++code) deaf.SilentCodes.insert(static_cast<uint8_t>(code));
    quiet.SetFaults(deaf);
    TSimPty quietLine{quiet};
    TSimTcpServer quietServer{quiet};
    program.LinesBefore = {ScratchPath("demo-no-such-port").toStdString()};
    if (c.DeafAddress) {
        ASSERT_TRUE(quietServer.Start("127.0.0.1", 0));
        program.AddressPortBefore = quietServer.Port();
    }
    if (c.SilentLineBetween) {
        ASSERT_TRUE(quietLine.Start());
        program.LinesBefore.push_back(quietLine.SlavePath());
    } else {
        // Late enough for any machine's click to come first.
        TSimFaults late;
        late.DelayCodes = {kCmdScan};
        late.DelayMs = 3000;
        program.Unit.SetFaults(late);
    }
    TSimUnit& tried = c.SilentLineBetween ? quiet : program.Unit;
    const auto onTry = [] { return fmMain->ComLink.load() && fmMain->ComPortName == "COM2"; };
    // The try's link waits on the test's clock, which stands still until the click: a silent
    // line's wait would end the try first.
    program.ClockHeld = [&] { return !seen.clicked && fmMain && onTry(); };
    ASSERT_TRUE(program.Launch());
    auto* button = TProgram::Control<TRzBmpButton>("rzbMenuLink");
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.clicked) {
            seen.mostLinks = std::max(seen.mostLinks, OpenLinks());
            if (fmNetwork->Visible()) EndABrokenPortsTry();
            return;
        }
        if (!(fmNetwork->Visible() && fmNetwork->Modal())) return;
        if (fmMain->ComPortName == "COM1" && fmNetwork->btnExit->Enabled())
            seen.brokenText = fmNetwork->lblScan->Caption();
        EndABrokenPortsTry();
        if (!onTry() || tried.FramesWithCode(kCmdScan).empty()) return;
        seen.clicked = true;
        seen.scanText = fmNetwork->lblScan->Caption();
        seen.buttons = fmNetwork->btnOK->Enabled() && fmNetwork->btnExit->Enabled();
        seen.tryOpen = fmMain->Scanning;
        // From now on the unit answers at once. With an address to try first, the late answer
        // still comes, during that try. Without one, the new scan is back on COM2 before it
        // would come, and that try would hear two answers to its scan: it is dropped, and the
        // try's failure is what could act behind the new scan instead.
        const bool lateAnswer = demo || c.DeafAddress;
        if (!demo) program.Unit.SetFaults(TSimFaults{});
        if (!lateAnswer) program.BringUnitBack();
        TProgram::Click(demo ? fmNetwork->btnExit : fmNetwork->btnOK);
        seen.mostLinks = OpenLinks();
        // Were the try still open, its time would run out now, before the new scan's first try
        // opens.
        if (!lateAnswer) program.Advance(500);
        seen.demoAt = program.ClockMs();
    });
    watch.start(1);
    // The test's clock waits for every reply on the unit's line, and moves no faster than a
    // hundredth of a second per millisecond: 15 s of it pass only after whatever the try's
    // answer or failure would have set going.
    const bool ended =
        RunUntil([] {},
                 [&] {
                     if (!seen.clicked) return false;
                     if (!demo) return TProgram::Connected();
                     return !TProgram::AnyModal() && program.ClockMs() >= seen.demoAt + 15000;
                 },
                 60000);
    program.ClockHeld = nullptr;
    ASSERT_TRUE(seen.clicked) << "COM2's try never came";
    ASSERT_TRUE(ended) << "the dialog said " << fmNetwork->lblScan->Caption();
    EXPECT_EQ(seen.brokenText, fmMain->GetLanguageText("SID_LINK_BROKEN"));
    EXPECT_EQ(seen.scanText, fmMain->GetLanguageText("SID_SCAN") + "COM2 ......");
    EXPECT_TRUE(seen.buttons);
    EXPECT_TRUE(seen.tryOpen);
    if (demo) {
        EXPECT_EQ(fmMain->Caption(), UnlinkedCaption());
        EXPECT_FALSE(fmMain->Linked);
        EXPECT_FALSE(fmMain->Connected);
        EXPECT_FALSE(fmMain->Scanning);
        EXPECT_EQ(TProgram::OpenLink(), nullptr);
        EXPECT_FALSE(fmMain->tmInLevelDet.Enabled());
        EXPECT_EQ(fmMain->ComPortName, "COM2") << "a later port was tried";
        EXPECT_EQ(Codes(tried), std::vector<int>{kCmdScan});
        if (c.SilentLineBetween) {
            EXPECT_EQ(Codes(program.Unit), std::vector<int>{});
        }
        EXPECT_FALSE(fmNetwork->Visible());
        EXPECT_TRUE(button->Enabled());
        EXPECT_TRUE(fmMain->Connect->Enabled());
        // The unit, answering at once again, is found by the user's connect.
        program.Unit.SetFaults(TSimFaults{});
        ASSERT_TRUE(program.BringUnitBack());  // the late answer it still held is gone
    } else {
        EXPECT_EQ(fmMain->Caption(), UnlinkedCaption() + "    Connected Port => COM2");
        EXPECT_NE(fmMain->ComLink.load(), nullptr);
    }

    // The link button ends the link the window says it has, whether or not there is one.
    if (!demo || c.SaysLinked) {
        if (c.SaysLinked) {
            fmMain->Linked = true;
            button->SetCaption(fmMain->GetLanguageText("SID_LINK"));
            button->SetDown(true);
            fmMain->Connect->SetCaption(fmMain->GetLanguageText("SID_DISCONNECT"));
            fmMain->SetCaption(UnlinkedCaption() + "    Connected Port => COM1");
        }
        program.ClearFrames();
        ASSERT_TRUE(RunUntil([&] { TProgram::Click(button); }, [] { return ShowsUnlinked(); }))
            << "linked " << fmMain->Linked << ", link button enabled " << button->Enabled()
            << ", Connect enabled " << fmMain->Connect->Enabled() << ", caption "
            << fmMain->Caption();
        // A unit that was linked is logged out; with no link there is nothing to send it on.
        EXPECT_TRUE(UnitLoggedOut(program, demo ? std::vector<int>{} : std::vector<int>{1}));
    }

    program.ClearFrames();
    const bool up = RunUntil(
        [&] {
            if (c.ByMenu)
                fmMain->Connect->Click();
            else
                TProgram::Click(button);
        },
        [] { return TProgram::Connected(); }, 60000);
    watch.stop();
    ASSERT_TRUE(up) << "the connect did not link; the dialog said "
                    << fmNetwork->lblScan->Caption();
    EXPECT_EQ(fmMain->Caption(), UnlinkedCaption() + "    Connected Port => " +
                                     (c.SilentLineBetween ? "COM3" : "COM2"));
    EXPECT_TRUE(program.WaitForFrame(kCmdLevels));
    EXPECT_EQ(seen.mostLinks, 1) << "links open at once after the click";
}

INSTANTIATE_TEST_SUITE_P(
    Ports, ProgramDemo,
    ::testing::Values(TDemoCase{"TwoPortsLateAnswer", TLeave::Demo},
                      TDemoCase{"ThreePortsSilentLine", TLeave::Demo, true, true},
                      TDemoCase{"LinkButtonWithNoLink", TLeave::Demo, false, false, false, true},
                      TDemoCase{"ScanAgainTwoPorts", TLeave::ScanAgain},
                      TDemoCase{"ScanAgainDeafAddress", TLeave::ScanAgain, false, false, true}),
    [](const ::testing::TestParamInfo<TDemoCase>& info) { return std::string(info.param.Name); });

// ---- the unit ends the connection ----

using TEnd = TSimTcpServer::TEnd;

// What the program is doing when the unit closes or resets its connection.
enum class TWhile {
    Idle,        // nothing but the meters and the keep-alive
    Transfer,    // a transfer chosen from the File menu, its progress window up
    Held,        // the user holds a repeating button pressed
    Modal,       // a box of the program's own is open
    FileDialog,  // File > Open's file dialog, the toolkit's own, is open
    // The toolkit's file dialog has put its own box over itself: File > Save's overwrite
    // question for the name of a file that exists, or File > Open's "File not found."
    FileQuestion,
    Message,  // the program's message box says File > Open's file is no preset
};

struct TUnitEndCase {
    const char* Name;
    TWhile While;
    const char* What;  // the menu item of the transfer, or the button held
    TEnd How;
    // The machine is busy and its loop late: the discovery dialog's end and the progress
    // window's showing for the parameter read after the Scan come due in one pass, before the
    // loops above the transfer's window have returned.
    bool Busy = false;
    // The unit that answers the Scan has another identity.
    bool WrongUnit = false;
};

void PrintTo(const TUnitEndCase& c, std::ostream* os) { *os << c.Name; }

const TUnitEndCase kUnitEndCases[] = {
    {"IdleClose", TWhile::Idle, nullptr, TEnd::Close},
    {"IdleReset", TWhile::Idle, nullptr, TEnd::Reset},
    {"DownloadAllClose", TWhile::Transfer, "Download", TEnd::Close},
    {"DownloadAllReset", TWhile::Transfer, "Download", TEnd::Reset},
    {"UploadAllClose", TWhile::Transfer, "Upload", TEnd::Close},
    {"OpenSendingClose", TWhile::Transfer, "Open", TEnd::Close},
    {"OpenSendingCloseBusy", TWhile::Transfer, "Open", TEnd::Close, true},
    {"OpenFileDialogClose", TWhile::FileDialog, "Open", TEnd::Close},
    {"HeldLimiterClose", TWhile::Held, "rzbMicLimitAdd", TEnd::Close},
    {"AboutBoxClose", TWhile::Modal, nullptr, TEnd::Close},
    {"SaveQuestionClose", TWhile::FileQuestion, "Save", TEnd::Close},
    {"OpenNotFoundClose", TWhile::FileQuestion, "Open", TEnd::Close},
    {"FileErrorBoxWrongUnit", TWhile::Message, "Open", TEnd::Close, false, true},
};

// What a connection of the program's own sends the unit before the user edits anything: the
// search, the identity and status, the parameter read, and the link's own frames.
bool ConnectionFrame(const Bytes& f) {
    static const std::vector<uint8_t> codes = {
        kCmdScan,          kCmdIdentity,       kCmdStatus,   kCmdStartUpload,
        kCmdCurrentPreset, kCmdReadPresetName, kCmdReadBlock};
    return TProgram::Background(f[5]) || std::count(codes.begin(), codes.end(), f[5]) > 0;
}

class ProgramUnitEnds : public ::testing::TestWithParam<TUnitEndCase> {};

// Counts the times a form's window is shown while this lives.
class TShowCount : public QObject {
  public:
    explicit TShowCount(TForm* form) : window_(form ? TestWidget(form)->window() : nullptr) {
        if (window_) window_->installEventFilter(this);
    }
    ~TShowCount() override {
        if (window_) window_->removeEventFilter(this);
    }
    int shown = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++shown;
        return false;
    }

  private:
    QPointer<QWidget> window_;
};

// A left click, and a key, as the window system delivers a user's: to the window the widget
// lies in, which hands them on.
void UserClick(QWidget* w, const QPoint& at) {
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      w->mapTo(w->window(), at));
    TProgram::Settle(5);
}
void UserClick(const TControl* c) {
    QPoint local;
    QWidget* w = TProgram::WidgetAt(c, TProgram::Centre(c), local);
    UserClick(w, local);
}
void UserKey(QWidget* window, char key) {
    QTest::keyClick(window->windowHandle(), key);
    TProgram::Settle(5);
}

// The toolkit's file dialog open now, whether or not it takes input.
QFileDialog* ShownFileDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Whether the file dialog takes a user's key and a click on its Cancel button: a key typed
// into its name field changes the field, the click ends the dialog.
struct TFileDialogInput {
    bool keys = false, click = false;
};
TFileDialogInput TryTheFileDialog(QFileDialog* dialog, bool cancel) {
    TFileDialogInput took;
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    const QString before = edit ? edit->text() : QString();
    // Where the keys of its window go, whether or not that window is active.
    if (edit) edit->setFocus(Qt::OtherFocusReason);
    UserKey(dialog, 'q');
    took.keys = edit && edit->text() != before;
    auto* box = dialog->findChild<QDialogButtonBox*>();
    QPushButton* cancelButton = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
    if (cancel && cancelButton) {
        UserClick(cancelButton, cancelButton->rect().center());
        took.click = !dialog->isVisible();
    }
    return took;
}

// The box the toolkit's file dialog runs over itself, while it is up.
QMessageBox* ShownQuestion() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w);
            b && b->isVisible() && qobject_cast<QFileDialog*>(b->parentWidget()))
            return b;
    return nullptr;
}

// The order in which windows came to the front (shown or raised), the last on top.
class TFrontLog : public QObject {
  public:
    std::vector<QObject*> order;
    void Watch(QWidget* w) { w->installEventFilter(this); }
    bool Above(const QWidget* upper, const QWidget* lower) const {
        const auto at = [&](const QWidget* w) {
            return std::find(order.rbegin(), order.rend(), w) - order.rbegin();
        };
        return at(upper) < at(lower);  // counted from the last
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange || e->type() == QEvent::Show) order.push_back(o);
        return false;
    }
};

// The unit closes or resets its TCP connection. The program ends the link at once, as on any
// link event: within a second of its time the discovery dialog is up, over whatever was open,
// a transfer under way has ended with its progress window gone, a held press has ended, and the
// window is unlinked. The program does not try the unit again by itself; one Scan reconnects on
// a new connection, and the unit then hears only that connection's own frames: nothing of the
// ended transfer or press follows. The program runs on the test's clock, which stands still
// while a frame awaits its reply, so a link left to its time-outs would never end.
// A box the file dialog put over itself is, once the unit is back, the active window above its
// dialog and takes the click that answers it; the dialog then takes input, and a file the user
// would not replace keeps its bytes. A box of the program's own that was up says, when the unit
// that answers the Scan is the wrong one, that it is, with no error on the way.
TEST_P(ProgramUnitEnds, TheLinkEndsAtOnceAndOneScanReconnects) {
    const TUnitEndCase& c = GetParam();
    // A unit file with one stored preset for Download All, the factory preset for Open.
    const std::string unitFile = UnitFileWithOnePreset("ends.unt");
    const std::string presetFile = ScratchPath("ends.prs").toStdString();
    ASSERT_TRUE(LUnitControl().SavePresetFile(presetFile));
    // The file File > Save is given the name of, which the user keeps; a file that is no preset.
    const QString keptFile = ScratchPath("ends-kept.prs");
    const std::string kept = "a file the user keeps";
    const std::string noPreset = ScratchPath("ends-nopreset.prs").toStdString();
    std::ofstream(keptFile.toStdString(), std::ios::binary) << kept;
    std::ofstream(noPreset, std::ios::binary) << "no preset";
    // An error out of a handler is shown in a box of its own (one that passes the program's
    // catch ends the test).
    std::vector<std::string> errors;
    SetExceptionBox([&](const std::string&, const std::string& text) { errors.push_back(text); });
    struct TNoErrorBox {
        ~TNoErrorBox() { SetExceptionBox({}); }
    } noErrorBox;
    TProgram program(TProgram::TTime::Manual);
    program.Unit.StoreSlot(3, DefaultUnitImage);  // a stored preset for Upload All
    ASSERT_TRUE(program.Start());
    // The toolkit's own file dialog where the case opens it; elsewhere the file is chosen.
    std::optional<TFileDialogAnswered> dialog;
    if (c.While == TWhile::Message)
        dialog.emplace(noPreset);
    else if (c.While != TWhile::FileDialog && c.While != TWhile::FileQuestion)
        dialog.emplace(std::string(c.What ? c.What : "") == "Open" ? presetFile : unitFile);
    const bool saving = std::string(c.What ? c.What : "") == "Save";
    TFrontLog front;
    TControl* held = nullptr;
    QWidget* heldWidget = nullptr;
    bool pressed = false;
    QPoint heldAt;
    if (c.While == TWhile::Held) {
        ASSERT_TRUE(TProgram::ShowPage(8));
        held = TProgram::Control(c.What);
        ASSERT_TRUE(TProgram::OnTop(held)) << c.What;
    }
    program.Quiet();
    program.ClearFrames();
    // A transfer is ended by the unit itself as it receives the transfer's fourth frame (the
    // meters' and the link's own frames not counted), unanswered: by then the transfer's
    // progress window is up. A transfer of one preset is over too soon for a watch to catch.
    TShowCount progressShows(fmProcess);
    if (c.While == TWhile::Transfer) {
        TSimFaults end;
        end.EndAtFrame = 4;
        end.EndReset = c.How == TEnd::Reset;
        for (int code = 0; code < 256; ++code)
            if (!TProgram::Background(uint8_t(code))) end.EndCodes.insert(uint8_t(code));
        program.Unit.SetFaults(end);
    }

    struct {
        int phase = 0;
        int64_t closedAt = 0, dialogAt = 0;
        bool ended = false, progressUp = true, linkLeft = true, linked = true;
        bool repeating = true, overTheBox = false;
        int transferState = -1, connections = 0;
        bool fileDialogUnder = false, scanTookClick = false, busyPass = false;
        bool progressShown = false;
        TFileDialogInput fileDialogBehind, fileDialogAfter;
        std::string caption, brokenText;
        size_t transferFrames = 0;
        bool asked = false, questionActive = false, questionAbove = false;
        bool questionTookClick = false, boxModal = false, discoveryLeft = true;
        bool boxActive = false;
        // Since nothing blocks the window that is to take the input back.
        QElapsedTimer freeSince;
        std::string boxText;
    } seen;
    // Once nothing blocks a window any more, the window system hands it the input back on a
    // later pass: true once it has (took), or once it has had five seconds to (the check that
    // follows then fails).
    const auto handedBack = [&](bool took) {
        if (!seen.freeSince.isValid()) seen.freeSince.start();
        return took || seen.freeSince.elapsed() > 5000;
    };
    // The file dialog is given a name, and its Return: the name of the kept file to save, or
    // of no file to open.
    const auto ask = [&] {
        QFileDialog* d = ShownFileDialog();
        if (seen.asked || !d) return;
        seen.asked = true;
        const QString name = saving ? keptFile : ScratchPath("ends-missing.prs");
        // Later, from the loop: the box runs a loop of its own under the key.
        QTimer::singleShot(0, d, [d, name] {
            auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
            if (!edit) return;
            edit->setFocus(Qt::OtherFocusReason);
            edit->setText(name);
            QTest::keyClick(d->windowHandle(), Qt::Key_Return);
        });
    };
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        switch (seen.phase) {
            case 0: {  // the unit ends the connection once the program is where the case says
                // A transfer's end is the unit's own; the other states last until the test
                // ends them.
                if (c.While == TWhile::Transfer) {
                    if (program.Server.Ended() == 0) return;
                    seen.phase = 1;
                    seen.ended = true;
                    seen.progressShown = progressShows.shown > 0;
                } else {
                    // The box up in its run, the file dialog up, the button held and stepping.
                    bool ready = true;
                    if (c.While == TWhile::Modal) ready = fmAbout->Visible() && fmAbout->Modal();
                    if (c.While == TWhile::FileDialog) ready = ShownFileDialog() != nullptr;
                    if (c.While == TWhile::Held)
                        ready = pressed &&
                                fmMain->FindComponent<TTimerComponent>("tmLimitUp")->Enabled();
                    if (c.While == TWhile::FileQuestion && !(ask(), ShownQuestion())) return;
                    if (c.While == TWhile::Message &&
                        !(fmInformation->Visible() && fmInformation->Modal()))
                        return;
                    if (!ready) return;
                    if (QMessageBox* question = ShownQuestion()) {
                        front.Watch(question);
                        front.Watch(ShownFileDialog());
                    }
                    seen.phase = 1;
                    seen.ended = program.Server.EndConnection(c.How);
                }
                seen.transferFrames = program.Unit.FrameCount();
                seen.closedAt = program.ClockMs();
                program.ClearFrames();
                return;
            }
            case 1:  // the discovery dialog comes
                if (!(fmNetwork->Visible() && fmNetwork->Modal())) return;
                seen.phase = 2;
                seen.dialogAt = program.ClockMs();
                seen.progressUp = fmProcess->Visible();
                seen.transferState = fmMain->TransferState;
                seen.linkLeft = TProgram::OpenLink() != nullptr;
                seen.linked = fmMain->Linked || fmMain->Connected;
                seen.caption = fmMain->Caption();
                seen.repeating = fmMain->FindComponent<TTimerComponent>("tmLimitUp")->Enabled();
                seen.overTheBox = fmAbout->Visible();
                seen.fileDialogUnder = ShownFileDialog() != nullptr;
                return;
            case 2:  // it says the link broke; the user clicks Scan
                if (!fmNetwork->btnOK->Enabled()) return;
                seen.phase = 3;
                seen.brokenText = fmNetwork->lblScan->Caption();
                seen.connections = program.Server.Connections();
                if (c.Busy) seen.phase = 5;
                // The hand that held the button lets go under the dialog.
                if (heldWidget)
                    QTest::mouseRelease(heldWidget, Qt::LeftButton, Qt::NoModifier, heldAt);
                if (c.WrongUnit) program.Unit.SetIdentity("QEXORV351 V011");
                if (c.While == TWhile::FileQuestion) {
                    UserClick(fmNetwork->btnOK);
                    seen.scanTookClick = !fmNetwork->btnOK->Enabled();
                } else if (c.While == TWhile::FileDialog) {
                    // The file dialog behind the discovery dialog takes neither keys nor
                    // clicks; the Scan is clicked as the user's hand clicks it.
                    if (QFileDialog* d = ShownFileDialog())
                        seen.fileDialogBehind = TryTheFileDialog(d, true);
                    UserClick(fmNetwork->btnOK);
                    seen.scanTookClick = !fmNetwork->btnOK->Enabled();
                } else {
                    TProgram::Click(fmNetwork->btnOK);
                }
                return;
            case 5:  // the Scan has the unit answer; the parameter read is asked for
                if (!(fmNetwork->ScanResult == 1 && fmMain->tmProcessShow.Enabled())) return;
                seen.phase = 3;
                // Both come due in the one pass the loaded machine's loop makes: the dialog's
                // end first, as it was asked for first, then the window's showing.
                seen.busyPass = fmNetwork->Visible();
                fmNetwork->tmConnect.SetEnabled(false);
                fmNetwork->tmConnectTimer(nullptr);
                fmMain->tmProcessShowTimer(nullptr);
                return;
            case 3:  // linked again; the box the close came under is closed by the user
                if (c.WrongUnit) {
                    // The wrong unit is logged out and its link gone; the box says so. The
                    // discovery dialog's run has returned (the box under it takes no input until
                    // then), and the box has taken the input back.
                    const std::vector<int> outs = LogOuts(program);
                    if (TProgram::OpenLink() || std::count(outs.begin(), outs.end(), 255) == 0 ||
                        TProgram::RunOpen(fmInformation) || !handedBack(fmInformation->Active()))
                        return;
                    seen.phase = 4;
                    seen.discoveryLeft = fmNetwork->Visible();
                    seen.boxModal = fmInformation->Visible() && fmInformation->Modal();
                    seen.boxActive = fmInformation->Active();
                    seen.boxText = fmInformation->lbMessage->Caption();
                    UserClick(fmInformation->btnOK);
                    return;
                }
                if (!TProgram::Connected()) return;
                // The windows of the reconnection (the discovery dialog, the progress window of
                // the parameter read) have ended their runs: a run asked to end still blocks the
                // file dialog, and the box over it, until its loop has returned.
                if ((c.While == TWhile::FileDialog || c.While == TWhile::FileQuestion) &&
                    TProgram::RunOpen())
                    return;
                // The box over the file dialog has taken the input back.
                if (c.While == TWhile::FileQuestion &&
                    !handedBack(QApplication::activeWindow() == ShownQuestion()))
                    return;
                seen.phase = 4;
                if (c.While == TWhile::Modal) fmAbout->SetModalResult(mrCancel);
                // The file dialog's own box is in front and takes the input: a click on its
                // "No" (or its OK) answers it.
                if (QMessageBox* question = ShownQuestion()) {
                    seen.questionActive = QApplication::activeWindow() == question;
                    seen.questionAbove = front.Above(question, ShownFileDialog());
                    QAbstractButton* no = question->button(QMessageBox::No);
                    if (!no) no = question->button(QMessageBox::Ok);
                    if (no) UserClick(no, no->rect().center());
                    seen.questionTookClick = !question->isVisible();
                    if (question->isVisible()) question->reject();
                }
                // The file dialog takes the user's hand again, and is cancelled.
                if (QFileDialog* d = ShownFileDialog()) {
                    TProgram::Activate(d);
                    seen.fileDialogAfter = TryTheFileDialog(d, true);
                    if (d->isVisible()) d->reject();
                }
                return;
            default:
                return;
        }
    });
    watch.start(1);
    const bool done = RunUntil(
        [&] {
            switch (c.While) {
                case TWhile::Transfer:
                    TProgram::Control<TMenuItem>(c.What)->Click();
                    break;
                case TWhile::Held:
                    heldWidget = TProgram::WidgetAt(held, TProgram::Centre(held), heldAt);
                    QTest::mousePress(heldWidget, Qt::LeftButton, Qt::NoModifier, heldAt);
                    pressed = true;
                    TProgram::Settle(30);
                    break;
                case TWhile::Modal:
                    fmAbout->ShowModal();
                    break;
                case TWhile::FileDialog:
                case TWhile::FileQuestion:
                case TWhile::Message:
                    TProgram::Control<TMenuItem>(c.What)->Click();
                    break;
                case TWhile::Idle:
                    break;
            }
        },
        [&] { return seen.phase == 4 && !TProgram::AnyModal(); }, 30000);
    watch.stop();
    if (QFileDialog* d = ShownFileDialog()) d->reject();
    ASSERT_GE(seen.phase, 2) << "the discovery dialog never came; phase " << seen.phase;
    EXPECT_TRUE(seen.ended) << "the unit had no connection to end";
    if (c.While == TWhile::Transfer) {
        EXPECT_GE(seen.transferFrames, 4u);
        EXPECT_TRUE(seen.progressShown) << "the progress window was not up when the unit ended";
    }
    EXPECT_LT(seen.dialogAt - seen.closedAt, 1000);
    EXPECT_FALSE(seen.progressUp);
    EXPECT_EQ(seen.transferState, 0);
    EXPECT_FALSE(seen.linkLeft);
    EXPECT_FALSE(seen.linked);
    EXPECT_EQ(seen.caption, std::string(kProgramTitle) + " " + std::string(kVersionText));
    EXPECT_FALSE(seen.repeating) << "the held button still steps";
    EXPECT_EQ(seen.overTheBox, c.While == TWhile::Modal);
    EXPECT_EQ(seen.fileDialogUnder,
              c.While == TWhile::FileDialog || c.While == TWhile::FileQuestion);
    EXPECT_TRUE(errors.empty()) << "an error box said: " << errors.front();
    if (c.While == TWhile::FileQuestion) {
        EXPECT_TRUE(seen.scanTookClick) << "the discovery dialog's Scan took no click";
        EXPECT_TRUE(seen.questionActive) << "the file dialog's box was not the active window";
        EXPECT_TRUE(seen.questionAbove) << "the file dialog's box lay under the dialog";
        EXPECT_TRUE(seen.questionTookClick) << "the file dialog's box took no click";
        EXPECT_TRUE(seen.fileDialogAfter.keys) << "the file dialog took no key afterwards";
        EXPECT_TRUE(seen.fileDialogAfter.click) << "the file dialog took no click afterwards";
        std::ifstream in(keptFile.toStdString(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept);
    }
    if (c.WrongUnit) {
        // One box, the one that was up, says the unit is the wrong one.
        EXPECT_TRUE(seen.boxModal);
        EXPECT_TRUE(seen.boxActive) << "the box did not take the input back";
        EXPECT_EQ(seen.boxText, fmMain->GetLanguageText("SID_INFO_ERROR_UNIT"));
        EXPECT_FALSE(seen.discoveryLeft);
        EXPECT_FALSE(fmInformation->Visible());
    }
    if (c.While == TWhile::FileDialog) {
        EXPECT_FALSE(seen.fileDialogBehind.keys) << "the file dialog behind took a key";
        EXPECT_FALSE(seen.fileDialogBehind.click) << "the file dialog behind took a click";
        EXPECT_TRUE(seen.scanTookClick) << "the discovery dialog's Scan took no click";
        EXPECT_TRUE(seen.fileDialogAfter.keys) << "the file dialog took no key afterwards";
        EXPECT_TRUE(seen.fileDialogAfter.click) << "the file dialog took no click afterwards";
    }
    if (c.Busy) {
        EXPECT_TRUE(seen.busyPass) << "the dialog had gone before the pass";
    }
    ASSERT_TRUE(done) << "one Scan did not reconnect (or find the wrong unit); phase "
                      << seen.phase;
    EXPECT_EQ(seen.brokenText, fmMain->GetLanguageText("SID_LINK_BROKEN"));
    // Nothing tried the unit again before the Scan, which made one connection.
    EXPECT_EQ(seen.connections, 1);
    EXPECT_EQ(program.Server.Connections(), 2);
    // Since the close the unit heard the new connection and nothing of what went before.
    program.Quiet();
    for (const Bytes& f : program.Unit.Frames())
        EXPECT_TRUE(ConnectionFrame(f) || (c.WrongUnit && f[5] == kCmdLogOut))
            << "frame with code " << int(f[5]) << " after the close";
    EXPECT_FALSE(program.Frames(kCmdScan).empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramUnitEnds, ::testing::ValuesIn(kUnitEndCases),
                         [](const ::testing::TestParamInfo<TUnitEndCase>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
