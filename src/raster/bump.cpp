#include "raster/bump.h"

#include "raster/bump_lookup.h"
#include "raster/coord_pair_setup.h"
#include "raster/span_setup.h"
#include "raster/triangle_setup.h"

namespace {

// ---------------------------------------------------------------------------------------------
// One row, pixel by pixel, from its ends (either order) with the coordinates u, v, mu, mv as
// one vector. Per-pixel slopes over the whole width: the depth truncated, each coordinate by
// an exact single-precision division rounded to nearest, ties to even. A left clip advances
// every quantity by its slope times the clipped columns. A pixel that passes the strict depth
// test takes the bumped environment texel, or black (alpha 0) where the bump pushes the lookup
// off the map, and its depth either way; every pixel steps on.
// ---------------------------------------------------------------------------------------------
[[gnu::always_inline]] inline void BumpRow(int16_t y, CoordPairRowEnd a, CoordPairRowEnd b, const BumpMaps& maps, const RasterTarget& target)
{
    if (!OrderSpanEndsInView(y, target.width, target.height, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const CoordPairSpanStart start(a, b, span);
    const int32_t offset = int32_t(y) * target.width + span.left;
    uint32_t* const frame = target.frame + offset;
    int32_t* const depth = target.depth + offset;
    CoordPairPixel p(start.z, start.q, start.dz, start.dq);
    for (int32_t i = 0; i < span.count; ++i, p.Step()) {
        if (p.z < depth[i]) {
            uint32_t index;
            frame[i] = BumpedEnvironmentIndex(p.u, p.v, p.mu, p.mv, maps.bumpMap, index) ? maps.environmentMap[index] : 0;
            depth[i] = p.z;
        }
    }
}

} // namespace

void DrawBumpSpan(int16_t y, const BumpSpanEnd& a, const BumpSpanEnd& b, const BumpMaps& maps,
                  const RasterTarget& target)
{
    BumpRow(y, {a.x, a.z, _mm_setr_epi32(a.u, a.v, a.mu, a.mv)}, {b.x, b.z, _mm_setr_epi32(b.u, b.v, b.mu, b.mv)},
            maps, target);
}

// The coordinate-pair set-up; each row hands both edges' full 24.8 values to the span.
void DrawBumpTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord t0, MapCoord t1, MapCoord t2,
                      MapCoord e0, MapCoord e1, MapCoord e2, int16_t z0, int16_t z1, int16_t z2, const BumpMaps& maps,
                      const RasterTarget& target)
{
    WalkTriangleWith<CoordPairEdge>(CoordPairCorner(p0, z0, t0, e0), CoordPairCorner(p1, z1, t1, e1),
                                    CoordPairCorner(p2, z2, t2, e2),
                                    [&](int16_t y, const CoordPairEdge& longEdge, const CoordPairEdge& shortEdge) {
                                        BumpRow(y, {longEdge.Column(), longEdge.z, longEdge.q},
                                                {shortEdge.Column(), shortEdge.z, shortEdge.q}, maps, target);
                                    });
}
