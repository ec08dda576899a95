/*
 * Small helpers for the instrument controls that hold no state. Rectangles come out normalized,
 * with Left <= Right and Top <= Bottom, after any axis swap. The date-time converters split a
 * day-based double into whole days and a rounded time of day, recombine them in 64 bits and clamp
 * the result through Saturate. The paper helpers give the printer's paper in inches and fall back
 * to Letter.
 */
#include "controls/instrument/iGeometry.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "controls/instrument/iTypes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Printers.h"

TPoint XYReversePoint(bool reverse, int x, int y) { return reverse ? TPoint{y, x} : TPoint{x, y}; }

TRect MakeNormalizedRect(int x1, int y1, int x2, int y2) {
    // Corners may come in any order: (10,5,2,8) gives Rect(2,5,10,8).
    return Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

TRect XYReverseRect(bool reverse, int x1, int y1, int x2, int y2) {
    // The swap happens before normalizing, so the result is normalized in the swapped space too.
    return reverse ? MakeNormalizedRect(y1, x1, y2, x2) : MakeNormalizedRect(x1, y1, x2, y2);
}

TDoublePoint MakeDoublePoint(double x, double y) { return {x, y}; }

void SwapIntegers(int& a, int& b) { std::swap(a, b); }

bool ShiftKeyDown() { return (KeyboardShiftState() & ssShift) != 0; }
bool ControlKeyDown() { return (KeyboardShiftState() & ssCtrl) != 0; }

void SetComponentFocus(TWinControl* control) {
    if (control) control->SetFocus();
}

TComponent* GetOwnerForm(TComponent* component) {
    TComponent* outermost = nullptr;
    // The walk starts at the component's owner, not the component itself, so a form passed in
    // yields whatever owns it.
    for (TComponent* c = component ? component->Owner() : nullptr; c; c = c->Owner()) {
        if (dynamic_cast<TForm*>(c)) return c;
        if (dynamic_cast<TWinControl*>(c)) outermost = c;
    }
    return outermost;
}

namespace {
constexpr int64_t kMsPerDay = 86400000;

struct TDecoded {
    int64_t Days;
    int64_t Hour, Min, Sec, MSec;
};

TDecoded Decode(TDateTime value) {
    TDecoded d{};
    // Far outside any date the day count is only a bound: the caller saturates anyway.
    if (!std::isfinite(value) || std::fabs(value) > 1e12) {
        // A bound of 2^40 days exceeds int32 in every unit, so each converter returns its overflow
        // value. NaN gets the positive bound because value < 0 is false for it.
        d.Days = value < 0 ? -(int64_t(1) << 40) : (int64_t(1) << 40);
        return d;
    }
    // Days truncate toward zero; the tiny addend lets a value a rounding error short of a whole
    // day count as that day.
    d.Days = static_cast<int64_t>(std::trunc(value + 1e-15));
    // The time of day comes from the absolute value rounded to whole milliseconds. For example,
    // 1.5 gives 129600000 total, 129600000 % 86400000 = 43200000, which is 12 h 0 min.
    const int64_t total = std::llround(std::fabs(value) * kMsPerDay);
    int64_t ms = total % kMsPerDay;
    d.Hour = ms / 3600000;
    ms %= 3600000;
    d.Min = ms / 60000;
    ms %= 60000;
    d.Sec = ms / 1000;
    d.MSec = ms % 1000;
    return d;
}

// A negative total also gives the overflow value, not zero.
int32_t Saturate(int64_t v, int32_t overflow) {
    if (v < 0 || v > std::numeric_limits<int32_t>::max()) return overflow;
    return static_cast<int32_t>(v);
}
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
}  // namespace

int32_t DateTimeToMilliseconds(TDateTime value) {
    const TDecoded d = Decode(value);
    return Saturate(d.Days * kMsPerDay + d.Hour * 3600000 + d.Min * 60000 + d.Sec * 1000 + d.MSec,
                    kMaxInt);
}

int32_t DateTimeToSeconds(TDateTime value) {
    const TDecoded d = Decode(value);
    return Saturate(d.Days * 86400 + d.Hour * 3600 + d.Min * 60 + d.Sec, kMaxInt);
}

int32_t DateTimeToMinutes(TDateTime value) {
    const TDecoded d = Decode(value);
    // Minutes overflow to 10000 instead of the int32 maximum; for example, -1.0 days gives -1440,
    // which becomes 10000.
    return Saturate(d.Days * 1440 + d.Hour * 60 + d.Min, 10000);
}

int32_t DateTimeToHours(TDateTime value) {
    const TDecoded d = Decode(value);
    return Saturate(d.Days * 24 + d.Hour, kMaxInt);
}

// Dividing by 10 gives centimetres, then by 2.54 gives inches: 25.4 mm gives 1.0.
double MillimetersToInches(double value) { return value / 10 / 2.54; }

void GetPaperSizeInches(int16_t paperSize, double& width, double& height) {
    if (!PaperCodeSizeInches(paperSize, width, height)) {
        width = 8.5;
        height = 11;
    }
}

void GetPrinterPaperSize(double& width, double& height) {
    TPrinter& printer = Printer();
    if (!printer.HasDeviceMode())
        throw EiError("Could not initialize printer DeviceMode Structure");
    GetPaperSizeInches(static_cast<int16_t>(printer.PaperCode()), width, height);
    // The paper code describes portrait, so landscape exchanges the two sides.
    if (printer.Orientation() == poLandscape) std::swap(width, height);
}
