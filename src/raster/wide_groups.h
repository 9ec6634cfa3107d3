// The groups of a span as the build walks them: four pixels at a time in the baseline build,
// eight at a time in the rasterizers' AVX2 build (raster/avx2_build.h), where each pair of
// four-pixel groups is one 256-bit step and an odd last group is walked as four. Every lane
// holds the value the four-pixel walk gives it (a wide lane set is two consecutive four-pixel
// lane sets) and every pixel is tested and written as there; only the instruction count
// changes.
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

// One wide group at frame and depth, tested and written; its lanes then step two groups on.
template <class Wide>
[[gnu::always_inline]] inline void WalkWideGroup(uint32_t* frame, int32_t* depth, Wide& wide)
{
    __m256i* const frameAt = reinterpret_cast<__m256i*>(frame);
    __m256i* const depthAt = reinterpret_cast<__m256i*>(depth);
    const __m256i z = WideDepthBits(wide.z), stored = _mm256_loadu_si256(depthAt);
    const __m256i pass = WidePassingLanes(wide.z, stored);
    const uint32_t passing = uint32_t(_mm256_movemask_epi8(pass));
    if (passing == 0xffffffffu) {
        _mm256_storeu_si256(frameAt, wide.Pixels());
        _mm256_storeu_si256(depthAt, z);
    } else if (passing != 0) {
        _mm256_storeu_si256(frameAt, _mm256_blendv_epi8(_mm256_loadu_si256(frameAt), wide.Pixels(), pass));
        _mm256_storeu_si256(depthAt, _mm256_blendv_epi8(stored, z, pass));
    }
    wide.Advance();
}

// ---------------------------------------------------------------------------------------------
// `groups` four-pixel groups, as WalkDepthGroups walks them. Lanes provides Wide(), the lanes
// of its next two groups; those provide `z` (eight depths), Pixels(), Advance() (two groups
// on) and Narrow(), the four-pixel lanes of the next group. On return `lanes` stands where
// WalkDepthGroups leaves it.
// ---------------------------------------------------------------------------------------------
template <class Lanes>
[[gnu::always_inline]] inline void WalkSpanGroups(uint32_t* frame, int32_t* depth, int32_t groups, Lanes& lanes)
{
    if (groups >= 2) {
        auto wide = lanes.Wide();
        for (int32_t pairs = groups >> 1; pairs > 0; --pairs, frame += 8, depth += 8)
            WalkWideGroup(frame, depth, wide);
        lanes = wide.Narrow();
    }
    if (groups & 1)
        WalkDepthGroups(frame, depth, 1, lanes);
}
#else
template <class Lanes>
[[gnu::always_inline]] inline void WalkSpanGroups(uint32_t* frame, int32_t* depth, int32_t groups, Lanes& lanes)
{
    WalkDepthGroups(frame, depth, groups, lanes);
}
#endif
