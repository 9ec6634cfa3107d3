#include "raster/gouraud_textured.h"

#include "raster/span_setup.h"
#include "raster/texel_index.h"
#include "raster/triangle_setup.h"

namespace {

// A row end: blue, green, red, depth in one vector and u, v in the low lanes of another, all
// 24.8 (the layout of the triangle's attribute vectors).
struct RowEnd {
    int16_t x;
    __m128i bgrz, uv;
};

// Texel times light per channel, the upper byte of each 16-bit product: 255 x 255 gives 254.
// The light is the channel accumulator's integer part, kept in 0..255 by the saturating packs
// (it can stray past the range only through rounding at a span end). Byte 3 is 0xff.
inline uint32_t Modulate(uint32_t texel, __m128i bgrz)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i light16 = _mm_packs_epi32(_mm_srai_epi32(bgrz, 8), zero);
    const __m128i light = _mm_unpacklo_epi8(_mm_packus_epi16(light16, zero), zero);
    const __m128i texel16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(texel)), zero);
    const __m128i product = _mm_srli_epi16(_mm_mullo_epi16(texel16, light), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(product, zero))) | 0xff000000u;
}

// -------------------------------------------------------------------------------------------
// One row, pixel by pixel: ends ordered, slopes (right - left) / width truncated for all six
// quantities, every quantity advanced exactly to column 0 on a left clip, left end in and right
// end out, strict depth test. The texel index ((v >> 8) * 512 + (u >> 8)) is masked into the
// map, so coordinates past 511 wrap instead of reading outside it.
// -------------------------------------------------------------------------------------------
[[gnu::always_inline]] inline void GouraudTexturedRow(int16_t y, RowEnd a, RowEnd b, const uint32_t* texture, const RasterTarget& target)
{
    if (!OrderSpanEndsInView(y, target.width, target.height, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const double reciprocal = Reciprocal(span.width);
    const __m128i dbgrz = TruncatingDivide4(_mm_sub_epi32(b.bgrz, a.bgrz), reciprocal);
    const __m128i duv = TruncatingDivide4(_mm_sub_epi32(b.uv, a.uv), reciprocal);
    __m128i bgrz = a.bgrz, uv = a.uv;
    if (span.clipped > 0) {
        bgrz = _mm_add_epi32(bgrz, MultiplyLanes(dbgrz, span.clipped));
        uv = _mm_add_epi32(uv, MultiplyLanes(duv, span.clipped));
    }
    int32_t z = LaneValue<3>(bgrz), u = LaneValue<0>(uv), v = LaneValue<1>(uv);
    const int32_t dz = LaneValue<3>(dbgrz), du = LaneValue<0>(duv), dv = LaneValue<1>(duv);

    const int32_t offset = int32_t(y) * target.width + span.left;
    uint32_t* const frame = target.frame + offset;
    int32_t* const depth = target.depth + offset;
    for (int32_t i = 0; i < span.count; ++i) {
        if (z < depth[i]) {
            frame[i] = Modulate(texture[TexelIndex(u, v)], bgrz);
            depth[i] = z;
        }
        bgrz = _mm_add_epi32(bgrz, dbgrz);
        z = WrapAdd(z, dz);
        u = WrapAdd(u, du);
        v = WrapAdd(v, dv);
    }
}

// Attribute order of the triangle's vectors: blue, green, red, depth | u, v.
TriangleCorner<6> CornerOf(PackedPoint p, const GouraudCorner& c, MapCoord t)
{
    return TriangleCorner<6>(PackedX(p), PackedY(p), {c.b, c.g, c.r, c.z, MapCoordU(t), MapCoordV(t)});
}

} // namespace

void DrawGouraudTexturedSpan(int16_t y, const GouraudTexturedSpanEnd& a, const GouraudTexturedSpanEnd& b,
                             const uint32_t* texture, const RasterTarget& target)
{
    auto end = [](const GouraudTexturedSpanEnd& e) {
        return RowEnd{e.x, _mm_setr_epi32(e.b, e.g, e.r, e.z), _mm_setr_epi32(e.u, e.v, 0, 0)};
    };
    GouraudTexturedRow(y, end(a), end(b), texture, target);
}

// Seven quantities stepped along the edges in 24.8 (x, depth, three colours, u, v); every row
// gets both edges' values in full, colours with their fraction.
void DrawGouraudTexturedTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, GouraudCorner c0,
                                 GouraudCorner c1, GouraudCorner c2, MapCoord t0, MapCoord t1, MapCoord t2,
                                 const uint32_t* texture, const RasterTarget& target)
{
    WalkTriangle(CornerOf(p0, c0, t0), CornerOf(p1, c1, t1), CornerOf(p2, c2, t2),
                 [&](int16_t y, const TriangleEdge<6>& longEdge, const TriangleEdge<6>& shortEdge) {
                     GouraudTexturedRow(y, {longEdge.Column(), longEdge.q[0], longEdge.q[1]},
                                        {shortEdge.Column(), shortEdge.q[0], shortEdge.q[1]}, texture, target);
                 });
}
