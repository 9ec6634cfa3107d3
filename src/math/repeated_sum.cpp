#include "math/repeated_sum.h"

#include <bit>

/*
 * While |f| stays inside one binade [2^e, 2^(e+1)), every float there is a multiple of its unit
 * u = 2^(e-23), so f + d rounds to f + r with r the multiple of u nearest to d: the same r at
 * every step, and n steps add n * r exactly. The exception is a tie (d an odd number of half
 * units) from an f with an odd significand, which rounds the other way once and leaves the
 * significand even from then on. So the walk adds r in one go for as many steps as keep the
 * sums a unit away from the binade's ends, and takes the steps near an end (where the unit
 * changes), from a zero or subnormal f, and ties from odd significands one by one. Every
 * quantity below is an integer count of units, exact in double.
 */
float RepeatedSum(float f, float d, int32_t k)
{
    constexpr int64_t Low = int64_t(1) << 23, High = int64_t(1) << 24; // the binade in units
    constexpr double Shifter = 0x1.8p52;                                // rounds to an integer, ties to even
    // 2^n as a double, for -1022 <= n <= 1023.
    auto power = [](int n) { return std::bit_cast<double>(uint64_t(1023 + n) << 52); };
    while (k > 0) {
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        const int exponent = int((bits >> 23) & 0xff);
        if (exponent == 0xff || ((std::bit_cast<uint32_t>(d) >> 23) & 0xff) == 0xff)
            return f + d; // infinite or NaN from the first step on
        if (d == 0.0f)
            return f + d; // only -0 + 0 changes anything, once
        const double units = double(f < 0.0f ? -d : d) * power(150 - exponent); // d in units of f
        if (exponent == 0 || units >= double(High) || units <= -double(High)) {
            f += d;
            --k;
            continue;
        }
        const int64_t g = int64_t(bits & 0x7fffff) | Low; // |f| in units
        const double nearest = (units + Shifter) - Shifter;
        const double off = units - nearest;
        if ((off == 0.5 || off == -0.5) && (g & 1)) {
            f += d;
            --k;
            continue;
        }
        const int64_t r = int64_t(nearest);
        int64_t steps;
        if (r > 0)
            steps = (High - 2 - g) / r; // g + steps * r <= High - 2
        else if (r < 0)
            steps = (g - Low - 1) / -r; // g + steps * r >= Low + 1
        else
            steps = (units >= 0.0 || g > Low) ? k : 0; // stays at f
        if (steps <= 0) {
            f += d;
            --k;
            continue;
        }
        if (steps > k)
            steps = k;
        const double magnitude = double(g + steps * r) * power(exponent - 150);
        f = float(f < 0.0f ? -magnitude : magnitude);
        k -= int32_t(steps);
    }
    return f;
}
