#include "platform/ui/EnhMetafile.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>

#include "platform/ui/ImageCodecs.h"
#include "platform/ui/Imaging.h"

namespace {

// Record types and constants of the format.
constexpr uint32_t kEmrHeader = 1;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEmrStretchDIBits = 81;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kEmfVersion = 0x00010000;
constexpr uint32_t kSrcCopy = 0x00CC0020;
constexpr uint32_t kDibRgbColors = 0;
constexpr uint32_t kBiRgb = 0;
// The header with both of its extensions (pixel format and micrometres).
constexpr uint32_t kHeaderFixedSize = 108;
constexpr uint32_t kStretchFixedSize = 80;
constexpr uint32_t kBitmapInfoSize = 40;
constexpr uint32_t kEofSize = 20;
// The reference device: 100 x 100 inches at 96 pixels per inch, so every length in the file
// converts at exactly 96 ppi.
constexpr int32_t kDevicePixels = 9600;
constexpr int32_t kDeviceMillimetres = 2540;
constexpr double kHundredthsMmPerPixel = 2540.0 / 96;
constexpr int32_t kPixelsPerMetre = 3780;  // 96 ppi, rounded

class TLittleEndianWriter {
  public:
    explicit TLittleEndianWriter(std::vector<uint8_t>& out) : out_(out) {}
    void U16(uint16_t v) {
        out_.push_back(uint8_t(v));
        out_.push_back(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // An inclusive-inclusive rectangle, as the format keeps them.
    void Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        I32(left);
        I32(top);
        I32(right);
        I32(bottom);
    }

  private:
    std::vector<uint8_t>& out_;
};

uint32_t Padded4(uint32_t n) { return (n + 3) & ~3u; }

int32_t HundredthsMm(int pixels) {
    return static_cast<int32_t>(std::lround(pixels * kHundredthsMmPerPixel));
}

}  // namespace

std::vector<uint8_t> EncodeEmf(const QImage& image, const std::string& creator,
                               const std::string& description) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw EInvalidGraphic("An empty picture cannot be written as a metafile");
    const int32_t w = image.width(), h = image.height();
    if (int64_t(w) * h > kMaxImagePixels)
        throw EInvalidGraphic("The picture is too large for a metafile");
    // Creator, NUL, description, NUL, NUL, in UTF-16.
    const QString text = QString::fromUtf8(creator.c_str()) + QChar(0) +
                         QString::fromUtf8(description.c_str()) + QChar(0) + QChar(0);
    const uint32_t descChars = static_cast<uint32_t>(text.size());
    const uint32_t headerSize = kHeaderFixedSize + Padded4(descChars * 2);
    const uint32_t bitsSize = static_cast<uint32_t>(w) * static_cast<uint32_t>(h) * 4;
    const uint32_t stretchSize = kStretchFixedSize + kBitmapInfoSize + bitsSize;
    const uint32_t total = headerSize + stretchSize + kEofSize;

    std::vector<uint8_t> out;
    out.reserve(total);
    TLittleEndianWriter put(out);

    put.U32(kEmrHeader);
    put.U32(headerSize);
    put.Rect(0, 0, w - 1, h - 1);                              // bounds, pixels
    put.Rect(0, 0, HundredthsMm(w) - 1, HundredthsMm(h) - 1);  // frame, 0.01 mm
    put.U32(kEmfSignature);
    put.U32(kEmfVersion);
    put.U32(total);
    put.U32(3);  // records
    put.U16(1);  // handles: only the reserved entry 0
    put.U16(0);
    put.U32(descChars);
    put.U32(kHeaderFixedSize);
    put.U32(0);  // palette entries
    put.I32(kDevicePixels);
    put.I32(kDevicePixels);
    put.I32(kDeviceMillimetres);
    put.I32(kDeviceMillimetres);
    put.U32(0);  // no pixel format descriptor
    put.U32(0);
    put.U32(0);  // no OpenGL records
    put.U32(kDeviceMillimetres * 1000);
    put.U32(kDeviceMillimetres * 1000);
    for (const QChar c : text) put.U16(c.unicode());
    out.resize(headerSize, 0);

    put.U32(kEmrStretchDIBits);
    put.U32(stretchSize);
    put.Rect(0, 0, w - 1, h - 1);
    put.I32(0);  // destination x, y
    put.I32(0);
    put.I32(0);  // source x, y, width, height
    put.I32(0);
    put.I32(w);
    put.I32(h);
    put.U32(kStretchFixedSize);  // bitmap info: offset and size
    put.U32(kBitmapInfoSize);
    put.U32(kStretchFixedSize + kBitmapInfoSize);  // bits: offset and size
    put.U32(bitsSize);
    put.U32(kDibRgbColors);
    put.U32(kSrcCopy);
    put.I32(w);  // destination width, height
    put.I32(h);
    put.U32(kBitmapInfoSize);
    put.I32(w);
    put.I32(h);  // positive: rows bottom-up
    put.U16(1);
    put.U16(32);
    put.U32(kBiRgb);
    put.U32(bitsSize);
    put.I32(kPixelsPerMetre);
    put.I32(kPixelsPerMetre);
    put.U32(0);
    put.U32(0);
    // Transparent pixels are laid on white, as the picture shows on paper.
    QImage opaque(w, h, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter p(&opaque);
        p.drawImage(0, 0, image);
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.push_back(uint8_t(qBlue(line[x])));
            out.push_back(uint8_t(qGreen(line[x])));
            out.push_back(uint8_t(qRed(line[x])));
            out.push_back(0);
        }
    }

    put.U32(kEmrEof);
    put.U32(kEofSize);
    put.U32(0);   // palette entries
    put.U32(16);  // where they would start
    put.U32(kEofSize);
    return out;
}

std::vector<uint8_t> EnhancedMetafileBytes(const TGraphic& picture, const std::string& creator,
                                           const std::string& description) {
    return EncodeEmf(picture.ToImage(), creator, description);
}
