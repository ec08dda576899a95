// The owner-drawn radio group: layout, selection rules, input and face.

#include <QTest>

#include "InstrumentFixture.h"
#include "controls/instrument/iRadioGroup.h"
#include "platform/ui/Canvas.h"

namespace {

class RadioGroup : public InstrumentTestBase {
  protected:
    // Builds a 200 by 100 group at (10, 10) with items named "Item 0", "Item 1" and so on, sets
    // the column count after the items, and hooks both change events to the fixture's counters.
    TiRadioGroup* NewGroup(int items, int columns = 1) {
        auto* g = Add<TiRadioGroup>(10, 10, 200, 100);
        for (int i = 0; i < items; ++i) g->Items()->Add("Item " + std::to_string(i));
        g->SetColumns(columns);
        g->OnChange = [this](TObject*) { ++changes; };
        g->OnChangeUser = [this](TObject*) { ++userChanges; };
        Grab(g);  // a paint lays the items out
        return g;
    }
    // Returns a point one pixel right of the item's centre, which the click tests expect to land
    // on that item.
    QPoint At(TiRadioGroup* g, int item) {
        const TPoint p = g->ItemCenter(item);
        return QPoint(p.x + 1, p.y);
    }
    // OnChange bumps changes and OnChangeUser bumps userChanges, so a test can tell all selection
    // changes from the ones caused by the mouse.
    int changes = 0, userChanges = 0;
};

TEST_F(RadioGroup, FiveItemsInTwoColumnsFillTheFirstColumnFirst) {
    TiRadioGroup* g = NewGroup(5, 2);
    // Five items over two columns need 3 rows, so items 0 to 2 fill the first column and items 3
    // and 4 the second.
    EXPECT_EQ(g->MaxRows(), 3);
    const int x0 = g->ItemCenter(0).x;
    for (int i : {1, 2}) EXPECT_EQ(g->ItemCenter(i).x, x0);
    // The second column starts (200 - 14) / 2 = 93 pixels to the right of the first.
    for (int i : {3, 4}) EXPECT_EQ(g->ItemCenter(i).x, x0 + (200 - 14) / 2);
    EXPECT_EQ(g->ItemCenter(3).y, g->ItemCenter(0).y);
    EXPECT_EQ(g->ItemCenter(4).y, g->ItemCenter(1).y);
    // ItemAt must map each item's own centre back to that item's index.
    for (int i = 0; i < 5; ++i) {
        const TPoint p = g->ItemCenter(i);
        EXPECT_EQ(g->ItemAt(p.x, p.y), i);
    }
}

TEST_F(RadioGroup, TheIndexIsClampedAndItemRemovalFollowsSilently) {
    TiRadioGroup* g = NewGroup(3);
    // With 3 items, 10 is clamped to the last index 2 and counts as one change, while -5 becomes
    // -1, meaning nothing is selected.
    g->SetItemIndex(10);
    EXPECT_EQ(g->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
    g->SetItemIndex(-5);
    EXPECT_EQ(g->ItemIndex(), -1);
    g->SetItemIndex(2);
    // Deleting the first item twice moves the selected item from index 2 to index 0 without firing
    // OnChange.
    changes = 0;
    g->Items()->Delete(0);
    g->Items()->Delete(0);
    EXPECT_EQ(g->ItemIndex(), 0);
    EXPECT_EQ(changes, 0);
    // A column count below 1 is stored as 1.
    g->SetColumns(0);
    EXPECT_EQ(g->Columns(), 1);
}

TEST_F(RadioGroup, AClickSelectsOnlyWhenPressAndReleaseMeetOnOneItem) {
    TiRadioGroup* g = NewGroup(3);
    QTest::mousePress(TestWidget(g), Qt::LeftButton, {}, At(g, 0));
    QTest::mouseRelease(TestWidget(g), Qt::LeftButton, {}, At(g, 2));
    EXPECT_EQ(g->ItemIndex(), -1);
    // A press on item 0 with a release on item 2 selects nothing, while a press and release on
    // item 1 fires both OnChange and OnChangeUser once.
    QTest::mousePress(TestWidget(g), Qt::LeftButton, {}, At(g, 1));
    QTest::mouseRelease(TestWidget(g), Qt::LeftButton, {}, At(g, 1));
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(userChanges, 1);
}

TEST_F(RadioGroup, ArrowKeysWalkRoundTheItemsAsProgramChanges) {
    TiRadioGroup* g = NewGroup(3);
    // The group needs focus so the key clicks reach it.
    form->FocusControl(g);
    struct Step {
        Qt::Key Key;
        int Index;
    } steps[] = {{Qt::Key_Left, -1}, {Qt::Key_Down, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 2},
                 {Qt::Key_Down, 0},  {Qt::Key_Up, 2},   {Qt::Key_Left, 1}};
    for (const auto& s : steps) {
        QTest::keyClick(TestWidget(g), s.Key);
        EXPECT_EQ(g->ItemIndex(), s.Index);
    }
    EXPECT_EQ(userChanges, 0);
}

TEST_F(RadioGroup, WithoutItemsOrRoomOnlyTheFrameIsDrawn) {
    TiRadioGroup* g = NewGroup(0);
    EXPECT_EQ(g->MaxRows(), 0);
    EXPECT_GE(g->ItemsRowSpacing(), 1);
    EXPECT_NO_THROW(g->ItemAt(5, 5));
    g->Items()->Add("a");
    g->Items()->Add("b");
    // A 12 by 4 box leaves no room for two items, yet both spacings stay at least 1 and
    // hit-testing still returns without throwing.
    g->SetBounds(10, 10, 12, 4);
    Grab(g);
    EXPECT_GE(g->ItemsRowSpacing(), 1);
    EXPECT_GE(g->ItemsColSpacing(), 1);
    EXPECT_NO_THROW(g->ItemAt(0, 0));
}

TEST_F(RadioGroup, TheSelectedButtonHasABlackDotAndTheOthersAreWhite) {
    TiRadioGroup* g = NewGroup(3);
    g->SetItemIndex(1);
    const QImage img = Grab(g);
    const TPoint sel = g->ItemCenter(1), other = g->ItemCenter(0);
    // One pixel right of and above each centre, the selected button shows black and an unselected
    // one shows white.
    EXPECT_EQ(PixelOf(img, sel.x + 1, sel.y - 1), clBlack);
    EXPECT_EQ(PixelOf(img, other.x + 1, other.y - 1), clWhite);
}

}  // namespace

#include "controls/instrument/iCheckBox.h"

namespace {

// A look at both controls side by side, left in $RV350_SHOT_DIR when it is set.
TEST_F(RadioGroup, PictureOfTheChoiceControls) {
    form->SetColor(clBtnFace);
    form->SetBounds(40, 40, 260, 170);
    TiRadioGroup* g = NewGroup(5, 2);
    g->SetCaption("Trace style");
    // Clear drops the generated "Item n" entries, so only the five caption items remain.
    g->Items()->Clear();
    for (const char* s : {"Line", "Steps", "Bars", "Dots", "Area"}) g->Items()->Add(s);
    g->SetItemIndex(3);
    g->SetBackGroundColor(clBtnFace);
    auto* a = Add<TiCheckBox>(12, 120, 97, 17);
    a->SetCaption("Show markers");
    a->SetChecked(true);
    a->SetBackGroundColor(clBtnFace);
    auto* b = Add<TiCheckBox>(130, 120, 97, 17);
    b->SetCaption("Clip to axes");
    b->SetBackGroundColor(clBtnFace);
    form->FocusControl(g);
    // Grabs the whole window so that both check boxes show up beside the group.
    const QImage img = form->Window()->grab().toImage();
    // BoxRect is relative to the check box, so adding its Left and Top gives form coordinates, and
    // 3 pixels inside the checked box still reads white.
    EXPECT_EQ(PixelOf(img, a->Left() + a->BoxRect().Left + 3, a->Top() + a->BoxRect().Top + 3),
              clWhite);
    if (const char* dir = std::getenv("RV350_SHOT_DIR"))
        img.save(QString(dir) + "/choice_controls.png");
}

}  // namespace
