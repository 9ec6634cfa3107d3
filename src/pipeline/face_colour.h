// The face colour of the two flat models: the LightMap texel at the mean of the three rotated
// corner normals, column round(255 m.x + 255) and row round(255 m.y + 255), byte 3 set to 0xff.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "math/round_even.h"
#include "math/vec_math.h"
#include "shading/lights.h"

// Map column or row of an extended-precision mean component, kept inside 0..510.
inline uint32_t MapAxisOfMean(long double m)
{
    const long double t = 255.0L * m + 255.0L;
    if (!(t >= 0.0L))
        return t < 0.0L ? 0u : 255u; // NaN: the middle of the map
    if (t > 510.0L)
        return 510u;
    return uint32_t(RoundToEven(t));
}

// The texel index as the rule forms it: the means and both axes in extended precision.
inline uint32_t FaceLightIndexExtended(const Vec3& n0, const Vec3& n1, const Vec3& n2)
{
    const long double mx = (static_cast<long double>(n0.x) + n1.x + n2.x) / 3.0L;
    const long double my = (static_cast<long double>(n0.y) + n1.y + n2.y) / 3.0L;
    return MapAxisOfMean(my) * MapSize + MapAxisOfMean(mx);
}

// One axis in double: 255 (s / 3) + 255 is 85 s + 255, which double forms from the sum s of
// three floats to within 1e-13 (exactly, unless their exponents lie far apart), while the
// extended form lies within 1e-16 of it. So both round to the same integer unless the value
// lies within 1e-6 of a half-integer; there, and outside 1 .. 509 or for NaN, false.
inline bool MapAxisOfSum(double s, uint32_t& axis)
{
    const double t = 85.0 * s + 255.0;
    if (!(t >= 1.0 && t <= 509.0))
        return false;
    const int32_t nearest = _mm_cvtsd_si32(_mm_set_sd(t));
    const double offset = t - double(nearest);
    if (offset > 0.5 - 1e-6 || offset < -(0.5 - 1e-6))
        return false;
    axis = uint32_t(nearest);
    return true;
}

// The same index, in double where that gives it (the extended form is a chain of x87 steps and
// a division a face, most of a 64000-face flat frame's set-up), else in extended precision.
inline uint32_t FaceLightIndex(const Vec3& n0, const Vec3& n1, const Vec3& n2)
{
    uint32_t u, v;
    if (MapAxisOfSum(double(n0.x) + n1.x + n2.x, u) && MapAxisOfSum(double(n0.y) + n1.y + n2.y, v))
        return v * MapSize + u;
    return FaceLightIndexExtended(n0, n1, n2);
}

inline uint32_t FaceColour(const Vec3& n0, const Vec3& n1, const Vec3& n2)
{
    return Lighting.LightMap[FaceLightIndex(n0, n1, n2)] | 0xff000000u;
}
