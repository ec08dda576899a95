#pragma once
// Image lists: pictures of one size drawn by index, greyed when disabled. Added images are
// centred in the list's cell.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/ui/Classes.h"
#include "platform/ui/Imaging.h"

class TCanvas;

class TCustomImageList : public TComponent {
  public:
    explicit TCustomImageList(TComponent* owner = nullptr);
    ~TCustomImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Clears the list when the size changes.
    void SetSize(int width, int height);
    int Count() const { return static_cast<int>(images_.size()); }
    // Returns the index of the new image; transparent pixels stay transparent.
    int Add(const TBitmap& image);
    void Clear();
    // The image at index; nullptr outside the list.
    const TBitmap* Image(int index) const {
        return index >= 0 && index < Count() ? images_[index].get() : nullptr;
    }
    // Draws image index at (x, y); a disabled image is drawn greyed. An index outside the
    // list draws nothing.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true) const;
    // Copies image index (32 bits with alpha) into image; false for an index outside the list.
    bool GetBitmap(int index, TBitmap& image) const;

    // Width and Height as a description sets them, one at a time (each clears the list).
    void SetWidth(int w) { SetSize(w, height_); }
    void SetHeight(int h) { SetSize(width_, h); }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // The list as a window description stores it: "RVIL", a format byte (1), the cell width,
    // height and the image count (16-bit little-endian each), then one PNG strip holding every
    // image side by side, alpha kept. An empty list writes nothing.
    std::vector<uint8_t> WriteData() const;
    // Replaces the list with what bytes hold. False for bytes of any other shape (a wrong
    // header, a cell of 0 or over 256 pixels, over 4096 images, a strip that does not decode
    // to the size the header gives); the list is then as it was.
    bool ReadData(std::span<const uint8_t> bytes);

  private:
    int width_ = 16;
    int height_ = 16;
    std::vector<std::unique_ptr<TBitmap>> images_;
};

class TImageList : public TCustomImageList {
  public:
    using TCustomImageList::TCustomImageList;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};
