#include "pipeline/screen.h"

#include <cstdlib>

#include "pipeline/drawn_regions.h"

ScreenState Screen;

static constexpr size_t BufferGuardBytes = 16;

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
    // 16-byte aligned, with one zero 16-byte guard in front and behind: the motion blur reads
    // its left neighbour group 4 pixels back, which for a view narrower than 4 pixels lies
    // before the first row.
    const size_t bytes = ((pixels * 4 + 15) & ~size_t(15)) + 2 * BufferGuardBytes;
    // calloc: zero-filled (large blocks come zeroed from the system, untouched until used) and
    // 16-byte aligned on x86-64.
    uint8_t* frame = static_cast<uint8_t*>(std::calloc(1, bytes));
    uint8_t* depth = static_cast<uint8_t*>(std::calloc(1, bytes));
    if (!frame || !depth) {
        std::free(frame);
        std::free(depth);
        return false;
    }
    ForgetDrawnRegions(); // the depth is 0, not a far value
    Screen.FrameBuffer = reinterpret_cast<uint32_t*>(frame + BufferGuardBytes);
    Screen.DepthBuffer = reinterpret_cast<int32_t*>(depth + BufferGuardBytes);
    return true;
}

void FreeScreenBuffers()
{
    if (Screen.FrameBuffer)
        std::free(reinterpret_cast<uint8_t*>(Screen.FrameBuffer) - BufferGuardBytes);
    if (Screen.DepthBuffer)
        std::free(reinterpret_cast<uint8_t*>(Screen.DepthBuffer) - BufferGuardBytes);
    Screen.FrameBuffer = nullptr;
    Screen.DepthBuffer = nullptr;
    ForgetDrawnRegions();
}
