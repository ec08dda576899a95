#pragma once
// A metafile: a recorded drawing that plays back at any size without losing detail, so a
// plot drawn once at its screen size prints sharp on a 600-dpi page. Record through
// TMetafileCanvas; play with TCanvas::StretchDraw (pixels, as any picture) or PlayMetafile (the
// recorded drawing itself, scaled to the rectangle).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/Imaging.h"

class QPicture;
class QPainter;

class TMetafile : public TGraphic {
  public:
    TMetafile();
    ~TMetafile() override;

    // The size the drawing was made for, in pixels.
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int w) { width_ = w < 0 ? 0 : w; }
    void SetHeight(int h) { height_ = h < 0 ? 0 : h; }
    // Free texts carried with the drawing (what made it and for whom).
    const std::string& Description() const { return description_; }
    void SetDescription(const std::string& text) { description_ = text; }
    void Clear();

    // Our own recording format; a malformed one raises EInvalidGraphic.
    void LoadFromBytes(std::span<const uint8_t> bytes) override;
    std::vector<uint8_t> SaveToBytes() const override;
    // The drawing rendered at its own size on white.
    QImage ToImage() const override;

    // Platform layer only.
    const QPicture& Picture() const { return *picture_; }
    QPicture& Picture() { return *picture_; }

  private:
    std::unique_ptr<QPicture> picture_;
    int width_ = 0, height_ = 0;
    std::string description_;
};

// Records every drawing made on it into the metafile, replacing what it held; the recording
// ends when the canvas goes. Texts: who made the drawing and what it shows.
class TMetafileCanvas : public TCanvas {
  public:
    TMetafileCanvas(TMetafile& metafile, const std::string& creator,
                    const std::string& description);
    ~TMetafileCanvas();

  private:
    TMetafile& metafile_;
    std::unique_ptr<QPainter> painter_;
};

// Plays the recorded drawing into the rectangle of the canvas, scaled to fill it.
void PlayMetafile(TCanvas* canvas, const TRect& rect, const TMetafile& metafile);
