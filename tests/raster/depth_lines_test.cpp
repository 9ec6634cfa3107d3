// The Gouraud and textured lines: which pixels the five cases visit, the whole-line rejection,
// the values along a line, the depth test, and both routines against their scalar references.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "line_reference.h"
#include "random_compare.h"

namespace {

// A line end in whole pixels, signed so that a case can put an end at -1, just outside the canvas.
struct Point {
    int16_t x, y;
};

// The expected lists below depend on this size: column 15 and row 11 are the last ones inside, 16
// and 12 the first ones outside.
constexpr uint16_t Width = 16, Height = 12;

// A texture whose every texel is non-zero, so a written pixel shows in the coverage.
std::vector<uint32_t> LitMap()
{
    std::vector<uint32_t> map = RandomMap(9);
    for (uint32_t& texel : map)
        texel |= 1;
    return map;
}

// Pixels written by each line routine for the line a -> b, as (x, y) in row order.
std::vector<std::pair<int, int>> Drawn(const Canvas& c)
{
    // A pixel counts as written when it is non-zero, so callers need a canvas that starts at zero
    // and colours that are never 0.
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.Pixel(x, y) != 0)
                points.push_back({x, y});
    return points;
}

// One pixel per row, going down from firstRow: columns {2, 2, 2, 2} from row 3 give (2, 3), (2,
// 4), (2, 5), (2, 6).
std::vector<std::pair<int, int>> ColumnsOfRows(std::vector<int> columns, int firstRow)
{
    std::vector<std::pair<int, int>> points;
    for (size_t k = 0; k < columns.size(); ++k)
        points.push_back({columns[k], firstRow + int(k)});
    return points;
}

TEST(DepthLines, PixelsOfEachCase)
{
    struct Case {
        const char* what;
        Point a, b;
        // Listed by row, then by column, whatever direction the line runs: the comparison with
        // Drawn depends on the order.
        std::vector<std::pair<int, int>> pixels;
    };
    // The last four cases have one end outside and expect nothing at all, even where that end
    // would not be drawn anyway, as with (16, 3): such a line is rejected, not clipped.
    const Case cases[] = {
        {"shallow: y slope 768 / 10 truncates to 76", {0, 0}, {10, 3},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
        {"shallow upwards: the row is floored", {10, 2}, {0, 5},
         {{7, 2}, {8, 2}, {9, 2}, {4, 3}, {5, 3}, {6, 3}, {1, 4}, {2, 4}, {3, 4}, {0, 5}}},
        {"steep: columns k * 76 / 256", {0, 0}, {3, 10}, ColumnsOfRows({0, 0, 0, 0, 1, 1, 1, 2, 2, 2}, 0)},
        {"steep given bottom end first", {3, 10}, {0, 0}, ColumnsOfRows({0, 0, 0, 0, 1, 1, 1, 2, 2, 2}, 0)},
        {"horizontal: the right end is not drawn", {14, 5}, {10, 5}, {{10, 5}, {11, 5}, {12, 5}, {13, 5}}},
        {"vertical: the lower end is not drawn", {2, 7}, {2, 3}, ColumnsOfRows({2, 2, 2, 2}, 3)},
        {"diagonal rising", {4, 3}, {1, 6}, {{3, 4}, {2, 5}, {1, 6}}},
        {"diagonal falling", {1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {"one step draws its first end", {5, 5}, {6, 5}, {{5, 5}}},
        {"equal ends", {5, 5}, {5, 5}, {}},
        {"an end on the last column and row", {15, 11}, {15, 10}, {{15, 10}}},
        {"an end on column ViewWidth", {16, 3}, {10, 3}, {}},
        {"an end at x = -1", {-1, 3}, {10, 3}, {}},
        {"an end at y = -1", {3, -1}, {3, 8}, {}},
        {"an end on row ViewHeight", {3, 12}, {3, 8}, {}},
    };
    const std::vector<uint32_t> map = LitMap();
    for (const Case& t : cases) {
        // Each routine gets its own canvas; on a shared one the second line would meet its own
        // depth already stored and fail the strict test.
        Canvas gouraud(Width, Height), textured(Width, Height);
        DrawGouraudLine({t.a.x, t.a.y, 10, 1, 1, 1}, {t.b.x, t.b.y, 10, 1, 1, 1}, gouraud.Target());
        DrawTexturedLine({t.a.x, t.a.y, 10, 100, 100}, {t.b.x, t.b.y, 10, 200, 300}, map.data(), textured.Target());
        EXPECT_EQ(Drawn(gouraud), t.pixels) << "gouraud: " << t.what;
        EXPECT_EQ(Drawn(textured), t.pixels) << "textured: " << t.what;
    }
}

// A channel from 0 to 255 over 10 steps: 0 at the first pixel, (9 * (65280 / 10)) >> 8 = 229 at
// the last. Byte 3 is 0; depth is z * 256 stepped in 24.8.
TEST(GouraudLine, ValuesAlongTheLine)
{
    Canvas c(Width, Height);
    // The right end comes first here, so the values also show that stepping starts from the left
    // end: red 0 and depth 110 belong to column 0.
    DrawGouraudLine({10, 4, 100, 255, 30, 7}, {0, 4, 110, 0, 30, 7}, c.Target());
    EXPECT_EQ(c.Pixel(0, 4), 0x00001e07u);
    EXPECT_EQ(c.Pixel(9, 4), 0x00e51e07u);
    EXPECT_EQ(c.Depth(0, 4), 110 * 256);
    EXPECT_EQ(c.Depth(9, 4), 110 * 256 + 9 * (-10 * 256 / 10));
    EXPECT_EQ(c.Pixel(10, 4), 0u);
}

// The texel of the first pixel is the one at the left end's coordinates, whichever end is given
// first; coordinates of 512 or more, or negative, wrap over the whole map.
TEST(TexturedLine, TexelsAtTheInterpolatedCoordinates)
{
    const std::vector<uint32_t> map = RandomMap(10);
    Canvas c(Width, Height);
    DrawTexturedLine({14, 2, 50, 300, 20}, {10, 2, 50, 7, 9}, map.data(), c.Target());
    EXPECT_EQ(c.Pixel(10, 2), map[9 * 512 + 7]);
    // Four steps from (7, 9) to (300, 20): u is (1792 + 18752) >> 8 = 80 and v is (2304 + 704) >>
    // 8 = 11, so the texel is row 11, column 80.
    EXPECT_EQ(c.Pixel(11, 2), map[((9 * 256 + (11 * 256 / 4)) >> 8) * 512 + ((7 * 256 + 293 * 256 / 4) >> 8)]);
    struct Case {
        uint16_t u, v;
        uint32_t index;
    };
    // The index is v * 512 + u modulo 512 * 512. The third case also shows that u is read as
    // signed: 65535 taken as -1 gives 2 * 512 - 1 = 1023, while an unsigned reading would land on
    // row 129.
    const Case wraps[] = {{512, 3, 4 * 512}, {7, 512, 7}, {uint16_t(-1), 2, 2 * 512 - 1}, {3, uint16_t(-1), 511 * 512 + 3}};
    for (const Case& t : wraps) {
        Canvas one(Width, Height);
        // A one-step line draws just its first end, and equal coordinates at both ends leave no
        // slope to disturb the texel.
        DrawTexturedLine({1, 1, 50, t.u, t.v}, {2, 1, 50, t.u, t.v}, map.data(), one.Target());
        EXPECT_EQ(one.Pixel(1, 1), map[t.index]) << t.u << "," << t.v;
    }
}

// Where lines cross, the nearer wins; an equal depth keeps the earlier pixel.
TEST(DepthLines, StrictDepthTest)
{
    const std::vector<uint32_t> red(512 * 512, 0x00ff0000), blue(512 * 512, 0x000000ff);
    // The second line crosses the first at (7, 5), first at the same depth 40, then one unit
    // nearer at 39.
    for (int16_t z : {int16_t(40), int16_t(39)}) {
        Canvas gouraud(Width, Height), textured(Width, Height);
        DrawGouraudLine({0, 5, 40, 255, 0, 0}, {15, 5, 40, 255, 0, 0}, gouraud.Target());
        DrawGouraudLine({7, 0, z, 0, 0, 255}, {7, 11, z, 0, 0, 255}, gouraud.Target());
        DrawTexturedLine({0, 5, 40, 0, 0}, {15, 5, 40, 0, 0}, red.data(), textured.Target());
        DrawTexturedLine({7, 0, z, 0, 0}, {7, 11, z, 0, 0}, blue.data(), textured.Target());
        const uint32_t expected = z == 40 ? 0x00ff0000u : 0x000000ffu;
        EXPECT_EQ(gouraud.Pixel(7, 5), expected) << z;
        EXPECT_EQ(textured.Pixel(7, 5), expected) << z;
    }
}

// Mostly on the canvas, since a single outside end rejects the whole line and leaves nothing to
// compare; the wider range reaches two pixels past either side.
int16_t LineCoordinate(Random& rnd, int size)
{
    return rnd.Chance(10) ? int16_t(rnd.Int(-2, size + 1)) : int16_t(rnd.Int(0, size - 1));
}

TEST(DepthLinesVersusReference, GouraudLines)
{
    Compare(41, false, TriangleSizes, 3000, [](Random& rnd, Buffers& b) {
        GouraudLineEnd e[2];
        // The two ends are drawn independently, so they come in either order and with any slope,
        // and depths span the full 16-bit range.
        for (GouraudLineEnd& end : e)
            end = {LineCoordinate(rnd, b.simd.width), LineCoordinate(rnd, b.simd.height), int16_t(rnd.Int(-32768, 32767)),
                   uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255))};
        DrawGouraudLine(e[0], e[1], b.simd.Target());
        reference::GouraudLine(e[0], e[1], b.ref.Target());
        return Describe(e[0].y, e[0].x, e[1].x, e[0].z, e[1].z) + " to row " + std::to_string(e[1].y);
    });
}

TEST(DepthLinesVersusReference, TexturedLines)
{
    const std::vector<uint32_t> map = RandomMap(11);
    Compare(42, false, TriangleSizes, 3000, [&](Random& rnd, Buffers& b) {
        // Mostly 0 to 512, where 512 already wraps; now and then any 16-bit value, whose upper
        // half reads as negative.
        auto coordinate = [&] { return uint16_t(rnd.Chance(10) ? rnd.Int(0, 65535) : rnd.Int(0, 512)); };
        TexturedLineEnd e[2];
        for (TexturedLineEnd& end : e)
            end = {LineCoordinate(rnd, b.simd.width), LineCoordinate(rnd, b.simd.height), int16_t(rnd.Int(-32768, 32767)),
                   coordinate(), coordinate()};
        DrawTexturedLine(e[0], e[1], map.data(), b.simd.Target());
        reference::TexturedLine(e[0], e[1], map.data(), b.ref.Target());
        return Describe(e[0].y, e[0].x, e[1].x, e[0].z, e[1].z) + " to row " + std::to_string(e[1].y);
    });
}

} // namespace
