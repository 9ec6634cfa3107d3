/*
 * Checks how a normal's x and y become a map coordinate, u in the low 16 bits and v in the high
 * 16. Each is 255 * c + 255, rounded to nearest-even and clamped to 0..510, with NaN landing on
 * the middle, 255. One test uses hand-picked edge cases, the other sweeps the whole unit range
 * against long double arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "shading/lights.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST(MapCoordOfNormal, RoundsToNearestEvenAndClampsIntoTheMap)
{
    struct Case {
        Vec3 n;
        uint32_t u, v;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, -1.0f}, 255, 255},
        {{1.0f, 0.0f, 0.0f}, 510, 255},
        {{0.0f, -1.0f, 0.0f}, 255, 0},
        {{-1.0f, 1.0f, 0.0f}, 0, 510},
        {{0.5f, -0.5f, 0.0f}, 382, 128},           // 382.5 and 127.5: ties go to even
        {{0.001f, -0.001f, 0.0f}, 255, 255},        // 255.255 and 254.745
        {{0.003f, -0.003f, 0.0f}, 256, 254},        // 255.765 and 254.235
        {{1.0001f, -1.0001f, 0.0f}, 510, 0},        // float rounding just past +-1
        {{1.5f, -3.0f, 0.0f}, 510, 0},
        {{NaN, 0.0f, 0.0f}, 255, 255},
        {{0.0f, NaN, 0.0f}, 255, 255},
        {{Inf, -Inf, 0.0f}, 510, 0},
        {{-NaN, Inf, NaN}, 255, 510},
        {{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0.0f}, 510, 0},
    };
    for (const Case& c : cases) {
        const uint32_t coord = MapCoordOfNormal(c.n);
        EXPECT_EQ(coord & 0xffff, c.u) << c.n.x << ", " << c.n.y;
        EXPECT_EQ(coord >> 16, c.v) << c.n.x << ", " << c.n.y;
        // Even NaN and infinite components must give an index inside the map, since callers can
        // use it to read a texel.
        EXPECT_LT(MapIndexOfCoord(coord), uint32_t(MapTexels));
    }
}

// The renderer's reference: 255 * c + 255 in extended precision, rounded to nearest-even.
TEST(MapCoordOfNormal, MatchesExtendedPrecisionOverUnitComponents)
{
    for (int k = -(1 << 16); k <= (1 << 16); ++k) {
        // One float step away from zero puts values just beside ties. Just above 0.5 the exact sum
        // is slightly over 382.5 and rounds to 383; a single-precision sum would fall back to
        // 382.5 and give 382. The last k also steps just past 1.
        const float c = std::nextafter(k / 65536.0f, k < 0 ? -2.0f : 2.0f);
        const long expected = lrintl(255.0L * c + 255.0L);
        const uint32_t coord = MapCoordOfNormal({c, c, 0.0f});
        ASSERT_EQ(long(coord & 0xffff), std::clamp(expected, 0L, 510L)) << c;
        ASSERT_EQ(coord >> 16, coord & 0xffff);
    }
}

} // namespace
