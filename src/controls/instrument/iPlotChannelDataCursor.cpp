// What the channels tell a data cursor: the values read at its pointers and the texts of its
// hint box.

#include <cmath>
#include <limits>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotDataCursor.h"
#include "controls/instrument/iPlotDataView.h"

// Stores x, y and the status first, so they are kept even when no text can be made. It then fills
// only the X text, the Y text or both, according to the style, and returns the hint text. For
// ipcsValueXY both texts are joined with ", ".
std::string TiPlotChannelCustom::SetDataCursorTexts(int style, TiPlotDataPointStatus status,
                                                    double x, double y) {
    cursorXText_.clear();
    cursorYText_.clear();
    cursorXValue_ = x;
    cursorYValue_ = y;
    cursorStatus_ = status;
    // Without an X axis the whole hint is this message and the Y text stays empty, whatever the
    // style.
    if (!XAxis()) return cursorXText_ = TranslateString("No X-Axis");
    // Only the value styles show Null or Empty in place of a number. Delta Y formats its
    // difference whatever the status.
    auto yText = [&] {
        if (!YAxis()) return TranslateString("No Y-Axis");
        if (status == ipdpsNull) return TranslateString("Null");
        if (status == ipdpsEmpty) return TranslateString("Empty");
        return GetYValueText(y);
    };
    switch (style) {
        case ipcsValueXY:
            cursorXText_ = GetXValueText(x);
            cursorYText_ = yText();
            return cursorXText_ + ", " + cursorYText_;
        case ipcsValueX:
        case ipcsDeltaX:
            return cursorXText_ = GetXValueText(x);
        case ipcsValueY:
            return cursorYText_ = yText();
        case ipcsDeltaY:
            return cursorYText_ = YAxis() ? GetYValueText(y) : TranslateString("No Y-Axis");
        // The default branch also catches any style this switch does not list.
        case ipcsInverseDeltaX:
        default:
            return cursorXText_ = InverseDeltaXText(x);
    }
}

std::string TiPlotChannelCustom::InverseDeltaXText(double x) {
    // Any value at or above 1e301 reads "Infinite". This includes the infinity that a zero span
    // between the pointers gives.
    return x < 1e301 ? GetXValueText(x) : TranslateString("Infinite");
}

// ---- strip chart ----

void TiPlotChannel::UpdateDataCursor(TiPlotDataCursor* cursor) {
    // Reads the cursor's pointer positions as axis values, derives the style's value from them,
    // stores it in the cursor and sets the cursor's hint text.
    TiPlotAxis* xa = XAxis();
    TiPlotAxis* ya = YAxis();
    TiPlotDataView* view = cursor ? cursor->DataView() : nullptr;
    if (!xa || !ya || !view) return;
    // A pointer's pixel along an axis: with the axes swapped the X axis runs up the view.
    const bool swapped = XYAxesReversed();
    // alongX is true for the X axis when unswapped and for the Y axis when swapped. For example,
    // the X axis with swapped axes converts the pointer through the view's Y pixels.
    auto valueOn = [&](TiPlotAxis* axis, bool xKind, double percent) {
        const bool alongX = xKind != swapped;
        return axis->PixelsToPosition(alongX ? view->PositionPercentToPixelsX(percent)
                                             : view->PositionPercentToPixelsY(percent));
    };
    // The X axis' cursor scaler multiplies both delta styles' differences.
    const double s = xa->CursorScaler();
    const double p1 = cursor->Pointer1Position(), p2 = cursor->Pointer2Position();
    double x = 0, y = 0;
    TiPlotDataPointStatus status = ipdpsValid;
    switch (cursor->Style()) {
        case ipcsValueXY:
        case ipcsValueX:
        case ipcsValueY:
            x = valueOn(xa, true, p1);
            // Only the value styles look up a point. The lookup fills y and sets the status; every
            // other style keeps ipdpsValid.
            status = LookupCursorY(x, y);
            break;
        case ipcsDeltaX:
            x = s * std::fabs(valueOn(xa, true, p1) - valueOn(xa, true, p2));
            break;
        case ipcsDeltaY:
            y = std::fabs(valueOn(ya, false, p1) - valueOn(ya, false, p2)) * s;
            break;
        case ipcsInverseDeltaX: {
            const double d = std::fabs(valueOn(xa, true, p1) - valueOn(xa, true, p2));
            // Example: pointers 0.5 apart with s = 2 give 1 / (0.5 * 2) = 1. Pointers at the same
            // place, or a zero scaler, give infinity.
            x = (d == 0 || s == 0) ? std::numeric_limits<double>::infinity() : 1 / (d * s);
            break;
        }
    }
    // The cursor takes y before x.
    cursor->SetValues(status, y, x);
    cursor->SetCursorDisplayText(SetDataCursorTexts(cursor->Style(), status, x, y));
}

// Formats through the X axis' cursor text, not GetXValueText, with the same "Infinite" cut-off.
std::string TiPlotChannel::InverseDeltaXText(double x) {
    return x < 1e301 ? XAxis()->GetCursorValueText(x) : TranslateString("Infinite");
}
