#pragma once
// The parts of the standard edit and combo box that framed controls above the platform steer
// directly: text alignment and margins of an edit, the selection inside a combo box's edit field,
// its open list, the list's width and scroll position. Kept apart from the standard controls so
// those stay small for the windows that only type or pick.

#include <functional>
#include <string>

#include "platform/ui/Graphics.h"

class TComboBox;
class TEdit;

// 0 left, 1 right, 2 centre (the order of TAlignment).
void EditSetAlignment(TEdit& edit, int alignment);
// Space kept free of text at the left and right inner edges.
void EditSetTextMargins(TEdit& edit, int left, int right);
// Without a frame the edit is its text alone (an edit set into a drawn panel).
void EditSetFrame(TEdit& edit, bool frame);
// A grey hint shown while the edit is empty, focused or not ("" for none).
void EditSetPlaceholder(TEdit& edit, const std::string& text, TColor color);

// Selection in the edit field, in bytes of the UTF-8 text (list styles answer 0 and ignore
// writes).
int ComboSelStart(const TComboBox& combo);
int ComboSelLength(const TComboBox& combo);
void ComboSetSelection(TComboBox& combo, int start, int length);
int ComboMaxLength(const TComboBox& combo);

// A read-only combo box keeps its text and ignores presses on it (its list does not open).
void ComboSetReadOnly(TComboBox& combo, bool readOnly);

bool ComboDroppedDown(const TComboBox& combo);
void ComboSetDroppedDown(TComboBox& combo, bool down);
// Width of the open list in pixels (never below the control's width).
int ComboDroppedWidth(const TComboBox& combo);
void ComboSetDroppedWidth(TComboBox& combo, int width);
int ComboTopIndex(const TComboBox& combo);
void ComboSetTopIndex(TComboBox& combo, int index);
// Told with true when the list opens (before it shows) and with false when it closes.
void ComboWatchDropDown(TComboBox& combo, std::function<void(bool opened)> handler);
