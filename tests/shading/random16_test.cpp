#include <gtest/gtest.h>

#include "shading/random16.h"

namespace {

TEST(Random16, SequenceFromKnownSeeds)
{
    SeedRandom16(0);
    for (int32_t expected : {57, 164, 277, 391, 406, 507})
        EXPECT_EQ(Random16(0, 800), expected);
    // Results of 0x8000 and above come back sign-extended.
    SeedRandom16(0xbeef);
    for (int32_t expected : {-5595, -12404, -21447, 18383})
        EXPECT_EQ(Random16(0, 65535), expected);
}

TEST(Random16, SeedKeepsLowSixteenBitsOfCounter)
{
    SeedRandom16(0x123456789abcull);
    EXPECT_EQ(Random.Seed, 0x9abc);
}

// Over every possible seed: never high, never below low, and an empty range gives low.
TEST(Random16, StaysInRangeForEverySeed)
{
    struct Range {
        uint16_t low, high;
    };
    for (const Range range : {Range{0, 800}, Range{220, 255}, Range{1, 2}, Range{77, 77}}) {
        for (uint32_t s = 0; s < 0x10000; ++s) {
            Random.Seed = static_cast<uint16_t>(s);
            const int32_t v = Random16(range.low, range.high);
            ASSERT_GE(v, range.low) << s;
            if (range.high == range.low)
                ASSERT_EQ(v, range.low) << s;
            else
                ASSERT_LT(v, range.high) << s;
        }
    }
    Random.Seed = 5;
    EXPECT_EQ(Random16(0x8000, 0x8000), -32768);
}

TEST(Random16, AdvancesSeedOncePerCall)
{
    SeedRandom16(0);
    Random16(3, 3);
    EXPECT_EQ(Random.Seed, 0x1249); // (0 + 0x9248) rotated right by 3
    Random16(0, 10);
    EXPECT_EQ(Random.Seed, 0x3492);
}

} // namespace
