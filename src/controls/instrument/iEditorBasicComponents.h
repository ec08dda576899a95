#pragma once
// The small widgets the run-time editor windows are built from. Three rules hold for all of
// them: a value set from code (AsInteger, AsString, AsFloat, AsBoolean, Color, Disable) fires
// no change event and does not count as the user's change; a change the user makes first calls
// the owning editor window's UserChange, then the widget's event; and they are ordinary
// controls of the platform otherwise.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "controls/instrument/iCheckBox.h"
#include "controls/instrument/iRadioGroup.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"

class TiValueConverterEditForm;

// An editor window: UserChange runs on every change the user makes in one of its widgets.
class TiCustomEditorForm : public TForm {
  public:
    using TForm::TForm;
    virtual void UserChange() {}
};

// Tells the owning editor window, if the owner is one, that the user changed something.
void EditorUserChange(TComponent* widget);

// Sets a value from code: the events are taken off and the blocking flag set for the
// assignment, and both put back afterwards, also when the assignment raises.
template <class F, class... Events>
void SetBlocked(bool& blocking, F&& assign, Events&... events) {
    auto saved = std::make_tuple(std::exchange(events, {})...);
    blocking = true;
    struct Restore {
        bool& Flag;
        std::tuple<Events&...> Targets;
        decltype(saved)& Saved;
        ~Restore() {
            Flag = false;
            Targets = std::move(Saved);
        }
    } restore{blocking, std::tie(events...), saved};
    assign();
}

// What every editor widget shares: the window loader's entry of its class (its base's entry,
// plus what extra adds, built once) and the flag that marks a value being set from code.
template <class T, class Base>
class TiEditorWidget : public Base {
  public:
    using Base::Base;
    bool BlockingEvents() const { return blocking_; }
    const TClassInfo& ClassInfo() const override { return T::StaticClassInfo(); }

  protected:
    template <class Extra = std::nullptr_t>
    static const TClassInfo& BuildClassInfo(const char* name, Extra extra = nullptr) {
        static const TClassInfo info = [&] {
            TClassBuilder<T> b(name);
            b.template Inherit<Base>(Base::StaticClassInfo()).Creatable();
            if constexpr (!std::is_null_pointer_v<Extra>) extra(b);
            return b.Build();
        }();
        return info;
    }
    bool blocking_ = false;
};

class TiComponentEditorEdit : public TiEditorWidget<TiComponentEditorEdit, TEdit> {
  public:
    explicit TiComponentEditorEdit(TComponent* owner = nullptr);

    const std::string& OriginalText() const { return originalText_; }

    std::string AsString() const { return Text(); }
    // The trimmed text as a number; 0 when empty or not a number.
    int AsInteger() const;
    double AsFloat() const;
    // Set from code: the text and the committed text, no event.
    void SetAsString(const std::string& v);
    void SetAsInteger(int v);
    // General format, up to 15 significant digits.
    void SetAsFloat(double v);
    // The text as a date and time in the short form "m/d/yyyy h:nn:ss" (either part alone is
    // accepted); a text that is neither raises EConvertError.
    double AsDateTime() const;
    void SetAsDateTime(double v);

    // As if the user had typed the value and left the field.
    void SetStringWithEvent(const std::string& v);
    void SetIntegerWithEvent(int v);
    void SetDoubleWithEvent(double v);
    // A text that differs from the committed one becomes the committed one: OnUpdate, and the
    // window's UserChange unless blocking.
    void Commit();

    void Disable();
    void DisableNoClear();
    void Enable();
    void SetEnabled(bool v) override;

    TNotifyEvent OnUpdate;

    static const TClassInfo& StaticClassInfo();

  protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoExit() override;

  private:
    std::string originalText_;
};

// Two stacked arrow buttons that step the number in an edit; held down they repeat, first
// after 500 ms, then every 50 ms.
class TiUpDown : public TiEditorWidget<TiUpDown, TGraphicControl> {
  public:
    explicit TiUpDown(TComponent* owner = nullptr);
    ~TiUpDown() override;

    TiComponentEditorEdit* Associate() const { return associate_; }
    // Places the up-down directly right of the edit, as high as it.
    void SetAssociate(TiComponentEditorEdit* edit);
    int Min() const { return min_; }
    void SetMin(int v) { min_ = v; }
    int Max() const { return max_; }
    void SetMax(int v) { max_ = v; }
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    int AsInteger() const;
    // Clamped to Min..Max unless both are 0; a user's step reaches the edit as a user change.
    void SetAsInteger(int v);
    void Disable();
    void Enable();

    TRect UpButtonRect() const;
    TRect DownButtonRect() const;
    // One step as the user makes it (the press and each timer tick).
    void StepOnce();

    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    void TimerTick();
    TiComponentEditorEdit* associate_ = nullptr;
    int min_ = 0, max_ = 100, increment_ = 1;
    bool mouseDown_ = false, upPressed_ = false, downPressed_ = false;
    bool userGenerated_ = false;
    bool firstTimerMessage_ = false;
    TPoint mouse_;
    std::unique_ptr<TTimerComponent> timer_;
};

class TiComponentEditorPageControl
    : public TiEditorWidget<TiComponentEditorPageControl, TPageControl> {
  public:
    using TiEditorWidget::TiEditorWidget;
    static const TClassInfo& StaticClassInfo();
};

class TiComponentEditorButton : public TiEditorWidget<TiComponentEditorButton, TButton> {
  public:
    using TiEditorWidget::TiEditorWidget;
    static const TClassInfo& StaticClassInfo();
};

class TiComponentEditorCheckBox : public TiEditorWidget<TiComponentEditorCheckBox, TiCheckBox> {
  public:
    explicit TiComponentEditorCheckBox(TComponent* owner = nullptr);
    bool AsBoolean() const { return Checked(); }
    void SetAsBoolean(bool v);
    void Disable();
    void Enable() { SetEnabled(true); }
    static const TClassInfo& StaticClassInfo();

  protected:
    void DoChange() override;
};

class TiComponentEditorRadioGroup
    : public TiEditorWidget<TiComponentEditorRadioGroup, TiRadioGroup> {
  public:
    explicit TiComponentEditorRadioGroup(TComponent* owner = nullptr);
    int AsInteger() const { return ItemIndex(); }
    void SetAsInteger(int v);
    void Disable();
    void Enable() { SetEnabled(true); }
    static const TClassInfo& StaticClassInfo();

  protected:
    // A pick by the mouse: OnClick, then the window's UserChange.
    void DoChange() override;
};

class TiComponentEditorComboBox : public TiEditorWidget<TiComponentEditorComboBox, TComboBox> {
  public:
    explicit TiComponentEditorComboBox(TComponent* owner = nullptr);
    int AsInteger() const { return ItemIndex(); }
    void SetAsInteger(int v);
    std::string AsString() const { return Text(); }
    void SetAsString(const std::string& v);
    void Disable();
    void Enable();
    static const TClassInfo& StaticClassInfo();
};

// A list of the editor's objects (each line carries its object). Lines can be moved by dragging
// one onto another place of the same list.
class TiComponentEditorListBox : public TiEditorWidget<TiComponentEditorListBox, TListBox> {
  public:
    explicit TiComponentEditorListBox(TComponent* owner = nullptr);
    // Height of one line, for the drop position.
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int v);
    void SelectLast();
    // Removes the selected line and frees its object; the same place stays selected (or the new
    // last line).
    void DeleteSelectedObject();
    // Removes the line that carries object (which is not freed); nothing when none does.
    void DeleteObjectIndex(TObject* object);
    // A dragged line dropped at vertical position y: it moves there and becomes selected.
    void DropSelectedAt(int y);

    std::function<void(TObject* Sender, int Index, bool& DrawColorBox, std::string& AText,
                       TColor& AColor)>
        OnGetData;
    TNotifyEvent OnItemMove;
    // Draws a line in place of the list's own look (selected lines teal with white text, a
    // colour box before the text when OnGetData asks for one).
    TDrawLineEvent OnDrawItem;
    void DrawLine(TCanvas* canvas, int index, const TRect& rect, bool selected);

    static const TClassInfo& StaticClassInfo();

  private:
    int itemHeight_ = 16;
};

// A colour box with a "..." button at its right edge that opens the colour dialog.
class TiComponentEditorColorPicker
    : public TiEditorWidget<TiComponentEditorColorPicker, TCustomControl> {
  public:
    explicit TiComponentEditorColorPicker(TComponent* owner = nullptr);
    TColor PickedColor() const { return color_; }
    void SetPickedColor(TColor v);
    TButton* Button() const { return button_; }
    // Opens the colour dialog; a confirmed colour is a user change.
    void Pick();
    void Disable();
    void Enable();
    TNotifyEvent OnChange;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void DblClick() override;
    void Resize() override;

  private:
    TButton* button_;
    TColor color_ = 255;
};

class TiComponentEditorFontPicker
    : public TiEditorWidget<TiComponentEditorFontPicker, TiComponentEditorButton> {
  public:
    explicit TiComponentEditorFontPicker(TComponent* owner = nullptr);
    static const TClassInfo& StaticClassInfo();
    TFont* PickedFont() { return &font_; }
    void SetPickedFont(const TFont& f) { font_.Assign(f); }
    TNotifyEvent OnChange;
    void Click() override;

  private:
    TFont font_;
};

class TiComponentEditorOpenPicker
    : public TiEditorWidget<TiComponentEditorOpenPicker, TiComponentEditorButton> {
  public:
    explicit TiComponentEditorOpenPicker(TComponent* owner = nullptr);
    static const TClassInfo& StaticClassInfo();
    std::string FileName, Filter, DefaultExt, DefaultDir;
    bool FileMustExist = false, AllowMultiSelect = false;
    TStrings* Files() { return &files_; }
    TNotifyEvent OnChange;
    void Click() override;

  private:
    TStringList files_;
};

class TiComponentEditorSavePicker
    : public TiEditorWidget<TiComponentEditorSavePicker, TiComponentEditorButton> {
  public:
    explicit TiComponentEditorSavePicker(TComponent* owner = nullptr);
    static const TClassInfo& StaticClassInfo();
    std::string FileName, Filter, DefaultExt, DefaultDir;
    int FilterIndex = 1;
    bool DefaultDirUsed = false;
    TNotifyEvent OnChange;
    // As a click; true when a name was chosen.
    bool Execute();
    void Click() override { Execute(); }
};

enum TiValueConverterPageType { ivcptInterval, ivcptDateTime, ivcptPrice32nd };

// Translates the texts of a window it is given (the plot's translation table, for example).
using TFormTranslationMethod = std::function<void(TForm*)>;

class TiComponentEditorValueConverterPicker
    : public TiEditorWidget<TiComponentEditorValueConverterPicker, TiComponentEditorButton> {
  public:
    explicit TiComponentEditorValueConverterPicker(TComponent* owner = nullptr);
    ~TiComponentEditorValueConverterPicker() override;
    double DateTime = 0;
    TiValueConverterPageType DefaultPage = ivcptInterval;
    // Run on the value converter window before it shows.
    TFormTranslationMethod TranslationMethod;
    void SetTranslationMethod(TFormTranslationMethod method) {
        TranslationMethod = std::move(method);
    }
    TiComponentEditorEdit* Associate() const { return associate_; }
    void SetAssociate(TiComponentEditorEdit* edit);
    TNotifyEvent OnChange;
    static const TClassInfo& StaticClassInfo();
    // How the window is shown; tests put a scripted runner here. By default ShowModal.
    static inline std::function<TModalResult(TForm*)> ShowModalRunner;
    void Click() override;

  protected:
    void Notification(TComponent* component, TOperation operation) override;

  private:
    TiComponentEditorEdit* associate_ = nullptr;
};

class TiComponentEditorGroupBox : public TiEditorWidget<TiComponentEditorGroupBox, TGroupBox> {
  public:
    using TiEditorWidget::TiEditorWidget;
    static const TClassInfo& StaticClassInfo();
};

class TiPaintBox : public TiEditorWidget<TiPaintBox, TCustomControl> {
  public:
    explicit TiPaintBox(TComponent* owner = nullptr);
    TNotifyEvent OnPaint;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
};

// The answer a widget gives when the dialog navigation asks which keys it wants (1 the arrows,
// 2 the Tab key, 4 every key): edits and combo boxes add the arrows and Tab to their class's
// answer, the page control adds every key and Tab, the check box, list box and pickers answer
// every key and Tab, anything else keeps its class's answer.
int EditorDialogCode(const TComponent* widget, int classAnswer);
// Edits and combo boxes keep the Left and Right arrow keys (37, 39) for themselves.
bool EditorWantsSpecialKey(const TComponent* widget, uint16_t key);

// Makes the editor widgets and the platform controls their windows use known to the
// window-description loader (once).
void RegisterEditorControls();
