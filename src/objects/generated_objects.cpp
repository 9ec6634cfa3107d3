// The three generators: the segments built into RingPoints, posed, given their faces, copied
// into the object arrays and prepared.
#include "objects/generated_objects.h"

#include <cstring>

GeneratedState Generated;

namespace {

constexpr uint32_t RsVertices = 1152, RsFaces = 2208;
constexpr uint32_t PipeVertices = 1104, PipeFaces = 2064;
constexpr uint32_t RspVertices = 1128, RspFaces = 2160;
constexpr uint32_t TubeSegmentVertices = 552; // samples 0..22 of a tube: the ones its faces use

// Writes the counts and the first `vertexCount` ring points and `faceCount` ring faces into
// the object, then prepares it.
void TakeRings(uint32_t vertexCount, uint32_t faceCount)
{
    std::memcpy(Object.Vertices, Generated.RingPoints, vertexCount * sizeof(Vec3));
    std::memcpy(Object.Faces, Generated.RingFaces, faceCount * sizeof(Face));
    Object.VertexCount = uint16_t(vertexCount);
    Object.FaceCount = uint16_t(faceCount);
    PrepareObject();
}

} // namespace

bool GenerateRsObject(const SegmentParamSet& params)
{
    if (!ReserveObjectArrays(RsVertices, RsFaces))
        return false;
    Vec3* points = Generated.RingPoints;
    for (int s = 0; s < 2; ++s) {
        BuildRevolution(s, points + SegmentPoints * s);
        PoseSegment(points + SegmentPoints * s, params[s]);
    }
    uint32_t faces = RevolutionFaces(0, Generated.RingFaces);
    faces += RevolutionFaces(SegmentPoints, Generated.RingFaces + faces);
    TakeRings(RsVertices, faces);
    return true;
}

// The last ring of segment 0 stays in the object without a face; that of segment 1 is cut.
bool GeneratePipeObject(const SegmentParamSet& params)
{
    if (!ReserveObjectArrays(PipeVertices, PipeFaces))
        return false;
    Vec3* points = Generated.RingPoints;
    for (int s = 0; s < 2; ++s)
        BuildTube(s, points + SegmentPoints * s);
    for (int s = 0; s < 2; ++s)
        PoseSegment(points + SegmentPoints * s, params[s]);
    uint32_t faces = TubeFaces(0, Generated.RingFaces);
    faces += TubeFaces(1, Generated.RingFaces + faces);
    Generated.SegmentVertexCount = PipeVertices / 2;
    TakeRings(PipeVertices, faces);
    return true;
}

// The tube of curve 0 without its last ring, then the surface of revolution of curve 1 built
// in the same working points once the tube has been taken out of them.
bool GenerateRspObject(const SegmentParamSet& params)
{
    if (!ReserveObjectArrays(RspVertices, RspFaces))
        return false;
    Vec3* points = Generated.RingPoints;
    Face* faces = Generated.RingFaces;
    BuildTube(0, points);
    PoseSegment(points, params[0]);
    const uint32_t tubeFaces = TubeFaces(0, faces);
    std::memcpy(Object.Vertices, points, TubeSegmentVertices * sizeof(Vec3));
    Generated.SegmentVertexCount = TubeSegmentVertices;

    BuildRevolution(1, points);
    PoseSegment(points, params[1]);
    const uint32_t allFaces = tubeFaces + RevolutionFaces(TubeSegmentVertices, faces + tubeFaces);
    std::memcpy(Object.Vertices + TubeSegmentVertices, points, SegmentPoints * sizeof(Vec3));
    std::memcpy(Object.Faces, faces, allFaces * sizeof(Face));
    Object.VertexCount = uint16_t(RspVertices);
    Object.FaceCount = uint16_t(allFaces);
    PrepareObject();
    return true;
}
