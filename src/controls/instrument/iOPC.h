#pragma once
// The OPC item list every instrument control carries. This build has no OPC library: items
// keep their settings but never connect, so nothing is ever read from or written to a server.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iTypes.h"
#include "platform/ui/Classes.h"

class TiOPCItemManager;

class TiOPCItem : public TPersistent {
  public:
    explicit TiOPCItem(TiOPCItemManager* owner) : owner_(owner) {}
    TiOPCItemManager* Owner() const { return owner_; }

    std::string PropertyName, ComputerName, ServerName, ItemName;
    bool AutoConnect = false;
    int UpdateRate = 0;
    std::string Data;  // the last value, as text
    uint16_t Quality = 0;
    double TimeStamp = 0;

    // Never connected without the OPC library.
    bool Active() const { return false; }
    bool QualityGood() const { return (Quality & 0xC0) == 0xC0; }
    void Activate() {}
    void Deactivate() {}
    void UpdateResume() {}
    void UpdateSuspend() {}
    void Loaded() {}

  private:
    TiOPCItemManager* owner_;
};

class TiOPCItemManager {
  public:
    TComponent* Owner = nullptr;
    TGetDesigningEvent OnGetDesigning;
    TNotifyEvent OnNewData;
    std::function<void(const std::string& PropertyName, TTypeKind& Kind)> OnGetType;

    int Add() {
        items_.push_back(std::make_unique<TiOPCItem>(this));
        return Count() - 1;
    }
    void Clear() { items_.clear(); }
    void Delete(int index) {
        Check(index);
        items_.erase(items_.begin() + index);
    }
    int Count() const { return static_cast<int>(items_.size()); }
    TiOPCItem* GetItem(int index) const {
        Check(index);
        return items_[index].get();
    }
    int FindIndex(const TiOPCItem* item) const {
        for (int i = 0; i < Count(); ++i)
            if (items_[i].get() == item) return i;
        return -1;
    }
    bool DoWriteToStream() const { return !items_.empty(); }

  private:
    void Check(int index) const {
        if (index < 0 || index >= Count())
            throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    }
    std::vector<std::unique_ptr<TiOPCItem>> items_;
};
