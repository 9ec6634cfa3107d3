#include "raster/double_textured.h"

#include "raster/coord_pair_setup.h"
#include "raster/span_setup.h"
#include "raster/texel_index.h"
#include "raster/texel_product.h"
#include "raster/triangle_setup.h"

namespace {

// The four-pixel lanes: depth and the four coordinates, lane i at start + round(i * slope).
struct DoubleTexturedLanes {
    __m128i z, u, v, mu, mv;
    __m128i z4, u4, v4, mu4, mv4;
    // The maps by value: the stores of a group may alias any memory, so maps read through a
    // pointer would be read again for every group.
    DoubleTexturedMaps maps;

    // The eight texels of the group (the failing lanes' too: the indices are masked, so every
    // read is inside the maps) and their four products.
    __m128i Pixels() const
    {
        alignas(16) uint32_t t[4], e[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(t), TexelIndices(u, v));
        _mm_store_si128(reinterpret_cast<__m128i*>(e), TexelIndices(mu, mv));
        const uint32_t* const texture = maps.texture;
        const uint32_t* const environment = maps.environmentMap;
        const __m128i texels = _mm_setr_epi32(int32_t(texture[t[0]]), int32_t(texture[t[1]]), int32_t(texture[t[2]]),
                                              int32_t(texture[t[3]]));
        const __m128i environmentTexels =
            _mm_setr_epi32(int32_t(environment[e[0]]), int32_t(environment[e[1]]), int32_t(environment[e[2]]),
                           int32_t(environment[e[3]]));
        return TexelProducts(texels, environmentTexels);
    }

    void Advance()
    {
        z = _mm_add_epi32(z, z4);
        u = _mm_add_epi32(u, u4);
        v = _mm_add_epi32(v, v4);
        mu = _mm_add_epi32(mu, mu4);
        mv = _mm_add_epi32(mv, mv4);
    }
};

// -------------------------------------------------------------------------------------------
// One row: ends ordered, depth slope truncated and coordinate slopes rounded from a
// single-precision division by the width, every quantity advanced exactly on a left clip, left
// end in and right end out, strict depth test. count / 4 groups of four pixels (no texel read
// when no lane passes, masked stores otherwise), then count % 4 single pixels from lane 0.
// Both texel indices wrap over the whole map: no range test, no black.
// -------------------------------------------------------------------------------------------
[[gnu::always_inline]] inline void DoubleTexturedRow(int16_t y, CoordPairRowEnd a, CoordPairRowEnd b, const DoubleTexturedMaps& maps,
                       const RasterTarget& target)
{
    if (!OrderSpanEndsInView(y, target, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const CoordPairSpanStart start(a, b, span);
    const int32_t dz = start.dz;
    const __m128i dq = start.dq;
    int32_t z = start.z;
    __m128i q = start.q;

    const int32_t count = span.count;
    const int32_t offset = int32_t(y) * target.width + span.left;
    uint32_t* frame = target.frame + offset;
    int32_t* depth = target.depth + offset;
    if (count >= 4) {
        const __m128 dqF = _mm_cvtepi32_ps(dq);
        const __m128i dq4 = _mm_slli_epi32(dq, 2);
        DoubleTexturedLanes lanes{LaneStart(z, dz),
                                  StartLanes<0>(q, dqF),
                                  StartLanes<1>(q, dqF),
                                  StartLanes<2>(q, dqF),
                                  StartLanes<3>(q, dqF),
                                  _mm_set1_epi32(WrapMul(dz, 4)),
                                  Broadcast<0>(dq4),
                                  Broadcast<1>(dq4),
                                  Broadcast<2>(dq4),
                                  Broadcast<3>(dq4),
                                  maps};
        WalkDepthGroups(frame, depth, count >> 2, lanes);
        const int32_t done = count & ~3;
        frame += done;
        depth += done;
        // Lane 0 after the groups, formed directly so the group loop keeps its registers.
        z = WrapAdd(z, WrapMul(dz, done));
        q = _mm_add_epi32(q, MultiplyLanes(dq, done));
    }
    CoordPairPixel p(z, q, dz, dq);
    for (int32_t i = 0; i < (count & 3); ++i, p.Step()) {
        if (p.z < depth[i]) {
            frame[i] = TexelProduct(maps.texture[TexelIndex(p.u, p.v)], maps.environmentMap[TexelIndex(p.mu, p.mv)]);
            depth[i] = p.z;
        }
    }
}

} // namespace

void DrawDoubleTexturedSpan(int16_t y, const DoubleTexturedSpanEnd& a, const DoubleTexturedSpanEnd& b,
                            const DoubleTexturedMaps& maps, const RasterTarget& target)
{
    DoubleTexturedRow(y, {a.x, a.z, _mm_setr_epi32(a.u, a.v, a.mu, a.mv)},
                      {b.x, b.z, _mm_setr_epi32(b.u, b.v, b.mu, b.mv)}, maps, target);
}

void DrawDoubleTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord t0, MapCoord t1,
                                MapCoord t2, MapCoord e0, MapCoord e1, MapCoord e2, int16_t z0, int16_t z1,
                                int16_t z2, const DoubleTexturedMaps& maps, const RasterTarget& target)
{
    WalkTriangleWith<CoordPairEdge>(CoordPairCorner(p0, z0, t0, e0), CoordPairCorner(p1, z1, t1, e1),
                                    CoordPairCorner(p2, z2, t2, e2),
                                    RowsOf(target), [&](int16_t y, const CoordPairEdge& longEdge, const CoordPairEdge& shortEdge) {
                                        DoubleTexturedRow(y, {longEdge.Column(), longEdge.z, longEdge.q},
                                                          {shortEdge.Column(), shortEdge.z, shortEdge.q}, maps, target);
                                    });
}
