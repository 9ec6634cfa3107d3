// The Win32 window system: the window of class "solidview" and its procedure, which hands the
// input messages on to the program's window procedure; the message calls of the main loop;
// the copies of images to the window with StretchDIBits; the screen size; files dropped on the
// window.
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <utility>

#include "platform/win32_window.h"
#include "platform/window_system.h"

// The program's message ids are those of Windows, so messages pass through unchanged.
static_assert(MsgDestroy == WM_DESTROY && MsgKeyDown == WM_KEYDOWN && MsgMouseMove == WM_MOUSEMOVE);
static_assert(MsgLButtonDown == WM_LBUTTONDOWN && MsgLButtonUp == WM_LBUTTONUP);
static_assert(MsgRButtonDown == WM_RBUTTONDOWN && MsgRButtonUp == WM_RBUTTONUP && MsgQuit == WM_QUIT);
static_assert(MsgDropFiles == WM_DROPFILES);

namespace {
constexpr const char* WindowClassName = "solidview";
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

struct Win32State {
    HINSTANCE instance = nullptr;
    bool classRegistered = false;
    bool timerPeriodSet = false;
    HWND window = nullptr;
    // One device context for every drawing call of the run, released when the window goes.
    HDC dc = nullptr;
    WindowProcedure procedure = nullptr;
    // The outer size that gives the wanted client area; the window may be larger than the screen.
    LONG outerWidth = 0, outerHeight = 0;
    // The message taken by GetMessage, handed to TranslateMessage and DispatchMessage.
    MSG taken = {};
    int modalDepth = 0;
};
Win32State S;

void ReleaseWindowDc()
{
    if (S.dc && S.window)
        ReleaseDC(S.window, S.dc);
    S.dc = nullptr;
}

int32_t Deliver(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!S.procedure)
        return 0;
    return S.procedure(message, uint32_t(wParam), int32_t(uint32_t(lParam)));
}

// The first file of a drop, however long its name; false for a drop without files.
bool FirstDroppedFile(HDROP drop, std::string& path)
{
    if (DragQueryFileA(drop, 0xffffffff, nullptr, 0) == 0)
        return false;
    const UINT length = DragQueryFileA(drop, 0, nullptr, 0);
    if (length == 0)
        return false;
    std::string name(length + 1, '\0');
    if (DragQueryFileA(drop, 0, name.data(), length + 1) != length)
        return false;
    name.resize(length);
    path = std::move(name);
    return true;
}

// One object per drop: of several files the first is opened. The handle is released before the
// program's procedure runs, which may keep a message box up for a while. A drop while a modal
// dialog or box runs is input and is dropped, as a click would be.
void DeliverDrop(HDROP drop)
{
    std::string path;
    const bool taken = S.modalDepth == 0 && FirstDroppedFile(drop, path);
    DragFinish(drop);
    if (!taken)
        return;
    PlatformKeepDroppedFile(path);
    Deliver(WM_DROPFILES, 0, 0);
}

// ----------------------------------------------------------------------------------------------
// WindowProc: key presses, dropped files and the destruction go to the program's procedure and
// stop there; pointer moves and the left and right buttons go to it and then on to the default
// procedure, as everything else does. Auto-repeat arrives as further WM_KEYDOWN messages.
// ----------------------------------------------------------------------------------------------
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (S.modalDepth == 0)
            Deliver(message, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        if (S.modalDepth == 0)
            Deliver(message, wParam, lParam);
        break;
    case WM_DROPFILES:
        DeliverDrop(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_DESTROY:
        Deliver(message, wParam, lParam);
        ReleaseWindowDc();
        S.window = nullptr;
        return 0;
    case WM_GETMINMAXINFO: {
        // The window is as large as the screen plus its frame and the 30 extra rows; the
        // default tracking limit would cut it to the screen.
        MINMAXINFO* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        if (limits->ptMaxTrackSize.x < S.outerWidth)
            limits->ptMaxTrackSize.x = S.outerWidth;
        if (limits->ptMaxTrackSize.y < S.outerHeight)
            limits->ptMaxTrackSize.y = S.outerHeight;
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterWindowClass()
{
    if (S.classRegistered)
        return true;
    WNDCLASSA windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = S.instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
    windowClass.lpszClassName = WindowClassName;
    S.classRegistered = RegisterClassA(&windowClass) != 0;
    return S.classRegistered;
}
} // namespace

HWND Win32MainWindow() { return S.window; }

Win32ModalScope::Win32ModalScope() { ++S.modalDepth; }
Win32ModalScope::~Win32ModalScope() { --S.modalDepth; }

bool WindowSystemStart()
{
    S = Win32State();
    S.instance = GetModuleHandleA(nullptr);
    // The program is a console program, so that headless runs, the benchmark and its messages
    // work from a command prompt. Started from the desktop it gets a console window of its own,
    // which the window does not need; a console shared with a shell (or Wine's hidden one) stays.
    DWORD consoleProcesses[2];
    const HWND console = GetConsoleWindow();
    if (console && IsWindowVisible(console) && GetConsoleProcessList(consoleProcesses, 2) == 1)
        FreeConsole();
    // Screen metrics and copies in real pixels: the layout is made for the screen's pixels,
    // and a scaled desktop would otherwise stretch the whole window.
    SetProcessDPIAware();
    // Sleep(2) of the main loop is 2 ms only with a 1 ms timer; the default period is 15.6 ms.
    S.timerPeriodSet = timeBeginPeriod(1) == TIMERR_NOERROR;
    return true;
}

void WindowSystemStop()
{
    WindowSystemDestroyWindow();
    if (S.timerPeriodSet)
        timeEndPeriod(1);
    S.timerPeriodSet = false;
}

bool WindowSystemScreenSize(uint16_t& width, uint16_t& height)
{
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    if (w <= 0 || h <= 0 || w > 0xffff || h > 0xffff)
        return false;
    width = uint16_t(w);
    height = uint16_t(h);
    return true;
}

bool WindowSystemCreateWindow(const char* caption, int clientWidth, int clientHeight, WindowProcedure procedure)
{
    WindowSystemDestroyWindow();
    if (!RegisterWindowClass()) {
        std::fprintf(stderr, "trivolta: cannot register the window class: %s\n",
                     Win32ErrorText(GetLastError()).c_str());
        return false;
    }
    // The outer size for the style the window has, so the client area is exactly the size asked.
    RECT rect = {0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&rect, WindowStyle, FALSE);
    S.outerWidth = rect.right - rect.left;
    S.outerHeight = rect.bottom - rect.top;
    S.procedure = procedure;
    S.window = CreateWindowExA(0, WindowClassName, caption, WindowStyle, 0, 0, S.outerWidth, S.outerHeight, nullptr,
                               nullptr, S.instance, nullptr);
    if (!S.window) {
        std::fprintf(stderr, "trivolta: cannot create the window: %s\n", Win32ErrorText(GetLastError()).c_str());
        S.procedure = nullptr;
        return false;
    }
    S.dc = GetDC(S.window);
    DragAcceptFiles(S.window, TRUE);
    ShowWindow(S.window, SW_SHOW);
    return true;
}

void WindowSystemDestroyWindow()
{
    // The program's procedure hears nothing of the window's end it asked for itself.
    S.procedure = nullptr;
    ReleaseWindowDc();
    if (S.window)
        DestroyWindow(S.window);
    S.window = nullptr;
}

void WindowSystemCopyImage(const uint32_t* image, int imageWidth, int imageHeight, int srcX, int srcY, int srcWidth,
                           int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight)
{
    if (!S.dc || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0)
        return;
    // A negative height: rows stored top first.
    BITMAPINFO description = {};
    description.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    description.bmiHeader.biWidth = imageWidth;
    description.bmiHeader.biHeight = -imageHeight;
    description.bmiHeader.biPlanes = 1;
    description.bmiHeader.biBitCount = 32;
    description.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(S.dc, dstX, dstY, dstWidth, dstHeight, srcX, srcY, srcWidth, srcHeight, image, &description,
                  DIB_RGB_COLORS, SRCCOPY);
}

void WindowSystemRequestRepaint()
{
    if (S.window)
        InvalidateRect(S.window, nullptr, TRUE);
}

bool WindowSystemPeekMessage()
{
    MSG waiting;
    return PeekMessageA(&waiting, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

bool WindowSystemGetMessage(Message& message, int& exitCode)
{
    const BOOL got = GetMessageA(&S.taken, nullptr, 0, 0);
    message = Message{S.taken.message, uint32_t(S.taken.wParam), int32_t(uint32_t(S.taken.lParam))};
    if (got > 0)
        return true;
    // 0 is the quit message; -1, a failed call, cannot happen without a window filter and
    // also ends the loop rather than spin on it.
    exitCode = got == 0 ? int(S.taken.wParam) : 1;
    return false;
}

int32_t WindowSystemDispatchMessage(const Message&)
{
    TranslateMessage(&S.taken);
    return int32_t(DispatchMessageA(&S.taken));
}

void WindowSystemPostQuitMessage(int exitCode) { PostQuitMessage(exitCode); }
