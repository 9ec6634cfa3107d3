// Bump-mapped triangles: the environment map at interpolated environment coordinates, pushed
// aside by the slope of the bump map laid on the object with its texture coordinates.
#pragma once
#include "raster/raster_target.h"

// The maps a bump triangle reads: the environment map and the slopes of the bump map, which
// BuildBumpSlopes (raster/bump_lookup.h) forms from its heights.
struct BumpMaps {
    const uint32_t* environmentMap; // 512 x 512
    const uint32_t* bumpSlopes;     // 512 x 512
    // Set: the rows defer their shading as the bump-and-texture rows do (BumpTexturedMaps), for
    // ResolveBumpTextured with no texture.
    uint32_t* deferredStarts = nullptr;
    int32_t deferredTop = 0;
};

// Per corner: the bump coordinate t (the vertex's texture coordinate, into the bump map), the
// environment coordinate e (mu low, mv high) and the depth z.
void DrawBumpTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord t0, MapCoord t1, MapCoord t2,
                      MapCoord e0, MapCoord e1, MapCoord e2, int16_t z0, int16_t z1, int16_t z2, const BumpMaps& maps,
                      const RasterTarget& target);

// All 24.8: depth, bump coordinate (u, v), environment coordinate (mu, mv).
struct BumpSpanEnd {
    int16_t x;
    int32_t z, u, v, mu, mv;
};
void DrawBumpSpan(int16_t y, const BumpSpanEnd& a, const BumpSpanEnd& b, const BumpMaps& maps,
                  const RasterTarget& target);
