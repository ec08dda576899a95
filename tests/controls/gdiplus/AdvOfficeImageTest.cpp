// The office image places its picture; the hint info copies and reports emptiness.

#include <gtest/gtest.h>

#include "controls/gdiplus/AdvOfficeImage.h"
#include "controls/gdiplus/GdiplusDisplayRegister.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"

namespace {

// A PNG of w x h in one colour.
std::vector<uint8_t> Png(int w, int h, TColor color) {
    // The painter is released before Assign reads the bitmap, so the fill is finished on the
    // pixels the PNG copies; the bytes returned are what LoadFromBytes takes in the tests.
    TBitmap bmp(w, h);
    bmp.Canvas()->Brush()->SetColor(color);
    bmp.Canvas()->FillRect({0, 0, w, h});
    bmp.Canvas()->ReleasePainter();
    TPngImage png;
    png.Assign(bmp);
    return png.SaveToBytes();
}

// Paints the picture on a white bitmap of the control's own size, so any pixel the picture leaves
// uncovered reads back as clWhite.
TColor RenderAt(TAdvOfficeImage& image, int x, int y) {
    TBitmap target(image.Width(), image.Height());
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect({0, 0, image.Width(), image.Height()});
    image.PaintPicture(target.Canvas());
    target.Canvas()->ReleasePainter();
    return target.Canvas()->Pixels(x, y);
}

TEST(AdvOfficeImage, PictureIsCentredOrAtTheCornerOrStretched) {
    TAdvOfficeImage image;
    image.SetBounds(50, 0, 630, 100);
    // In the 630 x 100 control a centred 30 x 20 picture starts at ((630 - 30) / 2, (100 - 20) /
    // 2) = (300, 40) and covers x 300..329, y 40..59, so (300, 40) is its first red pixel and
    // (299, 39) lies just outside. Uncentred it covers x 0..29, so (30, 5) is white; stretched it
    // fills the whole control.
    image.Picture()->LoadFromBytes(Png(30, 20, clRed));
    struct Case {
        bool Center, Stretch;
        int X, Y;
        TColor Expected;
    } cases[] = {
        {true, false, 315, 50, clRed}, {true, false, 299, 39, clWhite},
        {true, false, 300, 40, clRed}, {true, false, 5, 5, clWhite},
        {false, false, 5, 5, clRed},   {false, false, 30, 5, clWhite},
        {false, true, 600, 90, clRed},
    };
    for (const Case& c : cases) {
        // Both flags are set in every case, so no case inherits the previous one's placement.
        image.SetCenter(c.Center);
        image.SetStretch(c.Stretch);
        EXPECT_EQ(RenderAt(image, c.X, c.Y), c.Expected)
            << c.Center << c.Stretch << " at " << c.X << "," << c.Y;
    }
}

TEST(AdvOfficeImage, EmptyImageDrawsNothingAndVersionIsFixed) {
    TAdvOfficeImage image;
    // A new image is 128 wide; with no picture loaded, the target stays white.
    EXPECT_EQ(image.Width(), 128);
    EXPECT_EQ(RenderAt(image, 64, 64), clWhite);
    // The written version is ignored and the fixed one is still reported.
    image.SetVersion("9.9");
    EXPECT_EQ(image.Version(), "1.1.0.0");
}

TEST(AdvHintInfo, EmptinessAndAssign) {
    TAdvHintInfo a;
    EXPECT_TRUE(a.IsEmpty());
    a.SetTitle("Codes");
    EXPECT_FALSE(a.IsEmpty());
    a.Notes()->Add("line one");
    a.SetShowHelp(true);
    TAdvHintInfo b;
    // Assign carries the title, the notes and ShowHelp; the last block shows that notes alone make
    // the info non-empty.
    b.Assign(a);
    EXPECT_EQ(b.Title(), "Codes");
    EXPECT_EQ(b.Notes()->Count(), 1);
    EXPECT_TRUE(b.ShowHelp());
    TAdvHintInfo c;
    c.Notes()->Add("notes alone");
    EXPECT_FALSE(c.IsEmpty());
}

TEST(AdvOfficeImage, DescriptionCarriesThePicture) {
    RegisterGdiplusDisplayControls();
    TForm form;
    const std::vector<uint8_t> png = Png(4, 3, clBlue);
    std::string hex;
    // Each byte becomes two upper-case hex digits, high nibble first, which is the form
    // Picture.Data takes in the description text.
    for (uint8_t b : png) {
        static const char* d = "0123456789ABCDEF";
        hex += d[b >> 4];
        hex += d[b & 15];
    }
    form.ReadDescriptionText(
        "object Form1: TForm\n  object img: TAdvOfficeImage\n    Left = 50\n"
        "    Width = 630\n    Picture.Data = {" +
            hex + "}\n  end\nend\n",
        "test.form");
    auto* img = form.FindComponent<TAdvOfficeImage>("img");
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->Picture()->Empty());
    // Width is read only after GetImageSizes has been called.
    img->Picture()->GetImageSizes();
    EXPECT_EQ(img->Picture()->Width(), 4);
}

}  // namespace
