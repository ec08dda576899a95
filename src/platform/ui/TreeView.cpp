/*
 * Mirrors a tree of TTreeNode objects onto a QTreeWidget. Nodes own their children through unique
 * pointers and point at widget items that the widget owns. AddChild builds both sides and
 * re-sorts, Item and Root answer in shown order by matching items back to nodes, and icons come
 * from the image list by each node's index.
 */
#include "platform/ui/TreeView.h"

#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>
#include <algorithm>

#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/WidgetSupport.h"

const TEnumNames& SortTypeNames() {
    static const TEnumNames n = {
        {"stNone", stNone}, {"stData", stData}, {"stText", stText}, {"stBoth", stBoth}};
    return n;
}

// Outside a tree only the index is kept; in one, the icon is redrawn at once.
void TTreeNode::SetImageIndex(int i) {
    imageIndex_ = i;
    if (tree_) tree_->ApplyImage(this);
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    // Shown order: the widget's, which sorting may have changed.
    QTreeWidgetItem* child = item_->child(index);
    for (const auto& c : children_)
        if (c->item_ == child) return c.get();
    return children_[index].get();
}

// Indent has no declared default and keeps its setter's full int range, because IsExtentName does
// not match that name.
const TClassInfo& TTreeView::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TTreeView>("TTreeView")
            .Inherit<TWinControl>(TWinControl::StaticClassInfo())
            .Creatable()
            .Bool("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly, false)
            .Enum("SortType", &TTreeView::SortType, &TTreeView::SetSortType, SortTypeNames(),
                  stNone)
            .Int("Indent", &TTreeView::Indent, &TTreeView::SetIndent)
            .Build();
    return info;
}
const TClassInfo& TTreeView::ClassInfo() const { return StaticClassInfo(); }

TTreeView::TTreeView(TComponent* owner)
    : TWinControl(owner, new QTreeWidget), tree_(static_cast<QTreeWidget*>(Widget())) {
    // NoEditTriggers keeps node text from being edited in place, whatever ReadOnly holds.
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RouteWidget(tree_->viewport());
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
}

// Deletes the widget's items while the nodes that point at them still exist; roots_ frees the
// nodes afterwards.
TTreeView::~TTreeView() { tree_->clear(); }

// A parent is expanded so that its new child shows; the node then belongs to the parent's
// children_ or to roots_.
TTreeNode* TTreeView::AddChild(TTreeNode* parent, const std::string& text) {
    auto node = std::make_unique<TTreeNode>();
    node->tree_ = this;
    node->parent_ = parent;
    node->text_ = text;
    node->item_ = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    TTreeNode* raw = node.get();
    if (parent) {
        parent->item_->addChild(raw->item_);
        parent->children_.push_back(std::move(node));
        tree_->expandItem(parent->item_);
    } else {
        tree_->addTopLevelItem(raw->item_);
        roots_.push_back(std::move(node));
    }
    ApplySort();
    return raw;
}

// Node pointers handed out earlier dangle afterwards: clear deletes the items, and roots_ deletes
// the nodes and their children.
void TTreeView::Clear() {
    tree_->clear();
    roots_.clear();
}

TTreeNode* TTreeView::Root(int index) const {
    if (index < 0 || index >= RootCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    QTreeWidgetItem* item = tree_->topLevelItem(index);
    for (const auto& r : roots_)
        if (r->item_ == item) return r.get();
    return roots_[index].get();
}

void TTreeView::SetSortType(TSortType t) {
    sortType_ = t;
    ApplySort();
}

// Widget sorting stays off and the text sort runs once per call, so items added later wait for the
// next one. stNone and stData keep the present order, even one an earlier sort made.
void TTreeView::ApplySort() {
    const bool byText = sortType_ == stText || sortType_ == stBoth;
    tree_->setSortingEnabled(false);
    if (byText) tree_->sortItems(0, Qt::AscendingOrder);
}

int TTreeView::Indent() const { return tree_->indentation(); }
void TTreeView::SetIndent(int v) { tree_->setIndentation(v); }

void TTreeView::SetImages(TCustomImageList* list) {
    images_ = list;
    if (list) {
        list->FreeNotification(this);
        tree_->setIconSize(QSize(list->Width(), list->Height()));
    }
}

// No list, or no bitmap for the index, clears the icon.
void TTreeView::ApplyImage(TTreeNode* node) {
    const TBitmap* bmp = images_ ? images_->Image(node->imageIndex_) : nullptr;
    node->item_->setIcon(0, bmp ? QIcon(QPixmap::fromImage(bmp->ToImage())) : QIcon());
}

void TTreeView::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == images_) images_ = nullptr;
    if (component == stateImages_) stateImages_ = nullptr;
}
