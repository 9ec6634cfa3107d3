#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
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
void ReferenceBlur(uint32_t* picture, int w, int h)
{
    uint8_t* bytes = reinterpret_cast<uint8_t*>(picture);
    std::memset(bytes, 0, size_t(w) * 4);
    if (h < 4)
        return;
    const int groups = w * (h - 4) / 4;
    auto mean = [](int a, int b) { return (a + b + 1) >> 1; };
    for (int g = 0; g < groups; ++g) {
        // A group reads its neighbours before it is written: on a view narrower than four
        // pixels the pixel above lies in the group itself.
        uint8_t group[16];
        for (int k = 0; k < 16; ++k) {
            const int at = (w + 4 * g) * 4 + k;
            const int v = mean(mean(bytes[at + 4 * w], bytes[at - 4 * w]), mean(bytes[at - 16], bytes[at + 16])) - 1;
            group[k] = uint8_t(v < 0 ? 0 : v);
        }
        std::memcpy(bytes + (w + 4 * g) * 4, group, 16);
    }
    std::memset(bytes + size_t(w + 4 * groups) * 4, 0, size_t(w) * 4);
}

void ReferenceBlur(std::vector<uint32_t>& picture, int w, int h)
{
    ReferenceBlur(picture.data(), w, h);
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

namespace {
// A w x h picture with four black pixels before and after it, as the screen buffers have: a
// view narrower than a group reads its first group's left neighbour before the picture, and
// one pixel wide its last group's right neighbour after it.
struct GuardedPicture {
    GuardedPicture(int w, int h) : w(w), h(h), memory(size_t(w) * h + 8, 0) {}
    uint32_t* data() { return memory.data() + 4; }
    uint32_t& at(int x, int y) { return data()[size_t(y) * w + x]; }
    bool operator==(const GuardedPicture& o) const { return memory == o.memory; }
    bool Black() const { return std::all_of(memory.begin(), memory.end(), [](uint32_t p) { return p == 0; }); }
    int w, h;
    std::vector<uint32_t> memory;
};

// How many pixels of the picture are not 0 outside the rectangle.
size_t LitOutside(GuardedPicture& picture, const PixelRect& r)
{
    size_t n = 0;
    for (int y = 0; y < picture.h; ++y)
        for (int x = 0; x < picture.w; ++x)
            n += picture.at(x, y) != 0 && !(x >= r.left && x < r.right && y >= r.top && y < r.bottom);
    return n;
}

// A pass over the part of the picture that may be lit, whole (rows 0) or in steps of that many
// rows; returns where the pass left it lit.
PixelRect LitPass(GuardedPicture& picture, const PixelRect& lit, int rows)
{
    const int w = picture.w, h = picture.h;
    MotionBlurSteps steps = StartMotionBlur(picture.data(), uint32_t(w), uint32_t(h), lit);
    for (int y = 0; rows > 0 && y < h; y += rows)
        MotionBlurUpToRow(steps, uint32_t(std::min(y + rows, h)) + 1);
    MotionBlurUpToRow(steps, uint32_t(h));
    return steps.lit;
}
} // namespace

// Black pictures lit in one rectangle, of random sparse bytes or of 0xff against every border,
// at the row ends, in the middle and whole (wide blocks of 0xff spread the furthest), on views with and without whole groups per row (groups across two
// rows, or several rows of one pixel): the pass over what may be lit, whole or in steps of 1
// and 3 rows, and then the passes after it, each from the rectangle the pass before kept, give
// the bytes of the whole pass, and leave nothing lit outside the rectangle they keep.
TEST(MotionBlurPass, TheLitPartAloneGivesTheWholePass)
{
    std::mt19937 rnd(23);
    size_t cases = 0, skipping = 0;
    for (int w : {1, 3, 4, 5, 17, 64, 1521})
        for (int h : {1, 2, 3, 4, 5, 9, 34, 70}) {
            const int bw = std::min(w, 9), bh = std::min(h, 7);
            std::vector<std::pair<PixelRect, bool>> lits = {
                {{0, 0, bw, bh}, true},         {{w - bw, 0, w, bh}, true}, {{0, h - bh, bw, h}, true},
                {{w - bw, h - bh, w, h}, true}, {{0, h / 2, w, h / 2 + 1}, true}, {{w / 2, 0, w / 2 + 1, h}, true},
                {{w - 1, h / 3, w, h / 3 + 2}, true}, {{0, 0, w, h}, true},     {{0, 0, w, h}, false},
                {{w / 4, h / 4, w - w / 4, h / 2}, true}, {{w / 2, 0, w, h / 2}, true}, {{0, h / 3, w / 2, h}, true},
                {{0, h / 4, w, h / 2}, true}};
            for (int k = 0; k < 4; ++k) {
                const int x0 = int(rnd() % w), y0 = int(rnd() % h);
                lits.push_back({{x0, y0, x0 + 1 + int(rnd() % (w - x0)), y0 + 1 + int(rnd() % (h - y0))}, false});
            }
            for (auto [rect, solid] : lits) {
                rect.bottom = std::min(rect.bottom, h); // two rows at a row end: one on a view of one row
                GuardedPicture picture(w, h);
                for (int y = rect.top; y < rect.bottom; ++y)
                    for (int x = rect.left; x < rect.right; ++x)
                        picture.at(x, y) = solid ? 0xffffffffu : rnd() % 5 ? 0 : uint32_t(rnd());
                GuardedPicture whole = picture;
                PixelRect lit = rect;
                const PixelRect reach = MotionBlurReach(rect, uint32_t(w), uint32_t(h));
                skipping += size_t(reach.right - reach.left) * size_t(reach.bottom - reach.top) < size_t(w) * h;
                for (int pass = 0; pass < 3; ++pass) {
                    ReferenceBlur(whole.data(), w, h);
                    lit = LitPass(picture, lit, pass == 0 ? 0 : pass == 1 ? 1 : 3);
                    ASSERT_TRUE(picture == whole) << w << " x " << h << " lit " << rect.left << "," << rect.top << " .. "
                                                  << rect.right << "," << rect.bottom << " pass " << pass;
                    ASSERT_EQ(LitOutside(picture, lit), 0u) << w << " x " << h << " pass " << pass;
                }
                ++cases;
            }
        }
    EXPECT_EQ(cases, 7u * 8u * 17u);
    EXPECT_GT(skipping, cases / 4);
}

// Trails fade out: from the rectangle each pass keeps, the passes give the whole pass's bytes
// until the picture is black, and then the rectangle is empty (and stays so), so that a faded
// trail costs nothing; the last rows, which the pass leaves as they are, are black here.
TEST(MotionBlurPass, AFadedTrailKeepsNoRectangle)
{
    std::mt19937 rnd(3);
    for (const auto& [w, h] : {std::pair{17, 40}, std::pair{64, 33}, std::pair{3, 50}, std::pair{201, 20}}) {
        GuardedPicture picture(w, h);
        const PixelRect rect{w / 4, h / 4, w / 4 + 1 + w / 3, h / 4 + 1 + h / 3};
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                picture.at(x, y) = rnd() % 2 ? 0xffffffffu : uint32_t(rnd());
        GuardedPicture whole = picture;
        PixelRect lit = rect;
        int pass = 0;
        for (; pass < 400 && !lit.Empty(); ++pass) {
            MotionBlurSteps steps = StartMotionBlur(whole.data(), uint32_t(w), uint32_t(h));
            MotionBlurUpToRow(steps, uint32_t(h));
            lit = LitPass(picture, lit, pass % 2 ? 0 : 5);
            ASSERT_TRUE(picture == whole) << w << " x " << h << " pass " << pass;
            ASSERT_EQ(LitOutside(picture, lit), 0u) << w << " x " << h << " pass " << pass;
        }
        EXPECT_TRUE(lit.Empty()) << w << " x " << h;
        EXPECT_TRUE(picture.Black()) << w << " x " << h;
        EXPECT_GT(pass, 3) << w << " x " << h; // it took a while
        EXPECT_TRUE(LitPass(picture, lit, 0).Empty());
    }
}
