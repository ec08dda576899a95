// Feeds arbitrary bytes to the BMP decoder: it must refuse or decode, never read out of bounds.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/ui/ImageCodecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QImage img;
    std::string error;
    if (DecodeBmp(std::span<const uint8_t>(data, size), img, &error)) {
        // A decoded picture is whole: touch its last pixel.
        volatile QRgb last = img.pixel(img.width() - 1, img.height() - 1);
        (void)last;
    }
    return 0;
}
