#include "platform/ui/ImgList.h"

#include <QImage>
#include <QPainter>

#include "platform/ui/Canvas.h"
#include "platform/ui/TypInfo.h"

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}
TCustomImageList::~TCustomImageList() = default;

const TClassInfo& TCustomImageList::StaticClassInfo() {
    using L = TCustomImageList;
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
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    images_.clear();
}

int TCustomImageList::Add(const TBitmap& image) {
    QImage cell(width_, height_, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter p(&cell);
    QImage src = image.ToImage();
    p.drawImage((width_ - src.width()) / 2, (height_ - src.height()) / 2, src);
    p.end();
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf32bit);
    bmp->SetImage(cell);
    images_.push_back(std::move(bmp));
    return Count() - 1;
}

void TCustomImageList::Clear() { images_.clear(); }

bool TCustomImageList::GetBitmap(int index, TBitmap& image) const {
    if (index < 0 || index >= Count()) return false;
    image.SetPixelFormat(pf32bit);
    image.SetImage(images_[index]->ToImage().convertToFormat(QImage::Format_ARGB32));
    return true;
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const {
    if (!canvas || index < 0 || index >= Count()) return;
    QImage img = images_[index]->ToImage().convertToFormat(QImage::Format_ARGB32);
    if (!enabled) {
        for (int j = 0; j < img.height(); ++j) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(j));
            for (int i = 0; i < img.width(); ++i) {
                int g = qGray(line[i]);
                line[i] = qRgba(g, g, g, qAlpha(line[i]) / 2);
            }
        }
    }
    TBitmap bmp;
    bmp.SetPixelFormat(pf32bit);
    bmp.SetImage(img);
    canvas->Draw(x, y, &bmp);
}
