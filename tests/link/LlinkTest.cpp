/*
 * Tests the base link without any transport: PlainLink keeps every frame it writes, and
 * RecordingTarget keeps every message the link posts. The tests check the default wait and resend
 * limits, that an enqueued frame is written straight away, how each event code is posted as
 * WM_LINK_EVENT with its number and parameter, the fixed message numbers, and the layout of a HID
 * output report.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "link/Lcmd.h"
#include "link/Llink.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Packs a gain command as a whole frame, the same form that Enqueue takes and the link writes.
Bytes Gain(uint32_t channel, uint32_t gain) {
    return CM_MCS_GAIN(1, channel, gain).Pack(kPackFrame);
}

// Records what the link posts; nothing is ever sent synchronously here.
struct RecordingTarget : IMessageTarget {
    std::vector<TMessage> posted;
    void Post(uint32_t m, WPARAM w, LPARAM l) override { posted.push_back({m, w, l, 0}); }
    bool Send(uint32_t, WPARAM, LPARAM, TSendChannel*, LRESULT*) override { return false; }
    void CancelSends(TSendChannel&) override {}
};

// A link with no transport: what it writes is kept for the test.
struct PlainLink : LLink {
    using LLink::LLink;
    std::vector<Bytes> sent;
    void Close() override {}
    void SendBytes(const uint8_t* b, size_t n) override { sent.emplace_back(b, b + n); }
    void SendVector(const Bytes& f) override { sent.push_back(f); }
    void OnRxByte(uint8_t) override {}
};

TEST(LLink, PlainLinkSendsEnqueuedFramesAtOnceAndPostsEvents) {
    RecordingTarget target;
    PlainLink link(&target);
    // These defaults are read before anything is changed; the setters further down must not alter
    // the frame already written.
    EXPECT_EQ(link.Timeout(), 800u);
    EXPECT_EQ(link.MaxResends(), 2u);
    link.Enqueue(Gain(3, 1), true);
    link.SetTimeout(100);
    link.SetMaxResends(0);
    // PlainLink has no worker, so the frame appears in `sent` during Enqueue itself, before the
    // settings change.
    link.OnEvent(leNoReply, 7);
    EXPECT_EQ(link.sent, (std::vector<Bytes>{Gain(3, 1)}));
    EXPECT_EQ(link.Timeout(), 100u);
    EXPECT_EQ(link.MaxResends(), 0u);
    ASSERT_EQ(target.posted.size(), 1u);
    // 0x551 is WM_LINK_EVENT; WParam 0 is leNoReply's number, and LParam carries the 7 passed to
    // OnEvent.
    EXPECT_EQ(target.posted[0].Msg, 0x551u);
    EXPECT_EQ(target.posted[0].WParam, 0u);
    EXPECT_EQ(target.posted[0].LParam, 7);
}

TEST(LLink, MessageNumbers) {
    EXPECT_EQ(WM_LINK_RXBYTE, 0x54Fu);
    EXPECT_EQ(WM_LINK_REPLY, 0x550u);
    EXPECT_EQ(WM_LINK_EVENT, 0x551u);
    EXPECT_EQ(WM_LINK_REPLY_ALT, 0x552u);
}

TEST(LLink, EveryEventCodeIsPostedWithItsNumberAndParameter) {
    RecordingTarget target;
    PlainLink link(&target);
    // The main window tells the events apart by these numbers alone.
    struct Case {
        LinkEventCode code;
        int number;
        uint32_t param;
    };
    const Case kCases[] = {{leNoReply, 0, 0x05},
                           {lePortError, 1, 0x00},
                           {leCloseTimeout, 5, 0},
                           {leWaitFailed, 6, 0xFE}};
    for (const Case& c : kCases) {
        EXPECT_EQ(static_cast<int>(c.code), c.number);
        link.OnEvent(c.code, c.param);
    }
    // RecordingTarget appends in call order, so posted[i] lines up with kCases[i].
    ASSERT_EQ(target.posted.size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].number);
        EXPECT_EQ(target.posted[i].Msg, WM_LINK_EVENT);
        EXPECT_EQ(target.posted[i].WParam, static_cast<WPARAM>(kCases[i].number));
        EXPECT_EQ(target.posted[i].LParam, static_cast<LPARAM>(kCases[i].param));
    }
}

TEST(LLink, HidOutputReportHoldsReportIdFrameAndZeros) {
    const Bytes frame = CM_MCS_CMD(1, 0x12).Pack(kPackFrame);
    struct Case {
        size_t length;
        size_t expectedSize;
    };
    // The packed frame is 9 bytes, so a report needs at least 10: report ID 0, the frame, then
    // zeros. For example, 65 gives 1+9+55 zeros, while 9 or 0 gives an empty report.
    const Case cases[] = {{65, 65}, {10, 10}, {9, 0}, {0, 0}, {200, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const Bytes report = BuildHidOutputReport(frame, c.length);
        ASSERT_EQ(report.size(), c.expectedSize);
        if (report.empty()) continue;
        EXPECT_EQ(report[0], 0);
        EXPECT_EQ(Bytes(report.begin() + 1, report.begin() + 10), frame);
        EXPECT_EQ(Bytes(report.begin() + 10, report.end()), Bytes(c.length - 10, 0));
    }
}

}  // namespace
