// Annotations: shapes over the data view placed in percent of it or in a channel's units,
// moved and sized with the mouse, their pictures from the plot's lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlotObjectsFixture.h"
#include "controls/instrument/iPlotAnnotation.h"
#include "controls/instrument/iPlotLimit.h"
#include "controls/instrument/iPlotTable.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/ImgList.h"

namespace {

// Adds helpers for making annotations and for finding the pixel at a percentage of the data view.
class PlotAnnotation : public PlotObjectsTest {
  protected:
    // A yellow pen and a red brush let the pixel checks tell outline or line (yellow) from fill
    // (red).
    TiPlotAnnotation* NewAnnotation(TiPlotAnnotationStyle style) {
        TiPlotAnnotation* a = plot->GetAnnotation(plot->AddAnnotation());
        a->SetStyle(style);
        a->SetPenColor(clYellow);
        a->SetBrushColor(clRed);
        return a;
    }
    // A pixel at a percentage of the data view (0 at the left and at the bottom).
    TPoint Pct(double x, double y) {
        // Both coordinates are converted through the first data view.
        TiPlotDataView* v = plot->GetDataView(0);
        return {v->PositionPercentToPixelsX(x), v->PositionPercentToPixelsY(y)};
    }
};

TEST_F(PlotAnnotation, AnnotationsAreListedWithoutNamesAndTakeThePlotDefaults) {
    // Defaults set before AddAnnotation apply to new annotations; the others keep pen width 1 and
    // a white font.
    plot->AnnotationDefaults().PenColor = clLime;
    plot->AnnotationDefaults().Reference = iprtChannel;
    // AddAnnotation returns the new annotation's index.
    EXPECT_EQ(plot->AddAnnotation(), 0);
    EXPECT_EQ(plot->AddAnnotation(), 1);
    TiPlotAnnotation* a = plot->GetAnnotation(0);
    EXPECT_EQ(a->Name(), "");
    EXPECT_EQ(a->PenColor(), clLime);
    EXPECT_EQ(a->PenWidth(), 1);
    EXPECT_EQ(a->Reference(), iprtChannel);
    EXPECT_EQ(a->Font()->Color(), clWhite);
    // Deleting index 0 leaves the other annotation.
    plot->DeleteAnnotation(0);
    EXPECT_EQ(plot->AnnotationCount(), 1);
    plot->RemoveAllAnnotations();
    EXPECT_EQ(plot->AnnotationCount(), 0);
}

TEST_F(PlotAnnotation, ShapesShowWhereTheirCoordinatesPutThem) {
    // For example, the rectangle at (50,50) sized 20 x 20 is red at 42 and 58 but not at 35 or 65,
    // so it lies around its anchor. The two-corner rectangle spans 10..30 by 10..40 and is red at
    // its middle, (20,25). The ellipse centred at 50 and 40 wide is not red at (32,32), a corner
    // of its bounding box.
    struct Case {
        TiPlotAnnotationStyle style;
        double x, y, x2, y2, w, h;
        std::vector<std::pair<double, double>> red, yellow, dark;  // percent of the view
    } const kCases[] = {
        {ipasRectangle, 50, 50, 0, 0, 20, 20, {{50, 50}, {42, 58}}, {}, {{35, 50}, {50, 65}}},
        {ipasRectangle2, 10, 10, 30, 40, 0, 0, {{20, 25}}, {}, {{35, 25}, {20, 45}}},
        {ipasEllipse2, 50, 50, 0, 0, 40, 40, {{50, 50}, {50, 65}}, {}, {{32, 32}, {50, 75}}},
        {ipasEllipse, 60, 60, 90, 90, 0, 0, {{75, 75}}, {}, {{62, 62}, {50, 50}}},
        {ipasLineX, 30, 0, 0, 0, 0, 0, {}, {{30, 10}, {30, 90}}, {{33, 50}}},
        {ipasLineY, 0, 70, 0, 0, 0, 0, {}, {{10, 70}, {90, 70}}, {{50, 73}}},
        {ipasLine, 10, 10, 90, 10, 0, 0, {}, {{50, 10}}, {{50, 13}}},
        {ipasTextRectangle, 50, 50, 0, 0, 30, 30, {{37, 50}}, {}, {{30, 50}}},
    };
    // Each case sets all six coordinates, so unused ones are 0. Red points must be fill, yellow
    // points must be line, and dark points may be anything but red.
    for (const auto& c : kCases) {
        TiPlotAnnotation* a = NewAnnotation(c.style);
        a->SetX(c.x);
        a->SetY(c.y);
        a->SetX2(c.x2);
        a->SetY2(c.y2);
        a->SetWidth(c.w);
        a->SetHeight(c.h);
        a->SetText("Knee");
        Shot();
        EXPECT_TRUE(a->Showing()) << c.style;
        for (auto [x, y] : c.red)
            EXPECT_EQ(Px(Pct(x, y)), clRed) << c.style << " " << x << "," << y;
        for (auto [x, y] : c.yellow)
            EXPECT_EQ(Px(Pct(x, y)), clYellow) << c.style << " " << x << "," << y;
        for (auto [x, y] : c.dark)
            EXPECT_NE(Px(Pct(x, y)), clRed) << c.style << " " << x << "," << y;
        // Removing the annotations after each case keeps earlier shapes out of later pixel checks.
        plot->RemoveAllAnnotations();
    }
}

TEST_F(PlotAnnotation, TextSitsAtItsAnchorInTheFontColour) {
    TiPlotAnnotation* a = NewAnnotation(ipasText);
    // The text runs over two lines.
    a->SetText("Knee\npoint");
    a->SetX(50);
    a->SetY(50);
    Shot();
    // ClickRect must be larger than 10 pixels each way and must straddle the anchor's x.
    const TRect r = a->ClickRect();
    ASSERT_GT(r.Right - r.Left, 10);
    ASSERT_GT(r.Bottom - r.Top, 10);
    EXPECT_LE(r.Left, Pct(50, 50).x);
    EXPECT_GE(r.Right, Pct(50, 50).x);
    // Scans the block for any pixel in the default white font colour.
    bool white = false;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) white = white || Px(x, y) == clWhite;
    EXPECT_TRUE(white);
    // Aligned left, the block starts right of the anchor.
    a->SetTextHorzAlignment(iahLeft);
    Shot();
    EXPECT_GT(a->ClickRect().Left, Pct(50, 50).x);
}

TEST_F(PlotAnnotation, AChannelReferenceFollowsTheAxesAndAMissingChannelDrawsNothing) {
    TiPlotAnnotation* a = NewAnnotation(ipasRectangle);
    a->SetReference(iprtChannel);
    // "Nowhere" matches no channel, so nothing is drawn and HitTest fails even in select mode.
    a->SetChannelName("Nowhere");
    a->SetX(-10);
    a->SetY(-10);
    a->SetWidth(10);
    a->SetHeight(10);
    plot->SetSelectMode(true);
    Shot();
    EXPECT_FALSE(a->Showing());
    EXPECT_FALSE(a->HitTest(At(-10, -10).x, At(-10, -10).y));
    // With the plot's first channel, the box is placed in that channel's axis units: red at
    // (-10,-10), and black at (-3,-8), which lies outside it.
    a->SetChannelName(plot->GetChannel(0)->Name());
    Shot();
    EXPECT_TRUE(a->Showing());
    EXPECT_EQ(Px(At(-10, -10)), clRed);
    EXPECT_EQ(Px(At(-3, -8)), clBlack);
    EXPECT_TRUE(a->HitTest(At(-10, -10).x, At(-10, -10).y));
    // X in channel units, Y in percent: scrolling X moves it, its height on screen stays.
    a->SetReference(iprtXChannelYDataView);
    a->SetY(50);
    a->SetHeight(20);
    Shot();
    const TRect before = a->ClickRect();
    // Lowering the X minimum moves the box left, while its top and bottom, given in percent, stay
    // put.
    X()->SetMin(-30);
    Shot();
    EXPECT_EQ(a->ClickRect().Top, before.Top);
    EXPECT_EQ(a->ClickRect().Bottom, before.Bottom);
    EXPECT_LT(a->ClickRect().Left, before.Left);
}

TEST_F(PlotAnnotation, ItsChannelIsWeakAndFollowsRenames) {
    TiPlotAnnotation* a = NewAnnotation(ipasRectangle);
    a->SetReference(iprtChannel);
    // The annotation refers to the channel object: a rename shows in ChannelName, and deleting the
    // channel leaves Channel null without breaking drawing.
    a->SetChannelName(plot->GetChannel(0)->Name());
    ASSERT_EQ(a->Channel(), plot->GetChannelCustom(0));
    plot->GetChannel(0)->SetName("Curve");
    EXPECT_EQ(a->ChannelName(), "Curve");
    plot->DeleteChannel(0);
    EXPECT_EQ(a->Channel(), nullptr);
    EXPECT_NO_THROW(Shot());
    EXPECT_FALSE(a->Showing());
}

TEST_F(PlotAnnotation, PicturesComeFromTheListAndAnIndexOutsideItDrawsNothing) {
    TBitmap red;
    red.SetSize(24, 24);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 24, 24));
    red.Canvas()->SetPixels(0, 23, clBlue);  // the bottom-left pixel is not the transparent one
    // The picture becomes index 0 of list 0.
    ASSERT_EQ(plot->ImageList(0)->Add(red), 0);
    struct Case {
        int list, index;
        bool shown;
    } const kCases[] = {{0, 0, true},  {0, 1, false}, {0, -1, false},
                        {1, 0, false}, {7, 0, false}, {-3, 5, false}};
    // Only list 0, index 0 exists. Any other list or index, negative ones included, draws nothing
    // and throws nothing.
    for (const auto& c : kCases) {
        TiPlotAnnotation* a = NewAnnotation(ipasImage);
        a->SetX(50);
        a->SetY(50);
        a->SetImageListIndex(c.list);
        a->SetImageIndex(c.index);
        EXPECT_NO_THROW(Shot());
        EXPECT_EQ(a->Showing(), c.shown) << c.list << "," << c.index;
        EXPECT_EQ(Px(Pct(50, 50)) == clRed, c.shown) << c.list << "," << c.index;
        plot->RemoveAllAnnotations();
    }
    // An image of its own comes first.
    TiPlotAnnotation* a = NewAnnotation(ipasImage);
    a->SetX(50);
    a->SetY(50);
    // Index 99 lies outside the list, yet the annotation's own image is drawn.
    a->SetImageIndex(99);
    a->SetImage(&red);
    Shot();
    EXPECT_TRUE(a->Showing());
    EXPECT_EQ(Px(Pct(50, 50)), clRed);
    // ImageClear drops the annotation's own image.
    a->ImageClear();
    EXPECT_EQ(a->Image(), nullptr);
}

TEST_F(PlotAnnotation, DraggingAHandleSizesAndDraggingTheBodyMoves) {
    plot->SetSelectMode(true);
    TiPlotAnnotation* a = NewAnnotation(ipasRectangle);
    a->SetX(50);
    a->SetY(50);
    a->SetWidth(20);
    a->SetHeight(20);
    // Mouse edits need size and move allowed, and select mode on.
    a->SetUserCanSize(true);
    a->SetUserCanMove(true);
    std::vector<std::string> events;
    plot->OnAnnotationCoordinatesChange = [&](TObject*, int) { events.push_back("change"); };
    plot->OnAnnotationResizeUser = [&](TObject*, int) { events.push_back("resize"); };
    plot->OnAnnotationMoveUser = [&](TObject*, int) { events.push_back("move"); };
    plot->OnAnnotationCoordinatesChangeFinished = [&](TObject*, int) { events.push_back("done"); };
    Shot();
    const TRect box = a->ClickRect();
    // Select it, then drag the bottom-right handle by (10, 10).
    plot->MouseDown(mbLeft, 0, box.Left + 5, box.Top + 5);
    plot->MouseUp(mbLeft, 0, box.Left + 5, box.Top + 5);
    ASSERT_TRUE(a->UserSelected());
    Shot();
    events.clear();
    // Dragging the bottom-right corner by 10 x 10 keeps the left and top and moves the right and
    // bottom by about 10 pixels, so Width and Height grow past 20.
    Drag({box.Right, box.Bottom}, {box.Right + 10, box.Bottom + 10});
    Shot();
    EXPECT_EQ(a->ClickRect().Left, box.Left);
    EXPECT_EQ(a->ClickRect().Top, box.Top);
    EXPECT_NEAR(a->ClickRect().Right, box.Right + 10, 1);
    EXPECT_NEAR(a->ClickRect().Bottom, box.Bottom + 10, 1);
    EXPECT_GT(a->Width(), 20);
    EXPECT_GT(a->Height(), 20);
    // The events start with a coordinate change and then a resize, and end with "done".
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "change");
    EXPECT_EQ(events[1], "resize");
    EXPECT_EQ(events.back(), "done");
    // The body moves the whole box by the drag.
    events.clear();
    const double w = a->Width();
    const TRect sized = a->ClickRect();
    const TPoint mid = {(sized.Left + sized.Right) / 2, (sized.Top + sized.Bottom) / 2};
    // Dragging the middle by (-20, +15) moves the whole box by that much, leaves the width
    // unchanged and fires at least one "move".
    Drag(mid, {mid.x - 20, mid.y + 15});
    EXPECT_EQ(a->Width(), w);
    EXPECT_NEAR(a->ClickRect().Left, sized.Left - 20, 1);
    EXPECT_NEAR(a->ClickRect().Top, sized.Top + 15, 1);
    EXPECT_NE(std::find(events.begin(), events.end(), "move"), events.end());
    EXPECT_EQ(events.back(), "done");
}

TEST_F(PlotAnnotation, MovingATwoCornerEllipseKeepsItsSize) {
    plot->SetSelectMode(true);
    TiPlotAnnotation* a = NewAnnotation(ipasEllipse);
    a->SetX(20);
    a->SetY(20);
    a->SetX2(40);
    a->SetY2(50);
    a->SetUserCanMove(true);
    Shot();
    // Pct(30,35) is the middle of the box spanning 20..40 by 20..50.
    const TPoint mid = Pct(30, 35);
    // The drag goes 30 pixels right and 20 up. Both corners move together, so X2 - X stays 20 and
    // Y2 - Y stays 30, while X and Y rise from 20 to above 25.
    Drag(mid, {mid.x + 30, mid.y - 20});
    EXPECT_NEAR(a->X2() - a->X(), 20, 1e-9);
    EXPECT_NEAR(a->Y2() - a->Y(), 30, 1e-9);
    EXPECT_GT(a->X(), 25);
    EXPECT_GT(a->Y(), 25);
}

TEST_F(PlotAnnotation, WithoutSelectModeTheMouseNeverReachesIt) {
    TiPlotAnnotation* a = NewAnnotation(ipasRectangle);
    a->SetX(50);
    a->SetY(50);
    a->SetWidth(20);
    a->SetHeight(20);
    a->SetUserCanMove(true);
    Shot();
    const TPoint mid = Pct(50, 50);
    // Select mode is off, so HitTest fails and a drag leaves X at 50.
    EXPECT_FALSE(a->HitTest(mid.x, mid.y));
    Drag(mid, {mid.x + 30, mid.y});
    EXPECT_EQ(a->X(), 50);
    // A line cannot be clicked; a vertical line is hit within 5 pixels of it.
    plot->SetSelectMode(true);
    TiPlotAnnotation* line = NewAnnotation(ipasLine);
    line->SetX2(90);
    line->SetY2(90);
    TiPlotAnnotation* lineX = NewAnnotation(ipasLineX);
    lineX->SetX(30);
    Shot();
    // The diagonal line is not hit even at its middle. The line at X = 30 is hit 4 pixels to its
    // right but not 8.
    EXPECT_FALSE(line->HitTest(Pct(50, 50).x, Pct(50, 50).y));
    EXPECT_TRUE(lineX->HitTest(Pct(30, 50).x + 4, Pct(30, 50).y));
    EXPECT_FALSE(lineX->HitTest(Pct(30, 50).x + 8, Pct(30, 50).y));
}

TEST_F(PlotAnnotation, WithSwappedAxesXRunsUpTheDataView) {
    // With the axes reversed, X is measured up the view and Y across it.
    plot->SetXYAxesReverse(true);
    TiPlotAnnotation* a = NewAnnotation(ipasRectangle2);
    a->SetX(10);  // percent of the view's height, from the bottom
    a->SetY(60);  // percent of the view's width, from the left
    a->SetX2(30);
    a->SetY2(90);
    TiPlotAnnotation* line = NewAnnotation(ipasLineX);
    line->SetX(50);
    Shot();
    ASSERT_TRUE(a->Showing());
    // The box therefore covers 60..90 across and 10..30 up: Pct(75,20) is red and the mirrored
    // Pct(20,75) is not. The X line at 50 becomes horizontal, at half height.
    EXPECT_EQ(Px(Pct(75, 20)), clRed);
    EXPECT_NE(Px(Pct(20, 75)), clRed);
    EXPECT_EQ(Px(Pct(20, 50)), clYellow);  // a horizontal line half way up
    EXPECT_EQ(Px(Pct(80, 50)), clYellow);
}

TEST_F(PlotAnnotation, APolygonNeedsTwoCorners) {
    TiPlotAnnotation* a = NewAnnotation(ipasPolygon);
    // A single corner is not enough to draw.
    a->PolyPointAdd(20, 20);
    Shot();
    EXPECT_FALSE(a->Showing());
    a->PolyPointAdd(80, 20);
    a->PolyPointAdd(50, 80);
    Shot();
    EXPECT_TRUE(a->Showing());
    EXPECT_EQ(a->PolyPointsCount(), 3);
    // (50,40) lies inside the triangle (20,20), (80,20), (50,80), and (20,70) lies outside it.
    EXPECT_EQ(Px(Pct(50, 40)), clRed);
    EXPECT_NE(Px(Pct(20, 70)), clRed);
}

TEST_F(PlotAnnotation, ADescriptionListsItsAnnotations) {
    TForm window;
    // The description sets plot-wide annotation defaults and one text box; properties it leaves
    // out keep their defaults.
    ReadDescription(window,
                    "object f: TForm\n"
                    "  object p: TiXYPlot\n"
                    "    AnnotationDefaultPenColor = clLime\n"
                    "    AnnotationDefaultReference = iprtChannel\n"
                    "    AnnotationDefaultReferenceSizeY = ipriDataView\n"
                    "    AnnotationManager = <\n"
                    "      item\n"
                    "        Style = ipasTextBox\n"
                    "        Text = 'Knee'\n"
                    "        X = 25.5\n"
                    "        TextVertAlignment = iavTop\n"
                    "        TextRotation = ira090\n"
                    "      end>\n"
                    "  end\n"
                    "end\n",
                    "annotation.form", nullptr);
    auto* p = window.FindComponent<TiXYPlot>("p");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->AnnotationCount(), 1);
    TiPlotAnnotation* a = p->GetAnnotation(0);
    EXPECT_EQ(a->Name(), "");
    EXPECT_EQ(a->Style(), ipasTextBox);
    EXPECT_EQ(a->Text(), "Knee");
    EXPECT_EQ(a->X(), 25.5);
    EXPECT_EQ(a->TextVertAlignment(), iavTop);
    EXPECT_EQ(a->TextRotation(), ira090);
    // Writing the form out and reading it again must keep the item and the defaults.
    const std::string text = WriteDescription(window);
    TForm again;
    ReadDescription(again, text, "again.form", nullptr);
    auto* copy = again.FindComponent<TiXYPlot>("p");
    ASSERT_EQ(copy->AnnotationCount(), 1);
    EXPECT_EQ(copy->GetAnnotation(0)->Style(), ipasTextBox);
    EXPECT_EQ(copy->GetAnnotation(0)->X(), 25.5);
    // New annotations take the plot's defaults from the description.
    TiPlotAnnotation* added = copy->GetAnnotation(copy->AddAnnotation());
    EXPECT_EQ(added->PenColor(), clLime);
    EXPECT_EQ(added->Reference(), iprtChannel);
    EXPECT_EQ(added->ReferenceSizeY(), ipriDataView);
    // ReferenceSizeX was not in the description, so it stays ipriAuto.
    EXPECT_EQ(added->ReferenceSizeX(), ipriAuto);
}

}  // namespace

namespace {

TEST_F(PlotAnnotation, ALimitATableAndAnnotationsRenderTogether) {
    TiPlotLimit* band = plot->GetLimit(plot->AddLimit());
    // A band from -30 to -20 and a 2-pixel yellow line at 0, both checked at y = -25 below.
    band->SetStyle(iplsBandY);
    band->SetLine1Position(-30);
    band->SetLine2Position(-20);
    band->SetColor(0x404080);
    TiPlotLimit* line = plot->GetLimit(plot->AddLimit());
    line->SetStyle(iplsLineX);
    line->SetLine1Position(0);
    line->SetColor(clYellow);
    line->SetLineWidth(2);
    // A four-row table holding the numbers 1..4 and the gains 0, -3, -6 and -9 dB.
    TiPlotTable* table = plot->GetTable(plot->AddTable());
    table->AddColumn("Band");
    table->AddColumn("Gain");
    for (int i = 0; i < 4; ++i) {
        table->AddRow();
        table->SetCellText(0, i, std::to_string(i + 1));
        table->SetCellText(1, i, std::to_string(-3 * i) + " dB");
    }
    TiPlotAnnotation* box = NewAnnotation(ipasTextBox);
    box->SetText("Knee");
    box->SetX(70);
    box->SetY(80);
    box->SetBrushColor(0x303030);
    box->SetOuterMargin(4);
    TiPlotAnnotation* ring = NewAnnotation(ipasEllipse2);
    // The ring is placed in channel units with a clear brush, so only its aqua outline is drawn.
    ring->SetReference(iprtChannel);
    ring->SetChannelName(plot->GetChannel(0)->Name());
    ring->SetX(-10);
    ring->SetY(-10);
    ring->SetWidth(8);
    ring->SetHeight(8);
    ring->SetBrushStyle(bsClear);
    ring->SetPenColor(clAqua);
    ring->SetPenWidth(2);
    Shot();
    // The picture is saved to the test temp folder for viewing.
    image.save(QString::fromStdString(::testing::TempDir() + "rv350_plot_objects.png"));
    // (-5,-25) lies inside the band and (0,-25) on the line, each in its own colour.
    EXPECT_EQ(Px(At(-5, -25)), 0x404080);
    EXPECT_EQ(Px(At(0, -25)), clYellow);
    EXPECT_TRUE(box->Showing());
    EXPECT_TRUE(ring->Showing());
    // The table must be drawn left of the data view, not over it.
    EXPECT_LE(table->DrawRect().Right, View().Left);
}

}  // namespace
