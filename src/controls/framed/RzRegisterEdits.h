#pragma once
// Makes the framed edit, combo box, spin edit and label known to the window-description loader.
// Called by RegisterFramedControls; later calls do nothing.

void RegisterFramedEditControls();
