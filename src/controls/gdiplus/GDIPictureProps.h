#pragma once
// A picture property of a class table: descriptions carry the image file's bytes
// ("Thumb.Picture.Data = {...}"), read into the owned picture as form loading reads them.

#include <cstdint>
#include <functional>
#include <vector>

#include "controls/gdiplus/GDIPicture.h"
#include "platform/ui/TypInfo.h"

// get: the member function answering the owned picture (a TGDIPPicture or TAdvGDIPPicture).
template <class T, class G>
void AddPictureProp(TClassBuilder<T>& b, const char* name, G get) {
    b.Picture(
        name, [get](T& o) { return std::invoke(get, o)->Data(); },
        [get](T& o, const std::vector<uint8_t>& bytes) { std::invoke(get, o)->ReadData(bytes); });
}
