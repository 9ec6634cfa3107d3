#include "raster/double_textured.h"

#include "raster/coord_pair_setup.h"
#include "raster/span_setup.h"
#include "raster/texel_index.h"
#include "raster/texel_product.h"
#include "raster/triangle_setup.h"
#ifdef TRIVOLTA_AVX2_TARGET
#include "raster/wide_lanes.h"
#endif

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

#ifdef TRIVOLTA_AVX2_TARGET
// The AVX2 build's lanes: the texture's u in the low half of a 256-bit vector and the
// environment map's u in the high half, v alike, so that one pass forms all eight texel indices.
struct DoubleTexturedWideLanes {
    __m128i z;
    __m256i u, v;
    __m128i z4;
    __m256i u4, v4;
    DoubleTexturedMaps maps;

    // Lanes 0 to 3 of the texture's u (v), then of the environment map's u (v), as StartLanes
    // forms them: the start plus the rounded single-precision product of the slope and 0 to 3.
    DoubleTexturedWideLanes(int32_t z0, int32_t dz, __m128i q, __m128i dq, const DoubleTexturedMaps& m)
        : z(LaneStart(z0, dz)), z4(_mm_set1_epi32(WrapMul(dz, 4))), maps(m)
    {
        const __m256i uOrder = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2), vOrder = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
        const __m256 factors = _mm256_setr_ps(0.0f, 1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 2.0f, 3.0f);
        const __m256i q8 = _mm256_castsi128_si256(q), dq8 = _mm256_castsi128_si256(dq);
        const __m256 dqF = _mm256_cvtepi32_ps(dq8);
        u = _mm256_add_epi32(_mm256_permutevar8x32_epi32(q8, uOrder),
                             _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_permutevar8x32_ps(dqF, uOrder), factors)));
        v = _mm256_add_epi32(_mm256_permutevar8x32_epi32(q8, vOrder),
                             _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_permutevar8x32_ps(dqF, vOrder), factors)));
        const __m256i dq4 = _mm256_slli_epi32(dq8, 2);
        u4 = _mm256_permutevar8x32_epi32(dq4, uOrder);
        v4 = _mm256_permutevar8x32_epi32(dq4, vOrder);
    }

    // The texture's four texel indices, then the environment map's.
    __m256i Indices() const { return TexelIndices8(u, v); }

    __m128i Pixels() const
    {
        const __m256i index = Indices();
        return TexelProducts(TexelsAt(maps.texture, _mm256_castsi256_si128(index)),
                             TexelsAt(maps.environmentMap, _mm256_extracti128_si256(index, 1)));
    }

    void Advance()
    {
        z = _mm_add_epi32(z, z4);
        u = _mm256_add_epi32(u, u4);
        v = _mm256_add_epi32(v, v4);
    }
};

// Whether the four-pixel groups' lane starts are exact: the rounded single-precision product of
// a slope and 1 to 3 is the exact one while |3 * slope| < 2^24, for the depth and all four
// coordinates. Then lane i of any group is the start plus i times the slope, as a single pixel
// stands, and a row can be walked in groups of eight from exact lanes.
inline bool ExactLaneStarts(int32_t dz, __m128i dq)
{
    return ExactLaneSlopes(_mm_max_epu32(_mm_abs_epi32(dq), _mm_abs_epi32(_mm_set1_epi32(dz))));
}

// Eight pixels' depth and coordinates, and their texel products.
struct DoubleTexturedPixels8 {
    __m256i z, u, v, mu, mv;
    DoubleTexturedMaps maps;

    // The texel indices, which the deferred rows store: the texture's in the picture, the
    // environment map's in the plane.
    [[gnu::always_inline]] __m256i Cell() const { return TexelIndices8(u, v); }
    [[gnu::always_inline]] __m256i Starts() const { return TexelIndices8(mu, mv); }

    [[gnu::always_inline]] __m256i Pixels() const
    {
        return TexelProducts8(GatherTexels8(maps.texture, Cell()), GatherTexels8(maps.environmentMap, Starts()));
    }
};

// The groups of eight of such a row, the last one masked: every lane exactly at the start plus i
// times the slope (wrapping), stepped by eight slopes.
struct DoubleTexturedLanes8 : DoubleTexturedPixels8 {
    __m256i z8, u8, v8, mu8, mv8;

    DoubleTexturedLanes8(int32_t z0, int32_t dz, __m128i q, __m128i dq, const DoubleTexturedMaps& m)
        : DoubleTexturedPixels8{ExactLanes8(z0, dz), ExactStartLanes8<0>(BothHalves(q), BothHalves(dq)),
                                ExactStartLanes8<1>(BothHalves(q), BothHalves(dq)),
                                ExactStartLanes8<2>(BothHalves(q), BothHalves(dq)),
                                ExactStartLanes8<3>(BothHalves(q), BothHalves(dq)), m},
          z8(_mm256_set1_epi32(WrapMul(dz, 8))), u8(EightSlopes<0>(BothHalves(dq))), v8(EightSlopes<1>(BothHalves(dq))),
          mu8(EightSlopes<2>(BothHalves(dq))), mv8(EightSlopes<3>(BothHalves(dq)))
    {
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

// A row of four to seven pixels as one masked group of eight (AVX2 build): lanes 0 to 3 hold
// what the four-pixel group gives, lanes 4 to 7 what the single pixels after it give, and the
// single pixels' scalar reads and products are gone.
inline DoubleTexturedPixels8 DoubleTexturedShortRow(int32_t z0, int32_t dz, __m128i q, __m128i dq,
                                                    const DoubleTexturedMaps& maps)
{
    const __m256i q8 = BothHalves(q), dq8 = BothHalves(dq);
    return DoubleTexturedPixels8{ShortRowLanes8(_mm256_set1_epi32(z0), _mm256_set1_epi32(dz)),
                                 ShortRowLanes8(_mm256_shuffle_epi32(q8, 0x00), _mm256_shuffle_epi32(dq8, 0x00)),
                                 ShortRowLanes8(_mm256_shuffle_epi32(q8, 0x55), _mm256_shuffle_epi32(dq8, 0x55)),
                                 ShortRowLanes8(_mm256_shuffle_epi32(q8, 0xAA), _mm256_shuffle_epi32(dq8, 0xAA)),
                                 ShortRowLanes8(_mm256_shuffle_epi32(q8, 0xFF), _mm256_shuffle_epi32(dq8, 0xFF)), maps};
}

// A deferred row that the groups of eight do not take (fewer than four pixels, or lane starts
// that are not exact): the four-pixel groups' values and then the single pixels', each pixel's
// indices stored one by one where it passes.
inline void DeferDoubleTexturedPixels(uint32_t* frame, uint32_t* plane, int32_t* depth, int32_t count, int32_t z,
                                      int32_t dz, __m128i q, __m128i dq, const DoubleTexturedMaps& maps)
{
    int32_t i = 0;
    if (count >= 4) {
        DoubleTexturedWideLanes lanes(z, dz, q, dq, maps);
        for (; i + 4 <= count; i += 4, lanes.Advance()) {
            alignas(32) uint32_t index[8];
            alignas(16) int32_t lanesZ[4];
            _mm256_store_si256(reinterpret_cast<__m256i*>(index), lanes.Indices());
            _mm_store_si128(reinterpret_cast<__m128i*>(lanesZ), lanes.z);
            for (int32_t k = 0; k < 4; ++k) {
                if (lanesZ[k] < depth[i + k]) {
                    frame[i + k] = index[k];
                    plane[i + k] = index[4 + k];
                    depth[i + k] = lanesZ[k];
                }
            }
        }
        z = WrapAdd(z, WrapMul(dz, i));
        q = _mm_add_epi32(q, MultiplyLanes(dq, i));
    }
    for (CoordPairPixel p(z, q, dz, dq); i < count; ++i, p.Step()) {
        if (p.z < depth[i]) {
            frame[i] = TexelIndex(p.u, p.v);
            plane[i] = TexelIndex(p.mu, p.mv);
            depth[i] = p.z;
        }
    }
}
#endif

// -------------------------------------------------------------------------------------------
// One row: ends ordered, depth slope truncated and coordinate slopes rounded from a
// single-precision division by the width, every quantity advanced exactly on a left clip, left
// end in and right end out, strict depth test. count / 4 groups of four pixels (no texel read
// when no lane passes, masked stores otherwise), then count % 4 single pixels from lane 0. The
// AVX2 build walks rows of WideSpanPixels or more whose lane starts are exact (the slopes of any
// ordinary row) in groups of eight, the last one masked, and the others as the baseline does.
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
#ifdef TRIVOLTA_AVX2_TARGET
    uint32_t* const plane = DeferredPlaneAt(maps.deferredIndices, maps.deferredTop, offset, target.width);
    const int32_t room = target.width - span.left;
    if (TakesWideGroups(count, plane != nullptr) && ExactLaneStarts(dz, dq)) {
        DoubleTexturedLanes8 lanes(z, dz, q, dq, maps);
        if (plane)
            WalkDeferred8(frame, plane, depth, count, room, lanes);
        else
            WalkDepthGroups8(frame, depth, count, room, lanes);
        return;
    }
    if (count >= WideSpanPixels && count < 8) {
        const DoubleTexturedPixels8 lanes = DoubleTexturedShortRow(z, dz, q, dq, maps);
        if (plane)
            DeferLastGroup8(frame, plane, depth, count, room, lanes);
        else
            DrawLastDepthGroup8(frame, depth, count, room, lanes);
        return;
    }
    if (plane) {
        DeferDoubleTexturedPixels(frame, plane, depth, count, z, dz, q, dq, maps);
        return;
    }
#endif
    if (count >= 4) {
#ifdef TRIVOLTA_AVX2_TARGET
        DoubleTexturedWideLanes lanes(z, dz, q, dq, maps);
#else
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
#endif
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
                                    RowsOf(target), [&](int16_t y, const CoordPairEdge& longEdge, const CoordPairEdge& shortEdge) __attribute__((always_inline)) {
                                        DoubleTexturedRow(y, {longEdge.Column(), longEdge.z, longEdge.q},
                                                          {shortEdge.Column(), shortEdge.z, shortEdge.q}, maps, target);
                                    });
}

// The groups of eight read the indices masked, since a pixel that no face passed holds anything;
// the last right - left mod 8 pixels of a row one by one.
void ResolveDoubleTextured(const DoubleTexturedMaps& maps, const RasterTarget& target, int32_t left, int32_t right,
                           int32_t top, int32_t bottom)
{
    const bool apart = maps.deferredCells != nullptr;
    for (int32_t y = top; y < bottom; ++y) {
        const int32_t row = y * int32_t(target.width);
        uint32_t* const frame = target.frame + row;
        const int32_t* const depth = target.depth + row;
        const uint32_t* const indices = DeferredPlaneAt(maps.deferredIndices, maps.deferredTop, row, target.width);
        const uint32_t* const cells = apart ? maps.deferredCells + row : frame;
        int32_t x = left;
#ifdef TRIVOLTA_AVX2_TARGET
        const __m256i bits = _mm256_set1_epi32(int32_t(MapIndexBits));
        x = ResolveCoveredGroups8(frame, depth, x, right, apart, [&](int32_t column) {
            const __m256i texture =
                _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + column)), bits);
            const __m256i environment =
                _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + column)), bits);
            return TexelProducts8(GatherTexels8(maps.texture, texture), GatherTexels8(maps.environmentMap, environment));
        });
#endif
        for (; x < right; ++x) {
            if (depth[x] < DepthFar)
                frame[x] = TexelProduct(maps.texture[cells[x] & MapIndexBits], maps.environmentMap[indices[x] & MapIndexBits]);
            else if (apart)
                frame[x] = 0;
        }
    }
}
