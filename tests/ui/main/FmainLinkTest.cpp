/*
 * Checks how the main window hands frames to its links and shows what they carry. SendCmd picks
 * one link in the order serial, USB, TCP. It passes the force flag and packing through, and the
 * link settings go to that same link. RecordingLink records every frame and also runs it through a
 * real LSendQueue, so pacing and coalescing become visible; its Answer plays the unit's reply in
 * the order the link worker uses. HID and TCP writes are started on a worker thread, while their
 * traffic lines and the socket write arrive later through the Qt event loop. The last tests pin
 * the code-page conversion, the caption and the unit address read from the environment.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "link/LSendQueue.h"
#include "link/Ldefine.h"
#include "ui/main/Fmain.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Work posted from a worker thread, such as traffic lines and socket writes, runs only while
// events are processed, so this pumps them in 10 ms slices. It returns quietly on timeout and
// leaves the failure to the caller's expectations.
void SpinUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A paced link that records what the main window gives it.
class RecordingLink : public LLink {
  public:
    RecordingLink() : LLink(nullptr) {}
    void Close() override {}
    // Both send paths go through Enqueue unforced, so every frame the window emits is recorded
    // whichever entry it uses.
    void SendBytes(const uint8_t* b, size_t n) override { Enqueue(Bytes(b, b + n), false); }
    void SendVector(const Bytes& f) override { Enqueue(f, false); }
    void OnRxByte(uint8_t) override {}
    // The frame is recorded before the queue sees it, so enqueued keeps frames the queue later
    // replaces, while transmitted holds only those actually written.
    void Enqueue(Bytes frame, bool force) override {
        enqueued.push_back(frame);
        forced.push_back(force);
        queue.Enqueue(std::move(frame), force);
    }
    void SetKeepAlivePaused(bool p) override { paused = p; }
    // The tickets come from the real queue, so the window's wait for an acknowledgement sees the
    // same numbering as in use.
    uint64_t NewestTicket() const override { return queue.NewestTicket(); }
    uint64_t ReplyTicket() const override { return queue.ReplyTicket(); }
    // The unit answers the frame out, as the worker hands it over: the main window decodes it,
    // then the next queued frame goes out.
    void Answer(TfmMain& form, const Bytes& reply) {
        queue.NoteWritten();
        // If the reply is not classed as the answer to the frame just written, the ASSERT returns
        // from this helper only, and the test goes on with the failure recorded.
        ASSERT_EQ(queue.TakeReply(reply, 1, queue.WriteMark()), LSendQueue::TReply::Answer);
        form.DecodeReply(reply);
        queue.SendNext();
    }

    std::vector<Bytes> enqueued;
    std::vector<bool> forced;
    std::vector<Bytes> transmitted;
    bool paused = false;
    // Declared after transmitted, so the vector exists before the queue's write callback can
    // append to it.
    LSendQueue queue{Lock(), [this](const Bytes& f) { transmitted.push_back(f); }};
};

// Reports a fixed output report length and records each report, always reporting success.
class FakeHid : public IHidOutput {
  public:
    explicit FakeHid(size_t length) : length_(length) {}
    size_t OutputReportLength() override { return length_; }
    bool WriteReport(std::span<const uint8_t> report) override {
        reports.emplace_back(report.begin(), report.end());
        return true;
    }
    std::vector<Bytes> reports;

  private:
    size_t length_;
};

class FmainLink : public ::testing::Test {
  protected:
    // No parent; the links stay detached until a test assigns ComLink, UsbLink or NetLink.
    TfmMain form{nullptr};
    RecordingLink com, usb, net;
    std::vector<std::string> log;
    void SetUp() override {
        // Traffic lines are collected here instead of being shown, so tests can compare them
        // exactly.
        form.TrafficLog = [this](const std::string& line) { log.push_back(line); };
    }
};

// Nine bytes that SendCmd packs for CM_MCS_CMD(1, 0x12), as the next tests confirm; also used as
// the payload of the HID and TCP writes.
const Bytes kKeepAlive = {0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};

// With no link attached, SendCmd and every link setter do nothing, so com keeps its default
// timeout of 800.
TEST_F(FmainLink, SendCmdWithoutLinkDropsSilently) {
    form.SendCmd(CM_MCS_CMD(1, 0x12), 1);
    form.SetLinkTimeout(100);
    form.SetLinkResends(0);
    form.SetKeepAlivePaused(true);
    EXPECT_TRUE(com.enqueued.empty());
    EXPECT_EQ(com.Timeout(), 800u);
}

// The last case shows serial winning over TCP when USB is absent.
TEST_F(FmainLink, SendCmdUsesSerialThenUsbThenTcp) {
    struct Case {
        bool hasCom, hasUsb, hasNet;
        RecordingLink* expected;
    };
    const Case cases[] = {
        {true, true, true, &com},  {false, true, true, &usb},  {false, false, true, &net},
        {true, false, true, &com}, {false, true, false, &usb},
    };
    for (const auto& c : cases) {
        // The links persist across cases, so each one is reset to known settings: 800 timeout, 2
        // resends, not paused.
        for (RecordingLink* l : {&com, &usb, &net}) {
            l->enqueued.clear();
            l->SetTimeout(800);
            l->SetMaxResends(2);
            l->paused = false;
        }
        form.ComLink = c.hasCom ? &com : nullptr;
        form.UsbLink = c.hasUsb ? &usb : nullptr;
        form.NetLink = c.hasNet ? &net : nullptr;
        form.SendCmd(CM_MCS_CMD(1, 0x12), 0);
        form.SetLinkTimeout(100);
        form.SetLinkResends(0);
        form.SetKeepAlivePaused(true);
        // Only the chosen link takes the frame and the settings (timeout 100, no resends, paused);
        // the others keep 800, 2 and unpaused.
        for (RecordingLink* l : {&com, &usb, &net}) {
            const bool chosen = l == c.expected;
            EXPECT_EQ(l->enqueued.size(), chosen ? 1u : 0u);
            EXPECT_EQ(l->Timeout(), chosen ? 100u : 800u);
            EXPECT_EQ(l->MaxResends(), chosen ? 0u : 2u);
            EXPECT_EQ(l->paused, chosen);
        }
        EXPECT_EQ(c.expected->enqueued.back(), kKeepAlive);
    }
}

// Force 1 reaches Enqueue as true. Payload packing drops the framing, giving the three bytes {3,
// 6, 0} here.
TEST_F(FmainLink, SendCmdPassesForceAndPacking) {
    form.ComLink = &com;
    form.SendCmd(CM_MCS_GAIN(1, 3, 5), 1);
    form.SendCmd(CM_MCS_GAIN(1, 3, 6), 0, kPackPayload);
    form.SendCmd(CM_MCS_GAIN(1, 3, 7), 0, 2);  // unknown packing: nothing to send
    ASSERT_EQ(com.enqueued.size(), 2u);
    EXPECT_EQ(com.enqueued[0], CM_MCS_GAIN(1, 3, 5).Pack(kPackFrame));
    EXPECT_EQ(com.enqueued[1], (Bytes{3, 6, 0}));
    EXPECT_EQ(com.forced, (std::vector<bool>{true, false}));
}

// The first gain goes out at once because nothing is waiting for a reply. The next nine replace
// one another while queued, leaving only 109, and the frame for a different second argument queues
// beside it.
TEST_F(FmainLink, DraggedSliderSendsOnlyItsLatestValueWhileBusy) {
    form.ComLink = &com;
    for (uint32_t g = 100; g < 110; ++g) form.SendCmd(CM_MCS_GAIN(1, 3, g), 0);
    form.SendCmd(CM_MCS_GAIN(1, 4, 1), 0);
    EXPECT_EQ(com.transmitted, (std::vector<Bytes>{CM_MCS_GAIN(1, 3, 100).Pack(kPackFrame)}));
    EXPECT_EQ(com.queue.Frames(), (std::vector<Bytes>{CM_MCS_GAIN(1, 3, 109).Pack(kPackFrame),
                                                      CM_MCS_GAIN(1, 4, 1).Pack(kPackFrame)}));
}

// A step of a conversation waits for the acknowledgement of its own command: the one of an
// edit that was out when the step began comes first and takes no step.
TEST_F(FmainLink, AnAcknowledgementOfAnEarlierFrameTakesNoTransferStep) {
    // The read-block frame checked at the end is built with this address.
    form.NetLink = &net;
    form.DeviceAddress = 1;
    const Bytes ack = {0x10, 0x02, 0x01, 0x01, 0x01, 0x01, 0x10, 0x03, 0x01};
    // The same ack bytes answer both frames; the window tells them apart only by which queued
    // frame the answer belongs to.
    form.SendCmd(CM_MCS_GAIN(1, 3, 5), 0);  // out at once
    form.SendCmd(CM_MCS_CMD(1, kCmdRecall, 2), 1);
    form.AwaitAck(1);       // recall sent: read the recalled settings on its acknowledgement
    net.Answer(form, ack);  // the gain's; the recall goes out
    EXPECT_EQ(form.TransferState, 1);
    EXPECT_EQ(net.enqueued.size(), 2u) << "nothing sent on another frame's acknowledgement";
    EXPECT_EQ(net.transmitted.size(), 2u);
    // Now the recall's own acknowledgement arrives: the state drops to 0 and the read of block 0
    // is queued.
    net.Answer(form, ack);
    EXPECT_EQ(form.TransferState, 0);
    ASSERT_EQ(net.enqueued.size(), 3u);
    EXPECT_EQ(net.enqueued.back(), CM_MCS_CMD(1, kCmdReadBlock, 0).Pack(kPackFrame));
}

// Expected report: byte 0 is the id 0, bytes 1..9 hold the frame, and the rest are zero (65 - 1 -
// 9 = 55).
TEST_F(FmainLink, HidWriteSendsOneReportOfTheDeviceLength) {
    FakeHid hid(65);
    form.UsbLink = &usb;
    form.SetHidDevice(&hid);
    // HidWrite is called from a separate thread, as the link worker would call it, and joined
    // before the report is read.
    std::thread worker([&] { form.HidWrite(kKeepAlive.data(), kKeepAlive.size()); });
    worker.join();
    ASSERT_EQ(hid.reports.size(), 1u);
    const Bytes& r = hid.reports[0];
    ASSERT_EQ(r.size(), 65u);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(Bytes(r.begin() + 1, r.begin() + 10), kKeepAlive);
    EXPECT_EQ(Bytes(r.begin() + 10, r.end()), Bytes(55, 0));
    // The traffic line is posted to the GUI thread and appears only once events are processed. It
    // shows the id byte, then the frame in hex.
    SpinUntil([&] { return !log.empty(); });
    EXPECT_EQ(log, (std::vector<std::string>{"W 00  10 02 00 01 01 12 10 03 13 "}));
}

TEST_F(FmainLink, HidWriteWritesNothingWithoutLinkDeviceOrRoom) {
    struct Case {
        const char* name;
        bool link;
        bool device;
        size_t reportLength;
    };
    // A length of 9 leaves no room for the id byte plus the nine-byte frame; 10 is the smallest
    // that fits, as checked below.
    const Case cases[] = {
        {"no USB link", false, true, 65},
        {"device unplugged", true, false, 65},
        {"report too short for id and frame", true, true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHid hid(c.reportLength);
        form.UsbLink = c.link ? &usb : nullptr;
        form.SetHidDevice(c.device ? &hid : nullptr);
        form.HidWrite(kKeepAlive.data(), kKeepAlive.size());
        // Flushes any posted traffic line, so the empty log really means nothing was written.
        QCoreApplication::processEvents();
        EXPECT_TRUE(hid.reports.empty());
        EXPECT_TRUE(log.empty());
    }
    // Exactly room for the id and the frame.
    FakeHid fits(10);
    form.UsbLink = &usb;
    form.SetHidDevice(&fits);
    form.HidWrite(kKeepAlive.data(), kKeepAlive.size());
    EXPECT_EQ(fits.reports.size(), 1u);
    // Detaches the device before fits goes out of scope at the end of the test.
    form.SetHidDevice(nullptr);
}

TEST_F(FmainLink, NetWriteKeepsTheFrameAndSendsItOnTheGuiThread) {
    std::vector<Bytes> written;
    std::vector<bool> onGui;
    form.ClientSocketWrite = [&](const Bytes& b) {
        written.push_back(b);
        onGui.push_back(QThread::currentThread() == qApp->thread());
        return true;
    };
    form.NetLink = &net;
    // The frame is kept at once on the calling thread, while the socket write is posted to the GUI
    // thread, as onGui records.
    std::thread worker([&] { form.NetWrite(kKeepAlive.data(), kKeepAlive.size()); });
    worker.join();
    EXPECT_EQ(form.LastTcpFrame(), kKeepAlive);
    SpinUntil([&] { return !written.empty() && !log.empty(); });
    EXPECT_EQ(written, (std::vector<Bytes>{kKeepAlive}));
    EXPECT_EQ(onGui, (std::vector<bool>{true}));
    EXPECT_EQ(log, (std::vector<std::string>{"NET W 10 02 00 01 01 12 10 03 13 "}));
}

TEST_F(FmainLink, TrafficLinesOnlyWhileTheLinkOfThatKindExists) {
    form.NetLink = nullptr;
    form.NetWrite(kKeepAlive.data(), kKeepAlive.size());
    // Two event passes give any posted write and its log line time to run before the log is
    // checked.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty());
    // The last frame is kept even with no TCP link; only the traffic line depends on the link.
    EXPECT_EQ(form.LastTcpFrame(), kKeepAlive);
}

TEST(FmainDefinitions, WideToAnsiGivesSystemCodePageBytes) {
    EXPECT_EQ(TfmMain::WideToAnsi("U01"), "U01");
    // A three-byte UTF-8 sequence becomes two bytes, so this expects a system code page that maps
    // it that way.
    EXPECT_EQ(TfmMain::WideToAnsi("\xE4\xB8\xAD"), "\xD6\xD0");  // a CJK character in GBK
}

TEST(FmainDefinitions, CaptionMatchesTheSharedTitleAndVersion) {
    TfmMain form(nullptr);
    // The second check pins the literal, so a change to either shared constant shows up here.
    EXPECT_EQ(form.Caption(), std::string(kProgramTitle) + " " + std::string(kVersionText));
    EXPECT_EQ(form.Caption(), "RV350 Zovozor Uzuvara Redaza V1.1");
}

TEST(FmainDefinitions, TheStoredAddressIsTheSharedDefaultUnlessTheEnvironmentNamesAnother) {
    // Only loopback names here: the window never points its socket anywhere else in a test.
    struct Case {
        const char* Env;
        uint32_t Ip;
        const char* Host;
        int Port;
    } const kCases[] = {
        {"127.0.0.1:4000", 0x7F000001u, "127.0.0.1", 4000},
        {"localhost", 0xC0A80201u, "localhost", 9761},  // a name keeps the default address
    };
    // A host with a port sets the stored number, the host and the port. A bare name keeps the
    // stored default number and the default port 9761, but the socket host becomes the name.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Env);
        setenv("RV350_UNIT_ADDRESS", c.Env, 1);
        TfmMain form(nullptr);
        // The window has already read the variable, so it is set back to loopback at once, before
        // any check can fail; later windows in the process then stay on loopback.
        setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
        EXPECT_EQ(form.GetIpAddress(), c.Ip);
        EXPECT_EQ(form.ClientSocket.Address(), c.Host);
        EXPECT_EQ(form.ClientSocket.Port(), c.Port);
        // Construction only stores the address; it does not open the socket.
        EXPECT_FALSE(form.ClientSocket.Active());
    }
    // The stored default is the shared definition's address, written as a number.
    const uint32_t stored = 0xC0A80201u;
    // Built byte by byte, from the top byte (shifted by 24) down to the low byte, so the stored
    // number and the shared text must name the same address.
    const std::string dotted =
        std::to_string(stored >> 24) + "." + std::to_string((stored >> 16) & 0xFF) + "." +
        std::to_string((stored >> 8) & 0xFF) + "." + std::to_string(stored & 0xFF);
    EXPECT_EQ(kDefaultDeviceAddress, dotted);
}

}  // namespace
