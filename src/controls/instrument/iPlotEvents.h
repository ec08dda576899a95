#pragma once
// The plot's published object events. Each carries the object's index among the objects of its
// kind; the kinds are looked up in a fixed order (channel, X axis, Y axis, data cursor, data
// view, legend, limit, annotation) and each family has one event per kind, reached through the
// tables below so the dispatch is written once.

#include <array>
#include <functional>
#include <string>

#include "platform/core/Types.h"
#include "platform/ui/Controls.h"

enum TiPlotEventKind {
    ipekChannel,
    ipekXAxis,
    ipekYAxis,
    ipekDataCursor,
    ipekDataView,
    ipekLegend,
    ipekLimit,
    ipekAnnotation,
    ipekTable,  // only for the mouse-cursor family
    ipekNone
};
constexpr int kPlotEventKinds = 8;  // the kinds every family has

using TiPlotObjectEvent = std::function<void(TObject* Sender, int Index)>;
using TiPlotObjectMouseEvent = std::function<void(TObject* Sender, int Index, TMouseButton Button,
                                                  TShiftState Shift, int X, int Y)>;
using TiPlotObjectMouseMoveEvent =
    std::function<void(TObject* Sender, int Index, TShiftState Shift, int X, int Y)>;
using TiPlotObjectMouseWheelEvent = std::function<void(TObject* Sender, int Index, int WheelDelta,
                                                       TShiftState Shift, int X, int Y)>;
using TiPlotObjectGetMouseCursorEvent =
    std::function<void(TObject* Sender, int Index, TCursor& MouseCursor)>;
using TiPlotPopupMenuEvent =
    std::function<void(TObject* Sender, int Index, bool& Cancel, int ScreenX, int ScreenY)>;
using TiPlotObjectCustomizeTextEvent =
    std::function<void(TObject* Sender, int Index, std::string& AText)>;

struct TiPlotObjectEvents {
    TiPlotObjectMouseEvent OnMouseDownChannel, OnMouseDownXAxis, OnMouseDownYAxis,
        OnMouseDownDataCursor, OnMouseDownDataView, OnMouseDownLegend, OnMouseDownLimit,
        OnMouseDownAnnotation;
    TiPlotObjectMouseMoveEvent OnMouseMoveChannel, OnMouseMoveXAxis, OnMouseMoveYAxis,
        OnMouseMoveDataCursor, OnMouseMoveDataView, OnMouseMoveLegend, OnMouseMoveLimit,
        OnMouseMoveAnnotation;
    TiPlotObjectMouseEvent OnMouseUpChannel, OnMouseUpXAxis, OnMouseUpYAxis, OnMouseUpDataCursor,
        OnMouseUpDataView, OnMouseUpLegend, OnMouseUpLimit, OnMouseUpAnnotation;
    TiPlotObjectEvent OnClickChannel, OnClickXAxis, OnClickYAxis, OnClickDataCursor,
        OnClickDataView, OnClickLegend, OnClickLimit, OnClickAnnotation;
    TiPlotObjectEvent OnDblClickChannel, OnDblClickXAxis, OnDblClickYAxis, OnDblClickDataCursor,
        OnDblClickDataView, OnDblClickLegend, OnDblClickLimit, OnDblClickAnnotation;
    TiPlotObjectMouseWheelEvent OnMouseWheelChannel, OnMouseWheelXAxis, OnMouseWheelYAxis,
        OnMouseWheelDataCursor, OnMouseWheelDataView, OnMouseWheelLegend, OnMouseWheelLimit,
        OnMouseWheelAnnotation;
    // The table's cursor event exists for descriptions but is never fired.
    TiPlotObjectGetMouseCursorEvent OnGetMouseCursorChannel, OnGetMouseCursorXAxis,
        OnGetMouseCursorYAxis, OnGetMouseCursorDataCursor, OnGetMouseCursorDataView,
        OnGetMouseCursorLegend, OnGetMouseCursorLimit, OnGetMouseCursorAnnotation,
        OnGetMouseCursorTable;
    // Limits have no focus events.
    TiPlotObjectEvent OnGotFocusChannel, OnGotFocusXAxis, OnGotFocusYAxis, OnGotFocusDataCursor,
        OnGotFocusDataView, OnGotFocusLegend, OnGotFocusAnnotation;
    TiPlotObjectEvent OnLostFocusChannel, OnLostFocusXAxis, OnLostFocusYAxis, OnLostFocusDataCursor,
        OnLostFocusDataView, OnLostFocusLegend, OnLostFocusAnnotation;
    TiPlotPopupMenuEvent OnPopupMenuChannel, OnPopupMenuXAxis, OnPopupMenuYAxis,
        OnPopupMenuDataCursor, OnPopupMenuDataView, OnPopupMenuLegend, OnPopupMenuLimit,
        OnPopupMenuAnnotation;
    TiPlotObjectCustomizeTextEvent OnDataCursorCustomizeHint, OnXAxisCustomizeHint,
        OnYAxisCustomizeHint, OnToolBarCustomizeHint;

    // The event of a family for a kind; nullptr where the family has no event of that kind.
    template <class E>
    using Table = std::array<E TiPlotObjectEvents::*, kPlotEventKinds>;
    static const Table<TiPlotObjectMouseEvent>& MouseDownEvents();
    static const Table<TiPlotObjectMouseMoveEvent>& MouseMoveEvents();
    static const Table<TiPlotObjectMouseEvent>& MouseUpEvents();
    static const Table<TiPlotObjectEvent>& ClickEvents();
    static const Table<TiPlotObjectEvent>& DblClickEvents();
    static const Table<TiPlotObjectMouseWheelEvent>& MouseWheelEvents();
    static const Table<TiPlotObjectGetMouseCursorEvent>& GetMouseCursorEvents();
    static const Table<TiPlotObjectEvent>& GotFocusEvents();
    static const Table<TiPlotObjectEvent>& LostFocusEvents();
    static const Table<TiPlotPopupMenuEvent>& PopupMenuEvents();
};
