/*
 * Keeps the slopes together with a copy of the heights they came from, and rebuilds both when the
 * live BumpMap no longer matches that copy.
 */
#include "pipeline/bump_slopes_cache.h"

#include <cstring>

#include "raster/bump_lookup.h"
#include "shading/texture.h"

namespace {

struct BumpSlopesCache {
    alignas(16) uint8_t heights[MapTexels]; // the heights the slopes were formed from
    alignas(16) uint32_t slopes[MapTexels];
    bool formed = false;
};
BumpSlopesCache Cache;

} // namespace

const uint32_t* CurrentBumpSlopes()
{
    // Static heights start zeroed, so without the flag an all-zero first BumpMap would match and
    // its slopes would never be built.
    if (!Cache.formed || std::memcmp(Cache.heights, Textures.BumpMap, MapTexels) != 0) {
        std::memcpy(Cache.heights, Textures.BumpMap, MapTexels);
        BuildBumpSlopes(Cache.heights, Cache.slopes);
        Cache.formed = true;
    }
    return Cache.slopes;
}
