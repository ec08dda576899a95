#pragma once
// What the plot file fuzz targets share: a stop on any difference between a file read, written
// and read again, and (for targets that make plot objects) the application they need.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <span>
#include <vector>

#include "FuzzApp.h"
#include "controls/instrument/iPlotDataFiles.h"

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

// The points with some of their values made no finite number (INF, -INF or NAN), picked by the
// input's bytes: every point a writer puts in a file reads back, these too. A Null or Empty
// point's Y is written as its word, so only its X changes.
inline std::vector<TiFileChannel> WithValuesNoFiniteNumber(std::vector<TiFileChannel> channels,
                                                           const uint8_t* data, size_t size) {
    if (size == 0) return channels;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double words[] = {kInf, -kInf, std::numeric_limits<double>::quiet_NaN()};
    size_t k = 0;
    for (TiFileChannel& c : channels)
        for (TiFilePoint& p : c) {
            const uint8_t b = data[k++ % size];
            // Two bits each: 0 to 2 pick a word, 3 keeps the value.
            if (b % 4 < 3) p.X = words[b % 4];
            if (p.Status == ipdpsValid && b / 4 % 4 < 3) p.Y = words[b / 4 % 4];
        }
    return channels;
}
