#pragma once
// A custom hint window: a frameless tooltip window that never takes the focus, placed in screen
// coordinates and painted by its control like any other (a track bar's drag position).

#include <string>

#include "platform/ui/Controls.h"

class THintWindow : public TCustomControl {
  public:
    explicit THintWindow(TComponent* owner = nullptr);
    ~THintWindow() override;

    // The size the text needs, at (0, 0).
    virtual TRect CalcHintRect(int maxWidth, const std::string& hint);
    // Shows the window at rect (screen coordinates) with the text, on top and without
    // activating it.
    virtual void ActivateHint(const TRect& rect, const std::string& hint);
    // Hides the window.
    void ReleaseHandle();
    bool Showing() const;

  protected:
    // Sets the window's screen bounds and shows it on top without activating it.
    void ShowAt(const TRect& rect);
    // Plain look: the window colour and the centred text.
    void Paint() override;
};

// The work area of the screen that holds p (screen coordinates).
TRect MonitorWorkAreaAt(const TPoint& p);
