// The program as main() starts it lets go of the unit cleanly and finds it again, over TCP and
// over a pseudo-terminal: every log-out it sends on its way out of a connection reaches the
// unit (a wrong unit at start-up, the connect button, closing the window), and after a lost
// link one click on Scan reconnects once the unit is back, on a connection of its own (as does
// a Scan after a try that found no unit). The program runs on the test's own clock, so the
// waits for a silent unit cost no real time; each case is repeated because what it guards
// against was lost only now and then.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ProgramFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "link/Lcmd.h"
#include "platform/ui/StdCtrls.h"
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

// The unit goes away while linked; the discovery dialog says the link broke. The unit comes
// back and the user clicks Scan once: the program is linked again, on a connection of its own
// (over TCP the unit sees exactly one new one). Ten times in a row.
TEST_P(ProgramConnect, OneScanReconnectsOnceTheUnitIsBack) {
    TProgram program(TProgram::TTime::Manual, GetParam());
    ASSERT_TRUE(program.Start());
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        program.Quiet();
        struct {
            bool clicked = false;
            std::string brokenText, afterText;
            int connections = 0;
        } seen;
        // The dialog runs a loop of its own: the unit is brought back and Scan clicked from a
        // watch that runs in every loop, once the dialog has said the link broke.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen.clicked) {
                if (fmNetwork->Visible()) seen.afterText = fmNetwork->lblScan->Caption();
                return;
            }
            if (!(fmNetwork->Visible() && fmNetwork->Modal() && fmNetwork->btnOK->Enabled()))
                return;
            seen.clicked = true;
            program.RunClock(false);
            seen.brokenText = fmNetwork->lblScan->Caption();
            ASSERT_TRUE(program.BringUnitBack());
            seen.connections = program.Server.Connections();
            TProgram::Click(fmNetwork->btnOK);
        });
        watch.start(1);
        const bool up = RunUntil(
            [&] {
                program.DropUnit();
                // The link's wait for the silent unit runs on regardless of replies.
                program.RunClock(true);
            },
            [&] { return seen.clicked && TProgram::Connected(); }, 60000);
        watch.stop();
        program.RunClock(false);
        ASSERT_TRUE(seen.clicked) << "the dialog never said the link broke";
        EXPECT_EQ(seen.brokenText, fmMain->GetLanguageText("SID_LINK_BROKEN"));
        ASSERT_TRUE(up) << "one Scan did not reconnect; the dialog said: " << seen.afterText;
        if (GetParam() == TLine::Tcp) {
            EXPECT_EQ(program.Server.Connections(), seen.connections + 1);
        }
    }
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

}  // namespace
