// The editor widgets: values set from code fire nothing, the user's changes reach the editor
// window first, and the up-down steps its edit.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>

#include "TestWidget.h"
#include "controls/instrument/iEditorBasicComponents.h"
#include "platform/core/Timer.h"
#include "platform/ui/Dialogs.h"

namespace {

// QImage pixels are ARGB; RGB rebuilds a TColor with red in the low byte, so the result compares
// directly with clTeal, clBlack and the like.
TColor PixelOfImage(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

class CountingEditor : public TiCustomEditorForm {
  public:
    using TiCustomEditorForm::TiCustomEditorForm;
    // Counts every change the form is told came from the user.
    void UserChange() override { ++UserChanges; }
    int UserChanges = 0;
};

class EditorWidgets : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<CountingEditor>();
        form->SetBounds(40, 40, 300, 200);
        form->Show();
        // Waiting for the window to be exposed lets the synthesized clicks and keys below land on
        // real widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Window()));
    }
    template <class T>
    T* Add(int left, int top) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        // Only the position changes; each widget keeps its default size.
        c->SetBounds(left, top, c->Width(), c->Height());
        return c;
    }
    // The user types text into an edit and leaves it.
    static void TypeAndLeave(TiComponentEditorEdit* e, const std::string& text) {
        // SetText alone is like typing, and Commit is like leaving the field, which is the point
        // where OnUpdate may fire.
        e->SetText(text);
        e->Commit();
    }
    std::unique_ptr<CountingEditor> form;
};

TEST_F(EditorWidgets, AnEditFiresOnlyWhenTheCommittedTextChanges) {
    auto* e = Add<TiComponentEditorEdit>(10, 10);
    int updates = 0;
    e->OnUpdate = [&](TObject*) { ++updates; };
    e->SetAsInteger(12);
    // Setting the value from code also stores the committed text, so typing the same "12" later
    // counts as no change.
    EXPECT_EQ(e->OriginalText(), "12");
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(form->UserChanges, 0);
    TypeAndLeave(e, "12");
    EXPECT_EQ(updates, 0);
    TypeAndLeave(e, "13");
    // A changed commit fires OnUpdate once and tells the form once.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(form->UserChanges, 1);
    // The edit's default height of 21 is the height the up-down below takes over from it.
    EXPECT_EQ(e->Height(), 21);
}

TEST_F(EditorWidgets, EscapeRestoresTheCommittedTextAndEnterCommits) {
    auto* e = Add<TiComponentEditorEdit>(10, 10);
    int updates = 0;
    e->OnUpdate = [&](TObject*) { ++updates; };
    e->SetAsString("7");
    form->FocusControl(e);
    e->SetText("99");
    // Escape discards the typed 99 and brings back the committed 7, with no event.
    QTest::keyClick(TestWidget(e), Qt::Key_Escape);
    EXPECT_EQ(e->Text(), "7");
    EXPECT_EQ(updates, 0);
    e->SetText("8");
    QTest::keyClick(TestWidget(e), Qt::Key_Return);
    EXPECT_EQ(updates, 1);
    // Enter commits: OnUpdate fires and the committed text becomes 8.
    EXPECT_EQ(e->OriginalText(), "8");
}

TEST_F(EditorWidgets, TextThatIsNoNumberReadsAsZero) {
    auto* e = Add<TiComponentEditorEdit>(10, 10);
    struct Case {
        const char* Text;
        int Int;
        double Float;
    } cases[] = {{"abc", 0, 0}, {"", 0, 0}, {" 42 ", 42, 42}, {"2.5", 0, 2.5}, {"-3", -3, -3}};
    for (const auto& c : cases) {
        e->SetAsString(c.Text);
        EXPECT_EQ(e->AsInteger(), c.Int) << c.Text;
        EXPECT_EQ(e->AsFloat(), c.Float) << c.Text;
    }
    e->SetAsFloat(1.0 / 3);
    // Floats are written with 15 significant digits.
    EXPECT_EQ(e->Text(), "0.333333333333333");
}

TEST_F(EditorWidgets, DisablingClearsAndGreysWithoutEvents) {
    auto* e = Add<TiComponentEditorEdit>(10, 10);
    int updates = 0;
    e->OnUpdate = [&](TObject*) { ++updates; };
    e->SetAsString("5");
    // Disable empties the text and sets the button-face colour; Enable brings back the window
    // colour.
    e->Disable();
    EXPECT_FALSE(e->Enabled());
    EXPECT_EQ(e->Text(), "");
    EXPECT_EQ(e->Color(), clBtnFace);
    e->Enable();
    EXPECT_EQ(e->Color(), clWindow);
    e->SetAsString("6");
    // DisableNoClear keeps the text. Neither way of disabling fires OnUpdate, and the handler
    // stays assigned.
    e->DisableNoClear();
    EXPECT_EQ(e->Text(), "6");
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(e->OnUpdate != nullptr);
}

TEST_F(EditorWidgets, AnUpDownWithoutLimitsGoesBelowZeroAndOneWithLimitsClamps) {
    auto* e = Add<TiComponentEditorEdit>(10, 10);
    auto* u = Add<TiUpDown>(0, 0);
    u->SetAssociate(e);
    // Associating moves the up-down to just right of the edit and gives it the edit's height.
    EXPECT_EQ(u->Left(), e->Left() + e->Width());
    EXPECT_EQ(u->Height(), e->Height());
    // With Max at 0, the down half steps the edit from 0 to -1, so no limit is applied.
    u->SetMax(0);
    e->SetAsInteger(0);
    // The click lands 3 pixels above the up-down's bottom, in its lower half, and goes through the
    // form's client widget.
    QTest::mousePress(form->ClientWidget(), Qt::LeftButton, {},
                      QPoint(u->Left() + 7, u->Top() + u->Height() - 3));
    QTest::mouseRelease(form->ClientWidget(), Qt::LeftButton, {},
                        QPoint(u->Left() + 7, u->Top() + u->Height() - 3));
    EXPECT_EQ(e->AsInteger(), -1);
    // A step is typed in as the user would (one call) and committed (another).
    EXPECT_EQ(form->UserChanges, 2);
    u->SetMax(23);
    // With Max at 23, a value of 40 set from code is clamped to 23 in the edit, and no user change
    // is reported.
    u->SetAsInteger(40);
    EXPECT_EQ(e->AsInteger(), 23);
    EXPECT_EQ(form->UserChanges, 2);  // from code
    // Deleting the edit clears the association, and AsInteger then answers 0.
    delete e;
    EXPECT_EQ(u->Associate(), nullptr);
    EXPECT_EQ(u->AsInteger(), 0);
}

TEST_F(EditorWidgets, HoldingAnUpDownStepsAtOnceAfterHalfASecondThenEvery50Ms) {
    // The manual service drives the repeat timer. It is removed at the end so that later tests use
    // the default service.
    TManualTimerService timers;
    SetTimerService(&timers);
    auto* e = Add<TiComponentEditorEdit>(10, 10);
    auto* u = Add<TiUpDown>(0, 0);
    u->SetAssociate(e);
    e->SetAsInteger(0);
    // Three pixels below the top, in the up half.
    const QPoint up(u->Left() + 7, u->Top() + 3);
    QTest::mousePress(form->ClientWidget(), Qt::LeftButton, {}, up);
    // The press steps once at once.
    EXPECT_EQ(e->AsInteger(), 1);
    timers.Advance(499);
    EXPECT_EQ(e->AsInteger(), 1);
    timers.Advance(1);
    // At 500 ms the held button starts repeating.
    EXPECT_EQ(e->AsInteger(), 2);
    timers.Advance(100);
    // A further 100 ms at 50 ms per step adds two steps, taking the value from 2 to 4.
    EXPECT_EQ(e->AsInteger(), 4);
    QTest::mouseRelease(form->ClientWidget(), Qt::LeftButton, {}, up);
    // After the release, the timer adds no more steps.
    timers.Advance(500);
    EXPECT_EQ(e->AsInteger(), 4);
    SetTimerService(nullptr);
}

TEST_F(EditorWidgets, ChoicesSetFromCodeFireNothingAndUserChoicesReachTheWindow) {
    auto* c = Add<TiComponentEditorCheckBox>(10, 10);
    int clicks = 0;
    c->OnClick = [&](TObject*) { ++clicks; };
    // Setting the value from code fires neither OnClick nor a user change.
    c->SetAsBoolean(true);
    EXPECT_TRUE(c->AsBoolean());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(form->UserChanges, 0);
    c->Disable();
    // Disabling unchecks the box without any event.
    EXPECT_FALSE(c->AsBoolean());
    EXPECT_EQ(clicks, 0);
    c->Enable();
    // SetChecked counts as input: it fires OnClick and reports one user change.
    c->SetChecked(true);  // as the control's own input does
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->UserChanges, 1);

    auto* r = Add<TiComponentEditorRadioGroup>(10, 40);
    r->Items()->Add("a");
    r->Items()->Add("b");
    int changes = 0;
    r->OnChange = [&](TObject*) { ++changes; };
    r->SetAsInteger(1);
    EXPECT_EQ(r->AsInteger(), 1);
    EXPECT_EQ(changes, 0);
    r->Disable();
    // Disabling a radio group clears the choice to -1, without OnChange or a user change.
    EXPECT_EQ(r->AsInteger(), -1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(form->UserChanges, 1);

    auto* b = Add<TiComponentEditorComboBox>(10, 70);
    b->Items()->Add("x");
    b->Items()->Add("y");
    int combo = 0;
    b->OnChange = [&](TObject*) { ++combo; };
    b->SetAsInteger(1);
    EXPECT_EQ(b->AsString(), "y");
    EXPECT_EQ(combo, 0);
    // A disabled combo reports index -1 and empty text, also without OnChange.
    b->Disable();
    EXPECT_EQ(b->AsInteger(), -1);
    EXPECT_EQ(b->AsString(), "");
    EXPECT_EQ(combo, 0);
}

TEST_F(EditorWidgets, TheColourPickerTakesAConfirmedColourAsAUserChange) {
    // The scripted dialogs take their answers from queues and record each call; with nothing
    // queued, a dialog counts as cancelled.
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    auto* p = Add<TiComponentEditorColorPicker>(10, 10);
    EXPECT_EQ(p->Width(), 47);
    EXPECT_EQ(p->Button()->Left(), 26);
    // A new picker starts at 255, which is pure red in TColor's byte order.
    EXPECT_EQ(p->PickedColor(), 255);
    int changes = 0;
    p->OnChange = [&](TObject*) { ++changes; };
    // Nothing is queued, so the dialog is cancelled and no change fires.
    p->Pick();  // cancelled
    EXPECT_EQ(changes, 0);
    dialogs.ColorAnswers.push_back({true, RGB(0, 128, 255)});
    // The button click opens the dialog a second time, and the queued colour is taken as a user
    // change.
    p->Button()->Click();
    EXPECT_EQ(p->PickedColor(), RGB(0, 128, 255));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(form->UserChanges, 1);
    // The second call was offered the colour held before, 255.
    EXPECT_EQ(dialogs.Calls[1].Color.Color, 255);
}

TEST_F(EditorWidgets, ASavePickerOffersAFolderWithTheNameUntitled) {
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    auto* p = Add<TiComponentEditorSavePicker>(10, 10);
    EXPECT_EQ(p->Caption(), "Save");
    // A file name ending in a separator names a folder, so the dialog is offered Untitled inside
    // it.
    p->FileName = "/tmp/plots/";
    p->DefaultDir = "/tmp/start";
    p->Filter = "Plot files|*.ipf";
    TFileDialogAnswer a;
    a.Accepted = true;
    // The answer has no extension, and the filter's *.ipf supplies one.
    a.Files = {"/tmp/plots/curve"};
    dialogs.FileAnswers.push_back(a);
    ASSERT_TRUE(p->Execute());
    EXPECT_EQ(dialogs.Calls[0].File.FileName, "/tmp/plots/Untitled");
    EXPECT_EQ(dialogs.Calls[0].File.InitialDir, "/tmp/start");
    EXPECT_EQ(p->FileName, "/tmp/plots/curve.ipf");
    EXPECT_EQ(form->UserChanges, 1);
    // The default folder only on first use.
    EXPECT_FALSE(p->Execute());
    // The second Execute has no queued answer, so it returns false, and its initial folder is "."
    // instead of DefaultDir.
    EXPECT_EQ(dialogs.Calls[1].File.InitialDir, ".");
}

}  // namespace

namespace {

struct Tracked : TObject {
    // Raises the shared counter on construction and lowers it on destruction, so the test can
    // count how many objects the list has freed.
    explicit Tracked(int& alive) : Alive(alive) { ++Alive; }
    ~Tracked() override { --Alive; }
    int& Alive;
};

TEST_F(EditorWidgets, AListOfObjectsDeletesMovesAndReselects) {
    auto* l = Add<TiComponentEditorListBox>(10, 10);
    int alive = 0;
    std::vector<Tracked*> objects;
    for (const char* name : {"Channel 1", "Channel 2", "Channel 3", "Channel 4"}) {
        objects.push_back(new Tracked(alive));
        // The list holds the pointers; the test expects an object to be freed only through
        // DeleteSelectedObject.
        l->Items()->AddObject(name, objects.back());
    }
    l->SelectLast();
    EXPECT_EQ(l->ItemIndex(), 3);
    // Removing the last line selects the new last one, and frees its object.
    l->DeleteSelectedObject();
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(l->ItemIndex(), 2);
    // Dropped below the last line, a line moves to the end.
    l->SetItemIndex(0);
    int moves = 0;
    l->OnItemMove = [&](TObject*) { ++moves; };
    // Ten line heights down lies below the three remaining lines, so Channel 1 moves from index 0
    // to the end, index 2, and stays selected.
    l->DropSelectedAt(l->ItemHeight() * 10);
    EXPECT_EQ(l->Items()->Get(2), "Channel 1");
    EXPECT_EQ(l->ItemIndex(), 2);
    EXPECT_EQ(moves, 1);
    l->DropSelectedAt(l->ItemHeight() * 2 + 3);  // onto itself
    EXPECT_EQ(moves, 1);
    // Taking a line by its object leaves the object alone.
    l->DeleteObjectIndex(objects[1]);
    EXPECT_EQ(alive, 3);
    EXPECT_EQ(l->Count(), 2);
    EXPECT_EQ(l->ItemIndex(), 1);
    l->DeleteObjectIndex(objects[1]);  // no longer there: nothing happens
    EXPECT_EQ(l->Count(), 2);
    // The test frees the object it took out itself; the loop frees the remaining two through the
    // list.
    delete objects[1];
    while (l->Count() > 0) l->DeleteSelectedObject();
    EXPECT_EQ(alive, 0);
}

}  // namespace

namespace {

TEST_F(EditorWidgets, AClickOnAnEditorCheckBoxFiresItsClickOnce) {
    auto* c = Add<TiComponentEditorCheckBox>(10, 10);
    int clicks = 0;
    c->OnClick = [&](TObject*) { ++clicks; };
    // A click at 5,8 on the widget toggles the box once.
    QTest::mouseClick(TestWidget(c), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_TRUE(c->AsBoolean());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->UserChanges, 1);
}

}  // namespace

namespace {

TEST_F(EditorWidgets, AClickOnAnEditorRadioGroupReachesTheWindowAfterItsClick) {
    auto* r = Add<TiComponentEditorRadioGroup>(10, 10);
    r->SetBounds(10, 10, 120, 80);
    r->Items()->Add("a");
    r->Items()->Add("b");
    // Grabbing paints the group, which lays the items out so that ItemCenter returns a real point.
    TestWidget(r)->grab();  // lays the items out
    std::vector<std::string> order;
    r->OnClick = [&](TObject*) { order.push_back("click " + std::to_string(r->ItemIndex())); };
    const TPoint p = r->ItemCenter(1);
    QTest::mouseClick(TestWidget(r), Qt::LeftButton, {}, QPoint(p.x + 1, p.y));
    EXPECT_EQ(r->AsInteger(), 1);
    // OnClick already sees the new index, 1, so the choice is set before the click event runs; the
    // form hears of it once.
    EXPECT_EQ(order, std::vector<std::string>{"click 1"});
    EXPECT_EQ(form->UserChanges, 1);
}

}  // namespace

namespace {

TEST_F(EditorWidgets, TabLeavesAnEditForTheNextFieldAndCommitsIt) {
    auto* a = Add<TiComponentEditorEdit>(10, 10);
    auto* b = Add<TiComponentEditorEdit>(10, 40);
    int updates = 0;
    a->OnUpdate = [&](TObject*) { ++updates; };
    form->FocusControl(a);
    a->SetText("5");
    // Tab commits a before moving the focus, which fires OnUpdate once.
    QTest::keyClick(TestWidget(a), Qt::Key_Tab);
    EXPECT_EQ(form->ActiveControl(), b);
    EXPECT_EQ(updates, 1);
    QTest::keyClick(TestWidget(b), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(form->ActiveControl(), a);
}

}  // namespace

TEST_F(EditorWidgets, AnEditReadsAndWritesDateTimes) {
    auto* e = Add<TiComponentEditorEdit>(10, 10);
    struct Case {
        const char* text;
        double value;
    } const kCases[] = {
        {"12/30/1899", 0},
        {"1/1/1900 12:00:00", 2.5},
        {"  1/2/1900 6:00  ", 3.25},
        {"18:00:00", 0.75},
        {"0:00:00.500", 0.5 / 86400},
        {"2/29/2000 00:00:01", 36585 + 1.0 / 86400},
    };
    // Days count from 12/30/1899 as 0, and the time is the fraction of a day: 1/1/1900 is day 2
    // and noon adds 0.5. Surrounding spaces are trimmed, and a time alone gives only the fraction.
    // 36585 is 59 days after 1/1/2000 (36526), which is the leap day.
    for (const auto& c : kCases) {
        e->SetAsString(c.text);
        EXPECT_NEAR(e->AsDateTime(), c.value, 1e-9) << c.text;
    }
    // Each of these must fail: empty text, no date, Feb 30, month 13, hour 24, a missing year,
    // minute 61 and trailing text.
    for (const char* bad : {"", "abc", "2/30/2001", "13/1/2000", "1/1/2000 24:00", "1/1",
                            "1/1/2000 10:61", "10:00:00x"}) {
        e->SetAsString(bad);
        EXPECT_THROW(e->AsDateTime(), EConvertError) << bad;
    }
    form->UserChanges = 0;
    // 36526.75 is 1/1/2000 at 18:00. Set from code, it also becomes the committed text, without a
    // user change.
    e->SetAsDateTime(36526.75);
    EXPECT_EQ(e->AsString(), "1/1/2000 18:00:00");
    EXPECT_EQ(e->OriginalText(), "1/1/2000 18:00:00");
    EXPECT_EQ(form->UserChanges, 0);
}

TEST_F(EditorWidgets, DialogCodeAnswersFollowTheWidgetKind) {
    // Unparented widgets are enough here, since the two functions are given only the widget.
    TiComponentEditorEdit edit;
    TiComponentEditorComboBox combo;
    TiComponentEditorPageControl pages;
    TiComponentEditorButton button;
    TiComponentEditorCheckBox check;
    TiComponentEditorListBox list;
    TiComponentEditorColorPicker colour;
    TiComponentEditorFontPicker font;
    TiComponentEditorOpenPicker open;
    TiComponentEditorSavePicker save;
    struct Case {
        const TComponent* widget;
        int classAnswer, answer;
        bool arrows;
    } const kCases[] = {
        {&edit, 0x80, 0x83, true},    {&combo, 0x100, 0x103, true}, {&pages, 1, 7, false},
        {&button, 0x10, 0x10, false}, {&check, 0x20, 6, false},     {&list, 0, 6, false},
        {&colour, 0, 6, false},       {&font, 0x10, 6, false},      {&open, 0x10, 6, false},
        {&save, 0x10, 6, false},
    };
    // Edit and combo add 3 to the class answer and want keys 37 and 39 but never 38. The page
    // control turns 1 into 7, and the button passes 0x10 through. The rest answer 6 whatever the
    // class answer.
    for (const auto& c : kCases) {
        EXPECT_EQ(EditorDialogCode(c.widget, c.classAnswer), c.answer) << c.widget->ClassName();
        EXPECT_EQ(EditorWantsSpecialKey(c.widget, 37), c.arrows);
        EXPECT_EQ(EditorWantsSpecialKey(c.widget, 39), c.arrows);
        EXPECT_FALSE(EditorWantsSpecialKey(c.widget, 38));
    }
}

TEST_F(EditorWidgets, AListDrawsItsLinesWithColourBoxes) {
    auto* list = Add<TiComponentEditorListBox>(10, 10);
    list->SetBounds(10, 10, 150, 80);
    list->Items()->Add("Channel 1");
    list->Items()->Add("Label");
    // The handler decides for each line whether a colour box is drawn, what its colour is and
    // which text is shown.
    list->OnGetData = [](TObject*, int index, bool& box, std::string& text, TColor& color) {
        box = index == 0;
        color = 0x00FF00;
        text = index == 0 ? "Pressure" : "Title";
    };
    list->SetItemIndex(0);
    QApplication::processEvents();
    const QImage img = TestWidget(list)->grab().toImage();
    img.save("editor_list.png");
    // Find the lines inside the frame: line 0 is selected (teal), line 1 is not (window).
    const int h = list->ItemHeight();
    int top = -1;
    for (int y = 0; y < 10 && top < 0; ++y)
        if (PixelOfImage(img, 40, y) == clTeal) top = y;
    ASSERT_GE(top, 0);
    // The line's left edge is the first column whose pixel differs from the frame's corner pixel.
    const int left = [&] {
        for (int x = 0; x < 10; ++x)
            if (PixelOfImage(img, x, top + h / 2) != PixelOfImage(img, 0, 0)) return x;
        return 0;
    }();
    EXPECT_EQ(PixelOfImage(img, left + 10, top + h / 2), TColor(0x00FF00));  // the colour box
    EXPECT_EQ(PixelOfImage(img, left + 2, top + h / 2), clBlack);            // its outline
    const TColor white = 0xFFFFFF;
    EXPECT_EQ(PixelOfImage(img, left + 100, top + h + h / 2), white);  // line 1, not selected
    EXPECT_EQ(PixelOfImage(img, left + 10, top + h + 1), white);       // and with no box
}

// A line is moved with the mouse itself: pressed on it, dragged past the drag distance with the
// button held, and released over the place it should go.
TEST_F(EditorWidgets, DraggingALineWithTheMouseDropsItWhereTheButtonIsReleased) {
    auto* list = Add<TiComponentEditorListBox>(10, 10);
    list->SetBounds(10, 10, 150, 120);
    // Mouse input goes to the scroll area's viewport, where the lines are drawn.
    QWidget* view = static_cast<QAbstractScrollArea*>(TestWidget(list))->viewport();
    const int h = list->ItemHeight();
    // The centre point of line i; x = 40 falls inside every line.
    const auto line = [h](int i) { return QPoint(40, i * h + h / 2); };
    struct Case {
        const char* what;
        int from;
        QPoint via, to;  // the pointer passes over via on its way to to
        std::vector<std::string> order;
        int selected;
        int moves;
    } const kCases[] = {
        {"down onto a line", 0, line(1), line(2), {"b", "c", "a", "d"}, 2, 1},
        {"up onto a line", 3, line(2), line(1), {"a", "d", "b", "c"}, 1, 1},
        {"below the last line", 1, line(3), line(6), {"a", "c", "d", "b"}, 3, 1},
        {"back onto itself", 1, line(3), line(1) + QPoint(0, 3), {"a", "b", "c", "d"}, 1, 0},
        {"outside the list", 0, line(2), QPoint(40, 300), {"a", "b", "c", "d"}, 0, 0},
        {"less than the drag distance",
         0,
         line(0) + QPoint(0, 2),
         line(0) + QPoint(0, 1),
         {"a", "b", "c", "d"},
         0,
         0},
    };
    for (const auto& c : kCases) {
        // The list is refilled for each case, so every case starts from a, b, c, d.
        list->Items()->Clear();
        for (const char* name : {"a", "b", "c", "d"}) list->Items()->Add(name);
        int moves = 0;
        list->OnItemMove = [&](TObject*) { ++moves; };
        QTest::mousePress(view, Qt::LeftButton, {}, line(c.from));
        // The pointer crosses other lines on its way; the selection stays on the dragged one.
        QTest::mouseMove(view, c.via);
        QTest::mouseMove(view, c.to);
        EXPECT_EQ(list->ItemIndex(), c.from) << c.what;
        QTest::mouseRelease(view, Qt::LeftButton, {}, c.to);
        std::vector<std::string> order;
        for (int i = 0; i < list->Count(); ++i) order.push_back(list->Items()->Get(i));
        EXPECT_EQ(order, c.order) << c.what;
        // Where a move happens, the moved line stays selected at its new index; otherwise the
        // pressed line stays selected.
        EXPECT_EQ(list->ItemIndex(), c.selected) << c.what;
        EXPECT_EQ(moves, c.moves) << c.what;
    }
}
