/*
 * Holds a picture as its encoded file bytes plus an empty flag, and decodes them into a fresh
 * image for each draw, fill or size query. Every loading path (bytes, file, resource, URL, stored
 * data, a graphic or another picture) sets data_ and isEmpty_; the comments below note which paths
 * also refresh the cached sizes and fire OnChange. TGDIPPicture and TAdvGDIPPicture share this
 * base but draw differently. Bitmap data goes through a canvas bitmap with automatic transparency,
 * and TAdvGDIPPicture can also draw through TGPGraphics with a colour key or fill with a tiling
 * brush. The header readers at the end take width and height from JPEG, PNG, BMP, TIFF or GIF
 * bytes, chosen by file extension.
 */
#include "controls/gdiplus/GDIPicture.h"

#include <cctype>
#include <memory>

#include "platform/core/Files.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FormLoader.h"
#include "platform/ui/ImageCodecs.h"

// ---- Shared picture behaviour ---------------------------------------------------------------

void TGDIPPictureBase::Changed() {
    if (OnChange) OnChange(this);
}

// Returns a newly allocated image that the caller must delete, as every caller here does through
// unique_ptr. The result is nullptr when the picture is empty or decoding reports anything but Ok.
// Nothing is cached, so each call decodes the bytes again.
TGPImage* TGDIPPictureBase::Decode() const {
    if (isEmpty_ || data_.empty()) return nullptr;
    auto img = std::make_unique<TGPImage>(std::span<const uint8_t>(data_));
    if (img->LastResult() != Ok) return nullptr;
    return img.release();
}

// Returns false only when there are no bytes to measure. Otherwise sizes are stored, even 0 x 0,
// and the result is true.
bool TGDIPPictureBase::GetImageSizes() {
    if (isEmpty_ || data_.empty()) return false;
    // The program's own pictures, read from a description, all decode (a test decodes every
    // one): the header gives their size, and their pixels decode in the background for the
    // first draw instead of here for the size alone.
    int width = 0, height = 0;
    if (SizeDeferredPicture(data_, width, height)) {
        StoreSize(width, height);
        return true;
    }
    std::unique_ptr<TGPImage> img(Decode());
    // Bytes that do not decode give 0 x 0, and the sizes are still known.
    StoreSize(img ? int(img->GetWidth()) : 0, img ? int(img->GetHeight()) : 0);
    return true;
}

// Empty input is dropped unless TakesEmptyStream allows it. Sizes are refreshed before Changed, so
// OnChange handlers see the new width and height.
void TGDIPPictureBase::LoadFromBytes(std::span<const uint8_t> bytes) {
    if (bytes.empty() && !TakesEmptyStream()) return;
    data_.assign(bytes.begin(), bytes.end());
    isEmpty_ = false;
    GetImageSizes();
    Changed();
}

bool TGDIPPictureBase::LoadFromFile(const std::string& fileName) {
    auto bytes = ReadAllBytes(fileName, kMaxPictureFileBytes);
    // After a failed read, the old bytes stay in data_ but isEmpty_ hides them from Decode, and no
    // change is reported.
    if (!bytes) {
        isEmpty_ = true;
        return false;
    }
    data_ = std::move(*bytes);
    isEmpty_ = false;
    // OnClear fires before the new sizes are worked out and before OnChange.
    if (OnClear) OnClear(this);
    SizesAfterFileLoad(fileName);
    Changed();
    return true;
}

bool TGDIPPictureBase::LoadFromResourceName(const std::string& resName) {
    std::vector<uint8_t> bytes;
    // Paths that already start with ":/" are used as given, while "logo.png" becomes ":/logo.png".
    const std::string path = resName.rfind(":/", 0) == 0 ? resName : ":/" + resName;
    if (!ReadResourceBytes(path, bytes)) return false;
    LoadFromBytes(bytes);
    return true;
}

bool TGDIPPictureBase::LoadFromURL(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        const std::string p(prefix);
        return url.size() >= p.size() && UpperCase(url.substr(0, p.size())) == p;
    };
    // Only pictures of the program and files: never the network.
    if (startsWith("RES://")) {
        const std::string rest = url.substr(6);
        return !rest.empty() && LoadFromResourceName(rest);
    }
    if (startsWith("FILE://")) {
        const std::string rest = url.substr(7);
        return !rest.empty() && LoadFromFile(rest);
    }
    return false;
}

// Stores the bytes without measuring them or firing OnChange; TAdvGDIPPicture adds the size step
// on top.
void TGDIPPictureBase::ReadData(std::span<const uint8_t> bytes) {
    data_.assign(bytes.begin(), bytes.end());
    isEmpty_ = false;
}

void TGDIPPictureBase::SaveToStream(std::vector<uint8_t>& out) const {
    // Appends to out, keeping its earlier contents. The bytes are written even when the picture is
    // flagged empty.
    out.insert(out.end(), data_.begin(), data_.end());
}

void TGDIPPictureBase::Clear() {
    data_.clear();
    // OnChange fires before OnClear.
    isEmpty_ = true;
    Changed();
    if (OnClear) OnClear(this);
}

void TGDIPPictureBase::AssignGraphic(const TGraphic* graphic) {
    if (!graphic) return Clear();
    // The flag is set first, so a graphic this class refuses leaves the picture empty, with its
    // old bytes ignored and no change reported. On this path OnChange runs before the sizes are
    // refreshed.
    isEmpty_ = true;
    if (!TakesGraphic(*graphic)) return;
    data_ = graphic->SaveToBytes();
    isEmpty_ = false;
    Changed();
    GetImageSizes();
}

void TGDIPPictureBase::AssignPicture(const TPicture* picture) {
    if (!picture) return Clear();
    // A picture holding no graphic empties this one without calling OnChange or OnClear.
    if (!picture->Graphic()) {
        isEmpty_ = true;
        return;
    }
    AssignGraphic(picture->Graphic());
}

void TGDIPPictureBase::CopyBytesFrom(const TGDIPPictureBase& source) {
    data_ = source.data_;
    // An empty source makes this picture empty too, and GetImageSizes then keeps the old cached
    // sizes, since there is nothing to measure.
    isEmpty_ = data_.empty();
    Changed();
    GetImageSizes();
}

// ---- TGDIPPicture ---------------------------------------------------------------------------

void TGDIPPicture::Assign(const TPersistent& source) {
    // The flag is cleared before the class check, so a source of any other class leaves this
    // picture empty and reports no change.
    isEmpty_ = true;
    if (auto* p = dynamic_cast<const TGDIPPicture*>(&source)) CopyBytesFrom(*p);
}

bool TGDIPPicture::TakesGraphic(const TGraphic& graphic) const {
    // Only TBitmap graphics are taken; AssignGraphic leaves the picture empty for any other kind.
    return dynamic_cast<const TBitmap*>(&graphic) != nullptr;
}

namespace {

// A bitmap file drawn through the canvas with its bottom-left colour transparent.
std::unique_ptr<TBitmap> KeyedBitmap(const std::vector<uint8_t>& bytes) {
    auto bmp = std::make_unique<TBitmap>();
    try {
        bmp->LoadFromBytes(bytes);
    } catch (const EInvalidGraphic&) {
        // A file the bitmap class rejects gives nullptr, and the draw is skipped. Other exceptions
        // pass to the caller.
        return nullptr;
    }
    bmp->SetTransparentMode(tmAuto);
    bmp->SetTransparent(true);
    return bmp;
}

}  // namespace

void TGDIPPicture::Draw(TCanvas* canvas, const TRect& rect) {
    std::unique_ptr<TGPImage> img(Decode());
    if (!img || !canvas) return;
    // Bitmap data is redrawn from the raw bytes, stretched to rect through the canvas. The decoded
    // image serves only to learn the format, and no sizes are stored on this path.
    if (img->GetFormat() == ifBMP) {
        if (auto bmp = KeyedBitmap(data_)) canvas->StretchDraw(rect, bmp.get());
        return;
    }
    // Other formats store their decoded size, then draw scaled into rect.
    StoreSize(int(img->GetWidth()), int(img->GetHeight()));
    TGPGraphics g(canvas);
    g.DrawImageRect(img.get(), rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TGDIPPicture::DrawImage(TGPGraphics* graphics, int x, int y) const {
    std::unique_ptr<TGPImage> img(Decode());
    if (img && graphics) graphics->DrawImage(img.get(), x, y);
}

void TGDIPPicture::DrawImageRect(TGPGraphics* graphics, int x, int y, int w, int h) const {
    std::unique_ptr<TGPImage> img(Decode());
    if (img && graphics) graphics->DrawImageRect(img.get(), x, y, w, h);
}

// ---- TAdvGDIPPicture ------------------------------------------------------------------------

void TAdvGDIPPicture::Assign(const TPersistent& source) {
    isEmpty_ = true;
    if (auto* p = dynamic_cast<const TAdvGDIPPicture*>(&source)) CopyBytesFrom(*p);
}

void TAdvGDIPPicture::ReadData(std::span<const uint8_t> bytes) {
    // Empty data is ignored, so a stored empty picture never wipes the current one. Otherwise the
    // bytes are stored and then measured.
    if (bytes.empty()) return;
    TGDIPPictureBase::ReadData(bytes);
    GetImageSizes();
}

void TAdvGDIPPicture::Draw(TCanvas* canvas, const TRect& rect) {
    std::unique_ptr<TGPImage> img(Decode());
    if (!img || !canvas) return;
    if (img->GetFormat() == ifBMP) {
        // Unlike TGDIPPicture, bitmaps here are drawn at natural size at rect's top-left corner,
        // not stretched.
        if (auto bmp = KeyedBitmap(data_)) canvas->Draw(rect.Left, rect.Top, bmp.get());
        return;
    }
    StoreSize(int(img->GetWidth()), int(img->GetHeight()));
    TGPGraphics g(canvas);
    g.DrawImageRect(img.get(), rect.Left, rect.Top, rect.Width(), rect.Height());
}

// Caches format details and the decoded size. DrawKeyed reads width_ and height_, so this must run
// before it.
void TAdvGDIPPicture::NoteFormat(TGPImage* image) {
    hasAlpha_ = image->HasAlphaChannel();
    hasPalette_ = image->HasPalette();
    pixelDepth_ = image->GetPixelDepth();
    pixelFormat_ = image->GetPixelFormat();
    StoreSize(int(image->GetWidth()), int(image->GetHeight()));
}

void TAdvGDIPPicture::DrawKeyed(TGPGraphics* graphics, TGPImage* image, const TGPRectF& dest) {
    // The key starts as transparentColor_ at full alpha. In automatic mode it is replaced by the
    // pixel at (0, height_ - 1): for a 32 x 20 image, that is pixel (0, 19).
    ARGB key = ColorToAlphaARGB(255, transparentColor_);
    if (transparentMode_ == tmAuto) {
        TGPBitmap bmp(data_);
        bmp.GetPixel(0, height_ - 1, key);
    }
    TGPImageAttributes attr;
    // The low and high keys are equal, so only that exact colour turns transparent.
    attr.SetColorKey(key, key, ColorAdjustTypeDefault);
    // The whole source image, width_ by height_ pixels, is drawn into dest.
    graphics->DrawImage(image, dest, 0, 0, float(width_), float(height_), UnitPixel, &attr);
}

void TAdvGDIPPicture::GDIPDraw(TGPGraphics* graphics, const TRect& rect) {
    std::unique_ptr<TGPImage> img(Decode());
    if (!img || !graphics) return;
    NoteFormat(img.get());
    // Transparent bitmaps are drawn at natural size at rect's corner, ignoring rect's width and
    // height; everything else is stretched to rect.
    if (img->GetFormat() == ifBMP && Transparent()) {
        DrawKeyed(graphics, img.get(),
                  TGPRectF{float(rect.Left), float(rect.Top), float(width_), float(height_)});
    } else {
        graphics->DrawImageRect(img.get(), rect.Left, rect.Top, rect.Width(), rect.Height());
    }
}

void TAdvGDIPPicture::GDIPDraw(TGPGraphics* graphics, const TGPRectF& rect) {
    // A call made while this one is still drawing returns at once. Done clears the flag on every
    // return path, including the early ones.
    if (drawing_) return;
    drawing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{drawing_};
    std::unique_ptr<TGPImage> img(Decode());
    if (!img || !graphics) return;
    NoteFormat(img.get());
    if (img->GetFormat() == ifBMP && Transparent()) {
        DrawKeyed(graphics, img.get(), rect);
    } else {
        graphics->DrawImageRect(img.get(), rect);
    }
}

void TAdvGDIPPicture::FillPath(TGPGraphics* graphics, TGPGraphicsPath* path) const {
    std::unique_ptr<TGPImage> img(Decode());
    if (!img || !graphics) return;
    // Tiles the decoded image across the path's area.
    TGPTextureBrush brush(img.get(), WrapModeTile);
    graphics->FillPath(&brush, path);
}

void TAdvGDIPPicture::FillRect(TGPGraphics* graphics, const TGPRectF& rect) const {
    std::unique_ptr<TGPImage> img(Decode());
    if (!img || !graphics) return;
    // Tiles the decoded image across the rectangle.
    TGPTextureBrush brush(img.get(), WrapModeTile);
    graphics->FillRectangle(&brush, rect);
}

bool TAdvGDIPPicture::GetImageSizesFromFileName(const std::string& fileName) {
    // An unknown extension or an unreadable header stores 0 x 0, because the readers zero both
    // outputs first.
    if (isEmpty_ || data_.empty()) return false;
    uint16_t w = 0, h = 0;
    ReadImageSizeByExtension(fileName, data_, w, h);
    StoreSize(w, h);
    // The sizes are a cache; callers never learn more from the answer.
    return false;
}

// ---- Image-header readers -------------------------------------------------------------------

namespace {

// A cursor over bytes that never reads past them.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> b) : b_(b) {}
    bool Byte(uint8_t& v) {
        if (pos_ >= b_.size()) return false;
        v = b_[pos_++];
        return true;
    }
    bool Skip(size_t n) {
        // Compares n with the bytes left rather than computing pos_ + n, so a huge n cannot wrap
        // around and pass.
        if (n > b_.size() - pos_) return false;
        pos_ += n;
        return true;
    }
    bool BE16(uint16_t& v) {
        uint8_t hi, lo;
        if (!Byte(hi) || !Byte(lo)) return false;
        // Big-endian: bytes 0x01 0x2C give 300.
        v = uint16_t((hi << 8) | lo);
        return true;
    }

  private:
    std::span<const uint8_t> b_;
    size_t pos_ = 0;
};

// Neither helper checks bounds, so each caller confirms at + 1 lies inside the span first. Le16 of
// 0x2C 0x01 gives 300.
uint16_t Le16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
uint16_t Be16(std::span<const uint8_t> b, size_t at) { return uint16_t((b[at] << 8) | b[at + 1]); }

// Sets both outputs and returns true, so a reader can finish with a single return.
bool Found(uint16_t w, uint16_t h, uint16_t& width, uint16_t& height) {
    width = w;
    height = h;
    return true;
}

}  // namespace

bool ReadJPEGSize(std::span<const uint8_t> bytes, uint16_t& width, uint16_t& height) {
    width = height = 0;
    // Requires FF D8 as the opening bytes; the walk then starts at offset 2.
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return false;
    ByteReader r(bytes.subspan(2));
    uint8_t m = 0;
    bool n = r.Byte(m);
    // Each pass expects m to hold 0xFF and reads the byte after it. Any other byte where a 0xFF
    // belongs ends the walk with false.
    while (m == 0xFF && n) {
        n = r.Byte(m);
        if (!n) break;
        if (m == 0xFF) continue;  // fill byte
        if (m == 0xC0 || m == 0xC1 || m == 0xC2) {
            uint16_t h = 0, w = 0;
            // On a marker from 0xC0 to 0xC2, it skips three bytes and reads the height and then
            // the width, both big-endian.
            if (!r.Skip(3) || !r.BE16(h) || !r.BE16(w)) return false;
            return Found(w, h, width, height);
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a length
            m = 0xFF;
            continue;
        }
        uint16_t length = 0;
        // Other markers carry a big-endian length that counts its own two bytes, so length - 2
        // bytes are skipped. A length under 2, or one running past the end, fails. The byte after
        // the segment becomes the next m.
        if (!r.BE16(length) || length < 2 || !r.Skip(length - 2)) return false;
        if (!r.Byte(m)) return false;
    }
    return false;
}

bool ReadPNGSize(std::span<const uint8_t> bytes, uint16_t& width, uint16_t& height) {
    static const uint8_t kSig[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    width = height = 0;
    // Requires the eight signature bytes and 24 bytes in all. Width and height are the big-endian
    // pairs at offsets 18 and 22.
    if (bytes.size() < 24 || !std::equal(kSig, kSig + 8, bytes.begin())) return false;
    return Found(Be16(bytes, 18), Be16(bytes, 22), width, height);
}

bool ReadBMPSize(std::span<const uint8_t> bytes, uint16_t& width, uint16_t& height) {
    width = height = 0;
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    // The low halves of the width and height fields; a top-down height shows as 65536 - |h|.
    return Found(Le16(bytes, 18), Le16(bytes, 22), width, height);
}

bool ReadTIFFSize(std::span<const uint8_t> bytes, uint16_t& width, uint16_t& height) {
    width = height = 0;
    if (bytes.size() < 8) return false;
    // "II" selects little-endian fields and "MM" big-endian; anything else is rejected.
    const bool little = bytes[0] == 'I' && bytes[1] == 'I';
    const bool big = bytes[0] == 'M' && bytes[1] == 'M';
    if (!little && !big) return false;
    auto u16 = [&](size_t at) { return little ? Le16(bytes, at) : Be16(bytes, at); };
    auto u32 = [&](size_t at) {
        return little ? uint32_t(Le16(bytes, at)) | (uint32_t(Le16(bytes, at + 2)) << 16)
                      : (uint32_t(Be16(bytes, at)) << 16) | Be16(bytes, at + 2);
    };
    // The four bytes at offset 4 give where the entry list starts, which must leave room for its
    // two-byte count.
    const uint32_t ifd = u32(4);
    if (ifd > bytes.size() - 2) return false;
    const int count = u16(ifd);
    int64_t w = -1, h = -1;
    for (int i = 0; i < count; ++i) {
        // Entries are 12 bytes each, after the count: with the list at offset 8, entry 1 starts at
        // 8 + 2 + 12 = 22.
        const size_t e = size_t(ifd) + 2 + size_t(i) * 12;
        if (e + 12 > bytes.size()) return false;
        const uint16_t tag = u16(e);
        const uint16_t type = u16(e + 2);
        // A SHORT value sits in the first two bytes of the value field, whatever the order.
        const int64_t value = type == 3 ? int64_t(u16(e + 8)) : int64_t(int32_t(u32(e + 8)));
        // Tag 256 fills w and tag 257 fills h, in either order. The result returns as soon as both
        // are seen, and a list lacking either returns false.
        if (tag == 256) w = value;
        if (tag == 257) h = value;
        if (w >= 0 && h >= 0) {
            // Negative values are made positive, then cut to 16 bits.
            return Found(uint16_t(std::abs(w)), uint16_t(std::abs(h)), width, height);
        }
    }
    return false;
}

bool ReadGIFSize(std::span<const uint8_t> bytes, uint16_t& width, uint16_t& height) {
    width = height = 0;
    // When bit 0x80 of byte 10 is set, 3 * 2^((byte10 & 7) + 1) bytes are skipped after the
    // 13-byte header: low bits of 7 skip 768 bytes, giving a scan start of 781.
    if (bytes.size() < 13 || bytes[0] != 'G' || bytes[1] != 'I' || bytes[2] != 'F') return false;
    size_t pos = 13;
    const uint8_t packed = bytes[10];
    if (packed & 0x80) pos += 3u * (1u << ((packed & 7) + 1));
    // Scans byte by byte for the first 0x2C and reads the little-endian pairs 5 and 7 bytes past
    // it. At least 10 bytes must follow that 0x2C.
    for (; pos < bytes.size(); ++pos) {
        if (bytes[pos] != 0x2C) continue;
        if (bytes.size() - pos - 1 < 10) return false;
        return Found(Le16(bytes, pos + 1 + 4), Le16(bytes, pos + 1 + 6), width, height);
    }
    return false;
}

bool ReadImageSizeByExtension(const std::string& fileName, std::span<const uint8_t> bytes,
                              uint16_t& width, uint16_t& height) {
    width = height = 0;
    // The extension is taken from the last dot and upper-cased, so "photo.Jpeg" reads as JPEG. A
    // name without a dot returns false.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string ext = UpperCase(fileName.substr(dot));
    if (ext == ".JPG" || ext == ".JPEG") return ReadJPEGSize(bytes, width, height);
    if (ext == ".PNG") return ReadPNGSize(bytes, width, height);
    if (ext == ".BMP") return ReadBMPSize(bytes, width, height);
    if (ext == ".TIF" || ext == ".TIFF") return ReadTIFFSize(bytes, width, height);
    if (ext == ".GIF") return ReadGIFSize(bytes, width, height);
    return false;
}
