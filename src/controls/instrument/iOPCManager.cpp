/*
 * Keeps a manager's list of OPC groups in step with the client library's groups. Each group object
 * holds its name, computer, server, update rate and the library's handle; the manager owns them in
 * a vector and creates the library group alongside when the library is loaded. The manager
 * registers itself by number as a group callback when built and unregisters first when destroyed,
 * and it turns the library's group handles back into group names for its two events. Streaming
 * goes through the item-list methods: BeginItems clears, NewItem gives a blank group to read into,
 * and AddItem adds it again through GroupAdd.
 */
#include "controls/instrument/iOPCManager.h"

#include "controls/instrument/iOPCExplorer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"

// ---- groups ----

TiOPCGroupObject::TiOPCGroupObject(const std::string& name, const std::string& computerName,
                                   const std::string& serverName, int updateRate)
    : name_(name), computerName_(computerName), serverName_(serverName), updateRate_(updateRate) {}

const TClassInfo& TiOPCGroupObject::StaticClassInfo() {
    // Built once, on the first call. The setters write the fields directly, so reading a stream
    // never reaches the library; UpdateRate arrives as a 64-bit value and is narrowed to int.
    static const TClassInfo info =
        TClassBuilder<TiOPCGroupObject>("TiOPCGroupStream")
            .Inherit<TPersistent>(TPersistent::StaticClassInfo())
            .Str("Name", &TiOPCGroupObject::Name,
                 [](TiOPCGroupObject& g, const std::string& v) { g.name_ = v; })
            .Str("ComputerName", &TiOPCGroupObject::ComputerName,
                 [](TiOPCGroupObject& g, const std::string& v) { g.computerName_ = v; })
            .Str("OPCServerName", &TiOPCGroupObject::OPCServerName,
                 [](TiOPCGroupObject& g, const std::string& v) { g.serverName_ = v; })
            .Int("UpdateRate", &TiOPCGroupObject::UpdateRate,
                 [](TiOPCGroupObject& g, int64_t v) { g.updateRate_ = int(v); })
            .Build();
    return info;
}
const TClassInfo& TiOPCGroupObject::ClassInfo() const { return StaticClassInfo(); }

void TiOPCGroupObject::SetUpdateRate(int v) {
    // An unchanged rate makes no library call: SetUpdateRate(1000) on a group already at 1000 does
    // nothing, while 500 stores the rate before the library call, so the rate stays stored even
    // when that call raises.
    if (v == updateRate_) return;
    updateRate_ = v;
    iOPCLibrary::GroupSetUpdateRate(handle_, v);
}

// handle_ is 0 for a group added while the library was not loaded, and 0 is passed on unchanged.
void TiOPCGroupObject::Resume() { iOPCLibrary::GroupResume(handle_); }
void TiOPCGroupObject::Suspend() { iOPCLibrary::GroupSuspend(handle_); }

// ---- manager ----

const TClassInfo& TiOPCManager::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiOPCManager>("TiOPCManager")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Event("OnBeforeGroupUpdate", &TiOPCManager::OnBeforeGroupUpdate)
            .Event("OnAfterGroupUpdate", &TiOPCManager::OnAfterGroupUpdate)
            .ItemList("Groups", [](TiOPCManager& m) { return &m; })
            .Build();
    return info;
}
const TClassInfo& TiOPCManager::ClassInfo() const { return StaticClassInfo(); }

TiOPCManager::TiOPCManager(TComponent* owner)
    : TCustomControl(owner), callbackId_(RegisterOPCGroupCallback(this)) {
    // Asked before anything else, so the first manager of the process knows it is the first.
    try {
        // Any failure counts as not first, so the destructor then never calls ManagerDestroyed.
        firstInstance_ = iOPCLibrary::ManagerCreated() != 0;
    } catch (...) {
        firstInstance_ = false;
    }
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
    // The size is fixed at 28 x 28 here and in SetBounds; only the position can change.
    TCustomControl::SetBounds(Left(), Top(), 28, 28);
    SetVisible(false);
}

TiOPCManager::~TiOPCManager() {
    // Unregistered before the groups go, so any callback that still arrives for this number is
    // ignored rather than reaching a half-destroyed manager.
    UnregisterOPCCallback(callbackId_);
    try {
        // A destructor must not throw, so library errors from deleting groups are swallowed; if
        // one stops GroupClear, the groups still listed are freed with the vector.
        GroupClear();
    } catch (...) {
    }
    try {
        if (firstInstance_) iOPCLibrary::ManagerDestroyed();
    } catch (...) {
    }
}

void TiOPCManager::SetBounds(int left, int top, int, int) {
    TCustomControl::SetBounds(left, top, 28, 28);
}

int TiOPCManager::GroupAdd(const std::string& name, const std::string& computerName,
                           const std::string& serverName, int updateRate) {
    groups_.push_back(
        std::make_unique<TiOPCGroupObject>(name, computerName, serverName, updateRate));
    const int index = GroupCount() - 1;
    // Without the library the group keeps handle 0, and GroupDelete then skips the library call.
    if (OPCLibraryLoaded())
        groups_[index]->SetDLLGroupHandle(
            iOPCLibrary::GroupAdd(name, computerName, serverName, updateRate, callbackId_));
    return index;
}

void TiOPCManager::CheckIndex(int index) const {
    if (index < 0 || index >= GroupCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TiOPCManager::GroupDelete(int index) {
    CheckIndex(index);
    const int32_t handle = groups_[index]->DLLGroupHandle();
    // The group goes from the list even when the library refuses to delete its own.
    groups_.erase(groups_.begin() + index);
    // Handle 0 means no library group, so there is nothing to delete there.
    if (handle != 0) iOPCLibrary::GroupDelete(handle);
}

void TiOPCManager::GroupClear() {
    while (GroupCount() > 0) GroupDelete(0);
}

TiOPCGroupObject* TiOPCManager::GetGroup(int index) const {
    CheckIndex(index);
    return groups_[index].get();
}

int TiOPCManager::GetGroupIndex(const std::string& name) const {
    // Linear search; with two groups "Fast" and "FAST", the name "fast" finds the first.
    for (int i = 0; i < GroupCount(); ++i)
        if (SameText(groups_[i]->Name(), name)) return i;
    return -1;
}

std::unique_ptr<TPersistent> TiOPCManager::NewItem() {
    // A blank group for the stream reader to fill; its handle stays 0.
    return std::make_unique<TiOPCGroupObject>("", "", "", 0);
}

void TiOPCManager::AddItem(std::unique_ptr<TPersistent> item) {
    // Only the values are copied: GroupAdd makes a new group, with its library group, and the
    // streamed object is freed on return. Items of any other type are dropped.
    if (auto* g = dynamic_cast<TiOPCGroupObject*>(item.get()))
        GroupAdd(g->Name(), g->ComputerName(), g->OPCServerName(), g->UpdateRate());
}

void TiOPCManager::CloseAllServerConnections() { iOPCLibrary::CloseAllServerConnections(); }

void TiOPCManager::ExplorerShow() { ShowOPCExplorer(); }

std::string TiOPCManager::GroupNameOf(int32_t handle) const {
    // A handle that no group holds gives an empty name, and the event still fires with it.
    for (const auto& g : groups_)
        if (g->DLLGroupHandle() == handle) return g->Name();
    return {};
}

void TiOPCManager::BeforeGroupUpdate(int32_t groupHandle) {
    if (OnBeforeGroupUpdate) OnBeforeGroupUpdate(this, GroupNameOf(groupHandle));
}

void TiOPCManager::AfterGroupUpdate(int32_t groupHandle) {
    if (OnAfterGroupUpdate) OnAfterGroupUpdate(this, GroupNameOf(groupHandle));
}

void TiOPCManager::Paint() {
    TCanvas* c = Canvas();
    const int w = Width(), h = Height();
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, w, h));
    c->Pen()->SetColor(clBtnHighlight);
    c->Polyline({{0, h - 1}, {0, 0}, {w - 1, 0}});
    c->Pen()->SetColor(clBtnShadow);
    c->Polyline({{w - 1, 0}, {w - 1, h - 1}, {0, h - 1}});
    // The manager's mark: a small server box with two signal lines.
    c->Pen()->SetColor(Enabled() ? clNavy : clGray);
    c->Brush()->SetColor(Enabled() ? clWhite : clBtnFace);
    // A box with two short lines to its right; grey on the button face when the control is
    // disabled.
    c->Rectangle(6, 5, 16, 23);
    c->Polyline({{16, 10}, {23, 10}});
    c->Polyline({{16, 17}, {23, 17}});
}
