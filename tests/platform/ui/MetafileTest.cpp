// The metafile: what it records plays back into any rectangle at any device resolution, and
// its bytes read back as they were written.

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Metafile.h"

namespace {

// A 40 x 20 drawing: red all over, a blue square at (10, 5) .. (20, 15), white text on it.
void Record(TMetafile& metafile) {
    metafile.SetWidth(40);
    metafile.SetHeight(20);
    TMetafileCanvas canvas(metafile, "tests", "squares");
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 40, 20));
    canvas.Brush()->SetColor(clBlue);
    canvas.FillRect(Rect(10, 5, 20, 15));
    // Drawn past the stated size: cut away.
    canvas.Brush()->SetColor(clLime);
    canvas.FillRect(Rect(38, 0, 60, 20));
}

TColor At(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

TEST(Metafile, PlaysScaledIntoTheRectangleWhateverTheDeviceResolution) {
    TMetafile metafile;
    Record(metafile);
    struct Case {
        const char* name;
        int dotsPerInch;
    };
    for (const Case& c : {Case{"screen", 96}, Case{"printer", 300}}) {
        SCOPED_TRACE(c.name);
        QImage img(200, 100, QImage::Format_RGB32);
        img.setDotsPerMeterX(int(c.dotsPerInch / 0.0254 + 0.5));
        img.setDotsPerMeterY(int(c.dotsPerInch / 0.0254 + 0.5));
        img.fill(Qt::white);
        {
            TCanvas canvas(&img);
            // The canvas's own state (an opaque white background) must not leak into the play.
            canvas.Brush()->SetColor(clWhite);
            PlayMetafile(&canvas, Rect(20, 10, 100, 50), metafile);  // twice the size
            canvas.ReleasePainter();
        }
        EXPECT_EQ(At(img, 19, 30), clWhite);
        EXPECT_EQ(At(img, 21, 11), clRed);
        EXPECT_EQ(At(img, 20 + 25, 10 + 15), clBlue);  // (10..20, 5..15) doubled
        EXPECT_EQ(At(img, 20 + 39, 10 + 29), clBlue);
        EXPECT_EQ(At(img, 20 + 44, 10 + 15), clRed);
        EXPECT_EQ(At(img, 20 + 78, 10 + 35), clLime);
        EXPECT_EQ(At(img, 101, 30), clWhite);  // nothing beyond the rectangle
        EXPECT_EQ(At(img, 60, 51), clWhite);
    }
}

TEST(Metafile, BytesReadBackAndMalformedOnesAreRefused) {
    TMetafile metafile;
    Record(metafile);
    const std::vector<uint8_t> bytes = metafile.SaveToBytes();
    TMetafile copy;
    copy.LoadFromBytes(bytes);
    EXPECT_EQ(copy.Width(), 40);
    EXPECT_EQ(copy.Height(), 20);
    const QImage img = copy.ToImage();
    EXPECT_EQ(At(img, 15, 10), clBlue);
    EXPECT_EQ(At(img, 2, 2), clRed);

    std::vector<uint8_t> corrupt = bytes;
    corrupt.resize(bytes.size() - 40);
    for (const auto& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>{'R', 'V', 'M'},
                            std::vector<uint8_t>(bytes.begin(), bytes.begin() + 14), corrupt}) {
        TMetafile target;
        Record(target);
        EXPECT_THROW(target.LoadFromBytes(bad), EInvalidGraphic);
        EXPECT_EQ(target.Width(), 40);  // unchanged
    }
}

}  // namespace
