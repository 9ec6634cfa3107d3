// One-colour triangles with an integer or a float32 depth test.
#pragma once
#include "raster/raster_target.h"

// Fills triangles and single rows with one opaque colour; the integer and float32 depth tests
// reuse the same 32-bit depth elements, so their contents must not be mixed.
void DrawFlatTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, int16_t z0, int16_t z1, int16_t z2,
                      uint32_t colour, const RasterTarget& target);
// Depths here are already 24.8, unlike the triangle's integer corners.
void DrawFlatSpan(int16_t y, int16_t xa, int16_t xb, int32_t za, int32_t zb, uint32_t colour,
                  const RasterTarget& target);

void DrawFlatTriangleFloat(PackedPoint p0, PackedPoint p1, PackedPoint p2, float z0, float z1, float z2,
                           uint32_t colour, const RasterTarget& target);
// In a six-pixel row, an equal depth loses in the first four pixels and wins in the last two.
void DrawFlatSpanFloat(int16_t y, int16_t xa, int16_t xb, float za, float zb, uint32_t colour,
                       const RasterTarget& target);
