#pragma once
// The PEQ band table: up to 50 bands of one channel, gains in tenths of a decibel. The main
// window places one per channel with ChannelNumber set to the channel's band count.

#include "widgets/MyPEQTable.h"

class TMyPEQGain : public TMyPEQTable {
  public:
    static constexpr int kRows = 50;

    explicit TMyPEQGain(TComponent* owner = nullptr);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // The owner hears of the new band count as of any other change.
    void ChannelNumberChanged() override { Change(); }
};
