// Checks that go with the object preparation.
#pragma once
#include <cstdint>

#include "math/vec_math.h"

// True when every coordinate is finite and NormalizeVertices would scale the vertices by a
// finite, non-zero factor into finite coordinates; false for an empty array, for vertices
// that all coincide (nothing to scale by) and for extents whose reciprocal estimate
// underflows or whose centre overflows. Mirrors the arithmetic of NormalizeVertices.
bool CanNormalizeVertices(const Vec3* vertices, uint32_t count);
