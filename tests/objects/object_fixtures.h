// Small builders shared by the object tests: 3DS chunks assembled by hand, and the global
// object set from plain vectors.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "objects/object_arrays.h"
#include "objects/object_storage.h"

using Bytes = std::vector<uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline void PutU16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

inline void PutU32(Bytes& b, uint32_t v)
{
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}

// A chunk whose length counts its header and body, or `length` when given.
inline Bytes Chunk(uint16_t id, const Bytes& body, int64_t length = -1)
{
    Bytes out;
    PutU16(out, id);
    PutU32(out, length >= 0 ? uint32_t(length) : uint32_t(6 + body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes VertexList(const std::vector<Vec3>& vertices, int count = -1)
{
    Bytes body;
    PutU16(body, count >= 0 ? uint32_t(count) : uint32_t(vertices.size()));
    for (const Vec3& v : vertices) {
        uint8_t raw[12];
        std::memcpy(raw, &v, 12);
        body.insert(body.end(), raw, raw + 12);
    }
    return Chunk(0x4110, body);
}

inline Bytes FaceList(const std::vector<Face>& faces, const Bytes& subChunks = {})
{
    Bytes body;
    PutU16(body, uint32_t(faces.size()));
    for (const Face& f : faces) {
        PutU16(body, f.a);
        PutU16(body, f.b);
        PutU16(body, f.c);
        PutU16(body, 0x0007); // edge flags, not read
    }
    body.insert(body.end(), subChunks.begin(), subChunks.end());
    return Chunk(0x4120, body);
}

inline Bytes NamedObject(const std::string& name, const Bytes& subChunks)
{
    Bytes body(name.begin(), name.end());
    body.push_back(0);
    body.insert(body.end(), subChunks.begin(), subChunks.end());
    return Chunk(0x4000, body);
}

inline Bytes Mesh(const Bytes& subChunks)
{
    return Chunk(0x4100, subChunks);
}

// Main chunk around a 3D editor chunk, with chunks after the editor when given.
inline Bytes File3ds(const Bytes& editorBody, const Bytes& after = {})
{
    return Chunk(0x4D4D, Cat({Chunk(0x3D3D, editorBody), after}));
}

inline Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A named object holding one mesh with these vertices and faces.
inline Bytes MeshObject(const std::string& name, const std::vector<Vec3>& v, const std::vector<Face>& f)
{
    return NamedObject(name, Mesh(Cat({VertexList(v), FaceList(f)})));
}

inline const std::vector<Vec3> TetraVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
inline const std::vector<Face> TetraFaces = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};

// Puts a mesh into the global object, arrays sized exactly.
inline void SetObject(const std::vector<Vec3>& v, const std::vector<Face>& f)
{
    Object.VertexCount = uint16_t(v.size());
    Object.FaceCount = uint16_t(f.size());
    ASSERT_TRUE(AllocateObjectArrays());
    if (!v.empty())
        std::memcpy(Object.Vertices, v.data(), v.size() * sizeof(Vec3));
    if (!f.empty())
        std::memcpy(Object.Faces, f.data(), f.size() * sizeof(Face));
}

inline std::vector<Vec3> Vec3s(const Vec3* p, uint32_t n)
{
    return std::vector<Vec3>(p, p + n);
}

inline std::vector<Face> Faces(const Face* p, uint32_t n)
{
    return std::vector<Face>(p, p + n);
}

inline bool SameBits(const Vec3& a, const Vec3& b)
{
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

inline bool operator==(const Face& a, const Face& b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c;
}

inline bool operator==(const Vec3& a, const Vec3& b)
{
    return SameBits(a, b);
}

// Equal by value (-0 equals 0), component by component.
inline bool SameValue(const Vec3& a, const Vec3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline std::ostream& operator<<(std::ostream& os, const Vec3& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline std::ostream& operator<<(std::ostream& os, const Face& f)
{
    return os << "[" << f.a << " " << f.b << " " << f.c << "]";
}

// Every test that uses the global object starts and ends with an empty one.
class ObjectTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        FreeObjectArraysOf(Object, true);
        Object = ObjectState{};
    }
};
