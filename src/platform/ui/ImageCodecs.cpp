/*
 * Picks the image kind from the leading signature bytes alone, without reading any further header;
 * input that matches nothing, or is too short, gives Unknown.
 */
#include "platform/ui/ImageCodecs.h"

#include <QImage>

TImageKind DetectImageKind(std::span<const uint8_t> b) {
    if (b.size() >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return TImageKind::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return TImageKind::Jpeg;
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return TImageKind::Bmp;
    return TImageKind::Unknown;
}
