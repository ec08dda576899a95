#pragma once
// Hot-plug of HID interfaces: a thread that calls back whenever a hidraw node comes, goes or
// changes its access. It listens to the kernel's uevents on a netlink socket and also compares
// <sysfs>/class/hidraw and the /dev nodes at an interval; when netlink is refused, or the HID
// roots are moved (a test's fake device tree, which the kernel knows nothing of), the interval
// comparison alone does the work.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

class THidWatch {
  public:
    using TNotify = std::function<void()>;

    // notify runs on the watch thread.
    explicit THidWatch(TNotify notify, int pollMs = 1000);
    ~THidWatch();
    THidWatch(const THidWatch&) = delete;
    THidWatch& operator=(const THidWatch&) = delete;

    bool UsesNetlink() const { return netlink_ >= 0; }

  private:
    void Run();
    void RunNetlink();
    void RunPolling();

    TNotify notify_;
    int pollMs_;
    int netlink_ = -1;
    std::string last_;  // the nodes as last seen
    int wake_ = -1;     // eventfd that ends the thread's wait at once
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Whether a kernel uevent message (NUL-separated lines) concerns the hidraw subsystem.
bool IsHidrawUevent(const char* buf, size_t n);

// What the polling watch compares: the hidraw nodes present and the identity of each.
std::string HidNodeSnapshot();
