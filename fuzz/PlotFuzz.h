#pragma once
// What the plot file fuzz targets share: a stop on any difference between a file read, written
// and read again, and (for targets that make plot objects) the application they need.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <vector>

#include "FuzzApp.h"

inline void FuzzCheck(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "round trip differs: %s\n", what);
        std::abort();
    }
}

// Loads the bytes into a fresh T; when it takes them, what write gives loads into another
// fresh T, which must write the same bytes.
template <class T, class Load, class Write>
void FuzzLoadWriteLoad(const uint8_t* data, size_t size, Load load, Write write, const char* what) {
    T first;
    try {
        load(first, std::span<const uint8_t>(data, size));
    } catch (const std::exception&) {
        return;
    }
    const std::vector<uint8_t> written = write(first);
    T second;
    load(second, std::span<const uint8_t>(written));
    FuzzCheck(write(second) == written, what);
}
