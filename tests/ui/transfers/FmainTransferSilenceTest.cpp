// A transfer the unit stops answering part way, over each link the simulated unit is reached
// by: the transfer ends after the link's own bounded wait, the progress window goes before the
// discovery dialog comes back with its broken-link message, and the main window takes input
// again. The progress window refuses a window manager's close request while the transfer runs.
// Time is the program's manual clock, moved on by the test, so the unit's silence costs no
// real waiting.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "LinkTestSupport.h"
#include "SimTransports.h"
#include "SimUnit.h"
#include "controls/framed/RzBmpBtn.h"
#include "link/Lcomm.h"
#include "link/Ldefine.h"
#include "link/Lnet.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Payload(const Bytes& frame) {
    if (frame.size() < 9) return {};
    return Bytes(frame.begin() + 6, frame.end() - 3);
}

enum class TLinkKind { Tcp, Serial };

std::string LinkName(TLinkKind link) { return link == TLinkKind::Tcp ? "Tcp" : "Serial"; }

// The windows connected to the simulated unit over TCP or a pseudo-terminal, on the manual
// clock. A driver runs on every loop, modal loops included: while the unit answers, time moves
// only between conversations, so no reply is ever late; in the running mode time runs on
// regardless, so the link's waits pass.
class UnitOnManualTime {
  public:
    enum class TDrive { Off, BetweenReplies, Running };

    ~UnitOnManualTime() {
        driver.stop();
        hub.reset();
    }

    void Start(TLinkKind link) {
        if (link == TLinkKind::Tcp) {
            ASSERT_TRUE(server.Start("127.0.0.1", 0));
            hub = HubForUnitAt(server.Port());
        } else {
            ASSERT_TRUE(pty.Start());
            hub = std::make_unique<THubWindows>();
            hub->main->IpAddress = 0;  // no stored address: the serial port is the candidate
            hub->ports = {{"COM3", pty.SlavePath(), 3}};
        }
        driver.setInterval(1);
        QObject::connect(&driver, &QTimer::timeout, [this] { Drive(); });
        driver.start();
    }

    // Connects through the discovery dialog and waits for the parameter upload to end.
    bool Connect() {
        TfmMain& m = Main();
        drive = TDrive::BetweenReplies;
        m.rzbMenuLinkClick(nullptr);
        const bool linked = Pump([&] { return m.Linked && m.tmInLevelDet.Enabled(); }) &&
                            Pump([&] { return !AwaitingReply(); });
        fmNetwork->Hide();
        return linked;
    }

    TfmMain& Main() { return *hub->main; }

    // A frame is out and unanswered on the open link.
    bool AwaitingReply() {
        if (auto* net = dynamic_cast<LNetProc*>(Main().NetLink.load())) return net->Queue().Busy();
        if (auto* com = dynamic_cast<LCommProc*>(Main().ComLink.load())) return com->Queue().Busy();
        return false;
    }

    // Moves time on by ms in small steps, letting the link's worker and the GUI thread act on
    // each.
    void Advance(int64_t ms) {
        for (int64_t done = 0; done < ms; done += 100) {
            time.Timers().Advance(std::min<int64_t>(100, ms - done));
            Linger(3);
        }
    }

    static void Linger(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }

    // Runs the GUI thread until pred holds (at most a minute of real time).
    static bool Pump(const std::function<bool()>& pred) { return THubWindows::Pump(pred, 60000); }

    // The unit answers requests with these codes and no others.
    void AnswerOnly(std::initializer_list<uint8_t> codes) {
        TSimFaults faults;
        for (int code = 0; code < 256; ++code)
            faults.SilentCodes.insert(static_cast<uint8_t>(code));
        for (uint8_t code : codes) faults.SilentCodes.erase(code);
        unit.SetFaults(faults);
    }

    TManualTime time;  // before the windows: their timers run on the manual service
    TSimUnit unit;
    TSimTcpServer server{unit};
    TSimPty pty{unit};
    std::unique_ptr<THubWindows> hub;
    QTimer driver;
    TDrive drive = TDrive::Off;
    int64_t runMs = 0;
    std::function<void()> onDrive;

  private:
    void Drive() {
        if (drive == TDrive::Running) {
            time.Timers().Advance(100);
            runMs += 100;
        } else if (drive == TDrive::BetweenReplies && !AwaitingReply()) {
            time.Timers().Advance(10);
        }
        if (onDrive) onDrive();
    }
};

struct TSilenceCase {
    const char* name;
    TLinkKind link;
    // Starts the transfer; the unit answers its first request and nothing after.
    std::function<void(TfmMain&)> start;
    uint8_t firstCode;  // the request the unit still answers
    const char* progressKey;
    bool askToClose;  // the window manager asks the progress window to close meanwhile
};

void PrintTo(const TSilenceCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const ::testing::TestParamInfo<TSilenceCase>& info) { return info.param.name; }

class TransferSilence : public ::testing::TestWithParam<TSilenceCase>, public UnitOnManualTime {
  protected:
    void SetUp() override {
        unit.StoreSlot(3, DefaultUnitImage);
        unit.StoreSlot(9, DefaultUnitImage);
        Start(GetParam().link);
        // The progress window as the program shows it, with a loop of its own; the discovery
        // dialog is recorded with what is above it at that moment.
        Main().ShowModalForm = [this](TForm* f) {
            if (f == fmProcess) {
                f->ShowModal();
                return;
            }
            shown.push_back(f->Name());
            progressShownWith.push_back(fmProcess->Visible());
            f->Show();
        };
        onDrive = [this] { WatchProgress(); };
    }

    void WatchProgress() {
        if (!fmProcess->Visible()) {
            // Gone while the link, and so the transfer, is still there.
            if (progressSeen && Main().Connected) closedEarly = true;
            return;
        }
        if (!progressSeen) progressText = fmProcess->StatusBar->SimpleText();
        progressSeen = true;
        if (GetParam().askToClose && !closeAsked) {
            // The window manager's close request (a key, the task bar).
            closeAsked = true;
            fmProcess->Window()->close();
        }
    }

    bool progressSeen = false, closeAsked = false, closedEarly = false;
    std::string progressText;
    std::vector<std::string> shown;
    std::vector<bool> progressShownWith;
};

TEST_P(TransferSilence, EndsWithTheBrokenLinkMessageAndAUsableWindow) {
    const TSilenceCase& c = GetParam();
    TfmMain& m = Main();
    ASSERT_TRUE(Connect());
    shown.clear();
    progressShownWith.clear();

    // The unit answers the transfer's first request, then nothing at all.
    AnswerOnly({c.firstCode});
    unit.ClearFrames();
    QTimer::singleShot(0, [&] {
        drive = TDrive::Running;
        c.start(m);
    });
    ASSERT_TRUE(Pump([&] { return !m.Connected && !fmProcess->Visible() && progressSeen; }))
        << "still waiting after " << runMs << " ms of silence";

    EXPECT_EQ(progressText, m.GetLanguageText(c.progressKey));
    EXPECT_EQ(closeAsked, c.askToClose);
    EXPECT_FALSE(closedEarly) << "the progress window went before its transfer ended";
    // The discovery dialog came back with the broken-link message, the progress window gone.
    ASSERT_EQ(shown, std::vector<std::string>{"fmNetwork"});
    EXPECT_FALSE(progressShownWith[0]) << "the progress window stayed above the discovery dialog";
    ASSERT_TRUE(Pump([&] { return fmNetwork->btnOK->Enabled(); }));
    EXPECT_EQ(fmNetwork->lblScan->Caption(), m.GetLanguageText("SID_LINK_BROKEN"));
    EXPECT_TRUE(fmNetwork->btnExit->Enabled());
    EXPECT_TRUE(m.Enabled());
    EXPECT_FALSE(fmProcess->Modal());
    EXPECT_EQ(m.TransferState, 0);
    EXPECT_EQ(m.NetLink.load(), nullptr);
    EXPECT_EQ(m.ComLink.load(), nullptr);
    // The unit was asked for its first step and then only for the unanswered one again, until
    // the close wrote what was queued behind it and the log-out: the program never moved on
    // past a step the unit did not take. The unit reads its end of the link on a thread of its
    // own, so the log-out may still be on its way when the window is back.
    EXPECT_TRUE(Pump([&] { return !unit.FramesWithCode(kCmdLogOut).empty(); }))
        << "the log-out never reached the unit";
    EXPECT_EQ(SilentUnitFault(unit.Frames(), c.firstCode), "");
}

INSTANTIATE_TEST_SUITE_P(
    Links, TransferSilence,
    ::testing::Values(
        TSilenceCase{"UploadOverTcp", TLinkKind::Tcp, [](TfmMain& m) { m.UploadPresets(); },
                     CM_MCS_READ_EEPROM::kCode, "SID_UPLOAD_PRESET", true},
        TSilenceCase{"UploadOverSerial", TLinkKind::Serial, [](TfmMain& m) { m.UploadPresets(); },
                     CM_MCS_READ_EEPROM::kCode, "SID_UPLOAD_PRESET", true},
        TSilenceCase{"StoreOverTcp", TLinkKind::Tcp, [](TfmMain& m) { m.StorePreset(4, "Vocal"); },
                     CM_MCS_PRESETNAME::kCode, "SID_STORE_PRESET", false},
        TSilenceCase{"StoreOverSerial", TLinkKind::Serial,
                     [](TfmMain& m) { m.StorePreset(4, "Vocal"); }, CM_MCS_PRESETNAME::kCode,
                     "SID_STORE_PRESET", false}),
    CaseName);

// The unit rewrites its memory before it answers a new working status. Chosen from the menu,
// the request waits the whole ten seconds for that answer: it is not sent again and the link
// is not given up sooner. The first resend comes only once those ten seconds have passed, and
// an answer to it keeps the link.
class WorkingStatusSlowAnswer : public ::testing::TestWithParam<TLinkKind>,
                                public UnitOnManualTime {};

TEST_P(WorkingStatusSlowAnswer, NoResendAndNoDisconnectWithinTenSeconds) {
    Start(GetParam());
    ASSERT_TRUE(Connect());
    TfmMain& m = Main();
    drive = TDrive::Off;
    m.tmInLevelDet.SetEnabled(false);  // only the status request is in flight
    ASSERT_TRUE(Pump([&] { return !AwaitingReply(); }));
    AnswerOnly({});
    unit.ClearFrames();

    m.FindComponent<TMenuItem>("Forget")->Click();
    ASSERT_TRUE(Pump([&] { return unit.FramesWithCode(kCmdWorkingStatus).size() == 1; }));
    Advance(9900);
    EXPECT_EQ(unit.FramesWithCode(kCmdWorkingStatus).size(), 1u);
    EXPECT_TRUE(m.Connected);
    EXPECT_TRUE(m.Linked);
    EXPECT_TRUE(m.NetLink.load() || m.ComLink.load());
    EXPECT_EQ(unit.Frames().size(), 1u) << "nothing else went out while the answer was due";

    // The unit is ready again: the resend after the ten seconds is answered.
    unit.SetFaults(TSimFaults{});
    Advance(200);
    ASSERT_TRUE(Pump([&] { return unit.FramesWithCode(kCmdWorkingStatus).size() == 2; }));
    ASSERT_TRUE(Pump([&] { return !AwaitingReply(); }));
    EXPECT_TRUE(m.Connected);
    EXPECT_EQ(Payload(unit.FramesWithCode(kCmdWorkingStatus)[1]), Bytes{1});
}

INSTANTIATE_TEST_SUITE_P(Links, WorkingStatusSlowAnswer,
                         ::testing::Values(TLinkKind::Tcp, TLinkKind::Serial),
                         [](const ::testing::TestParamInfo<TLinkKind>& info) {
                             return LinkName(info.param);
                         });

}  // namespace
