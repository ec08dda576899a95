#pragma once
// The table: a grid of text cells beside the data view, with a title row, optional grid lines
// and two scroll buttons when its rows do not fit. Each row is one text whose lines are its
// cells, column by column.

#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iPlotObjects.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/TypInfo.h"

struct TiPlotTableColumn {
    int WidthPixels = 0;
    std::string Title;
    double Width = 10;  // in widths of "0" of the data font
    bool Visible = true;
    TiAlignmentHorizontal TitleAlignment = iahCenter;
    double TitleAlignmentMargin = 1.0;
    TColor TitleFontColor = 0;
    TiAlignmentHorizontal DataAlignment = iahCenter;
    double DataAlignmentMargin = 1.0;
    TColor DataFontColor = 0;
    bool AutoSize = true;
};

// One of the table's two scroll buttons: it shows where the table placed it and scrolls the
// table when pressed over it.
struct TiPlotTableButton {
    TRect DrawRect{};
    bool Visible = false, Enabled = true, Down = false;
};

class TiPlotTable : public TiPlotLayoutObject {
  public:
    TiPlotTable(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotTable() override;

    double MarginLeft() const { return marginLeft_; }
    void SetMarginLeft(double v) { SetDouble(v, marginLeft_); }
    double MarginRight() const { return marginRight_; }
    void SetMarginRight(double v) { SetDouble(v, marginRight_); }
    double MarginTop() const { return marginTop_; }
    void SetMarginTop(double v) { SetDouble(v, marginTop_); }
    double MarginBottom() const { return marginBottom_; }
    void SetMarginBottom(double v) { SetDouble(v, marginBottom_); }
    TColor GridBackGroundColor() const { return gridBackGroundColor_; }
    void SetGridBackGroundColor(TColor v) { SetColor(v, gridBackGroundColor_); }
    bool GridBackGroundTransparent() const { return gridBackGroundTransparent_; }
    void SetGridBackGroundTransparent(bool v) { SetBool(v, gridBackGroundTransparent_); }
    TColor GridLinesColor() const { return gridLinesColor_; }
    void SetGridLinesColor(TColor v) { SetColor(v, gridLinesColor_); }
    bool GridLinesShow() const { return gridLinesShow_; }
    void SetGridLinesShow(bool v) { SetBool(v, gridLinesShow_); }
    TFont* DataFont() { return &dataFont_; }
    double ColumnSpacing() const { return columnSpacing_; }
    void SetColumnSpacing(double v) { SetDouble(v, columnSpacing_); }
    // Below 0 counts as 0: a row is never lower than its text.
    double RowSpacing() const { return rowSpacing_; }
    void SetRowSpacing(double v);
    int RowsMax() const { return rowsMax_; }
    void SetRowsMax(int v) { SetInt(v, rowsMax_); }
    bool ColumnTitlesVisible() const { return columnTitlesVisible_; }
    void SetColumnTitlesVisible(bool v) { SetBool(v, columnTitlesVisible_); }
    TFont* ColumnTitlesFont() { return &columnTitlesFont_; }

    int RowCount() const { return static_cast<int>(rows_.size()); }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int RowDisplayStartIndex() const { return itemViewStartIndex_; }
    void SetRowDisplayStartIndex(int v) { itemViewStartIndex_ = v; }
    int RowDisplayStopIndex() const { return itemViewStopIndex_; }

    // Columns change no paint by themselves; rows do.
    int AddColumn(const std::string& title);
    void DeleteColumn(int index);
    void RemoveAllColumns();
    TiPlotTableColumn& GetColumn(int index);
    int AddRow();
    void DeleteRow(int index);
    void RemoveAllRows();
    // Empty for a cell the row's text does not reach. Raises for a row outside the table.
    std::string GetCellText(int column, int row) const;
    // Line breaks inside a cell become blanks: they would start the next cell.
    void SetCellText(int column, int row, const std::string& text);
    // The whole row: its lines are the cells.
    void SetRowText(int row, const std::string& text);

    void ScrollUp();
    void ScrollDown();
    const TiPlotTableButton& UpButton() const { return upButton_; }
    const TiPlotTableButton& DownButton() const { return downButton_; }
    const TRect& GridRect() const { return gridRect_; }
    const TRect& TitleRect() const { return titleRect_; }
    int RowHeight() const { return rowHeight_; }

    int GetRequiredWidth(TCanvas* canvas) override;
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
    void NotificationSetFocus(TiPlotObject* sender) override;
    void DoMouseLeft(const TiPlotMouseData& data) override;
    void DoMouseUp(const TiPlotMouseData& data) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    void Layout(TCanvas* canvas);
    void DrawButton(TCanvas* canvas, const TiPlotTableButton& button, bool up);
    void DrawCell(TCanvas* canvas, const std::string& text, const TRect& cell,
                  TiAlignmentHorizontal alignment, double margin, int w0, TColor color,
                  TColor back);
    const std::string& RowText(int row) const;

    TiPlotTableButton upButton_, downButton_;
    int requiredWidth_ = 0, requiredHeight_ = 0;
    std::vector<TiPlotTableColumn> columns_;
    std::vector<std::string> rows_;
    int itemViewStartIndex_ = 0, itemViewStopIndex_ = -1;
    int rowHeight_ = 1;
    double marginLeft_ = 1.0, marginRight_ = 1.0, marginBottom_ = 1.0, marginTop_ = 1.0;
    bool gridBackGroundTransparent_ = false;
    TColor gridBackGroundColor_ = 0x808080;
    bool gridLinesShow_ = true;
    TColor gridLinesColor_ = clWhite;
    double columnSpacing_ = 2.0, rowSpacing_ = 0.5;
    int rowsMax_ = 0;
    TFont dataFont_;
    TRect gridRect_{}, titleRect_{};
    bool columnTitlesVisible_ = true;
    TFont columnTitlesFont_;
    int w0Title_ = 0, w0Data_ = 0;
};
