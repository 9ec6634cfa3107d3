// The three lights and the two 512 x 512 shading maps indexed by a view-space normal.
#pragma once
#include <cstdint>
#include <emmintrin.h>

#include "math/vec_math.h"
#include "shading/map_size.h"

#pragma pack(push, 1)
struct Light {
    Vec3 Direction;        // towards the light, view space
    uint16_t Diffuse[3];   // blue, green, red
    uint16_t Reserved0;
    uint16_t Ambient[3];
    uint16_t Reserved1;
    uint16_t Specular[3];
    uint16_t Reserved2;    // RandomizeLights fills it like a fourth Specular value
    uint16_t Highlight;    // 255 selects the exponent 64, anything else 8
};
#pragma pack(pop)
static_assert(sizeof(Light) == 38, "a Light record is 38 bytes");

struct LightingState {
    Light Lights[3];
    alignas(16) uint32_t LightMap[MapTexels];        // alpha 0
    alignas(16) uint32_t EnvironmentMap[MapTexels];  // alpha 0xff
};

extern LightingState Lighting;

// Restores the three lights of start-up (unnormalised, as stored).
void ResetLights();
void NormalizeLights();
// Reseeds Random16 from the counter reading and draws new directions and weights.
void RandomizeLights(uint64_t counter);
// Light model for a factor d in 0..1: blue in byte 0, green byte 1, red bytes 2-3.
uint32_t ShadeLights(const Light& light, long double d);
void BuildLightMap();
void BuildEnvironmentMap();

// One map coordinate of a normal component c: round(255 c + 255), ties to even. The
// renderer's reference forms 255 * c + 255 in extended precision on a reset x87 unit; for
// a float c the product and the sum are exact in double as well (for |c| < 2^-21 the sum
// rounds to 255 either way), so double arithmetic and cvtsd2si under the default
// nearest-even mode give the same integer. Float rounding can push a unit component just
// past +-1, and a normal of an unused vertex may be NaN or infinite: clamp into 0..510
// and send NaN to the middle, so that no normal indexes outside the map.
inline uint32_t MapCoordOfComponent(float c)
{
    double t = 255.0 * double(c) + 255.0;
    if (!(t >= 0.0))
        t = t != t ? 255.0 : 0.0;
    if (t > 510.0)
        t = 510.0;
    return static_cast<uint32_t>(_mm_cvtsd_si32(_mm_set_sd(t)));
}

// The map coordinate of a rotated normal: column round(255 n.x + 255) in the low half,
// row round(255 n.y + 255) in the high half, each in 0..510.
inline uint32_t MapCoordOfNormal(const Vec3& n)
{
    return MapCoordOfComponent(n.x) | MapCoordOfComponent(n.y) << 16;
}
inline uint32_t MapIndexOfCoord(uint32_t coord) { return (coord >> 16) * MapSize + (coord & 0xffff); }
