// The owner-drawn check box: its change rules, input, automatic size and face.

#include <QTest>

#include "InstrumentFixture.h"
#include "controls/instrument/iCheckBox.h"
#include "platform/ui/Canvas.h"

namespace {

// Each test gets a new check box on the shown white form, plus two counters: OnChange counts every
// change of state, while OnChangeUser counts only changes that come from input.
class CheckBox : public InstrumentTestBase {
  protected:
    // Placed at (20, 20) with a height of 17, so the click point (5, 8) used below falls on the
    // box near its vertical middle.
    TiCheckBox* NewBox() {
        auto* c = Add<TiCheckBox>(20, 20, 97, 17);
        c->OnChange = [this](TObject*) { ++changes; };
        c->OnChangeUser = [this](TObject*) { ++userChanges; };
        return c;
    }
    // Press and release at the same point, sent to the control's own window so they pass through
    // its real input handling.
    void Click(TiCheckBox* c, QPoint at) {
        QTest::mousePress(TestWidget(c), Qt::LeftButton, {}, at);
        QTest::mouseRelease(TestWidget(c), Qt::LeftButton, {}, at);
    }
    int changes = 0, userChanges = 0;
};

// The box starts unchecked, so setting false is no change and fires nothing. The veto handler is
// told the property name and refuses with allow = false, which keeps the old value and also
// suppresses OnChange.
TEST_F(CheckBox, SettingTheSameValueOrAVetoedOneFiresNothing) {
    TiCheckBox* c = NewBox();
    c->SetChecked(false);
    EXPECT_EQ(changes, 0);
    std::string asked;
    c->OnRequestEdit = [&](TObject*, const std::string& name, bool& allow) {
        asked = name;
        allow = false;
    };
    c->SetChecked(true);
    EXPECT_EQ(asked, "Checked");
    EXPECT_FALSE(c->Checked());
    EXPECT_EQ(changes, 0);
}

// A change made in code fires OnChange and OnChangeProtected but not OnChangeUser. The click then
// toggles the box back to false and counts in both counters.
TEST_F(CheckBox, AClickIsAUserChangeAndCodeIsNot) {
    TiCheckBox* c = NewBox();
    std::string protectedName;
    c->OnChangeProtected = [&](TObject*, const std::string& name) { protectedName = name; };
    c->SetChecked(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(userChanges, 0);
    EXPECT_EQ(protectedName, "Checked");
    Click(c, QPoint(5, 8));
    EXPECT_FALSE(c->Checked());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(userChanges, 1);
}

TEST_F(CheckBox, AReleaseOutsideTheControlLeavesItAlone) {
    TiCheckBox* c = NewBox();
    QTest::mousePress(TestWidget(c), Qt::LeftButton, {}, QPoint(5, 8));
    // Released ten pixels past the right edge, so the press alone must not toggle the box.
    QTest::mouseRelease(TestWidget(c), Qt::LeftButton, {}, QPoint(c->Width() + 10, 8));
    EXPECT_FALSE(c->Checked());
    EXPECT_EQ(changes, 0);
}

TEST_F(CheckBox, TheSpaceBarTogglesOnItsRelease) {
    TiCheckBox* c = NewBox();
    // Focus is needed so the key events reach the box.
    form->FocusControl(c);
    QTest::keyPress(TestWidget(c), Qt::Key_Space);
    EXPECT_FALSE(c->Checked());
    QTest::keyRelease(TestWidget(c), Qt::Key_Space);
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(userChanges, 1);
}

TEST_F(CheckBox, SizesItselfToItsCaptionKeepingTheBoxSide) {
    TiCheckBox* c = NewBox();
    // A 1x1 bitmap with the box's font measures the caption as the box does; the expected size is
    // the text width plus 20 and the text height plus 4.
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font()->Assign(*c->Font());
    c->SetCaption("Show legend");
    const TSize t = scratch.Canvas()->TextExtent("Show legend");
    EXPECT_EQ(c->Width(), t.cx + 20);
    EXPECT_EQ(c->Height(), t.cy + 4);
    EXPECT_EQ(c->Left(), 20);
    // Box on the right: the right edge stays put.
    c->SetAlignment(taLeftJustify);
    // With the box on the right, a longer caption moves Left rather than the right edge.
    const int right = c->Left() + c->Width();
    c->SetCaption("Show the whole legend");
    EXPECT_EQ(c->Left() + c->Width(), right);
    // Centred: the width is left alone.
    c->SetAlignment(taCenter);
    const int width = c->Width();
    c->SetCaption("X");
    EXPECT_EQ(c->Width(), width);
}

TEST_F(CheckBox, DrawsAWhiteSunkenBoxWithABlackTick) {
    TiCheckBox* c = NewBox();
    c->SetBackGroundColor(RGB(200, 200, 200));
    c->SetChecked(true);
    QImage img = Grab(c);
    const TRect box = c->BoxRect();
    // The tick sits relative to half the control's height and not the box's top, so the rows
    // checked start at cy + 2.
    const int cy = c->Height() / 2;
    EXPECT_EQ(box.Left, 0);
    EXPECT_EQ(box.Right - box.Left, 13);
    EXPECT_EQ(PixelOf(img, box.Left + 3, box.Top + 3), clWhite);
    // The tick: three rows of one-pixel lines through (x + 5, c + 2).
    for (int dy = 0; dy < 3; ++dy) EXPECT_EQ(PixelOf(img, box.Left + 5, cy + 2 + dy), clBlack);
    c->SetChecked(false);
    img = Grab(c);
    // Unchecked, the same tick pixel shows the box's white fill.
    EXPECT_EQ(PixelOf(img, box.Left + 5, cy + 3), clWhite);
    // Disabled, the box takes the background colour.
    c->SetEnabled(false);
    img = Grab(c);
    EXPECT_EQ(PixelOf(img, box.Left + 5, cy + 3), RGB(200, 200, 200));
}

}  // namespace
