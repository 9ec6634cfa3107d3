// The two meshes stored in the program: the heart and the tetrahedron.
#pragma once
#include <cstdint>

constexpr uint16_t HeartVertexCount = 76;
constexpr uint16_t HeartFaceCount = 109;
constexpr uint16_t TetrahedronVertexCount = 4;
constexpr uint16_t TetrahedronFaceCount = 4;

// Each makes its mesh the current object (Vertices, Faces and both counts), unprepared. The
// arrays are first made large enough for it; if memory runs out it returns false and the
// current object is as it was.
bool LoadHeart();
bool LoadTetrahedron();
