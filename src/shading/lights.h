// The three lights and the two 512 x 512 shading maps indexed by a view-space normal.
#pragma once
#include <cstdint>

#include "pipeline/vec_math.h"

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

constexpr int MapSize = 512;            // both maps are MapSize x MapSize, row-major
constexpr int MapTexels = MapSize * MapSize;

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

// The map coordinate of a rotated normal: column round(255 n.x + 255) in the low half,
// row round(255 n.y + 255) in the high half. A component that is not finite, or lies
// outside -1..1, is kept inside the map, so the index never leaves it.
uint32_t MapCoordOfNormal(const Vec3& n);
inline uint32_t MapIndexOfCoord(uint32_t coord) { return (coord >> 16) * MapSize + (coord & 0xffff); }
