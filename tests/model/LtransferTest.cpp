// The model's side of the transfers: block collection into the slot image, filing of stored
// presets, slot status, unit information, the names of preset-name replies, and reset.

#include <gtest/gtest.h>

#include <vector>

#include "model/Lunitcontrol.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Block(int index, size_t n, uint8_t fill) {
    Bytes b(1 + n, fill);
    b[0] = static_cast<uint8_t>(index);
    return b;
}

TEST(LoadParamBlock, BlocksAbove31AreIgnoredWhole) {
    for (int index : {32, 40, 255}) {
        SCOPED_TRACE(index);
        LUnitControl model;
        const auto image = model.ParameterImage;
        EXPECT_EQ(model.LoadParamBlock(Block(index, 50, 0xAB)), -1);
        EXPECT_EQ(model.SlotImages[0], UnitFileRecord{});
        EXPECT_EQ(model.ParameterImage, image);
    }
}

TEST(LoadParamBlock, WritesStopAtTheEndOfTheSlotImage) {
    LUnitControl model;
    // Block 31 carries 16 bytes; a 50-byte one must not reach the filler behind the image.
    EXPECT_EQ(model.LoadParamBlock(Block(31, 50, 0xCD)), 31);
    const UnitFileRecord& buffer = model.SlotImages[0];
    for (size_t i = 1550; i < kSlotImageSize; ++i) EXPECT_EQ(buffer[i], 0xCD);
    for (size_t i = kSlotImageSize; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0);
    // A block longer than any the unit sends is cut at the image as well.
    LUnitControl other;
    EXPECT_EQ(other.LoadParamBlock(Block(30, 52, 0x11)), 30);
    EXPECT_EQ(other.SlotImages[0][1549], 0x11);
    EXPECT_EQ(other.SlotImages[0][1551], 0x11);
}

TEST(LoadParamBlock, TheLastBlockDecodesWhateverTheBufferHolds) {
    LUnitControl model;
    const uint16_t mask = model.Word(kWordEqBypass);
    model.LoadParamBlock(Block(0, 50, 0x21));
    EXPECT_EQ(model.ParameterImage[1], DefaultUnitImage[1]);  // not before block 31
    model.LoadParamBlock(Block(31, 16, 0x42));
    EXPECT_EQ(model.ParameterImage[1], 0x21);   // block 0's byte 1
    EXPECT_EQ(model.ParameterImage[60], 0x00);  // missing block 1
    EXPECT_EQ(model.ParameterImage[1565], 0x42);
    EXPECT_EQ(model.ParameterImage[0], DefaultUnitImage[0]);
    EXPECT_EQ(model.Word(kWordEqBypass), mask);
    EXPECT_EQ(model.LoadParamBlock({}), -1);
}

TEST(LoadSlotBlock, FilesTheCollectedPresetBehindItsNumber) {
    LUnitControl model;
    for (int b = 0; b < 31; ++b) model.LoadSlotBlock(3, Block(b, 50, static_cast<uint8_t>(b + 1)));
    EXPECT_EQ(model.SlotImages[3], UnitFileRecord{});  // nothing filed before the last block
    model.SlotImages[0][kSlotImageSize] = 0x77;        // stale bytes behind the image
    EXPECT_EQ(model.LoadSlotBlock(3, Block(31, 16, 0x99)), 31);
    const UnitFileRecord& r = model.SlotImages[3];
    EXPECT_EQ(r[0], 3);
    EXPECT_EQ(r[1], 1);  // block 0's first byte: the slot marker
    EXPECT_EQ(r[1 + 50], 2);
    EXPECT_EQ(r[1 + 1565], 0x99);
    for (size_t i = 1567; i < r.size(); ++i) EXPECT_EQ(r[i], 0);
    // No record outside 1..17 is written; block 32 does not file.
    LUnitControl none;
    none.LoadSlotBlock(18, Block(31, 16, 1));
    none.LoadSlotBlock(0, Block(31, 16, 1));
    EXPECT_EQ(none.LoadSlotBlock(5, Block(32, 16, 1)), -1);
    for (size_t k = 1; k < kSlotImageCount; ++k) EXPECT_EQ(none.SlotImages[k], UnitFileRecord{});
}

TEST(SlotStatus, Bytes255MarkTheirSlotsUsed) {
    LUnitControl model;
    Bytes payload(16, 0);
    payload[0] = 255;
    payload[5] = 255;
    payload[7] = 254;
    model.SetSlotStatus(payload);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(model.IsSlotUsed(k), k == 0 || k == 5 ? 1 : 0);
    model.SetSlotStatus(Bytes{255});  // a short reply: the rest unused
    EXPECT_EQ(model.IsSlotUsed(0), 1);
    EXPECT_EQ(model.IsSlotUsed(5), 0);
}

TEST(PresetRowName, ZeroBytesShowAsBlanksAndMissingBytesToo) {
    EXPECT_EQ(LUnitControl::PresetRowName(Bytes{2, 'A', 0, 'B'}), "A B    ");
    EXPECT_EQ(LUnitControl::PresetRowName(Bytes{2, 'V', 'o', 'c', 'a', 'l', 'X', 'Y', 'Z'}),
              "VocalXY");
}

TEST(Transfer, BlocksRebuildTheSlotImageAndTheLastDecodesImageBytes1To1565) {
    LUnitControl model;
    const uint16_t bypassMask = model.GetEqBypass();
    for (uint8_t b = 0; b < 31; ++b) EXPECT_EQ(model.LoadParamBlock(Block(b, 50, static_cast<uint8_t>(b + 1))), b);
    // Nothing is decoded before the last block.
    EXPECT_EQ(model.ParameterImage, DefaultUnitImage);
    EXPECT_EQ(model.LoadParamBlock(Block(31, 16, 0xEE)), 31);
    EXPECT_EQ(model.ParameterImage[0], DefaultUnitImage[0]);
    EXPECT_EQ(model.ParameterImage[1], 1);        // buffer byte 1: block 0
    EXPECT_EQ(model.ParameterImage[50], 2);       // buffer byte 50: block 1
    EXPECT_EQ(model.ParameterImage[1549], 31);    // last byte of block 30
    EXPECT_EQ(model.ParameterImage[1550], 0xEE);  // block 31
    EXPECT_EQ(model.ParameterImage[1565], 0xEE);
    EXPECT_EQ(model.GetEqBypass(), bypassMask);  // word 1566 is not the unit's
}

TEST(Transfer, OversizedOrEmptyBlocksStayInsideTheBuffer) {
    LUnitControl model;
    EXPECT_EQ(model.LoadParamBlock({}), -1);
    EXPECT_EQ(model.LoadParamBlock(Block(255, 200, 0x11)), -1);  // no such block: ignored
    EXPECT_EQ(model.LoadParamBlock(Block(31, 100, 0x22)), 31);
    EXPECT_EQ(model.ParameterImage[1565], 0x22);
}

TEST(Transfer, UnitInfoTakesAtMostItsSizeAndResetRestoresAFreshModel) {
    LUnitControl model;
    model.SetUnitInfo(Bytes(40, 7));
    for (uint8_t b : model.UnitInfo) EXPECT_EQ(b, 7);
    model.SetUnitInfo(Bytes{1, 2});
    EXPECT_EQ(model.UnitInfo[1], 2);
    EXPECT_EQ(model.UnitInfo[2], 0);
    model.UnitAddresses[0] = 1;
    model.ParameterImage[10] ^= 0xFF;
    LUnitControl* same = &model;
    model.ResetToDefaults();
    EXPECT_EQ(same->ParameterImage, DefaultUnitImage);
    EXPECT_EQ(same->UnitAddresses[0], 0);
    EXPECT_EQ(same->UnitInfo[0], 0);
}

}  // namespace
