#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "raster/line2d.h"

namespace {

using Pixels = std::set<std::pair<int, int>>; // (x, y)

constexpr int Width = 16, Height = 12;
constexpr uint32_t Colour = 0x00c0ffeeu;

// Runs a drawing on a cleared Width x Height image and returns the pixels it wrote.
template <typename Drawing>
Pixels Written(Drawing draw)
{
    std::vector<uint32_t> image(Width * Height, 0);
    Draw2D.DrawTarget = image.data();
    Draw2D.DrawPitch = Width;
    Draw2D.DrawColour = Colour;
    draw();
    Pixels out;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (image[y * Width + x] != 0) {
                EXPECT_EQ(image[y * Width + x], Colour);
                out.insert({x, y});
            }
    return out;
}

Pixels Row(int x0, int x1, int y)
{
    Pixels p;
    for (int x = x0; x <= x1; ++x)
        p.insert({x, y});
    return p;
}

TEST(DrawLine, WorkedExamples)
{
    struct Case {
        int x0, y0, x1, y1;
        Pixels expected;
    };
    const Case cases[] = {
        {0, 0, 10, 0, Row(0, 9, 0)}, // (10, 0) left out
        {10, 10, 10, 10, {{10, 10}}},
        {5, 0, 5, 3, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, // lower end (4, 1) left out
        {4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, // the order of the ends does not matter
        {4, 0, 0, 1, {{2, 0}, {3, 0}, {0, 1}, {1, 1}}}, // upper end (4, 0) left out
        {0, 0, 3, 9, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 9}}},
        {0, 0, 7, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
        {10, 0, 10, 0, {{10, 0}}},
        {15, 11, 15, 0, [] { Pixels p; for (int y = 0; y <= 11; ++y) p.insert({15, y}); return p; }()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written([&] { DrawLine(c.x0, c.y0, c.x1, c.y1); }), c.expected)
            << "DrawLine(" << c.x0 << ", " << c.y0 << ", " << c.x1 << ", " << c.y1 << ")";
}

TEST(DrawHorizontalRun, LeavesOutTheLargerColumnUnlessBothAreEqual)
{
    EXPECT_EQ(Written([] { DrawHorizontalRun(7, 3, 2); }), Row(2, 6, 3));
    EXPECT_EQ(Written([] { DrawHorizontalRun(2, 3, 7); }), Row(2, 6, 3));
    EXPECT_EQ(Written([] { DrawHorizontalRun(4, 11, 4); }), Row(4, 4, 11));
}

// Every line through a table of end points stays within the box they span, touches every
// row of it once as one run, and writes at least one of its two ends.
TEST(DrawLine, StaysInsideTheSpannedBox)
{
    for (int x0 = 0; x0 < Width; x0 += 3)
        for (int x1 = 0; x1 < Width; x1 += 2)
            for (int y0 : {0, 4, 11})
                for (int y1 : {0, 5, 11}) {
                    const Pixels p = Written([&] { DrawLine(x0, y0, x1, y1); });
                    std::set<int> rows;
                    for (auto [x, y] : p) {
                        ASSERT_GE(x, std::min(x0, x1));
                        ASSERT_LE(x, std::max(x0, x1));
                        ASSERT_GE(y, std::min(y0, y1));
                        ASSERT_LE(y, std::max(y0, y1));
                        rows.insert(y);
                    }
                    ASSERT_EQ(int(rows.size()), std::abs(y1 - y0) + 1);
                    ASSERT_TRUE(p.count({x0, y0}) || p.count({x1, y1}));
                }
}

TEST(DrawRect, CoversEveryPixelOfItsFourEdgesAndNothingElse)
{
    struct Case {
        int16_t left, top, right, bottom;
    };
    for (const Case c : {Case{2, 3, 9, 7}, Case{0, 0, 15, 11}, Case{5, 5, 6, 6}, Case{4, 2, 4, 8}, Case{1, 6, 12, 6}}) {
        Pixels expected;
        for (int x = c.left; x <= c.right; ++x)
            expected.insert({x, c.top}), expected.insert({x, c.bottom});
        for (int y = c.top; y <= c.bottom; ++y)
            expected.insert({c.left, y}), expected.insert({c.right, y});
        EXPECT_EQ(Written([&] { DrawRect(c.left, c.top, c.right, c.bottom); }), expected)
            << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom;
    }
}

// A pitch wider than the drawn width: rows are DrawPitch pixels apart.
TEST(DrawLine, UsesThePitchBetweenRows)
{
    std::vector<uint32_t> image(40 * 3, 0);
    Draw2D.DrawTarget = image.data();
    Draw2D.DrawPitch = 40;
    Draw2D.DrawColour = Colour;
    DrawLine(1, 0, 1, 2);
    for (int i = 0; i < 40 * 3; ++i)
        EXPECT_EQ(image[i], (i == 1 || i == 41 || i == 81) ? Colour : 0u) << i;
}

// The clipped line writes, on a 16 x 12 image with a guard band round it, exactly the part of
// the picture that the unclipped line draws on a canvas large enough for both ends: random
// lines with ends inside, beside and far outside the image, some long enough that rows must be
// skipped without being walked.
TEST(DrawLineClipped, WritesExactlyTheVisiblePartOfTheUnclippedLine)
{
    constexpr int Margin = 2000, Guard = 8;
    constexpr int BigWidth = Width + 2 * Margin, BigHeight = Height + 2 * Margin;
    std::vector<uint32_t> big(size_t(BigWidth) * BigHeight, 0u);
    constexpr int SmallPitch = Width + 2 * Guard;
    std::vector<uint32_t> small(size_t(SmallPitch) * (Height + 2 * Guard));
    std::mt19937 random(11);
    const int spans[] = {3, 30, Margin};
    for (int n = 0; n < 3000; ++n) {
        const int reach = spans[n % 3];
        std::uniform_int_distribution<int> coordinate(-reach, Width + reach - 1);
        std::uniform_int_distribution<int> row(-reach, Height + reach - 1);
        const int x0 = coordinate(random), y0 = row(random), x1 = coordinate(random);
        const int y1 = n % 7 == 0 ? y0 : row(random);

        Draw2D.DrawTarget = big.data() + size_t(Margin) * BigWidth + Margin; // pixel (0, 0)
        Draw2D.DrawPitch = BigWidth;
        Draw2D.DrawColour = Colour;
        DrawLine(x0, y0, x1, y1);

        std::fill(small.begin(), small.end(), 0u);
        Draw2D.DrawTarget = small.data() + Guard * SmallPitch + Guard;
        Draw2D.DrawPitch = SmallPitch;
        DrawLineClipped(x0, y0, x1, y1, Width, Height);
        Draw2D.DrawColour = 0; // the next line erases this one from the large canvas

        for (int y = -Guard; y < Height + Guard; ++y)
            for (int x = -Guard; x < Width + Guard; ++x) {
                const bool inside = x >= 0 && x < Width && y >= 0 && y < Height;
                const uint32_t want = inside ? big[size_t(y + Margin) * BigWidth + x + Margin] : 0u;
                ASSERT_EQ(small[size_t(y + Guard) * SmallPitch + x + Guard], want)
                    << "pixel (" << x << ", " << y << ") of the line (" << x0 << ", " << y0 << ") - (" << x1 << ", "
                    << y1 << ")";
            }
        Draw2D.DrawTarget = big.data() + size_t(Margin) * BigWidth + Margin;
        Draw2D.DrawPitch = BigWidth;
        DrawLine(x0, y0, x1, y1);
    }
}

// Ends as far apart as 16-bit editor coordinates go: the 16.16 walk does not overflow, and a
// line whose rows all lie off the image writes nothing.
TEST(DrawLineClipped, FarEndsStayExact)
{
    EXPECT_EQ(Written([] { DrawLineClipped(0, 0, 0, 32767, Width, Height); }),
              [] { Pixels p; for (int y = 0; y < Height; ++y) p.insert({0, y}); return p; }());
    EXPECT_EQ(Written([] { DrawLineClipped(5, 20, 32767, 30000, Width, Height); }), Pixels{});
    EXPECT_EQ(Written([] { DrawLineClipped(-40, 3, 40, 3, Width, Height); }), Row(0, Width - 1, 3));
}

} // namespace
