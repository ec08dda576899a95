#pragma once
// The range each editable value of a preset may take, as the editor's controls allow it, and the
// mending of a preset image whose values lie outside them (a damaged file, a file cut and
// padded, another device's file with the same magic).

#include <cstdint>
#include <span>
#include <vector>

// One value of the image: its offset, its width in bytes (1 or 2, a word little-endian) and
// the lowest and highest value an editor gives it.
struct ValueRange {
    int Offset = 0;
    int Width = 2;
    uint16_t Min = 0;
    uint16_t Max = 0;
};

// Every value with an editor, ordered by offset. Words that no control edits (spare and unused
// band slots, reserved words, the mute mask) are not listed and stay as they are.
const std::vector<ValueRange>& PresetValueRanges();

// The range of the value at an image offset, or nullptr when it has none.
const ValueRange* PresetValueRangeAt(int offset);

// The three volumes each held at or below its limiter: the microphones' total volume, the music
// volume and the effect return volume. A limiter never drops below its volume, so a volume above
// it is one no editor leaves.
struct VolumeAndLimiter {
    int Volume = 0;   // image offset of the volume's word
    int Limiter = 0;  // and of its limiter's
    int Channel = 0;  // the channel the limiter's and the volume's commands name
};
std::span<const VolumeAndLimiter> VolumesAndLimiters();

// Sets every value of a preset image (image byte 1 at index 0) that lies outside its range to
// the nearest end of it, then every volume that lies above its limiter (the microphones', the
// music's, the effect's) to its limiter; values past the end of the span are left alone.
// Returns how many values were changed: 0 for every image the editor itself writes.
int ClampPresetImage(std::span<uint8_t> preset);
