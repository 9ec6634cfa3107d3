// The motion-blur pass taken in steps, so that a frame drawn in slices of rows can filter each
// slice's rows just before it draws them, while they are in the cache.
#pragma once
#include <cstdint>

// Where a pass over a picture stands: its groups of four pixels are filtered in increasing
// order, `done` of `groups` so far.
struct MotionBlurSteps {
    uint32_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t groups = 0;
    uint32_t done = 0;
    bool tailCleared = true; // the row after the last group is zeroed once every group is done
};

// Zeroes the top row and returns the pass over the picture with no group filtered yet.
MotionBlurSteps StartMotionBlur(uint32_t* pixels, uint32_t width, uint32_t height);

// Filters every group still left that starts above row `row`; when that is the last group,
// zeroes the row after it. A group reads the rows next to its own, so the pass gives the same
// bytes as in one go as long as no pixel of the rows up to and including `row` - 1 is
// written between steps, nor any after a step that reads it: a frame drawing slice by slice
// calls it with the row below each slice's last row before drawing the slice.
void MotionBlurUpToRow(MotionBlurSteps& steps, uint32_t row);
