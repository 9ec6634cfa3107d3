// Backend selection, the message queue and the image copy shared by both backends.
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/desktop.h"

void PlatformFixCounter(bool fixed, uint64_t value);         // counter.cpp
uint16_t HeadlessDefaultWidth(), HeadlessDefaultHeight();     // headless_backend.cpp
void HeadlessMessageBox(const char* text);
bool HeadlessOpenFileDialog(std::string& path);

namespace {
struct PlatformState {
    PlatformConfig config;
    bool started = false;
    WindowProcedure procedure = nullptr;
    int clientWidth = 0, clientHeight = 0;
    bool clientDirty = false;
    // A fixed ring of waiting messages: input never allocates.
    Message queue[512];
    unsigned head = 0, count = 0;
    bool quitPosted = false;
    int quitCode = 0;
};
PlatformState P;

bool Desktop() { return P.config.backend == Backend::Desktop; }
} // namespace

bool PlatformStart(const PlatformConfig& config)
{
    P = PlatformState();
    P.config = config;
    PlatformFixCounter(config.counterFixed, config.counterValue);
    if (Desktop() && !DesktopStart())
        return false;
    P.started = true;
    return true;
}

void PlatformStop()
{
    if (P.started && Desktop())
        DesktopStop();
    P.started = false;
}

Backend PlatformBackend() { return P.config.backend; }

void PlatformScreenSize(uint16_t& width, uint16_t& height)
{
    if (P.config.forcedScreenWidth > 0) {
        width = uint16_t(P.config.forcedScreenWidth);
        height = uint16_t(P.config.forcedScreenHeight);
        return;
    }
    if (Desktop() && DesktopScreenSize(width, height))
        return;
    width = HeadlessDefaultWidth();
    height = HeadlessDefaultHeight();
}

bool PlatformCreateWindow(const char* caption, int clientWidth, int clientHeight, WindowProcedure procedure)
{
    P.procedure = procedure;
    P.clientWidth = clientWidth;
    P.clientHeight = clientHeight;
    if (Desktop())
        return DesktopCreateWindow(caption, clientWidth, clientHeight);
    return true;
}

void PlatformDestroyWindow()
{
    if (Desktop())
        DesktopDestroyWindow();
    P.procedure = nullptr;
}

void PlatformCopyImage(const uint32_t* image, int imageWidth, int imageHeight, int srcX, int srcY, int srcWidth,
                       int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight)
{
    uint32_t* client = Desktop() ? DesktopClientPixels() : nullptr;
    if (!client || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return;
    // Nearest source pixel for every destination pixel; both rectangles are cut to their images.
    // Rows of equal width (every copy but the one-pixel label-strip fill) are one memcpy of
    // the part that lies inside both images.
    const bool sameWidth = srcWidth == dstWidth;
    int runFirst = 0, runEnd = dstWidth; // destination columns dx that are inside both images
    if (sameWidth) {
        runFirst = std::max({0, -dstX, -srcX});
        runEnd = std::min({dstWidth, P.clientWidth - dstX, imageWidth - srcX});
    }
    for (int dy = 0; dy < dstHeight; ++dy) {
        const int cy = dstY + dy;
        if (cy < 0 || cy >= P.clientHeight)
            continue;
        const int sy = srcY + int(int64_t(dy) * srcHeight / dstHeight);
        if (sy < 0 || sy >= imageHeight)
            continue;
        const uint32_t* srcRow = image + size_t(sy) * imageWidth;
        uint32_t* dstRow = client + size_t(cy) * P.clientWidth;
        if (sameWidth) {
            if (runEnd > runFirst)
                std::memcpy(dstRow + dstX + runFirst, srcRow + srcX + runFirst, size_t(runEnd - runFirst) * 4);
            continue;
        }
        for (int dx = 0; dx < dstWidth; ++dx) {
            const int cx = dstX + dx;
            if (cx < 0 || cx >= P.clientWidth)
                continue;
            const int sx = srcX + int(int64_t(dx) * srcWidth / dstWidth);
            if (sx < 0 || sx >= imageWidth)
                continue;
            dstRow[cx] = srcRow[sx];
        }
    }
    P.clientDirty = true;
}

void PlatformRequestRepaint()
{
    // The request erases: what no copy paints again (around the label, a former editor
    // area) shows the window background from now on.
    if (Desktop())
        DesktopEraseClient();
    P.clientDirty = true;
}

void PlatformQueueMessage(const Message& message)
{
    if (P.count == sizeof P.queue / sizeof P.queue[0])
        return; // a full queue drops input, as a window system does
    P.queue[(P.head + P.count) % (sizeof P.queue / sizeof P.queue[0])] = message;
    ++P.count;
}

bool PlatformPeekMessage()
{
    if (Desktop()) {
        if (P.clientDirty) {
            DesktopShowClient();
            P.clientDirty = false;
        }
        DesktopPumpEvents();
    }
    return P.count > 0 || P.quitPosted;
}

bool PlatformGetMessage(Message& message)
{
    while (P.count == 0 && !P.quitPosted && Desktop())
        DesktopWaitEvents();
    if (P.count > 0) {
        message = P.queue[P.head];
        P.head = (P.head + 1) % (sizeof P.queue / sizeof P.queue[0]);
        --P.count;
        return true;
    }
    // The quit message comes only when nothing else waits.
    message = Message{MsgQuit, uint32_t(P.quitCode), 0};
    return false;
}

int32_t PlatformDispatchMessage(const Message& message)
{
    return P.procedure ? P.procedure(message.id, message.wParam, message.lParam) : 0;
}

void PlatformPostQuitMessage(int exitCode)
{
    P.quitPosted = true;
    P.quitCode = exitCode;
}

bool PlatformQuitPosted() { return P.quitPosted; }
int PlatformQuitExitCode() { return P.quitCode; }

void PlatformMessageBox(const char* text, bool errorIcon)
{
    if (Desktop())
        DesktopMessageBox(text, errorIcon);
    else
        HeadlessMessageBox(text);
}

bool PlatformOpenFileDialog(const FileFilter* filters, int filterCount, const std::string& initialName,
                            std::string& path)
{
    if (Desktop())
        return DesktopOpenFileDialog(filters, filterCount, initialName, path);
    return HeadlessOpenFileDialog(path);
}
