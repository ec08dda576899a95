/*
 * Nodes get their tree, parent, text and widget item only through TTreeView::AddChild, a friend
 * that fills their private fields. The view's roots_ and each node's children_ own them, so node
 * pointers stay good until Clear or the view's destruction.
 */
#pragma once
// A tree of text nodes with pictures from an image list, optionally sorted by text.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

class QTreeWidget;
class QTreeWidgetItem;
class TCustomImageList;
class TTreeView;

// stData sorts nothing; only stText and stBoth order nodes by text.
enum TSortType { stNone, stData, stText, stBoth };

class TTreeNode {
  public:
    const std::string& Text() const { return text_; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int i);
    // Stored only; nothing in the view draws with it.
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int i) { selectedIndex_ = i; }
    int Count() const { return static_cast<int>(children_.size()); }
    // Children in the order the tree shows them.
    TTreeNode* Item(int index) const;
    TTreeNode* Parent() const { return parent_; }

  private:
    friend class TTreeView;
    TTreeView* tree_ = nullptr;
    TTreeNode* parent_ = nullptr;
    // Owned by the widget, which deletes it; the node only points at it.
    QTreeWidgetItem* item_ = nullptr;
    std::string text_;
    // -1 until set, and handed to the image list as it stands.
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
    // Insertion order, which sorting may not match; Item maps through the widget.
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

class TTreeView : public TWinControl {
  public:
    explicit TTreeView(TComponent* owner = nullptr);
    ~TTreeView() override;

    // A top-level node (parent nullptr) or a child, placed by the sort order.
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    void Clear();
    int RootCount() const { return static_cast<int>(roots_.size()); }
    TTreeNode* Root(int index) const;
    // Only a published value; the widget is never editable in place.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    TSortType SortType() const { return sortType_; }
    void SetSortType(TSortType t);
    int Indent() const;
    void SetIndent(int v);
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* list);
    TCustomImageList* StateImages() const { return stateImages_; }
    void SetStateImages(TCustomImageList* list) { stateImages_ = list; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    bool GreysWhenDisabled() const override { return true; }
    void Notification(TComponent* component, TOperation operation) override;

  private:
    // So SetImageIndex can reach the private ApplyImage.
    friend class TTreeNode;
    void ApplyImage(TTreeNode* node);
    void ApplySort();
    QTreeWidget* tree_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
    bool readOnly_ = false;
    TSortType sortType_ = stNone;
    TCustomImageList* images_ = nullptr;
    TCustomImageList* stateImages_ = nullptr;
};

const TEnumNames& SortTypeNames();
