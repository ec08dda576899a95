#pragma once
// The OPC input of a plot channel: two items feeding the property "Data" and a group manager
// for the group they share. The channel answers whether its plot is being designed, hears of
// every completed group update (both items then hold one new pair) and, when it wants them, of
// each new value of item 0 alone.

#include <functional>
#include <memory>
#include <string>

#include "controls/instrument/iOPCItem.h"
#include "controls/instrument/iOPCManager.h"
#include "platform/ui/TypInfo.h"

class TiPlotChannelOPC {
  public:
    struct THooks {
        std::function<bool()> Designing;
        // After each update of the channel's group.
        std::function<void()> GroupUpdated;
        // Each new value of item 0; not set, item 0's values only wait for the group.
        std::function<void(TiOPCItem*)> NewData;
    };

    explicit TiPlotChannelOPC(THooks hooks);
    // The items go before the group manager.
    ~TiPlotChannelOPC();

    TiOPCManager& Manager() { return *manager_; }
    TiOPCItemManager& Items() { return *items_; }
    TiOPCItem* Item(int index) const { return items_->GetItem(index); }

    // The channel's published views of the items: item 0's connection, item 1's name.
    const std::string& ComputerName() const { return Item(0)->ComputerName(); }
    void SetComputerName(const std::string& v) { Item(0)->SetComputerName(v); }
    const std::string& ServerName() const { return Item(0)->ServerName(); }
    void SetServerName(const std::string& v) { Item(0)->SetServerName(v); }
    const std::string& ItemName() const { return Item(0)->ItemName(); }
    void SetItemName(const std::string& v) { Item(0)->SetItemName(v); }
    const std::string& Item2Name() const { return Item(1)->ItemName(); }
    void SetItem2Name(const std::string& v) { Item(1)->SetItemName(v); }
    const std::string& GroupName() const { return Item(0)->GroupName(); }
    void SetGroupName(const std::string& v) { Item(0)->SetGroupName(v); }
    int UpdateRate() const { return Item(0)->UpdateRate(); }
    void SetUpdateRate(int v) { Item(0)->SetUpdateRate(v); }
    double Scalar() const { return Item(0)->Scalar(); }
    void SetScalar(double v) { Item(0)->SetScalar(v); }
    double Offset() const { return Item(0)->Offset(); }
    void SetOffset(double v) { Item(0)->SetOffset(v); }
    double Scalar2() const { return Item(1)->Scalar(); }
    void SetScalar2(double v) { Item(1)->SetScalar(v); }
    double Offset2() const { return Item(1)->Offset(); }
    void SetOffset2(double v) { Item(1)->SetOffset(v); }
    bool AutoConnect() const { return Item(0)->AutoConnect(); }
    void SetAutoConnect(bool v) { Item(0)->SetAutoConnect(v); }
    bool Active() const { return Item(0)->Active(); }
    bool QualityGood() const { return Item(0)->QualityGood(); }

    // Both items in one group of the channel's own (named after channelKey), with item 0's
    // computer, server and rate; item 0 subscribes first. Nothing while designing.
    void ActivatePair(const void* channelKey);
    // The pair only when item 0 names a server; otherwise the items keep their own groups.
    void ActivatePairIfServer(const void* channelKey);
    // Item 0 alone. Nothing while designing.
    void ActivateSingle();
    void Deactivate();
    // The channel's group (the first of its manager); nothing without one.
    void GroupSuspend();
    void GroupResume();

  private:
    bool Designing() const { return hooks_.Designing && hooks_.Designing(); }
    void MakeGroup(const void* channelKey);

    THooks hooks_;
    std::unique_ptr<TiOPCManager> manager_;
    std::unique_ptr<TiOPCItemManager> items_;
};

// A channel's unique group name: its address as text.
std::string ChannelGroupName(const void* channelKey);

// The published OPC views of a channel class C (which offers OPC()), in their stream order;
// each is written to a description only when it differs from the item's default. The group
// name is published by channels that let the user name the group.
template <class C>
TClassBuilder<C>& AddChannelOPCProperties(TClassBuilder<C>& b, bool withGroupName) {
    using S = const std::string&;
    auto str = [&](const char* name, const std::string& (TiPlotChannelOPC::*get)() const,
                   void (TiPlotChannelOPC::*set)(S), const char* byDefault) {
        b.Str(
            name, [get](const C& c) { return (c.OPC().*get)(); },
            [set](C& c, S v) { (c.OPC().*set)(v); });
        const std::string def = byDefault;
        b.StoredIf([get, def](const C& c) { return (c.OPC().*get)() != def; });
    };
    auto num = [&](const char* name, double (TiPlotChannelOPC::*get)() const,
                   void (TiPlotChannelOPC::*set)(double)) {
        b.Float(
            name, [get](const C& c) { return (c.OPC().*get)(); },
            [set](C& c, double v) { (c.OPC().*set)(v); });
        b.StoredIf([get](const C& c) { return (c.OPC().*get)() != 0; });
    };
    if (withGroupName)
        str("OPCGroupName", &TiPlotChannelOPC::GroupName, &TiPlotChannelOPC::SetGroupName, "");
    str("OPCComputerName", &TiPlotChannelOPC::ComputerName, &TiPlotChannelOPC::SetComputerName,
        "Local");
    str("OPCServerName", &TiPlotChannelOPC::ServerName, &TiPlotChannelOPC::SetServerName, "");
    str("OPCItemName", &TiPlotChannelOPC::ItemName, &TiPlotChannelOPC::SetItemName, "");
    b.Int(
        "OPCUpdateRate", [](const C& c) { return c.OPC().UpdateRate(); },
        [](C& c, int64_t v) { c.OPC().SetUpdateRate(int(v)); }, 500);
    num("OPCScalar", &TiPlotChannelOPC::Scalar, &TiPlotChannelOPC::SetScalar);
    num("OPCOffset", &TiPlotChannelOPC::Offset, &TiPlotChannelOPC::SetOffset);
    num("OPCScalar2", &TiPlotChannelOPC::Scalar2, &TiPlotChannelOPC::SetScalar2);
    num("OPCOffset2", &TiPlotChannelOPC::Offset2, &TiPlotChannelOPC::SetOffset2);
    b.Bool(
        "OPCAutoConnect", [](const C& c) { return c.OPC().AutoConnect(); },
        [](C& c, bool v) { c.OPC().SetAutoConnect(v); }, true);
    str("OPCItem2Name", &TiPlotChannelOPC::Item2Name, &TiPlotChannelOPC::SetItem2Name, "");
    return b;
}
