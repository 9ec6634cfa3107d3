// Span rules shared by the span routines: row test, empty span, end ordering, clip widths,
// lane starts, masked stores and the four-pixel groups of the integer and float-depth spans.
#pragma once
#include <emmintrin.h>

#include <cstdint>
#include <utility>

#include "raster/divide.h"
#include "math/fixed_point.h"
#include "raster/lane_constants.h"
#include "raster/lazy_depth.h"
#include "raster/raster_target.h"

// A span end carrying only a depth (24.8 integer or float32), as the flat spans take them.
template <class Depth>
struct DepthSpanEnd {
    int16_t x;
    Depth z;
};

// Rows outside 0 .. height - 1 (or outside the target's band) and spans whose ends are equal
// draw nothing; otherwise the ends are ordered left < right, each keeping its attributes. End
// needs an `x` member.
template <class End>
inline bool OrderSpanEnds(int16_t y, const RasterTarget& target, End& a, End& b)
{
    if (y < 0 || y >= target.height || !target.InBand(y))
        return false;
    if (a.x == b.x)
        return false;
    if (a.x > b.x)
        std::swap(a, b);
    return true;
}

// The flat spans' view test after ordering: left > ViewWidth (not >=) or right <= 0 draws
// nothing. A span starting at ViewWidth passes but is left no pixel by the right clip.
template <class Depth>
inline bool OrderFlatSpanEnds(int16_t y, const RasterTarget& target, DepthSpanEnd<Depth>& a, DepthSpanEnd<Depth>& b)
{
    return OrderSpanEnds(y, target, a, b) && a.x <= target.width && b.x > 0;
}

// The view test of every other span: left >= ViewWidth or right <= 0 draws nothing.
template <class End>
inline bool OrderSpanEndsInView(int16_t y, const RasterTarget& target, End& a, End& b)
{
    return OrderSpanEnds(y, target, a, b) && a.x < target.width && b.x > 0;
}

// Columns cut off at the left border (0 when the span starts inside the view).
inline int32_t LeftClipWidth(int32_t left) { return left < 0 ? -left : 0; }

// The columns an ordered span visits. `width` = right - left before any clip is the divisor
// of the per-pixel slopes; `clipped` columns are cut at the left border (every quantity then
// advances by its slope times `clipped`); `count` pixels follow from column `left`, the right
// end cut to the view width and never drawn itself.
struct SpanColumns {
    int32_t width, clipped, left, count;
};
inline SpanColumns ClipSpanColumns(int32_t left, int32_t right, uint16_t viewWidth)
{
    const int32_t clipped = LeftClipWidth(left);
    const int32_t visibleRight = right > viewWidth ? int32_t(viewWidth) : right;
    return SpanColumns{right - left, clipped, left + clipped, visibleRight - (left + clipped)};
}

// Per-pixel slope of a 24.8 quantity over the span width (> 0), truncated toward zero.
inline int32_t SpanSlope(int32_t right, int32_t left, int32_t width) {
    return TruncatingDivide(WrapSub(right, left), width);
}
// Per-pixel slope in 8.8 of an integer quantity (a colour channel).
inline int32_t IntegerSpanSlope(int32_t right, int32_t left, int32_t width)
{
    return TruncatingDivide(WrapMul(WrapSub(right, left), 256), width);
}

// Lane i = start + i * slope with i * slope formed as the single-precision product of the slope
// and LaneFactors, rounded to nearest: exact while |3 * slope| < 2^24, which holds for every
// span of 16-bit corner values; beyond that lanes 1 to 3 carry the rounding of the product.
// The vector form takes start and slope already in every lane.
inline __m128i LaneStart(__m128i start, __m128 slope)
{
    return _mm_add_epi32(start, _mm_cvtps_epi32(_mm_mul_ps(slope, _mm_load_ps(LaneFactors))));
}
inline __m128i LaneStart(int32_t start, int32_t slope)
{
    return LaneStart(_mm_set1_epi32(start), _mm_cvtepi32_ps(_mm_set1_epi32(slope)));
}

// Lane i = start + i * slope exactly, with 32-bit wrap-around, for slopes of any size; start and
// slope already in every lane. Stepping such lanes by four times the slope gives every pixel
// the value that adding the slope pixel by pixel gives.
inline __m128i ExactLaneStart(__m128i start, __m128i slope)
{
    const __m128i twice = _mm_add_epi32(slope, slope);
    const __m128i steps = _mm_unpacklo_epi64(_mm_unpacklo_epi32(_mm_setzero_si128(), slope),
                                             _mm_unpacklo_epi32(twice, _mm_add_epi32(twice, slope)));
    return _mm_add_epi32(start, steps);
}

// The low 32 bits of every lane times k (wrapping, as the scalar WrapMul).
inline __m128i MultiplyLanes(__m128i v, int32_t k)
{
    const __m128i factor = _mm_set1_epi32(k);
    const __m128i even = _mm_mul_epu32(v, factor);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(v, 32), factor);
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, 0x08), _mm_shuffle_epi32(odd, 0x08));
}

// One 32-bit lane of v as a scalar.
template <int Lane>
inline int32_t LaneValue(__m128i v)
{
    return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, Lane * 0x55));
}

// Lane `Lane` of v in every lane.
template <int Lane>
inline __m128i Broadcast(__m128i v)
{
    return _mm_shuffle_epi32(v, Lane * 0x55);
}

// The four-pixel lane vector of quantity `Lane` of a span: its start value and its slope (as a
// float) taken from lane `Lane` of the vectors of all quantities, lane i at start + i * slope.
template <int Lane>
inline __m128i StartLanes(__m128i start, __m128 slopes)
{
    return LaneStart(Broadcast<Lane>(start), _mm_shuffle_ps(slopes, slopes, Lane * 0x55));
}

// The same with the exact integer lane starts of ExactLaneStart.
template <int Lane>
inline __m128i ExactStartLanes(__m128i start, __m128i slopes)
{
    return ExactLaneStart(Broadcast<Lane>(start), Broadcast<Lane>(slopes));
}

// Lanes of `value` where mask is all ones, lanes of `old` elsewhere.
inline __m128i Blend(__m128i mask, __m128i value, __m128i old)
{
    return _mm_or_si128(_mm_and_si128(mask, value), _mm_andnot_si128(mask, old));
}

// Writes `value` into the 16 bytes at p only in the lanes where mask is all ones.
inline void StoreMasked(void* p, __m128i mask, __m128i value)
{
    __m128i* const at = static_cast<__m128i*>(p);
    _mm_storeu_si128(at, Blend(mask, value, _mm_loadu_si128(at)));
}

// The depth lanes of a group: 24.8 integers or float32, passing where new < stored (signed
// for the integers).
inline __m128i DepthBits(__m128i z) { return z; }
inline __m128i DepthBits(__m128 z) { return _mm_castps_si128(z); }
inline __m128i PassingLanes(__m128i z, __m128i stored) { return _mm_cmpgt_epi32(stored, z); }
inline __m128i PassingLanes(__m128 z, __m128i stored)
{
    return _mm_castps_si128(_mm_cmplt_ps(z, _mm_castsi128_ps(stored)));
}

// ---------------------------------------------------------------------------------------------
// The groups of four of a span. A group compares its four depths (new < stored) at once, is
// skipped when none passes, and writes pixels and depths only in the passing lanes: when all
// four pass (the usual case) the stores need not read the old pixels. Lanes holds the four
// depths in `z` (integer or float vector) and provides Pixels() and Advance(); Pixels() is
// only asked for when a lane passes. Always inlined: called out of line, the lanes live in
// memory and every group's step waits on the store of the last.
// ---------------------------------------------------------------------------------------------
template <class Lanes, class Depths = StoredDepth>
[[gnu::always_inline]] inline void WalkDepthGroups(uint32_t* frame, int32_t* depth, int32_t groups, Lanes& lanes,
                                                   const Depths& depths = {})
{
    for (; groups > 0; --groups, frame += 4, depth += 4) {
        __m128i* const frameAt = reinterpret_cast<__m128i*>(frame);
        __m128i* const depthAt = reinterpret_cast<__m128i*>(depth);
        const __m128i z = DepthBits(lanes.z), stored = depths.Load4(depth);
        const __m128i pass = PassingLanes(lanes.z, stored);
        const int passing = _mm_movemask_epi8(pass);
        if (passing == 0xffff) {
            _mm_storeu_si128(frameAt, lanes.Pixels());
            _mm_storeu_si128(depthAt, z);
        } else if constexpr (Depths::Fresh) {
            // A fresh group writes its depths whatever passes.
            if (passing != 0)
                StoreMasked(frameAt, pass, lanes.Pixels());
            _mm_storeu_si128(depthAt, Blend(pass, z, stored));
        } else if (passing != 0) {
            StoreMasked(frameAt, pass, lanes.Pixels());
            _mm_storeu_si128(depthAt, Blend(pass, z, stored));
        }
        lanes.Advance();
    }
}
