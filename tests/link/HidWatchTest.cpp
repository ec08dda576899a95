/*
 * Table test of IsHidrawUevent over kernel uevent buffers built from NUL-terminated lines,
 * expecting true only where a SUBSYSTEM line reads exactly hidraw, and false for a parent hid
 * node, a longer subsystem name, a cut-off buffer and an empty one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/io/HidWatch.h"

namespace {

// Every line gets its own trailing NUL, the last one included, so the returned size counts that
// final terminator as a real message would.
std::string Uevent(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) {
        s += l;
        s += '\0';
    }
    return s;
}

}  // namespace

TEST(HidWatch, OnlyHidrawUeventsCount) {
    struct Case {
        const char* Name;
        std::string Message;
        bool Hidraw;
    } const kCases[] = {
        {"hidraw add",
         Uevent({"add@/devices/pci0000:00/usb1/1-1/1-1:1.0/0003:0168:0821.0004/hidraw/hidraw0",
                 "ACTION=add", "SUBSYSTEM=hidraw", "MAJOR=241", "MINOR=0", "DEVNAME=hidraw0"}),
         true},
        {"hidraw remove", Uevent({"remove@/x/hidraw/hidraw3", "ACTION=remove", "SUBSYSTEM=hidraw"}),
         true},
        {"hid parent", Uevent({"add@/x/0003:0168:0821.0004", "ACTION=add", "SUBSYSTEM=hid"}),
         false},
        {"usb", Uevent({"add@/x/1-1", "ACTION=add", "SUBSYSTEM=usb"}), false},
        {"longer subsystem name", Uevent({"add@/x", "SUBSYSTEM=hidrawx"}), false},
        {"unterminated", std::string("add@/x\0SUBSYSTEM=hidra", 22), false},
        {"empty", std::string(), false},
    };
    // Data and size are passed separately, so embedded NULs count; the "unterminated" case is 22
    // bytes with no final NUL, so the check must stop at the size rather than read on.
    for (const auto& c : kCases)
        EXPECT_EQ(IsHidrawUevent(c.Message.data(), c.Message.size()), c.Hidraw) << c.Name;
}
