/*
 * Puts a picture on the Qt clipboard in several forms at once and reads them back.
 * ClipboardAssignGraphic always stores a pasteable image, then adds more forms depending on the
 * graphic's runtime class: the compressed JPEG bytes, or a metafile's own bytes plus an enhanced
 * metafile built from it. The readers look only at the current QMimeData. They return the image as
 * a bitmap or re-encoded as PNG, and the other forms as the raw bytes stored under their MIME
 * types.
 */
#include "platform/ui/ClipbrdPicture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/ui/EnhMetafile.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Metafile.h"

namespace {
constexpr const char* kJpegMime = "image/jpeg";
constexpr const char* kMetafileMime = "application/x-rv350-metafile";
constexpr const char* kEnhancedMetafileMime = "image/x-emf";

QClipboard* Board() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

QByteArray Bytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}
}  // namespace

bool ClipboardAssignGraphic(const TGraphic& graphic) {
    QClipboard* board = Board();
    if (!board || graphic.Empty()) return false;
    // Handed to QClipboard::setMimeData below, which takes ownership of it.
    auto* data = new QMimeData;
    data->setImageData(graphic.ToImage());
    if (dynamic_cast<const TJPEGImage*>(&graphic)) {
        data->setData(kJpegMime, Bytes(graphic.SaveToBytes()));
    } else if (const auto* metafile = dynamic_cast<const TMetafile*>(&graphic)) {
        data->setData(kMetafileMime, Bytes(graphic.SaveToBytes()));
        // The metafile's texts are its creator and its description, apart by a NUL.
        const std::string& texts = metafile->Description();
        // For "App\0Chart" the creator is "App" and the description is "Chart"; with no NUL the
        // whole text is the creator and the description is empty.
        const size_t nul = texts.find('\0');
        data->setData(kEnhancedMetafileMime,
                      Bytes(EnhancedMetafileBytes(
                          graphic, texts.substr(0, nul),
                          nul == std::string::npos ? std::string() : texts.substr(nul + 1))));
    }
    board->setMimeData(data);
    return true;
}

bool ClipboardGetBitmap(TBitmap& bitmap) {
    QClipboard* board = Board();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data || !data->hasImage()) return false;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull()) return false;
    // The conversion to RGB32 drops any alpha channel of the pasted image.
    bitmap.SetImage(image.convertToFormat(QImage::Format_RGB32));
    return true;
}

bool ClipboardGetPictureBytes(TClipboardPictureFormat format, std::vector<uint8_t>& bytes) {
    QClipboard* board = Board();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data) return false;
    if (format == cpfImage) {
        TBitmap bitmap;
        if (!ClipboardGetBitmap(bitmap)) return false;
        bytes = EncodePng(bitmap.Image(), 1);
        return true;
    }
    // cpfEnhancedMetafile, and any value not matched before it, reads the enhanced metafile type.
    const char* mime = format == cpfJpeg       ? kJpegMime
                       : format == cpfMetafile ? kMetafileMime
                                               : kEnhancedMetafileMime;
    if (!data->hasFormat(mime)) return false;
    const QByteArray a = data->data(mime);
    bytes.assign(a.begin(), a.end());
    return true;
}
