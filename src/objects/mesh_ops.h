// Operations on whatever object is current: displacement by a texture and subdivision.
#pragma once
#include <cstdint>

constexpr uint16_t SubdivisionLimit = 16000; // per count: four times 16000 faces still fit 16 bits
constexpr int32_t DisplacementDivisor = 5800;

// Moves every vertex along its normal by (blue + green + red) / 5800 of the texel of the
// 512 x 512 texture under its texture coordinates; pure white and black texels leave it. The
// texel index is (v * 512 + u) modulo 512 * 512, so coordinates that reach 512 (the planar
// projections give them on the object's extreme edge) stay inside the texture. Needs
// VertexNormals and TexCoords of the last preparation.
void DisplaceVertices(const uint32_t* texture);

// Splits every face into four at its edge midpoints, one midpoint per edge, and replaces
// Vertices, Faces and both counts; the derived arrays still have their old sizes. Returns
// false, changing nothing, when a count is above 16000 or memory ran out.
bool SubdivideTriangles();
