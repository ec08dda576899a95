// Windows bitmap files. Headers, palettes and pixel rows are checked against the file size
// before they are read; run-length data is decoded with every step bounds-checked.
#include <QImage>
#include <algorithm>
#include <bit>

#include "platform/ui/ImageCodecs.h"

namespace {

// Little-endian readers; the caller must make sure 2 or 4 bytes exist at p.
uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The compression codes as stored in the info header.
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// A channel read through a bit mask, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0, bits = 0;
    // The mask's lowest set bit gives the shift and its set-bit count the width: 0x03E0 gives
    // shift 5, 5 bits.
    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        bits = std::popcount(m);
    }
    uint8_t Get(uint32_t v) const {
        if (!mask || bits == 0) return 0;
        uint32_t x = (v & mask) >> shift;
        uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        // Scales the field to 0..255: a 5-bit value of 16 gives 16*255/31 = 131, and 31 gives 255.
        // The 64-bit product keeps a full 32-bit mask from overflowing.
        return uint8_t(uint64_t(x) * 255 / max);
    }
};

}  // namespace

// Returns false, with the reason in *error when error is given, and leaves `out` untouched on
// every failure.
bool DecodeBmp(std::span<const uint8_t> b, QImage& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "Invalid bitmap: " + why;
        return false;
    };
    // 26 bytes is the 14-byte file header plus the smallest, 12-byte, info header.
    if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M') return fail("no bitmap signature");
    const uint32_t offBits = Le32(&b[10]);
    const uint32_t headerSize = Le32(&b[14]);
    // Bounding headerSize by the bytes after the file header keeps every fixed-offset header read
    // below inside the buffer.
    if (headerSize < 12 || headerSize > b.size() - 14) return fail("truncated header");
    const uint8_t* hd = &b[14];
    int64_t width, height;
    uint32_t bpp, compression = kRgb, colorsUsed = 0;
    // Headers under 40 bytes use the core layout with 16-bit width and height and no compression
    // field.
    bool core = headerSize < 40;
    if (core) {
        width = Le16(hd + 4);
        height = int16_t(Le16(hd + 6));
        bpp = Le16(hd + 10);
    } else {
        width = int32_t(Le32(hd + 4));
        height = int32_t(Le32(hd + 8));
        bpp = Le16(hd + 14);
        compression = Le32(hd + 16);
        colorsUsed = Le32(hd + 32);
    }
    // A negative height marks rows stored top to bottom; from here height is positive.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    // Width and height are 64-bit, so their product cannot overflow even for full 32-bit values.
    if (width <= 0 || height <= 0 || width * height > kMaxImagePixels) return fail("bad size");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail("unsupported bit count");

    // Masks: in the header from version 4 on, else right after a 40-byte header.
    size_t pos = 14 + headerSize;
    uint32_t masks[4] = {0, 0, 0, 0};
    if (compression == kBitFields || compression == kAlphaBitFields) {
        if (bpp != 16 && bpp != 32) return fail("bit fields need 16 or 32 bits");
        int count = compression == kAlphaBitFields ? 4 : 3;
        if (headerSize >= 52) {
            // Masks are read only as far as the header reaches: a 52-byte header gives red, green
            // and blue but no alpha.
            for (int i = 0; i < count && 40 + 4 * i + 4 <= int(headerSize); ++i)
                masks[i] = Le32(hd + 40 + 4 * i);
        } else {
            // Masks after a 40-byte header take 12 or 16 more bytes, and pos moves past them.
            if (b.size() - pos < size_t(4 * count)) return fail("truncated masks");
            for (int i = 0; i < count; ++i) masks[i] = Le32(&b[pos + 4 * i]);
            pos += 4 * count;
        }
    } else if (compression == kRle8 && bpp != 8) {
        return fail("RLE8 needs 8 bits");
    } else if (compression == kRle4 && bpp != 4) {
        return fail("RLE4 needs 4 bits");
    } else if (compression != kRgb && compression != kRle8 && compression != kRle4) {
        return fail("unsupported compression");
    }
    // Uncompressed 16-bit data defaults to five bits per channel.
    if (compression == kRgb && bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (compression == kRgb && bpp == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
        masks[3] = 0xFF000000;  // used only when some pixel has a non-zero alpha
    }

    std::vector<QRgb> palette;
    if (bpp <= 8) {
        // A zero colour count means the full palette for the depth: 2, 16 or 256 entries.
        size_t entries = colorsUsed ? colorsUsed : (size_t(1) << bpp);
        if (entries > 256) return fail("bad palette size");
        size_t entrySize = core ? 3 : 4;
        if (b.size() - pos < entries * entrySize) return fail("truncated palette");
        for (size_t i = 0; i < entries; ++i) {
            const uint8_t* e = &b[pos + i * entrySize];
            // Palette entries are stored blue, green, red.
            palette.push_back(qRgb(e[2], e[1], e[0]));
        }
    }
    if (offBits >= b.size()) return fail("truncated pixel data");
    const uint8_t* data = &b[offBits];
    // Bytes available from the pixel offset to the end of the file.
    const size_t avail = b.size() - offBits;
    const int w = int(width), h = int(height);

    QImage img(w, h, QImage::Format_ARGB32);
    if (img.isNull()) return fail("out of memory");
    // The pre-fill gives pixels that run-length data skips (deltas, early line or bitmap ends) the
    // colour of palette index 0, or black without a palette.
    img.fill(palette.empty() ? qRgb(0, 0, 0) : palette[0]);
    // In a bottom-up file, stored row 0 is the image's last scanline.
    auto lineFor = [&](int row) {  // row counted from the file's first stored row
        return reinterpret_cast<QRgb*>(img.scanLine(topDown ? row : h - 1 - row));
    };
    // An out-of-range index only sets `bad`; the decode fails once the loop is done.
    auto color = [&](uint32_t index, bool& bad) {
        if (index >= palette.size()) {
            bad = true;
            return QRgb(0);
        }
        return palette[index];
    };

    if (compression == kRle8 || compression == kRle4) {
        if (topDown) return fail("run-length data must be bottom-up");
        size_t i = 0;
        int x = 0, y = 0;
        bool bad = false, end = false;
        // Pixels beyond the width or height are dropped but still advance x.
        auto put = [&](uint32_t index) {
            if (x < w && y < h) lineFor(y)[x] = color(index, bad);
            ++x;
        };
        while (!end) {
            // Every record is two bytes; running out before the end-of-bitmap mark is a failure.
            if (avail - i < 2) return fail("truncated run-length data");
            uint8_t n = data[i], v = data[i + 1];
            i += 2;
            if (n > 0) {
                for (int k = 0; k < n; ++k)
                    put(compression == kRle8 ? v : (k % 2 ? v & 0x0F : v >> 4));
            } else if (v == 0) {
                // Escape 0,0: end of line.
                x = 0;
                ++y;
            } else if (v == 1) {
                end = true;
            } else if (v == 2) {
                if (avail - i < 2) return fail("truncated run-length data");
                // Escape 0,2: the next two bytes move right and down.
                x += data[i];
                y += data[i + 1];
                i += 2;
            } else {
                // An absolute run of v pixels, padded to an even byte count: RLE4 with v=5 needs 3
                // bytes, padded to 4; RLE8 with v=3 also takes 4.
                size_t bytes = compression == kRle8 ? v : (size_t(v) + 1) / 2;
                size_t padded = (bytes + 1) & ~size_t(1);
                if (avail - i < padded) return fail("truncated run-length data");
                for (int k = 0; k < v; ++k) {
                    uint8_t byte = data[i + (compression == kRle8 ? k : k / 2)];
                    put(compression == kRle8 ? byte : (k % 2 ? byte & 0x0F : byte >> 4));
                }
                i += padded;
            }
            // Stops once past the last row; y equal to h still lets the end mark be read.
            if (y > h) break;
        }
        if (bad) return fail("palette index out of range");
        out = img.convertToFormat(QImage::Format_RGB32);
        return true;
    }

    // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes, stored as 12.
    const size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    if (stride * size_t(h) > avail) return fail("truncated pixel data");
    Channel red(masks[0]), green(masks[1]), blue(masks[2]), alphaChannel(masks[3]);
    bool anyAlpha = false, bad = false;
    for (int row = 0; row < h; ++row) {
        const uint8_t* s = data + size_t(row) * stride;
        QRgb* line = lineFor(row);
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
                case 1:
                    // The most significant bit is the leftmost pixel.
                    line[x] = color((s[x / 8] >> (7 - x % 8)) & 1, bad);
                    break;
                case 4:
                    // The high nibble is the left pixel.
                    line[x] = color((s[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F, bad);
                    break;
                case 8:
                    line[x] = color(s[x], bad);
                    break;
                case 24:
                    line[x] = qRgb(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
                    break;
                case 16:
                case 32: {
                    uint32_t v = bpp == 16 ? Le16(s + 2 * x) : Le32(s + 4 * x);
                    uint8_t a = masks[3] ? alphaChannel.Get(v) : 255;
                    // Any pixel with a non-zero alpha field marks the alpha channel as used.
                    if (masks[3] && (v & masks[3])) anyAlpha = true;
                    line[x] = qRgba(red.Get(v), green.Get(v), blue.Get(v), a);
                    break;
                }
            }
        }
    }
    if (bad) return fail("palette index out of range");
    if (masks[3] && !anyAlpha) {
        // An alpha channel that is zero throughout is unused: the picture is opaque.
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < w; ++x) line[x] |= 0xFF000000;
        }
        out = img.convertToFormat(QImage::Format_RGB32);
        return true;
    }
    // The picture stays ARGB only when an alpha mask was present and used.
    out = masks[3] ? img : img.convertToFormat(QImage::Format_RGB32);
    return true;
}

// Writes a 14-byte file header and a 40-byte info header, then uncompressed rows of 24 or 32 bits;
// a null image gives an empty vector. The zero-initialised buffer supplies row padding and the
// header fields left unwritten.
std::vector<uint8_t> EncodeBmp(const QImage& image, bool withAlpha) {
    if (image.isNull()) return {};
    // One 32-bit layout, so qRed and the other accessors read every pixel the same way.
    QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    const int bpp = withAlpha ? 32 : 24;
    const size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    const size_t dataSize = stride * size_t(h);
    const uint32_t offBits = 14 + 40;
    std::vector<uint8_t> out(offBits + dataSize, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, offBits);
    put32(14, 40);
    put32(18, uint32_t(w));
    // A positive height means bottom-up rows, which is why row y is taken from scanline h-1-y.
    put32(22, uint32_t(h));
    put16(26, 1);
    put16(28, uint32_t(bpp));
    // Compression 0 even with alpha: DecodeBmp reads such 32-bit data with its default alpha mask,
    // and treats an alpha that is zero throughout as opaque.
    put32(30, 0);
    put32(34, uint32_t(dataSize));
    put32(38, 3780);  // 96 dpi in pixels per metre
    put32(42, 3780);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - y));
        uint8_t* d = out.data() + offBits + size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            QRgb p = line[x];
            // Each pixel is 3 or 4 bytes, stored blue, green, red, then alpha.
            uint8_t* px = d + size_t(x) * (bpp / 8);
            px[0] = uint8_t(qBlue(p));
            px[1] = uint8_t(qGreen(p));
            px[2] = uint8_t(qRed(p));
            if (withAlpha) px[3] = uint8_t(qAlpha(p));
        }
    }
    return out;
}
