// Every map of the program (LightMap, EnvironmentMap, Texture, BumpMap) is MapSize x MapSize,
// row-major: cell (column x, row y) at index y * MapSize + x.
#pragma once

constexpr int MapSize = 512;
constexpr int MapTexels = MapSize * MapSize;
