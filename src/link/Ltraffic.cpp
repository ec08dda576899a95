/*
 * Builds the text lines of the raw-traffic window, each a direction prefix followed by HexBytes of
 * the bytes. USB writes and reads and network reads are first cut to FrameExtent, so bytes past
 * the frame's length are not shown. Serial lines, network writes and resends show every byte
 * handed in.
 */
#include "link/Ltraffic.h"

#include <algorithm>
#include <cstdio>

#include "link/Lcmd.h"

std::string HexBytes(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
        out.push_back(' ');
    }
    return out;
}

size_t FrameExtent(std::span<const uint8_t> bytes) {
    if (bytes.size() <= kFrameLengthPos) return bytes.size();
    // The length byte is promoted before kFrameOverhead is added, so a length of 255 cannot wrap.
    // The min keeps the cut inside a short buffer: a length byte of 5 in a 64-byte report shows 5
    // + kFrameOverhead bytes.
    return std::min(bytes.size(), bytes[kFrameLengthPos] + kFrameOverhead);
}

namespace {

std::string WithReportId(const char* direction, uint8_t reportId) {
    char head[8];
    // With the one-letter directions used here the text is 6 characters, such as "W 0A  ", which
    // fits head with its terminator.
    std::snprintf(head, sizeof head, "%s %02X  ", direction, reportId);
    return head;
}

}  // namespace

std::string ComWriteLine(std::span<const uint8_t> bytes) { return "COM W " + HexBytes(bytes); }

std::string ComReadLine(std::span<const uint8_t> frame) { return "COM R " + HexBytes(frame); }

std::string UsbWriteLine(uint8_t reportId, std::span<const uint8_t> frame) {
    return WithReportId("W", reportId) + HexBytes(frame.first(FrameExtent(frame)));
}

std::string UsbReadLine(uint8_t reportId, std::span<const uint8_t> report) {
    return WithReportId("R", reportId) + HexBytes(report.first(FrameExtent(report)));
}

std::string NetWriteLine(std::span<const uint8_t> bytes) { return "NET W " + HexBytes(bytes); }

std::string NetReadLine(std::span<const uint8_t> bytes) {
    return "NET R " + HexBytes(bytes.first(FrameExtent(bytes)));
}

std::string NetResendLine(std::span<const uint8_t> bytes) { return "NET RW " + HexBytes(bytes); }
