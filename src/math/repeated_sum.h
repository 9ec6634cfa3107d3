// k float32 additions of one value in a few steps: what `for k times: f += d` leaves, bit for
// bit, for walks that skip rows of a float quantity. Out of line: a walk rarely skips, and
// inlined, the skip costs the walk registers.
#pragma once
#include <cstdint>

float RepeatedSum(float f, float d, int32_t k);
