/*
 * Checks the light map and the environment map that the builders write into the global Lighting.
 * Two reference functions recompute every texel from the current lights, calling ShadeLights per
 * light and keeping the largest value of each channel. The fixture resets and normalises the
 * lights first; a test then changes them if needed, builds, and compares. The remaining tests pin
 * single texels and the cases where no light contributes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "shading/lights.h"

namespace {

uint32_t Bgr(uint32_t blue, uint32_t green, uint32_t red)
{
    return blue | green << 8 | red << 16;
}

uint32_t At(const uint32_t* map, int column, int row)
{
    return map[row * MapSize + column];
}

// Each byte is compared on its own, so one light can supply blue and another red: 0x00ff1020 and
// 0x00302010 give 0x00ff2020.
uint32_t MaxPerByte(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::max((a >> shift) & 0xff, (b >> shift) & 0xff) << shift;
    return out;
}

// The maps texel by texel, straight from the light model, with nothing hoisted.
std::vector<uint32_t> ReferenceLightMap()
{
    std::vector<uint32_t> map(MapTexels);
    for (int j = 0; j < MapSize; ++j)
        for (int i = 0; i < MapSize; ++i) {
            const long double x = (i - 256) / 256.0L, y = (j - 256) / 256.0L;
            // Column and row 256 are the centre, normal (0, 0, -1). Outside the unit circle x * x
            // + y * y - 1 is positive, and fabsl keeps the root real: texel (0, 0) gets (-1, -1,
            // -1).
            const Vec3 n{float(x), float(y), float(-sqrtl(fabsl(x * x + y * y - 1)))};
            uint32_t acc = 0;
            for (const Light& light : Lighting.Lights) {
                const Vec3 direction = light.Direction; // packed record: copy, do not bind
                const long double d = DotVec3(direction, n);
                // Both bounds are strict: a light at d = 0 or exactly d = 1 adds nothing, not even
                // ambient. A texel no light passes stays 0, alpha included.
                if (d > 0 && d < 1)
                    acc = MaxPerByte(acc, ShadeLights(light, d));
            }
            map[j * MapSize + i] = acc;
        }
    return map;
}

// Each light is a round spot centred at 256 + 256 * Direction.x and likewise for y, cut to a box
// reaching 256 texels each way. Direction.z plays no part.
std::vector<uint32_t> ReferenceEnvironmentMap()
{
    std::vector<uint32_t> map(MapTexels);
    for (int j = 0; j < MapSize; ++j)
        for (int i = 0; i < MapSize; ++i) {
            uint32_t acc = 0;
            for (const Light& light : Lighting.Lights) {
                const long px = lrintl((i - 256) - 256.0L * light.Direction.x);
                const long py = lrintl((j - 256) - 256.0L * light.Direction.y);
                if (px < -256 || py < -256 || px > 256 || py > 256)
                    continue;
                const long double r = sqrtl(static_cast<long double>(px * px + py * py));
                long double f = (256 - r) * static_cast<long double>(1.05f) / 256;
                // The factor 1.05 makes a flat top: r = 12 gives 244 * 1.05 / 256 = 1.0008,
                // clamped to 1, while r = 13 gives 0.997. In the box's corners r exceeds 256 and f
                // would go negative, so those texels get the ambient floor.
                f = std::clamp(f, 0.0L, 1.0L);
                acc = MaxPerByte(acc, ShadeLights(light, f));
            }
            map[j * MapSize + i] = acc | 0xff000000u;
        }
    return map;
}

// Both sides read the lights as they are now, so set them up before the call.
void ExpectMapsMatchReference(const char* what)
{
    BuildLightMap();
    BuildEnvironmentMap();
    const std::vector<uint32_t> light = ReferenceLightMap(), env = ReferenceEnvironmentMap();
    int lightDiffs = 0, envDiffs = 0;
    for (int t = 0; t < MapTexels; ++t) {
        // The count rises only on a mismatch, and just the first three per map are reported; the
        // total is checked at the end.
        if (Lighting.LightMap[t] != light[t] && lightDiffs++ < 3)
            ADD_FAILURE() << what << ": LightMap texel " << t % MapSize << ", " << t / MapSize;
        if (Lighting.EnvironmentMap[t] != env[t] && envDiffs++ < 3)
            ADD_FAILURE() << what << ": EnvironmentMap texel " << t % MapSize << ", " << t / MapSize;
    }
    EXPECT_EQ(lightDiffs + envDiffs, 0) << what;
}

class MapsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLights();
        NormalizeLights();
    }
    void SetAllDirections(Vec3 d)
    {
        for (Light& light : Lighting.Lights)
            light.Direction = d;
    }
};

TEST_F(MapsTest, StatedTexelsWithTheInitialLights)
{
    BuildLightMap();
    BuildEnvironmentMap();
    // Light 0 faces (0, 0, -1) with d exactly 1 and is left out; lights 1 and 2 decide.
    EXPECT_EQ(At(Lighting.LightMap, 256, 256), Bgr(52, 130, 95));
    // One texel off centre d is sqrt(1 - 2 / 65536), just below 1, so light 0 counts again.
    EXPECT_EQ(At(Lighting.LightMap, 255, 255), Bgr(255, 255, 94));
    EXPECT_EQ(At(Lighting.EnvironmentMap, 256, 256), 0xff37ffffu);
    // Light 0's box covers the whole map: its ambient 1 is everywhere.
    for (int t = 0; t < MapTexels; ++t)
        ASSERT_EQ(MaxPerByte(Lighting.EnvironmentMap[t], 0xff010101u) , Lighting.EnvironmentMap[t]) << t;
}

TEST_F(MapsTest, BuildersMatchTheTexelByTexelModel)
{
    ExpectMapsMatchReference("initial lights");
    for (uint64_t counter : {0x1234ull, 0xfedcull}) {
        RandomizeLights(counter);
        // Drawn directions are not of unit length, so this has to follow each RandomizeLights.
        NormalizeLights();
        ExpectMapsMatchReference(counter == 0x1234 ? "seed 0x1234" : "seed 0xfedc");
    }
}

// Lights turned away from the viewer face no normal of the map: black, not even ambient.
TEST_F(MapsTest, LightMapTexelThatNoLightFacesIsBlack)
{
    // Map normals have z <= 0, so d is never positive here.
    SetAllDirections({0.0f, 0.0f, 1.0f});
    BuildLightMap();
    for (int t = 0; t < MapTexels; ++t)
        ASSERT_EQ(Lighting.LightMap[t], 0u) << t;
}

TEST_F(MapsTest, ZeroDirectionAddsNothingToLightMapAndSitsMidEnvironmentMap)
{
    // With d = 0 for every normal the light map stays black, while in the environment map all
    // three spots centre on texel (256, 256), where r = 0 gives f = 1.
    SetAllDirections({0.0f, 0.0f, 0.0f});
    NormalizeLights();
    BuildLightMap();
    BuildEnvironmentMap();
    for (int t = 0; t < MapTexels; ++t)
        ASSERT_EQ(Lighting.LightMap[t], 0u) << t;
    // Full strength at the middle: each channel the largest Specular of the three lights.
    EXPECT_EQ(At(Lighting.EnvironmentMap, 256, 256), 0xff00ffffu | 255u << 16);
}

// A spot centred far right and low leaves the opposite corner outside every box.
TEST_F(MapsTest, EnvironmentTexelOutsideEveryBoxIsOpaqueBlack)
{
    SetAllDirections({0.75f, 0.75f, 0.0f}); // centre column/row 256 + 192 = 448
    BuildEnvironmentMap();
    EXPECT_EQ(At(Lighting.EnvironmentMap, 0, 0), 0xff000000u);
    EXPECT_EQ(At(Lighting.EnvironmentMap, 191, 448), 0xff000000u);  // px = -257
    // Here r = 256 and f = 0, so the texel shows ambient alone, which is enough to differ from
    // black.
    EXPECT_NE(At(Lighting.EnvironmentMap, 192, 448), 0xff000000u);  // px = -256: inside
    EXPECT_EQ(At(Lighting.EnvironmentMap, 448, 448), 0xff000000u | Bgr(255, 255, 255));
}

} // namespace
