// The mini-HTML engine drawing on antialiased graphics: pictures from an image list and shell
// icons land at their place in the text, in their own pixels.

#include <QDir>
#include <QImage>
#include <cstdlib>

#include "GdipFixture.h"
#include "controls/gdiplus/HtmlGdipSurface.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"

namespace {

// Each test gets a Tahoma 8 black font and an image list of two solid 16 x 16 squares. Index 0 is
// red and index 1 is blue, so an IDX number in a test picks a colour by this order.
class HtmlGdip : public GdipTest {
  protected:
    HtmlGdip() {
        font.SetName("Tahoma");
        font.SetSize(8);
        font.SetColor(clBlack);
        list.SetSize(16, 16);
        for (TColor c : {clRed, clBlue}) {
            TBitmap b(16, 16);
            b.Canvas()->Brush()->SetColor(c);
            b.Canvas()->FillRect({0, 0, 16, 16});
            b.Canvas()->ReleasePainter();
            list.Add(b);
        }
    }
    // Make is called with the size each time, so the pixels read afterwards belong to the last
    // draw only. The printing and printScale fields are read here, so a test must set them before
    // calling Draw.
    THtmlResult Draw(const std::string& text, int w = 200, int h = 60) {
        Make(w, h);
        TGPHtmlSurface surface(g.get());
        THtmlParams p;
        p.Font = &font;
        p.Text = text;
        p.Bounds = {0, 0, w, h};
        p.Images = &list;
        p.Printing = printing;
        p.PrintScale = printScale;
        THtmlResult r;
        DrawHtmlText(surface, p, r);
        return r;
    }
    // Pixels in [x0, x1) x [y0, y1) that are not white.
    int Ink(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += !Near(At(x, y), 0xFFFFFFFF, 8);
        return n;
    }
    TFont font;
    TImageList list;
    bool printing = false;
    double printScale = 1;
};

TEST_F(HtmlGdip, ImageListImagesDrawInTheirColoursAtTheirPlace) {
    // Blue (IDX:1) comes first and red (idx:0) second, and the lower-case prefix is accepted too.
    // Starting at x 1, blue covers 1..16 and red 17..32. So the probes at 9, 16, 25 and 32 hit
    // colour, while x 0, x 34 and y 17 stay white. The width is the two 16-pixel images plus 2.
    const THtmlResult r = Draw("<IMG src=\"IDX:1\"><IMG src=\"idx:0\">");
    // The text starts one pixel in from the left edge.
    EXPECT_ARGB_NEAR(At(1 + 8, 8), 0xFF0000FF, 2);
    EXPECT_ARGB_NEAR(At(1 + 15, 15), 0xFF0000FF, 2);
    EXPECT_ARGB_NEAR(At(17 + 8, 8), 0xFFFF0000, 2);
    EXPECT_ARGB_NEAR(At(17 + 15, 0), 0xFFFF0000, 2);
    EXPECT_ARGB_NEAR(At(0, 8), 0xFFFFFFFF, 2);
    EXPECT_ARGB_NEAR(At(34, 8), 0xFFFFFFFF, 2);
    EXPECT_ARGB_NEAR(At(8, 17), 0xFFFFFFFF, 2);
    EXPECT_EQ(r.Width, 32 + 2);
}

TEST_F(HtmlGdip, PrintedTextLeavesImageListImagesOut) {
    printing = true;
    const THtmlResult r = Draw("<IMG src=\"IDX:1\">");
    // Nothing is inked, yet the result width still counts the 16-pixel image plus the 2-pixel
    // margin.
    EXPECT_EQ(Ink(0, 0, 40, 20), 0);
    EXPECT_EQ(r.Width, 16 + 2);
}

TEST_F(HtmlGdip, ShellIconsDrawInTheirSize) {
    struct Case {
        std::string Source;
        int Size;
    } const kCases[] = {
        {"SSYS:" + QDir::tempPath().toStdString(), 16},
        {"LSYS:" + QDir::tempPath().toStdString(), 32},
        {"SSYS:notes.txt", 16},
        {"LSYS:0", 32},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Source);
        const THtmlResult r = Draw("<IMG src=\"" + c.Source + "\">");
        // The icon must ink more than a quarter of its square, for example over 64 of 256 pixels
        // for a small one. Everything to its right and below it must stay white.
        EXPECT_GT(Ink(1, 0, 1 + c.Size, c.Size), c.Size * c.Size / 4);
        EXPECT_EQ(Ink(1 + c.Size, 0, 100, 60), 0);
        EXPECT_EQ(Ink(0, c.Size, 100, 60), 0);
        EXPECT_EQ(r.Width, c.Size + 2);
    }
}

TEST_F(HtmlGdip, PrintedShellIconIsStretchedByThePrintScale) {
    printing = true;
    printScale = 2;
    const THtmlResult r = Draw("<IMG src=\"LSYS:3\">", 200, 80);
    // At scale 2 the 32-pixel large icon covers 64 pixels. So the square from 33 to 65 across and
    // 32 to 64 down has ink, and nothing lies right of 65.
    EXPECT_GT(Ink(1 + 32, 32, 1 + 64, 64), 0);
    EXPECT_EQ(Ink(1 + 64, 0, 200, 80), 0);
    EXPECT_EQ(r.Height, 32 + 2);  // the line keeps the icon's own height
}

// A line of text with an image-list image and shell icons, saved for a look.
TEST_F(HtmlGdip, RendersTextWithImagesToAPicture) {
    // The first line holds bold text and both list images. After the break, the second line holds
    // a small folder icon, a large middle-aligned file icon and a red word.
    const std::string text =
        "<B>Images</B> <IMG src=\"IDX:0\"> and <IMG src=\"IDX:1\"> in a line<BR>"
        "a folder <IMG src=\"SSYS:" +
        QDir::tempPath().toStdString() +
        "\"> a file <IMG src=\"LSYS:readme.txt\" align=\"middle\"> <FONT "
        "color=\"clRed\">red</FONT>";
    const THtmlResult r = Draw(text, 320, 70);
    EXPECT_GT(Ink(0, 0, 320, 70), 200);
    QImage shot(320, 70, QImage::Format_ARGB32);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 320; ++x) shot.setPixel(x, y, At(x, y));
    // The picture is saved at twice its size, into the directory named by RV350_SHOT_DIR when that
    // is set, and otherwise into the temporary directory.
    const char* dir = std::getenv("RV350_SHOT_DIR");
    const QString path = QDir(dir ? dir : QDir::tempPath()).filePath("html_images.png");
    ASSERT_TRUE(shot.scaled(shot.size() * 2).save(path));
    // The first line is at least 16 high and the second holds a 32-pixel icon, so the two lines
    // together must exceed 48.
    EXPECT_GT(r.Height, 16 + 32);
}

}  // namespace
