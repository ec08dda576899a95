#pragma once
// The section response has one code path per vector width (two points at a time, four, eight),
// chosen at run time by what the processor offers. This lets a test run each path by name on
// the same grid, so that a path the suite's machine does not pick still gets checked against
// the others. Not for the program itself: FilterSection picks the widest path available.

#include <span>
#include <vector>

class FilterSection;

namespace plot_detail {

enum class SectionPath {
    Basic,   // two points at a time (SSE2), the reference the others must match
    Wide,    // four at a time (AVX2)
    Widest,  // eight at a time (AVX-512)
};

// Whether this build and this processor can run `path`.
bool SectionPathAvailable(SectionPath path);

// The section's response in dB at each frequency of `hz` (Hz), computed by `path` alone from
// the section's stored parameters; all zeros when they make no filter or the path is not
// available.
std::vector<double> SectionResponseByPath(SectionPath path, const FilterSection& section,
                                          std::span<const double> hz);

}  // namespace plot_detail
