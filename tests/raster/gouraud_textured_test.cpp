// Gouraud-textured spans and triangles: the per-channel modulation, the texel index wrapping
// inside the map, and the pixel-by-pixel routines against their scalar references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_compare.h"
#include "textured_reference.h"

namespace {

// One pixel at column 0 with constant light (both ends equal), so light = channel value.
uint32_t ModulatedPixel(uint32_t texel, int32_t b, int32_t g, int32_t r)
{
    std::vector<uint32_t> texture(512 * 512, texel);
    Canvas c(2, 1);
    const GouraudTexturedSpanEnd a{0, 0, b * 256, g * 256, r * 256, 0, 0};
    GouraudTexturedSpanEnd e = a;
    e.x = 1;
    DrawGouraudTexturedSpan(0, a, e, texture.data(), c.Target());
    EXPECT_EQ(c.Pixel(1, 0), 0u);
    return c.Pixel(0, 0);
}

TEST(GouraudTexturedSpan, EachChannelIsTexelTimesLightShiftedRightByEight)
{
    struct Case {
        uint32_t texel;
        int32_t b, g, r;
        uint32_t expected;
    };
    const Case cases[] = {
        {0xffffffff, 255, 255, 255, 0xfffefefe}, // 255 x 255 gives 254, not 255
        {0xffffffff, 0, 0, 0, 0xff000000},       // no light: black, byte 3 still 0xff
        {0x00ffffff, 1, 128, 255, 0xfffe7f00}, // byte 3 is 0xff whatever the texel holds
        {0x00804020, 255, 255, 255, 0xff7f3f1f},
        {0x12345678, 200, 100, 50, 0xff000000 | (0x34 * 50 >> 8) << 16 | (0x56 * 100 >> 8) << 8 | (0x78 * 200 >> 8)},
    };
    for (const Case& t : cases)
        EXPECT_EQ(ModulatedPixel(t.texel, t.b, t.g, t.r), t.expected) << std::hex << t.texel;
}

// Coordinates are not range-tested: the linear index wraps within the map.
TEST(GouraudTexturedSpan, TexelIndexWrapsModuloTheMap)
{
    std::vector<uint32_t> texture = RandomMap(3);
    struct Case {
        int32_t u, v;
        uint32_t index;
    };
    const Case cases[] = {
        {600, 3, 4 * 512 + 88}, // a column past 511 runs into the next row
        {5, 512, 5},            // row 512 is row 0
        {511, 511, 262143},
        {512, 511, 0},
    };
    for (const Case& t : cases) {
        Canvas c(1, 1);
        const GouraudTexturedSpanEnd a{0, 0, 255 * 256, 255 * 256, 255 * 256, t.u * 256, t.v * 256};
        GouraudTexturedSpanEnd e = a;
        e.x = 1;
        DrawGouraudTexturedSpan(0, a, e, texture.data(), c.Target());
        const int32_t full[3] = {255, 255, 255};
        EXPECT_EQ(c.Pixel(0, 0), reference::ModulateTexel(texture[t.index], full)) << t.u << "," << t.v;
    }
}

// Channel ends around 0..255 (now and then beyond), coordinates around the map (now and then
// anywhere in 32 bits).
GouraudTexturedSpanEnd RandomEnd(Random& rnd, int width)
{
    auto channel = [&] { return rnd.Channel() * 256 + rnd.Int(0, 255); };
    auto coordinate = [&] { return rnd.Chance(5) ? int32_t(rnd.engine()) : rnd.Int(0, 700 * 256); };
    return {rnd.Column(width), rnd.Depth(), channel(), channel(), channel(), coordinate(), coordinate()};
}

TEST(GouraudTexturedVersusReference, Spans)
{
    const std::vector<uint32_t> texture = RandomMap(4);
    Compare(31, false, SpanSizes, 4000, [&](Random& rnd, Buffers& b) {
        const int16_t y = rnd.Row(b.simd.height);
        const GouraudTexturedSpanEnd e0 = RandomEnd(rnd, b.simd.width), e1 = RandomEnd(rnd, b.simd.width);
        DrawGouraudTexturedSpan(y, e0, e1, texture.data(), b.simd.Target());
        reference::GouraudTexturedSpan(y, e0, e1, texture.data(), b.ref.Target());
        return Describe(y, e0.x, e1.x, e0.z, e1.z) + " u " + std::to_string(e0.u) + ".." + std::to_string(e1.u);
    });
}

TEST(GouraudTexturedVersusReference, Triangles)
{
    const std::vector<uint32_t> texture = RandomMap(5);
    Compare(32, false, TriangleSizes, 1500, [&](Random& rnd, Buffers& b) {
        PackedPoint p[3];
        GouraudCorner c[3];
        MapCoord t[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = RandomCorner(rnd, b.simd);
            c[i] = {uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)),
                    int16_t(rnd.Int(-32768, 32767))};
            t[i] = MakeMapCoord(uint16_t(rnd.Int(0, 600)), uint16_t(rnd.Chance(5) ? rnd.Int(0, 65535) : rnd.Int(0, 512)));
        }
        DrawGouraudTexturedTriangle(p[0], p[1], p[2], c[0], c[1], c[2], t[0], t[1], t[2], texture.data(),
                                    b.simd.Target());
        reference::GouraudTexturedTriangle(p[0], p[1], p[2], c[0], c[1], c[2], t[0], t[1], t[2], texture.data(),
                                           b.ref.Target());
        return std::string("gouraud-textured triangle");
    });
}

} // namespace
