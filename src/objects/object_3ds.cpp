#include "objects/object_3ds.h"

#include <cstring>

namespace {

// Chunk ids as read.
constexpr uint16_t MainChunkId = 0x4D4D;
constexpr uint16_t EditorChunkId = 0x3D3D;
constexpr uint16_t NamedObjectId = 0x4000;
constexpr uint16_t TriangleMeshId = 0x4100;
constexpr uint16_t VertexListId = 0x4110;
constexpr uint16_t FaceListId = 0x4120;

constexpr uint32_t ChunkHeaderSize = 6;  // id (2) + length (4)
constexpr uint32_t ListHeaderSize = 8;   // chunk header + 16-bit entry count
constexpr uint32_t VertexBytes = 12;     // x, y, z float32
constexpr uint32_t FaceBytes = 8;        // a, b, c, flags as uint16
constexpr uint32_t MaxTotal = 65535;     // counts are 16-bit

uint16_t ReadU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

struct Chunk {
    uint16_t id;
    uint32_t start, end; // end = start + length, never beyond the enclosing chunk
};

enum class Search { Found, End, Malformed };

// The header at `pos` of a chunk that must fit in [pos, parentEnd).
bool ReadChunk(const uint8_t* data, uint32_t pos, uint32_t parentEnd, Chunk& chunk)
{
    if (parentEnd - pos < ChunkHeaderSize)
        return false;
    const uint32_t length = ReadU32(data + pos + 2);
    if (length < ChunkHeaderSize || length > parentEnd - pos)
        return false;
    chunk = Chunk{ReadU16(data + pos), pos, pos + length};
    return true;
}

// Steps over chunks from `pos` until one has `id`; every step advances by at least 6 bytes.
Search FindChunk(const uint8_t* data, uint32_t pos, uint32_t end, uint16_t id, Chunk& found)
{
    while (pos < end) {
        if (!ReadChunk(data, pos, end, found))
            return Search::Malformed;
        if (found.id == id)
            return Search::Found;
        pos = found.end;
    }
    return Search::End;
}

// Where the walk puts what it reads: nothing during counting; arrays of the counted size,
// and the counted vertex total for the index check, during loading.
struct Sink {
    Vec3* vertices = nullptr;
    Face* faces = nullptr;
    uint32_t vertexCapacity = 0, faceCapacity = 0;
};

// A vertex or face list: its entry count, checked against the room in its chunk.
bool ReadList(const uint8_t* data, const Chunk& list, uint32_t entryBytes, uint32_t& count)
{
    if (list.end - list.start < ListHeaderSize)
        return false;
    count = ReadU16(data + list.start + ChunkHeaderSize);
    return ListHeaderSize + uint64_t(count) * entryBytes <= list.end - list.start;
}

// ---------------------------------------------------------------------------------------------
// Walk3ds: the walk of both passes. Main chunk -> 3D editor chunk -> each named object ->
// its first triangle mesh -> the first vertex list, then the first face list after that
// chunk. The vertex list is stepped over as a whole chunk like every other, so a count
// smaller than its chunk leaves no vertex bytes to be read as chunk headers. A mesh without
// a vertex list adds no vertices but still reads its face list, from the mesh's start and at
// the current vertex offset; a named object without a mesh and a mesh without a face list add
// what they hold. The walk then goes on at the next named object. Chunks after the 3D editor
// chunk are not visited.
// ---------------------------------------------------------------------------------------------
bool Walk3ds(const uint8_t* data, uint32_t size, const Sink& sink, uint32_t& vertexTotal, uint32_t& faceTotal)
{
    vertexTotal = faceTotal = 0;
    if (data == nullptr || size < ChunkHeaderSize || ReadU16(data) != MainChunkId || ReadU32(data + 2) != size)
        return false;
    const uint32_t mainChunkEnd = size;

    Chunk editor;
    if (FindChunk(data, ChunkHeaderSize, mainChunkEnd, EditorChunkId, editor) != Search::Found)
        return false;

    uint32_t pos = editor.start + ChunkHeaderSize;
    for (;;) {
        Chunk named;
        const Search s = FindChunk(data, pos, editor.end, NamedObjectId, named);
        if (s == Search::Malformed)
            return false;
        if (s == Search::End)
            break;
        pos = named.end;

        const uint32_t nameStart = named.start + ChunkHeaderSize;
        const void* nul = std::memchr(data + nameStart, 0, named.end - nameStart);
        if (nul == nullptr)
            return false;
        const uint32_t afterName = uint32_t(static_cast<const uint8_t*>(nul) - data) + 1;

        Chunk mesh, vertexList, faceList;
        Search m = FindChunk(data, afterName, named.end, TriangleMeshId, mesh);
        if (m == Search::Malformed)
            return false;
        if (m == Search::End)
            continue;

        const uint32_t offset = vertexTotal;
        uint32_t faceSearchStart = mesh.start + ChunkHeaderSize;
        Search v = FindChunk(data, faceSearchStart, mesh.end, VertexListId, vertexList);
        if (v == Search::Malformed)
            return false;
        if (v == Search::Found) {
            uint32_t n;
            if (!ReadList(data, vertexList, VertexBytes, n))
                return false;
            vertexTotal += n;
            if (vertexTotal > MaxTotal)
                return false;
            if (sink.vertices != nullptr) {
                if (vertexTotal > sink.vertexCapacity)
                    return false;
                std::memcpy(sink.vertices + offset, data + vertexList.start + ListHeaderSize, size_t(n) * VertexBytes);
            }
            faceSearchStart = vertexList.end;
        }

        Search f = FindChunk(data, faceSearchStart, mesh.end, FaceListId, faceList);
        if (f == Search::Malformed)
            return false;
        if (f == Search::End)
            continue;
        uint32_t count;
        if (!ReadList(data, faceList, FaceBytes, count))
            return false;
        const uint32_t first = faceTotal;
        faceTotal += count;
        if (faceTotal > MaxTotal)
            return false;
        if (sink.faces != nullptr) {
            if (faceTotal > sink.faceCapacity)
                return false;
            const uint8_t* p = data + faceList.start + ListHeaderSize;
            for (uint32_t i = 0; i < count; ++i, p += FaceBytes) {
                const uint32_t a = ReadU16(p) + offset, b = ReadU16(p + 2) + offset, c = ReadU16(p + 4) + offset;
                if (a >= sink.vertexCapacity || b >= sink.vertexCapacity || c >= sink.vertexCapacity)
                    return false;
                sink.faces[first + i] = Face{uint16_t(a), uint16_t(b), uint16_t(c)};
            }
        }
    }
    return vertexTotal != 0 && faceTotal != 0;
}

} // namespace

bool Count3dsObject(const uint8_t* data, uint32_t size, ObjectState& object)
{
    uint32_t v, f;
    const bool ok = Walk3ds(data, size, Sink{}, v, f);
    object.VertexCount = ok ? uint16_t(v) : 0;
    object.FaceCount = ok ? uint16_t(f) : 0;
    return ok;
}

bool Load3dsObject(const uint8_t* data, uint32_t size, ObjectState& object)
{
    const Sink sink{object.Vertices, object.Faces, object.VertexCount, object.FaceCount};
    if (sink.vertices == nullptr || sink.faces == nullptr)
        return false;
    uint32_t v, f;
    if (!Walk3ds(data, size, sink, v, f) || v != sink.vertexCapacity || f != sink.faceCapacity)
        return false;
    object.VertexCount = uint16_t(v);
    object.FaceCount = uint16_t(f);
    return true;
}
