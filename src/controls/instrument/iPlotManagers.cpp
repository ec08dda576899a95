/*
 * Names new plot objects, picks channel colors, keeps the owned lists of plot objects, lays layout
 * objects out in rows on the four sides of the data view, and routes every object's notices
 * through one master manager. The master manager hands each object its change, insert, remove and
 * rename callbacks; an insert registers the object with the layout and gives an unnamed one its
 * defaults, and a remove drops it from every list and tells the rest. The layout keeps a z-order
 * per orientation: objects whose z-order is above that of a data-view placeholder go on the top or
 * right side, the others on the bottom or left. Z-order moves suspend each moved object's layout
 * callback so that the side lists are rebuilt once per change.
 */
#include "controls/instrument/iPlotManagers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "controls/instrument/iPlotAnnotation.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotEditor.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotLimit.h"
#include "controls/instrument/iPlotTable.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/Forms.h"

// A fixed table of 30 colors, built once; NextChannelColor chooses from it.
const std::array<TColor, 30>& PlotChannelPalette() {
    static const std::array<TColor, 30> palette{
        0x0000FF, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x00FF00, 0xFFFFFF, 0x000080,
        0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0x0000C0, 0x00C000,
        0x00C0C0, 0xC00000, 0xC000C0, 0xC0C000, 0xC0C0C0, 0x0080FF, 0x8000FF, 0x8080FF,
        0xFF0080, 0xFF8000, 0xFF8080, 0x00FF80, 0x80FF00, 0x80FF80};
    return palette;
}

// With fewer than two colors, gives the palette's first entry; otherwise counts how often each
// palette entry is used and gives the least used one. Colors not in the palette count for nothing.
TColor NextChannelColor(const std::vector<TColor>& channelColors) {
    if (channelColors.size() < 2) return 0x0000FF;
    const auto& palette = PlotChannelPalette();
    std::array<int, 30> counts{};
    for (TColor c : channelColors)
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i] == c) ++counts[i];
    // Ties go to the earliest entry: for colors {palette[0], palette[1]}, counts are 1, 1, 0, …
    // and palette[2] is chosen.
    const auto least = std::min_element(counts.begin(), counts.end());
    return palette[static_cast<size_t>(least - counts.begin())];
}

namespace {
// Case-insensitive only for ASCII letters; other bytes must match exactly.
bool SameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
// The number after the stem, leading blanks allowed; false when the rest is not an integer.
bool NumberAfter(const std::string& rest, int64_t& value) {
    // Only spaces are skipped, and only in front; a trailing blank, or any other non-digit, makes
    // the rest no number.
    size_t i = 0;
    while (i < rest.size() && rest[i] == ' ') ++i;
    bool negative = false;
    if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) negative = rest[i++] == '-';
    // An empty rest, or a bare sign, is no number.
    if (i >= rest.size()) return false;
    int64_t v = 0;
    for (; i < rest.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
        const int digit = rest[i] - '0';
        // Saturates at the int64 maximum instead of overflowing, so a very long digit run reads as
        // that maximum.
        if (v > (std::numeric_limits<int64_t>::max() - digit) / 10)
            v = std::numeric_limits<int64_t>::max();
        else
            v = v * 10 + digit;
    }
    value = negative ? -v : v;
    return true;
}
}  // namespace

// Gives the stem, a space and one more than the highest number found after the stem in names,
// matched case-insensitively. Example: stem "Channel" with {"Channel 1", "channel 4", "Channel x"}
// gives "Channel 5"; with none of them, "Channel 1".
std::string NextDefaultName(const std::string& stem, const std::vector<std::string>& names) {
    // Starting at 0 means zero or negative numbers never lower the result below 1.
    int64_t highest = 0;
    for (const auto& name : names) {
        if (name.size() < stem.size() || !SameLetters(name.substr(0, stem.size()), stem)) continue;
        int64_t n;
        if (NumberAfter(name.substr(stem.size()), n) && n > highest) highest = n;
    }
    // At the maximum the number is kept as it is, not incremented.
    const int64_t next = highest == std::numeric_limits<int64_t>::max() ? highest : highest + 1;
    return stem + " " + std::to_string(next);
}

// ---- object lists ----

TiPlotObject* TiPlotObjectManagerCustom::Items(int index) const {
    // Throws EListError for an index outside [0, Count()).
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)];
}

int TiPlotObjectManagerCustom::IndexOf(const TiPlotObject* object) const {
    const auto it = std::find(items_.begin(), items_.end(), object);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Case-insensitive; gives the first match, -1 when none.
int TiPlotObjectManagerCustom::IndexOfName(const std::string& name) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (SameLetters(items_[i]->Name(), name)) return static_cast<int>(i);
    return -1;
}

std::string TiPlotObjectManagerCustom::GetNextName() const {
    std::vector<std::string> names;
    for (auto* o : items_) names.push_back(o->Name());
    return NextDefaultName(defaultName_, names);
}

void TiPlotObjectManagerCustom::NotificationRename(TiPlotObject* sender) {
    // Every item hears it, the renamed object itself included, unlike the focus and remove notices
    // below.
    for (auto* o : items_) o->NotificationRename(sender);
}
void TiPlotObjectManagerCustom::NotificationSetFocus(TiPlotObject* sender) {
    for (auto* o : items_)
        if (o != sender) o->NotificationSetFocus(sender);
}
void TiPlotObjectManagerCustom::NotificationRemoveAll(TiPlotObject* sender) {
    for (auto* o : items_)
        if (o != sender) o->NotificationRemove(sender);
}

// Deleting each object announces its removal before it is destroyed.
TiPlotObjectOwnedManager::~TiPlotObjectOwnedManager() { Clear(); }

void TiPlotObjectOwnedManager::Adopt(std::unique_ptr<TiPlotObject> object) {
    items_.push_back(object.get());
    owned_.push_back(std::move(object));
}

// The object leaves items_ before its owning pointer is erased, so listeners reached while it is
// destroyed no longer find it in this list.
void TiPlotObjectOwnedManager::Delete(int index) {
    TiPlotObject* object = Items(index);
    object->AnnounceRemove();  // while it is whole: listeners may ask what it is
    Forget(object);
    for (auto it = owned_.begin(); it != owned_.end(); ++it)
        if (it->get() == object) {
            owned_.erase(it);
            break;
        }
}

// Deletes from the end, so each remaining index stays valid.
void TiPlotObjectOwnedManager::Clear() {
    while (Count() > 0) Delete(Count() - 1);
}

// Reading items replaces the list: the hook runs first, then every present object is deleted.
void TiPlotObjectOwnedManager::BeginItems() {
    if (OnBeginItems) OnBeginItems();
    Clear();
}

// Throws when no Factory is set.
std::unique_ptr<TPersistent> TiPlotObjectOwnedManager::NewItem() {
    if (!Factory) throw EiError("Object Manager does not support creation of objects");
    return Factory();
}

// Throws when the item is no plot object; it is then still held by item and freed with it.
void TiPlotObjectOwnedManager::AddItem(std::unique_ptr<TPersistent> item) {
    auto* object = dynamic_cast<TiPlotObject*>(item.get());
    if (!object) throw EiError("Not a plot object");
    item.release();
    Adopt(std::unique_ptr<TiPlotObject>(object));
    // Called after Adopt, so the object is already listed when its insert is handled.
    object->DoInsert();
}

void TiPlotObjectOwnedManager::Forget(TiPlotObject* object) {
    items_.erase(std::remove(items_.begin(), items_.end(), object), items_.end());
}

// ---- layout ----

TiPlotLayoutManager::TiPlotLayoutManager(TiPlotComponent* owner, const TNotifyEvent& onChange) {
    auto none = [](TObject*) {};
    // Placeholders for the data view, one per orientation; they are never passed through
    // NotificationInsert, so they get no serial and no layout callback.
    horz_ = std::make_unique<TiPlotDataViewLayout>(owner, onChange, none, none, none);
    vert_ = std::make_unique<TiPlotDataViewLayout>(owner, onChange, none, none, none);
    for (auto* p : {horz_.get(), vert_.get()}) {
        p->SetHorizontal(p == horz_.get());
        // Their z-order is the boundary between the two sides of each orientation, and it moves as
        // rows are inserted or removed below it.
        p->SetZOrder(1);
        p->SetName("Data View");
        objects_.push_back(p);
    }
    enabled_ = true;
}

TiPlotLayoutManager::~TiPlotLayoutManager() = default;

bool TiPlotLayoutManager::IsDataView(const TiPlotLayoutObject* object) {
    return dynamic_cast<const TiPlotDataView*>(object) ||
           dynamic_cast<const TiPlotDataViewLayout*>(object);
}

void TiPlotLayoutManager::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    // Re-enabling rebuilds the side lists that were skipped while disabled.
    if (v) RebuildSideLists();
}

void TiPlotLayoutManager::NotificationInsert(TiPlotLayoutObject* object) {
    // The serial orders objects in the same row and at the same start: a later insert sorts first.
    object->SetInsertSerial(++serial_);
    objects_.push_back(object);
    object->OnLayoutChange = [this](TObject*) { RebuildSideLists(); };
    // An X axis is horizontal unless the axes are reversed; a Y axis is the opposite.
    if (dynamic_cast<TiPlotXAxis*>(object)) object->SetHorizontal(!xyAxesReverse_);
    if (dynamic_cast<TiPlotYAxis*>(object)) object->SetHorizontal(xyAxesReverse_);
    // A new object joins row 0 or, if an object there overlaps it, pushes the rows at 0 and above
    // up by one.
    if (enabled_) InsertZOrder(object, 0, iidMerge);
}

void TiPlotLayoutManager::NotificationRemove(TiPlotLayoutObject* object) {
    const auto it = std::find(objects_.begin(), objects_.end(), object);
    // Objects not known here are ignored.
    if (it == objects_.end()) return;
    objects_.erase(it);
    object->OnLayoutChange = nullptr;
    for (auto* list : {&top_, &bottom_, &left_, &right_})
        list->erase(std::remove(list->begin(), list->end(), object), list->end());
    if (enabled_) RemoveZOrder(object);
}

void TiPlotLayoutManager::InsertZOrder(TiPlotLayoutObject* object, int desired,
                                       TiInsertDirection direction) {
    // Clamped to [0, kMaxZOrder].
    desired = std::clamp(desired, 0, kMaxZOrder);
    // Any direction other than a merge always makes room by shifting rows.
    bool taken = direction != iidMerge;
    bool anyAtDesired = false;
    for (auto* o : objects_) {
        if (o == object || o->Horizontal() != object->Horizontal() || o->ZOrder() != desired)
            continue;
        anyAtDesired = true;
        if (IsDataView(o)) continue;
        // Two objects in a row conflict when their start–stop percent spans overlap or are equal;
        // data views never conflict.
        const bool overlap =
            o->StartPercent() < object->StopPercent() && o->StopPercent() > object->StartPercent();
        const bool same = o->StartPercent() == object->StartPercent() &&
                          o->StopPercent() == object->StopPercent();
        if (overlap || same) taken = true;
    }
    const auto saved = object->OnLayoutChange;
    object->OnLayoutChange = nullptr;  // one rebuild at the end, not one per move
    if (!taken) {
        object->SetZOrder(desired);
    } else if (!(direction == iidMerge && !anyAtDesired)) {
        for (auto* o : objects_) {
            if (o == object || o->Horizontal() != object->Horizontal() ||
                dynamic_cast<TiPlotDataView*>(o))
                continue;
            const bool move =
                direction == iidAbove ? o->ZOrder() > desired : o->ZOrder() >= desired;
            // Objects already at kMaxZOrder stay there, and may share that row with others.
            if (move && o->ZOrder() < kMaxZOrder) {
                const auto keep = o->OnLayoutChange;
                o->OnLayoutChange = nullptr;
                o->SetZOrder(o->ZOrder() + 1);
                o->OnLayoutChange = keep;
            }
        }
        object->SetZOrder(std::min(direction == iidAbove ? desired + 1 : desired, kMaxZOrder));
    }
    object->OnLayoutChange = saved;
    RebuildSideLists();
}

// If no other object shares the removed object's row, every row above it drops by one to close the
// gap, the placeholder included.
void TiPlotLayoutManager::RemoveZOrder(TiPlotLayoutObject* object) {
    bool shared = false;
    for (auto* o : objects_)
        if (o != object && o->Horizontal() == object->Horizontal() && !IsDataView(o) &&
            o->ZOrder() == object->ZOrder())
            shared = true;
    if (!shared) {
        for (auto* o : objects_) {
            if (o == object || o->Horizontal() != object->Horizontal() ||
                dynamic_cast<TiPlotDataView*>(o) || o->ZOrder() <= object->ZOrder())
                continue;
            const auto keep = o->OnLayoutChange;
            o->OnLayoutChange = nullptr;
            o->SetZOrder(o->ZOrder() - 1);
            o->OnLayoutChange = keep;
        }
    }
    RebuildSideLists();
}

void TiPlotLayoutManager::SetXYAxesReverse(bool v) {
    if (v == xyAxesReverse_) return;
    xyAxesReverse_ = v;
    // When disabled, only the flag changes.
    if (!enabled_) return;
    std::vector<TiPlotLayoutObject*> axes;
    for (auto* o : objects_)
        if (dynamic_cast<TiPlotAxis*>(o)) axes.push_back(o);
    // Stable sort by z-order, so axes keep their relative row order as they move one at a time.
    std::stable_sort(axes.begin(), axes.end(),
                     [](auto* a, auto* b) { return a->ZOrder() < b->ZOrder(); });
    for (auto* a : axes) {
        // Each axis leaves its row, changes orientation and merges at row 0 of its new
        // orientation.
        RemoveZOrder(a);
        const auto keep = a->OnLayoutChange;
        a->OnLayoutChange = nullptr;
        a->SetHorizontal(dynamic_cast<TiPlotXAxis*>(a) ? !v : v);
        a->OnLayoutChange = keep;
        InsertZOrder(a, 0, iidMerge);
    }
}

void TiPlotLayoutManager::RebuildSideLists() {
    // Nothing is rebuilt while disabled; SetEnabled(true) rebuilds.
    if (!enabled_) return;
    top_.clear();
    bottom_.clear();
    left_.clear();
    right_.clear();
    for (auto* o : objects_) {
        if (IsDataView(o)) continue;
        const int limit = o->Horizontal() ? horz_->ZOrder() : vert_->ZOrder();
        const bool reverse = o->ZOrder() > limit;
        o->SetReverseSide(reverse);
        auto& list = o->Horizontal() ? (reverse ? top_ : bottom_) : (reverse ? right_ : left_);
        list.push_back(o);
    }
    auto order = [](const TiPlotLayoutObject* a, const TiPlotLayoutObject* b) {
        if (a->ZOrder() != b->ZOrder()) return a->ZOrder() < b->ZOrder();
        // Starts are compared rounded to whole percents, so 10.4 and 9.6 count as equal and fall
        // through to the serial.
        const long sa = std::lround(a->StartPercent()), sb = std::lround(b->StartPercent());
        if (sa != sb) return sa < sb;
        return a->InsertSerial() > b->InsertSerial();
    };
    // Counts distinct z-orders in a sorted list: z-orders 0, 0, 2 give two rows.
    auto rows = [](const std::vector<TiPlotLayoutObject*>& list) {
        int count = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (i == 0 || list[i]->ZOrder() != list[i - 1]->ZOrder()) ++count;
        return count;
    };
    for (auto* list : {&top_, &bottom_, &left_, &right_})
        std::sort(list->begin(), list->end(), order);
    topRows_ = rows(top_);
    bottomRows_ = rows(bottom_);
    leftRows_ = rows(left_);
    rightRows_ = rows(right_);
}

// ---- master ----

TiPlotMasterManager::TiPlotMasterManager(TiPlotComponent* owner) : owner_(owner) {
    // The callbacks capture this, so objects must not call them after the manager is gone.
    onChange_ = [this](TObject* s) { DoObjectChange(s); };
    onInsert_ = [this](TObject* s) { DoObjectInsert(s); };
    onRemove_ = [this](TObject* s) { DoObjectRemove(s); };
    onRename_ = [this](TObject* s) { DoObjectRename(s); };
    layout_ = std::make_unique<TiPlotLayoutManager>(owner, onChange_);
    for (auto* m : AllManagers()) {
        m->Factory = [this, m] { return CreateObject(*m); };
        // A description being read lays the plot out once, when the whole plot is loaded.
        m->OnBeginItems = [this] {
            // While the owner loads, the layout is disabled, so inserts skip z-order placement and
            // rebuilds until it is enabled again.
            if (owner_ && owner_->IsLoading()) layout_->SetEnabled(false);
        };
    }
}

TiPlotMasterManager::~TiPlotMasterManager() {
    // The editor goes first, before any object it may refer to is removed.
    EditorForm.reset();
    closedEditor_.reset();
    // Set before the clears, so removals and changes no longer ask the owner to repaint.
    destroying_ = true;
    for (auto* m : AllManagers()) m->Clear();
}

// The order of this list is the order of the destructor's clears and the order in which ManagerOf
// searches.
std::vector<TiPlotObjectOwnedManager*> TiPlotMasterManager::AllManagers() {
    return {&dataCursors_, &annotations_, &limits_, &channels_,  &toolBars_, &legends_,
            &tables_,      &xAxes_,       &yAxes_,  &dataViews_, &labels_};
}

template <class T>
int TiPlotMasterManager::Add(TiPlotObjectOwnedManager& manager) {
    InsertObject(manager, std::make_unique<T>(owner_, onChange_, onInsert_, onRemove_, onRename_));
    // The new object is adopted last, so its index is Count() - 1.
    return manager.Count() - 1;
}

void TiPlotMasterManager::InsertObject(TiPlotObjectOwnedManager& manager,
                                       std::unique_ptr<TiPlotObject> object) {
    TiPlotObject* raw = object.get();
    manager.Adopt(std::move(object));
    // Adopted before DoInsert, so ManagerOf can find its list when its insert is handled.
    raw->DoInsert();
    // The editor skips the notice itself while it is closing.
    if (TiPlotEditorForm* editor = Editor()) editor->ObjectInserted(raw);
}

std::unique_ptr<TiPlotObject> TiPlotMasterManager::CreateObject(
    const TiPlotObjectOwnedManager& manager) {
    auto make = [this]<class T>() -> std::unique_ptr<TiPlotObject> {
        return std::make_unique<T>(owner_, onChange_, onInsert_, onRemove_, onRename_);
    };
    // The class is chosen by the manager's address; an unknown manager gives nullptr.
    if (&manager == &xAxes_) return make.operator()<TiPlotXAxis>();
    if (&manager == &yAxes_) return make.operator()<TiPlotYAxis>();
    if (&manager == &dataViews_) return make.operator()<TiPlotDataView>();
    if (&manager == &labels_) return make.operator()<TiPlotLabel>();
    if (&manager == &legends_) return make.operator()<TiPlotLegend>();
    if (&manager == &toolBars_) return make.operator()<TiPlotToolBar>();
    if (&manager == &dataCursors_) return make.operator()<TiPlotDataCursor>();
    if (&manager == &limits_) return make.operator()<TiPlotLimit>();
    if (&manager == &tables_) return make.operator()<TiPlotTable>();
    if (&manager == &annotations_) return make.operator()<TiPlotAnnotation>();
    if (&manager == &channels_) {
        // Channels have no fixed class here: ChannelClass must be set, or creation throws.
        if (!ChannelClass) throw EiError("No channel class set");
        return ChannelClass(owner_, onChange_, onInsert_, onRemove_, onRename_);
    }
    return nullptr;
}

int TiPlotMasterManager::AddXAxis() { return Add<TiPlotXAxis>(xAxes_); }
int TiPlotMasterManager::AddYAxis() { return Add<TiPlotYAxis>(yAxes_); }
int TiPlotMasterManager::AddDataView() { return Add<TiPlotDataView>(dataViews_); }
int TiPlotMasterManager::AddLabel() { return Add<TiPlotLabel>(labels_); }
int TiPlotMasterManager::AddLegend() { return Add<TiPlotLegend>(legends_); }
int TiPlotMasterManager::AddToolBar() { return Add<TiPlotToolBar>(toolBars_); }
int TiPlotMasterManager::AddDataCursor() { return Add<TiPlotDataCursor>(dataCursors_); }
int TiPlotMasterManager::AddLimit() { return Add<TiPlotLimit>(limits_); }
int TiPlotMasterManager::AddTable() { return Add<TiPlotTable>(tables_); }
int TiPlotMasterManager::AddAnnotation() { return Add<TiPlotAnnotation>(annotations_); }

int TiPlotMasterManager::AddChannel() {
    // Unlike the other kinds, goes through CreateObject, since the channel class is set at run
    // time.
    InsertObject(channels_, CreateObject(channels_));
    return channels_.Count() - 1;
}

// The first manager that lists the object, or nullptr.
TiPlotObjectOwnedManager* TiPlotMasterManager::ManagerOf(TiPlotObject* object) {
    for (auto* m : AllManagers())
        if (m->IndexOf(object) >= 0) return m;
    return nullptr;
}

void TiPlotMasterManager::DoObjectInsert(TObject* sender) {
    auto* object = dynamic_cast<TiPlotObject*>(sender);
    if (!object) return;
    auto* manager = ManagerOf(object);
    // allObjects_ holds each object once, even if its insert is announced again.
    if (std::find(allObjects_.begin(), allObjects_.end(), object) == allObjects_.end())
        allObjects_.push_back(object);
    if (auto* lo = dynamic_cast<TiPlotLayoutObject*>(object)) layout_->NotificationInsert(lo);
    object->OnSetFocus = [this](TObject* s) { DoObjectSetFocus(s); };
    object->OnEdit = [this](TObject* s) { DoObjectEdit(s); };
    object->OnInvalidateNow = [this](TObject*) {
        if (owner_) owner_->InvalidateNow();
    };
    // The object gets the manager's current editing and axis-reversal settings.
    object->SetUserCanEdit(userCanEditObjects_);
    object->SetXYAxesReversed(layout_->XYAxesReverse());
    // Defaults for a new object: only one that has no name yet (a stored one keeps its own).
    // Annotations are listed but never named.
    if (!manager || !object->Name().empty()) return;
    // Only an unnamed object in a manager gets defaults below.
    if (manager == &annotations_) {
        if (owner_) owner_->ObjectInserted(object);
        return;
    }
    object->SetName(manager->GetNextName());
    if (auto* axis = dynamic_cast<TiPlotAxis*>(object)) axis->SetTitle(object->Name());
    if (auto* label = dynamic_cast<TiPlotLabel*>(object)) label->SetCaption(object->Name());
    if (auto* channel = dynamic_cast<IiPlotChannelDefaults*>(object)) {
        channel->SetTitleText(object->Name());
        // The colors of all listed channels feed NextChannelColor.
        std::vector<TColor> colors;
        for (int i = 0; i < channels_.Count(); ++i)
            if (auto* c = dynamic_cast<IiPlotChannelDefaults*>(channels_.Items(i)))
                colors.push_back(c->ChannelColor());
        channel->SetChannelColor(NextChannelColor(colors));
        // New channels, data views and limits use the first X and Y axis names; a new data cursor
        // uses the first data view and the first channel.
        if (xAxes_.Count() > 0) channel->SetXAxisName(xAxes_.Items(0)->Name());
        if (yAxes_.Count() > 0) channel->SetYAxisName(yAxes_.Items(0)->Name());
    }
    if (auto* view = dynamic_cast<TiPlotDataView*>(object)) {
        if (xAxes_.Count() > 0) view->SetGridXAxisName(xAxes_.Items(0)->Name());
        if (yAxes_.Count() > 0) view->SetGridYAxisName(yAxes_.Items(0)->Name());
    }
    if (auto* cursor = dynamic_cast<TiPlotDataCursor*>(object)) {
        if (dataViews_.Count() > 0)
            cursor->SetDataView(dynamic_cast<TiPlotDataView*>(dataViews_.Items(0)));
        if (channels_.Count() > 0) cursor->SetChannelName(channels_.Items(0)->Name());
    }
    if (auto* limit = dynamic_cast<TiPlotLimit*>(object)) {
        if (xAxes_.Count() > 0) limit->SetXAxisName(xAxes_.Items(0)->Name());
        if (yAxes_.Count() > 0) limit->SetYAxisName(yAxes_.Items(0)->Name());
    }
    if (owner_) owner_->ObjectInserted(object);
}

void TiPlotMasterManager::DoObjectRemove(TObject* sender) {
    // The object may be partly destroyed already: only its address is used here, except for
    // the layout list, which holds it by its layout type.
    auto* object = static_cast<TiPlotObject*>(sender);
    // A closed editor waiting to be freed must not keep the object either.
    for (TComponent* form : {EditorForm.get(), closedEditor_.get()})
        if (auto* editor = dynamic_cast<TiPlotEditorForm*>(form)) editor->ObjectRemoved(object);
    // Removed from allObjects_ so user-selection clearing no longer reaches it.
    allObjects_.erase(std::remove(allObjects_.begin(), allObjects_.end(), object),
                      allObjects_.end());
    if (owner_) owner_->ObjectRemoved(object);
    // A copy is iterated, since NotificationRemove erases from the list it walks.
    for (auto* lo : std::vector<TiPlotLayoutObject*>(layout_->Objects()))
        if (static_cast<TiPlotObject*>(lo) == object) layout_->NotificationRemove(lo);
    for (auto* m : AllManagers()) {
        // Every manager drops the address and tells its remaining items, so objects holding it
        // (such as a limit's cached axis) can let it go.
        m->Forget(object);
        m->NotificationRemoveAll(object);
    }
    // However the object went (a manager's delete, its own destruction), what it drew must
    // leave the screen.
    if (owner_ && !destroying_) owner_->ObjectChanged();
}

void TiPlotMasterManager::DoObjectRename(TObject* sender) {
    auto* object = dynamic_cast<TiPlotObject*>(sender);
    if (!object) return;
    // Every object in every manager hears the rename.
    for (auto* m : AllManagers()) m->NotificationRename(object);
    if (TiPlotEditorForm* editor = Editor()) editor->ObjectRenamed(object);
}

void TiPlotMasterManager::DoObjectChange(TObject*) {
    // Skipped while the master manager is being destroyed.
    if (owner_ && !destroying_) owner_->ObjectChanged();
}

// An object's "Edit..." opens the editor on the page of its kind with the object selected;
// labels and annotations have no page of their own.
void TiPlotMasterManager::DoObjectEdit(TObject* sender) {
    auto* object = dynamic_cast<TiPlotObject*>(sender);
    if (!object) return;
    // Creates the editor the first time an object asks to be edited.
    if (!EditorForm) CreateEditorForm();
    const bool ownPage =
        !dynamic_cast<TiPlotLabel*>(object) && !dynamic_cast<TiPlotAnnotation*>(object);
    if (TiPlotEditorForm* editor = Editor(); editor && ownPage) editor->SelectObject(object);
    EditProperties();
}

void TiPlotMasterManager::DoObjectSetFocus(TObject* sender) {
    auto* object = dynamic_cast<TiPlotObject*>(sender);
    if (!object) return;
    for (auto* m : AllManagers()) m->NotificationSetFocus(object);
}

void TiPlotMasterManager::ClearAllUserSelections() {
    // Iterates a copy, so callbacks that change allObjects_ do not disturb the walk.
    for (auto* o : std::vector<TiPlotObject*>(allObjects_)) o->SetUserSelected(false);
}

void TiPlotMasterManager::SetUserCanEditObjects(bool v) {
    // Stored for objects inserted later; the loop updates the existing ones.
    userCanEditObjects_ = v;
    for (auto* m : AllManagers())
        for (int i = 0; i < m->Count(); ++i) m->Items(i)->SetUserCanEdit(v);
}
