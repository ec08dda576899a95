// The model's side of the transfers: parameter blocks, slot status, unit information, reset.

#include <gtest/gtest.h>

#include <vector>

#include "model/Lunitcontrol.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Block(uint8_t index, size_t dataBytes, uint8_t value) {
    Bytes b(1 + dataBytes, value);
    b[0] = index;
    return b;
}

TEST(Transfer, BlocksRebuildTheSlotImageAndTheLastDecodesImageBytes1To1565) {
    LUnitControl model;
    const uint16_t bypassMask = model.GetEqBypass();
    for (uint8_t b = 0; b < 31; ++b) EXPECT_EQ(model.LoadParamBlock(Block(b, 50, b + 1)), b);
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
    EXPECT_EQ(model.LoadParamBlock(Block(255, 200, 0x11)), 255);  // lands past the buffer: dropped
    EXPECT_EQ(model.LoadParamBlock(Block(31, 100, 0x22)), 31);
    EXPECT_EQ(model.ParameterImage[1565], 0x22);
}

TEST(Transfer, SlotStatusMarksOnly255AndShortPayloadsLeaveTheRestUnused) {
    LUnitControl model;
    Bytes status(16, 0);
    status[0] = 255;
    status[5] = 255;
    status[6] = 254;
    model.SetSlotStatus(status);
    for (size_t k = 0; k < 16; ++k) EXPECT_EQ(model.SlotStatus[k], (k == 0 || k == 5) ? 1 : 0) << k;
    model.SetSlotStatus(Bytes{255});
    EXPECT_EQ(model.SlotStatus[0], 1);
    EXPECT_EQ(model.SlotStatus[5], 0);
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
