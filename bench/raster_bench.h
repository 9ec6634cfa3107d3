// What the rasterizer benchmarks share: a 1520 x 980 target, runs of spans, triangles and a
// mesh of small triangles, each drawn nearer than the last so that every pixel passes the depth
// test and is written (the worst case per pixel).
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/gouraud.h"
#include "raster/raster_target.h"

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

inline void SpanArgs(benchmark::internal::Benchmark* b)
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

// The next depth of a run that draws nearer each iteration: z counts down from `top`, and when
// it reaches -top the depth buffer is cleared again (untimed) and z restarts.
inline void StepNearer(benchmark::State& state, BenchTarget& t, int32_t fill, int16_t top, int16_t& z)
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
