#pragma once
// The progress bar of the transfers' progress window: a flat bar in three colour levels (normal,
// from 70 % and from 90 %). It repaints only when the shown percentage or the 1/100-of-range
// block changes, so a transfer stepping through thousands of positions costs a hundred paints.

#include "platform/ui/Controls.h"

class TAdvProgressBar : public TGraphicControl {
  public:
    explicit TAdvProgressBar(TComponent* owner = nullptr);

    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    // Recomputes the block size and repaints, also when the value is the same.
    void SetMax(int v);
    int Position() const { return position_; }
    // Clamped to Min..Max; repaints when the whole percentage or the block changes.
    void SetPosition(int v);

    TColor LevelColor0() const { return level0_; }
    void SetLevelColor0(TColor c);
    TColor LevelColor1() const { return level1_; }
    void SetLevelColor1(TColor c);
    TColor LevelColor2() const { return level2_; }
    void SetLevelColor2(TColor c);

    // The whole percentage the bar shows, and the colour of its filled part.
    int Percent() const;
    TColor BarColor() const;
    // Paints requested so far, and paints done; for tests of the repaint rule.
    int RepaintCount() const { return repaints_; }
    int PaintCount() const { return paints_; }

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;

  private:
    int Block() const;
    void Changed();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int blockSize_ = 1;
    TColor level0_ = 0x00C08000;  // BGR: a blue bar
    TColor level1_ = 0x0000C0FF;  // orange from 70 %
    TColor level2_ = 0x000000FF;  // red from 90 %
    int repaints_ = 0;
    int paints_ = 0;
};

void RegisterGdiplusControls();
