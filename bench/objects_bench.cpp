// Object preparation of a 64000-face torus and of a 64000-face sphere (target: well under 30 ms
// on one core; the sphere's poles give two vertices 256 faces each) and the subdivision of a
// 16000-face torus.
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

// A sphere of `slices` x `stacks` as the peer harness builds it: a pole vertex, stacks - 1
// rings, a pole vertex; fans at the poles and two triangles per quad between the rings.
void BuildSphere(uint32_t slices, uint32_t stacks)
{
    FreeObjectArrays();
    Object.VertexCount = uint16_t(slices * (stacks - 1) + 2);
    Object.FaceCount = uint16_t(2 * slices * (stacks - 1));
    AllocateObjectArrays();
    Vec3* v = Object.Vertices;
    *v++ = Vec3{0, 1, 0};
    for (uint32_t i = 1; i < stacks; ++i)
        for (uint32_t j = 0; j < slices; ++j) {
            const double phi = M_PI * i / stacks, theta = 2 * M_PI * j / slices;
            *v++ = Vec3{float(std::sin(phi) * std::cos(theta)), float(std::cos(phi)),
                        float(std::sin(phi) * std::sin(theta))};
        }
    *v = Vec3{0, -1, 0};
    const uint16_t south = uint16_t(Object.VertexCount - 1);
    auto ring = [&](uint32_t i, uint32_t j) { return uint16_t(1 + (i - 1) * slices + j % slices); };
    Face* f = Object.Faces;
    for (uint32_t j = 0; j < slices; ++j)
        *f++ = Face{0, ring(1, j + 1), ring(1, j)};
    for (uint32_t i = 1; i + 1 < stacks; ++i)
        for (uint32_t j = 0; j < slices; ++j) {
            *f++ = Face{ring(i, j), ring(i, j + 1), ring(i + 1, j + 1)};
            *f++ = Face{ring(i, j), ring(i + 1, j + 1), ring(i + 1, j)};
        }
    for (uint32_t j = 0; j < slices; ++j)
        *f++ = Face{south, ring(stacks - 1, j), ring(stacks - 1, j + 1)};
}

template <void (*Build)(uint32_t, uint32_t), uint32_t A, uint32_t B>
void BM_PrepareObject64kFaces(benchmark::State& state)
{
    Build(A, B);
    for (auto _ : state) {
        PrepareObject();
        benchmark::DoNotOptimize(Object.VertexNormals[0]);
    }
    state.counters["faces"] = Object.FaceCount;
    FreeObjectArrays();
}
BENCHMARK_TEMPLATE(BM_PrepareObject64kFaces, BuildTorus, 200, 160)->Name("BM_PrepareObject64kFaces/torus")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PrepareObject64kFaces, BuildSphere, 256, 126)->Name("BM_PrepareObject64kFaces/sphere")->Unit(benchmark::kMillisecond);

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
