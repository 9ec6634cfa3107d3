#include "raster/double_textured.h"

#include "raster/coord_pair_setup.h"
#include "raster/span_setup.h"
#include "raster/texel_product.h"
#include "raster/triangle_setup.h"

namespace {

struct RowEnd {
    int16_t x;
    int32_t z;
    __m128i q; // u, v, mu, mv
};

template <int Lane>
inline __m128i Broadcast(__m128i v)
{
    return _mm_shuffle_epi32(v, Lane * 0x55);
}

// The lane vector of one quantity from the start values and the slopes as floats (the shuffle
// takes its lane as a constant).
template <int Lane>
inline __m128i StartLanes(__m128i start, __m128 slopes)
{
    return LaneStart(Broadcast<Lane>(start), _mm_shuffle_ps(slopes, slopes, Lane * 0x55));
}

// Four texel indices ((row >> 8) * 512 + (column >> 8)) wrapped over the whole map.
inline __m128i TexelIndices(__m128i column, __m128i row)
{
    const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(MapIndexMask));
    return _mm_and_si128(_mm_add_epi32(_mm_slli_epi32(_mm_srai_epi32(row, 8), 9), _mm_srai_epi32(column, 8)), mask);
}

inline uint32_t TexelIndex(int32_t column, int32_t row)
{
    return ((uint32_t(row >> 8) << 9) + uint32_t(column >> 8)) & MapIndexBits;
}

// The four-pixel lanes: depth and the four coordinates, lane i at start + round(i * slope).
struct DoubleTexturedLanes {
    __m128i z, u, v, mu, mv;
    __m128i z4, u4, v4, mu4, mv4;
    const DoubleTexturedMaps* maps;

    // The eight texels of the group (the failing lanes' too: the indices are masked, so every
    // read is inside the maps) and their four products.
    __m128i Pixels() const
    {
        alignas(16) uint32_t t[4], e[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(t), TexelIndices(u, v));
        _mm_store_si128(reinterpret_cast<__m128i*>(e), TexelIndices(mu, mv));
        const uint32_t* const texture = maps->texture;
        const uint32_t* const environment = maps->environmentMap;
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
void DoubleTexturedRow(int16_t y, RowEnd a, RowEnd b, const DoubleTexturedMaps& maps, const RasterTarget& target)
{
    if (!OrderSpanEndsInView(y, target.width, target.height, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const int32_t dz = SpanSlope(b.z, a.z, span.width);
    const __m128i dq = _mm_cvtps_epi32(
        _mm_div_ps(_mm_cvtepi32_ps(_mm_sub_epi32(b.q, a.q)), _mm_set1_ps(float(span.width))));
    int32_t z = WrapAdd(a.z, WrapMul(dz, span.clipped));
    __m128i q = span.clipped > 0 ? _mm_add_epi32(a.q, MultiplyLanes(dq, span.clipped)) : a.q;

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
                                  &maps};
        WalkDepthGroups(frame, depth, count >> 2, lanes);
        const int32_t done = count & ~3;
        frame += done;
        depth += done;
        // Lane 0 after the groups, formed directly so the group loop keeps its registers.
        z = WrapAdd(z, WrapMul(dz, done));
        q = _mm_add_epi32(q, MultiplyLanes(dq, done));
    }
    int32_t u = LaneValue<0>(q), v = LaneValue<1>(q), mu = LaneValue<2>(q), mv = LaneValue<3>(q);
    const int32_t du = LaneValue<0>(dq), dv = LaneValue<1>(dq), dmu = LaneValue<2>(dq), dmv = LaneValue<3>(dq);
    for (int32_t i = 0; i < (count & 3); ++i) {
        if (z < depth[i]) {
            frame[i] = TexelProduct(maps.texture[TexelIndex(u, v)], maps.environmentMap[TexelIndex(mu, mv)]);
            depth[i] = z;
        }
        z = WrapAdd(z, dz);
        u = WrapAdd(u, du);
        v = WrapAdd(v, dv);
        mu = WrapAdd(mu, dmu);
        mv = WrapAdd(mv, dmv);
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
                                    [&](int16_t y, const CoordPairEdge& longEdge, const CoordPairEdge& shortEdge) {
                                        DoubleTexturedRow(y, {longEdge.Column(), longEdge.z, longEdge.q},
                                                          {shortEdge.Column(), shortEdge.z, shortEdge.q}, maps, target);
                                    });
}
