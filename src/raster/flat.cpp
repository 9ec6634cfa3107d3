#include "raster/flat.h"

#include "raster/span_setup.h"
#include "raster/triangle_setup.h"
#include "raster/wide_groups.h"

namespace {

// Four depth lanes z, z + dz, z + 2 dz, z + 3 dz (by repeated addition) and one colour.
struct FlatLanes {
    __m128i z, z4, colour;

    __m128i Pixels() const { return colour; }
    void Advance() { z = _mm_add_epi32(z, z4); }
#ifdef TRIVOLTA_AVX2_TARGET
    struct Wide8 {
        __m256i z, z8, colour;

        __m256i Pixels() const { return colour; }
        void Advance() { z = _mm256_add_epi32(z, z8); }
    };
    Wide8 Wide() const { return {JoinSteps(z, z4), TwoSteps(z4), BothHalves(colour)}; }
#endif
};

// The pixels of a flat row from its first depth z and slope dz, tested against `depths`.
template <class Depths>
[[gnu::always_inline]] inline void FlatPixels(uint32_t* frame, int32_t* depth, int32_t count, int32_t z, int32_t dz,
                                              uint32_t colour, const Depths& depths)
{
    if (count >= 4) {
        const int32_t z_1 = WrapAdd(z, dz), z_2 = WrapAdd(z_1, dz), z_3 = WrapAdd(z_2, dz);
        FlatLanes lanes{_mm_setr_epi32(z, z_1, z_2, z_3), _mm_set1_epi32(WrapMul(dz, 4)),
                        _mm_set1_epi32(int32_t(colour))};
#ifdef TRIVOLTA_AVX2_TARGET
        auto wide = lanes.Wide();
        WalkWideSpan(frame, depth, count, wide, depths);
        return;
#else
        WalkDepthGroups(frame, depth, count >> 2, lanes, depths);
        frame += count & ~3;
        depth += count & ~3;
#endif
    }
    // Lane 0 after the groups, formed directly so the group loop keeps its registers.
    int32_t single = WrapAdd(z, WrapMul(dz, count & ~3));
    for (int32_t i = 0; i < (count & 3); ++i, single = WrapAdd(single, dz)) {
        const int32_t stored = depths.Load1(depth + i);
        if (single < stored) {
            frame[i] = colour;
            depth[i] = single;
        } else if constexpr (Depths::Fresh) {
            depth[i] = stored;
        }
    }
}

// -------------------------------------------------------------------------------------------
// One row of a flat triangle: depth in 24.8 over four lanes formed by repeated addition, strict
// signed depth test, left end included and right end excluded. The AVX2 build walks a row of
// four pixels or more in groups of eight, its last pixels in one masked group. Lazy: the target's
// depth is cleared by the spans (WithDepthClearing).
// -------------------------------------------------------------------------------------------
template <bool Lazy>
[[gnu::always_inline]] inline void FlatRow(int16_t y, int16_t xa, int16_t xb, int32_t za, int32_t zb,
                                           uint32_t colour, const RasterTarget& target)
{
    DepthSpanEnd<int32_t> a{xa, za}, b{xb, zb};
    if (!OrderFlatSpanEnds(y, target, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const int32_t dz = SpanSlope(b.z, a.z, span.width);
    const int32_t z = WrapAdd(a.z, WrapMul(dz, span.clipped));
    const int32_t count = span.count;
    const int32_t offset = int32_t(y) * target.width + span.left;
    uint32_t* frame = target.frame + offset;
    int32_t* depth = target.depth + offset;
    colour |= 0xff000000u;
    if constexpr (Lazy) {
        if (count > 0 && ClaimDepthRow(target, y, span.left, span.left + count))
            return FlatPixels(frame, depth, count, z, dz, colour, FreshDepthOf(target));
    }
    FlatPixels(frame, depth, count, z, dz, colour, StoredDepth{});
}

} // namespace

void DrawFlatSpan(int16_t y, int16_t xa, int16_t xb, int32_t za, int32_t zb, uint32_t colour,
                  const RasterTarget& target)
{
    WithDepthClearing(target, [&](auto lazy) { FlatRow<decltype(lazy)::value>(y, xa, xb, za, zb, colour, target); });
}

// Depth stepped along the edges in 24.8; each row gets both edge depths in full.
void DrawFlatTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, int16_t z0, int16_t z1, int16_t z2,
                      uint32_t colour, const RasterTarget& target)
{
    WithDepthClearing(target, [&](auto lazy) {
        WalkTriangle(TriangleCorner<1>{PackedX(p0), PackedY(p0), {z0}, {}},
                     TriangleCorner<1>{PackedX(p1), PackedY(p1), {z1}, {}},
                     TriangleCorner<1>{PackedX(p2), PackedY(p2), {z2}, {}}, RowsOf(target),
                     [&](int16_t y, const TriangleEdge<1>& longEdge, const TriangleEdge<1>& shortEdge) {
                         FlatRow<decltype(lazy)::value>(y, longEdge.Column(), shortEdge.Column(),
                                                        _mm_cvtsi128_si32(longEdge.q[0]),
                                                        _mm_cvtsi128_si32(shortEdge.q[0]), colour, target);
                     });
    });
}
