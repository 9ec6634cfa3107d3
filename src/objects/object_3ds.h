// 3DS reader: two passes over a file held in memory. Several mesh objects are joined into one
// object, the faces of each mesh offset by the vertices of the meshes before it.
//
// Trust boundary: the bytes are an untrusted file. Every chunk that a search meets must have
// a length of at least 6 and lie inside the chunk that encloses it, and every search stays
// inside that chunk (named objects inside the 3D editor chunk, the mesh inside its named
// object, the vertex and face lists inside their mesh). No read leaves the data.
#pragma once
#include <cstdint>

#include "objects/object_arrays.h"

// Sets object.VertexCount and object.FaceCount to the totals of all meshes. Fails (counts 0)
// when the main chunk id is not 0x4D4D or its length is not `size`, a chunk is malformed, a
// vertex or face list holds more entries than its chunk, an object name has no NUL, or a
// total is 0 or above 65535.
bool Count3dsObject(const uint8_t* data, uint32_t size, ObjectState& object);

// Fills object.Vertices and object.Faces, whose arrays must be sized for the counts that
// Count3dsObject left in `object`, and sets the counts again. Fails, having written nothing
// beyond those counts, on any refusal of the counting pass or when a face index plus its
// mesh's vertex offset is not below the vertex total.
bool Load3dsObject(const uint8_t* data, uint32_t size, ObjectState& object);
