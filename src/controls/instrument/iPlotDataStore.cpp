/*
 * Point stores behind a plot's channels, and the name tables of their enums. A common base keeps
 * count, capacity, an optional ring whose tail_ marks the oldest slot once it wraps, the bounds
 * checks and growth. Four kinds hold a point at different costs. Standard keeps X, Y and a flag
 * word, compact keeps X and Y as floats, compact interval keeps Y as a float with X from the first
 * X plus index times interval, and full keeps everything. Ring resizes are first worked out on a
 * shape by StepRingShape, then applied once. PlotPointBytes and NewPlotDataList map a style to a
 * point's size and a new store.
 */
#include "controls/instrument/iPlotDataStore.h"

#include <climits>
#include <string>

#include "controls/instrument/iTypes.h"

// A function-local static table, built on the first call and shared after it.
const TEnumNames& PlotDataStyleNames() {
    static const TEnumNames names{{"ipdsStandard", ipdsStandard},
                                  {"ipdsCompact", ipdsCompact},
                                  {"ipdsCompactInterval", ipdsCompactInterval},
                                  {"ipdsFullFeature", ipdsFullFeature}};
    return names;
}

const TEnumNames& PlotLineStyleNames() {
    static const TEnumNames names{{"iplsSolid", iplsSolid},
                                  {"iplsDash", iplsDash},
                                  {"iplsDot", iplsDot},
                                  {"iplsDashDot", iplsDashDot},
                                  {"iplsDashDotDot", iplsDashDotDot}};
    return names;
}

const TEnumNames& PlotMarkerStyleNames() {
    static const TEnumNames names{
        {"ipmsCircle", ipmsCircle},
        {"ipmsSquare", ipmsSquare},
        {"ipmsDiamond", ipmsDiamond},
        {"ipmsCross", ipmsCross},
        {"ipmsPlus", ipmsPlus},
        {"ipmsTriangleUp", ipmsTriangleUp},
        {"ipmsTriangleDown", ipmsTriangleDown},
        {"ipmsTriangleLeft", ipmsTriangleLeft},
        {"ipmsTriangleRight", ipmsTriangleRight},
        {"ipmsVerticalLine", ipmsVerticalLine},
        {"ipmsHorizontalLine", ipmsHorizontalLine},
        {"ipmsCharacter", ipmsCharacter},
    };
    return names;
}

// ---- the common part ----

TiPlotDataCustomList::TiPlotDataCustomList(int dataPointSize)
    : dataPointSize_(dataPointSize), maxDataPoints_(INT_MAX / dataPointSize) {}

// One virtual call per point; a store with its records in one array overrides this to walk the
// array.
void TiPlotDataCustomList::ReadPoints(int first, int n, TiPlotXYPoint* out) const {
    for (int k = 0; k < n; ++k)
        GetXYEmptyNull(first + k, out[k].X, out[k].Y, out[k].Empty, out[k].Null);
}

// Maps a logical index (0 the oldest) to an array slot. With count 5 and tail 3, index 0 is slot 3
// and index 2 is 5, wrapped to 0.
int TiPlotDataCustomList::Slot(int index) const {
    if (index < 0 || index >= count_) throw EiError("Index out of Bounds");
    if (tail_ == 0) return index;
    int slot = index + tail_;
    if (slot > count_ - 1) slot -= count_;
    return slot;
}

// True only when the new capacity differs from the current one, so a caller can skip resizing to
// the same size.
bool TiPlotDataCustomList::CheckCapacity(int newCapacity) const {
    if (newCapacity < 0) throw EiError("List Size can not be negative");
    if (newCapacity > maxDataPoints_) throw EiError("Exceed Maximum List Size");
    return newCapacity != capacity_;
}

void TiPlotDataCustomList::CheckDeleteSize(int size, const char* message) const {
    // Deleting every point is Clear's work: a size of Count is refused like a negative one.
    if (size < 0 || size >= count_) throw EiError(message);
}

// Growth steps: 4 for a capacity up to 8, 16 up to 64, a quarter beyond (100 becomes 125), never
// past maxDataPoints_. A full ring overwrites instead. With count 5 and tail 0, tail becomes 1 and
// the point goes to slot 0, the old oldest. With tail 4, tail wraps to 0 and the point goes to
// slot 4. Either way addedIndex is count - 1, the newest.
int TiPlotDataCustomList::SlotForAdd(int& addedIndex, bool& overwrote) {
    overwrote = false;
    if (!ringBufferEnabled_ || count_ < capacity_) {
        if (count_ == capacity_) {
            const int delta = capacity_ > 64 ? capacity_ / 4 : capacity_ > 8 ? 16 : 4;
            const int64_t next = std::min<int64_t>(int64_t(capacity_) + delta, maxDataPoints_);
            // At maxDataPoints_ there is no step left to take.
            if (next <= capacity_) throw EiError("Exceed Maximum List Size");
            Grow(static_cast<int>(next));
        }
        addedIndex = count_;
        return count_++;
    }
    overwrote = true;
    if (++tail_ >= count_) tail_ = 0;
    addedIndex = count_ - 1;
    return tail_ == 0 ? count_ - 1 : tail_ - 1;
}

// Size 0 turns the ring off, and a wrapped ring is cleared then, as it is before any new size.
// Unwrapped, a shrink keeps the newest points: capacity 100 holding 100, sized to 60, drops 40.
TiPlotRingStep StepRingShape(TiPlotRingShape& shape, int size) {
    TiPlotRingStep step;
    auto clear = [&] {
        step.Cleared = true;
        shape.Count = 0;
        shape.Wrapped = false;
        // A store without ring lets its array go when cleared.
        if (!shape.On) shape.Capacity = 0;
    };
    if (size == 0) {
        if (shape.On) {
            shape.On = false;
            if (shape.Wrapped) clear();
        }
        return step;
    }
    shape.On = true;
    // Same size as now: nothing changes.
    if (size == shape.Capacity) return step;
    if (shape.Wrapped) clear();
    // The newest points stay.
    if (size < shape.Count) {
        step.Dropped = shape.Count - size;
        shape.Count = size;
    }
    shape.Capacity = size;
    return step;
}

// Every value is checked before anything changes, so a bad one leaves the store as it was.
void TiPlotDataCustomList::SetRingBufferSizes(std::span<const int> values) {
    for (int v : values) {
        if (v < 0) throw EiError("Ring Buffer Size can not be negative");
        if (v > maxDataPoints_) throw EiError("Exceed Maximum List Size");
    }
    // The sizes are followed on the store's shape alone; what they do to the points happens as
    // it would one size at a time (a clear, the compact interval store's first X moving on with
    // each drop), but the records move and the array is resized once, at the end.
    TiPlotRingShape shape = RingShape();
    int dropped = 0;
    for (int v : values) {
        const TiPlotRingStep step = StepRingShape(shape, v);
        if (step.Cleared) {
            ringBufferEnabled_ = shape.On;
            Clear();
            // A clear has already removed the points dropped before it, so only drops after the
            // last clear reach Settle.
            dropped = 0;
        }
        if (step.Dropped > 0) {
            count_ -= step.Dropped;
            dropped += step.Dropped;
            Dropped(step.Dropped);
        }
    }
    ringBufferEnabled_ = shape.On;
    Settle(dropped, shape.Capacity);
}

// With the ring on, the capacity stays for the next points.
void TiPlotDataCustomList::Clear() {
    count_ = 0;
    tail_ = 0;
    if (!ringBufferEnabled_) capacity_ = 0;
}

// The base gives a kind without the field false or 0, yet Slot still raises for an index out of
// range.
bool TiPlotDataCustomList::GetEmpty(int index) const {
    Slot(index);
    return false;
}
bool TiPlotDataCustomList::GetNull(int index) const {
    Slot(index);
    return false;
}
// The comma operator runs Slot for its check, then yields 0.0.
double TiPlotDataCustomList::GetHigh(int index) const { return Slot(index), 0.0; }
double TiPlotDataCustomList::GetLow(int index) const { return Slot(index), 0.0; }
double TiPlotDataCustomList::GetOpen(int index) const { return Slot(index), 0.0; }
double TiPlotDataCustomList::GetClose(int index) const { return Slot(index), 0.0; }
void TiPlotDataCustomList::SetEmpty(int index, bool) { Slot(index); }
void TiPlotDataCustomList::SetNull(int index, bool) { Slot(index); }
void TiPlotDataCustomList::SetHigh(int index, double) { Slot(index); }
void TiPlotDataCustomList::SetLow(int index, double) { Slot(index); }
void TiPlotDataCustomList::SetOpen(int index, double) { Slot(index); }
void TiPlotDataCustomList::SetClose(int index, double) { Slot(index); }
TiPlotPointStyle TiPlotDataCustomList::GetPointStyle(int index) const {
    Slot(index);
    return stored_;
}
void TiPlotDataCustomList::SetPointStyle(int index, const TiPlotPointStyle&) { Slot(index); }

// ---- standard: X, Y and a flag word ----

namespace {
// The flag word: bit 0 null, bit 1 empty, bit 2 marker visible, bits 3 to 6 the marker style.
constexpr uint16_t kNullBit = 1, kEmptyBit = 2, kMarkerVisibleBit = 4;
constexpr int kMarkerStyleShift = 3;
constexpr uint16_t kMarkerStyleMask = 15 << kMarkerStyleShift;

void SetBit(uint16_t& flags, uint16_t bit, bool on) {
    flags = static_cast<uint16_t>(on ? flags | bit : flags & ~bit);
}
}  // namespace

// 24 bytes a point, which also sets maxDataPoints_ to INT_MAX / 24.
TiPlotDataNullList::TiPlotDataNullList() : TiPlotDataArrayList(24) {}

bool TiPlotDataNullList::GetEmpty(int index) const { return At(index).Flags & kEmptyBit; }
bool TiPlotDataNullList::GetNull(int index) const { return At(index).Flags & kNullBit; }
void TiPlotDataNullList::SetEmpty(int index, bool value) {
    SetBit(At(index).Flags, kEmptyBit, value);
}
void TiPlotDataNullList::SetNull(int index, bool value) {
    SetBit(At(index).Flags, kNullBit, value);
}

// Four bits reach 15, so a value past the last style reads as ipmsCharacter.
TiPlotPointStyle TiPlotDataNullList::GetPointStyle(int index) const {
    TiPlotPointStyle s = Stored();
    const uint16_t flags = At(index).Flags;
    s.MarkerVisible = flags & kMarkerVisibleBit;
    s.MarkerStyle = static_cast<TiPlotMarkerStyle>(
        std::min<int>((flags & kMarkerStyleMask) >> kMarkerStyleShift, ipmsCharacter));
    return s;
}

// The null and empty bits are kept; only the style's low four bits are stored.
void TiPlotDataNullList::SetPointStyle(int index, const TiPlotPointStyle& style) {
    uint16_t& flags = At(index).Flags;
    SetBit(flags, kMarkerVisibleBit, style.MarkerVisible);
    flags = static_cast<uint16_t>((flags & ~kMarkerStyleMask) |
                                  ((style.MarkerStyle & 15) << kMarkerStyleShift));
}

void TiPlotDataNullList::GetXYEmptyNull(int index, double& x, double& y, bool& empty,
                                        bool& isNull) const {
    const TiPlotNullRecord& r = At(index);
    x = r.X;
    y = r.Y;
    empty = r.Flags & kEmptyBit;
    isNull = r.Flags & kNullBit;
}

// Both ends are checked before any read, so a range out of bounds raises with nothing written to
// out.
void TiPlotDataNullList::ReadPoints(int first, int n, TiPlotXYPoint* out) const {
    if (n <= 0) return;
    Slot(first);
    Slot(first + n - 1);
    // The slots run on from the first one and wrap once at the end of the ring.
    int slot = Slot(first);
    for (int k = 0; k < n; ++k) {
        const TiPlotNullRecord& r = list_[static_cast<size_t>(slot)];
        out[k] = {r.X, r.Y, (r.Flags & kEmptyBit) != 0, (r.Flags & kNullBit) != 0};
        if (++slot == count_) slot = 0;
    }
}

// Each new point takes the store's current marker visibility and style.
int TiPlotDataNullList::Add(double x, double y, bool isNull, bool empty) {
    TiPlotNullRecord r{x, y, 0};
    SetBit(r.Flags, kNullBit, isNull);
    SetBit(r.Flags, kEmptyBit, empty);
    SetBit(r.Flags, kMarkerVisibleBit, Stored().MarkerVisible);
    r.Flags = static_cast<uint16_t>(r.Flags | ((Stored().MarkerStyle & 15) << kMarkerStyleShift));
    return Put(r);
}

// ---- compact: X and Y as floats ----

TiPlotDataCompactList::TiPlotDataCompactList() : TiPlotDataArrayList(8) {}

// This record has no flags: no point reads as null or empty.
void TiPlotDataCompactList::GetXYEmptyNull(int index, double& x, double& y, bool& empty,
                                           bool& isNull) const {
    const TiPlotCompactRecord& r = At(index);
    x = r.X;
    y = r.Y;
    empty = false;
    isNull = false;
}

// The null and empty arguments are dropped, and X and Y lose precision as floats.
int TiPlotDataCompactList::Add(double x, double y, bool, bool) {
    return Put({static_cast<float>(x), static_cast<float>(y)});
}

// ---- compact interval: Y as a float, X implied ----

TiPlotDataCompactIntervalList::TiPlotDataCompactIntervalList() : TiPlotDataArrayList(4) {}

// For example, first X 10 and interval 0.5 give index 4 an X of 12.
double TiPlotDataCompactIntervalList::GetX(int index) const {
    Slot(index);
    return firstX_ + index * interval_;
}

// Only the first X can be set, and only with points held; it moves the X of every point.
void TiPlotDataCompactIntervalList::SetX(int index, double value) {
    if (count_ == 0 || index != 0)
        throw EiError(
            "Data Style does not support setting individual X-Value with the exception of the "
            "first X-Value");
    firstX_ = value;
}

void TiPlotDataCompactIntervalList::GetXYEmptyNull(int index, double& x, double& y, bool& empty,
                                                   bool& isNull) const {
    y = At(index);
    x = firstX_ + index * interval_;
    empty = false;
    isNull = false;
}

// The first add sets firstX_, the second the interval from the difference; later X values are not
// kept. X of 10 then 10.5 give an interval of 0.5, so a third point reads 11 whatever its X was.
int TiPlotDataCompactIntervalList::Add(double x, double y, bool, bool) {
    if (count_ == 0) firstX_ = x;
    if (count_ == 1 && interval_ == -1) interval_ = x - firstX_;
    bool overwrote = false;
    const int index = Put(static_cast<float>(y), &overwrote);
    if (overwrote) {
        // The oldest point went: the next one's X is where the list now starts. A ring of one
        // point has no interval yet and simply starts at the new X.
        firstX_ = count_ > 1 ? firstX_ + interval_ : x;
    }
    return index;
}

// The next two adds set the first X and the interval afresh.
void TiPlotDataCompactIntervalList::Clear() {
    TiPlotDataArrayList::Clear();
    interval_ = -1;
}

// ---- full: everything per point ----

TiPlotDataFullList::TiPlotDataFullList() : TiPlotDataArrayList(144) {}

void TiPlotDataFullList::GetXYEmptyNull(int index, double& x, double& y, bool& empty,
                                        bool& isNull) const {
    const TiPlotFullRecord& r = At(index);
    x = r.X;
    y = r.Y;
    empty = r.Empty;
    isNull = r.Null;
}

// Every added point starts with a marker character of 0, whatever the stored style holds.
int TiPlotDataFullList::Add(double x, double y, bool isNull, bool empty) {
    TiPlotFullRecord r;
    r.X = x;
    r.Y = y;
    r.Null = isNull;
    r.Empty = empty;
    r.Style = Stored();
    r.Style.MarkerCharacter = 0;
    return Put(r);
}

int PlotPointBytes(int dataStyle) {
    // As each store counts its own points (MemoryUsed).
    switch (dataStyle) {
        case ipdsCompact:
            return 8;
        case ipdsCompactInterval:
            return 4;
        case ipdsFullFeature:
            return 144;
        case ipdsStandard:
        default:
            return 24;
    }
}

// Names the limit in MB, kMaxPlotBufferBytes shifted right by 20.
std::string PlotBufferFault(const std::string& what, int64_t bytes) {
    return what + " would take " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(kMaxPlotBufferBytes >> 20) + " MB a plot's buffers may take";
}

// A style without its own case gets the standard store, as in PlotPointBytes.
std::unique_ptr<TiPlotDataCustomList> NewPlotDataList(TiPlotDataStyle style) {
    switch (style) {
        case ipdsCompact:
            return std::make_unique<TiPlotDataCompactList>();
        case ipdsCompactInterval:
            return std::make_unique<TiPlotDataCompactIntervalList>();
        case ipdsFullFeature:
            return std::make_unique<TiPlotDataFullList>();
        case ipdsStandard:
        default:
            return std::make_unique<TiPlotDataNullList>();
    }
}
