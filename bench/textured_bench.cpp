// Gouraud-textured, bump-and-texture and double-textured spans and meshes, and the Gouraud and
// textured lines, over random 512 x 512 maps.
#include <random>

#include "raster/bump_lookup.h"
#include "raster/bump_textured.h"
#include "raster/depth_lines.h"
#include "raster/double_textured.h"
#include "raster/gouraud_textured.h"
#include "raster_bench.h"

namespace {

// The fixed seed and the direct use of mt19937, whose output the standard defines, give the same
// maps on every run and platform. In the smoothing, the mask 0x3ffff wraps neighbours round the
// map: for texel 0 the one before is 262143 and the one above is 261632. Four heights of at most
// 254 sum to 1016, so the mean fits a byte again.
struct BenchMaps {
    std::vector<uint32_t> texture, environment;
    std::vector<uint8_t> bump;
    std::vector<uint32_t> slopes;
    BenchMaps() : texture(512 * 512), environment(512 * 512), bump(512 * 512), slopes(512 * 512)
    {
        std::mt19937 engine(3);
        for (size_t i = 0; i < texture.size(); ++i) {
            // The engine is called three times per texel in a fixed order; adding or moving a call
            // changes all three maps, and with them what the timings measure.
            texture[i] = uint32_t(engine());
            environment[i] = uint32_t(engine()) | 0xff000000u;
            bump[i] = uint8_t(engine() % 255);
        }
        // Random heights smoothed four times in place over the four neighbours, as the
        // program's bump map is built, so that neighbouring pixels read nearby texels.
        for (int pass = 0; pass < 4; ++pass)
            for (uint32_t i = 0; i < bump.size(); ++i)
                bump[i] = uint8_t((bump[(i - 1) & 0x3ffff] + bump[(i + 1) & 0x3ffff] + bump[(i - 512) & 0x3ffff] +
                                   bump[(i + 512) & 0x3ffff]) >> 2);
        // Has to follow the smoothing, since the slopes are derived from the finished heights. The
        // benchmarks read only the slopes; bump serves as their source.
        BuildBumpSlopes(bump.data(), slopes.data());
    }
};
const BenchMaps Maps;

// Coordinates across a span: u from 40 to 300 texels, v from 20 to 90, the environment pair
// from (100, 400) to (350, 120).
void BM_GouraudTexturedSpan(benchmark::State& state)
{
    RunSpans(state, DepthFar, [](int16_t left, int16_t right, int32_t step, const RasterTarget& t) {
        const int32_t z = 300000000 - step;
        // The colours are scaled by 256 here, as the coordinates are, whereas DrawGouraudSpan in
        // raster_bench.cpp gets them unscaled.
        DrawGouraudTexturedSpan(500, {left, z, 10 * 256, 200 * 256, 30 * 256, 40 * 256, 20 * 256},
                                {right, z - 5000, 250 * 256, 20 * 256, 140 * 256, 300 * 256, 90 * 256},
                                Maps.texture.data(), t);
    });
}
BENCHMARK(BM_GouraudTexturedSpan)->Apply(SpanArgs);

void BM_BumpTexturedSpan(benchmark::State& state)
{
    // Holds pointers into Maps, so it is cheap to build once outside the loop. All three maps are
    // uint32_t arrays, so a swapped pair would still compile and merely time the wrong reads.
    const BumpTexturedMaps maps{Maps.texture.data(), Maps.environment.data(), Maps.slopes.data()};
    RunSpans(state, DepthFar, [&](int16_t left, int16_t right, int32_t step, const RasterTarget& t) {
        const int32_t z = 300000000 - step;
        // The last pair repeats the texture pair, 40 to 300 and 20 to 90, so the slopes are read
        // at the same coordinates as the texture. The mesh version does the same by passing face.t
        // twice.
        DrawBumpTexturedSpan(500, {left, z, 40 * 256, 20 * 256, 100 * 256, 400 * 256, 40 * 256, 20 * 256},
                             {right, z - 5000, 300 * 256, 90 * 256, 350 * 256, 120 * 256, 300 * 256, 90 * 256}, maps,
                             t);
    });
}
BENCHMARK(BM_BumpTexturedSpan)->Apply(SpanArgs);

void BM_DoubleTexturedSpan(benchmark::State& state)
{
    // The environment map comes first here, the reverse of BumpTexturedMaps, while the texture
    // coordinates still come before the environment pair in the draw calls.
    const DoubleTexturedMaps maps{Maps.environment.data(), Maps.texture.data()};
    RunSpans(state, DepthFar, [&](int16_t left, int16_t right, int32_t step, const RasterTarget& t) {
        const int32_t z = 300000000 - step;
        DrawDoubleTexturedSpan(500, {left, z, 40 * 256, 20 * 256, 100 * 256, 400 * 256},
                               {right, z - 5000, 300 * 256, 90 * 256, 350 * 256, 120 * 256}, maps, t);
    });
}
BENCHMARK(BM_DoubleTexturedSpan)->Apply(SpanArgs);

// The mesh's corners take texture coordinates from their screen position and environment
// coordinates from their colour.
MapCoord TexCoordOfPoint(PackedPoint p)
{
    // The mask wraps positions into the 512-texel map: x 600 becomes 88, and a jittered point at
    // -4 becomes 508. Where a triangle straddles a multiple of 512, its corner coordinates
    // therefore jump, for example from 510 to 12.
    return MakeMapCoord(uint16_t(PackedX(p) & 511), uint16_t(PackedY(p) & 511));
}
// Mesh colours run from 0 to 255, so doubling them gives 0 to 510 and spreads the coordinates over
// nearly the whole map without leaving it.
MapCoord EnvCoordOfCorner(const GouraudCorner& c) { return MakeMapCoord(uint16_t(c.r * 2), uint16_t(c.g * 2)); }

// Gathers one triangle's corners from the shared mesh arrays in the form the triangle calls take.
// It is built for each face inside the timed loop, so all three mesh figures include the same
// gathering cost.
struct MeshFace {
    PackedPoint p[3];
    GouraudCorner c[3];
    MapCoord t[3], e[3];
    MeshFace(const BenchMesh& m, size_t f, int16_t z)
    {
        for (int i = 0; i < 3; ++i) {
            // k names the point and indexes points, colours and depth offsets alike. p and c must
            // be filled before t and e, which are computed from them.
            const uint32_t k = m.faces[f + i];
            p[i] = m.points[k];
            c[i] = m.colours[k];
            c[i].z = int16_t(z + m.depthOffsets[k]);
            t[i] = TexCoordOfPoint(p[i]);
            e[i] = EnvCoordOfCorner(c[i]);
        }
    }
};

void BM_GouraudTexturedMesh(benchmark::State& state)
{
    RunMesh(state, [](const BenchMesh& m, size_t f, int16_t z, const RasterTarget& t) {
        const MeshFace face(m, f, z);
        DrawGouraudTexturedTriangle(face.p[0], face.p[1], face.p[2], face.c[0], face.c[1], face.c[2], face.t[0],
                                    face.t[1], face.t[2], Maps.texture.data(), t);
    });
}
// Both sizes match those of the meshes in raster_bench.cpp, and the grid uses a fixed seed, so the
// same triangles are drawn there and here.
BENCHMARK(BM_GouraudTexturedMesh)->Args({BenchWidth, BenchHeight})->Args({240, 160})->Unit(benchmark::kMicrosecond);

void BM_BumpTexturedMesh(benchmark::State& state)
{
    const BumpTexturedMaps maps{Maps.texture.data(), Maps.environment.data(), Maps.slopes.data()};
    RunMesh(state, [&](const BenchMesh& m, size_t f, int16_t z, const RasterTarget& t) {
        const MeshFace face(m, f, z);
        // The depths travel apart from the coordinates, so of the corner colours only z is used
        // directly; r and g have already gone into face.e.
        DrawBumpTexturedTriangle(face.p[0], face.p[1], face.p[2], face.t[0], face.t[1], face.t[2], face.e[0],
                                 face.e[1], face.e[2], face.c[0].z, face.c[1].z, face.c[2].z, face.t[0], face.t[1],
                                 face.t[2], maps, t);
    });
}
BENCHMARK(BM_BumpTexturedMesh)->Args({BenchWidth, BenchHeight})->Args({240, 160})->Unit(benchmark::kMicrosecond);

void BM_DoubleTexturedMesh(benchmark::State& state)
{
    const DoubleTexturedMaps maps{Maps.environment.data(), Maps.texture.data()};
    RunMesh(state, [&](const BenchMesh& m, size_t f, int16_t z, const RasterTarget& t) {
        const MeshFace face(m, f, z);
        DrawDoubleTexturedTriangle(face.p[0], face.p[1], face.p[2], face.t[0], face.t[1], face.t[2], face.e[0],
                                   face.e[1], face.e[2], face.c[0].z, face.c[1].z, face.c[2].z, maps, t);
    });
}
BENCHMARK(BM_DoubleTexturedMesh)->Args({BenchWidth, BenchHeight})->Args({240, 160})->Unit(benchmark::kMicrosecond);

// Lines of range(0) pixels from the middle of the view, one per iteration, turning through
// every direction so that all five cases are drawn; each is nearer than the last.
template <class Draw>
void RunLines(benchmark::State& state, Draw&& draw)
{
    BenchTarget t(DepthFar);
    const RasterTarget target = t.Target();
    // Must be above zero, as it divides below. Lines start at (760, 490), so lengths up to 489
    // stay inside the view in each direction.
    const int32_t length = int32_t(state.range(0));
    int16_t z = 32767;
    int32_t turn = 0;
    for (auto _ : state) {
        // The pattern repeats after 8 * length lines. With length 4, turn 41 gives k 9, side 2 and
        // along 1, hence a line to (+3, +4).
        const int32_t k = turn++ % (8 * length);
        const int32_t side = k / length, along = k % length;
        const int32_t dx = side < 2 ? length : side < 4 ? length - along : side < 6 ? -length : -length + along;
        const int32_t dy = side < 2 ? along : side < 4 ? length : side < 6 ? length - along : -length;
        draw(int16_t(BenchWidth / 2), int16_t(BenchHeight / 2), int16_t(BenchWidth / 2 + dx),
             int16_t(BenchHeight / 2 + dy), z, target);
        // All lines share their starting pixel, so without the step towards the viewer a later
        // line would fail to be nearer there.
        StepNearer(state, t, DepthFar, 32767, z);
        benchmark::ClobberMemory();
    }
    // In each case one of dx and dy is exactly length in size and the other no larger, so a line
    // counts as length pixels whatever its slope.
    state.SetItemsProcessed(state.iterations() * length);
}

void BM_GouraudLine(benchmark::State& state)
{
    RunLines(state, [](int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t z, const RasterTarget& t) {
        // The outer end is passed first and the centre second. Both have the same z, so the depth
        // is constant along the line and only the colour changes.
        DrawGouraudLine({x1, y1, z, 200, 10, 90}, {x0, y0, z, 30, 250, 140}, t);
    });
}
BENCHMARK(BM_GouraudLine)->Arg(4)->Arg(16)->Arg(400);

void BM_TexturedLine(benchmark::State& state)
{
    RunLines(state, [](int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t z, const RasterTarget& t) {
        // The coordinates are not scaled by 256 as in the spans. u differs by 260 between the ends
        // at every length, so a short line takes far larger steps through the map: 65 per pixel at
        // length 4, 0.65 at 400.
        DrawTexturedLine({x1, y1, z, 40, 20}, {x0, y0, z, 300, 90}, Maps.texture.data(), t);
    });
}
BENCHMARK(BM_TexturedLine)->Arg(4)->Arg(16)->Arg(400);

} // namespace
