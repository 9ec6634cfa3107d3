/*
 * Fills the two per-cell tables; the slopes must be built before they are paired with texels.
 */
#include "raster/bump_lookup.h"

void BuildBumpSlopes(const uint8_t* bumpMap, uint32_t* slopes)
{
    for (uint32_t cell = 0; cell <= MapIndexBits; ++cell)
        slopes[cell] = BumpSlopeOf(bumpMap, cell);
}

void BuildSlopeTexels(const uint32_t* slopes, const uint32_t* texture, uint64_t* slopeTexels)
{
    // Slope words are unsigned, so a negative dv never sign-extends into the texel half.
    for (uint32_t cell = 0; cell <= MapIndexBits; ++cell)
        slopeTexels[cell] = slopes[cell] | uint64_t(texture[cell]) << 32;
}
