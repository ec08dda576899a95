#pragma once
// The point stores a channel keeps its points in: one contiguous array of fixed-size records
// that grows in steps or runs as a ring of fixed size, in which a new point overwrites the
// oldest. Four record layouts trade memory per point against what a point can carry; what a
// layout does not hold per point is answered from the store's stored style, the channel-wide
// trace, marker and bar settings.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ui/Graphics.h"
#include "platform/ui/TypInfo.h"

enum TiPlotDataStyle { ipdsStandard, ipdsCompact, ipdsCompactInterval, ipdsFullFeature };
enum TiPlotLineStyle { iplsSolid, iplsDash, iplsDot, iplsDashDot, iplsDashDotDot };
enum TiPlotMarkerStyle {
    ipmsCircle,
    ipmsSquare,
    ipmsDiamond,
    ipmsCross,
    ipmsPlus,
    ipmsTriangleUp,
    ipmsTriangleDown,
    ipmsTriangleLeft,
    ipmsTriangleRight,
    ipmsVerticalLine,
    ipmsHorizontalLine,
    ipmsCharacter
};
enum TiPlotDataPointStatus { ipdpsValid, ipdpsNull, ipdpsEmpty };

const TEnumNames& PlotDataStyleNames();
const TEnumNames& PlotLineStyleNames();
const TEnumNames& PlotMarkerStyleNames();

// The trace, marker and bar look of a point: the channel-wide values a store keeps, and what
// a store with per-point style keeps for each point.
struct TiPlotPointStyle {
    TColor TraceLineColor = 0;
    int TraceLineWidth = 0;
    TiPlotLineStyle TraceLineStyle = iplsSolid;
    bool MarkerVisible = false;
    int MarkerSize = 0;
    TiPlotMarkerStyle MarkerStyle = ipmsCircle;
    TColor MarkerPenColor = 0;
    int MarkerPenWidth = 0;
    TPenStyle MarkerPenStyle = psSolid;
    TColor MarkerBrushColor = 0;
    TBrushStyle MarkerBrushStyle = bsSolid;
    char16_t MarkerCharacter = 0;
    bool BarVisible = true;
    double BarReference = 0;
    double BarWidth = 0;
    TColor BarPenColor = 0;
    int BarPenWidth = 0;
    TPenStyle BarPenStyle = psSolid;
    TColor BarBrushColor = 0;
    TBrushStyle BarBrushStyle = bsSolid;
};

// The most points a ring buffer or a data log buffer read from a settings file may hold: some
// hundred megabytes, where the store's own limit would take gigabytes.
inline constexpr int kMaxBufferedPoints = 1 << 22;
// What all the channels of a plot may take for the ring buffers its settings files give them and
// the points its data files bring, together: a file of a few hundred bytes must not be able to
// ask for gigabytes. A day of a log sampled each second is 86,400 points a channel, 2 MB in the
// standard store, so sixteen such channels fit.
inline constexpr int64_t kMaxPlotBufferBytes = int64_t(32) << 20;
// Bytes a point takes in a store of the style.
int PlotPointBytes(int dataStyle);
// "<what> would take <n> bytes, more than the 32 MB a plot's buffers may take".
std::string PlotBufferFault(const std::string& what, int64_t bytes);

// What the ring sizes do to a store, apart from its points: whether the ring is on, its
// capacity, the points it holds and whether the ring has wrapped.
struct TiPlotRingShape {
    bool On = false;
    int Capacity = 0;
    int Count = 0;
    bool Wrapped = false;
};
// What one ring size does on the way: the points cleared first, or the oldest ones dropped.
struct TiPlotRingStep {
    bool Cleared = false;
    int Dropped = 0;
};
// Moves the shape on by a ring size as SetRingBufferSize does (a size of 0 turns the ring off
// and keeps the capacity and points, unless the ring had wrapped: then it is cleared and lets its
// array go; a wrapped ring given another size is cleared first; a smaller size keeps the newest
// points), and says what happened to the points. The size is not checked.
TiPlotRingStep StepRingShape(TiPlotRingShape& shape, int size);

// One point as a trace reads it.
struct TiPlotXYPoint {
    double X = 0, Y = 0;
    bool Empty = false, Null = false;
};

class TiPlotDataCustomList {
  public:
    virtual ~TiPlotDataCustomList() = default;

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    int DataPointSize() const { return dataPointSize_; }
    int MaxDataPoints() const { return maxDataPoints_; }
    int64_t MemoryUsed() const { return int64_t(dataPointSize_) * capacity_; }
    // The ring's size is its capacity; 0 while the store grows instead.
    int RingBufferSize() const { return ringBufferEnabled_ ? capacity_ : 0; }
    // Raises EiError for a negative size.
    void SetRingBufferSize(int value) { SetRingBufferSizes(std::span<const int>(&value, 1)); }
    // Leaves the store exactly as SetRingBufferSize of each size in turn would, points, order
    // and every field, but moves the points and sizes the array once, to the last size: a run of
    // sizes costs what its end state costs. Raises before any change for a negative size or one
    // above MaxDataPoints.
    void SetRingBufferSizes(std::span<const int> values);
    bool RingWrapped() const { return tail_ != 0; }
    TiPlotRingShape RingShape() const {
        return {ringBufferEnabled_, capacity_, count_, tail_ != 0};
    }

    // The channel-wide look; stores copy it into points that keep their own.
    TiPlotPointStyle& Stored() { return stored_; }
    const TiPlotPointStyle& Stored() const { return stored_; }

    // Per point, by index in insertion order (0 = the oldest held). Every one raises
    // "Index out of Bounds" for an index outside 0..Count-1.
    virtual double GetX(int index) const = 0;
    virtual double GetY(int index) const = 0;
    virtual bool GetEmpty(int index) const;
    virtual bool GetNull(int index) const;
    virtual double GetHigh(int index) const;
    virtual double GetLow(int index) const;
    virtual double GetOpen(int index) const;
    virtual double GetClose(int index) const;
    virtual void SetX(int index, double value) = 0;
    virtual void SetY(int index, double value) = 0;
    virtual void SetEmpty(int index, bool value);
    virtual void SetNull(int index, bool value);
    virtual void SetHigh(int index, double value);
    virtual void SetLow(int index, double value);
    virtual void SetOpen(int index, double value);
    virtual void SetClose(int index, double value);
    // The point's look: its own where the store keeps one, else the stored style.
    virtual TiPlotPointStyle GetPointStyle(int index) const;
    virtual void SetPointStyle(int index, const TiPlotPointStyle& style);
    virtual void GetXYEmptyNull(int index, double& x, double& y, bool& empty,
                                bool& isNull) const = 0;
    // Points first .. first + n - 1 in index order, as GetXYEmptyNull gives them: a long trace
    // reads its points a block at a time. Raises "Index out of Bounds" as GetX does.
    virtual void ReadPoints(int first, int n, TiPlotXYPoint* out) const;

    // Appends a point (a full ring overwrites its oldest); the result is its index.
    virtual int Add(double x, double y, bool isNull, bool empty) = 0;
    virtual void Clear();
    // Raises for a negative capacity or one above MaxDataPoints; drops the newest points
    // beyond it and never adds any.
    virtual void SetCapacity(int newCapacity) = 0;
    // Removes the size oldest points; raises for a size below 0 or not below Count.
    virtual void DeletePoints(int size) = 0;

  protected:
    explicit TiPlotDataCustomList(int dataPointSize);
    // The array slot of a logical index; raises "Index out of Bounds".
    int Slot(int index) const;
    // Checks the new capacity (negative, above the maximum) and returns whether it differs.
    bool CheckCapacity(int newCapacity) const;
    // Where the next record goes, growing or overwriting as the store's mode says; sets
    // addedIndex to the new point's index and overwrote when the oldest point was replaced.
    int SlotForAdd(int& addedIndex, bool& overwrote);
    // Resizes the array to exactly newCapacity records (a smaller one gives the memory back),
    // in index order; Count follows a smaller capacity.
    virtual void Grow(int newCapacity) = 0;
    // The dropped oldest records of a run of ring sizes leave the front of the (unwrapped) array,
    // and the array takes the run's last capacity.
    virtual void Settle(int dropped, int newCapacity) = 0;
    // The size oldest points have left the store (after Count went down by size).
    virtual void Dropped(int /*size*/) {}
    void CheckDeleteSize(int size, const char* message) const;

    int count_ = 0;
    int capacity_ = 0;
    int tail_ = 0;
    bool ringBufferEnabled_ = false;

  private:
    int dataPointSize_;
    int maxDataPoints_;
    TiPlotPointStyle stored_;
};

// Makes the records a resize adds without writing them: a slot beyond Count is written before
// it is read, and a ring of millions of places that no point has reached yet then costs neither
// the time to clear it nor, until points come, resident memory.
template <class R>
struct TiPlotUninitAllocator : std::allocator<R> {
    template <class U>
    struct rebind {
        using other = TiPlotUninitAllocator<U>;
    };
    TiPlotUninitAllocator() = default;
    template <class U>
    TiPlotUninitAllocator(const TiPlotUninitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The array work every layout shares: records of type R, capacity_ of them.
template <class R>
class TiPlotDataArrayList : public TiPlotDataCustomList {
  public:
    void SetCapacity(int newCapacity) override {
        if (!CheckCapacity(newCapacity)) return;
        Grow(newCapacity);
    }
    void DeletePoints(int size) override {
        CheckDeleteSize(size, DeleteMessage());
        if (size == 0) return;
        Unwrap();
        count_ -= size;
        DropFront(size);
        Dropped(size);
    }
    void Clear() override {
        TiPlotDataCustomList::Clear();
        if (!ringBufferEnabled_) {
            decltype(list_)().swap(list_);
        }
    }

  protected:
    using TiPlotDataCustomList::TiPlotDataCustomList;
    virtual const char* DeleteMessage() const { return "Delete size out of Range"; }
    const R& At(int index) const { return list_[static_cast<size_t>(Slot(index))]; }
    R& At(int index) { return list_[static_cast<size_t>(Slot(index))]; }
    int Put(const R& record, bool* overwrote = nullptr) {
        int index = 0;
        bool over = false;
        const int slot = SlotForAdd(index, over);
        list_[static_cast<size_t>(slot)] = record;
        if (overwrote) *overwrote = over;
        return index;
    }
    // Resizes in index order: a wrapped ring is first turned so its oldest point is in slot
    // 0, so the mapping never reaches outside the array.
    void Grow(int newCapacity) override {
        Unwrap();
        // The array holds exactly the capacity the store counts (MemoryUsed), what the plot's
        // buffer budget weighs: no slack from the vector's own doubling when it grows, and a
        // smaller capacity lets the rest go.
        const size_t n = static_cast<size_t>(newCapacity);
        if (n > list_.capacity()) list_.reserve(n);
        list_.resize(n);
        if (list_.capacity() > n) list_.shrink_to_fit();
        capacity_ = newCapacity;
        if (count_ > newCapacity) count_ = newCapacity;
    }
    void Settle(int dropped, int newCapacity) override {
        // A wrapped ring is cleared before it loses points: dropped ones lie at the front.
        if (dropped > 0) DropFront(dropped);
        if (newCapacity != capacity_) Grow(newCapacity);
    }
    // The Count points behind the first size records move to the front.
    void DropFront(int size) {
        const auto from = list_.begin() + size;
        std::copy(from, from + count_, list_.begin());
    }
    void Unwrap() {
        if (tail_ == 0) return;
        std::vector<R, TiPlotUninitAllocator<R>> ordered;
        ordered.reserve(list_.size());
        for (int i = 0; i < count_; ++i) ordered.push_back(At(i));
        ordered.resize(list_.size());
        list_.swap(ordered);
        tail_ = 0;
    }

    std::vector<R, TiPlotUninitAllocator<R>> list_;
};

// X, Y and a flag word (Null, Empty, marker visible, marker style): 24 bytes a point.
struct TiPlotNullRecord {
    double X, Y;
    uint16_t Flags;
};
class TiPlotDataNullList : public TiPlotDataArrayList<TiPlotNullRecord> {
  public:
    TiPlotDataNullList();
    double GetX(int index) const override { return At(index).X; }
    double GetY(int index) const override { return At(index).Y; }
    bool GetEmpty(int index) const override;
    bool GetNull(int index) const override;
    void SetX(int index, double value) override { At(index).X = value; }
    void SetY(int index, double value) override { At(index).Y = value; }
    void SetEmpty(int index, bool value) override;
    void SetNull(int index, bool value) override;
    TiPlotPointStyle GetPointStyle(int index) const override;
    void SetPointStyle(int index, const TiPlotPointStyle& style) override;
    void GetXYEmptyNull(int index, double& x, double& y, bool& empty, bool& isNull) const override;
    void ReadPoints(int first, int n, TiPlotXYPoint* out) const override;
    int Add(double x, double y, bool isNull, bool empty) override;
};

// X and Y in single precision: 8 bytes a point, no Null or Empty.
struct TiPlotCompactRecord {
    float X, Y;
};
class TiPlotDataCompactList : public TiPlotDataArrayList<TiPlotCompactRecord> {
  public:
    TiPlotDataCompactList();
    double GetX(int index) const override { return At(index).X; }
    double GetY(int index) const override { return At(index).Y; }
    void SetX(int index, double value) override { At(index).X = static_cast<float>(value); }
    void SetY(int index, double value) override { At(index).Y = static_cast<float>(value); }
    void GetXYEmptyNull(int index, double& x, double& y, bool& empty, bool& isNull) const override;
    int Add(double x, double y, bool isNull, bool empty) override;
};

// Y in single precision only: 4 bytes a point; X is the first point's X plus the index times
// the interval between the first two points' X.
class TiPlotDataCompactIntervalList : public TiPlotDataArrayList<float> {
  public:
    TiPlotDataCompactIntervalList();
    double Interval() const { return interval_; }
    void SetInterval(double v) { interval_ = v; }
    double FirstX() const { return firstX_; }
    double GetX(int index) const override;
    double GetY(int index) const override { return At(index); }
    // Only the first point's X can be set, which moves every point.
    void SetX(int index, double value) override;
    void SetY(int index, double value) override { At(index) = static_cast<float>(value); }
    void GetXYEmptyNull(int index, double& x, double& y, bool& empty, bool& isNull) const override;
    int Add(double x, double y, bool isNull, bool empty) override;
    void Clear() override;

  protected:
    // The points left keep their X.
    void Dropped(int size) override { firstX_ += size * interval_; }

  private:
    double interval_ = -1;
    double firstX_ = 0;
};

// Everything per point, the look included: 144 bytes a point.
struct TiPlotFullRecord {
    double X = 0, Y = 0;
    bool Null = false, Empty = false;
    double High = 0, Low = 0, Open = 0, Close = 0;
    TiPlotPointStyle Style;
};
class TiPlotDataFullList : public TiPlotDataArrayList<TiPlotFullRecord> {
  public:
    TiPlotDataFullList();
    double GetX(int index) const override { return At(index).X; }
    double GetY(int index) const override { return At(index).Y; }
    bool GetEmpty(int index) const override { return At(index).Empty; }
    bool GetNull(int index) const override { return At(index).Null; }
    double GetHigh(int index) const override { return At(index).High; }
    double GetLow(int index) const override { return At(index).Low; }
    double GetOpen(int index) const override { return At(index).Open; }
    double GetClose(int index) const override { return At(index).Close; }
    void SetX(int index, double value) override { At(index).X = value; }
    void SetY(int index, double value) override { At(index).Y = value; }
    void SetEmpty(int index, bool value) override { At(index).Empty = value; }
    void SetNull(int index, bool value) override { At(index).Null = value; }
    void SetHigh(int index, double value) override { At(index).High = value; }
    void SetLow(int index, double value) override { At(index).Low = value; }
    void SetOpen(int index, double value) override { At(index).Open = value; }
    void SetClose(int index, double value) override { At(index).Close = value; }
    TiPlotPointStyle GetPointStyle(int index) const override { return At(index).Style; }
    void SetPointStyle(int index, const TiPlotPointStyle& style) override {
        At(index).Style = style;
    }
    void GetXYEmptyNull(int index, double& x, double& y, bool& empty, bool& isNull) const override;
    int Add(double x, double y, bool isNull, bool empty) override;

  protected:
    const char* DeleteMessage() const override { return "Delete Size Out Of Range"; }
};

// A new empty store of the layout a data style names.
std::unique_ptr<TiPlotDataCustomList> NewPlotDataList(TiPlotDataStyle style);
