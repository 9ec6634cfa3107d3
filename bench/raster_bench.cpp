// Flat, float-depth, Gouraud, textured and bump spans, triangles and meshes.
#include <cmath>

#include "raster/bump.h"
#include "raster/bump_lookup.h"
#include "raster/flat.h"
#include "raster/textured.h"
#include "raster_bench.h"

namespace {

// Depth and all three colour channels change along the span. The right end is 5000 nearer than the
// left whatever the width, so the slope per pixel falls as the span grows: about 1667 at 3 pixels,
// about 3 at 1520.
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

// The depth cells are int32_t but hold float bit patterns here, so the buffer must be filled with
// DepthFarFloatBits and not DepthFar.
void BM_FlatSpanFloat(benchmark::State& state)
{
    float z = 5000.0f;
    RunSpans(state, int32_t(DepthFarFloatBits), [&](int16_t left, int16_t right, int32_t, const RasterTarget& t) {
        DrawFlatSpanFloat(500, left, right, z, z, 0x336699, t);
        // Moves to the next smaller float, the least change that still counts as nearer; from 5000
        // the first step is 1/2048. z is captured by reference, so the fall carries on from one
        // iteration to the next.
        z = std::nextafter(z, 0.0f);
    });
}
BENCHMARK(BM_FlatSpanFloat)->Apply(SpanArgs);

// The three corners share one depth, so only the colours vary over the triangle. It is drawn at
// depths 32767 down to -32766 before StepNearer clears the buffer.
void BM_GouraudTriangle(benchmark::State& state)
{
    RunTriangles(state, DepthFar, [](PackedPoint p0, PackedPoint p1, PackedPoint p2, int16_t z, const RasterTarget& t) {
        DrawGouraudTriangle(p0, p1, p2, {10, 20, 30, z}, {200, 100, 50, z}, {90, 250, 10, z}, t);
    });
}
// Legs of 16 and 600 count as 136 and 180300 pixels, so the first weighs the set-up of a triangle
// and the second its pixel loop. The larger one reaches x 800 and y 700, still inside the target.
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
                     // Dividing by 64 is exact, and the run from 32767 to -32766 maps to about
                     // 1512 down to 488, so the depth stays positive.
                     const float zf = 1000.0f + float(z) / 64.0f; // distinct float32 per z
                     DrawFlatTriangleFloat(p0, p1, p2, zf, zf, zf, 0x336699, t);
                 });
}
BENCHMARK(BM_FlatTriangleFloat)->Arg(16)->Arg(600);

void BM_GouraudMesh(benchmark::State& state)
{
    RunMesh(state, [](const BenchMesh& m, size_t f, int16_t z, const RasterTarget& t) {
        GouraudCorner c[3];
        for (int i = 0; i < 3; ++i) {
            // f is already the position of the face's first index, three per face. The mesh is
            // const and its colours carry z 0, so each corner is copied before it gets its depth.
            c[i] = m.colours[m.faces[f + i]];
            // The offset belongs to the point, not the face, so triangles that share a corner meet
            // there at one depth. The largest sum, 32039, fits int16_t.
            c[i].z = int16_t(z + m.depthOffsets[m.faces[f + i]]);
        }
        DrawGouraudTriangle(m.points[m.faces[f]], m.points[m.faces[f + 1]], m.points[m.faces[f + 2]], c[0], c[1], c[2],
                            t);
    });
}
// Items are triangles here, not pixels as in the span runs, so the two rates cannot be compared.
// The small target has 18 x 12 cells, which is 432 triangles.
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

// 512 x 512 texels of a repeating pattern, and heights with some relief (as their slopes).
struct BenchMaps {
    // The sizes are given in parentheses because {512 * 512} would make a vector of one element.
    std::vector<uint32_t> texels = std::vector<uint32_t>(512 * 512);
    std::vector<uint8_t> heights = std::vector<uint8_t>(512 * 512);
    std::vector<uint32_t> slopes = std::vector<uint32_t>(512 * 512);
    BenchMaps()
    {
        for (uint32_t i = 0; i < texels.size(); ++i) {
            texels[i] = (i * 2654435761u) | 0xff000000u;
            // Heights stay within 128 to 159; the unsigned product may wrap, which is well
            // defined. Texels 1, 2, 3 and 4 get 137, 147, 157 and 135.
            heights[i] = uint8_t(128 + ((i * 40503u) >> 12) % 32);
        }
        BuildBumpSlopes(heights.data(), slopes.data());
    }
};
// Built once before main, so no timed loop pays for it. The unnamed namespace keeps this BenchMaps
// apart from the different one in textured_bench.cpp.
const BenchMaps Maps;

// Texture coordinates across most of the map, so consecutive pixels fetch spread-out texels.
void BM_TexturedSpan(benchmark::State& state)
{
    RunSpans(state, DepthFar, [](int16_t left, int16_t right, int32_t step, const RasterTarget& t) {
        const int32_t z = 300000000 - step;
        // Span coordinates are texels times 256, and z comes last here but second in the bump
        // span. At 256 pixels u moves about 1.9 texels per pixel, at 1520 about a third of one.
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
                     BumpMaps{Maps.texels.data(), Maps.slopes.data()}, t);
    });
}
BENCHMARK(BM_BumpSpan)->Apply(SpanArgs);

void BM_TexturedTriangle(benchmark::State& state)
{
    RunTriangles(state, DepthFar, [](PackedPoint p0, PackedPoint p1, PackedPoint p2, int16_t z, const RasterTarget& t) {
        // Unlike the span ends, MakeMapCoord takes whole texels, with no factor of 256.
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
                         BumpMaps{Maps.texels.data(), Maps.slopes.data()}, t);
    });
}
BENCHMARK(BM_BumpTriangle)->Arg(16)->Arg(600);

} // namespace
