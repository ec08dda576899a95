#pragma once
// The framed combo box: the standard combo box with a custom frame and a flat drop button painted
// over it, background colours by state, a read-only mode, completion of typed text from the
// closest item, incremental search in the list styles, AllowEdit to keep the editable style to
// the list's items, a computed list width, and match / not-in-list / selection-end events.
// TRzComboBox adds Values, paired by index with Items, and Value, which reads and selects
// through them.

#include <memory>
#include <string>

#include "controls/framed/RzEditFrame.h"
#include "platform/core/Timer.h"
#include "platform/ui/StdCtrls.h"

// Pause after which the next typed key starts a new search, in milliseconds.
extern int SearchTimeout;

using TRzDeleteComboItemEvent = std::function<void(TObject* Sender, void* Item)>;

class TRzCustomComboBox : public TComboBox {
  public:
    explicit TRzCustomComboBox(TComponent* owner = nullptr);
    ~TRzCustomComboBox() override;

    const TRzFramedLook& Look() const { return look_; }

    bool AllowEdit() const { return allowEdit_; }
    void SetAllowEdit(bool v) { allowEdit_ = v; }
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool v) { autoComplete_ = v; }
    bool BeepOnInvalidKey() const { return beepOnInvalidKey_; }
    void SetBeepOnInvalidKey(bool v) { beepOnInvalidKey_ = v; }
    bool KeepSearchCase() const { return keepSearchCase_; }
    void SetKeepSearchCase(bool v) { keepSearchCase_ = v; }
    bool TabOnEnter() const { return tabOnEnter_; }
    void SetTabOnEnter(bool v) { tabOnEnter_ = v; }
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int v) { dropDownWidth_ = v; }
    // The list width applied when the list last opened.
    int ActualDropDownWidth() const { return actualDropDownWidth_; }
    bool ReadOnly() const { return readOnly_; }
    virtual void SetReadOnly(bool v);
    const std::string& SearchString() const { return searchString_; }

    TColor DisabledColor() const { return look_.DisabledColor; }
    virtual void SetDisabledColor(TColor v);
    TColor FocusColor() const { return look_.FocusColor; }
    virtual void SetFocusColor(TColor v);
    TColor ReadOnlyColor() const { return look_.ReadOnlyColor; }
    virtual void SetReadOnlyColor(TColor v);
    bool ReadOnlyColorOnFocus() const { return look_.ReadOnlyColorOnFocus; }
    void SetReadOnlyColorOnFocus(bool v) { look_.ReadOnlyColorOnFocus = v; }
    bool FlatButtons() const { return look_.FlatButtons; }
    virtual void SetFlatButtons(bool v);
    TColor FlatButtonColor() const { return look_.FlatButtonColor; }
    virtual void SetFlatButtonColor(TColor v);
    TColor FrameColor() const { return look_.FrameColor; }
    virtual void SetFrameColor(TColor v);
    TColor FrameHotColor() const { return look_.FrameHotColor; }
    virtual void SetFrameHotColor(TColor v);
    TFrameStyle FrameHotStyle() const { return look_.FrameHotStyle; }
    virtual void SetFrameHotStyle(TFrameStyle v);
    TSides FrameSides() const { return look_.FrameSides; }
    virtual void SetFrameSides(TSides v);
    TFrameStyle FrameStyle() const { return look_.FrameStyle; }
    virtual void SetFrameStyle(TFrameStyle v);
    bool FrameHotTrack() const { return look_.FrameHotTrack; }
    virtual void SetFrameHotTrack(bool v);
    bool FrameVisible() const { return look_.FrameVisible; }
    virtual void SetFrameVisible(bool v);
    TFramingPreference FramingPreference() const { return look_.FramingPreference; }
    virtual void SetFramingPreference(TFramingPreference v);
    TRzFrameController* FrameController() const { return look_.FrameController; }
    virtual void SetFrameController(TRzFrameController* v);
    TRzFrameControllerNotifications FrameControllerNotifications() const {
        return look_.Notifications;
    }
    void SetFrameControllerNotifications(TRzFrameControllerNotifications v) {
        look_.Notifications = v;
    }
    bool UseThemes() const { return look_.UseThemes(); }

    // ---- the item list ----
    int Add(const std::string& s) { return Items()->Add(s); }
    void Insert(int index, const std::string& s) { Items()->Insert(index, s); }
    void Delete(int index) { Items()->Delete(index); }
    void ClearItems() { Items()->Clear(); }
    // Exact text, as the list holds it.
    virtual int IndexOf(const std::string& s);
    int Count() { return Items()->Count(); }
    bool FindItem(const std::string& s);
    bool FindClosestItem(const std::string& s);
    void ClearSearchString() { searchString_.clear(); }
    // Sets the text without completing it; completion stays as it was.
    virtual void ForceText(const std::string& value);
    // The first item that begins with text, ignoring case; -1 when none (also for no text).
    virtual int FindClosest(const std::string& text);
    bool IsFocused() const { return isFocused_; }
    bool DroppedDown() const;
    void SetDroppedDown(bool v);

    // Text set from code picks the closest item when completion is on.
    void SetText(const std::string& s) override;
    // A choice from the open list ends the selection (OnSelEndOk) before OnClick.
    void Click() override;
    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;

    TRzDeleteComboItemEvent OnDeleteItem;
    TNotifyEvent OnMatch;
    TNotifyEvent OnNotInList;
    TNotifyEvent OnSelEndCancel;
    TNotifyEvent OnSelEndOk;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual void UpdateColors();
    virtual void UpdateFrame(bool viaMouse, bool value);
    void InvalidKeyBeep() const;
    virtual void SelectMatch(const std::string& text);
    virtual bool AutoCompleteMatch(const std::string& text);
    virtual void Change();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DoMatch();
    virtual void DoNotInList();
    virtual void DoSelEndCancel();
    virtual void DoSelEndOk();
    virtual void PaintOverlay(TCanvas* canvas);
    void SearchTimerExpired();
    void Settle();
    void PasteSeen();
    void SyncItemToText();

    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoEnter() override;
    void DoExit() override;
    bool DoMouseWheel(TShiftState shift, int delta, const TPoint& pos) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void EnabledChanged() override;
    void ColorChanged() override;
    void ParentColorChanged() override;
    void Notification(TComponent* component, TOperation operation) override;
    bool WantsKey(uint16_t key, TShiftState shift) const override;

    TRzFramedLook look_;
    TRzFrameOverlay* overlay_ = nullptr;

  private:
    bool Editable() const { return Style() == csDropDown || Style() == csSimple; }
    // The completion of the edit field; true when it used the key up.
    bool EditKeyPress(char& key, bool& keyPressRaised);
    bool ListKeyPress(char& key);
    void RaiseKeyPress(char key);
    // Typed characters come as UTF-8 bytes: a byte that continues a character, and the whole
    // character that starts with key (key plus the bytes still to come).
    static bool IsTrailByte(char key);
    std::string WholeChar(char key) const;

    bool autoComplete_ = true;
    bool allowEdit_ = true;
    bool beepOnInvalidKey_ = true;
    bool keepSearchCase_ = false;
    bool tabOnEnter_ = false;
    bool readOnly_ = false;
    int dropDownWidth_ = 0;
    int actualDropDownWidth_ = 0;
    std::string searchString_;
    int keyCount_ = 0;
    std::unique_ptr<TTimer> timer_;
    std::unique_ptr<TTimer> settleTimer_;
    bool closeUpPending_ = false;
    bool pastePending_ = false;
    bool typing_ = false;
    bool enterPressed_ = false;
    bool isFocused_ = false;
};

class TRzComboBox : public TRzCustomComboBox {
  public:
    explicit TRzComboBox(TComponent* owner = nullptr);
    ~TRzComboBox() override;

    TStrings* Values() { return values_.get(); }
    void SetValues(const TStrings& v) { values_->Assign(v); }
    // The paired value of the selected item, or the text when it has none.
    std::string Value();
    virtual void SetValue(const std::string& v);

    void ClearItemsValues();
    void AddItemValue(const std::string& item, const std::string& value);
    void InsertItemValue(int index, const std::string& item, const std::string& value);
    void DeleteItemValue(int index);

    void Click() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual std::string GetItemValue(int index);
    void Change() override;

  private:
    void ValuesChanged();
    std::unique_ptr<TStringList> values_;
    std::string value_;
    bool inSetValue_ = false;
    bool forceSetValue_ = false;
};
