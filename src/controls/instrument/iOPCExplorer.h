#pragma once
// The small tool window that lists the OPC library's open server connections. There is one per
// process; the application owns it.

#include <memory>

#include "platform/ui/Forms.h"

class TImageList;
class TTreeNode;
class TTreeView;

class TiOPCExplorerForm : public TForm {
  public:
    explicit TiOPCExplorerForm(TComponent* owner = nullptr);
    ~TiOPCExplorerForm() override;

    // Rebuilds the tree from the library (which raises without it).
    void Refresh();

    TTreeView* TreeView = nullptr;
    TImageList* ImageList = nullptr;
    TTreeNode* ServersTreeNode = nullptr;
    TTreeNode* GroupsTreeNode = nullptr;
};

// Creates the window on first use (owned by the application when there is one), refreshes it
// and shows it, not modally.
void ShowOPCExplorer();
// The window, once shown; nullptr before.
TiOPCExplorerForm* OPCExplorerForm();
