// Vec3 / Matrix3 and the handful of operations that the renderer, the object preparation,
// the lights and the generators share.
//
// Scalar operations compute in x87 extended precision (long double on x86-64, which runs
// with 64-bit significands and round-to-nearest under the Linux ABI) and round every stored
// component to float32 once. The array transform works in float32, four lanes at a time.
#pragma once
#include <bit>
#include <cstdint>

struct Vec3 {
    float x, y, z;
};
static_assert(sizeof(Vec3) == 12, "Vec3 arrays have a 12-byte stride");

// Nine floats, row by row; vectors are row vectors: v * M = x*row0 + y*row1 + z*row2.
struct Matrix3 {
    float m[9];
};

// r = a - b. r may alias a or b.
void SubtractVec3(const Vec3& a, const Vec3& b, Vec3& r);
// r = a x b. r must differ from a and b: components are written as they are computed.
void CrossVec3(const Vec3& a, const Vec3& b, Vec3& r);
// v / |v|; a zero (or NaN) length is stored into all three components instead.
void NormalizeVec3(Vec3& v);
// a.x*b.x + (a.y*b.y + a.z*b.z), not rounded to float32.
long double DotVec3(const Vec3& a, const Vec3& b);
// (s1, c1) about x, (s2, c2) about y, (s3, c3) about z; v * M rotates about x, then y, then z.
void BuildRotationMatrix(float s1, float c1, float s2, float c2, float s3, float c3, Matrix3& out);
// dst[i] = src[i] * m for i < n; src may equal dst. Reads and writes exactly 12 bytes per
// element, so neither array needs room behind its last element.
void TransformVec3Array(const Vec3* src, Vec3* dst, uint32_t n, const Matrix3& m);
// Every element times factor, rounded to float32.
void ScaleMatrix3(Matrix3& m, float factor);

// The float32 nearest to 2 pi / 256 (bits 0x3cc90fda): the unit of every rotation angle.
inline constexpr float AngleStep = std::bit_cast<float>(0x3cc90fdau);

// Sine and cosine of an extended-precision angle, computed together on the x87 unit and each
// rounded to float32.
void SinCos(long double t, float& s, float& c);
