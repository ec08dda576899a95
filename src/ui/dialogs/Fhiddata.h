#pragma once
// The raw-traffic window of the unit's developers: every frame sent to or received from the
// unit as one line, added only while the window is shown.

#include <string>

#include "platform/ui/Forms.h"

class TListBox;
class TButton;

class TfmHidData : public TForm {
  public:
    explicit TfmHidData(TComponent* owner = nullptr);
    ~TfmHidData() override;

    // Adds the line and selects it, so the newest line shows; nothing while hidden.
    void AddLine(const std::string& line);
    void bnClearClick(TObject* Sender);

    TListBox* hbHidData = nullptr;
    TButton* bnClear = nullptr;
};

extern TfmHidData* fmHidData;
