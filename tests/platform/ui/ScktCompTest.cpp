/*
 * Drives the client socket against a loopback QTcpServer on a port the system picks. Server
 * records every byte its accepted client sends. Recorder and ErrorRecorder hook the socket's
 * events, and ErrorBoxRecorder replaces the process-wide error box for its lifetime. Each test
 * starts a connection through Connect, then pumps the event loop with QTest::qWaitFor until the
 * awaited bytes, events or errors turn up. The tests cover bytes sent while connecting, reads of
 * at most 100 bytes, refused and blocked connects, the cap on kept bytes, far-end close and reset,
 * and closes from a handler or from the program.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/ScktComp.h"

namespace {

// A loopback server on an ephemeral port that records what its one client sends.
class Server {
  public:
    // Port 0 lets the system choose a free port. Each new connection replaces client_, and each
    // readyRead appends everything available, so Received holds the bytes in arrival order.
    Server() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            client_ = server_.nextPendingConnection();
            QObject::connect(client_, &QTcpSocket::readyRead,
                             [this] { received_ += client_->readAll().toStdString(); });
        });
    }
    int Port() const { return server_.serverPort(); }
    QTcpSocket* Client() const { return client_; }
    const std::string& Received() const { return received_; }

  private:
    QTcpServer server_;
    // Null until a client is accepted. Tests wait for it to be non-null before writing from the
    // server side.
    QTcpSocket* client_ = nullptr;
    std::string received_;
};

// Yields a port that was just free. The listener closes when s goes out of scope, so a connect
// there is expected to be refused.
int UnusedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// OnRead asks for at most 100 bytes per event. Every return value goes into readSizes, including
// zero or negative ones, but only positive counts add bytes to read.
struct Recorder {
    std::vector<std::string> events;
    std::string read;
    std::vector<int> readSizes;
    std::string remote;
    void Attach(TClientSocket& s) {
        s.OnConnecting = [this](void*, TCustomWinSocket*) { events.push_back("connecting"); };
        s.OnConnect = [this](void*, TCustomWinSocket* sock) {
            events.push_back("connect");
            remote = sock->RemoteAddress();
        };
        s.OnDisconnect = [this](void*, TCustomWinSocket*) { events.push_back("disconnect"); };
        s.OnRead = [this](void*, TCustomWinSocket* sock) {
            char buf[100];
            int n = sock->ReceiveBuf(buf, 100);
            if (n > 0) read.append(buf, n);
            readSizes.push_back(n);
        };
    }
};

// Records the socket's errors and silences them (no error box).
struct ErrorRecorder {
    std::vector<std::pair<TErrorEvent, int>> errors;
    void Attach(TClientSocket& s) {
        // The code is recorded as delivered and only then zeroed. Zeroing it keeps the error from
        // reaching the error box.
        s.OnError = [this](void*, TCustomWinSocket*, TErrorEvent ev, int& code) {
            errors.push_back({ev, code});
            code = 0;
        };
    }
};

// Starts a connection to address:port.
void Connect(TClientSocket& s, const std::string& address, int port) {
    // Address and port must be set before SetActive(true), which starts the connection with them.
    s.SetAddress(address);
    s.SetPort(port);
    s.SetActive(true);
}

class ErrorBoxRecorder {
  public:
    // Installs a static hook that affects every socket. Declared before the socket in each test,
    // it is destroyed after it, and the destructor removes the hook so no later test writes into a
    // dead object.
    ErrorBoxRecorder() {
        TClientSocket::SetErrorBox([this](const std::string& t) { texts.push_back(t); });
    }
    ~ErrorBoxRecorder() { TClientSocket::SetErrorBox(nullptr); }
    std::vector<std::string> texts;
};

}  // namespace

TEST(ClientSocket, BytesSentWhileConnectingGoOutOnConnect) {
    Server server;
    TClientSocket socket;
    Recorder rec;
    rec.Attach(socket);
    Connect(socket, "127.0.0.1", server.Port());
    EXPECT_TRUE(socket.Active());
    // The bytes include zeros, so the length is given as 9 rather than taken from the string.
    // sizeof would also count the terminator and give 10.
    const char scan[] = "\x10\x02\x00\x01\x01\x10\x10\x03\x03";
    EXPECT_EQ(socket.Socket()->SendBuf(scan, 9), 9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Received().size() == 9; }, 5000));
    EXPECT_EQ(server.Received(), std::string(scan, 9));
    ASSERT_GE(rec.events.size(), 2u);
    EXPECT_EQ(rec.events.front(), "connecting");
    EXPECT_EQ(rec.events.back(), "connect");
    EXPECT_EQ(rec.remote, "127.0.0.1");
}

TEST(ClientSocket, LargeArrivalsAreReadAHundredBytesAtATimeWithNothingLost) {
    Server server;
    TClientSocket socket;
    Recorder rec;
    rec.Attach(socket);
    Connect(socket, "127.0.0.1", server.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Client() != nullptr; }, 5000));
    std::string data;
    // 450 bytes of varying values, so lost or reordered bytes show up as a mismatch.
    for (int i = 0; i < 450; ++i) data.push_back(static_cast<char>(i * 7));
    server.Client()->write(data.data(), data.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rec.read.size() == data.size(); }, 5000));
    EXPECT_EQ(rec.read, data);
    for (int n : rec.readSizes) EXPECT_LE(n, 100);
    // 450 bytes in reads of at most 100 need at least 5 read events: 100 + 100 + 100 + 100 + 50.
    EXPECT_GE(rec.readSizes.size(), 5u);
}

TEST(ClientSocket, SilencedErrorReachesNoBoxAndLeavesTheSocketInactive) {
    ErrorBoxRecorder box;
    TClientSocket socket;
    ErrorRecorder rec;
    rec.Attach(socket);
    // Nothing listens on the port, so the handler sees eeConnect with code 10061 before zeroing
    // it. No box text appears.
    Connect(socket, "127.0.0.1", UnusedPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.errors.empty(); }, 5000));
    EXPECT_EQ(rec.errors[0].first, eeConnect);
    EXPECT_EQ(rec.errors[0].second, 10061);
    EXPECT_TRUE(box.texts.empty());
    EXPECT_FALSE(socket.Active());
    // A write after the failed attempt is refused rather than kept for ever.
    EXPECT_EQ(socket.Socket()->SendBuf("x", 1), 0);
}

// The test runner sets loopback-only: any other address fails as an unreachable unit does,
// and no connection is tried.
TEST(ClientSocket, UnderLoopbackOnlyOtherAddressesAreRefused) {
    // The runner must set the loopback-only variable to "1". Otherwise the refusals below test
    // nothing.
    ASSERT_STREQ(std::getenv("RV350_LOOPBACK_ONLY"), "1");
    for (const char* address :
         {"203.0.113.7", "198.51.100.1", "255.0.0.1", "::ffff:203.0.113.7", "unit.example"}) {
        ErrorBoxRecorder box;
        TClientSocket socket;
        ErrorRecorder rec;
        rec.Attach(socket);
        Connect(socket, address, 9761);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.errors.empty(); }, 5000)) << address;
        EXPECT_EQ(rec.errors[0].first, eeConnect) << address;
        EXPECT_EQ(rec.errors[0].second, 10061) << address;
        EXPECT_FALSE(socket.Active()) << address;
    }
    // A loopback address given by name is still allowed through.
    Server server;
    TClientSocket socket;
    Recorder rec;
    rec.Attach(socket);
    Connect(socket, "localhost", server.Port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.Client() != nullptr; }, 5000));
}

// With no OnError handler, the error goes to the box, and its text includes the code.
TEST(ClientSocket, ErrorNotSilencedReachesTheErrorBox) {
    ErrorBoxRecorder box;
    TClientSocket socket;
    Connect(socket, "127.0.0.1", UnusedPort());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box.texts.empty(); }, 5000));
    EXPECT_NE(box.texts[0].find("10061"), std::string::npos) << box.texts[0];
}

// Exactly kMaxPendingBytes are kept, and one byte more is refused whole, returning 0. Deactivating
// drops the kept bytes. The 50 ms wait gives any dropped 'a' time to arrive, so only "c" must
// reach the server.
TEST(ClientSocket, KeptBytesAreBoundedAndDroppedByDeactivation) {
    Server server;
    TClientSocket socket;
    Connect(socket, "127.0.0.1", server.Port());
    std::string big(TClientSocket::kMaxPendingBytes, 'a');
    EXPECT_EQ(socket.Socket()->SendBuf(big.data(), static_cast<int>(big.size())),
              static_cast<int>(big.size()));
    EXPECT_EQ(socket.Socket()->SendBuf("b", 1), 0);
    socket.SetActive(false);
    EXPECT_FALSE(socket.Active());
    socket.SetActive(true);
    EXPECT_EQ(socket.Socket()->SendBuf("c", 1), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.Received().empty(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(server.Received(), "c");
}

TEST(ClientSocket, FarEndClosingEndsTheConnectionWithoutAnError) {
    ErrorBoxRecorder box;
    Server server;
    TClientSocket socket;
    Recorder rec;
    rec.Attach(socket);
    Connect(socket, "127.0.0.1", server.Port());
    // Waits for both ends before closing, so the close ends an established connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.Socket()->Connected(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Client() != nullptr; }, 5000));
    server.Client()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !socket.Active(); }, 5000));
    EXPECT_EQ(rec.events.back(), "disconnect");
    EXPECT_TRUE(box.texts.empty());
}

// 300 bytes would take at least three reads of 100. After SetActive(false) from inside the first
// OnRead, no further read may fire, and the socket stays inactive.
TEST(ClientSocket, AHandlerMayCloseTheSocketFromItsOwnReadEvent) {
    Server server;
    TClientSocket socket;
    int reads = 0;
    socket.OnRead = [&](void*, TCustomWinSocket* s) {
        char buf[100];
        s->ReceiveBuf(buf, 100);
        ++reads;
        socket.SetActive(false);
    };
    Connect(socket, "127.0.0.1", server.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Client() != nullptr; }, 5000));
    std::string data(300, 'z');
    server.Client()->write(data.data(), data.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads > 0; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(socket.Active());
}

// The far end resets the connection (its socket closed with a zero linger): the connection
// ends as a close does, with one disconnect event and no error box.
TEST(ClientSocket, FarEndResettingEndsTheConnectionWithoutAnErrorBox) {
    ErrorBoxRecorder box;
    Server server;
    TClientSocket socket;
    Recorder rec;
    rec.Attach(socket);
    ErrorRecorder errors;
    errors.Attach(socket);
    Connect(socket, "127.0.0.1", server.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.Socket()->Connected(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Client() != nullptr; }, 5000));
    // Linger on with a zero timeout makes the server's close reset the connection instead of
    // closing it in order.
    const linger reset{1, 0};
    ASSERT_EQ(::setsockopt(static_cast<int>(server.Client()->socketDescriptor()), SOL_SOCKET,
                           SO_LINGER, &reset, sizeof reset),
              0);
    server.Client()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !socket.Active(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(rec.events.back(), "disconnect");
    // Exactly one disconnect event: the reset must not report the end twice.
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "disconnect"), 1);
    EXPECT_TRUE(box.texts.empty());
    // A write after the end is refused, not kept for a connection that will not come.
    EXPECT_EQ(socket.Socket()->SendBuf("x", 1), 0);
}

// The program's own close of a connection that was up reports the end once, from inside the
// call, so a handler can tell it from the far end's; a close of nothing reports nothing.
TEST(ClientSocket, OwnCloseReportsTheEndFromInsideTheCall) {
    Server server;
    TClientSocket socket;
    Recorder rec;
    rec.Attach(socket);
    bool closing = false;
    std::vector<bool> duringClose;
    // Replaces the handler Recorder installed, so rec.events gets no disconnect. Only duringClose
    // records disconnects.
    socket.OnDisconnect = [&](void*, TCustomWinSocket*) { duringClose.push_back(closing); };
    Connect(socket, "127.0.0.1", server.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.Socket()->Connected(); }, 5000));
    // closing is true only around the first SetActive(false), so each recorded value shows whether
    // the event fired inside that call. The second call closes an inactive socket and must add
    // nothing, and the wait lets any late event arrive.
    closing = true;
    socket.SetActive(false);
    closing = false;
    socket.SetActive(false);
    QTest::qWait(50);
    EXPECT_EQ(duringClose, std::vector<bool>{true});
}
