#pragma once
// The preset name dialog the two lists open for the chosen row: in store mode it takes a new
// name and stores, in recall mode it shows the name read-only and recalls.

#include <cstdint>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

class TButton;
class TEdit;
class TLabel;

class TfmStoreName : public TForm {
  public:
    explicit TfmStoreName(TComponent* owner = nullptr);
    ~TfmStoreName() override;

    // The edit shows the name without its trailing blanks and carriage returns.
    void SetNameText(const std::string& name);
    void SetPresetIndex(int index) { PresetIndex = index; }
    void SetStoreMode(uint8_t mode) { StoreMode = mode; }

    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void edNameKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void btnOKClick(TObject* Sender);
    void bnCancelClick(TObject* Sender);

    // Recall mode: the preset number (0 the factory preset); store mode: the slot 0..15.
    int PresetIndex = 0;
    uint8_t StoreMode = 0;

    TEdit* edName = nullptr;
    TLabel* lTitle = nullptr;
    TLabel* lblPresetName = nullptr;
    TButton* btnOK = nullptr;
    TButton* bnCancel = nullptr;
};

extern TfmStoreName* fmStoreName;

// Routes the names the main window learns to both lists' rows.
void BindPresetDialogs();
