// JPEG through libjpeg. Errors and warnings alike end the decode: a truncated or damaged file is
// refused rather than shown half grey.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <QImage>
#include <algorithm>

#include "platform/ui/ImageCodecs.h"

namespace {

// pub is the first member. libjpeg keeps a pointer to pub as info->err, and OnError casts that
// pointer back to the whole ErrorManager to reach jump and message.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's error_exit. It formats the message into the manager and longjmps to the
// setjmp in DecodeRaw or EncodeRaw, which then return false. It never returns.
void OnError(j_common_ptr info) {
    auto* e = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, e->message);
    longjmp(e->jump, 1);
}

// This handler is installed only for decoding. Encoding keeps libjpeg's default message handling.
void OnMessage(j_common_ptr info, int level) {
    // Warnings (level -1) mean damaged data; trace messages are ignored.
    if (level < 0) OnError(info);
}

// rgb is always 3 bytes per pixel, whatever the source layout. row holds 3 or 4 bytes per pixel,
// as libjpeg delivers them.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3
    std::vector<uint8_t> row;  // one decoded scan line
};

// Kept free of objects with destructors between setjmp and longjmp; the buffers live in the
// caller's Decoded.
bool DecodeRaw(const uint8_t* data, size_t size, Decoded* out, char* message) {
    jpeg_decompress_struct info;
    ErrorManager err;
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.message[0] = 0;
    // setjmp returns nonzero when OnError jumps back here. The message is copied to the caller's
    // buffer, which must hold JMSG_LENGTH_MAX bytes, and libjpeg's memory is freed.
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, (unsigned long)size);
    jpeg_read_header(&info, TRUE);
    // CMYK and YCCK files are asked for as CMYK. Every other colour space, grayscale included, is
    // asked for as RGB.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // The size comes from the header and is checked before any pixel buffer is allocated. A zero
    // dimension, or more than kMaxImagePixels pixels, is refused.
    if (info.image_width == 0 || info.image_height == 0 ||
        int64_t(info.image_width) * int64_t(info.image_height) > kMaxImagePixels) {
        std::strcpy(message, "picture too large");
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    const int w = int(info.output_width), h = int(info.output_height);
    const int comps = info.output_components;
    // This is checked after start because output_components and the output size are what libjpeg
    // will actually deliver.
    if ((comps != 3 && comps != 4) || w <= 0 || h <= 0) {
        std::strcpy(message, "unsupported colour layout");
        jpeg_destroy_decompress(&info);
        return false;
    }
    out->width = w;
    out->height = h;
    out->rgb.assign(size_t(w) * size_t(h) * 3, 0);
    out->row.assign(size_t(w) * size_t(comps), 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {out->row.data()};
        // y is taken before the read, because output_scanline moves past the row just read.
        int y = int(info.output_scanline);
        // A read returning no row ends the loop early. complete is then false, and the decode
        // fails as truncated.
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint8_t* dst = out->rgb.data() + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            const uint8_t* s = out->row.data() + size_t(x) * comps;
            if (comps == 3) {
                dst[3 * x] = s[0];
                dst[3 * x + 1] = s[1];
                dst[3 * x + 2] = s[2];
            } else {
                // Adobe writes CMYK inverted: each channel times K gives the colour.
                dst[3 * x] = uint8_t(s[0] * s[3] / 255);
                // Example: a channel of 200 with K 128 gives 200 * 128 / 255 = 100. K 255 keeps
                // the channel, and K 0 gives black.
                dst[3 * x + 1] = uint8_t(s[1] * s[3] / 255);
                dst[3 * x + 2] = uint8_t(s[2] * s[3] / 255);
            }
        }
    }
    // jpeg_finish_decompress is called only after every row has been read. jpeg_destroy_decompress
    // frees libjpeg's memory either way.
    bool complete = info.output_scanline == info.output_height;
    if (complete) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (!complete) std::strcpy(message, "truncated image data");
    return complete;
}

// Compresses w x h packed RGB rows into a buffer that libjpeg allocates through jpeg_mem_dest.
// *buffer and *size describe that buffer, and the caller frees it. Returns false when libjpeg
// reports an error.
bool EncodeRaw(const uint8_t* rgb, int w, int h, int quality, bool progressive, bool grayscale,
               unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    ErrorManager err;
    info.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so that must be set first. The grayscale, quality
    // and progression overrides must come after it.
    jpeg_set_defaults(&info);
    if (grayscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    // Quality is clamped, so 0 encodes as 1 and 150 as 100.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    if (progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Row y starts y * w * 3 bytes into the packed buffer.
        JSAMPROW rows[1] = {const_cast<uint8_t*>(rgb) + size_t(info.next_scanline) * size_t(w) * 3};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> bytes, QImage& out, std::string* error) {
    // Anything shorter than 4 bytes, or not starting with the FF D8 marker, is refused before
    // libjpeg sees it. On any failure out is left unchanged.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        if (error) *error = "Invalid JPEG image: no JPEG signature";
        return false;
    }
    Decoded d;
    char message[JMSG_LENGTH_MAX] = {0};
    if (!DecodeRaw(bytes.data(), bytes.size(), &d, message)) {
        if (error) *error = std::string("Invalid JPEG image: ") + message;
        return false;
    }
    QImage img(d.width, d.height, QImage::Format_RGB32);
    // A null image here means the pixel buffer could not be allocated.
    if (img.isNull()) {
        if (error) *error = "Invalid JPEG image: out of memory";
        return false;
    }
    for (int y = 0; y < d.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const uint8_t* s = d.rgb.data() + size_t(y) * size_t(d.width) * 3;
        // The packed RGB is copied into opaque 32-bit pixels.
        for (int x = 0; x < d.width; ++x) line[x] = qRgb(s[3 * x], s[3 * x + 1], s[3 * x + 2]);
    }
    out = img;
    return true;
}

std::vector<uint8_t> EncodeJpeg(const QImage& image, int quality, bool progressive,
                                bool grayscale) {
    if (image.isNull()) return {};
    // Alpha is dropped by the conversion to RGB32. The pixels are then packed to 3 bytes each for
    // libjpeg. The result is empty for a null image or when encoding fails.
    QImage src = image.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uint8_t* d = rgb.data() + size_t(y) * size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            d[3 * x] = uint8_t(qRed(line[x]));
            d[3 * x + 1] = uint8_t(qGreen(line[x]));
            d[3 * x + 2] = uint8_t(qBlue(line[x]));
        }
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool ok = EncodeRaw(rgb.data(), w, h, quality, progressive, grayscale, &buffer, &size);
    std::vector<uint8_t> out;
    if (ok && buffer) out.assign(buffer, buffer + size);
    // The buffer came from libjpeg and is freed here whether or not encoding succeeded. free does
    // nothing on a null pointer.
    std::free(buffer);
    return out;
}
