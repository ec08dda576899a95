// The view's pages: layout, grid, ticks, axes, curves, labels and titles, and how pages reach the
// screen.

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "widgets/CurvePath.h"
#include "widgets/LMyFFTDraw.h"

// ---------------------------------------------------------------------------------------------
// Pages

TPaintPage::TPaintPage() = default;

// Width and height are clamped at zero, so bounds given the wrong way round give an empty page
// rather than a negative one. realised_ is true only when the bitmap already has the new size: a
// 300x200 bitmap given (10, 20, 310, 220) keeps it. Source is the page in its own pixels from the
// origin; destination is where it lands on the control.
void TPaintPage::SetPageBounds(int left, int top, int right, int bottom) {
    const int w = std::max(right - left, 0), h = std::max(bottom - top, 0);
    realised_ = bitmap_.Width() == w && bitmap_.Height() == h;
    source_ = Rect(0, 0, w, h);
    destination_ = Rect(left, top, left + w, top + h);
    MarkChanged();
}

// The first change since the page was last copied records r as the part to copy. Later changes
// widen that box to cover both: part (10, 10, 20, 20) and r (15, 5, 30, 12) give (10, 5, 30, 20).
// When the page is changed but no longer partial, the whole page is due already and nothing is
// added.
void TPaintPage::MarkChanged(const TRect& r) {
    if (!changed) {
        changed = true;
        partial = true;
        part = r;
    } else if (partial) {
        part = Rect(std::min(part.Left, r.Left), std::min(part.Top, r.Top),
                    std::max(part.Right, r.Right), std::max(part.Bottom, r.Bottom));
    }
}

// A page of zero size has nothing to fill, so this returns before touching its canvas. Otherwise
// the fill covers the source rectangle, which is the whole page.
void TPaintPage::ClearPage(TColor colour) {
    if (Empty()) return;
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(colour);
    c->FillRect(source_);
    MarkChanged();
}

void TPaintPage::SetPageFont(const TFont& font) { Canvas()->SetFont(font); }

// A page looked at is brought up to date, whether or not its panel shows.
TPaintPage& LMyFFTDraw::Page(PageId page) {
    // CatchUp runs first, so a draw deferred while the view sat on a hidden panel is done before
    // the caller reads the page.
    CatchUp();
    return pages_[static_cast<size_t>(page)];
}
const TPaintPage& LMyFFTDraw::Page(PageId page) const {
    // The cast lets const callers such as PaintPagesTo bring a deferred page up to date as well.
    const_cast<LMyFFTDraw*>(this)->CatchUp();
    return pages_[static_cast<size_t>(page)];
}

// This only acts when a draw was deferred and no paint is under way. With painting_ set,
// DrawAllPlots and UpdatePaintPage draw even on a hidden panel instead of deferring again.
// UpdatePaintPage also stops before invalidating, so catching up never asks for another paint.
void LMyFFTDraw::CatchUp() {
    if (!deferred_ || painting_) return;
    painting_ = true;
    DrawAllPlots();
    if (overlaysDirty_) ComposePlotPage();
    painting_ = false;
    deferred_ = false;
}

namespace {

TFloatFormat ToFloatFormat(TStringFloatFormat f) { return static_cast<TFloatFormat>(f); }

// The widest of 10^k x pi for k = -100..100 as the labels would write it: the room the vertical
// labels and the coordinates get whatever the axis shows. Formatting 201 numbers is the slowest
// part of a layout, and a window description sets many properties one by one, each laying the
// view out again: the answer is kept per font and format.
int WidestNumber(TCanvas* canvas, const std::string& prefix, TStringFloatFormat format,
                 int precision, int digits) {
    // The cache is shared by every view and never emptied. Each key joins the prefix, the font's
    // name, height and style, and the format, precision and digits, separated by "|".
    static std::map<std::string, int> known;
    const TFont* f = canvas->Font();
    const std::string key = prefix + "|" + f->Name() + "|" + std::to_string(f->Height()) + "|" +
                            std::to_string(f->Style()) + "|" + std::to_string(format) + "|" +
                            std::to_string(precision) + "|" + std::to_string(digits);
    // A known font and format returns at once, without measuring the 201 numbers.
    auto it = known.find(key);
    if (it != known.end()) return it->second;
    int widest = 0;
    // k runs from -100 to 100, so 201 values, each pi times a power of ten, are measured with the
    // prefix in front.
    for (int k = -100; k <= 100; ++k) {
        const double v = std::pow(10.0, k) * 3.14159265358979323846;
        widest = std::max(widest, canvas->TextWidth(prefix + FloatToStrF(v, ToFloatFormat(format),
                                                                         precision, digits)));
    }
    known.emplace(key, widest);
    return widest;
}

}  // namespace

std::string LMyFFTDraw::FormatX(double v) const {
    return FloatToStrF(v, ToFloatFormat(xLabelFormat_), xLabelPrecision_, xLabelDigits_);
}

std::string LMyFFTDraw::FormatY(double v) const {
    return FloatToStrF(v, ToFloatFormat(yLabelFormat_), yLabelPrecision_, yLabelDigits_);
}

// The result is an optional "+", then the value in the Y label format, then "dB". With plus set, a
// value of 6 reads as "+" followed by FormatY(6) and "dB".
std::string LMyFFTDraw::YLinearLabel(double v, bool plus) const {
    return (plus ? "+" : "") + FormatY(v) + "dB";
}

// The label shows the decade's power of ten, not its exponent: decade 2 formats 100.
std::string LMyFFTDraw::YLogLabel(int decade) const {
    return FormatY(std::pow(10.0, decade)) + "dB";
}

// ---------------------------------------------------------------------------------------------
// Layout

bool LMyFFTDraw::LayoutOnce() {
    // bottom starts at the control's height and is raised by the X label band and the X title
    // band. left starts at -30 and grows by the Y label and Y title widths. With a height of 400
    // and a label text height of 13, bottom becomes PixelPos(400 - 15.6).
    const int width = Width(), height = Height();
    int left = -30, bottom = height, titleTop = height, top = 0, yTitleWidth = 0;
    int textWidth = 0, textHeight = 0;
    if (showXLabel_) {
        TCanvas* c = pages_[kPageXLabel].Canvas();
        c->SetFont(axisLabelFont_);
        // The band's height is 1.2 times the height of a sample label, the one for xMin_.
        bottom = PixelPos(bottom - 1.2 * c->TextHeight(FormatX(xMin_)));
    }
    if (showXTitle_) {
        TCanvas* c = pages_[kPageXTitle].Canvas();
        c->SetFont(axisTitleFont_);
        // The title band is twice its text's height. It raises the plot's bottom and also moves
        // titleTop, where the X title page starts.
        const int h = 2 * c->TextHeight(xTitle_);
        bottom -= h;
        titleTop -= h;
    }
    if (showYLabel_) {
        TCanvas* c = pages_[kPageYLabel].Canvas();
        c->SetFont(axisLabelFont_);
        // The Y label band is as wide as the widest number the labels could write, plus 4 pixels.
        left += WidestNumber(c, "", xLabelFormat_, std::max(xLabelPrecision_, yLabelPrecision_),
                             std::max(xLabelDigits_, yLabelDigits_)) +
                4;
    }
    if (showYTitle_) {
        // The Y title font goes on both pages, and the text is measured on the separate text page.
        // textWidth and textHeight become that page's size.
        pages_[kPageYTitle].SetPageFont(axisTitleFont_);
        TCanvas* c = pages_[kPageYTitleText].Canvas();
        c->SetFont(axisTitleFont_);
        const int h = 2 * c->TextHeight(yTitle_);
        left += h;
        yTitleWidth += h;
        textWidth = c->TextWidth(yTitle_);
        textHeight = c->TextHeight(yTitle_);
    }
    // Without a plot title, the plot starts 10 pixels below the top.
    if (showPlotTitle_) {
        TCanvas* c = pages_[kPagePlotTitle].Canvas();
        c->SetFont(plotTitleFont_);
        top = 2 * c->TextHeight(plotTitle_);
    } else {
        top = 10;
    }
    if (showCoordinates_) {
        TCanvas* c = pages_[kPageCoordinates].Canvas();
        c->SetFont(mouseCoordFont_);
        // The coordinates box is as wide as the widest "x = " number and two text lines plus 10
        // high. It sits 5 pixels from the right edge and 4 below the plot's top.
        const int s = WidestNumber(c, "x = ", yLabelFormat_, yLabelPrecision_, yLabelDigits_);
        const int h = 2 * c->TextHeight("x") + 10;
        pages_[kPageCoordinates].SetPageBounds(width - s - 5, top + 4, width - 5, top + h + 2);
    }
    // Pages are placed only when the plot keeps some height and width. The plot stops 10 pixels
    // short of the right edge, and that strip becomes the right margin page. The X bands lie below
    // the plot between bottom, titleTop and height. The Y bands run from top to the full height,
    // left of the plot. The Y title text page sits at the origin, sized to its text.
    if (top < bottom && left < width) {
        const int right = width - 10;
        pages_[kPagePlot].SetPageBounds(left, top, right, bottom);
        pages_[kPageXLabel].SetPageBounds(left, bottom, right, titleTop);
        pages_[kPageXTitle].SetPageBounds(left, titleTop, right, height);
        pages_[kPageYLabel].SetPageBounds(yTitleWidth, top, left, height);
        pages_[kPageYTitle].SetPageBounds(0, top, yTitleWidth, height);
        pages_[kPageYTitleText].SetPageBounds(0, 0, textWidth, textHeight);
        pages_[kPagePlotTitle].SetPageBounds(0, 0, right, top);
        pages_[kPageRightMargin].SetPageBounds(right, 0, width, height);
        return true;
    }
    // A failed layout clears these flags so the next attempt has more room. A plot title or X band
    // that pushed bottom above top is dropped, and Y bands wider than the control are dropped.
    if (bottom < top) showPlotTitle_ = showXLabel_ = showXTitle_ = false;
    if (width < left) showYLabel_ = showYTitle_ = false;
    return false;
}

void LMyFFTDraw::ResizePaintPage() {
    lastWidth_ = Width();
    lastHeight_ = Height();
    // A view too small for its labels drops them and tries once more; when even the bare plot
    // has no room, every page is empty and nothing is drawn (rather than trying for ever).
    hasRoom_ = LayoutOnce() || LayoutOnce();
    // Every page of zero size counts as empty, so the drawing and paint code skips each one.
    if (!hasRoom_)
        for (TPaintPage& p : pages_) p.SetPageBounds(0, 0, 0, 0);
    // Laid out, the pages cover the whole control: what lies under it never shows, and a
    // repaint of the view need not repaint its panel first.
    const bool opaque = hasRoom_ && Color() != clNone;
    SetControlStyle(opaque ? ControlStyle() | csOpaque : ControlStyle() & ~csOpaque);
    // The mapping from values to pixels has changed, so the grid, curves and labels must all be
    // drawn again.
    LayoutChanged();
    // Each marker slot is placed again from its axis values, which map to new screen positions
    // after the layout.
    for (int i = 0; i < kMarkerSlots; ++i)
        SetBlockPosition(ScreenX(slots_[i].axisX), ScreenY(slots_[i].axisY), i);
}

// Clearing the label keys makes DrawXAxisLabels and DrawYAxisLabels redraw, even when the text and
// positions match those already drawn.
void LMyFFTDraw::LayoutChanged() {
    gridValid_ = false;
    curvesDirty_ = true;
    xLabelKey_.clear();
    yLabelKey_.clear();
    OverlaysChanged();
}

// ---------------------------------------------------------------------------------------------
// Redrawing

void LMyFFTDraw::Redraw() {
    DrawPlotsAndLabels();
    DrawTitles();
}

// The labels are drawn before the plot page is copied. The label pages copy themselves from inside
// their own draw calls.
void LMyFFTDraw::DrawPlotsAndLabels() {
    DrawPlotsAndLabelsNoUpdate();
    UpdatePaintPage(kPagePlot);
}

void LMyFFTDraw::DrawPlotsAndLabelsNoUpdate() {
    DrawAllPlots();
    DrawXAxisLabels();
    DrawYAxisLabels();
}

// A page that has not changed since it was last copied returns early in UpdatePaintPage, so
// calling every page here is cheap.
void LMyFFTDraw::RedrawScreen() {
    if (showXLabel_) UpdatePaintPage(kPageXLabel);
    if (showXTitle_) UpdatePaintPage(kPageXTitle);
    if (showYLabel_) UpdatePaintPage(kPageYLabel);
    if (showYTitle_) UpdatePaintPage(kPageYTitle);
    if (showPlotTitle_) UpdatePaintPage(kPagePlotTitle);
    UpdatePaintPage(kPageRightMargin);
    UpdatePaintPage(kPagePlot);
}

// The background colour fills the grid layer, the pages and PlanCurves' key, so a new colour needs
// a full new layout state.
void LMyFFTDraw::ColorChanged() {
    TPaintBox::ColorChanged();
    LayoutChanged();
}

// curvesShown_ goes false, so the next DrawAllPlots cannot take its shortcut, and PlanCurves
// treats the page as background alone until then. The label keys are cleared because the label
// pages were just blanked.
void LMyFFTDraw::ClearPlot() {
    const TColor c = Color();
    plotPage_.ClearPage(c);
    curvesShown_ = false;
    composedPrints_.Reset(0);
    if (showXLabel_) pages_[kPageXLabel].ClearPage(c);
    if (showYLabel_) pages_[kPageYLabel].ClearPage(c);
    if (showXTitle_) pages_[kPageXTitle].ClearPage(c);
    if (showYTitle_) {
        pages_[kPageYTitle].ClearPage(c);
        pages_[kPageYTitleText].ClearPage(c);
    }
    pages_[kPageRightMargin].ClearPage(c);
    if (showPlotTitle_) pages_[kPagePlotTitle].ClearPage(c);
    xLabelKey_.clear();
    yLabelKey_.clear();
    OverlaysChanged();
}

// The walk climbs from the view itself through its parents and stops at the first form. Any
// invisible control met before the form means hidden. A view visible inside an invisible panel on
// a form gives true. A chain that never reaches a form gives false unless some control on it is
// invisible.
bool LMyFFTDraw::OnHiddenPanel() const {
    for (const TControl* c = this; c; c = c->Parent()) {
        if (dynamic_cast<const TForm*>(c)) return false;
        if (!c->Visible()) return true;
    }
    return false;
}

void LMyFFTDraw::UpdatePaintPage(PageId page) {
    // Pending overlays are composed first, unless the view sits on a hidden panel outside a paint.
    // Then the work is left for CatchUp or Paint.
    if (overlaysDirty_) {
        if (!painting_ && OnHiddenPanel())
            deferred_ = true;
        else
            ComposePlotPage();
    }
    TPaintPage& p = pages_[static_cast<size_t>(page)];
    if (!p.changed) return;
    p.changed = false;
    // The plot page covers the coordinates where they overlap: shown over them, it is shown
    // whole.
    bool whole = !p.partial;
    if (page == kPagePlot) {
        whole = whole || coordShown_;
        coordShown_ = false;
    }
    // PaintPagesTo draws the coordinates page only while this flag is set.
    if (page == kPageCoordinates) coordShown_ = true;
    // copies counts every copy of the page, including those made during a paint.
    ++p.copies;
    // Inside Paint the pages are drawn straight onto the canvas afterwards, so no invalidation is
    // needed.
    if (painting_) return;
    const TRect& d = p.Destination();
    // A partial change is offset by the page's place on the control. With a destination at (40,
    // 20) and part (5, 5, 15, 10), the area invalidated is (45, 25, 55, 30).
    if (whole)
        InvalidateRect(d);
    else
        InvalidateRect(Rect(d.Left + p.part.Left, d.Top + p.part.Top, d.Left + p.part.Right,
                            d.Top + p.part.Bottom));
}

void LMyFFTDraw::PaintPagesTo(TCanvas* canvas) const {
    if (!hasRoom_) return;
    // Order sets what lies on top: the plot comes after the margins and labels, and the
    // coordinates come last, over the plot.
    static constexpr PageId kShown[] = {kPagePlotTitle, kPageYTitle,     kPageYLabel,
                                        kPageXLabel,    kPageXTitle,     kPageRightMargin,
                                        kPagePlot,      kPageCoordinates};
    // Only the pages the paint reaches: a band edit repaints the plot page alone.
    const TRect clip = canvas->ClipRect();
    for (PageId id : kShown) {
        if (id == kPageCoordinates && !(coordShown_ && showCoordinates_)) continue;
        // Page runs CatchUp, so a draw deferred on a hidden panel is done before its bitmap is
        // copied.
        const TPaintPage& p = Page(id);
        TRect common;
        // Empty pages and pages outside the clip are skipped.
        if (p.Empty() || !IntersectRect(common, p.Destination(), clip)) continue;
        canvas->Draw(p.Destination().Left, p.Destination().Top, p.Bitmap());
    }
}

void LMyFFTDraw::Paint() {
    // With painting_ set, the draws below happen at once on a hidden panel too, and they do not
    // invalidate the control again.
    painting_ = true;
    // A size change lays the view out and redraws it all. A view whose curves were never drawn
    // gets a full Redraw. A deferred draw only redraws the plots.
    if (Width() != lastWidth_ || Height() != lastHeight_) {
        ResizePaintPage();
        Redraw();
    } else if (curveDraws_ == 0) {
        Redraw();
    } else if (deferred_) {
        DrawAllPlots();
    }
    deferred_ = false;
    if (overlaysDirty_) ComposePlotPage();
    painting_ = false;
    PaintPagesTo(Canvas());
    if (RubberBandShown()) DrawRubberBand(Canvas());
    // The whole surface was just drawn from the pages, so no copy is still owed.
    for (TPaintPage& p : pages_) p.changed = false;
    TPaintBox::Paint();
}

// ---------------------------------------------------------------------------------------------
// Grid, ticks, axes and curves

void LMyFFTDraw::DrawAllPlots() {
    // A hidden view, or one with no plot area, draws nothing. Outside a paint, dirty curves on a
    // hidden panel are deferred to CatchUp or Paint.
    if (!Visible() || plotPage_.Empty()) return;
    if (!painting_ && curvesDirty_ && OnHiddenPanel()) {
        deferred_ = true;
        return;
    }
    const int w = plotPage_.Width(), h = plotPage_.Height();
    // Drawing the same curves on the same grid again would give the same pixels.
    if (!curvesDirty_ && curvesShown_ && curvesWidth_ == w && curvesHeight_ == h) {
        // A touched page still needs composing again, even when the curves have not changed.
        if (pageTouched_) OverlaysChanged();
        return;
    }
    // The grid layer is redrawn only when it was invalidated or the plot page changed size.
    if (!gridValid_ || gridLayer_.Width() != w || gridLayer_.Height() != h) DrawGridLayer();
    curvesShown_ = true;
    curvesWidth_ = w;
    curvesHeight_ = h;
    // curveDraws_ is part of PlanCurves' key, so counting here makes the next plan rebuild the
    // shapes.
    ++curveDraws_;
    curvesDirty_ = false;
    OverlaysChanged();
}

// The curves are turned into pixel shapes, and every column gets a print value from the drawing
// that touches it. A new plan keeps the old shapes when the base, the draw count and the width are
// unchanged. Each rebuild first gives every column the base value.
void LMyFFTDraw::PlanCurves() {
    const int w = plotPage_.Width(), h = plotPage_.Height();
    const bool grid = curvesShown_ && curvesWidth_ == w && curvesHeight_ == h;
    // The page's base: the grid layer as last drawn, or the background alone.
    TPrint base;
    base.Add(w).Add(h).Add(grid).Add(Color());
    if (grid) base.Add(gridDraws_).Add(Visible());
    // The shapes are made again after each curve draw.
    const uint64_t key = TPrint(base).Add(curveDraws_).Value();
    if (key == curvePlanKey_ && curvePrints_.Width() == w) return;
    curvePlanKey_ = key;
    curveShapes_.clear();
    curvePrints_.Reset(w);
    curvePrints_.AddEverywhere(base.Value());
    // With no grid drawn at this size, or a hidden view, the plan holds the base alone and no
    // shapes.
    if (!grid || !Visible()) return;
    // Drawn from the newest to the oldest, so the first curve added lies on top.
    const auto& members = plots_.Members();
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        const TPlotListMember& m = *it;
        if (m.PointCount() == 0) continue;
        CurveShape shape;
        shape.colour = m.colour;
        // Styles 1 and 3 fill their squares with the curve's colour; the other styles fill them
        // with the background.
        shape.brush = m.style == 1 || m.style == 3 ? m.colour : Color();
        std::vector<TPoint> points(static_cast<size_t>(m.PointCount()));
        const bool linear =
            xAxisFormat_ != TMyAxisFormat::Log && yAxisFormat_ != TMyAxisFormat::Log;
        // ScreenX and ScreenY worked out in place, the same sums in the same order, for the
        // thousands of points of every curve drawn.
        const double pw = w, ph = h, xSpan = xMax_ - xMin_, ySpan = yMax_ - yMin_;
        for (int i = 0; i < m.PointCount(); ++i)
            points[i] = linear ? TPoint{PixelPos(pw * (m.x[i] - xMin_) / xSpan),
                                        PixelPos(ph - ph * (m.y[i] - yMin_) / ySpan)}
                               : TPoint{PixelPos(ScreenX(m.x[i])), PixelPos(ScreenY(m.y[i]))};
        // Points more than two pages off to the left or top, or past two pages beyond the right or
        // bottom, are dropped. On a page 500 wide, x from -1000 to 1499 is kept.
        auto skipped = [&](const TPoint& p) {
            return p.x < -2 * w || p.x >= 3 * w || p.y < -2 * h || p.y >= 3 * h;
        };
        // Style 0 draws lines only, styles 1 and 2 draw squares only, and styles 3 and 4 draw
        // both.
        const bool lines = m.style == 0 || m.style == 3 || m.style == 4;
        const bool squares = m.style >= 1 && m.style <= 4;
        // Pen 2 reaches one pixel round its line: segments beyond that draw nothing here.
        if (lines) shape.pieces = KeepWithin(CurvePieces(points, skipped), plotPage_.Source(), 2);
        // A point on the pixel of the one before it adds a segment of no length, which colours
        // nothing: a curve's thousands of points fall on far fewer pixels. A piece keeps two
        // points, for its end is stamped.
        for (std::vector<TPoint>& piece : shape.pieces) {
            // Pieces of one point are left alone.
            if (piece.size() < 2) continue;
            const size_t kept = size_t(std::unique(piece.begin(), piece.end()) - piece.begin());
            // std::unique removes runs of equal points: (5,5), (5,5), (6,7) becomes (5,5), (6,7).
            // A piece whose points all match keeps two copies of its first point.
            if (kept == 1) piece[1] = piece[0];
            piece.resize(std::max<size_t>(kept, 2));
        }
        if (squares)
            for (const TPoint& p : points)
                if (!skipped(p)) shape.squares.push_back(p);
        // The pen is stamped along each segment's pixels, two wide, and once more on a piece's
        // last point: each segment colours only the columns round it. Thousands of segments
        // are printed at each curve change, each from one word when its ends fit in 16 bits
        // (they do on any page under 10000 pixels: points further off are skipped).
        const uint64_t inner = TPrint().Add(5).Add(m.colour).Add(false).Value();
        const uint64_t last = TPrint().Add(5).Add(m.colour).Add(true).Value();
        auto fits = [](int v) { return v >= -32768 && v <= 32767; };
        for (const std::vector<TPoint>& piece : shape.pieces) {
            for (size_t i = 0; i + 1 < piece.size(); ++i) {
                const TPoint a = piece[i], b = piece[i + 1];
                TPrint print(i + 2 == piece.size() ? last : inner);
                // Each end is cast to 16 bits, keeping its low bits, so -1 packs as 0xFFFF. The
                // four values fill one 64-bit word. Ends out of range add tag 7 and the four
                // values one by one instead.
                if (fits(a.x) && fits(a.y) && fits(b.x) && fits(b.y))
                    print.Add(static_cast<uint64_t>(static_cast<uint16_t>(a.x)) |
                              static_cast<uint64_t>(static_cast<uint16_t>(a.y)) << 16 |
                              static_cast<uint64_t>(static_cast<uint16_t>(b.x)) << 32 |
                              static_cast<uint64_t>(static_cast<uint16_t>(b.y)) << 48);
                else
                    print.Add(7).Add(a.x).Add(a.y).Add(b.x).Add(b.y);
                // A segment's print covers every column from its leftmost x minus 2 to its
                // rightmost x plus 2, the pen's reach.
                curvePrints_.Add(std::min(a.x, b.x) - 2, std::max(a.x, b.x) + 2, print);
            }
        }
        for (const TPoint& p : shape.squares) {
            TPrint print;
            print.Add(6).Add(m.colour).Add(shape.brush).Add(pointSize_).Add(p.x).Add(p.y);
            // A square covers its half size plus two columns on each side of its centre. Its print
            // holds tag 6, both colours, the size and the centre.
            curvePrints_.Add(p.x - pointSize_ - 2, p.x + pointSize_ + 2, print);
        }
        curveShapes_.push_back(std::move(shape));
    }
}

// Only the columns from left up to right are drawn. The pen width, colours and brush are set from
// the shape first.
void LMyFFTDraw::DrawCurveShape(TCanvas* c, const CurveShape& shape, int left, int right) const {
    c->Pen()->SetWidth(2);
    c->Pen()->SetColor(shape.colour);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(shape.brush);
    // Segments wholly beyond the columns laid again colour none of them; the pieces broken
    // there end beyond the pen's reach of them.
    const TRect area = Rect(left, -1000000000, right, 1000000000);
    // When the columns cover the whole page, the pieces are drawn as planned, with no clipping.
    const bool everything = left <= 0 && right >= plotPage_.Width();
    if (everything) {
        for (const std::vector<TPoint>& piece : shape.pieces) c->Polyline(piece);
    } else {
        for (const std::vector<TPoint>& piece : KeepWithin(shape.pieces, area, 4))
            c->Polyline(piece);
    }
    const int s = pointSize_;
    // A square is drawn when the same column range PlanCurves gave it meets the columns asked for.
    for (const TPoint& p : shape.squares)
        if (everything || (p.x + s + 2 >= left && p.x - s - 2 < right))
            c->Rectangle(p.x - s, p.y - s, p.x + s, p.y + s);
    c->Pen()->SetWidth(2);
}

// The layer is filled with the background first, then the grid, ticks and axis go on in that
// order, so the axis lies over the grid. gridDraws_ enters PlanCurves' base print.
void LMyFFTDraw::DrawGridLayer() {
    const int w = plotPage_.Width(), h = plotPage_.Height();
    gridLayer_.SetSize(w, h);
    TCanvas* c = gridLayer_.Canvas();
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psSolid);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(Rect(0, 0, w, h));
    DrawGrid(c);
    DrawTicks(c);
    DrawAxis(c);
    gridValid_ = true;
    ++gridDraws_;
}

std::vector<LMyFFTDraw::GridLine> LMyFFTDraw::HorzGridLines() const {
    std::vector<GridLine> lines;
    // Linear: numHorzGrid_ lines evenly inside the range. With -60 to 0 and 5 lines, step is 10,
    // so lines fall at -50, -40, -30, -20 and -10. None of these lines is marked as a decade.
    if (yAxisFormat_ == TMyAxisFormat::Linear) {
        const double step = (yMax_ - yMin_) / (numHorzGrid_ + 1);
        for (int k = 1; k <= numHorzGrid_; ++k)
            lines.push_back({PixelPos(ScreenY(yMin_ + k * step)), false});
    } else {
        // Log: each decade from the floor of logYMin_ gets a marked line at its start, then
        // numHorzGrid_ lines evenly spaced in value. For the decade from 10 to 100 with 9 lines,
        // these fall at 19, 28 and so on up to 91.
        for (double d = std::floor(logYMin_); d < logYMax_; d += 1) {
            const double lo = std::pow(10.0, d), hi = std::pow(10.0, d + 1);
            lines.push_back({PixelPos(ScreenY(lo)), true});
            for (int j = 1; j <= numHorzGrid_; ++j)
                lines.push_back(
                    {PixelPos(ScreenY(lo + j * (hi - lo) / (numHorzGrid_ + 1))), false});
        }
    }
    return lines;
}

std::vector<LMyFFTDraw::GridLine> LMyFFTDraw::VertGridLines() const {
    std::vector<GridLine> lines;
    if (xAxisFormat_ == TMyAxisFormat::Linear) {
        // The index axis: 10, 20, ... 100, 200, ... Hz; each decade's first line is marked.
        for (int a = 1; a <= 14; ++a)
            for (int m = 1; m <= 10; ++m)
                lines.push_back({PixelPos(ScreenX(FrequencyX(m * std::pow(10.0, a)))), m == 1});
    } else {
        // As the horizontal log case, with numVertGrid_ lines per decade on the X axis.
        for (double d = std::floor(logXMin_); d < logXMax_; d += 1) {
            const double lo = std::pow(10.0, d), hi = std::pow(10.0, d + 1);
            lines.push_back({PixelPos(ScreenX(lo)), true});
            for (int j = 1; j <= numVertGrid_; ++j)
                lines.push_back(
                    {PixelPos(ScreenX(lo + j * (hi - lo) / (numVertGrid_ + 1))), false});
        }
    }
    return lines;
}

void LMyFFTDraw::DrawGrid(TCanvas* c) {
    const int w = plotPage_.Width(), h = plotPage_.Height();
    if (showHorzGrid_) {
        c->Pen()->SetColor(gridColor_);
        for (const GridLine& l : HorzGridLines()) {
            // Lines outside the page are skipped, since a grid line's pixel can fall off either
            // edge.
            if (l.pos < 0 || l.pos >= h) continue;
            c->MoveTo(0, l.pos);
            c->LineTo(w, l.pos);
        }
    }
    if (showVertGrid_) {
        const bool linear = xAxisFormat_ == TMyAxisFormat::Linear;
        for (const GridLine& l : VertGridLines()) {
            if (l.pos < 0 || l.pos >= w) continue;
            // In linear mode each decade's first line is drawn in the axis colour; every other
            // line uses the grid colour.
            c->Pen()->SetColor(linear && l.decade ? axisColor_ : gridColor_);
            c->MoveTo(l.pos, 0);
            c->LineTo(l.pos, h);
        }
    }
}

void LMyFFTDraw::DrawTicks(TCanvas* c) {
    const int w = plotPage_.Width(), h = plotPage_.Height();
    c->Pen()->SetColor(axisColor_);
    if (showHorzTicks_) {
        for (const GridLine& l : HorzGridLines()) {
            // Horizontal ticks run from the left edge rightwards, horzTickLength_ pixels long, at
            // each horizontal grid line.
            c->MoveTo(0, l.pos);
            c->LineTo(horzTickLength_, l.pos);
        }
    }
    if (showVertTicks_) {
        // Vertical ticks rise from the bottom edge and are 2 pixels longer in linear mode.
        const int extra = xAxisFormat_ == TMyAxisFormat::Linear ? 2 : 0;
        for (const GridLine& l : VertGridLines()) {
            if (l.pos < 0 || l.pos >= w) continue;
            c->MoveTo(l.pos, h);
            c->LineTo(l.pos, h - vertTickLength_ - extra);
        }
    }
}

void LMyFFTDraw::DrawAxis(TCanvas* c) {
    if (!Visible()) return;
    const int w = plotPage_.Width(), h = plotPage_.Height();
    c->Pen()->SetColor(axisColor_);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(axisColor_);
    // The centred axes cross at zero on each axis. Each line is drawn only when that axis has a
    // span that is not zero.
    auto centred = [&] {
        if (yMax_ != yMin_) {
            const int y = PixelPos(ScreenY(0));
            c->MoveTo(0, y);
            c->LineTo(w, y);
        }
        if (xMax_ != xMin_) {
            const int x = PixelPos(ScreenX(0));
            c->MoveTo(x, 0);
            c->LineTo(x, h);
        }
    };
    switch (axisStyle_) {
        case TMyAxisStyle::Box:
            c->FrameRect(Rect(0, 0, w, h));
            break;
        case TMyAxisStyle::Centered:
            centred();
            break;
        case TMyAxisStyle::CenteredBox:
            c->FrameRect(Rect(0, 0, w, h));
            centred();
            break;
        case TMyAxisStyle::LB:
            // LB draws the left edge and the bottom row, one pixel above the page's height.
            c->MoveTo(0, 0);
            c->LineTo(0, h - 1);
            c->LineTo(w, h - 1);
            break;
        case TMyAxisStyle::None:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Labels and titles

void LMyFFTDraw::DrawXAxisLabels() {
    if (!showXLabel_) return;
    TPaintPage& page = pages_[kPageXLabel];
    if (page.Empty()) return;
    TCanvas* c = page.Canvas();
    c->SetFont(axisLabelFont_);
    // Four frequencies are always labelled. A control at least 800 wide adds six more.
    std::vector<double> freqs = {20, 100, 1000, 10000};
    if (Width() >= 800) freqs.insert(freqs.end(), {20000, 50, 200, 500, 2000, 5000});
    struct Label {
        int x;
        std::string text;
    };
    std::vector<Label> labels;
    std::string key;
    for (double f : freqs) {
        const int x = PixelPos(ScreenX(FrequencyX(f)));
        // 2000 becomes FormatX(2) followed by "KHz"; 500 becomes FormatX(500) followed by "Hz".
        std::string text = f < 1000 ? FormatX(f) + "Hz" : FormatX(f * 0.001) + "K" + "Hz";
        key += std::to_string(x) + text + ";";
        labels.push_back({x, std::move(text)});
    }
    // A curve change redraws the labels; when they read and sit as before, the page is kept and
    // not copied again.
    if (key == xLabelKey_) return;
    xLabelKey_ = key;
    page.ClearPage(Color());
    // Each label is centred on its frequency's pixel, one pixel below the page's top.
    for (const Label& l : labels) c->TextOut(l.x - c->TextWidth(l.text) / 2, 1, l.text);
    UpdatePaintPage(kPageXLabel);
}

void LMyFFTDraw::DrawYAxisLabels() {
    if (!showYLabel_) return;
    TPaintPage& page = pages_[kPageYLabel];
    if (page.Empty()) return;
    TCanvas* c = page.Canvas();
    c->SetFont(axisLabelFont_);
    const int th = c->TextHeight("0");
    struct Label {
        int y;
        std::string text;
    };
    std::vector<Label> labels;
    // Linear: yMax_ sits at the top with a plus sign, and yMin_ sits bottom-aligned on its own
    // pixel. Every second inner grid line, k = 2, 4 and so on, is labelled and centred. With 5
    // lines, k is 2 and 4. Positive values get a plus sign.
    if (yAxisFormat_ == TMyAxisFormat::Linear) {
        labels.push_back({0, YLinearLabel(yMax_, true)});
        labels.push_back({PixelPos(ScreenY(yMin_)) - th, YLinearLabel(yMin_, false)});
        const double step = (yMax_ - yMin_) / (numHorzGrid_ + 1);
        for (int k = 2; k <= numHorzGrid_; k += 2) {
            const double v = yMin_ + k * step;
            labels.push_back({PixelPos(ScreenY(v)) - th / 2, YLinearLabel(v, v > 0)});
        }
    } else {
        // Log: a label for each decade after the floor of logYMin_ while below logYMax_, centred
        // on its line.
        for (double d = std::floor(logYMin_) + 1; d < logYMax_; d += 1)
            labels.push_back(
                {PixelPos(ScreenY(std::pow(10.0, d))) - th / 2, YLogLabel(static_cast<int>(d))});
    }
    // The key includes the page's width because each label is right-aligned to it.
    std::string key = std::to_string(page.Width());
    for (const Label& l : labels) key += ";" + std::to_string(l.y) + l.text;
    if (key == yLabelKey_) return;
    yLabelKey_ = key;
    page.ClearPage(Color());
    // Labels are right-aligned, 2 pixels from the page's right edge.
    for (const Label& l : labels) c->TextOut(page.Width() - c->TextWidth(l.text) - 2, l.y, l.text);
    UpdatePaintPage(kPageYLabel);
}

void LMyFFTDraw::DrawTitles() {
    const TColor colour = Color();
    {
        // The plot title page is cleared and copied even when the title is hidden, so stale text
        // never shows.
        TPaintPage& page = pages_[kPagePlotTitle];
        page.ClearPage(colour);
        if (showPlotTitle_ && !page.Empty()) {
            TCanvas* c = page.Canvas();
            c->SetFont(plotTitleFont_);
            const int tw = c->TextWidth(plotTitle_), th = c->TextHeight(plotTitle_);
            // The title page starts at the control's left edge, so the plot page's left is added
            // to centre the title over the plot. Its top is one and a half text heights above the
            // page's bottom.
            c->TextOut(plotPage_.Destination().Left + (plotPage_.Width() - tw) / 2,
                       page.Height() - (3 * th) / 2, plotTitle_);
        }
        UpdatePaintPage(kPagePlotTitle);
    }
    if (showXTitle_) {
        TPaintPage& page = pages_[kPageXTitle];
        page.ClearPage(colour);
        TCanvas* c = page.Canvas();
        c->SetFont(axisTitleFont_);
        const int tw = c->TextWidth(xTitle_), th = c->TextHeight(xTitle_);
        if (!page.Empty())
            c->TextOut((page.Width() - tw) / 2, page.Height() - (3 * th) / 2, xTitle_);
        UpdatePaintPage(kPageXTitle);
    }
    if (showYTitle_) {
        TPaintPage& page = pages_[kPageYTitle];
        TPaintPage& text = pages_[kPageYTitleText];
        page.ClearPage(colour);
        text.ClearPage(colour);
        page.SetPageFont(axisTitleFont_);
        text.SetPageFont(axisTitleFont_);
        // The title is written at the origin of its own text page. It is also written across the Y
        // title page, half a text height in, and centred on the plot's height by its text width.
        if (!text.Empty()) text.Canvas()->TextOut(0, 0, yTitle_);
        TCanvas* c = page.Canvas();
        const int tw = c->TextWidth(yTitle_), th = c->TextHeight(yTitle_);
        if (!page.Empty()) c->TextOut(th / 2, (plotPage_.Height() - tw) / 2, yTitle_);
        UpdatePaintPage(kPageYTitle);
    }
    // The right margin is cleared to the background and copied on each title draw.
    pages_[kPageRightMargin].ClearPage(colour);
    UpdatePaintPage(kPageRightMargin);
}

void LMyFFTDraw::DrawMouseCoord() {
    // Hidden coordinates, a hidden view or an empty coordinates page draw nothing.
    if (!showCoordinates_ || !Visible()) return;
    TPaintPage& page = pages_[kPageCoordinates];
    if (page.Empty()) return;
    page.SetPageFont(mouseCoordFont_);
    page.ClearPage(Color());
    TCanvas* c = page.Canvas();
    c->TextOut(0, 0, "x = " + FormatX(mouseX_));
    // The y line sits one text height plus 3 pixels below the x line.
    c->TextOut(0, c->TextHeight("x") + 3, "y = " + FormatY(mouseY_));
    UpdatePaintPage(kPageCoordinates);
}
