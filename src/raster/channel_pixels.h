// Four pixels from three 4-lane channel accumulators.
#pragma once
#include <emmintrin.h>

#include "raster/lane_constants.h"

// Blue, green and red lanes (8.8 or 24.8: the integer part is taken) to bytes with saturation,
// so 0..255 even where an accumulator strays by a fraction below zero, interleaved into b, g,
// r, 0xff per pixel.
inline __m128i PackChannelPixels(__m128i b, __m128i g, __m128i r)
{
    const __m128i bg16 = _mm_packs_epi32(_mm_srai_epi32(b, 8), _mm_srai_epi32(g, 8));
    const __m128i rr16 = _mm_packs_epi32(_mm_srai_epi32(r, 8), _mm_srai_epi32(r, 8));
    const __m128i bgr8 = _mm_packus_epi16(bg16, rr16); // b0..b3 g0..g3 r0..r3 r0..r3
    const __m128i bg = _mm_unpacklo_epi8(bgr8, _mm_srli_si128(bgr8, 4));
    const __m128i ra =
        _mm_unpacklo_epi8(_mm_srli_si128(bgr8, 8), _mm_load_si128(reinterpret_cast<const __m128i*>(AlphaBytes)));
    return _mm_unpacklo_epi16(bg, ra);
}

#ifdef TRIVOLTA_AVX2_TARGET
// The same for eight pixels, four in each 128-bit half (every step stays within its half).
inline __m256i PackChannelPixels(__m256i b, __m256i g, __m256i r)
{
    const __m256i bg16 = _mm256_packs_epi32(_mm256_srai_epi32(b, 8), _mm256_srai_epi32(g, 8));
    const __m256i rr16 = _mm256_packs_epi32(_mm256_srai_epi32(r, 8), _mm256_srai_epi32(r, 8));
    const __m256i bgr8 = _mm256_packus_epi16(bg16, rr16);
    const __m256i bg = _mm256_unpacklo_epi8(bgr8, _mm256_bsrli_epi128(bgr8, 4));
    const __m256i ra = _mm256_unpacklo_epi8(_mm256_bsrli_epi128(bgr8, 8), _mm256_set1_epi32(-1));
    return _mm256_unpacklo_epi16(bg, ra);
}
#endif
