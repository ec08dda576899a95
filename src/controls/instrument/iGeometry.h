#pragma once
// Small stateless routines of the instrument controls: points and rectangles that may swap X
// and Y (plots with swapped axes), keyboard state, focus, pages of an editor, the owner form,
// date-time values in whole units, and paper sizes.

#include <cstdint>

#include "platform/core/Types.h"
#include "platform/ui/Classes.h"

class TForm;
class TWinControl;

// A date-time: whole days and the time of day as the fraction.
using TDateTime = double;

struct TDoublePoint {
    double X = 0;
    double Y = 0;
};

TPoint XYReversePoint(bool reverse, int x, int y);
TRect MakeNormalizedRect(int x1, int y1, int x2, int y2);
TRect XYReverseRect(bool reverse, int x1, int y1, int x2, int y2);
TDoublePoint MakeDoublePoint(double x, double y);
void SwapIntegers(int& a, int& b);

bool ShiftKeyDown();
bool ControlKeyDown();
void SetComponentFocus(TWinControl* control);

// An editor's page control: anything with PageCount(), Pages(i), ActivePage() and
// SetActivePage(page).
template <class PageControl>
void SetActivePageIndex(PageControl& pages, int index) {
    if (index < 0) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    if (index < pages.PageCount()) pages.SetActivePage(pages.Pages(index));
}
template <class PageControl>
int GetActivePageIndex(const PageControl& pages) {
    for (int i = 0; i < pages.PageCount(); ++i)
        if (pages.Pages(i) == pages.ActivePage()) return i;
    return -1;
}

// The first form up the owner chain; else the outermost windowed control met; else nullptr.
TComponent* GetOwnerForm(TComponent* component);

// Whole units of a date-time. Worked in 64 bits: a result beyond the 32-bit range, or a
// negative one, gives 2147483647 (10000 for minutes) instead of a wrapped number.
int32_t DateTimeToMilliseconds(TDateTime value);
int32_t DateTimeToSeconds(TDateTime value);
int32_t DateTimeToMinutes(TDateTime value);
int32_t DateTimeToHours(TDateTime value);

double MillimetersToInches(double value);
// Letter (8.5 x 11) for any code the paper table does not hold.
void GetPaperSizeInches(int16_t paperSize, double& width, double& height);
// The current printer's paper, width and height exchanged in landscape. Raises
// "Could not initialize printer DeviceMode Structure" when the printer has no settings.
void GetPrinterPaperSize(double& width, double& height);
