// What both fuzz targets check for any input: the file is either refused, leaving the
// previous object exactly as it was, or loaded into a prepared object with indices in range
// and nothing but finite numbers, which the 3DS writer writes and the reader reads back.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "objects/object_arrays.h"
#include "objects/object_file.h"
#include "objects/object_read.h"
#include "objects/object_storage.h"
#include "objects/object_writers.h"

namespace fuzz {

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

inline bool Finite(const Vec3* v, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].z))
            return false;
    return true;
}

// A small object that stands in for "the previous object" of every run.
inline void LoadBaseline()
{
    static const char text[] = "Vertices: 4 Faces: 4 Vert Vert X:0 Y:0 Z:0 Vert X:1 Y:0 Z:0 Vert X:0 Y:1 Z:0 "
                               "Vert X:0 Y:0 Z:1 Face Face 0: A:0 B:2 C:1 Face 1: A:0 B:1 C:3 Face 2: A:0 B:3 C:2 "
                               "Face 3: A:1 B:2 C:3";
    SetObjectFileData(std::vector<uint8_t>(text, text + sizeof text - 1));
    Require(LoadObjectFromFileData());
}

inline void CheckOneInput(const uint8_t* data, size_t size, uint8_t kind)
{
    static const bool loaded = (LoadBaseline(), true);
    (void)loaded;
    const ObjectState before = Object;
    const std::vector<Vec3> vertices(Object.Vertices, Object.Vertices + Object.VertexCount);

    SetObjectFileData(std::vector<uint8_t>(data, data + size));
    ObjectFile.ObjectFileKind = kind;
    if (!LoadObjectFromFileData()) {
        Require(Object.VertexCount == before.VertexCount && Object.FaceCount == before.FaceCount);
        Require(Object.Vertices == before.Vertices && Object.Faces == before.Faces &&
                Object.VertexNormals == before.VertexNormals);
        Require(std::memcmp(Object.Vertices, vertices.data(), vertices.size() * sizeof(Vec3)) == 0);
        return;
    }
    Require(Object.VertexCount > 0 && Object.FaceCount > 0);
    for (uint32_t i = 0; i < Object.FaceCount; ++i) {
        const Face& f = Object.Faces[i];
        Require(f.a < Object.VertexCount && f.b < Object.VertexCount && f.c < Object.VertexCount);
    }
    Require(Finite(Object.Vertices, Object.VertexCount));
    Require(Finite(Object.FaceNormals, Object.FaceCount));
    Require(Finite(Object.VertexNormals, Object.VertexCount));

    const std::vector<uint8_t> written = Build3dsObjectFile();
    ObjectState back;
    Require(ReadObjectData(written.data(), uint32_t(written.size()), ObjectFileKind3ds, back));
    Require(back.VertexCount == Object.VertexCount && back.FaceCount == Object.FaceCount);
    Require(std::memcmp(back.Faces, Object.Faces, size_t(back.FaceCount) * sizeof(Face)) == 0);
    FreeObjectArraysOf(back, true);
    LoadBaseline();
}

} // namespace fuzz
