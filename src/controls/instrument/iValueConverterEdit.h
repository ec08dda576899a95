#pragma once
// The value converter: one floating-point value entered as an interval (weeks, days, hours,
// minutes, seconds, milliseconds), as a calendar date and time, or as a price in 32nds and
// 256ths. The value is a day count (whole days plus the fraction of a day) or a plain price.
// A page whose fields cannot hold the value (beyond 32 bits, or beyond the calendar) is
// switched off until a value it can show arrives.

#include "controls/instrument/iEditorBasicComponents.h"

class TDateTimePicker;
class TLabel;

class TiValueConverterEditForm : public TiCustomEditorForm {
  public:
    explicit TiValueConverterEditForm(TComponent* owner = nullptr);
    ~TiValueConverterEditForm() override;

    double Value() const;
    // Fills every page from the value, from code (no handler runs).
    void SetValue(double v);
    void SelectPage(TiValueConverterPageType page);

    void TimeChange(TObject* Sender);
    void WeeksChange(TObject* Sender);
    void Price32Change(TObject* Sender);
    void DateTimePickerChange(TObject* Sender);
    void SetNowButtonClick(TObject* Sender);
    void iComponentEditorButton1Click(TObject* Sender);

    TiComponentEditorEdit *ValueEdit = nullptr, *WeeksEdit = nullptr, *DaysEdit = nullptr,
                          *HoursEdit = nullptr, *MinutesEdit = nullptr, *SecondsEdit = nullptr,
                          *MilliSecondsEdit = nullptr, *PriceIntegerEdit = nullptr,
                          *Price32ndsEdit = nullptr, *Price256thsEdit = nullptr;
    TiComponentEditorPageControl* PageControl = nullptr;
    TTabSheet *IntervalTabSheet = nullptr, *DateTimeTabSheet = nullptr, *Price32TabSheet = nullptr;
    TDateTimePicker* DatePicker = nullptr;
    TDateTimePicker* TimePicker = nullptr;

  private:
    // The time of day from the four interval edits; raises on a component out of range.
    double TimeOfDayFromEdits() const;
    // Runs a handler's new value through the refresh; a value that cannot be made shows its
    // error and leaves every page as it was.
    template <class F>
    void Apply(F&& compute);
    void EnablePage(TTabSheet* page, bool enabled);
};

// The price fields of a value: the whole part, the 32nds and the 256ths of the rest.
struct TPrice32 {
    int64_t Integer = 0;
    int N32 = 0;
    int N256 = 0;
};
TPrice32 SplitPrice32(double v);
