// The objects built from the profile: surfaces of revolution ("r.s."), tubes ("pipe") and a
// tube with a surface of revolution ("r.sp"). Each curve of the profile gives one segment,
// which its own two angles turn as a whole.
#pragma once
#include <cstdint>

#include "math/vec_math.h"
#include "objects/object_arrays.h"

constexpr uint32_t SegmentPoints = 576;     // 24 rings of 24 points
constexpr uint32_t RingPointCapacity = 1152;
constexpr uint32_t RingFaceCapacity = 2208;
constexpr uint16_t RsAllocVertices = 1440;  // what the "r.s." choice allocates for
constexpr uint16_t RsAllocFaces = 2304;

// Per segment: the first two are its angles about y and x in units of 2 pi / 256 (the view
// drag sets them), the third about z (always 0 here).
using SegmentParamSet = int32_t[2][3];

struct GeneratedState {
    Vec3 RingPoints[RingPointCapacity];
    Face RingFaces[RingFaceCapacity];
    uint32_t SegmentVertexCount = 0; // "pipe", "r.sp": the vertices of segment 0
};

extern GeneratedState Generated;

// The rotation about the unit axis a by 90 degrees - theta, as a row-vector matrix: with
// u = sin theta and w = cos theta, m0 = ax^2 + (1 - ax^2) u, m1 = ax ay (1 - u) + az w, ...
void BuildAxisRotation(const Vec3& axis, long double theta, Matrix3& out);

// The pieces the generators are made of, on the sampled curve c (0 or 1) of CurvePoints and
// the path ends. Each writes the 576 points of one segment.
void BuildRevolution(int curve, Vec3* points);
void BuildTube(int curve, Vec3* points);
// Turns the 576 points about their bounding-box centre by the segment's three angles.
void PoseSegment(Vec3* points, const int32_t (&params)[3]);
// Faces of one segment whose first vertex is `base`; they return the number written.
uint32_t RevolutionFaces(uint32_t base, Face* faces);
uint32_t TubeFaces(int segment, Face* faces); // first vertex 576 x segment

// Each builds its object from CurvePoints (RedrawEditor must have run since the last handle
// change), the path ends and the segment parameters, makes the arrays large enough, writes
// Vertices, Faces and the counts, and prepares the object. False (nothing changed) when
// memory ran out.
bool GenerateRsObject(const SegmentParamSet& params);
bool GeneratePipeObject(const SegmentParamSet& params);
bool GenerateRspObject(const SegmentParamSet& params);
