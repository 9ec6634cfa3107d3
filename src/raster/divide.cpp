/*
 * Fills the reciprocal table by constant initialization, so even dynamic initializers can divide
 * through it.
 */
#include "raster/divide.h"

static constexpr std::array<double, ReciprocalLimit + 1> MakeReciprocals()
{
    std::array<double, ReciprocalLimit + 1> table{};
    // Starts at 1, since dividing by zero is no constant expression; entry 0 stays 0.0.
    for (int32_t d = 1; d <= ReciprocalLimit; ++d)
        table[d] = ComputeReciprocal(d);
    return table;
}

const std::array<double, ReciprocalLimit + 1> Reciprocals = MakeReciprocals();
