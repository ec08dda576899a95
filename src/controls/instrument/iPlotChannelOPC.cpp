/*
 * Builds and drives the two OPC items of a plot channel and the one group they share. The
 * constructor routes the manager's group-update event and the items' data event to the channel's
 * hooks, then adds two items that both feed "Data". Each activate call first deactivates both
 * items. The pair calls then rebuild the group from item 0's computer, server and rate, copy item
 * 0's group name to item 1, and subscribe item 0 before item 1. Suspend and resume act on the
 * manager's first group only.
 */
#include "controls/instrument/iPlotChannelOPC.h"

#include <cstdio>

// The text is the address as printed by "%p", so its form depends on the platform.
std::string ChannelGroupName(const void* channelKey) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", channelKey);
    return text;
}

TiPlotChannelOPC::TiPlotChannelOPC(THooks hooks)
    : hooks_(std::move(hooks)),
      manager_(std::make_unique<TiOPCManager>()),
      items_(std::make_unique<TiOPCItemManager>()) {
    manager_->OnAfterGroupUpdate = [this](TObject*, const std::string&) {
        if (hooks_.GroupUpdated) hooks_.GroupUpdated();
    };
    items_->OnGetDesigning = [this](TObject*, bool& designing) { designing = Designing(); };
    // Only item 0's values reach the channel one by one; item 1 waits for the group update.
    items_->OnNewData = [this](TObject* sender) {
        auto* item = dynamic_cast<TiOPCItem*>(sender);
        if (item && item == Item(0) && hooks_.NewData) hooks_.NewData(item);
    };
    for (int i = 0; i < 2; ++i) Item(items_->Add())->SetPropertyName("Data");
}

TiPlotChannelOPC::~TiPlotChannelOPC() {
    items_.reset();
    manager_.reset();
}

void TiPlotChannelOPC::MakeGroup(const void* channelKey) {
    manager_->GroupClear();
    TiOPCItem* x = Item(0);
    const int g = manager_->GroupAdd(ChannelGroupName(channelKey), x->ComputerName(),
                                     x->ServerName(), x->UpdateRate());
    x->SetGroupName(manager_->GetGroup(g)->Name());
}

void TiPlotChannelOPC::ActivatePair(const void* channelKey) {
    if (Designing()) return;
    Deactivate();
    MakeGroup(channelKey);
    Item(1)->SetGroupName(Item(0)->GroupName());
    Item(0)->Activate();
    Item(1)->Activate();
}

void TiPlotChannelOPC::ActivatePairIfServer(const void* channelKey) {
    if (Designing()) return;
    Deactivate();
    // The group is cleared even when no server is named, so each item keeps its own group name.
    manager_->GroupClear();
    bool blank = true;
    // A name of only spaces or control characters counts as blank.
    for (char ch : Item(0)->ServerName())
        if (static_cast<unsigned char>(ch) > ' ') blank = false;
    if (!blank) MakeGroup(channelKey);
    Item(1)->SetGroupName(Item(0)->GroupName());
    Item(0)->Activate();
    Item(1)->Activate();
}

void TiPlotChannelOPC::ActivateSingle() {
    if (Designing()) return;
    Deactivate();
    Item(0)->Activate();
}

void TiPlotChannelOPC::Deactivate() {
    Item(0)->Deactivate();
    Item(1)->Deactivate();
}

void TiPlotChannelOPC::GroupSuspend() {
    if (manager_->GroupCount() > 0) manager_->GetGroup(0)->Suspend();
}

void TiPlotChannelOPC::GroupResume() {
    if (manager_->GroupCount() > 0) manager_->GetGroup(0)->Resume();
}
