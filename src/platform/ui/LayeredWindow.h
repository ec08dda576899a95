#pragma once
// A frameless, topmost top-level window that shows one 32-bit image with its per-pixel alpha
// over whatever lies behind, at a constant window opacity on top. It never takes the focus and
// never activates itself; a click only reports. Splash screens draw into a bitmap and push it.

#include <functional>
#include <memory>

#include "platform/core/Types.h"

class TBitmap;
class TRegion;
class QWidget;
class TLayeredWidget;

class TLayeredWindow {
  public:
    TLayeredWindow();
    ~TLayeredWindow();
    TLayeredWindow(const TLayeredWindow&) = delete;
    TLayeredWindow& operator=(const TLayeredWindow&) = delete;

    // Screen position and size.
    void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const;
    // Centres the window on the primary screen's work area.
    void CenterOnScreen();
    void Show();
    void Hide();
    bool Visible() const;
    // Above every ordinary window (the default), or stacked as any other window.
    void SetStayOnTop(bool stayOnTop);
    bool StayOnTop() const;
    // Shows a copy of image (32-bit with alpha) at the constant opacity (0..255).
    void Update(const TBitmap& image, int opacity);
    int Opacity() const { return opacity_; }
    // Limits the window to the region (window coordinates); an empty region removes the limit.
    void SetRegion(const TRegion& region);
    // The pixels last pushed, as they show before the window's opacity (for tests).
    const TBitmap& Shown() const;

    std::function<void()> OnClick;

    QWidget* Widget() const;  // platform layer and tests only

  private:
    std::unique_ptr<TLayeredWidget> widget_;
    std::unique_ptr<TBitmap> shown_;
    int opacity_ = 255;
    bool opacitySet_ = false;
};
