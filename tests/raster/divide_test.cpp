#include <cstdint>
#include <gtest/gtest.h>

#include "raster/divide.h"

// The reciprocal quotient must equal C++'s truncating division for every divisor of the table
// and the dividends where an off-by-one would show: around multiples of d, zero, the ends of
// the 32-bit range, and a spread of random values.
TEST(TruncatingDivide, MatchesDivisionForEveryTableDivisor)
{
    uint32_t seed = 99;
    auto next = [&] { seed = seed * 1664525u + 1013904223u; return seed; };
    for (int32_t d = 1; d <= ReciprocalLimit + 3; ++d) {
        const int64_t edges[] = {0, 1, -1, d - 1, d, d + 1, -d, -d - 1, INT32_MAX, INT32_MIN, INT32_MAX - d, INT32_MIN + d,
                                 int64_t(INT32_MAX / d) * d, int64_t(INT32_MAX / d) * d - 1, -int64_t(INT32_MAX / d) * d};
        for (int64_t n : edges)
            ASSERT_EQ(TruncatingDivide(int32_t(n), d), int32_t(n) / d) << n << " / " << d;
        for (int i = 0; i < 200; ++i) {
            const int32_t n = int32_t(next());
            ASSERT_EQ(TruncatingDivide(n, d), n / d) << n << " / " << d;
            const int32_t k = int32_t(next() % 65536) - 32768, m = k * d;
            ASSERT_EQ(TruncatingDivide(m - 1, d), (m - 1) / d) << m - 1 << " / " << d;
        }
    }
    EXPECT_EQ(TruncatingDivide(-700, -7), 100); // outside the table: plain division
}
