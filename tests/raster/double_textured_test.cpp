// Double-textured spans and triangles: the texture times the environment map byte by byte, both
// indices wrapped over the whole map, the groups of four against the single pixels, and both
// routines against their scalar references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_compare.h"
#include "textured_reference.h"

namespace {

struct Maps {
    std::vector<uint32_t> environment, texture;
    DoubleTexturedMaps View() const { return {environment.data(), texture.data()}; }
};

// One pixel at column 0 with constant coordinates.
uint32_t OnePixel(const Maps& maps, int32_t u, int32_t v, int32_t mu, int32_t mv)
{
    Canvas c(2, 1);
    const DoubleTexturedSpanEnd a{0, 700, u, v, mu, mv};
    DoubleTexturedSpanEnd b = a;
    b.x = 1;
    DrawDoubleTexturedSpan(0, a, b, maps.View(), c.Target());
    return c.Pixel(0, 0);
}

TEST(DoubleTexturedSpan, TextureTimesEnvironment)
{
    Maps maps{std::vector<uint32_t>(512 * 512, 0xffffffff), std::vector<uint32_t>(512 * 512, 0xffffffff)};
    maps.environment[20 * 512 + 10] = 0x0180ff00;
    // White texture: floor(255 e / 256), so 255 -> 254, 128 -> 127, 1 -> 0; row from mv.
    EXPECT_EQ(OnePixel(maps, 0, 0, 10 * 256, 20 * 256 + 200), 0x007ffe00u);
    // A red stripe keeps only the environment's red, scaled by 255/256.
    maps.texture[3 * 512 + 5] = 0x00ff0000;
    EXPECT_EQ(OnePixel(maps, 5 * 256, 3 * 256, 10 * 256, 20 * 256), 0x007f0000u);
    EXPECT_EQ(OnePixel(maps, 5 * 256, 3 * 256, 11 * 256, 20 * 256), 0x00fe0000u);
}

// A coordinate of 512 samples column 0 of the next row; a v of 512 samples row 0.
TEST(DoubleTexturedSpan, IndicesWrapOverTheWholeMap)
{
    Maps maps{std::vector<uint32_t>(512 * 512, 0xffffffff), RandomMap(20)};
    const uint32_t white = 0xffffffff;
    EXPECT_EQ(OnePixel(maps, 512 * 256, 3 * 256, 0, 0), reference::Product(maps.texture[4 * 512], white));
    EXPECT_EQ(OnePixel(maps, 7 * 256, 512 * 256, 0, 0), reference::Product(maps.texture[7], white));
    Maps environment{RandomMap(21), std::vector<uint32_t>(512 * 512, 0xffffffff)};
    EXPECT_EQ(OnePixel(environment, 0, 0, 512 * 256, 511 * 256), reference::Product(environment.environment[0], white));
}

// Spans of every length 1 to 13 over the same per-pixel steps: pixel k is the same whether it
// falls in a group of four or in the single pixels after them.
TEST(DoubleTexturedSpan, PixelsDoNotDependOnTheLengthModuloFour)
{
    const Maps maps{RandomMap(22), RandomMap(23)};
    std::vector<uint32_t> first;
    for (int16_t length = 1; length <= 13; ++length) {
        Canvas c(16, 1);
        DrawDoubleTexturedSpan(0, {0, 1000, 3 * 256, 100 * 256, 40 * 256, 7 * 256},
                               {length, 1000 - 9 * length, 3 * 256 + 37 * 256 * length, 100 * 256 + 11 * length,
                                40 * 256 + 300 * length, 7 * 256 + 5 * 256 * length},
                               maps.View(), c.Target());
        for (int k = 0; k < length; ++k) {
            if (k == int(first.size()))
                first.push_back(c.Pixel(k, 0));
            EXPECT_EQ(c.Pixel(k, 0), first[k]) << "length " << length << " pixel " << k;
            EXPECT_EQ(c.Depth(k, 0), 1000 - 9 * k);
        }
        EXPECT_EQ(c.Pixel(length, 0), 0u);
    }
}

// A group in which only some lanes pass writes exactly those pixels and depths, each with its
// own product; the failing ones keep their old pixel and depth.
TEST(DoubleTexturedSpan, PartialGroupsWriteOnlyTheirPassingLanes)
{
    const Maps maps{RandomMap(24), RandomMap(25)};
    Canvas c(8, 1);
    const int32_t stored[8] = {500, 0, 500, 0, 0, 0, 500, 500};
    for (int x = 0; x < 8; ++x) {
        c.depth[x] = stored[x];
        c.frame[x] = 0x12345678;
    }
    const DoubleTexturedSpanEnd a{0, 100, 0, 0, 0, 0}, b{8, 100, 8 * 256, 0, 0, 8 * 256};
    DrawDoubleTexturedSpan(0, a, b, maps.View(), c.Target());
    for (int x = 0; x < 8; ++x) {
        const bool pass = stored[x] == 500;
        const uint32_t product = reference::Product(maps.texture[x], maps.environment[x * 512]);
        EXPECT_EQ(c.Pixel(x, 0), pass ? product : 0x12345678u) << x;
        EXPECT_EQ(c.Depth(x, 0), pass ? 100 : 0) << x;
    }
}

TEST(DoubleTexturedVersusReference, Spans)
{
    const Maps maps{RandomMap(26), RandomMap(27)};
    Compare(71, false, SpanSizes, 4000, [&](Random& rnd, Buffers& b) {
        auto coordinate = [&] { return rnd.Chance(5) ? int32_t(rnd.engine()) : rnd.Int(-300, 530 * 256); };
        auto end = [&] {
            return DoubleTexturedSpanEnd{rnd.Column(b.simd.width), rnd.Depth(), coordinate(), coordinate(),
                                         coordinate(), coordinate()};
        };
        const int16_t y = rnd.Row(b.simd.height);
        const DoubleTexturedSpanEnd e0 = end(), e1 = end();
        DrawDoubleTexturedSpan(y, e0, e1, maps.View(), b.simd.Target());
        reference::DoubleTexturedSpan(y, e0, e1, maps.View(), b.ref.Target());
        return Describe(y, e0.x, e1.x, e0.z, e1.z) + " u " + std::to_string(e0.u) + ".." + std::to_string(e1.u);
    });
}

TEST(DoubleTexturedVersusReference, Triangles)
{
    const Maps maps{RandomMap(28), RandomMap(29)};
    Compare(72, false, TriangleSizes, 1500, [&](Random& rnd, Buffers& b) {
        PackedPoint p[3];
        MapCoord t[3], e[3];
        int16_t z[3];
        auto pair = [&](int limit) {
            return rnd.Chance(5) ? MapCoord(rnd.engine()) : MakeMapCoord(uint16_t(rnd.Int(0, limit)), uint16_t(rnd.Int(0, limit)));
        };
        for (int i = 0; i < 3; ++i) {
            p[i] = RandomCorner(rnd, b.simd);
            t[i] = pair(512);
            e[i] = pair(510);
            z[i] = int16_t(rnd.Int(-32768, 32767));
        }
        DrawDoubleTexturedTriangle(p[0], p[1], p[2], t[0], t[1], t[2], e[0], e[1], e[2], z[0], z[1], z[2], maps.View(),
                                   b.simd.Target());
        reference::DoubleTexturedTriangle(p[0], p[1], p[2], t[0], t[1], t[2], e[0], e[1], e[2], z[0], z[1], z[2],
                                          maps.View(), b.ref.Target());
        return std::string("double-textured triangle");
    });
}

} // namespace
