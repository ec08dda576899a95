/*
 * Drives TRzBmpButton through real and synthetic mouse and key input on the shared form and checks
 * its latch state, event order and painted pixels. Buttons made by Button log mouse-down, mouse-up
 * and click, the click entry ending in + or - for the Down state at click time. Log drains that
 * record as one string, and Downs reads the latch of each button in group as a string of 1s and
 * 0s, so a single comparison covers a whole row of buttons.
 */
#include <gtest/gtest.h>

#include "FramedFixture.h"
#include "TestWidget.h"
#include "controls/framed/RzBmpBtn.h"

namespace {

class RzBmpBtnTest : public FramedFormTestBase {
  protected:
    // Places a 40 x 20 button at (x, 10) with the given group index, wiring handlers that append
    // to log.
    TRzBmpButton* Button(const std::string& name, int x, int group) {
        auto* b = Add<TRzBmpButton>();
        b->SetName(name);
        b->SetBounds(x, 10, 40, 20);
        b->SetGroupIndex(group);
        b->OnMouseDown = [this, name](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back("down:" + name);
        };
        b->OnMouseUp = [this, name](TObject*, TMouseButton, TShiftState, int, int) {
            log.push_back("up:" + name);
        };
        b->OnClick = [this, name, b](TObject*) {
            log.push_back("click:" + name + (b->Down() ? "+" : "-"));
        };
        return b;
    }
    // Order follows group, so "010" means only the second button is down.
    std::string Downs() {
        std::string s;
        for (auto* b : group) s += b->Down() ? '1' : '0';
        return s;
    }
    std::string Log() {
        std::string s;
        for (auto& e : log) s += e + " ";
        log.clear();
        return s;
    }
    // Always presses at (5, 5) but releases wherever asked, so a test can release outside the
    // button.
    void Press(TRzBmpButton* b, QPoint release, Qt::MouseButton mb = Qt::LeftButton) {
        QTest::mousePress(TestWidget(b), mb, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(TestWidget(b), mb, Qt::NoModifier, release);
    }
    std::vector<TRzBmpButton*> group;
};

TEST_F(RzBmpBtnTest, GroupActionsTable) {
    group = {Button("A", 10, 1), Button("B", 60, 1), Button("C", 110, 1)};
    TRzBmpButton *A = group[0], *B = group[1], *C = group[2];
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* downs;
        const char* events;
    };
    // Steps run in order on the same three buttons, so each expected state starts from the one
    // before. The fifth step releases at y = 20, one row past the 20-pixel height, and still
    // clicks.
    const Step steps[] = {
        {"press and release inside A", [&] { Press(A, QPoint(5, 5)); }, "100",
         "down:A up:A click:A+ "},
        {"B latches and releases A", [&] { Press(B, QPoint(5, 5)); }, "010",
         "down:B up:B click:B+ "},
        {"latched B without AllowAllUp clicks but stays", [&] { Press(B, QPoint(5, 5)); }, "010",
         "down:B up:B click:B+ "},
        {"release outside C", [&] { Press(C, QPoint(60, 5)); }, "010", "down:C up:C "},
        {"release on the row below C counts", [&] { Press(C, QPoint(5, 20)); }, "001",
         "down:C up:C click:C+ "},
        {"right button neither presses nor clicks",
         [&] { Press(A, QPoint(5, 5), Qt::RightButton); }, "001", "down:A up:A "},
        {"space on A toggles and clicks on release",
         [&] {
             // Focus is set first so the key reaches A; space latches A and clicks it on release.
             A->SetFocus();
             QTest::keyClick(TestWidget(A), Qt::Key_Space);
         },
         "100", "click:A+ "},
        {"Return clicks without toggling",
         [&] {
             // Return clicks B without latching it, so A keeps the latch and the click logs B as
             // up.
             B->SetFocus();
             QTest::keyClick(TestWidget(B), Qt::Key_Return);
         },
         "100", "click:B- "},
        {"disabled button takes no input",
         [&] {
             // Disabled, C logs no mouse events at all; enabling it afterwards leaves it usable
             // for any later step.
             C->SetEnabled(false);
             Press(C, QPoint(5, 5));
             C->SetEnabled(true);
         },
         "100", ""},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(Downs(), s.downs) << s.what;
        EXPECT_EQ(Log(), s.events) << s.what;
    }
}

TEST_F(RzBmpBtnTest, AllowAllUpIsCopiedToTheGroupAndReleasesTheLatch) {
    group = {Button("A", 10, 2), Button("B", 60, 2), Button("C", 110, 3)};
    // Copies reach the other button of group 2 but not C in group 3.
    group[0]->SetAllowAllUp(true);
    EXPECT_TRUE(group[1]->AllowAllUp());
    EXPECT_FALSE(group[2]->AllowAllUp());  // another group
    group[1]->SetDown(true);
    EXPECT_EQ(Downs(), "010");
    // With AllowAllUp on, pressing the latched B releases it, so every button is up and its click
    // reads B-.
    Press(group[1], QPoint(5, 5));
    EXPECT_EQ(Downs(), "000");
    EXPECT_EQ(Log(), "down:B up:B click:B- ");
}

TEST_F(RzBmpBtnTest, DoubleClickEventOnlyOnALatchedButton) {
    auto* plain = Button("P", 10, 0);
    auto* grouped = Button("G", 60, 5);
    for (auto* b : {plain, grouped}) {
        b->OnDblClick = [this](TObject* s) {
            log.push_back("dbl:" + static_cast<TComponent*>(s)->Name());
        };
        // Press, release, then the second press arrives as a double-click.
        b->InputMouseDown(mbLeft, 0, 5, 5, false);
        b->InputMouseUp(mbLeft, 0, 5, 5);
        b->InputMouseDown(mbLeft, 0, 5, 5, true);
        b->InputMouseUp(mbLeft, 0, 5, 5);
    }
    // P, with no group, never fires OnDblClick and just clicks twice while staying up; G fires it
    // between the down and up of its second press.
    EXPECT_EQ(Log(),
              "down:P up:P click:P- down:P up:P click:P- "
              "down:G up:G click:G+ down:G dbl:G up:G click:G+ ");
}

TEST_F(RzBmpBtnTest, DownNeedsAGroup) {
    auto* b = Button("A", 10, 0);
    // Group index 0 cannot latch, so the request is dropped.
    b->SetDown(true);
    EXPECT_FALSE(b->Down());
    b->SetGroupIndex(4);
    b->SetDown(true);
    EXPECT_TRUE(b->Down());
    EXPECT_EQ(b->State(), bsExclusive);
    b->SetDown(false);  // latched, AllowAllUp off: its own setter cannot release it
    EXPECT_TRUE(b->Down());
}

TEST_F(RzBmpBtnTest, ClickWritesTheModalResultEvenZero) {
    auto* b = Button("A", 10, 0);
    form->SetModalResult(mrCancel);
    // mrCancel is overwritten by the button's zero when Click runs.
    b->SetModalResult(0);
    b->Click();
    EXPECT_EQ(form->ModalResult(), 0);
}

TEST_F(RzBmpBtnTest, SizesToTheUpBitmapAndPaintsWithTheKeyLeftOut) {
    auto* b = Button("A", 10, 0);
    TBitmap up(12, 8);
    up.Canvas()->Brush()->SetColor(clRed);
    up.Canvas()->FillRect(Rect(0, 0, 12, 8));
    up.Canvas()->SetPixels(0, 0, clTeal);
    up.Canvas()->ReleasePainter();
    // Setting the Up bitmap sizes the button to its 12 x 8.
    b->Bitmaps()->SetUp(up);
    EXPECT_EQ(b->Width(), 12);
    EXPECT_EQ(b->Height(), 8);
    b->SetWidth(30);  // an explicit resize snaps back
    EXPECT_EQ(b->Width(), 12);
    QImage s = Shot();
    EXPECT_EQ(PixelOf(s, 10, 10), clWhite);  // the key colour shows the form
    EXPECT_EQ(PixelOf(s, 11, 11), clRed);
    b->SetButtonSize(bszStretchToButton);
    // Stretched to 24 x 16 (scale 2): bitmap pixel (0, 0) covers (10..11, 10..11), and the last
    // red pixel (11, 7) reaches (33, 25).
    b->SetBounds(10, 10, 24, 16);
    s = Shot();
    EXPECT_EQ(PixelOf(s, 11, 11), clWhite);  // the key pixel stretched to 2 x 2
    EXPECT_EQ(PixelOf(s, 33, 25), clRed);
}

TEST_F(RzBmpBtnTest, DisabledWithoutADisabledBitmapIsEmbossed) {
    auto* b = Button("A", 10, 0);
    TBitmap up(8, 8);
    up.Canvas()->Brush()->SetColor(clBlack);
    up.Canvas()->FillRect(Rect(0, 0, 8, 8));
    up.Canvas()->ReleasePainter();
    // Black up bitmap at 8 x 8; disabled with no disabled bitmap, its black shows as the shadow
    // colour.
    b->SetButtonSize(bszStretchToButton);
    b->Bitmaps()->SetUp(up);
    b->SetBounds(10, 10, 8, 8);
    b->SetEnabled(false);
    QImage s = Shot();
    EXPECT_EQ(PixelOf(s, 12, 12), Sys(clBtnShadow));
    EXPECT_EQ(b->State(), bsDisabled);
}

TEST_F(RzBmpBtnTest, DisabledImageEmbossesOnlyTheBlackPixels) {
    // Black at (0, 0), navy, red and white beside it on the top row, white elsewhere; as a
    // colour bitmap and as a monochrome one (which keeps only the black and the white).
    for (bool monochrome : {false, true}) {
        auto* b = Button("A", 10, 0);
        TBitmap up(4, 3);
        up.Canvas()->Brush()->SetColor(clWhite);
        up.Canvas()->FillRect(Rect(0, 0, 4, 3));
        up.Canvas()->SetPixels(0, 0, clBlack);
        if (!monochrome) {
            up.Canvas()->SetPixels(1, 0, clNavy);
            up.Canvas()->SetPixels(2, 0, clRed);
        }
        up.Canvas()->ReleasePainter();
        if (monochrome) up.SetMonochrome(true);
        b->Bitmaps()->SetTransparentColor(clFuchsia);  // no pixel is left out
        b->Bitmaps()->SetUp(up);
        b->SetBounds(10, 10, 4, 3);
        b->SetEnabled(false);
        QImage s = Shot();
        const TColor face = Sys(clBtnFace), shadow = Sys(clBtnShadow);
        // Black at (0, 0) becomes shadow with white one step right and down at (1, 1); navy and
        // red, not being black, become plain face like the white.
        const TColor kWant[3][4] = {
            {shadow, face, face, face}, {face, clWhite, face, face}, {face, face, face, face}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(PixelOf(s, 10 + x, 10 + y), kWant[y][x])
                    << x << "," << y << (monochrome ? " mono" : " colour");
        // Deleted each pass so the colour and monochrome buttons never overlap at the same bounds.
        delete b;
    }
}

TEST_F(RzBmpBtnTest, TheDownPatternLivesWithTheButtons) {
    // Counted relative to buttons other tests left alive; the pattern check runs only when none
    // were.
    int before = TRzBmpButton::LiveCount();
    {
        TRzBmpButton a(nullptr), b(nullptr);
        EXPECT_EQ(TRzBmpButton::LiveCount(), before + 2);
    }
    EXPECT_EQ(TRzBmpButton::LiveCount(), before);
    if (before == 0) {
        EXPECT_FALSE(TRzBmpButton::DownPatternExists());
    }
}

TEST_F(RzBmpBtnTest, HotBitmapShowsOnlyWhileUp) {
    auto* b = Button("A", 10, 0);
    TBitmap up(4, 4), hot(4, 4);
    up.Canvas()->Brush()->SetColor(clRed);
    up.Canvas()->FillRect(Rect(0, 0, 4, 4));
    hot.Canvas()->Brush()->SetColor(clLime);
    hot.Canvas()->FillRect(Rect(0, 0, 4, 4));
    b->Bitmaps()->SetUp(up);
    b->Bitmaps()->SetHot(hot);
    // Entering sets Hot and paints the hot bitmap; leaving restores the up bitmap. (11, 11) lies
    // inside the 4 x 4 button at (10, 10).
    b->Perform(CM_MOUSEENTER);
    EXPECT_TRUE(b->Hot());
    EXPECT_EQ(At(11, 11), clLime);
    b->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(At(11, 11), clRed);
}

}  // namespace
