/*
 * Lays out, draws and edits the plot's table of text cells. Each row is stored as one string whose
 * lines, split by NextTextLine, are its cells; SetCellText rebuilds that string with CRLF joins.
 * Layout measures the title and data fonts on the canvas, sizes the columns, works out how many
 * rows fit above the bottom margin, and sets the visible window
 * itemViewStartIndex_..itemViewStopIndex_, showing the two scroll buttons when rows overflow. Draw
 * and GetRequiredWidth both run Layout first, and Draw then paints only from the rectangles,
 * widths and window that Layout stored. Row edits call DoChange; column edits do not.
 */
#include "controls/instrument/iPlotTable.h"

#include <algorithm>
#include <cmath>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"

namespace {
// NaN becomes 0 and values are clamped to ±1e6 before conversion, so the cast to int cannot
// overflow; under the default rounding mode halves go to the even neighbour, e.g. 2.5 gives 2 and
// 3.5 gives 4.
int RoundPx(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -1e6, 1e6)));
}
// Half-open test: the right and bottom edges are outside, matching how the button rectangles are
// built.
bool Inside(const TRect& r, int x, int y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}
// One cell to a line: a row holds its cells as the lines of one text.
std::vector<std::string> Cells(const std::string& row) {
    // Each NextTextLine call takes the next line from pos onward; an empty row text gives an empty
    // list, so every column of that row reads as empty.
    std::vector<std::string> cells;
    size_t pos = 0;
    while (pos < row.size()) cells.push_back(NextTextLine(row, pos));
    return cells;
}
// Joins with CRLF and adds no trailing break, e.g. {"a", "", "b"} gives "a\r\n\r\nb"; an empty
// list gives an empty row.
std::string JoinCells(const std::vector<std::string>& cells) {
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i) row += (i ? "\r\n" : "") + cells[i];
    return row;
}
}  // namespace

// The table starts vertical. Font changes call DoChange so a new font repaints. Both buttons are
// created hidden with their timers on; Layout decides when they show, and a click scrolls one row
// and repaints at once, without waiting for a change notice.
TiPlotTable::TiPlotTable(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                         TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, onChange, onInsert, onRemove, onRename) {
    SetHorizontal(false);
    dataFont_.SetColor(clWhite);
    dataFont_.SetStyle(fsBold);
    columnTitlesFont_.SetColor(0xFFFF00);
    columnTitlesFont_.SetStyle(fsBold);
    dataFont_.OnChange = [this] { DoChange(); };
    columnTitlesFont_.OnChange = [this] { DoChange(); };
    upButton_ = std::make_unique<TiPlotTableButton>(owner);
    downButton_ = std::make_unique<TiPlotTableButton>(owner);
    upButton_->SetName("PlotTableUpButton");
    downButton_->SetName("PlotTableDownButton");
    for (TiPlotTableButton* b : {upButton_.get(), downButton_.get()}) {
        b->SetTimerEnabled(true);
        b->SetVisible(false);
        b->OnInvalidate = [this](TObject*) { DoInvalidateNow(); };
    }
    upButton_->OnClick = [this](TObject*) {
        ScrollUp();
        DoInvalidateNow();
    };
    downButton_->OnClick = [this](TObject*) {
        ScrollDown();
        DoInvalidateNow();
    };
}

// The removal is announced while the table is still whole. The font callbacks are cleared before
// the fonts and buttons are torn down, so nothing calls DoChange on a table that is being
// destroyed.
TiPlotTable::~TiPlotTable() {
    AnnounceRemove();
    dataFont_.OnChange = nullptr;
    columnTitlesFont_.OnChange = nullptr;
    upButton_.reset();
    downButton_.reset();
}

const TClassInfo& TiPlotTable::StaticClassInfo() {
    using T = TiPlotTable;
    // The published property table, built once on first use; the settings-file checks look names
    // up here. Columns and rows are not among these properties.
    static const TClassInfo info =
        TClassBuilder<T>("TiPlotTable")
            .Inherit<TiPlotLayoutObject>(TiPlotLayoutObject::StaticClassInfo())
            .Float("MarginLeft", &T::MarginLeft, &T::SetMarginLeft)
            .Float("MarginTop", &T::MarginTop, &T::SetMarginTop)
            .Float("MarginRight", &T::MarginRight, &T::SetMarginRight)
            .Float("MarginBottom", &T::MarginBottom, &T::SetMarginBottom)
            .Color("GridBackGroundColor", &T::GridBackGroundColor, &T::SetGridBackGroundColor)
            .Bool("GridBackGroundTransparent", &T::GridBackGroundTransparent,
                  &T::SetGridBackGroundTransparent)
            .Color("GridLinesColor", &T::GridLinesColor, &T::SetGridLinesColor)
            .Bool("GridLinesShow", &T::GridLinesShow, &T::SetGridLinesShow)
            .Object(
                "DataFont", [](T& t) { return t.DataFont(); }, FontClassInfo())
            .Float("ColumnSpacing", &T::ColumnSpacing, &T::SetColumnSpacing)
            .Float("RowSpacing", &T::RowSpacing, &T::SetRowSpacing)
            .Int("RowsMax", &T::RowsMax, &T::SetRowsMax)
            .Bool("ColumnTitlesVisible", &T::ColumnTitlesVisible, &T::SetColumnTitlesVisible, true)
            .Object(
                "ColumnTitlesFont", [](T& t) { return t.ColumnTitlesFont(); }, FontClassInfo())
            .Build();
    return info;
}
const TClassInfo& TiPlotTable::ClassInfo() const { return StaticClassInfo(); }

// Only finite negatives are raised to 0; NaN and infinities reach SetDouble unchanged. Layout
// applies max(0.0, rowSpacing_) again, which also turns a NaN into 0.
void TiPlotTable::SetRowSpacing(double v) {
    if (std::isfinite(v) && v < 0) v = 0;
    SetDouble(v, rowSpacing_);
}

// ---- rows and columns ----

int TiPlotTable::AddColumn(const std::string& title) {
    // The new column copies the fonts' current colours; later font colour changes do not reach
    // existing columns. No DoChange is sent.
    TiPlotTableColumn c;
    c.Title = title;
    c.TitleFontColor = columnTitlesFont_.Color();
    c.DataFontColor = dataFont_.Color();
    columns_.push_back(c);
    return ColumnCount() - 1;
}

// Throws EListError outside 0..ColumnCount()-1. The returned reference is good only until columns_
// next grows or shrinks.
TiPlotTableColumn& TiPlotTable::GetColumn(int index) {
    if (index < 0 || index >= ColumnCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return columns_[static_cast<size_t>(index)];
}

void TiPlotTable::DeleteColumn(int index) {
    // Called only for its bounds check, so a bad index throws before anything is erased.
    GetColumn(index);
    columns_.erase(columns_.begin() + index);
}

void TiPlotTable::RemoveAllColumns() { columns_.clear(); }

int TiPlotTable::AddRow() {
    // A new row has empty text, so all of its cells read as empty until set.
    rows_.emplace_back();
    DoChange();
    return RowCount() - 1;
}

const std::string& TiPlotTable::RowText(int row) const {
    // Every row accessor and setter goes through this bounds check, which throws EListError.
    if (row < 0 || row >= RowCount())
        throw EListError("List index out of bounds (" + std::to_string(row) + ")");
    return rows_[static_cast<size_t>(row)];
}

void TiPlotTable::DeleteRow(int index) {
    RowText(index);
    // The scroll window is not adjusted here; the next Layout clamps the start index back into
    // range.
    rows_.erase(rows_.begin() + index);
    DoChange();
}

void TiPlotTable::RemoveAllRows() {
    rows_.clear();
    DoChange();
}

// A bad row throws; a negative column or one past the row's last cell returns an empty string.
std::string TiPlotTable::GetCellText(int column, int row) const {
    const std::vector<std::string> cells = Cells(RowText(row));
    return column >= 0 && column < static_cast<int>(cells.size())
               ? cells[static_cast<size_t>(column)]
               : std::string();
}

// The column is checked first, then the row through RowText. Missing cells are padded with empty
// ones and breaks in the text become blanks, e.g. on row "a", column 2 set to "x\ny" gives cells
// {"a", "", "x y"} and row text "a\r\n\r\nx y".
void TiPlotTable::SetCellText(int column, int row, const std::string& text) {
    if (column < 0) throw EListError("List index out of bounds (" + std::to_string(column) + ")");
    std::vector<std::string> cells = Cells(RowText(row));
    if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<size_t>(column) + 1);
    std::string cell = text;
    std::replace(cell.begin(), cell.end(), '\r', ' ');
    std::replace(cell.begin(), cell.end(), '\n', ' ');
    cells[static_cast<size_t>(column)] = cell;
    rows_[static_cast<size_t>(row)] = JoinCells(cells);
    DoChange();
}

void TiPlotTable::SetRowText(int row, const std::string& text) {
    RowText(row);
    // Stored as given, so the text's own line breaks decide where each cell starts.
    rows_[static_cast<size_t>(row)] = text;
    DoChange();
}

void TiPlotTable::ScrollUp() {
    // Only the start index moves and nothing repaints here; Layout recomputes the stop index and
    // may pull the start back so the window stays full.
    if (itemViewStartIndex_ > 0) --itemViewStartIndex_;
}
void TiPlotTable::ScrollDown() {
    if (itemViewStartIndex_ < RowCount() - 1) ++itemViewStartIndex_;
}

// ---- layout ----

void TiPlotTable::Layout(TCanvas* canvas) {
    // With no rows or no columns nothing is drawn, so sizes and rectangles are zeroed and the
    // buttons hidden; the scroll indices keep their last values.
    if (rows_.empty() || columns_.empty()) {
        requiredWidth_ = requiredHeight_ = 0;
        upButton_->SetVisible(false);
        downButton_->SetVisible(false);
        gridRect_ = titleRect_ = {};
        return;
    }
    const TRect& r = DrawRect();
    // Margins are measured in units of the title font's "0": its width for left and right, its
    // height for top and bottom, e.g. marginTop 1.0 with a 16-pixel-high "0" gives 16 pixels.
    canvas->Font()->Assign(columnTitlesFont_);
    const int w0t = canvas->TextWidth("0"), h0t = canvas->TextHeight("0");
    const int top = RoundPx(h0t * marginTop_), bottom = RoundPx(h0t * marginBottom_);
    const int left = RoundPx(w0t * marginLeft_), right = RoundPx(w0t * marginRight_);
    gridRect_ = Rect(r.Left + left, r.Top + top, r.Right - right, r.Bottom - bottom);
    // The title band is one "0" of the title font high, or zero high when titles are hidden, so
    // the rows then start at the grid top.
    titleRect_ = Rect(gridRect_.Left, gridRect_.Top, gridRect_.Right,
                      gridRect_.Top + (columnTitlesVisible_ ? h0t : 0));
    const int titleSpacing = RoundPx(w0t * columnSpacing_);
    std::vector<int> titleWidths;
    for (const auto& c : columns_) titleWidths.push_back(canvas->TextWidth(c.Title));

    canvas->Font()->Assign(dataFont_);
    const int w0d = canvas->TextWidth("0"), h0d = canvas->TextHeight("0");
    // A spacing of 0 or less still leaves every row one pixel high.
    rowHeight_ = std::max(1, h0d + RoundPx(h0d * std::max(0.0, rowSpacing_)));
    // RowsMax caps the rows counted for the required height; 0 or a negative value means no cap.
    int n = RowCount();
    if (rowsMax_ > 0 && rowsMax_ < n) n = rowsMax_;
    requiredHeight_ = top + bottom + titleRect_.Height() + n * rowHeight_;
    // The grid's bottom and right edges follow the content rather than the draw rectangle; the
    // bottom is cut back below if it passes the bottom margin.
    gridRect_.Bottom = titleRect_.Bottom + n * rowHeight_;

    requiredWidth_ = left + right;
    const int dataSpacing = RoundPx(w0d * columnSpacing_);
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : rows_) cells.push_back(Cells(row));
    int sum = 0;
    for (size_t i = 0; i < columns_.size(); ++i) {
        TiPlotTableColumn& c = columns_[i];
        if (!c.Visible) continue;
        // An auto-sized column takes the widest of its title plus title spacing plus one title
        // "0", and each cell plus data spacing plus one data "0". E.g. title 40, spacing 2×8, "0"
        // 8 gives 64; a 50-pixel cell with spacing 2×7 and "0" 7 gives 71, so WidthPixels is 71
        // and Width becomes 71 / 7 = 10.
        if (c.AutoSize) {
            int w = titleWidths[i] + titleSpacing + w0t;
            for (const auto& rowCells : cells) {
                const std::string& text = i < rowCells.size() ? rowCells[i] : std::string();
                w = std::max(w, canvas->TextWidth(text) + dataSpacing + w0d);
            }
            c.WidthPixels = std::max(0, w);
            if (w0d > 0) c.Width = c.WidthPixels / w0d;
        } else {
            // A fixed column is Width data-font "0"s wide, e.g. 10 × 7 = 70 pixels. Hidden columns
            // keep their old WidthPixels and add nothing to the sum.
            c.WidthPixels = std::max(0, RoundPx(c.Width * w0d));
        }
        sum += c.WidthPixels;
    }
    requiredWidth_ += sum;
    gridRect_.Right = gridRect_.Left + sum;

    int m = n;
    const int floor = r.Bottom - bottom;
    // When the rows would pass the bottom margin, only whole rows that fit are kept, e.g. floor
    // 200, title bottom 40 and row height 21 give (200 − 40) / 21 = 7 rows.
    if (floor < gridRect_.Bottom) {
        m = std::max(0, (floor - titleRect_.Bottom) / rowHeight_);
        gridRect_.Bottom = titleRect_.Bottom + m * rowHeight_;
    }
    const int count = RowCount();
    int& start = itemViewStartIndex_;
    int& stop = itemViewStopIndex_;
    // Rows are non-empty here, so count − 1 is at least 0 and the clamp is well defined.
    start = std::clamp(start, 0, count - 1);
    // Buttons appear when fewer rows fit (after the RowsMax cap) than the table holds, but only if
    // the table is enabled. Each is a 17-pixel square placed 5 pixels right of the grid and
    // centred on the first or last visible row, and 22 pixels are then added to the required
    // width.
    if (m < count) {
        upButton_->SetVisible(Enabled());
        downButton_->SetVisible(Enabled());
        if (Enabled()) {
            const int first = titleRect_.Bottom + rowHeight_ / 2;
            const int last = titleRect_.Bottom + m * rowHeight_ - rowHeight_ / 2;
            upButton_->SetDrawRect(
                Rect(gridRect_.Right + 5, first - 8, gridRect_.Right + 22, first + 9));
            downButton_->SetDrawRect(
                Rect(gridRect_.Right + 5, last - 8, gridRect_.Right + 22, last + 9));
            requiredWidth_ += 22;
        }
        // The window is filled from the start; if it runs past the last row it is shifted back,
        // e.g. 10 rows, 4 fitting and start 8 give stop 11, so stop becomes 9 and start 6. If
        // fewer than m rows exist, start drops to 0.
        stop = start + m - 1;
        if (stop > count - 1) {
            stop = count - 1;
            start = count - m;
        }
        if (start < 0) {
            start = 0;
            stop = m - 1;
        }
    } else {
        // Here all rows fit (m equals the row count), so the window covers every row and stop is
        // count − 1.
        upButton_->SetVisible(false);
        downButton_->SetVisible(false);
        start = 0;
        stop = m - 1;
    }
    // A button is greyed at the end it points to: up when the first row is showing, down when the
    // last is.
    upButton_->SetEnabled(start != 0);
    downButton_->SetEnabled(stop != count - 1);
    // Kept for Draw, which scales alignment margins by these widths without measuring the fonts
    // again.
    w0Title_ = w0t;
    w0Data_ = w0d;
}

// Runs the full layout. When the table is placed horizontally, the extent asked for is its height.
int TiPlotTable::GetRequiredWidth(TCanvas* canvas) {
    Layout(canvas);
    return IsHorz() ? requiredHeight_ : requiredWidth_;
}

// ---- drawing ----

void TiPlotTable::DrawCell(TCanvas* canvas, const std::string& text, const TRect& cell,
                           TiAlignmentHorizontal alignment, double margin, int w0, TColor color,
                           TColor back) {
    // The margin is a count of "0" widths that pushes left-aligned text in from the left edge and
    // right-aligned text in from the right, e.g. 1.0 × 7 = 7 pixels; centred text ignores it.
    canvas->Font()->SetColor(color);
    TRect t = cell;
    TextFormatFlags flags = itfVCenter | itfSingleLine | itfNoClip;
    const int m = RoundPx(margin * w0);
    if (alignment == iahLeft) {
        t.Left += m;
        flags |= itfLeft;
    } else if (alignment == iahRight) {
        t.Right -= m;
        flags |= itfRight;
    } else {
        flags |= itfHCenter;
    }
    DrawTextWithFlags(canvas, text, t, flags, Enabled(), back);
}

// The button paints its own face, then a filled triangle 8 pixels wide and 4 high is drawn at its
// centre, pointing up or down, black when enabled and grey when not.
void TiPlotTable::DrawButton(TCanvas* canvas, TiPlotTableButton* b, bool up, TColor back) {
    if (!b->Visible()) return;
    b->Draw(canvas, back);
    const TRect r = b->DrawRect();
    const TColor color = b->Enabled() ? clBlack : 0x808080;
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(color);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    if (up)
        canvas->Polygon({{cx - 4, cy + 2}, {cx + 4, cy + 2}, {cx, cy - 2}});
    else
        canvas->Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
}

// A hidden or empty table also hides its buttons, so the mouse hit test cannot find them.
void TiPlotTable::Draw(TCanvas* canvas, TColor back) {
    if (!Visible() || rows_.empty() || columns_.empty()) {
        upButton_->SetVisible(false);
        downButton_->SetVisible(false);
        return;
    }
    // Layout must run first: every rectangle, column width and the visible row window used below
    // come from it.
    Layout(canvas);
    const TRect& g = gridRect_;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetStyle(psSolid);
    if (!gridBackGroundTransparent_) {
        canvas->Brush()->SetColor(gridBackGroundColor_);
        // The fill reaches one pixel past the right and bottom edges so that it also covers where
        // the closing grid lines are drawn.
        canvas->FillRect(Rect(g.Left, g.Top, g.Right + 1, g.Bottom + 1));
    }
    if (gridLinesShow_) {
        TPen* pen = canvas->Pen();
        pen->SetWidth(1);
        pen->SetColor(gridLinesColor_);
        // A vertical line at the left of each visible column, then one closing line at the right
        // edge of the last.
        int x = g.Left;
        for (const auto& c : columns_) {
            if (!c.Visible) continue;
            canvas->Polyline({{x, g.Top}, {x, g.Bottom + 1}});
            x += c.WidthPixels;
        }
        canvas->Polyline({{x, g.Top}, {x, g.Bottom + 1}});
        auto across = [&](int y) { canvas->Polyline({{g.Left, y}, {g.Right + 1, y}}); };
        across(g.Top);
        across(titleRect_.Bottom);
        // One horizontal line below each visible row, on top of the lines at the grid top and
        // under the title band.
        for (int i = itemViewStartIndex_; i <= itemViewStopIndex_; ++i)
            across(titleRect_.Bottom + (i - itemViewStartIndex_ + 1) * rowHeight_);
    }
    // With a clear brush the text does not paint over the grid background.
    canvas->Brush()->SetStyle(bsClear);
    if (columnTitlesVisible_) {
        canvas->Font()->Assign(columnTitlesFont_);
        int x = g.Left;
        for (const auto& c : columns_) {
            if (!c.Visible) continue;
            const TRect cell = Rect(x, titleRect_.Top, x + c.WidthPixels, titleRect_.Bottom);
            DrawCell(canvas, c.Title, cell, c.TitleAlignment, c.TitleAlignmentMargin, w0Title_,
                     c.TitleFontColor, back);
            x += c.WidthPixels;
        }
    }
    canvas->Font()->Assign(dataFont_);
    for (int i = itemViewStartIndex_; i <= itemViewStopIndex_ && i < RowCount(); ++i) {
        const std::vector<std::string> cells = Cells(rows_[static_cast<size_t>(i)]);
        // Row i sits (i − start) row heights below the title band, so the first visible row starts
        // right under the titles.
        const int y = titleRect_.Bottom + (i - itemViewStartIndex_) * rowHeight_;
        int x = g.Left;
        for (size_t k = 0; k < columns_.size(); ++k) {
            const TiPlotTableColumn& c = columns_[k];
            if (!c.Visible) continue;
            const TRect cell = Rect(x, y, x + c.WidthPixels, y + rowHeight_);
            DrawCell(canvas, k < cells.size() ? cells[k] : std::string(), cell, c.DataAlignment,
                     c.DataAlignmentMargin, w0Data_, c.DataFontColor, back);
            x += c.WidthPixels;
        }
    }
    // Buttons are drawn after the cells, so they sit on top.
    DrawButton(canvas, upButton_.get(), true, back);
    DrawButton(canvas, downButton_.get(), false, back);
    // The focus frame wraps the whole draw rectangle, inset 2 pixels top and bottom when the table
    // is horizontal.
    if (UserSelected()) {
        TRect r = DrawRect();
        if (IsHorz()) {
            r.Top += 2;
            r.Bottom -= 2;
        }
        DrawFocusRectangle(canvas, r);
    }
}

// ---- mouse ----

void TiPlotTable::NotificationSetFocus(TiPlotObject* sender) {
    // Another object becoming selected clears this table's selection; notices from itself or a
    // null sender change nothing.
    if (sender != this && sender && sender->UserSelected()) SetUserSelected(false);
}

TiPlotObject* TiPlotTable::GetMouseObject(int x, int y) {
    // Visible buttons are tested before the base hit test, so a press over a button goes to the
    // button, which becomes the mouse-over object.
    for (TiPlotTableButton* b : {upButton_.get(), downButton_.get()})
        if (b->Visible() && Inside(b->DrawRect(), x, y)) {
            SetMouseOverObject(b);
            return b;
        }
    return TiPlotLayoutObject::GetMouseObject(x, y);
}

void TiPlotTable::DoMouseUp(const TiPlotMouseData& data) {
    // A click is reported only when the press began on the table and the release is still inside
    // its draw rectangle.
    if (MouseDown() && Inside(DrawRect(), data.X, data.Y) && Owner()) Owner()->DoObjectClick(this);
}

void TiPlotTable::AddMenuItems(TPopupMenu* popupMenu) {
    // The base object's menu items come first, then the edit item.
    TiPlotObject::AddMenuItems(popupMenu);
    AddEditMenuItem(popupMenu);
}

// ---- the plot's side ----

TiPlotTable* TiPlotComponent::GetTable(int index) const {
    // The cast gives null when the manager's item at that index is not a table.
    return dynamic_cast<TiPlotTable*>(master_->TableManager().Items(index));
}

int TiPlotComponent::GetTableIndexByName(const std::string& name) const {
    return master_->TableManager().IndexOfName(name);
}
// Null when no table has the name.
TiPlotTable* TiPlotComponent::GetTableByName(const std::string& name) const {
    const int i = GetTableIndexByName(name);
    return i < 0 ? nullptr : GetTable(i);
}
