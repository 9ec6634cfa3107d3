// Shrinking for the gallery: each tile pixel is the mean of the lit pixels of its box.
#include <gtest/gtest.h>

#include <vector>

#include "app/image_scale.h"

namespace {

TEST(ShrinkImageTest, BoxesAverageTheirLitPixelsOnly)
{
    // 5 x 3 to 2 x 1: the boxes are columns 0..1 and 2..4, all three rows.
    const uint32_t k = 0;
    const std::vector<uint32_t> src = {
        0x00ff0000, k, k,          k,          k,
        k,          k, 0x0000ff00, 0x00000010, k,
        k,          k, k,          k,          0xff000020, // the unused byte takes no part
    };
    std::vector<uint32_t> dst(4, 0xdeadbeef);
    ShrinkImage(src.data(), 5, 3, dst.data(), 4, 2, 1);
    EXPECT_EQ(dst[0], 0x00ff0000u); // one lit pixel keeps its whole colour
    // green 255 / 3 = 85, blue (0x10 + 0x20) / 3 = 16
    EXPECT_EQ(dst[1], 0x00005510u);
    EXPECT_EQ(dst[2], 0xdeadbeefu); // past the tile width in the row: untouched
}

TEST(ShrinkImageTest, BlackBoxesStayBlackAndEqualSizesCopy)
{
    std::vector<uint32_t> src(6 * 4, 0);
    src[1 * 6 + 4] = 0x00123456;
    std::vector<uint32_t> dst(6 * 4, 1);
    ShrinkImage(src.data(), 6, 4, dst.data(), 6, 6, 4);
    EXPECT_EQ(dst, src);

    std::vector<uint32_t> small(3 * 2, 1);
    ShrinkImage(src.data(), 6, 4, small.data(), 3, 3, 2);
    EXPECT_EQ(small, (std::vector<uint32_t>{0, 0, 0x00123456, 0, 0, 0}));
}

} // namespace
