#pragma once
// The OPC group manager: a small non-visual control that owns named OPC groups, so that items
// which must update together (a channel's X and Y) share one subscription group, and that tells
// its owner before and after each batch of a group's new values.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iOPCLibrary.h"
#include "platform/ui/Controls.h"

using TGroupUpdateEvent = std::function<void(TObject* Sender, const std::string& GroupName)>;

class TiOPCGroupObject : public TPersistent {
  public:
    TiOPCGroupObject(const std::string& name, const std::string& computerName,
                     const std::string& serverName, int updateRate);
    const TClassInfo& ClassInfo() const override;
    // The four values as the manager's "Groups" list writes and reads them.
    static const TClassInfo& StaticClassInfo();

    const std::string& Name() const { return name_; }
    const std::string& ComputerName() const { return computerName_; }
    const std::string& OPCServerName() const { return serverName_; }
    int UpdateRate() const { return updateRate_; }
    // A change reaches the library's group (which raises without the library).
    void SetUpdateRate(int v);
    int32_t DLLGroupHandle() const { return handle_; }
    void SetDLLGroupHandle(int32_t h) { handle_ = h; }
    // These reach the library whether or not it is loaded, so without it they raise.
    void Resume();
    void Suspend();

  private:
    friend class TiOPCManager;
    std::string name_, computerName_, serverName_;
    int updateRate_;
    int32_t handle_ = 0;
};

// Its groups go into its description as the list "Groups" (only when there is one); each group
// read back is added through GroupAdd.
class TiOPCManager : public TCustomControl, public IOPCGroupCallback, public TItemListAccess {
  public:
    explicit TiOPCManager(TComponent* owner = nullptr);
    ~TiOPCManager() override;

    // Keeps the position; the size stays 28 x 28.
    void SetBounds(int left, int top, int width, int height) override;

    // Appends a group (and its library group when the library is loaded); returns its index.
    int GroupAdd(const std::string& name, const std::string& computerName,
                 const std::string& serverName, int updateRate);
    void GroupDelete(int index);
    void GroupClear();
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    TiOPCGroupObject* GetGroup(int index) const;
    // The first group of that name, ignoring case; -1 when none.
    int GetGroupIndex(const std::string& name) const;
    bool FirstInstance() const { return firstInstance_; }

    void CloseAllServerConnections();
    // Shows the one explorer window of the process, refreshed.
    void ExplorerShow();

    void BeginItems() override { GroupClear(); }
    std::unique_ptr<TPersistent> NewItem() override;
    void AddItem(std::unique_ptr<TPersistent> item) override;
    int ItemCount() const override { return GroupCount(); }
    TPersistent* ItemAt(int index) const override { return GetGroup(index); }

    void BeforeGroupUpdate(int32_t groupHandle) override;
    void AfterGroupUpdate(int32_t groupHandle) override;

    TGroupUpdateEvent OnBeforeGroupUpdate;
    TGroupUpdateEvent OnAfterGroupUpdate;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;

  private:
    std::string GroupNameOf(int32_t handle) const;
    void CheckIndex(int index) const;

    bool firstInstance_ = false;
    uintptr_t callbackId_ = 0;
    std::vector<std::unique_ptr<TiOPCGroupObject>> groups_;
};
