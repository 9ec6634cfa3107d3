// The affine textured rasterizer: its rejections, the nearest-lower texel, the exact left clip,
// and the four-pixel span against the scalar reference on random spans and triangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_compare.h"
#include "textured_reference.h"
#include "raster/textured.h"

namespace {

MapCoord Pair(uint16_t u, uint16_t v) { return MakeMapCoord(u, v); }

TEST(TexturedTriangle, RejectsCoordinatesOutsideTheMapAndTrianglesBelowAndRightOfTheView)
{
    const std::vector<uint32_t> map = IndexMap(0x5a000000u);
    const PackedPoint a = MakePackedPoint(1, 1), b = MakePackedPoint(30, 2), c = MakePackedPoint(5, 20);
    const struct {
        const char* what;
        PackedPoint p0, p1, p2;
        MapCoord c0, c1, c2;
        bool drawn;
    } cases[] = {
        {"inside", a, b, c, Pair(0, 0), Pair(511, 0), Pair(0, 511), true},
        {"u of 512", a, b, c, Pair(0, 0), Pair(512, 0), Pair(0, 511), false},
        {"v of 512", a, b, c, Pair(0, 0), Pair(5, 5), Pair(0, 512), false},
        {"negative u", a, b, c, Pair(uint16_t(-1), 0), Pair(5, 5), Pair(0, 5), false},
        {"negative v", a, b, c, Pair(0, 0), Pair(5, uint16_t(-300)), Pair(0, 5), false},
        {"right of and below", MakePackedPoint(40, 40), MakePackedPoint(60, 41), MakePackedPoint(41, 70), 0, 0, 0, false},
        {"all x negative", MakePackedPoint(-1, 0), MakePackedPoint(-9, 10), MakePackedPoint(-2, 30), 0, 0, 0, false},
    };
    for (const auto& k : cases) {
        Canvas canvas(32, 32);
        DrawTexturedTriangle(k.p0, k.p1, k.p2, k.c0, k.c1, k.c2, 100, 100, 100, map.data(), canvas.Target());
        EXPECT_EQ(canvas.Written() > 0, k.drawn) << k.what;
        if (!k.drawn) {
            EXPECT_EQ(canvas.depth, std::vector<int32_t>(32 * 32, DepthFar)) << k.what;
        }
    }
}

// u runs from 0 to 1024 (24.8) over four columns: 0, 256, 512, 768 sample columns 0..3, and a
// u of 1021 (3.99 texels) samples column 3. The texel goes to the frame whole, byte 3 included.
TEST(TexturedSpan, SamplesTheNearestLowerTexel)
{
    const std::vector<uint32_t> map = IndexMap(0x5a000000u);
    Canvas canvas(16, 2);
    DrawTexturedSpan(1, TexturedSpanEnd{0, 0, 7 * 256 + 255, 0}, TexturedSpanEnd{4, 1024, 7 * 256 + 255, 0},
                     map.data(), canvas.Target());
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(canvas.Pixel(x, 1), 0x5a000000u | 7 << 9 | uint32_t(x)) << x;
    EXPECT_EQ(canvas.Pixel(4, 1), 0u);
    DrawTexturedSpan(0, TexturedSpanEnd{5, 1021, 0, 0}, TexturedSpanEnd{6, 1021, 0, 0}, map.data(), canvas.Target());
    EXPECT_EQ(canvas.Pixel(5, 0), 0x5a000003u);
}

// A span from column -100 whose u slope has a fraction (85255 / width, truncated): column 0
// samples u = 100 slopes exactly (no fraction lost in the clip), whether the rest of the span
// is drawn in groups or singly.
TEST(TexturedSpan, LeftClipAdvancesTheCoordinatesExactly)
{
    const std::vector<uint32_t> map = IndexMap(0x5a000000u);
    for (int16_t right : {100, 2}) {
        Canvas canvas(200, 1);
        const int32_t du = 85255 / (right + 100);
        DrawTexturedSpan(0, TexturedSpanEnd{-100, 0, 0, 0}, TexturedSpanEnd{right, 85255, 0, 0}, map.data(),
                         canvas.Target());
        EXPECT_EQ(canvas.Pixel(0, 0), 0x5a000000u | uint32_t(100 * du >> 8)) << right;
        EXPECT_EQ(canvas.Pixel(1, 0), 0x5a000000u | uint32_t(101 * du >> 8)) << right;
    }
}

// Coordinates mostly inside the map, sometimes anywhere: the group loop and the single pixels
// both mask the index, so even those stay inside the map (and agree with the reference).
int32_t Coordinate(Random& rnd)
{
    return rnd.Chance(5) ? int32_t(rnd.engine()) : rnd.Int(0, 511 * 256 + 255);
}

TEST(SimdVersusReference, TexturedSpans)
{
    const std::vector<uint32_t> map = RandomMap(31);
    Compare(31, false, SpanSizes, 4000, [&](Random& rnd, Buffers& b) {
        const int16_t y = rnd.Row(b.simd.height);
        const int w = b.simd.width;
        const TexturedSpanEnd e0{rnd.Column(w), Coordinate(rnd), Coordinate(rnd), rnd.Depth()};
        const TexturedSpanEnd e1{rnd.Column(w), Coordinate(rnd), Coordinate(rnd), rnd.Depth()};
        DrawTexturedSpan(y, e0, e1, map.data(), b.simd.Target());
        reference::TexturedSpan(y, e0, e1, map.data(), b.ref.Target());
        return Describe(y, e0.x, e1.x, e0.z, e1.z) + " u " + std::to_string(e0.u) + ".." + std::to_string(e1.u);
    });
}

TEST(SimdVersusReference, TexturedTriangles)
{
    const std::vector<uint32_t> map = RandomMap(32);
    Compare(32, false, TriangleSizes, 1500, [&](Random& rnd, Buffers& b) {
        PackedPoint p[3];
        MapCoord c[3];
        int16_t z[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = RandomCorner(rnd, b.simd);
            // Now and then a coordinate just outside the map, which rejects the triangle.
            const int32_t hi = rnd.Chance(3) ? 512 : 511, lo = rnd.Chance(3) ? -1 : 0;
            c[i] = Pair(uint16_t(rnd.Int(lo, hi)), uint16_t(rnd.Int(lo, hi)));
            z[i] = int16_t(rnd.Int(-32768, 32767));
        }
        DrawTexturedTriangle(p[0], p[1], p[2], c[0], c[1], c[2], z[0], z[1], z[2], map.data(), b.simd.Target());
        reference::TexturedTriangle(p[0], p[1], p[2], c[0], c[1], c[2], z[0], z[1], z[2], map.data(), b.ref.Target());
        return std::string("textured triangle");
    });
}

} // namespace
