#include "widgets/MyPEQHpLp.h"

#include <array>
#include <charconv>

#include "link/Lscales.h"
#include "platform/ui/TypInfo.h"

namespace {

// Band-number colours of the cut-filter rows: the first 13 of the band colours, then silver and
// black.
constexpr std::array<int32_t, TMyPEQHpLp::kRows> kHpLpBandColors{
    0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFF0000, 0xF0CAA6, 0x800080,
    0x808000, 0x000080, 0xF0FBFF, 0x008080, 0x808080, 0xC0C0C0, 0x000000,
};

const TPeqTableKind kHpLpKind{
    .Rows = TMyPEQHpLp::kRows,
    .GainStepsPerDb = 2,
    .BandColors = kHpLpBandColors,
    .SingleQ = true,
    .FreqTextIsOneKHz = true,
};

// The gain text of a single-precision gain: the fewest digits that give back the same float,
// so 0.3f shows as 0.3 and not as the double it widens to.
std::string FloatGainText(float dB) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, dB);
    double shown = 0;
    std::from_chars(buf, res.ptr, shown);
    return FormatBandGainText(shown);
}

}  // namespace

const TClassInfo& TMyPEQHpLp::StaticClassInfo() {
    using T = TMyPEQHpLp;
    static const TClassInfo info =
        TClassBuilder<T>("TMyPEQHpLp")
            .Inherit<TMyPEQTable>(TMyPEQTable::StaticClassInfo())
            .Creatable()
            .Int("ChannelNumber", &T::ChannelNumber, &T::SetChannelNumber, kRows)
            .Build();
    return info;
}
const TClassInfo& TMyPEQHpLp::ClassInfo() const { return StaticClassInfo(); }

TMyPEQHpLp::TMyPEQHpLp(TComponent* owner) : TMyPEQTable(owner, kHpLpKind) {}

void TMyPEQHpLp::SetEqParamValue(int band, float freqHz, float qStep, float gainDb, int type,
                                 bool bypass) {
    if (!IsRow(band)) return;
    StoreRow(band, freqHz, qStep, GainToPos(gainDb), FloatGainText(gainDb), type, bypass);
    Change();
}

void TMyPEQHpLp::SetGainValue(int band, float dB) {
    if (!IsRow(band)) return;
    StoreGain(band, GainToPos(dB), FloatGainText(dB));
    Change();
}
