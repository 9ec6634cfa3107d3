// The current object: two counts and seven arrays, reallocated when the counts change, and
// the frame renderer's per-vertex corner values beside them.
#pragma once
#include <cstdint>

#include "math/vec_math.h"
#include "shading/tex_coords.h"

struct Face {
    uint16_t a, b, c;
};
static_assert(sizeof(Face) == 6, "Face is three 16-bit indices");

// What every face that shares a vertex takes from it in a frame, formed once per vertex: the
// rounded screen point (x high, y low) and depth, and the light-map texel or environment
// coordinate of its rotated normal when the drawing model uses one.
struct ScreenCorner {
    uint32_t point;
    int32_t z;
    uint32_t value;
};

struct ObjectState {
    uint16_t VertexCount = 0;
    uint16_t FaceCount = 0;
    Vec3* Vertices = nullptr;        // VertexCount + 20 spare bytes
    Face* Faces = nullptr;           // FaceCount
    Vec3* FaceNormals = nullptr;     // FaceCount
    Vec3* VertexNormals = nullptr;   // VertexCount
    Vec3* RotatedNormals = nullptr;  // VertexCount, written every frame
    Vec3* ScreenVertices = nullptr;  // VertexCount + 20 spare bytes, written every frame
    TexCoord* TexCoords = nullptr;   // VertexCount + 20 spare bytes
    ScreenCorner* ScreenCorners = nullptr; // VertexCount, written every frame
    uint8_t KeepMeshArrays = 0;      // 1: Allocate/Free leave Vertices and Faces alone
    // The counts that every array holds: set by each allocation, so that a source whose
    // counts fit (a built-in mesh, a regenerated object) can write without reallocating.
    uint32_t VertexCapacity = 0;
    uint32_t FaceCapacity = 0;
};

extern ObjectState Object;

// Sizes the arrays for the current counts (all of them, or all but Vertices and Faces while
// KeepMeshArrays is 1). Returns false if memory ran out; the arrays are then as before.
bool AllocateObjectArrays();
void FreeObjectArrays();
// Makes every array hold at least this many vertices and faces. Arrays that already do are
// kept with their contents; otherwise all of them are replaced by zero-filled ones of exactly
// these sizes. The counts are the caller's to set. Returns false (nothing changed) if memory
// ran out.
bool ReserveObjectArrays(uint32_t vertexCount, uint32_t faceCount);

// Centre and scale into the unit cube, face normals, vertex normals, texture coordinates.
void PrepareObject();
void NormalizeVertices(Vec3* vertices, uint32_t count);
void ComputeFaceNormals();
void ComputeVertexNormals();
// TexCoords of the current object's vertices under the "tex. mapp." projection in force.
void GenerateTexCoords();
