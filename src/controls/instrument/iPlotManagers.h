#pragma once
// The plot's managers: one list per kind of object (owning it), the default names and channel
// colours they hand out, the layout manager that sorts layout objects onto the four sides of
// the data view, and the translation table of displayed texts.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iPlotObjects.h"
#include "controls/instrument/iPlotTranslation.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TypInfo.h"

class TiPlotAxis;
class TiPlotXAxis;
class TiPlotYAxis;
class TiPlotDataView;
class TiPlotLabel;
class TiPlotEditorForm;

// The 30 colours new channels take in turn.
const std::array<TColor, 30>& PlotChannelPalette();
// The colour for a new channel, given the colours of every listed channel (the new one, still
// red, included): red while fewer than two, else the first palette entry used least.
TColor NextChannelColor(const std::vector<TColor>& channelColors);
// stem + " " + (the highest number after stem among names, plus one). Worked in 64 bits and
// saturating, so a name like "Channel 2147483647" never wraps.
std::string NextDefaultName(const std::string& stem, const std::vector<std::string>& names);

// The objects of one kind, in list order.
class TiPlotObjectManagerCustom {
  public:
    explicit TiPlotObjectManagerCustom(std::string defaultName)
        : defaultName_(std::move(defaultName)) {}
    virtual ~TiPlotObjectManagerCustom() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    TiPlotObject* Items(int index) const;
    int IndexOf(const TiPlotObject* object) const;
    // First object whose name matches, letters a to z compared without case; -1 when none.
    int IndexOfName(const std::string& name) const;
    const std::string& GetDefaultName() const { return defaultName_; }
    std::string GetNextName() const;

    void NotificationRename(TiPlotObject* sender);
    void NotificationSetFocus(TiPlotObject* sender);
    void NotificationRemoveAll(TiPlotObject* sender);

  protected:
    std::vector<TiPlotObject*> items_;

  private:
    std::string defaultName_;
};

// Owns its objects: deleting one takes it off the list first, then destroys it. A window
// description lists a manager's objects as items; reading them replaces every object the
// manager held.
class TiPlotObjectOwnedManager : public TiPlotObjectManagerCustom, public TItemListAccess {
  public:
    using TiPlotObjectManagerCustom::TiPlotObjectManagerCustom;
    ~TiPlotObjectOwnedManager() override;

    // Set by the master: makes an unlisted object of the kind, and runs before a read.
    std::function<std::unique_ptr<TiPlotObject>()> Factory;
    std::function<void()> OnBeginItems;
    void BeginItems() override;
    std::unique_ptr<TPersistent> NewItem() override;
    void AddItem(std::unique_ptr<TPersistent> item) override;
    int ItemCount() const override { return Count(); }
    TPersistent* ItemAt(int index) const override { return Items(index); }

    void Adopt(std::unique_ptr<TiPlotObject> object);
    void Delete(int index);
    void Clear();
    // Takes a destroyed object off the list without destroying it again.
    void Forget(TiPlotObject* object);

  private:
    std::vector<std::unique_ptr<TiPlotObject>> owned_;
};

// The two stand-ins that give the data view its row on each axis of the layout.
class TiPlotDataViewLayout : public TiPlotLayoutObject {
  public:
    using TiPlotLayoutObject::TiPlotLayoutObject;
};

enum TiInsertDirection { iidMerge, iidBelow, iidAbove };

class TiPlotLayoutManager {
  public:
    TiPlotLayoutManager(TiPlotComponent* owner, const TNotifyEvent& onChange);
    ~TiPlotLayoutManager();

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool XYAxesReverse() const { return xyAxesReverse_; }
    void SetXYAxesReverse(bool v);
    TiPlotDataViewLayout* DataViewHorz() const { return horz_.get(); }
    TiPlotDataViewLayout* DataViewVert() const { return vert_.get(); }

    void NotificationInsert(TiPlotLayoutObject* object);
    void NotificationRemove(TiPlotLayoutObject* object);
    void InsertZOrder(TiPlotLayoutObject* object, int desired, TiInsertDirection direction);
    void RemoveZOrder(TiPlotLayoutObject* object);
    void RebuildSideLists();

    // Sorted by row (ZOrder), then start percent; among equals the later-added first.
    const std::vector<TiPlotLayoutObject*>& TopList() const { return top_; }
    const std::vector<TiPlotLayoutObject*>& BottomList() const { return bottom_; }
    const std::vector<TiPlotLayoutObject*>& LeftList() const { return left_; }
    const std::vector<TiPlotLayoutObject*>& RightList() const { return right_; }
    int TopUniqueCount() const { return topRows_; }
    int BottomUniqueCount() const { return bottomRows_; }
    int LeftUniqueCount() const { return leftRows_; }
    int RightUniqueCount() const { return rightRows_; }
    const std::vector<TiPlotLayoutObject*>& Objects() const { return objects_; }

  private:
    bool IsAxisOfX(TiPlotLayoutObject* object) const;
    static bool IsDataView(const TiPlotLayoutObject* object);

    std::vector<TiPlotLayoutObject*> objects_;
    std::unique_ptr<TiPlotDataViewLayout> horz_, vert_;
    bool enabled_ = false, xyAxesReverse_ = false;
    std::vector<TiPlotLayoutObject*> top_, bottom_, left_, right_;
    int topRows_ = 0, bottomRows_ = 0, leftRows_ = 0, rightRows_ = 0;
    int64_t serial_ = 0;
};

// What the channel manager gives a new unnamed channel: a title, the least-used palette colour
// and the first axes. Channel classes implement it.
class IiPlotChannelDefaults {
  public:
    virtual ~IiPlotChannelDefaults() = default;
    virtual TColor ChannelColor() const = 0;
    virtual void SetChannelColor(TColor color) = 0;
    virtual void SetTitleText(const std::string& text) = 0;
    virtual void SetXAxisName(const std::string& name) = 0;
    virtual void SetYAxisName(const std::string& name) = 0;
};

// Creates a channel of the plot's channel class with the master's four handlers.
using TiPlotChannelFactory = std::function<std::unique_ptr<TiPlotObject>(
    TiPlotComponent*, TNotifyEvent, TNotifyEvent, TNotifyEvent, TNotifyEvent)>;

// Owns every manager and routes the four notices every object sends about itself.
class TiPlotMasterManager : public TObject {
  public:
    explicit TiPlotMasterManager(TiPlotComponent* owner);
    ~TiPlotMasterManager() override;

    int AddXAxis();
    int AddYAxis();
    int AddDataView();
    int AddLabel();
    int AddLegend();
    int AddToolBar();
    int AddDataCursor();
    int AddLimit();
    int AddTable();
    int AddAnnotation();
    // Raises when no channel class is set.
    int AddChannel();
    TiPlotChannelFactory ChannelClass;

    TiPlotObjectOwnedManager& XAxisManager() { return xAxes_; }
    TiPlotObjectOwnedManager& YAxisManager() { return yAxes_; }
    TiPlotObjectOwnedManager& DataViewManager() { return dataViews_; }
    TiPlotObjectOwnedManager& LabelManager() { return labels_; }
    TiPlotObjectOwnedManager& ChannelManager() { return channels_; }
    TiPlotObjectOwnedManager& LegendManager() { return legends_; }
    TiPlotObjectOwnedManager& ToolBarManager() { return toolBars_; }
    TiPlotObjectOwnedManager& DataCursorManager() { return dataCursors_; }
    TiPlotObjectOwnedManager& LimitManager() { return limits_; }
    TiPlotObjectOwnedManager& TableManager() { return tables_; }
    TiPlotObjectOwnedManager& AnnotationManager() { return annotations_; }
    // A new object of the manager's kind, made with the master's four handlers but not yet
    // listed or announced (a description reads its properties first); nullptr for a manager
    // that is not one of the master's.
    std::unique_ptr<TiPlotObject> CreateObject(const TiPlotObjectOwnedManager& manager);
    // Lists and announces an object CreateObject made.
    void InsertObject(TiPlotObjectOwnedManager& manager, std::unique_ptr<TiPlotObject> object);
    TiPlotLayoutManager& LayoutManager() { return *layout_; }
    TiPlotTranslationManager& TranslationManager() { return translation_; }
    bool UserCanEditObjects() const { return userCanEditObjects_; }
    void SetUserCanEditObjects(bool v);
    // Every listed object of every kind, in the order they were inserted.
    const std::vector<TiPlotObject*>& AllObjects() const { return allObjects_; }
    void ClearAllUserSelections();

    // Fired by objects.
    void DoObjectInsert(TObject* sender);
    void DoObjectRemove(TObject* sender);
    void DoObjectRename(TObject* sender);
    void DoObjectChange(TObject* sender);
    void DoObjectSetFocus(TObject* sender);
    void DoObjectEdit(TObject* sender);

    // ---- the run-time editor ----
    // Opens the editor as the plot's EditorFormStyle says: modal, built for this opening and
    // freed when it closes; or stay-on-top, built once and kept until the user closes it.
    void EditProperties();
    void CreateEditorForm();
    // The close handler of the editors built here: a stay-on-top editor is released once its
    // close has completed; a modal one is left to EditProperties.
    void EditorFormClose(TObject* sender, TCloseAction& action);
    // Writes the changed control of the editor's Control page into the plot (every control of
    // the page when none is named), then sets the log buttons.
    void BasicPropertyChanged(TObject* control = nullptr);
    // Passes a window's caption, control texts, choice items and popup items through the
    // plot's translation table.
    void TranslateForm(TForm* form);
    TiPlotEditorForm* Editor() const;

    // The run-time editor while one exists; it is freed before the managers, and told of
    // every object inserted and removed.
    std::unique_ptr<TComponent> EditorForm;
    // The editor's active pages, kept from one opening to the next.
    std::vector<int> EditorPageIndexes;

  private:
    template <class T>
    int Add(TiPlotObjectOwnedManager& manager);
    TiPlotObjectOwnedManager* ManagerOf(TiPlotObject* object);
    std::vector<TiPlotObjectOwnedManager*> AllManagers();

    TiPlotComponent* owner_;
    TNotifyEvent onChange_, onInsert_, onRemove_, onRename_;
    // Cursors, annotations, limits and channels go first: they refer to channels, data views
    // and axes and must be gone before them.
    TiPlotObjectOwnedManager dataCursors_{"Cursor"};
    TiPlotObjectOwnedManager annotations_{"Annotation"};
    TiPlotObjectOwnedManager limits_{"Limit"};
    TiPlotObjectOwnedManager channels_{"Channel"};
    TiPlotObjectOwnedManager toolBars_{"Toolbar"};
    TiPlotObjectOwnedManager legends_{"Legend"};
    TiPlotObjectOwnedManager dataViews_{"Data View"};
    TiPlotObjectOwnedManager xAxes_{"X-Axis"};
    TiPlotObjectOwnedManager yAxes_{"Y-Axis"};
    TiPlotObjectOwnedManager labels_{"Label"};
    TiPlotObjectOwnedManager tables_{"Table"};
    std::unique_ptr<TiPlotLayoutManager> layout_;
    TiPlotTranslationManager translation_;
    bool userCanEditObjects_ = true;
    bool destroying_ = false;
    std::vector<TiPlotObject*> allObjects_;
    // A closed stay-on-top editor waiting to be freed, and the token its deferred release
    // checks so that it never outlives this master.
    std::unique_ptr<TComponent> closedEditor_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
