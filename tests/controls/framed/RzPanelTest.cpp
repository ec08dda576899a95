/*
 * Tests TRzPanel and TRzGroupBox on a form from FramedFormTestBase. Each test adds controls with
 * Add, sizes them with SetBounds, and then checks either the ClientRect/AlignRect geometry or
 * pixels read with PixelOf from a Shot screenshot, against colours from Sys. Many tests change one
 * property after another on the same control, so each expectation includes every setter call
 * before it. TRepaintPanel overrides both invalidate entry points and records the rectangles that
 * a resize asks to repaint.
 */
#include <gtest/gtest.h>

#include "FramedFixture.h"
#include "controls/framed/RzPanel.h"

namespace {

class RzPanelTest : public FramedFormTestBase {};

TEST_F(RzPanelTest, DefaultPanelHasATwoPixelRaisedFrame) {
    auto* p = Add<TRzPanel>();
    p->SetBounds(10, 10, 40, 30);
    // A 40x30 panel with the default two-pixel frame is inset by 2 on every side: 2..38 across and
    // 2..28 down.
    EXPECT_EQ(p->ClientRect(), Rect(2, 2, 38, 28));
    EXPECT_EQ(p->AlignRect(), Rect(2, 2, 38, 28));
    // The panel starts at x=10, so its columns run 10..49. Columns 10 and 11 are the two left
    // rings, 49 and 48 the two right rings, and 9 is the form outside it.
    QImage s = Shot();
    EXPECT_EQ(PixelOf(s, 10, 20), Sys(cl3DLight));       // outer left
    EXPECT_EQ(PixelOf(s, 11, 20), Sys(clBtnHighlight));  // inner left
    EXPECT_EQ(PixelOf(s, 49, 20), Sys(cl3DDkShadow));    // outer right
    EXPECT_EQ(PixelOf(s, 48, 20), Sys(clBtnShadow));     // inner right
    EXPECT_EQ(PixelOf(s, 30, 20), Sys(clBtnFace));       // client fill
    EXPECT_EQ(PixelOf(s, 9, 20), clWhite);               // the form beside it
}

TEST_F(RzPanelTest, FrameWidthsByStyle) {
    auto* p = Add<TRzPanel>();
    p->SetBounds(0, 0, 40, 30);
    p->SetBorderOuter(fsStatus);
    p->SetBevelWidth(3);
    // fsStatus follows BevelWidth, so a width of 3 gives 40-3=37 and 30-3=27.
    EXPECT_EQ(p->ClientRect(), Rect(3, 3, 37, 27));
    p->SetBorderOuter(fsFlat);
    // fsFlat takes one pixel, even though BevelWidth is still 3.
    EXPECT_EQ(p->ClientRect(), Rect(1, 1, 39, 29));
    p->SetBorderSides(SideBit(sdLeft));
    // With only the left side kept, only Left moves in by 1; the other edges stay at 0, 40 and 30.
    EXPECT_EQ(p->ClientRect(), Rect(1, 0, 40, 30));
    p->SetBorderWidth(2);
    // BorderWidth adds to the frame in AlignRect: left is 1+2=3, the frameless sides are 0+2=2,
    // right is 40-2=38 and bottom is 30-2=28.
    EXPECT_EQ(p->AlignRect(), Rect(3, 2, 38, 28));
}

TEST_F(RzPanelTest, TransparentCustomGroupBoxShowsItsParent) {
    auto* under = Add<TRzPanel>();
    under->SetBounds(0, 0, 100, 80);
    under->SetBorderOuter(fsNone);
    under->SetColor(clRed);
    // The group box is parented on the red, frameless panel, so its transparency can only show
    // red.
    auto* g = Add<TRzGroupBox>(under);
    g->SetGroupStyle(gsCustom);
    g->SetTransparent(true);
    g->SetBounds(10, 10, 50, 40);
    // A gsCustom group box keeps its whole area as ClientRect but insets AlignRect by 2.
    EXPECT_EQ(g->ClientRect(), Rect(0, 0, 50, 40));
    EXPECT_EQ(g->AlignRect(), Rect(2, 2, 48, 38));
    // Created directly with the form as owner instead of through Add, then moved into the group
    // box.
    auto* child = new TRzPanel(form.get());
    child->SetParent(g);
    child->SetAlign(alClient);
    // An alClient child fills AlignRect, not ClientRect.
    EXPECT_EQ(child->BoundsRect(), Rect(2, 2, 48, 38));
    // The child is hidden so the shot shows only the group box. The pixels 10,10, 35,30 and 59,49
    // (10+50-1, 10+40-1) are its top-left corner, an inner point and its bottom-right corner.
    child->SetVisible(false);
    QImage s = Shot();
    EXPECT_EQ(PixelOf(s, 10, 10), clRed);
    EXPECT_EQ(PixelOf(s, 35, 30), clRed);
    EXPECT_EQ(PixelOf(s, 59, 49), clRed);
}

TEST_F(RzPanelTest, BannerGroupBoxPlacesChildrenBelowTheBanner) {
    auto* g = Add<TRzGroupBox>();
    g->SetBounds(0, 0, 100, 80);
    g->SetGroupStyle(gsBanner);
    TBitmap probe(1, 1);
    // A scratch canvas measures text in the group box's font, because the default banner height is
    // derived from that height.
    probe.Canvas()->SetFont(*g->Font());
    int h = probe.Canvas()->TextHeight("Yy");
    // Even with no caption, the banner reserves the text height plus 8 above the children.
    EXPECT_EQ(g->AlignRect().Top, h + 8);
    g->SetCaption("Title");
    EXPECT_EQ(g->AlignRect().Top, h + 8);
    g->SetBannerHeight(30);
    // An explicit BannerHeight replaces the computed height outright.
    EXPECT_EQ(g->AlignRect().Top, 30);
}

TEST_F(RzPanelTest, GridWithZeroPitchDrawsNoColumns) {
    auto* p = Add<TRzPanel>();
    p->SetBounds(0, 0, 40, 30);
    p->SetBorderOuter(fsNone);
    p->SetShowGrid(true);
    p->SetGridColor(clBlue);
    p->SetGridXSize(0);
    p->SetGridYSize(8);
    QImage s = Shot();
    // With an X pitch of 0, row 7 stays the face colour across every column. In solid style with
    // pitch 8, as the second half shows, row 7 is a grid row. Streaming x reports the failing
    // column.
    for (int x = 0; x < 40; ++x) EXPECT_EQ(PixelOf(s, x, 7), Sys(clBtnFace)) << x;
    p->SetGridXSize(8);
    // With both pitches 8 in solid lines, column 7 and row 7 are blue, and 3,3 inside a cell keeps
    // the face colour.
    p->SetGridStyle(gsSolidLines);
    s = Shot();
    EXPECT_EQ(PixelOf(s, 7, 3), clBlue);
    EXPECT_EQ(PixelOf(s, 3, 7), clBlue);
    EXPECT_EQ(PixelOf(s, 3, 3), Sys(clBtnFace));
}

TEST_F(RzPanelTest, DisablingRemembersTheChildrenStates) {
    auto* p = Add<TRzPanel>();
    auto* a = Add<TRzPanel>(p);
    auto* b = Add<TRzPanel>(p);
    // b is disabled on its own before the parent, so the parent's disable must remember b as
    // disabled and a as enabled.
    b->SetEnabled(false);
    p->SetEnabled(false);
    EXPECT_FALSE(a->Enabled());
    auto* late = Add<TRzPanel>(p);
    // late is added and disabled only after the parent was disabled, so it has no remembered
    // state.
    late->SetEnabled(false);
    p->SetEnabled(true);
    // Re-enabling restores a and b from the remembered states, while late ends enabled.
    EXPECT_TRUE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(late->Enabled());  // added while disabled: enabled on re-enable
}

TEST_F(RzPanelTest, CaptionFontFollowsUntilChangedOnItsOwn) {
    auto* g = Add<TRzGroupBox>();
    // While CaptionFont has not been changed on its own, it follows Font: red reaches it without
    // CaptionFontChanged becoming true.
    g->Font()->SetColor(clRed);
    EXPECT_EQ(g->CaptionFont()->Color(), clRed);
    EXPECT_FALSE(g->CaptionFontChanged());
    // Changing the caption font itself sets CaptionFontChanged. From then on, Font changes such as
    // the blue below no longer reach it.
    g->CaptionFont()->SetSize(14);
    EXPECT_TRUE(g->CaptionFontChanged());
    g->Font()->SetColor(clBlue);
    EXPECT_EQ(g->CaptionFont()->Color(), clRed);
    EXPECT_EQ(g->CaptionFont()->Size(), 14);
}

// Records what a resize asks to repaint.
class TRepaintPanel : public TRzPanel {
  public:
    using TRzPanel::TRzPanel;
    // Records the whole control at the size current when Invalidate is called, so a full repaint
    // can be told apart from a strip in asked.
    void Invalidate() override {
        asked.push_back(Rect(0, 0, Width(), Height()));
        TRzPanel::Invalidate();
    }
    // Records each partial rectangle before forwarding it, so the panel still repaints.
    void InvalidateRect(const TRect& r) override {
        asked.push_back(r);
        TRzPanel::InvalidateRect(r);
    }
    // Filled by both overrides; the test clears it before each resize it checks.
    std::vector<TRect> asked;
};

// FullRepaint is off here, so a resize should ask only for the frame strips on the side that
// changed.
TEST_F(RzPanelTest, ResizeRepaintsOnlyTheFrameStripsWhenNotFull) {
    auto* p = Add<TRepaintPanel>();
    p->SetBounds(0, 0, 40, 30);
    p->SetFullRepaint(false);
    struct Case {
        int width, height;
        std::vector<TRect> strips;  // on the size before the change
    };
    // The position is 5,5 from the first case on. In the first case the panel both moves and
    // widens, and only the 3-column strip 37..40 at the old right edge is asked for.
    const Case kCases[] = {
        {50, 30, {Rect(37, 0, 40, 30)}},                       // wider: the right frame
        {50, 20, {Rect(0, 27, 50, 30)}},                       // lower: the bottom frame
        {45, 25, {Rect(47, 0, 50, 20), Rect(0, 17, 50, 20)}},  // both, as two strips
        {45, 25, {}},                                          // moved only: nothing
    };
    // The third case shrinks 50x20 to 45x25, so it asks for both the right strip (47..50 over the
    // old height 20) and the bottom strip (17..20 over the old width 50). The fourth case repeats
    // the size and asks for nothing.
    for (const Case& c : kCases) {
        p->asked.clear();
        p->SetBounds(5, 5, c.width, c.height);
        EXPECT_EQ(p->asked, c.strips) << c.width << "x" << c.height;
    }
    // BorderWidth widens the strip by its ring.
    p->SetBorderWidth(3);
    p->asked.clear();
    // Shrinking 45 to 40 with BorderWidth 3 asks for 3+3=6 columns, 39..45, measured on the old
    // width.
    p->SetBounds(5, 5, 40, 25);
    EXPECT_EQ(p->asked, std::vector<TRect>{Rect(39, 0, 45, 25)});
    // A caption or FullRepaint repaints the whole control.
    p->SetCaption("x");
    p->asked.clear();
    p->SetBounds(5, 5, 50, 25);
    // With a caption, the whole panel is asked for at the old size 40x25, so Invalidate runs
    // before the new size takes effect.
    EXPECT_EQ(p->asked, std::vector<TRect>{Rect(0, 0, 40, 25)});
    p->SetCaption("");
    p->SetFullRepaint(true);
    p->asked.clear();
    p->SetBounds(5, 5, 50, 30);
    // FullRepaint alone, with the caption cleared, also asks for the whole old 50x25 area.
    EXPECT_EQ(p->asked, std::vector<TRect>{Rect(0, 0, 50, 25)});
}

TEST_F(RzPanelTest, AlignedToTheBottomKeepsTheBottomEdge) {
    auto* p = Add<TRzPanel>();
    p->SetAlign(alBottom);
    int bottom = p->Top() + p->Height();
    // A bottom-aligned panel that shrinks moves its Top down by the same 10, so Top+Height is
    // unchanged.
    p->SetHeight(p->Height() - 10);
    EXPECT_EQ(p->Top() + p->Height(), bottom);
}

TEST_F(RzPanelTest, CaptionPlacementAndDisabledColour) {
    auto* p = Add<TRzPanel>();
    p->SetBounds(0, 0, 60, 40);
    p->SetBorderOuter(fsNone);
    p->SetColor(clWhite);
    p->Font()->SetColor(clBlack);
    p->SetCaption("WWW");
    p->SetAlignment(taLeftJustify);
    p->SetAlignmentVertical(avTop);
    QImage s = Shot();
    bool inkTop = false, inkBottom = false;
    // Left- and top-aligned "WWW" leaves ink in the top-left 30x12 block and none in rows 28..39.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x) inkTop |= PixelOf(s, x, y) != clWhite;
    for (int y = 28; y < 40; ++y)
        for (int x = 0; x < 60; ++x) inkBottom |= PixelOf(s, x, y) != clWhite;
    EXPECT_TRUE(inkTop);
    EXPECT_FALSE(inkBottom);
    p->SetEnabled(false);
    s = Shot();
    bool grey = false;
    // When disabled, the caption is drawn in the system gray-text colour somewhere in the top-left
    // 30x14 block.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 30; ++x) grey |= PixelOf(s, x, y) == Sys(clGrayText);
    EXPECT_TRUE(grey);
}

TEST_F(RzPanelTest, DockSiteReservesAGrabber) {
    auto* p = Add<TRzPanel>();
    p->SetDockSite(true);
    ASSERT_NE(p->DockManager(), nullptr);
    TRect r = Rect(0, 0, 50, 50);
    p->SetAlign(alClient);
    // With alClient the grabber takes 14 pixels off the top of the dock rectangle; with alTop it
    // takes 14 off the left. The client passed is null.
    p->DockManager()->AdjustDockRect(nullptr, r);
    EXPECT_EQ(r, Rect(0, 14, 50, 50));
    p->SetAlign(alTop);
    r = Rect(0, 0, 50, 50);
    p->DockManager()->AdjustDockRect(nullptr, r);
    EXPECT_EQ(r, Rect(14, 0, 50, 50));
    // A dock site's client rectangle is the whole control; aligning takes the frame off.
    EXPECT_EQ(p->ClientRect(), Rect(0, 0, p->Width(), p->Height()));
    // AlignRect still takes the default two-pixel frame off every side, while ClientRect stays the
    // whole control.
    EXPECT_EQ(p->AlignRect(), Rect(2, 2, p->Width() - 2, p->Height() - 2));
}

}  // namespace
