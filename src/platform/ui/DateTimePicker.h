#pragma once
// A date or time entry field holding a date-time number (days since 30 December 1899, the time
// of day as the fraction).

#include "platform/ui/Controls.h"

class QDateTimeEdit;

enum TDateTimeKind { dtkDate, dtkTime };

class TDateTimePicker : public TWinControl {
  public:
    explicit TDateTimePicker(TComponent* owner = nullptr);

    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind k);
    // Set from code without OnChange. Values outside MinDate..MaxDate are clamped.
    double DateTime() const;
    void SetDateTime(double value);
    // The range the field can show: 1 January 100 to 31 December 9999.
    static double MinDate();
    static double MaxDate();

    // After the user changed the value.
    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    bool GreysWhenDisabled() const override { return true; }

  private:
    QDateTimeEdit* edit_;
    TDateTimeKind kind_ = dtkDate;
    bool syncing_ = false;
};

const TEnumNames& DateTimeKindNames();
