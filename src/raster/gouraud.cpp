#include "raster/gouraud.h"

#include "raster/span_setup.h"
#include "raster/triangle_setup.h"

namespace {

// The four-pixel lanes of a Gouraud span: depth in 24.8, each channel in 8.8.
struct GouraudLanes {
    __m128i z, b, g, r;
    __m128i z4, b4, g4, r4; // four times the slopes
    __m128i z1, b1, g1, r1; // the slopes, for the single pixels

    __m128i Depth() const { return z; }

    // Channels to bytes with saturation (so 0..255 even where an accumulator strays by a
    // fraction below zero), interleaved into b, g, r, 0xff per pixel.
    __m128i Pixels() const
    {
        const __m128i bg16 = _mm_packs_epi32(_mm_srai_epi32(b, 8), _mm_srai_epi32(g, 8));
        const __m128i rr16 = _mm_packs_epi32(_mm_srai_epi32(r, 8), _mm_srai_epi32(r, 8));
        const __m128i bgr8 = _mm_packus_epi16(bg16, rr16); // b0..b3 g0..g3 r0..r3 r0..r3
        const __m128i bg = _mm_unpacklo_epi8(bgr8, _mm_srli_si128(bgr8, 4));
        const __m128i ra = _mm_unpacklo_epi8(_mm_srli_si128(bgr8, 8),
                                             _mm_load_si128(reinterpret_cast<const __m128i*>(AlphaBytes)));
        return _mm_unpacklo_epi16(bg, ra);
    }

    void Advance()
    {
        z = _mm_add_epi32(z, z4);
        b = _mm_add_epi32(b, b4);
        g = _mm_add_epi32(g, g4);
        r = _mm_add_epi32(r, r4);
    }

    int32_t Depth0() const { return _mm_cvtsi128_si32(z); }
    uint32_t Pixel0() const { return uint32_t(_mm_cvtsi128_si32(Pixels())); }

    void AdvanceOne()
    {
        z = _mm_add_epi32(z, z1);
        b = _mm_add_epi32(b, b1);
        g = _mm_add_epi32(g, g1);
        r = _mm_add_epi32(r, r1);
    }
};

// Lane vectors starting at `start` with per-pixel `slope`.
void StartLanes(__m128i& lanes, __m128i& step4, __m128i& step1, int32_t start, int32_t slope)
{
    lanes = LaneStart(start, slope);
    step4 = _mm_set1_epi32(WrapMul(slope, 4));
    step1 = _mm_set1_epi32(slope);
}

// Left clip of a channel: the integer start advances by the whole part of slope * width.
int32_t ClipChannel(int32_t start, int32_t slope, int32_t clipped)
{
    return WrapAdd(start, WrapMul(slope, clipped) >> 8);
}

} // namespace

// -------------------------------------------------------------------------------------------
// One row of a Gouraud triangle: ends ordered, slopes over the whole span, then clipped to
// the view (colours advanced to their integer part at column 0), left end included, right end
// excluded, strict depth test.
// -------------------------------------------------------------------------------------------
void DrawGouraudSpan(int16_t y, GouraudSpanEnd a, GouraudSpanEnd b, const RasterTarget& target)
{
    if (!OrderSpanEnds(y, target.height, a, b))
        return;
    int32_t left = a.x, right = b.x;
    if (left >= target.width || right <= 0)
        return;
    const int32_t width = right - left;
    const int32_t dz = SpanSlope(b.z, a.z, width);
    const int32_t db = IntegerSpanSlope(b.b, a.b, width);
    const int32_t dg = IntegerSpanSlope(b.g, a.g, width);
    const int32_t dr = IntegerSpanSlope(b.r, a.r, width);
    const int32_t clipped = LeftClipWidth(left);
    left += clipped;
    if (right > target.width)
        right = target.width;

    GouraudLanes lanes;
    StartLanes(lanes.z, lanes.z4, lanes.z1, WrapAdd(a.z, WrapMul(dz, clipped)), dz);
    StartLanes(lanes.b, lanes.b4, lanes.b1, WrapMul(ClipChannel(a.b, db, clipped), 256), db);
    StartLanes(lanes.g, lanes.g4, lanes.g1, WrapMul(ClipChannel(a.g, dg, clipped), 256), dg);
    StartLanes(lanes.r, lanes.r4, lanes.r1, WrapMul(ClipChannel(a.r, dr, clipped), 256), dr);
    const int32_t row = int32_t(y) * target.width;
    WalkDepthSpan(target.frame + row + left, target.depth + row + left, right - left, lanes);
}

// Depth, blue, green, red stepped along the edges; each row gets the channels' integer parts.
void DrawGouraudTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, GouraudCorner c0, GouraudCorner c1,
                         GouraudCorner c2, const RasterTarget& target)
{
    auto corner = [](PackedPoint p, const GouraudCorner& c) {
        return TriangleCorner<4>{PackedX(p), PackedY(p), {c.z, c.b, c.g, c.r}, {}};
    };
    auto end = [](const TriangleEdge<4>& e) {
        return GouraudSpanEnd{e.Column(), e.q[0], e.q[1] >> 8, e.q[2] >> 8, e.q[3] >> 8};
    };
    WalkTriangle(corner(p0, c0), corner(p1, c1), corner(p2, c2),
                 [&](int16_t y, const TriangleEdge<4>& longEdge, const TriangleEdge<4>& shortEdge) {
                     DrawGouraudSpan(y, end(longEdge), end(shortEdge), target);
                 });
}
