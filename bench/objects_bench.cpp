// Object preparation of a 64000-face torus (target: well under 30 ms on one core) and the
// subdivision of a 16000-face one.
#include <benchmark/benchmark.h>

#include <cmath>

#include "objects/mesh_ops.h"
#include "objects/object_arrays.h"

namespace {

// A torus of rings x segments quads, two triangles each.
void BuildTorus(uint32_t rings, uint32_t segments)
{
    FreeObjectArrays();
    Object.VertexCount = uint16_t(rings * segments);
    Object.FaceCount = uint16_t(2 * rings * segments);
    AllocateObjectArrays();
    for (uint32_t r = 0; r < rings; ++r)
        for (uint32_t s = 0; s < segments; ++s) {
            const double u = 2 * M_PI * r / rings, v = 2 * M_PI * s / segments;
            Object.Vertices[r * segments + s] =
                Vec3{float((3 + std::cos(v)) * std::cos(u)), float((3 + std::cos(v)) * std::sin(u)), float(std::sin(v))};
        }
    Face* f = Object.Faces;
    for (uint32_t r = 0; r < rings; ++r)
        for (uint32_t s = 0; s < segments; ++s) {
            const uint16_t a = uint16_t(r * segments + s), b = uint16_t(r * segments + (s + 1) % segments);
            const uint16_t c = uint16_t(((r + 1) % rings) * segments + s);
            const uint16_t d = uint16_t(((r + 1) % rings) * segments + (s + 1) % segments);
            *f++ = Face{a, b, d};
            *f++ = Face{a, d, c};
        }
}

void BM_PrepareObject64kFaces(benchmark::State& state)
{
    BuildTorus(200, 160);
    for (auto _ : state) {
        PrepareObject();
        benchmark::DoNotOptimize(Object.VertexNormals[0]);
    }
    state.counters["faces"] = Object.FaceCount;
    FreeObjectArrays();
}
BENCHMARK(BM_PrepareObject64kFaces)->Unit(benchmark::kMillisecond);

// Subdivision of a 16000-face torus, the largest object "do triang." takes (the edge lookup is
// a hash, so this is linear in the faces).
void BM_Subdivide16kFaces(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        BuildTorus(100, 80);
        state.ResumeTiming();
        SubdivideTriangles();
        benchmark::DoNotOptimize(Object.Vertices[Object.VertexCount - 1]);
    }
    state.counters["faces"] = Object.FaceCount;
    FreeObjectArrays();
}
BENCHMARK(BM_Subdivide16kFaces)->Unit(benchmark::kMillisecond);

} // namespace
