// The program's main window as Windows sees it, for the window test: found by its class, with
// its caption, style and client size, the screen size and the colour of the class background.
// Usage: window_probe.exe  (waits up to 20 s for the window; exit code 1 if none comes)
#include <windows.h>

#include <cstdio>

int main()
{
    HWND window = nullptr;
    for (int tenths = 0; tenths < 200 && !window; ++tenths) {
        window = FindWindowA("solidview", nullptr);
        if (!window)
            Sleep(100);
    }
    if (!window) {
        std::printf("no window of the class solidview\n");
        return 1;
    }
    char caption[256] = {};
    GetWindowTextA(window, caption, sizeof caption);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    RECT client = {};
    GetClientRect(window, &client);
    const COLORREF scrollbar = GetSysColor(COLOR_SCROLLBAR); // the class background's colour
    std::printf("class=%s caption=%s client=%ldx%ld screen=%dx%d style=0x%08lx background=0x%02x%02x%02x\n",
                className, caption, client.right - client.left, client.bottom - client.top,
                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)), GetRValue(scrollbar),
                GetGValue(scrollbar), GetBValue(scrollbar));
    return 0;
}
