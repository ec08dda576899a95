#pragma once
// A message list with a Clear button; kept for the developers, nothing shows it.

#include "platform/ui/Forms.h"

class TMemo;
class TButton;

class TfmMemo : public TForm {
  public:
    explicit TfmMemo(TComponent* owner = nullptr);
    ~TfmMemo() override;

    void bnClearMemoClick(TObject* Sender);

    TMemo* Memo = nullptr;
    TButton* bnClearMemo = nullptr;
};

extern TfmMemo* fmMemo;
