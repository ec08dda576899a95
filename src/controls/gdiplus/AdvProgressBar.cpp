#include "controls/gdiplus/AdvProgressBar.h"

#include <algorithm>

#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "controls/gdiplus/GDIPPictureContainer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TypInfo.h"

namespace {
constexpr int kLevel1Percent = 70;
constexpr int kLevel2Percent = 90;
constexpr int kBlocks = 100;
}  // namespace

const TClassInfo& TAdvProgressBar::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TAdvProgressBar>("TAdvProgressBar")
            .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
            .Creatable()
            .Int("Min", &TAdvProgressBar::Min, &TAdvProgressBar::SetMin, 0)
            .Int("Max", &TAdvProgressBar::Max, &TAdvProgressBar::SetMax, 100)
            .Int("Position", &TAdvProgressBar::Position, &TAdvProgressBar::SetPosition, 0)
            .Color("Level0Color", &TAdvProgressBar::LevelColor0, &TAdvProgressBar::SetLevelColor0)
            .Color("Level1Color", &TAdvProgressBar::LevelColor1, &TAdvProgressBar::SetLevelColor1)
            .Color("Level2Color", &TAdvProgressBar::LevelColor2, &TAdvProgressBar::SetLevelColor2)
            .Build();
    return info;
}
const TClassInfo& TAdvProgressBar::ClassInfo() const { return StaticClassInfo(); }

void RegisterGdiplusControls() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TAdvProgressBar::StaticClassInfo());
    RegisterGdiplusPictureClasses();
    RegisterTrackBarControls();
    RegisterCurvyControls();
}

TAdvProgressBar::TAdvProgressBar(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 150, 18);
    SetColor(0x00FFFFFF);
    blockSize_ = std::max(1, (max_ - min_) / kBlocks);
}

int TAdvProgressBar::Percent() const {
    const int range = max_ - min_;
    if (range <= 0) return 0;
    return static_cast<int>((static_cast<int64_t>(position_ - min_) * 100) / range);
}

int TAdvProgressBar::Block() const { return (position_ - min_) / blockSize_; }

TColor TAdvProgressBar::BarColor() const {
    const int p = Percent();
    if (p >= kLevel2Percent) return level2_;
    if (p >= kLevel1Percent) return level1_;
    return level0_;
}

void TAdvProgressBar::Changed() {
    ++repaints_;
    // The transfers step the bar from reply handlers while a modal progress window runs its
    // own loop; a paint left for later would show the bar lagging a whole transfer behind.
    Repaint();
}

void TAdvProgressBar::SetMin(int v) {
    if (v == min_) return;
    min_ = v;
    if (max_ < min_) max_ = min_;
    position_ = std::clamp(position_, min_, max_);
    blockSize_ = std::max(1, (max_ - min_) / kBlocks);
    Changed();
}

void TAdvProgressBar::SetMax(int v) {
    // Every transfer sets its maximum as it starts, also the same one again: the bar is drawn
    // afresh each time.
    max_ = std::max(v, min_);
    position_ = std::clamp(position_, min_, max_);
    blockSize_ = std::max(1, (max_ - min_) / kBlocks);
    Changed();
}

void TAdvProgressBar::SetPosition(int v) {
    v = std::clamp(v, min_, max_);
    if (v == position_) return;
    const int oldPercent = Percent();
    const int oldBlock = Block();
    position_ = v;
    if (Percent() != oldPercent || Block() != oldBlock) Changed();
}

void TAdvProgressBar::SetLevelColor0(TColor c) {
    level0_ = c;
    Changed();
}
void TAdvProgressBar::SetLevelColor1(TColor c) {
    level1_ = c;
    Changed();
}
void TAdvProgressBar::SetLevelColor2(TColor c) {
    level2_ = c;
    Changed();
}

void TAdvProgressBar::Paint() {
    ++paints_;
    TCanvas* c = Canvas();
    const TRect all = Rect(0, 0, Width(), Height());
    c->Brush()->SetColor(Color());
    c->FillRect(all);
    const int range = max_ - min_;
    if (range <= 0) return;
    const int filled =
        static_cast<int>(static_cast<int64_t>(position_ - min_) * (Width() - 2) / range);
    if (filled <= 0) return;
    c->Brush()->SetColor(BarColor());
    c->FillRect(Rect(1, 1, 1 + filled, Height() - 1));
}
