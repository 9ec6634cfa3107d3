// The motion-blur pass taken in steps, so that a frame drawn in slices of rows can filter each
// slice's rows just before it draws them, while they are in the cache; and a pass that visits
// only the part of the picture that may be lit, since black groups between black neighbours
// stay black.
#pragma once
#include <cstdint>

#include "pipeline/drawn_regions.h"

// Where a pass over a picture stands: its groups of four pixels are filtered in increasing
// order, those before `done` of `groups` so far.
struct MotionBlurSteps {
    uint32_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t groups = 0;
    uint32_t done = 0;
    bool tailCleared = true; // the row after the last group is zeroed once every group is done
    // The groups the pass filters: in each of the rows reach.top .. reach.bottom - 1 those that
    // hold a pixel of columns reach.left .. reach.right - 1. Every other group is 0 and would
    // stay 0.
    PixelRect reach;
    int32_t row = 0; // the first row of reach whose groups are not all done
    // Set: `lit` gathers the pixels the filtered groups leave non-zero, and from the start
    // holds the lit part of the rows after the tail, which the pass leaves as they are.
    bool trackLit = false;
    PixelRect lit;
};

// Zeroes the top row and returns the pass over the whole picture with no group filtered yet.
MotionBlurSteps StartMotionBlur(uint32_t* pixels, uint32_t width, uint32_t height);

// The same for a picture that is 0 outside `lit`: the pass filters only the groups that may
// become non-zero and keeps, in `lit`, where its output is non-zero.
MotionBlurSteps StartMotionBlur(uint32_t* pixels, uint32_t width, uint32_t height, const PixelRect& lit);

// The groups that may become non-zero in a pass over a width x height picture that is 0
// outside `lit` (the reach above), cut to the picture.
PixelRect MotionBlurReach(const PixelRect& lit, uint32_t width, uint32_t height);

// Filters every group still left that starts above row `row`; when that is the last group,
// zeroes the row after it. A group reads the rows next to its own, so the pass gives the same
// bytes as in one go as long as no pixel of the rows up to and including `row` - 1 is
// written between steps, nor any after a step that reads it: a frame drawing slice by slice
// calls it with the row below each slice's last row before drawing the slice.
void MotionBlurUpToRow(MotionBlurSteps& steps, uint32_t row);
