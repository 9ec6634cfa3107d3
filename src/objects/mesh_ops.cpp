#include "objects/mesh_ops.h"

#include <cstdlib>
#include <cstring>

#include "objects/object_arrays.h"
#include "shading/map_size.h"

// ---------------------------------------------------------------------------------------------
// DisplaceVertices: d = b / 5800 in float32, then each coordinate += d * normal. Black gives
// d = 0 and so no move; white is skipped outright, whatever its alpha byte.
// ---------------------------------------------------------------------------------------------
void DisplaceVertices(const uint32_t* texture)
{
    const float divisor = float(DisplacementDivisor);
    for (uint32_t i = 0; i < Object.VertexCount; ++i) {
        const TexCoord tc = Object.TexCoords[i];
        const uint32_t texel = texture[(uint32_t(tc.v) * MapSize + tc.u) % MapTexels];
        if ((texel & 0x00ffffffu) == 0x00ffffffu)
            continue;
        const uint32_t b = (texel & 0xff) + ((texel >> 8) & 0xff) + ((texel >> 16) & 0xff);
        const float d = float(b) / divisor;
        const Vec3& n = Object.VertexNormals[i];
        Vec3& v = Object.Vertices[i];
        v.x = v.x + d * n.x;
        v.y = v.y + d * n.y;
        v.z = v.z + d * n.z;
    }
}

namespace {

// The midpoints made so far, by edge. An edge and its reverse are one key (smaller index in
// the high half), so one probe answers the search for (p, q) or (q, p) that a scan of all
// entries in creation order would make: there is never more than one entry per edge.
struct EdgeTable {
    struct Entry {
        uint32_t key;
        uint16_t midpoint;
    };
    static constexpr uint32_t Empty = 0xffffffffu; // no edge: indices stay below 16000
    Entry* entries = nullptr;
    uint32_t mask = 0;

    bool Allocate(uint32_t edges)
    {
        uint32_t size = 8;
        while (size < 2 * edges) // at most half full
            size *= 2;
        entries = static_cast<Entry*>(std::malloc(size * sizeof(Entry)));
        if (!entries)
            return false;
        for (uint32_t i = 0; i < size; ++i)
            entries[i].key = Empty;
        mask = size - 1;
        return true;
    }
    ~EdgeTable() { std::free(entries); }

    static uint32_t KeyOf(uint16_t p, uint16_t q)
    {
        return p < q ? (uint32_t(p) << 16 | q) : (uint32_t(q) << 16 | p);
    }

    // The slot of the edge: its entry, or the empty slot where it belongs.
    Entry& Find(uint32_t key)
    {
        uint32_t i = (key * 0x9e3779b1u) >> 8 & mask;
        while (entries[i].key != Empty && entries[i].key != key)
            i = (i + 1) & mask;
        return entries[i];
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// SubdivideTriangles: the edges of face (a, b, c) are taken as (a, b), (b, c), (a, c); an edge
// met for the first time as (p, q) gets the next vertex p + (q - p) / 2 (float32), so new
// vertices are numbered in first-met order. Face f becomes, at 4f .. 4f + 3,
// (m3, a, m1), (m2, m1, b), (m3, m1, m2), (m2, c, m3), each oriented as f.
// ---------------------------------------------------------------------------------------------
bool SubdivideTriangles()
{
    if (Object.VertexCount > SubdivisionLimit || Object.FaceCount > SubdivisionLimit)
        return false;
    const uint32_t vertexCount = Object.VertexCount, faceCount = Object.FaceCount;
    // Room behind the vertices for the 16-byte loads, as every vertex array has; one spare face
    // so that an object without faces still gets a block.
    Vec3* vertices = static_cast<Vec3*>(std::calloc(1, 12 * (vertexCount + 3 * faceCount) + 20));
    Face* faces = static_cast<Face*>(std::calloc(1, 6 * (4 * faceCount + 1)));
    EdgeTable edges;
    if (!vertices || !faces || !edges.Allocate(3 * faceCount)) {
        std::free(vertices);
        std::free(faces);
        return false;
    }
    std::memcpy(vertices, Object.Vertices, 12 * vertexCount);

    uint32_t next = vertexCount;
    auto midpoint = [&](uint16_t p, uint16_t q) -> uint16_t {
        const uint32_t key = EdgeTable::KeyOf(p, q);
        EdgeTable::Entry& e = edges.Find(key);
        if (e.key == key)
            return e.midpoint;
        e.key = key;
        e.midpoint = uint16_t(next);
        const Vec3 &P = vertices[p], &Q = vertices[q];
        vertices[next] = Vec3{P.x + (Q.x - P.x) / 2.0f, P.y + (Q.y - P.y) / 2.0f, P.z + (Q.z - P.z) / 2.0f};
        return uint16_t(next++);
    };
    for (uint32_t f = 0; f < faceCount; ++f) {
        const Face face = Object.Faces[f];
        const uint16_t m1 = midpoint(face.a, face.b);
        const uint16_t m2 = midpoint(face.b, face.c);
        const uint16_t m3 = midpoint(face.a, face.c);
        Face* out = faces + 4 * f;
        out[0] = Face{m3, face.a, m1};
        out[1] = Face{m2, m1, face.b};
        out[2] = Face{m3, m1, m2};
        out[3] = Face{m2, face.c, m3};
    }

    std::free(Object.Vertices);
    std::free(Object.Faces);
    Object.Vertices = vertices;
    Object.Faces = faces;
    Object.VertexCount = uint16_t(next);
    Object.FaceCount = uint16_t(4 * faceCount);
    return true;
}
