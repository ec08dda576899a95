#pragma once
// Main and popup menus. Items carry a caption with an "&" mnemonic ("-" makes a separator), a
// hint, Checked (exclusive only when the program's code makes it so), Visible, Enabled and a
// Tag; OnClick receives the item as Sender.

#include <string>
#include <vector>

#include "platform/ui/Classes.h"
#include "platform/ui/TypInfo.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TMenu;

class TMenuItem : public TComponent {
  public:
    explicit TMenuItem(TComponent* owner = nullptr);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& s);
    bool IsLine() const { return caption_ == "-"; }
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool v) { radioItem_ = v; }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v) { groupIndex_ = v; }
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool v) { autoCheck_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& s);

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* Parent() const { return parent_; }
    TMenuItem* Find(const std::string& caption) const;

    // Runs the item as a user's choice would: AutoCheck toggles, then OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

    QAction* Action() const { return action_; }

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(std::vector<TComponent*>& children, const TComponent* root) const override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    friend class TMenu;
    QMenu* SubMenu();
    void Rebuild();

    std::string caption_;
    std::string hint_;
    bool checked_ = false;
    bool radioItem_ = false;
    int groupIndex_ = 0;
    bool autoCheck_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // set on the root item only
    std::vector<TMenuItem*> items_;
    QAction* action_ = nullptr;
    QMenu* subMenu_ = nullptr;
};

class TMenu : public TComponent {
  public:
    explicit TMenu(TComponent* owner = nullptr);
    ~TMenu() override;
    // The invisible root item whose children are the menu's items.
    TMenuItem* Items() const { return items_; }

    void GetChildren(std::vector<TComponent*>& children, const TComponent* root) const override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    friend class TMenuItem;
    // Where the root's item actions go.
    virtual QWidget* Container() const = 0;

  private:
    TMenuItem* items_;
};

class TMainMenu : public TMenu {
  public:
    explicit TMainMenu(TComponent* owner = nullptr);
    ~TMainMenu() override;
    QMenuBar* MenuBar() const;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    QWidget* Container() const override;

  private:
    QMenuBar* bar_;
};

class TPopupMenu : public TMenu {
  public:
    explicit TPopupMenu(TComponent* owner = nullptr);
    ~TPopupMenu() override;
    // Opens the menu at a screen position and returns at once; a choice arrives as OnClick.
    void Popup(int x, int y);
    TComponent* PopupComponent = nullptr;
    TNotifyEvent OnPopup;
    QMenu* Menu() const;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    QWidget* Container() const override;

  private:
    QMenu* menu_;
};
