#pragma once
// A plot object's own picture (labels and annotations draw it in place of an image-list
// picture): a copy of the bitmap it is given, or none. Every change calls the object's change
// notice.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Imaging.h"

class TiPlotOwnedBitmap {
  public:
    explicit TiPlotOwnedBitmap(std::function<void()> onChange) : onChange_(std::move(onChange)) {}

    TBitmap* Get() const { return image_.get(); }
    // A copy of v; nullptr removes the picture.
    void Set(const TBitmap* v) {
        if (v) {
            if (!image_) image_ = std::make_unique<TBitmap>();
            image_->Assign(*v);
        } else {
            image_.reset();
        }
        onChange_();
    }
    // Notifies only when there was a picture.
    void Clear() {
        if (!image_) return;
        image_.reset();
        onChange_();
    }
    // Raises the bitmap loader's error for a missing or unreadable file, keeping the picture
    // there was.
    void LoadFromFile(const std::string& fileName) {
        TBitmap loaded;
        loaded.LoadFromFile(fileName);
        Set(&loaded);
    }

  private:
    std::function<void()> onChange_;
    std::unique_ptr<TBitmap> image_;
};
