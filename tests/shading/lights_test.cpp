/*
 * Checks the three lights: their start-up values, normalising, randomising, and the colour
 * ShadeLights gives for a light and a strength d. The lights live in the global Lighting, which
 * several tests change in place, so the fixture resets it before each test. Tests that need a
 * special light for ShadeLights alter a local copy instead. Expected colours are packed into one
 * integer, so a single comparison covers all channels.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "shading/lights.h"

namespace {

// Channel index 0 is blue, in the lowest byte. Each argument must fit in 8 bits, or it spills into
// the next channel.
uint32_t Bgr(uint32_t blue, uint32_t green, uint32_t red)
{
    return blue | green << 8 | red << 16;
}

class LightsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLights(); }
};

TEST_F(LightsTest, InitialLightsAsStoredAndAfterNormalising)
{
    const Light& l2 = Lighting.Lights[2];
    EXPECT_EQ(l2.Direction.x, 0.5f);
    EXPECT_EQ(l2.Direction.z, -1.0f);
    EXPECT_EQ(l2.Ambient[0], 70);
    EXPECT_EQ(l2.Specular[0], 25);
    EXPECT_EQ(Lighting.Lights[1].Diffuse[1], 255);
    EXPECT_EQ(Lighting.Lights[0].Specular[2], 5);
    for (const Light& light : Lighting.Lights) {
        EXPECT_EQ(light.Highlight, 5);
        EXPECT_EQ(light.Reserved0 | light.Reserved1 | light.Reserved2, 0);
    }
    NormalizeLights();
    const Vec3 dir1 = Lighting.Lights[1].Direction; // a packed record at an odd offset
    EXPECT_NEAR(dir1.x, -0.408248, 1e-6);
    // Light 2 was stored with z = -1 and length sqrt(1.5) = 1.224745, so z becomes -1 / 1.224745 =
    // -0.816497.
    EXPECT_NEAR(Lighting.Lights[2].Direction.z, -0.816497, 1e-6);
    EXPECT_EQ(Lighting.Lights[0].Direction.z, -1.0f);
}

TEST_F(LightsTest, ResetRestoresTheLightsOfStartUp)
{
    const Light before = Lighting.Lights[1];
    RandomizeLights(42);
    ResetLights();
    // Comparing raw bytes covers the reserved fields as well as the visible ones.
    EXPECT_EQ(std::memcmp(&Lighting.Lights[1], &before, sizeof(Light)), 0);
}

TEST_F(LightsTest, NormalizeKeepsZeroDirectionZero)
{
    Lighting.Lights[1].Direction = {0.0f, 0.0f, 0.0f};
    // Dividing by a zero length would give NaN, which compares unequal to 0 and would fail the
    // checks below.
    NormalizeLights();
    const Vec3 dir = Lighting.Lights[1].Direction;
    EXPECT_EQ(dir.x, 0.0f);
    EXPECT_EQ(dir.y, 0.0f);
    EXPECT_EQ(dir.z, 0.0f);
}

TEST_F(LightsTest, ShadeAtZeroIsAmbientFloorAndAtOneIsSpecular)
{
    EXPECT_EQ(ShadeLights(Lighting.Lights[2], 0.0L), Bgr(16, 27, 55));
    for (const Light& light : Lighting.Lights)
        EXPECT_EQ(ShadeLights(light, 1.0L), Bgr(light.Specular[0], light.Specular[1], light.Specular[2]));
}

// Specular 255, no diffuse or ambient weight: the value is 255 s, s = d^8 or d^64.
TEST_F(LightsTest, HighlightSelectsTheExponent)
{
    Light light = Lighting.Lights[0];
    for (int c = 0; c < 3; ++c) {
        light.Specular[c] = 255;
        light.Diffuse[c] = light.Ambient[c] = 0;
    }
    const long double d = 0.9375L; // 0.9375^8 = 0.5967..., 0.9375^64 = 0.01613...
    // 255 * 0.5967 = 152.2 with the stored Highlight of 5, and 255 * 0.01613 = 4.1 with 255.
    EXPECT_EQ(ShadeLights(light, d), Bgr(152, 152, 152));
    light.Highlight = 255;
    EXPECT_EQ(ShadeLights(light, d), Bgr(4, 4, 4));
}

// At d = 0 each value is specular * ambient / (ambient + specular); with ambient = specular that
// is specular / 2.
TEST_F(LightsTest, ShadeRoundsTiesToEven)
{
    Light light = Lighting.Lights[0];
    light.Specular[0] = 1, light.Diffuse[0] = 0, light.Ambient[0] = 1; // 0.5 -> 0
    light.Specular[1] = 3, light.Diffuse[1] = 0, light.Ambient[1] = 3; // 1.5 -> 2
    light.Specular[2] = 5, light.Diffuse[2] = 0, light.Ambient[2] = 5; // 2.5 -> 2
    EXPECT_EQ(ShadeLights(light, 0.0L), Bgr(0, 2, 2));
}

TEST_F(LightsTest, RandomizeDrawsInOrderFromTheCounter)
{
    // Only the low sixteen bits, 0x1234, seed the generator. The first draw from 0 to 799 is 464,
    // and 464 / 400 - 1 = 0.16.
    RandomizeLights(0xabcd0000'1234ull);
    const Light& l0 = Lighting.Lights[0];
    EXPECT_EQ(l0.Direction.x, 0.16f);
    EXPECT_EQ(l0.Direction.y, 0.7875f);
    EXPECT_EQ(l0.Direction.z, -0.616f);
    EXPECT_EQ(Bgr(l0.Specular[0], l0.Specular[1], l0.Specular[2]), Bgr(241, 242, 242));
    // Reserved2 takes the draw after the three Specular bytes, so dropping it would shift the
    // Diffuse and Ambient values.
    EXPECT_EQ(l0.Reserved2, 229);
    EXPECT_EQ(Bgr(l0.Diffuse[0], l0.Diffuse[1], l0.Diffuse[2]), Bgr(132, 220, 213));
    EXPECT_EQ(Bgr(l0.Ambient[0], l0.Ambient[1], l0.Ambient[2]), Bgr(105, 11, 17));
    const Light& l2 = Lighting.Lights[2];
    EXPECT_EQ(l2.Direction.x, 0.305f);
    EXPECT_EQ(Bgr(l2.Ambient[0], l2.Ambient[1], l2.Ambient[2]), Bgr(25, 42, 102));
}

TEST_F(LightsTest, RandomizeKeepsWeightsOrderedAndLeavesTheRestAlone)
{
    for (uint64_t counter : {0ull, 1ull, 0x7fffull, 0xffffull, 0x5a5a5ull, 0x123456789ull}) {
        RandomizeLights(counter);
        for (const Light& light : Lighting.Lights) {
            const Vec3 dir = light.Direction; // packed record: gtest must not bind to it
            EXPECT_GE(dir.x, -1.0f);
            // The upper end of a draw is excluded: 799 / 400 - 1 = 0.9975.
            EXPECT_LE(dir.x, 0.9975f);
            EXPECT_GE(dir.z, -1.998f);
            EXPECT_LE(dir.z, 0.0f);
            EXPECT_GE(light.Reserved2, 220);
            EXPECT_LE(light.Reserved2, 254);
            for (int c = 0; c < 3; ++c) {
                EXPECT_GE(light.Specular[c], 220) << counter;
                EXPECT_LE(light.Specular[c], 254) << counter;
                EXPECT_GE(light.Diffuse[c], 100) << counter;
                // Strict, because Specular is the excluded upper end of the Diffuse draw, as
                // Diffuse is for Ambient. The minimums 220 and 100 keep both ranges from being
                // empty.
                EXPECT_LT(light.Diffuse[c], light.Specular[c]) << counter;
                EXPECT_GE(light.Ambient[c], 1) << counter;
                EXPECT_LT(light.Ambient[c], light.Diffuse[c]) << counter;
            }
            EXPECT_EQ(light.Highlight, 5);
            EXPECT_EQ(light.Reserved0 | light.Reserved1, 0);
        }
    }
}

} // namespace
