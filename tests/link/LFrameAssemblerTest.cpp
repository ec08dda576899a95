/*
 * Tests LFrameAssembler, which takes one byte at a time through Push, returns true once a whole
 * frame is in, and exposes that frame through Frame and its buffered byte count through Size. The
 * frames open with 0x10 0x02, carry a length byte, and close with 0x10 0x03 and a check byte. The
 * cases cover dropped garbage, 0x10 bytes inside payloads, frames split at any byte, zero-length
 * frames, and a bound on the buffer under random input.
 */
#include <gtest/gtest.h>

#include <random>

#include "link/LFrameAssembler.h"

namespace {

// The length byte counts the code byte plus the payload, so Reply(0x12, {}) carries length 1; the
// last byte is the XOR of every byte before it.
std::vector<uint8_t> Reply(uint8_t code, std::vector<uint8_t> payload) {
    std::vector<uint8_t> f = {0x10, 0x02, 0x01, 0x01, static_cast<uint8_t>(payload.size() + 1),
                              code};
    for (uint8_t b : payload) f.push_back(b);
    f.push_back(0x10);
    f.push_back(0x03);
    uint8_t x = 0;
    for (uint8_t b : f) x ^= b;
    f.push_back(x);
    return f;
}

// Assembler state carries over between calls, which lets the split-frame test feed one frame in
// two parts.
std::vector<std::vector<uint8_t>> FeedAll(LFrameAssembler& a, const std::vector<uint8_t>& bytes) {
    std::vector<std::vector<uint8_t>> frames;
    for (uint8_t b : bytes) {
        if (a.Push(b)) frames.push_back(a.Frame());
    }
    return frames;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

TEST(FrameAssembler, FindsFramesInTheByteStream) {
    const auto keepAlive = Reply(0x12, {});
    const auto ident = Reply(0x13, {'Q', 'E', 'X', 0x10, 0x02});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<std::vector<uint8_t>> frames;
    } cases[] = {
        {"one frame", keepAlive, {keepAlive}},
        {"leading garbage is dropped", Cat({{0x55, 0xAA, 0x03}, keepAlive}), {keepAlive}},
        {"a lone 0x10 waits for its 0x02",
         Cat({{0x10, 0x55}, {0x02}, {0x01, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}}),
         {{0x10, 0x02, 0x01, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}}},
        {"two frames back to back", Cat({keepAlive, ident}), {keepAlive, ident}},
        {"0x10 0x02 inside a payload is data", Cat({ident, keepAlive}), {ident, keepAlive}},
        {"zero-length frame is dropped and the next found",
         Cat({{0x10, 0x02, 0x01, 0x01, 0x00, 0x10, 0x03, 0x11}, keepAlive}),
         {keepAlive}},
        {"a start hidden after a zero length",
         Cat({{0x10, 0x02, 0x10, 0x02, 0x00}, {0x01, 0x01, 0x12, 0x10, 0x03, 0x13}}),
         {{0x10, 0x02, 0x00, 0x01, 0x01, 0x12, 0x10, 0x03, 0x13}}},
    };
    // A fresh assembler for each case keeps state from leaking between them.
    for (const auto& c : cases) {
        LFrameAssembler a;
        EXPECT_EQ(FeedAll(a, c.bytes), c.frames) << c.name;
    }
}

TEST(FrameAssembler, AFrameSplitAnywhereIsCompleted) {
    // Fifty-one payload bytes of 0x10 put the marker byte all through the data.
    const auto f = Reply(0x24, std::vector<uint8_t>(51, 0x10));
    for (size_t cut = 0; cut < f.size(); ++cut) {
        LFrameAssembler a;
        auto first = FeedAll(a, std::vector<uint8_t>(f.begin(), f.begin() + cut));
        auto second = FeedAll(a, std::vector<uint8_t>(f.begin() + cut, f.end()));
        // No part of the frame, the empty cut at 0 included, completes before its last byte.
        EXPECT_TRUE(first.empty()) << cut;
        ASSERT_EQ(second.size(), 1u) << cut;
        EXPECT_EQ(second[0], f);
    }
}

// The unit sending a frame with length byte 0 must not cost the frames after it (the serial
// assembler took it for a frame, the USB and TCP ones grew without bound waiting for its end).
TEST(FrameAssembler, ZeroLengthFrameNeitherCompletesNorSwallowsLaterFrames) {
    LFrameAssembler a;
    std::vector<uint8_t> zero = {0x10, 0x02, 0x01, 0x01, 0x00, 0x10, 0x03, 0x11};
    const auto ack = Reply(0x01, {});
    auto frames = FeedAll(a, Cat({zero, ack, zero, zero, ack}));
    // Each zero-length frame is dropped without taking any of the acks that follow it.
    EXPECT_EQ(frames, (std::vector<std::vector<uint8_t>>{ack, ack}));
}

TEST(FrameAssembler, ReceiveVectorStaysWithinTheLongestFrame) {
    // A fixed seed makes the run repeatable, and masking to 0 to 31 makes 0x10, 0x02 and 0x03
    // frequent, so false starts are common.
    std::mt19937 rng(350);
    LFrameAssembler a;
    for (int i = 0; i < 200000; ++i) {
        a.Push(static_cast<uint8_t>(rng() & 0x1F));
        ASSERT_LE(a.Size(), LFrameAssembler::kMaxFrameBytes);
    }
}
