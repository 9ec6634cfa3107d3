// Gouraud-textured triangles: the Texture modulated per channel by interpolated light colours,
// integer depth test.
#pragma once
#include "raster/gouraud.h"
#include "raster/raster_target.h"

// The corners' light colours and depths as for DrawGouraudTriangle, and their texture
// coordinates; `texture` is a 512 x 512 map.
void DrawGouraudTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, GouraudCorner c0,
                                 GouraudCorner c1, GouraudCorner c2, MapCoord t0, MapCoord t1, MapCoord t2,
                                 const uint32_t* texture, const RasterTarget& target);

// Every quantity in 24.8, the colours with their fraction.
struct GouraudTexturedSpanEnd {
    int16_t x;
    int32_t z, b, g, r, u, v;
};
void DrawGouraudTexturedSpan(int16_t y, const GouraudTexturedSpanEnd& a, const GouraudTexturedSpanEnd& b,
                             const uint32_t* texture, const RasterTarget& target);
