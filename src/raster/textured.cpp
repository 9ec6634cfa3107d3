#include "raster/textured.h"

#include "raster/span_setup.h"
#include "raster/texel_index.h"
#include "raster/triangle_setup.h"
#ifdef TRIVOLTA_AVX2_TARGET
#include "raster/wide_lanes.h"
#endif

namespace {

constexpr int32_t MapCoordLimit = 512; // corner coordinates must lie in 0..511

// A span row's quantities travel as one vector in this order.
constexpr int ULane = 0, VLane = 1, DepthLane = 2;

#ifdef TRIVOLTA_AVX2_TARGET
// The same in groups of eight (AVX2 build).
struct TexturedLanes8 {
    __m256i z, u, v;
    __m256i z8, u8, v8;
    const uint32_t* map;

    [[gnu::always_inline]] __m256i Pixels() const { return GatherTexels8(map, TexelIndices8(u, v)); }

    void Advance()
    {
        z = _mm256_add_epi32(z, z8);
        u = _mm256_add_epi32(u, u8);
        v = _mm256_add_epi32(v, v8);
    }
};
#endif

// The four-pixel lanes of a textured span: u, v and z in 24.8.
struct TexturedLanes {
    __m128i z, u, v;
    __m128i z4, u4, v4; // four times the slopes
    const uint32_t* map;

    // The four texels, fetched one by one: only for a group with a passing lane.
    __m128i Pixels() const
    {
        alignas(16) uint32_t index[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(index), TexelIndices(u, v));
        return _mm_setr_epi32(int32_t(map[index[0]]), int32_t(map[index[1]]), int32_t(map[index[2]]),
                              int32_t(map[index[3]]));
    }

    void Advance()
    {
        z = _mm_add_epi32(z, z4);
        u = _mm_add_epi32(u, u4);
        v = _mm_add_epi32(v, v4);
    }
#ifdef TRIVOLTA_AVX2_TARGET
    TexturedLanes8 Wide() const
    {
        return {JoinSteps(z, z4), JoinSteps(u, u4), JoinSteps(v, v4), TwoSteps(z4), TwoSteps(u4), TwoSteps(v4), map};
    }
#endif
};

// -------------------------------------------------------------------------------------------
// One row of a textured triangle from its two ends (either order), each a column and a vector
// of u, v and z in 24.8: ends ordered, slopes (right - left) / width truncated over the whole
// span, every quantity advanced exactly at a left clip, left end included and right end
// excluded, strict depth test. A pixel takes the nearest-lower texel ((v >> 8) * 512 +
// (u >> 8)): no filtering, no rounding. The count / 4 groups mask the index into the map; the
// count % 4 single pixels continue from lane 0 and mask it too, which changes nothing for
// coordinates within 0..511 and keeps every read inside the map for any span. The AVX2 build
// walks the row in groups of eight, the last one masked, where the lanes are exact.
// -------------------------------------------------------------------------------------------
[[gnu::always_inline]] inline void TexturedRow(int16_t y, int16_t xa, int16_t xb, __m128i qa, __m128i qb,
                                               const uint32_t* map, const RasterTarget& target)
{
    struct End {
        int16_t x;
        __m128i q;
    } a{xa, qa}, b{xb, qb};
    if (!OrderSpanEndsInView(y, target, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const __m128i slopes = TruncatingDivide4(_mm_sub_epi32(b.q, a.q), Reciprocal(span.width));
    const __m128i start = _mm_add_epi32(a.q, MultiplyLanes(slopes, span.clipped));

    const int32_t offset = int32_t(y) * target.width + span.left;
    uint32_t* frame = target.frame + offset;
    int32_t* depth = target.depth + offset;
    int32_t u = LaneValue<ULane>(start), v = LaneValue<VLane>(start), z = LaneValue<DepthLane>(start);
    if (span.count >= 4) {
        const __m128 slopesF = _mm_cvtepi32_ps(slopes);
        const __m128i slopes4 = _mm_slli_epi32(slopes, 2);
        TexturedLanes lanes{StartLanes<DepthLane>(start, slopesF), StartLanes<ULane>(start, slopesF),
                            StartLanes<VLane>(start, slopesF),     Broadcast<DepthLane>(slopes4),
                            Broadcast<ULane>(slopes4),             Broadcast<VLane>(slopes4),
                            map};
#ifdef TRIVOLTA_AVX2_TARGET
        if (ExactLaneSlopes(slopes)) {
            TexturedLanes8 wide = lanes.Wide();
            WalkDepthGroups8(frame, depth, span.count, target.width - span.left, wide);
            return;
        }
#endif
        WalkDepthGroups(frame, depth, span.count >> 2, lanes);
        frame += span.count & ~3;
        depth += span.count & ~3;
        // Lane 0 starts exactly at the start value and adds four slopes per group.
        u = _mm_cvtsi128_si32(lanes.u);
        v = _mm_cvtsi128_si32(lanes.v);
        z = _mm_cvtsi128_si32(lanes.z);
    }
    const int32_t du = LaneValue<ULane>(slopes), dv = LaneValue<VLane>(slopes), dz = LaneValue<DepthLane>(slopes);
    for (int32_t i = 0; i < (span.count & 3); ++i) {
        if (z < depth[i]) {
            frame[i] = map[TexelIndex(u, v)];
            depth[i] = z;
        }
        u = WrapAdd(u, du);
        v = WrapAdd(v, dv);
        z = WrapAdd(z, dz);
    }
}

// A corner's coordinate outside 0..511 as a signed 16-bit value.
inline bool CoordOutside(MapCoord c)
{
    const int16_t u = int16_t(MapCoordU(c)), v = int16_t(MapCoordV(c));
    return u < 0 || u >= MapCoordLimit || v < 0 || v >= MapCoordLimit;
}

} // namespace

void DrawTexturedSpan(int16_t y, const TexturedSpanEnd& a, const TexturedSpanEnd& b, const uint32_t* map,
                      const RasterTarget& target)
{
    TexturedRow(y, a.x, b.x, _mm_setr_epi32(a.u, a.v, a.z, 0), _mm_setr_epi32(b.u, b.v, b.z, 0), map, target);
}

// ---------------------------------------------------------------------------------------------
// u, v and z stepped along the edges in 24.8 like every attribute of the shared set-up, each
// row handed on in full (no fraction dropped). Before that, three rejections: the shared one
// (all x or all y negative), a triangle wholly below and right of the view, and any corner
// coordinate outside the map, which the interpolation could then leave.
// ---------------------------------------------------------------------------------------------
void DrawTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, MapCoord c0, MapCoord c1, MapCoord c2,
                          int16_t z0, int16_t z1, int16_t z2, const uint32_t* map, const RasterTarget& target)
{
    const int32_t w = target.width, h = target.height;
    if (PackedY(p0) >= h && PackedY(p1) >= h && PackedY(p2) >= h && PackedX(p0) >= w && PackedX(p1) >= w &&
        PackedX(p2) >= w)
        return;
    if (CoordOutside(c0) || CoordOutside(c1) || CoordOutside(c2))
        return;
    auto corner = [](PackedPoint p, MapCoord c, int16_t z) {
        return TriangleCorner<3>{PackedX(p), PackedY(p), {MapCoordU(c), MapCoordV(c), z}};
    };
    WalkTriangle<3, 0, EdgeWalk::InlineParts>(
        corner(p0, c0, z0), corner(p1, c1, z1), corner(p2, c2, z2), RowsOf(target),
        [&](int16_t y, const TriangleEdge<3>& longEdge, const TriangleEdge<3>& shortEdge) __attribute__((always_inline)) {
            TexturedRow(y, longEdge.Column(), shortEdge.Column(), longEdge.q[0], shortEdge.q[0], map, target);
        });
}
