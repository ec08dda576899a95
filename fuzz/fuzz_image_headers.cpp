// The image-header readers and the picture decoding on arbitrary bytes: each answers a size or
// 0 x 0, and never reads past the bytes.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "FuzzApp.h"
#include "controls/gdiplus/GDIPicture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartApplication<QGuiApplication>("fuzz_image_headers");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    uint16_t w = 0, h = 0;
    for (auto reader : {ReadJPEGSize, ReadPNGSize, ReadBMPSize, ReadTIFFSize, ReadGIFSize}) {
        if (!reader(bytes, w, h) && (w != 0 || h != 0)) __builtin_trap();
    }
    TAdvGDIPPicture picture;
    picture.ReadData(bytes);
    for (const char* name : {"a.jpg", "a.png", "a.bmp", "a.tif", "a.gif"})
        picture.GetImageSizesFromFileName(name);
    return 0;
}
