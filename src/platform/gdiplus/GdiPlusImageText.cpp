// Images, image attributes, fonts, string formats and text of the flat drawing layer.

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "platform/core/Files.h"
#include "platform/gdiplus/GdiPlusInternal.h"
#include "platform/ui/FontFamilies.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImageCodecs.h"

// The format identifiers below are stored in GpImage::format by the image constructors and handed
// back by GdipGetImageRawFormat; the loaders here assign only the PNG, JPEG and BMP ones, and
// GdipCreateBitmapFromScan0 assigns MemoryBMP.
const GpGuid ImageFormatMemoryBMP{
    0xB96B3CAA, 0x0728, 0x11D3, {0x9D, 0x7B, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};
const GpGuid ImageFormatBMP{0xB96B3CAB, 0x0728, 0x11D3, {0x9D, 0x7B, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};
const GpGuid ImageFormatEMF{0xB96B3CAC, 0x0728, 0x11D3, {0x9D, 0x7B, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};
const GpGuid ImageFormatWMF{0xB96B3CAD, 0x0728, 0x11D3, {0x9D, 0x7B, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};
const GpGuid ImageFormatJPEG{
    0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};
const GpGuid ImageFormatPNG{0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};
const GpGuid ImageFormatGIF{0xB96B3CB0, 0x0728, 0x11D3, {0x9D, 0x7B, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};
const GpGuid ImageFormatTIFF{
    0xB96B3CB1, 0x0728, 0x11D3, {0x9D, 0x7B, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};
const GpGuid ImageFormatEXIF{
    0xB96B3CB2, 0x0728, 0x11D3, {0x9D, 0x7B, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};
const GpGuid ImageFormatIcon{
    0xB96B3CB5, 0x0728, 0x11D3, {0x9D, 0x7B, 0, 0, 0xF8, 0x1E, 0xF3, 0x2E}};

namespace {

// The pixel format the file's header declares.
PixelFormat FileBitmapFormat(std::span<const uint8_t> b, TImageKind kind) {
    // Only the header is read, never the decoded pixels, so a truncated or unknown header falls
    // back to a fixed format instead of failing. JPEG and any other kind always report 24bppRGB.
    switch (kind) {
        case TImageKind::Png: {
            // Byte 25 is the IHDR colour type: 8 signature bytes, then the 4-byte chunk length,
            // 4-byte chunk type, 4-byte width, 4-byte height and 1-byte bit depth come before it.
            // Types 4 and 6 carry alpha, type 3 uses a palette, and the rest are reported as
            // 24-bit RGB.
            if (b.size() < 26) return PixelFormat32bppARGB;
            const int colorType = b[25];
            if (colorType == 4 || colorType == 6) return PixelFormat32bppARGB;
            if (colorType == 3) return PixelFormat8bppIndexed;
            return PixelFormat24bppRGB;
        }
        case TImageKind::Bmp: {
            // Bytes 28 and 29 are the little-endian bit count of the info header, which follows
            // the 14-byte file header. For example, 0x20 0x00 gives 32 and so 32bppRGB. A count of
            // 24 or any unlisted value falls to 24bppRGB.
            if (b.size() < 30) return PixelFormat24bppRGB;
            switch (b[28] | (b[29] << 8)) {
                case 1:
                    return PixelFormat1bppIndexed;
                case 4:
                    return PixelFormat4bppIndexed;
                case 8:
                    return PixelFormat8bppIndexed;
                case 16:
                    return PixelFormat16bppRGB565;
                case 32:
                    return PixelFormat32bppRGB;
                default:
                    return PixelFormat24bppRGB;
            }
        }
        default:
            return PixelFormat24bppRGB;
    }
}

}  // namespace

// ---- Images ---------------------------------------------------------------------------------

Status GdipLoadImageFromBytes(const uint8_t* data, size_t size, GpImage** image) {
    if (!image) return InvalidParameter;
    *image = nullptr;
    // The output is cleared before the data check, so a caller sees null on every failure path.
    if (!data || size == 0) return InvalidParameter;
    const std::span<const uint8_t> bytes(data, size);
    const TImageKind kind = DetectImageKind(bytes);
    // A picture drawn many times (a splash, a fill) is loaded again for each use: the bytes
    // are decoded and converted once, and each image gets its own pixels only when drawn on.
    QImage decoded;
    std::string error;
    bool ok = false;
    GpGuid format;
    switch (kind) {
        case TImageKind::Png:
            ok = DecodeSharedPicture(DecodePng, bytes, decoded, &error, true);
            format = ImageFormatPNG;
            break;
        case TImageKind::Jpeg:
            ok = DecodeSharedPicture(DecodeJpeg, bytes, decoded, &error, true);
            format = ImageFormatJPEG;
            break;
        case TImageKind::Bmp:
            ok = DecodeSharedPicture(DecodeBmp, bytes, decoded, &error, true);
            format = ImageFormatBMP;
            break;
        case TImageKind::Unknown:
            break;
    }
    // Unknown kinds leave ok false and end here, as does a decoder that reports success but yields
    // a null picture.
    if (!ok || decoded.isNull()) return UnknownImageFormat;
    auto img = new GpImage;
    img->image = decoded;
    img->format = format;
    // The reported pixel format comes from the file header, not from the QImage format the decoder
    // produced.
    img->pixelFormat = FileBitmapFormat(bytes, kind);
    *image = img;
    return Ok;
}

Status GdipLoadImageFromFile(const std::string& fileName, GpImage** image) {
    if (!image) return InvalidParameter;
    *image = nullptr;
    // Any failure of ReadAllBytes is reported as FileNotFound, whatever its cause. An empty file
    // reaches the byte loader and comes back as InvalidParameter.
    auto bytes = ReadAllBytes(fileName, kMaxPictureFileBytes);
    if (!bytes) return FileNotFound;
    return GdipLoadImageFromBytes(bytes->data(), bytes->size(), image);
}

Status GdipCreateBitmapFromScan0(int width, int height, PixelFormat format, GpBitmap** bitmap) {
    if (!bitmap) return InvalidParameter;
    *bitmap = nullptr;
    // The product is taken in 64 bits so that sizes such as 50000 x 50000 (2.5e9) cannot wrap an
    // int and slip past the limit.
    if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxImagePixels)
        return InvalidParameter;
    auto img = new GpImage;
    // The pixels are always stored as premultiplied ARGB32, whatever format was asked for. The
    // requested format is only recorded, for GdipGetImagePixelFormat.
    img->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (img->image.isNull()) {
        delete img;
        return OutOfMemory;
    }
    img->image.fill(Qt::transparent);
    img->format = ImageFormatMemoryBMP;
    img->pixelFormat = format;
    *bitmap = img;
    return Ok;
}

Status GdipCloneImage(GpImage* image, GpImage** clone) {
    if (!image || !clone) return InvalidParameter;
    *clone = new GpImage(*image);
    (*clone)->image.detach();
    return Ok;
}

Status GdipDisposeImage(GpImage* image) {
    if (!image) return InvalidParameter;
    delete image;
    return Ok;
}

Status GdipGetImageRawFormat(GpImage* image, GpGuid* format) {
    if (!image || !format) return InvalidParameter;
    *format = image->format;
    return Ok;
}
Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) {
    if (!image || !format) return InvalidParameter;
    *format = image->pixelFormat;
    return Ok;
}
Status GdipGetImageWidth(GpImage* image, uint32_t* width) {
    if (!image || !width) return InvalidParameter;
    *width = uint32_t(image->image.width());
    return Ok;
}
Status GdipGetImageHeight(GpImage* image, uint32_t* height) {
    if (!image || !height) return InvalidParameter;
    *height = uint32_t(image->image.height());
    return Ok;
}

Status GdipBitmapGetPixel(GpBitmap* bitmap, int x, int y, ARGB* color) {
    // QImage::valid rejects coordinates outside the image, so negative or too-large x and y return
    // InvalidParameter instead of reading out of range.
    if (!bitmap || !color || !bitmap->image.valid(x, y)) return InvalidParameter;
    // The pixel is read as a 32-bit premultiplied value and unpremultiplied before packing. For
    // example, a stored half-transparent 0x80400000 comes back with red near 0x80, and the ARGB
    // result has alpha in the top byte.
    const QRgb p = qUnpremultiply(reinterpret_cast<const QRgb*>(bitmap->image.constScanLine(y))[x]);
    *color = (ARGB(qAlpha(p)) << 24) | (ARGB(qRed(p)) << 16) | (ARGB(qGreen(p)) << 8) | qBlue(p);
    return Ok;
}

Status GdipBitmapSetPixel(GpBitmap* bitmap, int x, int y, ARGB color) {
    if (!bitmap || !bitmap->image.valid(x, y)) return InvalidParameter;
    // Writing through scanLine detaches a shared image first, so clones are not affected. The
    // colour is premultiplied to match the storage format.
    reinterpret_cast<QRgb*>(bitmap->image.scanLine(y))[x] =
        qPremultiply(qRgba(ARGBr(color), ARGBg(color), ARGBb(color), ARGBa(color)));
    return Ok;
}

Status GdipBitmapReadPixels(GpBitmap* bitmap, uint32_t* pixels, size_t count) {
    if (!bitmap || !pixels) return InvalidParameter;
    const QImage& img = bitmap->image;
    // The caller's buffer must hold width x height entries with no row padding. For example, a 3 x
    // 2 bitmap needs count of at least 6, and pixel (x, y) lands at y * width + x.
    if (count < size_t(img.width()) * size_t(img.height())) return InsufficientBuffer;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = qUnpremultiply(line[x]);
            pixels[size_t(y) * img.width() + x] =
                (ARGB(qAlpha(p)) << 24) | (ARGB(qRed(p)) << 16) | (ARGB(qGreen(p)) << 8) | qBlue(p);
        }
    }
    return Ok;
}

namespace {

// The source part with keyed pixels made transparent.
QImage KeyedSource(const QImage& img, const QRect& src, const GpImageAttributes* attr) {
    // Attributes are applied to a copy of the source rectangle only, so the stored image is never
    // changed by drawing.
    QImage part = img.copy(src);
    if (attr) ApplyImageAttributes(part, *attr);
    return part;
}

}  // namespace

Status GdipDrawImageRect(GpGraphics* g, GpImage* image, float x, float y, float w, float h) {
    if (!image) return InvalidParameter;
    // The whole image is taken as the source, in pixels and without attributes.
    return GdipDrawImageRectRect(g, image, x, y, w, h, 0, 0, float(image->image.width()),
                                 float(image->image.height()), UnitPixel, nullptr);
}

Status GdipDrawImageRectRect(GpGraphics* g, GpImage* image, float dstx, float dsty, float dstw,
                             float dsth, float srcx, float srcy, float srcw, float srch, Unit_,
                             GpImageAttributes* attributes) {
    if (!g || !image || image->image.isNull()) return InvalidParameter;
    // Drawing is refused while g->dc is set, and the same check guards the text calls below.
    if (g->dc) return ObjectBusy;
    // The source is rounded to whole pixels and clipped to the image. For example, (-5, 0, 20, 10)
    // on a 10 x 10 image becomes (0, 0, 10, 10), and that part is then stretched over the whole
    // destination. The unit argument is ignored.
    const QRect src = QRectF(srcx, srcy, srcw, srch).toRect().intersected(image->image.rect());
    // A source lying fully outside the image draws nothing but still returns Ok.
    if (src.isEmpty()) return Ok;
    const QImage part = KeyedSource(image->image, src, attributes);
    // Images are placed on pixel corners, whatever the smoothing.
    GpScope s(g, false);
    s.P().drawImage(QRectF(dstx, dsty, dstw, dsth), part);
    return Ok;
}

// ---- Fonts ----------------------------------------------------------------------------------

Status GdipCreateFontFamilyFromName(const std::string& name, GpFontFamily** family) {
    if (!family) return InvalidParameter;
    *family = nullptr;
    // Only faces that FontFaceKnown accepts make a family. Its name is kept as given, and the
    // mapped name is what builds QFonts.
    if (!FontFaceKnown(name)) return FontFamilyNotFound;
    *family = new GpFontFamily{name, MapFontName(name), false};
    return Ok;
}

namespace {
Status Generic(GpFontFamily** family, const char* name, const char* face) {
    if (!family) return InvalidParameter;
    // Generic families live until the program ends; the object layer caches them.
    *family = new GpFontFamily{name, MapFontName(face), true};
    return Ok;
}
}  // namespace

Status GdipGetGenericFontFamilySansSerif(GpFontFamily** family) {
    return Generic(family, "Microsoft Sans Serif", "Microsoft Sans Serif");
}
Status GdipGetGenericFontFamilySerif(GpFontFamily** family) {
    return Generic(family, "Times New Roman", "Times New Roman");
}
Status GdipGetGenericFontFamilyMonospace(GpFontFamily** family) {
    return Generic(family, "Courier New", "Courier New");
}
Status GdipDeleteFontFamily(GpFontFamily* family) {
    if (!family) return InvalidParameter;
    delete family;
    return Ok;
}
Status GdipGetFamilyName(GpFontFamily* family, std::string* name) {
    if (!family || !name) return InvalidParameter;
    *name = family->name;
    return Ok;
}

Status GdipCreateFont(GpFontFamily* family, float emSize, int style, Unit_ unit, GpFont** font) {
    if (!font) return InvalidParameter;
    *font = nullptr;
    // The negated comparison also rejects NaN, which fails every comparison. Sizes above 10000 are
    // refused.
    if (!family || !(emSize > 0) || emSize > 10000) return InvalidParameter;
    double px = emSize;
    // Units are converted to pixels at 96 per inch. For example, 12 points give 16 px, 300
    // document units give 96 px and 25.4 mm give 96 px. Any other unit, pixel included, takes
    // emSize as pixels unchanged.
    switch (unit) {
        case UnitPoint:
            px = emSize * 96.0 / 72.0;
            break;
        case UnitInch:
            px = emSize * 96.0;
            break;
        case UnitDocument:
            px = emSize * 96.0 / 300.0;
            break;
        case UnitMillimeter:
            px = emSize * 96.0 / 25.4;
            break;
        default:
            break;
    }
    auto f = new GpFont;
    f->font = FamilyQFont(family->mapped);
    // The QFont gets a whole pixel size of at least 1, so 0.4 px rounds to 0 and is raised to 1.
    // pixelSize keeps the unrounded value for text padding.
    f->font.setPixelSize(std::max(1, int(std::lround(px))));
    f->font.setBold(style & FontStyleBold);
    f->font.setItalic(style & FontStyleItalic);
    f->font.setUnderline(style & FontStyleUnderline);
    f->font.setStrikeOut(style & FontStyleStrikeout);
    f->family = family->name;
    f->emSize = emSize;
    f->pixelSize = float(px);
    f->style = style;
    f->unit = unit;
    *font = f;
    return Ok;
}
Status GdipDeleteFont(GpFont* font) {
    if (!font) return InvalidParameter;
    delete font;
    return Ok;
}
Status GdipGetFontSize(GpFont* font, float* size) {
    if (!font || !size) return InvalidParameter;
    *size = font->emSize;
    return Ok;
}
Status GdipGetFontStyle(GpFont* font, int* style) {
    if (!font || !style) return InvalidParameter;
    *style = font->style;
    return Ok;
}
Status GdipGetFontHeight(GpFont* font, float* height) {
    if (!font || !height) return InvalidParameter;
    *height = float(QFontMetricsF(font->font).lineSpacing());
    return Ok;
}

// ---- String formats -------------------------------------------------------------------------

Status GdipCreateStringFormat(int flags, uint16_t, GpStringFormat** format) {
    // The second argument is ignored. All fields except flags keep GpStringFormat's defaults.
    if (!format) return InvalidParameter;
    *format = new GpStringFormat;
    (*format)->flags = flags;
    return Ok;
}
Status GdipCloneStringFormat(GpStringFormat* format, GpStringFormat** clone) {
    if (!clone) return InvalidParameter;
    *clone = nullptr;
    if (!format) return InvalidParameter;
    *clone = new GpStringFormat(*format);
    return Ok;
}
Status GdipDeleteStringFormat(GpStringFormat* format) {
    if (!format) return InvalidParameter;
    delete format;
    return Ok;
}

// Each use defines a setter that range-checks the value as an int before storing it, and a getter
// that copies the field out. Both reject a null format.
#define RV350_FORMAT_FIELD(SetName, GetName, Type, field, lo, hi)          \
    Status SetName(GpStringFormat* f, Type v) {                            \
        if (!f || int(v) < (lo) || int(v) > (hi)) return InvalidParameter; \
        f->field = v;                                                      \
        return Ok;                                                         \
    }                                                                      \
    Status GetName(GpStringFormat* f, Type* v) {                           \
        if (!f || !v) return InvalidParameter;                             \
        *v = f->field;                                                     \
        return Ok;                                                         \
    }
// Alignment and hotkey prefix accept 0 to 2 and trimming accepts 0 to 5. The flags range spans
// every int, so any flag word is stored.
RV350_FORMAT_FIELD(GdipSetStringFormatAlign, GdipGetStringFormatAlign, StringAlignment, align, 0, 2)
RV350_FORMAT_FIELD(GdipSetStringFormatLineAlign, GdipGetStringFormatLineAlign, StringAlignment,
                   lineAlign, 0, 2)
RV350_FORMAT_FIELD(GdipSetStringFormatFlags, GdipGetStringFormatFlags, int, flags, INT32_MIN,
                   INT32_MAX)
RV350_FORMAT_FIELD(GdipSetStringFormatTrimming, GdipGetStringFormatTrimming, StringTrimming,
                   trimming, 0, 5)
RV350_FORMAT_FIELD(GdipSetStringFormatHotkeyPrefix, GdipGetStringFormatHotkeyPrefix, HotkeyPrefix,
                   prefix, 0, 2)
#undef RV350_FORMAT_FIELD

// ---- Text -----------------------------------------------------------------------------------

namespace {

// Lay fills this once and the measuring, drawing and path calls read it. Lines hold the text after
// wrapping and prefix removal, so underline indexes count characters of those lines.
struct TextLayout {
    QStringList lines;
    std::vector<int> underline;  // index of the prefixed character per line, -1 none
    QRectF box;                  // the measured box, padding included
    // pad is added on each side of the box; ascent places the first baseline below the box top;
    // lineStep separates later baselines.
    double pad = 0;
    double ascent = 0;
    double lineStep = 0;
};

QString Clamped(const char16_t* text, int length) {
    // The text is scanned for its terminator even when a length is given, so it must be
    // null-terminated. For example, "abc" with length 5 gives "abc", and length 0 gives an empty
    // string.
    if (!text) return {};
    int n = 0;
    while (text[n]) ++n;
    // A length beyond the text, or negative, takes the whole text.
    if (length < 0 || length > n) length = n;
    return QString::fromUtf16(text, length);
}

QString ApplyPrefix(const QString& s, HotkeyPrefix prefix, int& underline) {
    underline = -1;
    // The Hide prefix strips ampersands like Show but never marks a character.
    if (prefix == HotkeyPrefixNone) return s;
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // An ampersand is dropped and the character after it is kept. So "&File" becomes "File"
        // with index 0 underlined, "A&&B" becomes "A&B" with none, and a trailing ampersand stays
        // as text. Only the first marked character is recorded.
        if (s[i] == u'&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != u'&' && underline < 0 && prefix == HotkeyPrefixShow) underline = out.size();
        }
        out += s[i];
    }
    return out;
}

// Greedy word wrap of one paragraph to width.
void Wrap(const QString& para, const QFontMetricsF& fm, double width, QStringList& out) {
    // A width of zero or less means no wrapping, and a paragraph that already fits is kept whole.
    if (width <= 0 || fm.horizontalAdvance(para) <= width) {
        out << para;
        return;
    }
    QString line;
    // Words are split at single spaces and never broken. A word wider than the width sits alone on
    // its own over-wide line.
    const QStringList words = para.split(u' ');
    for (const QString& w : words) {
        const QString candidate = line.isEmpty() ? w : line + u' ' + w;
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
            out << line;
            line = w;
        } else {
            line = candidate;
        }
    }
    out << line;
}

TextLayout Lay(const QString& text, const GpFont& font, const GpRectF* layout,
               const GpStringFormat* format) {
    TextLayout t;
    const QFontMetricsF fm(font.font);
    // The pad is scaled from the unrounded pixel size, so it follows the requested em size rather
    // than the QFont's whole-pixel size.
    t.pad = font.pixelSize * kStringPadEm;
    t.ascent = fm.ascent();
    t.lineStep = fm.lineSpacing();
    const bool noWrap = format && (format->flags & StringFormatFlagsNoWrap);
    const double lw = layout ? layout->Width : 0;
    const double lh = layout ? layout->Height : 0;
    const HotkeyPrefix prefix = format ? format->prefix : HotkeyPrefixNone;
    // Splitting always yields at least one paragraph, so lines is never empty and the height
    // formula below never goes below one line. A trailing carriage return is chopped so CRLF text
    // is handled like LF text.
    for (const QString& para : text.split(u'\n')) {
        QString p = para;
        if (p.endsWith(u'\r')) p.chop(1);
        QStringList wrapped;
        // Without a layout rectangle the width is 0 minus the padding, which is negative, so
        // nothing wraps.
        Wrap(p, fm, noWrap ? 0 : lw - 2 * t.pad, wrapped);
        for (const QString& line : wrapped) {
            int u = -1;
            t.lines << ApplyPrefix(line, prefix, u);
            t.underline.push_back(u);
        }
    }
    double w = 0;
    for (const QString& l : t.lines) w = std::max(w, fm.horizontalAdvance(l));
    w += 2 * t.pad;
    // One full line height plus a line step for each further line. For example, 3 lines with
    // height 15 and spacing 17 give 15 + 2 x 17 = 49.
    const double h = fm.height() + (t.lines.size() - 1) * t.lineStep;
    const double x0 = layout ? layout->X : 0, y0 = layout ? layout->Y : 0;
    double x = x0, y = y0;
    const StringAlignment a = format ? format->align : StringAlignmentNear;
    const StringAlignment la = format ? format->lineAlign : StringAlignmentNear;
    // Alignment applies only along a positive layout dimension. With width 100 and box width 40,
    // centring puts x at X + 30. A box wider than the rectangle starts before X.
    if (lw > 0) {
        if (a == StringAlignmentCenter) x = x0 + (lw - w) / 2;
        if (a == StringAlignmentFar) x = x0 + lw - w;
    }
    if (lh > 0) {
        if (la == StringAlignmentCenter) y = y0 + (lh - h) / 2;
        if (la == StringAlignmentFar) y = y0 + lh - h;
    }
    t.box = QRectF(x, y, w, h);
    return t;
}

}  // namespace

Status GdipMeasureString(GpGraphics* g, const char16_t* text, int length, GpFont* font,
                         const GpRectF* layoutRect, GpStringFormat* format, GpRectF* box,
                         int* codepointsFitted, int* linesFilled) {
    if (!g || !text || !font || !box) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    const QString s = Clamped(text, length);
    const TextLayout t = Lay(s, *font, layoutRect, format);
    *box = {float(t.box.x()), float(t.box.y()), float(t.box.width()), float(t.box.height())};
    // This reports the whole clamped length in UTF-16 units, whether or not every line fits the
    // rectangle.
    if (codepointsFitted) *codepointsFitted = int(s.size());
    if (linesFilled) *linesFilled = int(t.lines.size());
    return Ok;
}

Status GdipDrawString(GpGraphics* g, const char16_t* text, int length, GpFont* font,
                      const GpRectF* layoutRect, GpStringFormat* format, GpBrush* brush) {
    if (!g || !text || !font || !brush) return InvalidParameter;
    if (g->dc) return ObjectBusy;
    const QString s = Clamped(text, length);
    const TextLayout t = Lay(s, *font, layoutRect, format);
    GpScope scope(g, false);
    QPainter& p = scope.P();
    // Clipping needs a rectangle with positive width and height and no NoClip flag. Intersecting
    // keeps any clip already set on the graphics.
    const bool clipped = layoutRect && layoutRect->Width > 0 && layoutRect->Height > 0 &&
                         !(format && (format->flags & StringFormatFlagsNoClip));
    if (clipped) {
        p.setClipRect(QRectF(layoutRect->X, layoutRect->Y, layoutRect->Width, layoutRect->Height),
                      Qt::IntersectClip);
    }
    QFont f = font->font;
    // Both single-bit hints turn off antialiasing for this draw only, on a copy of the font.
    if (g->textHint == TextRenderingHintSingleBitPerPixel ||
        g->textHint == TextRenderingHintSingleBitPerPixelGridFit)
        f.setStyleStrategy(QFont::NoAntialias);
    p.setFont(f);
    // The brush becomes a zero-width cosmetic pen, since drawText fills glyphs with the pen. The
    // world transform is passed so brush geometry follows the current mapping.
    p.setPen(QPen(MakeQBrush(*brush, p.worldTransform()), 0));
    const QFontMetricsF fm(f);
    const StringAlignment a = format ? format->align : StringAlignmentNear;
    for (int i = 0; i < t.lines.size(); ++i) {
        const QString& line = t.lines[i];
        // The box is as wide as the widest line plus padding, so each line is aligned on its own
        // within that inner width. For example, a 30 px line in a 50 px inner width moves 10 px
        // right when centred.
        const double inner = t.box.width() - 2 * t.pad;
        double x = t.box.x() + t.pad;
        if (a == StringAlignmentCenter) x += (inner - fm.horizontalAdvance(line)) / 2;
        if (a == StringAlignmentFar) x += inner - fm.horizontalAdvance(line);
        const double baseline = t.box.y() + t.ascent + i * t.lineStep;
        p.drawText(QPointF(x, baseline), line);
        if (t.underline[i] >= 0) {
            const double ux = x + fm.horizontalAdvance(line.left(t.underline[i]));
            const double uw = fm.horizontalAdvance(line.mid(t.underline[i], 1));
            // The underline runs one pixel below the baseline, under the single marked character,
            // starting after the advance of the characters before it.
            p.drawLine(QPointF(ux, baseline + 1), QPointF(ux + uw, baseline + 1));
        }
    }
    return Ok;
}

Status GdipAddPathString(GpPath* path, const char16_t* text, int length, GpFontFamily* family,
                         int style, float emSize, const GpRectF* layoutRect,
                         GpStringFormat* format) {
    if (!path || !text || !family) return InvalidParameter;
    GpFont* font = nullptr;
    // The temporary font is created in pixels so emSize is used directly. Its failure status, for
    // example InvalidParameter for a zero size, is returned as is.
    Status st = GdipCreateFont(family, emSize, style, UnitPixel, &font);
    if (st != Ok) return st;
    const TextLayout t = Lay(Clamped(text, length), *font, layoutRect, format);
    for (int i = 0; i < t.lines.size(); ++i) {
        // Every line starts at the same left edge inside the padding; the path builds no per-line
        // alignment.
        path->path.addText(QPointF(t.box.x() + t.pad, t.box.y() + t.ascent + i * t.lineStep),
                           font->font, t.lines[i]);
    }
    // The box's top-left corner is recorded in points, the ellipse is cleared and the figure is
    // closed before the temporary font is released.
    path->points.push_back(t.box.topLeft());
    path->ellipse.reset();
    path->figureOpen = false;
    GdipDeleteFont(font);
    return Ok;
}

std::u16string GdipUtf8ToUtf16(const std::string& text) {
    // Qt replaces malformed UTF-8 sequences during this conversion, and the result is copied out
    // by UTF-16 unit count.
    const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

std::string GdipUtf16ToUtf8(const std::u16string& text) {
    // The UTF-16 text is converted by its own length, so embedded nulls are kept rather than
    // ending the string.
    return QString::fromUtf16(text.data(), qsizetype(text.size())).toStdString();
}
