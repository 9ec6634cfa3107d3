// Gouraud-shaded triangles: blue, green, red and depth interpolated, integer depth test.
#pragma once
#include "raster/raster_target.h"

struct GouraudCorner {
    uint16_t b, g, r; // 0..255
    int16_t z;
};

void DrawGouraudTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, GouraudCorner c0, GouraudCorner c1,
                         GouraudCorner c2, const RasterTarget& target);
// End colours are integers 0..255, depths 24.8.
struct GouraudSpanEnd {
    int16_t x;
    int32_t z;
    int32_t b, g, r;
};
void DrawGouraudSpan(int16_t y, const GouraudSpanEnd& a, const GouraudSpanEnd& b, const RasterTarget& target);
