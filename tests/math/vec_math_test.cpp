/*
 * Tests the vector and matrix helpers with exact comparisons instead of tolerances, so a changed
 * order of operations or an extra rounding counts as a failure. Each test builds its own inputs;
 * the last one compares an array transform with the same sums written out in float.
 */
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "math/vec_math.h"

TEST(VecMath, NormalizeZeroStaysZeroAndNormalizesExactly)
{
    Vec3 zero{0, 0, 0};
    NormalizeVec3(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);

    // Length 5, so 3/5 and 4/5 must round to the very floats the literals name.
    Vec3 v{3, 0, 4};
    NormalizeVec3(v);
    EXPECT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.8f);

    // One NaN makes the length NaN, and neither of the 1s may survive it.
    Vec3 n{NAN, 1, 1};
    NormalizeVec3(n);
    EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.y) && std::isnan(n.z));
}

TEST(VecMath, CrossSubtractDot)
{
    Vec3 r;
    CrossVec3(Vec3{1, 0, 0}, Vec3{0, 1, 0}, r);
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.z, 1.0f);
    Vec3 a{5, 7, 9};
    SubtractVec3(a, Vec3{1, 2, 3}, a); // in place over the first input
    EXPECT_EQ(a.x, 4.0f);
    EXPECT_EQ(a.y, 5.0f);
    EXPECT_EQ(a.z, 6.0f);
    // The dot product is kept in extended precision: 1 + 2^-30 is not a float.
    const long double d = DotVec3(Vec3{1, 0x1p-15f, 0}, Vec3{1, 0x1p-15f, 0});
    EXPECT_EQ(d, 1.0L + 0x1p-30L);
}

TEST(VecMath, RotationMatrix)
{
    Matrix3 m;
    // The arguments are sine and cosine pairs: three times (0, 1) means no turn about any axis.
    BuildRotationMatrix(0, 1, 0, 1, 0, 1, m);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m.m[i], identity[i]) << i;

    BuildRotationMatrix(0, 1, 0, 1, 1, 0, m); // 90 degrees about z
    Vec3 v{1, 0, 0}, out;
    TransformVec3Array(&v, &out, 1, m);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 1.0f);
    EXPECT_EQ(out.z, 0.0f);
}

TEST(VecMath, TransformMatchesFloatOrderInPlaceAndEmpty)
{
    Matrix3 m;
    BuildRotationMatrix(0.3f, 0.9539392f, -0.2f, 0.9797959f, 0.7f, 0.71414284f, m);
    ScaleMatrix3(m, 490.0f);
    Vec3 src[37], dst[37], inPlace[37];
    uint32_t seed = 12345;
    for (Vec3& v : src) {
        // The shift leaves 24 bits, so the cast is never negative and components run from 0 to
        // 19999/9999.
        auto next = [&] { seed = seed * 1664525u + 1013904223u; return float(int32_t(seed >> 8) % 20000) / 9999.0f; };
        v = Vec3{next(), next(), next()};
    }
    for (int i = 0; i < 37; ++i)
        inPlace[i] = src[i];
    TransformVec3Array(src, dst, 37, m);
    TransformVec3Array(inPlace, inPlace, 37, m);
    for (int i = 0; i < 37; ++i) {
        const Vec3& v = src[i];
        // Row vector times matrix; the brackets matter because float addition is not associative.
        const float x = (v.x * m.m[0] + v.y * m.m[3]) + v.z * m.m[6];
        const float y = (v.x * m.m[1] + v.y * m.m[4]) + v.z * m.m[7];
        const float z = (v.x * m.m[2] + v.y * m.m[5]) + v.z * m.m[8];
        EXPECT_EQ(dst[i].x, x);
        EXPECT_EQ(dst[i].y, y);
        EXPECT_EQ(dst[i].z, z);
        // Compares bytes, so even a zero of the other sign would show.
        EXPECT_EQ(std::memcmp(&dst[i], &inPlace[i], sizeof(Vec3)), 0);
    }

    Vec3 untouched{7, 8, 9};
    TransformVec3Array(src, &untouched, 0, m);
    EXPECT_EQ(untouched.x, 7.0f);
}
