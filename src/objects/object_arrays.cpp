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

// Every array pointer of `from` that is set replaces the one of `to`.
void TakeArrays(ObjectState& to, ObjectState& from, bool withMesh)
{
    if (withMesh) {
        to.Vertices = from.Vertices;
        to.Faces = from.Faces;
    }
    to.FaceNormals = from.FaceNormals;
    to.VertexNormals = from.VertexNormals;
    to.RotatedNormals = from.RotatedNormals;
    to.ScreenVertices = from.ScreenVertices;
    to.TexCoords = from.TexCoords;
    to.ScreenCorners = from.ScreenCorners;
}

} // namespace

// The new arrays are obtained before the old ones are released, so a failure leaves the
// object whole.
bool AllocateObjectArraysOf(ObjectState& object, bool withMesh)
{
    const size_t v = object.VertexCount, f = object.FaceCount;
    ObjectState fresh;
    bool ok = true;
    if (withMesh) {
        ok = ok && AllocateZeroed(fresh.Vertices, 12 * v + SpareBytes);
        ok = ok && AllocateZeroed(fresh.Faces, 6 * f);
    }
    ok = ok && AllocateZeroed(fresh.FaceNormals, 12 * f);
    ok = ok && AllocateZeroed(fresh.VertexNormals, 12 * v);
    ok = ok && AllocateZeroed(fresh.RotatedNormals, 12 * v);
    ok = ok && AllocateZeroed(fresh.ScreenVertices, 12 * v + SpareBytes);
    ok = ok && AllocateZeroed(fresh.TexCoords, 4 * v + SpareBytes);
    ok = ok && AllocateZeroed(fresh.ScreenCorners, sizeof(ScreenCorner) * v);
    if (!ok) {
        FreeObjectArraysOf(fresh, true);
        return false;
    }
    FreeObjectArraysOf(object, withMesh);
    TakeArrays(object, fresh, withMesh);
    object.VertexCapacity = uint32_t(v);
    object.FaceCapacity = uint32_t(f);
    return true;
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
    Release(object.ScreenCorners);
    object.VertexCapacity = 0;
    object.FaceCapacity = 0;
}

bool AllocateObjectArrays()
{
    return AllocateObjectArraysOf(Object, Object.KeepMeshArrays == 0);
}

void FreeObjectArrays()
{
    FreeObjectArraysOf(Object, Object.KeepMeshArrays == 0);
}

bool ReserveObjectArrays(uint32_t vertexCount, uint32_t faceCount)
{
    if (Object.Vertices && Object.VertexCapacity >= vertexCount && Object.FaceCapacity >= faceCount)
        return true;
    ObjectState sized;
    sized.VertexCount = uint16_t(vertexCount);
    sized.FaceCount = uint16_t(faceCount);
    if (!AllocateObjectArraysOf(sized, true))
        return false;
    FreeObjectArraysOf(Object, true);
    TakeArrays(Object, sized, true);
    Object.VertexCapacity = sized.VertexCapacity;
    Object.FaceCapacity = sized.FaceCapacity;
    return true;
}
