// Span and triangle rasterizers on a 1520 x 980 target. Each iteration draws nearer than the
// last, so every pixel passes the depth test and is written (the worst case per pixel).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "raster/bump.h"
#include "raster/flat.h"
#include "raster/gouraud.h"
#include "raster/textured.h"

namespace {

constexpr uint16_t BenchWidth = 1520, BenchHeight = 980;

struct BenchTarget {
    uint16_t width, height;
    std::vector<uint32_t> frame;
    std::vector<int32_t> depth;
    explicit BenchTarget(int32_t fill, uint16_t w = BenchWidth, uint16_t h = BenchHeight)
        : width(w), height(h), frame(size_t(w) * h), depth(frame.size(), fill)
    {
    }
    RasterTarget Target() { return RasterTarget{frame.data(), depth.data(), width, height}; }
};

void SpanArgs(benchmark::internal::Benchmark* b)
{
    for (int width : {3, 8, 61, 256, 1024, 1520})
        b->Arg(width);
}

// A span of range(0) pixels in the middle of row 500; draw(left, right, step) draws it nearer
// with every step.
template <class Draw>
void RunSpans(benchmark::State& state, int32_t fill, Draw&& draw)
{
    BenchTarget t(fill);
    const RasterTarget target = t.Target();
    const int16_t width = int16_t(state.range(0));
    const int16_t left = int16_t((BenchWidth - width) / 2); // the whole span inside the view
    int32_t step = 0;
    for (auto _ : state) {
        draw(left, int16_t(left + width), step++, target);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width);
}

void BM_GouraudSpan(benchmark::State& state)
{
    RunSpans(state, DepthFar, [](int16_t left, int16_t right, int32_t step, const RasterTarget& t) {
        const int32_t z = 300000000 - step; // one unit nearer than the last span, pixel by pixel
        DrawGouraudSpan(500, {left, z, 10, 200, 30}, {right, z - 5000, 250, 20, 140}, t);
    });
}
BENCHMARK(BM_GouraudSpan)->Apply(SpanArgs);

void BM_FlatSpan(benchmark::State& state)
{
    RunSpans(state, DepthFar, [](int16_t left, int16_t right, int32_t step, const RasterTarget& t) {
        const int32_t z = 300000000 - step; // one unit nearer than the last span, pixel by pixel
        DrawFlatSpan(500, left, right, z, z - 5000, 0x336699, t);
    });
}
BENCHMARK(BM_FlatSpan)->Apply(SpanArgs);

void BM_FlatSpanFloat(benchmark::State& state)
{
    float z = 5000.0f;
    RunSpans(state, int32_t(DepthFarFloatBits), [&](int16_t left, int16_t right, int32_t, const RasterTarget& t) {
        DrawFlatSpanFloat(500, left, right, z, z, 0x336699, t);
        z = std::nextafter(z, 0.0f);
    });
}
BENCHMARK(BM_FlatSpanFloat)->Apply(SpanArgs);

// The next depth of a run that draws nearer each iteration: z counts down from `top`, and when
// it reaches -top the depth buffer is cleared again (untimed) and z restarts.
void StepNearer(benchmark::State& state, BenchTarget& t, int32_t fill, int16_t top, int16_t& z)
{
    if (--z == -top) {
        state.PauseTiming();
        std::fill(t.depth.begin(), t.depth.end(), fill);
        z = top;
        state.ResumeTiming();
    }
}

// A right triangle with legs of range(0) pixels in the middle of the target; its depth steps
// down by one per iteration, and the depth buffer is cleared again when z runs out.
template <class Draw>
void RunTriangles(benchmark::State& state, int32_t fill, Draw&& draw)
{
    BenchTarget t(fill);
    const RasterTarget target = t.Target();
    const int16_t leg = int16_t(state.range(0));
    const PackedPoint p0 = MakePackedPoint(200, 100), p1 = MakePackedPoint(int16_t(200 + leg), 100),
                      p2 = MakePackedPoint(200, int16_t(100 + leg));
    int16_t z = 32767;
    for (auto _ : state) {
        draw(p0, p1, p2, z, target);
        StepNearer(state, t, fill, 32767, z);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * leg * (leg + 1) / 2);
}

void BM_GouraudTriangle(benchmark::State& state)
{
    RunTriangles(state, DepthFar, [](PackedPoint p0, PackedPoint p1, PackedPoint p2, int16_t z, const RasterTarget& t) {
        DrawGouraudTriangle(p0, p1, p2, {10, 20, 30, z}, {200, 100, 50, z}, {90, 250, 10, z}, t);
    });
}
BENCHMARK(BM_GouraudTriangle)->Arg(16)->Arg(600);

void BM_FlatTriangle(benchmark::State& state)
{
    RunTriangles(state, DepthFar, [](PackedPoint p0, PackedPoint p1, PackedPoint p2, int16_t z, const RasterTarget& t) {
        DrawFlatTriangle(p0, p1, p2, z, z, z, 0x336699, t);
    });
}
BENCHMARK(BM_FlatTriangle)->Arg(16)->Arg(600);

void BM_FlatTriangleFloat(benchmark::State& state)
{
    RunTriangles(state, int32_t(DepthFarFloatBits),
                 [](PackedPoint p0, PackedPoint p1, PackedPoint p2, int16_t z, const RasterTarget& t) {
                     const float zf = 1000.0f + float(z) / 64.0f; // distinct float32 per z
                     DrawFlatTriangleFloat(p0, p1, p2, zf, zf, zf, 0x336699, t);
                 });
}
BENCHMARK(BM_FlatTriangleFloat)->Arg(16)->Arg(600);

// A jittered grid of small triangles over a width x height target, as a finely tessellated
// object gives them: triangles of 3 to 20 pixels a side in every orientation (about 15000 on
// the 1520 x 980 target), with their own corner colours. Each iteration draws the whole grid
// nearer than the last. On the 240 x 160 target (about 400 triangles) the buffers stay in the
// cache, which leaves the instructions and branches of the walk.
struct BenchMesh {
    std::vector<PackedPoint> points;
    std::vector<GouraudCorner> colours;
    std::vector<int16_t> depthOffsets;
    std::vector<uint32_t> faces; // three point indices per triangle

    BenchMesh(int width, int height)
    {
        constexpr int Cell = 14;
        const int Columns = width / Cell + 1, Rows = height / Cell + 1;
        uint32_t seed = 7;
        auto next = [&](uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            return int32_t((seed >> 8) % range);
        };
        for (int r = 0; r <= Rows; ++r)
            for (int c = 0; c <= Columns; ++c) {
                points.push_back(MakePackedPoint(int16_t(c * Cell + next(9) - 4), int16_t(r * Cell + next(9) - 4)));
                colours.push_back({uint16_t(next(256)), uint16_t(next(256)), uint16_t(next(256)), 0});
                depthOffsets.push_back(int16_t(next(40)));
            }
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c) {
                const uint32_t i = uint32_t(r * (Columns + 1) + c), down = i + Columns + 1;
                faces.insert(faces.end(), {i, i + 1, down, i + 1, down + 1, down});
            }
    }
    size_t Triangles() const { return faces.size() / 3; }
};

// draw(mesh, face, base depth, target) draws one face of the mesh.
template <class Draw>
void RunMesh(benchmark::State& state, Draw&& draw)
{
    BenchTarget t(DepthFar, uint16_t(state.range(0)), uint16_t(state.range(1)));
    const RasterTarget target = t.Target();
    const BenchMesh mesh(t.width, t.height);
    int16_t z = 32000; // corner offsets add up to 39
    for (auto _ : state) {
        for (size_t f = 0; f < mesh.Triangles(); ++f)
            draw(mesh, f * 3, z, target);
        StepNearer(state, t, DepthFar, 32000, z);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * mesh.Triangles()));
}

void BM_GouraudMesh(benchmark::State& state)
{
    RunMesh(state, [](const BenchMesh& m, size_t f, int16_t z, const RasterTarget& t) {
        GouraudCorner c[3];
        for (int i = 0; i < 3; ++i) {
            c[i] = m.colours[m.faces[f + i]];
            c[i].z = int16_t(z + m.depthOffsets[m.faces[f + i]]);
        }
        DrawGouraudTriangle(m.points[m.faces[f]], m.points[m.faces[f + 1]], m.points[m.faces[f + 2]], c[0], c[1], c[2],
                            t);
    });
}
BENCHMARK(BM_GouraudMesh)->Args({BenchWidth, BenchHeight})->Args({240, 160})->Unit(benchmark::kMicrosecond);

void BM_FlatMesh(benchmark::State& state)
{
    RunMesh(state, [](const BenchMesh& m, size_t f, int16_t z, const RasterTarget& t) {
        const uint32_t a = m.faces[f], b = m.faces[f + 1], c = m.faces[f + 2];
        DrawFlatTriangle(m.points[a], m.points[b], m.points[c], int16_t(z + m.depthOffsets[a]),
                         int16_t(z + m.depthOffsets[b]), int16_t(z + m.depthOffsets[c]), 0x336699, t);
    });
}
BENCHMARK(BM_FlatMesh)->Args({BenchWidth, BenchHeight})->Args({240, 160})->Unit(benchmark::kMicrosecond);

// 512 x 512 texels of a repeating pattern, and heights with some relief.
struct BenchMaps {
    std::vector<uint32_t> texels = std::vector<uint32_t>(512 * 512);
    std::vector<uint8_t> heights = std::vector<uint8_t>(512 * 512);
    BenchMaps()
    {
        for (uint32_t i = 0; i < texels.size(); ++i) {
            texels[i] = (i * 2654435761u) | 0xff000000u;
            heights[i] = uint8_t(128 + ((i * 40503u) >> 12) % 32);
        }
    }
};
const BenchMaps Maps;

// Texture coordinates across most of the map, so consecutive pixels fetch spread-out texels.
void BM_TexturedSpan(benchmark::State& state)
{
    RunSpans(state, DepthFar, [](int16_t left, int16_t right, int32_t step, const RasterTarget& t) {
        const int32_t z = 300000000 - step;
        DrawTexturedSpan(500, {left, 10 * 256, 400 * 256, z}, {right, 500 * 256, 30 * 256, z - 5000},
                         Maps.texels.data(), t);
    });
}
BENCHMARK(BM_TexturedSpan)->Apply(SpanArgs);

void BM_BumpSpan(benchmark::State& state)
{
    RunSpans(state, DepthFar, [](int16_t left, int16_t right, int32_t step, const RasterTarget& t) {
        const int32_t z = 300000000 - step;
        DrawBumpSpan(500, {left, z, 10 * 256, 400 * 256, 100 * 256, 150 * 256},
                     {right, z - 5000, 500 * 256, 30 * 256, 400 * 256, 380 * 256},
                     BumpMaps{Maps.texels.data(), Maps.heights.data()}, t);
    });
}
BENCHMARK(BM_BumpSpan)->Apply(SpanArgs);

void BM_TexturedTriangle(benchmark::State& state)
{
    RunTriangles(state, DepthFar, [](PackedPoint p0, PackedPoint p1, PackedPoint p2, int16_t z, const RasterTarget& t) {
        DrawTexturedTriangle(p0, p1, p2, MakeMapCoord(3, 7), MakeMapCoord(500, 40), MakeMapCoord(20, 490), z, z, z,
                             Maps.texels.data(), t);
    });
}
BENCHMARK(BM_TexturedTriangle)->Arg(16)->Arg(600);

void BM_BumpTriangle(benchmark::State& state)
{
    RunTriangles(state, DepthFar, [](PackedPoint p0, PackedPoint p1, PackedPoint p2, int16_t z, const RasterTarget& t) {
        DrawBumpTriangle(p0, p1, p2, MakeMapCoord(3, 7), MakeMapCoord(500, 40), MakeMapCoord(20, 490),
                         MakeMapCoord(100, 150), MakeMapCoord(400, 380), MakeMapCoord(250, 300), z, z, z,
                         BumpMaps{Maps.texels.data(), Maps.heights.data()}, t);
    });
}
BENCHMARK(BM_BumpTriangle)->Arg(16)->Arg(600);

} // namespace
