#include "controls/instrument/iPlotDataCursor.h"

#include "controls/instrument/iPlotDataView.h"
#include "platform/ui/Controls.h"

const TEnumNames& PlotDataCursorStyleNames() {
    static const TEnumNames names{
        {"ipcsValueXY", ipcsValueXY}, {"ipcsValueX", ipcsValueX},
        {"ipcsValueY", ipcsValueY},   {"ipcsDeltaX", ipcsDeltaX},
        {"ipcsDeltaY", ipcsDeltaY},   {"ipcsInverseDeltaX", ipcsInverseDeltaX}};
    return names;
}

namespace {
const TEnumNames& OrientationSideNames() {
    static const TEnumNames names{{"iosBottomRight", iosBottomRight}, {"iosTopLeft", iosTopLeft}};
    return names;
}
}  // namespace

TiPlotDataCursor::TiPlotDataCursor(TiPlotComponent* owner, TNotifyEvent onChange,
                                   TNotifyEvent onInsert, TNotifyEvent onRemove,
                                   TNotifyEvent onRename)
    : TiPlotObject(owner, std::move(onChange), std::move(onInsert), std::move(onRemove),
                   std::move(onRename)) {
    SetVisible(false);
    Font.OnChange = [this] { DoChange(); };
}

TiPlotDataCursor::~TiPlotDataCursor() {
    AnnounceRemove();
    Font.OnChange = nullptr;
}

void TiPlotDataCursor::SetStyle(TiPlotDataCursorStyle v) {
    if (v == style_) return;
    style_ = v;
    DoChange();
}

void TiPlotDataCursor::SetValues(TiPlotDataPointStatus status, double y, double x) {
    status_ = status;
    valueY_ = y;
    valueX_ = x;
}

void TiPlotDataCursor::NotificationRemove(TiPlotObject* sender) {
    if (sender && sender == static_cast<TiPlotObject*>(dataView_)) dataView_ = nullptr;
}

const TClassInfo& TiPlotDataCursor::StaticClassInfo() {
    using D = TiPlotDataCursor;
    static const TClassInfo info =
        TClassBuilder<D>("TiPlotDataCursor")
            .Inherit<TiPlotObject>(TiPlotObject::StaticClassInfo())
            .Str("ChannelName", &D::ChannelName, &D::SetChannelName)
            .Bool("ChannelAllowAll", PlotFieldGet(&D::ChannelAllowAll),
                  PlotFieldSet(&D::ChannelAllowAll))
            .Bool("ChannelShowAllInLegend", PlotFieldGet(&D::ChannelShowAllInLegend),
                  PlotFieldSet(&D::ChannelShowAllInLegend))
            .Enum("Style", &D::Style, &D::SetStyle, PlotDataCursorStyleNames())
            .Object(
                "Font", [](D& d) { return &d.Font; }, FontClassInfo())
            .Color("Color", PlotFieldGet(&D::Color), PlotFieldSet(&D::Color))
            .Bool("UseChannelColor", PlotFieldGet(&D::UseChannelColor),
                  PlotFieldSet(&D::UseChannelColor))
            .Bool("HintShow", PlotFieldGet(&D::HintShow), PlotFieldSet(&D::HintShow))
            .Bool("HintHideOnRelease", PlotFieldGet(&D::HintHideOnRelease),
                  PlotFieldSet(&D::HintHideOnRelease))
            .Enum("HintOrientationSide", PlotFieldGet(&D::HintOrientationSide),
                  PlotFieldSet(&D::HintOrientationSide), OrientationSideNames())
            .Float("HintPosition", PlotFieldGet(&D::HintPosition), PlotFieldSet(&D::HintPosition))
            .Float("Pointer1Position", &D::Pointer1Position, &D::SetPointer1Position)
            .Float("Pointer2Position", &D::Pointer2Position, &D::SetPointer2Position)
            .Int("PointerPenWidth", PlotFieldGet(&D::PointerPenWidth),
                 PlotFieldSet(&D::PointerPenWidth))
            .Bool("MenuUserCanChangeOptions", PlotFieldGet(&D::MenuUserCanChangeOptions),
                  PlotFieldSet(&D::MenuUserCanChangeOptions), true)
            .Bool("SnapToDataPoint", PlotFieldGet(&D::SnapToDataPoint),
                  PlotFieldSet(&D::SnapToDataPoint), false)
            .Bool("UseCachedInterpolatedData", PlotFieldGet(&D::UseCachedInterpolatedData),
                  PlotFieldSet(&D::UseCachedInterpolatedData), false)
            .Bool("MenuItemVisibleValueXY", PlotFieldGet(&D::MenuItemVisibleValueXY),
                  PlotFieldSet(&D::MenuItemVisibleValueXY))
            .Bool("MenuItemVisibleValueX", PlotFieldGet(&D::MenuItemVisibleValueX),
                  PlotFieldSet(&D::MenuItemVisibleValueX))
            .Bool("MenuItemVisibleValueY", PlotFieldGet(&D::MenuItemVisibleValueY),
                  PlotFieldSet(&D::MenuItemVisibleValueY))
            .Bool("MenuItemVisibleDeltaX", PlotFieldGet(&D::MenuItemVisibleDeltaX),
                  PlotFieldSet(&D::MenuItemVisibleDeltaX))
            .Bool("MenuItemVisibleDeltaY", PlotFieldGet(&D::MenuItemVisibleDeltaY),
                  PlotFieldSet(&D::MenuItemVisibleDeltaY))
            .Bool("MenuItemVisibleInverseDeltaX", PlotFieldGet(&D::MenuItemVisibleInverseDeltaX),
                  PlotFieldSet(&D::MenuItemVisibleInverseDeltaX))
            .Str("MenuItemCaptionValueXY", PlotFieldGet(&D::MenuItemCaptionValueXY),
                 PlotFieldSet(&D::MenuItemCaptionValueXY))
            .Str("MenuItemCaptionValueX", PlotFieldGet(&D::MenuItemCaptionValueX),
                 PlotFieldSet(&D::MenuItemCaptionValueX))
            .Str("MenuItemCaptionValueY", PlotFieldGet(&D::MenuItemCaptionValueY),
                 PlotFieldSet(&D::MenuItemCaptionValueY))
            .Str("MenuItemCaptionDeltaX", PlotFieldGet(&D::MenuItemCaptionDeltaX),
                 PlotFieldSet(&D::MenuItemCaptionDeltaX))
            .Str("MenuItemCaptionDeltaY", PlotFieldGet(&D::MenuItemCaptionDeltaY),
                 PlotFieldSet(&D::MenuItemCaptionDeltaY))
            .Str("MenuItemCaptionInverseDeltaX", PlotFieldGet(&D::MenuItemCaptionInverseDeltaX),
                 PlotFieldSet(&D::MenuItemCaptionInverseDeltaX))
            .Build();
    return info;
}
const TClassInfo& TiPlotDataCursor::ClassInfo() const { return StaticClassInfo(); }
