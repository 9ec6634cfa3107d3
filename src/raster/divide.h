// Truncating 32-bit division by the small positive divisors of the rasterizers (span widths and
// edge heights), by multiplication with a reciprocal instead of a divide instruction. The
// quotient is exactly n / d as C++ computes it (rounded toward zero) for every n.
#pragma once
#include <array>
#include <cstdint>

// Divisors 1 .. ReciprocalLimit use the table; larger (and non-positive) ones divide.
constexpr int32_t ReciprocalLimit = 4096;
// ceil(2^44 / d): with 2^12 >= d, m * d - 2^44 < d <= 2^12, so floor(m * n / 2^44) equals
// floor(n / d) for every n below 2^32.
extern const std::array<uint64_t, ReciprocalLimit + 1> Reciprocals;

inline int32_t TruncatingDivide(int32_t n, int32_t d)
{
    if (d <= 0 || d > ReciprocalLimit)
        return n / d;
    const uint32_t magnitude = n < 0 ? 0u - uint32_t(n) : uint32_t(n);
    const uint32_t q = uint32_t((static_cast<unsigned __int128>(magnitude) * Reciprocals[d]) >> 44);
    return n < 0 ? int32_t(0u - q) : int32_t(q);
}
