/*
 * Holds the curve list and the response-curve view's non-painting side: the property table (names,
 * accessors and defaults), copying between views, adding and removing curves, mapping between
 * values and pixels, axis ranges, the property setters and the mouse gestures. A curve change goes
 * through plots_, then CurvesChanged, FindXMaxMin and FindYMaxMin, and draws only when autoRedraw_
 * is set. A range change sets the limits, keeps each max apart from its min, refreshes the log
 * limits, calls LayoutChanged and then draws. The mouse handlers share anchorX_/anchorY_ and the
 * three gesture flags, so a gesture's MouseDown1 must run before its MouseMove1 and MouseUp1.
 */
#include "widgets/LMyFFTDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/TypInfo.h"

// ---------------------------------------------------------------------------------------------
// Curve list

TPlotListMember* TPlotList::Find(int id) {
    // Linear search that returns the first curve with the id, or null when no curve has it.
    for (TPlotListMember& m : members_)
        if (m.id == id) return &m;
    return nullptr;
}

// The same search for const callers such as the GetPlot* readers.
const TPlotListMember* TPlotList::Find(int id) const {
    for (const TPlotListMember& m : members_)
        if (m.id == id) return &m;
    return nullptr;
}

bool TPlotList::AddOrReplace(int id, std::vector<double> x, std::vector<double> y, TColor colour,
                             TMyPlotStyle style) {
    // An existing curve takes only the new arrays. Its colour and style stay as first given, so
    // passing a new colour here never recolours it; SetPlotColor and SetPlotStyle do that.
    if (TPlotListMember* m = Find(id)) {
        m->x = std::move(x);
        m->y = std::move(y);
        return true;
    }
    members_.push_back(TPlotListMember{std::move(x), std::move(y), colour, style, id});
    return false;
}

bool TPlotList::Remove(int id) {
    // Erases only the first member with the id and keeps the others in their order, which the
    // drawing order depends on. An unknown id leaves the list untouched.
    auto it = std::find_if(members_.begin(), members_.end(),
                           [id](const TPlotListMember& m) { return m.id == id; });
    if (it == members_.end()) return false;
    members_.erase(it);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Property table

namespace {

// Each table maps the names a description uses to the integer values of its enum, in the
// enumerators' declared order (Box is 0 … None is 4). Reordering an enum in the header needs the
// matching table changed too.
const TEnumNames& AxisStyleNames() {
    static const TEnumNames n = {
        {"Box", 0}, {"Centered", 1}, {"CenteredBox", 2}, {"LB", 3}, {"None", 4}};
    return n;
}
const TEnumNames& AxisFormatNames() {
    static const TEnumNames n = {{"Linear", 0}, {"Log", 1}};
    return n;
}
const TEnumNames& FloatFormatNames() {
    static const TEnumNames n = {{"sffGeneral", 0},
                                 {"sffExponent", 1},
                                 {"sffFixed", 2},
                                 {"sffNumber", 3},
                                 {"sffCurrency", 4}};
    return n;
}
// The value is the power of two above 256. n256 is 0 and n4096 is 4, which IndexAxisLength turns
// into 256 x 16 = 4096 index-axis points.
const TEnumNames& FFTNumberNames() {
    static const TEnumNames n = {
        {"n256", 0}, {"n512", 1}, {"n1024", 2}, {"n2048", 3}, {"n4096", 4}};
    return n;
}
// LabelTop reads value v as 24000 x (v + 1) Hz, so n48000 (0) gives 24000 and n96000 (1) gives
// 48000.
const TEnumNames& SampleRateNames() {
    static const TEnumNames n = {{"n48000", 0}, {"n96000", 1}, {"n192000", 2}};
    return n;
}

}  // namespace

const TClassInfo& LMyFFTDraw::StaticClassInfo() {
    using V = LMyFFTDraw;
    // Built once, on the first call, as a function-local static. Each entry names a property and
    // gives its getter, its setter and, where present, the default the table records.
    static const TClassInfo info =
        TClassBuilder<V>("LMyFFTDraw")
            .Inherit<TPaintBox>(TPaintBox::StaticClassInfo())
            .Creatable()
            .Int("Height", &V::Height, &V::SetHeight, 250)
            .Int("Width", &V::Width, &V::SetWidth, 300)
            .Bool("AutoRedraw", &V::AutoRedraw, &V::SetAutoRedraw, true)
            .Color("AxisColor", &V::AxisColor, &V::SetAxisColor, 0)
            .Enum("AxisStyle", &V::AxisStyle, &V::SetAxisStyle, AxisStyleNames(),
                  static_cast<int>(TMyAxisStyle::CenteredBox))
            .Enum("XAxisFormat", &V::XAxisFormat, &V::SetXAxisFormat, AxisFormatNames(), 0)
            .Enum("YAxisFormat", &V::YAxisFormat, &V::SetYAxisFormat, AxisFormatNames(), 0)
            .Bool("ShowXLabel", &V::ShowXLabel, &V::SetShowXLabel, true)
            .Bool("ShowYLabel", &V::ShowYLabel, &V::SetShowYLabel, true)
            .Bool("ShowCoordinates", &V::ShowCoordinates, &V::SetShowCoordinates, true)
            .Bool("YAutoScale", &V::YAutoScale, &V::SetYAutoScale, true)
            .Bool("XAutoScale", &V::XAutoScale, &V::SetXAutoScale, true)
            .Bool("MouseControl", &V::MouseControl, &V::SetMouseControl, true)
            .Int("PointSize", &V::PointSize, &V::SetPointSize, 2)
            .Float("YMax", &V::YMax, &V::SetYMax)
            .Float("YMin", &V::YMin, &V::SetYMin)
            .Float("XMax", &V::XMax, &V::SetXMax)
            .Float("XMin", &V::XMin, &V::SetXMin)
            .Int("XLabelPrecision", &V::XLabelPrecision, &V::SetXLabelPrecision, 4)
            .Int("YLabelPrecision", &V::YLabelPrecision, &V::SetYLabelPrecision, 4)
            .Int("XLabelDigits", &V::XLabelDigits, &V::SetXLabelDigits, 4)
            .Int("YLabelDigits", &V::YLabelDigits, &V::SetYLabelDigits, 4)
            .Enum("YLabelFormat", &V::YLabelFormat, &V::SetYLabelFormat, FloatFormatNames(), 0)
            .Enum("XLabelFormat", &V::XLabelFormat, &V::SetXLabelFormat, FloatFormatNames(), 0)
            .Bool("ShowVertGrid", &V::ShowVertGrid, &V::SetShowVertGrid, true)
            .Bool("ShowHorzGrid", &V::ShowHorzGrid, &V::SetShowHorzGrid, true)
            .Int("NumVertGrid", &V::NumVertGrid, &V::SetNumVertGrid, 3)
            .Int("NumHorzGrid", &V::NumHorzGrid, &V::SetNumHorzGrid, 3)
            .Bool("ShowVertTicks", &V::ShowVertTicks, &V::SetShowVertTicks, true)
            .Bool("ShowHorzTicks", &V::ShowHorzTicks, &V::SetShowHorzTicks, true)
            .Int("VertTickLength", &V::VertTickLength, &V::SetVertTickLength, 6)
            .Int("HorzTickLength", &V::HorzTickLength, &V::SetHorzTickLength, 6)
            .Color("GridColor", &V::GridColor, &V::SetGridColor, 0xD8E09E)
            .Bool("ShowXTitle", &V::ShowXTitle, &V::SetShowXTitle, true)
            .Bool("ShowYTitle", &V::ShowYTitle, &V::SetShowYTitle, true)
            .Bool("ShowPlotTitle", &V::ShowPlotTitle, &V::SetShowPlotTitle, true)
            .Str("XTitle", &V::XTitle, &V::SetXTitle)
            .Str("YTitle", &V::YTitle, &V::SetYTitle)
            .Str("PlotTitle", &V::PlotTitle, &V::SetPlotTitle)
            .Object("PlotTitleFont", &V::PlotTitleFont, FontClassInfo())
            .Object("AxisTitleFont", &V::AxisTitleFont, FontClassInfo())
            .Object("AxisLabelFont", &V::AxisLabelFont, FontClassInfo())
            .Object("MouseCoordFont", &V::MouseCoordFont, FontClassInfo())
            .Event("OnChange", &V::OnChange)
            .Enum("FFTNuimber", &V::FFTNuimber, &V::SetFFTNuimber, FFTNumberNames(), n1024)
            .Enum("SampleRate", &V::SampleRate, &V::SetSampleRate, SampleRateNames(), n48000)
            .Build();
    return info;
}
// Every instance returns the one shared static table.
const TClassInfo& LMyFFTDraw::ClassInfo() const { return StaticClassInfo(); }

// ---------------------------------------------------------------------------------------------
// Construction and copying

LMyFFTDraw::LMyFFTDraw(TComponent* owner) : TPaintBox(owner) {
    // The view starts at 500 x 250 on a black background, with its own font colours, before any
    // description sets properties.
    SetBounds(0, 0, 500, 250);
    SetColor(clBlack);
    plotTitleFont_.SetColor(0x00FF00);
    axisTitleFont_.SetColor(0x00FF00);
    axisLabelFont_.SetColor(0x00FFFF);
    mouseCoordFont_.SetColor(0x00FF00);
    // A description sets the fonts' parts one by one (AxisLabelFont.Color = ...): each change
    // takes the same road as assigning a whole font.
    plotTitleFont_.OnChange = [this] { SetPlotTitleFont(plotTitleFont_); };
    axisTitleFont_.OnChange = [this] { SetAxisTitleFont(axisTitleFont_); };
    axisLabelFont_.OnChange = [this] { SetAxisLabelFont(axisLabelFont_); };
    mouseCoordFont_.OnChange = [this] { SetMouseCoordFont(mouseCoordFont_); };
    // Each page draws with the font of its region. The vertical title pages share the axis title
    // font with the horizontal title page.
    pages_[kPagePlotTitle].SetPageFont(plotTitleFont_);
    pages_[kPageXTitle].SetPageFont(axisTitleFont_);
    pages_[kPageYTitle].SetPageFont(axisTitleFont_);
    pages_[kPageYTitleText].SetPageFont(axisTitleFont_);
    pages_[kPageXLabel].SetPageFont(axisLabelFont_);
    pages_[kPageYLabel].SetPageFont(axisLabelFont_);
    pages_[kPageCoordinates].SetPageFont(mouseCoordFont_);
}

// The hooks capture this, so they are cleared before the font members are torn down; after that,
// no font notification can call into a view being destroyed.
LMyFFTDraw::~LMyFFTDraw() {
    plotTitleFont_.OnChange = nullptr;
    axisTitleFont_.OnChange = nullptr;
    axisLabelFont_.OnChange = nullptr;
    mouseCoordFont_.OnChange = nullptr;
}

// Made on the same owner as other, then given other's curves and look through AssignPlot.
std::unique_ptr<LMyFFTDraw> LMyFFTDraw::CreateCopy(const LMyFFTDraw& other) {
    auto view = std::make_unique<LMyFFTDraw>(other.Owner());
    view->AssignPlot(other);
    return view;
}

// Order matters. The curves come first, then the look, which brings other's autoscale flags and
// limits, and then the ranges are worked out again: an axis with autoscale on follows the copied
// curves, and one with it off keeps other's limits. ResizePaintPage follows because copied titles
// and fonts can change the margins.
void LMyFFTDraw::AssignPlot(const LMyFFTDraw& other) {
    plots_ = other.plots_;
    CurvesChanged();
    AssignPlotProperties(other);
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (autoRedraw_) Redraw();
}

// Copies the curves only. This view's look and autoscale flags stay, so the ranges follow the new
// curves only on axes whose autoscale is on.
void LMyFFTDraw::AssignPlotData(const LMyFFTDraw& other) {
    plots_ = other.plots_;
    CurvesChanged();
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (autoRedraw_) Redraw();
}

// Merges rather than replaces. Ids new here arrive with other's colour and style; ids already here
// get other's points but keep their own colour and style, through AddOrReplace.
void LMyFFTDraw::AppendPlotData(const LMyFFTDraw& other) {
    for (const TPlotListMember& m : other.plots_.Members())
        plots_.AddOrReplace(m.id, m.x, m.y, m.colour, m.style);
    CurvesChanged();
    FindXMaxMin();
    FindYMaxMin();
    ResizePaintPage();
    if (autoRedraw_) Redraw();
}

void LMyFFTDraw::AssignPlotProperties(const LMyFFTDraw& o) {
    // Straight into the fields, then one redraw: the setters' own follow-ups would redraw once
    // per property.
    autoRedraw_ = o.autoRedraw_;
    axisColor_ = o.axisColor_;
    axisStyle_ = o.axisStyle_;
    xAxisFormat_ = o.xAxisFormat_;
    yAxisFormat_ = o.yAxisFormat_;
    showXLabel_ = o.showXLabel_;
    showYLabel_ = o.showYLabel_;
    showCoordinates_ = o.showCoordinates_;
    yAutoScale_ = o.yAutoScale_;
    xAutoScale_ = o.xAutoScale_;
    yMax_ = o.yMax_;
    yMin_ = o.yMin_;
    xMax_ = o.xMax_;
    xMin_ = o.xMin_;
    xLabelPrecision_ = o.xLabelPrecision_;
    yLabelPrecision_ = o.yLabelPrecision_;
    xLabelDigits_ = o.xLabelDigits_;
    yLabelDigits_ = o.yLabelDigits_;
    xLabelFormat_ = o.xLabelFormat_;
    yLabelFormat_ = o.yLabelFormat_;
    pointSize_ = o.pointSize_;
    showVertGrid_ = o.showVertGrid_;
    showHorzGrid_ = o.showHorzGrid_;
    showVertTicks_ = o.showVertTicks_;
    showHorzTicks_ = o.showHorzTicks_;
    vertTickLength_ = o.vertTickLength_;
    horzTickLength_ = o.horzTickLength_;
    numVertGrid_ = o.numVertGrid_;
    numHorzGrid_ = o.numHorzGrid_;
    gridColor_ = o.gridColor_;
    mouseControl_ = o.mouseControl_;
    showXTitle_ = o.showXTitle_;
    showYTitle_ = o.showYTitle_;
    showPlotTitle_ = o.showPlotTitle_;
    xTitle_ = o.xTitle_;
    yTitle_ = o.yTitle_;
    plotTitle_ = o.plotTitle_;
    fftNumber_ = o.fftNumber_;
    // The fonts go through their setters, which also hand them to the pages and lay the pages out.
    // autoRedraw_ is held off across them, so their four Redraw calls collapse into the one at the
    // end.
    const bool redraw = autoRedraw_;
    autoRedraw_ = false;
    SetPlotTitleFont(o.plotTitleFont_);
    SetAxisTitleFont(o.axisTitleFont_);
    SetAxisLabelFont(o.axisLabelFont_);
    SetMouseCoordFont(o.mouseCoordFont_);
    autoRedraw_ = redraw;
    // Copied limits may not fit a log axis; this lifts them above zero and refreshes the log
    // limits before LayoutChanged uses them.
    CalculateLogMaxMin();
    LayoutChanged();
    if (autoRedraw_) Redraw();
}

// ---------------------------------------------------------------------------------------------
// Curves

bool LMyFFTDraw::FFTDraw(const double* x, const double* y, int n, int id, TColor colour,
                         TMyPlotStyle style) {
    // A negative count becomes 0, and a null array makes an empty curve instead of being read.
    n = std::max(n, 0);
    if (!(x && y)) n = 0;
    bool existed = false;
    // The colour and style arguments count only when the id is new; a curve drawn again keeps what
    // it first got. The return value tells the caller which case happened.
    if (TPlotListMember* m = plots_.Find(id)) {
        // A curve drawn again (every band edit redraws the total): its arrays are refilled in
        // place, with no new memory.
        m->x.assign(x, x + n);
        m->y.assign(y, y + n);
        existed = true;
    } else {
        plots_.AddOrReplace(id, std::vector<double>(x, x + n), std::vector<double>(y, y + n),
                            colour, style);
    }
    CurvesChanged();
    FindXMaxMin();
    FindYMaxMin();
    // Draws plots and labels but does not call ResizePaintPage, so a curve draw never lays out the
    // margins again. With autoRedraw_ off, the change waits for a later draw.
    if (autoRedraw_) DrawPlotsAndLabelsNoUpdate();
    return existed;
}

bool LMyFFTDraw::FFTDraw(const double* y, int n, double x0, double x1, int id, TColor colour,
                         TMyPlotStyle style) {
    n = std::max(n, 0);
    std::vector<double> xs(static_cast<size_t>(n));
    // Points are spaced evenly from x0 to x1 inclusive: n 5, x0 0, x1 100 gives 0, 25, 50, 75,
    // 100. A single point sits at x0, so n - 1 never divides by zero.
    for (int i = 0; i < n; ++i) xs[i] = n > 1 ? x0 + i * (x1 - x0) / (n - 1) : x0;
    return FFTDraw(xs.data(), y, n, id, colour, style);
}

bool LMyFFTDraw::FFTDrawIndexed(const double* y, int n, int id, TColor colour, TMyPlotStyle style) {
    n = std::max(n, 0);
    // The index axis 0, 1, ... n - 1, made once per length.
    static thread_local std::vector<double> indexes;
    // The array only grows. A call with n 1000 after one with 4096 reuses the first 1000 entries,
    // and each thread has its own copy. FFTDraw copies the points, so no curve keeps a pointer
    // into it.
    if (static_cast<int>(indexes.size()) < n) {
        const size_t from = indexes.size();
        indexes.resize(static_cast<size_t>(n));
        for (size_t i = from; i < indexes.size(); ++i) indexes[i] = static_cast<double>(i);
    }
    return FFTDraw(indexes.data(), y, n, id, colour, style);
}

// The interface overload drops the result that says whether the id existed.
void LMyFFTDraw::FFTDraw(const double* y, int n, int id, int32_t colour, int style) {
    FFTDrawIndexed(y, n, id, colour, style);
}

// An unknown id changes nothing and draws nothing.
bool LMyFFTDraw::RemovePlot(int id) {
    if (!plots_.Remove(id)) return false;
    CurvesChanged();
    FindXMaxMin();
    FindYMaxMin();
    if (autoRedraw_) DrawPlotsAndLabelsNoUpdate();
    return true;
}

bool LMyFFTDraw::GetPlotStyle(TMyPlotStyle& out, int id) const {
    const TPlotListMember* m = plots_.Find(id);
    if (m) out = m->style;
    return m != nullptr;
}

bool LMyFFTDraw::GetPlotColor(TColor& out, int id) const {
    const TPlotListMember* m = plots_.Find(id);
    if (m) out = m->colour;
    return m != nullptr;
}

bool LMyFFTDraw::GetPlotNumPoints(int& out, int id) const {
    const TPlotListMember* m = plots_.Find(id);
    // PointCount counts y. FFTDraw fills x and y from the same n, so both arrays have the same
    // size.
    if (m) out = m->PointCount();
    return m != nullptr;
}

// out must have room for the curve's points; GetPlotNumPoints gives the count. With a null out,
// the call only reports whether the id exists.
bool LMyFFTDraw::GetPlotX(double* out, int id) const {
    const TPlotListMember* m = plots_.Find(id);
    if (m && out) std::copy(m->x.begin(), m->x.end(), out);
    return m != nullptr;
}

bool LMyFFTDraw::GetPlotY(double* out, int id) const {
    const TPlotListMember* m = plots_.Find(id);
    if (m && out) std::copy(m->y.begin(), m->y.end(), out);
    return m != nullptr;
}

bool LMyFFTDraw::SetPlotStyle(TMyPlotStyle style, int id) {
    TPlotListMember* m = plots_.Find(id);
    if (!m) return false;
    m->style = style;
    CurvesChanged();
    if (autoRedraw_) DrawAllPlots();
    return true;
}

bool LMyFFTDraw::SetPlotColor(TColor colour, int id) {
    TPlotListMember* m = plots_.Find(id);
    if (!m) return false;
    m->colour = colour;
    CurvesChanged();
    // Draws the curves and sends them to the screen at once, whatever autoRedraw_ says.
    DrawAllPlots();
    RedrawScreen();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Mapping

double LMyFFTDraw::ScreenX(double x) const {
    // Example: log range 10..1000 gives log limits 1 and 3. With width 200, x = 100 maps to 200 x
    // (2 - 1) / 2 = 100.
    const double w = GetPlotWidth();
    if (xAxisFormat_ == TMyAxisFormat::Log) {
        // A non-positive x is placed one decade below xMin, left of the page: with xMin 10 it maps
        // to -100 in the example above.
        const double lx = x > 0 ? std::log10(x) : std::log10(0.1 * xMin_);
        return w * (lx - logXMin_) / (logXMax_ - logXMin_);
    }
    return w * (x - xMin_) / (xMax_ - xMin_);
}

// Pixel y grows downward, so yMax maps to 0 and yMin to h. With range -18..18 and h 360, y 0 maps
// to 180 and y 18 to 0.
double LMyFFTDraw::ScreenY(double y) const {
    const double h = GetPlotHeight();
    if (yAxisFormat_ == TMyAxisFormat::Log) {
        const double ly = y > 0 ? std::log10(y) : std::log10(0.1 * yMin_);
        return h - h * (ly - logYMin_) / (logYMax_ - logYMin_);
    }
    return h - h * (y - yMin_) / (yMax_ - yMin_);
}

// Inverse of ScreenX, from control pixels: the page's left offset is taken off first. The width is
// floored at 1 so an empty page never divides by zero. Example: left 40, width 200, range 0..100,
// px 140 gives dx 100 and so 50.
double LMyFFTDraw::PlotX(int px) const {
    const double w = std::max(GetPlotWidth(), 1);
    const double dx = px - plotPage_.Destination().Left;
    if (xAxisFormat_ == TMyAxisFormat::Log)
        return std::pow(10.0, logXMin_ + dx * (logXMax_ - logXMin_) / w);
    return xMin_ + dx * (xMax_ - xMin_) / w;
}

double LMyFFTDraw::PlotY(int py) const {
    const double h = std::max(GetPlotHeight(), 1);
    // dy is measured from the page's bottom edge: it is 0 at the bottom, giving yMin, and -h at
    // the top, giving yMax.
    const double dy = py - plotPage_.Destination().Top - h;
    if (yAxisFormat_ == TMyAxisFormat::Log)
        return std::pow(10.0, logYMin_ - dy * (logYMax_ - logYMin_) / h);
    return yMin_ - dy * (yMax_ - yMin_) / h;
}

// Bitmap() first makes the pixels at the page's size, then only the bitmap's width is overwritten,
// with negatives becoming 0. GetPlotWidth reads the page's source rectangle, so the mapping above
// does not follow this width. The result is always true.
bool LMyFFTDraw::SetPlotWidth(int w) {
    plotPage_.Bitmap()->SetWidth(std::max(w, 0));
    return true;
}

// Example: n4096 and n48000 give 4096 x log10(f) / log10(24000). So 24000 Hz lands at 4096 and
// 1000 Hz near 4096 x 3 / 4.38 ≈ 2805. hz must be above zero for a finite position.
double LMyFFTDraw::FrequencyX(double hz) const {
    return IndexAxisLength() * std::log10(hz) / std::log10(LabelTop());
}

// ---------------------------------------------------------------------------------------------
// Axis ranges

void LMyFFTDraw::FindXMaxMin() {
    // With autoscale off, the limits stay as set and nothing is laid out again.
    if (!xAutoScale_) return;
    // When no curve has any points, the range stays -1..1.
    xMax_ = 1;
    xMin_ = -1;
    bool first = true;
    for (const TPlotListMember& m : plots_.Members()) {
        for (double x : m.x) {
            // The first point seeds both limits, so the start values of 1 and -1 never widen the
            // range.
            if (first) {
                xMax_ = xMin_ = x;
                first = false;
            }
            xMax_ = std::max(xMax_, x);
            xMin_ = std::min(xMin_, x);
        }
    }
    // CompareMaxMin separates equal limits on both axes. A single value 5 becomes 5..6 on a linear
    // axis, or 5..50 on a log one.
    CompareMaxMin();
    CalculateLogMaxMin();
    LayoutChanged();
}

void LMyFFTDraw::FindYMaxMin() {
    if (!yAutoScale_) return;
    yMax_ = 1;
    yMin_ = -1;
    bool first = true;
    for (const TPlotListMember& m : plots_.Members()) {
        for (double y : m.y) {
            if (first) {
                yMax_ = yMin_ = y;
                first = false;
            }
            yMax_ = std::max(yMax_, y);
            yMin_ = std::min(yMin_, y);
        }
    }
    CompareMaxMin();
    CalculateLogMaxMin();
    LayoutChanged();
}

// Checks both axes whichever one changed. Equal limits would make ScreenX or ScreenY divide by
// zero; a log axis is widened by one decade instead of by one unit.
void LMyFFTDraw::CompareMaxMin() {
    if (yMax_ == yMin_) yMax_ = yAxisFormat_ == TMyAxisFormat::Log ? yMin_ * 10 : yMin_ + 1;
    if (xMax_ == xMin_) xMax_ = xAxisFormat_ == TMyAxisFormat::Log ? xMin_ * 10 : xMin_ + 1;
}

// A log axis needs limits above zero. A non-positive max becomes 10, and a non-positive min
// becomes a tenth of max on x or a hundredth on y. For example, y range -18..18 becomes 0.18..18,
// with log limits about -0.74 and 1.26. A linear axis's log limits are left untouched and unused.
void LMyFFTDraw::CalculateLogMaxMin() {
    if (xAxisFormat_ == TMyAxisFormat::Log) {
        if (xMax_ <= 0) xMax_ = 10;
        if (xMin_ <= 0) xMin_ = xMax_ * 0.1;
        logXMax_ = std::log10(xMax_);
        logXMin_ = std::log10(xMin_);
    }
    if (yAxisFormat_ == TMyAxisFormat::Log) {
        if (yMax_ <= 0) yMax_ = 10;
        if (yMin_ <= 0) yMin_ = yMax_ * 0.01;
        logYMax_ = std::log10(yMax_);
        logYMin_ = std::log10(yMin_);
    }
}

// Takes all four limits at once for the mouse gestures. Autoscale is not turned off, so while it
// is on, the next curve draw or double-click replaces these limits through
// FindXMaxMin/FindYMaxMin.
void LMyFFTDraw::SetXYMinMax(double xMin, double xMax, double yMin, double yMax) {
    xMin_ = xMin;
    xMax_ = xMax;
    yMin_ = yMin;
    yMax_ = yMax;
    CalculateLogMaxMin();
    CompareMaxMin();
    LayoutChanged();
    if (autoRedraw_) DrawPlotsAndLabels();
}

// ---------------------------------------------------------------------------------------------
// Setters

void LMyFFTDraw::IfAutoRedraw(void (LMyFFTDraw::*what)()) {
    // Calls the given member function only while autoRedraw_ is set.
    if (autoRedraw_) (this->*what)();
}

// Switching on redraws at once, so changes made while off appear; switching off draws nothing.
void LMyFFTDraw::SetAutoRedraw(bool v) {
    autoRedraw_ = v;
    if (v) Redraw();
}

void LMyFFTDraw::SetAxisColor(TColor v) {
    axisColor_ = v;
    LayoutChanged();
    DrawAllPlots();
}

void LMyFFTDraw::SetAxisStyle(TMyAxisStyle v) {
    axisStyle_ = v;
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawPlotsAndLabels);
}

// Autoscale runs first, when on. A log axis then gets positive limits: a max of 0 or less gives
// 1..10, and a non-positive min becomes a tenth of max, so -5..100 becomes 10..100.
void LMyFFTDraw::SetXAxisFormat(TMyAxisFormat v) {
    xAxisFormat_ = v;
    FindXMaxMin();
    if (v == TMyAxisFormat::Log) {
        if (xMax_ <= 0) {
            xMax_ = 10;
            xMin_ = 1;
        } else if (xMin_ <= 0) {
            xMin_ = xMax_ * 0.1;
        }
    }
    CalculateLogMaxMin();
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawPlotsAndLabels);
}

void LMyFFTDraw::SetYAxisFormat(TMyAxisFormat v) {
    yAxisFormat_ = v;
    FindYMaxMin();
    if (v == TMyAxisFormat::Log) {
        if (yMax_ <= 0) {
            yMax_ = 10;
            yMin_ = 1;
        } else if (yMin_ <= 0) {
            yMin_ = yMax_ * 0.1;
        }
    }
    CalculateLogMaxMin();
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawPlotsAndLabels);
}

// Labels take room beside the plot, so the pages are resized before the redraw.
void LMyFFTDraw::SetShowXLabel(bool v) {
    showXLabel_ = v;
    ResizePaintPage();
    IfAutoRedraw(&LMyFFTDraw::Redraw);
}

void LMyFFTDraw::SetShowYLabel(bool v) {
    showYLabel_ = v;
    ResizePaintPage();
    IfAutoRedraw(&LMyFFTDraw::Redraw);
}

// The flag is stored either way, but only a visible view with autoRedraw_ acts at once. It wipes
// the coordinate page to the background colour when the page has any size, shows it, and draws the
// plots again.
void LMyFFTDraw::SetShowCoordinates(bool v) {
    showCoordinates_ = v;
    if (Visible() && autoRedraw_) {
        TPaintPage& page = pages_[kPageCoordinates];
        if (!page.Empty()) page.ClearPage(Color());
        UpdatePaintPage(kPageCoordinates);
        DrawAllPlots();
    }
}

// Switching on rescales from the curves now; switching off keeps the current limits, because
// FindYMaxMin returns at once.
void LMyFFTDraw::SetYAutoScale(bool v) {
    yAutoScale_ = v;
    FindYMaxMin();
    IfAutoRedraw(&LMyFFTDraw::DrawPlotsAndLabels);
}

void LMyFFTDraw::SetXAutoScale(bool v) {
    xAutoScale_ = v;
    FindXMaxMin();
    IfAutoRedraw(&LMyFFTDraw::DrawPlotsAndLabels);
}

// Shared by the four limit setters. One limit is set, then kept apart from the other and made
// positive for a log axis before the layout: setting YMax to 0 while YMin is 0 on a linear axis
// gives 0..1.
void LMyFFTDraw::SetRange(double& field, double v) {
    field = v;
    CompareMaxMin();
    CalculateLogMaxMin();
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawPlotsAndLabels);
}

void LMyFFTDraw::SetYMax(double v) { SetRange(yMax_, v); }
void LMyFFTDraw::SetYMin(double v) { SetRange(yMin_, v); }
void LMyFFTDraw::SetXMax(double v) { SetRange(xMax_, v); }
void LMyFFTDraw::SetXMin(double v) { SetRange(xMin_, v); }

// Reuses SetShowXLabel with the unchanged flag to resize the pages and redraw with the new
// precision.
void LMyFFTDraw::SetXLabelPrecision(int v) {
    xLabelPrecision_ = v;
    SetShowXLabel(showXLabel_);
}
void LMyFFTDraw::SetYLabelPrecision(int v) {
    yLabelPrecision_ = v;
    SetShowYLabel(showYLabel_);
}
void LMyFFTDraw::SetXLabelDigits(int v) {
    xLabelDigits_ = v;
    SetShowXLabel(showXLabel_);
}
void LMyFFTDraw::SetYLabelDigits(int v) {
    yLabelDigits_ = v;
    SetShowYLabel(showYLabel_);
}
void LMyFFTDraw::SetYLabelFormat(TStringFloatFormat v) {
    yLabelFormat_ = v;
    SetShowYLabel(showYLabel_);
}
void LMyFFTDraw::SetXLabelFormat(TStringFloatFormat v) {
    xLabelFormat_ = v;
    SetShowXLabel(showXLabel_);
}

// Held to 1..10: 0 or less gives 1, and 15 gives 10.
void LMyFFTDraw::SetPointSize(int v) {
    pointSize_ = v <= 0 ? 1 : std::min(v, 10);
    CurvesChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawAllPlots);
}

void LMyFFTDraw::SetShowVertGrid(bool v) {
    showVertGrid_ = v;
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawAllPlots);
}
void LMyFFTDraw::SetShowHorzGrid(bool v) {
    showHorzGrid_ = v;
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawAllPlots);
}
void LMyFFTDraw::SetShowVertTicks(bool v) {
    showVertTicks_ = v;
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawAllPlots);
}
void LMyFFTDraw::SetShowHorzTicks(bool v) {
    showHorzTicks_ = v;
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawAllPlots);
}
// Held between 0 and the control's height; a negative height counts as 0.
void LMyFFTDraw::SetVertTickLength(int v) {
    vertTickLength_ = std::clamp(v, 0, std::max(Height(), 0));
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawAllPlots);
}
void LMyFFTDraw::SetHorzTickLength(int v) {
    horzTickLength_ = std::clamp(v, 0, std::max(Width(), 0));
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawAllPlots);
}
// A negative count becomes 0.
void LMyFFTDraw::SetNumVertGrid(int v) {
    numVertGrid_ = std::max(v, 0);
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawPlotsAndLabels);
}
void LMyFFTDraw::SetNumHorzGrid(int v) {
    numHorzGrid_ = std::max(v, 0);
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawPlotsAndLabels);
}
void LMyFFTDraw::SetGridColor(TColor v) {
    gridColor_ = v;
    LayoutChanged();
    IfAutoRedraw(&LMyFFTDraw::DrawAllPlots);
}

void LMyFFTDraw::SetShowXTitle(bool v) {
    showXTitle_ = v;
    ResizePaintPage();
    IfAutoRedraw(&LMyFFTDraw::Redraw);
}
void LMyFFTDraw::SetShowYTitle(bool v) {
    showYTitle_ = v;
    ResizePaintPage();
    IfAutoRedraw(&LMyFFTDraw::Redraw);
}
void LMyFFTDraw::SetShowPlotTitle(bool v) {
    showPlotTitle_ = v;
    ResizePaintPage();
    IfAutoRedraw(&LMyFFTDraw::Redraw);
}
// Only the titles are drawn again; the page sizes stay.
void LMyFFTDraw::SetXTitle(const std::string& v) {
    xTitle_ = v;
    IfAutoRedraw(&LMyFFTDraw::DrawTitles);
}
// Unlike the other two title setters, this one lays the pages out again before drawing the titles.
void LMyFFTDraw::SetYTitle(const std::string& v) {
    yTitle_ = v;
    ResizePaintPage();
    IfAutoRedraw(&LMyFFTDraw::DrawTitles);
}
void LMyFFTDraw::SetPlotTitle(const std::string& v) {
    plotTitle_ = v;
    IfAutoRedraw(&LMyFFTDraw::DrawTitles);
}

namespace {
// Assigns a font without calling back into the setter that is assigning it.
void TakeFont(TFont& field, const TFont& f) {
    // Assigning a font to itself returns at once.
    if (&field == &f) return;
    // A moved-from std::function is valid but unspecified, hence the explicit null. Without taking
    // the hook out, an OnChange raised by Assign would call the setter that called TakeFont, and
    // that setter would call TakeFont again.
    auto hook = std::move(field.OnChange);
    field.OnChange = nullptr;
    field.Assign(f);
    field.OnChange = std::move(hook);
}
}  // namespace

// Hands the new font to its page, then lays the pages out again before the redraw, since the
// title's text size can change.
void LMyFFTDraw::SetPlotTitleFont(const TFont& f) {
    TakeFont(plotTitleFont_, f);
    pages_[kPagePlotTitle].SetPageFont(plotTitleFont_);
    ResizePaintPage();
    IfAutoRedraw(&LMyFFTDraw::Redraw);
}
void LMyFFTDraw::SetAxisTitleFont(const TFont& f) {
    TakeFont(axisTitleFont_, f);
    pages_[kPageXTitle].SetPageFont(axisTitleFont_);
    pages_[kPageYTitle].SetPageFont(axisTitleFont_);
    ResizePaintPage();
    IfAutoRedraw(&LMyFFTDraw::Redraw);
}
void LMyFFTDraw::SetAxisLabelFont(const TFont& f) {
    TakeFont(axisLabelFont_, f);
    pages_[kPageXLabel].SetPageFont(axisLabelFont_);
    pages_[kPageYLabel].SetPageFont(axisLabelFont_);
    ResizePaintPage();
    IfAutoRedraw(&LMyFFTDraw::Redraw);
}
void LMyFFTDraw::SetMouseCoordFont(const TFont& f) {
    TakeFont(mouseCoordFont_, f);
    pages_[kPageCoordinates].SetPageFont(mouseCoordFont_);
    ResizePaintPage();
    IfAutoRedraw(&LMyFFTDraw::DrawPlotsAndLabels);
}

// Fires OnChange with the view as sender, only when a handler is set.
void LMyFFTDraw::Change() {
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------------------------
// Mouse operations

void LMyFFTDraw::MouseDown1(TMouseButton button, TShiftState shift, int x, int y) {
    // The base handler runs first, then the gesture starts.
    MouseDown(button, shift, x, y);
    if (button == mbLeft) {
        // Only the modifier and mouse-button bits are compared. Alt with the left or right button
        // stretches, Ctrl with the left button draws a zoom rectangle, and any other left press
        // pans; Ctrl+Shift+Left matches neither of the first two, so it pans.
        const TShiftState mods = shift & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle);
        if (mods == (ssAlt | ssLeft) || mods == (ssAlt | ssRight)) {
            stretching_ = true;
        } else if (mods == (ssCtrl | ssLeft)) {
            rubberBanding_ = true;
            if (mouseControl_) {
                // Starts as a 2 x 2 box at the press point, so something shows before the first
                // move.
                rubberBand_ = Rect(x, y, x + 2, y + 2);
                InvalidateRubberBand();
            }
            dragStartX_ = x;
            dragStartY_ = y;
        } else {
            panning_ = true;
        }
    }
    // The anchor is set for every button, so a move after a right press still measures from here.
    anchorX_ = x;
    anchorY_ = y;
}

void LMyFFTDraw::MouseMove1(TShiftState shift, int x, int y) {
    MouseMove(shift, x, y);
    // The anchor moves on each event, so dx and dy are the steps since the last event, not since
    // the press.
    const int dx = x - anchorX_, dy = y - anchorY_;
    anchorX_ = x;
    anchorY_ = y;
    const double w = std::max(GetPlotWidth(), 1), h = std::max(GetPlotHeight(), 1);
    const bool logX = xAxisFormat_ == TMyAxisFormat::Log;
    const bool logY = yAxisFormat_ == TMyAxisFormat::Log;
    // Converts the pixel step to axis units: range 0..100, width 200 and a 10 px drag give 5. On a
    // log axis the shift is in decades.
    const double shiftX = dx * (logX ? logXMax_ - logXMin_ : xMax_ - xMin_) / w;
    const double shiftY = dy * (logY ? logYMax_ - logYMin_ : yMax_ - yMin_) / h;
    auto moved = [](double v, double by, bool log) {
        return log ? v * std::pow(10.0, by) : v + by;
    };
    if (mouseControl_ && (panning_ || stretching_)) {
        if (panning_) {
            // Panning subtracts on x and adds on y so the content follows the pointer: 10 px right
            // on 0..100 gives -5..95. Dragging down (dy > 0, since screen y grows down) raises
            // both y limits.
            SetXYMinMax(moved(xMin_, -shiftX, logX), moved(xMax_, -shiftX, logX),
                        moved(yMin_, shiftY, logY), moved(yMax_, shiftY, logY));
        } else {
            // Stretching moves the two limits opposite ways. 10 px right turns 0..100 into 5..95,
            // narrowing x, while dragging down widens the y range by shiftY at each end.
            SetXYMinMax(moved(xMin_, shiftX, logX), moved(xMax_, -shiftX, logX),
                        moved(yMin_, -shiftY, logY), moved(yMax_, shiftY, logY));
        }
        // SetXYMinMax draws only under autoRedraw_; with it off, the gesture still draws the plots
        // and labels here.
        if (!autoRedraw_) {
            DrawAllPlots();
            DrawXAxisLabels();
            DrawYAxisLabels();
        }
    }
    if (rubberBanding_ && mouseControl_) {
        InvalidateRubberBand();
        // Normalised so left ≤ right and top ≤ bottom whichever way the drag goes. The old outline
        // is invalidated before the change and the new one after it.
        rubberBand_ = Rect(std::min(dragStartX_, x), std::min(dragStartY_, y),
                           std::max(dragStartX_, x), std::max(dragStartY_, y));
        InvalidateRubberBand();
    }
    mouseX_ = PlotX(x);
    mouseY_ = PlotY(y);
    // The coordinates are always worked out, but they are drawn only outside a pan or stretch.
    if (!panning_ && !stretching_) DrawMouseCoord();
}

void LMyFFTDraw::MouseUp1(TMouseButton button, TShiftState shift, int x, int y) {
    MouseUp(button, shift, x, y);
    // Any release ends a pan or a stretch.
    panning_ = stretching_ = false;
    if (rubberBanding_) {
        rubberBanding_ = false;
        if (mouseControl_) {
            InvalidateRubberBand();
            const TRect r = rubberBand_;
            // Converts control pixels back to values. The left and right edges give the x limits;
            // the bottom edge gives yMin and the top gives yMax, since screen y grows downward. A
            // zero-size band gives equal limits, which SetXYMinMax separates.
            SetXYMinMax(PlotX(r.Left), PlotX(r.Right), PlotY(r.Bottom), PlotY(r.Top));
        }
    }
}

void LMyFFTDraw::InvalidateRubberBand() {
    TRect r = rubberBand_;
    // One pixel wider on each side, so the pen's pixels on the edge are repainted too.
    InflateRect(r, 1, 1);
    InvalidateRect(r);
}

// A dotted outline that inverts what lies under it, so it shows on the dark plot, on the grid
// and on every curve colour alike.
void LMyFFTDraw::DrawRubberBand(TCanvas* canvas) const {
    TPen* pen = canvas->Pen();
    pen->SetColor(clBlack);
    pen->SetWidth(1);
    pen->SetStyle(psDot);
    // pmNot inverts the pixels whatever the pen colour, so drawing the same outline twice restores
    // them.
    pen->SetMode(pmNot);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(rubberBand_);
    // Mode and style are put back so later drawing on this canvas is neither inverted nor dotted.
    pen->SetMode(pmCopy);
    pen->SetStyle(psSolid);
}

void LMyFFTDraw::DblClick1() {
    DblClick();
    // With mouse control off, a double-click runs only the base handler.
    if (!mouseControl_) return;
    // Rescales each axis from the curves only where its autoscale is on, then draws whatever
    // autoRedraw_ says.
    FindYMaxMin();
    FindXMaxMin();
    DrawPlotsAndLabels();
}
