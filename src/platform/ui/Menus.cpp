/*
 * Builds menus as a tree of TMenuItem objects, each owning one QAction. Inserting a child puts its
 * action into a container: the menu bar or popup QMenu when the parent is a TMenu's invisible root
 * item, otherwise a submenu the parent creates when it gets its first child. A triggered action
 * runs Click, which applies AutoCheck and then OnClick. TMainMenu and TPopupMenu delete their
 * items before their own widget, so each item's action leaves the container while Container()
 * still resolves to the derived class.
 */
#include "platform/ui/Menus.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

#include "platform/ui/WidgetSupport.h"

const TClassInfo& TMenuItem::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TMenuItem>("TMenuItem")
            .Inherit<TComponent>(TComponent::StaticClassInfo())
            .Creatable()
            .Str("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
            .Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
            .Bool("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false)
            .Int("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0)
            .Bool("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck, false)
            .Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
            .Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
            .Str("Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
            .Event("OnClick", &TMenuItem::OnClick)
            .Build();
    return info;
}
const TClassInfo& TMenuItem::ClassInfo() const { return StaticClassInfo(); }

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), action_(new QAction()) {
    QObject::connect(action_, &QAction::triggered, [this] {
        // The toolkit toggles checkable actions itself; the item decides.
        action_->setChecked(checked_);
        Click();
    });
}

TMenuItem::~TMenuItem() {
    // Each child's destructor calls Remove on this item, which erases it from items_, so the loop
    // ends when the list is empty; deleting from the back keeps each erase at the end of the
    // vector.
    SetState(csDestroying, true);
    while (!items_.empty()) delete items_.back();
    if (parent_) parent_->Remove(this);
    delete action_;
    delete subMenu_;
}

void TMenuItem::SetCaption(const std::string& s) {
    caption_ = s;
    // IsLine reads caption_, so the caption must be stored before the separator flag is taken from
    // it.
    action_->setSeparator(IsLine());
    // A separator keeps its "-" as the item's caption only: the toolkit would draw a separator's
    // text as a section title beside the line.
    action_->setText(IsLine() ? QString() : QString::fromStdString(s));
}

void TMenuItem::SetChecked(bool v) {
    checked_ = v;
    // Checkable follows the value, so SetChecked(false) also makes the action non-checkable.
    action_->setCheckable(v);
    action_->setChecked(v);
}

void TMenuItem::SetVisible(bool v) {
    visible_ = v;
    action_->setVisible(v);
}

void TMenuItem::SetEnabled(bool v) {
    enabled_ = v;
    action_->setEnabled(v);
}

void TMenuItem::SetHint(const std::string& s) {
    hint_ = s;
    action_->setStatusTip(QString::fromStdString(s));
}

TMenuItem* TMenuItem::Items(int index) const {
    // Out-of-range indices throw EListError instead of returning null; Items(3) on a three-item
    // list throws.
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[index];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
    // Searches direct children only, in order, returning the first match; an item deeper in the
    // tree is not found.
    for (TMenuItem* i : items_)
        if (SameText(i->caption_, caption)) return i;
    return nullptr;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

QMenu* TMenuItem::SubMenu() {
    if (!subMenu_) {
        subMenu_ = new QMenu();
        action_->setMenu(subMenu_);
    }
    return subMenu_;
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    // The item leaves its old parent before the clamp, so when that parent is this item the clamp
    // uses the reduced Count(). With three other children, Insert(99, x) clamps to 3 and appends.
    if (!item || item == this) return;
    if (item->parent_) item->parent_->Remove(item);
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    // The root item's children go to the menu's container; any other item creates its submenu
    // here, so an item becomes a submenu on its first child.
    QWidget* container = menu_ ? menu_->Container() : SubMenu();
    // After the vector insert, the former occupant of index sits at index + 1 and its action is
    // the one to insert before; at the end, nullptr makes insertAction append.
    QAction* before = index + 1 < Count() ? items_[index + 1]->action_ : nullptr;
    container->insertAction(before, item->action_);
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    // No submenu is created here; an existing one stays attached to the action even after its last
    // child goes.
    QWidget* container = menu_ ? menu_->Container() : subMenu_;
    if (container) container->removeAction(item->action_);
}

void TMenuItem::Click() {
    if (autoCheck_) SetChecked(!checked_);
    if (OnClick) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
    // Children of a root item report the TMenu as their parent component, so the root never
    // appears; the root itself, having no parent_, returns nullptr.
    if (parent_ && parent_->menu_) return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    // A TMenu parent takes the item into its root item; any other kind of parent throws
    // EInvalidOperation.
    if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
        item->Add(this);
    } else if (auto* menu = dynamic_cast<TMenu*>(parent)) {
        menu->Items()->Add(this);
    } else {
        throw EInvalidOperation("Menu item '" + Name() + "' can only sit in a menu");
    }
}

void TMenuItem::GetChildren(std::vector<TComponent*>& children, const TComponent* root) const {
    for (TMenuItem* i : items_)
        if (i->Owner() == root) children.push_back(i);
}

// ---- TMenu --------------------------------------------------------------------------------

const TClassInfo& TMenu::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TMenu>("TMenu").Inherit<TComponent>(TComponent::StaticClassInfo()).Build();
    return info;
}
const TClassInfo& TMenu::ClassInfo() const { return StaticClassInfo(); }

// The root item has no owner and no parent; setting menu_ routes its children's actions to the
// derived class's Container().
TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) {
    items_->menu_ = this;
}

TMenu::~TMenu() { delete items_; }

void TMenu::GetChildren(std::vector<TComponent*>& children, const TComponent* root) const {
    items_->GetChildren(children, root);
}

const TClassInfo& TMainMenu::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TMainMenu>("TMainMenu")
                                       .Inherit<TMenu>(TMenu::StaticClassInfo())
                                       .Creatable()
                                       .Build();
    return info;
}
const TClassInfo& TMainMenu::ClassInfo() const { return StaticClassInfo(); }

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner), bar_(new QMenuBar()) {
    bar_->setNativeMenuBar(false);
}

TMainMenu::~TMainMenu() {
    // Items first: their actions leave the bar before it goes.
    while (Items()->Count()) delete Items()->Items(Items()->Count() - 1);
    delete bar_;
}

QMenuBar* TMainMenu::MenuBar() const { return bar_; }
QWidget* TMainMenu::Container() const { return bar_; }

const TClassInfo& TPopupMenu::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TPopupMenu>("TPopupMenu")
                                       .Inherit<TMenu>(TMenu::StaticClassInfo())
                                       .Creatable()
                                       .Event("OnPopup", &TPopupMenu::OnPopup)
                                       .Build();
    return info;
}
const TClassInfo& TPopupMenu::ClassInfo() const { return StaticClassInfo(); }

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner), menu_(new QMenu()) {}

TPopupMenu::~TPopupMenu() {
    while (Items()->Count()) delete Items()->Items(Items()->Count() - 1);
    delete menu_;
}

QMenu* TPopupMenu::Menu() const { return menu_; }
QWidget* TPopupMenu::Container() const { return menu_; }

void TPopupMenu::Popup(int x, int y) {
    // OnPopup runs before the menu shows, so a handler can change items that then appear in this
    // popup.
    if (OnPopup) OnPopup(this);
    // The menu grabs the mouse: whoever held it is told now.
    TakeMouseCapture(nullptr);
    menu_->popup(QPoint(x, y));
}
