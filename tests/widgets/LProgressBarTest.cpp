// The level meter: segments and zones, the positions that light them, the colours they show and
// the meter as a window description places it.

#include <gtest/gtest.h>

#include <vector>

#include "WidgetsFixture.h"
#include "platform/ui/FormLoader.h"
#include "widgets/LProgressBar.h"

namespace {

// A meter as the main window stores it: 14 x 175, ThirdNum 7, Max 10, so nine segments.
LProgressBar* MainWindowMeter(LProgressBar* m) {
    m->SetBounds(10, 10, 14, 175);
    m->SetThirdNum(7);
    m->SetMax(10);
    return m;
}

// Lit flags of segments 1..N, top first.
std::vector<bool> LitFlags(const LProgressBar& m) {
    std::vector<bool> lit;
    for (int i = 1; i <= m.SegmentCount(); ++i) lit.push_back(m.SegmentLit(i));
    return lit;
}

// The colour a segment shows: the middle of its rectangle on the form.
TColor ShownColour(const QImage& shot, const LProgressBar& m, int number) {
    TShape* s = m.Segment(number);
    return PixelOf(shot, s->Width() / 2, s->Top() + s->Height() / 2);
}

class LProgressBarTest : public WidgetsFormTest {};

TEST_F(LProgressBarTest, ANewMeterHasFiveDarkSegmentsInThreeZones) {
    auto* m = Add<LProgressBar>();
    EXPECT_EQ(m->Width(), 14);
    EXPECT_EQ(m->Height(), 132);
    EXPECT_EQ(m->Color(), clBlack);
    EXPECT_EQ(m->BevelInner(), bvLowered);
    EXPECT_EQ(m->BevelOuter(), bvLowered);
    EXPECT_EQ(m->Max(), 100);
    EXPECT_EQ(m->Min(), 0);
    ASSERT_EQ(m->SegmentCount(), 5);
    const int zones[] = {0, 1, 2, 2, 2};
    const TColor dark[] = {0x000080, 0x008080, 0x008000};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(m->Segment(i)->Name(), "shape" + std::to_string(i));
        EXPECT_EQ(m->SegmentZone(i), zones[i - 1]);
        EXPECT_EQ(m->Segment(i)->Brush()->Color(), dark[zones[i - 1]]);
        EXPECT_FALSE(m->SegmentLit(i));
    }
}

TEST_F(LProgressBarTest, SegmentsOverlapByTheirBordersDownTheMeter) {
    auto* m = MainWindowMeter(Add<LProgressBar>());
    ASSERT_EQ(m->SegmentCount(), 9);
    const int tops[] = {-1, 18, 37, 57, 76, 96, 115, 135, 154};
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(m->Segment(i)->Top(), tops[i - 1]) << i;
        EXPECT_EQ(m->Segment(i)->Height(), 21);
        EXPECT_EQ(m->Segment(i)->Left(), 0);
        EXPECT_EQ(m->Segment(i)->Width(), 14);
    }
    // A new size lays the same segments out again; their colours stay.
    m->SetPosition(10);
    m->SetBounds(10, 10, 20, 90);
    EXPECT_EQ(m->Segment(2)->Top(), 9);
    EXPECT_EQ(m->Segment(9)->Width(), 20);
    EXPECT_EQ(m->Segment(9)->Height(), 12);
    EXPECT_EQ(m->LitCount(), 9);
}

TEST_F(LProgressBarTest, PositionsLightTheBottomSegmentsInTheirZoneColours) {
    auto* m = MainWindowMeter(Add<LProgressBar>());
    // Max 10 over nine segments: one segment is worth 1.1111112, and a position at Max makes
    // up for the division falling just short.
    const int litFor[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const TColor lit[] = {0x0000FF, 0x00FFFF, 0x00FF00};
    const TColor dark[] = {0x000080, 0x008080, 0x008000};
    for (int p = 0; p <= 10; ++p) {
        m->SetPosition(p);
        EXPECT_EQ(m->Position(), p);
        ASSERT_EQ(m->LitCount(), litFor[p]) << "position " << p;
        const QImage shot = Shot(m);
        for (int i = 1; i <= 9; ++i) {
            const bool on = i > 9 - litFor[p];
            EXPECT_EQ(m->SegmentLit(i), on) << p << " " << i;
            const int zone = m->SegmentZone(i);
            EXPECT_EQ(ShownColour(shot, *m, i), on ? lit[zone] : dark[zone])
                << "position " << p << " segment " << i;
        }
    }
    SaveShot(Shot(m), "meter_full");
}

TEST_F(LProgressBarTest, ARowOfMetersShowsEveryPositionSideBySide) {
    form->SetColor(0x202020);
    std::vector<LProgressBar*> meters;
    for (int p = 0; p <= 10; ++p) {
        auto* m = MainWindowMeter(Add<LProgressBar>());
        m->SetLeft(10 + 22 * p);
        m->SetPosition(p);
        meters.push_back(m);
    }
    QImage row = Shot().copy(0, 0, 10 + 22 * 11, 195);
    for (int p = 0; p <= 10; ++p) {
        LProgressBar* m = meters[static_cast<size_t>(p)];
        // The bottom segment's middle shows bright green once anything is lit.
        const TShape* bottom = m->Segment(9);
        const TColor shown =
            PixelOf(row, m->Left() + 7, m->Top() + bottom->Top() + bottom->Height() / 2);
        EXPECT_EQ(shown, p >= 2 ? TColor(0x00FF00) : TColor(0x008000)) << p;
    }
    SaveShot(row.scaled(row.width() * 3, row.height() * 3), "meters");
}

TEST_F(LProgressBarTest, TheInitialMaxOf100LightsOneSegmentPerTwenty) {
    auto* m = Add<LProgressBar>();
    struct Case {
        int position, lit;
    };
    const Case kCases[] = {{19, 0}, {20, 1}, {39, 1}, {40, 2}, {99, 4}, {100, 5}, {0, 0}};
    for (const Case& c : kCases) {
        m->SetPosition(c.position);
        EXPECT_EQ(m->LitCount(), c.lit) << c.position;
    }
}

TEST_F(LProgressBarTest, APositionAboveMaxIsStoredAsMaxAndRunsAgainWhenRepeated) {
    auto* m = MainWindowMeter(Add<LProgressBar>());
    m->SetPosition(12);
    EXPECT_EQ(m->Position(), 10);
    EXPECT_EQ(m->LitCount(), 9);
    m->SetPosition(-3);
    EXPECT_EQ(m->Position(), 0);
    EXPECT_EQ(m->LitCount(), 0);
    // 12 differs from the stored 10, so it lights the meter again after a colour change.
    m->SetPosition(12);
    m->SetLThirdColor(0x00FFFFFF);
    EXPECT_EQ(m->Segment(9)->Brush()->Color(), 0x00FFFFFF);
    m->SetPosition(12);
    EXPECT_EQ(m->LitCount(), 9);
}

TEST_F(LProgressBarTest, AZoneChangeDarkensEverySegmentAndTheSamePositionKeepsItDark) {
    auto* m = MainWindowMeter(Add<LProgressBar>());
    m->SetPosition(7);
    ASSERT_EQ(m->LitCount(), 6);
    m->SetThirdNum(6);
    EXPECT_EQ(m->SegmentCount(), 8);
    EXPECT_EQ(m->LitCount(), 0);
    m->SetPosition(7);
    EXPECT_EQ(m->LitCount(), 0);
    m->SetPosition(8);
    EXPECT_EQ(m->LitCount(), 6);  // 8 / 1.25
}

TEST_F(LProgressBarTest, GrowingAndShrinkingTheTopZoneKeepsTheNumbersConsecutive) {
    auto* m = MainWindowMeter(Add<LProgressBar>());
    TShape* bottom = m->Segment(9);
    m->SetFirstNum(3);
    ASSERT_EQ(m->SegmentCount(), 11);
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(m->Segment(i)->Name(), "shape" + std::to_string(i));
    EXPECT_EQ(m->Segment(11), bottom);  // the segments below moved down the numbers
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(m->SegmentZone(i), 0);
    EXPECT_EQ(m->SegmentZone(4), 1);
    EXPECT_EQ(m->Segment(3)->Brush()->Color(), 0x000080);
    EXPECT_EQ(m->Segment(4)->Brush()->Color(), 0x008080);
    m->SetFirstNum(1);
    ASSERT_EQ(m->SegmentCount(), 9);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(m->Segment(i)->Name(), "shape" + std::to_string(i));
    EXPECT_EQ(m->Segment(9), bottom);
    EXPECT_EQ(m->Segment(2)->Brush()->Color(), 0x008080);
}

TEST_F(LProgressBarTest, ColourChangesFollowTheZoneRules) {
    auto* m = MainWindowMeter(Add<LProgressBar>());
    m->SetPosition(10);
    // A new dark colour covers the whole zone, lit segments too.
    m->SetFirstColor(0x202020);
    EXPECT_EQ(m->Segment(1)->Brush()->Color(), 0x202020);
    EXPECT_FALSE(m->SegmentLit(1));
    EXPECT_TRUE(m->SegmentLit(2));
    // A new lit colour replaces the old one on the lit segments of its zone only.
    m->SetLSecondColor(0x00C0FF);
    EXPECT_EQ(m->Segment(2)->Brush()->Color(), 0x00C0FF);
    m->SetPosition(3);
    EXPECT_EQ(m->Segment(2)->Brush()->Color(), 0x008080);
    m->SetLSecondColor(0x00E0FF);
    EXPECT_EQ(m->Segment(2)->Brush()->Color(), 0x008080);
}

TEST_F(LProgressBarTest, EqualColoursStillLightExactlyTheBottomSegments) {
    // Every zone the same dark and the same lit colour: the state is each segment's own flag,
    // not a guess from its colour.
    auto* m = MainWindowMeter(Add<LProgressBar>());
    for (auto set : {&LProgressBar::SetFirstColor, &LProgressBar::SetSecondColor,
                     &LProgressBar::SetThirdColor})
        (m->*set)(0x404040);
    for (auto set : {&LProgressBar::SetLFirstColor, &LProgressBar::SetLSecondColor,
                     &LProgressBar::SetLThirdColor})
        (m->*set)(0x404040);
    m->SetPosition(10);
    EXPECT_EQ(m->LitCount(), 9);
    m->SetLFirstColor(0x0000FF);
    m->SetLSecondColor(0x00FFFF);
    m->SetLThirdColor(0x00FF00);
    EXPECT_EQ(m->Segment(1)->Brush()->Color(), 0x0000FF);
    m->SetPosition(4);
    EXPECT_EQ(LitFlags(*m),
              (std::vector<bool>{false, false, false, false, false, false, true, true, true}));
    EXPECT_EQ(m->Segment(6)->Brush()->Color(), 0x404040);
    EXPECT_EQ(m->Segment(7)->Brush()->Color(), 0x00FF00);
    // A lit colour equal to another zone's dark colour does not confuse it either.
    m->SetLThirdColor(0x404040);
    m->SetPosition(10);
    EXPECT_EQ(m->LitCount(), 9);
    m->SetPosition(0);
    EXPECT_EQ(m->LitCount(), 0);
    EXPECT_EQ(m->Segment(1)->Brush()->Color(), 0x404040);
}

TEST_F(LProgressBarTest, ZonesNeverGoBelowZeroAndTheMeterKeepsOneSegment) {
    auto* m = Add<LProgressBar>();
    m->SetFirstNum(-4);
    EXPECT_EQ(m->FirstNum(), 0);
    m->SetSecondNum(0);
    m->SetThirdNum(0);  // would leave no segment
    EXPECT_EQ(m->ThirdNum(), 1);
    ASSERT_EQ(m->SegmentCount(), 1);
    EXPECT_EQ(m->Segment(1)->Height(), 132 + 2);
    m->SetPosition(100);
    EXPECT_EQ(m->LitCount(), 1);
    EXPECT_EQ(m->Segment(1)->Brush()->Color(), 0x00FF00);
    // Max 0: every position is 0, and the meter lights at Max without dividing by zero.
    m->SetMax(0);
    m->SetPosition(5);
    EXPECT_EQ(m->Position(), 0);
    EXPECT_EQ(m->LitCount(), 1);
}

TEST_F(LProgressBarTest, AStoredMeterLoadsWithItsNineSegmentsAndDeclaredDefaults) {
    form->ReadDescriptionText(
        "object fmProbe: TForm\n"
        "  object pbLevelOut1: LProgressBar\n"
        "    Left = 30\n    Top = 20\n    Width = 14\n    Height = 175\n"
        "    ThirdNum = 7\n    Max = 10\n"
        "  end\n"
        "end\n",
        "Fprobe.form");
    auto* m = form->FindComponent<LProgressBar>("pbLevelOut1");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->SegmentCount(), 9);
    EXPECT_EQ(m->Segment(9)->Top(), 154);
    m->SetPosition(10);
    EXPECT_EQ(m->LitCount(), 9);
    // Written back, the meter keeps only what differs from its declared defaults: Max 100
    // differs from the declared 0 and is written; zones and colours at their defaults are not.
    auto* fresh = Add<LProgressBar>();
    fresh->SetName("pbFresh");
    const std::string text = WriteDescription(*form);
    const size_t at = text.find("object pbFresh");
    ASSERT_NE(at, std::string::npos);
    const std::string fresh_text = text.substr(at, text.find("end", at) - at);
    EXPECT_NE(fresh_text.find("Max = 100"), std::string::npos) << fresh_text;
    EXPECT_EQ(fresh_text.find("ThirdNum"), std::string::npos) << fresh_text;
    EXPECT_EQ(fresh_text.find("FirstColor"), std::string::npos) << fresh_text;
    EXPECT_EQ(text.find("shape1"), std::string::npos);  // the segments are the meter's own
}

}  // namespace
