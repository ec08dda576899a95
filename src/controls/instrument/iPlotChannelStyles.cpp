// How a strip-chart channel prepares for a paint and draws itself: the area fill, bars, the
// straight-line trace with its column-decimating fast variant, the stepped, spline,
// polynomial, rational and digital traces, digital markers, and open-close and candlestick
// high-low points.

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/instrument/iClasses.h"
#include "controls/instrument/iMath.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iTypes.h"
#include "platform/core/VectorState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LineSteps.h"

namespace {

bool IsDifferential(TiPlotInterpolationStyle s) {
    return s == ipistDifferential || s == ipistDifferentialTerminated;
}

}  // namespace

const TiPlotPixelPoint* TiPlotChannel::PixelPoint(int pixel) const {
    const int k = pixel - pixelListStart_;
    if (pixel < pixelListStart_ || pixel > pixelListStop_ || k >= int(pixelList_.size()))
        return nullptr;
    return &pixelList_[size_t(k)];
}

void TiPlotChannel::PrepareDraw(TCanvas*) {
    canDraw_ = false;
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    if (!xa || !ya || !Visible() || Count() == 0) return;
    UpdateDirection();
    const bool differential = !digitalEnabled_ && IsDifferential(interpolationStyle_);
    bool before = false;  // the whole series lies before the axis' start
    if (!drawOutOfOrder_) {
        const bool overlaps = xIncreasing_ ? xa->Min() <= XLast() && XFirst() <= xa->Max()
                                           : XFirst() >= xa->Min() && XLast() <= xa->Max();
        before = xIncreasing_ ? XLast() < xa->Min() : XFirst() < xa->Min();
        // A stepped trace's last level runs on to the right edge, so it still shows when the
        // series ends before the view.
        if (!overlaps && !(differential && before)) return;
    }
    if (differential && before) {
        SetDrawIndexes(-1, -1);
    } else {
        CalcStartIndex();
        CalcStopIndex();
        if ((DrawStartIndex() == -1 || DrawStopIndex() == -1) && !differential) return;
    }
    if (digitalReferenceStyle_ == ipdrPercent) {
        pixelsHigh_ = ya->PositionToPixels(ya->Min() + ya->Span() * digitalReferenceHigh_ / 100);
        pixelsLow_ = ya->PositionToPixels(ya->Min() + ya->Span() * digitalReferenceLow_ / 100);
    } else {
        pixelsHigh_ = ya->PositionToPixels(digitalReferenceHigh_);
        pixelsLow_ = ya->PositionToPixels(digitalReferenceLow_);
    }
    pixelListStart_ = std::min(xa->MinPixels(), xa->MaxPixels());
    pixelListStop_ = std::max(xa->MinPixels(), xa->MaxPixels());
    const size_t need = size_t(pixelListStop_ - pixelListStart_ + 1);
    if (pixelList_.size() < need) pixelList_.resize(need);
    for (auto& p : pixelList_) p.Null = true;
    canDraw_ = true;
}

void TiPlotChannel::Draw(TCanvas* canvas, TColor backGroundColor) {
    if (!XAxis() || !YAxis()) return;
    ClipToAxesRect(canvas);
    const bool reversed = XYAxesReversed();
    traceMessage_.clear();
    try {
        DrawStraightLineFill(canvas, reversed);
        if (barEnabled_) DrawBars(canvas, reversed, backGroundColor);
        DrawTrace(canvas, reversed, backGroundColor);
        DrawMarkers(canvas, reversed, backGroundColor);
        if (highLowEnabled_) {
            if (highLowStyle_ == iphlsCandleStick)
                DrawCandleSticks(canvas, reversed);
            else
                DrawOpenClose(canvas, reversed, backGroundColor);
        }
    } catch (const std::exception&) {
        // A bad curve (two knots on one X) ends this channel's drawing for this paint only.
    }
    DrawTraceMessage(canvas);
}

// ---- primitives ----

bool TiPlotChannel::QuadPixels(bool reversed, bool percentY, const double (&xy)[8],
                               TPoint quad[4]) {
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    TiPlotDataView* view = Owner() && Owner()->DataViewCount() ? Owner()->GetDataView(0) : nullptr;
    if (percentY && !view) return false;
    // The same pixels as the axes' PositionToPixels, without a call each.
    const TiPlotAxis::TPixelMap xPixels(*xa), yPixels(*ya);
    for (int k = 0; k < 4; ++k) {
        const double x = xy[2 * k], y = xy[2 * k + 1];
        const int px = xPixels(x);
        int py = 0;
        if (percentY)
            py = reversed ? view->PositionPercentToPixelsX(y) : view->PositionPercentToPixelsY(y);
        else
            py = yPixels(y);
        quad[k] = reversed ? TPoint{py, px} : TPoint{px, py};
    }
    return true;
}

void TiPlotChannel::FillQuad(TCanvas* canvas, bool reversed, bool percentY, double x1, double y1,
                             double x2, double y2, double x3, double y3, double x4, double y4) {
    TPoint quad[4];
    if (QuadPixels(reversed, percentY, {x1, y1, x2, y2, x3, y3, x4, y4}, quad))
        canvas->Polygon(quad, 4);
}

TRect TiPlotChannel::ValueRectToPixels(double x1, double y1, double x2, double y2) {
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    int l = xa->PositionToPixels(x1), r = xa->PositionToPixels(x2);
    int t = ya->PositionToPixels(y1), b = ya->PositionToPixels(y2);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return XYAxesReversed() ? Rect(t, l, b, r) : Rect(l, t, r, b);
}

// Walks the draw range in index order: placeholders (Empty) are skipped, a gap (Null, or a
// point with no place on the axes) calls gap(x), a point with a value calls point(x, y). The
// points are read a block at a time.
template <class Gap, class Point>
void TiPlotChannel::ForEachDrawnPoint(Gap gap, Point point) const {
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) return;
    constexpr int kBlock = 256;
    TiPlotXYPoint block[kBlock];
    for (int first = DrawStartIndex(); first <= DrawStopIndex(); first += kBlock) {
        const int n = std::min(kBlock, DrawStopIndex() - first + 1);
        Data().ReadPoints(first, n, block);
        for (int k = 0; k < n; ++k) {
            const TiPlotXYPoint& p = block[k];
            if (p.Empty) continue;
            if (p.Null || !HasPlace(p.X, p.Y))
                gap(p.X);
            else
                point(p.X, p.Y);
        }
    }
}

namespace {

// Every point of the store in index order, read a block at a time.
template <class Visit>
void ForEachPoint(const TiPlotDataCustomList& data, Visit visit) {
    constexpr int kBlock = 256;
    TiPlotXYPoint block[kBlock];
    for (int first = 0; first < data.Count(); first += kBlock) {
        const int n = std::min(kBlock, data.Count() - first);
        data.ReadPoints(first, n, block);
        for (int k = 0; k < n; ++k) visit(block[k]);
    }
}

// The column decimation of a trace: the points of one pixel column become one vertical span,
// and neighbouring columns are joined from the last Y of one to the first Y of the next. Any
// number of points in a column cost one vertical line and the joins; the picture is the full
// trace at screen resolution.
class TColumnTrace {
  public:
    using Line = std::function<void(double x1, double y1, double x2, double y2)>;
    explicit TColumnTrace(Line line) : line_(std::move(line)) {}
    void Add(double x, double y, int pixel) {
        if (a_.Empty || pixel == a_.XPixels) {
            a_.AddData(x, y, pixel);
        } else if (b_.Empty || pixel == b_.XPixels) {
            b_.AddData(x, y, pixel);
        } else {
            c_.AddData(x, y, pixel);
            Flush();
            a_.AssignDown(c_);
            b_.Clear();
            c_.Clear();
        }
    }
    // A gap: nothing joins across it.
    void Break() {
        Flush();
        a_.Clear();
        b_.Clear();
        c_.Clear();
    }
    void Flush() {
        Vertical(a_);
        Vertical(b_);
        Join(a_, b_);
        Join(b_, c_);
    }

  private:
    void Vertical(const TiPlotMinMaxPoint& p) {
        if (!p.Empty && p.YMax != p.YMin) line_(p.XValue, p.YMax, p.XValue, p.YMin);
    }
    void Join(const TiPlotMinMaxPoint& p, const TiPlotMinMaxPoint& q) {
        if (!p.Empty && !q.Empty) line_(p.XValue, p.YLast, q.XValue, q.YFirst);
    }
    Line line_;
    TiPlotMinMaxPoint a_, b_, c_;
};

// The drawing of a trace whose lines and quads mostly lie within one pixel column each, as a
// dense stepped fill's do: those are held as the rows they cover in their column and, once the
// column is left, resolved as the canvas would have drawn them one over the other, then drawn as
// a few runs. Only for a solid pen of one pixel that overwrites: then a line covers the rows from
// its first point up to its last, the last left out, and a closed outline all its rows.
class TColumnPainter {
  public:
    TColumnPainter(TCanvas* canvas, bool reversed) : canvas_(canvas), reversed_(reversed) {}

    void Line(const TPoint (&line)[2], TColor colour) {
        const int ra = Row(line[0]), rb = Row(line[1]);
        if (Column(line[0]) != Column(line[1])) {
            Flush();
            canvas_->Pen()->SetColor(colour);
            canvas_->Polyline(line, 2);
        } else if (ra != rb) {
            Hold(Column(line[0]), ra < rb ? ra : rb + 1, ra < rb ? rb - 1 : ra, colour);
        }
    }
    // A closed outline in `colour` over a fill in the canvas's brush; within one column it has
    // no area, and its outline covers its rows from the lowest to the highest.
    void Quad(const TPoint (&quad)[4], TColor colour) {
        int low = Row(quad[0]), high = low;
        bool oneColumn = true;
        for (const TPoint& p : quad) {
            oneColumn = oneColumn && Column(p) == Column(quad[0]);
            low = std::min(low, Row(p));
            high = std::max(high, Row(p));
        }
        if (!oneColumn) {
            Flush();
            canvas_->Pen()->SetColor(colour);
            canvas_->Polygon(quad, 4);
        } else if (low != high) {
            Hold(Column(quad[0]), low, high, colour);
        }
    }

    // Rows low to high of a column in `colour`, after what was held before.
    void Hold(int column, int low, int high, TColor colour) {
        if (count_ > 0 && column != column_) Flush();
        if (count_ == 0) {
            lowest_ = low;
            highest_ = high;
        }
        column_ = column;
        lowest_ = std::min(lowest_, low);
        highest_ = std::max(highest_, high);
        if (count_ == held_.size()) held_.resize(std::max<size_t>(64, 2 * held_.size()));
        held_[count_++] = Run{low, high, colour};
    }

    // The held column: each row takes the colour of the last run over it.
    void Flush() {
        covered_.clear();
        // Once every row any of them reaches is covered, the earlier runs show nothing.
        for (size_t k = count_; k-- > 0;) {
            Uncovered(held_[k]);
            if (covered_.size() == 1 && covered_[0].first == lowest_ &&
                covered_[0].second == highest_)
                break;
        }
        for (const Run& r : shown_) {
            canvas_->Pen()->SetColor(r.colour);
            const TPoint run[2] = {Point(column_, r.low), Point(column_, r.high + 1)};
            canvas_->Polyline(run, 2);
        }
        count_ = 0;
        shown_.clear();
    }

  private:
    struct Run {
        int low, high;  // rows, both included
        TColor colour;
    };
    int Column(TPoint p) const { return reversed_ ? p.y : p.x; }
    int Row(TPoint p) const { return reversed_ ? p.x : p.y; }
    TPoint Point(int column, int row) const {
        return reversed_ ? TPoint{row, column} : TPoint{column, row};
    }
    // The rows of r that no later run covers, shown in r's colour and covered from now on.
    // Covered rows are kept as sorted runs that neither overlap nor touch: mostly one or two.
    void Uncovered(const Run& r) {
        size_t i = 0;
        while (i < covered_.size() && covered_[i].second < r.low - 1) ++i;
        const size_t first = i;
        int from = r.low, low = r.low, high = r.high;
        for (; i < covered_.size() && covered_[i].first <= r.high + 1; ++i) {
            const auto [l, h] = covered_[i];
            if (l > from) shown_.push_back({from, std::min(l - 1, r.high), r.colour});
            from = std::max(from, h + 1);
            low = std::min(low, l);
            high = std::max(high, h);
        }
        if (from <= r.high) shown_.push_back({from, r.high, r.colour});
        if (i == first + 1) {
            covered_[first] = {low, high};
        } else {
            covered_.erase(covered_.begin() + std::ptrdiff_t(first),
                           covered_.begin() + std::ptrdiff_t(i));
            covered_.insert(covered_.begin() + std::ptrdiff_t(first), {low, high});
        }
    }

    TCanvas* canvas_;
    bool reversed_;
    int column_ = 0, lowest_ = 0, highest_ = 0;  // the held runs' column and rows
    std::vector<Run> held_, shown_;              // held_: the first count_ are in use
    size_t count_ = 0;
    std::vector<std::pair<int, int>> covered_;
};

// More points in view than pixel columns: worth reducing to columns before drawing.
bool Dense(int first, int last, int pixelColumns) {
    return first >= 0 && last >= first && last - first + 1 > 2 * std::max(pixelColumns, 1);
}

}  // namespace

// ---- fill and bars ----

void TiPlotChannel::DrawStraightLineFill(TCanvas* canvas, bool reversed) {
    if (!FillOn() || interpolationStyle_ != ipistStraightLine || digitalEnabled_) return;
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) return;
    canvas->Brush()->SetStyle(fillStyle_);
    canvas->Brush()->SetColor(FillBrushColor());
    canvas->Pen()->SetColor(FillBrushColor());
    canvas->Pen()->SetWidth(0);
    canvas->Pen()->SetStyle(psClear);
    // Two points in one pixel column make a quad with no width, which the clear pen leaves
    // unpainted: only the quads across columns are drawn, and a long series costs a pixel
    // conversion a point.
    const bool skipFlat = reduceDenseCurves_;
    const TiPlotAxis::TPixelMap pixels(*XAxis());
    bool piece = false;
    double px = 0, py = 0;
    int pp = 0;
    ForEachDrawnPoint([&](double) { piece = false; },
                      [&](double x, double y) {
                          const int p = pixels(x);
                          if (piece && !(skipFlat && p == pp))
                              FillQuad(canvas, reversed, false, px, fillReference_, px, py, x, y, x,
                                       fillReference_);
                          px = x;
                          py = y;
                          pp = p;
                          piece = true;
                      });
}

bool TiPlotChannel::GetBarRect(int index, TRect& rect) {
    if (!barEnabled_ || !XAxis() || !YAxis() || index < 0 || index >= Count()) return false;
    const TiPlotPointStyle s = Data().GetPointStyle(index);
    if (!s.BarVisible) return false;
    const double x = GetX(index);
    // A value that is no finite number has no bar, as it has no marker.
    if (!HasPlace(x, GetY(index))) return false;
    rect = ValueRectToPixels(x - s.BarWidth / 2, GetY(index), x + s.BarWidth / 2, s.BarReference);
    // A bar of no width still draws one pixel column.
    if (s.BarWidth == 0) ++rect.Right;
    return true;
}

void TiPlotChannel::DrawBars(TCanvas* canvas, bool, TColor backGroundColor) {
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) return;
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i) {
        if (!IsValidPoint(i)) continue;
        const TiPlotPointStyle s = Data().GetPointStyle(i);
        TRect r{};
        if (!GetBarRect(i, r)) continue;
        canvas->Brush()->SetColor(barBrushUseChannelColor_ ? Color() : s.BarBrushColor);
        canvas->Brush()->SetStyle(s.BarBrushStyle);
        canvas->Pen()->SetColor(barPenUseChannelColor_ ? Color() : s.BarPenColor);
        canvas->Pen()->SetWidth(s.BarPenWidth);
        canvas->Pen()->SetStyle(s.BarPenStyle);
        canvas->SetBkColor(backGroundColor);
        canvas->Rectangle(r);
    }
}

// ---- traces ----

void TiPlotChannel::DrawTrace(TCanvas* canvas, bool reversed, TColor backGroundColor) {
    if (!TraceVisible()) return;
    ApplyTracePen(canvas, Data().Stored());
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBkColor(backGroundColor);
    // A long trace's loops over its points come next.
    ClearUpperVectorState();
    if (digitalEnabled_) return DrawDigitalTrace(canvas, reversed);
    switch (interpolationStyle_) {
        case ipistStraightLine:
            if (fastDrawEnabled_)
                DrawFastTrace(canvas, reversed);
            else
                TiPlotChannelCustom::DrawTrace(canvas, reversed, backGroundColor);
            break;
        case ipistCubicSpline:
        case ipistPolynomial:
        case ipistRational:
            DrawInterpolatedTrace(canvas, reversed);
            break;
        case ipistDifferential:
        case ipistDifferentialTerminated:
            DrawSteppedTrace(canvas, reversed);
            break;
    }
}

void TiPlotChannel::DrawFastTrace(TCanvas* canvas, bool reversed) {
    if (DrawStartIndex() == DrawStopIndex() || DrawStartIndex() < 0) return;
    const TiPlotAxis::TPixelMap pixels(*XAxis());
    TColumnTrace trace([&](double x1, double y1, double x2, double y2) {
        DrawLineClipped(canvas, reversed, false, x1, y1, x2, y2);
    });
    ForEachDrawnPoint([&](double) { trace.Break(); },
                      [&](double x, double y) { trace.Add(x, y, pixels(x)); });
    trace.Flush();
}

void TiPlotChannel::DrawSteppedTrace(TCanvas* canvas, bool reversed) {
    if (Count() == 0) return;
    const TColor brush = FillBrushColor();
    canvas->Brush()->SetStyle(fillStyle_);
    canvas->Brush()->SetColor(brush);
    bool has = false;
    double px = 0, py = 0;
    const int columns = std::abs(XAxis()->MaxPixels() - XAxis()->MinPixels()) + 1;
    const bool dense = Dense(DrawStartIndex(), DrawStopIndex(), columns);
    // A dense fill's quads and steps lie mostly within one pixel column each: they go through
    // the column painter, which knows the pixels of a solid one-pixel pen only.
    const TPen& pen = *canvas->Pen();
    std::optional<TColumnPainter> painter;
    if (FillOn() && dense && reduceDenseCurves_ && pen.Style() == psSolid && pen.Width() <= 1 &&
        pen.Mode() == pmCopy)
        painter.emplace(canvas, reversed);
    const TiPlotAxis::TPixelMap columnOf(*XAxis()), rowOf(*YAxis());
    const int refRow = rowOf(fillReference_);
    int pc = 0, pr = 0;  // the previous point's column and row
    // The step at x from y1 to y2 within one column, with the pixels ClippedLinePixels gives a
    // vertical segment: seen when x lies on the X axis' range; with the clip to the axes, cut to
    // the Y range and drawn only when its ends fall on both scales.
    const double xMin = XAxis()->Min(), xMax = XAxis()->Max();
    const double yMin = YAxis()->Min(), yMax = YAxis()->Max();
    const TRect& yScale = YAxis()->ScaleRect();
    const bool yAcross = YAxis()->IsHorz();
    auto rowOnScale = [&](int r) {
        return yAcross ? r >= yScale.Left && r <= yScale.Right
                       : r >= yScale.Top && r <= yScale.Bottom;
    };
    int scaleColumn = 0;
    bool columnOnScale = false;
    // r1, r2: the rows of y1 and y2, as found already.
    const bool clip = ClipToAxes();
    auto columnStep = [&](int column, double x, double y1, double y2, int r1, int r2) {
        if (!(x >= xMin && x <= xMax)) return;
        if (clip) {
            const bool in1 = y1 >= yMin && y1 <= yMax, in2 = y2 >= yMin && y2 <= yMax;
            const bool spans = (y1 < yMin && y2 > yMax) || (y1 > yMax && y2 < yMin);
            if (!spans && !in1 && !in2) return;
            if (!in1) r1 = rowOf(y1 > yMax ? yMax : (y1 < yMin ? yMin : y1));
            if (!in2) r2 = rowOf(y2 > yMax ? yMax : (y2 < yMin ? yMin : y2));
            if (column != scaleColumn || !columnOnScale) {
                columnOnScale = XAxis()->ValueOnScale(x);
                scaleColumn = column;
                if (!columnOnScale) return;
            }
        }
        if (clip && !(rowOnScale(r1) && rowOnScale(r2))) return;
        if (r1 != r2) painter->Hold(column, r1 < r2 ? r1 : r2 + 1, r1 < r2 ? r2 - 1 : r1, Color());
    };
    auto line = [&](double x1, double y1, double x2, double y2) {
        TPoint pixels[2];
        if (!painter) return DrawLineClipped(canvas, reversed, false, x1, y1, x2, y2);
        if (ClippedLinePixels(reversed, false, x1, y1, x2, y2, pixels))
            painter->Line(pixels, Color());
    };
    auto level = [&](double x) {
        if (FillOn()) {
            TPoint quad[4];
            if (painter) {
                if (QuadPixels(reversed, false,
                               {px, fillReference_, px, py, x, py, x, fillReference_}, quad))
                    painter->Quad(quad, brush);
            } else {
                canvas->Pen()->SetColor(brush);
                FillQuad(canvas, reversed, false, px, fillReference_, px, py, x, py, x,
                         fillReference_);
                canvas->Pen()->SetColor(Color());
            }
        }
        line(px, py, x, py);
    };
    if (!FillOn() && dense) {
        // Many steps per pixel column: the steps go through the column decimation as the
        // corners of one polyline, (x, previous y) then (x, y).
        const TiPlotAxis::TPixelMap pixels(*XAxis());
        TColumnTrace trace([&](double x1, double y1, double x2, double y2) {
            DrawLineClipped(canvas, reversed, false, x1, y1, x2, y2);
        });
        ForEachDrawnPoint(
            [&](double x) {
                if (has && std::isfinite(x)) trace.Add(x, py, pixels(x));
                trace.Break();
                has = false;
            },
            [&](double x, double y) {
                const int p = pixels(x);
                if (has) trace.Add(x, py, p);
                trace.Add(x, y, p);
                has = true;
                px = x;
                py = y;
            });
        trace.Flush();
    } else if (DrawStartIndex() == -1 || DrawStopIndex() == -1) {
        for (int i = Count() - 1; i >= 0 && !has; --i)
            if (IsPlacedPoint(i)) {
                has = true;
                px = GetX(i);
                py = GetY(i);
            }
    } else {
        ForEachDrawnPoint(
            [&](double x) {
                if (has && std::isfinite(x)) level(x);
                has = false;
            },
            [&](double x, double y) {
                const int column = columnOf(x), row = painter ? rowOf(y) : 0;
                if (has && painter && column == pc) {
                    // Within the previous point's column the fill's quad is the run from the
                    // reference to the level, and the level's line has no length.
                    if (pr != refRow)
                        painter->Hold(column, std::min(pr, refRow), std::max(pr, refRow), brush);
                    columnStep(column, x, py, y, pr, row);
                } else if (has) {
                    level(x);
                    line(x, py, x, y);
                }
                has = true;
                px = x;
                py = y;
                pc = column;
                pr = row;
            });
    }
    if (painter) {
        painter->Flush();
        canvas->Pen()->SetColor(Color());
    }
    if (interpolationStyle_ == ipistDifferential && has) {
        canvas->Pen()->SetColor(Color());
        DrawLineClipped(canvas, reversed, false, px, py, XAxis()->Max(), py);
    }
}

namespace {

// The pixels a run of one-pixel segments covers, kept for each pixel column of the X axis as
// the lowest and highest pixel across it. Drawn as one run per column, a dense curve shows at
// screen resolution what all its segments would, each pixel set once.
class TColumnExtents {
  public:
    TColumnExtents(int first, int last, bool reversed)
        : first_(first),
          reversed_(reversed),
          low_(size_t(std::max(last - first + 1, 0)), kNone),
          high_(low_.size(), -kNone) {}

    // The pixels of the segment from a towards b, b left out, in the order the canvas steps a
    // one-pixel line; false (and nothing kept) when a pixel would fall outside the columns.
    bool Add(TPoint a, TPoint b) {
        if (!Holds(a) || !Holds(b)) return false;
        const int ca = reversed_ ? a.y : a.x, cb = reversed_ ? b.y : b.x;
        const int ra = reversed_ ? a.x : a.y, rb = reversed_ ? b.x : b.y;
        if (ca == cb) {
            // Along one column: every pixel from a's row towards b's, b's left out.
            if (ra != rb) Keep(ca, ra < rb ? ra : rb + 1, ra < rb ? rb - 1 : ra);
            return true;
        }
        if (std::abs(ca - cb) == 1) {
            // Into the next column, as StepLine goes: the first (n - 1) / 2 + 1 of the n rows
            // in a's column, the rest but b's own in b's.
            const int n = std::abs(rb - ra), s = ra < rb ? 1 : -1;
            if (n == 0) return Keep(ca, ra, ra), true;
            const int split = ra + s * ((n - 1) / 2);
            Keep(ca, std::min(ra, split), std::max(ra, split));
            if (n >= 2) Keep(cb, std::min(split + s, rb - s), std::max(split + s, rb - s));
            return true;
        }
        StepLine(a, b, [&](int x, int y) {
            if (reversed_)
                Keep(y, x, x);
            else
                Keep(x, y, y);
        });
        return true;
    }

    void Draw(TCanvas* canvas) const {
        for (size_t k = 0; k < low_.size(); ++k) {
            if (low_[k] > high_[k]) continue;
            const int c = first_ + int(k);
            const TPoint run[2] = {reversed_ ? TPoint{low_[k], c} : TPoint{c, low_[k]},
                                   reversed_ ? TPoint{high_[k] + 1, c} : TPoint{c, high_[k] + 1}};
            canvas->Polyline(run, 2);
        }
    }

  private:
    static constexpr int kNone = 1 << 30;
    bool Holds(TPoint p) const {
        const int k = (reversed_ ? p.y : p.x) - first_;
        return k >= 0 && k < int(low_.size());
    }
    // Rows low to high of a column.
    void Keep(int column, int low, int high) {
        const size_t k = size_t(column - first_);
        low_[k] = std::min(low_[k], low);
        high_[k] = std::max(high_[k], high);
    }

    int first_;
    bool reversed_;
    std::vector<int> low_, high_;
};

// Whether knots 1..n rise or stay level from one to the next; false for a NaN among them.
bool KnotsAscending(const std::vector<double>& kx, int n) {
    for (int i = 2; i <= n; ++i)
        if (!(kx[size_t(i - 1)] <= kx[size_t(i)])) return false;
    return true;
}

// The lowest and highest of knots 1..n in each pixel column, column k of `spans` standing for
// pixel `first` + k; knots of columns outside are left out. Consecutive knots of one column
// form a run, gathered in registers and stored once. With `ordered` the knots rise along a
// linear axis, whose pixels then move one way only (each step of the pixel map keeps the
// order of its input), so every column's knots lie in one run and its end is found by
// galloping and bisection: some twenty pixel conversions a column instead of one a knot. The
// runs, and the order their knots are taken in, are the same either way.
void KnotColumnSpans(const std::vector<double>& kx, const std::vector<double>& ky, int n,
                     const TiPlotAxis::TPixelMap& pixels, int first, bool ordered,
                     std::vector<TiPlotChannel::ColumnSpan>& spans) {
    auto columnOf = [&](int i) { return pixels(kx[size_t(i)]) - first; };
    // The last knot of the run from knot i, in `column`.
    auto runEnd = [&](int i, int column) {
        if (!ordered) {
            while (i < n && columnOf(i + 1) == column) ++i;
            return i;
        }
        int in = i, out = i + 1;  // the last knot known in the run, and one past it
        for (int step = 1; out <= n && columnOf(out) == column; step *= 2) {
            in = out;
            out = in + step;
        }
        out = std::min(out, n + 1);
        while (out - in > 1) {
            const int m = in + (out - in) / 2;
            (columnOf(m) == column ? in : out) = m;
        }
        return in;
    };
    for (int i = 1; i <= n;) {
        const int column = columnOf(i);
        const int last = runEnd(i, column);
        TiPlotChannel::ColumnSpan run;
        for (; i <= last; ++i) {
            run.min = std::min(run.min, ky[size_t(i)]);
            run.max = std::max(run.max, ky[size_t(i)]);
        }
        if (column < 0 || column >= int(spans.size())) continue;
        TiPlotChannel::ColumnSpan& c = spans[size_t(column)];
        c.min = std::min(c.min, run.min);
        c.max = std::max(c.max, run.max);
    }
}

}  // namespace

void TiPlotChannel::DrawCurve(TCanvas* canvas, bool reversed, const CurveKnots& knots,
                              const std::function<double(int, double)>& curve) {
    TiPlotAxis* xa = XAxis();
    const int n = knots.n;
    const double xFirst = knots.xFirst, xLast = knots.xLast;
    const std::vector<ColumnSpan>* knotSpans = knots.spans;
    const double lo = std::clamp(std::min(xFirst, xLast), xa->Min(), xa->Max());
    const double hi = std::clamp(std::max(xFirst, xLast), xa->Min(), xa->Max());
    int a = xa->PositionToPixels(lo), b = xa->PositionToPixels(hi);
    if (a > b) std::swap(a, b);
    // The knots of each pixel column: where knots lie closer than a pixel, the curve's column
    // spans them all, which one sample per column would miss.
    using Span = ColumnSpan;
    std::vector<Span> spans;
    const bool dense = n > b - a + 1;
    // Column k of the spans stands for pixel spanBase + k.
    int spanBase = a;
    if (dense && knotSpans) {
        spanBase = pixelListStart_;
    } else if (dense) {
        const std::vector<double>& kx = *knots.kx;
        const std::vector<double>& ky = *knots.ky;
        spans.resize(size_t(b - a + 1));
        // Unreduced, the knots are walked one by one: the reference the bisection is held to.
        const bool ordered =
            reduceDenseCurves_ && xa->ScaleType() == ipstLinear && KnotsAscending(kx, n);
        KnotColumnSpans(kx, ky, n, TiPlotAxis::TPixelMap(*xa), a, ordered, spans);
        knotSpans = &spans;
    }
    // A dense curve is gathered into pixel columns and drawn once per column; that gives the
    // same pixels only for a solid one-pixel pen that overwrites what lies beneath.
    const TPen& pen = *canvas->Pen();
    const bool gather = dense && reduceDenseCurves_ && pen.Style() == psSolid && pen.Width() <= 1 &&
                        pen.Mode() == pmCopy;
    TColumnExtents columns(pixelListStart_ - 1, pixelListStop_ + 1, reversed);
    // The lines of the latest sample. A line leaves out its last pixel, which the next sample's
    // line starts on; where the curve ends instead (its last sample, or one before a sample
    // with no value), that pixel may lie between others of its column, and only the lines as
    // they are leave it out.
    std::vector<std::array<TPoint, 2>> latest;
    auto settle = [&](bool continued) {
        for (const auto& line : latest)
            if (!continued || !columns.Add(line[0], line[1])) canvas->Polyline(line.data(), 2);
        latest.clear();
    };
    auto segment = [&](double x1, double y1, double x2, double y2) {
        std::array<TPoint, 2> line;
        if (!gather) return DrawLineClipped(canvas, reversed, false, x1, y1, x2, y2);
        if (ClippedLinePixels(reversed, false, x1, y1, x2, y2, line.data())) latest.push_back(line);
    };
    const TColor brush = FillBrushColor();
    bool first = true;
    double px = 0, py = 0;
    // A curve that cannot be evaluated ends the drawing there, after what came before it.
    std::exception_ptr failure;
    for (int pixel = a; pixel <= b; ++pixel) {
        // The end columns' centres lie up to half a pixel beyond the first and last knot, where
        // a curve through many close knots extrapolates to any height: the curve ends at them.
        const double x = std::clamp(xa->PixelsToPosition(pixel), lo, hi);
        double y = 0;
        try {
            y = curve(pixel, x);
        } catch (...) {
            failure = std::current_exception();
            break;
        }
        // A curve that overflows has no value there: nothing is drawn to or from that sample
        // and the data cursor finds a gap, while its column's knots still show.
        const bool valued = std::isfinite(y);
        // A rational function through knots closer than a pixel has its poles between
        // neighbours, where it shoots to any height; the knots of the column show the curve
        // there, and no line to a pole spills into the columns beside it.
        if (valued && dense && knots.keepWithinColumnKnots) {
            const Span& c = (*knotSpans)[size_t(pixel - spanBase)];
            if (c.min <= c.max) y = std::clamp(y, c.min, c.max);
        }
        if (FillOn() && valued) {
            // The fill lies beneath the curve in every column, so the gathered curve drawn
            // after all of it shows the same.
            canvas->Pen()->SetColor(brush);
            DrawLineClipped(canvas, reversed, false, x, fillReference_, x, y);
        }
        canvas->Pen()->SetColor(Color());
        settle(valued);
        if (!first && valued) segment(px, py, x, y);
        if (dense) {
            const Span& c = (*knotSpans)[size_t(pixel - spanBase)];
            if (c.min <= c.max) {
                const double top = valued ? std::max(c.max, y) : c.max;
                const double bottom = valued ? std::min(c.min, y) : c.min;
                if (top != bottom) segment(x, top, x, bottom);
            }
        }
        first = !valued;
        px = x;
        py = y;
        const int k = xa->PositionToPixels(x) - pixelListStart_;
        if (k < 0 || k >= int(pixelList_.size())) {
            failure = std::make_exception_ptr(EiError("Pixel List XPixel out of Range"));
            break;
        }
        if (!valued) continue;
        pixelList_[size_t(k)].Null = false;
        pixelList_[size_t(k)].YValue = y;
    }
    canvas->Pen()->SetColor(Color());
    settle(false);
    if (gather) columns.Draw(canvas);
    if (failure) std::rethrow_exception(failure);
}

namespace {

// The polynomial and rational traces go through the knots nearest each X only: a curve
// through every knot of a long series costs the square of their number at every pixel and
// swings wildly between them. Up to this many knots it is the one curve through them all.
constexpr int kLocalKnots = 8;

// The window of knots (from index 1, X increasing) around x: first index and count.
void KnotWindow(const std::vector<double>& kx, int n, double x, int& first, int& count) {
    count = std::min(n, kLocalKnots);
    const auto at = std::lower_bound(kx.begin() + 1, kx.begin() + n + 1, x);
    const int j = int(at - kx.begin());  // the first knot at or right of x
    first = std::clamp(j - count / 2, 1, n - count + 1);
}

// The windows of knots the polynomial and rational curves take at each pixel column, found in
// one pass over knots that come in X order, together with the knots' lowest and highest value
// in each column: what the curve needs of a long series, without keeping the series. The
// window of a sample x is the one KnotWindow gives: with j the first knot at or right of x,
// the eight knots from j - 4, held within the series; it is complete once knot j + 3 (at least
// knot 8) has gone by, or at the end.
class TKnotWindows {
  public:
    // samples: the X of every pixel column from the first, increasing or decreasing.
    TKnotWindows(std::vector<double> samples, const TiPlotAxis& xAxis, int firstPixel)
        : samples_(std::move(samples)),
          windows_(samples_.size()),
          spans_(samples_.size()),
          pixels_(xAxis),
          firstPixel_(firstPixel) {
        order_.resize(samples_.size());
        for (size_t k = 0; k < order_.size(); ++k) order_[k] = int(k);
        std::stable_sort(order_.begin(), order_.end(),
                         [&](int p, int q) { return samples_[size_t(p)] < samples_[size_t(q)]; });
    }

    // The next points of the series; false once the knots are seen not to come in X order.
    // The running state is held in locals, in registers, while the block goes by.
    bool Add(const TiPlotXYPoint* block, int count) {
        int n = n_, column = column_;
        double last = last_, low = low_, high = high_;
        double nextSample = NextSample();
        int nextReady = NextReady();
        for (int i = 0; i < count; ++i) {
            const TiPlotXYPoint& p = block[i];
            if (p.Empty || p.Null || !TiPlotChannel::HasPlace(p.X, p.Y)) continue;
            const double x = p.X, y = p.Y;
            if (x != x || (n > 0 && x < last)) {
                sorted_ = false;
                break;
            }
            if (n == 0) first_ = x;
            last = x;
            ++n;
            ringX_[size_t(n) % kLocalKnots] = x;
            ringY_[size_t(n) % kLocalKnots] = y;
            if (nextSample <= x || nextReady == n) {
                n_ = n;
                // The samples this knot is the first at or right of.
                while (seen_ < order_.size() && samples_[size_t(order_[seen_])] <= x)
                    waiting_.push_back(
                        {order_[seen_++], std::max(n + kLocalKnots / 2 - 1, kLocalKnots)});
                while (done_ < waiting_.size() && waiting_[done_].ready == n)
                    Complete(waiting_[done_++]);
                nextSample = NextSample();
                nextReady = NextReady();
            }
            const int k = pixels_(x) - firstPixel_;
            if (k != column) {
                Store(column, low, high);
                column = k;
                low = 1e301;
                high = -1e301;
            }
            low = std::min(low, y);
            high = std::max(high, y);
        }
        n_ = n;
        column_ = column;
        last_ = last;
        low_ = low;
        high_ = high;
        return sorted_;
    }

    // After the last knot: the windows still open take the last knots.
    void Finish() {
        Store(column_, low_, high_);
        while (seen_ < order_.size()) waiting_.push_back({order_[seen_++], 0});
        while (done_ < waiting_.size()) Complete(waiting_[done_++]);
    }

    bool Sorted() const { return sorted_; }
    int Count() const { return n_; }
    double First() const { return first_; }
    double Last() const { return last_; }
    const std::vector<TiPlotChannel::ColumnSpan>& Spans() const { return spans_; }

    // The curve at pixel column `column` (from the first), through its window.
    double Evaluate(int column, double x, bool polynomial) {
        const Window& w = windows_[size_t(column)];
        std::copy_n(w.x, w.count, wx_.begin() + 1);
        std::copy_n(w.y, w.count, wy_.begin() + 1);
        double y = 0, dy = 0;
        if (polynomial)
            PolynomialInterpolate(wx_, wy_, w.count, x, y, dy);
        else
            RationalInterpolate(wx_, wy_, w.count, x, y, dy);
        return y;
    }

  private:
    struct Window {
        double x[kLocalKnots], y[kLocalKnots];
        int count = 0;
    };
    struct Waiting {
        int column;
        int ready;  // the knot after which the window is complete
    };

    // The last min(n, 8) knots, oldest first.
    void Complete(const Waiting& q) {
        Window& w = windows_[size_t(q.column)];
        w.count = std::min(n_, kLocalKnots);
        for (int i = 0; i < w.count; ++i) {
            const size_t r = size_t(n_ - w.count + 1 + i) % kLocalKnots;
            w.x[i] = ringX_[r];
            w.y[i] = ringY_[r];
        }
    }
    double NextSample() const {
        return seen_ < order_.size() ? samples_[size_t(order_[seen_])] : HUGE_VAL;
    }
    int NextReady() const { return done_ < waiting_.size() ? waiting_[done_].ready : -1; }
    void Store(int column, double low, double high) {
        if (column < 0 || column >= int(spans_.size())) return;
        TiPlotChannel::ColumnSpan& c = spans_[size_t(column)];
        c.min = std::min(c.min, low);
        c.max = std::max(c.max, high);
    }

    std::vector<double> samples_;
    std::vector<int> order_;  // sample columns by increasing X
    std::vector<Window> windows_;
    std::vector<TiPlotChannel::ColumnSpan> spans_;
    const TiPlotAxis::TPixelMap pixels_;
    int firstPixel_;
    std::vector<Waiting> waiting_;
    size_t seen_ = 0, done_ = 0;
    double ringX_[kLocalKnots] = {}, ringY_[kLocalKnots] = {};
    int n_ = 0;
    double first_ = 0, last_ = 0;
    bool sorted_ = true;
    int column_ = -1;
    double low_ = 1e301, high_ = -1e301;
    std::vector<double> wx_ = std::vector<double>(kLocalKnots + 1);
    std::vector<double> wy_ = std::vector<double>(kLocalKnots + 1);
};

}  // namespace

void TiPlotChannel::DrawInterpolatedTrace(TCanvas* canvas, bool reversed) {
    if (Count() < 2) return;
    canvas->Brush()->SetStyle(fillStyle_);
    canvas->Brush()->SetColor(FillBrushColor());
    if (interpolationStyle_ == ipistCubicSpline) return DrawSplineTrace(canvas, reversed);
    const bool polynomial = interpolationStyle_ == ipistPolynomial;
    // One curve through every point with a value, in the order of their X. A strip chart's
    // points come in that order, and then one pass finds each column's window of knots and
    // the knots' span in each column, keeping nothing else of the series.
    {
        TiPlotAxis* xa = XAxis();
        std::vector<double> samples;
        samples.reserve(size_t(pixelListStop_ - pixelListStart_ + 1));
        for (int pixel = pixelListStart_; pixel <= pixelListStop_; ++pixel)
            samples.push_back(xa->PixelsToPosition(pixel));
        TKnotWindows windows(std::move(samples), *xa, pixelListStart_);
        constexpr int kBlock = 256;
        TiPlotXYPoint block[kBlock];
        for (int first = 0; first < Count() && windows.Sorted(); first += kBlock) {
            const int count = std::min(kBlock, Count() - first);
            Data().ReadPoints(first, count, block);
            windows.Add(block, count);
        }
        if (windows.Sorted()) {
            windows.Finish();
            if (windows.Count() < 2) return;
            const CurveKnots knots{windows.First(), windows.Last(),   windows.Count(), nullptr,
                                   nullptr,         &windows.Spans(), !polynomial};
            DrawCurve(canvas, reversed, knots, [&](int pixel, double x) {
                return windows.Evaluate(pixel - pixelListStart_, x, polynomial);
            });
            return;
        }
    }
    // Out of X order: the knots are sorted first.
    std::vector<std::pair<double, double>> sorted;
    sorted.reserve(size_t(Count()));
    ForEachPoint(Data(), [&](const TiPlotXYPoint& p) {
        if (!p.Empty && !p.Null && HasPlace(p.X, p.Y)) sorted.emplace_back(p.X, p.Y);
    });
    const int n = int(sorted.size());
    if (n < 2) return;
    const auto byX = [](const auto& p, const auto& q) { return p.first < q.first; };
    if (!std::is_sorted(sorted.begin(), sorted.end(), byX))
        std::stable_sort(sorted.begin(), sorted.end(), byX);
    std::vector<double> xs(size_t(n) + 1), ys(size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        xs[size_t(i)] = sorted[size_t(i) - 1].first;
        ys[size_t(i)] = sorted[size_t(i) - 1].second;
    }
    std::vector<double> wx(kLocalKnots + 1), wy(kLocalKnots + 1);
    const CurveKnots knots{xs[1], xs[size_t(n)], n, &xs, &ys, nullptr, !polynomial};
    DrawCurve(canvas, reversed, knots, [&](int, double x) {
        int first = 1, count = n;
        KnotWindow(xs, n, x, first, count);
        std::copy_n(xs.begin() + first, count, wx.begin() + 1);
        std::copy_n(ys.begin() + first, count, wy.begin() + 1);
        double y = 0, dy = 0;
        if (polynomial)
            PolynomialInterpolate(wx, wy, count, x, y, dy);
        else
            RationalInterpolate(wx, wy, count, x, y, dy);
        return y;
    });
}

// Runs of valid points, each its own spline; the knots and derivatives are kept from paint to
// paint, as the whole run is needed for the derivatives. A point with no place on the axes
// ends a run as a gap does. Two neighbouring knots on one X leave a slope of no value, which
// the derivatives would spread over the whole run: such a run cannot be built, and its
// drawing ends with the spline's own error, as the polynomial's does.
void TiPlotChannel::DrawSplineTrace(TCanvas* canvas, bool reversed) {
    std::vector<double>& xs = knotX_;
    std::vector<double>& ys = knotY_;
    if (xs.size() < size_t(Count()) + 1) {
        xs.resize(size_t(Count()) + 1);
        ys.resize(size_t(Count()) + 1);
    }
    int n = 0;
    bool distinct = true;  // no two neighbouring knots of the run on one X
    auto drawRun = [&] {
        if (n >= 2 && !distinct) throw EiError("Splint Error - xa's must be distinct");
        if (n >= 2) {
            SplineSecondDerivatives(xs, ys, n, 0, 0, knotY2_, &knotWork_);
            const CurveKnots knots{xs[1], xs[size_t(n)], n, &xs, &ys, nullptr};
            DrawCurve(canvas, reversed, knots, [&](int, double x) {
                double y = 0;
                SplineInterpolate(xs, ys, knotY2_, n, x, y);
                return y;
            });
        }
        n = 0;
        distinct = true;
    };
    ForEachPoint(Data(), [&](const TiPlotXYPoint& p) {
        if (p.Empty) return;
        if (p.Null || !HasPlace(p.X, p.Y)) {
            drawRun();
            return;
        }
        if (n > 0 && p.X == xs[size_t(n)]) distinct = false;
        ++n;
        xs[size_t(n)] = p.X;
        ys[size_t(n)] = p.Y;
    });
    drawRun();
}

void TiPlotChannel::DrawTraceMessage(TCanvas* canvas) {
    if (traceMessage_.empty()) return;
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    int x = std::min(xa->MinPixels(), xa->MaxPixels());
    int y = std::min(ya->MinPixels(), ya->MaxPixels());
    if (XYAxesReversed()) std::swap(x, y);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(Color());
    canvas->TextOut(x + 4, y + 4 + IndexInManager() * (canvas->TextHeight("Ag") + 2),
                    traceMessage_);
}

namespace {

// The pixel operations of a trace, held back a few at a time: an operation repeated with the
// same pixels in the same look replaces its waiting copy, which it would cover wholly on an
// opaque canvas. A dense digital trace repeats the same few levels and edges in each pixel
// column many times over, and is drawn with one of each.
class TRepeatWindow {
  public:
    struct Op {
        int look = 0;   // what the canvas is set to before it
        int count = 0;  // 2: a line, 4: a closed polygon
        TPoint points[4];
        bool operator==(const Op& o) const {
            if (look != o.look || count != o.count) return false;
            for (int k = 0; k < count; ++k)
                if (points[k].x != o.points[k].x || points[k].y != o.points[k].y) return false;
            return true;
        }
    };
    using Draw = std::function<void(const Op&)>;
    TRepeatWindow(Draw draw, bool drop) : draw_(std::move(draw)), drop_(drop) {}
    ~TRepeatWindow() { Flush(); }

    void Add(const Op& op) {
        if (!drop_) return draw_(op);
        for (int k = n_ - 1; k >= 0; --k)
            if (ops_[k] == op) {
                std::copy(ops_ + k + 1, ops_ + n_, ops_ + k);
                --n_;
                break;
            }
        if (n_ == kSize) {
            draw_(ops_[0]);
            std::copy(ops_ + 1, ops_ + n_, ops_);
            --n_;
        }
        ops_[n_++] = op;
    }
    void Flush() {
        for (int k = 0; k < n_; ++k) draw_(ops_[k]);
        n_ = 0;
    }

  private:
    static constexpr int kSize = 8;
    Draw draw_;
    bool drop_;
    Op ops_[kSize];
    int n_ = 0;
};

}  // namespace

void TiPlotChannel::DrawDigitalTrace(TCanvas* canvas, bool reversed) {
    if (DrawStartIndex() == DrawStopIndex() || DrawStartIndex() < 0) return;
    const bool percent = digitalReferenceStyle_ == ipdrPercent;
    const TColor brush = FillBrushColor();
    canvas->Brush()->SetStyle(fillStyle_);
    canvas->Brush()->SetColor(brush);
    auto levelOf = [&](bool high) { return high ? digitalReferenceHigh_ : digitalReferenceLow_; };
    // A repeat covers its copy only where drawing is opaque and leaves the same pixels again.
    enum { kFillLook, kTraceLook };
    const TColor looks[2] = {brush, Color()};
    TRepeatWindow window(
        [&](const TRepeatWindow::Op& op) {
            canvas->Pen()->SetColor(looks[op.look]);
            if (op.count == 4)
                canvas->Polygon(op.points, 4);
            else
                canvas->Polyline(op.points, 2);
        },
        reduceDenseCurves_ && canvas->Pen()->Mode() == pmCopy);
    auto quad = [&](int look, double x1, double x2, double level) {
        TRepeatWindow::Op op;
        op.look = look;
        op.count = 4;
        if (QuadPixels(reversed, percent,
                       {x1, fillReference_, x1, level, x2, level, x2, fillReference_}, op.points))
            window.Add(op);
    };
    auto line = [&](double x1, double y1, double x2, double y2) {
        TRepeatWindow::Op op;
        op.look = kTraceLook;
        op.count = 2;
        if (ClippedLinePixels(reversed, percent, x1, y1, x2, y2, op.points)) window.Add(op);
    };
    TDigitalSequenceData r;
    auto drawRun = [&] {
        const double lv = levelOf(r.StartYValue);
        if (r.TransitionSet) {
            if (FillOn()) quad(kFillLook, r.StartXValue, r.TransitionXValue, lv);
            line(r.StartXValue, lv, r.TransitionXValue, lv);
            line(r.TransitionXValue, lv, r.TransitionXValue, levelOf(!r.StartYValue));
        } else if (r.StartSet && r.StopSet) {
            if (FillOn()) quad(kTraceLook, r.StartXValue, r.StopXValue, lv);
            line(r.StartXValue, lv, r.StopXValue, lv);
        }
        r.Clear();
    };
    ForEachDrawnPoint([&](double) { drawRun(); },
                      [&](double x, double y) {
                          const bool high = y != 0;
                          if (r.StartSet && high == r.StartYValue) {
                              r.StopSet = true;
                              r.StopXValue = x;
                              return;
                          }
                          if (r.StartSet) {
                              r.TransitionSet = true;
                              r.TransitionXValue = x;
                              drawRun();
                          }
                          r.StartSet = true;
                          r.StartXValue = x;
                          r.StartYValue = high;
                      });
    drawRun();
    window.Flush();
    canvas->Pen()->SetColor(Color());
}

// ---- markers ----

void TiPlotChannel::DrawMarkers(TCanvas* canvas, bool reversed, TColor backGroundColor) {
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0 || !MarkersVisible()) return;
    if (!digitalEnabled_)
        return TiPlotChannelCustom::DrawMarkers(canvas, reversed, backGroundColor);
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    canvas->Font()->Assign(*MarkersFont());
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i) {
        if (!IsValidPoint(i) || !Data().GetPointStyle(i).MarkerVisible) continue;
        const double x = GetX(i), y = GetY(i);
        if (!HasPlace(x, y) || !xa->ValueOnScale(x) || !ya->ValueOnScale(y)) continue;
        const int px = xa->PositionToPixels(x), py = y != 0 ? pixelsHigh_ : pixelsLow_;
        DrawMarker(canvas, i, backGroundColor, reversed ? TPoint{py, px} : TPoint{px, py});
    }
}

// ---- high-low points ----

void TiPlotChannel::DrawOpenClose(TCanvas* canvas, bool reversed, TColor backGroundColor) {
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) return;
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    canvas->Pen()->SetWidth(0);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->SetBkColor(backGroundColor);
    auto paint = [&](TColor color, int l, int t, int r, int b) {
        canvas->Pen()->SetColor(color);
        canvas->Brush()->SetColor(color);
        canvas->Rectangle(reversed ? Rect(t, l, b, r) : Rect(l, t, r, b));
    };
    // A tick beside the bar's middle m: to the left for open, to the right for close.
    auto tick = [&](TColor color, double width, double height, double value, int m, bool left) {
        const int o = xa->WidthToPixels(width), h = ya->WidthToPixels(height);
        const int p = ya->PositionToPixels(value);
        const int top = p - h / 2;
        int bottom = p + h - h / 2 - 1;
        if (bottom <= top) bottom = top + 1;
        if (left)
            paint(color, m - o + 1, top, o == 1 ? m + 1 : m, bottom);
        else
            paint(color, m, top, o == 1 ? m + 1 : m + o - 1, bottom);
    };
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i) {
        if (!IsValidPoint(i)) continue;
        const int c = xa->PositionToPixels(GetX(i));
        const int w = xa->WidthToPixels(highLowBarWidth_);
        const int l = w == 0 ? c : c - w / 2, r = w == 0 ? c + 1 : c + w - w / 2;
        int t = ya->PositionToPixels(GetHigh(i)), b = ya->PositionToPixels(GetLow(i));
        if (t > b) std::swap(t, b);
        if (t == b) ++b;
        const int m = (l + r) / 2;
        if (highLowOpenShow_)
            tick(highLowOpenColor_, highLowOpenWidth_, highLowOpenHeight_, GetOpen(i), m, true);
        if (highLowCloseShow_)
            tick(highLowCloseColor_, highLowCloseWidth_, highLowCloseHeight_, GetClose(i), m,
                 false);
        paint(highLowBarColor_, l, t, r, b);
    }
}

void TiPlotChannel::DrawCandleSticks(TCanvas* canvas, bool reversed) {
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) return;
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    canvas->Pen()->SetWidth(0);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetStyle(bsSolid);
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i) {
        if (!IsValidPoint(i)) continue;
        const int c = xa->PositionToPixels(GetX(i));
        const int hi = ya->PositionToPixels(GetHigh(i)), lo = ya->PositionToPixels(GetLow(i));
        canvas->Pen()->SetColor(highLowShadowColor_);
        const TPoint wick[2] = {reversed ? TPoint{hi, c} : TPoint{c, hi},
                                reversed ? TPoint{lo, c} : TPoint{c, lo}};
        canvas->Polyline(wick, 2);
        const int w = xa->WidthToPixels(highLowBarWidth_) / 2;
        int t = ya->PositionToPixels(GetOpen(i)), b = ya->PositionToPixels(GetClose(i));
        if (t > b) std::swap(t, b);
        if (t == b) ++b;
        canvas->Brush()->SetColor(GetOpen(i) > GetClose(i) ? highLowBearishColor_
                                                           : highLowBullishColor_);
        canvas->Rectangle(reversed ? Rect(t, c - w, b, c + w + 1) : Rect(c - w, t, c + w + 1, b));
    }
}

// ---- mouse and zoom ----

bool TiPlotChannel::iMouseHitTest(const TiPlotMouseData& d) {
    if (TiPlotChannelCustom::iMouseHitTest(d)) return true;
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    if (d.Button != mbRight || !xa || !ya) return false;
    double y = 0;
    if (!GetYInterpolated(xa->PixelsToPosition(d.XAxisPixels), y)) return false;
    const int py = ya->PositionToPixels(y);
    return py >= d.YAxisPixels - 10 && py < d.YAxisPixels + 10;
}

// The first point with a value and a place from the end the series' direction gives, or the
// neutral value.
double TiPlotChannel::ZoomXExtent(bool largest, double neutral) {
    if (!XAxis() || !YAxis() || !Visible()) return neutral;
    UpdateDirection();
    const bool fromEnd = largest == xIncreasing_;
    for (int k = 0; k < Count(); ++k) {
        const int i = fromEnd ? Count() - 1 - k : k;
        if (IsPlacedPoint(i)) return largest ? GetXPlusMarker(i) : GetXMinusMarker(i);
    }
    return neutral;
}

// Over the points in view with a value and a place only.
double TiPlotChannel::ZoomYExtent(bool largest, double neutral) {
    if (!XAxis() || !YAxis() || !Visible()) return neutral;
    CalcStartIndex();
    CalcStopIndex();
    double m = neutral;
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) return m;
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i)
        if (IsPlacedPoint(i))
            m = largest ? std::max(m, GetYPlusMarker(i)) : std::min(m, GetYMinusMarker(i));
    return m;
}

double TiPlotChannel::GetZoomToFitXMax() { return ZoomXExtent(true, -1e300); }
double TiPlotChannel::GetZoomToFitXMin() { return ZoomXExtent(false, 1e300); }
double TiPlotChannel::GetZoomToFitYMax() { return ZoomYExtent(true, -1e300); }
double TiPlotChannel::GetZoomToFitYMin() { return ZoomYExtent(false, 1e300); }

// ---- the data cursor's value ----

TiPlotDataPointStatus TiPlotChannel::LookupCursorY(double x, double& y) {
    y = 0;
    if (Count() == 0) return ipdpsEmpty;
    const int last = Count() - 1;
    if (GetX(0) == x && IsValidPoint(0)) return y = GetY(0), ipdpsValid;
    if (GetX(last) == x && IsValidPoint(last)) return y = GetY(last), ipdpsValid;
    const TiPlotInterpolationStyle style =
        digitalEnabled_ ? ipistStraightLine : interpolationStyle_;
    switch (style) {
        case ipistStraightLine:
            return GetYInterpolated(x, y) ? ipdpsValid : ipdpsEmpty;
        case ipistCubicSpline:
        case ipistPolynomial:
        case ipistRational: {
            if (!XAxis()) return ipdpsEmpty;
            const double lo = std::min(GetX(0), GetX(last)), hi = std::max(GetX(0), GetX(last));
            const TiPlotPixelPoint* p = PixelPoint(XAxis()->PositionToPixels(x));
            if (!p || x < lo || x > hi) return ipdpsEmpty;
            y = p->YValue;
            return p->Null ? ipdpsNull : ipdpsValid;
        }
        case ipistDifferential:
        case ipistDifferentialTerminated: {
            const int p = CalcIndex(x) - 1;
            if (p >= 0) return y = GetY(p), ipdpsValid;
            const bool beyond = xIncreasing_ ? x > GetX(last) : x < GetX(last);
            if (style == ipistDifferential && IsValidPoint(last) && beyond)
                return y = GetY(last), ipdpsValid;
            return ipdpsEmpty;
        }
    }
    return ipdpsEmpty;
}
