#pragma once
// Reads an enhanced metafile back record by record, for tests of what the program writes:
// each record's type and bytes, little-endian fields by offset, and the picture of a
// stretch-DIB record.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

struct TEmfRecord {
    uint32_t Type = 0;
    std::vector<uint8_t> Bytes;  // the whole record, type and size included

    uint32_t U32(size_t offset) const {
        if (offset + 4 > Bytes.size()) {
            ADD_FAILURE() << "field at " << offset << " beyond a record of " << Bytes.size();
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(Bytes[offset + i]) << (8 * i);
        return v;
    }
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    uint16_t U16(size_t offset) const {
        if (offset + 2 > Bytes.size()) return 0;
        return uint16_t(Bytes[offset] | (Bytes[offset + 1] << 8));
    }
};

// The records in order; a record whose size is not a multiple of 4, below 8 or beyond the
// file fails the test and ends the list.
inline std::vector<TEmfRecord> ReadEmfRecords(const std::vector<uint8_t>& bytes) {
    std::vector<TEmfRecord> records;
    for (size_t at = 0; at < bytes.size();) {
        if (bytes.size() - at < 8) {
            ADD_FAILURE() << "a cut record at " << at;
            break;
        }
        TEmfRecord head;
        head.Bytes.assign(bytes.begin() + at, bytes.begin() + at + 8);
        const uint32_t size = head.U32(4);
        if (size < 8 || size % 4 || size > bytes.size() - at) {
            ADD_FAILURE() << "record at " << at << " has size " << size;
            break;
        }
        TEmfRecord r;
        r.Type = head.U32(0);
        r.Bytes.assign(bytes.begin() + at, bytes.begin() + at + size);
        records.push_back(std::move(r));
        at += size;
    }
    return records;
}

// The 32-bit bottom-up picture of an EMR_STRETCHDIBITS record; a null image when the record
// holds anything else.
inline QImage EmfStretchPicture(const TEmfRecord& r) {
    const uint32_t offBmi = r.U32(48), offBits = r.U32(56), cbBits = r.U32(60);
    const int32_t w = r.I32(offBmi + 4), h = r.I32(offBmi + 8);
    if (r.U16(offBmi + 14) != 32 || w <= 0 || h <= 0 || cbBits != uint32_t(w) * h * 4 ||
        offBits + cbBits > r.Bytes.size())
        return {};
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &r.Bytes[offBits + (size_t(h - 1 - y) * w + x) * 4];
            image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    return image;
}
