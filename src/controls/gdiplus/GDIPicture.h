#pragma once
// Pictures kept as the unchanged bytes of their image file and decoded each time they are drawn
// or measured. TGDIPPicture serves the track bars, the Office-style image and the hints;
// TAdvGDIPPicture adds colour-key transparency for bitmaps, drawing on GDI+ graphics and texture
// fills. Both store themselves in window descriptions as the raw file bytes ("Data").
//
// The image-header readers take the stored bytes, never a file: the picture already holds them,
// and reading them changes no state anywhere else.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/gdiplus/AdvGDIP.h"
#include "platform/core/Types.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Imaging.h"

class TCanvas;

// What pictures have in common: the bytes, the cached size and the two events.
class TGDIPPictureBase : public TPersistent {
  public:
    TGDIPPictureBase() = default;
    TGDIPPictureBase(const TGDIPPictureBase&) = delete;
    TGDIPPictureBase& operator=(const TGDIPPictureBase&) = delete;

    bool Empty() const { return isEmpty_; }
    // The cached size: filled by GetImageSizes and the operations that decode.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // A picture's size comes from its file; setting it changes nothing.
    void SetWidth(int) {}
    void SetHeight(int) {}
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }
    // The image file's bytes.
    const std::vector<uint8_t>& Data() const { return data_; }

    // Decodes and stores the size (0 x 0 when the bytes do not decode); false only when the
    // picture is empty.
    bool GetImageSizes();
    // Replaces the bytes (a stream load): OnChange follows. An advanced picture ignores zero
    // bytes; a plain one takes them and draws nothing.
    void LoadFromBytes(std::span<const uint8_t> bytes);
    // Reads the whole file (opened read-only). A missing or unreadable file leaves the picture
    // marked empty; answers whether it loaded.
    bool LoadFromFile(const std::string& fileName);
    // A picture compiled into the program (":/..." or a name under the resources).
    bool LoadFromResourceName(const std::string& resName);
    // "RES://name" or "FILE://path" (prefix in any case); anything else does nothing.
    bool LoadFromURL(const std::string& url);
    // Form loading: takes the bytes as they are.
    virtual void ReadData(std::span<const uint8_t> bytes);
    std::vector<uint8_t> WriteData() const { return data_; }
    void SaveToStream(std::vector<uint8_t>& out) const;
    // Makes the picture empty: bytes cleared, OnChange then OnClear.
    void Clear();
    // From a framework bitmap or picture: its file bytes.
    void AssignGraphic(const TGraphic* graphic);
    void AssignPicture(const TPicture* picture);

    // The decoded image (the caller frees it); nullptr when empty or not decodable.
    TGPImage* Decode() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnClear;

  protected:
    virtual bool TakesEmptyStream() const { return true; }
    void Changed();
    // Takes a graphic's bytes; false when this kind of picture does not take that graphic.
    virtual bool TakesGraphic(const TGraphic& graphic) const = 0;
    // How a file load finds its size.
    virtual void SizesAfterFileLoad(const std::string& fileName) = 0;
    void CopyBytesFrom(const TGDIPPictureBase& source);
    void StoreSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

    std::vector<uint8_t> data_;
    bool isEmpty_ = true;
    int width_ = 0;
    int height_ = 0;
    bool transparent_ = false;
    bool doubleBuffered_ = false;
};

class TGDIPPicture : public TGDIPPictureBase {
  public:
    TGDIPPicture() = default;
    TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(TColor c) { backgroundColor_ = c; }

    // nullptr-like sources go through Clear; a TGDIPPicture's bytes are copied; other classes
    // mark the picture empty and keep its bytes.
    void Assign(const TPersistent& source) override;
    // Draws into rect: a bitmap stretched with its bottom-left colour transparent; any other
    // image with its own alpha.
    void Draw(TCanvas* canvas, const TRect& rect);
    void DrawImage(TGPGraphics* graphics, int x, int y) const;
    void DrawImageRect(TGPGraphics* graphics, int x, int y, int w, int h) const;

  protected:
    bool TakesGraphic(const TGraphic& graphic) const override;
    void SizesAfterFileLoad(const std::string&) override { GetImageSizes(); }

  private:
    TColor backgroundColor_ = clNone;
};

class TAdvGDIPPicture : public TGDIPPictureBase {
  public:
    TAdvGDIPPicture() = default;
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode) { transparentMode_ = mode; }
    TColor TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(TColor color) { transparentColor_ = color; }
    const std::string& ID() const { return id_; }
    void SetID(const std::string& id) { id_ = id; }
    int PixelDepth() const { return pixelDepth_; }
    PixelFormat PixelFormatValue() const { return pixelFormat_; }
    bool HasAlpha() const { return hasAlpha_; }
    bool HasPalette() const { return hasPalette_; }

    void Assign(const TPersistent& source) override;
    void ReadData(std::span<const uint8_t> bytes) override;
    // Draws a bitmap unstretched at rect's top-left with its bottom-left colour transparent;
    // any other image into rect.
    void Draw(TCanvas* canvas, const TRect& rect);
    // Colour-keyed bitmaps (Transparent set) natural size at rect's top-left; others into rect.
    void GDIPDraw(TGPGraphics* graphics, const TRect& rect);
    // Colour-keyed bitmaps stretched into rect; ignored while a draw of this picture runs.
    void GDIPDraw(TGPGraphics* graphics, const TGPRectF& rect);
    // Tiled texture fills of a path or a rectangle.
    void FillPath(TGPGraphics* graphics, TGPGraphicsPath* path) const;
    void FillRect(TGPGraphics* graphics, const TGPRectF& rect) const;
    // The size from the header the file name's extension names, read from the stored bytes;
    // false when empty (and, as the sizes are only a cache, also when found).
    bool GetImageSizesFromFileName(const std::string& fileName);

  protected:
    bool TakesEmptyStream() const override { return false; }
    bool TakesGraphic(const TGraphic&) const override { return true; }
    void SizesAfterFileLoad(const std::string& fileName) override {
        GetImageSizesFromFileName(fileName);
    }

  private:
    void DrawKeyed(TGPGraphics* graphics, TGPImage* image, const TGPRectF& dest);
    void NoteFormat(TGPImage* image);

    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = clWhite;
    std::string id_;
    int pixelDepth_ = 0;
    PixelFormat pixelFormat_ = 0;
    bool hasAlpha_ = false;
    bool hasPalette_ = false;
    bool drawing_ = false;
};

// ---- Image-header readers -------------------------------------------------------------------
// Each answers the low 16 bits of the width and height from the image's header, or false (and
// 0 x 0) when the bytes are not that kind of image or are too short.

bool ReadJPEGSize(std::span<const uint8_t> bytes, uint16_t& width, uint16_t& height);
bool ReadPNGSize(std::span<const uint8_t> bytes, uint16_t& width, uint16_t& height);
bool ReadBMPSize(std::span<const uint8_t> bytes, uint16_t& width, uint16_t& height);
// Little-endian ("II") and big-endian ("MM") files alike.
bool ReadTIFFSize(std::span<const uint8_t> bytes, uint16_t& width, uint16_t& height);
bool ReadGIFSize(std::span<const uint8_t> bytes, uint16_t& width, uint16_t& height);
// The reader the file name's extension picks (".JPG", ".JPEG", ".PNG", ".BMP", ".TIF", ".TIFF",
// ".GIF", any case); false for any other extension.
bool ReadImageSizeByExtension(const std::string& fileName, std::span<const uint8_t> bytes,
                              uint16_t& width, uint16_t& height);
