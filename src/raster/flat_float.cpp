#include <cstring>

#include "raster/flat.h"
#include "raster/span_setup.h"
#include "raster/triangle_setup.h"
#include "raster/wide_groups.h"

namespace {

// The depth buffer element as float32 (the same 32 bits the integer rasterizers use).
float LoadFloatDepth(const int32_t* element)
{
    float z;
    std::memcpy(&z, element, sizeof z);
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
        FloatDepthLanes Narrow() const { return {first, z4, _mm256_castsi256_si128(colour)}; }
    };
    Wide8 Wide() const
    {
        const __m128 next = _mm_add_ps(z, z4);
        return {Join(z, next), z, next, z4, BothHalves(colour)};
    }
#endif
};

// -------------------------------------------------------------------------------------------
// One row with a float32 depth test. The groups of four test new < stored; the count % 4
// single pixels take lanes 0, 1, 2 as they stand after the last group and test new <= stored,
// so an equal depth keeps the earlier face in a group and takes the later one in the tail.
// -------------------------------------------------------------------------------------------
[[gnu::always_inline]] inline void FlatFloatRow(int16_t y, int16_t xa, int16_t xb, float za, float zb,
                                                uint32_t colour, const RasterTarget& target)
{
    DepthSpanEnd<float> a{xa, za}, b{xb, zb};
    if (!OrderFlatSpanEnds(y, target, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const float dz = float(((long double)b.z - (long double)a.z) / (long double)span.width);
    float z = a.z;
    if (span.clipped > 0)
        z = dz * float(span.clipped) + z; // one product and one sum in float32, not re-interpolated
    const int32_t count = span.count;
    const int32_t offset = int32_t(y) * target.width + span.left;
    uint32_t* frame = target.frame + offset;
    int32_t* depth = target.depth + offset;
    FloatDepthLanes groups{_mm_add_ps(_mm_set1_ps(z), _mm_mul_ps(_mm_set1_ps(dz), _mm_load_ps(LaneFactors))),
                           _mm_set1_ps(dz * 4.0f), _mm_set1_epi32(int32_t(colour | 0xff000000u))};
    WalkSpanGroups(frame, depth, count >> 2, groups);
    frame += count & ~3;
    depth += count & ~3;
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, groups.z);
    for (int32_t i = 0; i < (count & 3); ++i) {
        if (lanes[i] <= LoadFloatDepth(depth + i)) {
            frame[i] = colour | 0xff000000u;
            StoreFloatDepth(depth + i, lanes[i]);
        }
    }
}

} // namespace

void DrawFlatSpanFloat(int16_t y, int16_t xa, int16_t xb, float za, float zb, uint32_t colour,
                       const RasterTarget& target)
{
    FlatFloatRow(y, xa, xb, za, zb, colour, target);
}

// Edge x in 24.8 as usual; edge depths in float32, slopes (z_end - z_start) / dy.
void DrawFlatTriangleFloat(PackedPoint p0, PackedPoint p1, PackedPoint p2, float z0, float z1, float z2,
                           uint32_t colour, const RasterTarget& target)
{
    WalkTriangle(TriangleCorner<0, 1>{PackedX(p0), PackedY(p0), {}, {z0}},
                 TriangleCorner<0, 1>{PackedX(p1), PackedY(p1), {}, {z1}},
                 TriangleCorner<0, 1>{PackedX(p2), PackedY(p2), {}, {z2}},
                 RowsOf(target), [&](int16_t y, const TriangleEdge<0, 1>& longEdge, const TriangleEdge<0, 1>& shortEdge) {
                     FlatFloatRow(y, longEdge.Column(), shortEdge.Column(), longEdge.f[0], shortEdge.f[0],
                                       colour, target);
                 });
}
