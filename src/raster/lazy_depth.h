// The spans' side of a depth cleared as the faces reach it (RasterTarget::lazyDepth). A row's
// depth is valid over one run of columns; a span wholly outside that run writes every one of its
// pixels' depths, its own where the depth test passes and the far value elsewhere, without
// reading them, so that the slice's depth need not be cleared first.
#pragma once
#include <emmintrin.h>
#ifdef TRIVOLTA_AVX2_TARGET
#include <immintrin.h>
#endif

#include <cstdint>
#include <type_traits>

#include "raster/raster_target.h"

// Columns from .. to - 1 of a depth row set to the far value.
inline void FillFarDepth(int32_t* row, int32_t from, int32_t to, uint32_t far)
{
    int32_t i = from;
#ifdef TRIVOLTA_AVX2_TARGET
    const __m256i wide = _mm256_set1_epi32(int32_t(far));
    for (; i + 8 <= to; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), wide);
#endif
    const __m128i value = _mm_set1_epi32(int32_t(far));
    for (; i + 4 <= to; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), value);
    for (; i < to; ++i)
        row[i] = int32_t(far);
}

// Takes columns from .. to - 1 (from < to) of row y (in the target's band) into the row's valid
// run, with the far value filled in between them and the run, so that the run stays one. True
// when none of the columns was in the run before: the span then writes each of them without
// reading it. False: the span tests them as usual (the far value filled in where they were
// outside the run).
[[gnu::always_inline]] inline bool ClaimDepthRow(const RasterTarget& target, int32_t y, int32_t from, int32_t to)
{
    LazyDepthRow& run = target.lazyDepth[y - target.bandTop];
    int32_t* const row = target.depth + y * int32_t(target.width);
    const uint32_t far = target.lazyDepthFar;
    if (run.right <= run.left) {
        run = LazyDepthRow{from, to};
    } else if (to <= run.left) {
        FillFarDepth(row, to, run.left, far);
        run.left = from;
    } else if (from >= run.right) {
        FillFarDepth(row, run.right, from, far);
        run.right = to;
    } else {
        if (from < run.left) {
            FillFarDepth(row, from, run.left, far);
            run.left = from;
        }
        if (to > run.right) {
            FillFarDepth(row, run.right, to, far);
            run.right = to;
        }
        return false;
    }
    return true;
}

// Where a group's stored depths come from: the depth buffer, or, on a span that ClaimDepthRow
// found fresh, the far value, which the group then writes wherever its own depth fails.
struct StoredDepth {
    static constexpr bool Fresh = false;
    __m128i Load4(const int32_t* depth) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth)); }
    int32_t Load1(const int32_t* depth) const { return *depth; }
};
struct FreshDepth {
    static constexpr bool Fresh = true;
    int32_t far;
    __m128i Load4(const int32_t*) const { return _mm_set1_epi32(far); }
    int32_t Load1(const int32_t*) const { return far; }
};

// The depths a fresh span of the target reads.
inline FreshDepth FreshDepthOf(const RasterTarget& target) { return FreshDepth{int32_t(target.lazyDepthFar)}; }

// draw(std::true_type{}) where the target's depth is cleared by the spans, draw(std::false_type{})
// elsewhere: a triangle or span chooses once, so that the rows of the usual case carry no test
// of it.
template <class Draw>
[[gnu::always_inline]] inline void WithDepthClearing(const RasterTarget& target, Draw&& draw)
{
    if (target.lazyDepth)
        draw(std::true_type{});
    else
        draw(std::false_type{});
}
