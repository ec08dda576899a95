/*
 * Puts the simulated unit behind a loopback TCP server or the master side of a pseudo-terminal.
 * Each transport runs one thread that polls its descriptor together with two eventfds, passes
 * received bytes to the unit, and writes out the replies, held replies and late answers the unit
 * returns. Stop sets stopping_ and signals stopFd_ to wake any poll. StartThread drains that
 * signal first, so a restarted transport is not stopped at once. The TCP server serves one
 * connection at a time; through endFd_ and endLock_, another thread can ask it to close or reset
 * that connection and wait until the socket is gone.
 */
#include "SimTransports.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/core/Clock.h"

bool IsLoopbackAddress(const std::string& address) {
    in_addr a{};
    if (inet_pton(AF_INET, address.c_str(), &a) != 1) return false;
    return (ntohl(a.s_addr) >> 24) == 127;
}

TSimTransport::TSimTransport(TSimUnit& unit) : unit_(unit) {
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    endFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

TSimTransport::~TSimTransport() {
    Stop();
    if (stopFd_ >= 0) ::close(stopFd_);
    if (endFd_ >= 0) ::close(endFd_);
}

// stopping_ is set before the wake-up is written, so the woken thread sees it. The eventfd count
// stays until the next StartThread drains it, so a Stop with no thread running only leaves a count
// for StartThread to clear.
void TSimTransport::Stop() {
    stopping_ = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(stopFd_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
}

void TSimTransport::StartThread() {
    // A stop of an earlier run is spent.
    uint64_t spent;
    while (::read(stopFd_, &spent, sizeof spent) > 0) {
    }
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
}

// Keeps writing after partial writes. On EAGAIN or EINTR it waits up to 100 ms for room and tries
// again, unless stopping. A zero-byte write or any other error gives false.
bool TSimTransport::WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
            if (stopping_) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Makes the writes in order; a failed write or a stop drops all the rest.
void TSimTransport::Perform(int fd, const std::vector<TSimWrite>& writes) {
    for (const auto& w : writes) {
        if (w.DelayMs > 0) {
            // Waiting for the stop wake-up doubles as the delay.
            pollfd p{stopFd_, POLLIN, 0};
            ::poll(&p, 1, w.DelayMs);
            if (stopping_) return;
        }
        if (!WriteAll(fd, w.Bytes)) return;
    }
}

namespace {

// How long the transport may wait before the next late answer falls due: on a test's own
// clock, which moves in steps of its own, it looks again every millisecond.
int LateTimeout(int64_t dueMs) {
    // A negative due time means nothing is owed, and -1 makes poll wait without limit. With 250 ms
    // left, the real clock gives 250 and the manual clock gives 1; the real clock's wait is capped
    // at 60 s.
    if (dueMs < 0) return -1;
    const int64_t left = std::max<int64_t>(0, dueMs - Clock().NowMs());
    if (dynamic_cast<const TManualClock*>(&Clock()))
        return static_cast<int>(std::min<int64_t>(left, 1));
    return static_cast<int>(std::min<int64_t>(left, 60000));
}

// -1 stands for no limit, so the other value wins; with both finite the shorter one does, e.g. 10
// and 30 give 10.
int SoonerTimeout(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}

}  // namespace

bool TSimTransport::Serve(int fd) {
    auto heldSince = std::chrono::steady_clock::now();
    for (;;) {
        int timeout = -1;
        if (unit_.HasHeld()) {
            auto held = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - heldSince)
                            .count();
            // Time left of the join hold: with a 50 ms hold and 20 ms already gone, poll waits at
            // most 30 ms.
            timeout = std::max<int>(0, unit_.Faults().JoinHoldMs - static_cast<int>(held));
        }
        timeout = SoonerTimeout(timeout, LateTimeout(unit_.NextLateMs()));
        pollfd fds[3] = {{fd, POLLIN, 0}, {stopFd_, POLLIN, 0}, {endFd_, POLLIN, 0}};
        int n = ::poll(fds, 3, timeout);
        if (stopping_) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // The late answers go as they fall due, whatever else woke the transport.
        Perform(fd, unit_.TakeDueLate());
        if (stopping_) return true;
        // An end request: the count is drained, and Run reads endHow_ to learn how to close.
        if (fds[2].revents & POLLIN) {
            uint64_t asked;
            while (::read(endFd_, &asked, sizeof asked) > 0) {
            }
            return true;
        }
        // Poll timed out. If the hold has fully elapsed, the held replies go out now.
        if (n == 0) {
            const auto held = std::chrono::steady_clock::now() - heldSince;
            if (unit_.HasHeld() && held >= std::chrono::milliseconds(unit_.Faults().JoinHoldMs))
                Perform(fd, unit_.FlushHeld());
            continue;
        }
        if (fds[0].revents & POLLIN) {
            uint8_t buf[512];
            ssize_t r = ::read(fd, buf, sizeof buf);
            if (r > 0) {
                // heldSince restarts only when a hold begins, so bytes arriving while replies are
                // already held do not push the flush further out.
                bool wasHeld = unit_.HasHeld();
                Perform(fd, unit_.Receive(std::span<const uint8_t>(buf, r)));
                // The unit ended the connection on this frame; Run turns unitEnd_ into a close or
                // a reset.
                if (const TSimEnd end = unit_.TakeEnd(); end != TSimEnd::None) {
                    unitEnd_ = end;
                    return true;
                }
                if (!wasHeld && unit_.HasHeld()) heldSince = std::chrono::steady_clock::now();
                continue;
            }
            if (r < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            // A read of 0 is the peer's close; any other read error also ends serving, with false.
            return false;
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return false;
    }
}

TSimTcpServer::~TSimTcpServer() {
    Stop();
    if (listenFd_ >= 0) ::close(listenFd_);
}

// fail closes any listening socket made so far, so a failed Start leaves the server not listening.
bool TSimTcpServer::Start(const std::string& address, int port, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        return false;
    };
    if (!IsLoopbackAddress(address))
        return fail("refusing " + address + ": not a loopback address");
    if (thread_.joinable()) return fail("already serving");
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    if (port < 0 || port > 65535) return fail("bad port " + std::to_string(port));
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return fail("socket failed");
    int one = 1;
    // SO_REUSEADDR lets Restart bind the same port again while old connections sit in TIME_WAIT.
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &sa.sin_addr);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        return fail("cannot bind " + address + ":" + std::to_string(port));
    }
    if (::listen(listenFd_, 4) != 0) return fail("listen failed");
    socklen_t len = sizeof sa;
    // With port 0 the kernel picked the port. getsockname reads it back, and port_ keeps it so
    // Restart rebinds that same one.
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&sa), &len);
    port_ = ntohs(sa.sin_port);
    address_ = address;
    StartThread();
    return true;
}

// Stop makes Serve return and Run close the served socket; only after that is the listening socket
// closed, so new connects are refused.
void TSimTcpServer::Drop() {
    Stop();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

bool TSimTcpServer::Restart(std::string* error) { return Start(address_, port_, error); }

void TSimTcpServer::Run() {
    // One editor at a time; when it goes, the next may connect.
    while (!stopping_) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (stopping_) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, 1 /* TCP_NODELAY */, &one, sizeof one);
        ++connections_;
        // What the unit still owed the connection before is not for this one.
        unit_.ForgetLate();
        {
            std::lock_guard<std::mutex> g(endLock_);
            serving_ = true;
        }
        Serve(fd);
        int how = 0;
        {
            // A request that came as the connection ended for another reason is spent with it.
            std::lock_guard<std::mutex> g(endLock_);
            serving_ = false;
            // endHow_ holds the requested TEnd plus one, with 0 meaning none: a close is stored as
            // 1, a reset as 2.
            how = endHow_.exchange(0);
            // The unit ended it itself, on a frame it received.
            if (how == 0 && unitEnd_ != TSimEnd::None)
                how = static_cast<int>(unitEnd_ == TSimEnd::Reset ? TEnd::Reset : TEnd::Close) + 1;
            unitEnd_ = TSimEnd::None;
            uint64_t spent;
            // Draining endFd_ here stops a request that arrived too late from ending the next
            // connection at once.
            while (::read(endFd_, &spent, sizeof spent) > 0) {
            }
        }
        if (how == static_cast<int>(TEnd::Reset) + 1) {
            // Linger on with a zero timeout makes close send a reset instead of an orderly close.
            const linger reset{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        ::close(fd);
        // Only ends that were asked for or made by the unit are counted; a peer's close or a stop
        // is not.
        if (how != 0) {
            std::lock_guard<std::mutex> g(endLock_);
            ++ended_;
        }
        // Wakes EndConnection even when nothing was counted; its predicate keeps waiting until
        // ended_ changes.
        endDone_.notify_all();
    }
}

// Holds endLock_ while posting the request, so Run cannot finish between the serving_ check and
// the signal. wait_for releases the lock so Run can count the end, and gives false after 5 s
// without one.
bool TSimTcpServer::EndConnection(TEnd how) {
    std::unique_lock<std::mutex> g(endLock_);
    if (!serving_) return false;
    const int before = ended_;
    endHow_ = static_cast<int>(how) + 1;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(endFd_, &one, sizeof one);
    return endDone_.wait_for(g, std::chrono::seconds(5), [&] { return ended_ != before; });
}

int TSimTcpServer::Ended() const {
    std::lock_guard<std::mutex> g(endLock_);
    return ended_;
}

TSimPty::~TSimPty() {
    Stop();
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
}

bool TSimPty::Start(std::string* error) {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        if (error) *error = "openpty failed";
        return false;
    }
    // Raw mode on the slave turns off echo and line editing, so frame bytes pass unchanged in both
    // directions.
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slavePath_ = name;
    StartThread();
    return true;
}

void TSimPty::Run() { Serve(master_); }

void TSimPty::Restart() {
    Stop();
    // The unit was off: it never heard what the editor sent meanwhile.
    tcflush(master_, TCIOFLUSH);
    // tcflush drops what is queued. This loop then reads away anything still readable, without
    // waiting, since poll's timeout is 0.
    for (;;) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
        uint8_t stale[512];
        if (::read(master_, stale, sizeof stale) <= 0) break;
    }
    StartThread();
}
