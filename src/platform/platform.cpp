// Backend selection, and what the headless backend does in place of a window. The desktop
// backend's window, messages and dialogs are those of the build's window system
// (window_system.h).
#include "platform/platform.h"

#include "platform/window_system.h"

// Declared by hand, so these must be kept equal to their definitions: the linker does not notice a
// changed return type.
void PlatformFixCounter(bool fixed, uint64_t value);         // counter.cpp
uint16_t HeadlessDefaultWidth(), HeadlessDefaultHeight();     // headless_backend.cpp
void HeadlessMessageBox(const char* text);
bool HeadlessOpenFileDialog(std::string& path);

namespace {
struct PlatformState {
    PlatformConfig config;
    // Set only once the backend runs, so that PlatformStop does not stop a window system whose
    // start failed.
    bool started = false;
    WindowProcedure procedure = nullptr;
    bool quitPosted = false;
    int quitCode = 0;
    std::string droppedPath; // the file of the latest drop, until MsgDropFiles takes it
    bool dropWaiting = false;
};
PlatformState P;

bool Desktop() { return P.config.backend == Backend::Desktop; }
} // namespace

bool PlatformStart(const PlatformConfig& config)
{
    // Drops the procedure, quit code and waiting file of an earlier run. The config must be in
    // place before Desktop() is asked, since that reads it.
    P = PlatformState();
    P.config = config;
    PlatformFixCounter(config.counterFixed, config.counterValue);
    if (Desktop() && !WindowSystemStart())
        return false;
    P.started = true;
    return true;
}

void PlatformStop()
{
    if (P.started && Desktop())
        WindowSystemStop();
    P.started = false;
}

Backend PlatformBackend() { return P.config.backend; }

void PlatformScreenSize(uint16_t& width, uint16_t& height)
{
    // The forced width alone decides: once it is above zero, the forced height is taken as it is,
    // even if it is 0.
    if (P.config.forcedScreenWidth > 0) {
        width = uint16_t(P.config.forcedScreenWidth);
        height = uint16_t(P.config.forcedScreenHeight);
        return;
    }
    // A desktop that cannot tell its screen size gets the headless default, 1920 by 1080.
    if (Desktop() && WindowSystemScreenSize(width, height))
        return;
    width = HeadlessDefaultWidth();
    height = HeadlessDefaultHeight();
}

bool PlatformCreateWindow(const char* caption, int clientWidth, int clientHeight, WindowProcedure procedure)
{
    // Kept for headless dispatch; on the desktop the window system calls the copy it is given
    // here.
    P.procedure = procedure;
    if (Desktop())
        return WindowSystemCreateWindow(caption, clientWidth, clientHeight, procedure);
    return true;
}

void PlatformDestroyWindow()
{
    if (Desktop())
        WindowSystemDestroyWindow();
    P.procedure = nullptr;
}

void PlatformCopyImage(const uint32_t* image, int imageWidth, int imageHeight, int srcX, int srcY, int srcWidth,
                       int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight)
{
    if (Desktop())
        WindowSystemCopyImage(image, imageWidth, imageHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY, dstWidth,
                              dstHeight);
}

void PlatformRequestRepaint()
{
    if (Desktop())
        WindowSystemRequestRepaint();
}

// Headless there is no queue: the script hands its events to the window procedure itself,
// and only the quit message can wait.
bool PlatformPeekMessage()
{
    if (Desktop())
        return WindowSystemPeekMessage();
    return P.quitPosted;
}

// False means the quit message. Headless this returns at once and never waits, with exit code 0 if
// no quit was posted.
bool PlatformGetMessage(Message& message)
{
    if (Desktop()) {
        int exitCode = 0;
        if (WindowSystemGetMessage(message, exitCode))
            return true;
        // Noted here as well, so that PlatformQuitPosted and the exit code agree with the window
        // system when the quit was posted there directly.
        P.quitPosted = true;
        P.quitCode = exitCode;
        return false;
    }
    message = Message{MsgQuit, uint32_t(P.quitCode), 0};
    return false;
}

int32_t PlatformDispatchMessage(const Message& message)
{
    if (Desktop())
        return WindowSystemDispatchMessage(message);
    return P.procedure ? P.procedure(message.id, message.wParam, message.lParam) : 0;
}

void PlatformPostQuitMessage(int exitCode)
{
    // On the desktop the quit is held twice: PlatformQuitPosted reports it from here at once,
    // while the window system delivers MsgQuit only after the messages still in its queue.
    P.quitPosted = true;
    P.quitCode = exitCode;
    if (Desktop())
        WindowSystemPostQuitMessage(exitCode);
}

void PlatformKeepDroppedFile(const std::string& path)
{
    // There is one slot, not a queue. If a.3ds and then b.3ds are dropped before the first is
    // taken, the first take returns b.3ds and the second returns false.
    P.droppedPath = path;
    P.dropWaiting = true;
}

bool PlatformTakeDroppedFile(std::string& path)
{
    if (!P.dropWaiting)
        return false;
    path = P.droppedPath;
    // Each drop is handed out once; a later call returns false and leaves the caller's path alone.
    P.dropWaiting = false;
    return true;
}

bool PlatformQuitPosted() { return P.quitPosted; }
int PlatformQuitExitCode() { return P.quitCode; }

void PlatformMessageBox(const char* text, bool errorIcon)
{
    if (Desktop())
        WindowSystemMessageBox(text, errorIcon);
    else
        HeadlessMessageBox(text);
}

bool PlatformOpenFileDialog(const FileFilter* filters, int filterCount, const std::string& initialName,
                            std::string& path)
{
    if (Desktop())
        return WindowSystemOpenFileDialog(filters, filterCount, initialName, path);
    // Headless, the filters and the initial name have no effect: the next queued answer decides.
    return HeadlessOpenFileDialog(path);
}
