#pragma once
// A page control with a row of tabs along its top and one sheet showing at a time, and the
// sheets it holds (windowed containers that are its children, in the order they were added).

#include <vector>

#include "platform/ui/Controls.h"

class TTabSheet;

class TPageControl : public TCustomControl {
  public:
    explicit TPageControl(TComponent* owner = nullptr);

    int PageCount() const;
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return activePage_; }
    // Shows the page (a page of another control, or nullptr, is ignored).
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The rectangle of tab index in client coordinates.
    TRect TabRect(int index) const;

    // After the user picked another tab.
    TNotifyEvent OnChange;

    void Loaded() override;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void Resize() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    friend class TTabSheet;
    void LayoutPages();
    std::vector<TTabSheet*> Sheets() const;
    TTabSheet* activePage_ = nullptr;
    int loadedPageIndex_ = -1;  // named by the description before its sheets were read
};

class TTabSheet : public TCustomControl {
  public:
    explicit TTabSheet(TComponent* owner = nullptr);
    TPageControl* PageControl() const;
    int PageIndex() const;
    // A sheet without a tab is reached from code only; hiding the active one shows the first
    // sheet that keeps its tab.
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool v);
    void SetParent(TWinControl* parent) override;
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    bool tabVisible_ = true;
};
