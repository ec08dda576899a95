#pragma once
// The windowless parts of a plot: every axis, data view, label (and later channel, legend,
// toolbar) is a plot object that the plot component owns through a manager, paints on its
// canvas and notifies through the handlers it was given. Layout objects are those the layout
// pass places along one side of the data view.

#include <cstdint>
#include <string>

#include "platform/core/Types.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

class TCanvas;
class TiPlotComponent;
class TPopupMenu;

// Where the mouse is, as an object's hooks see it.
struct TiPlotMouseData {
    int X = 0, Y = 0, ScreenX = 0, ScreenY = 0;
    int XAxisPixels = 0, YAxisPixels = 0;  // along the X and the Y axes
    TShiftState Shift = 0;
    TMouseButton Button = mbLeft;
    bool DblClickActive = false;
};

struct TiHintData {
    std::string Text;
    int Top = 0, Left = 0, Width = 0, Height = 0;
    bool Visible = false;
};

class TiPlotObject : public TPersistent {
  public:
    TiPlotObject(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                 TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotObject() override;

    TiPlotComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    const std::string& NameOld() const { return nameOld_; }
    void SetName(const std::string& v);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);
    int Layer() const { return layer_; }
    void SetLayer(int v);
    bool PopupEnabled() const { return popupEnabled_; }
    void SetPopupEnabled(bool v) { SetBool(v, popupEnabled_); }
    bool CanFocus() const { return canFocus_; }
    void SetCanFocus(bool v) { SetBool(v, canFocus_); }
    bool UserSelected() const { return userSelected_; }
    void SetUserSelected(bool v);
    bool UserCanEdit() const { return userCanEdit_; }
    void SetUserCanEdit(bool v) { userCanEdit_ = v; }
    bool XYAxesReversed() const { return xyAxesReversed_; }
    virtual void SetXYAxesReversed(bool v) { xyAxesReversed_ = v; }
    bool CanDraw() const { return canDraw_; }

    virtual void DoChange();
    virtual void DoLayoutChange();
    virtual void NotificationRemove(TiPlotObject*) {}
    virtual void NotificationRename(TiPlotObject*) {}
    virtual void NotificationSetFocus(TiPlotObject*) {}
    virtual void PrepareDraw(TCanvas*) { canDraw_ = true; }
    virtual void Draw(TCanvas*, TColor) {}
    virtual void DoInsert();

    // ---- input routed by the plot ----
    // The plot hands its input to objects through these calls; each kind overrides the Do...
    // hooks it needs. A press starts a drag on the object; a right press released over it opens
    // its popup menu (items from AddMenuItems) unless the plot's popup event cancels.
    virtual void iMouseDown(TMouseButton button, TShiftState shift, int x, int y, int screenX,
                            int screenY, TPopupMenu* popupMenu = nullptr);
    virtual void iMouseMove(TiHintData& hint, TShiftState shift, int x, int y, int screenX,
                            int screenY, bool dblClickActive);
    // Returns whether the popup menu was opened (or, without a menu, would have been).
    virtual bool iMouseUp(TMouseButton button, TShiftState shift, int x, int y, int screenX,
                          int screenY, bool dblClickActive, TPopupMenu* popupMenu = nullptr);
    // A wheel turn given to a selected object; mousePos in screen pixels. True when handled.
    virtual bool iMouseWheel(int wheelDelta, TShiftState shift, const TPoint& mousePos);
    // A key given to a selected object: Shift+F10 or the menu key opens the popup menu.
    virtual void iKeyDown(uint16_t& key, TShiftState shift, TPopupMenu* popupMenu = nullptr);
    virtual bool iMouseHitTest(const TiPlotMouseData&) { return false; }
    bool HitTest(int x, int y);
    // Ends a press without its release: the drag is dropped and nothing a release would do
    // happens (a drag that raised is cancelled this way).
    void iMouseCancel();
    virtual void DoMouseCancel() {}
    // A hint that follows the mouse over the object (point hints, toolbar buttons) instead of
    // ending at the next movement.
    virtual bool HintStaysWhileMoving() const { return false; }
    bool MouseDown() const { return mouseDown_; }
    bool MouseDownPopup() const { return mouseDownPopup_; }
    void CancelMouseDownPopup() { mouseDownPopup_ = false; }
    void GetAxesPixels(int x, int y, int& xAxisPixels, int& yAxisPixels) const;
    // The shift state of the last mouse or key event, handed in by the plot.
    TShiftState ShiftState() const { return shiftState_; }
    void SetShiftState(TShiftState v) { shiftState_ = v; }
    virtual void DoMouseHint(const TiPlotMouseData&, TiHintData&) {}
    virtual void DoMouseLeft(const TiPlotMouseData&) {}
    virtual void DoMouseRight(const TiPlotMouseData&) {}
    virtual void DoMouseMove(const TiPlotMouseData&) {}
    virtual void DoMouseUp(const TiPlotMouseData&) {}
    virtual bool DoMouseWheel(int /*wheelDelta*/, TShiftState, int /*x*/, int /*y*/) {
        return false;
    }
    virtual void DoGotFocus();
    virtual void DoLostFocus();
    // The mouse left the object.
    virtual void DoMouseNotOver() {}
    // The object or part (a button of a legend or toolbar) under a point known to be over the
    // object; remembered for GetMouseCursor.
    virtual TiPlotObject* GetMouseObject(int x, int y);
    TiPlotObject* MouseOverObject() const { return mouseOverObject_; }
    virtual TCursor GetMouseCursor(int x, int y);
    // Whether a press, and the movement after it, go to this object alone rather than to every
    // selected object (objects that handle their own drag: buttons, limits, annotations).
    virtual bool TakesPressAlone() const { return !canFocus_; }
    virtual bool TakesMoveAlone() const { return !canFocus_; }
    // Fills the popup menu: clears it; kinds append their items, usually ending with
    // AddEditMenuItem.
    virtual void AddMenuItems(TPopupMenu* popupMenu);
    // "Edit..." at the end of the menu, when the user may edit the object.
    void AddEditMenuItem(TPopupMenu* popupMenu);
    void DoEdit();
    // Where a menu opened from the keyboard appears (client pixels); false: no menu.
    virtual bool GetPopupPoint(TPoint&) const { return false; }
    void DoInvalidateNow();
    // Sends the remove notice once, while the object is still whole; the destructor sends it
    // for an object that was not announced before.
    void AnnounceRemove();
    // The text the owner's translation table holds for text, or text itself.
    std::string TranslateString(const std::string& text) const;

    TNotifyEvent OnLayoutChange;
    TNotifyEvent OnSetFocus;
    TNotifyEvent OnInvalidateNow;
    // Opens the property editor on the object.
    TNotifyEvent OnEdit;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // Store-and-notify setters shared by every published property of the plot objects.
    // A kind whose parts (buttons) stand under the mouse records the part here.
    void SetMouseOverObject(TiPlotObject* o) { mouseOverObject_ = o; }
    void SetBool(bool v, bool& field);
    void SetInt(int v, int& field);
    void SetColor(TColor v, TColor& field);
    // NaN and infinities are refused: they would reach the pixel arithmetic.
    void SetDouble(double v, double& field);
    void SetString(const std::string& v, std::string& field);

    bool canDraw_ = false;

  private:
    TiPlotComponent* owner_;
    TNotifyEvent onChange_, onInsert_, onRemove_, onRename_;
    std::string name_, nameOld_;
    bool visible_ = true, enabled_ = true;
    int layer_ = 100;
    bool popupEnabled_ = true, canFocus_ = true, userSelected_ = false, userCanEdit_ = true;
    bool xyAxesReversed_ = false;
    bool removeAnnounced_ = false;
    bool mouseDown_ = false, mouseDownPopup_ = false;
    TShiftState shiftState_ = 0;
    TiPlotObject* mouseOverObject_ = nullptr;  // itself or a part it owns
};

// Rows of layout objects are counted in whole numbers; the stacking keys of older versions
// held three digits, so a row number outside this range is refused.
constexpr int kMaxZOrder = 999;

class TiPlotLayoutObject : public TiPlotObject {
  public:
    // An owner and all four handlers are required.
    TiPlotLayoutObject(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                       TNotifyEvent onRemove, TNotifyEvent onRename);
    ~TiPlotLayoutObject() override;

    double StartPercent() const { return startPercent_; }
    double StopPercent() const { return stopPercent_; }
    void SetStartPercent(double v);
    void SetStopPercent(double v);
    void SetStartStopPercent(double start, double stop);
    int ZOrder() const { return zOrder_; }
    // Raises EiError outside 0..999.
    void SetZOrder(int v);
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool v);
    bool ForceStacking() const { return forceStacking_; }
    void SetForceStacking(bool v);
    bool IsHorz() const { return horizontal_; }
    bool IsVert() const { return !horizontal_; }
    bool ReverseSide() const { return reverseSide_; }
    void SetReverseSide(bool v);
    // Placement order among equals: later objects come first.
    int64_t InsertSerial() const { return insertSerial_; }
    void SetInsertSerial(int64_t v) { insertSerial_ = v; }

    const TRect& DrawRect() const { return drawRect_; }
    void SetDrawRect(const TRect& r) { drawRect_ = r; }
    void SetLeft(int v) { drawRect_.Left = v; }
    void SetTop(int v) { drawRect_.Top = v; }
    void SetRight(int v) { drawRect_.Right = v; }
    void SetBottom(int v) { drawRect_.Bottom = v; }
    int Width() const { return drawRect_.Right - drawRect_.Left; }
    int Height() const { return drawRect_.Bottom - drawRect_.Top; }
    bool StartStacked() const { return startStacked_; }
    bool StopStacked() const { return stopStacked_; }
    void SetStartStacked(bool v) { startStacked_ = v; }
    void SetStopStacked(bool v) { stopStacked_ = v; }

    virtual int GetRequiredWidth(TCanvas*) { return 0; }
    virtual int GetRequiredLengthMargin(TCanvas*) { return 0; }
    bool iMouseHitTest(const TiPlotMouseData& data) override;
    void DoInsert() override;
    // The middle of the object.
    bool GetPopupPoint(TPoint& p) const override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    double stopPercent_ = 100, startPercent_ = 0;
    int zOrder_ = 0;
    bool horizontal_ = false, reverseSide_ = false, forceStacking_ = false;
    bool startStacked_ = false, stopStacked_ = false;
    TRect drawRect_{};
    int64_t insertSerial_ = 0;
};

// Property-table accessors for a plain published field of a plot object: the setter stores a
// changed value and notifies, as every setter of the plot objects does.
template <class T, class V>
auto PlotFieldGet(V T::*field) {
    return [field](T& o) { return o.*field; };
}
template <class T, class V>
auto PlotFieldSet(V T::*field) {
    return [field](T& o, auto v) {
        const V value = static_cast<V>(v);
        if (o.*field == value) return;
        o.*field = value;
        o.DoChange();
    };
}
