// The plot's three picture lists: what adding a picture of another size does, the index
// checks, the program's own pictures by name and number, and labels drawing from the lists.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <string>

#include "InstrumentFixture.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"

namespace {

// A picture of one colour whose bottom-left pixel, the transparent colour, is teal.
std::unique_ptr<TBitmap> Picture(int w, int h, TColor color) {
    auto b = std::make_unique<TBitmap>(w, h);
    b->Canvas()->Brush()->SetColor(color);
    b->Canvas()->FillRect(Rect(0, 0, w, h));
    b->Canvas()->SetPixels(0, h - 1, clTeal);
    return b;
}

TColor ListPixel(TCustomImageList* list, int index, int x, int y, int* alpha = nullptr) {
    TBitmap image;
    if (!list->GetBitmap(index, image)) return clNone;
    const QRgb p = image.Image().pixel(x, y);
    if (alpha) *alpha = qAlpha(p);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

TEST(PlotImageLists, TheFirstPictureSetsTheSizeAndSmallerOnesAreCentred) {
    TiXYPlot plot;
    const auto first = Picture(24, 24, clRed);
    plot.ImageListAdd(0, first.get());
    TCustomImageList* list = plot.ImageList(0);
    ASSERT_EQ(list->Count(), 1);
    int alpha = 255;
    EXPECT_EQ(ListPixel(list, 0, 5, 5), clRed);
    ListPixel(list, 0, 0, 23, &alpha);
    EXPECT_EQ(alpha, 0) << "the transparent colour is the mask";

    struct Case {
        int w, h;
        int at;  // where the picture's top left lands in the 24 x 24 cell
    } const kCases[] = {{16, 16, 4}, {15, 15, 5}, {23, 1, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto small = Picture(c.w, c.h, clLime);
        small->Canvas()->SetPixels(1, 0, clBlue);  // marks where the picture went
        plot.ImageListAdd(0, small.get());
        // The caller's bitmap holds the enlarged picture.
        ASSERT_EQ(small->Width(), 24);
        ASSERT_EQ(small->Height(), 24);
        const int y0 = 12 - c.h / 2;
        EXPECT_EQ(small->Canvas()->Pixels(c.at + 1, y0), clBlue);
        EXPECT_EQ(small->Canvas()->Pixels(c.at - 1, y0), clTeal);
        const int index = list->Count() - 1;
        EXPECT_EQ(ListPixel(list, index, c.at + 1, y0), clBlue);
        ListPixel(list, index, 0, 0, &alpha);
        EXPECT_EQ(alpha, 0);
    }
    plot.ImageListClear(1);
    EXPECT_EQ(list->Count(), 4) << "another list is cleared";

    // The same width or height, or larger both ways, go in as they are; larger one way and
    // smaller the other is refused.
    const int before = list->Count();
    const auto tall = Picture(24, 30, clRed), large = Picture(30, 30, clRed);
    plot.ImageListAdd(0, tall.get());
    plot.ImageListAdd(0, large.get());
    EXPECT_EQ(list->Count(), before + 2);
    const auto wide = Picture(30, 20, clRed);
    EXPECT_EQ(ErrorOf([&] { plot.ImageListAdd(0, wide.get()); }),
              "Image Width and Height must be the same as other images, or both smaller, or "
              "both larger");
    EXPECT_EQ(list->Count(), before + 2);
    EXPECT_EQ(wide->Width(), 30);

    plot.ImageListClear(0);
    EXPECT_EQ(list->Count(), 0);
    const auto next = Picture(16, 10, clRed);
    plot.ImageListAdd(0, next.get());
    EXPECT_EQ(list->Width(), 16);
    EXPECT_EQ(list->Height(), 10);
}

TEST(PlotImageLists, EveryCallChecksTheListIndex) {
    TiXYPlot plot;
    const auto b = Picture(24, 24, clRed);
    const std::function<void(int)> calls[] = {
        [&](int i) { plot.ImageListClear(i); },
        [&](int i) { plot.ImageListAdd(i, b.get()); },
        [&](int i) { plot.ImageListLoadFromResourceName(i, 0, "ZOOMIN"); },
        [&](int i) { plot.ImageListLoadFromResourceID(i, 0, 1); },
    };
    for (const auto& call : calls)
        for (int index : {-1, 3})
            EXPECT_EQ(ErrorOf([&] { call(index); }), "ImageList Index must be 0-2") << index;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(plot.ImageList(i)->Count(), 0);
}

// A window description keeps the plot's picture lists: every picture, its size and its
// transparent pixels come back; an empty list is not written, and bytes of another shape are
// refused with the line they stand on.
TEST(PlotImageLists, ADescriptionStoresAndLoadsThePictureLists) {
    RegisterInstrumentControls();
    TForm window;
    window.SetName("w");
    auto* plot = new TiXYPlot(&window);
    plot->SetName("p");
    plot->SetParent(&window);
    const auto red = Picture(24, 24, clRed);
    red->Canvas()->SetPixels(3, 4, clBlue);
    plot->ImageListAdd(0, red.get());
    const auto small = Picture(16, 16, clLime);  // centred in a 24 x 24 cell
    plot->ImageListAdd(0, small.get());
    const auto wide = Picture(32, 20, clYellow);
    plot->ImageListAdd(2, wide.get());
    const std::string text = WriteDescription(window);
    EXPECT_NE(text.find("ImageList0.Data = {"), std::string::npos) << text;
    EXPECT_EQ(text.find("ImageList1"), std::string::npos) << "an empty list is not written";
    EXPECT_NE(text.find("ImageList2.Data = {"), std::string::npos);

    TForm again;
    ReadDescription(again, text, "again.form", nullptr);
    auto* copy = again.FindComponent<TiXYPlot>("p");
    ASSERT_NE(copy, nullptr);
    for (int l : {0, 1, 2}) {
        SCOPED_TRACE(l);
        TCustomImageList* from = plot->ImageList(l);
        TCustomImageList* to = copy->ImageList(l);
        ASSERT_EQ(to->Count(), from->Count());
        if (from->Count() == 0) continue;
        EXPECT_EQ(to->Width(), from->Width());
        EXPECT_EQ(to->Height(), from->Height());
        for (int i = 0; i < from->Count(); ++i) {
            TBitmap a, b;
            ASSERT_TRUE(from->GetBitmap(i, a));
            ASSERT_TRUE(to->GetBitmap(i, b));
            EXPECT_EQ(a.Image(), b.Image()) << "picture " << i;
        }
    }
    int alpha = 255;
    EXPECT_EQ(ListPixel(copy->ImageList(0), 0, 3, 4), clBlue);
    EXPECT_EQ(ListPixel(copy->ImageList(0), 1, 12, 12), clLime);
    ListPixel(copy->ImageList(0), 1, 1, 1, &alpha);
    EXPECT_EQ(alpha, 0) << "outside the small picture the cell stays clear";

    // A block that is no picture list stops the load at its line.
    TForm bad;
    const std::string broken =
        "object f: TForm\n  object p: TiXYPlot\n    ImageList1.Data = {52564C0901}\n  end\nend\n";
    try {
        ReadDescription(bad, broken, "bad.form", nullptr);
        ADD_FAILURE() << "the broken block was read";
    } catch (const EFormError& e) {
        EXPECT_EQ(e.Line(), 3);
        EXPECT_NE(e.Message().find("Failed to read ImageList data from stream"), std::string::npos)
            << e.Message();
    }
}

TEST(PlotImageLists, ResourcesAreTheProgramsOwnPictures) {
    TiXYPlot plot;
    plot.ImageListLoadFromResourceName(2, 0, "ZOOMIN");
    plot.ImageListLoadFromResourceName(2, 0, ":/artwork/plot/SMALLZOOM.bmp");
    EXPECT_EQ(plot.ImageList(2)->Count(), 2);
    EXPECT_EQ(plot.ImageList(2)->Width(), 24);
    EXPECT_EQ(ErrorOf([&] { plot.ImageListLoadFromResourceName(2, 0, "NOSUCH"); }),
              "Resource NOSUCH not found");
    EXPECT_EQ(ErrorOf([&] { plot.ImageListLoadFromResourceID(2, 0, 101); }),
              "Resource 101 not found");
    EXPECT_EQ(plot.ImageList(2)->Count(), 2);
}

// ---- labels ----

class PlotLabelPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        plot.SetBounds(0, 0, 300, 220);
        label = plot.GetLabel(0);
        label->SetVisible(true);
        label->SetCaption("Title");
        plot.ImageListAdd(1, Picture(24, 24, clLime).get());
    }
    // Paints, and tells whether the label showed its caption; pictureAt is the colour at the
    // middle of the label's top picture row.
    bool ShowsCaption(TColor& pictureAt) {
        auto bmp = plot.PaintToBitmap();
        const TRect r = label->DrawRect();
        pictureAt = bmp->Canvas()->Pixels((r.Left + r.Right) / 2, r.Top + 2);
        return !label->LastTextRect().IsEmpty();
    }
    TiXYPlot plot;
    TiPlotLabel* label = nullptr;
};

TEST_F(PlotLabelPictures, APictureOfTheListShowsOnlyWhenItsIndexIsInTheList) {
    struct Case {
        int list, index;
        bool picture;
    } const kCases[] = {{1, 0, true},  {1, 1, false}, {1, -1, false},
                        {0, 0, false}, {3, 0, false}, {-1, 0, false}};
    for (const Case& c : kCases) {
        label->SetImageListIndex(c.list);
        label->SetImageIndex(c.index);
        TColor middle = clNone;
        EXPECT_EQ(ShowsCaption(middle), !c.picture) << c.list << "," << c.index;
        EXPECT_EQ(middle == clLime, c.picture) << c.list << "," << c.index;
    }
}

TEST_F(PlotLabelPictures, ItsOwnBitmapComesFirstAndClearingItBringsTheCaptionBack) {
    label->SetImageListIndex(1);
    label->SetImageIndex(0);
    label->SetImage(Picture(20, 20, clRed).get());
    TColor middle = clNone;
    EXPECT_FALSE(ShowsCaption(middle));
    EXPECT_EQ(middle, clRed);
    label->ImageClear();
    EXPECT_EQ(label->Image(), nullptr);
    label->SetImageListIndex(-1);
    EXPECT_TRUE(ShowsCaption(middle));
    // A file that cannot be read keeps what the label had.
    EXPECT_THROW(label->ImageLoadFromFile("/nonexistent/picture.bmp"), EInvalidGraphic);
    EXPECT_EQ(label->Image(), nullptr);
}

}  // namespace
