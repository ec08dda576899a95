#pragma once
// Makes the curve widgets, band tables and level meters known to the window-description loader.
// Called once at start-up (and by tests); later calls do nothing.

void RegisterWidgets();
