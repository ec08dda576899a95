#pragma once
// The layout page of the plot editor: the plot's layout drawn as a diagram (the data view in the
// middle, one strip per row of layout objects on each side) that the user rearranges with the
// mouse. A block dropped on another of its row swaps spans with it; dropped on a row it goes
// below, above or into that row; the start and stop edges of axes, labels, tables and legends
// resize their spans in steps of 1.25 percent. Every change goes through the layout manager and
// the objects' own setters, so the plot follows at once, and then OnChange fires.

#include <memory>
#include <vector>

#include "controls/instrument/iPlotManagers.h"
#include "controls/instrument/iVCLComponent.h"

class TiPlotMasterManager;

// A drop slot: one row of the diagram (or the data view) in viewer pixels.
struct TBlockObject {
    TRect ARect{};
    int ZOrder = 0;
    bool Horizontal = false;
    bool DataView = false;
    bool ToolBar = false;
};

enum TiLayoutEditMode { ilemNone, ilemDrag, ilemSize };
enum TiLayoutSizingSide { ilssStart, ilssStop };

class TiPlotLayoutViewer : public TiCustomComponent {
  public:
    explicit TiPlotLayoutViewer(TComponent* owner = nullptr);
    ~TiPlotLayoutViewer() override;

    TiPlotLayoutManager* LayoutManager = nullptr;
    TiPlotMasterManager* Master = nullptr;
    TiPlotTranslationManager* TranslationManager = nullptr;
    TNotifyEvent OnChange;

    TFont* Font() { return &font_; }
    TiPlotLayoutObject* SelectedObject() const { return selected_; }
    TiLayoutEditMode EditMode() const { return editMode_; }
    TiInsertDirection InsertDirection() const { return insertDirection_; }
    int CellWidth() const { return cellWidth_; }
    const TRect& ViewRect() const { return viewRect_; }
    const TRect& DataViewRect() const { return dataViewRect_; }
    const std::vector<TBlockObject>& BlockList() const { return blocks_; }
    // The drop slot and the swap target the running drag points at (none outside a drag).
    const TBlockObject* DragOverSlot() const;
    TiPlotLayoutObject* OverLayoutObject() const { return overObject_; }

    // The first layout object (placeholders excepted) whose diagram rectangle holds the point.
    TiPlotLayoutObject* GetMouseOverBlock(int x, int y) const;
    // The index of the first slot that holds and accepts the point; -1 when none does.
    int GetMouseOverBlock2(int x, int y) const;
    // Works out the diagram: the cell size, the data view, the slots (unless a drag shows one)
    // and every object's rectangle. Painting runs it first.
    void UpdateGeometry();

    // The mouse as the window delivers it (public so the editor can forward a press).
    void MouseDownAt(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMoveAt(TShiftState shift, int x, int y);
    void MouseUpAt(TMouseButton button, TShiftState shift, int x, int y);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void iPaintToCanvas(TCanvas* canvas) override;
    void iDoMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void iDoMouseMove(TShiftState shift, int x, int y) override;
    void iDoMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  private:
    void BuildSlots();
    void PlaceObjects();
    // The objects other than `except` in the slot's row (data views and the other orientation's
    // placeholder left out).
    std::vector<TiPlotLayoutObject*> RowObjects(const TBlockObject& slot,
                                                const TiPlotLayoutObject* except) const;
    void DoDrop();
    void FireChange();

    TFont font_;
    std::vector<TBlockObject> blocks_;
    int cellWidth_ = 1;
    bool mouseDown_ = false;
    int mouseDownX_ = 0, mouseDownY_ = 0;
    double mouseDownStartPercent_ = 0, mouseDownStopPercent_ = 0;
    TRect viewRect_{}, dataViewRect_{};
    TiLayoutEditMode editMode_ = ilemNone;
    TiLayoutSizingSide sizingSide_ = ilssStart;
    TiPlotLayoutObject* selected_ = nullptr;
    TiPlotLayoutObject* resizeBlock_ = nullptr;
    TiPlotLayoutObject* overObject_ = nullptr;
    int dragOverSlot_ = -1;
    TiInsertDirection insertDirection_ = iidMerge;
};

// The span moved by a drag of `pixels` along a data view `length` pixels long, in percent,
// rounded to the nearest multiple of 1.25; 0 when the data view has no length.
double LayoutResizeStep(int pixels, int length);
