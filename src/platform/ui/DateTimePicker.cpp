/*
 * Shows a toolkit date-time edit as a control whose value is a day count from 30 December 1899,
 * with the time of day as the fraction. ToQt and FromQt convert between that number and the
 * toolkit's date-time. SetDateTime raises syncing_ around its write, so the change signal wired in
 * the constructor reaches OnChange only for the user's edits.
 */
#include "platform/ui/DateTimePicker.h"

#include <QDateTimeEdit>
#include <algorithm>
#include <cmath>

#include "platform/ui/WidgetSupport.h"

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr int64_t kMsPerDay = 86400000;

// Rounds to whole milliseconds, then floors the day so the remainder always counts forward from
// midnight: -1.25 gives ms -108000000, days -1 and rest -21600000, which becomes rest 64800000 and
// days -2, that is 28 December 1899 at 18:00.
QDateTime ToQt(double value) {
    const int64_t ms = static_cast<int64_t>(std::llround(value * kMsPerDay));
    int64_t days = ms / kMsPerDay, rest = ms % kMsPerDay;
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)));
}

// The inverse of ToQt: 28 December 1899 18:00 gives -2 + 0.75 = -1.25.
double FromQt(const QDateTime& dt) {
    return static_cast<double>(kEpoch.daysTo(dt.date())) +
           dt.time().msecsSinceStartOfDay() / static_cast<double>(kMsPerDay);
}
}  // namespace

const TEnumNames& DateTimeKindNames() {
    static const TEnumNames n = {{"dtkDate", dtkDate}, {"dtkTime", dtkTime}};
    return n;
}

const TClassInfo& TDateTimePicker::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TDateTimePicker>("TDateTimePicker")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Enum("Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind, DateTimeKindNames(),
                  dtkDate)
            .Event("OnChange", &TDateTimePicker::OnChange)
            .Build();
    return info;
}
const TClassInfo& TDateTimePicker::ClassInfo() const { return StaticClassInfo(); }

TDateTimePicker::TDateTimePicker(TComponent* owner)
    : TWinControl(owner, new QDateTimeEdit), edit_(static_cast<QDateTimeEdit*>(Widget())) {
    edit_->setMinimumDateTime(ToQt(MinDate()));
    // The added fraction lets the last day be chosen up to just before its midnight, not only at
    // 00:00.
    edit_->setMaximumDateTime(ToQt(MaxDate() + 0.99999));
    edit_->setTimeSpec(Qt::LocalTime);
    SetKind(dtkDate);
    SetBounds(0, 0, 186, 21);
    SetTabStop(true);
    SetColor(clWindow);
    // Connected last, so setting the range, format and size above never reaches OnChange.
    QObject::connect(edit_, &QDateTimeEdit::dateTimeChanged, [this](const QDateTime&) {
        if (!syncing_ && OnChange) OnChange(this);
    });
}

void TDateTimePicker::SetKind(TDateTimeKind k) {
    kind_ = k;
    edit_->setDisplayFormat(k == dtkDate ? "yyyy-MM-dd" : "HH:mm:ss");
}

double TDateTimePicker::DateTime() const { return FromQt(edit_->dateTime()); }

void TDateTimePicker::SetDateTime(double value) {
    // NaN or infinity becomes 0, the epoch day itself.
    if (!std::isfinite(value)) value = 0;
    // The change signal fires inside setDateTime, so the flag must be up for the whole call.
    syncing_ = true;
    edit_->setDateTime(ToQt(std::clamp(value, MinDate(), MaxDate() + 0.99999)));
    syncing_ = false;
}

double TDateTimePicker::MinDate() { return -657434; }  // 1 January 100
double TDateTimePicker::MaxDate() { return 2958465; }  // 31 December 9999
