// Texture coordinates: where a vertex lies on the 512 x 512 texture and bump map.
#pragma once
#include <cstdint>

#include "math/vec_math.h"

// u = texture column (low half), v = texture row (high half).
struct TexCoord {
    uint16_t u, v;
};
static_assert(sizeof(TexCoord) == 4, "TexCoord is two 16-bit words");

// The coordinate of one object-space vertex under a "tex. mapp." projection (TexMappingOption),
// each component rounded to nearest, ties to even, as a signed 16-bit value.
TexCoord ProjectTexCoord(const Vec3& vertex, uint8_t projection);
