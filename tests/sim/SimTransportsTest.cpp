/*
 * Drives TSimTcpServer and TSimPty from the test's own thread with real sockets and a real
 * pseudo-terminal. Requests are packed as frames with CM_MCS_CMD and written raw, and ReadSome
 * collects the replies up to an expected length or a deadline. The unit is shared with the
 * transport, so its record of received frames shows what reached it across connections. The cases
 * cover refusing addresses, serving one connection after another on one port, flushing a held
 * reply, and ending a connection by request or by a fault.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "SimTransports.h"
#include "link/Lcmd.h"

namespace {

// Reads until n bytes arrive, the time limit (3 s by default) passes, or the peer closes; a single
// read can carry the result past n.
std::vector<uint8_t> ReadSome(int fd, size_t n, int ms = 3000) {
    std::vector<uint8_t> out;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (out.size() < n && std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        uint8_t buf[256];
        ssize_t r = ::read(fd, buf, sizeof buf);
        if (r <= 0) break;
        out.insert(out.end(), buf, buf + r);
    }
    return out;
}

int Connect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

TEST(SimTransports, OnlyLoopbackAddressesAreServed) {
    struct Case {
        const char* address;
        bool loopback;
    } cases[] = {
        {"127.0.0.1", true},     {"127.1.2.3", true},  {"0.0.0.0", false}, {"203.0.113.5", false},
        {"198.51.100.7", false}, {"localhost", false}, {"", false}};
    // inet_pton takes only numeric addresses, so localhost and the empty string are refused like
    // the non-loopback ones.
    for (const auto& c : cases) EXPECT_EQ(IsLoopbackAddress(c.address), c.loopback) << c.address;
    TSimUnit unit;
    TSimTcpServer server(unit);
    std::string error;
    // Start refuses the address before any socket is made, and says why.
    EXPECT_FALSE(server.Start("0.0.0.0", 0, &error));
    EXPECT_NE(error.find("loopback"), std::string::npos);
}

TEST(SimTransports, TcpServerAnswersOnAnEphemeralPort) {
    TSimUnit unit;
    TSimTcpServer server(unit);
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    ASSERT_GT(server.Port(), 0);
    int fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    auto req = CM_MCS_CMD(1, 0x13).Pack(kPackFrame);
    ASSERT_EQ(::write(fd, req.data(), req.size()), ssize_t(req.size()));
    auto reply = ReadSome(fd, 23);
    ASSERT_EQ(reply.size(), 23u);
    EXPECT_EQ(reply[5], 0x13);
    EXPECT_EQ(std::string(reply.begin() + 6, reply.begin() + 20), "QEXORV350 V011");
    ::close(fd);
    // The next editor may connect after the first went.
    fd = Connect(server.Port());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, req.data(), req.size()), ssize_t(req.size()));
    EXPECT_EQ(ReadSome(fd, 23).size(), 23u);
    ::close(fd);
    // The unit outlives both connections, so it counts both identity requests.
    EXPECT_EQ(unit.FramesWithCode(0x13).size(), 2u);
}

TEST(SimTransports, HeldReplyIsFlushedAloneWhenNoOtherFollows) {
    TSimUnit unit;
    TSimFaults f;
    // With a join hold set, the reply is held instead of sent. Since no further request follows,
    // only Serve's timeout can flush it, within ReadSome's 3 s.
    f.Apply("join=50");
    unit.SetFaults(f);
    TSimTcpServer server(unit);
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    int fd = Connect(server.Port());
    auto req = CM_MCS_CMD(1, 0x10).Pack(kPackFrame);
    ASSERT_EQ(::write(fd, req.data(), req.size()), ssize_t(req.size()));
    EXPECT_EQ(ReadSome(fd, 9).size(), 9u);
    ::close(fd);
}

// The unit ends its connection on request, by an orderly close or by a reset, or by itself on
// the frame its fault names (unanswered), and serves the next editor that connects.
TEST(SimTransports, TcpServerEndsItsConnectionOnRequestAndServesTheNext) {
    struct Case {
        TSimTcpServer::TEnd how;
        ssize_t read;           // what the editor's next read returns
        int error;              // and its errno when that is -1
        const char* fault = nullptr;  // the unit ends it on the frame this names, not on request
    } cases[] = {{TSimTcpServer::TEnd::Close, 0, 0},
                 {TSimTcpServer::TEnd::Reset, -1, ECONNRESET},
                 {TSimTcpServer::TEnd::Close, 0, 0, "close=2:0x13"},
                 {TSimTcpServer::TEnd::Reset, -1, ECONNRESET, "reset=2:0x13"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how == TSimTcpServer::TEnd::Close ? "close" : "reset") +
                     (c.fault ? std::string(" on ") + c.fault : std::string()));
        // A fresh unit and server in each case keep Connections and Ended counting from zero.
        TSimUnit unit;
        TSimTcpServer server(unit);
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        EXPECT_FALSE(server.EndConnection(c.how));  // nobody connected yet
        int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        auto req = CM_MCS_CMD(1, 0x10).Pack(kPackFrame);
        ASSERT_EQ(::write(fd, req.data(), req.size()), ssize_t(req.size()));
        // Reading the reply first makes sure Run is inside Serve, with serving_ set, before the
        // end is asked for.
        ASSERT_EQ(ReadSome(fd, 9).size(), 9u);  // served
        if (c.fault) {
            TSimFaults f;
            ASSERT_TRUE(f.Apply(c.fault));
            unit.SetFaults(f);
            // The first identity request is answered; the second ends the connection, and the
            // scan after it in the same write is never read.
            auto identity = CM_MCS_CMD(1, 0x13).Pack(kPackFrame);
            ASSERT_EQ(::write(fd, identity.data(), identity.size()), ssize_t(identity.size()));
            ASSERT_EQ(ReadSome(fd, 23).size(), 23u);
            std::vector<uint8_t> two = identity;
            two.insert(two.end(), req.begin(), req.end());
            ASSERT_EQ(::write(fd, two.data(), two.size()), ssize_t(two.size()));
        } else {
            ASSERT_TRUE(server.EndConnection(c.how));
        }
        pollfd p{fd, POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 3000), 1);
        uint8_t buf[16];
        // errno is cleared first so a value left from an earlier call cannot pass the check.
        errno = 0;
        // An orderly close reads as end of file (0); the zero-linger reset fails the read with
        // ECONNRESET.
        EXPECT_EQ(::read(fd, buf, sizeof buf), c.read);
        if (c.read < 0) {
            EXPECT_EQ(errno, c.error);
        }
        ::close(fd);
        if (c.fault) {
            // Two identity frames reached the unit but only the first scan did, so nothing after
            // the ending frame was taken.
            EXPECT_EQ(unit.FramesWithCode(0x13).size(), 2u);
            EXPECT_EQ(unit.FramesWithCode(0x10).size(), 1u);
        }
        fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        // The fault is spent: the next connection is served in full.
        ASSERT_EQ(::write(fd, req.data(), req.size()), ssize_t(req.size()));
        EXPECT_EQ(ReadSome(fd, 9).size(), 9u);
        ::close(fd);
        // The end was counted once; the editor's own close of the second connection does not add
        // to Ended.
        EXPECT_EQ(server.Connections(), 2);
        EXPECT_EQ(server.Ended(), 1);
    }
}

TEST(SimTransports, PtyAnswersOnTheSlaveSide) {
    TSimUnit unit;
    TSimPty pty(unit);
    ASSERT_TRUE(pty.Start());
    ASSERT_FALSE(pty.SlavePath().empty());
    // O_NOCTTY keeps the slave from becoming the test's controlling terminal.
    int fd = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    auto req = CM_MCS_CMD(1, 0x10).Pack(kPackFrame);
    ASSERT_EQ(::write(fd, req.data(), req.size()), ssize_t(req.size()));
    auto reply = ReadSome(fd, 9);
    ASSERT_EQ(reply.size(), 9u);
    EXPECT_EQ(reply[2], 0x01);
    EXPECT_EQ(reply[5], 0x10);
    ::close(fd);
}
