// The program as main() starts it, over TCP to a simulated unit that stops answering: a preset
// transfer still ends, with a clear message, its progress window gone and the main window
// usable; and a working status the unit is slow to take is waited for, neither sent again nor
// given up, for its ten seconds. Over a serial line, a frame the unit misses once costs that
// frame its wait and the frames after it nothing; a unit that answers every frame twice is read
// through once. The program runs on the test's own clock, so the unit's silence costs no real
// waiting.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "controls/framed/RzBmpBtn.h"
#include "link/Lcmd.h"
#include "link/Lcomm.h"
#include "link/Lnet.h"
#include "model/Lfiles.h"
#include "model/Lunitcontrol.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

using Bytes = std::vector<uint8_t>;

void ChooseMenu(const char* item) {
    auto* m = TProgram::Control<TMenuItem>(item);
    ASSERT_NE(m, nullptr) << item;
    m->Click();
}

// The unit answers requests with these codes and no others.
TSimFaults AnswerOnly(std::initializer_list<uint8_t> codes) {
    TSimFaults faults;
    for (int code = 0; code < 256; ++code) faults.SilentCodes.insert(static_cast<uint8_t>(code));
    for (uint8_t code : codes) faults.SilentCodes.erase(code);
    return faults;
}

struct TSilentTransfer {
    const char* Name;
    const char* Menu;
    uint8_t FirstCode;  // the transfer's first request, which the unit still answers
    const char* ProgressKey;
};

class ProgramSilence : public ::testing::TestWithParam<TSilentTransfer> {};

// The unit answers the transfer's first request and then nothing at all. The transfer ends on
// the link's own bounded wait: the progress window goes, the discovery dialog says the link
// broke, and once the user leaves that dialog the main window takes clicks again.
TEST_P(ProgramSilence, ATransferTheUnitStopsAnsweringEndsWithAMessage) {
    const TSilentTransfer& c = GetParam();
    // A unit file with one stored preset, for the download.
    const std::string unitFile = UnitFileWithOnePreset("unit.unt");

    TProgram program(TProgram::TTime::Manual);
    program.Unit.StoreSlot(3, DefaultUnitImage);  // a stored preset to upload
    ASSERT_TRUE(program.Start());
    program.Quiet();
    // The download asks for its file first.
    TFileDialogAnswered dialog(unitFile);

    program.Unit.SetFaults(AnswerOnly({c.FirstCode}));
    program.ClearFrames();
    // The progress window and then the discovery dialog run loops of their own: what they show
    // is read, and the dialog answered, from a watch that runs in every loop.
    struct {
        bool progressSeen = false, progressClosedEarly = false, done = false;
        std::string progressText, message;
        int64_t waited = 0;
        bool progressLeft = true, mainEnabledUnder = true;
        int transferState = -1;
    } seen;
    const int64_t started = program.ClockMs();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.done) return;
        if (fmProcess->Visible() && !seen.progressSeen) {
            seen.progressSeen = true;
            seen.progressText = fmProcess->StatusBar->SimpleText();
        }
        if (seen.progressSeen && !fmProcess->Visible() && fmMain->Connected)
            seen.progressClosedEarly = true;
        if (!(seen.progressSeen && fmNetwork->Visible() && fmNetwork->Modal() &&
              fmNetwork->btnOK->Enabled()))
            return;
        // The discovery dialog is back and idle: the transfer has ended.
        seen.done = true;
        seen.waited = program.ClockMs() - started;
        program.RunClock(false);
        seen.message = fmNetwork->lblScan->Caption();
        seen.progressLeft = fmProcess->Visible();
        seen.transferState = fmMain->TransferState;
        // The user leaves the dialog.
        TProgram::Click(fmNetwork->btnExit);
    });
    watch.start(1);
    // The transfer's progress window runs a loop of its own: the menu is chosen from the loop.
    QTimer::singleShot(0, [&] {
        program.RunClock(true);
        ChooseMenu(c.Menu);
    });
    const bool ended = TProgram::Pump([&] { return seen.done && !TProgram::AnyModal(); }, 60000);
    watch.stop();
    if (!ended) TProgram::CancelModals();
    ASSERT_TRUE(ended) << "still waiting after " << program.ClockMs() - started << " ms of silence";

    EXPECT_EQ(seen.progressText, fmMain->GetLanguageText(c.ProgressKey));
    EXPECT_FALSE(seen.progressClosedEarly) << "the progress window went before its transfer";
    // Within the link's longest wait for a reply, checked a bounded number of times.
    EXPECT_LE(seen.waited, 15 * 10000 + 5000);
    EXPECT_EQ(seen.transferState, 0);
    // The discovery dialog said why, with the progress window gone.
    EXPECT_EQ(seen.message, fmMain->GetLanguageText("SID_LINK_BROKEN"));
    EXPECT_FALSE(seen.progressLeft);
    EXPECT_FALSE(fmMain->Connected);
    // The unit took nothing past the step it did not answer; the close wrote what was queued
    // behind that step, and the log-out, which the unit's own reader may still be taking in.
    EXPECT_TRUE(TProgram::Pump([&] { return !program.Frames(kCmdLogOut).empty(); }, 10000))
        << "the log-out never reached the unit";
    EXPECT_EQ(SilentUnitFault(program.Unit.Frames(), c.FirstCode), "");

    // Out of the dialog, the main window takes clicks again.
    EXPECT_FALSE(fmNetwork->Visible());
    EXPECT_TRUE(fmMain->Enabled());
    TProgram::Activate(TProgram::Window());
    const int page = fmMain->CurrentPage == 2 ? 3 : 2;
    TProgram::Click(TProgram::Control(page == 2 ? "rzbMenuInC" : "rzbMenuOut1"));
    EXPECT_EQ(fmMain->CurrentPage, page);
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, ProgramSilence,
    ::testing::Values(
        TSilentTransfer{"Upload", "Upload", CM_MCS_READ_EEPROM::kCode, "SID_UPLOAD_PRESET"},
        TSilentTransfer{"Download", "Download", kCmdFactoryDefault, "SID_DOWNLOAD_PRESET"}),
    [](const ::testing::TestParamInfo<TSilentTransfer>& info) { return info.param.Name; });

// The unit rewrites its memory before it answers a new working status. Chosen from the menu,
// the request waits the whole ten seconds for that answer: it is not sent again and the link
// is not given up sooner. The resend after those ten seconds is answered and keeps the link.
TEST(ProgramSlowUnit, WorkingStatusIsNeitherResentNorGivenUpWithinTenSeconds) {
    TProgram program(TProgram::TTime::Manual);
    ASSERT_TRUE(program.Start());
    program.Quiet();
    TSimFaults slow;
    slow.SilentCodes = {kCmdWorkingStatus};
    program.Unit.SetFaults(slow);
    program.ClearFrames();

    ChooseMenu("Forget");
    ASSERT_TRUE(TProgram::Pump([&] { return !program.Frames(kCmdWorkingStatus).empty(); }));
    const int64_t sent = program.ClockMs();
    program.Advance(9900);
    EXPECT_GE(program.ClockMs() - sent, 9900);
    EXPECT_EQ(program.Frames(kCmdWorkingStatus).size(), 1u);
    EXPECT_TRUE(fmMain->Connected);
    EXPECT_TRUE(fmMain->Linked);
    EXPECT_FALSE(fmNetwork->Visible());
    // Nothing else went out while the answer was due: the link waits for it.
    EXPECT_EQ(program.EditFrames().size(), 1u);

    // The unit is ready again: the resend after the ten seconds is answered.
    program.Unit.SetFaults(TSimFaults{});
    program.Advance(300);
    ASSERT_TRUE(TProgram::Pump([&] { return program.Frames(kCmdWorkingStatus).size() == 2; }));
    ASSERT_TRUE(TProgram::Pump([] { return !TProgram::AwaitingReply(); }));
    EXPECT_TRUE(fmMain->Connected);
    EXPECT_FALSE(fmNetwork->Visible());
    EXPECT_EQ(TProgram::Payload(program.Frames(kCmdWorkingStatus)[1]), Bytes{1});
}

// A unit-file download whose fourth packet the unit misses once: that packet goes again after
// its ten seconds and every packet after it at once, so the controller reset comes about one
// wait later than from a unit that missed nothing. The program's time runs on while the unit
// has missed the last frame that came, and otherwise only while no reply is awaited.
TEST(ProgramLostFrame, ADownloadPacketLostOnceCostsOnlyItsOwnWait) {
    const std::string unitFile = UnitFileWithOnePreset("lost.unt");
    constexpr int64_t kPacketWaitMs = 10000;
    struct Run {
        int LostPacket;  // 0: none
        int64_t TookMs = -1;
        std::vector<Bytes> Packets;
    } runs[] = {{0, -1, {}}, {4, -1, {}}};
    for (Run& run : runs) {
        SCOPED_TRACE("lost packet " + std::to_string(run.LostPacket));
        TProgram program(TProgram::TTime::Manual, TProgram::TLine::Pty);
        ASSERT_TRUE(program.Start());
        program.Quiet();
        TFileDialogAnswered dialog(unitFile);
        if (run.LostPacket) {
            TSimFaults lose;
            lose.LostAtFrame = run.LostPacket;
            lose.LostCodes = {CM_MCS_DOWNLOAD::kCode};
            program.Unit.SetFaults(lose);
        }
        program.ClearFrames();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout,
                         [&] { program.RunClock(program.Unit.LastFrameLost()); });
        watch.start(1);
        // The download's progress window runs a loop of its own, which the menu is chosen from;
        // should the download never end, the window is ended so the test fails, not hangs.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { TProgram::CancelModals(); });
        guard.start(60000);
        const int64_t started = program.ClockMs();
        QTimer::singleShot(0, [] { ChooseMenu("Download"); });
        const bool reset =
            TProgram::Pump([&] { return !program.Frames(CM_MCS_MCU_RESET::kCode).empty(); }, 61000);
        watch.stop();
        guard.stop();
        if (!reset) TProgram::CancelModals();
        ASSERT_TRUE(reset) << "no reset after " << program.ClockMs() - started << " ms";
        run.TookMs = program.ClockMs() - started;
        run.Packets = program.Frames(CM_MCS_DOWNLOAD::kCode);
        EXPECT_EQ(program.Unit.Lost(), run.LostPacket ? 1 : 0);
    }
    // Every packet reached the unit once, the lost one by its resend.
    EXPECT_EQ(runs[1].Packets, runs[0].Packets);
    EXPECT_GT(runs[0].Packets.size(), 4u);
    const int64_t cost = runs[1].TookMs - runs[0].TookMs;
    // Between replies the test's clock moves 10 ms a step, as often as the machine lets the
    // loop run: two runs' times differ by a few steps besides the wait.
    constexpr int64_t kClockStepsMs = 100;
    EXPECT_GE(cost, kPacketWaitMs - kClockStepsMs);
    EXPECT_LT(cost, kPacketWaitMs + 2000) << "the packets after the lost one waited too";
}

// A unit that answers every frame twice (a confused unit, or a line that repeats): the program
// acts on each answer once, so its connect reads the unit through with about the frames of a
// unit that answers once, and then the meters poll.
TEST(ProgramDoubleAnswers, AUnitAnsweringEveryFrameTwiceIsReadThroughOnce) {
    for (const TProgram::TLine line : {TProgram::TLine::Pty, TProgram::TLine::Tcp}) {
        SCOPED_TRACE(line == TProgram::TLine::Pty ? "serial" : "TCP");
        size_t frames[2] = {};
        for (const bool twice : {false, true}) {
            SCOPED_TRACE(twice ? "answering twice" : "answering once");
            TProgram program(TProgram::TTime::Real, line);
            TSimFaults faults;
            faults.Twice = twice;
            program.Unit.SetFaults(faults);
            ASSERT_TRUE(program.Start());
            frames[twice] = program.EditFrames().size();
            const size_t polled = program.Frames(kCmdLevels).size();
            EXPECT_TRUE(program.WaitForFrame(kCmdLevels, polled + 3));
            EXPECT_TRUE(TProgram::Connected());
        }
        EXPECT_GT(frames[0], 10u);
        EXPECT_LE(frames[1], frames[0] + frames[0] / 10) << "answering once: " << frames[0];
    }
}

// ---- a unit that answers late ----

// A preset image told apart by its name.
ParameterImageBytes NamedImage(int n) {
    ParameterImageBytes image = DefaultUnitImage;
    const std::string name = "Pre " + std::to_string(100 + n).substr(1) + " ";
    std::copy(name.begin(), name.end(), image.begin() + 1);
    return image;
}

// A unit file holding presets at these records, each named after its record.
std::string UnitFileWithPresets(const QString& fileName, std::initializer_list<int> records) {
    const std::string path = ScratchPath(fileName).toStdString();
    LUnitControl model;
    for (int n : records) {
        model.SlotStatus[size_t(n - 1)] = 1;
        UnitFileRecord& r = model.SlotImages[size_t(n)];
        r[0] = uint8_t(n);
        r[1] = 0xFF;
        const ParameterImageBytes image = NamedImage(n);
        std::copy(image.begin() + 1, image.begin() + 1566, r.begin() + 2);
    }
    EXPECT_TRUE(model.SaveUnitFile(path));
    return path;
}

// The open link has written a level request and awaits its answer.
bool LevelRequestOut() {
    Bytes out;
    if (auto* net = dynamic_cast<LNetProc*>(fmMain->NetLink.load())) out = net->TransmitBuffer();
    if (auto* com = dynamic_cast<LCommProc*>(fmMain->ComLink.load())) out = com->TransmitBuffer();
    return TProgram::AwaitingReply() && out.size() > 5 && out[5] == kCmdLevels;
}

// Runs a transfer chosen from the File menu, once ready() holds, until done() holds; its
// progress window runs a loop of its own, which the menu is chosen from (a watch that runs in
// every loop). Should the transfer never end, or end in the discovery dialog (the link gave
// up), every window is ended so the test fails instead of hanging. False, with the program's
// time and what the dialog said, when the transfer did not end.
::testing::AssertionResult RunTransfer(TProgram& program, const char* menu,
                                       const std::function<bool()>& ready,
                                       const std::function<bool()>& done, int ms = 90000) {
    const int64_t started = program.ClockMs();
    bool chosen = false, timedOut = false;
    std::string broken;
    QElapsedTimer clock;
    clock.start();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!chosen && ready()) {
            chosen = true;
            ChooseMenu(menu);
        }
        if (chosen && broken.empty() && fmNetwork->Visible())
            broken = fmNetwork->lblScan->Caption() + " ";
        timedOut = timedOut || clock.elapsed() > ms;
        if (!broken.empty() || timedOut) TProgram::CancelModals();
    });
    watch.start(0);
    const bool ended = TProgram::Pump(
        [&] { return chosen && (done() || !broken.empty() || timedOut) && !TProgram::AnyModal(); },
        ms + 5000);
    watch.stop();
    if (!ended || !broken.empty() || timedOut || !done()) {
        TProgram::CancelModals();
        return ::testing::AssertionFailure()
               << menu << " had not ended after " << program.ClockMs() - started << " ms"
               << (broken.empty() ? "" : "; the discovery dialog said: " + broken);
    }
    return ::testing::AssertionSuccess();
}

// The frames of a code with a payload byte 1 (the preset index of a download packet).
std::vector<Bytes> PacketsOf(TProgram& program, int presetIndex) {
    std::vector<Bytes> out;
    for (const Bytes& f : program.Frames(CM_MCS_DOWNLOAD::kCode))
        if (f.size() > 7 && f[7] == presetIndex) out.push_back(f);
    return out;
}

struct TLateUnit {
    const char* Name;
    std::vector<const char*> Faults;  // as rv350sim takes them
    const char* Menu;                 // Download or Upload
    size_t ExtraPackets;              // packets written twice (one answered past its wait)
    bool WhileLevelsOut = false;      // chosen while a level request awaits its late answer
};

class ProgramLateAnswers : public ::testing::TestWithParam<TLateUnit> {};

// A unit that answers late, one request past its wait or its level answers after the next
// frame went out: every step gets its own answer, so a download gives every preset its 32
// packets and then resets the unit, and an upload files every preset in its own record.
TEST_P(ProgramLateAnswers, EveryStepTakesOnlyItsOwnAnswer) {
    const TLateUnit& c = GetParam();
    const bool download = std::string(c.Menu) == "Download";
    for (const TProgram::TLine line : {TProgram::TLine::Pty, TProgram::TLine::Tcp}) {
        SCOPED_TRACE(line == TProgram::TLine::Pty ? "serial" : "TCP");
        std::string unitFile = ScratchPath("up.unt").toStdString();
        if (download)
            unitFile = UnitFileWithPresets("late.unt", {3, 6, 9});
        else
            std::remove(unitFile.c_str());
        TProgram program(TProgram::TTime::Manual, line);
        for (int n : {3, 6, 9}) program.Unit.StoreSlot(n, NamedImage(n));
        ASSERT_TRUE(program.Start());
        program.Quiet();
        TFileDialogAnswered dialog(unitFile);
        TSimFaults faults;
        for (const char* f : c.Faults) ASSERT_TRUE(faults.Apply(f)) << f;
        program.Unit.SetFaults(faults);
        program.ClearFrames();
        // The transfer starts as the unit answers the level polls in its new way.
        ASSERT_TRUE(program.WaitForFrame(kCmdLevels, 3, 10000));
        program.ClearFrames();
        const auto ready = [&] { return !c.WhileLevelsOut || LevelRequestOut(); };
        if (download) {
            ASSERT_TRUE(RunTransfer(program, c.Menu, ready, [&] {
                return !program.Frames(CM_MCS_MCU_RESET::kCode).empty();
            }));
            for (int n : {3, 6, 9}) {
                SCOPED_TRACE("preset " + std::to_string(n));
                const std::vector<Bytes> packets = PacketsOf(program, n - 1);
                std::set<int> numbers;
                for (const Bytes& p : packets) numbers.insert(p[6]);
                EXPECT_EQ(numbers.size(), 32u);
                const ParameterImageBytes image = NamedImage(n);
                EXPECT_TRUE(std::equal(image.begin() + 1, image.begin() + 1566,
                                       program.Unit.Slot(n).begin() + 1));
            }
            EXPECT_EQ(program.Frames(CM_MCS_DOWNLOAD::kCode).size(), 96 + c.ExtraPackets);
            EXPECT_EQ(program.Frames(CM_MCS_MCU_RESET::kCode).size(), 1u);
        } else {
            ASSERT_TRUE(RunTransfer(program, c.Menu, ready, [&] {
                return QFile::exists(QString::fromStdString(unitFile)) && !TProgram::AnyModal();
            }));
            const UnitFileContents file = ReadUnitFile(unitFile);
            for (int n = 1; n <= 16; ++n) {
                SCOPED_TRACE("record " + std::to_string(n));
                const bool stored = n == 3 || n == 6 || n == 9;
                const UnitFileRecord& r = file.Records[size_t(n - 1)];
                EXPECT_EQ(r[1] == 0xFF, stored);
                if (!stored) continue;
                EXPECT_EQ(r[0], n);
                const auto slot = program.Unit.Slot(n);
                EXPECT_TRUE(std::equal(slot.begin(), slot.end(), r.begin() + 1));
            }
            EXPECT_EQ(program.Frames(kCmdReadSlotBlock).size(), 96 + c.ExtraPackets);
        }
        EXPECT_TRUE(TProgram::Pump([] { return TProgram::AnyModal() == nullptr; }));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, ProgramLateAnswers,
    ::testing::Values(
        // One packet answered past the download's ten-second wait, so it went out again and
        // the unit heard both writes; every other answer some time after its request. Each on
        // its own timer, the answer to the resend comes first, and the first write's answer
        // while the next packet is out, well before that packet's own answer.
        TLateUnit{"DownloadOnePacketPastItsWaitAnswersApart",
                  {"apart=400", "slow=40:10450:0x25"},
                  "Download",
                  1},
        TLateUnit{"DownloadOnePacketPastItsWaitAnswersOneAtATime",
                  {"late=300", "slow=40:10500:0x25"},
                  "Download",
                  1},
        // The same for a block of the upload, past its five seconds.
        TLateUnit{"UploadOneBlockPastItsWaitAnswersApart",
                  {"apart=400", "slow=40:5450:0x28"},
                  "Upload",
                  1},
        TLateUnit{"UploadOneBlockPastItsWaitAnswersOneAtATime",
                  {"late=300", "slow=40:5500:0x28"},
                  "Upload",
                  1},
        // Level answers, and the answers to the information request and the download's
        // announcement, 1.05 to 1.3 s late, each on its own timer: the level answers owed for
        // the polls before the transfer keep coming after its frames went out.
        TLateUnit{"DownloadWithLevelAnswersLate",
                  {"apart=1050-1300:0x40,0x19,0x23"},
                  "Download",
                  0,
                  true},
        TLateUnit{
            "UploadWithLevelAnswersLate", {"apart=1050-1300:0x40,0x19,0x23"}, "Upload", 0, true}),
    [](const ::testing::TestParamInfo<TLateUnit>& info) { return info.param.Name; });

// A unit that answers every frame 1.1 s late, one at a time: the connect ends, no request
// written more than three times. Over TCP it ends linked, the unit's settings read. A serial
// try waits a tenth of a second for the scan's answer: over a serial line it ends with no unit
// found. With the scan answered at once, the serial link's second after the identity and its
// two resends fall behind what such a unit still owes, and the link ends on its no-reply event,
// saying the link broke.
TEST(ProgramLateAnswers, TheConnectEndsAgainstAUnitAnsweringEveryFrameLate) {
    struct Case {
        const char* Name;
        TProgram::TLine Line;
        const char* Fault;
        const char* EndKey;  // what the discovery dialog says at the end; nullptr: linked
    } const kCases[] = {
        {"TCP", TProgram::TLine::Tcp, "late=1100", nullptr},
        {"serial", TProgram::TLine::Pty, "late=1100", "SID_NO_DEVICE"},
        {"serial, the scan answered at once", TProgram::TLine::Pty,
         "late=1100:0x13,0x2C,0x22,0x14,0x29,0x27,0x40,0x0F,0x12", "SID_LINK_BROKEN"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        TProgram program(TProgram::TTime::Manual, c.Line);
        TSimFaults faults;
        ASSERT_TRUE(faults.Apply(c.Fault));
        program.Unit.SetFaults(faults);
        ASSERT_TRUE(program.Launch());
        // The discovery dialog and the parameter read run loops of their own: the dialog's end
        // is read, and the dialog left, from a watch that runs in every loop.
        struct {
            bool idle = false;
            std::string text;
            bool progress = true;
        } seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (seen.idle ||
                !(fmNetwork->Visible() && fmNetwork->Modal() && fmNetwork->btnOK->Enabled()))
                return;
            seen.idle = true;
            seen.text = fmNetwork->lblScan->Caption();
            seen.progress = fmProcess->Visible();
            TProgram::Click(fmNetwork->btnExit);
        });
        watch.start(1);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { TProgram::CancelModals(); });
        guard.start(60000);
        const bool ended = TProgram::Pump(
            [&] { return TProgram::Connected() || (seen.idle && !TProgram::AnyModal()); }, 61000);
        guard.stop();
        watch.stop();
        ASSERT_TRUE(ended) << "still connecting after " << program.ClockMs() << " ms";
        EXPECT_EQ(TProgram::Connected(), c.EndKey == nullptr);
        if (c.EndKey) {
            EXPECT_EQ(seen.text, fmMain->GetLanguageText(c.EndKey));
            EXPECT_FALSE(seen.progress);
        }
        std::map<Bytes, int> writes;
        for (const Bytes& f : program.Unit.Frames())
            if (f[5] != kCmdLevels && f[5] != kCmdKeepAlive && f[5] != kCmdPoll) ++writes[f];
        for (const auto& [frame, count] : writes)
            EXPECT_LE(count, 3) << "code " << int(frame[5]) << ", payload "
                                << (frame.size() > 9 ? int(frame[6]) : -1);
        if (!c.EndKey) {
            std::set<int> blocks;
            for (const Bytes& f : program.Frames(kCmdReadBlock)) blocks.insert(f[6]);
            EXPECT_EQ(blocks.size(), 32u);
        }
    }
}

}  // namespace
