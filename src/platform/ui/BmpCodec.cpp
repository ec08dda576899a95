#include <QImage>

#include "platform/ui/ImageCodecs.h"

bool DecodeBmp(std::span<const uint8_t>, QImage&, std::string* error) {
    if (error) *error = "BMP decoding not available yet";
    return false;
}
std::vector<uint8_t> EncodeBmp(const QImage&, bool) { return {}; }
