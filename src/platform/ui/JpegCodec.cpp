#include <QImage>

#include "platform/ui/ImageCodecs.h"

bool DecodeJpeg(std::span<const uint8_t>, QImage&, std::string* error) {
    if (error) *error = "JPEG decoding not available yet";
    return false;
}
std::vector<uint8_t> EncodeJpeg(const QImage&, int, bool, bool) { return {}; }
