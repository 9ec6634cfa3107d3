/*
 * Turns the bytes of an object file into the current object. ReadObjectData does the fallible work
 * on a caller's staging object, and AdoptStagedObject then swaps the result into the global
 * Object. LoadObjectFromFileData reads the bytes kept in ObjectFile, while ReplaceObjectFile reads
 * new bytes and keeps them only once they are accepted.
 */
#include "objects/object_file.h"

#include <utility>

#include "objects/object_3ds.h"
#include "objects/object_asc.h"
#include "objects/object_prepare.h"
#include "objects/object_read.h"
#include "objects/object_storage.h"

ObjectFileState ObjectFile;

uint8_t ObjectFileKindOf(const uint8_t* data, uint32_t size)
{
    // The size test comes first so that shorter data is not indexed; a file of 0 or 1 bytes counts
    // as ASC.
    return size >= 2 && data[0] == 0x4D && data[1] == 0x4D ? ObjectFileKind3ds : ObjectFileKindAsc;
}

void SetObjectFileData(std::vector<uint8_t> bytes)
{
    ObjectFile.ObjectFileData = std::move(bytes);
    ObjectFile.ObjectFileSize = uint32_t(ObjectFile.ObjectFileData.size());
    ObjectFile.ObjectFileKind = ObjectFileKindOf(ObjectFile.ObjectFileData.data(), ObjectFile.ObjectFileSize);
}

bool ReadObjectData(const uint8_t* data, uint32_t size, uint8_t kind, ObjectState& staged)
{
    const bool is3ds = kind == ObjectFileKind3ds;
    // Counting comes first because the allocation takes its sizes from the counts it leaves in
    // `staged`.
    bool ok = size != 0 && (is3ds ? Count3dsObject(data, size, staged) : CountAscObject(data, size, staged));
    ok = ok && AllocateObjectArraysOf(staged, true);
    ok = ok && (is3ds ? Load3dsObject(data, size, staged) : LoadAscObject(data, size, staged));
    ok = ok && CanNormalizeVertices(staged.Vertices, staged.VertexCount);
    if (!ok)
        FreeObjectArraysOf(staged, true);
    return ok;
}

namespace {
// The staged object replaces the current one, whose arrays are released, and is prepared.
void AdoptStagedObject(ObjectState& staged)
{
    // The assignment below copies the whole struct, so the current setting is carried over first.
    staged.KeepMeshArrays = Object.KeepMeshArrays;
    // Must precede the assignment, which overwrites the pointers to the old arrays.
    FreeObjectArraysOf(Object, true);
    Object = staged;
    PrepareObject();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// LoadObjectFromFileData: all or nothing. The file is read into a staging object; only when
// it is accepted are the current arrays released and replaced, and the object prepared.
// ---------------------------------------------------------------------------------------------
bool LoadObjectFromFileData()
{
    const std::vector<uint8_t>& bytes = ObjectFile.ObjectFileData;
    ObjectState staged;
    if (!ReadObjectData(bytes.data(), ObjectFile.ObjectFileSize, ObjectFile.ObjectFileKind, staged))
        return false;
    AdoptStagedObject(staged);
    return true;
}

bool ReplaceObjectFile(std::vector<uint8_t>& bytes)
{
    const uint32_t size = uint32_t(bytes.size());
    ObjectState staged;
    // The kind comes from the new bytes, as ObjectFile still describes the previous file here.
    if (!ReadObjectData(bytes.data(), size, ObjectFileKindOf(bytes.data(), size), staged))
        return false;
    SetObjectFileData(std::move(bytes));
    AdoptStagedObject(staged);
    return true;
}
