#include <cmath>
#include <vector>
#include <xmmintrin.h>

#include "objects/object_arrays.h"
#include "objects/object_prepare.h"
#include "shading/texture.h"

namespace {

using ext = long double;

constexpr float Vec3::* Axes[3] = {&Vec3::x, &Vec3::y, &Vec3::z};

// The processor's single-precision reciprocal estimate (relative error at most 1.5 * 2^-12).
// Zero and denormal inputs give infinity; inputs of 2^126 and above give 0.
float ReciprocalEstimate(float e)
{
    return _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(e)));
}

// Smallest and largest coordinate on one axis and the axis centre (the sum rounded to float32,
// then halved): the one pass that both the normalisation and its load-time check make.
struct AxisRange {
    float lo, hi, centre;
};

AxisRange RangeOf(const Vec3* vertices, uint32_t count, float Vec3::* axis)
{
    float lo = vertices[0].*axis, hi = lo;
    for (uint32_t i = 1; i < count; ++i) {
        const float c = vertices[i].*axis;
        lo = c < lo ? c : lo;
        hi = c > hi ? c : hi;
    }
    return AxisRange{lo, hi, (hi + lo) / 2.0f};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// NormalizeVertices: centres the array on the origin axis by axis and scales it by the
// reciprocal estimate of the largest positive centred coordinate E, so that the largest axis
// spans about -1..1. All in float32. When all vertices coincide (E = 0) the estimate is
// infinite and the vertices are left centred rather than filled with NaN.
// ---------------------------------------------------------------------------------------------
void NormalizeVertices(Vec3* vertices, uint32_t count)
{
    if (count == 0)
        return;
    float e = 0.0f;
    for (float Vec3::* axis : Axes) {
        const AxisRange r = RangeOf(vertices, count, axis);
        const float centre = r.centre;
        for (uint32_t i = 0; i < count; ++i) {
            const float c = vertices[i].*axis - centre;
            vertices[i].*axis = c;
            e = c > e ? c : e;
        }
    }
    const float s = ReciprocalEstimate(e);
    if (std::isinf(s))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        vertices[i].x = vertices[i].x * s;
        vertices[i].y = vertices[i].y * s;
        vertices[i].z = vertices[i].z * s;
    }
}

// ---------------------------------------------------------------------------------------------
// CanNormalizeVertices: float rounding is monotonic, so the extremes of the centred and of
// the scaled coordinates are the centred and scaled extremes; checking those covers every
// vertex without touching the array.
// ---------------------------------------------------------------------------------------------
bool CanNormalizeVertices(const Vec3* vertices, uint32_t count)
{
    if (count == 0)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
            return false;
    float lows[3], highs[3], e = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const AxisRange r = RangeOf(vertices, count, Axes[k]);
        lows[k] = r.lo - r.centre;
        highs[k] = r.hi - r.centre;
        if (!std::isfinite(lows[k]) || !std::isfinite(highs[k]))
            return false;
        e = highs[k] > e ? highs[k] : e;
    }
    const float s = ReciprocalEstimate(e);
    if (!std::isfinite(s) || s == 0.0f)
        return false;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(lows[k] * s) || !std::isfinite(highs[k] * s))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// ComputeFaceNormals: n = (b - a) x (c - b), normalised; a face whose cross product is exactly
// zero gets (0, 0, 0).
// ---------------------------------------------------------------------------------------------
void ComputeFaceNormals()
{
    const Vec3* v = Object.Vertices;
    for (uint32_t f = 0; f < Object.FaceCount; ++f) {
        const Face& face = Object.Faces[f];
        Vec3 e1, e2, n;
        SubtractVec3(v[face.b], v[face.a], e1);
        SubtractVec3(v[face.c], v[face.b], e2);
        CrossVec3(e1, e2, n);
        NormalizeVec3(n);
        Object.FaceNormals[f] = n;
    }
}

// ---------------------------------------------------------------------------------------------
// ComputeVertexNormals: each vertex gets the mean of the normals of the faces that name it,
// normalised. One pass over the faces in ascending order adds every face normal to each of
// its distinct corners, so every vertex sees its faces in ascending index order and its
// float32 partial sums round exactly as in a per-vertex scan of all faces, in linear time.
// A face that names a vertex twice counts once; a degenerate face adds (0, 0, 0) but is
// counted; a vertex that no face uses gets (0, 0, 0).
// ---------------------------------------------------------------------------------------------
void ComputeVertexNormals()
{
    const uint32_t vertexCount = Object.VertexCount;
    Vec3* sums = Object.VertexNormals;
    std::vector<uint16_t> counts(vertexCount, 0);
    for (uint32_t i = 0; i < vertexCount; ++i)
        sums[i] = Vec3{0.0f, 0.0f, 0.0f};

    auto add = [&](uint16_t vertex, const Vec3& n) {
        Vec3& s = sums[vertex];
        s.x = s.x + n.x;
        s.y = s.y + n.y;
        s.z = s.z + n.z;
        ++counts[vertex];
    };
    for (uint32_t f = 0; f < Object.FaceCount; ++f) {
        const Face& face = Object.Faces[f];
        const Vec3& n = Object.FaceNormals[f];
        add(face.a, n);
        if (face.b != face.a)
            add(face.b, n);
        if (face.c != face.a && face.c != face.b)
            add(face.c, n);
    }

    for (uint32_t i = 0; i < vertexCount; ++i) {
        Vec3& s = sums[i];
        if (counts[i] == 0) {
            s = Vec3{0.0f, 0.0f, 0.0f};
            continue;
        }
        const ext count = counts[i];
        s.x = static_cast<float>(ext(s.x) / count);
        s.y = static_cast<float>(ext(s.y) / count);
        s.z = static_cast<float>(ext(s.z) / count);
        NormalizeVec3(s);
    }
}

// The vertices as they stand (normalised, not rotated), with the projection that the shell
// keeps equal to the "tex. mapp." option.
void GenerateTexCoords()
{
    for (uint32_t i = 0; i < Object.VertexCount; ++i)
        Object.TexCoords[i] = ProjectTexCoord(Object.Vertices[i], Textures.TexMapping);
}

// PrepareObject: unit-cube normalisation, face normals, vertex normals, texture coordinates.
void PrepareObject()
{
    NormalizeVertices(Object.Vertices, Object.VertexCount);
    ComputeFaceNormals();
    ComputeVertexNormals();
    GenerateTexCoords();
}
