// What platform.cpp needs of the window system behind the desktop backend: on Linux the SDL2
// window with its GTK dialogs (desktop_window_system.cpp over desktop.h), on Windows the Win32
// window (win32_window.cpp, win32_dialogs.cpp). Only the platform layer includes this.
#pragma once
#include <cstdint>
#include <string>

#include "platform/platform.h"

bool WindowSystemStart();
void WindowSystemStop();
bool WindowSystemScreenSize(uint16_t& width, uint16_t& height);

// The one window; the procedure receives its messages on this thread.
bool WindowSystemCreateWindow(const char* caption, int clientWidth, int clientHeight, WindowProcedure procedure);
void WindowSystemDestroyWindow();

// The image copy of PlatformCopyImage, rectangles as given.
void WindowSystemCopyImage(const uint32_t* image, int imageWidth, int imageHeight, int srcX, int srcY, int srcWidth,
                           int srcHeight, int dstX, int dstY, int dstWidth, int dstHeight);
void WindowSystemRequestRepaint();

// The message calls of the main loop. Get returns false for the quit message, whose exit code
// it then stores in exitCode.
bool WindowSystemPeekMessage();
bool WindowSystemGetMessage(Message& message, int& exitCode);
int32_t WindowSystemDispatchMessage(const Message& message);
void WindowSystemPostQuitMessage(int exitCode);

void WindowSystemMessageBox(const char* text, bool errorIcon);
bool WindowSystemOpenFileDialog(const FileFilter* filters, int filterCount, const std::string& initialName,
                                std::string& path);
