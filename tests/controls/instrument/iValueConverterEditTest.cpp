// The value converter window: the figures on each page, its handlers, the pages that switch off
// for values they cannot hold, and the picker that opens it.

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <memory>

#include "controls/instrument/iValueConverterEdit.h"
#include "platform/ui/DateTimePicker.h"
#include "platform/ui/Dialogs.h"

namespace {

class ValueConverter : public ::testing::Test {
  protected:
    // Each test gets a new window, so no value or page state carries over.
    void SetUp() override { form = std::make_unique<TiValueConverterEditForm>(); }
    // Holds the integer shown by each Interval and Price edit, in the order that Fields reads
    // them.
    struct Shown {
        int Weeks, Days, Hours, Minutes, Seconds, MSec, PriceInt, P32, P256;
    };
    Shown Fields() const {
        return {form->WeeksEdit->AsInteger(),        form->DaysEdit->AsInteger(),
                form->HoursEdit->AsInteger(),        form->MinutesEdit->AsInteger(),
                form->SecondsEdit->AsInteger(),      form->MilliSecondsEdit->AsInteger(),
                form->PriceIntegerEdit->AsInteger(), form->Price32ndsEdit->AsInteger(),
                form->Price256thsEdit->AsInteger()};
    }
    std::unique_ptr<TiValueConverterEditForm> form;
};

TEST_F(ValueConverter, IsBuiltFromItsDescription) {
    EXPECT_EQ(form->Caption(), "Value Converter");
    EXPECT_EQ(form->ClientWidth(), 269);
    EXPECT_EQ(form->ClientHeight(), 264);
    ASSERT_EQ(form->PageControl->PageCount(), 3);
    EXPECT_EQ(form->PageControl->Pages(0)->Caption(), "Interval");
    EXPECT_EQ(form->PageControl->Pages(1)->Caption(), "Date/Time");
    EXPECT_EQ(form->PageControl->Pages(2)->Caption(), "Price 32nds");
    EXPECT_EQ(form->DatePicker->Width(), 137);
    EXPECT_EQ(form->DatePicker->Kind(), dtkDate);
    EXPECT_EQ(form->TimePicker->Kind(), dtkTime);
}

// For 10.515625 the window shows 1 week and 10 days in total, since Days is not a remainder;
// 0.515625 × 24 = 12.375 h gives 12 h 22 min 30 s; and 10 + 16/32 + 4/256 gives the price fields.
TEST_F(ValueConverter, ShowsAValueOnEveryPage) {
    struct Case {
        double Value;
        Shown Expect;
    } cases[] = {
        {1.5, {0, 1, 12, 0, 0, 0, 1, 16, 0}},
        {10.515625, {1, 10, 12, 22, 30, 0, 10, 16, 4}},
        {15.2578125, {2, 15, 6, 11, 15, 0, 15, 8, 2}},
        {0.0000115740740740741, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {-1.25, {0, -1, 6, 0, 0, 0, -1, -8, 0}},
    };
    for (const auto& c : cases) {
        form->SetValue(c.Value);
        const Shown s = Fields();
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(s.Weeks, c.Expect.Weeks);
        EXPECT_EQ(s.Days, c.Expect.Days);
        EXPECT_EQ(s.Hours, c.Expect.Hours);
        EXPECT_EQ(s.Minutes, c.Expect.Minutes);
        EXPECT_EQ(s.Seconds, c.Expect.Seconds);
        EXPECT_EQ(s.MSec, c.Expect.MSec);
        EXPECT_EQ(s.PriceInt, c.Expect.PriceInt);
        EXPECT_EQ(s.P32, c.Expect.P32);
        EXPECT_EQ(s.P256, c.Expect.P256);
        EXPECT_DOUBLE_EQ(form->Value(), c.Value);
    }
    // The date picker takes the whole part 1 and the time picker the fraction 0.5.
    form->SetValue(1.5);
    EXPECT_DOUBLE_EQ(form->DatePicker->DateTime(), 1);
    EXPECT_DOUBLE_EQ(form->TimePicker->DateTime(), 0.5);
}

TEST_F(ValueConverter, WeeksAndTheTimeOfDayMakeTheValue) {
    form->SetValue(0);
    // SetAsString fires no handler, so the hours only count once the weeks edit fires: 2 × 7 +
    // 6/24 = 14.25, and Days is refilled with 14.
    form->HoursEdit->SetAsString("6");
    form->WeeksEdit->SetStringWithEvent("2");
    EXPECT_DOUBLE_EQ(form->Value(), 14.25);
    EXPECT_EQ(form->DaysEdit->AsInteger(), 14);
    // Editing Days rebuilds the value and refills Weeks, since 3 days make 0 whole weeks.
    form->DaysEdit->SetStringWithEvent("3");
    EXPECT_DOUBLE_EQ(form->Value(), 3.25);
    EXPECT_EQ(form->WeeksEdit->AsInteger(), 0);
}

TEST_F(ValueConverter, PriceFieldsChangeOnlyTheValue) {
    form->SetValue(1.5);
    form->PriceIntegerEdit->SetAsString("3");
    form->Price32ndsEdit->SetAsString("8");
    form->Price256thsEdit->SetStringWithEvent("2");
    // 3 + 8/32 + 2/256 = 3.2578125, while the interval edits keep showing the old 1.5.
    EXPECT_DOUBLE_EQ(form->Value(), 3.2578125);
    EXPECT_EQ(form->DaysEdit->AsInteger(), 1);
    EXPECT_EQ(form->HoursEdit->AsInteger(), 12);
}

TEST_F(ValueConverter, AnHourOutOfRangeIsRefusedAndTheValueStays) {
    // The scripted dialogs take any message box shown while the scope lives and record its text
    // instead of showing it.
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    form->SetValue(2.5);
    form->HoursEdit->SetStringWithEvent("24");
    EXPECT_DOUBLE_EQ(form->Value(), 2.5);
    // The rejected 24 is replaced by the hour of the stored 2.5, which is 12.
    EXPECT_EQ(form->HoursEdit->AsInteger(), 12);
    ASSERT_EQ(dialogs.Calls.size(), 1u);
    EXPECT_EQ(dialogs.Calls[0].Text, "Invalid argument to time encode");
}

TEST_F(ValueConverter, SetAllToZeroAndNow) {
    form->SetValue(7.75);
    form->iComponentEditorButton1Click(nullptr);
    EXPECT_EQ(form->Value(), 0);
    EXPECT_EQ(form->HoursEdit->AsInteger(), 0);
    form->SetNowButtonClick(nullptr);
    // Some day after 1 January 2020 (43831).
    EXPECT_GT(form->Value(), 43831);
}

// Each case lists which pages stay enabled for that value, and the value itself must never be
// altered by a page switching off.
TEST_F(ValueConverter, PagesThatCannotHoldTheValueSwitchOff) {
    struct Case {
        double Value;
        bool Interval, Date, Price;
    } cases[] = {
        {45000.5, true, true, true}, {5e6, true, false, true},        {5e9, false, false, false},
        {1e14, false, false, false}, {1e15 + 0.5, true, true, false}, {-7e5, true, false, true},
        {1.5, true, true, true},
    };
    for (const auto& c : cases) {
        form->SetValue(c.Value);
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(form->IntervalTabSheet->Enabled(), c.Interval);
        EXPECT_EQ(form->DaysEdit->Enabled(), c.Interval);
        EXPECT_EQ(form->DateTimeTabSheet->Enabled(), c.Date);
        EXPECT_EQ(form->DatePicker->Enabled(), c.Date);
        EXPECT_EQ(form->Price32TabSheet->Enabled(), c.Price);
        EXPECT_EQ(form->PriceIntegerEdit->Enabled(), c.Price);
        EXPECT_DOUBLE_EQ(form->Value(), c.Value);
    }
    form->SetValue(1e15 + 0.5);
    EXPECT_EQ(form->HoursEdit->AsInteger(), 12);  // the fraction alone
    // The price page is off for this value, so its integer edit is left empty.
    EXPECT_EQ(form->PriceIntegerEdit->Text(), "");
}

TEST(ValueConverterPicker, TakesTheWindowsValueOnOkIntoItsEdit) {
    auto owner = std::make_unique<TiCustomEditorForm>();
    auto* edit = new TiComponentEditorEdit(owner.get());
    edit->SetParent(owner.get());
    // The picker is tied to the edit, with the Price 32nds page named as the page to open on.
    auto* picker = new TiComponentEditorValueConverterPicker(owner.get());
    picker->SetParent(owner.get());
    picker->SetAssociate(edit);
    picker->DefaultPage = ivcptPrice32nd;
    edit->SetAsFloat(1.5);
    int updates = 0, changes = 0;
    edit->OnUpdate = [&](TObject*) { ++updates; };
    picker->OnChange = [&](TObject*) { ++changes; };
    TForm* seen = nullptr;
    picker->TranslationMethod = [&](TForm* f) { seen = f; };
    // This static hook stands in for the modal run, so the test can check the window's page and
    // starting value and then choose what to return.
    TiComponentEditorValueConverterPicker::ShowModalRunner = [&](TForm* f) {
        auto* vc = static_cast<TiValueConverterEditForm*>(f);
        EXPECT_EQ(vc->PageControl->ActivePage(), vc->Price32TabSheet);
        EXPECT_DOUBLE_EQ(vc->Value(), 1.5);
        vc->ValueEdit->SetAsFloat(2.75);
        return mrOk;
    };
    // After OK, the window's 2.75 reaches the edit, goes into the picker's DateTime, and fires
    // OnUpdate and OnChange once each.
    picker->Click();
    EXPECT_NE(seen, nullptr);
    EXPECT_DOUBLE_EQ(edit->AsFloat(), 2.75);
    EXPECT_DOUBLE_EQ(picker->DateTime, 2.75);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(changes, 1);
    // A Cancel result leaves the change count where it was.
    TiComponentEditorValueConverterPicker::ShowModalRunner = [](TForm*) { return mrCancel; };
    picker->Click();
    EXPECT_EQ(changes, 1);
    // Resets the static hook so that later tests do not inherit it.
    TiComponentEditorValueConverterPicker::ShowModalRunner = nullptr;
}

// A look at the window, left in $RV350_SHOT_DIR when it is set.
TEST_F(ValueConverter, PictureOfEachPage) {
    const char* dir = std::getenv("RV350_SHOT_DIR");
    form->SetValue(10.515625);
    form->Show();
    // Waits for the window to be exposed so the grabs contain painted content.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    const char* names[] = {"interval", "datetime", "price"};
    for (int i = 0; i < 3; ++i) {
        // Page indices 0 to 2 match the file names in the array, in that order.
        form->SelectPage(static_cast<TiValueConverterPageType>(i));
        const QImage img = form->Window()->grab().toImage();
        EXPECT_EQ(img.width(), 269);
        if (dir) img.save(QString(dir) + "/value_converter_" + names[i] + ".png");
    }
}

}  // namespace
