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
    void RefillNamePicker(Binding& b);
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
    void UpdateLogButtons();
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
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::map<TComponent*, Binding*> byControl_;
    std::vector<Page> pages_;
};

// Opens the editor on a plot, as the plot's popup menu and toolbar do: built on first use and
// kept by the plot's master (stay-on-top), or built, shown modally and freed (modal).
enum TiPlotEditorFormStyle { ipfsModal, ipfsStayOnTop };
TiPlotEditorForm* EditPlotProperties(TiPlotComponent* plot, TiPlotEditorFormStyle style,
                                     TiPlotObject* object = nullptr);
// The editor a plot has open (stay-on-top), or nullptr.
TiPlotEditorForm* PlotEditorOf(TiPlotComponent* plot);
// How a modal editor is shown; tests put a scripted runner here. By default ShowModal.
extern std::function<TModalResult(TForm*)> PlotEditorModalRunner;

void RegisterPlotEditorControls();
