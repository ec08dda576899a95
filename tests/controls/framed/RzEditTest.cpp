/*
 * Exercises TRzCustomEdit on the EditsFixture form. Each test adds edits through the Edit helper
 * and drives them with setters, focus changes, key clicks or painting. It then checks state
 * colours, stored-property flags, focus movement, frame settings, frame-controller links,
 * drop-button events and validation errors. Tests that need somewhere else to put the focus add a
 * second edit at top 60.
 */
#include "EditsFixture.h"
#include "TestWidget.h"
#include "controls/framed/RzEdit.h"
#include "controls/framed/RzFrameController.h"

namespace {

class RzEditTest : public EditsFixture {
  protected:
    // Places the edit at x 10 with width 100, so it covers columns 10 to 109.
    TRzCustomEdit* Edit(int top = 10) {
        auto* e = Add<TRzCustomEdit>(10, top);
        e->SetWidth(100);
        return e;
    }
};

TEST_F(RzEditTest, StateColoursFollowFocusEnabledAndReadOnly) {
    auto* e = Edit();
    auto* other = Edit(60);
    e->SetFocusColor(clAqua);
    e->SetDisabledColor(clSilver);
    e->SetReadOnlyColor(clYellow);
    struct Case {
        bool focused, enabled, readOnly, readOnlyOnFocus;
        TColor shown;
    } cases[] = {
        {false, true, false, false, clWindow},  {true, true, false, false, clAqua},
        {false, false, false, false, clSilver}, {false, true, true, false, clYellow},
        {true, true, true, false, clAqua},   // focused read-only shows the focus colour...
        {true, true, true, true, clYellow},  // ...unless it keeps the read-only one
        {false, false, true, false, clSilver},
    };
    // Every case first moves focus to the other edit and re-enables this one, so no focus or
    // disabled state carries over from the previous case; enabling is applied last, after the
    // optional focus.
    for (const auto& c : cases) {
        other->SetFocus();
        e->SetEnabled(true);
        e->SetReadOnlyColorOnFocus(c.readOnlyOnFocus);
        e->SetReadOnly(c.readOnly);
        if (c.focused) e->SetFocus();
        e->SetEnabled(c.enabled);
        EXPECT_EQ(e->Color(), c.shown) << c.focused << c.enabled << c.readOnly << c.readOnlyOnFocus;
    }
}

TEST_F(RzEditTest, FocusColourFollowsTheColourOnlyWhileEqual) {
    auto* e = Edit();
    e->SetColor(clLime);
    // While the focus colour equals the colour, setting the colour moves the focus colour too;
    // once they differ, a new colour leaves the focus colour at clAqua.
    EXPECT_EQ(e->FocusColor(), clLime);
    e->SetFocusColor(clAqua);
    e->SetColor(clRed);
    EXPECT_EQ(e->FocusColor(), clAqua);
}

TEST_F(RzEditTest, DisabledColourIsNotWrittenAsTheColour) {
    auto* e = Edit();
    e->SetColor(clLime);
    const TPropInfo* color = e->ClassInfo().Find("Color");
    ASSERT_NE(color, nullptr);
    EXPECT_TRUE(color->IsStored(e));
    // Disabled, the edit shows clBtnFace and Color reports itself as not stored, so the disabled
    // colour is not written out as the colour; re-enabling brings clLime back.
    e->SetEnabled(false);
    EXPECT_EQ(e->Color(), clBtnFace);
    EXPECT_FALSE(color->IsStored(e));
    e->SetEnabled(true);
    EXPECT_EQ(e->Color(), clLime);
}

TEST_F(RzEditTest, EnterMovesTheFocusOnlyWithTabOnEnter) {
    auto* e = Edit();
    auto* other = Edit(60);
    e->SetFocus();
    // Without TabOnEnter, Return leaves the focus where it is; with it, the focus moves on to the
    // edit at top 60.
    QTest::keyClick(TestWidget(e), Qt::Key_Return);
    EXPECT_TRUE(e->Focused());
    e->SetTabOnEnter(true);
    QTest::keyClick(TestWidget(e), Qt::Key_Return);
    EXPECT_TRUE(other->Focused());
}

TEST_F(RzEditTest, FrameHotTrackTurnsTheFrameOnWithAllSides) {
    auto* e = Edit();
    e->SetFrameSides(SideBit(sdTop));
    // Hot tracking forces the frame visible and widens the single top side to all sides.
    e->SetFrameHotTrack(true);
    EXPECT_TRUE(e->FrameVisible());
    EXPECT_EQ(e->FrameSides(), sdAllSides);
}

TEST_F(RzEditTest, LegacyFrameFlatBecomesStatusWithLoweredHotStyle) {
    auto* e = Edit();
    const TPropInfo* p = e->ClassInfo().Find("FrameFlat");
    ASSERT_NE(p, nullptr);
    // FrameFlat is not stored, yet writing ordinal 1 through it still takes effect: the edit gets
    // hot tracking, fsStatus as the normal style and fsLowered as the hot style.
    EXPECT_FALSE(p->IsStored(e));
    p->SetOrd(e, 1);
    EXPECT_TRUE(e->FrameHotTrack());
    EXPECT_EQ(e->FrameStyle(), fsStatus);
    EXPECT_EQ(e->FrameHotStyle(), fsLowered);
}

TEST_F(RzEditTest, FramePaintsOverTheEditAndTurnsHotWithFocus) {
    auto* e = Edit();
    auto* other = Edit(60);
    // Bounds 10,10,100,21 cover columns 10 to 109 and rows 10 to 30, so (10,20), (109,20) and
    // (60,30) lie on the left, right and bottom frame edges; processEvents lets the paint happen
    // before each Shot.
    e->SetBounds(10, 10, 100, 21);
    e->SetFrameVisible(true);
    e->SetFrameColor(clRed);
    e->SetFrameHotColor(clBlue);
    e->SetFrameHotTrack(true);
    e->SetFrameStyle(fsFlat);
    e->SetFrameHotStyle(fsFlat);
    other->SetFocus();
    QApplication::processEvents();
    QImage img = Shot();
    EXPECT_EQ(At(img, 10, 20), clRed);
    EXPECT_EQ(At(img, 109, 20), clRed);
    e->SetFocus();
    QApplication::processEvents();
    img = Shot();
    EXPECT_EQ(At(img, 10, 20), clBlue);
    EXPECT_EQ(At(img, 60, 30), clBlue);
}

TEST_F(RzEditTest, FrameControllerOwnsItsPropertiesInTheDescription) {
    auto* e = Edit();
    TRzFrameController controller(form.get());
    const TPropInfo* frameColor = e->ClassInfo().Find("FrameColor");
    EXPECT_TRUE(frameColor->IsStored(e));
    // Linked with every notification, FrameColor belongs to the controller and is not stored on
    // the edit; clearing its bit in the notification set hands it back.
    e->SetFrameController(&controller);
    EXPECT_FALSE(frameColor->IsStored(e));
    e->SetFrameControllerNotifications(fcpAllConnections & ~(1u << fcpFrameColor));
    EXPECT_TRUE(frameColor->IsStored(e));
}

TEST_F(RzEditTest, FrameControllerSetsTheLookOfItsEdits) {
    auto* e = Edit();
    // Created with new because the test deletes it midway, after which the edit's FrameController
    // link reads nullptr.
    auto* controller = new TRzFrameController(form.get());
    e->SetFrameController(controller);
    controller->SetFrameColor(clRed);
    controller->SetFocusColor(clAqua);
    EXPECT_EQ(e->FrameColor(), clRed);
    EXPECT_EQ(e->FocusColor(), clAqua);
    // A property the edit keeps for itself is left alone.
    e->SetFrameControllerNotifications(fcpAllConnections & ~(1u << fcpFrameColor));
    controller->SetFrameColor(clBlue);
    EXPECT_EQ(e->FrameColor(), clRed);
    delete controller;
    EXPECT_EQ(e->FrameController(), nullptr);
}

TEST_F(RzEditTest, DropButtonRunsDropDownThenCloseUpAndHidesWhileReadOnly) {
    auto* e = Edit();
    e->OnDropDown = Note("drop down");
    e->OnCloseUp = Note("close up");
    e->SetDropButtonVisible(true);
    EXPECT_TRUE(e->ShowDropButton());
    e->SetFocus();
    // Shift+F4 does not open the drop-down; Alt+Down does, and the log shows OnDropDown running
    // before OnCloseUp.
    QTest::keyClick(TestWidget(e), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_TRUE(log.empty());
    QTest::keyClick(TestWidget(e), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(log, (std::vector<std::string>{"drop down", "close up"}));
    e->SetReadOnly(true);
    EXPECT_FALSE(e->ShowDropButton());
    e->SetReadOnly(false);
    EXPECT_TRUE(e->ShowDropButton());
}

TEST_F(RzEditTest, ValidationHandlerMessageIsRaised) {
    auto* e = Edit();
    std::string message = "Out of range";
    // The handler captures message by reference, so clearing it changes the second call: a
    // non-empty message becomes the EDBEditError text, an empty one gives the default text, and
    // FAIL() is reached only if nothing is thrown.
    e->OnValidateError = [&](TObject*, std::string& m) { m = message; };
    try {
        e->ValidateError();
        FAIL();
    } catch (const EDBEditError& err) {
        EXPECT_EQ(std::string(err.what()), "Out of range");
    }
    message.clear();
    try {
        e->ValidateError();
        FAIL();
    } catch (const EDBEditError& err) {
        EXPECT_EQ(std::string(err.what()), "Invalid input value");
    }
}

}  // namespace
