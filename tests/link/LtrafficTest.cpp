/*
 * Checks the text lines that log frames sent and received over the serial, USB and network links.
 * Each line is a prefix followed by every byte as two upper-case hex digits and a space. USB lines
 * also carry the report ID in hex and two spaces. Reads, USB writes and network reads cut a longer
 * buffer down to the frame's own length, which FrameExtent finds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/Ltraffic.h"

namespace {

using Bytes = std::vector<uint8_t>;
const Bytes kFrame = {0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13};

TEST(Traffic, LinesCarryTheirPrefixAndEveryByte) {
    struct Case {
        std::string line;
        std::string expected;
    };
    const std::string hex = "10 02 00 01 01 12 10 03 13 ";
    const Case cases[] = {
        {ComWriteLine(kFrame), "COM W " + hex},    {ComReadLine(kFrame), "COM R " + hex},
        {UsbWriteLine(0, kFrame), "W 00  " + hex}, {UsbReadLine(0xA5, kFrame), "R A5  " + hex},
        {NetWriteLine(kFrame), "NET W " + hex},    {NetReadLine(kFrame), "NET R " + hex},
        {NetResendLine(kFrame), "NET RW " + hex},  {HexBytes(Bytes{0x00, 0xFF, 0x0A}), "00 FF 0A "},
        {ComWriteLine(Bytes{}), "COM W "},
    };
    for (const auto& c : cases) EXPECT_EQ(c.line, c.expected);
}

TEST(Traffic, ReadsAndUsbWritesStopAtTheFrameLength) {
    Bytes report = kFrame;
    // The 55 padding bytes of 0xEE after the nine frame bytes must not appear in any of the lines.
    report.resize(64, 0xEE);  // a HID report is longer than its frame
    EXPECT_EQ(UsbReadLine(0, report), "R 00  10 02 00 01 01 12 10 03 13 ");
    EXPECT_EQ(UsbWriteLine(0, report), "W 00  10 02 00 01 01 12 10 03 13 ");
    EXPECT_EQ(NetReadLine(report), "NET R 10 02 00 01 01 12 10 03 13 ");
    // A length byte naming more than arrived never reads past the bytes.
    EXPECT_EQ(NetReadLine(Bytes{0x10, 0x02, 0x01, 0x01, 0x30, 0x12}), "NET R 10 02 01 01 30 12 ");
    EXPECT_EQ(NetReadLine(Bytes{0x10, 0x02}), "NET R 10 02 ");
    EXPECT_EQ(FrameExtent(report), 9u);
}

}  // namespace
