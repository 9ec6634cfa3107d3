#include "shading/tex_coords.h"

#include <cmath>

#include "math/round_even.h"
#include "shading/texture.h"

namespace {

using ext = long double;

// The x87 pi (64-bit significand); 2 pi is formed as pi + pi.
constexpr ext Pi = 3.14159265358979323846264338327950288L;

// Rounded to nearest-even into signed 16 bits; a value outside that range (or NaN) becomes
// -32768, as an x87 16-bit integer store of it gives.
uint16_t CoordOf(ext value)
{
    if (!(value > -32768.5L && value < 32767.5L))
        return 0x8000;
    return uint16_t(int16_t(RoundToEven(value)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ProjectTexCoord, in extended precision:
//   "p.xy"  u = 256 + 256 x, v = 256 + 256 y
//   "p.xz"  u = 256 + 256 y, v = 256 + 256 z   (u from y: the "p.yz" plane with u and v swapped)
//   "p.yz"  u = 256 + 256 z, v = 256 + 256 y
//   "sph."  u = 256 + 256 atan2(x, z) / (2 pi), v = 256 + 256 atan2(y, |p|) / pi
// atan2(0, 0) is 0, so the origin maps to (256, 256). Since |p| >= |y|, the spherical v only
// spans 192..320, and u spans 128..384.
// ---------------------------------------------------------------------------------------------
TexCoord ProjectTexCoord(const Vec3& p, uint8_t projection)
{
    const ext x = p.x, y = p.y, z = p.z;
    ext u, v;
    switch (projection) {
    case ProjectXY:
        u = 256 + 256 * x;
        v = 256 + 256 * y;
        break;
    case ProjectXZ:
        u = 256 + 256 * y;
        v = 256 + 256 * z;
        break;
    case ProjectYZ:
        u = 256 + 256 * z;
        v = 256 + 256 * y;
        break;
    default: {
        const ext length = std::sqrt(x * x + y * y + z * z);
        u = 256 + 256 * std::atan2(x, z) / (Pi + Pi);
        v = 256 + 256 * std::atan2(y, length) / Pi;
        break;
    }
    }
    return TexCoord{CoordOf(u), CoordOf(v)};
}
