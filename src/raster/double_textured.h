// Double-textured triangles: the Texture at the texture coordinates times the EnvironmentMap at
// the environment coordinates, byte by byte, with an integer depth test.
#pragma once
#include "raster/raster_target.h"

struct DoubleTexturedMaps {
    const uint32_t* environmentMap; // 512 x 512
    const uint32_t* texture;        // 512 x 512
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
