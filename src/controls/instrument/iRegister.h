#pragma once
// Makes the instrument controls known to the window-description loader.

// Registers the classes descriptions may name; later calls do nothing.
void RegisterInstrumentControls();
