#pragma once
// Registers the display controls of the GDI+ family (rich-text label, office image, splash
// screen) with the window-description loader; RegisterGdiplusControls calls it.
void RegisterGdiplusDisplayControls();
