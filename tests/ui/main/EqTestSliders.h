#pragma once
// The track bar's position for the EQ editor tests, reached from a file of its own: the track
// bar's and the band table's headers cannot share one translation unit.

class TControl;

int SliderPosition(TControl* slider);
void SetSliderPosition(TControl* slider, int position);
