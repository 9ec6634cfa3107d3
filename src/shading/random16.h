// The one pseudo-random generator of the program: a 16-bit seed, advanced once per draw.
#pragma once
#include <cstdint>

struct RandomState {
    uint16_t Seed = 0;
};

extern RandomState Random;

// Seeds from a processor counter reading (its low 16 bits).
void SeedRandom16(uint64_t counter);
// A value in low .. high - 1 (low when high == low), sign-extended from 16 bits.
int32_t Random16(uint16_t low, uint16_t high);
