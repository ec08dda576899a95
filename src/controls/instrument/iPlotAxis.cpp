/*
 * Implements a plot axis: it registers its streamed properties, keeps the axis minimum and span,
 * and maps values to pixels on linear or log10 scales. It also formats label, cursor and legend
 * texts, builds tick lists and draws the scale, labels, title and focus frame. UpdateTicks must
 * run before drawing. It calls CalcScaleRect, which sets quadSide_, scaleRect_,
 * actualStart_/actualStop_ and pixelsPerSpanUnit_ for every mapping method, then fills ticks_ with
 * positions and label texts. Draw and DrawGridLines then read ticks_. Text formatting goes through
 * GetValueText, which shares customizeText_/customizeModified_ with SetCustomizeLabelEventText so
 * the owner's customize-label event can replace a label while it runs.
 */
#include "controls/instrument/iPlotAxis.h"

#include <algorithm>
#include <cmath>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iPlotAnnotation.h"
#include "controls/instrument/iPlotComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"

namespace {
// Rounds to the nearest integer (halves to even) after clamping in double, so a huge value or
// NaN never reaches an integer conversion.
int SafeRound(double v, double lo = -32000, double hi = 32000) {
    // NaN maps to 0. Anything else is clamped first, so with the default bounds SafeRound(1e9)
    // gives 32000; callers that need larger results pass wider bounds.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, lo, hi)));
}
// Non-positive input, and NaN (where v > 0 is false), are treated as 1, so the result is 0 rather
// than -inf or NaN.
double SafeLog10(double v) { return std::log10(v > 0 ? v : 1); }
}  // namespace

// Each name table is a function-local static, built on the first call and shared afterwards; it
// pairs the streamed enum name with its value.
const TEnumNames& PlotCartesianStyleNames() {
    static const TEnumNames names{
        {"ipcsNone", ipcsNone}, {"ipcsMaster", ipcsMaster}, {"ipcsChild", ipcsChild}};
    return names;
}

const TEnumNames& PlotPrecisionStyleNames() {
    static const TEnumNames names{{"ipsSignificantDigits", ipsSignificantDigits},
                                  {"ipsFixedDecimalPoints", ipsFixedDecimalPoints}};
    return names;
}

const TEnumNames& PlotScaleTypeNames() {
    static const TEnumNames names{{"ipstLinear", ipstLinear}, {"ipstLog10", ipstLog10}};
    return names;
}

TiPlotAxis::TiPlotAxis(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                       TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotLayoutObject(owner, onChange, onInsert, onRemove, onRename) {
    // Label and title fonts start white; the title font also gets a fixed face, size and bold
    // style.
    labelsFont_.SetColor(clWhite);
    titleFont_.SetColor(clWhite);
    titleFont_.SetName("Arial");
    titleFont_.SetSize(10);
    titleFont_.SetStyle(fsBold);
    // Any later edit to either font reports a change on the axis through DoChange.
    labelsFont_.OnChange = [this] { DoChange(); };
    titleFont_.OnChange = [this] { DoChange(); };
}

// The font callbacks capture this, so they are cleared before the font members are destroyed; a
// change raised during teardown then cannot reach DoChange on an axis being destroyed.
TiPlotAxis::~TiPlotAxis() {
    labelsFont_.OnChange = nullptr;
    titleFont_.OnChange = nullptr;
}

// Registers each property by stream name with its getter and setter. Where a trailing value is
// given, it is the property default, which the X and Y axis classes override for
// TrackingAlignFirstStyle through InheritedDefault.
const TClassInfo& TiPlotAxis::StaticClassInfo() {
    using A = TiPlotAxis;
    static const TClassInfo info =
        TClassBuilder<A>("TiPlotAxis")
            .Inherit<TiPlotLayoutObject>(TiPlotLayoutObject::StaticClassInfo())
            .Float("Min", &A::Min, &A::SetMin)
            .Float("Span", &A::Span, &A::SetSpan)
            .Float("DesiredStart", &A::DesiredStart, &A::SetDesiredStart)
            .Float("DesiredIncrement", &A::DesiredIncrement, &A::SetDesiredIncrement)
            .Bool("ReverseScale", &A::ReverseScale, &A::SetReverseScale, false)
            .Int("InnerMargin", &A::InnerMargin, &A::SetInnerMargin, 5)
            .Int("OuterMargin", &A::OuterMargin, &A::SetOuterMargin, 5)
            .Str("Title", &A::Title, &A::SetTitle)
            .Float("TitleMargin", &A::TitleMargin, &A::SetTitleMargin)
            .Object(
                "TitleFont", [](A& a) { return a.TitleFont(); }, FontClassInfo())
            .Bool("TitleShow", &A::TitleShow, &A::SetTitleShow, false)
            .Bool("TitleRotated", &A::TitleRotated, &A::SetTitleRotated, false)
            .Int("MajorLength", &A::MajorLength, &A::SetMajorLength, 7)
            .Int("MinorLength", &A::MinorLength, &A::SetMinorLength, 3)
            .Int("MinorCount", &A::MinorCount, &A::SetMinorCount, 1)
            .Bool("LabelsVisible", &A::LabelsVisible, &A::SetLabelsVisible, true)
            .Float("LabelsMargin", &A::LabelsMargin, &A::SetLabelsMargin)
            .Object(
                "LabelsFont", [](A& a) { return a.LabelsFont(); }, FontClassInfo())
            .Float("LabelSeparation", &A::LabelSeparation, &A::SetLabelSeparation)
            .Enum("LabelsRotation", &A::LabelsRotation, &A::SetLabelsRotation,
                  PlotRotationAngleNames())
            .Int("LabelsPrecision", &A::LabelsPrecision, &A::SetLabelsPrecision, 3)
            .Enum("LabelsPrecisionStyle", &A::LabelsPrecisionStyle, &A::SetLabelsPrecisionStyle,
                  PlotPrecisionStyleNames(), ipsSignificantDigits)
            .Enum("LabelsFormatStyle", &A::LabelsFormatStyle, &A::SetLabelsFormatStyle,
                  PlotTextFormatNames(), iptfValue)
            .Str("DateTimeFormat", &A::DateTimeFormat, &A::SetDateTimeFormat)
            .Float("LabelsMinLength", &A::LabelsMinLength, &A::SetLabelsMinLength)
            .Bool("LabelsMinLengthAutoAdjust", &A::LabelsMinLengthAutoAdjust,
                  &A::SetLabelsMinLengthAutoAdjust, false)
            .Bool("ScaleLineShow", &A::ScaleLineShow, &A::SetScaleLineShow)
            .Bool("ScaleLinesShow", &A::ScaleLinesShow, &A::SetScaleLinesShow, true)
            .Color("ScaleLinesColor", &A::ScaleLinesColor, &A::SetScaleLinesColor, 0xFFFFFF)
            .Float("StackingEndsMargin", &A::StackingEndsMargin, &A::SetStackingEndsMargin)
            .Enum("ScaleType", &A::ScaleType, &A::SetScaleType, PlotScaleTypeNames(), ipstLinear)
            .Bool("TrackingEnabled", &A::TrackingEnabled, &A::SetTrackingEnabled, true)
            .Enum("TrackingStyle", &A::TrackingStyle, &A::SetTrackingStyle,
                  PlotTrackingStyleNames())
            .Enum("TrackingIncrementStyle", &A::TrackingIncrementStyle,
                  &A::SetTrackingIncrementStyle, PlotTrackingIncrementStyleNames(), iptisMinimum)
            .Enum("TrackingAlignFirstStyle", &A::TrackingAlignFirstStyle,
                  &A::SetTrackingAlignFirstStyle, PlotAlignFirstStyleNames(), ipafsMin)
            .Float("TrackingScrollCompressMax", &A::TrackingScrollCompressMax,
                   &A::SetTrackingScrollCompressMax)
            .Float("TrackingSpanMinimum", &A::TrackingSpanMinimum, &A::SetTrackingSpanMinimum)
            .Float("TrackingMaxMargin", &A::TrackingMaxMargin, &A::SetTrackingMaxMargin)
            .Float("TrackingMinMargin", &A::TrackingMinMargin, &A::SetTrackingMinMargin)
            .Bool("CursorUseDefaultFormat", &A::CursorUseDefaultFormat,
                  &A::SetCursorUseDefaultFormat, true)
            .Enum("CursorFormatStyle", &A::CursorFormatStyle, &A::SetCursorFormatStyle,
                  PlotTextFormatNames(), iptfValue)
            .Str("CursorDateTimeFormat", &A::CursorDateTimeFormat, &A::SetCursorDateTimeFormat)
            .Enum("CursorPrecisionStyle", &A::CursorPrecisionStyle, &A::SetCursorPrecisionStyle,
                  PlotPrecisionStyleNames(), ipsSignificantDigits)
            .Int("CursorPrecision", &A::CursorPrecision, &A::SetCursorPrecision)
            .Float("CursorMinLength", &A::CursorMinLength, &A::SetCursorMinLength)
            .Bool("CursorMinLengthAutoAdjust", &A::CursorMinLengthAutoAdjust,
                  &A::SetCursorMinLengthAutoAdjust, false)
            .Bool("LegendUseDefaultFormat", &A::LegendUseDefaultFormat,
                  &A::SetLegendUseDefaultFormat, true)
            .Enum("LegendFormatStyle", &A::LegendFormatStyle, &A::SetLegendFormatStyle,
                  PlotTextFormatNames(), iptfValue)
            .Str("LegendDateTimeFormat", &A::LegendDateTimeFormat, &A::SetLegendDateTimeFormat)
            .Enum("LegendPrecisionStyle", &A::LegendPrecisionStyle, &A::SetLegendPrecisionStyle,
                  PlotPrecisionStyleNames(), ipsSignificantDigits)
            .Int("LegendPrecision", &A::LegendPrecision, &A::SetLegendPrecision)
            .Float("LegendMinLength", &A::LegendMinLength, &A::SetLegendMinLength)
            .Bool("LegendMinLengthAutoAdjust", &A::LegendMinLengthAutoAdjust,
                  &A::SetLegendMinLengthAutoAdjust, false)
            .Float("CursorScaler", &A::CursorScaler, &A::SetCursorScaler)
            .Bool("ScrollMinMaxEnabled", &A::ScrollMinMaxEnabled, &A::SetScrollMinMaxEnabled)
            .Float("ScrollMax", &A::ScrollMax, &A::SetScrollMax)
            .Float("ScrollMin", &A::ScrollMin, &A::SetScrollMin)
            .Bool("RestoreValuesOnResume", &A::RestoreValuesOnResume, &A::SetRestoreValuesOnResume)
            .Bool("MasterUIInput", &A::MasterUIInput, &A::SetMasterUIInput)
            .Enum("CartesianStyle", &A::CartesianStyle, &A::SetCartesianStyle,
                  PlotCartesianStyleNames())
            .Str("CartesianChildRefAxisName", &A::CartesianChildRefAxisName,
                 &A::SetCartesianChildRefAxisName)
            .Float("CartesianChildRefValue", &A::CartesianChildRefValue,
                   &A::SetCartesianChildRefValue)
            .Str("AlignRefAxisName", &A::AlignRefAxisName, &A::SetAlignRefAxisName)
            .Bool("GridLinesVisible", &A::GridLinesVisible, &A::SetGridLinesVisible)
            .Bool("ForceStacking", &A::ForceStacking, &A::SetForceStacking)
            .Build();
    return info;
}
const TClassInfo& TiPlotAxis::ClassInfo() const { return StaticClassInfo(); }
// The X axis registers the inherited property set unchanged except that TrackingAlignFirstStyle
// defaults to ipafsAuto.
const TClassInfo& TiPlotXAxis::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TiPlotXAxis>("TiPlotXAxis")
                                       .Inherit<TiPlotAxis>(TiPlotAxis::StaticClassInfo())
                                       .InheritedDefault("TrackingAlignFirstStyle", ipafsAuto)
                                       .Build();
    return info;
}
const TClassInfo& TiPlotXAxis::ClassInfo() const { return StaticClassInfo(); }
// The Y axis registers the inherited property set with TrackingAlignFirstStyle defaulting to
// ipafsNone.
const TClassInfo& TiPlotYAxis::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TiPlotYAxis>("TiPlotYAxis")
                                       .Inherit<TiPlotAxis>(TiPlotAxis::StaticClassInfo())
                                       .InheritedDefault("TrackingAlignFirstStyle", ipafsNone)
                                       .Build();
    return info;
}
const TClassInfo& TiPlotYAxis::ClassInfo() const { return StaticClassInfo(); }

// ---- setters ----

void TiPlotAxis::SetMin(double v) {
    // Only NaN is rejected. Infinities are accepted and clamped to ±1e300, so min + span is at
    // most 2e300 and stays finite.
    if (std::isnan(v)) throw EiError("Value must be a finite number");
    const double old = min_;
    SetDouble(std::clamp(v, -1e300, 1e300), min_);
    // Events compare against the stored, clamped value, so setting 5e300 twice fires only once.
    // While SetMinSpan holds blockMinSpanEvents_, this step is skipped and SetMinSpan fires
    // instead.
    if (old != min_ && !blockMinSpanEvents_) FireMinSpanEvents(old, span_, true, false);
}

void TiPlotAxis::SetSpan(double v) {
    if (std::isnan(v)) throw EiError("Value must be a finite number");
    const double old = span_;
    // Span is kept at or above 1e-300, so SetSpan(0) or SetSpan(-5) stores 1e-300. It is never
    // zero, and CalcScaleRect divides by it.
    SetDouble(std::clamp(v, 1e-300, 1e300), span_);
    if (old != span_ && !blockMinSpanEvents_) FireMinSpanEvents(min_, old, false, true);
}

void TiPlotAxis::SetMinSpan(double newMin, double newSpan) {
    // On a log scale, a non-positive or NaN minimum or span becomes 1 instead of reaching
    // SetMin/SetSpan. On a linear scale NaN still reaches them and throws.
    if (scaleType_ == ipstLog10) {
        if (!(newMin > 0)) newMin = 1;
        if (!(newSpan > 0)) newSpan = 1;
    }
    // The comparison uses the raw inputs. If they differ from the stored values only before
    // clamping, the method goes on and the combined event still fires with both change flags
    // false.
    if (newMin == min_ && newSpan == span_) return;
    const double oldMin = min_, oldSpan = span_;
    // Block sets the flag for its scope and clears it in its destructor, so the flag is also
    // cleared when SetMin or SetSpan throws.
    struct Block {
        bool& flag;
        explicit Block(bool& f) : flag(f) { flag = true; }
        ~Block() { flag = false; }
    };
    {
        Block block(blockMinSpanEvents_);
        SetMin(newMin);
        SetSpan(newSpan);
    }
    // Events fire once after both values are stored, so handlers never see a new minimum paired
    // with the old span.
    FireMinSpanEvents(oldMin, oldSpan, oldMin != min_, oldSpan != span_);
}

// Returns -1 without an owner. Otherwise it returns the position in the owner master's X or Y axis
// manager, matching this axis's orientation; callers skip events when the result is negative.
int TiPlotAxis::IndexInManager() const {
    TiPlotComponent* plot = Owner();
    if (!plot) return -1;
    auto& m = IsXAxis() ? plot->Master().XAxisManager() : plot->Master().YAxisManager();
    return m.IndexOf(this);
}

void TiPlotAxis::FireMinSpanEvents(double oldMin, double oldSpan, bool minChanged,
                                   bool spanChanged) {
    TiPlotComponent* plot = Owner();
    // Nothing fires while the owner is loading, so streamed values do not raise min/span events.
    if (!plot || plot->IsLoading()) return;
    const int index = IndexInManager();
    if (index < 0) return;
    const bool x = IsXAxis();
    const auto& minEvent = x ? plot->OnXAxisMinChange : plot->OnYAxisMinChange;
    const auto& spanEvent = x ? plot->OnXAxisSpanChange : plot->OnYAxisSpanChange;
    const auto& both = x ? plot->OnXAxisMinSpanChange : plot->OnYAxisMinSpanChange;
    // Order is min event, then span event, then the combined event. The combined event fires
    // whenever it is assigned, regardless of the two flags.
    if (minChanged && minEvent) minEvent(plot, index, oldMin, min_);
    if (spanChanged && spanEvent) spanEvent(plot, index, oldSpan, span_);
    if (both) both(plot, index, oldMin, oldSpan, min_, span_);
}

void TiPlotAxis::SetDesiredIncrement(double v) {
    if (std::isnan(v)) throw EiError("Value must be a finite number");
    // Negative values are stored as 0, and UpdateTicks treats 0 as no desired increment.
    SetDouble(std::clamp(v, 0.0, 1e300), desiredIncrement_);
}

void TiPlotAxis::SetScaleType(TiPlotScaleType v) {
    if (v == scaleType_) return;
    scaleType_ = v;
    // Switching to log10 with a non-positive minimum writes min_ directly, so no min-change event
    // fires; span_ is left as it is.
    if (v == ipstLog10 && !(min_ > 0)) min_ = 1;
    DoChange();
}

void TiPlotAxis::SetCartesianChildRefAxisName(const std::string& v) {
    if (v == cartesianRefName_) return;
    cartesianRefName_ = v;
    // Dropping the cached pointer makes GetCartesianChildRefAxis resolve the new name on its next
    // call.
    cartesianRef_ = nullptr;
    DoChange();
}

void TiPlotAxis::SetAlignRefAxisName(const std::string& v) {
    if (v == alignRefName_) return;
    alignRefName_ = v;
    // Dropping the cached pointer makes GetAlignRefAxis look up the new name on its next call.
    alignRef_ = nullptr;
    DoChange();
}

// A cartesian reference is searched among axes of the other orientation (an X axis looks among Y
// axes). A null result is not cached, so each call retries the lookup until it succeeds.
TiPlotAxis* TiPlotAxis::GetCartesianRefAxis() {
    if (!cartesianRef_ && Owner())
        cartesianRef_ = IsXAxis() ? Owner()->GetYAxisByName(cartesianRefName_)
                                  : Owner()->GetXAxisByName(cartesianRefName_);
    return cartesianRef_;
}

TiPlotAxis* TiPlotAxis::GetAlignRefAxis() {
    // The align reference is searched among axes of the same orientation.
    if (!alignRef_ && Owner())
        alignRef_ = IsXAxis() ? Owner()->GetXAxisByName(alignRefName_)
                              : Owner()->GetYAxisByName(alignRefName_);
    // An axis named as its own align reference is discarded. The cache stays null, so every call
    // repeats the lookup and returns null.
    if (alignRef_ == this) alignRef_ = nullptr;
    return alignRef_;
}

// Clearing pointers to a removed axis leaves only the stored names, so a later axis with the same
// name can be found again by the lazy lookups.
void TiPlotAxis::NotificationRemove(TiPlotObject* sender) {
    if (static_cast<TiPlotObject*>(cartesianRef_) == sender) cartesianRef_ = nullptr;
    if (static_cast<TiPlotObject*>(alignRef_) == sender) alignRef_ = nullptr;
}

// Only the cartesian reference name follows a rename; the align reference keeps its cached pointer
// and its old name.
void TiPlotAxis::NotificationRename(TiPlotObject* sender) {
    if (cartesianRef_ && static_cast<TiPlotObject*>(cartesianRef_) == sender)
        cartesianRefName_ = sender->Name();
}

// For a cartesian axis, registers with the owner a one-pixel strip along the scale rect edge that
// faces the plot. quadSide_ comes from the last CalcScaleRect; for a bottom side, the strip is the
// row at s.Top. Labels drawn later must then claim space around it (see DrawTickLabel).
void TiPlotAxis::PrepareDraw(TCanvas* canvas) {
    TiPlotLayoutObject::PrepareDraw(canvas);
    if (!IsCartesian() || !Owner()) return;
    const TRect& s = scaleRect_;
    TRect line{};
    switch (quadSide_) {
        case iqsLeft:
            line = Rect(s.Right, s.Top, s.Right + 1, s.Bottom);
            break;
        case iqsTop:
            line = Rect(s.Left, s.Bottom, s.Right, s.Bottom + 1);
            break;
        case iqsRight:
            line = Rect(s.Left, s.Top, s.Left + 1, s.Bottom);
            break;
        case iqsBottom:
            line = Rect(s.Left, s.Top, s.Right, s.Top + 1);
            break;
    }
    Owner()->AddAxisRect(line);
}

// ---- mapping ----

void TiPlotAxis::CalcScaleRect(TCanvas* canvas) {
    // Must run before any mapping call. It fixes the side, the scale and focus rectangles, the
    // pixels of min and max, and pixelsPerSpanUnit_, all from DrawRect and the label font.
    const TRect r = DrawRect();
    // Cartesian axes always use the bottom or right side; other axes pick the opposite side when
    // ReverseSide() is set.
    if (IsCartesian())
        quadSide_ = IsHorz() ? iqsBottom : iqsRight;
    else if (IsHorz())
        quadSide_ = ReverseSide() ? iqsTop : iqsBottom;
    else
        quadSide_ = ReverseSide() ? iqsRight : iqsLeft;
    // Text is measured in the labels font, so the canvas font is switched before
    // TextWidth/TextHeight.
    canvas->Font()->Assign(labelsFont_);
    const int w0 = canvas->TextWidth("0"), h0 = canvas->TextHeight("0");
    // Labels turned 90 or 270 degrees swap which text dimension lies along the axis.
    const bool turned = labelsRotation_ == ira090 || labelsRotation_ == ira270;
    scaleRect_ = r;
    focusRect_ = r;
    if (IsHorz()) {
        int c = 0;
        if (labelsVisible_)
            c = turned ? LabelHeightOfMin(canvas) : GetMaxLabelWidth(canvas, &labelsFont_);
        // End inset is half a label plus stackingEndsMargin_ character widths. With c = 40, w0 = 7
        // and a margin of 1.0, d = 20 + 7 = 27 pixels; cartesian axes use 0.
        const int d = IsCartesian() ? 0 : SafeRound(c / 2.0) + SafeRound(w0 * stackingEndsMargin_);
        focusRect_.Top = r.Top + 2;
        focusRect_.Bottom = r.Bottom - 2;
        // Only ends that are stacked are pulled in; the focus rectangle still extends d beyond
        // each scale end.
        if (StartStacked()) scaleRect_.Left = r.Left + d;
        if (StopStacked()) scaleRect_.Right = r.Right - d;
        focusRect_.Left = scaleRect_.Left - d;
        focusRect_.Right = scaleRect_.Right + d;
        // actualStart_ is the pixel of min_ and actualStop_ the pixel of max; reversing the scale
        // swaps them. Vertical axes put min_ at the bottom unless reversed.
        actualStart_ = reverseScale_ ? scaleRect_.Right : scaleRect_.Left;
        actualStop_ = reverseScale_ ? scaleRect_.Left : scaleRect_.Right;
    } else {
        const int c = turned ? GetMaxLabelWidth(canvas, &labelsFont_) : LabelHeightOfMin(canvas);
        const int d = IsCartesian() ? 0 : (c + SafeRound(h0 * stackingEndsMargin_)) / 2;
        focusRect_.Left = r.Left + 2;
        focusRect_.Right = r.Right - 2;
        if (StartStacked()) scaleRect_.Bottom = r.Bottom - d;
        if (StopStacked()) scaleRect_.Top = r.Top + d;
        focusRect_.Top = scaleRect_.Top - d;
        focusRect_.Bottom = scaleRect_.Bottom + d;
        actualStart_ = reverseScale_ ? scaleRect_.Top : scaleRect_.Bottom;
        actualStop_ = reverseScale_ ? scaleRect_.Bottom : scaleRect_.Top;
    }
    // Horizontal with start 100, stop 500 and span 10 gives -40, so PositionToPixels(min + 2.5) =
    // 100 - 2.5 * -40 = 200. Vertical with start 400, stop 0 and span 100 gives 4, so min + 25
    // maps to 300.
    pixelsPerSpanUnit_ = (actualStart_ - actualStop_) / span_;
    // Infinite or NaN results (NaN fails the <= test) become 0, so later products stay finite.
    if (!(std::fabs(pixelsPerSpanUnit_) <= 1e300)) pixelsPerSpanUnit_ = 0;
}

// Snapshots the current mapping. The linear fast path is allowed only for a linear scale with a
// non-zero pixel range and a span above the 1e-300 floor.
TiPlotAxis::TPixelMap::TPixelMap(const TiPlotAxis& axis)
    : axis_(&axis),
      linear_(axis.scaleType_ == ipstLinear && axis.actualStart_ != axis.actualStop_ &&
              axis.span_ > 1e-300),
      start_(axis.actualStart_),
      min_(axis.min_),
      scale_(axis.pixelsPerSpanUnit_) {}

int TiPlotAxis::PositionToPixels(double value) const {
    // A zero-length scale or the minimum span maps every value to the midpoint. PointOnScale then
    // reports every value as on scale.
    if (actualStart_ == actualStop_ || span_ <= 1e-300) return (actualStart_ + actualStop_) / 2;
    // A NaN value is drawn at min_, which means actualStart_.
    if (std::isnan(value)) value = min_;
    if (scaleType_ == ipstLinear)
        return SafeRound(actualStart_ - (value - min_) * pixelsPerSpanUnit_);
    // For log10, min and span are each taken as 1 if non-positive. With min 1, span 99, start 400
    // and stop 0, the value 10 gives log 1 of range 2, so 400 - 1 * 400 / 2 = 200.
    const double m = min_ > 0 ? min_ : 1, s = span_ > 0 ? span_ : 1;
    const double range = std::log10(m + s) - std::log10(m);
    if (range == 0) return 0;
    return SafeRound(actualStart_ -
                     (SafeLog10(value) - std::log10(m)) * (actualStart_ - actualStop_) / range);
}

// Inverse of PositionToPixels, using scaleRect_ edges for the fraction f, which is 0 at the min
// end. Horizontal with a = 100, b = 500 and p = 200 gives f = 0.25, so min + span / 4; a zero-size
// rect returns min_.
double TiPlotAxis::PixelsToPosition(int p) const {
    double a, b, f;
    if (IsHorz()) {
        a = scaleRect_.Left;
        b = scaleRect_.Right;
        if (a == b) return min_;
        f = reverseScale_ ? (b - p) / (b - a) : (p - a) / (b - a);
    } else {
        a = scaleRect_.Top;
        b = scaleRect_.Bottom;
        if (a == b) return min_;
        f = reverseScale_ ? (p - a) / (b - a) : (b - p) / (b - a);
    }
    if (scaleType_ == ipstLinear) return min_ + span_ * f;
    // For log10, f is spread over the decades between min and max, so f = 0.5 on 1..100 gives 10.
    return std::pow(10.0, SafeLog10(min_) + f * (SafeLog10(Max()) - SafeLog10(min_)));
}

int TiPlotAxis::WidthToPixels(double value) const {
    // Measured from min_, so on a log scale the same value width gives different pixel lengths for
    // different minimums; abs keeps reversed axes positive.
    return std::abs(PositionToPixels(min_ + value) - PositionToPixels(min_));
}

double TiPlotAxis::PositionToPercent(double value) const {
    // Returns a 0..1 fraction with a linear formula even on log scales; a reversed axis measures
    // from Max().
    return reverseScale_ ? (Max() - value) / span_ : (value - min_) / span_;
}

double TiPlotAxis::PercentToPosition(double value) const {
    // StartPercent and StopPercent are used in percent units, since value * 100 is compared with
    // them. With 0 and 100, the value 0.25 maps to min + span / 4. A stretch of zero, negative or
    // NaN returns 0.
    const double stretch = StopPercent() - StartPercent();
    if (!(stretch > 0)) return 0;
    if (scaleType_ == ipstLinear) {
        // The reversed linear path and the log path both ignore StartPercent and the stretch.
        if (reverseScale_) return Max() - value * span_;
        return (value * 100 - StartPercent()) / stretch * span_ + min_;
    }
    const double d = SafeLog10(Max()) - SafeLog10(min_);
    const double g = reverseScale_ ? 1 - value : value;
    return std::pow(10.0, SafeLog10(min_) + g * d);
}

bool TiPlotAxis::PointOnScale(double value) const {
    // Tested in pixels with inclusive edges, so a value on the first or last pixel counts as on
    // scale.
    const int p = PositionToPixels(value);
    if (IsHorz()) return p >= scaleRect_.Left && p <= scaleRect_.Right;
    return p >= scaleRect_.Top && p <= scaleRect_.Bottom;
}

// ---- texts ----

TiPlotTextSetting TiPlotAxis::LabelSetting() {
    TiPlotTextSetting s;
    s.Format = labelsFormatStyle_;
    s.DateTimeFormat = dateTimeFormat_;
    // MinLength points at the member itself, so GetValueText can grow labelsMinLength_ in place.
    s.MinLength = &labelsMinLength_;
    s.AutoAdjust = labelsMinLengthAutoAdjust_;
    s.Precision = labelsPrecision_;
    s.PrecisionStyle = labelsPrecisionStyle_;
    return s;
}

std::string TiPlotAxis::GetValueText(const TiPlotTextSetting& s, double value) {
    // "Unknown" on a log scale with plain value format is returned before the customize event and
    // before any min-length growth.
    std::string text = PlotValueText(s, value, span_, scaleType_ == ipstLog10);
    if (text == "Unknown" && scaleType_ == ipstLog10 && s.Format == iptfValue) return text;
    // Reset before raising the event, so a text set during an earlier call is not reused.
    customizeModified_ = false;
    customizeText_ = text;
    TiPlotComponent* plot = Owner();
    if (plot && !plot->IsLoading()) {
        const auto& ev = IsXAxis() ? plot->OnXAxisCustomizeLabel : plot->OnYAxisCustomizeLabel;
        const int index = IndexInManager();
        if (ev && index >= 0) ev(plot, index, value, text);
        // A handler that calls SetCustomizeLabelEventText replaces the label here; otherwise the
        // formatted text stands.
        if (customizeModified_) text = customizeText_;
    }
    // Min length counts characters, and it grows only while allowLabelMinAdjust_ is set. A minimum
    // of 3 with the text "12.50" becomes 5.
    if (s.AutoAdjust && allowLabelMinAdjust_ && s.MinLength &&
        static_cast<double>(text.size()) > *s.MinLength)
        *s.MinLength = static_cast<double>(text.size());
    return text;
}

std::string TiPlotAxis::GetLabelText(double value) { return GetValueText(LabelSetting(), value); }

namespace {
// A CRLF pair becomes one space and any lone CR becomes a space, so "a\r\nb\rc" gives "a b c";
// lone LF characters are kept.
std::string OneLine(std::string text) {
    for (size_t p; (p = text.find("\r\n")) != std::string::npos;) text.replace(p, 2, " ");
    for (auto& c : text)
        if (c == '\r') c = ' ';
    return text;
}
}  // namespace

std::string TiPlotAxis::GetCursorText(double value) {
    // With its own settings, the cursor's MinLength is pointed at cursorMinLength_ so growth lands
    // there instead of in the label minimum.
    TiPlotTextSetting s = cursorUseDefault_ ? LabelSetting() : cursor_;
    if (!cursorUseDefault_) s.MinLength = &cursorMinLength_;
    return OneLine(GetValueText(s, value));
}

std::string TiPlotAxis::GetCursorValueText(double value) {
    TiPlotTextSetting s = cursorUseDefault_ ? LabelSetting() : cursor_;
    if (!cursorUseDefault_) s.MinLength = &cursorMinLength_;
    // Forces plain value format with no date/time format, so the cursor value is numeric whatever
    // the configured cursor format.
    s.Format = iptfValue;
    s.DateTimeFormat.clear();
    return OneLine(GetValueText(s, value));
}

std::string TiPlotAxis::GetLegendText(double value) {
    // Same as the cursor text, with legend settings and legendMinLength_ as the growth target.
    TiPlotTextSetting s = legendUseDefault_ ? LabelSetting() : legend_;
    if (!legendUseDefault_) s.MinLength = &legendMinLength_;
    return OneLine(GetValueText(s, value));
}

namespace {
// Character count times the width of "0" in the given font, rounded and capped at 100000. Zero,
// negative or NaN widths give 0.
int MinWidth(TCanvas* canvas, const TFont& font, double chars) {
    canvas->Font()->Assign(font);
    const double w = canvas->TextWidth("0") * chars;
    return w > 0 ? static_cast<int>(std::nearbyint(std::min(w, 100000.0))) : 0;
}
}  // namespace

int TiPlotAxis::GetLegendMinWidth(TCanvas* canvas, const TFont& font) {
    // With default settings, the legend reserves the label minimum length.
    return MinWidth(canvas, font, legendUseDefault_ ? labelsMinLength_ : legendMinLength_);
}
int TiPlotAxis::GetCursorMinWidth(TCanvas* canvas, const TFont& font) {
    return MinWidth(canvas, font, cursorUseDefault_ ? labelsMinLength_ : cursorMinLength_);
}

// Meant to be called from inside the customize-label event; the flag makes GetValueText use this
// text.
void TiPlotAxis::SetCustomizeLabelEventText(const std::string& v) {
    customizeText_ = v;
    customizeModified_ = true;
}

int TiPlotAxis::LabelHeightOfMin(TCanvas* canvas) {
    // The label at min_ stands in for every label's height.
    return GetTextBlockHeight(canvas, GetLabelText(min_));
}

// Largest of three widths: the min-length reserve, one probe label, and the texts already stored
// in ticks_.
int TiPlotAxis::GetMaxLabelWidth(TCanvas* canvas, TFont* font) {
    canvas->Font()->Assign(*font);
    int result = SafeRound(canvas->TextWidth("0") * labelsMinLength_, 0, 1e6);
    // The probe is the next multiple of span above min: min 3.7 and span 2 give trunc(1.85) = 1,
    // so the probe is 4.
    double probe = (std::trunc(min_ / span_) + 1) * span_;
    // Min-length growth is allowed only for this probe. The reserve above was measured first, so
    // growth affects the next call.
    allowLabelMinAdjust_ = true;
    const std::string text = GetLabelText(probe);
    allowLabelMinAdjust_ = false;
    result = std::max(result, GetMaxLineWidth(canvas, text));
    // Inside UpdateTicks, ticks_ has just been cleared for generated lists, so only the reserve
    // and the probe count there.
    for (const auto& t : ticks_) result = std::max(result, GetMaxLineWidth(canvas, t.Text));
    return result;
}

// Total thickness across the axis: both margins, the longer tick mark, the label gap and extent,
// and the title; the result is also cached in requiredWidth_.
int TiPlotAxis::GetRequiredWidth(TCanvas* canvas) {
    int title = 0;
    if (titleShow_ && !IsCartesian()) {
        canvas->Font()->Assign(titleFont_);
        const int h = GetTextBlockHeight(canvas, title_), w = GetMaxLineWidth(canvas, title_);
        // Title thickness is titleMargin_ line heights plus the text across the axis. h = 16 with
        // margin 0.5, unrotated, gives 8 + 16 = 24; cartesian axes reserve no title.
        title = SafeRound(h * titleMargin_ + (titleRotated_ ? w : h), 0, 1e6);
    }
    // Ticks count only when scale lines are shown; the nested max keeps the result at least 0.
    int ticks = scaleLinesShow_ ? std::max(std::max(majorLength_, 0), minorLength_) : 0;
    int gap = 0, extent = 0;
    if (labelsVisible_) {
        canvas->Font()->Assign(labelsFont_);
        gap = SafeRound(canvas->TextHeight("A") * labelsMargin_, 0, 1e6);
        const bool turned = labelsRotation_ == ira090 || labelsRotation_ == ira270;
        // Across-axis extent is label width for turned labels on a horizontal axis or unturned
        // labels on a vertical one, and label height otherwise.
        const bool useWidth = IsHorz() ? turned : !turned;
        extent = useWidth ? GetMaxLabelWidth(canvas, &labelsFont_) : LabelHeightOfMin(canvas);
    }
    requiredWidth_ = innerMargin_ + outerMargin_ + ticks + gap + extent + title;
    return requiredWidth_;
}

// Half a label's along-axis size, so end labels can overhang the scale; it is 0 when labels are
// hidden.
int TiPlotAxis::GetRequiredLengthMargin(TCanvas* canvas) {
    if (!labelsVisible_) return 0;
    canvas->Font()->Assign(labelsFont_);
    const bool turned = labelsRotation_ == ira090 || labelsRotation_ == ira270;
    const bool useHeight = IsHorz() ? turned : !turned;
    return (useHeight ? canvas->TextHeight("XYZ") : GetMaxLabelWidth(canvas, &labelsFont_)) / 2;
}

// ---- ticks ----

void TiPlotAxis::TickListClear() {
    ticks_.clear();
    DoChange();
}

// NaN fails the log test first, so on a log scale it gets the log message. Show and pixel values
// are recomputed later by UpdateTicks and Draw; the return is the new tick's index.
int TiPlotAxis::TickListAdd(double position, const std::string& label, TiPlotTickType style) {
    if (scaleType_ == ipstLog10 && !(position > 0))
        throw EiError("Log Scale Requires Position to be Greater Than Zero");
    if (!std::isfinite(position)) throw EiError("Value must be a finite number");
    ticks_.push_back({style, position, 0, label, false});
    DoChange();
    return TickListCount() - 1;
}

// Off-scale and non-positive log positions are dropped silently. Only major ticks get text, which
// runs the customize event through GetLabelText.
void TiPlotAxis::AddTick(double position, TiPlotTickType type) {
    if (!PointOnScale(position)) return;
    if (scaleType_ == ipstLog10 && !(position > 0)) return;
    TiPlotTickObject t;
    t.TickType = type;
    t.Position = position;
    if (type == ipttMajor) t.Text = GetLabelText(position);
    ticks_.push_back(std::move(t));
}

// Steps through the 1-2-5 series, starting near span/c. Span 100 with c = 8 starts at e = 0,
// rejects 1, 2, 5 and 10, and accepts 20, returning 5 intervals. The guard limits the search to
// 700 exponents.
int TiPlotAxis::CalcLinearIncrement(double span, int c) {
    int e = static_cast<int>(std::trunc(std::log10(span) - 1 - std::log10(c)));
    for (int guard = 0; guard < 700; ++guard, ++e) {
        for (int m : {1, 2, 5}) {
            const double i = std::pow(10.0, e) * m;
            if (i > 0 && c >= span / i) {
                majorIncrement_ = i;
                return SafeRound(span / i, 0, 1e9);
            }
        }
    }
    majorIncrement_ = span;
    return 1;
}

int TiPlotAxis::CalcDateTimeIncrement(double span, int c) {
    // A step is accepted when it yields at most c - 1 whole intervals; span is in days.
    const int64_t a = c - 1;
    struct Tier {
        double unitDays;
        std::vector<int64_t> steps;
    };
    static const Tier kTiers[] = {
        {1.0 / 86400000, {1, 2, 5, 10, 20, 50, 100, 200, 500}},
        {1.0 / 86400, {1, 2, 5, 10, 15, 20, 30}},
        {1.0 / 1440, {1, 2, 5, 10, 15, 20, 30}},
        {1.0 / 24, {1, 2, 4, 6, 12}},
        {1.0, {1, 7, 14}},
    };
    for (const auto& tier : kTiers) {
        // Counts whole units of the tier; the 1e-9 nudge keeps a span like 0.9999999999 of a unit
        // from truncating down. For 1 day with c = 10, no millisecond, second or minute step fits,
        // but 4 hours gives 6 intervals.
        const double units = std::min(std::trunc(span / tier.unitDays + 1e-9), 9e15);
        const int64_t total = static_cast<int64_t>(units);
        for (int64_t s : tier.steps) {
            if (a >= total / s) {
                majorIncrement_ = s * tier.unitDays;
                return static_cast<int>(std::clamp<int64_t>(total / s, 1, 1000000));
            }
        }
    }
    const int64_t days = static_cast<int64_t>(std::min(std::trunc(span), 9e15));
    // Approximate months by day count. In month mode, majorIncrement_ holds a month count rather
    // than days.
    static const std::pair<int64_t, int> kMonths[] = {{31, 1}, {61, 2}, {92, 3}, {183, 6}};
    for (auto [perStep, months] : kMonths) {
        if (a >= days / perStep) {
            monthMode_ = true;
            majorIncrement_ = months;
            return static_cast<int>(std::clamp<int64_t>(days / perStep, 1, 1000000));
        }
    }
    // Beyond six-month steps, years in a 1-2-5 decade series of 365-day years are used, and
    // majorIncrement_ holds years.
    yearMode_ = true;
    for (int64_t q = 1; q < 100000; q *= 10) {
        for (int64_t k : {1, 2, 5}) {
            if (a >= days / (q * k * 365)) {
                majorIncrement_ = static_cast<double>(q * k);
                return static_cast<int>(std::clamp<int64_t>(days / (q * k * 365), 1, 1000000));
            }
        }
    }
    majorIncrement_ = 100000;
    return 1;
}

int TiPlotAxis::CalcPrice32ndsIncrement(double span, int c) {
    // Binary fractions from 1/256 to 1/2 come first, then whole 1-2-5 decades. The count is
    // truncated, unlike CalcLinearIncrement, which rounds.
    for (double inc : {1.0 / 256, 1.0 / 128, 1.0 / 64, 1.0 / 32, 1.0 / 16, 1.0 / 8, 0.25, 0.5}) {
        if (c >= span / inc) {
            majorIncrement_ = inc;
            return static_cast<int>(std::trunc(span / inc));
        }
    }
    for (double q = 1; q < 1e300; q *= 10) {
        for (double k : {1.0, 2.0, 5.0}) {
            if (c >= span / (q * k)) {
                majorIncrement_ = q * k;
                return static_cast<int>(std::trunc(span / (q * k)));
            }
        }
    }
    majorIncrement_ = span;
    return 1;
}

// d is the number of decades shown. If c labels fit them all, every decade gets a major tick, with
// minors at 2..9 times, starting one decade below trunc(log10 min). Otherwise the first decade
// step from 2 to 100 that fits is used, or 200 if none does.
void TiPlotAxis::AddLogTicks(int c) {
    const double d = SafeLog10(Max()) - SafeLog10(min_);
    double step = 200, g;
    if (c >= d) {
        step = 1;
        g = std::trunc(SafeLog10(min_)) - 1;
    } else {
        for (double s : {2.0, 5.0, 10.0, 20.0, 50.0, 100.0})
            if (c >= d / s) {
                step = s;
                break;
            }
        g = std::trunc(SafeLog10(min_));
    }
    const double e = min_ > 0 ? min_ : 1;
    // Runs until 10^g passes max (with min taken as 1 if non-positive). Min 1 and span 999 give
    // majors at 1, 10, 100 and 1000, and AddTick drops off-scale ones such as 0.1.
    for (int guard = 0; guard < 5000 && std::pow(10.0, g) <= span_ + e; ++guard, g += step) {
        const double v = std::pow(10.0, g);
        AddTick(v, ipttMajor);
        if (step == 1)
            for (int k = 2; k <= 9; ++k) AddTick(k * v, ipttMinor);
    }
}

// Modes are reset and the scale rect recomputed before ticks are built, because increment
// selection reads both. Custom tick lists only get their Show and pixel values refreshed.
void TiPlotAxis::UpdateTicks(TCanvas* canvas) {
    monthMode_ = yearMode_ = false;
    CalcScaleRect(canvas);
    if (!tickListCustom_) {
        ticks_.clear();
        canvas->Font()->Assign(labelsFont_);
        const double w0 = canvas->TextWidth("0"), h0 = canvas->TextHeight("0");
        const bool turned = labelsRotation_ == ira090 || labelsRotation_ == ira270;
        double room;
        if (IsHorz())
            room = turned ? h0 * (labelSeparation_ + 1)
                          : w0 * (labelSeparation_ + 1) + GetMaxLabelWidth(canvas, &labelsFont_);
        else
            room = turned ? w0 * (labelSeparation_ + 1) + GetMaxLabelWidth(canvas, &labelsFont_)
                          : h0 * (labelSeparation_ + 1);
        // room is pixels per label including separation. w0 = 7, separation 1 and a widest label
        // of 40 give 54, so a 540-pixel axis allows c = 10.
        const int l = std::max(SafeRound(room, -1e6, 1e6), 1);
        const int length =
            IsHorz() ? scaleRect_.Right - scaleRect_.Left : scaleRect_.Bottom - scaleRect_.Top;
        int c = std::max(length / l, 1);
        // Log ticks are used only above one decade; a narrower log axis falls back to the linear
        // increment logic.
        if (scaleType_ == ipstLog10 && SafeLog10(Max()) - SafeLog10(min_) > 1) {
            AddLogTicks(c);
        } else {
            // Month and year steps adjust the scale to whole calendar units: on copies, so a
            // paint never writes the axis' own settings.
            double min = min_, span = span_;
            majorIncrement_ = 0;
            int n = 0;
            // A span at the 1e-300 floor gets a single interval of the whole span.
            if (span <= 1e-299) {
                n = 1;
                majorIncrement_ = span;
            }
            // With labels hidden, the desired increment is accepted while majors are fewer than
            // length / (minorCount_ + 1). A length of 500 with 4 minors needs k < 100.
            if (n == 0 && desiredIncrement_ != 0 && !labelsVisible_) {
                const double k = span / desiredIncrement_;
                if (k < static_cast<double>(length) / (minorCount_ + 1)) {
                    n = SafeRound(k, 0, 1e9);
                    majorIncrement_ = desiredIncrement_;
                    c = n;
                }
            }
            // With labels, the desired increment is used only if it gives fewer intervals than fit
            // labels.
            if (n == 0 && desiredIncrement_ != 0 && c > span / desiredIncrement_) {
                n = SafeRound(span / desiredIncrement_, 0, 1e9);
                majorIncrement_ = desiredIncrement_;
                c = n;
            }
            c = std::max(c, 1);
            if (n == 0) {
                if (labelsFormatStyle_ == iptfDateTime)
                    n = CalcDateTimeIncrement(span, c);
                else if (labelsFormatStyle_ == iptfPrice32nds)
                    n = CalcPrice32ndsIncrement(span, c);
                else
                    n = CalcLinearIncrement(span, c);
            }
            // Where more than one label fits, the span gets at least two intervals by halving the
            // increment.
            if (n < 2 && c > 1) {
                majorIncrement_ /= 2;
                n = 2;
            }
            // Never more intervals than fit labels; the span is then split evenly into c.
            if (c < n) {
                n = c;
                majorIncrement_ = span / c;
            }
            double inc = majorIncrement_;
            minorIncrement_ = inc / (minorCount_ + 1);
            const double max = min + span;
            double p;
            const bool calendar = monthMode_ || yearMode_;
            // A desiredStart_ of 0 is treated as unset. Otherwise it anchors the tick grid,
            // stepping back by whole increments to at or below min.
            if (desiredStart_ != 0 && min <= desiredStart_ && desiredStart_ <= max && !calendar) {
                p = desiredStart_;
                for (int guard = 0; p > min && guard < 100000; ++guard) p -= inc;
            } else if (calendar) {
                // Calendar stepping works on clamped copies and needs a whole number of months or
                // years per step.
                min = std::clamp(min, yearMode_ ? -182625.0 : 0.0, 2593224.0);
                span = std::min(span, 36525.0);
                inc = std::max(inc, 1.0);
                const int k = SafeRound(inc, 1, 100000);
                int y, m, d;
                DecodeDate(min, y, m, d);
                if (monthMode_) {
                    // Months round down to a multiple of k, and 0 becomes January. May with k = 3
                    // starts at March 1, then steps back 3 months.
                    const int month = (m / k) * k;
                    p = IncMonth(ReplaceDate(min, y, month == 0 ? 1 : month, 1), -k);
                } else {
                    // Years round down to a multiple of k, at least 1, then step back k years to
                    // January 1.
                    y = (y / k) * k;
                    p = ReplaceDate(IncMonth(ReplaceDate(min, std::max(y, 1), m, d), -12 * k), 0, 1,
                                    1);
                    int y2, m2, d2;
                    DecodeDate(p, y2, m2, d2);
                    p = ReplaceDate(p, y2, 1, 1);
                }
            } else {
                // Starts one increment below the multiple of inc at or toward zero from min. Min
                // 3.7 with inc 2 gives 0; min -3.5 with inc 1 gives -4.
                p = std::trunc(min / inc) * inc - inc;
            }
            // Calendar steps never get minor ticks.
            const bool minors = minorCount_ >= 1 && !calendar && minorIncrement_ != 0;
            // Runs to one increment past max so the last major is reached. AddTick drops anything
            // off scale.
            for (int guard = 0; p <= max + inc; ++guard) {
                AddTick(p, ipttMajor);
                if (minors) {
                    for (int i = 0; i < minorCount_; ++i) {
                        p += minorIncrement_;
                        AddTick(p, ipttMinor);
                    }
                    p += minorIncrement_;
                } else {
                    const double before = p;
                    if (monthMode_)
                        p = IncMonth(p, SafeRound(inc, 1, 100000));
                    else if (yearMode_)
                        p = IncMonth(p, 12 * SafeRound(inc, 1, 100000));
                    else
                        p += inc;
                    // Stops when the increment no longer changes p, meaning precision is
                    // exhausted.
                    if (p == before) break;
                }
                // Too many ticks, a minor step lost to precision, or the guard replace the whole
                // list with one tick at the scale's middle.
                if (ticks_.size() > 5000 || p + minorIncrement_ == p || guard > 200000) {
                    ticks_.clear();
                    TiPlotTickObject t;
                    t.Position = min_ + span_ / 2;
                    t.Text = GetLabelText(t.Position);
                    ticks_.push_back(std::move(t));
                    break;
                }
            }
        }
    }
    // Applies to generated and custom ticks alike, with pixels taken from the mapping just
    // computed.
    for (auto& t : ticks_) {
        t.Show = PointOnScale(t.Position);
        if (t.Show) t.PositionPixels = PositionToPixels(t.Position);
    }
}

// ---- drawing ----

void TiPlotAxis::DrawGridLines(TCanvas* canvas, const TRect& rect, int minorWidth, int majorWidth,
                               TColor minorColor, TColor majorColor, TiPlotGridLineStyle minorStyle,
                               TiPlotGridLineStyle majorStyle, bool showMinor, bool showMajor) {
    // Draws at tick pixels from the last update. The style value indexes solid, dash and dot in
    // that order, and width is at least 1.
    if (!gridLinesVisible_) return;
    static const TPenStyle kStyles[] = {psSolid, psDash, psDot};
    for (const auto& t : ticks_) {
        if (!t.Show) continue;
        const bool major = t.TickType == ipttMajor;
        if (major ? !showMajor : !showMinor) continue;
        canvas->Pen()->SetStyle(kStyles[major ? majorStyle : minorStyle]);
        canvas->Pen()->SetWidth(std::max(major ? majorWidth : minorWidth, 1));
        canvas->Pen()->SetColor(major ? majorColor : minorColor);
        if (IsHorz()) {
            canvas->MoveTo(t.PositionPixels, rect.Top);
            canvas->LineTo(t.PositionPixels, rect.Bottom);
        } else {
            canvas->MoveTo(rect.Left, t.PositionPixels);
            canvas->LineTo(rect.Right, t.PositionPixels);
        }
    }
    // Pen style and width are restored so later drawing starts from a solid 1-pixel pen.
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
}

// The scale line sits on the plot-facing edge of scaleRect_, offset by innerMargin_ (0 for
// cartesian). Tick marks start at the plot-facing edge of DrawRect and run outward by their
// length.
void TiPlotAxis::DrawScale(TCanvas* canvas) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(scaleLinesColor_);
    const TRect& s = scaleRect_;
    const TRect& r = DrawRect();
    const int i = IsCartesian() ? 0 : innerMargin_;
    if (scaleLineShow_) {
        switch (quadSide_) {
            case iqsLeft:
                canvas->MoveTo(s.Right - i, s.Top);
                canvas->LineTo(s.Right - i, s.Bottom);
                break;
            case iqsRight:
                canvas->MoveTo(s.Left + i, s.Top);
                canvas->LineTo(s.Left + i, s.Bottom);
                break;
            case iqsTop:
                canvas->MoveTo(s.Left, s.Bottom - i);
                canvas->LineTo(s.Right, s.Bottom - i);
                break;
            case iqsBottom:
                canvas->MoveTo(s.Left, s.Top + i);
                canvas->LineTo(s.Right, s.Top + i);
                break;
        }
    }
    for (const auto& t : ticks_) {
        if (!t.Show) continue;
        const int len = t.TickType == ipttMajor ? majorLength_ : minorLength_;
        const int p = t.PositionPixels;
        if (IsCartesian()) {
            // Centred on the line, and kept clear of by the labels.
            const int h = (len + 1) / 2;
            const TRect mark = IsHorz() ? Rect(p, r.Top - h, p + 1, r.Top + h)
                                        : Rect(r.Left - h, p, r.Left + h, p + 1);
            canvas->MoveTo(mark.Left, mark.Top);
            canvas->LineTo(IsHorz() ? mark.Left : mark.Right, IsHorz() ? mark.Bottom : mark.Top);
            // Registering the mark with the owner makes it count as occupied when labels later
            // call ClaimAxisRect.
            if (Owner()) Owner()->AddAxisRect(mark);
            continue;
        }
        switch (quadSide_) {
            case iqsLeft:
                canvas->MoveTo(r.Right - i, p);
                canvas->LineTo(r.Right - i - len, p);
                break;
            case iqsRight:
                canvas->MoveTo(r.Left + i, p);
                canvas->LineTo(r.Left + i + len, p);
                break;
            case iqsTop:
                canvas->MoveTo(p, r.Bottom - i);
                canvas->LineTo(p, r.Bottom - i - len);
                break;
            case iqsBottom:
                canvas->MoveTo(p, r.Top + i);
                canvas->LineTo(p, r.Top + i + len);
                break;
        }
    }
}

void TiPlotAxis::DrawTickLabel(TCanvas* canvas, const TiPlotTickObject& tick) {
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->Assign(labelsFont_);
    // The gap is labelsMargin_ letter heights: 14 pixels times 0.25 gives 3.5, which SafeRound
    // turns into 4.
    const int g = SafeRound(canvas->TextHeight("A") * labelsMargin_, 0, 1e6);
    // Cartesian labels clear half a tick mark. Other axes clear the inner margin plus a full major
    // tick when scale lines are shown.
    const int dist = IsCartesian()     ? g + (majorLength_ + 1) / 2
                     : scaleLinesShow_ ? innerMargin_ + majorLength_ + g
                                       : innerMargin_ + g;
    int w = GetMaxLineWidth(canvas, tick.Text), h = GetTextBlockHeight(canvas, tick.Text);
    // Turned labels swap width and height, so the box is sized as the text will appear.
    if (labelsRotation_ == ira090 || labelsRotation_ == ira270) std::swap(w, h);
    const TRect& r = DrawRect();
    const int p = tick.PositionPixels;
    TRect t{};
    switch (quadSide_) {
        case iqsLeft:
            t = Rect(r.Right - dist - w, p - h / 2, r.Right - dist, p + h / 2);
            break;
        case iqsRight:
            t = Rect(r.Left + dist, p - h / 2, r.Left + dist + w, p + h / 2);
            break;
        case iqsBottom:
            t = Rect(p - w / 2, r.Top + dist, p + w / 2, r.Top + dist + h);
            break;
        case iqsTop:
            t = Rect(p - w / 2, r.Bottom - dist - h, p + w / 2, r.Bottom - dist);
            break;
    }
    // A cartesian label the owner will not grant space for is skipped, not drawn.
    if (IsCartesian() && Owner() && !Owner()->ClaimAxisRect(t)) return;
    DrawRotatedText(canvas, tick.Text, t, labelsRotation_, iahCenter, Enabled(), clBlack);
}

void TiPlotAxis::DrawTitle(TCanvas* canvas) {
    std::string trimmed = title_;
    // If only whitespace is present, find_first_not_of returns npos and erase clears the string,
    // so the check below hides the title.
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    if (!titleShow_ || trimmed.empty()) return;
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->Assign(titleFont_);
    const int tw = GetMaxLineWidth(canvas, title_), th = GetTextBlockHeight(canvas, title_);
    const int thick = titleRotated_ ? tw : th, len = titleRotated_ ? th : tw;
    const TRect& s = scaleRect_;
    TRect r{};
    TiRotationAngle angle;
    // Horizontal titles span the scale width at outerMargin_ from the outer edge. Vertical titles
    // are centred on the scale and upright by default, and titleRotated_ flips both.
    if (IsHorz()) {
        r = quadSide_ == iqsTop
                ? Rect(s.Left, s.Top + outerMargin_, s.Right, s.Top + outerMargin_ + thick)
                : Rect(s.Left, s.Bottom - outerMargin_ - thick, s.Right, s.Bottom - outerMargin_);
        angle = titleRotated_ ? ira090 : ira000;
    } else {
        const int mid = (s.Top + s.Bottom) / 2;
        r = quadSide_ == iqsLeft ? Rect(s.Left + outerMargin_, mid - len / 2,
                                        s.Left + outerMargin_ + thick, mid + len / 2)
                                 : Rect(s.Right - outerMargin_ - thick, mid - len / 2,
                                        s.Right - outerMargin_, mid + len / 2);
        angle = titleRotated_ ? ira000 : ira090;
    }
    DrawRotatedText(canvas, title_, r, angle, iahCenter, Enabled(), clBlack);
}

void TiPlotAxis::Draw(TCanvas* canvas, TColor) {
    if (!Visible()) return;
    // Show and pixels are refreshed against the current mapping before anything is drawn.
    for (auto& t : ticks_) {
        t.Show = PointOnScale(t.Position);
        if (t.Show) t.PositionPixels = PositionToPixels(t.Position);
    }
    // scaleLinesShow_ gates the scale line and tick marks together; scaleLineShow_ inside
    // DrawScale gates only the line.
    if (scaleLinesShow_) DrawScale(canvas);
    if (labelsVisible_)
        for (const auto& t : ticks_)
            if (t.Show && t.TickType == ipttMajor) DrawTickLabel(canvas, t);
    if (!IsCartesian()) DrawTitle(canvas);
    // The focus frame is widened by one pixel on the right and bottom edges of focusRect_.
    if (UserSelected()) {
        canvas->Font()->SetColor(clWhite);
        DrawFocusRectangle(canvas, Rect(focusRect_.Left, focusRect_.Top, focusRect_.Right + 1,
                                        focusRect_.Bottom + 1));
    }
}
