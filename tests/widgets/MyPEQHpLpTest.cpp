// The cut-filter band table: where it differs from the PEQ band table (15 rows, half-decibel
// gains, single-precision values, its own band colours, a band count that repaints).

#include <gtest/gtest.h>

#include "BandTableFixture.h"
#include "TestWidget.h"
#include "link/Lscales.h"
#include "link/Ltables.h"
#include "widgets/MyPEQHpLp.h"

namespace {

class MyPEQHpLpTest : public BandTableTest<TMyPEQHpLp> {
  protected:
    // Gives the table a size and the edit and bypass background colours, then empties the change
    // log so that only changes made by the test itself are counted from here on.
    void Layout() {
        table->SetBounds(10, 10, 520, 420);
        table->SetEditBackColor(clWhite);
        table->SetBypassBackColor(clSilver);
        changes.clear();
    }
};

// A fresh table already holds its full 15 rows, each at the start values checked here, before any
// layout or edit.
TEST_F(MyPEQHpLpTest, ANewTableHasFifteenRowsAtOneKilohertz) {
    EXPECT_EQ(table->RowCount(), 15);
    EXPECT_EQ(table->GetChannelNumber(), 15);
    // The expected number-label colour of each row, in row order, one entry for each of the 15
    // rows.
    const TColor colours[] = {0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00,
                              0xFF0000, 0xF0CAA6, 0x800080, 0x808000, 0x000080,
                              0xF0FBFF, 0x008080, 0x808080, 0xC0C0C0, 0x000000};
    for (int row = 0; row < 15; ++row) {
        EXPECT_EQ(table->FreqEdit(row)->Text(), "1.00KHz");
        EXPECT_EQ(table->NumberLabel(row)->Font()->Color(), colours[row]) << row;
        EXPECT_EQ(table->TypeList(row)->Items()->Count(), 5);
        EXPECT_EQ(table->GetTypeValue(row), 0);
    }
}

// Typed gains are kept in half-decibel positions, truncated toward zero and limited to ±24
// positions. For example "3.9" is 7.8 half decibels, becomes position 7 and reads back "3.5dB".
// "12.7" stops at 24, or "12dB". A trailing "dB" is accepted, so "-1dB" gives -2.
TEST_F(MyPEQHpLpTest, TypedGainsKeepHalfDecibels) {
    Layout();
    struct Case {
        const char* typed;
        int position;
        const char* text;
    };
    // Each case gives the typed text, the slider position it must produce and the text the edit
    // must show afterwards.
    const Case kCases[] = {
        {"0.4", 0, "0dB"},      {"0.5", 1, "0.5dB"},  {"-0.4", 0, "0dB"},   {"12.7", 24, "12dB"},
        {"-13", -24, "-12dB"},  {"3.4", 6, "3dB"},    {"3.5", 7, "3.5dB"},  {"3.9", 7, "3.5dB"},
        {"-3.7", -7, "-3.5dB"}, {"3.99", 7, "3.5dB"}, {"-1dB", -2, "-1dB"},
    };
    TEdit* edit = table->GainEdit(2);
    // Every case is committed once by Enter and once by leaving the edit. After Enter the edit is
    // still left so the next case starts from unfocused input.
    for (bool byEnter : {true, false}) {
        for (const Case& c : kCases) {
            // Starting each case from 6 dB (position 12), a value none of the cases produces,
            // makes every commit a real change, so exactly one change is expected.
            table->SetGainValue(2, 6.0f);
            changes.clear();
            Type(edit, c.typed);
            byEnter ? Enter(edit) : Leave();
            EXPECT_EQ(table->GainPosition(2), c.position) << c.typed;
            EXPECT_EQ(edit->Text(), c.text) << c.typed;
            ASSERT_EQ(changes.size(), 1u);
            // The owner is sent the position times 0.5, for example 7 becomes 3.5 dB.
            EXPECT_EQ(sentGain.back(), c.position * 0.5) << c.typed;
            if (byEnter) Leave();
        }
        // Malformed text is rejected: the -6.5 dB set just before (position -13) stays and the
        // edit shows it again.
        for (const char* bad : {"5.", "--1", "+3", "1-2", "-"}) {
            table->SetGainValue(2, -6.5f);
            Type(edit, bad);
            byEnter ? Enter(edit) : Leave();
            EXPECT_EQ(table->GainPosition(2), -13) << bad;
            EXPECT_EQ(edit->Text(), "-6.5dB") << bad;
            if (byEnter) Leave();
        }
    }
}

// Values given through SetEqParamValue appear as given, but read back through the stored
// positions. The gain 0.3 shows as "0.3dB" while GetGainValue returns 0.0. The 20.0f here is a Q
// step, shown as that step's text "1.26".
TEST_F(MyPEQHpLpTest, SingleValuesShowAsGivenAndReadBackInSinglePrecision) {
    table->SetEqParamValue(4, FreqStepToValue(134), 20.0f, 0.3f, 3, true);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(table->GainPosition(4), 0);  // 0.6 half decibels, truncated
    EXPECT_EQ(table->GainEdit(4)->Text(), "0.3dB");
    EXPECT_EQ(table->GetGainValue(4), 0.0);
    EXPECT_EQ(table->FreqEdit(4)->Text(), "435.3Hz");
    EXPECT_EQ(FreqToStep(table->GetFreqValue(4)), 134);
    EXPECT_EQ(table->QEdit(4)->Text(), "1.26");
    // The Q getter returns the float-rounded table value widened to double, so exact equality
    // holds only against static_cast<double>(1.26f), not 1.26.
    EXPECT_EQ(table->GetQValue(4), static_cast<double>(1.26f));
    EXPECT_EQ(table->GetTypeValue(4), 3);
    EXPECT_TRUE(table->GetBypassValue(4));
    // A gain on a half-decibel step reads back exactly: -7.5 dB is position -15.
    table->SetGainValue(4, -7.5f);
    EXPECT_EQ(table->GainPosition(4), -15);
    EXPECT_EQ(table->GetGainValue(4), -7.5);
    EXPECT_EQ(table->GainEdit(4)->Text(), "-7.5dB");
    // Every Q step from kQStepMin to kQStepMax must read back as its QTable entry in single
    // precision.
    for (int s = kQStepMin; s <= kQStepMax; ++s) {
        table->SetQValue(4, static_cast<float>(s));
        ASSERT_EQ(table->GetQValue(4), static_cast<double>(static_cast<float>(QTable[s])));
    }
}

TEST_F(MyPEQHpLpTest, TypedQsAreLimitedToTheTable) {
    Layout();
    // Typed Q text is clamped to the slider range. "200" lands on position 100, "0.0" on 0, and
    // "1.28" lands on step 20.
    for (const auto& [typed, position] :
         std::vector<std::pair<const char*, int>>{{"200", 100}, {"0.0", 0}, {"1.28", 20}}) {
        Type(table->QEdit(0), typed);
        Enter(table->QEdit(0));
        EXPECT_EQ(table->QPosition(0), position) << typed;
        Leave();
    }
}

// SetChannelNumber clamps to 1..15 and shows only the first N rows. It changes the layout but
// reports no change, so the change log stays empty.
TEST_F(MyPEQHpLpTest, TheBandCountStopsAtFifteenAndRepaintsWithoutTellingTheOwner) {
    Layout();
    table->SetChannelNumber(20);
    EXPECT_EQ(table->GetChannelNumber(), 15);
    table->SetChannelNumber(4);
    EXPECT_EQ(table->GetChannelNumber(), 4);
    EXPECT_TRUE(table->FreqEdit(3)->Visible());
    EXPECT_FALSE(table->FreqEdit(4)->Visible());
    table->SetChannelNumber(9);
    EXPECT_TRUE(table->FreqEdit(8)->Visible());
    EXPECT_FALSE(table->FreqEdit(9)->Visible());
    table->SetChannelNumber(0);
    EXPECT_EQ(table->GetChannelNumber(), 1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(MyPEQHpLpTest, EachBandKeepsItsOwnBypassFlag) {
    Layout();
    // Band 2 is bypassed before the click so the test can show that clicking band 5 leaves other
    // bands' flags alone.
    table->SetBypassValue(2, true);
    changes.clear();
    // A left click inside band 5's bypass button toggles only that band, makes it the current row
    // and reports one change.
    QTest::mouseClick(TestWidget(table->BypassButton(5)), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, 10));
    EXPECT_TRUE(table->GetBypassValue(5));
    EXPECT_TRUE(table->GetBypassValue(2));
    EXPECT_FALSE(table->GetBypassValue(3));
    EXPECT_EQ(table->GetNowIndex(), 5);
    EXPECT_EQ(changes.size(), 1u);
    // A bypassed band's button takes kBypassedColor, while an active one keeps the bypass
    // background set in Layout.
    EXPECT_EQ(table->BypassButton(2)->Color(), TMyPEQTable::kBypassedColor);
    EXPECT_EQ(table->BypassButton(3)->Color(), clSilver);
}

TEST_F(MyPEQHpLpTest, AStoredTableDeclaresFifteenBands) {
    // A stored description is read into a form. Its ChannelNumber of 6 overrides the property
    // default of 15, so row 6 is hidden.
    form->ReadDescriptionText(
        "object fmProbe: TForm\n"
        "  object peqCut: TMyPEQHpLp\n"
        "    Width = 520\n    Height = 260\n    ChannelNumber = 6\n    TitleVisable = True\n"
        "    LabelColor = clNavy\n    EditBackColor = clWhite\n    BypassBackColor = clSilver\n"
        "  end\n"
        "end\n",
        "Fprobe.form");
    auto* t = form->FindComponent<TMyPEQHpLp>("peqCut");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetChannelNumber(), 6);
    EXPECT_FALSE(t->FreqEdit(6)->Visible());
    const TPropInfo* prop = t->ClassInfo().Find("ChannelNumber");
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->Default, 15);
    // The title and label colour properties in the description reach the title labels.
    EXPECT_TRUE(t->TitleLabel(1)->Visible());
    EXPECT_EQ(t->TitleLabel(1)->Font()->Color(), clNavy);
    t->SetEqParamValue(1, FreqStepToValue(90), 28, -4.5f, 3, false);
    t->SetBypassValue(2, true);
    // A do-nothing OnChange handler is installed so the setters after it run with an owner handler
    // present, and setting band 2 bypassed a second time must keep its bypassed colour.
    t->OnChange = [](TObject*) {};
    t->SetNowIndex(1);
    t->SetBypassValue(2, true);
    EXPECT_EQ(t->BypassButton(2)->Color(), TMyPEQTable::kBypassedColor);
    SaveShot(Shot(t), "cut_table");
}

}  // namespace
