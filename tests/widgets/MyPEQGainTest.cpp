// The PEQ band table: typed entry, the values it hands its owner, the current row's highlight,
// bypass colours, layout and band count, and the table as a window description places it.

#include <gtest/gtest.h>

#include <cmath>

#include "BandTableFixture.h"
#include "TestWidget.h"
#include "link/Ldefine.h"
#include "link/Lscales.h"
#include "link/Ltables.h"
#include "widgets/MyPEQGain.h"

namespace {

// The fixture base supplies the table under test, the form, the list of senders of each reported
// change and the sent frequency, Q and gain lists that record what the owner read at each change.
class MyPEQGainTest : public BandTableTest<TMyPEQGain> {
  protected:
    // The first input table of the main window: 520 x 530, 20 bands.
    void MainWindowLayout() {
        // At 520 x 530 with 20 bands each row is (530 - 15 - 16) / 20 = 24 pixels high, which the
        // layout tests below take as given.
        table->SetBounds(10, 10, 520, 530);
        table->SetChannelNumber(20);
        table->SetEditBackColor(clWhite);
        table->SetBypassBackColor(clSilver);
        // Setting the band count reports a change, so the list is emptied to let each test count
        // only the changes its own steps cause.
        changes.clear();
    }
    // How many pixels of an edit show exactly this colour.
    int PixelsOf(TEdit* edit, TColor colour) {
        // Counts exact colour matches only, so the highlight tests ask for more than five green
        // pixels rather than for a share of the edit.
        const QImage img = TestWidget(edit)->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += PixelOf(img, x, y) == colour;
        return n;
    }
};

// One entry case: the text the user types, the row position it must leave behind, and the text the
// edit must show afterwards, which may differ from what was typed.
struct TypedCase {
    const char* typed;
    int position;      // what the row holds afterwards
    const char* text;  // what the edit shows
};

TEST_F(MyPEQGainTest, TypedFrequenciesLandOnTheirStepsOrRestoreThePreviousText) {
    MainWindowLayout();
    // Entries snap to the step grid and are clamped: "440" lands on position -36 (435.3Hz),
    // "30000" clamps to the 20000 step (130), and "5" or "0.01K" clamps to the lowest step (-170,
    // 19.7Hz).
    const TypedCase kCases[] = {
        {"1k", 0, "1.00KHz"},       {"1000", 0, "1.00KHz"},     {"1000hz", 0, "1.00KHz"},
        {"1.00KHz", 0, "1.00KHz"},  {"440", -36, "435.3Hz"},    {"2.5k", 40, "2.52KHz"},
        {"20000", 130, "20.16KHz"}, {"30000", 130, "20.16KHz"}, {"5", -170, "19.7Hz"},
        {"0.01K", -170, "19.7Hz"},  {"977.2", -1, "977.2Hz"},
    };
    // Zero, empty, a bare dot, two dots, trailing letters and a sign are all rejected, and the
    // previous text comes back.
    const char* kInvalid[] = {"0", "00", "0.0", ".", "", "1.2.3", "12a", "-440", "k"};
    TEdit* edit = table->FreqEdit(4);
    // Each case runs twice, once committed by Enter and once by leaving the edit, because both
    // paths must give the same position, text and single change.
    for (bool byEnter : {true, false}) {
        for (const TypedCase& c : kCases) {
            // Every case starts from the same step, so a case that failed to take effect would be
            // seen as a wrong position.
            table->SetFreqValue(4, FreqStepToValue(100));
            changes.clear();
            Type(edit, c.typed);
            byEnter ? Enter(edit) : Leave();
            EXPECT_EQ(table->FrequencyPosition(4), c.position) << c.typed;
            EXPECT_EQ(edit->Text(), c.text) << c.typed;
            ASSERT_EQ(changes.size(), 1u) << c.typed;
            EXPECT_EQ(changes[0], table);
            EXPECT_EQ(table->GetNowIndex(), 4);
            // The owner turns what it reads into the step it sends.
            EXPECT_EQ(FreqToStep(sentFreq.back()), c.position + kFreqStepOneKHz) << c.typed;
            // After Enter the edit still has focus. Leaving here ends the entry before the next
            // case clears the change list, so the second report that Leave makes is not counted.
            if (byEnter) Leave();
        }
        for (const char* bad : kInvalid) {
            // Step 134 is position -36, the same 435.3Hz that "440" lands on, so a rejected entry
            // must restore exactly this text.
            table->SetFreqValue(4, FreqStepToValue(134));
            changes.clear();
            Type(edit, bad);
            byEnter ? Enter(edit) : Leave();
            EXPECT_EQ(table->FrequencyPosition(4), -36) << bad;
            EXPECT_EQ(edit->Text(), "435.3Hz") << bad;
            // "435.3Hz" has seven characters, so a caret at 7 means the restored text is selected
            // from its end.
            EXPECT_EQ(edit->SelStart(), 7) << bad;  // the caret at the end
            EXPECT_EQ(changes.size(), 1u) << bad;   // the row still becomes current
            if (byEnter) Leave();
        }
    }
}

// Enter reports the entry and makes row 6 current. Leaving then reports it again, and since row 6
// is already current, the previous index becomes 6 as well.
TEST_F(MyPEQGainTest, EnterAndThenLeavingTheEditReportTheEntryTwice) {
    MainWindowLayout();
    table->SetNowIndex(2);
    Type(table->QEdit(6), "2");
    Enter(table->QEdit(6));
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(table->GetNowIndex(), 6);
    EXPECT_EQ(table->GetPrevIndex(), 2);
    Leave();
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(table->GetPrevIndex(), 6);
    // The owner reads the Q table entry for the typed 2, which is exactly 2.0.
    EXPECT_EQ(sentQ.back(), 2.0);
}

TEST_F(MyPEQGainTest, TypedQsAreLimitedAndShownFromTheTable) {
    MainWindowLayout();
    // Qs snap to table entries and show the entry, not the typed text: "1.28" lands on step 20
    // (1.26), while "1.3" reaches step 21 (1.30). Above 128 the step is held at 100, and anything
    // at or below 0.40 is held at step 0.
    const TypedCase kCases[] = {
        {"200", 100, "128.00"}, {"0.1", 0, "0.40"},  {"1.28", 20, "1.26"}, {"0.0", 0, "0.40"},
        {"00", 0, "0.40"},      {"1.3", 21, "1.30"}, {"1", 16, "1.00"},    {"128", 100, "128.00"},
    };
    TEdit* edit = table->QEdit(1);
    for (bool byEnter : {true, false}) {
        for (const TypedCase& c : kCases) {
            // SetQValue takes a step index, not a Q value.
            table->SetQValue(1, 50);
            changes.clear();
            Type(edit, c.typed);
            byEnter ? Enter(edit) : Leave();
            EXPECT_EQ(table->QPosition(1), c.position) << c.typed;
            EXPECT_EQ(edit->Text(), c.text) << c.typed;
            ASSERT_EQ(changes.size(), 1u);
            // The owner receives the table entry at the stored step, never the raw typed number.
            EXPECT_EQ(sentQ.back(), QTable[static_cast<size_t>(c.position)]) << c.typed;
            if (byEnter) Leave();
        }
        for (const char* bad : {"0", "", ".", "1..2", "q"}) {
            // Step 20 shows "1.26", four characters, hence the caret at 4 below.
            table->SetQValue(1, 20);
            Type(edit, bad);
            byEnter ? Enter(edit) : Leave();
            EXPECT_EQ(table->QPosition(1), 20) << bad;
            EXPECT_EQ(edit->Text(), "1.26") << bad;
            EXPECT_EQ(edit->SelStart(), 4) << bad;
            if (byEnter) Leave();
        }
    }
}

TEST_F(MyPEQGainTest, TypedGainsKeepOneDecimalAndTwelveDecibelsEachWay) {
    MainWindowLayout();
    // Gains are held in whole tenths, truncated toward zero, so "3.45" gives 34 and "-0.35" gives
    // -3. They are clamped to plus or minus 120 tenths, so "12.9" and "-20" stop at 12 dB. Whole
    // values show without a decimal, as in "3dB".
    const TypedCase kCases[] = {
        {"3.45", 34, "3.4dB"},   {"-20", -120, "-12dB"}, {"3dB", 30, "3dB"},
        {"-3.5", -35, "-3.5dB"}, {"0", 0, "0dB"},        {"12", 120, "12dB"},
        {"-0.35", -3, "-0.3dB"}, {".5", 5, "0.5dB"},     {"-.5db", -5, "-0.5dB"},
        {"12.9", 120, "12dB"},
    };
    // A trailing dot, a plus sign, a doubled or inner minus, a bare sign or dot and trailing
    // letters are all rejected.
    const char* kInvalid[] = {"5.", "--1", "+3", "1-2", "-", ".", "", "1.2.3", "3x"};
    TEdit* edit = table->GainEdit(0);
    for (bool byEnter : {true, false}) {
        for (const TypedCase& c : kCases) {
            table->SetGainValue(0, 7.5);
            changes.clear();
            Type(edit, c.typed);
            byEnter ? Enter(edit) : Leave();
            EXPECT_EQ(table->GainPosition(0), c.position) << c.typed;
            EXPECT_EQ(edit->Text(), c.text) << c.typed;
            ASSERT_EQ(changes.size(), 1u);
            // Position 0 is 0 dB, so the owner's step is the position plus kGainStepZero.
            EXPECT_EQ(GainToStep(sentGain.back()), c.position + kGainStepZero) << c.typed;
            if (byEnter) Leave();
        }
        for (const char* bad : kInvalid) {
            // -3.5 dB is position -35, and "-3.5dB" has six characters, hence the caret at 6.
            table->SetGainValue(0, -3.5);
            Type(edit, bad);
            byEnter ? Enter(edit) : Leave();
            EXPECT_EQ(table->GainPosition(0), -35) << bad;
            EXPECT_EQ(edit->Text(), "-3.5dB") << bad;
            EXPECT_EQ(edit->SelStart(), 6) << bad;
            if (byEnter) Leave();
        }
    }
}

TEST_F(MyPEQGainTest, EditsTakeSevenTypedCharactersButShowLongerTextsOfTheirOwn) {
    MainWindowLayout();
    // Typing stops after seven characters, two short of what was typed.
    Type(table->FreqEdit(0), "123456789");
    EXPECT_EQ(table->FreqEdit(0)->Text(), "1234567");
    // Step 300 is the top step, 20.16KHz at position 130. That is eight characters, longer than
    // anything a user could type, yet the setter shows all of it.
    table->SetFreqValue(0, FreqStepToValue(300));
    EXPECT_EQ(table->FreqEdit(0)->Text(), "20.16KHz");
}

TEST_F(MyPEQGainTest, SettersStoreEveryStepSoTheOwnerReadsTheSameStepBack) {
    // Walks every frequency step and checks that the position, the value read back and the
    // displayed text all lead back to the same step.
    for (int s = kFreqStepMin; s <= kFreqStepMax; ++s) {
        table->SetFreqValue(3, FreqStepToValue(s));
        ASSERT_EQ(table->FrequencyPosition(3), s - kFreqStepOneKHz) << s;
        ASSERT_EQ(FreqToStep(table->GetFreqValue(3)), s) << s;
        // The text typed back gives the step again.
        double value = 0;
        std::string text = table->FreqEdit(3)->Text();
        const bool kHz = text.find('K') != std::string::npos;
        // Strips the "KHz" (three characters) or "Hz" (two characters) unit, and remembers which
        // one it was so the number can be scaled back.
        text.resize(text.size() - (kHz ? 3 : 2));
        value = std::stod(text);
        ASSERT_EQ(FreqValueToStep(value, kHz), s) << table->FreqEdit(3)->Text();
    }
    // The same round trip for every gain step: the stored position and the value read back give
    // the step again.
    for (int s = kGainStepMin; s <= kGainStepMax; ++s) {
        table->SetGainValue(3, StepToGain(s));
        ASSERT_EQ(table->GainPosition(3), s - kGainStepZero) << s;
        ASSERT_EQ(GainToStep(table->GetGainValue(3)), s) << s;
    }
    for (int s = kQStepMin; s <= kQStepMax; ++s) {
        // The Q setter takes the step, the getter returns that step's table entry, and the text
        // comes from the same formatter the tests compare with.
        table->SetQValue(3, s);
        ASSERT_EQ(table->GetQValue(3), QTable[static_cast<size_t>(s)]) << s;
        ASSERT_EQ(QToStep(table->GetQValue(3)), s) << s;
        ASSERT_EQ(table->QEdit(3)->Text(), FormatQText(s));
    }
}

TEST_F(MyPEQGainTest, SetEqParamValueWritesTheWholeRowWithOneChange) {
    // Arguments are band, frequency, Q step, gain, type and bypass. The Q step 16.9 is held as 16,
    // which shows "1.00", and the gain 0.3 becomes 3 tenths. The whole row costs one change.
    table->SetEqParamValue(2, 1000, 16.9, 0.3, 2, true);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(table->FrequencyPosition(2), 0);
    EXPECT_EQ(table->FreqEdit(2)->Text(), "1.00KHz");
    EXPECT_EQ(table->GainPosition(2), 3);
    EXPECT_EQ(table->GainEdit(2)->Text(), "0.3dB");
    EXPECT_EQ(table->QPosition(2), 16);
    EXPECT_EQ(table->QEdit(2)->Text(), "1.00");
    EXPECT_EQ(table->GetTypeValue(2), 2);
    EXPECT_TRUE(table->GetBypassValue(2));
    // The gain shows as given; the row holds whole tenths.
    table->SetGainValue(2, -1.25);
    EXPECT_EQ(table->GainEdit(2)->Text(), "-1.25dB");
    EXPECT_EQ(table->GainPosition(2), -12);
    EXPECT_DOUBLE_EQ(table->GetGainValue(2), -1.2);
    // A single gain setter also reports a change of its own.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(MyPEQGainTest, BandsOutsideTheRowsAreIgnoredAndReadAsZero) {
    // -1 is below the rows, and 50 and 1000 are at or past the row count.
    for (int band : {-1, 50, 1000}) {
        table->SetEqParamValue(band, 440, 3, 2, 1, true);
        table->SetFreqValue(band, 440);
        table->SetGainValue(band, 2);
        table->SetQValue(band, 3);
        table->SetTypeValue(band, 1);
        table->SetBypassValue(band, true);
        table->SetColor(band, clRed);
        EXPECT_EQ(table->GetFreqValue(band), 0.0);
        EXPECT_EQ(table->GetGainValue(band), 0.0);
        EXPECT_EQ(table->GetQValue(band), 0.0);
        EXPECT_EQ(table->GetTypeValue(band), 0);
        EXPECT_FALSE(table->GetBypassValue(band));
    }
    // Out-of-range bands neither store anything nor report a change.
    EXPECT_TRUE(changes.empty());
    // A type outside the list leaves the row's type.
    table->SetTypeValue(1, 3);
    // Type 7 is outside the five names, so the row keeps type 3 from the line before.
    table->SetTypeValue(1, 7);
    EXPECT_EQ(table->GetTypeValue(1), 3);
}

TEST_F(MyPEQGainTest, TheCurrentRowIsGreenAndTheOthersKeepTheNormalColour) {
    MainWindowLayout();
    const TColor green = TMyPEQTable::kCurrentRowColor;
    const TColor normal = clWindowText;  // the edits' own font colour
    auto rowColour = [&](int row) { return table->GainEdit(row)->Font()->Color(); };
    // The highlight covers all three edits of the row.
    table->SetNowIndex(3);
    EXPECT_EQ(rowColour(3), green);
    EXPECT_EQ(table->QEdit(3)->Font()->Color(), green);
    EXPECT_EQ(table->FreqEdit(3)->Font()->Color(), green);
    EXPECT_EQ(rowColour(0), normal);
    EXPECT_GT(PixelsOf(table->GainEdit(3), green), 5);
    EXPECT_EQ(PixelsOf(table->GainEdit(0), green), 0);
    // -1 only removes the highlight; the stored current index stays 3.
    table->SetNowIndex(-1);
    EXPECT_EQ(rowColour(3), normal);
    EXPECT_EQ(table->GetNowIndex(), 3);
    EXPECT_EQ(PixelsOf(table->GainEdit(3), green), 0);

    // A user's entry moves NowIndex; the owner then confirms it and the highlight follows.
    Type(table->GainEdit(5), "1");
    // The entry makes row 5 current and records row 3 as the previous one, but the highlight waits
    // for the owner.
    Leave();
    EXPECT_EQ(table->GetPrevIndex(), 3);
    // The owner confirms by passing back the index it reads; this moves the green from row 3 to
    // row 5.
    table->SetNowIndex(table->GetNowIndex());
    EXPECT_EQ(rowColour(5), green);
    EXPECT_EQ(rowColour(3), normal);
    table->SetNowIndex(5);  // nothing more to do
    EXPECT_EQ(rowColour(5), green);
    // Rows beyond the shown ones are left alone.
    table->SetNowIndex(30);
    // Row 30 exists but lies past the 20 shown bands, so the green leaves row 5 and is not drawn
    // anywhere, while index 30 is still stored.
    EXPECT_EQ(rowColour(5), normal);
    EXPECT_EQ(rowColour(30), normal);
    EXPECT_EQ(table->GetNowIndex(), 30);
}

TEST_F(MyPEQGainTest, ARelayoutWhileRowZeroIsGreenKeepsTheNormalColour) {
    MainWindowLayout();
    table->SetNowIndex(2);
    // Leaves row 0 green before the relayout.
    table->SetNowIndex(0);
    const TColor normal = clWindowText;
    ASSERT_EQ(table->GainEdit(0)->Font()->Color(), TMyPEQTable::kCurrentRowColor);
    // The layout must not adopt row 0's green as the normal colour, or row 0 would stay green
    // after the highlight moves away.
    table->SetBounds(10, 10, 540, 560);
    EXPECT_EQ(table->NormalTextColor(), normal);
    table->SetNowIndex(1);
    EXPECT_EQ(table->GainEdit(0)->Font()->Color(), normal);
    // A colour the owner gave row 0 becomes the normal one at the next layout.
    table->SetColor(0, clNavy);
    table->SetBounds(10, 10, 520, 530);
    EXPECT_EQ(table->NormalTextColor(), clNavy);
}

TEST_F(MyPEQGainTest, BypassClicksToggleTheFlagAndTheButtonColour) {
    MainWindowLayout();
    TRzButton* b = table->BypassButton(4);
    // A real click at (10, 10) goes through the button's own handler. It toggles the flag, colours
    // the button, makes row 4 current and reports once.
    QTest::mouseClick(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(table->GetBypassValue(4));
    EXPECT_EQ(b->Color(), TMyPEQTable::kBypassedColor);
    EXPECT_EQ(table->GetNowIndex(), 4);
    ASSERT_EQ(changes.size(), 1u);
    // The face shows the light red: red well above green and blue in its middle.
    QImage face = TestWidget(b)->grab().toImage();
    // Samples the face at x = 6, halfway down.
    QRgb mid = face.pixel(6, face.height() / 2);
    EXPECT_GT(qRed(mid), qGreen(mid) + 60);
    QTest::mouseClick(TestWidget(b), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(table->GetBypassValue(4));
    EXPECT_EQ(b->Color(), clSilver);
    face = TestWidget(b)->grab().toImage();
    mid = face.pixel(6, face.height() / 2);
    // Silver is grey, so red and green stay within 8 of each other.
    EXPECT_LT(std::abs(qRed(mid) - qGreen(mid)), 8);
    // A bypass set by the owner colours its button at the Change that follows.
    table->SetBypassValue(7, true);
    EXPECT_EQ(table->BypassButton(7)->Color(), TMyPEQTable::kBypassedColor);
}

TEST_F(MyPEQGainTest, WithoutAnOwnerHandlerABypassClickStillTogglesItsButton) {
    MainWindowLayout();
    // With no owner handler there is no Change, so nothing colours buttons from their flags.
    table->OnChange = nullptr;
    table->SetBypassValue(1, true);
    EXPECT_EQ(table->BypassButton(1)->Color(), clSilver);  // no Change colouring
    // A click colours its own button directly, but not button 1, whose flag was set without a
    // click.
    table->BypassButton(3)->Click();
    EXPECT_TRUE(table->GetBypassValue(3));
    EXPECT_EQ(table->BypassButton(3)->Color(), TMyPEQTable::kBypassedColor);
    EXPECT_EQ(table->BypassButton(1)->Color(), clSilver);
}

TEST_F(MyPEQGainTest, RowsArePlacedByColumnUnitAndRowHeight) {
    MainWindowLayout();  // U = 90, RH = 24
    for (int row : {0, 7, 19}) {
        // The 15-pixel top space, plus 24 pixels a row, plus 8: row 0 at 23, row 7 at 191, row 19
        // at 479.
        const int labelTop = 15 + 24 * row + 8;
        EXPECT_EQ(table->NumberLabel(row)->Top(), labelTop);
        EXPECT_EQ(table->NumberLabel(row)->Left(), 12);
        EXPECT_EQ(table->NumberLabel(row)->Width(), 20);
        EXPECT_EQ(table->FreqEdit(row)->BoundsRect(),
                  Bounds(40, labelTop - 1, 90, table->FreqEdit(row)->Height()));
        // Columns step by U + 8 = 98: frequency at 40, Q at 138, gain at 236, type at 334. The
        // bypass button sits at 438 and is 76 wide, ending at 514.
        EXPECT_EQ(table->QEdit(row)->Left(), 138);
        EXPECT_EQ(table->GainEdit(row)->Left(), 236);
        EXPECT_EQ(table->TypeList(row)->Left(), 334);
        EXPECT_EQ(table->TypeList(row)->Width(), 98);
        EXPECT_EQ(table->BypassButton(row)->BoundsRect(),
                  Bounds(438, labelTop - 1, 76, table->GainEdit(row)->Height()));
        EXPECT_EQ(table->NumberLabel(row)->Caption(), std::to_string(row + 1));
        EXPECT_EQ(table->NumberLabel(row)->Font()->Color(), BandColor(row));
    }
    EXPECT_FALSE(table->TitleLabel(0)->Visible());
    // A title row moves the rows 13 pixels down; up-down room narrows the edits.
    table->SetTitleVisable(true);
    table->SetUpdownVisable(true);
    // Row 1 moves down by the 13-pixel title row: 15 + 13 + 24 + 8 = 60.
    EXPECT_EQ(table->NumberLabel(1)->Top(), 15 + 13 + 24 + 8);
    // The up-down room takes 20 of the frequency column's 90 pixels.
    EXPECT_EQ(table->FreqEdit(1)->Width(), 70);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(table->TitleLabel(i)->Visible());
    EXPECT_EQ(table->TitleLabel(0)->BoundsRect(), Bounds(12, 15, 20, 24));
    // The Gain title starts at 24 + 180 + 33 = 237.
    EXPECT_EQ(table->TitleLabel(3)->BoundsRect(), Bounds(24 + 180 + 33, 15, 75, 24));
    EXPECT_EQ(table->TitleLabel(3)->Caption(), "Gain");
    table->SetTopBottomSpace(300);  // the low eight bits: 44
    EXPECT_EQ(table->TopBottomSpace(), 44);
    // Row 0 now follows the trimmed space: 44 + 13 + 8 = 65.
    EXPECT_EQ(table->NumberLabel(0)->Top(), 44 + 13 + 8);
}

TEST_F(MyPEQGainTest, ChannelNumberShowsExactlyItsRowsUpAndDown) {
    MainWindowLayout();
    auto shownRows = [&] {
        int n = 0;
        for (int row = 0; row < TMyPEQGain::kRows; ++row) {
            const bool shown = table->FreqEdit(row)->Visible();
            EXPECT_EQ(table->TypeList(row)->Visible(), shown);
            EXPECT_EQ(table->BypassButton(row)->Visible(), shown);
            EXPECT_EQ(table->NumberLabel(row)->Visible(), shown);
            if (shown) {
                EXPECT_EQ(n, row) << "rows are shown from the top";
                ++n;
            } else {
                // Hidden rows are parked at top 10000, outside the table.
                EXPECT_EQ(table->FreqEdit(row)->Top(), 10000);
            }
        }
        return n;
    };
    struct Case {
        int set, stored;
        bool changed;  // the owner hears of a new band count
    };
    // 60 is held at 50 rows and 0 is raised to 1. -3 also becomes 1, but since the count is
    // already 1 it reports nothing.
    const Case kCases[] = {{5, 5, true}, {20, 20, true}, {3, 3, true},  {60, 50, true},
                           {0, 1, true}, {-3, 1, false}, {10, 10, true}};
    for (const Case& c : kCases) {
        const size_t before = changes.size();
        table->SetChannelNumber(c.set);
        EXPECT_EQ(table->GetChannelNumber(), c.stored) << c.set;
        EXPECT_EQ(shownRows(), c.stored) << c.set;
        // The rows fill the height: (530 - 15 - 16) / n.
        EXPECT_EQ(table->NumberLabel(0)->Top(), 23);
        if (c.stored > 1) {
            // With 20 bands 499 / 20 = 24, and with 3 bands 499 / 3 = 166. A single band has no
            // row 1 to check.
            EXPECT_EQ(table->NumberLabel(1)->Top(), 23 + 499 / c.stored);
        }
        EXPECT_EQ(changes.size(), before + (c.changed ? 1 : 0)) << c.set;
    }
    // The same number again changes nothing.
    const size_t before = changes.size();
    table->SetChannelNumber(10);
    EXPECT_EQ(changes.size(), before);
}

TEST_F(MyPEQGainTest, TypeListsAlwaysHoldTheFiveNamesAndRowsKeepTheirTypes) {
    MainWindowLayout();
    // Types 0 to 4 repeat down the 20 rows, so a row that lost its type would show a different
    // index.
    for (int row = 0; row < 20; ++row) table->SetTypeValue(row, row % 5);
    auto checkLists = [&](const std::string& when) {
        for (int row = 0; row < TMyPEQGain::kRows; ++row) {
            TStrings* items = table->TypeList(row)->Items();
            ASSERT_EQ(items->Count(), 5) << when << " row " << row;
            for (int i = 0; i < 5; ++i)
                ASSERT_EQ(items->Get(i), EqTypeNames[static_cast<size_t>(i)]);
            if (row < 20) {
                ASSERT_EQ(table->GetTypeValue(row), row % 5) << when << " row " << row;
            }
        }
    };
    checkLists("set");
    table->SetBounds(10, 10, 560, 500);  // a re-layout
    checkLists("resized");
    table->SetChannelNumber(7);
    table->SetChannelNumber(20);
    checkLists("band count down and up");
    const size_t before = changes.size();
    // Refilling the name lists twice must keep each row's chosen type and report nothing.
    table->ChangeLanguage();
    table->ChangeLanguage();
    checkLists("language");
    EXPECT_EQ(changes.size(), before);  // refilling the lists is no user's change
    table->SetEqTypeString("Glocke", 0);
    table->SetBypassString("AUS");
    // New names are only stored until ChangeLanguage refills the lists.
    EXPECT_EQ(table->TypeList(0)->Items()->Get(0), EqTypeNames[0]);  // not before ChangeLanguage
    table->ChangeLanguage();
    EXPECT_EQ(table->TypeList(5)->Items()->Count(), 5);
    // Row 5 holds type 0, so both its first entry and its shown text carry the new name.
    EXPECT_EQ(table->TypeList(5)->Items()->Get(0), "Glocke");
    EXPECT_EQ(table->TypeList(5)->Text(), "Glocke");
    EXPECT_EQ(table->GetTypeValue(6), 1);
    // Button 49 is past the shown bands, so the caption reaches every row.
    EXPECT_EQ(table->BypassButton(49)->Caption(), "AUS");
    // A new table: every row Peak, five names, the bypass text on every button.
    TMyPEQGain fresh(form.get());
    for (int row = 0; row < TMyPEQGain::kRows; ++row) {
        EXPECT_EQ(fresh.GetTypeValue(row), 0);
        EXPECT_EQ(fresh.TypeList(row)->Items()->Count(), 5);
        EXPECT_EQ(fresh.BypassButton(row)->Caption(), "   BYPASS   ");
        // A new table shows the row number as its frequency text until a value is set.
        EXPECT_EQ(fresh.FreqEdit(row)->Text(), std::to_string(row));
        EXPECT_EQ(fresh.QEdit(row)->Text(), "0.40");
        EXPECT_EQ(fresh.GainEdit(row)->Text(), "0dB");
    }
}

TEST_F(MyPEQGainTest, AUserTypeChangeMakesTheRowCurrentAndTellsTheOwner) {
    MainWindowLayout();
    TRzComboBox* list = table->TypeList(8);
    // A wheel step of -120 moves the list to its next item, so the type goes from 0 to 1. The row
    // becomes current and the owner hears once.
    ASSERT_TRUE(list->InputMouseWheel(0, -120, {5, 5}));
    EXPECT_EQ(table->GetTypeValue(8), 1);
    EXPECT_EQ(table->GetNowIndex(), 8);
    EXPECT_EQ(changes.size(), 1u);
    // The owner's wheel handler sees the list and may keep the list from acting.
    std::vector<TObject*> senders;
    table->OnPeqTypeMouseWheel = [&](TObject* sender, TShiftState, int delta, TPoint,
                                     bool& handled) {
        senders.push_back(sender);
        // The owner swallows downward steps only. The first wheel step below leaves the type at 1,
        // and the upward one moves it back to 0.
        handled = delta < 0;
    };
    list->InputMouseWheel(0, -120, {5, 5});
    EXPECT_EQ(table->GetTypeValue(8), 1);
    list->InputMouseWheel(0, 120, {5, 5});
    EXPECT_EQ(table->GetTypeValue(8), 0);
    // The handler receives the list itself, not the table.
    EXPECT_EQ(senders, (std::vector<TObject*>{list, list}));
}

TEST_F(MyPEQGainTest, AMousePressInAnEditMakesItsRowCurrentBeforeTheOwnerHears) {
    MainWindowLayout();
    table->SetNowIndex(2);
    std::vector<int> seen;
    TObject* sender = nullptr;
    table->OnEditMouseDown = [&](TObject* s, TMouseButton, TShiftState, int, int) {
        sender = s;
        // Records the current index at the moment the owner's handler runs.
        seen.push_back(table->GetNowIndex());
    };
    QTest::mousePress(TestWidget(table->QEdit(11)), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Row 11 is already current when the owner hears the press.
    EXPECT_EQ(seen, std::vector<int>{11});
    // The owner's handler is given the table as sender, not the edit that was pressed.
    EXPECT_EQ(sender, table);
    EXPECT_EQ(table->GetPrevIndex(), 2);
    // A press only moves the current row; it reports no change.
    EXPECT_TRUE(changes.empty());
}

TEST_F(MyPEQGainTest, AStoredTableLoadsWithItsBandsAndBindsItsEvents) {
    int fired = 0;
    // The description binds OnChange by this name through the form's handler list.
    form->Handlers().Add("PeqChange", TNotifyEvent([&](TObject*) { ++fired; }));
    // ChannelNumber appears three times; the last value, 20, is the one that counts.
    form->ReadDescriptionText(
        "object fmProbe: TForm\n"
        "  object peqPeqInA: TMyPEQGain\n"
        "    Left = 8\n    Top = 8\n    Width = 520\n    Height = 530\n"
        "    TopBottomSpace = 15\n    ChannelNumber = 20\n"
        "    EditBackColor = clWhite\n    BypassBackColor = clSilver\n"
        "    OnChange = PeqChange\n    ChannelNumber = 12\n    ChannelNumber = 20\n"
        "  end\n"
        "end\n",
        "Fprobe.form");
    auto* t = form->FindComponent<TMyPEQGain>("peqPeqInA");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(fired, 0);  // nothing reached the window while it was being read
    EXPECT_EQ(t->GetChannelNumber(), 20);
    EXPECT_TRUE(t->FreqEdit(19)->Visible());
    EXPECT_FALSE(t->FreqEdit(20)->Visible());
    EXPECT_EQ(t->NumberLabel(19)->Top(), 15 + 24 * 19 + 8);
    EXPECT_EQ(t->FreqEdit(0)->Color(), clWhite);
    for (int row = 0; row < 20; ++row) EXPECT_EQ(t->TypeList(row)->Items()->Count(), 5);
    // Once reading is done, a row write reaches the owner once. Bypass false leaves the button
    // silver.
    t->SetEqParamValue(0, 100, 20, -3, 1, false);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(t->BypassButton(0)->Color(), clSilver);
    form->Show();
    // Events are processed so the table has painted before the snapshot.
    QApplication::processEvents();
    SaveShot(Shot(t), "peq_table");
}

// A table on a page not open yet makes no row. Once the page opens its shown rows are made and
// show what was set meanwhile: values, the owner's highlight and colours, the bypass colours.
TEST_F(MyPEQGainTest, ATableOffScreenMakesItsRowsWhenItFirstShowsWithWhatWasSetMeanwhile) {
    // Registered only so the description's OnChange can bind.
    form->Handlers().Add("PeqChange", TNotifyEvent([](TObject*) {}));
    form->ReadDescriptionText(
        "object fmProbe: TForm\n"
        "  object pnPage: TRzPanel\n"
        "    Left = 0\n    Top = 0\n    Width = 560\n    Height = 560\n    Visible = False\n"
        "    object peqPeqInA: TMyPEQGain\n"
        "      Left = 8\n      Top = 8\n      Width = 520\n      Height = 530\n"
        "      ChannelNumber = 6\n"
        "      EditBackColor = clWhite\n      BypassBackColor = clSilver\n"
        "      OnChange = PeqChange\n"
        "    end\n"
        "  end\n"
        "end\n",
        "Fprobe.form");
    auto* page = form->FindComponent<TRzPanel>("pnPage");
    auto* t = form->FindComponent<TMyPEQGain>("peqPeqInA");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(t, nullptr);
    for (int row = 0; row < t->RowCount(); ++row) EXPECT_FALSE(t->RowBuilt(row)) << row;
    // These setters write to a row with no controls; the values are kept for later.
    t->SetEqParamValue(2, 2000, 30, 4.5, 2, true);
    t->SetNowIndex(2);
    t->SetColor(4, clNavy);
    for (int row = 0; row < t->RowCount(); ++row) EXPECT_FALSE(t->RowBuilt(row)) << row;

    page->SetVisible(true);
    QApplication::processEvents();
    // Opening the page builds only the six shown rows.
    for (int row = 0; row < 6; ++row) EXPECT_TRUE(t->RowBuilt(row)) << row;
    for (int row = 6; row < t->RowCount(); ++row) EXPECT_FALSE(t->RowBuilt(row)) << row;
    // 499 / 6 = 83 pixels a row.
    const int rowHeight = (530 - 15 - 16) / 6;
    for (int row = 0; row < 6; ++row) {
        EXPECT_TRUE(t->FreqEdit(row)->Visible()) << row;
        EXPECT_EQ(t->NumberLabel(row)->Top(), 15 + rowHeight * row + 8) << row;
        EXPECT_EQ(t->FreqEdit(row)->Color(), clWhite) << row;
        EXPECT_EQ(t->TypeList(row)->Items()->Count(), 5) << row;
    }
    // The texts come from the stored values, formatted exactly as the setters would format them.
    EXPECT_EQ(t->FreqEdit(2)->Text(), FormatBandFreqText(t->GetFreqValue(2)));
    EXPECT_EQ(t->GainEdit(2)->Text(), FormatBandGainText(4.5));
    EXPECT_EQ(t->QEdit(2)->Text(), FormatQText(30));
    EXPECT_EQ(t->TypeList(2)->ItemIndex(), 2);
    for (TEdit* e : {t->FreqEdit(2), t->QEdit(2), t->GainEdit(2)})
        EXPECT_EQ(e->Font()->Color(), TMyPEQTable::kCurrentRowColor);
    for (TEdit* e : {t->FreqEdit(4), t->QEdit(4), t->GainEdit(4)})
        EXPECT_EQ(e->Font()->Color(), clNavy);
    EXPECT_EQ(t->FreqEdit(0)->Font()->Color(), t->NormalTextColor());
    EXPECT_EQ(t->BypassButton(2)->Color(), TMyPEQTable::kBypassedColor);
    EXPECT_EQ(t->BypassButton(0)->Color(), clSilver);
    // The highlight built in at first show can still be cleared as usual.
    t->SetNowIndex(-1);
    EXPECT_EQ(t->GainEdit(2)->Font()->Color(), t->NormalTextColor());
    // Hidden and shown again, the rows are the same controls.
    TEdit* freq = t->FreqEdit(0);
    page->SetVisible(false);
    page->SetVisible(true);
    // Hiding and showing the page again does not rebuild the row.
    EXPECT_EQ(t->FreqEdit(0), freq);
}

// A stored table makes only the rows it shows; a row made later, after its band was set while
// it had no controls, shows what was set, with the table's colours and type names.
TEST_F(MyPEQGainTest, RowsPastTheBandCountAreMadeWhenNeededAndShowWhatWasSet) {
    form->ReadDescriptionText(
        "object fmProbe: TForm\n"
        "  object peqPeqInA: TMyPEQGain\n"
        "    Left = 8\n    Top = 8\n    Width = 520\n    Height = 530\n"
        "    ChannelNumber = 6\n"
        "    EditBackColor = clWhite\n    BypassBackColor = clSilver\n"
        "  end\n"
        "end\n",
        "Fprobe.form");
    auto* t = form->FindComponent<TMyPEQGain>("peqPeqInA");
    ASSERT_NE(t, nullptr);
    // With no hidden page, the shown rows are built while the description is read.
    for (int row = 0; row < 6; ++row) EXPECT_TRUE(t->RowBuilt(row)) << row;
    for (int row = 6; row < t->RowCount(); ++row) EXPECT_FALSE(t->RowBuilt(row)) << row;
    t->SetEqTypeString("Glocke", 0);
    // The name change is applied while row 9 has no list yet; the row must pick it up when it is
    // built.
    t->ChangeLanguage();
    // Row 9 has no controls, yet its values are stored and read back.
    t->SetEqParamValue(9, 2000, 30, 4.5, 2, true);
    EXPECT_FALSE(t->RowBuilt(9));
    EXPECT_EQ(t->GetTypeValue(9), 2);
    EXPECT_DOUBLE_EQ(t->GetGainValue(9), 4.5);
    // Raising the band count to 12 builds row 9 from the stored values, colours and names.
    t->SetChannelNumber(12);
    ASSERT_TRUE(t->RowBuilt(9));
    EXPECT_TRUE(t->FreqEdit(9)->Visible());
    EXPECT_EQ(t->FreqEdit(9)->Text(), FormatBandFreqText(t->GetFreqValue(9)));
    EXPECT_EQ(t->GainEdit(9)->Text(), FormatBandGainText(4.5));
    EXPECT_EQ(t->QEdit(9)->Text(), FormatQText(30));
    EXPECT_EQ(t->TypeList(9)->ItemIndex(), 2);
    EXPECT_EQ(t->TypeList(9)->Items()->Get(0), "Glocke");
    EXPECT_EQ(t->FreqEdit(9)->Color(), clWhite);
    EXPECT_EQ(t->BypassButton(9)->Color(), clSilver);
    EXPECT_TRUE(t->GetBypassValue(9));
    // Row 9 follows the same spacing as rows 7 and 8, 499 / 12 = 41 pixels.
    EXPECT_EQ(t->NumberLabel(9)->Top(),
              t->NumberLabel(8)->Top() + (t->NumberLabel(8)->Top() - t->NumberLabel(7)->Top()));
    // Asked for directly, a row past the band count is made, hidden.
    EXPECT_FALSE(t->FreqEdit(30)->Visible());
    EXPECT_EQ(t->TypeList(30)->Items()->Count(), 5);
}

}  // namespace
