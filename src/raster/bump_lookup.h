// The bumped environment lookup: an environment coordinate pushed aside by the slope of the
// bump map around the bump coordinate.
#pragma once
#include <cstdint>

#include "raster/raster_target.h"

// ---------------------------------------------------------------------------------------------
// From the 24.8 accumulators U, V (bump cell) and MU, MV (environment coordinate): the cell
// b = floor(U / 256) + 512 floor(V / 256) and its four neighbours, each index modulo the map
// size (so column 0's left neighbour is the previous row's last cell and row 0's upper
// neighbour is row 511); the cell itself is not read. The offsets du = left - right and
// dv = up - down move the environment texel to column floor(MV / 256) + du and row
// floor(MU / 256) + dv: the pair is used transposed, the row from mu. MU and MV are read as
// unsigned, so a negative one (rounding near an end of 0) always lands outside the map.
// Returns false for a position outside 0 .. 511 (the pixel is black), else the texel index.
// ---------------------------------------------------------------------------------------------
inline bool BumpedEnvironmentIndex(int32_t u, int32_t v, int32_t mu, int32_t mv, const uint8_t* bumpMap,
                                   uint32_t& index)
{
    const uint32_t cell = uint32_t(u >> 8) + (uint32_t(v >> 8) << 9);
    const int32_t du = int32_t(bumpMap[(cell - 1) & MapIndexBits]) - bumpMap[(cell + 1) & MapIndexBits];
    const int32_t dv = int32_t(bumpMap[(cell - MapSide) & MapIndexBits]) - bumpMap[(cell + MapSide) & MapIndexBits];
    const uint32_t column = (uint32_t(mv) >> 8) + uint32_t(du), row = (uint32_t(mu) >> 8) + uint32_t(dv);
    if (column >= uint32_t(MapSide) || row >= uint32_t(MapSide))
        return false;
    index = row * MapSide + column;
    return true;
}
