#pragma once
// The cut-filter band table: the band table for up to 15 bands, with gains in half decibels and
// single-precision values. No window of the program places one; it stays available to window
// descriptions.

#include "widgets/MyPEQTable.h"

class TMyPEQHpLp : public TMyPEQTable {
  public:
    static constexpr int kRows = 15;

    explicit TMyPEQHpLp(TComponent* owner = nullptr);

    void SetEqParamValue(int band, float freqHz, float qStep, float gainDb, int type, bool bypass);
    void SetFreqValue(int band, float hz) { TMyPEQTable::SetFreqValue(band, hz); }
    // Stores dB x 2 truncated toward zero and shows dB as given.
    void SetGainValue(int band, float dB);
    void SetQValue(int band, float qStep) { TMyPEQTable::SetQValue(band, qStep); }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // The rows are placed at once and the table painted; the owner is not told.
    void ChannelNumberChanged() override { Invalidate(); }
};
