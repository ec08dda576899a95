#pragma once
// Lines of the raw-traffic developer window: a direction prefix, then every byte as "%02X ".
// The windows add them; these only format, so they may run on any thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Each byte as two upper-case hex digits and a blank.
std::string HexBytes(std::span<const uint8_t> bytes);
// How many of the bytes belong to the frame they start with: its length byte + 8, never more
// than there are; all of them when they are too short to hold a length byte.
size_t FrameExtent(std::span<const uint8_t> bytes);

// Serial: every byte handed to the link / the reply frame.
std::string ComWriteLine(std::span<const uint8_t> bytes);
std::string ComReadLine(std::span<const uint8_t> frame);
// USB: "W %02X  " / "R %02X  " with the report id, then the frame's bytes.
std::string UsbWriteLine(uint8_t reportId, std::span<const uint8_t> frame);
std::string UsbReadLine(uint8_t reportId, std::span<const uint8_t> report);
// TCP: a write, a read (up to the frame length), a resend of the kept frame.
std::string NetWriteLine(std::span<const uint8_t> bytes);
std::string NetReadLine(std::span<const uint8_t> bytes);
std::string NetResendLine(std::span<const uint8_t> bytes);
