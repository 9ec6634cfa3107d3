#include <cstdint>
#include <gtest/gtest.h>

#include "raster/divide.h"

namespace {

// The four lanes of TruncatingDivide4 for n, n + 1, -n, -n - 1 (wrapping).
void ExpectVectorQuotients(int32_t n, int32_t d)
{
    const int32_t lanes[4] = {n, int32_t(uint32_t(n) + 1), int32_t(0u - uint32_t(n)), int32_t(~uint32_t(n))};
    alignas(16) int32_t q[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(q),
                    TruncatingDivide4(_mm_setr_epi32(lanes[0], lanes[1], lanes[2], lanes[3]), Reciprocal(d)));
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(q[i], lanes[i] / d) << lanes[i] << " / " << d << " (lane " << i << ")";
}

} // namespace

// The reciprocal quotient, one at a time and four lanes at once, must equal C++'s truncating
// division for every divisor below 2^16 in magnitude (from the table and computed), at the
// dividends where an off-by-one would show: around multiples of d, zero, the ends of the
// 32-bit range, and a spread of random values.
TEST(TruncatingDivide, MatchesDivisionForEveryDivisor)
{
    uint32_t seed = 99;
    auto next = [&] { seed = seed * 1664525u + 1013904223u; return seed; };
    for (int32_t d = -65535; d <= 65535; ++d) {
        if (d == 0 || d == -1) // -1 would overflow INT32_MIN / d below; checked apart
            continue;
        const int64_t top = int64_t(INT32_MAX / d) * d, size = d < 0 ? -d : d;
        const int64_t edges[] = {0, 1, -1, d - 1, d, d + 1, -d, -d - 1, INT32_MAX, INT32_MIN, INT32_MAX - size,
                                 INT32_MIN + size, top, top - 1, -top, -top + 1};
        for (int64_t n : edges) {
            ASSERT_EQ(TruncatingDivide(int32_t(n), d), int32_t(n) / d) << n << " / " << d;
            ExpectVectorQuotients(int32_t(n), d);
        }
        const int randomCases = d > 0 && d <= ReciprocalLimit + 3 ? 200 : 10;
        for (int i = 0; i < randomCases; ++i) {
            const int32_t n = int32_t(next());
            ASSERT_EQ(TruncatingDivide(n, d), n / d) << n << " / " << d;
            const int32_t k = int32_t(next() % 65536) - 32768, m = k * (d % 32768);
            ExpectVectorQuotients(m - 1, d);
        }
    }
    for (int32_t n : {0, 1, -1, 700, INT32_MAX, INT32_MIN + 1})
        EXPECT_EQ(TruncatingDivide(n, -1), -n);
    EXPECT_EQ(TruncatingDivide(-700, -7), 100);
}
