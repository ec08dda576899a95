#pragma once
// One shared timer that tells every registered control when to switch its blinking state, and
// the readers that consume and drop values older window descriptions stored.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Timer.h"
#include "platform/ui/Controls.h"

constexpr uint32_t CM_BLINKQUERY = 0xB3E8;  // a control answers 1 while it blinks
constexpr uint32_t CM_BLINKSTATE = 0xB3E9;  // WParam: the new TBlinkState

enum TBlinkState : uint8_t { bsOn, bsOff };

class TRzBlinkingControlsList {
  public:
    TRzBlinkingControlsList();
    ~TRzBlinkingControlsList();
    TRzBlinkingControlsList(const TRzBlinkingControlsList&) = delete;
    TRzBlinkingControlsList& operator=(const TRzBlinkingControlsList&) = delete;

    void Add(TControl* control);
    // A control that is not registered is ignored.
    void Remove(TControl* control);
    int Count() const { return static_cast<int>(controls_.size()); }
    TBlinkState BlinkState() const { return blinkState_; }
    TTimer* Timer() const { return timer_.get(); }
    void TimerFired();

    uint16_t IntervalOff = 500;
    uint16_t IntervalOn = 500;

  private:
    TBlinkState blinkState_ = bsOff;
    std::vector<TControl*> controls_;
    std::unique_ptr<TTimer> timer_;
};

// The shared instance (created by the first registration), and its release once empty.
TRzBlinkingControlsList* BlinkingControls();
void RegisterBlinkingControl(TControl* control);
void UnregisterBlinkingControl(TControl* control);
void FreeBlinkingControlsIfEmpty();

// Readers of values older descriptions stored; each takes a value and drops it.
struct TRzOldPropReader {
    static void ReadOldBooleanProp(bool) {}
    static void ReadOldEnumProp(const std::string&) {}
    static void ReadOldIdentProp(const std::string&) {}
    static void ReadOldIntegerProp(int64_t) {}
    static void ReadOldSetProp(int64_t) {}
    static void ReadOldStringProp(const std::string&) {}
    static void WriteOldProp() {}
};
