#include "shading/random16.h"
#include "shading/texture.h"

namespace {

constexpr uint32_t CellMask = MapTexels - 1; // indices wrap over the whole map
constexpr int SmoothingPasses = 4;

// ---------------------------------------------------------------------------------------------
// One smoothing pass, in place and in index order: cell i becomes the mean (shifted right by 2)
// of cells i - 1, i + 1, i - 512 and i + 512 taken modulo the map size, not of itself. The
// neighbourhood follows the linear index, so column 0's left neighbour is the last cell of the
// row above. In place, the left and upper neighbours already hold this pass's values, except at
// the wrap: cell 0 and row 0 read the old last cell and row, while the last cell and row 511
// read the new cell 0 and row 0. The three loops only split off the rows whose neighbours wrap.
// ---------------------------------------------------------------------------------------------
void SmoothBumpMap(uint8_t* cell)
{
    auto smooth = [cell](uint32_t i) {
        cell[i] = uint8_t((cell[(i - 1) & CellMask] + cell[(i + 1) & CellMask] + cell[(i - MapSize) & CellMask] +
                           cell[(i + MapSize) & CellMask]) >> 2);
    };
    const uint32_t lastRow = MapTexels - MapSize;
    uint32_t i = 0;
    for (; i < uint32_t(MapSize); ++i)
        smooth(i);
    for (; i < lastRow; ++i)
        cell[i] = uint8_t((cell[i - 1] + cell[i + 1] + cell[i - MapSize] + cell[i + MapSize]) >> 2);
    for (; i < uint32_t(MapTexels); ++i)
        smooth(i);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// BuildBumpMap: "rand" draws one Random16(0, 255) per cell in index order (so 0..254, and the
// generator's sequence goes on from wherever it stands); "tex " takes the truncating mean of
// blue, green and red of the texture pixel, alpha ignored. Then four smoothing passes.
// ---------------------------------------------------------------------------------------------
void BuildBumpMap(uint8_t source)
{
    uint8_t* const cell = Textures.BumpMap;
    if (source == BumpFromTexture) {
        for (int i = 0; i < MapTexels; ++i) {
            const uint32_t p = Textures.Texture[i];
            cell[i] = uint8_t(((p & 0xff) + ((p >> 8) & 0xff) + ((p >> 16) & 0xff)) / 3);
        }
    } else {
        for (int i = 0; i < MapTexels; ++i)
            cell[i] = uint8_t(Random16(0, 255));
    }
    for (int pass = 0; pass < SmoothingPasses; ++pass)
        SmoothBumpMap(cell);
}
