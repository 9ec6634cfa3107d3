// RepeatedSum against the loop it stands for, bit for bit, after every count of steps.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "math/repeated_sum.h"

namespace {

// Every count 0..steps of (f, d) against the sums taken one by one.
void ExpectEverySum(float f, float d, int32_t steps)
{
    float serial = f;
    for (int32_t k = 0; k <= steps; ++k) {
        const float fast = RepeatedSum(f, d, k);
        ASSERT_EQ(std::bit_cast<uint32_t>(fast), std::bit_cast<uint32_t>(serial))
            << "f " << f << " (" << std::hexfloat << f << ") d " << d << " k " << k << std::defaultfloat
            << ": " << fast << " instead of " << serial;
        serial += d;
    }
}

float Units(float f, float n) { return n * (std::nextafter(f, INFINITY) - f); } // n units of f's binade

} // namespace

// Binade ends crossed upward and downward, sums through zero, ties from odd and even
// significands, sums too small to move f, steps larger than f, zeros, subnormals, infinities
// and NaN.
TEST(RepeatedSum, EdgeCases)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float odd = std::nextafter(1024.0f, INFINITY), even = std::nextafter(odd, INFINITY);
    const struct {
        float f, d;
        int32_t steps;
    } cases[] = {
        {1000.0f, 0.37f, 3000},          {1100.0f, -0.37f, 3000},        {2047.5f, 0.001f, 2000},
        {1024.0f, -0.0001f, 2000},       {1024.0f, -Units(1024.0f, 0.25f), 50}, {1024.0f, -Units(1024.0f, 0.5f), 50},
        {odd, Units(odd, 1.5f), 500},    {even, Units(odd, 1.5f), 500},  {odd, Units(odd, -2.5f), 500},
        {even, Units(odd, 0.5f), 500},   {odd, Units(odd, 0.5f), 500},   {odd, Units(odd, -0.5f), 500},
        {1500.0f, Units(1500.0f, 0.49f), 500}, {1500.0f, Units(1500.0f, -0.49f), 500},
        {3.0f, -0.01f, 1000},            {-3.0f, 0.01f, 1000},           {0.5f, -1.0f, 100},
        {1.0f, 3000.0f, 200},            {1.0e-3f, 1.0e30f, 20},         {-0.0f, 0.0f, 3},
        {0.0f, -0.0f, 3},                {-0.0f, -0.0f, 3},              {5.0f, 0.0f, 3},
        {0.0f, 1.0e-45f, 300},           {1.0e-39f, -1.0e-41f, 300},     {1.0e-38f, 1.0e-40f, 300},
        {inf, 1.0f, 3},                  {inf, -inf, 3},                 {1.0f, inf, 3},
        {nan, 1.0f, 3},                  {1.0f, nan, 3},                 {3.0e38f, 1.0e37f, 100},
        {-3.0e38f, -1.0e37f, 100},
        // Whole units with a fraction, landing on a binade's ends.
        {1024.0f + Units(1024.0f, 10.0f), -Units(1024.0f, 1.3f), 30},
        {2048.0f - Units(1024.0f, 10.0f), Units(1024.0f, 1.3f), 30},
        {-1024.0f - Units(1024.0f, 10.0f), Units(1024.0f, 1.7f), 30},
    };
    for (const auto& c : cases)
        ExpectEverySum(c.f, c.d, c.steps);
}

// Depth-like edges of random starts and slopes of every relative size, and random bit patterns.
TEST(RepeatedSum, RandomEdges)
{
    std::mt19937 rnd(5);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rnd); };
    for (int n = 0; n < 400; ++n) {
        const float f = uniform(-2000.0f, 2000.0f);
        const float d = uniform(-1.0f, 1.0f) * std::ldexp(1.0f, int(rnd() % 40) - 30);
        ExpectEverySum(f, d, 800);
    }
    for (int n = 0; n < 200; ++n)
        ExpectEverySum(std::bit_cast<float>(uint32_t(rnd())), std::bit_cast<float>(uint32_t(rnd())), 100);
}
