// The texture (32-bit colour) and the bump map (8-bit heights) that the textured drawing
// models sample, their makers, the texture scroll of the right-button drag and the expansion
// of a RAW file. Every operation here runs between frames, never while a frame is drawn.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "shading/map_size.h"

// A RAW texture: 512 x 512 pixels of blue, green, red bytes, rows top first, no header.
constexpr size_t RawTextureBytes = size_t(MapTexels) * 3; // 786432, the least size accepted

// "tex. mapp." options: the projection that GenerateTexCoords applies.
enum TexMappingOption : uint8_t { ProjectXY, ProjectXZ, ProjectYZ, ProjectSpherical };
// "bumps" options: where BuildBumpMap takes its heights from.
enum BumpSource : uint8_t { BumpRandom, BumpFromTexture };

struct TextureState {
    alignas(16) uint32_t Texture[MapTexels]; // byte 0 blue, 1 green, 2 red, 3 alpha
    alignas(16) uint8_t BumpMap[MapTexels];  // heights 0..255
    // Moves on at every change of Texture: each function below that writes it adds one, and so
    // must any other writer. What is formed from the texture for the frames (the bump-and-texture
    // model's pairs of slopes and texels) is formed again when it moved.
    uint32_t TextureRevision = 0;
    // The "tex. mapp." option as GenerateTexCoords reads it. The shell keeps it equal to the
    // panel button's option, which the object code below the shell cannot see.
    uint8_t TexMapping = ProjectXY;
    // The RAW file last chosen in the open dialog, which the next dialog shows again.
    std::string RawFileName;
};

extern TextureState Textures;

// Texture and BumpMap all zero, the projection "p.xy", no RAW file name: as at start-up.
void ResetTextures();

// Sixteen white (0xffffffff) and sixteen red (0x00ff0000) columns in turn, white first.
void MakeStripeTexture();
// Grey (x XOR y) & 255 in blue, green and red, alpha 0.
void MakeXorTexture();
// Every pixel 0xffffffff.
void MakeWhiteTexture();

// Shifts the texture by dx columns and dy rows (the picture moves left and up for positive
// values), rows first; the uncovered border keeps its old pixels. A shift of 512 or more in
// one direction leaves the texture unchanged in that direction.
void ScrollTexture(int16_t dx, int16_t dy);

// Expands a RAW file's first RawTextureBytes bytes into the texture (alpha 0). A shorter file
// is refused: false, and the texture is unchanged.
bool ExpandRawTexture(const uint8_t* bytes, size_t size);

// Heights from Random16 (BumpRandom) or from the texture's mean of blue, green and red
// (BumpFromTexture), then smoothed four times in place.
void BuildBumpMap(uint8_t source);
