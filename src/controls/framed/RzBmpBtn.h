#pragma once
// The bitmap button of every window: one bitmap per state with one colour left out so the
// parent shows through, a caption over it, and with a GroupIndex a toggle or radio button whose
// latched state is Down. Grouped buttons release each other through a notification sent
// synchronously to every control of the same parent.

#include <cstdint>
#include <functional>
#include <memory>

#include "controls/framed/RzCommon.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Imaging.h"

// The group notification of bitmap buttons (WParam: group index, LParam: the sender).
constexpr uint32_t CM_RZBMPBUTTONPRESSED = 0x0400 + 0x2020;

enum TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };
enum TButtonBorder : uint8_t { bbNone, bbSingle, bbButton };
enum TBtnSize : uint8_t { bszNeither, bszButtonToBitmap, bszStretchToButton, bszTileToButton };
enum TButtonStyle : uint8_t { bsAutoDetect, bsWin31, bsNew };
enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// A button of a group was pressed (m: WParam the group index, LParam the pressed button, of self's
// class): a fellow of the same group that is down as well comes up, and every fellow takes the
// pressed one's AllowAllUp. Returns whether self came up (and so wants repainting).
template <class B>
bool FollowGroupPress(const B& self, const TMessage& m, int groupIndex, bool& down,
                      TButtonState& state, bool& allowAllUp) {
    auto* sender = reinterpret_cast<const B*>(m.LParam);
    if (int(m.WParam) != groupIndex || sender == &self || !sender) return false;
    bool cameUp = sender->Down() && down;
    if (cameUp) {
        down = false;
        state = bsUp;
    }
    allowAllUp = sender->AllowAllUp();
    return cameUp;
}

class TRzButtonBitmaps : public TPersistent {
  public:
    TRzButtonBitmaps();
    ~TRzButtonBitmaps() override;

    TBitmap* Up() { return &up_; }
    TBitmap* UpAndFocused() { return &upAndFocused_; }
    TBitmap* Disabled() { return &disabled_; }
    TBitmap* Down() { return &down_; }
    TBitmap* StayDown() { return &stayDown_; }
    TBitmap* Hot() { return &hot_; }
    // Each copies the image into the owned bitmap and reports a change.
    virtual void SetUp(const TBitmap& b) { Copy(up_, b); }
    virtual void SetUpAndFocused(const TBitmap& b) { Copy(upAndFocused_, b); }
    virtual void SetDisabled(const TBitmap& b) { Copy(disabled_, b); }
    virtual void SetDown(const TBitmap& b) { Copy(down_, b); }
    virtual void SetStayDown(const TBitmap& b) { Copy(stayDown_, b); }
    virtual void SetHot(const TBitmap& b) { Copy(hot_, b); }
    TColor TransparentColor() const { return transparentColor_; }
    virtual void SetTransparentColor(TColor c);

    TNotifyEvent OnChange;
    void Changed();

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    void Copy(TBitmap& dst, const TBitmap& src);
    TBitmap up_, upAndFocused_, disabled_, down_, stayDown_, hot_;
    TColor transparentColor_ = clTeal;
};

class TRzBmpButton : public TCustomControl {
  public:
    explicit TRzBmpButton(TComponent* owner = nullptr);
    ~TRzBmpButton() override;

    bool AllowAllUp() const { return allowAllUp_; }
    virtual void SetAllowAllUp(bool v);
    int CaptionDownOffset() const { return captionDownOffset_; }
    virtual void SetCaptionDownOffset(int v);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int v) { modalResult_ = v; }
    int GroupIndex() const { return groupIndex_; }
    virtual void SetGroupIndex(int v);
    bool Down() const { return down_; }
    virtual void SetDown(bool v);
    TRzButtonBitmaps* Bitmaps() { return bitmaps_.get(); }
    TButtonBorder ButtonBorder() const { return buttonBorder_; }
    virtual void SetButtonBorder(TButtonBorder v);
    bool ShowDownPattern() const { return showDownPattern_; }
    virtual void SetShowDownPattern(bool v);
    bool ShowFocus() const { return showFocus_; }
    virtual void SetShowFocus(bool v);
    TBtnSize ButtonSize() const { return buttonSize_; }
    virtual void SetButtonSize(TBtnSize v);
    TButtonStyle ButtonStyle() const { return buttonStyle_; }
    virtual void SetButtonStyle(TButtonStyle v);
    TButtonLayout Layout() const { return layout_; }
    virtual void SetLayout(TButtonLayout v);
    int Margin() const { return margin_; }
    virtual void SetMargin(int v);
    int Spacing() const { return spacing_; }
    virtual void SetSpacing(int v);
    void SetButtonColor(TColor c);

    TButtonState State() const { return state_; }
    bool Hot() const { return hot_; }
    bool HasFocusFlag() const { return focused_; }

    void Click() override;
    void Loaded() override;
    void SetBounds(int left, int top, int width, int height) override;

    // Live bitmap buttons and whether the shared down pattern exists.
    static int LiveCount();
    static bool DownPatternExists();

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    // The face is composed off-screen and copied out whole.
    bool KeepsFace() const override { return true; }
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void KeyUp(uint16_t& key, TShiftState shift) override;
    void DblClick() override;
    void DoEnter() override;
    void DoExit() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void EnabledChanged() override;
    void FontChanged() override;
    void TextChanged() override;
    void Dispatch(TMessage& message) override;
    bool WantsKey(uint16_t key, TShiftState shift) const override;

  private:
    bool NewStyle() const { return buttonStyle_ == bsNew || buttonStyle_ == bsAutoDetect; }
    int BevelWidth() const { return NewStyle() ? 1 : 2; }
    void GroupStep();
    void FinishStep(bool counts);
    void AutoSizeStep();
    void BitmapsChanged();
    void RepaintNow() { Repaint(); }
    bool Over(int x, int y) const {
        return x >= 0 && x < ClientWidth() && y >= 0 && y <= ClientHeight();
    }
    void PlaceGlyphAndCaption(const TRect& client, TCanvas* canvas, const TBitmap* glyph,
                              TRect& glyphRect, TRect& captionRect) const;
    void MakeDisabledImage(TBitmap& out);

    bool allowAllUp_ = false;
    int captionDownOffset_ = 1;
    int modalResult_ = 0;
    int groupIndex_ = 0;
    bool down_ = false;
    std::unique_ptr<TRzButtonBitmaps> bitmaps_;
    TButtonBorder buttonBorder_ = bbNone;
    bool showDownPattern_ = true;
    bool showFocus_ = true;
    TBtnSize buttonSize_ = bszButtonToBitmap;
    TButtonStyle buttonStyle_ = bsAutoDetect;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;

    TButtonState state_ = bsUp;
    bool pressing_ = false;
    bool focused_ = false;
    bool hot_ = false;
};

const TEnumNames& ButtonBorderNames();
const TEnumNames& BtnSizeNames();
const TEnumNames& ButtonStyleNames();
const TEnumNames& ButtonLayoutNames();
