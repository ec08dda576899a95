/*
 * Implements the shared update object, which repaints postponed controls from a timer firing every
 * 1000 ms. It also holds the small plot data helpers: the min/max point's reset and copy, a
 * growable list of three-value limit entries, and the digital sequence flags. TiComponent
 * registers each control in its constructor and removes it in its destructor. The timer object
 * exists only while at least one control is listed.
 */
#include "controls/instrument/iClasses.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

// ---- update object ----

TiUpdateObject::TiUpdateObject() = default;
TiUpdateObject::~TiUpdateObject() = default;

// Duplicates are not checked: a control added twice is listed twice and needs two removals. The
// timer is created only when the list goes from empty to one entry.
void TiUpdateObject::AddUpdateControl(IiUpdateTarget* control) {
    controls_.push_back(control);
    if (controls_.size() == 1) {
        // Made afresh for each run, on whichever timer service is in place now.
        timer_ = std::make_unique<TTimer>();
        timer_->SetInterval(1000);
        timer_->SetOnTimer([this](void*) { Tick(); });
        timer_->SetEnabled(true);
    }
}

// Removing a control that is not listed changes nothing. Only the first matching entry is erased.
// The last removal destroys the timer, which stops the ticks.
void TiUpdateObject::RemoveUpdateControl(IiUpdateTarget* control) {
    auto it = std::find(controls_.begin(), controls_.end(), control);
    if (it == controls_.end()) return;
    controls_.erase(it);
    if (controls_.empty()) timer_.reset();
}

bool TiUpdateObject::TimerEnabled() const { return timer_ && timer_->Enabled(); }

// A rate of zero or less never holds a repaint back. Otherwise the gap must strictly exceed
// 1e6/fps microseconds. At 60 fps that is about 16667 us, so 16000 us after the last repaint fails
// and 17000 us passes.
bool FrameSpacingPassed(int64_t nowUs, int64_t lastUs, int fps) {
    if (fps <= 0) return true;
    return double(nowUs - lastUs) > 1e6 / double(fps);
}

void TiUpdateObject::Tick() {
    // A copy: a repaint may register or remove controls.
    const std::vector<IiUpdateTarget*> walk = controls_;
    const int64_t now = Clock().NowUs();
    for (IiUpdateTarget* c : walk) {
        // Skips controls removed during the walk, controls inside an update block, and controls
        // with nothing pending. A pending repaint whose spacing has not passed waits for a later
        // tick.
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
        if (c->UpdateActive() || !c->NeedsRepaint()) continue;
        if (FrameSpacingPassed(now, c->LastUpdateUs(), c->UpdateFrameRate())) c->DoInvalidate();
    }
}

// A function-local static, so it is created on first use.
TiUpdateObject& UpdateObject() {
    static TiUpdateObject object;
    return object;
}

// ---- plot data ----

void TiPlotMinMaxPoint::Clear() {
    // With these sentinels, the first value given to AddData becomes both YMax and YMin.
    Empty = true;
    YMax = -1e301;
    YMin = 1e301;
}

void TiPlotMinMaxPoint::AssignDown(const TiPlotMinMaxPoint& s) {
    Empty = s.Empty;
    XPixels = s.XPixels;
    XValue = s.XValue;
    YMax = s.YMax;
    YMin = s.YMin;
    YFirst = s.YFirst;
    YLast = s.YLast;
}

namespace {
constexpr int kMaxLimitElements = 134217727;
}

int TiLimitDataList::Add(double value1, double value2, double value3) {
    if (count_ == Capacity()) Grow();
    list_[count_] = {value1, value2, value3};
    return count_++;
}

// Growth steps are 4 while the capacity is at most 8, 16 while it is at most 64, then a quarter of
// it. Example: 0, 4, 8, 12, 28, 44, 60, 76, 95.
void TiLimitDataList::Grow() {
    const int cap = Capacity();
    const int delta = cap > 64 ? cap / 4 : cap > 8 ? 16 : 4;
    SetCapacity(cap + delta);
}

void TiLimitDataList::SetCapacity(int newCapacity) {
    // The maximum is checked before clamping, so a negative size becomes zero instead of raising.
    // Shrinking below Count drops the entries at the tail. shrink_to_fit lets Clear release the
    // memory.
    if (newCapacity > kMaxLimitElements) throw EiError("Exceed Maximum List Size");
    newCapacity = std::max(newCapacity, 0);
    if (newCapacity == Capacity()) return;
    list_.resize(newCapacity);
    list_.shrink_to_fit();
    count_ = std::min(count_, newCapacity);
}

void TiLimitDataList::Clear() {
    count_ = 0;
    SetCapacity(0);
}

// Copies the entry out. The three getters below call this method, so all of them share its bounds
// check.
void TiLimitDataList::GetLimitData(int index, TiLimitData& data) const {
    if (index < 0 || index >= count_) throw EiError("Index out of Bounds");
    data = list_[index];
}

double TiLimitDataList::GetElementPosition(int index) const {
    TiLimitData d;
    GetLimitData(index, d);
    return d.Value1;
}
double TiLimitDataList::GetElementUpperLimit(int index) const {
    TiLimitData d;
    GetLimitData(index, d);
    return d.Value2;
}
double TiLimitDataList::GetElementLowerLimit(int index) const {
    TiLimitData d;
    GetLimitData(index, d);
    return d.Value3;
}

void TDigitalSequenceData::Clear() {
    StartSet = false;
    StopSet = false;
    TransitionSet = false;
}
