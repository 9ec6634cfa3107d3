#include "shading/texture.h"

#include <cstring>

TextureState Textures;

void ResetTextures()
{
    std::memset(Textures.Texture, 0, sizeof Textures.Texture);
    ++Textures.TextureRevision;
    std::memset(Textures.BumpMap, 0, sizeof Textures.BumpMap);
    Textures.TexMapping = ProjectXY;
    Textures.RawFileName.clear();
}

void MakeStripeTexture()
{
    uint32_t row[MapSize];
    for (int x = 0; x < MapSize; ++x)
        row[x] = x % 32 < 16 ? 0xffffffffu : 0x00ff0000u;
    for (int y = 0; y < MapSize; ++y)
        std::memcpy(Textures.Texture + y * MapSize, row, sizeof row);
    ++Textures.TextureRevision;
}

void MakeXorTexture()
{
    for (int y = 0; y < MapSize; ++y)
        for (int x = 0; x < MapSize; ++x)
            Textures.Texture[y * MapSize + x] = uint32_t((x ^ y) & 255) * 0x010101u;
    ++Textures.TextureRevision;
}

void MakeWhiteTexture()
{
    std::memset(Textures.Texture, 0xff, sizeof Textures.Texture);
    ++Textures.TextureRevision;
}

// ---------------------------------------------------------------------------------------------
// ScrollTexture: each direction is one overlapping move of the image as it stood before that
// direction (memmove copies in the safe order). For a positive shift s, element i receives old
// element i + s for i = 0 .. 511 - s; for a negative one, element i receives old i - |s| for
// i = |s| .. 511. The elements that receive nothing keep their old values, so the border
// repeats. |s| >= 512 would make both ranges empty: nothing moves.
// ---------------------------------------------------------------------------------------------
void ScrollTexture(int16_t dx, int16_t dy)
{
    uint32_t* const texture = Textures.Texture;
    ++Textures.TextureRevision;
    const int32_t rows = dy, columns = dx; // widened: -(-32768) must not overflow
    if (rows != 0 && rows > -MapSize && rows < MapSize) {
        const int32_t shift = rows > 0 ? rows : -rows;
        const size_t bytes = size_t(MapSize - shift) * MapSize * sizeof *texture;
        if (rows > 0)
            std::memmove(texture, texture + shift * MapSize, bytes);
        else
            std::memmove(texture + shift * MapSize, texture, bytes);
    }
    if (columns != 0 && columns > -MapSize && columns < MapSize) {
        const int32_t shift = columns > 0 ? columns : -columns;
        const size_t bytes = size_t(MapSize - shift) * sizeof *texture;
        for (int y = 0; y < MapSize; ++y) {
            uint32_t* const row = texture + y * MapSize;
            if (columns > 0)
                std::memmove(row, row + shift, bytes);
            else
                std::memmove(row + shift, row, bytes);
        }
    }
}

bool ExpandRawTexture(const uint8_t* bytes, size_t size)
{
    if (size < RawTextureBytes)
        return false;
    for (int i = 0; i < MapTexels; ++i) {
        const uint8_t* p = bytes + 3 * size_t(i);
        Textures.Texture[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    ++Textures.TextureRevision;
    return true;
}
