#pragma once
// The rounded value readouts: a one-line edit set into a rounded, antialiased panel. The windows
// write their texts after every change of a track bar or parameter; a written text that differs
// raises OnChange once, with the readout (not its inner edit) as Sender, so the handlers can
// read its Tag and Text. Panels may carry small image buttons at their ends; the size those
// buttons take decides where the inner edit sits.

#include <memory>
#include <string>

#include "controls/gdiplus/GDIPicture.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StdCtrls.h"

class TCustomImageList;
class TPopupMenu;

enum TControlPosition { cpLeftInControl, cpRightInControl, cpLeft, cpRight };
enum TControlState { csNormal, csHover, csDown };
using TControlClickEvent = std::function<void(TObject* Sender, int Index)>;

const TEnumNames& ControlPositionNames();

// The rounded panel: fill and border with rounded corners, a fixed shadow line along the top,
// the parent's surface behind the corners.
class TCurvyPanel : public TCustomControl {
  public:
    explicit TCurvyPanel(TComponent* owner = nullptr);

    int Rounding() const { return rounding_; }
    void SetRounding(int v);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor v);
    TColor ShadowColor() const { return shadowColor_; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    // The face comes from the parent's surface and the panel's colours and shape alone, so it
    // is kept between paints: a child's repaint (a readout's new text) copies it instead of
    // filling and outlining the panel again.
    bool KeepsFace() const override { return true; }
    // The Color setter stored a different colour: repaint.
    void ColorChanged() override;

    int indentLeft_ = 0;
    int indentRight_ = 0;

  private:
    int rounding_ = 8;
    TColor borderColor_ = clGray;
    TColor shadowColor_ = 0xD9D9D9;
};

class TCurvyControls;

// One image button of a panel.
class TCurvyControl : public TCollectionItem {
  public:
    explicit TCurvyControl(TCollection* collection = nullptr);
    ~TCurvyControl() override;

    bool DropDown() const { return dropDown_; }
    void SetDropDown(bool v);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& v) { hint_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);
    int ImageIndexHover() const { return imageIndexHover_; }
    void SetImageIndexHover(int v) { imageIndexHover_ = v; }
    int ImageIndexDown() const { return imageIndexDown_; }
    void SetImageIndexDown(int v) { imageIndexDown_ = v; }
    TAdvGDIPPicture* Picture() const { return picture_.get(); }
    TAdvGDIPPicture* PictureHover() const { return pictureHover_.get(); }
    TAdvGDIPPicture* PictureDown() const { return pictureDown_.get(); }
    TControlPosition Position() const { return position_; }
    void SetPosition(TControlPosition v);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* m) { popupMenu_ = m; }
    TControlState State() const { return state_; }
    void SetState(TControlState s) { state_ = s; }

    // From another button: hint, image indexes, position and drop-down (not the pictures or
    // the menu); any other source is ignored.
    void Assign(const TPersistent& source) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    // Brackets an update of the owning collection, so the panel lays itself out again.
    void NotifyChanged();

    int imageIndex_ = -1;
    int imageIndexHover_ = -1;
    int imageIndexDown_ = -1;
    std::unique_ptr<TAdvGDIPPicture> picture_, pictureHover_, pictureDown_;
    std::string hint_;
    bool dropDown_ = false;
    TPopupMenu* popupMenu_ = nullptr;
    TControlPosition position_ = cpRightInControl;
    TControlState state_ = csNormal;
};

class TCurvyControls : public TCollection {
  public:
    explicit TCurvyControls(TPersistent* owner);
    TCurvyControl* Add() { return static_cast<TCurvyControl*>(TCollection::Add()); }
    TCurvyControl* Insert(int index) {
        return static_cast<TCurvyControl*>(TCollection::Insert(index));
    }
    TCurvyControl* Items(int index) const {
        return static_cast<TCurvyControl*>(TCollection::Items(index));
    }

    // Width and height a button takes: its picture or one image-list image, plus 2, plus 5
    // with a drop-down triangle.
    TSize GetControlSize(int index) const;
    // Sums the widths of the buttons by position.
    void UpdateSizes();

    int LeftSize() const { return leftSize_; }
    int LeftControlSize() const { return leftControlSize_; }
    int RightSize() const { return rightSize_; }
    int RightControlSize() const { return rightControlSize_; }
    void SetImageListSize(int w, int h) {
        imageListImageWidth_ = w;
        imageListImageHeight_ = h;
    }
    int ImageListImageWidth() const { return imageListImageWidth_; }

    TNotifyEvent OnChange;

  protected:
    void Update(TCollectionItem* item) override;

  private:
    int leftSize_ = 0, leftControlSize_ = 0, rightSize_ = 0, rightControlSize_ = 2;
    int imageListImageWidth_ = 0, imageListImageHeight_ = 0;
};

// A rounded panel with image buttons at its ends.
class TCurvyControlPanel : public TCurvyPanel {
  public:
    explicit TCurvyControlPanel(TComponent* owner = nullptr);
    ~TCurvyControlPanel() override;

    TCurvyControls* Controls() const { return controls_.get(); }
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    std::string Version() const { return "1.0.3.1"; }
    void SetVersion(const std::string&) {}

    // The button whose span holds x strictly inside, -1 when none; hitLeft gets its left edge.
    int ScanControls(int x, bool draw, int& hitLeft);
    int ControlAtX(int x) {
        int left = 0;
        return ScanControls(x, false, left);
    }
    // The hint of the button under x ("" for none).
    std::string ControlHintAt(int x);

    TControlClickEvent OnControlClick;

    void Loaded() override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual void DoControlClick(int index);
    virtual void UpdateLayout() {}
    void ControlsChanged();
    void Paint() override;
    // Kept only without buttons: their pictures come from an image list, which tells the panel
    // nothing of a change.
    bool KeepsFace() const override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseLeave() override;
    // CM_HINTSHOW: a button under the mouse with a hint of its own shows that hint.
    void Dispatch(TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    void DrawControl(int x, int y, int index);

    std::unique_ptr<TCurvyControls> controls_;
    TCustomImageList* images_ = nullptr;
};

// The inner edit: a grey hint text while empty.
class TEmptyEdit : public TEdit {
  public:
    explicit TEmptyEdit(TComponent* owner = nullptr);
    const std::string& EmptyText() const { return emptyText_; }
    void SetEmptyText(const std::string& v);
    const std::string& TextHint() const { return textHint_; }
    void SetTextHint(const std::string& v);

  private:
    void ShowHintText();
    std::string emptyText_;
    std::string textHint_;
};

class TCurvyEdit : public TCurvyControlPanel {
  public:
    explicit TCurvyEdit(TComponent* owner = nullptr);
    ~TCurvyEdit() override;

    TEmptyEdit* Edit() const { return edit_; }

    // Forwarded to the inner edit.
    std::string Text() const override;
    // Raises OnChange once for a text that differs; also works on read-only edits.
    void SetText(const std::string& s) override;
    // Only the inner edit is enabled or disabled; the panel keeps its look.
    bool Enabled() const;
    void SetEnabled(bool v) override;
    // The focus goes to the inner edit, so the readout takes it only when that edit can: a
    // disabled readout on a locked page is passed over, never asked to take it.
    bool CanFocus() const override;
    void SetFocus() override;
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);
    bool AutoSelect() const;
    void SetAutoSelect(bool v);
    TEditCharCase CharCase() const;
    void SetCharCase(TEditCharCase c);
    const std::string& EmptyText() const;
    void SetEmptyText(const std::string& v);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v) { hideSelection_ = v; }
    TImeMode ImeMode() const;
    void SetImeMode(TImeMode m);
    int MaxLength() const;
    void SetMaxLength(int n);
    bool NumbersOnly() const;
    void SetNumbersOnly(bool v);
    bool OEMConvert() const { return oemConvert_; }
    void SetOEMConvert(bool v) { oemConvert_ = v; }
    char PasswordChar() const;
    void SetPasswordChar(char c);
    bool ReadOnly() const;
    void SetReadOnly(bool v);
    int EditTabOrder() const;
    void SetEditTabOrder(int order);
    bool EditTabStop() const;
    void SetEditTabStop(bool v);
    const std::string& TextHint() const;
    void SetTextHint(const std::string& v);
    TPopupMenu* EditPopupMenu() const;
    void SetEditPopupMenu(TPopupMenu* m);

    // Any requested height becomes 24.
    void SetBounds(int left, int top, int width, int height) override;

    // The readout's own events; the inner edit's are forwarded to them with the readout as
    // Sender. Presses on the rim outside the inner edit raise none of them.
    TNotifyEvent OnClick;
    TNotifyEvent OnChange;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void UpdateLayout() override;
    void ColorChanged() override;
    void FontChanged() override;
    void Resize() override;

  private:
    void WireEvents();
    TEmptyEdit* edit_ = nullptr;
    TAlignment alignment_ = taLeftJustify;
    bool hideSelection_ = true;
    bool oemConvert_ = false;
};

// Registers the rounded readouts with the window-description loader.
void RegisterCurvyControls();
