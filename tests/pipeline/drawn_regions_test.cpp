// The fill of a rectangle's rows but for a hole: every pixel of the rectangle outside the hole,
// and no other, for holes inside it, across its sides, around it, apart from it, and empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipeline/drawn_regions.h"

TEST(DrawnRegionsTest, FillAroundAHoleFillsTheRectangleButTheHole)
{
    constexpr uint16_t width = 20;
    constexpr int32_t height = 12;
    const PixelRect rect{3, 2, 17, 10};
    const struct {
        PixelRect hole;
        int32_t top, bottom; // the rows of the band filled
    } cases[] = {
        {{6, 4, 12, 7}, 0, height},  {{0, 0, 8, 5}, 0, height},   {{10, 6, 20, 12}, 0, height},
        {{0, 0, 20, 12}, 0, height}, {{5, 0, 9, 12}, 0, height},  {{0, 5, 20, 6}, 0, height},
        {{18, 0, 20, 3}, 0, height}, {{6, 4, 6, 9}, 0, height},   {{6, 4, 12, 7}, 5, 9},
        {{0, 3, 20, 9}, 1, 4},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> buffer(size_t(width) * height, 7u);
        FillRectRowsAround(buffer.data(), width, rect, c.hole, c.top, c.bottom, 0x5au);
        const std::string what = "hole " + std::to_string(c.hole.left) + "," + std::to_string(c.hole.top) + " - " +
                                 std::to_string(c.hole.right) + "," + std::to_string(c.hole.bottom) + " rows " +
                                 std::to_string(c.top) + " - " + std::to_string(c.bottom);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const bool inRect = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                const bool inHole = x >= c.hole.left && x < c.hole.right && y >= c.hole.top && y < c.hole.bottom &&
                                    !c.hole.Empty();
                const bool filled = inRect && !inHole && y >= c.top && y < c.bottom;
                ASSERT_EQ(buffer[size_t(y) * width + x], filled ? 0x5au : 7u) << what << " at " << x << "," << y;
            }
    }
}
