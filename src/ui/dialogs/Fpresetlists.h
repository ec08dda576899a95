#pragma once
// The two preset lists: the recall list (F01 and U01..U16) and the store list (U01..U16). Each
// row is rebuilt from its preset number and the name the unit last reported; picking a row
// opens the name dialog for it.

#include <array>
#include <string>

#include "platform/ui/Forms.h"

class TButton;
class TLabel;
class TValueListEditor;

class TfmPresetList : public TForm {
  public:
    // Sets one row's name: the recall list counts F01 as row 0, the store list U01.
    void SetRowName(int row, const std::string& name);
    std::string RowName(int row) const;
    int RowCount() const { return static_cast<int>(names_.size()); }

    void FormShow(TObject* Sender);
    // ARow counts the title as row 0; the column does not matter.
    void vledPresetNameSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    void bnCancelClick(TObject* Sender);

    TValueListEditor* vledPresetName = nullptr;
    TLabel* lPresetSelect = nullptr;
    TButton* bnCancel = nullptr;

  protected:
    TfmPresetList(TComponent* owner, const char* form, bool recall);

  private:
    // Preset number of a row: the recall list's row 0 is the factory preset.
    int PresetOfRow(int row) const { return recall_ ? row : row + 1; }
    void RebuildRow(int row);

    bool recall_;
    std::array<std::string, 17> names_;
};

class TfmRecallPreset : public TfmPresetList {
  public:
    explicit TfmRecallPreset(TComponent* owner = nullptr);
    ~TfmRecallPreset() override;
};

class TfmStorePreset : public TfmPresetList {
  public:
    explicit TfmStorePreset(TComponent* owner = nullptr);
    ~TfmStorePreset() override;
};

extern TfmRecallPreset* fmRecallPreset;
extern TfmStorePreset* fmStorePreset;
