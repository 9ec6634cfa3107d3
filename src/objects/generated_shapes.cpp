// The building blocks of the generated objects: the axis rotation, the surface of revolution,
// the tube, the segment pose and the face strips.
#include <cmath>

#include "objects/generated_objects.h"
#include "objects/profile.h"

namespace {

using ext = long double;

// 2 pi / 24 rounded to float32: 24 rings, or 24 points round a tube ring.
constexpr float RingStep = float(3.14159265358979323846264338327950288 / 12);
constexpr int Rings = 24;

Vec3 PathEnd(int k)
{
    return Vec3{float(Profile.PathEnds[k].x), float(Profile.PathEnds[k].y), 0.0f};
}

// The sample after j; past the last sample of curve 1 it is the origin.
Vec3 NextSample(int j)
{
    return j + 1 < CurvePointCount ? Profile.CurvePoints[j + 1] : Vec3{0.0f, 0.0f, 0.0f};
}

} // namespace

void BuildAxisRotation(const Vec3& axis, long double theta, Matrix3& out)
{
    float sine, cosine;
    SinCos(theta, sine, cosine);
    const ext u = sine, w = cosine, ax = axis.x, ay = axis.y, az = axis.z;
    float* m = out.m;
    m[0] = float(ax * ax + (1 - ax * ax) * u);
    m[1] = float(ax * ay * (1 - u) + az * w);
    m[2] = float(ax * az * (1 - u) - ay * w);
    m[3] = float(ax * ay * (1 - u) - az * w);
    m[4] = float(ay * ay + (1 - ay * ay) * u);
    m[5] = float(ay * az * (1 - u) + ax * w);
    m[6] = float(ax * az * (1 - u) + ay * w);
    m[7] = float(ay * az * (1 - u) - ax * w);
    m[8] = float(az * az + (1 - az * az) * u);
}

// ---------------------------------------------------------------------------------------------
// BuildRevolution: ring k is the curve turned about the axis E1 - E0 (through the editor's
// top left corner) by 90 degrees - k (2 pi / 24); points run ring by ring, along the curve
// within a ring.
// ---------------------------------------------------------------------------------------------
void BuildRevolution(int curve, Vec3* points)
{
    Vec3 axis;
    SubtractVec3(PathEnd(1), PathEnd(0), axis);
    NormalizeVec3(axis);
    const Vec3* samples = Profile.CurvePoints + SamplesPerCurve * curve;
    for (int k = 0; k < Rings; ++k) {
        Matrix3 m;
        BuildAxisRotation(axis, ext(k) * RingStep, m);
        TransformVec3Array(samples, points + SamplesPerCurve * k, SamplesPerCurve, m);
    }
}

// ---------------------------------------------------------------------------------------------
// BuildTube: round each sample j a ring of radius L = |E1 - E0| about the midpoint of the
// chord to the next sample, at right angles to it: the vector R (half the chord in the plane,
// L out of it) turned about the chord direction, then moved to C[j]. A zero chord leaves the
// direction (0, 0, 0), and the ring becomes (C[j].x, C[j].y, L sin theta).
// ---------------------------------------------------------------------------------------------
void BuildTube(int curve, Vec3* points)
{
    Vec3 path;
    SubtractVec3(PathEnd(1), PathEnd(0), path);
    const ext px = path.x, py = path.y, pz = path.z;
    const float radius = float(std::sqrt(px * px + (py * py + pz * pz)));
    for (int i = 0; i < SamplesPerCurve; ++i) {
        const int j = SamplesPerCurve * curve + i;
        const Vec3 c = Profile.CurvePoints[j], next = NextSample(j);
        Vec3 chord;
        SubtractVec3(next, c, chord);
        NormalizeVec3(chord);
        const Vec3 r{float((ext(c.x) + next.x) / 2 - c.x), float((ext(c.y) + next.y) / 2 - c.y), radius};
        for (int q = 0; q < Rings; ++q) {
            Matrix3 m;
            BuildAxisRotation(chord, ext(q + 1) * RingStep, m);
            Vec3& p = points[Rings * i + q];
            TransformVec3Array(&r, &p, 1, m);
            p.x = p.x + c.x;
            p.y = p.y + c.y;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// PoseSegment: p := ((p - m) R) + m, m the centre of the points' bounding box and R the
// rotation by the third angle about x, the second about y and the first about z. All zero
// angles give the identity (the points may still move by the rounding of p - m + m).
// ---------------------------------------------------------------------------------------------
void PoseSegment(Vec3* points, const int32_t (&params)[3])
{
    float s[3], c[3];
    for (int k = 0; k < 3; ++k)
        SinCos(ext(AngleStep) * params[k], s[k], c[k]);
    Vec3 lo = points[0], hi = points[0];
    for (uint32_t i = 1; i < SegmentPoints; ++i) {
        const Vec3& p = points[i];
        lo = Vec3{p.x < lo.x ? p.x : lo.x, p.y < lo.y ? p.y : lo.y, p.z < lo.z ? p.z : lo.z};
        hi = Vec3{p.x > hi.x ? p.x : hi.x, p.y > hi.y ? p.y : hi.y, p.z > hi.z ? p.z : hi.z};
    }
    const Vec3 m{lo.x + (hi.x - lo.x) / 2, lo.y + (hi.y - lo.y) / 2, lo.z + (hi.z - lo.z) / 2};
    Matrix3 r;
    BuildRotationMatrix(s[2], c[2], s[1], c[1], s[0], c[0], r);
    for (uint32_t i = 0; i < SegmentPoints; ++i)
        SubtractVec3(points[i], m, points[i]);
    TransformVec3Array(points, points, SegmentPoints, r);
    for (uint32_t i = 0; i < SegmentPoints; ++i) {
        Vec3& p = points[i];
        p = Vec3{p.x + m.x, p.y + m.y, p.z + m.z};
    }
}

// Two triangles per quad of neighbouring rings and samples, and a closing strip from ring 23
// back to ring 0: 23 x 23 x 2 + 23 x 2 = 1104 faces.
uint32_t RevolutionFaces(uint32_t base, Face* faces)
{
    uint32_t n = 0;
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) { faces[n++] = Face{uint16_t(a), uint16_t(b), uint16_t(c)}; };
    for (uint32_t k = 0; k < 23; ++k)
        for (uint32_t i = 0; i < 23; ++i) {
            const uint32_t v = base + 24 * k + i;
            face(v, v + 24, v + 1);
            face(v + 1, v + 24, v + 25);
        }
    for (uint32_t i = 0; i < 23; ++i) {
        const uint32_t r = base + i, q = base + 552 + i;
        face(r, r + 1, q);
        face(q, r + 1, q + 1);
    }
    return n;
}

// Quads between the rings of neighbouring samples and a seam from ring position 23 back to 0.
// Segment 0 joins samples 0..22 (1056 faces), segment 1 samples 0..21 (1008 faces).
uint32_t TubeFaces(int segment, Face* faces)
{
    const uint32_t base = SegmentPoints * uint32_t(segment), samples = 22 - uint32_t(segment);
    uint32_t n = 0;
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) { faces[n++] = Face{uint16_t(a), uint16_t(b), uint16_t(c)}; };
    for (uint32_t i = 0; i < samples; ++i)
        for (uint32_t q = 0; q < 23; ++q) {
            const uint32_t v = base + 24 * i + q;
            face(v, v + 24, v + 1);
            face(v + 24, v + 25, v + 1);
        }
    for (uint32_t i = 0; i < samples; ++i) {
        const uint32_t v = base + 24 * i;
        face(v, v + 23, v + 24);
        face(v + 24, v + 23, v + 47);
    }
    return n;
}
