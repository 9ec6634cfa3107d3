#include "shading/random16.h"

RandomState Random;

void SeedRandom16(uint64_t counter)
{
    Random.Seed = static_cast<uint16_t>(counter);
}

// ---------------------------------------------------------------------------------------
// Random16: advance the seed (add 0x9248, rotate right by 3, both in 16 bits), then scale
// it into the range: the top 16 bits of (high - low) * seed lie in 0 .. high - low - 1, so
// high itself is never returned and an empty range returns low.
// ---------------------------------------------------------------------------------------
int32_t Random16(uint16_t low, uint16_t high)
{
    const uint16_t added = static_cast<uint16_t>(Random.Seed + 0x9248u);
    Random.Seed = static_cast<uint16_t>((added >> 3) | (added << 13));
    const uint32_t range = static_cast<uint16_t>(high - low);
    const uint32_t product = range * Random.Seed;
    return static_cast<int16_t>(static_cast<uint16_t>((product >> 16) + low));
}
