#include "platform/io/SerialPort.h"

#include <fcntl.h>
#include <libserialport.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// The number a device name ends with (ttyS3 -> 3, ttyUSB12 -> 12); -1 when it has none.
long TrailingNumber(const std::string& path) {
    size_t end = path.size();
    size_t start = end;
    while (start > 0 && path[start - 1] >= '0' && path[start - 1] <= '9') --start;
    if (start == end || end - start > 9) return -1;
    return std::strtol(path.c_str() + start, nullptr, 10);
}

std::vector<TSerialPortEntry> Numbered(const std::vector<std::string>& paths) {
    std::vector<TSerialPortEntry> list;
    for (const auto& p : paths) {
        int n = static_cast<int>(list.size()) + 1;
        list.push_back({"COM" + std::to_string(n), p, n});
    }
    return list;
}

std::vector<std::string> Enumerate() {
    std::vector<std::string> paths;
    sp_port** ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK) return paths;
    for (sp_port** p = ports; *p; ++p) {
        const char* name = sp_get_port_name(*p);
        if (name) paths.emplace_back(name);
    }
    sp_free_port_list(ports);
    return paths;
}

void Signal(int fd) {
    uint64_t one = 1;
    // An eventfd write only fails when the counter would overflow, which leaves it signalled.
    [[maybe_unused]] ssize_t r = ::write(fd, &one, sizeof one);
}

void Consume(int fd) {
    uint64_t value;
    [[maybe_unused]] ssize_t r = ::read(fd, &value, sizeof value);
}

sp_parity ToSpParity(TParity p) {
    switch (p) {
        case OddParity:
            return SP_PARITY_ODD;
        case EvenParity:
            return SP_PARITY_EVEN;
        default:
            return SP_PARITY_NONE;
    }
}

}  // namespace

std::vector<TSerialPortEntry> SerialPortListFromPaths(std::vector<std::string> paths) {
    std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        long na = TrailingNumber(a), nb = TrailingNumber(b);
        if (na != nb) return na < nb;
        return a < b;
    });
    return Numbered(paths);
}

std::optional<std::vector<TSerialPortEntry>> SerialPortOverride() {
    const char* value = std::getenv("RV350_SERIAL_PORTS");
    if (!value) return std::nullopt;
    std::vector<std::string> paths;
    std::string text(value);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) paths.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return Numbered(paths);
}

std::vector<TSerialPortEntry> SerialPortList() {
    if (auto override = SerialPortOverride()) return *override;
    return SerialPortListFromPaths(Enumerate());
}

std::string SerialPortPath(int number) {
    for (const auto& e : SerialPortList()) {
        if (e.Number == number) return e.Path;
    }
    return {};
}

TSerialPort::TSerialPort() {
    transmitWake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    stopWake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

TSerialPort::~TSerialPort() {
    Close();
    if (transmitWake_ >= 0) ::close(transmitWake_);
    if (stopWake_ >= 0) ::close(stopWake_);
}

namespace {

speed_t ToSpeed(int baud) {
    switch (baud) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        default:
            return B0;
    }
}

// Raw in every respect: no echo, no line editing, no translation of CR/LF or 0x11/0x13, so
// frames pass byte for byte; reads never block (the worker polls).
bool SetRaw(int fd, int baud, int byteSize, TParity parity, int stopBits) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static const tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= kSizes[byteSize - 5];
    if (parity != NoParity) t.c_cflag |= PARENB;
    if (parity == OddParity) t.c_cflag |= PARODD;
    if (stopBits == 2) t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    speed_t speed = ToSpeed(baud);
    if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return false;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

bool TSerialPort::Open(const std::string& path, int baud, int byteSize, TParity parity,
                       int stopBits) {
    if (IsOpen() || path.empty()) return false;
    // Without its wake-ups a worker could never be sent a frame or stopped.
    if (transmitWake_ < 0 || stopWake_ < 0) return false;
    if (ToSpeed(baud) == B0 || byteSize < 5 || byteSize > 8 || stopBits < 1 || stopBits > 2) {
        return false;
    }
    // libserialport opens the devices it can describe (it needs their sysfs entry); pseudo-
    // terminals have none and are opened directly. From then on both are the same descriptor.
    sp_port* port = nullptr;
    int fd = -1;
    if (sp_get_port_by_name(path.c_str(), &port) == SP_OK) {
        if (sp_open(port, SP_MODE_READ_WRITE) != SP_OK || sp_get_port_handle(port, &fd) != SP_OK) {
            sp_free_port(port);
            return false;
        }
        sp_set_baudrate(port, baud);
        sp_set_bits(port, byteSize);
        sp_set_parity(port, ToSpParity(parity));
        sp_set_stopbits(port, stopBits);
        sp_set_flowcontrol(port, SP_FLOWCONTROL_NONE);
    } else {
        port = nullptr;
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
    }
    // Not shared: a second opener gets EBUSY. TIOCEXCL does not bind a privileged opener, so
    // an advisory lock keeps two links of this program off one port in any case.
    bool ok = ioctl(fd, TIOCEXCL) == 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
              SetRaw(fd, baud, byteSize, parity, stopBits);
    if (!ok) {
        if (port) {
            sp_close(port);
            sp_free_port(port);
        } else {
            ::close(fd);
        }
        return false;
    }
    // Wake-ups left from an earlier session of this object must not reach the new one.
    Consume(transmitWake_);
    Consume(stopWake_);
    port_ = port;
    fd_ = fd;
    baud_ = baud;
    path_ = path;
    Purge();
    return true;
}

void TSerialPort::Close() {
    if (!IsOpen()) return;
    // Output still queued would hold the close until the line took it: it is dropped. Output
    // already drained is not flushed again: on a pseudo-terminal that flush reaches into the
    // other side and takes back bytes it has not read yet.
    if (Drain(0))
        tcflush(fd_, TCIFLUSH);
    else
        Purge();
    if (port_) {
        sp_close(port_);
        sp_free_port(port_);
    } else {
        ::close(fd_);
    }
    port_ = nullptr;
    fd_ = -1;
    baud_ = 0;
}

TSerialWait TSerialPort::Wait(int64_t timeoutMs) {
    if (!IsOpen()) return TSerialWait::Error;
    pollfd fds[3] = {{fd_, POLLIN, 0}, {transmitWake_, POLLIN, 0}, {stopWake_, POLLIN, 0}};
    int timeout = timeoutMs < 0 ? -1 : static_cast<int>(std::min<int64_t>(timeoutMs, 1 << 30));
    int n;
    do {
        n = ::poll(fds, 3, timeout);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return TSerialWait::WaitFailed;
    if (n == 0) return TSerialWait::Timeout;
    constexpr short kBroken = POLLERR | POLLHUP | POLLNVAL;
    if ((fds[1].revents | fds[2].revents) & kBroken) return TSerialWait::WaitFailed;
    if (fds[0].revents & POLLIN) {
        if (BytesWaiting() > 0) return TSerialWait::Received;
    }
    if (fds[0].revents & kBroken) return TSerialWait::Error;
    if (fds[1].revents & POLLIN) {
        Consume(transmitWake_);
        return TSerialWait::Transmit;
    }
    if (fds[2].revents & POLLIN) {
        Consume(stopWake_);
        return TSerialWait::Stop;
    }
    // Readable with nothing to read: the device went away.
    return TSerialWait::Error;
}

void TSerialPort::WakeTransmit() { Signal(transmitWake_); }

void TSerialPort::WakeStop() { Signal(stopWake_); }

int TSerialPort::BytesWaiting() {
    if (!IsOpen()) return -1;
    int n = 0;
    if (ioctl(fd_, FIONREAD, &n) != 0) return -1;
    return n;
}

int TSerialPort::Read(std::span<uint8_t> buffer) {
    if (!IsOpen()) return -1;
    if (buffer.empty()) return 0;
    ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    return static_cast<int>(n);
}

bool TSerialPort::Write(std::span<const uint8_t> bytes, unsigned timeoutMs) {
    if (!IsOpen()) return false;
    size_t done = 0;
    int64_t left = timeoutMs;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (left <= 0) return false;
        // The output queue is full: wait for room, a slice at a time, within the deadline.
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, 10);
        left -= 10;
    }
    return true;
}

bool TSerialPort::Drain(unsigned timeoutMs) {
    if (!IsOpen()) return false;
    int64_t left = timeoutMs;
    for (;;) {
        int queued = 0;
        if (ioctl(fd_, TIOCOUTQ, &queued) != 0) return false;
        if (queued <= 0) return true;
        if (left <= 0) return false;
        // No wake-up exists for "output empty": look again a slice later.
        ::poll(nullptr, 0, 1);
        left -= 1;
    }
}

void TSerialPort::Purge() {
    if (IsOpen()) tcflush(fd_, TCIOFLUSH);
}
