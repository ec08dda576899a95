/*
 * Exercises TRzLabel on the EditsFixture form: auto sizing with borders and margins, caption
 * condensing, angle normalising, rotated and disabled painting, blinking driven by the fixture's
 * manual timers, and the fly-by colour. Painting checks call processEvents, take a screenshot with
 * Shot and read pixels with At. TextSize and InkBox turn text and screenshots into rectangles the
 * tests compare.
 */
#include "EditsFixture.h"
#include "controls/framed/RzLabel.h"
#include "platform/ui/Canvas.h"

namespace {

class RzLabelTest : public EditsFixture {
  protected:
    TRzLabel* Label(const std::string& caption) {
        auto* l = Add<TRzLabel>(10, 10);
        l->SetCaption(caption);
        return l;
    }
    // Measures on a throwaway 1x1 bitmap: DT_CALCRECT grows the empty rectangle to the text's size
    // without painting, using the same DT_EXPANDTABS flag as the condense test's reference
    // drawing.
    TRect TextSize(const std::string& text, const TFont& font) {
        TBitmap b(1, 1);
        b.Canvas()->SetFont(font);
        TRect r = Rect(0, 0, 0, 0);
        b.Canvas()->DrawText(text, r, DT_CALCRECT | DT_EXPANDTABS);
        return r;
    }
    // The box around every pixel that is not the background, within the label.
    static TRect InkBox(const QImage& img, TRzLabel* l, TColor background) {
        // Starts inverted so the first ink pixel sets every edge; if no pixel differs from the
        // background, Right stays below Left, which the tests catch with ASSERT_GT. Right and
        // Bottom are exclusive.
        TRect box = Rect(10000, 10000, -1, -1);
        for (int y = l->Top(); y < l->Top() + l->Height(); ++y) {
            for (int x = l->Left(); x < l->Left() + l->Width(); ++x) {
                if (At(img, x, y) == background) continue;
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
        }
        return box;
    }
};

TEST_F(RzLabelTest, AutoSizeMakesRoomForBordersAndMargins) {
    // Extras over the bare text: fsFlatBold takes 2 pixels per side (4), fsFlat 1 (2), both 6;
    // border width 3 adds 3 per side to bold, 4 + 6 = 10; text margin 5 adds 10; bold on only left
    // and top adds 2.
    struct Case {
        TFrameStyle outer, inner;
        int borderWidth, textMargin;
        TSides sides;
        int extraWidth, extraHeight;
    } cases[] = {
        {fsNone, fsNone, 0, 0, sdAllSides, 0, 0},
        {fsFlatBold, fsNone, 0, 0, sdAllSides, 4, 4},
        {fsFlat, fsNone, 0, 0, sdAllSides, 2, 2},
        {fsFlatBold, fsFlat, 0, 0, sdAllSides, 6, 6},
        {fsFlatBold, fsNone, 3, 0, sdAllSides, 10, 10},
        {fsNone, fsNone, 0, 5, sdAllSides, 10, 10},
        {fsFlatBold, fsNone, 0, 0, SideBit(sdLeft) | SideBit(sdTop), 2, 2},
    };
    auto* l = Label("Gain dB");
    TRect text = TextSize("Gain dB", *l->Font());
    for (const auto& c : cases) {
        l->SetBorderOuter(c.outer);
        l->SetBorderInner(c.inner);
        l->SetBorderWidth(c.borderWidth);
        l->SetTextMargin(c.textMargin);
        l->SetBorderSides(c.sides);
        // Changing the caption away and back makes the label size itself again with this case's
        // borders in place.
        l->SetCaption("x");
        l->SetCaption("Gain dB");
        EXPECT_EQ(l->Width(), text.Width() + c.extraWidth) << int(c.outer) << "/" << int(c.inner);
        EXPECT_EQ(l->Height(), text.Height() + c.extraHeight);
    }
}

TEST_F(RzLabelTest, CondensedCaptionEndsInAnEllipsis) {
    const std::string caption = "A rather long caption for the band";
    auto* l = Label(caption);
    // Condensing turns AutoSize off, so the 70 by 20 bounds set next stay fixed.
    l->SetCondenseCaption(ccAtEnd);
    EXPECT_FALSE(l->AutoSize());
    l->SetBounds(10, 10, 70, 20);
    QApplication::processEvents();
    QImage shot = Shot();
    // What the canvas draws for the same caption with an end ellipsis, and without one.
    auto reference = [&](unsigned extra) {
        // White background with a clear brush, so only glyphs are painted, as on the white form.
        QImage img(70, 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        TCanvas c(&img);
        c.SetFont(*l->Font());
        c.Brush()->SetStyle(bsClear);
        TRect r = Rect(0, 0, 70, 20);
        c.DrawText(caption, r, DT_EXPANDTABS | extra);
        return img;
    };
    // Both sides are RGB32 so QImage equality compares like pixels; matching the ellipsis drawing
    // and not the plain one shows the label drew the ellipsis.
    QImage shown = shot.copy(10, 10, 70, 20).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, reference(DT_END_ELLIPSIS));
    EXPECT_NE(shown, reference(0));
}

TEST_F(RzLabelTest, AngleIsKeptWithinATurnAndSwitchesToFlatRotation) {
    auto* l = Label("Q");
    struct Case {
        int set, stored;
    } cases[] = {{-90, 270}, {450, 90}, {360, 0}, {45, 45}, {-1, 359}};
    // Angles are kept within 0 to 359: -90 becomes 270, 450 becomes 90, -1 becomes 359.
    for (const auto& c : cases) {
        l->SetAngle(c.set);
        EXPECT_EQ(l->Angle(), c.stored) << c.set;
    }
    EXPECT_EQ(l->Rotation(), roFlat);
    l->SetRotation(roCurve);
    l->SetAngle(30);
    l->SetCenterPoint(cpLowerCenter);
    // Switching from roCurve back to roFlat resets the angle to 0 and the centre point to
    // cpCenter; angles set while already flat were kept.
    l->SetRotation(roFlat);
    EXPECT_EQ(l->Angle(), 0);
    EXPECT_EQ(l->CenterPoint(), cpCenter);
}

TEST_F(RzLabelTest, RotatedCaptionRunsUpOrDown) {
    auto* l = Label("Frequency");
    l->SetAutoSize(false);
    // The label spans columns 10 to 110, so its centre is 60; at 90 and 270 the ink is taller than
    // wide.
    l->SetBounds(10, 10, 100, 100);
    l->SetColor(clWhite);
    l->SetParentColor(false);
    l->Font()->SetColor(clBlack);
    l->SetAlignment(taCenter);
    struct Case {
        int angle;
        bool tall;
    } cases[] = {{0, false}, {90, true}, {270, true}, {180, false}};
    for (const auto& c : cases) {
        l->SetAngle(c.angle);
        QApplication::processEvents();
        TRect ink = InkBox(Shot(), l, clWhite);
        ASSERT_GT(ink.Right, ink.Left) << c.angle;
        EXPECT_EQ(ink.Height() > ink.Width(), c.tall) << c.angle;
        // Centred, the caption stays in the middle whichever way it runs.
        EXPECT_LT(std::abs((ink.Left + ink.Right) / 2 - 60), 12) << c.angle;
    }
}

TEST_F(RzLabelTest, BlinkingFollowsTheSharedListAndTheManualClock) {
    auto* a = Label("A");
    auto* b = Add<TRzLabel>(10, 60);
    b->SetCaption("B");
    a->Font()->SetColor(clBlack);
    a->SetBlinkColor(clRed);
    a->SetBlinking(true);
    // Blinking is on but the clock has not moved, so the font colour still shows.
    EXPECT_EQ(a->CurrentColor(), clBlack);
    // Intervals belong to the shared list: set on one label, they time every label.
    b->SetBlinkIntervalOn(300);
    EXPECT_EQ(a->BlinkIntervalOn(), 300);
    timers.Advance(500);  // the list turns "on": the label shows its font colour
    EXPECT_EQ(a->BlinkState(), bsOff);
    timers.Advance(500);  // the list turns "off": the blink colour shows
    EXPECT_EQ(a->BlinkState(), bsOn);
    EXPECT_EQ(a->CurrentColor(), clRed);
    QApplication::processEvents();
    TRect ink = InkBox(Shot(), a, clWhite);
    ASSERT_GT(ink.Right, ink.Left);
    bool red = false;
    QImage img = Shot();
    for (int y = ink.Top; y < ink.Bottom; ++y)
        for (int x = ink.Left; x < ink.Right; ++x) red |= At(img, x, y) == clRed;
    EXPECT_TRUE(red);
    // Advancing 299 then 1 ms shows the blink phase ends exactly at the 300 ms set on the other
    // label; the next phase still takes 500 ms.
    timers.Advance(299);
    EXPECT_EQ(a->BlinkState(), bsOn);
    timers.Advance(1);  // the blink colour lasted BlinkIntervalOn
    EXPECT_EQ(a->BlinkState(), bsOff);
    timers.Advance(500);
    EXPECT_EQ(a->BlinkState(), bsOn);
    // Off in the blink phase: the font colour comes back at once.
    a->SetBlinking(false);
    EXPECT_EQ(a->BlinkState(), bsOff);
    EXPECT_EQ(a->CurrentColor(), clBlack);
    // A label that does not blink keeps its colour whatever the list does.
    timers.Advance(2000);
    EXPECT_EQ(b->BlinkState(), bsOff);
}

TEST_F(RzLabelTest, DisabledCaptionIsGrey) {
    auto* l = Label("Off");
    l->SetTextStyle(tsRaised);
    l->SetEnabled(false);
    QApplication::processEvents();
    QImage img = Shot();
    TRect ink = InkBox(img, l, clWhite);
    ASSERT_GT(ink.Right, ink.Left);
    // Every ink pixel must have equal red, green and blue components.
    for (int y = ink.Top; y < ink.Bottom; ++y)
        for (int x = ink.Left; x < ink.Right; ++x) {
            TColor c = At(img, x, y);
            // Only grey text on white: no highlight or shadow passes.
            EXPECT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c));
        }
}

TEST_F(RzLabelTest, DisabledCurvedCaptionIsEmbossed) {
    auto* l = Label("WWW");
    l->SetAutoSize(false);
    l->SetBounds(10, 10, 120, 80);
    l->SetParentColor(false);
    l->SetColor(clBtnFace);
    l->Font()->SetSize(14);
    l->SetRotation(roCurve);
    l->SetCenterPoint(cpLowerCenter);
    l->SetEnabled(false);
    QApplication::processEvents();
    QImage img = Shot();
    bool light = false, shadow = false;
    for (int y = 10; y < 90; ++y)
        for (int x = 10; x < 130; ++x) {
            // System colours go through ColorToRGB before comparing with pixels; finding both
            // highlight and shadow pixels shows the embossed drawing.
            light |= At(img, x, y) == ColorToRGB(clBtnHighlight);
            shadow |= At(img, x, y) == ColorToRGB(clBtnShadow);
        }
    EXPECT_TRUE(light);
    EXPECT_TRUE(shadow);
}

TEST_F(RzLabelTest, FlyByColourShowsWhileTheMouseIsOver) {
    auto* l = Label("Hover");
    l->Font()->SetColor(clBlack);
    l->SetFlyByEnabled(true);
    l->SetFlyByColor(clBlue);
    // Entering swaps the font colour for the fly-by colour, and leaving restores black.
    l->Perform(CM_MOUSEENTER);
    EXPECT_EQ(l->Font()->Color(), clBlue);
    EXPECT_EQ(l->CurrentColor(), clBlue);
    l->Perform(CM_MOUSELEAVE);
    EXPECT_EQ(l->Font()->Color(), clBlack);
}

}  // namespace
