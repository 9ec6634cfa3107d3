// The profile editor: two cubic Bezier curves shaped by dragging handles in a 400 x 400
// image. The handle under a pixel is named by the pixel's alpha byte, which the window
// procedure reads to pick a handle.
#pragma once
#include <cstdint>

#include "math/vec_math.h"

constexpr int EditorSize = 400;
constexpr int ControlPointCount = 8;   // 0..3 shape curve 0, 4..7 curve 1
constexpr int SamplesPerCurve = 24;
constexpr int CurvePointCount = 2 * SamplesPerCurve;

// Handle ids, as stored in the alpha byte of the handle's square.
constexpr uint32_t PathEndId0 = 253; // path end 1 is 254
constexpr uint32_t EditorBackground = 0xff1f1f1f; // alpha 0xff: no handle
constexpr uint32_t CurveSampleColour = 0x00ffffff;

// True for the ids that name a handle: the control points 0..7 and the path ends 253, 254.
inline bool IsHandleId(uint32_t id)
{
    return id < ControlPointCount || id == PathEndId0 || id == PathEndId0 + 1;
}

// An editor position, x to the right and y downwards from the top left pixel.
struct HandlePoint {
    int16_t x, y;
};

struct ProfileState {
    HandlePoint ControlPoints[ControlPointCount] = {};
    HandlePoint PathEnds[2] = {{15, 15}, {30, 30}};
    Vec3 CurvePoints[CurvePointCount] = {}; // 24 samples of curve 0, then 24 of curve 1
    alignas(16) uint32_t EditorImage[EditorSize * EditorSize] = {};
};

extern ProfileState Profile;

// The handle of an id (IsHandleId): a control point or a path end.
HandlePoint& HandleOf(uint32_t id);

// Seeds Random16 with the counter reading and draws the eight control points, x then y, each
// 0..398.
void RandomizeControlPoints(uint64_t counter);
// Repaints EditorImage from the handles and samples both curves into CurvePoints. Lines and
// samples are cut at the image border; CurvePoints keep the values as computed.
void RedrawEditor();
// The 5 x 5 square of a handle, left of its point: columns x - 5 .. x - 1, rows y - 2 .. y + 2,
// with x and y first clamped to 5..395 so that it always lies inside the image.
void DrawHandle(HandlePoint point, uint32_t id);
// 24 samples of the curve of four control points, t = 1/24 .. 24/24, into destination[0..23],
// each plotted into EditorImage where it falls inside.
void EvaluateProfileCurve(const Vec3 (&points)[4], Vec3* destination);
