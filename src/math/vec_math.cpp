/*
 * Does the vector and matrix arithmetic in two precisions: cross and dot products, normalizing and
 * matrix building go through `ext`, while subtraction, scaling and the array transform stay in
 * float32. SinCos gives sine and cosine pairs in the form BuildRotationMatrix takes, and the
 * resulting matrix can pass through ScaleMatrix3 to TransformVec3Array. The functions share no
 * state.
 */
#include "math/vec_math.h"

#include <cmath>
#include <emmintrin.h>

using ext = long double;

void SubtractVec3(const Vec3& a, const Vec3& b, Vec3& r)
{
    // All three differences are taken before the first store, which is what lets r alias a or b.
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    r.x = x;
    r.y = y;
    r.z = z;
}

void CrossVec3(const Vec3& a, const Vec3& b, Vec3& r)
{
    r.x = static_cast<float>(ext(a.y) * b.z - ext(a.z) * b.y);
    r.y = static_cast<float>(ext(a.z) * b.x - ext(a.x) * b.z);
    r.z = static_cast<float>(ext(a.x) * b.y - ext(a.y) * b.x);
}

void NormalizeVec3(Vec3& v)
{
    const ext x = v.x, y = v.y, z = v.z;
    // Extended range keeps the squares finite: a component of 1e30 squares to 1e60, far beyond
    // float32.
    const ext len = sqrtl(x * x + (y * y + z * z));
    // The x87 compare reports an unordered (NaN) length as equal to zero, so a NaN length
    // is stored like a zero one.
    if (len == 0 || std::isnan(len)) {
        // A zero vector comes out as (0, 0, 0); dividing would give 0 / 0, a NaN.
        v.x = v.y = v.z = static_cast<float>(len);
        return;
    }
    v.x = static_cast<float>(x / len);
    v.y = static_cast<float>(y / len);
    v.z = static_cast<float>(z / len);
}

long double DotVec3(const Vec3& a, const Vec3& b)
{
    return ext(a.x) * b.x + (ext(a.y) * b.y + ext(a.z) * b.z);
}

void BuildRotationMatrix(float s1, float c1, float s2, float c2, float s3, float c3, Matrix3& out)
{
    // Example: with the first two angles zero, s3 = 1 and c3 = 0, row 0 becomes (0, 1, 0), so (1,
    // 0, 0) turns into (0, 1, 0).
    const ext S1 = s1, C1 = c1, S2 = s2, C2 = c2, S3 = s3, C3 = c3;
    out.m[0] = static_cast<float>(C2 * C3);
    out.m[1] = static_cast<float>(C2 * S3);
    out.m[2] = static_cast<float>(-S2);
    out.m[3] = static_cast<float>(S1 * S2 * C3 - C1 * S3);
    out.m[4] = static_cast<float>(S1 * S2 * S3 + C1 * C3);
    out.m[5] = static_cast<float>(C2 * S1);
    out.m[6] = static_cast<float>(C1 * S2 * C3 + S1 * S3);
    out.m[7] = static_cast<float>(C1 * S2 * S3 - S1 * C3);
    out.m[8] = static_cast<float>(C1 * C2);
}

static inline __m128 LoadVec3(const Vec3& v)
{
    // Two 8-byte halves instead of one 16-byte load: the array may end right after v.
    const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.x));
    return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}

void TransformVec3Array(const Vec3* src, Vec3* dst, uint32_t n, const Matrix3& m)
{
    const __m128 row0 = _mm_setr_ps(m.m[0], m.m[1], m.m[2], 0.0f);
    const __m128 row1 = _mm_setr_ps(m.m[3], m.m[4], m.m[5], 0.0f);
    const __m128 row2 = _mm_setr_ps(m.m[6], m.m[7], m.m[8], 0.0f);
    for (uint32_t i = 0; i < n; ++i) {
        // The whole element is loaded before dst[i] is written, so transforming in place works.
        const __m128 v = LoadVec3(src[i]);
        const __m128 x = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 y = _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1));
        const __m128 z = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
        // (x term + y term) + z term, each product rounded to float32.
        const __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, row0), _mm_mul_ps(y, row1)), _mm_mul_ps(z, row2));
        _mm_storel_pi(reinterpret_cast<__m64*>(&dst[i].x), r);
        _mm_store_ss(&dst[i].z, _mm_movehl_ps(r, r));
    }
}

void ScaleMatrix3(Matrix3& m, float factor)
{
    for (float& e : m.m)
        e = e * factor;
}

void SinCos(long double t, float& s, float& c)
{
    long double sl, cl;
    // fsincos leaves the cosine on top of the x87 stack and the sine below it, hence "=t" and
    // "=u"; it accepts only angles within ±2^63.
    __asm__("fsincos" : "=t"(cl), "=u"(sl) : "0"(t));
    s = static_cast<float>(sl);
    c = static_cast<float>(cl);
}
