#pragma once
// Our own HID report-descriptor parser: the "preparsed data" behind the HidP_ entry points of
// librv350hid.so. It turns the descriptor's items into fields, link collections and button and
// value capabilities, and reads and writes usages and values in report buffers (byte 0 the
// report ID, the data after it).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/io/hid/RvHid.h"

struct THidUsageEntry {
    uint16_t Page = 0;
    uint16_t Min = 0;
    uint16_t Max = 0;
    bool IsRange = false;
    uint16_t StringMin = 0, StringMax = 0, DesignatorMin = 0, DesignatorMax = 0;
    bool IsStringRange = false, IsDesignatorRange = false;
};

// One Input, Output or Feature main item.
struct THidField {
    int Type = HidP_Input;
    uint8_t ReportId = 0;
    uint32_t BitOffset = 0;  // from the first data byte (report byte 1)
    uint16_t BitSize = 0;
    uint16_t Count = 0;
    uint32_t Flags = 0;  // bit 0 constant, bit 1 variable, bit 2 relative, bit 6 null state
    std::vector<THidUsageEntry> Usages;
    int32_t LogicalMin = 0, LogicalMax = 0, PhysicalMin = 0, PhysicalMax = 0;
    uint32_t Unit = 0, UnitExp = 0;
    uint16_t LinkCollection = 0;

    bool IsConstant() const { return Flags & 1; }
    bool IsVariable() const { return Flags & 2; }
    bool IsButton() const { return !IsVariable() || BitSize == 1; }
};

// A button or value capability: a run of usages over elements of one field.
struct THidCapsEntry {
    size_t Field = 0;
    THidUsageEntry Usage;
    uint16_t FirstElement = 0;  // for array fields every entry spans the whole field
    uint16_t Elements = 0;
    uint16_t DataIndexMin = 0, DataIndexMax = 0;
    bool IsButton = false;
};

class THidDescriptor {
  public:
    // Nothing when the descriptor is malformed or beyond the limits the library keeps.
    static std::optional<THidDescriptor> Parse(std::span<const uint8_t> bytes);

    const std::vector<THidField>& Fields() const { return fields_; }
    const std::vector<HIDP_LINK_COLLECTION_NODE>& Nodes() const { return nodes_; }
    const std::vector<THidCapsEntry>& Caps(int type) const { return caps_[type]; }
    bool HasReportIds() const { return hasReportIds_; }
    // Byte length of the longest report of the type, report-ID byte included; 0 when none.
    uint16_t ReportByteLength(int type) const { return reportLength_[type]; }
    bool HasReport(int type, uint8_t reportId) const;

    HIDP_CAPS GetCaps() const;
    NTSTATUS GetLinkCollectionNodes(HIDP_LINK_COLLECTION_NODE* nodes, uint32_t* length) const;
    NTSTATUS GetButtonCaps(int type, USAGE page, uint16_t link, USAGE usage, HIDP_BUTTON_CAPS* caps,
                           uint16_t* length) const;
    NTSTATUS GetValueCaps(int type, USAGE page, uint16_t link, USAGE usage, HIDP_VALUE_CAPS* caps,
                          uint16_t* length) const;
    uint32_t MaxDataListLength(int type) const;
    uint32_t MaxUsageListLength(int type, USAGE page) const;

    // Report operations; report spans are whole reports, byte 0 the report ID.
    NTSTATUS GetUsages(int type, USAGE page, uint16_t link, USAGE_AND_PAGE* list, uint32_t* length,
                       std::span<const uint8_t> report) const;
    NTSTATUS SetUsages(int type, USAGE page, uint16_t link, const USAGE* list, uint32_t* length,
                       std::span<uint8_t> report, bool set) const;
    NTSTATUS GetUsageValue(int type, USAGE page, uint16_t link, USAGE usage, uint32_t* value,
                           std::span<const uint8_t> report) const;
    NTSTATUS SetUsageValue(int type, USAGE page, uint16_t link, USAGE usage, uint32_t value,
                           std::span<uint8_t> report) const;
    NTSTATUS GetScaledUsageValue(int type, USAGE page, uint16_t link, USAGE usage, int32_t* value,
                                 std::span<const uint8_t> report) const;
    NTSTATUS SetScaledUsageValue(int type, USAGE page, uint16_t link, USAGE usage, int32_t value,
                                 std::span<uint8_t> report) const;
    NTSTATUS GetUsageValueArray(int type, USAGE page, uint16_t link, USAGE usage,
                                std::span<uint8_t> out, std::span<const uint8_t> report) const;
    NTSTATUS SetUsageValueArray(int type, USAGE page, uint16_t link, USAGE usage,
                                std::span<const uint8_t> in, std::span<uint8_t> report) const;
    NTSTATUS GetData(int type, HIDP_DATA* list, uint32_t* length,
                     std::span<const uint8_t> report) const;
    NTSTATUS SetData(int type, HIDP_DATA* list, uint32_t* length, std::span<uint8_t> report) const;
    NTSTATUS InitializeReport(int type, uint8_t reportId, std::span<uint8_t> report) const;
    bool HasDataIndex(int type, uint16_t index) const;

  private:
    struct Found {
        const THidCapsEntry* Caps = nullptr;
        NTSTATUS Status = HIDP_STATUS_USAGE_NOT_FOUND;
    };
    NTSTATUS CheckReport(int type, std::span<const uint8_t> report) const;
    Found FindValue(int type, USAGE page, uint16_t link, USAGE usage, uint8_t reportId) const;
    // The value control of usage in report, a single value or (array) a value array; Caps null
    // and Status the fault when the report or the control does not fit.
    Found FindReportValue(int type, USAGE page, uint16_t link, USAGE usage,
                          std::span<const uint8_t> report, bool array) const;
    bool Matches(const THidCapsEntry& c, USAGE page, uint16_t link) const;
    void BuildCaps();

    std::vector<THidField> fields_;
    std::vector<HIDP_LINK_COLLECTION_NODE> nodes_;
    std::vector<THidCapsEntry> caps_[3];
    uint16_t reportLength_[3] = {0, 0, 0};
    uint16_t dataIndices_[3] = {0, 0, 0};
    bool hasReportIds_ = false;
};

// Bits of the data part of a report (after the report-ID byte); out-of-range bits read as 0 and
// are never written.
uint32_t HidReadBits(std::span<const uint8_t> report, uint32_t bitOffset, uint16_t bitSize);
void HidWriteBits(std::span<uint8_t> report, uint32_t bitOffset, uint16_t bitSize, uint32_t value);
