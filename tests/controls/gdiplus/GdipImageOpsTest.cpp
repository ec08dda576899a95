// Gradients with gamma correction, and the image operations of the object layer: thumbnails,
// rotation and flips, saving through the encoders, platform bitmaps and image attributes.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "GdipFixture.h"
#include "controls/gdiplus/AdvGDIP.h"
#include "platform/core/Files.h"
#include "platform/ui/Imaging.h"

namespace {

constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kGreen = 0xFF00FF00;
constexpr ARGB kBlue = 0xFF0000FF;
constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kBlack = 0xFF000000;

// Accepts when each of the four 8-bit channels, alpha included, differs by at most tol.
bool NearArgb(ARGB a, ARGB b, int tol) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tol) return false;
    return true;
}
std::string HexArgb(ARGB c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", unsigned(c));
    return buf;
}

// The mixture of two channel values at t, as light: gamma undone, mixed, gamma again.
int LinearLightMix(int a, int b, double t) {
    const double la = std::pow(a / 255.0, kGradientGamma);
    const double lb = std::pow(b / 255.0, kGradientGamma);
    return int(std::lround(255.0 * std::pow(la * (1 - t) + lb * t, 1.0 / kGradientGamma)));
}

using GammaGradient = GdipTest;

// The brush runs from x = 0.5 to x = 100.5, and pixel centres sit at x + 0.5, so pixel x is at t =
// x / 100. For example, t = 0.25 gives x = 25. Without correction the channels mix linearly: red
// to blue at t = 0.5 gives 255 + (0 - 255) * 0.5 = 127.5, which rounds to 128 in both red and
// blue. With correction each channel goes through LinearLightMix instead. Alpha stays at 255.
TEST_F(GammaGradient, MidToneIsMixedAsLightOnlyWithCorrectionOn) {
    struct Case {
        const char* what;
        ARGB from, to;
        bool gamma;
    } cases[] = {
        {"red to blue, corrected", kRed, kBlue, true},
        {"red to blue, plain", kRed, kBlue, false},
        {"black to white, corrected", kBlack, kWhite, true},
        {"black to white, plain", kBlack, kWhite, false},
        {"white to green, corrected", kWhite, kGreen, true},
    };
    for (const auto& c : cases) {
        Make(101, 3);
        // Pixel x is sampled at its centre x + 0.5: pixel 50 sits half way.
        TGPLinearGradientBrush brush(TGPPointF{0.5f, 0}, TGPPointF{100.5f, 0}, c.from, c.to);
        ASSERT_EQ(brush.SetGammaCorrection(c.gamma), Ok);
        ASSERT_EQ(g->FillRectangle(&brush, 0, 0, 101, 3), Ok);
        for (const double t : {0.25, 0.5, 0.75}) {
            // lround gives 25, 50 and 75, which are whole pixels, so the sample point matches t
            // exactly.
            const int x = int(std::lround(t * 100));
            auto want = [&](int shift) {
                const int a = int((c.from >> shift) & 0xFF), b = int((c.to >> shift) & 0xFF);
                return c.gamma ? LinearLightMix(a, b, t) : int(std::lround(a + (b - a) * t));
            };
            const ARGB expected =
                ComposeARGB(255, uint8_t(want(16)), uint8_t(want(8)), uint8_t(want(0)));
            EXPECT_ARGB_NEAR(At(x, 1), expected, 2) << c.what << " at t=" << t;
        }
        // The ends are the given colours either way.
        EXPECT_ARGB_NEAR(At(0, 1), c.from, 2) << c.what;
        EXPECT_ARGB_NEAR(At(100, 1), c.to, 2) << c.what;
    }
}

// The ellipse covers 0.5..100.5, so its centre is at 50.5 and its radius is 50. Pixel (75, 50) has
// its centre at 75.5, which is 25 from the centre, so half way to the rim. White centre to black
// rim gives 127.5, rounded to 128, when uncorrected, and LinearLightMix(0, 255, 0.5) when
// corrected.
TEST_F(GammaGradient, PathGradientOnAnEllipseHonoursItToo) {
    for (const bool gamma : {false, true}) {
        Make(101, 101, kWhite);
        TGPGraphicsPath path;
        path.AddEllipse(0.5f, 0.5f, 100, 100);
        TGPPathGradientBrush brush(&path);
        brush.SetCenterColor(kWhite);
        int count = 1;
        const ARGB black = kBlack;
        brush.SetSurroundColors(&black, count);
        brush.SetGammaCorrection(gamma);
        g->FillRectangle(&brush, 0, 0, 101, 101);
        // Half way from the centre to the rim.
        const int v = ARGBRed(At(75, 50));
        const int want = gamma ? LinearLightMix(0, 255, 0.5) : 128;
        EXPECT_NEAR(v, want, 4) << "gamma " << gamma;
    }
}

// A small picture with one mark: red at its top-left pixel, white elsewhere.
std::unique_ptr<TGPBitmap> Marked(int w, int h) {
    // Every pixel is set explicitly, so the result does not depend on how a new TGPBitmap starts
    // out.
    auto b = std::make_unique<TGPBitmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->SetPixel(x, y, x == 0 && y == 0 ? kRed : kWhite);
    return b;
}

// The mark starts at (0, 0) of a 3 x 2 picture. A 90-degree turn is clockwise: the picture becomes
// 2 x 3 and the top-left moves to the top-right, (1, 0). FlipX then mirrors that to (0, 0).
// Rotate180FlipXY undoes itself, and a 180-degree turn sends the mark to (2, 1). Every other pixel
// has to stay white, which catches stray copies.
TEST(GdipImage, RotateFlipTurnsClockwiseThenMirrors) {
    struct Case {
        RotateFlipType type;
        int w, h;    // size afterwards
        int mx, my;  // where the mark lands
    } cases[] = {
        {RotateNoneFlipNone, 3, 2, 0, 0}, {Rotate90FlipNone, 2, 3, 1, 0},
        {Rotate180FlipNone, 3, 2, 2, 1},  {Rotate270FlipNone, 2, 3, 0, 2},
        {RotateNoneFlipX, 3, 2, 2, 0},    {Rotate90FlipX, 2, 3, 0, 0},
        {RotateNoneFlipY, 3, 2, 0, 1},    {Rotate270FlipX, 2, 3, 1, 2},
        {Rotate180FlipXY, 3, 2, 0, 0},
    };
    for (const auto& c : cases) {
        auto b = Marked(3, 2);
        ASSERT_EQ(b->RotateFlip(c.type), Ok) << c.type;
        ASSERT_EQ(b->Width(), uint32_t(c.w)) << c.type;
        ASSERT_EQ(b->Height(), uint32_t(c.h)) << c.type;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                ARGB p = 0;
                b->GetPixel(x, y, p);
                EXPECT_EQ(p, x == c.mx && y == c.my ? kRed : kWhite)
                    << "type " << c.type << " at " << x << "," << y;
            }
    }
    auto b = Marked(3, 2);
    // 8 is past the last rotate/flip value. The call returns InvalidParameter and also stores it
    // as the last status.
    EXPECT_EQ(b->RotateFlip(RotateFlipType(8)), InvalidParameter);
    EXPECT_EQ(b->GetLastStatus(), InvalidParameter);
}

TEST(GdipImage, ThumbnailScalesTheWholePicture) {
    TGPBitmap b(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) b.SetPixel(x, y, x < 20 ? kRed : kBlue);
    // The 40 x 20 source has red in its left half and blue in its right. The 8 x 4 thumbnail keeps
    // that split, so x = 1 reads red and x = 6 reads blue. The tolerance of 8 allows for blending
    // when scaling down.
    std::unique_ptr<TGPImage> thumb(b.GetThumbnailImage(8, 4));
    ASSERT_EQ(thumb->LastResult(), Ok);
    EXPECT_EQ(thumb->Width(), 8u);
    EXPECT_EQ(thumb->Height(), 4u);
    // A thumbnail is an image, not a bitmap: its pixels are read by drawing it on one.
    TGPBitmap drawn(8, 4);
    {
        TGPGraphics g(&drawn);
        ASSERT_EQ(g.DrawImage(thumb.get(), 0.0f, 0.0f, 8.0f, 4.0f), Ok);
    }
    ARGB left = 0, right = 0;
    drawn.GetPixel(1, 2, left);
    drawn.GetPixel(6, 2, right);
    EXPECT_TRUE(NearArgb(left, kRed, 8)) << HexArgb(left);
    EXPECT_TRUE(NearArgb(right, kBlue, 8)) << HexArgb(right);
    // A zero width gives back an object with no native image and InvalidParameter, not a null
    // pointer. The caller still owns it and deletes it.
    std::unique_ptr<TGPImage> none(b.GetThumbnailImage(0, 4));
    EXPECT_EQ(none->Native(), nullptr);
    EXPECT_EQ(none->LastResult(), InvalidParameter);
}

// BMP, JPEG and PNG encode and decode back to 16 pixels wide with their halves intact. The wide
// tolerance of 24 covers the JPEG loss. GIF and TIFF return UnknownImageFormat and write nothing
// into the stream.
TEST(GdipImage, SaveGoesThroughTheEncodersThisPlatformHas) {
    // Whole 8 x 8 blocks of one colour each, so the lossy encoder keeps them.
    TGPBitmap b(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) b.SetPixel(x, y, x < 8 ? kRed : kBlue);
    struct Case {
        const char* what;
        const GpGuid* encoder;
        Status want;
        std::vector<uint8_t> magic;
        TGPImageFormat format;
    } cases[] = {
        {"BMP", &EncoderClsidBMP, Ok, {'B', 'M'}, ifBMP},
        {"JPEG", &EncoderClsidJPEG, Ok, {0xFF, 0xD8}, ifJPEG},
        {"PNG", &EncoderClsidPNG, Ok, {0x89, 'P', 'N', 'G'}, ifPNG},
        {"GIF has no encoder here", &EncoderClsidGIF, UnknownImageFormat, {}, ifUndefined},
        {"TIFF has no encoder here", &EncoderClsidTIFF, UnknownImageFormat, {}, ifUndefined},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> stream;
        EXPECT_EQ(b.Save(stream, *c.encoder), c.want) << c.what;
        if (c.want != Ok) {
            EXPECT_TRUE(stream.empty()) << c.what;
            continue;
        }
        ASSERT_GE(stream.size(), c.magic.size()) << c.what;
        // The first bytes must be the format's signature, checked only up to the length of that
        // signature.
        EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), stream.begin())) << c.what;
        // The file reads back as the same picture.
        TGPBitmap back(stream);
        ASSERT_EQ(back.LastResult(), Ok) << c.what;
        EXPECT_EQ(back.GetFormat(), c.format) << c.what;
        EXPECT_EQ(back.Width(), 16u);
        ARGB left = 0, right = 0;
        back.GetPixel(3, 4, left);
        back.GetPixel(12, 4, right);
        EXPECT_TRUE(NearArgb(left, kRed, 24)) << c.what << " " << HexArgb(left);
        EXPECT_TRUE(NearArgb(right, kBlue, 24)) << c.what << " " << HexArgb(right);
    }

    std::vector<ImageCodecInfo> encoders;
    ASSERT_EQ(GdipGetImageEncoders(&encoders), Ok);
    // There are exactly three encoders, with JPEG second, which matches the three formats that
    // saved successfully above.
    ASSERT_EQ(encoders.size(), 3u);
    EXPECT_EQ(encoders[1].MimeType, "image/jpeg");

    // Quality steers the JPEG encoder; a value beyond 100 is refused.
    auto jpegOf = [&](uint32_t quality) {
        EncoderParameter p{EncoderQuality, 1, EncoderParameterValueTypeLong, &quality};
        EncoderParameters params{1, &p};
        std::vector<uint8_t> out;
        const Status s = b.Save(out, EncoderClsidJPEG, &params);
        return std::make_pair(s, out.size());
    };
    // A quality above 100 is refused. A quality of 5 gives fewer bytes than 100 for the same
    // picture.
    EXPECT_EQ(jpegOf(101).first, InvalidParameter);
    EXPECT_LT(jpegOf(5).second, jpegOf(100).second);

    // Several frames in one file: no encoder here keeps them.
    uint32_t multi = EncoderValueMultiFrame;
    EncoderParameter flag{EncoderSaveFlag, 1, EncoderParameterValueTypeLong, &multi};
    EncoderParameters params{1, &flag};
    std::vector<uint8_t> out;
    // The multi-frame save flag is refused as NotImplemented by Save and by both SaveAdd forms.
    // Only a null frame fails earlier, with InvalidParameter.
    EXPECT_EQ(b.Save(out, EncoderClsidPNG, &params), NotImplemented);
    EXPECT_EQ(b.SaveAdd(&params), NotImplemented);
    TGPBitmap frame(2, 2);
    EXPECT_EQ(b.SaveAdd(&frame, &params), NotImplemented);
    EXPECT_EQ(b.SaveAdd(nullptr, &params), InvalidParameter);
}

TEST(GdipImage, SaveToAFileWritesItWholeOrSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("pic.png").toStdString();
    TGPBitmap b(4, 4);
    ASSERT_EQ(b.Save(path, EncoderClsidPNG), Ok);
    auto bytes = ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    QImage back;
    ASSERT_TRUE(back.loadFromData(bytes->data(), int(bytes->size()), "PNG"));
    EXPECT_EQ(back.size(), QSize(4, 4));
    // A directory that does not exist is reported as Win32Error. A format with no encoder fails as
    // UnknownImageFormat before any file is created.
    EXPECT_EQ(b.Save(dir.filePath("missing/pic.png").toStdString(), EncoderClsidPNG), Win32Error);
    EXPECT_EQ(b.Save(dir.filePath("pic.tif").toStdString(), EncoderClsidTIFF), UnknownImageFormat);
    EXPECT_FALSE(FileExists(dir.filePath("pic.tif").toStdString()));
}

// The pixel is composited over the background. Half white over black is 0x80 / 255 of 255, which
// is about 128 = 0x80 per colour channel, with alpha 0xFF. A background with zero alpha leaves the
// pixel's own alpha and colour as they were.
TEST(GdipImage, PlatformBitmapLaysThePictureOverTheBackground) {
    struct Case {
        ARGB pixel, background, want;
    } cases[] = {
        {kRed, kGreen, kRed},                 // opaque: the picture
        {0x00000000, kGreen, kGreen},         // transparent: the background
        {0x80FFFFFF, kBlack, 0xFF808080},     // half white over black
        {0x80FFFFFF, 0x00000000, 0x80FFFFFF}  // no background: the alpha stays
    };
    for (const auto& c : cases) {
        TGPBitmap b(1, 1);
        b.SetPixel(0, 0, c.pixel);
        TBitmap* hbm = nullptr;
        ASSERT_EQ(b.GetHBITMAP(c.background, hbm), Ok);
        // On success the caller receives a new TBitmap and owns it, so it is handed to a
        // unique_ptr straight away.
        std::unique_ptr<TBitmap> own(hbm);
        ASSERT_NE(own, nullptr);
        ASSERT_EQ(own->Width(), 1);
        const QRgb p = own->Image().pixel(0, 0);
        const ARGB got = ComposeARGB(qAlpha(p), qRed(p), qGreen(p), qBlue(p));
        EXPECT_TRUE(NearArgb(got, c.want, 2)) << HexArgb(got) << " want " << HexArgb(c.want);
    }
    // The pointer starts as a non-null value. The test can then see that a failing call writes
    // nullptr into it.
    TBitmap* none = reinterpret_cast<TBitmap*>(1);
    TGPBitmap empty(std::span<const uint8_t>{});
    EXPECT_EQ(empty.GetHBITMAP(kBlack, none), InvalidParameter);
    EXPECT_EQ(none, nullptr);
}

// Sets only the diagonal, including the fifth, so the matrix maps every colour to itself. A
// default ColorMatrix is taken to be all zeros.
ColorMatrix Identity() {
    ColorMatrix m;
    for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
    return m;
}

using ImageAttributes = GdipTest;

// Each case draws the same four source pixels through one attribute set onto black. Worked checks:
// gamma 2 squares each channel's fraction, so 0x80 gives 128² / 255 ≈ 64 = 0x40 and 0x64 gives
// 100² / 255 ≈ 39 = 0x27. Threshold 0.5 sends each channel to 0 or 255, so olive becomes green.
// The colour key 0x00..0x80 hides grey, which lets the black through. The ink cases draw 255 minus
// the ink, with black ink taken as 1 - max(r, g, b), so olive's black ink is 55 and it draws as
// 0xC8.
TEST_F(ImageAttributes, EachAdjustmentChangesWhatIsDrawn) {
    const ARGB grey = 0xFF808080, olive = 0xFF64C832, cyan = 0xFF00FFFF;
    const std::vector<ARGB> source = {kRed, grey, olive, cyan};
    ColorMatrix swapRedBlue = Identity();
    // Zeroing the diagonal entries for red and blue and setting the cross entries makes red feed
    // blue and blue feed red. Olive 0x64C832 becomes 0x32C864.
    swapRedBlue.m[0][0] = swapRedBlue.m[2][2] = 0;
    swapRedBlue.m[0][2] = swapRedBlue.m[2][0] = 1;
    ColorMatrix none;  // everything to 0, alpha too
    none.m[3][3] = 1;
    const ColorMap redToGreen{kRed, kGreen};
    struct Case {
        const char* what;
        std::function<void(TGPImageAttributes&)> set;
        std::vector<ARGB> want;
    } cases[] = {
        {"nothing set", [](TGPImageAttributes&) {}, {kRed, grey, olive, cyan}},
        {"colour matrix",
         [&](TGPImageAttributes& a) { a.SetColorMatrix(swapRedBlue); },
         {kBlue, grey, 0xFF32C864, 0xFFFFFF00}},
        {"matrix skipping greys",
         [&](TGPImageAttributes& a) { a.SetColorMatrix(none, ColorMatrixFlagsSkipGrays); },
         {kBlack, grey, kBlack, kBlack}},
        {"greys through their own matrix",
         [&](TGPImageAttributes& a) {
             // With the alternate-grey flag, greys go through the second matrix ("none", so black)
             // and every other colour goes through the first.
             a.SetColorMatrices(swapRedBlue, none, ColorMatrixFlagsAltGray);
         },
         {kBlue, kBlack, 0xFF32C864, 0xFFFFFF00}},
        {"threshold",
         [](TGPImageAttributes& a) { a.SetThreshold(0.5f); },
         {kRed, kWhite, kGreen, cyan}},
        {"gamma 2",
         [](TGPImageAttributes& a) { a.SetGamma(2.0f); },
         {kRed, 0xFF404040, 0xFF279D0A, cyan}},
        {"remap table",
         [&](TGPImageAttributes& a) { a.SetRemapTable(1, &redToGreen); },
         {kGreen, grey, olive, cyan}},
        {"colour key",
         [](TGPImageAttributes& a) { a.SetColorKey(0xFF000000, 0xFF808080); },
         {kRed, kBlack, olive, cyan}},
        {"cyan ink as grey",
         [](TGPImageAttributes& a) { a.SetOutputChannel(ColorChannelFlagsC); },
         {kWhite, kWhite, 0xFF7F7F7F, kBlack}},
        {"black ink as grey",
         [](TGPImageAttributes& a) { a.SetOutputChannel(ColorChannelFlagsK); },
         {kWhite, grey, 0xFFC8C8C8, kWhite}},
        {"no-op switches the kind off",
         [&](TGPImageAttributes& a) {
             a.SetColorMatrix(swapRedBlue);
             a.SetNoOp();
         },
         {kRed, grey, olive, cyan}},
        {"no-op cleared again",
         [&](TGPImageAttributes& a) {
             a.SetColorMatrix(swapRedBlue);
             a.SetNoOp();
             a.ClearNoOp();
         },
         {kBlue, grey, 0xFF32C864, 0xFFFFFF00}},
        {"brushes' matrix leaves images alone",
         [&](TGPImageAttributes& a) { a.SetColorMatrix(swapRedBlue, {}, ColorAdjustTypeBrush); },
         {kRed, grey, olive, cyan}},
        {"the bitmap kind replaces the default kind",
         [&](TGPImageAttributes& a) {
             a.SetColorMatrix(swapRedBlue);
             // Once the bitmap kind has any setting, it replaces all of the default kind's
             // settings. The swap matrix is then ignored and only the remap applies.
             a.SetRemapTable(1, &redToGreen, ColorAdjustTypeBitmap);
         },
         {kGreen, grey, olive, cyan}},
        {"reset clears one kind",
         [&](TGPImageAttributes& a) {
             a.SetColorMatrix(swapRedBlue);
             a.Reset();
         },
         {kRed, grey, olive, cyan}},
        {"identity clears the matrix",
         [&](TGPImageAttributes& a) {
             a.SetColorMatrix(swapRedBlue);
             a.SetToIdentity();
         },
         {kRed, grey, olive, cyan}},
        {"cleared matrix and gamma",
         [&](TGPImageAttributes& a) {
             a.SetColorMatrix(swapRedBlue);
             a.SetGamma(2.0f);
             a.ClearColorMatrix();
             a.ClearGamma();
         },
         {kRed, grey, olive, cyan}},
    };
    for (const auto& c : cases) {
        Make(4, 1, kBlack);
        TGPBitmap src(4, 1);
        for (int i = 0; i < 4; ++i) src.SetPixel(i, 0, source[size_t(i)]);
        TGPImageAttributes attributes;
        c.set(attributes);
        EXPECT_EQ(attributes.GetLastStatus(), Ok) << c.what;
        ASSERT_EQ(g->DrawImage(&src, TGPRectF{0, 0, 4, 1}, 0, 0, 4, 1, UnitPixel, &attributes), Ok)
            << c.what;
        for (int i = 0; i < 4; ++i)
            EXPECT_ARGB_NEAR(At(i, 0), c.want[size_t(i)], 2) << c.what << ", pixel " << i;
    }
}

// The gamma and threshold setters enforce ranges, with 0, 6 and 1.5 all refused. An empty remap
// table and the last-flag channel are refused too, and colour profiles are NotImplemented. Every
// call that is accepted either clears something or sets a wrap mode, so the grey pixel drawn
// afterwards must come out unchanged.
TEST_F(ImageAttributes, OutOfRangeValuesAndAbsentServicesAreRefused) {
    TGPImageAttributes a;
    struct Case {
        const char* what;
        std::function<Status()> call;
        Status want;
    } cases[] = {
        {"gamma 0", [&] { return a.SetGamma(0); }, InvalidParameter},
        {"gamma 6", [&] { return a.SetGamma(6); }, InvalidParameter},
        {"threshold above 1", [&] { return a.SetThreshold(1.5f); }, InvalidParameter},
        {"no remap entries", [&] { return a.SetRemapTable(0, nullptr); }, InvalidParameter},
        {"no channel", [&] { return a.SetOutputChannel(ColorChannelFlagsLast); }, InvalidParameter},
        {"colour profile", [&] { return a.SetOutputChannelColorProfile("sRGB.icc"); },
         NotImplemented},
        {"clearing a profile", [&] { return a.ClearOutputChannelColorProfile(); }, Ok},
        {"bad kind", [&] { return a.SetGamma(1, ColorAdjustType(9)); }, InvalidParameter},
        {"wrap mode", [&] { return a.SetWrapMode(WrapModeTileFlipX, kRed, true); }, Ok},
        {"brush remap cleared", [&] { return a.ClearBrushRemapTable(); }, Ok},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.want) << c.what;
    // A refused value leaves the drawing alone.
    Make(1, 1, kBlack);
    TGPBitmap src(1, 1);
    src.SetPixel(0, 0, 0xFF808080);
    g->DrawImage(&src, TGPRectF{0, 0, 1, 1}, 0, 0, 1, 1, UnitPixel, &a);
    EXPECT_EQ(At(0, 0), 0xFF808080u);
}

TEST_F(ImageAttributes, AdjustedPaletteAndTexturesTakeTheSameAdjustments) {
    TGPImageAttributes a;
    const ColorMap redToBlue{kRed, kBlue};
    a.SetRemapTable(1, &redToBlue);
    // A key range of white to white hides only pure white.
    a.SetColorKey(kWhite, kWhite);
    ColorPalette palette;
    palette.Entries = {kRed, kGreen, kWhite};
    // The palette is adjusted in place, with each entry going through the same remap and key as a
    // drawn pixel. Red becomes blue, and white keeps its colour but gets alpha 0.
    ASSERT_EQ(a.GetAdjustedPalette(&palette, ColorAdjustTypeBitmap), Ok);
    EXPECT_EQ(palette.Entries, (std::vector<ARGB>{kBlue, kGreen, 0x00FFFFFF}));

    // A texture made with attributes is laid in its adjusted colours.
    Make(4, 4, kBlack);
    TGPBitmap src(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) src.SetPixel(x, y, x == y ? kRed : kWhite);
    // The brush uses the attributes, so the 2 x 2 tile has red on its diagonal turned blue and its
    // white keyed out. Tiled over 4 x 4, (3, 3) repeats the tile's (1, 1) and is blue, while (1,
    // 0) shows the black background.
    TGPTextureBrush brush(&src, TGPRectF{0, 0, 2, 2}, &a);
    ASSERT_EQ(brush.LastResult(), Ok);
    g->FillRectangle(&brush, 0, 0, 4, 4);
    EXPECT_EQ(At(0, 0), kBlue);
    EXPECT_EQ(At(1, 0), kBlack) << "keyed white lets the background through";
    EXPECT_EQ(At(3, 3), kBlue);
}

}  // namespace
