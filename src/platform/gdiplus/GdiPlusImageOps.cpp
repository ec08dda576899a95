// Image operations of the flat drawing layer: thumbnails, rotation and flips, saving through the
// platform's encoders, platform bitmaps, and the colour adjustments of image attributes.

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/core/Files.h"
#include "platform/gdiplus/GdiPlusInternal.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/ui/Imaging.h"

namespace {
// Every codec identifier shares all fields except the first 32-bit one, so each encoder constant
// passes only that field.
constexpr GpGuid Codec(uint32_t d1) {
    return {d1, 0x1A04, 0x11D3, {0x9A, 0x73, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};
}
}  // namespace

// The save functions compare a caller's clsid against these by value, and GdipGetImageEncoders
// reports them.
const GpGuid EncoderClsidBMP = Codec(0x557CF400);
const GpGuid EncoderClsidJPEG = Codec(0x557CF401);
const GpGuid EncoderClsidGIF = Codec(0x557CF402);
// GIF and TIFF have identifiers but no kEncoders row or Encode branch, so saving with them returns
// UnknownImageFormat.
const GpGuid EncoderClsidTIFF = Codec(0x557CF405);
const GpGuid EncoderClsidPNG = Codec(0x557CF406);
// EncoderQuality and EncoderSaveFlag are parameter categories that LongParam looks up in an
// EncoderParameters list.
const GpGuid EncoderQuality{
    0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};
const GpGuid EncoderSaveFlag{
    0x292266FC, 0xAC40, 0x47BF, {0x8C, 0xFC, 0xA8, 0x5B, 0x89, 0xA6, 0x55, 0xDE}};

namespace {

// Packs Qt's channels into the ARGB layout: alpha in the top byte, then red, green and blue.
// Opaque red gives 0xFFFF0000.
ARGB ToArgb(QRgb p) {
    return (ARGB(qAlpha(p)) << 24) | (ARGB(qRed(p)) << 16) | (ARGB(qGreen(p)) << 8) | qBlue(p);
}
QRgb ToQRgb(ARGB c) { return qRgba(ARGBr(c), ARGBg(c), ARGBb(c), ARGBa(c)); }

// Maps a unit-range value to a byte by rounding and then clamping. 0.5 gives 128 (lround of
// 127.5), and -0.2 or 1.3 give 0 and 255.
int Channel(double v) { return std::clamp(int(std::lround(v * 255.0)), 0, 255); }

// Multiplies the row vector (r, g, b, a, 1), scaled to 0..1, by the 5x5 matrix. Row 4 therefore
// acts as an offset: an identity matrix with m[4][0] = 0.2 adds 51 to red. Only four output
// columns are computed, and each is clamped back to a byte.
ARGB ThroughMatrix(const ColorMatrix& m, ARGB c) {
    const double in[5] = {ARGBr(c) / 255.0, ARGBg(c) / 255.0, ARGBb(c) / 255.0, ARGBa(c) / 255.0,
                          1.0};
    double out[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i) out[j] += in[i] * m.m[i][j];
    return (ARGB(Channel(out[3])) << 24) | (ARGB(Channel(out[0])) << 16) |
           (ARGB(Channel(out[1])) << 8) | ARGB(Channel(out[2]));
}

// Red, green and blue go through f while alpha is kept. f must return 0..255, because its result
// is shifted without masking.
ARGB EachRgb(ARGB c, const std::function<int(int)>& f) {
    return (c & 0xFF000000u) | (ARGB(f(ARGBr(c))) << 16) | (ARGB(f(ARGBg(c))) << 8) |
           ARGB(f(ARGBb(c)));
}

// The amount of one ink (0..255) in the colour's CMYK separation, black taken out first.
int Ink(ARGB c, ColorChannelFlags flag) {
    // For orange (255, 128, 0): k = 0, cyan = 0, magenta ≈ 0.5 → 127, yellow = 255.
    const double r = ARGBr(c) / 255.0, g = ARGBg(c) / 255.0, b = ARGBb(c) / 255.0;
    const double k = 1.0 - std::max({r, g, b});
    if (flag == ColorChannelFlagsK) return Channel(k);
    // Pure black makes the divisor zero, so every coloured ink is 0 for it.
    if (k >= 1.0) return 0;
    const double v = flag == ColorChannelFlagsC ? r : flag == ColorChannelFlagsM ? g : b;
    return Channel((1.0 - v - k) / (1.0 - k));
}

// The kind indexes GpImageAttributes::kinds, so this check guards that array access.
bool ValidKind(ColorAdjustType type) { return type >= 0 && type < ColorAdjustTypeCount; }

// The adjustments of one kind for a setter; nullptr for a bad handle or kind.
GpColorAdjust* KindOf(GpImageAttributes* attributes, ColorAdjustType type) {
    return attributes && ValidKind(type) ? &attributes->kinds[type] : nullptr;
}

}  // namespace

// Applies one kind's adjustments in a fixed order: key, remap, matrix, threshold, gamma, output
// channel. It returns false, with c unchanged, when the colour is keyed out, and callers turn that
// into transparency. Otherwise c holds the adjusted colour.
bool AdjustColor(const GpColorAdjust& a, ARGB& c) {
    // noOp overrides every other setting, including the colour key.
    if (a.noOp) return true;
    if (a.keyed) {
        // Each of red, green and blue must lie inclusively between the matching bytes of keyLow
        // and keyHigh. Alpha is never compared.
        auto in = [&](int v, int shift) {
            return v >= int((a.keyLow >> shift) & 0xFF) && v <= int((a.keyHigh >> shift) & 0xFF);
        };
        if (in(ARGBr(c), 16) && in(ARGBg(c), 8) && in(ARGBb(c), 0)) return false;
    }
    // The match uses the full ARGB value, alpha included. Only the first matching entry applies,
    // so later duplicates are ignored.
    for (const ColorMap& m : a.remap) {
        if (m.oldColor == c) {
            c = m.newColor;
            break;
        }
    }
    if (a.matrix) {
        // Grey means equal red, green and blue. With the default flag every colour uses
        // colorMatrix. With AltGray, greys use grayMatrix. With any other flag value, greys pass
        // unchanged.
        const bool grey = ARGBr(c) == ARGBg(c) && ARGBg(c) == ARGBb(c);
        if (!grey || a.matrixFlags == ColorMatrixFlagsDefault)
            c = ThroughMatrix(a.colorMatrix, c);
        else if (a.matrixFlags == ColorMatrixFlagsAltGray)
            c = ThroughMatrix(a.grayMatrix, c);
    }
    if (a.threshold) {
        // thresholdValue is limited to 0..1 by its setter. 0.5 gives a level of 128, so each
        // channel at 128 or above becomes 255 and anything lower becomes 0.
        const int level = Channel(a.thresholdValue);
        c = EachRgb(c, [&](int v) { return v >= level ? 255 : 0; });
    }
    // Each channel is raised to gammaValue in unit range. With gamma 2, a channel of 128 becomes
    // about 64.
    if (a.gamma)
        c = EachRgb(c, [&](int v) { return Channel(std::pow(v / 255.0, double(a.gammaValue))); });
    // ColorChannelFlagsLast marks that no channel is chosen. The chosen ink amount is inverted
    // into one grey level for all three channels, so full ink shows as black, and alpha is kept.
    if (a.channel && a.channelFlags != ColorChannelFlagsLast) {
        const int grey = 255 - Ink(c, a.channelFlags);
        c = EachRgb(c, [&](int) { return grey; });
    }
    return true;
}

// Reads only the bitmap kind. It rewrites the scanlines in place as QRgb values, so the image is
// assumed to hold 32-bit premultiplied pixels. Each pixel is unpremultiplied for adjustment and
// premultiplied again afterwards, and keyed pixels become 0 (transparent black).
void ApplyImageAttributes(QImage& image, const GpImageAttributes& attr) {
    const GpColorAdjust& a = attr.ForKind(ColorAdjustTypeBitmap);
    // Returns before the per-pixel loop when Any reports nothing set or noOp is on.
    if (!a.Any() || a.noOp) return;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            ARGB c = ToArgb(qUnpremultiply(line[x]));
            line[x] = AdjustColor(a, c) ? qPremultiply(ToQRgb(c)) : 0;
        }
    }
}

// ---- Image operations -----------------------------------------------------------------------

Status GdipGetImageThumbnail(GpImage* image, uint32_t width, uint32_t height, GpImage** thumb) {
    // From here on, *thumb is nullptr on every failure.
    if (!thumb) return InvalidParameter;
    *thumb = nullptr;
    // The product is taken in 64 bits, so width*height cannot overflow before the kMaxImagePixels
    // check.
    if (!image || image->image.isNull() || width == 0 || height == 0 ||
        int64_t(width) * height > kMaxImagePixels)
        return InvalidParameter;
    // The caller owns the new image. The aspect ratio is not kept, so the result is exactly width
    // by height.
    auto t = new GpImage;
    t->image = image->image.scaled(int(width), int(height), Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
    t->format = ImageFormatMemoryBMP;
    t->pixelFormat = PixelFormat32bppPARGB;
    *thumb = t;
    return Ok;
}

Status GdipImageRotateFlip(GpImage* image, RotateFlipType type) {
    // Types 0..7 map to 0..3 quarter turns, repeating. Types from RotateNoneFlipX up also mirror
    // horizontally after rotating. For example, type 5 turns 90 degrees and then mirrors.
    if (!image || image->image.isNull() || type < 0 || type > 7) return InvalidParameter;
    static constexpr int kQuarterTurns[] = {0, 1, 2, 3, 0, 1, 2, 3};
    QImage img = image->image;
    if (kQuarterTurns[type] != 0)
        img = img.transformed(QTransform().rotate(90.0 * kQuarterTurns[type]));
    if (type >= RotateNoneFlipX) img = img.mirrored(true, false);
    // Normalises the format, since transformed and mirrored may change it, so in-place pixel code
    // such as ApplyImageAttributes sees premultiplied ARGB32.
    image->image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return Ok;
}

namespace {

// One row links an encoder identifier to its format and the strings that GdipGetImageEncoders
// reports. Encode dispatches on the same identifiers.
struct Encoder {
    const GpGuid* clsid;
    const GpGuid* format;
    const char* name;
    const char* mime;
    const char* extensions;
};
const Encoder kEncoders[] = {
    {&EncoderClsidBMP, &ImageFormatBMP, "Built-in BMP Codec", "image/bmp", "*.BMP;*.DIB;*.RLE"},
    {&EncoderClsidJPEG, &ImageFormatJPEG, "Built-in JPEG Codec", "image/jpeg",
     "*.JPG;*.JPEG;*.JPE;*.JFIF"},
    {&EncoderClsidPNG, &ImageFormatPNG, "Built-in PNG Codec", "image/png", "*.PNG"},
};

// The value of a one-value long parameter of the category, if given.
const uint32_t* LongParam(const EncoderParameters* params, const GpGuid& category) {
    // The returned pointer aims into the caller's parameter list and is valid only while that list
    // lives. The first entry that is a long with at least one value wins.
    if (!params || !params->Parameter) return nullptr;
    for (uint32_t i = 0; i < params->Count; ++i) {
        const EncoderParameter& p = params->Parameter[i];
        if (p.Guid == category && p.NumberOfValues >= 1 &&
            p.Type == EncoderParameterValueTypeLong && p.Value)
            return static_cast<const uint32_t*>(p.Value);
    }
    return nullptr;
}

// Encodes into out. An empty encoder result is reported as GenericError.
Status Encode(GpImage* image, const GpGuid* clsid, const EncoderParameters* params,
              std::vector<uint8_t>& out) {
    if (!image || image->image.isNull() || !clsid) return InvalidParameter;
    // Multi-frame saving is refused, as it is in GdipSaveAdd and GdipSaveAddImage.
    if (const uint32_t* flag = LongParam(params, EncoderSaveFlag);
        flag && *flag == EncoderValueMultiFrame)
        return NotImplemented;
    // Every encoder receives unpremultiplied ARGB32.
    const QImage plain = image->image.convertToFormat(QImage::Format_ARGB32);
    if (*clsid == EncoderClsidBMP) {
        // BMP keeps alpha only when the image has an alpha channel and that bit is set in its
        // stored pixel format.
        out = EncodeBmp(plain, plain.hasAlphaChannel() && image->pixelFormat & 0x40000);
    } else if (*clsid == EncoderClsidJPEG) {
        const uint32_t* q = LongParam(params, EncoderQuality);
        // Quality above 100 is rejected, 0 is raised to 1, and 75 is used when no quality
        // parameter is given.
        if (q && *q > 100) return InvalidParameter;
        out = EncodeJpeg(plain, q ? std::max<int>(1, int(*q)) : 75);
    } else if (*clsid == EncoderClsidPNG) {
        out = EncodePng(plain);
    } else {
        return UnknownImageFormat;
    }
    return out.empty() ? GenericError : Ok;
}

}  // namespace

// Replaces the vector's contents with one entry per kEncoders row, in table order.
Status GdipGetImageEncoders(std::vector<ImageCodecInfo>* encoders) {
    if (!encoders) return InvalidParameter;
    encoders->clear();
    for (const Encoder& e : kEncoders)
        encoders->push_back({*e.clsid, *e.format, e.name, e.mime, e.extensions});
    return Ok;
}

Status GdipSaveImageToStream(GpImage* image, std::vector<uint8_t>* stream, const GpGuid* clsid,
                             const EncoderParameters* params) {
    if (!stream) return InvalidParameter;
    std::vector<uint8_t> bytes;
    const Status s = Encode(image, clsid, params, bytes);
    // Bytes are appended after any existing stream contents. On failure the stream is left
    // untouched.
    if (s == Ok) stream->insert(stream->end(), bytes.begin(), bytes.end());
    return s;
}

Status GdipSaveImageToFile(GpImage* image, const std::string& fileName, const GpGuid* clsid,
                           const EncoderParameters* params) {
    if (fileName.empty()) return InvalidParameter;
    std::vector<uint8_t> bytes;
    const Status s = Encode(image, clsid, params, bytes);
    if (s != Ok) return s;
    // A failed file write is reported as Win32Error.
    return WriteAllBytes(fileName, bytes) ? Ok : Win32Error;
}

// Only the handle is validated; the parameters are not read.
Status GdipSaveAdd(GpImage* image, const EncoderParameters*) {
    return image ? NotImplemented : InvalidParameter;
}

Status GdipSaveAddImage(GpImage* image, GpImage* newImage, const EncoderParameters*) {
    return image && newImage ? NotImplemented : InvalidParameter;
}

Status GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, TBitmap** hbmReturn, ARGB background) {
    if (!hbmReturn) return InvalidParameter;
    *hbmReturn = nullptr;
    if (!bitmap || bitmap->image.isNull()) return InvalidParameter;
    // The bitmap is drawn with QPainter's default source-over onto a canvas filled with the
    // background colour, so transparent pixels take on that colour.
    QImage img(bitmap->image.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor::fromRgba(ToQRgb(background)));
    {
        // The painter is scoped so it has finished with img before img is converted.
        QPainter p(&img);
        p.drawImage(0, 0, bitmap->image);
    }
    // The caller owns the returned TBitmap.
    auto* bmp = new TBitmap;
    bmp->SetPixelFormat(pf32bit);
    bmp->SetImage(img.convertToFormat(QImage::Format_ARGB32));
    *hbmReturn = bmp;
    return Ok;
}

// ---- Image attributes -----------------------------------------------------------------------

Status GdipCreateImageAttributes(GpImageAttributes** attributes) {
    if (!attributes) return InvalidParameter;
    *attributes = new GpImageAttributes;
    return Ok;
}
// The copy constructor copies every kind together with the wrap settings.
Status GdipCloneImageAttributes(GpImageAttributes* attributes, GpImageAttributes** clone) {
    if (!attributes || !clone) return InvalidParameter;
    *clone = new GpImageAttributes(*attributes);
    return Ok;
}
Status GdipDisposeImageAttributes(GpImageAttributes* attributes) {
    if (!attributes) return InvalidParameter;
    delete attributes;
    return Ok;
}
// Restores the kind's defaults, dropping every adjustment of that kind.
Status GdipResetImageAttributes(GpImageAttributes* attributes, ColorAdjustType type) {
    GpColorAdjust* a = KindOf(attributes, type);
    if (!a) return InvalidParameter;
    *a = GpColorAdjust();
    return Ok;
}
Status GdipSetImageAttributesToIdentity(GpImageAttributes* attributes, ColorAdjustType type) {
    GpColorAdjust* a = KindOf(attributes, type);
    if (!a) return InvalidParameter;
    // Only the colour matrix is switched off. Key, remap, threshold, gamma and channel settings
    // stay.
    a->matrix = false;
    return Ok;
}
Status GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, ColorAdjustType type,
                                       bool enable, ARGB low, ARGB high) {
    GpColorAdjust* a = KindOf(attributes, type);
    if (!a) return InvalidParameter;
    a->keyed = enable;
    // Disabling the key also zeroes both bounds.
    a->keyLow = enable ? low : 0;
    a->keyHigh = enable ? high : 0;
    return Ok;
}
Status GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type,
                                         bool enable, const ColorMatrix* colorMatrix,
                                         const ColorMatrix* grayMatrix, ColorMatrixFlags flags) {
    GpColorAdjust* a = KindOf(attributes, type);
    if (!a) return InvalidParameter;
    // Disabling keeps the stored matrices; enabling again replaces them.
    if (!enable) {
        a->matrix = false;
        return Ok;
    }
    if (!colorMatrix || flags < ColorMatrixFlagsDefault || flags > ColorMatrixFlagsAltGray ||
        (flags == ColorMatrixFlagsAltGray && !grayMatrix))
        return InvalidParameter;
    a->matrix = true;
    a->colorMatrix = *colorMatrix;
    // Without a grey matrix, a default-constructed ColorMatrix is stored.
    a->grayMatrix = grayMatrix ? *grayMatrix : ColorMatrix();
    a->matrixFlags = flags;
    return Ok;
}
namespace {
// A value-carrying adjustment: switched on with a value inside [low, high], or off with its
// neutral value.
Status SetRanged(GpImageAttributes* attributes, ColorAdjustType type, bool enable, float value,
                 float low, float high, float neutral, bool GpColorAdjust::*on,
                 float GpColorAdjust::*field) {
    // Pointers to members let one routine set any flag/value pair. The negated range test also
    // rejects NaN.
    GpColorAdjust* a = KindOf(attributes, type);
    if (!a) return InvalidParameter;
    if (enable && !(value >= low && value <= high)) return InvalidParameter;
    a->*on = enable;
    a->*field = enable ? value : neutral;
    return Ok;
}
}  // namespace

Status GdipSetImageAttributesThreshold(GpImageAttributes* attributes, ColorAdjustType type,
                                       bool enable, float threshold) {
    // Threshold must be within 0..1 and resets to 0 when disabled.
    return SetRanged(attributes, type, enable, threshold, 0, 1, 0, &GpColorAdjust::threshold,
                     &GpColorAdjust::thresholdValue);
}
Status GdipSetImageAttributesGamma(GpImageAttributes* attributes, ColorAdjustType type, bool enable,
                                   float gamma) {
    // Gamma must be within 0.1..5 and resets to 1 when disabled.
    return SetRanged(attributes, type, enable, gamma, 0.1f, 5.0f, 1, &GpColorAdjust::gamma,
                     &GpColorAdjust::gammaValue);
}
Status GdipSetImageAttributesNoOp(GpImageAttributes* attributes, ColorAdjustType type,
                                  bool enable) {
    GpColorAdjust* a = KindOf(attributes, type);
    if (!a) return InvalidParameter;
    // When set, AdjustColor leaves colours untouched and ApplyImageAttributes skips the image.
    a->noOp = enable;
    return Ok;
}
Status GdipSetImageAttributesOutputChannel(GpImageAttributes* attributes, ColorAdjustType type,
                                           bool enable, ColorChannelFlags channelFlags) {
    GpColorAdjust* a = KindOf(attributes, type);
    if (!a) return InvalidParameter;
    // Valid channels run from C up to, but not including, Last.
    if (enable && (channelFlags < ColorChannelFlagsC || channelFlags >= ColorChannelFlagsLast))
        return InvalidParameter;
    a->channel = enable;
    a->channelFlags = enable ? channelFlags : ColorChannelFlagsLast;
    return Ok;
}
Status GdipSetImageAttributesOutputChannelColorProfile(GpImageAttributes* attributes,
                                                       ColorAdjustType type, bool enable,
                                                       const std::string&) {
    // Only disabling a colour profile succeeds.
    if (!KindOf(attributes, type)) return InvalidParameter;
    return enable ? NotImplemented : Ok;
}
Status GdipSetImageAttributesRemapTable(GpImageAttributes* attributes, ColorAdjustType type,
                                        bool enable, uint32_t mapSize, const ColorMap* map) {
    GpColorAdjust* a = KindOf(attributes, type);
    if (!a) return InvalidParameter;
    if (!enable) {
        a->remap.clear();
        return Ok;
    }
    if (!map || mapSize == 0) return InvalidParameter;
    // The table is copied, so the caller's array need not outlive the call.
    a->remap.assign(map, map + mapSize);
    return Ok;
}
Status GdipSetImageAttributesWrapMode(GpImageAttributes* attributes, WrapMode wrap, ARGB color,
                                      bool clamp) {
    // Wrap settings belong to the whole attribute set, not to one kind.
    if (!attributes || wrap < WrapModeTile || wrap > WrapModeClamp) return InvalidParameter;
    attributes->wrap = wrap;
    attributes->wrapColor = color;
    attributes->wrapClamp = clamp;
    return Ok;
}
Status GdipGetImageAttributesAdjustedPalette(GpImageAttributes* attributes, ColorPalette* palette,
                                             ColorAdjustType type) {
    // Each palette entry is adjusted in place using the requested kind.
    if (!attributes || !palette || !ValidKind(type)) return InvalidParameter;
    const GpColorAdjust& a = attributes->ForKind(type);
    for (ARGB& entry : palette->Entries) {
        ARGB c = entry;
        // A keyed entry turns fully transparent, as a keyed pixel does.
        entry = AdjustColor(a, c) ? c : (c & 0x00FFFFFFu);
    }
    return Ok;
}
