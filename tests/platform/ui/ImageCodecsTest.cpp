/*
 * Tests the PNG, JPEG and BMP codecs against inputs the test builds itself. A small PNG writer
 * here filters rows, interlaces, deflates and checksums chunks. It produces files for every legal
 * colour type and bit depth, and the expected pixel for each one comes from the same sample
 * pattern. Round trips through the encoders check that PNG and BMP come back exact and that JPEG
 * stays within tolerance. Truncated and hand-damaged files must be refused with an error whose
 * text names the fault. Hand-built BMPs cover palette, 16-bit, top-down and RLE layouts.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <QImage>
#include <cstring>
#include <functional>

#include "platform/ui/ImageCodecs.h"

namespace {

// ---- A small PNG writer of the test's own, independent of the codec under test ----------

void Be32(std::vector<uint8_t>& v, uint32_t x) {
    // Writes big-endian, most significant byte first, as PNG lengths, sizes and CRCs require.
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

void Chunk(std::vector<uint8_t>& out, const std::string& type, const std::vector<uint8_t>& data) {
    Be32(out, uint32_t(data.size()));
    // The CRC covers the type and the data but not the length, so it starts after the length: 4 +
    // size bytes.
    size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    Be32(out, uint32_t(crc32(0, out.data() + start, uInt(data.size() + 4))));
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
    // compressBound gives the worst-case output size; compress2 then shrinks n to the real length
    // before the resize.
    uLongf n = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(n);
    compress2(out.data(), &n, raw.data(), uLong(raw.size()), 6);
    out.resize(n);
    return out;
}

struct PngSpec {
    // 13×11 is not a multiple of 8, so packed rows end in partial bytes and several interlace
    // passes have uneven sizes.
    uint32_t w = 13, h = 11;
    int depth = 8, colorType = 2;
    bool interlace = false;
    std::vector<uint8_t> plte, trns;
    bool skipPlte = false;
};

// Colour type 2 has three samples, 4 has two, 6 has four, and the grey and palette types 0 and 3
// have one.
int Channels(int ct) { return ct == 2 ? 3 : ct == 4 ? 2 : ct == 6 ? 4 : 1; }

// Sample value of channel ch at (x, y): a fixed pattern covering the whole range.
uint32_t SampleAt(const PngSpec& s, uint32_t x, uint32_t y, int ch) {
    // For palette images the sample is an index, so it is capped at the last entry: depth 8 with
    // 200 entries gives max 199.
    uint32_t max = s.depth == 16 ? 0xFFFF : (1u << s.depth) - 1;
    if (s.colorType == 3) max = std::min<uint32_t>(max, uint32_t(s.plte.size() / 3) - 1);
    // Mixes position and channel, and the modulo keeps every value within 0..max.
    return (x * 7919u + y * 104729u + uint32_t(ch) * 31337u + x * y * 13u) % (max + 1);
}

int Paeth(int a, int b, int c) {
    // Picks the neighbour nearest to a + b - c, preferring a, then b, on ties: a=10, b=20, c=15
    // gives p=15 and distances 5, 5, 0, so c.
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : pb <= pc ? b : c;
}

// Raw filtered scan lines of one pass, each row with filter type (row % 5).
void AppendPass(const PngSpec& s, uint32_t x0, uint32_t y0, uint32_t dx, uint32_t dy,
                std::vector<uint8_t>& raw) {
    // Counts columns x0, x0+dx, … below w: w=13, x0=4, dx=8 gives (13-4+7)/8 = 2, columns 4 and
    // 12.
    uint32_t pw = s.w > x0 ? (s.w - x0 + dx - 1) / dx : 0;
    uint32_t ph = s.h > y0 ? (s.h - y0 + dy - 1) / dy : 0;
    // An empty pass adds no rows and no filter bytes, which matters for the one-pixel images.
    if (!pw || !ph) return;
    int ch = Channels(s.colorType);
    size_t bits = size_t(pw) * ch * s.depth;
    // Rounds packed bits up to whole bytes: 13 one-bit samples take 2 bytes.
    size_t rowBytes = (bits + 7) / 8;
    // The filter's left neighbour is one whole pixel back, and at least one byte back for sub-byte
    // depths: 16-bit RGB gives 6.
    size_t bpp = std::max<size_t>(1, size_t(ch * s.depth) / 8);
    // The row above the first row counts as all zeros.
    std::vector<uint8_t> prev(rowBytes, 0);
    for (uint32_t r = 0; r < ph; ++r) {
        // Starts zeroed, so sub-byte samples can be ORed in.
        std::vector<uint8_t> cur(rowBytes, 0);
        size_t bit = 0;
        for (uint32_t c = 0; c < pw; ++c)
            for (int k = 0; k < ch; ++k) {
                uint32_t v = SampleAt(s, x0 + c * dx, y0 + r * dy, k);
                if (s.depth == 16) {
                    cur[bit / 8] = uint8_t(v >> 8);
                    cur[bit / 8 + 1] = uint8_t(v);
                } else {
                    // Packs samples from the high bits down: depth 2 at bit offset 2 shifts left
                    // by 8-2-2 = 4.
                    cur[bit / 8] |= uint8_t(v << (8 - s.depth - bit % 8));
                }
                bit += s.depth;
            }
        // Cycles through filter types 0 to 4, so each one is used within five rows.
        int type = int(r % 5);
        raw.push_back(uint8_t(type));
        for (size_t i = 0; i < rowBytes; ++i) {
            // Bytes in the first pixel have no left or upper-left neighbour and use 0.
            int left = i >= bpp ? cur[i - bpp] : 0, up = prev[i], ul = i >= bpp ? prev[i - bpp] : 0;
            int pred = type == 0   ? 0
                       : type == 1 ? left
                       : type == 2 ? up
                       : type == 3 ? (left + up) / 2
                                   : Paeth(left, up, ul);
            // Filters against the unfiltered neighbours, and the uint8_t cast makes the
            // subtraction wrap modulo 256.
            raw.push_back(uint8_t(cur[i] - pred));
        }
        // The next row predicts from this row's raw bytes, not from its filtered output.
        prev = cur;
    }
}

std::vector<uint8_t> RawImageData(const PngSpec& s) {
    std::vector<uint8_t> raw;
    if (!s.interlace) {
        AppendPass(s, 0, 0, 1, 1, raw);
    } else {
        // The seven Adam7 passes, each given as start column, start row, column step and row step.
        const uint32_t p[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (auto& q : p) AppendPass(s, q[0], q[1], q[2], q[3], raw);
    }
    return raw;
}

// IHDR carries width, height, depth and colour type, then compression 0, filter 0 and the
// interlace flag.
std::vector<uint8_t> Ihdr(const PngSpec& s) {
    std::vector<uint8_t> d;
    Be32(d, s.w);
    Be32(d, s.h);
    d.push_back(uint8_t(s.depth));
    d.push_back(uint8_t(s.colorType));
    d.push_back(0);
    d.push_back(0);
    d.push_back(s.interlace ? 1 : 0);
    return d;
}

std::vector<uint8_t> MakePng(const PngSpec& s, std::vector<uint8_t> idat = {}) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Chunk(out, "IHDR", Ihdr(s));
    // An ancillary text chunk that the decoder has to skip over.
    Chunk(out, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'});
    // With skipPlte, the palette still sets the sample range and the expected colours but is left
    // out of the file.
    if (!s.plte.empty() && !s.skipPlte) Chunk(out, "PLTE", s.plte);
    if (!s.trns.empty()) Chunk(out, "tRNS", s.trns);
    // A caller-supplied stream takes the place of the generated one, which lets tests feed in
    // damaged data.
    if (idat.empty()) idat = Deflate(RawImageData(s));
    // Split the data over two chunks: the decoder must join them.
    size_t half = idat.size() / 2;
    Chunk(out, "IDAT", std::vector<uint8_t>(idat.begin(), idat.begin() + half));
    Chunk(out, "IDAT", std::vector<uint8_t>(idat.begin() + half, idat.end()));
    Chunk(out, "IEND", {});
    return out;
}

uint8_t To8(uint32_t v, int depth) {
    // 16-bit keeps the high byte; lower depths scale to 0..255: depth 2, value 1 gives 255/3 = 85.
    return depth == 16 ? uint8_t(v >> 8) : uint8_t(v * 255 / ((1u << depth) - 1));
}

// What each pixel must decode to.
QRgb Expected(const PngSpec& s, uint32_t x, uint32_t y) {
    auto v = [&](int k) { return SampleAt(s, x, y, k); };
    switch (s.colorType) {
        case 0: {
            uint8_t g = To8(v(0), s.depth);
            // A grey tRNS holds one big-endian sample, and a pixel equal to it becomes fully
            // transparent.
            bool keyed = s.trns.size() == 2 && v(0) == ((uint32_t(s.trns[0]) << 8) | s.trns[1]);
            return qRgba(g, g, g, keyed ? 0 : 255);
        }
        case 2: {
            bool keyed = s.trns.size() == 6 && v(0) == ((uint32_t(s.trns[0]) << 8) | s.trns[1]) &&
                         v(1) == ((uint32_t(s.trns[2]) << 8) | s.trns[3]) &&
                         v(2) == ((uint32_t(s.trns[4]) << 8) | s.trns[5]);
            return qRgba(To8(v(0), s.depth), To8(v(1), s.depth), To8(v(2), s.depth),
                         keyed ? 0 : 255);
        }
        case 3: {
            uint32_t i = v(0);
            // tRNS gives alpha per palette index; entries past its end stay opaque.
            int a = i < s.trns.size() ? s.trns[i] : 255;
            return qRgba(s.plte[3 * i], s.plte[3 * i + 1], s.plte[3 * i + 2], a);
        }
        case 4: {
            uint8_t g = To8(v(0), s.depth);
            return qRgba(g, g, g, To8(v(1), s.depth));
        }
        default:
            return qRgba(To8(v(0), s.depth), To8(v(1), s.depth), To8(v(2), s.depth),
                         To8(v(3), s.depth));
    }
}

std::vector<uint8_t> Palette(int entries) {
    std::vector<uint8_t> p;
    for (int i = 0; i < entries; ++i) {
        // The uint8_t casts let the products wrap past 255.
        p.push_back(uint8_t(i * 37));
        p.push_back(uint8_t(255 - i * 11));
        p.push_back(uint8_t(i * 5 + 3));
    }
    return p;
}

QImage TestPicture(int w, int h, bool alpha) {
    // The opaque picture uses RGB32, so a decoded image must show an alpha channel only when the
    // source had one.
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         qRgba(x * 255 / std::max(1, w - 1), y * 255 / std::max(1, h - 1),
                               (x + y) * 3 % 256, alpha ? (x * 40 + y) % 256 : 255));
    return img;
}

bool SamePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    // Converting both images to ARGB32 lets different storage formats compare by value, and
    // comparing width·4 bytes per row skips any padding.
    QImage x = a.convertToFormat(QImage::Format_ARGB32),
           y = b.convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < x.height(); ++j)
        if (std::memcmp(x.constScanLine(j), y.constScanLine(j), size_t(x.width()) * 4) != 0)
            return false;
    return true;
}

}  // namespace

TEST(PngCodec, DecodesEveryColourTypeAndBitDepthPlainAndInterlaced) {
    struct Case {
        int colorType, depth;
    } const kCases[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                        {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    for (bool interlace : {false, true}) {
        for (auto& k : kCases) {
            PngSpec s;
            s.colorType = k.colorType;
            s.depth = k.depth;
            s.interlace = interlace;
            // Depths 1 to 4 get 2^depth entries; depth 8 gets 200, so SampleAt caps indices at
            // 199.
            if (k.colorType == 3) s.plte = Palette(std::min(1 << k.depth, 200));
            QImage img;
            std::string error;
            ASSERT_TRUE(DecodePng(MakePng(s), img, &error))
                << "type " << k.colorType << " depth " << k.depth << " interlace " << interlace
                << ": " << error;
            ASSERT_EQ(img.width(), 13);
            ASSERT_EQ(img.height(), 11);
            // None of these cases carries tRNS, so only the colour types with an alpha channel may
            // report one.
            EXPECT_EQ(img.hasAlphaChannel(), k.colorType == 4 || k.colorType == 6);
            for (uint32_t y = 0; y < s.h; ++y)
                for (uint32_t x = 0; x < s.w; ++x)
                    ASSERT_EQ(img.pixel(int(x), int(y)), Expected(s, x, y))
                        << "type " << k.colorType << " depth " << k.depth << " interlace "
                        << interlace << " at " << x << "," << y;
        }
    }
}

TEST(PngCodec, TransparencyChunkKeysGreyRgbAndPaletteEntries) {
    PngSpec grey;
    grey.colorType = 0;
    grey.depth = 4;
    grey.trns = {0, 5};
    PngSpec rgb;
    rgb.colorType = 2;
    rgb.depth = 8;
    // tRNS is built from this pixel's own samples (high bytes 0 at depth 8), so its only pixel is
    // keyed.
    rgb.w = rgb.h = 1;  // one pixel, keyed exactly
    rgb.trns = {0, uint8_t(SampleAt(rgb, 0, 0, 0)), 0, uint8_t(SampleAt(rgb, 0, 0, 1)),
                0, uint8_t(SampleAt(rgb, 0, 0, 2))};
    PngSpec pal;
    pal.colorType = 3;
    pal.depth = 2;
    pal.plte = Palette(4);
    // Index 0 becomes transparent and index 1 half transparent; indices 2 and 3 stay opaque.
    pal.trns = {0, 128};
    for (const PngSpec* s : {&grey, &rgb, &pal}) {
        QImage img;
        std::string error;
        ASSERT_TRUE(DecodePng(MakePng(*s), img, &error)) << error;
        EXPECT_TRUE(img.hasAlphaChannel());
        int transparent = 0;
        for (uint32_t y = 0; y < s->h; ++y)
            for (uint32_t x = 0; x < s->w; ++x) {
                ASSERT_EQ(img.pixel(int(x), int(y)), Expected(*s, x, y));
                transparent += qAlpha(img.pixel(int(x), int(y))) == 0;
            }
        // Each spec must key at least one pixel, so the test cannot pass without transparency
        // taking effect.
        EXPECT_GT(transparent, 0);
    }
}

TEST(PngCodec, EncodeThenDecodeIsExact) {
    for (bool alpha : {false, true}) {
        QImage src = TestPicture(37, 19, alpha);
        auto bytes = EncodePng(src, 9);
        ASSERT_FALSE(bytes.empty());
        QImage back;
        std::string error;
        ASSERT_TRUE(DecodePng(bytes, back, &error)) << error;
        EXPECT_EQ(back.hasAlphaChannel(), alpha);
        EXPECT_TRUE(SamePixels(src, back)) << "alpha " << alpha;
    }
}

TEST(PngCodec, EveryTruncationIsRefused) {
    PngSpec s;
    s.interlace = true;
    // An interlaced file is longer, so it offers more cut points inside the image data.
    auto bytes = MakePng(s);
    for (size_t n = 0; n < bytes.size(); ++n) {
        QImage img;
        std::string error;
        // Every prefix shorter than the whole file, the empty one included, must fail, give a
        // reason and leave the image null.
        EXPECT_FALSE(DecodePng(std::span(bytes.data(), n), img, &error)) << n;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(img.isNull());
    }
}

TEST(PngCodec, MalformedFilesAreRefusedWithAReason) {
    PngSpec s;
    auto good = MakePng(s);
    // Reads the big-endian length at chunkStart and rewrites the CRC over type and data, so an
    // edited header passes the checksum and reaches validation.
    auto withCrc = [](std::vector<uint8_t> bytes, size_t chunkStart) {
        uint32_t len = (uint32_t(bytes[chunkStart]) << 24) |
                       (uint32_t(bytes[chunkStart + 1]) << 16) |
                       (uint32_t(bytes[chunkStart + 2]) << 8) | bytes[chunkStart + 3];
        uint32_t crc = uint32_t(crc32(0, &bytes[chunkStart + 4], len + 4));
        for (int i = 0; i < 4; ++i) bytes[chunkStart + 8 + len + i] = uint8_t(crc >> (24 - 8 * i));
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    {
        auto b = good;
        b[0] = 0x88;
        cases.push_back({"signature", b, "signature"});
    }
    {
        auto b = good;
        // IEND fills the last 12 bytes and the last IDAT's CRC the 4 before them, so offset -20
        // lies among that IDAT's final data bytes.
        b[good.size() - 20] ^= 0x40;  // inside the last IDAT, checksum left stale
        cases.push_back({"crc", b, "checksum"});
    }
    {
        PngSpec t = s;
        t.depth = 4;  // truecolour at 4 bits does not exist
        auto b = good;
        auto ihdr = Ihdr(t);
        // IHDR data starts at 16: 8 signature bytes, 4 length bytes and 4 type bytes; its chunk
        // starts at 8.
        std::copy(ihdr.begin(), ihdr.end(), b.begin() + 16);
        cases.push_back({"depth", withCrc(b, 8), "bit depth"});
    }
    {
        PngSpec t = s;
        // A 100000×100000 header must be refused before any pixel data is used.
        t.w = t.h = 100000;
        auto b = good;
        auto ihdr = Ihdr(t);
        std::copy(ihdr.begin(), ihdr.end(), b.begin() + 16);
        cases.push_back({"huge", withCrc(b, 8), "too large"});
    }
    {
        PngSpec t;
        t.colorType = 3;
        t.depth = 8;
        t.plte = Palette(4);
        t.skipPlte = true;
        cases.push_back({"no palette", MakePng(t), "missing palette"});
    }
    {
        // Samples up to 255 against a palette of two entries.
        PngSpec t;
        t.colorType = 0;
        t.depth = 8;
        auto b = MakePng(t);
        PngSpec u;
        u.colorType = 3;
        u.depth = 8;
        u.plte = Palette(2);
        // The grey spec has the same 13×11 one-byte samples, so the data size fits the palette
        // header and only the indices above 1 are out of range.
        auto raw = RawImageData(t);
        cases.push_back({"index", MakePng(u, Deflate(raw)), "palette index"});
    }
    {
        auto raw = RawImageData(s);
        // A zero byte after the last row, so the inflated size exceeds what width, height and
        // depth allow.
        raw.push_back(0);  // one byte more than the header promises
        cases.push_back({"too much data", MakePng(s, Deflate(raw)), "wrong size"});
    }
    {
        auto raw = RawImageData(s);
        // Dropping 3 bytes cuts the end of the last row.
        raw.resize(raw.size() - 3);
        cases.push_back({"too little data", MakePng(s, Deflate(raw)), "truncated"});
    }
    {
        auto raw = RawImageData(s);
        // raw[0] is the first row's filter-type byte.
        raw[0] = 9;  // no such row filter
        cases.push_back({"filter", MakePng(s, Deflate(raw)), "filter"});
    }
    {
        std::vector<uint8_t> junk(40, 0x55);
        // Forty bytes of 0x55 do not form a valid zlib stream.
        cases.push_back({"not zlib", MakePng(s, junk), "corrupt"});
    }
    {
        // 33 = 8 signature bytes + a 25-byte IHDR chunk (4+4+13+4), so the unknown chunk lands
        // right after IHDR.
        std::vector<uint8_t> b(good.begin(), good.begin() + 33);
        // Chunk writes a correct CRC, so only the chunk's criticality can cause the refusal.
        Chunk(b, "ZzZz", {1, 2, 3});  // upper-case first letter: critical
        b.insert(b.end(), good.begin() + 33, good.end());
        cases.push_back({"critical", b, "critical"});
    }
    for (auto& c : cases) {
        QImage img;
        std::string error;
        EXPECT_FALSE(DecodePng(c.bytes, img, &error)) << c.name;
        // The expected reason only has to appear somewhere in the error text.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(JpegCodec, EncodeThenDecodeStaysWithinJpegTolerance) {
    QImage src = TestPicture(48, 32, false);
    // Both baseline and progressive output must come back at the source size.
    for (bool progressive : {false, true}) {
        auto bytes = EncodeJpeg(src, 95, progressive);
        ASSERT_GT(bytes.size(), 100u);
        QImage back;
        std::string error;
        ASSERT_TRUE(DecodeJpeg(bytes, back, &error)) << error;
        ASSERT_EQ(back.size(), src.size());
        double total = 0;
        int worst = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) {
                QRgb a = src.pixel(x, y), b = back.pixel(x, y);
                for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                    total += std::abs(d);
                    worst = std::max(worst, std::abs(d));
                }
            }
        // The mean channel error stays below 4 levels and no single channel is off by 48 or more.
        EXPECT_LT(total / (48 * 32 * 3), 4.0);
        EXPECT_LT(worst, 48);
    }
}

TEST(JpegCodec, QualityAndGreyscaleSettingsTakeEffect) {
    QImage src = TestPicture(64, 64, false);
    // A lower quality setting must give a smaller file for the same picture.
    EXPECT_LT(EncodeJpeg(src, 10).size(), EncodeJpeg(src, 95).size());
    QImage grey;
    std::string error;
    // With the last flag set, the decoded pixel must have equal red, green and blue.
    ASSERT_TRUE(DecodeJpeg(EncodeJpeg(src, 90, false, true), grey, &error)) << error;
    QRgb p = grey.pixel(40, 20);
    EXPECT_EQ(qRed(p), qGreen(p));
    EXPECT_EQ(qGreen(p), qBlue(p));
}

TEST(JpegCodec, TruncatedOrCorruptFilesAreRefused) {
    auto bytes = EncodeJpeg(TestPicture(40, 30, false), 80);
    for (size_t n :
         {size_t(0), size_t(2), size_t(10), size_t(100), bytes.size() / 2, bytes.size() - 2}) {
        QImage img;
        std::string error;
        EXPECT_FALSE(DecodeJpeg(std::span(bytes.data(), n), img, &error)) << n;
        EXPECT_FALSE(error.empty()) << n;
    }
    auto damaged = bytes;
    // Overwrites 40 bytes near the start with 0xFF.
    for (size_t i = 20; i < 60; ++i) damaged[i] = 0xFF;
    QImage img;
    std::string error;
    EXPECT_FALSE(DecodeJpeg(damaged, img, &error));
    // Bytes that start like a bitmap are refused by the JPEG decoder with a signature error.
    EXPECT_FALSE(DecodeJpeg(std::vector<uint8_t>{'B', 'M', 0, 0}, img, &error));
    EXPECT_NE(error.find("signature"), std::string::npos);
}

TEST(BmpCodec, RoundTripIsExact) {
    for (bool alpha : {false, true}) {
        QImage src = TestPicture(13, 7, alpha);
        auto bytes = EncodeBmp(src, alpha);
        // 54 header bytes plus 7 rows: 24-bit rows of 39 bytes pad to 40, and 32-bit rows take 52.
        EXPECT_EQ(bytes.size(), 54u + (alpha ? 13 * 4 : 40) * 7);
        QImage back;
        std::string error;
        ASSERT_TRUE(DecodeBmp(bytes, back, &error)) << error;
        EXPECT_TRUE(SamePixels(src, back)) << alpha;
    }
}

namespace {

// A bitmap file with a 40-byte header, the given palette and pixel rows as stored.
std::vector<uint8_t> MakeBmp(int w, int h, int bpp, uint32_t compression,
                             const std::vector<uint32_t>& palette,
                             const std::vector<uint8_t>& pixels) {
    // A 14-byte file header and a 40-byte info header, all little-endian: size at 2, pixel offset
    // at 10, width at 18, height at 22, planes at 26, bit count at 28, compression at 30 and
    // colours used at 46.
    std::vector<uint8_t> b(54, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = uint8_t(bpp);
    put32(30, compression);
    put32(46, uint32_t(palette.size()));
    for (uint32_t c : palette)
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(c >> (8 * i)));
    // The pixel offset is known only once the palette has been appended.
    put32(10, uint32_t(b.size()));
    b.insert(b.end(), pixels.begin(), pixels.end());
    put32(2, uint32_t(b.size()));
    return b;
}

}  // namespace

TEST(BmpCodec, ReadsPaletteSixteenBitTopDownAndRunLengthFiles) {
    const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Bitmaps are stored bottom-up unless the height is negative, so the first stored row is
        // the bottom one; each row pads to 4 bytes.
        std::vector<QRgb> top, bottom;  // expected rows as shown, 3 pixels wide, 2 high
    } const kCases[] = {
        {"1 bit",
         MakeBmp(3, 2, 1, 0, {red, blue}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}),
         {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 0, 0)},
         {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)}},
        {"4 bit",
         MakeBmp(3, 2, 4, 0, {red, green, blue}, {0x01, 0x20, 0, 0, 0x22, 0x10, 0, 0}),
         {qRgb(0, 0, 255), qRgb(0, 0, 255), qRgb(0, 255, 0)},
         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}},
        {"8 bit top-down",
         [&] {
             auto b = MakeBmp(3, 2, 8, 0, {red, green, blue}, {0, 1, 2, 0, 2, 2, 2, 0});
             // Sets the little-endian height to -2 in two's complement, making the rows run
             // top-down.
             b[22] = 0xFE;  // height -2
             b[23] = b[24] = b[25] = 0xFF;
             return b;
         }(),
         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
         {qRgb(0, 0, 255), qRgb(0, 0, 255), qRgb(0, 0, 255)}},
        {"16 bit 555",
         MakeBmp(3, 2, 16, 0, {},
                 {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0xFF, 0x7F, 0, 0, 0, 0, 0, 0}),
         {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 0, 0)},
         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}},
        {"RLE8",
         MakeBmp(3, 2, 8, 1, {red, green, blue}, {3, 1, 0, 0, 0, 3, 2, 0, 1, 0, 0, 1}),
         {qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 255, 0)},
         {qRgb(0, 255, 0), qRgb(0, 255, 0), qRgb(0, 255, 0)}},
    };
    for (auto& k : kCases) {
        QImage img;
        std::string error;
        ASSERT_TRUE(DecodeBmp(k.bytes, img, &error)) << k.name << ": " << error;
        ASSERT_EQ(img.size(), QSize(3, 2)) << k.name;
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(img.pixel(x, 0), k.top[x]) << k.name << " top " << x;
            EXPECT_EQ(img.pixel(x, 1), k.bottom[x]) << k.name << " bottom " << x;
        }
    }
}

TEST(BmpCodec, MalformedFilesAreRefused) {
    auto good = EncodeBmp(TestPicture(5, 4, false));
    // Every cut-short copy of a valid file must be refused.
    for (size_t n = 0; n < good.size(); ++n) {
        QImage img;
        std::string error;
        EXPECT_FALSE(DecodeBmp(std::span(good.data(), n), img, &error)) << n;
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } const kCases[] = {
        {"index past palette", MakeBmp(2, 1, 8, 0, {0xFF}, {0, 7, 0, 0})},
        {"huge",
         [&] {
             auto b = good;
             // Sets the high byte of width and height, making them 32517 × 32516.
             b[19] = 0x7F;
             b[23] = 0x7F;
             return b;
         }()},
        {"bit count",
         [&] {
             auto b = good;
             // A bit count of 7, which the decoder must refuse.
             b[28] = 7;
             return b;
         }()},
        {"rle runs off the end", MakeBmp(3, 2, 8, 1, {0, 0}, {0, 5, 2})},
        {"palette too big",
         [&] {
             auto b = MakeBmp(2, 1, 8, 0, {0}, {0, 0, 0, 0});
             b[46] = 0;
             // Colours used becomes 0x200, more than the file contains.
             b[47] = 2;  // 512 colours
             return b;
         }()},
    };
    for (auto& k : kCases) {
        QImage img;
        std::string error;
        EXPECT_FALSE(DecodeBmp(k.bytes, img, &error)) << k.name;
        EXPECT_FALSE(error.empty()) << k.name;
    }
}

TEST(ImageKinds, DetectedBySignature) {
    // Each encoder's output must be recognised from its leading bytes alone; too few or unknown
    // bytes give Unknown.
    EXPECT_EQ(DetectImageKind(EncodePng(TestPicture(2, 2, false))), TImageKind::Png);
    EXPECT_EQ(DetectImageKind(EncodeJpeg(TestPicture(2, 2, false), 50)), TImageKind::Jpeg);
    EXPECT_EQ(DetectImageKind(EncodeBmp(TestPicture(2, 2, false))), TImageKind::Bmp);
    EXPECT_EQ(DetectImageKind(std::vector<uint8_t>{'G', 'I', 'F'}), TImageKind::Unknown);
    EXPECT_EQ(DetectImageKind({}), TImageKind::Unknown);
}
