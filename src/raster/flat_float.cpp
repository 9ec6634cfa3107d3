#include <algorithm>
#include <cstring>

#include "raster/flat.h"
#include "raster/span_setup.h"
#include "raster/triangle_setup.h"
#include "raster/wide_groups.h"

namespace {

// A depth buffer element as float32 (the same 32 bits the integer rasterizers use).
float FloatOfBits(int32_t element)
{
    float z;
    std::memcpy(&z, &element, sizeof z);
    return z;
}

void StoreFloatDepth(int32_t* element, float z) { std::memcpy(element, &z, sizeof z); }

// Four float32 depth lanes and one colour.
struct FloatDepthLanes {
    __m128 z, z4;
    __m128i colour;

    __m128i Pixels() const { return colour; }
    void Advance() { z = _mm_add_ps(z, z4); }
#ifdef TRIVOLTA_AVX2_TARGET
    // The lanes of two groups, each group's sums rounded as the four-pixel steps round them.
    struct Wide8 {
        __m256 z;
        __m128 first, second, z4;
        __m256i colour;

        __m256i Pixels() const { return colour; }
        void Advance()
        {
            first = _mm_add_ps(second, z4);
            second = _mm_add_ps(first, z4);
            z = Join(first, second);
        }
    };
    Wide8 Wide() const
    {
        const __m128 next = _mm_add_ps(z, z4);
        return {Join(z, next), z, next, z4, BothHalves(colour)};
    }
#endif
};

// A float-depth row set up for its groups: where they start, how many pixels, the lanes.
struct FloatRow {
    uint32_t* frame;
    int32_t* depth;
    int32_t count;
    FloatDepthLanes lanes;
    bool fresh; // its depths not stored yet (ClaimDepthRow)
};

// Ends ordered, clipped, the slope and the lanes; false when the row draws nothing.
// Lazy: the target's depth is cleared by the spans (WithDepthClearing).
template <bool Lazy>
[[gnu::always_inline]] inline bool SetUpFloatRow(int16_t y, int16_t xa, int16_t xb, float za, float zb,
                                                 uint32_t colour, const RasterTarget& target, FloatRow& row)
{
    DepthSpanEnd<float> a{xa, za}, b{xb, zb};
    if (!OrderFlatSpanEnds(y, target, a, b))
        return false;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const float dz = float(((long double)b.z - (long double)a.z) / (long double)span.width);
    float z = a.z;
    if (span.clipped > 0)
        z = dz * float(span.clipped) + z; // one product and one sum in float32, not re-interpolated
    const int32_t offset = int32_t(y) * target.width + span.left;
    const bool fresh = Lazy && span.count > 0 && ClaimDepthRow(target, y, span.left, span.left + span.count);
    row = FloatRow{target.frame + offset, target.depth + offset, span.count,
                   FloatDepthLanes{_mm_add_ps(_mm_set1_ps(z), _mm_mul_ps(_mm_set1_ps(dz), _mm_load_ps(LaneFactors))),
                                   _mm_set1_ps(dz * 4.0f), _mm_set1_epi32(int32_t(colour | 0xff000000u))},
                   fresh};
    return true;
}

// The count % 4 single pixels after the groups, from lanes 0, 1, 2 as the groups left them.
template <class Depths>
[[gnu::always_inline]] inline void FinishFloatRow(const FloatRow& row, const Depths& depths)
{
    uint32_t* const frame = row.frame + (row.count & ~3);
    int32_t* const depth = row.depth + (row.count & ~3);
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, row.lanes.z);
    const uint32_t colour = uint32_t(_mm_cvtsi128_si32(row.lanes.colour));
    for (int32_t i = 0; i < (row.count & 3); ++i) {
        const int32_t stored = depths.Load1(depth + i);
        if (lanes[i] <= FloatOfBits(stored)) {
            frame[i] = colour;
            StoreFloatDepth(depth + i, lanes[i]);
        } else if constexpr (Depths::Fresh) {
            depth[i] = stored;
        }
    }
}

// -------------------------------------------------------------------------------------------
// One row with a float32 depth test. The groups of four test new < stored; the count % 4
// single pixels take lanes 0, 1, 2 as they stand after the last group and test new <= stored,
// so an equal depth keeps the earlier face in a group and takes the later one in the tail.
// -------------------------------------------------------------------------------------------
#ifdef TRIVOLTA_AVX2_TARGET
// The groups of eight from group `from` on, then the last count % 8 pixels in one masked group:
// its lanes of a whole group of four test new < stored, those of the single pixels new <= stored
// (the single pixels' depths are the lanes of the group of four after the last, as the wide lanes
// hold them).
template <class Wide, class Depths>
[[gnu::always_inline]] inline void FinishWideFloatRow(const FloatRow& row, int32_t from, Wide& wide, const Depths& depths)
{
    uint32_t* frame = row.frame + 8 * from;
    int32_t* depth = row.depth + 8 * from;
    for (int32_t g = from; g < row.count >> 3; ++g, frame += 8, depth += 8)
        WalkWideGroup(frame, depth, wide, depths);
    const int32_t pixels = row.count & 7;
    const __m256i inside = FirstLanes(pixels);
    const __m256i storedBits = LoadDepthLanes(depths, depth, inside);
    const __m256 stored = _mm256_castsi256_ps(storedBits);
    const __m256i below = _mm256_castps_si256(_mm256_cmp_ps(wide.z, stored, _CMP_LT_OS));
    const __m256i notAbove = _mm256_castps_si256(_mm256_cmp_ps(wide.z, stored, _CMP_LE_OS));
    const __m256i passing = _mm256_and_si256(inside, _mm256_blendv_epi8(notAbove, below, FirstLanes(pixels & ~3)));
    StoreDepthLanes(frame, depth, inside, passing, storedBits, wide, depths);
}

template <class Depths>
[[gnu::always_inline]] inline void DrawFloatRowWith(FloatRow& row, const Depths& depths)
{
    auto wide = row.lanes.Wide();
    FinishWideFloatRow(row, 0, wide, depths);
}
#endif

// The four-pixel groups and the single pixels, in every build.
template <class Depths>
[[gnu::always_inline]] inline void DrawNarrowFloatRow(FloatRow& row, const Depths& depths)
{
    FloatDepthLanes lanes = row.lanes;
    WalkDepthGroups(row.frame, row.depth, row.count >> 2, lanes, depths);
    row.lanes = lanes;
    FinishFloatRow(row, depths);
}
#ifndef TRIVOLTA_AVX2_TARGET
template <class Depths>
[[gnu::always_inline]] inline void DrawFloatRowWith(FloatRow& row, const Depths& depths)
{
    DrawNarrowFloatRow(row, depths);
}
#endif

template <bool Lazy>
[[gnu::always_inline]] inline void DrawFloatRow(FloatRow& row, const RasterTarget& target)
{
    if (Lazy && row.fresh)
        DrawFloatRowWith(row, FreshDepthOf(target));
    else
        DrawFloatRowWith(row, StoredDepth{});
}

// Triangles at least this many columns wide have their rows drawn two at a time: holding a row
// costs the short rows of small faces more than it saves.
constexpr int32_t PairedRowPixels = 128;

// Two rows of a triangle: their groups side by side in one loop, so that each row's chain of
// float sums overlaps the other's; the rows share no pixel, so each gets what it gets alone.
template <class Depths>
[[gnu::always_inline]] inline void DrawFloatRowsWith(FloatRow& a, FloatRow& b, const Depths& depths)
{
#ifdef TRIVOLTA_AVX2_TARGET
    const int32_t both = (a.count < b.count ? a.count : b.count) >> 3;
    // The lanes in locals: the rows' vector stores may alias what a reference names, which would
    // keep them in memory.
    auto wa = a.lanes.Wide();
    auto wb = b.lanes.Wide();
    for (int32_t g = 0; g < both; ++g) {
        WalkWideGroup(a.frame + 8 * g, a.depth + 8 * g, wa, depths);
        WalkWideGroup(b.frame + 8 * g, b.depth + 8 * g, wb, depths);
    }
    FinishWideFloatRow(a, both, wa, depths);
    FinishWideFloatRow(b, both, wb, depths);
#else
    const int32_t ga = a.count >> 2, gb = b.count >> 2, both = ga < gb ? ga : gb;
    FloatDepthLanes la = a.lanes, lb = b.lanes;
    int32_t g = 0;
    for (; g < both; ++g) {
        WalkDepthGroups(a.frame + 4 * g, a.depth + 4 * g, 1, la, depths);
        WalkDepthGroups(b.frame + 4 * g, b.depth + 4 * g, 1, lb, depths);
    }
    WalkDepthGroups(a.frame + 4 * both, a.depth + 4 * both, ga - both, la, depths);
    WalkDepthGroups(b.frame + 4 * both, b.depth + 4 * both, gb - both, lb, depths);
    a.lanes = la;
    b.lanes = lb;
    FinishFloatRow(a, depths);
    FinishFloatRow(b, depths);
#endif
}

// Rows of which one is fresh and the other not are drawn one after the other.
template <bool Lazy>
[[gnu::always_inline]] inline void DrawFloatRows(FloatRow& a, FloatRow& b, const RasterTarget& target)
{
    if (!Lazy) {
        DrawFloatRowsWith(a, b, StoredDepth{});
    } else if (a.fresh != b.fresh) {
        DrawFloatRow<Lazy>(a, target);
        DrawFloatRow<Lazy>(b, target);
    } else if (a.fresh) {
        DrawFloatRowsWith(a, b, FreshDepthOf(target));
    } else {
        DrawFloatRowsWith(a, b, StoredDepth{});
    }
}

template <bool Lazy>
[[gnu::always_inline]] inline void FlatFloatRow(int16_t y, int16_t xa, int16_t xb, float za, float zb,
                                                uint32_t colour, const RasterTarget& target)
{
    FloatRow row;
    if (SetUpFloatRow<Lazy>(y, xa, xb, za, zb, colour, target, row))
        DrawFloatRow<Lazy>(row, target);
}

// A row of a narrow triangle, four pixels a group in every build: for the short rows of small
// faces the wide lanes cost more than they save (5 % more instructions on a sphere of 64000
// faces).
template <bool Lazy>
[[gnu::always_inline]] inline void NarrowFloatRow(int16_t y, int16_t xa, int16_t xb, float za, float zb,
                                                  uint32_t colour, const RasterTarget& target)
{
    FloatRow row;
    if (!SetUpFloatRow<Lazy>(y, xa, xb, za, zb, colour, target, row))
        return;
#ifdef TRIVOLTA_AVX2_TARGET
    if (row.count >= WideSpanPixels)
        return DrawFloatRow<Lazy>(row, target);
#endif
    if (Lazy && row.fresh)
        DrawNarrowFloatRow(row, FreshDepthOf(target));
    else
        DrawNarrowFloatRow(row, StoredDepth{});
}

// A wide triangle's rows two at a time, each held until the next one is set up (the rows share
// no pixel, so their order does not matter).
template <bool Lazy>
[[gnu::noinline]] void DrawWideFloatTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, float z0, float z1,
                                             float z2, uint32_t colour, const RasterTarget& target)
{
    FloatRow held;
    bool holding = false;
    WalkTriangle(TriangleCorner<0, 1>{PackedX(p0), PackedY(p0), {}, {z0}},
                 TriangleCorner<0, 1>{PackedX(p1), PackedY(p1), {}, {z1}},
                 TriangleCorner<0, 1>{PackedX(p2), PackedY(p2), {}, {z2}}, RowsOf(target),
                 [&](int16_t y, const TriangleEdge<0, 1>& longEdge, const TriangleEdge<0, 1>& shortEdge) {
                     FloatRow row;
                     if (!SetUpFloatRow<Lazy>(y, longEdge.Column(), shortEdge.Column(), longEdge.f[0],
                                              shortEdge.f[0], colour, target, row))
                         return;
                     if (holding)
                         DrawFloatRows<Lazy>(held, row, target);
                     else
                         held = row;
                     holding = !holding;
                 });
    if (holding)
        DrawFloatRow<Lazy>(held, target);
}

} // namespace

void DrawFlatSpanFloat(int16_t y, int16_t xa, int16_t xb, float za, float zb, uint32_t colour,
                       const RasterTarget& target)
{
    WithDepthClearing(target,
                      [&](auto lazy) { FlatFloatRow<decltype(lazy)::value>(y, xa, xb, za, zb, colour, target); });
}

// Edge x in 24.8 as usual; edge depths in float32, slopes (z_end - z_start) / dy. A narrow
// triangle's rows one by one, in a walk that keeps the registers of the one-row loop.
void DrawFlatTriangleFloat(PackedPoint p0, PackedPoint p1, PackedPoint p2, float z0, float z1, float z2,
                           uint32_t colour, const RasterTarget& target)
{
    const int32_t x0 = PackedX(p0), x1 = PackedX(p1), x2 = PackedX(p2);
    const bool wide = std::max({x0, x1, x2}) - std::min({x0, x1, x2}) >= PairedRowPixels;
    WithDepthClearing(target, [&](auto lazy) {
        if (wide)
            return DrawWideFloatTriangle<decltype(lazy)::value>(p0, p1, p2, z0, z1, z2, colour, target);
        WalkTriangle(TriangleCorner<0, 1>{PackedX(p0), PackedY(p0), {}, {z0}},
                     TriangleCorner<0, 1>{PackedX(p1), PackedY(p1), {}, {z1}},
                     TriangleCorner<0, 1>{PackedX(p2), PackedY(p2), {}, {z2}}, RowsOf(target),
                     [&](int16_t y, const TriangleEdge<0, 1>& longEdge, const TriangleEdge<0, 1>& shortEdge) {
                         NarrowFloatRow<decltype(lazy)::value>(y, longEdge.Column(), shortEdge.Column(),
                                                               longEdge.f[0], shortEdge.f[0], colour, target);
                     });
    });
}
