/*
 * Watches for hidraw nodes that come, go or change by comparing text snapshots of
 * <sysfs>/class/hidraw and the matching /dev nodes on a background thread. The constructor takes
 * the first snapshot, makes the eventfd that ends the wait and, unless a HID root is overridden
 * through the environment, opens a kernel uevent socket. The thread then runs the netlink loop, or
 * the polling loop when there is no socket, and calls notify after each change it finds. The
 * destructor signals the eventfd and joins the thread before it closes either descriptor.
 */
#include "platform/io/HidWatch.h"

#include <dirent.h>
#include <linux/netlink.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// The environment variable is used only when it is set and non-empty; otherwise the real sysfs
// tree is read.
std::string SysfsRoot() {
    const char* v = getenv("RV350_HID_SYSFS_ROOT");
    return v && *v ? v : "/sys";
}

std::string DevRoot() {
    const char* v = getenv("RV350_HID_DEV_ROOT");
    return v && *v ? v : "/dev";
}

// Identity of one file as inode, mode, owner and change time to the nanosecond, so a node that is
// recreated or given new access rights changes the text even when its name stays the same.
std::string StatText(const struct stat& s) {
    return std::to_string(s.st_ino) + "/" + std::to_string(s.st_mode) + "/" +
           std::to_string(s.st_uid) + "/" + std::to_string(s.st_ctim.tv_sec) + "." +
           std::to_string(s.st_ctim.tv_nsec);
}

// With either root overridden, the tree being watched is not the kernel's, so the kernel's uevents
// would say nothing about it.
bool RootsMoved() {
    const char* s = getenv("RV350_HID_SYSFS_ROOT");
    const char* d = getenv("RV350_HID_DEV_ROOT");
    return (s && *s) || (d && *d);
}

int OpenUeventSocket() {
    // Non-blocking, so the receive loop can drain every queued message and stop as soon as recv
    // finds the socket empty.
    int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_KOBJECT_UEVENT);
    if (fd < 0) return -1;
    sockaddr_nl addr{};
    addr.nl_family = AF_NETLINK;
    addr.nl_groups = 1;  // the kernel's own uevents
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// A kernel uevent is "action@devpath" then NUL-separated KEY=value lines.
bool IsHidrawUevent(const char* buf, size_t n) {
    // Each step takes one NUL-terminated line, or the rest of the buffer when the last line has no
    // NUL, and jumps past its terminator; only a line exactly equal to SUBSYSTEM=hidraw counts.
    for (size_t i = 0; i < n;) {
        const char* s = buf + i;
        size_t len = strnlen(s, n - i);
        if (len == 16 && std::memcmp(s, "SUBSYSTEM=hidraw", 16) == 0) return true;
        i += len + 1;
    }
    return false;
}

std::string HidNodeSnapshot() {
    std::string cls = SysfsRoot() + "/class/hidraw";
    std::vector<std::string> entries;
    if (DIR* d = opendir(cls.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            // Only entries named hidraw* count; '.', '..' and anything else in the directory are
            // skipped.
            if (name.rfind("hidraw", 0) != 0) continue;
            // The node in /dev counts too: it appears, and gets the user's access, only after
            // the kernel has announced the device.
            struct stat a = {}, b = {}, c = {};
            // Failures here are not checked: a zeroed stat buffer gives fixed text, and a missing
            // /dev node is written as '-'.
            lstat((cls + "/" + name).c_str(), &a);
            stat((cls + "/" + name + "/device").c_str(), &b);
            bool node = stat((DevRoot() + "/" + name).c_str(), &c) == 0;
            entries.push_back(name + ":" + StatText(a) + ":" + std::to_string(b.st_ino) + ":" +
                              (node ? StatText(c) : std::string("-")));
        }
        closedir(d);
    }
    // Sorted so that readdir's order cannot change the text; the result is one line per node, and
    // the loops compare it as a whole.
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (const auto& e : entries) out += e + "\n";
    return out;
}

THidWatch::THidWatch(TNotify notify, int pollMs) : notify_(std::move(notify)), pollMs_(pollMs) {
    // Taken before the owner builds its first list, so a device that comes between the two is
    // still reported.
    last_ = HidNodeSnapshot();
    // If eventfd fails, wake_ stays -1: the loops then poll without it and the destructor's
    // wake-up is skipped, so stopping waits for the current poll timeout.
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!RootsMoved()) netlink_ = OpenUeventSocket();
    // The thread starts last because Run reads netlink_, wake_ and last_.
    thread_ = std::thread([this] { Run(); });
}

THidWatch::~THidWatch() {
    // Set before the wake-up so the woken loop sees it at its stop check; the join comes before
    // the closes because the thread still polls both descriptors.
    stop_ = true;
    if (wake_ >= 0) {
        uint64_t one = 1;
        (void)!write(wake_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
    if (netlink_ >= 0) close(netlink_);
    if (wake_ >= 0) close(wake_);
}

void THidWatch::Run() {
    if (netlink_ >= 0)
        RunNetlink();
    else
        RunPolling();
}

void THidWatch::RunNetlink() {
    // The kernel's event comes before the device node has its final access rights, so the
    // nodes are also compared at the poll interval: a node that becomes usable later is listed.
    std::vector<char> buf(8192);
    auto nextCheck = std::chrono::steady_clock::now() + std::chrono::milliseconds(pollMs_);
    while (!stop_) {
        pollfd p[2] = {{netlink_, POLLIN, 0}, {wake_, POLLIN, 0}};
        // Waits at most pollMs for a uevent or the stop wake-up; a timeout (r == 0) still reaches
        // the interval check below.
        int r = poll(p, wake_ >= 0 ? 2 : 1, pollMs_);
        if (stop_) return;
        bool changed = false;
        if (r > 0 && (p[0].revents & POLLIN)) {
            // Drains every queued message; recv returns -1 once the non-blocking socket is empty.
            for (;;) {
                ssize_t n = recv(netlink_, buf.data(), buf.size(), 0);
                if (n <= 0) break;
                if (IsHidrawUevent(buf.data(), static_cast<size_t>(n))) changed = true;
            }
        }
        // A hidraw uevent forces a snapshot at once and restarts the interval: with pollMs 1000,
        // an event at 300 ms moves the next check to about 1300 ms. The uevent alone sets changed,
        // so notify runs even when the snapshot is unchanged.
        if (changed || std::chrono::steady_clock::now() >= nextCheck) {
            std::string now = HidNodeSnapshot();
            changed = changed || now != last_;
            last_ = std::move(now);
            nextCheck = std::chrono::steady_clock::now() + std::chrono::milliseconds(pollMs_);
        }
        if (changed) notify_();
    }
}

void THidWatch::RunPolling() {
    while (!stop_) {
        pollfd p{wake_, POLLIN, 0};
        // Without an eventfd this polls zero descriptors, which simply sleeps for pollMs.
        poll(&p, wake_ >= 0 ? 1 : 0, pollMs_);
        if (stop_) return;
        std::string now = HidNodeSnapshot();
        if (now != last_) {
            last_ = std::move(now);
            notify_();
        }
    }
}
