// Screen geometry and the two frame-sized buffers. Filled once by start-up, read by the
// frame renderer and the window procedure; nothing changes after start-up but ZoomScale.
#pragma once
#include <cstdint>

struct ScreenState {
    uint16_t ScreenWidth = 0;
    uint16_t ScreenHeight = 0;
    uint16_t ViewWidth = 0;           // ScreenWidth - 400
    uint16_t ViewHeight = 0;          // ScreenHeight - 100
    int32_t ProjectionCenter[3] = {}; // ViewWidth / 2, ViewHeight / 2, 1000
    float ViewClampLowerX = 1.0f, ViewClampLowerY = 1.0f;
    float ViewClampUpperX = 0.0f, ViewClampUpperY = 0.0f; // ViewWidth - 3, ViewHeight - 3
    float ZoomScale = 0.0f;           // ViewHeight / 2 at start-up
    uint32_t* FrameBuffer = nullptr;  // ViewWidth x ViewHeight pixels, rows top first
    int32_t* DepthBuffer = nullptr;   // same size; 24.8 integer depths or float32 depths
};

extern ScreenState Screen;

// Sets the geometry from a screen size (width > 400 and height > 100).
void SetScreenGeometry(uint16_t screenWidth, uint16_t screenHeight);
// Zero-filled buffers for the current geometry; false (and nothing allocated) on failure.
bool AllocateScreenBuffers();
void FreeScreenBuffers();
