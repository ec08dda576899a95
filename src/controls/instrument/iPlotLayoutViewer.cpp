/*
 * Paints a miniature of a plot's layout manager and lets the user edit it with the mouse. Each
 * object becomes a block one cell deep around a central data view. Dragging a block swaps it with
 * another in its row, inserts it as a new row above or below, or merges it into a row; dragging a
 * block's end changes its start or stop percent in steps of 1.25. UpdateGeometry sizes the cell
 * from the font, sets the data view's rectangle, rebuilds the drop slots unless a drag is over
 * one, and writes each object's own DrawRect; painting and the mouse handlers read those
 * rectangles. OnChange is raised after a swap, a merge, a move across orientations and at the end
 * of a resize.
 */
#include "controls/instrument/iPlotLayoutViewer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iPlotLabel.h"
#include "controls/instrument/iPlotLegend.h"
#include "controls/instrument/iPlotToolBar.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

namespace {
// lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int RoundInt(double v) { return static_cast<int>(std::lround(v)); }

bool IsDataView(const TiPlotLayoutObject* o) {
    return dynamic_cast<const TiPlotDataView*>(o) || dynamic_cast<const TiPlotDataViewLayout*>(o);
}
bool IsAxis(const TiPlotLayoutObject* o) { return dynamic_cast<const TiPlotAxis*>(o); }
bool IsLabel(const TiPlotLayoutObject* o) { return dynamic_cast<const TiPlotLabel*>(o); }
bool IsLegend(const TiPlotLayoutObject* o) { return dynamic_cast<const TiPlotLegend*>(o); }
bool IsToolBar(const TiPlotLayoutObject* o) { return dynamic_cast<const TiPlotToolBar*>(o); }
// The kinds whose span the user may size: axes, labels, legends and the rest that are neither
// toolbars nor data views (tables).
bool IsSizable(const TiPlotLayoutObject* o) { return !IsDataView(o) && !IsToolBar(o); }

// Objects that may stand side by side in one row.
bool MayShareRow(const TiPlotLayoutObject* a, const TiPlotLayoutObject* b) {
    // Axes share only with axes. Otherwise both must be labels or legends, with at least one a
    // label: label with legend or label with label may share, legend with legend or axis with
    // label may not. Only the row's first object is tested against the dragged one.
    if (IsAxis(a) && IsAxis(b)) return true;
    const bool aText = IsLabel(a) || IsLegend(a);
    const bool bText = IsLabel(b) || IsLegend(b);
    return aText && bText && (IsLabel(a) || IsLabel(b));
}

// The rectangle is half-open, so a point on the right or bottom edge lies outside; two touching
// blocks never both contain one point.
bool Contains(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}
}  // namespace

// Converts pixels into a percent of length and snaps it to a multiple of 1.25. For example, 13 px
// over 400 is 3.25%, 3.25 / 1.25 = 2.6 rounds to 3, giving 3.75. Negative pixels give negative
// steps, and a length of zero or less gives 0.
double LayoutResizeStep(int pixels, int length) {
    if (length <= 0) return 0;
    const double percent = 100.0 * pixels / length;
    return std::round(percent / 1.25) * 1.25;
}

const TClassInfo& TiPlotLayoutViewer::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TiPlotLayoutViewer>("TiPlotLayoutViewer")
                                       .Inherit<TiVCLComponent>(TiVCLComponent::StaticClassInfo())
                                       .Creatable()
                                       .Event("OnChange", &TiPlotLayoutViewer::OnChange)
                                       .Build();
    return info;
}
const TClassInfo& TiPlotLayoutViewer::ClassInfo() const { return StaticClassInfo(); }

// Starts with a 10-point Arial font and a 200 x 200 size at its current position.
TiPlotLayoutViewer::TiPlotLayoutViewer(TComponent* owner) : TiCustomComponent(owner) {
    font_.SetName("Arial");
    font_.SetSize(10);
    SetBounds(Left(), Top(), 200, 200);
}

TiPlotLayoutViewer::~TiPlotLayoutViewer() = default;

// Returns nullptr for -1 and for any index outside the current slot list.
const TBlockObject* TiPlotLayoutViewer::DragOverSlot() const {
    if (dragOverSlot_ < 0 || dragOverSlot_ >= static_cast<int>(blocks_.size())) return nullptr;
    return &blocks_[static_cast<size_t>(dragOverSlot_)];
}

void TiPlotLayoutViewer::UpdateGeometry() {
    // The view keeps a 5-pixel border; without a layout manager nothing else is measured.
    viewRect_ = Rect(5, 5, Width() - 5, Height() - 5);
    if (!LayoutManager) return;
    TBitmap scratch;
    scratch.SetSize(8, 8);
    scratch.Canvas()->SetFont(font_);
    // The cell is 1.1 times the height of "ABC" in the viewer's font, never below 1: a height of
    // 16 gives 17.6, which rounds to 18.
    cellWidth_ = std::max(1, RoundInt(scratch.Canvas()->TextHeight("ABC") * 1.1));
    const auto& lm = *LayoutManager;
    // Each side gives up one cell per row it holds. With a view from 5 to 195, two left rows and
    // 18-pixel cells, the data view starts at 5 + 36 = 41.
    dataViewRect_ = Rect(viewRect_.Left + lm.LeftUniqueCount() * cellWidth_,
                         viewRect_.Top + lm.TopUniqueCount() * cellWidth_,
                         viewRect_.Right - lm.RightUniqueCount() * cellWidth_,
                         viewRect_.Bottom - lm.BottomUniqueCount() * cellWidth_);
    // Slots are kept while a drag hovers one, so the held index keeps naming the same slot across
    // moves and paints.
    if (dragOverSlot_ < 0) BuildSlots();
    PlaceObjects();
}

void TiPlotLayoutViewer::BuildSlots() {
    blocks_.clear();
    const auto& lm = *LayoutManager;
    const int cell = cellWidth_;
    const TRect& dv = dataViewRect_;
    int z = 0;
    // Vertical slots come first: left columns from the outside in, the data view, then right
    // columns, numbered upwards from 0.
    for (int d = 0; d < lm.LeftUniqueCount(); ++d)
        blocks_.push_back(
            {Rect(viewRect_.Left + d * cell, dv.Top, viewRect_.Left + (d + 1) * cell, dv.Bottom),
             z++, false, false, false});
    blocks_.push_back({dv, z++, false, true, false});
    for (int d = 0; d < lm.RightUniqueCount(); ++d)
        blocks_.push_back({Rect(dv.Right + d * cell, dv.Top, dv.Right + (d + 1) * cell, dv.Bottom),
                           z++, false, false, false});
    // Horizontal slots are numbered downwards from the total of top and bottom rows: top rows from
    // the outside in, the data view, then bottom rows. Only the outermost top row is marked as the
    // toolbar row. The data view therefore has one slot for each orientation.
    z = lm.TopUniqueCount() + lm.BottomUniqueCount();
    for (int i = 0; i < lm.TopUniqueCount(); ++i)
        blocks_.push_back({Rect(viewRect_.Left, viewRect_.Top + i * cell, viewRect_.Right,
                                viewRect_.Top + (i + 1) * cell),
                           z--, true, false, i == 0});
    blocks_.push_back({dv, z--, true, true, false});
    for (int d = 0; d < lm.BottomUniqueCount(); ++d)
        blocks_.push_back({Rect(viewRect_.Left, dv.Bottom + d * cell, viewRect_.Right,
                                dv.Bottom + (d + 1) * cell),
                           z--, true, false, false});
}

void TiPlotLayoutViewer::PlaceObjects() {
    const auto& lm = *LayoutManager;
    const TRect& dv = dataViewRect_;
    const int cell = cellWidth_;
    const int dvWidth = dv.Right - dv.Left;
    const int dvHeight = dv.Bottom - dv.Top;
    // Rows are placed by their ZOrder relative to the data view's own ZOrder for that orientation.
    const int zH = lm.DataViewHorz()->ZOrder();
    const int zV = lm.DataViewVert()->ZOrder();
    for (auto* o : lm.Objects()) {
        if (IsDataView(o)) {
            o->SetDrawRect(dv);
            continue;
        }
        const int z = o->ZOrder();
        const double start = o->StartPercent() / 100.0, stop = o->StopPercent() / 100.0;
        TRect r{};
        if (o->Horizontal()) {
            // A horizontal row above the data view's ZOrder sits above it, one cell per step:
            // ZOrder + 1 gives dv.Top - cell to dv.Top. A row below the data view's ZOrder sits
            // under it.
            if (z > zH) {
                r.Top = dv.Top - (z - zH) * cell;
                r.Bottom = dv.Top - (z - zH - 1) * cell;
            } else {
                r.Top = dv.Bottom + (zH - z - 1) * cell;
                r.Bottom = dv.Bottom + (zH - z) * cell;
            }
            // A data view squeezed to nothing leaves the spans where they were drawn last.
            if (IsAxis(o)) {
                if (dvWidth < 1) continue;
                // Axes span the data view's width by percent, other horizontal blocks the whole
                // view's width: with the data view from 41, 200 wide, 25 to 75 gives 91 to 141.
                r.Left = dv.Left + RoundInt(dvWidth * start);
                r.Right = dv.Left + RoundInt(dvWidth * stop);
            } else {
                const int w = viewRect_.Right - viewRect_.Left;
                r.Left = viewRect_.Left + RoundInt(w * start);
                r.Right = viewRect_.Left + RoundInt(w * stop);
            }
        } else {
            // Vertical rows with a higher ZOrder go right of the data view and lower ones go left.
            if (z > zV) {
                r.Left = dv.Right + (z - zV - 1) * cell;
                r.Right = dv.Right + (z - zV) * cell;
            } else {
                r.Left = dv.Left - (zV - z) * cell;
                r.Right = dv.Left - (zV - z - 1) * cell;
            }
            if (dvHeight < 1) continue;
            // Percent runs up from the bottom: with a height of 200, 25 to 75 gives Bottom - 150
            // to Bottom - 50. Every vertical block spans the data view's height, whether or not it
            // is an axis.
            r.Top = dv.Bottom - RoundInt(dvHeight * stop);
            r.Bottom = dv.Bottom - RoundInt(dvHeight * start);
        }
        o->SetDrawRect(r);
    }
}

TiPlotLayoutObject* TiPlotLayoutViewer::GetMouseOverBlock(int x, int y) const {
    if (!LayoutManager) return nullptr;
    for (auto* o : LayoutManager->Objects()) {
        if (dynamic_cast<TiPlotDataViewLayout*>(o)) continue;
        if (Contains(o->DrawRect(), x, y)) return o;
    }
    return nullptr;
}

// Only the lower half of the toolbar row is a target. A data-view slot is a target only within one
// cell of its edges: top and bottom for the horizontal slot, left and right for the vertical one.
// Since vertical slots are listed first, a corner near both edges goes to the vertical slot.
int TiPlotLayoutViewer::GetMouseOverBlock2(int x, int y) const {
    for (size_t i = 0; i < blocks_.size(); ++i) {
        const auto& b = blocks_[i];
        const TRect& r = b.ARect;
        if (!Contains(r, x, y)) continue;
        if (b.ToolBar && y < (r.Top + r.Bottom) / 2) continue;
        if (b.DataView) {
            const bool edge = b.Horizontal ? (y >= r.Bottom - cellWidth_ || y < r.Top + cellWidth_)
                                           : (x < r.Left + cellWidth_ || x >= r.Right - cellWidth_);
            if (!edge) continue;
        }
        return static_cast<int>(i);
    }
    return -1;
}

// Collects the blocks already in the slot's row, meaning the same orientation and the same ZOrder,
// leaving out the one being dragged, in the manager's order.
std::vector<TiPlotLayoutObject*> TiPlotLayoutViewer::RowObjects(
    const TBlockObject& slot, const TiPlotLayoutObject* except) const {
    std::vector<TiPlotLayoutObject*> row;
    if (!LayoutManager) return row;
    for (auto* o : LayoutManager->Objects()) {
        if (o == except || IsDataView(o)) continue;
        if (o->Horizontal() == slot.Horizontal && o->ZOrder() == slot.ZOrder) row.push_back(o);
    }
    return row;
}

void TiPlotLayoutViewer::iPaintToCanvas(TCanvas* canvas) {
    // Geometry is recomputed on every paint, so block rectangles follow the control's size and
    // font.
    UpdateGeometry();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(Rect(0, 0, Width(), Height()));
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(viewRect_);
    if (!LayoutManager) return;
    canvas->SetFont(font_);
    for (auto* o : LayoutManager->Objects()) {
        if (dynamic_cast<TiPlotDataView*>(o) || o == LayoutManager->DataViewVert()) continue;
        // A pixel of white around each block keeps neighbours apart.
        const TRect& full = o->DrawRect();
        const TRect r = Rect(full.Left + 1, full.Top + 1, full.Right - 1, full.Bottom - 1);
        canvas->Pen()->SetStyle(psClear);
        // The block being dragged is yellow, the others silver; hidden objects get a grey cross
        // hatch on top.
        canvas->Brush()->SetColor(o == selected_ ? clYellow : clSilver);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(r);
        if (!o->Visible()) {
            canvas->Brush()->SetColor(clGray);
            canvas->Brush()->SetStyle(bsDiagCross);
            canvas->FillRect(r);
            canvas->Brush()->SetStyle(bsSolid);
        }
        std::string name = o->Name();
        if (TranslationManager) name = TranslationManager->Translate(name);
        canvas->Font()->SetColor(clBlack);
        canvas->Brush()->SetStyle(bsClear);
        const int save = canvas->SaveDC();
        // The clip keeps a long name inside its block.
        canvas->IntersectClipRect(r);
        DrawRotatedText(canvas, name, r, o->Horizontal() ? ira000 : ira090, iahCenter, true,
                        clSilver);
        canvas->RestoreDC(save);
    }
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(2);
    canvas->Brush()->SetStyle(bsClear);
    const int half = cellWidth_ / 2;
    // The outline shows the block a drop would swap with or, failing that, where a drop into the
    // slot would go.
    if (overObject_) {
        canvas->Rectangle(overObject_->DrawRect());
    } else if (const TBlockObject* slot = DragOverSlot()) {
        TRect r = slot->ARect;
        if (slot->DataView) {
            if (slot->Horizontal) {
                // On a data-view slot the outline is a one-cell strip: top or bottom for a
                // horizontal drag, right for "above" and left for "below" when vertical.
                r = insertDirection_ == iidAbove
                        ? Rect(viewRect_.Left, r.Top, viewRect_.Right, r.Top + cellWidth_)
                        : Rect(viewRect_.Left, r.Bottom - cellWidth_, viewRect_.Right, r.Bottom);
            } else {
                r = insertDirection_ == iidAbove
                        ? Rect(r.Right - cellWidth_, r.Top, r.Right, r.Bottom)
                        : Rect(r.Left, r.Top, r.Left + cellWidth_, r.Bottom);
            }
        } else if (slot->Horizontal) {
            // Other slots shift by half a cell toward the side of the insert, so the outline
            // straddles the boundary between rows. With 18-pixel cells, "below" moves a horizontal
            // slot down 9 and "above" moves it up 8; a merge stays in place.
            const int dy = insertDirection_ == iidBelow   ? half
                           : insertDirection_ == iidAbove ? -(half - 1)
                                                          : 0;
            r.Top += dy;
            r.Bottom += dy;
        } else {
            const int dx = insertDirection_ == iidBelow   ? -half
                           : insertDirection_ == iidAbove ? half + 1
                                                          : 0;
            r.Left += dx;
            r.Right += dx;
        }
        canvas->Rectangle(r);
    }
    canvas->Pen()->SetWidth(1);
}

void TiPlotLayoutViewer::iDoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    MouseDownAt(button, shift, x, y);
}
void TiPlotLayoutViewer::iDoMouseMove(TShiftState shift, int x, int y) { MouseMoveAt(shift, x, y); }
void TiPlotLayoutViewer::iDoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    MouseUpAt(button, shift, x, y);
}

void TiPlotLayoutViewer::MouseDownAt(TMouseButton, TShiftState shift, int x, int y) {
    if (!LayoutManager) return;
    // Geometry is refreshed unless a drag slot is held, so the hit test uses current rectangles.
    if (dragOverSlot_ < 0) UpdateGeometry();
    TiPlotLayoutObject* o = GetMouseOverBlock(x, y);
    // Data views and toolbars cannot be picked up.
    if (!o || IsDataView(o) || IsToolBar(o)) return;
    selected_ = o;
    mouseDown_ = true;
    mouseDownX_ = x;
    mouseDownY_ = y;
    // A press without the left button sets the insert direction to merge.
    if (!(shift & ssLeft)) insertDirection_ = iidMerge;
    // An edge found by the last hover makes this press a resize, which records the percents it
    // starts from; any other press is a drag.
    if (resizeBlock_) {
        editMode_ = ilemSize;
        mouseDownStartPercent_ = resizeBlock_->StartPercent();
        mouseDownStopPercent_ = resizeBlock_->StopPercent();
    } else {
        editMode_ = ilemDrag;
    }
    Invalidate();
}

void TiPlotLayoutViewer::MouseMoveAt(TShiftState shift, int x, int y) {
    SetCursor(crDefault);
    if (!LayoutManager) return;
    const bool left = (shift & ssLeft) != 0;
    // While editing, moves without the left button return before repainting.
    if (editMode_ != ilemNone && !left) return;
    if (editMode_ != ilemSize) UpdateGeometry();
    overObject_ = nullptr;
    dragOverSlot_ = -1;
    TiPlotLayoutObject* over = GetMouseOverBlock(x, y);
    const int slotIndex = GetMouseOverBlock2(x, y);
    // With no edit running, hovering within 6 px of a sizable block's end arms a resize. Left and
    // right ends apply for horizontal blocks, bottom and top for vertical ones, because percent
    // runs upwards. On a block 12 px wide or less, the start edge wins.
    if (editMode_ == ilemNone) {
        if (!over) {
            resizeBlock_ = nullptr;
        } else if (IsSizable(over)) {
            const TRect& r = over->DrawRect();
            bool hit = false;
            if (over->Horizontal()) {
                if (std::abs(r.Left - x) <= 6) {
                    sizingSide_ = ilssStart;
                    hit = true;
                } else if (std::abs(r.Right - x) <= 6) {
                    sizingSide_ = ilssStop;
                    hit = true;
                }
                if (hit) SetCursor(crSizeWE);
            } else {
                if (std::abs(r.Bottom - y) <= 6) {
                    sizingSide_ = ilssStart;
                    hit = true;
                } else if (std::abs(r.Top - y) <= 6) {
                    sizingSide_ = ilssStop;
                    hit = true;
                }
                if (hit) SetCursor(crSizeNS);
            }
            resizeBlock_ = hit ? over : nullptr;
        }
    } else if (editMode_ == ilemDrag && selected_) {
        // Another block in the dragged block's own row becomes a swap target.
        if (over && !IsDataView(over) && over != selected_ &&
            over->Horizontal() == selected_->Horizontal() && over->ZOrder() == selected_->ZOrder())
            overObject_ = over;
        if (slotIndex >= 0) {
            const TBlockObject& slot = blocks_[static_cast<size_t>(slotIndex)];
            // An axis cannot be dropped into a slot of the other orientation.
            if (!(IsAxis(selected_) && slot.Horizontal != selected_->Horizontal())) {
                dragOverSlot_ = slotIndex;
                const auto row = RowObjects(slot, selected_);
                if (row.empty()) return;  // the direction stays; no repaint for this move
                const TRect& r = slot.ARect;
                const int h = r.Bottom - r.Top, w = r.Right - r.Left;
                // Blocks that may share a row split the slot into thirds. With a slot 18 high, y
                // above Top + 12 inserts below, above Top + 6 merges, and otherwise inserts above;
                // vertical slots use left, middle and right thirds. In the toolbar row only the
                // bottom third is a target.
                if (MayShareRow(selected_, row.front())) {
                    if (slot.ToolBar) {
                        if (y > r.Top + 2 * h / 3)
                            insertDirection_ = iidBelow;
                        else
                            dragOverSlot_ = -1;
                    } else if (slot.Horizontal) {
                        insertDirection_ = y > r.Top + 2 * h / 3 ? iidBelow
                                           : y > r.Top + h / 3   ? iidMerge
                                                                 : iidAbove;
                    } else {
                        insertDirection_ = x < r.Left + w / 3       ? iidBelow
                                           : x < r.Left + 2 * w / 3 ? iidMerge
                                                                    : iidAbove;
                    }
                } else if (slot.Horizontal) {
                    // Blocks that may not share a row split the slot in half, above or below.
                    insertDirection_ = y > r.Top + h / 2 ? iidBelow : iidAbove;
                } else {
                    insertDirection_ = x < r.Left + w / 2 ? iidBelow : iidAbove;
                }
            }
        }
    } else if (editMode_ == ilemSize && resizeBlock_) {
        const bool vertical = !resizeBlock_->Horizontal();
        const int length = vertical ? dataViewRect_.Bottom - dataViewRect_.Top
                                    : dataViewRect_.Right - dataViewRect_.Left;
        if (length >= 1) {
            // The step is measured from the press and applied to the percents recorded then, so
            // rounding never builds up. Upward moves count as positive for vertical blocks: 13 px
            // over 400 adds 3.75.
            const double step =
                LayoutResizeStep(vertical ? mouseDownY_ - y : x - mouseDownX_, length);
            if (sizingSide_ == ilssStart)
                resizeBlock_->SetStartPercent(mouseDownStartPercent_ + step);
            else
                resizeBlock_->SetStopPercent(mouseDownStopPercent_ + step);
        }
    }
    Invalidate();
}

void TiPlotLayoutViewer::MouseUpAt(TMouseButton, TShiftState, int, int) {
    mouseDown_ = false;
    // A drag ends in a drop, and a resize ends by raising OnChange even when nothing moved. All
    // drag state is then reset.
    if (editMode_ == ilemDrag && selected_ && LayoutManager) DoDrop();
    if (editMode_ == ilemSize && resizeBlock_) FireChange();
    editMode_ = ilemNone;
    SetCursor(crDefault);
    overObject_ = nullptr;
    dragOverSlot_ = -1;
    selected_ = nullptr;
    resizeBlock_ = nullptr;
    Invalidate();
}

void TiPlotLayoutViewer::DoDrop() {
    TiPlotLayoutManager& lm = *LayoutManager;
    TiPlotLayoutObject* sel = selected_;
    // Over another block, the two exchange their start and stop percents.
    if (overObject_) {
        const double s1 = sel->StartPercent(), e1 = sel->StopPercent();
        const double s2 = overObject_->StartPercent(), e2 = overObject_->StopPercent();
        sel->SetStartStopPercent(s2, e2);
        overObject_->SetStartStopPercent(s1, e1);
        FireChange();
        return;
    }
    const TBlockObject* slotPtr = DragOverSlot();
    if (!slotPtr) return;
    const TBlockObject slot = *slotPtr;
    const auto row = RowObjects(slot, sel);
    // A merge into a non-empty row of the other orientation turns the block first, so the branch
    // below shares it out.
    if (slot.Horizontal != sel->Horizontal() && insertDirection_ == iidMerge && !row.empty()) {
        // Merged into a row of the other orientation: turned first, then shared out as below.
        lm.RemoveZOrder(sel);
        sel->SetHorizontal(slot.Horizontal);
    }
    if (slot.Horizontal == sel->Horizontal()) {
        // An insert above or below moves the block into a new row next to the row's ZOrder and
        // gives it the full span. An insert into an empty row changes only the span.
        if (insertDirection_ != iidMerge) {
            if (!row.empty()) {
                lm.RemoveZOrder(sel);
                lm.InsertZOrder(sel, row.front()->ZOrder(), insertDirection_);
            }
            sel->SetStartStopPercent(0, 100);
            return;
        }
        std::vector<TiPlotLayoutObject*> share = row;
        share.push_back(sel);
        const int n = static_cast<int>(share.size());
        // A merge splits the row evenly, with the dragged block last: a row of two plus the block
        // gives 0 to 33.3, 33.3 to 66.7 and 66.7 to 100.
        for (int k = 0; k < n; ++k)
            share[static_cast<size_t>(k)]->SetStartStopPercent(k * 100.0 / n, (k + 1) * 100.0 / n);
        if (!row.empty()) {
            // Taking the object out may close its old row and move this one down: the row's
            // number is read afterwards.
            lm.RemoveZOrder(sel);
            lm.InsertZOrder(sel, row.front()->ZOrder(), iidMerge);
        }
        FireChange();
        return;
    }
    // An insert across orientations needs an occupied row to take its ZOrder from; into an empty
    // row nothing changes.
    if (row.empty()) return;
    lm.RemoveZOrder(sel);
    sel->SetHorizontal(!sel->Horizontal());
    lm.InsertZOrder(sel, row.front()->ZOrder(), insertDirection_);
    FireChange();
}

void TiPlotLayoutViewer::FireChange() {
    // Nothing happens when no handler is set.
    if (OnChange) OnChange(this);
}
