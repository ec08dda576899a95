#pragma once
// The response-curve view: curves over a frequency grid with axis labels and titles, the band
// markers of an equaliser, the selected band's caption and translucent fill, one free text (the
// "BYPASS" banner) and one vertical marker line.
//
// The horizontal axis is an index axis: a curve's point i sits at x = i, and frequencies are shown
// through the grid and labels, placed at x = 2^FFTNuimber x 256 x log10(f) / log10(top), top being
// 24000 x (SampleRate + 1) Hz.
//
// Drawing never goes straight to the screen. The view keeps off-screen pages, one per region
// (plot, labels, titles, margin, mouse coordinates), and the screen shows them. The plot page is
// the grid layer (background, grid, ticks and axes; drawn once per size and look) with the
// curves and then the overlays laid on it. Each composition of the plot page is fingerprinted
// strip by strip, and only the strips whose fingerprints changed are laid again, on the grid
// layer's pixels there; a band edit so redraws only the columns it changes, and the translucent
// fill never darkens from being laid twice. A page reaches the screen only when it changed since
// it was last shown, and the plot page then only where it changed.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/FloatText.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Imaging.h"
#include "widgets/CurveFill.h"
#include "widgets/Plot.h"
#include "widgets/StripPrints.h"

enum class TMyAxisStyle { Box, Centered, CenteredBox, LB, None };
enum class TMyAxisFormat { Linear, Log };
enum TFFTNumber { n256, n512, n1024, n2048, n4096 };
enum TSampleRate { n48000, n96000, n192000 };
enum TStringFloatFormat { sffGeneral, sffExponent, sffFixed, sffNumber, sffCurrency };
// 0 line; 1 squares filled in the curve colour; 2 squares filled in the control colour; 3 line
// and squares in the curve colour; 4 line and squares in the control colour; others draw nothing.
using TMyPlotStyle = int;

inline constexpr int kMarkerSlots = 50;

// A pixel position from a mapped coordinate: truncated toward zero, and held within a billion
// pixels so that a point mapped far off the page (a curve of huge values) stays a number.
inline int PixelPos(double v) {
    if (!(v > -1e9 && v < 1e9)) return v > 0 ? 1000000000 : -1000000000;
    return static_cast<int>(v);
}

// One region of the view and its pixels.
class TPaintPage {
  public:
    TPaintPage();
    // The bitmap becomes (right - left) x (bottom - top); the page sits at (left, top).
    void SetPageBounds(int left, int top, int right, int bottom);
    void ClearPage(TColor colour);
    void SetPageFont(const TFont& font);

    // The pixels are made when first drawn: a view on a page not shown holds none.
    TBitmap* Bitmap() {
        Realise();
        return &bitmap_;
    }
    const TBitmap* Bitmap() const { return &bitmap_; }
    TCanvas* Canvas() {
        Realise();
        return bitmap_.Canvas();
    }
    const TRect& Destination() const { return destination_; }
    const TRect& Source() const { return source_; }
    int Width() const { return source_.Right; }
    int Height() const { return source_.Bottom; }
    bool Empty() const { return source_.Right <= 0 || source_.Bottom <= 0; }

    // Drawn since it was last shown.
    bool changed = true;
    // Drawn since it was last shown, but only within part (page pixels).
    bool partial = false;
    TRect part{};
    // Marks the whole page as drawn, or only r of it.
    void MarkChanged() {
        changed = true;
        partial = false;
    }
    void MarkChanged(const TRect& r);
    // How many times the page was sent to the screen.
    int copies = 0;

  private:
    void Realise() {
        if (realised_) return;
        bitmap_.SetSize(source_.Right, source_.Bottom);
        realised_ = true;
    }
    TBitmap bitmap_;
    TRect destination_{};
    TRect source_{};
    bool realised_ = true;
};

struct TPlotListMember {
    std::vector<double> x;
    std::vector<double> y;
    TColor colour = 0;
    TMyPlotStyle style = 0;
    int id = 0;
    int PointCount() const { return static_cast<int>(y.size()); }
};

// The curves, keyed by id. Drawing walks from the newest to the oldest, so the first curve added
// lies on top.
class TPlotList {
  public:
    TPlotListMember* Find(int id);
    const TPlotListMember* Find(int id) const;
    // Replaces the points of curve id (its colour and style stay as first given) or adds it; true
    // when it existed.
    bool AddOrReplace(int id, std::vector<double> x, std::vector<double> y, TColor colour,
                      TMyPlotStyle style);
    bool Remove(int id);
    void Clear() { members_.clear(); }
    bool Empty() const { return members_.empty(); }
    // Oldest first; draw in reverse.
    const std::vector<TPlotListMember>& Members() const { return members_; }

  private:
    std::vector<TPlotListMember> members_;
};

class LMyFFTDraw : public TPaintBox, public IPlotView {
  public:
    explicit LMyFFTDraw(TComponent* owner = nullptr);
    ~LMyFFTDraw() override;

    // Same look and curves as other, on other's owner.
    static std::unique_ptr<LMyFFTDraw> CreateCopy(const LMyFFTDraw& other);
    void AssignPlot(const LMyFFTDraw& other);
    void AssignPlotData(const LMyFFTDraw& other);
    void AppendPlotData(const LMyFFTDraw& other);
    virtual void AssignPlotProperties(const LMyFFTDraw& other);

    // ---- curves ----
    bool FFTDraw(const double* x, const double* y, int n, int id, TColor colour,
                 TMyPlotStyle style);
    bool FFTDraw(const double* y, int n, double x0, double x1, int id, TColor colour,
                 TMyPlotStyle style);
    void FFTDraw(const double* y, int n, int id, int32_t colour, int style) override;
    bool FFTDrawIndexed(const double* y, int n, int id, TColor colour, TMyPlotStyle style);
    bool RemovePlot(int id);
    bool GetPlotStyle(TMyPlotStyle& out, int id) const;
    bool GetPlotColor(TColor& out, int id) const;
    bool GetPlotNumPoints(int& out, int id) const;
    bool GetPlotX(double* out, int id) const;
    bool GetPlotY(double* out, int id) const;
    bool SetPlotStyle(TMyPlotStyle style, int id);
    bool SetPlotColor(TColor colour, int id);
    int PlotCount() const { return static_cast<int>(plots_.Members().size()); }

    // ---- mapping (plot-page pixels) ----
    double ScreenX(double x) const;
    double ScreenY(double y) const;
    double FFTScreenX(double x) const { return ScreenX(x); }
    double FFTScreenY(double y) const { return ScreenY(y); }
    // From control pixels.
    double PlotX(int px) const;
    double PlotY(int py) const;
    int GetPlotWidth() const { return plotPage_.Width(); }
    int GetPlotHeight() const { return plotPage_.Height(); }
    // Where the plot lies in the control: the margin above and beside it is bare.
    const TRect& PlotArea() const { return plotPage_.Destination(); }
    bool SetPlotWidth(int w);
    // Index-axis position of a frequency, as the grid and labels place it.
    double FrequencyX(double hz) const;

    // ---- axis ranges ----
    void FindXMaxMin();
    void FindYMaxMin();
    void CompareMaxMin();
    void CalculateLogMaxMin();
    void SetXYMinMax(double xMin, double xMax, double yMin, double yMax);

    // ---- painting ----
    void Redraw();
    void DrawPlotsAndLabels();
    void DrawPlotsAndLabelsNoUpdate();
    void RedrawScreen();
    void ClearPlot();
    void DrawAllPlots();
    void DrawXAxisLabels();
    void DrawYAxisLabels();
    void DrawTitles();
    void DrawMouseCoord();
    void ResizePaintPage();
    enum PageId {
        kPagePlot,
        kPageXLabel,
        kPageYLabel,
        kPageXTitle,
        kPageYTitle,
        kPageYTitleText,
        kPageRightMargin,
        kPagePlotTitle,
        kPageCoordinates,
        kPageCount
    };
    void UpdatePaintPage(PageId page);
    TPaintPage& Page(PageId page);
    const TPaintPage& Page(PageId page) const;
    // The pages as the screen shows them, drawn onto canvas at their places (also what Paint
    // shows); for pictures of the view.
    void PaintPagesTo(TCanvas* canvas) const;

    // ---- markers and the selected band ----
    void DrawBlock(double y, double x, int32_t colour, int index, bool hidden, int kind) override;
    void SetBlockParameter(int index, double freq, double gain, double q, int type) override;
    void SetBlockPosition(double sx, double sy, int index);
    TPoint GetBlockPos(int index) const;
    void BlockPaint();
    void DrawParam(int kind, double gain, double x, float freq, double q, int32_t colour) override;
    virtual void ShowParam(int kind, double gain, double x, float freq, double q, TColor colour);
    void DrawCurveFill(int kind, const double* y, int n) override;
    void SetCurveDisplay(bool show) override;
    bool CurveDisplay() const { return selected_.display; }
    void CuveDisplayPaint();
    void SetParameterDisplay(bool show);
    void UpdateCurvePage() { UpdatePaintPage(kPagePlot); }
    void DrawTextA(int x, int y, int size, TColor colour, const char* fontName, const char* text);
    void TextPaint();
    void DrawLine(double x, TColor colour, bool marker);
    void LinePaint();

    // ---- mouse operations (not connected to the control's own events) ----
    virtual void MouseMove1(TShiftState shift, int x, int y);
    virtual void MouseDown1(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp1(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DblClick1();

    void Change();
    void SetLineSize(int size) { lineSize_ = size; }

    // ---- published ----
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool v);
    TColor AxisColor() const { return axisColor_; }
    void SetAxisColor(TColor v);
    TMyAxisStyle AxisStyle() const { return axisStyle_; }
    void SetAxisStyle(TMyAxisStyle v);
    TMyAxisFormat XAxisFormat() const { return xAxisFormat_; }
    void SetXAxisFormat(TMyAxisFormat v);
    TMyAxisFormat YAxisFormat() const { return yAxisFormat_; }
    void SetYAxisFormat(TMyAxisFormat v);
    bool ShowXLabel() const { return showXLabel_; }
    void SetShowXLabel(bool v);
    bool ShowYLabel() const { return showYLabel_; }
    void SetShowYLabel(bool v);
    bool ShowCoordinates() const { return showCoordinates_; }
    void SetShowCoordinates(bool v);
    bool YAutoScale() const { return yAutoScale_; }
    void SetYAutoScale(bool v);
    bool XAutoScale() const { return xAutoScale_; }
    void SetXAutoScale(bool v);
    bool MouseControl() const { return mouseControl_; }
    void SetMouseControl(bool v) { mouseControl_ = v; }
    int PointSize() const { return pointSize_; }
    void SetPointSize(int v);
    double YMax() const { return yMax_; }
    void SetYMax(double v);
    double YMin() const { return yMin_; }
    void SetYMin(double v);
    double XMax() const { return xMax_; }
    void SetXMax(double v);
    double XMin() const { return xMin_; }
    void SetXMin(double v);
    double MouseX() const { return mouseX_; }
    double MouseY() const { return mouseY_; }
    int XLabelPrecision() const { return xLabelPrecision_; }
    void SetXLabelPrecision(int v);
    int YLabelPrecision() const { return yLabelPrecision_; }
    void SetYLabelPrecision(int v);
    int XLabelDigits() const { return xLabelDigits_; }
    void SetXLabelDigits(int v);
    int YLabelDigits() const { return yLabelDigits_; }
    void SetYLabelDigits(int v);
    TStringFloatFormat YLabelFormat() const { return yLabelFormat_; }
    void SetYLabelFormat(TStringFloatFormat v);
    TStringFloatFormat XLabelFormat() const { return xLabelFormat_; }
    void SetXLabelFormat(TStringFloatFormat v);
    bool ShowVertGrid() const { return showVertGrid_; }
    void SetShowVertGrid(bool v);
    bool ShowHorzGrid() const { return showHorzGrid_; }
    void SetShowHorzGrid(bool v);
    int NumVertGrid() const { return numVertGrid_; }
    void SetNumVertGrid(int v);
    int NumHorzGrid() const { return numHorzGrid_; }
    void SetNumHorzGrid(int v);
    bool ShowVertTicks() const { return showVertTicks_; }
    void SetShowVertTicks(bool v);
    bool ShowHorzTicks() const { return showHorzTicks_; }
    void SetShowHorzTicks(bool v);
    int VertTickLength() const { return vertTickLength_; }
    void SetVertTickLength(int v);
    int HorzTickLength() const { return horzTickLength_; }
    void SetHorzTickLength(int v);
    TColor GridColor() const { return gridColor_; }
    void SetGridColor(TColor v);
    bool ShowXTitle() const { return showXTitle_; }
    void SetShowXTitle(bool v);
    bool ShowYTitle() const { return showYTitle_; }
    void SetShowYTitle(bool v);
    bool ShowPlotTitle() const { return showPlotTitle_; }
    void SetShowPlotTitle(bool v);
    const std::string& XTitle() const { return xTitle_; }
    void SetXTitle(const std::string& v);
    const std::string& YTitle() const { return yTitle_; }
    void SetYTitle(const std::string& v);
    const std::string& PlotTitle() const { return plotTitle_; }
    void SetPlotTitle(const std::string& v);
    TFont* PlotTitleFont() { return &plotTitleFont_; }
    void SetPlotTitleFont(const TFont& f);
    TFont* AxisTitleFont() { return &axisTitleFont_; }
    void SetAxisTitleFont(const TFont& f);
    TFont* AxisLabelFont() { return &axisLabelFont_; }
    void SetAxisLabelFont(const TFont& f);
    TFont* MouseCoordFont() { return &mouseCoordFont_; }
    void SetMouseCoordFont(const TFont& f);
    TFFTNumber FFTNuimber() const { return fftNumber_; }
    void SetFFTNuimber(TFFTNumber v) { fftNumber_ = v; }
    TSampleRate SampleRate() const { return sampleRate_; }
    void SetSampleRate(TSampleRate v) { sampleRate_ = v; }
    TNotifyEvent OnChange;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

    // One caption line and its offset from the marker's screen y.
    struct CaptionLine {
        std::string text;
        int dy;
    };
    // The caption lines of a band for a layout kind; selectedLayout: the selected band's own
    // layout (two-line captions above a cut sit higher).
    virtual std::vector<CaptionLine> CaptionLines(int kind, double gain, float freq, double q,
                                                  bool selectedLayout) const;
    // A vertical label's text for value v on a linear axis, with a leading "+" when plus.
    virtual std::string YLinearLabel(double v, bool plus) const;
    // A vertical label's text for decade d on a log axis.
    virtual std::string YLogLabel(int decade) const;

    // How many times the grid layer and the curve layer were drawn (for tests of the caching).
    int GridDrawCount() const { return gridDraws_; }
    int CurveDrawCount() const { return curveDraws_; }
    // Whether the last layout found room for the plot.
    bool HasRoom() const { return hasRoom_; }
    // The zoom gesture's rectangle in control pixels, shown while the gesture is under way.
    bool RubberBandShown() const { return rubberBanding_ && mouseControl_; }
    const TRect& RubberBand() const { return rubberBand_; }

  protected:
    void Paint() override;
    // The background of every page is the control's colour.
    void ColorChanged() override;

    // The selected band's record.
    struct SelectedBand {
        bool display = false;
        int kind = 0;
        double gain = 0;
        double x = 0;
        float freq = 0;
        double q = 0;
        TColor colour = 0;
        std::vector<double> fill;  // dB, one value per index-axis point
    };
    void DrawCaption(const std::vector<CaptionLine>& lines, double x, double gain, TColor colour);
    // A caption's texts: the frequency ("999.9Hz", "1.00KHz"), the gain ("%4.1fdB") and the Q.
    struct CaptionTexts {
        std::string freq, gain, q;
    };
    static CaptionTexts CaptionTextsOf(float freq, double gain, double q);
    std::string FormatY(double v) const;
    std::string FormatX(double v) const;
    const SelectedBand& Selected() const { return selected_; }
    // Marks the overlays as changed: the plot page is laid again at the next page update.
    void OverlaysChanged() { overlaysDirty_ = true; }
    // The plot page was drawn on; from outside a composition, the next one starts afresh.
    void PageTouched() {
        if (composing_) return;
        plotPage_.MarkChanged();
        pageTouched_ = true;
    }
    void IfAutoRedraw(void (LMyFFTDraw::*what)());
    // The selected band's fill is worked out afresh at the next composition, whatever it kept.
    void ForgetFillPlan() { fillPlan_ = FillPlan{}; }

  private:
    struct MarkerSlot {
        double axisX = 0, axisY = 0;
        double freq = 0, gain = 0, q = 0, type = 0;
        TColor colour = 0;
        TPoint screen{};
        double screenX = 0, screenY = 0;
        bool hidden = false;
        int kind = 0;
    };
    struct FreeText {
        int x = 0, y = 0, size = 0;
        std::string fontName;
        TColor colour = 0;
        std::string text;
    };
    struct MarkerLine {
        double x = 0;
        int screenX = 0;
        TColor colour = 0;
        bool marker = false;
        bool shown = false;
    };

    static bool ValidSlot(int index) { return index >= 0 && index < kMarkerSlots; }
    // The view, or a panel it lies on, is hidden (a page of the window not shown now): its
    // pages are brought up to date when it is painted, not at every change.
    bool OnHiddenPanel() const;
    // Draws what was kept back while hidden.
    void CatchUp();
    bool LayoutOnce();
    void DrawGridLayer();
    void DrawGrid(TCanvas* c);
    void DrawTicks(TCanvas* c);
    void DrawAxis(TCanvas* c);
    // The plot page: the grid and the curves with every overlay on it, laid again only over
    // the strips whose fingerprints changed since the last composition.
    void ComposePlotPage();
    // One drawing of a composition: the columns it can colour, and how to draw it when the
    // columns from left to right (exclusive) are laid again.
    struct ComposeStep {
        int first = 0, last = -1;
        std::function<void(TCanvas*, const TColumnRuns& runs)> draw;
    };
    using ComposeSteps = std::vector<ComposeStep>;
    // Draws the steps that reach any of runs (column ranges [left, right)).
    static void RunSteps(const ComposeSteps& steps, TCanvas* c, const TColumnRuns& runs);
    // Draws what one planner plans straight onto the whole plot page, from outside a
    // composition.
    void PaintNow(void (LMyFFTDraw::*plan)(ComposeSteps&, TStripPrints*));
    // The overlays' drawings in their order, with their prints when prints is given.
    void PlanMarkers(ComposeSteps& steps, TStripPrints* prints);
    void PlanLine(ComposeSteps& steps, TStripPrints* prints);
    void PlanText(ComposeSteps& steps, TStripPrints* prints);
    void PlanSelected(ComposeSteps& steps, TStripPrints* prints);
    void PlanCaption(ComposeSteps& steps, TStripPrints* prints, std::vector<CaptionLine> lines,
                     double x, double gain, TColor colour);
    // The width the caption and label font gives text at size points.
    int LabelTextWidth(TCanvas* c, const std::string& text, int size);
    // Every curve as drawn for the present curves and page, and the prints of the page's base
    // with them; made again after each curve draw.
    struct CurveShape {
        TColor colour = 0;
        TColor brush = 0;
        std::vector<std::vector<TPoint>> pieces;  // drawn as polylines
        std::vector<TPoint> squares;              // the points that get a square
    };
    void PlanCurves();
    void DrawCurveShape(TCanvas* c, const CurveShape& shape, int left, int right) const;
    void DrawMarker(TCanvas* c, const MarkerSlot& slot, double sx, double sy, int index,
                    int penWidth);
    // Whether something drawn within reach of (sx, sy) can land on the plot page.
    bool NearPage(double sx, double sy, const TRect& reach) const;
    void LayoutChanged();
    // A curve's points, colour or style changed: the curve layer is drawn again at the next
    // DrawAllPlots (until then it still shows what it showed).
    void CurvesChanged() { curvesDirty_ = true; }
    void SetRange(double& field, double v);
    struct GridLine {
        int pos;      // plot-page pixel
        bool decade;  // the first line of a decade
    };
    std::vector<GridLine> HorzGridLines() const;
    std::vector<GridLine> VertGridLines() const;
    // The fill's outline in plot-page pixels, and its closing lines.
    void FillCurve(std::vector<TPoint>& curve) const;
    void FillClosing(std::vector<TPoint>& closing) const;
    double LabelTop() const { return 24000.0 * (static_cast<int>(sampleRate_) + 1); }
    double IndexAxisLength() const { return 256.0 * (1 << static_cast<int>(fftNumber_)); }
    void FreeTextFont(TCanvas* c) const;

    int lineSize_ = 0;
    TPlotList plots_;
    int lastWidth_ = 0, lastHeight_ = 0;

    bool autoRedraw_ = true;
    TColor axisColor_ = 0x008C00;
    TMyAxisStyle axisStyle_ = TMyAxisStyle::CenteredBox;
    TMyAxisFormat xAxisFormat_ = TMyAxisFormat::Linear;
    TMyAxisFormat yAxisFormat_ = TMyAxisFormat::Linear;
    bool showXLabel_ = true;
    bool showYLabel_ = true;
    bool showCoordinates_ = true;
    bool yAutoScale_ = true;
    bool xAutoScale_ = true;
    bool mouseControl_ = true;
    int pointSize_ = 2;
    double yMax_ = 18, yMin_ = -18, xMax_ = 4130, xMin_ = 1030;
    double mouseX_ = 0, mouseY_ = 0;
    int xLabelPrecision_ = 4, yLabelPrecision_ = 5;
    int xLabelDigits_ = 4, yLabelDigits_ = 4;
    TStringFloatFormat yLabelFormat_ = sffGeneral;
    TStringFloatFormat xLabelFormat_ = sffGeneral;
    bool showVertGrid_ = true, showHorzGrid_ = true;
    int numVertGrid_ = 10, numHorzGrid_ = 11;
    bool showVertTicks_ = true, showHorzTicks_ = true;
    int vertTickLength_ = 0, horzTickLength_ = 0;
    TColor gridColor_ = 0x004800;
    bool showXTitle_ = false, showYTitle_ = false, showPlotTitle_ = false;
    std::string xTitle_ = "Frequency ";
    std::string yTitle_ = "dB";
    std::string plotTitle_ = "Frequency Response";
    TFont plotTitleFont_, axisTitleFont_, axisLabelFont_, mouseCoordFont_;
    TFFTNumber fftNumber_ = n4096;
    TSampleRate sampleRate_ = n48000;

    double logXMin_ = 0, logXMax_ = 0, logYMin_ = 0, logYMax_ = 0;
    int anchorX_ = 0, anchorY_ = 0, dragStartX_ = 0, dragStartY_ = 0;
    bool panning_ = false, stretching_ = false, rubberBanding_ = false;
    TRect rubberBand_{};
    // Marks the band's outline for repainting: the pages under it show again there.
    void InvalidateRubberBand();
    void DrawRubberBand(TCanvas* canvas) const;

    std::array<MarkerSlot, kMarkerSlots> slots_{};
    SelectedBand selected_;
    bool parameterDisplay_ = false;
    MarkerLine line_;
    FreeText text_;

    std::array<TPaintPage, kPageCount> pages_;
    TPaintPage& plotPage_ = pages_[kPagePlot];
    // The grid layer, and so the plot page copied from it, holds no alpha channel: every pixel
    // is opaque, and a page without one reaches the screen as a plain copy instead of a blend
    // (which the toolkit splits over worker threads, costing more than the copy itself).
    TBitmap gridLayer_;
    bool curvesShown_ = false;  // curves drawn for this size: the page starts from the grid
    std::vector<CurveShape> curveShapes_;
    TStripPrints curvePrints_;  // the page's base and every curve
    uint64_t curvePlanKey_ = 0;
    TStripPrints composedPrints_;  // what the plot page shows; unknown when drawn on otherwise
    int composedHeight_ = 0;
    // The band fill as last planned, kept while its outline on the page stays the same (a cut
    // handle's drag changes the curves alone).
    struct FillPlan {
        std::vector<TPoint> curve, closing;
        int width = 0, height = 0;
        // What `curve` was worked out from: the response and the axes' ranges.
        std::vector<double> response;
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        std::shared_ptr<const TBandFill> fill;
        TStripPrints prints;
    };
    FillPlan fillPlan_;
    std::unordered_map<std::string, int> labelWidths_;
    int curvesWidth_ = 0, curvesHeight_ = 0;  // the page size the curves were drawn for
    bool gridValid_ = false;
    bool curvesDirty_ = true;
    bool composing_ = false;    // the overlays are being laid on a fresh page
    bool pageTouched_ = false;  // an overlay was drawn onto the page from outside
    bool overlaysDirty_ = true;
    bool coordShown_ = false;  // the coordinate page lies over the plot page on the screen
    bool hasRoom_ = true;
    bool painting_ = false;
    bool deferred_ = false;              // curves or overlays changed while hidden
    std::string xLabelKey_, yLabelKey_;  // what the label pages show
    int gridDraws_ = 0, curveDraws_ = 0;
};
