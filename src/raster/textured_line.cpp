#include "raster/depth_lines.h"

#include "raster/line_walk.h"
#include "raster/texel_index.h"

// ---------------------------------------------------------------------------------------------
// Depth and the coordinate pair step in 24.8 from P's values. A pixel that passes the strict
// depth test gets the texel at ((V >> 8) * 512 + (U >> 8)) whole, alpha byte included. The
// index wraps modulo the map size, so a coordinate of 512 or more, or a negative one, still
// reads inside the map (u = 512 takes column 0 of the next row, v = 512 row 0).
// ---------------------------------------------------------------------------------------------
void DrawTexturedLine(const TexturedLineEnd& a, const TexturedLineEnd& b, const uint32_t* map,
                      const RasterTarget& target)
{
    LinePlan<TexturedLineEnd> line;
    if (!PlanLine(a, b, target.width, target.height, line))
        return;
    const TexturedLineEnd& p = line.p;
    const TexturedLineEnd& q = line.q;
    const int32_t dz = LineSlope(q.z, p.z, line.n), du = LineSlope(q.u, p.u, line.n),
                  dv = LineSlope(q.v, p.v, line.n);
    int32_t z = p.z * 256, u = int16_t(p.u) * 256, v = int16_t(p.v) * 256;
    uint32_t* const frame = target.frame;
    int32_t* const depth = target.depth;
    WalkLine(line, target, [&](int32_t at, bool inBand) {
        if (inBand && z < depth[at]) {
            frame[at] = map[TexelIndex(u, v)];
            depth[at] = z;
        }
        z = WrapAdd(z, dz);
        u = WrapAdd(u, du);
        v = WrapAdd(v, dv);
    });
}
