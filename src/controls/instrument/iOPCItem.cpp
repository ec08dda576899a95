/*
 * Each TiOPCItem binds one property of a control to a server item through a signal handle from the
 * OPC library, and TiOPCItemManager owns the items in list order. An item takes a callback number
 * when it is built. The library's callback reaches DataChanged, which reads the value, time and
 * quality, scales good values, sets the control's error flag and calls the manager's OnNewData.
 * Connection setters subscribe again while active. Reading a description appends items through
 * AddItem, whose Loaded call connects those with AutoConnect set. Subscription calls return early
 * while designing or without the library.
 */
#include "controls/instrument/iOPCItem.h"

#include "controls/instrument/iComponent.h"

namespace {
// Any character at or below a space counts as blank, so an empty string is blank.
bool Blank(const std::string& s) {
    for (char ch : s)
        if (static_cast<unsigned char>(ch) > ' ') return false;
    return true;
}
}  // namespace

// The defaults given for UpdateRate, AutoConnect and AutoError match the field initialisers;
// Scalar and Offset are registered without one.
const TClassInfo& TiOPCItem::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiOPCItem>("TiOPCItem")
            .Inherit<TPersistent>(TPersistent::StaticClassInfo())
            .Str("PropertyName", &TiOPCItem::PropertyName, &TiOPCItem::SetPropertyName)
            .Str("GroupName", &TiOPCItem::GroupName, &TiOPCItem::SetGroupName)
            .Str("ComputerName", &TiOPCItem::ComputerName, &TiOPCItem::SetComputerName)
            .Str("ServerName", &TiOPCItem::ServerName, &TiOPCItem::SetServerName)
            .Str("ItemName", &TiOPCItem::ItemName, &TiOPCItem::SetItemName)
            .Float("Scalar", &TiOPCItem::Scalar, &TiOPCItem::SetScalar)
            .Float("Offset", &TiOPCItem::Offset, &TiOPCItem::SetOffset)
            .Int("UpdateRate", &TiOPCItem::UpdateRate, &TiOPCItem::SetUpdateRate, 500)
            .Bool("AutoConnect", &TiOPCItem::AutoConnect, &TiOPCItem::SetAutoConnect, true)
            .Bool("AutoError", &TiOPCItem::AutoError, &TiOPCItem::SetAutoError, false)
            .Build();
    return info;
}
const TClassInfo& TiOPCItem::ClassInfo() const { return StaticClassInfo(); }

TiOPCItem::TiOPCItem(TiOPCItemManager* owner)
    : owner_(owner), callbackId_(RegisterOPCItemCallback(this)) {}

TiOPCItem::~TiOPCItem() {
    // The callback number is dropped first, so a value queued for the GUI thread finds no target.
    // Deactivate may raise, and that exception must not leave the destructor.
    UnregisterOPCCallback(callbackId_);
    try {
        Deactivate();
    } catch (...) {
    }
}

bool TiOPCItem::Designing() const { return owner_ && owner_->IsDesigning(); }

void TiOPCItem::SetPropertyName(const std::string& v) {
    propertyName_ = v;
    // OnGetType fills propertyType_, which Subscribe reads to request text for string properties.
    if (owner_ && owner_->OnGetType) owner_->OnGetType(propertyName_, propertyType_);
}

void TiOPCItem::SetGroupName(const std::string& v) {
    groupName_ = v;
    // Needs no separate library check, because Active is false when the library is not loaded.
    if (Active()) Activate();
}

// A connection setting changed: an active subscription is made again with the new settings.
#define RESUBSCRIBING_SETTER(Name, field, Type)         \
    void TiOPCItem::Set##Name(Type v) {                 \
        field = v;                                      \
        if (OPCLibraryLoaded() && Active()) Activate(); \
    }
// Each setter stores the value, then subscribes again with the new settings when the item is
// active.
RESUBSCRIBING_SETTER(ServerName, serverName_, const std::string&)
RESUBSCRIBING_SETTER(ComputerName, computerName_, const std::string&)
RESUBSCRIBING_SETTER(ItemName, itemName_, const std::string&)
RESUBSCRIBING_SETTER(UpdateRate, updateRate_, int)
#undef RESUBSCRIBING_SETTER

// Whether the owning control has finished loading; an owner that is not an instrument control
// counts as loading.
bool TiOPCItem::OwnerReady() const {
    if (!owner_ || !owner_->Owner) return false;
    auto* control = dynamic_cast<TiComponent*>(owner_->Owner);
    // Both the control's own loading flag and csLoading in its component state must be clear.
    return control && !control->IsLoading() && !(control->ComponentState() & csLoading);
}

void TiOPCItem::SetAutoConnect(bool v) {
    autoConnect_ = v;
    // Turning AutoConnect off does not disconnect an existing subscription.
    if (v && OPCLibraryLoaded() && OwnerReady()) Activate();
}

void TiOPCItem::SetAutoError(bool v) {
    // Turning AutoError off leaves the control's error flag as it was.
    if (v == autoError_) return;
    autoError_ = v;
    if (v) UpdateErrorFlag();
}

bool TiOPCItem::Active() const {
    if (!owner_ || Designing() || OPCLibraryNotLoaded()) return false;
    // The library is asked about the current handle, which may be 0 when the item has never
    // subscribed.
    return iOPCLibrary::SignalGetActive(signalHandle_);
}

bool TiOPCItem::UpdateSuspended() const {
    if (OPCLibraryNotLoaded() || signalHandle_ == 0) return false;
    return iOPCLibrary::SignalGetUpdateSuspended(signalHandle_);
}

void TiOPCItem::UpdateErrorFlag() {
    if (!Active() || !owner_) return;
    // The control's error shows whenever both top quality bits (0xC0) are not set.
    if (auto* control = dynamic_cast<TiComponent*>(owner_->Owner))
        control->SetErrorActive(!QualityGood());
}

void TiOPCItem::Loaded() {
    // Errors are swallowed so that one item failing to connect does not stop the rest of the
    // description loading.
    try {
        if (autoError_) UpdateErrorFlag();
        if (autoConnect_ && !Designing()) Activate();
    } catch (...) {
    }
}

void TiOPCItem::Subscribe(bool suspended) {
    if (OPCLibraryNotLoaded() || !owner_ || Designing()) return;
    if (autoError_) UpdateErrorFlag();
    // Any existing handle is removed first, so subscribing again never leaves two signals for one
    // item.
    if (signalHandle_ != 0) Deactivate();
    // A subscription needs a property name, an item name, and either a group or a server. Without
    // them the item stays unsubscribed with handle 0.
    if (Blank(propertyName_) || (Blank(groupName_) && Blank(serverName_)) || Blank(itemName_))
        return;
    if (Active()) Deactivate();
    // String properties ask the server for text; any other property leaves the type to the server
    // as varEmpty.
    const uint16_t requested = propertyType_ == tkString ? varOleStr : varEmpty;
    signalHandle_ = iOPCLibrary::SignalAdd(computerName_, serverName_, itemName_, groupName_,
                                           updateRate_, suspended, requested, callbackId_);
}

void TiOPCItem::Deactivate() {
    if (OPCLibraryNotLoaded() || !owner_ || Designing()) return;
    // Handle 0 is passed on as well, and any error the library reports raises before the handle is
    // cleared.
    iOPCLibrary::SignalRemove(signalHandle_);
    signalHandle_ = 0;
}

void TiOPCItem::UpdateSuspend() {
    if (OPCLibraryLoaded()) iOPCLibrary::SignalSuspend(signalHandle_);
}

void TiOPCItem::UpdateResume() {
    if (OPCLibraryLoaded()) iOPCLibrary::SignalResume(signalHandle_);
}

void TiOPCItem::SetData(const TVariant& v) {
    if (OPCLibraryLoaded()) iOPCLibrary::SignalSendData(signalHandle_, v);
}

void TiOPCItem::StoreReceived(const TVariant& data, uint16_t quality, double timeStamp) {
    data_ = data;
    quality_ = quality;
    timeStamp_ = timeStamp;
}

// Makes the library read now, then fetches the value, time and quality, and also stores them in
// the item.
TVariant TiOPCItem::GetDataNow(uint16_t& quality) {
    if (OPCLibraryNotLoaded()) return {};
    iOPCLibrary::SignalGetDataNow(signalHandle_);
    data_ = iOPCLibrary::SignalGetData(signalHandle_);
    timeStamp_ = iOPCLibrary::SignalGetTimeStamp(signalHandle_);
    quality_ = iOPCLibrary::SignalGetQuality(signalHandle_);
    quality = quality_;
    return data_;
}

void TiOPCItem::DataChanged() {
    data_ = iOPCLibrary::SignalGetData(signalHandle_);
    timeStamp_ = iOPCLibrary::SignalGetTimeStamp(signalHandle_);
    quality_ = iOPCLibrary::SignalGetQuality(signalHandle_);
    // Only good-quality values are scaled; a bad value is kept as it came.
    if (QualityGood()) data_ = OPCScaleValue(data_, scalar_, offset_);
    if (autoError_) UpdateErrorFlag();
    // The sender passed to OnNewData is the item itself.
    if (owner_ && owner_->OnNewData) owner_->OnNewData(this);
}

// ---- the item list ----

int TiOPCItemManager::Add() {
    // Returns the new item's index, which is always the last one.
    items_.push_back(std::make_unique<TiOPCItem>(this));
    return Count() - 1;
}

void TiOPCItemManager::Clear() {
    while (!items_.empty()) items_.erase(items_.begin());
}

void TiOPCItemManager::Check(int index) const {
    // Raises with the offending index, for example "List index out of bounds (5)".
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TiOPCItemManager::Delete(int index) {
    Check(index);
    items_.erase(items_.begin() + index);
}

TiOPCItem* TiOPCItemManager::GetItem(int index) const {
    Check(index);
    return items_[index].get();
}

// Matches by pointer identity and returns -1 when the item is not in the list.
int TiOPCItemManager::FindIndex(const TiOPCItem* item) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i].get() == item) return i;
    return -1;
}

bool TiOPCItemManager::IsDesigning() const {
    bool designing = false;
    // The handler is called with a null sender; without a handler the answer is false.
    if (OnGetDesigning) OnGetDesigning(nullptr, designing);
    return designing;
}

std::unique_ptr<TPersistent> TiOPCItemManager::NewItem() {
    return std::make_unique<TiOPCItem>(this);
}

void TiOPCItemManager::AddItem(std::unique_ptr<TPersistent> item) {
    // An object of any other class is dropped, and item frees it on return.
    auto* raw = dynamic_cast<TiOPCItem*>(item.get());
    if (!raw) return;
    // Ownership passes from item to the list's own pointer; releasing it after the cast keeps the
    // object from being freed twice.
    item.release();
    items_.emplace_back(raw);
    // Loaded runs only after the item is in the list, so it can connect with its owner set.
    raw->Loaded();
}
