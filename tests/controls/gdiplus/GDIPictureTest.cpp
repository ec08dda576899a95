/*
 * Tests the image-header size readers and the two picture classes built on them. The first group
 * of helpers writes minimal PNG, JPEG, BMP, TIFF and GIF headers carrying a chosen width and
 * height. Table-driven tests feed these headers, whole or truncated, to each reader and to the
 * extension-based dispatcher, and expect either the size or zero by zero. The PictureTest fixture
 * paints small bitmaps through a canvas and saves them as bytes. Those bytes go into TGDIPPicture
 * and TAdvGDIPPicture to compare how each one reports sizes, draws, assigns, clears, loads and
 * tiles. GDI+ pixel checks draw into the fixture bitmap made by Make and read it back with At.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "GdipFixture.h"
#include "controls/gdiplus/GDIPicture.h"
#include "platform/core/Files.h"
#include "platform/ui/Canvas.h"

namespace {

// ---- Tiny image files the tests write ----

std::vector<uint8_t> PngHeader(uint32_t w, uint32_t h) {
    // The eight-byte PNG signature, then the first chunk's four-byte length and its IHDR type.
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // Width, then height, each written big-endian in four bytes, so 70000 becomes 00 01 11 70.
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

// Builds SOI, an APP0 segment, some filler and a SOF0 frame. The reader has to step over each
// segment by its length, skip the padding and the standalone marker, and only then find the size.
std::vector<uint8_t> JpegHeader(uint16_t w, uint16_t h) {
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
    // The segment length 0x0010 counts its own two bytes, so 16 - 2 = 14 body bytes follow.
    b.insert(b.end(), 14, 0);                     // the APP0 segment's body
    b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xD0});  // fill bytes and a marker without length
    // In the frame segment the height comes before the width, each big-endian. A reader that
    // swapped them would fail the 640 x 480 case.
    b.insert(b.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8),
                       uint8_t(w), 3});
    return b;
}

// After the 'BM' tag, six little-endian 32-bit fields put the width at byte 18 and the height at
// byte 22 (2 + 4 * 4 = 18).
std::vector<uint8_t> BmpHeader(int32_t w, int32_t h) {
    std::vector<uint8_t> b = {'B', 'M'};
    auto le32 = [&](int32_t v) {
        for (int s = 0; s < 32; s += 8) b.push_back(uint8_t(uint32_t(v) >> s));
    };
    // Passing a negative h stores its two's-complement bytes, which the top-down case relies on.
    for (int32_t v : {70, 0, 54, 40, w, h}) le32(v);
    b.insert(b.end(), 16, 0);
    return b;
}

// One directory with width (tag 256) and height (tag 257), in either byte order.
std::vector<uint8_t> TiffHeader(bool little, uint16_t w, uint32_t h) {
    // The header is 8 bytes and points at a directory at offset 8. The directory holds three
    // 12-byte entries of tag, type, count and value, all in the chosen byte order.
    std::vector<uint8_t> b;
    auto u16 = [&](uint16_t v) {
        if (little) {
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(v >> 8));
        } else {
            b.push_back(uint8_t(v >> 8));
            b.push_back(uint8_t(v));
        }
    };
    auto u32 = [&](uint32_t v) {
        if (little) {
            u16(uint16_t(v));
            u16(uint16_t(v >> 16));
        } else {
            u16(uint16_t(v >> 16));
            u16(uint16_t(v));
        }
    };
    b.push_back(little ? 'I' : 'M');
    b.push_back(little ? 'I' : 'M');
    u16(42);
    u32(8);
    u16(3);
    u16(254), u16(4), u32(1), u32(0);          // a tag the reader passes over
    // A SHORT value sits left-justified in the four-byte value field. The reader must take the
    // first two bytes in file order, whatever the byte order.
    u16(256), u16(3), u32(1), u16(w), u16(0);  // SHORT: the value's first two bytes
    u16(257), u16(4), u32(1), u32(h);          // LONG
    return b;
}

std::vector<uint8_t> GifHeader(uint16_t w, uint16_t h) {
    // The packed byte 0x81 sets the global-table flag with size field 1, giving 2^(1+1) = 4
    // colours, which is 12 bytes.
    std::vector<uint8_t> b = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x81, 0, 0};
    b.insert(b.end(), 12, 0x2C);  // a 4-colour global table full of separator-looking bytes
    // The image descriptor: separator, left and top as zero, then width and height little-endian.
    b.insert(b.end(),
             {0x2C, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 0, 0});
    return b;
}

// Every reader is given its own format's bytes. The width and height start at 1 so that a success
// has to overwrite them. The "png wide" case shows a width above 16 bits is cut to its low half:
// 70000 - 65536 = 4464. "bmp top-down" shows that -29 comes back as 65536 - 29.
TEST(ImageHeaders, EachReaderFindsTheSizeOfItsFixture) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool (*reader)(std::span<const uint8_t>, uint16_t&, uint16_t&);
        uint16_t w, h;
    } cases[] = {
        {"png", PngHeader(16, 29), ReadPNGSize, 16, 29},
        {"png wide", PngHeader(70000, 10), ReadPNGSize, 4464, 10},
        {"jpeg", JpegHeader(640, 480), ReadJPEGSize, 640, 480},
        {"bmp", BmpHeader(16, 29), ReadBMPSize, 16, 29},
        {"bmp top-down", BmpHeader(16, -29), ReadBMPSize, 16, 65536 - 29},
        {"tiff II", TiffHeader(true, 300, 200), ReadTIFFSize, 300, 200},
        {"tiff MM", TiffHeader(false, 300, 200), ReadTIFFSize, 300, 200},
        {"gif", GifHeader(33, 44), ReadGIFSize, 33, 44},
    };
    for (const auto& c : cases) {
        uint16_t w = 1, h = 1;
        EXPECT_TRUE(c.reader(c.bytes, w, h)) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
}

// Every case has to return false and reset both outputs from 7 to 0. Worked cuts: a JPEG cut at 12
// stops inside APP0's body (bytes 6..19), and one cut at 29 stops just before the frame's height
// at byte 29. A TIFF cut at 20 ends inside the first 12-byte entry, which starts at 10. A GIF
// packed byte of 0x87 asks for 256 colours (768 bytes), and a GIF cut at 30 drops the descriptor's
// width at bytes 30..31.
TEST(ImageHeaders, ShortOrForeignBytesGiveZeroByZero) {
    auto truncated = [](std::vector<uint8_t> b, size_t n) {
        b.resize(n);
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool (*reader)(std::span<const uint8_t>, uint16_t&, uint16_t&);
    } cases[] = {
        {"png short", truncated(PngHeader(5, 5), 20), ReadPNGSize},
        {"png foreign", BmpHeader(5, 5), ReadPNGSize},
        {"jpeg cut in a segment", truncated(JpegHeader(5, 5), 12), ReadJPEGSize},
        {"jpeg cut in the frame", truncated(JpegHeader(5, 5), 29), ReadJPEGSize},
        {"jpeg length below two", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF}, ReadJPEGSize},
        {"bmp short", {'B', 'M', 1, 2}, ReadBMPSize},
        {"tiff directory beyond the end", {'I', 'I', 42, 0, 0xFF, 0xFF, 0, 0}, ReadTIFFSize},
        {"tiff entries cut", truncated(TiffHeader(true, 3, 3), 20), ReadTIFFSize},
        {"gif table beyond the end",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x87, 0, 0},
         ReadGIFSize},
        {"gif descriptor cut", truncated(GifHeader(3, 3), 30), ReadGIFSize},
        {"empty", {}, ReadGIFSize},
    };
    for (const auto& c : cases) {
        uint16_t w = 7, h = 7;
        EXPECT_FALSE(c.reader(c.bytes, w, h)) << c.name;
        EXPECT_EQ(w, 0) << c.name;
        EXPECT_EQ(h, 0) << c.name;
    }
}

// Only the width is checked. Upper- and mixed-case extensions still pick the right reader.
// "x.y.JPEG" shows that only the last dot counts. An unknown extension, or none at all, leaves the
// width at 0 even when the bytes are a valid PNG, so the contents are never sniffed.
TEST(ImageHeaders, ExtensionPicksTheReaderInAnyCase) {
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        uint16_t w;
    } cases[] = {
        {"a.TIF", TiffHeader(true, 12, 5), 12}, {"a.tiff", TiffHeader(false, 13, 5), 13},
        {"a.Jpg", JpegHeader(14, 5), 14},       {"x.y.JPEG", JpegHeader(15, 5), 15},
        {"a.png", PngHeader(16, 5), 16},        {"a.bmp", BmpHeader(17, 5), 17},
        {"a.gif", GifHeader(18, 5), 18},        {"a.ico", PngHeader(19, 5), 0},
        {"noextension", PngHeader(20, 5), 0},
    };
    for (const auto& c : cases) {
        uint16_t w = 1, h = 1;
        ReadImageSizeByExtension(c.file, c.bytes, w, h);
        EXPECT_EQ(w, c.w) << c.file;
    }
}

// ---- Pictures ----

class PictureTest : public GdipTest {
  protected:
    // A 16 x 29 24-bit bitmap: green with a red 4 x 4 square at (4, 4); the bottom-left pixel
    // (the automatic key) is green.
    static std::vector<uint8_t> ThumbBmp() {
        // A 24-bit bitmap saved from a canvas, so the bytes are whatever TBitmap::SaveToBytes
        // writes.
        TBitmap b(16, 29);
        TCanvas* c = b.Canvas();
        c->Brush()->SetColor(clLime);
        c->FillRect({0, 0, 16, 29});
        c->Brush()->SetColor(clRed);
        c->FillRect({4, 4, 8, 8});
        return b.SaveToBytes();
    }
    // A 4 x 4 picture: white with one red pixel at (1, 1).
    static std::vector<uint8_t> WhiteBmp() {
        TBitmap b(4, 4);
        b.Canvas()->Brush()->SetColor(clWhite);
        b.Canvas()->FillRect({0, 0, 4, 4});
        b.Canvas()->SetPixels(1, 1, clRed);
        return b.SaveToBytes();
    }
};

// The two classes differ in when they measure. TGDIPPicture keeps Width at 0 until GetImageSizes
// is called, while TAdvGDIPPicture already knows 16 x 29 right after ReadData. Unreadable bytes
// still make GetImageSizes return true, just with a zero width. Only a picture with no data at all
// returns false.
TEST_F(PictureTest, ReadDataLeavesSizesUntilAsked) {
    TGDIPPicture p;
    p.ReadData(ThumbBmp());
    EXPECT_FALSE(p.Empty());
    EXPECT_EQ(p.Width(), 0);
    EXPECT_TRUE(p.GetImageSizes());
    EXPECT_EQ(p.Width(), 16);
    EXPECT_EQ(p.Height(), 29);
    TAdvGDIPPicture a;
    a.ReadData(ThumbBmp());
    EXPECT_EQ(a.Width(), 16);
    EXPECT_EQ(a.Height(), 29);
    TGDIPPicture bad;
    bad.ReadData(std::vector<uint8_t>{'n', 'o', 'p', 'e'});
    EXPECT_TRUE(bad.GetImageSizes());
    EXPECT_EQ(bad.Width(), 0);
    TGDIPPicture empty;
    EXPECT_FALSE(empty.GetImageSizes());
}

TEST_F(PictureTest, CanvasDrawStretchesOrPlacesWithTheCornerKeyed) {
    TBitmap target(40, 64);
    TCanvas* c = target.Canvas();
    c->Brush()->SetColor(clBlue);
    c->FillRect({0, 0, 40, 64});
    TGDIPPicture p;
    p.ReadData(ThumbBmp());
    // The target rectangle is exactly twice 16 x 29. The red square at 4..7 therefore lands on
    // 8..15, which covers (10, 10).
    p.Draw(c, {0, 0, 32, 58});
    EXPECT_EQ(c->Pixels(10, 10), clRed);  // the red square, stretched to 8..15
    EXPECT_EQ(c->Pixels(2, 2), clBlue);   // the keyed green lets the blue through
    TAdvGDIPPicture a;
    a.ReadData(ThumbBmp());
    c->FillRect({0, 0, 40, 64});
    // TAdvGDIPPicture ignores the rectangle's size and draws at 16 x 29. (10, 10) then falls on
    // the keyed green, so the blue shows through.
    a.Draw(c, {0, 0, 32, 58});
    EXPECT_EQ(c->Pixels(5, 5), clRed);
    EXPECT_EQ(c->Pixels(10, 10), clBlue);  // not stretched
}

TEST_F(PictureTest, GdipDrawKeysFixedWhiteOnlyAndAutoTheCorner) {
    // The graphics come from GdipTest::Make on an 8 x 8 blue background, so any keyed or undrawn
    // pixel reads back as blue.
    Make(8, 8, 0xFF0000FF);
    TAdvGDIPPicture a;
    a.ReadData(WhiteBmp());
    a.SetTransparent(true);
    a.SetTransparentMode(tmFixed);
    a.SetTransparentColor(clWhite);
    // With the TRect overload and fixed keying, only the white becomes transparent. The picture is
    // drawn at its own 4 x 4 size, so (0, 0) is keyed and (5, 5) is never touched.
    a.GDIPDraw(g.get(), TRect{0, 0, 8, 8});
    EXPECT_EQ(At(1, 1), 0xFFFF0000u);
    EXPECT_EQ(At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(At(5, 5), 0xFF0000FFu);  // natural size: nothing beyond 4 x 4
    EXPECT_EQ(a.PixelDepth(), 24);
    EXPECT_FALSE(a.HasAlpha());
    // Not transparent: drawn stretched into the rectangle, white included.
    a.SetTransparent(false);
    // The TGPRectF overload stretches the picture. (7, 7) therefore gets the white that the
    // transparency step would otherwise have removed.
    a.GDIPDraw(g.get(), TGPRectF{0, 0, 8, 8});
    EXPECT_EQ(At(7, 7), 0xFFFFFFFFu);
}

// TGDIPPicture does not take a JPEG graphic. It ends up Empty, yet its Data still holds the
// earlier bitmap bytes. TAdvGDIPPicture does take it, reports the 3 x 3 size, and fires OnChange
// exactly once.
TEST_F(PictureTest, AssignTakesWhatEachKindTakes) {
    TJPEGImage jpeg;
    TBitmap src(3, 3);
    jpeg.Assign(src);
    TGDIPPicture p;
    p.ReadData(ThumbBmp());
    p.AssignGraphic(&jpeg);
    EXPECT_TRUE(p.Empty());
    EXPECT_EQ(p.Data(), ThumbBmp());  // old bytes kept
    TAdvGDIPPicture a;
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    a.AssignGraphic(&jpeg);
    EXPECT_FALSE(a.Empty());
    EXPECT_EQ(a.Width(), 3);
    EXPECT_EQ(changes, 1);
    TGDIPPicture copy;
    copy.Assign(p);
    // The copy is only as empty as the source's bytes are, whatever the source's own Empty
    // reports.
    EXPECT_TRUE(copy.Empty() == p.Data().empty());
    std::vector<std::string> events;
    a.OnChange = [&](TObject*) { events.push_back("change"); };
    a.OnClear = [&](TObject*) { events.push_back("clear"); };
    // Clear drops the bytes and fires OnChange before OnClear. The order is part of the contract.
    a.Clear();
    EXPECT_TRUE(a.Empty());
    EXPECT_TRUE(a.Data().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"change", "clear"}));
}

// A zero-length stream leaves TAdvGDIPPicture empty, but TGDIPPicture reports itself as not empty.
TEST_F(PictureTest, ZeroLengthStreamsAndUrls) {
    TAdvGDIPPicture a;
    a.LoadFromBytes({});
    EXPECT_TRUE(a.Empty());
    TGDIPPicture p;
    p.LoadFromBytes({});
    EXPECT_FALSE(p.Empty());
    const std::string path =
        (std::filesystem::temp_directory_path() / "gdipicture_test_thumb.bmp").string();
    ASSERT_TRUE(WriteAllBytes(path, ThumbBmp()));
    TAdvGDIPPicture f;
    EXPECT_TRUE(f.LoadFromURL("file://" + path));
    EXPECT_FALSE(f.Empty());
    EXPECT_EQ(f.Width(), 16);  // from the header the extension names
    TAdvGDIPPicture other;
    EXPECT_FALSE(other.LoadFromURL("http://127.0.0.1/x.bmp"));
    EXPECT_FALSE(other.LoadFromURL("RES://"));
    EXPECT_TRUE(other.Empty());
    EXPECT_FALSE(other.LoadFromFile(path + ".missing"));
    EXPECT_TRUE(other.Empty());
    // Removes the temporary file so repeated runs start clean.
    std::remove(path.c_str());
}

// FillRect uses the picture as a texture. The 4 x 4 tile repeats every 4 pixels, so the red at (1,
// 1) shows up again at (5, 5) = (1 + 4, 1 + 4), while (2, 2) stays white.
TEST_F(PictureTest, TextureFillTilesThePicture) {
    Make(8, 8);
    TAdvGDIPPicture a;
    a.ReadData(WhiteBmp());
    a.FillRect(g.get(), TGPRectF{0, 0, 8, 8});
    EXPECT_EQ(At(1, 1), 0xFFFF0000u);
    EXPECT_EQ(At(5, 5), 0xFFFF0000u);
    EXPECT_EQ(At(2, 2), 0xFFFFFFFFu);
}

}  // namespace
