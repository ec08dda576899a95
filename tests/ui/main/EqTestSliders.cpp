/*
 * Reads and sets a TAdvTrackBar's position through a TControl pointer; any other control makes the
 * cast throw std::bad_cast.
 */
#include "EqTestSliders.h"

#include "controls/gdiplus/AdvTrackBar.h"

int SliderPosition(TControl* slider) { return dynamic_cast<TAdvTrackBar&>(*slider).Position(); }

void SetSliderPosition(TControl* slider, int position) {
    dynamic_cast<TAdvTrackBar&>(*slider).SetPosition(position);
}
