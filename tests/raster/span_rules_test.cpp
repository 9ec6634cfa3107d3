// Hand-worked spans: values per pixel, left clipping, right border, strict and float depth tests.
#include <gtest/gtest.h>

#include "raster/flat.h"
#include "raster/gouraud.h"
#include "raster_canvas.h"

namespace {

TEST(GouraudSpan, ChannelsStepInEightEightAndDepthInTwentyFourEight)
{
    Canvas c(6, 1);
    // Given right to left: the ends are swapped with their attributes.
    DrawGouraudSpan(0, {4, 1024, 255, 0, 10}, {0, 0, 0, 255, 10}, c.Target());
    // Blue slope 255 * 256 / 4 = 16320; green -16320; red flat.
    const uint32_t expected[6] = {0xff0aff00, 0xff0abf3f, 0xff0a7f7f, 0xff0a3fbf, 0, 0};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(c.Pixel(x, 0), expected[x]) << x;
        EXPECT_EQ(c.Depth(x, 0), x < 4 ? 256 * x : DepthFar) << x;
    }
}

// Clipped at the left, each channel's start drops its fraction once: blue starts at
// (3264 * 10) >> 8 = 127, so pixel 1 is (127 * 256 + 3264) >> 8 = 139, not 140.
TEST(GouraudSpan, LeftClipAdvancesColoursToTheirIntegerPartAndDepthExactly)
{
    Canvas c(12, 1);
    DrawGouraudSpan(0, {-10, 0, 0, 0, 0}, {10, 2000, 255, 0, 0}, c.Target());
    EXPECT_EQ(c.Pixel(0, 0), 0xff00007fu);
    EXPECT_EQ(c.Pixel(1, 0), 0xff00008bu);
    EXPECT_EQ(c.Pixel(9, 0), uint32_t(0xff000000u | ((127 * 256 + 9 * 3264) >> 8)));
    EXPECT_EQ(c.Depth(0, 0), 1000);
    EXPECT_EQ(c.Depth(9, 0), 1900);
    EXPECT_EQ(c.Pixel(10, 0), 0u); // the right end column is never drawn
}

// Equal depth keeps the earlier pixel: the second face, coplanar, draws nothing.
TEST(DepthTest, EqualIntegerDepthKeepsTheEarlierFace)
{
    for (int width : {3, 4, 7, 8}) {
        Canvas c(8, 1);
        DrawFlatSpan(0, 0, int16_t(width), 500, 500 + 37 * width, 0x0000aa, c.Target());
        DrawFlatSpan(0, int16_t(width), 0, 500 + 37 * width, 500, 0x0000bb, c.Target());
        Canvas g(8, 1);
        DrawGouraudSpan(0, {0, 500, 1, 1, 1}, {int16_t(width), 500 + 37 * width, 1, 1, 1}, g.Target());
        DrawGouraudSpan(0, {0, 500, 2, 2, 2}, {int16_t(width), 500 + 37 * width, 2, 2, 2}, g.Target());
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(c.Pixel(x, 0), 0xff0000aau) << width << " " << x;
            EXPECT_EQ(g.Pixel(x, 0), 0xff010101u) << width << " " << x;
        }
        // One unit nearer wins everywhere.
        DrawFlatSpan(0, 0, int16_t(width), 499, 499 + 37 * width, 0x0000cc, c.Target());
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(c.Pixel(x, 0), 0xff0000ccu) << width << " " << x;
    }
}

// Float depth: equal depth keeps the earlier face inside a group of four and takes the later
// face in the count % 4 single pixels.
TEST(DepthTest, EqualFloatDepthInGroupVersusTail)
{
    Canvas c = Canvas::ForFloatDepth(8, 1);
    DrawFlatSpanFloat(0, 0, 7, 1000.5f, 1000.5f, 0x0000aa, c.Target());
    DrawFlatSpanFloat(0, 0, 7, 1000.5f, 1000.5f, 0x0000bb, c.Target());
    const uint32_t expected[8] = {0xff0000aa, 0xff0000aa, 0xff0000aa, 0xff0000aa,
                                  0xff0000bb, 0xff0000bb, 0xff0000bb, 0};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(c.Pixel(x, 0), expected[x]) << x;
    EXPECT_EQ(c.FloatDepth(6, 0), 1000.5f);
    EXPECT_EQ(c.Depth(7, 0), int32_t(DepthFarFloatBits));
}

// The tail takes lanes 1 and 2 as they stand after the last group (z + i dz, then + 4 dz per
// group, all in float32), and the left clip adds dz times the clipped width to z_left.
TEST(FloatSpan, LeftClipAndTailLanesFollowTheFloatSteps)
{
    Canvas c = Canvas::ForFloatDepth(10, 1);
    const float za = 1005.05511f, zb = 993.244141f;
    const int left = -281, right = 18;
    DrawFlatSpanFloat(0, int16_t(left), int16_t(right), za, zb, 0x01, c.Target());
    const float dz = float(((long double)zb - (long double)za) / (right - left));
    const float product = dz * float(-left);
    const float z0 = product + za;
    // This case tells the two apart: a fresh interpolation from the ends differs by an ulp.
    ASSERT_NE(z0, float(za + ((long double)zb - za) * -left / (right - left)));
    float lanes[4];
    for (int i = 0; i < 4; ++i) {
        const float step = float(i) * dz;
        lanes[i] = z0 + step;
    }
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(c.FloatDepth(x, 0), x < 4 ? lanes[x] : lanes[x - 4] + dz * 4.0f) << x;
    for (float& lane : lanes)
        lane = lane + dz * 4.0f;
    for (float& lane : lanes)
        lane = lane + dz * 4.0f;
    EXPECT_EQ(c.FloatDepth(8, 0), lanes[0]);
    EXPECT_EQ(c.FloatDepth(9, 0), lanes[1]);
}

// Border rules per span: rows outside draw nothing; a span past the right border ends at
// column ViewWidth - 1; one starting at ViewWidth or ending at 0 draws nothing.
TEST(SpanBorders, RowsAndColumnsOutsideAreNotWritten)
{
    struct Case {
        int16_t y, xa, xb;
        int first, last; // written columns, first > last for none
    };
    const Case cases[] = {
        {-1, 0, 5, 1, 0},  {4, 0, 5, 1, 0},    {3, 0, 5, 0, 4},  {0, 2, 40, 2, 5}, {0, 6, 40, 1, 0},
        {0, 7, 40, 1, 0},  {0, -40, 0, 1, 0},  {0, -40, 1, 0, 0}, {0, 3, 3, 1, 0}, {0, -32768, 32767, 0, 5},
    };
    for (const Case& t : cases) {
        Canvas flat(6, 4), gouraud(6, 4), fl = Canvas::ForFloatDepth(6, 4);
        DrawFlatSpan(t.y, t.xa, t.xb, 0, 0, 1, flat.Target());
        DrawGouraudSpan(t.y, {t.xa, 0, 1, 1, 1}, {t.xb, 0, 1, 1, 1}, gouraud.Target());
        DrawFlatSpanFloat(t.y, t.xa, t.xb, 1000.0f, 1000.0f, 1, fl.Target());
        for (Canvas* c : {&flat, &gouraud, &fl})
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 6; ++x)
                    EXPECT_EQ(c->Pixel(x, y) != 0, y == t.y && x >= t.first && x <= t.last)
                        << "span y " << t.y << " " << t.xa << ".." << t.xb << " at " << x << "," << y;
    }
}

} // namespace
