// The report-descriptor parser and the report operations over whatever it accepts.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/io/hid/HidDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks a report; the rest is the descriptor.
    if (size < 1) return 0;
    // The descriptor is everything after the first byte; a refused descriptor ends the run.
    auto d = THidDescriptor::Parse(std::span<const uint8_t>(data + 1, size - 1));
    if (!d) return 0;
    HIDP_CAPS caps = d->GetCaps();
    // Walks every report type from input to feature, relying on their enumeration order.
    for (int type = HidP_Input; type <= HidP_Feature; ++type) {
        uint16_t len = d->ReportByteLength(type);
        if (len == 0) continue;
        // The report is filled with the first byte, and its first byte is then cut to the low
        // nibble as the report ID; for example, 0xA7 gives ID 7.
        std::vector<uint8_t> report(len, data[0]);
        report[0] = data[0] & 0x0F;
        USAGE_AND_PAGE usages[64];
        uint32_t n = 64;
        d->GetUsages(type, 0, 0, usages, &n, report);
        HIDP_DATA list[64];
        // The count is reset to the array's capacity of 64 before each call.
        n = 64;
        d->GetData(type, list, &n, report);
        // Sized from the input value-capability count plus 8 for every type; vn passes in that
        // capacity.
        std::vector<HIDP_VALUE_CAPS> values(caps.NumberInputValueCaps + 8);
        uint16_t vn = static_cast<uint16_t>(values.size());
        d->GetValueCaps(type, 0, 0, 0, values.data(), &vn);
        // Each value capability is read, read scaled, set to 1 and read as an array, using its
        // UsageMin.
        for (uint16_t i = 0; i < vn; ++i) {
            uint32_t raw = 0;
            int32_t scaled = 0;
            d->GetUsageValue(type, values[i].UsagePage, 0, values[i].Range.UsageMin, &raw, report);
            d->GetScaledUsageValue(type, values[i].UsagePage, 0, values[i].Range.UsageMin, &scaled,
                                   report);
            d->SetScaledUsageValue(type, values[i].UsagePage, 0, values[i].Range.UsageMin, 1,
                                   report);
            std::vector<uint8_t> arr(64);
            d->GetUsageValueArray(type, values[i].UsagePage, 0, values[i].Range.UsageMin, arr,
                                  report);
        }
        // Sets four usages and then reinitialises the report under its own ID.
        USAGE set[] = {1, 2, 3, 0x65};
        n = 4;
        d->SetUsages(type, 0, 0, set, &n, report, true);
        d->InitializeReport(type, report[0], report);
    }
    return 0;
}
