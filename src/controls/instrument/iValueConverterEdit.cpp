/*
 * Keeps one value in ValueEdit and shows it on three pages: interval fields, a date and time
 * picker, and price fields. SetValue fills the pages from a value and switches off any page that
 * cannot show it. The interval, picker, Now and zero handlers compute a value and pass it through
 * Apply, which writes it and refills every page, or restores them on error. Price32Change writes
 * only the value. The constructor wires the named handlers, loads the form and creates the two
 * pickers in code.
 */
#include "controls/instrument/iValueConverterEdit.h"

#include <cmath>
#include <limits>

#include "platform/core/LocalTime.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/GuiThread.h"

namespace {
constexpr double kMsPerDay = 86400000.0;
constexpr double kInt32Max = 2147483647.0;

// True for finite values with magnitude up to 2147483647; -2147483648 is excluded.
bool FitsInt32(double v) { return std::isfinite(v) && std::fabs(v) <= kInt32Max; }

struct TTimeOfDay {
    int Hour = 0, Min = 0, Sec = 0, MSec = 0;
};

// The time of day of a date-time; the fraction of a negative day counts from midnight too.
TTimeOfDay DecodeTimeOfDay(double t) {
    // The absolute fraction is used, so -1.25 gives 06:00. It is rounded to whole milliseconds and
    // clamped to 86399999, so a fraction that rounds up to a full day shows 23:59:59.999 instead
    // of hour 24. For example, 0.75 gives 64800000 ms, which is 18:00:00.000.
    double frac = std::fabs(t - std::trunc(t));
    int64_t ms = std::llround(frac * kMsPerDay);
    if (ms >= static_cast<int64_t>(kMsPerDay)) ms = static_cast<int64_t>(kMsPerDay) - 1;
    TTimeOfDay d;
    d.Hour = static_cast<int>(ms / 3600000);
    d.Min = static_cast<int>(ms / 60000 % 60);
    d.Sec = static_cast<int>(ms / 1000 % 60);
    d.MSec = static_cast<int>(ms % 1000);
    return d;
}

double EncodeTimeOfDay(int hour, int min, int sec, int msec) {
    if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 ||
        msec >= 1000)
        throw EConvertError("Invalid argument to time encode");
    // For example, 12:00:00.000 gives 0.5.
    return (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / kMsPerDay;
}
}  // namespace

// Whole part truncated toward zero, then whole 32nds of the fraction, then whole 256ths of what
// remains. For example, 5.6 gives 5, then 0.6/0.03125 = 19.2 giving 19, then 0.00625/0.00390625 =
// 1.6 giving 1. The result is 5, 19 and 1.
TPrice32 SplitPrice32(double v) {
    TPrice32 p;
    const double whole = std::trunc(v);
    const double frac = v - whole;
    p.Integer = static_cast<int64_t>(whole);
    p.N32 = static_cast<int>(std::trunc(frac / 0.03125));
    p.N256 = static_cast<int>(std::trunc((frac - p.N32 / 32.0) / 0.00390625));
    return p;
}

TiValueConverterEditForm::TiValueConverterEditForm(TComponent* owner) : TiCustomEditorForm(owner) {
    RegisterHandler("TimeChange", &TiValueConverterEditForm::TimeChange);
    RegisterHandler("WeeksChange", &TiValueConverterEditForm::WeeksChange);
    RegisterHandler("Price32Change", &TiValueConverterEditForm::Price32Change);
    RegisterHandler("SetNowButtonClick", &TiValueConverterEditForm::SetNowButtonClick);
    RegisterHandler("iComponentEditorButton1Click",
                    &TiValueConverterEditForm::iComponentEditorButton1Click);
    RegisterEditorControls();
    LoadDescription(":/forms/iValueConverterEdit.form");
    // The lookups work only after LoadDescription has created the named controls.
    auto edit = [this](const char* name) { return FindComponent<TiComponentEditorEdit>(name); };
    ValueEdit = edit("ValueEdit");
    WeeksEdit = edit("WeeksEdit");
    DaysEdit = edit("DaysEdit");
    HoursEdit = edit("HoursEdit");
    MinutesEdit = edit("MinutesEdit");
    SecondsEdit = edit("SecondsEdit");
    MilliSecondsEdit = edit("MilliSecondsEdit");
    PriceIntegerEdit = edit("PriceIntegerEdit");
    Price32ndsEdit = edit("Price32ndsEdit");
    Price256thsEdit = edit("Price256thsEdit");
    PageControl = FindComponent<TiComponentEditorPageControl>("PageControl");
    IntervalTabSheet = FindComponent<TTabSheet>("IntervalTabSheet");
    DateTimeTabSheet = FindComponent<TTabSheet>("DateTimeTabSheet");
    Price32TabSheet = FindComponent<TTabSheet>("Price32TabSheet");
    // The pickers sit 5 pixels right of their labels and 3 above the labels' tops.
    auto picker = [this](const char* label, TDateTimeKind kind) {
        TLabel* l = FindComponent<TLabel>(label);
        auto* p = new TDateTimePicker(this);
        p->SetParent(DateTimeTabSheet);
        p->SetKind(kind);
        p->SetBounds(l->Left() + l->Width() + 5, l->Top() - 3, 137, 21);
        // The pickers are made in code, so their change handler is attached directly rather than
        // registered by name.
        p->OnChange = [this](TObject* s) { DateTimePickerChange(s); };
        return p;
    };
    DatePicker = picker("DateLabel", dtkDate);
    TimePicker = picker("TimeLabel", dtkTime);
    PageControl->SetActivePage(IntervalTabSheet);
}

TiValueConverterEditForm::~TiValueConverterEditForm() = default;

double TiValueConverterEditForm::Value() const { return ValueEdit->AsFloat(); }

void TiValueConverterEditForm::SelectPage(TiValueConverterPageType page) {
    // The page value indexes this array in the order interval, date/time, price, so it must be 0
    // to 2.
    TTabSheet* sheets[] = {IntervalTabSheet, DateTimeTabSheet, Price32TabSheet};
    PageControl->SetActivePage(sheets[page]);
}

void TiValueConverterEditForm::EnablePage(TTabSheet* page, bool enabled) {
    page->SetEnabled(enabled);
    for (TControl* c : page->ControlList()) {
        if (auto* e = dynamic_cast<TiComponentEditorEdit*>(c)) {
            // Editor edits use their own Disable and Enable, and Enable is called only on one that
            // is off. Other controls take SetEnabled directly.
            if (!enabled)
                e->Disable();
            else if (!e->Enabled())
                e->Enable();
        } else {
            c->SetEnabled(enabled);
        }
    }
}

void TiValueConverterEditForm::SetValue(double v) {
    // Above 1e14 only the fraction of v feeds the interval and date pages, so days becomes 0
    // there.
    const double t = v <= 1e14 ? v : v - std::trunc(v);
    ValueEdit->SetAsFloat(v);
    const double days = std::trunc(t);
    // Each page only when its fields can hold the value; the others stay switched off.
    const bool intervalOk = FitsInt32(days);
    const bool dateOk = std::isfinite(t) && days >= TDateTimePicker::MinDate() &&
                        days <= TDateTimePicker::MaxDate();
    const bool priceOk = FitsInt32(std::trunc(v));
    EnablePage(IntervalTabSheet, intervalOk);
    EnablePage(DateTimeTabSheet, dateOk);
    EnablePage(Price32TabSheet, priceOk);
    if (dateOk) {
        DatePicker->SetDateTime(days);
        TimePicker->SetDateTime(t - days);
    }
    if (intervalOk) {
        const int d = static_cast<int>(days);
        DaysEdit->SetAsInteger(d);
        // DaysEdit shows all days, and weeks is their count divided by 7 toward zero. For example,
        // 17 days shows 2 weeks.
        WeeksEdit->SetAsInteger(d / 7);
        const TTimeOfDay tod = DecodeTimeOfDay(t);
        HoursEdit->SetAsInteger(tod.Hour);
        MinutesEdit->SetAsInteger(tod.Min);
        SecondsEdit->SetAsInteger(tod.Sec);
        MilliSecondsEdit->SetAsInteger(tod.MSec);
    }
    if (priceOk) {
        const TPrice32 p = SplitPrice32(v);
        PriceIntegerEdit->SetAsInteger(static_cast<int>(p.Integer));
        Price32ndsEdit->SetAsInteger(p.N32);
        Price256thsEdit->SetAsInteger(p.N256);
    }
}

double TiValueConverterEditForm::TimeOfDayFromEdits() const {
    return EncodeTimeOfDay(HoursEdit->AsInteger(), MinutesEdit->AsInteger(),
                           SecondsEdit->AsInteger(), MilliSecondsEdit->AsInteger());
}

template <class F>
void TiValueConverterEditForm::Apply(F&& compute) {
    double v = 0;
    try {
        v = compute();
    } catch (const std::exception& e) {
        ShowExceptionText(e.what());
        // Refilling from the unchanged ValueEdit puts back whatever the user had typed into the
        // page.
        SetValue(Value());
        return;
    }
    ValueEdit->SetAsFloat(v);
    // Pages are refilled from what ValueEdit gives back, not from v itself.
    SetValue(ValueEdit->AsFloat());
}

void TiValueConverterEditForm::TimeChange(TObject*) {
    Apply([this] { return DaysEdit->AsInteger() + TimeOfDayFromEdits(); });
}

void TiValueConverterEditForm::WeeksChange(TObject*) {
    // DaysEdit is ignored here. For example, 2 weeks at 06:00 gives 14.25, and the refill then
    // shows 14 days.
    Apply([this] { return WeeksEdit->AsInteger() * 7.0 + TimeOfDayFromEdits(); });
}

void TiValueConverterEditForm::Price32Change(TObject*) {
    // Only the value follows; the other pages keep what they show.
    ValueEdit->SetAsFloat(PriceIntegerEdit->AsInteger() + Price32ndsEdit->AsInteger() / 32.0 +
                          Price256thsEdit->AsInteger() / 256.0);
}

void TiValueConverterEditForm::DateTimePickerChange(TObject*) {
    Apply([this] {
        const double time = TimePicker->DateTime();
        // The date picker supplies only whole days and the time picker only its fraction of a day.
        return std::trunc(DatePicker->DateTime()) + (time - std::trunc(time));
    });
}

void TiValueConverterEditForm::SetNowButtonClick(TObject*) {
    Apply([] { return LocalNowDateTime(); });
}

void TiValueConverterEditForm::iComponentEditorButton1Click(TObject*) {
    Apply([] { return 0.0; });
}
