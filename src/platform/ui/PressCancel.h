#pragma once
// Inside the platform layer only: a mouse press that something else interrupts.
//
// A press in progress ends when the window it lies in stops taking input (a modal window comes
// up over it, or the window or the pressed control is disabled): the button counts as let go
// away from the control, at (-1, -1) in its coordinates, through the same routing a user's
// release takes. So the toolkit's own widget lets its pressed look go without a click, the
// control ends its drag, repeat or pressed face as on any release outside it and runs OnMouseUp,
// no Click fires, and every mouse capture taken in that window is released. A drag therefore
// ends on the value it reached before the interruption, and nothing steps on afterwards.
//
// The user's real release of that press, should it still reach a window, is dropped: that press
// is over.

class QEvent;
class QWidget;
class TControl;
class TForm;

// Called by the event routing for every mouse event that reaches an enabled control through
// widget (one of the windowed control owner's widgets): notes presses and releases. False when
// the event is the release of a press that was cancelled, which goes no further.
bool NoteMouseButton(TControl* owner, QWidget* widget, QEvent* event);

// Ends the press in progress when the pressed control is root or lies within it.
void CancelPressWithin(const TControl* root);
// Ends the press in progress unless it lies on the window except (nullptr: wherever it lies).
void CancelPressOutside(const TForm* except);
