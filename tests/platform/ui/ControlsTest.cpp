/*
 * Drives a shown TForm with real toolkit events to check how controls behave. It covers mouse
 * routing to graphic and windowed controls, enabling, keys and focus order, layout, properties
 * that follow the parent, hints, cursors and mouse capture. Before each test the ControlsTest
 * fixture shows a white 320 by 240 form at (50,50), waits until it is exposed and activates it.
 * The form is destroyed afterwards, which also frees the controls created with it as owner.
 * Handlers made by Note, NoteMouse and NoteMove append to a shared log, so each test compares the
 * exact sequence of events. Events go to TestWidget(control) or to the form's client widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "TestWidget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

// A shown window of known size, with a log the handlers write to.
class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm>();
        form->SetBounds(50, 50, 320, 240);
        form->SetColor(clWhite);
        form->Show();
        // Waiting for exposure and making the window active lets the later clicks and key events
        // reach it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
        form->Window()->activateWindow();
        QApplication::setActiveWindow(form->Window());
    }
    void TearDown() override { form.reset(); }

    QWidget* Client() { return form->ClientWidget(); }
    void Click(QWidget* w, int x, int y) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }
    TNotifyEvent Note(const std::string& what) {
        // Each handler captures this and its label and appends to log, which lives as long as the
        // fixture.
        return [this, what](TObject*) { log.push_back(what); };
    }
    TMouseEvent NoteMouse(const std::string& what) {
        return [this, what](TObject*, TMouseButton, TShiftState, int x, int y) {
            log.push_back(what + " " + std::to_string(x) + "," + std::to_string(y));
        };
    }
    TMouseMoveEvent NoteMove(const std::string& what) {
        return [this, what](TObject*, TShiftState, int x, int y) {
            log.push_back(what + " " + std::to_string(x) + "," + std::to_string(y));
        };
    }
    // Grabs the rendered client widget and reads one pixel, so what the test checks is the
    // painting itself.
    QColor PixelAt(int x, int y) { return Client()->grab().toImage().pixelColor(x, y); }

    std::unique_ptr<TForm> form;
    std::vector<std::string> log;
};

TEST_F(ControlsTest, MouseEventsComeInTheOriginalOrder) {
    auto* box = new TPaintBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(10, 10, 40, 30);
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(100, 10, 60, 25);
    for (TControl* c : std::vector<TControl*>{box, button}) {
        c->OnMouseDown = NoteMouse("down");
        c->OnMouseUp = NoteMouse("up");
        c->OnClick = Note("click");
    }
    // A graphic control gets the press in its own coordinates.
    Click(Client(), 15, 12);
    // (15,12) on the client is (5,2) inside the box at (10,10). OnClick fires before OnMouseUp.
    EXPECT_EQ(log, (std::vector<std::string>{"down 5,2", "click", "up 5,2"}));
    log.clear();
    Click(TestWidget(button), 5, 6);
    EXPECT_EQ(log, (std::vector<std::string>{"down 5,6", "click", "up 5,6"}));
    log.clear();
    // A release outside the control is no click.
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(15, 12));
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
    // The press is inside the box and the release outside it. The box still gets the release, in
    // its own coordinates (80 - 10, 80 - 10) = (70,70), but there is no click.
    EXPECT_EQ(log, (std::vector<std::string>{"down 5,2", "up 70,70"}));
}

TEST_F(ControlsTest, GraphicControlStaysBelowAWindowedSibling) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(20, 20, 60, 60);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clRed);
    // Created later, so it would lie above if it were windowed too.
    auto* box = new TPaintBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(40, 40, 60, 60);
    box->OnPaint = [box](TObject*) {
        box->Canvas()->Brush()->SetColor(clBlue);
        box->Canvas()->FillRect(Rect(0, 0, box->Width(), box->Height()));
    };
    // BringToFront on a graphic control does not lift it over the windowed panel. Where the two
    // overlap, the panel shows and takes presses.
    box->BringToFront();
    panel->OnMouseDown = NoteMouse("panel");
    box->OnMouseDown = NoteMouse("box");

    EXPECT_EQ(form->ControlAtPos({50, 50}), panel);
    EXPECT_EQ(form->ControlAtPos({90, 90}), box);
    QColor overlap = PixelAt(50, 50);
    QColor boxOnly = PixelAt(90, 90);
    EXPECT_EQ(overlap, QColor(255, 0, 0));
    EXPECT_EQ(boxOnly, QColor(0, 0, 255));
    EXPECT_EQ(PixelAt(10, 10), QColor(255, 255, 255));

    QTest::mousePress(TestWidget(panel), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(TestWidget(panel), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    Click(Client(), 90, 90);
    // The panel gets (30,30) in its own coordinates, and the box gets (90 - 40, 90 - 40) =
    // (50,50).
    EXPECT_EQ(log, (std::vector<std::string>{"panel 30,30", "box 50,50"}));
}

TEST_F(ControlsTest, DisabledGraphicControlPassesTheClickThrough) {
    auto* lower = new TPaintBox(form.get());
    lower->SetParent(form.get());
    lower->SetBounds(10, 10, 100, 100);
    auto* upper = new TPaintBox(form.get());
    upper->SetParent(form.get());
    upper->SetBounds(30, 30, 40, 40);
    lower->OnMouseDown = NoteMouse("lower");
    upper->OnMouseDown = NoteMouse("upper");
    form->OnMouseDown = NoteMouse("form");

    // The first click hits upper at (40 - 30, 40 - 30) = (10,10). Once upper is disabled the click
    // reaches lower at (30,30), and with both disabled the form gets it in client coordinates.
    Click(Client(), 40, 40);
    upper->SetEnabled(false);
    Click(Client(), 40, 40);
    lower->SetEnabled(false);
    Click(Client(), 40, 40);
    EXPECT_EQ(log, (std::vector<std::string>{"upper 10,10", "lower 30,30", "form 40,40"}));
}

// A paint box that is there only on its left half.
class HalfBox : public TPaintBox {
  public:
    using TPaintBox::TPaintBox;
    // Only points left of half the width count as inside. Presses elsewhere go to whatever lies
    // below.
    bool HitTest(int x, int) const override { return x < Width() / 2; }
};

TEST_F(ControlsTest, HitTestLetsPressesThroughWhereTheControlIsNotThere) {
    auto* lower = new TPaintBox(form.get());
    lower->SetParent(form.get());
    lower->SetBounds(10, 10, 100, 100);
    auto* upper = new HalfBox(form.get());
    upper->SetParent(form.get());
    upper->SetBounds(30, 30, 40, 40);
    lower->OnMouseDown = NoteMouse("lower");
    lower->OnMouseMove = NoteMove("lower move");
    upper->OnMouseDown = NoteMouse("upper");
    upper->OnMouseMove = NoteMove("upper move");
    form->OnMouseDown = NoteMouse("form");

    struct Case {
        int x, y;
        const char* who;
    } const kCases[] = {
        {35, 35, "upper 5,5"},     // the left half takes the press
        {60, 35, "lower 50,25"},   // the right half lets it through to the box below
        {60, 120, "form 60,120"},  // nothing below but the form
    };
    // At (60,35), upper's own x is 60 - 30 = 30, which is not below its half width of 20. The
    // press therefore goes to lower as (60 - 10, 35 - 10) = (50,25).
    for (const Case& k : kCases) {
        log.clear();
        Click(Client(), k.x, k.y);
        ASSERT_FALSE(log.empty()) << k.who;
        std::vector<std::string> presses;
        // Move notes are filtered out so only the presses are compared.
        for (const auto& l : log)
            if (l.find(" move ") == std::string::npos) presses.push_back(l);
        EXPECT_EQ(presses, (std::vector<std::string>{k.who}));
    }
    EXPECT_EQ(form->ControlAtPos({60, 35}), lower);
    EXPECT_EQ(form->ControlAtPos({35, 35}), upper);
    // Moving over the part that is not there reaches the box below too.
    log.clear();
    QTest::mouseMove(Client(), QPoint(61, 36));
    // (61,36) is x 31 in upper, past its half, so only lower hears the move, at (51,26).
    EXPECT_EQ(log, (std::vector<std::string>{"lower move 51,26"}));
}

TEST_F(ControlsTest, DisabledContainerStopsInputButKeepsItsChildrensState) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 200, 100);
    auto* button = new TButton(form.get());
    button->SetParent(panel);
    button->SetBounds(10, 10, 80, 25);
    button->OnClick = Note("click");
    panel->SetEnabled(false);

    // Enabled is the button's own setting and stays true, and its widget is not greyed.
    // InputEnabled is false under the disabled panel, and that is what stops the click.
    EXPECT_TRUE(button->Enabled());
    EXPECT_TRUE(TestWidget(button)->isEnabled());  // not greyed by its parent
    EXPECT_FALSE(button->InputEnabled());
    Click(TestWidget(button), 5, 5);
    EXPECT_TRUE(log.empty());

    panel->SetEnabled(true);
    Click(TestWidget(button), 5, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"click"}));

    // Its own Enabled greys the button itself.
    button->SetEnabled(false);
    EXPECT_FALSE(TestWidget(button)->isEnabled());
}

TEST_F(ControlsTest, KeyCancelledInOnKeyDownNeverReachesTheControl) {
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 100, 21);
    // Setting key to 0 in OnKeyDown cancels the key: OnKeyPress is not called and nothing is
    // typed. OnKeyPress may also replace the character, so c is inserted as C.
    edit->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
        log.push_back("down " + std::string(1, char(key)));
        if (key == 'A') key = 0;
    };
    edit->OnKeyPress = [this](TObject*, char& key) {
        log.push_back(std::string("press ") + key);
        if (key == 'c') key = 'C';
    };
    edit->SetFocus();
    QTest::keyClick(TestWidget(edit), Qt::Key_A);
    QTest::keyClick(TestWidget(edit), Qt::Key_B);
    QTest::keyClick(TestWidget(edit), Qt::Key_C);
    EXPECT_EQ(edit->Text(), "bC");
    // OnKeyDown sees the uppercase key code, while OnKeyPress sees the typed lowercase character.
    EXPECT_EQ(log, (std::vector<std::string>{"down A", "down B", "press b", "down C", "press c"}));
}

TEST_F(ControlsTest, EveryTypedCharacterReachesKeyPressAsItsUtf8Bytes) {
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, 10, 150, 21);
    std::string seen;
    edit->OnKeyPress = [&seen](TObject*, char& key) {
        seen += key;
        if (key == '\xb6') key = '\xbc';  // the second byte of "ö": it becomes "ü"
        if (key == '\xb8') key = 0;       // the second byte of "中": the character is dropped
    };
    edit->SetFocus();
    // type sends a key press carrying text; commit sends an input-method commit, the way composed
    // input arrives.
    auto type = [&](const char* text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(text));
        QApplication::sendEvent(TestWidget(edit), &press);
    };
    auto commit = [&](const char* text) {
        QInputMethodEvent e;
        e.setCommitString(QString::fromUtf8(text));
        QApplication::sendEvent(TestWidget(edit), &e);
    };
    struct Case {
        std::function<void(const char*)> how;
        const char* text;
        const char* bytesSeen;
        const char* textAfter;
    } const kCases[] = {
        {type, "a", "a", "a"},
        {type, "ö", "\xc3\xb6", "aü"},
        {type, "中", "\xe4\xb8", "aü"},  // cleared at its second byte: no third call
        {commit, "文字", "文字", "aü文字"},
        {commit, "中文", "\xe4\xb8文", "aü文字文"},
    };
    // seen is cleared before each case, so every case shows only the bytes its own input produced.
    // The edit's text builds up across the cases.
    for (const Case& k : kCases) {
        seen.clear();
        k.how(k.text);
        EXPECT_EQ(seen, k.bytesSeen) << k.text;
        EXPECT_EQ(edit->Text(), k.textAfter) << k.text;
    }
}

TEST_F(ControlsTest, FormKeyPreviewSeesKeysFirst) {
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    // KeyPreview runs the form's OnKeyDown before the edit's. Clearing X there means the edit's
    // handler never runs for it and no x is typed.
    form->SetKeyPreview(true);
    form->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
        log.push_back("form");
        if (key == 'X') key = 0;
    };
    edit->OnKeyDown = [this](TObject*, uint16_t&, TShiftState) { log.push_back("edit"); };
    QTest::keyClick(TestWidget(edit), Qt::Key_X);
    QTest::keyClick(TestWidget(edit), Qt::Key_Y);
    EXPECT_EQ(log, (std::vector<std::string>{"form", "form", "edit"}));
    // Only the y key reached the edit.
    EXPECT_EQ(edit->Text(), "y");
}

TEST_F(ControlsTest, SetFocusRunsThePreviousExitHandlerBeforeReturning) {
    auto* a = new TEdit(form.get());
    a->SetName("a");
    a->SetParent(form.get());
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 50, 200, 100);
    auto* b = new TEdit(form.get());
    b->SetParent(panel);
    a->OnEnter = Note("enter a");
    a->OnExit = Note("exit a");
    b->OnEnter = Note("enter b");
    // b's OnExit records whether a already holds the focus at the moment the handler runs.
    b->OnExit = [this, a](TObject*) {
        log.push_back("exit b");
        log.push_back(a->Focused() ? "a focused" : "a not yet focused");
    };
    a->SetFocus();
    EXPECT_EQ(log, (std::vector<std::string>{"enter a"}));
    b->SetFocus();
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
    EXPECT_TRUE(b->Focused());
    a->SetFocus();
    EXPECT_EQ(log.back(), "enter a");
    EXPECT_EQ(log[log.size() - 3], "exit b");
    EXPECT_EQ(log[log.size() - 2], "a focused");  // the focus moved before the handlers ran
    EXPECT_EQ(form->ActiveControl(), a);

    // A hidden control cannot take the focus.
    b->Hide();
    // A hidden control makes SetFocus throw EInvalidOperation rather than silently doing nothing.
    EXPECT_THROW(b->SetFocus(), EInvalidOperation);
}

TEST_F(ControlsTest, LabelAcceleratorFocusesItsControl) {
    auto* a = new TEdit(form.get());
    a->SetParent(form.get());
    auto* b = new TEdit(form.get());
    b->SetParent(form.get());
    b->SetTop(40);
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    // "&Name" makes N the label's accelerator. Alt+N moves the focus to the FocusControl, and the
    // N is not typed into a.
    label->SetCaption("&Name");
    label->SetFocusControl(b);
    a->SetFocus();
    QTest::keyClick(TestWidget(a), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(b->Focused());
    EXPECT_EQ(a->Text(), "");
}

TEST_F(ControlsTest, AutoScrollShowsWhatLiesBelowTheClientArea) {
    auto* low = new TPanel(form.get());
    low->SetParent(form.get());
    low->SetBounds(0, 600, 50, 50);
    // The panel at y = 600 lies below the 240-pixel form, so with AutoScroll on the form can
    // scroll down to 400. Turning AutoScroll off puts the position back to 0.
    form->SetAutoScroll(true);
    QApplication::processEvents();
    form->SetVertScrollPosition(400);
    EXPECT_EQ(form->VertScrollPosition(), 400);
    form->SetAutoScroll(false);
    EXPECT_EQ(form->VertScrollPosition(), 0);
}

TEST_F(ControlsTest, CustomControlTakesTheFocusWhenAskedButNotFromAClick) {
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    auto* custom = new TCustomControl(form.get());
    custom->SetParent(form.get());
    custom->SetBounds(10, 50, 40, 40);
    custom->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
        log.push_back("key " + std::to_string(key));
    };
    edit->SetFocus();
    // A click on a TCustomControl leaves the focus on the edit, while an explicit SetFocus moves
    // it.
    Click(TestWidget(custom), 5, 5);
    EXPECT_TRUE(edit->Focused());
    EXPECT_TRUE(custom->CanFocus());
    custom->SetFocus();
    EXPECT_TRUE(custom->Focused());
    QTest::keyClick(TestWidget(custom), Qt::Key_Up);
    // Key_Up reaches OnKeyDown as key code 38.
    EXPECT_EQ(log, (std::vector<std::string>{"key 38"}));
}

TEST_F(ControlsTest, MouseActivateComesFirstAndMayEatThePress) {
    auto* custom = new TCustomControl(form.get());
    custom->SetParent(form.get());
    custom->SetBounds(10, 10, 40, 40);
    TMouseActivate answer = maNoActivateAndEat;
    // OnMouseActivate runs before OnMouseDown and gets the point and the hit code 1.
    // maNoActivateAndEat swallows the first press, so no down is logged; maDefault lets the second
    // press through.
    custom->OnMouseActivate = [&](TObject*, TMouseButton, TShiftState, int x, int y, int hit,
                                  TMouseActivate& ma) {
        log.push_back("activate " + std::to_string(x) + "," + std::to_string(y) + " " +
                      std::to_string(hit));
        ma = answer;
    };
    custom->OnMouseDown = NoteMouse("down");
    Click(TestWidget(custom), 4, 5);
    answer = maDefault;
    Click(TestWidget(custom), 4, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"activate 4,5 1", "activate 4,5 1", "down 4,5"}));
}

TEST_F(ControlsTest, ClickingAnEditMovesTheFocusBeforeOnMouseDown) {
    auto* a = new TEdit(form.get());
    a->SetParent(form.get());
    auto* b = new TEdit(form.get());
    b->SetParent(form.get());
    b->SetTop(40);
    a->OnExit = Note("exit a");
    b->OnMouseDown = NoteMouse("down b");
    a->SetFocus();
    Click(TestWidget(b), 3, 3);
    // The focus moves, running a's OnExit, before b's OnMouseDown is called.
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "down b 3,3"}));
    EXPECT_TRUE(b->Focused());
}

TEST_F(ControlsTest, TabMovesThroughControlsInTabOrder) {
    auto* a = new TEdit(form.get());
    a->SetParent(form.get());
    auto* b = new TEdit(form.get());
    b->SetParent(form.get());
    auto* c = new TEdit(form.get());
    c->SetParent(form.get());
    // SetTabOrder(0) moves c to the front and shifts the others up, so a becomes 1. Tab from a
    // skips b, which is no tab stop, and wraps to c; Shift+Tab goes back to a.
    c->SetTabOrder(0);  // c, a, b
    b->SetTabStop(false);
    EXPECT_EQ(c->TabOrder(), 0);
    EXPECT_EQ(a->TabOrder(), 1);
    c->SetFocus();
    QTest::keyClick(TestWidget(c), Qt::Key_Tab);
    EXPECT_TRUE(a->Focused());
    QTest::keyClick(TestWidget(a), Qt::Key_Tab);
    EXPECT_TRUE(c->Focused());  // b is no tab stop
    QTest::keyClick(TestWidget(c), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(a->Focused());
}

TEST_F(ControlsTest, HandledWheelDoesNotReachTheParent) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 200, 200);
    auto* inner = new TPanel(form.get());
    inner->SetParent(panel);
    inner->SetBounds(10, 10, 50, 50);
    bool handle = true;
    inner->OnMouseWheel = [&](TObject*, TShiftState, int delta, TPoint, bool& handled) {
        log.push_back("inner " + std::to_string(delta));
        handled = handle;
    };
    panel->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
        log.push_back("panel");
        handled = true;
    };
    // wheel sends the event to the inner panel at (20,20). inner's handled flag decides whether it
    // also reaches the outer panel: 120 is handled, while -120 is not and goes on to the panel.
    auto wheel = [&](int delta) {
        QPoint local(20, 20);
        QWheelEvent e(local, TestWidget(inner)->mapToGlobal(local), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(TestWidget(inner), &e);
    };
    wheel(120);
    handle = false;
    wheel(-120);
    EXPECT_EQ(log, (std::vector<std::string>{"inner 120", "inner -120", "panel"}));
}

TEST_F(ControlsTest, PerformDeliversControlMessagesSynchronously) {
    struct TEcho : public TCustomControl {
        using TCustomControl::TCustomControl;
        std::vector<uint32_t> seen;
        int enter = 0;

      protected:
        // Records every message, answers WM_USER + 5 itself with WParam + LParam, and passes
        // everything else to the base.
        void Dispatch(TMessage& m) override {
            seen.push_back(m.Msg);
            if (m.Msg == WM_USER + 5) {
                m.Result = LRESULT(m.WParam + m.LParam);
                return;
            }
            TCustomControl::Dispatch(m);
        }
        void MouseEnter() override { ++enter; }
    };
    auto* c = new TEcho(form.get());
    c->SetParent(form.get());
    c->seen.clear();  // taking the parent's font was one already
    // Perform dispatches at once and returns Result: 40 + 2 = 42.
    EXPECT_EQ(c->Perform(WM_USER + 5, 40, 2), 42);
    // CM_MOUSEENTER goes through the base Dispatch to the MouseEnter override.
    c->Perform(CM_MOUSEENTER);
    EXPECT_EQ(c->enter, 1);
    c->SetEnabled(false);
    c->SetColor(clRed);
    // SetEnabled and SetColor each send their change message to the control, in call order.
    EXPECT_EQ(c->seen, (std::vector<uint32_t>{WM_USER + 5, CM_MOUSEENTER, CM_ENABLEDCHANGED,
                                              CM_COLORCHANGED}));
}

TEST_F(ControlsTest, FontAndColourFollowTheParentUntilSetOwnly) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto* a = new TLabel(form.get());
    a->SetParent(panel);
    auto* b = new TLabel(form.get());
    b->SetParent(panel);
    // b follows the panel's colour; a keeps its own colour.
    b->SetParentColor(true);
    b->Font()->SetColor(clGreen);  // b now keeps its own font
    panel->Font()->SetHeight(-13);
    panel->Font()->SetColor(clBlue);
    panel->SetColor(clYellow);
    EXPECT_EQ(a->Font()->Height(), -13);
    EXPECT_EQ(a->Font()->Color(), clBlue);
    EXPECT_TRUE(a->ParentFont());
    EXPECT_EQ(b->Font()->Color(), clGreen);
    EXPECT_FALSE(b->ParentFont());
    EXPECT_EQ(b->Color(), clYellow);
    EXPECT_NE(a->Color(), clYellow);
}

TEST_F(ControlsTest, AlignAndAnchorsFollowTheParentSize) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, 200, 100);
    auto* top = new TPanel(form.get());
    top->SetParent(panel);
    top->SetHeight(20);
    top->SetAlign(alTop);
    auto* client = new TPanel(form.get());
    client->SetParent(panel);
    client->SetAlign(alClient);
    auto* corner = new TButton(form.get());
    corner->SetParent(panel);
    corner->SetBounds(150, 70, 40, 20);
    // Anchored right and bottom, the button keeps its distance to those edges: 200 - 190 = 10 and
    // 100 - 90 = 10. In a 300 by 150 panel it therefore spans 250..290 across and 120..140 down.
    corner->SetAnchors(AnchorBit(akRight) | AnchorBit(akBottom));

    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 200, 20));
    // alTop takes the top 20 rows and alClient the rest.
    EXPECT_EQ(client->BoundsRect(), Rect(0, 20, 200, 100));
    panel->SetBounds(0, 0, 300, 150);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 20));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 20, 300, 150));
    EXPECT_EQ(corner->BoundsRect(), Rect(250, 120, 290, 140));
}

TEST_F(ControlsTest, ControlsListFollowsZOrder) {
    auto* a = new TPanel(form.get());
    a->SetParent(form.get());
    auto* b = new TLabel(form.get());
    b->SetParent(form.get());
    EXPECT_EQ(form->ControlCount(), 2);
    EXPECT_EQ(form->Controls(0), a);
    // Controls lists the children from bottom to top. BringToFront moves a to the last index, and
    // SendToBack moves it back to 0.
    a->BringToFront();
    EXPECT_EQ(form->Controls(1), a);
    a->SendToBack();
    EXPECT_EQ(form->Controls(0), a);
    // Deleting b also removes it from its parent's list of controls.
    delete b;
    EXPECT_EQ(form->ControlCount(), 1);
    EXPECT_EQ(form->FindComponent("b"), nullptr);
}

}  // namespace

namespace {

TEST_F(ControlsTest, ShowHintFollowsTheParentUntilSetOwnly) {
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto* label = new TLabel(form.get());
    label->SetParent(panel);
    // ShowHint starts off and follows the parent while ParentShowHint is on.
    EXPECT_FALSE(label->ShowHint());
    form->SetShowHint(true);
    EXPECT_TRUE(panel->ShowHint());
    EXPECT_TRUE(label->ShowHint());
    // Set ownly: the panel stops following, and its children follow the panel.
    panel->SetShowHint(false);
    EXPECT_FALSE(panel->ParentShowHint());
    EXPECT_FALSE(label->ShowHint());
    EXPECT_TRUE(label->ParentShowHint());
    auto* shape = new TShape(form.get());
    shape->SetParent(panel);  // a new child takes its parent's at once
    EXPECT_FALSE(shape->ShowHint());
    // Toggling the form's ShowHint no longer reaches the panel.
    form->SetShowHint(false);
    form->SetShowHint(true);
    EXPECT_FALSE(panel->ShowHint());
    // Following again takes the parent's value down the whole branch.
    panel->SetParentShowHint(true);
    EXPECT_TRUE(panel->ShowHint());
    EXPECT_TRUE(label->ShowHint());
    EXPECT_TRUE(shape->ShowHint());
    // Once set on its own, the label stays off, while the shape still follows the branch and turns
    // on.
    label->SetShowHint(false);
    form->SetShowHint(false);
    form->SetShowHint(true);
    EXPECT_FALSE(label->ShowHint());
    EXPECT_TRUE(shape->ShowHint());
}

// A panel holding a label, and a shape straight on the form: graphic controls have no widget,
// yet their hint and cursor show where they lie.
class HintCursorTest : public ControlsTest {
  protected:
    // The shape lies at (10,10) on the form. The label lies at (10,10) inside the panel at
    // (100,100), which is (110,110) to (160,130) in form coordinates.
    void SetUp() override {
        ControlsTest::SetUp();
        form->SetShowHint(true);
        form->SetHint("Main window");
        form->SetCursor(crSizeAll);
        panel = new TPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(100, 100, 150, 100);
        panel->SetHint("Panel|The panel's long hint");
        label = new TLabel(form.get());
        label->SetParent(panel);
        label->SetAutoSize(false);
        label->SetBounds(10, 10, 50, 20);
        label->SetHint("Volume|Sets the volume");
        label->SetCursor(crHandPoint);
        shape = new TShape(form.get());
        shape->SetParent(form.get());
        shape->SetBounds(10, 10, 40, 40);
        shape->SetHint("Led");
        shape->SetCursor(crCross);
    }
    TPanel* panel = nullptr;
    TLabel* label = nullptr;
    TShape* shape = nullptr;
};

TEST_F(HintCursorTest, HintAndCursorAreFoundAtAPoint) {
    struct Case {
        const char* name;
        std::function<void()> change;
        TPoint at;  // form client coordinates
        std::string hint;
        TCursor cursor;
    } cases[] = {
        {"on the label", [] {}, {115, 115}, "Volume", crHandPoint},
        {"on the panel beside it", [] {}, {200, 180}, "Panel", crDefault},
        {"on the shape", [] {}, {20, 20}, "Led", crCross},
        {"on the form", [] {}, {300, 20}, "Main window", crSizeAll},
        {"disabled shape: hint still, cursor of the form",
         [&] { shape->SetEnabled(false); },
         {20, 20},
         "Led",
         crSizeAll},
        {"label without hints: its parent's",
         [&] { label->SetShowHint(false); },
         {115, 115},
         "Panel",
         crHandPoint},
        {"no hints on the window", [&] { form->SetShowHint(false); }, {20, 20}, "", crSizeAll},
    };
    // Each case's change stays in force for the later cases. A hint containing "|" gives only the
    // part before it. A disabled shape still gives its hint but falls back to the form's cursor.
    // The panel has no cursor of its own, so it gives crDefault.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(form->HintAt(c.at), c.hint);
        EXPECT_EQ(form->CursorAt(c.at), c.cursor);
    }
}

TEST_F(HintCursorTest, TheToolkitShowsTheCursorAndTooltipOfAGraphicControl) {
    // move sends a bare mouse move to a widget, and the test then reads which cursor that widget
    // was given.
    auto move = [](QWidget* w, QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    QWidget* panelClient = panel->ClientWidget();
    move(panelClient, QPoint(15, 15));
    EXPECT_EQ(panelClient->cursor().shape(), Qt::PointingHandCursor);
    move(panelClient, QPoint(100, 80));
    EXPECT_FALSE(panelClient->testAttribute(Qt::WA_SetCursor));  // back to the panel's own
    move(Client(), QPoint(20, 20));
    EXPECT_EQ(Client()->cursor().shape(), Qt::CrossCursor);
    move(Client(), QPoint(300, 20));
    EXPECT_EQ(Client()->cursor().shape(), Qt::SizeAllCursor);  // the form's, from its window

    // tip sends a tooltip help event and returns the tooltip text shown, or an empty string when
    // none is visible.
    auto tip = [](QWidget* w, QPoint p) {
        QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &e);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    EXPECT_EQ(tip(panelClient, QPoint(15, 15)), "Volume");
    EXPECT_EQ(tip(Client(), QPoint(20, 20)), "Led");
    EXPECT_EQ(tip(panelClient, QPoint(100, 80)), "Panel");
    // No hints on the window: the tip shown goes (the toolkit lets it fade out).
    form->SetShowHint(false);
    tip(Client(), QPoint(20, 20));
    // qWaitFor polls until the tooltip is gone and fails if it is still showing after the timeout.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
}

// A panel that notes where the mouse capture went when it lost it.
struct TCaptureWatcher : TPanel {
    using TPanel::TPanel;
    // Records the LParam of each WM_CAPTURECHANGED as the control that took the capture, or null
    // when nobody did, then lets the panel handle the message.
    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_CAPTURECHANGED) lostTo.push_back(reinterpret_cast<TControl*>(m.LParam));
        TPanel::Dispatch(m);
    }
    std::vector<TControl*> lostTo;
};

TEST_F(ControlsTest, TheControlHoldingTheCaptureIsToldWhenItGoes) {
    auto* a = new TCaptureWatcher(form.get());
    auto* b = new TCaptureWatcher(form.get());
    a->SetParent(form.get());
    b->SetParent(form.get());
    a->SetBounds(0, 0, 50, 50);
    b->SetBounds(60, 0, 50, 50);
    a->SetMouseCapture(true);
    EXPECT_TRUE(a->MouseCapture());
    a->SetMouseCapture(true);  // taking it again tells nobody
    EXPECT_TRUE(a->lostTo.empty());
    b->SetMouseCapture(true);  // b takes it from a
    EXPECT_EQ(a->lostTo, (std::vector<TControl*>{b}));
    EXPECT_FALSE(a->MouseCapture());
    b->SetMouseCapture(false);  // letting go tells the control itself, with no taker
    EXPECT_EQ(b->lostTo, (std::vector<TControl*>{nullptr}));
    b->SetMouseCapture(false);  // not held: nothing
    EXPECT_EQ(b->lostTo.size(), 1u);
    // A popup menu takes the mouse when it opens.
    a->SetMouseCapture(true);
    TPopupMenu menu;
    auto* item = new TMenuItem(&menu);
    item->SetCaption("Item");
    menu.Items()->Add(item);
    // Opening the popup takes the capture from a with no control as taker, which appends nullptr.
    menu.Popup(60, 60);
    EXPECT_EQ(a->lostTo, (std::vector<TControl*>{b, nullptr}));
    menu.Menu()->hide();
}

}  // namespace
