// Bump-and-texture triangles: the 255-scaled edge walk, the bumped environment lookup times the
// texture, the rounded span slopes, and both routines against their scalar references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_compare.h"
#include "textured_reference.h"

namespace {

struct Maps {
    std::vector<uint32_t> texture, environment;
    std::vector<uint8_t> bump;
    Maps(uint32_t textureFill, uint32_t environmentFill)
        : texture(512 * 512, textureFill), environment(512 * 512, environmentFill), bump(512 * 512, 0)
    {
    }
    // What the rasterizer reads (the slopes of the heights as they now stand) and what the
    // reference reads.
    mutable std::vector<uint32_t> slopes;
    BumpTexturedMaps View() const
    {
        slopes = reference::BumpSlopes(bump);
        return {texture.data(), environment.data(), slopes.data()};
    }
    reference::BumpTexturedHeightMaps Heights() const { return {texture.data(), environment.data(), bump.data()}; }
};

// The short edge from (256, 0) to (0, 100) steps round(-256 * 255 / 100) = -653 per row, not
// -655: row 99 ends at (65536 - 99 * 653) >> 8 = 3, so it covers columns 0 to 2 instead of 0 to 1.
// The upper part is empty (flat top) and the long edge runs straight down column 0.
TEST(BumpTexturedTriangle, EdgesStepWithTwoHundredFiftyFive)
{
    const Maps maps(0xffffffff, 0xffffffff);
    Canvas c(260, 101);
    DrawBumpTexturedTriangle(MakePackedPoint(0, 0), MakePackedPoint(256, 0), MakePackedPoint(0, 100), 0, 0, 0, 0, 0,
                             0, 10, 10, 10, 0, 0, 0, maps.View(), c.Target());
    const std::vector<std::string> rows = c.Coverage();
    EXPECT_EQ(rows[99], "###" + std::string(257, '.'));
    for (int y = 0; y <= 100; ++y) {
        const int right = y < 100 ? (65536 - y * 653) >> 8 : 0;
        EXPECT_EQ(rows[y], std::string(right, '#') + std::string(260 - right, '.')) << y;
    }
    EXPECT_EQ(c.Pixel(0, 0), 0xfefefefeu); // white times white: 254 in every byte
}

// One pixel at column 0 with constant values (both ends equal).
uint32_t OnePixel(const Maps& maps, int32_t u, int32_t v, int32_t mu, int32_t mv, int32_t tu = 0, int32_t tv = 0,
                  int32_t* depth = nullptr)
{
    Canvas c(2, 1);
    const BumpTexturedSpanEnd a{0, 700, u, v, mu, mv, tu, tv};
    BumpTexturedSpanEnd b = a;
    b.x = 1;
    DrawBumpTexturedSpan(0, a, b, maps.View(), c.Target());
    if (depth)
        *depth = c.Depth(0, 0);
    return c.Pixel(0, 0);
}

TEST(BumpTexturedSpan, BumpedEnvironmentTimesTexture)
{
    Maps maps(0xffffffff, 0);
    // Flat bumps and a white texture: the environment one step darker, taken transposed (row
    // from mu, column from mv).
    maps.environment[200 * 512 + 100] = 0xff01ff80;
    EXPECT_EQ(OnePixel(maps, 0, 0, 200 * 256 + 255, 100 * 256), 0xfe00fe7fu);

    // Bumps around cell (10, 20): left 50, right 20, up 5, down 15 move the lookup by 30 columns
    // and -10 rows.
    maps.bump[20 * 512 + 9] = 50;
    maps.bump[20 * 512 + 11] = 20;
    maps.bump[19 * 512 + 10] = 5;
    maps.bump[21 * 512 + 10] = 15;
    maps.environment[190 * 512 + 130] = 0x80808080;
    maps.texture[3 * 512 + 4] = 0x40ff0201;
    EXPECT_EQ(OnePixel(maps, 10 * 256, 20 * 256, 200 * 256, 100 * 256, 4 * 256, 3 * 256), 0x207f0100u);

    // Cell 0 takes its left neighbour from cell 262143 and its upper one from row 511.
    Maps wrap(0xffffffff, 0);
    wrap.bump[262143] = 7;
    wrap.bump[511 * 512] = 3;
    wrap.environment[(50 + 3) * 512 + 60 + 7] = 0x00ff8000;
    EXPECT_EQ(OnePixel(wrap, 0, 0, 50 * 256, 60 * 256), 0x00fe7f00u);
}

// A bumped position outside 0 .. 511 is black whatever the texture, and its depth is written;
// a negative MV or MU (read as unsigned) is always outside.
TEST(BumpTexturedSpan, OutsideTheEnvironmentMapIsBlack)
{
    Maps maps(0xffffffff, 0xffffffff);
    maps.bump[5 * 512 + 4] = 255; // left neighbour of cell (5, 5)
    int32_t depth = 0;
    EXPECT_EQ(OnePixel(maps, 5 * 256, 5 * 256, 10 * 256, 300 * 256, 0, 0, &depth), 0u);
    EXPECT_EQ(depth, 700);
    EXPECT_EQ(OnePixel(maps, 5 * 256, 5 * 256, 10 * 256, 256 * 256), 0xfefefefeu); // column 511
    EXPECT_EQ(OnePixel(maps, 0, 0, 10 * 256, -1), 0u);
    EXPECT_EQ(OnePixel(maps, 0, 0, -1, 10 * 256), 0u);
}

// Every span slope, depth included, is rounded to nearest: 7 / 2 = 3.5 steps by 4, not 3.
TEST(BumpTexturedSpan, SlopesRoundToNearest)
{
    const Maps maps(0xffffffff, 0xffffffff);
    Canvas c(3, 1);
    DrawBumpTexturedSpan(0, {2, 7, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, maps.View(), c.Target());
    EXPECT_EQ(c.Depth(0, 0), 0);
    EXPECT_EQ(c.Depth(1, 0), 4);
}

Maps RandomMaps(uint32_t seed)
{
    Maps maps(0, 0);
    maps.texture = RandomMap(seed);
    maps.environment = RandomMap(seed + 1);
    std::mt19937 engine(seed + 2);
    for (uint8_t& h : maps.bump)
        h = uint8_t(engine() % 40); // gentle bumps: most lookups stay inside the map
    return maps;
}

TEST(BumpTexturedVersusReference, Spans)
{
    const Maps maps = RandomMaps(50);
    const BumpTexturedMaps view = maps.View();
    Compare(51, false, SpanSizes, 4000, [&](Random& rnd, Buffers& b) {
        auto coordinate = [&] { return rnd.Chance(5) ? int32_t(rnd.engine()) : rnd.Int(-300, 530 * 256); };
        // Every other case reads the texture at the bump coordinate, as the frame draws it.
        const bool shared = rnd.Chance(50);
        auto end = [&] {
            BumpTexturedSpanEnd e{rnd.Column(b.simd.width), rnd.Depth(), coordinate(), coordinate(), coordinate(),
                                  coordinate(), coordinate(), coordinate()};
            if (shared) {
                e.tu = e.u;
                e.tv = e.v;
            }
            return e;
        };
        const int16_t y = rnd.Row(b.simd.height);
        const BumpTexturedSpanEnd e0 = end(), e1 = end();
        DrawBumpTexturedSpan(y, e0, e1, view, b.simd.Target());
        reference::BumpTexturedSpan(y, e0, e1, maps.Heights(), b.ref.Target());
        return Describe(y, e0.x, e1.x, e0.z, e1.z) + " mu " + std::to_string(e0.mu) + ".." + std::to_string(e1.mu);
    });
}

TEST(BumpTexturedVersusReference, Triangles)
{
    const Maps maps = RandomMaps(60);
    const BumpTexturedMaps view = maps.View();
    Compare(61, false, TriangleSizes, 1500, [&](Random& rnd, Buffers& b) {
        PackedPoint p[3];
        MapCoord t[3], e[3], tt[3];
        int16_t z[3];
        auto pair = [&](int limit) {
            return rnd.Chance(5) ? MapCoord(rnd.engine()) : MakeMapCoord(uint16_t(rnd.Int(0, limit)), uint16_t(rnd.Int(0, limit)));
        };
        const bool shared = rnd.Chance(50); // the texture coordinates are the bump coordinates
        for (int i = 0; i < 3; ++i) {
            p[i] = RandomCorner(rnd, b.simd);
            t[i] = pair(512);
            e[i] = pair(510);
            tt[i] = shared ? t[i] : pair(512);
            z[i] = int16_t(rnd.Int(-32768, 32767));
        }
        DrawBumpTexturedTriangle(p[0], p[1], p[2], t[0], t[1], t[2], e[0], e[1], e[2], z[0], z[1], z[2], tt[0], tt[1],
                                 tt[2], view, b.simd.Target());
        reference::BumpTexturedTriangle(p[0], p[1], p[2], t[0], t[1], t[2], e[0], e[1], e[2], z[0], z[1], z[2], tt[0],
                                        tt[1], tt[2], maps.Heights(), b.ref.Target());
        return std::string("bump-textured triangle");
    });
}

} // namespace
