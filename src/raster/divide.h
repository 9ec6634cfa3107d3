// Truncating 32-bit division by the divisors of the rasterizers (span widths and edge heights),
// by multiplication with a reciprocal instead of a divide instruction, for one quotient or for
// four lanes at once. The quotient is exactly n / d as C++ computes it (rounded toward zero).
//
// Why it is exact: the reciprocal r is 1 / d rounded to double and then moved one unit in the
// last place away from zero, so 1/d <= r < (1/d)(1 + 2^-51). For n = k d + j (0 <= j < d) the
// rounded product n r is then at least k (k is a double) and below (n/d)(1 + 2^-50), at most
// k + 1 - 1/d + n 2^-50 / d, which is below k + 1 for every 32-bit n; truncating gives k.
// Negative n and d follow by symmetry.
#pragma once
#include <emmintrin.h>

#include <array>
#include <bit>
#include <cstdint>

// Divisors 1 .. ReciprocalLimit read their reciprocal from the table; others compute it.
constexpr int32_t ReciprocalLimit = 4096;
extern const std::array<double, ReciprocalLimit + 1> Reciprocals;

// The reciprocal of d (d != 0, |d| < 2^16) as the division above needs it.
constexpr double ComputeReciprocal(int32_t d)
{
    return std::bit_cast<double>(std::bit_cast<uint64_t>(1.0 / double(d)) + 1);
}

inline double Reciprocal(int32_t d)
{
    return uint32_t(d - 1) < uint32_t(ReciprocalLimit) ? Reciprocals[d] : ComputeReciprocal(d);
}

// n / d truncated, for d != 0 and |d| < 2^16.
inline int32_t TruncatingDivide(int32_t n, int32_t d)
{
    return int32_t(double(n) * Reciprocal(d));
}

// Four quotients n_i / d truncated, with reciprocal = Reciprocal(d).
inline __m128i TruncatingDivide4(__m128i n, double reciprocal)
{
    const __m128d r = _mm_set1_pd(reciprocal);
    const __m128i low = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(n), r));
    const __m128i high = _mm_cvttpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(n, n)), r));
    return _mm_unpacklo_epi64(low, high);
}
