#pragma once
// The channel and the slider step the calculator and curve-view benchmarks share.

#include <vector>

#include "widgets/Plot.h"

// A channel of `bands` PEQ bands spread over the range, peaks and shelves, boosts and cuts.
inline std::vector<PeqBand> BenchChannel(int bands) {
    std::vector<PeqBand> v;
    for (int n = 0; n < bands; ++n)
        v.push_back(
            PeqBand{30.0 * (1 << (n % 10)) + n, (n % 2 ? 3.0 : -4.5), 0.7 + 0.3 * n, n % 3, false});
    return v;
}

// One step of band 7's gain slider as the editors take it: the band's section, its marker, the
// selected band and the total curve.
inline void BandGainStep(Plot& plot, double& gain) {
    gain = gain < 12 ? gain + 0.1 : -12;
    plot.Section(7)->SetParameter(gain, 1200, 2, kSectionPeak);
    plot.PlaceBandMarker(7, static_cast<float>(gain), kMarkerCircle);
    plot.ShowSelectedBand(0, 7, static_cast<float>(gain), 2, true);
    plot.DrawSumCurve(0);
}
