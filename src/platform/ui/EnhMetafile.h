#pragma once
// Enhanced metafiles (.emf), the picture format drawing and office programs take as a
// "metafile": the picture goes in as one stretched 32-bit device-independent bitmap, laid out
// at 96 pixels per inch, between the file's header and end records. The texts name the
// program that made it and what it shows.

#include <cstdint>
#include <string>
#include <vector>

class QImage;
class TGraphic;

// The picture as drawn at its own size (transparent pixels on white); raises EInvalidGraphic
// for an empty picture.
std::vector<uint8_t> EnhancedMetafileBytes(const TGraphic& picture, const std::string& creator,
                                           const std::string& description);
std::vector<uint8_t> EncodeEmf(const QImage& image, const std::string& creator,
                               const std::string& description);
