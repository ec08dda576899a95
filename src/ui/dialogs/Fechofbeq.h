#pragma once
// The echo feedback path's three filter sections (low cut, high cut, post high cut): frequency
// and slope of each, sent straight to the unit. The model holds none of it and nothing fills the
// window from the unit, so it keeps what was last set here.

#include <string>

#include "platform/ui/Forms.h"

// The readout: kilohertz from 1 kHz ("%4.2fKHz"), below it hertz with one blank before.
std::string EchoFbEqFreqText(int step);

class TfmEchoFbEq : public TForm {
  public:
    explicit TfmEchoFbEq(TComponent* owner = nullptr);
    ~TfmEchoFbEq() override;

    void isEchoEqFreq1Change(TObject* Sender);
    void rzcEchoEqType1Change(TObject* Sender);
};

extern TfmEchoFbEq* fmEchoFbEq;
