#pragma once
// OPC items: one item feeds one property of its control from a server item (and sends the
// property's changes back), and the item manager is the list a control keeps them in. Every
// operation is quiet while the OPC library is not loaded.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iOPCLibrary.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/Classes.h"
#include "platform/ui/TypInfo.h"
#include "platform/ui/Variants.h"

class TiOPCItemManager;

class TiOPCItem : public TPersistent, public IOPCItemCallback {
  public:
    explicit TiOPCItem(TiOPCItemManager* owner = nullptr);
    // Unsubscribes; a failure to do so is swallowed, and the callback number is dropped either
    // way, so a late callback finds nothing.
    ~TiOPCItem() override;
    TiOPCItem(const TiOPCItem&) = delete;
    TiOPCItem& operator=(const TiOPCItem&) = delete;

    TiOPCItemManager* Owner() const { return owner_; }
    void SetOwner(TiOPCItemManager* owner) { owner_ = owner; }

    const std::string& PropertyName() const { return propertyName_; }
    // Asks the manager for the property's kind; does not re-subscribe.
    void SetPropertyName(const std::string& v);
    TTypeKind PropertyType() const { return propertyType_; }
    const std::string& GroupName() const { return groupName_; }
    void SetGroupName(const std::string& v);
    const std::string& ServerName() const { return serverName_; }
    void SetServerName(const std::string& v);
    const std::string& ComputerName() const { return computerName_; }
    void SetComputerName(const std::string& v);
    const std::string& ItemName() const { return itemName_; }
    void SetItemName(const std::string& v);
    bool AutoConnect() const { return autoConnect_; }
    void SetAutoConnect(bool v);
    int UpdateRate() const { return updateRate_; }
    void SetUpdateRate(int v);
    double Scalar() const { return scalar_; }
    void SetScalar(double v) { scalar_ = v; }
    double Offset() const { return offset_; }
    void SetOffset(double v) { offset_ = v; }
    bool AutoError() const { return autoError_; }
    void SetAutoError(bool v);

    int32_t SignalHandle() const { return signalHandle_; }
    // The last value received, after scaling.
    const TVariant& Data() const { return data_; }
    // Sends a value to the server item; Data stays until the server's echo arrives.
    void SetData(const TVariant& v);
    double TimeStamp() const { return timeStamp_; }
    uint16_t Quality() const { return quality_; }
    // Keeps a value as if it had been received, unscaled (a control's own tests of applying it).
    void StoreReceived(const TVariant& data, uint16_t quality, double timeStamp = 0);

    bool Active() const;
    bool QualityGood() const { return (quality_ & 0xC0) == 0xC0; }
    bool UpdateSuspended() const;

    void Loaded();
    void Activate() { Subscribe(false); }
    void ActivateSuspend() { Subscribe(true); }
    void Deactivate();
    void UpdateSuspend();
    void UpdateResume();
    // A synchronous read: no scaling, no error flag, no new-value call.
    TVariant GetDataNow(uint16_t& quality);

    // The library has a new value.
    void DataChanged() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    void Subscribe(bool suspended);
    bool Designing() const;
    void UpdateErrorFlag();
    bool OwnerReady() const;

    TiOPCItemManager* owner_;
    std::string propertyName_;
    TTypeKind propertyType_ = tkUnknown;
    std::string groupName_, serverName_, computerName_ = "Local", itemName_;
    bool autoConnect_ = true;
    int updateRate_ = 500;
    double scalar_ = 0, offset_ = 0;
    int32_t signalHandle_ = 0;
    TVariant data_;
    double timeStamp_ = 0;
    uint16_t quality_ = 0;
    bool autoError_ = false;
    uintptr_t callbackId_ = 0;
};

// Written to a control's description as the list "OPCItems" (only when it holds items); each
// item read back is appended and then Loaded.
class TiOPCItemManager : public TItemListAccess {
  public:
    TiOPCItemManager() = default;
    ~TiOPCItemManager() override { Clear(); }
    TiOPCItemManager(const TiOPCItemManager&) = delete;
    TiOPCItemManager& operator=(const TiOPCItemManager&) = delete;

    // The control the list belongs to (not owned).
    TComponent* Owner = nullptr;
    TGetDesigningEvent OnGetDesigning;
    // Called with the item after each new value; skipped when not set.
    TNotifyEvent OnNewData;
    std::function<void(const std::string& PropertyName, TTypeKind& Kind)> OnGetType;

    int Add();
    void Clear();
    void Delete(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    TiOPCItem* GetItem(int index) const;
    int FindIndex(const TiOPCItem* item) const;
    bool IsDesigning() const;
    bool DoWriteToStream() const { return !items_.empty(); }

    void BeginItems() override { Clear(); }
    std::unique_ptr<TPersistent> NewItem() override;
    void AddItem(std::unique_ptr<TPersistent> item) override;
    int ItemCount() const override { return Count(); }
    TPersistent* ItemAt(int index) const override { return GetItem(index); }

  private:
    void Check(int index) const;
    std::vector<std::unique_ptr<TiOPCItem>> items_;
};
