#include "raster/bump.h"

#include "raster/bump_lookup.h"
#include "raster/coord_pair_setup.h"
#include "raster/span_setup.h"
#include "raster/triangle_setup.h"
#ifdef TRIVOLTA_AVX2_TARGET
#include "raster/wide_lanes.h"
#endif

namespace {

// The four-pixel lanes of a bump span: depth and u, v, mu, mv, lane i exactly at start + i *
// slope, stepped by four slopes.
struct BumpLanes {
    __m128i z, u, v, mu, mv;
    __m128i z4, u4, v4, mu4, mv4;
    const uint32_t* environmentMap;
    const uint32_t* bumpSlopes;

    // The bumped environment texels, black (alpha 0) in the lanes whose position is off the map.
    [[gnu::always_inline]] __m128i Pixels() const
    {
        const BumpedLookup lookup = BumpedEnvironmentIndices(u, v, mu, mv, bumpSlopes);
        alignas(16) uint32_t index[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(index), lookup.index);
        const __m128i texels = _mm_setr_epi32(int32_t(environmentMap[index[0]]), int32_t(environmentMap[index[1]]),
                                              int32_t(environmentMap[index[2]]), int32_t(environmentMap[index[3]]));
        return _mm_and_si128(texels, lookup.onMap);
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

#ifdef TRIVOLTA_AVX2_TARGET
// The same in groups of eight (AVX2 build).
struct BumpLanes8 {
    __m256i z, u, v, mu, mv;
    __m256i z8, u8, v8, mu8, mv8;
    const uint32_t* environmentMap;
    const uint32_t* bumpSlopes;

    // The bump cells and environment starts, which the deferred rows store.
    [[gnu::always_inline]] __m256i Cell() const { return BumpCells8(u, v); }
    [[gnu::always_inline]] __m256i Starts() const { return EnvironmentStarts8(mu, mv); }

    [[gnu::always_inline]] __m256i Pixels() const
    {
        const BumpedLookup8 lookup =
            BumpedEnvironmentIndicesOfSlopes8(GatherTexels8(bumpSlopes, Cell()), mu, mv);
        return _mm256_and_si256(GatherTexels8(environmentMap, lookup.index), lookup.onMap);
    }

    void Advance()
    {
        z = _mm256_add_epi32(z, z8);
        u = _mm256_add_epi32(u, u8);
        v = _mm256_add_epi32(v, v8);
        mu = _mm256_add_epi32(mu, mu8);
        mv = _mm256_add_epi32(mv, mv8);
    }
};
#endif

// ---------------------------------------------------------------------------------------------
// One row from its ends (either order) with the coordinates u, v, mu, mv as one vector.
// Per-pixel slopes over the whole width: the depth truncated, each coordinate by an exact
// single-precision division rounded to nearest, ties to even. A left clip advances
// every quantity by its slope times the clipped columns. A pixel that passes the strict depth
// test takes the bumped environment texel, or black (alpha 0) where the bump pushes the lookup
// off the map, and its depth either way; every pixel steps on. The count / 4 groups test four
// depths at once and look up only when one passes; each pixel's values are exactly those of
// the pixel-by-pixel walk, which the count % 4 single pixels continue from lane 0.
// ---------------------------------------------------------------------------------------------
[[gnu::always_inline]] inline void BumpRow(int16_t y, CoordPairRowEnd a, CoordPairRowEnd b, const BumpMaps& maps, const RasterTarget& target)
{
    if (!OrderSpanEndsInView(y, target, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const CoordPairSpanStart start(a, b, span);
    const int32_t offset = int32_t(y) * target.width + span.left;
    uint32_t* frame = target.frame + offset;
    int32_t* depth = target.depth + offset;
#ifdef TRIVOLTA_AVX2_TARGET
    if (TakesWideGroups(span.count, maps.deferredStarts != nullptr)) {
        // Every pixel in groups of eight, the last group masked.
        const __m256i q8 = BothHalves(start.q), dq8 = BothHalves(start.dq);
        BumpLanes8 lanes{ExactLanes8(start.z, start.dz),
                         ExactStartLanes8<0>(q8, dq8),
                         ExactStartLanes8<1>(q8, dq8),
                         ExactStartLanes8<2>(q8, dq8),
                         ExactStartLanes8<3>(q8, dq8),
                         _mm256_set1_epi32(WrapMul(start.dz, 8)),
                         EightSlopes<0>(dq8),
                         EightSlopes<1>(dq8),
                         EightSlopes<2>(dq8),
                         EightSlopes<3>(dq8),
                         maps.environmentMap,
                         maps.bumpSlopes};
        if (maps.deferredStarts)
            WalkDeferred8(frame, DeferredPlaneAt(maps.deferredStarts, maps.deferredTop, offset, target.width), depth,
                          span.count, target.width - span.left, lanes);
        else
            WalkDepthGroups8(frame, depth, span.count, target.width - span.left, lanes);
        return;
    }
#endif
    int32_t z = start.z;
    __m128i q = start.q;
    if (span.count >= 4) {
        const __m128i dq4 = _mm_slli_epi32(start.dq, 2);
        BumpLanes group{ExactLaneStart(_mm_set1_epi32(z), _mm_set1_epi32(start.dz)),
                        ExactStartLanes<0>(q, start.dq),
                        ExactStartLanes<1>(q, start.dq),
                        ExactStartLanes<2>(q, start.dq),
                        ExactStartLanes<3>(q, start.dq),
                        _mm_set1_epi32(WrapMul(start.dz, 4)),
                        Broadcast<0>(dq4),
                        Broadcast<1>(dq4),
                        Broadcast<2>(dq4),
                        Broadcast<3>(dq4),
                        maps.environmentMap,
                        maps.bumpSlopes};
        WalkDepthGroups(frame, depth, span.count >> 2, group);
        frame += span.count & ~3;
        depth += span.count & ~3;
        // Lane 0 after the groups: where the next single pixel stands.
        z = _mm_cvtsi128_si32(group.z);
        q = _mm_setr_epi32(_mm_cvtsi128_si32(group.u), _mm_cvtsi128_si32(group.v), _mm_cvtsi128_si32(group.mu),
                           _mm_cvtsi128_si32(group.mv));
    }
    CoordPairPixel p(z, q, start.dz, start.dq);
    // Deferred (then the row has fewer than four pixels), a passing pixel stores its cell and
    // environment start.
    uint32_t* const starts = DeferredPlaneAt(maps.deferredStarts, maps.deferredTop, offset, target.width);
    for (int32_t i = 0; i < (span.count & 3); ++i, p.Step()) {
        if (p.z < depth[i]) {
            uint32_t index;
            if (starts) {
                frame[i] = BumpCell(p.u, p.v);
                starts[i] = EnvironmentStart(p.mu, p.mv);
            } else {
                frame[i] = BumpedEnvironmentIndex(p.u, p.v, p.mu, p.mv, maps.bumpSlopes, index) ? maps.environmentMap[index] : 0;
            }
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
    WalkTriangleWith<CoordPairEdge, EdgeWalk::InlineParts>(
        CoordPairCorner(p0, z0, t0, e0), CoordPairCorner(p1, z1, t1, e1), CoordPairCorner(p2, z2, t2, e2),
        RowsOf(target),
        [&](int16_t y, const CoordPairEdge& longEdge, const CoordPairEdge& shortEdge) __attribute__((always_inline)) {
            BumpRow(y, {longEdge.Column(), longEdge.z, longEdge.q}, {shortEdge.Column(), shortEdge.z, shortEdge.q},
                    maps, target);
        });
}
