#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "pipeline/motion_blur.h"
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

namespace {
// The pass as its rule says, byte by byte and group after group in place.
void ReferenceBlur(std::vector<uint32_t>& picture, int w, int h)
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(picture.data());
    std::memset(bytes, 0, size_t(w) * 4);
    if (h < 4)
        return;
    const int groups = w * (h - 4) / 4;
    auto mean = [](int a, int b) { return (a + b + 1) >> 1; };
    for (int g = 0; g < groups; ++g) {
        for (int k = 0; k < 16; ++k) {
            const int at = (w + 4 * g) * 4 + k;
            const int v = mean(mean(bytes[at + 4 * w], bytes[at - 4 * w]), mean(bytes[at - 16], bytes[at + 16])) - 1;
            bytes[at] = uint8_t(v < 0 ? 0 : v);
        }
    }
    std::memset(bytes + size_t(w + 4 * groups) * 4, 0, size_t(w) * 4);
}
} // namespace

// Views of widths with and without whole groups per row, of even and odd row counts, random
// pictures of every byte value and of a few low values (where a wrong left neighbour lives
// longest), several passes: the same bytes as the rule taken group by group.
TEST(MotionBlurPass, EveryByteAsTheGroupByGroupRule)
{
    std::mt19937 rnd(11);
    const struct {
        int w, h;
    } views[] = {{1520, 41}, {64, 40}, {8, 9}, {12, 4}, {4, 12}, {66, 21}, {403, 10}};
    for (const auto& view : views) {
        SetScreenGeometry(uint16_t(view.w + 400), uint16_t(view.h + 100));
        ASSERT_TRUE(AllocateScreenBuffers());
        for (int kind = 0; kind < 3; ++kind) {
            std::vector<uint32_t> picture(size_t(view.w) * view.h);
            for (uint32_t& p : picture)
                p = kind == 0 ? uint32_t(rnd()) : kind == 1 ? uint32_t(rnd()) & 0x03030303u : 0xffffffffu * (rnd() % 2);
            std::memcpy(Screen.FrameBuffer, picture.data(), picture.size() * 4);
            for (int pass = 0; pass < 3; ++pass) {
                ReferenceBlur(picture, view.w, view.h);
                MotionBlur(1);
                ASSERT_EQ(std::memcmp(Screen.FrameBuffer, picture.data(), picture.size() * 4), 0)
                    << view.w << " x " << view.h << " picture kind " << kind << " pass " << pass;
            }
        }
        FreeScreenBuffers();
    }
}

// The pass taken in steps, with the rows of each slice overwritten after the step before it as
// a frame's faces draw them: the same bytes as the whole pass with every slice drawn after it,
// for widths with and without whole groups per row (groups across two rows), heights below
// four, and slices of one row and more, the last one shorter.
TEST(MotionBlurPass, StepsBeforeEachSliceGiveTheWholePass)
{
    std::mt19937 rnd(5);
    const struct {
        int w, h;
    } views[] = {{67, 70}, {66, 33}, {65, 35}, {64, 40}, {13, 5}, {9, 4}, {7, 3}, {6, 1}};
    for (const auto& view : views)
        for (int rows : {1, 2, 3, 32}) {
            const size_t pixels = size_t(view.w) * view.h;
            std::vector<uint32_t> picture(pixels), ink(pixels);
            for (size_t i = 0; i < pixels; ++i) {
                picture[i] = uint32_t(rnd());
                ink[i] = rnd() % 3 ? 0 : uint32_t(rnd()) | 1; // 0: not drawn
            }
            auto draw = [&](std::vector<uint32_t>& into, int top, int bottom) {
                for (size_t i = size_t(top) * view.w; i < size_t(bottom) * view.w; ++i)
                    into[i] = ink[i] ? ink[i] : into[i];
            };
            std::vector<uint32_t> whole = picture;
            ReferenceBlur(whole, view.w, view.h);
            draw(whole, 0, view.h);
            MotionBlurSteps steps = StartMotionBlur(picture.data(), uint32_t(view.w), uint32_t(view.h));
            for (int y = 0; y < view.h; y += rows) {
                const int bottom = std::min(y + rows, view.h);
                MotionBlurUpToRow(steps, uint32_t(bottom) + 1);
                draw(picture, y, bottom);
            }
            EXPECT_TRUE(picture == whole) << view.w << " x " << view.h << " in slices of " << rows;
        }
}
