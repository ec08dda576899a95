#include "platform/ui/Metafile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPicture>

namespace {
// Our header in front of the recording: a tag, the size and the description, so a file read
// back knows the size it was drawn for.
constexpr char kTag[4] = {'R', 'V', 'M', 'F'};

void PutInt(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
bool GetInt(std::span<const uint8_t> in, size_t& pos, uint32_t& v) {
    if (in.size() - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(in[pos + i]) << (8 * i);
    pos += 4;
    return true;
}
constexpr uint32_t kMaxSide = 1 << 15;
}  // namespace

TMetafile::TMetafile() : picture_(std::make_unique<QPicture>()) {}
TMetafile::~TMetafile() = default;

void TMetafile::Clear() {
    picture_ = std::make_unique<QPicture>();
    width_ = height_ = 0;
    description_.clear();
}

std::vector<uint8_t> TMetafile::SaveToBytes() const {
    std::vector<uint8_t> out(kTag, kTag + 4);
    PutInt(out, uint32_t(width_));
    PutInt(out, uint32_t(height_));
    PutInt(out, uint32_t(description_.size()));
    out.insert(out.end(), description_.begin(), description_.end());
    const char* data = picture_->data();
    out.insert(out.end(), data, data + picture_->size());
    return out;
}

void TMetafile::LoadFromBytes(std::span<const uint8_t> bytes) {
    size_t pos = 4;
    uint32_t w = 0, h = 0, n = 0;
    if (bytes.size() < 4 || !std::equal(kTag, kTag + 4, bytes.begin()) || !GetInt(bytes, pos, w) ||
        !GetInt(bytes, pos, h) || !GetInt(bytes, pos, n) || w > kMaxSide || h > kMaxSide ||
        bytes.size() - pos < n)
        throw EInvalidGraphic("Invalid metafile");
    std::string description(bytes.begin() + pos, bytes.begin() + pos + n);
    pos += n;
    auto picture = std::make_unique<QPicture>();
    if (pos < bytes.size()) {
        picture->setData(reinterpret_cast<const char*>(bytes.data() + pos),
                         uint(bytes.size() - pos));
        // The recording's own header is checked when it plays: try it once on a scrap.
        QImage scrap(1, 1, QImage::Format_RGB32);
        QPainter p(&scrap);
        if (!picture->play(&p)) throw EInvalidGraphic("Invalid metafile");
    }
    picture_ = std::move(picture);
    width_ = int(w);
    height_ = int(h);
    description_ = std::move(description);
}

QImage TMetafile::ToImage() const {
    QImage img(std::max(width_, 0), std::max(height_, 0), QImage::Format_RGB32);
    if (img.isNull()) return img;
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPicture(0, 0, *picture_);
    return img;
}

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, const std::string& creator,
                                 const std::string& description)
    : metafile_(metafile) {
    const int w = metafile.Width(), h = metafile.Height();
    metafile.Picture() = QPicture();
    metafile.SetDescription(creator + '\0' + description);
    painter_ = std::make_unique<QPainter>(&metafile.Picture());
    // Drawing outside the stated size is cut away, as on the bitmap it stands for.
    painter_->setClipRect(0, 0, w, h);
    Attach(painter_.get());
}

TMetafileCanvas::~TMetafileCanvas() {
    Detach();
    painter_->end();
    metafile_.Picture().setBoundingRect(QRect(0, 0, metafile_.Width(), metafile_.Height()));
}

void PlayMetafile(TCanvas* canvas, const TRect& rect, const TMetafile& metafile) {
    QPainter* p = canvas ? canvas->Painter() : nullptr;
    if (!p || metafile.Width() <= 0 || metafile.Height() <= 0 || rect.Width() <= 0 ||
        rect.Height() <= 0)
        return;
    p->save();
    p->translate(rect.Left, rect.Top);
    // Playing on a device of another resolution (a 300-dpi page) scales the recording by the
    // ratio of the resolutions on its own; the rectangle alone must decide the size.
    const QPaintDevice* device = p->device();
    const QPicture& picture = metafile.Picture();
    const double dpiX = device ? double(picture.logicalDpiX()) / device->logicalDpiX() : 1;
    const double dpiY = device ? double(picture.logicalDpiY()) / device->logicalDpiY() : 1;
    p->scale(double(rect.Width()) / metafile.Width() * dpiX,
             double(rect.Height()) / metafile.Height() * dpiY);
    p->setClipRect(QRectF(0, 0, metafile.Width() / dpiX, metafile.Height() / dpiY),
                   Qt::IntersectClip);
    // The recording only holds the changes from a fresh painter's state: play it from that
    // state, not from whatever the canvas last drew with (an opaque text background would
    // turn every text into a box).
    p->setPen(QPen());
    p->setBrush(Qt::NoBrush);
    p->setBackground(Qt::white);
    p->setBackgroundMode(Qt::TransparentMode);
    p->setBrushOrigin(0, 0);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawPicture(0, 0, metafile.Picture());
    p->restore();
}
