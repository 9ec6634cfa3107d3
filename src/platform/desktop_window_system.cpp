// The window system of the Linux desktop: the window's client area is a 32-bit image that the
// copies write into and that desktop.h shows, and window-system events reach the procedure
// through a queue of translated messages.
#include <algorithm>
#include <cstring>

#include "platform/desktop.h"
#include "platform/window_system.h"

namespace {
struct DesktopWindowState {
    WindowProcedure procedure = nullptr;
    int clientWidth = 0, clientHeight = 0;
    bool clientDirty = false;
    // A fixed ring of waiting messages: input never allocates.
    Message queue[512];
    unsigned head = 0, count = 0;
    bool quitPosted = false;
    int quitCode = 0;
};
DesktopWindowState W;
constexpr unsigned QueueSize = sizeof W.queue / sizeof W.queue[0];

// What was copied or erased reaches the window: at each message check, and before a modal
// dialog, so that the area under a dialog that just closed is repainted while the next is open.
void ShowPendingPicture()
{
    if (W.clientDirty) {
        DesktopShowClient();
        W.clientDirty = false;
    }
}
} // namespace

bool WindowSystemStart()
{
    W = DesktopWindowState();
    return DesktopStart();
}

void WindowSystemStop() { DesktopStop(); }

bool WindowSystemScreenSize(uint16_t& width, uint16_t& height) { return DesktopScreenSize(width, height); }

bool WindowSystemCreateWindow(const char* caption, int clientWidth, int clientHeight, WindowProcedure procedure)
{
    W.procedure = procedure;
    W.clientWidth = clientWidth;
    W.clientHeight = clientHeight;
    return DesktopCreateWindow(caption, clientWidth, clientHeight);
}

void WindowSystemDestroyWindow()
{
    DesktopDestroyWindow();
    W.procedure = nullptr;
}

void WindowSystemCopyImage(const uint32_t* image, int imageWidth, int imageHeight, int srcX, int srcY, int srcWidth,
                           int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight)
{
    uint32_t* client = DesktopClientPixels();
    if (!client || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return;
    // Nearest source pixel for every destination pixel; both rectangles are cut to their images.
    // Rows of equal width (every copy but the one-pixel label-strip fill) are one memcpy of
    // the part that lies inside both images.
    const bool sameWidth = srcWidth == dstWidth;
    int runFirst = 0, runEnd = dstWidth; // destination columns dx that are inside both images
    if (sameWidth) {
        runFirst = std::max({0, -dstX, -srcX});
        runEnd = std::min({dstWidth, W.clientWidth - dstX, imageWidth - srcX});
    }
    for (int dy = 0; dy < dstHeight; ++dy) {
        const int cy = dstY + dy;
        if (cy < 0 || cy >= W.clientHeight)
            continue;
        const int sy = srcY + int(int64_t(dy) * srcHeight / dstHeight);
        if (sy < 0 || sy >= imageHeight)
            continue;
        const uint32_t* srcRow = image + size_t(sy) * imageWidth;
        uint32_t* dstRow = client + size_t(cy) * W.clientWidth;
        if (sameWidth) {
            if (runEnd > runFirst)
                std::memcpy(dstRow + dstX + runFirst, srcRow + srcX + runFirst, size_t(runEnd - runFirst) * 4);
            continue;
        }
        for (int dx = 0; dx < dstWidth; ++dx) {
            const int cx = dstX + dx;
            if (cx < 0 || cx >= W.clientWidth)
                continue;
            const int sx = srcX + int(int64_t(dx) * srcWidth / dstWidth);
            if (sx < 0 || sx >= imageWidth)
                continue;
            dstRow[cx] = srcRow[sx];
        }
    }
    W.clientDirty = true;
}

void WindowSystemRequestRepaint()
{
    // The request erases: what no copy paints again (around the label, a former editor
    // area) shows the window background from now on.
    DesktopEraseClient();
    W.clientDirty = true;
}

void PlatformQueueMessage(const Message& message)
{
    if (W.count == QueueSize)
        return; // a full queue drops input, as a window system does
    W.queue[(W.head + W.count) % QueueSize] = message;
    ++W.count;
}

bool WindowSystemPeekMessage()
{
    ShowPendingPicture();
    DesktopPumpEvents();
    return W.count > 0 || W.quitPosted;
}

bool WindowSystemGetMessage(Message& message, int& exitCode)
{
    while (W.count == 0 && !W.quitPosted)
        DesktopWaitEvents();
    if (W.count > 0) {
        message = W.queue[W.head];
        W.head = (W.head + 1) % QueueSize;
        --W.count;
        return true;
    }
    // The quit message comes only when nothing else waits.
    message = Message{MsgQuit, uint32_t(W.quitCode), 0};
    exitCode = W.quitCode;
    return false;
}

int32_t WindowSystemDispatchMessage(const Message& message)
{
    return W.procedure ? W.procedure(message.id, message.wParam, message.lParam) : 0;
}

void WindowSystemPostQuitMessage(int exitCode)
{
    W.quitPosted = true;
    W.quitCode = exitCode;
}

void WindowSystemMessageBox(const char* text, bool errorIcon)
{
    ShowPendingPicture();
    DesktopMessageBox(text, errorIcon);
}

bool WindowSystemOpenFileDialog(const FileFilter* filters, int filterCount, const std::string& initialName,
                                std::string& path)
{
    ShowPendingPicture();
    return DesktopOpenFileDialog(filters, filterCount, initialName, path);
}
