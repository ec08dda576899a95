/*
 * Sets up the shared band table as 50 rows, with tenth-decibel gain steps converted by the shared
 * position functions, band-table colours, full-precision Q and frequency texts that start as the
 * row index.
 */
#include "widgets/MyPEQGain.h"

#include "link/Ltables.h"
#include "platform/ui/TypInfo.h"

namespace {
const TPeqTableKind kPeqKind{
    .Rows = TMyPEQGain::kRows,
    .GainStepsPerDb = 10,
    .BandColors = BandColorTable,
    .SingleQ = false,
    .FreqTextIsOneKHz = false,
};
}  // namespace

const TClassInfo& TMyPEQGain::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TMyPEQGain>("TMyPEQGain")
                                       .Inherit<TMyPEQTable>(TMyPEQTable::StaticClassInfo())
                                       .Creatable()
                                       .Build();
    return info;
}
const TClassInfo& TMyPEQGain::ClassInfo() const { return StaticClassInfo(); }

TMyPEQGain::TMyPEQGain(TComponent* owner) : TMyPEQTable(owner, kPeqKind) {}
