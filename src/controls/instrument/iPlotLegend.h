#pragma once
// The legend: one row per channel beside the data view. Here it carries its published look,
// which window descriptions set and the plot keeps; it takes no room and draws nothing yet.

#include <string>

#include "controls/instrument/iPlotObjects.h"

enum TiPlotLegendChannelNameColorStyle {
    iplcncsFont,
    iplcncsChannelColor,
    iplcncsXAxisFontColor,
    iplcncsYAxisFontColor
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

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};
