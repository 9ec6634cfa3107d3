#include "pipeline/screen.h"

#include <cstdlib>
#include <cstring>

ScreenState Screen;

void SetScreenGeometry(uint16_t screenWidth, uint16_t screenHeight)
{
    Screen.ScreenWidth = screenWidth;
    Screen.ScreenHeight = screenHeight;
    Screen.ViewWidth = static_cast<uint16_t>(screenWidth - 400);
    Screen.ViewHeight = static_cast<uint16_t>(screenHeight - 100);
    Screen.ProjectionCenter[0] = Screen.ViewWidth / 2;
    Screen.ProjectionCenter[1] = Screen.ViewHeight / 2;
    Screen.ProjectionCenter[2] = 1000;
    Screen.ViewClampUpperX = static_cast<float>(Screen.ViewWidth - 3);
    Screen.ViewClampUpperY = static_cast<float>(Screen.ViewHeight - 3);
    Screen.ZoomScale = static_cast<float>(Screen.ViewHeight / 2);
}

bool AllocateScreenBuffers()
{
    const size_t pixels = size_t(Screen.ViewWidth) * Screen.ViewHeight;
    // 16-byte aligned: the span loops and the motion blur work on whole 16-byte groups.
    const size_t bytes = (pixels * 4 + 15) & ~size_t(15);
    void* frame = std::aligned_alloc(16, bytes);
    void* depth = std::aligned_alloc(16, bytes);
    if (!frame || !depth) {
        std::free(frame);
        std::free(depth);
        return false;
    }
    std::memset(frame, 0, bytes);
    std::memset(depth, 0, bytes);
    Screen.FrameBuffer = static_cast<uint32_t*>(frame);
    Screen.DepthBuffer = static_cast<int32_t*>(depth);
    return true;
}

void FreeScreenBuffers()
{
    std::free(Screen.FrameBuffer);
    std::free(Screen.DepthBuffer);
    Screen.FrameBuffer = nullptr;
    Screen.DepthBuffer = nullptr;
}
