#include <QImage>

#include "platform/ui/ImageCodecs.h"

bool DecodePng(std::span<const uint8_t>, QImage&, std::string* error) {
    if (error) *error = "PNG decoding not available yet";
    return false;
}
std::vector<uint8_t> EncodePng(const QImage&, int) { return {}; }
