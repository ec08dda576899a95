// Enhanced metafiles as written for the plot's "Save" and clipboard: the records read back
// with their sizes, the frame at 96 pixels per inch, the texts and every pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "EmfRecords.h"
#include "platform/ui/EnhMetafile.h"
#include "platform/ui/Imaging.h"

namespace {

constexpr uint32_t kHeader = 1, kStretchDIBits = 81, kEof = 14;

std::u16string DescriptionOf(const TEmfRecord& header) {
    const uint32_t chars = header.U32(60), offset = header.U32(64);
    std::u16string text;
    for (uint32_t i = 0; i < chars; ++i) text += char16_t(header.U16(offset + 2 * i));
    return text;
}

TEST(EnhMetafile, OnePictureIsAHeaderAStretchedBitmapAndTheEnd) {
    // 3 x 2: red, green, blue over a dark grey, white and a transparent pixel (white on paper).
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    image.setPixel(0, 1, qRgb(10, 20, 30));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    image.setPixel(2, 1, qRgba(0, 0, 0, 0));
    const std::vector<uint8_t> bytes = EncodeEmf(image, "rv350edit", "Strip Chart");
    const std::vector<TEmfRecord> records = ReadEmfRecords(bytes);
    ASSERT_EQ(records.size(), 3u);

    const TEmfRecord& header = records[0];
    EXPECT_EQ(header.Type, kHeader);
    struct Field {
        size_t offset;
        uint32_t value;
        const char* what;
    };
    const Field headerFields[] = {
        {8, 0, "bounds left"},
        {12, 0, "bounds top"},
        {16, 2, "bounds right"},
        {20, 1, "bounds bottom"},
        {24, 0, "frame left"},
        {28, 0, "frame top"},
        // 3 and 2 pixels at 96 ppi are 79.375 and 52.917 hundredths of a millimetre.
        {32, 78, "frame right"},
        {36, 52, "frame bottom"},
        {40, 0x464D4520, "signature"},
        {44, 0x10000, "version"},
        {48, uint32_t(bytes.size()), "file size"},
        {52, 3, "record count"},
        {68, 0, "palette entries"},
        {72, 9600, "device width"},
        {76, 9600, "device height"},
        {80, 2540, "millimetres wide"},
        {84, 2540, "millimetres high"},
        {100, 2540000, "micrometres wide"},
    };
    for (const Field& f : headerFields) EXPECT_EQ(header.U32(f.offset), f.value) << f.what;
    EXPECT_EQ(header.U16(56), 1) << "handles";
    EXPECT_EQ(DescriptionOf(header), std::u16string(u"rv350edit\0Strip Chart\0\0", 23));

    const TEmfRecord& stretch = records[1];
    EXPECT_EQ(stretch.Type, kStretchDIBits);
    EXPECT_EQ(stretch.Bytes.size(), 80u + 40u + 3u * 2u * 4u);
    EXPECT_EQ(stretch.I32(16), 2);          // bounds right
    EXPECT_EQ(stretch.I32(40), 3);          // source width
    EXPECT_EQ(stretch.I32(44), 2);          // source height
    EXPECT_EQ(stretch.U32(68), 0xCC0020u);  // copied as it is
    EXPECT_EQ(stretch.I32(72), 3);          // destination width
    EXPECT_EQ(stretch.I32(76), 2);
    EXPECT_EQ(stretch.U32(80), 40u);  // bitmap info header
    EXPECT_EQ(stretch.U32(96), 0u);   // uncompressed
    const QImage back = EmfStretchPicture(stretch);
    ASSERT_EQ(back.size(), QSize(3, 2));
    const QRgb want[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                             {qRgb(10, 20, 30), qRgb(255, 255, 255), qRgb(255, 255, 255)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.pixel(x, y) & 0xFFFFFF, want[y][x] & 0xFFFFFF) << x << "," << y;

    const TEmfRecord& end = records[2];
    EXPECT_EQ(end.Type, kEof);
    EXPECT_EQ(end.Bytes.size(), 20u);
    EXPECT_EQ(end.U32(16), 20u);
}

TEST(EnhMetafile, AnEmptyPictureIsRefused) {
    EXPECT_THROW(EncodeEmf(QImage(), "rv350edit", ""), EInvalidGraphic);
    TBitmap empty;
    EXPECT_THROW(EnhancedMetafileBytes(empty, "rv350edit", ""), EInvalidGraphic);
}

}  // namespace
