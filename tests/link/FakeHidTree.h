#pragma once
// A fake HID device tree in a temporary folder: <root>/sys/class/hidraw/hidrawN/device with a
// uevent and a report descriptor, and <root>/dev/hidrawN pointing at a pseudo-terminal whose
// master side the test holds (it writes the device's input reports and reads its output
// reports). The HID access library is pointed at the tree through its two variables.
//
// A node can instead be a named pipe the test holds open for writing: its device side can hang
// up (reads of the node fail) and answer again, which a pseudo-terminal's cannot.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

struct TFakeHidSpec {
    uint16_t Vendor = 0x0168;
    uint16_t Product = 0x0821;
    std::vector<uint8_t> Descriptor;
    std::string Name = "QEXO RV350";
    std::map<std::string, std::string> UsbFiles;  // manufacturer, product, serial, bcdDevice
    bool WithNode = true;                         // false: listed in sysfs but no /dev node
    bool Pipe = false;                            // the node is a named pipe (input reports only)
};

class TFakeHidTree {
  public:
    TFakeHidTree() {
        char tmpl[] = "/tmp/rv350hid-XXXXXX";
        Root = mkdtemp(tmpl);
        std::filesystem::create_directories(Sys() + "/class/hidraw");
        std::filesystem::create_directories(Dev());
        setenv("RV350_HID_SYSFS_ROOT", Sys().c_str(), 1);
        setenv("RV350_HID_DEV_ROOT", Dev().c_str(), 1);
    }
    ~TFakeHidTree() {
        for (auto& [n, node] : nodes_) {
            if (node.Master >= 0) close(node.Master);
            if (node.Slave >= 0) close(node.Slave);
        }
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
        unsetenv("RV350_HID_SYSFS_ROOT");
        unsetenv("RV350_HID_DEV_ROOT");
    }

    std::string Sys() const { return Root + "/sys"; }
    std::string Dev() const { return Root + "/dev"; }
    std::string NodePath(int n) const { return Dev() + "/hidraw" + std::to_string(n); }

    void Add(int n, const TFakeHidSpec& spec) {
        std::string dir = Sys() + "/class/hidraw/hidraw" + std::to_string(n) + "/device";
        std::filesystem::create_directories(dir);
        char id[64];
        snprintf(id, sizeof id, "0003:%08X:%08X", spec.Vendor, spec.Product);
        WriteFile(dir + "/uevent", "DRIVER=hid-generic\nHID_ID=" + std::string(id) +
                                       "\nHID_NAME=" + spec.Name +
                                       "\nHID_PHYS=usb-0000:00:14.0-1/input0\nHID_UNIQ=\n");
        WriteFile(dir + "/report_descriptor",
                  std::string(spec.Descriptor.begin(), spec.Descriptor.end()));
        for (const auto& [file, text] : spec.UsbFiles) WriteFile(dir + "/" + file, text + "\n");
        if (!spec.WithNode) return;
        TNode node;
        if (spec.Pipe) {
            mkfifo(NodePath(n).c_str(), 0600);
            node.Path = NodePath(n);
            node.Master = open(node.Path.c_str(), O_RDWR | O_CLOEXEC);
            nodes_[n] = node;
            return;
        }
        node.Master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        grantpt(node.Master);
        unlockpt(node.Master);
        std::string slave = ptsname(node.Master);
        // Holding the slave open keeps the pair alive between the program's opens, and raw
        // mode passes report bytes through untouched.
        node.Slave = open(slave.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t{};
        tcgetattr(node.Slave, &t);
        cfmakeraw(&t);
        tcsetattr(node.Slave, TCSANOW, &t);
        std::filesystem::create_symlink(slave, NodePath(n));
        nodes_[n] = node;
    }

    // The device leaves the tree; its pseudo-terminal stays, as a gone device's open handles do.
    void Remove(int n) {
        std::error_code ec;
        std::filesystem::remove_all(Sys() + "/class/hidraw/hidraw" + std::to_string(n), ec);
        std::filesystem::remove(NodePath(n), ec);
    }

    void SetUsbFile(int n, const std::string& file, const std::string& text) {
        WriteFile(Sys() + "/class/hidraw/hidraw" + std::to_string(n) + "/device/" + file,
                  text + "\n");
    }

    // The device sends one input report.
    void SendReport(int n, const std::vector<uint8_t>& report) {
        (void)!write(nodes_.at(n).Master, report.data(), report.size());
    }

    // What the program wrote to the device: exactly count bytes, or fewer when none come in
    // time.
    std::vector<uint8_t> ReadWritten(int n, size_t count, int timeoutMs = 5000) {
        std::vector<uint8_t> out;
        int fd = nodes_.at(n).Master;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (out.size() < count && std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            uint8_t buf[256];
            ssize_t r = read(fd, buf, std::min(sizeof buf, count - out.size()));
            if (r > 0) out.insert(out.end(), buf, buf + r);
        }
        return out;
    }

    int Master(int n) const { return nodes_.at(n).Master; }

    // The device side hangs up: reads of its node fail from now on (for a pipe: until it
    // answers again).
    void HangUp(int n) {
        auto& node = nodes_.at(n);
        if (node.Master >= 0) close(node.Master);
        node.Master = -1;
    }
    // A pipe's device side that hung up is there again; its reports reach the reader anew.
    void AnswerAgain(int n) {
        auto& node = nodes_.at(n);
        if (node.Master < 0) node.Master = open(node.Path.c_str(), O_RDWR | O_CLOEXEC);
    }

    std::string Root;

  private:
    struct TNode {
        int Master = -1;
        int Slave = -1;
        std::string Path;  // a pipe's node
    };
    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::map<int, TNode> nodes_;
};
