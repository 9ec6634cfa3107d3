// Double-textured triangles: the Texture at the texture coordinates times the EnvironmentMap at
// the environment coordinates, byte by byte, with an integer depth test.
#pragma once
#include "raster/raster_target.h"

struct DoubleTexturedMaps {
    const uint32_t* environmentMap; // 512 x 512
    const uint32_t* texture;        // 512 x 512
    // Set (the AVX2 build's rows, drawing a slice of the view): the rows shade nothing. A pixel
    // passing the depth test takes its texture texel index in the target's frame (the picture,
    // or the slice's cells), its environment texel index in deferredIndices, row y at
    // (y - deferredTop) * width, and its depth as before; ResolveDoubleTextured shades the last
    // of them.
    uint32_t* deferredIndices = nullptr;
    int32_t deferredTop = 0;
    // Set for ResolveDoubleTextured: where the rows stored the texture texel indices instead of
    // the picture, addressed as the picture; the pixels no face passed then become 0.
    const uint32_t* deferredCells = nullptr;
};

// Per corner: the texture coordinate t, the environment coordinate e (mu low, mv high), depth z.
void DrawDoubleTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord t0, MapCoord t1,
                                MapCoord t2, MapCoord e0, MapCoord e1, MapCoord e2, int16_t z0, int16_t z1,
                                int16_t z2, const DoubleTexturedMaps& maps, const RasterTarget& target);

// All 24.8: depth, texture coordinate (u, v), environment coordinate (mu, mv).
struct DoubleTexturedSpanEnd {
    int16_t x;
    int32_t z, u, v, mu, mv;
};
void DrawDoubleTexturedSpan(int16_t y, const DoubleTexturedSpanEnd& a, const DoubleTexturedSpanEnd& b,
                            const DoubleTexturedMaps& maps, const RasterTarget& target);

// After the deferred rows of every face: each pixel of rows top .. bottom - 1, columns left ..
// right - 1, whose depth is below DepthFar (a face passed it) takes the product of the two texels
// whose indices it holds in the picture (or maps.deferredCells) and in maps.deferredIndices; the
// others keep theirs, or with maps.deferredCells set become 0.
void ResolveDoubleTextured(const DoubleTexturedMaps& maps, const RasterTarget& target, int32_t left, int32_t right,
                           int32_t top, int32_t bottom);
