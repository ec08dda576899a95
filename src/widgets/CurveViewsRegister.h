#pragma once
// Makes the curve views known to the window-description loader. Called once at start-up (and by
// tests); later calls do nothing.

void RegisterCurveViews();
