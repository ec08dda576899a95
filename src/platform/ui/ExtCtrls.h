#pragma once
// Panels, pictures, shapes, paint boxes, scroll boxes and the timer component.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Timer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StdCtrls.h"

class TPicture;
class QScrollArea;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

const TEnumNames& BevelCutNames();
// Value names of pen and brush styles, for the properties of any class that has one.
const TEnumNames& PenStyleNames();
const TEnumNames& BrushStyleNames();
const TClassInfo& PenClassInfo();
const TClassInfo& BrushClassInfo();

// A container that paints its bevels and a centred caption.
class TPanel : public TCustomControl {
  public:
    explicit TPanel(TComponent* owner = nullptr);

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut b);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut b);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);

    TRect ClientRect() const override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;

  private:
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TAlignment alignment_ = taCenter;
};

// A picture on the parent's surface.
class TImage : public TGraphicControl {
  public:
    explicit TImage(TComponent* owner = nullptr);
    ~TImage() override;

    TPicture* Picture() const { return picture_.get(); }
    // Loads image bytes (JPEG, PNG or BMP, by signature); raises on bad data.
    void LoadPictureBytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> PictureBytes() const;
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    bool Center() const { return center_; }
    void SetCenter(bool v);
    bool Proportional() const { return proportional_; }
    void SetProportional(bool v);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;

  private:
    TRect DestRect() const;
    std::unique_ptr<TPicture> picture_;
    bool stretch_ = false;
    bool center_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
    bool autoSize_ = false;
};

// Starts decoding, in the background, the pictures of those images of the form that show when
// it shows (visible, on visible parents), which their first paint would otherwise decode.
void DecodeShownImagesInBackground(const TComponent& form);

class TShape : public TGraphicControl {
  public:
    explicit TShape(TComponent* owner = nullptr);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType s);
    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;

  private:
    TShapeType shape_ = stRectangle;
    TPen pen_;
    TBrush brush_;
};

// A surface the program paints on in OnPaint.
class TPaintBox : public TGraphicControl {
  public:
    explicit TPaintBox(TComponent* owner = nullptr);
    TNotifyEvent OnPaint;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
};

// The scroll bar of a scroll box: position and range.
class TControlScrollBar {
  public:
    explicit TControlScrollBar(QScrollArea* area, bool vertical)
        : area_(area), vertical_(vertical) {}
    int Position() const;
    void SetPosition(int p);
    // The extent of the scrolled content; 0 follows the children.
    int Range() const { return range_; }
    void SetRange(int r);
    int Increment() const { return increment_; }
    void SetIncrement(int i);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Tracking() const { return tracking_; }
    void SetTracking(bool v);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool v) { smooth_ = v; }

  private:
    friend class TScrollBox;
    void Apply();
    QScrollArea* area_;
    bool vertical_;
    int range_ = 0;
    int increment_ = 8;
    bool visible_ = true;
    bool tracking_ = false;
    bool smooth_ = false;
    std::function<void()> onRange_;
};

const TClassInfo& ControlScrollBarClassInfo();

// A window onto a larger client area. A wheel that a handler marks handled scrolls nothing.
class TScrollBox : public TWinControl {
  public:
    explicit TScrollBox(TComponent* owner = nullptr);
    ~TScrollBox() override;

    TControlScrollBar* VertScrollBar() const { return vert_.get(); }
    TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
    QWidget* ClientWidget() const override;
    TRect ClientRect() const override;
    // Scrolls so the control is inside the visible part.
    void ScrollInView(TControl* control);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void AlignControls(TRect& rect) override;

  private:
    void UpdateRange();
    QScrollArea* area_;
    QWidget* client_;
    std::unique_ptr<TControlScrollBar> vert_;
    std::unique_ptr<TControlScrollBar> horz_;
};

// The timer of a window description: a component that is a core timer, ticking on the GUI
// thread inside every loop, nested modal ones included.
class TTimerComponent : public TComponent, public TTimer {
  public:
    explicit TTimerComponent(TComponent* owner = nullptr);

    // OnTimer handlers receive the component as Sender.
    void SetOnTimerEvent(const ::TNotifyEvent& handler);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();
};
