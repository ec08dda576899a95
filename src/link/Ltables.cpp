/*
 * Range-checked lookups into the constant tables: a slope index gives its filter-row code, a band
 * index its marker colour.
 */
#include "link/Ltables.h"

#include <cstddef>

int SlopeFilterRow(int slopeIndex) {
    if (slopeIndex < 0 || slopeIndex >= kSlopeCount) return kFilterRowNone;
    return SlopeTable[static_cast<size_t>(slopeIndex)];
}

int32_t BandColor(int index) {
    if (index < 0) return BandColorTable[0];
    return BandColorTable[static_cast<size_t>(index) % BandColorTable.size()];
}
