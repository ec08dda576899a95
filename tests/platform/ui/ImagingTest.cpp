#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "MemoryMaps.h"
#include "platform/core/Files.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/ui/Imaging.h"

namespace {

class TempFolder {
  public:
    TempFolder() {
        char tmpl[] = "/tmp/rv350-imaging-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

void Paint(TBitmap& b) {
    b.SetSize(6, 4);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(clRed);
    c->FillRect({0, 0, 6, 4});
    c->SetPixels(1, 1, clBlue);
    c->SetPixels(4, 2, RGB(10, 200, 30));
}

}  // namespace

TEST(Bitmap, ResizingKeepsPixelsAndNewAreaIsWhite) {
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    Paint(b);
    b.SetSize(8, 5);
    EXPECT_EQ(b.Width(), 8);
    EXPECT_EQ(b.Height(), 5);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(b.Canvas()->Pixels(7, 4), clWhite);
    b.SetWidth(2);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(b.Canvas()->Pixels(2, 1), clNone);
    b.SetSize(0, 0);
    EXPECT_TRUE(b.Empty());
    b.Canvas()->FillRect({0, 0, 5, 5});  // drawing on an empty bitmap does nothing
}

TEST(Bitmap, TransparentColourAutoIsTheBottomLeftPixel) {
    TBitmap b;
    Paint(b);
    b.Canvas()->SetPixels(0, 3, clLime);
    EXPECT_EQ(b.TransparentMode(), tmAuto);
    EXPECT_EQ(b.TransparentColor(), clLime);
    b.SetTransparentColor(clBlue);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), clBlue);
    b.SetTransparent(true);
    QImage keyed = b.ToImage();
    EXPECT_EQ(qAlpha(keyed.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 255);
}

TEST(Bitmap, MaskMakesTheKeyWhiteAndTheRestBlack) {
    TBitmap b;
    Paint(b);
    b.Mask(clRed);
    EXPECT_TRUE(b.Monochrome());
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clBlack);
    EXPECT_EQ(b.Canvas()->Pixels(4, 2), clBlack);
}

TEST(Bitmap, MonochromeTurnsPixelsBlackOrWhite) {
    TBitmap b;
    Paint(b);
    b.Canvas()->SetPixels(5, 3, RGB(200, 255, 200));
    b.SetMonochrome(true);
    EXPECT_EQ(b.PixelFormat(), pf1bit);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clBlack);  // dark blue
    EXPECT_EQ(b.Canvas()->Pixels(5, 3), clWhite);  // light green
}

TEST(Bitmap, AssignCopiesPixelsAndSettings) {
    TBitmap a;
    Paint(a);
    a.SetTransparent(true);
    a.SetTransparentColor(clBlue);
    TBitmap b;
    b.Assign(a);
    a.Canvas()->SetPixels(0, 0, clBlack);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.TransparentColor(), clBlue);
}

// Pixels assigned from a bitmap that is not being drawn on are held by both until one draws;
// whichever side draws, in whichever way, the other keeps the pixels of the assignment.
TEST(Bitmap, AssignedPixelsStayApartWhicheverSideDrawsLater) {
    enum TDraw { SetPixel, FillRect, LineTo, Resize };
    struct Case {
        bool sourceStillDrawing;
        bool drawOnSource;
        TDraw draw;
    } cases[] = {
        {false, true, SetPixel},  {false, false, SetPixel}, {false, true, FillRect},
        {false, false, FillRect}, {false, true, LineTo},    {false, false, LineTo},
        {false, true, Resize},    {false, false, Resize},   {true, true, FillRect},
        {true, false, FillRect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sourceStillDrawing << c.drawOnSource << c.draw);
        TBitmap a;
        Paint(a);
        if (!c.sourceStillDrawing) a.Canvas()->ReleasePainter();
        TBitmap b;
        b.Assign(a);
        TBitmap& drawn = c.drawOnSource ? a : b;
        const TBitmap& kept = c.drawOnSource ? b : a;
        switch (c.draw) {
            case SetPixel:
                drawn.Canvas()->SetPixels(1, 1, clBlack);
                break;
            case FillRect:
                drawn.Canvas()->Brush()->SetColor(clBlack);
                drawn.Canvas()->FillRect({0, 0, 6, 4});
                break;
            case LineTo:
                drawn.Canvas()->Pen()->SetColor(clBlack);
                drawn.Canvas()->MoveTo(0, 1);
                drawn.Canvas()->LineTo(6, 1);
                break;
            case Resize:
                drawn.SetSize(3, 2);
                drawn.Canvas()->SetPixels(1, 1, clBlack);
                break;
        }
        EXPECT_EQ(drawn.Canvas()->Pixels(1, 1), clBlack);
        EXPECT_EQ(kept.Width(), 6);
        EXPECT_EQ(kept.Canvas()->Pixels(0, 0), clRed);
        EXPECT_EQ(kept.Canvas()->Pixels(1, 1), clBlue);
        EXPECT_EQ(kept.Canvas()->Pixels(4, 2), RGB(10, 200, 30));
        EXPECT_EQ(kept.Canvas()->Pixels(5, 3), clRed);
    }
}

TEST(Bitmap, BmpBytesRoundTrip) {
    TBitmap a;
    Paint(a);
    TBitmap b;
    b.LoadFromBytes(a.SaveToBytes());
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Canvas()->Pixels(4, 2), RGB(10, 200, 30));
    EXPECT_THROW(b.LoadFromBytes(std::vector<uint8_t>{'B', 'M', 1}), EInvalidGraphic);
    EXPECT_EQ(b.Width(), 6);  // a refused file leaves the bitmap as it was
}

TEST(Picture, LoadsAndSavesByExtension) {
    TempFolder dir;
    TBitmap source;
    Paint(source);
    TPicture pic;
    pic.Bitmap()->Assign(source);
    for (const char* name : {"a.bmp", "b.PNG", "c.png", "d.jpg", "e.jpeg"}) {
        pic.SaveToFile(dir.File(name));
        TPicture back;
        back.LoadFromFile(dir.File(name));
        ASSERT_EQ(back.Width(), 6) << name;
        ASSERT_EQ(back.Height(), 4) << name;
        std::string n = name;
        bool jpeg = n.find("jp") != std::string::npos;
        if (jpeg) {
            EXPECT_NE(dynamic_cast<TJPEGImage*>(back.Graphic()), nullptr);
        } else if (n.find(".bmp") != std::string::npos) {
            EXPECT_NE(dynamic_cast<TBitmap*>(back.Graphic()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<TPngImage*>(back.Graphic()), nullptr);
        }
        TColor p = back.Bitmap()->Canvas()->Pixels(0, 0);
        if (jpeg) {
            EXPECT_GT(GetRValue(p), 150) << name;
            EXPECT_LT(GetBValue(p), 100) << name;
        } else {
            EXPECT_EQ(p, clRed) << name;
            EXPECT_EQ(back.Bitmap()->Canvas()->Pixels(4, 2), RGB(10, 200, 30)) << name;
        }
    }
    EXPECT_THROW(pic.SaveToFile(dir.File("x.gif")), EInvalidGraphic);
    EXPECT_THROW(pic.LoadFromFile(dir.File("x.tiff")), EInvalidGraphic);
    EXPECT_THROW(pic.LoadFromFile(dir.File("missing.png")), EInvalidGraphic);
}

TEST(Picture, BadFileIsRefusedAndKeepsTheOldPicture) {
    TempFolder dir;
    TPicture pic;
    pic.Bitmap()->SetSize(3, 3);
    ASSERT_TRUE(
        WriteAllBytes(dir.File("bad.png"), {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0}));
    try {
        pic.LoadFromFile(dir.File("bad.png"));
        FAIL() << "no error";
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(std::string(e.what()).find("PNG"), std::string::npos);
    }
    EXPECT_EQ(pic.Width(), 3);
}

// Deferred decoding reads the size at once and the pixels when asked; bytes without a PNG
// header of a size it takes are decoded at once, so they are refused at once.
TEST(Picture, DeferredPngHasItsSizeAtOnceAndItsPixelsWhenAsked) {
    TBitmap source;
    Paint(source);
    TPngImage eager;
    eager.Assign(source);
    const std::vector<uint8_t> bytes = eager.SaveToBytes();
    TDeferredPictureDecoding deferred;
    TPngImage png;
    png.LoadFromBytes(bytes);
    EXPECT_FALSE(png.Decoded());
    EXPECT_EQ(png.Width(), 6);
    EXPECT_EQ(png.Height(), 4);
    TBitmap back;
    png.AssignTo(back);
    EXPECT_TRUE(png.Decoded());
    EXPECT_EQ(back.Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(back.Canvas()->Pixels(4, 2), RGB(10, 200, 30));
    // Another picture of the same bytes shares the decoded pixels.
    TPngImage again;
    again.LoadFromBytes(bytes);
    EXPECT_EQ(again.ToImage(), png.ToImage());

    TPicture pic;
    pic.Bitmap()->SetSize(3, 3);
    const std::vector<uint8_t> bad = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0};
    EXPECT_THROW(pic.LoadFromBytes(bad), EInvalidGraphic);
    EXPECT_EQ(pic.Width(), 3);
}

// PNG bytes of a picture no other test makes: a gradient of the given size and seed.
std::vector<uint8_t> GradientPng(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(
                x, y, qRgba((x * 7 + seed) & 255, (y * 3 + seed) & 255, seed & 255, (x + y) & 255));
    return EncodePng(image, 1);
}

// Whatever the background decoding meets, a picture gives the pixels its first use would have
// decoded: a good file's, or none for a file that fails after a sound header. Used before the
// background is done, it waits for the same pixels or decodes them itself.
TEST(Png, BackgroundDecodingGivesThePixelsTheFirstUseWould) {
    struct Case {
        int width, height;
        bool corrupt;
        bool useAtOnce;
    } cases[] = {
        {640, 480, false, false}, {640, 481, false, true}, {17, 5, false, false},
        {64, 48, true, false},    {64, 49, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " corrupt " << c.corrupt
                                          << " at once " << c.useAtOnce);
        std::vector<uint8_t> bytes = GradientPng(c.width, c.height, c.width + c.height);
        if (c.corrupt) bytes[bytes.size() - 16] ^= 0xFF;
        QImage whole;
        const bool decodes = DecodePng(bytes, whole, nullptr);
        ASSERT_EQ(decodes, !c.corrupt);
        TDeferredPictureDecoding deferred;
        TPngImage png;
        png.LoadFromBytes(bytes);
        ASSERT_FALSE(png.Decoded());
        DecodeInBackground({&png});
        if (!c.useAtOnce) WaitForBackgroundDecoding();
        const QImage shown = png.ToImage();
        EXPECT_EQ(shown.isNull(), c.corrupt);
        if (decodes) EXPECT_EQ(shown, whole);
        WaitForBackgroundDecoding();
        EXPECT_EQ(png.ToImage(), shown);
    }
}

// A picture sized from its header while a description is read gives, at its first use, the
// pixels a decode of its bytes gives there and then; a picture not deferred, or not a PNG, is
// left to the caller to decode.
TEST(Png, DeferredPictureSizedFromItsHeaderDecodesInBackgroundToTheSamePixels) {
    struct Case {
        bool deferred;
        bool png;
        bool premultiplied;
    } cases[] = {{true, true, true}, {true, true, false}, {false, true, true}, {true, false, true}};
    int seed = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.deferred << c.png << c.premultiplied);
        std::vector<uint8_t> bytes = GradientPng(300, 200 + seed, seed);
        ++seed;
        if (!c.png) {
            TBitmap bitmap;
            Paint(bitmap);
            bytes = bitmap.SaveToBytes();
        }
        QImage whole;
        ASSERT_TRUE(c.png ? DecodePng(bytes, whole, nullptr) : DecodeBmp(bytes, whole, nullptr));
        std::optional<TDeferredPictureDecoding> deferred;
        if (c.deferred) deferred.emplace();
        int width = -1, height = -1;
        const bool sized = SizeDeferredPicture(bytes, width, height);
        EXPECT_EQ(sized, c.deferred && c.png);
        if (!sized) {
            EXPECT_EQ(width, -1);
            continue;
        }
        EXPECT_EQ(width, whole.width());
        EXPECT_EQ(height, whole.height());
        QImage first;
        ASSERT_TRUE(DecodeSharedPicture(DecodePng, bytes, first, nullptr, c.premultiplied));
        EXPECT_EQ(first, c.premultiplied
                             ? whole.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                             : whole);
    }
    WaitForBackgroundDecoding();
}

TEST(Png, OnlyTheImagesThatShowWithTheFormDecodeInBackground) {
    TPanel form(nullptr);
    TImage shown(&form);
    shown.SetParent(&form);
    TImage hidden(&form);
    hidden.SetParent(&form);
    hidden.SetVisible(false);
    TPanel hiddenPanel(&form);
    hiddenPanel.SetParent(&form);
    hiddenPanel.SetVisible(false);
    TImage onHiddenPanel(&form);
    onHiddenPanel.SetParent(&hiddenPanel);
    {
        TDeferredPictureDecoding deferred;
        shown.LoadPictureBytes(GradientPng(30, 20, 1));
        hidden.LoadPictureBytes(GradientPng(30, 20, 2));
        onHiddenPanel.LoadPictureBytes(GradientPng(30, 20, 3));
    }
    auto atHand = [](const TImage& image) {
        return dynamic_cast<const TPngImage&>(*image.Picture()->Graphic()).PixelsAtHand();
    };
    ASSERT_FALSE(atHand(shown));
    DecodeShownImagesInBackground(form);
    WaitForBackgroundDecoding();
    EXPECT_TRUE(atHand(shown));
    EXPECT_FALSE(atHand(hidden));
    EXPECT_FALSE(atHand(onHiddenPanel));
    QImage whole;
    ASSERT_TRUE(DecodePng(GradientPng(30, 20, 1), whole, nullptr));
    EXPECT_EQ(shown.Picture()->Graphic()->ToImage(), whole);
}

TEST(Picture, StreamLoadPicksTheDecoderBySignature) {
    TBitmap source;
    Paint(source);
    TPngImage png;
    png.Assign(source);
    std::stringstream stream;
    png.SaveToStream(stream);
    TPicture pic;
    pic.LoadFromStream(stream);
    EXPECT_NE(dynamic_cast<TPngImage*>(pic.Graphic()), nullptr);
    EXPECT_EQ(pic.Bitmap()->Canvas()->Pixels(1, 1), clBlue);
    std::stringstream junk("GIF89a....");
    EXPECT_THROW(pic.LoadFromStream(junk), EInvalidGraphic);
}

TEST(Picture, JpegQualityChangesTheFile) {
    TBitmap source;
    source.SetSize(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            source.Canvas()->SetPixels(x, y, RGB(x * 4, y * 4, (x ^ y) * 4));
    TJPEGImage jpeg;
    jpeg.Assign(source);
    jpeg.SetCompressionQuality(20);
    auto small = jpeg.SaveToBytes();
    jpeg.SetCompressionQuality(100);
    auto large = jpeg.SaveToBytes();
    EXPECT_LT(small.size(), large.size());
    jpeg.SetCompressionQuality(0);
    EXPECT_EQ(jpeg.CompressionQuality(), 1);
    jpeg.SetCompressionQuality(150);
    EXPECT_EQ(jpeg.CompressionQuality(), 100);
    jpeg.SetProgressiveEncoding(true);
    TJPEGImage back;
    back.LoadFromBytes(jpeg.SaveToBytes());
    EXPECT_EQ(back.Width(), 64);
}

TEST(Picture, PngKeepsAlphaAndDrawsBlended) {
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(0, 0, 255, 0));
    img.setPixel(1, 0, qRgba(0, 0, 255, 255));
    TBitmap holder;
    holder.SetImage(img);
    TPngImage png;
    png.Assign(holder);
    TPngImage back;
    back.LoadFromBytes(png.SaveToBytes());
    TBitmap target(2, 1);
    target.Canvas()->Brush()->SetColor(clRed);
    target.Canvas()->FillRect({0, 0, 2, 1});
    target.Canvas()->Draw(0, 0, &back);
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(1, 0), clBlue);
}

TEST(Picture, AssignKeepsKindPixelsAndSettings) {
    TBitmap source;
    Paint(source);
    TPicture a;
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->Assign(source);
    jpeg->SetCompressionQuality(33);
    a.SetGraphic(std::move(jpeg));
    TPicture b;
    b.Assign(a);
    auto* copy = dynamic_cast<TJPEGImage*>(b.Graphic());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->CompressionQuality(), 33);
    EXPECT_EQ(b.Bitmap()->Canvas()->Pixels(1, 1), clBlue);  // not encoded again on the way

    TPicture c;
    c.Bitmap()->Assign(source);
    TPicture d;
    d.Assign(c);
    c.Bitmap()->Canvas()->SetPixels(0, 0, clBlack);
    EXPECT_EQ(d.Bitmap()->Canvas()->Pixels(0, 0), clRed);
    TPicture empty;
    d.Assign(empty);
    EXPECT_TRUE(d.Empty());
}

// A picture file named by many controls is decoded once and its pixels shared; one user drawing
// on its copy changes nothing the others show.
TEST(Picture, ASharedDecodedPictureDrawnOnByOneUserLeavesTheOthers) {
    TBitmap source;
    Paint(source);
    TPngImage png;
    png.Assign(source);
    const std::vector<uint8_t> pngBytes = png.SaveToBytes();
    const std::vector<uint8_t> bmpBytes = source.SaveToBytes();
    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
    };
    for (const Case& c : {Case{"png", pngBytes}, Case{"bmp", bmpBytes}}) {
        SCOPED_TRACE(c.name);
        TPicture first, second, third;
        first.LoadFromBytes(c.bytes);
        second.LoadFromBytes(c.bytes);
        // Drawn on through the bitmap of one picture, and pixel by pixel through another.
        TCanvas* canvas = first.Bitmap()->Canvas();
        canvas->Brush()->SetColor(clYellow);
        canvas->FillRect({0, 0, 6, 4});
        second.Bitmap()->Canvas()->SetPixels(1, 1, clLime);
        third.LoadFromBytes(c.bytes);
        EXPECT_EQ(first.Bitmap()->Canvas()->Pixels(1, 1), clYellow);
        EXPECT_EQ(second.Bitmap()->Canvas()->Pixels(1, 1), clLime);
        EXPECT_EQ(second.Bitmap()->Canvas()->Pixels(0, 0), clRed);
        EXPECT_EQ(third.Bitmap()->Canvas()->Pixels(1, 1), clBlue);
        EXPECT_EQ(third.Bitmap()->Canvas()->Pixels(0, 0), clRed);
        EXPECT_EQ(third.Bitmap()->Canvas()->Pixels(4, 2), RGB(10, 200, 30));
    }
}

// Pixels read from a shared picture's image are its own: the picture drawn on later does not
// change them.
TEST(Picture, AnImageTakenFromAPictureKeepsItsPixels) {
    TBitmap source;
    Paint(source);
    TPngImage png;
    png.Assign(source);
    TPicture picture;
    picture.LoadFromBytes(png.SaveToBytes());
    const QImage taken = picture.Graphic()->ToImage();
    picture.Bitmap()->Canvas()->SetPixels(1, 1, clLime);
    EXPECT_EQ(taken.pixel(1, 1) & 0xFFFFFF, 0x0000FFu);
}

// A rectangle of another bitmap's pixels, copied as they are, into a bitmap a painter is
// drawing on, one whose pixels are shared, and one of another pixel format.
TEST(Bitmap, CopyPixelsCopiesOnlyTheRectangleAndDrawingGoesOn) {
    auto filled = [](TBitmap& b, TColor colour) {
        b.Canvas()->Brush()->SetColor(colour);
        b.Canvas()->FillRect(Rect(0, 0, b.Width(), b.Height()));
    };
    TBitmap source(40, 30), target(40, 30);
    filled(source, clRed);
    filled(target, clBlue);  // the target's painter is now drawing
    target.CopyPixels(source, Rect(10, 5, 20, 25));
    target.Canvas()->Pixels(0, 0);
    target.Canvas()->SetPixels(39, 29, clLime);  // drawing after the copy still lands
    const QImage img = target.ToImage();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 20 && y >= 5 && y < 25;
            const QRgb want = x == 39 && y == 29 ? qRgb(0, 255, 0)
                              : inside           ? qRgb(255, 0, 0)
                                                 : qRgb(0, 0, 255);
            ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
        }
    // A rectangle reaching beyond the bitmaps is cut to them.
    TBitmap shared;
    shared.Assign(target);
    shared.CopyPixels(source, Rect(-5, -5, 100, 3));
    EXPECT_EQ(shared.ToImage().pixel(0, 0) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(shared.ToImage().pixel(0, 3) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_EQ(target.ToImage().pixel(0, 0) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF)
        << "the bitmap it was assigned from was written through";
    // Between bitmaps of other sizes, the rectangle is cut to both.
    TBitmap small(20, 20);
    filled(small, clBlue);
    small.CopyPixels(source, Rect(15, 15, 35, 35));
    EXPECT_EQ(small.ToImage().pixel(19, 19) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(small.ToImage().pixel(14, 14) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
    source.CopyPixels(small, Rect(0, 0, 40, 30));
    EXPECT_EQ(source.ToImage().pixel(19, 19) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(source.ToImage().pixel(0, 0) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_EQ(source.ToImage().pixel(25, 25) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF)
        << "beyond the smaller bitmap nothing is copied";
}

// A see-through picture follows every change of the pixels and of the key colour, whether the
// bitmap is drawn on, written to, assigned or given another key.
TEST(Bitmap, SeeThroughPictureFollowsEveryChange) {
    TBitmap b(8, 8);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(0, 0, 8, 8));
    b.Canvas()->Brush()->SetColor(clBlue);
    b.Canvas()->FillRect(Rect(0, 0, 4, 8));
    b.SetTransparentMode(tmFixed);
    b.SetTransparentColor(clRed);
    b.SetTransparent(true);
    auto alphaAt = [&](int x, int y) { return qAlpha(b.ToImage().pixel(x, y)); };
    struct Step {
        const char* what;
        std::function<void()> change;
        int x, y, alpha;
    };
    TBitmap green(8, 8);
    green.Canvas()->Brush()->SetColor(clLime);
    green.Canvas()->FillRect(Rect(0, 0, 8, 8));
    const std::vector<Step> steps = {
        {"as made", [] {}, 6, 0, 0},
        {"again, unchanged", [] {}, 1, 0, 255},
        {"released, then kept", [&] { b.Canvas()->ReleasePainter(); }, 6, 0, 0},
        {"drawn on",
         [&] {
             b.Canvas()->Brush()->SetColor(clBlue);
             b.Canvas()->FillRect(Rect(4, 0, 8, 1));
         },
         6, 0, 255},
        {"drawn on after a release",
         [&] {
             b.Canvas()->ReleasePainter();
             b.ToImage();
             b.Canvas()->Brush()->SetColor(clRed);
             b.Canvas()->FillRect(Rect(4, 0, 8, 1));
             b.Canvas()->ReleasePainter();
         },
         6, 0, 0},
        {"another key", [&] { b.SetTransparentColor(clBlue); }, 1, 0, 0},
        {"a pixel set", [&] { b.Canvas()->SetPixels(1, 0, clLime); }, 1, 0, 255},
        {"assigned",
         [&] {
             b.Canvas()->ReleasePainter();
             b.ToImage();
             b.Assign(green);
             b.SetTransparentMode(tmFixed);
             b.SetTransparentColor(clLime);
             b.SetTransparent(true);
         },
         3, 3, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        EXPECT_EQ(alphaAt(s.x, s.y), s.alpha);
    }
}

namespace {

// A copy of a picture file with its first pixel's bytes replaced by seed: a picture the cache
// has not met, of the same size.
std::vector<uint8_t> Reseeded(const std::vector<uint8_t>& bmp, int seed) {
    std::vector<uint8_t> bytes = bmp;
    const size_t pixels = bytes[10] | bytes[11] << 8 | bytes[12] << 16;
    bytes[pixels] = uint8_t(seed);
    bytes[pixels + 1] = uint8_t(seed >> 8);
    bytes[pixels + 2] = uint8_t(seed >> 16);
    return bytes;
}

std::vector<uint8_t> PlainBmp(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return EncodeBmp(image);
}

// The decode that the cache holds for these bytes now: one decode while the same key comes back.
qint64 DecodeKey(TPictureDecoder decoder, const std::vector<uint8_t>& bytes) {
    QImage image;
    EXPECT_TRUE(DecodeSharedPicture(decoder, bytes, image, nullptr));
    return image.cacheKey();
}

// Loads and drops distinct pictures until those used since take more than the cache keeps.
void FillPastTheBytes(int seed) {
    constexpr int kSide = 1024;
    const std::vector<uint8_t> file = PlainBmp(kSide, kSide, qRgb(1, 2, 3));
    const size_t each = file.size() + size_t(kSide) * kSide * 4;
    for (size_t held = 0, i = 0; held <= 2 * kKeptPictureBytes; held += each, ++i)
        DecodeKey(DecodeBmp, Reseeded(file, seed + int(i)));
}

// Loads and drops more distinct small pictures than the cache keeps.
void FillPastTheCount(int seed) {
    const std::vector<uint8_t> file = PlainBmp(4, 4, qRgb(1, 2, 3));
    for (size_t i = 0; i <= kKeptPicturesAtMost; ++i)
        DecodeKey(DecodeBmp, Reseeded(file, seed + int(i)));
}

}  // namespace

// Pictures loaded one after another, each dropped before the next, leave the process holding
// about one of them, however many there were; loaded twice at once, or again while it is still
// kept, a picture is decoded once. Measured as the allocator's bytes in use, which neither a
// busy machine nor the order of tests changes.
TEST(Picture, DroppedPicturesGiveBackTheirMemoryAndSharingStays) {
    constexpr int kSide = 2048;
    constexpr int kLoads = 40;
    const std::vector<uint8_t> file = PlainBmp(kSide, kSide, qRgb(40, 90, 160));
    const long long onePicture = static_cast<long long>(file.size()) + 4LL * kSide * kSide;
    static_assert(size_t(kSide) * kSide * 7 + 54 <= kKeptPictureBytes,
                  "one picture fits in the cache, so the same one loaded again is shared");
    // Room for the allocator's own bookkeeping and what Qt makes on the way.
    constexpr long long kMargin = 16LL << 20;
    struct Loader {
        const char* name;
        std::function<qint64(const std::vector<uint8_t>&)> load;  // two users, their decode
    } const loaders[] = {
        {"picture",
         [](const std::vector<uint8_t>& bytes) {
             TPicture first, second;
             first.LoadFromBytes(bytes);
             second.LoadFromBytes(bytes);
             const qint64 key = first.Bitmap()->Image().cacheKey();
             EXPECT_EQ(second.Bitmap()->Image().cacheKey(), key);
             // The file's first pixel is the bottom left one.
             EXPECT_EQ(first.Bitmap()->Image().pixel(0, kSide - 1),
                       qRgb(bytes[56], bytes[55], bytes[54]));
             return key;
         }},
        {"premultiplied",
         [](const std::vector<uint8_t>& bytes) {
             QImage first, second;
             EXPECT_TRUE(DecodeSharedPicture(DecodeBmp, bytes, first, nullptr, true));
             EXPECT_TRUE(DecodeSharedPicture(DecodeBmp, bytes, second, nullptr, true));
             EXPECT_EQ(first.format(), QImage::Format_ARGB32_Premultiplied);
             EXPECT_EQ(second.cacheKey(), first.cacheKey());
             return first.cacheKey();
         }},
    };
    int row = 0;
    for (const Loader& loader : loaders) {
        for (const bool distinct : {true, false}) {
            SCOPED_TRACE(::testing::Message() << loader.name << (distinct ? " distinct" : " same"));
            ++row;
            const long long before = HeapInUseBytes();
            std::set<qint64> decodes;
            for (int i = 0; i < kLoads; ++i)
                decodes.insert(loader.load(Reseeded(file, row * 1000 + (distinct ? i : 0))));
            const long long grown = HeapInUseBytes() - before;
            EXPECT_LE(grown, onePicture + kMargin) << grown / (1 << 20) << " MB held";
            EXPECT_EQ(decodes.size(), distinct ? size_t(kLoads) : 1u);
        }
    }
}

// A picture dropped from the cache and loaded again is decoded again, and shows exactly what it
// showed the first time, drawn as a picture and premultiplied; kept, it is not decoded again.
TEST(Picture, APictureDroppedFromTheCacheDrawsTheSamePixelsWhenLoadedAgain) {
    QImage seeded(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < seeded.height(); ++y)
        for (int x = 0; x < seeded.width(); ++x)
            seeded.setPixel(x, y, qRgba(x * 6, y * 8, (x * y) & 255, 40 + x * 5));
    struct Kind {
        const char* name;
        TPictureDecoder decoder;
        std::function<std::vector<uint8_t>(const QImage&)> encode;
    } const kinds[] = {
        {"bmp", DecodeBmp, [](const QImage& i) { return EncodeBmp(i, true); }},
        {"png", DecodePng, [](const QImage& i) { return EncodePng(i); }},
        {"jpeg", DecodeJpeg, [](const QImage& i) { return EncodeJpeg(i, 80); }},
    };
    struct Dropping {
        const char* name;
        std::function<void(int)> fill;
        bool dropped;
    } const droppings[] = {
        {"kept", [](int) {}, false},
        {"past the bytes", FillPastTheBytes, true},
        {"past the count", FillPastTheCount, true},
    };
    auto drawn = [](const std::vector<uint8_t>& bytes) {
        TPicture picture;
        picture.LoadFromBytes(bytes);
        TBitmap target(40, 30);
        target.Canvas()->Draw(0, 0, picture.Graphic());
        return target.Image().copy();
    };
    auto premultiplied = [](TPictureDecoder decoder, const std::vector<uint8_t>& bytes) {
        QImage image;
        EXPECT_TRUE(DecodeSharedPicture(decoder, bytes, image, nullptr, true));
        return image.copy();
    };
    int seed = 1 << 16;
    for (const Kind& kind : kinds) {
        for (const Dropping& dropping : droppings) {
            SCOPED_TRACE(::testing::Message() << kind.name << ", " << dropping.name);
            seeded.setPixel(0, 0, qRgba(seed & 255, seed >> 8 & 255, 7, 255));
            const std::vector<uint8_t> bytes = kind.encode(seeded);
            const QImage first = drawn(bytes);
            const QImage firstPremultiplied = premultiplied(kind.decoder, bytes);
            const qint64 firstKey = DecodeKey(kind.decoder, bytes);
            dropping.fill(seed);
            seed += 1 << 12;
            EXPECT_EQ(DecodeKey(kind.decoder, bytes) != firstKey, dropping.dropped);
            EXPECT_EQ(drawn(bytes), first);
            EXPECT_EQ(premultiplied(kind.decoder, bytes), firstPremultiplied);
        }
    }
}

// Pictures decoded in the background for a window are there when it first paints, however many
// pictures were loaded and dropped meanwhile.
TEST(Png, BackgroundDecodedPicturesOutlastTheCacheBound) {
    const std::vector<uint8_t> bytes = GradientPng(200, 150, 77);
    QImage whole;
    ASSERT_TRUE(DecodePng(bytes, whole, nullptr));
    TPngImage png;
    {
        TDeferredPictureDecoding deferred;
        png.LoadFromBytes(bytes);
    }
    DecodeInBackground({&png});
    WaitForBackgroundDecoding();
    FillPastTheBytes(1 << 20);
    FillPastTheCount(1 << 21);
    EXPECT_TRUE(png.PixelsAtHand());
    EXPECT_EQ(png.ToImage(), whole);
}
