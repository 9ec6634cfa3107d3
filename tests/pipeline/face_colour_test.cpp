// The flat models' face colour: the index formed in double where that is safe must be the one
// the rule's extended-precision mean gives, on every kind of normal a frame meets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "pipeline/face_colour.h"

namespace {

void ExpectSameIndex(const Vec3& n0, const Vec3& n1, const Vec3& n2)
{
    ASSERT_EQ(FaceLightIndex(n0, n1, n2), FaceLightIndexExtended(n0, n1, n2))
        << std::hexfloat << n0.x << " " << n1.x << " " << n2.x << " / " << n0.y << " " << n1.y << " " << n2.y;
}

// Unit normals in random directions, and components anywhere in -1.1 .. 1.1.
TEST(FaceColour, RandomNormalsTakeTheExtendedIndex)
{
    std::mt19937 engine(5);
    std::normal_distribution<float> gauss;
    std::uniform_real_distribution<float> any(-1.1f, 1.1f);
    auto unit = [&] {
        const float x = gauss(engine), y = gauss(engine), z = gauss(engine);
        const float length = std::sqrt(x * x + y * y + z * z);
        return Vec3{x / length, y / length, z / length};
    };
    for (int i = 0; i < 300000; ++i) {
        ExpectSameIndex(unit(), unit(), unit());
        ExpectSameIndex({any(engine), any(engine), 0}, {any(engine), any(engine), 0}, {any(engine), any(engine), 0});
    }
}

// Components on a grid of 1/64: many means fall exactly on a half-integer column or row (a sum
// of 1.5 gives 382.5, rounded to the even 382), and some of the three components are far smaller
// than the others, so that their sum is not exact in double.
TEST(FaceColour, HalfwayMeansAndMixedScalesTakeTheExtendedIndex)
{
    for (int i = -64; i <= 64; i += 1)
        for (int j = -64; j <= 64; j += 3)
            for (int k = -64; k <= 64; k += 5) {
                const float a = i / 64.0f, b = j / 64.0f, c = k / 64.0f;
                ExpectSameIndex({a, b, 0}, {b, c, 0}, {c, a, 0});
                ExpectSameIndex({a, c * 0x1p-30f, 0}, {b * 0x1p-40f, a, 0}, {c * 0x1p-60f, b * 0x1p-25f, 0});
            }
    EXPECT_EQ(FaceLightIndex({0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}), 128u * MapSize + 382u);
}

// Off the unit sphere, infinite or NaN (an unused vertex's normal): clamped into the map as the
// extended rule clamps, NaN to the middle.
TEST(FaceColour, ComponentsOutsideTheRangeAreClamped)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {-inf, -3.0f, -1.0f, -0.99f, 0.0f, 0.99f, 1.0f, 1.0001f, 3.0f, inf, nan};
    for (float a : values)
        for (float b : values)
            ExpectSameIndex({a, b, 0}, {a, a, 0}, {b, a, 0});
    EXPECT_EQ(FaceLightIndex({nan, 3.0f, 0}, {0, 3.0f, 0}, {0, 3.0f, 0}), 510u * MapSize + 255u);
}

} // namespace
