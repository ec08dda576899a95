#pragma once
// The progress bar of the transfer window: a bordered, optionally rounded bar filled in one of
// four level colours (chosen by the percentage, or stacked zone by zone), as one smooth bar or
// as 7-pixel blocks, each with a two-half gradient, with an optional moving marker for an
// endless mode and the percentage centred on it.
//
// The transfers step it from reply handlers while a modal window runs its own loop, so the
// Position setter paints at once, but only for writes that change what is shown: the whole
// percentage, the 1/100-of-range block, or a write landing on a whole block.

#include <memory>
#include <string>

#include "platform/core/Timer.h"
#include "platform/ui/Controls.h"

class TCanvas;
class TBitmap;

enum TGaugeOrientation { goHorizontal, goVertical };

struct TGaugeSettings {
    TColor Level0Color, Level0ColorTo, Level1Color, Level1ColorTo, Level2Color, Level2ColorTo,
        Level3Color, Level3ColorTo;
    int Level1Perc, Level2Perc;
    TColor BorderColor, Level0BkColor, Level1BkColor, Level2BkColor;
    bool ShowBorder, Stacked, ShowPercentage, ShowPosition;
    TFont Font;
    bool CompletionSmooth, ShowGradient;
    int Steps;
    int Position;  // the percentage
    int Value;     // the raw position
    int Max;
    TColor BackgroundColor;
    TGaugeOrientation Orientation;
    bool Rounded;
    std::string Format;
    bool Infinite;
    int InfinitePos;
};

// Draws the whole bar into r; the rounded corners are left magenta (0xFF00FF) for keying.
void DrawGauge(TCanvas* canvas, const TRect& r, const TGaugeSettings& s);
// The text the bar shows: Format applied to the position and the maximum when set (and
// accepted), else the percentage with "%" or the raw position.
std::string GaugeText(const TGaugeSettings& s);
// Bands of a linear gradient across rect, from one colour to the other.
void DrawGaugeGradient(TCanvas* canvas, TColor from, TColor to, int steps, const TRect& r,
                       bool vertical);

class TAdvProgressBar : public TGraphicControl {
  public:
    explicit TAdvProgressBar(TComponent* owner = nullptr);
    ~TAdvProgressBar() override;

    int Min() const { return min_; }
    // Both ends re-clamp the position.
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    // Clamped into Min..Max; paints at once when the write changes what is shown.
    void SetPosition(int v);

    TColor Level0Color() const { return level0_; }
    void SetLevel0Color(TColor c) { Store(level0_, c); }
    TColor Level0ColorTo() const { return level0To_; }
    void SetLevel0ColorTo(TColor c) { Store(level0To_, c); }
    TColor Level1Color() const { return level1_; }
    void SetLevel1Color(TColor c) { Store(level1_, c); }
    TColor Level1ColorTo() const { return level1To_; }
    void SetLevel1ColorTo(TColor c) { Store(level1To_, c); }
    TColor Level2Color() const { return level2_; }
    void SetLevel2Color(TColor c) { Store(level2_, c); }
    TColor Level2ColorTo() const { return level2To_; }
    void SetLevel2ColorTo(TColor c) { Store(level2To_, c); }
    TColor Level3Color() const { return level3_; }
    void SetLevel3Color(TColor c) { Store(level3_, c); }
    TColor Level3ColorTo() const { return level3To_; }
    void SetLevel3ColorTo(TColor c) { Store(level3To_, c); }
    int Level1Perc() const { return level1Perc_; }
    void SetLevel1Perc(int v) { Store(level1Perc_, v); }
    int Level2Perc() const { return level2Perc_; }
    void SetLevel2Perc(int v) { Store(level2Perc_, v); }
    TColor Level0BkColor() const { return level0Bk_; }
    void SetLevel0BkColor(TColor c) { StoreChanged(level0Bk_, c); }
    TColor Level1BkColor() const { return level1Bk_; }
    void SetLevel1BkColor(TColor c) { StoreChanged(level1Bk_, c); }
    TColor Level2BkColor() const { return level2Bk_; }
    void SetLevel2BkColor(TColor c) { StoreChanged(level2Bk_, c); }
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor c) { Store(borderColor_, c); }
    TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(TColor c) { Store(backgroundColor_, c); }
    bool ShowBorder() const { return showBorder_; }
    void SetShowBorder(bool v) { Store(showBorder_, v); }
    bool Stacked() const { return stacked_; }
    void SetStacked(bool v) { Store(stacked_, v); }
    bool ShowPercentage() const { return showPercentage_; }
    void SetShowPercentage(bool v) { Store(showPercentage_, v); }
    bool ShowPosition() const { return showPosition_; }
    void SetShowPosition(bool v) { Store(showPosition_, v); }
    bool CompletionSmooth() const { return completionSmooth_; }
    void SetCompletionSmooth(bool v) { Store(completionSmooth_, v); }
    bool ShowGradient() const { return showGradient_; }
    void SetShowGradient(bool v) { Store(showGradient_, v); }
    int Steps() const { return steps_; }
    void SetSteps(int v) { Store(steps_, v); }
    TGaugeOrientation Orientation() const { return orientation_; }
    void SetOrientation(TGaugeOrientation v) { Store(orientation_, v); }
    bool Rounded() const { return rounded_; }
    void SetRounded(bool v) { Store(rounded_, v); }
    // A printf-style text of the position and the maximum ("%d of %d"), in place of the
    // percentage.
    const std::string& Format() const { return format_; }
    void SetFormat(const std::string& v) { Store(format_, v); }
    bool Infinite() const { return infinite_; }
    void SetInfinite(bool v);
    bool Animated() const { return animated_; }
    void SetAnimated(bool v);
    int InfiniteInterval() const { return infiniteInterval_; }
    void SetInfiniteInterval(int v);
    int InfinitePos() const { return infinitePos_; }
    std::string Version() const { return "1.2.0.1"; }
    void SetVersion(const std::string&) {}

    // The whole percentage the bar shows: (Position - Min) / (Max - Min), halves to even.
    int Percent() const;
    std::string ShownText() const;
    // The level colour of the filled part (not stacked).
    TColor BarColor() const;
    // Redraws asked for (the setter's own paints and invalidations) and paints done; for tests
    // of the repaint rule.
    int RepaintCount() const { return repaints_; }
    int PaintCount() const { return paints_; }
    // Draws the bar as it shows now into a bitmap of its size.
    void PaintTo(TBitmap& bitmap) const;
    // One step of the endless marker (what its timer does).
    void InfiniteTimerTick();

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;

  private:
    template <class T>
    void Store(T& field, const T& value) {
        field = value;
        Changed();
    }
    template <class T>
    void StoreChanged(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();
    void PaintNow();
    void UpdateTimer();
    TGaugeSettings Settings() const;

    TColor level0_ = 0x00FF00, level0To_ = 0xE1FFE1;
    TColor level1_ = 0x00FFFF, level1To_ = 0xCAFFFF;
    TColor level2_ = 0x53A9FF, level2To_ = 0xA8D3FF;
    TColor level3_ = 0x0000FF, level3To_ = 0xCACAFF;
    int level1Perc_ = 70, level2Perc_ = 90;
    TColor borderColor_ = 0x808080;
    bool showBorder_ = true;
    bool stacked_ = false;
    bool showPercentage_ = true;
    bool completionSmooth_ = false;
    bool showGradient_ = true;
    int steps_ = 8;
    int position_ = 50;
    TColor backgroundColor_ = 0xFFFFFF;
    TGaugeOrientation orientation_ = goHorizontal;
    bool showPosition_ = true;
    int min_ = 0;
    int max_ = 100;
    int maxIncrement_ = 1;
    bool rounded_ = true;
    std::string format_;
    bool animated_ = false;
    bool infinite_ = false;
    int infinitePos_ = 0;
    bool infiniteInc_ = false;
    int infiniteInterval_ = 50;
    int oldBlockPos_ = 0;
    int oldPos_ = 0;
    TColor level0Bk_ = clNone, level1Bk_ = clNone, level2Bk_ = clNone;
    std::unique_ptr<TTimer> timer_;
    int repaints_ = 0;
    int paints_ = 0;
};

void RegisterGdiplusControls();
