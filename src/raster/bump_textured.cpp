#include "raster/bump_textured.h"

#include <type_traits>

#include "raster/bump_lookup.h"
#include "raster/coord_pair_setup.h"
#include "raster/span_setup.h"
#include "raster/texel_index.h"
#include "raster/texel_product.h"
#include "raster/triangle_setup.h"
#ifdef TRIVOLTA_AVX2_TARGET
#include "raster/wide_lanes.h"
#endif

namespace {

// A corner's quantities as two vectors of 32-bit lanes: x, z, u, v | mu, mv, tu, tv; x and z
// sign-extended, the coordinates zero-extended.
struct Corner {
    int16_t x, y;
    __m128i q[2];
};

// x and z lanes: the difference taken in 16 bits.
inline __m128i CornerDifference(__m128i to, __m128i from, bool firstVector)
{
    const __m128i difference = _mm_sub_epi32(to, from);
    if (!firstVector)
        return difference;
    const __m128i wrapped = _mm_srai_epi32(_mm_slli_epi32(difference, 16), 16);
    return Blend(_mm_setr_epi32(-1, -1, 0, 0), wrapped, difference);
}

// ---------------------------------------------------------------------------------------------
// An edge whose every slope is difference / (dy / 255) in single precision: the quotient
// dy / 255 by one exact division, each difference divided by it exactly, rounded to nearest
// (ties to even). Values start at corner value * 256, so x and z cover only 255/256 of their
// run before the next corner takes over. dy = 0 gives zero slopes.
// ---------------------------------------------------------------------------------------------
struct Edge {
    __m128i q[2], dq[2];

    int16_t Column() const { return Column24_8(_mm_cvtsi128_si32(q[0])); }

    void Start(const Corner& from, const Corner& to)
    {
        const int32_t dy = int16_t(uint16_t(to.y - from.y));
        for (int i = 0; i < 2; ++i)
            q[i] = _mm_slli_epi32(from.q[i], 8);
        if (dy == 0) {
            dq[0] = dq[1] = _mm_setzero_si128();
            return;
        }
        const __m128 quotient = _mm_set1_ps(float(dy) / float(CoordStepScale));
        for (int i = 0; i < 2; ++i)
            dq[i] = _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(CornerDifference(to.q[i], from.q[i], i == 0)), quotient));
    }

    void Step()
    {
        q[0] = _mm_add_epi32(q[0], dq[0]);
        q[1] = _mm_add_epi32(q[1], dq[1]);
    }

    void Skip(int32_t k)
    {
        q[0] = _mm_add_epi32(q[0], MultiplyLanes(dq[0], k));
        q[1] = _mm_add_epi32(q[1], MultiplyLanes(dq[1], k));
    }
};

// A row end in the edge's layout (lane 0 of the first vector, x, is not used by the span).
struct RowEnd {
    int16_t x;
    __m128i q[2];
};

// Per-pixel slopes of a row: (right - left) / width in single precision, rounded to nearest.
inline __m128i RowSlopes(__m128i right, __m128i left, __m128 width)
{
    return _mm_cvtps_epi32(_mm_div_ps(_mm_cvtepi32_ps(_mm_sub_epi32(right, left)), width));
}

// The four-pixel lanes: depth, the bump pair, the environment pair and the texture pair, lane i
// exactly at start + i * slope.
struct BumpTexturedLanes {
    __m128i z, u, v, mu, mv, tu, tv;
    __m128i z4, u4, v4, mu4, mv4, tu4, tv4; // four times the slopes
    // The maps by value: the stores of a group may alias any memory, so maps read through a
    // pointer would be read again for every group.
    BumpTexturedMaps maps;

    // The bumped environment texels times the texture texels, black in the lanes whose bumped
    // position is off the environment map.
    [[gnu::always_inline]] __m128i Pixels() const
    {
        const BumpedLookup lookup = BumpedEnvironmentIndices(u, v, mu, mv, maps.bumpSlopes);
        alignas(16) uint32_t e[4], t[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(e), lookup.index);
        _mm_store_si128(reinterpret_cast<__m128i*>(t), TexelIndices(tu, tv));
        const __m128i products = TexelProducts(GatherTexels(maps.environmentMap, e), GatherTexels(maps.texture, t));
        return _mm_and_si128(products, lookup.onMap);
    }

    void Advance()
    {
        z = _mm_add_epi32(z, z4);
        u = _mm_add_epi32(u, u4);
        v = _mm_add_epi32(v, v4);
        mu = _mm_add_epi32(mu, mu4);
        mv = _mm_add_epi32(mv, mv4);
        tu = _mm_add_epi32(tu, tu4);
        tv = _mm_add_epi32(tv, tv4);
    }
};

// The same when the texture pair is the bump pair (the frame hands the vertex's texture
// coordinates over for both): then the texel index is the bump cell, formed and read once.
struct SharedPairLanes {
    __m128i z, u, v, mu, mv;
    __m128i z4, u4, v4, mu4, mv4;
    BumpTexturedMaps maps;

    [[gnu::always_inline]] __m128i Pixels() const
    {
        alignas(16) uint32_t cell[4], e[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(cell), BumpCells(u, v));
        const BumpedLookup lookup =
            BumpedEnvironmentIndicesOfSlopes(GatherTexels(maps.bumpSlopes, cell), mu, mv);
        const __m128i texels = GatherTexels(maps.texture, cell);
        _mm_store_si128(reinterpret_cast<__m128i*>(e), lookup.index);
        return _mm_and_si128(TexelProducts(GatherTexels(maps.environmentMap, e), texels), lookup.onMap);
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
// Eight pixels whose slopes and texels are read as pairs at their cells (BuildSlopeTexels): the
// bumped environment texels from their starts times the texels, black off the map.
[[gnu::always_inline]] inline __m256i PairedPixels8(const uint64_t* slopeTexels, const uint32_t* environmentMap,
                                                    __m256i cell, __m256i starts)
{
    const SlopesAndTexels8 read = GatherSlopeTexels8(slopeTexels, cell);
    const BumpedLookup8 lookup = BumpedEnvironmentIndicesOfStarts8(starts, read.slopes);
    return _mm256_and_si256(TexelProducts8(GatherTexels8(environmentMap, lookup.index), read.texels), lookup.onMap);
}

// The shared-pair lanes in groups of eight (AVX2 build).
struct SharedPairLanes8 {
    __m256i z, u, v, mu, mv;
    __m256i z8, u8, v8, mu8, mv8;
    BumpTexturedMaps maps;

    // The bump cells and environment starts, which the deferred rows store.
    [[gnu::always_inline]] __m256i Cell() const { return BumpCells8(u, v); }
    [[gnu::always_inline]] __m256i Starts() const { return EnvironmentStarts8(mu, mv); }

    [[gnu::always_inline]] __m256i Pixels() const
    {
        const __m256i cell = Cell();
        if (maps.slopeTexels)
            return PairedPixels8(maps.slopeTexels, maps.environmentMap, cell, Starts());
        const BumpedLookup8 lookup = BumpedEnvironmentIndicesOfSlopes8(GatherTexels8(maps.bumpSlopes, cell), mu, mv);
        const __m256i texels = GatherTexels8(maps.texture, cell);
        return _mm256_and_si256(TexelProducts8(GatherTexels8(maps.environmentMap, lookup.index), texels), lookup.onMap);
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

// -------------------------------------------------------------------------------------------
// One row: ends ordered, every slope (depth included) rounded from a
// single-precision division by the width, every quantity advanced exactly on a left clip. A
// pixel passing the strict depth test takes the bumped environment texel times the texel at
// the texture coordinate (index wrapped over the whole map), or black where the bumped
// position leaves the environment map; its depth is written either way. The count / 4 groups
// test four depths at once and look up only when one passes; every pixel's values are exactly
// those of the pixel-by-pixel walk, which the remaining single pixels continue from lane 0.
// -------------------------------------------------------------------------------------------
// SharedPair: the texture pair equals the bump pair at both ends (so at every pixel).
template <bool SharedPair>
[[gnu::always_inline]] inline void BumpTexturedRow(int16_t y, RowEnd a, RowEnd b, const BumpTexturedMaps& maps,
                                                   const RasterTarget& target)
{
    if (!OrderSpanEndsInView(y, target, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const __m128 width = _mm_set1_ps(float(span.width));
    const __m128i slopes0 = RowSlopes(b.q[0], a.q[0], width), slopes1 = RowSlopes(b.q[1], a.q[1], width);
    __m128i start0 = a.q[0], start1 = a.q[1];
    if (span.clipped > 0) {
        start0 = _mm_add_epi32(start0, MultiplyLanes(slopes0, span.clipped));
        start1 = _mm_add_epi32(start1, MultiplyLanes(slopes1, span.clipped));
    }
    const int32_t offset = int32_t(y) * target.width + span.left;
    uint32_t* frame = target.frame + offset;
    int32_t* depth = target.depth + offset;
#ifdef TRIVOLTA_AVX2_TARGET
    if (SharedPair && TakesWideGroups(span.count, maps.deferredStarts != nullptr)) {
        // Every pixel in groups of eight, the last group masked.
        const __m256i q0 = BothHalves(start0), q1 = BothHalves(start1);
        const __m256i dq0 = BothHalves(slopes0), dq1 = BothHalves(slopes1);
        SharedPairLanes8 lanes{ExactStartLanes8<1>(q0, dq0), ExactStartLanes8<2>(q0, dq0),
                               ExactStartLanes8<3>(q0, dq0), ExactStartLanes8<0>(q1, dq1),
                               ExactStartLanes8<1>(q1, dq1), EightSlopes<1>(dq0),
                               EightSlopes<2>(dq0),          EightSlopes<3>(dq0),
                               EightSlopes<0>(dq1),          EightSlopes<1>(dq1),
                               maps};
        if (maps.deferredStarts) {
            WalkDeferred8(frame, DeferredPlaneAt(maps.deferredStarts, maps.deferredTop, offset, target.width), depth,
                          span.count, target.width - span.left, lanes);
            return;
        }
        WalkDepthGroups8(frame, depth, span.count, target.width - span.left, lanes);
        return;
    }
#endif
    // Short spans go pixel by pixel: the lane set-up costs more than the groups would save.
    const int32_t groups = span.count >= 12 ? span.count >> 2 : 0;
    if (groups > 0) {
        const __m128i slopes04 = _mm_slli_epi32(slopes0, 2), slopes14 = _mm_slli_epi32(slopes1, 2);
        if (SharedPair) {
            SharedPairLanes lanes{ExactStartLanes<1>(start0, slopes0), ExactStartLanes<2>(start0, slopes0),
                                  ExactStartLanes<3>(start0, slopes0), ExactStartLanes<0>(start1, slopes1),
                                  ExactStartLanes<1>(start1, slopes1), Broadcast<1>(slopes04),
                                  Broadcast<2>(slopes04),              Broadcast<3>(slopes04),
                                  Broadcast<0>(slopes14),              Broadcast<1>(slopes14),
                                  maps};
            WalkDepthGroups(frame, depth, groups, lanes);
            // Lane 0 after the groups: where the next single pixel stands.
            const int32_t u = _mm_cvtsi128_si32(lanes.u), v = _mm_cvtsi128_si32(lanes.v);
            start0 = _mm_setr_epi32(0, _mm_cvtsi128_si32(lanes.z), u, v);
            start1 = _mm_setr_epi32(_mm_cvtsi128_si32(lanes.mu), _mm_cvtsi128_si32(lanes.mv), u, v);
        } else {
            BumpTexturedLanes lanes{ExactStartLanes<1>(start0, slopes0), ExactStartLanes<2>(start0, slopes0),
                                    ExactStartLanes<3>(start0, slopes0), ExactStartLanes<0>(start1, slopes1),
                                    ExactStartLanes<1>(start1, slopes1), ExactStartLanes<2>(start1, slopes1),
                                    ExactStartLanes<3>(start1, slopes1), Broadcast<1>(slopes04),
                                    Broadcast<2>(slopes04),              Broadcast<3>(slopes04),
                                    Broadcast<0>(slopes14),              Broadcast<1>(slopes14),
                                    Broadcast<2>(slopes14),              Broadcast<3>(slopes14),
                                    maps};
            WalkDepthGroups(frame, depth, groups, lanes);
            start0 = _mm_setr_epi32(0, _mm_cvtsi128_si32(lanes.z), _mm_cvtsi128_si32(lanes.u),
                                    _mm_cvtsi128_si32(lanes.v));
            start1 = _mm_setr_epi32(_mm_cvtsi128_si32(lanes.mu), _mm_cvtsi128_si32(lanes.mv),
                                    _mm_cvtsi128_si32(lanes.tu), _mm_cvtsi128_si32(lanes.tv));
        }
        frame += 4 * groups;
        depth += 4 * groups;
    }
    int32_t z = LaneValue<1>(start0), u = LaneValue<2>(start0), v = LaneValue<3>(start0);
    int32_t mu = LaneValue<0>(start1), mv = LaneValue<1>(start1), tu = LaneValue<2>(start1),
            tv = LaneValue<3>(start1);
    const int32_t dz = LaneValue<1>(slopes0), du = LaneValue<2>(slopes0), dv = LaneValue<3>(slopes0);
    const int32_t dmu = LaneValue<0>(slopes1), dmv = LaneValue<1>(slopes1), dtu = LaneValue<2>(slopes1),
                  dtv = LaneValue<3>(slopes1);
    // Deferred (then groups is 0: a shared-pair row of four pixels or more took the groups of
    // eight), a passing pixel stores its cell and environment start.
    uint32_t* const starts =
        SharedPair ? DeferredPlaneAt(maps.deferredStarts, maps.deferredTop, offset, target.width) : nullptr;
    for (int32_t i = 0, n = span.count - 4 * groups; i < n; ++i) {
        if (z < depth[i]) {
            if (starts) {
                frame[i] = BumpCell(u, v);
                starts[i] = EnvironmentStart(mu, mv);
            } else {
                uint32_t environment, colour = 0;
                if (BumpedEnvironmentIndex(u, v, mu, mv, maps.bumpSlopes, environment)) {
                    colour = TexelProduct(maps.environmentMap[environment], maps.texture[TexelIndex(tu, tv)]);
                }
                frame[i] = colour;
            }
            depth[i] = z;
        }
        z = WrapAdd(z, dz);
        u = WrapAdd(u, du);
        v = WrapAdd(v, dv);
        mu = WrapAdd(mu, dmu);
        mv = WrapAdd(mv, dmv);
        tu = WrapAdd(tu, dtu);
        tv = WrapAdd(tv, dtv);
    }
}

Corner CornerOf(PackedPoint p, MapCoord t, MapCoord e, int16_t z, MapCoord tt)
{
    return Corner{PackedX(p), PackedY(p),
                  {_mm_setr_epi32(PackedX(p), z, MapCoordU(t), MapCoordV(t)),
                   _mm_setr_epi32(MapCoordU(e), MapCoordV(e), MapCoordU(tt), MapCoordV(tt))}};
}

} // namespace

// A span whose texture pair is its bump pair at both ends takes the shared-pair groups.
void DrawBumpTexturedSpan(int16_t y, const BumpTexturedSpanEnd& a, const BumpTexturedSpanEnd& b,
                          const BumpTexturedMaps& maps, const RasterTarget& target)
{
    auto end = [](const BumpTexturedSpanEnd& e) {
        return RowEnd{e.x, {_mm_setr_epi32(0, e.z, e.u, e.v), _mm_setr_epi32(e.mu, e.mv, e.tu, e.tv)}};
    };
    if (a.u == a.tu && a.v == a.tv && b.u == b.tu && b.v == b.tv)
        BumpTexturedRow<true>(y, end(a), end(b), maps, target);
    else
        BumpTexturedRow<false>(y, end(a), end(b), maps, target);
}

// When every corner's texture coordinate is its bump coordinate (as the frame hands them over),
// both pairs take the same values along every edge and span, and the rows share their reads.
void DrawBumpTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord t0, MapCoord t1,
                              MapCoord t2, MapCoord e0, MapCoord e1, MapCoord e2, int16_t z0, int16_t z1,
                              int16_t z2, MapCoord tt0, MapCoord tt1, MapCoord tt2, const BumpTexturedMaps& maps,
                              const RasterTarget& target)
{
    const Corner c0 = CornerOf(p0, t0, e0, z0, tt0), c1 = CornerOf(p1, t1, e1, z1, tt1),
                 c2 = CornerOf(p2, t2, e2, z2, tt2);
    auto walk = [&](auto shared) {
        WalkTriangleWith<Edge, EdgeWalk::PartCopies>(
            c0, c1, c2, RowsOf(target),
            [&](int16_t y, const Edge& longEdge, const Edge& shortEdge) __attribute__((always_inline)) {
                BumpTexturedRow<decltype(shared)::value>(y, {longEdge.Column(), {longEdge.q[0], longEdge.q[1]}},
                                                         {shortEdge.Column(), {shortEdge.q[0], shortEdge.q[1]}},
                                                         maps, target);
            });
    };
    if (t0 == tt0 && t1 == tt1 && t2 == tt2)
        walk(std::true_type{});
    else
        walk(std::false_type{});
}

namespace {

// The rows of ResolveBumpTextured, with a texture or none, the cells in the picture or apart, and
// with a texture its texels read beside the slopes from the pairs map (Paired) or from their
// own. The maps are read once into locals: the pass's stores may alias anything, so what a
// reference points to would be read again for every group.
template <bool Textured, bool Apart, bool Paired>
void ResolveBumpRows(const BumpTexturedMaps& maps, const RasterTarget& target, int32_t left, int32_t right,
                     int32_t top, int32_t bottom)
{
    const uint32_t* const slopes = maps.bumpSlopes;
    const uint32_t* const environmentMap = maps.environmentMap;
    const uint32_t* const texture = maps.texture;
    [[maybe_unused]] const uint64_t* const slopeTexels = maps.slopeTexels;
    for (int32_t y = top; y < bottom; ++y) {
        const size_t row = size_t(y) * target.width;
        uint32_t* frame = target.frame + row;
        const int32_t* depth = target.depth + row;
        const uint32_t* starts = DeferredPlaneAt(maps.deferredStarts, maps.deferredTop, int32_t(row), target.width);
        const uint32_t* cells = Apart ? maps.deferredCells + row : frame;
        int32_t x = left;
#ifdef TRIVOLTA_AVX2_TARGET
        x = ResolveCoveredGroups8(frame, depth, x, right, Apart, [&](int32_t column) {
            // Masked: a pixel that no face passed holds anything.
            const __m256i cell = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + column)),
                                                  _mm256_set1_epi32(MapIndexBits));
            const __m256i startsHere = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(starts + column));
            if (Paired)
                return PairedPixels8(slopeTexels, environmentMap, cell, startsHere);
            const BumpedLookup8 lookup = BumpedEnvironmentIndicesOfStarts8(startsHere, GatherTexels8(slopes, cell));
            const __m256i environment = GatherTexels8(environmentMap, lookup.index);
            return _mm256_and_si256(Textured ? TexelProducts8(environment, GatherTexels8(texture, cell)) : environment,
                                    lookup.onMap);
        });
#endif
        for (; x < right; ++x) {
            if (depth[x] >= DepthFar) {
                if (Apart)
                    frame[x] = 0;
                continue;
            }
            const uint32_t cell = cells[x] & MapIndexBits, slope = slopes[cell];
            const uint16_t column = uint16_t(starts[x] + slope), mapRow = uint16_t((starts[x] >> 16) + (slope >> 16));
            uint32_t colour = 0;
            if (((column | mapRow) & ~(MapSide - 1)) == 0) {
                colour = environmentMap[uint32_t(mapRow) * MapSide + column];
                colour = Textured ? TexelProduct(colour, texture[cell]) : colour;
            }
            frame[x] = colour;
        }
    }
}

} // namespace

// The groups look up as the shared-pair groups do, from the stored starts; the last count % 8
// pixels of a row one by one with the same 16-bit words.
void ResolveBumpTextured(const BumpTexturedMaps& maps, const RasterTarget& target, int32_t left, int32_t right,
                         int32_t top, int32_t bottom)
{
    const bool apart = maps.deferredCells != nullptr;
    if (maps.texture && maps.slopeTexels)
        (apart ? ResolveBumpRows<true, true, true> : ResolveBumpRows<true, false, true>)(maps, target, left, right, top,
                                                                                       bottom);
    else if (maps.texture)
        (apart ? ResolveBumpRows<true, true, false> : ResolveBumpRows<true, false, false>)(maps, target, left, right,
                                                                                         top, bottom);
    else
        (apart ? ResolveBumpRows<false, true, false> : ResolveBumpRows<false, false, false>)(maps, target, left, right,
                                                                                           top, bottom);
}

bool BumpTexturedRowsDefer()
{
#ifdef TRIVOLTA_AVX2_TARGET
    return true;
#else
    return false;
#endif
}
