#pragma once
// The owner-drawn radio group of the instrument controls: an etched frame with its caption and
// round buttons laid out in columns, filled top to bottom and then left to right. The layout of
// the last paint serves the hit test.

#include <memory>

#include "controls/instrument/iVCLComponent.h"

class TiRadioGroup : public TiCustomComponent {
  public:
    explicit TiRadioGroup(TComponent* owner = nullptr);
    ~TiRadioGroup() override;

    TStrings* Items() { return &items_; }
    void SetItems(const TStrings& items) { items_.Assign(items); }
    int ItemIndex() const { return itemIndex_; }
    // Clamped to -1..Count - 1; an unchanged index does nothing.
    void SetItemIndex(int v);
    int Columns() const { return columns_; }
    // Only values above 0 are taken.
    void SetColumns(int v);

    // The layout of the last paint (or of the last call to CalcLayout).
    int MaxRows() const { return maxRows_; }
    double ItemsRowSpacing() const { return rowSpacing_; }
    int ItemsRowStart() const { return rowStart_; }
    double ItemsColSpacing() const { return colSpacing_; }
    int ItemsColStart() const { return colStart_; }
    // Lays the items out for the control's size and font.
    void CalcLayout(TCanvas* canvas);
    // The centre of item i's button.
    TPoint ItemCenter(int index) const;
    // The item at a point, which may lie outside 0..Count - 1.
    int ItemAt(int x, int y) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnChangeUser;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual void DoChange();
    void iPaintToCanvas(TCanvas* canvas) override;
    void iDoGotFocus() override;
    void iDoLostFocus() override;
    void iDoWantSpecialKey(uint16_t& charCode, int& result) override;
    void iDoKeyDown(uint16_t& key, TShiftState shift) override;
    void iDoKeyUp(uint16_t& key, TShiftState shift) override;
    void iDoMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void iDoMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void iDoMouseMove(TShiftState shift, int x, int y) override;
    void TextChanged() override;
    void FontChanged() override;

  private:
    void ItemsChanged();
    void DrawButton(TCanvas* canvas, int x, int y, bool held, bool selected);

    TStringList items_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool mouseDown_ = false;
    bool keyDown_ = false;
    int mouseDownIndex_ = -1;
    int rowStart_ = 0, colStart_ = 14, maxRows_ = 0;
    double rowSpacing_ = 1, colSpacing_ = 1;
};
