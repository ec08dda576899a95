// How a strip-chart channel prepares for a paint and draws itself: the area fill, bars, the
// straight-line trace with its column-decimating fast variant, the stepped, spline,
// polynomial, rational and digital traces, digital markers, and open-close and candlestick
// high-low points.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controls/instrument/iClasses.h"
#include "controls/instrument/iMath.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/Canvas.h"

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

void TiPlotChannel::FillQuad(TCanvas* canvas, bool reversed, bool percentY, double x1, double y1,
                             double x2, double y2, double x3, double y3, double x4, double y4) {
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    TiPlotDataView* view = Owner() && Owner()->DataViewCount() ? Owner()->GetDataView(0) : nullptr;
    if (percentY && !view) return;
    auto pt = [&](double x, double y) {
        const int px = xa->PositionToPixels(x);
        int py = 0;
        if (percentY)
            py = reversed ? view->PositionPercentToPixelsX(y) : view->PositionPercentToPixelsY(y);
        else
            py = ya->PositionToPixels(y);
        return reversed ? TPoint{py, px} : TPoint{px, py};
    };
    const TPoint quad[4] = {pt(x1, y1), pt(x2, y2), pt(x3, y3), pt(x4, y4)};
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

// Walks the draw range in index order: placeholders (Empty) are skipped, a gap (Null) calls
// gap(x), a point with a value calls point(x, y).
template <class Gap, class Point>
void TiPlotChannel::ForEachDrawnPoint(Gap gap, Point point) const {
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) return;
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i) {
        double x = 0, y = 0;
        bool empty = false, isNull = false;
        GetXYEmptyNull(i, x, y, empty, isNull);
        if (empty) continue;
        if (isNull)
            gap(x);
        else
            point(x, y);
    }
}

// ---- fill and bars ----

void TiPlotChannel::DrawStraightLineFill(TCanvas* canvas, bool reversed) {
    if (!FillOn() || interpolationStyle_ != ipistStraightLine || digitalEnabled_) return;
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) return;
    canvas->Brush()->SetStyle(fillStyle_);
    canvas->Brush()->SetColor(FillBrushColor());
    canvas->Pen()->SetColor(FillBrushColor());
    canvas->Pen()->SetWidth(0);
    canvas->Pen()->SetStyle(psClear);
    bool piece = false;
    double px = 0, py = 0;
    ForEachDrawnPoint([&](double) { piece = false; },
                      [&](double x, double y) {
                          if (piece)
                              FillQuad(canvas, reversed, false, px, fillReference_, px, py, x, y, x,
                                       fillReference_);
                          px = x;
                          py = y;
                          piece = true;
                      });
}

void TiPlotChannel::DrawBars(TCanvas* canvas, bool, TColor backGroundColor) {
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) return;
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i) {
        if (!IsValidPoint(i)) continue;
        const TiPlotPointStyle s = Data().GetPointStyle(i);
        if (!s.BarVisible) continue;
        canvas->Brush()->SetColor(barBrushUseChannelColor_ ? Color() : s.BarBrushColor);
        canvas->Brush()->SetStyle(s.BarBrushStyle);
        canvas->Pen()->SetColor(barPenUseChannelColor_ ? Color() : s.BarPenColor);
        canvas->Pen()->SetWidth(s.BarPenWidth);
        canvas->Pen()->SetStyle(s.BarPenStyle);
        canvas->SetBkColor(backGroundColor);
        const double x = GetX(i);
        TRect r =
            ValueRectToPixels(x - s.BarWidth / 2, GetY(i), x + s.BarWidth / 2, s.BarReference);
        if (s.BarWidth == 0) ++r.Right;
        canvas->Rectangle(r);
    }
}

// ---- traces ----

void TiPlotChannel::DrawTrace(TCanvas* canvas, bool reversed, TColor backGroundColor) {
    if (!TraceVisible()) return;
    ApplyTracePen(canvas, Data().Stored());
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBkColor(backGroundColor);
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
    TiPlotAxis* xa = XAxis();
    TiPlotMinMaxPoint a, b, c;
    auto vertical = [&](const TiPlotMinMaxPoint& p) {
        if (!p.Empty && p.YMax != p.YMin)
            DrawLineClipped(canvas, reversed, false, p.XValue, p.YMax, p.XValue, p.YMin);
    };
    auto join = [&](const TiPlotMinMaxPoint& p, const TiPlotMinMaxPoint& q) {
        if (!p.Empty && !q.Empty)
            DrawLineClipped(canvas, reversed, false, p.XValue, p.YLast, q.XValue, q.YFirst);
    };
    auto flush = [&] {
        vertical(a);
        vertical(b);
        join(a, b);
        join(b, c);
    };
    ForEachDrawnPoint(
        [&](double) {
            flush();
            a.Clear();
            b.Clear();
            c.Clear();
        },
        [&](double x, double y) {
            const int p = xa->PositionToPixels(x);
            if (a.Empty || p == a.XPixels) {
                a.AddData(x, y, p);
            } else if (b.Empty || p == b.XPixels) {
                b.AddData(x, y, p);
            } else {
                c.AddData(x, y, p);
                flush();
                a.AssignDown(c);
                b.Clear();
                c.Clear();
            }
        });
    flush();
}

void TiPlotChannel::DrawSteppedTrace(TCanvas* canvas, bool reversed) {
    if (Count() == 0) return;
    const TColor brush = FillBrushColor();
    canvas->Brush()->SetStyle(fillStyle_);
    canvas->Brush()->SetColor(brush);
    bool has = false;
    double px = 0, py = 0;
    auto level = [&](double x) {
        if (FillOn()) {
            canvas->Pen()->SetColor(brush);
            FillQuad(canvas, reversed, false, px, fillReference_, px, py, x, py, x, fillReference_);
            canvas->Pen()->SetColor(Color());
        }
        DrawLineClipped(canvas, reversed, false, px, py, x, py);
    };
    if (DrawStartIndex() == -1 || DrawStopIndex() == -1) {
        for (int i = Count() - 1; i >= 0 && !has; --i)
            if (IsValidPoint(i)) {
                has = true;
                px = GetX(i);
                py = GetY(i);
            }
    } else {
        ForEachDrawnPoint(
            [&](double x) {
                if (has) level(x);
                has = false;
            },
            [&](double x, double y) {
                if (has) {
                    level(x);
                    DrawLineClipped(canvas, reversed, false, x, py, x, y);
                }
                has = true;
                px = x;
                py = y;
            });
    }
    if (interpolationStyle_ == ipistDifferential && has) {
        canvas->Pen()->SetColor(Color());
        DrawLineClipped(canvas, reversed, false, px, py, XAxis()->Max(), py);
    }
}

void TiPlotChannel::DrawCurve(TCanvas* canvas, bool reversed, double xFirst, double xLast,
                              const std::function<double(double)>& curve) {
    TiPlotAxis* xa = XAxis();
    const double lo = std::clamp(std::min(xFirst, xLast), xa->Min(), xa->Max());
    const double hi = std::clamp(std::max(xFirst, xLast), xa->Min(), xa->Max());
    int a = xa->PositionToPixels(lo), b = xa->PositionToPixels(hi);
    if (a > b) std::swap(a, b);
    const TColor brush = FillBrushColor();
    bool first = true;
    double px = 0, py = 0;
    for (int pixel = a; pixel <= b; ++pixel) {
        const double x = xa->PixelsToPosition(pixel);
        const double y = curve(x);
        if (FillOn()) {
            canvas->Pen()->SetColor(brush);
            DrawLineClipped(canvas, reversed, false, x, fillReference_, x, y);
        }
        if (!first) {
            canvas->Pen()->SetColor(Color());
            DrawLineClipped(canvas, reversed, false, px, py, x, y);
        }
        first = false;
        px = x;
        py = y;
        const int k = xa->PositionToPixels(x) - pixelListStart_;
        if (k < 0 || k >= int(pixelList_.size())) throw EiError("Pixel List XPixel out of Range");
        pixelList_[size_t(k)].Null = false;
        pixelList_[size_t(k)].YValue = y;
    }
}

void TiPlotChannel::DrawInterpolatedTrace(TCanvas* canvas, bool reversed) {
    if (Count() < 2) return;
    canvas->Brush()->SetStyle(fillStyle_);
    canvas->Brush()->SetColor(FillBrushColor());
    // Knot arrays start at index 1, as the interpolation routines read them.
    std::vector<double> xs{0}, ys{0};
    if (interpolationStyle_ == ipistCubicSpline) {
        auto drawRun = [&] {
            const int n = int(xs.size()) - 1;
            if (n >= 2) {
                std::vector<double> y2;
                SplineSecondDerivatives(xs, ys, n, 0, 0, y2);
                DrawCurve(canvas, reversed, xs[1], xs[size_t(n)], [&](double x) {
                    double y = 0;
                    SplineInterpolate(xs, ys, y2, n, x, y);
                    return y;
                });
            }
            xs.assign(1, 0);
            ys.assign(1, 0);
        };
        for (int i = 0; i < Count(); ++i) {
            if (GetEmpty(i)) continue;
            if (GetNull(i)) {
                drawRun();
                continue;
            }
            xs.push_back(GetX(i));
            ys.push_back(GetY(i));
        }
        drawRun();
        return;
    }
    // One curve through every point with a value; each pixel costs the square of their
    // number, so long series are refused rather than stalling the paint.
    for (int i = 0; i < Count(); ++i)
        if (IsValidPoint(i)) {
            if (int(xs.size()) - 1 > kMaxInterpolatedPoints) break;
            xs.push_back(GetX(i));
            ys.push_back(GetY(i));
        }
    const int n = int(xs.size()) - 1;
    if (n > kMaxInterpolatedPoints) {
        traceMessage_ =
            std::string(interpolationStyle_ == ipistPolynomial ? "Polynomial" : "Rational") +
            " trace needs " + std::to_string(kMaxInterpolatedPoints) + " points or fewer";
        return;
    }
    if (n < 2) return;
    const bool polynomial = interpolationStyle_ == ipistPolynomial;
    DrawCurve(canvas, reversed, xs[1], xs[size_t(n)], [&](double x) {
        double y = 0, dy = 0;
        if (polynomial)
            PolynomialInterpolate(xs, ys, n, x, y, dy);
        else
            RationalInterpolate(xs, ys, n, x, y, dy);
        return y;
    });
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

void TiPlotChannel::DrawDigitalTrace(TCanvas* canvas, bool reversed) {
    if (DrawStartIndex() == DrawStopIndex() || DrawStartIndex() < 0) return;
    const bool percent = digitalReferenceStyle_ == ipdrPercent;
    const TColor brush = FillBrushColor();
    canvas->Brush()->SetStyle(fillStyle_);
    canvas->Brush()->SetColor(brush);
    auto levelOf = [&](bool high) { return high ? digitalReferenceHigh_ : digitalReferenceLow_; };
    TDigitalSequenceData r;
    auto drawRun = [&] {
        const double lv = levelOf(r.StartYValue);
        if (r.TransitionSet) {
            if (FillOn()) {
                canvas->Pen()->SetColor(brush);
                FillQuad(canvas, reversed, percent, r.StartXValue, fillReference_, r.StartXValue,
                         lv, r.TransitionXValue, lv, r.TransitionXValue, fillReference_);
            }
            canvas->Pen()->SetColor(Color());
            DrawLineClipped(canvas, reversed, percent, r.StartXValue, lv, r.TransitionXValue, lv);
            DrawLineClipped(canvas, reversed, percent, r.TransitionXValue, lv, r.TransitionXValue,
                            levelOf(!r.StartYValue));
        } else if (r.StartSet && r.StopSet) {
            canvas->Pen()->SetColor(Color());
            if (FillOn())
                FillQuad(canvas, reversed, percent, r.StartXValue, fillReference_, r.StartXValue,
                         lv, r.StopXValue, lv, r.StopXValue, fillReference_);
            DrawLineClipped(canvas, reversed, percent, r.StartXValue, lv, r.StopXValue, lv);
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
        if (!xa->ValueOnScale(x) || !ya->ValueOnScale(y)) continue;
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

// The first valid point from the end the series' direction gives, or the neutral value.
double TiPlotChannel::ZoomXExtent(bool largest, double neutral) {
    if (!XAxis() || !YAxis() || !Visible()) return neutral;
    UpdateDirection();
    const bool fromEnd = largest == xIncreasing_;
    for (int k = 0; k < Count(); ++k) {
        const int i = fromEnd ? Count() - 1 - k : k;
        if (IsValidPoint(i)) return largest ? GetXPlusMarker(i) : GetXMinusMarker(i);
    }
    return neutral;
}

// Over the valid points in view only.
double TiPlotChannel::ZoomYExtent(bool largest, double neutral) {
    if (!XAxis() || !YAxis() || !Visible()) return neutral;
    CalcStartIndex();
    CalcStopIndex();
    double m = neutral;
    if (DrawStartIndex() < 0 || DrawStopIndex() < 0) return m;
    for (int i = DrawStartIndex(); i <= DrawStopIndex(); ++i)
        if (IsValidPoint(i))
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
