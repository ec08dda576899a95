/*
 * Tests the serial port layer on pseudo-terminals and through the RV350_SERIAL_PORTS override. It
 * covers port listing and numbering, raw bytes both ways, and the order in which Wait reports
 * received data, transmit and stop wake-ups. It also covers purge, exclusive opening, hang-up of
 * the far end, and refusal of unsupported framing.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/io/SerialPort.h"

namespace {

// A pseudo-terminal pair: the port under test opens the slave, the test plays the far end on
// the master.
class PtyPair {
  public:
    PtyPair() {
        char name[256] = {};
        // openpty writes the slave's path into name; on failure path_ stays empty, which the first
        // port test asserts against.
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) path_ = name;
    }
    ~PtyPair() {
        CloseMaster();
        if (slave_ >= 0) ::close(slave_);
    }
    const std::string& Path() const { return path_; }
    // Closing the master is how the far end hangs up; setting -1 keeps the destructor from closing
    // the descriptor again.
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    void Write(const std::vector<uint8_t>& bytes) {
        // ASSERT inside a void helper returns only from the helper, so a short write fails the
        // test but the caller carries on.
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Reads until n bytes came or two seconds passed.
    std::vector<uint8_t> Read(size_t n) {
        std::vector<uint8_t> out;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (out.size() < n && std::chrono::steady_clock::now() < end) {
            pollfd p{master_, POLLIN, 0};
            // Polls in 50 ms slices so a silent master cannot hold the loop past its two-second
            // deadline.
            if (::poll(&p, 1, 50) <= 0) continue;
            uint8_t buf[256];
            // Asks for no more than is still missing, so bytes beyond n stay unread.
            ssize_t r = ::read(master_, buf, std::min(sizeof buf, n - out.size()));
            if (r > 0) out.insert(out.end(), buf, buf + r);
        }
        return out;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// Every byte value a terminal might treat specially: CR, LF, XON, XOFF, ^C, DEL, 0xFF.
const std::vector<uint8_t> kAwkwardBytes = {0x10, 0x02, 0x0D, 0x0A, 0x11, 0x13, 0x03,
                                            0x7F, 0xFF, 0x00, 0x04, 0x1A, 0x1C, 0x15};

// Gathers up to n bytes from the port over at most 100 waits of 50 ms, about five seconds; any
// wait that does not report Received is simply retried.
std::vector<uint8_t> ReadAll(TSerialPort& port, size_t n) {
    std::vector<uint8_t> out;
    for (int i = 0; i < 100 && out.size() < n; ++i) {
        if (port.Wait(50) != TSerialWait::Received) continue;
        uint8_t buf[64];
        int r = port.Read(buf);
        if (r > 0) out.insert(out.end(), buf, buf + r);
    }
    return out;
}

// Restores one environment variable when it leaves scope, to its value at construction or to unset
// if it had none.
class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : name_(name) {
        // An empty optional marks the variable as unset, which is kept apart from one set to an
        // empty text.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvGuard() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(SerialPortList, OverrideNamesThePortsInItsOwnOrder) {
    EnvGuard guard("RV350_SERIAL_PORTS");
    struct Case {
        const char* value;
        std::vector<std::string> paths;
    } cases[] = {
        {"", {}},
        {"/dev/pts/9", {"/dev/pts/9"}},
        {"/dev/pts/9:/dev/pts/3", {"/dev/pts/9", "/dev/pts/3"}},
        {":/dev/pts/4::", {"/dev/pts/4"}},
    };
    for (const auto& c : cases) {
        setenv("RV350_SERIAL_PORTS", c.value, 1);
        auto list = SerialPortList();
        ASSERT_EQ(list.size(), c.paths.size()) << c.value;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].Path, c.paths[i]);
            EXPECT_EQ(list[i].Number, static_cast<int>(i) + 1);
            EXPECT_EQ(list[i].Name, "COM" + std::to_string(i + 1));
        }
    }
    setenv("RV350_SERIAL_PORTS", "/dev/pts/9:/dev/pts/3", 1);
    // SerialPortPath takes the 1-based port number; 0 and numbers past the list give an empty
    // path.
    EXPECT_EQ(SerialPortPath(2), "/dev/pts/3");
    EXPECT_EQ(SerialPortPath(3), "");
    EXPECT_EQ(SerialPortPath(0), "");
}

TEST(SerialPortList, EnumeratedPortsAreSortedByTheirPortNumber) {
    auto list = SerialPortListFromPaths(
        {"/dev/ttyUSB1", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM0", "/dev/ttyS0"});
    std::vector<std::string> paths;
    for (auto& e : list) paths.push_back(e.Path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB1",
                                               "/dev/ttyS2", "/dev/ttyS10"}));
    EXPECT_EQ(list.back().Name, "COM5");
}

TEST(SerialPort, BytesPassUnchangedInBothDirections) {
    PtyPair pty;
    ASSERT_FALSE(pty.Path().empty());
    TSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    // Open without framing arguments sets 115200 baud.
    EXPECT_EQ(port.Baud(), 115200);

    // No byte may be translated, dropped or acted on as a control character on the way in or out.
    pty.Write(kAwkwardBytes);
    EXPECT_EQ(ReadAll(port, kAwkwardBytes.size()), kAwkwardBytes);

    ASSERT_TRUE(port.Write(kAwkwardBytes));
    EXPECT_EQ(pty.Read(kAwkwardBytes.size()), kAwkwardBytes);
}

TEST(SerialPort, WaitReportsReceivedThenTransmitThenStop) {
    PtyPair pty;
    TSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    // Freshly opened with nothing pending, a zero timeout returns Timeout at once.
    EXPECT_EQ(port.Wait(0), TSerialWait::Timeout);
    // Stop and transmit are asked for before the byte arrives, yet Wait reports the data first,
    // then transmit, then stop: the order is fixed, not the order of arrival.
    port.WakeStop();
    port.WakeTransmit();
    pty.Write({0x55});
    // Waits, up to about half a second, for the byte to reach the port so the first Wait has it to
    // report.
    for (int i = 0; i < 100 && port.BytesWaiting() < 1; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(port.Wait(1000), TSerialWait::Received);
    uint8_t b[4];
    EXPECT_EQ(port.Read(b), 1);
    EXPECT_EQ(port.Wait(1000), TSerialWait::Transmit);
    EXPECT_EQ(port.Wait(1000), TSerialWait::Stop);
    // Each wake-up is reported once, so after all three a short wait times out.
    EXPECT_EQ(port.Wait(10), TSerialWait::Timeout);
}

TEST(SerialPort, StopFromAnotherThreadEndsAWait) {
    PtyPair pty;
    TSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        port.WakeStop();
    });
    // A timeout of -1 waits without limit; only the other thread's WakeStop ends it.
    EXPECT_EQ(port.Wait(-1), TSerialWait::Stop);
    t.join();
}

TEST(SerialPort, PurgeDropsWaitingInput) {
    PtyPair pty;
    TSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    pty.Write({1, 2, 3});
    for (int i = 0; i < 100 && port.BytesWaiting() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(port.BytesWaiting(), 3);
    port.Purge();
    EXPECT_EQ(port.BytesWaiting(), 0);
}

TEST(SerialPort, OpenIsExclusive) {
    PtyPair pty;
    TSerialPort first, second;
    ASSERT_TRUE(first.Open(pty.Path()));
    // A second port cannot open a path already held, and an open port cannot be opened again; once
    // the first closes, the path is free.
    EXPECT_FALSE(second.Open(pty.Path()));
    EXPECT_FALSE(first.Open(pty.Path()));  // already open
    first.Close();
    EXPECT_TRUE(second.Open(pty.Path()));
}

TEST(SerialPort, MissingOrEmptyPathFailsToOpen) {
    TSerialPort port;
    EXPECT_FALSE(port.Open(""));
    EXPECT_FALSE(port.Open("/nonexistent/rv350-no-such-port"));
    EXPECT_FALSE(port.IsOpen());
    // After failed opens the port stays closed, so Wait reports Error, Write returns false and
    // Read returns a negative count.
    EXPECT_EQ(port.Wait(0), TSerialWait::Error);
    uint8_t b[1] = {0};
    EXPECT_FALSE(port.Write(b));
    EXPECT_LT(port.Read(b), 0);
}

TEST(SerialPort, FarEndHangingUpIsAnError) {
    PtyPair pty;
    TSerialPort port;
    ASSERT_TRUE(port.Open(pty.Path()));
    pty.CloseMaster();
    // Closing the master hangs up the line, and Wait reports Error instead of waiting out its
    // timeout.
    EXPECT_EQ(port.Wait(1000), TSerialWait::Error);
}

TEST(SerialPort, UnsupportedFramingIsRefusedAndLeavesThePortFree) {
    PtyPair pty;
    struct Case {
        int baud, byteSize, stopBits;
    } cases[] = {{0, 8, 1},      {-9600, 8, 1},  {128001, 8, 1}, {115200, 4, 1},
                 {115200, 9, 1}, {115200, 8, 0}, {115200, 8, 3}};
    for (const auto& c : cases) {
        TSerialPort port;
        EXPECT_FALSE(port.Open(pty.Path(), c.baud, c.byteSize, NoParity, c.stopBits)) << c.baud;
        EXPECT_FALSE(port.IsOpen());
    }
    TSerialPort port;
    EXPECT_TRUE(port.Open(pty.Path(), 9600, 7, EvenParity, 2));
    EXPECT_EQ(port.Baud(), 9600);
}
