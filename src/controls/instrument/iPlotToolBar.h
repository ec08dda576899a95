#pragma once
// The toolbar: a strip of mode and action buttons above the data view. Here it carries its
// published settings and the three mode states the other objects ask for (select, zoom box,
// cursor); its buttons and their drawing come with the plot's interaction.

#include "controls/instrument/iPlotObjects.h"

class TiPlotToolBar : public TiPlotLayoutObject {
  public:
    TiPlotToolBar(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                  TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotToolBar() override;

    bool ShowResumeButton = true, ShowPauseButton = true, ShowAxesModeButtons = true,
         ShowZoomInOutButtons = true, ShowSelectButton = false, ShowZoomBoxButton = true,
         ShowCursorButton = true, ShowEditButton = true, ShowCopyButton = true,
         ShowSaveButton = true, ShowPrintButton = true, ShowPreviewButton = false;
    bool FlatBorder = false, FlatButtons = false, SmallButtons = false;
    double ZoomInOutFactor() const { return zoomInOutFactor_; }
    // Below 1, and not a number, become 1.
    void SetZoomInOutFactor(double v);

    bool SelectActive() const { return selectActive_; }
    void SetSelectActive(bool v) { SetBool(v, selectActive_); }
    bool ZoomBoxActive() const { return zoomBoxActive_; }
    void SetZoomBoxActive(bool v) { SetBool(v, zoomBoxActive_); }
    bool CursorActive() const { return cursorActive_; }
    void SetCursorActive(bool v) { SetBool(v, cursorActive_); }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    double zoomInOutFactor_ = 2;
    bool selectActive_ = false, zoomBoxActive_ = false, cursorActive_ = false;
};
