#include "raster/gouraud.h"

#include <cstddef>
#include <cstring>

#include "raster/channel_pixels.h"
#include "raster/span_setup.h"
#include "raster/triangle_setup.h"
#include "raster/wide_groups.h"

namespace {

// The Gouraud attributes travel as one vector in the corner's own order: blue, green, red,
// depth. Span ends carry them in 24.8 (channels with the edge's fraction, dropped by the span).
constexpr int BlueLane = 0, GreenLane = 1, RedLane = 2, DepthLane = 3;

// Clears the fraction of the channel lanes and keeps the depth lane whole.
inline __m128i ChannelIntegerMask() { return _mm_setr_epi32(~0xff, ~0xff, ~0xff, -1); }

// Blue, green, red lanes of v (8.8) to bytes with saturation and alpha 0xff: one pixel.
inline uint32_t PixelOf(__m128i v)
{
    const __m128i words = _mm_packs_epi32(_mm_srai_epi32(v, 8), _mm_setzero_si128());
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words))) | 0xff000000u;
}

// The four-pixel lanes of a Gouraud span: depth in 24.8, each channel in 8.8.
struct GouraudLanes {
    __m128i z, b, g, r;
    __m128i z4, b4, g4, r4; // four times the slopes

    __m128i Pixels() const { return PackChannelPixels(b, g, r); }

    void Advance()
    {
        z = _mm_add_epi32(z, z4);
        b = _mm_add_epi32(b, b4);
        g = _mm_add_epi32(g, g4);
        r = _mm_add_epi32(r, r4);
    }
#ifdef TRIVOLTA_AVX2_TARGET
    struct Wide8 {
        __m256i z, b, g, r;
        __m256i z8, b8, g8, r8;

        __m256i Pixels() const { return PackChannelPixels(b, g, r); }
        void Advance()
        {
            z = _mm256_add_epi32(z, z8);
            b = _mm256_add_epi32(b, b8);
            g = _mm256_add_epi32(g, g8);
            r = _mm256_add_epi32(r, r8);
        }
    };
    Wide8 Wide() const
    {
        return {JoinSteps(z, z4), JoinSteps(b, b4), JoinSteps(g, g4), JoinSteps(r, r4),
                TwoSteps(z4),     TwoSteps(b4),     TwoSteps(g4),     TwoSteps(r4)};
    }
#endif
};

#ifdef TRIVOLTA_AVX2_TARGET
// -------------------------------------------------------------------------------------------
// The lanes of a span whose channels stay inside 0 .. 65535 (8.8) at both ends, and so at every
// pixel between them: the wide groups step each channel as a 16-bit word, which holds the same
// value as the 32-bit lane, and the pixels' bytes are the words' high bytes. `low` holds the
// words blue, green, red, alpha of pixels 0, 1 (first half) and 4, 5 (second half), `high`
// those of pixels 2, 3 and 6, 7, so that one pack of both gives the eight pixels in order. The
// alpha word is 0xff00 and does not step.
// -------------------------------------------------------------------------------------------
struct GouraudWordLanes : GouraudLanes {
    struct Wide8 {
        __m256i z, low, high;
        __m256i z8, words8;

        __m256i Pixels() const
        {
            return _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8));
        }
        void Advance()
        {
            z = _mm256_add_epi32(z, z8);
            low = _mm256_add_epi16(low, words8);
            high = _mm256_add_epi16(high, words8);
        }
    };
    // The low words of blue and green in one 32-bit lane, of red and alpha in the other, then
    // interleaved per pixel.
    static void Words(__m256i b, __m256i g, __m256i r, __m256i a, __m256i& low, __m256i& high)
    {
        const __m256i bg = _mm256_blend_epi16(b, _mm256_slli_epi32(g, 16), 0xaa);
        const __m256i ra = _mm256_blend_epi16(r, _mm256_slli_epi32(a, 16), 0xaa);
        low = _mm256_unpacklo_epi32(bg, ra);
        high = _mm256_unpackhi_epi32(bg, ra);
    }
    Wide8 Wide() const
    {
        Wide8 w{JoinSteps(z, z4), {}, {}, TwoSteps(z4), {}};
        Words(JoinSteps(b, b4), JoinSteps(g, g4), JoinSteps(r, r4), _mm256_set1_epi32(0xff00), w.low, w.high);
        __m256i steps, unused;
        Words(TwoSteps(b4), TwoSteps(g4), TwoSteps(r4), _mm256_setzero_si256(), steps, unused);
        w.words8 = steps;
        return w;
    }
};

// The word lanes save about eight instructions a group of eight and cost about thirty a span to
// set up and check: they pay on spans of four such groups.
constexpr int32_t WordLanesFromPixels = 32;

// Whether every channel of a span's pixels lies inside 0 .. 65535: its first and its last pixel
// do (the lanes step linearly between them).
inline bool ChannelsFitWords(__m128i first, __m128i last)
{
    const __m128i high = _mm_setr_epi32(int32_t(0xffff0000u), int32_t(0xffff0000u), int32_t(0xffff0000u), 0);
    return _mm_testz_si128(_mm_or_si128(first, last), high);
}
#endif

// The pixels of a Gouraud row from its first pixel's attributes and their slopes, tested
// against `depths`.
template <class Depths>
[[gnu::always_inline]] inline void GouraudPixels(uint32_t* frame, int32_t* depth, int32_t count, __m128i start,
                                                 __m128i slopes, const Depths& depths)
{
    __m128i single = start; // blue, green, red, depth of the next single pixel
    if (count >= 4) {
        const __m128 slopesF = _mm_cvtepi32_ps(slopes);
        const __m128i slopes4 = _mm_slli_epi32(slopes, 2);
        GouraudLanes lanes{StartLanes<DepthLane>(start, slopesF), StartLanes<BlueLane>(start, slopesF),
                           StartLanes<GreenLane>(start, slopesF), StartLanes<RedLane>(start, slopesF),
                           Broadcast<DepthLane>(slopes4),         Broadcast<BlueLane>(slopes4),
                           Broadcast<GreenLane>(slopes4),         Broadcast<RedLane>(slopes4)};
#ifdef TRIVOLTA_AVX2_TARGET
        // Every pixel in groups of eight, the last one masked, where the lanes of a group hold
        // what single pixels would (always in a triangle's rows, whose depths are 16-bit).
        if (ExactLaneSlopes(slopes)) {
            if (count >= WordLanesFromPixels && ChannelsFitWords(start, _mm_add_epi32(start, MultiplyLanes(slopes, count - 1)))) {
                auto words = GouraudWordLanes{lanes}.Wide();
                WalkWideSpan(frame, depth, count, words, depths);
            } else {
                auto wide = lanes.Wide();
                WalkWideSpan(frame, depth, count, wide, depths);
            }
            return;
        }
#endif
        WalkDepthGroups(frame, depth, count >> 2, lanes, depths);
        const int32_t done = count & ~3;
        frame += done;
        depth += done;
        // Lane 0 after the groups, formed directly so the group loop keeps its registers.
        if (count & 3)
            single = _mm_add_epi32(start, MultiplyLanes(slopes, done));
    }
    int32_t z = _mm_cvtsi128_si32(Broadcast<DepthLane>(single));
    const int32_t dz = _mm_cvtsi128_si32(Broadcast<DepthLane>(slopes));
    for (int32_t i = 0; i < (count & 3); ++i) {
        const int32_t stored = depths.Load1(depth + i);
        if (z < stored) {
            frame[i] = PixelOf(single);
            depth[i] = z;
        } else if constexpr (Depths::Fresh) {
            depth[i] = stored;
        }
        single = _mm_add_epi32(single, slopes);
        z = WrapAdd(z, dz);
    }
}

// -------------------------------------------------------------------------------------------
// One row of a Gouraud triangle from its two ends (either order), each a column and a vector
// of blue, green, red and depth in 24.8: ends ordered, slopes over the whole span, then clipped
// to the view (colours advanced to their integer part at column 0), left end included, right
// end excluded, strict depth test. The count / 4 groups step lane vectors; the count % 4
// single pixels continue from lane 0 with all four quantities in one vector (in the AVX2 build,
// groups of eight and one masked group where the lanes are exact). Lazy: the target's depth is
// cleared by the spans (WithDepthClearing).
// -------------------------------------------------------------------------------------------
struct GouraudRowEnd {
    int16_t x;
    __m128i q; // blue, green, red, depth
};

template <bool Lazy>
[[gnu::always_inline]] inline void GouraudRow(int16_t y, int16_t xa, int16_t xb, __m128i qa, __m128i qb,
                                              const RasterTarget& target)
{
    GouraudRowEnd a{xa, qa}, b{xb, qb};
    if (!OrderSpanEndsInView(y, target, a, b))
        return;
    const SpanColumns span = ClipSpanColumns(a.x, b.x, target.width);
    const __m128i mask = ChannelIntegerMask();
    __m128i start = _mm_and_si128(a.q, mask);
    const __m128i slopes = TruncatingDivide4(_mm_sub_epi32(_mm_and_si128(b.q, mask), start),
                                             Reciprocal(span.width));
    if (span.clipped > 0)
        start = _mm_add_epi32(start, _mm_and_si128(MultiplyLanes(slopes, span.clipped), mask));

    const int32_t count = span.count;
    const int32_t offset = int32_t(y) * target.width + span.left;
    uint32_t* frame = target.frame + offset;
    int32_t* depth = target.depth + offset;
    if constexpr (Lazy) {
        if (count > 0 && ClaimDepthRow(target, y, span.left, span.left + count))
            return GouraudPixels(frame, depth, count, start, slopes, FreshDepthOf(target));
    }
    GouraudPixels(frame, depth, count, start, slopes, StoredDepth{});
}

// The corner's blue, green, red (zero-extended) and depth (sign-extended) as one vector,
// read as the four 16-bit words they are stored in.
static_assert(sizeof(GouraudCorner) == 8 && offsetof(GouraudCorner, g) == 2 && offsetof(GouraudCorner, r) == 4 &&
              offsetof(GouraudCorner, z) == 6);
__m128i CornerAttributes(const GouraudCorner& c)
{
    int64_t words;
    std::memcpy(&words, &c, sizeof words);
    const __m128i wide = _mm_unpacklo_epi16(_mm_cvtsi64_si128(words), _mm_setzero_si128());
    const __m128i depthSign = _mm_setr_epi32(0, 0, 0, 0x8000);
    return _mm_sub_epi32(_mm_xor_si128(wide, depthSign), depthSign);
}

} // namespace

void DrawGouraudSpan(int16_t y, const GouraudSpanEnd& a, const GouraudSpanEnd& b, const RasterTarget& target)
{
    auto attributes = [](const GouraudSpanEnd& e) {
        return _mm_setr_epi32(WrapMul(e.b, 256), WrapMul(e.g, 256), WrapMul(e.r, 256), e.z);
    };
    WithDepthClearing(target, [&](auto lazy) {
        GouraudRow<decltype(lazy)::value>(y, a.x, b.x, attributes(a), attributes(b), target);
    });
}

// Depth, blue, green, red stepped along the edges; each row gets the channels' integer parts.
void DrawGouraudTriangle(PackedPoint p0, PackedPoint p1, PackedPoint p2, GouraudCorner c0, GouraudCorner c1,
                         GouraudCorner c2, const RasterTarget& target)
{
    auto corner = [](PackedPoint p, const GouraudCorner& c) {
        TriangleCorner<4> corner;
        corner.x = PackedX(p);
        corner.y = PackedY(p);
        corner.q[0] = CornerAttributes(c);
        return corner;
    };
    WithDepthClearing(target, [&](auto lazy) {
        WalkTriangle<4, 0, EdgeWalk::InlineParts>(
            corner(p0, c0), corner(p1, c1), corner(p2, c2), RowsOf(target),
            [&](int16_t y, const TriangleEdge<4>& longEdge, const TriangleEdge<4>& shortEdge) __attribute__((always_inline)) {
                GouraudRow<decltype(lazy)::value>(y, longEdge.Column(), shortEdge.Column(), longEdge.q[0],
                                                  shortEdge.q[0], target);
            });
    });
}
