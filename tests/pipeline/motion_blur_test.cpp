#include <gtest/gtest.h>

#include "pipeline/render_frame.h"
#include "pipeline/screen.h"

namespace {
// A 64 x 40 view; every test starts from a black picture.
class MotionBlurTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetScreenGeometry(464, 140);
        ASSERT_TRUE(AllocateScreenBuffers());
    }
    void TearDown() override { FreeScreenBuffers(); }
    uint32_t& Pixel(int x, int y) { return Screen.FrameBuffer[y * Screen.ViewWidth + x]; }
    void Fill(uint32_t v)
    {
        for (int i = 0; i < Screen.ViewWidth * Screen.ViewHeight; ++i)
            Screen.FrameBuffer[i] = v;
    }
};
} // namespace

// The filter reads its upper and left neighbours after they were replaced: a uniform area
// settles two below its value, and the rows under the cleared top row climb towards it.
TEST_F(MotionBlurTest, UniformAreaSettlesInPlace)
{
    Fill(0x80808080u);
    MotionBlur(1);
    const int x = 32;
    const uint8_t expected[] = {0, 84, 112, 122, 125, 126, 126, 126};
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(Pixel(x, y) & 0xff, expected[y]) << "row " << y;
    EXPECT_EQ(Pixel(x, 20), 0x7e7e7e7eu); // all four bytes, alpha included
}

TEST_F(MotionBlurTest, LonePixelSpreadsUpAndLeft)
{
    Pixel(20, 20) = 0x000000ffu;
    MotionBlur(1);
    EXPECT_EQ(Pixel(20, 20) & 0xff, 31u);
    EXPECT_EQ(Pixel(20, 19) & 0xff, 63u);
    EXPECT_EQ(Pixel(16, 20) & 0xff, 63u);
    EXPECT_EQ(Pixel(21, 20), 0u);
}

TEST_F(MotionBlurTest, ClearsTopRowAndTheRowAfterTheGroups)
{
    Fill(0xffffffffu);
    MotionBlur(1);
    const int w = Screen.ViewWidth, h = Screen.ViewHeight;
    const int groups = w * (h - 4) / 4;
    const int end = w + 4 * groups;
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(Pixel(x, 0), 0u);
    for (int i = end; i < end + w; ++i)
        EXPECT_EQ(Screen.FrameBuffer[i], 0u) << i;
    for (int i = end + w; i < w * h; ++i)
        EXPECT_EQ(Screen.FrameBuffer[i], 0xffffffffu) << i; // the last rows stay as they were
}
