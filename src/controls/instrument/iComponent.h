#pragma once
// The root of the instrument controls: a windowed control that paints only through an
// off-screen bitmap, turns every property change into one of two repaint requests (the face, or
// the face and its background), can limit how often it repaints, hands input to a fixed set of
// hooks, and saves and loads its published properties as text.
//
// Repaint requests: inside a BeginUpdate/EndUpdate bracket a change only marks the control;
// with AutoFrameRate at most UpdateFrameRate repaints a second happen, the rest being left to
// the update object's one-second tick. Time is the monotonic clock, so a wall-clock step never
// freezes repainting.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "controls/instrument/iClasses.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

class TBitmap;
// The names a settings file leaves out: the name, and unless saveAll the bounds and the
// properties a window's layout owns.
void FillPropertySkipList(TStringList& skip, bool saveAll);

class TiComponent;

// Holds a control's Lock for the lifetime of the guard.
class TiLockGuard {
  public:
    explicit TiLockGuard(TiComponent& control);
    ~TiLockGuard();
    TiLockGuard(const TiLockGuard&) = delete;
    TiLockGuard& operator=(const TiLockGuard&) = delete;

  private:
    TiComponent& control_;
};

class TiComponent : public TCustomControl, public IiUpdateTarget {
  public:
    explicit TiComponent(TComponent* owner = nullptr);
    ~TiComponent() override;

    // ---- repaint requests ----
    void InvalidateChange();
    void BackGroundChange();
    void InvalidateNow();
    void DoInvalidate() override;
    void InvalidateThrottled();
    void PropertyChange(uint8_t kind);
    void SetBooleanProperty(bool value, bool& field, uint8_t kind);
    void SetIntegerProperty(int value, int& field, uint8_t kind);
    void SetColorProperty(TColor value, TColor& field, uint8_t kind);
    void SetStringProperty(const std::string& value, std::string& field, uint8_t kind);
    void BackGroundChangeEvent(TObject*) { BackGroundChange(); }
    void InvalidateChangeEvent(TObject*) { InvalidateChange(); }
    void InvalidateNowEvent(TObject*) { InvalidateNow(); }

    virtual void RepaintAll();
    // A flag, not a count: the first EndUpdate ends the bracket.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    // ---- state the update object reads ----
    bool UpdateActive() const override { return updateActive_; }
    bool NeedsRepaint() const override { return needsRepaint_; }
    int UpdateFrameRate() const override { return updateFrameRate_; }
    int64_t LastUpdateUs() const override { return lastUpdateUs_; }
    void SetUpdateFrameRate(int v) { SetIntegerProperty(v, updateFrameRate_, 1); }
    bool AutoFrameRate() const { return autoFrameRate_; }
    void SetAutoFrameRate(bool v);
    // Repaints requested of the toolkit so far (for tests of the repaint rules).
    int InvalidateCount() const { return invalidates_; }

    // ---- appearance ----
    TColor BackGroundColor() const { return backGroundColor_; }
    virtual void SetBackGroundColor(TColor v) { SetColorProperty(v, backGroundColor_, 1); }
    TiBevelStyle BorderStyle() const { return borderStyle_; }
    virtual void SetBorderStyle(TiBevelStyle v);
    bool CachedDrawing() const { return cachedDrawing_; }
    virtual void SetCachedDrawing(bool v);
    bool BackGroundChanged() const { return backGroundChanged_; }
    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    void SetOffsetX(int v) { SetIntegerProperty(v, offsetX_, 0); }
    void SetOffsetY(int v) { SetIntegerProperty(v, offsetY_, 0); }
    virtual TPoint iGetCenterPoint(TCanvas* canvas);
    TBitmap* GetBackGroundBitmap();

    // ---- error state (held for descendants; no face of this family draws it) ----
    bool ErrorActive() const { return errorActive_; }
    void SetErrorActive(bool v) { SetBooleanProperty(v, errorActive_, 1); }
    const std::string& ErrorText() const { return errorText_; }
    TColor ErrorBackGroundColor() const { return errorBackGroundColor_; }
    TFont* ErrorFont() { return &errorFont_; }

    // ---- loading and design state ----
    bool IsLoading() const;
    void SetLoadingFlag(bool v) { loading_ = v; }
    bool GetDesigning() const;
    bool HasFocus() const { return hasFocus_; }
    bool UserGenerated() const { return userGenerated_; }
    bool OptionSaveAllProperties() const { return optionSaveAllProperties_; }
    void SetOptionSaveAllProperties(bool v) { optionSaveAllProperties_ = v; }

    // ---- files ----
    virtual void SavePropertiesToFile(const std::string& fileName);
    // The update bracket opened for the reading is closed on every path, also when the file
    // cannot be read or a value does not convert.
    virtual void LoadPropertiesFromFile(const std::string& fileName);
    // The same from the file's bytes; fileName only names them in errors, which come without
    // the "Error Loading Properties - " the file's load puts before them.
    virtual void LoadPropertiesFromBytes(std::span<const uint8_t> bytes,
                                         const std::string& fileName);
    void SaveImageToBitmap(const std::string& fileName);
    // An enhanced metafile (.emf) holding the control's face at 96 pixels per inch.
    void SaveImageToMetaFile(const std::string& fileName);
    // The control's face on a fresh bitmap of its size.
    std::unique_ptr<TBitmap> PaintToBitmap();

    void SetEnabled(bool v) override;
    void SetBounds(int left, int top, int width, int height) override;

    TiPaintEvent OnPaint;
    TChangePropertyEvent OnChangeProtected;
    TRequestEditEvent OnRequestEdit;
    TGetDesigningEvent OnGetDesigning;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    virtual void iDrawBackGround(TCanvas* canvas, TColor color);
    virtual void iDrawBorder(TCanvas* canvas);
    virtual bool iTimerRunning() = 0;
    virtual void iTimerStart(int firstDelay, int interval) = 0;
    virtual void iTimerStop() = 0;
    virtual bool OPCOutputData(const std::string& propertyName, const std::string& value);
    virtual void iDoGotFocus();
    virtual void iDoLostFocus();
    virtual void iDoWantSpecialKey(uint16_t& charCode, int& result);
    virtual void iDoKeyUp(uint16_t& key, TShiftState shift);
    virtual void iDoKeyDown(uint16_t& key, TShiftState shift);
    virtual void iDoKeyPress(char& key);
    virtual void iDoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void iDoMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void iDoMouseMove(TShiftState shift, int x, int y);
    virtual void iDoDblClick();
    virtual bool iDoMouseWheel(int wheelDelta, TShiftState shift, const TPoint& mousePos);
    // Draws the whole face; a raised exception shows its message on the control instead.
    virtual void iPaintToCanvas(TCanvas* canvas) = 0;

    void Paint() override;
    void DoBufferedPaint();
    // Inside an input hook: whether what the hook changes counts as the user's change.
    void SetUserGenerated(bool v) { userGenerated_ = v; }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void DblClick() override;
    bool DoMouseWheel(TShiftState shift, int delta, const TPoint& pos) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyUp(uint16_t& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoEnter() override;
    void DoExit() override;
    bool WantsKey(uint16_t key, TShiftState shift) const override;

  private:
    // Runs f with the user-input flag set, cleared again whatever happens.
    template <class F>
    void AsUserInput(F&& f);

    bool updateActive_ = false;
    int updateFrameRate_ = 60;
    int64_t lastUpdateUs_ = 0;
    bool needsRepaint_ = false;
    std::unique_ptr<TBitmap> backGroundBitmap_;
    TColor backGroundColor_ = clBtnFace;
    bool backGroundChanged_ = true;
    TiBevelStyle borderStyle_ = ibsNone;
    int offsetX_ = 0, offsetY_ = 0;
    bool hasFocus_ = false;
    bool autoFrameRate_ = false;
    bool loading_ = false;
    bool cachedDrawing_ = true;
    bool optionSaveAllProperties_ = false;
    bool userGenerated_ = false;
    bool errorActive_ = false;
    std::string errorText_ = "Error";
    TColor errorBackGroundColor_ = 0;
    TFont errorFont_;
    int invalidates_ = 0;
};
