// The texel of a 24.8 coordinate pair in a 512 x 512 map: index (row >> 8) * 512 + (column >> 8),
// the shifts arithmetic (the nearest-lower texel), wrapped over the whole map, so a column past
// 511 runs into the next row and a row past 511 wraps to row 0.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "raster/lane_constants.h"
#include "raster/raster_target.h"

inline uint32_t TexelIndex(int32_t column, int32_t row)
{
    return ((uint32_t(row >> 8) << 9) + uint32_t(column >> 8)) & MapIndexBits;
}

// Four at once.
inline __m128i TexelIndices(__m128i column, __m128i row)
{
    const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(MapIndexMask));
    return _mm_and_si128(_mm_add_epi32(_mm_slli_epi32(_mm_srai_epi32(row, 8), 9), _mm_srai_epi32(column, 8)), mask);
}

#ifdef TRIVOLTA_AVX2_TARGET
// The texels of four indices of one map, the indices moved out two at a time in 64-bit words
// (fewer vector operations than one extraction per lane).
inline __m128i TexelsAt(const uint32_t* map, __m128i index)
{
    const uint64_t low = uint64_t(_mm_cvtsi128_si64(index)), high = uint64_t(_mm_extract_epi64(index, 1));
    return _mm_setr_epi32(int32_t(map[uint32_t(low)]), int32_t(map[low >> 32]), int32_t(map[uint32_t(high)]),
                          int32_t(map[high >> 32]));
}

// Eight indices at once.
inline __m256i TexelIndices8(__m256i column, __m256i row)
{
    return _mm256_and_si256(_mm256_add_epi32(_mm256_slli_epi32(_mm256_srai_epi32(row, 8), 9), _mm256_srai_epi32(column, 8)),
                            _mm256_set1_epi32(int32_t(MapIndexBits)));
}
#endif
