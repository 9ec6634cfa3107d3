#include "objects/object_arrays.h"

#include <cstdlib>

#include "objects/object_storage.h"

ObjectState Object;

namespace {

// Room behind Vertices, ScreenVertices and TexCoords for 16-byte vector loads and stores
// that reach past the last element.
constexpr size_t SpareBytes = 20;

// A zero-filled block of `bytes` bytes (at least one, so an empty array is still a valid
// pointer for the callers' memcpy and loops).
template <typename T>
bool AllocateZeroed(T*& array, size_t bytes)
{
    array = static_cast<T*>(std::calloc(1, bytes ? bytes : 1));
    return array != nullptr;
}

template <typename T>
void Release(T*& array)
{
    std::free(array);
    array = nullptr;
}

} // namespace

bool AllocateObjectArraysOf(ObjectState& object, bool withMesh)
{
    FreeObjectArraysOf(object, withMesh);
    const size_t v = object.VertexCount, f = object.FaceCount;
    bool ok = true;
    if (withMesh) {
        ok &= AllocateZeroed(object.Vertices, 12 * v + SpareBytes);
        ok &= AllocateZeroed(object.Faces, 6 * f);
    }
    ok &= AllocateZeroed(object.FaceNormals, 12 * f);
    ok &= AllocateZeroed(object.VertexNormals, 12 * v);
    ok &= AllocateZeroed(object.RotatedNormals, 12 * v);
    ok &= AllocateZeroed(object.ScreenVertices, 12 * v + SpareBytes);
    ok &= AllocateZeroed(object.TexCoords, 4 * v + SpareBytes);
    return ok;
}

void FreeObjectArraysOf(ObjectState& object, bool withMesh)
{
    if (withMesh) {
        Release(object.Vertices);
        Release(object.Faces);
    }
    Release(object.FaceNormals);
    Release(object.VertexNormals);
    Release(object.RotatedNormals);
    Release(object.ScreenVertices);
    Release(object.TexCoords);
}

bool AllocateObjectArrays()
{
    return AllocateObjectArraysOf(Object, Object.KeepMeshArrays == 0);
}

void FreeObjectArrays()
{
    FreeObjectArraysOf(Object, Object.KeepMeshArrays == 0);
}
