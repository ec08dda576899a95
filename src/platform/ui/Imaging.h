#pragma once
// Graphics, bitmaps and pictures. A bitmap is an image with its own canvas; pictures load and
// save bitmaps, JPEG and PNG files by extension or from bytes. Malformed files are refused with
// EInvalidGraphic and never read out of bounds.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"

class QImage;
struct TSharedPicture;

class EInvalidGraphic : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum TPixelFormat {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};
enum TTransparentMode { tmAuto, tmFixed };

// While one lives, PNG pictures loaded on this thread are the program's own compiled-in files:
// only their header is read, and their pixels are decoded when first asked for (most of them
// lie on pages and windows that may never open). Files from anywhere else are decoded at once,
// so a bad one is refused when it is loaded.
class TDeferredPictureDecoding {
  public:
    TDeferredPictureDecoding();
    ~TDeferredPictureDecoding();
    TDeferredPictureDecoding(const TDeferredPictureDecoding&) = delete;
    TDeferredPictureDecoding& operator=(const TDeferredPictureDecoding&) = delete;
};

class TGraphic;

// Decodes, on a thread of its own, the pixels of those of the graphics that still wait for
// their first use (PNG pictures loaded under TDeferredPictureDecoding): the pictures a window
// shows first are ready when it paints, while it and the other windows are still being made.
// They are the pixels the first use would decode; a use that comes first waits for them.
void DecodeInBackground(const std::vector<const TGraphic*>& graphics);
// Until what DecodeInBackground started has ended.
void WaitForBackgroundDecoding();
// While a TDeferredPictureDecoding lives on this thread, the size of a PNG picture from its
// header, its pixels queued to decode in the background into the entry that the first
// DecodeSharedPicture of the same bytes takes; false, and nothing done, otherwise.
bool SizeDeferredPicture(std::span<const uint8_t> bytes, int& width, int& height);

class TGraphic {
  public:
    TGraphic() = default;
    virtual ~TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool value) { transparent_ = value; }

    // Throws EInvalidGraphic on bad data; the graphic is unchanged then.
    virtual void LoadFromBytes(std::span<const uint8_t> bytes) = 0;
    virtual std::vector<uint8_t> SaveToBytes() const = 0;
    void LoadFromStream(std::istream& in);
    void SaveToStream(std::ostream& out) const;
    // Throws EInvalidGraphic when the file cannot be read or decoded, or cannot be written.
    // Names starting ":/" are pictures compiled into the program.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

    // The pixels as drawn (keyed or alpha pixels transparent when Transparent is set).
    virtual QImage ToImage() const = 0;

  protected:
    bool transparent_ = false;
};

class TBitmap : public TGraphic {
  public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    int Width() const override;
    int Height() const override;
    void SetWidth(int w);
    void SetHeight(int h);
    // New pixels are white; kept pixels stay where they were.
    void SetSize(int w, int h);
    TPixelFormat PixelFormat() const { return pixelFormat_; }
    // pf32bit keeps an alpha channel; pf1bit makes the bitmap monochrome.
    void SetPixelFormat(TPixelFormat format);
    bool Monochrome() const { return pixelFormat_ == pf1bit; }
    void SetMonochrome(bool value);

    TCanvas* Canvas();
    const TCanvas* Canvas() const;

    // The key colour: in tmAuto the bottom-left pixel, else the fixed colour.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode) { transparentMode_ = mode; }
    // Makes a two-colour mask: pixels of the colour become white, the others black.
    void Mask(TColor transparentColor);
    void Assign(const TBitmap& source);
    // The pixels of r (clipped to both bitmaps) copied from source as they are, when both hold
    // the same 32-bit pixel format; otherwise copied through the canvas.
    void CopyPixels(const TBitmap& source, const TRect& r);
    void Dormant() {}
    void FreeImage() {}

    void LoadFromBytes(std::span<const uint8_t> bytes) override;  // BMP
    std::vector<uint8_t> SaveToBytes() const override;            // BMP
    QImage ToImage() const override;

    // The pixels (platform layer only); call Canvas()->ReleasePainter() before reshaping.
    QImage& Image();
    const QImage& Image() const;
    void SetImage(const QImage& image);

  private:
    std::unique_ptr<QImage> image_;
    std::unique_ptr<TCanvas> canvas_;
    // The see-through picture last made, kept while the pixels and the key colour stay the same:
    // a marker's shape is drawn from it at every step of a drag.
    mutable std::unique_ptr<QImage> seeThrough_;
    mutable int64_t seeThroughKey_ = 0;
    mutable TColor seeThroughColour_ = clNone;
    TPixelFormat pixelFormat_ = pf24bit;
    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = clDefault;
};

class TJPEGImage : public TGraphic {
  public:
    TJPEGImage();
    ~TJPEGImage() override;
    int Width() const override;
    int Height() const override;
    // 1..100; used when saving.
    int CompressionQuality() const { return quality_; }
    void SetCompressionQuality(int quality);
    bool ProgressiveEncoding() const { return progressive_; }
    void SetProgressiveEncoding(bool value) { progressive_ = value; }
    bool Grayscale() const { return grayscale_; }
    void SetGrayscale(bool value) { grayscale_ = value; }
    void Assign(const TBitmap& bitmap);
    void AssignTo(TBitmap& bitmap) const;

    void LoadFromBytes(std::span<const uint8_t> bytes) override;
    std::vector<uint8_t> SaveToBytes() const override;
    QImage ToImage() const override;

  private:
    std::unique_ptr<QImage> image_;
    int quality_ = 90;
    bool progressive_ = false;
    bool grayscale_ = false;
};

class TPngImage : public TGraphic {
  public:
    TPngImage();
    ~TPngImage() override;
    int Width() const override;
    int Height() const override;
    // zlib level 0..9 used when saving.
    int CompressionLevel() const { return level_; }
    void SetCompressionLevel(int level) { level_ = level; }
    void Assign(const TBitmap& bitmap);
    void AssignTo(TBitmap& bitmap) const;

    void LoadFromBytes(std::span<const uint8_t> bytes) override;
    std::vector<uint8_t> SaveToBytes() const override;
    QImage ToImage() const override;
    // False while a picture loaded under TDeferredPictureDecoding has only its size.
    bool Decoded() const { return !pending_; }
    // Whether the pixels are there to take without decoding (decoded here, or for all the
    // pictures of the same bytes).
    bool PixelsAtHand() const;

  private:
    friend void DecodeInBackground(const std::vector<const TGraphic*>& graphics);
    // The pixels, decoded first when they are still pending.
    const QImage& Pixels() const;
    mutable std::unique_ptr<QImage> image_;
    mutable std::shared_ptr<TSharedPicture> pending_;
    int pendingWidth_ = 0;
    int pendingHeight_ = 0;
    int level_ = 9;
};

// Holds one graphic of whichever kind was loaded.
class TPicture {
  public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    TGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // The picture as a bitmap (converted on first use; created empty when there is none).
    TBitmap* Bitmap();
    int Width() const;
    int Height() const;
    bool Empty() const;

    // By extension: .bmp, .jpg/.jpeg, .png. Throws EInvalidGraphic on an unknown extension or
    // bad file.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;
    // By content: the file's signature picks the decoder.
    void LoadFromBytes(std::span<const uint8_t> bytes);
    void LoadFromStream(std::istream& in);
    void SaveToStream(std::ostream& out) const;
    void Assign(const TPicture& source);
    void Clear();

  private:
    std::unique_ptr<TGraphic> graphic_;
};
