// The groups of eight of the rasterizers' AVX2 build (raster/avx2_build.h): each pair of the
// baseline's four-pixel groups is one 256-bit step, and a row's last pixels are one group under a
// lane mask. Every lane holds the value the four-pixel walk or the single pixels after it give it
// (a wide lane set is two consecutive four-pixel lane sets) and every pixel is tested and written
// as there; only the instruction count changes.
#pragma once
#include <cstdint>

#include "raster/span_setup.h"

#ifdef TRIVOLTA_AVX2_TARGET
#include <immintrin.h>

// Two consecutive four-pixel lane vectors as one, low half first.
inline __m256i Join(__m128i low, __m128i high) { return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1); }
inline __m256 Join(__m128 low, __m128 high) { return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1); }
// A four-lane vector in both halves.
inline __m256i BothHalves(__m128i v) { return _mm256_broadcastsi128_si256(v); }
// Two consecutive groups of lanes stepped by `step` per group, and their step as one.
inline __m256i JoinSteps(__m128i v, __m128i step) { return Join(v, _mm_add_epi32(v, step)); }
inline __m256i TwoSteps(__m128i step) { return BothHalves(_mm_add_epi32(step, step)); }

// The depth lanes of a wide group: passing where new < stored (signed for the integers).
inline __m256i WideDepthBits(__m256i z) { return z; }
inline __m256i WideDepthBits(__m256 z) { return _mm256_castps_si256(z); }
inline __m256i WidePassingLanes(__m256i z, __m256i stored) { return _mm256_cmpgt_epi32(stored, z); }
inline __m256i WidePassingLanes(__m256 z, __m256i stored)
{
    return _mm256_castps_si256(_mm256_cmp_ps(z, _mm256_castsi256_ps(stored), _CMP_LT_OS));
}

// A wide group's stored depths (see StoredDepth and FreshDepth): all eight, or the lanes of a mask.
inline __m256i LoadDepth8(const StoredDepth&, const int32_t* depth)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(depth));
}
inline __m256i LoadDepth8(const FreshDepth& fresh, const int32_t*) { return _mm256_set1_epi32(fresh.far); }

// One wide group at frame and depth, tested and written; its lanes then step two groups on.
template <class Wide, class Depths = StoredDepth>
[[gnu::always_inline]] inline void WalkWideGroup(uint32_t* frame, int32_t* depth, Wide& wide, const Depths& depths = {})
{
    __m256i* const frameAt = reinterpret_cast<__m256i*>(frame);
    __m256i* const depthAt = reinterpret_cast<__m256i*>(depth);
    const __m256i z = WideDepthBits(wide.z), stored = LoadDepth8(depths, depth);
    const __m256i pass = WidePassingLanes(wide.z, stored);
    const uint32_t passing = uint32_t(_mm256_movemask_epi8(pass));
    if (passing == 0xffffffffu) {
        _mm256_storeu_si256(frameAt, wide.Pixels());
        _mm256_storeu_si256(depthAt, z);
    } else if constexpr (Depths::Fresh) {
        // A fresh group writes its depths whatever passes.
        if (passing != 0)
            _mm256_storeu_si256(frameAt, _mm256_blendv_epi8(_mm256_loadu_si256(frameAt), wide.Pixels(), pass));
        _mm256_storeu_si256(depthAt, _mm256_blendv_epi8(stored, z, pass));
    } else if (passing != 0) {
        _mm256_storeu_si256(frameAt, _mm256_blendv_epi8(_mm256_loadu_si256(frameAt), wide.Pixels(), pass));
        _mm256_storeu_si256(depthAt, _mm256_blendv_epi8(stored, z, pass));
    }
    wide.Advance();
}

// Spans from this many pixels on take the groups of eight with a masked last group in the AVX2
// build; shorter ones are walked pixel by pixel, whose set-up costs less.
constexpr int32_t WideSpanPixels = 4;

// The lanes 0 .. pixels - 1 (pixels 0 to 7) of a wide group, as a strict test passes them.
inline __m256i FirstLanes(int32_t pixels)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(pixels), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Whether every lane of `slopes` is below 2^24 / 3 in magnitude: then the rounded single-precision
// lane starts (LaneStart) are exact, and lane i of any group stands where i steps of a single
// pixel would, so a group of eight may hold the single pixels at the end of a row.
inline bool ExactLaneSlopes(__m128i slopes)
{
    const __m128i limit = _mm_set1_epi32((1 << 24) / 3);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_max_epu32(_mm_abs_epi32(slopes), limit), limit)) == 0xffff;
}

// A row's last group, of a length that changes from row to row, is read and written through lane
// masks with no branch: branches on its length are mispredicted about once a row. The masked
// loads and stores touch no pixel past the span (a masked-off lane reads as 0).
inline __m256i LoadLanes(const int32_t* depth, __m256i lanes) { return _mm256_maskload_epi32(depth, lanes); }
template <class Wide>
[[gnu::always_inline]] inline void StoreLanes(uint32_t* frame, int32_t* depth, __m256i lanes, const Wide& wide)
{
    _mm256_maskstore_epi32(reinterpret_cast<int*>(frame), lanes, wide.Pixels());
    _mm256_maskstore_epi32(depth, lanes, WideDepthBits(wide.z));
}

// The depths under a mask's lanes: stored, or (fresh) the far value.
inline __m256i LoadDepthLanes(const StoredDepth&, const int32_t* depth, __m256i lanes) { return LoadLanes(depth, lanes); }
inline __m256i LoadDepthLanes(const FreshDepth& fresh, const int32_t*, __m256i) { return _mm256_set1_epi32(fresh.far); }

// A group's last lanes written: the pixels and depths of the passing lanes, and on a fresh span
// the far value into the depths of the other lanes inside it.
template <class Wide, class Depths>
[[gnu::always_inline]] inline void StoreDepthLanes(uint32_t* frame, int32_t* depth, __m256i inside, __m256i passing,
                                                   __m256i stored, const Wide& wide, const Depths&)
{
    if constexpr (Depths::Fresh) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(frame), passing, wide.Pixels());
        _mm256_maskstore_epi32(depth, inside, _mm256_blendv_epi8(stored, WideDepthBits(wide.z), passing));
    } else {
        StoreLanes(frame, depth, passing, wide);
    }
}

// The first `pixels` (0 to 7) lanes of a wide group, tested and written so.
template <class Wide, class Depths = StoredDepth>
[[gnu::always_inline]] inline void WalkMaskedWideGroup(uint32_t* frame, int32_t* depth, int32_t pixels, const Wide& wide,
                                                       const Depths& depths = {})
{
    const __m256i inside = FirstLanes(pixels);
    const __m256i stored = LoadDepthLanes(depths, depth, inside);
    const __m256i passing = _mm256_and_si256(inside, WidePassingLanes(wide.z, stored));
    StoreDepthLanes(frame, depth, inside, passing, stored, wide, depths);
}

// Every pixel of a span of `count` from `wide`, the lanes of its first group: the groups of eight,
// then the last count % 8 pixels in one masked group.
template <class Wide, class Depths = StoredDepth>
[[gnu::always_inline]] inline void WalkWideSpan(uint32_t* frame, int32_t* depth, int32_t count, Wide& wide,
                                                const Depths& depths = {})
{
    for (int32_t groups = count >> 3; groups > 0; --groups, frame += 8, depth += 8)
        WalkWideGroup(frame, depth, wide, depths);
    WalkMaskedWideGroup(frame, depth, count & 7, wide, depths);
}
#endif
