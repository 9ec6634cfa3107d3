/*
 * Tabulates a bump map's slopes cell by cell.
 */
#include "raster/bump_lookup.h"

void BuildBumpSlopes(const uint8_t* bumpMap, uint32_t* slopes)
{
    // Inclusive bound: MapIndexBits is itself the last cell.
    for (uint32_t cell = 0; cell <= MapIndexBits; ++cell)
        slopes[cell] = BumpSlopeOf(bumpMap, cell);
}
