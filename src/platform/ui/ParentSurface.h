#pragma once
// The parent's surface under a control, for controls that show their parent through themselves
// while composing their face off-screen.

class TControl;
class TCanvas;

// Paints what the control's parent shows under the control (its background and the graphic
// controls on it, not its windowed children) onto canvas, whose origin is the control's top
// left. Nothing when the control has no parent.
void PaintParentSurface(TControl* control, TCanvas* canvas);
