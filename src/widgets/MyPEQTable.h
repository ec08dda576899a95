#pragma once
// What the two band tables share: a framed group box holding one row per EQ band with a
// coloured band number, three entry fields (frequency, Q, gain), a filter-type list and a bypass
// button. A row keeps its values as integer positions on the value scales; the edits only show
// them. Typed entries are checked and formatted, and every change reaches the owner through
// OnChange, after which the owner reads the values in physical units and sends them.
//
// The PEQ band table (TMyPEQGain) and the cut-filter band table (TMyPEQHpLp) differ in the row
// count, the gain step, the precision of their Q values and the colours of their band numbers;
// TPeqTableKind carries those differences.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/framed/RzButton.h"
#include "controls/framed/RzCmboBx.h"
#include "controls/framed/RzLabel.h"
#include "controls/framed/RzPanel.h"
#include "platform/ui/StdCtrls.h"

struct TPeqTableKind {
    int Rows;                             // rows built, and the largest ChannelNumber
    int GainStepsPerDb;                   // 10: tenths of a decibel, 2: half decibels
    std::span<const int32_t> BandColors;  // band-number colours; past the end the pattern repeats
    bool SingleQ;                         // Q values read back in single precision
    bool FreqTextIsOneKHz;                // a new row's frequency edit shows 1.00KHz, else its row
};

class TMyPEQTable : public TRzGroupBox {
  public:
    static constexpr int kTypeCount = 5;
    static constexpr TColor kCurrentRowColor = 0x00B000;
    static constexpr TColor kBypassedColor = 0x8080FF;

    TMyPEQTable(TComponent* owner, const TPeqTableKind& kind);
    ~TMyPEQTable() override;

    // ---- values of a band (row 0..Rows-1; other bands are ignored, and read as 0) ----
    // Frequency, gain, type, bypass flag and Q in this order, then one Change.
    void SetEqParamValue(int band, double freqHz, double qStep, double gainDb, int type,
                         bool bypass);
    void SetFreqValue(int band, double hz);
    void SetGainValue(int band, double dB);
    // Takes the Q step, not the Q value.
    void SetQValue(int band, double qStep);
    // A type outside 0..4 leaves the list as it is.
    void SetTypeValue(int band, int type);
    void SetBypassValue(int band, bool bypass);
    double GetFreqValue(int band) const;
    double GetGainValue(int band) const;
    double GetQValue(int band) const;
    int GetTypeValue(int band) const;
    bool GetBypassValue(int band) const;

    // ---- the current row ----
    int GetNowIndex() const { return nowIndex_; }
    int GetPrevIndex() const { return prevIndex_; }
    // -1 only takes the highlight off the current row.
    void SetNowIndex(int index);
    // Font colour of a shown row's three edits.
    using TRzGroupBox::SetColor;
    void SetColor(int band, TColor colour);

    // ---- texts ----
    void SetEqTypeString(const std::string& text, int index);
    void SetBypassString(const std::string& text);
    // Puts the current type names in every list (keeping each row's type) and the bypass text
    // on every button.
    void ChangeLanguage();
    int GetChannelNumber() const { return channelNumber_; }

    // ---- published properties ----
    bool UpdownVisable() const { return updownVisable_; }
    void SetUpdownVisable(bool v);
    bool TitleVisable() const { return titleVisable_; }
    void SetTitleVisable(bool v);
    int TopBottomSpace() const { return topBottomSpace_; }
    // Keeps the low eight bits.
    void SetTopBottomSpace(int v);
    int ChannelNumber() const { return channelNumber_; }
    // Rows shown, limited to 1..Rows.
    void SetChannelNumber(int n);
    TColor LabelColor() const { return labelColor_; }
    void SetLabelColor(TColor c);
    TColor EditBackColor() const { return editBackColor_; }
    void SetEditBackColor(TColor c);
    TColor BypassBackColor() const { return bypassBackColor_; }
    void SetBypassBackColor(TColor c);

    TNotifyEvent OnChange;
    // Sender: the table.
    TMouseEvent OnEditMouseDown;
    // Sender: the type list; Handled keeps the list from acting on the wheel.
    TMouseWheelEvent OnPeqTypeMouseWheel;

    // ---- the parts of a row, and its stored positions ----
    int RowCount() const { return kind_.Rows; }
    // A row's controls are made when first needed: the rows past ChannelNumber are never shown,
    // and a table shows the others only once it first comes on screen (most tables sit on
    // pages the user may never open). Asking for a part makes its row.
    TRzLabel* NumberLabel(int row) const { return Row(row).Number; }
    TEdit* FreqEdit(int row) const { return Row(row).Freq; }
    TEdit* QEdit(int row) const { return Row(row).Q; }
    TEdit* GainEdit(int row) const { return Row(row).Gain; }
    TRzComboBox* TypeList(int row) const { return Row(row).Type; }
    TRzButton* BypassButton(int row) const { return Row(row).Bypass; }
    // Whether the row's controls exist yet.
    bool RowBuilt(int row) const { return rows_.at(static_cast<size_t>(row)).Number != nullptr; }
    TRzLabel* TitleLabel(int i) const { return titles_.at(i); }
    int FrequencyPosition(int row) const { return rows_.at(row).FreqPos; }
    int GainPosition(int row) const { return rows_.at(row).GainPos; }
    int QPosition(int row) const { return rows_.at(row).QPos; }
    TColor NormalTextColor() const { return normalColor_; }

    void Loaded() override;
    void Dispatch(TMessage& message) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // Colours the bypass buttons by their flags and fires OnChange, when it is assigned.
    virtual void Change();
    // What follows a new ChannelNumber once the rows are laid out again.
    virtual void ChannelNumberChanged() = 0;
    void Resize() override;
    // Places every row for the table's size. Runs when the size differs from the one the rows
    // were last placed for, or when forced by a property that moves them.
    void LayoutRows(bool force = false);
    // Gain position of a number of decibels, and the decibels of a position.
    int GainToPos(double dB) const;
    double PosToGain(int position) const;
    // Store a part of a row and show it, without Change; band must be a row.
    void StoreFreq(int band, double hz);
    void StoreGain(int band, int position, const std::string& text);
    void StoreQ(int band, double qStep);
    void StoreType(int band, int type);
    void StoreRow(int band, double freqHz, double qStep, int gainPosition,
                  const std::string& gainText, int type, bool bypass);
    bool IsRow(int band) const { return band >= 0 && band < kind_.Rows; }

  private:
    struct TRow {
        TRzLabel* Number = nullptr;
        TEdit* Freq = nullptr;
        TEdit* Q = nullptr;
        TEdit* Gain = nullptr;
        TRzComboBox* Type = nullptr;
        TRzButton* Bypass = nullptr;
        int FreqPos = 0;
        int GainPos = 0;
        int QPos = 0;
        bool Bypassed = false;
        // What the row shows, kept while its controls are not made yet.
        int TypeIndex = 0;
        std::string FreqText, QText, GainText;
        std::optional<TColor> TextColor;    // of the three edits, when the owner set one
        std::optional<TColor> BypassColor;  // of the button, when it differs from the table's
    };
    // The row, its controls made first when they are not yet.
    TRow& Row(int row) const;
    void BuildRow(int row) const;
    TEdit* NewEdit(int row, const std::string& text) const;
    // The type names and bypass text go in when the table's window exists, which on this
    // platform is as soon as the table does.
    void CreateWnd();
    void FillTypeList(TRow& r) const;
    // The width of a column's parts, a row's height and the room the titles take.
    struct TRowGeometry {
        int Unit, RowHeight, TitleSpace;
    };
    TRowGeometry RowGeometry() const;
    void PlaceRow(int row, int unit, int rowHeight, int titleSpace);
    // Makes and places the shown rows that have no controls yet.
    void BuildShownRows();
    void PlaceTitles(int unit, int rowHeight);
    void PaintRowText(int row, TColor colour);
    void TakeRow(int row);
    // Typed entries, on Enter and on leaving the edit.
    void FreqEntered(int row);
    void QEntered(int row);
    void GainEntered(int row);
    void EditKeyDown(TObject* sender, uint16_t& key, void (TMyPEQTable::*entered)(int));
    void TypeChanged(int row);
    void BypassClicked(int row);

    TPeqTableKind kind_;
    mutable std::vector<TRow> rows_;
    std::array<TRzLabel*, 6> titles_{};
    std::array<std::string, kTypeCount> typeNames_;
    std::string bypassText_;
    bool updownVisable_ = false;
    bool titleVisable_ = false;
    int topBottomSpace_ = 15;
    int channelNumber_;
    TColor labelColor_ = 0;
    TColor editBackColor_ = 0;
    TColor bypassBackColor_ = 0;
    bool editBackApplied_ = false;
    bool bypassBackApplied_ = false;
    int nowIndex_ = 0;
    int prevIndex_ = 0;
    int highlighted_ = -1;  // the row shown green, -1 for none
    TColor normalColor_ = 0;
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
    bool built_ = false;
    bool layingOut_ = false;
    bool cameOnScreen_ = false;  // shown rows are made from then on
};
