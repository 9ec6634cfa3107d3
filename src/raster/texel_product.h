// Two texels multiplied byte by byte (blue, green, red and alpha): (a_k * b_k) >> 8, the upper
// byte of the 16-bit product, so 255 x 255 gives 254 and one factor of 0 gives 0.
#pragma once
#include <emmintrin.h>

#include <cstdint>

// Four pixels at once: the bytes of b widened into the upper byte of each word (b_k * 256), so
// the high word of the unsigned product is the result without a shift.
inline __m128i TexelProducts(__m128i a, __m128i b)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(zero, b));
    const __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(zero, b));
    return _mm_packus_epi16(low, high);
}

#ifdef TRIVOLTA_AVX2_TARGET
// Eight (AVX2 build), the same way.
inline __m256i TexelProducts8(__m256i a, __m256i b)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(zero, b));
    const __m256i high = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(zero, b));
    return _mm256_packus_epi16(low, high);
}
#endif

inline uint32_t TexelProduct(uint32_t a, uint32_t b)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i product = _mm_mulhi_epu16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(a)), zero),
                                            _mm_unpacklo_epi8(zero, _mm_cvtsi32_si128(int32_t(b))));
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(product, zero)));
}
