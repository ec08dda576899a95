/*
 * Parses a HID report descriptor into fields, a tree of link collection nodes and capability
 * entries, then answers HidP-style queries on reports. A field is made for each Input, Output or
 * Feature item that has a non-zero bit count. Parse walks the items with global state (saved by
 * push and pop), local usages cleared after every main item, and a bit cursor per report type and
 * ID. BuildCaps then splits each non-constant field into button or value entries numbered by
 * consecutive data indices. Report operations first check the report with CheckReport, then read
 * or write bits at field offsets counted from byte 1, because byte 0 holds the report ID. Caps
 * entries refer to fields by index into fields_.
 */
#include "platform/io/hid/HidDescriptor.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Limits that keep a hostile descriptor from making the parse or the report operations costly.
// They are above what any real device declares (the kernel's own limits are lower).
constexpr uint32_t kMaxReportBits = 16384u * 8u;
// With Size at most 256 and Count at most 12288, Size*Count is at most 3,145,728 bits and fits in
// uint32. kMaxReportBits is 131072 bits, so a report is at most 16384 bytes plus its ID byte,
// which fits the uint16 lengths.
constexpr uint32_t kMaxBitSize = 256;
constexpr uint32_t kMaxCount = 12288;
constexpr size_t kMaxNodes = 1024;
constexpr size_t kMaxFields = 4096;
constexpr size_t kMaxLocalUsages = 1024;
constexpr size_t kMaxPushDepth = 32;

// Global item state, copied into each field at its main item and saved whole by Push; the raw
// maxima are kept for FixMax.
struct Globals {
    uint16_t Page = 0;
    int32_t LogicalMin = 0, LogicalMax = 0, PhysicalMin = 0, PhysicalMax = 0;
    uint32_t LogicalMaxRaw = 0, PhysicalMaxRaw = 0;
    uint32_t Unit = 0, UnitExp = 0, Size = 0, Count = 0;
    uint8_t Id = 0;
};

// A usage as the descriptor gave it: 1- and 2-byte usages take the page current at the main
// item, 4-byte ones carry their own page in the high half.
struct RawUsage {
    // Full 32-bit item values; the Ext flags record that an item was 4 bytes long, whose high half
    // is the usage page.
    uint32_t Min = 0, Max = 0;
    bool IsRange = false;
    bool ExtMin = false, ExtMax = false;
};

// Cleared after every main item. PendingMin and PendingMax pair a Usage Minimum with a Usage
// Maximum into one range once both have come, in either order.
struct Locals {
    std::vector<RawUsage> Usages;
    std::optional<std::pair<uint32_t, bool>> PendingMin, PendingMax;
    uint16_t StringMin = 0, StringMax = 0, DesignatorMin = 0, DesignatorMax = 0;
    bool IsStringRange = false, IsDesignatorRange = false;
};

// Size 0 means an item with no data, which reads as 0.
int32_t SignExtend(uint32_t v, int size) {
    switch (size) {
        case 1:
            return static_cast<int8_t>(v);
        case 2:
            return static_cast<int16_t>(v);
        case 4:
            return static_cast<int32_t>(v);
        default:
            return 0;
    }
}

// A logical or physical maximum that only reads as negative because the descriptor wrote an
// unsigned value in a short item (0x25 0xFF with a minimum of 0) is taken unsigned.
int32_t FixMax(int32_t min, int32_t max, uint32_t raw) {
    // Example: minimum 0 and maximum written as one byte 0xFF gives max -1 and raw 255, so 255 is
    // used; a 4-byte raw 0xFFFFFFFF is capped at 0x7FFFFFFF.
    if (min >= 0 && max < 0) return static_cast<int32_t>(std::min<uint32_t>(raw, 0x7FFFFFFF));
    return max;
}

THidUsageEntry Resolve(const RawUsage& r, uint16_t page, const Locals& l) {
    THidUsageEntry e;
    // The page comes from the high 16 bits when the minimum was a 4-byte usage, otherwise from the
    // global page current at the main item.
    e.Page = r.ExtMin ? static_cast<uint16_t>(r.Min >> 16) : page;
    e.Min = static_cast<uint16_t>(r.Min);
    e.Max = r.IsRange ? static_cast<uint16_t>(r.Max) : e.Min;
    // A reversed range such as 8..1 is stored as 1..8. The string and designator locals of the
    // item apply to every usage it carries.
    if (e.Max < e.Min) std::swap(e.Min, e.Max);
    e.IsRange = r.IsRange;
    e.StringMin = l.StringMin;
    e.StringMax = l.StringMax;
    e.IsStringRange = l.IsStringRange;
    e.DesignatorMin = l.DesignatorMin;
    e.DesignatorMax = l.DesignatorMax;
    e.IsDesignatorRange = l.IsDesignatorRange;
    return e;
}

uint32_t EntryLength(const THidUsageEntry& e) {
    // Inclusive count, so range 1..8 gives 8; the uint32 holds the full 0..0xFFFF span of 65536.
    return e.IsRange ? static_cast<uint32_t>(e.Max - e.Min) + 1 : 1;
}

// The usage at a flat index of the field's usage list, walking its entries without expanding
// them (a range may span the whole usage space).
std::optional<std::pair<uint16_t, uint16_t>> UsageAt(const THidField& f, uint32_t idx) {
    // Example: entries [range 1..3, single 0x30] with idx 3 skip the 3 usages of the range,
    // leaving idx 0 in the second entry, which gives usage 0x30.
    for (const auto& e : f.Usages) {
        uint32_t n = EntryLength(e);
        if (idx < n) return std::make_pair(e.Page, static_cast<uint16_t>(e.Min + idx));
        idx -= n;
    }
    return std::nullopt;
}

// The inverse of UsageAt: the flat index of the first entry that holds the usage. Page 0 matches
// any page.
std::optional<uint32_t> IndexOf(const THidField& f, uint16_t page, uint16_t usage) {
    uint32_t base = 0;
    for (const auto& e : f.Usages) {
        if ((page == 0 || e.Page == page) && usage >= e.Min && usage <= e.Max)
            return base + (usage - e.Min);
        base += EntryLength(e);
    }
    return std::nullopt;
}

// The type is also used directly as the index of the per-type arrays, so it is checked before any
// array is indexed.
bool ValidType(int type) { return type >= HidP_Input && type <= HidP_Feature; }

}  // namespace

// Bits are taken least significant first, with field bit 0 at bit 0 of report byte 1. At most 32
// bits are read, and bits past the end of the report read as 0. Example: offset 10 and size 4 read
// bits 2..5 of byte 2.
uint32_t HidReadBits(std::span<const uint8_t> report, uint32_t bitOffset, uint16_t bitSize) {
    uint32_t v = 0;
    uint16_t n = std::min<uint16_t>(bitSize, 32);
    for (uint16_t b = 0; b < n; ++b) {
        uint64_t pos = static_cast<uint64_t>(bitOffset) + b;
        uint64_t byte = 1 + pos / 8;
        if (byte >= report.size()) break;
        if (report[byte] >> (pos % 8) & 1) v |= 1u << b;
    }
    return v;
}

// Same layout as HidReadBits; bits past the end of the report are dropped, and bits of a byte
// outside the field are kept.
void HidWriteBits(std::span<uint8_t> report, uint32_t bitOffset, uint16_t bitSize, uint32_t value) {
    uint16_t n = std::min<uint16_t>(bitSize, 32);
    for (uint16_t b = 0; b < n; ++b) {
        uint64_t pos = static_cast<uint64_t>(bitOffset) + b;
        uint64_t byte = 1 + pos / 8;
        if (byte >= report.size()) break;
        uint8_t mask = static_cast<uint8_t>(1u << (pos % 8));
        if (value >> b & 1)
            report[byte] |= mask;
        else
            report[byte] &= static_cast<uint8_t>(~mask);
    }
}

// Returns nullopt on a truncated item, an exceeded limit, a report ID of 0 or above 255, a Pop
// with nothing pushed, or data indices that run out.
std::optional<THidDescriptor> THidDescriptor::Parse(std::span<const uint8_t> b) {
    THidDescriptor d;
    Globals g;
    std::vector<Globals> stack;
    Locals l;
    std::vector<uint16_t> open;  // collection nodes not yet closed
    std::vector<uint16_t> lastChild;
    std::map<std::pair<int, uint8_t>, uint32_t> cursor;

    size_t i = 0;
    while (i < b.size()) {
        uint8_t prefix = b[i];
        if (prefix == 0xFE) {  // long item: skipped whole
            // A long item is 0xFE, a data-length byte and a tag byte, followed by the data; both
            // header bytes must exist before the length is read.
            if (i + 2 >= b.size()) return std::nullopt;
            size_t len = b[i + 1];
            i += 3 + len;
            if (i > b.size()) return std::nullopt;
            continue;
        }
        // Size code 3 means 4 bytes. Example: prefix 0x26 gives a 2-byte size, type 1 (global) and
        // tag 2, which is Logical Maximum.
        int size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (i + 1 + size > b.size()) return std::nullopt;
        uint32_t u = 0;
        // Item data is little-endian.
        for (int k = 0; k < size; ++k) u |= static_cast<uint32_t>(b[i + 1 + k]) << (8 * k);
        int32_t s = SignExtend(u, size);
        int type = (prefix >> 2) & 3;
        int tag = prefix >> 4;
        i += 1 + size;

        if (type == 1) {  // global
            switch (tag) {
                case 0:
                    g.Page = static_cast<uint16_t>(u);
                    break;
                case 1:
                    g.LogicalMin = s;
                    break;
                case 2:
                    g.LogicalMax = s;
                    g.LogicalMaxRaw = u;
                    break;
                case 3:
                    g.PhysicalMin = s;
                    break;
                case 4:
                    g.PhysicalMax = s;
                    g.PhysicalMaxRaw = u;
                    break;
                case 5:
                    g.UnitExp = u;
                    break;
                case 6:
                    g.Unit = u;
                    break;
                case 7:
                    // A size limit that keeps Size*Count within 32 bits.
                    if (u > kMaxBitSize) return std::nullopt;
                    g.Size = u;
                    break;
                case 8:
                    // ID 0 is what fields carry when no Report ID item has been seen, so the
                    // descriptor may not declare it.
                    if (u == 0 || u > 0xFF) return std::nullopt;
                    g.Id = static_cast<uint8_t>(u);
                    d.hasReportIds_ = true;
                    break;
                case 9:
                    if (u > kMaxCount) return std::nullopt;
                    g.Count = u;
                    break;
                case 10:
                    if (stack.size() >= kMaxPushDepth) return std::nullopt;
                    stack.push_back(g);
                    break;
                case 11:
                    if (stack.empty()) return std::nullopt;
                    // Pop restores every global, the report ID included.
                    g = stack.back();
                    stack.pop_back();
                    break;
                default:
                    break;
            }
            continue;
        }
        if (type == 2) {  // local
            // Checked before every local item, so once 1024 usages are gathered any further local
            // item fails the parse.
            if (l.Usages.size() >= kMaxLocalUsages) return std::nullopt;
            bool ext = size == 4;
            switch (tag) {
                case 0:
                    l.Usages.push_back({u, u, false, ext, ext});
                    break;
                case 1:
                    l.PendingMin = std::make_pair(u, ext);
                    break;
                case 2:
                    l.PendingMax = std::make_pair(u, ext);
                    break;
                case 3:
                    l.DesignatorMin = l.DesignatorMax = static_cast<uint16_t>(u);
                    break;
                case 4:
                    l.DesignatorMin = static_cast<uint16_t>(u);
                    l.IsDesignatorRange = true;
                    break;
                case 5:
                    l.DesignatorMax = static_cast<uint16_t>(u);
                    l.IsDesignatorRange = true;
                    break;
                case 7:
                    l.StringMin = l.StringMax = static_cast<uint16_t>(u);
                    break;
                case 8:
                    l.StringMin = static_cast<uint16_t>(u);
                    l.IsStringRange = true;
                    break;
                case 9:
                    l.StringMax = static_cast<uint16_t>(u);
                    l.IsStringRange = true;
                    break;
                default:
                    break;
            }
            // A Usage Minimum that never gets its Maximum is dropped when the locals are cleared
            // after the main item.
            if (l.PendingMin && l.PendingMax) {
                l.Usages.push_back({l.PendingMin->first, l.PendingMax->first, true,
                                    l.PendingMin->second, l.PendingMax->second});
                l.PendingMin.reset();
                l.PendingMax.reset();
            }
            continue;
        }
        if (type != 0) continue;  // reserved item type

        switch (tag) {
            case 8:     // Input
            case 9:     // Output
            case 11: {  // Feature
                int rtype = tag == 8 ? HidP_Input : tag == 9 ? HidP_Output : HidP_Feature;
                uint32_t bits = g.Size * g.Count;
                // Each report type and ID has its own bit layout starting at 0, and fields follow
                // one another in item order. Items whose bits are 0 add no field and move nothing;
                // padding with no usages still gets a field.
                uint32_t& at = cursor[{rtype, g.Id}];
                // at never exceeds kMaxReportBits and bits is at most 3,145,728, so the sum cannot
                // overflow.
                if (at + bits > kMaxReportBits) return std::nullopt;
                if (bits > 0) {
                    if (d.fields_.size() >= kMaxFields) return std::nullopt;
                    THidField f;
                    f.Type = rtype;
                    f.ReportId = g.Id;
                    f.BitOffset = at;
                    f.BitSize = static_cast<uint16_t>(g.Size);
                    f.Count = static_cast<uint16_t>(g.Count);
                    // The main item's data bits; elsewhere in this file bit 2 (0x04) is read as
                    // relative and bit 6 (0x40) as null state.
                    f.Flags = u;
                    for (const auto& r : l.Usages) f.Usages.push_back(Resolve(r, g.Page, l));
                    f.LogicalMin = g.LogicalMin;
                    f.LogicalMax = FixMax(g.LogicalMin, g.LogicalMax, g.LogicalMaxRaw);
                    f.PhysicalMin = g.PhysicalMin;
                    f.PhysicalMax = FixMax(g.PhysicalMin, g.PhysicalMax, g.PhysicalMaxRaw);
                    f.Unit = g.Unit;
                    f.UnitExp = g.UnitExp;
                    // The innermost collection still open, or node 0 when none is open.
                    f.LinkCollection = open.empty() ? 0 : open.back();
                    d.fields_.push_back(std::move(f));
                }
                at += bits;
                break;
            }
            case 10: {  // Collection
                if (d.nodes_.size() >= kMaxNodes) return std::nullopt;
                HIDP_LINK_COLLECTION_NODE n{};
                if (!l.Usages.empty()) {
                    THidUsageEntry e = Resolve(l.Usages.front(), g.Page, l);
                    n.LinkUsage = e.Min;
                    n.LinkUsagePage = e.Page;
                }
                n.CollectionType = static_cast<uint8_t>(u);
                uint16_t idx = static_cast<uint16_t>(d.nodes_.size());
                // Node 0 has no parent. Every later node is appended to its parent's child list,
                // with lastChild keeping each list's tail so order is preserved. Example: after
                // node 1 is opened under 0 and closed, node 2 becomes node 1's NextSibling.
                if (idx > 0) {
                    // Later top-level collections hang below the first, which stands for the
                    // whole interface.
                    uint16_t parent = open.empty() ? 0 : open.back();
                    n.Parent = parent;
                    auto& p = d.nodes_[parent];
                    if (p.NumberOfChildren == 0)
                        p.FirstChild = idx;
                    else
                        d.nodes_[lastChild[parent]].NextSibling = idx;
                    ++p.NumberOfChildren;
                    lastChild[parent] = idx;
                }
                d.nodes_.push_back(n);
                lastChild.push_back(0);
                open.push_back(idx);
                break;
            }
            case 12:  // End Collection
                // An End Collection with nothing open is ignored.
                if (!open.empty()) open.pop_back();
                break;
            default:
                break;
        }
        // Runs after every main item, including End Collection and unknown tags.
        l = Locals{};
    }

    for (const auto& [key, bits] : cursor) {
        if (bits == 0) continue;
        // The length always includes the ID byte: 20 bits give 3 data bytes plus 1, so 4. The
        // longest report ID decides the length for its type.
        uint32_t len = (bits + 7) / 8 + 1;
        if (len > 0xFFFF) return std::nullopt;
        d.reportLength_[key.first] =
            std::max<uint16_t>(d.reportLength_[key.first], static_cast<uint16_t>(len));
    }
    d.BuildCaps();
    for (int t = 0; t < 3; ++t)
        if (d.dataIndices_[t] == 0xFFFF) return std::nullopt;  // data indices ran out
    return d;
}

// Assigns data indices per report type in field order, consecutively, skipping constant fields.
// Each entry records its field, the elements it covers and its index range.
void THidDescriptor::BuildCaps() {
    for (size_t fi = 0; fi < fields_.size(); ++fi) {
        const THidField& f = fields_[fi];
        if (f.IsConstant()) continue;
        uint32_t di = dataIndices_[f.Type];
        auto add = [&](const THidUsageEntry& u, uint32_t first, uint32_t elements, uint32_t indices,
                       bool button) {
            // An entry that would reach 0xFFFF instead sets di to 0xFFFF, which stops the build
            // and makes Parse fail, so at most 65534 indices exist per type.
            if (indices == 0 || di + indices >= 0xFFFF) {
                di = 0xFFFF;
                return;
            }
            THidCapsEntry c;
            c.Field = fi;
            c.Usage = u;
            c.FirstElement = static_cast<uint16_t>(first);
            c.Elements = static_cast<uint16_t>(elements);
            c.DataIndexMin = static_cast<uint16_t>(di);
            c.DataIndexMax = static_cast<uint16_t>(di + indices - 1);
            c.IsButton = button;
            di += indices;
            caps_[f.Type].push_back(c);
        };
        if (!f.IsVariable()) {  // array: every usage is a button over all the slots
            // Example: an array of 2 slots with usages 1..5 gives one entry with 2 elements and 5
            // indices, one per usage that a slot may hold.
            for (const auto& u : f.Usages) add(u, 0, f.Count, EntryLength(u), true);
        } else if (f.BitSize == 1) {  // one bit per usage
            uint32_t e = 0;
            for (const auto& u : f.Usages) {
                if (e >= f.Count) break;
                uint32_t n = std::min<uint32_t>(EntryLength(u), f.Count - e);
                THidUsageEntry cut = u;
                if (u.IsRange) cut.Max = static_cast<uint16_t>(u.Min + n - 1);
                add(cut, e, n, n, true);
                e += n;
            }
        } else {  // values; the last usage covers the elements the others leave
            uint32_t e = 0;
            // A value field with no usages gets one entry of usage 0 on page 0, covering all
            // elements with one index.
            if (f.Usages.empty()) add(THidUsageEntry{}, 0, f.Count, 1, false);
            for (size_t k = 0; k < f.Usages.size() && e < f.Count; ++k) {
                const auto& u = f.Usages[k];
                bool last = k + 1 == f.Usages.size();
                uint32_t len = std::min<uint32_t>(EntryLength(u), f.Count - e);
                uint32_t n = last ? f.Count - e : len;
                THidUsageEntry cut = u;
                if (u.IsRange) cut.Max = static_cast<uint16_t>(u.Min + len - 1);
                add(cut, e, n, u.IsRange ? len : 1, false);
                e += n;
            }
        }
        // Saved after each field so the next field of the same type continues the numbering.
        dataIndices_[f.Type] = static_cast<uint16_t>(std::min<uint32_t>(di, 0xFFFF));
        if (di >= 0xFFFF) return;
    }
}

bool THidDescriptor::HasReport(int type, uint8_t reportId) const {
    // Constant fields count too, so a report made only of padding still exists.
    for (const auto& f : fields_)
        if (f.Type == type && f.ReportId == reportId) return true;
    return false;
}

bool THidDescriptor::Matches(const THidCapsEntry& c, USAGE page, uint16_t link) const {
    const THidField& f = fields_[c.Field];
    // Page 0 and link 0 act as wildcards.
    return (page == 0 || c.Usage.Page == page) && (link == 0 || f.LinkCollection == link);
}

HIDP_CAPS THidDescriptor::GetCaps() const {
    HIDP_CAPS c{};
    if (!nodes_.empty()) {
        // The first collection node gives the top-level usage.
        c.Usage = nodes_[0].LinkUsage;
        c.UsagePage = nodes_[0].LinkUsagePage;
    }
    c.InputReportByteLength = reportLength_[HidP_Input];
    c.OutputReportByteLength = reportLength_[HidP_Output];
    c.FeatureReportByteLength = reportLength_[HidP_Feature];
    c.NumberLinkCollectionNodes = static_cast<uint16_t>(nodes_.size());
    uint16_t* counts[3][3] = {
        {&c.NumberInputButtonCaps, &c.NumberInputValueCaps, &c.NumberInputDataIndices},
        {&c.NumberOutputButtonCaps, &c.NumberOutputValueCaps, &c.NumberOutputDataIndices},
        {&c.NumberFeatureButtonCaps, &c.NumberFeatureValueCaps, &c.NumberFeatureDataIndices}};
    for (int t = 0; t < 3; ++t) {
        for (const auto& e : caps_[t]) ++*counts[t][e.IsButton ? 0 : 1];
        *counts[t][2] = dataIndices_[t];
    }
    return c;
}

NTSTATUS THidDescriptor::GetLinkCollectionNodes(HIDP_LINK_COLLECTION_NODE* nodes,
                                                uint32_t* length) const {
    if (!length) return HIDP_STATUS_INTERNAL_ERROR;
    // A null buffer is a size query; *length is always set to the number of nodes needed.
    uint32_t capacity = nodes ? *length : 0;
    *length = static_cast<uint32_t>(nodes_.size());
    if (capacity < nodes_.size()) return HIDP_STATUS_BUFFER_TOO_SMALL;
    std::copy(nodes_.begin(), nodes_.end(), nodes);
    return HIDP_STATUS_SUCCESS;
}

namespace {

template <class T>
void FillCommon(T& out, const THidCapsEntry& c, const THidField& f,
                const std::vector<HIDP_LINK_COLLECTION_NODE>& nodes) {
    out.UsagePage = c.Usage.Page;
    out.ReportID = f.ReportId;
    out.BitField = static_cast<uint16_t>(f.Flags);
    out.LinkCollection = f.LinkCollection;
    if (f.LinkCollection < nodes.size()) {
        out.LinkUsage = nodes[f.LinkCollection].LinkUsage;
        out.LinkUsagePage = nodes[f.LinkCollection].LinkUsagePage;
    }
    out.IsRange = c.Usage.IsRange;
    out.IsStringRange = c.Usage.IsStringRange;
    out.IsDesignatorRange = c.Usage.IsDesignatorRange;
    // Bit 2 of the main item flags marks relative data, so absolute is its absence.
    out.IsAbsolute = !(f.Flags & 4);
    out.Range.UsageMin = c.Usage.Min;
    out.Range.UsageMax = c.Usage.Max;
    out.Range.StringMin = c.Usage.StringMin;
    out.Range.StringMax = c.Usage.StringMax;
    out.Range.DesignatorMin = c.Usage.DesignatorMin;
    out.Range.DesignatorMax = c.Usage.DesignatorMax;
    out.Range.DataIndexMin = c.DataIndexMin;
    out.Range.DataIndexMax = c.DataIndexMax;
}

bool UsageMatches(const THidUsageEntry& u, USAGE usage) {
    // Usage 0 matches any entry.
    return usage == 0 || (usage >= u.Min && usage <= u.Max);
}

}  // namespace

NTSTATUS THidDescriptor::GetButtonCaps(int type, USAGE page, uint16_t link, USAGE usage,
                                       HIDP_BUTTON_CAPS* caps, uint16_t* length) const {
    if (!ValidType(type)) return HIDP_STATUS_INVALID_REPORT_TYPE;
    if (!length) return HIDP_STATUS_INTERNAL_ERROR;
    // Copies at most *length entries; a null buffer has capacity 0, so any match then returns
    // BUFFER_TOO_SMALL with *length 0. *length is the number copied, not the number of matches.
    uint16_t capacity = caps ? *length : 0, n = 0;
    bool more = false;
    for (const auto& c : caps_[type]) {
        if (!c.IsButton || !Matches(c, page, link) || !UsageMatches(c.Usage, usage)) continue;
        if (n == capacity) {
            more = true;
            break;
        }
        HIDP_BUTTON_CAPS out{};
        FillCommon(out, c, fields_[c.Field], nodes_);
        out.ReportCount = c.Elements;
        caps[n++] = out;
    }
    *length = n;
    if (more) return HIDP_STATUS_BUFFER_TOO_SMALL;
    // No matching entry gives USAGE_NOT_FOUND.
    return n ? HIDP_STATUS_SUCCESS : HIDP_STATUS_USAGE_NOT_FOUND;
}

NTSTATUS THidDescriptor::GetValueCaps(int type, USAGE page, uint16_t link, USAGE usage,
                                      HIDP_VALUE_CAPS* caps, uint16_t* length) const {
    if (!ValidType(type)) return HIDP_STATUS_INVALID_REPORT_TYPE;
    if (!length) return HIDP_STATUS_INTERNAL_ERROR;
    uint16_t capacity = caps ? *length : 0, n = 0;
    bool more = false;
    for (const auto& c : caps_[type]) {
        if (c.IsButton || !Matches(c, page, link) || !UsageMatches(c.Usage, usage)) continue;
        if (n == capacity) {
            more = true;
            break;
        }
        const THidField& f = fields_[c.Field];
        HIDP_VALUE_CAPS out{};
        FillCommon(out, c, f, nodes_);
        // Bit 6 of the main item flags is the null state.
        out.HasNull = (f.Flags & 0x40) != 0;
        out.BitSize = f.BitSize;
        out.ReportCount = c.Elements;
        out.UnitsExp = f.UnitExp;
        out.Units = f.Unit;
        out.LogicalMin = f.LogicalMin;
        out.LogicalMax = f.LogicalMax;
        out.PhysicalMin = f.PhysicalMin;
        out.PhysicalMax = f.PhysicalMax;
        caps[n++] = out;
    }
    *length = n;
    if (more) return HIDP_STATUS_BUFFER_TOO_SMALL;
    return n ? HIDP_STATUS_SUCCESS : HIDP_STATUS_USAGE_NOT_FOUND;
}

uint32_t THidDescriptor::MaxDataListLength(int type) const {
    // Equal to the number of data indices of that type.
    return ValidType(type) ? dataIndices_[type] : 0;
}

uint32_t THidDescriptor::MaxUsageListLength(int type, USAGE page) const {
    if (!ValidType(type)) return 0;
    uint32_t n = 0;
    for (const auto& f : fields_) {
        if (f.Type != type || f.IsConstant() || !f.IsButton()) continue;
        // An array field adds all its slots once if any of its usages is on the page; a variable
        // field adds one for each bit whose usage is on the page.
        if (!f.IsVariable()) {
            for (const auto& u : f.Usages) {
                if (page == 0 || u.Page == page) {
                    n += f.Count;
                    break;
                }
            }
            continue;
        }
        for (uint32_t j = 0; j < f.Count; ++j) {
            auto u = UsageAt(f, j);
            if (!u) break;
            if (page == 0 || u->first == page) ++n;
        }
    }
    return n;
}

bool THidDescriptor::HasDataIndex(int type, uint16_t index) const {
    return ValidType(type) && index < dataIndices_[type];
}

NTSTATUS THidDescriptor::CheckReport(int type, std::span<const uint8_t> report) const {
    // An empty report fails the length test, because every existing length is at least 2, so
    // report[0] is read only when it exists.
    if (!ValidType(type) || reportLength_[type] == 0) return HIDP_STATUS_INVALID_REPORT_TYPE;
    if (report.size() != reportLength_[type]) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    if (!HasReport(type, report[0])) return HIDP_STATUS_INCOMPATIBLE_REPORT_ID;
    return HIDP_STATUS_SUCCESS;
}

NTSTATUS THidDescriptor::GetUsages(int type, USAGE page, uint16_t link, USAGE_AND_PAGE* list,
                                   uint32_t* length, std::span<const uint8_t> report) const {
    if (!length) return HIDP_STATUS_INTERNAL_ERROR;
    NTSTATUS st = CheckReport(type, report);
    if (st != HIDP_STATUS_SUCCESS) return st;
    uint32_t capacity = list ? *length : 0, n = 0;
    // Usage 0 is skipped as the empty value. Matches beyond capacity are still counted, so *length
    // reports the total needed.
    auto put = [&](std::pair<uint16_t, uint16_t> u) {
        if (u.second == 0 || (page != 0 && u.first != page)) return;
        if (n < capacity) list[n] = USAGE_AND_PAGE{u.second, u.first};
        ++n;
    };
    for (const auto& f : fields_) {
        // Only fields of the report's own ID are read.
        if (f.Type != type || f.ReportId != report[0] || f.IsConstant() || !f.IsButton()) continue;
        if (link != 0 && f.LinkCollection != link) continue;
        for (uint32_t j = 0; j < f.Count; ++j) {
            if (f.IsVariable()) {
                if (!HidReadBits(report, f.BitOffset + j, 1)) continue;
                if (auto u = UsageAt(f, j)) put(*u);
            } else {
                int64_t v = HidReadBits(report, f.BitOffset + j * f.BitSize, f.BitSize);
                if (v < f.LogicalMin || v > f.LogicalMax) continue;
                // An array slot holds a usage index offset by LogicalMin: with LogicalMin 1, value
                // 3 means the third usage in the list.
                if (auto u = UsageAt(f, static_cast<uint32_t>(v - f.LogicalMin))) put(*u);
            }
        }
    }
    *length = n;
    return n > capacity ? HIDP_STATUS_BUFFER_TOO_SMALL : HIDP_STATUS_SUCCESS;
}

NTSTATUS THidDescriptor::SetUsages(int type, USAGE page, uint16_t link, const USAGE* list,
                                   uint32_t* length, std::span<uint8_t> report, bool set) const {
    // The usages are applied in order, and the first failure ends the call with *length set to the
    // number done.
    if (!length || (!list && *length)) return HIDP_STATUS_INTERNAL_ERROR;
    NTSTATUS st = CheckReport(type, report);
    if (st != HIDP_STATUS_SUCCESS) return st;
    for (uint32_t i = 0; i < *length; ++i) {
        USAGE usage = list[i];
        NTSTATUS result = HIDP_STATUS_USAGE_NOT_FOUND;
        for (const auto& f : fields_) {
            if (f.Type != type || f.IsConstant() || !f.IsButton()) continue;
            if (link != 0 && f.LinkCollection != link) continue;
            auto idx = IndexOf(f, page, usage);
            if (!idx) continue;
            // A match in another report records INCOMPATIBLE_REPORT_ID but the search goes on, so
            // a match in this report still wins.
            if (f.ReportId != report[0]) {
                result = HIDP_STATUS_INCOMPATIBLE_REPORT_ID;
                continue;
            }
            if (f.IsVariable()) {
                // The usage is listed but lies past the field's bits.
                if (*idx >= f.Count) continue;
                if (!set && !HidReadBits(report, f.BitOffset + *idx, 1)) {
                    result = HIDP_STATUS_BUTTON_NOT_PRESSED;
                    break;
                }
                HidWriteBits(report, f.BitOffset + *idx, 1, set ? 1 : 0);
                result = HIDP_STATUS_SUCCESS;
                break;
            }
            // Array: the slot holds the usage's index as a logical value.
            int64_t want = f.LogicalMin + static_cast<int64_t>(*idx);
            if (want > f.LogicalMax) continue;
            // held is the first slot already holding the usage. free is the first slot whose value
            // maps to no usage or to usage 0, for example 0 when LogicalMin is 1.
            int free = -1, held = -1;
            for (uint32_t j = 0; j < f.Count; ++j) {
                int64_t v = HidReadBits(report, f.BitOffset + j * f.BitSize, f.BitSize);
                if (v == want && held < 0) held = static_cast<int>(j);
                auto u = (v >= f.LogicalMin && v <= f.LogicalMax)
                             ? UsageAt(f, static_cast<uint32_t>(v - f.LogicalMin))
                             : std::nullopt;
                if ((!u || u->second == 0) && free < 0) free = static_cast<int>(j);
            }
            if (set) {
                // Setting a usage already held writes nothing, and with no free slot the array is
                // full. Clearing writes 0 into the held slot.
                if (held >= 0) {
                    result = HIDP_STATUS_SUCCESS;
                } else if (free >= 0) {
                    HidWriteBits(report, f.BitOffset + free * f.BitSize, f.BitSize,
                                 static_cast<uint32_t>(want));
                    result = HIDP_STATUS_SUCCESS;
                } else {
                    result = HIDP_STATUS_BUFFER_TOO_SMALL;
                }
            } else if (held >= 0) {
                HidWriteBits(report, f.BitOffset + held * f.BitSize, f.BitSize, 0);
                result = HIDP_STATUS_SUCCESS;
            } else {
                result = HIDP_STATUS_BUTTON_NOT_PRESSED;
            }
            // The first field in this report that holds the usage decides the result.
            break;
        }
        if (result != HIDP_STATUS_SUCCESS) {
            *length = i;
            return result;
        }
    }
    return HIDP_STATUS_SUCCESS;
}

THidDescriptor::Found THidDescriptor::FindValue(int type, USAGE page, uint16_t link, USAGE usage,
                                                uint8_t reportId) const {
    Found r;
    // Returns the first value entry whose usage range covers the usage. Usage is not a wildcard
    // here, but 0 does match an entry made from a field with no usages.
    for (const auto& c : caps_[type]) {
        if (c.IsButton || !Matches(c, page, link)) continue;
        if (usage < c.Usage.Min || usage > c.Usage.Max) continue;
        if (fields_[c.Field].ReportId != reportId) {
            r.Status = HIDP_STATUS_INCOMPATIBLE_REPORT_ID;
            continue;
        }
        r.Caps = &c;
        r.Status = HIDP_STATUS_SUCCESS;
        return r;
    }
    return r;
}

THidDescriptor::Found THidDescriptor::FindReportValue(int type, USAGE page, uint16_t link,
                                                      USAGE usage, std::span<const uint8_t> report,
                                                      bool array) const {
    Found r;
    r.Status = CheckReport(type, report);
    if (r.Status != HIDP_STATUS_SUCCESS) return r;
    r = FindValue(type, page, link, usage, report[0]);
    if (!r.Caps) return r;
    // A value array is one usage over several elements.
    const bool isArray = !r.Caps->Usage.IsRange && r.Caps->Elements > 1;
    if (isArray != array)
        return {nullptr, array ? HIDP_STATUS_NOT_VALUE_ARRAY : HIDP_STATUS_IS_VALUE_ARRAY};
    return r;
}

namespace {

uint32_t ElementBit(const THidField& f, const THidCapsEntry& c, uint32_t element) {
    // Example: BitOffset 8, FirstElement 1, element 2 and BitSize 8 give bit 8 + 3*8 = 32.
    return f.BitOffset + (c.FirstElement + element) * f.BitSize;
}

}  // namespace

NTSTATUS THidDescriptor::GetUsageValue(int type, USAGE page, uint16_t link, USAGE usage,
                                       uint32_t* value, std::span<const uint8_t> report) const {
    if (!value) return HIDP_STATUS_INTERNAL_ERROR;
    Found fd = FindReportValue(type, page, link, usage, report, false);
    if (!fd.Caps) return fd.Status;
    const THidCapsEntry& c = *fd.Caps;
    const THidField& f = fields_[c.Field];
    *value = HidReadBits(report, ElementBit(f, c, usage - c.Usage.Min), f.BitSize);
    return HIDP_STATUS_SUCCESS;
}

NTSTATUS THidDescriptor::SetUsageValue(int type, USAGE page, uint16_t link, USAGE usage,
                                       uint32_t value, std::span<uint8_t> report) const {
    Found fd = FindReportValue(type, page, link, usage, report, false);
    if (!fd.Caps) return fd.Status;
    const THidCapsEntry& c = *fd.Caps;
    const THidField& f = fields_[c.Field];
    // Only the low BitSize bits of value reach the report.
    HidWriteBits(report, ElementBit(f, c, usage - c.Usage.Min), f.BitSize, value);
    return HIDP_STATUS_SUCCESS;
}

namespace {

struct Scale {
    int64_t Lmin, Lmax, Pmin, Pmax;
};

std::optional<Scale> ScaleOf(const THidField& f) {
    Scale s{f.LogicalMin, f.LogicalMax, f.PhysicalMin, f.PhysicalMax};
    // Physical 0..0 means the same range as logical; an empty or reversed range cannot be scaled.
    if (s.Pmin == 0 && s.Pmax == 0) {
        s.Pmin = s.Lmin;
        s.Pmax = s.Lmax;
    }
    if (s.Lmin >= s.Lmax || s.Pmin >= s.Pmax) return std::nullopt;
    return s;
}

}  // namespace

NTSTATUS THidDescriptor::GetScaledUsageValue(int type, USAGE page, uint16_t link, USAGE usage,
                                             int32_t* value,
                                             std::span<const uint8_t> report) const {
    if (!value) return HIDP_STATUS_INTERNAL_ERROR;
    Found fd = FindReportValue(type, page, link, usage, report, false);
    if (!fd.Caps) return fd.Status;
    const THidCapsEntry& c = *fd.Caps;
    const THidField& f = fields_[c.Field];
    auto s = ScaleOf(f);
    if (!s) return HIDP_STATUS_BAD_LOG_PHY_VALUES;
    uint32_t raw = HidReadBits(report, ElementBit(f, c, usage - c.Usage.Min), f.BitSize);
    int64_t v = raw;
    // Sign extension happens only when LogicalMin is negative. Example: BitSize 8 and raw 0xFE
    // give 254 - 256 = -2.
    if (s->Lmin < 0 && f.BitSize < 32 && (raw >> (f.BitSize - 1) & 1))
        v = static_cast<int64_t>(raw) - (int64_t{1} << f.BitSize);
    else if (s->Lmin < 0 && f.BitSize >= 32)
        v = static_cast<int32_t>(raw);
    // A value outside the logical range reads as NULL when the field has a null state.
    if (v < s->Lmin || v > s->Lmax)
        return (f.Flags & 0x40) ? HIDP_STATUS_NULL : HIDP_STATUS_VALUE_OUT_OF_RANGE;
    *value =
        static_cast<int32_t>(s->Pmin + (v - s->Lmin) * (s->Pmax - s->Pmin) / (s->Lmax - s->Lmin));
    return HIDP_STATUS_SUCCESS;
}

NTSTATUS THidDescriptor::SetScaledUsageValue(int type, USAGE page, uint16_t link, USAGE usage,
                                             int32_t value, std::span<uint8_t> report) const {
    Found fd = FindReportValue(type, page, link, usage, report, false);
    if (!fd.Caps) return fd.Status;
    const THidCapsEntry& c = *fd.Caps;
    const THidField& f = fields_[c.Field];
    auto s = ScaleOf(f);
    if (!s) return HIDP_STATUS_BAD_LOG_PHY_VALUES;
    if (value < s->Pmin || value > s->Pmax) return HIDP_STATUS_VALUE_OUT_OF_RANGE;
    // The same truncating arithmetic in reverse: with the scale above, 501 gives 501*255/1000 =
    // 127.
    int64_t raw = s->Lmin + (value - s->Pmin) * (s->Lmax - s->Lmin) / (s->Pmax - s->Pmin);
    HidWriteBits(report, ElementBit(f, c, usage - c.Usage.Min), f.BitSize,
                 static_cast<uint32_t>(raw));
    return HIDP_STATUS_SUCCESS;
}

NTSTATUS THidDescriptor::GetUsageValueArray(int type, USAGE page, uint16_t link, USAGE usage,
                                            std::span<uint8_t> out,
                                            std::span<const uint8_t> report) const {
    Found fd = FindReportValue(type, page, link, usage, report, true);
    if (!fd.Caps) return fd.Status;
    const THidCapsEntry& c = *fd.Caps;
    const THidField& f = fields_[c.Field];
    // Elements are packed least significant bit first from bit 0 of out. Example: 3 elements of 12
    // bits are 36 bits and need 5 bytes; the rest of out is zeroed.
    uint64_t bits = uint64_t{f.BitSize} * c.Elements;
    if (out.size() * 8 < bits) return HIDP_STATUS_BUFFER_TOO_SMALL;
    std::fill(out.begin(), out.end(), 0);
    uint32_t start = ElementBit(f, c, 0);
    for (uint64_t b = 0; b < bits; ++b)
        if (HidReadBits(report, static_cast<uint32_t>(start + b), 1))
            out[b / 8] |= static_cast<uint8_t>(1u << (b % 8));
    return HIDP_STATUS_SUCCESS;
}

NTSTATUS THidDescriptor::SetUsageValueArray(int type, USAGE page, uint16_t link, USAGE usage,
                                            std::span<const uint8_t> in,
                                            std::span<uint8_t> report) const {
    Found fd = FindReportValue(type, page, link, usage, report, true);
    if (!fd.Caps) return fd.Status;
    const THidCapsEntry& c = *fd.Caps;
    const THidField& f = fields_[c.Field];
    uint64_t bits = uint64_t{f.BitSize} * c.Elements;
    if (in.size() * 8 < bits) return HIDP_STATUS_BUFFER_TOO_SMALL;
    uint32_t start = ElementBit(f, c, 0);
    // Reads in the same packing that GetUsageValueArray writes.
    for (uint64_t b = 0; b < bits; ++b)
        HidWriteBits(report, static_cast<uint32_t>(start + b), 1, in[b / 8] >> (b % 8) & 1);
    return HIDP_STATUS_SUCCESS;
}

NTSTATUS THidDescriptor::GetData(int type, HIDP_DATA* list, uint32_t* length,
                                 std::span<const uint8_t> report) const {
    if (!length) return HIDP_STATUS_INTERNAL_ERROR;
    NTSTATUS st = CheckReport(type, report);
    if (st != HIDP_STATUS_SUCCESS) return st;
    // Items beyond capacity are still counted, so *length reports the total needed.
    uint32_t capacity = list ? *length : 0, n = 0;
    auto put = [&](uint16_t index, uint32_t raw) {
        if (n < capacity) {
            list[n] = HIDP_DATA{};
            list[n].DataIndex = index;
            list[n].RawValue = raw;
        }
        ++n;
    };
    size_t lastArrayField = SIZE_MAX;
    // The entries are walked in data-index order.
    for (const auto& c : caps_[type]) {
        const THidField& f = fields_[c.Field];
        if (f.ReportId != report[0]) continue;
        // One item for each set bit.
        if (c.IsButton && f.IsVariable()) {
            for (uint32_t j = 0; j < c.Elements; ++j)
                if (HidReadBits(report, ElementBit(f, c, j), 1)) put(c.DataIndexMin + j, 1);
        } else if (c.IsButton) {
            if (c.Field == lastArrayField) continue;  // the field's first entry did every slot
            lastArrayField = c.Field;
            // An array field's entries hold consecutive indices in usage-list order, so usage
            // index idx maps to the first entry's DataIndexMin + idx.
            for (uint32_t j = 0; j < f.Count; ++j) {
                int64_t v = HidReadBits(report, f.BitOffset + j * f.BitSize, f.BitSize);
                if (v < f.LogicalMin || v > f.LogicalMax) continue;
                uint32_t idx = static_cast<uint32_t>(v - f.LogicalMin);
                auto u = UsageAt(f, idx);
                if (u && u->second != 0) put(static_cast<uint16_t>(c.DataIndexMin + idx), 1);
            }
        } else if (c.Usage.IsRange || c.Elements == 1) {
            for (uint32_t j = 0; j <= uint32_t(c.DataIndexMax - c.DataIndexMin); ++j)
                put(c.DataIndexMin + j, HidReadBits(report, ElementBit(f, c, j), f.BitSize));
        }
    }
    *length = n;
    return n > capacity ? HIDP_STATUS_BUFFER_TOO_SMALL : HIDP_STATUS_SUCCESS;
}

// Each item is written through the first entry whose index range covers it; the first failure ends
// the call with *length set to the number done.
NTSTATUS THidDescriptor::SetData(int type, HIDP_DATA* list, uint32_t* length,
                                 std::span<uint8_t> report) const {
    if (!length || (!list && *length)) return HIDP_STATUS_INTERNAL_ERROR;
    NTSTATUS st = CheckReport(type, report);
    if (st != HIDP_STATUS_SUCCESS) return st;
    for (uint32_t i = 0; i < *length; ++i) {
        const HIDP_DATA& d = list[i];
        NTSTATUS result = HIDP_STATUS_DATA_INDEX_NOT_FOUND;
        for (const auto& c : caps_[type]) {
            if (d.DataIndex < c.DataIndexMin || d.DataIndex > c.DataIndexMax) continue;
            const THidField& f = fields_[c.Field];
            if (f.ReportId != report[0]) {
                result = HIDP_STATUS_INCOMPATIBLE_REPORT_ID;
                break;
            }
            uint32_t j = d.DataIndex - c.DataIndexMin;
            if (!c.IsButton) {
                HidWriteBits(report, ElementBit(f, c, j), f.BitSize, d.RawValue);
                result = HIDP_STATUS_SUCCESS;
            } else if (f.IsVariable()) {
                HidWriteBits(report, ElementBit(f, c, j), 1, d.On ? 1 : 0);
                result = HIDP_STATUS_SUCCESS;
            } else {
                USAGE u = static_cast<USAGE>(c.Usage.Min + j);
                uint32_t one = 1;
                // An array button goes through SetUsages with the entry's page and any link;
                // turning off a button already off still counts as success.
                result = SetUsages(type, c.Usage.Page, 0, &u, &one, report, d.On != 0);
                if (!d.On && result == HIDP_STATUS_BUTTON_NOT_PRESSED) result = HIDP_STATUS_SUCCESS;
            }
            break;
        }
        if (result != HIDP_STATUS_SUCCESS) {
            *length = i;
            return result;
        }
    }
    return HIDP_STATUS_SUCCESS;
}

NTSTATUS THidDescriptor::InitializeReport(int type, uint8_t reportId,
                                          std::span<uint8_t> report) const {
    // The same checks as CheckReport, but the ID comes as an argument rather than from the report.
    if (!ValidType(type) || reportLength_[type] == 0) return HIDP_STATUS_INVALID_REPORT_TYPE;
    if (report.size() != reportLength_[type]) return HIDP_STATUS_INVALID_REPORT_LENGTH;
    if (!HasReport(type, reportId)) return HIDP_STATUS_REPORT_DOES_NOT_EXIST;
    std::fill(report.begin(), report.end(), 0);
    report[0] = reportId;
    // Values with a null state start out null, so an untouched control reads as "no value".
    for (const auto& f : fields_) {
        if (f.Type != type || f.ReportId != reportId || f.IsConstant() || f.IsButton()) continue;
        if (!(f.Flags & 0x40)) continue;
        // The null value is one just outside the logical range: 0 when LogicalMin is above 0,
        // otherwise LogicalMax + 1, so 0..7 gives 8.
        uint32_t nullValue = f.LogicalMin > 0 ? 0 : static_cast<uint32_t>(f.LogicalMax) + 1;
        for (uint32_t j = 0; j < f.Count; ++j)
            HidWriteBits(report, f.BitOffset + j * f.BitSize, f.BitSize, nullValue);
    }
    return HIDP_STATUS_SUCCESS;
}
