#pragma once
// The standard controls the windows place: label, edit, memo, list box, combo box, button,
// check box, radio button, group box and the two-column value list.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Controls.h"

class QLineEdit;
class QPlainTextEdit;
class QListWidget;
class QComboBox;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QTableWidget;
class TValueListWidget;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
// What the edit lets the system input method do; only imDisable changes anything here.
enum TImeMode {
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// ARow counts the title row as row 0, so the first line of the list is grid row 1.
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;

const TEnumNames& AlignmentNames();
const TEnumNames& CharCaseNames();
const TEnumNames& ImeModeNames();
const TEnumNames& TextLayoutNames();

// A caption painted on the parent's surface. "&x" underlines x and "&&" shows one "&" unless
// ShowAccelChar is off; AutoSize fits the control to the text.
class TLabel : public TGraphicControl {
  public:
    explicit TLabel(TComponent* owner = nullptr);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout l);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool v);
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* c) { focusControl_ = c; }

    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;
    void ColorChanged() override;
    void Dispatch(TMessage& message) override;
    // Fits the bounds to the text (keeping the right edge of a right-aligned label).
    void AdjustBounds();
    unsigned DrawTextFlags() const;

  private:
    // Opaque only while the label fills its whole box before the text.
    void UpdateOpaque();

    bool autoSize_ = true;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    TWinControl* focusControl_ = nullptr;
};

class TEdit : public TWinControl {
  public:
    explicit TEdit(TComponent* owner = nullptr);

    std::string Text() const override;
    void SetText(const std::string& s) override;
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n);
    bool ReadOnly() const;
    void SetReadOnly(bool v);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char c);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase c);
    bool NumbersOnly() const { return numbersOnly_; }
    void SetNumbersOnly(bool v);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    TImeMode ImeMode() const { return imeMode_; }
    void SetImeMode(TImeMode m);
    void SelectAll();
    int SelStart() const;
    void SetSelStart(int pos);
    int SelLength() const;
    void SetSelLength(int n);
    std::string SelText() const;
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }

    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void KeyPress(char& key) override;
    void DoEnter() override;
    bool GreysWhenDisabled() const override { return true; }
    virtual void Change();

  private:
    QLineEdit* edit_;
    int maxLength_ = 0;
    char passwordChar_ = 0;
    TEditCharCase charCase_ = ecNormal;
    bool numbersOnly_ = false;
    bool autoSelect_ = true;
    bool modified_ = false;
    TImeMode imeMode_ = imDontCare;

    void ApplyImeMode();
    // MaxLength and NumbersOnly hold what is typed or pasted, not what the program sets.
    void ApplyInputRule();
};

class TMemo : public TWinControl {
  public:
    explicit TMemo(TComponent* owner = nullptr);
    ~TMemo() override;

    TStrings* Lines() { return lines_.get(); }
    std::string Text() const override;
    void SetText(const std::string& s) override;
    bool ReadOnly() const;
    void SetReadOnly(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v) { wantReturns_ = v; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v) { wantTabs_ = v; }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n) { maxLength_ = n; }

    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    bool WantsKey(uint16_t key, TShiftState shift) const override;
    bool GreysWhenDisabled() const override { return true; }

  private:
    void LinesChanged();
    void WidgetChanged();
    QPlainTextEdit* edit_;
    std::unique_ptr<TStringList> lines_;
    bool syncing_ = false;
    bool wordWrap_ = true;
    TScrollStyle scrollBars_ = ssNone;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    int maxLength_ = 0;
};

class TListBox : public TWinControl {
  public:
    explicit TListBox(TComponent* owner = nullptr);
    ~TListBox() override;

    // Items.Add returns the index the line landed at.
    TStrings* Items() { return items_.get(); }
    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const { return items_->Count(); }
    bool Sorted() const { return items_->Sorted(); }
    void SetSorted(bool v);
    int TopIndex() const;
    void SetTopIndex(int index);
    void Clear() { items_->Clear(); }

    // Owner drawing: every line is itemHeight pixels high and drawn by draw on a canvas over
    // the list (the rectangle in client pixels); an empty draw gives the lines back to the
    // toolkit.
    using TDrawLineEvent =
        std::function<void(TCanvas* canvas, int index, const TRect& rect, bool selected)>;
    void SetOwnerDraw(TDrawLineEvent draw, int itemHeight);
    // A line pressed and dragged with the mouse can be dropped elsewhere in the same list:
    // released over the list, OnDropAt gets the pointer's vertical position in client pixels
    // (released outside it, nothing happens).
    void SetInternalDrag(bool v);
    std::function<void(int y)> OnDropAt;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    bool GreysWhenDisabled() const override { return true; }

  private:
    void ItemsChanged();
    QListWidget* list_;
    std::unique_ptr<TStringList> items_;
    bool syncing_ = false;
};

class TComboBox : public TWinControl {
  public:
    explicit TComboBox(TComponent* owner = nullptr);
    ~TComboBox() override;

    TStrings* Items() { return items_.get(); }
    int ItemIndex() const;
    // Selects without running OnChange or OnSelect (those follow the user only).
    void SetItemIndex(int index);
    std::string Text() const override;
    void SetText(const std::string& s) override;
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle s);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int n);
    bool Sorted() const { return items_->Sorted(); }
    void SetSorted(bool v);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    bool GreysWhenDisabled() const override { return true; }
    bool WantsKey(uint16_t key, TShiftState shift) const override;

  private:
    void ItemsChanged();
    void UserSelected(int index);
    QComboBox* combo_;
    std::unique_ptr<TStringList> items_;
    TComboBoxStyle style_ = csDropDown;
    int dropDownCount_ = 8;
    bool syncing_ = false;
};

// A push button. Its ModalResult is passed to its form on a click; Default answers Return and
// Cancel answers Escape anywhere on the form.
class TButton : public TWinControl {
  public:
    explicit TButton(TComponent* owner = nullptr);

    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v) { cancel_ = v; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int r) { modalResult_ = r; }

    void Click() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Dispatch(TMessage& message) override;
    void UpdateWidgetText() override;
    bool GreysWhenDisabled() const override { return true; }
    bool WantsKey(uint16_t key, TShiftState shift) const override;

  private:
    QPushButton* button_;
    bool default_ = false;
    bool cancel_ = false;
    int modalResult_ = 0;
};

class TCheckBox : public TWinControl {
  public:
    explicit TCheckBox(TComponent* owner = nullptr);

    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    // A change of state runs OnClick, as a user's click does.
    void SetState(TCheckBoxState s);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void UpdateWidgetText() override;
    bool GreysWhenDisabled() const override { return true; }

  private:
    QCheckBox* box_;
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    bool syncing_ = false;
    TAlignment alignment_ = taRightJustify;
};

// Radio buttons with the same parent form one group.
class TRadioButton : public TWinControl {
  public:
    explicit TRadioButton(TComponent* owner = nullptr);

    bool Checked() const { return checked_; }
    // Checking one unchecks its siblings and runs OnClick.
    void SetChecked(bool v);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { alignment_ = a; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void UpdateWidgetText() override;
    bool GreysWhenDisabled() const override { return true; }

  private:
    QRadioButton* radio_;
    bool checked_ = false;
    bool syncing_ = false;
    TAlignment alignment_ = taRightJustify;
};

class TGroupBox : public TWinControl {
  public:
    explicit TGroupBox(TComponent* owner = nullptr);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void UpdateWidgetText() override;

  private:
    QGroupBox* group_;
};

// A grid of "key=value" lines: the key in the first column, the value in the second, under a
// title row holding the two TitleCaptions. Cells are read-only; a left click on a cell, or a
// move with the cursor keys, asks OnSelectCell first and moves the current row only when the
// handler leaves CanSelect set. A click on the current cell asks again, so a row that was
// picked and dismissed can be picked once more.
class TValueListEditor : public TWinControl {
  public:
    explicit TValueListEditor(TComponent* owner = nullptr);
    ~TValueListEditor() override;

    // One line per row, "key=value".
    TStrings* Strings() { return strings_.get(); }
    // Line 0 titles the key column, line 1 the value column.
    TStrings* TitleCaptions() { return titles_.get(); }
    // Grid rows: the title row and one per line.
    int RowCount() const { return strings_->Count() + 1; }
    // The current grid row (1 for the first line); a list without lines has none (0).
    int Row() const;
    // Moves to a grid row as the user would: OnSelectCell is asked first.
    void SetRow(int row);
    // Column 0 the key, 1 the value; row 0 the titles.
    std::string Cells(int col, int row) const;
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle s);
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int h);

    TSelectCellEvent OnSelectCell;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    bool GreysWhenDisabled() const override { return true; }

  private:
    friend class TValueListWidget;
    // Asks OnSelectCell about a data cell; true when the move may go ahead.
    bool SelectCell(int col, int row);
    void StringsChanged();
    void TitlesChanged();
    QTableWidget* table_;
    std::unique_ptr<TStringList> strings_;
    std::unique_ptr<TStringList> titles_;
    TScrollStyle scrollBars_ = ssBoth;
    int defaultRowHeight_ = 18;
};
