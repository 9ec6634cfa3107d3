// k float32 additions of one value in a few steps: what `for k times: f += d` leaves, bit for
// bit, for walks that skip rows of a float quantity.
#pragma once
#include <cstdint>

float RepeatedSum(float f, float d, int32_t k);
