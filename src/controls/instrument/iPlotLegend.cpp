#include "controls/instrument/iPlotLegend.h"

#include "platform/ui/Controls.h"

namespace {
const TEnumNames& ChannelNameColorStyleNames() {
    static const TEnumNames names{{"iplcncsFont", iplcncsFont},
                                  {"iplcncsChannelColor", iplcncsChannelColor},
                                  {"iplcncsXAxisFontColor", iplcncsXAxisFontColor},
                                  {"iplcncsYAxisFontColor", iplcncsYAxisFontColor}};
    return names;
}
}  // namespace

TiPlotLegend::TiPlotLegend(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                           TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, onChange, onInsert, onRemove, onRename) {
    SetHorizontal(false);
    SelectedItemFont.SetColor(clBlack);
    Font.SetColor(clWhite);
    ColumnTitlesFont.SetColor(0xFFFF00);
    ColumnTitlesFont.SetStyle(fsBold);
    for (TFont* f : {&SelectedItemFont, &Font, &ColumnTitlesFont})
        f->OnChange = [this] { DoChange(); };
}

TiPlotLegend::~TiPlotLegend() {
    AnnounceRemove();
    for (TFont* f : {&SelectedItemFont, &Font, &ColumnTitlesFont}) f->OnChange = nullptr;
}

const TClassInfo& TiPlotLegend::StaticClassInfo() {
    using L = TiPlotLegend;
    auto at_least_one = [](int L::*field) {
        return [field](L& l, int64_t v) {
            const int value = v < 1 ? 1 : static_cast<int>(v);
            if (l.*field == value) return;
            l.*field = value;
            l.DoChange();
        };
    };
    static const TClassInfo info =
        TClassBuilder<L>("TiPlotLegend")
            .Inherit<TiPlotLayoutObject>(TiPlotLayoutObject::StaticClassInfo())
            .Float("MarginLeft", PlotFieldGet(&L::MarginLeft), PlotFieldSet(&L::MarginLeft))
            .Float("MarginTop", PlotFieldGet(&L::MarginTop), PlotFieldSet(&L::MarginTop))
            .Float("MarginRight", PlotFieldGet(&L::MarginRight), PlotFieldSet(&L::MarginRight))
            .Float("MarginBottom", PlotFieldGet(&L::MarginBottom), PlotFieldSet(&L::MarginBottom))
            .Color("BackGroundColor", PlotFieldGet(&L::BackGroundColor),
                   PlotFieldSet(&L::BackGroundColor))
            .Bool("BackGroundTransparent", PlotFieldGet(&L::BackGroundTransparent),
                  PlotFieldSet(&L::BackGroundTransparent))
            .Color("SelectedItemBackGroundColor", PlotFieldGet(&L::SelectedItemBackGroundColor),
                   PlotFieldSet(&L::SelectedItemBackGroundColor))
            .Object(
                "SelectedItemFont", [](L& l) { return &l.SelectedItemFont; }, FontClassInfo())
            .Object(
                "Font", [](L& l) { return &l.Font; }, FontClassInfo())
            .Bool("ShowColumnLine", PlotFieldGet(&L::ShowColumnLine),
                  PlotFieldSet(&L::ShowColumnLine))
            .Bool("ShowColumnMarker", PlotFieldGet(&L::ShowColumnMarker),
                  PlotFieldSet(&L::ShowColumnMarker))
            .Bool("ShowColumnXAxisTitle", PlotFieldGet(&L::ShowColumnXAxisTitle),
                  PlotFieldSet(&L::ShowColumnXAxisTitle))
            .Bool("ShowColumnYAxisTitle", PlotFieldGet(&L::ShowColumnYAxisTitle),
                  PlotFieldSet(&L::ShowColumnYAxisTitle))
            .Bool("ShowColumnXValue", PlotFieldGet(&L::ShowColumnXValue),
                  PlotFieldSet(&L::ShowColumnXValue))
            .Bool("ShowColumnYValue", PlotFieldGet(&L::ShowColumnYValue),
                  PlotFieldSet(&L::ShowColumnYValue))
            .Bool("ShowColumnYMax", PlotFieldGet(&L::ShowColumnYMax),
                  PlotFieldSet(&L::ShowColumnYMax))
            .Bool("ShowColumnYMin", PlotFieldGet(&L::ShowColumnYMin),
                  PlotFieldSet(&L::ShowColumnYMin))
            .Bool("ShowColumnYMean", PlotFieldGet(&L::ShowColumnYMean),
                  PlotFieldSet(&L::ShowColumnYMean))
            .Str("CaptionColumnTitle", PlotFieldGet(&L::CaptionColumnTitle),
                 PlotFieldSet(&L::CaptionColumnTitle))
            .Str("CaptionColumnXAxisTitle", PlotFieldGet(&L::CaptionColumnXAxisTitle),
                 PlotFieldSet(&L::CaptionColumnXAxisTitle))
            .Str("CaptionColumnYAxisTitle", PlotFieldGet(&L::CaptionColumnYAxisTitle),
                 PlotFieldSet(&L::CaptionColumnYAxisTitle))
            .Str("CaptionColumnXValue", PlotFieldGet(&L::CaptionColumnXValue),
                 PlotFieldSet(&L::CaptionColumnXValue))
            .Str("CaptionColumnYValue", PlotFieldGet(&L::CaptionColumnYValue),
                 PlotFieldSet(&L::CaptionColumnYValue))
            .Str("CaptionColumnYMax", PlotFieldGet(&L::CaptionColumnYMax),
                 PlotFieldSet(&L::CaptionColumnYMax))
            .Str("CaptionColumnYMin", PlotFieldGet(&L::CaptionColumnYMin),
                 PlotFieldSet(&L::CaptionColumnYMin))
            .Str("CaptionColumnYMean", PlotFieldGet(&L::CaptionColumnYMean),
                 PlotFieldSet(&L::CaptionColumnYMean))
            .Float("ColumnSpacing", PlotFieldGet(&L::ColumnSpacing),
                   PlotFieldSet(&L::ColumnSpacing))
            .Float("RowSpacing", PlotFieldGet(&L::WrapRowSpacingMin),
                   PlotFieldSet(&L::WrapRowSpacingMin))
            .Int("WrapColDesiredCount", PlotFieldGet(&L::WrapColDesiredCount),
                 at_least_one(&L::WrapColDesiredCount))
            .Bool("WrapColAutoCountEnabled", PlotFieldGet(&L::WrapColAutoCountEnabled),
                  PlotFieldSet(&L::WrapColAutoCountEnabled))
            .Int("WrapColAutoCountMax", PlotFieldGet(&L::WrapColAutoCountMax),
                 PlotFieldSet(&L::WrapColAutoCountMax))
            .Float("WrapColSpacingMin", PlotFieldGet(&L::WrapColSpacingMin),
                   PlotFieldSet(&L::WrapColSpacingMin))
            .Bool("WrapColSpacingAuto", PlotFieldGet(&L::WrapColSpacingAuto),
                  PlotFieldSet(&L::WrapColSpacingAuto))
            .Int("WrapRowDesiredCount", PlotFieldGet(&L::WrapRowDesiredCount),
                 at_least_one(&L::WrapRowDesiredCount))
            .Bool("WrapRowAutoCountEnabled", PlotFieldGet(&L::WrapRowAutoCountEnabled),
                  PlotFieldSet(&L::WrapRowAutoCountEnabled))
            .Int("WrapRowAutoCountMax", PlotFieldGet(&L::WrapRowAutoCountMax),
                 PlotFieldSet(&L::WrapRowAutoCountMax))
            .Float("WrapRowSpacingMin", PlotFieldGet(&L::WrapRowSpacingMin),
                   PlotFieldSet(&L::WrapRowSpacingMin))
            .Bool("WrapRowSpacingAuto", PlotFieldGet(&L::WrapRowSpacingAuto),
                  PlotFieldSet(&L::WrapRowSpacingAuto))
            .Bool("ColumnTitlesVisible", PlotFieldGet(&L::ColumnTitlesVisible),
                  PlotFieldSet(&L::ColumnTitlesVisible))
            .Object(
                "ColumnTitlesFont", [](L& l) { return &l.ColumnTitlesFont; }, FontClassInfo())
            .Float("ChannelNameMaxWidth", PlotFieldGet(&L::ChannelNameMaxWidth),
                   PlotFieldSet(&L::ChannelNameMaxWidth))
            .Enum("ChannelNameColorStyle", PlotFieldGet(&L::ChannelNameColorStyle),
                  PlotFieldSet(&L::ChannelNameColorStyle), ChannelNameColorStyleNames())
            .Int("LineColumnWidth", PlotFieldGet(&L::LineColumnWidth),
                 PlotFieldSet(&L::LineColumnWidth))
            .Int("LineColumnHeight", PlotFieldGet(&L::LineColumnHeight),
                 PlotFieldSet(&L::LineColumnHeight), 13)
            .Build();
    return info;
}
const TClassInfo& TiPlotLegend::ClassInfo() const { return StaticClassInfo(); }
