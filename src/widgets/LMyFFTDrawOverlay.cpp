// What the view lays over its curves: band markers, captions, the selected band's fill, the free
// text and the marker line. Each is held as state and laid on the plot page at every composition,
// over the columns whose fingerprints changed.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/ui/Canvas.h"
#include "widgets/CurveFill.h"
#include "widgets/LMyFFTDraw.h"

namespace {

// Captions use fixed C formats of our own; nothing a user types reaches them.
std::string Formatted(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

constexpr TColor kMarkerLabelColour = clWhite;
constexpr TColor kOtherCaptionColour = clWhite;
constexpr TColor kMarkerLineColour = clRed;
constexpr TColor kMarkerPointColour = clYellow;
// A scratch bitmap of one size for the fill's outline strips. It must be the page's very size:
// the toolkit clips a line against the whole image when the clip is not a plain rectangle.
// The views are of a few sizes and all draw on the one thread, so one bitmap per size serves
// them all; they are kept to the end, past the toolkit's own.
TBitmap* FillScratch(int width, int height) {
    static auto* scratches = new std::vector<std::unique_ptr<TBitmap>>;
    for (const auto& b : *scratches)
        if (b->Width() == width && b->Height() == height) return b.get();
    if (scratches->size() >= 8) scratches->erase(scratches->begin());
    scratches->push_back(std::make_unique<TBitmap>(width, height));
    return scratches->back().get();
}

// Points to which GetBlockPos answers for a slot outside the table: no mouse gets near it.
constexpr int kNowhere = -32768;

// Where a marker's centre lies in its shape's bitmap, and the narrowest pen that covers the
// hatched inside of the shape (a narrower one lets the hatch show, and the page through it).
constexpr int kShapeCentre = 8;
constexpr int kShapePenWidth = 5;

// A marker's square or circle drawn with a pen of penWidth (at least kShapePenWidth, at most
// 2 x kShapeCentre - 7), centred at (kShapeCentre,
// kShapeCentre) of a bitmap whose other pixels are see-through; made once per look and kept
// for every view. Stroking a wide pen round a circle cost more than the rest of a marker, and
// the markers are laid again at every step of a drag. The shape's pixels are all solid (no
// smoothing) and its hatched inside lies wholly under the pen, so the copy gives the very pixels
// drawing it in place gives.
const TBitmap* MarkerShape(bool circle, TColor colour, int penWidth) {
    struct Shape {
        bool circle;
        TColor colour;
        int penWidth;
        std::unique_ptr<TBitmap> bitmap;
    };
    static std::vector<Shape> shapes;
    for (const Shape& s : shapes)
        if (s.circle == circle && s.colour == colour && s.penWidth == penWidth)
            return s.bitmap.get();
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(2 * kShapeCentre, 2 * kShapeCentre);
    // Any colour but the shape's own stands for "see-through".
    const TColor key = (ColorToRGB(colour) & 0xFFFFFF) ^ 0x000001;
    TCanvas* c = bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(key);
    c->FillRect(Rect(0, 0, 2 * kShapeCentre, 2 * kShapeCentre));
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(colour);
    c->Pen()->SetWidth(penWidth);
    c->Brush()->SetStyle(bsClear);
    const int lo = kShapeCentre - 3, hi = kShapeCentre + 3;
    if (circle)
        c->Ellipse(lo, lo, hi, hi);
    else
        c->Rectangle(lo, lo, hi, hi);
    bitmap->SetTransparentColor(key);
    bitmap->SetTransparent(true);
    bitmap->Canvas()->ReleasePainter();  // drawn: its see-through picture can be kept
    shapes.push_back({circle, colour, penWidth, std::move(bitmap)});
    return shapes.back().bitmap.get();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Markers

void LMyFFTDraw::DrawBlock(double y, double x, int32_t colour, int index, bool hidden, int kind) {
    if (!ValidSlot(index)) return;
    MarkerSlot& s = slots_[index];
    s.axisX = x;
    s.axisY = y;
    s.colour = colour;
    SetBlockPosition(ScreenX(x), ScreenY(y), index);
    s.kind = kind;
    s.hidden = hidden;
    OverlaysChanged();
}

void LMyFFTDraw::SetBlockParameter(int index, double freq, double gain, double q, int type) {
    if (!ValidSlot(index)) return;
    MarkerSlot& s = slots_[index];
    s.freq = freq;
    s.gain = gain;
    s.q = q;
    s.type = type;
    OverlaysChanged();
}

void LMyFFTDraw::SetBlockPosition(double sx, double sy, int index) {
    if (!ValidSlot(index)) return;
    MarkerSlot& s = slots_[index];
    s.screenX = sx;
    s.screenY = sy;
    s.screen = TPoint{PixelPos(sx), PixelPos(sy)};
}

TPoint LMyFFTDraw::GetBlockPos(int index) const {
    if (!ValidSlot(index)) return TPoint{kNowhere, kNowhere};
    return slots_[index].screen;
}

void LMyFFTDraw::FreeTextFont(TCanvas* c) const {
    TFont font = *c->Font();
    if (!text_.fontName.empty()) font.SetName(text_.fontName);
    c->SetFont(font);
}

void LMyFFTDraw::DrawMarker(TCanvas* c, const MarkerSlot& s, double sx, double sy, int index,
                            int penWidth) {
    if (s.kind < kMarkerSquare || s.kind > kMarkerHighPass) return;
    const int x = PixelPos(sx), y = PixelPos(sy);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetColor(s.colour);
    c->Pen()->SetWidth(penWidth);
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsCross);
    if (penWidth >= kShapePenWidth) {
        c->Draw(x - kShapeCentre, y - kShapeCentre,
                MarkerShape(s.kind == kMarkerCircle, s.colour, penWidth));
    } else if (s.kind == kMarkerCircle) {
        c->Ellipse(x - 3, y - 3, x + 3, y + 3);
    } else {
        c->Rectangle(x - 3, y - 3, x + 3, y + 3);
    }
    c->Pen()->SetWidth(1);
    c->Brush()->SetStyle(bsClear);
    FreeTextFont(c);
    c->Font()->SetColor(kMarkerLabelColour);
    if (s.kind == kMarkerSquare || s.kind == kMarkerCircle) {
        c->Font()->SetSize(11);
        c->TextOut(x - 3, y - 23, std::to_string(index + 1));
    } else {
        c->Font()->SetSize(8);
        c->TextOut(x - 8, y - 20, s.kind == kMarkerLowPass ? "LPF" : "HPF");
    }
}

bool LMyFFTDraw::NearPage(double sx, double sy, const TRect& reach) const {
    // Slots never placed sit at the axis origin, far off the page: most of the 50 draw nothing
    // that shows.
    const TRect& page = plotPage_.Source();
    return sx + reach.Right >= page.Left && sx + reach.Left < page.Right &&
           sy + reach.Bottom >= page.Top && sy + reach.Top < page.Bottom;
}

void LMyFFTDraw::PlanMarkers(ComposeSteps& steps, TStripPrints* prints) {
    if (plotPage_.Empty()) return;
    // What a marker (pen 5, label above) can colour around the marker's point, before its
    // label's width is known; and a caption (up to three lines from -69 to +46, 8 pt).
    static const TRect kMarkerReach = Rect(-16, -30, 48, 10);
    static const TRect kCaptionReach = Rect(-24, -75, 120, 66);
    TCanvas* c = plotPage_.Canvas();
    for (int i = 0; i < kMarkerSlots; ++i) {
        const MarkerSlot& s = slots_[i];
        const double sx = ScreenX(s.axisX), sy = ScreenY(s.axisY);
        if (s.hidden || !NearPage(sx, sy, kMarkerReach)) continue;
        if (s.kind < kMarkerSquare || s.kind > kMarkerHighPass) continue;
        const int x = PixelPos(sx), y = PixelPos(sy);
        const bool numbered = s.kind == kMarkerSquare || s.kind == kMarkerCircle;
        const std::string label = numbered                   ? std::to_string(i + 1)
                                  : s.kind == kMarkerLowPass ? "LPF"
                                                             : "HPF";
        const int labelLeft = numbered ? x - 3 : x - 8;
        // The shape's bitmap, and the label with a few pixels for the glyphs' overhang.
        const int first = std::min(x - 8, labelLeft - 4);
        const int last =
            std::max(x + 8, labelLeft + LabelTextWidth(c, label, numbered ? 11 : 8) + 4);
        if (prints) {
            TPrint print;
            print.Add(1).Add(i).Add(s.kind).Add(s.colour).Add(x).Add(y).Add(Color());
            print.Add(text_.fontName).Add(c->TextAlign());
            const bool leftAligned = c->TextAlign() == (TA_LEFT | TA_TOP);
            prints->Add(leftAligned ? first : 0, leftAligned ? last : plotPage_.Width(), print);
        }
        const MarkerSlot slot = s;
        steps.push_back({first, last, [this, slot, sx, sy, i](TCanvas* canvas, const TColumnRuns&) {
                             DrawMarker(canvas, slot, sx, sy, i, 5);
                         }});
    }
    // The captions after every marker, so one font serves each kind of text.
    for (int i = 0; parameterDisplay_ && i < kMarkerSlots; ++i) {
        const MarkerSlot& s = slots_[i];
        if (s.hidden || s.kind != kMarkerCircle) continue;
        if (s.axisX == selected_.x && s.axisY == selected_.gain) continue;
        if (!NearPage(ScreenX(s.axisX), ScreenY(s.gain), kCaptionReach)) continue;
        PlanCaption(steps, prints,
                    CaptionLines(static_cast<int>(s.type - 1), s.gain, static_cast<float>(s.freq),
                                 s.q, false),
                    s.axisX, s.gain, kOtherCaptionColour);
    }
}

void LMyFFTDraw::BlockPaint() { PaintNow(&LMyFFTDraw::PlanMarkers); }

int LMyFFTDraw::LabelTextWidth(TCanvas* c, const std::string& text, int size) {
    // Measuring lays the text out: the few texts the overlays show are measured once each.
    std::string key = text_.fontName + '\x1f' + std::to_string(size) + '\x1f' + text;
    if (auto it = labelWidths_.find(key); it != labelWidths_.end()) return it->second;
    const TFont saved = *c->Font();
    FreeTextFont(c);
    c->Font()->SetSize(size);
    const int width = c->TextWidth(text);
    c->SetFont(saved);
    if (labelWidths_.size() > 4096) labelWidths_.clear();
    labelWidths_.emplace(std::move(key), width);
    return width;
}

// ---------------------------------------------------------------------------------------------
// Captions

std::vector<LMyFFTDraw::CaptionLine> LMyFFTDraw::CaptionLines(int kind, double gain, float freq,
                                                              double q, bool selectedLayout) const {
    const std::string f =
        freq < 1000 ? Formatted("%4.1fHz", freq) : Formatted("%4.2fKHz", freq * 0.001);
    const std::string g = Formatted("%4.1fdB", gain);
    const std::string qText = Formatted("Q:%4.2f", q);
    const bool above = gain <= 0;
    if (kind == 0) {
        if (above) return {{qText, -69}, {f, -56}, {g, -43}};
        return {{qText, 20}, {f, 33}, {g, 46}};
    }
    if (kind < 3) {
        // The selected shelf's caption sits a line higher than the other bands' captions.
        if (above)
            return selectedLayout ? std::vector<CaptionLine>{{f, -56}, {g, -43}}
                                  : std::vector<CaptionLine>{{f, -46}, {g, -33}};
        return {{f, 20}, {g, 33}};
    }
    if (above) return {{f, -43}};
    return {{f, 20}};
}

void LMyFFTDraw::DrawCaption(const std::vector<CaptionLine>& lines, double x, double gain,
                             TColor colour) {
    if (plotPage_.Empty()) return;
    TCanvas* c = plotPage_.Canvas();
    const int sx = PixelPos(ScreenX(x)), sy = PixelPos(ScreenY(gain));
    c->Pen()->SetColor(colour);
    c->Pen()->SetWidth(1);
    c->Brush()->SetStyle(bsClear);
    FreeTextFont(c);
    c->Font()->SetColor(colour);
    c->Font()->SetSize(8);
    for (const CaptionLine& line : lines) c->TextOut(sx - 20, sy + line.dy, line.text);
    PageTouched();
}

void LMyFFTDraw::PlanCaption(ComposeSteps& steps, TStripPrints* prints,
                             std::vector<CaptionLine> lines, double x, double gain, TColor colour) {
    if (plotPage_.Empty() || lines.empty()) return;
    TCanvas* c = plotPage_.Canvas();
    const int sx = PixelPos(ScreenX(x)), sy = PixelPos(ScreenY(gain));
    int widest = 0;
    for (const CaptionLine& line : lines)
        widest = std::max(widest, LabelTextWidth(c, line.text, 8));
    const bool leftAligned = c->TextAlign() == (TA_LEFT | TA_TOP);
    const int first = leftAligned ? sx - 20 - 4 : 0;
    const int last = leftAligned ? sx - 20 + widest + 4 : plotPage_.Width();
    if (prints) {
        TPrint print;
        print.Add(2).Add(sx).Add(sy).Add(colour).Add(text_.fontName).Add(c->TextAlign());
        for (const CaptionLine& line : lines) print.Add(line.text).Add(line.dy);
        prints->Add(first, last, print);
    }
    steps.push_back({first, last,
                     [this, lines = std::move(lines), x, gain, colour](
                         TCanvas*, const TColumnRuns&) { DrawCaption(lines, x, gain, colour); }});
}

void LMyFFTDraw::DrawParam(int kind, double gain, double x, float freq, double q, int32_t colour) {
    selected_.kind = kind;
    selected_.gain = gain;
    selected_.x = x;
    selected_.freq = freq;
    selected_.q = q;
    selected_.colour = colour;
    OverlaysChanged();
}

void LMyFFTDraw::ShowParam(int kind, double gain, double x, float freq, double q, TColor colour) {
    DrawCaption(CaptionLines(kind, gain, freq, q, false), x, gain, colour);
}

void LMyFFTDraw::SetParameterDisplay(bool show) {
    parameterDisplay_ = show;
    OverlaysChanged();
}

// ---------------------------------------------------------------------------------------------
// The selected band

void LMyFFTDraw::DrawCurveFill(int /*kind*/, const double* y, int n) {
    // Callers pass the 4096-point response; a longer array is taken only as far as the grid.
    n = std::clamp(n, 0, kPlotPoints);
    if (!y) n = 0;
    selected_.fill.assign(y, y + n);
    OverlaysChanged();
}

void LMyFFTDraw::SetCurveDisplay(bool show) {
    selected_.display = show;
    OverlaysChanged();
}

void LMyFFTDraw::FillCurve(std::vector<TPoint>& curve) const {
    const double w = GetPlotWidth(), h = GetPlotHeight();
    const auto& fill = selected_.fill;
    curve.resize(fill.size());
    for (size_t i = 0; i < fill.size(); ++i)
        curve[i] = TPoint{PixelPos(w * (static_cast<double>(i) - xMin_) / (xMax_ - xMin_)),
                          PixelPos(h - h * (fill[i] - yMin_) / (yMax_ - yMin_))};
}

void LMyFFTDraw::FillClosing(std::vector<TPoint>& closing) const {
    auto at = [&](double x, double y) {
        return TPoint{PixelPos(ScreenX(x)), PixelPos(ScreenY(y))};
    };
    const double edge = selected_.gain >= 0 ? yMax_ : yMin_;
    closing.clear();
    switch (selected_.kind) {
        case 0:  // peak: back along 0 dB
            closing = {at(10, 0), at(20000, 0)};
            break;
        case 1:  // low shelf: along 0 dB, then up or down the left edge
            closing = {at(20000, 0), at(10, 0), at(10, 0), at(10, edge)};
            break;
        case 2:  // high shelf
            closing = {at(20000, edge), at(20000, 0), at(20000, 0), at(10, 0)};
            break;
        default:
            if (selected_.kind >= 3)  // cuts: down to the bottom of the plot
                closing = {at(20000, 0), at(20000, yMin_), at(20000, yMin_), at(10, yMin_)};
            break;
    }
}

void LMyFFTDraw::PlanSelected(ComposeSteps& steps, TStripPrints* prints) {
    if (!selected_.display || plotPage_.Empty()) return;
    const SelectedBand& s = selected_;
    PlanCaption(steps, prints, CaptionLines(s.kind, s.gain, s.freq, s.q, true), s.x, s.gain,
                s.colour);
    if (s.fill.empty()) return;
    const int w = plotPage_.Width(), h = plotPage_.Height();
    FillPlan& plan = fillPlan_;
    std::vector<TPoint> closing;
    FillClosing(closing);
    // The curve's thousands of points are worked out again only when what they come from
    // changed: every view's page is laid again at a preset recall, most with their fills as
    // they were.
    const bool sameCurve = plan.fill && plan.width == w && plan.height == h &&
                           plan.xMin == xMin_ && plan.xMax == xMax_ && plan.yMin == yMin_ &&
                           plan.yMax == yMax_ && plan.response == s.fill;
    std::vector<TPoint> curve;
    if (!sameCurve) {
        FillCurve(curve);
        plan.response = s.fill;
        plan.xMin = xMin_;
        plan.xMax = xMax_;
        plan.yMin = yMin_;
        plan.yMax = yMax_;
    }
    if (!plan.fill || plan.width != w || plan.height != h ||
        (!sameCurve && plan.curve != curve) || plan.closing != closing) {
        if (!sameCurve) plan.curve = std::move(curve);
        // Only the part of the 4096-point spline over the page is drawn as a spline.
        plan.fill = std::make_shared<const TBandFill>(
            PlanBandFill(SpanNear(plan.curve, plotPage_.Source(), 2), closing, w, h));
        plan.prints.Reset(w);
        AddBandFillPrints(*plan.fill, plan.prints);
        plan.closing = std::move(closing);
        plan.width = w;
        plan.height = h;
    }
    std::shared_ptr<const TBandFill> fill = plan.fill;
    if (fill->figure.size() < 2) return;
    if (prints) prints->Add(plan.prints);
    steps.push_back({0, w - 1, [this, fill](TCanvas*, const TColumnRuns& runs) {
                         DrawBandFill(plotPage_.Bitmap(), *fill, runs,
                                      FillScratch(plotPage_.Width(), plotPage_.Height()));
                     }});
}

void LMyFFTDraw::CuveDisplayPaint() { PaintNow(&LMyFFTDraw::PlanSelected); }

// ---------------------------------------------------------------------------------------------
// Free text and marker line

void LMyFFTDraw::DrawTextA(int x, int y, int size, TColor colour, const char* fontName,
                           const char* text) {
    text_.x = x;
    text_.y = y;
    text_.size = size;
    text_.colour = colour;
    text_.fontName = fontName ? fontName : "";
    text_.text = text ? text : "";
    OverlaysChanged();
}

void LMyFFTDraw::PlanText(ComposeSteps& steps, TStripPrints* prints) {
    if (text_.text.empty() || plotPage_.Empty()) return;
    // A banner across the page: taken as reaching every column.
    if (prints) {
        TPrint print;
        print.Add(3).Add(text_.x).Add(text_.y).Add(text_.size).Add(text_.colour);
        print.Add(text_.fontName).Add(text_.text).Add(plotPage_.Canvas()->TextAlign());
        prints->AddEverywhere(print.Value());
    }
    steps.push_back({0, plotPage_.Width() - 1, [this](TCanvas* c, const TColumnRuns&) {
                         FreeTextFont(c);
                         c->Font()->SetSize(text_.size);
                         c->Font()->SetColor(text_.colour);
                         c->Brush()->SetStyle(bsClear);
                         c->SetBkMode(TRANSPARENT);
                         c->TextOut(text_.x, text_.y, text_.text);
                     }});
}

void LMyFFTDraw::TextPaint() { PaintNow(&LMyFFTDraw::PlanText); }

void LMyFFTDraw::DrawLine(double x, TColor colour, bool marker) {
    line_.x = x;
    line_.colour = colour;
    line_.marker = marker;
    line_.shown = true;
    line_.screenX = PixelPos(ScreenX(x));
    OverlaysChanged();
}

void LMyFFTDraw::PlanLine(ComposeSteps& steps, TStripPrints* prints) {
    if (!line_.shown || plotPage_.Empty()) return;
    const int sx = PixelPos(ScreenX(line_.x));
    const int sy = PixelPos(ScreenY(-3.0));
    line_.screenX = sx;
    if (prints) {
        TPrint print;
        print.Add(4).Add(sx).Add(sy).Add(line_.colour).Add(line_.marker).Add(Height());
        prints->Add(sx - 5, sx + 5, print);
    }
    steps.push_back({sx - 5, sx + 5, [this, sx, sy](TCanvas* c, const TColumnRuns&) {
                         c->Pen()->SetWidth(1);
                         c->Pen()->SetColor(kMarkerLineColour);
                         c->Pen()->SetStyle(psDot);
                         c->SetBkMode(TRANSPARENT);
                         c->MoveTo(sx, 0);
                         c->LineTo(sx, Height() - 10);
                         c->Pen()->SetStyle(psSolid);
                         if (line_.marker) {
                             c->Pen()->SetColor(kMarkerPointColour);
                             c->Brush()->SetStyle(bsClear);
                             c->Rectangle(sx - 4, sy - 4, sx + 4, sy + 4);
                         }
                     }});
}

void LMyFFTDraw::LinePaint() { PaintNow(&LMyFFTDraw::PlanLine); }

// ---------------------------------------------------------------------------------------------
// Composition

void LMyFFTDraw::PaintNow(void (LMyFFTDraw::*plan)(ComposeSteps&, TStripPrints*)) {
    ComposeSteps steps;
    (this->*plan)(steps, nullptr);
    if (steps.empty()) return;
    RunSteps(steps, plotPage_.Canvas(), {{0, plotPage_.Width()}});
    PageTouched();
}

void LMyFFTDraw::RunSteps(const ComposeSteps& steps, TCanvas* c, const TColumnRuns& runs) {
    for (const ComposeStep& step : steps) {
        const bool reaches = std::any_of(runs.begin(), runs.end(), [&](const auto& run) {
            return step.first < run.second && step.last >= run.first;
        });
        if (reaches) step.draw(c, runs);
    }
}

void LMyFFTDraw::ComposePlotPage() {
    overlaysDirty_ = false;
    if (plotPage_.Empty()) return;
    const int w = plotPage_.Width(), h = plotPage_.Height();
    PlanCurves();
    TStripPrints prints = curvePrints_;
    ComposeSteps steps;
    PlanMarkers(steps, &prints);
    PlanLine(steps, &prints);
    PlanText(steps, &prints);
    PlanSelected(steps, &prints);
    if (pageTouched_ || composedHeight_ != h) composedPrints_.Reset(0);
    const TColumnRuns runs = prints.Differing(composedPrints_);
    composedPrints_ = std::move(prints);
    composedHeight_ = h;
    pageTouched_ = false;
    if (runs.empty()) return;
    const bool whole = runs.size() == 1 && runs[0].first == 0 && runs[0].second >= w;
    const bool grid = curvesShown_ && curvesWidth_ == w && curvesHeight_ == h;
    // A plain copy of the grid's pixels: far cheaper than drawing one bitmap onto the other.
    if (grid && whole) {
        plotPage_.Bitmap()->Assign(gridLayer_);
    } else if (grid) {
        for (const auto& [left, right] : runs)
            plotPage_.Bitmap()->CopyPixels(gridLayer_, Rect(left, 0, right, h));
    }
    TCanvas* c = plotPage_.Canvas();
    if (!whole) {
        TRegion region;
        for (const auto& [left, right] : runs)
            region.Combine(TRegion::FromRect(Rect(left, 0, right, h)), RGN_OR);
        c->SelectClipRegion(region);
    }
    composing_ = true;
    if (grid) {
        for (const CurveShape& shape : curveShapes_)
            DrawCurveShape(c, shape, runs.front().first, runs.back().second);
    } else {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(plotPage_.Source());
    }
    c->SetBkMode(TRANSPARENT);
    RunSteps(steps, c, runs);
    composing_ = false;
    if (!whole) c->ClearClip();
    if (whole)
        plotPage_.MarkChanged();
    else
        plotPage_.MarkChanged(Rect(runs.front().first, 0, runs.back().second, h));
}
