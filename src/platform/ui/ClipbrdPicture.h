#pragma once
// Pictures on the clipboard. Every picture goes on as an image any program can paste; a JPEG
// picture also keeps its compressed bytes, and a metafile its recorded drawing under a format
// of our own and an enhanced metafile that drawing and office programs paste.

#include <cstdint>
#include <vector>

class TGraphic;
class TBitmap;

enum TClipboardPictureFormat { cpfImage, cpfJpeg, cpfMetafile, cpfEnhancedMetafile };

// Replaces the clipboard's contents; false when there is no clipboard or the picture is empty.
bool ClipboardAssignGraphic(const TGraphic& graphic);
// The pasteable image, as a bitmap; false when the clipboard holds none.
bool ClipboardGetBitmap(TBitmap& bitmap);
// The bytes under one of the formats (the image as PNG); false when the clipboard holds none.
bool ClipboardGetPictureBytes(TClipboardPictureFormat format, std::vector<uint8_t>& bytes);
