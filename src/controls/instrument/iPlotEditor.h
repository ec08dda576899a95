#pragma once
// The plot's run-time property editor: a Control page for the plot itself, the Layout page with
// the layout viewer, and one page per kind of plot object with the list of those objects and a
// widget per property. Choosing an object loads its properties into the widgets (no change
// events); a change the user makes goes back into the object at once. Only the property whose
// widget changed is written, with the text as typed, so untouched values are never re-rounded;
// a text that is not a number is refused with a message and the field shows the old value again.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iEditorBasicComponents.h"
#include "controls/instrument/iPlotLayoutViewer.h"

class TiPlotComponent;
class TiPlotMasterManager;
class TiPlotObject;
class TiPlotObjectOwnedManager;
class TLabel;
class TMenuItem;
class TPopupMenu;

// What the Control page's file and log buttons ask of the plot. The plot's files are optional:
// a plot that cannot do one of these leaves the entry empty and the button reports so.
struct TiPlotEditorFileActions {
    std::function<void(const std::string&)> LoadProperties, SaveProperties, LoadData, SaveData,
        LoadAnnotations, SaveAnnotations;
    std::function<void()> ClearAllData, LogActivate, LogDeactivate;
    std::function<bool()> LoggingActive;
};

// The same for the selected channel of the Channels page.
struct TiPlotEditorChannelFileActions {
    std::function<void(TiPlotObject*, const std::string&)> LoadProperties, SaveProperties, SaveData;
    // Loads the file in place of the channel's points; should the file not read, or a point be
    // refused part-way, the channel keeps the points (and the log) it had.
    std::function<void(TiPlotObject*, const std::string&)> LoadData;
    std::function<void(TiPlotObject*)> LogActivate, LogDeactivate;
    std::function<bool(TiPlotObject*)> LoggingActive;
};

// The text shown when a file operation is not there.
extern const char* const kEditorNotAvailable;

class TiPlotEditorForm : public TiCustomEditorForm {
  public:
    explicit TiPlotEditorForm(TComponent* owner = nullptr);
    ~TiPlotEditorForm() override;

    // The plot and its master: fills every object list and loads every page.
    void SetPlot(TiPlotComponent* plot);
    TiPlotComponent* PlotComponent() const { return plot_; }
    TiPlotMasterManager* Master() const { return master_; }
    // Raised by the window's own close handler; the editors the plot's master builds replace
    // that handler with the master's, so on them it stays down.
    bool IsClosing() const { return isClosing_; }
    TNotifyEvent OnGeneralChange;
    TiPlotEditorFileActions FileActions;
    TiPlotEditorChannelFileActions ChannelFileActions;

    // ---- pages ----
    void UpdateAll();
    // Loads one object page ("XAxis", "Channel", ...) from its selected object.
    void UpdatePage(const std::string& prefix);
    // Loads the Control page from the plot.
    void UpdateControlPage();
    TiComponentEditorListBox* ListOf(const std::string& prefix) const;
    // Selects the object in its page's list and loads the page.
    void SelectObject(TiPlotObject* object);
    // The object page prefix of an object's kind; empty for kinds without a page.
    std::string PrefixOf(const TiPlotObject* object) const;
    // The page (tab sheet) of a prefix.
    TTabSheet* PageOf(const std::string& prefix) const;
    TiComponentEditorPageControl* PageControl() const { return pageControl_; }

    // ---- master notices ----
    void ObjectInserted(TiPlotObject* object);
    void ObjectRemoved(TiPlotObject* object);
    // Renames the object's list entry, and the name pickers that showed its old name.
    void ObjectRenamed(TiPlotObject* object);

    // ---- what the master manager asks of its editor ----
    // Writes one control of the Control page into the plot (every one when control is null);
    // false when a text was refused (the field then shows the plot's value again).
    bool WriteControlPage(TObject* control);
    // Which of the log buttons and fields can be used, as the plot's logging says.
    void UpdateLogButtons();
    // The folders the Control page's file pickers start in.
    void SetDefaultDirectories(const std::string& properties, const std::string& data,
                               const std::string& annotations);
    // The active page of every page control of the window, in window order, and back.
    std::vector<int> PageIndexes() const;
    void SetPageIndexes(const std::vector<int>& indexes);
    // Given to every value converter picker of the window, which translates its window with it.
    void SetFormTranslationMethod(std::function<void(TForm*)> method);
    const std::function<void(TForm*)>& FormTranslationMethod() const { return translate_; }
    // A stay-on-top editor reloads every page whenever it is activated: the plot may have
    // changed while another window had the focus.
    void WMActivate();

    // ---- layout page ----
    TiPlotLayoutViewer* LayoutViewer() const { return viewer_; }
    TPopupMenu* LayoutPopupMenu() const { return popup_; }
    TiPlotObject* RightClickObject() const { return rightClick_; }
    void SetRightClickObject(TiPlotObject* object) { rightClick_ = object; }
    // Sets the menu's checks and enabled states for RightClickObject, as opening it does.
    void PrepareLayoutPopup();
    TMenuItem* LayoutMenuItem(const std::string& caption) const;

    // The message of the last refused entry (empty when none).
    const std::string& LastError() const { return lastError_; }

    void iCustomEditorFormClose(TObject* Sender, TCloseAction& action);

    template <class T>
    T* Widget(const std::string& name) const {
        return const_cast<TiPlotEditorForm*>(this)->FindComponent<T>(name);
    }

  private:
    struct Binding {
        std::string Widget, Prefix, Property;
        char Kind = 'E';
        TComponent* Control = nullptr;
    };
    struct Page {
        std::string Prefix;
        TiPlotObjectOwnedManager* (*Manager)(TiPlotMasterManager&) = nullptr;
        TiComponentEditorListBox* List = nullptr;
        TTabSheet* Sheet = nullptr;
        std::vector<Binding*> Bindings;
    };

    void Bind();
    void HookHandlers();
    Page* FindPage(const std::string& prefix);
    const Page* FindPage(const std::string& prefix) const;
    TiPlotObject* Selected(const Page& page) const;
    void FillList(Page& page);
    void EnablePage(Page& page, bool enabled);
    void LoadBinding(Binding& b, TObject* target);
    // Writes one widget back; false (with the message shown) when its text is refused.
    bool StoreBinding(Binding& b, TObject* target);
    // Refills a name picker, keeping its text or choosing select.
    void RefillNamePicker(Binding& b, const std::string* select = nullptr);
    // The objects a name picker lists; nullptr for other widgets.
    TiPlotObjectOwnedManager* PickerSource(const Binding& b) const;
    std::string NoneEntry() const;
    bool StoreBindingValue(Binding& b, TObject* target);
    void PageChange(const std::string& prefix, TObject* sender);
    void AfterPageWrite(const std::string& prefix);
    void ControlChange(TObject* sender);
    void TitleChange(TObject* sender);
    void ShowError(const std::string& text);
    // Points the Control and Channels pages' file and log buttons at the plot's own files.
    void BindPlotFiles(TiPlotComponent* plot);
    void RunShowingErrors(const std::function<void()>& action);
    void AddClick(const std::string& prefix);
    void RemoveClick(const std::string& prefix);
    void CopyDefault(const std::string& prefix, const std::string& group);
    void ResetStats();
    void RefreshStats();
    void ControlFileChange(TObject* sender);
    void ChannelFileChange(TObject* sender);
    void BuildLayoutPopup();
    Binding* BindingOf(TObject* control);

    TiPlotComponent* plot_ = nullptr;
    TiPlotMasterManager* master_ = nullptr;
    bool isClosing_ = false;
    bool loading_ = false;
    TiPlotObject* rightClick_ = nullptr;
    TiComponentEditorPageControl* pageControl_ = nullptr;
    TiPlotLayoutViewer* viewer_ = nullptr;
    TPopupMenu* popup_ = nullptr;
    TLabel* status_ = nullptr;
    std::string lastError_;
    std::function<void(TForm*)> translate_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::map<TComponent*, Binding*> byControl_;
    std::vector<Page> pages_;
};

// Opens the editor on a plot as its EditorFormStyle says, on the page of object (when given)
// with the object selected, as the plot's toolbar and each object's "Edit..." do. Returns the
// editor when it stays open (stay-on-top), nullptr after a modal opening.
TiPlotEditorForm* EditPlotProperties(TiPlotComponent* plot, TiPlotObject* object = nullptr);
// The editor a plot has open, or nullptr.
TiPlotEditorForm* PlotEditorOf(TiPlotComponent* plot);
// How a modal editor is shown; tests put a scripted runner here. By default ShowModal.
extern std::function<TModalResult(TForm*)> PlotEditorModalRunner;

void RegisterPlotEditorControls();
