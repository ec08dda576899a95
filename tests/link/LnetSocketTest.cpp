// The TCP link end to end: LNetProc writing through the client socket, the socket's reads fed
// back to it as the main window does, against the simulated unit on a loopback port.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <mutex>

#include "SimTransports.h"
#include "link/Lcmd.h"
#include "link/Lnet.h"
#include "platform/ui/ScktComp.h"

namespace {

class NetLinkOverSocket : public ::testing::Test {
  protected:
    NetLinkOverSocket()
        : target_([this](TMessage& m) { Handle(m); },
                  [this] {
                      QMetaObject::invokeMethod(
                          qApp, [this] { target_.Dispatch(); }, Qt::QueuedConnection);
                  }) {}

    void SetUp() override {
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        socket.SetAddress("127.0.0.1");
        socket.SetPort(server.Port());
        socket.OnError = [](void*, TCustomWinSocket*, TErrorEvent, int& code) { code = 0; };
        socket.OnRead = [this](void*, TCustomWinSocket* s) {
            uint8_t buf[100];
            int n = s->ReceiveBuf(buf, 100);
            readSizes.push_back(n);
            if (n > 5) link->FeedBytes(buf, n);
        };
        // The worker writes; the socket lives on the GUI thread, so the bytes go there.
        auto netWrite = [this](const uint8_t* b, size_t n) {
            std::vector<uint8_t> bytes(b, b + n);
            QMetaObject::invokeMethod(
                qApp,
                [this, bytes] {
                    socket.Socket()->SendBuf(bytes.data(), static_cast<int>(bytes.size()));
                },
                Qt::QueuedConnection);
            return true;
        };
        link = std::make_unique<LNetProc>(&target_, netWrite, 1);
        ASSERT_TRUE(link->Open());
        link->SetTimeout(4000);
        link->SetMaxResends(0);
    }
    void TearDown() override {
        link->Close();
        // Writes and dispatches already posted to the GUI thread run while all is alive.
        QTest::qWait(20);
        socket.SetActive(false);
    }
    void Handle(TMessage& m) {
        if (m.Msg == WM_LINK_REPLY) {
            replies.push_back(*reinterpret_cast<const std::vector<uint8_t>*>(m.WParam));
        }
    }
    void SetFaults(std::initializer_list<const char*> specs) {
        TSimFaults f;
        for (auto s : specs) ASSERT_TRUE(f.Apply(s));
        unit.SetFaults(f);
    }

    TSimUnit unit;
    TSimTcpServer server{unit};
    TClientSocket socket;
    TMessageQueue target_;
    std::unique_ptr<LNetProc> link;
    std::vector<std::vector<uint8_t>> replies;
    std::vector<int> readSizes;
};

std::vector<uint8_t> Cmd(uint8_t code) { return CM_MCS_CMD(1, code).Pack(kPackFrame); }

}  // namespace

TEST_F(NetLinkOverSocket, ScanSentWhileConnectingIsAnswered) {
    socket.SetActive(true);
    link->Enqueue(Cmd(0x10), true);  // before the connection is up
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() == 1; }, 5000));
    EXPECT_EQ(replies[0], SimReplyFrame(0x10, {}));
    EXPECT_EQ(unit.Frames(), (std::vector<std::vector<uint8_t>>{Cmd(0x10)}));
}

// The unit holds the scan's reply; the time-out's resend of the scan brings the second reply,
// and both arrive in one write. The second is the answer to the resend: it is known as such
// and handed over no more (it used to move the queue on a second time and answer the next
// frame). The identity request then goes out once and is answered on its own.
TEST_F(NetLinkOverSocket, TwoFramesInOneReadAreTwoRepliesInOrder) {
    SetFaults({"join=3000"});
    link->SetTimeout(100);
    link->SetMaxResends(1);
    socket.SetActive(true);
    link->Enqueue(Cmd(0x10), true);
    link->Enqueue(Cmd(0x13), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() >= 2; }, 5000));
    const std::string id = kSimIdentity;
    EXPECT_EQ(replies, (std::vector<std::vector<uint8_t>>{
                           SimReplyFrame(0x10, {}),
                           SimReplyFrame(0x13, std::vector<uint8_t>(id.begin(), id.end()))}));
    EXPECT_NE(std::find(readSizes.begin(), readSizes.end(), 18), readSizes.end());
    EXPECT_EQ(unit.FramesWithCode(0x10).size(), 2u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return link->Queue().IsIdle(); }, 5000));
}

TEST_F(NetLinkOverSocket, FrameSplitAcrossReadsIsCompleted) {
    // The halves far enough apart that the socket reads them separately even on a slow
    // (sanitised, loaded) run; with the default gap they were sometimes read as one.
    SetFaults({"split=400"});
    socket.SetActive(true);
    link->Enqueue(Cmd(0x13), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() == 1; }, 5000));
    auto id = std::string(kSimIdentity);
    EXPECT_EQ(replies[0], SimReplyFrame(0x13, std::vector<uint8_t>(id.begin(), id.end())));
    EXPECT_GE(readSizes.size(), 2u);
}

TEST_F(NetLinkOverSocket, LeadingGarbageIsSkipped) {
    SetFaults({"garbage=55AA1003"});
    socket.SetActive(true);
    link->Enqueue(Cmd(0x2C), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() == 1; }, 5000));
    EXPECT_EQ(replies[0][5], 0x2C);
    EXPECT_EQ(replies[0].size(), 15u);
}
