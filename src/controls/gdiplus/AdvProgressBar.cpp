/*
 * Draws a gauge from a flat settings snapshot and hosts the control that builds that snapshot.
 * TAdvProgressBar keeps its state in fields, and every paint copies that state into a
 * TGaugeSettings through Settings(), with Position carrying the percentage and Value the raw
 * position. DrawGauge renders that copy into an offscreen bitmap that Paint blits. DrawGauge draws
 * the frame, then the optional level backgrounds, then either stacked segments or one
 * level-coloured fill, then the endless marker and the text, each step drawing over the ones
 * before it. Setters end in Changed or PaintNow, both of which count the request and repaint at
 * once.
 */
#include "controls/gdiplus/AdvProgressBar.h"

#include <algorithm>
#include <cmath>

#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/CurvyControls.h"
#include "controls/gdiplus/GDIPPictureContainer.h"
#include "controls/gdiplus/GdiplusDisplayRegister.h"
#include "platform/core/SafeFormat.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/TypInfo.h"

namespace {

// Nearest integer, halves to the even one.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// Painted into the corners before the rounded frame, so that Paint can make exactly those pixels
// transparent.
constexpr TColor kKeyColor = 0xFF00FF;

const TEnumNames& OrientationNames() {
    static const TEnumNames names = {{"goHorizontal", goHorizontal}, {"goVertical", goVertical}};
    return names;
}

// Pen and brush take the same colour, so the rectangle's one-pixel outline matches its inside.
void FillGaugeRect(TCanvas* c, const TRect& r, TColor color) {
    c->Pen()->SetColor(color);
    c->Pen()->SetStyle(psSolid);
    c->Brush()->SetColor(color);
    c->Brush()->SetStyle(bsSolid);
    c->Rectangle(r);
}

// A segment in its colour pair: flat, or in two halves across the bar's thickness with the
// colour in the middle and its partner at both edges.
void PaintSegment(TCanvas* c, const TRect& s, TColor color, TColor colorTo,
                  const TGaugeSettings& g) {
    if (!g.ShowGradient) {
        FillGaugeRect(c, s, color);
        return;
    }
    const bool vertical = g.Orientation == goVertical;
    if (!vertical) {
        // The segment splits at its middle row: the top half fades from the partner colour into
        // the colour and the bottom half fades back out, so the colour itself sits on the centre
        // line. Example: Top 2 and Bottom 16 split at row 9.
        const int mid = s.Top + (s.Bottom - s.Top) / 2;
        DrawGaugeGradient(c, colorTo, color, g.Steps, {s.Left, s.Top, s.Right, mid}, false);
        DrawGaugeGradient(c, color, colorTo, g.Steps, {s.Left, mid, s.Right, s.Bottom}, false);
    } else {
        const int mid = s.Left + (s.Right - s.Left) / 2;
        DrawGaugeGradient(c, colorTo, color, g.Steps, {s.Left, s.Top, mid, s.Bottom}, true);
        DrawGaugeGradient(c, color, colorTo, g.Steps, {mid, s.Top, s.Right, s.Bottom}, true);
    }
}

// Nothing is drawn unless at least one background colour is set. The zone lengths split the inner
// length at the two level percentages, and the last zone takes what remains, so the three lengths
// add up to len. Example: len 126 with levels 70 and 90 gives z0 = Round(88.2) = 88, z1 =
// Round(25.2) = 25 and z2 = 13.
void DrawLevelBackgrounds(TCanvas* c, const TRect& r, int len, const TGaugeSettings& g) {
    if (g.Level0BkColor == clNone && g.Level1BkColor == clNone && g.Level2BkColor == clNone) return;
    const int z0 = Round(g.Level1Perc / 100.0 * len);
    const int z1 = Round(len * (g.Level2Perc - g.Level1Perc) / 100.0);
    const int z2 = len - z0 - z1;
    TRect zones[3];
    if (g.Orientation == goHorizontal) {
        zones[0] = {r.Left + 2, r.Top + 1, r.Left + z0, r.Bottom - 1};
        zones[1] = {zones[0].Right, r.Top + 1, zones[0].Right + z1, r.Bottom - 1};
        zones[2] = {zones[1].Right, r.Top + 1, zones[1].Right + z2, r.Bottom - 1};
    } else {
        // Vertical zones grow upward from the bottom, and each one is stacked on the Top of the
        // one before.
        zones[0] = {r.Left + 1, r.Bottom - z0 + 1, r.Right - 1, r.Bottom - 2};
        zones[1] = {r.Left + 1, zones[0].Top - z1, r.Right - 1, zones[0].Top};
        zones[2] = {r.Left + 1, zones[1].Top - 1 - z2, r.Right - 1, zones[1].Top - 1};
    }
    const TColor colors[3] = {g.Level0BkColor, g.Level1BkColor, g.Level2BkColor};
    for (int i = 0; i < 3; ++i)
        if (colors[i] != clNone) FillGaugeRect(c, zones[i], colors[i]);
}

// Paints the filled part as up to three segments, one per level zone, each in its own colour pair,
// and stops in the zone the percentage reaches. Example: len 126, levels 70 and 90 and Position 80
// give r0 = 88 (capped at Level1Perc) and r1 = Round(12.6) = 13, then it returns before the third
// zone.
void DrawStacked(TCanvas* c, const TRect& r, int len, const TGaugeSettings& g) {
    const bool h = g.Orientation == goHorizontal;
    const int r0 = Round(std::min(g.Position, g.Level1Perc) / 100.0 * len);
    const TRect s0 = h ? TRect{r.Left + 2, r.Top + 1, r.Left + r0, r.Bottom - 1}
                       : TRect{r.Left + 1, r.Bottom - r0 + 1, r.Right - 1, r.Bottom - 2};
    PaintSegment(c, s0, g.Level0Color, g.Level0ColorTo, g);
    if (g.Position < g.Level1Perc) return;
    const int r1 = Round(len * (std::min(g.Position, g.Level2Perc) - g.Level1Perc) / 100.0);
    const TRect s1 = h ? TRect{s0.Right, r.Top + 1, s0.Right + r1, r.Bottom - 1}
                       : TRect{r.Left + 1, s0.Top - r1, r.Right - 1, s0.Top};
    PaintSegment(c, s1, g.Level1Color, g.Level1ColorTo, g);
    if (g.Position < g.Level2Perc) return;
    // At 100 percent the last segment takes the rest of len instead of a rounded share, so the
    // fill ends exactly at the far edge whatever r0 and r1 rounded to.
    const int r2 =
        g.Position == 100 ? len - r0 - r1 : Round(len * (g.Position - g.Level2Perc) / 100.0);
    const TRect s2 = h ? TRect{s1.Right, r.Top + 1, s1.Right + r2, r.Bottom - 1}
                       : TRect{r.Left + 1, s1.Top - 1 - r2, r.Right - 1, s1.Top - 1};
    PaintSegment(c, s2, g.Level2Color, g.Level2ColorTo, g);
}

// Picks one colour pair by the percentage: Level3 at 100 or more, Level2 from Level2Perc, Level1
// from Level1Perc, else Level0. It then fills either one smooth bar or a row of blocks.
void DrawLevel(TCanvas* c, const TRect& r, int len, const TGaugeSettings& g) {
    TColor color = g.Level0Color, colorTo = g.Level0ColorTo;
    if (g.Position >= 100) {
        color = g.Level3Color, colorTo = g.Level3ColorTo;
    } else if (g.Position >= g.Level2Perc) {
        color = g.Level2Color, colorTo = g.Level2ColorTo;
    } else if (g.Position >= g.Level1Perc) {
        color = g.Level1Color, colorTo = g.Level1ColorTo;
    }
    const bool h = g.Orientation == goHorizontal;
    if (g.CompletionSmooth) {
        const int f = Round(g.Position / 100.0 * len);
        PaintSegment(c,
                     h ? TRect{r.Left + 2, r.Top + 2, r.Left + f, r.Bottom - 2}
                       : TRect{r.Left + 2, r.Bottom - f, r.Right - 2, r.Bottom - 2},
                     color, colorTo, g);
        return;
    }
    c->Brush()->SetColor(g.BackgroundColor);
    // In block mode each block is 7 pixels wide with a 2-pixel gap, so there is one block per 9
    // pixels of fill. Example: len 126 at 50 percent gives f = 63, which draws the first block
    // plus f / 9 - 1 = 6 more and no remainder piece, since 63 % 9 is 0.
    const int f = Round(g.Position * len / 100.0);
    // A fill too short for a whole block shows one piece f - 1 pixels long, and nothing at all
    // when f is 0 or 1.
    if (f <= 9) {
        if (f > 1)
            PaintSegment(c,
                         h ? TRect{r.Left + 2, r.Top + 2, r.Left + 2 + f - 1, r.Bottom - 2}
                           : TRect{r.Left + 2, r.Bottom - 2 - (f - 1), r.Right - 2, r.Bottom - 2},
                         color, colorTo, g);
        return;
    }
    TRect b = h ? TRect{r.Left + 2, r.Top + 2, r.Left + 9, r.Bottom - 2}
                : TRect{r.Left + 2, r.Bottom - 9, r.Right - 2, r.Bottom - 2};
    PaintSegment(c, b, color, colorTo, g);
    for (int i = 0; i < f / 9 - 1; ++i) {
        if (h) {
            b.Left = b.Right + 2;
            b.Right = b.Left + 7;
        } else {
            b.Bottom = b.Top - 2;
            b.Top = b.Bottom - 7;
        }
        PaintSegment(c, b, color, colorTo, g);
    }
    // A remainder of 3 to 8 pixels becomes a shorter last block, while a remainder of 1 or 2
    // pixels is dropped. Example: f = 40 draws four full blocks and a last one of rest - 1 = 3
    // pixels.
    const int rest = f % 9;
    if (rest > 2) {
        if (h) {
            b.Left = b.Right + 2;
            b.Right = b.Left + rest - 1;
        } else {
            b.Bottom = b.Top - 2;
            // In a vertical bar the last block is kept from rising past the inner top edge.
            b.Top = std::max(r.Top + 2, b.Bottom - (rest - 1));
        }
        PaintSegment(c, b, color, colorTo, g);
    }
}

// Paints the background over the full bar everywhere except a window from p - 10 to p + 12, and
// that window is what shows as the marker. Example: a 128-pixel bar at InfinitePos 50 gives p =
// Round(0.5 * 124) = 62, so it clears up to Left + 52 and from Left + 74 onward. The min and max
// keep each cleared rectangle from turning inside out near the ends.
void DrawInfiniteMarker(TCanvas* c, const TRect& r, const TGaugeSettings& g) {
    const bool h = g.Orientation == goHorizontal;
    const int w = h ? r.Right - r.Left : r.Bottom - r.Top;
    const int p = w > 4 ? Round(g.InfinitePos / 100.0 * (w - 4)) : 0;
    c->Pen()->SetColor(g.BackgroundColor);
    c->Brush()->SetColor(g.BackgroundColor);
    c->Brush()->SetStyle(bsSolid);
    if (h) {
        c->Rectangle(r.Left + 2, r.Top + 1, std::max(r.Left + 2, r.Left + p - 10), r.Bottom - 1);
        c->Rectangle(std::min(r.Right - 2, r.Left + p + 12), r.Top + 2, r.Right - 2, r.Bottom - 2);
    } else {
        c->Rectangle(r.Left + 2, r.Top + 2, r.Right - 2, std::max(r.Top + 2, r.Top + p - 10));
        c->Rectangle(r.Left + 2, std::min(r.Bottom - 2, r.Top + p + 12), r.Right - 2, r.Bottom - 2);
    }
}

}  // namespace

std::string GaugeText(const TGaugeSettings& g) {
    // A stored format shows the raw position and the maximum ("%d of %d"); a format the safe
    // formatter refuses falls back to the plain text rather than showing garbage.
    if (!g.Format.empty()) {
        std::string out;
        const FormatArg args[] = {FormatArg(g.Value), FormatArg(g.Max)};
        if (FormatSafe(out, g.Format, args)) return out;
    }
    // Without a usable format the text is the percentage with a percent sign, or the raw position
    // when ShowPercentage is off.
    return g.ShowPercentage ? std::to_string(g.Position) + "%" : std::to_string(g.Value);
}

// A steps value of zero or less counts as one band. Band i gets the from colour plus i per-channel
// increments, so the last band stops one increment short of the to colour. The vertical flag lays
// the bands side by side across the width. Each band is drawn one pixel thicker than its share and
// clipped at the far edge, so rounded offsets leave no gaps. Example: height 8 with 8 steps gives
// 1-pixel shares at offsets 0 to 7, each drawn 2 pixels tall.
void DrawGaugeGradient(TCanvas* c, TColor from, TColor to, int steps, const TRect& r,
                       bool vertical) {
    const int n = steps <= 0 ? 1 : steps;
    const TColor f = ColorToRGB(from), t = ColorToRGB(to);
    const double dr = (GetRValue(t) - GetRValue(f)) / double(n);
    const double dg = (GetGValue(t) - GetGValue(f)) / double(n);
    const double db = (GetBValue(t) - GetBValue(f)) / double(n);
    const double s = vertical ? (r.Right - r.Left) / double(n) : (r.Bottom - r.Top) / double(n);
    for (int i = 0; i < n; ++i) {
        const TColor color = RGB(GetRValue(f) + Round(i * dr), GetGValue(f) + Round(i * dg),
                                 GetBValue(f) + Round(i * db));
        c->Pen()->SetColor(color);
        c->Brush()->SetColor(color);
        c->Brush()->SetStyle(bsSolid);
        const int o = Round(i * s);
        if (vertical)
            c->Rectangle(r.Left + o, r.Top, std::min(r.Left + o + int(s) + 1, r.Right), r.Bottom);
        else
            c->Rectangle(r.Left, r.Top + o, r.Right, std::min(r.Top + o + int(s) + 1, r.Bottom));
    }
}

void DrawGauge(TCanvas* c, const TRect& r, const TGaugeSettings& settings) {
    // Works on a copy, so the endless-mode overrides below never reach the caller's settings.
    TGaugeSettings g = settings;
    if (g.Rounded) FillGaugeRect(c, r, kKeyColor);
    // Endless mode fills the whole bar. Position 100 picks the Level3 pair when the bar is not
    // stacked. Thresholds of 101 keep a stacked bar in its first segment, which then spans the
    // full length.
    if (g.Infinite) {
        g.Position = 100;
        g.Level1Perc = g.Level2Perc = 101;
    }
    c->Brush()->SetColor(g.BackgroundColor);
    c->Brush()->SetStyle(bsSolid);
    c->Pen()->SetColor(g.ShowBorder ? g.BorderColor : g.BackgroundColor);
    c->Pen()->SetStyle(psSolid);
    if (g.Rounded)
        c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 6, 6);
    else
        c->Rectangle(r);
    // len is the inner length: two pixels less than the bar's extent along its orientation.
    const int len = (g.Orientation == goHorizontal ? r.Right - r.Left : r.Bottom - r.Top) - 2;
    DrawLevelBackgrounds(c, r, len, g);
    // A zero percentage leaves only the frame and the backgrounds. Infinite never reaches this
    // case because of the override above.
    if (g.Position > 0) {
        if (g.Stacked)
            DrawStacked(c, r, len, g);
        else
            DrawLevel(c, r, len, g);
    }
    // Drawn after the fill so it can cut the full bar down to the marker window.
    if (g.Infinite) DrawInfiniteMarker(c, r, g);
    if (g.ShowPosition) {
        c->Brush()->SetStyle(bsClear);
        c->SetFont(g.Font);
        const std::string text = GaugeText(g);
        const int tw = c->TextWidth(text), th = c->TextHeight(text);
        c->SetTextAlign(TA_LEFT | TA_TOP);
        if (g.Orientation == goHorizontal) {
            c->TextOut(r.Left + (r.Right - r.Left) / 2 - tw / 2,
                       r.Top + (r.Bottom - r.Top) / 2 - th / 2, text);
        } else {
            // Orientation is in tenths of a degree, so 900 turns the text to read from bottom to
            // top. Its start point therefore lies below the centre by half the text width. The
            // orientation is reset afterwards so later text on the canvas is level.
            c->Font()->SetOrientation(900);
            c->TextOut(r.Left + (r.Right - r.Left) / 2 - th / 2,
                       r.Top + (r.Bottom - r.Top) / 2 + tw / 2, text);
            c->Font()->SetOrientation(0);
        }
    }
}

// ---- TAdvProgressBar --------------------------------------------------------------------------

const TClassInfo& TAdvProgressBar::StaticClassInfo() {
    using B = TAdvProgressBar;
    // Each property reads and writes through the control's getter and setter, so a loaded value
    // gets the same clamping and repainting as a live write.
    static const TClassInfo info =
        TClassBuilder<B>("TAdvProgressBar")
            .Inherit<TGraphicControl>(TGraphicControl::StaticClassInfo())
            .Creatable()
            .Bool("Animated", &B::Animated, &B::SetAnimated, false)
            .Color("BackgroundColor", &B::BackgroundColor, &B::SetBackgroundColor, 0xFFFFFF)
            .Color("BorderColor", &B::BorderColor, &B::SetBorderColor, 0x808080)
            .Bool("CompletionSmooth", &B::CompletionSmooth, &B::SetCompletionSmooth, false)
            .Str("Format", &B::Format, &B::SetFormat)
            .Bool("Infinite", &B::Infinite, &B::SetInfinite, false)
            .Int("InfiniteInterval", &B::InfiniteInterval, &B::SetInfiniteInterval, 50)
            .Color("Level0Color", &B::Level0Color, &B::SetLevel0Color, 0x00FF00)
            .Color("Level0ColorTo", &B::Level0ColorTo, &B::SetLevel0ColorTo)
            .Color("Level1Color", &B::Level1Color, &B::SetLevel1Color, 0x00FFFF)
            .Color("Level1ColorTo", &B::Level1ColorTo, &B::SetLevel1ColorTo)
            .Color("Level2Color", &B::Level2Color, &B::SetLevel2Color)
            .Color("Level2ColorTo", &B::Level2ColorTo, &B::SetLevel2ColorTo)
            .Color("Level3Color", &B::Level3Color, &B::SetLevel3Color, 0x0000FF)
            .Color("Level3ColorTo", &B::Level3ColorTo, &B::SetLevel3ColorTo)
            .Int("Level1Perc", &B::Level1Perc, &B::SetLevel1Perc)
            .Int("Level2Perc", &B::Level2Perc, &B::SetLevel2Perc)
            .Color("Level0BkColor", &B::Level0BkColor, &B::SetLevel0BkColor, clNone)
            .Color("Level1BkColor", &B::Level1BkColor, &B::SetLevel1BkColor, clNone)
            .Color("Level2BkColor", &B::Level2BkColor, &B::SetLevel2BkColor, clNone)
            .Int("Min", &B::Min, &B::SetMin, 0)
            .Int("Max", &B::Max, &B::SetMax, 100)
            .Enum("Orientation", &B::Orientation, &B::SetOrientation, OrientationNames(),
                  goHorizontal)
            .Int("Position", &B::Position, &B::SetPosition)
            .Bool("Rounded", &B::Rounded, &B::SetRounded, true)
            .Bool("ShowBorder", &B::ShowBorder, &B::SetShowBorder)
            .Bool("ShowGradient", &B::ShowGradient, &B::SetShowGradient, true)
            .Bool("ShowPercentage", &B::ShowPercentage, &B::SetShowPercentage, true)
            .Bool("ShowPosition", &B::ShowPosition, &B::SetShowPosition, true)
            .Bool("Stacked", &B::Stacked, &B::SetStacked, false)
            .Int("Steps", &B::Steps, &B::SetSteps, 8)
            .Str("Version", &B::Version, &B::SetVersion)
            .Build();
    return info;
}
const TClassInfo& TAdvProgressBar::ClassInfo() const { return StaticClassInfo(); }

// A static flag makes repeated calls register each class only once. The progress bar is registered
// first, then the picture, track bar, curvy and display classes.
void RegisterGdiplusControls() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TAdvProgressBar::StaticClassInfo());
    RegisterGdiplusPictureClasses();
    RegisterTrackBarControls();
    RegisterCurvyControls();
    RegisterGdiplusDisplayControls();
}

// The timer is created stopped with the default interval. Only UpdateTimer starts it, once
// Infinite and Animated are both true.
TAdvProgressBar::TAdvProgressBar(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 128, 18);
    SetParentFont(false);
    Font()->SetName("Verdana");
    Font()->SetSize(10);
    timer_ = std::make_unique<TTimer>();
    timer_->SetEnabled(false);
    timer_->SetInterval(infiniteInterval_);
    timer_->SetOnTimer([this](void*) { InfiniteTimerTick(); });
}

// The timer is stopped in the destructor body, while every field its callback touches still
// exists. The timer object itself is released afterwards, with the other members.
TAdvProgressBar::~TAdvProgressBar() { timer_->SetEnabled(false); }

// Equal ends give 0 instead of dividing by zero. Example: Min 0, Max 200 and Position 101 give
// 50.5, which rounds to 50.
int TAdvProgressBar::Percent() const {
    if (max_ == min_) return 0;
    return Round(double(position_ - min_) / double(max_ - min_) * 100.0);
}

// Uses the same thresholds as DrawLevel, applied to Percent().
TColor TAdvProgressBar::BarColor() const {
    const int p = Percent();
    if (p >= 100) return level3_;
    if (p >= level2Perc_) return level2_;
    if (p >= level1Perc_) return level1_;
    return level0_;
}

void TAdvProgressBar::Changed() {
    ++repaints_;
    // The transfers change the bar from reply handlers while a modal window runs its own loop;
    // a paint left for later would show the bar lagging a whole transfer behind.
    Repaint();
}

void TAdvProgressBar::PaintNow() {
    ++repaints_;
    Repaint();
}

// maxIncrement_ is one hundredth of the range in whole units, and it is 0 for ranges under 100,
// which makes every position write paint. The upper clamp bound never drops below min_, so the
// clamp bounds stay ordered while Max is still below the new Min.
void TAdvProgressBar::SetMin(int v) {
    min_ = v;
    maxIncrement_ = (max_ - min_) / 100;
    position_ = std::clamp(position_, min_, std::max(min_, max_));
    Changed();
}

void TAdvProgressBar::SetMax(int v) {
    max_ = v;
    maxIncrement_ = (max_ - min_) / 100;
    // Mirrors SetMin: the lower bound is capped at max_ so the clamp bounds stay ordered.
    position_ = std::clamp(position_, std::min(min_, max_), max_);
    Changed();
}

void TAdvProgressBar::SetPosition(int v) {
    // An out-of-range write shows the end it was clamped to, as any other write does.
    v = std::clamp(v, min_, std::max(min_, max_));
    position_ = v;
    const int p = Percent();
    // Paints when there is no block size, when the write lands on a block boundary, when it enters
    // a new block, or when the whole percentage changed. Any other write only updates the fields.
    // Example: a range of 0 to 1000 gives blocks of 10, so after 500 a write of 503 stays in block
    // 50 at 50 percent and does not paint, while a write of 510 does.
    if (maxIncrement_ == 0 || v % maxIncrement_ == 0 || v / maxIncrement_ != oldBlockPos_ ||
        p != oldPos_)
        PaintNow();
    oldPos_ = p;
    // The block is remembered only when a block size exists, which avoids dividing by zero.
    if (maxIncrement_ != 0) oldBlockPos_ = v / maxIncrement_;
}

void TAdvProgressBar::UpdateTimer() { timer_->SetEnabled(infinite_ && animated_); }

// Turning endless mode on restarts the marker at the near end.
void TAdvProgressBar::SetInfinite(bool v) {
    infinite_ = v;
    UpdateTimer();
    if (v) infinitePos_ = 0;
    Changed();
}

void TAdvProgressBar::SetAnimated(bool v) {
    animated_ = v;
    UpdateTimer();
    Changed();
}

void TAdvProgressBar::SetInfiniteInterval(int v) {
    infiniteInterval_ = v;
    // The stored value is kept as given, but the timer never gets an interval below 1.
    timer_->SetInterval(static_cast<uint32_t>(std::max(1, v)));
}

// Moves the marker 4 percent per tick, bouncing between 0 and 100: reaching an end clamps the
// marker there and reverses its direction. Moving up from 0, it reaches 100 after 25 ticks. Each
// tick ends in an immediate repaint.
void TAdvProgressBar::InfiniteTimerTick() {
    if (infiniteInc_) {
        infinitePos_ += 4;
        if (infinitePos_ >= 100) {
            infinitePos_ = 100;
            infiniteInc_ = false;
        }
    } else {
        infinitePos_ -= 4;
        if (infinitePos_ <= 0) {
            infinitePos_ = 0;
            infiniteInc_ = true;
        }
    }
    PaintNow();
}

std::string TAdvProgressBar::ShownText() const { return GaugeText(Settings()); }

// The values are listed in TGaugeSettings field order, so the two must change together. Position
// receives Percent(), while Value receives the raw position_.
TGaugeSettings TAdvProgressBar::Settings() const {
    return TGaugeSettings{
        level0_,     level0To_,         level1_,       level1To_,   level2_,         level2To_,
        level3_,     level3To_,         level1Perc_,   level2Perc_, borderColor_,    level0Bk_,
        level1Bk_,   level2Bk_,         showBorder_,   stacked_,    showPercentage_, showPosition_,
        *Font(),     completionSmooth_, showGradient_, steps_,      Percent(),       position_,
        max_,        backgroundColor_,  orientation_,  rounded_,    format_,         infinite_,
        infinitePos_};
}

// The canvas painter is released before the caller uses the bitmap.
void TAdvProgressBar::PaintTo(TBitmap& bitmap) const {
    bitmap.SetSize(Width(), Height());
    DrawGauge(bitmap.Canvas(), Rect(0, 0, Width(), Height()), Settings());
    bitmap.Canvas()->ReleasePainter();
}

// Draws offscreen first and copies the result in one Draw. paints_ counts these calls for
// PaintCount.
void TAdvProgressBar::Paint() {
    ++paints_;
    TBitmap bitmap;
    PaintTo(bitmap);
    if (rounded_) {
        // The corners the rounded background leaves in the key colour show what lies behind.
        bitmap.SetTransparentMode(tmAuto);
        bitmap.SetTransparent(true);
    }
    Canvas()->Draw(0, 0, &bitmap);
}
