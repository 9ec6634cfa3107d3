// Bump-and-texture triangles: the bumped environment lookup multiplied by the texture, byte by
// byte, with an integer depth test. Every edge slope, x and depth included, is scaled by 255.
#pragma once
#include "raster/raster_target.h"

// Per corner: the bump coordinate t (into the bump map), the environment coordinate e (mu low,
// mv high), the depth z and the texture coordinate tt. All maps are 512 x 512; the bump map is
// read as its slopes, which BuildBumpSlopes (raster/bump_lookup.h) forms from its heights.
struct BumpTexturedMaps {
    const uint32_t* texture;
    const uint32_t* environmentMap;
    const uint32_t* bumpSlopes;
    // Set (and then only by kernels whose resolveBumpTextured is set, for triangles whose texture
    // pair is their bump pair at every corner, as the frame draws them): the rows shade nothing.
    // A pixel passing the depth test takes its bump cell in the target's frame (the picture, or
    // the slice's cells), its environment start (column | row << 16, each mv >> 8 and mu >> 8
    // unsigned, at most 32767) in deferredStarts, row y at (y - deferredTop) * width, and its
    // depth as before; ResolveBumpTextured shades the last of them.
    uint32_t* deferredStarts = nullptr;
    int32_t deferredTop = 0;
    // Set for ResolveBumpTextured: where the rows stored their cells instead of the picture,
    // addressed as the picture.
    const uint32_t* deferredCells = nullptr;
    // Optional, with a texture: bumpSlopes beside the texture's texels (BuildSlopeTexels), which
    // the groups of eight of the shared-pair rows and of ResolveBumpTextured read instead of the
    // two maps.
    const uint64_t* slopeTexels = nullptr;
};

// ---------------------------------------------------------------------------------------------
// After the deferred rows of every face: each pixel of rows top .. bottom - 1, columns left ..
// right - 1 whose depth lies below DepthFar (one face passed there) takes the colour its last
// passing face would have written: the bumped environment texel times the texture texel of its
// cell, or black off the environment map. The others keep what the picture held, or with
// deferredCells set (the cells read from there) become 0. A null texture shades the bump model's
// pixels: the bumped environment texel alone.
// ---------------------------------------------------------------------------------------------
void ResolveBumpTextured(const BumpTexturedMaps& maps, const RasterTarget& target, int32_t left, int32_t right,
                         int32_t top, int32_t bottom);
// Whether this build's rows defer (take deferredStarts, deferredIndices): the AVX2 build's.
bool BumpTexturedRowsDefer();
void DrawBumpTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord t0, MapCoord t1,
                              MapCoord t2, MapCoord e0, MapCoord e1, MapCoord e2, int16_t z0, int16_t z1,
                              int16_t z2, MapCoord tt0, MapCoord tt1, MapCoord tt2, const BumpTexturedMaps& maps,
                              const RasterTarget& target);

// All 24.8: depth, bump coordinate (u, v), environment coordinate (mu, mv), texture coordinate
// (tu, tv).
struct BumpTexturedSpanEnd {
    int16_t x;
    int32_t z, u, v, mu, mv, tu, tv;
};
void DrawBumpTexturedSpan(int16_t y, const BumpTexturedSpanEnd& a, const BumpTexturedSpanEnd& b,
                          const BumpTexturedMaps& maps, const RasterTarget& target);
