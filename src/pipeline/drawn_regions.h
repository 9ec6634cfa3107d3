// What the frames leave in the picture and the depth buffer: outside one rectangle of each the
// picture holds 0 and the depth its far value, so that a frame clears only what the frame
// before it may have drawn instead of both buffers whole, and a blurred frame filters only the
// part of the picture that may be lit.
#pragma once
#include <cstdint>

#include "raster/raster_target.h"

// Columns left .. right - 1 of rows top .. bottom - 1; empty when either range is.
struct PixelRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
};

PixelRect UniteRects(const PixelRect& a, const PixelRect& b);

// The rectangle that holds every pixel the rasterizers, the nodes and the lines may write for
// corners whose rounded screen points span columns minX .. maxX and rows minY .. maxY, cut to
// the view: the corners' box and two pixels around it. Corners more than 32767 apart make
// 16-bit edge differences wrap, and a wrapped edge may reach any column of its rows: such a box
// takes every column.
PixelRect DrawnBounds(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY, uint16_t width, uint16_t height);

struct DrawnRegionState {
    // The buffers and the size the rectangles belong to; any other buffers are cleared whole.
    const uint32_t* frame = nullptr;
    const int32_t* depth = nullptr;
    uint16_t width = 0, height = 0;
    bool pictureKnown = false; // false: the picture may hold anything anywhere
    bool depthKnown = false;
    uint32_t depthFar = 0;     // the value of the depth outside depthRect
    PixelRect pictureRect, depthRect;
};
extern DrawnRegionState DrawnRegions;

// Whoever writes the picture or the depth outside a frame (new buffers, the motion blur, a
// test's pattern) calls these: the next frame clears what they name whole.
void ForgetDrawnRegions();
void ForgetDrawnPicture();

// What a frame into the target clears so that, before its faces, the picture is 0 everywhere
// (when it clears the picture at all) and the depth depthFar: what the frames before it drew,
// or the whole view where that is not known (or clearDrawnOnly is false).
struct FrameClears {
    PixelRect picture; // empty when the picture is not cleared
    PixelRect depth;
};
FrameClears ClearsForFrame(const RasterTarget& target, bool clearPicture, uint32_t depthFar, bool clearDrawnOnly);

// Where the picture of the target may be non-zero: the recorded rectangle, or the whole view
// where that is not known.
PixelRect PictureMayBeLit(const RasterTarget& target);

// After a frame: where it left the picture non-zero (when that is known: it was cleared, or
// blurred with the lit part kept) and, when it cleared and drew the depth buffer at all
// (depthWritten), where it drew into it, whose far value was depthFar.
void RecordDrawnRegions(const RasterTarget& target, bool pictureKnown, const PixelRect& picture,
                        bool depthWritten, const PixelRect& depth, uint32_t depthFar);

// Sets the pixels of the rectangle in rows top .. bottom - 1 of a buffer of `width` columns to
// value.
void FillRectRows(uint32_t* buffer, uint16_t width, const PixelRect& rect, int32_t top, int32_t bottom,
                  uint32_t value);
// The same but for the pixels of the hole.
void FillRectRowsAround(uint32_t* buffer, uint16_t width, const PixelRect& rect, const PixelRect& hole, int32_t top,
                        int32_t bottom, uint32_t value);
