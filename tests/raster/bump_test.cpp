// The bump-mapped rasterizer: the coordinate-pair edge steps, the transposed environment lookup,
// the wrapped bump neighbours, black outside the map, and the span and triangle against the
// scalar reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_compare.h"
#include "raster/bump.h"
#include "raster/bump_lookup.h"
#include "raster/coord_pair_setup.h"
#include "raster/triangle_setup.h"
#include "textured_reference.h"

namespace {

MapCoord Pair(uint16_t u, uint16_t v) { return MakeMapCoord(u, v); }

uint32_t Texel(uint32_t column, uint32_t row) { return 0x77000000u | row << 9 | column; }

// Coordinates step by round(difference * 255 * rcp(dy)), so a long edge from mu = 0 to 510
// carries at most about 508 on its last row; x and z step with 256 and truncate. The short
// edge restarts at corner 1's exact values.
TEST(PairSetup, CoordinatesStepBy255OverDyAndRestartAtTheMiddleCorner)
{
    const CoordPairCorner top(MakePackedPoint(0, 0), 0, Pair(0, 0), Pair(0, 510)),
        middle(MakePackedPoint(10, 30), 7, Pair(100, 3), Pair(200, 0)),
        bottom(MakePackedPoint(0, 100), -50, Pair(0, 0), Pair(510, 0));
    const float factor = 255.0f * _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(100.0f)));
    const int32_t muSlope = _mm_cvtss_si32(_mm_set_ss(510.0f * factor));
    ASSERT_NE(muSlope, 510 * 256 / 100); // 255 scaling shows
    int rows = 0;
    auto row = [&](int16_t y, const CoordPairEdge& longEdge, const CoordPairEdge& shortEdge) {
        alignas(16) int32_t l[4], s[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), longEdge.q);
        _mm_store_si128(reinterpret_cast<__m128i*>(s), shortEdge.q);
        EXPECT_EQ(l[2], y * muSlope) << "row " << y;
        EXPECT_EQ(l[3], 510 * 256 - y * muSlope) << "row " << y;
        EXPECT_EQ(longEdge.z, y * (-50 * 256 / 100)) << "row " << y;
        if (y == 30) {
            EXPECT_EQ(shortEdge.x, 10 * 256);
            EXPECT_EQ(shortEdge.z, 7 * 256);
            EXPECT_EQ(s[0], 100 * 256);
            EXPECT_EQ(s[2], 200 * 256);
        }
        if (y == 99) {
            EXPECT_LE(l[2] >> 8, 508);
        }
        ++rows;
    };
    WalkTriangleWith<CoordPairEdge>(top, middle, bottom, EveryRow, row);
    EXPECT_EQ(rows, 100);
}

// One pixel at (0, 0) whose 24.8 accumulators are exactly the given values.
uint32_t DrawOnePixel(int32_t u, int32_t v, int32_t mu, int32_t mv, const std::vector<uint32_t>& env,
                      const std::vector<uint8_t>& bump, int32_t* depthOut = nullptr)
{
    Canvas canvas(2, 1);
    canvas.frame[0] = 0x12345678;
    const std::vector<uint32_t> slopes = reference::BumpSlopes(bump);
    DrawBumpSpan(0, BumpSpanEnd{0, 100, u, v, mu, mv}, BumpSpanEnd{1, 100, u, v, mu, mv},
                 BumpMaps{env.data(), slopes.data()}, canvas.Target());
    if (depthOut)
        *depthOut = canvas.Depth(0, 0);
    return canvas.Pixel(0, 0);
}

// With a flat bump map the pixel shows the environment texel at column mv, row mu: the pair
// transposed. A bump cell's neighbours wrap over the linear index: column 0's left neighbour is
// the previous row's last cell, row 0's upper one is row 511, cell 0's left one the last cell.
TEST(BumpSpan, TransposedLookupWithNeighboursWrappedOverTheWholeMap)
{
    const std::vector<uint32_t> env = IndexMap(0x77000000u);
    std::vector<uint8_t> bump(512 * 512, 77);
    EXPECT_EQ(DrawOnePixel(5 * 256, 9 * 256, 300 * 256 + 255, 40 * 256, env, bump), Texel(40, 300));

    const struct {
        const char* what;
        uint16_t u, v;
        int neighbour;   // cell whose height is raised
        int dColumn, dRow; // the lookup moves by this for a raise of 10
    } cases[] = {
        {"column 0 left", 0, 7, 7 * 512 - 1, 10, 0},
        {"column 511 right", 511, 7, 8 * 512, -10, 0},
        {"row 0 up", 33, 0, 511 * 512 + 33, 0, 10},
        {"row 511 down", 33, 511, 33, 0, -10},
        {"cell 0 left", 0, 0, 512 * 512 - 1, 10, 0},
        {"last cell right", 511, 511, 0, -10, 0},
        {"own cell", 100, 100, 100 * 512 + 100, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> raised = bump;
        raised[size_t(c.neighbour)] = 87;
        EXPECT_EQ(DrawOnePixel(c.u * 256 + 128, c.v * 256 + 17, 200 * 256, 250 * 256, env, raised),
                  Texel(uint32_t(250 + c.dColumn), uint32_t(200 + c.dRow)))
            << c.what;
    }
}

// A bump that pushes the lookup off the map paints black with alpha 0 and still writes the
// depth; a negative MU (read as unsigned) is off the map whatever the bump.
TEST(BumpSpan, OffTheMapIsBlackAndWritesItsDepth)
{
    const std::vector<uint32_t> env = IndexMap(0x77000000u);
    std::vector<uint8_t> bump(512 * 512, 0);
    bump[10 * 512 + 9] = 255; // left of cell (10, 10): du = 255
    int32_t depth = 0;
    EXPECT_EQ(DrawOnePixel(10 * 256, 10 * 256, 100 * 256, 300 * 256, env, bump, &depth), 0u);
    EXPECT_EQ(depth, 100);
    EXPECT_EQ(DrawOnePixel(10 * 256, 10 * 256, 100 * 256, 256 * 256, env, bump), Texel(511, 100));
    std::vector<uint8_t> pull(512 * 512, 0);
    pull[(10 * 512 + 10 + 512) % (512 * 512)] = 200; // below: dv = -200
    EXPECT_EQ(DrawOnePixel(10 * 256, 10 * 256, -1, 5 * 256, env, std::vector<uint8_t>(512 * 512, 0)), 0u);
    EXPECT_EQ(DrawOnePixel(10 * 256, 10 * 256, 199 * 256, 5 * 256, env, pull), 0u);
    EXPECT_EQ(DrawOnePixel(10 * 256, 10 * 256, 200 * 256, 5 * 256, env, pull), Texel(5, 0));
}

std::vector<uint8_t> RandomBumps(uint32_t seed)
{
    std::mt19937 engine(seed);
    std::vector<uint8_t> bump(512 * 512);
    for (uint8_t& h : bump)
        h = uint8_t(engine() % 64 + 96); // offsets of up to 63 keep most lookups on the map
    return bump;
}

// Coordinates mostly within the maps, sometimes any 32-bit value.
int32_t Coordinate(Random& rnd)
{
    return rnd.Chance(5) ? int32_t(rnd.engine()) : rnd.Int(0, 511 * 256 + 255);
}

TEST(ScalarVersusReference, BumpSpans)
{
    const std::vector<uint32_t> env = RandomMap(41);
    const std::vector<uint8_t> bump = RandomBumps(41);
    const std::vector<uint32_t> slopes = reference::BumpSlopes(bump);
    Compare(41, false, SpanSizes, 4000, [&](Random& rnd, Buffers& b) {
        const int16_t y = rnd.Row(b.simd.height);
        const int w = b.simd.width;
        const BumpSpanEnd e0{rnd.Column(w), rnd.Depth(), Coordinate(rnd), Coordinate(rnd), Coordinate(rnd),
                             Coordinate(rnd)};
        const BumpSpanEnd e1{rnd.Column(w), rnd.Depth(), Coordinate(rnd), Coordinate(rnd), Coordinate(rnd),
                             Coordinate(rnd)};
        DrawBumpSpan(y, e0, e1, BumpMaps{env.data(), slopes.data()}, b.simd.Target());
        reference::BumpSpan(y, e0, e1, {env.data(), bump.data()}, b.ref.Target());
        return Describe(y, e0.x, e1.x, e0.z, e1.z);
    });
}

// The four-lane lookup moves its positions in 16-bit words: around the ends of the map, where
// a start saturates and where a sum wraps, every lane must agree with the one-pixel lookup.
TEST(BumpLookup, FourLanesAgreeWithOnePixelAtTheEdgesOfTheirWords)
{
    const int32_t starts[] = {0, 255, 256, 511 * 256 + 255, 512 * 256, 32512 * 256, 32767 * 256 + 255,
                              32768 * 256, 33023 * 256, 0x7fffffff, int32_t(0x80000000), -1, -256, -257};
    const int16_t slopes[] = {-255, -1, 0, 1, 255};
    std::vector<uint32_t> table(512 * 512);
    int checked = 0;
    for (int32_t mu : starts)
        for (int32_t mv : starts)
            for (int16_t du : slopes)
                for (int16_t dv : slopes) {
                    // The cells of the four lanes carry four slopes: (du, dv), its negation, and
                    // the two mixed ones.
                    const int16_t lane[4][2] = {{du, dv}, {int16_t(-du), int16_t(-dv)}, {du, int16_t(-dv)},
                                                {int16_t(-du), dv}};
                    for (int i = 0; i < 4; ++i)
                        table[i] = uint32_t(uint16_t(lane[i][0])) | uint32_t(uint16_t(lane[i][1])) << 16;
                    const BumpedLookup four =
                        BumpedEnvironmentIndices(_mm_setr_epi32(0, 256, 512, 768), _mm_setzero_si128(),
                                                 _mm_set1_epi32(mu), _mm_set1_epi32(mv), table.data());
                    alignas(16) uint32_t index[4], onMap[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(index), four.index);
                    _mm_store_si128(reinterpret_cast<__m128i*>(onMap), four.onMap);
                    for (int i = 0; i < 4; ++i) {
                        uint32_t one = 0;
                        const bool on = BumpedEnvironmentIndex(i * 256, 0, mu, mv, table.data(), one);
                        ASSERT_EQ(onMap[i] != 0, on) << mu << " " << mv << " lane " << i;
                        if (on) {
                            ASSERT_EQ(index[i], one) << mu << " " << mv << " lane " << i;
                        }
                        ++checked;
                    }
                }
    EXPECT_EQ(checked, 14 * 14 * 25 * 4);
}

TEST(ScalarVersusReference, BumpTriangles)
{
    const std::vector<uint32_t> env = RandomMap(42);
    const std::vector<uint8_t> bump = RandomBumps(42);
    const std::vector<uint32_t> slopes = reference::BumpSlopes(bump);
    Compare(42, false, TriangleSizes, 1500, [&](Random& rnd, Buffers& b) {
        PackedPoint p[3];
        MapCoord t[3], e[3];
        int16_t z[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = RandomCorner(rnd, b.simd);
            // Texture coordinates as the projections give them (now and then any 16-bit
            // value), environment coordinates 0..510.
            t[i] = rnd.Chance(5) ? MapCoord(rnd.engine()) : Pair(uint16_t(rnd.Int(0, 512)), uint16_t(rnd.Int(0, 512)));
            e[i] = Pair(uint16_t(rnd.Int(0, 510)), uint16_t(rnd.Int(0, 510)));
            z[i] = int16_t(rnd.Int(-32768, 32767));
        }
        DrawBumpTriangle(p[0], p[1], p[2], t[0], t[1], t[2], e[0], e[1], e[2], z[0], z[1], z[2],
                         BumpMaps{env.data(), slopes.data()}, b.simd.Target());
        reference::BumpTriangle(p[0], p[1], p[2], t[0], t[1], t[2], e[0], e[1], e[2], z[0], z[1], z[2],
                                {env.data(), bump.data()}, b.ref.Target());
        return std::string("bump triangle");
    });
}

} // namespace
