// One-pixel lines with a depth test: colours interpolated (Gouraud line) or texels of a 512 x 512
// map at an interpolated coordinate pair (textured line). A line with an end outside the view is
// not drawn at all; the first end after ordering is drawn, the second never.
#pragma once
#include "raster/raster_target.h"

struct GouraudLineEnd {
    int16_t x, y, z;
    uint16_t r, g, b; // 0..255
};
void DrawGouraudLine(const GouraudLineEnd& a, const GouraudLineEnd& b, const RasterTarget& target);

// u is the map column, v the map row.
struct TexturedLineEnd {
    int16_t x, y, z;
    uint16_t u, v;
};
void DrawTexturedLine(const TexturedLineEnd& a, const TexturedLineEnd& b, const uint32_t* map,
                      const RasterTarget& target);
