/*
 * Declares three controls and the up-down's events. TUpDown and TStatusBar derive from
 * TCustomControl and draw themselves; TProgressBar is a TWinControl around a QProgressBar. Each
 * class exposes its properties as getter and setter pairs that its property table names for
 * descriptions.
 */
#pragma once
// Up-downs, the status bar and the progress bar.

#include <functional>
#include <string>

#include "platform/ui/Controls.h"

class QProgressBar;

enum TUDOrientation { udHorizontal, udVertical };
enum TUDBtnType { btNext, btPrev };
// Step passes updUp with btNext and updDown with btPrev; it never passes updNone.
enum TUpDownDirection { updNone, updUp, updDown };
enum TProgressBarOrientation { pbHorizontal, pbVertical };

using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TUDChangingEventEx = std::function<void(TObject* Sender, bool& AllowChange, int16_t NewValue,
                                              TUpDownDirection Direction)>;

// Two arrow buttons that step a position. A visible up-down keeps Position within Min..Max; a
// hidden one holds any value it is given, since the windows use hidden ones as plain counters.
class TUpDown : public TCustomControl {
  public:
    // Starts at 17 by 25 pixels, with range 0..100 and position 0.
    explicit TUpDown(TComponent* owner = nullptr);

    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    int Increment() const { return increment_; }
    // These setters neither clamp nor repaint; the new values take effect at the next step or key
    // press.
    void SetIncrement(int v) { increment_ = v; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool v) { wrap_ = v; }
    bool ArrowKeys() const { return arrowKeys_; }
    void SetArrowKeys(bool v) { arrowKeys_ = v; }
    TUDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TUDOrientation o);
    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* c);
    bool Thousands() const { return thousands_; }
    // The associate's text keeps its old grouping until the position next changes.
    void SetThousands(bool v) { thousands_ = v; }

    // Steps as a press on a button does: OnChanging/OnChangingEx may refuse, then OnClick.
    void Step(TUDBtnType button);

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;
    TUDChangingEventEx OnChangingEx;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void VisibleChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

  private:
    int Clamp(int v) const;
    void UpdateAssociate();
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    bool wrap_ = false;
    bool arrowKeys_ = true;
    bool thousands_ = true;
    TUDOrientation orientation_ = udVertical;
    // Watched through FreeNotification, so it is cleared when that control is destroyed.
    TWinControl* associate_ = nullptr;
    int pressed_ = -1;
};

// A bar at the bottom of a window showing one simple text.
class TStatusBar : public TCustomControl {
  public:
    // Starts at 185 by 19 pixels, aligned to the bottom of its parent.
    explicit TStatusBar(TComponent* owner = nullptr);

    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool v);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& s);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;

  private:
    bool simplePanel_ = true;
    std::string simpleText_;
};

// A bar filled from Min to Position, where Position always lies between Min and the larger of Min
// and Max.
class TProgressBar : public TWinControl {
  public:
    // Creates its QProgressBar, hides the bar's text and starts at 150 by 16 pixels.
    explicit TProgressBar(TComponent* owner = nullptr);

    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    int Step() const { return step_; }
    void SetStep(int v) { step_ = v; }
    void StepIt();
    void StepBy(int delta);
    TProgressBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TProgressBarOrientation o);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool v) { smooth_ = v; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  private:
    void Apply();
    // The base's widget seen as a QProgressBar; every setter that changes the bar goes through
    // Apply.
    QProgressBar* bar_;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 10;
    bool smooth_ = false;
    TProgressBarOrientation orientation_ = pbHorizontal;
};
