#include "pipeline/bump_slopes_cache.h"

#include <cstdio>
#include <cstdlib>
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

// Each cell's slopes beside the texture's texel there, for the bump-and-texture groups: one read
// gives both. CurrentBumpSlopes marks them unformed when it forms new slopes.
struct SlopeTexelsCache {
    alignas(64) uint64_t pairs[MapTexels];
    bool formed = false;
    uint32_t ofRevision = 0; // the texture's revision they were formed with
};
SlopeTexelsCache Pairs;

} // namespace

const uint32_t* CurrentBumpSlopes()
{
    if (!Cache.formed || std::memcmp(Cache.heights, Textures.BumpMap, MapTexels) != 0) {
        std::memcpy(Cache.heights, Textures.BumpMap, MapTexels);
        BuildBumpSlopes(Cache.heights, Cache.slopes);
        Cache.formed = true;
        Pairs.formed = false;
    }
    return Cache.slopes;
}

const uint64_t* CurrentSlopeTexels()
{
    if (!Pairs.formed || Pairs.ofRevision != Textures.TextureRevision) {
        BuildSlopeTexels(Cache.slopes, Textures.Texture, Pairs.pairs);
        Pairs.formed = true;
        Pairs.ofRevision = Textures.TextureRevision;
    }
#ifdef __SANITIZE_ADDRESS__
    // The checked builds, which run every test, catch a writer of the texture that left the
    // revision as it was.
    for (uint32_t cell = 0; cell < uint32_t(MapTexels); ++cell) {
        if (uint32_t(Pairs.pairs[cell] >> 32) != Textures.Texture[cell]) {
            std::fprintf(stderr, "the texture changed at cell %u without a new TextureRevision\n", cell);
            std::abort();
        }
    }
#endif
    return Pairs.pairs;
}
