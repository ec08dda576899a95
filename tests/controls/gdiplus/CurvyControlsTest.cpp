/*
 * Tests a rounded readout (TCurvyEdit) and a rounded button panel (TCurvyControlPanel) on a form
 * whose fixture paints the background 0x202020. Most tests build a readout through Readout() or a
 * panel by hand, then check the inner edit's geometry, the events it forwards, grabbed pixels, and
 * hints. Two tests read the same kind of readout from a form description instead. One test changes
 * a face-keeping readout and a TUnkeptReadout in step, side by side, and requires their on-screen
 * pixels to match after every change.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <functional>
#include <string>

#include "GdiplusFixture.h"
#include "ScreenCheck.h"
#include "TestWidget.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/ImgList.h"

namespace {

// A readout painted straight onto the window at every paint, as before readouts kept their face.
class TUnkeptReadout : public TCurvyEdit {
  public:
    using TCurvyEdit::TCurvyEdit;

  protected:
    // Returning false turns off face keeping, so this readout serves as the reference that is
    // painted whole at each paint.
    bool KeepsFace() const override { return false; }
};

class CurvyControlsTest : public FramedFormTestBase {
  protected:
    // The 0x202020 form colour is what the pixel tests expect to see through the rounded corners.
    void SetUp() override {
        FramedFormTestBase::SetUp();
        RegisterGdiplusControls();
        form->SetColor(0x202020);
    }
    // The main window's readout: 58 x 24, rounding 6, centred text on a pale face.
    template <class Edit = TCurvyEdit>
    Edit* Readout(int left = 20, int top = 20) {
        // The properties are set between BeginLoading and Loaded. The tests then expect the inner
        // edit at Rect(6, 5, 50, 23) for this 58 x 24 readout with rounding 6.
        auto* e = new Edit(form.get());
        e->BeginLoading();
        e->SetParent(form.get());
        e->SetBounds(left, top, 58, 24);
        e->SetRounding(6);
        e->SetBorderColor(clHighlightText);
        e->SetAlignment(taCenter);
        e->SetAutoSelect(false);
        e->SetColor(0xFFFFDF);
        e->Loaded();
        return e;
    }
};

TEST_F(CurvyControlsTest, InnerEditBoundsAndForcedHeight) {
    auto* e = Readout();
    // The inner edit's width is the outer width minus 14. At width 58 it spans 6..50, which is 44
    // wide; at width 62 it is 48 wide, as checked below.
    EXPECT_EQ(e->Edit()->BoundsRect(), Rect(6, 5, 50, 23));
    // Height stays 24 whether 40 or 10 is asked, through either SetBounds or SetHeight.
    e->SetBounds(20, 20, 58, 40);
    EXPECT_EQ(e->Height(), 24);
    e->SetHeight(10);
    EXPECT_EQ(e->Height(), 24);
    e->SetWidth(62);
    EXPECT_EQ(e->Edit()->Width(), 48);
}

// The description asks for Height = 30, yet the loaded readout comes out 24 high, with the same
// inner edit rectangle as a readout built in code.
TEST_F(CurvyControlsTest, DescriptionPlacesTheInnerEdit) {
    std::string text =
        "object fmReadouts: TForm\n"
        "  object cvdMicVol: TCurvyEdit\n"
        "    Left = 10\n"
        "    Top = 10\n"
        "    Width = 58\n"
        "    Height = 30\n"
        "    Rounding = 6\n"
        "    BorderColor = clHighlightText\n"
        "    Color = 16777183\n"
        "    Controls = <>\n"
        "    Alignment = taCenter\n"
        "    AutoSelect = False\n"
        "    HideSelection = False\n"
        "    ReadOnly = True\n"
        "    TabOrder = 0\n"
        "    Text = '+0.0dB'\n"
        "    Tag = 4\n"
        "  end\n"
        "end\n";
    TForm f;
    ReadDescription(f, text, "readouts.form", nullptr);
    auto* e = f.FindComponent<TCurvyEdit>("cvdMicVol");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Height(), 24);
    EXPECT_EQ(e->Edit()->BoundsRect(), Rect(6, 5, 50, 23));
    EXPECT_EQ(e->Text(), "+0.0dB");
    EXPECT_TRUE(e->ReadOnly());
    EXPECT_EQ(e->Version(), "1.0.3.1");
}

// Setting the same text twice raises OnChange only once. Setting text from code still raises it
// after the readout becomes read-only.
TEST_F(CurvyControlsTest, TextChangeRaisesOnChangeOnceWithTheReadoutAsSender) {
    auto* e = Readout();
    std::vector<TObject*> senders;
    e->OnChange = [&](TObject* s) { senders.push_back(s); };
    e->SetText("19.7Hz");
    e->SetText("19.7Hz");
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_EQ(senders[0], e);
    EXPECT_EQ(e->Text(), "19.7Hz");
    e->SetReadOnly(true);
    e->SetText("+0.0dB");  // the program writes read-only readouts
    EXPECT_EQ(senders.size(), 2u);
}

// OnKeyDown zeroes VK_DELETE and OnKeyPress zeroes 'x'. Typing "3x" therefore adds only "3". Home
// and Delete each log a key-down with no key-press, and the text stays "123".
TEST_F(CurvyControlsTest, KeyEventsCarryTheReadoutAndAHandlerMayCancel) {
    auto* e = Readout();
    std::vector<std::string> seen;
    e->OnKeyDown = [&](TObject* s, uint16_t& key, TShiftState) {
        seen.push_back(s == e ? "down:readout" : "down:other");
        if (key == VK_DELETE) key = 0;
    };
    e->OnKeyPress = [&](TObject* s, char& key) {
        seen.push_back(std::string("press:") + (s == e ? "readout:" : "other:") + key);
        if (key == 'x') key = 0;
    };
    e->SetText("12");
    e->SetFocus();
    QTest::keyClicks(TestWidget(e->Edit()), "3x");
    EXPECT_EQ(e->Text(), "123");
    QTest::keyClick(TestWidget(e->Edit()), Qt::Key_Home);
    QTest::keyClick(TestWidget(e->Edit()), Qt::Key_Delete);
    EXPECT_EQ(e->Text(), "123");  // the handler took the key away
    EXPECT_EQ(Joined(seen),
              "down:readout press:readout:3 down:readout press:readout:x down:readout "
              "down:readout ");
}

TEST_F(CurvyControlsTest, ReadOnlyEditRefusesTyping) {
    auto* e = Readout();
    e->SetText("0.00ms");
    e->SetReadOnly(true);
    e->SetFocus();
    QTest::keyClicks(TestWidget(e->Edit()), "99");
    EXPECT_EQ(e->Text(), "0.00ms");
}

// The point (2, 12) lies on the rim, left of the inner edit that starts at x 6, so no OnMouseDown
// is raised. A click inside the inner edit reports the readout, not the edit, as sender.
TEST_F(CurvyControlsTest, MouseOnTheRimRaisesNothingAndOnTheEditCarriesTheReadout) {
    auto* e = Readout();
    std::vector<TObject*> downs;
    e->OnMouseDown = [&](TObject* s, TMouseButton, TShiftState, int, int) { downs.push_back(s); };
    QTest::mouseClick(TestWidget(e), Qt::LeftButton, Qt::NoModifier, QPoint(2, 12));
    EXPECT_TRUE(downs.empty());
    QTest::mouseClick(TestWidget(e->Edit()), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], e);
}

// The rim pixel keeps the face colour after disabling, while both the readout and its inner edit
// report disabled.
TEST_F(CurvyControlsTest, DisablingTouchesOnlyTheInnerEdit) {
    auto* e = Readout();
    const TColor rim = PixelOf(TestWidget(e)->grab().toImage(), 3, 12);
    EXPECT_EQ(rim, TColor(0xFFFFDF));
    e->SetEnabled(false);
    EXPECT_FALSE(e->Enabled());
    EXPECT_FALSE(e->Edit()->Enabled());
    EXPECT_EQ(PixelOf(TestWidget(e)->grab().toImage(), 3, 12), rim);
}

TEST_F(CurvyControlsTest, PanelPixels) {
    auto* e = Readout();
    QImage img = TestWidget(e)->grab().toImage();
    // The parent shows in the rounded corner; the face inside; the border along the bottom.
    EXPECT_EQ(PixelOf(img, 0, 0), TColor(0x202020));
    // (3, 12) is inside the rim, left of the inner edit, so it shows the face colour.
    EXPECT_EQ(PixelOf(img, 3, 12), TColor(0xFFFFDF));
    EXPECT_EQ(PixelOf(img, 0, 23), TColor(0x202020));
    EXPECT_EQ(PixelOf(img, 29, 21), TColor(0xFFFFDF));
    // The bottom border must be very light: the sum of its three channels must exceed 3 * 0xF0 =
    // 720.
    const TColor bottom = PixelOf(img, 29, 23);
    EXPECT_GT(GetRValue(bottom) + GetGValue(bottom) + GetBValue(bottom), 3 * 0xF0);
    // The colour changes at once and reaches the inner edit.
    e->SetColor(0xE0FFE0);
    EXPECT_EQ(PixelOf(TestWidget(e)->grab().toImage(), 3, 12), TColor(0xE0FFE0));
    EXPECT_EQ(e->Edit()->Color(), TColor(0xE0FFE0));
}

// A readout keeps its face between paints. Through every change a user or the program makes, the
// screen shows it as a readout painted whole at each paint shows it, and as a whole repaint of the
// window does.
TEST_F(CurvyControlsTest, AKeptFaceShowsWhatPaintingItAgainShows) {
    // Both readouts sit at top 20, with lefts 20 and 120, so their screen rectangles differ only
    // by a 100-pixel horizontal shift.
    auto* kept = Readout(20, 20);
    auto* unkept = Readout<TUnkeptReadout>(120, 20);
    struct Step {
        const char* what;
        std::function<void(TCurvyEdit*)> change;
    } steps[] = {
        {"shown", [](TCurvyEdit*) {}},
        {"text", [](TCurvyEdit* e) { e->SetText("345.5Hz"); }},
        {"new text", [](TCurvyEdit* e) { e->SetText("1.2KHz"); }},
        {"colour", [](TCurvyEdit* e) { e->SetColor(0xE0FFE0); }},
        {"rounding", [](TCurvyEdit* e) { e->SetRounding(11); }},
        {"border", [](TCurvyEdit* e) { e->SetBorderColor(clRed); }},
        {"wider", [](TCurvyEdit* e) { e->SetBounds(e->Left(), 20, 80, 24); }},
        {"moved down", [](TCurvyEdit* e) { e->SetBounds(e->Left(), 60, 80, 24); }},
        {"disabled", [](TCurvyEdit* e) { e->SetEnabled(false); }},
        {"text while disabled", [](TCurvyEdit* e) { e->SetText("-2.5dB"); }},
    };
    // Counts paints of the client area under both readouts. The count is reset before each step.
    TPaintCounter under(Client());
    for (const Step& step : steps) {
        under.paints = 0;
        step.change(kept);
        step.change(unkept);
        // During the colour step the form's colour also changes, so the rounded corners must show
        // the new surface on both readouts.
        if (std::string(step.what) == "colour") form->SetColor(0x4080C0);  // the surface under both
        FlushRepaints();
        // A new text repaints the readouts alone: their faces are all that lies under it.
        if (std::string(step.what).find("text") != std::string::npos)
            EXPECT_EQ(under.paints, 0) << step.what;
        const QImage screen = OnScreen(form->Window()).convertToFormat(QImage::Format_RGB32);
        const QPoint inClient = Client()->mapTo(form->Window(), QPoint(0, 0));
        // The kept readout's rectangle, moved from client to window coordinates. After "wider" it
        // spans x 20..100 and the unkept one spans 120..200, so the two never overlap.
        const QRect a = QRect(kept->Left(), kept->Top(), kept->Width(), kept->Height())
                            .translated(inClient);
        const QRect b = a.translated(unkept->Left() - kept->Left(), 0);
        EXPECT_EQ(Compare(screen.copy(a), screen.copy(b)).Describe(), "none") << step.what;
        // Checks that no part of the window still shows content that a full repaint would change.
        EXPECT_EQ(StaleOnScreen(form->Window()).Describe(), "none") << step.what;
    }
}

// The hint "none" must change the grabbed image of the empty inner edit compared with no hint.
TEST_F(CurvyControlsTest, EmptyTextShowsWhileEmpty) {
    auto* e = Readout();
    e->SetEmptyText("none");
    QImage withHint = TestWidget(e->Edit())->grab().toImage();
    e->SetEmptyText("");
    QImage without = TestWidget(e->Edit())->grab().toImage();
    EXPECT_NE(withHint, without);
}

// ---- image buttons --------------------------------------------------------------------------

TEST_F(CurvyControlsTest, ImageButtonsTakeTheirSizeAndResetOnEveryRelease) {
    // A 12 x 12 picture gives a 14 x 12 button, and a 10 x 10 drop-down gives 17 x 10. The right
    // side therefore reserves 2 + 17.
    auto* p = new TCurvyControlPanel(form.get());
    p->SetParent(form.get());
    p->SetBounds(10, 60, 120, 24);
    p->SetRounding(6);
    TCurvyControl* b = p->Controls()->Add();
    b->Picture()->LoadFromBytes(ThumbBmp(12, 12));
    b->SetPosition(cpLeftInControl);
    TCurvyControl* d = p->Controls()->Add();
    d->SetDropDown(true);
    d->Picture()->LoadFromBytes(ThumbBmp(10, 10));
    EXPECT_EQ(p->Controls()->GetControlSize(0), (TSize{14, 12}));
    EXPECT_EQ(p->Controls()->GetControlSize(1), (TSize{17, 10}));
    EXPECT_EQ(p->Controls()->LeftControlSize(), 14);
    EXPECT_EQ(p->Controls()->RightControlSize(), 2 + 17);
    std::vector<int> clicks;
    p->OnControlClick = [&](TObject*, int i) { clicks.push_back(i); };
    // Left-in buttons start at Rounding div 2 = 3: x = 3 and x = 17 are edges, not hits.
    EXPECT_EQ(p->ControlAtX(3), -1);
    EXPECT_EQ(p->ControlAtX(4), 0);
    EXPECT_EQ(p->ControlAtX(16), 0);
    EXPECT_EQ(p->ControlAtX(17), -1);
    // Pressing puts the button in csDown. Releasing away from every button restores csNormal and
    // raises no click.
    QTest::mousePress(TestWidget(p), Qt::LeftButton, Qt::NoModifier, QPoint(8, 12));
    EXPECT_EQ(b->State(), csDown);
    QTest::mouseRelease(TestWidget(p), Qt::LeftButton, Qt::NoModifier, QPoint(60, 12));
    EXPECT_EQ(b->State(), csNormal);  // released outside every button
    EXPECT_TRUE(clicks.empty());
    // Pressing and releasing on the same button raises OnControlClick with index 0 and leaves the
    // state csNormal.
    QTest::mousePress(TestWidget(p), Qt::LeftButton, Qt::NoModifier, QPoint(8, 12));
    QTest::mouseRelease(TestWidget(p), Qt::LeftButton, Qt::NoModifier, QPoint(8, 12));
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(b->State(), csNormal);
}

// A 14-wide cpLeft button pushes the inner edit's left from 6 to 20. Its right edge stays at 50.
TEST_F(CurvyControlsTest, ReadoutWithAButtonMovesItsInnerEdit) {
    auto* e = Readout();
    TCurvyControl* b = e->Controls()->Add();
    b->Picture()->LoadFromBytes(ThumbBmp(12, 12));
    b->SetPosition(cpLeft);
    // 14 pixels kept at the outer left: the edit moves right and narrows by as much.
    EXPECT_EQ(e->Edit()->BoundsRect(), Rect(20, 5, 50, 23));
}

// HintAt takes form coordinates: the panel sits at (10, 60), and y 72 is the middle of its
// 24-pixel height.
TEST_F(CurvyControlsTest, ButtonHintsReachTheHintLookUp) {
    auto* p = new TCurvyControlPanel(form.get());
    p->SetParent(form.get());
    p->SetBounds(10, 60, 120, 24);
    p->SetRounding(6);
    p->SetHint("the panel");
    p->SetShowHint(true);
    TCurvyControl* a = p->Controls()->Add();
    a->Picture()->LoadFromBytes(ThumbBmp(12, 12));
    a->SetPosition(cpLeftInControl);
    a->SetHint("first button|long text");
    TCurvyControl* b = p->Controls()->Add();
    b->Picture()->LoadFromBytes(ThumbBmp(12, 12));
    b->SetPosition(cpLeftInControl);  // right after the first, with no hint of its own
    // Left-in buttons: the first spans x 3..17, the second 17..31 (edges excluded).
    struct Case {
        int x;  // in the panel
        std::string hint;
    } cases[] = {
        {8, "first button|long text"},  // the item's whole hint, as the item gives it
        {3, "the panel"},               // an edge is no hit
        {24, "the panel"},              // a button without a hint leaves the panel's
        {80, "the panel"},              // no button at all
    };
    for (const auto& c : cases) EXPECT_EQ(form->HintAt({10 + c.x, 60 + 12}), c.hint) << "x " << c.x;
    // Hints disappear only with both the panel's and the form's ShowHint off, and HintAt then
    // gives an empty string.
    p->SetShowHint(false);
    form->SetShowHint(false);
    EXPECT_EQ(form->HintAt({10 + 8, 72}), "") << "no hints shown at all";

    // The toolkit's own tooltip request reaches the same answer.
    p->SetShowHint(true);
    // A tooltip event at the first button's point must show the button's full hint text.
    QHelpEvent help(QEvent::ToolTip, QPoint(8, 12), TestWidget(p)->mapToGlobal(QPoint(8, 12)));
    QCoreApplication::sendEvent(TestWidget(p), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), "first button|long text");
    QToolTip::hideText();
}

// A 10 x 8 image list yields a 12 x 8 button, following the same two-pixel widening as the
// pictures above.
TEST_F(CurvyControlsTest, DescriptionSetsTheReadoutsImageList) {
    std::string text =
        "object fmReadouts: TForm\n"
        "  object ilButtons: TImageList\n"
        "    Width = 10\n"
        "    Height = 8\n"
        "  end\n"
        "  object cvdGain: TCurvyEdit\n"
        "    Left = 10\n"
        "    Top = 10\n"
        "    Width = 80\n"
        "    Rounding = 6\n"
        "    Color = clWhite\n"
        "    Images = ilButtons\n"
        "    Controls = <\n"
        "      item\n"
        "        ImageIndex = 0\n"
        "        Position = cpLeft\n"
        "      end\n"
        "    >\n"
        "  end\n"
        "end\n";
    TForm f;
    f.SetColor(clBlack);
    ReadDescription(f, text, "readouts.form", nullptr);
    auto* e = f.FindComponent<TCurvyEdit>("cvdGain");
    auto* list = f.FindComponent<TImageList>("ilButtons");
    ASSERT_TRUE(e && list);
    EXPECT_EQ(e->Images(), static_cast<TCustomImageList*>(list));
    EXPECT_EQ(e->Controls()->GetControlSize(0), (TSize{12, 8}));
    // The list's image is drawn as the button: at the outer left, centred across the height.
    TBitmap red(10, 8);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect({0, 0, 10, 8});
    red.Canvas()->ReleasePainter();
    ASSERT_EQ(list->Add(red), 0);
    f.Show();
    const QImage img = TestWidget(e)->grab().toImage();
    // x 4 falls inside the cpLeft button at the outer left, so it shows red. x 40 falls over the
    // inner edit.
    EXPECT_EQ(PixelOf(img, 4, 12), TColor(clRed));
    EXPECT_NE(PixelOf(img, 40, 12), TColor(clRed));
    // The list going takes the reference along.
    delete list;
    EXPECT_EQ(e->Images(), nullptr);
    TestWidget(e)->grab();  // paints without the list
}

}  // namespace
