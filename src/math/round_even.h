// Rounding an extended-precision value to the nearest integer, ties to even, as an x87 integer
// store on a freshly reset unit does, without the out-of-line lrintl or control-word switches.
#pragma once
#include <cstdint>

// For |v| < 2^31: adding 1.5 * 2^63 leaves a unit last place, so the sum is rounded in the
// current (nearest-even) mode; the integral result passes through double exactly.
inline int32_t RoundToEven(long double v)
{
    constexpr long double shifter = 0x1.8p63L;
    return static_cast<int32_t>(static_cast<double>((v + shifter) - shifter));
}
