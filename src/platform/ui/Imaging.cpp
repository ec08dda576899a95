#include "platform/ui/Imaging.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <istream>
#include <iterator>
#include <list>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <unordered_map>

#include "platform/core/Files.h"
#include "platform/ui/ImageCodecs.h"

struct TSharedPicture {
    TPictureDecoder decoder = nullptr;
    std::vector<uint8_t> bytes;
    uint64_t hash = 0;
    QImage image;
    QImage premultiplied;   // made when first asked for
    bool decoded = false;   // image holds the decoded pixels
    bool decoding = false;  // by the background thread, outside the lock
};

namespace {

std::string LowerExtension(const std::string& path) {
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    for (auto& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Decoded pictures, shared: a window description names the same few files hundreds of times
// (button faces, knobs, panel backgrounds), and each is decoded once. The images share their
// pixels until one of them is drawn on, which gives that one its own copy. A picture whose
// decoding is deferred holds its entry, and the first to ask decodes it for all.
//
// Nothing tells the cache when the last image of a picture goes, so a picture no image holds
// any more stays until the cache next looks: kept while it and the pictures used after it fit
// in kKeptPictureBytes and kKeptPicturesAtMost, so that a picture loaded again soon (a fill
// loaded for each paint) is still shared; dropped beyond. A picture in use beyond the bound
// keeps only the shape its images hold (the plain or the premultiplied pixels) and its bytes,
// which find it for the next load. Either shape is made again exactly as before from the bytes.
class TDecodedPictures {
  public:
    using Decoder = TPictureDecoder;
    ~TDecodedPictures() { WaitForBackground(); }
    bool Decode(Decoder decoder, std::span<const uint8_t> bytes, QImage& out, std::string* error,
                bool premultiplied) {
        std::unique_lock<std::mutex> lock(mutex_);
        const uint64_t hash = Hash(bytes);
        std::shared_ptr<TSharedPicture> e = Find(decoder, bytes, hash);
        if (e) WaitWhileDecoding(lock, *e);
        if (!e) {
            QImage decoded;
            if (!decoder(bytes, decoded, error)) return false;
            e = Add(decoder, bytes, hash);
            e->image = decoded;
            e->decoded = true;
        } else if (!HasShape(*e, premultiplied) && !DecodeEntry(*e, error)) {
            return false;
        }
        out = Shape(*e, premultiplied);
        // Let go first: what the entry holds now is held by the image handed out, or by
        // nothing.
        e.reset();
        Trim();
        return true;
    }
    // The entry of these bytes, made undecoded when there is none yet.
    std::shared_ptr<TSharedPicture> Share(Decoder decoder, std::span<const uint8_t> bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        const uint64_t hash = Hash(bytes);
        std::shared_ptr<TSharedPicture> e = Find(decoder, bytes, hash);
        if (!e) e = Add(decoder, bytes, hash);
        Trim();
        return e;
    }
    // The entry's pixels, decoded now when they were not before.
    bool Pixels(TSharedPicture& e, QImage& out, std::string* error) {
        std::unique_lock<std::mutex> lock(mutex_);
        WaitWhileDecoding(lock, e);
        if (!e.decoded && !DecodeEntry(e, error)) return false;
        out = e.image;
        Trim();
        return true;
    }
    // Queues the entries for a thread of their own, which decodes them one by one, each
    // outside the lock, so that asking for any other picture meanwhile does not wait. An entry
    // that fails to decode is left as it was: its first use decodes it again and meets the
    // same fault.
    void DecodeInBackground(std::vector<std::shared_ptr<TSharedPicture>> entries) {
        if (entries.empty()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& e : entries) queue_.push_back(std::move(e));
        if (workerRunning_) return;
        // A worker that has ended takes the lock no more: joining it here cannot wait on us.
        if (worker_.joinable()) worker_.join();
        workerRunning_ = true;
        worker_ = std::thread([this] { DecodeQueued(); });
    }
    bool Decoded(const TSharedPicture& e) {
        std::lock_guard<std::mutex> lock(mutex_);
        return e.decoded;
    }
    void WaitForBackground() {
        std::unique_lock<std::mutex> lock(mutex_);
        decodedSignal_.wait(lock, [this] { return !workerRunning_; });
        std::thread ended = std::move(worker_);
        lock.unlock();
        if (ended.joinable()) ended.join();
    }

  private:
    // Most recently used first.
    using Order = std::list<std::shared_ptr<TSharedPicture>>;
    // What an entry costs besides its bytes and pixels: the entry, its list and map nodes.
    static constexpr size_t kEntryBytes = 256;

    void DecodeQueued() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!queue_.empty()) {
            const std::shared_ptr<TSharedPicture> e = std::move(queue_.front());
            queue_.pop_front();
            if (e->decoded || e->decoding) continue;
            e->decoding = true;
            lock.unlock();
            // The bytes and the decoder of an entry never change once it is made.
            QImage decoded;
            const bool ok = e->decoder(e->bytes, decoded, nullptr);
            lock.lock();
            if (ok && !e->decoded) {
                e->image = decoded;
                e->decoded = true;
            }
            e->decoding = false;
            decodedSignal_.notify_all();
        }
        workerRunning_ = false;
        decodedSignal_.notify_all();
    }
    // The background thread is decoding the entry: its pixels are as good as there.
    void WaitWhileDecoding(std::unique_lock<std::mutex>& lock, const TSharedPicture& e) {
        decodedSignal_.wait(lock, [&e] { return !e.decoding; });
    }
    // The entry of these bytes, now the most recently used; null when there is none.
    std::shared_ptr<TSharedPicture> Find(Decoder decoder, std::span<const uint8_t> bytes,
                                         uint64_t hash) {
        auto range = byHash_.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it) {
            const TSharedPicture& e = **it->second;
            if (e.decoder == decoder && e.bytes.size() == bytes.size() &&
                std::equal(bytes.begin(), bytes.end(), e.bytes.begin())) {
                recent_.splice(recent_.begin(), recent_, it->second);
                return *it->second;
            }
        }
        return nullptr;
    }
    std::shared_ptr<TSharedPicture> Add(Decoder decoder, std::span<const uint8_t> bytes,
                                        uint64_t hash) {
        auto e = std::make_shared<TSharedPicture>();
        e->decoder = decoder;
        e->bytes.assign(bytes.begin(), bytes.end());
        e->hash = hash;
        recent_.push_front(e);
        byHash_.emplace(hash, recent_.begin());
        return e;
    }
    static bool DecodeEntry(TSharedPicture& e, std::string* error) {
        QImage decoded;
        if (!e.decoder(e.bytes, decoded, error)) return false;
        e.image = decoded;
        e.decoded = true;
        return true;
    }
    static bool HasShape(const TSharedPicture& e, bool premultiplied) {
        return e.decoded || (premultiplied && !e.premultiplied.isNull());
    }
    static const QImage& Shape(TSharedPicture& e, bool premultiplied) {
        if (!premultiplied) return e.image;
        if (!e.premultiplied.isNull()) return e.premultiplied;
        // A picture decoded premultiplied already is its own premultiplied shape; a second
        // handle on the same pixels would count as a user and keep the entry for good.
        if (e.image.format() == QImage::Format_ARGB32_Premultiplied) return e.image;
        e.premultiplied = e.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return e.premultiplied;
    }
    // FNV-1a over eight bytes at a time; equal keys are compared byte for byte anyway.
    static uint64_t Hash(std::span<const uint8_t> bytes) {
        uint64_t h = 1469598103934665603ull ^ bytes.size();
        size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, bytes.data() + i, 8);
            h = (h ^ word) * 1099511628211ull;
        }
        for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
        return h;
    }
    static size_t Cost(const TSharedPicture& e) {
        return kEntryBytes + e.bytes.size() + size_t(e.image.sizeInBytes()) +
               size_t(e.premultiplied.sizeInBytes());
    }
    // Pixels that only the cache holds: no image handed out shares them. Only the cache hands
    // out copies, under its lock, so no copy can appear while this is looked at.
    static bool CacheOnly(const QImage& img) { return !img.isNull() && img.isDetached(); }
    // Walks the pictures from the most recently used; past the bound, gives up what no image
    // holds. An entry that a deferred picture or the background queue holds is left whole: its
    // pixels are waited for.
    void Trim() {
        size_t held = 0, count = 0;
        for (auto it = recent_.begin(); it != recent_.end();) {
            TSharedPicture& e = **it;
            held += Cost(e);
            ++count;
            const bool beyond = held > kKeptPictureBytes || count > kKeptPicturesAtMost;
            if (!beyond || it->use_count() > 1 || e.decoding) {
                ++it;
                continue;
            }
            if (CacheOnly(e.premultiplied)) e.premultiplied = QImage();
            if (CacheOnly(e.image)) {
                e.image = QImage();
                e.decoded = false;
            }
            it = e.image.isNull() && e.premultiplied.isNull() ? Erase(it) : std::next(it);
        }
    }
    Order::iterator Erase(Order::iterator it) {
        auto range = byHash_.equal_range((*it)->hash);
        for (auto m = range.first; m != range.second; ++m) {
            if (m->second == it) {
                byHash_.erase(m);
                break;
            }
        }
        return recent_.erase(it);
    }
    std::mutex mutex_;
    std::condition_variable decodedSignal_;
    Order recent_;
    std::unordered_multimap<uint64_t, Order::iterator> byHash_;
    std::deque<std::shared_ptr<TSharedPicture>> queue_;
    bool workerRunning_ = false;
    std::thread worker_;
};

// Pictures loaded on this thread while a TDeferredPictureDecoding lives.
thread_local int deferredDecoding = 0;

TDecodedPictures& Pictures() {
    static TDecodedPictures pictures;
    return pictures;
}

bool DecodeShared(TDecodedPictures::Decoder decoder, std::span<const uint8_t> bytes, QImage& out,
                  std::string* error) {
    return Pictures().Decode(decoder, bytes, out, error, false);
}

}  // namespace

bool DecodeSharedPicture(TPictureDecoder decoder, std::span<const uint8_t> bytes, QImage& out,
                         std::string* error, bool premultiplied) {
    return Pictures().Decode(decoder, bytes, out, error, premultiplied);
}

namespace {

QImage::Format FormatFor(TPixelFormat pf) {
    return pf == pf32bit ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

QImage BlankImage(int w, int h, TPixelFormat pf) {
    if (w <= 0 || h <= 0) return QImage();
    QImage img(w, h, FormatFor(pf));
    img.fill(Qt::white);
    return img;
}

// Monochrome bitmaps hold black or white only: a pixel lighter than mid grey turns white
// (MonochromeColor's rule).
void MakeMonochrome(QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0, w = img.width(); x < w; ++x)
            line[x] = qGray(line[x]) >= 128 ? 0xFFFFFFFF : 0xFF000000;
    }
}

// Files, or pictures compiled into the program (":/..." names).
std::optional<std::vector<uint8_t>> ReadPictureFile(const std::string& path,
                                                    TFileFault* fault = nullptr) {
    if (path.rfind(":/", 0) != 0) return ReadAllBytes(path, kMaxPictureFileBytes, fault);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray data = file.readAll();
    return std::vector<uint8_t>(data.begin(), data.end());
}

}  // namespace

// ---- TGraphic -----------------------------------------------------------------------------

void TGraphic::LoadFromStream(std::istream& in) {
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    LoadFromBytes(bytes);
}

void TGraphic::SaveToStream(std::ostream& out) const {
    auto bytes = SaveToBytes();
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw EInvalidGraphic("Stream write error");
}

void TGraphic::LoadFromFile(const std::string& path) {
    TFileFault fault = TFileFault::None;
    auto bytes = ReadPictureFile(path, &fault);
    if (fault == TFileFault::TooLong)
        throw EInvalidGraphic("\"" + path + "\" " + FileTooLongText(kMaxPictureFileBytes));
    if (!bytes) throw EInvalidGraphic("Cannot open file \"" + path + "\"");
    LoadFromBytes(*bytes);
}

void TGraphic::SaveToFile(const std::string& path) const {
    if (!WriteAllBytes(path, SaveToBytes()))
        throw EInvalidGraphic("Cannot create file \"" + path + "\"");
}

// ---- TBitmap ------------------------------------------------------------------------------

TBitmap::TBitmap()
    : image_(std::make_unique<QImage>()), canvas_(std::make_unique<TCanvas>(image_.get())) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

TBitmap::~TBitmap() { canvas_->ReleasePainter(); }

int TBitmap::Width() const { return image_->width(); }
int TBitmap::Height() const { return image_->height(); }
void TBitmap::SetWidth(int w) { SetSize(w, Height()); }
void TBitmap::SetHeight(int h) { SetSize(Width(), h); }

void TBitmap::SetSize(int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    if (w == Width() && h == Height()) return;
    canvas_->ReleasePainter();
    QImage next = BlankImage(w, h, pixelFormat_);
    if (!next.isNull() && !image_->isNull()) {
        int cw = std::min(w, Width()), ch = std::min(h, Height());
        for (int y = 0; y < ch; ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(image_->constScanLine(y)), cw,
                        reinterpret_cast<QRgb*>(next.scanLine(y)));
    }
    *image_ = next;
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == pixelFormat_) return;
    canvas_->ReleasePainter();
    pixelFormat_ = format;
    canvas_->SetMonochrome(pixelFormat_ == pf1bit);
    if (!image_->isNull()) {
        *image_ = image_->convertToFormat(FormatFor(format));
        if (format == pf1bit) MakeMonochrome(*image_);
    }
}

void TBitmap::SetMonochrome(bool value) {
    if (value) {
        SetPixelFormat(pf1bit);
    } else if (pixelFormat_ == pf1bit) {
        SetPixelFormat(pf24bit);
    }
}

TCanvas* TBitmap::Canvas() { return canvas_.get(); }
const TCanvas* TBitmap::Canvas() const { return canvas_.get(); }

TColor TBitmap::TransparentColor() const {
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return transparentColor_;
    if (image_->isNull()) return clDefault;
    QRgb p = image_->pixel(0, Height() - 1);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

void TBitmap::SetTransparentColor(TColor color) {
    transparentColor_ = color;
    transparentMode_ = color == clDefault ? tmAuto : tmFixed;
}

void TBitmap::Mask(TColor transparentColor) {
    canvas_->ReleasePainter();
    QRgb key = QRgb(ColorToRGB(transparentColor));
    key = qRgb(GetRValue(TColor(key)), GetGValue(TColor(key)), GetBValue(TColor(key)));
    for (int y = 0; y < Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_->scanLine(y));
        for (int x = 0; x < Width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) == (key & 0xFFFFFF) ? 0xFFFFFFFF : 0xFF000000;
    }
    pixelFormat_ = pf1bit;
    canvas_->SetMonochrome(pixelFormat_ == pf1bit);
    if (image_->format() != QImage::Format_RGB32)
        *image_ = image_->convertToFormat(QImage::Format_RGB32);
}

void TBitmap::CopyPixels(const TBitmap& source, const TRect& r) {
    if (this == &source) return;
    const QImage& from = *source.image_;
    const bool plain =
        from.format() == QImage::Format_RGB32 || from.format() == QImage::Format_ARGB32;
    if (!plain || image_->isNull() || image_->format() != from.format()) {
        const TCopyMode mode = canvas_->CopyMode();
        canvas_->SetCopyMode(cmSrcCopy);
        canvas_->CopyRect(r, source.canvas_.get(), r);
        canvas_->SetCopyMode(mode);
        return;
    }
    const int left = std::max(r.Left, 0);
    const int right = std::min({r.Right, from.width(), image_->width()});
    const int top = std::max(r.Top, 0);
    const int bottom = std::min({r.Bottom, from.height(), image_->height()});
    if (left >= right || top >= bottom) return;
    // Written straight into the pixels, as a painter drawing on them would: a painter on the
    // bitmap carries on afterwards, unless the pixels are shared and must be copied first.
    if (!image_->isDetached()) canvas_->ReleasePainter();
    uchar* to = image_->bits();
    const qsizetype line = image_->bytesPerLine(), fromLine = from.bytesPerLine();
    const size_t bytes = static_cast<size_t>(right - left) * 4;
    for (int y = top; y < bottom; ++y)
        std::memcpy(to + y * line + left * 4, from.constBits() + y * fromLine + left * 4, bytes);
}

void TBitmap::Assign(const TBitmap& source) {
    if (this == &source) return;
    canvas_->ReleasePainter();
    const QImage& from = *source.image_;
    // Same size and a plain pixel format: the pixels go into the buffer already held. A new
    // buffer of a page's size costs fresh memory pages on every assignment.
    const bool plain =
        from.format() == QImage::Format_RGB32 || from.format() == QImage::Format_ARGB32;
    if (plain && !image_->isNull() && image_->size() == from.size() &&
        image_->format() == from.format() && image_->bytesPerLine() == from.bytesPerLine()) {
        std::memcpy(image_->bits(), from.constBits(), static_cast<size_t>(from.sizeInBytes()));
        image_->setDotsPerMeterX(from.dotsPerMeterX());
        image_->setDotsPerMeterY(from.dotsPerMeterY());
    } else if (!source.canvas_->Painting()) {
        // Held by both until either draws: a painter started on an image, or a write to its
        // pixels, copies it first. A bitmap loaded from a file is assigned this way hundreds
        // of times while a window's description is read.
        *image_ = from;
    } else {
        // A painter already drawing on the source would go on drawing into shared pixels.
        *image_ = from.copy();
    }
    pixelFormat_ = source.pixelFormat_;
    canvas_->SetMonochrome(pixelFormat_ == pf1bit);
    transparentMode_ = source.transparentMode_;
    transparentColor_ = source.transparentColor_;
    transparent_ = source.transparent_;
}

void TBitmap::LoadFromBytes(std::span<const uint8_t> bytes) {
    QImage img;
    std::string error;
    if (!DecodeShared(DecodeBmp, bytes, img, &error)) throw EInvalidGraphic(error);
    SetImage(img);
}

std::vector<uint8_t> TBitmap::SaveToBytes() const {
    return EncodeBmp(*image_, pixelFormat_ == pf32bit);
}

QImage TBitmap::ToImage() const {
    if (!transparent_ || image_->isNull()) return image_->copy();
    TColor key = ColorToRGB(TransparentColor());
    // Kept only while no painter is drawing: a painter changes the pixels without their key
    // changing, while starting one, or any other write, changes it.
    const bool keep = !canvas_->Painting();
    if (keep && seeThrough_ && seeThroughKey_ == image_->cacheKey() && seeThroughColour_ == key)
        return *seeThrough_;
    QImage img = image_->convertToFormat(QImage::Format_ARGB32);
    QRgb k = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0, w = img.width(); x < w; ++x)
            if ((line[x] & 0xFFFFFF) == k) line[x] = 0;
    }
    if (keep) {
        seeThrough_ = std::make_unique<QImage>(img);
        seeThroughKey_ = image_->cacheKey();
        seeThroughColour_ = key;
    }
    return img;
}

QImage& TBitmap::Image() { return *image_; }
const QImage& TBitmap::Image() const { return *image_; }

void TBitmap::SetImage(const QImage& image) {
    canvas_->ReleasePainter();
    if (image.isNull()) {
        *image_ = QImage();
        return;
    }
    bool alpha = image.hasAlphaChannel();
    pixelFormat_ = alpha ? pf32bit : pf24bit;
    canvas_->SetMonochrome(pixelFormat_ == pf1bit);
    *image_ = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// ---- TJPEGImage ---------------------------------------------------------------------------

TJPEGImage::TJPEGImage() : image_(std::make_unique<QImage>()) {}
TJPEGImage::~TJPEGImage() = default;
int TJPEGImage::Width() const { return image_->width(); }
int TJPEGImage::Height() const { return image_->height(); }

void TJPEGImage::SetCompressionQuality(int quality) { quality_ = std::clamp(quality, 1, 100); }

void TJPEGImage::Assign(const TBitmap& bitmap) {
    // A deep copy: the bitmap may go on drawing into its own pixels.
    *image_ = bitmap.Image().convertToFormat(QImage::Format_RGB32).copy();
}

void TJPEGImage::AssignTo(TBitmap& bitmap) const { bitmap.SetImage(*image_); }

void TJPEGImage::LoadFromBytes(std::span<const uint8_t> bytes) {
    QImage img;
    std::string error;
    if (!DecodeShared(DecodeJpeg, bytes, img, &error)) throw EInvalidGraphic(error);
    *image_ = img;
}

std::vector<uint8_t> TJPEGImage::SaveToBytes() const {
    if (image_->isNull()) throw EInvalidGraphic("Cannot save an empty JPEG image");
    return EncodeJpeg(*image_, quality_, progressive_, grayscale_);
}

// Shared, not copied: whoever draws on it gets a copy of its own then.
QImage TJPEGImage::ToImage() const { return *image_; }

// ---- TPngImage ----------------------------------------------------------------------------

TDeferredPictureDecoding::TDeferredPictureDecoding() { ++deferredDecoding; }
TDeferredPictureDecoding::~TDeferredPictureDecoding() { --deferredDecoding; }

TPngImage::TPngImage() : image_(std::make_unique<QImage>()) {}
TPngImage::~TPngImage() = default;
int TPngImage::Width() const { return pending_ ? pendingWidth_ : image_->width(); }
int TPngImage::Height() const { return pending_ ? pendingHeight_ : image_->height(); }

const QImage& TPngImage::Pixels() const {
    if (pending_) {
        QImage img;
        // The program's own pictures decode (a test decodes every one); should one still not,
        // it shows nothing rather than failing a paint.
        if (!Pictures().Pixels(*pending_, img, nullptr)) img = QImage();
        *image_ = img;
        pending_.reset();
    }
    return *image_;
}

void TPngImage::Assign(const TBitmap& bitmap) {
    pending_.reset();
    *image_ = bitmap.ToImage();
}
void TPngImage::AssignTo(TBitmap& bitmap) const { bitmap.SetImage(Pixels()); }

void TPngImage::LoadFromBytes(std::span<const uint8_t> bytes) {
    int width = 0, height = 0;
    if (deferredDecoding > 0 && ReadPngSize(bytes, width, height)) {
        pending_ = Pictures().Share(DecodePng, bytes);
        pendingWidth_ = width;
        pendingHeight_ = height;
        *image_ = QImage();
        return;
    }
    QImage img;
    std::string error;
    if (!DecodeShared(DecodePng, bytes, img, &error)) throw EInvalidGraphic(error);
    pending_.reset();
    *image_ = img;
}

std::vector<uint8_t> TPngImage::SaveToBytes() const {
    if (Pixels().isNull()) throw EInvalidGraphic("Cannot save an empty PNG image");
    return EncodePng(*image_, level_);
}

QImage TPngImage::ToImage() const { return Pixels(); }

bool TPngImage::PixelsAtHand() const { return !pending_ || Pictures().Decoded(*pending_); }

void DecodeInBackground(const std::vector<const TGraphic*>& graphics) {
    std::vector<std::shared_ptr<TSharedPicture>> entries;
    for (const TGraphic* g : graphics)
        if (auto* png = dynamic_cast<const TPngImage*>(g); png && png->pending_)
            entries.push_back(png->pending_);
    Pictures().DecodeInBackground(std::move(entries));
}

void WaitForBackgroundDecoding() { Pictures().WaitForBackground(); }

bool SizeDeferredPicture(std::span<const uint8_t> bytes, int& width, int& height) {
    int w = 0, h = 0;
    if (deferredDecoding <= 0 || !ReadPngSize(bytes, w, h)) return false;
    Pictures().DecodeInBackground({Pictures().Share(DecodePng, bytes)});
    width = w;
    height = h;
    return true;
}

// ---- TPicture -----------------------------------------------------------------------------

namespace {

std::unique_ptr<TGraphic> GraphicForExtension(const std::string& ext) {
    if (ext == ".bmp" || ext == ".dib") return std::make_unique<TBitmap>();
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe" || ext == ".jfif")
        return std::make_unique<TJPEGImage>();
    if (ext == ".png") return std::make_unique<TPngImage>();
    return nullptr;
}

std::unique_ptr<TGraphic> GraphicForKind(TImageKind kind) {
    switch (kind) {
        case TImageKind::Bmp:
            return std::make_unique<TBitmap>();
        case TImageKind::Jpeg:
            return std::make_unique<TJPEGImage>();
        case TImageKind::Png:
            return std::make_unique<TPngImage>();
        default:
            return nullptr;
    }
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) { graphic_ = std::move(graphic); }

TBitmap* TPicture::Bitmap() {
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get())) return b;
    auto bitmap = std::make_unique<TBitmap>();
    if (graphic_ && !graphic_->Empty()) bitmap->SetImage(graphic_->ToImage());
    graphic_ = std::move(bitmap);
    return static_cast<TBitmap*>(graphic_.get());
}

int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }
bool TPicture::Empty() const { return !graphic_ || graphic_->Empty(); }

void TPicture::LoadFromFile(const std::string& path) {
    auto graphic = GraphicForExtension(LowerExtension(path));
    if (!graphic)
        throw EInvalidGraphic("Unknown picture file extension (" + LowerExtension(path) + ")");
    graphic->LoadFromFile(path);
    graphic_ = std::move(graphic);
}

void TPicture::SaveToFile(const std::string& path) const {
    if (!graphic_) throw EInvalidGraphic("Cannot save an empty picture");
    auto target = GraphicForExtension(LowerExtension(path));
    if (!target)
        throw EInvalidGraphic("Unknown picture file extension (" + LowerExtension(path) + ")");
    if (typeid(*target) == typeid(*graphic_)) {
        graphic_->SaveToFile(path);
        return;
    }
    // Another format than the one held: convert the pixels on the way out.
    TBitmap pixels;
    pixels.SetImage(graphic_->ToImage());
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(target.get())) jpeg->Assign(pixels);
    if (auto* png = dynamic_cast<TPngImage*>(target.get())) png->Assign(pixels);
    if (auto* bmp = dynamic_cast<TBitmap*>(target.get())) bmp->Assign(pixels);
    target->SaveToFile(path);
}

void TPicture::LoadFromBytes(std::span<const uint8_t> bytes) {
    auto graphic = GraphicForKind(DetectImageKind(bytes));
    if (!graphic) throw EInvalidGraphic("Unknown picture format");
    graphic->LoadFromBytes(bytes);
    graphic_ = std::move(graphic);
}

void TPicture::LoadFromStream(std::istream& in) {
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    LoadFromBytes(bytes);
}

void TPicture::SaveToStream(std::ostream& out) const {
    if (!graphic_) throw EInvalidGraphic("Cannot save an empty picture");
    graphic_->SaveToStream(out);
}

void TPicture::Assign(const TPicture& source) {
    if (this == &source) return;
    const TGraphic* g = source.graphic_.get();
    if (!g) {
        graphic_.reset();
        return;
    }
    // The same kind with the same pixels and settings; nothing is encoded again.
    TBitmap pixels;
    pixels.SetImage(g->ToImage());
    if (auto* b = dynamic_cast<const TBitmap*>(g)) {
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(*b);
        graphic_ = std::move(copy);
    } else if (auto* j = dynamic_cast<const TJPEGImage*>(g)) {
        auto copy = std::make_unique<TJPEGImage>();
        copy->Assign(pixels);
        copy->SetCompressionQuality(j->CompressionQuality());
        copy->SetProgressiveEncoding(j->ProgressiveEncoding());
        copy->SetGrayscale(j->Grayscale());
        graphic_ = std::move(copy);
    } else if (auto* p = dynamic_cast<const TPngImage*>(g)) {
        auto copy = std::make_unique<TPngImage>();
        copy->Assign(pixels);
        copy->SetCompressionLevel(p->CompressionLevel());
        graphic_ = std::move(copy);
    } else {
        graphic_ = std::make_unique<TBitmap>();
        static_cast<TBitmap*>(graphic_.get())->Assign(pixels);
    }
    graphic_->SetTransparent(g->Transparent());
}

void TPicture::Clear() { graphic_.reset(); }
