#pragma once
// Tests only: the toolkit widget behind a control, to drive it with simulated input and to grab
// its pixels. The program's own layers never see a control's widget.

#include "platform/ui/WidgetSupport.h"

inline QWidget* TestWidget(const TControl* control) { return WidgetOf(control); }
