/*
 * Exercises THidDescriptor parsing and its queries over the sample descriptors from
 * HidDescriptors.h, plus a few inline byte sequences. A table checks the HIDP_CAPS summary of each
 * sample. Further tests check button caps, value caps and link-collection nodes, and reading and
 * writing usages and values in report buffers. They also check the status codes for a wrong report
 * length, report type or report ID. Malformed descriptors must be refused, and HidReadBits and
 * HidWriteBits must stay inside the buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "link/HidDescriptors.h"
#include "platform/io/hid/HidDescriptor.h"

namespace {

// A failed parse is recorded as a test failure, but an empty descriptor is returned so that the
// caller never dereferences an empty optional.
THidDescriptor ParseOk(const std::vector<uint8_t>& bytes) {
    auto d = THidDescriptor::Parse(bytes);
    EXPECT_TRUE(d.has_value());
    return d ? *d : THidDescriptor{};
}

// One row of expected HIDP_CAPS fields plus the report-ID flag, declared in the same order as the
// initialisers in kCapsCases.
struct CapsCase {
    const char* Name;
    const std::vector<uint8_t>* Bytes;
    uint16_t UsagePage, Usage, In, Out, Feature, Nodes;
    uint16_t InButtons, InValues, InIndices, OutButtons, OutValues, OutIndices;
    uint16_t FeatureValues;
    bool ReportIds;
};

// Byte lengths include the leading report-ID byte: rv350 has 65 = 1 + 64 and the mouse has 5 = 1 +
// four data bytes. The keyboard's 8 + 102 input indices are modifiers E0..E7 (8) plus array usages
// 0x00..0x65 (102), and its 5 output indices are the LEDs 1..5.
const CapsCase kCapsCases[] = {
    {"rv350", &kRv350Descriptor, 0xFF00, 1, 65, 65, 0, 1, 0, 1, 1, 0, 1, 1, 0, false},
    {"keyboard", &kKeyboardDescriptor, 0x01, 6, 9, 2, 0, 1, 2, 0, 8 + 102, 1, 0, 5, 0, false},
    {"numbered", &kNumberedDescriptor, 0xFF00, 1, 64, 64, 3, 1, 0, 2, 2, 0, 1, 1, 1, true},
    {"mouse", &kMouseDescriptor, 0x01, 2, 5, 0, 0, 2, 1, 3, 6, 0, 0, 0, 0, false},
};

}  // namespace

TEST(HidDescriptor, CapsOfRealWorldDescriptors) {
    for (const auto& c : kCapsCases) {
        // SCOPED_TRACE tags any failure inside the loop with the descriptor's name.
        SCOPED_TRACE(c.Name);
        THidDescriptor d = ParseOk(*c.Bytes);
        HIDP_CAPS caps = d.GetCaps();
        EXPECT_EQ(caps.UsagePage, c.UsagePage);
        EXPECT_EQ(caps.Usage, c.Usage);
        EXPECT_EQ(caps.InputReportByteLength, c.In);
        EXPECT_EQ(caps.OutputReportByteLength, c.Out);
        EXPECT_EQ(caps.FeatureReportByteLength, c.Feature);
        EXPECT_EQ(caps.NumberLinkCollectionNodes, c.Nodes);
        EXPECT_EQ(caps.NumberInputButtonCaps, c.InButtons);
        EXPECT_EQ(caps.NumberInputValueCaps, c.InValues);
        EXPECT_EQ(caps.NumberInputDataIndices, c.InIndices);
        EXPECT_EQ(caps.NumberOutputButtonCaps, c.OutButtons);
        EXPECT_EQ(caps.NumberOutputValueCaps, c.OutValues);
        EXPECT_EQ(caps.NumberOutputDataIndices, c.OutIndices);
        EXPECT_EQ(caps.NumberFeatureValueCaps, c.FeatureValues);
        EXPECT_EQ(d.HasReportIds(), c.ReportIds);
    }
}

TEST(HidDescriptor, KeyboardButtonCapsCarryRangesAndDataIndices) {
    THidDescriptor d = ParseOk(kKeyboardDescriptor);
    HIDP_BUTTON_CAPS caps[4] = {};
    uint16_t n = 4;
    // A usage page of 0 matches every page here, so both keyboard input caps come back.
    ASSERT_EQ(d.GetButtonCaps(HidP_Input, 0, 0, 0, caps, &n), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(caps[0].UsagePage, 0x07);
    EXPECT_TRUE(caps[0].IsRange);
    EXPECT_EQ(caps[0].Range.UsageMin, 0xE0);
    EXPECT_EQ(caps[0].Range.UsageMax, 0xE7);
    EXPECT_EQ(caps[0].Range.DataIndexMin, 0);
    // The modifier range takes data indices 0..7 and the key array starts at 8, so indices number
    // the descriptor's usages one after another.
    EXPECT_EQ(caps[0].Range.DataIndexMax, 7);
    EXPECT_EQ(caps[0].BitField, 0x02);
    EXPECT_EQ(caps[1].Range.UsageMin, 0x00);
    EXPECT_EQ(caps[1].Range.UsageMax, 0x65);
    EXPECT_EQ(caps[1].Range.DataIndexMin, 8);
    EXPECT_EQ(caps[1].ReportCount, 6);
    EXPECT_EQ(caps[1].BitField, 0x00);  // array

    HIDP_BUTTON_CAPS leds[1] = {};
    n = 1;
    // Filtering by page 0x08 picks the output LED cap alone.
    ASSERT_EQ(d.GetButtonCaps(HidP_Output, 0x08, 0, 0, leds, &n), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(leds[0].Range.UsageMin, 1);
    EXPECT_EQ(leds[0].Range.UsageMax, 5);

    n = 1;  // room for one of two
    // With room for one of the two caps, the call reports BUFFER_TOO_SMALL and leaves n at the one
    // it filled, not at the two it needed.
    EXPECT_EQ(d.GetButtonCaps(HidP_Input, 0, 0, 0, caps, &n), HIDP_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(n, 1);
    n = 4;
    // Page 0x09 is absent from the keyboard's input caps, so nothing is returned and n is zeroed.
    EXPECT_EQ(d.GetButtonCaps(HidP_Input, 0x09, 0, 0, caps, &n), HIDP_STATUS_USAGE_NOT_FOUND);
    EXPECT_EQ(n, 0);
}

TEST(HidDescriptor, MouseValueCapsAreSignedAndInTheirCollection) {
    THidDescriptor d = ParseOk(kMouseDescriptor);
    HIDP_VALUE_CAPS caps[4] = {};
    uint16_t n = 4;
    // X (0x30), Y (0x31) and the wheel (0x38) come back in descriptor order, each as its own
    // one-item cap.
    ASSERT_EQ(d.GetValueCaps(HidP_Input, 0x01, 0, 0, caps, &n), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(n, 3);
    const USAGE usages[] = {0x30, 0x31, 0x38};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(caps[i].Range.UsageMin, usages[i]);
        EXPECT_EQ(caps[i].LogicalMin, -127);
        EXPECT_EQ(caps[i].LogicalMax, 127);
        EXPECT_EQ(caps[i].BitSize, 8);
        EXPECT_EQ(caps[i].ReportCount, 1);
        EXPECT_FALSE(caps[i].IsAbsolute);
        EXPECT_EQ(caps[i].LinkCollection, 1);
        EXPECT_EQ(caps[i].LinkUsage, 0x01);  // the pointer collection
    }
    HIDP_LINK_COLLECTION_NODE nodes[2] = {};
    uint32_t len = 2;
    // Node 0 is the top-level collection with usage 0x02, and its single child at index 1 is the
    // pointer collection.
    ASSERT_EQ(d.GetLinkCollectionNodes(nodes, &len), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(nodes[0].LinkUsage, 0x02);
    EXPECT_EQ(nodes[0].NumberOfChildren, 1);
    EXPECT_EQ(nodes[0].FirstChild, 1);
    EXPECT_EQ(nodes[1].Parent, 0);
    EXPECT_EQ(nodes[1].CollectionType, 0);  // physical
    len = 1;
    // Unlike GetButtonCaps, too small a node buffer sets len to the count needed, here 2.
    EXPECT_EQ(d.GetLinkCollectionNodes(nodes, &len), HIDP_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(len, 2u);
}

TEST(HidDescriptor, MouseReportReadsButtonsAndSignedValues) {
    THidDescriptor d = ParseOk(kMouseDescriptor);
    // Byte 0 is the report ID 0 and 0x05 sets bits 0 and 2, so buttons 1 and 3 are down. The value
    // bytes are X 0xFE, Y 0x03 and wheel 0x81.
    const uint8_t report[] = {0x00, 0x05, 0xFE, 0x03, 0x81};
    USAGE_AND_PAGE pressed[4] = {};
    uint32_t n = 4;
    ASSERT_EQ(d.GetUsages(HidP_Input, 0x09, 0, pressed, &n, report), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(pressed[0].Usage, 1);
    EXPECT_EQ(pressed[1].Usage, 3);
    // Three buttons are declared, so at most three usages can be reported at once.
    EXPECT_EQ(d.MaxUsageListLength(HidP_Input, 0x09), 3u);

    struct {
        USAGE Usage;
        uint32_t Raw;
        int32_t Scaled;
    } const kValues[] = {{0x30, 0xFE, -2}, {0x31, 0x03, 3}, {0x38, 0x81, -127}};
    for (const auto& v : kValues) {
        uint32_t raw = 0;
        int32_t scaled = 0;
        EXPECT_EQ(d.GetUsageValue(HidP_Input, 0x01, 0, v.Usage, &raw, report), HIDP_STATUS_SUCCESS);
        EXPECT_EQ(raw, v.Raw);
        EXPECT_EQ(d.GetScaledUsageValue(HidP_Input, 0x01, 0, v.Usage, &scaled, report),
                  HIDP_STATUS_SUCCESS);
        EXPECT_EQ(scaled, v.Scaled);
    }
    uint32_t raw = 0;
    // Usage 0x32 is not described on page 0x01, so there is nothing to read.
    EXPECT_EQ(d.GetUsageValue(HidP_Input, 0x01, 0, 0x32, &raw, report),
              HIDP_STATUS_USAGE_NOT_FOUND);
}

TEST(HidDescriptor, KeyboardArraySetsAndReadsKeys) {
    THidDescriptor d = ParseOk(kKeyboardDescriptor);
    std::vector<uint8_t> report(9, 0);
    USAGE keys[] = {0xE1, 0x04, 0x05};
    uint32_t n = 3;
    // Byte 1 holds the modifier bits, and 0xE1 is bit 1, giving 0x02. Byte 2 stays 0, and 0x04 and
    // 0x05 take the first free array slots, bytes 3 and 4.
    ASSERT_EQ(d.SetUsages(HidP_Input, 0x07, 0, keys, &n, report, true), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report, (std::vector<uint8_t>{0, 0x02, 0, 0x04, 0x05, 0, 0, 0, 0}));

    USAGE_AND_PAGE down[8] = {};
    n = 8;
    // The modifier comes back first, then the array keys in slot order.
    ASSERT_EQ(d.GetUsages(HidP_Input, 0x07, 0, down, &n, report), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(down[0].Usage, 0xE1);
    EXPECT_EQ(down[1].Usage, 0x04);
    EXPECT_EQ(down[2].Usage, 0x05);

    USAGE up[] = {0x04};
    n = 1;
    ASSERT_EQ(d.SetUsages(HidP_Input, 0x07, 0, up, &n, report, false), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[3], 0);
    n = 1;
    // Once 0x04 has been released, its slot is empty, so releasing it again finds no pressed key.
    EXPECT_EQ(d.SetUsages(HidP_Input, 0x07, 0, up, &n, report, false),
              HIDP_STATUS_BUTTON_NOT_PRESSED);

    // Seven keys do not fit six slots.
    std::vector<uint8_t> full(9, 0);
    USAGE many[] = {4, 5, 6, 7, 8, 9, 10};
    n = 7;
    // Only the six array slots are free, so n comes back as 6.
    EXPECT_EQ(d.SetUsages(HidP_Input, 0x07, 0, many, &n, full, true), HIDP_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(n, 6u);

    HIDP_DATA data[16] = {};
    n = 16;
    // What remains is shift 0xE1, data index 0xE1 - 0xE0 = 1, and key 0x05, data index 8 + 0x05 =
    // 13, from the array's DataIndexMin of 8.
    ASSERT_EQ(d.GetData(HidP_Input, data, &n, report), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(data[0].DataIndex, 1);      // left shift: modifier bit 1
    EXPECT_EQ(data[1].DataIndex, 8 + 5);  // key 0x05 in the array
}

TEST(HidDescriptor, Rv350ValueArrayRoundTripsAndReportLengthsAreChecked) {
    THidDescriptor d = ParseOk(kRv350Descriptor);
    std::vector<uint8_t> report(65, 0);
    std::vector<uint8_t> frame(64);
    for (int i = 0; i < 64; ++i) frame[i] = static_cast<uint8_t>(0x10 + i);
    // The descriptor has no report IDs, so byte 0 stays 0 and the 64-byte frame fills bytes 1..64
    // of the 65-byte output report.
    ASSERT_EQ(d.SetUsageValueArray(HidP_Output, 0xFF00, 0, 3, frame, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[0], 0);
    EXPECT_EQ(std::vector<uint8_t>(report.begin() + 1, report.end()), frame);
    std::vector<uint8_t> back(64, 0);
    ASSERT_EQ(d.GetUsageValueArray(HidP_Output, 0xFF00, 0, 3, back, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(back, frame);

    std::vector<uint8_t> small(63);
    // A 63-byte destination cannot take the 64-byte array.
    EXPECT_EQ(d.GetUsageValueArray(HidP_Output, 0xFF00, 0, 3, small, report),
              HIDP_STATUS_BUFFER_TOO_SMALL);
    uint32_t v = 0;
    // GetUsageValue refuses a usage that is a value array.
    EXPECT_EQ(d.GetUsageValue(HidP_Output, 0xFF00, 0, 3, &v, report), HIDP_STATUS_IS_VALUE_ARRAY);
    std::vector<uint8_t> shortReport(64, 0);
    // A 64-byte report is one short of the 65 the output reports need. The length error wins over
    // the value-array check, so the length is checked first.
    EXPECT_EQ(d.GetUsageValue(HidP_Output, 0xFF00, 0, 3, &v, shortReport),
              HIDP_STATUS_INVALID_REPORT_LENGTH);
    // This descriptor declares no feature report (FeatureReportByteLength 0 in the caps table).
    EXPECT_EQ(d.GetUsageValue(HidP_Feature, 0xFF00, 0, 3, &v, report),
              HIDP_STATUS_INVALID_REPORT_TYPE);
    report[0] = 5;
    // Without report IDs, only 0 is valid in byte 0.
    EXPECT_EQ(d.GetUsageValue(HidP_Output, 0xFF00, 0, 3, &v, report),
              HIDP_STATUS_INCOMPATIBLE_REPORT_ID);
}

TEST(HidDescriptor, NumberedReportsKeepTheirIds) {
    THidDescriptor d = ParseOk(kNumberedDescriptor);
    std::vector<uint8_t> report(64, 0xAA);
    // The 0xAA fill is overwritten: byte 0 takes report ID 2 and the rest is zeroed.
    ASSERT_EQ(d.InitializeReport(HidP_Input, 2, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[0], 2);
    EXPECT_EQ(report[1], 0);
    // Input report 3 is not declared.
    EXPECT_EQ(d.InitializeReport(HidP_Input, 3, report), HIDP_STATUS_REPORT_DOES_NOT_EXIST);
    std::vector<uint8_t> arr(7, 0);
    // Usage 0x20 lives in report 2 only; asked in a report 1 buffer it is incompatible.
    report[0] = 1;
    EXPECT_EQ(d.GetUsageValueArray(HidP_Input, 0xFF00, 0, 0x20, arr, report),
              HIDP_STATUS_INCOMPATIBLE_REPORT_ID);
    report[0] = 2;
    report[1] = 0x42;
    // In report 2 the array's first byte follows the ID byte, so arr[0] reads report[1].
    ASSERT_EQ(d.GetUsageValueArray(HidP_Input, 0xFF00, 0, 0x20, arr, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(arr[0], 0x42);
    HIDP_VALUE_CAPS f[1] = {};
    uint16_t n = 1;
    // The one feature value cap belongs to report 4 and holds two items.
    ASSERT_EQ(d.GetValueCaps(HidP_Feature, 0, 0, 0, f, &n), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(f[0].ReportID, 4);
    EXPECT_EQ(f[0].ReportCount, 2);
}

TEST(HidDescriptor, ScaledValuesUsePhysicalRange) {
    // One absolute 12-bit value, logical 0..4095, physical -100..100.
    const std::vector<uint8_t> bytes = {0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, 0x09, 0x30, 0x15, 0x00,
                                        0x26, 0xFF, 0x0F, 0x35, 0x9C, 0x45, 0x64, 0x75, 0x0C, 0x95,
                                        0x01, 0x81, 0x02, 0x75, 0x04, 0x81, 0x03, 0xC0};
    THidDescriptor d = ParseOk(bytes);
    std::vector<uint8_t> report(3, 0);
    // The report is 3 bytes: the ID byte plus 12 value bits and 4 padding bits. Setting physical
    // 100, the maximum, stores logical maximum 4095.
    ASSERT_EQ(d.SetScaledUsageValue(HidP_Input, 1, 0, 0x30, 100, report), HIDP_STATUS_SUCCESS);
    uint32_t raw = 0;
    ASSERT_EQ(d.GetUsageValue(HidP_Input, 1, 0, 0x30, &raw, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(raw, 4095u);
    int32_t scaled = 0;
    ASSERT_EQ(d.SetUsageValue(HidP_Input, 1, 0, 0x30, 0, report), HIDP_STATUS_SUCCESS);
    // Raw 0, the logical minimum, maps back to physical minimum -100.
    ASSERT_EQ(d.GetScaledUsageValue(HidP_Input, 1, 0, 0x30, &scaled, report), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(scaled, -100);
    // 101 lies past the physical maximum 100.
    EXPECT_EQ(d.SetScaledUsageValue(HidP_Input, 1, 0, 0x30, 101, report),
              HIDP_STATUS_VALUE_OUT_OF_RANGE);
}

// Each case breaks one rule: a 2-byte item with one byte left, a pop without a push, ID 0, a
// 2-byte size of 0x1000 bits, a count of 0xFFFF, and a long item announcing 16 data bytes with one
// present. The last case has five inputs of 255 x 255 bits.
TEST(HidDescriptor, MalformedDescriptorsAreRefused) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
    } const kCases[] = {
        {"item cut short", {0x05, 0x01, 0x26, 0xFF}},
        {"pop without push", {0xB4}},
        {"report id 0", {0x85, 0x00}},
        {"report size beyond limit", {0x76, 0x00, 0x10}},
        {"report count beyond limit", {0x96, 0xFF, 0xFF}},
        {"long item cut short", {0xFE, 0x10, 0x00, 0x01}},
        {"report beyond limit",
         {0x75, 0xFF, 0x95, 0xFF, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02, 0x81, 0x02}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(THidDescriptor::Parse(c.Bytes).has_value());
    }
    // An empty descriptor is valid and describes nothing.
    auto empty = THidDescriptor::Parse({});
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->GetCaps().InputReportByteLength, 0);
}

TEST(HidDescriptor, BitReadsStayInsideTheReport) {
    const uint8_t report[] = {0x00, 0xFF};
    EXPECT_EQ(HidReadBits(report, 4, 8), 0x0Fu);  // the bits beyond the end read as 0
    uint8_t out[] = {0x00, 0x00};
    // The write changes only the upper half of out[1], leaves out[0] alone and writes nothing past
    // the two bytes.
    HidWriteBits(out, 4, 8, 0xFF);
    EXPECT_EQ(out[1], 0xF0);
    EXPECT_EQ(out[0], 0x00);
}
