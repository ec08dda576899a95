#include "controls/instrument/iPlotToolBar.h"

#include <cmath>

TiPlotToolBar::TiPlotToolBar(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                             TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, onChange, onInsert, onRemove, onRename) {
    SetHorizontal(true);
}

TiPlotToolBar::~TiPlotToolBar() { AnnounceRemove(); }

void TiPlotToolBar::SetZoomInOutFactor(double v) {
    if (!(v >= 1) || std::isinf(v)) v = 1;
    if (v == zoomInOutFactor_) return;
    zoomInOutFactor_ = v;
    DoChange();
}

const TClassInfo& TiPlotToolBar::StaticClassInfo() {
    using B = TiPlotToolBar;
    static const TClassInfo info =
        TClassBuilder<B>("TiPlotToolBar")
            .Inherit<TiPlotLayoutObject>(TiPlotLayoutObject::StaticClassInfo())
            .Bool("ShowResumeButton", PlotFieldGet(&B::ShowResumeButton),
                  PlotFieldSet(&B::ShowResumeButton), true)
            .Bool("ShowPauseButton", PlotFieldGet(&B::ShowPauseButton),
                  PlotFieldSet(&B::ShowPauseButton), true)
            .Bool("ShowAxesModeButtons", PlotFieldGet(&B::ShowAxesModeButtons),
                  PlotFieldSet(&B::ShowAxesModeButtons), true)
            .Bool("ShowZoomInOutButtons", PlotFieldGet(&B::ShowZoomInOutButtons),
                  PlotFieldSet(&B::ShowZoomInOutButtons), true)
            .Bool("ShowSelectButton", PlotFieldGet(&B::ShowSelectButton),
                  PlotFieldSet(&B::ShowSelectButton), false)
            .Bool("ShowZoomBoxButton", PlotFieldGet(&B::ShowZoomBoxButton),
                  PlotFieldSet(&B::ShowZoomBoxButton), true)
            .Bool("ShowCursorButton", PlotFieldGet(&B::ShowCursorButton),
                  PlotFieldSet(&B::ShowCursorButton), true)
            .Bool("ShowEditButton", PlotFieldGet(&B::ShowEditButton),
                  PlotFieldSet(&B::ShowEditButton), true)
            .Bool("ShowCopyButton", PlotFieldGet(&B::ShowCopyButton),
                  PlotFieldSet(&B::ShowCopyButton), true)
            .Bool("ShowSaveButton", PlotFieldGet(&B::ShowSaveButton),
                  PlotFieldSet(&B::ShowSaveButton), true)
            .Bool("ShowPrintButton", PlotFieldGet(&B::ShowPrintButton),
                  PlotFieldSet(&B::ShowPrintButton), true)
            .Bool("ShowPreviewButton", PlotFieldGet(&B::ShowPreviewButton),
                  PlotFieldSet(&B::ShowPreviewButton), false)
            .Float("ZoomInOutFactor", &B::ZoomInOutFactor, &B::SetZoomInOutFactor)
            .Bool("FlatBorder", PlotFieldGet(&B::FlatBorder), PlotFieldSet(&B::FlatBorder), false)
            .Bool("FlatButtons", PlotFieldGet(&B::FlatButtons), PlotFieldSet(&B::FlatButtons),
                  false)
            .Bool("SmallButtons", PlotFieldGet(&B::SmallButtons), PlotFieldSet(&B::SmallButtons),
                  false)
            .Build();
    return info;
}
const TClassInfo& TiPlotToolBar::ClassInfo() const { return StaticClassInfo(); }
