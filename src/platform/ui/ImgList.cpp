/*
 * Keeps a list of 32-bit bitmaps of one size, each made by centring an added picture in a
 * transparent cell of the list's width and height, and draws them by index, greyed and half faded
 * when disabled. SetSize empties the list whenever the size changes, so every stored cell matches
 * width_ and height_. WriteData and ReadData move the whole list to and from bytes as an 11-byte
 * header followed by one PNG strip of the cells side by side. ReadData builds the new cells aside
 * and swaps them in only after every check passes.
 */
#include "platform/ui/ImgList.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/ui/TypInfo.h"

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}
TCustomImageList::~TCustomImageList() = default;

const TClassInfo& TCustomImageList::StaticClassInfo() {
    using L = TCustomImageList;
    // Width and Height are properties that default to 16. They are set through SetWidth and
    // SetHeight, so setting either one to a different value clears the list.
    static const TClassInfo info = TClassBuilder<L>("TCustomImageList")
                                       .Inherit<TComponent>(TComponent::StaticClassInfo())
                                       .Int("Width", &L::Width, &L::SetWidth, 16)
                                       .Int("Height", &L::Height, &L::SetHeight, 16)
                                       .Build();
    return info;
}
const TClassInfo& TCustomImageList::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TImageList::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TImageList>("TImageList")
            .Inherit<TCustomImageList>(TCustomImageList::StaticClassInfo())
            .Creatable()
            .Build();
    return info;
}
const TClassInfo& TImageList::ClassInfo() const { return StaticClassInfo(); }

void TCustomImageList::SetSize(int width, int height) {
    // The same size keeps the images. Any other size drops them all, because a stored cell is
    // always exactly width_ by height_.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    images_.clear();
}

int TCustomImageList::Add(const TBitmap& image) {
    // The cell starts fully transparent, so the area around a smaller picture stays see-through.
    // Centring example: a 10x6 picture in a 16x16 cell is drawn at (3, 5). A picture wider than
    // the cell gets a negative offset: one 20 wide starts at -2 and is cropped at both sides.
    QImage cell(width_, height_, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    QImage src = image.ToImage();
    p.drawImage((width_ - src.width()) / 2, (height_ - src.height()) / 2, src);
    // The painter is ended first, so painting is finished before the cell is handed to the bitmap.
    p.end();
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf32bit);
    bmp->SetImage(cell);
    images_.push_back(std::move(bmp));
    return Count() - 1;
}

void TCustomImageList::Clear() { images_.clear(); }

bool TCustomImageList::GetBitmap(int index, TBitmap& image) const {
    // For an index outside the list, image is left as it was. Otherwise the cell is returned as
    // straight (not premultiplied) ARGB32.
    if (index < 0 || index >= Count()) return false;
    image.SetPixelFormat(pf32bit);
    image.SetImage(images_[index]->ToImage().convertToFormat(QImage::Format_ARGB32));
    return true;
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const {
    if (!canvas || index < 0 || index >= Count()) return;
    // The pixels are converted to straight ARGB32 before being edited. Writing qRgba values into
    // premultiplied pixels would give colours brighter than their alpha allows.
    QImage img = images_[index]->ToImage().convertToFormat(QImage::Format_ARGB32);
    if (!enabled) {
        for (int j = 0; j < img.height(); ++j) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(j));
            for (int i = 0; i < img.width(); ++i) {
                int g = qGray(line[i]);
                // Example, using Qt's qGray weights (11, 16, 5 out of 32): opaque red (255, 0, 0,
                // 255) becomes grey 87 with alpha 127.
                line[i] = qRgba(g, g, g, qAlpha(line[i]) / 2);
            }
        }
    }
    // The pixels are wrapped in a temporary bitmap because the canvas draws TBitmap objects.
    TBitmap bmp;
    bmp.SetPixelFormat(pf32bit);
    bmp.SetImage(img);
    canvas->Draw(x, y, &bmp);
}

namespace {
constexpr uint8_t kListMagic[4] = {'R', 'V', 'I', 'L'};
constexpr uint8_t kListFormat = 1;
// The header is 4 magic bytes, 1 format byte and three 16-bit fields: 4 + 1 + 6 = 11.
constexpr size_t kListHeader = 11;
constexpr int kMaxListCell = 256;
constexpr int kMaxListImages = 4096;

// Writes little-endian: 300 becomes 0x2C, 0x01. Only the low 16 bits are kept.
void PutU16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// The caller must make sure that at + 1 is inside b. ReadData does this through its check that the
// header is all there.
int GetU16(std::span<const uint8_t> b, size_t at) { return b[at] | (b[at + 1] << 8); }
}  // namespace

std::vector<uint8_t> TCustomImageList::WriteData() const {
    // An empty list writes no bytes at all, not even a header.
    if (images_.empty()) return {};
    // The strip is width_ times Count() wide. For example, 16-pixel cells and 5 images give an
    // 80x16 strip.
    QImage strip(width_ * Count(), height_, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    // Source composition copies each cell's alpha as it is, instead of blending the cell over the
    // transparent fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < Count(); ++i) p.drawImage(i * width_, 0, images_[i]->ToImage());
    p.end();
    std::vector<uint8_t> out(std::begin(kListMagic), std::end(kListMagic));
    out.push_back(kListFormat);
    PutU16(out, width_);
    PutU16(out, height_);
    PutU16(out, Count());
    const std::vector<uint8_t> png = EncodePng(strip);
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

bool TCustomImageList::ReadData(std::span<const uint8_t> bytes) {
    if (bytes.size() < kListHeader ||
        !std::equal(std::begin(kListMagic), std::end(kListMagic), bytes.begin()) ||
        bytes[4] != kListFormat)
        return false;
    // The fields are read at offsets 5, 7 and 9, in the order WriteData wrote them.
    const int w = GetU16(bytes, 5), h = GetU16(bytes, 7), count = GetU16(bytes, 9);
    if (w < 1 || h < 1 || w > kMaxListCell || h > kMaxListCell || count > kMaxListImages)
        return false;
    std::vector<std::unique_ptr<TBitmap>> images;
    // A non-empty list must decode to exactly w * count by h pixels. An empty list must be the
    // bare header with no bytes after it.
    if (count > 0) {
        QImage strip;
        if (!DecodePng(bytes.subspan(kListHeader), strip, nullptr) || strip.width() != w * count ||
            strip.height() != h)
            return false;
        // The strip is converted back to premultiplied pixels, the format that Add gives its
        // cells.
        strip = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < count; ++i) {
            auto bmp = std::make_unique<TBitmap>();
            bmp->SetPixelFormat(pf32bit);
            bmp->SetImage(strip.copy(i * w, 0, w, h));
            images.push_back(std::move(bmp));
        }
    } else if (bytes.size() != kListHeader) {
        return false;
    }
    // The list is changed only here, after every check has passed, so a refused read leaves it as
    // it was.
    width_ = w;
    height_ = h;
    images_ = std::move(images);
    return true;
}
