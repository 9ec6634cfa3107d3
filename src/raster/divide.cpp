#include "raster/divide.h"

static constexpr std::array<uint64_t, ReciprocalLimit + 1> MakeReciprocals()
{
    std::array<uint64_t, ReciprocalLimit + 1> table{};
    for (uint64_t d = 1; d <= uint64_t(ReciprocalLimit); ++d)
        table[d] = ((uint64_t(1) << 44) + d - 1) / d;
    return table;
}

const std::array<uint64_t, ReciprocalLimit + 1> Reciprocals = MakeReciprocals();
