/*
 * Builds and shows the single OPC explorer window: a tree with one root for server connections,
 * holding one child per connection name the library reports, and an empty groups root. Three 16×16
 * pictures are drawn at construction into an image list that the tree uses for both normal and
 * state images. gExplorer holds the one window: ShowOPCExplorer creates it on first use and
 * refreshes it on every call, and the destructor clears the pointer so a later call builds a new
 * window.
 */
#include "controls/instrument/iOPCExplorer.h"

#include "controls/instrument/iOPCLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/TreeView.h"

namespace {
// The one window, or nullptr before the first ShowOPCExplorer and after the window is destroyed.
TiOPCExplorerForm* gExplorer = nullptr;

// The three pictures of the tree: a computer for the connections root, a folder for the groups
// root and a server for each connection. White is see-through.
void DrawPicture(TCanvas* c, int kind) {
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Pen()->SetColor(clBlack);
    switch (kind) {
        case 0:  // a monitor on its stand
            c->Brush()->SetColor(RGB(0, 128, 128));
            c->Rectangle(1, 2, 15, 11);
            c->Brush()->SetColor(clGray);
            c->Rectangle(5, 11, 11, 13);
            c->Rectangle(3, 13, 13, 15);
            break;
        case 1:  // a folder
            c->Brush()->SetColor(RGB(240, 200, 64));
            c->Rectangle(1, 3, 7, 6);
            c->Rectangle(1, 5, 15, 14);
            break;
        default:  // a server box with two drive lights
            c->Brush()->SetColor(RGB(200, 200, 200));
            c->Rectangle(3, 1, 13, 15);
            c->Pen()->SetColor(RGB(0, 160, 0));
            c->Polyline({{5, 4}, {11, 4}});
            c->Polyline({{5, 7}, {11, 7}});
            break;
    }
}

// Images are added in kind order, so list indices 0, 1 and 2 match the indices Refresh assigns to
// the nodes.
void FillImages(TImageList* list) {
    list->SetSize(16, 16);
    for (int kind = 0; kind < 3; ++kind) {
        TBitmap bmp(16, 16);
        DrawPicture(bmp.Canvas(), kind);
        // White fill is the see-through colour, leaving only the drawn shapes visible.
        bmp.SetTransparentColor(clWhite);
        bmp.SetTransparent(true);
        list->Add(bmp);
    }
}
}  // namespace

TiOPCExplorerForm::TiOPCExplorerForm(TComponent* owner) : TForm(owner) {
    LoadDescription(":/forms/iOPCExplorer.form");
    SetMinimumSize(250, 300);
    TreeView = FindComponent<TTreeView>("TreeView");
    ImageList = new TImageList(this);
    FillImages(ImageList);
    TreeView->SetImages(ImageList);
    TreeView->SetStateImages(ImageList);
}

TiOPCExplorerForm::~TiOPCExplorerForm() {
    // Clears the global only when it points at this window, so destroying any other instance
    // leaves it alone.
    if (gExplorer == this) gExplorer = nullptr;
}

void TiOPCExplorerForm::Refresh() {
    TreeView->Clear();
    // The old nodes were freed by Clear, so the pointers are reset before the new nodes are made.
    ServersTreeNode = GroupsTreeNode = nullptr;
    ServersTreeNode = TreeView->AddChild(nullptr, "Servers Connections");
    ServersTreeNode->SetImageIndex(0);
    ServersTreeNode->SetSelectedIndex(0);
    // The groups root sets no selected index and gets no children here.
    GroupsTreeNode = TreeView->AddChild(nullptr, "Groups");
    GroupsTreeNode->SetImageIndex(1);
    // The count is asked for on every refresh, so the tree follows the library's current
    // connections.
    const int n = iOPCLibrary::ServerConnectionGetCount();
    for (int i = 0; i < n; ++i)
        TreeView->AddChild(ServersTreeNode, iOPCLibrary::ServerConnectionGetName(i))
            ->SetImageIndex(2);
}

void ShowOPCExplorer() {
    // The application is the owner, so the window lives until the application frees it or it is
    // closed and destroyed.
    if (!gExplorer) gExplorer = new TiOPCExplorerForm(Application);
    gExplorer->Refresh();
    gExplorer->Show();
}

TiOPCExplorerForm* OPCExplorerForm() { return gExplorer; }
