#pragma once
// The image file codecs behind the pictures: PNG on zlib, JPEG on libjpeg, BMP. Decoders check
// every length against the bytes they were given and refuse a malformed or truncated file with
// a message; they never read past the input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QImage;

// Largest picture accepted, in pixels, so a forged header cannot ask for gigabytes.
constexpr int64_t kMaxImagePixels = int64_t(1) << 24;
// The longest picture file read: the largest picture in the longest layout the program writes,
// five bytes a pixel (a 32-bit bitmap takes four; an uncompressed PNG one more for each row of a
// picture one pixel wide), and a megabyte for headers, palettes and the like.
constexpr size_t kMaxPictureFileBytes = size_t(kMaxImagePixels) * 5 + (size_t(1) << 20);

// Decoded pictures are ARGB32 when the file has transparency, else RGB32.
bool DecodePng(std::span<const uint8_t> bytes, QImage& out, std::string* error);
// The size a PNG file's header gives, read without decoding anything: false when the bytes do
// not start with a PNG signature and a header of a size DecodePng accepts.
bool ReadPngSize(std::span<const uint8_t> bytes, int& width, int& height);
// 8-bit RGB, or RGBA when the image has an alpha channel; zlib level 0..9.
std::vector<uint8_t> EncodePng(const QImage& image, int level = 9);

bool DecodeJpeg(std::span<const uint8_t> bytes, QImage& out, std::string* error);
// quality 1..100.
std::vector<uint8_t> EncodeJpeg(const QImage& image, int quality, bool progressive = false,
                                bool grayscale = false);

// Uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up or top-down, and RLE8/RLE4.
bool DecodeBmp(std::span<const uint8_t> bytes, QImage& out, std::string* error);
// 24 bits per pixel, or 32 when withAlpha.
std::vector<uint8_t> EncodeBmp(const QImage& image, bool withAlpha = false);

// A picture decoded by decoder, or the one decoded before from the same bytes: files named
// many times are decoded once, and the images share their pixels until one is drawn on. With
// premultiplied the picture comes as ARGB32_Premultiplied, converted once as well.
// Pictures no image holds any more are kept, the most recently used first, while they and the
// pictures used after them take at most kKeptPictureBytes (bytes, pixels and both shapes) and
// number at most kKeptPicturesAtMost; the rest are dropped, and decoded again if loaded again.
using TPictureDecoder = bool (*)(std::span<const uint8_t>, QImage&, std::string*);
constexpr size_t kKeptPictureBytes = size_t(32) << 20;
constexpr size_t kKeptPicturesAtMost = 256;
bool DecodeSharedPicture(TPictureDecoder decoder, std::span<const uint8_t> bytes, QImage& out,
                         std::string* error, bool premultiplied = false);

enum class TImageKind { Unknown, Bmp, Jpeg, Png };
TImageKind DetectImageKind(std::span<const uint8_t> bytes);
