#include "raster/gouraud_textured.h"

#include "raster/channel_pixels.h"
#include "raster/span_setup.h"
#include "raster/texel_index.h"
#include "raster/texel_product.h"
#include "raster/triangle_setup.h"
#ifdef TRIVOLTA_AVX2_TARGET
#include "raster/wide_lanes.h"
#endif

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

// The four-pixel lanes: depth, blue, green, red, u and v, lane i exactly at start + i * slope.
struct GouraudTexturedLanes {
    __m128i z, b, g, r, u, v;
    __m128i z4, b4, g4, r4, u4, v4; // four times the slopes
    const uint32_t* texture;

    // The four texels times the four lights, byte by byte as Modulate does; alpha 0xff.
    __m128i Pixels() const
    {
        alignas(16) uint32_t index[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(index), TexelIndices(u, v));
        const __m128i texels = _mm_setr_epi32(int32_t(texture[index[0]]), int32_t(texture[index[1]]),
                                              int32_t(texture[index[2]]), int32_t(texture[index[3]]));
        const __m128i alpha = _mm_set1_epi32(int32_t(0xff000000u));
        return _mm_or_si128(TexelProducts(texels, PackChannelPixels(b, g, r)), alpha);
    }

    void Advance()
    {
        z = _mm_add_epi32(z, z4);
        b = _mm_add_epi32(b, b4);
        g = _mm_add_epi32(g, g4);
        r = _mm_add_epi32(r, r4);
        u = _mm_add_epi32(u, u4);
        v = _mm_add_epi32(v, v4);
    }
};

#ifdef TRIVOLTA_AVX2_TARGET
// The AVX2 build's lanes: a row in groups of eight, the last group masked, every lane exactly at
// start + i * slope (wrapping) as the four-pixel groups and the single pixels after them hold it,
// stepped by eight slopes: fewer instructions than groups of four with the light in 16-bit words,
// on long rows too, and no single pixels after the groups, whose branches the processor
// mispredicts on short rows.
struct GouraudTexturedLanes8 {
    __m256i z, b, g, r, u, v;
    __m256i z8, b8, g8, r8, u8, v8;
    const uint32_t* texture;

    GouraudTexturedLanes8(__m128i bgrz, __m128i dbgrz, __m128i uv, __m128i duv, const uint32_t* map)
        : z(ExactStartLanes8<3>(BothHalves(bgrz), BothHalves(dbgrz))),
          b(ExactStartLanes8<0>(BothHalves(bgrz), BothHalves(dbgrz))),
          g(ExactStartLanes8<1>(BothHalves(bgrz), BothHalves(dbgrz))),
          r(ExactStartLanes8<2>(BothHalves(bgrz), BothHalves(dbgrz))),
          u(ExactStartLanes8<0>(BothHalves(uv), BothHalves(duv))),
          v(ExactStartLanes8<1>(BothHalves(uv), BothHalves(duv))),
          z8(EightSlopes<3>(BothHalves(dbgrz))), b8(EightSlopes<0>(BothHalves(dbgrz))),
          g8(EightSlopes<1>(BothHalves(dbgrz))), r8(EightSlopes<2>(BothHalves(dbgrz))),
          u8(EightSlopes<0>(BothHalves(duv))), v8(EightSlopes<1>(BothHalves(duv))), texture(map)
    {
    }

    // As the four-pixel lanes' Pixels, eight at once.
    __m256i Pixels() const
    {
        return _mm256_or_si256(TexelProducts8(GatherTexels8(texture, TexelIndices8(u, v)), PackChannelPixels(b, g, r)),
                               _mm256_set1_epi32(int32_t(0xff000000u)));
    }

    void Advance()
    {
        z = _mm256_add_epi32(z, z8);
        b = _mm256_add_epi32(b, b8);
        g = _mm256_add_epi32(g, g8);
        r = _mm256_add_epi32(r, r8);
        u = _mm256_add_epi32(u, u8);
        v = _mm256_add_epi32(v, v8);
    }
};
#endif

// -------------------------------------------------------------------------------------------
// One row: ends ordered, slopes (right - left) / width truncated for all six
// quantities, every quantity advanced exactly to column 0 on a left clip, left end in and right
// end out, strict depth test. The texel index ((v >> 8) * 512 + (u >> 8)) is masked into the
// map, so coordinates past 511 wrap instead of reading outside it. The count / 4 groups test
// four depths at once and fetch texels only when one passes; every pixel's values are exactly
// those of the pixel-by-pixel walk, which the count % 4 single pixels continue from lane 0. The
// AVX2 build walks rows of WideSpanPixels or more in groups of eight, the last one masked.
// -------------------------------------------------------------------------------------------
[[gnu::always_inline]] inline void GouraudTexturedRow(int16_t y, RowEnd a, RowEnd b, const uint32_t* texture, const RasterTarget& target)
{
    if (!OrderSpanEndsInView(y, target, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const double reciprocal = Reciprocal(span.width);
#ifdef TRIVOLTA_AVX2_TARGET
    // The same quotients as TruncatingDivide4, four doubles to a vector; u and v only.
    const __m256d r = _mm256_set1_pd(reciprocal);
    const __m128i dbgrz = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm_sub_epi32(b.bgrz, a.bgrz)), r));
    const __m128i duv =
        _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(_mm_sub_epi32(b.uv, a.uv)), _mm256_castpd256_pd128(r)));
#else
    const __m128i dbgrz = TruncatingDivide4(_mm_sub_epi32(b.bgrz, a.bgrz), reciprocal);
    const __m128i duv = TruncatingDivide4(_mm_sub_epi32(b.uv, a.uv), reciprocal);
#endif
    __m128i bgrz = a.bgrz, uv = a.uv;
    if (span.clipped > 0) {
        bgrz = _mm_add_epi32(bgrz, MultiplyLanes(dbgrz, span.clipped));
        uv = _mm_add_epi32(uv, MultiplyLanes(duv, span.clipped));
    }
    const int32_t offset = int32_t(y) * target.width + span.left;
    uint32_t* frame = target.frame + offset;
    int32_t* depth = target.depth + offset;
#ifdef TRIVOLTA_AVX2_TARGET
    if (span.count >= WideSpanPixels) {
        GouraudTexturedLanes8 lanes(bgrz, dbgrz, uv, duv, texture);
        WalkDepthGroups8(frame, depth, span.count, target.width - span.left, lanes);
        return;
    }
#else
    if (span.count >= 4) {
        const __m128i dbgrz4 = _mm_slli_epi32(dbgrz, 2), duv4 = _mm_slli_epi32(duv, 2);
        GouraudTexturedLanes lanes{ExactStartLanes<3>(bgrz, dbgrz), ExactStartLanes<0>(bgrz, dbgrz),
                                   ExactStartLanes<1>(bgrz, dbgrz), ExactStartLanes<2>(bgrz, dbgrz),
                                   ExactStartLanes<0>(uv, duv),     ExactStartLanes<1>(uv, duv),
                                   Broadcast<3>(dbgrz4),            Broadcast<0>(dbgrz4),
                                   Broadcast<1>(dbgrz4),            Broadcast<2>(dbgrz4),
                                   Broadcast<0>(duv4),              Broadcast<1>(duv4),
                                   texture};
        WalkDepthGroups(frame, depth, span.count >> 2, lanes);
        frame += span.count & ~3;
        depth += span.count & ~3;
        // Lane 0 after the groups: where the next single pixel stands.
        bgrz = _mm_setr_epi32(_mm_cvtsi128_si32(lanes.b), _mm_cvtsi128_si32(lanes.g), _mm_cvtsi128_si32(lanes.r),
                              _mm_cvtsi128_si32(lanes.z));
        uv = _mm_setr_epi32(_mm_cvtsi128_si32(lanes.u), _mm_cvtsi128_si32(lanes.v), 0, 0);
    }
#endif
    int32_t z = LaneValue<3>(bgrz), u = LaneValue<0>(uv), v = LaneValue<1>(uv);
    const int32_t dz = LaneValue<3>(dbgrz), du = LaneValue<0>(duv), dv = LaneValue<1>(duv);
    for (int32_t i = 0; i < (span.count & 3); ++i) {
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

// Attribute order of the triangle's vectors: blue, green, red, depth | u, v. Always inlined: out
// of line, g++ hands each corner back through memory and the walk's first read of it waits.
[[gnu::always_inline]] inline TriangleCorner<6> CornerOf(PackedPoint p, const GouraudCorner& c, MapCoord t)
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
    WalkTriangle<6, 0, EdgeWalk::InlineParts>(
        CornerOf(p0, c0, t0), CornerOf(p1, c1, t1), CornerOf(p2, c2, t2), RowsOf(target),
        [&](int16_t y, const TriangleEdge<6>& longEdge, const TriangleEdge<6>& shortEdge) __attribute__((always_inline)) {
            GouraudTexturedRow(y, {longEdge.Column(), longEdge.q[0], longEdge.q[1]},
                               {shortEdge.Column(), shortEdge.q[0], shortEdge.q[1]}, texture, target);
        });
}
