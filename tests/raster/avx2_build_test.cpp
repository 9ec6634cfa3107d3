// The rasterizers built for AVX2 against the baseline build, every span and triangle routine on
// random cases into buffers pre-filled with random pixels and depths: whole buffers must match
// (the baseline build is held to the scalar references by the other suites). Skipped on a
// processor without AVX2, where the program never chooses that build.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "random_compare.h"
#include "raster/raster_kernels.h"
#include "textured_reference.h"

namespace {

// The maps every case reads: random texels, random gentle bumps and their slopes.
struct Maps {
    std::vector<uint32_t> texture = RandomMap(71), environment = RandomMap(72), slopes;
    Maps()
    {
        std::vector<uint8_t> bump(512 * 512);
        Random rnd(73);
        for (uint8_t& h : bump)
            h = uint8_t(rnd.Int(0, 40));
        slopes = reference::BumpSlopes(bump);
    }
};

// Draws one random case with each build (the same case, from the same draws of rnd) into its
// buffers: draw(kernels, target) for the AVX2 build into b.simd and the baseline into b.ref.
using DrawBoth = std::function<void(const RasterKernels&, const RasterTarget&)>;
void Both(Buffers& b, const DrawBoth& draw)
{
    draw(Avx2Raster, b.simd.Target());
    draw(Sse2Raster, b.ref.Target());
}

// Coordinates and channels as the spans meet them, now and then any 32-bit value.
int32_t Coordinate(Random& rnd) { return rnd.Chance(5) ? int32_t(rnd.engine()) : rnd.Int(-300, 700 * 256); }
int32_t Channel(Random& rnd) { return rnd.Channel() * 256 + rnd.Int(0, 255); }
MapCoord Pair(Random& rnd, int limit)
{
    return rnd.Chance(5) ? MapCoord(rnd.engine()) : MakeMapCoord(uint16_t(rnd.Int(0, limit)), uint16_t(rnd.Int(0, limit)));
}
GouraudCorner Colour(Random& rnd)
{
    return {uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)), uint16_t(rnd.Int(0, 255)),
            int16_t(rnd.Int(-32768, 32767))};
}

class Avx2Build : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ProcessorHasAvx2())
            GTEST_SKIP() << "no AVX2 on this processor";
    }
    const Maps maps;
};

TEST_F(Avx2Build, SpansDrawWhatTheBaselineDraws)
{
    const BumpMaps bumpMaps{maps.environment.data(), maps.slopes.data()};
    const BumpTexturedMaps bumpTextured{maps.texture.data(), maps.environment.data(), maps.slopes.data()};
    const DoubleTexturedMaps doubleTextured{maps.environment.data(), maps.texture.data()};
    const std::function<void(Random&, Buffers&, int16_t y)> kinds[] = {
        [&](Random& rnd, Buffers& b, int16_t y) {
            const int16_t xa = rnd.Column(b.simd.width), xb = rnd.Column(b.simd.width);
            const int32_t za = rnd.Depth(), zb = rnd.Depth();
            const uint32_t colour = uint32_t(rnd.engine());
            Both(b, [&](const RasterKernels& k, const RasterTarget& t) { k.flatSpan(y, xa, xb, za, zb, colour, t); });
        },
        [&](Random& rnd, Buffers& b, int16_t y) {
            const GouraudSpanEnd e0{rnd.Column(b.simd.width), rnd.Depth(), rnd.Channel(), rnd.Channel(), rnd.Channel()};
            const GouraudSpanEnd e1{rnd.Column(b.simd.width), rnd.Depth(), rnd.Channel(), rnd.Channel(), rnd.Channel()};
            Both(b, [&](const RasterKernels& k, const RasterTarget& t) { k.gouraudSpan(y, e0, e1, t); });
        },
        [&](Random& rnd, Buffers& b, int16_t y) {
            auto end = [&] { return TexturedSpanEnd{rnd.Column(b.simd.width), rnd.Int(0, 511 * 256), rnd.Int(0, 511 * 256), rnd.Depth()}; };
            const TexturedSpanEnd e0 = end(), e1 = end();
            Both(b, [&](const RasterKernels& k, const RasterTarget& t) { k.texturedSpan(y, e0, e1, maps.texture.data(), t); });
        },
        [&](Random& rnd, Buffers& b, int16_t y) {
            auto end = [&] {
                return GouraudTexturedSpanEnd{rnd.Column(b.simd.width), rnd.Depth(), Channel(rnd), Channel(rnd),
                                              Channel(rnd), Coordinate(rnd), Coordinate(rnd)};
            };
            const GouraudTexturedSpanEnd e0 = end(), e1 = end();
            Both(b, [&](const RasterKernels& k, const RasterTarget& t) {
                k.gouraudTexturedSpan(y, e0, e1, maps.texture.data(), t);
            });
        },
        [&](Random& rnd, Buffers& b, int16_t y) {
            auto end = [&] {
                return BumpSpanEnd{rnd.Column(b.simd.width), rnd.Depth(), Coordinate(rnd), Coordinate(rnd),
                                   Coordinate(rnd), Coordinate(rnd)};
            };
            const BumpSpanEnd e0 = end(), e1 = end();
            Both(b, [&](const RasterKernels& k, const RasterTarget& t) { k.bumpSpan(y, e0, e1, bumpMaps, t); });
        },
        [&](Random& rnd, Buffers& b, int16_t y) {
            const bool shared = rnd.Chance(50);
            auto end = [&] {
                BumpTexturedSpanEnd e{rnd.Column(b.simd.width), rnd.Depth(), Coordinate(rnd), Coordinate(rnd),
                                      Coordinate(rnd), Coordinate(rnd), Coordinate(rnd), Coordinate(rnd)};
                if (shared) {
                    e.tu = e.u;
                    e.tv = e.v;
                }
                return e;
            };
            const BumpTexturedSpanEnd e0 = end(), e1 = end();
            Both(b, [&](const RasterKernels& k, const RasterTarget& t) { k.bumpTexturedSpan(y, e0, e1, bumpTextured, t); });
        },
        [&](Random& rnd, Buffers& b, int16_t y) {
            auto end = [&] {
                return DoubleTexturedSpanEnd{rnd.Column(b.simd.width), rnd.Depth(), Coordinate(rnd), Coordinate(rnd),
                                             Coordinate(rnd), Coordinate(rnd)};
            };
            const DoubleTexturedSpanEnd e0 = end(), e1 = end();
            Both(b, [&](const RasterKernels& k, const RasterTarget& t) { k.doubleTexturedSpan(y, e0, e1, doubleTextured, t); });
        },
    };
    for (size_t kind = 0; kind < std::size(kinds); ++kind)
        Compare(80 + uint32_t(kind), false, SpanSizes, 1500, [&](Random& rnd, Buffers& b) {
            kinds[kind](rnd, b, rnd.Row(b.simd.height));
            return "span kind " + std::to_string(kind);
        });
    // The float-depth span, over float depths.
    Compare(90, true, SpanSizes, 1500, [&](Random& rnd, Buffers& b) {
        const int16_t y = rnd.Row(b.simd.height), xa = rnd.Column(b.simd.width), xb = rnd.Column(b.simd.width);
        const float za = rnd.Float(900.0f, 1100.0f), zb = rnd.Float(900.0f, 1100.0f);
        const uint32_t colour = uint32_t(rnd.engine());
        Both(b, [&](const RasterKernels& k, const RasterTarget& t) { k.flatSpanFloat(y, xa, xb, za, zb, colour, t); });
        return std::string("float-depth span");
    });
}

// The double-textured groups start their lanes from the rounded single-precision product of the
// slope and 0 to 3, which is exact only while |3 * slope| < 2^24; the AVX2 build takes exact lanes
// below that bound. Slopes of the depth and of each coordinate around it, at starts that put
// the rounded and the exact lane in different texels, on rows of 4, 8 and 13 pixels.
TEST_F(Avx2Build, DoubleTexturedLaneStartsAroundTheirRoundingBound)
{
    const DoubleTexturedMaps doubleTextured{maps.environment.data(), maps.texture.data()};
    Buffers b(40, 1);
    Random rnd(120);
    constexpr int32_t bound = (1 << 24) / 3;
    for (int32_t width : {4, 8, 13})
        for (int32_t slope = bound - 6; slope <= bound + 6; ++slope)
            for (int quantity = 0; quantity < 5; ++quantity)
                for (int32_t start = 0; start < 256; start += 29) {
                    DoubleTexturedSpanEnd e0{2, -(1 << 30), 0, 0, 0, 0};
                    int32_t* const at[] = {&e0.u, &e0.v, &e0.mu, &e0.mv, &e0.z};
                    *at[quantity] += start;
                    DoubleTexturedSpanEnd e1 = e0;
                    e1.x = int16_t(2 + width);
                    int32_t* const end[] = {&e1.u, &e1.v, &e1.mu, &e1.mv, &e1.z};
                    *end[quantity] += slope * width;
                    b.Fill(rnd, false);
                    Both(b, [&](const RasterKernels& k, const RasterTarget& t) {
                        k.doubleTexturedSpan(0, e0, e1, doubleTextured, t);
                    });
                    ASSERT_TRUE(b.Same()) << "width " << width << " slope " << slope << " quantity " << quantity
                                          << " start " << start;
                }
}

TEST_F(Avx2Build, TrianglesDrawWhatTheBaselineDraws)
{
    const BumpMaps bumpMaps{maps.environment.data(), maps.slopes.data()};
    const BumpTexturedMaps bumpTextured{maps.texture.data(), maps.environment.data(), maps.slopes.data()};
    const DoubleTexturedMaps doubleTextured{maps.environment.data(), maps.texture.data()};
    // Per case: three corners with a depth, a colour, a texture and an environment coordinate each.
    struct Corners {
        PackedPoint p[3];
        int16_t z[3];
        GouraudCorner c[3];
        MapCoord t[3], e[3];
    };
    const std::function<void(const RasterKernels&, const Corners&, const RasterTarget&)> kinds[] = {
        [&](const RasterKernels& k, const Corners& c, const RasterTarget& t) {
            k.flatTriangle(c.p[0], c.p[1], c.p[2], c.z[0], c.z[1], c.z[2], 0x11223344u, t);
        },
        [&](const RasterKernels& k, const Corners& c, const RasterTarget& t) {
            k.gouraudTriangle(c.p[0], c.p[1], c.p[2], c.c[0], c.c[1], c.c[2], t);
        },
        [&](const RasterKernels& k, const Corners& c, const RasterTarget& t) {
            k.texturedTriangle(c.p[0], c.p[1], c.p[2], c.t[0], c.t[1], c.t[2], c.z[0], c.z[1], c.z[2],
                               maps.texture.data(), t);
        },
        [&](const RasterKernels& k, const Corners& c, const RasterTarget& t) {
            k.gouraudTexturedTriangle(c.p[0], c.p[1], c.p[2], c.c[0], c.c[1], c.c[2], c.t[0], c.t[1], c.t[2],
                                      maps.texture.data(), t);
        },
        [&](const RasterKernels& k, const Corners& c, const RasterTarget& t) {
            k.bumpTriangle(c.p[0], c.p[1], c.p[2], c.t[0], c.t[1], c.t[2], c.e[0], c.e[1], c.e[2], c.z[0], c.z[1],
                           c.z[2], bumpMaps, t);
        },
        [&](const RasterKernels& k, const Corners& c, const RasterTarget& t) {
            k.bumpTexturedTriangle(c.p[0], c.p[1], c.p[2], c.t[0], c.t[1], c.t[2], c.e[0], c.e[1], c.e[2], c.z[0],
                                   c.z[1], c.z[2], c.t[0], c.t[1], c.t[2], bumpTextured, t);
        },
        [&](const RasterKernels& k, const Corners& c, const RasterTarget& t) {
            k.bumpTexturedTriangle(c.p[0], c.p[1], c.p[2], c.t[0], c.t[1], c.t[2], c.e[0], c.e[1], c.e[2], c.z[0],
                                   c.z[1], c.z[2], c.e[0], c.e[1], c.e[2], bumpTextured, t);
        },
        [&](const RasterKernels& k, const Corners& c, const RasterTarget& t) {
            k.doubleTexturedTriangle(c.p[0], c.p[1], c.p[2], c.t[0], c.t[1], c.t[2], c.e[0], c.e[1], c.e[2], c.z[0],
                                     c.z[1], c.z[2], doubleTextured, t);
        },
    };
    for (size_t kind = 0; kind < std::size(kinds); ++kind)
        Compare(100 + uint32_t(kind), false, TriangleSizes, 600, [&](Random& rnd, Buffers& b) {
            Corners c;
            for (int i = 0; i < 3; ++i) {
                c.p[i] = RandomCorner(rnd, b.simd);
                c.z[i] = int16_t(rnd.Int(-32768, 32767));
                c.c[i] = Colour(rnd);
                c.t[i] = Pair(rnd, 512);
                c.e[i] = Pair(rnd, 510);
            }
            Both(b, [&](const RasterKernels& k, const RasterTarget& t) { kinds[kind](k, c, t); });
            return "triangle kind " + std::to_string(kind);
        });
    Compare(110, true, TriangleSizes, 600, [&](Random& rnd, Buffers& b) {
        PackedPoint p[3];
        float z[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = RandomCorner(rnd, b.simd);
            z[i] = rnd.Float(900.0f, 1100.0f);
        }
        Both(b, [&](const RasterKernels& k, const RasterTarget& t) {
            k.flatTriangleFloat(p[0], p[1], p[2], z[0], z[1], z[2], 0x55667788u, t);
        });
        return std::string("float-depth triangle");
    });
}

} // namespace

// The deferred passes (the AVX2 build's alone) against the pixel-by-pixel rule, on rows of
// stored cells that move as rows of faces do (a step of 0, 1 or 2 either way, a map row up or
// down, now and then anywhere), from cells at and near both ends of the map, with pixels no
// face passed among them and rows that end in part groups: each covered pixel takes its
// colour, each other keeps what the picture held, or with the cells apart becomes 0.
TEST_F(Avx2Build, DeferredPassesShadeWhatEachPixelStored)
{
    ASSERT_NE(Avx2Raster.resolveBumpTextured, nullptr);
    ASSERT_NE(Avx2Raster.resolveDoubleTextured, nullptr);
    constexpr uint16_t width = 61, height = 24;
    constexpr uint32_t bits = 0x3ffff;
    const uint32_t firstCells[] = {0, 1, 3, 4, 5, 515, 516, 517, 520, bits - 520, bits - 516, bits - 515, bits - 3, bits};
    Random rnd(74);
    for (int round = 0; round < 40; ++round) {
        std::vector<uint32_t> cells(size_t(width) * height), starts(cells.size()), picture(cells.size());
        std::vector<int32_t> depth(cells.size());
        for (int y = 0; y < height; ++y) {
            uint32_t cell = rnd.Chance(50) ? firstCells[rnd.Int(0, 13)] : uint32_t(rnd.Int(0, int32_t(bits)));
            for (int x = 0; x < width; ++x) {
                const size_t i = size_t(y) * width + x;
                const int32_t steps[] = {0, 1, -1, 2, -2, 512, -512, 513, -511};
                cell = (rnd.Chance(3) ? uint32_t(rnd.engine()) : cell + uint32_t(steps[rnd.Int(0, 8)])) & bits;
                cells[i] = cell | (rnd.Chance(10) ? uint32_t(rnd.engine()) & ~bits : 0); // high bits: masked off
                starts[i] = uint32_t(rnd.Int(0, 540)) | uint32_t(rnd.Int(0, 540)) << 16;
                depth[i] = rnd.Chance(8) ? DepthFar : rnd.Int(-100000, DepthFar - 1);
                picture[i] = rnd.engine();
            }
        }
        const int32_t left = rnd.Int(0, 9), right = rnd.Int(width - 9, width), top = rnd.Int(0, 3), bottom = height - rnd.Int(0, 3);
        for (int model = 0; model < 3; ++model)
            for (bool apart : {false, true}) {
                std::vector<uint32_t> frame = picture, expected = picture;
                for (int y = top; y < bottom; ++y)
                    for (int x = left; x < right; ++x) {
                        const size_t i = size_t(y) * width + x;
                        if (apart)
                            frame[i] = rnd.engine(); // the picture holds anything there
                        if (depth[i] >= DepthFar) {
                            expected[i] = apart ? 0 : frame[i];
                            continue;
                        }
                        const uint32_t cell = cells[i] & bits;
                        if (model == 2) { // double-textured: the cell is the texture's index, the start the environment's
                            expected[i] = reference::Product(maps.texture[cell], maps.environment[starts[i] & bits]);
                            continue;
                        }
                        const uint32_t slope = maps.slopes[cell];
                        const uint16_t column = uint16_t(starts[i] + slope), row = uint16_t((starts[i] >> 16) + (slope >> 16));
                        const bool onMap = column < 512 && row < 512;
                        const uint32_t colour = onMap ? maps.environment[row * 512u + column] : 0;
                        expected[i] = model == 1 && onMap ? reference::Product(colour, maps.texture[cell]) : colour;
                    }
                if (!apart) // the rows stored the cells of the pixels they passed in the picture
                    for (int y = top; y < bottom; ++y)
                        for (int x = left; x < right; ++x)
                            if (depth[size_t(y) * width + x] < DepthFar)
                                frame[size_t(y) * width + x] = cells[size_t(y) * width + x];
                const RasterTarget target{frame.data(), depth.data(), width, height};
                const uint32_t* stored = apart ? cells.data() : nullptr;
                if (model == 2) {
                    DoubleTexturedMaps m{maps.environment.data(), maps.texture.data(), starts.data(), 0};
                    m.deferredCells = stored;
                    Avx2Raster.resolveDoubleTextured(m, target, left, right, top, bottom);
                } else {
                    BumpTexturedMaps m{model == 1 ? maps.texture.data() : nullptr, maps.environment.data(),
                                       maps.slopes.data(), starts.data(), 0};
                    m.deferredCells = stored;
                    Avx2Raster.resolveBumpTextured(m, target, left, right, top, bottom);
                }
                for (size_t i = 0; i < frame.size(); ++i)
                    ASSERT_EQ(frame[i], expected[i]) << "round " << round << " model " << model << (apart ? " apart" : "")
                                                     << " pixel " << i % width << ", " << i / width;
            }
    }
}
