// Affine textured triangles: texels of a 512 x 512 map at linearly interpolated coordinates,
// integer depth test. The environment-mapped and the texture-mapped models both draw with it.
#pragma once
#include "raster/raster_target.h"

// Per corner a coordinate pair (u, the map column, v, the row) and a depth. A triangle with any
// u or v outside 0..511 is not drawn.
void DrawTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord c0, MapCoord c1, MapCoord c2,
                          int16_t z0, int16_t z1, int16_t z2, const uint32_t* map, const RasterTarget& target);

// u, v and z in 24.8.
struct TexturedSpanEnd {
    int16_t x;
    int32_t u, v, z;
};
void DrawTexturedSpan(int16_t y, const TexturedSpanEnd& a, const TexturedSpanEnd& b, const uint32_t* map,
                      const RasterTarget& target);
