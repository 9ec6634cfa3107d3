// The bumped environment lookup: an environment coordinate pushed aside by the slope of the
// bump map around the bump coordinate.
#pragma once
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "raster/raster_target.h"

// ---------------------------------------------------------------------------------------------
// The slopes of a bump map, formed once per map instead of once per pixel: for every cell b the
// offsets du = h[b - 1] - h[b + 1] and dv = h[b - 512] - h[b + 512] of its four neighbours,
// each index modulo the map size (so column 0's left neighbour is the previous row's last cell
// and row 0's upper neighbour is row 511; the cell itself is not read), packed as du in the
// low 16 bits and dv in the high 16 bits, both signed (-255 .. 255).
// ---------------------------------------------------------------------------------------------
void BuildBumpSlopes(const uint8_t* bumpMap, uint32_t* slopes);

// For every cell its slopes (the low 32 bits) beside the texel of a 512 x 512 texture at the
// same index (the high 32 bits): where the texture coordinate is the bump coordinate, one read
// gives both.
void BuildSlopeTexels(const uint32_t* slopes, const uint32_t* texture, uint64_t* slopeTexels);

inline uint32_t BumpSlopeOf(const uint8_t* bumpMap, uint32_t cell)
{
    const int32_t du = int32_t(bumpMap[(cell - 1) & MapIndexBits]) - bumpMap[(cell + 1) & MapIndexBits];
    const int32_t dv = int32_t(bumpMap[(cell - MapSide) & MapIndexBits]) - bumpMap[(cell + MapSide) & MapIndexBits];
    return uint32_t(uint16_t(du)) | uint32_t(uint16_t(dv)) << 16;
}

// The bump cell of a 24.8 coordinate pair: floor(u / 256) + 512 floor(v / 256), wrapped over the
// map (the texel index of a 512 x 512 texture at the same pair).
inline uint32_t BumpCell(int32_t u, int32_t v)
{
    return (uint32_t(u >> 8) + (uint32_t(v >> 8) << 9)) & MapIndexBits;
}

// The environment start of a 24.8 environment coordinate, as the deferred rows store it: column
// mv >> 8 | row mu >> 8 << 16, both unsigned and at most 32767 (as the groups' 16-bit words).
inline uint32_t EnvironmentStart(int32_t mu, int32_t mv)
{
    return std::min(uint32_t(mv) >> 8, 32767u) | std::min(uint32_t(mu) >> 8, 32767u) << 16;
}

// ---------------------------------------------------------------------------------------------
// From the 24.8 accumulators U, V (bump cell) and MU, MV (environment coordinate): the cell
// b = floor(U / 256) + 512 floor(V / 256), taken modulo the map size, and its slopes du, dv
// move the environment texel to column floor(MV / 256) + du and row floor(MU / 256) + dv: the
// pair is used transposed, the row from mu. MU and MV are read as unsigned, so a negative one
// (rounding near an end of 0) always lands outside the map. Returns false for a position
// outside 0 .. 511 (the pixel is black), else the texel index.
// ---------------------------------------------------------------------------------------------
inline bool BumpedEnvironmentIndex(int32_t u, int32_t v, int32_t mu, int32_t mv, const uint32_t* bumpSlopes,
                                   uint32_t& index)
{
    const uint32_t slope = bumpSlopes[BumpCell(u, v)];
    const int32_t du = int16_t(slope & 0xffff), dv = int16_t(slope >> 16);
    const uint32_t column = (uint32_t(mv) >> 8) + uint32_t(du), row = (uint32_t(mu) >> 8) + uint32_t(dv);
    if (column >= uint32_t(MapSide) || row >= uint32_t(MapSide))
        return false;
    index = row * MapSide + column;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The same lookup for four pixels at once: per lane the texel index (masked into the map, so it
// can be read whatever the lane) and all ones where the position lies on the map.
// ---------------------------------------------------------------------------------------------
struct BumpedLookup {
    __m128i index, onMap;
};

// The bump cells of four coordinate pairs: (u >> 8) + 512 (v >> 8), wrapped over the map. The
// same index addresses a 512 x 512 texture at column u, row v.
inline __m128i BumpCells(__m128i u, __m128i v)
{
    return _mm_and_si128(_mm_add_epi32(_mm_srai_epi32(u, 8), _mm_slli_epi32(_mm_srai_epi32(v, 8), 9)),
                         _mm_set1_epi32(MapIndexBits));
}

// ---------------------------------------------------------------------------------------------
// The environment positions of four pixels from their bump slopes (du low, dv high, as formed
// by BuildBumpSlopes) and their coordinates mu, mv, in 16-bit lanes: each lane's column and row
// (mv >> 8 and mu >> 8, unsigned, saturated to 32767) interleaved as the slopes are, so one
// 16-bit addition moves both. A position is on the map when neither word has a bit above the
// lowest nine: a sum below 0 or past 32767 wraps onto bit 15, and a saturated start stays far
// outside however the slope moves it, so the test agrees with the 32-bit unsigned one. The
// index row * 512 + column is one multiply-add of the two words.
// ---------------------------------------------------------------------------------------------
inline BumpedLookup BumpedEnvironmentIndicesOfSlopes(__m128i slopes, __m128i mu, __m128i mv)
{
    // Logical shifts keep every start non-negative for the signed saturation of the pack.
    const __m128i starts = _mm_packs_epi32(_mm_srli_epi32(mv, 8), _mm_srli_epi32(mu, 8)); // columns | rows
    const __m128i position = _mm_add_epi16(_mm_unpacklo_epi16(starts, _mm_srli_si128(starts, 8)), slopes);
    const __m128i onMap = _mm_cmpeq_epi32(_mm_and_si128(position, _mm_set1_epi16(int16_t(~(MapSide - 1)))),
                                          _mm_setzero_si128());
    const __m128i index = _mm_and_si128(_mm_madd_epi16(position, _mm_set1_epi32(MapSide << 16 | 1)),
                                        _mm_set1_epi32(MapIndexBits));
    return BumpedLookup{index, onMap};
}

// Four texels of a 512 x 512 map at the indices in `cell`.
inline __m128i GatherTexels(const uint32_t* map, const uint32_t* cell)
{
    return _mm_setr_epi32(int32_t(map[cell[0]]), int32_t(map[cell[1]]), int32_t(map[cell[2]]), int32_t(map[cell[3]]));
}

inline BumpedLookup BumpedEnvironmentIndices(__m128i u, __m128i v, __m128i mu, __m128i mv, const uint32_t* bumpSlopes)
{
    alignas(16) uint32_t cell[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(cell), BumpCells(u, v));
    return BumpedEnvironmentIndicesOfSlopes(GatherTexels(bumpSlopes, cell), mu, mv);
}

#ifdef TRIVOLTA_AVX2_TARGET
struct BumpedLookup8 {
    __m256i index, onMap;
};

// The environment starts of eight pixels (AVX2 build): column | row << 16 in each lane, both
// unsigned and saturated to 32767, as the four-lane lookup forms them.
inline __m256i EnvironmentStarts8(__m256i mu, __m256i mv)
{
    const __m256i starts = _mm256_packs_epi32(_mm256_srli_epi32(mv, 8), _mm256_srli_epi32(mu, 8));
    return _mm256_unpacklo_epi16(starts, _mm256_srli_si256(starts, 8));
}

// The lookup of eight pixels from their starts and slopes: the same words as the four-lane form.
inline BumpedLookup8 BumpedEnvironmentIndicesOfStarts8(__m256i starts, __m256i slopes)
{
    const __m256i position = _mm256_add_epi16(starts, slopes);
    const __m256i onMap = _mm256_cmpeq_epi32(_mm256_and_si256(position, _mm256_set1_epi16(int16_t(~(MapSide - 1)))),
                                             _mm256_setzero_si256());
    const __m256i index = _mm256_and_si256(_mm256_madd_epi16(position, _mm256_set1_epi32(MapSide << 16 | 1)),
                                           _mm256_set1_epi32(MapIndexBits));
    return BumpedLookup8{index, onMap};
}

inline BumpedLookup8 BumpedEnvironmentIndicesOfSlopes8(__m256i slopes, __m256i mu, __m256i mv)
{
    return BumpedEnvironmentIndicesOfStarts8(EnvironmentStarts8(mu, mv), slopes);
}

// The slopes and the texels of eight cells, each cell's pair read at once: pairs 0-1 and 4-5 in
// one vector, 2-3 and 6-7 in the other, so one shuffle takes the slopes and one the texels in
// lane order. The cells move out two at a time in 64-bit words.
struct SlopesAndTexels8 {
    __m256i slopes, texels;
};
inline __m128i SlopeTexelPairs(const uint64_t* map, uint32_t a, uint32_t b) // slope a, texel a, slope b, texel b
{
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(map + a))),
                                         reinterpret_cast<const double*>(map + b)));
}
inline SlopesAndTexels8 GatherSlopeTexels8(const uint64_t* map, __m256i cell)
{
    const __m128i low = _mm256_castsi256_si128(cell), high = _mm256_extracti128_si256(cell, 1);
    const uint64_t a = uint64_t(_mm_cvtsi128_si64(low)), b = uint64_t(_mm_extract_epi64(low, 1));
    const uint64_t c = uint64_t(_mm_cvtsi128_si64(high)), d = uint64_t(_mm_extract_epi64(high, 1));
    const __m256 first = _mm256_castsi256_ps(_mm256_inserti128_si256(
        _mm256_castsi128_si256(SlopeTexelPairs(map, uint32_t(a), uint32_t(a >> 32))),
        SlopeTexelPairs(map, uint32_t(c), uint32_t(c >> 32)), 1));
    const __m256 second = _mm256_castsi256_ps(_mm256_inserti128_si256(
        _mm256_castsi128_si256(SlopeTexelPairs(map, uint32_t(b), uint32_t(b >> 32))),
        SlopeTexelPairs(map, uint32_t(d), uint32_t(d >> 32)), 1));
    return SlopesAndTexels8{_mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0))),
                            _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)))};
}

inline __m256i BumpCells8(__m256i u, __m256i v)
{
    return _mm256_and_si256(_mm256_add_epi32(_mm256_srai_epi32(u, 8), _mm256_slli_epi32(_mm256_srai_epi32(v, 8), 9)),
                            _mm256_set1_epi32(MapIndexBits));
}
#endif
