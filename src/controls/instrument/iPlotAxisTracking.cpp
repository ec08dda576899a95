// How an axis' scale moves: by following the values channels add (tracking), by program calls
// (zoom, zoom to fit, scroll) and by the user, who drags the axis, turns the wheel over it or
// presses keys while it is selected. Axes with MasterUIInput pass that input on to the other
// axes of their kind.

#include <algorithm>
#include <cmath>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Menus.h"

// Maps stream names to tracking-style values; the table is built on the first call and shared by
// every later one.
const TEnumNames& PlotTrackingStyleNames() {
    static const TEnumNames names{{"iptsScaleMinMax", iptsScaleMinMax},
                                  {"iptsScaleMax", iptsScaleMax},
                                  {"iptsScaleMin", iptsScaleMin},
                                  {"iptsScrollSmooth", iptsScrollSmooth},
                                  {"iptsScrollPage", iptsScrollPage},
                                  {"iptsExpandCollapse", iptsExpandCollapse},
                                  {"iptsExpandCollapseFast", iptsExpandCollapseFast},
                                  {"iptsExpandMinMax", iptsExpandMinMax}};
    return names;
}

const TEnumNames& PlotTrackingIncrementStyleNames() {
    static const TEnumNames names{
        {"iptisMinimum", iptisMinimum}, {"iptisMajor", iptisMajor}, {"iptisMinor", iptisMinor}};
    return names;
}

const TEnumNames& PlotAlignFirstStyleNames() {
    static const TEnumNames names{{"ipafsMin", ipafsMin},
                                  {"ipafsMax", ipafsMax},
                                  {"ipafsAuto", ipafsAuto},
                                  {"ipafsNone", ipafsNone}};
    return names;
}

TiPlotXAxis::TiPlotXAxis(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                         TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotAxis(owner, onChange, onInsert, onRemove, onRename) {
    // An axis owned by a TiPlot starts by scrolling smoothly with new X values, and under any
    // other owner it stretches to take them in. Both kinds move to the first value only when it
    // falls off scale (ipafsAuto).
    SetTrackingStyle(dynamic_cast<TiPlot*>(owner) ? iptsScrollSmooth : iptsScaleMinMax);
    SetTrackingAlignFirstStyle(ipafsAuto);
}

TiPlotYAxis::TiPlotYAxis(TiPlotComponent* owner, TNotifyEvent onChange, TNotifyEvent onInsert,
                         TNotifyEvent onRemove, TNotifyEvent onRename)
    : TiPlotAxis(owner, onChange, onInsert, onRemove, onRename) {
    // Y axes stretch to hold each value, and ipafsNone leaves the first value where it lands, so
    // TrackFirstValue only marks it as seen.
    SetTrackingStyle(iptsScaleMinMax);
    SetTrackingAlignFirstStyle(ipafsNone);
}

// ---- settings ----

void TiPlotAxis::SetTrackingEnabled(bool v) {
    // The early return matters because a drag calls this with false on every mouse move. Only the
    // first of those calls may snapshot the scale, or the resume values would follow the drag.
    // With restoreValuesOnResume_ set, disabling saves min, span and label length, and enabling
    // puts them back.
    if (v == trackingEnabled_) return;
    trackingEnabled_ = v;
    if (restoreValuesOnResume_) {
        if (v) {
            SetMinSpan(previousMin_, previousSpan_);
            SetLabelsMinLength(previousLabelsMinLength_);
        } else {
            UpdateResumeValues();
        }
    }
    DoChange();
}

// Called on disabling and from the popup menu; this snapshot is what SetTrackingEnabled(true)
// restores when restoreValuesOnResume_ is set.
void TiPlotAxis::UpdateResumeValues() {
    previousMin_ = min_;
    previousSpan_ = span_;
    previousLabelsMinLength_ = labelsMinLength_;
}

// ---- tracking ----

void TiPlotAxis::NewTrackingData(double value) {
    // A gap or a runaway value says nothing about where the scale belongs.
    if (!trackingEnabled_ || !std::isfinite(value)) return;
    // The first value after firstAlignDone_ is cleared only places the scale. Style tracking, the
    // minimum span and the margins start with the second value.
    if (!firstAlignDone_) {
        TrackFirstValue(value);
        return;
    }
    // Each step below reads min_ and span_ as the previous step left them, so the margins act on
    // the scale the tracking style just set.
    TrackValue(value);
    // A span below trackingSpanMinimum_ is widened about Mid(): Mid 5, span 2, minimum 10 gives
    // min 0, span 10.
    if (trackingSpanMinimum_ != 0 && span_ < trackingSpanMinimum_)
        SetMinSpan(Mid() - trackingSpanMinimum_ / 2, trackingSpanMinimum_);
    // A value closer than trackingMinMargin_ to min shifts the scale down with its span unchanged,
    // until the value sits exactly that margin above min: min 0, span 10, margin 2, value 1 gives
    // min -1.
    if (trackingMinMargin_ != 0 && value < min_ + trackingMinMargin_)
        SetMinSpan(min_ - (min_ + trackingMinMargin_ - value), span_);
    // A value within trackingMaxMargin_ of the top widens the span with min fixed, so the value
    // ends that margin below max: min 0, span 10, margin 2, value 9 gives span 11, max 11.
    if (trackingMaxMargin_ != 0 && value > Max() - trackingMaxMargin_)
        SetMinSpan(min_, value - (Max() - trackingMaxMargin_) + span_);
}

// firstAlignDone_ is set before the switch, so even ipafsNone uses up the first value. ipafsMin
// puts the value at min and ipafsMax at max. ipafsAuto moves only when the value is off scale,
// then to min: min 0, span 10, value 25 gives 25 to 35. The span never changes here.
void TiPlotAxis::TrackFirstValue(double value) {
    firstAlignDone_ = true;
    double newMin = min_;
    switch (trackingAlignFirst_) {
        case ipafsMin:
            newMin = value;
            break;
        case ipafsMax:
            newMin = value - span_;
            break;
        case ipafsAuto:
            if (value < min_ || value > Max()) newMin = value;
            break;
        case ipafsNone:
            return;
    }
    SetMinSpan(newMin, span_);
}

void TiPlotAxis::TrackValue(double value) {
    // m, s and M are read once, so every branch works from the scale as it was before this value,
    // not from the result of its own SetMinSpan.
    const double m = min_, s = span_, M = Max();
    switch (trackingStyle_) {
        // A value above the scale stretches the span so max lands on the value: min 0, span 10,
        // value 15 gives span 15.
        case iptsScaleMinMax:
            // A value below the scale moves it down whole: Max follows Min.
            SetMinSpan(value < m ? value : m, value > m + s ? value - m : s);
            // AlignToIncrement then widens the result outward to increment multiples, as after
            // each scaling style; the scroll styles skip it.
            AlignToIncrement();
            break;
        // The max-only and min-only styles grow one end and never shift the other. iptsScaleMin
        // keeps max fixed by giving the new min the span M - value.
        case iptsScaleMax:
            if (value > M) {
                SetMinSpan(m, value - M + s);
                AlignToIncrement();
            }
            break;
        case iptsScaleMin:
            if (value < m) {
                SetMinSpan(value, M - value);
                AlignToIncrement();
            }
            break;
        case iptsScrollSmooth:
        // Scrolling keeps the span and moves the window. Smooth puts a value past max at the right
        // edge (min 0, span 10, value 12 gives min 2), while page jumps a whole span ahead or
        // back. Below min, smooth places the value at min.
        case iptsScrollPage: {
            const bool smooth = trackingStyle_ == iptsScrollSmooth;
            double newSpan = s, newMin = m;
            if (value > m + s) {
                // With trackingScrollCompressMax_ set, the span first grows to reach the value. It
                // is cut to that limit once the old span exceeds it: span 10, limit 20, value 15
                // from min 0 gives span 15, min 0.
                if (trackingScrollCompressMax_ != 0) {
                    if (value - m > s) newSpan = value - m;
                    if (s > trackingScrollCompressMax_) newSpan = trackingScrollCompressMax_;
                }
                newMin = smooth ? value - newSpan : m + newSpan;
            } else if (value < m) {
                newMin = smooth ? value : m - newSpan;
            }
            SetMinSpan(newMin, newSpan);
            break;
        }
        // Both styles refit the whole axis to every channel on it for each value. The plain form
        // uses each channel's zoom-to-fit bounds and the minimum span; the fast form uses running
        // extents without the minimum span.
        case iptsExpandCollapse:
            ZoomToFit();
            AlignToIncrement();
            break;
        case iptsExpandCollapseFast:
            ZoomToFitFast();
            AlignToIncrement();
            break;
        // Grows whichever end the value passes and never shifts or shrinks: min 0, span 10, value
        // -3 gives min -3, span 13.
        case iptsExpandMinMax: {
            double newSpan = s, newMin = m;
            if (value > M) newSpan = s + (value - M);
            if (value < m) {
                newSpan = m - value + s;
                newMin = value;
            }
            SetMinSpan(newMin, newSpan);
            AlignToIncrement();
            break;
        }
    }
}

// Rounds max up and min down to whole multiples of the major or minor increment; iptisMinimum
// leaves the scale alone. std::trunc rounds toward zero, so a result on the wrong side steps one
// increment out: increment 5, min -3, max 12 gives lo -5, hi 15.
void TiPlotAxis::AlignToIncrement() {
    if (trackingIncrement_ == iptisMinimum) return;
    const double i = trackingIncrement_ == iptisMajor ? majorIncrement_ : minorIncrement_;
    // Before the first paint there is no increment yet: nothing to align to.
    if (i == 0 || !std::isfinite(i)) return;
    const double max = Max();
    double hi = max, lo = min_;
    if (std::trunc(max / i) != max / i) {
        hi = i * std::trunc(max / i);
        if (hi < max) hi += i;
    }
    if (std::trunc(min_ / i) != min_ / i) {
        lo = i * std::trunc(min_ / i);
        if (lo > min_) lo -= i;
    }
    // A result that is not finite, or that has no positive width, is dropped rather than applied.
    if (!std::isfinite(hi) || !std::isfinite(lo) || !(hi > lo)) return;
    // SetMinSpan is called only when an end moved, so an already aligned scale is not set again.
    if (hi != max || lo != min_) SetMinSpan(lo, hi - lo);
}

// ---- zoom and scroll ----

void TiPlotAxis::Zoom(double factor) {
    // Linear factors multiply the span about the centre, so 2 zooms out and 0.5 zooms in: min 0,
    // span 10, factor 0.5 gives min 2.5, span 5. Log axes read the factor as decades, dividing min
    // and multiplying span by 10^factor.
    if (!std::isfinite(factor)) throw EiError("Value must be a finite number");
    if (scaleType_ == ipstLinear) {
        if (!(factor > 0)) throw EiError("Linear Scale Zoom Factor must be Greater than Zero");
        const double newSpan = span_ * factor;
        SetMinSpan((Max() + min_) / 2 - newSpan / 2, newSpan);
    } else {
        const double p = std::pow(10.0, factor);
        SetMinSpan(min_ / p, span_ * p);
    }
}

void TiPlotAxis::ZoomToFit() { ZoomToFitFrom(false); }
void TiPlotAxis::ZoomToFitFast() { ZoomToFitFrom(true); }

// Takes the extreme bounds over the channels whose X or Y axis name matches this axis' Name().
// When running is set, each channel's running extents are used instead of its zoom-to-fit bounds.
void TiPlotAxis::ZoomToFitFrom(bool running) {
    TiPlotComponent* plot = Owner();
    if (!plot) return;
    const bool x = IsXAxis();
    // The ±1e300 starts stand for no channel found; the check below treats bounds still near them
    // as nothing to fit.
    double hi = -1e300, lo = 1e300;
    for (int i = 0; i < plot->ChannelCount(); ++i) {
        TiPlotChannelCustom* c = plot->GetChannelCustom(i);
        if (!c || !SameText(x ? c->XAxisName() : c->YAxisName(), Name())) continue;
        if (running) {
            hi = std::max(hi, x ? c->RunningXMax() : c->RunningYMax());
            lo = std::min(lo, x ? c->RunningXMin() : c->RunningYMin());
        } else {
            hi = std::max(hi, x ? c->GetZoomToFitXMax() : c->GetZoomToFitYMax());
            lo = std::min(lo, x ? c->GetZoomToFitXMin() : c->GetZoomToFitYMin());
        }
    }
    // No matching channel, or all data at one value, leaves the scale as it is.
    if (!(hi > -1e299 && lo < 1e299 && hi != lo)) return;
    double w = hi - lo;
    // Only the plain fit lifts the width to trackingSpanMinimum_, and lo stays the base.
    if (!running && trackingSpanMinimum_ != 0 && trackingSpanMinimum_ > w) w = trackingSpanMinimum_;
    // Margins pad both ends: lo 2, hi 8 and margins of 1 give min 1, span 8, max 9.
    SetMinSpan(lo - trackingMinMargin_, w + trackingMaxMargin_ + trackingMinMargin_);
}

// f is in decades and works the other way round from Zoom. A positive f divides the span by 10^f
// about the centre, which zooms in: f 0.025 narrows span 10 to about 9.44. If 10^f overflows or
// underflows, the scale is left untouched.
void TiPlotAxis::ZoomBy(double f) {
    const double p = std::pow(10.0, f);
    if (!std::isfinite(p) || p == 0) return;
    if (scaleType_ == ipstLinear) {
        const double newSpan = span_ / p;
        SetMinSpan((Max() + min_) / 2 - newSpan / 2, newSpan);
    } else {
        SetMinSpan(min_ * p, span_ / p);
    }
}

// On linear axes f is a fraction of the span, so f 0.05 on span 10 moves min up by 0.5. With
// scrollMinMaxEnabled_ set, the window stops at scrollMin_ or scrollMax_ and keeps its span.
void TiPlotAxis::ScrollBy(double f) {
    if (scaleType_ == ipstLinear) {
        double newMin = min_ + f * span_;
        if (scrollMinMaxEnabled_) {
            if (newMin <= scrollMin_)
                newMin = scrollMin_;
            else if (newMin + span_ >= scrollMax_)
                newMin = scrollMax_ - span_;
        }
        SetMinSpan(newMin, span_);
        return;
    }
    // On log axes d is the number of decades shown, and both ends are multiplied by 10^(f*d). The
    // window moves by f of its width in decades: 1 to 100 with f 0.5 becomes 10 to 1000.
    // Non-positive ends count as 1 here.
    const double lmin = std::log10(min_ > 0 ? min_ : 1), lmax = std::log10(Max() > 0 ? Max() : 1);
    const double d = lmax - lmin, p = std::pow(10.0, f * d);
    double newMin = min_ * p, newMax = Max() * p;
    if (scrollMinMaxEnabled_) {
        // Clamping keeps the decade count by placing the other end d decades from the bound.
        if (newMin <= scrollMin_) {
            newMin = scrollMin_;
            newMax = std::pow(10.0, d) * scrollMin_;
        } else if (newMin + span_ >= scrollMax_) {
            newMax = scrollMax_;
            newMin = scrollMax_ / std::pow(10.0, d);
        }
    }
    if (!std::isfinite(newMin) || !std::isfinite(newMax)) return;
    SetMinSpan(newMin, newMax - newMin);
}

// ---- the user's input ----

TiPlotAxisMode TiPlotAxis::EffectiveMode(TShiftState shift) const {
    // Holding Ctrl swaps scroll and zoom for drags and the wheel; keys use mode_ as it stands.
    if (!(shift & ssCtrl)) return mode_;
    return mode_ == ipamScroll ? ipamZoom : ipamScroll;
}

// Reports the scale saved at press or key-down next to the current one, so handlers see the whole
// change of one gesture.
void TiPlotAxis::FireChangeFinished() {
    if (Owner())
        Owner()->DoAxisMinSpanChangeFinished(this, mouseDownMin_, mouseDownSpan_, min_, span_);
}

// When this axis is master, the follower axes get the press first. The point and scale saved here
// are what moves measure from and what DoMouseUp compares against.
void TiPlotAxis::DoMouseLeft(const TiPlotMouseData& d) {
    if (masterUIInput_ && Owner()) Owner()->PropagateAxisMouseLeft(this, d);
    axisMouseDown_ = true;
    mouseDownX_ = d.X;
    mouseDownY_ = d.Y;
    mouseDownMin_ = min_;
    mouseDownSpan_ = span_;
}

void TiPlotAxis::DoMouseMove(const TiPlotMouseData& d) {
    if (!axisMouseDown_) return;
    if (masterUIInput_ && Owner()) Owner()->PropagateAxisMouseMove(this, d);
    // Propagation runs before this check, so followers see moves during a double click while this
    // axis ignores them.
    if (d.DblClickActive) return;
    DoInvalidateNow();
    // Each drag step turns tracking off, so new data cannot move the scale under the mouse; only
    // the first step saves resume values.
    SetTrackingEnabled(false);
    const bool horz = IsHorz();
    const int length =
        horz ? scaleRect_.Right - scaleRect_.Left : scaleRect_.Bottom - scaleRect_.Top;
    // delta is positive to the right, or upward on vertical axes, and flips with reverseScale_.
    // The saved point moves on each step, so every step is measured from the last one.
    const int delta = horz ? (reverseScale_ ? mouseDownX_ - d.X : d.X - mouseDownX_)
                           : (reverseScale_ ? d.Y - mouseDownY_ : mouseDownY_ - d.Y);
    mouseDownX_ = d.X;
    mouseDownY_ = d.Y;
    // An axis with no length yet (never laid out) has no pixels to drag along.
    if (length <= 0) return;
    // q is the drag as a fraction of the axis length. A 20 px drag on a 200 px axis gives 0.1,
    // which scrolls min back by a tenth of the span or zooms a linear axis by 0.025 decades.
    const double q = static_cast<double>(delta) / length;
    if (EffectiveMode(d.Shift) == ipamScroll)
        ScrollBy(-q);  // the scale follows the mouse
    else
        ZoomBy(scaleType_ == ipstLinear ? q / 4 : q * 2);
}

// Only a press this axis took ends here. The object click needs the release inside focusRect_, and
// the change-finished event fires only when min or span differ from the press.
void TiPlotAxis::DoMouseUp(const TiPlotMouseData& d) {
    if (!axisMouseDown_) return;
    if (masterUIInput_ && Owner()) Owner()->PropagateAxisMouseUp(this, d);
    axisMouseDown_ = false;
    if (Owner() && iMouseHitTest(d)) Owner()->DoObjectClick(this);
    if (min_ != mouseDownMin_ || span_ != mouseDownSpan_) FireChangeFinished();
}

// Only the wheel's direction counts: one event scrolls 5% of the span, or zooms 0.025 decades
// (0.05 on log axes), whatever the size of the delta. A zero delta is taken without turning
// tracking off.
bool TiPlotAxis::DoMouseWheel(int wheelDelta, TShiftState shift, int x, int y) {
    if (wheelDelta == 0) return true;
    SetTrackingEnabled(false);
    if (masterUIInput_ && Owner()) Owner()->PropagateAxisMouseWheel(this, wheelDelta, shift, x, y);
    const double sign = wheelDelta > 0 ? 1 : -1;
    if (EffectiveMode(shift) == ipamScroll)
        ScrollBy(sign * 0.05);
    else
        ZoomBy(sign * (scaleType_ == ipstLinear ? 0.025 : 0.05));
    return true;
}

// Any key turns tracking off, even one that moves nothing. Page Up and End step one whole span in
// scroll mode or one decade in zoom mode, and Up and Right step 1%; Page Down, Home, Left and Down
// go the other way.
void TiPlotAxis::iKeyDown(uint16_t& key, TShiftState shift, TPopupMenu* popupMenu) {
    TiPlotLayoutObject::iKeyDown(key, shift, popupMenu);
    if (masterUIInput_ && Owner()) Owner()->PropagateAxisKeyDown(this, key, shift);
    SetTrackingEnabled(false);
    mouseDownMin_ = min_;
    mouseDownSpan_ = span_;
    double step = 0;
    switch (key) {
        case VK_PRIOR:
        case VK_END:
            step = 1;
            break;
        case VK_NEXT:
        case VK_HOME:
            step = -1;
            break;
        case VK_UP:
        case VK_RIGHT:
            step = 0.01;
            break;
        case VK_LEFT:
        case VK_DOWN:
            step = -0.01;
            break;
        default:
            break;
    }
    if (step != 0) {
        DoInvalidateNow();
        if (mode_ == ipamScroll)
            ScrollBy(step);
        else
            ZoomBy(step);
    }
    if (min_ != mouseDownMin_ || span_ != mouseDownSpan_) FireChangeFinished();
}

// The default text is the title only when the axis does not already show it. The X or Y customize
// event may replace it, and an empty result shows no hint. The box sits 20 px above the mouse with
// 4 px of padding.
void TiPlotAxis::DoMouseHint(const TiPlotMouseData& d, TiHintData& hint) {
    TiPlotComponent* plot = Owner();
    std::string text = titleShow_ ? std::string() : title_;
    if (plot) {
        if (IsXAxis())
            plot->DoXAxisCustomizeHint(this, text);
        else
            plot->DoYAxisCustomizeHint(this, text);
    }
    hint.Text = text;
    if (text.empty() || !plot) return;
    // Sized after the event, so a text the handler supplied fits its box too.
    TCanvas* canvas = plot->MeasureCanvas();
    canvas->Font()->Assign(*plot->HintsFont());
    hint.Left = d.X;
    hint.Top = d.Y - 20;
    hint.Width = canvas->TextWidth(text) + 4;
    hint.Height = canvas->TextHeight(text) + 4;
}

TCursor TiPlotAxis::GetMouseCursor(int, int) {
    if (mode_ == ipamScroll) return crHandPoint;
    return IsHorz() ? crSizeWE : crSizeNS;
}

// Half-open test: the right and bottom edges of focusRect_ count as outside.
bool TiPlotAxis::iMouseHitTest(const TiPlotMouseData& d) {
    return d.X >= focusRect_.Left && d.X < focusRect_.Right && d.Y >= focusRect_.Top &&
           d.Y < focusRect_.Bottom;
}

// When another object becomes selected, this axis drops its selection, unless that object is an
// axis picked with Shift or Ctrl held.
void TiPlotAxis::NotificationSetFocus(TiPlotObject* sender) {
    if (!sender || sender == this || !sender->UserSelected()) return;
    // Shift or Ctrl gather several axes into one selection.
    if (dynamic_cast<TiPlotAxis*>(sender) && (ShiftState() & (ssShift | ssCtrl))) return;
    SetUserSelected(false);
}

// The three items are inserted at positions 0, 1 and 2, ahead of the items the base and
// AddEditMenuItem added. Each click runs its lambda on this axis. "Update Resume Values" is
// enabled only when tracking is off and the scale has moved from the saved snapshot.
void TiPlotAxis::AddMenuItems(TPopupMenu* popupMenu) {
    TiPlotLayoutObject::AddMenuItems(popupMenu);
    AddEditMenuItem(popupMenu);
    auto add = [&](int index, const char* caption, auto onClick) {
        auto* item = new TMenuItem(popupMenu);
        item->SetCaption(TranslateString(caption));
        item->OnClick = [this, onClick](TObject*) { onClick(this); };
        popupMenu->Items()->Insert(index, item);
        return item;
    };
    add(0, "Tracking Enabled", [](TiPlotAxis* a) {
        a->SetTrackingEnabled(!a->TrackingEnabled());
    })->SetChecked(trackingEnabled_);
    add(1, "Update Resume Values", [](TiPlotAxis* a) {
        a->UpdateResumeValues();
    })->SetEnabled(!trackingEnabled_ && (previousMin_ != min_ || previousSpan_ != span_));
    add(2, "Zoom to Fit", [](TiPlotAxis* a) { a->ZoomToFit(); });
}
