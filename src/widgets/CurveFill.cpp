#include "widgets/CurveFill.h"

#include "platform/ui/Imaging.h"

void FillBandArea(TBitmap* page, const std::vector<TPoint>& curve,
                  const std::vector<TPoint>& closing) {
    (void)page;
    (void)curve;
    (void)closing;
}
