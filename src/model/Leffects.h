#pragma once
// The six built-in settings of the effect section (echo, reverb, their EQs, effect output),
// each laid out exactly like image bytes 1096..1227.

#include <array>
#include <cstdint>

#include "model/Lunitcontrol.h"

constexpr int kEffectPresetCount = 6;

using EffectBlock = std::array<uint8_t, kEffectBlockSize>;

// Template 0 equals the effect block of the factory image.
extern const std::array<EffectBlock, kEffectPresetCount> EffectPresetTable;
