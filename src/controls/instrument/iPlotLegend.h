#pragma once
// The legend: one row per channel beside the data view, each row a set of optional columns
// (line and marker samples, title, axis titles, latest values, running statistics). Rows that
// do not fit wrap into further columns of rows; when those do not fit either, two scroll
// buttons page through the channels. It sizes itself from its content on every layout.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iPlotButton.h"
#include "controls/instrument/iPlotObjects.h"

class TiPlotChannelCustom;
class TiPlotLegend;

enum TiPlotLegendChannelNameColorStyle {
    iplcncsFont,
    iplcncsChannelColor,
    iplcncsXAxisFontColor,
    iplcncsYAxisFontColor
};

// One listed channel, placed by the last layout.
struct TiPlotLegendItem {
    TiPlotChannelCustom* Channel = nullptr;
    int MaxHeight = 0;        // the row's height
    int ALeft = 0, ATop = 0;  // client pixels of the row's origin
    int ARow = 0, ACol = 0;   // 1-based row within its wrap column, and wrap column
};

// The scroll buttons; they draw a face and leave the arrow to the legend.
class TiPlotLegendButton : public TiPlotButton {
  public:
    using TiPlotButton::TiPlotButton;
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
};

class TiPlotLegend : public TiPlotLayoutObject {
  public:
    TiPlotLegend(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                 TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotLegend() override;

    double MarginLeft = 1, MarginRight = 1, MarginTop = 1, MarginBottom = 1;
    TColor BackGroundColor = 0x808080;
    bool BackGroundTransparent = true;
    TColor SelectedItemBackGroundColor = 0x00FFFF;
    TFont SelectedItemFont, Font, ColumnTitlesFont;
    bool ShowColumnLine = true, ShowColumnMarker = false, ShowColumnXAxisTitle = false,
         ShowColumnYAxisTitle = false, ShowColumnXValue = false, ShowColumnYValue = false,
         ShowColumnYMax = false, ShowColumnYMin = false, ShowColumnYMean = false;
    std::string CaptionColumnTitle = "Title", CaptionColumnXAxisTitle = "X-Axis",
                CaptionColumnYAxisTitle = "Y-Axis", CaptionColumnXValue = "X",
                CaptionColumnYValue = "Y", CaptionColumnYMax = "Y-Max", CaptionColumnYMin = "Y-Min",
                CaptionColumnYMean = "Y-Mean";
    double ColumnSpacing = 0.5;
    int WrapColDesiredCount = 1;
    bool WrapColAutoCountEnabled = false;
    int WrapColAutoCountMax = 100;
    double WrapColSpacingMin = 2;
    bool WrapColSpacingAuto = true;
    int WrapRowDesiredCount = 5;
    bool WrapRowAutoCountEnabled = true;
    int WrapRowAutoCountMax = 100;
    // RowSpacing is the same value.
    double WrapRowSpacingMin = 0.25;
    bool WrapRowSpacingAuto = false;
    bool ColumnTitlesVisible = false;
    double ChannelNameMaxWidth = 0;
    TiPlotLegendChannelNameColorStyle ChannelNameColorStyle = iplcncsFont;
    int LineColumnWidth = 13, LineColumnHeight = 3;

    // ---- rows shown ----
    int ViewStartIndex() const { return viewStartIndex_; }
    void SetViewStartIndex(int v) { viewStartIndex_ = v; }
    int ViewStopIndex() const { return viewStopIndex_; }
    void ScrollUp();
    void ScrollDown();
    TiPlotLegendButton* UpButton() const { return upButton_.get(); }
    TiPlotLegendButton* DownButton() const { return downButton_.get(); }
    // Set by the plot before each paint: a cursor reading every channel wants its values here.
    bool CursorAllChannels() const { return cursorAllChannels_; }
    void SetCursorAllChannels(bool v) { cursorAllChannels_ = v; }

    // ---- what the last layout found ----
    const std::vector<TiPlotLegendItem>& Items() const { return items_; }
    int RequiredWidth() const { return requiredWidth_; }
    int RequiredHeight() const { return requiredHeight_; }
    int ItemWidth() const { return itemWidth_; }
    int MaxItemHeight() const { return maxItemHeight_; }
    int ActualWrapColCount() const { return actualWrapColCount_; }
    // Rows per wrap column actually used.
    int ActualRowCount() const { return rows_; }
    const std::vector<int>& ColumnList() const { return columnList_; }
    const TRect& ItemsRect() const { return itemsRect_; }

    // The texts of a row's cells.
    std::string ChannelTitleText(TiPlotChannelCustom* channel) const;
    std::string XAxisTitleText(TiPlotChannelCustom* channel) const;
    std::string YAxisTitleText(TiPlotChannelCustom* channel) const;
    std::string XValueText(TiPlotChannelCustom* channel) const;
    std::string YValueText(TiPlotChannelCustom* channel) const;
    std::string YMaxText(TiPlotChannelCustom* channel) const;
    std::string YMinText(TiPlotChannelCustom* channel) const;
    std::string YMeanText(TiPlotChannelCustom* channel) const;

    // Runs the layout on canvas.
    void Layout(TCanvas* canvas);
    int GetRequiredWidth(TCanvas* canvas) override;
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
    // A scroll button or a listed channel under the point, else the legend itself.
    TiPlotObject* GetMouseObject(int x, int y) override;
    void DoMouseUp(const TiPlotMouseData& d) override;
    void AddMenuItems(TPopupMenu* popupMenu) override;
    void NotificationRemove(TiPlotObject* sender) override;
    void NotificationSetFocus(TiPlotObject* sender) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    // One column of a row: whether shown, its width and start, its caption and cell text, and
    // how the title row and the cells align it.
    enum ColumnKind { ckSample, ckTitle, ckText, ckValue };
    struct Column {
        ColumnKind kind;
        bool shown;
        int* width;
        int* start;
        const std::string* caption;
        std::string (TiPlotLegend::*text)(TiPlotChannelCustom*) const;
        uint16_t titleAlign, cellAlign;
    };
    std::array<Column, 10> ColumnTable();
    std::string XValueCellText(TiPlotChannelCustom* channel) const;
    std::string YValueCellText(TiPlotChannelCustom* channel) const;
    void MeasureColumns(TCanvas* canvas, int w0);
    void PlaceItems();
    void DrawItem(TCanvas* canvas, const TiPlotLegendItem& item);
    void DrawLineSample(TCanvas* canvas, TiPlotChannelCustom* channel, int x, int y) const;
    void DrawColumnTitles(TCanvas* canvas);
    void DrawScrollButton(TCanvas* canvas, TiPlotLegendButton* button, bool up) const;

    std::unique_ptr<TiPlotLegendButton> upButton_, downButton_;
    int requiredWidth_ = 0, requiredHeight_ = 0;
    TRect innerRect_{};
    std::vector<TiPlotLegendItem> items_;
    std::vector<int> columnList_;
    int itemWidth_ = 0;
    int actualWrapColCount_ = 1, actualWrapRowCount_ = 1, rows_ = 1;
    int columnSpacingPixels_ = 0, rowSpacingPixels_ = 0, wrapSpacingPixels_ = 0;
    int startLine_ = 0, startMarker_ = 0, startChannel_ = 0, startXName_ = 0, startYName_ = 0,
        startXValue_ = 0, startYValue_ = 0, startYMax_ = 0, startYMin_ = 0, startYMean_ = 0;
    int widthLine_ = 0, widthMarker_ = 0, widthChannel_ = 0, widthXName_ = 0, widthYName_ = 0,
        widthXValue_ = 0, widthYValue_ = 0, widthYMax_ = 0, widthYMin_ = 0, widthYMean_ = 0;
    int viewStartIndex_ = 0, viewStopIndex_ = 0;
    int itemHeight_ = 0, maxItemHeight_ = 0;
    int columnTitlesHeightPixels_ = 0, columnTitlesMarginPixels_ = 0;
    TRect columnTitlesRect_{}, itemsRect_{};
    bool cursorAllChannels_ = false, showXValue2_ = false, showYValue2_ = false;
};
