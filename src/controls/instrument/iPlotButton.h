#pragma once
// A clickable part of another plot object: a legend's scroll button, a toolbar button. It is
// made by the object that shows it (with the plot as owner and no notification handlers, so no
// manager lists it), clicks on release over itself, repeats while held when asked to, and
// belongs to a group whose other members its owner releases.

#include <memory>

#include "controls/instrument/iPlotObjects.h"

class TTimer;

class TiPlotButton : public TiPlotObject {
  public:
    // onChange, when given, hears of the button's own property changes (its visibility).
    explicit TiPlotButton(TiPlotComponent* owner, TNotifyEvent onChange = nullptr);
    // The plot forgets the button as the object under the mouse before it goes.
    ~TiPlotButton() override;

    const TRect& DrawRect() const { return drawRect_; }
    void SetDrawRect(const TRect& r) { drawRect_ = r; }
    int Left() const { return drawRect_.Left; }
    int Top() const { return drawRect_.Top; }
    int Right() const { return drawRect_.Right; }
    int Bottom() const { return drawRect_.Bottom; }
    int Width() const { return drawRect_.Right - drawRect_.Left; }
    int Height() const { return drawRect_.Bottom - drawRect_.Top; }
    bool Down() const { return down_; }
    // A change repaints, then tells OnDownChange.
    void SetDown(bool v);
    bool TimerEnabled() const { return timerEnabled_; }
    void SetTimerEnabled(bool v) { timerEnabled_ = v; }
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int v) { groupIndex_ = v; }
    bool TimerRunning() const { return timer_ != nullptr; }

    TNotifyEvent OnClick, OnGroupClick, OnInvalidate, OnDownChange;

    void SetEnabled(bool v) override;
    bool iMouseHitTest(const TiPlotMouseData& d) override;
    void DoMouseLeft(const TiPlotMouseData& d) override;
    void DoMouseMove(const TiPlotMouseData&) override {}
    void DoMouseUp(const TiPlotMouseData& d) override;
    bool TakesPressAlone() const override { return true; }
    bool TakesMoveAlone() const override { return true; }
    // The owner repaints.
    void DoInvalidate();
    // The auto-repeat tick: the first comes after 500 ms, the next every 50 ms.
    void RepeatTimer();

  private:
    void FreeTimer();

    TRect drawRect_{};
    bool down_ = false;
    std::unique_ptr<TTimer> timer_;
    bool firstTimerMessage_ = false;
    bool timerEnabled_ = false;
    int groupIndex_ = 0;
};
