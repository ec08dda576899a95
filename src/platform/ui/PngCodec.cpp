// PNG on zlib's inflate and deflate. Every chunk's length is checked against the file and its
// CRC against the bytes; the image data must inflate to exactly the size the header promises.
#include <zlib.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/ui/ImageCodecs.h"

namespace {

// Decodes PNG bytes into a QImage and encodes a QImage as PNG. DecodePng walks the chunks once,
// gathering the header, palette, transparency and the concatenated image data. It then works out
// from the header how many filtered bytes each interlace pass must hold, inflates exactly that
// many, and undoes the row filters pass by pass. Each pass's samples are scattered into the
// image's scanlines at that pass's start and stride. ReadPngSize reads only the header's size, and
// EncodePng always writes non-interlaced eight-bit RGB or RGBA, choosing a filter for each row.
const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Big-endian read; the caller must guarantee four readable bytes. For example, the bytes 00 00 00
// 0D give 13.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// x0 and y0 give the pass's first pixel, and dx and dy give its step. For example, {4, 0, 8, 8}
// visits columns 4, 12, 20… of rows 0, 8, 16….
struct Pass {
    int x0, y0, dx, dy;
};
// Adam7 passes; a plain image is one pass over every pixel.
const Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
const Pass kPlain[1] = {{0, 0, 1, 1}};

struct Header {
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    // Grey (0) and palette (3) have one sample per pixel. Other unknown types also fall to 1 here,
    // but ValidDepth rejects them before this is used.
    int Channels() const {
        switch (colorType) {
            case 2:
                return 3;
            case 4:
                return 2;
            case 6:
                return 4;
            default:
                return 1;
        }
    }
    int BitsPerPixel() const { return Channels() * depth; }
    // Rounds the bits up to whole bytes and excludes the filter byte. For example, 5 pixels of
    // 1-bit grey take 1 byte, and 3 pixels of 16-bit RGB take 144 bits, which is 18 bytes.
    size_t RowBytes(uint32_t w) const { return (size_t(w) * BitsPerPixel() + 7) / 8; }
};

// Only the colour type and depth pairs PNG allows are accepted; a palette can never be 16-bit.
bool ValidDepth(int colorType, int depth) {
    switch (colorType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// Returns whichever of left, up or up-left lies closest to a + b - c, with ties going to a, then
// b. For example, a=10, b=20, c=15 gives p=15 and distances 5, 5 and 0, so c is chosen.
int PaethPredictor(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the row filters in place; false on an unknown filter type.
bool Unfilter(uint8_t* data, size_t rows, size_t rowBytes, size_t bpp) {
    // Each stored row is one filter byte followed by rowBytes of data. The first row's predecessor
    // is this all-zero row, so Up, Average and Paeth need no special case for it.
    std::vector<uint8_t> zero(rowBytes, 0);
    const uint8_t* prev = zero.data();
    for (size_t r = 0; r < rows; ++r) {
        uint8_t* line = data + r * (rowBytes + 1);
        uint8_t type = line[0];
        uint8_t* cur = line + 1;
        switch (type) {
            case 0:
                break;
            case 1:
                // The first bpp bytes have no left neighbour and stay as stored.
                for (size_t i = bpp; i < rowBytes; ++i) cur[i] = uint8_t(cur[i] + cur[i - bpp]);
                break;
            case 2:
                for (size_t i = 0; i < rowBytes; ++i) cur[i] = uint8_t(cur[i] + prev[i]);
                break;
            case 3:
                for (size_t i = 0; i < rowBytes; ++i) {
                    int left = i >= bpp ? cur[i - bpp] : 0;
                    cur[i] = uint8_t(cur[i] + ((left + prev[i]) >> 1));
                }
                break;
            case 4:
                for (size_t i = 0; i < rowBytes; ++i) {
                    int left = i >= bpp ? cur[i - bpp] : 0;
                    int upLeft = i >= bpp ? prev[i - bpp] : 0;
                    cur[i] = uint8_t(cur[i] + PaethPredictor(left, prev[i], upLeft));
                }
                break;
            default:
                return false;
        }
        // The row just restored becomes the reference for the next one, so rows must be undone in
        // order from the top.
        prev = cur;
    }
    return true;
}

// Sample n (0-based) of a row at the header's depth.
uint32_t Sample(const uint8_t* row, size_t n, int depth) {
    switch (depth) {
        case 16:
            return (uint32_t(row[2 * n]) << 8) | row[2 * n + 1];
        case 8:
            return row[n];
        default: {
            // Samples below eight bits are packed from the most significant bit. For example,
            // depth 2 and n=5 give bit 10, so byte 1, shift 4 and mask 3.
            size_t bit = n * depth;
            int shift = 8 - depth - int(bit % 8);
            return (row[bit / 8] >> shift) & ((1u << depth) - 1);
        }
    }
}

// Low depths are stretched to the full range, so depth 2 maps 1 to 85 and 3 to 255. Sixteen-bit
// samples keep their high byte.
uint8_t To8(uint32_t v, int depth) {
    if (depth == 16) return uint8_t(v >> 8);
    if (depth == 8) return uint8_t(v);
    return uint8_t(v * 255 / ((1u << depth) - 1));
}

// The buffer is not cleared first: inflate writes every byte that is read afterwards, and
// clearing a picture's worth of memory costs about as much as inflating into it.
bool Inflate(const std::vector<uint8_t>& in, std::unique_ptr<uint8_t[]>& out, size_t expected,
             std::string& why) {
    const size_t room = expected + 1;  // one spare byte shows data beyond what the header promises
    out = std::make_unique_for_overwrite<uint8_t[]>(room);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        why = "cannot start decompression";
        return false;
    }
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = uInt(in.size());
    z.next_out = out.get();
    z.avail_out = uInt(room);
    // A single Z_FINISH call is made. Output overflowing room is not one of the error codes tested
    // below; it shows up instead as produced equalling room, which fails the size check.
    int rc = inflate(&z, Z_FINISH);
    size_t produced = z.total_out;
    // The stream's state is freed before any check, so every return after a successful init has
    // released it.
    inflateEnd(&z);
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR) {
        why = "corrupt image data";
        return false;
    }
    if (produced < expected) {
        why = "truncated image data";
        return false;
    }
    if (produced != expected) {
        why = "image data of the wrong size";
        return false;
    }
    return true;
}

// One unfiltered row of eight-bit samples into pixels, for the colour types other than a
// palette: the common case gets a loop of its own rather than a per-sample depth switch.
void EightBitRow(const uint8_t* row, uint32_t count, int colorType, bool haveKey, uint32_t keyR,
                 uint32_t keyG, uint32_t keyB, QRgb* out, int step) {
    // step is the pass's dx, so interlaced pixels land in their own columns. The keys hold the
    // 16-bit tRNS values, so only a key whose value fits in eight bits can ever match here.
    switch (colorType) {
        case 0:
            for (uint32_t c = 0; c < count; ++c, out += step) {
                const uint8_t v = row[c];
                *out = qRgba(v, v, v, haveKey && v == keyR ? 0 : 255);
            }
            break;
        case 2:
            for (uint32_t c = 0; c < count; ++c, row += 3, out += step) {
                const bool keyed = haveKey && row[0] == keyR && row[1] == keyG && row[2] == keyB;
                *out = qRgba(row[0], row[1], row[2], keyed ? 0 : 255);
            }
            break;
        case 4:
            for (uint32_t c = 0; c < count; ++c, row += 2, out += step)
                *out = qRgba(row[0], row[0], row[0], row[1]);
            break;
        case 6:
            for (uint32_t c = 0; c < count; ++c, row += 4, out += step)
                *out = qRgba(row[0], row[1], row[2], row[3]);
            break;
    }
}

}  // namespace

bool ReadPngSize(std::span<const uint8_t> bytes, int& width, int& height) {
    // Signature, then the header chunk's length, type and its first eight bytes.
    if (bytes.size() < 8 + 8 + 13 + 4 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return false;
    if (Be32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) return false;
    const uint32_t w = Be32(&bytes[16]), h = Be32(&bytes[20]);
    // Both sizes are returned as int, so values above INT_MAX are refused, matching DecodePng's
    // own limits.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    if (int64_t(w) * int64_t(h) > kMaxImagePixels) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool DecodePng(std::span<const uint8_t> bytes, QImage& out, std::string* error) {
    // A failure sets only the message; out is assigned only after a full decode succeeds.
    auto fail = [&](const std::string& why) {
        if (error) *error = "Invalid PNG image: " + why;
        return false;
    };
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
        return fail("no PNG signature");

    Header h;
    bool haveHeader = false, haveEnd = false;
    std::vector<std::array<uint8_t, 3>> palette;
    std::vector<uint8_t> paletteAlpha;
    bool haveKey = false;
    uint32_t keyR = 0, keyG = 0, keyB = 0;
    std::vector<uint8_t> compressed;

    size_t pos = 8;
    while (!haveEnd) {
        // Twelve bytes are the length, the type and the CRC. pos never passes bytes.size(),
        // because the check below keeps pos + 12 + length within the file.
        if (bytes.size() - pos < 12) return fail("truncated file");
        uint32_t length = Be32(&bytes[pos]);
        // The check is written as a subtraction so that a huge length cannot overflow the sum.
        if (length > 0x7FFFFFFFu || length > bytes.size() - pos - 12) return fail("truncated file");
        const uint8_t* type = &bytes[pos + 4];
        const uint8_t* data = &bytes[pos + 8];
        uint32_t crc = Be32(&bytes[pos + 8 + length]);
        // The CRC covers the four type bytes and the data, which is length + 4 bytes starting at
        // type.
        if (uint32_t(crc32(crc32(0, nullptr, 0), type, length + 4)) != crc)
            return fail("chunk checksum mismatch");
        pos += 12 + size_t(length);
        std::string name(reinterpret_cast<const char*>(type), 4);
        // The header must come first, so the chunks below can rely on h.colorType and h.depth.
        if (!haveHeader && name != "IHDR") return fail("first chunk is not IHDR");

        if (name == "IHDR") {
            if (haveHeader || length != 13) return fail("bad header");
            h.width = Be32(data);
            h.height = Be32(data + 4);
            h.depth = data[8];
            h.colorType = data[9];
            h.interlace = data[12];
            if (h.width == 0 || h.height == 0 || h.width > 0x7FFFFFFFu || h.height > 0x7FFFFFFFu)
                return fail("bad size");
            if (int64_t(h.width) * int64_t(h.height) > kMaxImagePixels)
                return fail("picture too large");
            if (!ValidDepth(h.colorType, h.depth)) return fail("bad colour type or bit depth");
            if (data[10] != 0 || data[11] != 0 || h.interlace > 1)
                return fail("unknown compression, filter or interlace method");
            haveHeader = true;
        } else if (name == "PLTE") {
            // A palette holds from 1 to 256 entries of three bytes each.
            if (length % 3 != 0 || length == 0 || length > 768) return fail("bad palette");
            palette.clear();
            for (uint32_t i = 0; i < length; i += 3)
                palette.push_back({data[i], data[i + 1], data[i + 2]});
            // For example, a 4-bit palette image may hold at most 16 entries.
            if (h.colorType == 3 && palette.size() > (size_t(1) << h.depth))
                return fail("palette larger than the bit depth allows");
        } else if (name == "tRNS") {
            // With a palette, tRNS gives per-entry alpha; entries past its length stay opaque. For
            // colour types 4 and 6 a tRNS chunk is accepted and ignored.
            if (h.colorType == 3) {
                if (length > palette.size()) return fail("bad transparency");
                paletteAlpha.assign(data, data + length);
            } else if (h.colorType == 0) {
                if (length != 2) return fail("bad transparency");
                haveKey = true;
                // Grey stores its single key in all three fields, but only keyR is compared for
                // grey.
                keyR = keyG = keyB = (uint32_t(data[0]) << 8) | data[1];
            } else if (h.colorType == 2) {
                if (length != 6) return fail("bad transparency");
                haveKey = true;
                keyR = (uint32_t(data[0]) << 8) | data[1];
                keyG = (uint32_t(data[2]) << 8) | data[3];
                keyB = (uint32_t(data[4]) << 8) | data[5];
            }
        } else if (name == "IDAT") {
            // The data from all IDAT chunks is joined and capped at 2^31 bytes in total.
            if (compressed.size() + length > (size_t(1) << 31)) return fail("image data too large");
            compressed.insert(compressed.end(), data, data + length);
        } else if (name == "IEND") {
            haveEnd = true;
        } else if (!(type[0] & 0x20)) {
            return fail("unknown critical chunk " + name);
        }
    }
    if (compressed.empty()) return fail("no image data");
    if (h.colorType == 3 && palette.empty()) return fail("missing palette");

    const Pass* passes = h.interlace ? kAdam7 : kPlain;
    int passCount = h.interlace ? 7 : 1;
    size_t expected = 0;
    for (int i = 0; i < passCount; ++i) {
        const Pass& p = passes[i];
        // This counts the pass's pixels per row. For example, width 10 in pass {4, 0, 8, 8} gives
        // (10-4+7)/8 = 1, and width 3 gives 0 because it never reaches column 4.
        uint32_t pw = (h.width > uint32_t(p.x0)) ? (h.width - p.x0 + p.dx - 1) / p.dx : 0;
        uint32_t ph = (h.height > uint32_t(p.y0)) ? (h.height - p.y0 + p.dy - 1) / p.dy : 0;
        // A pass with no pixels contributes neither rows nor filter bytes; each row adds its
        // filter byte.
        if (pw && ph) expected += size_t(ph) * (h.RowBytes(pw) + 1);
    }
    // Deflate cannot expand data more than about 1032 times: a header promising more than the
    // data could hold is refused before any memory is set aside for it.
    if (expected / 1032 > compressed.size() + 64) return fail("truncated image data");
    std::unique_ptr<uint8_t[]> raw;
    std::string why;
    if (!Inflate(compressed, raw, expected, why)) return fail(why);

    // The image gets an alpha channel only when the colour type or a tRNS chunk can make a pixel
    // less than opaque.
    const bool alpha = h.colorType == 4 || h.colorType == 6 || haveKey || !paletteAlpha.empty();
    QImage img(int(h.width), int(h.height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (img.isNull()) return fail("out of memory");
    // Sub-byte depths still compare against the byte one to the left, so bpp is at least 1.
    const size_t bpp = std::max(1, h.BitsPerPixel() / 8);
    size_t offset = 0;
    for (int i = 0; i < passCount; ++i) {
        const Pass& p = passes[i];
        uint32_t pw = (h.width > uint32_t(p.x0)) ? (h.width - p.x0 + p.dx - 1) / p.dx : 0;
        uint32_t ph = (h.height > uint32_t(p.y0)) ? (h.height - p.y0 + p.dy - 1) / p.dy : 0;
        if (!pw || !ph) continue;
        size_t rowBytes = h.RowBytes(pw);
        // Each pass is unfiltered on its own, so its first row is predicted from zeros again.
        if (!Unfilter(raw.get() + offset, ph, rowBytes, bpp)) return fail("unknown row filter");
        for (uint32_t r = 0; r < ph; ++r) {
            const uint8_t* row = raw.get() + offset + r * (rowBytes + 1) + 1;
            // Row r of a pass lies on image row y0 + r * dy.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(int(p.y0 + r * p.dy)));
            if (h.depth == 8 && h.colorType != 3) {
                EightBitRow(row, pw, h.colorType, haveKey, keyR, keyG, keyB, line + p.x0, p.dx);
                continue;
            }
            for (uint32_t c = 0; c < pw; ++c) {
                QRgb px = 0;
                int ch = h.Channels();
                switch (h.colorType) {
                    case 0: {
                        uint32_t g = Sample(row, c, h.depth);
                        uint8_t v = To8(g, h.depth);
                        px = qRgba(v, v, v, haveKey && g == keyR ? 0 : 255);
                        break;
                    }
                    case 2: {
                        uint32_t r0 = Sample(row, c * 3, h.depth),
                                 g0 = Sample(row, c * 3 + 1, h.depth),
                                 b0 = Sample(row, c * 3 + 2, h.depth);
                        bool keyed = haveKey && r0 == keyR && g0 == keyG && b0 == keyB;
                        px = qRgba(To8(r0, h.depth), To8(g0, h.depth), To8(b0, h.depth),
                                   keyed ? 0 : 255);
                        break;
                    }
                    case 3: {
                        uint32_t index = Sample(row, c, h.depth);
                        // A single out-of-range index fails the whole decode rather than leaving
                        // that pixel blank.
                        if (index >= palette.size()) return fail("palette index out of range");
                        auto& e = palette[index];
                        int a = index < paletteAlpha.size() ? paletteAlpha[index] : 255;
                        px = qRgba(e[0], e[1], e[2], a);
                        break;
                    }
                    case 4: {
                        uint8_t v = To8(Sample(row, c * ch, h.depth), h.depth);
                        px = qRgba(v, v, v, To8(Sample(row, c * ch + 1, h.depth), h.depth));
                        break;
                    }
                    case 6:
                        px = qRgba(To8(Sample(row, c * 4, h.depth), h.depth),
                                   To8(Sample(row, c * 4 + 1, h.depth), h.depth),
                                   To8(Sample(row, c * 4 + 2, h.depth), h.depth),
                                   To8(Sample(row, c * 4 + 3, h.depth), h.depth));
                        break;
                }
                line[p.x0 + c * p.dx] = px;
            }
        }
        // The offset advances past this pass's rows and their filter bytes, in the same order and
        // amounts as expected was computed.
        offset += size_t(ph) * (rowBytes + 1);
    }
    out = img;
    return true;
}

namespace {

void PutBe32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x >> 24));
    v.push_back(uint8_t(x >> 16));
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}

// The CRC is taken over the type and data only, beginning after the length that was just written.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBe32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, uint32_t(crc32(crc32(0, nullptr, 0), out.data() + start, uInt(data.size() + 4))));
}

}  // namespace

std::vector<uint8_t> EncodePng(const QImage& image, int level) {
    if (image.isNull()) return {};
    // Converting to non-premultiplied ARGB32 lets qRed, qGreen and qBlue read straight colour
    // values.
    QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    // The scan stops at the first pixel that is not fully opaque. When every pixel is opaque,
    // three-byte RGB is written instead.
    bool alpha = false;
    for (int y = 0; y < h && !alpha; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) != 255) {
                alpha = true;
                break;
            }
    }
    const size_t bpp = alpha ? 4 : 3;
    const size_t rowBytes = size_t(w) * bpp;
    std::vector<uint8_t> raw;
    raw.reserve(size_t(h) * (rowBytes + 1));
    // prev starts as zeros, just as the decoder assumes for the first row.
    std::vector<uint8_t> prev(rowBytes, 0), cur(rowBytes), trial(rowBytes), best(rowBytes);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &cur[size_t(x) * bpp];
            p[0] = uint8_t(qRed(line[x]));
            p[1] = uint8_t(qGreen(line[x]));
            p[2] = uint8_t(qBlue(line[x]));
            if (alpha) p[3] = uint8_t(qAlpha(line[x]));
        }
        // Pick the filter with the smallest sum of signed residues, the usual heuristic.
        uint64_t bestScore = UINT64_MAX;
        int bestType = 0;
        for (int type = 0; type < 5; ++type) {
            uint64_t score = 0;
            for (size_t i = 0; i < rowBytes; ++i) {
                int left = i >= bpp ? cur[i - bpp] : 0;
                int upLeft = i >= bpp ? prev[i - bpp] : 0;
                int pred = type == 0   ? 0
                           : type == 1 ? left
                           : type == 2 ? prev[i]
                           : type == 3 ? (left + prev[i]) >> 1
                                       : PaethPredictor(left, prev[i], upLeft);
                // Residues wrap modulo 256 and are scored as signed, so 255 counts as 1 rather
                // than 255.
                trial[i] = uint8_t(cur[i] - pred);
                score += std::abs(int(int8_t(trial[i])));
            }
            if (score < bestScore) {
                bestScore = score;
                bestType = type;
                // The swap keeps the winner in best, and trial is simply overwritten by the next
                // type. Because the comparison is strict, a tie keeps the lower filter type.
                best.swap(trial);
            }
        }
        raw.push_back(uint8_t(bestType));
        raw.insert(raw.end(), best.begin(), best.end());
        // After the swap cur holds the old row, but every byte of it is rewritten for the next
        // row.
        prev.swap(cur);
    }
    // compressBound gives the worst-case size, so a single compress2 call always has room.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()),
                  std::clamp(level, 0, 9)) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<uint8_t> out(kSignature, kSignature + 8);
    std::vector<uint8_t> ihdr;
    PutBe32(ihdr, uint32_t(w));
    PutBe32(ihdr, uint32_t(h));
    // The header is written as bit depth 8 and colour type 6 or 2, followed by compression, filter
    // and interlace all 0.
    ihdr.push_back(8);
    ihdr.push_back(alpha ? 6 : 2);
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    PutChunk(out, "IHDR", ihdr);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}
