/*
 * Checks the wrapped standard controls (labels, list and combo boxes, edits, memos, check and
 * radio buttons, up-downs, bars, menus, the timer component, scroll box, shapes and the value list
 * editor) against what a program built on them expects. Each test gets a fresh, shown, white
 * 320x240 form from the fixture, adds controls to it, then either calls the controls' own setters
 * or drives the toolkit widget that TestWidget returns with mouse and key events. It checks
 * properties, the order of events recorded in the shared log, or pixels grabbed from the form. A
 * font file is pinned for the whole suite so measured text widths and grabbed pictures repeat from
 * machine to machine.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <vector>

#include "TestWidget.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace {

class StdCtrlsTest : public ::testing::Test {
  protected:
    // The pin is taken once before the first test and released after the last, so every TextWidth
    // and grab in the suite sees the same font; if pinning fails the suite stops here.
    static void SetUpTestSuite() { ASSERT_TRUE(PinFontFile(DefaultTestFontFile())); }
    static void TearDownTestSuite() { UnpinFont(); }
    // The wait for exposure matters because grabs, focus and synthetic clicks need a mapped
    // window; without it pixel checks can read an unpainted surface.
    void SetUp() override {
        form = std::make_unique<TForm>();
        // Later checks lean on this size: the status bar must span the client width, and a menu
        // bar must push the client height below the 240 set here.
        form->SetBounds(40, 40, 320, 240);
        form->SetColor(clWhite);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    }
    template <class T>
    T* Add() {
        // The form goes to the constructor and is also made the parent, so the control appears in
        // the form's client area; tests delete a control themselves only where deletion is what
        // they test.
        auto* c = new T(form.get());
        c->SetParent(form.get());
        return c;
    }
    int TextWidth(const std::string& s, const TFont& font) {
        // A 1x1 image is enough because only the font metrics are used; the result is the width
        // AutoSize is expected to give for the shown text.
        QImage img(1, 1, QImage::Format_RGB32);
        TCanvas c(&img);
        c.SetFont(font);
        return c.TextWidth(s);
    }
    // Held by a pointer so a test can destroy the whole form midway with reset and check what
    // happens on the way down.
    std::unique_ptr<TForm> form;
    // Handlers append here and tests compare the whole vector, so both the order and the number of
    // events count.
    std::vector<std::string> log;
};

TEST_F(StdCtrlsTest, LabelAmpersandRuleAndAutoSize) {
    auto* label = Add<TLabel>();
    // With ShowAccelChar on, "&&" is drawn as one "&" and a single "&" marks the accelerator and
    // is not drawn; with it off the caption is drawn as written, so "Save && Load" measures as
    // "Save & Load" only in the first case.
    struct Case {
        const char* caption;
        bool showAccel;
        const char* shown;
    } cases[] = {
        {"Save && Load", true, "Save & Load"},
        {"&Open", true, "Open"},
        {"Save && Load", false, "Save && Load"},
        {"A&B", false, "A&B"},
    };
    for (const auto& c : cases) {
        label->SetShowAccelChar(c.showAccel);
        label->SetCaption(c.caption);
        // AutoSize fits the width of what is shown.
        EXPECT_EQ(label->Width(), TextWidth(c.shown, *label->Font())) << c.caption;
        EXPECT_GT(label->Height(), 0);
    }
    // A right-aligned label keeps its right edge.
    label->SetShowAccelChar(true);
    label->SetAlignment(taRightJustify);
    // Setting bounds at the current size fixes the right edge at 100 plus the width; the longer
    // caption must then grow the label to the left, moving Left and keeping the sum.
    label->SetBounds(100, 10, label->Width(), label->Height());
    int right = label->Left() + label->Width();
    label->SetCaption("a much longer caption");
    EXPECT_EQ(label->Left() + label->Width(), right);
}

TEST_F(StdCtrlsTest, LabelPaintsItsColourUnlessTransparent) {
    auto* label = Add<TLabel>();
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 50, 20);
    label->SetColor(clRed);
    // An empty caption leaves only the background inside the 50x20 rectangle, so the probe at
    // (20,15) sees pure red, then the white form colour once transparent.
    label->SetCaption("");
    QImage shot = form->ClientWidget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(20, 15), QColor(255, 0, 0));
    label->SetTransparent(true);
    shot = form->ClientWidget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(20, 15), QColor(255, 255, 255));
}

TEST_F(StdCtrlsTest, ListBoxAddReturnsTheIndexAndItemIndexFollows) {
    auto* list = Add<TListBox>();
    EXPECT_EQ(list->Items()->Add("COM1"), 0);
    EXPECT_EQ(list->Items()->Add("COM3"), 1);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    // With two items, index 5 is out of range and reads back as -1 rather than being kept.
    list->SetItemIndex(5);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetSorted(true);
    // Once sorted, "COM2" lands between "COM1" and "COM3", and Add returns that sorted position 1,
    // not the end.
    EXPECT_EQ(list->Items()->Add("COM2"), 1);
    EXPECT_EQ(list->Count(), 3);
}

TEST_F(StdCtrlsTest, ListBoxClickSelectsAndReportsInOrder) {
    auto* list = Add<TListBox>();
    list->SetBounds(10, 10, 120, 100);
    list->Items()->SetCommaText("COM1,COM2,COM3");
    // Lets the rows lay out so visualItemRect returns a real rectangle for the click.
    QApplication::processEvents();
    list->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        log.push_back("down");
    };
    list->OnClick = [&](TObject*) { log.push_back("click " + std::to_string(list->ItemIndex())); };
    list->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    QListWidget* q = static_cast<QListWidget*>(TestWidget(list));
    QRect row = q->visualItemRect(q->item(1));
    QTest::mouseClick(q->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_EQ(list->ItemIndex(), 1);
    // The click handler already sees the new index 1, and it runs between the press and the
    // release.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "click 1", "up"}));
}

TEST_F(StdCtrlsTest, ComboBoxReportsUserChangesOnly) {
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    combo->Items()->SetCommaText("\"BW -6\",\"BL -6\",\"BW -12\"");
    combo->OnChange = [&](TObject*) { log.push_back("change"); };
    // Setting the index in code selects "BW -12" but must not run OnChange; only user choices do.
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), "BW -12");
    EXPECT_TRUE(log.empty());
    // A user choice: the toolkit's activation.
    auto* q = static_cast<QComboBox*>(TestWidget(combo));
    q->setCurrentIndex(0);
    // Emitting activated stands in for a user choice made in the drop-down.
    emit q->activated(0);
    EXPECT_EQ(log, (std::vector<std::string>{"change"}));
    combo->OnSelect = [&](TObject*) { log.push_back("select"); };
    // Once OnSelect is assigned, a user choice runs it instead of OnChange: the log grows by one
    // entry, "select", to a size of two.
    emit q->activated(1);
    EXPECT_EQ(log.back(), "select");
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(StdCtrlsTest, ComboBoxBeingDestroyedRaisesNoEvents) {
    form->Window()->activateWindow();
    // Activating the window lets SetFocus really take focus, which the assertions below require.
    QApplication::setActiveWindow(form->Window());
    // A second focusable control gives focus somewhere to go when the combo box disappears.
    auto* other = Add<TEdit>();
    other->SetBounds(10, 60, 100, 21);
    auto* combo = Add<TComboBox>();  // editable
    combo->Items()->SetCommaText("one,two");
    combo->SetItemIndex(0);
    combo->OnChange = [&](TObject*) { log.push_back("change"); };
    combo->OnClick = [&](TObject*) { log.push_back("click"); };
    combo->SetFocus();
    auto* q = static_cast<QComboBox*>(TestWidget(combo));
    ASSERT_TRUE(q->lineEdit());
    ASSERT_TRUE(q->lineEdit()->hasFocus());
    // Typed but not yet taken: focus leaving the edit makes the toolkit report a choice.
    q->lineEdit()->setText("two");
    delete combo;
    // Streaming log.front() shows the first unexpected event when the check fails.
    EXPECT_TRUE(log.empty()) << log.front();

    // The same on closing down the whole window with the combo box focused.
    combo = Add<TComboBox>();
    combo->Items()->SetCommaText("one,two");
    combo->SetItemIndex(0);
    combo->OnChange = [&](TObject*) { log.push_back("change"); };
    combo->OnClick = [&](TObject*) { log.push_back("click"); };
    combo->SetFocus();
    q = static_cast<QComboBox*>(TestWidget(combo));
    q->lineEdit()->setText("two");
    // Destroys the form with the combo box still focused and holding uncommitted text; no handler
    // may run during the teardown.
    form.reset();
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(StdCtrlsTest, EditChangesTextAndCase) {
    auto* edit = Add<TEdit>();
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetText("abc");
    // Text set in code does count as a change for an edit, unlike the combo box.
    EXPECT_EQ(changes, 1);
    edit->SetMaxLength(4);
    edit->SetText("");
    edit->SetCharCase(ecUpperCase);
    QTest::keyClicks(TestWidget(edit), "ab1cd");
    // Typing "ab1cd" with a limit of 4 and upper case keeps "AB1C": the fifth key is dropped and
    // letters are raised as typed.
    EXPECT_EQ(edit->Text(), "AB1C");
    edit->SetText("");
    edit->SetNumbersOnly(true);
    QTest::keyClicks(TestWidget(edit), "1x2");
    EXPECT_EQ(edit->Text(), "12");
    // A sign only in front, so that a value below the range reads as typed.
    edit->SetText("");
    QTest::keyClicks(TestWidget(edit), "-5-");
    // The second "-" is refused because a sign is accepted only at the front.
    EXPECT_EQ(edit->Text(), "-5");
    edit->SelectAll();
    EXPECT_EQ(edit->SelLength(), 2);
}

TEST_F(StdCtrlsTest, MaxLengthHoldsTypingButNotTextTheProgramSets) {
    auto* edit = Add<TEdit>();
    edit->SetMaxLength(7);
    // The limit is not applied to text set in code, so all eight characters are kept.
    edit->SetText("20.16KHz");  // longer than the limit: shown whole
    EXPECT_EQ(edit->Text(), "20.16KHz");
    edit->SetText("");
    edit->SetFocus();
    QTest::keyClicks(TestWidget(edit), "123456789");
    EXPECT_EQ(edit->Text(), "1234567");
    // Digits only and the limit together; lifting both lets anything in.
    edit->SetText("");
    edit->SetNumbersOnly(true);
    QTest::keyClicks(TestWidget(edit), "1a2345678");
    // Both filters apply to one typed run: "a" is dropped and, of the eight digits typed, only the
    // first seven fit.
    EXPECT_EQ(edit->Text(), "1234567");
    edit->SetNumbersOnly(false);
    edit->SetMaxLength(0);
    QTest::keyClicks(TestWidget(edit), "x9");
    // A limit of 0 means no limit, and the typing goes on at the end of the existing text, giving
    // nine characters.
    EXPECT_EQ(edit->Text(), "1234567x9");
}

TEST_F(StdCtrlsTest, EditWithTheInputMethodDisabledStaysSoWhateverElseChanges) {
    auto* edit = Add<TEdit>();
    QWidget* w = TestWidget(edit);
    EXPECT_TRUE(w->testAttribute(Qt::WA_InputMethodEnabled));
    // imDisable must turn the widget's input method attribute off.
    edit->SetImeMode(imDisable);
    EXPECT_FALSE(w->testAttribute(Qt::WA_InputMethodEnabled));
    // The line edit re-decides on these; the edit's own setting must win.
    edit->SetReadOnly(true);
    edit->SetReadOnly(false);
    edit->SetPasswordChar('*');
    edit->SetPasswordChar(0);
    // Read-only and password changes are exactly the ones that make the line edit recompute the
    // attribute; the check comes after both round trips.
    EXPECT_FALSE(w->testAttribute(Qt::WA_InputMethodEnabled));
    edit->SetImeMode(imDontCare);
    EXPECT_TRUE(w->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(StdCtrlsTest, MemoLinesAndTextAgree) {
    auto* memo = Add<TMemo>();
    memo->Lines()->Add("first");
    memo->Lines()->Add("second");
    // Every line, the last one too, ends with CR LF in Text.
    EXPECT_EQ(memo->Text(), "first\r\nsecond\r\n");
    // Without a trailing CR LF the last piece still counts as a line, giving three.
    memo->SetText("x\r\ny\r\nz");
    EXPECT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Get(2), "z");
}

TEST_F(StdCtrlsTest, CheckAndRadioButtonsRunOnClickWhenTheirStateChanges) {
    auto* check = Add<TCheckBox>();
    check->OnClick = [&](TObject*) { log.push_back(check->Checked() ? "on" : "off"); };
    check->SetChecked(true);
    // Setting the state it already has runs no OnClick, so only one "on" is logged.
    check->SetChecked(true);
    // A click at (6,8) lands on the box and toggles it off, which logs "off".
    QTest::mouseClick(TestWidget(check), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
    EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));

    log.clear();
    auto* a = Add<TRadioButton>();
    auto* b = Add<TRadioButton>();
    b->SetTop(30);
    a->OnClick = [&](TObject*) { log.push_back("a"); };
    b->OnClick = [&](TObject*) { log.push_back("b"); };
    a->SetChecked(true);
    // Both radio buttons share the form as parent, so checking b clears a.
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    b->SetChecked(false);
    EXPECT_FALSE(b->Checked());
    // Only becoming checked runs OnClick: a losing its check and b being cleared in code log
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(StdCtrlsTest, HiddenUpDownHoldsAnyValueUnclamped) {
    auto* ud = Add<TUpDown>();
    ud->SetMin(0);
    ud->SetMax(10);
    ud->SetPosition(50);
    // With Max 10, the 50 is clamped while the control is visible.
    EXPECT_EQ(ud->Position(), 10);  // a visible one clamps
    ud->Hide();
    // Once hidden, values above and below the range are both kept as set.
    ud->SetPosition(150);
    EXPECT_EQ(ud->Position(), 150);
    ud->SetPosition(-7);
    EXPECT_EQ(ud->Position(), -7);
}

TEST_F(StdCtrlsTest, UpDownStepsAskFirstAndWrapWhenTold) {
    auto* ud = Add<TUpDown>();
    auto* edit = Add<TEdit>();
    ud->SetMin(-2);
    ud->SetMax(2);
    ud->SetAssociate(edit);
    std::vector<std::string> seen;
    ud->OnChangingEx = [&](TObject*, bool& allow, int16_t value, TUpDownDirection dir) {
        seen.push_back(std::to_string(value) + (dir == updUp ? " up" : " down"));
        // Every proposed value is offered before the move; -1 alone is refused.
        allow = value != -1;
    };
    ud->OnClick = [&](TObject*, TUDBtnType b) { seen.push_back(b == btNext ? "next" : "prev"); };
    ud->Step(btNext);
    ud->Step(btNext);
    // From 0, the first two steps propose 1 and 2 and run OnClick after each; at Max 2 the third
    // step asks nothing.
    ud->Step(btNext);  // at Max: nothing
    EXPECT_EQ(ud->Position(), 2);
    // The associated edit shows the new position as text.
    EXPECT_EQ(edit->Text(), "2");
    ud->SetPosition(0);
    // Proposes -1 going down, is refused, and so runs no OnClick and leaves the position at 0.
    ud->Step(btPrev);  // refused
    EXPECT_EQ(ud->Position(), 0);
    ud->SetWrap(true);
    ud->SetPosition(2);
    // With wrap on, stepping up from Max proposes Min (-2), and the direction is still reported as
    // up.
    ud->Step(btNext);
    EXPECT_EQ(ud->Position(), -2);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 up", "next", "2 up", "next", "-1 down", "-2 up",
                                              "next"}));
    // A press on the upper half steps up.
    ud->OnChangingEx = nullptr;
    ud->SetBounds(200, 10, 17, 30);
    // The point (8,4) is in the upper half of the 17x30 control, so it steps up from -2 to -1; the
    // handler was removed so nothing is refused.
    QTest::mouseClick(TestWidget(ud), Qt::LeftButton, Qt::NoModifier, QPoint(8, 4));
    EXPECT_EQ(ud->Position(), -1);
}

TEST_F(StdCtrlsTest, ProgressAndStatusBars) {
    auto* bar = Add<TProgressBar>();
    bar->SetMax(50);
    bar->SetPosition(80);
    // Positions above Max are clamped, so 80 reads back as 50.
    EXPECT_EQ(bar->Position(), 50);
    bar->SetPosition(10);
    bar->StepIt();
    // StepIt moves the position from 10 to 20.
    EXPECT_EQ(bar->Position(), 20);
    auto* status = Add<TStatusBar>();
    status->SetSimpleText("Ready");
    EXPECT_EQ(status->Align(), alBottom);
    // Aligned to the bottom, the status bar's lower edge meets the client height and it spans the
    // client width.
    EXPECT_EQ(status->Top() + status->Height(), form->ClientHeight());
    EXPECT_EQ(status->Width(), form->ClientWidth());
}

TEST_F(StdCtrlsTest, MenuItemsCarryTheirStateAndClickWithTheItemAsSender) {
    auto* menu = new TMainMenu(form.get());
    auto* file = new TMenuItem(form.get());
    file->SetCaption("&File");
    menu->Items()->Add(file);
    auto* open = new TMenuItem(form.get());
    open->SetCaption("&Open");
    open->SetTag(4);
    file->Add(open);
    auto* sep = new TMenuItem(form.get());
    sep->SetCaption("-");
    file->Add(sep);
    form->SetMenu(menu);
    TObject* sender = nullptr;
    open->OnClick = [&](TObject* s) { sender = s; };
    open->SetChecked(true);
    // Triggering the action stands in for the user choosing the item; the sender must be the menu
    // item, not the toolkit action.
    open->Action()->trigger();
    EXPECT_EQ(sender, open);
    EXPECT_TRUE(open->Checked());  // the program's code decides, not the toolkit
    // A caption of "-" makes the item a line and its action a toolkit separator.
    EXPECT_TRUE(sep->IsLine());
    EXPECT_TRUE(sep->Action()->isSeparator());
    open->SetVisible(false);
    // Visibility and enabled state set on the item are mirrored onto its action.
    EXPECT_FALSE(open->Action()->isVisible());
    open->SetEnabled(false);
    EXPECT_FALSE(open->Action()->isEnabled());
    // The separator counts as an item, so the File menu holds two.
    EXPECT_EQ(file->Count(), 2);
    EXPECT_EQ(file->Items(0), open);
    // The menu bar takes room above the client area.
    EXPECT_LT(form->ClientHeight(), 240);
}

TEST_F(StdCtrlsTest, AMenuSeparatorIsALineWithNoTextBesideIt) {
    auto* file = new TMenuItem(form.get());
    file->SetCaption("&File");
    for (const char* caption : {"&Open", "-", "&Save"}) {
        auto* item = new TMenuItem(form.get());
        item->SetCaption(caption);
        file->Add(item);
    }
    EXPECT_EQ(file->Items(1)->Caption(), "-");
    // The same menu with the toolkit's own separator: the pictures must agree.
    QMenu plain;
    plain.addAction("&Open");
    plain.addSeparator();
    plain.addAction("&Save");
    auto* ours = file->Action()->menu<QMenu*>();
    ASSERT_NE(ours, nullptr);
    ours->ensurePolished();
    plain.ensurePolished();
    // Equal size hints first, so that the grabbed pictures below are compared at the same size.
    ASSERT_EQ(ours->sizeHint(), plain.sizeHint());
    ours->resize(ours->sizeHint());
    plain.resize(plain.sizeHint());
    // Pixel-for-pixel equality with the toolkit's own separator shows the "-" item draws a line
    // and no text.
    EXPECT_EQ(ours->grab().toImage(), plain.grab().toImage());
}

TEST_F(StdCtrlsTest, MenusThatGoAwayAreForgottenByTheirUsers) {
    auto* popup = new TPopupMenu(form.get());
    auto* menu = new TMainMenu(form.get());
    auto* panel = Add<TPanel>();
    panel->SetPopupMenu(popup);
    form->SetMenu(menu);
    delete popup;
    delete menu;
    // Deleting the popup and main menu must clear the references held by the panel and the form,
    // so neither keeps a pointer to a freed menu.
    EXPECT_EQ(panel->PopupMenu(), nullptr);
    EXPECT_EQ(form->Menu(), nullptr);
}

TEST_F(StdCtrlsTest, TimerComponentTicksWithItselfAsSender) {
    TManualTimerService service;
    // The manual service is installed only while the timer is built and removed at once; the timer
    // still ticks from it afterwards.
    SetTimerService(&service);
    {
        TTimerComponent timer(form.get());
        SetTimerService(nullptr);
        TObject* sender = nullptr;
        int ticks = 0;
        timer.SetInterval(100);
        timer.SetOnTimerEvent([&](TObject* s) {
            sender = s;
            ++ticks;
        });
        // The core semantics hold: enabling a running timer does not restart it.
        service.Advance(60);
        timer.SetEnabled(true);
        service.Advance(40);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(sender, static_cast<TObject*>(&timer));
        timer.SetEnabled(false);
        // Disabled, 500 ms, five intervals, pass with no tick.
        service.Advance(500);
        EXPECT_EQ(ticks, 1);
    }
}

TEST_F(StdCtrlsTest, ScrollBoxScrollsUnlessAHandlerTookTheWheel) {
    auto* box = Add<TScrollBox>();
    box->SetBounds(0, 0, 200, 100);
    // A range of 480 matches the inner panel's height, more than the 100-pixel box, so there is
    // room to scroll down.
    box->VertScrollBar()->SetRange(480);
    auto* inner = new TPanel(form.get());
    inner->SetParent(box);
    inner->SetBounds(0, 0, 180, 480);
    QApplication::processEvents();
    bool take = true;
    box->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) { handled = take; };
    auto wheel = [&] {
        QWidget* target = box->ClientWidget();
        QPoint local(20, 20);
        // A delta of -120 is one notch downwards, sent straight to the client widget at (20,20).
        QWheelEvent e(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    };
    wheel();
    // The handler set handled, so the box must not scroll.
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
    take = false;
    wheel();
    EXPECT_GT(box->VertScrollBar()->Position(), 0);
    // Moving the bar back in code must be honoured, returning to 0.
    box->VertScrollBar()->SetPosition(0);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
}

TEST_F(StdCtrlsTest, ShapeAndPanelPaintTheirColours) {
    auto* shape = Add<TShape>();
    shape->SetBounds(10, 10, 30, 30);
    shape->Brush()->SetColor(clLime);
    shape->Pen()->SetColor(clBlack);
    auto* panel = Add<TPanel>();
    panel->SetBounds(100, 10, 40, 40);
    panel->SetColor(clBlue);
    QImage shot = form->ClientWidget()->grab().toImage();
    // (10,10) is the shape's top-left corner, on its outline; (25,25) is inside the fill.
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(0, 0, 0));     // the pen
    EXPECT_EQ(shot.pixelColor(25, 25), QColor(0, 255, 0));   // the brush
    EXPECT_EQ(shot.pixelColor(120, 30), QColor(0, 0, 255));  // the panel's face
    // The panel's top-left corner is its bevelled edge, not the face colour.
    EXPECT_NE(shot.pixelColor(100, 10), QColor(0, 0, 255));  // its raised edge
}

// The toolkit cell of a value list at a grid row (title row 0), scrolled into view, and a left
// click on its middle, as the user gives it.
void ClickValueCell(TValueListEditor* list, int col, int row) {
    auto* q = static_cast<QTableWidget*>(TestWidget(list));
    // The title row is the toolkit table's header, not one of its rows, so grid row r is table row
    // r minus 1.
    QModelIndex index = q->model()->index(row - 1, col);
    q->scrollTo(index);
    // Lets the scroll finish so visualRect gives the cell's place in the viewport.
    QApplication::processEvents();
    QTest::mouseClick(q->viewport(), Qt::LeftButton, Qt::NoModifier, q->visualRect(index).center());
}

TEST_F(StdCtrlsTest, ValueListShowsKeysAndValuesUnderTheTitlesReadOnly) {
    auto* list = Add<TValueListEditor>();
    list->SetBounds(10, 10, 200, 150);
    list->TitleCaptions()->SetCommaText("No.,Name");
    // Each line splits at the first "=" into key and value, with spaces on both sides kept.
    list->Strings()->Add("     U01=  Default");
    // A later "=" stays in the value, so this row shows "  a=b x  ".
    list->Strings()->Add("     U02=  a=b x  ");
    // A line with no "=" shows as two empty cells.
    list->Strings()->Add("plain");
    auto* q = static_cast<QTableWidget*>(TestWidget(list));
    // The grid counts the title row, so three lines make four rows while the toolkit table has
    // three.
    EXPECT_EQ(list->RowCount(), 4);
    ASSERT_EQ(q->rowCount(), 3);
    ASSERT_EQ(q->columnCount(), 2);
    struct Case {
        int col, row;
        const char* text;
    } cases[] = {
        {0, 0, "No."},      {1, 0, "Name"},      {0, 1, "     U01"}, {1, 1, "  Default"},
        {0, 2, "     U02"}, {1, 2, "  a=b x  "}, {0, 3, ""},         {1, 3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list->Cells(c.col, c.row), c.text) << c.col << "," << c.row;
        QString shown =
            c.row == 0 ? q->horizontalHeaderItem(c.col)->text() : q->item(c.row - 1, c.col)->text();
        EXPECT_EQ(shown.toStdString(), c.text) << c.col << "," << c.row;
    }
    // Row numbers are not shown; the column titles are.
    EXPECT_FALSE(q->verticalHeader()->isVisible());
    EXPECT_FALSE(q->horizontalHeader()->isHidden());
    // A changed line shows at once; changed titles too.
    list->Strings()->Put(0, "     U01=  Vocal  ");
    EXPECT_EQ(q->item(0, 1)->text().toStdString(), "  Vocal  ");
    list->TitleCaptions()->Put(1, "Title");
    EXPECT_EQ(q->horizontalHeaderItem(1)->text().toStdString(), "Title");
    // Neither typing nor a double click edits a cell.
    list->SetFocus();
    ClickValueCell(list, 1, 1);
    QModelIndex cell = q->model()->index(0, 1);
    QTest::mouseDClick(q->viewport(), Qt::LeftButton, Qt::NoModifier, q->visualRect(cell).center());
    QTest::keyClicks(q, "xyz");
    QTest::keyClick(q, Qt::Key_F2);
    QApplication::processEvents();
    EXPECT_EQ(q->item(0, 1)->text().toStdString(), "  Vocal  ");
    EXPECT_EQ(list->Strings()->Strings(0), "     U01=  Vocal  ");
    // No line edit child shows that no cell editor was ever opened.
    EXPECT_EQ(q->findChild<QLineEdit*>(), nullptr);  // no cell editor was opened
}

TEST_F(StdCtrlsTest, ValueListClickAsksSelectCellCountingTheTitleRowAsZero) {
    auto* list = Add<TValueListEditor>();
    list->SetBounds(10, 10, 200, 120);
    list->SetScrollBars(ssVertical);
    for (int i = 1; i <= 20; ++i) list->Strings()->Add("K" + std::to_string(i) + "=V");
    bool allow = true;
    std::vector<std::pair<int, int>> asked;
    // Each ask gets the grid's column and row, with the title row as 0, and the reply decides
    // whether the row moves.
    list->OnSelectCell = [&](TObject* sender, int col, int row, bool& can) {
        EXPECT_EQ(sender, list);
        asked.emplace_back(col, row);
        can = allow;
    };
    auto* q = static_cast<QTableWidget*>(TestWidget(list));
    QApplication::processEvents();
    // Twenty lines do not fit: the vertical bar shows, the horizontal one never does.
    EXPECT_TRUE(q->verticalScrollBar()->isVisible());
    EXPECT_FALSE(q->horizontalScrollBar()->isVisible());
    EXPECT_EQ(list->Row(), 1);  // a grid starts on its first line

    struct Case {
        int col, row;
    } cases[] = {{0, 1}, {1, 1}, {1, 5}, {0, 20}, {1, 3}};
    for (const auto& c : cases) {
        asked.clear();
        ClickValueCell(list, c.col, c.row);
        // Exactly one ask per click, and the accepted row is current in the grid and, one lower,
        // in the table.
        EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{c.col, c.row}})) << c.row;
        EXPECT_EQ(list->Row(), c.row);
        EXPECT_EQ(q->currentRow(), c.row - 1);
    }
    // The current cell again: asked again.
    asked.clear();
    ClickValueCell(list, 1, 3);
    // Clicking the current cell still asks once.
    EXPECT_EQ(asked.size(), 1u);
    // A refused cell is asked about but the current row stays.
    allow = false;
    asked.clear();
    ClickValueCell(list, 0, 7);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 7}}));
    // The refused click asked about (0,7) but the row stays at 3, the last one accepted.
    EXPECT_EQ(list->Row(), 3);
    // The cursor keys ask too.
    allow = true;
    asked.clear();
    list->SetFocus();
    QTest::keyClick(q, Qt::Key_Down);
    // Down from row 3 asks about (1,4): the column stays 1 because the refused click at column 0
    // did not move it.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 4}}));
    EXPECT_EQ(list->Row(), 4);
    // The title row and the right button pick nothing.
    asked.clear();
    QHeaderView* header = q->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionPosition(0) + 5, header->height() / 2));
    QModelIndex cell = q->model()->index(4, 0);
    QTest::mouseClick(q->viewport(), Qt::RightButton, Qt::NoModifier, q->visualRect(cell).center());
    // Neither a click on the title row nor a right click asks anything or moves the row.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(list->Row(), 4);
}

class TfmPick : public TForm {
  public:
    // The handler is registered under the name the form description uses, so loading that
    // description can bind OnSelectCell to this method.
    TfmPick() { RegisterHandler("vleItemsSelectCell", &TfmPick::vleItemsSelectCell); }
    void vleItemsSelectCell(TObject* Sender, int ACol, int ARow, bool&) {
        picked.push_back({Sender, ACol, ARow});
    }
    struct Pick {
        TObject* sender;
        int col, row;
        // Defaulted equality lets the test compare whole vectors of picks.
        bool operator==(const Pick&) const = default;
    };
    std::vector<Pick> picked;
};

TEST_F(StdCtrlsTest, ValueListLoadsFromADescriptionWithItsSelectCellHandler) {
    TfmPick pick;
    pick.ReadDescriptionText(
        "object fmPick: TfmPick\n"
        "  ClientWidth = 240\n"
        "  ClientHeight = 200\n"
        "  object vleItems: TValueListEditor\n"
        "    Left = 8\n"
        "    Top = 12\n"
        "    Width = 220\n"
        "    Height = 170\n"
        "    ScrollBars = ssVertical\n"
        "    DefaultRowHeight = 20\n"
        "    Strings.Strings = (\n"
        "      'A01=  one'\n"
        "      'A02=  two')\n"
        "    TitleCaptions.Strings = (\n"
        "      'No.'\n"
        "      'Name')\n"
        "    OnSelectCell = vleItemsSelectCell\n"
        "  end\n"
        "end\n",
        "Fpick.form");
    auto* list = pick.FindComponent<TValueListEditor>("vleItems");
    ASSERT_NE(list, nullptr);
    // From Left 8, Top 12, Width 220 and Height 170, the bounds are (8,12) to (8+220, 12+170) =
    // (228,182).
    EXPECT_EQ(list->BoundsRect(), Rect(8, 12, 228, 182));
    EXPECT_EQ(list->ScrollBars(), ssVertical);
    EXPECT_EQ(list->DefaultRowHeight(), 20);
    EXPECT_EQ(list->Cells(0, 0), "No.");
    EXPECT_EQ(list->Cells(1, 0), "Name");
    // Row 2 is the second string, since the title row is row 0.
    EXPECT_EQ(list->Cells(0, 2), "A02");
    EXPECT_EQ(list->Cells(1, 2), "  two");
    pick.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pick.Window()));
    ClickValueCell(list, 1, 2);
    // The click reaches the registered method with the list as sender and grid coordinates (1,2).
    EXPECT_EQ(pick.picked, (std::vector<TfmPick::Pick>{{list, 1, 2}}));
}

}  // namespace
