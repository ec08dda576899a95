#pragma once
// The toolbar: a strip of picture buttons drawn inside the plot. Through it the user pauses
// and resumes axis tracking, switches the axes between scrolling and zooming, zooms every axis
// in or out, turns on the select, zoom-box and data-cursor modes, and reaches the property
// editor and the plot's copy, save, print and preview. The modes live in the buttons' down
// states; every action is announced to the plot before (it may cancel) and after.

#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iPlotButton.h"
#include "controls/instrument/iPlotObjects.h"

class TCustomImageList;
class TiPlotToolBar;

enum TiPlotToolBarButtonType : int {
    iptbbtResume,
    iptbbtPause,
    iptbbtScrollAxesMode,
    iptbbtZoomAxesMode,
    iptbbtSelect,
    iptbbtZoomBox,
    iptbbtZoomOut,
    iptbbtZoomIn,
    iptbbtCursor,
    iptbbtEdit,
    iptbbtCopy,
    iptbbtSave,
    iptbbtPrint,
    iptbbtPreview
};
enum TiPlotToolBarButtonStyle { iptbbsButton, iptbbsSpacer };

class TiPlotToolBarButton : public TiPlotButton {
  public:
    TiPlotToolBarButton(TiPlotComponent* owner, TiPlotToolBar* toolBar,
                        TiPlotToolBarButtonStyle style);

    TiPlotToolBar* ToolBar() const { return toolBar_; }
    TiPlotToolBarButtonStyle Style() const { return style_; }
    TiPlotToolBarButtonType ButtonType() const { return buttonType_; }
    void SetButtonType(TiPlotToolBarButtonType v) { buttonType_ = v; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& v) { hint_ = v; }
    const std::string& ImageName() const { return imageName_; }
    void SetImageName(const std::string& v) { imageName_ = v; }
    TCustomImageList* ImageList() const { return imageList_; }
    void SetImageList(TCustomImageList* v) { imageList_ = v; }
    // -1 until the picture is loaded on the first paint.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    bool Flat() const { return flat_; }
    void SetFlat(bool v) { flat_ = v; }
    bool MouseOver() const { return mouseOver_; }

    void Draw(TCanvas* canvas, TColor backGroundColor) override;
    void DoMouseHint(const TiPlotMouseData& d, TiHintData& hint) override;
    void DoMouseMove(const TiPlotMouseData& d) override;
    void DoMouseNotOver() override;
    // A button's hint follows the mouse from button to button.
    bool HintStaysWhileMoving() const override { return true; }

  private:
    void MarkMouseOver();
    void LoadImage();

    TiPlotToolBar* toolBar_;
    TiPlotToolBarButtonStyle style_;
    TiPlotToolBarButtonType buttonType_ = iptbbtResume;
    std::string hint_, imageName_;
    TCustomImageList* imageList_ = nullptr;
    int imageIndex_ = -1;
    bool flat_ = false, mouseOver_ = false;
};

class TiPlotToolBar : public TiPlotLayoutObject {
  public:
    TiPlotToolBar(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                  TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotToolBar() override;

    // ---- published ----
    bool ShowResumeButton() const { return resume_->Visible(); }
    void SetShowResumeButton(bool v) { resume_->SetVisible(v); }
    bool ShowPauseButton() const { return pause_->Visible(); }
    void SetShowPauseButton(bool v) { pause_->SetVisible(v); }
    bool ShowAxesModeButtons() const { return scrollMode_->Visible(); }
    void SetShowAxesModeButtons(bool v);
    bool ShowZoomInOutButtons() const { return zoomIn_->Visible(); }
    void SetShowZoomInOutButtons(bool v);
    bool ShowSelectButton() const { return select_->Visible(); }
    void SetShowSelectButton(bool v) { select_->SetVisible(v); }
    bool ShowZoomBoxButton() const { return zoomBox_->Visible(); }
    void SetShowZoomBoxButton(bool v) { zoomBox_->SetVisible(v); }
    bool ShowCursorButton() const { return cursor_->Visible(); }
    void SetShowCursorButton(bool v) { cursor_->SetVisible(v); }
    bool ShowEditButton() const { return edit_->Visible(); }
    void SetShowEditButton(bool v) { edit_->SetVisible(v); }
    bool ShowCopyButton() const { return copy_->Visible(); }
    void SetShowCopyButton(bool v) { copy_->SetVisible(v); }
    bool ShowSaveButton() const { return save_->Visible(); }
    void SetShowSaveButton(bool v) { save_->SetVisible(v); }
    bool ShowPrintButton() const { return print_->Visible(); }
    void SetShowPrintButton(bool v) { print_->SetVisible(v); }
    bool ShowPreviewButton() const { return preview_->Visible(); }
    void SetShowPreviewButton(bool v) { preview_->SetVisible(v); }
    double ZoomInOutFactor() const { return zoomInOutFactor_; }
    // Below 1, and not a number, become 1.
    void SetZoomInOutFactor(double v);
    bool FlatBorder() const { return flatBorder_; }
    void SetFlatBorder(bool v) { SetBool(v, flatBorder_); }
    bool FlatButtons() const { return flatButtons_; }
    void SetFlatButtons(bool v);
    bool SmallButtons() const { return smallButtons_; }
    void SetSmallButtons(bool v);

    // ---- modes ----
    bool SelectActive() const { return select_->Down(); }
    bool ZoomBoxActive() const { return zoomBox_->Down(); }
    bool CursorActive() const { return cursor_->Down(); }
    // Put a mode's button down or up, with the reactions a press would have.
    void SetSelectActive(bool v) { select_->SetDown(v); }
    void SetZoomBoxActive(bool v) { zoomBox_->SetDown(v); }
    void SetCursorActive(bool v) { cursor_->SetDown(v); }
    void TurnOffCursor() { cursor_->SetDown(false); }

    // ---- the buttons' actions, as a click runs them ----
    void DoButtonClickResume();
    void DoButtonClickPause();
    void DoButtonClickScrollAxesMode();
    void DoButtonClickZoomAxesMode();
    void DoButtonClickZoomIn();
    void DoButtonClickZoomOut();
    void DoButtonClickSelect();
    void DoButtonClickZoomBox();
    void DoButtonClickCursor();
    void DoButtonClickEdit();
    void DoButtonClickCopy();
    void DoButtonClickSave();
    void DoButtonClickPrint();
    void DoButtonClickPreview();

    // Buttons and spacers in display order.
    const std::vector<std::unique_ptr<TiPlotToolBarButton>>& Buttons() const { return buttons_; }
    TiPlotToolBarButton* Button(TiPlotToolBarButtonType type) const;
    TCustomImageList* ImageList() const { return imageList_.get(); }

    int GetRequiredWidth(TCanvas* canvas) override;
    void Draw(TCanvas* canvas, TColor backGroundColor) override;
    // The visible button under the point, else the toolbar itself.
    TiPlotObject* GetMouseObject(int x, int y) override;
    void AddMenuItems(TPopupMenu* popupMenu) override;
    void NotificationSetFocus(TiPlotObject* sender) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    TiPlotToolBarButton* AddButton(TiPlotToolBarButtonType type, const std::string& hint,
                                   const std::string& image, int group,
                                   void (TiPlotToolBar::*action)());
    TiPlotToolBarButton* AddSpacer();
    // Runs an action between the plot's before (which may cancel) and after events.
    template <class F>
    void RunAction(TiPlotToolBarButtonType type, F action, bool announceAfter = true);
    void GroupRelease(TiPlotToolBarButton* sender);
    void UpdateSpacersAndTracking();

    std::vector<std::unique_ptr<TiPlotToolBarButton>> buttons_;
    std::unique_ptr<TCustomImageList> imageList_;
    TiPlotToolBarButton *resume_, *pause_, *resumePauseSpacer_, *scrollMode_, *zoomMode_,
        *axesModeSpacer_, *zoomIn_, *zoomOut_, *zoomSpacer_, *select_, *zoomBox_, *cursor_,
        *zoomBoxCursorSpacer_, *edit_, *editSpacer_, *copy_, *save_, *print_, *preview_;
    double zoomInOutFactor_ = 2;
    bool flatButtons_ = false, smallButtons_ = false, flatBorder_ = false;
};
