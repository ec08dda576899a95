// Round trips of a PEQ frame and its acknowledgement through the real links against the
// simulated unit: the serial link over a pseudo-terminal, and the TCP link over loopback.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "SimTransports.h"
#include "link/Lcmd.h"
#include "link/Lcomm.h"
#include "link/Lnet.h"

namespace {

// The time 11 bytes take on the wire at 115200 baud (10 bits a byte).
constexpr double kElevenBytesAt115200Ms = 11 * 10 * 1000.0 / 115200;

// The benchmark thread plays the GUI thread: it waits for a message and dispatches it.
class TPumpTarget {
  public:
    // The first callback counts replies as Dispatch hands them over. The second sets woken_ under
    // lock_ and signals cv_, so a wake that arrives before WaitForReply starts waiting is kept in
    // the flag, not lost.
    TPumpTarget()
        : queue_(
              [this](TMessage& m) {
                  if (m.Msg == WM_LINK_REPLY) ++replies_;
              },
              [this] {
                  std::lock_guard<std::mutex> g(lock_);
                  woken_ = true;
                  cv_.notify_one();
              }) {}
    IMessageTarget* Target() { return &queue_; }
    uint64_t Replies() const { return replies_; }
    // This loops until the reply count moves past before. Each pass waits at most 100 ms for a
    // wake, clears the flag, then dispatches what is queued, so a missed signal only delays the
    // check.
    void WaitForReply(uint64_t before) {
        while (replies_ == before) {
            {
                std::unique_lock<std::mutex> g(lock_);
                cv_.wait_for(g, std::chrono::milliseconds(100), [&] { return woken_; });
                woken_ = false;
            }
            queue_.Dispatch();
        }
    }

  private:
    std::mutex lock_;
    std::condition_variable cv_;
    bool woken_ = false;
    std::atomic<uint64_t> replies_{0};
    // queue_ is declared last, so it is built after the members its callbacks use and destroyed
    // before them.
    TMessageQueue queue_;
};

std::vector<uint8_t> PeqFrame() {
    return CM_MCS_PEQ(1, 0, 3, PeqBandRecord{130, 170, 40, 0}).Pack(kPackFrame);
}

template <class Link>
void RunRoundTrips(benchmark::State& state, TPumpTarget& gui, Link& link) {
    const auto peq = PeqFrame();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The count is read before the frame is queued, so a reply that comes back at once still
        // ends the wait.
        uint64_t before = gui.Replies();
        link.Enqueue(peq, true);
        gui.WaitForReply(before);
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    double perTrip = ms / static_cast<double>(state.iterations());
    state.counters["round_trips_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["ms_per_round_trip"] = perTrip;
    // The ratio compares each trip with the wire time of 11 bytes, about 0.955 ms. A 1.91 ms trip
    // gives 2.0.
    state.counters["x_11_bytes_at_115200"] = perTrip / kElevenBytesAt115200Ms;
}

void BM_PeqRoundTripSerialPty(benchmark::State& state) {
    TSimUnit unit;
    TSimPty pty(unit);
    if (!pty.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    TPumpTarget gui;
    LCommProc link(gui.Target());
    if (!link.OpenPath(pty.SlavePath(), kComBaud)) {
        state.SkipWithError("cannot open the pseudo-terminal");
        return;
    }
    link.SetTimeout(5000);
    RunRoundTrips(state, gui, link);
    link.Close();
}
// Real time is used because the benchmark thread spends most of each trip asleep, and CPU time
// would leave that waiting out.
BENCHMARK(BM_PeqRoundTripSerialPty)->UseRealTime()->MinTime(1.0);

void BM_PeqRoundTripTcpLoopback(benchmark::State& state) {
    TSimUnit unit;
    TSimTcpServer server(unit);
    // Port 0 lets the system choose a free port, which Port() then reports for the connect below.
    if (!server.Start("127.0.0.1", 0)) {
        state.SkipWithError("cannot listen on loopback");
        return;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(server.Port()));
    inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        state.SkipWithError("cannot connect");
        ::close(fd);
        return;
    }
    int one = 1;
    // TCP_NODELAY turns off Nagle's algorithm, so a small frame is sent at once instead of waiting
    // on an earlier acknowledgement.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    TPumpTarget gui;
    LNetProc link(
        gui.Target(),
        [fd](const uint8_t* b, size_t n) { return ::write(fd, b, n) == static_cast<ssize_t>(n); },
        1);
    link.Open();
    link.SetTimeout(5000);
    // The socket's reads, fed to the link at most 100 bytes at a time as the main window does.
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        uint8_t buf[100];
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            // The 20 ms poll timeout makes the thread check stop at least that often. A timeout or
            // poll error just loops again.
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t r = ::read(fd, buf, sizeof buf);
            // A read of zero or less means the peer closed or the read failed, so the thread ends.
            if (r <= 0) break;
            link.FeedBytes(buf, static_cast<size_t>(r));
        }
    });
    RunRoundTrips(state, gui, link);
    // The reader is stopped and joined before the link is closed and fd closed, so it never feeds
    // a closed link or reads a closed socket.
    stop = true;
    reader.join();
    link.Close();
    ::close(fd);
}
BENCHMARK(BM_PeqRoundTripTcpLoopback)->UseRealTime()->MinTime(1.0);

}  // namespace
